// The script classes of canvases over real native components: a rect transform's corners,
// insets from a parent edge and sizing with the current anchors; the canvas's values and its
// will-render event.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace canvasscripttest
{
// Subscribers of the will-render event: each records its name; the raising one raises.
struct WillRenderListeners : brevix::Object
{
    // One list is shared by all the listeners and by the tests in this program, so a test clears
    // it before it counts calls.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    static void First() { Calls().push_back("first"); }
    static void Raising()
    {
        // The name is recorded before the exception, so the list shows that this subscriber was
        // reached.
        Calls().push_back("raising");
        brevix::RaiseInvalidCast("stop");
    }
    static void Last() { Calls().push_back("last"); }
    // The argument is the rect transform whose properties are to be applied again. Recording its
    // object's name shows that the event passed the right one.
    static void Reapply(OrmelEngine::RectTransform* driven)
    {
        Calls().push_back("reapply " + brevix::ToUtf8(driven->get_gameObject()->get_name()));
    }
    BREVIX_CLASS(WillRenderListeners)
};
} // namespace canvasscripttest

// The delegates below find these methods by name and parameter count, so a listener has to be
// registered here before a test can subscribe it.
BREVIX_DEFINE_CLASS(canvasscripttest::WillRenderListeners, brevix::Object, coretest::kImage, "CanvasTests",
                    "WillRenderListeners", brevix::kTypePublic)
{
    d.AddMethod<&canvasscripttest::WillRenderListeners::First>("First", brevix::kMethodPublic);
    d.AddMethod<&canvasscripttest::WillRenderListeners::Raising>("Raising", brevix::kMethodPublic);
    d.AddMethod<&canvasscripttest::WillRenderListeners::Last>("Last", brevix::kMethodPublic);
    d.AddMethod<&canvasscripttest::WillRenderListeners::Reapply>("Reapply", brevix::kMethodPublic, {"driven"});
}

namespace
{
using canvasscripttest::WillRenderListeners;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// The target is null because the listeners are static, and the 0 is the number of parameters
// looked for. Reapply takes one and so can't be made through this helper.
OrmelEngine::Canvas::WillRenderCanvases* Listener(const char* name)
{
    return brevix::NewDelegate<OrmelEngine::Canvas::WillRenderCanvases>(
        nullptr, brevix::ClassFindMethod(WillRenderListeners::StaticClass(), name, 0));
}

// The objects are remembered by instance ID, so one that a test has already destroyed is found
// missing at the end and passed over, where a kept pointer would dangle.
class CanvasScripts : public ::testing::Test
{
protected:
    ~CanvasScripts() override
    {
        for (InstanceID identifier : m_Made)
            if (Object* gameObject = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(gameObject);
    }
    // Only a rect transform is added here; tests add the canvas, renderer or group they need
    // afterwards. A parent is attached once the object is active.
    Ormel::GameObject* Make(const char* name, Ormel::GameObject* parent = nullptr)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
        gameObject->Activate();
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform(), false);
        m_Made.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    // Answers the script-side rect transform. The cast is unchecked, but the component was looked
    // up by exactly that class.
    static OrmelEngine::RectTransform* Rect(Ormel::GameObject* gameObject)
    {
        return static_cast<OrmelEngine::RectTransform*>(
            ScriptObjectFor(gameObject->QueryComponentExactClass(kClassRectTransform)));
    }

private:
    std::vector<InstanceID> m_Made;
};

// Values are compared by gtest's float rule, within four units in the last place, since they come
// out of arithmetic and may not be exact.
void ExpectVector(const Vector3& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}
} // namespace

TEST_F(CanvasScripts, CornersGoClockwiseFromTheLowerLeftAndShortArraysAreRefused)
{
    OrmelEngine::RectTransform* rect = Rect(Make("panel"));
    rect->set_sizeDelta(Vector2{100.0f, 50.0f});
    // One element more than needed: the marker of 7s in the fifth must survive, which shows that
    // just four corners are written.
    brevix::Array<Vector3>* corners = brevix::NewArray<Vector3>(5);
    (*corners)[4] = Vector3{7.0f, 7.0f, 7.0f};
    rect->GetLocalCorners(corners);
    // A size of 100 by 50 about a centred pivot gives x of -50 and 50 and y of -25 and 25. From
    // the lower left the corners go up, right and down.
    ExpectVector((*corners)[0], -50.0f, -25.0f, 0.0f);
    ExpectVector((*corners)[1], -50.0f, 25.0f, 0.0f);
    ExpectVector((*corners)[2], 50.0f, 25.0f, 0.0f);
    ExpectVector((*corners)[3], 50.0f, -25.0f, 0.0f);
    ExpectVector((*corners)[4], 7.0f, 7.0f, 7.0f);

    // World corners include the position, so the lower left moves from -50 to -50 + 10 = -40.
    rect->set_localPosition(Vector3{10.0f, 0.0f, 0.0f});
    rect->GetWorldCorners(corners);
    ExpectVector((*corners)[0], -40.0f, -25.0f, 0.0f);

    // An array that is too short is refused whole: the message is logged and the first element
    // keeps its 1, 2, 3, so no corner is written before the length check.
    brevix::Array<Vector3>* three = brevix::NewArray<Vector3>(3);
    (*three)[0] = Vector3{1.0f, 2.0f, 3.0f};
    ConsoleCapture console;
    rect->GetWorldCorners(three);
    EXPECT_TRUE(console.Contains("Calling GetWorldCorners with an array that is null or has less than 4 elements."));
    ExpectVector((*three)[0], 1.0f, 2.0f, 3.0f);
    // Null is handled like a short array, by a message and not by an exception.
    rect->GetLocalCorners(nullptr);
    EXPECT_TRUE(console.Contains("Calling GetLocalCorners with an array that is null or has less than 4 elements."));
}

TEST_F(CanvasScripts, SizesFollowTheParentAndItsEdges)
{
    Ormel::GameObject* parent = Make("parent");
    Rect(parent)->set_sizeDelta(Vector2{400.0f, 300.0f});
    OrmelEngine::RectTransform* rect = Rect(Make("child", parent));
    // The x anchors span half of the parent's 400, which is 200 already, so a width of 200 needs a
    // size delta of 0. The y anchors coincide and span nothing, so there the size delta is the
    // height itself.
    rect->set_anchorMin(Vector2{0.25f, 0.5f});
    rect->set_anchorMax(Vector2{0.75f, 0.5f});
    rect->SetSizeWithCurrentAnchors(OrmelEngine::RectTransform::Axis::Horizontal, 200.0f);
    EXPECT_FLOAT_EQ(rect->get_sizeDelta().x, 0.0f);
    rect->SetSizeWithCurrentAnchors(OrmelEngine::RectTransform::Axis::Vertical, 200.0f);
    EXPECT_FLOAT_EQ(rect->get_sizeDelta().y, 200.0f);

    // Both x anchors move to the chosen edge. The pivot, at half the width, then lies 10 + 100 *
    // 0.5 = 60 inside it, which is -60 from the right edge and 60 from the left.
    rect->SetInsetAndSizeFromParentEdge(OrmelEngine::RectTransform::Edge::Right, 10.0f, 100.0f);
    EXPECT_EQ(rect->get_anchorMin().x, 1.0f);
    EXPECT_EQ(rect->get_anchorMax().x, 1.0f);
    EXPECT_EQ(rect->get_sizeDelta().x, 100.0f);
    EXPECT_EQ(rect->get_anchoredPosition().x, -60.0f);
    rect->SetInsetAndSizeFromParentEdge(OrmelEngine::RectTransform::Edge::Left, 10.0f, 100.0f);
    EXPECT_EQ(rect->get_anchorMin().x, 0.0f);
    EXPECT_EQ(rect->get_anchoredPosition().x, 60.0f);
    // Top changes only the y components.
    const Vector2 before = rect->get_anchoredPosition();
    // An inset of 0 and a height of 30 put the pivot 0 + 30 * 0.5 = 15 below the top, so y is -15.
    rect->SetInsetAndSizeFromParentEdge(OrmelEngine::RectTransform::Edge::Top, 0.0f, 30.0f);
    EXPECT_EQ(rect->get_anchoredPosition().x, before.x);
    EXPECT_EQ(rect->get_anchorMin().y, 1.0f);
    EXPECT_EQ(rect->get_sizeDelta().y, 30.0f);
    EXPECT_EQ(rect->get_anchoredPosition().y, -15.0f);

    // The three-component form carries the depth as well, which the two-component position above
    // has no place for.
    rect->set_anchoredPosition3D(Vector3{5.0f, 6.0f, 7.0f});
    ExpectVector(rect->get_anchoredPosition3D(), 5.0f, 6.0f, 7.0f);
}

TEST_F(CanvasScripts, TheCanvasReadsItsNativeValues)
{
    Ormel::GameObject* root = Make("canvas");
    CreateAndAddComponent(*root, kClassCanvas, nullptr);
    auto* native = static_cast<UI::Canvas*>(root->QueryComponentExactClass(kClassCanvas));
    native->SetSortingOrder(-5);
    auto* canvas = static_cast<OrmelEngine::Canvas*>(ScriptObjectFor(native));
    // The cast above is not checked, so the object's real class is confirmed before calls are made
    // on it.
    ASSERT_TRUE(brevix::IsInstanceOf(canvas, OrmelEngine::Canvas::StaticClass()));
    EXPECT_EQ(canvas->get_sortingOrder(), -5);
    EXPECT_EQ(canvas->get_worldCamera(), nullptr);
    EXPECT_TRUE(canvas->get_isRootCanvas());
    canvas->set_scaleFactor(0.0f);
    EXPECT_EQ(canvas->get_scaleFactor(), 0.0001f);
    // The script object outlives the native canvas, and reading through it must raise from now on.
    DestroyObjectHighLevel(root);
    EXPECT_EQ(coretest::RaisedBy([&] { canvas->get_sortingOrder(); }), "NullReferenceException: ");
}

TEST_F(CanvasScripts, ForceUpdateCanvasesRunsTheSubscribersAtOnceAndARaisingOneStopsTheRest)
{
    WillRenderListeners::Calls().clear();
    // With no subscribers an update calls no one. This relies on the event being empty at the
    // start, so a test that subscribes has to leave it that way.
    OrmelEngine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(WillRenderListeners::Calls().empty());

    OrmelEngine::Canvas::add_willRenderCanvases(Listener("First"));
    OrmelEngine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(WillRenderListeners::Calls(), (std::vector<std::string>{"first"}));

    // The delegate is kept in a variable because the same one is passed to the removal further
    // down.
    auto* raising = Listener("Raising");
    auto* last = Listener("Last");
    OrmelEngine::Canvas::add_willRenderCanvases(raising);
    OrmelEngine::Canvas::add_willRenderCanvases(last);
    WillRenderListeners::Calls().clear();
    // Subscribers run in the order they were added. The exception leaves through the sender to its
    // caller, so "last", added after the raising one, is missing from the list.
    EXPECT_EQ(coretest::RaisedBy([] { OrmelEngine::Canvas::SendWillRenderCanvases(); }),
              "InvalidCastException: stop");
    EXPECT_EQ(WillRenderListeners::Calls(), (std::vector<std::string>{"first", "raising"}));

    OrmelEngine::Canvas::remove_willRenderCanvases(raising);
    WillRenderListeners::Calls().clear();
    OrmelEngine::Canvas::ForceUpdateCanvases();
    // With the raising subscriber gone the other two both run, and their order is unchanged.
    EXPECT_EQ(WillRenderListeners::Calls(), (std::vector<std::string>{"first", "last"}));
    // The event is static and would carry these listeners into later tests, so it is emptied here.
    OrmelEngine::Canvas::willRenderCanvases = nullptr;
}

TEST_F(CanvasScripts, ARectTransformThatDeactivatesAsksItsDriversToReapplyTheirProperties)
{
    Ormel::GameObject* panel = Make("panel");
    WillRenderListeners::Calls().clear();
    // The lookup asks for a method with one parameter, since this event passes on the rect
    // transform concerned.
    auto* reapply = brevix::NewDelegate<OrmelEngine::RectTransform::ReapplyDrivenProperties>(
        nullptr, brevix::ClassFindMethod(WillRenderListeners::StaticClass(), "Reapply", 1));
    OrmelEngine::RectTransform::add_reapplyDrivenProperties(reapply);
    // Deactivating and waking again each ask, every time through the script method the native
    // side found once; once unsubscribed, nothing is asked.
    panel->Deactivate(kNormalDeactivate);
    panel->Activate();
    panel->Deactivate(kNormalDeactivate);
    OrmelEngine::RectTransform::remove_reapplyDrivenProperties(reapply);
    panel->Activate();
    panel->Deactivate(kNormalDeactivate);
    // Three records for the three changes made while subscribed: deactivate, activate, deactivate.
    // The activation and deactivation after the removal add none.
    EXPECT_EQ(WillRenderListeners::Calls(),
              (std::vector<std::string>{"reapply panel", "reapply panel", "reapply panel"}));
}

TEST_F(CanvasScripts, ScreenPointsWithoutACameraComeStraightAlongZ)
{
    // Without a camera the screen point is taken as a world position. The ray starts 100 in front
    // of the z = 0 plane and points along +z, so it meets a flat canvas there.
    const OrmelEngine::Ray ray = OrmelEngine::RectTransformUtility::ScreenPointToRay(nullptr, Vector2{10.0f, 20.0f});
    ExpectVector(ray.get_origin(), 10.0f, 20.0f, -100.0f);
    ExpectVector(ray.get_direction(), 0.0f, 0.0f, 1.0f);

    OrmelEngine::RectTransform* rect = Rect(Make("panel"));
    rect->set_sizeDelta(Vector2{100.0f, 50.0f});
    // The position offsets the results below: a screen x of 505 becomes a local x of 505 - 5 =
    // 500, far beyond the half width of 50.
    rect->set_position(Vector3{5.0f, 0.0f, 0.0f});
    // Far outside the rectangle, but on its plane: found all the same.
    Vector2 local{1.0f, 1.0f};
    EXPECT_TRUE(OrmelEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2{505.0f, 7.0f},
                                                                                      nullptr, local));
    EXPECT_FLOAT_EQ(local.x, 500.0f);
    EXPECT_FLOAT_EQ(local.y, 7.0f);
    EXPECT_TRUE(OrmelEngine::RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2{3.0f, 3.0f}, nullptr));
    // The left edge is at 5 - 50 = -45 and the top at 25, so this point is the corner itself,
    // which counts as inside. One unit further left is outside.
    EXPECT_TRUE(
        OrmelEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2{-45.0f, 25.0f}, nullptr));
    EXPECT_FALSE(
        OrmelEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2{-46.0f, 25.0f}, nullptr));
}

TEST_F(CanvasScripts, LayoutFlipsMirrorPivotsPositionsAndAnchors)
{
    Ormel::GameObject* parent = Make("parent");
    OrmelEngine::RectTransform* rect = Rect(parent);
    OrmelEngine::RectTransform* child = Rect(Make("child", parent));
    rect->set_pivot(Vector2{0.25f, 0.5f});
    rect->set_anchoredPosition(Vector2{30.0f, 40.0f});
    child->set_anchorMin(Vector2{0.0f, 0.0f});
    child->set_anchorMax(Vector2{0.3f, 1.0f});
    child->set_anchoredPosition(Vector2{12.0f, 0.0f});

    // The third argument keeps the anchored position and the fourth includes the children. Here
    // the pivot goes from 0.25 to 1 - 0.25 = 0.75, while the position stays 30 and the child is
    // untouched.
    OrmelEngine::RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, false);
    EXPECT_EQ(rect->get_pivot().x, 0.75f);
    EXPECT_EQ(rect->get_anchoredPosition().x, 30.0f);
    EXPECT_EQ(child->get_anchoredPosition().x, 12.0f);

    // The second flip brings the pivot back to 0.25 and reaches the child. Its anchors are
    // mirrored and change places: the minimum is 1 - 0.3 = 0.7 and the maximum 1 - 0 = 1. Its
    // position is negated even though the third argument is true, as that holds for the rect
    // itself.
    OrmelEngine::RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, true);
    EXPECT_EQ(rect->get_pivot().x, 0.25f);
    EXPECT_EQ(child->get_anchoredPosition().x, -12.0f);
    EXPECT_FLOAT_EQ(child->get_anchorMin().x, 0.7f);
    EXPECT_FLOAT_EQ(child->get_anchorMax().x, 1.0f);

    EXPECT_EQ(coretest::RaisedBy([&] { OrmelEngine::RectTransformUtility::FlipLayoutOnAxis(rect, 2, false, false); }),
              "IndexOutOfRangeException: Invalid Vector2 index!");
    // The bad axis raises before anything is changed, so the pivot is still the one left by the
    // last flip.
    EXPECT_EQ(rect->get_pivot().x, 0.25f);

    rect->set_sizeDelta(Vector2{100.0f, 20.0f});
    // Swapping the axes exchanges x and y: the pivot 0.25, 0.5 becomes 0.5, 0.25, and the size 100
    // by 20 becomes 20 wide. The position stays 30, 40 because of the second argument.
    OrmelEngine::RectTransformUtility::FlipLayoutAxes(rect, true, false);
    EXPECT_EQ(rect->get_pivot().x, 0.5f);
    EXPECT_EQ(rect->get_pivot().y, 0.25f);
    EXPECT_EQ(rect->get_sizeDelta().x, 20.0f);
    EXPECT_EQ(rect->get_anchoredPosition().x, 30.0f);
    // With that argument false the position is exchanged as well, from 30, 40 to 40, 30.
    OrmelEngine::RectTransformUtility::FlipLayoutAxes(rect, false, false);
    EXPECT_EQ(rect->get_anchoredPosition().x, 40.0f);
    EXPECT_EQ(rect->get_anchoredPosition().y, 30.0f);
}

TEST_F(CanvasScripts, AnElementTakesAtMost65535Vertices)
{
    Ormel::GameObject* element = Make("element");
    CreateAndAddComponent(*element, kClassCanvasRenderer, nullptr);
    CreateAndAddComponent(*element, kClassCanvasGroup, nullptr);
    auto* native = static_cast<UI::CanvasRenderer*>(element->QueryComponentExactClass(kClassCanvasRenderer));
    auto* renderer = static_cast<OrmelEngine::CanvasRenderer*>(ScriptObjectFor(native));
    ASSERT_TRUE(brevix::IsInstanceOf(renderer, OrmelEngine::CanvasRenderer::StaticClass()));

    const OrmelEngine::UIVertex simple = OrmelEngine::UIVertex::GetSimpleVert();
    EXPECT_EQ(simple.normal.z, -1.0f);
    EXPECT_EQ(simple.tangent.w, -1.0f);
    EXPECT_EQ(simple.color.a, 255);
    const char kWarning[] = "Number of vertices set exceeds 65535, rendering of this element will be skipped";
    struct Case
    {
        int32_t count;
        int32_t kept;
        bool warned;
    };
    // One vertex above the limit loses them all: the element is skipped, not cut down to 65535.
    for (const Case& c : {Case{65535, 65535, false}, Case{65536, 0, true}})
    {
        auto* list = brevix::List<OrmelEngine::UIVertex>::Create(c.count);
        for (int32_t i = 0; i < c.count; ++i)
            list->Add(simple);
        // A fresh capture for each case keeps one case's warning from being counted in the other.
        ConsoleCapture console;
        renderer->SetVertices(list);
        EXPECT_EQ(console.Contains(kWarning), c.warned) << c.count;
        // The caller's own list is emptied too when the limit is passed, so a script can't go on
        // using the vertices it handed in.
        EXPECT_EQ(list->get_Count(), c.kept);
        EXPECT_EQ(native->GetVertexCount(), c.kept);
    }
    brevix::Array<OrmelEngine::UIVertex>* array = brevix::NewArray<OrmelEngine::UIVertex>(8);
    // A size beyond the array but below the limit is cut without a warning: 100 becomes the 8 that
    // exist.
    renderer->SetVertices(array, 100);
    EXPECT_EQ(native->GetVertexCount(), 8);
    ConsoleCapture console;
    // The limit is held against the size given, before it is cut to the array: 8 vertices passed
    // as 65536 draw the warning and leave the renderer with none.
    renderer->SetVertices(array, 65536);
    EXPECT_TRUE(console.Contains(kWarning));
    EXPECT_EQ(native->GetVertexCount(), 0);

    auto* group = static_cast<OrmelEngine::CanvasGroup*>(
        ScriptObjectFor(element->QueryComponentExactClass(kClassCanvasGroup)));
    // The answer follows the group's flag for blocking raycasts, and the point makes no difference
    // here. Once the flag is cleared on the native side, the same point is no longer valid.
    EXPECT_TRUE(group->IsRaycastLocationValid(Vector2{1.0f, 2.0f}, nullptr));
    static_cast<UI::CanvasGroup*>(element->QueryComponentExactClass(kClassCanvasGroup))->SetBlocksRaycasts(false);
    EXPECT_FALSE(group->IsRaycastLocationValid(Vector2{1.0f, 2.0f}, nullptr));
}

TEST_F(CanvasScripts, ASortingOrderSetByAScriptReordersTheCanvasesItSortsAmong)
{
    // Makes a root overlay canvas with the given order and answers the native object; its script
    // object is fetched by the caller.
    auto makeOverlay = [&](const char* name, int order) {
        Ormel::GameObject* root = Make(name);
        CreateAndAddComponent(*root, kClassCanvas, nullptr);
        auto* native = static_cast<UI::Canvas*>(root->QueryComponentExactClass(kClassCanvas));
        native->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
        native->SetSortingOrder(order);
        // Listed again: the mode and order decide its place.
        GetCanvasRenderingManager().RemoveCanvas(*native);
        GetCanvasRenderingManager().AddCanvas(*native);
        return native;
    };
    UI::Canvas* backNative = makeOverlay("back", 0);
    auto* back = static_cast<OrmelEngine::Canvas*>(ScriptObjectFor(backNative));
    auto* front = static_cast<OrmelEngine::Canvas*>(ScriptObjectFor(makeOverlay("front", 1)));
    // The starting order has to be right for the swap below to prove anything, so a failure ends
    // the test.
    ASSERT_LT(back->get_renderOrder(), front->get_renderOrder());
    // Only the two script setters run between the comparisons. Nothing is listed again by hand, so
    // the new order comes from the setters themselves.
    back->set_sortingOrder(1);
    front->set_sortingOrder(0);
    EXPECT_GT(back->get_renderOrder(), front->get_renderOrder());
    EXPECT_EQ(back->get_sortingOrder(), 1);

    // Kept in 16 bits, widened with the sign.
    struct Case
    {
        int32_t set;
        int32_t read;
    };
    // 40000 does not fit in 16 signed bits and comes back as 40000 - 65536 = -25536. The two ends
    // of the range, 32767 and -32768, are kept.
    for (const Case& c : {Case{-5, -5}, Case{32767, 32767}, Case{-32768, -32768}, Case{40000, -25536}})
    {
        front->set_sortingOrder(c.set);
        EXPECT_EQ(front->get_sortingOrder(), c.read) << c.set;
    }

    // A nested canvas's order sorts it among its parent's children: the parent collects again.
    Ormel::GameObject* nestedObject = Make("nested", backNative->GetGameObject());
    CreateAndAddComponent(*nestedObject, kClassCanvas, nullptr);
    auto* nested = static_cast<UI::Canvas*>(nestedObject->QueryComponentExactClass(kClassCanvas));
    ASSERT_EQ(nested->GetParentCanvas(), backNative);
    // The mark is cleared first, so finding it set afterwards can be put down to the setter and
    // not to adding the nested canvas.
    backNative->SetHierarchyDirty(false);
    static_cast<OrmelEngine::Canvas*>(ScriptObjectFor(nested))->set_sortingOrder(3);
    EXPECT_TRUE(backNative->GetHierarchyDirty());
    EXPECT_EQ(nested->GetSortingOrder(), 3);
    // An unchanged order changes nothing.
    backNative->SetHierarchyDirty(false);
    // The same order of 3 is set a second time, and the parent must not be made to collect its
    // children again.
    static_cast<OrmelEngine::Canvas*>(ScriptObjectFor(nested))->set_sortingOrder(3);
    EXPECT_FALSE(backNative->GetHierarchyDirty());
}

TEST_F(CanvasScripts, AGroupAlphaSetByAScriptReachesTheElementsBelowAtTheCanvasesNextUpdate)
{
    Ormel::GameObject* root = Make("canvas");
    CreateAndAddComponent(*root, kClassCanvas, nullptr);
    auto* canvas = static_cast<UI::Canvas*>(root->QueryComponentExactClass(kClassCanvas));
    // The group sits between the canvas and the drawn element, so the alpha set on it has to reach
    // an object further down.
    Ormel::GameObject* fader = Make("fader", root);
    CreateAndAddComponent(*fader, kClassCanvasGroup, nullptr);
    Ormel::GameObject* element = Make("element", fader);
    CreateAndAddComponent(*element, kClassCanvasRenderer, nullptr);
    canvas->PrepareBatches();
    // Entry 0 is read from here on, so the canvas must have collected the one element before the
    // test goes on.
    ASSERT_EQ(canvas->GetEntryCount(), 1);
    EXPECT_EQ(canvas->GetEntry(0).groupAlpha, 1.0f);

    auto* group = static_cast<OrmelEngine::CanvasGroup*>(
        ScriptObjectFor(fader->QueryComponentExactClass(kClassCanvasGroup)));
    // Within 0 to 1 as a loaded value is.
    struct Case
    {
        float set;
        float read;
    };
    // Holds what the entry had after the last update. After setting 0.25 the entry still reads 1
    // until PrepareBatches runs; after setting 1.5 it still reads 0.25, and then 1.
    float previous = 1.0f;
    for (const Case& c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}})
    {
        group->set_alpha(c.set);
        EXPECT_EQ(group->get_alpha(), c.read) << c.set;
        // The element keeps its value until its canvas next updates.
        EXPECT_EQ(canvas->GetEntry(0).groupAlpha, previous) << c.set;
        canvas->PrepareBatches();
        EXPECT_EQ(canvas->GetEntry(0).groupAlpha, c.read) << c.set;
        previous = c.read;
    }
    // A NaN is not brought into the range but read back as it is. It never equals itself, so the
    // check uses isnan and not a comparison.
    group->set_alpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(group->get_alpha()));

    // With the group gone, both the setter and the getter must raise, even for an alpha within the
    // range.
    DestroyObjectHighLevel(fader);
    EXPECT_EQ(coretest::RaisedBy([&] { group->set_alpha(1.0f); }), "NullReferenceException: ");
    EXPECT_EQ(coretest::RaisedBy([&] { group->get_alpha(); }), "NullReferenceException: ");
}
