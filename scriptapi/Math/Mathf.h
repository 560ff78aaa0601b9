/*
 * Declares a stateless set of static functions, bound to the script runtime as a value type.
 * Several names carry both a float and an int form, so the argument types choose between
 * fractional and wrapping integer arithmetic. Results that must survive from one call to the next
 * go through reference parameters.
 */
#pragma once
// OrmelEngine.Mathf: the single-precision helpers of every script computation
// (clamping, interpolation, angle arithmetic, rounding, damping) and thin wrappers over
// the C math library. Angles are degrees.
#include <cstdint>

#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
struct Mathf
{
    // Degrees to radians and back: the floats nearest pi/180 and 180/pi.
    static constexpr float kDeg2Rad = 0.017453292f;
    static constexpr float kRad2Deg = 57.29578f;

    // The trigonometric functions hand their values straight to the C library and so work in
    // radians. Convert first: Sin(90 * kDeg2Rad) is 1. DeltaAngle, LerpAngle and SmoothDampAngle
    // take degrees.
    static float Sin(float f);
    static float Cos(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Log(float f);
    static float Log(float f, float p);
    static float Sqrt(float f);
    static float Abs(float f);
    static int32_t Abs(int32_t value);
    static float Min(float a, float b);
    static int32_t Min(int32_t a, int32_t b);
    static float Max(float a, float b);
    static int32_t Max(int32_t a, int32_t b);
    static float Min(brevix::Array<float>* values);
    static float Max(brevix::Array<float>* values);
    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    static float Clamp01(float value);
    static float Lerp(float from, float to, float t);
    // Accepts from above to as well, and returns 0 when the two are equal.
    static float InverseLerp(float from, float to, float value);
    static float Repeat(float t, float length);
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float Ceil(float f);
    static float Floor(float f);
    static float Round(float f);
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);
    static float Sign(float f);
    static bool Approximately(float a, float b);
    // currentVelocity is read and rewritten at each step. Keep one variable per smoothed value and
    // leave it alone between calls, or the motion loses its momentum.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    BREVIX_VALUETYPE(Mathf)
};
} // namespace OrmelEngine
