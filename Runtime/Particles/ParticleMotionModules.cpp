// The modules that move particles in each simulation step: rotation over lifetime and by speed,
// velocity over lifetime, force over lifetime and the velocity limit, with the closed forms of
// their effect over a particle's age and their share of the bounds.
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Sphere.h"
#include "Runtime/Misc/WindZoneSource.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"

namespace particle_motion_modules
{
bool IsRandomState(int16_t state)
{
    return state == kMinMaxRandomBetweenCurves || state == kMinMaxRandomBetweenConstants;
}

Vector3f Turn(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// Values given in world space (inWorldSpace) for a system in local space are turned by the
// inverse placement, values in local space for a system in world space by the placement;
// null when the spaces agree.
const Matrix4x4f* SpaceConversion(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                  bool inWorldSpace)
{
    const bool simulatesInWorld = !settings.moveWithTransform;
    if (simulatesInWorld && !inWorldSpace)
        return &state.localToWorld;
    if (!simulatesInWorld && inWorldSpace)
        return &state.worldToLocal;
    return nullptr;
}

float AgeOf(const ParticleBuffer& particles, size_t i)
{
    return ParticleNormalizedAge(particles.lifetime[i], particles.startLifetime[i]);
}

float SpeedTime(const ParticleBuffer& particles, size_t i, const Vector2f& range)
{
    const float span = range.y - range.x;
    const float scale = span != 0.0f ? 1.0f / span : 0.0f;
    const float t = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]) * scale - range.x * scale;
    return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
}

// A curve's integral (and double integral) from 0, by the state rule: the fast forms when the
// curve has them, else the segmented forms; nothing (0) for a curve that fits neither.
class CurveIntegral
{
public:
    CurveIntegral(const MinMaxCurve& curve, bool twice, bool useFast) : m_Curve(curve), m_Twice(twice)
    {
        const int16_t state = curve.GetState();
        if (state == kMinMaxConstant || state == kMinMaxRandomBetweenConstants)
            return;
        m_Fast = useFast;
        if (m_Fast)
        {
            m_MaxFast = curve.maxFast;
            m_MinFast = curve.minFast;
            for (TwoSegmentCurve* form : {&m_MaxFast, &m_MinFast})
                twice ? form->DoubleIntegrate() : form->Integrate();
            return;
        }
        m_Usable = curve.FitsSegmentedForm();
        if (!m_Usable)
            return;
        curve.BuildSegmentedForms(m_MaxSegments, m_MinSegments);
        for (SegmentedPolynomialCurve* form : {&m_MaxSegments, &m_MinSegments})
            twice ? form->DoubleIntegrate() : form->Integrate();
    }

    float At(float a, float r) const
    {
        const MinMaxCurve& c = m_Curve;
        const float power = m_Twice ? a * a * 0.5f : a;
        switch (c.GetState())
        {
        case kMinMaxConstant:
            return c.GetScalar() * power;
        case kMinMaxRandomBetweenConstants:
        {
            const float lo = c.minCurve.GetKeyCount() > 0 ? c.minCurve.GetKey(0).value : 0.0f;
            const float hi = c.maxCurve.GetKeyCount() > 0 ? c.maxCurve.GetKey(0).value : 0.0f;
            return ((1.0f - r) * lo + r * hi) * c.GetScalar() * power;
        }
        default:
            break;
        }
        if (!m_Usable)
            return 0.0f;
        const float hi = Evaluate(true, a);
        if (c.GetState() != kMinMaxRandomBetweenCurves)
            return hi;
        return (1.0f - r) * Evaluate(false, a) + r * hi;
    }

private:
    float Evaluate(bool max, float a) const
    {
        if (m_Fast)
        {
            const TwoSegmentCurve& form = max ? m_MaxFast : m_MinFast;
            return m_Twice ? form.EvaluateDoubleIntegral(a) : form.EvaluateIntegral(a);
        }
        const SegmentedPolynomialCurve& form = max ? m_MaxSegments : m_MinSegments;
        return m_Twice ? form.EvaluateDoubleIntegral(a) : form.EvaluateIntegral(a);
    }

    const MinMaxCurve& m_Curve;
    bool m_Twice;
    bool m_Fast = false;
    bool m_Usable = true;
    TwoSegmentCurve m_MaxFast, m_MinFast;
    SegmentedPolynomialCurve m_MaxSegments, m_MinSegments;
};

// The normalised ages of [first, first + n) into ages, in one flat loop.
void Ages(const ParticleBuffer& particles, size_t first, size_t n, float* ages)
{
    const float* lifetime = particles.lifetime.data() + first;
    const float* start = particles.startLifetime.data() + first;
    for (size_t j = 0; j < n; ++j)
    {
        const float age = start[j] > 0.0f ? (start[j] - lifetime[j]) / start[j] : 1.0f;
        ages[j] = age > 0.0f ? (age < 1.0f ? age : 1.0f) : 0.0f;
    }
}

// A two-cubic form with the segment chosen by selects, so that a loop over it runs several
// particles a register.
inline float EvaluateBySelect(const TwoSegmentCurve& form, float t)
{
    const bool second = t > form.split;
    const float* s0 = form.segments[0];
    const float* s1 = form.segments[1];
    const float x = second ? t - form.split : t;
    const float c0 = second ? s1[0] : s0[0], c1 = second ? s1[1] : s0[1];
    const float c2 = second ? s1[2] : s0[2], c3 = second ? s1[3] : s0[3];
    return ((c0 * x + c1) * x + c2) * x + c3;
}

#if defined(__SSE2__)
// ((c0 x + c1) x + c2) x + c3 in four lanes.
inline __m128 Cubic(const __m128 c[4], __m128 x)
{
    return _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(c[0], x), c[1]), x), c[2]), x), c[3]);
}

// Four particles a register from first on, while four are left: their ages, the three forms
// with the segment chosen by masks (ages come in no order, so a branch on the segment would be
// mispredicted half the time), and the three values laid into the vectors, each lane through
// the operations, in the order, of one particle alone; without scaling when the factor is 1,
// which changes no value. With blend, each coefficient is picked by one blend (the processors
// that have the three-operand encoding have the instruction), else by flipping the bits in which
// the segments differ (two operations). The first particle not done.
template <bool scaled, bool blend>
__attribute__((always_inline)) inline size_t AddFastFormsByFour(const TwoSegmentCurve* forms[3],
                                                                const ParticleBuffer& particles, Vector3f* target,
                                                                size_t first, size_t end, float scale)
{
    static_assert(sizeof(Vector3f) == 3 * sizeof(float), "a vector is three floats");
    // The lanes' masks as the compilers' vector type, whose select is a blend where the target
    // has one.
    typedef int Mask __attribute__((vector_size(16)));
    struct Form
    {
        // The first segment's coefficients and, with blend, the second's, else the bits in which
        // the second's differ.
        __m128 split, first[4], other[4];
    };
    Form lanes[3];
    for (int k = 0; k < 3; ++k)
    {
        lanes[k].split = _mm_set1_ps(forms[k]->split);
        for (int c = 0; c < 4; ++c)
        {
            lanes[k].first[c] = _mm_set1_ps(forms[k]->segments[0][c]);
            const __m128 second = _mm_set1_ps(forms[k]->segments[1][c]);
            lanes[k].other[c] = blend ? second : _mm_xor_ps(lanes[k].first[c], second);
        }
    }
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), scales = _mm_set1_ps(scale);
    const float* lifetime = particles.lifetime.data();
    const float* start = particles.startLifetime.data();
    float* out = reinterpret_cast<float*>(target);
    size_t i = first;
    for (; i + 4 <= end; i += 4)
    {
        // As Ages: (start - lifetime) / start within 0 .. 1, 1 without a start, 0 for no number.
        // A particle without a start is rare: its lanes are mended after the division.
        const __m128 s = _mm_loadu_ps(start + i);
        const __m128 started = _mm_cmpgt_ps(s, zero);
        __m128 raw = _mm_div_ps(_mm_sub_ps(s, _mm_loadu_ps(lifetime + i)), s);
        if (_mm_movemask_ps(started) != 0xF)
            raw = _mm_or_ps(_mm_and_ps(started, raw), _mm_andnot_ps(started, one));
        // The maximum takes its second operand for no number and for zeros of either sign: 0.
        const __m128 age = _mm_min_ps(_mm_max_ps(raw, zero), one);
        __m128 values[3];
        for (int k = 0; k < 3; ++k)
        {
            // The segment's coefficients as the first's with the differing bits flipped where the
            // age lies past the split, and its time: the age less the split there (less 0,
            // which changes no age, elsewhere).
            const Form& form = lanes[k];
            const Mask second = age > form.split;
            const __m128 x = _mm_sub_ps(age, _mm_and_ps((__m128)second, form.split));
            __m128 c[4];
            for (int j = 0; j < 4; ++j)
            {
                if constexpr (blend)
                    c[j] = second ? form.other[j] : form.first[j];
                else
                    c[j] = _mm_xor_ps(form.first[j], _mm_and_ps((__m128)second, form.other[j]));
            }
            values[k] = Cubic(c, x);
            if constexpr (scaled)
                values[k] = _mm_mul_ps(values[k], scales);
        }
        // (x0..x3), (y0..y3), (z0..z3) into x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3.
        const __m128 xy01 = _mm_unpacklo_ps(values[0], values[1]);
        const __m128 xy23 = _mm_unpackhi_ps(values[0], values[1]);
        const __m128 z0x1 = _mm_shuffle_ps(values[2], values[0], _MM_SHUFFLE(1, 1, 0, 0));
        const __m128 y1z1 = _mm_shuffle_ps(values[1], values[2], _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 z2z3 = _mm_shuffle_ps(values[2], xy23, _MM_SHUFFLE(3, 2, 3, 2));
        const __m128 laid[3] = {_mm_shuffle_ps(xy01, z0x1, _MM_SHUFFLE(2, 0, 1, 0)),
                                _mm_shuffle_ps(y1z1, xy23, _MM_SHUFFLE(1, 0, 2, 0)),
                                _mm_shuffle_ps(z2z3, z2z3, _MM_SHUFFLE(1, 3, 2, 0))};
        float* at = out + i * 3;
        for (int k = 0; k < 3; ++k)
            _mm_storeu_ps(at + k * 4, _mm_add_ps(_mm_loadu_ps(at + k * 4), laid[k]));
    }
    return i;
}

// The loop is bound by how many instructions it takes: where the processor has the
// three-operand encoding, a copy of it in that encoding spares the register copies of the
// two-operand one, and picks the coefficients by blends. The same operations on the same values,
// so the same results.
__attribute__((target("avx"))) size_t AddFastFormsByFourEncoded(const TwoSegmentCurve* forms[3],
                                                                const ParticleBuffer& particles, Vector3f* target,
                                                                size_t first, size_t end, float scale)
{
    return scale != 1.0f ? AddFastFormsByFour<true, true>(forms, particles, target, first, end, scale)
                         : AddFastFormsByFour<false, true>(forms, particles, target, first, end, scale);
}

size_t AddFastFormsByFourPlain(const TwoSegmentCurve* forms[3], const ParticleBuffer& particles, Vector3f* target,
                               size_t first, size_t end, float scale)
{
    return scale != 1.0f ? AddFastFormsByFour<true, false>(forms, particles, target, first, end, scale)
                         : AddFastFormsByFour<false, false>(forms, particles, target, first, end, scale);
}

// Asked of the processor once, when first needed: not by the loader, since the thread
// sanitizer's runtime is not ready when the loader would pick a copy.
bool HasThreeOperandEncoding()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return has;
}
#endif

// For each of the three max fast forms, values x scale added to axis k of the vectors
// [first, end), four particles a register where the processor has them, the rest a chunk of
// ages at a time; no conversion.
void AddFastForms(const TwoSegmentCurve* forms[3], const ParticleBuffer& particles, Vector3f* target, size_t first,
                  size_t end, float scale)
{
#if defined(__SSE2__)
    first = HasThreeOperandEncoding() ? AddFastFormsByFourEncoded(forms, particles, target, first, end, scale)
                                      : AddFastFormsByFourPlain(forms, particles, target, first, end, scale);
#endif
    const size_t kChunk = 256;
    float ages[kChunk];
    for (size_t from = first; from < end; from += kChunk)
    {
        const size_t n = end - from < kChunk ? end - from : kChunk;
        Ages(particles, from, n, ages);
        // Each axis in a flat loop of its own, then the three laid into the vectors.
        float values[3][kChunk];
        for (int k = 0; k < 3; ++k)
        {
            const TwoSegmentCurve form = *forms[k];
            float* axis = values[k];
            for (size_t j = 0; j < n; ++j)
                axis[j] = EvaluateBySelect(form, ages[j]) * scale;
        }
        Vector3f* out = target + from;
        for (size_t j = 0; j < n; ++j)
            out[j] += Vector3f(values[0][j], values[1][j], values[2][j]);
    }
}

// The three outputs of a particle's stream for one module.
void AxisRandoms(uint32_t seed, uint32_t constant, float r[3])
{
    ParticleRandom random = ParticleRandomFor(seed, constant);
    for (int k = 0; k < 3; ++k)
        r[k] = random.NextFloat();
}

// m' = l x d + (1 - d) x m when the limit is below m = |v|; the sign of v kept.
float Limit(float v, float limit, float dampen)
{
    const float m = std::fabs(v);
    const float limited = limit < m ? limit * dampen + (1.0f - dampen) * m : m;
    return v < 0.0f ? -limited : limited;
}

// The box of a three-axis displacement range, carried from the values' space into the
// simulation space (the corners turned, without translation) when the spaces differ.
void AxisRangeBox(const std::pair<float, float> ranges[3], float scale, const Matrix4x4f* conversion, Vector3f& min,
                  Vector3f& max)
{
    min = Vector3f(ranges[0].first, ranges[1].first, ranges[2].first) * scale;
    max = Vector3f(ranges[0].second, ranges[1].second, ranges[2].second) * scale;
    if (conversion == nullptr)
        return;
    AABB box((min + max) * 0.5f, (max - min) * 0.5f);
    Matrix4x4f turn = *conversion;
    turn.Get(0, 3) = turn.Get(1, 3) = turn.Get(2, 3) = 0.0f;
    TransformAABBByCorners(AABB(box), turn, box);
    min = box.GetMin();
    max = box.GetMax();
}
} // namespace particle_motion_modules

// ---- Rotation ------------------------------------------------------------------------------------

void RotationModule::Update(ParticleBuffer& particles, size_t first, size_t end)
{
    if (!particles.UsesRotationalSpeed())
        return;
    if (curve.GetState() == kMinMaxConstant)
    {
        const float speed = curve.GetScalar();
        for (size_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] += speed;
        return;
    }
    const bool random = particle_motion_modules::IsRandomState(curve.GetState());
    for (size_t i = first; i < end; ++i)
    {
        const float r = random ? ParticleRandomFor(particles.randomSeed[i], kParticleRandomRotation).NextFloat() : 1.0f;
        particles.rotationalSpeed[i] += curve.Evaluate(particle_motion_modules::AgeOf(particles, i), r);
    }
}

void RotationModule::UpdateProcedural(ParticleBuffer& particles)
{
    const particle_motion_modules::CurveIntegral integral(curve, false, curve.IsOptimized());
    for (size_t i = 0; i < particles.Count(); ++i)
    {
        const float r = ParticleRandomFor(particles.randomSeed[i], kParticleRandomRotation).NextFloat();
        particles.rotation[i] +=
            particles.startLifetime[i] * integral.At(particle_motion_modules::AgeOf(particles, i), r);
    }
}

void RotationBySpeedModule::Update(ParticleBuffer& particles, size_t first, size_t end)
{
    if (!particles.UsesRotationalSpeed())
        return;
    const bool constant = curve.GetState() == kMinMaxConstant;
    const bool random = particle_motion_modules::IsRandomState(curve.GetState());
    for (size_t i = first; i < end; ++i)
    {
        if (constant)
        {
            particles.rotationalSpeed[i] += curve.GetScalar();
            continue;
        }
        const float r =
            random ? ParticleRandomFor(particles.randomSeed[i], kParticleRandomRotationBySpeed).NextFloat() : 1.0f;
        particles.rotationalSpeed[i] += curve.Evaluate(particle_motion_modules::SpeedTime(particles, i, range), r);
    }
}

// ---- Velocity over lifetime ----------------------------------------------------------------------

void VelocityModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                            ParticleBuffer& particles, size_t first, size_t end)
{
    using namespace particle_motion_modules;
    const Matrix4x4f* conversion = SpaceConversion(settings, state, inWorldSpace);
    MinMaxCurve* axes[3] = {&x, &y, &z};
    bool allConstant = true, allFast = true, allRandom = true;
    for (MinMaxCurve* axis : axes)
    {
        allConstant = allConstant && axis->GetState() == kMinMaxConstant;
        allFast = allFast && axis->IsOptimized();
        allRandom = allRandom && IsRandomState(axis->GetState());
    }
    if (allConstant)
    {
        Vector3f v(x.GetScalar(), y.GetScalar(), z.GetScalar());
        if (conversion != nullptr)
            v = Turn(*conversion, v);
        for (size_t i = first; i < end; ++i)
            particles.animatedVelocity[i] += v;
        return;
    }
    if (allFast && !allRandom && conversion == nullptr)
    {
        const TwoSegmentCurve* forms[3] = {&x.maxFast, &y.maxFast, &z.maxFast};
        AddFastForms(forms, particles, particles.animatedVelocity.data(), first, end, 1.0f);
        return;
    }
    if (allFast && !allRandom)
    {
        // The max fast forms alone: no random is drawn.
        for (size_t i = first; i < end; ++i)
        {
            const float a = AgeOf(particles, i);
            Vector3f v(x.maxFast.Evaluate(a), y.maxFast.Evaluate(a), z.maxFast.Evaluate(a));
            if (conversion != nullptr)
                v = Turn(*conversion, v);
            particles.animatedVelocity[i] += v;
        }
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        Vector3f v;
        {
            const float a = AgeOf(particles, i);
            float r[3];
            AxisRandoms(particles.randomSeed[i], kParticleRandomVelocity, r);
            for (int k = 0; k < 3; ++k)
            {
                MinMaxCurve& c = *axes[k];
                float value;
                if (allFast && allRandom)
                    value = (1.0f - r[k]) * c.minFast.Evaluate(a) + r[k] * c.maxFast.Evaluate(a);
                else if (allFast)
                    value = c.maxFast.Evaluate(a);
                else
                {
                    value = AnimationCurveEvaluate(c.maxCurve, a) * c.GetScalar();
                    if (c.GetState() == kMinMaxRandomBetweenCurves)
                        value = r[k] * value + (1.0f - r[k]) * AnimationCurveEvaluate(c.minCurve, a) * c.GetScalar();
                }
                (&v.x)[k] = value;
            }
        }
        if (conversion != nullptr)
            v = Turn(*conversion, v);
        particles.animatedVelocity[i] += v;
    }
}

void VelocityModule::UpdateProcedural(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                      ParticleBuffer& particles)
{
    using namespace particle_motion_modules;
    const Matrix4x4f* conversion = SpaceConversion(settings, state, inWorldSpace);
    const bool fast = x.IsOptimized() && y.IsOptimized() && z.IsOptimized();
    const CurveIntegral integrals[3] = {CurveIntegral(x, false, fast), CurveIntegral(y, false, fast),
                                        CurveIntegral(z, false, fast)};
    MinMaxCurve* axes[3] = {&x, &y, &z};
    for (size_t i = 0; i < particles.Count(); ++i)
    {
        const float a = AgeOf(particles, i);
        const float lifetime = particles.startLifetime[i];
        float r[3];
        AxisRandoms(particles.randomSeed[i], kParticleRandomVelocity, r);
        Vector3f displacement, velocity;
        for (int k = 0; k < 3; ++k)
        {
            (&displacement.x)[k] = lifetime * integrals[k].At(a, r[k]);
            (&velocity.x)[k] = axes[k]->Evaluate(a, r[k]);
        }
        if (conversion != nullptr)
        {
            displacement = Turn(*conversion, displacement);
            velocity = Turn(*conversion, velocity);
        }
        particles.position[i] += displacement;
        particles.animatedVelocity[i] += velocity;
    }
}

void VelocityModule::CalculateProceduralBounds(const ParticleSystemMainSettings& settings,
                                               const ParticleSystemRunState& state, float maxLifetime,
                                               Vector3f& min, Vector3f& max)
{
    const std::pair<float, float> ranges[3] = {x.GetIntegralRange(), y.GetIntegralRange(), z.GetIntegralRange()};
    const Matrix4x4f* conversion = inWorldSpace ? &state.worldToLocal : nullptr;
    (void)settings;
    particle_motion_modules::AxisRangeBox(ranges, maxLifetime, conversion, min, max);
}

// ---- Force over lifetime -------------------------------------------------------------------------

void ForceModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                         ParticleBuffer& particles, size_t first, size_t end, float dt)
{
    using namespace particle_motion_modules;
    const Matrix4x4f* conversion = SpaceConversion(settings, state, inWorldSpace);
    const bool anyRandom = IsRandomState(x.GetState()) || IsRandomState(y.GetState()) || IsRandomState(z.GetState());
    if (!anyRandom)
    {
        // No random is drawn: constants, or curves through their fast forms.
        const bool allConstant =
            x.GetState() == kMinMaxConstant && y.GetState() == kMinMaxConstant && z.GetState() == kMinMaxConstant;
        const bool allFast = x.IsOptimized() && y.IsOptimized() && z.IsOptimized();
        const bool allCurves =
            x.GetState() == kMinMaxCurve && y.GetState() == kMinMaxCurve && z.GetState() == kMinMaxCurve;
        if (allFast && allCurves && conversion == nullptr)
        {
            const TwoSegmentCurve* forms[3] = {&x.maxFast, &y.maxFast, &z.maxFast};
            AddFastForms(forms, particles, particles.velocity.data(), first, end, dt);
            return;
        }
        Vector3f constant(x.GetScalar(), y.GetScalar(), z.GetScalar());
        if (conversion != nullptr)
            constant = Turn(*conversion, constant);
        for (size_t i = first; i < end; ++i)
        {
            Vector3f f = constant;
            if (!allConstant)
            {
                const float a = AgeOf(particles, i);
                f = Vector3f(x.Evaluate(a), y.Evaluate(a), z.Evaluate(a));
                if (conversion != nullptr)
                    f = Turn(*conversion, f);
            }
            particles.velocity[i] += f * dt;
        }
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        float r[3];
        if (randomizePerFrame)
            for (float& value : r)
                value = random.NextFloat();
        else
            AxisRandoms(particles.randomSeed[i], kParticleRandomForce, r);
        const float a = AgeOf(particles, i);
        Vector3f f(x.Evaluate(a, r[0]), y.Evaluate(a, r[1]), z.Evaluate(a, r[2]));
        if (conversion != nullptr)
            f = Turn(*conversion, f);
        particles.velocity[i] += f * dt;
    }
}

void ForceModule::UpdateProcedural(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                   ParticleBuffer& particles)
{
    using namespace particle_motion_modules;
    const Matrix4x4f* conversion = SpaceConversion(settings, state, inWorldSpace);
    const bool fast = x.IsOptimized() && y.IsOptimized() && z.IsOptimized();
    const CurveIntegral once[3] = {CurveIntegral(x, false, fast), CurveIntegral(y, false, fast),
                                   CurveIntegral(z, false, fast)};
    const CurveIntegral twice[3] = {CurveIntegral(x, true, fast), CurveIntegral(y, true, fast),
                                    CurveIntegral(z, true, fast)};
    for (size_t i = 0; i < particles.Count(); ++i)
    {
        const float a = AgeOf(particles, i);
        const float lifetime = particles.startLifetime[i];
        float r[3];
        AxisRandoms(particles.randomSeed[i], kParticleRandomForce, r);
        Vector3f dv, dp;
        for (int k = 0; k < 3; ++k)
        {
            (&dv.x)[k] = lifetime * once[k].At(a, r[k]);
            (&dp.x)[k] = lifetime * lifetime * twice[k].At(a, r[k]);
        }
        if (conversion != nullptr)
        {
            dv = Turn(*conversion, dv);
            dp = Turn(*conversion, dp);
        }
        particles.velocity[i] += dv;
        particles.position[i] += dp;
    }
}

void ForceModule::CalculateProceduralBounds(const ParticleSystemMainSettings& settings,
                                            const ParticleSystemRunState& state, float maxLifetime, Vector3f& min,
                                            Vector3f& max)
{
    const std::pair<float, float> ranges[3] = {x.GetDoubleIntegralRange(), y.GetDoubleIntegralRange(),
                                               z.GetDoubleIntegralRange()};
    const Matrix4x4f* conversion = inWorldSpace ? &state.worldToLocal : nullptr;
    (void)settings;
    particle_motion_modules::AxisRangeBox(ranges, maxLifetime * maxLifetime, conversion, min, max);
}

// ---- Velocity limit ------------------------------------------------------------------------------

void ClampVelocityModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                 ParticleBuffer& particles, size_t first, size_t end)
{
    using namespace particle_motion_modules;
    // The limits' space and the way back into the simulation's.
    const bool simulatesInWorld = !settings.moveWithTransform;
    const Matrix4x4f* into = nullptr;
    const Matrix4x4f* back = nullptr;
    if (simulatesInWorld != inWorldSpace)
    {
        into = simulatesInWorld ? &state.worldToLocal : &state.localToWorld;
        back = simulatesInWorld ? &state.localToWorld : &state.worldToLocal;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float a = AgeOf(particles, i);
        float r[3];
        AxisRandoms(particles.randomSeed[i], kParticleRandomClampVelocity, r);
        const Vector3f total = particles.velocity[i] + particles.animatedVelocity[i];
        Vector3f limited;
        if (separateAxis)
        {
            Vector3f v = into != nullptr ? Turn(*into, total) : total;
            v = Vector3f(Limit(v.x, x.Evaluate(a, r[0]), dampen), Limit(v.y, y.Evaluate(a, r[1]), dampen),
                         Limit(v.z, z.Evaluate(a, r[2]), dampen));
            limited = back != nullptr ? Turn(*back, v) : v;
        }
        else
        {
            const float speed = Magnitude(total);
            const Vector3f direction = speed > 1e-5f ? total / speed : Vector3f(0.0f, 0.0f, 0.0f);
            limited = direction * Limit(speed, magnitude.Evaluate(a, r[0]), dampen);
        }
        particles.velocity[i] = limited - particles.animatedVelocity[i];
    }
}

// ---- External forces -----------------------------------------------------------------------------

void ExternalForcesModule::Prepare(ParticleSystemRunState& state, double time)
{
    state.windZones.clear();
    IWindZoneSource* source = GetWindZoneSource();
    if (source == nullptr)
        return;
    static dynamic_array<WindZoneState> zones(kMemDynamicArray);
    source->GetWindZones(zones);
    for (const WindZoneState& zone : zones)
    {
        const float theta = (float)time * 3.14159265f * zone.pulseFrequency;
        ParticleWindZone record;
        record.position = zone.position;
        record.direction = zone.direction;
        record.mode = zone.mode;
        record.radius = zone.radius;
        record.strength = zone.windMain * (zone.pulseMagnitude *
                                               ((std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) *
                                                0.333f) +
                                           1.0f);
        state.windZones.push_back(record);
    }
}

void ExternalForcesModule::Release(ParticleSystemRunState& state)
{
    state.windZones.clear_dealloc();
}

void ExternalForcesModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                  ParticleBuffer& particles, size_t first, size_t end, float dt)
{
    using particle_motion_modules::Turn;
    Matrix4x4f toSimulation;
    Matrix4x4SetIdentity(toSimulation);
    if (settings.moveWithTransform)
        toSimulation = state.worldToLocal;
    const AABB bounds((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    for (const ParticleWindZone& zone : state.windZones)
    {
        const float s = zone.strength * multiplier;
        if (zone.mode == 0)
        {
            const Vector3f push = Turn(toSimulation, zone.direction) * (s * dt);
            for (size_t i = first; i < end; ++i)
                particles.velocity[i] += push;
            continue;
        }
        if (zone.mode != 1)
            continue;
        const Vector3f centre = Turn(toSimulation, zone.position) +
                                Vector3f(toSimulation.Get(0, 3), toSimulation.Get(1, 3), toSimulation.Get(2, 3));
        if (!IntersectAABBSphere(bounds, Sphere(centre, zone.radius)))
            continue;
        for (size_t i = first; i < end; ++i)
        {
            const Vector3f d = centre - particles.position[i];
            const float q = Magnitude(d);
            const Vector3f unit = q > 1e-5f ? d / q : Vector3f(0.0f, 0.0f, 0.0f);
            const float ratio = zone.radius > 0.0f ? q / zone.radius : 1.0f;
            const float k = ratio > 0.0f ? (ratio < 1.0f ? ratio : 1.0f) : 0.0f;
            particles.velocity[i] += unit * (s * (1.0f - k * k) * dt);
        }
    }
}
