// Whether a pass can join the running draw batch, the per-pass inverse scale and LOD fade,
// and the camera renderables drawn between the passes by queue.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Decides by comparison whether two passes can share device state, and steps through the camera
// renderables in queue order. Both loops' states go through SameCommonState, with the forward one
// adding its light mode and shadow flag; Reset gives a state that equals no other. The walker
// holds one position that only moves forward, so a renderable is called at most once per walker.
const float kInverseScaleEpsilon = 1e-6f;
const float kLODFadeEpsilon = 0.0625f;
const float kLightFadeEpsilon = 1e-6f;
// The fade a shader reads as "no cross-fade".
const float kLODFadeOff = 0.999f;

bool SameLightmap(int32_t indexA, const float* stA, int32_t indexB, const float* stB)
{
    return indexA == indexB && stA[0] == stB[0] && stA[1] == stB[1] && stA[2] == stB[2] && stA[3] == stB[3];
}

// Closeness does not chain: fades 0, 0.05 and 0.1 match neighbour by neighbour, but the first and
// last differ.
bool CloseScaleAndFade(float invScaleA, float fadeA, float invScaleB, float fadeB)
{
    return std::fabs(invScaleA - invScaleB) < kInverseScaleEpsilon && std::fabs(fadeA - fadeB) < kLODFadeEpsilon;
}

bool SameLights(const ObjectForwardLights& a, const ObjectForwardLights& b)
{
    // Equal counts come first, since the comparison below reads as many pointers from b as from a.
    if (a.mainLight != b.mainLight || a.pixelLightCount != b.pixelLightCount ||
        a.vertexLightCount != b.vertexLightCount)
        return false;
    // Pointer by pointer: mostly one or two, which a call to memcmp took longer over.
    const int count = a.pixelLightCount + a.vertexLightCount;
    // Order counts: the same lights listed in another order make the states differ.
    if (count > 0 && !std::equal(a.GetLights(), a.GetLights() + count, b.GetLights()))
        return false;
    if (std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0)
        return false;
    return std::fabs(a.lastPixelLightFade - b.lastPixelLightFade) < kLightFadeEpsilon &&
           std::fabs(a.lastVertexLightFade - b.lastVertexLightFade) < kLightFadeEpsilon;
}

bool SameLights(const ObjectVertexLights& a, const ObjectVertexLights& b)
{
    // With no lights the lists are not read at all.
    return a.lightCount == b.lightCount &&
           (a.lightCount <= 0 ||
            std::memcmp(a.GetLights(), b.GetLights(), a.lightCount * sizeof(const ActiveLight*)) == 0);
}

// The words both loops' states share, compared by the same rules.
template <class State>
bool SameCommonState(const State& a, const State& b)
{
    if (a.rendererType != b.rendererType || a.transformType != b.transformType || a.material != b.material ||
        a.shader != b.shader)
        return false;
    // Null lights never match, not even each other, so a state after Reset differs from everything
    // and the first pass counts as changed.
    if (a.lights == nullptr || b.lights == nullptr || !SameLights(*a.lights, *b.lights))
        return false;
    if (a.subShaderIndex != b.subShaderIndex || a.passIndex != b.passIndex)
        return false;
    if (!CloseScaleAndFade(a.invScale, a.lodFade, b.invScale, b.lodFade))
        return false;
    return SameLightmap(a.lightmapIndex, a.lightmapST, b.lightmapIndex, b.lightmapST) &&
           a.customPropsHash == b.customPropsHash;
}

template <class State>
void ResetState(State& state)
{
    // State is the full derived type here, so its extra fields are zeroed too;
    // ForwardPassDrawState::Reset must therefore set its own -1 values afterwards. Indices get -1
    // because 0 is a valid one.
    std::memset(&state, 0, sizeof(state));
    state.rendererType = -1;
    state.transformType = -1;
    state.subShaderIndex = -1;
    state.passIndex = -1;
    state.lightmapIndex = -1;
    state.lights = nullptr;
}
} // namespace

void ForwardPassDrawState::Reset()
{
    ResetState(*this);
    lightMode = -1;
    receiveShadows = -1;
}

void VertexLitPassDrawState::Reset()
{
    ResetState(*this);
}

bool ArePassDrawStatesEqual(const ForwardPassDrawState& a, const ForwardPassDrawState& b)
{
    return a.lightMode == b.lightMode && a.receiveShadows == b.receiveShadows && SameCommonState(a, b);
}

bool ArePassDrawStatesEqual(const VertexLitPassDrawState& a, const VertexLitPassDrawState& b)
{
    return SameCommonState(a, b);
}

void SetInverseScaleAndLODFade(GfxDevice& device, float lodFade, float invScale)
{
    // Looked up on the first call and reused, as this runs for every pass.
    static const int keyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    device.SetInstanceScale(invScale);
    BuiltinParamValues& params = device.GetBuiltinParamValues();
    // Read, changed in z and written back, so the other components keep what they hold.
    Vector4f scale = params.GetInstanceScale();
    scale.z = lodFade;
    params.SetInstanceScale(scale);
    // The match is exact: any other fade, even 1.0, enables the keyword.
    if (lodFade == kLODFadeOff)
        GetGlobalShaderKeywords().Disable(keyword);
    else
        GetGlobalShaderKeywords().Enable(keyword);
}

RenderableQueueWalker::RenderableQueueWalker(const Renderables& renderables, const CullResults& cullResults,
                                             int queueStart, int queueEnd)
    : m_Renderables(renderables),
      m_CullResults(cullResults),
      m_Position(renderables.begin()),
      m_QueueStart(queueStart),
      m_QueueEnd(queueEnd),
      m_CurrentQueue(queueStart)
{
}

void RenderableQueueWalker::CallWhile(int lastKeyInclusive)
{
    // Skips entries below this half's range; it relies on the renderables being sorted by queue,
    // as does the loop below.
    while (m_Position != m_Renderables.end() && m_Position->first < m_QueueStart)
        ++m_Position;
    while (m_Position != m_Renderables.end() && m_Position->first <= lastKeyInclusive)
    {
        Renderable* renderable = m_Position->second;
        // Moved on before the call, so the position does not rest on an entry that the renderable
        // might remove while it runs.
        ++m_Position;
        renderable->RenderRenderable(m_CullResults);
    }
}

void RenderableQueueWalker::AdvanceTo(int queue)
{
    // The current queue begins at the half's start, so objects in that first queue call nothing;
    // renderables there wait for a higher queue or Finish. After AdvanceTo(2000), AdvanceTo(2450)
    // calls those from 2001 to 2450.
    if (queue <= m_CurrentQueue)
        return;
    CallWhile(queue);
    m_CurrentQueue = queue;
}

void RenderableQueueWalker::Finish()
{
    // The end is exclusive while CallWhile takes an inclusive key: for an end of 5000 the last
    // queue called is 4999.
    CallWhile(m_QueueEnd - 1);
}
