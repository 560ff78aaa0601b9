#pragma once
// A mesh's blend shapes: per-vertex deltas grouped into shapes (frames), shapes grouped
// into named channels, and one full weight per shape. What frames and weights mean is the
// blend-shape code's; meshes read the deltas for their bounds.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/BaseClasses/SharedNameString.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector3.h"

struct BlendShapeVertex
{
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    // The vertex the deltas apply to; stored files may name one the mesh does not have.
    uint32_t index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A run of the vertices array.
struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A run of the shapes array under one name.
struct MeshBlendShapeChannel
{
    SharedNameString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices;
    dynamic_array<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel, stl_allocator<MeshBlendShapeChannel, kMemSTL>> channels;
    dynamic_array<float> fullWeights;

    // Empties all four arrays and frees their memory.
    void Clear();

    // The channel's name; "" for an index that names no channel.
    const char* GetChannelName(int index) const;
    // The first channel whose name is these bytes exactly, or whose name hash is this; -1
    // when none.
    int FindChannelByName(const char* name) const;
    int FindChannelByNameHash(uint32_t hash) const;

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
