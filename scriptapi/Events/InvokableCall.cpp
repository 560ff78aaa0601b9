/*
 * Wraps delegates as call objects and runs lists of them for script events. A call object answers
 * two requests, invoke yourself and say whether you match a target and method, and the list
 * reaches both through the base class's dispatch helpers. The list keeps persistent and runtime
 * calls apart; edits only raise a flag, and the next Invoke merges both into one execution list,
 * persistent calls first. That list is then walked as a snapshot, so a listener may edit or invoke
 * the same list while it runs.
 */
#include "scriptapi/Events/InvokableCall.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/OrmelString.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine::Events
{
using namespace brevix;

// Target is tested first, so two nulls report "target". A null target is refused here even for a
// static function; a delegate without a target can only come in through ctor_action.
void BaseInvokableCall::ctor_checked(Object* target, MethodInfo* function)
{
    if (target == nullptr)
        RaiseArgumentNull("target");
    if (function == nullptr)
        RaiseArgumentNull("function");
}

void BaseInvokableCall::InvokeCall(BaseInvokableCall* call, ObjectArray* args)
{
    // Looked up once by name and parameter count, so both must agree with the abstract "Invoke"
    // registered for this class below; CallOverride then picks the override of the call's own
    // class.
    static const Method* const invoke = ClassFindMethod(StaticClass(), "Invoke", 1);
    CallOverride<void, ObjectArray*>(NotNull(call), invoke, args);
}

bool BaseInvokableCall::FindCall(BaseInvokableCall* call, Object* targetObj, MethodInfo* method)
{
    static const Method* const find = ClassFindMethod(StaticClass(), "Find", 2);
    return CallOverride<bool, Object*, MethodInfo*>(NotNull(call), find, targetObj, method);
}

bool BaseInvokableCall::AllowInvoke(brevix::Delegate* invoked)
{
    const Method* method = NotNull(invoked)->GetMethod();
    // A static method needs no target; an instance method whose target is null is skipped silently
    // by the caller instead of being run.
    return method->IsStatic() || invoked->m_target != nullptr;
}

void BaseInvokableCall::ThrowOnInvalidArg(Object* arg, Class* expected)
{
    // Null passes whatever class is expected; only an object of the wrong class raises.
    if (arg == nullptr || IsInstanceOf(arg, expected))
        return;
    auto* values = NewArray<Object*>(2);
    (*values)[0] = TypeObjectOf(arg->klass);
    (*values)[1] = TypeObjectOf(expected);
    String* message = OrmelString::Format(
        Intern(u"Passed argument 'args[0]' is of the wrong type. Type:{0} Expected:{1}"), values);
    Throw(NewException(ArgumentException::StaticClass(), ToUtf8(message)));
}

bool BaseInvokableCall::DelegateIs(brevix::Delegate* invoked, Object* targetObj, MethodInfo* method)
{
    NotNull(invoked);
    // Both comparisons are by pointer: an equal but distinct target object doesn't match.
    return invoked->m_target == targetObj && invoked->get_Method() == method;
}

brevix::Delegate* BaseInvokableCall::NewDelegateFor(Class* delegateClass, Object* target, MethodInfo* function)
{
    return brevix::Delegate::CreateDelegate(TypeOfClass(delegateClass), target, function);
}

void InvokableCall::ctor(Object* target, MethodInfo* theFunction)
{
    ctor_checked(target, theFunction);
    Delegate = static_cast<OrmelAction*>(
        brevix::Delegate::Combine(Delegate, NewDelegateFor(OrmelAction::StaticClass(), target, theFunction)));
}

void InvokableCall::ctor_action(OrmelAction* action)
{
    // A null action isn't refused here; the field is checked for null only when Invoke or Find
    // uses it.
    Delegate = static_cast<OrmelAction*>(brevix::Delegate::Combine(Delegate, action));
}

void InvokableCall::Invoke(ObjectArray*)
{
    if (AllowInvoke(Delegate))
        Delegate->Invoke();
}

bool InvokableCall::Find(Object* targetObj, MethodInfo* method)
{
    return DelegateIs(Delegate, targetObj, method);
}

void InvokableCallList::ctor()
{
    m_PersistentCalls = List<BaseInvokableCall*>::Create();
    m_RuntimeCalls = List<BaseInvokableCall*>::Create();
    m_ExecutingCalls = List<BaseInvokableCall*>::Create();
}

void InvokableCallList::AddPersistentInvokableCall(BaseInvokableCall* call)
{
    m_PersistentCalls->Add(call);
    m_NeedsUpdate = true;
}

void InvokableCallList::AddListener(BaseInvokableCall* call)
{
    // Duplicates are kept: a call added twice runs twice.
    m_RuntimeCalls->Add(call);
    m_NeedsUpdate = true;
}

// Removes every runtime call that matches, not just the first: with A, B, A2 where A and A2 match,
// B remains. Persistent calls are never searched.
void InvokableCallList::RemoveListener(Object* targetObj, MethodInfo* method)
{
    // Found first, removed after: a Find that raises leaves the list as it was.
    List<BaseInvokableCall*>* found = List<BaseInvokableCall*>::Create();
    for (int32_t i = 0; i < m_RuntimeCalls->_size; ++i)
    {
        BaseInvokableCall* call = (*m_RuntimeCalls->_items)[i];
        if (BaseInvokableCall::FindCall(call, targetObj, method))
            found->Add(call);
    }
    // With no match the flag stays as it was, so the next Invoke can reuse its execution list.
    if (found->_size == 0)
        return;
    m_RuntimeCalls->RemoveAll([found](BaseInvokableCall* call) {
        for (int32_t i = 0; i < found->_size; ++i)
            if ((*found->_items)[i] == call)
                return true;
        return false;
    });
    m_NeedsUpdate = true;
}

void InvokableCallList::ClearPersistent()
{
    // An Invoke already under way still runs the cleared calls from its snapshot.
    m_PersistentCalls->Clear();
    m_NeedsUpdate = true;
}

void InvokableCallList::Invoke(ObjectArray* parameters)
{
    if (m_NeedsUpdate)
    {
        // Above zero, an outer Invoke is still walking the current list, so clearing it would pull
        // entries from under that loop; a fresh list leaves it intact. Say the list holds 3 calls
        // and the first adds a fourth, then invokes again: the inner run gets a new list of 4,
        // while the outer one finishes its 3. With nothing running, the old list is refilled.
        if (m_Invoking > 0)
            m_ExecutingCalls = List<BaseInvokableCall*>::Create(m_PersistentCalls->_size + m_RuntimeCalls->_size);
        else
            m_ExecutingCalls->Clear();
        for (int32_t i = 0; i < m_PersistentCalls->_size; ++i)
            m_ExecutingCalls->Add((*m_PersistentCalls->_items)[i]);
        for (int32_t i = 0; i < m_RuntimeCalls->_size; ++i)
            m_ExecutingCalls->Add((*m_RuntimeCalls->_items)[i]);
        m_NeedsUpdate = false;
    }
    // The snapshot is never changed while this invocation walks it (see above).
    List<BaseInvokableCall*>* snapshot = m_ExecutingCalls;
    int32_t count = snapshot->_size;
    struct Running
    {
        int32_t& invoking;
        explicit Running(int32_t& counter) : invoking(counter) { ++invoking; }
        // Runs also when a listener's exception unwinds, so the count returns to zero and later
        // rebuilds can reuse the list.
        ~Running() { --invoking; }
    } running(m_Invoking);
    // An exception from one call ends the walk, and the calls after it don't run.
    for (int32_t i = 0; i < count; ++i)
        BaseInvokableCall::InvokeCall((*snapshot->_items)[i], parameters);
}

BREVIX_DEFINE_CLASS(BaseInvokableCall, brevix::Object, kEngineImage, detail::kEventsNamespace, "BaseInvokableCall",
                    kTypePublic | kTypeAbstract)
{
    d.AddCtor<&BaseInvokableCall::ctor>(kMethodFamily);
    d.AddCtor<&BaseInvokableCall::ctor_checked>(kMethodFamily, {"target", "function"});
    // InvokeCall and FindCall look these two up by name and parameter count, so a rename here must
    // be made there too.
    d.AddAbstractMethod<void(ObjectArray*)>("Invoke", {"args"});
    d.AddAbstractMethod<bool(Object*, MethodInfo*)>("Find", {"targetObj", "method"});
    d.AddMethod<&BaseInvokableCall::AllowInvoke>("AllowInvoke", kMethodFamily, {"delegate"});
}

BREVIX_DEFINE_CLASS(InvokableCall, BaseInvokableCall, kEngineImage, detail::kEventsNamespace, "InvokableCall",
                    kTypePublic)
{
    d.AddField("Delegate", &InvokableCall::Delegate, kFieldPrivate);
    d.AddCtor<&InvokableCall::ctor>(kMethodPublic, {"target", "theFunction"});
    d.AddCtor<&InvokableCall::ctor_action>(kMethodPublic, {"action"});
    d.AddMethod<&InvokableCall::Invoke>("Invoke", kMethodPublic | kMethodVirtual, {"args"});
    d.AddMethod<&InvokableCall::Find>("Find", kMethodPublic | kMethodVirtual, {"targetObj", "method"});
}

BREVIX_DEFINE_CLASS(InvokableCallList, brevix::Object, kEngineImage, detail::kEventsNamespace, "InvokableCallList",
                    kTypePublic)
{
    d.AddField("m_PersistentCalls", &InvokableCallList::m_PersistentCalls, kFieldPrivate | kFieldInitOnly);
    d.AddField("m_RuntimeCalls", &InvokableCallList::m_RuntimeCalls, kFieldPrivate | kFieldInitOnly);
    // Not init-only like the two lists above, because a nested Invoke replaces it.
    d.AddField("m_ExecutingCalls", &InvokableCallList::m_ExecutingCalls, kFieldPrivate);
    d.AddField("m_NeedsUpdate", &InvokableCallList::m_NeedsUpdate, kFieldPrivate);
    d.AddField("m_Invoking", &InvokableCallList::m_Invoking, kFieldPrivate);
    d.AddCtor<&InvokableCallList::ctor>();
    d.AddMethod<&InvokableCallList::AddPersistentInvokableCall>("AddPersistentInvokableCall", kMethodPublic, {"call"});
    d.AddMethod<&InvokableCallList::AddListener>("AddListener", kMethodPublic, {"call"});
    d.AddMethod<&InvokableCallList::RemoveListener>("RemoveListener", kMethodPublic, {"targetObj", "method"});
    d.AddMethod<&InvokableCallList::ClearPersistent>("ClearPersistent", kMethodPublic);
    d.AddMethod<&InvokableCallList::Invoke>("Invoke", kMethodPublic, {"parameters"});
}

// The instances the script API and the game's scripts use: values each their own, references
// the shared one.
BREVIX_GENERIC_INSTANCE(InvokableCallOf<SharedReference*>)
BREVIX_GENERIC_INSTANCE(InvokableCallOf<Color>)
BREVIX_GENERIC_INSTANCE(InvokableCallOf<float>)
BREVIX_GENERIC_INSTANCE(InvokableCallOf<Vector2>)
BREVIX_GENERIC_INSTANCE(InvokableCallOf<bool>)
BREVIX_GENERIC_INSTANCE(InvokableCallOf<int32_t>)
BREVIX_GENERIC_INSTANCE(CachedInvokableCall<SharedReference*>)
BREVIX_GENERIC_INSTANCE(CachedInvokableCall<float>)
BREVIX_GENERIC_INSTANCE(CachedInvokableCall<int32_t>)
BREVIX_GENERIC_INSTANCE(CachedInvokableCall<bool>)
} // namespace OrmelEngine::Events
