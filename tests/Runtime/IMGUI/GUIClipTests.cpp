// The clip stack's coordinates, its refusals and reports, the GUI matrix and the temporary
// content.

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Input/InputEvent.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Builds the event that each GUIClip test hands to the clip stack. The stack rewrites
// mousePosition and delta in this same object, so the tests read their results from the event
// itself.
InputEvent ClipTestEvent(EventType type, Vector2f position, Vector2f delta = Vector2f(0.0f, 0.0f))
{
    InputEvent event;
    event.type = type;
    event.mousePosition = position;
    event.delta = delta;
    return event;
}

// Passed for both vector arguments of Push, so that a group's coordinates follow from its
// rectangle alone.
const Vector2f kNoOffset(0.0f, 0.0f);

TEST(GUIClip, APushedGroupMovesThePointerIntoItsCoordinates)
{
    // BeginOnGUI leaves the pointer at (110, 60). The push subtracts the group's corner (100, 50),
    // which gives (10, 10), and once the stack is unwound the event holds its first position
    // again.
    GUIClipState clip;
    InputEvent event = ClipTestEvent(kMouseDown, Vector2f(110.0f, 60.0f));
    clip.BeginOnGUI(event);
    EXPECT_EQ(event.mousePosition.x, 110.0f);
    clip.Push(event, Rectf(100.0f, 50.0f, 200.0f, 100.0f), kNoOffset, kNoOffset, false);
    EXPECT_EQ(event.mousePosition.x, 10.0f);
    EXPECT_EQ(event.mousePosition.y, 10.0f);
    EXPECT_EQ(clip.mouseInVisibleRect, 1);
    // The visible rectangle is in the group's own coordinates, so it starts at (0, 0) and not at
    // (100, 50).
    const Rectf visible = clip.GetVisibleRect();
    EXPECT_EQ(visible.x, 0.0f);
    EXPECT_EQ(visible.y, 0.0f);
    EXPECT_EQ(visible.width, 200.0f);
    EXPECT_EQ(visible.height, 100.0f);
    clip.Pop(event);
    clip.EndOnGUI(event);
    EXPECT_EQ(event.mousePosition.x, 110.0f);
    EXPECT_EQ(event.mousePosition.y, 60.0f);
}

TEST(GUIClip, AGroupIsCutByItsParentOnly)
{
    GUIClipState clip;
    InputEvent event = ClipTestEvent(kRepaint, Vector2f(0.0f, 0.0f));
    clip.BeginOnGUI(event);
    // At the top level the root reaches far off screen: nothing is cut.
    clip.Push(event, Rectf(-20.0f, 0.0f, 100.0f, 100.0f), kNoOffset, kNoOffset, false);
    EXPECT_EQ(clip.GetTop().visibleArea.width, 100.0f);
    EXPECT_EQ(clip.GetTop().scrollOffset.x, 0.0f);
    clip.Pop(event);

    // The inner group spans x from -20 to 80 and its parent 0 to 50, so 50 units stay visible. The
    // 20 units cut off on the left are kept as a scroll offset of -20, which leaves local
    // coordinates counted from the group's uncut corner.
    clip.Push(event, Rectf(0.0f, 0.0f, 50.0f, 50.0f), kNoOffset, kNoOffset, false);
    clip.Push(event, Rectf(-20.0f, 0.0f, 100.0f, 100.0f), kNoOffset, kNoOffset, false);
    EXPECT_EQ(clip.GetTop().visibleArea.width, 50.0f);
    EXPECT_EQ(clip.GetTop().scrollOffset.x, -20.0f);
    // Local x 20 is the first visible column: 20 - 20 = 0 on the parent's left edge.
    const Vector2f edge = clip.Unclip(Vector2f(20.0f, 0.0f));
    EXPECT_EQ(edge.x, 0.0f);
    EXPECT_EQ(edge.y, 0.0f);
    // A pointer left of the parent is outside the visible area.
    EXPECT_EQ(clip.mouseInVisibleRect, 1);
    clip.Pop(event);
    clip.Pop(event);
}

TEST(GUIClip, RefusedPopsAndPushesAreReported)
{
    LogRecorder log;
    GUIClipState clip;
    InputEvent event = ClipTestEvent(kMouseDown, Vector2f(0.0f, 0.0f));
    clip.BeginOnGUI(event);
    // Only the root entry is on the stack here. The pop is refused with a report and the root
    // stays, hence a count of 1.
    clip.Pop(event);
    EXPECT_EQ(log.CountContaining("Invalid GUIClip stack popping"), 1);
    EXPECT_EQ(clip.GetCount(), 1);

    // Clear removes the root too, and a push needs an entry to be cut by, so it is refused and the
    // count stays 0.
    clip.Clear();
    clip.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), kNoOffset, kNoOffset, false);
    EXPECT_EQ(log.CountContaining("GUIClip pushing empty stack not allowed."), 1);
    EXPECT_EQ(clip.GetCount(), 0);
}

TEST(GUIClip, AnUnbalancedPushIsReportedAtTheEndExceptForIgnoredAndUsedEvents)
{
    const char* const kPushingMore =
        "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)";
    const struct
    {
        EventType type;
        int reports;
    } cases[] = {{kMouseDown, 1}, {kRepaint, 1}, {kIgnore, 0}, {kUsed, 0}};
    for (const auto& c : cases)
    {
        // A new recorder for each case keeps the reports of one event type out of the next count.
        LogRecorder log;
        GUIClipState clip;
        InputEvent event = ClipTestEvent(c.type, Vector2f(0.0f, 0.0f));
        clip.BeginOnGUI(event);
        clip.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), kNoOffset, kNoOffset, false);
        clip.EndOnGUI(event);
        EXPECT_EQ(log.CountContaining(kPushingMore), c.reports) << "type " << (int)c.type;

        // The next call starts clean.
        log.Clear();
        // The group left over from the first round must not survive: BeginOnGUI starts again with
        // the root alone, whatever the event type.
        clip.BeginOnGUI(event);
        EXPECT_EQ(clip.GetCount(), 1);
        clip.EndOnGUI(event);
        EXPECT_TRUE(log.Empty()) << log.Texts();
    }
}

TEST(GUIClip, AScrollWheelKeepsItsAmountOtherEventsGetLocalDeltas)
{
    GUIClipState clip;
    InputEvent wheel = ClipTestEvent(kScrollWheel, Vector2f(50.0f, 50.0f), Vector2f(0.0f, 3.0f));
    clip.BeginOnGUI(wheel);
    clip.Push(wheel, Rectf(10.0f, 10.0f, 100.0f, 100.0f), kNoOffset, kNoOffset, false);
    clip.Pop(wheel);
    clip.EndOnGUI(wheel);
    EXPECT_EQ(wheel.delta.x, 0.0f);
    EXPECT_EQ(wheel.delta.y, 3.0f);

    // A drag under a matrix that doubles everything moves half as far in local coordinates.
    InputEvent drag = ClipTestEvent(kMouseDrag, Vector2f(50.0f, 50.0f), Vector2f(4.0f, 0.0f));
    clip.BeginOnGUI(drag);
    // Halving applies to both values: the delta goes from 4 to 2 and the pointer from 50 to 25.
    // EndOnGUI then gives the delta its 4 back.
    Matrix4x4f doubled;
    Matrix4x4SetScale(doubled, Vector3f(2.0f, 2.0f, 1.0f));
    clip.SetMatrix(drag, doubled);
    EXPECT_EQ(drag.delta.x, 2.0f);
    EXPECT_EQ(drag.mousePosition.x, 25.0f);
    clip.EndOnGUI(drag);
    EXPECT_EQ(drag.delta.x, 4.0f);
}

TEST(GUIClip, AMatrixWithoutInverseIsRefused)
{
    LogRecorder log;
    GUIClipState clip;
    InputEvent event = ClipTestEvent(kMouseDown, Vector2f(0.0f, 0.0f));
    clip.BeginOnGUI(event);
    // A translation is set first because it differs from the identity, so the last check can tell
    // a kept matrix from a reset one.
    Matrix4x4f moved;
    Matrix4x4SetTranslate(moved, Vector3f(5.0f, 0.0f, 0.0f));
    clip.SetMatrix(event, moved);
    Matrix4x4f flat;
    // A zero scale on z makes the determinant 0, so no inverse exists to take the pointer into
    // local coordinates.
    Matrix4x4SetScale(flat, Vector3f(1.0f, 1.0f, 0.0f));
    clip.SetMatrix(event, flat);
    EXPECT_EQ(log.CountContaining("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be "
                                  "invertible. Did you scale by 0 on Z-axis?"),
              1);
    EXPECT_TRUE(Matrix4x4CompareApproximately(clip.GetMatrix(), moved, 1e-6f));
}

TEST(GUIContent, ANullContentWarnsAndGivesEmptyTexts)
{
    LogRecorder log;
    // The array has no terminating zero, so textLength alone tells where the text ends.
    const uint16_t text[] = {'h', 'i'};
    ScriptGUIContentView view;
    view.text = text;
    view.textLength = 2;
    view.image = 42;
    GUIContent& filled = GetTempNativeGUIContent(&view);
    EXPECT_EQ(filled.text, text);
    EXPECT_EQ(filled.textLength, 2);
    EXPECT_EQ(filled.tooltipLength, 0);
    EXPECT_EQ(filled.image, 42);
    EXPECT_TRUE(log.Empty());

    // The checks on the filled content come before this call, so they hold even if both calls
    // return the same object.
    GUIContent& empty = GetTempNativeGUIContent(nullptr);
    EXPECT_EQ(log.CountContaining("GUIContent is null. Use GUIContent.none."), 1);
    EXPECT_EQ(log.GetMessages()[0].mode, (uint32_t)kLogModeWarning);
    EXPECT_EQ(empty.textLength, 0);
    EXPECT_EQ(empty.tooltipLength, 0);
    EXPECT_EQ(empty.image, 0);
}
} // namespace
