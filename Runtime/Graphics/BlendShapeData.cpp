/*
 * Serializes, empties and searches the four flat arrays that describe a mesh's blend shapes. One
 * Transfer template per record serves writing, reading, reference remapping and type-tree
 * building, so the order of its calls is the stored order. Searches by name or hash are linear and
 * answer an index into the channels, or -1.
 */
#include "Runtime/Graphics/BlendShapeData.h"

#include <cstring>

#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void BlendShapeVertex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertex, "vertex", kVectorLikeFlag);
    transfer.Transfer(normal, "normal", kVectorLikeFlag);
    transfer.Transfer(tangent, "tangent", kVectorLikeFlag);
    transfer.Transfer(index, "index");
}

template <class TransferFunction>
void MeshBlendShape::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(hasNormals, "hasNormals");
    transfer.Transfer(hasTangents, "hasTangents");
    // Belongs to the stored layout, so reader and writer must both pass through it to stay in
    // step.
    transfer.Align();
}

template <class TransferFunction>
void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    TransferSharedName(transfer, name, "name", kMemGeometry);
    // The hash is stored beside the name and not recomputed here; FindChannelByNameHash relies on
    // it matching what the animation binding computes.
    transfer.Transfer(nameHash, "nameHash");
    transfer.Transfer(frameIndex, "frameIndex");
    transfer.Transfer(frameCount, "frameCount");
}

void BlendShapeData::Clear()
{
    vertices.clear_dealloc();
    shapes.clear_dealloc();
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<MeshBlendShapeChannel, stl_allocator<MeshBlendShapeChannel, kMemSTL>>().swap(channels);
    fullWeights.clear_dealloc();
}

template <class TransferFunction>
void BlendShapeData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(shapes, "shapes");
    transfer.Transfer(channels, "channels");
    transfer.Transfer(fullWeights, "fullWeights");
}

#define ORMEL_INSTANTIATE_RECORD_TRANSFERS(Type)          \
    template void Type::Transfer(BinaryWriteTransfer&);   \
    template void Type::Transfer(BinaryReadTransfer&);    \
    template void Type::Transfer(ReferenceRemapTransfer&); \
    template void Type::Transfer(TypeTreeBuilder&);
// The template bodies live in this source file, so other code can link only against the transfer
// types instantiated here.
ORMEL_INSTANTIATE_RECORD_TRANSFERS(BlendShapeVertex)
ORMEL_INSTANTIATE_RECORD_TRANSFERS(MeshBlendShape)
ORMEL_INSTANTIATE_RECORD_TRANSFERS(MeshBlendShapeChannel)
ORMEL_INSTANTIATE_RECORD_TRANSFERS(BlendShapeData)
#undef ORMEL_INSTANTIATE_RECORD_TRANSFERS

const char* BlendShapeData::GetChannelName(int index) const
{
    if (index < 0 || (size_t)index >= channels.size() || channels[index].name.IsNull())
        return "";
    return channels[index].name.c_str();
}

int BlendShapeData::FindChannelByName(const char* name) const
{
    // The first match wins among duplicates. An unnamed channel counts as "", and the name passed
    // must not be null.
    for (size_t i = 0; i < channels.size(); ++i)
        if (std::strcmp(GetChannelName((int)i), name) == 0)
            return (int)i;
    return -1;
}

int BlendShapeData::FindChannelByNameHash(uint32_t hash) const
{
    // Only hashes are compared, so two names sharing one resolve to the earlier channel.
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == hash)
            return (int)i;
    return -1;
}
