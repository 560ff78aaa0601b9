#include "scriptapi/Core/AnimationCurve.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<float(AnimationCurve*, float)> s_Evaluate("OrmelEngine.AnimationCurve::Evaluate(System.Single)");
InternalCallSlot<void(AnimationCurve*, brevix::Array<Keyframe>*)> s_InitCurve(
    "OrmelEngine.AnimationCurve::Init_Curve(OrmelEngine.Keyframe[])");
} // namespace

void AnimationCurve::Init_Curve(brevix::Array<Keyframe>* keys)
{
    s_InitCurve.Get()(this, keys);
}

BREVIX_DEFINE_VALUETYPE(Keyframe, kEngineImage, kEngineNamespace, "Keyframe", kValueTypeFlags)
{
    using namespace brevix;
    d.klass()->hasReferences = false;
    d.AddField("m_Time", &Keyframe::m_Time, kFieldPrivate);
    d.AddField("m_Value", &Keyframe::m_Value, kFieldPrivate);
    d.AddField("m_InTangent", &Keyframe::m_InTangent, kFieldPrivate);
    d.AddField("m_OutTangent", &Keyframe::m_OutTangent, kFieldPrivate);
    d.AddCtor<&Keyframe::ctor>(kMethodPublic, {"time", "value"});
    d.AddCtor<&Keyframe::ctor_tangents>(kMethodPublic, {"time", "value", "inTangent", "outTangent"});
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Keyframe::get_time>("get_time", kProperty);
    d.AddMethod<&Keyframe::get_value>("get_value", kProperty);
    d.AddMethod<&Keyframe::get_inTangent>("get_inTangent", kProperty);
    d.AddMethod<&Keyframe::get_outTangent>("get_outTangent", kProperty);
}

float AnimationCurve::Evaluate(float time)
{
    return s_Evaluate.Get()(this, time);
}

BREVIX_DEFINE_CLASS(AnimationCurve, brevix::Object, kEngineImage, kEngineNamespace, "AnimationCurve",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    DescribeNativeValueShell(d);
    d.AddField("m_LiveStamp", &AnimationCurve::m_LiveStamp, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddCtor<&AnimationCurve::ctor_keys>(brevix::kMethodPublic, {"keys"});
    AddBinding<&AnimationCurve::Init_Curve>(d, "Init_Curve", brevix::kMethodPrivate, {"keys"});
    AddBinding<&AnimationCurve::Evaluate>(d, "Evaluate", brevix::kMethodPublic, {"time"});
}
} // namespace OrmelEngine
