#pragma once
// A muscle-space human pose turned into a skeleton pose of the avatar's human skeleton (the
// retarget), the inverse kinematics that then correct it (look-at of spine, chest, neck, head
// and eyes; feet and hands reaching and turning toward their goals) and the spreading of limb
// twist over both segments. Everything works in place on caller-owned poses on the animator's
// job thread; nothing allocates. Bones the avatar lacks are passed over: a look-at without a
// Head or Spine and a goal whose limb (or the Hips) is missing are skipped, and a body
// without both upper legs and upper arms keeps the root's orientation.

#include <cstdint>

#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace human
{
// A node's global rotation into and out of its axes frame (through its post rotation).
float4 RotationToAxesFrame(const skeleton::Skeleton& skeleton, int32_t node, const float4& rotation);
float4 RotationFromAxesFrame(const skeleton::Skeleton& skeleton, int32_t node, const float4& rotation);

// Muscles of bones the avatar lacks moved onto their neighbours (neck onto head, chest onto
// spine, shoulders partly onto the arms).
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
// Each present bone's muscles (and the present hands' finger values) into its local rotation.
void ApplyHumanMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local);
float4 HumanBoneMassPoint(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone);
// The mass-weighted mean of the present bones' mass points.
float4 HumanCenterOfMass(const Human& human, const skeleton::SkeletonPose& global);
// The body's orientation from hips and shoulders, relative to the human's root rotation.
float4 HumanBodyRotation(const Human& human, const skeleton::SkeletonPose& global);

// The retarget. limbPose, when given, supplies the goals, muscles and finger values while the
// body's placement follows bodyPose; workPose receives the pose used (scaled, in avatar
// space). globalPose is left stale.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& bodyPose, const HumanPose* limbPose,
                             const xform& rootX, HumanPose& workPose, skeleton::SkeletonPose& localPose,
                             skeleton::SkeletonPose& globalPose);

// The rotation that turns the bone so the point origin - frame(axis) * |target - origin|
// comes onto the target, its turn scaled by weight.
float4 WeightedAimRotation(const xform& bone, const float4& origin, const float4& frameRotation, const float4& axis,
                           const float4& target, float weight);
// The look-at target softened toward the look direction l from origin by the clamp weight:
// a target more than (1 - clamp) * 180 degrees off l is pulled toward it (softly: the turn is
// shortened, not cut at the cone).
float4 ClampLookAtTarget(const float4& origin, const float4& look, const float4& target, float clamp);

// The IK pass over a local pose and its global form (both updated).
void SolveHumanIK(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& localPose,
                  skeleton::SkeletonPose& globalPose, skeleton::SkeletonPose& scratchPose);
// The limb's end bone given the global rotation, its middle bone then turned about its own
// axis only so the end keeps that orientation.
void SetLimbEndRotation(const Human& human, const float4& rotation, uint32_t goal, skeleton::SkeletonPose& localPose,
                        const skeleton::SkeletonPose& globalPose, skeleton::SkeletonPose& scratchPose);
void AdjustLimbMidBone(const Human& human, skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& scratchPose,
                       uint32_t middleBone, uint32_t endBone);

// Arm and leg twist spread from each parent bone onto its child by the human's factors.
void DistributeHumanTwists(const Human& human, skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& scratchPose);
// The parent keeps factor of its twist; the child keeps its orientation.
void DistributeBoneTwist(const Human& human, skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& scratchPose,
                         uint32_t parentBone, uint32_t childBone, float factor);
} // namespace human
} // namespace corvane
