#pragma once
// The root of every engine class: game objects, components, assets and managers. An object
// carries its 32-bit instance identifier, a bit word (memory label, hide flags, persistent
// bit, class identifier), its list of event callbacks and its script twin. Objects refer
// to each other by identifier; the process-wide instance-identifier map resolves them.
//
// Identifiers: 0 is no object; objects created at run time take -12, -14, ... from a
// counter that starts at -10; objects of serialized files get positive even identifiers
// from the persistent manager. Odd values are never identifiers, so a LazyObjectPtr can tag
// an identifier with the low bit.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Allocator/MemoryLabel.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/Core/Containers/OpenHashMap.h"

class BinaryWriteTransfer;
class BinaryReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeBuilder;
class MemoryPool;

// How the factory enters a new object in the instance-identifier map.
enum ObjectCreationMode
{
    // Main thread: the registration takes the object-registry lock.
    kCreateObjectDefault = 0,
    // Loading thread: an object with a given identifier stays outside the map until the
    // main thread integrates the load.
    kCreateObjectFromNonMainThread = 1,
    // The caller already holds the object-registry lock.
    kCreateObjectDefaultNoLock = 2
};

// Why AfterLoad runs: a word of reasons chosen by the caller.
enum AfterLoadMode : int32_t
{
    // A manager created from code, or a component added to an inactive game object.
    kAfterLoadDefault = 0,
    // Read from a file on the main thread, or reloaded.
    kAfterLoadFromDisk = 1,
    // With kAfterLoadFromDisk: read on the loading thread, integrated on the main thread.
    kAfterLoadThreaded = 2,
    // Created at run time, cloned or copied.
    kAfterLoadInstantiate = 4,
    // Activated with its game object.
    kAfterLoadActivate = 8
};

// The four hide flags of an object's bit word.
enum HideFlags
{
    kHideInHierarchy = 1,
    kHideInInspector = 2,
    // Left out of saved scenes, and of the script API's search for scene objects.
    kDontSave = 4,
    kNotEditable = 8
};

// The kinds of event that an object's event callbacks are told of.
enum ObjectEventKind
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventWillDestroy = 2,
    kObjectEventAnimatorClearedBindings = 3
};

typedef void (*ObjectEventCallback)(void* userData, Object* sender, int eventKind);

// An element of an object's event-callback list; the blocks come from the "EventManager" pool.
struct EventCallbackEntry
{
    void* userData;
    EventCallbackEntry* next;
    ObjectEventCallback callback;
};
static_assert(sizeof(EventCallbackEntry) == 24, "one 24-byte block of the \"EventManager\" pool per entry");

// Declares the class constants and the class identifier operation of an engine class.
// tableName is the class's name in the class table (ClassTable.h).
#define ORMEL_DECLARE_OBJECT(tableName, BaseType)                                          \
public:                                                                                    \
    typedef BaseType Super;                                                                \
    static constexpr ClassID kClassID = kClass##tableName;                                 \
    static constexpr const char* GetClassStringStatic() { return #tableName; }            \
    ClassID GetClassID() const override { return kClassID; }                              \
                                                                                           \
private:

class Object
{
public:
    static constexpr ClassID kClassID = kClassObject;
    static constexpr const char* GetClassStringStatic() { return "Object"; }

    // The bit word, from the least significant bit.
    static constexpr uint32_t kMemoryLabelMask = 0x1FFF;    // bits 0-12
    static constexpr uint32_t kAllocatorOwnsBit = 1u << 13; // bit 13
    static constexpr uint32_t kAnimatedTransformBit = 1u << 14; // bit 14: legacy animation's mark
    static constexpr int kHideFlagsShift = 15;              // bits 15-18
    static constexpr uint32_t kHideFlagsMask = 0xFu << kHideFlagsShift;
    static constexpr uint32_t kPersistentBit = 1u << 19;    // bit 19
    static constexpr int kClassIDShift = 20;                // bits 20-31

    // Stores the label, clears everything else, and records whether the label's
    // allocator keeps a header for the object's block. The class bits are written when
    // the object is registered.
    explicit Object(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Virtual operations, in slot order.
    // Unbinds the script object.
    virtual ~Object();
    // Releases what the object holds outside itself ahead of destruction; true when it did anything.
    virtual bool MainThreadCleanup();
    virtual void AfterLoad(AfterLoadMode mode);
    virtual void AfterLoadThreaded();
    virtual void CheckConsistency();
    virtual void Reset();
    virtual void ResetDefaults();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool SkipInUnusedAssetScan() const;
    // Stores the 4-bit hide flags.
    virtual void SetHideFlags(int flags);
    virtual int GetRuntimeByteSize() const;
    virtual ClassID GetClassID() const;
    // The stored layout depends on the instance (script behaviours only).
    virtual bool IsScriptBacked() const;
    // Object stores no field; each subclass first runs its base class's transfer.
    virtual void TransferWrite(BinaryWriteTransfer& writer);
    virtual void TransferRead(BinaryReadTransfer& reader);
    virtual void TransferRemapPPtrs(ReferenceRemapTransfer& functor);
    virtual void TransferTypeTree(TypeTreeBuilder& builder);
    // The one transfer routine of a class (see Runtime/Core/Transfer/SerializeUtility.h): each
    // class's routine first runs its base's. Object stores no field.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    InstanceID GetInstanceID() const { return m_InstanceID; }
    uint32_t GetBits() const { return m_Bits; }
    MemoryLabel GetMemoryLabel() const { return m_Bits & kMemoryLabelMask; }
    bool IsAllocatorOwned() const { return (m_Bits & kAllocatorOwnsBit) != 0; }
    int GetHideFlags() const { return (int)((m_Bits & kHideFlagsMask) >> kHideFlagsShift); }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    // Set by the legacy animation's rebinding on the transforms its curves drive.
    bool IsAnimatedTransformMarked() const { return (m_Bits & kAnimatedTransformBit) != 0; }
    void SetAnimatedTransformMark(bool marked) { m_Bits = marked ? (m_Bits | kAnimatedTransformBit) : (m_Bits & ~kAnimatedTransformBit); }
    // Set by the persistent manager when it reads the object, cleared when it forgets it.
    void SetPersistent(bool persistent);
    // The class identifier stored at registration (0 before).
    ClassID GetCachedClassID() const { return (ClassID)(m_Bits >> kClassIDShift); }
    // The registered name of the object's class.
    const char* GetClassName() const;
    // Whether the object's class is or derives from the class: one bit test.
    bool IsDerivedFrom(ClassID classID) const;

    // ---- Identifiers and registration -------------------------------------------------
    // Locked: takes the next runtime identifier, stores it and the class bits, enters the map.
    static void AssignNewInstanceID(Object* object);
    // The same without taking the lock: the caller holds it.
    static void AssignNewInstanceIDNoLock(Object* object);
    // Stores the class bits and enters the object under the identifier it holds; the
    // caller holds the lock.
    static void RegisterLoadedObject(Object* object);
    // The factory's part: a non-zero identifier is used unchanged and entered
    // as the mode says; 0 takes the next runtime identifier.
    static void AssignInstanceIDForCreation(Object* object, InstanceID identifier, ObjectCreationMode mode);
    // The persistent manager gives the identifier of an object it is about to read.
    void SetInstanceID(InstanceID identifier) { m_InstanceID = identifier; }

    // ---- Destruction ------------------------------------------------------------------
    // Tells the event callbacks (kind 2), frees their entries, erases the identifier from
    // the map and sets it to 0. The caller holds the lock.
    static void UnregisterAndNotify(Object* object);
    // Runs the destructor and frees the memory under the label of bits 0-12.
    static void DestructAndFree(Object* object);

    // ---- Script twin ------------------------------------------------------------------
    ScriptingObject* GetScriptObject() const { return m_ScriptObject; }
    // For readers that do not hold the object-registry lock (any thread): pairs with the
    // release store of SetScriptObject, so a twin seen here is completely bound.
    ScriptingObject* GetScriptObjectAcquire() const
    {
        return std::atomic_ref<ScriptingObject*>(const_cast<ScriptingObject*&>(m_ScriptObject))
            .load(std::memory_order_acquire);
    }
    uint32_t GetScriptHandle() const { return m_ScriptHandle; }
    // With a script object: takes a strong handle for it and stores both; an earlier
    // binding is not released (bind only an object that has none, BindScriptObject).
    // With null: clears the bound script object's cached native address, frees the
    // handle and clears both fields.
    void SetScriptObject(ScriptingObject* scriptObject);

    // ---- Event callbacks (main thread) ------------------------------------------------
    // Puts a new entry at the front; a pair already present is added again.
    void AddEventCallback(ObjectEventCallback callback, void* userData);
    // Removes the first entry with both the callback and the user data.
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    // From the front; the next entry is read before each call, so a callback may remove
    // its own entry.
    void InvokeEventCallbacks(int eventKind);
    bool HasEventCallbacks() const { return m_EventIndex != nullptr; }

protected:
    void SetCachedClassID(ClassID classID);

private:
    void FreeEventCallbacks();

    InstanceID m_InstanceID;
    uint32_t m_Bits;
    EventCallbackEntry* m_EventIndex;
    uint32_t m_ScriptHandle;
    ScriptingObject* m_ScriptObject;
};

// ---- The object-registry lock ------------------------------------------------------------
// One recursive mutex over the instance-identifier map and the runtime counter.
void ObjectRegistryLock();
void ObjectRegistryUnlock();

class ObjectRegistryAutoLock
{
public:
    ObjectRegistryAutoLock() { ObjectRegistryLock(); }
    ~ObjectRegistryAutoLock() { ObjectRegistryUnlock(); }
    ObjectRegistryAutoLock(const ObjectRegistryAutoLock&) = delete;
    ObjectRegistryAutoLock& operator=(const ObjectRegistryAutoLock&) = delete;
};

// ---- The instance-identifier map -----------------------------------------------------------
typedef OpenHashMap<InstanceID, Object*> InstanceIDMap;
// Null before the start-up callbacks and after the shutdown callbacks.
InstanceIDMap* GetInstanceIDMap();
const int kInstanceIDMapExpectedObjects = 131072;
const InstanceID kInstanceIDMapEmptyKey = -1;
const InstanceID kInstanceIDMapErasedKey = -2;

// Locked; enters the object under the identifier it already holds. An identifier that
// the map already holds keeps its entry; the new object stays unregistered.
void RegisterInstanceIDLocked(Object* object);
// Moves the runtime counter to -10000 when it is above; the player calls it once, after
// the global managers are loaded.
void ResetRuntimeInstanceIDCounter();
// The caller holds the lock: identifiers that the map holds are overwritten with 0.
void ClearLoadedInstanceIDs(InstanceID* identifiers, int count);

// ---- Lookup and resolution -----------------------------------------------------------------
// Map lookup without the lock; null when the map does not exist yet.
inline Object* FindObjectByInstanceID(InstanceID identifier)
{
    InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->lookup(identifier, nullptr) : nullptr;
}
Object* FindObjectByInstanceIDLocked(InstanceID identifier);
// Main thread: null for 0; the map's entry; otherwise the persistent manager's load.
Object* PPtrToObject(InstanceID identifier);
// Null for identifiers of 0 or less; otherwise the persistent manager reads the object.
Object* LoadObjectByInstanceID(InstanceID identifier);
// Main thread: PPtrToObject; other threads: a locked lookup, then the persistent
// manager's load on the calling thread.
Object* ResolveInstanceIDThreadSafe(InstanceID identifier);
bool IsInstanceIDLoadable(InstanceID identifier);
void InstanceIDToSerializedIdentifier(InstanceID identifier, int32_t* fileIndex, LocalIdentifierInFile* localIdentifier);
InstanceID SerializedIdentifierToInstanceID(int32_t fileIdentifier, LocalIdentifierInFile pathIdentifier);

// ---- Destruction -------------------------------------------------------------------------
// Destroys an object completely: detaches a persistent one from its file, then under the
// lock tells its event callbacks, takes it out of the map, destructs and frees it.
void DeleteObject(Object* object);
// The same without the persistent-manager step.
void DeleteObjectUnderLock(Object* object);
// The locked part; the caller holds the lock.
void DeleteObjectInternal(Object* object);

// Raised around script calls from physics callbacks, animation events and validation;
// immediate destruction of components and game objects is refused meanwhile.
void SetImmediateDestroyForbidden(bool forbidden);
bool IsImmediateDestroyForbidden();

// ---- Script twins ----------------------------------------------------------------------------
// The script twin (OrmelEngine.Object) keeps, after the 16-byte script object header, the
// engine object's InstanceID and, in the word after it, the cached native address.
const int kScriptTwinInstanceIDOffset = 16;
const int kScriptTwinCachedPtrOffset = 24;
inline InstanceID& ScriptTwinInstanceID(ScriptingObject* twin)
{
    return *reinterpret_cast<InstanceID*>(reinterpret_cast<char*>(twin) + kScriptTwinInstanceIDOffset);
}
inline Object*& ScriptTwinCachedPtr(ScriptingObject* twin)
{
    return *reinterpret_cast<Object**>(reinterpret_cast<char*>(twin) + kScriptTwinCachedPtrOffset);
}
// The native side of the script API's object equality.
bool CompareBaseObjects(ScriptingObject* a, ScriptingObject* b);
// False for null; true when the twin caches a native address; otherwise whether its
// identifier resolves to an object that is not a script behaviour.
bool IsScriptObjectAlive(ScriptingObject* twin);

// ---- Process-wide structures made by start-up callbacks ---------------------------------------
// The pool of event-callback entries: 24-byte blocks, 4096-byte bubbles, on "PoolAlloc".
MemoryPool* GetEventManagerPool();

// Casts when the object's class is or derives from T's; null otherwise.
template <class T>
T* dynamic_pptr_cast(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}
