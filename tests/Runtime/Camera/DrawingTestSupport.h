#pragma once
// Meshes and objects the drawing tests share: a mesh of positions in sub-meshes, made as
// engine objects and destroyed with the test.

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Scene/GameObjectDestruction.h"

template <class T>
T* MakeObject()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Six positions (vertex v at (v, 2v, 3v)), the indices 0 to 5, and the given sub-meshes over
// them as they stand (ranges not recomputed).
inline Mesh* MakeMesh(const std::vector<SubMesh>& subMeshes)
{
    static const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    const uint32_t position = 1u << kShaderChannelVertex;
    Mesh* mesh = MakeObject<Mesh>();
    mesh->ResizeVertices(6, position);
    for (uint32_t v = 0; v < 6; ++v)
    {
        const float values[4] = {(float)v, 2.0f * v, 3.0f * v, 0.0f};
        SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, v, values);
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(indices);
    mesh->GetIndexBuffer().assign(bytes, bytes + sizeof(indices));
    mesh->GetSubMeshes().assign(subMeshes.begin(), subMeshes.end());
    mesh->SetChannelsDirty(position, true);
    return mesh;
}

inline std::vector<SubMesh> ThreeTriangles()
{
    std::vector<SubMesh> subMeshes;
    for (uint32_t s = 0; s < 3; ++s)
    {
        SubMesh subMesh;
        subMesh.firstByte = s * 4;
        subMesh.indexCount = 2 + s;
        subMesh.topology = s == 1 ? kPrimitiveLines : kPrimitiveTriangles;
        subMesh.firstVertex = s;
        subMesh.vertexCount = 3;
        subMeshes.push_back(subMesh);
    }
    return subMeshes;
}

inline VertexChannelMap PositionsOnly()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    return channels;
}
