/*
 * Turns a mesh's vertex channels, indices and skin into packed bit vectors and rebuilds a mesh
 * from them. Compress reads the channels as floats and packs them with bit counts chosen by level,
 * while PackSkin writes weights and bone indices as two streams without per-vertex counts.
 * Decompress checks the vectors first, derives the vertex count and channel set from their sizes,
 * lays out the vertex block and then fills it. The packing helpers and the decoding code must
 * agree on value order, because nothing in the record describes it. Transfer stores the vectors
 * under fixed names.
 */
#include "Runtime/Graphics/CompressedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshChannelMasks.h"

namespace
{
// Weights are stored in 31sts: a vertex's weights add up to 31.
const uint32_t kWeightSteps = 31;
// Values in no bits are all equal and claim no bytes, so nothing bounds their count but this:
// four values a vertex for the 65,536 vertices 16-bit indices can name, the most any vector
// of a mesh needs per vertex.
const uint32_t kMaxValuesWithoutBits = 4 * 65536;

// Levels outside 1 to 3 give 0 bits, the form in which a vector holds no bytes and all its values
// are equal.
int BitsForLevel(int level, int level1, int level2, int level3)
{
    switch (level)
    {
    case 1: return level1;
    case 2: return level2;
    case 3: return level3;
    default: return 0;
    }
}

// The channel of every vertex as floats, components a vertex.
dynamic_array<float> ChannelValues(const Mesh& mesh, ShaderChannel channel, int components)
{
    dynamic_array<float> values(kMemTempAlloc);
    values.resize_uninitialized((size_t)mesh.GetVertexCount() * components);
    // The buffer is not initialised, so this call has to fill all vertex count x components
    // floats.
    GetVertexChannelRange(mesh.GetVertexData(), channel, 0, mesh.GetVertexCount(), components, values.data());
    return values;
}

// The x and y of each vector in 2 values; its z (and w) above 0 as 1s and 0s.
void PackDirections(const dynamic_array<float>& vectors, int components, uint32_t count, int bits,
                    PackedFloatVector& directions, PackedIntVector& signs)
{
    // The stride spans the whole vector while only 2 values are taken from it, so z and w are
    // skipped here and survive only as the flags below.
    PackFloats(directions, vectors.data(), 2, components * sizeof(float), count, bits, false);
    const int signsPerVertex = components - 2;
    dynamic_array<uint32_t> flags(kMemTempAlloc);
    flags.resize_uninitialized((size_t)count * signsPerVertex);
    for (uint32_t v = 0; v < count; ++v)
        for (int s = 0; s < signsPerVertex; ++s)
            flags[(size_t)v * signsPerVertex + s] = vectors[(size_t)v * components + 2 + s] > 0.0f ? 1 : 0;
    // Flags lie vertex by vertex: one for each normal, and z then w for each tangent, so tangent v
    // has its flags at 2v and 2v + 1. DecodeDirections indexes them the same way.
    PackIntegers(signs, flags.data(), (uint32_t)flags.size());
}

// Writes one to three weights for each vertex and stops once they reach 31, which is how the
// reader finds where a vertex ends. Weights 0.5, 0.3 and 0.2 floor to 15, 9 and 6; the last takes
// the missing 1, giving 15, 9, 7. Weights 0.4, 0.3, 0.2 and 0.1 store 12, 9, 6 and four bone
// indices, and the reader gives the fourth weight the remaining 4.
void PackSkin(const dynamic_array<BoneInfluence>& skin, PackedIntVector& packedWeights, PackedIntVector& packedIndices)
{
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    for (const BoneInfluence& influence : skin)
    {
        // Finds the last slot in use, searching from the end so that a zero between used slots is
        // still written and keeps its place. A vertex with no weight at all gets last = 0.
        int last = 0;
        for (int j = 3; j >= 1; --j)
            if (influence.weight[j] != 0.0f)
            {
                last = j;
                break;
            }
        uint32_t sum = 0;
        // The first pass runs for any vertex, since last is at least 0 and sum starts at 0. So
        // weights.back() below is this vertex's own weight, never the previous vertex's.
        for (int j = 0; j < 3 && j <= last && sum < kWeightSteps; ++j)
        {
            const float scaled = std::floor(influence.weight[j] * (float)kWeightSteps);
            // Weights outside 0..1 (from a file) keep within what 31sts can say.
            const uint32_t q = scaled > 0.0f ? (uint32_t)std::min(scaled, (float)kWeightSteps) : 0;
            weights.push_back(q);
            indices.push_back((uint32_t)influence.boneIndex[j]);
            sum += q;
        }
        if (sum < kWeightSteps)
        {
            // The fourth weight is implied; with fewer bones the last one takes the rest.
            if (last == 3)
                indices.push_back((uint32_t)influence.boneIndex[3]);
            else
                weights.back() += kWeightSteps - sum;
        }
    }
    PackIntegers(packedWeights, weights.data(), (uint32_t)weights.size());
    PackIntegers(packedIndices, indices.data(), (uint32_t)indices.size());
}

// x and y from the vector, z from what they leave of the unit length (x and y scaled onto
// the unit circle when they leave nothing), negative where the sign is 0 or missing.
void DecodeDirections(const dynamic_array<float>& xy, const dynamic_array<uint32_t>& signs, int signsPerVertex,
                      uint32_t count, int components, dynamic_array<float>& out)
{
    out.resize_initialized((size_t)count * components, 0.0f);
    for (uint32_t v = 0; v < count; ++v)
    {
        float x = xy[(size_t)v * 2];
        float y = xy[(size_t)v * 2 + 1];
        // For x = 0.6 and y = 0 this leaves 0.64, so z is 0.8 or -0.8 by its flag. Rounded x and y
        // can pass the unit circle: 0.9 and 0.6 leave -0.17, whose square root would be NaN, so
        // they are scaled to about 0.83 and 0.55 with z at 0.
        const float rest = 1.0f - x * x - y * y;
        float z = 0.0f;
        if (rest >= 0.0f)
            z = std::sqrt(rest);
        else
        {
            const float length = std::sqrt(x * x + y * y);
            x /= length;
            y /= length;
        }
        const size_t sign = (size_t)v * signsPerVertex;
        if (sign >= signs.size() || signs[sign] == 0)
            z = -z;
        float* vector = &out[(size_t)v * components];
        vector[0] = x;
        vector[1] = y;
        vector[2] = z;
        // Only tangents have a fourth component. It is restored as exactly 1 or -1, so any other
        // magnitude in the source w is not kept, and a missing flag reads as -1.
        if (components == 4)
            vector[3] = sign + 1 < signs.size() && signs[sign + 1] != 0 ? 1.0f : -1.0f;
    }
}

// Why the vector cannot be decoded, or null.
const char* CheckVector(const PackedBitVector& vector, const char* problem)
{
    if (!vector.IsConsistent())
        return problem;
    // The consistency check cannot limit a vector without bits, as its values need no bytes.
    // Without this cap a tiny record could ask for billions of values, and the unpacking helpers
    // size their arrays from m_NumItems.
    if (vector.m_BitSize == 0 && vector.m_NumItems > kMaxValuesWithoutBits)
        return problem;
    return nullptr;
}

// The array is sized from the count the vector claims, so CheckVector has to accept the vector
// first.
template <class Integer>
dynamic_array<Integer> UnpackedIntegers(const PackedIntVector& vector)
{
    dynamic_array<Integer> values(kMemTempAlloc);
    values.resize_uninitialized(vector.m_NumItems);
    UnpackIntegers(vector, values.data());
    return values;
}

// The first count items of components values, from value firstValue on; what the vector
// does not hold stays 0.
dynamic_array<float> UnpackedFloats(const PackedFloatVector& vector, int components, uint32_t firstValue, uint32_t count)
{
    dynamic_array<float> values(kMemTempAlloc);
    values.resize_initialized((size_t)count * components, 0.0f);
    UnpackFloats(vector, values.data(), components, components * sizeof(float), firstValue, count);
    return values;
}
} // namespace

int CompressedMesh::GetVertexBits(int level)
{
    return BitsForLevel(level, 20, 16, 10);
}

int CompressedMesh::GetUVBits(int level)
{
    return BitsForLevel(level, 16, 10, 8);
}

// Tangents are packed with these bits as well. Levels 1 and 2 give the same precision here, unlike
// positions and texture coordinates.
int CompressedMesh::GetNormalBits(int level)
{
    return BitsForLevel(level, 8, 8, 6);
}

// Starts from an empty record, so a channel the mesh lacks leaves its vector empty. Decompress
// relies on that: it takes an empty vector to mean an absent channel, as no channel mask is
// stored.
void CompressedMesh::Compress(const Mesh& mesh, int level)
{
    *this = CompressedMesh();
    const uint32_t count = mesh.GetVertexCount();
    const uint32_t channels = mesh.GetAvailableChannels();

    if ((channels & kPositionChannel) != 0)
    {
        const dynamic_array<float> positions = ChannelValues(mesh, kShaderChannelVertex, 3);
        PackFloats(m_Vertices, positions.data(), 3, 3 * sizeof(float), count, GetVertexBits(level), false);
    }

    const IndexContainer& indexBuffer = mesh.GetIndexBuffer();
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    // The index buffer's size is in bytes; its contents are taken as 16-bit indices, two bytes
    // each.
    indices.resize_uninitialized(indexBuffer.size() / sizeof(uint16_t));
    if (!indices.empty())
        std::memcpy(indices.data(), indexBuffer.data(), indices.size() * sizeof(uint16_t));
    PackIntegers(m_Triangles, indices.data(), (uint32_t)indices.size());

    const bool hasUV0 = (channels & kUV0Channel) != 0;
    const bool hasUV1 = (channels & kUV1Channel) != 0;
    if (hasUV0)
    {
        // Both sets in one vector: the first set of every vertex, then the second.
        dynamic_array<float> uvs(kMemTempAlloc);
        // With both sets, 100 vertices give 400 floats: values 0 to 199 are the first set and 200
        // to 399 the second. Decompress recognises the second set by this total of four values a
        // vertex.
        uvs.resize_uninitialized((size_t)count * 2 * (hasUV1 ? 2 : 1));
        GetVertexChannelRange(mesh.GetVertexData(), kShaderChannelTexCoord0, 0, count, 2, uvs.data());
        if (hasUV1)
            GetVertexChannelRange(mesh.GetVertexData(), kShaderChannelTexCoord1, 0, count, 2, uvs.data() + (size_t)count * 2);
        PackFloats(m_UV, uvs.data(), 2, 2 * sizeof(float), (uint32_t)(uvs.size() / 2), GetUVBits(level), true);
    }
    else if (hasUV1)
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                    "will be dropped.");

    if ((channels & kNormalChannel) != 0)
        PackDirections(ChannelValues(mesh, kShaderChannelNormal, 3), 3, count, GetNormalBits(level), m_Normals,
                       m_NormalSigns);
    if ((channels & kTangentChannel) != 0)
        PackDirections(ChannelValues(mesh, kShaderChannelTangent, 4), 4, count, GetNormalBits(level), m_Tangents,
                       m_TangentSigns);

    if ((channels & kColorChannel) != 0)
    {
        // Read as floats, whatever the channel's format (a block given up after the upload
        // reads zeros); bytes come back exactly.
        const dynamic_array<float> colors = ChannelValues(mesh, kShaderChannelColor, 4);
        dynamic_array<uint32_t> packed(kMemTempAlloc);
        packed.resize_uninitialized(count);
        for (uint32_t v = 0; v < count; ++v)
        {
            const float* rgba = &colors[(size_t)v * 4];
            const ColorRGBA32 color = ColorToColor32(ColorRGBAf(rgba[0], rgba[1], rgba[2], rgba[3]));
            // The colour's four bytes are copied as they lie in memory, and Decompress copies them
            // back the same way, so the two must change together.
            std::memcpy(&packed[v], &color, sizeof(uint32_t));
        }
        PackIntegers(m_Colors, packed.data(), count);
    }

    if (!mesh.GetSkin().empty())
        PackSkin(mesh.GetSkin(), m_Weights, m_BoneIndices);
}

// The order matters: all vectors are checked before the mesh is touched, the layout is derived and
// applied next, and values are written last. Normals, tangents, colours and skin may cover fewer
// vertices than the positions do, and what they hold beyond the vertex count is ignored.
const char* CompressedMesh::Decompress(Mesh& mesh) const
{
    // Pairs each vector with its message so that one loop can check them all; the first that fails
    // is the one reported. A vector added to the record needs an entry here before its count is
    // relied on.
    const struct
    {
        const PackedBitVector& vector;
        const char* problem;
    } vectors[] = {
        {m_Vertices, "its m_Vertices claims more values than its bits hold"},
        {m_UV, "its m_UV claims more values than its bits hold"},
        {m_BindPoses, "its m_BindPoses claims more values than its bits hold"},
        {m_Normals, "its m_Normals claims more values than its bits hold"},
        {m_Tangents, "its m_Tangents claims more values than its bits hold"},
        {m_Weights, "its m_Weights claims more values than its bits hold"},
        {m_NormalSigns, "its m_NormalSigns claims more values than its bits hold"},
        {m_TangentSigns, "its m_TangentSigns claims more values than its bits hold"},
        {m_BoneIndices, "its m_BoneIndices claims more values than its bits hold"},
        {m_Triangles, "its m_Triangles claims more values than its bits hold"},
        {m_Colors, "its m_Colors claims more values than its bits hold"},
    };
    for (const auto& entry : vectors)
        if (const char* problem = CheckVector(entry.vector, entry.problem))
            return problem;

    // Positions alone set the vertex count, and an incomplete trailing triple is dropped: 301
    // values make 100 vertices.
    const uint32_t count = m_Vertices.m_NumItems / 3;
    uint32_t channels = 0;
    if (m_Vertices.m_NumItems != 0)
        channels |= kPositionChannel;
    if (m_Normals.m_NumItems != 0)
        channels |= kNormalChannel;
    if (m_UV.m_NumItems != 0)
        channels |= kUV0Channel;
    // Compared in 64 bits because count x 4 can pass 32 bits. The count test keeps a record
    // without vertices from matching as 0 == 0.
    if ((uint64_t)m_UV.m_NumItems == (uint64_t)count * 4 && count != 0)
        channels |= kUV1Channel;
    if (m_Tangents.m_NumItems != 0)
        channels |= kTangentChannel;
    if (m_Colors.m_NumItems != 0)
        channels |= kColorChannel;

    // The stored geometry replaces the mesh's own; the skin goes first so that the re-layout
    // does not size it.
    mesh.GetSkin().clear_dealloc();
    mesh.ResizeVertices(count, channels);
    // ResizeVertices reports failure only through the count it leaves. Unlike the vector checks
    // above, this refusal comes after the old skin has been cleared.
    if (mesh.GetVertexCount() != count)
        return "its vertices do not fit in 4 GB";
    // Vertices beyond the end of a short normal, tangent or colour vector keep these defaults,
    // since those channels are written only as far as their vectors reach. Positions and texture
    // coordinates are written for the full count, with zeros for what is missing.
    mesh.InitChannelsToDefault(0, count, channels);
    VertexData& vertices = mesh.GetVertexData();

    const dynamic_array<uint16_t> indices = UnpackedIntegers<uint16_t>(m_Triangles);
    IndexContainer& indexBuffer = mesh.GetIndexBuffer();
    indexBuffer.resize(indices.size() * sizeof(uint16_t));
    if (!indices.empty())
        std::memcpy(indexBuffer.data(), indices.data(), indexBuffer.size());

    if ((channels & kPositionChannel) != 0)
        SetVertexChannelRange(vertices, kShaderChannelVertex, 0, count, 3, UnpackedFloats(m_Vertices, 3, 0, count).data());
    if ((channels & kUV0Channel) != 0)
        SetVertexChannelRange(vertices, kShaderChannelTexCoord0, 0, count, 2, UnpackedFloats(m_UV, 2, 0, count).data());
    // The second set begins after the first set's two values a vertex: at value 200 for 100
    // vertices.
    if ((channels & kUV1Channel) != 0)
        SetVertexChannelRange(vertices, kShaderChannelTexCoord1, 0, count, 2,
                              UnpackedFloats(m_UV, 2, count * 2, count).data());

    if (m_BindPoses.m_NumItems != 0)
    {
        dynamic_array<Matrix4x4f>& poses = mesh.GetBindPoses();
        // Whole matrices only: a remainder below 16 values is dropped. Without stored poses the
        // mesh keeps the ones it has.
        poses.resize_uninitialized(m_BindPoses.m_NumItems / 16);
        if (!poses.empty())
            UnpackFloats(m_BindPoses, poses.data()->m_Data, 16, sizeof(Matrix4x4f), 0);
    }

    // One direction needs an x and a y. A vector holding a single value still declares the
    // channel, which then stays at its defaults.
    if (m_Normals.m_NumItems >= 2)
    {
        // Capped at the vertex count so that a longer vector cannot write past the vertex block.
        const uint32_t normals = std::min(m_Normals.m_NumItems / 2, count);
        dynamic_array<float> decoded(kMemTempAlloc);
        DecodeDirections(UnpackedFloats(m_Normals, 2, 0, normals), UnpackedIntegers<uint32_t>(m_NormalSigns), 1,
                         normals, 3, decoded);
        SetVertexChannelRange(vertices, kShaderChannelNormal, 0, normals, 3, decoded.data());
    }
    if (m_Tangents.m_NumItems >= 2)
    {
        const uint32_t tangents = std::min(m_Tangents.m_NumItems / 2, count);
        dynamic_array<float> decoded(kMemTempAlloc);
        DecodeDirections(UnpackedFloats(m_Tangents, 2, 0, tangents), UnpackedIntegers<uint32_t>(m_TangentSigns), 2,
                         tangents, 4, decoded);
        SetVertexChannelRange(vertices, kShaderChannelTangent, 0, tangents, 4, decoded.data());
    }

    if ((channels & kColorChannel) != 0)
    {
        const dynamic_array<uint32_t> colors = UnpackedIntegers<uint32_t>(m_Colors);
        const StrideIterator<ColorRGBA32> target = vertices.GetChannelIteratorColor(kShaderChannelColor);
        const uint32_t kept = std::min<uint32_t>((uint32_t)colors.size(), count);
        // Each stored value is four raw bytes, so it is copied only when the channel exists and
        // has the four-byte colour format.
        if (!target.IsNull() && vertices.GetChannel(kShaderChannelColor).format == kChannelFormatColor)
            for (uint32_t v = 0; v < kept; ++v)
                std::memcpy(target.GetPointer() + (size_t)v * target.GetStride(), &colors[v], sizeof(uint32_t));
    }

    if (m_Weights.m_NumItems != 0)
    {
        const dynamic_array<uint32_t> weights = UnpackedIntegers<uint32_t>(m_Weights);
        const dynamic_array<uint32_t> bones = UnpackedIntegers<uint32_t>(m_BoneIndices);
        dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
        // Starts all influences at their default, which is what vertices keep if the weights run
        // out before them.
        skin.resize_initialized(count, BoneInfluence());
        // A damaged record may run out of bone indices: the missing ones read as bone 0.
        size_t nextBone = 0;
        auto takeBone = [&]() { return nextBone < bones.size() ? (int32_t)bones[nextBone++] : 0; };
        size_t nextWeight = 0;
        // Both streams are read in step, one bone for each stored weight. From the weights 15, 9,
        // 7, 31 the first vertex takes three, as they add up to 31, and the second takes the
        // single 31.
        for (uint32_t v = 0; v < count && nextWeight < weights.size(); ++v)
        {
            BoneInfluence& influence = skin[v];
            uint32_t sum = 0;
            for (int k = 0; k < 3 && nextWeight < weights.size(); ++k)
            {
                const uint32_t q = weights[nextWeight++];
                influence.weight[k] = (float)q / (float)kWeightSteps;
                influence.boneIndex[k] = takeBone();
                // Damaged weights may pass 31 together: the sum saturates rather than wraps.
                sum = q >= kWeightSteps - sum ? kWeightSteps : sum + q;
                if (sum >= kWeightSteps)
                    break;
                // Reached only when three weights fall short of 31, the case in which PackSkin
                // added a fourth bone index without a weight. After 12, 9 and 6 the fourth weight
                // is 4/31. Its bone must be taken after the third's, matching the order written.
                if (k == 2)
                {
                    influence.weight[3] = (float)(kWeightSteps - sum) / (float)kWeightSteps;
                    influence.boneIndex[3] = takeBone();
                }
            }
        }
    }
    return nullptr;
}

template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    // These names and their order are the stored layout, so changing either changes what existing
    // records read as.
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_BindPoses, "m_BindPoses");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
    transfer.Transfer(m_Colors, "m_Colors");
}

// The template's body is in this source file, so other sources can link only against the transfer
// types instantiated here. A new transfer type needs its own line.
template void CompressedMesh::Transfer(BinaryWriteTransfer&);
template void CompressedMesh::Transfer(BinaryReadTransfer&);
template void CompressedMesh::Transfer(ReferenceRemapTransfer&);
template void CompressedMesh::Transfer(TypeTreeBuilder&);
