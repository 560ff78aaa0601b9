#include "Runtime/Brevix/ScriptingObjects.h"

#include <cstring>
#include <string>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/CommonScriptingClasses.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
const ScriptHandleHooks kScriptHandles = {ScriptGCHandleNew, ScriptGCHandleFree};

// Whoever can bind a twin links this file, so the object base has handles before the
// first binding.
const bool s_ScriptHandlesInstalled = (SetScriptHandleHooks(&kScriptHandles), true);

ScriptingClassPtr FindEngineClass(const char* name)
{
    return FindScriptClass(ORMEL_ENGINE_ASSEMBLY, ORMEL_ENGINE_NAMESPACE, name);
}

// The script class named like the object's class or its nearest base; Object itself, the
// root, is never tried.
ScriptingClassPtr ScriptClassForEngineObject(const Object* engineObject)
{
    for (ClassID classID = engineObject->GetClassID(); classID != kClassObject; classID = GetBaseClassID(classID))
        if (ScriptingClassPtr klass = FindEngineClass(ClassIDToClassName(classID)))
            return klass;
    return nullptr;
}

bool IsActiveInHierarchy(Object* gameObject)
{
    Ormel::GameObject* asGameObject = dynamic_pptr_cast<Ormel::GameObject>(gameObject);
    return asGameObject != nullptr && asGameObject->IsActiveInHierarchy();
}

Object* ComponentGameObject(Object* component)
{
    Ormel::Component* asComponent = dynamic_pptr_cast<Ormel::Component>(component);
    return asComponent != nullptr ? asComponent->GetGameObject() : nullptr;
}

void DisableBehavioursOfGameObject(Ormel::GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    int count = gameObject->GetComponentCount();
    for (int i = 0; i < count; ++i)
    {
        Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(gameObject->GetComponentAtIndex(i));
        if (behaviour != nullptr)
            behaviour->SetEnabled(false);
    }
}

// A behaviour, or the behaviours of a game object and of the game objects of its
// transform's direct children, stop at once while their destruction waits.
void DisableForDestruction(Object* object)
{
    if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(object))
    {
        behaviour->SetEnabled(false);
        return;
    }
    Ormel::GameObject* gameObject = dynamic_pptr_cast<Ormel::GameObject>(object);
    if (gameObject == nullptr)
        return;
    DisableBehavioursOfGameObject(gameObject);
    Transform* transform = gameObject->GetTransform();
    if (transform == nullptr)
        return;
    int children = transform->GetChildCount();
    for (int i = 0; i < children; ++i)
        if (Transform* child = transform->GetChild(i))
            DisableBehavioursOfGameObject(child->GetGameObject());
}

BrevixBehaviour* NewScriptBehaviour()
{
    return static_cast<BrevixBehaviour*>(CreateObjectOfClass(kClassBrevixBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
}

bool IsScriptableObjectBehaviour(Object* object)
{
    if (object->GetClassID() != kClassBrevixBehaviour)
        return false;
    return static_cast<BrevixBehaviour*>(object)->GetScriptKind() == kScriptKindScriptableObject;
}

// Object.FindObjectsOfType leaves out what is not part of the running scene.
bool IsActiveSceneObject(Object* object)
{
    if ((object->GetHideFlags() & kDontSave) != 0 || object->IsPersistent())
        return false;
    if (object->IsDerivedFrom(kClassGameObject))
        return IsActiveInHierarchy(object);
    if (object->IsDerivedFrom(kClassComponent))
        return IsScriptableObjectBehaviour(object) || IsActiveInHierarchy(ComponentGameObject(object));
    return true;
}

// ---- Internal calls of ScriptableObject ----------------------------------------------------------

void ScriptableObject_Internal_CreateScriptableObject(ScriptingObject* self)
{
    InitScriptableObjectFromConstructor(self);
}

ScriptingObject* ScriptableObject_CreateInstance(ScriptingString* className)
{
    return CreateScriptableObjectByName(ScriptStringToUtf8(className).c_str());
}

ScriptingObject* ScriptableObject_CreateInstanceFromType(ScriptingObject* type)
{
    return CreateScriptableObjectFromType(type);
}

const InternalCallRegistration kScriptableObjectCalls[] = {
    {"OrmelEngine.ScriptableObject::Internal_CreateScriptableObject",
     reinterpret_cast<const void*>(&ScriptableObject_Internal_CreateScriptableObject)},
    {"OrmelEngine.ScriptableObject::CreateInstance", reinterpret_cast<const void*>(&ScriptableObject_CreateInstance)},
    {"OrmelEngine.ScriptableObject::CreateInstanceFromType",
     reinterpret_cast<const void*>(&ScriptableObject_CreateInstanceFromType)},
};
const bool s_ScriptableObjectCallsAdded =
    (AddInternalCallList(kScriptableObjectCalls, sizeof(kScriptableObjectCalls) / sizeof(kScriptableObjectCalls[0])),
     true);
}

// ---- The binding ---------------------------------------------------------------------------------

ScriptingObject* BindScriptObject(ScriptingObject* scriptObject, Object* engineObject)
{
    ObjectRegistryAutoLock lock;
    if (ScriptingObject* bound = engineObject->GetScriptObject())
        return bound;
    ScriptObjectSetCachedPtr(scriptObject, engineObject);
    ScriptObjectSetInstanceId(scriptObject, engineObject->GetInstanceID());
    engineObject->SetScriptObject(scriptObject);
    return scriptObject;
}

ScriptingObject* ScriptObjectFor(Object* engineObject)
{
    if (engineObject == nullptr)
        return nullptr;
    // Unlocked: two threads may both make a twin, and the lock in BindScriptObject lets
    // exactly one be bound; the other is left to the collector.
    if (ScriptingObject* bound = engineObject->GetScriptObjectAcquire())
        return bound;
    if (engineObject->GetClassID() == kClassBrevixBehaviour)
        return nullptr;
    ScriptingClassPtr klass = ScriptClassForEngineObject(engineObject);
    if (klass == nullptr)
        return nullptr;
    return BindScriptObject(ScriptNewObject(klass), engineObject);
}

ScriptingObject* ScriptObjectForInstanceID(InstanceID identifier)
{
    if (identifier == 0)
        return nullptr;
    return ScriptObjectFor(PPtrToObject(identifier));
}

ScriptingObject* GetOrCreateCachedScriptObject(uint32_t& recordHandle, ScriptingClassPtr klass)
{
    if (recordHandle != 0)
    {
        if (ScriptingObject* wrapper = ScriptGCHandleTarget(recordHandle))
            return wrapper;
        ScriptGCHandleFree(recordHandle);
    }
    ScriptingObject* wrapper = ScriptNewObject(klass);
    recordHandle = ScriptGCHandleNew(wrapper);
    void* record = &recordHandle;
    std::memcpy(reinterpret_cast<char*>(wrapper) + brevix::kObjectHeaderSize, &record, sizeof(record));
    return wrapper;
}

// ---- Destruction ---------------------------------------------------------------------------------

void ScriptDestroyObject(InstanceID reference, float delay)
{
    if (!IsWorldPlaying())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = PPtrToObject(reference);
    if (object == nullptr)
        return;
    if (!(delay > 0.0f))
        DisableForDestruction(object);
    DestroyObjectDelayed(object, delay);
}

void ScriptDestroyObjectImmediate(Object* object, bool)
{
    if (object != nullptr)
        DestroyObjectImmediateChecked(object, false);
}

void ScriptUnloadAsset(Object* object)
{
    // The object-registry lock is recursive: destructors that run under it may create,
    // find or delete other objects.
    DeleteObjectUnderLock(object);
}

// ---- Scriptable objects --------------------------------------------------------------------------

void ResetAndAwakeNewObject(Object* object)
{
    object->Reset();
    object->ResetDefaults();
    object->AfterLoad(kAfterLoadInstantiate);
}

ScriptingObject* CreateScriptableObjectFromType(ScriptingObject* reflectionType)
{
    ScriptingClassPtr klass = ScriptClassOfTypeObject(reflectionType);
    if (klass == nullptr)
        return nullptr;
    BrevixBehaviour* behaviour = NewScriptBehaviour();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScriptClass(klass, nullptr);
    ResetAndAwakeNewObject(behaviour);
    return behaviour->GetScriptObject();
}

ScriptingObject* CreateScriptableObjectByName(const char* scriptName)
{
    BrevixScript* script = FindRuntimeScriptByName(scriptName);
    if (script == nullptr)
    {
        ErrorString(
            FormatString("Instance of %s couldn't be created because there is no script with that name.", scriptName).c_str());
        return nullptr;
    }
    // A script whose class did not load has no kind of its own: say so before the kind test.
    if (script->GetClass() == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                 scriptName)
                        .c_str());
        return nullptr;
    }
    if (script->GetScriptKind() != kScriptKindScriptableObject)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                 "ScriptableObject.",
                                 scriptName)
                        .c_str());
        return nullptr;
    }
    BrevixBehaviour* behaviour = NewScriptBehaviour();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScript(PPtr<BrevixScript>(script), nullptr);
    ResetAndAwakeNewObject(behaviour);
    return behaviour->GetScriptObject();
}

void InitScriptableObjectFromConstructor(ScriptingObject* scriptObject)
{
    // Objects made through CreateInstance arrive here already bound.
    if (scriptObject == nullptr || ScriptObjectInstanceId(scriptObject) != 0)
        return;
    ScriptingClassPtr klass = ScriptObjectClass(scriptObject);
    const char* nameSpace = ScriptClassNamespace(klass);
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of "
                               "new %s.",
                               nameSpace, nameSpace[0] != '\0' ? "." : "", ScriptClassName(klass), ScriptClassName(klass))
                      .c_str());
    BrevixBehaviour* behaviour = NewScriptBehaviour();
    if (behaviour == nullptr)
        return;
    behaviour->SetScriptClass(klass, scriptObject);
    ResetAndAwakeNewObject(behaviour);
}

// ---- Script classes and native classes --------------------------------------------------------------

ClassID NativeClassIdForScriptClass(ScriptingClassPtr klass)
{
    ScriptingClassPtr engineObject = FindEngineClass("Object");
    ScriptingClassPtr scriptableObject = FindEngineClass("ScriptableObject");
    ScriptingClassPtr scriptBehaviour = FindEngineClass("BrevixBehaviour");
    for (; klass != nullptr && engineObject != nullptr && ScriptClassIsSubclassOf(klass, engineObject);
         klass = ScriptClassParent(klass))
    {
        // A scriptable object's native side is a script behaviour.
        const char* name = klass == scriptableObject ? "BrevixBehaviour" : ScriptClassName(klass);
        ClassID classID = ClassCStringToClassID(name);
        if (classID == kNoClassID)
            continue;
        bool scriptSideIsBehaviour =
            ScriptClassIsSubclassOf(klass, scriptBehaviour) || ScriptClassIsSubclassOf(klass, scriptableObject);
        if (IsDerivedFrom(classID, kClassBrevixBehaviour) == scriptSideIsBehaviour)
            return classID;
    }
    return kNoClassID;
}

ScriptingArray* FindAllObjectsOfType(ScriptingObject* reflectionType, FindObjectsMode mode)
{
    ScriptingClassPtr klass = ScriptClassOfTypeObject(reflectionType);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    ClassID classID = NativeClassIdForScriptClass(klass);
    if (classID < 0 || classID >= kClassIDCount)
    {
        ErrorString(("FindAllObjectsOfType: The type has to be derived from OrmelEngine.Object. Type is " +
                     std::string(ScriptClassName(klass)) + ".")
                        .c_str());
        return nullptr;
    }

    dynamic_array<InstanceID> identifiers(kMemTempAlloc);
    FindInstanceIDsOfClass(classID, &identifiers, true);

    // The twins are staged on the stack up to 248 of them, beyond that in one temporary
    // block. Every staged twin is bound, so its engine object's handle keeps it alive.
    const size_t kStackStagingBytes = 1999;
    size_t stagingBytes = identifiers.size() * sizeof(ScriptingObject*) + 15;
    alignas(16) unsigned char stackStaging[kStackStagingBytes];
    void* heapStaging = stagingBytes > kStackStagingBytes
                            ? MallocWithLabel(stagingBytes, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__)
                            : nullptr;
    if (stagingBytes > kStackStagingBytes && heapStaging == nullptr)
        return nullptr;
    ScriptingObject** staged =
        reinterpret_cast<ScriptingObject**>(heapStaging != nullptr ? heapStaging : static_cast<void*>(stackStaging));

    size_t count = 0;
    for (InstanceID identifier : identifiers)
    {
        Object* object = PPtrToObject(identifier);
        if (object == nullptr || (mode == kFindActiveSceneObjects && !IsActiveSceneObject(object)))
            continue;
        ScriptingObject* twin = ScriptObjectFor(object);
        if (twin != nullptr && ScriptClassIsSubclassOf(ScriptObjectClass(twin), klass))
            staged[count++] = twin;
    }

    ScriptingArray* result = ScriptArrayNew(klass, (uint32_t)count);
    for (size_t i = 0; i < count; ++i)
        ScriptArraySetPointer(result, (int32_t)i, staged[i]);
    if (heapStaging != nullptr)
        FreeWithLabel(heapStaging, kMemTempAlloc);
    return result;
}
