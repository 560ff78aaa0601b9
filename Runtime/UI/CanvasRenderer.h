#pragma once
// The component through which a UI element hands its geometry to its canvas: a vertex list,
// one material, one texture, a colour and a mask flag. It stores nothing of its own. The
// enclosing canvas registers it and gives it a render entry (two for a mask: the mask's own
// and the one that restores the stencil after the mask's children); the renderer records in
// dirty flags what changed and, when the canvas updates, copies only that into its entries.

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/UI/CanvasRenderData.h"

namespace Ormel
{
class Material;
}

namespace UI
{
class Canvas;

// What a flush copies into the entries, in the order it copies them (kCanvasFlushOrder).
enum CanvasRendererDirtyFlags : uint16_t
{
    kCanvasDirtyRect = 0x001,
    kCanvasDirtyMatrix = 0x002,
    kCanvasDirtyBounds = 0x004,
    kCanvasDirtyMaterial = 0x008,
    kCanvasDirtyStencil = 0x010,
    kCanvasDirtyVertices = 0x020,
    kCanvasDirtyColor = 0x040,
    kCanvasDirtyGroupAlpha = 0x080,
    kCanvasDirtySortKey = 0x100,
    kCanvasDirtyAll = 0x1FF,
    // The flush runs although the game object is inactive.
    kCanvasDirtyEvenInactive = 0x200
};
extern const uint16_t kCanvasFlushOrder[9];

class CanvasRenderer : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(CanvasRenderer, Ormel::Component)
    // Component's fields only.
    ORMEL_DECLARE_SERIALIZE(CanvasRenderer)
public:
    explicit CanvasRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Both slots detached, cleared, and forgotten by the canvas manager.
    ~CanvasRenderer() override;

    static void InitializeClass();

    void AfterLoad(AfterLoadMode mode) override;
    // The main slot's canvas collects again.
    void CheckConsistency() override;

    // ---- What the element hands in -----------------------------------------------------------
    // Stored when any component differs; the colour is marked dirty in every case.
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Copies count records; the array is reallocated only when the count changes, and none
    // is kept for 0. A negative count counts as 0.
    void SetVertices(const UIVertex* source, int count);
    // The same with each position then scaled and, when the offset is not zero, moved by it in x
    // and y: placed vertices stored in one copy instead of a copy placed and copied again.
    void SetPlacedVertices(const UIVertex* source, int count, float scale, const Vector2f& offset);
    // Room for count records (the array reallocated only when the count changes, a negative
    // count taken as 0), marked as SetVertices marks it; the caller fills all of them before
    // anything reads the renderer.
    UIVertex* ReplaceVertices(int count);
    // Four records, the vertex with each corner's position (z 0) and first texture coordinate:
    // bottom-left, top-left, top-right, bottom-right of positions (x0, y0, x1, y1) and uvs
    // (u0, v0, u1, v1). What SetVertices of a graphic's plain quad stores, without the list.
    void SetQuad(const UIVertex& vertex, const Vector4f& positions, const Vector4f& uvs);
    int GetVertexCount() const { return m_VertexCount; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    // Null for either clears it. A new material remakes a mask's stencil copies.
    void SetMaterial(Ormel::Material* material, Object* texture);
    InstanceID GetMaterialID() const { return m_Material; }
    InstanceID GetTextureID() const { return m_Texture; }
    InstanceID GetMaskMaterialID() const { return m_MaskMaterial; }
    InstanceID GetMaskEndMaterialID() const { return m_MaskEndMaterial; }
    void SetIsMask(bool isMask);
    bool GetIsMask() const { return m_IsMask; }
    // No vertices, white, no material, stencil copies or texture; flushed even while inactive.
    void Clear();
    // The main slot's absolute depth; -1 without a main slot.
    int GetAbsoluteDepth() const;

    // ---- The canvas side ------------------------------------------------------------------------
    // The nearest canvas found at registration and on parent changes.
    Canvas* GetCanvas() const;
    uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
    const CanvasRendererSlot& GetMainSlot() const { return m_MainSlot; }
    const CanvasRendererSlot& GetMaskEndSlot() const { return m_MaskEndSlot; }
    // Called while a canvas collects: finds the nearest canvas and, when it is the collecting
    // one, attaches the main slot (kinds 0 and 1) or the mask end slot (kind 2) with every flag
    // set. The canvas found.
    Canvas* Register(Canvas& collecting, int kind);
    // The slot is detached from its canvas when it points at one.
    void DetachSlot(CanvasRendererSlot& slot);
    // Copies what the flags name into the entries; nothing for an inactive game object
    // unless kCanvasDirtyEvenInactive is set (the flags are kept until then).
    void Flush();

    // Message handlers.
    void OnTransformChanged(int mask);
    void OnCanvasGroupChanged();

    // The canvas whose pending set the canvas manager last put this renderer in, while it is
    // still there (null otherwise): marking a renderer that already waits costs a test.
    Canvas* GetPendingCanvas() const { return m_PendingCanvas; }
    void SetPendingCanvas(Canvas* canvas) { m_PendingCanvas = canvas; }

private:
    void SetDirty(uint16_t flags);
    void MakeStencilMaterials();
    void DestroyStencilMaterials();
    // What a parent change does to the canvases: the nearest one found again and it (and the
    // ancestors up to the first with entries) collecting again.
    void FindCanvasAndMarkHierarchyDirty();
    void FlushEntry(CanvasRendererSlot& slot, bool maskEnd);
    void FreeVertices();

    ColorRGBAf m_Color;
    UIVertex* m_Vertices;
    int32_t m_VertexCount;
    InstanceID m_Material;
    InstanceID m_MaskMaterial;
    InstanceID m_MaskEndMaterial;
    InstanceID m_Texture;
    uint16_t m_DirtyFlags;
    bool m_IsMask;
    // By identifier: a canvas destroyed before its renderers resolves to null.
    PPtr<Canvas> m_Canvas;
    Canvas* m_PendingCanvas = nullptr;
    CanvasRendererSlot m_MainSlot;
    CanvasRendererSlot m_MaskEndSlot;
};

// The stencil-writing and stencil-restoring copies a mask draws with, made from the source
// material (hide flags 13); either is null when the source is null.
Ormel::Material* MakeMaskMaterial(Ormel::Material& source);
Ormel::Material* MakeMaskEndMaterial(Ormel::Material& source);
} // namespace UI
