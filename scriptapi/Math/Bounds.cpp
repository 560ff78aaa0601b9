/*
 * Keeps an axis-aligned box as a centre and half-sizes, and describes that type to the script
 * runtime. Corners and full size are worked out from the two fields on each read, and corner
 * writes go through SetMinMax, which turns them back into centre and extents. Overlap, growth,
 * equality and hashing are computed here, while point containment, squared distance and ray hits
 * pass through a private wrapper to an engine function looked up by its text. The describing block
 * at the end lists the fields, methods and bindings under their script names.
 */
#include "scriptapi/Math/Bounds.h"

#include <cstddef>
#include <type_traits>

#include "Runtime/Math/AABB.h"
#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
// The bindings hand the engine the address of a Bounds, so size and field offsets must match AABB;
// a field added or moved on either side stops the build here instead of corrupting reads.
static_assert(std::is_trivially_copyable_v<Bounds> && sizeof(Bounds) == sizeof(AABB));
static_assert(offsetof(Bounds, m_Extents) == offsetof(AABB, m_Extent));

void Bounds::ctor(Vector3 center, Vector3 size)
{
    m_Center = center;
    m_Extents = size * 0.5f;
}

Vector3 Bounds::get_center() const { return m_Center; }
void Bounds::set_center(Vector3 value) { m_Center = value; }
Vector3 Bounds::get_extents() const { return m_Extents; }
void Bounds::set_extents(Vector3 value) { m_Extents = value; }
Vector3 Bounds::get_size() const { return m_Extents * 2.0f; }
// The centre stays put, so the box grows or shrinks evenly on both sides.
void Bounds::set_size(Vector3 value) { m_Extents = value * 0.5f; }
Vector3 Bounds::get_min() const { return m_Center - m_Extents; }
// The opposite corner is read before anything is written, so it stays where it was while centre
// and extents both change.
void Bounds::set_min(Vector3 value) { SetMinMax(value, get_max()); }
Vector3 Bounds::get_max() const { return m_Center + m_Extents; }
void Bounds::set_max(Vector3 value) { SetMinMax(get_min(), value); }

void Bounds::SetMinMax(Vector3 min, Vector3 max)
{
    // Extents come first because the centre is built from them: min 2 and max 6 give extents 2,
    // then centre 4. The corners are not sorted, so a min above its max yields negative extents.
    m_Extents = (max - min) * 0.5f;
    m_Center = min + m_Extents;
}

void Bounds::Encapsulate(Vector3 point)
{
    // Works per axis, and a point already inside changes nothing beyond rounding. A span of 0 to 2
    // given the point 5 becomes 0 to 5, stored as centre 2.5 and extents 2.5.
    SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point));
}

void Bounds::Encapsulate(Bounds bounds)
{
    // Two opposite corners are enough, since the box is axis-aligned and each axis is widened
    // separately.
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}

void Bounds::Expand(float amount)
{
    // The amount is added to the full size, so half goes to each side: expanding a size of 4 by 2
    // moves the extents from 2 to 3 and the size to 6.
    amount *= 0.5f;
    m_Extents = m_Extents + Vector3{amount, amount, amount};
}

void Bounds::Expand(Vector3 amount) { m_Extents = m_Extents + amount * 0.5f; }

bool Bounds::Intersects(Bounds bounds) const
{
    Vector3 min = get_min(), max = get_max();
    Vector3 otherMin = bounds.get_min(), otherMax = bounds.get_max();
    // The boxes meet only when their spans overlap on all three axes, so a gap on one axis is
    // enough for false. Spans 0 to 2 and 2 to 4 pass, as 2 >= 2 holds. A NaN corner fails its
    // comparison and gives false.
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

bool Bounds::Contains(Vector3 point) const { return Internal_Contains(*this, point); }
float Bounds::SqrDistance(Vector3 point) const { return Internal_SqrDistance(*this, point); }

bool Bounds::IntersectRay(Ray ray) const
{
    // Exists only to give the engine somewhere to write. It starts unset and a miss leaves it so,
    // hence it is not read here.
    float distance;
    Bounds self = *this;
    return Internal_IntersectRay(ray, self, distance);
}

bool Bounds::IntersectRay(Ray ray, float& distance) const
{
    // This method is const and the binding takes a non-const reference, so a copy is passed and
    // the caller's box cannot be altered.
    Bounds self = *this;
    return Internal_IntersectRay(ray, self, distance);
}

// Looser than Equals, which compares each float exactly and counts NaN as equal to NaN; two boxes
// can be == and still fail Equals.
bool Bounds::op_Equality(Bounds lhs, Bounds rhs) { return lhs.m_Center == rhs.m_Center && lhs.m_Extents == rhs.m_Extents; }
bool Bounds::op_Inequality(Bounds lhs, Bounds rhs) { return !op_Equality(lhs, rhs); }

bool Bounds::Equals(brevix::Object* other) const
{
    const Bounds* b = UnboxedAs<Bounds>(other);
    // Null or a boxed value of another type is simply unequal, with no exception.
    if (b == nullptr)
        return false;
    // Vector3.Equals of the centres and of the extents, without boxing them.
    auto same = [](Vector3 u, Vector3 v) {
        return SingleEquals(u.x, v.x) && SingleEquals(u.y, v.y) && SingleEquals(u.z, v.z);
    };
    return same(m_Center, b->m_Center) && same(m_Extents, b->m_Extents);
}

int32_t Bounds::GetHashCode() const
{
    // The shift keeps equal centre and extents hashes from cancelling out: for two hashes of 1 the
    // result is 1 ^ 4 = 5, where a plain xor would give 0.
    return m_Center.GetHashCode() ^ HashShiftLeft(m_Extents.GetHashCode(), 2);
}

brevix::String* Bounds::ToString() const
{
    return FormatText(u"Center: {0}, Extents: {1}", m_Center, m_Extents);
}

brevix::String* Bounds::ToString(brevix::String* format) const
{
    // The format applies to each vector's numbers; the finished texts are then placed in the same
    // frame as the plain form.
    return FormatText(u"Center: {0}, Extents: {1}", m_Center.ToString(format), m_Extents.ToString(format));
}

// ---- Bindings ---------------------------------------------------------------------

bool Bounds::Internal_Contains(Bounds m, Vector3 point) { return INTERNAL_CALL_Internal_Contains(m, point); }

bool Bounds::INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point)
{
    // The text is the lookup key and must spell the engine's registered name exactly, with
    // by-reference arguments marked by &. The template signature must agree with the native
    // function too, because the resolved address is cast to it unchecked. An unregistered name
    // raises a script exception on the call.
    static InternalCallSlot<bool(Bounds&, Vector3&)> s_Call(
        "OrmelEngine.Bounds::INTERNAL_CALL_Internal_Contains(OrmelEngine.Bounds&,OrmelEngine.Vector3&)");
    return s_Call.Get()(m, point);
}

float Bounds::Internal_SqrDistance(Bounds m, Vector3 point) { return INTERNAL_CALL_Internal_SqrDistance(m, point); }

float Bounds::INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point)
{
    static InternalCallSlot<float(Bounds&, Vector3&)> s_Call(
        "OrmelEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(OrmelEngine.Bounds&,OrmelEngine.Vector3&)");
    return s_Call.Get()(m, point);
}

// Unlike the other two wrappers this one takes references, so distance written by the engine
// reaches the caller.
bool Bounds::Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance)
{
    return INTERNAL_CALL_Internal_IntersectRay(ray, bounds, distance);
}

bool Bounds::INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance)
{
    static InternalCallSlot<bool(Ray&, Bounds&, float&)> s_Call(
        "OrmelEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(OrmelEngine.Ray&,OrmelEngine.Bounds&,System.Single&)");
    return s_Call.Get()(ray, bounds, distance);
}

BREVIX_DEFINE_VALUETYPE(Bounds, kEngineImage, kEngineNamespace, "Bounds", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;
    // Marks the methods whose body is the engine's; the Internal_ wrappers are registered as
    // ordinary private methods.
    constexpr uint32_t kBinding = kMethodPrivate | kMethodInternalCall;

    d.klass()->hasReferences = false;
    d.AddField("m_Center", &Bounds::m_Center, kFieldPrivate);
    d.AddField("m_Extents", &Bounds::m_Extents, kFieldPrivate);
    d.AddCtor<&Bounds::ctor>(kMethodPublic, {"center", "size"});
    d.AddMethod<&Bounds::get_center>("get_center", kSpecial);
    d.AddMethod<&Bounds::set_center>("set_center", kSpecial, {"value"});
    d.AddMethod<&Bounds::get_extents>("get_extents", kSpecial);
    d.AddMethod<&Bounds::set_extents>("set_extents", kSpecial, {"value"});
    d.AddMethod<&Bounds::get_size>("get_size", kSpecial);
    d.AddMethod<&Bounds::set_size>("set_size", kSpecial, {"value"});
    d.AddMethod<&Bounds::get_min>("get_min", kSpecial);
    d.AddMethod<&Bounds::set_min>("set_min", kSpecial, {"value"});
    d.AddMethod<&Bounds::get_max>("get_max", kSpecial);
    d.AddMethod<&Bounds::set_max>("set_max", kSpecial, {"value"});
    d.AddMethod<&Bounds::SetMinMax>("SetMinMax", kMethodPublic, {"min", "max"});
    // The casts choose one overload by signature, as the bare name would be ambiguous as a
    // template argument.
    d.AddMethod<static_cast<void (Bounds::*)(Vector3)>(&Bounds::Encapsulate)>("Encapsulate", kMethodPublic,
                                                                              {"point"});
    d.AddMethod<static_cast<void (Bounds::*)(Bounds)>(&Bounds::Encapsulate)>("Encapsulate", kMethodPublic,
                                                                             {"bounds"});
    d.AddMethod<static_cast<void (Bounds::*)(float)>(&Bounds::Expand)>("Expand", kMethodPublic, {"amount"});
    d.AddMethod<static_cast<void (Bounds::*)(Vector3)>(&Bounds::Expand)>("Expand", kMethodPublic, {"amount"});
    d.AddMethod<&Bounds::Intersects>("Intersects", kMethodPublic, {"bounds"});
    d.AddMethod<&Bounds::Contains>("Contains", kMethodPublic, {"point"});
    d.AddMethod<&Bounds::SqrDistance>("SqrDistance", kMethodPublic, {"point"});
    d.AddMethod<static_cast<bool (Bounds::*)(Ray) const>(&Bounds::IntersectRay)>("IntersectRay", kMethodPublic,
                                                                                 {"ray"});
    d.AddMethod<static_cast<bool (Bounds::*)(Ray, float&) const>(&Bounds::IntersectRay)>(
        "IntersectRay", kMethodPublic, {"ray", "distance"});
    d.AddMethod<&Bounds::op_Equality>("op_Equality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Bounds::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Bounds::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Bounds::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (Bounds::*)() const>(&Bounds::ToString)>("ToString",
                                                                            kMethodPublic | kMethodVirtual);
    // Not virtual: only the form without arguments is registered as an override candidate.
    d.AddMethod<static_cast<String* (Bounds::*)(String*) const>(&Bounds::ToString)>("ToString", kMethodPublic,
                                                                                   {"format"});

    d.AddMethod<&Bounds::Internal_Contains>("Internal_Contains", kMethodPrivate, {"m", "point"});
    d.AddMethod<&Bounds::INTERNAL_CALL_Internal_Contains>("INTERNAL_CALL_Internal_Contains", kBinding,
                                                          {"m", "point"});
    d.AddMethod<&Bounds::Internal_SqrDistance>("Internal_SqrDistance", kMethodPrivate, {"m", "point"});
    d.AddMethod<&Bounds::INTERNAL_CALL_Internal_SqrDistance>("INTERNAL_CALL_Internal_SqrDistance", kBinding,
                                                             {"m", "point"});
    d.AddMethod<&Bounds::Internal_IntersectRay>("Internal_IntersectRay", kMethodPrivate,
                                                {"ray", "bounds", "distance"});
    d.AddMethod<&Bounds::INTERNAL_CALL_Internal_IntersectRay>("INTERNAL_CALL_Internal_IntersectRay", kBinding,
                                                              {"ray", "bounds", "distance"});
    MarkInternalCallsWrapperless(d.klass());
}
} // namespace OrmelEngine
