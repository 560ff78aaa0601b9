/*
 * Implements the script matrix: element access, vector products, comparison, hashing and text are
 * computed here, while inversion, transposition and the building of TRS and projection matrices
 * are handed to the engine. Element access by row and column goes through one flat,
 * column-by-column index, and that index is what gets range-checked. Calls into the engine go
 * through function-local slots named by their full script signature. The layout must stay equal to
 * the native matrix, because values are reinterpreted as it rather than converted.
 */
#include "scriptapi/Math/Matrix4x4.h"

#include <cstddef>
#include <type_traits>
#include "scriptapi/Attributes/Attributes.h"


namespace OrmelEngine
{
// The product in the header uses std::bit_cast to and from Matrix4x4f, which needs equal sizes and
// trivially copyable types.
static_assert(std::is_trivially_copyable_v<Matrix4x4> && sizeof(Matrix4x4) == sizeof(Matrix4x4f));
// Size alone would not notice swapped rows and columns. These offsets pin the order: m10 directly
// follows m00, m01 opens the second column, and m33 is native element 15.
static_assert(offsetof(Matrix4x4, m10) == sizeof(float) && offsetof(Matrix4x4, m01) == 4 * sizeof(float) &&
              offsetof(Matrix4x4, m33) == offsetof(Matrix4x4f, m_Data[15]));

namespace
{
// row + column * 4 as script integers compute it: wrapping, never overflowing.
int32_t FlatIndex(int32_t row, int32_t column)
{
    // Row 1, column 2 gives 1 + 2 * 4 = 9, which is m12. Unsigned arithmetic makes the wrap
    // defined. Row 4, column 0 gives 4 and so reaches m01 without an error.
    return static_cast<int32_t>(static_cast<uint32_t>(row) + static_cast<uint32_t>(column) * 4u);
}

const char* const kInvalidIndex = "Invalid matrix index!";

// The sixteen elements row by row (m00, m01, m02, m03, m10, ...): boxed, or with a
// format each as its own text.
brevix::Array<brevix::Object*>* RowMajorItems(const Matrix4x4& m, brevix::String* format, bool withFormat)
{
    // One slot for each placeholder {0} to {15} of the ToString format strings.
    brevix::Array<brevix::Object*>* items = brevix::NewArray<brevix::Object*>(16);
    for (int32_t row = 0; row < 4; ++row)
    {
        for (int32_t column = 0; column < 4; ++column)
        {
            // Reads by column and stores by row: row 0, column 1 is read from index 4 and lands in
            // slot 1. withFormat is separate from format so that a null format still takes the
            // text path.
            float value = FloatAt(m, row + column * 4, kInvalidIndex);
            (*items)[row * 4 + column] = withFormat ? brevix::Single::ToString(value, format) : brevix::BoxValue(value);
        }
    }
    return items;
}
} // namespace

// The single-index accessors do the range check for the two-index ones, which only compute the
// flat index.
float Matrix4x4::get_Item(int32_t index) const { return FloatAt(*this, index, kInvalidIndex); }
void Matrix4x4::set_Item(int32_t index, float value) { SetFloatAt(*this, index, value, kInvalidIndex); }

float Matrix4x4::get_Item(int32_t row, int32_t column) const { return get_Item(FlatIndex(row, column)); }
void Matrix4x4::set_Item(int32_t row, int32_t column, float value) { set_Item(FlatIndex(row, column), value); }

Vector4 Matrix4x4::GetColumn(int32_t i) const
{
    // Column 4 starts at index 16 and raises on the first read.
    return Vector4{get_Item(0, i), get_Item(1, i), get_Item(2, i), get_Item(3, i)};
}

Vector4 Matrix4x4::GetRow(int32_t i) const
{
    // A row steps through the indices by 4. Row 4 therefore reads 4, 8 and 12 and raises only at
    // 16, on the fourth read.
    return Vector4{get_Item(i, 0), get_Item(i, 1), get_Item(i, 2), get_Item(i, 3)};
}

void Matrix4x4::SetColumn(int32_t i, Vector4 v)
{
    set_Item(0, i, v.x);
    set_Item(1, i, v.y);
    set_Item(2, i, v.z);
    set_Item(3, i, v.w);
}

void Matrix4x4::SetRow(int32_t i, Vector4 v)
{
    set_Item(i, 0, v.x);
    set_Item(i, 1, v.y);
    set_Item(i, 2, v.z);
    set_Item(i, 3, v.w);
}

Matrix4x4 Matrix4x4::get_zero() { return Matrix4x4{}; }

Matrix4x4 Matrix4x4::get_identity()
{
    // The empty braces set all sixteen elements to zero, so only the diagonal is left to fill.
    Matrix4x4 m{};
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v)
{
    Matrix4x4 m{};
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    // Keeps w at 1, so MultiplyPoint divides by 1 and translations in a product survive.
    m.m33 = 1.0f;
    return m;
}

// The by-value parameters are local copies, which gives the binding variables it can take by
// reference without exposing the caller's own.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) { return INTERNAL_CALL_TRS(pos, q, s); }
void Matrix4x4::SetTRS(Vector3 pos, Quaternion q, Vector3 s) { *this = TRS(pos, q, s); }
Matrix4x4 Matrix4x4::Inverse(Matrix4x4 m) { return INTERNAL_CALL_Inverse(m); }
// Passes a copy of this matrix, so the engine never receives the address of the original.
Matrix4x4 Matrix4x4::get_inverse() const { return Inverse(*this); }
Matrix4x4 Matrix4x4::Transpose(Matrix4x4 m) { return INTERNAL_CALL_Transpose(m); }
Matrix4x4 Matrix4x4::get_transpose() const { return Transpose(*this); }
// inMatrix is a copy but dest is the caller's variable, so the same matrix can be given for both:
// writing dest cannot disturb the input.
bool Matrix4x4::Invert(Matrix4x4 inMatrix, Matrix4x4& dest) { return INTERNAL_CALL_Invert(inMatrix, dest); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 v) const
{
    // The point is treated as (x, y, z, 1), which is why the fourth column is added unscaled.
    Vector3 result{m00 * v.x + m01 * v.y + m02 * v.z + m03, m10 * v.x + m11 * v.y + m12 * v.z + m13,
                   m20 * v.x + m21 * v.y + m22 * v.z + m23};
    float w = m30 * v.x + m31 * v.y + m32 * v.z + m33;
    // One reciprocal scales all three components: a w of 2 halves them. An affine matrix, with
    // bottom row 0, 0, 0, 1, has w = 1 and gives the same result as MultiplyPoint3x4.
    return result * (1.0f / w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 v) const
{
    return Vector3{m00 * v.x + m01 * v.y + m02 * v.z + m03, m10 * v.x + m11 * v.y + m12 * v.z + m13,
                   m20 * v.x + m21 * v.y + m22 * v.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    // Leaves out the fourth column, so directions are not translated. With an identity matrix
    // moved by (5, 0, 0), the vector (1, 0, 0) stays as it is, while MultiplyPoint turns it into
    // (6, 0, 0).
    return Vector3{m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                   m20 * v.x + m21 * v.y + m22 * v.z};
}

Vector4 Matrix4x4::op_Multiply(Matrix4x4 lhs, Vector4 v)
{
    // Each component is one row times v. Here v.w scales the translation: 1 treats v as a point, 0
    // as a direction. The result is not divided by w.
    return Vector4{lhs.m00 * v.x + lhs.m01 * v.y + lhs.m02 * v.z + lhs.m03 * v.w,
                   lhs.m10 * v.x + lhs.m11 * v.y + lhs.m12 * v.z + lhs.m13 * v.w,
                   lhs.m20 * v.x + lhs.m21 * v.y + lhs.m22 * v.z + lhs.m23 * v.w,
                   lhs.m30 * v.x + lhs.m31 * v.y + lhs.m32 * v.z + lhs.m33 * v.w};
}

bool Matrix4x4::op_Equality(Matrix4x4 lhs, Matrix4x4 rhs)
{
    // Stops at the first column that differs by Vector4's own comparison.
    for (int32_t i = 0; i < 4; ++i)
        if (lhs.GetColumn(i) != rhs.GetColumn(i))
            return false;
    return true;
}

bool Matrix4x4::op_Inequality(Matrix4x4 lhs, Matrix4x4 rhs) { return !op_Equality(lhs, rhs); }

bool Matrix4x4::Equals(brevix::Object* other) const
{
    // A null result means other holds no Matrix4x4. The elements are then compared singly with
    // SingleEquals, not with op_Equality, so two nearly equal matrices can satisfy the operator
    // and still fail here.
    const Matrix4x4* m = UnboxedAs<Matrix4x4>(other);
    if (m == nullptr)
        return false;
    for (int i = 0; i < 16; ++i)
        if (!SingleEquals(FloatAt(*this, i, kInvalidIndex), FloatAt(*m, i, kInvalidIndex)))
            return false;
    return true;
}

int32_t Matrix4x4::GetHashCode() const
{
    // The shifts make a column's position count. Without them equal columns would cancel out under
    // XOR; with them, four column hashes of 8 give 8 ^ 32 ^ 2 ^ 4 = 46. It must keep using the
    // same elements as Equals, so that equal matrices hash alike.
    return GetColumn(0).GetHashCode() ^ HashShiftLeft(GetColumn(1).GetHashCode(), 2) ^
           (GetColumn(2).GetHashCode() >> 2) ^ (GetColumn(3).GetHashCode() >> 1);
}

brevix::String* Matrix4x4::ToString() const
{
    // The items are boxed floats, so the F5 in each placeholder is applied by Format and prints
    // five decimals.
    return brevix::Strings::Format(brevix::Intern(u"{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n"
                                                  u"{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                                  u"{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n"
                                                  u"{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n"),
                                   RowMajorItems(*this, nullptr, false));
}

brevix::String* Matrix4x4::ToString(brevix::String* format) const
{
    // The items are already text made with the caller's format, so the placeholders carry none of
    // their own.
    return brevix::Strings::Format(brevix::Intern(u"{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n"
                                                  u"{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n"),
                                   RowMajorItems(*this, format, true));
}

// ---- Bindings ---------------------------------------------------------------------

Matrix4x4 Matrix4x4::INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s)
{
    // The static slot is constructed on the first call and reused afterwards. The string names the
    // engine function with its parameter types, & marking those passed by reference, and has to
    // agree with the C++ signature in the template argument.
    static InternalCallSlot<Matrix4x4(Vector3&, Quaternion&, Vector3&)> s_Call(
        "OrmelEngine.Matrix4x4::INTERNAL_CALL_TRS(OrmelEngine.Vector3&,OrmelEngine.Quaternion&,OrmelEngine.Vector3&)");
    return s_Call.Get()(pos, q, s);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Inverse(Matrix4x4& m)
{
    static InternalCallSlot<Matrix4x4(Matrix4x4&)> s_Call(
        "OrmelEngine.Matrix4x4::INTERNAL_CALL_Inverse(OrmelEngine.Matrix4x4&)");
    return s_Call.Get()(m);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Transpose(Matrix4x4& m)
{
    static InternalCallSlot<Matrix4x4(Matrix4x4&)> s_Call(
        "OrmelEngine.Matrix4x4::INTERNAL_CALL_Transpose(OrmelEngine.Matrix4x4&)");
    return s_Call.Get()(m);
}

bool Matrix4x4::INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest)
{
    static InternalCallSlot<bool(Matrix4x4&, Matrix4x4&)> s_Call(
        "OrmelEngine.Matrix4x4::INTERNAL_CALL_Invert(OrmelEngine.Matrix4x4&,OrmelEngine.Matrix4x4&)");
    return s_Call.Get()(inMatrix, dest);
}

bool Matrix4x4::get_isIdentity() const
{
    // An instance method, so the matrix goes in as an explicit first argument, which the signature
    // string does not list.
    static InternalCallSlot<bool(const Matrix4x4*)> s_Call("OrmelEngine.Matrix4x4::get_isIdentity()");
    return s_Call.Get()(this);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    static InternalCallSlot<Matrix4x4(float, float, float, float, float, float)> s_Call(
        "OrmelEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,"
        "System.Single)");
    return s_Call.Get()(left, right, bottom, top, zNear, zFar);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    static InternalCallSlot<Matrix4x4(float, float, float, float)> s_Call(
        "OrmelEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)");
    return s_Call.Get()(fov, aspect, zNear, zFar);
}

BREVIX_DEFINE_VALUETYPE(Matrix4x4, kEngineImage, kEngineNamespace, "Matrix4x4", kValueTypeFlags)
{
    // Names Item as the default member, which is how .NET languages find the accessors behind
    // matrix[i] and matrix[row, column].
    d.AddAttribute(DefaultMember("Item"));
    using namespace brevix;
    // The special-name flag marks property accessors and operators, as .NET metadata does.
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kBinding = kMethodPrivate | kMethodInternalCall;

    d.klass()->hasReferences = false;
    // Fields are added in memory order, column by column, so the row digit changes fastest.
    d.AddField("m00", &Matrix4x4::m00);
    d.AddField("m10", &Matrix4x4::m10);
    d.AddField("m20", &Matrix4x4::m20);
    d.AddField("m30", &Matrix4x4::m30);
    d.AddField("m01", &Matrix4x4::m01);
    d.AddField("m11", &Matrix4x4::m11);
    d.AddField("m21", &Matrix4x4::m21);
    d.AddField("m31", &Matrix4x4::m31);
    d.AddField("m02", &Matrix4x4::m02);
    d.AddField("m12", &Matrix4x4::m12);
    d.AddField("m22", &Matrix4x4::m22);
    d.AddField("m32", &Matrix4x4::m32);
    d.AddField("m03", &Matrix4x4::m03);
    d.AddField("m13", &Matrix4x4::m13);
    d.AddField("m23", &Matrix4x4::m23);
    d.AddField("m33", &Matrix4x4::m33);
    // get_Item, set_Item, op_Multiply and ToString are overloaded, so a cast has to select each
    // one.
    d.AddMethod<static_cast<float (Matrix4x4::*)(int32_t) const>(&Matrix4x4::get_Item)>("get_Item", kSpecial,
                                                                                        {"index"});
    d.AddMethod<static_cast<void (Matrix4x4::*)(int32_t, float)>(&Matrix4x4::set_Item)>("set_Item", kSpecial,
                                                                                        {"index", "value"});
    d.AddMethod<static_cast<float (Matrix4x4::*)(int32_t, int32_t) const>(&Matrix4x4::get_Item)>(
        "get_Item", kSpecial, {"row", "column"});
    d.AddMethod<static_cast<void (Matrix4x4::*)(int32_t, int32_t, float)>(&Matrix4x4::set_Item)>(
        "set_Item", kSpecial, {"row", "column", "value"});
    d.AddMethod<&Matrix4x4::GetColumn>("GetColumn", kMethodPublic, {"i"});
    d.AddMethod<&Matrix4x4::GetRow>("GetRow", kMethodPublic, {"i"});
    d.AddMethod<&Matrix4x4::SetColumn>("SetColumn", kMethodPublic, {"i", "v"});
    d.AddMethod<&Matrix4x4::SetRow>("SetRow", kMethodPublic, {"i", "v"});
    d.AddMethod<&Matrix4x4::get_zero>("get_zero", kSpecial);
    d.AddMethod<&Matrix4x4::get_identity>("get_identity", kSpecial);
    d.AddMethod<&Matrix4x4::Scale>("Scale", kMethodPublic, {"v"});
    d.AddMethod<&Matrix4x4::TRS>("TRS", kMethodPublic, {"pos", "q", "s"});
    d.AddMethod<&Matrix4x4::SetTRS>("SetTRS", kMethodPublic, {"pos", "q", "s"});
    d.AddMethod<&Matrix4x4::Inverse>("Inverse", kMethodPublic, {"m"});
    d.AddMethod<&Matrix4x4::get_inverse>("get_inverse", kSpecial);
    d.AddMethod<&Matrix4x4::Transpose>("Transpose", kMethodPublic, {"m"});
    d.AddMethod<&Matrix4x4::get_transpose>("get_transpose", kSpecial);
    d.AddMethod<&Matrix4x4::Invert>("Invert", kMethodPublic, {"inMatrix", "dest"});
    // This one, Ortho and Perspective are engine calls under their own public names. TRS, Inverse,
    // Transpose and Invert instead wrap the private INTERNAL_CALL_ methods registered below.
    d.AddMethod<&Matrix4x4::get_isIdentity>("get_isIdentity", kSpecial | kMethodInternalCall);
    d.AddMethod<&Matrix4x4::Ortho>("Ortho", kMethodPublic | kMethodInternalCall,
                                   {"left", "right", "bottom", "top", "zNear", "zFar"});
    d.AddMethod<&Matrix4x4::Perspective>("Perspective", kMethodPublic | kMethodInternalCall,
                                         {"fov", "aspect", "zNear", "zFar"});
    d.AddMethod<&Matrix4x4::MultiplyPoint>("MultiplyPoint", kMethodPublic, {"v"});
    d.AddMethod<&Matrix4x4::MultiplyPoint3x4>("MultiplyPoint3x4", kMethodPublic, {"v"});
    d.AddMethod<&Matrix4x4::MultiplyVector>("MultiplyVector", kMethodPublic, {"v"});
    d.AddMethod<static_cast<Matrix4x4 (*)(Matrix4x4, Matrix4x4)>(&Matrix4x4::op_Multiply)>("op_Multiply", kSpecial,
                                                                                          {"lhs", "rhs"});
    d.AddMethod<static_cast<Vector4 (*)(Matrix4x4, Vector4)>(&Matrix4x4::op_Multiply)>("op_Multiply", kSpecial,
                                                                                      {"lhs", "v"});
    d.AddMethod<&Matrix4x4::op_Equality>("op_Equality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Matrix4x4::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    // Equals, GetHashCode and the ToString without arguments are virtual, to stand in for the
    // methods of the base object. ToString with a format is an addition and is not.
    d.AddMethod<&Matrix4x4::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Matrix4x4::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (Matrix4x4::*)() const>(&Matrix4x4::ToString)>("ToString",
                                                                                  kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (Matrix4x4::*)(String*) const>(&Matrix4x4::ToString)>("ToString", kMethodPublic,
                                                                                         {"format"});

    d.AddMethod<&Matrix4x4::INTERNAL_CALL_TRS>("INTERNAL_CALL_TRS", kBinding, {"pos", "q", "s"});
    d.AddMethod<&Matrix4x4::INTERNAL_CALL_Inverse>("INTERNAL_CALL_Inverse", kBinding, {"m"});
    d.AddMethod<&Matrix4x4::INTERNAL_CALL_Transpose>("INTERNAL_CALL_Transpose", kBinding, {"m"});
    d.AddMethod<&Matrix4x4::INTERNAL_CALL_Invert>("INTERNAL_CALL_Invert", kBinding, {"inMatrix", "dest"});
    // Works on the class as a whole, so it stays after the last AddMethod, when the internal calls
    // are registered.
    MarkInternalCallsWrapperless(d.klass());
}
} // namespace OrmelEngine
