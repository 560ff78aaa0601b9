// The internal calls of OrmelEngine.Animator (state info, playing a state by hash, the
// controller, name hashes, triggers by name and a hand-driven update) and of
// OrmelEngine.AnimationInfo (a clip's script object by instance identifier). Each resolves
// its animator first: a null, unbound or destroyed one raises System.NullReferenceException
// and the call does nothing else. Invalid layers and unknown states are logged by the state
// control itself; a trigger write that fails reports nothing.

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/AnimatorStateControl.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
ScriptingObject* AnimationInfo_ClipInstanceToScriptingObject(int32_t instanceID)
{
    return instanceID != 0 ? ScriptObjectForInstanceID(instanceID) : nullptr;
}

AnimatorStateInfo Animator_GetCurrentAnimatorStateInfo(ScriptingObject* self, int32_t layer)
{
    Animator* animator = GetNativeObjectOrThrow<Animator>(self);
    AnimatorStateInfo info{};
    if (!GetAnimatorStateInfo(*animator, layer, info))
        info = AnimatorStateInfo{};
    return info;
}

void Animator_Play(ScriptingObject* self, int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    GotoState(*GetNativeObjectOrThrow<Animator>(self), layer, stateNameHash, normalizedTime, 0.0f, 0.0f);
}

ScriptingObject* Animator_get_runtimeAnimatorController(ScriptingObject* self)
{
    RuntimeAnimatorController* controller = GetNativeObjectOrThrow<Animator>(self)->GetRuntimeAnimatorController();
    return controller != nullptr ? ScriptObjectFor(controller) : nullptr;
}

int32_t Animator_StringToHash(ScriptingString* name)
{
    if (ScriptStringArgIsNull(name))
        return 0;
    return AnimatorStringToHash(ScriptStringArgToUtf8(name).c_str());
}

void Animator_SetTriggerString(ScriptingObject* self, ScriptingString* name)
{
    Animator* animator = GetNativeObjectOrThrow<Animator>(self);
    SetTriggerByHash(*animator, AnimatorStringToHash(ScriptStringArgToUtf8(name).c_str()));
}

void Animator_ResetTriggerString(ScriptingObject* self, ScriptingString* name)
{
    Animator* animator = GetNativeObjectOrThrow<Animator>(self);
    ResetTriggerByHash(*animator, AnimatorStringToHash(ScriptStringArgToUtf8(name).c_str()));
}

// Both halves for this animator alone; the call's unscaled delta is 0, so an animator on
// unscaled time is evaluated with 0 too.
void Animator_Update(ScriptingObject* self, float deltaTime)
{
    Animator* animator = GetNativeObjectOrThrow<Animator>(self);
    RunAnimatorBatch(&animator, 1, true, true, deltaTime, 0.0f);
}

const InternalCallRegistration kAnimatorInternalCalls[] = {
    ORMEL_INTERNAL_CALL(AnimationInfo, ClipInstanceToScriptingObject),
    ORMEL_INTERNAL_CALL(Animator, GetCurrentAnimatorStateInfo),
    ORMEL_INTERNAL_CALL(Animator, Play),
    ORMEL_INTERNAL_CALL(Animator, get_runtimeAnimatorController),
    ORMEL_INTERNAL_CALL(Animator, StringToHash),
    ORMEL_INTERNAL_CALL(Animator, SetTriggerString),
    ORMEL_INTERNAL_CALL(Animator, ResetTriggerString),
    ORMEL_INTERNAL_CALL(Animator, Update),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kAnimatorInternalCalls);
} // namespace
