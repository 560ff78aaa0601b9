#pragma once
// What the object base asks of two neighbours that sit above it: the persistent manager,
// which loads objects of serialized files on demand, and the scripting
// bridge, whose strong handles keep script twins alive. Each neighbour installs
// its table when it starts; until then the object base answers as if nothing were loadable
// and no script object could exist.

#include <cstdint>

class Object;
namespace brevix
{
struct Object;
}
typedef brevix::Object ScriptingObject;

typedef int32_t InstanceID;
typedef int32_t LocalIdentifierInFile;

struct PersistentManagerHooks
{
    // Detaches the identifier from its file, marks its entry destroyed when asked, and
    // clears the object's persistent bit (Object::SetPersistent).
    void (*forgetObject)(InstanceID identifier, bool markDestroyed);
    // Main thread: reads the object from its file; null when it cannot.
    Object* (*loadObjectByInstanceID)(InstanceID identifier);
    // Any thread: PersistentManager::LoadObject, which reads on the calling thread.
    Object* (*loadObjectThreaded)(InstanceID identifier);
    // Whether the persistent manager can load the identifier.
    bool (*isInstanceIDLoadable)(InstanceID identifier);
    // (0, 0) for an identifier that names no stored object.
    void (*instanceIDToSerializedIdentifier)(InstanceID identifier, int32_t* fileIndex, LocalIdentifierInFile* localIdentifier);
    InstanceID (*serializedIdentifierToInstanceID)(int32_t fileIdentifier, LocalIdentifierInFile pathIdentifier);
};

// Null removes the table. The table must outlive its installation.
void SetPersistentManagerHooks(const PersistentManagerHooks* hooks);
const PersistentManagerHooks* GetPersistentManagerHooks();

// Detaches a persistent object from its file before it is deleted, marking its entry
// destroyed, and clears its persistent bit. Call it outside the object-registry lock: the
// persistent manager's lock comes first.
void ForgetPersistentObject(Object* object);

struct ScriptHandleHooks
{
    // ScriptGCHandleNew: a strong handle of the script runtime's handle table.
    uint32_t (*handleNew)(ScriptingObject* object);
    // ScriptGCHandleFree.
    void (*handleFree)(uint32_t handle);
};

void SetScriptHandleHooks(const ScriptHandleHooks* hooks);
const ScriptHandleHooks* GetScriptHandleHooks();
