/*
 * Finds which loaded objects are still reachable and destroys the rest in one batch.
 * CollectUnusedAssets lists the loaded objects, marks the roots, maps the remaining identifiers to
 * list indices and then follows references until nothing new is marked. References from an
 * object's data arrive through GenerateInstanceID and those from scripts through MarkFromScript;
 * both end in Mark, which puts the object on a work stack. The list holds raw pointers and the
 * stack holds indices into it, so objects must not be freed, nor entries moved, while marking
 * runs.
 */
#include "Runtime/Misc/UnusedAssetCollection.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Core/Transfer/ReferenceRemapTransfer.h"

namespace
{
// Null until a walk is installed; until then script references are left out even when the caller
// asks for them. Only the pointer is kept, so the table must outlive its use.
const UnusedAssetScriptWalk* s_ScriptWalk = nullptr;

// One word holds the class in the low 29 bits, the mark in bit 29 and the persistent flag in bit
// 30, so the class must be masked out before it is compared.
const uint32_t kClassBits = (1u << 29) - 1;
const uint32_t kMarkedBit = 1u << 29;
const uint32_t kPersistentBit = 1u << 30;
// Below this every positive identifier is looked up by direct index instead of hashing.
const InstanceID kDirectIndexLimit = 64000;

// Survive when reached, but their references are not followed.
bool IsInSkipSet(ClassID classID)
{
    switch (classID)
    {
        case 27: case 28: case 43: case 78: case 84: case 89: case 94: case 115: case 117:
        case 142: case 147: case 149: case 150: case 158: case 171:
            return true;
        default:
            return false;
    }
}

struct Candidate
{
    Object* object;
    uint32_t bits;
};

class Collector : public GenerateIDFunctor
{
public:
    std::vector<Candidate> candidates;
    // The instance-identifier map's scheme: no identifier is ever -1 or -2.
    OpenHashMap<InstanceID, int32_t> map{0, kMemTempAlloc};
    // Indexed by instance identifier; -1 means no candidate has that identifier.
    std::vector<int32_t> direct;
    bool hasDirect = false;
    // Indices of objects that are marked but whose references have not been followed yet.
    std::vector<int32_t> stack;

    Collector()
    {
        map.set_empty_key(kInstanceIDMapEmptyKey);
        map.set_deleted_key(kInstanceIDMapErasedKey);
    }

    // Returns the index in the candidate list, or -1 for null, for roots, for scene objects taken
    // off the list and for anything not loaded. With a highest identifier of 120 the direct table
    // has 121 slots, so 500 falls outside it and gives -1.
    int32_t Lookup(InstanceID id) const
    {
        if (id == 0)
            return -1;
        if (id > 0 && hasDirect)
            return (size_t)id < direct.size() ? direct[id] : -1;
        return map.lookup(id, -1);
    }
    // Takes an index because the roots are marked before the identifier map exists. The bit is set
    // before the push, and Mark turns away marked entries, so an object is followed at most once
    // and circular references end.
    void MarkIndex(int32_t index)
    {
        Candidate& entry = candidates[index];
        entry.bits |= kMarkedBit;
        if (!IsInSkipSet((ClassID)(entry.bits & kClassBits)))
            stack.push_back(index);
    }
    void Mark(InstanceID id)
    {
        int32_t index = Lookup(id);
        if (index < 0 || (candidates[index].bits & kMarkedBit) != 0)
            return;
        MarkIndex(index);
    }
    // Returns the identifier unchanged, so the remapping pass reports each reference without
    // redirecting it.
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags) override
    {
        Mark(identifier);
        return identifier;
    }
    static void MarkFromScript(InstanceID identifier, void* self) { static_cast<Collector*>(self)->Mark(identifier); }
};

// Roots survive without being referenced. A persistent object needs the don't-save flag, unless it
// is an asset bundle, which is always a root. Of the others, components are roots.
bool IsRoot(Object* object, ClassID classID, bool persistent)
{
    bool dontSave = (object->GetHideFlags() & kDontSave) != 0;
    if (persistent || classID == kClassAssetBundle)
        return classID == kClassAssetBundle || dontSave;
    // A behaviour whose game object cannot be found is not kept by its class alone: it must be
    // referenced or carry the don't-save flag.
    if (classID == kClassBrevixBehaviour)
        return PPtrToObject(static_cast<Ormel::Component*>(object)->GetGameObjectInstanceID()) != nullptr || dontSave;
    return IsDerivedFrom(classID, kClassComponent) || dontSave;
}

double Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Each found object is unregistered and freed under one hold of the registry lock; the
// persistent manager keeps its record, so the identifier can be loaded again.
void DestroyObjectsByInstanceID(const InstanceID* identifiers, size_t count)
{
    ObjectRegistryAutoLock lock;
    for (size_t i = 0; i < count; ++i)
    {
        // Looked up again by identifier, so an object that is already gone when its turn comes is
        // skipped instead of freed twice.
        Object* object = FindObjectByInstanceIDLocked(identifiers[i]);
        if (object == nullptr)
            continue;
        Object::UnregisterAndNotify(object);
        Object::DestructAndFree(object);
    }
}

size_t LoadedObjectCount()
{
    InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->size() : 0;
}
}

void SetUnusedAssetScriptWalk(const UnusedAssetScriptWalk* walk)
{
    s_ScriptWalk = walk;
}

void CollectUnusedAssets(bool includeScriptReferences)
{
    typedef std::chrono::steady_clock Clock;
    Clock::time_point start = Clock::now();
    Collector collector;
    const bool scripts = includeScriptReferences && s_ScriptWalk != nullptr;

    // Phase 1: candidates and roots.
    Clock::time_point findStart = Clock::now();
    size_t loadedAtStart = LoadedObjectCount();
    collector.candidates.reserve(loadedAtStart);
    if (InstanceIDMap* map = GetInstanceIDMap())
        for (InstanceIDMap::iterator it = map->begin(); it != map->end(); ++it)
        {
            Object* object = it->second;
            uint32_t bits = (uint32_t)object->GetCachedClassID() & kClassBits;
            if (object->IsPersistent())
                bits |= kPersistentBit;
            collector.candidates.push_back({object, bits});
        }
    std::vector<Candidate>& list = collector.candidates;
    size_t n = list.size();
    for (size_t j = 0; j < n;)
    {
        ClassID classID = (ClassID)(list[j].bits & kClassBits);
        bool persistent = (list[j].bits & kPersistentBit) != 0;
        // Scene game objects and transforms leave the list, so they are neither destroyed nor
        // followed. The last entry fills the gap and j stays put, since that entry has not been
        // examined: with n at 5 and j at 1, entry 4 moves to 1 and is tested next.
        if (!persistent && (classID == kClassGameObject || classID == kClassTransform))
        {
            list[j] = list[n - 1];
            --n;
            continue;
        }
        // The index is final at this point, because later removals only change entries at or after
        // the next j.
        if (IsRoot(list[j].object, classID, persistent))
            collector.MarkIndex((int32_t)j);
        ++j;
    }
    list.resize(n);
    Clock::time_point findEnd = Clock::now();

    // Phase 2: identifiers of the unmarked candidates to their indices.
    InstanceID maximum = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // Roots are already marked, so they need no entry; a reference to one finds nothing and is
        // ignored.
        if (list[i].bits & kMarkedBit)
            continue;
        InstanceID id = list[i].object->GetInstanceID();
        if (id <= 0)
            collector.map.insert(id, (int32_t)i);
        else if (id > maximum)
            maximum = id;
    }
    // The highest positive identifier decides for all positive ones: 1200 gives a table of 1201
    // slots, while a single 70000 sends them all to the hash map. Negative identifiers are hashed
    // in both cases.
    if (maximum >= kDirectIndexLimit)
    {
        for (size_t i = 0; i < n; ++i)
            if (!(list[i].bits & kMarkedBit) && list[i].object->GetInstanceID() > 0)
                collector.map.insert(list[i].object->GetInstanceID(), (int32_t)i);
    }
    else
    {
        collector.hasDirect = true;
        collector.direct.assign((size_t)maximum + 1, -1);
        for (size_t i = 0; i < n; ++i)
            if (!(list[i].bits & kMarkedBit) && list[i].object->GetInstanceID() > 0)
                collector.direct[list[i].object->GetInstanceID()] = (int32_t)i;
    }
    Clock::time_point mappingEnd = Clock::now();

    // Phase 3: mark from the managers, the script statics and the work stack.
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
        if (Object* manager = GetManagerFromContext(slot))
            collector.Mark(manager->GetInstanceID());
    // Each walk that is begun is ended once, at the bottom of a round, before the next begins.
    void* walk = nullptr;
    if (scripts)
    {
        walk = s_ScriptWalk->begin(n * 2, Collector::MarkFromScript, &collector);
        s_ScriptWalk->fromStatics(walk);
    }
    ReferenceRemapTransfer transfer(0x2002000, false);
    transfer.SetGenerateIDFunctor(&collector);
    for (;;)
    {
        while (!collector.stack.empty())
        {
            int32_t index = collector.stack.back();
            collector.stack.pop_back();
            Object* object = list[index].object;
            object->TransferRemapPPtrs(transfer);
            // Data references were followed just above; this adds what the behaviour's script
            // object holds.
            if (scripts && (ClassID)(list[index].bits & kClassBits) == kClassBrevixBehaviour)
                s_ScriptWalk->fromObject(walk, object->GetInstanceID());
        }
        if (!scripts)
            break;
        // The script walk reports what it reaches in batches, the last one when it ends: what
        // that marks is not followed yet. A prefab held only by a script field would keep its
        // game object and lose its transform and components, and the survivor would point at
        // freed memory. Another round follows them, with a walk of its own for their scripts.
        s_ScriptWalk->end(walk);
        walk = nullptr;
        // An empty stack means the ended walk marked nothing that needs following. The rounds must
        // come to an end, because each further one needs a newly marked object and marks are never
        // cleared.
        if (collector.stack.empty())
            break;
        walk = s_ScriptWalk->begin(n * 2, Collector::MarkFromScript, &collector);
    }
    Clock::time_point markEnd = Clock::now();
    // A changed count means that objects appeared or vanished during marking, so the list no
    // longer matches what is loaded. This is only reported; the deletion still goes ahead.
    if (LoadedObjectCount() != loadedAtStart)
        ReportLogMessage("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.",
                         0, __FILE__, __LINE__, kLogModeError, 0, 0);

    // Phase 4: destroy the unmarked in one batch; its time leaves out the check above.
    Clock::time_point deleteStart = Clock::now();
    std::vector<InstanceID> doomed;
    for (size_t i = 0; i < n; ++i)
        if (!(list[i].bits & kMarkedBit))
            doomed.push_back(list[i].object->GetInstanceID());
    DestroyObjectsByInstanceID(doomed.data(), doomed.size());
    Clock::time_point deleteEnd = Clock::now();
    size_t loadedAfterDelete = LoadedObjectCount();
    // Runs once the unused objects are gone; its time counts in the total but not in the delete
    // figure.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->UnloadUnusedSerializedFiles();
    Clock::time_point end = Clock::now();

    // The first number is the difference of two counts, not the size of the batch: 5000 at the
    // start and 4200 afterwards prints 800, and objects loaded during marking would lower it.
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 (int)(loadedAtStart - loadedAfterDelete), (int)LoadedObjectCount());
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                 Milliseconds(start, end), Milliseconds(findStart, findEnd), Milliseconds(findEnd, mappingEnd),
                 Milliseconds(mappingEnd, markEnd), Milliseconds(deleteStart, deleteEnd));
}
