/*
 * Implements a four-float colour and its four-byte counterpart, and describes both to the script
 * runtime. Float colours are not clamped by construction or multiplication; limits apply only to
 * the blend factor in Lerp and to each channel on the way to bytes. Inequality and hashing borrow
 * Vector4's rules through the implicit conversion, while Equals compares channel by channel. Both
 * conversions between the two colour types belong to Color32.
 */
#include "scriptapi/Math/Color.h"

#include <cstddef>
#include <string>
#include <type_traits>

#include "Runtime/Math/Color.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
// Size plus the offsets of the first and last channel tie each type to its native twin, so a
// layout change on either side fails the build.
static_assert(std::is_trivially_copyable_v<Color> && sizeof(Color) == sizeof(ColorRGBAf));
static_assert(offsetof(Color, r) == offsetof(ColorRGBAf, r) && offsetof(Color, a) == offsetof(ColorRGBAf, a));
static_assert(std::is_trivially_copyable_v<Color32> && sizeof(Color32) == sizeof(ColorRGBA32));
static_assert(offsetof(Color32, r) == offsetof(ColorRGBA32, r) && offsetof(Color32, a) == offsetof(ColorRGBA32, a));

void Color::ctor(float inR, float inG, float inB, float inA)
{
    r = inR;
    g = inG;
    b = inB;
    a = inA;
}

// Without an alpha the colour is opaque.
void Color::ctor(float inR, float inG, float inB) { ctor(inR, inG, inB, 1.0f); }

Color Color::get_white() { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
Color Color::get_black() { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
Color Color::get_red() { return Color{1.0f, 0.0f, 0.0f, 1.0f}; }
Color Color::get_green() { return Color{0.0f, 1.0f, 0.0f, 1.0f}; }
Color Color::get_blue() { return Color{0.0f, 0.0f, 1.0f, 1.0f}; }
Color Color::get_cyan() { return Color{0.0f, 1.0f, 1.0f, 1.0f}; }
Color Color::get_magenta() { return Color{1.0f, 0.0f, 1.0f, 1.0f}; }
Color Color::get_gray() { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
Color Color::get_grey() { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
// (255, 235, 4) / 255.
Color Color::get_yellow() { return Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}; }

Color Color::Lerp(Color a, Color b, float t)
{
    // The factor is held to 0 to 1, so 2 gives the same result as 1 and nothing is extrapolated. A
    // NaN factor passes through the clamp and makes the channels NaN. Alpha is blended like the
    // rest: 0.2 to 0.6 at 0.5 gives 0.4.
    t = Mathf::Clamp01(t);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::op_Multiply(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Scaling includes alpha, so halving an opaque colour also leaves its alpha at 0.5. Results may
// pass 1: 0.8 times 2 is 1.6.
Color Color::op_Multiply(Color a, float b) { return Color{a.r * b, a.g * b, a.b * b, a.a * b}; }

// Compared as vectors with a small tolerance, so colours that differ by 0.000001 in one channel
// are not unequal, although Equals tells them apart.
bool Color::op_Inequality(Color lhs, Color rhs) { return op_Implicit(lhs) != op_Implicit(rhs); }

Vector4 Color::op_Implicit(Color c) { return Vector4{c.r, c.g, c.b, c.a}; }

bool Color::Equals(brevix::Object* other) const
{
    const Color* c = UnboxedAs<Color>(other);
    // Exact per channel, except that NaN matches NaN; null or another boxed type gives false.
    return c != nullptr && SingleEquals(r, c->r) && SingleEquals(g, c->g) && SingleEquals(b, c->b) &&
           SingleEquals(a, c->a);
}

// A colour hashes the same as the Vector4 with its four components.
int32_t Color::GetHashCode() const { return op_Implicit(*this).GetHashCode(); }

brevix::String* Color::ToString() const
{
    // Three decimals per channel, so 0.5 prints as 0.500 and close colours can print alike.
    return FormatText(u"RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}

void Color32::ctor(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA)
{
    r = inR;
    g = inG;
    b = inB;
    a = inA;
}

namespace
{
uint8_t ChannelToByte(float channel)
{
    // Clamp01 first, so the conversion is in range; a NaN survives the clamp and would
    // make the conversion undefined, so it is taken as 0.
    float clamped = Mathf::Clamp01(channel);
    if (clamped != clamped)
        return 0;
    // The cast drops the fraction instead of rounding: 0.5 becomes 127.5 and then 127. Only a
    // channel of 1 or practically 1 reaches 255.
    return static_cast<uint8_t>(clamped * 255.0f);
}
} // namespace

Color32 Color32::op_Implicit(Color c)
{
    return Color32{ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), ChannelToByte(c.a)};
}

Color Color32::op_Implicit(Color32 c)
{
    // The float divisor matters, since integer division would turn every byte below 255 into 0.
    // Byte 255 gives exactly 1, and 127 gives about 0.498.
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

brevix::String* Color32::ToString() const
{
    return FormatText(u"RGBA({0}, {1}, {2}, {3})", r, g, b, a);
}

BREVIX_DEFINE_VALUETYPE(Color, kEngineImage, kEngineNamespace, "Color", kValueTypeFlags)
{
    d.AddAttribute(DefaultMember("Item"));
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    d.klass()->hasReferences = false;
    d.AddField("r", &Color::r);
    d.AddField("g", &Color::g);
    d.AddField("b", &Color::b);
    d.AddField("a", &Color::a);
    // The cast selects the constructor by its parameters. Scripts see the plain channel names,
    // while the C++ parameters carry a prefix so they do not hide the fields.
    d.AddCtor<static_cast<void (Color::*)(float, float, float, float)>(&Color::ctor)>(kMethodPublic,
                                                                                      {"r", "g", "b", "a"});
    d.AddCtor<static_cast<void (Color::*)(float, float, float)>(&Color::ctor)>(kMethodPublic, {"r", "g", "b"});
    d.AddMethod<&Color::get_white>("get_white", kSpecial);
    d.AddMethod<&Color::get_black>("get_black", kSpecial);
    d.AddMethod<&Color::get_red>("get_red", kSpecial);
    d.AddMethod<&Color::get_green>("get_green", kSpecial);
    d.AddMethod<&Color::get_blue>("get_blue", kSpecial);
    d.AddMethod<&Color::get_cyan>("get_cyan", kSpecial);
    d.AddMethod<&Color::get_magenta>("get_magenta", kSpecial);
    d.AddMethod<&Color::get_gray>("get_gray", kSpecial);
    d.AddMethod<&Color::get_grey>("get_grey", kSpecial);
    d.AddMethod<&Color::get_yellow>("get_yellow", kSpecial);
    d.AddMethod<&Color::Lerp>("Lerp", kMethodPublic, {"a", "b", "t"});
    d.AddMethod<static_cast<Color (*)(Color, Color)>(&Color::op_Multiply)>("op_Multiply", kSpecial, {"a", "b"});
    d.AddMethod<static_cast<Color (*)(Color, float)>(&Color::op_Multiply)>("op_Multiply", kSpecial, {"a", "b"});
    d.AddMethod<&Color::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
    // Only the conversion to Vector4 is registered here; those to and from Color32 are added with
    // Color32 below.
    d.AddMethod<&Color::op_Implicit>("op_Implicit", kSpecial, {"c"});
    d.AddMethod<&Color::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Color::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Color::ToString>("ToString", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_VALUETYPE(Color32, kEngineImage, kEngineNamespace, "Color32", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;

    d.klass()->hasReferences = false;
    d.AddField("r", &Color32::r);
    d.AddField("g", &Color32::g);
    d.AddField("b", &Color32::b);
    d.AddField("a", &Color32::a);
    d.AddCtor<&Color32::ctor>(kMethodPublic, {"r", "g", "b", "a"});
    // Both conversions share one script name and one parameter name, so the parameter type is what
    // separates them, here and in the cast.
    d.AddMethod<static_cast<Color32 (*)(Color)>(&Color32::op_Implicit)>("op_Implicit", kSpecial, {"c"});
    d.AddMethod<static_cast<Color (*)(Color32)>(&Color32::op_Implicit)>("op_Implicit", kSpecial, {"c"});
    // The only override registered for Color32, which adds no equality or hash of its own.
    d.AddMethod<&Color32::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine
