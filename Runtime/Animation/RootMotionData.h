#pragma once
// The root motion of one animator update, sent as "OnAnimatorMoveBuiltin" to the animator's
// game object. A receiver that applies the motion itself (a 2D rigid body drives its body
// with it) sets didApply; the animator moves the transform only when the flag stays clear.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct RootMotionData
{
    // Movement of the root in world space during this update.
    Vector3f deltaPosition;
    // The root's new world rotation, normalised.
    Quaternionf targetRotation;
    // How much of gravity the motion leaves to the simulation: 1 all of it, 0 none.
    float gravityWeight;
    // Cleared by the sender; set by the first receiver that applies the motion.
    bool didApply;
};
