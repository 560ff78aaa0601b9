// The forward loop: a base pass per object lit by its main directional light, vertex lights
// and harmonics, an additive pass per extra pixel light drawn one by one, unlit "ALWAYS"
// passes, and the vertex-lit passes of shaders without a forward sub-shader. In the opaque
// half the shadow maps of the shadowed lights are rendered first.

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/RenderLoops/LoopPassDriver.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/Camera/RenderLoops/CustomProperties.h"
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadowBlur.h"
#include "Runtime/Camera/RenderLoops/ShadowMaps.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
// Room made up front per object: the record and a handful of light pointers; more lights
// grow the buffer.
const size_t kForwardRecordRoom = sizeof(ObjectForwardLights) + 8 * sizeof(const ActiveLight*);
// Receiver bounds are grown by this on every side before a map is rendered for them.
const float kReceiverBoundsMargin = 0.01f;

MinMaxAABB GrownByMargin(const MinMaxAABB& bounds)
{
    const Vector3f margin(kReceiverBoundsMargin, kReceiverBoundsMargin, kReceiverBoundsMargin);
    return MinMaxAABB(bounds.minimum - margin, bounds.maximum + margin);
}

int ShadowTypeOf(const ActiveLight* light)
{
    return light != nullptr && light->light != nullptr ? light->light->GetShadows().m_Type : 0;
}

bool ShadowsOnForHalf(bool opaque)
{
    if (!opaque || !IsShadowSupportedByDevice())
        return false;
    QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || quality->GetLevels().empty() || quality->GetCurrent().shadows == 0)
        return false;
    // The OpenGL ES 2 device draws no shadows: the programs that receive them are built for
    // OpenGL ES 3 only. Said once, when shadows are first asked for.
    if (GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES20)
    {
        static bool s_Reported = false;
        if (!s_Reported)
            WarningString("Shadows are not supported on the OpenGL ES 2 device: lights cast none");
        s_Reported = true;
        return false;
    }
    return GetCurrentShadowDistance() > 0.0f;
}

bool UsesDualLightmaps()
{
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    return lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
}

bool InShadowRange(const RenderLoop& loop, const VisibleNode& node)
{
    return loop.shadowCullData != nullptr && IsInShadowRange(*loop.shadowCullData, node.transformInfo.worldAABB);
}

ShadowedLight* FindShadowedLight(dynamic_array<ShadowedLight>& lights, const ActiveLight* light)
{
    for (ShadowedLight& shadowed : lights)
        if (shadowed.light == light)
            return &shadowed;
    return nullptr;
}

// A local light lies too far to shadow anything when everything it reaches is beyond the
// shadow distance in front of the camera.
bool LocalLightTooFar(const RenderLoop& loop, const ActiveLight& light, float shadowDistance)
{
    const Light& source = *light.light;
    if (source.GetType() == Light::kDirectional)
        return false;
    const Vector3f& position = source.GetWorldPosition();
    const Matrix4x4f& view = loop.worldToCamera;
    const float depth = -(view.Get(2, 0) * position.x + view.Get(2, 1) * position.y + view.Get(2, 2) * position.z +
                          view.Get(2, 3));
    return shadowDistance < depth - source.GetRange();
}

void GatherShadows(ForwardLoopState& state, int objectIndex, const ObjectForwardLights& lights,
                   const Glintmark::SubShader& subShader, float shadowDistance)
{
    const VisibleNode& node = *state.objects[(size_t)objectIndex].visibleNode;
    if (!InShadowRange(state.loop, node))
        return;
    state.shadowReceivers.push_back(objectIndex);
    if (!node.renderer->GetReceiveShadows())
        return;

    const AABB& bounds = node.transformInfo.worldAABB;
    if (state.mainShadowLight == nullptr && ShadowTypeOf(lights.mainLight) != 0)
        state.mainShadowLight = lights.mainLight;
    if (lights.mainLight != nullptr && lights.mainLight == state.mainShadowLight)
        GrowBy(state.mainReceiverBounds, bounds);

    if (!subShader.ForwardAddSupportsShadows())
        return;
    for (int k = 0; k < lights.pixelLightCount; ++k)
    {
        const ActiveLight* light = lights.GetLights()[k];
        if (ShadowTypeOf(light) == 0)
            continue;
        if (ShadowedLight* known = FindShadowedLight(state.shadowedLights, light))
        {
            GrowBy(known->receiverBounds, bounds);
            continue;
        }
        if (LocalLightTooFar(state.loop, *light, shadowDistance))
            continue;
        ShadowedLight& added = state.shadowedLights.emplace_back();
        added.light = light;
        added.texture = nullptr;
        Matrix4x4SetIdentity(added.worldToShadow);
        added.receiverBounds = MinMaxAABB();
        GrowBy(added.receiverBounds, bounds);
    }
}

// The flags words of the forward passes an object draws, in pass order. They follow from its
// sub-shader and a few flags of its own and of the frame, which objects after one another
// mostly share: the words found for one object are kept for the next.
class ForwardPassWords
{
public:
    const uint32_t* Get(const Glintmark::SubShader& subShader, uint32_t options, bool lightmapped, bool rgbm,
                        bool vertexLit, bool hasPixelLights, int& count)
    {
        const int flags = (int)lightmapped | (int)rgbm << 1 | (int)vertexLit << 2 | (int)hasPixelLights << 3;
        if (&subShader != m_SubShader || options != m_Options || flags != m_Flags)
            Find(subShader, options, lightmapped, rgbm, vertexLit, hasPixelLights, flags);
        count = m_Count;
        return m_Words;
    }

private:
    void Find(const Glintmark::SubShader& subShader, uint32_t options, bool lightmapped, bool rgbm, bool vertexLit,
              bool hasPixelLights, int flags)
    {
        auto eligible = [&](int pass, int& lightMode) {
            const uint32_t word = (uint32_t)subShader.GetPass(pass)->GetLightModeAndOptions();
            lightMode = (int)(word >> 16);
            return IsForwardPassEligible(options, word & 0xFFFFu, lightMode, lightmapped, rgbm, vertexLit,
                                         hasPixelLights);
        };
        const int passCount = std::min(subShader.GetPassCount(), (int)kPassEntryPassMask + 1);
        int found = 0;
        uint32_t first = kForwardFirstPassBit;
        for (int j = 0; j < passCount; ++j)
        {
            int lightMode;
            if (!eligible(j, lightMode))
                continue;
            m_Words[found++] = (uint32_t)j | ((uint32_t)lightMode << kPassEntryLightModeShift) | first;
            first = 0;
        }
        if (found > 1)
            for (int k = 0; k < found; ++k)
                m_Words[k] |= (uint32_t)kForwardMultiPassBit;
        m_SubShader = &subShader;
        m_Options = options;
        m_Flags = flags;
        m_Count = found;
    }

    const Glintmark::SubShader* m_SubShader = nullptr;
    uint32_t m_Options = 0;
    int m_Flags = -1;
    int m_Count = 0;
    uint32_t m_Words[kPassEntryPassMask + 1];
};

void AppendForwardPassEntries(ForwardLoopState& state, ForwardPassWords& passWords, int objectIndex,
                              const Glintmark::SubShader& subShader, uint32_t options, bool lightmapped, bool rgbm,
                              bool vertexLit, bool hasPixelLights)
{
    int count;
    const uint32_t* words = passWords.Get(subShader, options, lightmapped, rgbm, vertexLit, hasPixelLights, count);
    for (int k = 0; k < count; ++k)
        state.entries.push_back({objectIndex, words[k]});
}

// One receiver's draw in the screen-space collection: the sort key (the material's collector
// hash in the high 32 bits, then as for caster passes) and the render object.
struct ShadowCollectorItem
{
    uint64_t key;
    int32_t objectIndex;
};

// Draws the shadow receivers' "SHADOWCOLLECTOR" passes into a texture of the camera's size that
// then holds the light's shadow term per pixel, blurred for soft shadows; the map goes back to
// the pool. Null when no texture could be had.
RenderTexture* CollectScreenSpaceShadows(ForwardLoopState& state, RenderTexture* shadowMap, const Light& light,
                                         const Matrix4x4f matrices[4], const ShadowCullData& data, bool soft,
                                         bool dual, bool clearFirst)
{
    RenderLoop& loop = state.loop;
    Camera& camera = *loop.camera;
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    GfxDevice& device = GetGfxDevice();

    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    ShadowDrawItemBuffer<ShadowCollectorItem> buffer(state.shadowReceivers.size());
    ShadowCollectorItem* items = buffer.Items();
    size_t count = 0;
    for (int32_t index : state.shadowReceivers)
    {
        const RenderObjectData& object = state.objects[(size_t)index];
        const int subShader = state.loopData[(size_t)index].subShaderIndex;
        if (object.shader == nullptr || object.shader->GetShadowCollectorPassToUse(subShader) == nullptr)
            continue;
        BaseRenderer& renderer = *object.visibleNode->renderer;
        const TransformInfo& info = renderer.GetUpdatedTransformInfo();
        // The hash comes with the material's property sheet, built here when missing.
        object.material->GetProperties();
        const uint64_t hash = object.material->GetShadowCollectorHash();
        items[count++] = {(hash << 32) | ShadowDrawKeyLow(renderer, info.transformType, worldToClip,
                                                          object.visibleNode->transformInfo.worldAABB.m_Center),
                          index};
    }
    std::sort(items, items + count,
              [](const ShadowCollectorItem& a, const ShadowCollectorItem& b) { return a.key < b.key; });

    // Sharing the camera target's depth keeps the scene's depth test for the receivers.
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    const bool shareDepth =
        cameraTarget != nullptr && cameraTarget->GetDepthFormat() != 0 && cameraTarget->GetAntiAliasing() <= 1;
    if (shareDepth && !cameraTarget->IsCreated())
        cameraTarget->Create();
    const Rectf size = camera.GetRenderRectangle(false);
    RenderTexture* collected =
        pool != nullptr ? pool->GetTempBuffer((int)size.width, (int)size.height, shareDepth ? 0 : 2, kRTFormatARGB32,
                                              0, TemporaryRenderTexturePool::kReadWriteLinear, 1)
                        : nullptr;
    if (collected == nullptr || (shareDepth && RenderTexture::EnsureCreatedForActivation(collected) == nullptr))
    {
        if (pool != nullptr)
        {
            pool->ReleaseTempBuffer(collected);
            pool->ReleaseTempBuffer(shadowMap);
        }
        return nullptr;
    }
    if (shareDepth)
    {
        RenderSurfaceBase* colour = collected->GetColorSurface();
        RenderTexture::SetActiveSurfaces(1, &colour, cameraTarget->GetDepthSurface(), collected, 0, -1, 0);
    }
    else
        RenderTexture::SetActive(collected, 0, -1, 0);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 0.0f);
    if (shareDepth && !clearFirst)
    {
        device.Clear(kGfxClearColor, white, 1.0f, 0);
        device.PrepareTargetReadBack();
    }
    else
        device.Clear(kGfxClearAll, white, 1.0f, 0);

    camera.PrepareRender(0);
    SetShadowSampling(camera, light, shadowMap, matrices[0], dual);
    SetShadowDeviceParams(matrices, data.splitDistances, data.splitSpheres);
    light.SetLightColorAndTexture(1.0f);
    device.SetViewMatrix(loop.worldToCamera);
    device.SetInstanceScale(1.0f);
    DrawCallBatcher& batcher = loop.batcher;
    batcher.Flush();

    // The collector pass is set for the first item, and again where the state changes. With
    // the camera's depth shared every receiver draws alone, as does one whose own property
    // values differ from the previous one's.
    const VertexChannelMap* channels = nullptr;
    const Glintmark::Pass* pass = nullptr;
    auto setPass = [&](const RenderObjectData& object, int subShader) {
        channels = object.material->SetShadowCollectorPassWithShader(object.shader, subShader);
        pass = object.shader->GetShadowCollectorPassToUse(subShader);
    };
    uint64_t previousState = count != 0 ? items[0].key >> 14 : 0;
    uint32_t previousHash = 0;
    if (count != 0)
        setPass(state.objects[(size_t)items[0].objectIndex], state.loopData[(size_t)items[0].objectIndex].subShaderIndex);
    for (size_t i = 0; i < count; ++i)
    {
        const RenderObjectData& object = state.objects[(size_t)items[i].objectIndex];
        const int subShader = state.loopData[(size_t)items[i].objectIndex].subShaderIndex;
        BaseRenderer& renderer = *object.visibleNode->renderer;
        const TransformInfo& info = renderer.GetUpdatedTransformInfo();
        ApplyCustomProperties(renderer, *object.material, *object.shader, subShader);
        const uint32_t hash = renderer.GetCustomPropertiesHash();
        const uint64_t itemState = items[i].key >> 14;
        Renderer* batchable = renderer.GetRendererType() != kRendererIntermediate ? static_cast<Renderer*>(&renderer)
                                                                                  : nullptr;
        if (shareDepth || hash != previousHash || batchable == nullptr)
        {
            batcher.Flush();
            setPass(object, subShader);
            if (channels != nullptr)
            {
                DeviceSetWorldMatrixAndScaleMode(info.worldMatrix, info.transformType);
                renderer.Render(object.subsetIndex, *channels);
            }
        }
        else
        {
            if (itemState != previousState)
            {
                batcher.Flush();
                setPass(object, subShader);
            }
            if (channels != nullptr && pass != nullptr)
                batcher.Add(batchable, object.subsetIndex, pass, *channels, info.worldMatrix, info.transformType);
        }
        previousState = itemState;
        previousHash = hash;
    }
    batcher.Flush();
    if (pool != nullptr)
        pool->ReleaseTempBuffer(shadowMap);
    if (light.GetShadows().m_Type == 2 && soft)
        return BlurScreenSpaceShadows(collected, camera.GetFar(), light.GetShadows().m_Softness,
                                      light.GetShadows().m_SoftnessFade);
    return collected;
}

// Renders one light's shadow map for its receivers; the record keeps the map (or, for a
// directional light on a device that collects screen-space shadows, the collected texture) and
// its first matrix. The light's keywords are on while its casters draw.
void RenderLightShadow(ForwardLoopState& state, ShadowedLight& shadowed, ShadowCullData& cullCopy, bool soft,
                       bool dual, bool clearFirst)
{
    const Light& light = *shadowed.light->light;
    const int shadowType = light.GetShadows().m_Type;
    SetShadowKeywords(light.GetType(), shadowType, false, soft);
    GetGfxDevice().SetViewMatrix(state.loop.worldToCamera);
    Matrix4x4f matrices[4];
    Matrix4x4SetIdentity(matrices[0]);
    shadowed.texture = RenderShadowMap(cullCopy, *shadowed.light, shadowed.receiverBounds, matrices);
    shadowed.worldToShadow = matrices[0];
    if (gGraphicsCaps.hasScreenSpaceShadows && shadowed.texture != nullptr && light.GetType() == Light::kDirectional)
    {
        SetShadowKeywords(Light::kDirectional, shadowType, false, soft);
        shadowed.texture =
            CollectScreenSpaceShadows(state, shadowed.texture, light, matrices, cullCopy, soft, dual, clearFirst);
    }
    else
        ResetShadowKeywords();
}

void ReleaseShadowTexture(RenderTexture* texture)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (texture != nullptr && pool != nullptr)
        pool->ReleaseTempBuffer(texture);
}

// The light textures resolved during one loop call, by identifier: the lookup by identifier is
// a search of the object table, and lights share their textures (every point light without a
// cookie the one attenuation texture, spot lights the default cookie). Objects are not
// destroyed while the loop draws.
class ForwardLightTextures
{
public:
    Texture* Get(const Light& light)
    {
        const InstanceID id = light.GetLightTexture();
        for (int i = 0; i < m_Count; ++i)
            if (m_IDs[i] == id)
                return m_Textures[i];
        Texture* texture = light.ResolveLightTexture();
        const int slot = m_Count < kKept ? m_Count++ : (m_Next++ % kKept);
        m_IDs[slot] = id;
        m_Textures[slot] = texture;
        return texture;
    }

    // The texture an additive pass binds: null (bind none) when the additive pass just before
    // bound the same one and only passes and draws came between. The global sheet then holds it
    // still, and the bind's own check of every placement value would find nothing to change.
    Texture* ToBind(Texture* texture)
    {
        if (texture != nullptr && texture == m_Bound)
            return nullptr;
        if (texture != nullptr)
            m_Bound = texture;
        return texture;
    }
    // Anything but an additive pass may bind textures of its own (a base pass its main light's,
    // the renderables theirs): the next additive pass binds its texture again.
    void ForgetBound() { m_Bound = nullptr; }

private:
    static const int kKept = 4;
    InstanceID m_IDs[kKept] = {};
    Texture* m_Textures[kKept] = {};
    int m_Count = 0;
    int m_Next = 0;
    Texture* m_Bound = nullptr;
};

// An additive pass reads its first pixel light's entry and light object (SetPixelLightParams),
// which lie anywhere in memory, as do the light record's second and third lines (its counts and
// light pointers) that lead to them. Asked for in steps, each reading only what an earlier one
// brought in and kept: the record's lines five entries ahead, the light's entry three ahead
// (through the record), the light object one ahead (through the entry). Inline, as
// PrefetchForEntry is.
class PixelLightsAhead
{
public:
    static const size_t kRecordAhead = 5;
    static const size_t kEntryAhead = 3;
    static const size_t kLightAhead = 1;

    explicit PixelLightsAhead(const ForwardLoopState& state) : m_State(state) {}

    [[gnu::always_inline]] void Prefetch(size_t e)
    {
        const size_t count = m_State.entries.size();
        if (e + kRecordAhead < count)
        {
            const RenderPassEntry& entry = m_State.entries[e + kRecordAhead];
            const ObjectForwardLights* record = nullptr;
            if (((entry.flags >> kPassEntryLightModeShift) & 0xFF) == Glintmark::kLightModeForwardAdd)
            {
                record = &m_State.LightsOf(m_State.loopData[(size_t)entry.roIndex]);
                __builtin_prefetch(&record->pixelLightCount);
                __builtin_prefetch(record->GetLights());
            }
            m_Slots[(e + kRecordAhead) % kKept].record = record;
        }
        if (e + kEntryAhead < count)
        {
            Slot& slot = m_Slots[(e + kEntryAhead) % kKept];
            slot.light = slot.record != nullptr && slot.record->pixelLightCount > 0 ? slot.record->GetLights()[0]
                                                                                     : nullptr;
            if (slot.light != nullptr)
            {
                __builtin_prefetch(slot.light);
                __builtin_prefetch(&slot.light->screenRect);
            }
        }
        if (e + kLightAhead < count)
        {
            const ActiveLight* light = m_Slots[(e + kLightAhead) % kKept].light;
            if (light != nullptr && light->light != nullptr)
                light->light->PrefetchPixelLightParams();
        }
    }

private:
    static const size_t kKept = 8;
    static_assert(kKept > kRecordAhead - kLightAhead, "an entry's slot must live from its first step to its last");
    struct Slot
    {
        const ObjectForwardLights* record = nullptr;
        const ActiveLight* light = nullptr;
    };
    const ForwardLoopState& m_State;
    Slot m_Slots[kKept];
};

void RenderForwardObjects(ForwardLoopState& state, bool opaque, RenderTexture* mainShadowMap,
                          bool disableDynamicBatching, bool sRGBWrite, bool clearFirst)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    RenderLoop& loop = state.loop;
    LoopPassDriver driver(loop, opaque);
    ResetShadowKeywords();
    int savedScissor[4];
    device->GetScissorRect(savedScissor);
    const RectInt savedScissorRect(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    const bool savedScissorEnabled = device->IsScissorEnabled();
    const bool soft = IsSoftShadowEnabled();

    // The maps: the main light's (or the screen-space texture the pre-pass collected), then
    // each shadowed pixel light's, on a copy of the view's shadow data that rendering extends.
    ShadowedLight mainShadow{state.mainShadowLight, nullptr, Matrix4x4f(), MinMaxAABB()};
    Matrix4x4SetIdentity(mainShadow.worldToShadow);
    const ActiveLight* mainShadowLight = state.mainShadowLight;
    const bool anyShadows = mainShadowLight != nullptr || !state.shadowedLights.empty();
    // Maps are drawn for a camera's view only.
    const bool canShadow = loop.shadowCullData != nullptr && loop.camera != nullptr;
    if (!canShadow)
        mainShadowLight = nullptr;
    if (anyShadows && canShadow)
    {
        const bool dual = UsesDualLightmaps();
        ShadowCullData cullCopy = *loop.shadowCullData;
        RenderTexture* givenMap = gGraphicsCaps.hasScreenSpaceShadows ? mainShadowMap : nullptr;
        if (mainShadowLight != nullptr && givenMap != nullptr)
            mainShadow.texture = givenMap;
        else if (mainShadowLight != nullptr)
        {
            mainShadow.receiverBounds = GrownByMargin(state.mainReceiverBounds);
            RenderLightShadow(state, mainShadow, cullCopy, soft, dual, clearFirst);
            // A main light whose map failed draws unshadowed.
            if (mainShadow.texture == nullptr)
                mainShadowLight = nullptr;
        }
        for (ShadowedLight& shadowed : state.shadowedLights)
        {
            shadowed.receiverBounds = GrownByMargin(shadowed.receiverBounds);
            RenderLightShadow(state, shadowed, cullCopy, soft, false, clearFirst);
        }
        // The maps took the target, viewport and matrices.
        loop.camera->PrepareRender(2);
        ResetShadowKeywords();
    }

    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    const Rectf viewport(loop.renderRect[0], loop.renderRect[1], loop.renderRect[2], loop.renderRect[3]);
    const float noHarmonics[kSHCoefficientCount] = {};
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    ForwardLightTextures lightTextures;

    bool lightScissorOn = false;
    auto restoreScissor = [&] {
        SetOrDisableScissor(savedScissorEnabled, savedScissorRect, *device);
        lightScissorOn = false;
    };

    PixelLightsAhead pixelLightsAhead(state);
    ForwardPassDrawState previous;
    previous.Reset();
    driver.BeginPasses(*device, sRGBWrite, clearFirst);
    // The keywords are reset here; a base pass resets them after itself only when they may
    // have been set since: by its main light's shadow, or by renderables drawn between passes
    // (their own code may set any keyword).
    bool shadowKeywordsMaybeSet = false;

    for (size_t e = 0; e < state.entries.size(); ++e)
    {
        state.PrefetchForEntry(e);
        pixelLightsAhead.Prefetch(e);
        const RenderPassEntry& entry = state.entries[e];
        const RenderObjectData& object = state.objects[(size_t)entry.roIndex];
        const RenderObjectLoopData& loopData = state.loopData[(size_t)entry.roIndex];
        const ObjectForwardLights& lights = state.LightsOf(loopData);
        const VisibleNode& node = *object.visibleNode;
        const BaseRenderer& renderer = *node.renderer;
        const int passIndex = entry.GetPassIndex();
        const int lightMode = (int)((entry.flags >> kPassEntryLightModeShift) & 0xFF);
        // A light's scissor stays on across the additive passes that follow it (they set their
        // own); anything else draws inside the camera's.
        const bool renderablesBefore = driver.DrawsRenderablesBefore(object);
        if (lightScissorOn && (lightMode != Glintmark::kLightModeForwardAdd || renderablesBefore))
            restoreScissor();
        if (renderablesBefore)
            shadowKeywordsMaybeSet = true;
        if (renderablesBefore || lightMode != Glintmark::kLightModeForwardAdd)
            lightTextures.ForgetBound();
        driver.BeforePass(object);

        // An additive pass always sets itself up, and its state compares equal to no later
        // pass's (their light modes differ, which the comparison reads first): only its light
        // mode is kept as the previous state, and the rest is not worked out for it.
        const bool additive = lightMode == Glintmark::kLightModeForwardAdd;
        const bool receiveShadows = anyShadows && renderer.GetReceiveShadows() && InShadowRange(loop, node);
        ForwardPassDrawState current;
        if (!additive)
        {
            current.Reset();
            FillPassDrawState(current, object, loopData, passIndex, &lights);
            current.lightMode = lightMode;
            current.receiveShadows = receiveShadows;
        }

        bool changed = true;
        if (!additive && ArePassDrawStatesEqual(current, previous))
        {
            changed = false;
            // Same state, but the draws must not merge: the pre-pass leftovers, the passes of
            // one object (which read what the pass before wrote), and shadow casters under a
            // shadowed main light.
            if (object.staticBatchIndex == 0 &&
                (disableDynamicBatching || (entry.flags & kForwardMultiPassBit) != 0 ||
                 (mainShadowLight != nullptr && renderer.GetCastShadows())))
                driver.Flush();
        }
        if (changed)
        {
            driver.Flush();
            if (additive)
                previous.lightMode = lightMode;
            else
                previous = current;
        }

        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        driver.SetObjectValues(*device, object, loopData, loopData.subShaderIndex);

        if (lightMode == Glintmark::kLightModeForwardAdd)
        {
            // One draw per pixel light, each inside the light's scissor, never batched.
            driver.ForgetPass();
            for (int k = 0; k < lights.pixelLightCount; ++k)
            {
                const ActiveLight& light = *lights.GetLights()[k];
                const float fade = k == lights.pixelLightCount - 1 ? lights.lastPixelLightFade : 1.0f;
                light.light->SetPixelLightParams(fade, lightTextures.ToBind(lightTextures.Get(*light.light)));
                const bool local = light.lightType != Light::kDirectional;
                if (local)
                {
                    SetLightScissorRect(light.screenRect, viewport, false, *device);
                    lightScissorOn = true;
                }
                else if (lightScissorOn)
                    restoreScissor();
                const ShadowedLight* shadowed =
                    receiveShadows && ShadowTypeOf(&light) != 0 && canShadow
                        ? FindShadowedLight(state.shadowedLights, &light)
                        : nullptr;
                const bool sampled = shadowed != nullptr && shadowed->texture != nullptr;
                if (sampled)
                {
                    SetShadowSampling(*loop.camera, *light.light, shadowed->texture, shadowed->worldToShadow, false);
                    SetShadowKeywords(light.lightType, ShadowTypeOf(&light), !local, soft);
                }
                driver.ApplyPassAndDrawAlone(object, passIndex, loopData.subShaderIndex);
                if (sampled)
                {
                    ResetShadowKeywords();
                    shadowKeywordsMaybeSet = false;
                }
            }
            continue;
        }

        if (changed)
        {
            // The pass state holds the object's lightmap placement.
            const Vector4f lightmapST(current.lightmapST[0], current.lightmapST[1], current.lightmapST[2],
                                      current.lightmapST[3]);
            switch (lightMode)
            {
            case Glintmark::kLightModeVertex:
            case Glintmark::kLightModeVertexLM:
            case Glintmark::kLightModeVertexLMRGBM:
                device->SetWorldMatrix(identity);
                BindLightmapForRenderer(lightmaps, object.lightmapIndex, lightmapST, true);
                SetFixedFunctionLights(lights.vertexLightCount, lights.GetLights());
                break;
            case Glintmark::kLightModeForwardBase:
                // Its lights are shader values in world space, not device lights placed through
                // the world matrix (as the vertex-lit ones are): each draw sets its own matrix.
                SetForwardBaseLightParams(lights);
                BindLightmapForRenderer(lightmaps, object.lightmapIndex, lightmapST, false);
                if (current.receiveShadows && mainShadowLight != nullptr && mainShadowLight == lights.mainLight)
                {
                    const Light& sun = *mainShadowLight->light;
                    SetShadowSampling(*loop.camera, sun, mainShadow.texture, mainShadow.worldToShadow, false);
                    SetShadowKeywords(sun.GetType(), sun.GetShadows().m_Type, true, soft);
                    shadowKeywordsMaybeSet = true;
                }
                break;
            default:
                device->DisableLights(0);
                SetSHShaderConstants(noHarmonics);
                BindLightmapForRenderer(lightmaps, object.lightmapIndex, lightmapST, false);
                break;
            }
            driver.ApplyPass(object, passIndex, loopData.subShaderIndex);
        }
        driver.AddToBatch(object);
        if (lightMode == Glintmark::kLightModeForwardBase && shadowKeywordsMaybeSet)
        {
            ResetShadowKeywords();
            shadowKeywordsMaybeSet = false;
        }
    }

    driver.Flush();
    ResetShadowKeywords();
    SetOrDisableScissor(savedScissorEnabled, savedScissorRect, *device);
    if (mainShadow.texture != mainShadowMap)
        ReleaseShadowTexture(mainShadow.texture);
    for (ShadowedLight& shadowed : state.shadowedLights)
        ReleaseShadowTexture(shadowed.texture);
    driver.Finish();
    device->SetSRGBWrite(false);
    device->SetViewMatrix(loop.worldToCamera);
}
} // namespace

bool IsForwardPassEligible(uint32_t optionsMask, uint32_t requirementBits, int lightMode, bool lightmapped,
                           bool rgbm, bool vertexLitSubShader, bool hasPixelLights)
{
    if (vertexLitSubShader)
        return IsVertexLitPassEligible(optionsMask, requirementBits, lightMode, lightmapped, rgbm);
    if (!PassRequirementsMet(optionsMask, requirementBits))
        return false;
    return lightMode == Glintmark::kLightModeAlways || lightMode == Glintmark::kLightModeForwardBase ||
           (lightMode == Glintmark::kLightModeForwardAdd && hasPixelLights);
}

ForwardLoopState::ForwardLoopState(RenderLoop& inLoop, dynamic_array<RenderObjectData>& inObjects)
    : LoopObjectRecords(inLoop, inObjects, kForwardRecordRoom, 2),
      shadowedLights(kMemTempAlloc),
      shadowReceivers(kMemTempAlloc)
{
}

namespace
{
// An object's light record reads its renderer's lightmap index and its lights, which lie apart
// from it and from each other: the renderer and the lights' entries are asked for eight objects
// ahead, the lights those entries name four ahead, once the entries are there. Inline: a
// function of nothing but prefetches counts as free of effects, and calls to it are dropped.
const size_t kForwardRecordEntriesAhead = 8;
const size_t kForwardRecordLightsAhead = 4;
const int kForwardRecordLightsAsked = 4;

// The light indices of the objects from one ahead to eight ahead and the current one, each
// looked up once, eight objects ahead, for both prefetches and the record.
class LightIndicesAhead
{
public:
    static const size_t kKept = 16;
    static_assert(kKept > kForwardRecordEntriesAhead, "the current object and the eight ahead need their own places");

    LightIndicesAhead(const ForwardLoopState& state) : m_State(state)
    {
        for (size_t i = 0; i < kForwardRecordEntriesAhead && i < state.objects.size(); ++i)
            Find(i);
    }
    void Find(size_t i)
    {
        GetNodeLightIndices(m_State.loop, *m_State.objects[i].visibleNode, m_Indices[i % kKept], m_Counts[i % kKept]);
    }
    const uint32_t* Indices(size_t i) const { return m_Indices[i % kKept]; }
    int Count(size_t i) const { return m_Counts[i % kKept]; }

private:
    const ForwardLoopState& m_State;
    const uint32_t* m_Indices[kKept];
    int m_Counts[kKept];
};

[[gnu::always_inline]] inline void PrefetchForLightRecord(const ForwardLoopState& state,
                                                          const ActiveLights& activeLights, LightIndicesAhead& ahead,
                                                          size_t i)
{
    const size_t count = state.objects.size();
    if (i + kForwardRecordEntriesAhead < count)
    {
        const size_t next = i + kForwardRecordEntriesAhead;
        const VisibleNode& node = *state.objects[next].visibleNode;
        __builtin_prefetch(&node.renderer->GetLightmapST());
        ahead.Find(next);
        const uint32_t* indices = ahead.Indices(next);
        const int lightCount = ahead.Count(next);
        for (int k = 0; k < lightCount && k < kForwardRecordLightsAsked; ++k)
            if (indices[k] < activeLights.lights.size())
                __builtin_prefetch(&activeLights.lights[indices[k]]);
    }
    if (i + kForwardRecordLightsAhead < count)
    {
        const uint32_t* indices = ahead.Indices(i + kForwardRecordLightsAhead);
        const int lightCount = ahead.Count(i + kForwardRecordLightsAhead);
        for (int k = 0; k < lightCount && k < kForwardRecordLightsAsked; ++k)
            if (indices[k] < activeLights.lights.size())
                if (const Light* light = activeLights.lights[indices[k]].light)
                {
                    __builtin_prefetch(&light->GetColor());
                    __builtin_prefetch(&light->GetFinalColor());
                    __builtin_prefetch(&light->GetWorldPosition());
                }
    }
}
} // namespace

void PrepareForwardObjects(ForwardLoopState& state, bool opaque, ActiveLights& activeLights, bool linearLighting)
{
    const bool shadowsOn = ShadowsOnForHalf(opaque);
    const float shadowDistance = GetCurrentShadowDistance();
    const bool rgbm = UsesRGBMLightmapPasses();
    const uint32_t options = GetPassOptionsMask();
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    QualitySettings* quality = GetQualitySettingsPtr();
    const int pixelLightCount =
        quality != nullptr && !quality->GetLevels().empty() ? quality->GetCurrent().pixelLightCount : 0;
    const bool dualLightmaps = UsesDualLightmaps();
    ColorRGBAf ambient = renderSettings != nullptr ? renderSettings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 0);
    if (linearLighting)
        ambient = GammaToLinearSpace(ambient);
    // The probes cannot change while the records are made: looked up once, not per object.
    LightProbes* const probes = GetUsableLightProbes();
    ForwardPassWords passWords;
    LightIndicesAhead ahead(state);

    for (size_t i = 0; i < state.objects.size(); ++i)
    {
        PrefetchForLightRecord(state, activeLights, ahead, i);
        const RenderObjectData& object = state.objects[i];
        const VisibleNode& node = *object.visibleNode;
        RenderObjectLoopData& loopData = state.AppendLoopData(node);
        const bool lightmapped = node.renderer->IsLightmappedForRendering();

        int subShaderIndex =
            object.subShaderIndex != -1 ? object.subShaderIndex : GetPathSubShader(object.shader, Glintmark::kPathForward);
        bool vertexLit = false;
        if (subShaderIndex == -1)
        {
            subShaderIndex = GetPathSubShader(object.shader, lightmapped ? Glintmark::kPathLightmappedVertexLit
                                                                         : Glintmark::kPathVertexLit);
            vertexLit = true;
        }
        const Glintmark::SubShader* subShader = GetLoopSubShader(object.shader, subShaderIndex);
        if (subShader == nullptr)
            continue;
        loopData.subShaderIndex = subShaderIndex;
        const bool noAdditivePass = !vertexLit && !subShader->HasForwardAddPass();

        loopData.lightsDataOffset =
            ComputeObjectForwardLights(state.lightData, ahead.Indices(i), ahead.Count(i), activeLights, node,
                                       lightmapped, dualLightmaps, vertexLit, pixelLightCount, noAdditivePass, ambient,
                                       probes);
        const ObjectForwardLights& lights = state.LightsOf(loopData);
        if (shadowsOn)
            GatherShadows(state, (int)i, lights, *subShader, shadowDistance);

        AppendForwardPassEntries(state, passWords, (int)i, *subShader, options, lightmapped, rgbm, vertexLit,
                                 lights.pixelLightCount > 0);
    }
    SortRenderPassEntries(opaque ? kSortForwardOpaque : kSortForwardTransparent, state.objects.data(),
                          state.entries.begin(), state.entries.end());
}

void DoForwardShaderRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque,
                               bool disableDynamicBatching, RenderTexture* mainShadowMap, ActiveLights& activeLights,
                               bool linearLighting, bool clearFirst)
{
    ForwardLoopState state(loop, objects);
    PrepareForwardObjects(state, opaque, activeLights, linearLighting);
    RenderForwardObjects(state, opaque, mainShadowMap, disableDynamicBatching, LoopWritesSRGB(loop, linearLighting),
                         clearFirst);
}
