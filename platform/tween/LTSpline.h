#pragma once
// LTSpline: a smooth curve through given points (Catmull-Rom, its ends continuing the first and
// last steps) that answers points by the share of its length, so that equal steps of the share
// are equal steps along the curve: a tween that follows it moves at constant speed.
//
// The curve is measured once when made: each stretch between two points is cut into
// kSamplesPerStretch pieces whose chord lengths add up to the table `lengths`. A share is
// found in that table, and within its piece the place on the curve itself whose chord from the
// piece's start is the length still wanted.
#include <cstdint>

#include "platform/tween/TweenCommon.h"
#include "scriptapi/Core/Transform.h"

namespace Tween
{
struct LTSpline : brevix::Object
{
    static constexpr int32_t kSamplesPerStretch = 16;

    // The points the curve passes through, in order.
    brevix::Array<OrmelEngine::Vector3>* pts;
    // The length along the curve, measured over the samples.
    float distance;
    // lengths[k]: the length from the first point to sample k.
    brevix::Array<float>* lengths;

    // A null array raises System.NullReferenceException, an empty one System.ArgumentException.
    void ctor(brevix::Array<OrmelEngine::Vector3>* points);
    static LTSpline* Create(brevix::Array<OrmelEngine::Vector3>* points);

    // The point at the share of the length, the share held within 0 to 1 (no number counts as
    // 0): the first point at 0 and the last at 1, exactly.
    OrmelEngine::Vector3 point(float ratio);
    // Puts the transform at the share and turns it along the curve, its up toward worldUp.
    void place(OrmelEngine::Transform* transform, float ratio, OrmelEngine::Vector3 worldUp);
    void place(OrmelEngine::Transform* transform, float ratio);

    // The curve's place at t within stretch `stretch` (0 <= t <= 1).
    OrmelEngine::Vector3 OnStretch(int32_t stretch, float t);
    BREVIX_CLASS(LTSpline)
};
} // namespace Tween
