// OrmelEngine.BrevixBehaviour: the base of every script behaviour. Its invokes call a method
// of the behaviour by name after a delay, and its coroutines run enumerators that the engine
// steps frame by frame; both live on the engine side, reached through bindings.
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
namespace
{
typedef BrevixBehaviour Self;
// The text of a slot names the managed method with its parameter types in managed spelling, while
// the C++ signature adds the behaviour itself as first argument. Invoke, for instance, lists
// System.String and System.Single but takes Self*, String* and float. Text and signature are two
// separate statements of one call, so a changed parameter has to be changed in both.
InternalCallSlot<void(Self*)> s_Ctor("OrmelEngine.BrevixBehaviour::.ctor()");
InternalCallSlot<void(Self*, brevix::String*, float)> s_Invoke(
    "OrmelEngine.BrevixBehaviour::Invoke(System.String,System.Single)");
InternalCallSlot<void(Self*, brevix::String*, float, float)> s_InvokeRepeating(
    "OrmelEngine.BrevixBehaviour::InvokeRepeating(System.String,System.Single,System.Single)");
InternalCallSlot<void(Self*, brevix::String*)> s_CancelInvoke(
    "OrmelEngine.BrevixBehaviour::CancelInvoke(System.String)");
InternalCallSlot<bool(Self*, brevix::String*)> s_IsInvoking("OrmelEngine.BrevixBehaviour::IsInvoking(System.String)");
InternalCallSlot<Coroutine*(Self*, brevix::IEnumerator*)> s_StartCoroutineAuto(
    "OrmelEngine.BrevixBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
InternalCallSlot<void(Self*, brevix::IEnumerator*)> s_StartCoroutineWithoutHandle(
    "OrmelEngine.BrevixBehaviour::StartCoroutineWithoutHandle(System.Collections.IEnumerator)");
InternalCallSlot<Coroutine*(Self*, brevix::String*, brevix::Object*)> s_StartCoroutineByName(
    "OrmelEngine.BrevixBehaviour::StartCoroutine(System.String,System.Object)");
InternalCallSlot<void(Self*, brevix::String*)> s_StopCoroutineByName(
    "OrmelEngine.BrevixBehaviour::StopCoroutine(System.String)");
InternalCallSlot<void(Self*, brevix::IEnumerator*)> s_StopCoroutineViaEnumerator(
    "OrmelEngine.BrevixBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
InternalCallSlot<void(Self*, Coroutine*)> s_StopCoroutineAuto(
    "OrmelEngine.BrevixBehaviour::StopCoroutine_Auto(OrmelEngine.Coroutine)");
InternalCallSlot<void(Self*)> s_StopAllCoroutines("OrmelEngine.BrevixBehaviour::StopAllCoroutines()");
}

void BrevixBehaviour::ctor()
{
    s_Ctor.Get()(this);
}

// The name and the delay go to the engine as given, so a null name or a negative time is the
// engine's to judge.
void BrevixBehaviour::Invoke(brevix::String* methodName, float time)
{
    s_Invoke.Get()(this, methodName, time);
}

// Both numbers are floats, so swapping them still compiles: time is the wait before the first call
// and repeatRate the gap between later ones.
void BrevixBehaviour::InvokeRepeating(brevix::String* methodName, float time, float repeatRate)
{
    s_InvokeRepeating.Get()(this, methodName, time, repeatRate);
}

void BrevixBehaviour::CancelInvoke(brevix::String* methodName)
{
    s_CancelInvoke.Get()(this, methodName);
}

bool BrevixBehaviour::IsInvoking(brevix::String* methodName)
{
    return s_IsInvoking.Get()(this, methodName);
}

// This overload has no internal call of its own. It forwards to StartCoroutine_Auto, which owns
// the slot, while the overloads by name end in a different internal call.
Coroutine* BrevixBehaviour::StartCoroutine(brevix::IEnumerator* routine)
{
    return StartCoroutine_Auto(routine);
}

Coroutine* BrevixBehaviour::StartCoroutine_Auto(brevix::IEnumerator* routine)
{
    return s_StartCoroutineAuto.Get()(this, routine);
}

// No Coroutine comes back, so the caller has nothing to yield on and nothing to hand to
// StopCoroutine(Coroutine*).
void BrevixBehaviour::StartCoroutineWithoutHandle(brevix::IEnumerator* routine)
{
    s_StartCoroutineWithoutHandle.Get()(this, routine);
}

Coroutine* BrevixBehaviour::StartCoroutine(brevix::String* methodName, brevix::Object* value)
{
    return s_StartCoroutineByName.Get()(this, methodName, value);
}

// Ends in the same internal call as the two-argument form with a null value, so
// StartCoroutine("Run") and StartCoroutine("Run", nullptr) reach the engine alike.
Coroutine* BrevixBehaviour::StartCoroutine(brevix::String* methodName)
{
    return StartCoroutine(methodName, nullptr);
}

void BrevixBehaviour::StopCoroutine(brevix::String* methodName)
{
    s_StopCoroutineByName.Get()(this, methodName);
}

// The static type of the argument picks one of three internal calls: a String goes straight to its
// slot, an IEnumerator or a Coroutine goes through its _Auto method. A bare nullptr fits all three
// overloads equally well and does not compile without a cast.
void BrevixBehaviour::StopCoroutine(brevix::IEnumerator* routine)
{
    StopCoroutineViaEnumerator_Auto(routine);
}

void BrevixBehaviour::StopCoroutineViaEnumerator_Auto(brevix::IEnumerator* routine)
{
    s_StopCoroutineViaEnumerator.Get()(this, routine);
}

// Takes the handle that StartCoroutine returned, not the enumerator that was passed to it.
void BrevixBehaviour::StopCoroutine(Coroutine* routine)
{
    StopCoroutine_Auto(routine);
}

void BrevixBehaviour::StopCoroutine_Auto(Coroutine* routine)
{
    s_StopCoroutineAuto.Get()(this, routine);
}

void BrevixBehaviour::StopAllCoroutines()
{
    s_StopAllCoroutines.Get()(this);
}

BREVIX_DEFINE_CLASS(BrevixBehaviour, Behaviour, kEngineImage, kEngineNamespace, "BrevixBehaviour", brevix::kTypePublic)
{
    using namespace brevix;
    AddBinding<&Self::ctor>(d, ".ctor", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::Invoke>(d, "Invoke", kMethodPublic, {"methodName", "time"});
    AddBinding<&Self::InvokeRepeating>(d, "InvokeRepeating", kMethodPublic, {"methodName", "time", "repeatRate"});
    AddBinding<&Self::CancelInvoke>(d, "CancelInvoke", kMethodPublic, {"methodName"});
    AddBinding<&Self::IsInvoking>(d, "IsInvoking", kMethodPublic, {"methodName"});
    // The casts choose one overload by its exact signature, since &Self::StartCoroutine alone is
    // ambiguous. Methods that reach a slot directly are added with AddBinding, and those that
    // forward to another method here with AddMethod; moving a body from one kind to the other
    // means changing its line here too.
    d.AddMethod<static_cast<Coroutine* (Self::*)(IEnumerator*)>(&Self::StartCoroutine)>("StartCoroutine", kMethodPublic,
                                                                                       {"routine"});
    AddBinding<&Self::StartCoroutine_Auto>(d, "StartCoroutine_Auto", kMethodPublic, {"routine"});
    // The index counts from zero, so 1 is "value" in {"methodName", "value"}. The recorded
    // default, null, is also what the one-argument overload passes, and the two have to stay
    // equal.
    AddParameterDefaultValue(
        AddBinding<static_cast<Coroutine* (Self::*)(String*, brevix::Object*)>(&Self::StartCoroutine)>(
            d, "StartCoroutine", kMethodPublic, {"methodName", "value"}),
        1, "null");
    MarkExcludeFromDocs(d.AddMethod<static_cast<Coroutine* (Self::*)(String*)>(&Self::StartCoroutine)>(
        "StartCoroutine", kMethodPublic, {"methodName"}));
    AddBinding<static_cast<void (Self::*)(String*)>(&Self::StopCoroutine)>(d, "StopCoroutine", kMethodPublic,
                                                                          {"methodName"});
    d.AddMethod<static_cast<void (Self::*)(IEnumerator*)>(&Self::StopCoroutine)>("StopCoroutine", kMethodPublic,
                                                                               {"routine"});
    // This helper and StopCoroutine_Auto have assembly access, unlike StartCoroutine_Auto above,
    // which is public; scripts stop coroutines through the StopCoroutine overloads.
    AddBinding<&Self::StopCoroutineViaEnumerator_Auto>(d, "StopCoroutineViaEnumerator_Auto", kMethodAssembly,
                                                       {"routine"});
    d.AddMethod<static_cast<void (Self::*)(Coroutine*)>(&Self::StopCoroutine)>("StopCoroutine", kMethodPublic,
                                                                             {"routine"});
    AddBinding<&Self::StopCoroutine_Auto>(d, "StopCoroutine_Auto", kMethodAssembly, {"routine"});
    AddBinding<&Self::StopAllCoroutines>(d, "StopAllCoroutines", kMethodPublic);
}
} // namespace OrmelEngine
