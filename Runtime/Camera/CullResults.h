#pragma once
// The record of one camera's culling, made empty by the caller before the camera culls and
// destroyed after it renders: which renderers of each kind the camera sees, each with its
// transform data copied for the render loops, the per-object light lists, the LOD state and
// the parameters the scene pass ran with. A record that culling did not complete is ignored
// by rendering.

#include <cstdint>

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/SceneNode.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"

namespace occlusion
{
class IndexList;
class OcclusionBuffer;
class Query;
class Tome;
struct Visibility;
} // namespace occlusion

class Shader;
struct CullResults;
struct ShadowCullData;

// The renderer sets culling walks, in the order of every per-kind array.
enum CullingRendererKind
{
    // The nodes of the baked occlusion data's static objects.
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    // Renderers without a component, of all cameras and of this camera.
    kSceneIntermediateRenderers = 2,
    kCameraIntermediateRenderers = 3,
    kTerrainRenderers = 4,
    kVisibleListCount = 5
};

// How a camera's layer distances cut: not at all, along the view axis, or from the camera.
enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2
};

// Indices into one kind's renderer set; never more than its capacity, the set's size.
struct IndexList
{
    IndexList() = default;
    ~IndexList();
    IndexList(const IndexList&) = delete;
    IndexList& operator=(const IndexList&) = delete;
    // Memory for capacity indices (aligned to 16 on the culling label); the list is empty. The
    // memory it has is kept when it is large enough, also for a capacity of 0.
    void Allocate(int capacity);

    int* indices = nullptr;
    int size = 0;
    int reservedSize = 0;
};

// A visible renderer as the render loops take it: its transform data as culling left it.
struct VisibleNode
{
    TransformInfo transformInfo;
    BaseRenderer* renderer;
    // Free for the render loops; culling clears it.
    uint64_t renderLoopData;
    // The renderer's fade between LOD levels as the loops hand it to shaders; culling writes 0.
    float lodFade;
};

// One kind's renderers as culling walks them: parallel bounds and nodes.
struct CullingRendererSet
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int count = 0;
};

const int kMaxCullingPlanes = 10;

struct SceneCullingParameters
{
    Vector3f position;
    float fieldOfView = 0.0f;
    float orthographicSize = 0.0f;
    int pixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];
    int cullingPlaneCount = 0;
    uint32_t cullingMask = 0;
    float layerCullDistances[32] = {};
    int layerCull = kLayerCullNone;
    bool isOrthographic = false;
    // Written by the shadow culling of a directional light only.
    Vector3f lightDirection;
    Matrix4x4f worldToClipMatrix;
    Vector3f lodPosition;
    CullingRendererSet renderers[kVisibleListCount];
    const uint8_t* lodMasks = nullptr;
    int lodGroupCount = 0;
    bool useOcclusionCulling = false;
    // The shadow passes' use of the occlusion data (directional lights read the first).
    bool useShadowCasterCulling = false;
    bool useLightOcclusionCulling = false;
    // On the forward path without dual lightmaps there.
    bool singleLightmapsInForward = false;
    bool needsPerObjectLights = false;
    bool computeLights = false;
    int renderPath = 0;
    CullResults* cullResults = nullptr;
    const occlusion::Tome* occlusionData = nullptr;
    // Handed to the kit's query as it stands, and as its query flags (0 for cameras).
    uint32_t occlusionUserValue = 0;
    occlusion::Query* occlusionQuery = nullptr;
    uint32_t occlusionQueryFlags = 0;
};

struct CullResults
{
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    IndexList visibleLists[kVisibleListCount];
    // The kit's visibility output while the occlusion data is used, else null.
    occlusion::Visibility* occlusionVisibility = nullptr;
    dynamic_array<VisibleNode> nodes;
    // The lights that touch the view.
    ActiveLights activeLights;
    // Active-light indices per visible node: node i uses [offsets i, offsets i + 1).
    dynamic_array<uint32_t> perObjectLightIndices;
    dynamic_array<uint32_t> perObjectLightOffsets;
    // Indices of the active lights that cast shadows in the view.
    dynamic_array<int32_t> shadowedLights;
    SceneCullingParameters sceneCullParameters;
    dynamic_array<uint8_t> lodMasks;
    dynamic_array<float> lodFades;
    // What the terrain hands culling (kind 4).
    dynamic_array<AABB> treeBounds;
    dynamic_array<SceneNode> treeSceneNodes;
    // Made when lights are computed; owned by the results.
    ShadowCullData* shadowCullData = nullptr;
    Shader* shaderReplace = nullptr;
    int replacementTagID = 0;
    bool replacementHasTag = false;
    bool isValid = false;

    // The kit's objects behind occlusionVisibility, made with the index lists.
    void CreateOcclusionObjects(int clusterCount);
    // As made, for another culling, with the memory of its lists and arrays kept.
    void Reset();

private:
    void ReleaseOcclusionObjects();

    occlusion::IndexList* m_OcclusionObjects = nullptr;
    occlusion::IndexList* m_OcclusionClusters = nullptr;
    occlusion::OcclusionBuffer* m_OcclusionBuffer = nullptr;
    int* m_ClusterMemory = nullptr;
};
