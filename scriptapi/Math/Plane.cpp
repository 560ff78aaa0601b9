/*
 * Stores a plane as a unit normal and a distance, such that Dot(normal, p) + distance is 0 for
 * points p on it, and intersects rays with it. The constructors set up that form and Raycast
 * relies on it.
 */
#include "scriptapi/Math/Plane.h"

#include "scriptapi/Math/Mathf.h"

namespace OrmelEngine
{
void Plane::ctor(Vector3 inNormal, Vector3 inPoint)
{
    m_Normal = Vector3::Normalize(inNormal);
    // Uses the normalized normal: (0, 2, 0) through (0, 3, 0) gives -3, not -6.
    m_Distance = -Vector3::Dot(m_Normal, inPoint);
}

void Plane::ctor(Vector3 inNormal, float d)
{
    m_Normal = Vector3::Normalize(inNormal);
    m_Distance = d;
}

void Plane::ctor(Vector3 a, Vector3 b, Vector3 c)
{
    // The order of the corners sets the side: (0,0,0), (1,0,0), (0,1,0) face +z, and swapping the
    // last two flips it.
    m_Normal = Vector3::Normalize(Vector3::Cross(b - a, c - a));
    m_Distance = -Vector3::Dot(m_Normal, a);
}

Vector3 Plane::get_normal() const { return m_Normal; }
float Plane::get_distance() const { return m_Distance; }

bool Plane::Raycast(Ray ray, float& enter) const
{
    float vdot = Vector3::Dot(ray.get_direction(), m_Normal);
    // Solves Dot(origin + t * direction, normal) + distance = 0 for t. From height 10 straight
    // down onto y = 0, -10 / -1 gives 10.
    float ndot = -Vector3::Dot(ray.get_origin(), m_Normal) - m_Distance;
    // A ray parallel to the plane would divide by zero.
    if (Mathf::Approximately(vdot, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    enter = ndot / vdot;
    // A plane behind the origin returns false, yet enter still holds the negative distance.
    return enter > 0.0f;
}

BREVIX_DEFINE_VALUETYPE(Plane, kEngineImage, kEngineNamespace, "Plane", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    d.klass()->hasReferences = false;
    d.AddField("m_Normal", &Plane::m_Normal, kFieldPrivate);
    d.AddField("m_Distance", &Plane::m_Distance, kFieldPrivate);
    d.AddCtor<static_cast<void (Plane::*)(Vector3, Vector3)>(&Plane::ctor)>(kMethodPublic, {"inNormal", "inPoint"});
    d.AddCtor<static_cast<void (Plane::*)(Vector3, float)>(&Plane::ctor)>(kMethodPublic, {"inNormal", "d"});
    d.AddCtor<static_cast<void (Plane::*)(Vector3, Vector3, Vector3)>(&Plane::ctor)>(kMethodPublic,
                                                                                    {"a", "b", "c"});
    d.AddMethod<&Plane::get_normal>("get_normal", kSpecial);
    d.AddMethod<&Plane::get_distance>("get_distance", kSpecial);
    d.AddMethod<&Plane::Raycast>("Raycast", kMethodPublic, {"ray", "enter"});
}
} // namespace OrmelEngine
