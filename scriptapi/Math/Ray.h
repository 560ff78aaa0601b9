#pragma once
// OrmelEngine.Ray: an origin and a direction stored normalised. The layout is the
// native Ray's.
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Ray
{
    Vector3 m_Origin;
    Vector3 m_Direction;

    // A direction no longer than 0.00001 is stored as zero.
    void ctor(Vector3 origin, Vector3 direction);

    Vector3 get_origin() const;
    Vector3 get_direction() const;
    Vector3 GetPoint(float distance) const;
    brevix::String* ToString() const;

    BREVIX_VALUETYPE(Ray)
};
} // namespace OrmelEngine
