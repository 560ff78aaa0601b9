// The kit's springs on real game objects: the spring panel's frame-rate independent glide with
// its clip offset, callback and scroll bars; the spring position's thresholds, reports and
// retargeting; the animated colour's late update.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/AnimatedColor.h"
#include "game/uikit/SpringPanel.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UIScrollView.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace springtest
{
using Game::SpringPanel;
using Game::SpringPosition;
using OrmelEngine::Vector3;

// Compares the channels exactly, with no tolerance. That suits colours which are copied from one
// field to another and never computed on the way.
bool Same(OrmelEngine::Color a, OrmelEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Counts the springs' reports and the scroll-bar updates it is asked for.
struct SpringProbe : OrmelEngine::BrevixBehaviour
{
    int32_t finished;
    bool fail;
    // Raw identity of the reporting spring, kept because current is null again once the callback
    // returns.
    brevix::Object* reportedBy;
    // Takes no argument, so the sender has to be read from the static current pointers while the
    // call is running. The panel's pointer is looked at first, which means a leftover
    // SpringPanel::current would hide a reporting SpringPosition.
    void Finished()
    {
        ++finished;
        reportedBy = SpringPanel::current != nullptr ? static_cast<brevix::Object*>(SpringPanel::current)
                                                     : static_cast<brevix::Object*>(SpringPosition::current);
        // The count is raised before the throw, so a failing handler still shows that it was
        // reached.
        if (fail)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing arrival handler");
    }
    // Found by name through callWhenFinished and given the spring as its argument. It shares the
    // counter with Finished, so a spring using both ways of reporting raises finished by two on
    // one arrival.
    void Arrived(SpringPosition* sp)
    {
        ++finished;
        reportedBy = sp;
    }
    BREVIX_CLASS(SpringProbe)
};

// Stands in for the scroll view beside the panel. It does not call the base method, so no real
// bars are needed, and it keeps the last argument to show whether a recalculation of the bounds
// was asked for.
struct CountingScrollView : Game::UIScrollView
{
    int32_t updates;
    bool lastRecalculate;
    void UpdateScrollbars(bool recalculateBounds)
    {
        ++updates;
        lastRecalculate = recalculateBounds;
    }
    BREVIX_CLASS(CountingScrollView)
};

// Both current pointers are static and outlive a test. They are cleared here so that a spring left
// by an earlier test can't be taken for the reporter.
class Springs : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        SpringPanel::current = nullptr;
        SpringPosition::current = nullptr;
        probe = MakeObject("Probe")->AddComponent<SpringProbe>();
    }
    // Works for both springs' delegate types, since D is a parameter and the target is the same
    // probe method. The lookup goes by name and parameter count, so it depends on the method table
    // at the end.
    template <class D>
    D* Finished()
    {
        return brevix::NewDelegate<D>(probe, brevix::ClassFindMethod(probe->klass, "Finished", 0));
    }
    SpringProbe* probe = nullptr;
};

// The two frame rates must take the same time, not the same number of frames. Each pass uses a
// fresh panel and view, while the probe is shared.
TEST_F(Springs, APanelSnapsOntoItsTargetAfterTheSameTimeAtAnyFrameRate)
{
    for (const int fps : {30, 60})
    {
        Game::UIPanel* panel = MakePanel("Clipped " + std::to_string(fps), Game::UIDrawCallClipping::SoftClip);
        OrmelEngine::GameObject* go = panel->get_gameObject();
        auto* view = go->AddComponent<CountingScrollView>();
        go->get_transform()->set_localPosition(Vector3{100, 0, 0});
        SpringPanel* sp = SpringPanel::Begin(go, Vector3{0, 0, 0}, 8.0f);
        // Assigned after Begin, because Begin clears the callback.
        sp->onFinished = Finished<SpringPanel::OnFinished>();
        // Whole milliseconds, as in the spring's own steps: 33 for 30 fps and 17 for 60 fps.
        const int frameMs = (int)std::lround(1000.0 / fps);
        int frames = 0;
        // The spring turns itself off on arrival. The cap of 200 frames ends the loop for one that
        // never arrives, and the time check below then fails.
        while (sp->get_enabled() && frames < 200)
        {
            ormel::support::RunFrame(1.0 / fps);
            ++frames;
            // Position and clip offset must always add up to 100: with the object at x = 40 the
            // offset is 60. If they drifted apart, the visible window would slide along with the
            // content.
            EXPECT_NEAR(panel->get_clipOffset().x, 100.0f - go->get_transform()->get_localPosition().x, 1e-3f)
                << "the clip window keeps its place";
            EXPECT_EQ(view->updates, frames) << "the bars follow every step";
        }
        // 1 - (1 - 0.008)^n of the way in n whole milliseconds: within 0.1 after about 860 ms.
        EXPECT_LE(std::abs(frames * frameMs - 860), frameMs) << fps << " fps, " << frames << " frames";
        // Exact equality holds because the last step writes the target itself. Without that snap a
        // remainder of up to 0.1 would stay.
        EXPECT_EQ(go->get_transform()->get_localPosition(), (Vector3{0, 0, 0}));
        EXPECT_FLOAT_EQ(panel->get_clipOffset().x, 100.0f);
        EXPECT_FALSE(view->lastRecalculate);
        EXPECT_EQ(probe->finished, 1);
        EXPECT_EQ(probe->reportedBy, sp);
        EXPECT_EQ(SpringPanel::current, nullptr);
        // The probe lives on into the next pass, so its count has to start again from zero.
        probe->finished = 0;
    }
}

// Begin on an object that already has a spring reuses the component, so whatever the earlier
// caller left on it must not leak into the new run.
TEST_F(Springs, BeginRetargetsARunningPanelAndDropsItsCallbackAndAThrowingOneLeavesCurrentClear)
{
    Game::UIPanel* panel = MakePanel("Clipped", Game::UIDrawCallClipping::SoftClip);
    OrmelEngine::GameObject* go = panel->get_gameObject();
    go->get_transform()->set_localPosition(Vector3{0, 50, 0});
    SpringPanel* sp = SpringPanel::Begin(go, Vector3{0, 0, 0}, 10.0f);
    sp->onFinished = Finished<SpringPanel::OnFinished>();
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(SpringPanel::Begin(go, Vector3{0, 200, 0}, 12.0f), sp) << "one spring per object";
    // The callback belonged to the first target. Kept, it would announce an arrival its owner
    // never asked for.
    EXPECT_EQ(sp->onFinished, nullptr);
    EXPECT_EQ(sp->target, (Vector3{0, 200, 0}));
    EXPECT_EQ(sp->strength, 12.0f);
    EXPECT_TRUE(sp->get_enabled());
    // At strength 12 the remaining way shrinks by 0.012 a millisecond, so under 200 units fall
    // below 0.1 in well under a second. Three seconds leave ample room.
    ormel::support::RunFor(3.0, 1.0 / 30);
    EXPECT_EQ(go->get_transform()->get_localPosition(), (Vector3{0, 200, 0}));
    EXPECT_EQ(probe->finished, 0) << "the dropped callback is never called";

    // Arriving at once (already there) with a throwing callback.
    SpringPanel::Begin(go, Vector3{0, 200, 0}, 10.0f)->onFinished = Finished<SpringPanel::OnFinished>();
    probe->fail = true;
    // Called directly instead of through a frame, so the exception comes straight out to this
    // check.
    EXPECT_THROW(sp->AdvanceTowardsPosition(), brevix::ScriptException);
    EXPECT_EQ(SpringPanel::current, nullptr);
    // The spring has to be off despite the exception, or it would count as still running after its
    // arrival.
    EXPECT_FALSE(sp->get_enabled());
}

// The threshold is a share of the squared starting distance. Both cases start 10 units away, so
// the square is 100, giving 0.1 in world space and 0.001 in local space.
TEST_F(Springs, APositionArrivesByAShareOfItsStartingDistanceWritesTheTargetAndReportsOnce)
{
    struct Case
    {
        bool worldSpace;
        float threshold;
    };
    for (const Case c : {Case{true, 100.0f * 0.001f}, Case{false, 100.0f * 0.00001f}})
    {
        OrmelEngine::GameObject* parent = MakeObject("Parent", Vector3{5, 5, 0});
        OrmelEngine::GameObject* go = MakeObject("Moved");
        // With false the local position is kept, and the next line sets it to 10, 0, 0. Under a
        // parent at 5, 5, 0 the world position is then 15, 5, 0.
        go->get_transform()->SetParent(parent->get_transform(), false);
        go->get_transform()->set_localPosition(Vector3{10, 0, 0});
        // Both goals name the same place, the parent's origin, each in its own space. That keeps
        // the starting distance equal in the two cases.
        const Vector3 goal = c.worldSpace ? Vector3{5, 5, 0} : Vector3{0, 0, 0};
        SpringPosition* sp = SpringPosition::Begin(go, goal, 10.0f);
        // Must be set before the first Step, which works out the threshold and needs to know the
        // space by then.
        sp->worldSpace = c.worldSpace;
        sp->onFinished = Finished<SpringPosition::OnFinished>();
        sp->eventReceiver = probe->get_gameObject();
        sp->callWhenFinished = brevix::Intern(u"Arrived");
        float lastDistance = 0.0f;
        int steps = 0;
        while (sp->get_enabled() && steps < 1000)
        {
            Vector3 p = c.worldSpace ? go->get_transform()->get_position() : go->get_transform()->get_localPosition();
            // Measured before the step, so after the loop it holds the squared distance from which
            // the final step started.
            lastDistance = (goal - p).get_sqrMagnitude();
            sp->Step(0.02f);
            ++steps;
        }
        EXPECT_FLOAT_EQ(sp->mThreshold, c.threshold) << c.worldSpace;
        EXPECT_GT(lastDistance, c.threshold) << "it had not arrived a step earlier";
        const Vector3 at = c.worldSpace ? go->get_transform()->get_position() : go->get_transform()->get_localPosition();
        EXPECT_EQ(at, goal) << "the target is written exactly";
        EXPECT_EQ(probe->finished, 2) << "the callable and the legacy message, each once";
        EXPECT_EQ(probe->reportedBy, sp);
        EXPECT_EQ(SpringPosition::current, nullptr);
        probe->finished = 0;
    }
}

TEST_F(Springs, PositionEdgeCases)
{
    // At the target already: the first step arrives.
    OrmelEngine::GameObject* here = MakeObject("Here", Vector3{3, 4, 0});
    SpringPosition* sp = SpringPosition::Begin(here, Vector3{3, 4, 0}, 10.0f);
    sp->onFinished = Finished<SpringPosition::OnFinished>();
    // A share of a zero distance is zero, so arrival has to accept a distance equal to the
    // threshold, not just one below it.
    sp->Step(0.016f);
    EXPECT_EQ(probe->finished, 1);
    EXPECT_FALSE(sp->get_enabled());

    // Strength 0 never moves.
    OrmelEngine::GameObject* still = MakeObject("Still", Vector3{10, 0, 0});
    SpringPosition* idle = SpringPosition::Begin(still, Vector3{0, 0, 0}, 0.0f);
    for (int i = 0; i < 50; ++i)
        idle->Step(0.1f);
    EXPECT_EQ(still->get_transform()->get_localPosition(), (Vector3{10, 0, 0}));
    EXPECT_TRUE(idle->get_enabled());

    // A frame over a second moves as far as one of exactly a second.
    OrmelEngine::GameObject* a = MakeObject("A", Vector3{1000, 0, 0});
    OrmelEngine::GameObject* b = MakeObject("B", Vector3{1000, 0, 0});
    // A step of 5 seconds is cut to 1, so both objects go through the same arithmetic and can be
    // compared exactly.
    SpringPosition::Begin(a, Vector3{0, 0, 0}, 1.0f)->Step(5.0f);
    SpringPosition::Begin(b, Vector3{0, 0, 0}, 1.0f)->Step(1.0f);
    EXPECT_EQ(a->get_transform()->get_localPosition(), b->get_transform()->get_localPosition());
    // Rules out the case where the two agree merely because neither has moved.
    EXPECT_LT(a->get_transform()->get_localPosition().x, 1000.0f);

    // Begin on a moving spring keeps its threshold and drops its listener; on a stopped one
    // the threshold is worked out again.
    OrmelEngine::GameObject* moving = MakeObject("Moving", Vector3{10, 0, 0});
    SpringPosition* m = SpringPosition::Begin(moving, Vector3{0, 0, 0}, 10.0f);
    m->Step(0.02f);
    const float threshold = m->mThreshold;
    EXPECT_FLOAT_EQ(threshold, 100.0f * 0.00001f);
    m->onFinished = Finished<SpringPosition::OnFinished>();
    // Worked out afresh for a target almost 500 units away, the threshold would be above 2 instead
    // of 0.001, so the check after the next step tells the two apart.
    EXPECT_EQ(SpringPosition::Begin(moving, Vector3{500, 0, 0}, 10.0f), m);
    EXPECT_EQ(m->onFinished, nullptr);
    m->Step(0.02f);
    EXPECT_EQ(m->mThreshold, threshold);
    m->set_enabled(false);
    SpringPosition::Begin(moving, Vector3{0, 0, 0}, 10.0f);
    // Zero means not worked out yet; the next Step would fill it in from the new distance.
    EXPECT_EQ(m->mThreshold, 0.0f);

    // A throwing listener: the exception goes on and current is put back.
    OrmelEngine::GameObject* there = MakeObject("There", Vector3{1, 1, 0});
    SpringPosition* t = SpringPosition::Begin(there, Vector3{1, 1, 0}, 10.0f);
    t->onFinished = Finished<SpringPosition::OnFinished>();
    probe->fail = true;
    EXPECT_THROW(t->Step(0.02f), brevix::ScriptException);
    EXPECT_EQ(SpringPosition::current, nullptr);
}

TEST_F(Springs, AnAnimatedColourRewritesItsWidgetEveryLateUpdate)
{
    OrmelEngine::GameObject* go = MakeObject("Tinted");
    auto* widget = go->AddComponent<Game::UIWidget>();
    auto* animated = go->AddComponent<Game::AnimatedColor>();
    EXPECT_TRUE(Same(widget->get_color(), OrmelEngine::Color{1, 1, 1, 1})) << "written once when enabled";
    animated->color = OrmelEngine::Color{0.2f, 0.4f, 0.6f, 0.8f};
    // Red written straight to the widget lasts until the next late update, which copies the stored
    // colour over it.
    widget->set_color(OrmelEngine::Color{1, 0, 0, 1});
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_TRUE(Same(widget->get_color(), OrmelEngine::Color{0.2f, 0.4f, 0.6f, 0.8f})) << "the stored colour wins";

    // The alpha goes to the widget found when it was enabled.
    auto* faded = MakeObject("Faded")->AddComponent<Game::UIWidget>();
    // Added after the widget, since the component looks for its widget at the moment it is
    // enabled.
    auto* alpha = faded->get_gameObject()->AddComponent<Game::AnimatedAlpha>();
    alpha->alpha = 0.25f;
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_FLOAT_EQ(faded->get_alpha(), 0.25f);
}
} // namespace springtest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::springtest::SpringProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Tests",
                    "SpringProbe", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::springtest::SpringProbe;
    // The name must match the string that the fixture's delegate lookup uses.
    d.AddMethod<&Self::Finished>("Finished", kMethodPublic);
    // callWhenFinished carries this same name, so renaming one without the other loses the
    // message.
    d.AddMethod<&Self::Arrived>("Arrived", kMethodPublic, {"sp"});
}

BREVIX_DEFINE_CLASS(uikittest::springtest::CountingScrollView, Game::UIScrollView, Game::kGameImage, "Tests",
                    "CountingScrollView", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::springtest::CountingScrollView;
    // Registered as virtual under the base method's name, so that the spring's call on a
    // UIScrollView ends up in the counting version.
    d.AddMethod<&Self::UpdateScrollbars>("UpdateScrollbars", kMethodPublic | kMethodVirtual, {"recalculateBounds"});
}
