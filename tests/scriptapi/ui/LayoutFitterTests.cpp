// The content size fitter and the aspect ratio fitter on real rect transforms: the sizes they
// give their own rect for each mode, under parents of known size, and what they queue.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scriptapi/ui/AspectRatioFitter.h"
#include "scriptapi/ui/ContentSizeFitter.h"
#include "scriptapi/ui/LayoutElement.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace layoutfittertest
{
namespace UIs = OrmelEngine::UI;
using OrmelEngine::Vector2;

// The tests build small trees of rect transforms, change a fitter through its setters and compare
// the resulting size with a worked value. The content size fitter queues a layout, so its result
// is read after Frame(). The aspect ratio fitter writes its rect inside the setter, so its result
// is read at once and the queue must stay empty.
class FitterScene : public uitest::GraphicScene
{
protected:
    static OrmelEngine::RectTransform* RectOf(OrmelEngine::Component* component)
    {
        return static_cast<OrmelEngine::RectTransform*>(component->get_transform());
    }
    // Counts the marks in the registry's one shared queue, whoever made them, so a test runs
    // Frame() after its setup before it compares counts.
    static int QueuedLayouts()
    {
        return UIs::CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Count();
    }
    static void ExpectVector(Vector2 actual, Vector2 expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    }
};

TEST_F(FitterScene, ContentSizeFitterTakesTheReportedSizeOnTheAxesItFits)
{
    Ormel::GameObject* parent = Make("parent", m_Root, {}, Vector2f(300, 200));
    Ormel::GameObject* fitted =
        Make("fitted", parent, {UIs::LayoutElement::StaticClass(), UIs::ContentSizeFitter::StaticClass()});
    auto* element = Script<UIs::LayoutElement>(fitted);
    auto* fitter = Script<UIs::ContentSizeFitter>(fitted);
    OrmelEngine::RectTransform* rect = RectOf(fitter);
    element->set_preferredWidth(120);
    // The minimum and preferred heights differ so that a result of 40 can only come from the
    // minimum.
    element->set_minHeight(40);
    element->set_preferredHeight(70);
    Frame();

    // Unconstrained on both axes: the element's sizes change nothing.
    ExpectVector(rect->get_sizeDelta(), Vector2{100, 50}, "unconstrained");
    EXPECT_EQ(QueuedLayouts(), 0);

    fitter->set_horizontalFit(UIs::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(QueuedLayouts(), 1) << "a real change queues the layout";
    fitter->set_verticalFit(UIs::ContentSizeFitter::FitMode::MinSize);
    Frame();
    EXPECT_FLOAT_EQ(rect->get_rect().get_width(), 120);
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), 40);
    fitter->set_horizontalFit(UIs::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(QueuedLayouts(), 0) << "the same mode again is no change";

    // Stretched across the 300-wide parent, the width comes from the size delta.
    rect->set_anchorMin(Vector2{0, 0.5f});
    // Only the x anchors spread apart; the y anchors still meet at 0.5, so the fitted height is
    // unaffected.
    rect->set_anchorMax(Vector2{1, 0.5f});
    Frame();
    // A size delta is the size minus the span between the anchors: 120 - 300 = -180. Left at 120,
    // the rect would be 420 wide.
    EXPECT_FLOAT_EQ(rect->get_sizeDelta().x, -180);
    EXPECT_FLOAT_EQ(rect->get_rect().get_width(), 120);

    // Disabled, it lets the size be, and a new preferred size changes nothing.
    fitter->set_enabled(false);
    // Takes what disabling queued, so that the next frame shows the effect of the new preferred
    // width alone.
    Frame();
    element->set_preferredWidth(150);
    Frame();
    EXPECT_FLOAT_EQ(rect->get_rect().get_width(), 120);
}

TEST_F(FitterScene, AspectRatioFitterSizesItsRectAtOnceForEachMode)
{
    using Mode = UIs::AspectRatioFitter::AspectMode;
    struct Case
    {
        Mode mode;
        float ratio;
        Vector2f start;
        // Expected result as a size delta. At ratio 1 in 400 x 300, fitting gives 300 x 300, which
        // is (-100, 0) against the stretched anchors, and enveloping gives 400 x 400, which is (0,
        // 100). At ratio 2, fitting gives 400 x 200, so (0, -100).
        Vector2 sizeDelta;
    };
    // In a parent of 400 x 300 (the element's anchors meet at a point except in the fit modes).
    const Case cases[] = {
        {Mode::WidthControlsHeight, 2, Vector2f(300, 10), Vector2{300, 150}},
        {Mode::HeightControlsWidth, 2, Vector2f(10, 150), Vector2{300, 150}},
        {Mode::FitInParent, 1, Vector2f(10, 10), Vector2{-100, 0}},
        {Mode::EnvelopeParent, 1, Vector2f(10, 10), Vector2{0, 100}},
        {Mode::FitInParent, 2, Vector2f(10, 10), Vector2{0, -100}},
        {Mode::None, 2, Vector2f(10, 20), Vector2{10, 20}},
    };
    Ormel::GameObject* parent = Make("parent", m_Root, {}, Vector2f(400, 300));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string((int)c.mode) + " ratio " + std::to_string(c.ratio));
        Ormel::GameObject* fitted = Make("fitted", parent, {UIs::AspectRatioFitter::StaticClass()}, c.start);
        auto* fitter = Script<UIs::AspectRatioFitter>(fitted);
        // Drains the marks made by creating the object; otherwise the count of 0 below would
        // include them.
        Frame();
        fitter->set_aspectRatio(c.ratio);
        fitter->set_aspectMode(c.mode);
        ExpectVector(RectOf(fitter)->get_sizeDelta(), c.sizeDelta, "at once");
        EXPECT_EQ(QueuedLayouts(), 0) << "nothing goes through the rebuilder";
        // A new object for each case keeps anchors and sizes left by one mode out of the next.
        DestroyObjectHighLevel(fitted);
    }
}

TEST_F(FitterScene, AspectRatioFitterFollowsRatioChangesAndLeavesBadRatiosAlone)
{
    using Mode = UIs::AspectRatioFitter::AspectMode;
    Ormel::GameObject* parent = Make("parent", m_Root, {}, Vector2f(400, 300));
    Ormel::GameObject* fitted = Make("fitted", parent, {UIs::AspectRatioFitter::StaticClass()}, Vector2f(300, 10));
    auto* fitter = Script<UIs::AspectRatioFitter>(fitted);
    OrmelEngine::RectTransform* rect = RectOf(fitter);
    fitter->set_aspectMode(Mode::WidthControlsHeight);
    Frame();
    fitter->set_aspectRatio(4);
    // 300 wide at ratio 4 gives 300 / 4 = 75, with no frame in between.
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), 75);
    EXPECT_EQ(QueuedLayouts(), 0);
    // A new width: the height follows it through the rect's own change.
    rect->SetSizeWithCurrentAnchors(OrmelEngine::RectTransform::Axis::Horizontal, 200);
    // 200 / 4 = 50, though no fitter setter was called.
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), 50);

    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(bad);
        for (Mode mode : {Mode::WidthControlsHeight, Mode::HeightControlsWidth, Mode::FitInParent})
        {
            // The mode is applied while the ratio is still valid, so the values saved next are a
            // proper layout to compare with.
            fitter->set_aspectMode(mode);
            const Vector2 before = rect->get_sizeDelta(), anchorMax = rect->get_anchorMax();
            fitter->set_aspectRatio(bad);
            // Runs the sizing directly too, so the check holds even if the setter did not get that
            // far.
            fitter->UpdateRect();
            ExpectVector(rect->get_sizeDelta(), before, "size kept");
            ExpectVector(rect->get_anchorMax(), anchorMax, "anchors kept");
            EXPECT_TRUE(std::isfinite(rect->get_rect().get_width()) && std::isfinite(rect->get_rect().get_height()));
            // Restores a usable ratio before the next mode is applied.
            fitter->set_aspectRatio(1);
        }
    }

    // Without a rect-transform parent the parent counts as empty.
    Ormel::GameObject* alone = Make("alone", nullptr, {UIs::AspectRatioFitter::StaticClass()}, Vector2f(30, 40));
    auto* lonely = Script<UIs::AspectRatioFitter>(alone);
    lonely->set_aspectMode(Mode::FitInParent);
    // Fitting into a 0 x 0 parent replaces the starting 30 x 40 with zero.
    ExpectVector(RectOf(lonely)->get_sizeDelta(), Vector2{0, 0}, "no parent");

    // Disabled, a change of ratio or mode does nothing.
    fitter->set_aspectMode(Mode::WidthControlsHeight);
    fitter->set_enabled(false);
    Frame();
    const float height = rect->get_rect().get_height();
    // The loop left the ratio at 1, so an enabled fitter would now cut the height to an eighth of
    // the width.
    fitter->set_aspectRatio(8);
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), height);
}
} // namespace layoutfittertest
