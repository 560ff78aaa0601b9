/*
 * Takes the persistent manager's place while an instance lives: the constructor empties both lists
 * and installs the hooks, and the destructor removes them. The hooks are plain functions, so their
 * records are static and shared by all instances; use one at a time.
 */
#pragma once
// A persistent manager that records what the object base asks of it.

#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

struct RecordingPersistentManager
{
    static std::vector<InstanceID>& Loads()
    {
        static std::vector<InstanceID> loads;
        return loads;
    }
    static std::vector<std::pair<InstanceID, bool>>& Forgets()
    {
        static std::vector<std::pair<InstanceID, bool>> forgets;
        return forgets;
    }

    static Object* Load(InstanceID identifier)
    {
        Loads().push_back(identifier);
        // Reports a failed load, so resolving 1000 gives null although Loadable accepts it.
        return nullptr;
    }
    static void Forget(InstanceID identifier, bool markDestroyed)
    {
        Forgets().push_back({identifier, markDestroyed});
    }
    static bool Loadable(InstanceID identifier) { return identifier == 1000; }

    RecordingPersistentManager()
    {
        Loads().clear();
        Forgets().clear();
        static const PersistentManagerHooks hooks = {Forget, Load, Load, Loadable, nullptr, nullptr};
        SetPersistentManagerHooks(&hooks);
    }
    ~RecordingPersistentManager() { SetPersistentManagerHooks(nullptr); }
};
