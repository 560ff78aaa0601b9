/*
 * Works out what one camera draws and in which order its callbacks may disturb that. CullScene
 * fills five index lists, through the occlusion kit when it can answer and by the planes
 * otherwise, then turns the indices into visible nodes, assigns lights, tells the scene and runs
 * the will-render calls. Those calls can remove renderers, so a last pass drops dead nodes and
 * packs the light lists with them. IsNodeVisible is the test that both culling routes share.
 * CullShadowCastersWithOcclusion runs later, for a light, and reuses the occlusion buffer that the
 * camera's query filled.
 */
#include "Runtime/Camera/SceneCulling.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "platform/occlusion_kit/OcclusionKit.h"

namespace
{
// The renderers of the five sets the camera sees, by its planes alone.
void FrustumPass(const SceneCullingParameters& parameters, CullResults& results)
{
    CullRendererSetsByPlanes(parameters, results.visibleLists);
}

// Keeps the entries that pass the node test, in order.
void FilterByNodeTest(const SceneCullingParameters& parameters, const CullingRendererSet& set, IndexList& list)
{
    // Packs the list in place: the write position cannot pass the read position. Indices 4, 7, 9
    // with 7 failing become 4, 9 and the size 2.
    int kept = 0;
    for (int i = 0; i < list.size; ++i)
    {
        // The kit's indices come from its own data, so each is held against the set before it is
        // used to read a node.
        const int index = list.indices[i];
        if (index >= 0 && index < set.count && IsNodeVisible(set.nodes[index], set.bounds[index], parameters))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

// The kit's camera from the parameters: the view's matrix and position, and the planes past
// the frustum's six as extra clip planes.
occlusion::Camera MakeKitCamera(const SceneCullingParameters& parameters)
{
    occlusion::Camera camera(parameters.worldToClipMatrix.m_Data, &parameters.position.x);
    float extra[occlusion::kMaxExtraPlanes][4];
    int extraCount = 0;
    // With eight culling planes, planes 6 and 7 become extra planes 0 and 1. Planes past the kit's
    // limit are left out, so the kit may report objects that those would have cut away.
    for (int i = kPlaneFrustumCount; i < parameters.cullingPlaneCount && extraCount < occlusion::kMaxExtraPlanes; ++i)
    {
        const Plane& plane = parameters.cullingPlanes[i];
        extra[extraCount][0] = plane.m_Normal.x;
        extra[extraCount][1] = plane.m_Normal.y;
        extra[extraCount][2] = plane.m_Normal.z;
        extra[extraCount][3] = plane.m_Distance;
        ++extraCount;
    }
    camera.SetExtraPlanes(extra, extraCount);
    return camera;
}

// False when the kit cannot answer for this camera (it stands outside every cell): the
// caller culls by the frustum instead.
bool OcclusionPass(const SceneCullingParameters& parameters, CullResults& results)
{
    occlusion::Visibility* visibility = results.occlusionVisibility;
    occlusion::Query* query = parameters.occlusionQuery;
    if (visibility == nullptr || query == nullptr)
        return false;
    query->SetUserValue(parameters.occlusionUserValue);
    // The buffer is asked for whatever the caller's flags say: the dynamic kinds are tested
    // against it below, and shadow caster culling reads it again later.
    const occlusion::ErrorCode error = query->QueryPortalVisibility(
        parameters.occlusionQueryFlags | occlusion::kQueryFillOcclusionBuffer, *visibility, MakeKitCamera(parameters));
    // A failed query needs no clean-up of the lists, since the plane pass sets each list's size
    // and contents anew.
    if (error != occlusion::kErrorOK)
        return false;

    IndexList& staticList = results.visibleLists[kStaticRenderers];
    // The kit's object list supplies the count for the static indices. After the filter the
    // shorter size is handed back, so that the kit's list and this one agree.
    staticList.size = visibility->objects->GetSize();
    FilterByNodeTest(parameters, parameters.renderers[kStaticRenderers], staticList);
    visibility->objects->SetSize(staticList.size);

    const occlusion::OcclusionBuffer& buffer = *visibility->buffer;
    // Only static objects are known to the baked data, so the other kinds are tested box by box.
    // Each list must have been allocated for its set's full count, as every entry may pass.
    for (int kind = kDynamicRenderers; kind < kVisibleListCount; ++kind)
    {
        const CullingRendererSet& set = parameters.renderers[kind];
        IndexList& list = results.visibleLists[kind];
        int size = 0;
        for (int i = 0; i < set.count; ++i)
        {
            const Vector3f minimum = set.bounds[i].GetMin();
            const Vector3f maximum = set.bounds[i].GetMax();
            if (buffer.IsAABBVisible(&minimum.x, &maximum.x) != 0 && IsNodeVisible(set.nodes[i], set.bounds[i], parameters))
                list.indices[size++] = i;
        }
        list.size = size;
    }
    return true;
}

// The light pass: the lights that touch the view, the visible nodes' transform data brought up
// to date, each node's lights (on the pre-pass path only for nodes the forward loop draws) and
// the lights that cast shadows in the view.
void LightPass(const SceneCullingParameters& parameters, CullResults& results)
{
    ActiveLights& activeLights = results.activeLights;
    if (results.shadowCullData != nullptr)
        FindActiveLights(parameters, *results.shadowCullData, activeLights);
    else
        activeLights.Clear();
    for (VisibleNode& node : results.nodes)
        node.renderer->GetUpdatedTransformInfo();

    if (parameters.needsPerObjectLights)
    {
        const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        const bool dualLightmaps =
            lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
        // Objects lit by probes count as baked where the probes stand for baked lights.
        const bool probesBake = !dualLightmaps && parameters.renderPath != Camera::kRenderPathVertex;
        dynamic_array<uint32_t>& indices = results.perObjectLightIndices;
        dynamic_array<uint32_t>& offsets = results.perObjectLightOffsets;
        // One offset more than there are nodes: the lights of node i are the indices from
        // offsets[i] up to offsets[i + 1]. Three nodes with 2, 0 and 1 lights give 0, 2, 2, 3 when
        // the index array starts empty.
        offsets.resize_uninitialized(results.nodes.size() + 1);
        for (size_t i = 0; i < results.nodes.size(); ++i)
        {
            offsets[i] = (uint32_t)indices.size();
            BaseRenderer& renderer = *results.nodes[i].renderer;
            // The node's offset is already written, so skipping it leaves an empty range and keeps
            // the later nodes aligned.
            if (parameters.renderPath == Camera::kRenderPathPrePass && !renderer.GetForwardMark())
                continue;
            const uint32_t layer = (uint32_t)renderer.GetLayer();
            const bool baked = renderer.IsLightmappedForRendering() ||
                               (probesBake && GetLightProbesFor(&renderer) != nullptr);
            // A layer outside 0 to 31 gives an empty mask, because shifting by 32 or more is
            // undefined. A negative layer became a large unsigned number above and falls under the
            // same test.
            FindLightsForObject(activeLights, renderer.GetUpdatedTransformInfo(), renderer.GetRendererType(),
                                layer < 32 ? 1u << layer : 0u, baked, dualLightmaps, indices);
        }
        offsets[results.nodes.size()] = (uint32_t)indices.size();
    }

    QualitySettings* quality = GetQualitySettingsPtr();
    if (quality != nullptr && !quality->GetLevels().empty() && quality->GetCurrent().shadows != 0)
        for (size_t i = 0; i < activeLights.lights.size(); ++i)
        {
            const ActiveLight& active = activeLights.lights[i];
            if (active.isOnScreen && active.castsShadows && active.light->GetShadows().m_Type != 0)
                results.shadowedLights.push_back((int32_t)i);
        }
    // The pointers lead into the shadowedLights array itself. They are taken only after the last
    // push_back, since growth could move the elements, and they hold only as long as the array is
    // not resized.
    for (const int32_t& shadowed : results.shadowedLights)
        activeLights.lights[(size_t)shadowed].shadowedLight = &shadowed;
}

// Handle and renderer are kept together because a callback may change what the slot holds: the
// call is made only if both still match.
struct WillRenderObjectCall
{
    int handle;
    BaseRenderer* renderer;
};
} // namespace

// The tests that need no planes: layer, live renderer, LOD level and layer distance. Testing the
// box against the view is left to the callers, and the bounds must be those of the same node.
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    // As unsigned, a negative layer is also caught by the test for 32, before it is used as a
    // shift or an array index.
    const uint32_t layer = (uint32_t)node.layer;
    if (layer >= 32 || (parameters.cullingMask & (1u << layer)) == 0)
        return false;
    // Placeholders and emptied static slots have no renderer, and one waiting for removal may be
    // destroyed already. CullScene calls through the pointer of each listed node, so none of these
    // may pass.
    if (node.renderer == nullptr || node.pendingRemoval)
        return false;
    // A mask of 0 means no LOD control, and the node goes on to the distance test. Otherwise one
    // shared bit is enough: node mask 2 is hidden while its group shows 1, and visible while it
    // shows 3.
    if (node.lodMask != 0)
    {
        // A group the LOD state does not cover shows none of its levels.
        if (node.lodGroupIndex < 0 || node.lodGroupIndex >= parameters.lodGroupCount ||
            (parameters.lodMasks[node.lodGroupIndex] & node.lodMask) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[layer];
    // A distance of 0 means no limit. The box's centre is measured, not its nearest side: with a
    // distance of 50, a centre 60 away gives 3600 against 2500 and is hidden, however large the
    // box.
    if (parameters.layerCull == kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.position) <= distance * distance;
    // Here the layer's value is the constant term of a plane that faces like the far plane, not a
    // length from the camera, and 0 has no special meaning.
    if (parameters.layerCull == kLayerCullPlanar)
        return !IsAABBBehindPlane(bounds, Plane(parameters.cullingPlanes[kPlaneFrustumFar].m_Normal, distance));
    return true;
}

void CullRendererSetsByPlanes(const SceneCullingParameters& parameters, IndexList lists[])
{
    // The counts, pointers and planes are read once: each index stored could alias the ints
    // of the set, the list and the parameters, which the loop would otherwise read again for
    // every box.
    const Plane* const planes = parameters.cullingPlanes;
    const int planeCount = parameters.cullingPlaneCount;
    for (int kind = 0; kind < kVisibleListCount; ++kind)
    {
        const CullingRendererSet& set = parameters.renderers[kind];
        IndexList& list = lists[kind];
        const AABB* const bounds = set.bounds;
        const SceneNode* const nodes = set.nodes;
        const int count = set.count;
        // Lists are not grown here: they must be allocated beforehand for their sets' counts. A
        // full list ends the loop, and the entries after that are not listed.
        const int reserved = list.reservedSize;
        int* const indices = list.indices;
        int size = 0;
        for (int i = 0; i < count && size < reserved; ++i)
            if (IntersectAABBPlaneBounds(bounds[i], planes, planeCount) && IsNodeVisible(nodes[i], bounds[i], parameters))
                indices[size++] = i;
        list.size = size;
    }
}

void CullRendererSets(SceneCullingParameters& parameters, CullResults& results)
{
    if (parameters.useOcclusionCulling)
    {
        if (OcclusionPass(parameters, results))
            return;
        // Written into the caller's parameters, so that later readers know this camera has no
        // occlusion result. Shadow caster culling goes too, since it needs the buffer this query
        // should have filled.
        parameters.useOcclusionCulling = false;
        parameters.useShadowCasterCulling = false;
    }
    FrustumPass(parameters, results);
}

void CullScene(SceneCullingParameters& parameters, CullResults& results)
{
    CullRendererSets(parameters, results);

    // A visible node per visible index; the scene's nodes that ask for "OnWillRenderObject".
    dynamic_array<WillRenderObjectCall> willRender(kMemTempAlloc);
    size_t visibleCount = 0;
    for (const IndexList& list : results.visibleLists)
        visibleCount += (size_t)list.size;
    results.nodes.reserve(visibleCount);
    // Nodes are added kind by kind in list order. The last pass relies on this to find a node's
    // handle from its position alone.
    for (int kind = 0; kind < kVisibleListCount; ++kind)
    {
        const CullingRendererSet& set = parameters.renderers[kind];
        const IndexList& list = results.visibleLists[kind];
        for (int i = 0; i < list.size; ++i)
        {
            const SceneNode& node = set.nodes[list.indices[i]];
            VisibleNode& visible = results.nodes.emplace_back();
            visible.renderer = node.renderer;
            visible.renderLoopData = 0;
            visible.lodFade = 0.0f;
            // Only the static and dynamic kinds are nodes of the scene's table. A dynamic index
            // counts from the end of the static ones: with 100 static nodes, index 5 is handle
            // 105.
            if (node.wantsWillRenderObject && kind <= kDynamicRenderers)
                willRender.push_back({list.indices[i] + (kind == kDynamicRenderers ? parameters.renderers[0].count : 0),
                                      node.renderer});
        }
    }

    // Lights are assigned before the callbacks run, so the light ranges still count nodes that may
    // be dropped below.
    if (parameters.computeLights)
        LightPass(parameters, results);

    RendererScene* scene = GetRendererScenePtr();
    if (scene != nullptr)
        scene->NotifyVisible(results.visibleLists[kStaticRenderers], results.visibleLists[kDynamicRenderers]);

    if (scene != nullptr && !willRender.empty())
    {
        // Renderers these calls add stay out and the ones they remove go at the end of the
        // camera's render: the lists above stay true meanwhile.
        scene->SetLocked(true);
        for (const WillRenderObjectCall& call : willRender)
        {
            if (call.handle >= scene->GetNodeCount())
                continue;
            // An earlier call in this loop may have destroyed this renderer. Comparing pointers
            // and reading the mark touch only the table; the renderer itself is used after both
            // tests pass.
            const SceneNode& node = scene->GetNode(call.handle);
            if (node.renderer != call.renderer || node.pendingRemoval)
                continue;
            if (Renderer* renderer = dynamic_cast<Renderer*>(call.renderer))
            {
                MessageData data;
                renderer->SendMessageAny(kWillRenderObject, data);
            }
        }
        // Unlocking carries out no removal. The marked nodes keep their slots until the camera's
        // render ends, which lets the pass below recognise them by handle.
        scene->SetLocked(false);
    }

    // Scene renderers removed by those calls may be gone already: their nodes and light lists
    // are dropped. The others' transform data is brought up to date and copied.
    const bool callbacksRan = scene != nullptr && !willRender.empty();
    const int staticVisible = results.visibleLists[kStaticRenderers].size;
    const int sceneVisible = staticVisible + results.visibleLists[kDynamicRenderers].size;
    dynamic_array<uint32_t>& lightIndices = results.perObjectLightIndices;
    dynamic_array<uint32_t>& lightOffsets = results.perObjectLightOffsets;
    // Offsets left empty cannot match, as the sum is at least 1, so without a light pass the
    // ranges are not touched.
    const bool hasLightLists = lightOffsets.size() == results.nodes.size() + 1;
    size_t kept = 0;
    size_t keptLights = 0;
    for (size_t i = 0; i < results.nodes.size(); ++i)
    {
        VisibleNode node = results.nodes[i];
        // Nodes of the other kinds have no slot in the scene's table to check against.
        if (callbacksRan && (int)i < sceneVisible)
        {
            const int handle = (int)i < staticVisible
                                   ? results.visibleLists[kStaticRenderers].indices[i]
                                   : results.visibleLists[kDynamicRenderers].indices[i - (size_t)staticVisible] +
                                         parameters.renderers[kStaticRenderers].count;
            if (handle >= scene->GetNodeCount() || scene->GetNode(handle).renderer != node.renderer ||
                scene->GetNode(handle).pendingRemoval)
                continue;
        }
        node.transformInfo = node.renderer->GetUpdatedTransformInfo();
        // Both ends are read before the kept offset is written, since the two may be the same
        // element. With offsets 0, 2, 2, 3, dropping the first node moves its successors' ranges
        // down to 0, 0, 1.
        if (hasLightLists)
        {
            // Kept nodes move down, never up: their ranges move down in place.
            const uint32_t begin = lightOffsets[i];
            const uint32_t end = lightOffsets[i + 1];
            lightOffsets[kept] = (uint32_t)keptLights;
            for (uint32_t light = begin; light < end; ++light)
                lightIndices[keptLights++] = lightIndices[light];
        }
        results.nodes[kept++] = node;
    }
    results.nodes.resize_uninitialized(kept);
    if (hasLightLists)
    {
        lightOffsets[kept] = (uint32_t)keptLights;
        lightOffsets.resize_uninitialized(kept + 1);
        lightIndices.resize_uninitialized(keptLights);
    }
}

bool CullShadowCastersWithOcclusion(const SceneCullingParameters& lightParameters, const CullResults& cameraResults,
                                    IndexList lists[kVisibleListCount])
{
    // When this answers false the lists are untouched and the caller has to cull the casters
    // another way. The buffer must still hold the result of the camera's own query.
    const occlusion::Visibility* visibility = cameraResults.occlusionVisibility;
    occlusion::Query* query = cameraResults.sceneCullParameters.occlusionQuery;
    if (visibility == nullptr || query == nullptr || visibility->buffer == nullptr)
        return false;
    for (int kind = 0; kind < kVisibleListCount; ++kind)
        lists[kind].Allocate(lightParameters.renderers[kind].count);

    // The boxes of kinds 1 to 4 one after another, each kind from its offset.
    int offsets[kVisibleListCount + 1] = {0, 0};
    // Running sums of the counts. Counts of 10, 0, 3 and 2 for kinds 1 to 4 give the offsets 0,
    // 10, 10, 13 and 15, the last being the number of boxes.
    for (int kind = kDynamicRenderers; kind < kVisibleListCount; ++kind)
        offsets[kind + 1] = offsets[kind] + lightParameters.renderers[kind].count;
    const int boxCount = offsets[kVisibleListCount];
    dynamic_array<float> boxes(kMemTempAlloc);
    boxes.resize_uninitialized((size_t)boxCount * 6);
    for (int kind = kDynamicRenderers; kind < kVisibleListCount; ++kind)
        for (int i = 0; i < lightParameters.renderers[kind].count; ++i)
        {
            const AABB& bounds = lightParameters.renderers[kind].bounds[i];
            const Vector3f minimum = bounds.GetMin();
            const Vector3f maximum = bounds.GetMax();
            float* box = &boxes[(size_t)(offsets[kind] + i) * 6];
            box[0] = minimum.x, box[1] = minimum.y, box[2] = minimum.z;
            box[3] = maximum.x, box[4] = maximum.y, box[5] = maximum.z;
        }
    float planes[kMaxCullingPlanes][4];
    // The light's plane count must not exceed kMaxCullingPlanes, the size of the array.
    for (int i = 0; i < lightParameters.cullingPlaneCount; ++i)
    {
        const Plane& plane = lightParameters.cullingPlanes[i];
        planes[i][0] = plane.m_Normal.x, planes[i][1] = plane.m_Normal.y, planes[i][2] = plane.m_Normal.z;
        planes[i][3] = plane.m_Distance;
    }
    const occlusion::ShadowCasterLight light = {planes, lightParameters.cullingPlaneCount};
    // One block serves both queries in turn and is freed after the second.
    void* work = MallocWithLabel(occlusion::kShadowWorkMemorySize, 16, kMemCulling, 0, __FILE__, __LINE__);

    // Wraps the static list's own memory, so the kit writes the indices straight into it and only
    // the size is copied back.
    occlusion::IndexList staticCasters(lists[kStaticRenderers].indices, lists[kStaticRenderers].reservedSize);
    query->QueryStaticShadowCasters(light, *visibility->buffer, staticCasters, work, occlusion::kShadowWorkMemorySize);
    lists[kStaticRenderers].size = staticCasters.GetSize();

    IndexList dynamicCasters;
    // The dynamic answers number the boxes across all kinds, so they go to a list of their own
    // before being shared out.
    dynamicCasters.Allocate(boxCount);
    occlusion::IndexList kitDynamic(dynamicCasters.indices, dynamicCasters.reservedSize);
    query->QueryDynamicShadowCasters(light, *visibility->buffer, reinterpret_cast<const float(*)[6]>(boxes.data()),
                                     boxCount, kitDynamic, work, occlusion::kShadowWorkMemorySize);
    FreeWithLabel(work, kMemCulling);
    // The answers are in ascending order: each goes back to its kind's list.
    for (int i = 0; i < kitDynamic.GetSize(); ++i)
    {
        const int index = dynamicCasters.indices[i];
        int kind = kDynamicRenderers;
        // Steps over empty kinds too. With the offsets 0, 10, 10, 13, 15, box 12 passes kinds 1
        // and 2 and lands in kind 3 as index 2. An index below boxCount stops at the last kind at
        // the latest.
        while (index >= offsets[kind + 1])
            ++kind;
        lists[kind].indices[lists[kind].size++] = index - offsets[kind];
    }
    // The kit judged only geometry. Layers, LOD levels, distances and missing or departing
    // renderers are tested here, with the light's parameters.
    for (int kind = 0; kind < kVisibleListCount; ++kind)
        FilterByNodeTest(lightParameters, lightParameters.renderers[kind], lists[kind]);
    return true;
}
