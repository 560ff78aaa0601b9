#pragma once
// OrmelEngine.UI.MaskableGraphic: a graphic that masks above it in the hierarchy can clip. When
// an ancestor carries a mask, the graphic draws with a stencil copy of its material from the
// shared stencil material table whose reference value has one bit per enabled mask level above
// it (at most 8), so only pixels inside every enclosing mask pass. The mask state is worked out
// lazily at the next material read after enabling, reparenting, a change of `maskable` or a
// mask above switching; a graphic marked material-dirty gives its stencil copy back first.
//
// OrmelEngine.UI.RawImage draws any texture over its rectangle with a chosen rectangle of
// texture coordinates, the white texture in its colour when it has none. OrmelEngine.UI.Misc
// holds the destruction helpers of stencil materials and masks.
#include <cstdint>

#include "scriptapi/ui/Graphic.h"

namespace OrmelEngine::UI
{
struct IMask : brevix::Object
{
    static bool CallMaskEnabled(brevix::Object* mask);
    BREVIX_CLASS(IMask)
};
struct IMaskable : brevix::Object
{
    static void CallParentMaskStateChanged(brevix::Object* maskable);
    BREVIX_CLASS(IMaskable)
};

struct MaskableGraphic : Graphic
{
    // The deepest stencil a graphic asks for: one bit per level.
    static constexpr int32_t kMaxMaskDepth = 8;

    bool m_Maskable;
    Material* m_MaskMaterial;
    bool m_IncludeForMasking;
    int32_t m_StencilValue;
    bool m_ShouldRecalculate;

    void ctor();
    bool get_maskable() { return m_Maskable; }
    void set_maskable(bool value);
    Material* get_material();
    void set_material(Material* value) { Graphic::set_material(value); }
    void SetMaterialDirty();
    void ParentMaskStateChanged();
    void OnEnable();
    void OnDisable();
    void OnTransformParentChanged();

    void ClearMaskMaterial();
    void UpdateInternalState();
    int32_t GetStencilForGraphic();
    BREVIX_CLASS(MaskableGraphic)
};

struct RawImage : MaskableGraphic
{
    Texture* m_Texture;
    Rect m_UVRect;

    void ctor();
    Texture* get_texture() { return m_Texture; }
    void set_texture(Texture* value);
    Rect get_uvRect() { return m_UVRect; }
    void set_uvRect(Rect value);
    Texture* get_mainTexture();
    void OnFillVBO(VertexList* vbo);
    void SetNativeSize();
    // The pixels the uv rectangle covers of the texture, rounded.
    static void PixelSize(Texture* texture, Rect uvRect, int32_t& w, int32_t& h);
    // The share of the rectangle that w x h texture pixels (PixelSize) cover: w / pw, h / ph.
    static Vector2 CoveredShare(int32_t w, int32_t h);
    // OnFillVBO's quad of that share over the rectangle about the pivot: positions (x0, y0, x1,
    // y1) and texture coordinates (u0, v0, u1, v1).
    void QuadOf(Vector2 share, const Rect& r, Vector2 pivot, Vector4& positions, Vector4& uvs) const
    {
        positions = Vector4{(0.0f - pivot.x) * r.m_Width, (0.0f - pivot.y) * r.m_Height, (share.x - pivot.x) * r.m_Width,
                            (share.y - pivot.y) * r.m_Height};
        // Rect's xMin, yMin, xMax and yMax.
        uvs = Vector4{m_UVRect.m_XMin, m_UVRect.m_YMin, m_UVRect.m_XMin + m_UVRect.m_Width,
                      m_UVRect.m_YMin + m_UVRect.m_Height};
    }
    // The graphic's in-place geometry for a raw image (Graphic::TryUpdateGeometryInPlace).
    static bool WriteQuadInPlace(Graphic* graphic);
    // The same for a run of raw images taken straight from the queue (Graphic::RebuildRunInPlace):
    // how many were written, their vertices no longer dirty.
    static int32_t WriteQuadsInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass,
                                     int64_t generation);
    // The same for at most 32 of them.
    static int32_t WriteQuadPieceInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass,
                                         int64_t generation);
    BREVIX_CLASS(RawImage)
};

struct Misc : brevix::Object
{
    // While playing a game object leaves its parent at once and is destroyed at the next
    // delayed-call pass; otherwise the object is destroyed at once.
    static void Destroy(OrmelEngine::Object* obj);
    // At once in the editor; in the player a deferred destroy.
    static void DestroyImmediate(OrmelEngine::Object* obj);
    BREVIX_CLASS(Misc)
};
} // namespace OrmelEngine::UI
