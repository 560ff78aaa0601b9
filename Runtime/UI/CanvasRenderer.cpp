/*
 * Collects what a UI element hands in (vertices, colour, material, texture, mask state) and copies
 * the changed parts into its canvas's render entries. A setter stores the value, raises dirty
 * flags and queues the renderer with the canvas manager; Flush later copies the flagged parts into
 * the entry of the main slot and, for a mask, of a second slot. Changes of parent or sibling order
 * mark the canvas's hierarchy dirty instead, and Register then attaches the slot and flags
 * everything. The state behind this lives in a shared dense table, so that SetQuadsAt can rewrite
 * many quads without touching the renderer objects themselves.
 */
#include "Runtime/UI/CanvasRenderer.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/TemplateQuads.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

ORMEL_IMPLEMENT_CLASS(UI::CanvasRenderer, UI::CanvasRenderer::InitializeClass, nullptr, nullptr);

namespace UI
{
// The order matters: the rect is computed from the entry's matrix and bounds, and the material is
// chosen by the entry's stencil kind, so those must be brought up to date earlier in the same
// flush.
const uint16_t kCanvasFlushOrder[9] = {kCanvasDirtySortKey, kCanvasDirtyMatrix,     kCanvasDirtyVertices,
                                       kCanvasDirtyBounds,  kCanvasDirtyRect,       kCanvasDirtyStencil,
                                       kCanvasDirtyColor,   kCanvasDirtyGroupAlpha, kCanvasDirtyMaterial};

namespace
{
const int kStencilCopyHideFlags = 13;
// What depends on the element's place in the hierarchy. Vertices, bounds, colour and material do
// not, so a move leaves them alone.
const uint16_t kTransformDirtyFlags =
    kCanvasDirtySortKey | kCanvasDirtyGroupAlpha | kCanvasDirtyStencil | kCanvasDirtyMatrix | kCanvasDirtyRect;

void OnRendererTransformChanged(Object* receiver, int, MessageData& data)
{
    // The cast relies on InitializeClass registering this handler for the CanvasRenderer class.
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

void OnRendererCanvasGroupChanged(Object* receiver, int, MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

Transform* TransformOfComponent(const Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Ormel::Material* MaterialOf(InstanceID identifier)
{
    return dynamic_pptr_cast<Ormel::Material>(PPtrToObject(identifier));
}

struct StencilNames
{
    FastPropertyName stencilOp{"_StencilOp"};
    FastPropertyName stencil{"_Stencil"};
    FastPropertyName readMask{"_StencilReadMask"};
    FastPropertyName writeMask{"_StencilWriteMask"};
    FastPropertyName colorMask{"_ColorMask"};
};

const StencilNames& Names()
{
    static const StencilNames names;
    return names;
}

// What the copies of a mask derive from the source's "_Stencil" value s: the bit 2^s that
// this mask adds, and the reference s | 2^s. The shift is kept within the stencil's eight
// bits: a stored value outside them must not become an undefined shift.
struct StencilBits
{
    float bit;
    float combined;
};

StencilBits StencilBitsOf(Ormel::Material& source)
{
    float value = source.GetFloat(Names().stencil);
    // NaN, infinities, negative values and values of 31 or more count as 0, which gives bit 1 and
    // reference 1. The fraction is dropped: 3.7 becomes 3, bit 8 and reference 3 | 8 = 11.
    int s = std::isfinite(value) && value > 0.0f && value < 31.0f ? (int)value : 0;
    int bit = 1 << s;
    return {(float)bit, (float)(s | bit)};
}
} // namespace

// The dense table of renderer states: chunks of places that never move once made (a renderer
// keeps a pointer to its state), each place with room for one quad, the chunks' states and quads
// in place order. Places are given under a lock, as renderers are made on loading threads too;
// runs read them on the main thread. Made on first use and never destroyed, so that renderers
// destroyed during shutdown still find it.
namespace canvasrendererstates
{
// The low 8 bits of a place index a chunk's arrays and the rest pick the chunk: place 600 is chunk
// 2, position 88.
constexpr int32_t kChunkShift = 8;
constexpr int32_t kChunkPlaces = 1 << kChunkShift;
constexpr int32_t kMostChunks = 1 << 14;
constexpr int32_t kMostPlaces = kChunkPlaces * kMostChunks;

// Three parallel arrays under one index. Owners are kept apart from the states, so a pass over
// states and quads need not load them.
struct alignas(64) Chunk
{
    CanvasRendererState states[kChunkPlaces];
    UIVertex quads[kChunkPlaces][4];
    CanvasRenderer* owners[kChunkPlaces];
};

struct Table
{
    std::mutex lock;
    // Atomic because ChunkOf reads the pointers without the lock; the place counter and the free
    // list are touched only while it is held.
    std::atomic<Chunk*> chunks[kMostChunks];
    int32_t used = 0;
    std::vector<int32_t> free;
};

Table& TableOf()
{
    // The parentheses zero the table, and a null chunk pointer is how a chunk not yet made is
    // recognised.
    static Table* const table = new Table();
    return *table;
}

[[gnu::always_inline]] inline Chunk* ChunkOf(Table& table, int32_t slot)
{
    // Pairs with the release store in Take: whoever sees the pointer also sees the constructed
    // chunk.
    return table.chunks[slot >> kChunkShift].load(std::memory_order_acquire);
}

// A place for the owner, its state cleared and its serial made odd; -1 when none is left.
int32_t Take(CanvasRenderer* owner, CanvasRendererState*& state)
{
    Table& table = TableOf();
    std::lock_guard<std::mutex> hold(table.lock);
    int32_t slot = -1;
    if (!table.free.empty())
    {
        slot = table.free.back();
        table.free.pop_back();
    }
    else
    {
        if (table.used == kMostPlaces)
            return -1;
        // At 0, 256, 512 and so on the next place is the first of a chunk that does not exist yet.
        if ((table.used & (kChunkPlaces - 1)) == 0)
        {
            // If the allocation fails the counter has not moved, so a later call tries the same
            // chunk again.
            Chunk* made = new (std::nothrow) Chunk();
            if (made == nullptr)
                return -1;
            table.chunks[table.used >> kChunkShift].store(made, std::memory_order_release);
        }
        slot = table.used++;
    }
    Chunk* chunk = table.chunks[slot >> kChunkShift].load(std::memory_order_relaxed);
    const int32_t at = slot & (kChunkPlaces - 1);
    chunk->owners[at] = owner;
    state = &chunk->states[at];
    // The serial must survive the clearing below. It is odd while a place is taken and even while
    // it is free: 0, taken 1, given back 2, taken again 3. Starting over would let a place kept by
    // an earlier owner's user match the new owner.
    const uint32_t serial = state->serial + 1;
    *state = CanvasRendererState{};
    state->serial = serial;
    return slot;
}

void Give(int32_t slot)
{
    Table& table = TableOf();
    std::lock_guard<std::mutex> hold(table.lock);
    Chunk* chunk = table.chunks[slot >> kChunkShift].load(std::memory_order_relaxed);
    const int32_t at = slot & (kChunkPlaces - 1);
    chunk->owners[at] = nullptr;
    // Makes the serial even, so places kept for this owner stop matching at once, before the place
    // is handed out again.
    chunk->states[at].serial += 1;
    table.free.push_back(slot);
}

// The state at a kept place while it still holds the serial it was kept with, and its chunk.
[[gnu::always_inline]] inline CanvasRendererState* StateAt(Table& table, CanvasRendererPlace place, Chunk*& chunk)
{
    // The unsigned cast rejects negative slots and slots past the table in one test. An even
    // serial is refused because it would match a free place.
    if ((uint32_t)place.slot >= (uint32_t)kMostPlaces || (place.serial & 1u) == 0)
        return nullptr;
    chunk = ChunkOf(table, place.slot);
    if (chunk == nullptr)
        return nullptr;
    CanvasRendererState& state = chunk->states[place.slot & (kChunkPlaces - 1)];
    return state.serial == place.serial ? &state : nullptr;
}

static_assert(sizeof(UIVertex) == 60 && offsetof(UIVertex, color) == 24 && sizeof(ColorRGBA32) == sizeof(uint32_t),
              "the 60-byte vertex record TemplateQuad writes");

[[gnu::always_inline]] inline uint32_t ColourBits(ColorRGBA32 color)
{
    uint32_t bits;
    // Copies the four bytes as they lie in memory, which avoids reading the colour through a
    // pointer of another type.
    std::memcpy(&bits, &color, sizeof(bits));
    return bits;
}

// Bottom-left, top-left, top-right, bottom-right of positions (x0, y0, x1, y1) and uvs
// (u0, v0, u1, v1), as a graphic's list holds a quad, each vertex the template in its colour.
[[gnu::always_inline]] inline void WriteQuadInto(UIVertex* out, const UIVertex& vertex, const Vector4f& positions,
                                                 const Vector4f& uvs)
{
    TemplateQuad quad;
    MakeTemplateQuad(quad, &vertex, ColourBits(vertex.color));
    WriteTemplateQuad(out, quad, &positions.x, &uvs.x);
}

// The flags added; the renderer goes into its canvas's pending set unless it already waits there
// (the record is cleared whenever that set or the canvas lets go of it), which costs a test.
[[gnu::always_inline]] inline bool WaitsInPendingSet(const CanvasRendererState& state)
{
    // Compared by identifier with the current canvas, so a record left from a former canvas does
    // not count as waiting. The pointer is followed here, which is why the manager must clear the
    // record before a canvas goes away.
    return state.pendingCanvas != nullptr && state.pendingCanvas->GetInstanceID() == state.canvas;
}

[[gnu::always_inline]] inline void MarkDirty(CanvasRendererState& state, CanvasRenderer& owner, uint16_t flags)
{
    // The flags are kept even when there is no canvas to queue with, and are then used once the
    // renderer is registered and flushed.
    state.dirtyFlags |= flags;
    if (!WaitsInPendingSet(state))
        GetCanvasRenderingManager().MarkRendererDirty(owner.GetCanvas(), owner);
}
} // namespace canvasrendererstates

Ormel::Material* MakeMaskMaterial(Ormel::Material& source)
{
    const StencilNames& names = Names();
    StencilBits bits = StencilBitsOf(source);
    float stencil = source.GetFloat(names.stencil);
    Ormel::Material* mask = Ormel::Material::CreateFromMaterial(source, kStencilCopyHideFlags);
    if (mask == nullptr)
        return nullptr;
    // Properties the source lacks are left as copied. With a source "_Stencil" of 3, the mask copy
    // reads through 3, writes through 8 and uses reference 11, so it tests the bits of the
    // enclosing masks and can change only its own.
    bool hasStencil = source.HasProperty(names.stencil);
    if (source.HasProperty(names.stencilOp))
        mask->SetFloat(names.stencilOp, 2.0f);
    if (hasStencil && source.HasProperty(names.readMask))
        mask->SetFloat(names.readMask, stencil);
    if (hasStencil && source.HasProperty(names.writeMask))
        mask->SetFloat(names.writeMask, bits.bit);
    if (hasStencil)
        mask->SetFloat(names.stencil, bits.combined);
    return mask;
}

Ormel::Material* MakeMaskEndMaterial(Ormel::Material& source)
{
    const StencilNames& names = Names();
    StencilBits bits = StencilBitsOf(source);
    Ormel::Material* end = Ormel::Material::CreateFromMaterial(source, kStencilCopyHideFlags);
    if (end == nullptr)
        return nullptr;
    bool hasStencil = source.HasProperty(names.stencil);
    // A colour mask of 0 keeps this entry from drawing any colour; it touches the stencil alone.
    end->SetFloat(names.stencilOp, 1.0f);
    end->SetFloat(names.colorMask, 0.0f);
    // Reads through the combined mask, unlike the mask's copy, because this mask's own bit is set
    // by the time the entry draws. For a source value of 3 that is 11, while the write mask stays
    // at 8.
    if (hasStencil && source.HasProperty(names.readMask))
        end->SetFloat(names.readMask, bits.combined);
    if (hasStencil && source.HasProperty(names.writeMask))
        end->SetFloat(names.writeMask, bits.bit);
    if (hasStencil)
        end->SetFloat(names.stencil, bits.combined);
    return end;
}

CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_State(&m_OwnState), m_Slot(-1), m_Color(1.0f, 1.0f, 1.0f, 1.0f), m_Material(0),
      m_MaskMaterial(0), m_MaskEndMaterial(0), m_Texture(0), m_IsMask(false), m_OwnState{}
{
    m_Slot = canvasrendererstates::Take(this, m_State);
    // Without a place the renderer works from its own state member. It then has no quad room, so
    // its quads take allocated memory like other lists.
    if (m_Slot < 0)
        m_State = &m_OwnState;
}

CanvasRenderer::~CanvasRenderer()
{
    // The slots are members of this object and the canvas works with them, so they must be
    // detached while they still exist.
    DetachSlot(m_MainSlot);
    DetachSlot(m_MaskEndSlot);
    Clear();
    // Must follow Clear, whose SetDirty may have put the renderer back into a pending list.
    GetCanvasRenderingManager().ForgetRendererEverywhere(*this);
    FreeVertices();
    // Must follow the vertices' release, which may have turned their block into the spare.
    FreeSpareVertices();
    // Last, since the steps above still read and write the state at this place; afterwards another
    // renderer may take it.
    if (m_Slot >= 0)
        canvasrendererstates::Give(m_Slot);
}

void CanvasRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassCanvasRenderer, kTransformChanged, OnRendererTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassCanvasRenderer, kCanvasGroupChanged, OnRendererCanvasGroupChanged,
                           kMessageParameterNone);
}

Canvas* CanvasRenderer::GetCanvas() const
{
    // By identifier: a canvas destroyed before its renderers resolves to null.
    return dynamic_pptr_cast<Canvas>(PPtrToObject(m_State->canvas));
}

void CanvasRenderer::SetDirty(uint16_t flags)
{
    canvasrendererstates::MarkDirty(*m_State, *this, flags);
}

UIVertex* CanvasRenderer::QuadStorage() const
{
    // Null for a renderer without a place; callers then fall back to allocated memory.
    if (m_Slot < 0)
        return nullptr;
    canvasrendererstates::Chunk* chunk = canvasrendererstates::ChunkOf(canvasrendererstates::TableOf(), m_Slot);
    return chunk->quads[m_Slot & (canvasrendererstates::kChunkPlaces - 1)];
}

namespace
{
// The largest block a renderer keeps for its next vertices (a few hundred characters of text).
const int32_t kMostSpareVertices = 2048;
} // namespace

void CanvasRenderer::FreeVertices()
{
    CanvasRendererState& state = *m_State;
    // The quad room belongs to the table and must never reach the allocator.
    if (state.vertices != nullptr && state.vertices != QuadStorage())
    {
        // Keeps the larger block: releasing 400 vertices beside a spare of 100 frees the 100 and
        // keeps the 400, while releasing 100 beside a spare of 400 frees the 100. Blocks above the
        // limit are not kept.
        if (m_VertexCapacity > m_SpareCapacity && m_VertexCapacity <= kMostSpareVertices)
        {
            FreeSpareVertices();
            m_SpareVertices = state.vertices;
            m_SpareCapacity = m_VertexCapacity;
        }
        else
            FreeWithLabel(state.vertices, GetMemoryLabel());
    }
    state.vertices = nullptr;
    state.vertexCount = 0;
    m_VertexCapacity = 0;
}

void CanvasRenderer::FreeSpareVertices()
{
    if (m_SpareVertices != nullptr)
        FreeWithLabel(m_SpareVertices, GetMemoryLabel());
    m_SpareVertices = nullptr;
    m_SpareCapacity = 0;
}

// ---- What the element hands in ---------------------------------------------------------------------

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    if (color.r != m_Color.r || color.g != m_Color.g || color.b != m_Color.b || color.a != m_Color.a)
        m_Color = color;
    SetDirty(kCanvasDirtyColor);
}

void CanvasRenderer::SetVertices(const UIVertex* source, int count)
{
    // A script array's size may be negative: no vertices rather than a huge copy.
    if (count < 0 || source == nullptr)
        count = 0;
    // Called for a count of 0 as well, since it drops the old list and raises the flags. The
    // source must not be this renderer's own array, as a change of count can release that before
    // the copy.
    UIVertex* into = ReplaceVertices(count);
    if (count > 0)
        std::memcpy(into, source, sizeof(UIVertex) * (size_t)count);
}

// Returns room for the count with its contents not set, or null for 0. The caller must fill it
// before the next flush reads it.
UIVertex* CanvasRenderer::ReplaceVertices(int count)
{
    if (count < 0)
        count = 0;
    CanvasRendererState& state = *m_State;
    if (count != state.vertexCount)
    {
        // Released before the new room is chosen, so the old block can serve again: going from 300
        // vertices to 200 with no spare makes the 300 block the spare and takes it straight back
        // below.
        FreeVertices();
        // A quad goes into the room beside the renderer's place.
        UIVertex* quad = count == 4 ? QuadStorage() : nullptr;
        if (quad != nullptr)
            state.vertices = quad;
        else if (count > 0 && count <= m_SpareCapacity)
        {
            state.vertices = m_SpareVertices;
            // Carries the block's real size, not the count, so a later release judges it
            // correctly. The spare fields are then cleared, as the block must have one owner.
            m_VertexCapacity = m_SpareCapacity;
            m_SpareVertices = nullptr;
            m_SpareCapacity = 0;
        }
        else if (count > 0)
        {
            // The spare is too small here, so it is freed before the larger block is allocated.
            FreeSpareVertices();
            state.vertices = static_cast<UIVertex*>(MallocWithLabel(sizeof(UIVertex) * (size_t)count, 16,
                                                                    GetMemoryLabel(), kAllocateOptionNone, "", __LINE__));
            m_VertexCapacity = count;
        }
    }
    state.vertexCount = count;
    // Raised for an unchanged count too, because the caller is about to rewrite the contents. The
    // entry holds the old raw pointer until the vertices flag is flushed.
    SetDirty(kCanvasDirtyVertices | kCanvasDirtyBounds | kCanvasDirtyRect);
    return state.vertices;
}

void CanvasRenderer::SetQuad(const UIVertex& vertex, const Vector4f& positions, const Vector4f& uvs)
{
    WriteQuad(ReplaceVertices(4), vertex, positions, uvs);
}

// Places and quads run in parallel. Stops at the first place that no longer matches and returns
// its index: the quads before it are written, that one and the later ones are not. A full pass
// returns the count.
int32_t CanvasRenderer::SetQuadsAt(const CanvasRendererPlace* places, const CanvasQuadRecord* quads, int32_t count,
                                   const UIVertex& simple)
{
    // The template laid out once, in the colour of the quad before (quads of one colour follow one
    // another): a new colour repaints it.
    uint32_t colour = count > 0 ? canvasrendererstates::ColourBits(quads[0].color) : 0u;
    TemplateQuad pieces;
    MakeTemplateQuad(pieces, &simple, colour);
    canvasrendererstates::Table& table = canvasrendererstates::TableOf();
    // The states the places name are asked for a few quads ahead: each quad's first test (the
    // serial) waits on its state's line, which the marking before the pass may have left far off.
    constexpr int32_t kStateAhead = 16;
    for (int32_t i = 0; i < count; ++i)
    {
        if (i + kStateAhead < count)
        {
            const CanvasRendererPlace ahead = places[i + kStateAhead];
            // The range test comes before ChunkOf, which indexes the chunk array unchecked. A
            // stale place costs no more than a useless prefetch, as its serial is tested when the
            // loop reaches it.
            if ((uint32_t)ahead.slot < (uint32_t)canvasrendererstates::kMostPlaces)
                if (canvasrendererstates::Chunk* c = canvasrendererstates::ChunkOf(table, ahead.slot))
                    __builtin_prefetch(&c->states[ahead.slot & (canvasrendererstates::kChunkPlaces - 1)]);
        }
        canvasrendererstates::Chunk* chunk = nullptr;
        CanvasRendererState* state = canvasrendererstates::StateAt(table, places[i], chunk);
        if (state == nullptr)
            return i;
        const int32_t at = places[i].slot & (canvasrendererstates::kChunkPlaces - 1);
        const CanvasQuadRecord& quad = quads[i];
        // The renderer itself is reached only off the common way (the owners' line is one more a
        // few quads).
        auto owner = [&]() -> CanvasRenderer& {
            return *chunk->owners[at];
        };
        if (quad.vertexCount == 0)
        {
            // An empty quad goes the long way, because the renderer has to let go of its present
            // vertices.
            owner().SetVertices(nullptr, 0);
            continue;
        }
        // A renderer that already holds a quad holds it in the room beside its state.
        if (state->vertexCount != 4)
        {
            // The vertex count changes to 4 here, so SetQuad must release the old list and move
            // the renderer into its quad room. Later passes then take the short way.
            UIVertex vertex = simple;
            vertex.color = quad.color;
            owner().SetQuad(vertex, quad.positions, quad.uvs);
            continue;
        }
        const uint32_t quadColour = canvasrendererstates::ColourBits(quad.color);
        if (quadColour != colour)
        {
            // Repaints only when the colour differs from the last one painted: quads coloured A,
            // A, B, B cost one repaint.
            RepaintTemplateQuad(pieces, quadColour);
            colour = quadColour;
        }
        // A placed renderer's four vertices are always its room (ReplaceVertices): the room's
        // address follows from the place alone, so the stores need not wait for the state's line
        // to say where they go.
        WriteTemplateQuad(chunk->quads[at], pieces, &quad.positions.x, &quad.uvs.x);
        // The same flags ReplaceVertices raises, set directly on the state so that the owner is
        // looked up only if the renderer must still be queued.
        state->dirtyFlags |= kCanvasDirtyVertices | kCanvasDirtyBounds | kCanvasDirtyRect;
        if (!canvasrendererstates::WaitsInPendingSet(*state))
            GetCanvasRenderingManager().MarkRendererDirty(owner().GetCanvas(), owner());
    }
    return count;
}

CanvasRenderer* CanvasRenderer::AtPlace(CanvasRendererPlace place)
{
    canvasrendererstates::Chunk* chunk = nullptr;
    // A kept place whose renderer was destroyed gives null, even if another renderer has taken the
    // place since.
    if (canvasrendererstates::StateAt(canvasrendererstates::TableOf(), place, chunk) == nullptr)
        return nullptr;
    return chunk->owners[place.slot & (canvasrendererstates::kChunkPlaces - 1)];
}

void CanvasRenderer::WriteQuad(UIVertex* out, const UIVertex& vertex, const Vector4f& positions, const Vector4f& uvs)
{
    canvasrendererstates::WriteQuadInto(out, vertex, positions, uvs);
}

void CanvasRenderer::SetPlacedVertices(const UIVertex* source, int count, float scale, const Vector2f& offset)
{
    // Raises the flags before the positions are final, which works because they are read only at
    // the next flush.
    SetVertices(source, count);
    // The positions placed where they now lie: measured faster than placing each record on its
    // way across, or a block at a time. Adding a zero offset would still turn -0 into +0, so an
    // unmoved vertex gets no addition.
    const bool moves = offset.x != 0.0f || offset.y != 0.0f;
    UIVertex* const vertices = m_State->vertices;
    for (UIVertex* vertex = vertices; vertex != vertices + m_State->vertexCount; ++vertex)
    {
        // Scale comes before offset: x 4 with scale 0.5 and offset 10 becomes 12. The offset has
        // no z part, so z is only scaled.
        vertex->position.x *= scale;
        vertex->position.y *= scale;
        vertex->position.z *= scale;
        if (moves)
        {
            vertex->position.x += offset.x;
            vertex->position.y += offset.y;
        }
    }
}

void CanvasRenderer::SetMaterial(Ormel::Material* material, Object* texture)
{
    InstanceID materialID = material != nullptr ? material->GetInstanceID() : 0;
    InstanceID textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    bool materialChanged = materialID != m_Material;
    bool textureChanged = textureID != m_Texture;
    if (materialChanged)
    {
        // The stencil copies were made from the old material. Comparing identifiers means that
        // setting the same material again keeps them, even if its properties have changed since.
        DestroyStencilMaterials();
        // Set before MakeStencilMaterials, which reads its source from this field.
        m_Material = materialID;
        if (m_IsMask)
            MakeStencilMaterials();
    }
    m_Texture = textureID;
    if (materialChanged || textureChanged)
        SetDirty(kCanvasDirtyMaterial);
}

void CanvasRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    if (isMask)
        MakeStencilMaterials();
    else
        DestroyStencilMaterials();
    // Has the registered canvas collect its renderers again, since a mask takes two slots and
    // another element one.
    OnTransformChanged(kSiblingOrderChanged);
    // The choice between the material and its stencil copies depends on the mask state.
    SetDirty(kCanvasDirtyMaterial);
}

void CanvasRenderer::Clear()
{
    FreeVertices();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_Material != 0)
    {
        m_Material = 0;
        DestroyStencilMaterials();
    }
    m_Texture = 0;
    // The even-inactive flag lets this flush through for a deactivated element as well; otherwise
    // its entry would keep pointing to the released vertices.
    SetDirty(kCanvasDirtyEvenInactive | kCanvasDirtyColor | kCanvasDirtyVertices | kCanvasDirtyMaterial |
             kCanvasDirtyBounds | kCanvasDirtyRect);
}

int CanvasRenderer::GetAbsoluteDepth() const
{
    // A detached renderer answers -1 whatever depth its slot still holds.
    return m_MainSlot.canvas != nullptr ? m_MainSlot.absoluteDepth : -1;
}

void CanvasRenderer::MakeStencilMaterials()
{
    // Without a source the identifiers stay 0. Callers make sure no copies exist at this point, as
    // overwriting an identifier would lose the material it names.
    Ormel::Material* source = MaterialOf(m_Material);
    if (source == nullptr)
        return;
    if (Ormel::Material* mask = MakeMaskMaterial(*source))
        m_MaskMaterial = mask->GetInstanceID();
    if (Ormel::Material* end = MakeMaskEndMaterial(*source))
        m_MaskEndMaterial = end->GetInstanceID();
}

void CanvasRenderer::DestroyStencilMaterials()
{
    // The renderer owns both copies and destroys them itself. An identifier that resolves to no
    // material is skipped, so calling this twice does no harm.
    for (InstanceID identifier : {m_MaskMaterial, m_MaskEndMaterial})
        if (Ormel::Material* copy = MaterialOf(identifier))
            DestroyObjectImmediateChecked(copy, true);
    m_MaskMaterial = 0;
    m_MaskEndMaterial = 0;
}

// ---- Registration ----------------------------------------------------------------------------------

Canvas* CanvasRenderer::Register(Canvas& collecting, int kind)
{
    Canvas* nearest = FindCanvasInParents(TransformOfComponent(*this));
    // Recorded even when the nearest canvas is not the one collecting, so later changes are queued
    // with the right canvas. The result tells the caller which canvas that is.
    m_State->canvas = nearest != nullptr ? nearest->GetInstanceID() : 0;
    if (nearest != &collecting)
        return nearest;
    CanvasRendererSlot& slot = kind == kCanvasStencilMaskEnd ? m_MaskEndSlot : m_MainSlot;
    // The slot may still be attached from an earlier collection, so it is released before it is
    // attached again.
    DetachSlot(slot);
    collecting.AttachSlot(slot);
    // The slot's entry holds nothing of this renderer yet, so every part has to be copied.
    SetDirty(kCanvasDirtyAll);
    return nearest;
}

void CanvasRenderer::DetachSlot(CanvasRendererSlot& slot)
{
    if (slot.canvas != nullptr)
        slot.canvas->DetachSlot(slot);
}

// ---- Flush -----------------------------------------------------------------------------------------

void CanvasRenderer::Flush()
{
    const uint16_t flags = m_State->dirtyFlags;
    // Returning here keeps the flags, so changes made while detached are not lost.
    if (flags == 0 || (m_MainSlot.canvas == nullptr && m_MaskEndSlot.canvas == nullptr))
        return;
    Ormel::GameObject* gameObject = GetGameObject();
    bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    // An inactive element also keeps its flags until a flush finds it active, or one carries the
    // even-inactive flag.
    if (!active && (flags & kCanvasDirtyEvenInactive) == 0)
        return;
    if (m_MainSlot.canvas != nullptr)
        FlushEntry(m_MainSlot, false);
    if (m_MaskEndSlot.canvas != nullptr)
        FlushEntry(m_MaskEndSlot, true);
    // Cleared after both slots, since FlushEntry reads the flags from the state for each of them.
    m_State->dirtyFlags = 0;
}

void CanvasRenderer::FlushEntry(CanvasRendererSlot& slot, bool maskEnd)
{
    Canvas& canvas = *slot.canvas;
    // A slot can be attached without a valid entry, as its index starts at -1; there is nothing to
    // write to then.
    if (slot.entryIndex < 0 || slot.entryIndex >= canvas.GetEntryCount())
        return;
    CanvasRenderEntry& entry = canvas.GetEntry(slot.entryIndex);
    const CanvasRendererState& state = *m_State;
    for (uint16_t flag : kCanvasFlushOrder)
    {
        if ((state.dirtyFlags & flag) == 0)
            continue;
        switch (flag)
        {
            case kCanvasDirtySortKey:
                // The closing entry of a mask takes the index of the mask's main entry as its key,
                // which ties the two together; -1 if the main slot is detached.
                if (!maskEnd)
                    entry.sortKey = slot.entryIndex;
                else
                    entry.sortKey = m_MainSlot.canvas != nullptr ? m_MainSlot.entryIndex : -1;
                break;
            case kCanvasDirtyMatrix:
            {
                Matrix4x4f localToWorld;
                // Without a transform the element counts as lying at the world's origin, and the
                // entry gets the root matrix alone.
                Matrix4x4SetIdentity(localToWorld);
                if (Transform* transform = TransformOfComponent(*this))
                    transform->ComputeLocalToWorld(localToWorld);
                MultiplyAffineMatrices(canvas.GetRootMatrix(), localToWorld, entry.matrix);
                break;
            }
            case kCanvasDirtyVertices:
                // The pointer is shared, not copied: the array must stay in place until a later
                // flush replaces it.
                entry.vertices = state.vertices;
                entry.vertexCount = state.vertexCount;
                break;
            case kCanvasDirtyBounds:
            {
                // A fresh entry supplies the empty bounds, with minimum at plus and maximum at
                // minus infinity, so the first vertex sets both. x values 3 and -2 give -2 to 3; a
                // NaN fails both comparisons and changes nothing.
                CanvasRenderEntry empty;
                entry.boundsMin = empty.boundsMin;
                entry.boundsMax = empty.boundsMax;
                for (int i = 0; i < state.vertexCount; ++i)
                {
                    const Vector3f& p = state.vertices[i].position;
                    for (int axis = 0; axis < 3; ++axis)
                    {
                        entry.boundsMin[axis] = p[axis] < entry.boundsMin[axis] ? p[axis] : entry.boundsMin[axis];
                        entry.boundsMax[axis] = p[axis] > entry.boundsMax[axis] ? p[axis] : entry.boundsMax[axis];
                    }
                }
                break;
            }
            case kCanvasDirtyRect:
                // Without vertices the bounds are empty and carry no rectangle.
                if (state.vertexCount > 0)
                    entry.rect = TransformedCanvasRect(entry.matrix, entry.boundsMin, entry.boundsMax);
                else
                    entry.rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
                break;
            case kCanvasDirtyStencil:
                entry.stencilKind = maskEnd ? kCanvasStencilMaskEnd : (m_IsMask ? kCanvasStencilMask : kCanvasStencilNone);
                break;
            case kCanvasDirtyColor:
                entry.color = m_Color;
                break;
            case kCanvasDirtyGroupAlpha:
            {
                // Without a canvas the walk runs to the top of the hierarchy.
                Canvas* nearest = GetCanvas();
                // Stops below the nearest canvas because the groups from there upward belong to
                // the canvas's own alpha. Groups of 0.5 and 0.8 in between give 0.4.
                const Transform* stop = nearest != nullptr ? TransformOfComponent(*nearest) : nullptr;
                entry.groupAlpha = CanvasGroupAlphaBetween(TransformOfComponent(*this), stop, 1.0f);
                break;
            }
            case kCanvasDirtyMaterial:
                // Reads the kind from the entry rather than from the mask flag, so it matches what
                // the stencil case last stored there.
                entry.material = entry.stencilKind == kCanvasStencilMaskEnd ? m_MaskEndMaterial
                                 : entry.stencilKind == kCanvasStencilMask  ? m_MaskMaterial
                                                                            : m_Material;
                entry.texture = m_Texture;
                break;
            default:
                break;
        }
        // Reached only for a part that was copied, so a flush without such parts leaves the
        // canvas's batches as they are.
        canvas.SetBatchesDirty(true);
    }
}

// ---- Messages --------------------------------------------------------------------------------------

void CanvasRenderer::FindCanvasAndMarkHierarchyDirty()
{
    Canvas* found = FindCanvasInParents(TransformOfComponent(*this));
    m_State->canvas = found != nullptr ? found->GetInstanceID() : 0;
    if (found == nullptr)
    {
        // No canvas above any more: the one that still holds the slot must collect again without
        // this element.
        if (m_MainSlot.canvas != nullptr)
            m_MainSlot.canvas->SetHierarchyDirty(true);
        return;
    }
    found->SetHierarchyDirty(true);
    // After a move between canvases both have to collect, the new one to take the element in and
    // the old one to let it go.
    if (m_MainSlot.canvas != nullptr && m_MainSlot.canvas != found)
        m_MainSlot.canvas->SetHierarchyDirty(true);
    for (Canvas* ancestor = found->GetParentCanvas(); ancestor != nullptr; ancestor = ancestor->GetParentCanvas())
    {
        // Marked before the test, so the first ancestor that has entries is included. With a
        // parent of 0 entries and a grandparent of 3, both are marked and the walk ends.
        ancestor->SetHierarchyDirty(true);
        if (ancestor->GetEntryCount() != 0)
            break;
    }
}

void CanvasRenderer::OnTransformChanged(int mask)
{
    CanvasManager& manager = GetCanvasRenderingManager();
    if (mask & kParentChanged)
    {
        // Must come before the search below, which overwrites the canvas identifier: GetCanvas
        // still names the old canvas here, and that is the list to leave.
        manager.ForgetRenderer(GetCanvas(), *this);
        FindCanvasAndMarkHierarchyDirty();
    }
    if ((mask & kSiblingOrderChanged) && m_MainSlot.canvas != nullptr)
        m_MainSlot.canvas->SetHierarchyDirty(true);
    if (mask & kPositionRotationScaleChanged)
    {
        Canvas* canvas = GetCanvas();
        // On a pixel-perfect canvas outside world space a mere move is also reported to the game
        // object as a change of its rectangle's dimensions.
        if (canvas != nullptr && canvas->GetRenderMode() != kCanvasWorldSpace && canvas->GetPixelPerfect())
            if (Ormel::GameObject* gameObject = GetGameObject())
            {
                MessageData data;
                gameObject->SendMessageAny(kRectTransformDimensionsChange, data);
            }
    }
    // If the canvas is going to collect again anyway, Register will raise every flag, so raising
    // these now would be wasted. A detached renderer keeps them until it is registered.
    if (m_MainSlot.canvas == nullptr || !m_MainSlot.canvas->GetHierarchyDirty())
        SetDirty(kTransformDirtyFlags);
}

void CanvasRenderer::OnCanvasGroupChanged()
{
    SetDirty(kCanvasDirtyGroupAlpha);
}

// ---- Lifecycle -------------------------------------------------------------------------------------

void CanvasRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Ormel::GameObject* gameObject = GetGameObject();
    // Covers an active renderer that has no slot and was not loaded from disk. This only marks the
    // canvases; the slot is attached when the canvas collects and calls Register.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_MainSlot.canvas == nullptr &&
        (mode & kAfterLoadFromDisk) == 0)
        FindCanvasAndMarkHierarchyDirty();
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Collecting again leads through Register, which flags every part for copying.
    if (m_MainSlot.canvas != nullptr)
        m_MainSlot.canvas->SetHierarchyDirty(true);
}

template <class TransferFunction>
void CanvasRenderer::Transfer(TransferFunction& transfer)
{
    // Adds no data of its own: vertices, colour, material and mask state are not stored, so the
    // element must hand them in again after a load.
    Super::Transfer(transfer);
}

ORMEL_IMPLEMENT_TRANSFER(CanvasRenderer)
} // namespace UI
