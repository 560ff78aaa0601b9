// A camera's culling: "OnPreCull", the culling parameters of its view, the five renderer sets
// it looks at, and the scene pass into its cull results.

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/FlagScope.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Misc/IMaterialQueries.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/occlusion_kit/OcclusionKit.h"

namespace
{
// Whether any material of the renderer draws with a shader that has no pre-pass sub-shader:
// such renderers need the forward loop (and their per-object lights) on the pre-pass path.
bool NeedsForwardOnPrePass(const BaseRenderer& renderer, const IMaterialQueries* materials)
{
    // Without material queries the answer is false for every renderer, so the pre-pass branch
    // clears all marks and ends with needsPerObjectLights false.
    if (materials == nullptr)
        return false;
    // One such material in any slot is enough, so the search stops at the first hit; a renderer
    // with no materials answers false.
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        if (materials->NeedsForwardOnPrePass(renderer.GetMaterial(slot).GetInstanceID()))
            return true;
    return false;
}

Vector3f GetForward(const Camera& camera)
{
    // The local +z axis turned into world space; a camera without a game object or transform looks
    // along the world's +z.
    Ormel::GameObject* gameObject = camera.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : Vector3f(0.0f, 0.0f, 1.0f);
}
} // namespace

// The force flag is left out, so a camera that is disabled or inactive after "OnPreCull" gets no
// results. No replacement is passed either, which lets CullWith fall back to the one stored by
// SetReplacementShader.
void Camera::Cull(CullResults& results)
{
    CullWith(kCullFlagNeedsLighting | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0), nullptr, 0, false, results);
}

// A null replacement does not rule one out: CullWith then uses the shader stored in the camera, if
// there is one.
void Camera::CustomCull(Shader* replacement, int replacementTagID, bool hasTag, CullResults& results)
{
    CullWith(kCullFlagForceEvenIfDisabled | kCullFlagNeedsLighting | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0),
             replacement, replacementTagID, hasTag, results);
}

// Only the pointer is stored, and each cull that is given no replacement of its own reads it, so
// it has to be set back to null once the replacement render ends.
void Camera::SetReplacementShader(Shader* shader, int tagID, bool hasTag)
{
    m_ReplacementShader = shader;
    m_ReplacementTagID = tagID;
    m_ReplacementHasTag = hasTag;
}

// The steps depend on each other: the message first, then terrain and bounds, then the parameters,
// then the shader choice, then the shadow data that reads both, and the scene pass last. Each
// early return leaves isValid as the caller handed it in.
void Camera::CullWith(int flags, Shader* replacement, int replacementTagID, bool hasTag, CullResults& results)
{
    if (m_IsCulling)
    {
        ReportLogMessage("Recursive culling with the same camera is not possible.", 0, "", 0, kLogModeError,
                         GetInstanceID(), 0);
        return;
    }
    // Checked before the message, so a camera with nothing to draw into does not send "OnPreCull".
    if (!IsValidToRender())
        return;
    // The guard covers "OnPreCull" too: a script culling this camera from there would
    // otherwise send itself "OnPreCull" again without end.
    FlagScope culling(m_IsCulling);
    MessageData message;
    // Sent before any matrix or bounds is read, so a script that moves the camera or a renderer
    // here still affects this cull.
    SendMessageAny(kPreCull, message);
    // "OnPreCull" may have disabled or deactivated the camera.
    if (!((GetEnabled() && IsGameObjectActive()) || (flags & kCullFlagForceEvenIfDisabled) != 0))
        return;

    // Has to run before FillCullingParameters, which collects the terrain's tree renderers. A mask
    // of 0 sees no layer, so the terrain pass is skipped.
    ITerrainManager* terrain = GetTerrainManager();
    if (GetCullingMask() != 0 && terrain != nullptr)
        terrain->CullTerrains(GetCullingMask());
    // The parameters take the scene's bounds next; without this step, renderers moved since the
    // last update would be tested where they used to be.
    if (RendererScene* scene = GetRendererScenePtr())
        scene->RecalculateDirtyBounds();
    FillCullingParameters(flags, results);

    // The caller's shader wins over the stored one, and its tag values travel with it, so the two
    // sources are never mixed.
    if (replacement != nullptr)
    {
        results.shaderReplace = replacement;
        results.replacementTagID = replacementTagID;
        results.replacementHasTag = hasTag;
    }
    else if (m_ReplacementShader != nullptr)
    {
        results.shaderReplace = m_ReplacementShader;
        results.replacementTagID = m_ReplacementTagID;
        results.replacementHasTag = m_ReplacementHasTag;
    }
    if (results.sceneCullParameters.computeLights)
    {
        // Results used again keep their record.
        if (results.shadowCullData == nullptr)
            results.shadowCullData = new ShadowCullData();
        else
            *results.shadowCullData = ShadowCullData();
        // Needs the position and the shader choice already in the results, hence its place after
        // both.
        PrepareShadowCullData(*this, results.sceneCullParameters.position, results.shaderReplace,
                              results.replacementTagID, results.replacementHasTag, results.sceneCullParameters,
                              *results.shadowCullData);
        // The shadow data keeps the address of these results, not a copy, so they must stay in
        // place for as long as it is used.
        if (results.sceneCullParameters.useOcclusionCulling && results.occlusionVisibility != nullptr)
            results.shadowCullData->cullResults = &results;
    }
    CullScene(results.sceneCullParameters, results);
    // Set last, so the flag is raised only after the scene pass has returned.
    results.isValid = true;
}

void Camera::FillCullingParameters(int flags, CullResults& results)
{
    // A reference into the results: everything below is written in place, and CullWith reads it
    // from there.
    SceneCullingParameters& parameters = results.sceneCullParameters;
    RendererScene* scene = GetRendererScenePtr();
    const occlusion::Tome* occlusionData = nullptr;
    // Occlusion data can only be non-null when there is a scene, which is what lets the query
    // below use the scene without another check.
    if ((flags & kCullFlagOcclusionCull) != 0 && scene != nullptr)
        occlusionData = scene->GetOcclusionData();

    // The five sets: the scene's static and dynamic nodes, the frame's and this camera's
    // renderers without a component, and the terrain's.
    if (scene != nullptr)
    {
        parameters.renderers[kStaticRenderers] = {scene->GetBounds(), scene->GetNodes(), scene->GetStaticNodeCount()};
        parameters.renderers[kDynamicRenderers] = {scene->GetDynamicBounds(), scene->GetDynamicNodes(),
                                                   scene->GetDynamicNodeCount()};
        IntermediateRenderers& frame = scene->GetIntermediateRenderers();
        parameters.renderers[kSceneIntermediateRenderers] = {frame.GetBoundsArray(), frame.GetSceneNodesArray(),
                                                             (int)frame.GetRendererCount()};
    }
    parameters.renderers[kCameraIntermediateRenderers] = {m_IntermediateRenderers.GetBoundsArray(),
                                                          m_IntermediateRenderers.GetSceneNodesArray(),
                                                          (int)m_IntermediateRenderers.GetRendererCount()};
    if (ITerrainManager* terrain = GetTerrainManager())
    {
        terrain->AddTreeRenderersToCulling(results.treeSceneNodes, results.treeBounds);
        // One node per box: a count the two disagree on is cut to the shorter.
        const size_t count = std::min(results.treeBounds.size(), results.treeSceneNodes.size());
        // These pointers lead into the results' own arrays, which must not be resized until
        // culling is done.
        parameters.renderers[kTerrainRenderers] = {results.treeBounds.data(), results.treeSceneNodes.data(), (int)count};
    }
    // Each list gets room for its whole set, the case where everything is visible: a set of 300
    // nodes asks for 300 entries.
    for (int kind = 0; kind < kVisibleListCount; ++kind)
        results.visibleLists[kind].Allocate(parameters.renderers[kind].count);
    if (occlusionData != nullptr)
        results.CreateOcclusionObjects(occlusionData->GetClusterCount());

    CalculateCullingParameters(parameters);
    parameters.occlusionData = occlusionData;
    parameters.occlusionQuery = occlusionData != nullptr ? scene->GetOcclusionQuery() : nullptr;
    parameters.occlusionUserValue = 0;
    parameters.occlusionQueryFlags = 0;
    parameters.useOcclusionCulling = occlusionData != nullptr;
    parameters.useShadowCasterCulling = parameters.useOcclusionCulling;
    parameters.useLightOcclusionCulling = parameters.useOcclusionCulling;
    parameters.computeLights = (flags & kCullFlagNeedsLighting) != 0;

    // The resolved path, not the stored one: an orthographic camera set to pre-pass arrives here
    // as forward.
    const int path = GetRenderingPath();
    parameters.renderPath = path;
    parameters.singleLightmapsInForward = false;
    // Stays true for the vertex and forward paths; only the pre-pass branch replaces it with what
    // its renderers need.
    parameters.needsPerObjectLights = true;
    if (path == kRenderPathForward)
    {
        LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        parameters.singleLightmapsInForward = lightmaps == nullptr || !lightmaps->UseDualLightmapsInForward();
    }
    else if (path == kRenderPathPrePass)
    {
        // Every renderer of the sets, seen or not: culling has not run yet.
        const IMaterialQueries* materials = GetMaterialQueries();
        bool anyForward = false;
        for (const CullingRendererSet& set : parameters.renderers)
            for (int i = 0; i < set.count; ++i)
                if (BaseRenderer* renderer = set.nodes[i].renderer; renderer != nullptr && !set.nodes[i].pendingRemoval)
                {
                    // The loop goes on after the first hit because each renderer needs its own
                    // mark, and a mark from an earlier cull has to be overwritten. The mark sits
                    // on the renderer itself, so it reflects the latest pre-pass cull by whichever
                    // camera.
                    const bool forward = NeedsForwardOnPrePass(*renderer, materials);
                    renderer->SetForwardMark(forward);
                    anyForward = anyForward || forward;
                }
        parameters.needsPerObjectLights = anyForward;
    }
    // The levels each LOD group shows to this camera; without a manager no node under LOD
    // control shows.
    const LODGroupManager* lods = GetLODGroupManagerPtr();
    const int groupCount = lods != nullptr ? lods->GetLODGroupCount() : 0;
    // The new entries hold no meaningful values until ComputeLODs writes them. It is handed the
    // parameters, so the view must have been filled in by then.
    results.lodMasks.resize_uninitialized((size_t)groupCount);
    results.lodFades.resize_uninitialized((size_t)groupCount);
    if (lods != nullptr)
        lods->ComputeLODs(parameters, results.lodMasks.data(), results.lodFades.data());
    parameters.lodMasks = results.lodMasks.data();
    parameters.lodGroupCount = groupCount;
}

// Fills only the view's part of the parameters; the renderer sets, occlusion, path and LOD fields
// are left to FillCullingParameters.
void Camera::CalculateCullingParameters(SceneCullingParameters& parameters) const
{
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    Plane planes[kPlaneFrustumCount];
    ExtractProjectionPlanes(worldToClip, planes);
    const Vector3f position = GetPosition();
    const float farPlane = GetFar();
    // With an explicit view the transform's forward axis need not match the matrix, so the
    // extracted planes are kept.
    if (m_ImplicitWorldToCameraMatrix)
    {
        // The exact planes of the view: no rounding of the matrix moves them.
        const Vector3f forward = GetForward(*this);
        const Vector3f nearPoint = position + forward * GetNear();
        const Vector3f farPoint = position + forward * farPlane;
        // Normals point into the view. With the camera at z = 10 looking along +z, near 0.3 and
        // far 100, the near plane is z - 10.3 >= 0 and the far plane is -z + 110 >= 0.
        planes[kPlaneFrustumNear] = Plane(forward, -Dot(forward, nearPoint));
        planes[kPlaneFrustumFar] = Plane(-forward, Dot(forward, farPoint));
    }
    // What remains of the far plane's distance once the far range is taken off, so that a layer's
    // own range can be added instead. In the example above, 110 - 100 = 10.
    const float baseDistance = planes[kPlaneFrustumFar].m_Distance - farPlane;
    const float pixelHeight = GetRenderRectangle(false).height;
    // This call resets layerCull to none, so the layer mode and distances have to be set after it.
    CalculateCustomCullingParameters(parameters, position, m_FieldOfView, m_OrthographicSize, (int)pixelHeight, planes,
                                     kPlaneFrustumCount, GetCullingMask(), m_Orthographic, worldToClip);
    if (m_LayerCullSpherical)
    {
        // Copied as they are: a 0 stays 0 here, while the planar branch replaces it with the far
        // plane.
        std::copy(m_LayerCullDistances, m_LayerCullDistances + 32, parameters.layerCullDistances);
        parameters.layerCull = kLayerCullSpherical;
    }
    else
    {
        // Each entry is the distance term of a far plane moved to that layer's range. With a base
        // of 10, a layer distance of 30 gives 40, so -z + 40 >= 0 ends the layer 30 in front of
        // the camera at z = 10; a 0 gives 110, the far plane itself.
        for (int layer = 0; layer < 32; ++layer)
            parameters.layerCullDistances[layer] =
                baseDistance + (m_LayerCullDistances[layer] != 0.0f ? m_LayerCullDistances[layer] : farPlane);
        parameters.layerCull = kLayerCullPlanar;
    }
}

// Reads nothing from a camera, so it serves any view. The layer distances are not written, which
// fits the mode it sets, none.
void Camera::CalculateCustomCullingParameters(SceneCullingParameters& parameters, const Vector3f& position,
                                              float fieldOfView, float orthographicSize, int pixelHeight,
                                              const Plane* planes, int planeCount, uint32_t cullingMask,
                                              bool orthographic, const Matrix4x4f& worldToClip)
{
    parameters.position = position;
    parameters.fieldOfView = fieldOfView;
    parameters.orthographicSize = orthographicSize;
    parameters.pixelHeight = pixelHeight;
    // A negative count copies no planes, and planes beyond kMaxCullingPlanes are dropped from the
    // end, so the copy stays within the fixed array.
    parameters.cullingPlaneCount = std::clamp(planeCount, 0, kMaxCullingPlanes);
    std::copy(planes, planes + parameters.cullingPlaneCount, parameters.cullingPlanes);
    parameters.cullingMask = cullingMask;
    parameters.isOrthographic = orthographic;
    parameters.worldToClipMatrix = worldToClip;
    // LOD selection starts out measuring from the view's own position; a caller wanting another
    // point has to overwrite this afterwards.
    parameters.lodPosition = position;
    parameters.layerCull = kLayerCullNone;
}
