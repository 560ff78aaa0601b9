/*
 * Follows single objects from creation to deletion: how they enter the identifier map, what their
 * bit word and event callbacks hold, how a script twin is bound, and what references give before
 * and after the object is gone. Objects come from NewObject and go through DeleteObject, which
 * runs the callbacks and removes the identifier. The map, the callback log, the register count and
 * the installed hooks outlive a single test. Each test therefore clears the log it reads, compares
 * counts with a starting value, and restores the hooks it replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Core/BaseClasses/ObjectUnregisterCount.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "tests/Runtime/Core/BaseClasses/TestHooks.h"

namespace
{
// Identifier 0 asks for a fresh runtime identifier, which is negative and even. Any other value is
// given to the object as it stands, and the mode decides whether it also enters the map.
EditorExtension* NewObject(InstanceID identifier = 0, ObjectCreationMode mode = kCreateObjectDefault)
{
    return static_cast<EditorExtension*>(CreateObjectOfClass(kClassEditorExtension, identifier, kMemBaseObject, mode));
}

struct CallRecord
{
    std::string name;
    Object* sender;
    int kind;
};

// The callbacks are plain functions, so their log has to be static. It keeps its entries between
// tests, which is why a test clears it before use.
std::vector<CallRecord>& Calls()
{
    static std::vector<CallRecord> calls;
    return calls;
}

void RecordFirst(void* userData, Object* sender, int kind)
{
    Calls().push_back({"first", sender, kind});
}

void RecordAndRemoveSelf(void* userData, Object* sender, int kind)
{
    Calls().push_back({"second", sender, kind});
    // Takes its own entry out while the callbacks are being walked, so the walk must not depend on
    // the current entry once the call returns.
    sender->RemoveEventCallback(RecordAndRemoveSelf, userData);
}
}

TEST(Object, DestructionTellsEveryCallbackNewestFirstThenTheIdentifierIsGone)
{
    Calls().clear();
    EditorExtension* object = NewObject();
    // Read now, because the object cannot be asked after its deletion.
    InstanceID identifier = object->GetInstanceID();
    int userData = 0;
    object->AddEventCallback(RecordFirst, &userData);
    object->AddEventCallback(RecordAndRemoveSelf, &userData);

    LazyObjectPtr<EditorExtension> lazy;
    lazy.SetInstanceID(identifier);
    // The reference must not be resolved before the deletion. It then still holds the identifier,
    // and Resolve looks that up; a resolved one would hold the address of a destroyed object.
    EXPECT_TRUE(lazy.IsUnresolved());

    DeleteObject(object);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].name, "second");
    EXPECT_EQ(Calls()[1].name, "first");
    for (const CallRecord& call : Calls())
    {
        EXPECT_EQ(call.kind, kObjectEventWillDestroy);
        // Compares addresses only; the object behind them is gone by now.
        EXPECT_EQ(call.sender, object);
    }

    EXPECT_EQ(FindObjectByInstanceID(identifier), nullptr);
    EXPECT_EQ(PPtrToObject(identifier), nullptr);
    EXPECT_EQ(lazy.Resolve(), nullptr);
    EXPECT_TRUE(lazy.IsNull()) << "the unresolvable identifier is lost from the field";
    EXPECT_EQ(lazy.Resolve(), nullptr);
}

TEST(Object, LazyReferencesStoreTheResolvedAddressBack)
{
    EditorExtension* object = NewObject();
    LazyObjectPtr<EditorExtension> lazy;
    lazy.SetInstanceID(object->GetInstanceID());
    // An unresolved reference is the identifier's 32 bits with the lowest bit set as a mark. For
    // -12 that is 0xFFFFFFF4, stored as 0xFFFFFFF5. The cast to uint32_t keeps the sign from
    // filling the upper half of a 64-bit word, and the mark costs nothing because runtime
    // identifiers are even.
    EXPECT_EQ(lazy.GetRawValue(), (uintptr_t)(uint32_t)object->GetInstanceID() | 1u);
    EXPECT_EQ(lazy.GetInstanceID(), object->GetInstanceID());
    EXPECT_EQ(lazy.Resolve(), object);
    // The plain address has its lowest bit clear, which is how the two forms are told apart.
    EXPECT_EQ(lazy.GetRawValue(), (uintptr_t)object);
    EXPECT_EQ(lazy.GetInstanceID(), object->GetInstanceID());
    DeleteObject(object);
}

TEST(Object, EventCallbacksAreKeptPerPairAndInvokedWithTheirKind)
{
    Calls().clear();
    EditorExtension* object = NewObject();
    int userData = 0, other = 0;
    object->AddEventCallback(RecordFirst, &userData);
    // The same pair again makes a second entry and is not merged with the first, so one removal
    // leaves one behind. The single call recorded further down confirms it.
    object->AddEventCallback(RecordFirst, &userData);
    object->RemoveEventCallback(RecordFirst, &userData);
    EXPECT_TRUE(object->HasEventCallback(RecordFirst, &userData));
    EXPECT_FALSE(object->HasEventCallback(RecordFirst, &other));
    // The function matches but the user data does not, so nothing is removed.
    object->RemoveEventCallback(RecordFirst, &other);

    object->InvokeEventCallbacks(kObjectEventBecameInvisible);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].kind, kObjectEventBecameInvisible);

    object->RemoveEventCallback(RecordFirst, &userData);
    EXPECT_FALSE(object->HasEventCallbacks());
    DeleteObject(object);
}

TEST(Object, EventCallbackEntriesComeFromTheEventManagerPool)
{
    MemoryPool* pool = GetEventManagerPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetBlockSize(), 24);
    EXPECT_EQ(pool->GetBubbleSize(), 4096);
    EXPECT_EQ(pool->GetMemoryLabel(), kMemPoolAlloc);

    // The pool hands out the block freed last: the new entry takes it, and gives it back.
    EditorExtension* object = NewObject();
    int userData = 0;
    // Allocated and freed at once, just to learn which block the pool will hand out next.
    void* reused = pool->Allocate();
    pool->Deallocate(reused);
    object->AddEventCallback(RecordFirst, &userData);
    void* other = pool->Allocate();
    EXPECT_NE(other, reused) << "the entry holds the block";
    // This block has to go back before the entry does. The entry's block is then the one freed
    // last, and the next allocation returns it.
    pool->Deallocate(other);
    object->RemoveEventCallback(RecordFirst, &userData);
    EXPECT_EQ(pool->Allocate(), reused);
    pool->Deallocate(reused);
    DeleteObject(object);
}

TEST(Object, BitWordHoldsLabelHideFlagsPersistenceAndClass)
{
    EditorExtension* object = NewObject();
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_TRUE(object->IsAllocatorOwned());
    EXPECT_EQ(object->GetCachedClassID(), kClassEditorExtension);
    // The class identifier fills the bits from 20 up: for EditorExtension, 18 << 20 is 0x1200000.
    EXPECT_EQ(object->GetBits() >> 20, (uint32_t)kClassEditorExtension);
    EXPECT_EQ(object->GetBits() & (1u << 14), 0u);

    object->SetHideFlags(13);
    EXPECT_EQ(object->GetHideFlags(), 13);
    // The hide flags sit in bits 15 to 18, so 13 is stored as 0x68000.
    EXPECT_EQ((object->GetBits() >> 15) & 0xF, 13u);
    // 0x1F is one bit too wide. Without the mask its fifth bit would land on bit 19, the
    // persistent flag.
    object->SetHideFlags(0x1F);
    EXPECT_EQ(object->GetHideFlags(), 0xF) << "four bits only";
    object->SetPersistent(true);
    EXPECT_EQ(object->GetBits() & (1u << 19), 1u << 19);
    // Label and class are read again after their neighbours have changed, to show that the setters
    // touch only their own bits.
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(object->GetCachedClassID(), kClassEditorExtension);
    EXPECT_STREQ(object->GetClassName(), "EditorExtension");
    EXPECT_STREQ(object->GetName(), "");
    // Deleting a persistent object calls on the persistent manager, and this test installs no
    // hooks for it.
    object->SetPersistent(false);
    DeleteObject(object);
}

TEST(Object, PersistentObjectsAreForgottenByThePersistentManagerBeforeDestruction)
{
    RecordingPersistentManager persistentManager;
    EditorExtension* object = NewObject(2468);
    EXPECT_EQ(object->GetInstanceID(), 2468);
    object->SetPersistent(true);
    DeleteObject(object);
    ASSERT_EQ(RecordingPersistentManager::Forgets().size(), 1u);
    // The true is the markDestroyed argument: the object is being destroyed, not merely detached
    // from its file.
    EXPECT_EQ(RecordingPersistentManager::Forgets()[0], std::make_pair(InstanceID(2468), true));
    EXPECT_EQ(FindObjectByInstanceID(2468), nullptr);

    // A runtime object is nothing to the persistent manager.
    DeleteObject(NewObject());
    EXPECT_EQ(RecordingPersistentManager::Forgets().size(), 1u);
    // Null is accepted and does nothing.
    DeleteObject(nullptr);
}

namespace
{
// The twin's handle hooks: what the bound object shows its readers when the handle goes.
struct TwinHandleProbe
{
    static Object*& Bound()
    {
        static Object* object = nullptr;
        return object;
    }
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }
    static uint32_t New(ScriptingObject*) { return 77; }
    static void Free(uint32_t handle)
    {
        // Asks the bound object at the very moment its handle is freed, as a reader on another
        // thread might. "unseen" means that the pointer was already cleared by then.
        Seen().push_back(std::to_string(handle) + (Bound()->GetScriptObjectAcquire() == nullptr ? " unseen" : " seen"));
    }
};
}

// Nothing but the handle keeps a twin from the collector, and readers on other threads look for
// it without a lock: once the handle is gone, none may find it any more.
TEST(Object, AnUnboundTwinIsHiddenFromReadersBeforeItsHandleIsFreed)
{
    static const ScriptHandleHooks hooks = {TwinHandleProbe::New, TwinHandleProbe::Free};
    // The hooks are process-wide, so those found here are put back at the end.
    const ScriptHandleHooks* installed = GetScriptHandleHooks();
    SetScriptHandleHooks(&hooks);
    TwinHandleProbe::Seen().clear();
    // Plain zeroed memory serves as the twin. The test uses only its address and the slot for the
    // cached pointer.
    alignas(16) char twinMemory[32] = {};
    ScriptingObject* twin = reinterpret_cast<ScriptingObject*>(twinMemory);
    EditorExtension* object = NewObject();
    TwinHandleProbe::Bound() = object;
    // The link runs both ways. The test fills in the twin's side itself, and unbinding has to
    // clear both sides.
    ScriptTwinCachedPtr(twin) = object;
    object->SetScriptObject(twin);
    EXPECT_EQ(object->GetScriptHandle(), 77u);
    EXPECT_EQ(object->GetScriptObjectAcquire(), twin);

    object->SetScriptObject(nullptr);
    // One entry also shows that the handle was freed exactly once.
    EXPECT_EQ(TwinHandleProbe::Seen(), (std::vector<std::string>{"77 unseen"}));
    EXPECT_EQ(ScriptTwinCachedPtr(twin), nullptr);
    EXPECT_EQ(object->GetScriptHandle(), 0u);
    DeleteObject(object);
    EXPECT_EQ(TwinHandleProbe::Seen().size(), 1u) << "an unbound object frees no handle again";
    TwinHandleProbe::Bound() = nullptr;
    SetScriptHandleHooks(installed);
}

TEST(Object, CreationModesDecideWhetherAGivenIdentifierEntersTheMap)
{
    EditorExtension* mainThread = NewObject(100, kCreateObjectDefault);
    EXPECT_EQ(FindObjectByInstanceIDLocked(100), mainThread);

    // Loading thread: outside the map until the main thread registers it.
    EditorExtension* loaded = NewObject(102, kCreateObjectFromNonMainThread);
    EXPECT_EQ(loaded->GetInstanceID(), 102);
    EXPECT_EQ(loaded->GetCachedClassID(), kClassEditorExtension);
    EXPECT_EQ(FindObjectByInstanceID(102), nullptr);
    InstanceID identifiers[] = {100, 102, 104};
    {
        ObjectRegistryAutoLock lock;
        // Zeroes the identifiers the map already holds: 100 is taken and becomes 0, while 102 and
        // 104 stay. It has to come before the registration below, which would make 102 count as
        // taken too. Both steps run under one lock, so no other thread can change the map between
        // them.
        ClearLoadedInstanceIDs(identifiers, 3);
        Object::RegisterLoadedObject(loaded);
    }
    EXPECT_EQ(identifiers[0], 0);
    EXPECT_EQ(identifiers[1], 102);
    EXPECT_EQ(identifiers[2], 104);
    EXPECT_EQ(FindObjectByInstanceID(102), loaded);

    // Mode 2: the caller holds the lock.
    EditorExtension* underLock;
    {
        ObjectRegistryAutoLock lock;
        // This mode takes no lock of its own and relies on the one held here.
        underLock = NewObject(0, kCreateObjectDefaultNoLock);
    }
    EXPECT_LT(underLock->GetInstanceID(), 0);
    EXPECT_EQ(underLock->GetInstanceID() % 2, 0);
    EXPECT_EQ(FindObjectByInstanceID(underLock->GetInstanceID()), underLock);

    // An identifier the map holds keeps its entry.
    EditorExtension* duplicate = NewObject(100, kCreateObjectFromNonMainThread);
    RegisterInstanceIDLocked(duplicate);
    EXPECT_EQ(FindObjectByInstanceID(100), mainThread);
    // The duplicate gives up its identifier first. Deleting it as 100 would remove the map's entry
    // for mainThread, which is still alive.
    duplicate->SetInstanceID(0);
    DeleteObject(duplicate);
    EXPECT_EQ(FindObjectByInstanceID(100), mainThread);

    for (Object* object : {(Object*)mainThread, (Object*)loaded, (Object*)underLock})
        DeleteObject(object);
}

// The count that tells a walk over every object whether anything new could be found: it moves
// when an object becomes findable, not when a loading thread makes one outside the map or when
// objects are looked up or destroyed.
TEST(Object, TheRegisterCountMovesWhenAnObjectEntersTheMap)
{
    // The count covers the whole process, so only its growth from here can be tested.
    const uint32_t before = GetObjectRegisterCount();
    EditorExtension* made = NewObject();
    EXPECT_EQ(GetObjectRegisterCount(), before + 1);

    EditorExtension* loaded = NewObject(202, kCreateObjectFromNonMainThread);
    EXPECT_EQ(FindObjectByInstanceID(202), nullptr);
    EXPECT_EQ(GetObjectRegisterCount(), before + 1);
    {
        ObjectRegistryAutoLock lock;
        Object::RegisterLoadedObject(loaded);
    }
    EXPECT_EQ(GetObjectRegisterCount(), before + 2);

    EXPECT_EQ(FindObjectByInstanceID(202), loaded);
    DeleteObject(made);
    DeleteObject(loaded);
    // Deletion does not lower the count: it says how often objects have entered the map, not how
    // many are in it.
    EXPECT_EQ(GetObjectRegisterCount(), before + 2);
}

TEST(Object, ReferencesResolveByIdentifierAndClass)
{
    EditorExtension* object = NewObject();
    PPtr<EditorExtension> reference(object);
    PPtr<Object> base(reference);
    EXPECT_EQ(reference.GetInstanceID(), object->GetInstanceID());
    EXPECT_EQ((EditorExtension*)reference, object);
    EXPECT_EQ((Object*)base, object);
    EXPECT_TRUE(reference.IsValid());
    EXPECT_STREQ(PPtr<EditorExtension>::GetTypeString(), "PPtr<EditorExtension>");
    EXPECT_EQ(ResolveInstanceIDThreadSafe(object->GetInstanceID()), object);
    DeleteObject(object);
    // The reference holds an identifier and looks it up at each use, so after the deletion it
    // gives null and not a stale address.
    EXPECT_EQ((EditorExtension*)reference, nullptr);
    EXPECT_FALSE(reference.IsValid());
}

TEST(Object, ImmediateDestroyForbiddenIsAProcessWideFlag)
{
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    SetImmediateDestroyForbidden(true);
    EXPECT_TRUE(IsImmediateDestroyForbidden());
    // Set back for the tests that follow, since the flag is not tied to any object.
    SetImmediateDestroyForbidden(false);
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

TEST(Object, InstanceIDMapIsMadeForThePartsExpectedObjectCount)
{
    InstanceIDMap* map = GetInstanceIDMap();
    ASSERT_NE(map, nullptr);
    // The map reserves these two keys for empty and deleted slots, so no object may carry them.
    // Runtime identifiers start at -12 and go down, which keeps clear of both.
    EXPECT_EQ(map->empty_key(), -1);
    EXPECT_EQ(map->deleted_key(), -2);
    EXPECT_EQ(map->label(), kMemSTL);
    // A lower bound only, because the map may have grown with the objects of earlier tests.
    EXPECT_GE(map->bucket_count(), 32u);
}
