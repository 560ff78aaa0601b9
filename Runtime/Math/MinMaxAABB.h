#pragma once
// An axis-aligned box by its corners, grown point by point: it starts empty (minimum
// +infinity, maximum -infinity) and takes each point it encapsulates. Points that are not a
// number leave it as it was.

#include <limits>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"

struct MinMaxAABB
{
    Vector3f minimum = Vector3f(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::infinity());
    Vector3f maximum = Vector3f(-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity());

    void Encapsulate(const Vector3f& point)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            minimum[axis] = point[axis] < minimum[axis] ? point[axis] : minimum[axis];
            maximum[axis] = point[axis] > maximum[axis] ? point[axis] : maximum[axis];
        }
    }
    // It has taken a point.
    bool IsValid() const { return minimum.x <= maximum.x && minimum.y <= maximum.y && minimum.z <= maximum.z; }
    // Centre and extent; centre and extent 0 for an empty box.
    AABB ToAABB() const
    {
        if (!IsValid())
            return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
    }
};
