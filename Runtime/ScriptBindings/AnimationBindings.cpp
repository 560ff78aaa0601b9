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

const InternalCallRegistration kAnimationInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Animation, GetClip),
    ORMEL_INTERNAL_CALL(Animation, CrossFade),
    ORMEL_INTERNAL_CALL(Animation, PlayQueued),
    ORMEL_INTERNAL_CALL(AnimationCurve, Evaluate),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kAnimationInternalCalls);
