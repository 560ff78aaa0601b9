// The internal calls of OrmelEngine.Animation (the clip of a name, cross-fades and queued
// clips) and the value of OrmelEngine.AnimationCurve at a time. A shell whose curve was
// already released raises System.NullReferenceException rather than read freed memory.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
ScriptingObject* Animation_GetClip(ScriptingObject* self, ScriptingString* name)
{
    return ScriptObjectFor(GetNativeObjectOrThrow<Animation>(self)->GetClip(ScriptStringToUtf8(name)));
}

void Animation_CrossFade(ScriptingObject* self, ScriptingString* animation, float fadeLength, int32_t mode)
{
    GetNativeObjectOrThrow<Animation>(self)->CrossFade(ScriptStringToUtf8(animation), fadeLength, mode);
}

void Animation_PlayQueued(ScriptingObject* self, ScriptingString* animation, int32_t queue, int32_t mode)
{
    GetNativeObjectOrThrow<Animation>(self)->PlayQueued(ScriptStringToUtf8(animation), queue, mode);
}

float AnimationCurve_Evaluate(ScriptingObject* self, float time)
{
    void* curve = ScriptHandleSlot(NullCheckOrRaise(self));
    if (curve == nullptr || !IsLiveNativeRecord(curve))
        RaiseNullReferenceException("The curve has been released");
    return AnimationCurveEvaluate(*static_cast<AnimationCurve*>(curve), time);
}

void DestroyKeyedCurve(void* curve)
{
    delete static_cast<AnimationCurve*>(curve);
}

// The constructor with keys: a curve of its own behind the shell, as the parameterless one
// makes, with the keys inserted in time order.
void AnimationCurve_Init_Curve(ScriptingObject* self, ScriptingArray* keys)
{
    auto* curve = new AnimationCurve();
    AddLiveNativeRecord(curve, &DestroyKeyedCurve);
    ScriptHandleSlot(NullCheckOrRaise(self)) = curve;
    if (keys == nullptr)
        return;
    const auto* stored = reinterpret_cast<const Keyframe*>(keys->Data());
    for (size_t i = 0, count = ScriptArrayLength(keys); i < count; ++i)
        AnimationCurveAddKey(*curve, stored[i]);
}

const InternalCallRegistration kAnimationInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Animation, GetClip),
    ORMEL_INTERNAL_CALL(Animation, CrossFade),
    ORMEL_INTERNAL_CALL(Animation, PlayQueued),
    ORMEL_INTERNAL_CALL(AnimationCurve, Evaluate),
    ORMEL_INTERNAL_CALL(AnimationCurve, Init_Curve),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kAnimationInternalCalls);
