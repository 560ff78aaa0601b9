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

// Six positions (vertex v at (v, 2v, 3v)) and the given sub-meshes over the indices 0 to 5.
inline Mesh* MakeMesh(const std::vector<SubMesh>& subMeshes)
{
    static const float positions[6][3] = {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {3, 6, 9}, {4, 8, 12}, {5, 10, 15}};
    static const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    Mesh* mesh = MakeObject<Mesh>();
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.streams[0] = {.channelMask = 1u << kShaderChannelVertex, .offset = 0, .stride = 12};
    data.buffer = reinterpret_cast<const uint8_t*>(positions);
    data.bufferSize = sizeof(positions);
    data.vertexCount = 6;
    mesh->SetVertexData(data);
    mesh->SetIndices(indices, 6);
    mesh->SetSubMeshes(subMeshes);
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
