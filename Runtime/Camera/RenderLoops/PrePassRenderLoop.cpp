// The pre-pass loop: objects sorted for batching, the base pass into the normals texture with
// the stencil bits the lighting reads, the depth texture by device, the lighting pass
// (PrePassLighting.cpp), the final pass that reads the light buffer, and the depth-normals
// texture when the camera asks for it. Objects whose shader has no pre-pass sub-shader go back
// to the caller for the forward loop.

#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/RenderLoops/CustomProperties.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/LoopPassDriver.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/PassCameraServices.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
// 2√π: the ambient colour as the harmonics' constant coefficient.
const float kAmbientToSH = 3.5449077f;

// Created when a camera first asks for the depth-normals texture, then kept. While the shader
// cannot be found it stays null and each request looks again.
Ormel::Material* s_CombineMaterial = nullptr;

// Settings hold gamma colours; they are converted only when the project renders in linear space.
ColorRGBAf Linearised(const ColorRGBAf& color)
{
    return IsLinearColorSpace() ? GammaToLinearSpace(color) : color;
}

// A sub-shader already chosen for the object wins; otherwise the shader is searched for one made
// for this path. Each pass over the objects uses this same choice, so an object left out of the
// base pass is also left out of the final one.
int PrePassSubShaderOf(const RenderObjectData& object)
{
    if (object.subShaderIndex >= 0)
        return object.subShaderIndex;
    return GetPathSubShader(object.shader, Glintmark::kPathPrePass);
}

// Asks the shader itself and ignores the sub-shader index stored on the object, which may have
// been picked for another path.
bool HasForwardSubShader(const RenderObjectData& object)
{
    return GetPathSubShader(object.shader, Glintmark::kPathForward) >= 0;
}

int PassLightMode(const Glintmark::SubShader& subShader, int pass)
{
    // The light mode sits in bits 16 to 23: a packed value of 0x00050012 gives 5. The unsigned
    // cast keeps a set top bit from spreading during the shift.
    return (int)((uint32_t)subShader.GetPass(pass)->GetLightModeAndOptions() >> 16) & 0xFF;
}

// The texture that holds a render texture's depth: its depth surface's, else its own.
TextureID DepthTextureID(const RenderTexture& texture)
{
    const RenderSurfaceBase* depth = texture.GetDepthSurface();
    return depth != nullptr && depth->textureID != 0 ? depth->textureID : texture.GetTextureID();
}

// A temporary texture of the camera's pixel size, point filtered, created.
RenderTexture* TakeCameraSizedTexture(const Camera& camera, DepthBufferFormat depth, RenderTextureFormat format,
                                      uint32_t poolFlags)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    // Null is a normal result here and every caller checks for it. A returned texture belongs to
    // the caller, which hands it to the loop's list of temporary textures.
    if (pool == nullptr)
        return nullptr;
    const Rectf size = camera.GetRenderRectangle(false);
    // The size is truncated to whole pixels and kept at 1 or more: a width of 0.7 becomes 1.
    RenderTexture* texture = pool->GetTempBuffer(std::max(1, (int)size.width), std::max(1, (int)size.height), depth,
                                                 format, poolFlags, TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(kTexFilterNearest);
    texture->ApplySettings();
    if (!texture->IsCreated())
        texture->Create();
    return texture;
}

// The keys of a run of objects that draw as one static batch.
struct BatchKey
{
    // The defaults match no real object, since a real one has a shader, so the first object starts
    // a new batch.
    int transformType = -1;
    const Ormel::Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShader = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    uint32_t hash = 0;
    // Compared only in the final pass, together with the scale and offset below; the base pass
    // does not use lightmaps.
    int lightmapIndex = -1;
    Vector4f lightmapST{0.0f, 0.0f, 0.0f, 0.0f};
};

// Takes the sub-shader index from the caller, which has already looked it up. The object must have
// a visible node with a renderer.
BatchKey KeyOf(const RenderObjectData& object, int subShader)
{
    const VisibleNode& node = *object.visibleNode;
    BatchKey key;
    key.transformType = node.transformInfo.transformType;
    key.material = object.material;
    key.shader = object.shader;
    key.subShader = subShader;
    key.invScale = node.transformInfo.invScale;
    key.lodFade = GetNodeLODFade(node);
    key.hash = node.renderer->GetCustomPropertiesHash();
    key.lightmapIndex = object.lightmapIndex;
    key.lightmapST = GetPassLightmapST(object);
    return key;
}

// Static batch index 0 means not batched, so such an object always starts anew. Fade is compared
// loosely, and always against the first object of the run, so small steps cannot add up: fades
// 0.50 and 0.55 share a batch, but 0.60 then differs from 0.50 by 0.10, more than 0.0625, and
// starts another.
bool ContinuesBaseBatch(const RenderObjectData& object, const BatchKey& previous, const BatchKey& key)
{
    return object.staticBatchIndex != 0 && key.transformType == previous.transformType &&
           key.material == previous.material && key.shader == previous.shader && key.subShader == previous.subShader &&
           std::fabs(key.invScale - previous.invScale) < 1e-6f && std::fabs(key.lodFade - previous.lodFade) < 0.0625f &&
           key.hash == previous.hash;
}

// Stricter than the base rule. The lightmap is bound only when the pass is set, so all objects of
// a run must share its index, scale and offset exactly, and their fades must agree to within 1e-6.
bool ContinuesFinalBatch(const RenderObjectData& object, const BatchKey& previous, const BatchKey& key)
{
    return object.staticBatchIndex != 0 && key.transformType == previous.transformType &&
           key.material == previous.material && key.shader == previous.shader && key.subShader == previous.subShader &&
           key.lightmapIndex == previous.lightmapIndex && key.lightmapST.x == previous.lightmapST.x &&
           key.lightmapST.y == previous.lightmapST.y && key.lightmapST.z == previous.lightmapST.z &&
           key.lightmapST.w == previous.lightmapST.w && std::fabs(key.invScale - previous.invScale) < 1e-6f &&
           std::fabs(key.lodFade - previous.lodFade) < 1e-6f && key.hash == previous.hash;
}

// Counts the object into the running static batch or starts a new one, then sets its values.
void StartObject(GfxDevice& device, DrawCallBatcher& batcher, const RenderObjectData& object, int subShaderIndex,
                 const BatchKey& key, bool continues, BatchKey& previous, int& batchCount)
{
    // The count is 0 for the first object of a run, 1 for the second and so on. The callers set
    // the pass again while it is at most 1 and reuse it from the third object on.
    if (continues)
        ++batchCount;
    else
    {
        // Queued draws must go out before the values below change, or they would be drawn with
        // those of the new object.
        batcher.Flush();
        batchCount = 0;
        // Stored only when a run starts, so later objects are measured against its first one.
        previous = key;
    }
    SetInverseScaleAndLODFade(device, key.lodFade, key.invScale);
    ApplyCustomProperties(*object.visibleNode->renderer, *object.material, *object.shader, subShaderIndex);
}

void AddToBatch(DrawCallBatcher& batcher, const RenderObjectData& object, const Glintmark::Pass* pass,
                const VertexChannelMap& channels)
{
    const VisibleNode& node = *object.visibleNode;
    // Only renderer components can be queued in the batcher. The others draw at once, after a
    // flush that keeps the sorted order.
    if (Renderer* renderer = dynamic_cast<Renderer*>(node.renderer))
    {
        batcher.Add(renderer, object.subsetIndex, pass, channels, node.transformInfo.worldMatrix,
                    node.transformInfo.transformType);
        return;
    }
    // Renderers without a component draw alone.
    batcher.Flush();
    DeviceSetWorldMatrixAndScaleMode(node.transformInfo.worldMatrix, node.transformInfo.transformType);
    node.renderer->Render(object.subsetIndex, channels);
}

// The base pass: normals into their texture, the target's depth, and the stencil bits.
RenderTexture* RenderPrePassBase(RenderLoop& loop, dynamic_array<RenderObjectData>& objects,
                                 dynamic_array<RenderObjectData>& leftover, MinMaxAABB& receiverBounds,
                                 const LayerStencilMap& layers, RenderTexture* target)
{
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    // Without shadow cull data the distance is 0, so an object lying wholly in front of the camera
    // counts as beyond it and receives no shadows.
    const float shadowDistance = loop.shadowCullData != nullptr ? loop.shadowCullData->shadowDistance : 0.0f;

    GfxStencilState description;
    description.stencilEnable = 1;
    description.readMask = 0xFF;
    // Limited to the base bits, so drawing an object leaves the rest of the stencil, such as the
    // lights' scratch bit, as it was.
    description.writeMask = kPrePassBaseWriteMask;
    // Always passes and replaces the stored value with the reference where the depth test passes,
    // so each pixel ends with the bits of the nearest object. Where the depth test fails the old
    // bits are kept.
    description.stencilFuncFront = description.stencilFuncBack = 8;
    description.stencilPassOpFront = description.stencilPassOpBack = 2;
    description.stencilFailOpFront = description.stencilFailOpBack = 0;
    description.stencilZFailOpFront = description.stencilZFailOpBack = 0;
    const DeviceStencilState* stencil = device.CreateStencilState(description);

    RenderTexture* normals = TakeCameraSizedTexture(camera, 0, kRTFormatARGB32, 0);
    if (normals != nullptr)
    {
        RenderSurfaceBase* colour = normals->GetColorSurface();
        // Colour goes to the normals texture, while depth and stencil go to the camera's own
        // target. The lighting pass binds that same depth surface to test against them.
        RenderTexture::SetActiveSurfaces(1, &colour, target != nullptr ? target->GetDepthSurface() : nullptr, normals,
                                         0, -1, 0);
        loop.AddTemporaryTexture(normals);
    }
    // With clear flags 4 only the colour is cleared, so depth already in the target still hides
    // objects.
    const bool keepDepth = camera.GetClearFlags() == 4;
    device.Clear(keepDepth ? kGfxClearColor : kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetViewMatrix(loop.worldToCamera);

    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    // With dual lightmaps, probe-lit objects keep the full-lighting bit, because probes are then
    // not counted as a replacement for the baked lights.
    const bool probesUsable =
        GetUsableLightProbes() != nullptr &&
        !(lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode);
    // The third row of the world-to-camera matrix is the view axis in world space; it measures how
    // far a box reaches along the view.
    const Vector3f viewAxis(loop.worldToCamera.Get(2, 0), loop.worldToCamera.Get(2, 1), loop.worldToCamera.Get(2, 2));

    // Only a guess at how many objects will be left over; the array grows if there are more.
    leftover.reserve(objects.size() / 16);
    DrawCallBatcher& batcher = loop.batcher;
    BatchKey previous;
    int batchCount = 0;
    int previousPass = -1;
    // Outside the range of real stencil values, so the first object sets its stencil state and
    // pass.
    uint32_t previousReference = 0xFFFFFFFFu;
    const VertexChannelMap* channels = nullptr;
    const Glintmark::Pass* pass = nullptr;
    for (const RenderObjectData& object : objects)
    {
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const int subShaderIndex = PrePassSubShaderOf(object);
        const Vector3f& extent = node.transformInfo.worldAABB.m_Extent;
        const float d = object.distanceAlongView;
        // An object is beyond only when its whole box is. With shadow distance 50, an object at 52
        // that reaches 3 along the view starts at 49 and still counts as near; with a reach of 1
        // it starts at 51 and is beyond. The first comparison spares near objects the rest.
        const bool beyond = d > shadowDistance &&
                            d - (std::fabs(viewAxis.x) * extent.x + std::fabs(viewAxis.y) * extent.y +
                                 std::fabs(viewAxis.z) * extent.z) >
                                shadowDistance;
        const bool receives = !beyond && renderer.GetReceiveShadows();
        const Glintmark::SubShader* subShader = GetLoopSubShader(object.shader, subShaderIndex);
        if (subShader == nullptr)
        {
            // Objects left for the forward loop also receive the main light's shadows, so their
            // boxes must widen the receiver bounds before they are handed over.
            if (receives)
                GrowBy(receiverBounds, node.transformInfo.worldAABB);
            leftover.push_back(object);
            continue;
        }
        const BatchKey key = KeyOf(object, subShaderIndex);
        StartObject(device, batcher, object, subShaderIndex, key, ContinuesBaseBatch(object, previous, key), previous,
                    batchCount);

        const uint32_t base = GetPrePassBaseStencil(renderer, probesUsable, beyond);
        const int layer = renderer.GetLayer() & 31;
        // The layer's bit is added only for layers that have one. With bit number 3 the reference
        // gains 8, which a light that excludes the layer then finds in its test.
        const uint32_t reference = layers.bits[layer] >= 0 ? base | (1u << layers.bits[layer]) : base;
        for (int j = 0; j < subShader->GetPassCount(); ++j)
        {
            if (PassLightMode(*subShader, j) != Glintmark::kLightModePrePassBase)
                continue;
            // Setting a pass is costly, so a run of four objects sets it for the first two and
            // reuses it for the rest. A new pass or stencil reference always sets it again.
            if (j != previousPass || reference != previousReference || batchCount <= 1)
            {
                if (j != previousPass || reference != previousReference)
                {
                    // The stencil state belongs to the device, not to the queued draws, so those
                    // must be sent before it changes.
                    batcher.Flush();
                    batchCount = 0;
                }
                device.SetStencilState(stencil, (int)reference);
                channels = object.material->SetPassWithShader(j, object.shader, subShaderIndex);
                pass = subShader->GetPass(j);
                previousPass = j;
                previousReference = reference;
            }
            if (receives)
                GrowBy(receiverBounds, node.transformInfo.worldAABB);
            // Channels are null when the pass could not be set, and the object is then not drawn
            // in it.
            if (channels != nullptr)
                AddToBatch(batcher, object, pass, *channels);
        }
    }
    // The last run is still queued here and must be drawn before the caller binds another target.
    batcher.Flush();
    return normals;
}

// The final pass: every pre-pass object again, lit from the light buffer, lightmaps, ambient
// and probes.
void RenderPrePassFinal(RenderLoop& loop, const dynamic_array<RenderObjectData>& objects, RenderTexture* target,
                        RenderTexture* lightBuffer, bool hdr, bool linear)
{
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(target, 0, -1, 0);
    // Conversion on write is used only for linear rendering without HDR, and for a texture target
    // only when it is marked for sRGB.
    device.SetSRGBWrite(!hdr && linear && (target == nullptr || target->GetSRGBReadWrite()));
    camera.ClearWithBackground(true);

    Glintmark::PropertySheet& globals = Glintmark::GetGlobalProperties();
    // Without a buffer the shaders get the value that stands for no light: black in HDR, white
    // otherwise.
    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalShaderProperty("_LightBuffer");
    else
        globals.SetTextureWithPlacement(FastPropertyName("_LightBuffer"),
                                        hdr ? Texture2D::GetBlackTexture() : Texture2D::GetWhiteTexture(), 1.0f, 1.0f,
                                        0.0f, 0.0f);
    // The keyword is global and outlasts this camera, so it is switched off explicitly as well as
    // on.
    const int hdrKeyword = GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON");
    if (hdr)
        GetGlobalShaderKeywords().Enable(hdrKeyword);
    else
        GetGlobalShaderKeywords().Disable(hdrKeyword);

    LightProbes* probes = GetUsableLightProbes();
    const RenderSettings* settings = GetRenderSettingsPtr();
    // Without render settings the ambient light is black.
    const ColorRGBAf ambient = settings != nullptr ? Linearised(settings->GetAmbientLight()) : ColorRGBAf(0, 0, 0, 0);
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();

    DrawCallBatcher& batcher = loop.batcher;
    BatchKey previous;
    int batchCount = 0;
    int previousPass = -1;
    const VertexChannelMap* channels = nullptr;
    const Glintmark::Pass* pass = nullptr;
    for (const RenderObjectData& object : objects)
    {
        const int subShaderIndex = PrePassSubShaderOf(object);
        const Glintmark::SubShader* subShader = GetLoopSubShader(object.shader, subShaderIndex);
        // These objects were already put in the leftover list by the base pass.
        if (subShader == nullptr)
            continue;
        BaseRenderer& renderer = *object.visibleNode->renderer;
        const BatchKey key = KeyOf(object, subShaderIndex);
        StartObject(device, batcher, object, subShaderIndex, key, ContinuesFinalBatch(object, previous, key), previous,
                    batchCount);
        for (int j = 0; j < subShader->GetPassCount(); ++j)
        {
            if (PassLightMode(*subShader, j) != Glintmark::kLightModePrePassFinal)
                continue;
            // The same reuse rule as in the base pass, but without a stencil reference. Lightmap
            // and probe values are set only inside this block, so objects that skip it are drawn
            // with those of an earlier object in their run.
            if (j != previousPass || batchCount <= 1)
            {
                if (j != previousPass)
                {
                    batcher.Flush();
                    batchCount = 0;
                }
                // Index 255 means no lightmap and is passed on as -1.
                BindLightmapForRenderer(lightmaps, object.lightmapIndex == 255 ? -1 : object.lightmapIndex,
                                        key.lightmapST, false);
                // Starts at zero, so an object without probes is lit by the ambient colour alone.
                float sh[kSHCoefficientCount] = {};
                if (probes != nullptr && GetLightProbesFor(&renderer) != nullptr)
                {
                    Renderer& component = *dynamic_cast<Renderer*>(&renderer);
                    float weights[4];
                    int cell = -1;
                    probes->GetInterpolatedProbe(
                        component.GetLightProbePosition(object.visibleNode->transformInfo.worldAABB.m_Center),
                        &component, sh, cell, weights);
                }
                // Ambient light is added on top of the probe's result. The first three
                // coefficients are the constant terms of red, green and blue. An ambient red of
                // 0.2 adds 0.2 * 3.5449 = about 0.709, and the constant basis function, about
                // 0.2821, brings that back to 0.2.
                sh[0] += ambient.r * kAmbientToSH;
                sh[1] += ambient.g * kAmbientToSH;
                sh[2] += ambient.b * kAmbientToSH;
                SetSHShaderConstants(sh);
                channels = object.material->SetPassWithShader(j, object.shader, subShaderIndex);
                pass = subShader->GetPass(j);
                previousPass = j;
            }
            if (channels != nullptr)
                AddToBatch(batcher, object, pass, *channels);
        }
    }
    // The queued draws must go out while conversion on write is still set for them.
    batcher.Flush();
    device.SetSRGBWrite(false);
}

// The pre-pass objects' depth into a texture of its own, for devices that cannot read the
// target's depth surface.
RenderTexture* RenderSeparateDepth(RenderLoop& loop, const dynamic_array<RenderObjectData>& objects)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* depth = TakeCameraSizedTexture(*loop.camera, 2, kRTFormatDepth, 0);
    if (depth == nullptr)
        return nullptr;
    RenderTexture::SetActive(depth, 0, -1, 0);
    // The loop owns the texture from here on, so the caller must not release it.
    loop.AddTemporaryTexture(depth);
    device.Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetViewMatrix(loop.worldToCamera);
    // Draws the same base passes a second time, one object at a time without batching, to get
    // their depth.
    for (const RenderObjectData& object : objects)
    {
        const int subShaderIndex = PrePassSubShaderOf(object);
        const Glintmark::SubShader* subShader = GetLoopSubShader(object.shader, subShaderIndex);
        if (subShader == nullptr)
            continue;
        const VisibleNode& node = *object.visibleNode;
        // The same scale, fade and custom values as in the base pass, so that the shapes, and with
        // them the depths, agree.
        SetInverseScaleAndLODFade(device, GetNodeLODFade(node), node.transformInfo.invScale);
        ApplyCustomProperties(*node.renderer, *object.material, *object.shader, subShaderIndex);
        for (int j = 0; j < subShader->GetPassCount(); ++j)
        {
            if (PassLightMode(*subShader, j) != Glintmark::kLightModePrePassBase)
                continue;
            if (const VertexChannelMap* channels = object.material->SetPassWithShader(j, object.shader, subShaderIndex))
            {
                DeviceSetWorldMatrixAndScaleMode(node.transformInfo.worldMatrix, node.transformInfo.transformType);
                node.renderer->Render(object.subsetIndex, *channels);
            }
        }
    }
    return depth;
}

// The forward objects' depth joins the depth the lighting reads, when something needs it.
void AddForwardObjectsToDepth(RenderLoop& loop, const dynamic_array<RenderObjectData>& leftover,
                              const ActiveLights& lights, RenderSurfaceBase* colour, RenderSurfaceBase* depth,
                              RenderTexture* owner)
{
    const Camera& camera = *loop.camera;
    const bool depthMode = (camera.GetDepthTextureMode() & 1) != 0;
    // The main directional light's shadows are collected on screen from the depth. A forward
    // object missing there would show the shadow of whatever lies behind it.
    const bool shadowedMain = lights.hasMainLight && !lights.lights.empty() && lights.lights[0].light != nullptr &&
                              lights.lights[0].lightType == Light::kDirectional &&
                              lights.lights[0].light->GetShadows().m_Type != 0;
    if (!gGraphicsCaps.hasNativeDepthTexture || !(depthMode || shadowedMain) || leftover.empty())
        return;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthTexture") : nullptr;
    if (shader == nullptr || !shader->IsSupported())
        return;
    dynamic_array<RenderObjectData> receivers(kMemTempAlloc);
    // Points at the full list, so nothing is copied when the camera itself wants the depth
    // texture; all leftovers then belong in it.
    const dynamic_array<RenderObjectData>* drawn = &leftover;
    // When only shadows need the depth, objects that do not receive them, or have no forward
    // sub-shader, are left out. With none remaining the targets are not touched.
    if (!depthMode)
    {
        for (const RenderObjectData& object : leftover)
            if (object.visibleNode->renderer->GetReceiveShadows() && HasForwardSubShader(object))
                receivers.push_back(object);
        if (receivers.empty())
            return;
        drawn = &receivers;
    }
    RenderTexture::SetActiveSurfaces(1, &colour, depth, owner, 0, -1, 0);
    // The objects are drawn with the depth shader in place of their own, matched by their
    // RenderType tag.
    RenderObjectsWithReplacement(drawn->data(), drawn->size(), *shader, "RenderType");
}

// The combined depth-normals texture, when the combining shader exists.
RenderTexture* RenderDepthNormals(RenderLoop& loop)
{
    // Retried on each request while the shader is unavailable.
    if (s_CombineMaterial == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-CombineDepthNormals") : nullptr;
        if (shader != nullptr)
            s_CombineMaterial = Ormel::Material::CreateFromShader(shader, Ormel::Material::kEngineHideFlags);
    }
    if (s_CombineMaterial == nullptr)
        return nullptr;
    RenderTexture* combined = TakeCameraSizedTexture(*loop.camera, 0, kRTFormatARGB32, 0);
    if (combined == nullptr)
        return nullptr;
    RenderTexture::SetActive(combined, 0, -1, 0);
    GetGfxDevice().Clear(kGfxClearColor, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    BlitWithMaterial(nullptr, combined, s_CombineMaterial, 0, false);
    // The loop takes the texture over, so the pointer returned below is only for reading.
    loop.AddTemporaryTexture(combined);
    combined->SetGlobalShaderProperty("_CameraDepthNormalsTexture");
    return combined;
}
} // namespace

// While this lives, setting a shader pass leaves the stencil alone, so the states set by the base
// and lighting passes hold across SetPass calls.
PassStencilOffScope::PassStencilOffScope()
{
    g_PassStencilEnabled = 0;
}

// Sets the flag to 1 instead of the value it had before, so these scopes must not be nested: the
// end of an inner one would also end the effect of the outer.
PassStencilOffScope::~PassStencilOffScope()
{
    g_PassStencilEnabled = 1;
}

// Gives the first four layers in the mask, lowest first, the stencil bits 3, 2, 1 and 0. Mask 0x92
// holds layers 1, 4 and 7, which get bits 3, 2 and 1. All other layers get -1.
void BuildLayerStencilMap(uint32_t mask, LayerStencilMap& map)
{
    map.mask = mask;
    map.count = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        map.bits[layer] = -1;
        if ((mask & (1u << layer)) == 0)
            continue;
        if (map.count < 4)
            map.bits[layer] = 3 - map.count;
        // Counts every layer in the mask, so the count can exceed 4 although only four have a bit.
        ++map.count;
    }
}

// Finds the layers that at least one light leaves out, since only those need a stencil bit. It
// keeps the layers common to all culling masks and returns the rest: masks 0xFFFFFFFF and
// 0xFFFFFEFF have all but layer 8 in common, so the result is 0x100.
uint32_t GetLightExcludedLayers()
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr || manager->Count() == 0)
        return 0;
    uint32_t lit = 0xFFFFFFFFu;
    for (const ListNode<Light>* node = manager->Begin(); node != manager->End(); node = node->GetNext())
    {
        const uint32_t mask = node->GetOwner()->GetCullingMask();
        // A mask of 0 is treated as full. Otherwise one light that reaches nothing would mark all
        // 32 layers as excluded and use up the four bits.
        lit &= mask == 0 ? 0xFFFFFFFFu : mask;
    }
    return ~lit;
}

// Translates the layers a light leaves out into the stencil bits they were given. If layer 8 has
// bit 3 and the mask lacks layer 8, the result is 8. A layer without a bit adds nothing, so it
// cannot be told apart in the stencil.
uint32_t GetLightExclusionBits(uint32_t cullingMask, const LayerStencilMap& map)
{
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && map.bits[layer] >= 0)
            bits |= 1u << map.bits[layer];
    return bits;
}

// Sorting layer, order and queue come first because they fix the drawing order. The lightmap,
// static batch and material keys then place objects side by side that StartObject can join into
// one run. Each key is compared strictly, as std::sort requires.
bool ComparePrePassObjects(const RenderObjectData& a, const RenderObjectData& b)
{
    if (SortingLayerOf(a.sortingWord) != SortingLayerOf(b.sortingWord))
        return SortingLayerOf(a.sortingWord) < SortingLayerOf(b.sortingWord);
    if (SortingOrderOf(a.sortingWord) != SortingOrderOf(b.sortingWord))
        return SortingOrderOf(a.sortingWord) < SortingOrderOf(b.sortingWord);
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    // Descending, so batched objects come before those with index 0, which never join a run.
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    if (a.material != b.material)
    {
        // Ordered by instance ID rather than by address; a missing material counts as 0.
        const InstanceID ia = a.material != nullptr ? a.material->GetInstanceID() : 0;
        const InstanceID ib = b.material != nullptr ? b.material->GetInstanceID() : 0;
        return ia < ib;
    }
    if (a.distance != b.distance)
        return a.distance > b.distance;
    return a.distanceSortOrder > b.distanceSortOrder;
}

// The full-lighting bit is dropped for objects whose baked light is already in a lightmap or in
// probes. Baked lights test this bit in GetPrePassLightPasses, which keeps their light from being
// added twice. The bit for lying beyond the shadow distance is added separately.
uint32_t GetPrePassBaseStencil(const BaseRenderer& renderer, bool probesUsable, bool beyondShadowDistance)
{
    uint32_t base = kPrePassStencilDrawn | kPrePassStencilFullLighting;
    if (renderer.IsLightmappedForRendering())
        base = kPrePassStencilDrawn;
    else if (probesUsable && renderer.GetRendererType() != kRendererIntermediate)
    {
        const Renderer* component = dynamic_cast<const Renderer*>(&renderer);
        if (component != nullptr && component->GetUseLightProbes())
            base = kPrePassStencilDrawn;
    }
    return beyondShadowDistance ? base | kPrePassStencilBeyondShadows : base;
}

// Returns how many passes a light needs and which value each one looks for. Only the filled
// entries are valid: after a result of 1, values[1] is untouched.
int GetPrePassLightPasses(int bakedMode, bool dualLightmaps, uint32_t values[2])
{
    if (bakedMode == 0)
    {
        // A light with no baked part has to reach every drawn pixel. RenderPrePassLight leaves the
        // full-lighting bit out of its read mask in this case, so the value 0 does not reject
        // pixels that carry it.
        values[0] = 0;
        return 1;
    }
    // With single lightmaps the baked light is complete in the map, so only the objects without it
    // are lit. Mode 2, and mode 1 with dual lightmaps, also get a second pass for the lightmapped
    // pixels.
    if (bakedMode == 1 && !dualLightmaps)
    {
        values[0] = kPrePassStencilFullLighting;
        return 1;
    }
    values[0] = kPrePassStencilFullLighting;
    values[1] = 0;
    return 2;
}

void DoPrePassRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects,
                         dynamic_array<RenderObjectData>& leftover, RenderTexture*& depthTexture,
                         RenderTexture*& depthNormalsTexture, RenderTexture*& mainShadowTexture,
                         ActiveLights& activeLights, bool linearLighting, bool& depthTextureIsSeparate)
{
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    mainShadowTexture = nullptr;
    depthTextureIsSeparate = false;
    GfxDevice* devicePointer = PeekGfxDevice();
    // Without a camera or device nothing is drawn here and all objects go to the forward loop.
    if (loop.camera == nullptr || devicePointer == nullptr)
    {
        leftover.assign(objects.begin(), objects.end());
        return;
    }
    GfxDevice& device = *devicePointer;
    Camera& camera = *loop.camera;

    // Sorts the caller's array in place. The base, depth and final passes all walk it in this
    // order.
    std::sort(objects.begin(), objects.end(), ComparePrePassObjects);

    Vector4f fade(0.0f, 0.0f, 0.0f, 0.0f), fadeCentre(0.0f, 0.0f, 0.0f, 0.0f);
    CalculateShadowFadeParams(camera, fade, fadeCentre, 1.0f);
    // The final pass does not see this value: RenderPrePassLighting changes the vector for each
    // light and again at its end.
    SetBuiltinVector("ormel_LightmapFade", fade);
    SetBuiltinVector("ormel_ShadowFadeCenterAndType", fadeCentre);
    const RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient = settings != nullptr ? Linearised(settings->GetAmbientLight()) : ColorRGBAf(0, 0, 0, 0);
    SetBuiltinVector("ormel_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    RenderTexture* target = camera.GetCurrentTargetTexture();
    // The target's depth surface is bound directly from here on, so it must exist before the base
    // pass.
    if (target != nullptr && !target->IsCreated())
        target->Create();

    LayerStencilMap layers;
    // Built before the base pass and then handed to the lighting, since the bits written per
    // object and those tested per light must come from the same map.
    BuildLayerStencilMap(GetLightExcludedLayers(), layers);

    MinMaxAABB receiverBounds;
    RenderTexture* lightBuffer = nullptr;
    RenderTexture* normals = nullptr;
    {
        // Covers the base and lighting passes only. It ends before the final pass, where shaders
        // may use their own stencil states again.
        PassStencilOffScope stencilOff;
        normals = RenderPrePassBase(loop, objects, leftover, receiverBounds, layers, target);
        // The normals texture is handed out unless a depth texture is made below;
        // depthTextureIsSeparate tells the caller which of the two it got.
        depthTexture = normals;

        const GfxRendererKind kind = device.GetRenderer();
        TextureID depthID = 0;
        RenderSurfaceBase* depthColour = normals != nullptr ? normals->GetColorSurface() : nullptr;
        RenderSurfaceBase* depthSurface = target != nullptr ? target->GetDepthSurface() : nullptr;
        RenderTexture* depthOwner = normals;
        // On these devices the objects are drawn again into a readable depth texture. Should that
        // fail, depthID stays 0 and the normals texture remains the result.
        if (kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES20Alternate)
        {
            if (RenderTexture* separate = RenderSeparateDepth(loop, objects))
            {
                depthTexture = separate;
                depthTextureIsSeparate = true;
                depthID = DepthTextureID(*separate);
                depthColour = separate->GetColorSurface();
                depthSurface = separate->GetDepthSurface();
                depthOwner = separate;
            }
        }
        else if (target != nullptr)
            depthID = DepthTextureID(*target);
        // Must come before the depth copy below, so that the copy contains the forward objects
        // too.
        AddForwardObjectsToDepth(loop, leftover, activeLights, depthColour, depthSurface, depthOwner);

        // The lighting keeps the target's depth bound for its tests while the shaders read depth,
        // so on OpenGL ES 3.0 they read a copy instead.
        if (kind == kGfxRendererOpenGLES30 && target != nullptr)
        {
            if (RenderTexture* resolved = TakeCameraSizedTexture(camera, target->GetDepthFormat(), kRTFormatDepth, 4))
            {
                loop.AddTemporaryTexture(resolved);
                device.ResolveDepthIntoTexture(resolved->GetColorSurface(), resolved->GetDepthSurface());
                depthTexture = resolved;
                depthTextureIsSeparate = true;
                depthID = DepthTextureID(*resolved);
            }
        }

        RenderPrePassLighting(loop, activeLights, target, depthID, normals, lightBuffer, fade, layers,
                              receiverBounds, mainShadowTexture);
    }

    // Needs the light buffer complete, and runs outside the stencil scope above.
    RenderPrePassFinal(loop, objects, target, lightBuffer, camera.IsUsingHDRNow(), linearLighting);
    // Handed to the loop only after the final pass has read it.
    if (lightBuffer != nullptr)
        loop.AddTemporaryTexture(lightBuffer);

    if ((camera.GetDepthTextureMode() & 2) != 0)
    {
        depthNormalsTexture = RenderDepthNormals(loop);
        // Building the depth-normals texture bound another target, so the camera's own is set
        // again for whatever is drawn next.
        RenderTexture::SetActive(target, 0, -1, 0);
    }
    // The forward loop that follows expects the camera's view matrix on the device.
    device.SetViewMatrix(loop.worldToCamera);
}
