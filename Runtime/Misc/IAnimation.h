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

// What the module's skin-matrix job computes for one renderer: for each bone i,
// skinMatrices[i] := baseMatrix x (world matrix of skeleton node skeletonIndices[i]) x
// bindPoses[i] (no bind-pose factor when bindPoses is null), from the frame's pose.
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
    virtual ~IAnimation() = default;
    // The animator's skeleton pose for the frame; null when it has none.
    virtual const void* GetSkeletonPose(Ormel::Component& animator) = 0;
    // Writes the world matrices of count skeleton nodes; false when it cannot.
    virtual bool GetBoneWorldMatrices(Ormel::Component& animator, const uint16_t* skeletonIndices, int count,
                                      Matrix4x4f* out) = 0;
    // The job that fills one AnimatorSkinJob (its argument); null when there is none.
    virtual JobFunc GetSkinMatrixJobFunction() = 0;
    // Resolves bone name hashes to skeleton nodes; on failure the module reports it with
    // "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the
    // Avatar is generated in optimized mode, or if the Avatar is valid for the attached
    // SkinnedMeshRenderer." and answers false.
    virtual bool ResolveBoneIndices(Ormel::Component& animator, const uint32_t* boneNameHashes, int count,
                                    uint16_t* outSkeletonIndices) = 0;
};
