#pragma once
// What the forward, vertex-lit and pre-pass loops share: the render object record made per
// visible renderer and material slot, the per-object loop record, the pass entries with their
// four sort orders, the render queues' halves, the interleaving of the render manager's
// camera renderables by queue, and the per-pass state that decides whether a pass joins the
// running draw batch.

#include <algorithm>
#include <cstdint>
#include <map>

#include "Runtime/Math/MinMaxAABB.h"

class BaseRenderer;
class GfxDevice;
class Renderable;
class Shader;
struct CullResults;
struct ObjectForwardLights;
struct ObjectVertexLights;
struct VisibleNode;
namespace Ormel
{
class Material;
}

// Grows the bounds to hold the box: its lowest and its highest corner.
inline void GrowBy(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.m_Center - box.m_Extent);
    bounds.Encapsulate(box.m_Center + box.m_Extent);
}

// Queues up to and including 2500 are the opaque half; the transparent half ends before 5000,
// so nothing at 5000 or above is drawn by a render loop.
const int kQueueOpaqueStart = 0;
const int kQueueTransparentStart = 2501;
const int kQueueRangeEnd = 5000;

inline bool IsTransparentQueue(int queue)
{
    return queue >= kQueueTransparentStart;
}

struct RenderObjectData
{
    Ormel::Material* material;
    int16_t queue;
    int16_t subsetIndex;
    // The sub-shader a replacement shader chose; -1 lets the loop choose.
    int16_t subShaderIndex;
    uint16_t materialIndex;
    // 255: no lightmap.
    uint16_t lightmapIndex;
    uint16_t distanceSortOrder;
    // The combined mesh's instance identifier, 0 when not statically batched.
    int32_t staticBatchIndex;
    // Larger is nearer.
    float distance;
    // Positive in front of the camera.
    float distanceAlongView;
    const VisibleNode* visibleNode;
    Shader* shader;
    // Low 16 bits the sorting layer's order, high 16 bits the sorting order, both signed.
    uint32_t sortingWord;
};

inline int16_t SortingLayerOf(uint32_t word)
{
    return (int16_t)(word & 0xFFFFu);
}
inline int16_t SortingOrderOf(uint32_t word)
{
    return (int16_t)(word >> 16);
}

// One per render object, in the order of the object list, also for objects a loop leaves out.
struct RenderObjectLoopData
{
    float invScale;
    float lodFade;
    uint64_t lightsDataOffset;
    int32_t subShaderIndex;
};

// A pass's flags word. The forward loop keeps its light mode in bits 8-15 and its first-pass
// and multi-pass bits at 24 and 25; the vertex-lit loop keeps the two bits at 16 and 17.
enum
{
    kPassEntryPassMask = 0xFF,
    kPassEntryLightModeShift = 8,
    kForwardFirstPassBit = 1u << 24,
    kForwardMultiPassBit = 1u << 25,
    kVertexFirstPassBit = 1u << 16,
    kVertexMultiPassBit = 1u << 17,
};

struct RenderPassEntry
{
    int32_t roIndex;
    uint32_t flags;

    int GetPassIndex() const { return (int)(flags & kPassEntryPassMask); }
};

// The four draw orders of the pass entries; each is total over entries of distinct objects or
// passes. "Less" means drawn first.
enum RenderPassSortOrder
{
    kSortForwardOpaque = 0,
    kSortForwardTransparent = 1,
    kSortVertexLitOpaque = 2,
    kSortVertexLitTransparent = 3,
};

bool RenderPassEntryLess(RenderPassSortOrder order, const RenderObjectData* objects, const RenderPassEntry& a,
                         const RenderPassEntry& b);

// Sorts by RenderPassEntryLess. The leading keys of each entry are packed into words first, so
// that most comparisons read neither the objects nor their materials; main thread only (the
// packed entries live in a buffer kept from call to call).
void SortRenderPassEntries(RenderPassSortOrder order, const RenderObjectData* objects, RenderPassEntry* begin,
                           RenderPassEntry* end);

// A renderer's material slot as the loops draw it: its material, or the default material when
// it does not resolve; and the sub-shader of the replacement shader: -1 without one, 0 with
// one but no tag, else the first of its sub-shaders whose tag value is that of the slot
// shader's first sub-shader. False when the slot does not draw (no material at all, or no
// tag match).
bool ResolveRenderSlot(const BaseRenderer& renderer, int slot, const Shader* replacement, bool hasTag, int tag,
                       Ormel::Material*& outMaterial, int& outSubShader);

// Calls the camera renderables of one half in step with its passes: a renderable draws before
// the objects of its own queue, and only in the half whose range holds its key.
class RenderableQueueWalker
{
public:
    typedef std::multimap<int, Renderable*> Renderables;

    RenderableQueueWalker(const Renderables& renderables, const CullResults& cullResults, int queueStart,
                          int queueEnd);
    // True before a pass whose object's queue lies beyond the current one: the caller flushes
    // its batch, then calls AdvanceTo, which draws the renderables up to and including queue.
    bool NeedsAdvance(int queue) const { return queue > m_CurrentQueue; }
    void AdvanceTo(int queue);
    // After the last pass: the renderables left below the range's end.
    void Finish();

private:
    void CallWhile(int lastKeyInclusive);

    const Renderables& m_Renderables;
    const CullResults& m_CullResults;
    Renderables::const_iterator m_Position;
    int m_QueueStart;
    int m_QueueEnd;
    int m_CurrentQueue;
};

// The state a pass draws with; consecutive passes of equal state join one batch. The
// forward loop's light record is an ObjectForwardLights, the vertex-lit loop's an
// ObjectVertexLights.
template <class LightRecord>
struct PassDrawState
{
    int32_t rendererType;
    int32_t transformType;
    float invScale;
    float lodFade;
    const Ormel::Material* material;
    const Shader* shader;
    int32_t subShaderIndex;
    int32_t passIndex;
    const LightRecord* lights;
    int32_t lightmapIndex;
    float lightmapST[4];
    uint32_t customPropsHash;
};

struct ForwardPassDrawState : PassDrawState<ObjectForwardLights>
{
    int32_t lightMode;
    int32_t receiveShadows;

    // The value before the first pass, equal to no real state.
    void Reset();
};

struct VertexLitPassDrawState : PassDrawState<ObjectVertexLights>
{
    void Reset();
};

// Equal only with both light records present.
bool ArePassDrawStatesEqual(const ForwardPassDrawState& a, const ForwardPassDrawState& b);
bool ArePassDrawStatesEqual(const VertexLitPassDrawState& a, const VertexLitPassDrawState& b);

// "ormel_Scale" = (0, 0, fade, inverse scale); "ENABLE_LOD_FADE" is on unless the fade is
// exactly 0.999.
void SetInverseScaleAndLODFade(GfxDevice& device, float lodFade, float invScale);
