#include "Runtime/Brevix/BrevixAnimationEvents.h"

#include <string>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// The parameter kinds an event fills by value.
const int kEventParameterInt32 = 8;
const int kEventParameterSingle = 12;
const int kEventParameterString = 14;

// A script object of OrmelEngine.AnimationEvent over the record, its constructor not run: it
// does not own the record, and the caller clears its pointer once the call is over.
ScriptingObject* NewBorrowedEventObject(const CommonScriptingClasses& common, AnimationEvent& event)
{
    if (common.animationEvent == nullptr)
        return nullptr;
    ScriptingObject* object = ScriptNewObject(common.animationEvent);
    ScriptHandleSlot(object) = &event;
    return object;
}

// The argument for the method's one parameter; false when the parameter is of a type an
// event cannot fill.
bool AddEventArgument(ScriptingInvocation& invocation, ScriptingTypePtr parameter, AnimationEvent& event,
                      ScriptingObject*& eventObject)
{
    const CommonScriptingClasses* common = GetScriptingManagerPtr() != nullptr
                                               ? &GetScriptingManagerPtr()->GetCommonClasses()
                                               : nullptr;
    if (parameter == nullptr || common == nullptr)
        return false;
    switch (ScriptTypeElementKind(parameter))
    {
    case kEventParameterSingle:
        invocation.AddFloat(event.floatParameter);
        return true;
    case kEventParameterInt32:
        invocation.AddInt(event.intParameter);
        return true;
    case kEventParameterString:
        invocation.AddString(event.data.c_str());
        return true;
    default:
        break;
    }
    ScriptingClassPtr klass = ScriptClassFromType(parameter);
    if (klass == nullptr)
        return false;
    if (klass == common->animationEvent)
    {
        eventObject = NewBorrowedEventObject(*common, event);
        if (eventObject == nullptr)
            return false;
        invocation.AddObject(eventObject);
        return true;
    }
    if (common->engineObject != nullptr && ScriptClassIsSubclassOf(klass, common->engineObject))
    {
        invocation.AddObject(ScriptObjectForInstanceID(event.objectReferenceParameter.GetInstanceID()));
        return true;
    }
    if (ScriptClassIsEnum(klass))
    {
        invocation.AddInt(event.intParameter);
        return true;
    }
    return false;
}

void CallEventFunction(BrevixBehaviour& behaviour, const ScriptingMethod& method, AnimationEvent& event,
                       AnimationState* state)
{
    const InstanceID self = behaviour.GetInstanceID();
    const int parameterCount = ScriptMethodParameterCount(method.method);
    ScriptingInvocation invocation(method);
    invocation.target = behaviour.GetScriptObject();
    invocation.objectInstanceIDContextForException = self;
    invocation.logException = true;
    ScriptingObject* eventObject = nullptr;
    if (parameterCount > 1 ||
        (parameterCount == 1 &&
         !AddEventArgument(invocation, ScriptMethodParameterType(method.method, 0), event, eventObject)))
    {
        std::string text = FormatString(
            "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
            "parameter can only be: string, float, int, enum, Object and AnimationEvent.",
            ScriptMethodName(method.method), behaviour.GetScriptClassName().c_str());
        ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, self, 0);
        return;
    }

    // The walk over the clip's events and this walk over the components hold on to the
    // animated hierarchy: a handler may only ask for destruction at the end of the frame.
    const bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    event.stateSender = state;
    ScriptingObject* result = invocation.Call();
    SetImmediateDestroyForbidden(forbidden);
    if (invocation.lastException == nullptr && result != nullptr && IsBrevixBehaviourAlive(self))
        behaviour.StartCoroutineFromResult(method.method, result);
    event.stateSender = nullptr;
    // The record belongs to its clip: a script object kept past the call reads nothing of it.
    if (eventObject != nullptr)
        ScriptHandleSlot(eventObject) = nullptr;
}

const bool s_AnimationEventFiringInstalled =
    (SetAnimationEventFireFunction(FireAnimationEventOnBehaviours), true);
} // namespace

bool FireAnimationEventOnBehaviours(AnimationEvent& event, AnimationState* state, Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return false;
    const InstanceID gameObjectID = gameObject->GetInstanceID();
    // Components that a handler adds come after the ones the walk was asked to call.
    const int count = gameObject->GetComponentCount();
    for (int i = 0; i < count && i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != kClassBrevixBehaviour)
            continue;
        BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(gameObject->GetComponentAtIndex(i));
        if (behaviour == nullptr || behaviour->GetScriptObject() == nullptr)
            continue;
        ScriptingMethod method = behaviour->FindMethod(event.functionName.c_str());
        if (method.IsNull())
            continue;
        CallEventFunction(*behaviour, method, event, state);
        if (FindObjectByInstanceID(gameObjectID) != gameObject)
            break;
    }
    return true;
}
