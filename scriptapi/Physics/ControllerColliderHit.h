#pragma once
// What "OnControllerColliderHit" hands a script: OrmelEngine.ControllerColliderHit, a collider
// that a character controller's move touched. The engine fills it; scripts only read it.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace OrmelEngine
{
struct ControllerColliderHit : brevix::Object
{
    // The controller that moved (no script class of its own here: a Collider) and the
    // collider it touched.
    Collider* m_Controller;
    Collider* m_Collider;
    // Where, and the surface's normal there, in the world.
    Vector3 m_Point;
    Vector3 m_Normal;
    // The direction and length of the move when it touched.
    Vector3 m_MoveDirection;
    float m_MoveLength;
    int32_t m_Push;

    Collider* get_controller() { return m_Controller; }
    Collider* get_collider() { return m_Collider; }
    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
    Vector3 get_moveDirection() { return m_MoveDirection; }
    float get_moveLength() { return m_MoveLength; }
    BREVIX_CLASS(ControllerColliderHit)
};
} // namespace OrmelEngine
