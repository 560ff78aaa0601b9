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
#if defined(__SSE2__)
#include <emmintrin.h>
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
#if defined(__SSE2__)
// Lane-wise operations in four lanes at once: values written one lane at a time and then
// read as a block (or the other way round) would stall on every hand-over between the two.
namespace lanes
{
CORVANE_MATH_INLINE __m128 load(const float4& v) { return _mm_loadu_ps(&v.x); }
CORVANE_MATH_INLINE float4 store(__m128 v)
{
    float4 r;
    _mm_storeu_ps(&r.x, v);
    return r;
}
} // namespace lanes
CORVANE_MATH_INLINE float4 operator+(const float4& a, const float4& b) { return lanes::store(_mm_add_ps(lanes::load(a), lanes::load(b))); }
CORVANE_MATH_INLINE float4 operator-(const float4& a, const float4& b) { return lanes::store(_mm_sub_ps(lanes::load(a), lanes::load(b))); }
CORVANE_MATH_INLINE float4 operator*(const float4& a, const float4& b) { return lanes::store(_mm_mul_ps(lanes::load(a), lanes::load(b))); }
CORVANE_MATH_INLINE float4 operator*(const float4& a, float w) { return lanes::store(_mm_mul_ps(lanes::load(a), _mm_set1_ps(w))); }
CORVANE_MATH_INLINE float4 operator-(const float4& a) { return lanes::store(_mm_xor_ps(lanes::load(a), _mm_set1_ps(-0.0f))); }
#else
CORVANE_MATH_INLINE float4 operator+(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
CORVANE_MATH_INLINE float4 operator-(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
CORVANE_MATH_INLINE float4 operator*(const float4& a, const float4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
CORVANE_MATH_INLINE float4 operator*(const float4& a, float w) { return {a.x * w, a.y * w, a.z * w, a.w * w}; }
CORVANE_MATH_INLINE float4 operator-(const float4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
#endif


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
#if defined(__SSE2__)
// The four reciprocals at once, each lane as the one-lane form computes it.
CORVANE_MATH_INLINE float4 rcp(const float4& v)
{
    const __m128 value = _mm_loadu_ps(&v.x);
    const __m128 high = _mm_set1_ps(std::numeric_limits<float>::max());
    const __m128 low = _mm_set1_ps(-std::numeric_limits<float>::max());
    // min and max answer their second operand when either is a NaN, so a NaN passes as the
    // one-lane clamp passes it.
    const auto clamp = [high, low](__m128 x) { return _mm_min_ps(high, _mm_max_ps(low, x)); };
    __m128 estimate = clamp(_mm_rcp_ps(value));
    for (int step = 0; step < 2; ++step)
        estimate = clamp(_mm_mul_ps(estimate, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(value, estimate))));
    float4 r;
    _mm_storeu_ps(&r.x, estimate);
    return r;
}
#else
inline float4 rcp(const float4& v) { return {rcp(v.x), rcp(v.y), rcp(v.z), rcp(v.w)}; }
#endif

// v with the lanes chosen negated (signs flipped exactly, a NaN's too).
CORVANE_MATH_INLINE float4 negateLanes(const float4& v, bool x, bool y, bool z, bool w)
{
#if defined(__SSE2__)
    const __m128 signs = _mm_set_ps(w ? -0.0f : 0.0f, z ? -0.0f : 0.0f, y ? -0.0f : 0.0f, x ? -0.0f : 0.0f);
    float4 r;
    _mm_storeu_ps(&r.x, _mm_xor_ps(_mm_loadu_ps(&v.x), signs));
    return r;
#else
    return {x ? -v.x : v.x, y ? -v.y : v.y, z ? -v.z : v.z, w ? -v.w : v.w};
#endif
}

#if defined(__SSE2__)
// Four-lane forms of the quaternion operations. Each lane multiplies and adds in the order of
// the one-lane form (a product with a negated factor in place of a subtraction, which rounds
// the same), so both give the same bits; the lanes only save the work of doing it four times.
namespace lanes
{
CORVANE_MATH_INLINE __m128 signs(bool x, bool y, bool z, bool w)
{
    return _mm_set_ps(w ? -0.0f : 0.0f, z ? -0.0f : 0.0f, y ? -0.0f : 0.0f, x ? -0.0f : 0.0f);
}
#define CORVANE_LANES_SPLAT(v, i) _mm_shuffle_ps((v), (v), _MM_SHUFFLE(i, i, i, i))
// a b: lane by lane aw b, then ax, ay and az times b's lanes in the order and with the signs
// of the Hamilton product.
CORVANE_MATH_INLINE __m128 qmul(__m128 a, __m128 b)
{
    __m128 r = _mm_mul_ps(CORVANE_LANES_SPLAT(a, 3), b);
    const __m128 b1 = _mm_xor_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 1, 2, 3)), signs(false, true, false, true));
    r = _mm_add_ps(r, _mm_mul_ps(CORVANE_LANES_SPLAT(a, 0), b1));
    const __m128 b2 = _mm_xor_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 0, 3, 2)), signs(false, false, true, true));
    r = _mm_add_ps(r, _mm_mul_ps(CORVANE_LANES_SPLAT(a, 1), b2));
    const __m128 b3 = _mm_xor_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 3, 0, 1)), signs(true, false, false, true));
    return _mm_add_ps(r, _mm_mul_ps(CORVANE_LANES_SPLAT(a, 2), b3));
}
CORVANE_MATH_INLINE __m128 conj(__m128 q) { return _mm_xor_ps(q, signs(true, true, true, false)); }
// ((x x + y y) + z z) + w w, as the one-lane dot product adds them.
CORVANE_MATH_INLINE float dot(__m128 a, __m128 b)
{
    const __m128 p = _mm_mul_ps(a, b);
    float s = _mm_cvtss_f32(p) + _mm_cvtss_f32(CORVANE_LANES_SPLAT(p, 1));
    s = s + _mm_cvtss_f32(CORVANE_LANES_SPLAT(p, 2));
    return s + _mm_cvtss_f32(CORVANE_LANES_SPLAT(p, 3));
}
CORVANE_MATH_INLINE __m128 normalize(__m128 q) { return _mm_mul_ps(q, _mm_set1_ps(rsqrt(dot(q, q)))); }
// v (w lane cleared) turned by q, w lane 0.
CORVANE_MATH_INLINE __m128 rotate(__m128 q, __m128 v)
{
    const __m128 keepXYZ = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 r = qmul(qmul(q, _mm_and_ps(v, keepXYZ)), conj(q));
    return _mm_and_ps(r, keepXYZ);
}
#undef CORVANE_LANES_SPLAT
} // namespace lanes
#endif

#if defined(__SSE2__)
CORVANE_MATH_INLINE float dot(const float4& a, const float4& b) { return lanes::dot(lanes::load(a), lanes::load(b)); }
#else
CORVANE_MATH_INLINE float dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
#endif
#if defined(__SSE2__)
CORVANE_MATH_INLINE float4 normalize(const float4& q) { return lanes::store(lanes::normalize(lanes::load(q))); }
#else
CORVANE_MATH_INLINE float4 normalize(const float4& q) { return q * rsqrt(dot(q, q)); }
#endif
#if defined(__SSE2__)
CORVANE_MATH_INLINE float4 conj(const float4& q) { return lanes::store(lanes::conj(lanes::load(q))); }
#else
CORVANE_MATH_INLINE float4 conj(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }
#endif

// Hamilton product a b.
CORVANE_MATH_INLINE float4 qmul(const float4& a, const float4& b)
{
#if defined(__SSE2__)
    return lanes::store(lanes::qmul(lanes::load(a), lanes::load(b)));
#else
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
#endif
}

// The three-lane vector operations (w lane ignored, 0 in results).
CORVANE_MATH_INLINE float dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
CORVANE_MATH_INLINE float length3(const float4& a) { return std::sqrt(dot3(a, a)); }
CORVANE_MATH_INLINE float4 cross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
#if defined(__SSE2__)
CORVANE_MATH_INLINE float4 sub3(const float4& a, const float4& b)
{
    const __m128 keepXYZ = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return lanes::store(_mm_and_ps(_mm_sub_ps(lanes::load(a), lanes::load(b)), keepXYZ));
}
#else
CORVANE_MATH_INLINE float4 sub3(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
#endif

// q negated when it points away from the reference.
CORVANE_MATH_INLINE float4 signfix(const float4& reference, const float4& q) { return dot(reference, q) < 0.0f ? -q : q; }

// The vector v turned by the unit quaternion q (w lane 0).
CORVANE_MATH_INLINE float4 rotate(const float4& q, const float4& v)
{
#if defined(__SSE2__)
    return lanes::store(lanes::rotate(lanes::load(q), lanes::load(v)));
#else
    const float4 r = qmul(qmul(q, float4{v.x, v.y, v.z, 0.0f}), conj(q));
    return {r.x, r.y, r.z, 0.0f};
#endif
}

// The rotation with its vector part scaled by w: a partial rotation, normalised.
inline float4 qweight(const float4& q, float w)
{
#if defined(__SSE2__)
    // w lane times 1, which leaves every value as it is.
    return normalize(q * float4{w, w, w, 1.0f});
#else
    return normalize(float4{q.x * w, q.y * w, q.z * w, q.w});
#endif
}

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
