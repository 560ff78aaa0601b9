#pragma once
// OrmelEngine.AnimationState: a tracked reference to one state of a legacy animation. A
// component hands out one wrapper per state; once the state is gone the wrapper's address is
// zero and every member raises System.NullReferenceException "GetRef". Every member is a
// binding.
#include "scriptapi/Core/TrackedReference.h"

namespace OrmelEngine
{
struct AnimationClip;

struct AnimationState : TrackedReference
{
    float get_time();
    void set_time(float value);
    float get_speed();
    void set_speed(float value);
    // The stop of the clip's range.
    float get_length();
    void set_layer(int32_t value);
    AnimationClip* get_clip();
    brevix::String* get_name();
    BREVIX_CLASS(AnimationState)
};
} // namespace OrmelEngine
