#pragma once
// A humanoid bone's degrees of freedom: its Axes record turns the bone's local rotation into
// three values, one per axis, each an angle normalised by the bone's limit on its side, and
// back; the hand's names and pose written into the finger bones; and the limb helpers of the
// human IK pass. Plain functions over caller-owned poses; nothing allocates.

#include <cstdint>

#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace human
{
// The node's axes, null when it has none (or names none the skeleton holds).
const skeleton::Axes* GetNodeAxes(const skeleton::Skeleton& skeleton, int32_t node);
// (x, y, z, 0) of the node's local rotation. A node without axes gives the rotation's
// vector part over w.
float4 SkeletonGetDoF(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& local, int32_t node);
// Replaces the node's local rotation from the values (the inverse of SkeletonGetDoF; for
// axes of type 3 the values are Euler angles in radians without sign or limits).
void SkeletonSetDoF(const skeleton::Skeleton& skeleton, skeleton::SkeletonPose& local, const float4& values,
                    int32_t node);

// "Thumb" .. "Little", "Proximal" .. "Distal", "1 Stretched" .. "3 Stretched"; null past the
// tables.
const char* GetFingerName(uint32_t finger);
const char* GetPhalangeName(uint32_t phalange);
const char* GetFingerDoFName(uint32_t value);

void InitHand(Hand& hand);
void InitHandPose(HandPose& pose);
void HandPoseCopyDoF(const HandPose& source, HandPose& destination);
// Writes the finger values into the phalanx bones the hand names (bones of index -1 are
// passed over).
void HandPoseToSkeletonPose(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                            skeleton::SkeletonPose& local);
// The shortest rotation turning direction u onto v (w last). Opposite directions turn half
// way round an axis perpendicular to u; a zero direction gives no turn.
float4 ShortestArc(const float4& u, const float4& v);
// Turns rotation so that the node's bone axis (x through the node's post rotation) points
// where the reference rotation's does; returns it. A node without axes leaves it alone.
float4 SkeletonAlignBoneAxis(const skeleton::Skeleton& skeleton, const float4& reference, float4& rotation,
                             int32_t node);
// Lengthens the middle and end nodes' local translations by up to 1 + stretch as the goal
// lies beyond (1 - stretch) of the limb's reach (stretch in lane x).
void SkeletonStretchLimb(const skeleton::Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                         const float4& goal, const float4& stretch, skeleton::SkeletonPose& local,
                         const skeleton::SkeletonPose& global);
// Bends the middle joint and turns the top bone so that the end reaches toward the goal, at
// weight (the top bone by 1 - (1 - weight)^4). Only the local pose holds the result; the
// global pose must hold the top node and its ancestors on entry and is left stale.
void SkeletonTwoBoneIK(const skeleton::Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                       const float4& goal, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global,
                       float weight);
} // namespace human
} // namespace corvane
