#pragma once
// The scripting bridge's binding of script twins to engine objects: strong
// handles that keep a twin alive while its engine object lives, and the first binding of a
// twin. The rest of the bridge (script managers, behaviours, invocation) builds on these.

#include <cstdint>

#include "Runtime/Core/BaseClasses/Object.h"
#include "platform/script_runtime/Runtime.h"

static_assert(brevix::kObjectHeaderSize == (size_t)kScriptTwinInstanceIDOffset,
              "the twin's instance identifier follows the script object header");

// A strong handle of the script runtime's handle table; no failure reported.
uint32_t ScriptGCHandleNew(ScriptingObject* object);
// The object may be collected afterwards.
void ScriptGCHandleFree(uint32_t handle);

// Under the object-registry lock: when the engine object already has a script twin,
// that one; otherwise stores the engine object's address and InstanceID in the new twin's
// two native fields, binds it (Object::SetScriptObject) and returns it.
ScriptingObject* BindScriptObject(ScriptingObject* scriptObject, Object* engineObject);

// The script class that represents an engine class (ScriptingManager::ClassForNativeClassId),
// installed by the scripting manager; null answers "none".
typedef brevix::Class* (*NativeClassToScriptClassFunction)(ClassID classID);
void SetNativeClassToScriptClassFunction(NativeClassToScriptClassFunction function);

// The engine object's twin, created and bound on first request from the script class of
// its class (or of its nearest base that has one); null for null or when no script class
// represents it.
ScriptingObject* ScriptObjectFor(Object* engineObject);
