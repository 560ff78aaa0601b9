/*
 * Deforms one mesh's vertices on the CPU from a self-contained record, and rebuilds vertex normals
 * from triangles. RunSkinJob drives a deformation: it checks the record, applies the active blend
 * shapes into a temporary buffer, then tries the packed vectorised kernels and falls back to the
 * scalar templates for other layouts. Bone indices are checked before a kernel starts, because the
 * scalar kernels index the matrix array with no check of their own. AllocateMatrices sizes its
 * block from the record's counts, so these must be set first. A static initialiser hands the run
 * and release routines to the device.
 */
#include "Runtime/Graphics/SkinJob.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/BlendShapeDeformation.h"
#include "Runtime/Math/VertexKernels.h"

namespace
{
// Every bone index the influences name lies below the record's bone count. Every index is
// looked at, without a branch per index: the check runs over each job's whole skin.
template <int Bones>
bool BonesInRangeOf(const uint8_t* influence, int vertexCount, uint32_t boneCount)
{
    // One bone is a bare uint32 index; two and four bones store their float weights first, so the
    // indices begin at byte 8 or 16. The comparison is unsigned, so a stored -1 reads as
    // 4294967295 and counts as outside. With boneCount 3, the indices {0, 2} pass and {0, 3} set
    // the flag.
    constexpr size_t kBytes = Bones == 1 ? 4 : Bones == 2 ? sizeof(SkinningInfluence2) : sizeof(SkinningInfluence4);
    constexpr size_t kIndexOffset = Bones == 1 ? 0 : (size_t)Bones * sizeof(float);
    uint32_t outside = 0;
    for (int vertex = 0; vertex < vertexCount; ++vertex, influence += kBytes)
    {
        uint32_t bones[Bones];
        std::memcpy(bones, influence + kIndexOffset, sizeof(bones));
        for (int k = 0; k < Bones; ++k)
            outside |= bones[k] >= boneCount ? 1u : 0u;
    }
    return outside == 0;
}

// Needs a positive boneCount and an influence array, both checked by RunSkinJob beforehand: a
// negative count cast to unsigned would let nearly any index through. The default case means four
// bones, as the caller has refused counts other than 1, 2 and 4.
bool BonesInRange(const SkinJob& job)
{
    const uint8_t* influence = static_cast<const uint8_t*>(job.influences);
    const uint32_t boneCount = (uint32_t)job.boneCount;
    switch (job.bonesPerVertex)
    {
    case 1: return BonesInRangeOf<1>(influence, job.vertexCount, boneCount);
    case 2: return BonesInRangeOf<2>(influence, job.vertexCount, boneCount);
    default: return BonesInRangeOf<4>(influence, job.vertexCount, boneCount);
    }
}

// The packed form of the job's channels (a vertex that is exactly position, normal, tangent
// in that order), or -1.
int PackedChannelSet(const SkinJob& job)
{
    const int stride = job.sourceStride;
    // The strides below follow from the floats: 12 bytes for a position, 24 with a normal, 40 with
    // a four-float tangent. A 24-byte source vertex going to a 32-byte destination vertex gives -1
    // and so takes the scalar path.
    if (job.destinationStride != stride)
        return -1;
    if (!job.hasNormals && !job.hasTangents && stride == 12)
        return kVertexPositions;
    if (job.hasNormals && !job.hasTangents && stride == 24 && job.normalOffset == 12)
        return kVertexPositionsNormals;
    if (job.hasNormals && job.hasTangents && stride == 40 && job.normalOffset == 12 && job.tangentOffset == 24)
        return kVertexPositionsNormalsTangents;
    return -1;
}

void Load(float* out, const uint8_t* bytes, size_t count)
{
    // memcpy, so that the vertex bytes need no float alignment.
    std::memcpy(out, bytes, count * sizeof(float));
}

// The blended skin matrix of one vertex: the same products and sums, in the same order, as
// the vectorised kernels compute per column, so that both write the same bytes.
template <int Bones>
void BlendMatrix(const Matrix4x4f* matrices, const uint8_t* influence, float m[16])
{
    if constexpr (Bones == 1)
    {
        // A single-bone influence holds no weight, so the bone's matrix is taken as it is.
        uint32_t index;
        std::memcpy(&index, influence, 4);
        std::memcpy(m, matrices[index].m_Data, sizeof(float) * 16);
    }
    else
    {
        // The weights are used as stored and not normalised. Weights 0.25 and 0.75 on bones
        // translated to x = 4 and x = 8 give 1 + 6 = 7.
        float weight[Bones];
        uint32_t index[Bones];
        std::memcpy(weight, influence, sizeof(weight));
        std::memcpy(index, influence + sizeof(weight), sizeof(index));
        const float* first = matrices[index[0]].m_Data;
        for (int i = 0; i < 16; ++i)
            m[i] = first[i] * weight[0];
        // Bones are added one after another in influence order. Float addition is not associative,
        // so regrouping these sums could change the last bits and break the match with the
        // vectorised kernels.
        for (int k = 1; k < Bones; ++k)
        {
            const float* bone = matrices[index[k]].m_Data;
            for (int i = 0; i < 16; ++i)
                m[i] = m[i] + bone[i] * weight[k];
        }
    }
}

// The matrix is column-major: elements 0, 4 and 8 carry x, y and z into the result's x, and
// element 12 is its translation. Elements 3, 7, 11 and 15 are not read, so there is no divide by
// w.
void StorePoint(const float m[16], const float p[3], uint8_t* out)
{
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
    std::memcpy(out, result, sizeof(result));
}

// Leaves out the translation in elements 12 to 14, as a direction has no place. The result is not
// renormalised: a matrix that scales by 2 doubles a normal's length.
void StoreDirection(const float m[16], const float d[3], uint8_t* out)
{
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = m[row] * d[0] + m[4 + row] * d[1] + m[8 + row] * d[2];
    std::memcpy(out, result, sizeof(result));
}

// Channels: 0 positions, 1 positions and normals, 2 positions, normals and tangents.
template <int Bones, int Channels>
void SkinScalar(const SkinJob& job, const uint8_t* source)
{
    constexpr int kInfluenceBytes = Bones == 1 ? 4 : Bones == 2 ? (int)sizeof(SkinningInfluence2) : (int)sizeof(SkinningInfluence4);
    const uint8_t* influence = static_cast<const uint8_t*>(job.influences);
    uint8_t* out = static_cast<uint8_t*>(job.destination);
    for (int v = 0; v < job.vertexCount; ++v)
    {
        float m[16];
        BlendMatrix<Bones>(job.skinMatrices, influence, m);
        float value[4];
        Load(value, source, 3);
        StorePoint(m, value, out);
        // The channel set is a template argument, so these tests cost nothing per vertex.
        if constexpr (Channels >= 1)
        {
            Load(value, source + job.normalOffset, 3);
            StoreDirection(m, value, out + job.normalOffset);
        }
        if constexpr (Channels == 2)
        {
            Load(value, source + job.tangentOffset, 4);
            StoreDirection(m, value, out + job.tangentOffset);
            // The matrix turns only the tangent's first three floats; the fourth is carried over
            // bit for bit.
            std::memcpy(out + job.tangentOffset + 12, &value[3], 4);
        }
        source += job.sourceStride;
        out += job.destinationStride;
        influence += kInfluenceBytes;
    }
}

template <int Bones>
void SkinScalarByChannels(const SkinJob& job, const uint8_t* source)
{
    // Without normals this skins positions alone, whatever hasTangents says; SkinVerticesScalar
    // then copies the tangents itself.
    if (!job.hasNormals)
        SkinScalar<Bones, 0>(job, source);
    else if (job.hasTangents)
        SkinScalar<Bones, 2>(job, source);
    else
        SkinScalar<Bones, 1>(job, source);
}

void Refuse(const char* why)
{
    ErrorString(FormatString("Skinning job refused: %s", why).c_str());
}
} // namespace

SkinJob SkinJob::Zeroed()
{
    // AllocateMatrices frees whatever non-null matrixBlock it finds, so a record has to start
    // zeroed and not with stray pointer bits.
    SkinJob job;
    std::memset(&job, 0, sizeof(job));
    return job;
}

void SkinJob::AllocateMatrices()
{
    FreeMatrices();
    if (boneCount < 0 || activeBlendShapes < 0)
    {
        boneCount = activeBlendShapes = 0;
        return;
    }
    // Matrices come first because they profit from the block's alignment, while the weights need
    // only that of a float. With 64-byte matrices, 2 bones and 3 weights take 128 + 12 = 140 bytes
    // and the weights start at byte 128.
    const size_t bytes = (size_t)activeBlendShapes * sizeof(float) + (size_t)boneCount * sizeof(Matrix4x4f);
    if (bytes == 0)
        return;
    matrixBlock = static_cast<uint8_t*>(MallocWithLabel(bytes, 64, kMemSkinning, kAllocateOptionQuiet,
                                                         __FILE__, __LINE__));
    if (matrixBlock == nullptr)
    {
        boneCount = activeBlendShapes = 0;
        return;
    }
    skinMatrices = boneCount != 0 ? reinterpret_cast<Matrix4x4f*>(matrixBlock) : nullptr;
    blendWeights = activeBlendShapes != 0
                       ? reinterpret_cast<float*>(matrixBlock + (size_t)boneCount * sizeof(Matrix4x4f))
                       : nullptr;
}

void SkinJob::FreeMatrices()
{
    if (matrixBlock != nullptr)
        FreeWithLabel(matrixBlock, kMemSkinning);
    // The cleared pointers make a second call do nothing.
    matrixBlock = nullptr;
    skinMatrices = nullptr;
    blendWeights = nullptr;
}

void SkinVerticesScalar(SkinJob& job)
{
    const uint8_t* source = static_cast<const uint8_t*>(job.sourceVertices);
    switch (job.bonesPerVertex)
    {
    case 1: SkinScalarByChannels<1>(job, source); break;
    case 2: SkinScalarByChannels<2>(job, source); break;
    case 4: SkinScalarByChannels<4>(job, source); break;
    default: return;
    }
    // Positions-only skinning leaves the tangents of a source without normals: they pass
    // through rather than keep whatever the destination held.
    if (job.hasTangents && !job.hasNormals)
    {
        uint8_t* out = static_cast<uint8_t*>(job.destination);
        for (int v = 0; v < job.vertexCount; ++v)
            std::memcpy(out + (size_t)v * job.destinationStride + job.tangentOffset,
                        source + (size_t)v * job.sourceStride + job.tangentOffset, 16);
    }
}

bool TrySkinVerticesNEON(SkinJob& job)
{
    if (job.hasTangents && !job.hasNormals)
        return false;
    const int channels = PackedChannelSet(job);
    if (channels < 0)
        return false;
    const int row = job.bonesPerVertex == 1   ? kSkinOneBone
                    : job.bonesPerVertex == 2 ? kSkinTwoBones
                    : job.bonesPerVertex == 4 ? kSkinFourBones
                                              : -1;
    // An unknown bone count is reported as handled with nothing written; the scalar path has no
    // kernel for it either.
    if (row < 0)
        return true;
    const uint8_t* source = static_cast<const uint8_t*>(job.sourceVertices);
    // The second pointer is the end of the source: 100 vertices of 40 bytes end at byte 4000.
    SkinVerticesNEON[row][channels](job.skinMatrices, source, source + (size_t)job.sourceStride * job.vertexCount,
                                    job.influences, job.destination);
    return true;
}

void RunSkinJob(SkinJob& job)
{
    if (job.vertexCount <= 0)
        return;
    const size_t bytes = (size_t)job.sourceStride * (size_t)job.vertexCount;
    if (job.sourceVertices == nullptr || job.destination == nullptr || job.sourceStride < 12 ||
        job.destinationStride < 12)
    {
        Refuse(job.destination == nullptr ? "no destination" : "no source vertices");
        return;
    }
    // Blend shapes count only when weights and shape data are both there; otherwise the job runs
    // as if none were active.
    const bool blend = job.activeBlendShapes > 0 && job.blendWeights != nullptr && job.blendShapeData != nullptr;
    if (job.boneCount <= 0 && !blend)
    {
        std::memcpy(job.destination, job.sourceVertices, bytes);
        return;
    }
    // These checks come before the blend buffer is allocated, so their early returns have nothing
    // to free and leave the destination untouched.
    if (job.boneCount > 0)
    {
        const int bones = job.bonesPerVertex;
        if ((bones != 1 && bones != 2 && bones != 4) || job.influences == nullptr || job.skinMatrices == nullptr)
        {
            ErrorString(FormatString("Skinning job refused: %d bones per vertex", bones).c_str());
            return;
        }
        if (!BonesInRange(job))
        {
            ErrorString(
                FormatString("Skinning job refused: an influence names a bone beyond its %d bones", job.boneCount).c_str());
            return;
        }
    }
    void* blended = nullptr;
    if (blend)
    {
        blended = MallocWithLabel(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        ApplyBlendShapes(job, blended);
        if (job.boneCount <= 0)
        {
            std::memcpy(job.destination, blended, bytes);
            FreeWithLabel(blended, kMemTempAlloc);
            return;
        }
        // The kernels take their input from the record, so it is pointed at the blended copy,
        // which has to stay allocated until they return.
        job.sourceVertices = blended;
    }
    if (!TrySkinVerticesNEON(job))
        SkinVerticesScalar(job);
    if (blended != nullptr)
        FreeWithLabel(blended, kMemTempAlloc);
}

void CalculateVertexNormals(const void* positions, size_t positionStride, const uint32_t* indices,
                            size_t vertexCount, size_t triangleCount, void* normals, size_t normalStride)
{
    const uint8_t* position = static_cast<const uint8_t*>(positions);
    uint8_t* normal = static_cast<uint8_t*>(normals);
    auto loadPosition = [&](uint32_t i) {
        Vector3f p;
        std::memcpy(&p, position + i * positionStride, sizeof(p));
        return p;
    };
    auto normalAt = [&](size_t i) { return normal + i * normalStride; };
    const Vector3f zero(0, 0, 0);
    // The sums are gathered in the destination itself, so it must start at zero. Normals may be
    // interleaved with positions, but must not overlap them.
    for (size_t v = 0; v < vertexCount; ++v)
        std::memcpy(normalAt(v), &zero, sizeof(zero));
    for (size_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = indices[t * 3], i1 = indices[t * 3 + 1], i2 = indices[t * 3 + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        const Vector3f p0 = loadPosition(i0);
        // The cross product's length is twice the triangle's area, so larger triangles weigh more:
        // legs of 2 and 2 add a vector of length 4, legs of 1 and 1 one of length 1.
        const Vector3f face = Cross(loadPosition(i1) - p0, loadPosition(i2) - p0);
        for (uint32_t i : {i0, i1, i2})
        {
            Vector3f sum;
            std::memcpy(&sum, normalAt(i), sizeof(sum));
            sum += face;
            std::memcpy(normalAt(i), &sum, sizeof(sum));
        }
    }
    for (size_t v = 0; v < vertexCount; ++v)
    {
        Vector3f n;
        std::memcpy(&n, normalAt(v), sizeof(n));
        const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
        // A zero sum, from no triangles or from faces that cancel, stays zero and avoids a
        // division by zero.
        if (squared != 0.0f)
        {
            n *= 1.0f / std::sqrt(squared);
            std::memcpy(normalAt(v), &n, sizeof(n));
        }
    }
}

void InstallSkinJobRoutines()
{
    SkinJobRoutines routines;
    routines.run = RunSkinJob;
    routines.release = [](SkinJob& job) { job.FreeMatrices(); };
    SetSkinJobRoutines(routines);
}

namespace
{
// Dynamic initialisation runs the installer before main's code uses the device; the comma
// expression merely gives the constant a value. Order against other files' statics is not fixed.
const bool s_RoutinesInstalled = (InstallSkinJobRoutines(), true);
}
