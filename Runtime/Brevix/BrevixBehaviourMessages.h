#pragma once
// Engine messages to script behaviours whose argument is a physics collision record: the
// physics modules turn their native records into the script Collision and Collision2D
// objects that the script method receives. Until a module installs its converter, such a
// message reaches the script with a null argument.

#include "Runtime/Brevix/ScriptingApi.h"

struct ScriptCollisionConverters
{
    // The module's native collision record (the message's value) as a new script object.
    ScriptingObject* (*collision)(void* record);
    ScriptingObject* (*collision2D)(void* record);
};
// The table must outlive its installation; null removes it.
void SetScriptCollisionConverters(const ScriptCollisionConverters* converters);
