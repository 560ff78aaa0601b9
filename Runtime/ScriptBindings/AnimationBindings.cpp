// The internal calls of OrmelEngine.Animation (playing, cross-fades and queued clips, its
// states by name and index, sampling), the length of OrmelEngine.AnimationClip, of OrmelEngine.AnimationState (a tracked reference to a
// state, cached per state and cleared when the state goes), of OrmelEngine.AnimationCurve (its
// keys and its value at a time) and the fields of OrmelEngine.AnimationEvent. A shell whose
// curve was already released raises System.NullReferenceException "GetRef" rather than read
// freed memory; an event whose record is gone raises "Animation Event is out of scope", as
// the view a handler kept past its call.

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// ---- OrmelEngine.AnimationState ----------------------------------------------------------------

// The state's wrapper: the one it has while that lives, else a new one (no constructor run).
ScriptingObject* StateWrapper(AnimationState* state)
{
    const CommonScriptingClasses* common = CommonClasses();
    if (state == nullptr || common == nullptr || common->animationState == nullptr)
        return nullptr;
    ScriptingObject* wrapper = GetOrCreateCachedScriptObject(state->GetScriptWrapperHandle(), common->animationState);
    ScriptHandleSlot(wrapper) = state;
    return wrapper;
}

void ReleaseStateWrapper(uint32_t& handle)
{
    if (GetScriptingManagerPtr() != nullptr)
    {
        if (ScriptingObject* wrapper = ScriptGCHandleTarget(handle))
            ScriptHandleSlot(wrapper) = nullptr;
        ScriptGCHandleFree(handle);
    }
    handle = 0;
}

const bool s_StateWrapperReleaseInstalled =
    (AnimationState::SetScriptWrapperReleaseFunction(ReleaseStateWrapper), true);

AnimationState& StateOrRaise(ScriptingObject* self)
{
    void* state = self != nullptr ? ScriptHandleSlot(self) : nullptr;
    if (state == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<AnimationState*>(state);
}

float AnimationState_get_time(ScriptingObject* self)
{
    return (float)StateOrRaise(self).GetTime();
}
void AnimationState_set_time(ScriptingObject* self, float value)
{
    StateOrRaise(self).SetTime(value);
}
float AnimationState_get_speed(ScriptingObject* self)
{
    return StateOrRaise(self).GetSpeed();
}
void AnimationState_set_speed(ScriptingObject* self, float value)
{
    StateOrRaise(self).SetSpeed(value);
}
float AnimationState_get_length(ScriptingObject* self)
{
    return StateOrRaise(self).GetLength();
}
void AnimationState_set_layer(ScriptingObject* self, int32_t value)
{
    StateOrRaise(self).SetLayer(value);
}
ScriptingObject* AnimationState_get_clip(ScriptingObject* self)
{
    return ScriptObjectFor(StateOrRaise(self).GetClip());
}
ScriptingString* AnimationState_get_name(ScriptingObject* self)
{
    return NewScriptString(StateOrRaise(self).GetName());
}

// ---- OrmelEngine.Animation -----------------------------------------------------------------------

bool Animation_Play(ScriptingObject* self, ScriptingString* animation, int32_t mode)
{
    return GetNativeObjectOrThrow<Animation>(self)->Play(ScriptStringArgToUtf8(animation), mode);
}

bool Animation_PlayDefaultAnimation(ScriptingObject* self, int32_t mode)
{
    return GetNativeObjectOrThrow<Animation>(self)->PlayDefaultAnimation(mode);
}

bool Animation_get_isPlaying(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Animation>(self)->IsPlaying();
}

bool Animation_IsPlaying(ScriptingObject* self, ScriptingString* name)
{
    return GetNativeObjectOrThrow<Animation>(self)->IsPlaying(ScriptStringArgToUtf8(name));
}

ScriptingObject* Animation_GetState(ScriptingObject* self, ScriptingString* name)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    // Scripts look states up by name every frame (a clip by its state): the name goes through one
    // kept buffer (the look-up calls no script code, so nothing reenters it).
    static thread_local std::string s_Name;
    brevix::ToUtf8(name != nullptr ? name->View() : std::u16string_view(), s_Name);
    return StateWrapper(animation->GetState(s_Name));
}

int32_t Animation_GetStateCount(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Animation>(self)->GetStateCount();
}

ScriptingObject* Animation_GetStateAtIndex(ScriptingObject* self, int32_t index)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    if (index < 0 || index >= animation->GetStateCount())
        RaiseOrmelException("Animation State out of bounds!");
    return StateWrapper(animation->GetStateAtIndex(index));
}

void Animation_INTERNAL_CALL_Sample(ScriptingObject* self)
{
    GetNativeObjectOrThrow<Animation>(self)->Sample();
}

void Animation_CrossFade(ScriptingObject* self, ScriptingString* animation, float fadeLength, int32_t mode)
{
    GetNativeObjectOrThrow<Animation>(self)->CrossFade(ScriptStringToUtf8(animation), fadeLength, mode);
}

ScriptingObject* Animation_PlayQueued(ScriptingObject* self, ScriptingString* animation, int32_t queue, int32_t mode)
{
    return StateWrapper(GetNativeObjectOrThrow<Animation>(self)->PlayQueued(ScriptStringToUtf8(animation), queue, mode));
}

float AnimationClip_get_length(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AnimationClip>(self)->GetLength();
}

float AnimationCurve_Evaluate(ScriptingObject* self, float time)
{
    ScriptingObject* shell = NullCheckOrRaise(self);
    void* curve = ScriptHandleSlot(shell);
    // Evaluated every frame by every running tween: the shell's stamp spares the table.
    if (curve == nullptr || !IsLiveNativeRecordStamped(curve, ScriptHandleLiveStamp(shell)))
        RaiseNullReferenceException("GetRef");
    return AnimationCurveEvaluate(*static_cast<AnimationCurve*>(curve), time);
}

// A curve that is not there, or was released, is "GetRef"; an index outside its keys "GetKey".
const AnimationCurve& CurveOrRaise(ScriptingObject* self)
{
    void* curve = self != nullptr ? ScriptHandleSlot(self) : nullptr;
    if (curve == nullptr || !IsLiveNativeRecord(curve))
        RaiseNullReferenceException("GetRef");
    return *static_cast<const AnimationCurve*>(curve);
}

int32_t AnimationCurve_get_length(ScriptingObject* self)
{
    return CurveOrRaise(self).GetKeyCount();
}

Keyframe AnimationCurve_GetKey_Internal(ScriptingObject* self, int32_t index)
{
    if (index < 0)
        RaiseIndexOutOfRangeException("GetKey");
    const AnimationCurve& curve = CurveOrRaise(self);
    if (index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("GetKey");
    return curve.GetKey(index);
}

// Both constructors (null keys for the parameterless one, which stored fields run too): a
// curve of the shell's own (one it held before is released), holding a copy of the keys
// sorted by time, keys of equal times in the order given. Script keys may carry a NaN time:
// those go last, so the order stays a strict one.
void AnimationCurve_Init(ScriptingObject* self, ScriptingArray* keys)
{
    InitScriptNativeValue<AnimationCurve>(self);
    if (keys == nullptr)
        return;
    auto& curve = *static_cast<AnimationCurve*>(ScriptHandleSlot(self));
    const auto* given = reinterpret_cast<const Keyframe*>(keys->Data());
    AnimationCurve::Keyframes& stored = curve.EditKeys();
    stored.assign(given, given + ScriptArrayLength(keys));
    std::stable_sort(stored.begin(), stored.end(), [](const Keyframe& a, const Keyframe& b) {
        return !std::isnan(a.time) && (std::isnan(b.time) || a.time < b.time);
    });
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
ScriptingObject* AnimationEvent_get_animationState(ScriptingObject* self)
{
    return StateWrapper(EventOrRaise(self).stateSender);
}
void AnimationEvent_set_objectReferenceParameter(ScriptingObject* self, ScriptingObject* value)
{
    EventOrRaise(self).objectReferenceParameter = GetNativeObject(value, kClassObject);
}

const InternalCallRegistration kAnimationInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Animation, CrossFade),
    ORMEL_INTERNAL_CALL(Animation, PlayQueued),
    ORMEL_INTERNAL_CALL(Animation, Play),
    ORMEL_INTERNAL_CALL(Animation, PlayDefaultAnimation),
    ORMEL_INTERNAL_CALL(Animation, get_isPlaying),
    ORMEL_INTERNAL_CALL(Animation, IsPlaying),
    ORMEL_INTERNAL_CALL(Animation, GetState),
    ORMEL_INTERNAL_CALL(Animation, GetStateCount),
    ORMEL_INTERNAL_CALL(Animation, GetStateAtIndex),
    ORMEL_INTERNAL_CALL(Animation, INTERNAL_CALL_Sample),
    ORMEL_INTERNAL_CALL(AnimationState, get_time),
    ORMEL_INTERNAL_CALL(AnimationState, set_time),
    ORMEL_INTERNAL_CALL(AnimationState, get_speed),
    ORMEL_INTERNAL_CALL(AnimationState, set_speed),
    ORMEL_INTERNAL_CALL(AnimationState, get_length),
    ORMEL_INTERNAL_CALL(AnimationState, set_layer),
    ORMEL_INTERNAL_CALL(AnimationState, get_clip),
    ORMEL_INTERNAL_CALL(AnimationState, get_name),
    ORMEL_INTERNAL_CALL(AnimationClip, get_length),
    ORMEL_INTERNAL_CALL(AnimationCurve, Evaluate),
    ORMEL_INTERNAL_CALL(AnimationCurve, Init),
    ORMEL_INTERNAL_CALL(AnimationCurve, get_length),
    ORMEL_INTERNAL_CALL(AnimationCurve, GetKey_Internal),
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
    ORMEL_INTERNAL_CALL(AnimationEvent, get_animationState),
    ORMEL_INTERNAL_CALL(AnimationEvent, set_objectReferenceParameter),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kAnimationInternalCalls);
