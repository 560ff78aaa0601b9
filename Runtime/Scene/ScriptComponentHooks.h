#pragma once
// What the scene's component rules, destruction and cloning ask of script components and
// script assets. The scripting bridge installs the table; until then no script asset is
// found, script classes carry no attributes, and a script component has no script class.

#include <atomic>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace brevix
{
struct Class;
}
typedef brevix::Class* ScriptingClassPtr;

struct ScriptComponentHooks
{
    // The scripting manager's script asset of the class, or of the class name exactly; null
    // when none.
    Object* (*findScriptByClass)(ScriptingClassPtr klass);
    Object* (*findScriptByClassName)(const char* name);
    // A script asset's kind code (0 for a usable behaviour script), whether it is an editor
    // script, and its class (null when its code is missing).
    int (*scriptKind)(Object* script);
    bool (*isEditorScript)(Object* script);
    ScriptingClassPtr (*scriptClassOfScript)(Object* script);

    const char* (*className)(ScriptingClassPtr klass);
    const char* (*classNamespace)(ScriptingClassPtr klass);
    // The class is the base or derives from it.
    bool (*isSubclassOf)(ScriptingClassPtr klass, ScriptingClassPtr base);
    // The script class that stands for the native class or its nearest base; null when none.
    ScriptingClassPtr (*classForNativeClassId)(ClassID classID);

    // AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion: null when the class
    // may occur several times.
    ScriptingClassPtr (*parentTypeDisallowingMultipleInclusion)(ScriptingClassPtr klass);
    // AttributeHelperEngine.GetRequiredComponents, in array order; null elements stay.
    void (*requiredComponents)(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result);

    // A script component's script asset (null when it cannot be resolved) and class.
    Object* (*componentScript)(Object* scriptComponent);
    ScriptingClassPtr (*componentScriptClass)(Object* scriptComponent);
    // BrevixBehaviour::SetScriptAsset and SetScriptClass; the script's own set-up may run.
    void (*setScript)(Object* scriptComponent, Object* script);
    void (*setScriptClass)(Object* scriptComponent, ScriptingClassPtr klass);
    // Its script's disable and destroy handlers have begun.
    bool (*destroyStarted)(Object* scriptComponent);
    // The class derives from the script behaviour base class.
    bool (*isBehaviourClass)(ScriptingClassPtr klass);
    // The scripting manager's script asset of the class, made as a runtime script asset
    // when there is none.
    Object* (*findOrCreateScript)(ScriptingClassPtr klass);
};

// The table must outlive its installation; null removes it.
inline std::atomic<const ScriptComponentHooks*> g_ScriptComponentHooks{nullptr};
inline void SetScriptComponentHooks(const ScriptComponentHooks* hooks)
{
    g_ScriptComponentHooks.store(hooks, std::memory_order_release);
}
inline const ScriptComponentHooks* GetScriptComponentHooks()
{
    return g_ScriptComponentHooks.load(std::memory_order_acquire);
}
