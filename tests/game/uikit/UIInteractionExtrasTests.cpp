// The kit's interaction extras: the shader level written once per quality change, a drag spinning
// its target without a click, the pointer pan at the edge and at half range, idle breaks that never
// repeat with two or more, the missing animation's warning, the colours picked in a pop-up list,
// and links other than http and https left closed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Shader.h"
#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXAText.h"
#include "platform/apple/SharedApplication.h"
#include "platform/script_runtime/Runtime.h"
#include "game/uikit/UIInteractionExtras.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace interactionextrastest
{
using OrmelEngine::Quaternion;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// The fixture keeps the process-wide settings these tests overwrite, the quality level and the
// shader LOD limit, and puts them back afterwards, so no test sees a value left by another. It
// also fixes the screen at 200 by 200, which the pan test's pointer positions rely on.
class InteractionExtras : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // Both values are global, so they are read before a test body can change them.
        m_Quality = GetQualitySettings().GetCurrentIndex();
        m_Lod = ::Shader::GetGlobalMaximumLOD();
        m_Screen = std::make_unique<ScreenSizeForTest>(200, 200);
    }
    void TearDown() override
    {
        // These statics point at objects a test made, so they are cleared before DestroyMade runs.
        Game::UICamera::currentTouch = nullptr;
        Game::UIPopupList::current = nullptr;
        // The quality level goes back first, which leaves the LOD limit saved in SetUp as the last
        // value written.
        GetQualitySettings().SetQualityLevel(m_Quality, false);
        ::Shader::SetGlobalMaximumLOD(m_Lod);
        // The made objects go while the test's screen size still holds, and the base fixture is
        // torn down last, the reverse of SetUp.
        DestroyMade();
        m_Screen.reset();
        UIKitTest::TearDown();
    }
    // A legacy animation with a clip of each name, each a second long.
    OrmelEngine::Animation* AddClips(OrmelEngine::GameObject* go, std::initializer_list<const char*> names)
    {
        auto* anim = go->AddComponent<OrmelEngine::Animation>();
        for (const char* name : names)
            AddOneSecondClip(anim, name);
        return anim;
    }
    // Euler angles read back from 0 to 360, so a turn of -5 shows as 355. Taking 360 off anything
    // above 180 gives -5 again, and the tests can compare signed turns.
    static float Yaw(OrmelEngine::Transform* t)
    {
        float y = t->get_localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    std::unique_ptr<ScreenSizeForTest> m_Screen;
    int m_Quality = 0, m_Lod = 0;
};

TEST_F(InteractionExtras, ShaderQualityWritesTheLevelOnlyWhenTheQualityLevelChanges)
{
    // The test uses levels 2 and 5 as indexes, so it needs at least the levels 0 to 5.
    if (GetQualitySettings().GetQualityLevelNames().size() < 6)
        GTEST_SKIP() << "the player's settings have fewer than six quality levels";
    GetQualitySettings().SetQualityLevel(2, false);
    // The component is made at level 2, and 123 is then written as a marker. Neither level used
    // here gives 123 (they give 300 and 600), so reading it back after a frame means nobody wrote
    // the limit.
    MakeObject("Quality")->AddComponent<Game::ShaderQuality>();
    ::Shader::SetGlobalMaximumLOD(123);
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(::Shader::GetGlobalMaximumLOD(), 300);
    ::Shader::SetGlobalMaximumLOD(123);
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(::Shader::GetGlobalMaximumLOD(), 123) << "an unchanged level writes nothing";

    // The level changes before the second component exists. The first one last saw level 2, so it
    // has a change to write, while the second has known nothing but level 5.
    GetQualitySettings().SetQualityLevel(5, false);
    MakeObject("Top")->AddComponent<Game::ShaderQuality>();
    ::Shader::SetGlobalMaximumLOD(123);
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(::Shader::GetGlobalMaximumLOD(), 600) << "the first component writes its level 5";
    ::Shader::SetGlobalMaximumLOD(123);
    // The level is unchanged since the last frame, so the marker must survive with both components
    // running.
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(::Shader::GetGlobalMaximumLOD(), 123) << "a component that starts at level 5 writes nothing";
}

TEST_F(InteractionExtras, ADragSpinsTheTargetAgainstItsXAndTheReleaseDoesNotClick)
{
    OrmelEngine::GameObject* model = MakeObject("Model");
    auto* spin = MakeObject("Handle")->AddComponent<Game::SpinWithMouse>();
    spin->target = model->get_transform();
    ormel::support::RunFrame(1.0 / 30);
    auto* touch = Game::NewObject<Game::UICamera::MouseOrTouch>();
    // Starting from Always makes the later check for None meaningful: the value can only have been
    // changed by the drag.
    touch->clickNotification = Game::UICameraClickNotification::Always;
    Game::UICamera::currentTouch = touch;
    // Ten units to the right turn the target by -5 degrees, half a degree for each unit and with
    // the opposite sign.
    spin->OnDrag(Vector2{10, 0});
    EXPECT_NEAR(Yaw(model->get_transform()), -5.0f, 1e-3f);
    EXPECT_EQ(touch->clickNotification, Game::UICameraClickNotification::None);
    // With a target set, the handle that receives the drag must stay unturned itself.
    EXPECT_NEAR(Yaw(spin->get_transform()), 0.0f, 1e-3f);
}

TEST_F(InteractionExtras, ThePanTurnsByItsDegreesAtTheEdgeOrHalfwayThereWithHalfTheRange)
{
    struct Case
    {
        float pointerX;
        float range;
        float expectedYaw;
    };
    // The yaw is the pointer's offset from the centre at 100, as a share of the half width,
    // divided by the range, times 5 degrees. At 150 the share is 0.5, so range 1 gives 2.5 and
    // range 0.5 gives the full 5. At 0 the share is -1, which gives -5.
    const Case cases[] = {{200, 1.0f, 5.0f}, {150, 1.0f, 2.5f}, {150, 0.5f, 5.0f}, {0, 1.0f, -5.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pointerX) + " at range " + std::to_string(c.range));
        auto* pan = MakeObject("Window")->AddComponent<Game::PanWithMouse>();
        pan->range = c.range;
        // A y of 100 is the vertical centre, so the tilt about x has to stay 0 while the yaw
        // follows the pointer.
        GetInputManager().SetMousePosition(Vector2f(c.pointerX, 100));
        // A frame of 0.2 s makes the lerp's factor 1: the turn arrives at once.
        ormel::support::RunFrame(0.2);
        ormel::support::RunFrame(0.2);
        EXPECT_NEAR(Yaw(pan->get_transform()), c.expectedYaw, 1e-3f);
        EXPECT_NEAR(pan->get_transform()->get_localEulerAngles().x, 0.0f, 1e-3f);
    }
}

TEST_F(InteractionExtras, IdleBreaksNeverRepeatWithTwoOrMoreAndAMissingAnimationIsReported)
{
    // One name in each set is the plain idle, so the sets leave two and three breaks to choose
    // from.
    const std::initializer_list<const char*> sets[] = {{"idle", "idleWave", "idleYawn"},
                                                        {"idle", "idleWave", "idleYawn", "idleStretch"}};
    for (const auto& clips : sets)
    {
        OrmelEngine::GameObject* go = MakeObject("Hero");
        // The clips are added before the component, so they are there when it collects them in its
        // first frame.
        AddClips(go, clips);
        auto* idle = go->AddComponent<Game::PlayIdleAnimations>();
        ormel::support::RunFrame(1.0 / 30);
        ASSERT_EQ(idle->mBreaks->get_Count(), (int32_t)clips.size() - 1);
        EXPECT_EQ(NameOf(idle->mIdle), "idle");
        // No valid index is -1, so the first comparison also proves that a break was picked.
        int32_t last = -1;
        for (int i = 0; i < 60; ++i)
        {
            // A next break time below zero is already past, so each direct Update picks a break at
            // once, and sixty picks need no waiting.
            idle->mNextBreak = -1.0f;
            idle->Update();
            EXPECT_NE(idle->mLastIndex, last) << "break " << i;
            // With two breaks the indexes are 0 and 1, so the one after last must be 1 - last. The
            // first pass has no earlier index and is left out.
            if (clips.size() == 3 && last >= 0)
            {
                EXPECT_EQ(idle->mLastIndex, 1 - last) << "two breaks alternate";
            }
            last = idle->mLastIndex;
        }
    }

    OrmelEngine::GameObject* bare = MakeObject("Statue");
    auto* none = bare->AddComponent<Game::PlayIdleAnimations>();
    // The object's path is part of the expected message, so the count takes in this object's
    // warning and no other.
    const std::string path = Utf8(Game::VEXATools::GetHierarchy(bare));
    LogRecorder log;
    ormel::support::RunFrame(1.0 / 30);
    // The second frame shows that the warning is not repeated.
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(log.CountContaining(path + " has no Animation component"), 1) << log.Texts();
    // The C++ pointer stays non-null after the component is destroyed, so the engine's own
    // conversion has to be asked.
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(none)) << "it removes itself";
}

TEST_F(InteractionExtras, TheSelectedColourNameColoursTheWidgetAndOtherItemsLeaveIt)
{
    FillingWidget* w = MakeFilling("Swatch", MakeObject("Panel"), nullptr, 0);
    auto* picker = w->get_gameObject()->AddComponent<Game::SetColorOnSelection>();
    auto* list = MakeObject("List")->AddComponent<Game::UIPopupList>();
    // The picker takes the item from the current list, so the list must be made current before the
    // calls.
    Game::UIPopupList::current = list;
    struct Case
    {
        const char* item;
        OrmelEngine::Color expected;
    };
    // The cases share one widget and depend on their order. Purple is not a known name, so it
    // expects the yellow left by the case before it. Likewise "red" expects the cyan to stay,
    // which shows that the names are matched by case.
    const Case cases[] = {
        {"Yellow", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {"Purple", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {"Cyan", {0, 1, 1, 1}},
        {"red", {0, 1, 1, 1}},
        {"Red", {1, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        list->mSelectedItem = Text(c.item);
        picker->SetSpriteBySelection();
        const OrmelEngine::Color got = w->get_color();
        EXPECT_EQ(got.r, c.expected.r);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.b, c.expected.b);
    }
    // The widget is still red from the last case, so its red part must stay at 1 although the list
    // now holds Blue.
    Game::UIPopupList::current = nullptr;
    list->mSelectedItem = Text("Blue");
    picker->SetSpriteBySelection();
    EXPECT_EQ(w->get_color().r, 1.0f) << "without a reporting list nothing changes";
}

TEST_F(InteractionExtras, OnlyWebLinksAreOpenedAndOthersReported)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    // The scheme must stand at the very start with its colon, in upper or lower case. So "https:"
    // alone passes, "httpx:" fails at the x, and "example.org/http:" fails because the scheme
    // comes too late.
    const Case cases[] = {
        {"http://example.org/kart", true}, {"HTTPS://example.org", true}, {"https:", true},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false}, {"tel:123", false},
        {"itms-apps://store", false},      {"example.org/http:", false},   {"", false},
        {"httpx://a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game::OpenURLOnClick::IsWebLink(Text(c.url)), c.opens) << c.url;
    EXPECT_FALSE(Game::OpenURLOnClick::IsWebLink(nullptr));

    // A click on a label's link: a web link waits for the game's parental gate (none is open
    // here) and opens once the gate's action runs; another scheme is reported and stays closed.
    brevix::RunClassInit(Game::VEXAText::StaticClass());
    Game::VEXAText::cctor();
    Game::UILabel::cctor();
    Game::UIFont* font = MakeFont("LinkFont", u"abcdefghijklmnopqrstuvwxyz");
    // The vector is static so that the handler's lambda can reach it without a capture. It
    // therefore outlives the test body and is emptied before use.
    static std::vector<std::string> opened;
    opened.clear();
    apple::SetOpenURLHandler([](const char* url) { opened.push_back(url); });
    for (const char* link : {"https://example.org/kart", "file:///etc/passwd"})
    {
        SCOPED_TRACE(link);
        OrmelEngine::GameObject* go = MakeObject("Link");
        auto* label = go->AddComponent<Game::UILabel>();
        label->mWidth = 30;
        label->mHeight = 20;
        label->set_bitmapFont(font);
        label->set_text(Text(std::string("[url=") + link + "]abc[/url]"));
        auto* click = go->AddComponent<Game::OpenURLOnClick>();
        // This stands in for the point a click hit. The assertion below checks that the label
        // really has the link there before the click relies on it.
        Game::UICamera::lastWorldPosition = Vector3{0, 0, 0};
        ASSERT_EQ(Utf8(label->GetUrlAtPosition(Game::UICamera::lastWorldPosition)), link);
        LogRecorder log;
        opened.clear();
        click->OnClick();
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the link begins with "https:".
        const bool web = std::string(link).rfind("https:", 0) == 0;
        EXPECT_TRUE(opened.empty()) << "nothing opens before the gate is passed";
        // Called by hand in place of the gate's action. For the file link nothing is pending, so
        // the list stays empty and the one log entry is the refusal.
        click->OpenPendingURL();
        EXPECT_EQ(opened, web ? std::vector<std::string>{link} : std::vector<std::string>{});
        EXPECT_EQ(log.CountContaining("OpenURLOnClick opens only http and https links"), web ? 0 : 1) << log.Texts();
    }

    // Without the gate's class in the program the link stays closed and the refusal is logged.
    {
        OrmelEngine::GameObject* go = MakeObject("Ungated");
        auto* label = go->AddComponent<Game::UILabel>();
        label->mWidth = 30;
        label->mHeight = 20;
        label->set_bitmapFont(font);
        label->set_text(Text("[url=https://example.org/kart]abc[/url]"));
        auto* click = go->AddComponent<Game::OpenURLOnClick>();
        // The name is static and shared, so it is saved here and put back right after the two
        // calls, before any expectation is checked.
        const char* gate = Game::OpenURLOnClick::gateClassName;
        Game::OpenURLOnClick::gateClassName = "NoSuchParentalGate";
        LogRecorder log;
        opened.clear();
        click->OnClick();
        // Running the pending action as well shows that the refused link was not kept for later.
        click->OpenPendingURL();
        Game::OpenURLOnClick::gateClassName = gate;
        // The message is built only when the expectation fails, that is when the list has an
        // entry, so front() is not reached on an empty list.
        EXPECT_TRUE(opened.empty()) << opened.front();
        EXPECT_EQ(log.CountContaining(
                      "OpenURLOnClick does not open https://example.org/kart: the parental gate is not loaded"),
                  1)
            << log.Texts();
    }
    // The handler is global too, so it is removed before the next test.
    apple::SetOpenURLHandler(nullptr);
    Game::VEXAText::cctor();
}
} // namespace interactionextrastest
} // namespace uikittest
