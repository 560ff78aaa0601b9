/*
 * Fires script events by binding stored calls to methods by name, late, and then handing the
 * argument array to the call list. An invocation first checks the dirty flag; when it is set, the
 * stored group is bound into the same list that holds the runtime listeners, and the list then
 * runs both. Binding reaches the concrete event class through two overridable methods, one
 * choosing the method and one wrapping it in a call. The constructor must run first, since the
 * other methods rely on the list and the group it makes.
 */
#include "scriptapi/Events/OrmelEvent.h"

#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine::Events
{
using namespace brevix;

namespace
{
String* AssemblyQualifiedNameOf(brevix::Object* object)
{
    return NewStringUtf8(AssemblyQualifiedName(object->klass));
}

// Splits argument types into two kinds for the method search: int against object gives true
// against false, a mismatch, while int against float gives true on both sides and passes.
bool IsPrimitive(Class* k)
{
    return TypeOfClass(k)->get_IsPrimitive();
}
} // namespace

void OrmelEventBase::ctor()
{
    // Starts true so that an event made by a script, which no deserialization ever marks, still
    // binds its calls at its first invocation.
    m_CallsDirty = true;
    m_Calls = New<InvokableCallList>();
    m_Calls->ctor();
    m_PersistentCalls = New<PersistentCallGroup>();
    m_PersistentCalls->ctor();
    // Taken from the object's run-time class, so an event class derived from this one records its
    // own name.
    m_TypeName = AssemblyQualifiedNameOf(this);
}

void OrmelEventBase::OnAfterDeserialize()
{
    // Calls bound before the read belong to the old stored data. The type name that was read is
    // overwritten as well, so the field always follows the actual class.
    DirtyPersistentCalls();
    m_TypeName = AssemblyQualifiedNameOf(this);
}

void OrmelEventBase::DirtyPersistentCalls()
{
    // Comes before the flag is set: on a null list this raises and leaves the flag as it was.
    NotNull(m_Calls)->ClearPersistent();
    m_CallsDirty = true;
}

void OrmelEventBase::RebuildPersistentCallsIfNeeded()
{
    if (!m_CallsDirty)
        return;
    // A binding that raised half-way left the calls bound before it in the list: they go,
    // so that the next attempt binds each call once.
    NotNull(m_Calls)->ClearPersistent();
    NotNull(m_PersistentCalls)->Initialize(m_Calls, this);
    // Reached only when the binding returned. If it raises, the flag stays true and the next
    // invocation tries again.
    m_CallsDirty = false;
}

void OrmelEventBase::AddCall(BaseInvokableCall* call)
{
    // The dirty flag is left alone: a runtime listener already holds its delegate and needs no
    // binding by name.
    NotNull(m_Calls)->AddListener(call);
}

void OrmelEventBase::RemoveListener(brevix::Object* targetObj, MethodInfo* method)
{
    NotNull(m_Calls)->RemoveListener(targetObj, method);
}

void OrmelEventBase::Invoke(ObjectArray* parameters)
{
    // Must come before the list runs, as the list knows only calls already bound. A listener that
    // invokes this event again finds the flag false, so nothing is bound twice.
    RebuildPersistentCallsIfNeeded();
    NotNull(m_Calls)->Invoke(parameters);
}

MethodInfo* OrmelEventBase::FindMethodForCall(PersistentCall* call)
{
    NotNull(call);
    // The class is worked out for every mode, though only the Object mode reads it.
    SystemType* argumentType = TypeOfClass(PersistentCall::ObjectArgumentClass(call->m_Arguments));
    return FindMethodByMode(call->m_MethodName, call->m_Target, call->m_Mode, argumentType);
}

MethodInfo* OrmelEventBase::FindMethodByMode(String* name, brevix::Object* listener, PersistentListenerMode mode,
                                             SystemType* argumentType)
{
    Class* argument;
    switch (mode)
    {
    // The event class decides the signature here, so argumentType is ignored.
    case PersistentListenerMode::EventDefined:
        return CallFindMethod_Impl(name, listener);
    case PersistentListenerMode::Void:
        return GetValidMethodInfo(listener, name, NewArray<SystemType*>(0));
    case PersistentListenerMode::Object:
        // Without a stated type the method is searched as taking the engine's base Object.
        argument = argumentType != nullptr ? argumentType->GetClass() : OrmelEngine::Object::StaticClass();
        break;
    case PersistentListenerMode::Int:
        argument = ClassOf<int32_t>();
        break;
    case PersistentListenerMode::Float:
        argument = ClassOf<float>();
        break;
    case PersistentListenerMode::String:
        argument = String::StaticClass();
        break;
    case PersistentListenerMode::Bool:
        argument = ClassOf<bool>();
        break;
    // An unknown mode gives the same null as a method that was not found.
    default:
        return nullptr;
    }
    // The one-argument modes meet here. Float, for example, searches for a method of that name
    // with the type list {float}.
    auto* types = NewArray<SystemType*>(1);
    (*types)[0] = TypeOfClass(argument);
    return GetValidMethodInfo(listener, name, types);
}

MethodInfo* OrmelEventBase::GetValidMethodInfo(brevix::Object* obj, String* functionName,
                                               Array<SystemType*>* argumentTypes)
{
    Class* type = NotNull(obj)->klass;
    std::vector<Class*> arguments;
    // Gathered once, since each class on the way up is searched with the same list. A null array
    // or a null element raises System.NullReferenceException.
    for (SystemType* argument : *NotNull(argumentTypes))
        arguments.push_back(NotNull(argument)->GetClass());
    std::string name = ToUtf8(functionName);
    // Goes up class by class because reflection on a derived class does not give the private
    // methods of its bases. The walk ends before System.Object, so a target of exactly that class
    // gives null.
    for (; type != nullptr && type != brevix::Object::StaticClass(); type = type->parent)
    {
        const Method* method =
            SelectMethod(type, name, kBindingInstance | kBindingPublic | kBindingNonPublic, arguments);
        if (method == nullptr)
            continue;
        // Stays true for an empty argument list, so a parameterless match is taken at once. A
        // mismatch does not end the search; it moves on to the parent.
        bool sameKinds = true;
        for (size_t i = 0; i < arguments.size() && sameKinds; ++i)
            sameKinds = IsPrimitive(arguments[i]) == IsPrimitive(method->parameters[i].type->klass);
        if (sameKinds)
            return MethodInfoOf(method);
    }
    return nullptr;
}

String* OrmelEventBase::ToString()
{
    // For a plain OrmelEvent the result is "OrmelEngine.Events.OrmelEvent
    // OrmelEngine.Events.OrmelEvent".
    String* name = TypeOfClass(klass)->get_FullName();
    auto* parts = NewArray<brevix::Object*>(3);
    (*parts)[0] = name;
    (*parts)[1] = Intern(u" ");
    (*parts)[2] = name;
    return Strings::Concat(parts);
}

MethodInfo* OrmelEventBase::CallFindMethod_Impl(String* name, brevix::Object* targetObj)
{
    // Looked up once and kept. The name and the parameter count must match the abstract method
    // registered for this class below; the override is then chosen from the object at each call.
    static const Method* const findMethod = ClassFindMethod(StaticClass(), "FindMethod_Impl", 2);
    return CallOverride<MethodInfo*, String*, brevix::Object*>(this, findMethod, name, targetObj);
}

BaseInvokableCall* OrmelEventBase::CallGetDelegate(brevix::Object* target, MethodInfo* theFunction)
{
    static const Method* const getDelegate = ClassFindMethod(StaticClass(), "GetDelegate", 2);
    return CallOverride<BaseInvokableCall*, brevix::Object*, MethodInfo*>(this, getDelegate, target, theFunction);
}

void OrmelEvent::ctor()
{
    // One empty array can serve every invocation, nested ones included, because there is no
    // element to write.
    m_InvokeArray = NewArray<brevix::Object*>(0);
    OrmelEventBase::ctor();
}

// Each addition makes a new call, so an action added twice runs twice, and one removal takes both
// away.
void OrmelEvent::AddListener(OrmelAction* call)
{
    auto* listener = New<InvokableCall>();
    listener->ctor_action(call);
    AddCall(listener);
}

void OrmelEvent::RemoveListener(OrmelAction* call)
{
    NotNull(call);
    // Matching goes by target and method, so another action object over the same pair removes the
    // listener too. The base name is spelled out because this class's own RemoveListener hides it.
    OrmelEventBase::RemoveListener(call->get_Target(), call->get_Method());
}

void OrmelEvent::Invoke()
{
    OrmelEventBase::Invoke(m_InvokeArray);
}

MethodInfo* OrmelEvent::FindMethod_Impl(String* name, brevix::Object* targetObj)
{
    // An event without argument binds its event-defined calls to parameterless methods, the same
    // search as the Void mode makes.
    return GetValidMethodInfo(targetObj, name, NewArray<SystemType*>(0));
}

BaseInvokableCall* OrmelEvent::GetDelegate(brevix::Object* target, MethodInfo* theFunction)
{
    auto* call = New<InvokableCall>();
    // This constructor raises on a null target or method, unlike the one for runtime listeners,
    // which accepts a null action.
    call->ctor(target, theFunction);
    return call;
}

BREVIX_DEFINE_CLASS(OrmelEventBase, brevix::Object, kEngineImage, detail::kEventsNamespace, "OrmelEventBase",
                    kTypePublic | kTypeAbstract | kTypeSerializable)
{
    using OrmelEngine::Serialization::StoredField;
    d.AddInterface(ISerializationCallbackReceiver::StaticClass());
    // The list and the dirty flag are kept out of the stored data: both are run-time state that
    // can be built again from the stored group.
    d.AddField("m_Calls", &OrmelEventBase::m_Calls, kFieldPrivate | kFieldNotSerialized);
    StoredField(d.AddField("m_PersistentCalls", &OrmelEventBase::m_PersistentCalls, kFieldPrivate),
                {"m_PersistentListeners"});
    StoredField(d.AddField("m_TypeName", &OrmelEventBase::m_TypeName, kFieldPrivate));
    d.AddField("m_CallsDirty", &OrmelEventBase::m_CallsDirty, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&OrmelEventBase::ctor>(kMethodFamily);
    // The virtual slots after System.Object's: the two serialization callbacks (private
    // implementations of the interface), then the two that event classes override.
    d.AddMethod<&OrmelEventBase::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&OrmelEventBase::OnBeforeSerialize>("OrmelEngine.ISerializationCallbackReceiver.OnBeforeSerialize",
                                                    kMethodPrivate | kMethodVirtual | kMethodFinal | kMethodNewSlot);
    d.AddMethod<&OrmelEventBase::OnAfterDeserialize>("OrmelEngine.ISerializationCallbackReceiver.OnAfterDeserialize",
                                                     kMethodPrivate | kMethodVirtual | kMethodFinal | kMethodNewSlot);
    d.AddAbstractMethod<MethodInfo*(String*, brevix::Object*)>("FindMethod_Impl", {"name", "targetObj"}, kMethodFamily);
    d.AddAbstractMethod<BaseInvokableCall*(brevix::Object*, MethodInfo*)>("GetDelegate", {"target", "theFunction"},
                                                                          kMethodAssembly);
    d.AddMethod<&OrmelEventBase::DirtyPersistentCalls>("DirtyPersistentCalls", kMethodPrivate);
    d.AddMethod<&OrmelEventBase::RebuildPersistentCallsIfNeeded>("RebuildPersistentCallsIfNeeded", kMethodPrivate);
    d.AddMethod<&OrmelEventBase::AddCall>("AddCall", kMethodAssembly, {"call"});
    d.AddMethod<&OrmelEventBase::RemoveListener>("RemoveListener", kMethodFamily, {"targetObj", "method"});
    d.AddMethod<&OrmelEventBase::Invoke>("Invoke", kMethodFamily, {"parameters"});
    // Scripts see two overloads of FindMethod, while the C++ names differ.
    d.AddMethod<&OrmelEventBase::FindMethodForCall>("FindMethod", kMethodAssembly, {"call"});
    d.AddMethod<&OrmelEventBase::FindMethodByMode>("FindMethod", kMethodAssembly,
                                                   {"name", "listener", "mode", "argumentType"});
    d.AddMethod<&OrmelEventBase::GetValidMethodInfo>("GetValidMethodInfo", kMethodPublic,
                                                     {"obj", "functionName", "argumentTypes"});
}

BREVIX_DEFINE_CLASS(OrmelEvent, OrmelEventBase, kEngineImage, detail::kEventsNamespace, "OrmelEvent",
                    kTypePublic | kTypeSerializable)
{
    d.AddField("m_InvokeArray", &OrmelEvent::m_InvokeArray, kFieldPrivate | kFieldInitOnly);
    d.AddCtor<&OrmelEvent::ctor>();
    d.AddMethod<&OrmelEvent::AddListener>("AddListener", kMethodPublic, {"call"});
    d.AddMethod<&OrmelEvent::RemoveListener>("RemoveListener", kMethodPublic, {"call"});
    d.AddMethod<&OrmelEvent::Invoke>("Invoke", kMethodPublic);
    // Virtual without the new-slot flag, so this and GetDelegate fill the abstract slots of the
    // base class, which is how the base's calls reach them. A changed name or parameter list would
    // break that link.
    d.AddMethod<&OrmelEvent::FindMethod_Impl>("FindMethod_Impl", kMethodFamily | kMethodVirtual, {"name", "targetObj"});
    d.AddMethod<&OrmelEvent::GetDelegate>("GetDelegate", kMethodAssembly | kMethodVirtual, {"target", "theFunction"});
}

// The instances the canvas UI and the game's scripts use: values each their own, references
// (event data, objects, strings) the shared one.
BREVIX_GENERIC_INSTANCE(OrmelEventOf<SharedReference*>)
BREVIX_GENERIC_INSTANCE(OrmelEventOf<Color>)
BREVIX_GENERIC_INSTANCE(OrmelEventOf<float>)
BREVIX_GENERIC_INSTANCE(OrmelEventOf<Vector2>)
BREVIX_GENERIC_INSTANCE(OrmelEventOf<bool>)
} // namespace OrmelEngine::Events
