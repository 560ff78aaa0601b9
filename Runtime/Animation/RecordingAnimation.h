#pragma once
// A stand-in of the animator module for programs and tests without the animator runtime:
// registered with SetCorvaneAnimation while it lives, it answers from the skeletons of the
// least Animator components and keeps each call as a line, so that callers can be checked
// against the module's contract. Its skin-matrix job multiplies base x node world x bind pose.

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Misc/IAnimation.h"

class RecordingAnimation : public IAnimation
{
public:
    RecordingAnimation();
    ~RecordingAnimation() override;
    RecordingAnimation(const RecordingAnimation&) = delete;
    RecordingAnimation& operator=(const RecordingAnimation&) = delete;

    // Each call, in order ("pose", "world matrices 3", "job function", "resolve 3"); the skin
    // matrix jobs are counted instead, since they run on workers.
    std::vector<std::string> calls;
    std::atomic<int> skinMatrixJobs{0};
    // An animator answers a pose unless this is cleared.
    bool hasPose = true;
    // GetSkinMatrixJobFunction answers null when this is cleared.
    bool hasJobFunction = true;

    const void* GetSkeletonPose(Ormel::Component& animator) override;
    bool GetBoneWorldMatrices(Ormel::Component& animator, const uint16_t* skeletonIndices, int count,
                              Matrix4x4f* out) override;
    JobFunc GetSkinMatrixJobFunction() override;
    bool ResolveBoneIndices(Ormel::Component& animator, const uint32_t* boneNameHashes, int count,
                            uint16_t* outSkeletonIndices) override;

private:
    IAnimation* m_Previous;
};
