#pragma once
// The script side of canvas elements: OrmelEngine.UIVertex (the 60-byte vertex record the
// native canvas renderer copies raw), OrmelEngine.CanvasRenderer (colour, mask, material and
// texture, vertices with their count limit, clearing and depth, through bindings),
// OrmelEngine.CanvasGroup's alpha and flags and the do-nothing DrivenRectTransformTracker.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Math/Vector4.h"

namespace OrmelEngine
{
struct Camera;
struct Material;
struct RectTransform;
struct Texture;

struct UIVertex
{
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    // White; (1, 0, 0, -1); the vertex builders' start: at the origin facing -z.
    static Color32 s_DefaultColor;
    static Vector4 s_DefaultTangent;
    static UIVertex simpleVert;
    static void cctor();
    // simpleVert once the type is set up.
    static UIVertex GetSimpleVert();
    // The same where it is kept, for writers that read it in wide pieces (a copy just made would
    // hold them up until its narrower stores reach the cache).
    static const UIVertex& SimpleVert();
    BREVIX_VALUETYPE(UIVertex)
};
static_assert(sizeof(Color32) == 4, "the vertex record's colour");

struct CanvasRenderer : Component
{
    // One element takes at most 65535 vertices; more is warned about and sets none.
    static constexpr int32_t kMaxVertices = 65535;

    void SetColor(Color color);
    Color GetColor();
    void set_isMask(bool value);
    void SetMaterial(Material* material, Texture* texture);
    // A list of 65536 or more is warned about and emptied, then handed over.
    void SetVertices(brevix::List<UIVertex>* vertices);
    // A size above 65535 is warned about and becomes 0.
    void SetVertices(brevix::Array<UIVertex>* vertices, int32_t size);
    void Clear();
    int32_t get_absoluteDepth();

    // The bindings themselves.
    static void INTERNAL_CALL_SetColor(CanvasRenderer* self, Color& color);
    void SetVerticesInternal(brevix::Object* vertices);
    void SetVerticesInternalArray(brevix::Array<UIVertex>* vertices, int32_t size);
    BREVIX_CLASS(CanvasRenderer)
};

// What a component answers when asked whether a screen point may hit the canvas element under
// it: a graphic's hit test asks every filter on its object and its ancestors.
struct ICanvasRaycastFilter : brevix::Object
{
    static bool CallIsRaycastLocationValid(brevix::Object* filter, Vector2 sp, Camera* eventCamera);
    BREVIX_CLASS(ICanvasRaycastFilter)
};

struct CanvasGroup : Component
{
    float get_alpha();
    // Kept within 0 to 1; a change reaches the elements below at their canvas's next update.
    void set_alpha(float value);
    bool get_interactable();
    bool get_blocksRaycasts();
    bool get_ignoreParentGroups();
    // blocksRaycasts, whatever the point and camera.
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera);
    BREVIX_CLASS(CanvasGroup)
};

struct DrivenRectTransformTracker
{
    void Add(Object* driver, RectTransform* rectTransform, int32_t drivenProperties);
    void Clear();
    BREVIX_VALUETYPE(DrivenRectTransformTracker)
};
} // namespace OrmelEngine
