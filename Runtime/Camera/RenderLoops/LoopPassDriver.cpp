// The per-pass walk of the forward and vertex-lit loops.

#include "Runtime/Camera/RenderLoops/LoopPassDriver.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/RenderLoops/CustomProperties.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

// Drives the passes of one half of a frame: a loop calls BeginPasses once, then takes its pass
// entries in draw order, and ends with Finish. For an entry, BeforePass lets camera renderables of
// earlier queues draw, SetObjectValues sets what belongs to the object, ApplyPass puts a changed
// pass on the device, and AddToBatch hands over the draw. The kept pass and its channel map link
// the last two, so AddToBatch relies on the latest ApplyPass. The free functions pick sub-shaders
// and passes and fill the state by which passes are compared.
uint32_t GetPassOptionsMask()
{
    return GetSoftVegetationSetting() ? 1u : 0u;
}

bool UsesRGBMLightmapPasses()
{
    return gGraphicsCaps.maxTexUnits >= 3 && gGraphicsCaps.hasRGBMLightmapPasses;
}

bool IsVertexLitPassEligible(uint32_t optionsMask, uint32_t requirementBits, int lightMode, bool lightmapped,
                             bool rgbm)
{
    // With soft vegetation off the options are 0, so a requirement of 1 leaves 1 & ~0 = 1 and the
    // pass is refused; a requirement of 0 passes under any options.
    if (!PassRequirementsMet(optionsMask, requirementBits))
        return false;
    // For any pair of lightmapped and rgbm exactly one of the three vertex modes is accepted: a
    // lightmapped object with rgbm takes VERTEXLMRGBM and refuses VERTEX and VERTEXLM, so its
    // lighting is not drawn twice.
    switch (lightMode)
    {
    case Glintmark::kLightModeAlways:
        return true;
    case Glintmark::kLightModeVertex:
        return !lightmapped;
    case Glintmark::kLightModeVertexLM:
        return lightmapped && !rgbm;
    case Glintmark::kLightModeVertexLMRGBM:
        return lightmapped && rgbm;
    default:
        return false;
    }
}

int GetPathSubShader(const Shader* shader, int path)
{
    const Glintmark::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    // Only the upper bound is checked here; a negative index goes through as it is, and
    // GetLoopSubShader turns it into null.
    const int index = runtime->GetPathSubShaderIndex(path);
    return index < runtime->GetSubShaderCount() ? index : -1;
}

const Glintmark::SubShader* GetLoopSubShader(const Shader* shader, int subShaderIndex)
{
    const Glintmark::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // Accepts the -1 that GetPathSubShader gives for no sub-shader, so callers can pass that
    // result on unchecked.
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    return runtime->GetSubShader(subShaderIndex);
}

Vector4f GetPassLightmapST(const RenderObjectData& object)
{
    // Batch index 0 means the object is in no static batch, and its renderer's own scale and
    // offset apply.
    if (object.staticBatchIndex != 0)
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    return object.visibleNode->renderer->GetLightmapST();
}

// Fills only the shared words; the forward state's lightMode and receiveShadows are left to the
// caller. The lights are kept as a pointer, so the record must stay in place for as long as the
// state is compared: a light-data buffer that grows in between would leave it dangling.
template <class LightRecord>
void FillPassDrawState(PassDrawState<LightRecord>& state, const RenderObjectData& object,
                       const RenderObjectLoopData& loopData, int passIndex, const LightRecord* lights)
{
    const VisibleNode& node = *object.visibleNode;
    const BaseRenderer& renderer = *node.renderer;
    state.rendererType = renderer.GetRendererType();
    state.transformType = node.transformInfo.transformType;
    state.invScale = loopData.invScale;
    state.lodFade = loopData.lodFade;
    state.material = object.material;
    state.shader = object.shader;
    state.subShaderIndex = loopData.subShaderIndex;
    state.passIndex = passIndex;
    state.lights = lights;
    state.lightmapIndex = object.lightmapIndex;
    const Vector4f st = GetPassLightmapST(object);
    state.lightmapST[0] = st.x;
    state.lightmapST[1] = st.y;
    state.lightmapST[2] = st.z;
    state.lightmapST[3] = st.w;
    // The hash stands for the renderer's own property values, so two objects that differ only in
    // these are told apart.
    state.customPropsHash = renderer.GetCustomPropertiesHash();
}

// The header only declares the template, so each light record type needs its instantiation here,
// or the loop using it does not link.
template void FillPassDrawState(PassDrawState<ObjectForwardLights>&, const RenderObjectData&,
                                const RenderObjectLoopData&, int, const ObjectForwardLights*);
template void FillPassDrawState(PassDrawState<ObjectVertexLights>&, const RenderObjectData&,
                                const RenderObjectLoopData&, int, const ObjectVertexLights*);

bool LoopWritesSRGB(const RenderLoop& loop, bool linearLighting)
{
    if (!linearLighting)
        return false;
    // Null covers both a loop without a camera and the back buffer; either one writes sRGB in
    // linear lighting.
    const RenderTexture* target = loop.camera != nullptr ? loop.camera->GetCurrentTargetTexture() : nullptr;
    return target == nullptr || target->GetSRGBReadWrite();
}

namespace
{
// A loop driven without a render manager or cull results (a test's) meets no renderables.
const RenderableQueueWalker::Renderables& LoopRenderables()
{
    // Static because the walker keeps an iterator into the container long after this function has
    // returned.
    static const RenderableQueueWalker::Renderables none;
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetRenderables() : none;
}

const CullResults& LoopCullResults(const RenderLoop& loop)
{
    static const CullResults none;
    return loop.cullResults != nullptr ? *loop.cullResults : none;
}
} // namespace

// The halves meet at the transparent start, which belongs to the transparent one: queue 2500 is
// drawn by the opaque driver, 2501 by the other. The loop's own range is set to the same bounds as
// the walker's.
LoopPassDriver::LoopPassDriver(RenderLoop& loop, bool opaque)
    : m_Loop(loop),
      m_Walker(LoopRenderables(), LoopCullResults(loop), opaque ? kQueueOpaqueStart : kQueueTransparentStart,
               opaque ? kQueueTransparentStart : kQueueRangeEnd),
      m_Batcher(loop.batcher)
{
    m_Loop.queueStart = opaque ? kQueueOpaqueStart : kQueueTransparentStart;
    m_Loop.queueEnd = opaque ? kQueueTransparentStart : kQueueRangeEnd;
}

void LoopPassDriver::BeginPasses(GfxDevice& device, bool sRGBWrite, bool clearFirst)
{
    device.SetViewMatrix(m_Loop.worldToCamera);
    device.SetSRGBWrite(sRGBWrite);
    if (clearFirst && m_Loop.camera != nullptr)
        m_Loop.camera->ClearWithBackground(false);
}

void LoopPassDriver::BeforePass(const RenderObjectData& object)
{
    // Without renderables to call, the batch stays open, so neighbouring objects can still be
    // joined.
    if (!m_Walker.NeedsAdvance(object.queue))
        return;
    // The gathered objects come before these renderables in draw order, and a renderable may
    // change device state that they need.
    m_Batcher.Flush();
    m_Walker.AdvanceTo(object.queue);
}

void LoopPassDriver::SetObjectValues(GfxDevice& device, const RenderObjectData& object,
                                     const RenderObjectLoopData& loopData, int subShaderIndex)
{
    SetInverseScaleAndLODFade(device, loopData.lodFade, loopData.invScale);
    // An object without a shader still gets its scale and fade; with one, its material must not be
    // null.
    if (object.shader != nullptr)
        ApplyCustomProperties(*object.visibleNode->renderer, *object.material, *object.shader, subShaderIndex);
}

void LoopPassDriver::ApplyPass(const RenderObjectData& object, int passIndex, int subShaderIndex)
{
    // Cleared first, so that after a failure AddToBatch draws nothing instead of using the pass
    // before. The batch is not flushed here: that is up to the caller.
    m_KeptPass = nullptr;
    m_KeptChannels = nullptr;
    const Glintmark::SubShader* subShader = GetLoopSubShader(object.shader, subShaderIndex);
    if (subShader == nullptr || passIndex >= subShader->GetPassCount())
        return;
    m_KeptChannels = object.material->SetPassWithShader(passIndex, object.shader, subShaderIndex);
    // Set only together with a channel map, which is why AddToBatch tests the pass alone before it
    // dereferences the channels.
    if (m_KeptChannels != nullptr)
        m_KeptPass = subShader->GetPass(passIndex);
}

// Changes the device's pass but not the kept one, so ApplyPass has to run again before the next
// AddToBatch. Objects already gathered are not flushed here either; the caller does that first.
bool LoopPassDriver::ApplyPassAndDrawAlone(const RenderObjectData& object, int passIndex, int subShaderIndex)
{
    const Glintmark::SubShader* subShader = GetLoopSubShader(object.shader, subShaderIndex);
    if (subShader == nullptr || passIndex >= subShader->GetPassCount())
        return false;
    const VertexChannelMap* channels = object.material->SetPassWithShader(passIndex, object.shader, subShaderIndex);
    if (channels == nullptr)
        return false;
    const VisibleNode& node = *object.visibleNode;
    DeviceSetWorldMatrixAndScaleMode(node.transformInfo.worldMatrix, node.transformInfo.transformType);
    node.renderer->Render(object.subsetIndex, *channels);
    return true;
}

void LoopPassDriver::AddToBatch(const RenderObjectData& object)
{
    if (m_KeptPass == nullptr)
        return;
    const VisibleNode& node = *object.visibleNode;
    // Renderers without a component have no batch drawing of their kind: they draw alone.
    if (Renderer* renderer = node.renderer->GetRendererComponent())
    {
        m_Batcher.Add(renderer, object.subsetIndex, m_KeptPass, *m_KeptChannels, node.transformInfo.worldMatrix,
                      node.transformInfo.transformType);
        return;
    }
    // Draws what was gathered before this object first, which keeps the draw order, and only then
    // replaces the world matrix.
    m_Batcher.Flush();
    DeviceSetWorldMatrixAndScaleMode(node.transformInfo.worldMatrix, node.transformInfo.transformType);
    node.renderer->Render(object.subsetIndex, *m_KeptChannels);
}

void LoopPassDriver::Finish()
{
    // Flushed before the walker runs, so the last objects are drawn ahead of the renderables left
    // over.
    m_Batcher.Flush();
    m_Walker.Finish();
}
