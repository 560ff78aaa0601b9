// The canvas calls as scripts make them: a rect transform's setters that act only beyond the
// layout's tolerance and tell changed children before the transform itself, pixel snapping only
// under screen canvases, and a renderer's depth once its canvas has batched it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "tests/Runtime/UI/UITestSupport.h"

namespace canvascalltest
{
namespace oe = OrmelEngine;
typedef std::vector<std::string> Strings;

oe::RectTransform* Script(Ormel::GameObject* gameObject)
{
    return static_cast<oe::RectTransform*>(ScriptObjectFor(RectOf(gameObject)));
}

// Any name other than the four compared falls through to the pivot, here and in Get. A misspelt
// name in a case would quietly test the pivot instead of failing.
void Set(oe::RectTransform* rect, const char* value, oe::Vector2 v)
{
    const std::string name = value;
    if (name == "anchorMin")
        rect->set_anchorMin(v);
    else if (name == "anchorMax")
        rect->set_anchorMax(v);
    else if (name == "anchoredPosition")
        rect->set_anchoredPosition(v);
    else if (name == "sizeDelta")
        rect->set_sizeDelta(v);
    else
        rect->set_pivot(v);
}

oe::Vector2 Get(oe::RectTransform* rect, const char* value)
{
    const std::string name = value;
    if (name == "anchorMin")
        return rect->get_anchorMin();
    if (name == "anchorMax")
        return rect->get_anchorMax();
    if (name == "anchoredPosition")
        return rect->get_anchoredPosition();
    if (name == "sizeDelta")
        return rect->get_sizeDelta();
    return rect->get_pivot();
}

TEST(CanvasCalls, ASetterWithinTheToleranceStoresNothingAndTellsNoOne)
{
    struct Case
    {
        const char* value;
        // The stored value must itself lie beyond the tolerance from what a new panel starts with;
        // otherwise the first Set would be ignored too and the case would start from the wrong
        // value.
        oe::Vector2 stored, set;
        bool changes;
    };
    // At 1 the limit is 0.00008: a step of 0.00001 is ignored and one of 0.001 is taken. At 100000
    // it is 100000 * 0.000001 = 0.1, so 0.05 is ignored and 0.2 taken. A difference of exactly
    // 0.00008 from zero already counts as a change.
    const Case cases[] = {
        {"anchoredPosition", {1.00001f, 1.0f}, {1.0f, 1.0f}, false},
        {"anchoredPosition", {1.0f, 1.0f}, {1.001f, 1.0f}, true},
        // The tolerance grows with the values: a millionth of the larger.
        {"sizeDelta", {100000.0f, 200.0f}, {100000.05f, 200.0f}, false},
        {"sizeDelta", {100000.0f, 200.0f}, {100000.2f, 200.0f}, true},
        // Near zero it is 0.00008, on either component.
        {"pivot", {0.5f, 0.0f}, {0.5f, 0.00007f}, false},
        {"pivot", {0.5f, 0.0f}, {0.5f, 0.00008f}, true},
        {"anchorMin", {0.2f, 0.2f}, {0.20005f, 0.19995f}, false},
        {"anchorMax", {0.8f, 0.8f}, {0.8f, 0.9f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.value) + (c.changes ? " changed" : " unchanged"));
        Ormel::GameObject* panel = MakeUIObject("panel");
        oe::RectTransform* rect = Script(panel);
        Set(rect, c.value, c.stored);
        const Rectf before = RectOf(panel)->GetRect();
        // Storing the starting value sends messages of its own, so they are cleared between the
        // two sets.
        CanvasMessages().clear();
        Set(rect, c.value, c.set);
        const oe::Vector2 read = Get(rect, c.value);
        // The comparison is exact on purpose: an ignored set must leave the stored numbers
        // untouched, and being close to them would not prove that.
        const oe::Vector2 expected = c.changes ? c.set : c.stored;
        EXPECT_EQ(read.x, expected.x);
        EXPECT_EQ(read.y, expected.y);
        // Silence is checked for the ignored sets only; which messages a real change sends is the
        // next test's subject.
        if (!c.changes)
        {
            EXPECT_EQ(CanvasMessages(), Strings{});
            EXPECT_EQ(RectOf(panel)->GetRect().width, before.width);
        }
        DestroyUIObject(panel);
    }
}

TEST(CanvasCalls, ARealChangeLaysOutAndTellsEachChangedChildThenTheTransform)
{
    Ormel::GameObject* parent = MakeUIObject("parent");
    Ormel::GameObject* stretched = MakeUIObject("stretched", parent);
    Ormel::GameObject* fixed = MakeUIObject("fixed", parent);
    // With anchors from 0 to 1 and a size delta of 0, this child takes exactly its parent's size.
    // Setting the parent to 300 by 40 below must therefore make it 40 high without a call on the
    // child.
    Script(stretched)->set_anchorMin(oe::Vector2{0.0f, 0.0f});
    Script(stretched)->set_anchorMax(oe::Vector2{1.0f, 1.0f});
    Script(stretched)->set_sizeDelta(oe::Vector2{0.0f, 0.0f});
    // The three setters above have already told the child of changes; only what the parent's
    // resize sends may be left to compare.
    CanvasMessages().clear();

    Script(parent)->set_sizeDelta(oe::Vector2{300.0f, 40.0f});
    EXPECT_EQ(Script(parent)->get_rect().m_Width, 300.0f);
    EXPECT_EQ(Script(stretched)->get_rect().m_Height, 40.0f);
    // The fixed child's rectangle stays: it hears nothing of dimensions.
    EXPECT_EQ(CanvasMessagesNamed("OnRectTransformDimensionsChange"),
              (Strings{"stretched OnRectTransformDimensionsChange", "parent OnRectTransformDimensionsChange"}));
    // This child keeps the anchors it was made with, which do not stretch, so its width stays 100
    // while the parent's becomes 300.
    EXPECT_EQ(Script(fixed)->get_rect().m_Width, 100.0f);
    DestroyUIObject(parent);
}

TEST(CanvasCalls, PixelsSnapOnlyUnderScreenCanvasesAndANullRectIsEmpty)
{
    // Half of each side, 512 and 384, is a whole number. The expected values below round about a
    // whole-pixel origin and would not hold for an odd screen size.
    UseScreenSize(1024, 768);
    Ormel::GameObject* root = MakeUIObject("root", nullptr, {kClassCanvas});
    auto* canvas = ComponentOf<UI::Canvas>(root);
    canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    // The canvas takes its own rectangle from the screen before anything below it is measured.
    canvas->UpdateRectTransform(false);
    Ormel::GameObject* element = MakeUIObject("element", root);
    Script(element)->set_sizeDelta(oe::Vector2{10.6f, 20.2f});
    auto* scriptCanvas = static_cast<oe::Canvas*>(ScriptObjectFor(canvas));

    struct Case
    {
        UI::CanvasRenderMode mode;
        float scale;
        bool snaps;
    };
    for (const Case& c : {Case{UI::kCanvasScreenSpaceOverlay, 1.0f, true}, Case{UI::kCanvasScreenSpaceOverlay, 2.0f, true},
                          Case{UI::kCanvasWorldSpace, 1.0f, false}})
    {
        canvas->SetRenderMode(c.mode);
        canvas->SetScaleFactor(c.scale);
        const oe::Rect rect = oe::RectTransformUtility::PixelAdjustRect(Script(element), scriptCanvas);
        // Each edge snaps on its own, about the canvas's whole-pixel origin.
        const float half = 10.6f / 2.0f * c.scale;
        // At scale 1 half the width is 5.3: the edges round to 5 and -5, and 10.6 becomes 10. At
        // scale 2 half is 10.6: the edges round to 11 and -11, and 22 / 2 gives 11. In world space
        // 10.6 stays.
        const float width = c.snaps ? (std::floor(half + 0.5f) - std::floor(-half + 0.5f)) / c.scale : 10.6f;
        EXPECT_NEAR(rect.m_Width, width, 1e-4f) << c.mode << " at " << c.scale;
        const oe::Vector2 point = oe::RectTransformUtility::PixelAdjustPoint(oe::Vector2{3.3f, 0.0f},
                                                                             Script(element), scriptCanvas);
        // The point is rounded in scaled pixels and divided back: 3.3 becomes 3 at scale 1, and
        // 6.6 becomes 7, so 3.5, at scale 2.
        EXPECT_NEAR(point.x, c.snaps ? std::floor(3.3f * c.scale + 0.5f) / c.scale : 3.3f, 1e-4f) << c.mode;
    }
    const oe::Rect none = oe::RectTransformUtility::PixelAdjustRect(nullptr, scriptCanvas);
    EXPECT_EQ(none.m_XMin, 0.0f);
    EXPECT_EQ(none.m_YMin, 0.0f);
    EXPECT_EQ(none.m_Width, 0.0f);
    EXPECT_EQ(none.m_Height, 0.0f);
    // Even a point this far off is reported as contained when there is no rect transform to test
    // it against.
    EXPECT_TRUE(oe::RectTransformUtility::RectangleContainsScreenPoint(nullptr, oe::Vector2{-5.0f, 1e6f}, nullptr));
    DestroyUIObject(root);
}

TEST(CanvasCalls, ARenderersDepthIsMinusOneUntilItsCanvasBatchesIt)
{
    UseScreenSize(1024, 768);
    Ormel::GameObject* root = MakeUIObject("root", nullptr, {kClassCanvas});
    Ormel::GameObject* first = MakeUIObject("first", root, {kClassCanvasRenderer});
    Ormel::GameObject* second = MakeUIObject("second", root, {kClassCanvasRenderer});
    // The depth is read through the script object on each call, so the checks before and after
    // batching see the current value.
    auto depth = [](Ormel::GameObject* element) {
        return static_cast<oe::CanvasRenderer*>(ScriptObjectFor(ComponentOf<UI::CanvasRenderer>(element)))
            ->get_absoluteDepth();
    };
    EXPECT_EQ(depth(first), -1);
    EXPECT_EQ(depth(second), -1);
    ComponentOf<UI::Canvas>(root)->PrepareBatches();
    // The exact numbers are left open. What must hold is that batched renderers leave -1 and that
    // their order follows that of the siblings.
    EXPECT_GE(depth(first), 0);
    EXPECT_GT(depth(second), depth(first)) << "later siblings draw over earlier ones";
    DestroyUIObject(root);
}
} // namespace canvascalltest
