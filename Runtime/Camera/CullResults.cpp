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
    delete occlusionVisibility;
    delete m_OcclusionObjects;
    delete m_OcclusionClusters;
    delete m_OcclusionBuffer;
    if (m_ClusterMemory != nullptr)
        FreeWithLabel(m_ClusterMemory, kMemCulling);
}

void CullResults::CreateOcclusionObjects(int clusterCount)
{
    // The kit writes the visible static objects straight into the static list.
    IndexList& staticList = visibleLists[kStaticRenderers];
    m_OcclusionObjects = new occlusion::IndexList(staticList.indices, staticList.reservedSize);
    if (clusterCount > 0)
        m_ClusterMemory = static_cast<int*>(
            MallocWithLabel(sizeof(int) * (size_t)clusterCount, 16, kMemCulling, 0, __FILE__, __LINE__));
    m_OcclusionClusters = new occlusion::IndexList(m_ClusterMemory, clusterCount);
    m_OcclusionBuffer = new occlusion::OcclusionBuffer();
    occlusionVisibility = new occlusion::Visibility(m_OcclusionObjects, m_OcclusionClusters, m_OcclusionBuffer);
}
