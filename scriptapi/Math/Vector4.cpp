/*
 * Implements four-component vector arithmetic for scripts and registers the type with the script
 * runtime. Dot is the base of the length functions, and approximate equality takes the squared
 * length of a difference through them. Equals and GetHashCode form a separate pair that works
 * component by component. The closing block publishes the fields, constant and methods under their
 * script names.
 */
#include "scriptapi/Math/Vector4.h"

#include <cstddef>
#include <type_traits>

#include "Runtime/Math/Vector4.h"
#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
// Ties the struct to the native Vector4f: an extra field or a moved x or w on either side fails
// the build.
static_assert(std::is_trivially_copyable_v<Vector4> && sizeof(Vector4) == sizeof(Vector4f));
static_assert(offsetof(Vector4, x) == offsetof(Vector4f, x) && offsetof(Vector4, w) == offsetof(Vector4f, w));

void Vector4::ctor(float inX, float inY, float inZ, float inW)
{
    x = inX;
    y = inY;
    z = inZ;
    w = inW;
}

float Vector4::get_Item(int32_t index) const { return FloatAt(*this, index, "Invalid Vector4 index!"); }
void Vector4::set_Item(int32_t index, float value) { SetFloatAt(*this, index, value, "Invalid Vector4 index!"); }

Vector4 Vector4::get_zero() { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
// The squared length is the dot product of the vector with itself: (1, 2, 2, 4) gives 1 + 4 + 4 +
// 16 = 25.
float Vector4::get_sqrMagnitude() const { return Dot(*this, *this); }
float Vector4::SqrMagnitude(Vector4 a) { return Dot(a, a); }
float Vector4::Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Vector4 Vector4::op_Subtraction(Vector4 a, Vector4 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 Vector4::op_Multiply(Vector4 a, float d) { return Vector4{a.x * d, a.y * d, a.z * d, a.w * d}; }
// There is no test for a zero d; float division then yields infinities or NaN and raises nothing.
Vector4 Vector4::op_Division(Vector4 a, float d) { return Vector4{a.x / d, a.y / d, a.z / d, a.w / d}; }

bool Vector4::op_Equality(Vector4 lhs, Vector4 rhs)
{
    // The threshold applies to a squared distance, so no root is needed. A NaN component makes the
    // test false, and op_Inequality then reports true.
    return SqrMagnitude(lhs - rhs) < kSqrEqualityThreshold;
}

bool Vector4::op_Inequality(Vector4 lhs, Vector4 rhs) { return !op_Equality(lhs, rhs); }

Vector4 Vector4::op_Implicit(Vector2 v) { return Vector4{v.x, v.y, 0.0f, 0.0f}; }

bool Vector4::Equals(brevix::Object* other) const
{
    const Vector4* v = UnboxedAs<Vector4>(other);
    // v is null when other does not unbox to a Vector4, so that test must stay ahead of the
    // component reads.
    return v != nullptr && SingleEquals(x, v->x) && SingleEquals(y, v->y) && SingleEquals(z, v->z) &&
           SingleEquals(w, v->w);
}

int32_t Vector4::GetHashCode() const
{
    // Each component's hash is shifted differently before the XOR; unshifted, equal hashes in two
    // components would cancel out.
    return SingleHash(x) ^ HashShiftLeft(SingleHash(y), 2) ^ (SingleHash(z) >> 2) ^ (SingleHash(w) >> 1);
}

brevix::String* Vector4::ToString() const
{
    return FormatText(u"({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

BREVIX_DEFINE_VALUETYPE(Vector4, kEngineImage, kEngineNamespace, "Vector4", kValueTypeFlags)
{
    d.AddAttribute(DefaultMember("Item"));
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    // Four floats hold no object references; this must change if a reference field is ever added.
    d.klass()->hasReferences = false;
    d.AddField("x", &Vector4::x);
    d.AddField("y", &Vector4::y);
    d.AddField("z", &Vector4::z);
    d.AddField("w", &Vector4::w);
    d.AddConstant("kEpsilon", TypeOf<float>(), SingleConstant(kEpsilon));
    d.AddCtor<&Vector4::ctor>(kMethodPublic, {"x", "y", "z", "w"});
    d.AddMethod<&Vector4::get_Item>("get_Item", kSpecial, {"index"});
    d.AddMethod<&Vector4::set_Item>("set_Item", kSpecial, {"index", "value"});
    d.AddMethod<&Vector4::get_zero>("get_zero", kSpecial);
    d.AddMethod<&Vector4::get_sqrMagnitude>("get_sqrMagnitude", kSpecial);
    d.AddMethod<&Vector4::SqrMagnitude>("SqrMagnitude", kMethodPublic, {"a"});
    d.AddMethod<&Vector4::Dot>("Dot", kMethodPublic, {"a", "b"});
    d.AddMethod<&Vector4::op_Subtraction>("op_Subtraction", kSpecial, {"a", "b"});
    d.AddMethod<&Vector4::op_Multiply>("op_Multiply", kSpecial, {"a", "d"});
    d.AddMethod<&Vector4::op_Division>("op_Division", kSpecial, {"a", "d"});
    d.AddMethod<&Vector4::op_Equality>("op_Equality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Vector4::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    // op_Implicit is the name .NET compilers look for when converting implicitly, so a script can
    // pass a Vector2 where a Vector4 is expected.
    d.AddMethod<&Vector4::op_Implicit>("op_Implicit", kSpecial, {"v"});
    d.AddMethod<&Vector4::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Vector4::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Vector4::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine
