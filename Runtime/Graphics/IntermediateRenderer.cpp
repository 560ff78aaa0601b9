#include "Runtime/Graphics/IntermediateRenderer.h"

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshDrawing.h"

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererIntermediate) {}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Ormel::Material> material,
                                      int layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    m_Layer = layer;
    SetCastShadows(castShadows);
    SetReceiveShadows(receiveShadows);
    m_TransformInfo.worldMatrix = matrix;
    float uniformScale = 1.0f;
    m_TransformInfo.transformType = (TransformType)ComputeTransformType(matrix, uniformScale, 0.00001f);
    m_TransformInfo.invScale = 1.0f / uniformScale;
    m_TransformInfo.localAABB = localBounds;
    TransformAABB(localBounds, matrix, m_TransformInfo.worldAABB);
    ClearTransformInfoOutOfDate();
}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    GetUserNode().RemoveFromList();
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Ormel::Material> material, int layer,
                                          bool castShadows, bool receiveShadows, int subMeshIndex)
{
    GetUserNode().RemoveFromList();
    m_Mesh = mesh;
    m_SubMeshIndex = subMeshIndex;
    if (mesh != nullptr)
        mesh->GetIntermediateUsers().PushBack(GetUserNode());
    IntermediateRenderer::Initialize(matrix, mesh != nullptr ? mesh->GetBounds() : AABB::zero, material, layer,
                                     castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int subsetIndex, const VertexChannelMap& channels)
{
    if (m_Mesh != nullptr)
        DrawMeshSubMesh(channels, *m_Mesh, subsetIndex);
}

void MeshIntermediateRenderer::OnAssetDeleted()
{
    m_Mesh = nullptr;
    GetUserNode().RemoveFromList();
}

int IntermediateRenderers::AddRenderer(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer->GetTransformInfo().worldAABB);
    return (int)m_Nodes.size() - 1;
}

void IntermediateRenderers::Clear(size_t startIndex)
{
    for (size_t i = startIndex; i < m_Nodes.size(); ++i)
        delete m_Nodes[i].renderer;
    if (startIndex < m_Nodes.size())
    {
        m_Nodes.resize_uninitialized(startIndex);
        m_Bounds.resize_uninitialized(startIndex);
    }
}
