#include "Runtime/Camera/PerObjectLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightingShaderParams.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// 2√π: the ambient colour as the harmonics' constant coefficient.
const float kAmbientToSH = 3.5449078f;
// 16π/17: a light's colour as harmonics of the cosine lobe.
const float kLightToSH = 2.956793f;
// The render-mode bias: important lights come before every automatic one.
const float kImportantBias = 1000.0f;

float Luminance(const ColorRGBAf& color)
{
    return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
}

// Scratch for an object's lights: on the stack for the usual handful, on the temporary
// allocator past that.
template <class T>
class LightScratch
{
public:
    explicit LightScratch(int count) : m_Heap(kMemTempAlloc), m_Data(m_Inline)
    {
        if (count > kInlineCount)
        {
            m_Heap.resize_uninitialized((size_t)count);
            m_Data = m_Heap.data();
        }
    }
    T* data() { return m_Data; }
    T& operator[](int index) { return m_Data[index]; }

private:
    static constexpr int kInlineCount = 64;
    T m_Inline[kInlineCount];
    dynamic_array<T> m_Heap;
    T* m_Data;
};

int FixedFunctionLightLimit(int count)
{
    return std::max(0, std::min({kMaxVertexLitLights, gGraphicsCaps.maxLights, count}));
}

// Objects take light probes only where the scene has probes with cells; the scene's probes
// asset is not loaded yet, so no object does.
bool UsesLightProbes(const BaseRenderer* renderer)
{
    if (renderer == nullptr || renderer->GetRendererType() == kRendererIntermediate)
        return false;
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetLightProbes() != nullptr;
}

// Room for a record and its pointers at the end of the buffer, at a multiple of 8.
size_t AppendRecord(dynamic_array<uint8_t>& buffer, size_t headerSize, size_t pointerCount)
{
    const size_t offset = (buffer.size() + 7) & ~(size_t)7;
    buffer.resize_uninitialized(offset + headerSize + pointerCount * sizeof(const ActiveLight*));
    return offset;
}

// The fade between two neighbours in importance: how far index stands from the next one down,
// as a share of the gap between its neighbours. No fade (1) at the ends or across the
// important lights' bias.
bool FadeBetweenNeighbours(const LightImportance* sorted, int count, int index, float& fade)
{
    if (index < 1 || index >= count - 1)
        return false;
    const float above = sorted[index - 1].importance;
    const float below = sorted[index + 1].importance;
    if (!(above - below < kImportantBias))
        return false;
    fade = std::clamp((sorted[index].importance - below) / (above - below + 0.001f), 0.0f, 1.0f);
    return true;
}

void SetVector(BuiltinParamValues& values, int index, const Vector4f& value)
{
    if (index >= 0)
        values.SetVectorParam(index, value);
}

int VertexLightKeyword()
{
    static const int keyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    return keyword;
}
} // namespace

void SortLightsByImportance(LightImportance* sorted, const uint32_t* indices, int count,
                            const ActiveLights& activeLights, const Vector3f& position)
{
    count = std::max(count, 0);
    for (int i = 0; i < count; ++i)
    {
        const ActiveLight& active = activeLights.lights[indices[i]];
        const Light& light = *active.light;
        float importance = light.GetIntensity() * Luminance(light.GetColor());
        if (active.lightType == Light::kDirectional)
        {
            if (light.GetShadows().m_Type != 0)
                importance *= 16.0f;
        }
        else
            importance *= light.AttenuateSquaredDistance(SqrMagnitude(position - light.GetWorldPosition()));
        if (active.lightRenderMode == Light::kRenderImportant)
            importance += kImportantBias;
        else if (active.lightRenderMode == Light::kRenderNotImportant)
            importance -= kImportantBias;
        // A light whose values are not numbers ranks last: the sort needs an order.
        if (importance != importance)
            importance = -std::numeric_limits<float>::infinity();
        sorted[i] = {indices[i], importance};
    }
    std::sort(sorted, sorted + count,
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

namespace
{
// Harmonics accumulated with the three colour channels side by side (the fourth lane unused):
// nine four-lane multiply-adds per light.
typedef float SHLanes __attribute__((vector_size(16)));

struct SHAccumulator
{
    SHLanes k[9] = {};

    void AddTo(float sh[kSHCoefficientCount]) const
    {
        for (int i = 0; i < 9; ++i)
            for (int c = 0; c < 3; ++c)
                sh[i * 3 + c] += k[i][c];
    }
};

// What every light in an object's harmonics sees of it: its centre and its size (the squared
// length of its bounds' extent in world units).
struct SHReceiver
{
    Vector3f center;
    float size;

    explicit SHReceiver(const VisibleNode& node)
        : center(node.transformInfo.worldAABB.m_Center),
          size(SqrMagnitude(node.transformInfo.localAABB.m_Extent) /
               (node.transformInfo.invScale * node.transformInfo.invScale))
    {
    }
};

void AccumulateLightSH(const SHReceiver& receiver, const ActiveLight& active, float weight, SHAccumulator& sh)
{
    const Light& light = *active.light;
    Vector3f direction;
    float attenuation = 1.0f;
    if (active.lightType == Light::kDirectional)
        direction = -light.GetListedForward();
    else
    {
        const Vector3f towards = light.GetWorldPosition() - receiver.center;
        const float squaredDistance = SqrMagnitude(towards);
        const float length = std::sqrt(squaredDistance);
        direction = length > 0.00001f ? towards * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
        // A light inside a large object lights it as a whole, from its size away.
        const float rangeSquared = light.GetRange() * light.GetRange();
        if (receiver.size > rangeSquared)
            attenuation *= rangeSquared / receiver.size;
        attenuation *= light.AttenuateSquaredDistance(std::max(receiver.size, squaredDistance));
    }

    // The final colour is the colour (linear in the linear colour space) times the intensity.
    const ColorRGBAf& color = light.GetFinalColor();
    const float scale = 2.0f * weight * attenuation * kLightToSH;
    const SHLanes amount = SHLanes{color.r, color.g, color.b, 0.0f} * scale;
    const float x = direction.x, y = direction.y, z = direction.z;
    sh.k[0] += amount * 0.2820948f;
    sh.k[1] += amount * (-0.48860252f * y);
    sh.k[2] += amount * (0.48860252f * z);
    sh.k[3] += amount * (-0.48860252f * x);
    sh.k[4] += amount * (1.0925485f * x * y);
    sh.k[5] += amount * (-1.0925485f * y * z);
    sh.k[6] += amount * (0.9461747f * (z * z - 0.33333334f));
    sh.k[7] += amount * (-1.0925485f * x * z);
    sh.k[8] += amount * (0.5462742f * (x * x - y * y));
}
} // namespace

void AddLightToSH(const VisibleNode& node, const ActiveLight& active, float sh[kSHCoefficientCount], float weight)
{
    SHAccumulator accumulator;
    AccumulateLightSH(SHReceiver(node), active, weight, accumulator);
    accumulator.AddTo(sh);
}

size_t ComputeObjectForwardLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                  const ActiveLights& activeLights, const VisibleNode& node, bool lightmapped,
                                  bool dualLightmaps, bool vertexLitPass, int pixelLightCount, bool noAdditivePass,
                                  const ColorRGBAf& ambient)
{
    // Lights from outside the view reach only the vertex-lit passes.
    int lightCount = std::max(count, 0);
    if (!vertexLitPass)
        for (int i = 0; i < lightCount; ++i)
            if (activeLights.lights[indices[i]].isOffscreenVertexLight)
            {
                lightCount = i;
                break;
            }

    LightScratch<LightImportance> sorted(lightCount);
    SortLightsByImportance(sorted.data(), indices, lightCount, activeLights, node.transformInfo.worldAABB.m_Center);

    // Room for every light, and one more: the last pixel light may also be a vertex light.
    const size_t offset = AppendRecord(buffer, sizeof(ObjectForwardLights), (size_t)lightCount + 1);
    ObjectForwardLights* record = reinterpret_cast<ObjectForwardLights*>(buffer.data() + offset);
    std::memset(record->sh, 0, sizeof(record->sh));
    record->mainLight = nullptr;
    record->pixelLightCount = 0;
    record->vertexLightCount = 0;
    record->lastPixelLightFade = 1.0f;
    record->lastVertexLightFade = 1.0f;
    const ActiveLight** lights = reinterpret_cast<const ActiveLight**>(record + 1);

    if (vertexLitPass)
    {
        const int used = FixedFunctionLightLimit(lightCount);
        record->vertexLightCount = used;
        for (int i = 0; i < used; ++i)
            lights[i] = &activeLights.lights[sorted[i].index];
        buffer.resize_uninitialized(offset + sizeof(ObjectForwardLights) + (size_t)used * sizeof(const ActiveLight*));
        return offset;
    }

    if (activeLights.hasMainLight)
    {
        const ActiveLight& first = activeLights.lights[0];
        const uint32_t layerBit = node.renderer != nullptr ? 1u << ((uint32_t)node.renderer->GetLayer() & 31u) : 1u;
        const bool bakedForProbes = !dualLightmaps && first.lightmappedMode == Light::kLightmappingAuto &&
                                    UsesLightProbes(node.renderer);
        if ((first.cullingMask & layerBit) != 0 && !first.hasCookie && !bakedForProbes)
            record->mainLight = &first;
    }

    for (int c = 0; c < 3; ++c)
        record->sh[c] = (&ambient.r)[c] * kAmbientToSH;
    // The pixel lights go straight to the record; the vertex lights wait for the last pixel
    // light's place among them.
    const SHReceiver receiver(node);
    SHAccumulator lightsSH;
    int pixelCount = 0;
    const ActiveLight* vertexLights[kMaxForwardVertexLights + 1];
    int vertexCount = 0;
    int lastAutoPixel = -1;
    for (int i = 0; i < lightCount; ++i)
    {
        const uint32_t index = sorted[i].index;
        const ActiveLight& active = activeLights.lights[index];
        const int mode = active.lightRenderMode;
        const bool realtimeOnBaked = lightmapped && active.lightmappedMode == Light::kLightmappingRealtimeOnly;
        if (index == 0 && record->mainLight != nullptr && !realtimeOnBaked)
            continue;
        if (record->mainLight == nullptr && active.lightType == Light::kDirectional &&
            mode != Light::kRenderNotImportant && !active.hasCookie && !realtimeOnBaked)
        {
            record->mainLight = &active;
            continue;
        }
        const bool perPixel = mode == Light::kRenderImportant ||
                              (mode != Light::kRenderNotImportant && pixelCount < pixelLightCount);
        if (perPixel && !noAdditivePass)
        {
            lights[pixelCount++] = &active;
            if (pixelCount == pixelLightCount && mode != Light::kRenderImportant)
                lastAutoPixel = i;
        }
        else if (lightmapped)
            continue;
        else if (active.lightType == Light::kDirectional || vertexCount >= kMaxForwardVertexLights)
            AccumulateLightSH(receiver, active, 1.0f, lightsSH);
        else
            vertexLights[vertexCount++] = &active;
    }

    // The last automatic pixel light fades out as a pixel light and in as the first vertex light
    // (a directional one into the harmonics).
    const int vertexCountBeforeInsert = vertexCount;
    bool insertDropped = false;
    float fade = 1.0f;
    if (FadeBetweenNeighbours(sorted.data(), lightCount, lastAutoPixel, fade))
    {
        record->lastPixelLightFade = fade;
        if (!lightmapped)
        {
            const ActiveLight& last = activeLights.lights[sorted[lastAutoPixel].index];
            if (last.lightType == Light::kDirectional)
                AccumulateLightSH(receiver, last, 1.0f - fade, lightsSH);
            else
            {
                insertDropped = vertexCount == kMaxForwardVertexLights;
                const int moved = std::min(vertexCount, kMaxForwardVertexLights - 1);
                for (int j = moved; j > 0; --j)
                    vertexLights[j] = vertexLights[j - 1];
                vertexLights[0] = &last;
                vertexCount = moved + 1;
            }
        }
    }
    // The last vertex light fades into the harmonics the same way.
    if (vertexCount >= 1 && record->lastVertexLightFade == 1.0f)
    {
        const int lastVertex = pixelCount + vertexCountBeforeInsert - 1 - (insertDropped ? 1 : 0);
        float vertexFade = 1.0f;
        if (FadeBetweenNeighbours(sorted.data(), lightCount, lastVertex, vertexFade))
            record->lastVertexLightFade = vertexFade;
    }

    lightsSH.AddTo(record->sh);
    record->pixelLightCount = pixelCount;
    record->vertexLightCount = vertexCount;
    for (int i = 0; i < vertexCount; ++i)
        lights[pixelCount + i] = vertexLights[i];
    buffer.resize_uninitialized(offset + sizeof(ObjectForwardLights) +
                                (size_t)(pixelCount + vertexCount) * sizeof(const ActiveLight*));
    return offset;
}

size_t ComputeObjectVertexLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                 const ActiveLights& activeLights, const VisibleNode& node)
{
    const int lightCount = std::max(count, 0);
    LightScratch<LightImportance> sorted(lightCount);
    SortLightsByImportance(sorted.data(), indices, lightCount, activeLights, node.transformInfo.worldAABB.m_Center);
    const int used = FixedFunctionLightLimit(lightCount);
    const size_t offset = AppendRecord(buffer, sizeof(ObjectVertexLights), (size_t)used);
    ObjectVertexLights* record = reinterpret_cast<ObjectVertexLights*>(buffer.data() + offset);
    record->lightCount = used;
    record->reserved = 0;
    const ActiveLight** lights = reinterpret_cast<const ActiveLight**>(record + 1);
    for (int i = 0; i < used; ++i)
        lights[i] = &activeLights.lights[sorted[i].index];
    return offset;
}

void SetSHShaderConstants(const float sh[kSHCoefficientCount])
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    const float a = 1.7724539f;
    const float k1 = std::sqrt(3.0f) / (3.0f * a);
    const float k2 = std::sqrt(5.0f) / (16.0f * a);
    const float k3 = std::sqrt(15.0f) / (8.0f * a);
    const LightingShaderParams& params = GetLightingShaderParams();
    BuiltinParamValues& values = device->GetBuiltinParamValues();
    for (int c = 0; c < 3; ++c)
    {
        const float* s = sh + c;
        const auto at = [s](int k) { return s[k * 3]; };
        SetVector(values, params.sh[c],
                  Vector4f(-k1 * at(3), -k1 * at(1), k1 * at(2), at(0) / (2.0f * a) - k2 * at(6)));
        SetVector(values, params.sh[3 + c], Vector4f(k3 * at(4), -k3 * at(5), 3.0f * k2 * at(6), -k3 * at(7)));
    }
    const float half = k3 * 0.5f;
    SetVector(values, params.sh[6], Vector4f(half * sh[24], half * sh[25], half * sh[26], 1.0f));
}

void SetForwardBaseLightParams(const ObjectForwardLights& record)
{
    SetSHShaderConstants(record.sh);
    GfxDevice* device = PeekGfxDevice();
    const LightingShaderParams& params = GetLightingShaderParams();

    const int vertexCount = std::min((int)record.vertexLightCount, kMaxForwardVertexLights);
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    if (vertexCount > 0)
    {
        float x[4] = {}, y[4] = {}, z[4] = {}, attenuation[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        Vector4f colors[4] = {};
        const ActiveLight* const* lights = record.GetVertexLights();
        for (int j = 0; j < vertexCount; ++j)
        {
            const Light& light = *lights[j]->light;
            const Vector3f& position = light.GetWorldPosition();
            x[j] = position.x;
            y[j] = position.y;
            z[j] = position.z;
            attenuation[j] = light.GetQuadraticAttenuation();
            const ColorRGBAf& finalColor = light.GetFinalColor();
            float scale = 2.0f;
            if (j == 0 && record.lastPixelLightFade != 1.0f)
                scale *= 1.0f - record.lastPixelLightFade;
            else if (j == vertexCount - 1)
                scale *= record.lastVertexLightFade;
            colors[j] = Vector4f(finalColor.r * scale, finalColor.g * scale, finalColor.b * scale, finalColor.a * scale);
        }
        if (device != nullptr)
        {
            BuiltinParamValues& values = device->GetBuiltinParamValues();
            SetVector(values, params.fourLightPosX0, Vector4f(x[0], x[1], x[2], x[3]));
            SetVector(values, params.fourLightPosY0, Vector4f(y[0], y[1], y[2], y[3]));
            SetVector(values, params.fourLightPosZ0, Vector4f(z[0], z[1], z[2], z[3]));
            SetVector(values, params.fourLightAtten0,
                      Vector4f(attenuation[0], attenuation[1], attenuation[2], attenuation[3]));
            for (int j = 0; j < kMaxForwardVertexLights; ++j)
                SetVector(values, params.vertexLightColor[j], colors[j]);
        }
        keywords.Enable(VertexLightKeyword());
    }
    else
        keywords.Disable(VertexLightKeyword());

    if (record.mainLight != nullptr)
    {
        const Light& light = *record.mainLight->light;
        if (device != nullptr)
        {
            BuiltinParamValues& values = device->GetBuiltinParamValues();
            const Vector3f towards = -light.GetListedForward();
            SetVector(values, params.worldSpaceLightPos0, Vector4f(towards.x, towards.y, towards.z, 0.0f));
            if (params.lightMatrix0 >= 0)
                light.GetLightMatrix(light.GetWorldToLightMatrix(), values.GetWritableMatrixParam(params.lightMatrix0));
        }
        light.SetLightKeyword();
        light.SetLightColorAndTexture(1.0f);
    }
    else if (device != nullptr)
        SetVector(device->GetBuiltinParamValues(), params.lightColor0, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void SetFixedFunctionLights(int count, const ActiveLight* const* lights)
{
    const int used = std::max(0, std::min(gGraphicsCaps.maxLights, count));
    for (int i = 0; i < used; ++i)
        lights[i]->light->SetVertexLight(i, lights[i]->visibilityFade);
    if (GfxDevice* device = PeekGfxDevice())
        device->DisableLights(used);
}

void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool relativeToTarget, GfxDevice& device)
{
    Rectf rect(lightRect.x * viewport.width, lightRect.y * viewport.height, lightRect.width * viewport.width,
               lightRect.height * viewport.height);
    if (!relativeToTarget)
    {
        rect.x += viewport.x;
        rect.y += viewport.y;
    }
    RectInt pixels = RoundRectToInt(rect);
    FlipRectForDevice(device, pixels);
    device.SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
}

void SetOrDisableScissor(bool enable, const RectInt& rect, GfxDevice& device)
{
    if (enable)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}
