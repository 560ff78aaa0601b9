#pragma once
// The vector conventions every stage of the animation runtime shares: quaternions are
// (x, y, z, w) with w last and multiply as Hamilton products; normalising multiplies by the
// processor's reciprocal square-root estimate refined by two Newton steps (no guard for a
// zero length, as the runtime never normalises a zero rotation it made itself); a rotation
// blended toward another is first negated when their four-lane dot product is negative, then
// normalised (normalised linear blending).

#include <cmath>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Runtime/Animator/corvane/OffsetPtr.h"

// The small operations every stage calls in its inner loops are always inlined: left to the
// compiler's judgement inside the large batched translation units they become calls.
#if defined(__GNUC__)
#define CORVANE_MATH_INLINE inline __attribute__((always_inline))
#else
#define CORVANE_MATH_INLINE inline
#endif

namespace corvane
{
namespace math
{
CORVANE_MATH_INLINE float4 operator+(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
CORVANE_MATH_INLINE float4 operator-(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
CORVANE_MATH_INLINE float4 operator*(const float4& a, const float4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
CORVANE_MATH_INLINE float4 operator*(const float4& a, float w) { return {a.x * w, a.y * w, a.z * w, a.w * w}; }
CORVANE_MATH_INLINE float4 operator-(const float4& a) { return {-a.x, -a.y, -a.z, -a.w}; }

CORVANE_MATH_INLINE float dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The reciprocal square root: the estimate, then two Newton steps.
CORVANE_MATH_INLINE float rsqrt(float value)
{
#if defined(__SSE__)
    float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(value)));
#else
    float estimate = 1.0f / std::sqrt(value);
#endif
    for (int step = 0; step < 2; ++step)
        estimate = estimate * (1.5f - 0.5f * value * estimate * estimate);
    return estimate;
}

// The reciprocal: the estimate, two Newton steps, clamped to the finite range.
inline float rcp(float value)
{
#if defined(__SSE__)
    float estimate = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(value)));
#else
    float estimate = 1.0f / value;
#endif
    const float limit = std::numeric_limits<float>::max();
    const auto clamp = [limit](float x) { return x > limit ? limit : (x < -limit ? -limit : x); };
    estimate = clamp(estimate);
    for (int step = 0; step < 2; ++step)
        estimate = clamp(estimate * (2.0f - value * estimate));
    return estimate;
}
inline float4 rcp(const float4& v) { return {rcp(v.x), rcp(v.y), rcp(v.z), rcp(v.w)}; }

CORVANE_MATH_INLINE float4 normalize(const float4& q) { return q * rsqrt(dot(q, q)); }
CORVANE_MATH_INLINE float4 conj(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Hamilton product a b.
CORVANE_MATH_INLINE float4 qmul(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The three-lane vector operations (w lane ignored, 0 in results).
CORVANE_MATH_INLINE float dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
CORVANE_MATH_INLINE float length3(const float4& a) { return std::sqrt(dot3(a, a)); }
CORVANE_MATH_INLINE float4 cross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
CORVANE_MATH_INLINE float4 sub3(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// q negated when it points away from the reference.
CORVANE_MATH_INLINE float4 signfix(const float4& reference, const float4& q) { return dot(reference, q) < 0.0f ? -q : q; }

// The vector v turned by the unit quaternion q (w lane 0).
CORVANE_MATH_INLINE float4 rotate(const float4& q, const float4& v)
{
    const float4 r = qmul(qmul(q, float4{v.x, v.y, v.z, 0.0f}), conj(q));
    return {r.x, r.y, r.z, 0.0f};
}

// The rotation with its vector part scaled by w: a partial rotation, normalised.
inline float4 qweight(const float4& q, float w) { return normalize(float4{q.x * w, q.y * w, q.z * w, q.w}); }

// parent ∘ local.
CORVANE_MATH_INLINE xform mul(const xform& parent, const xform& local)
{
    xform r;
    r.t = parent.t + rotate(parent.q, parent.s * local.t);
    r.q = normalize(qmul(parent.q, local.q));
    r.s = parent.s * local.s;
    return r;
}

// parent⁻¹ ∘ global.
CORVANE_MATH_INLINE xform invmul(const xform& parent, const xform& global)
{
    const float4 inverseScale = rcp(parent.s);
    const float4 inverseRotation = conj(parent.q);
    xform r;
    r.t = rotate(inverseRotation, global.t - parent.t) * inverseScale;
    r.q = normalize(qmul(inverseRotation, global.q));
    r.s = inverseScale * global.s;
    return r;
}

// a + w (b - a), the rotation sign-fixed against a and normalised.
inline float4 qlerp(const float4& a, const float4& b, float w) { return normalize(a + (signfix(a, b) - a) * w); }
} // namespace math
} // namespace corvane

#undef CORVANE_MATH_INLINE
