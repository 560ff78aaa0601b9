#pragma once
// The animator module's animation interface. Skinned meshes whose game object keeps no
// transform per bone reach their animator's skeleton through it: they map their bone name
// hashes to skeleton nodes once, then read node matrices from the animator's global skeleton
// pose, or have SkinMatricesJob build their skin matrices on a worker. It holds nothing; the
// animator module's start-up registers one and its shutdown takes it away.

#include "Runtime/Misc/IAnimation.h"

class CorvaneAnimation : public IAnimation
{
public:
    const void* GetSkeletonPose(Ormel::Component& animator) override;
    // From the global pose when the evaluation has written it; before that, from the avatar's
    // default pose placed at the animator's transform.
    bool GetBoneMatrices(Ormel::Component& animator, const uint16_t* skeletonIndices, int count,
                         Matrix4x4f* out) override;
    JobFunc GetSkinningJob() override;
    bool MapBonesToSkeleton(Ormel::Component& animator, const uint32_t* boneNameHashes, int count,
                            uint16_t* outSkeletonIndices) override;
};

// For each bone of the AnimatorSkinJob its argument points at: (base x node matrix) x bind
// pose. Runs on a worker thread; reads only the pose, writes only the job's output.
void* SkinMatricesJob(void* job);

// Registers the module's interface (the animator module's start-up) and takes it away again
// (its shutdown).
void RegisterCorvaneAnimation();
void UnregisterCorvaneAnimation();
