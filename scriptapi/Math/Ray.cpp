/*
 * Builds rays with a normalised direction, evaluates points along them and registers the type with
 * the scripting runtime.
 */
#include "scriptapi/Math/Ray.h"

#include <cstddef>
#include <type_traits>

#include "Runtime/Math/Ray.h"

namespace OrmelEngine
{
// Inside this namespace plain Ray is the script type; the leading :: reaches the engine's own Ray,
// whose layout must match.
static_assert(std::is_trivially_copyable_v<Ray> && sizeof(Ray) == sizeof(::Ray));
static_assert(offsetof(Ray, m_Direction) == offsetof(::Ray, m_Direction));

void Ray::ctor(Vector3 origin, Vector3 direction)
{
    m_Origin = origin;
    // Normalising here is what lets GetPoint treat its argument as a length.
    m_Direction = direction.get_normalized();
}

Vector3 Ray::get_origin() const { return m_Origin; }
Vector3 Ray::get_direction() const { return m_Direction; }
// A ray from (1, 0, 0) built with direction (0, 0, 5) stores (0, 0, 1), so GetPoint(2) gives (1,
// 0, 2). A negative distance lands behind the origin.
Vector3 Ray::GetPoint(float distance) const { return m_Origin + m_Direction * distance; }

brevix::String* Ray::ToString() const
{
    return FormatText(u"Origin: {0}, Dir: {1}", m_Origin, m_Direction);
}

BREVIX_DEFINE_VALUETYPE(Ray, kEngineImage, kEngineNamespace, "Ray", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    d.klass()->hasReferences = false;
    d.AddField("m_Origin", &Ray::m_Origin, kFieldPrivate);
    d.AddField("m_Direction", &Ray::m_Direction, kFieldPrivate);
    d.AddCtor<&Ray::ctor>(kMethodPublic, {"origin", "direction"});
    d.AddMethod<&Ray::get_origin>("get_origin", kSpecial);
    d.AddMethod<&Ray::get_direction>("get_direction", kSpecial);
    d.AddMethod<&Ray::GetPoint>("GetPoint", kMethodPublic, {"distance"});
    d.AddMethod<&Ray::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine
