#pragma once
// The per-pass walk the forward and vertex-lit loops share: camera renderables called between
// the passes by queue, the pass state built from an entry, the inverse scale, LOD fade and
// the renderer's own values set before every pass, the material pass applied for a changed
// pass and kept for the unchanged ones that follow, and the draws handed to the draw-call
// batcher. Each loop decides for itself whether a pass is changed and what lights and
// lightmaps it sets up.

#include <cstdint>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/DrawCallBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;
namespace Glintmark
{
class Pass;
class RuntimeShader;
class SubShader;
} // namespace Glintmark

// The options a pass may require: bit 0 soft vegetation, from the current quality level.
uint32_t GetPassOptionsMask();
// A pass's requirement bits are all among the options.
inline bool PassRequirementsMet(uint32_t optionsMask, uint32_t requirementBits)
{
    return (requirementBits & ~optionsMask) == 0;
}
// Whether the device draws lightmapped vertex-lit objects with their "VERTEXLMRGBM" passes
// instead of "VERTEXLM": at least three texture units and the capability.
bool UsesRGBMLightmapPasses();

// The vertex-lit passes' rule, in both loops: "ALWAYS" always, "VERTEX" only unlightmapped,
// "VERTEXLM" lightmapped without RGBM and "VERTEXLMRGBM" lightmapped with it; no other light
// mode.
bool IsVertexLitPassEligible(uint32_t optionsMask, uint32_t requirementBits, int lightMode, bool lightmapped,
                             bool rgbm);
// The sub-shader the shader chose for a render path (Glintmark::RenderPathIndex); -1 for none.
int GetPathSubShader(const Shader* shader, int path);
// The node's LOD cross-fade; culling gives every node 0.
inline float GetNodeLODFade(const VisibleNode&)
{
    return 0.0f;
}

// The sub-shader of a shader, or null for an index it does not have.
const Glintmark::SubShader* GetLoopSubShader(const Shader* shader, int subShaderIndex);

// The lightmap scale-and-offset a pass draws with: identity for a statically batched
// renderer, whose combined mesh carries scaled coordinates already.
Vector4f GetPassLightmapST(const RenderObjectData& object);

// Fills the words both loops' states share from an entry's object, its loop record and its
// light record.
template <class LightRecord>
void FillPassDrawState(PassDrawState<LightRecord>& state, const RenderObjectData& object,
                       const RenderObjectLoopData& loopData, int passIndex, const LightRecord* lights);

// What both loops fill per call: a record per render object (also for objects left out, so
// indices stay aligned), one light record per drawn object in the light-data buffer at the
// offset its record keeps, and the pass entries; room for the object count is made first. The
// arrays are the render loop's, emptied here and kept with their room between calls, so that
// a frame takes no memory (one path loop runs at a time).
template <class LightRecord>
struct LoopObjectRecords
{
    LoopObjectRecords(RenderLoop& inLoop, dynamic_array<RenderObjectData>& inObjects, size_t lightRecordRoom,
                      size_t entriesPerObject)
        : loop(inLoop),
          objects(inObjects),
          loopData(inLoop.loopDataScratch),
          lightData(inLoop.lightDataScratch),
          entries(inLoop.passEntryScratch)
    {
        loopData.resize_uninitialized(0);
        lightData.resize_uninitialized(0);
        entries.resize_uninitialized(0);
        loopData.reserve(objects.size());
        lightData.reserve(objects.size() * lightRecordRoom);
        entries.reserve(objects.size() * entriesPerObject);
    }

    // The next object's record with its node's inverse scale and LOD fade, no sub-shader and no
    // light record yet.
    RenderObjectLoopData& AppendLoopData(const VisibleNode& node)
    {
        RenderObjectLoopData& data = loopData.emplace_back();
        data.invScale = node.transformInfo.invScale;
        data.lodFade = GetNodeLODFade(node);
        data.lightsDataOffset = 0;
        data.subShaderIndex = -1;
        return data;
    }
    const LightRecord& LightsOf(const RenderObjectLoopData& data) const
    {
        return *reinterpret_cast<const LightRecord*>(lightData.data() + data.lightsDataOffset);
    }

    // In draw order the records lie anywhere in memory: while entry i draws, those of later
    // entries are asked for in steps, each reading only what an earlier step brought in: the
    // object and loop records eight entries ahead, the node's matrix and renderer pointer six
    // ahead, and the renderer (its class and its pass-state values) and the light record three
    // ahead. Always inlined: on its own the function does nothing the compiler must keep (it
    // reads and writes nothing), so that calls to it were dropped.
    [[gnu::always_inline]] void PrefetchForEntry(size_t i) const
    {
        const size_t count = entries.size();
        if (i + 8 < count)
        {
            const size_t object = (size_t)entries[i + 8].roIndex;
            __builtin_prefetch(&objects[object]);
            __builtin_prefetch(&loopData[object]);
        }
        if (i + 6 < count)
        {
            const VisibleNode* node = objects[(size_t)entries[i + 6].roIndex].visibleNode;
            __builtin_prefetch(&node->transformInfo.worldMatrix);
            __builtin_prefetch(&node->renderer);
        }
        if (i + 3 < count)
        {
            const size_t object = (size_t)entries[i + 3].roIndex;
            const BaseRenderer* renderer = objects[object].visibleNode->renderer;
            __builtin_prefetch(renderer);
            __builtin_prefetch(&renderer->GetLightmapST());
            __builtin_prefetch(lightData.data() + loopData[object].lightsDataOffset);
        }
        // A kind's draw reads lines past the base part (a mesh renderer its mesh and scaled
        // copy): asked for through the base part, asked for the turn before.
        if (i + 2 < count)
            objects[(size_t)entries[i + 2].roIndex].visibleNode->renderer->PrefetchForDrawing();
    }

    RenderLoop& loop;
    dynamic_array<RenderObjectData>& objects;
    dynamic_array<RenderObjectLoopData>& loopData;
    dynamic_array<uint8_t>& lightData;
    dynamic_array<RenderPassEntry>& entries;
};

// The active-light indices culling listed for the node: none when the cull results keep no
// per-object lists (or the loop has no cull results). Inline: the forward loop's preparation
// asks for it three times an object, twice for its look-ahead.
inline void GetNodeLightIndices(const RenderLoop& loop, const VisibleNode& node, const uint32_t*& indices, int& count)
{
    indices = nullptr;
    count = 0;
    const CullResults* results = loop.cullResults;
    if (results == nullptr || results->nodes.empty())
        return;
    const ptrdiff_t index = &node - results->nodes.data();
    const dynamic_array<uint32_t>& offsets = results->perObjectLightOffsets;
    if (index < 0 || (size_t)index >= results->nodes.size() || (size_t)index + 1 >= offsets.size())
        return;
    const uint32_t begin = offsets[(size_t)index];
    const uint32_t end = offsets[(size_t)index + 1];
    if (end <= begin || end > results->perObjectLightIndices.size())
        return;
    indices = results->perObjectLightIndices.data() + begin;
    count = (int)(end - begin);
}
// sRGB writes while drawing: in the linear colour space, into the back buffer or an sRGB
// texture.
bool LoopWritesSRGB(const RenderLoop& loop, bool linearLighting);

class LoopPassDriver
{
public:
    // Draws one half: the opaque one ([0, 2501)) or the transparent one ([2501, 5000)).
    LoopPassDriver(RenderLoop& loop, bool opaque);
    LoopPassDriver(const LoopPassDriver&) = delete;
    LoopPassDriver& operator=(const LoopPassDriver&) = delete;

    // Before the first pass: the loop's view, sRGB writes, and with clearFirst the camera's
    // target cleared with its background.
    void BeginPasses(GfxDevice& device, bool sRGBWrite, bool clearFirst);
    // Before each pass: the renderables up to the object's queue, the batch flushed first.
    void BeforePass(const RenderObjectData& object);
    // Whether BeforePass for the object draws the renderables of queues before it.
    bool DrawsRenderablesBefore(const RenderObjectData& object) const { return m_Walker.NeedsAdvance(object.queue); }
    // For every pass, changed or not: inverse scale and LOD fade, and the renderer's values.
    void SetObjectValues(GfxDevice& device, const RenderObjectData& object, const RenderObjectLoopData& loopData,
                         int subShaderIndex);
    // Applies the material's pass and keeps it for the unchanged passes after it; the kept
    // pass is null when it cannot be applied (nothing of it draws).
    void ApplyPass(const RenderObjectData& object, int passIndex, int subShaderIndex);
    // Applies the pass and draws the object with it at once, outside the batch; false when
    // the pass cannot be applied.
    bool ApplyPassAndDrawAlone(const RenderObjectData& object, int passIndex, int subShaderIndex);
    void ForgetPass() { m_KeptPass = nullptr, m_KeptChannels = nullptr; }
    // The object goes to the batch with the kept pass, when there is one.
    void AddToBatch(const RenderObjectData& object);
    void Flush() { m_Batcher.Flush(); }
    // After the last pass: flush, then the renderables left in the half.
    void Finish();

private:
    RenderLoop& m_Loop;
    RenderableQueueWalker m_Walker;
    // The render loop's, kept with its room between calls.
    DrawCallBatcher& m_Batcher;
    const Glintmark::Pass* m_KeptPass = nullptr;
    const VertexChannelMap* m_KeptChannels = nullptr;
};
