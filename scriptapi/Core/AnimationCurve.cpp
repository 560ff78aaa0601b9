/*
 * Binds the script-side curve and its keys to the engine: the wrappers pass the object itself to
 * an internal call, so the engine reaches the native curve through the shell's own fields.
 * Construction goes through Init and finalization through Cleanup, with evaluation and key reads
 * valid in between. The describe blocks then publish the fields, constructors and methods to the
 * script runtime.
 */
#include "scriptapi/Core/AnimationCurve.h"

#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
namespace
{
// The string names the script signature and the template argument the C++ one. The compiler does
// not compare them, so a change to either must be made to both.
InternalCallSlot<float(AnimationCurve*, float)> s_Evaluate("OrmelEngine.AnimationCurve::Evaluate(System.Single)");
InternalCallSlot<void(AnimationCurve*, brevix::Array<Keyframe>*)> s_InitCurve(
    "OrmelEngine.AnimationCurve::Init(OrmelEngine.Keyframe[])");
InternalCallSlot<void(AnimationCurve*)> s_CleanupCurve("OrmelEngine.AnimationCurve::Cleanup()");
InternalCallSlot<int32_t(AnimationCurve*)> s_GetLength("OrmelEngine.AnimationCurve::get_length()");
InternalCallSlot<Keyframe(AnimationCurve*, int32_t)> s_GetKey(
    "OrmelEngine.AnimationCurve::GetKey_Internal(System.Int32)");
} // namespace

void AnimationCurve::Init(brevix::Array<Keyframe>* keys) { s_InitCurve.Get()(this, keys); }
void AnimationCurve::Cleanup() { s_CleanupCurve.Get()(this); }
int32_t AnimationCurve::get_length() { return s_GetLength.Get()(this); }
Keyframe AnimationCurve::GetKey_Internal(int32_t index) { return s_GetKey.Get()(this, index); }

BREVIX_DEFINE_VALUETYPE(Keyframe, kEngineImage, kEngineNamespace, "Keyframe", kValueTypeFlags)
{
    using namespace brevix;
    // Four floats hold no object references, so there is nothing in a key for the collector to
    // follow.
    d.klass()->hasReferences = false;
    d.AddField("m_Time", &Keyframe::m_Time, kFieldPrivate);
    d.AddField("m_Value", &Keyframe::m_Value, kFieldPrivate);
    d.AddField("m_InTangent", &Keyframe::m_InTangent, kFieldPrivate);
    d.AddField("m_OutTangent", &Keyframe::m_OutTangent, kFieldPrivate);
    // The short constructor zeroes both tangents: Keyframe(1, 2) stores 1, 2, 0, 0.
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
    using namespace brevix;
    using Self = AnimationCurve;
    d.AddField("m_Ptr", &Self::m_Ptr, kFieldAssembly);
    // Excluded from serialization although the class is serializable, because the stamp concerns a
    // native curve of the running process.
    d.AddField("m_LiveStamp", &Self::m_LiveStamp, kFieldPrivate | kFieldNotSerialized);
    // Parameter 0 is marked as a parameter array, so scripts can list keys one by one instead of
    // building an array.
    MarkParameterArray(d.AddCtor<&Self::ctor_keys>(kMethodPublic, {"keys"}), 0);
    d.AddCtor<&Self::ctor>();
    AddBinding<&Self::Init>(d, "Init", kMethodPrivate, {"keys"});
    AddBinding<&Self::Cleanup>(d, "Cleanup", kMethodPrivate);
    d.AddMethod<&Self::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    AddBinding<&Self::Evaluate>(d, "Evaluate", kMethodPublic, {"time"});
    AddBinding<&Self::get_length>(d, "get_length", kMethodPublic | kMethodSpecialName);
    // Has a C++ body that forwards to GetKey_Internal, hence AddMethod; the methods that go
    // straight to an internal call use AddBinding.
    d.AddMethod<&Self::get_Item>("get_Item", kMethodPublic | kMethodSpecialName, {"index"});
    AddBinding<&Self::GetKey_Internal>(d, "GetKey_Internal", kMethodPrivate, {"index"});
    // Together with get_Item, this lets script code write curve[i].
    d.AddAttribute(DefaultMember("Item"));
}
} // namespace OrmelEngine
