/*
 * Manages the memory behind one culling record, from the index lists to the occlusion objects, so
 * that the record can be reused. The static list must be allocated before CreateOcclusionObjects,
 * which captures its pointer and capacity, and must not be reallocated while those objects live.
 * CreateOcclusionObjects overwrites its pointers, so it may run only once between releases.
 */
#include "Runtime/Camera/CullResults.h"

#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "platform/occlusion_kit/OcclusionKit.h"

IndexList::~IndexList()
{
    if (indices != nullptr)
        FreeWithLabel(indices, kMemCulling);
}

void IndexList::Allocate(int capacity)
{
    size = 0;
    // Kept for any capacity it holds, none included: a list empty in one culling and not in the
    // next (a camera's kinds of renderer come and go) takes no memory a frame.
    if (capacity <= reservedSize && (indices != nullptr || capacity <= 0))
        return;
    // Growing discards the old indices instead of copying them, as each culling fills the list
    // anew.
    if (indices != nullptr)
        FreeWithLabel(indices, kMemCulling);
    indices = nullptr;
    size = 0;
    reservedSize = capacity > 0 ? capacity : 0;
    if (reservedSize > 0)
        indices = static_cast<int*>(
            MallocWithLabel(sizeof(int) * (size_t)reservedSize, 16, kMemCulling, 0, __FILE__, __LINE__));
}

CullResults::CullResults()
    : nodes(kMemCulling),
      activeLights(kMemCulling),
      perObjectLightIndices(kMemCulling),
      perObjectLightOffsets(kMemCulling),
      shadowedLights(kMemCulling),
      lodMasks(kMemCulling),
      lodFades(kMemCulling),
      treeBounds(kMemCulling),
      treeSceneNodes(kMemCulling)
{
    sceneCullParameters.cullResults = this;
}

CullResults::~CullResults()
{
    delete shadowCullData;
    ReleaseOcclusionObjects();
}

void CullResults::ReleaseOcclusionObjects()
{
    // The visibility goes first because it was built from the three objects after it, and the
    // cluster memory last because the cluster list points into it. Clearing the pointers lets
    // Reset and the destructor both call this.
    delete occlusionVisibility;
    delete m_OcclusionObjects;
    delete m_OcclusionClusters;
    delete m_OcclusionBuffer;
    if (m_ClusterMemory != nullptr)
        FreeWithLabel(m_ClusterMemory, kMemCulling);
    occlusionVisibility = nullptr;
    m_OcclusionObjects = nullptr;
    m_OcclusionClusters = nullptr;
    m_OcclusionBuffer = nullptr;
    m_ClusterMemory = nullptr;
}

void CullResults::Reset()
{
    // The occlusion objects point into the static list's memory: made again with it.
    ReleaseOcclusionObjects();
    // Only the size is cleared; indices and reservedSize stay for Allocate to reuse.
    for (IndexList& list : visibleLists)
        list.size = 0;
    nodes.clear();
    activeLights.Clear();
    perObjectLightIndices.clear();
    perObjectLightOffsets.clear();
    shadowedLights.clear();
    sceneCullParameters = SceneCullingParameters();
    // The assignment above has just nulled this back pointer.
    sceneCullParameters.cullResults = this;
    lodMasks.clear();
    lodFades.clear();
    treeBounds.clear();
    treeSceneNodes.clear();
    if (shadowCullData != nullptr)
        *shadowCullData = ShadowCullData();
    shaderReplace = nullptr;
    replacementTagID = 0;
    replacementHasTag = false;
    isValid = false;
}

void CullResults::CreateOcclusionObjects(int clusterCount)
{
    // The kit writes the visible static objects straight into the static list.
    IndexList& staticList = visibleLists[kStaticRenderers];
    // The kit gets the reserved capacity, not the size, which is 0 after Allocate.
    m_OcclusionObjects = new occlusion::IndexList(staticList.indices, staticList.reservedSize);
    if (clusterCount > 0)
        m_ClusterMemory = static_cast<int*>(
            MallocWithLabel(sizeof(int) * (size_t)clusterCount, 16, kMemCulling, 0, __FILE__, __LINE__));
    // With no clusters the list is still made, over null memory and a capacity of 0.
    m_OcclusionClusters = new occlusion::IndexList(m_ClusterMemory, clusterCount);
    m_OcclusionBuffer = new occlusion::OcclusionBuffer();
    occlusionVisibility = new occlusion::Visibility(m_OcclusionObjects, m_OcclusionClusters, m_OcclusionBuffer);
}
