/*
 * Assigning a fresh HumanPose takes the defaults from its member initializers; the goal, body and
 * finger arrays are then reset entry by entry.
 */
#include "Runtime/Animator/corvane/Human.h"

namespace corvane
{
namespace human
{
void HumanPoseDefault(HumanPose& pose)
{
    pose = HumanPose();
    for (HumanGoal& goal : pose.m_GoalArray.values)
        goal = HumanGoal();
    for (float& value : pose.m_DoFArray.values)
        value = 0.0f;
    for (HandPose* hand : {&pose.m_LeftHandPose, &pose.m_RightHandPose})
        for (float& value : hand->m_DoFArray.values)
            value = 0.0f;
}
} // namespace human
} // namespace corvane
