#pragma once
// The animator module's interface to code outside it, registered with SetCorvaneAnimation
// when the module starts; callers must cope with no module. Skinned meshes whose bones are
// the nodes of an animator's skeleton (no bone transforms of their own) reach the skeleton
// only through here: they resolve their bone names to skeleton nodes once, read the nodes'
// world matrices for their bounds, and have the module compute their skin matrices as jobs on
// the job scheduler.

#include <cstdint>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix4x4.h"

namespace Ormel
{
class Component;
}

// The skinning job record of one renderer: for each bone i, skinMatrices[i] := (baseMatrix x
// world matrix of skeleton node skeletonIndices[i]) x bindPoses[i], from the frame's pose.
struct AnimatorSkinJob
{
    const void* skeletonPose;
    const uint16_t* skeletonIndices;
    Matrix4x4f baseMatrix;
    int32_t boneCount;
    const Matrix4x4f* bindPoses;
    Matrix4x4f* skinMatrices;
};

class IAnimation
{
public:
    IAnimation() = default;
    IAnimation(const IAnimation&) = delete;
    IAnimation& operator=(const IAnimation&) = delete;
    virtual ~IAnimation() = default;
    // The animator's global skeleton pose for the frame; null when it has none.
    virtual const void* GetSkeletonPose(Ormel::Component& animator) = 0;
    // Writes the world matrices of count skeleton nodes; false when it cannot.
    virtual bool GetBoneMatrices(Ormel::Component& animator, const uint16_t* skeletonIndices, int count,
                                 Matrix4x4f* out) = 0;
    // The job that fills one AnimatorSkinJob (its argument).
    virtual JobFunc GetSkinningJob() = 0;
    // Maps bone name hashes to skeleton nodes; on failure the module reports it with
    // "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the
    // Avatar is generated in optimized mode, or if the Avatar is valid for the attached
    // SkinnedMeshRenderer." and answers false.
    virtual bool MapBonesToSkeleton(Ormel::Component& animator, const uint32_t* boneNameHashes, int count,
                                    uint16_t* outSkeletonIndices) = 0;
};
