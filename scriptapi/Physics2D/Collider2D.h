#pragma once
// The components of 2D physics as scripts see them: OrmelEngine.Rigidbody2D (no members of
// its own), OrmelEngine.Collider2D (its rigid body, its trigger switch) and
// OrmelEngine.BoxCollider2D (centre and size, set by value and handed to the engine by
// address). A null or destroyed receiver raises System.NullReferenceException natively.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct Rigidbody2D : Component
{
    BREVIX_CLASS(Rigidbody2D)
};

struct Collider2D : Behaviour
{
    // The rigid body whose body carries the collider's shapes; null for a collider on the
    // world's ground body or without shapes.
    Rigidbody2D* get_attachedRigidbody();
    // A change rebuilds the shapes of an enabled collider on an active game object.
    void set_isTrigger(bool value);
    BREVIX_CLASS(Collider2D)
};

struct BoxCollider2D : Collider2D
{
    void set_center(Vector2 value);
    // At least 0.0001 on each axis.
    void set_size(Vector2 value);

    // The bindings themselves.
    void INTERNAL_set_center(Vector2& value);
    void INTERNAL_set_size(Vector2& value);
    BREVIX_CLASS(BoxCollider2D)
};
} // namespace OrmelEngine
