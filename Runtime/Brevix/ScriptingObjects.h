#pragma once
// Script objects and their native twins. Every engine object that script code can see has
// a script twin, an OrmelEngine.Object (or subclass) whose stored field
// m_OrmelRuntimeReferenceData holds the engine object's InstanceID and its cached address;
// the engine object keeps the twin alive through a strong handle. This file binds the
// two, and offers the object operations that the script API's internal calls run:
// destroying, creating scriptable objects, mapping script classes to native classes and
// finding all loaded objects of a type.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/Object.h"

static_assert(brevix::kObjectHeaderSize == (size_t)kScriptTwinInstanceIDOffset,
              "the twin's instance identifier follows the script object header");

// ---- The binding ---------------------------------------------------------------------------------

// The engine object's twin; on first request made from the script class named like the
// object's class (or its nearest base, the root excepted) in namespace OrmelEngine and bound.
// Null for null, for a script behaviour without a script object (its script makes that
// one), and when no script class fits. Any thread attached to the script runtime.
ScriptingObject* ScriptObjectFor(Object* engineObject);
// The same, for the component shortcuts that hand two further arguments through.
inline ScriptingObject* ScriptObjectForThunk(Object* engineObject, void*, void*)
{
    return ScriptObjectFor(engineObject);
}
// Null for 0; otherwise the object (loaded when persistent and not in memory) and its twin.
ScriptingObject* ScriptObjectForInstanceID(InstanceID identifier);

// Under the object-registry lock: when the engine object already has a twin, that one
// (the given one stays unbound); otherwise stores the engine object's address and
// InstanceID in the given one, binds it with a new strong handle and returns it.
ScriptingObject* BindScriptObject(ScriptingObject* scriptObject, Object* engineObject);

// The twin's two native fields; 0 and null for null.
inline InstanceID ScriptObjectInstanceId(ScriptingObject* scriptObject)
{
    return scriptObject != nullptr ? ScriptTwinInstanceID(scriptObject) : 0;
}
inline Object* ScriptObjectCachedPtr(ScriptingObject* scriptObject)
{
    return scriptObject != nullptr ? ScriptTwinCachedPtr(scriptObject) : nullptr;
}
inline void ScriptObjectSetCachedPtr(ScriptingObject* scriptObject, Object* engineObject)
{
    ScriptTwinCachedPtr(scriptObject) = engineObject;
}
inline void ScriptObjectSetInstanceId(ScriptingObject* scriptObject, InstanceID identifier)
{
    ScriptTwinInstanceID(scriptObject) = identifier;
}

// For native records that are not engine objects: the record's first member is the
// 32-bit handle of its script wrapper (0 when none). Returns the live wrapper, or frees a
// stale handle and makes a new wrapper of the class (no constructor) whose first field is
// the record's address.
ScriptingObject* GetOrCreateCachedScriptObject(uint32_t& recordHandle, ScriptingClassPtr klass);

// ---- Object operations of the script API ------------------------------------------------------------

// Object.Destroy: only while the world plays. A delay of 0 or less disables a behaviour,
// or the behaviours of a game object and of its direct children, at once; the object is
// destroyed in the next fixed or dynamic delayed-call pass once the delay has passed.
void ScriptDestroyObject(InstanceID reference, float delay);
// Object.DestroyImmediate: at once, through the component rules' checks including the
// dependency check; the script side's flag is not used.
void ScriptDestroyObjectImmediate(Object* object, bool allowDestroyingAssets);
// Resources.UnloadAsset: deletes the object under the object-registry lock without
// telling the persistent manager, so that its file can load it again. Null is ignored.
void ScriptUnloadAsset(Object* object);

// Reset, ResetDefaults, then AfterLoad as for an object made at run time.
void ResetAndAwakeNewObject(Object* object);
// ScriptableObject.CreateInstance(Type), ScriptableObject.CreateInstance(string) and the
// ScriptableObject constructor: the native script behaviour of a script data asset.
ScriptingObject* CreateScriptableObjectFromType(ScriptingObject* reflectionType);
ScriptingObject* CreateScriptableObjectByName(const char* scriptName);
void InitScriptableObjectFromConstructor(ScriptingObject* scriptObject);

// The native class a script class stands for (ScriptableObject reads as BrevixBehaviour);
// -1 when none.
ClassID NativeClassIdForScriptClass(ScriptingClassPtr klass);

enum FindObjectsMode
{
    // Active objects of the running scene (Object.FindObjectsOfType).
    kFindActiveSceneObjects = 1,
    // Every loaded object, hidden ones included (Resources.FindObjectsOfTypeAll).
    kFindAnyObject = 2
};
// A script array of the type's class with the twins of the loaded objects of that type,
// in ascending instance identifier; null after a reported error.
ScriptingArray* FindAllObjectsOfType(ScriptingObject* reflectionType, FindObjectsMode mode);
