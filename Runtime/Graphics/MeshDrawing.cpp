#include "Runtime/Graphics/MeshDrawing.h"

#include <algorithm>

#include "Runtime/Graphics/Mesh.h"

void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const VertexChannelMap& channels, int subMeshIndex)
{
    int count = mesh.GetSubMeshCount();
    // Sub-mesh 0 of a mesh without any would be read from nowhere.
    if (count == 0)
        return;
    const SubMesh& subMesh = mesh.GetSubMesh(std::clamp(subMeshIndex, 0, count - 1));
    vbo.DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex,
                subMesh.vertexCount);
}

void DrawMeshSubMesh(const VertexChannelMap& channels, Mesh& mesh, int subMeshIndex)
{
    if (VBO* vbo = mesh.GetVBOForChannels(channels.sourceMask))
        DrawVBOSubMesh(*vbo, mesh, channels, subMeshIndex);
}
