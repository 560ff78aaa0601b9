// The root: its active height and pixel-size adjustment under each scaling style and screen,
// the scale it gives its hierarchy, broadcasts to every root, and the orthographic camera it
// switches off.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/GameScripts.h"
#include "game/uikit/UIRoot.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
// Counts the broadcasts it hears.
struct BroadcastHearer : OrmelEngine::BrevixBehaviour
{
    // Nothing here sets it to zero. The tests count from the zero that a new object starts with.
    int32_t heard;
    void Hear() { ++heard; }
    BREVIX_CLASS(BroadcastHearer)
};

BREVIX_DEFINE_CLASS(BroadcastHearer, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests", "BroadcastHearer",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("heard", &BroadcastHearer::heard);
    // Broadcast is given the method's name as text, so this name has to match the "Hear" the tests
    // send.
    d.AddMethod<&BroadcastHearer::Hear>("Hear", kMethodPublic);
}

namespace
{
using Game::UIRoot;
using Game::UIRootScaling;

class Roots : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The screen manager is shared by the whole process. The size is kept here because nearly
        // every test changes it, and TearDown puts it back.
        m_Screen = {GetScreenManager().GetWidth(), GetScreenManager().GetHeight()};
    }
    void TearDown() override
    {
        Screen(m_Screen.first, m_Screen.second);
        UIKitTest::TearDown();
    }
    static void Screen(int w, int h) { static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(w, h); }
    // The message without the trace the log appends.
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
    UIRoot* Root(const std::string& name) { return MakeObject(name)->AddComponent<UIRoot>(); }

    std::pair<int, int> m_Screen;
};
} // namespace

TEST_F(Roots, TheActiveHeightFollowsTheScreenWithinItsRangeOrTheDesignHeight)
{
    // One screen and style with the expected active height. The adjustment is the number of units
    // to a screen pixel: 320 / 270 when a small screen is raised to the minimum, 1536 / 2048 =
    // 0.75 when a large one is held to the maximum. The portrait row gives 1024 x 1024 / 768 =
    // 1365 in whole units, while its adjustment stays 1.
    struct Case
    {
        int w, h;
        UIRootScaling style;
        bool shrinkPortrait;
        int32_t height;
        float adjustment;
    };
    const Case cases[] = {
        {1024, 768, UIRootScaling::PixelPerfect, false, 768, 1.0f},
        {480, 270, UIRootScaling::PixelPerfect, false, 320, 320.0f / 270.0f},
        {2048, 1536, UIRootScaling::PixelPerfect, false, 1536, 1.0f},
        {2732, 2048, UIRootScaling::PixelPerfect, false, 1536, 0.75f},
        {768, 1024, UIRootScaling::PixelPerfect, true, 1365, 1.0f},
        {1920, 1080, UIRootScaling::FixedSize, false, 720, 720.0f / 1080.0f},
        {1920, 1080, UIRootScaling::FixedSizeOnMobiles, false, 720, 720.0f / 1080.0f},
    };
    // A single root goes through all the rows, so each row must set the screen, the style and the
    // portrait flag.
    UIRoot* root = Root("Root");
    for (const Case& c : cases)
    {
        Screen(c.w, c.h);
        root->scalingStyle = c.style;
        root->shrinkPortraitUI = c.shrinkPortrait;
        EXPECT_EQ(root->get_activeHeight(), c.height) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(root->get_pixelSizeAdjustment(), c.adjustment) << c.w << "x" << c.h;
        // Called directly, so the scale is there to read without running a frame.
        root->Update();
        // The active height always covers 2 world units: at 720 units the scale is 2 / 720.
        const float s = 2.0f / static_cast<float>(c.height);
        EXPECT_EQ(root->get_transform()->get_localScale(), (OrmelEngine::Vector3{s, s, s})) << c.w << "x" << c.h;
    }

    // The last row left a fixed style behind. With the pixel-perfect one a height of 0 or 1 is
    // raised to 2, and the minimum of 320 over 2 gives 160. The fixed style gives 720 / 2 = 360.
    root->scalingStyle = UIRootScaling::PixelPerfect;
    EXPECT_EQ(root->GetPixelSizeAdjustment(0), 160.0f) << "the height counts as 2";
    EXPECT_EQ(root->GetPixelSizeAdjustment(1), 160.0f);
    root->scalingStyle = UIRootScaling::FixedSize;
    EXPECT_EQ(root->GetPixelSizeAdjustment(0), 360.0f);
    // An object with no root above it gets the neutral factor 1. One below the root gets that
    // root's factor, here for the 1080 pixel screen of the last row.
    EXPECT_EQ(UIRoot::GetPixelSizeAdjustment(MakeObject("Outside")), 1.0f);
    OrmelEngine::GameObject* inside = MakeObject("Inside");
    inside->get_transform()->set_parent(root->get_transform());
    EXPECT_FLOAT_EQ(UIRoot::GetPixelSizeAdjustment(inside), 720.0f / 1080.0f);
}

TEST_F(Roots, BroadcastsReachEveryRootsHierarchyButANullParameterIsRefused)
{
    UIRoot* first = Root("First");
    UIRoot* second = Root("Second");
    OrmelEngine::GameObject* below = MakeObject("Below");
    // This listener sits on a child of the second root, so its count shows that a broadcast goes
    // down the hierarchy.
    below->get_transform()->set_parent(second->get_transform());
    auto* onFirst = first->get_gameObject()->AddComponent<BroadcastHearer>();
    auto* onBelow = below->AddComponent<BroadcastHearer>();

    UIRoot::Broadcast(Text("Hear"));
    EXPECT_EQ(onFirst->heard, 1);
    EXPECT_EQ(onBelow->heard, 1);
    // A name that no component has must simply come back. The log recorder is made only
    // afterwards, so nothing from this call is counted.
    UIRoot::Broadcast(Text("NobodyHasThis"));

    LogRecorder log;
    // The overload with a parameter refuses null: it logs one message and calls nobody, so both
    // counts stay at 1.
    UIRoot::Broadcast(Text("Hear"), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(FirstLine(log.GetMessages()[0].text), "SendMessage is bugged when you try to pass 'null' in the parameter field. "
                                         "It behaves as if no parameter was specified.");
    EXPECT_EQ(onFirst->heard, 1);
    EXPECT_EQ(onBelow->heard, 1);

    // The listener below stays enabled itself. It is left out because its root no longer takes
    // part.
    second->set_enabled(false);
    UIRoot::Broadcast(Text("Hear"));
    EXPECT_EQ(onFirst->heard, 2);
    EXPECT_EQ(onBelow->heard, 1) << "a disabled root is left out";
}

TEST_F(Roots, ARootSwitchesOffAnOrthographicCameraBelowItWhichAloneSizesToHalfThePixels)
{
    Screen(1024, 768);
    OrmelEngine::GameObject* alone = MakeObject("Alone");
    auto* cam = alone->AddComponent<OrmelEngine::Camera>();
    auto* ortho = alone->AddComponent<Game::UIOrthoCamera>();
    // The camera script first works without any root, and this frame sets the size to half of 768
    // pixels, 384.
    ormel::support::RunFrame(0.02);
    EXPECT_TRUE(cam->get_orthographic());
    EXPECT_EQ(cam->get_orthographicSize(), 384.0f);

    UIRoot* root = Root("Root");
    alone->get_transform()->set_parent(root->get_transform());
    LogRecorder log;
    // Start is called by hand, so the recorder holds just the one message it logs.
    root->Start();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(FirstLine(log.GetMessages()[0].text),
              "UIRoot should not be active at the same time as UIOrthoCamera. Disabling UIOrthoCamera.");
    // The message carries the camera script as its object, not the root.
    EXPECT_EQ(log.GetMessages()[0].instanceID, ortho->GetInstanceID());
    EXPECT_FALSE(ortho->get_enabled());
    // The root scales its hierarchy to 2 units of height, and a camera of size 1 shows exactly
    // that.
    EXPECT_EQ(cam->get_orthographicSize(), 1.0f);
}
} // namespace uikittest
