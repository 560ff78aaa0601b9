// The kit's scrolling on real game objects: the scroll view's fitting test, drags, momentum,
// restriction, wheel, coasting, stop report, reset and bars; drag objects, resize handles, the
// drag-to-scroll forwarder and the envelope; centring on a child and on a click. Touches are put
// into the event camera's statics as its dispatch would, through an orthographic camera that shows
// one world unit a pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/GameScripts.h"
#include "game/uikit/EnvelopContent.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/SpringPanel.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UICenterOnChild.h"
#include "game/uikit/UIDragObject.h"
#include "game/uikit/UIDragResize.h"
#include "game/uikit/UIDragScrollView.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/UIScrollView.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace scrollviewtest
{
using Game::UICamera;
using Game::UIScrollView;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// Counts the views' notifications and the centred items; can throw from a bar's change.
struct ScrollProbe : OrmelEngine::BrevixBehaviour
{
    // None of these is set here. Tests count from zero and set a counter back themselves when they
    // measure a second stretch.
    int32_t started, finished, moved, stopped, changes, centred;
    // While set, Changed raises after counting, so a failing call still shows in changes.
    bool fail;
    GameObject* lastCentred;
    void Started() { ++started; }
    void Finished() { ++finished; }
    void Moved() { ++moved; }
    void Stopped() { ++stopped; }
    void Changed()
    {
        ++changes;
        // The count comes first and the exception last, as the exception leaves the method at
        // once.
        if (fail)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing bar handler");
    }
    void Centred(GameObject* go)
    {
        ++centred;
        lastCentred = go;
    }
    BREVIX_CLASS(ScrollProbe)
};

// A view whose class overrides the members the view calls through its class on every coasting
// frame; each counts and does what the view's own does.
struct OverridingScrollView : UIScrollView
{
    // Setting up a view already runs these members, so a test clears the counters just before the
    // frame it measures.
    int32_t bounds, fits, moves, bars;
    OrmelEngine::Bounds get_bounds()
    {
        ++bounds;
        // The qualified name calls the view's own version. The behaviour stays the same and the
        // override cannot call itself.
        return UIScrollView::get_bounds();
    }
    bool get_shouldMoveVertically()
    {
        ++fits;
        return UIScrollView::get_shouldMoveVertically();
    }
    void MoveRelative(Vector3 relative)
    {
        ++moves;
        UIScrollView::MoveRelative(relative);
    }
    void UpdateScrollbars(bool recalculateBounds)
    {
        ++bars;
        UIScrollView::UpdateScrollbars(recalculateBounds);
    }
    BREVIX_CLASS(OverridingScrollView)
};

// A panel and a widget whose classes override what a coasting frame calls on them through their
// class (the restriction's offset, the bar foreground's change mark); each counts.
struct CountingPanel : Game::UIPanel
{
    int32_t constrains;
    // Only passes on to the panel's constructor, which would otherwise not run for this class. It
    // is entered with AddCtor at the end of the file.
    void ctor() { UIPanel::ctor(); }
    Vector3 CalculateConstrainOffset(Vector2 min, Vector2 max)
    {
        ++constrains;
        return UIPanel::CalculateConstrainOffset(min, max);
    }
    BREVIX_CLASS(CountingPanel)
};

struct CountingWidget : Game::UIWidget
{
    int32_t marks;
    void ctor() { UIWidget::ctor(); }
    void MarkAsChanged()
    {
        // The mark is counted even when the widget was already marked, so this counts calls and
        // not changes of state.
        ++marks;
        UIWidget::MarkAsChanged();
    }
    BREVIX_CLASS(CountingWidget)
};

struct CountingScrollBar : Game::UIScrollBar
{
    // Counts redraws asked of the bar, whatever the cause: a new value, a new size or the bar's
    // own set-up.
    int32_t redraws;
    void ctor() { UIScrollBar::ctor(); }
    void ForceUpdate()
    {
        ++redraws;
        UIScrollBar::ForceUpdate();
    }
    BREVIX_CLASS(CountingScrollBar)
};

class Scrolling : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        ScreenManager& screen = GetScreenManager();
        m_Width = screen.GetWidth();
        m_Height = screen.GetHeight();
        // Screen size and render window are saved before Resize changes them, since both belong to
        // the process and not to the test.
        m_Window = GetRenderManager().GetWindowRect();
        Resize(200, 200);
        GameObject* camGo = MakeObject("Camera", Vector3{0, 0, -10});
        cam = camGo->AddComponent<OrmelEngine::Camera>();
        cam->set_orthographic(true);
        // Half the height of the 200 pixel screen, so one pixel is one world unit. The expected
        // positions in these tests rest on this.
        cam->set_orthographicSize(100.0f);
        // The tests fill in this touch by hand. The code under test finds it through the event
        // camera's statics, which must point to it before any press.
        touch = Game::NewObject<UICamera::MouseOrTouch>();
        UICamera::currentCamera = cam;
        UICamera::currentTouch = touch;
        // The view takes this number as its drag ID, which a later test compares with 1.
        UICamera::currentTouchID = 1;
        // A spring left by an earlier test must not pass for the one now at work.
        SpringPanel::current = nullptr;
        probe = MakeObject("Probe")->AddComponent<ScrollProbe>();
        ormel::support::RunFrame(1.0 / 30);
    }
    void TearDown() override
    {
        // The statics are cleared first, as they refer to the camera and touch of this test. The
        // objects go next, so none of them is left to react when the size changes back.
        UICamera::currentCamera = nullptr;
        UICamera::currentTouch = nullptr;
        UICamera::currentTouchID = -100;
        DestroyMade();
        Resize(m_Width, m_Height);
        GetRenderManager().SetWindowRect(m_Window);
        UIKitTest::TearDown();
    }
    static void Resize(int width, int height)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        // Only the iPhone manager has a view surface to report to. With another manager the plain
        // screen size has to do.
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
    }
    using SpringPanel = Game::SpringPanel;

    // A scroll view on a panel whose window is w x h around the origin, without softness.
    UIScrollView* MakeView(UIScrollView::Movement movement, float w = 100, float h = 100)
    {
        Game::UIPanel* panel = MakePanel("View", Game::UIDrawCallClipping::SoftClip);
        // Without softness the edges of the region are the exact limits, so expected positions
        // need no margin.
        panel->set_clipSoftness(Vector2{0, 0});
        // The region holds a centre and a size: the default 100 x 100 runs from -50 to 50 on both
        // axes.
        panel->set_baseClipRegion(Vector4{0, 0, w, h});
        auto* view = panel->get_gameObject()->AddComponent<UIScrollView>();
        view->movement = movement;
        // The tests count on the first drag event moving the view by its full offset.
        view->smoothDragStart = false;
        return view;
    }
    // A w x h item centred at (x, y) in the view.
    FillingWidget* AddItem(UIScrollView* view, float x, float y, int32_t w, int32_t h, const std::string& name = "Item")
    {
        // The item is a direct child of the view's object, so its local position is in the view's
        // own space.
        FillingWidget* item = MakeFilling(name, view->get_gameObject(), nullptr, 0);
        item->set_width(w);
        item->set_height(h);
        item->get_transform()->set_localPosition(Vector3{x, y, 0});
        return item;
    }
    // Five rows of 100 x 40 from the window's top down: 200 units of contents, tops together.
    UIScrollView* MakeList(UIScrollView::DragEffect effect = UIScrollView::DragEffect::MomentumAndSpring)
    {
        UIScrollView* view = MakeView(UIScrollView::Movement::Vertical);
        view->dragEffect = effect;
        // The row centres are 30, -10, -50, -90 and -130, so the contents run from 50 down to
        // -150. Against a window from 50 to -50 that leaves 100 units to scroll.
        for (int i = 0; i < 5; ++i)
            AddItem(view, 0, 30.0f - 40.0f * i, 100, 40, "Row " + std::to_string(i));
        return view;
    }
    Game::UIScrollBar* MakeBar(const std::string& name)
    {
        GameObject* go = MakeObject(name);
        auto* bar = go->AddComponent<Game::UIScrollBar>();
        GameObject* fg = MakeObject(name + " FG");
        fg->get_transform()->set_parent(go->get_transform());
        auto* w = fg->AddComponent<Game::UIWidget>();
        w->SetDimensions(10, 100);
        // The foreground is given directly, as a child widget, and the bar has no other part here.
        bar->mFG = w;
        return bar;
    }
    template <class D>
    D* Handler(const char* method, int params = 0)
    {
        // Looks the method up by name and parameter count, so both must agree with the entries at
        // the end of the file. The delegate is bound to the fixture's one probe.
        return brevix::NewDelegate<D>(probe, brevix::ClassFindMethod(probe->klass, method, params));
    }
    // All views that listen share that probe, so their counts add up unless a test clears them.
    void Listen(UIScrollView* view)
    {
        using N = UIScrollView::OnDragNotification;
        view->onDragStarted = Handler<N>("Started");
        view->onDragFinished = Handler<N>("Finished");
        view->onMomentumMove = Handler<N>("Moved");
        view->onStoppedMoving = Handler<N>("Stopped");
    }
    // The screen's centre (100, 100) is the world's origin; (170, 45) becomes (70, -55).
    static Vector3 World(Vector2 screen) { return Vector3{screen.x - 100.0f, screen.y - 100.0f, 0.0f}; }
    // The event camera's statics for a press at the screen point, then the receiver's call.
    template <class F>
    void Press(Vector2 screen, F&& deliver)
    {
        // Kept so that Move can give the total offset since the press, as a real touch does, and
        // not the step since the last event.
        m_Start = screen;
        touch->pos = screen;
        touch->totalDelta = Vector2{0, 0};
        // Starts as Always, so a test can tell whether a drag changed it to BasedOnDelta.
        touch->clickNotification = UICamera::ClickNotification::Always;
        UICamera::lastWorldPosition = World(screen);
        // The receiver is called last, because it reads the touch and the world position set
        // above.
        deliver();
    }
    template <class F>
    void Move(Vector2 screen, F&& deliver)
    {
        // The statics' world position stays that of the press. Only the touch moves, and the
        // receiver works out the new point from it through the camera.
        touch->totalDelta = screen - m_Start;
        touch->pos = screen;
        deliver();
    }
    void PressView(UIScrollView* v, Vector2 at) { Press(at, [&] { v->Press(true); }); }
    void DragView(UIScrollView* v, Vector2 to) { Move(to, [&] { v->Drag(); }); }
    float Y(OrmelEngine::Component* c) { return c->get_transform()->get_localPosition().y; }
    static void Frame() { ormel::support::RunFrame(1.0 / 30); }

    OrmelEngine::Camera* cam = nullptr;
    UICamera::MouseOrTouch* touch = nullptr;
    ScrollProbe* probe = nullptr;
    Vector2 m_Start{0, 0};
    int m_Width = 0, m_Height = 0;
    Rectf m_Window;
};

TEST_F(Scrolling, ContentsThatFitDoNotMoveWithDisableDragIfFitsAndDragLikeAnyOtherWithout)
{
    for (const bool disable : {true, false})
    {
        UIScrollView* view = MakeView(UIScrollView::Movement::Horizontal);
        // An item of 60 x 40 in a window of 100 x 100, so there is nothing to scroll on either
        // axis.
        AddItem(view, 0, 0, 60, 40);
        view->disableDragIfFits = disable;
        Listen(view);
        PressView(view, Vector2{100, 100});
        EXPECT_EQ(view->mShouldMove, !disable) << disable;
        EXPECT_EQ(view->mPressed, !disable) << "the press stops once shouldMove is false";
        DragView(view, Vector2{120, 100});
        EXPECT_FLOAT_EQ(view->get_transform()->get_localPosition().x, disable ? 0.0f : 20.0f) << disable;
        EXPECT_EQ(touch->clickNotification, disable ? UICamera::ClickNotification::Always
                                                    : UICamera::ClickNotification::BasedOnDelta);
        // A release reports a finished drag only if the press was taken up. With disableDragIfFits
        // the view refused the press, so no callback comes.
        view->Press(false);
        EXPECT_EQ(probe->finished, disable ? 0 : 1) << "no callback after a press that stopped";
        EXPECT_EQ(probe->stopped, 0);
        // The probe serves both passes, so its count is cleared, and the view is switched off to
        // keep it out of the next pass.
        probe->finished = 0;
        view->get_gameObject()->SetActive(false);
    }
}

TEST_F(Scrolling, EachDragEventAddsAShareOfItsOffsetToTheMomentumAndEffectsRestrictOrSpring)
{
    // Inside the bounds: 0.67 x 0.35 of each offset joins the momentum.
    UIScrollView* view = MakeList();
    // No frame runs between the events, so nothing damps the momentum: 2.345 after 10 units, 7.035
    // after 20 more.
    PressView(view, Vector2{100, 100});
    DragView(view, Vector2{100, 110});
    EXPECT_NEAR(view->mMomentum.y, 0.2345f * 10.0f, 1e-4f);
    DragView(view, Vector2{100, 130});
    EXPECT_NEAR(view->mMomentum.y, 0.2345f * 10.0f + 0.2345f * 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Y(view), 30.0f);
    // The view moves up by 30 and its clip offset down by 30. The two must always change together,
    // or the window would travel with the contents.
    EXPECT_FLOAT_EQ(view->get_panel()->get_clipOffset().y, -30.0f) << "the window stays where it is";
    EXPECT_EQ(view->mDragID, 1);
    view->Press(false);
    EXPECT_EQ(view->mDragID, UIScrollView::kNoDrag);
    view->get_gameObject()->SetActive(false);

    // Pulled down past the top: with None and Momentum every event snaps back at once, None
    // gathering no momentum; with MomentumAndSpring and the iOS emulation the second event, once
    // more than a unit out, moves half as far and halves the momentum.
    struct Case
    {
        UIScrollView::DragEffect effect;
        // For the spring effect the first event moves the full 10 units and the second only 5,
        // which gives -15. The momentum gathers -2.345 twice and is halved to -2.345.
        float y;
        float momentum;
    } const cases[] = {
        {UIScrollView::DragEffect::None, 0.0f, 0.0f},
        {UIScrollView::DragEffect::Momentum, 0.0f, 0.0f},
        {UIScrollView::DragEffect::MomentumAndSpring, -10.0f - 5.0f, (-2.345f - 2.345f) * 0.5f},
    };
    for (const Case& c : cases)
    {
        UIScrollView* v = MakeList(c.effect);
        PressView(v, Vector2{100, 100});
        DragView(v, Vector2{100, 90});
        // Two events are needed: the first brings the contents out of bounds, and only the second
        // finds them there and is weakened.
        DragView(v, Vector2{100, 80});
        EXPECT_NEAR(Y(v), c.y, 1e-4f) << (int)c.effect;
        if (c.effect == UIScrollView::DragEffect::None)
            EXPECT_EQ(v->mMomentum, (Vector3{0, 0, 0}));
        else if (c.effect == UIScrollView::DragEffect::MomentumAndSpring)
            EXPECT_NEAR(v->mMomentum.y, c.momentum, 1e-4f);
        else
            EXPECT_EQ(v->mMomentum.y, 0.0f) << "the snap clears the momentum along the constrained axis";
        v->Press(false);
        // Looked up after the release, which is when the spring effect adds its component.
        SpringPanel* sp = v->GetComponent<SpringPanel>();
        if (c.effect == UIScrollView::DragEffect::MomentumAndSpring)
        {
            ASSERT_NE(sp, nullptr);
            EXPECT_TRUE(sp->get_enabled());
            EXPECT_EQ(sp->target, (Vector3{0, 0, 0})) << "back to the tops together, whole units";
            EXPECT_EQ(sp->strength, 8.0f) << "begun at 13, then set to 8";
            // Two seconds are ample for the spring to arrive and switch itself off.
            ormel::support::RunFor(2.0, 1.0 / 30);
            // The last of the momentum may leave it a hair out, under the restriction's 0.1.
            EXPECT_NEAR(Y(v), 0.0f, 0.1f);
            EXPECT_FALSE(sp->get_enabled());
        }
        else
        {
            EXPECT_EQ(sp, nullptr) << "snapping needs no spring";
        }
        v->get_gameObject()->SetActive(false);
    }
}

TEST_F(Scrolling, AWheelAgainstThePendingScrollCancelsItAndAFactorOfZeroIgnoresTheWheel)
{
    UIScrollView* view = MakeList();
    // Each unit of the wheel adds a quarter, so two give 0.5. The turn to -1 starts again from
    // zero and leaves -0.25, not 0.25.
    view->Scroll(1.0f);
    view->Scroll(1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, 0.5f);
    view->Scroll(-1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, -0.25f) << "reversing the wheel drops what was pending";
    EXPECT_TRUE(view->mShouldMove);

    // The spring is begun by hand, so the test can tell a wheel that is ignored from one that
    // takes over and stops the spring.
    SpringPanel* sp = SpringPanel::Begin(view->get_gameObject(), Vector3{0, 0, 0}, 8.0f);
    view->scrollWheelFactor = 0.0f;
    // Put back to rest, so that any effect of the ignored wheel would show in these two members.
    view->mScroll = 0.0f;
    view->mShouldMove = false;
    view->Scroll(3.0f);
    EXPECT_EQ(view->mScroll, 0.0f);
    EXPECT_FALSE(view->mShouldMove);
    EXPECT_TRUE(sp->get_enabled()) << "an ignored wheel disables no spring";
    view->scrollWheelFactor = 0.25f;
    view->Scroll(3.0f);
    EXPECT_FALSE(sp->get_enabled());

    // A positive wheel drives the contents along the view's negative y, then the view coasts.
    Listen(view);
    // Drops what the last call left pending. The -4 then counts in full and moves the contents
    // upward.
    view->mScroll = 0.0f;
    view->Scroll(-4.0f);
    Frame();
    EXPECT_GT(Y(view), 0.0f);
    EXPECT_EQ(probe->moved, 1);
}

TEST_F(Scrolling, TheStopIsReportedOnceAfterTheSpringArrivesInTheLatePassOfItsFrame)
{
    UIScrollView* view = MakeList();
    Listen(view);
    PressView(view, Vector2{100, 100});
    // The pull takes the top 20 units below the window's top, so the release has to begin a
    // spring.
    DragView(view, Vector2{100, 80});
    view->Press(false);
    EXPECT_EQ(probe->finished, 1);
    // A release without momentum: only the spring moves the contents back.
    view->mMomentum = Vector3{0, 0, 0};
    SpringPanel* sp = view->GetComponent<SpringPanel>();
    ASSERT_NE(sp, nullptr);
    int frames = 0;
    // The limit of 300 frames ends the loop should the spring never arrive; the checks after it
    // then fail instead of the test hanging.
    while (sp->get_enabled() && frames < 300)
    {
        // Checked before each frame, so the report may come no earlier than the very frame that
        // switches the spring off.
        EXPECT_EQ(probe->stopped, 0) << "never while the spring is enabled, frame " << frames;
        Frame();
        ++frames;
    }
    EXPECT_EQ(probe->stopped, 1) << "the frame in which the spring arrived";
    EXPECT_EQ(Y(view), 0.0f);
    // Further frames at rest must not report the stop again.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(probe->stopped, 1) << "once a movement";
    EXPECT_FALSE(view->mShouldMove);
}

TEST_F(Scrolling, ResetPositionPutsTheTopLeftCornersTogetherKeepsTheMomentumAndSkipsAnInactiveView)
{
    UIScrollView* view = MakeView(UIScrollView::Movement::Unrestricted);
    // The item runs from -50 to 130 in x and from -150 to 10 in y, larger than the window on both
    // axes.
    AddItem(view, 40, -70, 180, 160);
    // Position and clip offset are opposite, (-17, 23) and (17, -23), so the window is still
    // around the world's origin when the reset begins.
    view->get_transform()->set_localPosition(Vector3{-17, 23, 0});
    view->get_panel()->set_clipOffset(Vector2{17, -23});
    // A momentum is given so that the end of the test can show that the reset does not touch it.
    view->mMomentum = Vector3{3, 4, 0};
    view->ResetPosition();
    const OrmelEngine::Bounds b = view->get_bounds();
    const Vector4 clip = view->get_panel()->get_finalClipRegion();
    // The contents' corner (-50, 10) in the view's space against the window's (-50, 50).
    EXPECT_FLOAT_EQ(b.get_min().x, clip.x - clip.z * 0.5f);
    EXPECT_FLOAT_EQ(b.get_max().y, clip.y + clip.w * 0.5f);
    // The corner is checked in world space as well, because contents and clip region could agree
    // with each other and still both have moved.
    const Vector3 world = view->get_transform()->TransformPoint(Vector3{b.get_min().x, b.get_max().y, 0});
    EXPECT_NEAR(world.x, -50.0f, 1e-4f);
    EXPECT_NEAR(world.y, 50.0f, 1e-4f);
    EXPECT_EQ(view->mMomentum, (Vector3{3, 4, 0}));

    const Vector3 before = view->get_transform()->get_localPosition();
    // Moved 5 units off, so that a reset would be visible. The disabled view leaves the offset as
    // it is.
    view->get_transform()->set_localPosition(before + Vector3{5, 5, 0});
    view->set_enabled(false);
    view->ResetPosition();
    EXPECT_EQ(view->get_transform()->get_localPosition(), (before + Vector3{5, 5, 0}));
}

TEST_F(Scrolling, BarsReadTheContentsPositionAndFadeWhileDragging)
{
    UIScrollView* view = MakeList();
    Game::UIScrollBar* vertical = MakeBar("Vertical");
    view->verticalScrollBar = vertical;
    view->UpdateScrollbars(true);
    EXPECT_FLOAT_EQ(vertical->get_value(), 0.0f) << "tops together";
    // The window's 100 units over the contents' 200.
    EXPECT_FLOAT_EQ(vertical->get_barSize(), 0.5f);
    // An amount of 1 puts the bottoms together: 200 units of contents less a window of 100 puts
    // the view at y = 100.
    view->SetDragAmount(0.0f, 1.0f, false);
    view->UpdateScrollbars(true);
    EXPECT_NEAR(Y(view), 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(vertical->get_value(), 1.0f) << "bottoms together";

    // Contents that fill the window exactly.
    UIScrollView* full = MakeView(UIScrollView::Movement::Unrestricted);
    AddItem(full, 0, 0, 100, 100);
    Game::UIScrollBar* h = MakeBar("H");
    Game::UIScrollBar* v = MakeBar("V");
    full->horizontalScrollBar = h;
    full->verticalScrollBar = v;
    // Both bars start in the middle, so the expected 1 and 0 must have been written by the update.
    // With no room to scroll the horizontal bar reads its end and the vertical one its beginning.
    h->set_value(0.5f);
    v->set_value(0.5f);
    full->UpdateScrollbars(true);
    EXPECT_FLOAT_EQ(h->get_value(), 1.0f);
    EXPECT_FLOAT_EQ(v->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(h->get_barSize(), 1.0f);
    EXPECT_FLOAT_EQ(v->get_barSize(), 1.0f);

    // WhenDragging: in over a sixth of a second only while dragging, out over a third.
    view->showScrollBars = UIScrollView::ShowCondition::WhenDragging;
    // The first frame passes with the new condition, then the bar is hidden by hand so that the
    // fade starts from a known 0.
    Frame();
    vertical->set_alpha(0.0f);
    Frame();
    EXPECT_EQ(vertical->get_alpha(), 0.0f) << "at rest it stays hidden";
    PressView(view, Vector2{100, 100});
    DragView(view, Vector2{100, 110});
    // With the momentum cleared, only the drag itself can bring the bar in.
    view->mMomentum = Vector3{0, 0, 0};
    // Alpha rises by 6 a second: 0.1 s gives 0.6, and the next 0.1 s would give 1.2 and is held at
    // 1.
    ormel::support::RunFrame(0.1);
    EXPECT_NEAR(vertical->get_alpha(), 0.6f, 1e-4f);
    ormel::support::RunFrame(0.1);
    EXPECT_EQ(vertical->get_alpha(), 1.0f);
    view->Press(false);
    view->mMomentum = Vector3{0, 0, 0};
    // Out goes half as fast, 3 a second: 0.1 s takes 0.3 from 1. A further 0.3 s takes the
    // remaining 0.7 and stops at 0.
    ormel::support::RunFrame(0.1);
    EXPECT_NEAR(vertical->get_alpha(), 0.7f, 1e-4f);
    ormel::support::RunFor(0.3, 0.1);
    EXPECT_EQ(vertical->get_alpha(), 0.0f);
    // Coasting above 0.01 shows it too.
    view->set_currentMomentum(Vector3{0, 0.5f, 0});
    // No touch is down here, so the momentum alone has to raise the alpha from 0.
    ormel::support::RunFrame(0.05);
    EXPECT_GT(vertical->get_alpha(), 0.0f);
}

TEST_F(Scrolling, ACoastingFrameReachesTheOverridesOfASubclassAndAnInactiveBarAnnouncesNothing)
{
    // The view calls its own members directly only while the object's class keeps them.
    Game::UIPanel* panel = MakePanel("View", Game::UIDrawCallClipping::SoftClip);
    panel->set_clipSoftness(Vector2{0, 0});
    panel->set_baseClipRegion(Vector4{0, 0, 100, 100});
    // MakeView would add a plain scroll view, so the panel is set up by hand around the subclass.
    auto* view = panel->get_gameObject()->AddComponent<OverridingScrollView>();
    view->movement = UIScrollView::Movement::Vertical;
    view->showScrollBars = UIScrollView::ShowCondition::OnlyIfNeeded;
    for (int i = 0; i < 5; ++i)
        AddItem(view, 0, 30.0f - 40.0f * i, 100, 40, "Row " + std::to_string(i));
    Game::UIScrollBar* bar = MakeBar("Vertical");
    view->verticalScrollBar = bar;
    view->UpdateScrollbars(true);
    // Set-up has already gone through the overrides, so the counters start again for the one frame
    // measured.
    view->bounds = view->fits = view->moves = view->bars = 0;
    view->set_currentMomentum(Vector3{0, 20, 0});
    // Called directly, so exactly one late pass runs and the counts below can be exact. The bounds
    // may be read several times in it, hence only more than zero.
    view->LateUpdate();
    EXPECT_GT(Y(view), 0.0f);
    EXPECT_GT(bar->get_value(), 0.0f);
    EXPECT_GT(view->bounds, 0);
    EXPECT_EQ(view->fits, 1);
    EXPECT_EQ(view->moves, 1);
    EXPECT_EQ(view->bars, 1);

    // The bar's own active test: off with its object, back with it.
    Game::EventDelegate::Add(bar->onChange, probe, brevix::Intern(u"Changed"));
    bar->set_value(0.2f);
    EXPECT_EQ(probe->changes, 1);
    // While inactive the bar still stores a new value and size; it only keeps quiet about them.
    bar->get_gameObject()->SetActive(false);
    bar->set_value(0.4f);
    bar->set_barSize(0.3f);
    EXPECT_EQ(probe->changes, 1) << "inactive, the bar announces nothing";
    EXPECT_FLOAT_EQ(bar->get_value(), 0.4f);
    bar->get_gameObject()->SetActive(true);
    // Value and size each announce their own change, which takes the count from 1 to 3.
    bar->set_value(0.6f);
    bar->set_barSize(0.2f);
    EXPECT_EQ(probe->changes, 3);
}

TEST_F(Scrolling, ACoastingFrameReachesTheOverridesOfItsPanelItsBarAndItsBarsForeground)
{
    // The panel's offset, the bar's redraw and the widget's change mark are called directly only
    // while the object's class keeps them.
    auto* panel = MakeObject("View")->AddComponent<CountingPanel>();
    panel->set_clipping(Game::UIDrawCallClipping::SoftClip);
    panel->set_clipSoftness(Vector2{0, 0});
    panel->set_baseClipRegion(Vector4{0, 0, 100, 100});
    auto* view = panel->get_gameObject()->AddComponent<UIScrollView>();
    view->movement = UIScrollView::Movement::Vertical;
    for (int i = 0; i < 5; ++i)
        AddItem(view, 0, 30.0f - 40.0f * i, 100, 40, "Row " + std::to_string(i));
    GameObject* barObject = MakeObject("Vertical");
    auto* bar = barObject->AddComponent<CountingScrollBar>();
    GameObject* fg = MakeObject("Vertical FG");
    fg->get_transform()->set_parent(barObject->get_transform());
    auto* body = fg->AddComponent<CountingWidget>();
    body->SetDimensions(10, 100);
    bar->mFG = body;
    view->verticalScrollBar = bar;
    view->UpdateScrollbars(true);
    // Cleared in one go after the first update, which already redrew the bar and marked its
    // foreground.
    panel->constrains = body->marks = bar->redraws = 0;
    view->set_currentMomentum(Vector3{0, 20, 0});
    view->LateUpdate();
    EXPECT_GT(Y(view), 0.0f);
    EXPECT_GT(bar->get_value(), 0.0f);
    // A single late pass asks for the restriction once. Redraws and marks may happen more than
    // once in it, so those are checked only for at least one.
    EXPECT_EQ(panel->constrains, 1) << "the restriction asks the panel's override";
    EXPECT_GE(bar->redraws, 1) << "the bar's new value redraws through the bar's override";
    EXPECT_GE(body->marks, 1) << "the bar's redraw marks through the widget's override";
    EXPECT_TRUE(body->mChanged);
    // Once its change is drawn, the foreground is marked again by the next frame's redraw.
    body->mChanged = false;
    const float before = bar->get_value();
    view->set_currentMomentum(Vector3{0, 20, 0});
    view->LateUpdate();
    EXPECT_GT(bar->get_value(), before);
    EXPECT_TRUE(body->mChanged) << "a widget whose change was drawn is marked anew";
}

TEST_F(Scrolling, ABarHeardOnlyByItsViewMovesAsOneHeardByOthersWhoHearEachChange)
{
    // Two lists alike, each bar joined by its view's own handler at start; the second bar's
    // change list holds a probe too. The view leaves out announcements only it would hear.
    auto makeList = [this](const std::string& name)
    {
        UIScrollView* view = MakeList();
        Game::UIScrollBar* bar = MakeBar(name);
        view->verticalScrollBar = bar;
        // Start is called by hand because it joins the view's handler to the bar, and the view may
        // leave out announcements only when that handler is the sole listener.
        view->Start();
        return view;
    };
    UIScrollView* quiet = makeList("Quiet");
    UIScrollView* heard = makeList("Heard");
    // Added after Start, so this list holds the view's handler and the probe's.
    Game::EventDelegate::Add(heard->verticalScrollBar->onChange, probe, brevix::Intern(u"Changed"));
    // Brings both bars to their first value and size; the probe's count is then cleared to cover
    // just the five frames.
    quiet->UpdateScrollbars(true);
    heard->UpdateScrollbars(true);
    probe->changes = 0;
    for (int frame = 0; frame < 5; ++frame)
        for (UIScrollView* view : {quiet, heard})
        {
            // The momentum is set anew for every pass, so both views get the same push and must
            // end at exactly the same place.
            view->set_currentMomentum(Vector3{0, 20, 0});
            view->LateUpdate();
        }
    // The view keeps its bar under a more general type. The cast holds because MakeBar made both.
    auto* quietBar = static_cast<Game::UIScrollBar*>(quiet->verticalScrollBar);
    auto* heardBar = static_cast<Game::UIScrollBar*>(heard->verticalScrollBar);
    EXPECT_EQ(Y(quiet), Y(heard));
    EXPECT_GT(quietBar->get_value(), 0.0f);
    EXPECT_EQ(quietBar->get_value(), heardBar->get_value());
    EXPECT_EQ(quietBar->get_barSize(), heardBar->get_barSize());
    EXPECT_EQ(quietBar->mFG->get_drawRegion(), heardBar->mFG->get_drawRegion()) << "both bars are redrawn alike";
    // Each of the five passes moves the bar, so at least five changes must be heard. Leaving
    // announcements out may not reach a bar with another listener.
    EXPECT_GE(probe->changes, 5) << "the other handler hears every frame's new value";
    EXPECT_FALSE(quiet->mIgnoreCallbacks);
    // The view still hears its bar once it has written to it.
    quietBar->set_value(0.0f);
    EXPECT_NEAR(Y(quiet), 0.0f, 1e-4f);
}

TEST_F(Scrolling, AThrowingBarHandlerLeavesTheViewListeningToItsBars)
{
    UIScrollView* view = MakeList();
    Game::UIScrollBar* bar = MakeBar("Vertical");
    view->verticalScrollBar = bar;
    Game::EventDelegate::Add(bar->onChange, probe, brevix::Intern(u"Changed"));
    // The contents are at the top, so the update has to take the bar from 0.3 to 0. That change is
    // what calls the failing handler. Here the probe does not fail yet.
    bar->set_value(0.3f);
    probe->fail = true;
    EXPECT_THROW(view->UpdateScrollbars(true), brevix::ScriptException);
    // The view ignores its bars while it writes to them. The flag has to be taken back even when
    // an exception passes through, or the view would stay deaf to them.
    EXPECT_FALSE(view->mIgnoreCallbacks);
    probe->fail = false;
    // Its own handler joins the bar at start; the user's move of the bar moves the contents.
    view->Start();
    // The bar's end is 100 units of scrolling, the same place that SetDragAmount reaches with 1.
    bar->set_value(1.0f);
    EXPECT_NEAR(Y(view), 100.0f, 1e-4f);
    bar->set_value(0.0f);
    EXPECT_NEAR(Y(view), 0.0f, 1e-4f) << "the bar is still heard";
}

class DragObjects : public Scrolling
{
protected:
    // The object dragged is also the one that carries the script, and it is a child of the panel.
    Game::UIDragObject* MakeDragged(Game::UIPanel* panel, int32_t w, int32_t h)
    {
        FillingWidget* item = MakeFilling("Dragged", panel->get_gameObject(), nullptr, 0);
        item->set_width(w);
        item->set_height(h);
        auto* drag = item->get_gameObject()->AddComponent<Game::UIDragObject>();
        drag->target = item->get_transform();
        // Called by hand once the target is set, so that it runs with the target in place.
        drag->OnEnable();
        return drag;
    }
    void PressDrag(Game::UIDragObject* d, Vector2 at) { Press(at, [&] { d->OnPress(true); }); }
    // The event's own delta is zero on purpose: the movement has to come from the touch's position
    // through the camera.
    void DragTo(Game::UIDragObject* d, Vector2 to) { Move(to, [&] { d->OnDrag(Vector2{0, 0}); }); }
};

TEST_F(DragObjects, TheFirstEventAnchorsAndAPanelKeepsTheTargetOnWholeUnits)
{
    Game::UIPanel* panel = MakePanel("Panel", Game::UIDrawCallClipping::None);
    Game::UIDragObject* drag = MakeDragged(panel, 20, 20);
    // Restricted, it finds its panel at the press (the spring effect leaves the drag alone).
    drag->restrictWithinPanel = true;
    PressDrag(drag, Vector2{100, 100});
    ASSERT_EQ(drag->mPanel, panel);
    // This event lies 40.3 units from the press and still moves nothing. Later movement counts
    // from here.
    DragTo(drag, Vector2{140.3f, 100});
    EXPECT_EQ(drag->target->get_localPosition(), (Vector3{0, 0, 0})) << "the first event only anchors";
    float exact = 0.0f;
    // The exact offsets are 0.4, 0.8, 1.2 and 11.45, shown as 0, 1, 1 and 11. Were the rounded
    // position carried on, the three steps of 0.4 would never leave 0.
    for (const float step : {0.4f, 0.4f, 0.4f, 10.25f})
    {
        exact += step;
        DragTo(drag, Vector2{140.3f + exact, 100});
        const Vector3 p = drag->target->get_localPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.x, std::round(exact)) << "the unrounded position is kept, so rounding never adds up";
    }
    EXPECT_EQ(touch->clickNotification, UICamera::ClickNotification::BasedOnDelta);
}

TEST_F(DragObjects, RestrictedTargetsSnapOrSpringBackAndTheWheelFeedsTheMomentum)
{
    Game::UIPanel* panel = MakePanel("Window", Game::UIDrawCallClipping::SoftClip);
    panel->set_clipSoftness(Vector2{0, 0});
    // The window ends at 50 and the item is 20 wide, so its centre may go no further than 40.
    panel->set_baseClipRegion(Vector4{0, 0, 100, 100});
    for (const auto effect : {Game::UIDragObject::DragEffect::Momentum, Game::UIDragObject::DragEffect::MomentumAndSpring})
    {
        Game::UIDragObject* drag = MakeDragged(panel, 20, 20);
        drag->restrictWithinPanel = true;
        drag->dragEffect = effect;
        PressDrag(drag, Vector2{100, 100});
        // The first event only anchors, so it is spent at the press point; the next one then moves
        // the full 60 units.
        DragTo(drag, Vector2{100, 100});
        DragTo(drag, Vector2{160, 100});
        // Read before the release, to tell a snap during the drag from a spring that begins
        // afterwards.
        const float x = drag->target->get_localPosition().x;
        drag->OnPress(false);
        Game::SpringPosition* sp = drag->target->GetComponent<Game::SpringPosition>();
        if (effect == Game::UIDragObject::DragEffect::Momentum)
        {
            EXPECT_EQ(x, 40.0f) << "snapped inside at once";
            EXPECT_EQ(sp, nullptr);
        }
        else
        {
            EXPECT_EQ(x, 60.0f) << "dragged out";
            ASSERT_NE(sp, nullptr);
            EXPECT_TRUE(sp->get_enabled());
            EXPECT_EQ(sp->strength, 13.0f);
            EXPECT_EQ(sp->target, (Vector3{40, 0, 0}));
        }
        drag->get_gameObject()->SetActive(false);
    }

    // The wheel: OnScroll(1) with (0, 100, 0) leaves (0, -5, 0) pending, which the next late
    // update takes from the momentum.
    Game::UIDragObject* wheel = MakeDragged(panel, 20, 20);
    wheel->scrollMomentum = Vector3{0, 100, 0};
    wheel->OnScroll(1.0f);
    EXPECT_EQ(wheel->mScroll, (Vector3{0, -5, 0}));
    // The position is compared before and after a single late pass, so only the direction matters:
    // a pending -5 moves the target upward.
    const Vector3 before = wheel->target->get_localPosition();
    wheel->LateUpdate();
    EXPECT_GT(wheel->mMomentum.y, 0.0f);
    EXPECT_GT(wheel->target->get_localPosition().y, before.y);
}

TEST_F(DragObjects, AResizeHandleBroughtBackToItsStartRestoresSizeAndPosition)
{
    Game::UIPanel* panel = MakePanel("Panel", Game::UIDrawCallClipping::None);
    FillingWidget* w = MakeFilling("Window", panel->get_gameObject(), nullptr, 0);
    w->set_width(120);
    w->set_height(120);
    w->get_transform()->set_localPosition(Vector3{10, -5, 0});
    auto* handle = MakeObject("Handle")->AddComponent<Game::UIDragResize>();
    handle->target = w;
    handle->pivot = Game::UIWidgetPivot::BottomRight;
    // The handle's rays come from the event camera's current ray: its touch position.
    UICamera::currentTouch->pos = Vector2{170, 45};
    handle->OnDragStart();
    ASSERT_TRUE(handle->mDragging);
    // 30 units right and 30 down from the start: with the bottom right pivot both grow the window,
    // from 120 to 150.
    UICamera::currentTouch->pos = Vector2{200, 15};
    handle->OnDrag(Vector2{0, 0});
    EXPECT_EQ(w->get_width(), 150);
    EXPECT_EQ(w->get_height(), 150);
    // 160 units to the left would make the width negative, so it is held at 100.
    UICamera::currentTouch->pos = Vector2{10, 190};
    handle->OnDrag(Vector2{0, 0});
    EXPECT_EQ(w->get_width(), 100) << "held to the least width";
    // Back at the starting point, size and position must be exactly the old ones. That holds only
    // if each event works from the values at the drag's start and not from the last, limited
    // result.
    UICamera::currentTouch->pos = Vector2{170, 45};
    handle->OnDrag(Vector2{0, 0});
    EXPECT_EQ(w->get_width(), 120);
    EXPECT_EQ(w->get_height(), 120);
    EXPECT_EQ(w->get_transform()->get_localPosition(), (Vector3{10, -5, 0}));
    handle->OnDragEnd();
    EXPECT_FALSE(handle->mDragging);
}

TEST_F(Scrolling, AForwarderSetByCodeDrivesItsViewAndADisabledOneForwardsNothing)
{
    UIScrollView* own = MakeList();
    UIScrollView* other = MakeList();
    auto* forwarder = own->get_transform()->GetChild(0)->get_gameObject()->AddComponent<Game::UIDragScrollView>();
    // Start looks up the hierarchy from the row and finds the view it lies in.
    forwarder->Start();
    EXPECT_EQ(forwarder->scrollView, own);
    EXPECT_TRUE(forwarder->mAutoFind);
    // Replaced from outside without telling the forwarder. It has to notice the difference when
    // the next press comes, and stop looking for a view itself.
    forwarder->scrollView = other;
    Press(Vector2{100, 100}, [&] { forwarder->OnPress(true); });
    Move(Vector2{100, 120}, [&] { forwarder->OnDrag(Vector2{0, 20}); });
    forwarder->OnPress(false);
    EXPECT_FLOAT_EQ(Y(other), 20.0f);
    EXPECT_FLOAT_EQ(Y(own), 0.0f);
    EXPECT_EQ(forwarder->scrollView, other) << "it no longer follows the hierarchy";
    EXPECT_FALSE(forwarder->mAutoFind);

    // The object is switched off, yet its methods are still called directly, so the forwarder
    // itself must check that it is active.
    forwarder->get_gameObject()->SetActive(false);
    Press(Vector2{100, 100}, [&] { forwarder->OnPress(true); });
    Move(Vector2{100, 140}, [&] { forwarder->OnDrag(Vector2{0, 40}); });
    forwarder->OnScroll(5.0f);
    EXPECT_FLOAT_EQ(Y(other), 20.0f);
    // The view was never told of the press, the drag or the wheel, so it keeps the 20 units of the
    // first drag.
    EXPECT_FALSE(other->mPressed);
    EXPECT_EQ(other->mScroll, 0.0f);
}

TEST_F(Scrolling, AnEnvelopeRefusesItsOwnRootAndTakesTheEnvelopedRectangle)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* content = MakeObject("Content");
    content->get_transform()->set_parent(parent->get_transform());
    // A covers -50 to -10 in x and 0 to 20 in y; B covers 20 to 40 and -50 to 10. Together they
    // run from (-50, -50) to (40, 20), which is 90 x 70.
    FillingWidget* a = MakeFilling("A", content, nullptr, 0);
    a->set_width(40);
    a->set_height(20);
    a->get_transform()->set_localPosition(Vector3{-30, 10, 0});
    FillingWidget* b = MakeFilling("B", content, nullptr, 0);
    b->set_width(20);
    b->set_height(60);
    b->get_transform()->set_localPosition(Vector3{30, -20, 0});
    GameObject* backGo = MakeObject("Back");
    // The background is a sibling of the contents. Placed below them, it would be counted in the
    // rectangle it is meant to take.
    backGo->get_transform()->set_parent(parent->get_transform());
    auto* back = backGo->AddComponent<Game::UIWidget>();
    auto* envelop = backGo->AddComponent<Game::EnvelopContent>();

    LogRecorder log;
    // The target is the script's own object, so Execute logs the message and returns before it
    // touches the widget.
    envelop->targetRoot = backGo->get_transform();
    envelop->Execute();
    EXPECT_EQ(log.CountContaining(
                  "Target Root object cannot be the same object that has Envelop Content. Make it a sibling instead."),
              1)
        << log.Texts();
    EXPECT_EQ(back->get_width(), 100) << "left unchanged";

    envelop->targetRoot = content->get_transform();
    envelop->Execute();
    const brevix::Array<Vector3>* corners = back->get_localCorners();
    const Vector3 origin = back->get_transform()->get_localPosition();
    // Corner 0 is the bottom left and corner 2 the top right. They are relative to the widget, so
    // its position is added to compare them in the parent's space.
    EXPECT_FLOAT_EQ((*corners)[0].x + origin.x, -50.0f);
    EXPECT_FLOAT_EQ((*corners)[0].y + origin.y, -50.0f);
    EXPECT_FLOAT_EQ((*corners)[2].x + origin.x, 40.0f);
    EXPECT_FLOAT_EQ((*corners)[2].y + origin.y, 20.0f);
    EXPECT_EQ(back->get_width(), 90);
    EXPECT_EQ(back->get_height(), 70);
}

class Centring : public Scrolling
{
protected:
    // Five 100-wide cards in a horizontal window of 100, under a grid object at the view's origin.
    Game::UICenterOnChild* MakeCarousel(UIScrollView** viewOut)
    {
        UIScrollView* view = MakeView(UIScrollView::Movement::Horizontal);
        GameObject* grid = MakeObject("Grid");
        // The grid stays at the view's origin, so card i lies at x = 100 i and is centred when the
        // view is at -100 i.
        grid->get_transform()->set_parent(view->get_transform());
        for (int i = 0; i < 5; ++i)
        {
            FillingWidget* card = MakeFilling("Card " + std::to_string(i), grid, nullptr, 0);
            card->set_width(100);
            card->set_height(80);
            card->get_transform()->set_localPosition(Vector3{100.0f * i, 0, 0});
        }
        // Added after the cards, because it centres as soon as it is enabled and needs its
        // children by then. The handler comes later, so it may miss that first centring.
        auto* centre = grid->AddComponent<Game::UICenterOnChild>();
        centre->onCenter = Handler<Game::UICenterOnChild::OnCenterCallback>("Centred", 1);
        *viewOut = view;
        return centre;
    }
};

TEST_F(Centring, CenterOnReportsAtOnceBeforeTheSpringMovesAndNothingBeforeTheViewIsFound)
{
    GameObject* grid = MakeObject("Loose");
    // Inactive before the script is added, so the script has had no chance to look for its view.
    grid->SetActive(false);
    auto* early = grid->AddComponent<Game::UICenterOnChild>();
    early->onCenter = Handler<Game::UICenterOnChild::OnCenterCallback>("Centred", 1);
    early->CenterOn(grid->get_transform());
    EXPECT_EQ(probe->centred, 0) << "not found yet: not even onCenter";

    UIScrollView* view = nullptr;
    Game::UICenterOnChild* centre = MakeCarousel(&view);
    // Drops whatever was reported while the carousel was being made, so the next count is that of
    // CenterOn alone.
    probe->centred = 0;
    Transform* card = centre->get_transform()->GetChild(2);
    centre->CenterOn(card);
    EXPECT_EQ(probe->centred, 1);
    EXPECT_EQ(probe->lastCentred, card->get_gameObject());
    EXPECT_EQ(centre->get_centeredObject(), card->get_gameObject());
    // The callback and the centred object come during the call, while the contents have yet to
    // move. Handlers must not expect the card in place.
    EXPECT_EQ(view->get_transform()->get_localPosition().x, 0.0f) << "the spring has not moved yet";
    SpringPanel* sp = view->GetComponent<SpringPanel>();
    ASSERT_NE(sp, nullptr);
    // Card 2 lies at x = 200, so the view has to go to -200 to bring it to the window's centre.
    EXPECT_EQ(sp->target, (Vector3{-200, 0, 0}));
    EXPECT_EQ(sp->strength, 8.0f);
}

TEST_F(Centring, ASwipePastTheThresholdPagesWithinTheChildrenAndInactiveChildrenAreNeverPicked)
{
    UIScrollView* view = nullptr;
    Game::UICenterOnChild* centre = MakeCarousel(&view);
    centre->nextPageThreshold = 50.0f;
    Transform* grid = centre->get_transform();
    ASSERT_EQ(centre->get_centeredObject(), grid->GetChild(0)->get_gameObject()) << "centred when enabled";
    // Swiping right shows the card before, swiping left the one after. 40 is below the threshold
    // of 50 and stays, and at either end there is no card to turn to, so cards 0 and 4 stay too.
    struct Case
    {
        int from;
        float swipe;
        int centred;
    } const cases[] = {
        {2, 60.0f, 1}, {2, -60.0f, 3}, {2, 40.0f, 2}, {0, 60.0f, 0}, {4, -60.0f, 4},
    };
    // Card i at the window's centre, as the last one centred.
    auto place = [&](int i) {
        // View and clip offset are moved in opposite directions, so the window keeps its place and
        // card i is the nearest to its centre.
        view->get_transform()->set_localPosition(Vector3{-100.0f * i, 0, 0});
        view->get_panel()->set_clipOffset(Vector2{100.0f * i, 0});
        // Paging starts from the card last centred, so that has to be set as well as the position.
        centre->CenterOn(grid->GetChild(i));
    };
    for (const Case& c : cases)
    {
        place(c.from);
        // Set after place, because Recenter reads the swipe from the current touch.
        touch->totalDelta = Vector2{c.swipe, 0};
        centre->Recenter();
        EXPECT_EQ(centre->get_centeredObject(), grid->GetChild(c.centred)->get_gameObject())
            << c.from << " " << c.swipe;
        EXPECT_EQ(centre->index, c.from) << "paging leaves the index alone";
    }
    // Inactive children are passed over; the index still counts them.
    touch->totalDelta = Vector2{0, 0};
    // Card 4 is made the last one centred, so switching card 0 off does not touch the centred
    // object.
    place(4);
    grid->GetChild(0)->get_gameObject()->SetActive(false);
    // The window now shows the place of the inactive card 0. The nearest active one is card 1,
    // whose index is 1 because card 0 still counts.
    view->get_transform()->set_localPosition(Vector3{0, 0, 0});
    view->get_panel()->set_clipOffset(Vector2{0, 0});
    centre->Recenter();
    EXPECT_EQ(centre->index, 1);
    EXPECT_EQ(centre->get_centeredObject(), grid->GetChild(1)->get_gameObject());
}

TEST_F(Centring, WithoutAViewItWarnsAndDisablesAndAClickCentresThroughThePanel)
{
    // Made before the script, which looks for its view and warns while it is being added.
    LogRecorder log;
    auto* lonely = MakeObject("Lonely")->AddComponent<Game::UICenterOnChild>();
    EXPECT_EQ(log.CountContaining("UICenterOnChild requires UIScrollView on a parent object in order to work"), 1)
        << log.Texts();
    EXPECT_FALSE(lonely->get_enabled());

    UIScrollView* list = MakeList();
    Transform* row = list->get_transform()->GetChild(3);
    // Off to the side by 7, to show that a vertical view is sprung only along its own axis.
    list->get_transform()->set_localPosition(Vector3{7, 0, 0});
    auto* click = row->get_gameObject()->AddComponent<Game::UICenterOnClick>();
    click->OnClick();
    SpringPanel* sp = list->GetComponent<SpringPanel>();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->strength, 6.0f);
    EXPECT_EQ(sp->target.x, 7.0f) << "a vertical view keeps x";
    // Row 3 has its centre at 30 - 3 x 40 = -90, so the view must rise to 90.
    EXPECT_FLOAT_EQ(sp->target.y, 90.0f);
}
} // namespace scrollviewtest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::scrollviewtest::OverridingScrollView, Game::UIScrollView, Game::kGameImage, "Tests",
                    "OverridingScrollView", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::scrollviewtest::OverridingScrollView;
    // Entered as virtual under the names of the view's own members; the view's calls through its
    // class reach the overrides by these entries.
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddMethod<&Self::get_bounds>("get_bounds", kOverride | kMethodSpecialName);
    d.AddMethod<&Self::get_shouldMoveVertically>("get_shouldMoveVertically", kOverride | kMethodSpecialName);
    d.AddMethod<&Self::MoveRelative>("MoveRelative", kOverride, {"relative"});
    d.AddMethod<&Self::UpdateScrollbars>("UpdateScrollbars", kOverride, {"recalculateBounds"});
}

BREVIX_DEFINE_CLASS(uikittest::scrollviewtest::CountingPanel, Game::UIPanel, Game::kGameImage, "Tests", "CountingPanel",
                    brevix::kTypePublic)
{
    using Self = uikittest::scrollviewtest::CountingPanel;
    d.AddCtor<&Self::ctor>();
    // The counters are plain C++ members and are not entered as fields here. The tests reach them
    // directly through the typed pointer.
    d.AddMethod<&Self::CalculateConstrainOffset>("CalculateConstrainOffset", brevix::kMethodPublic | brevix::kMethodVirtual,
                                                 {"min", "max"});
}

BREVIX_DEFINE_CLASS(uikittest::scrollviewtest::CountingWidget, Game::UIWidget, Game::kGameImage, "Tests", "CountingWidget",
                    brevix::kTypePublic)
{
    using Self = uikittest::scrollviewtest::CountingWidget;
    d.AddCtor<&Self::ctor>();
    // The bar's redraw reaches the counting version through this entry, although the bar holds its
    // foreground as a plain widget.
    d.AddMethod<&Self::MarkAsChanged>("MarkAsChanged", brevix::kMethodPublic | brevix::kMethodVirtual);
}

BREVIX_DEFINE_CLASS(uikittest::scrollviewtest::CountingScrollBar, Game::UIScrollBar, Game::kGameImage, "Tests",
                    "CountingScrollBar", brevix::kTypePublic)
{
    using Self = uikittest::scrollviewtest::CountingScrollBar;
    d.AddCtor<&Self::ctor>();
    // Reached when the view writes a new value to the bar, which is how the test sees that the
    // redraw went through the class.
    d.AddMethod<&Self::ForceUpdate>("ForceUpdate", brevix::kMethodPublic | brevix::kMethodVirtual);
}

BREVIX_DEFINE_CLASS(uikittest::scrollviewtest::ScrollProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Tests",
                    "ScrollProbe", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::scrollviewtest::ScrollProbe;
    // Handler finds these by text, so renaming one here without changing the tests would leave it
    // with no method to bind.
    d.AddMethod<&Self::Started>("Started", kMethodPublic);
    d.AddMethod<&Self::Finished>("Finished", kMethodPublic);
    d.AddMethod<&Self::Moved>("Moved", kMethodPublic);
    d.AddMethod<&Self::Stopped>("Stopped", kMethodPublic);
    d.AddMethod<&Self::Changed>("Changed", kMethodPublic);
    // The one entry with a parameter. Handler has to be called with a count of 1 to find it.
    d.AddMethod<&Self::Centred>("Centred", kMethodPublic, {"go"});
}
