// The internal calls of OrmelEngine.Animation (the clip of a name, cross-fades and queued
// clips), the value of OrmelEngine.AnimationCurve at a time, and the fields of
// OrmelEngine.AnimationEvent. A shell whose curve was already released raises
// System.NullReferenceException rather than read freed memory; so does an event whose record
// is gone, as the view a handler kept past its call.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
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

// ---- OrmelEngine.AnimationEvent ---------------------------------------------------------------

AnimationEvent& EventOrRaise(ScriptingObject* self)
{
    void* record = self != nullptr ? ScriptHandleSlot(self) : nullptr;
    if (record == nullptr)
        RaiseNullReferenceException("Animation Event is out of scope");
    return *static_cast<AnimationEvent*>(record);
}

void DestroyAnimationEventRecord(void* record)
{
    delete static_cast<AnimationEvent*>(record);
}

void AnimationEvent_Create(ScriptingObject* self)
{
    auto* record = new AnimationEvent();
    AddLiveNativeRecord(record, &DestroyAnimationEventRecord);
    ScriptHandleSlot(NullCheckOrRaise(self)) = record;
}

// Only a record that Create made is freed, and only once: the view of a clip's own record
// owns nothing. The pointer is cleared with the record, so that a later read raises instead
// of reaching freed memory.
void AnimationEvent_Destroy(ScriptingObject* self)
{
    void* record = self != nullptr ? ScriptHandleSlot(self) : nullptr;
    if (record == nullptr)
        return;
    if (TakeLiveNativeRecord(record))
        DestroyAnimationEventRecord(record);
    ScriptHandleSlot(self) = nullptr;
}

ScriptingString* AnimationEvent_get_data(ScriptingObject* self)
{
    return NewScriptString(EventOrRaise(self).data);
}
void AnimationEvent_set_data(ScriptingObject* self, ScriptingString* value)
{
    EventOrRaise(self).data = ScriptStringArgAsUtf8(value);
}
ScriptingString* AnimationEvent_get_stringParameter(ScriptingObject* self)
{
    return AnimationEvent_get_data(self);
}
void AnimationEvent_set_stringParameter(ScriptingObject* self, ScriptingString* value)
{
    AnimationEvent_set_data(self, value);
}
ScriptingString* AnimationEvent_get_functionName(ScriptingObject* self)
{
    return NewScriptString(EventOrRaise(self).functionName);
}
void AnimationEvent_set_functionName(ScriptingObject* self, ScriptingString* value)
{
    EventOrRaise(self).functionName = ScriptStringArgAsUtf8(value);
}
float AnimationEvent_get_time(ScriptingObject* self)
{
    return EventOrRaise(self).time;
}
void AnimationEvent_set_time(ScriptingObject* self, float value)
{
    EventOrRaise(self).time = value;
}
float AnimationEvent_get_floatParameter(ScriptingObject* self)
{
    return EventOrRaise(self).floatParameter;
}
void AnimationEvent_set_floatParameter(ScriptingObject* self, float value)
{
    EventOrRaise(self).floatParameter = value;
}
int32_t AnimationEvent_get_intParameter(ScriptingObject* self)
{
    return EventOrRaise(self).intParameter;
}
void AnimationEvent_set_intParameter(ScriptingObject* self, int32_t value)
{
    EventOrRaise(self).intParameter = value;
}
int32_t AnimationEvent_get_messageOptions(ScriptingObject* self)
{
    return EventOrRaise(self).messageOptions;
}
void AnimationEvent_set_messageOptions(ScriptingObject* self, int32_t value)
{
    EventOrRaise(self).messageOptions = value;
}
ScriptingObject* AnimationEvent_get_objectReferenceParameter(ScriptingObject* self)
{
    return ScriptObjectForInstanceID(EventOrRaise(self).objectReferenceParameter.GetInstanceID());
}
void AnimationEvent_set_objectReferenceParameter(ScriptingObject* self, ScriptingObject* value)
{
    EventOrRaise(self).objectReferenceParameter = GetNativeObject(value, kClassObject);
}

const InternalCallRegistration kAnimationInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Animation, GetClip),
    ORMEL_INTERNAL_CALL(Animation, CrossFade),
    ORMEL_INTERNAL_CALL(Animation, PlayQueued),
    ORMEL_INTERNAL_CALL(AnimationCurve, Evaluate),
    ORMEL_INTERNAL_CALL(AnimationCurve, Init_Curve),
    ORMEL_INTERNAL_CALL(AnimationEvent, Create),
    ORMEL_INTERNAL_CALL(AnimationEvent, Destroy),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_data),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_data),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_stringParameter),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_stringParameter),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_functionName),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_functionName),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_time),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_time),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_floatParameter),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_floatParameter),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_intParameter),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_intParameter),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_messageOptions),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_messageOptions),
    ORMEL_INTERNAL_CALL(AnimationEvent, get_objectReferenceParameter),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_objectReferenceParameter),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kAnimationInternalCalls);
