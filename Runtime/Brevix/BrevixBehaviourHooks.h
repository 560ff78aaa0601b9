#pragma once
// What the object operations of the bridge ask of script behaviours (the native side of
// BrevixBehaviour and ScriptableObject) and of script assets. Their code installs the table
// when it starts; until then scriptable objects cannot be created and no behaviour counts
// as a scriptable object.

#include <atomic>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/Object.h"

// The script kind of classes derived from ScriptableObject.
const int kScriptableObjectScriptKind = 1;

struct BrevixBehaviourHooks
{
    // BrevixBehaviour::SetScriptClass: the behaviour takes the class, finds its script
    // asset and binds the given script object, or creates and binds one when it is null.
    void (*setScriptClass)(Object* behaviour, ScriptingClassPtr klass, ScriptingObject* scriptObject);
    // BrevixBehaviour::SetScript: the behaviour takes the script asset and its class.
    void (*setScript)(Object* behaviour, Object* script);
    // The script asset whose class name equals the name; null when none.
    Object* (*findRuntimeScriptByName)(const char* name);
    // A script asset's kind and class (null when its code is missing).
    int (*scriptKind)(Object* script);
    ScriptingClassPtr (*scriptClass)(Object* script);
    // The kind of the behaviour's script; -1 without one.
    int (*behaviourScriptKind)(Object* behaviour);
};

// The table must outlive its installation; null removes it.
inline std::atomic<const BrevixBehaviourHooks*> g_BrevixBehaviourHooks{nullptr};
inline void SetBrevixBehaviourHooks(const BrevixBehaviourHooks* hooks)
{
    g_BrevixBehaviourHooks.store(hooks, std::memory_order_release);
}
inline const BrevixBehaviourHooks* GetBrevixBehaviourHooks()
{
    return g_BrevixBehaviourHooks.load(std::memory_order_acquire);
}
