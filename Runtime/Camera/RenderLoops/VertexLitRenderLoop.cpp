// The vertex-lit loop: per-vertex lighting by the device's fixed-function lights, lightmaps
// through a texture matrix, no shadows and no per-pixel lights.

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/RenderLoops/LoopPassDriver.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
// An index counts only when its lightmap's first texture exists.
bool IsLightmappedForVertexLit(const LightmapSettings* settings, int lightmapIndex)
{
    // The tests run in this order so that the list is only read through existing settings and with
    // an index inside it: of three lightmaps, index 2 is looked up and index 3 is refused.
    if (settings == nullptr || lightmapIndex < 0 || (size_t)lightmapIndex >= settings->GetLightmaps().size())
        return false;
    return settings->GetLightmaps()[(size_t)lightmapIndex].m_Lightmap.Resolve() != nullptr;
}

// The record of one light pointer per device light, as the vertex-lit path keeps them.
const size_t kVertexRecordRoom = sizeof(ObjectVertexLights) + kMaxVertexLitLights * sizeof(const ActiveLight*);

// DoVertexLitRenderLoop fills this state and RenderVertexLitObjects reads it. An entry's roIndex
// selects both the object and its loop data, so the two arrays must stay parallel.
typedef LoopObjectRecords<ObjectVertexLights> VertexLitLoopState;

// Walks the sorted entries and keeps adding objects to the driver's batch while their draw state
// equals the previous one. Without a device it returns before BeginPasses, so nothing is cleared
// either.
void RenderVertexLitObjects(VertexLitLoopState& state, bool opaque, bool sRGBWrite, bool clearFirst)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);

    LoopPassDriver driver(state.loop, opaque);
    VertexLitPassDrawState previous;
    previous.Reset();
    driver.BeginPasses(*device, sRGBWrite, clearFirst);

    for (size_t e = 0; e < state.entries.size(); ++e)
    {
        state.PrefetchForEntry(e);
        const RenderPassEntry& entry = state.entries[e];
        const RenderObjectData& object = state.objects[(size_t)entry.roIndex];
        const RenderObjectLoopData& loopData = state.loopData[(size_t)entry.roIndex];
        const ObjectVertexLights& lights = state.LightsOf(loopData);
        driver.BeforePass(object);

        VertexLitPassDrawState current;
        current.Reset();
        const int passIndex = entry.GetPassIndex();
        FillPassDrawState(current, object, loopData, passIndex, &lights);

        // A multi-pass object outside a static batch applies its state for each pass, even
        // when consecutive passes compare equal.
        const bool changed = (object.staticBatchIndex == 0 && (entry.flags & kVertexMultiPassBit) != 0) ||
                             !ArePassDrawStatesEqual(current, previous);
        if (changed)
        {
            // What is batched so far belongs to the old state, so it has to be drawn before the
            // lightmap, lights or pass below change.
            driver.Flush();
            previous = current;
        }

        device->SetWorldMatrix(identity);
        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        // Object values are set for every entry, also when the batch goes on.
        driver.SetObjectValues(*device, object, loopData, loopData.subShaderIndex);

        if (changed)
        {
            // An unchanged entry draws with the bindings of the entry before it, so whatever is
            // bound here must be covered by the draw state compared above.
            BindLightmapForRenderer(lightmaps, object.lightmapIndex, GetPassLightmapST(object), true);
            SetFixedFunctionLights(lights.lightCount, lights.GetLights());
            driver.ApplyPass(object, passIndex, loopData.subShaderIndex);
        }
        driver.AddToBatch(object);
    }

    // The loop flushes only on a change, so the last batch is still pending here. It must go out
    // before sRGB writing is switched off.
    driver.Flush();
    device->SetSRGBWrite(false);
    device->SetViewMatrix(state.loop.worldToCamera);
    driver.Finish();
}
} // namespace

// Turns each object into one entry per eligible pass, sorts the entries and draws them. The
// drawing step also runs when there are no entries, so clearFirst still reaches BeginPasses.
void DoVertexLitRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque,
                           ActiveLights& activeLights, bool linearLighting, bool clearFirst)
{
    VertexLitLoopState state(loop, objects, kVertexRecordRoom, 1);
    const uint32_t options = GetPassOptionsMask();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool rgbm = UsesRGBMLightmapPasses();

    for (size_t i = 0; i < objects.size(); ++i)
    {
        const RenderObjectData& object = objects[i];
        const VisibleNode& node = *object.visibleNode;
        // Appended before any object can be skipped, so that loopData[i] belongs to objects[i]
        // even when an object gets no entries.
        RenderObjectLoopData& loopData = state.AppendLoopData(node);

        // Unlike the forward loop, an index whose lightmap has no texture counts as none.
        const bool lightmapped = IsLightmappedForVertexLit(lightmaps, node.renderer->GetLightmapIndexInt());
        const int subShaderIndex = object.subShaderIndex != -1
                                       ? object.subShaderIndex
                                       : GetPathSubShader(object.shader, lightmapped ? Glintmark::kPathLightmappedVertexLit
                                                                                     : Glintmark::kPathVertexLit);
        const Glintmark::SubShader* subShader = GetLoopSubShader(object.shader, subShaderIndex);
        if (subShader == nullptr)
            continue;
        loopData.subShaderIndex = subShaderIndex;

        const uint32_t* indices;
        int count;
        GetNodeLightIndices(loop, node, indices, count);
        // The record is kept as an offset, which stays valid if the light buffer is reallocated
        // while later objects are added; LightsOf finds it again when drawing.
        loopData.lightsDataOffset = ComputeObjectVertexLights(state.lightData, indices, count, activeLights, node);

        int eligible = 0;
        // Counting comes first because the first entry must already carry the multi-pass bit. It
        // stops at two, as only one pass or several matters.
        for (int j = 0; j < subShader->GetPassCount() && eligible < 2; ++j)
        {
            // The low and high 16 bits are passed separately: 0x00030002 gives 2 and 3. The
            // unsigned cast keeps the shift from copying a sign bit.
            const uint32_t word = (uint32_t)subShader->GetPass(j)->GetLightModeAndOptions();
            eligible += IsVertexLitPassEligible(options, word & 0xFFFFu, (int)(word >> 16), lightmapped, rgbm);
        }
        const uint32_t multi = eligible > 1 ? (uint32_t)kVertexMultiPassBit : 0u;
        uint32_t first = kVertexFirstPassBit;
        // The pass index shares a word with the flag bits, so passes beyond the mask get no entry.
        for (int j = 0; j < subShader->GetPassCount() && j <= kPassEntryPassMask; ++j)
        {
            const uint32_t word = (uint32_t)subShader->GetPass(j)->GetLightModeAndOptions();
            if (!IsVertexLitPassEligible(options, word & 0xFFFFu, (int)(word >> 16), lightmapped, rgbm))
                continue;
            // The first-pass bit goes to the first eligible pass, not to pass 0: if only passes 1
            // and 3 are eligible, the entries hold 1 with both bits and 3 with the multi-pass bit
            // alone.
            state.entries.push_back({(int32_t)i, (uint32_t)j | first | multi});
            first = 0;
        }
    }

    // Only the entries move; objects and loop data keep their places, so each roIndex remains
    // valid after the sort.
    SortRenderPassEntries(opaque ? kSortVertexLitOpaque : kSortVertexLitTransparent, objects.data(),
                          state.entries.begin(), state.entries.end());
    RenderVertexLitObjects(state, opaque, LoopWritesSRGB(loop, linearLighting), clearFirst);
}
