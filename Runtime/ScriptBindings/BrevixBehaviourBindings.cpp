// The internal calls behind OrmelEngine.BrevixBehaviour's invokes and coroutines and
// OrmelEngine.Coroutine's release. Handed to the start-up's registration list from a static
// initialiser, as the bridge's other internal calls are.
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/Coroutine.h"
#include "Runtime/Brevix/DelayedInvokes.h"
#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// The native behaviour of the receiver. A null, unbound or destroyed receiver, or one whose
// object is not a script behaviour, raises System.NullReferenceException with an empty
// message, before anything is scheduled.
BrevixBehaviour* BehaviourOrThrow(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<BrevixBehaviour>(self);
}

// As above for a receiver without a live object; a live object of another class is
// refused with the argument error the coroutine calls give.
BrevixBehaviour* BehaviourForCoroutines(ScriptingObject* self, const char* refusal)
{
    // The receiver is looked up twice to tell two failures apart. As a plain Object it fails only
    // when nothing live is behind it; as a behaviour it then fails only for a wrong class, such as
    // a Transform.
    if (GetNativeObject(self, Object::kClassID) == nullptr)
        RaiseNullReferenceForObject(self);
    BrevixBehaviour* behaviour = GetNativeObject<BrevixBehaviour>(self);
    // The text goes through "%s" so that a percent sign in it would not be read as a format.
    if (behaviour == nullptr)
        RaiseArgumentException("%s", refusal);
    return behaviour;
}

BrevixBehaviour* BehaviourForStart(ScriptingObject* self)
{
    return BehaviourForCoroutines(self, "Coroutines can only be started from a BrevixBehaviour");
}

BrevixBehaviour* BehaviourForStop(ScriptingObject* self)
{
    return BehaviourForCoroutines(self, "Coroutines can only be stopped on a BrevixBehaviour");
}

// Construction needs no native work, but the script constructor is declared as an internal call
// and is entered in the table below.
void BrevixBehaviour_ctor(ScriptingObject*)
{
}

void BrevixBehaviour_Invoke(ScriptingObject* self, ScriptingString* methodName, float time)
{
    // The last argument, the repeat rate, is the one difference from InvokeRepeating, so a
    // repeating invoke with rate 0 makes exactly this call. A null method name reads as the empty
    // string and raises nothing. The converted text is a temporary that lives only until the call
    // returns.
    InvokeDelayed(BehaviourOrThrow(self), ScriptStringToUtf8(methodName).c_str(), time, 0.0f);
}

void BrevixBehaviour_InvokeRepeating(ScriptingObject* self, ScriptingString* methodName, float time, float repeatRate)
{
    InvokeDelayed(BehaviourOrThrow(self), ScriptStringToUtf8(methodName).c_str(), time, repeatRate);
}

void BrevixBehaviour_CancelInvoke(ScriptingObject* self, ScriptingString* methodName)
{
    CancelInvokeByName(BehaviourOrThrow(self), ScriptStringToUtf8(methodName).c_str());
}

bool BrevixBehaviour_IsInvoking(ScriptingObject* self, ScriptingString* methodName)
{
    return IsInvokingByName(BehaviourOrThrow(self), ScriptStringToUtf8(methodName).c_str());
}

ScriptingObject* BrevixBehaviour_StartCoroutine_Auto(ScriptingObject* self, ScriptingObject* routine)
{
    // The routine is tested before the receiver, so a null routine raises the null error even on a
    // receiver that would be refused for its class.
    NullCheckOrRaise(routine);
    return BehaviourForStart(self)->StartCoroutineFromEnumerator(routine);
}

// This start returns nothing to the script, so there is no handle to pass to StopCoroutine_Auto;
// the enumerator remains a way to stop it.
void BrevixBehaviour_StartCoroutineWithoutHandle(ScriptingObject* self, ScriptingObject* routine)
{
    NullCheckOrRaise(routine);
    BehaviourForStart(self)->StartCoroutineFromEnumeratorWithoutHandle(routine);
}

ScriptingObject* BrevixBehaviour_StartCoroutine(ScriptingObject* self, ScriptingString* methodName,
                                                ScriptingObject* value)
{
    // A null name is an error here, unlike in Invoke, where it is read as empty text.
    NullCheckOrRaise(methodName);
    BrevixBehaviour* behaviour = BehaviourForStart(self);
    // The start by name gives a native coroutine, which has to be wrapped before the script can
    // hold it. The start from an enumerator already returns a script object.
    return BrevixBehaviour::WrapCoroutine(
        behaviour->StartCoroutineByName(ScriptStringToUtf8(methodName).c_str(), value));
}

void BrevixBehaviour_StopCoroutine(ScriptingObject* self, ScriptingString* methodName)
{
    // This goes through the plain receiver check, so a live object of another class raises
    // NullReferenceException here and not the argument error of the two stops below.
    BehaviourOrThrow(self)->StopCoroutineByName(ScriptStringToUtf8(methodName).c_str());
}

void BrevixBehaviour_StopCoroutineViaEnumerator_Auto(ScriptingObject* self, ScriptingObject* routine)
{
    NullCheckOrRaise(routine);
    BehaviourForStop(self)->StopCoroutineByEnumerator(routine);
}

void BrevixBehaviour_StopCoroutine_Auto(ScriptingObject* self, ScriptingObject* routine)
{
    // Two things are tested: the handle itself, then the record it holds. A handle that
    // ReleaseCoroutine has emptied fails the second test, so stopping through it raises instead of
    // passing a null coroutine on.
    Coroutine* coroutine = NullCheckOrRaise(CoroutineFromScript(NullCheckOrRaise(routine)));
    BehaviourForStop(self)->StopCoroutine(coroutine);
}

void BrevixBehaviour_StopAllCoroutines(ScriptingObject* self)
{
    BehaviourOrThrow(self)->StopAllCoroutines();
}

// The handle lets go of its record once: a second call finds nothing.
void Coroutine_ReleaseCoroutine(ScriptingObject* self)
{
    Coroutine* coroutine = CoroutineFromScript(self);
    if (coroutine == nullptr)
        return;
    // The handle is emptied before the record is released, so at no moment does it point to a
    // record it has already given back.
    SetCoroutineOfScript(self, nullptr);
    Coroutine::ReleaseFromScript(coroutine);
}

// One name makes both halves of an entry: Invoke gives "OrmelEngine.BrevixBehaviour::Invoke" and
// the address of BrevixBehaviour_Invoke. The constructor is written out by hand because ".ctor"
// cannot be part of a C++ name, and the release because it belongs to another class.
#define ORMEL_BEHAVIOUR_CALL(name) {"OrmelEngine.BrevixBehaviour::" #name, reinterpret_cast<const void*>(&BrevixBehaviour_##name)}
const InternalCallRegistration kBrevixBehaviourCalls[] = {
    {"OrmelEngine.BrevixBehaviour::.ctor", reinterpret_cast<const void*>(&BrevixBehaviour_ctor)},
    ORMEL_BEHAVIOUR_CALL(Invoke),
    ORMEL_BEHAVIOUR_CALL(InvokeRepeating),
    ORMEL_BEHAVIOUR_CALL(CancelInvoke),
    ORMEL_BEHAVIOUR_CALL(IsInvoking),
    ORMEL_BEHAVIOUR_CALL(StartCoroutine_Auto),
    ORMEL_BEHAVIOUR_CALL(StartCoroutineWithoutHandle),
    ORMEL_BEHAVIOUR_CALL(StartCoroutine),
    ORMEL_BEHAVIOUR_CALL(StopCoroutine),
    ORMEL_BEHAVIOUR_CALL(StopCoroutineViaEnumerator_Auto),
    ORMEL_BEHAVIOUR_CALL(StopCoroutine_Auto),
    ORMEL_BEHAVIOUR_CALL(StopAllCoroutines),
    {"OrmelEngine.Coroutine::ReleaseCoroutine", reinterpret_cast<const void*>(&Coroutine_ReleaseCoroutine)},
};
#undef ORMEL_BEHAVIOUR_CALL

// The comma expression runs the registration during static initialisation and yields true only to
// give the constant a value. The count comes from the array itself, so a new entry needs no other
// change.
const bool s_BrevixBehaviourCallsAdded =
    (AddInternalCallList(kBrevixBehaviourCalls, sizeof(kBrevixBehaviourCalls) / sizeof(kBrevixBehaviourCalls[0])),
     true);
}
