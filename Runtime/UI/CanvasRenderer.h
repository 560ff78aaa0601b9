#pragma once
// The component through which a UI element hands its geometry to its canvas: a vertex list,
// one material, one texture, a colour and a mask flag. It stores nothing of its own. The
// enclosing canvas registers it and gives it a render entry (two for a mask: the mask's own
// and the one that restores the stencil after the mask's children); the renderer records in
// dirty flags what changed and, when the canvas updates, copies only that into its entries.
//
// What a run of quads writes (the vertex storage, its count, the dirty flags and the pending
// canvas) lives outside the object, in one dense table of renderer states in creation order with
// room for a quad beside each: a run over many renderers then writes into contiguous memory
// instead of reaching each object and a vertex block of its own.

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

// A renderer's state that a run of quads writes, kept in the dense state table (or, when that is
// full, in the renderer itself).
struct CanvasRendererState
{
    UIVertex* vertices;
    // The canvas whose pending set holds the renderer (see GetPendingCanvas).
    Canvas* pendingCanvas;
    int32_t vertexCount;
    // The nearest canvas by identifier: a canvas destroyed before its renderers resolves to null.
    InstanceID canvas;
    // Odd while a renderer holds the place; moves when it lets it go.
    uint32_t serial;
    uint16_t dirtyFlags;
    uint16_t unused;
};
static_assert(sizeof(CanvasRendererState) == 32, "two renderer states a cache line");

// A place in the state table as a caller kept it, and what a run writes there: the quad's corners
// (positions x0, y0, x1, y1 and uvs u0, v0, u1, v1) in its colour, or no vertices for a vertex
// count of 0.
struct CanvasRendererPlace
{
    int32_t slot;
    uint32_t serial;
};
struct CanvasQuadRecord
{
    Vector4f positions;
    Vector4f uvs;
    ColorRGBA32 color;
    int32_t vertexCount;
};
static_assert(sizeof(CanvasQuadRecord) == 40, "the script side's quad record");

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
    int GetVertexCount() const { return m_State->vertexCount; }
    const UIVertex* GetVertices() const { return m_State->vertices; }

    // ---- The state table ------------------------------------------------------------------------
    // This renderer's place in the state table, given at construction (any thread); -1 when the
    // table was full, and the state lives in the renderer.
    int32_t GetStateSlot() const { return m_Slot; }
    uint32_t GetStateSerial() const { return m_State->serial; }
    // For a run of places kept by callers (main thread): each place's renderer takes its quad as
    // SetQuad or, for a vertex count of 0, no vertices as SetVertices would store them. How many
    // were written before the first place that no longer holds the renderer it was kept for (count
    // when every one does).
    static int32_t SetQuadsAt(const CanvasRendererPlace* places, const CanvasQuadRecord* quads, int32_t count,
                              const UIVertex& simple);
    // The renderer at a place while it holds the serial; null otherwise.
    static CanvasRenderer* AtPlace(CanvasRendererPlace place);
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
    uint16_t GetDirtyFlags() const { return m_State->dirtyFlags; }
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
    Canvas* GetPendingCanvas() const { return m_State->pendingCanvas; }
    void SetPendingCanvas(Canvas* canvas) { m_State->pendingCanvas = canvas; }

private:
    void SetDirty(uint16_t flags);
    void MakeStencilMaterials();
    void DestroyStencilMaterials();
    // What a parent change does to the canvases: the nearest one found again and it (and the
    // ancestors up to the first with entries) collecting again.
    void FindCanvasAndMarkHierarchyDirty();
    void FlushEntry(CanvasRendererSlot& slot, bool maskEnd);
    // The vertices gone; a block of the heap is kept as the spare (up to kMostSpareVertices).
    void FreeVertices();
    // The spare given back to the heap.
    void FreeSpareVertices();
    // The quad that goes with the place in the state table; null without a place.
    UIVertex* QuadStorage() const;
    // The quad written into storage ReplaceVertices(4) gave.
    static void WriteQuad(UIVertex* out, const UIVertex& vertex, const Vector4f& positions, const Vector4f& uvs);

    CanvasRendererState* m_State;
    int32_t m_Slot;
    ColorRGBAf m_Color;
    InstanceID m_Material;
    InstanceID m_MaskMaterial;
    InstanceID m_MaskEndMaterial;
    InstanceID m_Texture;
    bool m_IsMask;
    CanvasRendererSlot m_MainSlot;
    CanvasRendererSlot m_MaskEndSlot;
    // The state while the table has no place for it.
    CanvasRendererState m_OwnState;
    // Room for how many vertices the heap block in the state has (0 for none or the quad room).
    int32_t m_VertexCapacity = 0;
    // The last block the vertices left, kept for the next ones: a text that is emptied and
    // filled again every frame (a clock) reuses it.
    UIVertex* m_SpareVertices = nullptr;
    int32_t m_SpareCapacity = 0;
};

// The stencil-writing and stencil-restoring copies a mask draws with, made from the source
// material (hide flags 13); either is null when the source is null.
Ormel::Material* MakeMaskMaterial(Ormel::Material& source);
Ormel::Material* MakeMaskEndMaterial(Ormel::Material& source);
} // namespace UI
