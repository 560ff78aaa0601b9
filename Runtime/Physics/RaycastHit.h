#pragma once
// The native hit of a 3D ray cast; the script value type RaycastHit has the same layout.

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider;

struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f uv;
    // The owner of the shape hit.
    Collider* collider;
};
