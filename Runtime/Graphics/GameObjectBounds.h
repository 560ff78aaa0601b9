#pragma once
// The bounds of a game object: in world space for the script API's renderer bounds, and in
// the game object's own space for colliders, the character controller and navigation
// agents and obstacles that fit their size to what the game object shows.

#include "Runtime/Math/AABB.h"

namespace Ormel
{
class GameObject;
}

// From the first renderer when it is enabled and its game object active in the hierarchy;
// otherwise the mesh filter's mesh, or failing that the sprite renderer's sprite, carried
// into world space by the transform. False and a zero box when there is nothing to bound.
bool CalculateWorldBounds(Ormel::GameObject& gameObject, AABB& bounds);
AABB CalculateWorldBoundsOrEmpty(Ormel::GameObject& gameObject);

// From the first renderer when it is enabled and its game object active in the hierarchy,
// its world bounds brought back into the game object's space; otherwise the mesh filter's
// mesh. False and a zero box when there is nothing to fit to.
bool GetLocalBoundsForFitting(Ormel::GameObject& gameObject, AABB& bounds);
