#pragma once
// A clip's root motion between a state's previous and current time: the previous root and
// feet of a human clip, and the motion of a generic clip (one with a root-motion bone and no
// human) from its motion curves, turned and lifted by the clip's offsets, its loop-blend
// flags applied, the delta kept to its turn about Y; and a human clip's motion, target and
// muscle pose. Nothing allocates.

#include "Runtime/Animator/corvane/AnimatorMemory.h"
#include "Runtime/Animator/corvane/ClipMuscle.h"

namespace corvane
{
namespace animation
{
// The transform with its rotation reduced to the turn about Y it holds.
xform YawProjected(const xform& x);

void SetPreviousRootAndFeetX(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                             ClipMemory& memory);
// m_DX, m_MotionX, m_MotionStartX and m_MotionStopX; a clip without "MotionT.x" gives the
// identity delta and motion and leaves start and stop alone.
void EvaluateClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                        ClipMemory& memory);
// For a human clip: the pose from the sampled values re-expressed relative to the clip's
// motion, the delta, the previous feet, and the target the input's index and time name
// (advanced by whole cycles of a loop-blended clip); mirrored when the clip or the input says
// so. Clips with motion curves ignore the level, offset, keep, loop-blend and height flags.
void EvaluateClipHumanMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, const ClipOutput& values,
                             MotionOutput& output, human::HumanPose& pose, ClipMemory& memory);
} // namespace animation
} // namespace corvane
