#include "Runtime/Brevix/ScriptingMessages.h"

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Core/BaseClasses/GameObjectHooks.h"

namespace
{
const ClassID kBrevixBehaviourClassID = 114;

// The instance method of the name with no parameter or one, in the class or the nearest
// parent that declares one.
ScriptingMethodPtr FindReceiver(ScriptingClassPtr klass, const char* methodName)
{
    for (; klass != nullptr; klass = klass->parent)
    {
        for (int32_t parameterCount = 1; parameterCount >= 0; --parameterCount)
        {
            ScriptingMethodPtr method = ScriptClassFindMethod(klass, methodName, parameterCount, 0);
            if (method != nullptr && ScriptMethodIsInstance(method))
                return method;
        }
    }
    return nullptr;
}
}

bool ScriptSendMessageToGameObject(Object* gameObject, const char* methodName, ScriptingObject* argument)
{
    const GameObjectHooks* hooks = GetGameObjectHooks();
    if (gameObject == nullptr || methodName == nullptr || hooks == nullptr || hooks->isActiveInHierarchy == nullptr ||
        hooks->componentCount == nullptr || hooks->componentAt == nullptr)
        return false;
    if (!hooks->isActiveInHierarchy(gameObject))
        return false;
    int count = hooks->componentCount(gameObject);
    if (count <= 0)
        return false;

    const InstanceID gameObjectID = gameObject->GetInstanceID();
    bool called = false;
    // Called methods may add or remove components: the count is read again each time.
    for (int i = 0; i < hooks->componentCount(gameObject); ++i)
    {
        Object* component = hooks->componentAt(gameObject, i);
        if (component == nullptr || component->GetClassID() != kBrevixBehaviourClassID)
            continue;
        ScriptingObject* scriptObject = component->GetScriptObject();
        if (scriptObject == nullptr)
            continue;
        ScriptingMethodPtr method = FindReceiver(ScriptObjectClass(scriptObject), methodName);
        if (method == nullptr)
            continue;
        ScriptingInvocation invocation{ScriptingMethod(method)};
        invocation.target = scriptObject;
        invocation.objectInstanceIDContextForException = component->GetInstanceID();
        if (ScriptMethodParameterCount(method) == 1)
            invocation.AddObject(argument);
        invocation.Call();
        called = true;
        if (FindObjectByInstanceID(gameObjectID) == nullptr)
            break;
    }
    return called;
}

bool ScriptSendTextMessageToGameObject(Object* gameObject, const char* methodName, const char* text, uint32_t length)
{
    ScriptingString* argument = text != nullptr ? ScriptStringNewLen(text, length) : ScriptStringNew("");
    return ScriptSendMessageToGameObject(gameObject, methodName, argument);
}
