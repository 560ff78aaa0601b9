#pragma once
// OrmelEngine.Rect: screen and UI rectangles by their minimum corner and size. The
// layout is the native Rectf's.
#include <cstdint>

#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct Rect
{
    float m_XMin, m_YMin, m_Width, m_Height;

    void ctor(float left, float top, float width, float height);
    void ctor(Rect source);
    static Rect MinMaxRect(float left, float top, float right, float bottom);

    float get_x() const;
    void set_x(float value);
    float get_y() const;
    void set_y(float value);
    float get_width() const;
    void set_width(float value);
    float get_height() const;
    void set_height(float value);
    float get_xMin() const;
    float get_yMin() const;
    float get_xMax() const;
    float get_yMax() const;
    // Setting a minimum edge keeps the maximum edge where it was.
    void set_xMin(float value);
    void set_yMin(float value);
    void set_xMax(float value);
    void set_yMax(float value);
    Vector2 get_position() const;
    Vector2 get_size() const;
    Vector2 get_center() const;

    // The minimum edges are inside, the maximum edges outside; z is ignored.
    bool Contains(Vector2 point) const;
    bool Contains(Vector3 point) const;

    // Exact, without tolerance.
    static bool op_Equality(Rect lhs, Rect rhs);
    static bool op_Inequality(Rect lhs, Rect rhs);

    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    brevix::String* ToString() const;

    BREVIX_VALUETYPE(Rect)
};

inline bool operator==(Rect lhs, Rect rhs) { return Rect::op_Equality(lhs, rhs); }
inline bool operator!=(Rect lhs, Rect rhs) { return Rect::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
