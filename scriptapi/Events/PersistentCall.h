#pragma once
// The stored half of an event: persistent calls, each a target object, a method name, a mode
// and a cached argument, kept in a group that the field serialization stores with the
// component. They are bound to methods by name when the event first fires after it was made
// or read (OrmelEventBase).
#include "scriptapi/Core/Object.h"
#include "scriptapi/Events/InvokableCall.h"

namespace OrmelEngine::Events
{
// What argument a persistent call passes: the event's own, none, or its cached one.
enum class PersistentListenerMode : int32_t
{
    EventDefined = 0,
    Void = 1,
    Object = 2,
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6
};

enum class OrmelEventCallState : int32_t
{
    Off = 0,
    EditorAndRuntime = 1,
    RuntimeOnly = 2
};

// The cached argument of one persistent call.
struct ArgumentCache : brevix::Object
{
    OrmelEngine::Object* m_ObjectArgument;
    // The assembly-qualified name of the object argument's type.
    brevix::String* m_ObjectArgumentAssemblyTypeName;
    int32_t m_IntArgument;
    float m_FloatArgument;
    brevix::String* m_StringArgument;
    bool m_BoolArgument;

    void ctor() {}
    OrmelEngine::Object* get_ormelObjectArgument() { return m_ObjectArgument; }
    brevix::String* get_ormelObjectArgumentAssemblyTypeName() { return m_ObjectArgumentAssemblyTypeName; }
    int32_t get_intArgument() { return m_IntArgument; }
    float get_floatArgument() { return m_FloatArgument; }
    brevix::String* get_stringArgument() { return m_StringArgument; }
    bool get_boolArgument() { return m_BoolArgument; }
    BREVIX_CLASS(ArgumentCache)
};

struct OrmelEventBase;

struct PersistentCall : brevix::Object
{
    OrmelEngine::Object* m_Target;
    brevix::String* m_MethodName;
    PersistentListenerMode m_Mode;
    ArgumentCache* m_Arguments;
    OrmelEventCallState m_CallState;

    // Mode EventDefined, a new argument cache, call state RuntimeOnly.
    void ctor();
    OrmelEngine::Object* get_target() { return m_Target; }
    brevix::String* get_methodName() { return m_MethodName; }
    PersistentListenerMode get_mode() { return m_Mode; }
    ArgumentCache* get_arguments() { return m_Arguments; }

    // The target is alive and a method is named.
    bool IsValid();
    // The call to bind, or null: when switched off, without event, when no method is found,
    // or for a mode outside the enumeration. Reflection failures reach the caller.
    BaseInvokableCall* GetRuntimeCall(OrmelEventBase* theEvent);
    // CachedInvokableCall`1 of the argument type, made and constructed by reflection, with the
    // cached object, or null when that is not of the argument type.
    static BaseInvokableCall* GetObjectCall(OrmelEngine::Object* target, brevix::MethodInfo* method,
                                            ArgumentCache* arguments);
    // The object argument's type: its stored name when that resolves, else OrmelEngine.Object.
    static brevix::Class* ObjectArgumentClass(ArgumentCache* arguments);
    BREVIX_CLASS(PersistentCall)
};

struct PersistentCallGroup : brevix::Object
{
    brevix::List<PersistentCall*>* m_Calls;

    void ctor();
    // Binds the valid calls in list order into the list; a null entry raises
    // System.NullReferenceException.
    void Initialize(InvokableCallList* invokableList, OrmelEventBase* ormelEventBase);
    BREVIX_CLASS(PersistentCallGroup)
};
} // namespace OrmelEngine::Events

BREVIX_ENUM_DECL(OrmelEngine::Events::PersistentListenerMode)
BREVIX_ENUM_DECL(OrmelEngine::Events::OrmelEventCallState)
