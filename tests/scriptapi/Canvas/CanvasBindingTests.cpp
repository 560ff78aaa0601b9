// The native canvas's internal calls through their full texts: the rect transform's values by
// reference with the layout's tolerance, the canvas renderer's colour, mask, material and
// vertices from lists and arrays (never more than the array holds), and the canvas group's
// flags; null, unbound and destroyed receivers raise NullReferenceException.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Math/MathCommon.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace canvastest
{
// A value type with the script side's 60-byte vertex layout.
struct Vertex
{
    // Fifteen members of four bytes each, without padding, make the 60 bytes. Native code reads
    // arrays of these records as they lie in memory, so the order counts as much as the size.
    float px, py, pz, nx, ny, nz;
    uint32_t color;
    float u0, v0, u1, v1, tx, ty, tz, tw;
    BREVIX_VALUETYPE(Vertex)
};
// A member added or widened stops the build here; otherwise each vertex after the first would be
// read from a shifted place.
static_assert(sizeof(Vertex) == 60, "the vertex record");

// The registration lets the script runtime make arrays and lists of this type, as the tests below
// do with NewArray and List.
BREVIX_DEFINE_VALUETYPE(Vertex, coretest::kImage, "CanvasTests", "Vertex", brevix::kTypePublic)
{
    d.AddField("px", &Vertex::px);
    d.AddField("py", &Vertex::py);
    d.AddField("pz", &Vertex::pz);
    d.AddField("nx", &Vertex::nx);
    d.AddField("ny", &Vertex::ny);
    d.AddField("nz", &Vertex::nz);
    d.AddField("color", &Vertex::color);
    d.AddField("u0", &Vertex::u0);
    d.AddField("v0", &Vertex::v0);
    d.AddField("u1", &Vertex::u1);
    d.AddField("v1", &Vertex::v1);
    d.AddField("tx", &Vertex::tx);
    d.AddField("ty", &Vertex::ty);
    d.AddField("tz", &Vertex::tz);
    d.AddField("tw", &Vertex::tw);
    // The record holds numbers and no object references, and the class is marked accordingly.
    d.klass()->hasReferences = false;
}
} // namespace canvastest

namespace
{
using canvastest::Vertex;
using OrmelEngine::InternalCallSlot;
// Receivers are passed as plain objects, so the compiler does not check their class. One test
// below relies on that to hand a canvas group to a rect transform's call.
typedef brevix::Object Twin;

// RaisedBy answers the exception's type, a colon, a space and the message; the message is empty
// here.
const std::string kNullReference = "NullReferenceException: ";

// The game objects made for one test, destroyed at its end.
class CanvasBindings : public ::testing::Test
{
protected:
    // Objects are kept by instance ID and not by pointer because some tests destroy theirs
    // themselves. The lookup then finds null and the entry is passed over.
    ~CanvasBindings() override
    {
        for (InstanceID identifier : m_Made)
            if (Object* gameObject = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(gameObject);
    }
    // Each object gets a rect transform, a canvas renderer and a canvas group before it is
    // activated, so a test can ask for the twin of any of the three. The canvas is added by the
    // one test that needs it.
    Ormel::GameObject* Make(const char* name)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
        CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
        CreateAndAddComponent(*gameObject, kClassCanvasGroup, nullptr);
        gameObject->Activate();
        m_Made.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    template <class T>
    static Twin* TwinOf(Ormel::GameObject* gameObject)
    {
        // The component is looked up by its exact class, and the answer is its script-side object,
        // not the native one.
        return ScriptObjectFor(gameObject->QueryComponentExactClass(T::kClassID));
    }

private:
    std::vector<InstanceID> m_Made;
};

// The C++ signature in the template argument and the signature in the text are matched by hand:
// the compiler can't compare them. Changing one without the other would pass arguments the native
// side reads differently.
InternalCallSlot<void(Twin*, Vector2f&)> s_SetAnchoredPosition(
    "OrmelEngine.RectTransform::INTERNAL_set_anchoredPosition(OrmelEngine.Vector2&)");
InternalCallSlot<void(Twin*, Vector2f&)> s_GetAnchoredPosition(
    "OrmelEngine.RectTransform::INTERNAL_get_anchoredPosition(OrmelEngine.Vector2&)");
InternalCallSlot<void(Twin*, Rectf&)> s_GetRect("OrmelEngine.RectTransform::INTERNAL_get_rect(OrmelEngine.Rect&)");
// In the INTERNAL_CALL form the text lists the receiver's class as the first parameter, while the
// property forms above leave it out. On the C++ side the receiver comes first in both.
InternalCallSlot<void(Twin*, ColorRGBAf&)> s_SetColor(
    "OrmelEngine.CanvasRenderer::INTERNAL_CALL_SetColor(OrmelEngine.CanvasRenderer,OrmelEngine.Color&)");
InternalCallSlot<ColorRGBAf(Twin*)> s_GetColor("OrmelEngine.CanvasRenderer::GetColor()");
// The text names UIVertex while the tests pass lists of their own Vertex; this works because the
// two share one layout.
InternalCallSlot<void(Twin*, Twin*)> s_SetVerticesList(
    "OrmelEngine.CanvasRenderer::SetVerticesInternal(System.Collections.Generic.List`1<OrmelEngine.UIVertex>)");
InternalCallSlot<void(Twin*, brevix::ArrayBase*, int32_t)> s_SetVerticesArray(
    "OrmelEngine.CanvasRenderer::SetVerticesInternalArray(OrmelEngine.UIVertex[],System.Int32)");
InternalCallSlot<bool(Twin*, Twin*, float, Vector2f&)> s_TrySetPlacedVertices(
    "OrmelEngine.CanvasRenderer::INTERNAL_TrySetPlacedVertices(System.Collections.Generic.List`1<OrmelEngine.UIVertex>,"
    "System.Single,OrmelEngine.Vector2&)");
InternalCallSlot<void(Twin*)> s_Clear("OrmelEngine.CanvasRenderer::Clear()");
InternalCallSlot<int32_t(Twin*)> s_AbsoluteDepth("OrmelEngine.CanvasRenderer::get_absoluteDepth()");
InternalCallSlot<void(Twin*, bool)> s_SetIsMask("OrmelEngine.CanvasRenderer::set_isMask(System.Boolean)");
InternalCallSlot<void(Twin*, Twin*, Twin*)> s_SetMaterial(
    "OrmelEngine.CanvasRenderer::SetMaterial(OrmelEngine.Material,OrmelEngine.Texture)");
InternalCallSlot<bool(Twin*)> s_Interactable("OrmelEngine.CanvasGroup::get_interactable()");
InternalCallSlot<bool(Twin*)> s_BlocksRaycasts("OrmelEngine.CanvasGroup::get_blocksRaycasts()");
InternalCallSlot<bool(Twin*)> s_IgnoreParentGroups("OrmelEngine.CanvasGroup::get_ignoreParentGroups()");

// Each vertex carries its own index in px, so a test can tell which one it reads back: vertex 5
// has x = 5.
brevix::Array<Vertex>* Vertices(int count)
{
    brevix::Array<Vertex>* array = brevix::NewArray<Vertex>(count);
    for (int i = 0; i < count; ++i)
    {
        Vertex& v = (*array)[i];
        std::memset(&v, 0, sizeof(v));
        v.px = (float)i;
        v.color = 0xffffffffu;
    }
    return array;
}
} // namespace

TEST_F(CanvasBindings, RectTransformValuesGoByReferenceWithTheLayoutsTolerance)
{
    Twin* rect = TwinOf<UI::RectTransform>(Make("panel"));
    Vector2f position(100.0f, 0.0f);
    s_SetAnchoredPosition.Get()(rect, position);
    Vector2f nearly(100.00001f, 0.0f);
    // 100.00001f is the next float above 100, less than 0.00001 away, while the tolerance at 100
    // is a millionth of it, 0.0001. The second set is therefore dropped, and the exact comparison
    // below still finds 100.
    s_SetAnchoredPosition.Get()(rect, nearly);
    Vector2f read(0.0f, 0.0f);
    s_GetAnchoredPosition.Get()(rect, read);
    EXPECT_EQ(read.x, 100.0f);
    Rectf r;
    s_GetRect.Get()(rect, r);
    // No size was set, so this is the width a new rect transform starts with. The rectangle is
    // measured from the pivot: its left edge is at -100 / 2 = -50, and the position of 100 does
    // not show in it.
    EXPECT_EQ(r.width, 100.0f);
    EXPECT_EQ(r.x, -50.0f);
}

TEST_F(CanvasBindings, CanvasRendererCallsReachTheNativeRenderer)
{
    Ormel::GameObject* element = Make("element");
    Twin* twin = TwinOf<UI::CanvasRenderer>(element);
    // The native component is held beside its twin, so what a call does through the script object
    // can be checked on the real renderer.
    auto* renderer = static_cast<UI::CanvasRenderer*>(element->QueryComponentExactClass(kClassCanvasRenderer));
    ColorRGBAf red(1.0f, 0.0f, 0.0f, 0.5f);
    s_SetColor.Get()(twin, red);
    EXPECT_EQ(s_GetColor.Get()(twin).a, 0.5f);
    // No canvas has batched this renderer, and its depth reads -1 until one does.
    EXPECT_EQ(s_AbsoluteDepth.Get()(twin), -1);
    // A null material and a null texture are accepted together; the call must not raise.
    s_SetMaterial.Get()(twin, nullptr, nullptr);
    s_SetIsMask.Get()(twin, true);
    EXPECT_TRUE(renderer->GetIsMask());

    // An array: at most its length, whatever size is given, and none for a negative size.
    brevix::Array<Vertex>* array = Vertices(4);
    struct Case
    {
        int32_t size;
        int expected;
    };
    // The array holds four vertices throughout. The expected counts run 4, 3, 4, 0, 0, so up to
    // the fourth case a call that left the old vertices in place would show.
    for (const Case& c : {Case{4, 4}, Case{3, 3}, Case{1000, 4}, Case{-2, 0}, Case{0, 0}})
    {
        s_SetVerticesArray.Get()(twin, array, c.size);
        EXPECT_EQ(renderer->GetVertexCount(), c.expected) << c.size;
    }
    // A null array counts as empty whatever size comes with it, and does not raise.
    s_SetVerticesArray.Get()(twin, nullptr, 5);
    EXPECT_EQ(renderer->GetVertexCount(), 0);

    // A list: its count, cut to its backing array.
    auto* list = brevix::New<brevix::List<Vertex>>();
    // The two fields are written directly to put the list into states its own methods would not
    // leave: a count above its storage, below zero, or without storage at all.
    list->_items = Vertices(8);
    list->_size = 6;
    s_SetVerticesList.Get()(twin, list);
    // The next line reads vertex 5, so fewer than six vertices must end the test here.
    ASSERT_EQ(renderer->GetVertexCount(), 6);
    EXPECT_EQ(renderer->GetVertices()[5].position.x, 5.0f);
    list->_size = 50;
    s_SetVerticesList.Get()(twin, list);
    EXPECT_EQ(renderer->GetVertexCount(), 8);
    list->_size = -1;
    s_SetVerticesList.Get()(twin, list);
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    list->_items = nullptr;
    list->_size = 3;
    s_SetVerticesList.Get()(twin, list);
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    s_SetVerticesList.Get()(twin, nullptr);
    EXPECT_EQ(renderer->GetVertexCount(), 0);

    // Placed on the way in, cut the same way; false, and nothing done, for a renderer that is gone.
    list->_items = Vertices(8);
    list->_size = 50;
    Vector2f offset(0.5f, 0.0f);
    // Placing multiplies by the scale and then adds the offset: vertex 5 goes to 5 * 2 + 0.5 =
    // 10.5. The claimed count of 50 is again cut to the 8 stored.
    ASSERT_TRUE(s_TrySetPlacedVertices.Get()(twin, list, 2.0f, offset));
    ASSERT_EQ(renderer->GetVertexCount(), 8);
    EXPECT_EQ(renderer->GetVertices()[5].position.x, 10.5f);
    list->_size = -1;
    // The result tells whether there was a renderer, not whether vertices arrived: a negative
    // count still answers true and leaves the renderer with none.
    ASSERT_TRUE(s_TrySetPlacedVertices.Get()(twin, list, 2.0f, offset));
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    // The count is valid again, so the false answer further down comes from the missing receiver
    // and not from the list.
    list->_size = 3;
    ASSERT_TRUE(s_TrySetPlacedVertices.Get()(twin, nullptr, 2.0f, offset));
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    // Unlike the other renderer calls tested with a null receiver, this one answers false instead
    // of raising.
    EXPECT_FALSE(s_TrySetPlacedVertices.Get()(nullptr, list, 2.0f, offset));

    s_Clear.Get()(twin);
    // Green was 0 in the red set at the start, so reading 1 shows that Clear resets the colour
    // too.
    EXPECT_EQ(s_GetColor.Get()(twin).g, 1.0f);
}

TEST_F(CanvasBindings, CanvasGroupFlags)
{
    Ormel::GameObject* group = Make("group");
    auto* native = static_cast<UI::CanvasGroup*>(group->QueryComponentExactClass(kClassCanvasGroup));
    // Two flags are moved from their starting values on the native side and blocksRaycasts is left
    // alone. A getter wired to the wrong flag would then be likely to give the wrong answer.
    native->SetInteractable(false);
    native->SetIgnoreParentGroups(true);
    Twin* twin = TwinOf<UI::CanvasGroup>(group);
    EXPECT_FALSE(s_Interactable.Get()(twin));
    EXPECT_TRUE(s_BlocksRaycasts.Get()(twin));
    EXPECT_TRUE(s_IgnoreParentGroups.Get()(twin));
}

TEST_F(CanvasBindings, MissingReceiversRaiseNullReference)
{
    Ormel::GameObject* gone = Make("gone");
    // The twins are fetched while the object lives, because afterwards there is no component left
    // to ask for them. The script objects themselves remain usable as dead receivers.
    Twin* rect = TwinOf<UI::RectTransform>(gone);
    Twin* renderer = TwinOf<UI::CanvasRenderer>(gone);
    Twin* group = TwinOf<UI::CanvasGroup>(gone);
    DestroyObjectHighLevel(gone);
    // Both ways of having no native object are tried: a null receiver, and a script object whose
    // component has been destroyed.
    for (Twin* dead : {(Twin*)nullptr, rect})
    {
        Vector2f value(0.0f, 0.0001f);
        EXPECT_EQ(coretest::RaisedBy([&] { s_SetAnchoredPosition.Get()(dead, value); }), kNullReference);
        Rectf r;
        EXPECT_EQ(coretest::RaisedBy([&] { s_GetRect.Get()(dead, r); }), kNullReference);
    }
    for (Twin* dead : {(Twin*)nullptr, renderer})
    {
        EXPECT_EQ(coretest::RaisedBy([&] { s_Clear.Get()(dead); }), kNullReference);
        EXPECT_EQ(coretest::RaisedBy([&] { s_AbsoluteDepth.Get()(dead); }), kNullReference);
    }
    for (Twin* dead : {(Twin*)nullptr, group})
        EXPECT_EQ(coretest::RaisedBy([&] { s_Interactable.Get()(dead); }), kNullReference);
    // A twin of another class is no rect transform.
    Ormel::GameObject* other = Make("other");
    // This receiver is neither null nor destroyed: it is a live canvas group. The call has to
    // check the component's class, or it would use the group as a rect transform.
    Vector2f value(1.0f, 1.0f);
    EXPECT_EQ(coretest::RaisedBy([&] { s_SetAnchoredPosition.Get()(TwinOf<UI::CanvasGroup>(other), value); }),
              kNullReference);
}

namespace
{
InternalCallSlot<int32_t(Twin*)> s_RenderMode("OrmelEngine.Canvas::get_renderMode()");
InternalCallSlot<bool(Twin*)> s_IsRootCanvas("OrmelEngine.Canvas::get_isRootCanvas()");
InternalCallSlot<Twin*(Twin*)> s_WorldCamera("OrmelEngine.Canvas::get_worldCamera()");
InternalCallSlot<float(Twin*)> s_ScaleFactor("OrmelEngine.Canvas::get_scaleFactor()");
InternalCallSlot<void(Twin*, float)> s_SetScaleFactor("OrmelEngine.Canvas::set_scaleFactor(System.Single)");
InternalCallSlot<int32_t(Twin*)> s_SortingOrder("OrmelEngine.Canvas::get_sortingOrder()");
InternalCallSlot<int32_t(Twin*)> s_RenderOrder("OrmelEngine.Canvas::get_renderOrder()");
// The utility's calls are static, so the first argument is an ordinary parameter and not a
// receiver. That is why a null there is answered and not raised, as the test below shows.
InternalCallSlot<bool(Twin*, Vector2f&, Twin*)> s_Contains(
    "OrmelEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(OrmelEngine.RectTransform,"
    "OrmelEngine.Vector2&,OrmelEngine.Camera)");
InternalCallSlot<Rectf(Twin*, Twin*)> s_PixelAdjustRect(
    "OrmelEngine.RectTransformUtility::PixelAdjustRect(OrmelEngine.RectTransform,OrmelEngine.Canvas)");
} // namespace

TEST_F(CanvasBindings, CanvasCallsReadTheNativeCanvas)
{
    Ormel::GameObject* root = Make("canvas");
    CreateAndAddComponent(*root, kClassCanvas, nullptr);
    auto* native = static_cast<UI::Canvas*>(root->QueryComponentExactClass(kClassCanvas));
    native->SetSortingOrder(-5);
    native->SetRenderMode(UI::kCanvasScreenSpaceCamera);
    Twin* canvas = TwinOf<UI::Canvas>(root);
    EXPECT_EQ(s_SortingOrder.Get()(canvas), -5);
    // Camera mode without a camera is the overlay mode; no camera reads as null.
    EXPECT_EQ(s_RenderMode.Get()(canvas), UI::kCanvasScreenSpaceOverlay);
    EXPECT_EQ(s_WorldCamera.Get()(canvas), nullptr);
    EXPECT_TRUE(s_IsRootCanvas.Get()(canvas));
    // A scale of 0 is not stored as given but lifted to 0.0001.
    s_SetScaleFactor.Get()(canvas, 0.0f);
    EXPECT_EQ(s_ScaleFactor.Get()(canvas), 0.0001f);
    // The expected order is asked of the manager and not written as a number, since it depends on
    // the canvases listed there.
    EXPECT_EQ(s_RenderOrder.Get()(canvas), GetCanvasRenderingManager().GetRenderOrder(*native));

    // The utility takes a missing rect transform as null.
    Vector2f point(3.0f, 4.0f);
    EXPECT_TRUE(s_Contains.Get()(nullptr, point, nullptr));
    // The canvas is valid here, so the empty rectangle comes from the missing rect transform
    // alone.
    Rectf none = s_PixelAdjustRect.Get()(nullptr, canvas);
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(none.x, 0.0f);

    DestroyObjectHighLevel(root);
    for (Twin* dead : {(Twin*)nullptr, canvas})
    {
        EXPECT_EQ(coretest::RaisedBy([&] { s_SortingOrder.Get()(dead); }), kNullReference);
        EXPECT_EQ(coretest::RaisedBy([&] { s_WorldCamera.Get()(dead); }), kNullReference);
        EXPECT_EQ(coretest::RaisedBy([&] { s_SetScaleFactor.Get()(dead, 2.0f); }), kNullReference);
    }
}
