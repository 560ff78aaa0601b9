#include "Runtime/Graphics/MeshDrawing.h"

#include <algorithm>

#include "Runtime/Graphics/Mesh.h"

void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const VertexChannelMap& channels, int subMeshIndex)
{
    int count = (int)mesh.GetSubMeshCount();
    // Sub-mesh 0 of a mesh without any would be read from nowhere.
    if (count == 0)
        return;
    const SubMesh& subMesh = mesh.GetSubMesh((size_t)std::clamp(subMeshIndex, 0, count - 1));
    // Stored sub-meshes may name any topology; those past points draw nothing.
    if (subMesh.topology < kPrimitiveTriangles || subMesh.topology > kPrimitivePoints)
        return;
    vbo.DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, (GfxPrimitiveType)subMesh.topology,
                subMesh.firstVertex, subMesh.vertexCount);
}

void DrawMeshSubMesh(const VertexChannelMap& channels, Mesh& mesh, int subMeshIndex)
{
    if (VBO* vbo = mesh.GetSharedVBO(channels.sourceMask))
        DrawVBOSubMesh(*vbo, mesh, channels, subMeshIndex);
}
