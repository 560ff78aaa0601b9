// What skinning reads of a mesh's skin, derived once and kept until the skin or the vertices
// change: the one- and two-bone influences, the largest bone index and a box per bone.

#include <algorithm>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Mesh.h"

namespace
{
// A working array of vectors: on the stack while small, else a temporary block. Each takes
// count x 12 bytes and 15 for alignment.
class WorkingVectors
{
public:
    explicit WorkingVectors(size_t count)
    {
        const size_t bytes = count * sizeof(Vector3f) + 15;
        void* block = bytes <= kStackBytes ? static_cast<void*>(m_Stack)
                                           : (m_Heap = MallocWithLabel(bytes, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
        m_Data = static_cast<Vector3f*>(block);
    }
    ~WorkingVectors() { FreeWithLabel(m_Heap, kMemTempAlloc); }
    WorkingVectors(const WorkingVectors&) = delete;
    WorkingVectors& operator=(const WorkingVectors&) = delete;

    Vector3f& operator[](size_t i) { return m_Data[i]; }

private:
    static const size_t kStackBytes = 1999;
    alignas(16) unsigned char m_Stack[kStackBytes];
    void* m_Heap = nullptr;
    Vector3f* m_Data;
};

Vector3f TransformPoint(const Matrix4x4f& matrix, Vector3f point)
{
    TransformPoints3x4(matrix, &point, &point, 1);
    return point;
}
} // namespace

void Mesh::ClearSkinCaches()
{
    m_CachedBones2.clear_dealloc();
    m_CachedBones1.clear_dealloc();
    m_CachedBoneBounds.clear_dealloc();
    m_MaxBoneIndex = -1;
}

const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    const size_t count = m_Skin.size();
    switch (bonesPerVertex)
    {
    case 4:
        return m_Skin.data();
    case 2:
        if (m_CachedBones2.empty())
        {
            m_CachedBones2.resize_uninitialized(count);
            for (size_t v = 0; v < count; ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                BoneInfluence2& out = m_CachedBones2[v];
                const float sum = in.weight[0] + in.weight[1];
                // Two leading weights of nothing would divide by zero: the first bone takes all.
                out.weight[0] = sum != 0.0f ? in.weight[0] / sum : 1.0f;
                out.weight[1] = sum != 0.0f ? in.weight[1] / sum : 0.0f;
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_CachedBones2.data();
    case 1:
        if (m_CachedBones1.empty())
        {
            m_CachedBones1.resize_uninitialized(count);
            for (size_t v = 0; v < count; ++v)
                m_CachedBones1[v] = m_Skin[v].boneIndex[0];
        }
        return m_CachedBones1.data();
    default:
        return nullptr;
    }
}

int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex == -1)
    {
        // Never below 0: skinning sizes its bone arrays by it.
        int largest = 0;
        for (const BoneInfluence& influence : m_Skin)
            for (int i = 0; i < 4; ++i)
                largest = std::max(largest, influence.boneIndex[i]);
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex;
}

const dynamic_array<BoneBounds>& Mesh::GetCachedBoneBounds()
{
    const size_t bones = m_BindPose.size();
    if (m_CachedBoneBounds.size() == bones)
        return m_CachedBoneBounds;
    m_CachedBoneBounds.clear();
    m_CachedBoneBounds.resize_initialized(bones, BoneBounds());

    // The skin, the vertices and the bind poses of a file need not agree in number: only
    // vertices with an influence entry and bones with a bind pose take part.
    const StrideIterator<Vector3f> positions = GetPositions();
    const size_t vertices = positions.IsNull() ? 0 : std::min<size_t>(GetVertexCount(), m_Skin.size());
    if (vertices == 0 || bones == 0)
        return m_CachedBoneBounds;

    // With blend shapes each vertex stands for a box: the vertex with every delta that names
    // it, each delta on its own.
    const bool shaped = !m_Shapes.vertices.empty();
    WorkingVectors minimum(vertices);
    WorkingVectors maximum(shaped ? vertices : 0);
    for (size_t v = 0; v < vertices; ++v)
        minimum[v] = positions.Load(v);
    if (shaped)
    {
        for (size_t v = 0; v < vertices; ++v)
            maximum[v] = minimum[v];
        for (const BlendShapeVertex& delta : m_Shapes.vertices)
        {
            if (delta.index >= vertices)
                continue;
            const Vector3f moved = positions.Load(delta.index) + delta.vertex;
            for (int axis = 0; axis < 3; ++axis)
            {
                minimum[delta.index][axis] = std::min(minimum[delta.index][axis], moved[axis]);
                maximum[delta.index][axis] = std::max(maximum[delta.index][axis], moved[axis]);
            }
        }
    }
    for (size_t v = 0; v < vertices; ++v)
        for (int i = 0; i < 4; ++i)
        {
            const int32_t bone = m_Skin[v].boneIndex[i];
            if (!(m_Skin[v].weight[i] > 0.0f) || bone < 0 || (size_t)bone >= bones)
                continue;
            m_CachedBoneBounds[bone].Encapsulate(TransformPoint(m_BindPose[bone], minimum[v]));
            if (shaped)
                m_CachedBoneBounds[bone].Encapsulate(TransformPoint(m_BindPose[bone], maximum[v]));
        }
    return m_CachedBoneBounds;
}
