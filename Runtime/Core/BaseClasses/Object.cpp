#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/BaseClasses/ObjectUnregisterCount.h"

#include <atomic>
#include <new>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
const InstanceID kFirstRuntimeCounter = -10;
const InstanceID kRuntimeCounterAfterReset = -10000;
const int kEventPoolBlockSize = 24;
const int kEventPoolBubbleSize = 4096;

// Created by static initialisation and never destroyed: objects may be deleted by other
// static destructors at process end.
Mutex& RegistryMutex()
{
    alignas(Mutex) static char storage[sizeof(Mutex)];
    static Mutex* mutex = new (storage) Mutex();
    return *mutex;
}
// The lock exists before main runs, whatever the order of static initialisers.
Mutex& s_RegistryMutexAtStart = RegistryMutex();

// Guarded by the registry lock.
InstanceID s_LowestInstanceID = kFirstRuntimeCounter;
// Written by the start-up and shutdown callbacks only; read without the lock by lookups.
InstanceIDMap* s_InstanceIDMap = nullptr;
MemoryPool* s_EventPool = nullptr;
// Main thread: moved whenever an object leaves the map (see GetObjectUnregisterCount).
uint32_t s_ObjectUnregisterCount = 0;
// Moved whenever an object enters the map, under the registry lock and from any thread (the
// loading thread registers what it reads); read without it.
std::atomic<uint32_t> s_ObjectRegisterCount(0);
std::atomic<bool> s_ImmediateDestroyForbidden(false);

std::atomic<const PersistentManagerHooks*> s_PersistentManager(nullptr);
std::atomic<const ScriptHandleHooks*> s_ScriptHandles(nullptr);

// The object source's start-up callback: the class registry's tables, then the map.
void InitializeObjectSource()
{
    CreateClassRegistryTables();
    void* memory = MallocWithLabel(sizeof(InstanceIDMap), 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    InstanceIDMap* map = new (memory) InstanceIDMap(kInstanceIDMapExpectedObjects, kMemSTL);
    map->set_empty_key(kInstanceIDMapEmptyKey);
    map->set_deleted_key(kInstanceIDMapErasedKey);
    s_InstanceIDMap = map;
}

void CleanupObjectSource()
{
    if (s_InstanceIDMap != nullptr)
    {
        InstanceIDMap* map = s_InstanceIDMap;
        s_InstanceIDMap = nullptr;
        ++s_ObjectUnregisterCount;
        map->~InstanceIDMap();
        FreeWithLabel(map, kMemBaseObject);
    }
    DestroyClassRegistryTables();
}

void InitializeEventManagerPool()
{
    void* memory = MallocWithLabel(sizeof(MemoryPool), 16, kMemManager, kAllocateOptionNone, "", __LINE__);
    s_EventPool = new (memory) MemoryPool("EventManager", kEventPoolBlockSize, kEventPoolBubbleSize, kMemPoolAlloc);
}

void CleanupEventManagerPool()
{
    if (s_EventPool == nullptr)
        return;
    s_EventPool->~MemoryPool();
    FreeWithLabel(s_EventPool, kMemManager);
    s_EventPool = nullptr;
}

const bool s_ObjectSourceCallbacks = (AddStartupCallback(InitializeObjectSource, CleanupObjectSource, 0), true);
const bool s_EventPoolCallbacks = (AddStartupCallback(InitializeEventManagerPool, CleanupEventManagerPool, 0), true);

void InsertInMap(Object* object)
{
    if (s_InstanceIDMap == nullptr)
        return;
    s_InstanceIDMap->insert(object->GetInstanceID(), object);
    s_ObjectRegisterCount.fetch_add(1, std::memory_order_relaxed);
}
}

// ---- Neighbour hooks ----------------------------------------------------------------------------

void SetPersistentManagerHooks(const PersistentManagerHooks* hooks)
{
    s_PersistentManager.store(hooks, std::memory_order_release);
}

const PersistentManagerHooks* GetPersistentManagerHooks()
{
    return s_PersistentManager.load(std::memory_order_acquire);
}

void SetScriptHandleHooks(const ScriptHandleHooks* hooks)
{
    s_ScriptHandles.store(hooks, std::memory_order_release);
}

const ScriptHandleHooks* GetScriptHandleHooks()
{
    return s_ScriptHandles.load(std::memory_order_acquire);
}

// ---- Object -----------------------------------------------------------------------------------------

Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_InstanceID(0), m_Bits(label & kMemoryLabelMask), m_EventIndex(nullptr), m_ScriptHandle(0), m_ScriptObject(nullptr)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    if (allocator != nullptr && allocator->QueryBlockHeader(this) != nullptr)
        m_Bits |= kAllocatorOwnsBit;
}

Object::~Object()
{
    SetScriptObject(nullptr);
}

bool Object::MainThreadCleanup()
{
    return false;
}

void Object::AfterLoad(AfterLoadMode)
{
}

void Object::AfterLoadThreaded()
{
}

void Object::CheckConsistency()
{
}

void Object::Reset()
{
}

void Object::ResetDefaults()
{
}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*)
{
}

bool Object::SkipInUnusedAssetScan() const
{
    return false;
}

void Object::SetHideFlags(int flags)
{
    m_Bits = (m_Bits & ~kHideFlagsMask) | (((uint32_t)flags << kHideFlagsShift) & kHideFlagsMask);
}

int Object::GetRuntimeByteSize() const
{
    return 0;
}

ClassID Object::GetClassID() const
{
    return kClassID;
}

bool Object::IsScriptBacked() const
{
    return false;
}

void Object::TransferWrite(BinaryWriteTransfer&)
{
}

void Object::TransferRead(BinaryReadTransfer&)
{
}

void Object::TransferRemapPPtrs(ReferenceRemapTransfer&)
{
}

void Object::TransferTypeTree(TypeTreeBuilder&)
{
}

void Object::SetPersistent(bool persistent)
{
    if (persistent)
        m_Bits |= kPersistentBit;
    else
        m_Bits &= ~kPersistentBit;
}

void Object::SetCachedClassID(ClassID classID)
{
    m_Bits = (m_Bits & ((1u << kClassIDShift) - 1)) | ((uint32_t)classID << kClassIDShift);
}

const char* Object::GetClassName() const
{
    return ClassIDToClassName(GetClassID());
}

bool Object::IsDerivedFrom(ClassID classID) const
{
    return ::IsDerivedFrom(GetClassID(), classID);
}

// ---- Identifiers and registration ---------------------------------------------------------

void ObjectRegistryLock()
{
    RegistryMutex().Lock();
}

void ObjectRegistryUnlock()
{
    RegistryMutex().Unlock();
}

InstanceIDMap* GetInstanceIDMap()
{
    return s_InstanceIDMap;
}

void Object::AssignNewInstanceIDNoLock(Object* object)
{
    s_LowestInstanceID -= 2;
    object->m_InstanceID = s_LowestInstanceID;
    object->SetCachedClassID(object->GetClassID());
    InsertInMap(object);
}

void Object::AssignNewInstanceID(Object* object)
{
    ObjectRegistryAutoLock lock;
    AssignNewInstanceIDNoLock(object);
}

void Object::RegisterLoadedObject(Object* object)
{
    object->SetCachedClassID(object->GetClassID());
    InsertInMap(object);
}

void RegisterInstanceIDLocked(Object* object)
{
    ObjectRegistryAutoLock lock;
    InsertInMap(object);
}

void Object::AssignInstanceIDForCreation(Object* object, InstanceID identifier, ObjectCreationMode mode)
{
    if (identifier != 0)
    {
        object->m_InstanceID = identifier;
        object->SetCachedClassID(object->GetClassID());
        if (mode == kCreateObjectDefault)
        {
            ObjectRegistryAutoLock lock;
            InsertInMap(object);
        }
        else if (mode == kCreateObjectDefaultNoLock)
            InsertInMap(object);
        // Loading thread: entered when the main thread integrates the load.
        return;
    }
    if (mode == kCreateObjectDefaultNoLock)
        AssignNewInstanceIDNoLock(object);
    else
        AssignNewInstanceID(object);
}

void ResetRuntimeInstanceIDCounter()
{
    ObjectRegistryAutoLock lock;
    if (s_LowestInstanceID > kRuntimeCounterAfterReset)
        s_LowestInstanceID = kRuntimeCounterAfterReset;
}

void ClearLoadedInstanceIDs(InstanceID* identifiers, int count)
{
    if (s_InstanceIDMap == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        if (s_InstanceIDMap->find(identifiers[i]) != s_InstanceIDMap->end())
            identifiers[i] = 0;
}

// ---- Lookup and resolution ---------------------------------------------------------------------

Object* FindObjectByInstanceIDLocked(InstanceID identifier)
{
    ObjectRegistryAutoLock lock;
    return FindObjectByInstanceID(identifier);
}

Object* LoadObjectByInstanceID(InstanceID identifier)
{
    if (identifier <= 0)
        return nullptr;
    const PersistentManagerHooks* persistentManager = GetPersistentManagerHooks();
    if (persistentManager == nullptr || persistentManager->loadObjectByInstanceID == nullptr)
        return nullptr;
    return persistentManager->loadObjectByInstanceID(identifier);
}

uint32_t GetObjectUnregisterCount()
{
    return s_ObjectUnregisterCount;
}

uint32_t GetObjectRegisterCount()
{
    return s_ObjectRegisterCount.load(std::memory_order_relaxed);
}

Object* PPtrToObject(InstanceID identifier)
{
    if (identifier == 0)
        return nullptr;
    if (s_InstanceIDMap != nullptr)
    {
        InstanceIDMap::iterator found = s_InstanceIDMap->find(identifier);
        if (found != s_InstanceIDMap->end())
            return found->second;
    }
    return LoadObjectByInstanceID(identifier);
}

Object* ResolveInstanceIDThreadSafe(InstanceID identifier)
{
    if (Thread::CurrentThreadIsMainThread())
        return PPtrToObject(identifier);
    if (Object* object = FindObjectByInstanceIDLocked(identifier))
        return object;
    if (identifier == 0)
        return nullptr;
    const PersistentManagerHooks* persistentManager = GetPersistentManagerHooks();
    if (persistentManager == nullptr || persistentManager->loadObjectThreaded == nullptr)
        return nullptr;
    return persistentManager->loadObjectThreaded(identifier);
}

bool IsInstanceIDLoadable(InstanceID identifier)
{
    if (FindObjectByInstanceID(identifier) != nullptr)
        return true;
    const PersistentManagerHooks* persistentManager = GetPersistentManagerHooks();
    return persistentManager != nullptr && persistentManager->isInstanceIDLoadable != nullptr &&
           persistentManager->isInstanceIDLoadable(identifier);
}

void InstanceIDToSerializedIdentifier(InstanceID identifier, int32_t* fileIndex, LocalIdentifierInFile* localIdentifier)
{
    *fileIndex = 0;
    *localIdentifier = 0;
    const PersistentManagerHooks* persistentManager = GetPersistentManagerHooks();
    if (persistentManager != nullptr && persistentManager->instanceIDToSerializedIdentifier != nullptr)
        persistentManager->instanceIDToSerializedIdentifier(identifier, fileIndex, localIdentifier);
}

InstanceID SerializedIdentifierToInstanceID(int32_t fileIdentifier, LocalIdentifierInFile pathIdentifier)
{
    const PersistentManagerHooks* persistentManager = GetPersistentManagerHooks();
    if (persistentManager == nullptr || persistentManager->serializedIdentifierToInstanceID == nullptr)
        return 0;
    return persistentManager->serializedIdentifierToInstanceID(fileIdentifier, pathIdentifier);
}

// ---- Destruction -----------------------------------------------------------------------------------

void Object::FreeEventCallbacks()
{
    EventCallbackEntry* entry = m_EventIndex;
    m_EventIndex = nullptr;
    while (entry != nullptr)
    {
        EventCallbackEntry* next = entry->next;
        s_EventPool->Deallocate(entry);
        entry = next;
    }
}

void Object::UnregisterAndNotify(Object* object)
{
    if (object->m_EventIndex != nullptr)
    {
        object->InvokeEventCallbacks(kObjectEventWillDestroy);
        object->FreeEventCallbacks();
    }
    if (s_InstanceIDMap != nullptr)
        s_InstanceIDMap->erase(object->m_InstanceID);
    ++s_ObjectUnregisterCount;
    object->m_InstanceID = 0;
}

void Object::DestructAndFree(Object* object)
{
    MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void DeleteObjectInternal(Object* object)
{
    Object::UnregisterAndNotify(object);
    Object::DestructAndFree(object);
}

void DeleteObjectUnderLock(Object* object)
{
    if (object == nullptr)
        return;
    ObjectRegistryAutoLock lock;
    DeleteObjectInternal(object);
}

void ForgetPersistentObject(Object* object)
{
    if (object == nullptr || !object->IsPersistent())
        return;
    const PersistentManagerHooks* persistentManager = GetPersistentManagerHooks();
    if (persistentManager != nullptr && persistentManager->forgetObject != nullptr)
        persistentManager->forgetObject(object->GetInstanceID(), true);
    object->SetPersistent(false);
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    ForgetPersistentObject(object);
    DeleteObjectUnderLock(object);
}

void SetImmediateDestroyForbidden(bool forbidden)
{
    s_ImmediateDestroyForbidden.store(forbidden, std::memory_order_relaxed);
}

bool IsImmediateDestroyForbidden()
{
    return s_ImmediateDestroyForbidden.load(std::memory_order_relaxed);
}

// ---- Event callbacks ---------------------------------------------------------------------------------

MemoryPool* GetEventManagerPool()
{
    return s_EventPool;
}

void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    void* block = s_EventPool != nullptr ? s_EventPool->Allocate(sizeof(EventCallbackEntry)) : nullptr;
    if (block == nullptr)
        return;
    m_EventIndex = new (block) EventCallbackEntry{userData, m_EventIndex, callback};
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    for (EventCallbackEntry** link = &m_EventIndex; *link != nullptr; link = &(*link)->next)
    {
        EventCallbackEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            s_EventPool->Deallocate(entry);
            return;
        }
    }
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    for (const EventCallbackEntry* entry = m_EventIndex; entry != nullptr; entry = entry->next)
        if (entry->callback == callback && entry->userData == userData)
            return true;
    return false;
}

void Object::InvokeEventCallbacks(int eventKind)
{
    EventCallbackEntry* entry = m_EventIndex;
    while (entry != nullptr)
    {
        EventCallbackEntry* next = entry->next;
        entry->callback(entry->userData, this, eventKind);
        entry = next;
    }
}

// ---- Script twins ---------------------------------------------------------------------------------------

void Object::SetScriptObject(ScriptingObject* scriptObject)
{
    const ScriptHandleHooks* handles = GetScriptHandleHooks();
    // Released, for the unlocked readers of GetScriptObjectAcquire.
    std::atomic_ref<ScriptingObject*> published(m_ScriptObject);
    if (scriptObject != nullptr)
    {
        m_ScriptHandle = handles != nullptr ? handles->handleNew(scriptObject) : 0;
        published.store(scriptObject, std::memory_order_release);
        return;
    }
    ScriptingObject* twin = m_ScriptObject;
    if (twin == nullptr)
        return;
    ScriptTwinCachedPtr(twin) = nullptr;
    // Hidden from the unlocked readers before the handle, the one thing that keeps the twin
    // from the collector, goes: a reader that found it afterwards could find it collected.
    published.store(nullptr, std::memory_order_release);
    const uint32_t handle = m_ScriptHandle;
    m_ScriptHandle = 0;
    if (handles != nullptr && handle != 0)
        handles->handleFree(handle);
}

bool IsScriptObjectAlive(ScriptingObject* twin)
{
    if (twin == nullptr)
        return false;
    if (ScriptTwinCachedPtr(twin) != nullptr)
        return true;
    Object* object = PPtrToObject(ScriptTwinInstanceID(twin));
    // A script behaviour is alive only through its cached address.
    return object != nullptr && object->GetClassID() != kClassBrevixBehaviour;
}

bool CompareBaseObjects(ScriptingObject* a, ScriptingObject* b)
{
    bool aIsNull = !IsScriptObjectAlive(a);
    bool bIsNull = !IsScriptObjectAlive(b);
    if (aIsNull || bIsNull)
        return aIsNull && bIsNull;
    return ScriptTwinInstanceID(a) == ScriptTwinInstanceID(b);
}

// EditorExtension: class 18, base Object, concrete; the object base owns it, so its
// implementation sits with the object source, which every program that has objects links.
ORMEL_IMPLEMENT_CLASS(EditorExtension, nullptr, nullptr, nullptr);
