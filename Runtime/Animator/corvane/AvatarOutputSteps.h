#pragma once
// The steps that turn an evaluated controller into skeleton poses, each run on one animator's
// records in its own job wave: the retarget of a human's muscle pose onto its skeleton with
// the foot goals, the IK pass, the human skeleton placed into the avatar's skeleton pose, and
// the skeleton nodes filled from the animated values. Also the root-motion bone of a generic
// avatar made relative to the clip's motion (so the bone stays in place once the motion moves
// the animator's object) and the copy of a skeleton pose into the animated values. Nothing
// allocates or reports; a missing human, skeleton or controller ends a step early.

#include <cstdint>

#include "Runtime/Animator/corvane/ControllerEvaluation.h"

namespace corvane
{
namespace animation
{
void EvaluateRetargetStep(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarResult& result,
                          AvatarMemory& memory, AvatarScratch& scratch, const ControllerConstant* controller);
// Gives the foot goal (left true: goal 0, else goal 1) full weight, limits how far it moves
// from where the foot was when the input asks for stable feet, and spreads the feet apart.
void StabilizeFootGoal(bool left, const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarMemory& memory,
                       const AvatarScratch& scratch, AvatarResult& result);
void EvaluateIKStep(const AvatarConstant& avatar, AvatarResult& result, AvatarMemory& memory, AvatarScratch& scratch,
                    const ControllerConstant* controller);
void EvaluateHumanSkeletonStep(const AvatarConstant& avatar, AvatarResult& result, AvatarMemory& memory,
                               AvatarScratch& scratch);

// Nodes from firstNode on take their bound components from the values and the others from
// the default pose; a node whose skip entry is not -1 is left alone.
void SkeletonPoseFromValues(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                            const ValueArray& values, const SkeletonNodeBinding* bindings,
                            skeleton::SkeletonPose& destination, const int32_t* skipMap, uint32_t firstNode);
void ValuesFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                            const SkeletonNodeBinding* bindings, ValueArray& destination);

void RebaseRootMotionBone(const ControllerBindings& bindings, const MotionOutput& motion, ValueArray& values,
                          AvatarScratch& scratch);
void RebaseRootMotionBoneValues(const ControllerBindings& bindings, const xform& motionX, ValueArray& values,
                                skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& globalPose);
} // namespace animation
} // namespace corvane
