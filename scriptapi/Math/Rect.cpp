/*
 * Implements a rectangle kept as a minimum corner and a size, and registers it with the scripting
 * runtime. The maximum edges are not stored: they are computed from corner plus size on each read,
 * and setting one rewrites the size. The edge setters therefore resize the rectangle, while set_x
 * and set_y move it. Sizes are not checked for sign anywhere here, so a negative width or height
 * is kept as given.
 */
#include "scriptapi/Math/Rect.h"

#include <cstddef>
#include <type_traits>

#include "Runtime/Math/Rect.h"

namespace OrmelEngine
{
// Size, first field and last field must line up with the engine's Rectf; a field added to Rect
// breaks the build here.
static_assert(std::is_trivially_copyable_v<Rect> && sizeof(Rect) == sizeof(Rectf));
static_assert(offsetof(Rect, m_XMin) == offsetof(Rectf, x) && offsetof(Rect, m_Height) == offsetof(Rectf, height));

void Rect::ctor(float left, float top, float width, float height)
{
    m_XMin = left;
    m_YMin = top;
    m_Width = width;
    m_Height = height;
}

void Rect::ctor(Rect source) { *this = source; }

Rect Rect::MinMaxRect(float left, float top, float right, float bottom)
{
    // Edges become a size: MinMaxRect(10, 20, 30, 50) stores corner (10, 20), width 20 and height
    // 30. A right edge below the left gives a negative width.
    return Rect{left, top, right - left, bottom - top};
}

float Rect::get_x() const { return m_XMin; }
// Moves the rectangle, as the width stays: with x 10 and width 20, set_x(15) shifts the right edge
// from 30 to 35. Compare set_xMin.
void Rect::set_x(float value) { m_XMin = value; }
float Rect::get_y() const { return m_YMin; }
void Rect::set_y(float value) { m_YMin = value; }
float Rect::get_width() const { return m_Width; }
void Rect::set_width(float value) { m_Width = value; }
float Rect::get_height() const { return m_Height; }
void Rect::set_height(float value) { m_Height = value; }
float Rect::get_xMin() const { return m_XMin; }
float Rect::get_yMin() const { return m_YMin; }
float Rect::get_xMax() const { return m_XMin + m_Width; }
float Rect::get_yMax() const { return m_YMin + m_Height; }

void Rect::set_xMin(float value)
{
    // The right edge has to be read before m_XMin changes, because it is derived from it. With x
    // 10 and width 20 the edge is 30, so set_xMin(15) leaves a width of 15; a value beyond 30
    // makes the width negative.
    float oldXMax = get_xMax();
    m_XMin = value;
    m_Width = oldXMax - m_XMin;
}

void Rect::set_yMin(float value)
{
    float oldYMax = get_yMax();
    m_YMin = value;
    m_Height = oldYMax - m_YMin;
}

// The minimum edge stays put and the size absorbs the change: with x 10, set_xMax(25) stores width
// 15.
void Rect::set_xMax(float value) { m_Width = value - m_XMin; }
void Rect::set_yMax(float value) { m_Height = value - m_YMin; }

Vector2 Rect::get_position() const { return Vector2{m_XMin, m_YMin}; }
Vector2 Rect::get_size() const { return Vector2{m_Width, m_Height}; }
Vector2 Rect::get_center() const { return Vector2{m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f}; }

bool Rect::Contains(Vector2 point) const
{
    // Half-open ranges let two rectangles that share an edge claim a point on it just once. With a
    // zero or negative width or height no point can pass, and a NaN coordinate fails as well.
    return point.x >= get_xMin() && point.x < get_xMax() && point.y >= get_yMin() && point.y < get_yMax();
}

bool Rect::Contains(Vector3 point) const { return Contains(Vector2{point.x, point.y}); }

bool Rect::op_Equality(Rect lhs, Rect rhs)
{
    // Compares corner and size, not the derived edges. A NaN field makes a rectangle unequal even
    // to itself.
    return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width &&
           lhs.m_Height == rhs.m_Height;
}

bool Rect::op_Inequality(Rect lhs, Rect rhs) { return !op_Equality(lhs, rhs); }

bool Rect::Equals(brevix::Object* other) const
{
    const Rect* o = UnboxedAs<Rect>(other);
    // Testing o first keeps the field reads from going through a null pointer; a null result
    // simply means not equal.
    return o != nullptr && SingleEquals(m_XMin, o->m_XMin) && SingleEquals(m_YMin, o->m_YMin) &&
           SingleEquals(m_Width, o->m_Width) && SingleEquals(m_Height, o->m_Height);
}

int32_t Rect::GetHashCode() const
{
    // The fields enter in the order x, width, y, height, each with its own shift, so swapping
    // position and size usually changes the hash. It reads the same four fields as Equals.
    return SingleHash(m_XMin) ^ HashShiftLeft(SingleHash(m_Width), 2) ^ (SingleHash(m_YMin) >> 2) ^
           (SingleHash(m_Height) >> 1);
}

brevix::String* Rect::ToString() const
{
    // Two decimals, so a width of 3.5 prints as 3.50 and finer differences do not show.
    return FormatText(u"(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_XMin, m_YMin, m_Width, m_Height);
}

BREVIX_DEFINE_VALUETYPE(Rect, kEngineImage, kEngineNamespace, "Rect", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    d.klass()->hasReferences = false;
    // The fields are private to scripts, which go through the accessors registered below.
    d.AddField("m_XMin", &Rect::m_XMin, kFieldPrivate);
    d.AddField("m_YMin", &Rect::m_YMin, kFieldPrivate);
    d.AddField("m_Width", &Rect::m_Width, kFieldPrivate);
    d.AddField("m_Height", &Rect::m_Height, kFieldPrivate);
    // `ctor` is an ordinary overloaded method, not a C++ constructor, so Rect stays an aggregate
    // that braces can fill; the cast selects the four-float form.
    d.AddCtor<static_cast<void (Rect::*)(float, float, float, float)>(&Rect::ctor)>(
        kMethodPublic, {"left", "top", "width", "height"});
    d.AddCtor<static_cast<void (Rect::*)(Rect)>(&Rect::ctor)>(kMethodPublic, {"source"});
    d.AddMethod<&Rect::MinMaxRect>("MinMaxRect", kMethodPublic, {"left", "top", "right", "bottom"});
    d.AddMethod<&Rect::get_x>("get_x", kSpecial);
    d.AddMethod<&Rect::set_x>("set_x", kSpecial, {"value"});
    d.AddMethod<&Rect::get_y>("get_y", kSpecial);
    d.AddMethod<&Rect::set_y>("set_y", kSpecial, {"value"});
    d.AddMethod<&Rect::get_width>("get_width", kSpecial);
    d.AddMethod<&Rect::set_width>("set_width", kSpecial, {"value"});
    d.AddMethod<&Rect::get_height>("get_height", kSpecial);
    d.AddMethod<&Rect::set_height>("set_height", kSpecial, {"value"});
    d.AddMethod<&Rect::get_xMin>("get_xMin", kSpecial);
    d.AddMethod<&Rect::set_xMin>("set_xMin", kSpecial, {"value"});
    d.AddMethod<&Rect::get_yMin>("get_yMin", kSpecial);
    d.AddMethod<&Rect::set_yMin>("set_yMin", kSpecial, {"value"});
    d.AddMethod<&Rect::get_xMax>("get_xMax", kSpecial);
    d.AddMethod<&Rect::set_xMax>("set_xMax", kSpecial, {"value"});
    d.AddMethod<&Rect::get_yMax>("get_yMax", kSpecial);
    d.AddMethod<&Rect::set_yMax>("set_yMax", kSpecial, {"value"});
    d.AddMethod<&Rect::get_position>("get_position", kSpecial);
    d.AddMethod<&Rect::get_size>("get_size", kSpecial);
    d.AddMethod<&Rect::get_center>("get_center", kSpecial);
    // Both overloads are published under one name and told apart by parameter type, so each needs
    // its own cast.
    d.AddMethod<static_cast<bool (Rect::*)(Vector2) const>(&Rect::Contains)>("Contains", kMethodPublic, {"point"});
    d.AddMethod<static_cast<bool (Rect::*)(Vector3) const>(&Rect::Contains)>("Contains", kMethodPublic, {"point"});
    d.AddMethod<&Rect::op_Equality>("op_Equality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Rect::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Rect::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Rect::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Rect::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine
