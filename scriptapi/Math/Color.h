#pragma once
// OrmelEngine.Color (four floats, nominally 0 to 1 and never clamped) and
// OrmelEngine.Color32 (four bytes). Their layouts are the native ColorRGBAf's and
// ColorRGBA32's.
#include <cstdint>

#include "scriptapi/Math/Vector4.h"

namespace OrmelEngine
{
struct Color
{
    float r, g, b, a;

    void ctor(float inR, float inG, float inB, float inA);
    void ctor(float inR, float inG, float inB);

    static Color get_white();
    static Color get_black();
    static Color get_red();
    static Color get_green();
    static Color get_blue();
    static Color get_cyan();
    static Color get_magenta();
    static Color get_gray();
    static Color get_grey();
    static Color get_yellow();

    static Color Lerp(Color a, Color b, float t);
    // Alpha is multiplied too.
    static Color op_Multiply(Color a, Color b);
    static Color op_Multiply(Color a, float b);
    // Approximate, as Vector4.
    static bool op_Inequality(Color lhs, Color rhs);
    static Vector4 op_Implicit(Color c);

    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    brevix::String* ToString() const;

    BREVIX_VALUETYPE(Color)
};

struct Color32
{
    uint8_t r, g, b, a;

    void ctor(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA);

    // Each channel: below 0 gives 0, above 1 gives 255, otherwise channel * 255
    // truncated (a NaN gives 0).
    static Color32 op_Implicit(Color c);
    static Color op_Implicit(Color32 c);

    brevix::String* ToString() const;

    BREVIX_VALUETYPE(Color32)
};

inline Color operator*(Color a, Color b) { return Color::op_Multiply(a, b); }
inline Color operator*(Color a, float b) { return Color::op_Multiply(a, b); }
inline bool operator!=(Color lhs, Color rhs) { return Color::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
