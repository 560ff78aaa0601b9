#pragma once
// Engine messages to script behaviours whose argument is a physics collision record: the
// physics modules turn their native records into the script Collision and Collision2D
// objects that the script method receives. Until a module installs its converter, such a
// message reaches the script with a null argument.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"

// The module's native collision record (the message's value) as a new script object.
typedef ScriptingObject* (*ScriptCollisionConverter)(void* record);
// The converter of the records of one message parameter kind (kMessageParameterCollision or
// kMessageParameterCollision2D); each module installs its own, null removes it. Other kinds
// are ignored.
void SetScriptCollisionConverter(int32_t parameterKind, ScriptCollisionConverter converter);
