// Sliders and scrollbars: jumping to and dragging the thumb, reversed ends, the grab band of thin
// thumbs, empty sliders, page scrolling and arrow repeats paced by a held local clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scriptapi/IMGUI/GUISlider.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"

namespace guislidertest
{
using namespace scriptguitest;

// Adds a held clock and two fresh styles to the GUI frame. Time stands still until a test moves it
// with At, so a repeat comes exactly when the test asks for one.
class GUISliders : public ScriptGUIFrame
{
protected:
    void SetUp() override
    {
        ScriptGUIFrame::SetUp();
        start = brevix::DateTime::Create(2026, 1, 1);
        oe::SystemClock::HoldAt(start);
        trough = Made<oe::GUIStyle>();
        thumb = Made<oe::GUIStyle>();
        // This identifier is static and outlives a test; a press left unreleased by one test must
        // not look like a held scrollbar to the next.
        oe::GUI::scrollControlID = 0;
    }
    void TearDown() override
    {
        // The hold is on the shared system clock, so it has to end here or later tests would find
        // time standing still.
        oe::SystemClock::Release();
        ScriptGUIFrame::TearDown();
    }
    void At(int milliseconds)
    {
        // Counted from start, not from the previous call: At(250) followed by At(260) moves the
        // clock by 10 ms.
        oe::SystemClock::HoldAt(start + brevix::TimeSpan::FromTicks(milliseconds * brevix::TimeSpan::TicksPerMillisecond));
    }
    // The caller passes the current value each time; only what the GUI remembers of the press,
    // such as the hot control, carries over between calls.
    float Slide(oe::EventType type, float x, float value, float from, float to, oe::Rect rect = {0, 0, 120, 20})
    {
        float result = 0;
        Pass(type, x, 10, [&] { result = oe::GUI::HorizontalSlider(rect, value, from, to, trough, thumb); });
        return result;
    }
    oe::Rect ThumbOf(float value, float from, float to, oe::Rect rect, bool horiz = true)
    {
        oe::SliderHandler handler{};
        // The size of 0 makes this a slider rather than a scrollbar. The geometry is asked for
        // directly, without an event pass.
        handler.ctor(rect, value, 0, from, to, trough, thumb, horiz, 1);
        return handler.ThumbRect();
    }

    brevix::DateTime start;
    oe::GUIStyle* trough = nullptr;
    oe::GUIStyle* thumb = nullptr;
};

TEST_F(GUISliders, APressJumpsTheThumbToThePointerAndADragMovesIt)
{
    thumb->set_fixedWidth(20);
    // The 20 wide thumb leaves 100 of the 120 pixels for 100 units, one pixel a unit. Centred on
    // the pointer at 50, it begins at 40.
    EXPECT_EQ(Slide(oe::EventType::MouseDown, 50, 0, 0, 100), 40.0f);
    EXPECT_NE(oe::GUIUtility::get_hotControl(), 0);
    // The pointer went from 50 to 60, so the value grows by the same 10 units.
    EXPECT_EQ(Slide(oe::EventType::MouseDrag, 60, 40, 0, 100), 50.0f);
    EXPECT_EQ(Slide(oe::EventType::MouseUp, 60, 50, 0, 100), 50.0f);
    EXPECT_EQ(oe::GUIUtility::get_hotControl(), 0);

    // Reversed ends: 0 sits at the right; the thumb spans the height whatever the padding.
    trough->get_padding()->set_top(5);
    trough->get_padding()->set_bottom(5);
    const oe::Rect reversed = ThumbOf(0, 100, 0, oe::Rect{0, 0, 120, 20});
    EXPECT_EQ(reversed.m_XMin + reversed.m_Width, 120.0f);
    EXPECT_EQ(reversed.m_YMin, 0.0f);
    EXPECT_EQ(reversed.m_Height, 20.0f);
}

TEST_F(GUISliders, ThinThumbsAreGrabbedInABandAndEmptyOrStylelessSlidersIgnorePresses)
{
    thumb->set_fixedWidth(4);
    // The thumb of value 0 covers x 0 to 4; its band reaches to 8.
    EXPECT_EQ(Slide(oe::EventType::MouseDown, 7, 0, 0, 100), 0.0f) << "grabbed, not jumped";
    // Releasing clears the hot control, so the next press is judged on its own.
    Slide(oe::EventType::MouseUp, 7, 0, 0, 100);
    EXPECT_GT(Slide(oe::EventType::MouseDown, 9, 0, 0, 100), 0.0f) << "outside the band it jumps";
    Slide(oe::EventType::MouseUp, 9, 0, 0, 100);

    // An empty slider draws its thumb at the start, with finite numbers, and ignores presses.
    const oe::Rect empty = ThumbOf(5, 5, 5, oe::Rect{10, 0, 120, 20});
    // From 5 to 5 there is no span to scale by, so the thumb falls back to the rect's left edge,
    // 10.
    EXPECT_EQ(empty.m_XMin, 10.0f);
    EXPECT_TRUE(std::isfinite(empty.m_Width));
    EXPECT_EQ(Slide(oe::EventType::MouseDown, 60, 5, 5, 5), 5.0f);
    EXPECT_EQ(oe::GUIUtility::get_hotControl(), 0);

    // Without a trough or without a thumb style the value comes back as it was.
    const struct
    {
        oe::GUIStyle* trough;
        oe::GUIStyle* thumb;
    } styleless[] = {{nullptr, thumb}, {trough, nullptr}};
    for (const auto& styles : styleless)
    {
        float unchanged = 0;
        Pass(oe::EventType::MouseDown, 60, 10, [&] {
            unchanged = oe::GUI::HorizontalSlider(oe::Rect{0, 0, 120, 20}, 33, 0, 100, styles.trough, styles.thumb);
        });
        EXPECT_EQ(unchanged, 33.0f) << (styles.trough == nullptr ? "no trough" : "no thumb");
        EXPECT_EQ(oe::GUIUtility::get_hotControl(), 0);
    }
}

TEST_F(GUISliders, AHeldTroughPressPagesThenRepeatsUntilTheThumbReachesThePointer)
{
    auto* noButton = Made<oe::GUIStyle>();
    float value = 0;
    // Unlike Slide, this feeds the value back in, so pages add up from one event to the next.
    auto scroll = [&](oe::EventType type) {
        Pass(type, 100, 10, [&] {
            value = oe::GUI::Scroller(oe::Rect{0, 0, 110, 20}, value, 10, 0, 100, trough, thumb, noButton, noButton,
                                      true);
        });
    };
    scroll(oe::EventType::MouseDown);
    // A page is nine tenths of the size: 10 gives 9.
    EXPECT_EQ(value, 9.0f);
    scroll(oe::EventType::Repaint);
    EXPECT_EQ(value, 9.0f) << "not before 250 ms";
    At(250);
    scroll(oe::EventType::Repaint);
    EXPECT_EQ(value, 18.0f);
    // Only 10 ms after the repeat at 250; the next one is due at 280, where the loop below begins.
    At(260);
    scroll(oe::EventType::Repaint);
    EXPECT_EQ(value, 18.0f) << "at most every 30 ms";
    std::vector<float> steps;
    // The limit of 1000 ms ends the loop even if the hot control is never released.
    for (int ms = 280; ms < 1000 && oe::GUIUtility::get_hotControl() != 0; ms += 30)
    {
        At(ms);
        scroll(oe::EventType::Repaint);
        steps.push_back(value);
    }
    EXPECT_EQ(oe::GUIUtility::get_hotControl(), 0) << "the thumb reached the pointer";
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(steps.empty());
    EXPECT_LE(steps.back(), 90.0f);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_LE(steps[i] - steps[i - 1], 9.0001f);
}

TEST_F(GUISliders, AnArrowStepsOnceAndRepeatsAfterAQuarterSecondWithinTheRange)
{
    auto* arrow = Made<oe::GUIStyle>();
    arrow->set_fixedWidth(15);
    float value = 85;
    auto scroll = [&](oe::EventType type, float x) {
        Pass(type, x, 10, [&] {
            value = oe::GUI::Scroller(oe::Rect{0, 0, 130, 20}, value, 10, 0, 100, trough, thumb, arrow, arrow, true);
        });
    };
    scroll(oe::EventType::MouseDown, 120);
    // The arrow covers x 115 to 130. The press only takes the hot control; the step itself comes
    // with the following repaint.
    EXPECT_EQ(value, 85.0f);
    EXPECT_NE(oe::GUIUtility::get_hotControl(), 0);
    scroll(oe::EventType::Repaint, 120);
    EXPECT_EQ(value, 90.0f) << "one step of 10, kept within rightValue - size";
    // Moved away from the upper limit of 90, where a repeat that came too early would not show.
    value = 50;
    scroll(oe::EventType::Repaint, 120);
    EXPECT_EQ(value, 50.0f);
    At(250);
    scroll(oe::EventType::Repaint, 120);
    EXPECT_EQ(value, 60.0f);
    scroll(oe::EventType::MouseUp, 120);
    EXPECT_EQ(oe::GUI::scrollControlID, 0) << "the arrow took the release";

    value = 3;
    scroll(oe::EventType::MouseDown, 5);
    scroll(oe::EventType::Repaint, 5);
    // One step down from 3 would give -7, which is raised to 0.
    EXPECT_EQ(value, 0.0f) << "never below leftValue";
    scroll(oe::EventType::MouseUp, 5);
}
} // namespace guislidertest
