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

    MinMaxAABB() = default;
    MinMaxAABB(const Vector3f& inMinimum, const Vector3f& inMaximum) : minimum(inMinimum), maximum(inMaximum) {}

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
    // Empty as made: the whole minimum at +infinity, or the whole maximum at -infinity. A box
    // with only some infinite components is not empty.
    bool IsEmpty() const
    {
        const float inf = std::numeric_limits<float>::infinity();
        return (minimum.x == inf && minimum.y == inf && minimum.z == inf) ||
               (maximum.x == -inf && maximum.y == -inf && maximum.z == -inf);
    }
    // Centre and extent; centre and extent 0 for an empty box.
    AABB ToAABB() const
    {
        if (!IsValid())
            return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
    }
    // Around each face in turn: (min.x, min.y, min.z), (max.x, min.y, min.z),
    // (max.x, max.y, min.z), (min.x, max.y, min.z), then the same four at max.z. Corners 2
    // and 3 are the other way round from AABB::GetCorners; callers rely on both orders.
    void GetCorners(Vector3f corners[8]) const
    {
        for (int i = 0; i < 8; ++i)
        {
            const bool right = (i & 3) == 1 || (i & 3) == 2;
            const bool top = (i & 3) >= 2;
            corners[i] = Vector3f(right ? maximum.x : minimum.x, top ? maximum.y : minimum.y,
                                  i >= 4 ? maximum.z : minimum.z);
        }
    }
};

// The union. Either may be empty; b's two corners are both folded in, so an inverted b still
// widens the result.
inline MinMaxAABB CombineMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result = a.IsEmpty() ? MinMaxAABB() : a;
    if (b.IsEmpty())
        return result;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = b.minimum[axis] < b.maximum[axis] ? b.minimum[axis] : b.maximum[axis];
        const float high = b.minimum[axis] < b.maximum[axis] ? b.maximum[axis] : b.minimum[axis];
        result.minimum[axis] = low < result.minimum[axis] ? low : result.minimum[axis];
        result.maximum[axis] = high > result.maximum[axis] ? high : result.maximum[axis];
    }
    return result;
}
