// The internal calls of the native canvas: OrmelEngine.RectTransform (the rectangle and the five
// values it is laid out from, passed by reference; a setter does nothing within the layout's
// tolerance), OrmelEngine.CanvasRenderer (colour, mask flag, material and texture, vertices from
// a list or an array of 60-byte UIVertex records, clearing and depth) and OrmelEngine.CanvasGroup
// (its alpha and three flags). A null or destroyed receiver raises
// System.NullReferenceException. OrmelEngine.Canvas (its effective settings, order and default
// materials; a missing canvas raises the same) and OrmelEngine.RectTransformUtility (hit test
// and pixel snapping; missing arguments count as null). Also what the native canvas asks of the
// script side: the reapplying of driven properties after a rect transform loads or leaves, and
// the scripts' rebuild before canvases draw.

#include <algorithm>
#include <cstdint>

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasScripting.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"

namespace
{
UI::RectTransform* RectSelf(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<UI::RectTransform>(self);
}

void RectTransform_INTERNAL_get_rect(ScriptingObject* self, Rectf& value)
{
    value = RectSelf(self)->GetRect();
}
// The rectangle and the pivot at once: what a graphic's mesh is built from.
void RectTransform_INTERNAL_GetRectAndPivot(ScriptingObject* self, Rectf& rect, Vector2f& pivot)
{
    UI::RectTransform* transform = RectSelf(self);
    rect = transform->GetRect();
    pivot = transform->GetPivot();
}
// The count of rect transform changes a copy of a rectangle and pivot is kept against.
int64_t RectTransform_Internal_GetRectChangeCount()
{
    return (int64_t)UI::RectTransform::GetRectChangeCount();
}

// The rect transform's place in the rectangle table and the place's serial (its rectangle worked
// out first, as GetRect does); false, with nothing written, for a null or destroyed rect transform
// or a full table.
bool RectTransform_INTERNAL_TryGetRectTableSlot(ScriptingObject* self, int32_t& slot, uint32_t& serial)
{
    UI::RectTransform* transform = GetNativeObject<UI::RectTransform>(self);
    if (transform == nullptr)
        return false;
    const int32_t given = transform->GetRectTableSlot();
    if (given < 0)
        return false;
    int32_t count = 0;
    slot = given;
    serial = UI::RectTransform::GetRectTable(count)[given].serial;
    return true;
}
// The rectangle table and its number of places, for a reader that keeps slots (valid until the
// next slot is given).
const void* RectTransform_INTERNAL_GetRectTable(int32_t& count)
{
    return UI::RectTransform::GetRectTable(count);
}
static_assert(sizeof(UI::RectTransform::RectTableEntry) == 32, "the script side's rectangle table entry");

// How far ahead the batched calls fetch: the twin of the element this many on, and the native
// object of the one half as far (its twin fetched by then).
constexpr int32_t kPrefetchAhead = 8;
template <class T>
void PrefetchAhead(ScriptingObject* const* twins, int32_t i, int32_t count, const void* (*field)(T*))
{
    if (i + kPrefetchAhead < count && twins[i + kPrefetchAhead] != nullptr)
        __builtin_prefetch(reinterpret_cast<char*>(twins[i + kPrefetchAhead]) + kScriptTwinCachedPtrOffset);
    if (i + kPrefetchAhead / 2 < count && twins[i + kPrefetchAhead / 2] != nullptr)
        if (Object* object = ScriptTwinCachedPtr(twins[i + kPrefetchAhead / 2]))
        {
            __builtin_prefetch(object);
            __builtin_prefetch(field(static_cast<T*>(object)));
        }
}

// GetNativeObject for a run's twins: most cache the address of an object of exactly the class,
// which is answered without the general look-up.
template <class T>
T* NativeOfRun(ScriptingObject* twin)
{
    if (twin != nullptr)
        if (Object* object = ScriptTwinCachedPtr(twin); object != nullptr && object->GetCachedClassID() == T::kClassID)
            return static_cast<T*>(object);
    return GetNativeObject<T>(twin);
}

void RectTransform_INTERNAL_get_anchorMin(ScriptingObject* self, Vector2f& value)
{
    value = RectSelf(self)->GetAnchorMin();
}
void RectTransform_INTERNAL_set_anchorMin(ScriptingObject* self, Vector2f& value)
{
    RectSelf(self)->SetAnchorMin(value);
}
void RectTransform_INTERNAL_get_anchorMax(ScriptingObject* self, Vector2f& value)
{
    value = RectSelf(self)->GetAnchorMax();
}
void RectTransform_INTERNAL_set_anchorMax(ScriptingObject* self, Vector2f& value)
{
    RectSelf(self)->SetAnchorMax(value);
}
void RectTransform_INTERNAL_get_anchoredPosition(ScriptingObject* self, Vector2f& value)
{
    value = RectSelf(self)->GetAnchoredPosition();
}
void RectTransform_INTERNAL_set_anchoredPosition(ScriptingObject* self, Vector2f& value)
{
    RectSelf(self)->SetAnchoredPosition(value);
}
void RectTransform_INTERNAL_get_sizeDelta(ScriptingObject* self, Vector2f& value)
{
    value = RectSelf(self)->GetSizeDelta();
}
void RectTransform_INTERNAL_set_sizeDelta(ScriptingObject* self, Vector2f& value)
{
    RectSelf(self)->SetSizeDelta(value);
}
void RectTransform_INTERNAL_get_pivot(ScriptingObject* self, Vector2f& value)
{
    value = RectSelf(self)->GetPivot();
}
void RectTransform_INTERNAL_set_pivot(ScriptingObject* self, Vector2f& value)
{
    RectSelf(self)->SetPivot(value);
}
// The anchors on the edge (0 for left and bottom, 1 for right and top), the size and the inset
// from the edge along its axis, as the script-side form wrote them through the four setters: each
// value read just before its write and written only when it differs exactly (the setter stores
// nothing for a value within its tolerance anyway). A write that goes through tells scripts of
// the new rectangle, so the receiver is looked up afresh after it. True when anything was
// written: the caller then knows scripts may have run.
bool PlaceFromParentEdge(ScriptingObject* self, UI::RectTransform* rect, int32_t edge, float inset, float size)
{
    const bool vertical = edge == 2 || edge == 3;
    const bool end = edge == 1 || edge == 2;
    const float anchor = end ? 1.0f : 0.0f;
    bool wrote = false;
    Vector2f value = rect->GetAnchorMin();
    if ((vertical ? value.y : value.x) != anchor)
    {
        (vertical ? value.y : value.x) = anchor;
        rect->SetAnchorMin(value);
        rect = RectSelf(self);
        wrote = true;
    }
    value = rect->GetAnchorMax();
    if ((vertical ? value.y : value.x) != anchor)
    {
        (vertical ? value.y : value.x) = anchor;
        rect->SetAnchorMax(value);
        rect = RectSelf(self);
        wrote = true;
    }
    value = rect->GetSizeDelta();
    if ((vertical ? value.y : value.x) != size)
    {
        (vertical ? value.y : value.x) = size;
        rect->SetSizeDelta(value);
        rect = RectSelf(self);
        wrote = true;
    }
    const float pivot = vertical ? rect->GetPivot().y : rect->GetPivot().x;
    const float position = end ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    value = rect->GetAnchoredPosition();
    if ((vertical ? value.y : value.x) != position)
    {
        (vertical ? value.y : value.x) = position;
        rect->SetAnchoredPosition(value);
        wrote = true;
    }
    return wrote;
}

// Whether PlaceFromParentEdge would find nothing to write.
inline bool AlreadyPlaced(const UI::RectTransform* rect, int32_t edge, float inset, float size)
{
    const bool vertical = edge == 2 || edge == 3;
    const bool end = edge == 1 || edge == 2;
    const float anchor = end ? 1.0f : 0.0f;
    auto along = [vertical](const Vector2f& value) { return vertical ? value.y : value.x; };
    const float pivot = along(rect->GetPivot());
    const float position = end ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    return along(rect->GetAnchorMin()) == anchor && along(rect->GetAnchorMax()) == anchor &&
           along(rect->GetSizeDelta()) == size && along(rect->GetAnchoredPosition()) == position;
}

bool RectTransform_INTERNAL_CALL_SetInsetAndSizeFromParentEdge(ScriptingObject* self, int32_t edge, float inset,
                                                               float size)
{
    return PlaceFromParentEdge(self, RectSelf(self), edge, inset, size);
}

// Where a run of placements stopped after a write: the inset and size of the child written, read
// before the write (scripts told of it may have changed the caller's arrays).
struct LayoutPlacementStop
{
    int32_t wrote;
    float inset;
    float size;
};

// The run's loop for one edge, known when compiled.
template <int32_t Edge>
int32_t PlaceRunFromEdge(ScriptingObject* const* twins, int32_t count, const float* insets, const float* sizes,
                         LayoutPlacementStop* stop)
{
    for (int32_t i = 0; i < count; ++i)
    {
        PrefetchAhead<UI::RectTransform>(twins, i, count, [](UI::RectTransform* t) -> const void* {
            return &t->GetSizeDelta();
        });
        ScriptingObject* twin = twins[i];
        if (twin == nullptr)
            continue;
        UI::RectTransform* rect = NativeOfRun<UI::RectTransform>(twin);
        if (rect == nullptr)
            return i;
        const float inset = insets[i], size = sizes[i];
        // Mostly a layout rebuilt finds its children where they are: all four values compared
        // at once, and only a child that differs anywhere goes through the writes.
        if (AlreadyPlaced(rect, Edge, inset, size))
            continue;
        if (PlaceFromParentEdge(twin, rect, Edge, inset, size))
        {
            stop->wrote = 1;
            stop->inset = inset;
            stop->size = size;
            return i + 1;
        }
    }
    return count;
}

// INTERNAL_CALL_SetInsetAndSizeFromParentEdge for a run of rect transforms on one edge, each with
// its inset and size; a null one is passed over. How many were handled: all, or up to and with
// the first that had anything written (scripts were told of it: the caller takes over from
// there), or up to the first that is destroyed (its own call raises).
int32_t RectTransform_INTERNAL_SetInsetsAndSizesFromParentEdge(ScriptingObject* const* twins, int32_t count,
                                                               int32_t edge, const float* insets, const float* sizes,
                                                               LayoutPlacementStop* stop)
{
    stop->wrote = 0;
    // Any other number counts as the left edge, as in the single call.
    switch (edge)
    {
    case 1: return PlaceRunFromEdge<1>(twins, count, insets, sizes, stop);
    case 2: return PlaceRunFromEdge<2>(twins, count, insets, sizes, stop);
    case 3: return PlaceRunFromEdge<3>(twins, count, insets, sizes, stop);
    default: return PlaceRunFromEdge<0>(twins, count, insets, sizes, stop);
    }
}

// What a layout pass asks of each of a transform's children before it reads their components,
// for all of them at once (nothing here runs a script): whether the twin has a live transform,
// whether that has a game object, active in the hierarchy, and children of its own. The script
// side reads the same bits (LayoutComponents::ChildState).
enum LayoutState : uint8_t
{
    kLayoutStateLive = 1,
    kLayoutStateHasGameObject = 2,
    kLayoutStateActive = 4,
    kLayoutStateHasChildren = 8,
};
void RectTransform_INTERNAL_GetLayoutStates(ScriptingObject* const* twins, int32_t count, uint8_t* states)
{
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* transform = NativeOfRun<UI::RectTransform>(twins[i]);
        if (transform == nullptr && twins[i] != nullptr)
            transform = GetNativeObject<Transform>(twins[i]);
        uint8_t state = 0;
        if (transform != nullptr)
        {
            state = kLayoutStateLive;
            if (transform->GetChildCount() > 0)
                state |= kLayoutStateHasChildren;
            if (Ormel::GameObject* gameObject = transform->GetGameObject())
            {
                state |= kLayoutStateHasGameObject;
                if (gameObject->IsActiveInHierarchy())
                    state |= kLayoutStateActive;
            }
        }
        states[i] = state;
    }
}

// ---- CanvasRenderer ------------------------------------------------------------------------------

UI::CanvasRenderer* RendererSelf(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<UI::CanvasRenderer>(self);
}

// System.Collections.Generic.List`1 as the calls that read lists rely on it.
struct ScriptListLayout : ScriptingObject
{
    ScriptingArray* items;
    int32_t size;
    int32_t version;
};

// How many whole vertex records the array's memory holds.
uint64_t VertexRecordsIn(ScriptingArray* array)
{
    if (array == nullptr || array->klass == nullptr || array->klass->elementClass == nullptr)
        return 0;
    uint64_t bytes = ScriptArrayLength(array) * (uint64_t)array->klass->elementClass->elementSize;
    return bytes / sizeof(UI::UIVertex);
}

// Never more records than the array holds: a count beyond it (or below 0) is cut, so the copy
// cannot read past the array. The records of a list's array, or none.
const UI::UIVertex* VertexRecords(ScriptingArray* array, int64_t& count)
{
    count = std::min<int64_t>(std::max<int64_t>(count, 0), (int64_t)std::min<uint64_t>(VertexRecordsIn(array), INT32_MAX));
    return count == 0 ? nullptr : reinterpret_cast<const UI::UIVertex*>(ScriptArrayElementAddress(array, 0, 1));
}
void SetVerticesFrom(UI::CanvasRenderer& renderer, ScriptingArray* array, int64_t count)
{
    const UI::UIVertex* records = VertexRecords(array, count);
    renderer.SetVertices(records, (int)count);
}

void CanvasRenderer_INTERNAL_CALL_SetColor(ScriptingObject* self, ColorRGBAf& color)
{
    RendererSelf(self)->SetColor(color);
}
ColorRGBAf CanvasRenderer_GetColor(ScriptingObject* self)
{
    return RendererSelf(self)->GetColor();
}
void CanvasRenderer_set_isMask(ScriptingObject* self, bool value)
{
    RendererSelf(self)->SetIsMask(value);
}
void CanvasRenderer_SetMaterial(ScriptingObject* self, ScriptingObject* material, ScriptingObject* texture)
{
    UI::CanvasRenderer* renderer = RendererSelf(self);
    renderer->SetMaterial(GetNativeObject<Ormel::Material>(material), GetNativeObject(texture, kClassTexture));
}
void CanvasRenderer_SetVerticesInternal(ScriptingObject* self, ScriptingObject* vertices)
{
    UI::CanvasRenderer* renderer = RendererSelf(self);
    if (vertices == nullptr)
    {
        renderer->SetVertices(nullptr, 0);
        return;
    }
    ScriptListLayout* list = static_cast<ScriptListLayout*>(vertices);
    SetVerticesFrom(*renderer, list->items, list->size);
}
// The same for a renderer that may be gone: false, and nothing done, when it is null or destroyed,
// so that a graphic holding its renderer needs no liveness test of its own first.
bool CanvasRenderer_INTERNAL_TrySetVertices(ScriptingObject* self, ScriptingObject* vertices)
{
    UI::CanvasRenderer* renderer = GetNativeObject<UI::CanvasRenderer>(self);
    if (renderer == nullptr)
        return false;
    if (vertices == nullptr)
        renderer->SetVertices(nullptr, 0);
    else
        SetVerticesFrom(*renderer, static_cast<ScriptListLayout*>(vertices)->items,
                        static_cast<ScriptListLayout*>(vertices)->size);
    return true;
}
// The same with the vertices placed on the way in (see SetPlacedVertices).
bool CanvasRenderer_INTERNAL_TrySetPlacedVertices(ScriptingObject* self, ScriptingObject* vertices, float scale,
                                                  Vector2f& offset)
{
    UI::CanvasRenderer* renderer = GetNativeObject<UI::CanvasRenderer>(self);
    if (renderer == nullptr)
        return false;
    int64_t count = 0;
    const UI::UIVertex* records = nullptr;
    if (vertices != nullptr)
    {
        count = static_cast<ScriptListLayout*>(vertices)->size;
        records = VertexRecords(static_cast<ScriptListLayout*>(vertices)->items, count);
    }
    renderer->SetPlacedVertices(records, (int)count, scale, offset);
    return true;
}
// A graphic's plain quad written straight into a renderer that may be gone: false, and nothing
// done, when it is null or destroyed.
bool CanvasRenderer_INTERNAL_TrySetQuad(ScriptingObject* self, const UI::UIVertex& vertex, const Vector4f& positions,
                                        const Vector4f& uvs)
{
    UI::CanvasRenderer* renderer = GetNativeObject<UI::CanvasRenderer>(self);
    if (renderer == nullptr)
        return false;
    renderer->SetQuad(vertex, positions, uvs);
    return true;
}
// A run of graphics' plain quads (or no vertices, for a count of 0), each record's colour and
// corners in the simple vertex: how many renderers took theirs before the first that is null or
// destroyed (count when none is).
struct QuadRecord
{
    Vector4f positions;
    Vector4f uvs;
    ColorRGBA32 color;
    int32_t vertexCount;
};
static_assert(sizeof(QuadRecord) == 40, "the script side's quad record");
int32_t CanvasRenderer_INTERNAL_TrySetQuads(ScriptingObject* const* twins, const QuadRecord* records, int32_t count,
                                            const UI::UIVertex& simple)
{
    UI::UIVertex vertex = simple;
    for (int32_t i = 0; i < count; ++i)
    {
        PrefetchAhead<UI::CanvasRenderer>(twins, i, count, [](UI::CanvasRenderer* r) -> const void* {
            return reinterpret_cast<const char*>(r) + 64;
        });
        // The storage the quad goes into, of a renderer fetched two elements ago.
        if (i + 2 < count && twins[i + 2] != nullptr)
            if (Object* ahead = ScriptTwinCachedPtr(twins[i + 2]))
                if (const UI::UIVertex* storage = static_cast<UI::CanvasRenderer*>(ahead)->GetVertices())
                    for (size_t line = 0; line < 4 * sizeof(UI::UIVertex); line += 64)
                        __builtin_prefetch(reinterpret_cast<const char*>(storage) + line, 1);
        UI::CanvasRenderer* renderer = NativeOfRun<UI::CanvasRenderer>(twins[i]);
        if (renderer == nullptr)
            return i;
        const QuadRecord& record = records[i];
        if (record.vertexCount == 0)
        {
            renderer->SetVertices(nullptr, 0);
            continue;
        }
        vertex.color = record.color;
        renderer->SetQuad(vertex, record.positions, record.uvs);
    }
    return count;
}
void CanvasRenderer_SetVerticesInternalArray(ScriptingObject* self, ScriptingArray* vertices, int32_t size)
{
    SetVerticesFrom(*RendererSelf(self), vertices, size);
}
void CanvasRenderer_Clear(ScriptingObject* self)
{
    RendererSelf(self)->Clear();
}
int32_t CanvasRenderer_get_absoluteDepth(ScriptingObject* self)
{
    return RendererSelf(self)->GetAbsoluteDepth();
}

// ---- CanvasGroup ---------------------------------------------------------------------------------

float CanvasGroup_get_alpha(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<UI::CanvasGroup>(self)->GetAlpha();
}
void CanvasGroup_set_alpha(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<UI::CanvasGroup>(self)->ChangeAlpha(value);
}
bool CanvasGroup_get_interactable(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<UI::CanvasGroup>(self)->GetInteractable();
}
bool CanvasGroup_get_blocksRaycasts(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<UI::CanvasGroup>(self)->GetBlocksRaycasts();
}
bool CanvasGroup_get_ignoreParentGroups(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<UI::CanvasGroup>(self)->GetIgnoreParentGroups();
}

// ---- Canvas ----------------------------------------------------------------------------------------

UI::Canvas* CanvasSelf(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<UI::Canvas>(self);
}
int32_t Canvas_get_renderMode(ScriptingObject* self)
{
    return CanvasSelf(self)->GetRenderMode();
}
bool Canvas_get_isRootCanvas(ScriptingObject* self)
{
    return CanvasSelf(self)->GetParentCanvas() == nullptr;
}
ScriptingObject* Canvas_get_worldCamera(ScriptingObject* self)
{
    Camera* camera = CanvasSelf(self)->GetCamera();
    return camera != nullptr ? ScriptObjectFor(camera) : nullptr;
}
float Canvas_get_scaleFactor(ScriptingObject* self)
{
    return CanvasSelf(self)->GetScaleFactor();
}
void Canvas_set_scaleFactor(ScriptingObject* self, float value)
{
    CanvasSelf(self)->SetScaleFactor(value);
}
float Canvas_get_referencePixelsPerUnit(ScriptingObject* self)
{
    return CanvasSelf(self)->GetReferencePixelsPerUnit();
}
void Canvas_set_referencePixelsPerUnit(ScriptingObject* self, float value)
{
    CanvasSelf(self)->SetReferencePixelsPerUnit(value);
}
bool Canvas_get_pixelPerfect(ScriptingObject* self)
{
    return CanvasSelf(self)->GetPixelPerfect();
}
// The two settings a graphic's mesh reads, at once.
void Canvas_Internal_GetPixelSettings(ScriptingObject* self, bool& pixelPerfect, float& referencePixelsPerUnit)
{
    const UI::Canvas* canvas = CanvasSelf(self);
    pixelPerfect = canvas->GetPixelPerfect();
    referencePixelsPerUnit = canvas->GetReferencePixelsPerUnit();
}
int32_t Canvas_get_renderOrder(ScriptingObject* self)
{
    return GetCanvasRenderingManager().GetRenderOrder(*CanvasSelf(self));
}
int32_t Canvas_get_sortingOrder(ScriptingObject* self)
{
    return (int32_t)(int16_t)CanvasSelf(self)->GetSortingOrder();
}
void Canvas_set_sortingOrder(ScriptingObject* self, int32_t value)
{
    CanvasSelf(self)->ChangeSortingOrder(value);
}
int32_t Canvas_get_sortingLayerID(ScriptingObject* self)
{
    return (int32_t)CanvasSelf(self)->GetSortingLayerID();
}
ScriptingObject* Canvas_GetDefaultCanvasMaterial()
{
    Ormel::Material* material = UI::Canvas::GetDefaultMaterial();
    return material != nullptr ? ScriptObjectFor(material) : nullptr;
}
ScriptingObject* Canvas_GetDefaultCanvasTextMaterial()
{
    Ormel::Material* material = UI::Canvas::GetDefaultTextMaterial();
    return material != nullptr ? ScriptObjectFor(material) : nullptr;
}

// ---- RectTransformUtility ------------------------------------------------------------------------
// Arguments whose native object is missing go on as null.

bool RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObject* rect, Vector2f& screenPoint,
                                                                     ScriptingObject* camera)
{
    return UI::RectangleContainsScreenPoint(GetNativeObject<UI::RectTransform>(rect), screenPoint,
                                            GetNativeObject<Camera>(camera));
}
// 0 for a null array and one whose class says nothing of its elements.
int32_t UIArrayElementSize(ScriptingArray* array)
{
    if (array == nullptr || array->klass == nullptr || array->klass->elementClass == nullptr)
        return 0;
    return array->klass->elementClass->elementSize;
}

// The graphic raycaster's rectangle pass over a whole canvas in one call, for the first count
// pairs of canvas renderer and rect transform: 1 where the renderer has a place in its canvas's
// drawing order and the rectangle holds the point, 0 where not, 2 where the renderer is null or
// gone (the caller looks for it again itself). A count beyond an array's length is cut.
void RectTransformUtility_INTERNAL_CALL_RectanglesUnderScreenPoint(ScriptingArray* renderers, ScriptingArray* rects,
                                                                   int32_t count, Vector2f& screenPoint,
                                                                   ScriptingObject* camera, ScriptingArray* results)
{
    if (UIArrayElementSize(renderers) != sizeof(ScriptingObject*) || UIArrayElementSize(rects) != sizeof(ScriptingObject*) ||
        UIArrayElementSize(results) != sizeof(int32_t))
        RaiseArgumentException("The arrays cannot be null and must hold references and 32-bit answers");
    const int64_t limit = std::min<int64_t>(
        {(int64_t)count, ScriptArrayLength(renderers), ScriptArrayLength(rects), ScriptArrayLength(results)});
    ScriptingObject** rendererTwins = ScriptArrayElementSlot(renderers, 0);
    ScriptingObject** rectTwins = ScriptArrayElementSlot(rects, 0);
    auto* answers = static_cast<int32_t*>(ScriptArrayElementAddress(results, 0, sizeof(int32_t)));
    const UI::ScreenPointTest test(screenPoint, GetNativeObject<Camera>(camera));
    for (int64_t i = 0; i < limit; ++i)
    {
        const UI::CanvasRenderer* renderer = GetNativeObject<UI::CanvasRenderer>(rendererTwins[i]);
        if (renderer == nullptr)
            answers[i] = 2;
        else
            answers[i] = renderer->GetAbsoluteDepth() != -1 &&
                                 test.Contains(GetNativeObject<UI::RectTransform>(rectTwins[i]))
                             ? 1
                             : 0;
    }
}
void RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint(Vector2f& point, ScriptingObject* elementTransform,
                                                         ScriptingObject* canvas, Vector2f& output)
{
    output = UI::PixelAdjustPoint(point, GetNativeObject<Transform>(elementTransform),
                                  GetNativeObject<UI::Canvas>(canvas));
}
Rectf RectTransformUtility_PixelAdjustRect(ScriptingObject* rectTransform, ScriptingObject* canvas)
{
    return UI::PixelAdjustRect(GetNativeObject<UI::RectTransform>(rectTransform), GetNativeObject<UI::Canvas>(canvas));
}

const InternalCallRegistration kUIInternalCalls[] = {
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_get_rect),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_GetRectAndPivot),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_CALL_SetInsetAndSizeFromParentEdge),
    ORMEL_INTERNAL_CALL(RectTransform, Internal_GetRectChangeCount),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_GetLayoutStates),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_SetInsetsAndSizesFromParentEdge),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_TryGetRectTableSlot),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_GetRectTable),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_get_anchorMin),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_set_anchorMin),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_get_anchorMax),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_set_anchorMax),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_get_anchoredPosition),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_set_anchoredPosition),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_get_sizeDelta),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_set_sizeDelta),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_get_pivot),
    ORMEL_INTERNAL_CALL(RectTransform, INTERNAL_set_pivot),
    ORMEL_INTERNAL_CALL(CanvasRenderer, INTERNAL_CALL_SetColor),
    ORMEL_INTERNAL_CALL(CanvasRenderer, GetColor),
    ORMEL_INTERNAL_CALL(CanvasRenderer, set_isMask),
    ORMEL_INTERNAL_CALL(CanvasRenderer, SetMaterial),
    ORMEL_INTERNAL_CALL(CanvasRenderer, SetVerticesInternal),
    ORMEL_INTERNAL_CALL(CanvasRenderer, SetVerticesInternalArray),
    ORMEL_INTERNAL_CALL(CanvasRenderer, INTERNAL_TrySetVertices),
    ORMEL_INTERNAL_CALL(CanvasRenderer, INTERNAL_TrySetPlacedVertices),
    ORMEL_INTERNAL_CALL(CanvasRenderer, INTERNAL_TrySetQuad),
    ORMEL_INTERNAL_CALL(CanvasRenderer, INTERNAL_TrySetQuads),
    ORMEL_INTERNAL_CALL(CanvasRenderer, Clear),
    ORMEL_INTERNAL_CALL(CanvasRenderer, get_absoluteDepth),
    ORMEL_INTERNAL_CALL(CanvasGroup, get_alpha),
    ORMEL_INTERNAL_CALL(CanvasGroup, set_alpha),
    ORMEL_INTERNAL_CALL(CanvasGroup, get_interactable),
    ORMEL_INTERNAL_CALL(CanvasGroup, get_blocksRaycasts),
    ORMEL_INTERNAL_CALL(CanvasGroup, get_ignoreParentGroups),
    ORMEL_INTERNAL_CALL(Canvas, get_renderMode),
    ORMEL_INTERNAL_CALL(Canvas, get_isRootCanvas),
    ORMEL_INTERNAL_CALL(Canvas, get_worldCamera),
    ORMEL_INTERNAL_CALL(Canvas, get_scaleFactor),
    ORMEL_INTERNAL_CALL(Canvas, set_scaleFactor),
    ORMEL_INTERNAL_CALL(Canvas, get_referencePixelsPerUnit),
    ORMEL_INTERNAL_CALL(Canvas, set_referencePixelsPerUnit),
    ORMEL_INTERNAL_CALL(Canvas, get_pixelPerfect),
    ORMEL_INTERNAL_CALL(Canvas, Internal_GetPixelSettings),
    ORMEL_INTERNAL_CALL(Canvas, get_renderOrder),
    ORMEL_INTERNAL_CALL(Canvas, get_sortingOrder),
    ORMEL_INTERNAL_CALL(Canvas, set_sortingOrder),
    ORMEL_INTERNAL_CALL(Canvas, get_sortingLayerID),
    ORMEL_INTERNAL_CALL(Canvas, GetDefaultCanvasMaterial),
    ORMEL_INTERNAL_CALL(Canvas, GetDefaultCanvasTextMaterial),
    ORMEL_INTERNAL_CALL(RectTransformUtility, INTERNAL_CALL_RectangleContainsScreenPoint),
    ORMEL_INTERNAL_CALL(RectTransformUtility, INTERNAL_CALL_RectanglesUnderScreenPoint),
    ORMEL_INTERNAL_CALL(RectTransformUtility, INTERNAL_CALL_PixelAdjustPoint),
    ORMEL_INTERNAL_CALL(RectTransformUtility, PixelAdjustRect),
};

// ---- What the native canvas asks of scripts ------------------------------------------------------

class ScriptCanvasScripting : public UI::ICanvasScripting
{
    static ScriptingMethodPtr CommonScriptMethod(ScriptingMethodPtr CommonScriptingClasses::*entry)
    {
        if (!HasManagerInContext(kBrevixManagerSlot))
            return nullptr;
        ScriptingManager* manager = GetScriptingManagerPtr();
        return manager != nullptr ? manager->GetCommonClasses().*entry : nullptr;
    }

public:
    void SendReapplyDrivenProperties(UI::RectTransform& driven) override
    {
        // Every rect transform that deactivates asks this: the method comes from the table the
        // scripting manager fills once its assemblies are open, never from a search by name.
        ScriptingMethodPtr method = CommonScriptMethod(&CommonScriptingClasses::sendReapplyDrivenProperties);
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.AddObject(ScriptObjectFor(&driven));
        invocation.objectInstanceIDContextForException = driven.GetInstanceID();
        invocation.Call();
    }
    void SendWillRenderCanvases() override
    {
        ScriptingMethodPtr method = CommonScriptMethod(&CommonScriptingClasses::sendWillRenderCanvases);
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.Call();
    }
};

ScriptCanvasScripting s_ScriptCanvasScripting;
const bool s_CanvasScriptingInstalled = (UI::SetCanvasScripting(&s_ScriptCanvasScripting), true);
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kUIInternalCalls);
