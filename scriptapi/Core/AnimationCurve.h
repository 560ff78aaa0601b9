#pragma once
// OrmelEngine.AnimationCurve: the script shell over a native animation curve, and its value at
// a time; OrmelEngine.Keyframe, one key of a curve, laid out as the native key is (time, value,
// in and out tangents) so that arrays of keys cross by address.
#include <cstddef>
#include <cstdint>

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
struct Keyframe
{
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;

    void ctor(float time, float value)
    {
        ctor_tangents(time, value, 0.0f, 0.0f);
    }
    void ctor_tangents(float time, float value, float inTangent, float outTangent)
    {
        m_Time = time;
        m_Value = value;
        m_InTangent = inTangent;
        m_OutTangent = outTangent;
    }
    float get_time() const { return m_Time; }
    float get_value() const { return m_Value; }
    float get_inTangent() const { return m_InTangent; }
    float get_outTangent() const { return m_OutTangent; }
    BREVIX_VALUETYPE(Keyframe)
};

// The script object owns its native curve: the constructors make it through Init, the
// finalizer frees it through Cleanup, which clears m_Ptr so nothing is freed twice. A shell
// without a curve raises System.NullReferenceException "GetRef".
struct AnimationCurve : brevix::Object
{
    void* m_Ptr;
    // Right after m_Ptr, where the evaluation's binding keeps the stamp that spares it the look-up
    // of the native curve among the live records.
    uint64_t m_LiveStamp;

    // A curve through the keys, in time order; both ends clamp. Null keys make an empty curve.
    void ctor_keys(brevix::Array<Keyframe>* keys) { Init(keys); }
    void ctor() { Init(nullptr); }
    void Finalize() { Cleanup(); }
    void Init(brevix::Array<Keyframe>* keys);
    void Cleanup();
    // The curve's value at the time, wrapped as the curve's ends say.
    float Evaluate(float time);
    // The number of keys.
    int32_t get_length();
    // The key at the index, in time order; System.IndexOutOfRangeException "GetKey" outside.
    Keyframe get_Item(int32_t index) { return GetKey_Internal(index); }
    Keyframe GetKey_Internal(int32_t index);
    BREVIX_CLASS(AnimationCurve)
};
static_assert(offsetof(AnimationCurve, m_LiveStamp) == offsetof(AnimationCurve, m_Ptr) + sizeof(void*),
              "the binding finds the stamp right after m_Ptr");
} // namespace OrmelEngine
