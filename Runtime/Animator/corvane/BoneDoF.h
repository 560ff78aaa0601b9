#pragma once
// A humanoid bone's degrees of freedom: its Axes record turns the bone's local rotation into
// three values, one per axis, each an angle normalised by the bone's limit on its side, and
// back; and the hand's names and pose written into the finger bones. Plain functions over
// caller-owned poses; nothing allocates.

#include <cstdint>

#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace human
{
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
} // namespace human
} // namespace corvane
