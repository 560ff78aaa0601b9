#pragma once
// OrmelEngine.ScriptableObject: the base of script classes whose objects are data assets
// rather than components. Each has a native script behaviour behind it; objects made
// with `new` get theirs from the constructor, with a warning.
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct ScriptableObject : Object
{
    void ctor();
    static ScriptableObject* CreateInstance(brevix::String* className);
    static ScriptableObject* CreateInstanceFromType(brevix::SystemType* type);

    static void Internal_CreateScriptableObject(ScriptableObject* self);
    BREVIX_CLASS(ScriptableObject)
};
} // namespace OrmelEngine
