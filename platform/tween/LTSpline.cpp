#include "platform/tween/LTSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/script_runtime/Exception.h"

namespace Tween
{
using OrmelEngine::Vector3;

namespace
{
// Halvings of a sample when a share is looked up: a 4096th of a sample.
constexpr int32_t kRefinements = 12;
// How after ahead along the curve a placed transform looks.
constexpr float kLookAhead = 0.001f;

float Clamped(float ratio)
{
    return ratio > 0.0f ? std::min(ratio, 1.0f) : 0.0f;
}
} // namespace

void LTSpline::ctor(brevix::Array<Vector3>* points)
{
    brevix::NotNull(points);
    int32_t count = static_cast<int32_t>(points->Count());
    if (count == 0)
        brevix::RaiseArgument("A spline needs at least one point", "pts");
    // Every sample must be reachable by a 32-bit index.
    if (count > INT32_MAX / kSamplesPerStretch)
        brevix::RaiseArgument("Too many points for a spline", "pts");
    pts = points;
    int32_t stretches = count - 1;
    lengths = brevix::NewArray<float>(static_cast<uint64_t>(stretches) * kSamplesPerStretch + 1);
    float total = 0.0f;
    (*lengths)[0] = 0.0f;
    Vector3 previous = (*pts)[0];
    for (int32_t stretch = 0; stretch < stretches; ++stretch)
        for (int32_t sample = 1; sample <= kSamplesPerStretch; ++sample)
        {
            Vector3 here = OnStretch(stretch, static_cast<float>(sample) / kSamplesPerStretch);
            total += (here - previous).get_magnitude();
            (*lengths)[stretch * kSamplesPerStretch + sample] = total;
            previous = here;
        }
    distance = total;
}

LTSpline* LTSpline::Create(brevix::Array<Vector3>* points)
{
    LTSpline* spline = brevix::New<LTSpline>();
    spline->ctor(points);
    return spline;
}

Vector3 LTSpline::OnStretch(int32_t stretch, float t)
{
    int32_t last = static_cast<int32_t>(pts->Count()) - 1;
    Vector3 p1 = (*pts)[stretch];
    Vector3 p2 = (*pts)[stretch + 1];
    // Beyond the ends the curve goes on as its first and last steps do.
    Vector3 p0 = stretch > 0 ? (*pts)[stretch - 1] : p1 * 2.0f - p2;
    Vector3 p3 = stretch + 2 <= last ? (*pts)[stretch + 2] : p2 * 2.0f - p1;
    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 LTSpline::point(float ratio)
{
    int32_t count = static_cast<int32_t>(pts->Count());
    ratio = Clamped(ratio);
    if (count == 1 || ratio == 0.0f)
        return (*pts)[0];
    if (ratio == 1.0f)
        return (*pts)[count - 1];
    // The last sample whose length is not past the wanted one; points that are no numbers make
    // lengths that compare false, and the search still ends inside the table.
    float wanted = ratio * distance;
    int32_t samples = static_cast<int32_t>(lengths->Count()) - 1;
    int32_t low = 0;
    int32_t high = samples;
    while (high - low > 1)
    {
        int32_t middle = low + (high - low) / 2;
        if ((*lengths)[middle] <= wanted)
            low = middle;
        else
            high = middle;
    }
    // Within the sample the curve need not move evenly: the place whose chord from the sample's
    // start is the length still wanted is found by halving.
    int32_t stretch = low / kSamplesPerStretch;
    float step = 1.0f / kSamplesPerStretch;
    float t0 = static_cast<float>(low % kSamplesPerStretch) * step;
    float rest = wanted - (*lengths)[low];
    Vector3 start = OnStretch(stretch, t0);
    float before = t0;
    float after = t0 + step;
    for (int32_t i = 0; i < kRefinements; ++i)
    {
        float middle = 0.5f * (before + after);
        if ((OnStretch(stretch, middle) - start).get_magnitude() < rest)
            before = middle;
        else
            after = middle;
    }
    float t = 0.5f * (before + after);
    return OnStretch(stretch, t);
}

void LTSpline::place(OrmelEngine::Transform* transform, float ratio, Vector3 worldUp)
{
    brevix::NotNull(transform);
    ratio = Clamped(ratio);
    Vector3 here = point(ratio);
    transform->set_position(here);
    // Near the end the way ahead is the way that led here.
    Vector3 ahead = ratio + kLookAhead <= 1.0f ? point(ratio + kLookAhead) - here : here - point(ratio - kLookAhead);
    if (ahead.get_sqrMagnitude() > 0.0f)
        transform->LookAt(here + ahead, worldUp);
}

void LTSpline::place(OrmelEngine::Transform* transform, float ratio)
{
    place(transform, ratio, Vector3{0.0f, 1.0f, 0.0f});
}

BREVIX_DEFINE_CLASS(LTSpline, brevix::Object, kTweenImage, kTweenNamespace, "LTSpline", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LTSpline;
    d.AddField("pts", &Self::pts);
    d.AddField("distance", &Self::distance);
    d.AddField("lengths", &Self::lengths, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"pts"});
    d.AddMethod<&Self::point>("point", kMethodPublic, {"ratio"});
    d.AddMethod<static_cast<void (Self::*)(OrmelEngine::Transform*, float, Vector3)>(&Self::place)>(
        "place", kMethodPublic, {"transform", "ratio", "worldUp"});
    d.AddMethod<static_cast<void (Self::*)(OrmelEngine::Transform*, float)>(&Self::place)>("place", kMethodPublic,
                                                                                           {"transform", "ratio"});
}
} // namespace Tween
