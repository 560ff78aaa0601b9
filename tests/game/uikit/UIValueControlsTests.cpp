// The kit's value controls on real game objects: progress bars with steps, fill directions,
// filled sprites, thumbs and fading; sliders under touch, keys and the controller scheme, and
// their legacy upgrade; scroll bars with their bar size; the slider colours and the sound volume.
#include <gtest/gtest.h>

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIEventListener.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/UISliderColors.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace valuecontrolstest
{
using Game::EventDelegate;
using Game::UIProgressBar;
using Game::UIScrollBar;
using Game::UISlider;
using Fill = Game::UIProgressBarFillDirection;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// Checks the value controls by building each bar in code, writing its fields directly and then
// calling the setters or input handlers. MakeBar wires the bar's change list to one BarProbe, so
// the probe's count tells announcements from silent redraws, while the foreground's draw region
// shows what was drawn. A direct write to mValue or mFill neither draws nor announces; set_value,
// ForceUpdate or Update has to follow. Touch input goes through static state in UICamera, so SetUp
// chooses the scheme and TearDown clears the camera.
bool Same(OrmelEngine::Color a, OrmelEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Counts the announcements of the bars it listens to and the drag ends, and can throw.
struct BarProbe : OrmelEngine::BrevixBehaviour
{
    int32_t changes;
    int32_t dragEnds;
    // Read from the bar in current at the last announcement, or -1, outside a bar's 0 to 1 range,
    // if current was not set.
    float lastValue;
    bool fail;
    void Changed()
    {
        // Counted before the throw, so a failing announcement still adds one; the throwing test
        // relies on that for its count of 2.
        ++changes;
        lastValue = UIProgressBar::current != nullptr ? UIProgressBar::current->get_value() : -1.0f;
        if (fail)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing change handler");
    }
    void DragEnded() { ++dragEnds; }
    BREVIX_CLASS(BarProbe)
};

class ValueControls : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        UIProgressBar::current = nullptr;
        // The touch handlers do nothing under the controller scheme, and one test ends with that
        // scheme set.
        Game::UICamera::currentScheme = Game::UICameraControlScheme::Touch;
        probe = MakeObject("Probe")->AddComponent<BarProbe>();
    }
    void TearDown() override
    {
        UIProgressBar::current = nullptr;
        Game::UICamera::currentCamera = nullptr;
        UIKitTest::TearDown();
    }
    // A bar of type T on its own object, with a 100 x 20 foreground widget below it (centred at
    // the bar) and its change list counted by the probe.
    template <class T>
    T* MakeBar(const std::string& name, Fill fill = Fill::LeftToRight)
    {
        OrmelEngine::GameObject* go = MakeObject(name);
        auto* bar = go->AddComponent<T>();
        OrmelEngine::GameObject* fg = MakeObject(name + " FG");
        // Centred and 100 wide, the foreground puts a value v at x = 100 * v - 50; the positions
        // and touches in the tests follow from that.
        fg->get_transform()->set_parent(go->get_transform());
        auto* w = fg->AddComponent<Game::UIWidget>();
        w->SetDimensions(100, 20);
        bar->mFG = w;
        bar->mFill = fill;
        // The handler is looked up by name, so the name must match a method registered in
        // BarProbe's class definition at the bottom.
        EventDelegate::Add(bar->onChange, probe, brevix::Intern(u"Changed"));
        return bar;
    }
    // An orthographic camera looking at the bars, one unit a pixel.
    OrmelEngine::Camera* MakeCamera()
    {
        OrmelEngine::GameObject* go = MakeObject("Camera", Vector3{0, 0, -10});
        auto* cam = go->AddComponent<OrmelEngine::Camera>();
        cam->set_orthographic(true);
        cam->set_orthographicSize(100.0f);
        return cam;
    }
    // The screen point that shows the world point through the camera.
    static Vector2 Screen(OrmelEngine::Camera* cam, Vector3 world)
    {
        // Touch positions are two-dimensional, so the depth is dropped.
        const Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2{s.x, s.y};
    }
    BarProbe* probe = nullptr;
};

TEST_F(ValueControls, StepsSnapTheShownValueAndOnlyAChangeOfStepRedrawsAndAnnounces)
{
    UIProgressBar* bar = MakeBar<UIProgressBar>("Bar");
    // Five steps leave four intervals of 0.25: 0.3 * 4 = 1.2 rounds to 1 and shows 0.25, and 0.375
    // * 4 = 1.5 rounds to 2 and shows 0.5. mValue itself keeps the unrounded number.
    bar->numberOfSteps = 5;
    bar->mValue = 0.3f;
    EXPECT_FLOAT_EQ(bar->get_value(), 0.25f);
    bar->mValue = 0.375f;
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f) << "halves round upwards";

    bar->mValue = 1.0f;
    bar->set_value(0.3f);
    EXPECT_EQ(probe->changes, 1);
    EXPECT_FLOAT_EQ(probe->lastValue, 0.25f) << "the handler reads the bar through current";
    EXPECT_EQ(UIProgressBar::current, nullptr);
    const Vector4 drawn = bar->mFG->get_drawRegion();
    // A marker that no step of this bar would draw: a redraw would put 0.25 back.
    bar->mFG->set_drawRegion(Vector4{0, 0, 0.9f, 1});
    bar->set_value(0.32f);
    EXPECT_FLOAT_EQ(bar->mValue, 0.32f) << "the raw value moves";
    EXPECT_EQ(probe->changes, 1) << "within one step: no announcement";
    EXPECT_FLOAT_EQ(bar->mFG->get_drawRegion().z, 0.9f) << "and no redraw";
    EXPECT_FLOAT_EQ(drawn.z, 0.25f);

    bar->set_value(1.5f);
    EXPECT_EQ(bar->mValue, 1.0f);
    bar->set_value(-1.0f);
    EXPECT_EQ(bar->mValue, 0.0f);
    EXPECT_EQ(probe->changes, 3);

    // OnValidate limits the steps to 0 through 20 and the value to 0 through 1, which covers
    // fields written without the setter.
    bar->numberOfSteps = 40;
    bar->OnValidate();
    EXPECT_EQ(bar->numberOfSteps, 20);
    bar->numberOfSteps = -3;
    bar->mValue = 2.0f;
    bar->OnValidate();
    EXPECT_EQ(bar->numberOfSteps, 0);
    EXPECT_EQ(bar->mValue, 1.0f);
}

TEST_F(ValueControls, AThrowingHandlerLeavesCurrentClearAndAnInactiveBarStaysSilent)
{
    UIProgressBar* bar = MakeBar<UIProgressBar>("Bar");
    probe->fail = true;
    EXPECT_THROW(bar->set_value(0.5f), brevix::ScriptException);
    EXPECT_EQ(UIProgressBar::current, nullptr);
    probe->fail = false;
    bar->set_value(0.25f);
    EXPECT_EQ(probe->changes, 2) << "the next change announces again";

    bar->get_gameObject()->SetActive(false);
    bar->set_value(0.75f);
    EXPECT_EQ(probe->changes, 2);
    EXPECT_FLOAT_EQ(bar->mFG->get_drawRegion().z, 0.75f) << "but it redraws";
}

TEST_F(ValueControls, FillDirectionsClipTheForegroundOrSteerAFilledSprite)
{
    struct Case
    {
        Fill fill;
        Vector4 region;
    };
    // Regions are left, bottom, right and top as fractions, with y growing upwards, so a quarter
    // from the top is 0.75 to 1 in y.
    const Case cases[] = {{Fill::LeftToRight, {0, 0, 0.25f, 1}},
                          {Fill::RightToLeft, {0.75f, 0, 1, 1}},
                          {Fill::BottomToTop, {0, 0, 1, 0.25f}},
                          {Fill::TopToBottom, {0, 0.75f, 1, 1}}};
    for (const Case& c : cases)
    {
        UIProgressBar* bar = MakeBar<UIProgressBar>("Bar", c.fill);
        bar->set_value(0.25f);
        EXPECT_EQ(bar->mFG->get_drawRegion(), c.region) << (int)c.fill;
        EXPECT_TRUE(bar->mFG->get_enabled());
        // The value is small but not zero, so hiding starts at a threshold above 0.0005; the
        // widget must come back once the value grows.
        bar->set_value(0.0005f);
        EXPECT_FALSE(bar->mFG->get_enabled()) << "nothing left to show";
        bar->set_value(0.5f);
        EXPECT_TRUE(bar->mFG->get_enabled());
    }

    // A filled sprite takes the bar's axis and inversion; a radial one keeps its own.
    UIProgressBar* bar = MakeBar<UIProgressBar>("Filled", Fill::TopToBottom);
    auto* sprite = MakeObject("Sprite")->AddComponent<Game::UISprite>();
    sprite->set_type(Game::UIBasicSpriteType::Filled);
    // Starts out horizontal so that the change to vertical is the bar's own doing; top to bottom
    // also needs the inversion.
    sprite->set_fillDirection(Game::UIBasicSpriteFillDirection::Horizontal);
    bar->mFG = sprite;
    bar->set_value(0.4f);
    EXPECT_EQ(sprite->get_fillDirection(), Game::UIBasicSpriteFillDirection::Vertical);
    EXPECT_TRUE(sprite->get_invert());
    EXPECT_FLOAT_EQ(sprite->get_fillAmount(), 0.4f);
    EXPECT_EQ(sprite->get_drawRegion(), (Vector4{0, 0, 1, 1})) << "a filled sprite is not clipped";
    sprite->set_fillDirection(Game::UIBasicSpriteFillDirection::Radial360);
    // Cleared so that a bar which still wrote the inversion for top to bottom would show up here.
    sprite->set_invert(false);
    bar->set_value(0.6f);
    EXPECT_EQ(sprite->get_fillDirection(), Game::UIBasicSpriteFillDirection::Radial360);
    EXPECT_FALSE(sprite->get_invert());
    EXPECT_FLOAT_EQ(sprite->get_fillAmount(), 0.6f);
}

TEST_F(ValueControls, TheThumbLandsOnWholeUnitsInItsParentAndFadingSwitchesCollidersOff)
{
    UIProgressBar* bar = MakeBar<UIProgressBar>("Bar");
    // The fractional position tells the two spaces apart: rounding happens in the parent's space,
    // so the thumb is at local -17 while its world x is -16.7.
    bar->get_transform()->set_position(Vector3{0.3f, 0.2f, 0});
    OrmelEngine::GameObject* thumb = MakeObject("Thumb");
    thumb->get_transform()->SetParent(bar->get_transform(), false);
    bar->thumb = thumb->get_transform();
    bar->set_value(0.33f);
    // The 100-wide foreground spans -50..50: 0.33 of the way is -17, whole in the parent.
    EXPECT_EQ(thumb->get_transform()->get_localPosition(), (Vector3{-17, 0, 0}));
    bar->mFill = Fill::RightToLeft;
    // mFill was written directly, so ForceUpdate is needed to place the thumb: 50 - 33 = 17.
    bar->ForceUpdate();
    EXPECT_EQ(thumb->get_transform()->get_localPosition(), (Vector3{17, 0, 0})) << "inverted";

    // Without a parent the thumb takes the world point itself.
    thumb->get_transform()->set_parent(nullptr);
    bar->mFill = Fill::LeftToRight;
    bar->ForceUpdate();
    EXPECT_NEAR(thumb->get_transform()->get_position().x, 0.3f - 17.0f, 1e-4f);

    // Fading: every widget's alpha, and the colliders off at 0.
    OrmelEngine::GameObject* bgObject = MakeObject("BG");
    auto* bg = bgObject->AddComponent<Game::UIWidget>();
    bar->mBG = bg;
    auto* thumbWidget = thumb->AddComponent<Game::UIWidget>();
    bar->mFG->get_gameObject()->AddComponent<OrmelEngine::BoxCollider>();
    bgObject->AddComponent<OrmelEngine::BoxCollider>();
    thumb->AddComponent<OrmelEngine::BoxCollider>();
    bar->set_alpha(0.0f);
    EXPECT_EQ(bar->get_alpha(), 0.0f);
    EXPECT_EQ(thumbWidget->get_alpha(), 0.0f);
    EXPECT_FALSE(bar->mFG->GetComponent<OrmelEngine::BoxCollider>()->get_enabled());
    EXPECT_FALSE(bgObject->GetComponent<OrmelEngine::BoxCollider>()->get_enabled());
    EXPECT_FALSE(thumb->GetComponent<OrmelEngine::BoxCollider>()->get_enabled());
    bar->set_alpha(0.5f);
    EXPECT_TRUE(bgObject->GetComponent<OrmelEngine::BoxCollider>()->get_enabled());
    EXPECT_FLOAT_EQ(bg->get_alpha(), 0.5f);
}

TEST_F(ValueControls, KeysStepTheRawValueAlongTheBarsAxis)
{
    using OrmelEngine::KeyCode;
    UISlider* slider = MakeBar<UISlider>("Slider");
    slider->set_value(0.5f);
    // With no steps set, a key moves the value by 0.125, so 0.5 becomes 0.625.
    slider->OnKey(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->mValue, 0.625f);
    slider->OnKey(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(slider->mValue, 0.625f) << "not this bar's axis";
    // Three steps give a key increment of 1 / (3 - 1) = 0.5; 0.3 - 0.5 = -0.2 is then clamped to
    // 0.
    slider->numberOfSteps = 3;
    slider->mValue = 0.3f;
    slider->OnKey(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider->mValue, 0.0f) << "0.3 less 0.5, from the raw value";
    // The axis is now vertical, so the up arrow that was ignored before adds 0.5 to 0.
    slider->mFill = Fill::TopToBottom;
    slider->OnKey(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(slider->mValue, 0.5f) << "up adds, inverted or not";
    slider->set_enabled(false);
    slider->OnKey(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(slider->mValue, 0.5f);
}

TEST_F(ValueControls, TouchesSetTheValueAndTheThumbKeepsItsGrabOffset)
{
    OrmelEngine::Camera* cam = MakeCamera();
    UISlider* slider = MakeBar<UISlider>("Slider");
    slider->onDragFinished = brevix::NewDelegate<UIProgressBar::OnDragFinished>(
        probe, brevix::ClassFindMethod(probe->klass, "DragEnded", 0));
    Game::UICamera::currentCamera = cam;
    OrmelEngine::GameObject* go = slider->get_gameObject();

    // x = 25 is (25 + 50) / 100 = 0.75 of the way, and -25 is 0.25. The second touch's y of 5 has
    // no effect on a horizontal bar.
    Game::UICamera::lastTouchPosition = Screen(cam, Vector3{25, 0, 0});
    slider->OnPressBackground(go, true);
    EXPECT_NEAR(slider->get_value(), 0.75f, 1e-3f);
    Game::UICamera::lastTouchPosition = Screen(cam, Vector3{-25, 5, 0});
    slider->OnDragBackground(go, Vector2{-50, 0});
    EXPECT_NEAR(slider->get_value(), 0.25f, 1e-3f);
    slider->OnPressBackground(go, false);
    EXPECT_EQ(probe->dragEnds, 1);

    // The thumb grabbed 10 units off the value keeps that offset while dragged; a press and
    // release that never moved reports the end once and keeps the value.
    Game::UICamera::lastTouchPosition = Screen(cam, Vector3{-15, 0, 0});
    // The value 0.25 lies at x = -25 and the touch at -15 reads as 0.35, so the press records an
    // offset of -0.1. Dragging to 15 reads as 0.65 and gives 0.55.
    slider->OnPressForeground(go, true);
    slider->OnPressForeground(go, false);
    EXPECT_EQ(probe->dragEnds, 2);
    EXPECT_NEAR(slider->get_value(), 0.25f, 1e-3f);
    slider->OnPressForeground(go, true);
    Game::UICamera::lastTouchPosition = Screen(cam, Vector3{15, 0, 0});
    slider->OnDragForeground(go, Vector2{30, 0});
    EXPECT_NEAR(slider->get_value(), 0.55f, 1e-3f);

    // Under the controller scheme none of the four does anything.
    Game::UICamera::currentScheme = Game::UICameraControlScheme::Controller;
    Game::UICamera::lastTouchPosition = Screen(cam, Vector3{45, 0, 0});
    slider->OnPressBackground(go, true);
    slider->OnDragBackground(go, Vector2{});
    slider->OnPressForeground(go, false);
    slider->OnDragForeground(go, Vector2{});
    EXPECT_NEAR(slider->get_value(), 0.55f, 1e-3f);
    EXPECT_EQ(probe->dragEnds, 2);
}

TEST_F(ValueControls, LegacyDirectionsUpgradeOnceAndTheSliderListensOnItsParts)
{
    struct Case
    {
        bool scrollBar;
        int32_t direction;
        bool inverted;
        Fill expected;
    };
    // For a vertical bar the two classes disagree: a slider that is not inverted fills from the
    // bottom, a scroll bar from the top.
    const Case cases[] = {{false, 0, false, Fill::LeftToRight}, {false, 0, true, Fill::RightToLeft},
                          {false, 1, false, Fill::BottomToTop}, {false, 1, true, Fill::TopToBottom},
                          {true, 0, true, Fill::RightToLeft},   {true, 1, false, Fill::TopToBottom},
                          {true, 1, true, Fill::BottomToTop}};
    for (const Case& c : cases)
    {
        UISlider* bar = c.scrollBar ? MakeBar<UIScrollBar>("Bar") : MakeBar<UISlider>("Bar");
        bar->mInverted = c.inverted;
        if (c.scrollBar)
        {
            auto* sb = static_cast<UIScrollBar*>(bar);
            // The legacy fields differ by class, mDir and mScroll here, direction and rawValue in
            // the slider, and the upgrade carries either pair into mFill and mValue.
            sb->mDir = static_cast<Game::UIScrollBarDirection>(c.direction);
            sb->mScroll = 0.4f;
        }
        else
        {
            bar->direction = static_cast<Game::UISliderDirection>(c.direction);
            bar->rawValue = 0.4f;
        }
        bar->CallUpgrade();
        EXPECT_EQ(bar->mFill, c.expected) << c.scrollBar << " " << c.direction << " " << c.inverted;
        EXPECT_FLOAT_EQ(bar->mValue, 0.4f);
        bar->mFill = Fill::LeftToRight;
        // The legacy direction is converted only the first time. A second conversion would
        // overwrite a direction chosen since, putting the expected one back over LeftToRight.
        bar->CallUpgrade();
        EXPECT_EQ(bar->mFill, Fill::LeftToRight) << "once only";
    }

    // Started in play: the background with a collider gets the press and drag, and so does a
    // thumb with one; the starting value is announced once.
    UISlider* slider = MakeBar<UISlider>("Slider");
    OrmelEngine::GameObject* bg = MakeObject("Background");
    bg->AddComponent<OrmelEngine::BoxCollider>();
    slider->mBG = bg->AddComponent<Game::UIWidget>();
    OrmelEngine::GameObject* thumb = MakeObject("Thumb");
    thumb->AddComponent<OrmelEngine::BoxCollider>();
    slider->thumb = thumb->get_transform();
    // The bars made in the loop share the probe, so the check counts from here and not from zero.
    const int32_t before = probe->changes;
    slider->Start();
    EXPECT_EQ(probe->changes, before + 1);
    EXPECT_TRUE(slider->mBG->autoResizeBoxCollider);
    EXPECT_NE(Game::UIEventListener::Get(bg)->onPress, nullptr);
    EXPECT_NE(Game::UIEventListener::Get(bg)->onDrag, nullptr);
    EXPECT_NE(Game::UIEventListener::Get(thumb)->onPress, nullptr);
    EXPECT_EQ(slider->get_gameObject()->GetComponent<Game::UIEventListener>(), nullptr);
}

TEST_F(ValueControls, ScrollBarsPlaceTheirBarByValueAndSize)
{
    OrmelEngine::Camera* cam = MakeCamera();
    UIScrollBar* bar = MakeBar<UIScrollBar>("Scroll");
    bar->mValue = 0.0f;
    // The drawn bar covers the size of 0.5 and starts at value * (1 - size): 0 at value 0, 0.5 at
    // value 1 and 0.25 at value 0.5.
    bar->set_barSize(0.5f);
    EXPECT_EQ(probe->changes, 1) << "a new size announces though the value stayed";
    EXPECT_EQ(bar->mFG->get_drawRegion(), (Vector4{0, 0, 0.5f, 1}));
    bar->set_value(1.0f);
    EXPECT_EQ(bar->mFG->get_drawRegion(), (Vector4{0.5f, 0, 1, 1}));

    // The thumb sits at the centre of the visible bar.
    OrmelEngine::GameObject* thumb = MakeObject("Thumb");
    thumb->get_transform()->SetParent(bar->get_transform(), false);
    bar->thumb = thumb->get_transform();
    bar->set_value(0.5f);
    EXPECT_EQ(bar->mFG->get_drawRegion(), (Vector4{0.25f, 0, 0.75f, 1}));
    EXPECT_EQ(thumb->get_transform()->get_localPosition(), (Vector3{0, 0, 0}));
    // The drawn bar now runs from 0.5 to 1 with its centre at 0.75, which is x = 25; the thumb
    // stops half a bar short of the track's end.
    bar->set_value(1.0f);
    EXPECT_EQ(thumb->get_transform()->get_localPosition(), (Vector3{25, 0, 0}));

    // A touch a quarter along the track of a half-size bar: from lo = -25 to hi = 25.
    Game::UICamera::currentCamera = cam;
    // The value is (x - lo) / (hi - lo), so x = 0 gives 25 / 50 = 0.5 and x = -25 gives 0.
    EXPECT_NEAR(bar->ScreenToValue(Screen(cam, Vector3{0, 0, 0})), 0.5f, 1e-3f);
    EXPECT_NEAR(bar->ScreenToValue(Screen(cam, Vector3{-25, 0, 0})), 0.0f, 1e-3f);
    // At full size lo and hi meet, leaving no span to divide by, so the present value is returned.
    bar->set_barSize(1.0f);
    EXPECT_FLOAT_EQ(bar->ScreenToValue(Screen(cam, Vector3{-40, 0, 0})), bar->get_value())
        << "a full-size bar cannot be moved by touch";

    // An inactive bar keeps quiet and redraws at its next update.
    const int32_t heard = probe->changes;
    // On an inactive object set_barSize leaves the full-size region in place and raises mIsDirty,
    // unlike set_value on the plain progress bar, which redraws at once.
    bar->get_gameObject()->SetActive(false);
    bar->set_barSize(0.2f);
    EXPECT_EQ(probe->changes, heard);
    EXPECT_EQ(bar->mFG->get_drawRegion(), (Vector4{0, 0, 1, 1}));
    EXPECT_TRUE(bar->mIsDirty);
    // Called by hand because an inactive object gets no updates of its own. With value 1 and size
    // 0.2 the bar starts at 1 * 0.8 = 0.8.
    bar->Update();
    EXPECT_EQ(bar->mFG->get_drawRegion(), (Vector4{0.8f, 0, 1, 1}));
}

TEST_F(ValueControls, SliderColoursBlendByValueAndSoundVolumeFollowsTheSlider)
{
    UIProgressBar* bar = MakeBar<UIProgressBar>("Bar");
    auto* colours = bar->get_gameObject()->AddComponent<Game::UISliderColors>();
    auto* sprite = MakeObject("Tinted")->AddComponent<Game::UISprite>();
    sprite->set_color(OrmelEngine::Color{1, 1, 1, 0.4f});
    colours->sprite = sprite;
    bar->set_value(0.75f);
    colours->Start();
    // At 0.75 the tint is halfway between (1, 0.92156863, 0.015686275) and the full-value colour
    // (0, 1, 0), so red is (1 + 0) / 2 = 0.5.
    const OrmelEngine::Color c = sprite->get_color();
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, (0.92156863f + 1.0f) / 2.0f, 1e-5f);
    EXPECT_NEAR(c.b, 0.015686275f / 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 0.4f) << "the sprite keeps its alpha";
    bar->set_value(1.0f);
    // After the start the tint follows in Update; at the full value it is exactly the end colour,
    // so Same can compare without a tolerance.
    colours->Update();
    EXPECT_TRUE(Same(sprite->get_color(), OrmelEngine::Color{0, 1, 0, 0.4f}));

    // The sound volume: the slider starts at the stored volume and writes each change.
    Game::VEXATools::set_soundVolume(0.3f);
    OrmelEngine::GameObject* go = MakeObject("Volume");
    // Kept inactive until both components are there, so that the slider is already in place when
    // UISoundVolume wakes.
    go->SetActive(false);
    auto* slider = go->AddComponent<UISlider>();
    go->AddComponent<Game::UISoundVolume>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.3f);
    slider->set_value(0.8f);
    EXPECT_FLOAT_EQ(Game::VEXATools::get_soundVolume(), 0.8f);
    EXPECT_FLOAT_EQ(OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"Sound"), 0.0f), 0.8f);
    // The volume is stored outside the scene, so it is set to full again for whatever runs next.
    Game::VEXATools::set_soundVolume(1.0f);
}
} // namespace valuecontrolstest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::valuecontrolstest::BarProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Tests",
                    "BarProbe", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::valuecontrolstest::BarProbe;
    // These names are what the change list and ClassFindMethod look up; renaming one here means
    // renaming it there too.
    d.AddMethod<&Self::Changed>("Changed", kMethodPublic);
    d.AddMethod<&Self::DragEnded>("DragEnded", kMethodPublic);
}
