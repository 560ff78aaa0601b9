/*
 * Implements the two-component vector for scripts: arithmetic, lengths, angles, comparison and
 * text, followed by its registration with the scripting runtime. The work is done here without
 * calls into the engine. Methods build on one another, so Angle relies on get_normalized, which
 * relies on get_magnitude, and a change to the small-vector rule reaches all of them. Two notions
 * of equality live side by side: the operators allow a tolerance, while Equals compares component
 * by component and goes with GetHashCode.
 */
#include "scriptapi/Math/Vector2.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "Runtime/Math/Vector2.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
// With two floats, matching the size and both offsets pins down the whole layout shared with
// Vector2f.
static_assert(std::is_trivially_copyable_v<Vector2> && sizeof(Vector2) == sizeof(Vector2f));
static_assert(offsetof(Vector2, x) == offsetof(Vector2f, x) && offsetof(Vector2, y) == offsetof(Vector2f, y));

void Vector2::ctor(float inX, float inY)
{
    x = inX;
    y = inY;
}

// Reads a component by number; the message is the text for an index the helper rejects.
float Vector2::get_Item(int32_t index) const { return FloatAt(*this, index, "Invalid Vector2 index!"); }
void Vector2::set_Item(int32_t index, float value) { SetFloatAt(*this, index, value, "Invalid Vector2 index!"); }

Vector2 Vector2::get_zero() { return Vector2{0.0f, 0.0f}; }
Vector2 Vector2::get_one() { return Vector2{1.0f, 1.0f}; }
Vector2 Vector2::get_up() { return Vector2{0.0f, 1.0f}; }

float Vector2::get_magnitude() const { return std::sqrt(x * x + y * y); }
// Saves the square root, which is enough for comparing lengths: (3, 4) gives 25 where
// get_magnitude gives 5.
float Vector2::get_sqrMagnitude() const { return x * x + y * y; }
float Vector2::SqrMagnitude(Vector2 a) { return a.get_sqrMagnitude(); }

Vector2 Vector2::get_normalized() const
{
    float magnitude = get_magnitude();
    // The test keeps the division away from zero and from lengths too small to give a dependable
    // direction. (3, 4) has length 5 and becomes (0.6, 0.8). A NaN length fails the comparison and
    // yields zero too.
    if (magnitude > kEpsilon)
        return *this / magnitude;
    return get_zero();
}

void Vector2::Normalize() { *this = get_normalized(); }

float Vector2::Dot(Vector2 lhs, Vector2 rhs) { return lhs.x * rhs.x + lhs.y * rhs.y; }

float Vector2::Angle(Vector2 from, Vector2 to)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that. A zero vector normalises to zero, so the cosine is 0 and the
    // angle 90. The result carries no sign, so swapping the arguments does not change it.
    float cosine = Mathf::Clamp(Dot(from.get_normalized(), to.get_normalized()), -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::kRad2Deg;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).get_magnitude(); }

Vector2 Vector2::Lerp(Vector2 from, Vector2 to, float t)
{
    // Clamping rules out extrapolation: from 2 to 10, t 0.25 gives 4, while t 1.5 gives 10 just as
    // t 1 does.
    t = Mathf::Clamp01(t);
    return Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

Vector2 Vector2::Scale(Vector2 a, Vector2 b) { return Vector2{a.x * b.x, a.y * b.y}; }

Vector2 Vector2::op_Addition(Vector2 a, Vector2 b) { return Vector2{a.x + b.x, a.y + b.y}; }
Vector2 Vector2::op_Subtraction(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}; }
Vector2 Vector2::op_UnaryNegation(Vector2 a) { return Vector2{-a.x, -a.y}; }
Vector2 Vector2::op_Multiply(Vector2 a, float d) { return Vector2{a.x * d, a.y * d}; }
Vector2 Vector2::op_Multiply(float d, Vector2 a) { return Vector2{a.x * d, a.y * d}; }
// No test for zero: dividing by 0 gives infinities or NaN, so callers check first, as
// get_normalized does.
Vector2 Vector2::op_Division(Vector2 a, float d) { return Vector2{a.x / d, a.y / d}; }

bool Vector2::op_Equality(Vector2 lhs, Vector2 rhs)
{
    // Squared distance is compared with a squared threshold, which avoids a root. Closeness does
    // not chain: a == b and b == c do not imply a == c. A NaN component makes the comparison
    // false, so op_Inequality then reports true.
    return SqrMagnitude(lhs - rhs) < kSqrEqualityThreshold;
}

bool Vector2::op_Inequality(Vector2 lhs, Vector2 rhs) { return !op_Equality(lhs, rhs); }

Vector2 Vector2::op_Implicit(Vector3 v) { return Vector2{v.x, v.y}; }
Vector3 Vector2::op_Implicit(Vector2 v) { return Vector3{v.x, v.y, 0.0f}; }

bool Vector2::Equals(brevix::Object* other) const
{
    const Vector2* v = UnboxedAs<Vector2>(other);
    // No distance tolerance is applied here, so vectors that == accepts may still differ under
    // Equals.
    return v != nullptr && SingleEquals(x, v->x) && SingleEquals(y, v->y);
}

int32_t Vector2::GetHashCode() const
{
    // Hashes the component values themselves, so two vectors that are merely close under == can
    // land in different hash buckets. The shift on y makes (1, 2) and (2, 1) hash differently.
    return SingleHash(x) ^ HashShiftLeft(SingleHash(y), 2);
}

brevix::String* Vector2::ToString() const
{
    return FormatText(u"({0:F1}, {1:F1})", x, y);
}

BREVIX_DEFINE_VALUETYPE(Vector2, kEngineImage, kEngineNamespace, "Vector2", kValueTypeFlags)
{
    // Names the indexer, so that scripts can write v[0]; get_Item and set_Item below are its
    // accessors.
    d.AddAttribute(DefaultMember("Item"));
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    d.klass()->hasReferences = false;
    d.AddField("x", &Vector2::x);
    d.AddField("y", &Vector2::y);
    d.AddConstant("kEpsilon", TypeOf<float>(), SingleConstant(kEpsilon));
    d.AddCtor<&Vector2::ctor>(kMethodPublic, {"x", "y"});
    d.AddMethod<&Vector2::get_Item>("get_Item", kSpecial, {"index"});
    d.AddMethod<&Vector2::set_Item>("set_Item", kSpecial, {"index", "value"});
    d.AddMethod<&Vector2::get_zero>("get_zero", kSpecial);
    d.AddMethod<&Vector2::get_one>("get_one", kSpecial);
    d.AddMethod<&Vector2::get_up>("get_up", kSpecial);
    d.AddMethod<&Vector2::get_magnitude>("get_magnitude", kSpecial);
    d.AddMethod<&Vector2::get_sqrMagnitude>("get_sqrMagnitude", kSpecial);
    d.AddMethod<&Vector2::SqrMagnitude>("SqrMagnitude", kMethodPublic, {"a"});
    d.AddMethod<&Vector2::Normalize>("Normalize");
    d.AddMethod<&Vector2::get_normalized>("get_normalized", kSpecial);
    d.AddMethod<&Vector2::Dot>("Dot", kMethodPublic, {"lhs", "rhs"});
    d.AddMethod<&Vector2::Angle>("Angle", kMethodPublic, {"from", "to"});
    d.AddMethod<&Vector2::Distance>("Distance", kMethodPublic, {"a", "b"});
    d.AddMethod<&Vector2::Lerp>("Lerp", kMethodPublic, {"from", "to", "t"});
    d.AddMethod<&Vector2::Scale>("Scale", kMethodPublic, {"a", "b"});
    d.AddMethod<&Vector2::op_Addition>("op_Addition", kSpecial, {"a", "b"});
    d.AddMethod<&Vector2::op_Subtraction>("op_Subtraction", kSpecial, {"a", "b"});
    d.AddMethod<&Vector2::op_UnaryNegation>("op_UnaryNegation", kSpecial, {"a"});
    // The overloads differ in argument order alone, and so must their name lists: {"a", "d"} here
    // and {"d", "a"} next.
    d.AddMethod<static_cast<Vector2 (*)(Vector2, float)>(&Vector2::op_Multiply)>("op_Multiply", kSpecial, {"a", "d"});
    d.AddMethod<static_cast<Vector2 (*)(float, Vector2)>(&Vector2::op_Multiply)>("op_Multiply", kSpecial, {"d", "a"});
    d.AddMethod<&Vector2::op_Division>("op_Division", kSpecial, {"a", "d"});
    d.AddMethod<&Vector2::op_Equality>("op_Equality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Vector2::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    // The two conversions share a name and are told apart by parameter: this one takes a Vector3,
    // the next returns one.
    d.AddMethod<static_cast<Vector2 (*)(Vector3)>(&Vector2::op_Implicit)>("op_Implicit", kSpecial, {"v"});
    d.AddMethod<static_cast<Vector3 (*)(Vector2)>(&Vector2::op_Implicit)>("op_Implicit", kSpecial, {"v"});
    d.AddMethod<&Vector2::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Vector2::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Vector2::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine
