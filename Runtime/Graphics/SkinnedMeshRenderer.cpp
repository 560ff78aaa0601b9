/*
 * Keeps a renderer's mesh, bones, blend shape weights and bounds, and turns them into skinned
 * vertices for drawing. Visibility changes put renderers on a shared list; UpdateAllSkinnedMeshes
 * walks it, lets PrepareSkin gather a job per renderer, waits for the animator's matrix jobs, then
 * submits the batch to the device. Render draws the resulting buffer and skins on the spot when
 * that buffer is absent or stale. Dirty flags link the steps: mesh changes set m_SourceDirty, and
 * uploading the source clears it. Bones come either from the transform list or, when that is
 * empty, from an animator bound on demand.
 */
#include "Runtime/Graphics/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BlendShapeDeformation.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Graphics/SkinJob.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Misc/IAnimation.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Renderers visible to a camera, active and enabled: the frame's pass skins these.
List<SkinnedMeshRenderer>& VisibleList()
{
    // A function-local static is built on first use, so the list exists whenever the first
    // renderer asks for it.
    static List<SkinnedMeshRenderer> list;
    return list;
}

// Up to this many bones the temporary matrices live on the stack.
const int kStackBones = 31;

// Temporary matrices: on the stack for few bones, else from the frame's allocator.
class TempMatrices
{
public:
    // 31 matrices still fit the stack array; 32 go to the heap. The stack array is part of the
    // object either way, so an instance takes that much stack even when it uses the heap.
    explicit TempMatrices(int count)
        : m_Heap(count > kStackBones ? static_cast<Matrix4x4f*>(MallocWithLabel(
                                           sizeof(Matrix4x4f) * (size_t)count, 16, kMemTempAlloc, 0, __FILE__, __LINE__))
                                     : nullptr)
    {
    }
    ~TempMatrices()
    {
        if (m_Heap != nullptr)
            FreeWithLabel(m_Heap, kMemTempAlloc);
    }
    // A copy would free the same heap block twice.
    TempMatrices(const TempMatrices&) = delete;
    TempMatrices& operator=(const TempMatrices&) = delete;
    Matrix4x4f* Get() { return m_Heap != nullptr ? m_Heap : m_Stack; }

private:
    Matrix4x4f m_Stack[kStackBones];
    Matrix4x4f* m_Heap;
};

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    return m;
}

void ReportFor(const Object* object, const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, object != nullptr ? object->GetInstanceID() : 0, 0);
}

// The layout of stream 0 the kernels read: floats, position first.
struct SourceLayout
{
    bool valid = false;
    bool hasNormals = false;
    bool hasTangents = false;
    int normalOffset = 0;
    int tangentOffset = 0;
};

// Position must be floats at offset 0 of stream 0, or the layout is invalid and PrepareSkin gives
// up. A normal or tangent that is in another stream or format is merely left out, and its offset
// stays 0, so test the has-flags before using an offset. A tangent needs exactly four floats,
// since the kernels read four.
SourceLayout ReadSourceLayout(const VertexData& data)
{
    SourceLayout layout;
    const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
    if (position.stream != 0 || position.offset != 0 || position.format != kChannelFormatFloat || position.dimension < 3)
        return layout;
    layout.valid = true;
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    if (normal.dimension >= 3 && normal.stream == 0 && normal.format == kChannelFormatFloat)
    {
        layout.hasNormals = true;
        layout.normalOffset = normal.offset;
    }
    const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
    if (tangent.dimension == 4 && tangent.stream == 0 && tangent.format == kChannelFormatFloat)
    {
        layout.hasTangents = true;
        layout.tangentOffset = tangent.offset;
    }
    return layout;
}

} // namespace

// m_SourceDirty starts true so that the first preparation uploads the mesh, and m_DirtyAABB so
// that the first bounds query computes a box.
SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_CachedMesh(nullptr), m_Animator(0), m_BlendShapeChannelCount(0),
      m_AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_Quality(0), m_UpdateWhenOffscreen(false), m_DirtyAABB(true),
      m_Visible(false), m_SourceDirty(true), m_SkinDirty(false), m_SkinVBOIsGPU(false), m_SkinVBO(nullptr),
      m_ChannelMask(0), m_Cloth(0), m_GPUSkinning(nullptr), m_MeshNode(this), m_VisibleNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The animator holds a callback with this object's raw address, so it has to be removed before
    // the object goes.
    ReleaseAnimatorBinding();
    // Deleted and cleared ahead of the vertex buffer: DeleteSkinVBO touches m_GPUSkinning when it
    // is non-null.
    if (m_GPUSkinning != nullptr)
    {
        if (GfxDevice* device = PeekGfxDevice())
            device->DeleteGPUSkinningInfo(m_GPUSkinning);
        m_GPUSkinning = nullptr;
    }
    DeleteSkinVBO();
    m_MeshNode.RemoveFromList();
    m_VisibleNode.RemoveFromList();
}

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.Align();
    // The weights travel through a std::vector, and only a reading transfer copies them back into
    // the member. Writing passes leave the member alone.
    std::vector<float> weights(m_BlendShapeWeights.begin(), m_BlendShapeWeights.end());
    transfer.Transfer(weights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        m_BlendShapeWeights.assign(weights.begin(), weights.end());
}
ORMEL_IMPLEMENT_TRANSFER(SkinnedMeshRenderer)

void SkinnedMeshRenderer::AfterLoad(AfterLoadMode mode)
{
    // Kept across repeated loads: one skinning object per renderer. Without a device it stays
    // null, and PrepareSkin then chooses the CPU.
    if (m_GPUSkinning == nullptr)
        if (GfxDevice* device = PeekGfxDevice())
            m_GPUSkinning = device->CreateGPUSkinningInfo();
    Super::AfterLoad(mode);
    UpdateCachedMesh();
    Ormel::GameObject* gameObject = GetGameObject();
    UpdateVisibleList(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    SetMatrixDirty();
    // Must follow UpdateCachedMesh, which sets the channel count. Two stored weights on a mesh
    // with five channels become five, the last three 0; surplus weights are cut.
    m_BlendShapeWeights.resize_initialized((size_t)m_BlendShapeChannelCount, 0.0f);
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // m_Visible is left as it is: a renderer that is activated again while still visible can
    // rejoin the list from UpdateRenderer.
    UpdateVisibleList(false);
    ReleaseAnimatorBinding();
}

// ---- Mesh, bones and settings ------------------------------------------------------------------

void SkinnedMeshRenderer::SetMesh(InstanceID mesh)
{
    m_Mesh.SetInstanceID(mesh);
    UpdateCachedMesh();
}

// Resolves the mesh reference into a raw pointer that the rest of the class uses. A changed mesh
// marks source, bounds and matrix dirty and moves this renderer to the new mesh's user list. The
// weight list is not resized here, which is why its readers test both its size and the channel
// count.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* resolved = dynamic_pptr_cast<Mesh>(PPtrToObject(m_Mesh.GetInstanceID()));
    if (resolved != m_CachedMesh)
    {
        m_SourceDirty = true;
        m_CachedMesh = resolved;
        SetBoundsDirty();
        SetMatrixDirty();
        m_MeshNode.RemoveFromList();
        if (resolved != nullptr)
            resolved->AddObjectUser(m_MeshNode);
    }
    m_BlendShapeChannelCount = m_CachedMesh != nullptr ? (int)m_CachedMesh->GetBlendShapeData().channels.size() : 0;
    // Skeleton indices are mapped from the mesh's bone name hashes, so they are dropped even for
    // the same mesh, whose bones may have been edited. The next use binds again.
    ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::SetBones(const std::vector<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    SetMatrixDirty();
}

// The space the bounds and skinned vertices are kept in. With no root bone set, or one that no
// longer resolves, the renderer's own transform serves.
Transform* SkinnedMeshRenderer::GetRootBone() const
{
    if (Transform* bone = m_RootBone.Resolve())
        return bone;
    return GetTransformForRendering();
}

void SkinnedMeshRenderer::SetRootBone(InstanceID transform)
{
    m_RootBone.SetInstanceID(transform);
    SetMatrixDirty();
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    // A stored quality of 0 defers to the current quality settings, or to 4 without them. Any
    // unsupported count ends as 4: a quality of 3 gives 4, for example.
    int bones = m_Quality;
    if (bones == 0)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        bones = quality != nullptr ? quality->GetCurrent().blendWeights : 4;
    }
    // No kernel skins with another count: its buffer would never be written.
    return bones == 1 || bones == 2 || bones == 4 ? bones : 4;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    SetMatrixDirty();
}

// Clearing the dirty flag makes the given box stick: UpdateTransformInfo would otherwise replace
// it with one worked out from the bones or the mesh.
void SkinnedMeshRenderer::SetStoredAABB(const AABB& box)
{
    m_AABB = box;
    m_DirtyAABB = false;
    SetMatrixDirty();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    // Both limits matter, as the list can be longer or shorter than the mesh's channels after a
    // mesh change. Outside either one the weight reads as 0.
    if (index < m_BlendShapeWeights.size() && index < (uint32_t)m_BlendShapeChannelCount)
        return m_BlendShapeWeights[index];
    return 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float weight)
{
    if (index >= (uint32_t)m_BlendShapeChannelCount)
    {
        ReportFor(this, FormatString("Array index (%d) is out of bounds (size=%d)", (int)index,
                                     (int)m_BlendShapeWeights.size()));
        return;
    }
    // The list can lag behind the mesh's channel count; it grows to the full count with zeros
    // before the write. With 1 weight and 4 channels, setting index 2 leaves 4 weights.
    if (index >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized((size_t)m_BlendShapeChannelCount, 0.0f);
    m_BlendShapeWeights[index] = weight;
}

// ---- Visibility --------------------------------------------------------------------------------

int SkinnedMeshRenderer::GetVisibleCount()
{
    return VisibleList().Count();
}

// Keeps list membership equal to visible, active and enabled together. The early return matters: a
// node already in the list must not be pushed again. Callers pass the active state, so Deactivate
// can force removal with false.
void SkinnedMeshRenderer::UpdateVisibleList(bool active)
{
    const bool member = m_Visible && active && IsEnabled();
    if (member == m_VisibleNode.IsInList())
        return;
    if (member)
        VisibleList().PushFront(m_VisibleNode);
    else
        m_VisibleNode.RemoveFromList();
}

void SkinnedMeshRenderer::OnBecameVisibleHandler()
{
    // Set before UpdateVisibleList, which reads it.
    m_Visible = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        SetMatrixDirty();
    Ormel::GameObject* gameObject = GetGameObject();
    UpdateVisibleList(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    // Pending until PrepareSkin clears it. If Render comes before the frame's pass has reached
    // this renderer, it sees the flag and skins at once, so the vertices are not from an older
    // pose.
    m_SkinDirty = true;
}

void SkinnedMeshRenderer::OnBecameInvisibleHandler()
{
    m_Visible = false;
    Ormel::GameObject* gameObject = GetGameObject();
    UpdateVisibleList(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    Ormel::GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    // Bones and a separate root can move while the renderer's own transform stays still, so these
    // renderers have their matrix and bounds marked dirty at each update.
    if (IsEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        SetNeedsUpdate(true);
        SetMatrixDirty();
    }
    UpdateVisibleList(active);
    Super::UpdateRenderer();
}

// ---- The animator binding ----------------------------------------------------------------------

Ormel::Component* SkinnedMeshRenderer::ResolveAnimator() const
{
    // The animator is held by instance ID rather than by pointer, so one that has since been
    // destroyed is looked up afresh instead of being followed through a stale address. The class
    // test guards the downcast.
    Object* object = m_Animator != 0 ? FindObjectByInstanceID(m_Animator) : nullptr;
    return object != nullptr && object->IsDerivedFrom(kClassAnimator) ? static_cast<Ormel::Component*>(object) : nullptr;
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int eventKind)
{
    // Event kind 3 drops the binding; other kinds are ignored.
    if (eventKind == 3)
        static_cast<SkinnedMeshRenderer*>(userData)->ReleaseAnimatorBinding();
}

// Maps the mesh's bones to the skeleton of the nearest animator, searching from this object up
// through its parents. On each failure m_SkeletonIndices ends empty and m_Animator 0, so callers
// test the index list to learn whether it worked.
void SkinnedMeshRenderer::BindAnimator()
{
    ReleaseAnimatorBinding();
    if (m_CachedMesh == nullptr)
        return;
    const dynamic_array<uint32_t>& hashes = m_CachedMesh->GetBoneNameHashes();
    // Hash i and bind pose i describe the same bone, so the two lists must have equal length.
    if (hashes.size() != m_CachedMesh->GetBindPoses().size())
    {
        ReportFor(m_CachedMesh, "Bones do not match bindpose.");
        return;
    }
    IAnimation* module = GetCorvaneAnimation();
    Ormel::Component* animator = nullptr;
    for (Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
         transform != nullptr && animator == nullptr; transform = transform->GetParent())
        if (Ormel::GameObject* owner = transform->GetGameObject())
            animator = owner->QueryComponent(kClassAnimator);
    if (animator == nullptr || module == nullptr)
        return;
    m_SkeletonIndices.resize_uninitialized(hashes.size());
    if (!module->MapBonesToSkeleton(*animator, hashes.data(), (int)hashes.size(), m_SkeletonIndices.data()))
    {
        m_SkeletonIndices.clear_dealloc();
        return;
    }
    // Set together with the callback and only after the mapping succeeded: a non-zero m_Animator
    // tells ReleaseAnimatorBinding that there is a callback to remove.
    m_Animator = animator->GetInstanceID();
    animator->AddEventCallback(OnAnimatorEvent, this);
}

void SkinnedMeshRenderer::ReleaseAnimatorBinding()
{
    // Cheap to call when nothing is bound, which lets mesh changes, deactivation and the
    // destructor call it without asking. An animator that no longer resolves is skipped, but the
    // indices and ID are still cleared.
    if (m_Animator == 0)
        return;
    if (Ormel::Component* animator = ResolveAnimator())
        animator->RemoveEventCallback(OnAnimatorEvent, this);
    m_SkeletonIndices.clear_dealloc();
    m_Animator = 0;
}

// ---- Bones and bounds --------------------------------------------------------------------------

bool SkinnedMeshRenderer::CalculateBoneWorldMatrices(Matrix4x4f* out, int n)
{
    // Fills n world matrices, one per bone. An empty bone list on a mesh with bind poses means
    // that the hierarchy has no bone transforms to read, so the matrices come from the animator,
    // bound here if needed. Returns false when there is no usable source or it covers fewer than n
    // bones.
    if (m_Bones.empty() && m_CachedMesh != nullptr && !m_CachedMesh->GetBindPoses().empty())
    {
        if (m_SkeletonIndices.empty())
            BindAnimator();
        Ormel::Component* animator = ResolveAnimator();
        IAnimation* module = GetCorvaneAnimation();
        if (m_SkeletonIndices.empty() || animator == nullptr || module == nullptr || n > (int)m_SkeletonIndices.size())
            return false;
        return module->GetBoneMatrices(*animator, m_SkeletonIndices.data(), n, out);
    }
    if (n == 0 || n > (int)m_Bones.size())
        return false;
    // One resolved bone is enough for success; those that do not resolve get identity. With three
    // bones and the middle one gone, the result is {bone 0, identity, bone 2} and true.
    bool resolved = false;
    for (int i = 0; i < n; ++i)
        if (Transform* bone = m_Bones[i].Resolve())
        {
            out[i] = bone->GetLocalToWorldMatrix();
            resolved = true;
        }
        else
            Matrix4x4SetIdentity(out[i]);
    return resolved;
}

// Works in place: out first receives the bones' world matrices, then each is combined with the
// base and its bind pose. Callers must have a cached mesh, which is read without a test. Too few
// bind poses for n bones means none are used at all.
bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int n)
{
    if (!CalculateBoneWorldMatrices(out, n))
        return false;
    const dynamic_array<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindPoses();
    if ((int)bindPoses.size() >= n)
        MultiplyMatrixArrayWithBase(&base, out, bindPoses.data(), out, (size_t)n);
    else
        MultiplyMatrixArrayWithBase(&base, out, nullptr, out, (size_t)n);
    return true;
}

// Joins the boxes of the vertices each bone moves, carried by that bone's matrix; the result is in
// whatever space the matrices lead to. World matrices give a world box, root-relative ones a
// root-local box. Fails if a vertex could name a bone at or past n, since its motion would not be
// covered.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* matrices, int n, AABB& out)
{
    if (m_CachedMesh == nullptr || m_CachedMesh->GetMaxBoneIndex() >= n)
        return false;
    const dynamic_array<BoneBounds>& boxes = m_CachedMesh->GetCachedBoneBounds();
    if ((int)boxes.size() < n)
        return false;
    MinMaxAABB result;
    for (int i = 0; i < n; ++i)
    {
        // A bone that moves no vertex has an empty box.
        if (boxes[i].IsEmpty())
            continue;
        AABB moved;
        TransformAABB(boxes[i].ToAABB(), matrices[i], moved);
        result.Encapsulate(moved.GetMin());
        result.Encapsulate(moved.GetMax());
    }
    out = result.ToAABB();
    return true;
}

// The bones' current pose, expressed in the root's space. Needs a mesh with bind poses; otherwise
// it returns false and leaves the output alone.
bool SkinnedMeshRenderer::CalculateRootLocalBounds(AABB& out)
{
    const int n = m_CachedMesh != nullptr ? (int)m_CachedMesh->GetBindPoses().size() : 0;
    if (n == 0)
        return false;
    TempMatrices matrices(n);
    if (!CalculateBoneWorldMatrices(matrices.Get(), n))
        return false;
    Transform* root = GetRootBone();
    const Matrix4x4f worldToRoot = root != nullptr ? root->GetWorldToLocalMatrix() : IdentityMatrix();
    for (int i = 0; i < n; ++i)
    {
        // The product goes to a separate matrix first, so that the multiplication does not
        // overwrite an operand it is still reading.
        Matrix4x4f local;
        MultiplyMatrices4x4(&worldToRoot, &matrices.Get()[i], &local);
        matrices.Get()[i] = local;
    }
    return CalculateBoneBounds(matrices.Get(), n, out);
}

// Derives the world matrix and both bounding boxes from the root bone. The matrix has to agree
// with the space PrepareSkin puts the vertices in, so a change to one needs the same change in the
// other.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    Transform* root = GetRootBone();
    Vector3f position(0, 0, 0);
    Quaternionf rotation = Quaternionf::identity();
    const TransformScaleKind kind =
        root != nullptr ? root->GetWorldPositionRotationAndScaleKind(position, rotation) : kNoScaleTransform;
    const bool boneSpace = m_CachedMesh == nullptr || !m_CachedMesh->GetSkin().empty();
    Matrix4x4f rootMatrix;
    if (root != nullptr)
        rootMatrix = root->GetLocalToWorldMatrix();
    else
        Matrix4x4SetIdentity(rootMatrix);
    // Skinned vertices already include the bones' scale and are relative to the root's position
    // and rotation, so the matrix restores only these two. A vertex posed at world x = 7 under an
    // unrotated root at x = 5 is stored as 2 and drawn at 5 + 2 = 7. Adding the root's scale would
    // apply scale twice.
    if (boneSpace || kind == kNoScaleTransform)
    {
        Matrix4x4SetTR(info.worldMatrix, position, rotation);
        info.invScale = 1.0f;
        info.transformType = kind & kOddNegativeScaleTransform;
    }
    else
    {
        // Vertices without bones stay in mesh space, so the full matrix with its scale is needed.
        // A uniform scale of 2 gives an invScale of 0.5.
        info.worldMatrix = rootMatrix;
        float uniformScale = 1.0f;
        info.transformType = (TransformType)ComputeTransformType(rootMatrix, uniformScale, 0.00001f);
        info.invScale = 1.0f / uniformScale;
    }
    if (GetBonesPerVertex() != 1)
        info.transformType |= 2;

    // Fresh bounds from the posed bones on each call. The early return keeps this box out of
    // m_AABB, so the stored box survives; if the bones cannot be read, the code below uses the
    // stored box after all.
    if (m_UpdateWhenOffscreen && boneSpace && m_CachedMesh != nullptr)
    {
        const int n = (int)m_CachedMesh->GetBindPoses().size();
        if (n > 0)
        {
            TempMatrices matrices(n);
            AABB world;
            if (CalculateBoneWorldMatrices(matrices.Get(), n) && CalculateBoneBounds(matrices.Get(), n, world))
            {
                info.worldAABB = world;
                InverseTransformAABBByPose(world, position, rotation, info.localAABB);
                return;
            }
        }
    }
    // The stored box is root-local and computed once. When the bones give no box, a zero one
    // stands in and the flag stays set, so the next call tries again.
    if (m_DirtyAABB)
    {
        if (boneSpace || m_CachedMesh == nullptr)
        {
            AABB box;
            if (CalculateRootLocalBounds(box))
            {
                m_AABB = box;
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        }
        else
        {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        }
    }
    // The stored box is in the root's scaled space, while localAABB belongs to the pose without
    // scale. Multiplying the inverse pose by the root matrix leaves the scale alone: with a
    // uniform scale of 2, a box reaching from -1 to 1 becomes -2 to 2.
    if (kind != kNoScaleTransform)
    {
        TransformAABB(m_AABB, rootMatrix, info.worldAABB);
        Matrix4x4f inverse, local;
        Matrix4x4SetTRInverse(inverse, position, rotation);
        MultiplyMatrices4x4(&inverse, &rootMatrix, &local);
        TransformAABB(m_AABB, local, info.localAABB);
    }
    else
    {
        // With no scale the two spaces coincide, and the box is taken over unchanged.
        info.localAABB = m_AABB;
        TransformAABBByPose(m_AABB, position, rotation, info.worldAABB);
    }
}

// ---- Skinning ----------------------------------------------------------------------------------

void SkinnedMeshRenderer::DeleteSkinVBO()
{
    if (m_SkinVBO == nullptr)
        return;
    if (GfxDevice* device = PeekGfxDevice())
        device->DeleteVBO(m_SkinVBO);
    m_SkinVBO = nullptr;
    // The null destination makes the next device-skinned preparation set up the skinning object
    // again for its new buffer.
    if (m_GPUSkinning != nullptr)
        m_GPUSkinning->SetDestVBO(nullptr);
}

// Makes sure m_SkinVBO exists, is of the kind the job needs and holds the mesh's data. Returns
// false when there is nothing to deform or no buffer can be had.
bool SkinnedMeshRenderer::PrepareVBO(bool skinned, bool blendActive, bool gpu, int flags)
{
    if (!skinned && !blendActive)
        return false;
    // A buffer the device writes is made anew for CPU writes and the other way round, also
    // when blend shapes become active: only CPU jobs apply them.
    if (m_SkinVBO != nullptr && m_SkinVBOIsGPU != gpu)
        DeleteSkinVBO();
    bool created = false;
    if (m_SkinVBO == nullptr)
    {
        // With the lowest flag bit set, a buffer is not created here, and the preparation fails
        // unless one of the right kind already exists.
        if ((flags & 1) != 0)
            return false;
        m_SkinVBO = GetGfxDevice().CreateVBO();
        if (m_SkinVBO == nullptr)
            return false;
        // Stream 0 is rewritten at each CPU skinning, hence dynamic; the indices come from the
        // mesh and do not change with the pose.
        if (!gpu)
            m_SkinVBO->SetVertexStreamMode(0, kStreamModeDynamic);
        m_SkinVBO->SetIndicesDynamic(false);
        m_SkinVBOIsGPU = gpu;
        created = true;
    }
    if (gpu)
    {
        // m_SourceDirty stays set on this path: PrepareSkin still reads it to decide whether the
        // device's skinning source needs refreshing, and clears it afterwards.
        if (created || m_SourceDirty)
            m_CachedMesh->UploadToVBO(m_ChannelMask, *m_SkinVBO);
        return true;
    }
    if (created || m_SourceDirty || m_SkinVBO->IsVertexBufferLost())
        m_CachedMesh->UploadToVBO(m_ChannelMask, *m_SkinVBO);
    m_SourceDirty = false;
    return true;
}

// Fills a zeroed job from the mesh, the weights and the current pose. True hands the caller a job
// whose matrix block must reach SubmitSkin; on the failures after allocation the block is freed
// here. If animatorJob is given and a skeleton pose is found, the skin matrices are not yet
// written on return: the caller has to run that job before submitting.
bool SkinnedMeshRenderer::PrepareSkin(uint32_t channels, int flags, SkinJob& job, AnimatorSkinJob* animatorJob)
{
    m_SkinDirty = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    const int boneCount = (int)mesh->GetBindPoses().size();
    const dynamic_array<float>& weights = m_BlendShapeWeights;
    const int channelCount = m_BlendShapeChannelCount;
    int activeBlendShapes = 0;
    // Scans from the end for the last channel in use, because the job applies a prefix of the
    // list. If 40 and 10 are above the threshold, the weights {0, 40, 0, 10, 0} give 4, and the
    // zeros in between go along.
    for (int i = std::min(channelCount, (int)weights.size()) - 1; i >= 0; --i)
        if (weights[i] > kBlendShapeWeightEpsilon)
        {
            activeBlendShapes = i + 1;
            break;
        }
    bool skinned = false;
    bool blendActive = channelCount != 0;
    if (boneCount >= 1)
    {
        if (mesh->GetMaxBoneIndex() >= boneCount)
        {
            ReportFor(this, "Bone influences do not match bones.");
            return false;
        }
        skinned = !mesh->GetSkin().empty();
        // With bones, idle blend shapes can be dropped, since the bones write the vertices anyway.
        // Without bones the job has to run even at zero weights: its plain copy brings the buffer
        // back to the rest shape after a weight returns to 0.
        blendActive = skinned ? activeBlendShapes > 0 : channelCount != 0;
    }
    const PlayerSettings* player = GetPlayerSettingsPtr();
    // The device skins only when everything it depends on holds: no cloth, the player setting, the
    // caller's consent, and bones without active blend shapes.
    const bool gpu = m_Cloth == 0 && m_GPUSkinning != nullptr && player != nullptr && player->gpuSkinning &&
                     (flags & kSkinAllowGPU) != 0 && skinned && !blendActive;

    const VertexData& vertices = mesh->GetVertexData();
    const SourceLayout layout = ReadSourceLayout(vertices);
    const uint32_t vertexCount = mesh->GetVertexCount();
    if (!layout.valid || vertexCount == 0 || vertices.GetDataPtr() == nullptr)
        return false;
    // A stored skin may hold another count of influences than the vertices: the kernels read
    // one per vertex.
    if (skinned && mesh->GetSkin().size() != vertexCount)
    {
        ReportFor(this, FormatString("Skinned mesh '%s' has %u bone influences for %u vertices", mesh->GetName(),
                                     (unsigned)mesh->GetSkin().size(), (unsigned)vertexCount));
        return false;
    }
    (void)channels;
    // The buffer is filled with every channel the mesh offers, not just those asked for, so it
    // need not be rebuilt when another draw wants more.
    m_ChannelMask = mesh->GetAvailableChannels();
    if (!PrepareVBO(skinned, blendActive, gpu, flags))
        return false;

    // Both counts must be in place before AllocateMatrices, which sizes the block from them.
    job.boneCount = skinned ? boneCount : 0;
    job.activeBlendShapes = blendActive ? std::min(activeBlendShapes, channelCount) : 0;
    job.vertexCount = (int32_t)vertexCount;
    job.gpu = gpu ? 1 : 0;
    job.AllocateMatrices();
    // A failed allocation sets the counts to 0, so a changed bone count reveals it. For a job
    // without bones the counts still match and it goes on with no blend shapes.
    if (job.boneCount != (skinned ? boneCount : 0))
        return false;

    int bonesPerVertex = 0;
    if (skinned)
    {
        bonesPerVertex = GetBonesPerVertex();
        job.bonesPerVertex = bonesPerVertex;
        job.influences = mesh->GetBoneWeights(bonesPerVertex);
        Transform* root = GetRootBone();
        const Vector3f rootPosition = root != nullptr ? root->GetWorldPosition() : Vector3f(0, 0, 0);
        Matrix4x4f base;
        // The base moves bones into the space the vertices are kept in. Translation alone keeps
        // world orientation, used for CPU buffers while playing; otherwise the root's rotation is
        // removed too, matching UpdateTransformInfo.
        if ((flags & kSkinBaseTranslationOnly) != 0)
            Matrix4x4SetTranslate(base, -rootPosition);
        else
            Matrix4x4SetTRInverse(base, rootPosition,
                                  root != nullptr ? root->GetWorldRotation() : Quaternionf::identity());
        bool viaAnimator = false;
        if (animatorJob != nullptr && m_Bones.empty() && !mesh->GetBindPoses().empty())
        {
            // Binding happens here, on the calling thread, so that the matrix job receives a ready
            // index list.
            if (m_SkeletonIndices.empty())
                BindAnimator();
            if (m_SkeletonIndices.empty())
            {
                job.FreeMatrices();
                return false;
            }
            Ormel::Component* animator = ResolveAnimator();
            IAnimation* module = GetCorvaneAnimation();
            const void* pose = animator != nullptr && module != nullptr ? module->GetSkeletonPose(*animator) : nullptr;
            if (pose != nullptr)
            {
                animatorJob->skeletonPose = pose;
                animatorJob->skeletonIndices = m_SkeletonIndices.data();
                animatorJob->baseMatrix = base;
                animatorJob->boneCount = std::min(boneCount, (int)m_SkeletonIndices.size());
                animatorJob->bindPoses = mesh->GetBindPoses().data();
                // The matrix job writes straight into the job's block. The pointer stays good when
                // the record is copied into a list, because a copy shares the same block.
                animatorJob->skinMatrices = job.skinMatrices;
                viaAnimator = true;
            }
        }
        // Without a skeleton pose the matrices are computed right away on this thread.
        if (!viaAnimator && !CalculateSkinMatrices(base, job.skinMatrices, boneCount))
        {
            job.FreeMatrices();
            return false;
        }
    }
    if (job.activeBlendShapes > 0)
    {
        // The weights are copied into the job's block, so later changes to the renderer's list do
        // not reach a job already prepared. The shape data stays the mesh's own and is only
        // pointed at.
        std::memcpy(job.blendWeights, weights.data(), sizeof(float) * (size_t)job.activeBlendShapes);
        job.blendShapeData = &mesh->GetBlendShapeData();
    }

    const StreamInfo& stream = vertices.GetStream(0);
    job.sourceVertices = vertices.GetDataPtr() + stream.offset;
    // Equal strides are a condition for the packed kernels.
    job.sourceStride = job.destinationStride = (int32_t)stream.stride;
    // Extra channels are reported, but the job carries on.
    if ((stream.channelMask & ~0x23u) != 0)
        ErrorString(FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask "
                                 "was %x",
                                 stream.channelMask)
                        .c_str());
    if (!gpu)
    {
        job.hasNormals = layout.hasNormals ? 1 : 0;
        job.hasTangents = layout.hasTangents ? 1 : 0;
        job.normalOffset = layout.normalOffset;
        job.tangentOffset = layout.tangentOffset;
        // Without this flag the destination stays null here, and the device supplies the mapped
        // buffer. The CPU buffer holds whole vertices: 100 of 40 bytes make 4000. It must not be
        // resized while the job may still write to it.
        if ((flags & kSkinIntoCPUBuffer) != 0)
        {
            m_CPUSkinBuffer.resize_uninitialized((size_t)stream.stride * vertexCount);
            job.destination = m_CPUSkinBuffer.data();
        }
    }
    else
    {
        // The skinning object keeps its source data between frames, so this runs only for a new
        // destination buffer or a changed mesh; other frames send just the bone matrices.
        if (m_GPUSkinning->GetDestVBO() == nullptr || m_SourceDirty)
        {
            m_GPUSkinning->SetVertexCount((int)vertexCount);
            m_GPUSkinning->SetChannelMask(stream.channelMask & 0x23u);
            m_GPUSkinning->SetStride((int)stream.stride);
            m_GPUSkinning->SetDestVBO(m_SkinVBO);
            m_GPUSkinning->SetBonesPerVertex(bonesPerVertex);
            GetGfxDevice().UpdateSkinSourceData(m_GPUSkinning, job.sourceVertices,
                                                static_cast<const BoneInfluence*>(job.influences), m_SourceDirty);
        }
        job.gpuSkinning = m_GPUSkinning;
        m_SourceDirty = false;
    }
    return true;
}

// Hands a prepared job to the device, which from then on owns a CPU job's matrix block. Call it
// between BeginSkinning and EndSkinning.
void SkinnedMeshRenderer::SubmitSkin(SkinJob& job, bool lastGPUJob, uint32_t fence, int flags)
{
    GfxDevice& device = GetGfxDevice();
    if (job.gpu != 0)
    {
        // The matrices are passed on before the block is freed; device jobs need it no longer
        // after this call. Their counters are raised here.
        device.UpdateSkinBonePoses(job.gpuSkinning, job.boneCount, job.skinMatrices);
        job.FreeMatrices();
        device.SkinOnGPU(job.gpuSkinning, lastGPUJob);
        GfxFrameCounters& counters = device.GetFrameStats().GetCounters();
        ++counters.skinnedMeshes;
        counters.skinnedVertices += job.vertexCount;
        return;
    }
    // The job reads the mesh's own vertices and influences, so the mesh is given the fence that is
    // inserted after the batch.
    if (m_CachedMesh != nullptr)
        m_CachedMesh->SetCurrentCPUFence(fence);
    device.SkinMesh(job, (flags & kSkinIntoCPUBuffer) != 0 ? nullptr : m_SkinVBO);
}

// Skins this one renderer immediately for Render. Flags of 0 rule out device skinning, so a buffer
// made for the device is replaced by a CPU one, and the null animator job makes the matrices ready
// before submission. EndSkinning and the fence follow even when preparation fails, to keep the
// calls paired.
bool SkinnedMeshRenderer::SkinNow(uint32_t channels)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(1);
    SkinJob job = SkinJob::Zeroed();
    const bool prepared = PrepareSkin(channels, 0, job, nullptr);
    if (prepared)
        SubmitSkin(job, false, fence, 0);
    device.EndSkinning();
    device.InsertCPUFence();
    return prepared;
}

// Mode 0 takes the renderers whose cloth is playing, other modes take the rest. Mode 1 skins into
// vertex buffers and may use the device; the others write CPU buffers. Renderers that fail to
// prepare are skipped, and the skinned ones are appended to the list if the caller gave one.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int mode, std::vector<SkinnedMeshRenderer*>* skinned)
{
    const int count = VisibleList().Count();
    if (count == 0)
        return;
    const bool playing = IsWorldPlaying();
    const int flags = mode == 1 ? kSkinAllowGPU : playing ? kSkinIntoCPUBuffer | kSkinBaseTranslationOnly
                                                          : kSkinIntoCPUBuffer;
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinJob> jobs(kMemTempAlloc);
    dynamic_array<AnimatorSkinJob> animatorJobs(kMemTempAlloc);
    // Three parallel steps share these lists: renderers[i] and jobs[i] belong together, while
    // animatorJobs holds just those that need one. It is filled completely before its elements'
    // addresses go to the scheduler, as growth would move them.
    renderers.reserve((size_t)count);
    jobs.reserve((size_t)count);
    animatorJobs.reserve((size_t)count);
    int lastGPUJob = -1;
    for (ListNode<SkinnedMeshRenderer>* node = VisibleList().Begin(); node != VisibleList().End(); node = node->GetNext())
    {
        SkinnedMeshRenderer* renderer = node->GetOwner();
        const bool clothPlaying = renderer->m_Cloth != 0 && playing;
        // With mode 0, a renderer without cloth gives false != true and is passed over; with mode
        // 1 it gives false != false and is taken.
        if (clothPlaying != (mode == 0))
            continue;
        SkinJob job = SkinJob::Zeroed();
        AnimatorSkinJob animatorJob = {};
        if (!renderer->PrepareSkin(renderer->m_ChannelMask, flags, job, &animatorJob))
            continue;
        renderers.push_back(renderer);
        jobs.push_back(job);
        if (animatorJob.skeletonPose != nullptr)
            animatorJobs.push_back(animatorJob);
        // Remembers the index of the last device job, so that SubmitSkin can tell the device where
        // the batch ends.
        if (job.gpu != 0)
            lastGPUJob = (int)jobs.size() - 1;
    }
    IAnimation* module = GetCorvaneAnimation();
    JobFunc skinMatrixJob = !animatorJobs.empty() && module != nullptr ? module->GetSkinningJob() : nullptr;
    if (skinMatrixJob != nullptr)
    {
        JobScheduler* scheduler = GetJobScheduler();
        const JobGroupID group = scheduler != nullptr ? scheduler->BeginGroup((int)animatorJobs.size()) : -1;
        // Runs a job inline when there is no group or the scheduler declines it, so each matrix
        // set gets written either way.
        for (AnimatorSkinJob& animatorJob : animatorJobs)
            if (group == -1 || !scheduler->SubmitJob(group, skinMatrixJob, &animatorJob, nullptr))
                skinMatrixJob(&animatorJob);
        // The matrices must be complete before submission, because skinning reads them.
        if (group != -1)
            scheduler->WaitForGroup(group);
    }
    if (renderers.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    // Taken before the batch starts and inserted after it ends, so meshes are marked with the
    // fence that covers their jobs.
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning((int)renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->SubmitSkin(jobs[i], (int)i == lastGPUJob, fence, flags);
    device.EndSkinning();
    device.InsertCPUFence();
    // Cloth gets its vertices only after EndSkinning. Absent normals or tangents are passed as
    // null, and the stride spans the whole interleaved vertex.
    if (mode == 0)
        if (IPhysics* physics = GetPhysicsModule())
            for (size_t i = 0; i < renderers.size(); ++i)
            {
                SkinnedMeshRenderer& renderer = *renderers[i];
                Object* cloth = FindObjectByInstanceID(renderer.m_Cloth);
                if (cloth == nullptr || !cloth->IsDerivedFrom(kClassSkinnedCloth) || renderer.m_CPUSkinBuffer.empty())
                    continue;
                const uint8_t* vertices = renderer.m_CPUSkinBuffer.data();
                const SkinJob& job = jobs[i];
                // The cloth classes derive from Object along one line of single inheritance:
                // the object is the cloth at the same address.
                physics->SetSkinnedClothVertices(*reinterpret_cast<Ormel::SkinnedCloth*>(cloth), vertices,
                                                 job.hasNormals ? vertices + job.normalOffset : nullptr,
                                                 job.hasTangents ? vertices + job.tangentOffset : nullptr,
                                                 (size_t)job.sourceStride);
            }
    if (skinned != nullptr)
        skinned->insert(skinned->end(), renderers.begin(), renderers.end());
}

// Copies CPU-skinned vertices into stream 0 of the vertex buffers. Renderers with no CPU result,
// no buffer or a failed mapping are skipped, and the rest still go through. Source and stream must
// share one vertex layout, as the bytes are copied as a single block.
void SkinnedMeshRenderer::UploadCPUSkinnedVertices(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer->m_CPUSkinBuffer.empty() || renderer->m_SkinVBO == nullptr)
            continue;
        VertexStreamData mapped;
        if (!renderer->m_SkinVBO->MapVertexStream(mapped, 0))
            continue;
        std::memcpy(mapped.buffer, renderer->m_CPUSkinBuffer.data(), renderer->m_CPUSkinBuffer.size());
        renderer->m_SkinVBO->UnmapVertexStream(0);
    }
}

// Draws one submesh from the skinned buffer. Normally the frame's pass has filled it; the skinning
// here covers a renderer that has just become visible, a changed mesh and a lost or absent buffer.
// If that fails, nothing is drawn.
void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelMap& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetSkin().empty() && mesh->GetBlendShapeData().channels.empty())
    {
        ReportFor(this, "SkinnedMeshRenderer requires a mesh with skinning or blendshape information.");
        return;
    }
    uint32_t requested = channels.sourceMask;
    if (m_Cloth != 0)
        requested |= 1u << kShaderChannelNormal;
    if (m_SkinDirty || m_SourceDirty || m_SkinVBO == nullptr || m_SkinVBO->IsVertexBufferLost())
        if (!SkinNow(requested))
            return;
    if (m_SkinVBO != nullptr)
        DrawVBOSubMesh(*m_SkinVBO, *mesh, channels, subsetIndex);
}

// ---- Messages ----------------------------------------------------------------------------------

void SkinnedMeshRenderer::OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->SetMatrixDirty();
}

void SkinnedMeshRenderer::OnBecameVisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnBecameVisibleHandler();
}

void SkinnedMeshRenderer::OnBecameInvisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnBecameInvisibleHandler();
}

void SkinnedMeshRenderer::OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
{
    SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(receiver);
    // The cached pointer is raw and would dangle once the mesh is gone. m_Mesh keeps its ID, so a
    // later UpdateCachedMesh can resolve it again.
    renderer->m_CachedMesh = nullptr;
    renderer->m_BlendShapeChannelCount = 0;
    renderer->m_MeshNode.RemoveFromList();
}

void SkinnedMeshRenderer::OnDidModifyMesh(Object* receiver, int, MessageData&)
{
    // The next preparation uploads the mesh again, and Render will skin by itself if no pass does
    // so first.
    static_cast<SkinnedMeshRenderer*>(receiver)->m_SourceDirty = true;
}

void RegisterBlendShapeBinding(bool registered);

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassSkinnedMeshRenderer, kTransformChanged, OnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassSkinnedMeshRenderer, kBecameVisible, OnBecameVisible, kMessageParameterNone);
    RegisterMessageHandler(kClassSkinnedMeshRenderer, kBecameInvisible, OnBecameInvisible, kMessageParameterNone);
    RegisterMessageHandler(kClassSkinnedMeshRenderer, kDidModifyMeshDelete, OnDidModifyMeshDelete, kClassMesh);
    RegisterMessageHandler(kClassSkinnedMeshRenderer, kDidModifyMesh, OnDidModifyMesh, kMessageParameterNone);
    // Data stored under the earlier field name is read into m_Mesh, the name Transfer uses.
    RegisterRenamedField("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterRenamedField("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterBlendShapeBinding(true);
}

void SkinnedMeshRenderer::CleanupClass()
{
    // Undoes the registration made in InitializeClass.
    RegisterBlendShapeBinding(false);
}

ORMEL_IMPLEMENT_CLASS(SkinnedMeshRenderer, SkinnedMeshRenderer::InitializeClass, nullptr,
                      SkinnedMeshRenderer::CleanupClass);
