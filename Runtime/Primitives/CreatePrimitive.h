#pragma once
// The six ready-made game objects of the script API's GameObject.CreatePrimitive: a named,
// active game object with a Transform, a MeshFilter holding a built-in mesh, a collider
// and a MeshRenderer with the default material, in that order.

#include <cstdint>

class Object;

namespace Ormel
{
class GameObject;
}

enum PrimitiveType : int32_t
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5
};

// Null, creating nothing, for a type outside 0 to 5. A missing built-in mesh leaves the
// mesh filter empty; the game object is returned all the same.
Ormel::GameObject* CreatePrimitive(int32_t type);

// Reset, then ResetDefaults, then the after-load step with mode 0: a component added
// earlier takes its shape again from what the game object now holds.
void ResetAndAwakeComponent(Object& component);
