#include "Runtime/Brevix/ScriptingObjects.h"

#include <atomic>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

namespace
{
std::atomic<NativeClassToScriptClassFunction> s_NativeClassToScriptClass(nullptr);

uint32_t HandleNew(ScriptingObject* object)
{
    return brevix::GCHandleNew(object);
}

void HandleFree(uint32_t handle)
{
    brevix::GCHandleFree(handle);
}

const ScriptHandleHooks kScriptHandles = {HandleNew, HandleFree};

// Whoever can bind a twin links this file, so the object base has handles before the
// first binding.
const bool s_ScriptHandlesInstalled = (SetScriptHandleHooks(&kScriptHandles), true);
}

uint32_t ScriptGCHandleNew(ScriptingObject* object)
{
    return brevix::GCHandleNew(object);
}

void ScriptGCHandleFree(uint32_t handle)
{
    brevix::GCHandleFree(handle);
}

ScriptingObject* BindScriptObject(ScriptingObject* scriptObject, Object* engineObject)
{
    ObjectRegistryAutoLock lock;
    if (ScriptingObject* bound = engineObject->GetScriptObject())
        return bound;
    ScriptTwinCachedPtr(scriptObject) = engineObject;
    ScriptTwinInstanceID(scriptObject) = engineObject->GetInstanceID();
    engineObject->SetScriptObject(scriptObject);
    return scriptObject;
}

void SetNativeClassToScriptClassFunction(NativeClassToScriptClassFunction function)
{
    s_NativeClassToScriptClass.store(function);
}

ScriptingObject* ScriptObjectFor(Object* engineObject)
{
    if (engineObject == nullptr)
        return nullptr;
    if (ScriptingObject* bound = engineObject->GetScriptObject())
        return bound;
    NativeClassToScriptClassFunction classFor = s_NativeClassToScriptClass.load();
    if (classFor == nullptr)
        return nullptr;
    brevix::Class* klass = nullptr;
    for (ClassID classID = engineObject->GetClassID(); klass == nullptr; classID = GetBaseClassID(classID))
    {
        klass = classFor(classID);
        if (classID == kClassObject)
            break;
    }
    if (klass == nullptr)
        return nullptr;
    return BindScriptObject(brevix::NewObject(klass), engineObject);
}
