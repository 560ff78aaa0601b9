#pragma once
// A clip's root motion between a state's previous and current time: the previous root and
// feet of a human clip, and the motion of a generic clip (one with a root-motion bone and no
// human) from its motion curves, turned and lifted by the clip's offsets, its loop-blend
// flags applied, the delta kept to its turn about Y. Nothing allocates.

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
} // namespace animation
} // namespace corvane
