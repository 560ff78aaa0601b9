/*
 * Implements three-component vector arithmetic for scripts and describes the type to the script
 * runtime. The op_ functions hold the component arithmetic, and the C++ operators in the header
 * forward to them, so a - b in this code and a subtraction in a script run the same function.
 * Angle, distance and approximate equality are built on Dot and the length functions. Static
 * functions take their vectors by value and leave the caller's untouched, while ctor, set_Item,
 * Normalize() and Scale(Vector3) change the receiver. The closing block registers the members
 * under the names scripts use.
 */
#include "scriptapi/Math/Vector3.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "Runtime/Math/Vector3.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
// Engine code reads these bytes as a Vector3f, so a change of size or of the end members' offsets
// in either struct has to stop the build rather than shift components at run time.
static_assert(std::is_trivially_copyable_v<Vector3> && sizeof(Vector3) == sizeof(Vector3f));
static_assert(offsetof(Vector3, x) == offsetof(Vector3f, x) && offsetof(Vector3, z) == offsetof(Vector3f, z));

// An ordinary method, not a C++ constructor, which keeps the struct an aggregate: brace
// initialisation such as Vector3{0.0f, 0.0f, 1.0f} below depends on that.
void Vector3::ctor(float inX, float inY, float inZ)
{
    x = inX;
    y = inY;
    z = inZ;
}

void Vector3::ctor(float inX, float inY)
{
    ctor(inX, inY, 0.0f);
}

float Vector3::get_Item(int32_t index) const { return FloatAt(*this, index, "Invalid Vector3 index!"); }
void Vector3::set_Item(int32_t index, float value) { SetFloatAt(*this, index, value, "Invalid Vector3 index!"); }

Vector3 Vector3::get_zero() { return Vector3{0.0f, 0.0f, 0.0f}; }
Vector3 Vector3::get_one() { return Vector3{1.0f, 1.0f, 1.0f}; }
Vector3 Vector3::get_forward() { return Vector3{0.0f, 0.0f, 1.0f}; }
Vector3 Vector3::get_back() { return Vector3{0.0f, 0.0f, -1.0f}; }
Vector3 Vector3::get_up() { return Vector3{0.0f, 1.0f, 0.0f}; }
Vector3 Vector3::get_down() { return Vector3{0.0f, -1.0f, 0.0f}; }
Vector3 Vector3::get_left() { return Vector3{-1.0f, 0.0f, 0.0f}; }
Vector3 Vector3::get_right() { return Vector3{1.0f, 0.0f, 0.0f}; }

float Vector3::get_magnitude() const { return std::sqrt(x * x + y * y + z * z); }
float Vector3::Magnitude(Vector3 a) { return a.get_magnitude(); }
// Leaves out the square root, which is enough for comparing lengths: (0, 3, 4) gives 25 here and 5
// from get_magnitude.
float Vector3::get_sqrMagnitude() const { return x * x + y * y + z * z; }
float Vector3::SqrMagnitude(Vector3 a) { return a.get_sqrMagnitude(); }

// The in-place Normalize and get_normalized both end here, so the cutoff for short vectors is
// decided in one place. (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
Vector3 Vector3::Normalize(Vector3 value)
{
    float magnitude = value.get_magnitude();
    // The strict comparison keeps a zero length away from the division. It is also false for a NaN
    // length, so a vector with a NaN component comes back as zero.
    if (magnitude > kEpsilon)
        return value / magnitude;
    return get_zero();
}

void Vector3::Normalize() { *this = Normalize(*this); }
Vector3 Vector3::get_normalized() const { return Normalize(*this); }

float Vector3::Dot(Vector3 lhs, Vector3 rhs) { return lhs.x * rhs.x + lhs.y * rhs.y + lhs.z * rhs.z; }

Vector3 Vector3::Cross(Vector3 lhs, Vector3 rhs)
{
    // The order of the arguments matters, since swapping them flips the sign: (1, 0, 0) with (0,
    // 1, 0) gives (0, 0, 1), and the reverse gives (0, 0, -1).
    return Vector3{lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z, lhs.x * rhs.y - lhs.y * rhs.x};
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal)
{
    // inNormal must have unit length, as it is not normalised here. Direction (1, -1, 0) on normal
    // (0, 1, 0) has dot product -1, so twice the normal is added and the result is (1, 1, 0).
    return inDirection + (-2.0f * Dot(inDirection, inNormal)) * inNormal;
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
    // returns NaN, hence the clamp. A zero vector stays zero when normalised, so the cosine is 0
    // and the angle 90.
    float cosine = Mathf::Clamp(Dot(from.get_normalized(), to.get_normalized()), -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::kRad2Deg;
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).get_magnitude(); }

Vector3 Vector3::Lerp(Vector3 from, Vector3 to, float t)
{
    // Clamping t keeps the result between the two ends: going from 2 to 10, t = 0.25 gives 4 and t
    // = 1.5 gives 10.
    t = Mathf::Clamp01(t);
    return Vector3{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

Vector3 Vector3::Scale(Vector3 a, Vector3 b) { return Vector3{a.x * b.x, a.y * b.y, a.z * b.z}; }
void Vector3::Scale(Vector3 scale) { *this = Scale(*this, scale); }

Vector3 Vector3::Min(Vector3 lhs, Vector3 rhs)
{
    return Vector3{Mathf::Min(lhs.x, rhs.x), Mathf::Min(lhs.y, rhs.y), Mathf::Min(lhs.z, rhs.z)};
}

Vector3 Vector3::Max(Vector3 lhs, Vector3 rhs)
{
    return Vector3{Mathf::Max(lhs.x, rhs.x), Mathf::Max(lhs.y, rhs.y), Mathf::Max(lhs.z, rhs.z)};
}

Vector3 Vector3::op_Addition(Vector3 a, Vector3 b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Vector3::op_Subtraction(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Vector3::op_UnaryNegation(Vector3 a) { return Vector3{-a.x, -a.y, -a.z}; }
Vector3 Vector3::op_Multiply(Vector3 a, float d) { return Vector3{a.x * d, a.y * d, a.z * d}; }
Vector3 Vector3::op_Multiply(float d, Vector3 a) { return Vector3{a.x * d, a.y * d, a.z * d}; }
Vector3 Vector3::op_Division(Vector3 a, float d) { return Vector3{a.x / d, a.y / d, a.z / d}; }

bool Vector3::op_Equality(Vector3 lhs, Vector3 rhs)
{
    // Being approximate, this is not transitive: a may equal b and b equal c while a differs from
    // c. A NaN in the difference makes the comparison false, so a vector holding NaN is unequal
    // even to itself.
    return SqrMagnitude(lhs - rhs) < kSqrEqualityThreshold;
}

bool Vector3::op_Inequality(Vector3 lhs, Vector3 rhs) { return !op_Equality(lhs, rhs); }

bool Vector3::Equals(brevix::Object* other) const
{
    const Vector3* v = UnboxedAs<Vector3>(other);
    // The null test has to come first, because the rest of the chain dereferences v. Two vectors
    // that == accepts can still differ here.
    return v != nullptr && SingleEquals(x, v->x) && SingleEquals(y, v->y) && SingleEquals(z, v->z);
}

int32_t Vector3::GetHashCode() const
{
    // y and z are shifted by different amounts before mixing, so that vectors with the same
    // components in another order tend to hash apart. The hash goes with Equals; vectors that are
    // merely close enough for == may hash differently.
    return SingleHash(x) ^ HashShiftLeft(SingleHash(y), 2) ^ (SingleHash(z) >> 2);
}

brevix::String* Vector3::ToString() const
{
    // F1 prints one decimal, so vectors that differ in later digits can give the same text.
    return FormatText(u"({0:F1}, {1:F1}, {2:F1})", x, y, z);
}

brevix::String* Vector3::ToString(brevix::String* format) const
{
    // Each component is turned into text with the caller's format first; the outer placeholders
    // then carry no format of their own.
    return FormatText(u"({0}, {1}, {2})", brevix::Single::ToString(x, format), brevix::Single::ToString(y, format),
                      brevix::Single::ToString(z, format));
}

BREVIX_DEFINE_VALUETYPE(Vector3, kEngineImage, kEngineNamespace, "Vector3", kValueTypeFlags)
{
    // Names Item as the default member, which is how the runtime's languages map v[i] to get_Item
    // and set_Item.
    d.AddAttribute(DefaultMember("Item"));
    using namespace brevix;
    using V2 = Vector3 (*)(Vector3, Vector3);
    using V1 = Vector3 (*)(Vector3);
    // The special-name flag marks property accessors and operators, so that compilers treat them
    // as such and not as plain methods.
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    // The fields are three floats, so an instance holds no object reference. A reference field
    // added later would make this untrue.
    d.klass()->hasReferences = false;
    d.AddField("x", &Vector3::x);
    d.AddField("y", &Vector3::y);
    d.AddField("z", &Vector3::z);
    d.AddConstant("kEpsilon", TypeOf<float>(), SingleConstant(kEpsilon));
    // ctor is overloaded, so the cast selects which one is registered; the same holds for the
    // other casts in this block.
    d.AddCtor<static_cast<void (Vector3::*)(float, float, float)>(&Vector3::ctor)>(kMethodPublic, {"x", "y", "z"});
    d.AddCtor<static_cast<void (Vector3::*)(float, float)>(&Vector3::ctor)>(kMethodPublic, {"x", "y"});
    d.AddMethod<&Vector3::get_Item>("get_Item", kSpecial, {"index"});
    d.AddMethod<&Vector3::set_Item>("set_Item", kSpecial, {"index", "value"});
    d.AddMethod<&Vector3::get_zero>("get_zero", kSpecial);
    d.AddMethod<&Vector3::get_one>("get_one", kSpecial);
    d.AddMethod<&Vector3::get_forward>("get_forward", kSpecial);
    d.AddMethod<&Vector3::get_back>("get_back", kSpecial);
    d.AddMethod<&Vector3::get_up>("get_up", kSpecial);
    d.AddMethod<&Vector3::get_down>("get_down", kSpecial);
    d.AddMethod<&Vector3::get_left>("get_left", kSpecial);
    d.AddMethod<&Vector3::get_right>("get_right", kSpecial);
    d.AddMethod<&Vector3::get_magnitude>("get_magnitude", kSpecial);
    d.AddMethod<&Vector3::Magnitude>("Magnitude", kMethodPublic, {"a"});
    d.AddMethod<&Vector3::get_sqrMagnitude>("get_sqrMagnitude", kSpecial);
    d.AddMethod<&Vector3::SqrMagnitude>("SqrMagnitude", kMethodPublic, {"a"});
    d.AddMethod<static_cast<void (Vector3::*)()>(&Vector3::Normalize)>("Normalize");
    d.AddMethod<&Vector3::get_normalized>("get_normalized", kSpecial);
    d.AddMethod<static_cast<V1>(&Vector3::Normalize)>("Normalize", kMethodPublic, {"value"});
    d.AddMethod<&Vector3::Dot>("Dot", kMethodPublic, {"lhs", "rhs"});
    d.AddMethod<&Vector3::Cross>("Cross", kMethodPublic, {"lhs", "rhs"});
    d.AddMethod<&Vector3::Reflect>("Reflect", kMethodPublic, {"inDirection", "inNormal"});
    d.AddMethod<&Vector3::Angle>("Angle", kMethodPublic, {"from", "to"});
    d.AddMethod<&Vector3::Distance>("Distance", kMethodPublic, {"a", "b"});
    d.AddMethod<&Vector3::Lerp>("Lerp", kMethodPublic, {"from", "to", "t"});
    d.AddMethod<static_cast<V2>(&Vector3::Scale)>("Scale", kMethodPublic, {"a", "b"});
    d.AddMethod<static_cast<void (Vector3::*)(Vector3)>(&Vector3::Scale)>("Scale", kMethodPublic, {"scale"});
    d.AddMethod<&Vector3::Min>("Min", kMethodPublic, {"lhs", "rhs"});
    d.AddMethod<&Vector3::Max>("Max", kMethodPublic, {"lhs", "rhs"});
    d.AddMethod<&Vector3::op_Addition>("op_Addition", kSpecial, {"a", "b"});
    d.AddMethod<&Vector3::op_Subtraction>("op_Subtraction", kSpecial, {"a", "b"});
    d.AddMethod<&Vector3::op_UnaryNegation>("op_UnaryNegation", kSpecial, {"a"});
    // Both operand orders are registered, which lets a script write the factor on either side of
    // the vector.
    d.AddMethod<static_cast<Vector3 (*)(Vector3, float)>(&Vector3::op_Multiply)>(
        "op_Multiply", kSpecial, {"a", "d"});
    d.AddMethod<static_cast<Vector3 (*)(float, Vector3)>(&Vector3::op_Multiply)>(
        "op_Multiply", kSpecial, {"d", "a"});
    d.AddMethod<&Vector3::op_Division>("op_Division", kSpecial, {"a", "d"});
    d.AddMethod<&Vector3::op_Equality>("op_Equality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Vector3::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Vector3::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Vector3::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (Vector3::*)() const>(&Vector3::ToString)>("ToString",
                                                                              kMethodPublic | kMethodVirtual);
    // An additional overload and not an override of Object.ToString, hence no virtual flag, unlike
    // the parameterless form above.
    d.AddMethod<static_cast<String* (Vector3::*)(String*) const>(&Vector3::ToString)>("ToString", kMethodPublic,
                                                                                     {"format"});
}
} // namespace OrmelEngine
