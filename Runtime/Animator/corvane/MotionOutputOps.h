#pragma once
// The root motion records' operations as layers mix clips and the animator mixes layers:
// reset, copy, the N-way blend, the cross-fade of override layers and the sum of additive
// ones. Each but the reset works on the groups of fields the caller's root-motion flag, human
// flag and body mask select: the delta (m_DX and the gravity weight) with root motion or a
// human root bit, the motion transforms with root motion, the previous root and feet with a
// human mask holding both legs, the target with a human root bit. Nothing allocates.

#include <cstdint>

#include "Runtime/Animator/corvane/AnimatorMemory.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"

namespace corvane
{
namespace animation
{
void ClearMotionOutput(MotionOutput& output);
void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool hasRootMotion, bool human,
                      const HumanPoseMask& mask);
// The destination is rewritten whole: transforms t 0, q (0, 0, 0, 0), s 1 and no gravity
// weight, then the selected groups summed by weight, rotations sign-fixed against the running
// sum and completed toward identity by the weight short of 1; the gravity weight is the
// weighted mean.
void BlendMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                        uint32_t count, bool hasRootMotion, bool human, const HumanPoseMask& mask);
// Toward the source by weight; at 1 or above (or not a number) a copy.
void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, bool hasRootMotion, bool human,
                      const HumanPoseMask& mask, float weight);
// Each selected transform followed by the source's weighted by weight.
void AddMotionOutput(MotionOutput& destination, const MotionOutput& source, bool hasRootMotion, bool human,
                     const HumanPoseMask& mask, float weight);
} // namespace animation
} // namespace corvane
