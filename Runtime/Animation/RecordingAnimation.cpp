/*
 * Installs itself as the current animation module for as long as it lives, logs the calls it
 * receives and answers them from the world matrices and name hashes of an Animator's skeleton. A
 * caller resolves bone names to skeleton indices, takes the pose and the job function, and runs
 * the job on them. The flags hasPose and hasJobFunction make the matching call return null.
 */
#include "Runtime/Animation/RecordingAnimation.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
// The pose handed out is the animator itself: the job reads its skeleton, which nothing
// changes while the frame's jobs run.
const Animator* PoseAnimator(const void* pose)
{
    // The pointer must come from GetSkeletonPose, as the cast cannot check it.
    return static_cast<const Animator*>(pose);
}

void* ComputeSkinMatrices(void* userData)
{
    AnimatorSkinJob& job = *static_cast<AnimatorSkinJob*>(userData);
    const std::vector<Animator::SkeletonNode>& skeleton = PoseAnimator(job.skeletonPose)->GetSkeleton();
    for (int i = 0; i < job.boneCount; ++i)
    {
        const uint16_t node = job.skeletonIndices[i];
        Matrix4x4f world;
        // An index outside the skeleton counts as an identity bone, so the job still fills every
        // skin matrix.
        if (node < skeleton.size())
            world = skeleton[node].world;
        else
            Matrix4x4SetIdentity(world);
        Matrix4x4f based;
        MultiplyMatrices4x4(&job.baseMatrix, &world, &based);
        if (job.bindPoses != nullptr)
            MultiplyMatrices4x4(&based, &job.bindPoses[i], &job.skinMatrices[i]);
        else
            job.skinMatrices[i] = based;
    }
    return nullptr;
}

Animator* AsAnimator(Ormel::Component& component)
{
    return component.IsDerivedFrom(kClassAnimator) ? static_cast<Animator*>(&component) : nullptr;
}
} // namespace

RecordingAnimation::RecordingAnimation() : m_Previous(GetCorvaneAnimation())
{
    SetCorvaneAnimation(this);
}

RecordingAnimation::~RecordingAnimation()
{
    // Puts back the module found at construction, so nested instances must be destroyed in reverse
    // order.
    SetCorvaneAnimation(m_Previous);
}

const void* RecordingAnimation::GetSkeletonPose(Ormel::Component& animator)
{
    calls.push_back("pose");
    Animator* found = AsAnimator(animator);
    return hasPose && found != nullptr ? found : nullptr;
}

bool RecordingAnimation::GetBoneWorldMatrices(Ormel::Component& animator, const uint16_t* skeletonIndices, int count,
                                              Matrix4x4f* out)
{
    calls.push_back("world matrices " + std::to_string(count));
    Animator* found = AsAnimator(animator);
    if (found == nullptr)
        return false;
    for (int i = 0; i < count; ++i)
    {
        // A bad index stops the copy, and the matrices before it have already been written to out.
        if (skeletonIndices[i] >= found->GetSkeleton().size())
            return false;
        out[i] = found->GetSkeleton()[skeletonIndices[i]].world;
    }
    return true;
}

JobFunc RecordingAnimation::GetSkinMatrixJobFunction()
{
    calls.push_back("job function");
    if (!hasJobFunction)
        return nullptr;
    // The lambda captures nothing, so it converts to a plain function pointer and looks up the
    // installed module when the job runs. The cast requires that module to be a
    // RecordingAnimation.
    return [](void* userData) -> void* {
        if (auto* module = static_cast<RecordingAnimation*>(GetCorvaneAnimation()))
            ++module->skinMatrixJobs;
        return ComputeSkinMatrices(userData);
    };
}

bool RecordingAnimation::ResolveBoneIndices(Ormel::Component& animator, const uint32_t* boneNameHashes, int count,
                                            uint16_t* outSkeletonIndices)
{
    calls.push_back("resolve " + std::to_string(count));
    Animator* found = AsAnimator(animator);
    for (int i = 0; found != nullptr && i < count; ++i)
    {
        const std::vector<Animator::SkeletonNode>& skeleton = found->GetSkeleton();
        size_t node = 0;
        // The first node with the hash wins.
        while (node < skeleton.size() && skeleton[node].nameHash != boneNameHashes[i])
            ++node;
        if (node == skeleton.size())
        {
            // Null now also stands for a missing bone, so a wrong component type and an unmatched
            // hash share the error below. Indices found before the miss stay in the output.
            found = nullptr;
            break;
        }
        outSkeletonIndices[i] = (uint16_t)node;
    }
    if (found == nullptr)
    {
        ReportLogMessage(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the "
                                      "Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
                                      "SkinnedMeshRenderer.",
                                      animator.GetName())
                             .c_str(),
                         0, "", __LINE__, kLogModeError, animator.GetInstanceID(), 0);
        return false;
    }
    return true;
}
