/*
 * Does the script side of rotation arithmetic, comparison and text, and hands the geometric work
 * to the engine. A public call such as AngleAxis or Slerp takes its arguments by value and passes
 * those copies by reference to an INTERNAL_CALL_ function, which gets the engine's function from a
 * static slot and calls it. Euler conversions take one step more: the public side speaks degrees,
 * the Internal_ helpers radians. The registration block at the end publishes names, flags and
 * parameter names to the scripting runtime, so a changed parameter list has to be carried through
 * to it and to the slot's text.
 */
#include "scriptapi/Math/Quaternion.h"

#include <cstddef>
#include <type_traits>

#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
// The bindings pass script quaternions by address, so they must lie in memory as the engine's
// Quaternionf does. Adding a field to Quaternion, or moving x or w, stops the build instead of
// shifting components at run time.
static_assert(std::is_trivially_copyable_v<Quaternion> && sizeof(Quaternion) == sizeof(Quaternionf));
static_assert(offsetof(Quaternion, x) == offsetof(Quaternionf, x) && offsetof(Quaternion, w) == offsetof(Quaternionf, w));

void Quaternion::ctor(float inX, float inY, float inZ, float inW)
{
    x = inX;
    y = inY;
    z = inZ;
    w = inW;
}

Quaternion Quaternion::get_identity() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }

// For unit quaternions this is, up to sign, the cosine of half the angle between the two
// rotations: 1 for a quaternion with itself, -1 for q with -q. op_Inequality builds on that.
float Quaternion::Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// `axis` is already a copy, so the binding can take its address without exposing the caller's
// vector.
Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) { return INTERNAL_CALL_AngleAxis(angle, axis); }

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection)
{
    return INTERNAL_CALL_FromToRotation(fromDirection, toDirection);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    return INTERNAL_CALL_LookRotation(forward, upwards);
}

Quaternion Quaternion::LookRotation(Vector3 forward)
{
    // The binding takes a non-const reference, which cannot bind to a returned value, so the up
    // vector needs a named local.
    Vector3 upwards = Vector3::get_up();
    return INTERNAL_CALL_LookRotation(forward, upwards);
}

// Overwrites all four components; nothing of the former rotation is blended in.
void Quaternion::SetLookRotation(Vector3 view, Vector3 up) { *this = LookRotation(view, up); }

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) { return INTERNAL_CALL_Slerp(from, to, t); }
Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) { return INTERNAL_CALL_Lerp(from, to, t); }
Quaternion Quaternion::Inverse(Quaternion rotation) { return INTERNAL_CALL_Inverse(rotation); }

// The helper answers in radians, so a component of about 1.5708 comes out as 90.
Vector3 Quaternion::get_eulerAngles() const { return Internal_ToEulerRad(*this) * Mathf::kRad2Deg; }

Quaternion Quaternion::Euler(float inX, float inY, float inZ)
{
    // Script angles are degrees and the helper wants radians: Euler(0, 180, 0) passes on about (0,
    // 3.1416, 0).
    return Internal_FromEulerRad(Vector3{inX, inY, inZ} * Mathf::kDeg2Rad);
}

Quaternion Quaternion::Euler(Vector3 euler) { return Internal_FromEulerRad(euler * Mathf::kDeg2Rad); }

// For unit quaternions the limit lets rotations up to about 0.16 degrees apart count as the same,
// since the cosine of half that angle is about 0.999999. Writing the test as a negated > makes a
// NaN dot product report unequal, which a plain <= would not.
bool Quaternion::op_Inequality(Quaternion lhs, Quaternion rhs) { return !(Dot(lhs, rhs) > 0.999999f); }

bool Quaternion::Equals(brevix::Object* other) const
{
    const Quaternion* q = UnboxedAs<Quaternion>(other);
    // The null test has to come first, as the comparisons read through q. Components are compared
    // one by one and not by dot product, so this can disagree with op_Inequality.
    return q != nullptr && SingleEquals(x, q->x) && SingleEquals(y, q->y) && SingleEquals(z, q->z) &&
           SingleEquals(w, q->w);
}

int32_t Quaternion::GetHashCode() const
{
    // Each component is shifted differently, so the same values in other places usually hash
    // differently: a component hash of 8 contributes 8 as x, 32 as y, 2 as z and 4 as w.
    return SingleHash(x) ^ HashShiftLeft(SingleHash(y), 2) ^ (SingleHash(z) >> 2) ^ (SingleHash(w) >> 1);
}

brevix::String* Quaternion::ToString() const
{
    // One decimal place is for reading only: 0.7071 shows as 0.7, so distinct rotations can print
    // alike.
    return FormatText(u"({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

// ---- Bindings ---------------------------------------------------------------------

Quaternion Quaternion::INTERNAL_CALL_AngleAxis(float angle, Vector3& axis)
{
    // The slot is a function-local static, built on the first call and reused by later ones. Its
    // text and its template signature describe the same parameters, System.Single for float and
    // Vector3& for a reference, and must change together.
    static InternalCallSlot<Quaternion(float, Vector3&)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,OrmelEngine.Vector3&)");
    return s_Call.Get()(angle, axis);
}

Quaternion Quaternion::INTERNAL_CALL_FromToRotation(Vector3& fromDirection, Vector3& toDirection)
{
    static InternalCallSlot<Quaternion(Vector3&, Vector3&)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_FromToRotation(OrmelEngine.Vector3&,OrmelEngine.Vector3&)");
    return s_Call.Get()(fromDirection, toDirection);
}

Quaternion Quaternion::INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards)
{
    // Both arguments have the same type, so swapping forward and upwards in the call would still
    // compile; keep the order of the parameter list.
    static InternalCallSlot<Quaternion(Vector3&, Vector3&)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_LookRotation(OrmelEngine.Vector3&,OrmelEngine.Vector3&)");
    return s_Call.Get()(forward, upwards);
}

Quaternion Quaternion::INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t)
{
    // t travels by value and unchanged; no clamping happens on this side.
    static InternalCallSlot<Quaternion(Quaternion&, Quaternion&, float)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_Slerp(OrmelEngine.Quaternion&,OrmelEngine.Quaternion&,System.Single)");
    return s_Call.Get()(from, to, t);
}

Quaternion Quaternion::INTERNAL_CALL_Lerp(Quaternion& from, Quaternion& to, float t)
{
    static InternalCallSlot<Quaternion(Quaternion&, Quaternion&, float)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_Lerp(OrmelEngine.Quaternion&,OrmelEngine.Quaternion&,System.Single)");
    return s_Call.Get()(from, to, t);
}

Quaternion Quaternion::INTERNAL_CALL_Inverse(Quaternion& rotation)
{
    static InternalCallSlot<Quaternion(Quaternion&)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_Inverse(OrmelEngine.Quaternion&)");
    return s_Call.Get()(rotation);
}

// get_eulerAngles is const and cannot lend *this to a non-const reference, so this by-value step
// makes the copy whose address goes to the engine.
Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation) { return INTERNAL_CALL_Internal_ToEulerRad(rotation); }

Vector3 Quaternion::INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation)
{
    static InternalCallSlot<Vector3(Quaternion&)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(OrmelEngine.Quaternion&)");
    return s_Call.Get()(rotation);
}

// Euler hands over a temporary product; as a by-value parameter it gains a name and can bind to
// the binding's reference.
Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler) { return INTERNAL_CALL_Internal_FromEulerRad(euler); }

Quaternion Quaternion::INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler)
{
    static InternalCallSlot<Quaternion(Vector3&)> s_Call(
        "OrmelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(OrmelEngine.Vector3&)");
    return s_Call.Get()(euler);
}

// The methods are given as template arguments, and each list of names must follow the parameter
// order of the function it describes.
BREVIX_DEFINE_VALUETYPE(Quaternion, kEngineImage, kEngineNamespace, "Quaternion", kValueTypeFlags)
{
    d.AddAttribute(DefaultMember("Item"));
    using namespace brevix;
    using Look2 = Quaternion (*)(Vector3, Vector3);
    using Look1 = Quaternion (*)(Vector3);
    // Accessors and operators carry the special-name flag, by which .NET compilers recognise
    // properties and operator overloads.
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kBinding = kMethodPrivate | kMethodInternalCall;

    // Four floats hold no object references, so the collector has nothing to trace inside a
    // Quaternion.
    d.klass()->hasReferences = false;
    d.AddField("x", &Quaternion::x);
    d.AddField("y", &Quaternion::y);
    d.AddField("z", &Quaternion::z);
    d.AddField("w", &Quaternion::w);
    d.AddConstant("kEpsilon", TypeOf<float>(), SingleConstant(kEpsilon));
    d.AddCtor<&Quaternion::ctor>(kMethodPublic, {"x", "y", "z", "w"});
    d.AddMethod<&Quaternion::get_identity>("get_identity", kSpecial);
    d.AddMethod<&Quaternion::Dot>("Dot", kMethodPublic, {"a", "b"});
    d.AddMethod<&Quaternion::AngleAxis>("AngleAxis", kMethodPublic, {"angle", "axis"});
    d.AddMethod<&Quaternion::FromToRotation>("FromToRotation", kMethodPublic, {"fromDirection", "toDirection"});
    // The index counts from zero, so 1 is `upwards`. Its default is recorded as text, while the
    // one-argument overload supplies the vector in code.
    AddParameterDefaultValue(
        d.AddMethod<static_cast<Look2>(&Quaternion::LookRotation)>("LookRotation", kMethodPublic, {"forward", "upwards"}),
        1, "Vector3.up");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<Look1>(&Quaternion::LookRotation)>("LookRotation", kMethodPublic, {"forward"}));
    AddParameterDefaultValue(d.AddMethod<&Quaternion::SetLookRotation>("SetLookRotation", kMethodPublic, {"view", "up"}),
                             1, "Vector3.up");
    d.AddMethod<&Quaternion::Slerp>("Slerp", kMethodPublic, {"from", "to", "t"});
    d.AddMethod<&Quaternion::Lerp>("Lerp", kMethodPublic, {"from", "to", "t"});
    d.AddMethod<&Quaternion::Inverse>("Inverse", kMethodPublic, {"rotation"});
    d.AddMethod<&Quaternion::get_eulerAngles>("get_eulerAngles", kSpecial);
    // Euler is overloaded, so the cast picks the function that is meant; without it the template
    // argument would be ambiguous.
    d.AddMethod<static_cast<Quaternion (*)(float, float, float)>(&Quaternion::Euler)>("Euler", kMethodPublic,
                                                                                      {"x", "y", "z"});
    d.AddMethod<static_cast<Quaternion (*)(Vector3)>(&Quaternion::Euler)>("Euler", kMethodPublic, {"euler"});
    d.AddMethod<static_cast<Quaternion (*)(Quaternion, Quaternion)>(&Quaternion::op_Multiply)>(
        "op_Multiply", kSpecial, {"lhs", "rhs"});
    d.AddMethod<static_cast<Vector3 (*)(Quaternion, Vector3)>(&Quaternion::op_Multiply)>(
        "op_Multiply", kSpecial, {"rotation", "point"});
    d.AddMethod<&Quaternion::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Quaternion::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Quaternion::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Quaternion::ToString>("ToString", kMethodPublic | kMethodVirtual);

    d.AddMethod<&Quaternion::INTERNAL_CALL_AngleAxis>("INTERNAL_CALL_AngleAxis", kBinding, {"angle", "axis"});
    d.AddMethod<&Quaternion::INTERNAL_CALL_FromToRotation>("INTERNAL_CALL_FromToRotation", kBinding,
                                                           {"fromDirection", "toDirection"});
    d.AddMethod<&Quaternion::INTERNAL_CALL_LookRotation>("INTERNAL_CALL_LookRotation", kBinding,
                                                         {"forward", "upwards"});
    d.AddMethod<&Quaternion::INTERNAL_CALL_Slerp>("INTERNAL_CALL_Slerp", kBinding, {"from", "to", "t"});
    d.AddMethod<&Quaternion::INTERNAL_CALL_Lerp>("INTERNAL_CALL_Lerp", kBinding, {"from", "to", "t"});
    d.AddMethod<&Quaternion::INTERNAL_CALL_Inverse>("INTERNAL_CALL_Inverse", kBinding, {"rotation"});
    // The two Internal_ helpers are registered without the internal-call flag because they only
    // forward to their INTERNAL_CALL_ partners, which lead to the engine.
    d.AddMethod<&Quaternion::Internal_ToEulerRad>("Internal_ToEulerRad", kMethodPrivate, {"rotation"});
    d.AddMethod<&Quaternion::INTERNAL_CALL_Internal_ToEulerRad>("INTERNAL_CALL_Internal_ToEulerRad", kBinding,
                                                                {"rotation"});
    d.AddMethod<&Quaternion::Internal_FromEulerRad>("Internal_FromEulerRad", kMethodPrivate, {"euler"});
    d.AddMethod<&Quaternion::INTERNAL_CALL_Internal_FromEulerRad>("INTERNAL_CALL_Internal_FromEulerRad", kBinding,
                                                                  {"euler"});
    // Takes the class as a whole, so it stays after the last binding has been added.
    MarkInternalCallsWrapperless(d.klass());
}
} // namespace OrmelEngine
