/*
 * Gives skinning the node matrices of an animator's skeleton. MapBonesToSkeleton turns bone name
 * hashes into node indices, which GetBoneMatrices and SkinMatricesJob then use to pick nodes from
 * a global pose; both build their matrices with NodeMatrix. GetBoneMatrices refuses an index
 * outside the pose, while the job puts an identity in its place. The interface object has no state
 * of its own; the one registered instance is owned by s_Registered.
 */
#include "Runtime/Animation/CorvaneAnimation.h"

#include <cmath>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animator/corvane/CorvaneAllocator.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace corvaneanimation
{
typedef corvane::skeleton::SkeletonPose SkeletonPose;

// Owned here: made by the first registration, deleted by the unregistration, and null in between.
CorvaneAnimation* s_Registered = nullptr;

// The class check is what makes the cast valid. For another kind of component the result is null,
// which the callers turn into a null or false result.
Animator* AsAnimator(Ormel::Component& component)
{
    return component.IsDerivedFrom(kClassAnimator) ? static_cast<Animator*>(&component) : nullptr;
}

// The matrix of a node's translation, normalised rotation and scale. A rotation of zero length,
// which only damaged data gives, is taken as the identity.
void NodeMatrix(const corvane::xform& x, Matrix4x4f& out)
{
    // The squares can overflow to infinity or carry a value that is not a number; both end in the
    // identity too. A rotation of (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    const float length = std::sqrt(x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w);
    const Quaternionf q = length > 0.0f && std::isfinite(length)
                              ? Quaternionf(x.q.x / length, x.q.y / length, x.q.z / length, x.q.w / length)
                              : Quaternionf::identity();
    Matrix4x4SetTRS(out, Vector3f(x.t.x, x.t.y, x.t.z), q, Vector3f(x.s.x, x.s.y, x.s.z));
}

// Every index names a node of the pose.
bool FillFromPose(const SkeletonPose& pose, const uint16_t* indices, int count, Matrix4x4f* out)
{
    const corvane::xform* nodes = pose.m_X.Get();
    // All indices are checked before the first matrix is written, so a failed call leaves the
    // output untouched.
    for (int i = 0; i < count; ++i)
        if (indices[i] >= pose.m_Count || nodes == nullptr)
            return false;
    for (int i = 0; i < count; ++i)
        NodeMatrix(nodes[indices[i]], out[i]);
    return true;
}
} // namespace corvaneanimation

// Hands out the animator's own pose as an untyped pointer, not a copy. SkinMatricesJob casts its
// job's pose pointer back to SkeletonPose, so the type returned here and that cast must change
// together.
const void* CorvaneAnimation::GetSkeletonPose(Ormel::Component& animator)
{
    Animator* found = corvaneanimation::AsAnimator(animator);
    return found != nullptr ? found->GetSkeletonPoseOutput() : nullptr;
}

bool CorvaneAnimation::GetBoneMatrices(Ormel::Component& animator, const uint16_t* skeletonIndices, int count,
                                       Matrix4x4f* out)
{
    Animator* found = corvaneanimation::AsAnimator(animator);
    if (found == nullptr)
        return false;
    // Once there is a global pose its answer is final: an index outside it gives false and does
    // not fall through to the default pose.
    if (const corvane::skeleton::SkeletonPose* pose = found->GetSkeletonPoseOutput())
        return corvaneanimation::FillFromPose(*pose, skeletonIndices, count, out);

    const corvane::animation::AvatarConstant* avatar = found->GetAvatarConstant();
    // An animator that cannot bind (inactive) still has its avatar's skeleton.
    if (avatar == nullptr)
        if (Avatar* asset = found->GetAvatar())
            avatar = asset->GetAsset();
    const corvane::skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    // The root placement below writes node 0, so a skeleton without nodes has to stop here.
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return false;
    corvane::memory::CorvaneAllocator temporary(kMemTempAlloc);
    corvane::skeleton::SkeletonPose* local = corvane::skeleton::CreateSkeletonPose(*skeleton, temporary);
    corvane::skeleton::SkeletonPose* global = corvane::skeleton::CreateSkeletonPose(*skeleton, temporary);
    bool filled = false;
    if (local != nullptr && global != nullptr)
    {
        // The default pose is copied because its root is about to be overwritten, and the avatar's
        // constant must keep its own.
        if (const corvane::skeleton::SkeletonPose* defaults = avatar->m_DefaultPose.Get())
            corvane::skeleton::SkeletonPoseCopy(*defaults, *local);
        // The animator's world transform replaces the root's default pose, and computing the
        // global pose carries it down to the other nodes. Without a game object or transform the
        // root keeps what it had, and the matrices are not placed in the world.
        if (Transform* transform = found->GetGameObject() != nullptr ? found->GetGameObject()->GetTransform() : nullptr)
        {
            const Vector3f position = transform->GetWorldPosition();
            const Quaternionf rotation = transform->GetWorldRotation();
            const Vector3f scale = transform->GetWorldScale();
            corvane::xform& root = local->m_X.Get()[0];
            root.t = corvane::float4{position.x, position.y, position.z, 0.0f};
            root.q = corvane::float4{rotation.x, rotation.y, rotation.z, rotation.w};
            root.s = corvane::float4{scale.x, scale.y, scale.z, 1.0f};
        }
        corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
        filled = corvaneanimation::FillFromPose(*global, skeletonIndices, count, out);
    }
    corvane::skeleton::DestroySkeletonPose(global, temporary);
    corvane::skeleton::DestroySkeletonPose(local, temporary);
    return filled;
}

JobFunc CorvaneAnimation::GetSkinningJob()
{
    return SkinMatricesJob;
}

// Works only for an animator without a transform hierarchy and, unlike GetBoneMatrices, only with
// the constant the animator has bound. Indices are written as they are found, so after a false
// result the output may be partly filled and must not be used.
bool CorvaneAnimation::MapBonesToSkeleton(Ormel::Component& animator, const uint32_t* boneNameHashes, int count,
                                          uint16_t* outSkeletonIndices)
{
    Animator* found = corvaneanimation::AsAnimator(animator);
    if (found == nullptr || found->GetHasTransformHierarchy())
        return false;
    const corvane::animation::AvatarConstant* avatar = found->GetAvatarConstant();
    const corvane::skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (int i = 0; i < count; ++i)
    {
        const int32_t node = corvane::skeleton::FindSkeletonNodeIndex(skeleton, boneNameHashes[i]);
        // Node indices are 16-bit: a node past them cannot be skinned either.
        if (node < 0 || node > 0xFFFF)
        {
            // Named after the avatar and attached to it; an animator bound without one (its own
            // default constant) names itself.
            const Avatar* asset = found->GetAvatar();
            const Object& named = asset != nullptr ? static_cast<const Object&>(*asset) : animator;
            ReportLogMessage(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease "
                                          "check if the Avatar is generated in optimized mode, or if the Avatar is "
                                          "valid for the attached SkinnedMeshRenderer.",
                                          named.GetName())
                                 .c_str(),
                             0, "", __LINE__, kLogModeError, named.GetInstanceID(), 0);
            return false;
        }
        outSkeletonIndices[i] = (uint16_t)node;
    }
    return true;
}

// The indices and matrices arrays must hold boneCount entries. The result is always null; the
// output is the job's skinMatrices.
void* SkinMatricesJob(void* userData)
{
    AnimatorSkinJob& job = *static_cast<AnimatorSkinJob*>(userData);
    const corvane::skeleton::SkeletonPose* pose = static_cast<const corvane::skeleton::SkeletonPose*>(job.skeletonPose);
    const corvane::xform* nodes = pose != nullptr ? pose->m_X.Get() : nullptr;
    if (job.boneCount <= 0)
        return nullptr;
    for (int i = 0; i < job.boneCount; ++i)
    {
        // A missing pose or an index past its end gives an identity node, so every output slot is
        // still written and the bone follows the base matrix alone.
        const uint16_t node = job.skeletonIndices[i];
        if (nodes != nullptr && node < pose->m_Count)
            corvaneanimation::NodeMatrix(nodes[node], job.skinMatrices[i]);
        else
            Matrix4x4SetIdentity(job.skinMatrices[i]);
    }
    // The node matrices are both input and output here, so no second array is needed.
    if (job.bindPoses != nullptr)
        MultiplyMatrixArrayWithBase(&job.baseMatrix, job.skinMatrices, job.bindPoses, job.skinMatrices,
                                    (size_t)job.boneCount);
    else
        for (int i = 0; i < job.boneCount; ++i)
        {
            // Copied first, since the product is written to the slot that holds this operand.
            const Matrix4x4f node = job.skinMatrices[i];
            MultiplyMatrices4x4(&job.baseMatrix, &node, &job.skinMatrices[i]);
        }
    return nullptr;
}

// Repeated calls keep the one instance and register it again.
void RegisterCorvaneAnimation()
{
    if (corvaneanimation::s_Registered == nullptr)
        corvaneanimation::s_Registered = new CorvaneAnimation();
    SetCorvaneAnimation(corvaneanimation::s_Registered);
}

void UnregisterCorvaneAnimation()
{
    // Withdraws the interface only while it is still this one, so another registered in the
    // meantime stays. This comes before the delete, so that the registration never points at a
    // freed object.
    if (GetCorvaneAnimation() == corvaneanimation::s_Registered)
        SetCorvaneAnimation(nullptr);
    delete corvaneanimation::s_Registered;
    corvaneanimation::s_Registered = nullptr;
}
