/*
 * Transforms mesh or sprite vertices by one matrix into a packed destination. For meshes, a check
 * of pointers and strides picks between a table of vector kernels and a scalar loop that accepts
 * other strides, several streams and absent sources. Sprites go straight to their own kernel
 * table. A static initialiser at the end hands both routines, plus the skinning job's run and
 * release functions, to the device layer.
 */
#include "Runtime/Graphics/VertexTransforms.h"

#include <cstring>

#include "Runtime/Graphics/WorkerSkinJob.h"
#include "Runtime/Math/VertexKernels.h"

namespace
{
bool InMask(uint32_t mask, int channel)
{
    return (mask & (1u << channel)) != 0;
}

// The kernels read one stream with the position and normal together, the colour and the
// texture coordinates after them in their default order and sizes, and the tangent on its
// own. Answers the kernel's channel set and extra words, or false.
bool FitsKernel(const uint8_t* const sources[kShaderChannelCount], const int strides[kShaderChannelCount],
                uint32_t mask, bool multiStream, int& channelSet, int& extraWords, const uint8_t*& extra)
{
    // The outputs are complete only when the answer is true; a false return may leave them unset
    // or partly filled, so the caller must not read them then.
    if (multiStream || !InMask(mask, kShaderChannelVertex) || sources[kShaderChannelVertex] == nullptr)
        return false;
    int stride = strides[kShaderChannelVertex];
    // A kernel takes a single stride for everything it reads, so one masked channel with another
    // stride, or without a source, sends the mesh to the scalar loop.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (InMask(mask, channel) && (sources[channel] == nullptr || strides[channel] != stride))
            return false;
    bool normals = InMask(mask, kShaderChannelNormal);
    bool tangents = InMask(mask, kShaderChannelTangent);
    if (tangents && !normals)
        return false;
    // The normal must start right after the position's three floats, since no separate normal
    // pointer is passed to the kernel.
    if (normals && sources[kShaderChannelNormal] != sources[kShaderChannelVertex] + 12)
        return false;
    channelSet = tangents ? kVertexPositionsNormalsTangents : normals ? kVertexPositionsNormals : kVertexPositions;
    extraWords = 0;
    extra = nullptr;
    const uint8_t* expected = nullptr;
    // The first channel present may lie anywhere; each later one must begin where the previous
    // ended. With a 4-byte colour at offset 24 and an 8-byte coordinate set, the set must be at
    // 28, and extraWords ends at 3.
    for (int channel = kShaderChannelColor; channel <= kShaderChannelTexCoord1; ++channel)
    {
        if (!InMask(mask, channel))
            continue;
        if (extra == nullptr)
            extra = expected = sources[channel];
        if (sources[channel] != expected)
            return false;
        expected += VertexChannelDefaultSize((ShaderChannel)channel);
        extraWords += VertexChannelDefaultSize((ShaderChannel)channel) / 4;
    }
    if (extra == nullptr)
        extra = sources[kShaderChannelVertex];
    return true;
}

// Only rows 0 to 2 are used, so there is no division by w. Copying through local arrays avoids any
// alignment demand on either pointer.
void TransformPoint(const Matrix4x4f& m, const uint8_t* source, uint8_t* out)
{
    float p[3];
    std::memcpy(p, source, sizeof(p));
    float r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = m.Get(row, 0) * p[0] + m.Get(row, 1) * p[1] + m.Get(row, 2) * p[2] + m.Get(row, 3);
    std::memcpy(out, r, sizeof(r));
}

// Leaves out the translation column and does not renormalise: a matrix that scales by 2 turns (0,
// 1, 0) into (0, 2, 0). With four components, w passes through unchanged.
void TransformDirection(const Matrix4x4f& m, const uint8_t* source, uint8_t* out, int components)
{
    float d[4];
    std::memcpy(d, source, (size_t)components * 4);
    float r[4];
    for (int row = 0; row < 3; ++row)
        r[row] = m.Get(row, 0) * d[0] + m.Get(row, 1) * d[1] + m.Get(row, 2) * d[2];
    r[3] = d[3];
    std::memcpy(out, r, (size_t)components * 4);
}
} // namespace

// Formats are not passed in, so positions, normals and tangents must already be floats and the
// other channels must have their default sizes.
void TransformVertices(const uint8_t* const sources[kShaderChannelCount], const int strides[kShaderChannelCount],
                       uint32_t channelMask, uint8_t* destination, const Matrix4x4f& matrix, bool multiStream,
                       int vertexCount)
{
    if (vertexCount <= 0)
        return;
    int channelSet, extraWords;
    const uint8_t* extra;
    if (FitsKernel(sources, strides, channelMask, multiStream, channelSet, extraWords, extra))
    {
        const uint8_t* positions = sources[kShaderChannelVertex];
        int stride = strides[kShaderChannelVertex];
        // The kernel stops at an end pointer, not a count: 100 vertices of stride 32 end 3200
        // bytes after the first position. The cast widens the product before it is multiplied.
        TransformVerticesStridedNEON[channelSet][extraWords](positions, positions + (size_t)vertexCount * stride, extra,
                                                             &matrix, destination, stride,
                                                             sources[kShaderChannelTangent]);
        return;
    }
    uint8_t* out = destination;
    for (int vertex = 0; vertex < vertexCount; ++vertex)
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if (!InMask(channelMask, channel))
                continue;
            int size = VertexChannelDefaultSize((ShaderChannel)channel);
            // Zeros still take up the channel's full size, so the channels after it keep their
            // place in the packed vertex.
            if (sources[channel] == nullptr)
                std::memset(out, 0, (size_t)size);
            else
            {
                const uint8_t* source = sources[channel] + (size_t)vertex * strides[channel];
                if (channel == kShaderChannelVertex)
                    TransformPoint(matrix, source, out);
                else if (channel == kShaderChannelNormal)
                    TransformDirection(matrix, source, out, 3);
                else if (channel == kShaderChannelTangent)
                    TransformDirection(matrix, source, out, 4);
                else
                    std::memcpy(out, source, (size_t)size);
            }
            out += size;
        }
}

void TransformSpriteVertices(uint8_t* destination, const Matrix4x4f& matrix, const SpriteVertex* source,
                             int vertexCount, ColorRGBA32 color, bool hasNormals, bool hasTangents)
{
    if (vertexCount <= 0)
        return;
    int channelSet = !hasNormals ? kVertexPositions : hasTangents ? kVertexPositionsNormalsTangents : kVertexPositionsNormals;
    uint32_t packed;
    // Moves the colour's four bytes into one word in memory order, without converting them.
    std::memcpy(&packed, &color, 4);
    TransformVerticesNEON[channelSet](source, source + vertexCount, &matrix, destination, packed);
}

void InstallMeshVertexRoutines()
{
    MeshVertexRoutines routines;
    routines.transformVertices = TransformVertices;
    routines.transformSpriteVertices = TransformSpriteVertices;
    routines.runSkinJob = RunWorkerSkinJob;
    routines.releaseSkinJob = ReleaseWorkerSkinJob;
    SetMeshVertexRoutines(routines);
}

namespace
{
// The comma expression runs the installation during static initialisation. C++ leaves the order
// between translation units open, so another unit's initialisers cannot count on the routines
// being there.
const bool s_RoutinesInstalled = (InstallMeshVertexRoutines(), true);
}
