#pragma once
// One part of a mesh's index buffer, drawn with one material: where its 16-bit indices lie,
// their primitive kind, the range of vertices they reach and the bounds of those vertices.

#include <cstdint>

#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"

// The primitive kind of a sub-mesh: the device's topologies, Triangles 0 to Points 5.
typedef GfxPrimitiveType MeshTopology;

struct SubMesh
{
    // Of the first index in the mesh's index buffer.
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    // A MeshTopology; stored files may hold any value, and those above 5 draw nothing.
    int32_t topology = kPrimitiveTriangles;
    // The smallest index used, and the largest - smallest + 1; both 0 without indices.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};
