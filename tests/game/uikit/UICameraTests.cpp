// The kit's event cameras in the player's own process: cameras in depth order, hits ordered by
// widget depth and filtered by visibility, alpha and clipping, the touch machine's message
// orders frame by frame (touches from a stand-in for the shell's touch table), dispatch guards,
// pauses, screen resizes, axis navigation on a desktop player, and the kit's activation and
// sound-volume helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

namespace uikittest
{
namespace uicameratest
{
using Game::UICamera;
using OrmelEngine::GameObject;
using OrmelEngine::KeyCode;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using Log = std::vector<std::string>;

// All probes write to this one log, so the order of its entries is the order of messages across
// objects. It outlives a test, which is why SetUp() clears it and tests clear it again before the
// step they want to examine.
Log& Seen()
{
    static Log seen;
    return seen;
}

// The object is tested before its name is read, so a null argument such as a missing dragged
// object logs as "none" instead of failing.
std::string Name(OrmelEngine::Object* o)
{
    return OrmelEngine::Object::op_Implicit(o) ? brevix::ToUtf8(o->get_name()) : std::string("none");
}

// Logs every event message it receives as "<object> <message>[ <argument>]".
struct EventProbe : OrmelEngine::BrevixBehaviour
{
    // What a receiver does besides logging: 1 suppresses the press's click, 2 sends a message
    // to its own object from inside the handler, 3 throws from "OnPress".
    int32_t mode;

    // The receiver's name comes first, so one comparison with Seen() checks both who got a message
    // and when.
    void Note(const std::string& what) { Seen().push_back(Name(get_gameObject()) + " " + what); }
    void OnPress(bool down)
    {
        Note(std::string("OnPress ") + (down ? "true" : "false"));
        // The press only changes the current touch's record. The effect shows at the release,
        // which then sends "OnPress false" without "OnClick".
        if (down && mode == 1)
            UICamera::currentTouch->clickNotification = Game::UICameraClickNotification::None;
        // This runs on press and on release alike. Each call happens while the outer Notify is
        // still at work, so a nested dispatch that got through would show up as extra "OnClick"
        // entries.
        if (mode == 2)
            UICamera::Notify(get_gameObject(), brevix::Intern(u"OnClick"), nullptr);
        // The message is logged before the raise, so a failing receiver still leaves its "OnPress
        // true" in Seen().
        if (down && mode == 3)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing receiver");
    }
    void OnSelect(bool on) { Note(std::string("OnSelect ") + (on ? "true" : "false")); }
    void OnClick() { Note("OnClick"); }
    void OnDoubleClick() { Note("OnDoubleClick"); }
    void OnDragStart() { Note("OnDragStart"); }
    void OnDragOver(GameObject* dragged) { Note("OnDragOver " + Name(dragged)); }
    void OnDragOut(GameObject* dragged) { Note("OnDragOut " + Name(dragged)); }
    // Only the horizontal part is logged, cut to a whole number. The drag tests therefore move
    // along x by whole pixels.
    void OnDrag(Vector2 delta) { Note("OnDrag " + std::to_string((int)delta.x)); }
    void OnDragEnd() { Note("OnDragEnd"); }
    void OnDrop(GameObject* dragged) { Note("OnDrop " + Name(dragged)); }
    void OnKey(KeyCode key) { Note("OnKey " + std::to_string((int)key)); }
    void UpdateAnchors() { Note("UpdateAnchors"); }
    // Called through the onScreenResize delegate rather than as a message, so it logs a fixed text
    // without an object name.
    void Resized() { Seen().push_back("onScreenResize"); }
    // Has the shape of a widget's hit check, one world position in and a bool out, but leaves by
    // exception and so needs no return value.
    bool ThrowingCheck(Vector3)
    {
        brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing hit check");
    }
    BREVIX_CLASS(EventProbe)
};

using TouchTable = inputtest::FakeTouchInput;

// Builds one touch record for a 200-pixel-high screen. The raw position counts y from the opposite
// edge: y = 30 gives a raw y of 170. A test that changes the height cannot use it as it stands.
Touch Finger(int id, float x, float y, TouchPhase phase, int taps = 1)
{
    Touch t = {};
    t.fingerId = id;
    t.position = Vector2f(x, y);
    t.rawPosition = Vector2f(x, 200.0f - y);
    t.tapCount = taps;
    t.phase = phase;
    return t;
}

// The middle of the 200 x 200 screen. Through a camera from MakeCamera() its ray runs along x = 0,
// y = 0, so it meets whatever is placed at the origin.
const Vector2f kCentre(100.0f, 100.0f);

// The kit keeps its pointer state in statics of UICamera, and screen, platform and input belong to
// the process. The fixture sets them to known values before a test and puts them back afterwards,
// so that tests do not depend on their order.
class EventCameras : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        ResetCameraStatics();
        ScreenManager& screen = GetScreenManager();
        // Size and window must be read before Resize() overwrites them, since TearDown() restores
        // from these members.
        m_Width = screen.GetWidth();
        m_Height = screen.GetHeight();
        m_Window = GetRenderManager().GetWindowRect();
        Resize(200, 200);
        ormel::support::RestartGameClock();
        // Past the double-click interval: a pointer's first click compares with clickTime 0.
        ormel::support::RunFor(0.5);
        // Cleared last, so that neither an earlier test nor the half second just run leaves
        // entries in the log.
        Seen().clear();
    }
    void TearDown() override
    {
        // Objects go first and the statics are reset after them, so that no static is left
        // pointing at a destroyed object and anything written during the destruction is wiped as
        // well.
        DestroyMade();
        Resize(m_Width, m_Height);
        GetRenderManager().SetWindowRect(m_Window);
        ResetCameraStatics();
        // Some tests switch to a desktop platform. SetUp() does not choose one, so the touch tests
        // rely on this line to find the phone platform again.
        SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
        UIKitTest::TearDown();
    }
    static void ResetCameraStatics()
    {
        // Drops the touch, mouse and controller records along with selection, hover and callbacks.
        // The camera list is not touched here: cameras leave it when their objects are disabled or
        // destroyed.
        UICamera::mTouches = nullptr;
        UICamera::mMouse = nullptr;
        UICamera::controller = nullptr;
        UICamera::mCurrentSelection = UICamera::mNextSelection = UICamera::mHover = nullptr;
        UICamera::hoveredObject = UICamera::genericEventHandler = UICamera::fallThrough = nullptr;
        UICamera::mPendingChanges = 0;
        // Zero lets the next axis event go out at once instead of waiting for the repeat time of
        // an earlier test.
        UICamera::mNextEvent = 0.0f;
        UICamera::onScreenResize = nullptr;
        UICamera::currentTouch = nullptr;
        UICamera::current = nullptr;
    }
    // The size is held in more than one place, and all of them must agree: the screen manager, the
    // phone's view surface where there is one, and the render manager's window. Otherwise rays and
    // view port checks would work with different sizes.
    static void Resize(int width, int height)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
    }
    // An orthographic event camera 5 units in front of the plane z = 0 that shows x and y from
    // -1 to 1 on the 200-pixel screen.
    UICamera* MakeCamera(const std::string& name, float depth = 0.0f)
    {
        GameObject* go = MakeObject(name, Vector3{0, 0, -5});
        auto* cam = go->AddComponent<OrmelEngine::Camera>();
        cam->set_orthographic(true);
        // The orthographic size is half the visible height, so 2 units cover 200 pixels and one
        // unit is 100 pixels. A world x of 0.5 appears at pixel 100 + 0.5 * 100 = 150.
        cam->set_orthographicSize(1.0f);
        cam->set_depth(depth);
        // Added last, so that the camera and its depth are already there when the event camera is
        // enabled and takes its place in the ordered list.
        return go->AddComponent<UICamera>();
    }
    // A box of 0.8 x 0.8 units that logs its messages.
    EventProbe* MakeButton(const std::string& name, Vector3 at, int32_t mode = 0)
    {
        GameObject* go = MakeObject(name, at);
        // The box is 80 pixels wide on screen. At x = 0 it covers pixels 60 to 140, at x = 0.5 it
        // covers 110 to 190 and at x = -0.5 it covers 10 to 90. The touch positions in the tests
        // are chosen from these ranges.
        go->AddComponent<OrmelEngine::BoxCollider>()->set_size(Vector3{0.8f, 0.8f, 0.2f});
        auto* probe = go->AddComponent<EventProbe>();
        probe->mode = mode;
        return probe;
    }
    // A widget of the given depth (in a panel of its own) carrying a box collider.
    FillingWidget* MakeWidgetButton(const std::string& name, float z, int32_t depth, Game::UIPanel* panel = nullptr)
    {
        // Without a given panel each widget gets its own, unclipped one. Passing a panel lets a
        // test control the clipping of the widget.
        if (panel == nullptr)
            panel = MakePanel(name + " Panel", Game::UIDrawCallClipping::None);
        FillingWidget* w = MakeFilling(name, panel->get_gameObject(), nullptr, depth);
        // z sets the distance from the camera and depth sets the widget's rank, so a test can make
        // the nearer of two boxes the lower-ranked one.
        w->get_transform()->set_localPosition(Vector3{0, 0, z});
        w->get_gameObject()->AddComponent<OrmelEngine::BoxCollider>()->set_size(Vector3{0.8f, 0.8f, 0.2f});
        w->get_gameObject()->AddComponent<EventProbe>();
        w->set_width(1);
        w->set_height(1);
        return w;
    }
    // Runs one frame of 1/30 s with exactly these touches and then empties the table. A finger
    // that stays down has to be passed again for each frame, and a call without arguments is a
    // frame without fingers.
    void Frame(std::vector<Touch> touches = {})
    {
        m_Touches.touches = std::move(touches);
        ormel::support::RunFrame(1.0 / 30.0);
        m_Touches.touches.clear();
    }
    std::string Hovered(Vector2f at)
    {
        // Cleared first, so that the answer cannot be an object left over from an earlier ray.
        // "nothing" means the ray found no hit, while "none" would mean a hit without an object.
        UICamera::hoveredObject = nullptr;
        return UICamera::Raycast(Vector3{at.x, at.y, 0}) ? Name(UICamera::hoveredObject) : "nothing";
    }

    // Filled by Frame(), or by hand where a test calls Update() itself.
    TouchTable m_Touches;
    int m_Width = 0, m_Height = 0;
    Rectf m_Window;
};

TEST_F(EventCameras, CamerasAreAskedGreatestDepthFirstAndEqualDepthsInEnableOrder)
{
    UICamera* low = MakeCamera("Low", -1.0f);
    UICamera* first = MakeCamera("First", 2.0f);
    UICamera* second = MakeCamera("Second", 2.0f);
    // The list is static and ResetCameraStatics() leaves it alone, so a size of exactly 3 also
    // shows that cameras of earlier tests have gone.
    ASSERT_EQ(UICamera::list->size, 3);
    EXPECT_EQ((*UICamera::list->buffer)[0], first);
    EXPECT_EQ((*UICamera::list->buffer)[1], second);
    EXPECT_EQ((*UICamera::list->buffer)[2], low);
    EXPECT_EQ(UICamera::get_eventHandler(), first);
    EXPECT_EQ(UICamera::get_mainCamera(), first->get_cachedCamera());
    // Disabling takes the camera out of the list at once, without a frame: the size falls to 2 and
    // Second moves to the front.
    first->get_gameObject()->SetActive(false);
    EXPECT_EQ(UICamera::get_eventHandler(), second) << "the next active camera of the list";
    EXPECT_EQ(UICamera::list->size, 2);
    first->get_gameObject()->SetActive(true);
    EXPECT_EQ(UICamera::get_eventHandler(), second) << "enabled again, it comes after its equal";
    EXPECT_EQ((*UICamera::list->buffer)[1], first);
    // The list now runs Second, First, Low. Swapping the variables makes "first" name the front
    // camera again for the checks below.
    std::swap(first, second);
    // Only the event handler's camera is asked for a hit it can see; a camera that misses hands
    // over to the next.
    MakeButton("Button", Vector3{0, 0, 0});
    EXPECT_EQ(Hovered(kCentre), "Button");
    EXPECT_EQ(UICamera::currentCamera, first->get_cachedCamera());
    // With an empty mask the front camera can hit no layer. The same button is still found, but
    // through the next camera, as currentCamera shows.
    first->eventReceiverMask = 0;
    EXPECT_EQ(Hovered(kCentre), "Button");
    EXPECT_EQ(UICamera::currentCamera, second->get_cachedCamera());
}

TEST_F(EventCameras, TheGreaterRaycastDepthWinsWhateverThePhysicsOrderAndEqualDepthsKeepIt)
{
    MakeCamera("Camera");
    // Both rankings are tried with the boxes in the same places. If distance or physics order
    // decided, one of the two passes would fail.
    for (const bool nearIsDeeper : {true, false})
    {
        FillingWidget* nearer = MakeWidgetButton("Near", 0.0f, nearIsDeeper ? 5 : 1);
        FillingWidget* farther = MakeWidgetButton("Far", 1.0f, nearIsDeeper ? 1 : 5);
        Frame();
        EXPECT_EQ(Hovered(kCentre), nearIsDeeper ? "Near" : "Far");
        // Equal depths: the physics order of the same ray decides.
        farther->set_depth(nearer->get_depth());
        // The order in which RaycastAll returns its hits is not fixed by distance, so the expected
        // winner is taken from the same ray instead of being assumed to be the nearer box.
        OrmelEngine::Camera* cam = UICamera::get_mainCamera();
        brevix::Array<OrmelEngine::RaycastHit>* hits =
            OrmelEngine::Physics::RaycastAll(cam->ScreenPointToRay(Vector3{100, 100, 0}), 100.0f, -1);
        ASSERT_EQ(hits->Count(), 2);
        EXPECT_EQ(Hovered(kCentre), Name((*hits)[0].get_collider()->get_gameObject()));
        // This also destroys the camera, so the next pass needs a new one.
        DestroyMade();
        MakeCamera("Camera");
    }
}

TEST_F(EventCameras, AHitWithOnlyDisabledWidgetsBelowIsDroppedAmongSeveralButTakenAlone)
{
    MakeCamera("Camera");
    // No widget of its own and only a disabled one under it: raycast depth int.MaxValue.
    EventProbe* plain = MakeButton("Plain", Vector3{0, 0, 0});
    FillingWidget* off = MakeFilling("Off", plain->get_gameObject(), nullptr, 3);
    // With its only widget disabled, the button has no depth to report and the calculation answers
    // INT_MAX. That is the value the filter among several hits refuses.
    off->set_enabled(false);
    ASSERT_EQ(Game::VEXATools::CalculateRaycastDepth(plain->get_gameObject()), INT_MAX);
    EXPECT_EQ(Hovered(kCentre), "Plain") << "a single hit has no depth test";
    // A second hit on the same ray brings in the depth comparison. Plain is now dropped although
    // INT_MAX is the greatest number, and the widget wins with depth 0.
    MakeWidgetButton("Widget", 1.0f, 0);
    Frame();
    EXPECT_EQ(Hovered(kCentre), "Widget");
    EXPECT_EQ(UICamera::mHits->size, 0) << "the candidates are emptied before the answer";
}

TEST_F(EventCameras, TheScreensTopRightEdgeIsInsideTheViewPort)
{
    MakeCamera("Camera");
    MakeButton("Corner", Vector3{0.9f, 0.9f, 0});
    // Pixel 200 of 200 is view port coordinate 1.0, which still counts as inside. The box is
    // centred at 0.9 and reaches from 0.5 to 1.3, so it lies under this point.
    EXPECT_EQ(Hovered(Vector2f(200.0f, 200.0f)), "Corner");
    // The box also lies under 200.5, world x 1.005. Only the view port check can refuse this
    // point, since 200.5 / 200 is more than 1.
    EXPECT_EQ(Hovered(Vector2f(200.5f, 199.0f)), "nothing");
}

TEST_F(EventCameras, HiddenWidgetsTransparentRectsClippingAndPanelAlphaFilterHits)
{
    MakeCamera("Camera");
    // A widget whose final alpha is 0.001 gets nothing; at 0.002 it is hit.
    FillingWidget* faint = MakeWidgetButton("Faint", 0.0f, 1);
    for (const float alpha : {0.001f, 0.002f})
    {
        // The hit test reads the final alpha, which is brought up to date by the frame that
        // follows this call.
        faint->set_alpha(alpha);
        Frame();
        EXPECT_EQ(Hovered(kCentre), alpha > 0.0015f ? "Faint" : "nothing") << alpha;
    }
    DestroyMade();

    // A plain collider under a rect: below 0.001 refused, 0.001 accepted.
    MakeCamera("Camera");
    Game::UIPanel* holder = MakePanel("Holder", Game::UIDrawCallClipping::None);
    EventProbe* plain = MakeButton("Plain", Vector3{0, 0, 0});
    plain->get_transform()->set_parent(holder->get_transform());
    for (const float alpha : {0.0009f, 0.001f})
    {
        // Both alphas are written directly and no frame runs before the hit test, so the values
        // set here are the ones it reads. mAlpha stays at 1 so that the final alpha alone decides.
        holder->finalAlpha = alpha;
        holder->mAlpha = 1.0f;
        EXPECT_EQ(Hovered(kCentre), alpha >= 0.001f ? "Plain" : "nothing") << alpha;
    }
    // A panel whose own alpha is below 0.001 hides everything under it.
    holder->finalAlpha = 1.0f;
    // The opposite case: the final alpha is full and only the panel's own alpha is under the
    // limit.
    holder->mAlpha = 0.0009f;
    EXPECT_EQ(Hovered(kCentre), "nothing");
    holder->mAlpha = 1.0f;
    EXPECT_EQ(Hovered(kCentre), "Plain");
    DestroyMade();

    // A soft-clipped panel that clips the point away hands over to the next hit; one that only
    // constrains does not hide it.
    MakeCamera("Camera");
    Game::UIPanel* clipped = MakePanel("Clipped", Game::UIDrawCallClipping::SoftClip);
    // The region is centred at x = 0.6 and 0.2 wide, so it spans 0.5 to 0.7. The ray at x = 0
    // meets Top's collider but falls outside the region.
    clipped->set_baseClipRegion(OrmelEngine::Vector4{0.6f, 0, 0.2f, 2.0f});
    MakeWidgetButton("Top", 0.0f, 9, clipped);
    MakeWidgetButton("Below", 1.0f, 1);
    Frame();
    EXPECT_EQ(Hovered(kCentre), "Below");
    // The region stays the same and only the mode changes, so Top with depth 9 now beats Below
    // with depth 1.
    clipped->set_clipping(Game::UIDrawCallClipping::ConstrainButDontClip);
    Frame();
    EXPECT_EQ(Hovered(kCentre), "Top");
}

// A hit check that throws leaves no candidate behind: the next ray answers by its own hits.
TEST_F(EventCameras, AThrowingHitCheckLeavesNoStaleCandidate)
{
    MakeCamera("Camera");
    FillingWidget* deep = MakeWidgetButton("Deep", 0.0f, 9);
    MakeWidgetButton("Shallow", 1.0f, 1);
    // A second pair stands at (0.6, 0.6), which is pixel (160, 160). Its boxes begin at pixel 120
    // and the centre pair ends at 140, so neither of the two test points meets both pairs.
    MakeWidgetButton("Elsewhere", 1.0f, 1)->get_transform()->set_position(Vector3{0.6f, 0.6f, 1.0f});
    MakeWidgetButton("Elsewhere Top", 0.0f, 2)->get_transform()->set_position(Vector3{0.6f, 0.6f, 0.0f});
    Frame();
    ASSERT_EQ(Hovered(Vector2f(160, 160)), "Elsewhere Top");
    EventProbe* probe = deep->get_gameObject()->GetComponent<EventProbe>();
    // From here on every ray that tests Deep raises from inside the hit filter, in the middle of
    // collecting candidates.
    deep->hitCheck = brevix::NewDelegate<Game::UIWidget::HitCheck>(
        probe, brevix::ClassFindMethod(probe->klass, "ThrowingCheck", 1));
    // The shallow hit was collected before the throw in one physics order or the other.
    EXPECT_THROW(UICamera::Raycast(Vector3{100, 100, 0}), brevix::ScriptException);
    // The candidate list is static and outlives the failed call. An entry left in it would be
    // compared with the hits of the next ray.
    EXPECT_EQ(UICamera::mHits->size, 0);
    UICamera::mHit.go = nullptr;
    EXPECT_EQ(Hovered(Vector2f(160, 160)), "Elsewhere Top");
}

// UI_2D: hits on the plane z = 0 ordered by widget depth as in 3D; with nothing there the answer
// is no hit, but the point on the plane is kept.
TEST_F(EventCameras, TwoDimensionalHitsAreOrderedByDepthAndAMissKeepsThePlanePoint)
{
    UICamera* uic = MakeCamera("Camera");
    // Rays now look for 2D colliders. The widgets below carry only a BoxCollider2D, so 3D physics
    // has nothing to find.
    uic->eventType = Game::UICameraEventType::UI_2D;
    for (const auto& [name, depth] : {std::pair<const char*, int32_t>{"Shallow", 1}, {"Deep", 7}})
    {
        FillingWidget* w = MakeFilling(name, MakePanel(std::string(name) + " Panel", Game::UIDrawCallClipping::None)
                                                 ->get_gameObject(),
                                       nullptr, depth);
        w->set_width(1);
        w->set_height(1);
        w->get_gameObject()->AddComponent<OrmelEngine::BoxCollider2D>()->set_size(Vector2{0.8f, 0.8f});
    }
    Frame();
    EXPECT_EQ(Hovered(kCentre), "Deep");
    // Pixel (190, 30) is world (0.9, -0.7): (190 - 100) / 100 and (30 - 100) / 100. The boxes end
    // at 0.4, so this is a miss, yet the position is still recorded.
    EXPECT_EQ(Hovered(Vector2f(190, 30)), "nothing");
    EXPECT_NEAR(UICamera::lastWorldPosition.x, 0.9f, 1e-4f);
    EXPECT_NEAR(UICamera::lastWorldPosition.y, -0.7f, 1e-4f);
    EXPECT_NEAR(UICamera::lastWorldPosition.z, 0.0f, 1e-4f);
}

// A desktop player's mouse: hover follows the pointer, a click over the button clicks, and the
// cancel key empties the selection at the end of the frame after "OnKey" Escape.
TEST_F(EventCameras, TheMouseHoversClicksAndTheCancelKeyClearsTheSelection)
{
    // A desktop platform makes the kit read the mouse rather than the touch table.
    SetRuntimePlatform(2);
    MakeCamera("Camera");
    MakeButton("B", Vector3{0, 0, 0});
    InputManager& in = GetInputManager();
    const int kMouse0 = (int)KeyCode::Mouse0;
    // Position and button are set before the frame that reads them. Unlike the touches of Frame(),
    // they stay in the input manager until the next step changes them.
    auto step = [&](Vector2f at, bool held) {
        in.SetMousePosition(at);
        in.SetKeyState(kMouse0, held);
        Frame();
    };
    step(kCentre, false);
    EXPECT_EQ(UICamera::mHover, UICamera::hoveredObject);
    EXPECT_EQ(Name(UICamera::mHover), "B");
    Seen().clear();
    step(kCentre, true);
    step(Vector2f(103, 100), false);
    EXPECT_EQ(Seen(), (Log{"B OnPress true", "B OnSelect true", "B OnPress false", "B OnClick"}))
        << "3 pixels stay under the mouse's drag threshold of 4";
    Seen().clear();
    // The click above left B selected, so B receives the key. The selection is emptied only after
    // that, which is why "OnKey 27" comes before "OnSelect false".
    in.SetKeyState((int)KeyCode::Escape, true);
    Frame();
    // Released before the next step, whose frame would otherwise still see the key held.
    in.SetKeyState((int)KeyCode::Escape, false);
    EXPECT_EQ(Seen(), (Log{"B OnKey 27", "B OnSelect false"}));
    EXPECT_EQ(UICamera::get_selectedObject(), nullptr);
    step(Vector2f(5, 5), false);
    EXPECT_EQ(UICamera::mHover, nullptr) << "the pointer left the button";
}

// Adds one event camera to the fixture. The base SetUp() must run first, because it resets the
// statics and the screen that the camera depends on.
class TouchSequences : public EventCameras
{
protected:
    void SetUp() override
    {
        EventCameras::SetUp();
        MakeCamera("Camera");
    }
};

TEST_F(TouchSequences, ATapOverTwoFramesPressesSelectsAtTheFramesEndThenClicks)
{
    // Old covers pixels 110 to 190 and B covers 60 to 140. They overlap, but 150 meets only Old
    // and 100 meets only B.
    MakeButton("Old", Vector3{0.5f, 0.5f, 0});
    MakeButton("B", Vector3{0, 0, 0});
    Frame({Finger(1, 150, 150, kTouchBegan)});
    Frame({Finger(1, 150, 150, kTouchEnded)});
    ASSERT_EQ(Name(UICamera::get_selectedObject()), "Old");
    Seen().clear();
    Frame({Finger(2, 100, 100, kTouchBegan)});
    // The press is sent while the touch is handled, but the change of selection waits for the end
    // of the frame. There the old object is told first and then the new one.
    EXPECT_EQ(Seen(), (Log{"B OnPress true", "Old OnSelect false", "B OnSelect true"}));
    EXPECT_EQ(UICamera::get_touchCount(), 1);
    Seen().clear();
    Frame({Finger(2, 100, 100, kTouchEnded)});
    EXPECT_EQ(Seen(), (Log{"B OnPress false", "B OnClick"}));
    EXPECT_EQ(UICamera::get_touchCount(), 0);
    EXPECT_EQ(UICamera::mTouches->get_Count(), 0);
}

TEST_F(TouchSequences, ATapWithinOneFrameLeavesTheSelectionEmptyAtTheFramesEnd)
{
    MakeButton("B", Vector3{0, 0, 0});
    // The finger is first seen in the frame in which it ends, so press and release go out
    // together. The release selects B before it clicks, and the change still waiting at the
    // frame's end then empties the selection.
    Frame({Finger(1, 100, 100, kTouchEnded)});
    EXPECT_EQ(Seen(), (Log{"B OnPress true", "B OnPress false", "B OnSelect true", "B OnClick", "B OnSelect false"}));
    EXPECT_EQ(UICamera::get_selectedObject(), nullptr);
}

TEST_F(TouchSequences, ThirtyNinePixelsClickAndFortyOneDragWithoutAClickButKeepTheSelection)
{
    MakeButton("B", Vector3{0, 0, 0});
    // What the release frame sends after a move of 39 and of 41 pixels over the button.
    struct Case
    {
        // The touch threshold of 40 pixels lies between the two cases. From 80 they end at 119 and
        // 121, both still over the button, so only the distance differs.
        float move;
        Log release;
    } const cases[] = {
        {39.0f, {"B OnPress false", "B OnClick"}},
        {41.0f, {"B OnDragOut B", "B OnDragEnd", "B OnPress false"}},
    };
    for (const Case& c : cases)
    {
        Frame({Finger(1, 80, 100, kTouchBegan)});
        Frame({Finger(1, 80 + c.move, 100, kTouchMoved)});
        // Press and move messages are discarded here, so the log holds just what the release frame
        // sends.
        Seen().clear();
        Frame({Finger(1, 80 + c.move, 100, kTouchEnded)});
        EXPECT_EQ(Seen(), c.release) << c.move;
        EXPECT_EQ(Name(UICamera::get_selectedObject()), "B") << c.move;
    }
    // The drag's whole order, from the press on.
    Seen().clear();
    // The first drag message carries the full 41 pixels since the press, not just the part beyond
    // the threshold. "OnDragOver B" names B itself, because the pointer is still over the object
    // being dragged.
    Frame({Finger(3, 80, 100, kTouchBegan)});
    Frame({Finger(3, 121, 100, kTouchMoved)});
    Frame({Finger(3, 121, 100, kTouchEnded)});
    EXPECT_EQ(Seen(), (Log{"B OnPress true", "B OnDragStart", "B OnDragOver B", "B OnDrag 41", "B OnDragOut B",
                           "B OnDragEnd", "B OnPress false"}));
    EXPECT_EQ(Name(UICamera::get_selectedObject()), "B");
}

TEST_F(TouchSequences, ADragFromAReleasedOverBEndsWithOutEndPressAndDrop)
{
    MakeButton("A", Vector3{-0.5f, 0, 0});
    MakeButton("B", Vector3{0.5f, 0, 0});
    // A covers pixels 10 to 90 and B covers 110 to 190. The finger goes 45, 88, 150: first 43
    // pixels within A, then 62 pixels across the gap onto B.
    Frame({Finger(1, 45, 100, kTouchBegan)});
    Frame({Finger(1, 88, 100, kTouchMoved)});
    EXPECT_EQ(Seen().back(), "A OnDrag 43") << "past 40 pixels, still over A";
    Seen().clear();
    Frame({Finger(1, 150, 100, kTouchMoved)});
    // Entering and leaving are reported before the movement. The drag message goes to A, where the
    // press began, although the pointer is now over B.
    EXPECT_EQ(Seen(), (Log{"A OnDragOut A", "B OnDragOver A", "A OnDrag 62"}));
    Seen().clear();
    Frame({Finger(1, 150, 100, kTouchEnded)});
    // B hears that the drag has left it before A's drag ends, and the drop comes last, after A's
    // press has been released.
    EXPECT_EQ(Seen(), (Log{"B OnDragOut A", "A OnDragEnd", "A OnPress false", "B OnDrop A"}));
    EXPECT_EQ(UICamera::get_dragCount(), 0);
}

TEST_F(TouchSequences, ASecondTapReportedWithTwoTapsDoubleClicks)
{
    MakeButton("B", Vector3{0, 0, 0});
    Frame({Finger(1, 100, 100, kTouchBegan)});
    Frame({Finger(1, 100, 100, kTouchEnded)});
    Seen().clear();
    // A new touch starts with a fresh clickTime: a plain second tap gives no double click.
    Frame({Finger(2, 100, 100, kTouchBegan)});
    Frame({Finger(2, 100, 100, kTouchEnded)});
    EXPECT_EQ(Seen(), (Log{"B OnPress true", "B OnPress false", "B OnClick"}));
    Seen().clear();
    // Same place and same timing as the tap before. Only the tap count of 2 differs, and it adds
    // "OnDoubleClick" after the ordinary click.
    Frame({Finger(3, 100, 100, kTouchBegan, 2)});
    Frame({Finger(3, 100, 100, kTouchEnded, 2)});
    EXPECT_EQ(Seen(), (Log{"B OnPress true", "B OnPress false", "B OnClick", "B OnDoubleClick"}));
}

TEST_F(TouchSequences, DispatchDropsNestedAndInactiveTargetsAndReceiversMaySuppressTheClick)
{
    // Mode 2 tries to send "OnClick" at the press and again at the release. The single "OnClick"
    // expected below is the one from the touch itself.
    EventProbe* nested = MakeButton("Nested", Vector3{0, 0, 0}, 2);
    Frame({Finger(1, 100, 100, kTouchBegan)});
    Frame({Finger(1, 100, 100, kTouchEnded)});
    EXPECT_EQ(Seen(), (Log{"Nested OnPress true", "Nested OnSelect true", "Nested OnPress false", "Nested OnClick"}))
        << "the handler's own OnClick was dropped";
    EXPECT_FALSE(UICamera::mNotifying);
    // Switching it off also clears the spot, so the next button can use the same position.
    nested->get_gameObject()->SetActive(false);
    Seen().clear();
    // No other dispatch is running at this point, so only the inactive object can be the reason
    // that nothing arrives.
    UICamera::Notify(nested->get_gameObject(), brevix::Intern(u"OnClick"), nullptr);
    EXPECT_TRUE(Seen().empty()) << "an inactive object gets nothing";

    MakeButton("Quiet", Vector3{0, 0, 0}, 1);
    Seen().clear();
    Frame({Finger(2, 100, 100, kTouchBegan)});
    Frame({Finger(2, 100, 100, kTouchEnded)});
    EXPECT_EQ(Seen(), (Log{"Quiet OnPress true", "Quiet OnSelect true", "Quiet OnPress false"}));
}

TEST_F(TouchSequences, APauseWithAFingerDownReleasesWithoutAClick)
{
    MakeButton("B", Vector3{0, 0, 0});
    Frame({Finger(1, 100, 100, kTouchBegan)});
    Seen().clear();
    UICamera* handler = UICamera::get_eventHandler();
    // The pause is sent by name as the engine would send it, with its argument boxed. All checks
    // that follow hold without another frame, so the release happens inside this call.
    handler->SendMessage(brevix::Intern(u"OnApplicationPause"), brevix::BoxValue(true),
                         OrmelEngine::SendMessageOptions::RequireReceiver);
    // The cancelled release ends the press (with the drag end messages a pointer record
    // without a previous object gives) and never clicks.
    ASSERT_FALSE(Seen().empty());
    EXPECT_EQ(Seen().back(), "B OnPress false");
    EXPECT_EQ(std::count(Seen().begin(), Seen().end(), "B OnClick"), 0);
    EXPECT_EQ(UICamera::get_touchCount(), 0);
    EXPECT_EQ(UICamera::mTouches->get_Count(), 0);
    EXPECT_EQ(UICamera::currentTouch, nullptr);
}

TEST_F(TouchSequences, AReceiverThatThrowsLeavesTheDispatchStaticsAsTheyWere)
{
    MakeButton("Thrower", Vector3{0, 0, 0}, 3);
    UICamera* handler = UICamera::get_eventHandler();
    // Update() is called directly so that the exception reaches the catch below. The touch table
    // therefore has to be filled and emptied by hand, which Frame() otherwise does.
    m_Touches.touches = {Finger(1, 100, 100, kTouchBegan)};
    try
    {
        handler->Update();
    }
    catch (const brevix::ScriptException&)
    {
    }
    m_Touches.touches.clear();
    // If this flag stayed set, each later message would be taken for a nested one and dropped.
    EXPECT_FALSE(UICamera::mNotifying);
    EXPECT_FALSE(UICamera::isDragging);
    EXPECT_EQ(UICamera::current, nullptr);
    EXPECT_EQ(UICamera::currentTouch, nullptr);
    // This button covers pixels 110 to 190, so the touch at 150 does not reach Thrower, which ends
    // at 140 and would raise again.
    MakeButton("After", Vector3{0.5f, 0.5f, 0});
    Seen().clear();
    Frame({Finger(2, 150, 150, kTouchEnded)});
    ASSERT_FALSE(Seen().empty());
    EXPECT_EQ(Seen()[0], "After OnPress true") << "later messages still go out";
}

TEST_F(TouchSequences, ASizeChangeSendsUpdateAnchorsToEveryRootBeforeTheResizeCallablesOnce)
{
    for (const char* name : {"Root A", "Root B"})
    {
        GameObject* root = MakeObject(name);
        root->AddComponent<Game::UIRoot>();
        GameObject* child = MakeObject(std::string(name) + " child");
        child->get_transform()->set_parent(root->get_transform());
        // The probe sits on a child, so the expected entries show that the message is passed down
        // from each root.
        child->AddComponent<EventProbe>();
    }
    Frame();
    Seen().clear();
    // Placed at (5, 5), far outside the view, because it only lends its "Resized" method to the
    // delegate.
    EventProbe* listener = MakeButton("Listener", Vector3{5, 5, 0});
    UICamera::add_onScreenResize(brevix::NewDelegate<UICamera::OnScreenResize>(
        listener, brevix::ClassFindMethod(listener->klass, "Resized", 0)));
    Resize(240, 200);
    // Two frames follow a single size change. The second adds nothing to the log, so the change is
    // reported once.
    Frame();
    Frame();
    EXPECT_EQ(Seen(), (Log{"Root A child UpdateAnchors", "Root B child UpdateAnchors", "onScreenResize"}));
    Resize(200, 200);
    Frame();
}

TEST_F(EventCameras, AHeldVerticalAxisSendsUpArrowAtOnceAndEveryQuarterSecondButNotAt075)
{
    SetRuntimePlatform(2);
    UICamera* uic = MakeCamera("Camera");
    EXPECT_TRUE(uic->useController);
    EventProbe* selected = MakeButton("Selected", Vector3{0, 0, 0});
    // The new selection takes effect in the frame that follows, so the check comes after Frame().
    UICamera::set_selectedObject(selected->get_gameObject());
    Frame();
    ASSERT_EQ(UICamera::get_selectedObject(), selected->get_gameObject());
    InputManager& in = GetInputManager();
    // The stick's value that the "Vertical" axis reads as +0.8 (the axis may invert it).
    in.SetJoystickPosition(1, 1, 0.8f);
    Frame();
    // The axis may be set up inverted. Its sign is measured with one reading, and the loop
    // multiplies by it so that the kit sees a positive value either way.
    const float sign = OrmelEngine::Input::GetAxis(brevix::Intern(u"Vertical")) > 0 ? 1.0f : -1.0f;
    // The limit is strict: 0.8 passes, while exactly 0.75 counts as no input.
    for (const float value : {0.8f, 0.75f})
    {
        Seen().clear();
        // Clears the waiting time, including the one left by the first pass, so that the count
        // starts with an event in the first frame.
        UICamera::mNextEvent = 0.0f;
        in.SetJoystickPosition(1, 1, sign * value);
        int count = 0;
        // 31 frames of 1/30 s: 0 to 1 s. The repeat waits for a frame past 0.25 s, the eighth:
        // at 0, 0.267, 0.533 and 0.8 s.
        for (int frame = 0; frame < 31; ++frame)
            Frame();
        for (const std::string& s : Seen())
            count += s == "Selected OnKey 273" ? 1 : 0;
        EXPECT_EQ(count, value > 0.75f ? 4 : 0) << value;
        // Total and count must match, so no other key or message was sent. For 0.75 this means an
        // empty log.
        EXPECT_EQ(count, (int)Seen().size()) << value;
    }
    // The input manager outlives the test, so the stick is put back to rest.
    in.SetJoystickPosition(1, 1, 0.0f);
}

TEST_F(EventCameras, SoundVolumeReadsThePreferenceOnceAndAnUnchangedWriteLeavesItStored)
{
    brevix::String* key = brevix::Intern(u"Sound");
    OrmelEngine::PlayerPrefs::DeleteKey(key);
    // The getter reads the preference only while mLoaded is false. Resetting both statics makes
    // the next call behave like the first, and with the key deleted it answers 1.0.
    Game::VEXATools::mLoaded = false;
    Game::VEXATools::mGlobalVolume = 1.0f;
    EXPECT_EQ(Game::VEXATools::get_soundVolume(), 1.0f);
    OrmelEngine::PlayerPrefs::SetFloat(key, 0.4f);
    EXPECT_EQ(Game::VEXATools::get_soundVolume(), 1.0f) << "read once";

    OrmelEngine::PlayerPrefs::SetFloat(key, 0.3f);
    Game::VEXATools::mLoaded = false;
    Game::VEXATools::mGlobalVolume = 1.0f;
    // Nothing has been loaded yet, so the new value is compared with the 1.0 in memory, not with
    // the stored 0.3. They are equal, nothing is written, and the next read still loads 0.3.
    Game::VEXATools::set_soundVolume(1.0f);
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(key, -1.0f), 0.3f);
    EXPECT_EQ(Game::VEXATools::get_soundVolume(), 0.3f);
    Game::VEXATools::set_soundVolume(0.5f);
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(key, -1.0f), 0.5f);
    // Stored preferences and both statics are shared by the process, so the key is removed and the
    // cache is set back to unread.
    OrmelEngine::PlayerPrefs::DeleteKey(key);
    Game::VEXATools::mLoaded = false;
    Game::VEXATools::mGlobalVolume = 1.0f;
}

TEST_F(EventCameras, SetActiveWakesASubtreeThatIsAllOffButOnlyTheObjectWhenAChildIsOn)
{
    for (const bool oneOn : {false, true})
    {
        GameObject* go = MakeObject("Parent");
        std::vector<GameObject*> children;
        for (int i = 0; i < 3; ++i)
        {
            GameObject* child = MakeObject("Child " + std::to_string(i));
            child->get_transform()->set_parent(go->get_transform());
            GameObject* grandchild = MakeObject("Grandchild " + std::to_string(i));
            grandchild->get_transform()->set_parent(child->get_transform());
            // Grandchildren start switched off in both passes, so any that is on afterwards was
            // woken by the call under test.
            grandchild->SetActive(false);
            // In the second pass just the middle child is on. One such child is enough to make the
            // call leave all children as they are.
            child->SetActive(oneOn && i == 1);
            children.push_back(child);
        }
        go->SetActive(false);
        Game::VEXATools::SetActive(go, true);
        EXPECT_TRUE(go->get_activeSelf());
        for (int i = 0; i < 3; ++i)
        {
            const bool expected = oneOn ? i == 1 : true;
            EXPECT_EQ(children[i]->get_activeSelf(), expected) << oneOn << " " << i;
            // Either the whole subtree wakes or nothing below the parent does. In the second pass
            // even the grandchild under the active child stays off.
            EXPECT_EQ(children[i]->get_transform()->GetChild(0)->get_gameObject()->get_activeSelf(), !oneOn)
                << oneOn << " " << i;
        }
        Game::VEXATools::SetActive(go, false);
        EXPECT_FALSE(go->get_activeSelf());
        // True in both passes: woken by the call in the first, on from the start in the second.
        EXPECT_EQ(children[1]->get_activeSelf(), true) << "the children keep their own flags";
        // GetActive() also takes the parents into account, so a child whose own flag is on counts
        // as inactive under a parent that is off.
        EXPECT_FALSE(Game::VEXATools::GetActive(children[1]));
    }
    // A null object is accepted by both helpers: the first does nothing and the second answers
    // false.
    Game::VEXATools::SetActive(nullptr, true);
    EXPECT_FALSE(Game::VEXATools::GetActive(static_cast<GameObject*>(nullptr)));
}

TEST_F(EventCameras, RealTimeRunsWhileTheTimeScaleIsZero)
{
    OrmelEngine::Time::set_timeScale(0.0f);
    // One frame passes before the first reading, so the difference below comes from a frame that
    // ran wholly with the time scale at zero.
    Frame();
    const float before = Game::RealTime::get_time();
    Frame();
    EXPECT_GT(Game::RealTime::get_time(), before);
    EXPECT_NEAR(Game::RealTime::get_deltaTime(), 1.0f / 30.0f, 1e-4f);
    // The time scale is shared by the process and TearDown() does not restore it.
    OrmelEngine::Time::set_timeScale(1.0f);
}
} // namespace uicameratest
} // namespace uikittest

// The kit finds receivers by method name through this table, not through C++ calls. A handler
// missing here would get no message, and the logs would differ from what the tests expect.
BREVIX_DEFINE_CLASS(uikittest::uicameratest::EventProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "EventProbe", brevix::kTypePublic)
{
    using Self = uikittest::uicameratest::EventProbe;
    d.AddField("mode", &Self::mode);
    d.AddMethod<&Self::OnPress>("OnPress", brevix::kMethodPublic, {"down"});
    d.AddMethod<&Self::OnSelect>("OnSelect", brevix::kMethodPublic, {"on"});
    d.AddMethod<&Self::OnClick>("OnClick", brevix::kMethodPublic);
    d.AddMethod<&Self::OnDoubleClick>("OnDoubleClick", brevix::kMethodPublic);
    d.AddMethod<&Self::OnDragStart>("OnDragStart", brevix::kMethodPublic);
    d.AddMethod<&Self::OnDragOver>("OnDragOver", brevix::kMethodPublic, {"dragged"});
    d.AddMethod<&Self::OnDragOut>("OnDragOut", brevix::kMethodPublic, {"dragged"});
    d.AddMethod<&Self::OnDrag>("OnDrag", brevix::kMethodPublic, {"delta"});
    d.AddMethod<&Self::OnDragEnd>("OnDragEnd", brevix::kMethodPublic);
    d.AddMethod<&Self::OnDrop>("OnDrop", brevix::kMethodPublic, {"dragged"});
    d.AddMethod<&Self::OnKey>("OnKey", brevix::kMethodPublic, {"key"});
    d.AddMethod<&Self::UpdateAnchors>("UpdateAnchors", brevix::kMethodPublic);
    // This method and the next are looked up with ClassFindMethod() by name and argument count, 0
    // and 1, so name and parameter list must match those calls.
    d.AddMethod<&Self::Resized>("Resized", brevix::kMethodPublic);
    d.AddMethod<&Self::ThrowingCheck>("ThrowingCheck", brevix::kMethodPublic, {"worldPos"});
}
