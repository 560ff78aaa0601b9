/*
 * Turns stored listener records into invokable calls and registers the record types for
 * reflection. A group walks its list in order, drops records that are not valid, asks each
 * remaining one for a runtime call and adds what comes back to the invokable list. A record first
 * has the event find its method, then picks the kind of call by its mode, taking cached values
 * from its argument cache. Calls with a cached object go through reflection, because their generic
 * argument is known only from a stored type name.
 */
#include "scriptapi/Events/PersistentCall.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Events/OrmelEvent.h"

namespace OrmelEngine::Events
{
using namespace brevix;
using OrmelEngine::Serialization::StoredField;

// Target and method name are not set here, and IsValid needs both, so a record takes part in
// binding only once they are filled in.
void PersistentCall::ctor()
{
    m_Mode = PersistentListenerMode::EventDefined;
    // Modes with a cached argument reach this object through NotNull, so it has to exist before
    // such a record is bound. The cache's own ctor is empty, which is why allocation alone is
    // enough.
    m_Arguments = New<ArgumentCache>();
    m_CallState = OrmelEventCallState::RuntimeOnly;
}

bool PersistentCall::IsValid()
{
    // The target is compared through the engine's operator instead of as a raw pointer, because it
    // must be alive and not merely non-null. The name's length is read only after its null test.
    return OrmelEngine::Object::op_Inequality(m_Target, nullptr) && m_MethodName != nullptr && m_MethodName->length > 0;
}

// Starts from the base class and narrows it only when the stored name resolves, so a null, empty
// or unknown name all give the same fallback. A null cache raises in NotNull.
Class* PersistentCall::ObjectArgumentClass(ArgumentCache* arguments)
{
    Class* argument = OrmelEngine::Object::StaticClass();
    String* name = NotNull(arguments)->m_ObjectArgumentAssemblyTypeName;
    if (name != nullptr && name->length > 0)
        if (SystemType* type = SystemType::GetTypeByName(name))
            argument = type->GetClass();
    return argument;
}

namespace
{
// A call of the compiled instance of CachedInvokableCall`1 for a value.
template <class T>
BaseInvokableCall* NewCachedCall(OrmelEngine::Object* target, MethodInfo* method, T argument)
{
    // New only allocates; the explicit ctor call is what hands over the target, method and
    // argument. Leaving it out would return a call bound to nothing.
    auto* call = New<CachedInvokableCall<T>>();
    call->ctor(target, method, argument);
    return call;
}
} // namespace

BaseInvokableCall* PersistentCall::GetRuntimeCall(OrmelEventBase* theEvent)
{
    // Both tests come before the method lookup, which goes through the event pointer. Only Off is
    // singled out: EditorAndRuntime and RuntimeOnly behave alike here.
    if (m_CallState == OrmelEventCallState::Off || theEvent == nullptr)
        return nullptr;
    // The event receives the whole record, so its lookup can use the mode and the cached
    // argument's type as well as the name.
    MethodInfo* method = theEvent->FindMethodForCall(this);
    if (method == nullptr)
        return nullptr;
    // The mode selects both the call type and the cache field that is read. With mode Int and
    // m_IntArgument 5, the result is a CachedInvokableCall<int32_t> built from the target, the
    // method and 5.
    switch (m_Mode)
    {
    case PersistentListenerMode::EventDefined:
        // No cached value is involved in this mode, so the event builds the call itself.
        return theEvent->CallGetDelegate(m_Target, method);
    case PersistentListenerMode::Void:
    {
        auto* call = New<InvokableCall>();
        call->ctor(m_Target, method);
        return call;
    }
    case PersistentListenerMode::Object:
        // The argument's class is a run-time value here, while NewCachedCall needs its type fixed
        // at compile time.
        return GetObjectCall(m_Target, method, m_Arguments);
    case PersistentListenerMode::Int:
        // The number is passed by value when the call is made, so a later change to the cache does
        // not reach a call that is already bound.
        return NewCachedCall<int32_t>(m_Target, method, NotNull(m_Arguments)->m_IntArgument);
    case PersistentListenerMode::Float:
        return NewCachedCall<float>(m_Target, method, NotNull(m_Arguments)->m_FloatArgument);
    case PersistentListenerMode::String:
    {
        // Strings take the shared body, made for System.String.
        auto* call = detail::NewIn<CachedInvokableCall, SharedReference*>(String::StaticClass());
        // Only the cache is checked for null. A null string is passed on as the argument, and the
        // cast changes the pointer's type without converting the text.
        brevix::Object* text = NotNull(m_Arguments)->m_StringArgument;
        call->ctor(m_Target, method, static_cast<SharedReference*>(text));
        return call;
    }
    case PersistentListenerMode::Bool:
        return NewCachedCall<bool>(m_Target, method, NotNull(m_Arguments)->m_BoolArgument);
    default:
        return nullptr;
    }
}

BaseInvokableCall* PersistentCall::GetObjectCall(OrmelEngine::Object* target, MethodInfo* method,
                                                 ArgumentCache* arguments)
{
    // This also raises for a null cache, so the unchecked read of m_ObjectArgument further down is
    // reached only with a real one.
    Class* argument = ObjectArgumentClass(arguments);
    // Reflection, as for any generic class: the instance for the argument type and its
    // constructor (target, method, argument).
    auto* genericArguments = NewArray<SystemType*>(1);
    (*genericArguments)[0] = TypeOfClass(argument);
    // The shared instance serves only as a way to the open generic definition, which is then
    // closed over the argument type.
    SystemType* definition = TypeOfClass(CachedInvokableCall<SharedReference*>::StaticClass()->genericClass);
    SystemType* callType = definition->MakeGenericType(genericArguments);
    // The third parameter is the closed argument type itself. For a stored type of Camera, the
    // constructor sought takes an OrmelEngine.Object, a MethodInfo and a Camera.
    auto* parameterTypes = NewArray<SystemType*>(3);
    (*parameterTypes)[0] = TypeOfClass(OrmelEngine::Object::StaticClass());
    (*parameterTypes)[1] = TypeOfClass(MethodInfo::StaticClass());
    (*parameterTypes)[2] = (*genericArguments)[0];
    ConstructorInfo* constructor = callType->GetConstructor(parameterTypes);
    OrmelEngine::Object* cached = arguments->m_ObjectArgument;
    // A mismatched object becomes null instead of failing in the constructor call. The null test
    // has to come first because klass is read from the object.
    if (cached != nullptr && !ClassIsSubclassOf(cached->klass, argument))
        cached = nullptr;
    // The order must follow parameterTypes: target, method, argument.
    auto* values = NewArray<brevix::Object*>(3);
    (*values)[0] = target;
    (*values)[1] = method;
    (*values)[2] = cached;
    // NotNull raises when no constructor matched. The cast is unchecked and relies on callType
    // being an instance of CachedInvokableCall, which derives from BaseInvokableCall.
    return static_cast<BaseInvokableCall*>(NotNull(constructor)->Construct(values));
}

void PersistentCallGroup::ctor()
{
    // With an empty list, Initialize on a new group adds nothing.
    m_Calls = List<PersistentCall*>::Create();
}

void PersistentCallGroup::Initialize(InvokableCallList* invokableList, OrmelEventBase* ormelEventBase)
{
    List<PersistentCall*>* calls = m_Calls;
    // The list pointer is taken once, but its size and items are read anew on each pass, so
    // entries appended during binding are visited too.
    for (int32_t i = 0; i < NotNull(calls)->_size; ++i)
    {
        PersistentCall* call = NotNull((*calls->_items)[i]);
        // Testing validity first keeps records without a live target or a method name away from
        // the method lookup.
        if (!call->IsValid())
            continue;
        // A null result is skipped silently, so the invokable list can end up shorter than the
        // group: of three valid records, one switched off and one whose method is not found, only
        // one is added.
        if (BaseInvokableCall* bound = call->GetRuntimeCall(ormelEventBase))
            invokableList->AddPersistentInvokableCall(bound);
    }
}

BREVIX_DEFINE_CLASS(ArgumentCache, brevix::Object, kEngineImage, detail::kEventsNamespace, "ArgumentCache",
                    kTypePublic | kTypeSerializable)
{
    StoredField(d.AddField("m_ObjectArgument", &ArgumentCache::m_ObjectArgument, kFieldPrivate), {"objectArgument"});
    StoredField(d.AddField("m_ObjectArgumentAssemblyTypeName", &ArgumentCache::m_ObjectArgumentAssemblyTypeName,
                           kFieldPrivate),
                {"objectArgumentAssemblyTypeName"});
    StoredField(d.AddField("m_IntArgument", &ArgumentCache::m_IntArgument, kFieldPrivate), {"intArgument"});
    StoredField(d.AddField("m_FloatArgument", &ArgumentCache::m_FloatArgument, kFieldPrivate), {"floatArgument"});
    StoredField(d.AddField("m_StringArgument", &ArgumentCache::m_StringArgument, kFieldPrivate), {"stringArgument"});
    StoredField(d.AddField("m_BoolArgument", &ArgumentCache::m_BoolArgument, kFieldPrivate));
    d.AddCtor<&ArgumentCache::ctor>();
    d.AddMethod<&ArgumentCache::get_ormelObjectArgument>("get_ormelObjectArgument", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ArgumentCache::get_ormelObjectArgumentAssemblyTypeName>("get_ormelObjectArgumentAssemblyTypeName",
                                                                         kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ArgumentCache::get_intArgument>("get_intArgument", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ArgumentCache::get_floatArgument>("get_floatArgument", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ArgumentCache::get_stringArgument>("get_stringArgument", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ArgumentCache::get_boolArgument>("get_boolArgument", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(PersistentCall, brevix::Object, kEngineImage, detail::kEventsNamespace, "PersistentCall",
                    kTypePublic | kTypeSerializable)
{
    StoredField(d.AddField("m_Target", &PersistentCall::m_Target, kFieldPrivate), {"instance"});
    StoredField(d.AddField("m_MethodName", &PersistentCall::m_MethodName, kFieldPrivate), {"methodName"});
    StoredField(d.AddField("m_Mode", &PersistentCall::m_Mode, kFieldPrivate), {"mode"});
    StoredField(d.AddField("m_Arguments", &PersistentCall::m_Arguments, kFieldPrivate), {"arguments"});
    StoredField(d.AddField("m_CallState", &PersistentCall::m_CallState, kFieldPrivate), {"m_Enabled", "enabled"});
    d.AddCtor<&PersistentCall::ctor>();
    d.AddMethod<&PersistentCall::get_target>("get_target", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&PersistentCall::get_methodName>("get_methodName", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&PersistentCall::get_mode>("get_mode", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&PersistentCall::get_arguments>("get_arguments", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&PersistentCall::IsValid>("IsValid", kMethodPublic);
    // ObjectArgumentClass has no registration, so it is reachable from C++ but not by name through
    // reflection.
    d.AddMethod<&PersistentCall::GetRuntimeCall>("GetRuntimeCall", kMethodPublic, {"theEvent"});
    d.AddMethod<&PersistentCall::GetObjectCall>("GetObjectCall", kMethodPrivate, {"target", "method", "arguments"});
}

BREVIX_DEFINE_CLASS(PersistentCallGroup, brevix::Object, kEngineImage, detail::kEventsNamespace, "PersistentCallGroup",
                    kTypePublic | kTypeSerializable)
{
    StoredField(d.AddField("m_Calls", &PersistentCallGroup::m_Calls, kFieldPrivate), {"m_Listeners"});
    d.AddCtor<&PersistentCallGroup::ctor>();
    d.AddMethod<&PersistentCallGroup::Initialize>("Initialize", kMethodPublic, {"invokableList", "ormelEventBase"});
}
} // namespace OrmelEngine::Events

// Registered names go with the numbers fixed in the header, for example Int with 3, and
// GetRuntimeCall switches on those same values.
BREVIX_DEFINE_ENUM(OrmelEngine::Events::PersistentListenerMode, OrmelEngine::kEngineImage, "OrmelEngine.Events",
                   "PersistentListenerMode")
{
    using OrmelEngine::Events::PersistentListenerMode;
    BREVIX_ENUM_VALUE(PersistentListenerMode, EventDefined);
    BREVIX_ENUM_VALUE(PersistentListenerMode, Void);
    BREVIX_ENUM_VALUE(PersistentListenerMode, Object);
    BREVIX_ENUM_VALUE(PersistentListenerMode, Int);
    BREVIX_ENUM_VALUE(PersistentListenerMode, Float);
    BREVIX_ENUM_VALUE(PersistentListenerMode, String);
    BREVIX_ENUM_VALUE(PersistentListenerMode, Bool);
}

BREVIX_DEFINE_ENUM(OrmelEngine::Events::OrmelEventCallState, OrmelEngine::kEngineImage, "OrmelEngine.Events",
                   "OrmelEventCallState")
{
    using OrmelEngine::Events::OrmelEventCallState;
    BREVIX_ENUM_VALUE(OrmelEventCallState, Off);
    BREVIX_ENUM_VALUE(OrmelEventCallState, EditorAndRuntime);
    BREVIX_ENUM_VALUE(OrmelEventCallState, RuntimeOnly);
}
