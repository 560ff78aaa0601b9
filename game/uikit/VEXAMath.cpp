/*
 * Stateless helpers in which the larger conversions are built from the smaller ones. Pixel
 * snapping of texture coordinates goes to pixels, rounds the edges and comes back; the vector and
 * rotation springs take one share from the scalar spring; the world-point distance projects its
 * corners and passes them to the screen-point overload. Overlay placement carries a point from one
 * camera to another through viewport space and writes it in the parent's frame. The tables at the
 * end register the methods and the pivot enumeration with the script runtime.
 */
#include "game/uikit/VEXAMath.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Camera;
using OrmelEngine::Color;
using OrmelEngine::Mathf;
using OrmelEngine::Rect;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

namespace
{
// A rectangle from its four edges.
Rect RectFromEdges(float xMin, float yMin, float xMax, float yMax)
{
    Rect rect;
    // The constructor takes a corner and a size, so edges 2, 3, 10, 7 become position (2, 3) and
    // size 8 by 4. The edges are not sorted; swapped ones give a negative size.
    rect.ctor(xMin, yMin, xMax - xMin, yMax - yMin);
    return rect;
}

// The format must take exactly one unsigned value and its result must fit 15 characters; the
// callers below need at most 8.
brevix::String* Hex(const char* format, uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), format, value);
    return brevix::NewStringUtf8(text);
}

// Whole milliseconds of the frame, a frame longer than a second counting as one second.
int32_t SpringMilliseconds(float deltaTime)
{
    // A frame of 0.0167 s counts as 17 ms, while one under half a millisecond counts as 0 and
    // moves no spring.
    return deltaTime > 1.0f ? 1000 : Mathf::RoundToInt(deltaTime * 1000.0f);
}

// The share of the velocity a dampened spring moves by in `ms` milliseconds (0.06 a millisecond
// at full speed) and what is left of the velocity afterwards. Strength 0 is the formula's limit
// (the velocity kept, the distance velocity × ms × 0.06); above 1000 the factor would turn
// negative, so it stops at 1000, where the spring stops at once.
void SpringDampenShares(float strength, float deltaTime, float& moved, float& kept)
{
    const int32_t ms = SpringMilliseconds(deltaTime);
    if (strength > 1000.0f)
        strength = 1000.0f;
    // The part of the velocity that survives one millisecond: strength 9 gives 0.991.
    const float factor = 1.0f + strength * -0.001f;
    // With a factor of 1 the logarithm below is 0 and the division would be 0 / 0. Testing the
    // factor and not the strength also catches strengths so small that they round away.
    if (factor == 1.0f)
    {
        moved = static_cast<float>(ms) * 0.06f;
        kept = 1.0f;
        return;
    }
    // The closed form of adding up the velocity millisecond by millisecond. Strength 9 over 100 ms
    // keeps 0.991^100, about 0.405, and moves by about 3.95 times the velocity, against 6 times
    // without damping.
    const float total = std::pow(factor, static_cast<float>(ms));
    // At strength 1000 the factor is 0 and has no finite logarithm, so the move is set to 0. The
    // velocity kept is then 0 too, except in a 0 ms frame, where 0 to the power 0 is 1 and it
    // survives.
    moved = factor > 0.0f ? ((total - 1.0f) / std::log(factor)) * 0.06f : 0.0f;
    kept = total;
}
} // namespace

// ---- Numbers and angles -------------------------------------------------------------------------

float VEXAMath::Lerp(float from, float to, float factor)
{
    // This weighted form gives exactly `to` at factor 1. Beyond that it extrapolates: 10 to 20 at
    // 1.5 gives 25.
    return from * (1.0f - factor) + to * factor;
}

int32_t VEXAMath::ClampIndex(int32_t val, int32_t max)
{
    // With a max of 0 no result is a usable index: a negative val gives 0, any other gives -1.
    // Callers must rule out an empty range first.
    return val < 0 ? 0 : (val < max ? val : max - 1);
}

int32_t VEXAMath::RepeatIndex(int32_t val, int32_t max)
{
    if (max < 1)
        return 0;
    // Steps by whole ranges, so -1 with a max of 4 gives 3 and 4 gives 0; DistanceToRectangle uses
    // the latter to close its ring of corners. The number of passes grows with the distance from
    // the range.
    while (val < 0)
        val += max;
    while (val >= max)
        val -= max;
    return val;
}

float VEXAMath::WrapAngle(float angle)
{
    // Takes off or adds one full turn a pass: 190 becomes -170 and 540 becomes 180. The
    // comparisons are strict, so 180 and -180 are both left alone.
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

float VEXAMath::Wrap01(float val)
{
    // Flooring, not truncating, keeps negatives in range: -0.25 gives -0.25 + 1 = 0.75. Whole
    // numbers give 0.
    return val - static_cast<float>(Mathf::FloorToInt(val));
}

float VEXAMath::RotateTowards(float from, float to, float maxAngle)
{
    // Wrapping the difference picks the shorter direction: from 350 to 10 is -340, which wraps to
    // 20. With a maxAngle of 5 the result is 355.
    float diff = WrapAngle(to - from);
    if (std::fabs(diff) > maxAngle)
        diff = maxAngle * Mathf::Sign(diff);
    // The sum is not wrapped again, so from 350 to 10 with a maxAngle of 30 returns 370, not 10.
    return from + diff;
}

// ---- Hexadecimal, colours and binary text -------------------------------------------------------------

int32_t VEXAMath::HexToDecimal(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    // The caller cannot tell this result from a real F, so text that may hold other characters has
    // to be checked beforehand.
    return 15;
}

char16_t VEXAMath::DecimalToHexChar(int32_t num)
{
    // Only the upper end is clamped: 10 gives A and 200 gives F. num must not be negative.
    if (num > 15)
        return u'F';
    if (num > 9)
        return static_cast<char16_t>(u'A' + (num - 10));
    return static_cast<char16_t>(u'0' + num);
}

brevix::String* VEXAMath::DecimalToHex8(int32_t num)
{
    // The mask keeps the text at two digits whatever the input: 300 is 0x12C and gives 2C, and -1
    // gives FF.
    return Hex("%02X", static_cast<uint32_t>(num) & 0xFFu);
}

brevix::String* VEXAMath::DecimalToHex24(int32_t num)
{
    // Padded with zeros to six digits, so 255 gives 0000FF.
    return Hex("%06X", static_cast<uint32_t>(num) & 0xFFFFFFu);
}

brevix::String* VEXAMath::DecimalToHex32(int32_t num)
{
    return Hex("%08X", static_cast<uint32_t>(num));
}

int32_t VEXAMath::ColorToInt(Color c)
{
    // Unsigned shifts: a channel that spills over must not be undefined behaviour.
    const uint32_t r = static_cast<uint32_t>(Mathf::RoundToInt(c.r * 255.0f));
    const uint32_t g = static_cast<uint32_t>(Mathf::RoundToInt(c.g * 255.0f));
    const uint32_t b = static_cast<uint32_t>(Mathf::RoundToInt(c.b * 255.0f));
    const uint32_t a = static_cast<uint32_t>(Mathf::RoundToInt(c.a * 255.0f));
    // Opaque red packs to 0xFF0000FF, which is negative as a signed number, so compare results for
    // equality and not by size. An overflowing channel runs into the one above: green 1.5 rounds
    // to 383, 0x17F, whose top bit lands in red's lowest.
    return static_cast<int32_t>((r << 24) | (g << 16) | (b << 8) | a);
}

Color VEXAMath::IntToColor(int32_t val)
{
    const float inv = 1.0f / 255.0f;
    // Unpacks in ColorToInt's order, red from the top byte. Each byte divided by 255 rounds back
    // to itself there, so an integer survives the trip to a colour and back.
    const uint32_t bits = static_cast<uint32_t>(val);
    Color c;
    c.r = static_cast<float>((bits >> 24) & 0xFFu) * inv;
    c.g = static_cast<float>((bits >> 16) & 0xFFu) * inv;
    c.b = static_cast<float>((bits >> 8) & 0xFFu) * inv;
    c.a = static_cast<float>(bits & 0xFFu) * inv;
    return c;
}

Color VEXAMath::HexToColor(uint32_t val)
{
    // The unsigned parameter takes a literal such as 0xFF0000FF as it stands; the cast leaves its
    // bits unchanged.
    return IntToColor(static_cast<int32_t>(val));
}

brevix::String* VEXAMath::IntToBinary(int32_t val, int32_t bits)
{
    std::string text;
    const uint32_t value = static_cast<uint32_t>(val);
    // Runs from the highest requested bit down, so 5 in 4 bits reads 0101. A count of 0 or less
    // gives an empty text.
    for (int32_t i = bits - 1; i >= 0; --i)
    {
        // The space is written before bits 23, 15 and 7, also when one of them comes first: 8 bits
        // of 5 read as a space and then 00000101.
        if (i + 1 == 24 || i + 1 == 16 || i + 1 == 8)
            text += ' ';
        // Shifting a 32-bit value by 32 or more is undefined, so the position is cut to 0 .. 31.
        // Asking for more than 32 bits therefore repeats the low ones in front.
        text += (value >> (i & 31)) & 1u ? '1' : '0';
    }
    return brevix::NewStringUtf8(text);
}

// ---- Pixel rectangles and texture coordinates ---------------------------------------------------------

Rect VEXAMath::ConvertToTexCoords(Rect rect, int32_t width, int32_t height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Guards the divisions below. The caller gets its pixel rectangle back, not texture
    // coordinates.
    if (w == 0.0f || h == 0.0f)
        return rect;
    // Pixels count down from the top and texture coordinates up from the bottom, so the y edges
    // swap roles. In a 128 by 128 texture, x 0 .. 64 and y 0 .. 32 become x 0 .. 0.5 and y 0.75 ..
    // 1.
    return RectFromEdges(rect.get_xMin() / w, 1.0f - rect.get_yMax() / h, rect.get_xMax() / w,
                         1.0f - rect.get_yMin() / h);
}

Rect VEXAMath::ConvertToPixels(Rect rect, int32_t width, int32_t height, bool round)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float xMin = rect.get_xMin() * w;
    float xMax = rect.get_xMax() * w;
    // The reverse flip: the upper texture edge becomes the smaller pixel y, which keeps yMin below
    // yMax. Coordinates 0.75 .. 1 at a height of 128 give back 0 .. 32.
    float yMin = (1.0f - rect.get_yMax()) * h;
    float yMax = (1.0f - rect.get_yMin()) * h;
    // The edges are rounded, not the size, so two rectangles that share an edge still share it
    // afterwards.
    if (round)
    {
        xMin = static_cast<float>(Mathf::RoundToInt(xMin));
        xMax = static_cast<float>(Mathf::RoundToInt(xMax));
        yMin = static_cast<float>(Mathf::RoundToInt(yMin));
        yMax = static_cast<float>(Mathf::RoundToInt(yMax));
    }
    return RectFromEdges(xMin, yMin, xMax, yMax);
}

Rect VEXAMath::MakePixelPerfect(Rect rect)
{
    // Rounding each edge by itself can change the size: 0.4 .. 2.6 is 2.2 wide and becomes 0 .. 3.
    return RectFromEdges(static_cast<float>(Mathf::RoundToInt(rect.get_xMin())),
                         static_cast<float>(Mathf::RoundToInt(rect.get_yMin())),
                         static_cast<float>(Mathf::RoundToInt(rect.get_xMax())),
                         static_cast<float>(Mathf::RoundToInt(rect.get_yMax())));
}

Rect VEXAMath::MakePixelPerfect(Rect rect, int32_t width, int32_t height)
{
    // Snaps in pixel space and converts back: an edge at 0.253 of a width of 100 lies at pixel
    // 25.3, goes to 25 and returns as 0.25.
    return ConvertToTexCoords(MakePixelPerfect(ConvertToPixels(rect, width, height, true)), width, height);
}

// ---- Constraining --------------------------------------------------------------------------------------

Vector2 VEXAMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
{
    Vector2 offset{0.0f, 0.0f};
    const float contentX = maxArea.x - minArea.x;
    const float contentY = maxArea.y - minArea.y;
    const float rectX = maxRect.x - minRect.x;
    const float rectY = maxRect.y - minRect.y;
    // A rectangle too large for the area can never fit, so the area grows by the excess on both
    // sides. For a width of 120 in 0 .. 100 it becomes -20 .. 120, and a rectangle at 10 .. 130 is
    // shifted by -10 until it covers the whole area.
    if (rectX > contentX)
    {
        const float diff = rectX - contentX;
        minArea.x -= diff;
        maxArea.x += diff;
    }
    if (rectY > contentY)
    {
        const float diff = rectY - contentY;
        minArea.y -= diff;
        maxArea.y += diff;
    }
    // The area is now at least as large as the rectangle, so on each axis only one side can stick
    // out and the corrections do not fight. A rectangle at 90 .. 110 in 0 .. 100 gets -10.
    if (minRect.x < minArea.x)
        offset.x += minArea.x - minRect.x;
    if (maxRect.x > maxArea.x)
        offset.x -= maxRect.x - maxArea.x;
    if (minRect.y < minArea.y)
        offset.y += minArea.y - minRect.y;
    if (maxRect.y > maxArea.y)
        offset.y -= maxRect.y - maxArea.y;
    // Only the shift is returned; the caller has to add it to the rectangle's position.
    return offset;
}

// ---- Springs ---------------------------------------------------------------------------------------------

Vector3 VEXAMath::SpringDampen(Vector3& velocity, float strength, float deltaTime)
{
    float moved = 0.0f, kept = 1.0f;
    SpringDampenShares(strength, deltaTime, moved, kept);
    // The offset must be taken before the velocity is overwritten, as it is worked out from the
    // speed at the start of the frame.
    const Vector3 offset{velocity.x * moved, velocity.y * moved, velocity.z * moved};
    velocity = Vector3{velocity.x * kept, velocity.y * kept, velocity.z * kept};
    return offset;
}

Vector2 VEXAMath::SpringDampen(Vector2& velocity, float strength, float deltaTime)
{
    float moved = 0.0f, kept = 1.0f;
    // One pair of shares serves both axes, so damping slows the velocity without turning it.
    SpringDampenShares(strength, deltaTime, moved, kept);
    const Vector2 offset{velocity.x * moved, velocity.y * moved};
    velocity = Vector2{velocity.x * kept, velocity.y * kept};
    return offset;
}

float VEXAMath::SpringLerp(float strength, float deltaTime)
{
    // One step per millisecond makes the result depend on elapsed time and not on frame count: two
    // 10 ms frames cover as much as one of 20 ms. Strength 10 over 100 ms gives 1 - 0.99^100,
    // about 0.634.
    const int32_t ms = SpringMilliseconds(deltaTime);
    float value = 0.0f;
    for (int32_t i = 0; i < ms; ++i)
        value = Mathf::Lerp(value, 1.0f, strength * 0.001f);
    return value;
}

float VEXAMath::SpringLerp(float from, float to, float strength, float deltaTime)
{
    const int32_t ms = SpringMilliseconds(deltaTime);
    // Moves the value itself step by step, each covering a share of what is left: 0 to 10 at
    // strength 100 goes to 1 and then 1.9 in 2 ms. A 0 ms frame returns `from`.
    for (int32_t i = 0; i < ms; ++i)
        from = Mathf::Lerp(from, to, strength * 0.001f);
    return from;
}

Vector2 VEXAMath::SpringLerp(Vector2 from, Vector2 to, float strength, float deltaTime)
{
    // The share is worked out once for both axes, which keeps the path a straight line.
    const float t = SpringLerp(strength, deltaTime);
    return Vector2{Mathf::Lerp(from.x, to.x, t), Mathf::Lerp(from.y, to.y, t)};
}

Vector3 VEXAMath::SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime)
{
    const float t = SpringLerp(strength, deltaTime);
    return Vector3{Mathf::Lerp(from.x, to.x, t), Mathf::Lerp(from.y, to.y, t), Mathf::Lerp(from.z, to.z, t)};
}

OrmelEngine::Quaternion VEXAMath::SpringLerp(OrmelEngine::Quaternion from, OrmelEngine::Quaternion to, float strength,
                                             float deltaTime)
{
    // The same share, applied along the arc between the two rotations.
    return OrmelEngine::Quaternion::Slerp(from, to, SpringLerp(strength, deltaTime));
}

// ---- Distances -------------------------------------------------------------------------------------------

float VEXAMath::DistancePointToLineSegment(Vector2 point, Vector2 a, Vector2 b)
{
    const float abX = b.x - a.x, abY = b.y - a.y;
    const float l2 = abX * abX + abY * abY;
    const auto distance = [](float x, float y) { return std::sqrt(x * x + y * y); };
    // When a and b coincide the division below would be by zero; the distance to that single point
    // is the answer.
    if (l2 == 0.0f)
        return distance(point.x - a.x, point.y - a.y);
    // Where the point projects onto the line, 0 at a and 1 at b. For a (0, 0) and b (10, 0), the
    // point (4, 3) gives 0.4 and distance 3, while (13, 4) gives 1.3 and is measured to b,
    // distance 5.
    const float t = ((point.x - a.x) * abX + (point.y - a.y) * abY) / l2;
    if (t < 0.0f)
        return distance(point.x - a.x, point.y - a.y);
    if (t > 1.0f)
        return distance(point.x - b.x, point.y - b.y);
    return distance(point.x - (a.x + t * abX), point.y - (a.y + t * abY));
}

float VEXAMath::DistanceToRectangle(brevix::Array<Vector2>* screenPoints, Vector2 mousePos)
{
    bool inside = false;
    // An even-odd crossing test around the closed ring. The first pass pairs index 0 with 4, which
    // wraps to 0: an edge of no length that never counts. The other four passes take each side
    // once.
    for (int32_t i = 0, j = 4; i < 5; j = i++)
    {
        const Vector2 p = At(screenPoints, RepeatIndex(i, 4));
        const Vector2 q = At(screenPoints, RepeatIndex(j, 4));
        // One end must lie above the mouse and the other not. This skips horizontal sides, whose
        // zero height would be a divisor below, and counts a corner shared by two sides correctly.
        if ((p.y > mousePos.y) != (q.y > mousePos.y) &&
            mousePos.x < (q.x - p.x) * (mousePos.y - p.y) / (q.y - p.y) + p.x)
            inside = !inside;
    }
    if (inside)
        return 0.0f;
    // Distances are never negative, so -1 marks that no side has been measured yet.
    float closest = -1.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        // Consecutive points are taken as sides, so the corners must come in order around the
        // outline, not crosswise.
        const float d = DistancePointToLineSegment(mousePos, At(screenPoints, i), At(screenPoints, (i + 1) % 4));
        if (d < closest || closest < 0.0f)
            closest = d;
    }
    return closest;
}

float VEXAMath::DistanceToRectangle(brevix::Array<Vector3>* worldPoints, Vector2 mousePos, Camera* cam)
{
    brevix::Array<Vector2>* screen = brevix::NewArray<Vector2>(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        // Only x and y are kept, the depth being of no use to a flat distance. mousePos must be in
        // the same screen pixels as this camera's projection.
        const Vector3 point = brevix::NotNull(cam)->WorldToScreenPoint(At(worldPoints, i));
        (*screen)[i] = Vector2{point.x, point.y};
    }
    return DistanceToRectangle(screen, mousePos);
}

// ---- Pivots ------------------------------------------------------------------------------------------------

Vector2 VEXAMath::GetPivotOffset(UIWidgetPivot pv)
{
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top.
    switch (pv)
    {
    case UIWidgetPivot::TopLeft: return Vector2{0.0f, 1.0f};
    case UIWidgetPivot::Top: return Vector2{0.5f, 1.0f};
    case UIWidgetPivot::TopRight: return Vector2{1.0f, 1.0f};
    case UIWidgetPivot::Left: return Vector2{0.0f, 0.5f};
    case UIWidgetPivot::Center: return Vector2{0.5f, 0.5f};
    case UIWidgetPivot::Right: return Vector2{1.0f, 0.5f};
    case UIWidgetPivot::BottomLeft: return Vector2{0.0f, 0.0f};
    case UIWidgetPivot::Bottom: return Vector2{0.5f, 0.0f};
    case UIWidgetPivot::BottomRight: return Vector2{1.0f, 0.0f};
    }
    return Vector2{0.0f, 0.0f};
}

UIWidgetPivot VEXAMath::GetPivot(Vector2 offset)
{
    // The comparisons are exact, and whatever is not 0 or 1 counts as the middle: (0.25, 1) gives
    // Top. The table above holds only 0, 0.5 and 1, which floats store exactly, so each pivot
    // comes back from its own offset.
    const auto row = [&offset](UIWidgetPivot bottom, UIWidgetPivot top, UIWidgetPivot middle) {
        return offset.y == 0.0f ? bottom : (offset.y == 1.0f ? top : middle);
    };
    if (offset.x == 0.0f)
        return row(UIWidgetPivot::BottomLeft, UIWidgetPivot::TopLeft, UIWidgetPivot::Left);
    if (offset.x == 1.0f)
        return row(UIWidgetPivot::BottomRight, UIWidgetPivot::TopRight, UIWidgetPivot::Right);
    return row(UIWidgetPivot::Bottom, UIWidgetPivot::Top, UIWidgetPivot::Center);
}

// ---- Screen, cameras and DPI -------------------------------------------------------------------------------

int32_t VEXAMath::AdjustByDPI(float height)
{
    float dpi = OrmelEngine::Screen::get_dpi();
    // A density of 0 means none was reported, and it would be a divisor below.
    if (dpi == 0.0f)
    {
        const OrmelEngine::RuntimePlatform platform = OrmelEngine::Application::get_platform();
        dpi = platform == OrmelEngine::RuntimePlatform::IPhonePlayer || platform == OrmelEngine::RuntimePlatform::Android
                  ? 160.0f
                  : 96.0f;
    }
    // A denser screen gives a smaller result: 40 at 192 dpi becomes 20.
    const int32_t h = Mathf::RoundToInt(96.0f / dpi * height);
    // Adds 1 to an odd result: 25 at 160 dpi is 15 and returns 16.
    return h + (h & 1);
}

namespace
{
// The screen point in the space of `into`, through the camera of `layerOf`'s layer.
Vector2 ScreenPointInto(Vector2 pos, Transform* layerOf, Transform* into)
{
    const int32_t layer = brevix::NotNull(layerOf)->get_gameObject()->get_layer();
    Camera* cam = VEXATools::FindCameraForLayer(layer);
    if (!OrmelEngine::Object::op_Implicit(cam))
    {
        OrmelEngine::Debug::LogWarning(brevix::NewStringUtf8("No camera found for layer " + std::to_string(layer)));
        // The result is then still in screen units, and only the warning tells the caller so.
        return pos;
    }
    const Vector3 world = cam->ScreenToWorldPoint(Vector3{pos.x, pos.y, 0.0f});
    const Vector3 local = into->InverseTransformPoint(world);
    // The local depth is dropped, as the callers work in the plane.
    return Vector2{local.x, local.y};
}
} // namespace

Vector2 VEXAMath::ScreenToPixels(Vector2 pos, Transform* relativeTo)
{
    return ScreenPointInto(pos, relativeTo, relativeTo);
}

Vector2 VEXAMath::ScreenToParentPixels(Vector2 pos, Transform* relativeTo)
{
    Transform* parent = brevix::NotNull(relativeTo)->get_parent();
    // The camera is still chosen by the transform's own layer, not the parent's. A root transform
    // falls back to its own space, the same result as ScreenToPixels.
    return ScreenPointInto(pos, relativeTo, OrmelEngine::Object::op_Implicit(parent) ? parent : relativeTo);
}

Vector3 VEXAMath::WorldToLocalPoint(Vector3 worldPos, Camera* worldCam, Camera* uiCam, Transform* relativeTo)
{
    // Viewport coordinates are relative to a camera's view, so a point passed through them from
    // one camera to the other appears at the same place in both views.
    worldPos = brevix::NotNull(worldCam)->WorldToViewportPoint(worldPos);
    worldPos = brevix::NotNull(uiCam)->ViewportToWorldPoint(worldPos);
    if (!OrmelEngine::Object::op_Implicit(relativeTo))
        return worldPos;
    Transform* parent = relativeTo->get_parent();
    // The result is in the parent's space, ready to be set as relativeTo's local position. Without
    // a parent, local and world positions are the same.
    return OrmelEngine::Object::op_Implicit(parent) ? parent->InverseTransformPoint(worldPos) : worldPos;
}

void VEXAMath::OverlayPosition(Transform* trans, Vector3 worldPos, Camera* worldCam, Camera* myCam)
{
    worldPos = brevix::NotNull(worldCam)->WorldToViewportPoint(worldPos);
    worldPos = brevix::NotNull(myCam)->ViewportToWorldPoint(worldPos);
    Transform* parent = brevix::NotNull(trans)->get_parent();
    // The position is set as a local one, so it has to be brought into the parent's space first;
    // at the root the world point serves directly.
    trans->set_localPosition(OrmelEngine::Object::op_Implicit(parent) ? parent->InverseTransformPoint(worldPos) : worldPos);
}

void VEXAMath::OverlayPosition(Transform* trans, Vector3 worldPos, Camera* worldCam)
{
    Camera* myCam = VEXATools::FindCameraForLayer(brevix::NotNull(trans)->get_gameObject()->get_layer());
    // Without a camera for the layer the transform stays where it is, and unlike ScreenToPixels no
    // warning is logged.
    if (OrmelEngine::Object::op_Implicit(myCam))
        OverlayPosition(trans, worldPos, worldCam, myCam);
}

void VEXAMath::OverlayPosition(Transform* trans, Transform* target)
{
    Camera* myCam = VEXATools::FindCameraForLayer(brevix::NotNull(trans)->get_gameObject()->get_layer());
    Camera* worldCam = VEXATools::FindCameraForLayer(brevix::NotNull(target)->get_gameObject()->get_layer());
    // Both layers need a camera; if either is missing, nothing moves. The target's own camera
    // supplies the view the position is taken from.
    if (OrmelEngine::Object::op_Implicit(myCam) && OrmelEngine::Object::op_Implicit(worldCam))
        OverlayPosition(trans, target->get_position(), worldCam, myCam);
}

// Abstract and sealed together are how the runtime's type system marks a static class. Parameter
// names are listed in the order of the C++ parameters and must be kept in step with them.
BREVIX_DEFINE_CLASS(VEXAMath, brevix::Object, kGameImage, "", "VEXAMath", brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddMethod<&VEXAMath::Lerp>("Lerp", kStatic, {"from", "to", "factor"});
    d.AddMethod<&VEXAMath::ClampIndex>("ClampIndex", kStatic, {"val", "max"});
    d.AddMethod<&VEXAMath::RepeatIndex>("RepeatIndex", kStatic, {"val", "max"});
    d.AddMethod<&VEXAMath::WrapAngle>("WrapAngle", kStatic, {"angle"});
    d.AddMethod<&VEXAMath::Wrap01>("Wrap01", kStatic, {"val"});
    d.AddMethod<&VEXAMath::RotateTowards>("RotateTowards", kStatic, {"from", "to", "maxAngle"});
    d.AddMethod<&VEXAMath::HexToDecimal>("HexToDecimal", kStatic, {"ch"});
    d.AddMethod<&VEXAMath::DecimalToHexChar>("DecimalToHexChar", kStatic, {"num"});
    d.AddMethod<&VEXAMath::DecimalToHex8>("DecimalToHex8", kStatic, {"num"});
    d.AddMethod<&VEXAMath::DecimalToHex24>("DecimalToHex24", kStatic, {"num"});
    d.AddMethod<&VEXAMath::DecimalToHex32>("DecimalToHex32", kStatic, {"num"});
    d.AddMethod<&VEXAMath::ColorToInt>("ColorToInt", kStatic, {"c"});
    d.AddMethod<&VEXAMath::IntToColor>("IntToColor", kStatic, {"val"});
    d.AddMethod<&VEXAMath::HexToColor>("HexToColor", kStatic, {"val"});
    d.AddMethod<&VEXAMath::IntToBinary>("IntToBinary", kStatic, {"val", "bits"});
    d.AddMethod<&VEXAMath::ConvertToTexCoords>("ConvertToTexCoords", kStatic, {"rect", "width", "height"});
    d.AddMethod<&VEXAMath::ConvertToPixels>("ConvertToPixels", kStatic, {"rect", "width", "height", "round"});
    // An overloaded name has no single address, so the cast picks the overload by its signature.
    // Changing a signature means changing its cast here as well.
    d.AddMethod<static_cast<Rect (*)(Rect)>(&VEXAMath::MakePixelPerfect)>("MakePixelPerfect", kStatic, {"rect"});
    d.AddMethod<static_cast<Rect (*)(Rect, int32_t, int32_t)>(&VEXAMath::MakePixelPerfect)>(
        "MakePixelPerfect", kStatic, {"rect", "width", "height"});
    d.AddMethod<&VEXAMath::ConstrainRect>("ConstrainRect", kStatic, {"minRect", "maxRect", "minArea", "maxArea"});
    d.AddMethod<static_cast<Vector3 (*)(Vector3&, float, float)>(&VEXAMath::SpringDampen)>(
        "SpringDampen", kStatic, {"velocity", "strength", "deltaTime"});
    d.AddMethod<static_cast<Vector2 (*)(Vector2&, float, float)>(&VEXAMath::SpringDampen)>(
        "SpringDampen", kStatic, {"velocity", "strength", "deltaTime"});
    d.AddMethod<static_cast<float (*)(float, float)>(&VEXAMath::SpringLerp)>("SpringLerp", kStatic,
                                                                            {"strength", "deltaTime"});
    d.AddMethod<static_cast<float (*)(float, float, float, float)>(&VEXAMath::SpringLerp)>(
        "SpringLerp", kStatic, {"from", "to", "strength", "deltaTime"});
    d.AddMethod<static_cast<Vector2 (*)(Vector2, Vector2, float, float)>(&VEXAMath::SpringLerp)>(
        "SpringLerp", kStatic, {"from", "to", "strength", "deltaTime"});
    d.AddMethod<static_cast<Vector3 (*)(Vector3, Vector3, float, float)>(&VEXAMath::SpringLerp)>(
        "SpringLerp", kStatic, {"from", "to", "strength", "deltaTime"});
    d.AddMethod<static_cast<OrmelEngine::Quaternion (*)(OrmelEngine::Quaternion, OrmelEngine::Quaternion, float, float)>(
        &VEXAMath::SpringLerp)>("SpringLerp", kStatic, {"from", "to", "strength", "deltaTime"});
    d.AddMethod<static_cast<float (*)(Array<Vector2>*, Vector2)>(&VEXAMath::DistanceToRectangle)>(
        "DistanceToRectangle", kStatic, {"screenPoints", "mousePos"});
    d.AddMethod<static_cast<float (*)(Array<Vector3>*, Vector2, Camera*)>(&VEXAMath::DistanceToRectangle)>(
        "DistanceToRectangle", kStatic, {"worldPoints", "mousePos", "cam"});
    // Registered as private, though C++ code can call it freely.
    d.AddMethod<&VEXAMath::DistancePointToLineSegment>("DistancePointToLineSegment", kMethodPrivate | kMethodStatic,
                                                       {"point", "a", "b"});
    d.AddMethod<&VEXAMath::GetPivotOffset>("GetPivotOffset", kStatic, {"pv"});
    d.AddMethod<&VEXAMath::GetPivot>("GetPivot", kStatic, {"offset"});
    d.AddMethod<&VEXAMath::AdjustByDPI>("AdjustByDPI", kStatic, {"height"});
    d.AddMethod<&VEXAMath::ScreenToPixels>("ScreenToPixels", kStatic, {"pos", "relativeTo"});
    d.AddMethod<&VEXAMath::ScreenToParentPixels>("ScreenToParentPixels", kStatic, {"pos", "relativeTo"});
    d.AddMethod<&VEXAMath::WorldToLocalPoint>("WorldToLocalPoint", kStatic, {"worldPos", "worldCam", "uiCam", "relativeTo"});
    d.AddMethod<static_cast<void (*)(Transform*, Vector3, Camera*, Camera*)>(&VEXAMath::OverlayPosition)>(
        "OverlayPosition", kStatic, {"trans", "worldPos", "worldCam", "myCam"});
    d.AddMethod<static_cast<void (*)(Transform*, Vector3, Camera*)>(&VEXAMath::OverlayPosition)>(
        "OverlayPosition", kStatic, {"trans", "worldPos", "worldCam"});
    d.AddMethod<static_cast<void (*)(Transform*, Transform*)>(&VEXAMath::OverlayPosition)>("OverlayPosition", kStatic,
                                                                                          {"trans", "target"});
    d.AddMethod<&VEXAMath::CalculateAbsoluteWidgetBounds>("CalculateAbsoluteWidgetBounds", kStatic, {"trans"});
    using Tr = OrmelEngine::Transform;
    d.AddMethod<static_cast<OrmelEngine::Bounds (*)(Tr*)>(&VEXAMath::CalculateRelativeWidgetBounds)>(
        "CalculateRelativeWidgetBounds", kStatic, {"trans"});
    d.AddMethod<static_cast<OrmelEngine::Bounds (*)(Tr*, bool)>(&VEXAMath::CalculateRelativeWidgetBounds)>(
        "CalculateRelativeWidgetBounds", kStatic, {"trans", "considerInactive"});
    d.AddMethod<static_cast<OrmelEngine::Bounds (*)(Tr*, Tr*)>(&VEXAMath::CalculateRelativeWidgetBounds)>(
        "CalculateRelativeWidgetBounds", kStatic, {"relativeTo", "content"});
    d.AddMethod<static_cast<OrmelEngine::Bounds (*)(Tr*, Tr*, bool)>(&VEXAMath::CalculateRelativeWidgetBounds)>(
        "CalculateRelativeWidgetBounds", kStatic, {"relativeTo", "content", "considerInactive"});
    d.AddMethod<&VEXAMath::MoveRect>("MoveRect", kStatic, {"rect", "x", "y"});
    // Has an entry of its own although it only forwards to MoveRect.
    d.AddMethod<&VEXAMath::MoveWidget>("MoveWidget", kStatic, {"w", "x", "y"});
    d.AddMethod<static_cast<void (*)(UIWidget*, UIWidgetPivot, float, float, int32_t, int32_t)>(&VEXAMath::ResizeWidget)>(
        "ResizeWidget", kStatic, {"w", "pivot", "x", "y", "minWidth", "minHeight"});
    d.AddMethod<static_cast<void (*)(UIWidget*, UIWidgetPivot, float, float, int32_t, int32_t, int32_t, int32_t)>(
        &VEXAMath::ResizeWidget)>("ResizeWidget", kStatic,
                                  {"w", "pivot", "x", "y", "minWidth", "minHeight", "maxWidth", "maxHeight"});
    d.AddMethod<static_cast<void (*)(UIWidget*, float, float, float, float)>(&VEXAMath::AdjustWidget)>(
        "AdjustWidget", kStatic, {"w", "left", "bottom", "right", "top"});
    d.AddMethod<static_cast<void (*)(UIWidget*, float, float, float, float, int32_t, int32_t)>(&VEXAMath::AdjustWidget)>(
        "AdjustWidget", kStatic, {"w", "left", "bottom", "right", "top", "minWidth", "minHeight"});
    d.AddMethod<static_cast<void (*)(UIWidget*, float, float, float, float, int32_t, int32_t, int32_t, int32_t)>(
        &VEXAMath::AdjustWidget)>("AdjustWidget", kStatic,
                                  {"w", "left", "bottom", "right", "top", "minWidth", "minHeight", "maxWidth", "maxHeight"});
}
} // namespace Game

// The plus sign is the runtime's notation for a nested type: scripts see Pivot inside UIWidget,
// while C++ uses a flat name. The definition stands outside the namespace, hence the full
// qualification.
BREVIX_DEFINE_ENUM(Game::UIWidgetPivot, Game::kGameImage, "", "UIWidget+Pivot")
{
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, TopLeft);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, Top);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, TopRight);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, Left);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, Center);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, Right);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, BottomLeft);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, Bottom);
    BREVIX_ENUM_VALUE(Game::UIWidgetPivot, BottomRight);
}
