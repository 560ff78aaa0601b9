/*
 * Completes a new clip muscle constant with the delta pose's default and -1, the no-curve mark, in
 * each index slot.
 */
#include "Runtime/Animator/corvane/Clip.h"

namespace corvane
{
namespace animation
{
ClipMuscleConstant::ClipMuscleConstant()
{
    human::HumanPoseDefault(m_DeltaPose);
    for (int32_t& index : m_IndexArray.values)
        index = -1;
}
} // namespace animation
} // namespace corvane
