#include "Runtime/Math/AABB.h"

#include <cmath>
#include <limits>

bool AABB::ContainsPoint(const Vector3f& point) const
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < m_Center[axis] - m_Extent[axis] || point[axis] > m_Center[axis] + m_Extent[axis])
            return false;
    }
    return true;
}

float AABB::SqrDistanceToPoint(const Vector3f& point) const
{
    float sqrDistance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        float lower = m_Center[axis] - m_Extent[axis];
        float upper = m_Center[axis] + m_Extent[axis];
        float outside = 0.0f;
        if (point[axis] < lower)
            outside = lower - point[axis];
        else if (point[axis] > upper)
            outside = point[axis] - upper;
        sqrDistance += outside * outside;
    }
    return sqrDistance;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* distance)
{
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        // A zero direction component gives infinite slab distances, which the running
        // bounds absorb; a ray lying in a face plane gives NaN and leaves them unchanged.
        float offset = box.m_Center[axis] - ray.m_Origin[axis];
        float t1 = (offset + box.m_Extent[axis]) / ray.m_Direction[axis];
        float t2 = (offset - box.m_Extent[axis]) / ray.m_Direction[axis];
        float nearer = t1 < t2 ? t1 : t2;
        float farther = t1 < t2 ? t2 : t1;
        if (farther < exit)
            exit = farther;
        if (nearer > entry)
            entry = nearer;
        if (exit < entry || exit < 0.0f)
            return false;
    }
    if (distance != nullptr)
        *distance = entry;
    return true;
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result)
{
    AABB transformed;
    for (int row = 0; row < 3; ++row)
    {
        transformed.m_Center[row] = matrix.Get(row, 3);
        transformed.m_Extent[row] = 0.0f;
        for (int column = 0; column < 3; ++column)
        {
            transformed.m_Center[row] += matrix.Get(row, column) * box.m_Center[column];
            transformed.m_Extent[row] += std::fabs(matrix.Get(row, column)) * box.m_Extent[column];
        }
    }
    result = transformed;
}
