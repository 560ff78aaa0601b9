// The object activation queue: the class groups, the script behaviours' execution order,
// objects destroyed while queued, sorting by identifier and registering loaded objects.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "support/GameObjectTestSupport.h"

using Ormel::GameObject;

namespace
{
// Fills an activation queue with objects in mixed orders, runs it, and checks the order through
// the recorded events or through the queue's groups, which are numbered from 0 to 7. A run leaves
// its entries in the groups, already sorted, so tests can inspect them until Clear is called.
// Events() is shared, so tests that compare the whole list clear it just before the run.
// Components go with their holder in DestroyHierarchy, while other objects have to be deleted one
// by one.
typedef std::vector<std::string> Strings;

// The cast is unchecked, so T::kClassID has to be the number under which T itself is registered.
template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// A component listed on the game object but not told anything.
template <class T>
T* OnGameObject(GameObject* gameObject)
{
    T* component = Make<T>();
    gameObject->AppendComponent(component);
    return component;
}
}

TEST(ObjectActivationQueue, GroupsRunInTheirOrderWhateverTheOrderOfAdding)
{
    GameObject* holder = MakeGameObject("holder", {}, false);
    // The groups of these objects are 7, 5, 4, 6, 3, 2, 1 and 0 in turn, nearly the reverse of the
    // expected order, so running them as added could not pass.
    std::vector<Object*> objects = {OnGameObject<ScriptComponent>(holder), OnGameObject<AnimatorComponent>(holder),
                                    OnGameObject<ListenerComponent>(holder), Make<TerrainDataObject>(),
                                    OnGameObject<CanvasComponent>(holder), OnGameObject<RigidbodyComponent>(holder),
                                    Make<AssetObject>(), Make<ManagerObject>()};
    ObjectActivationQueue queue;
    queue.Reserve(4);
    for (Object* object : objects)
        queue.Add(*object);
    // Cleared after the objects are made and added, so that only the run's own events are
    // compared.
    Events().clear();
    queue.Run(kAfterLoadInstantiate);
    // An event gives the game object's name, a slash, the class, the call and the mode. Objects on
    // no game object have nothing before the slash. The 4 goes with kAfterLoadInstantiate;
    // kAfterLoadFromDisk shows as 1 further down.
    EXPECT_EQ(Events(), (Strings{"/AudioManager AfterLoad 4", "/Material AfterLoad 4", "holder/Rigidbody AfterLoad 4",
                                 "holder/Canvas AfterLoad 4", "holder/MeshFilter AfterLoad 4", "holder/Animator AfterLoad 4",
                                 "/TerrainData AfterLoad 4", "holder/BrevixBehaviour AfterLoad 4"}));

    // The group follows from the class number alone, without an object or a queue. Rigidbody2D is
    // in 2 and CircleCollider2D in 4, so bodies are activated before the colliders.
    struct Case
    {
        ClassID classID;
        int group;
    } cases[] = {{kClassTimeManager, 0},      {kClassMesh, 1},     {kClassRigidbody2D, 2}, {kClassCanvas, 3},
                 {kClassGameObject, 4},       {kClassRectTransform, 4}, {kClassCircleCollider2D, 4},
                 {kClassCamera, 4},           {kClassAnimator, 5}, {kClassTerrainData, 6}, {kClassBrevixBehaviour, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ObjectActivationQueue::GroupOfClass(c.classID), c.group) << c.classID;

    // The holder frees its components below, so deleting them here as well would free them twice.
    for (Object* object : objects)
        if (!object->IsDerivedFrom(kClassComponent))
            DeleteObject(object);
    DestroyHierarchy(holder);
}

TEST(ObjectActivationQueue, ScriptBehavioursRunByExecutionOrderThenOlderFirst)
{
    GameObject* holder = MakeGameObject("scripts", {kClassBrevixBehaviour, kClassBrevixBehaviour, kClassBrevixBehaviour}, false);
    ScriptComponent* first = static_cast<ScriptComponent*>(holder->GetComponentAtIndex(1));
    ScriptComponent* second = static_cast<ScriptComponent*>(holder->GetComponentAtIndex(2));
    ScriptComponent* third = static_cast<ScriptComponent*>(holder->GetComponentAtIndex(3));
    // Only this one gets an order of its own; the other two stay equal, which leaves their place
    // to the identifiers.
    second->executionOrder = -100;
    ListenerComponent* listener = OnGameObject<ListenerComponent>(holder);

    ObjectActivationQueue queue;
    // The third script is added before the first and the listener last, so neither the order among
    // equals nor the groups can come from the order of adding.
    for (Object* object : std::vector<Object*>{third, first, second, listener})
        queue.Add(*object);
    queue.Run(kAfterLoadInstantiate);
    const dynamic_array<ObjectActivationQueue::Entry>& scripts = queue.GetGroup(7);
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0].object, second);
    // Equal orders: the higher identifier, made first at run time, runs first.
    EXPECT_GT(first->GetInstanceID(), third->GetInstanceID());
    EXPECT_EQ(scripts[1].object, first);
    EXPECT_EQ(scripts[2].object, third);
    // The listener is in group 4 and runs ahead of every script in group 7, even the one with
    // order -100.
    EXPECT_EQ(Events().front(), "scripts/MeshFilter AfterLoad 4");
    DestroyHierarchy(holder);
}

// More behaviours than the sort keys on the stack: the same order as for a few.
TEST(ObjectActivationQueue, ManyScriptBehavioursAreOrderedAsAFewAre)
{
    GameObject* holder = MakeGameObject("many", {}, false);
    std::vector<ScriptComponent*> scripts;
    for (int i = 0; i < 21; ++i)
    {
        scripts.push_back(OnGameObject<ScriptComponent>(holder));
        // The orders repeat as -2, 0, 2, -1, 1, so 21 scripts give -2 five times and the other
        // values four times each, with many ties to settle.
        scripts.back()->executionOrder = (i * 7) % 5 - 2;
    }
    ObjectActivationQueue queue;
    // Since 8 and 21 share no factor, stepping by 8 adds each script exactly once in a shuffled
    // order: 0, 8, 16, 3 and so on.
    for (size_t i = 0; i < scripts.size(); ++i)
        queue.Add(*scripts[(i * 8) % scripts.size()]);
    queue.Run(kAfterLoadInstantiate);
    const dynamic_array<ObjectActivationQueue::Entry>& run = queue.GetGroup(7);
    ASSERT_EQ(run.size(), scripts.size());
    for (size_t i = 1; i < run.size(); ++i)
    {
        const int before = static_cast<ScriptComponent*>(run[i - 1].object)->executionOrder;
        const int after = static_cast<ScriptComponent*>(run[i].object)->executionOrder;
        // Identifiers must fall strictly within equal orders, so a script listed twice in a row
        // would fail here although the size might still be right.
        EXPECT_TRUE(before < after || (before == after && run[i - 1].instanceID > run[i].instanceID)) << i;
    }
    DestroyHierarchy(holder);
}

TEST(ObjectActivationQueue, ObjectsDestroyedWhileQueuedAreSkipped)
{
    AssetObject* kept = Make<AssetObject>();
    AssetObject* destroyed = Make<AssetObject>();
    ObjectActivationQueue queue;
    queue.Add(*kept);
    queue.Add(*destroyed);
    // Any pointer the queue kept now dangles, so the run has to notice the loss without reading
    // through it.
    DeleteObject(destroyed);
    Events().clear();
    queue.Run(kAfterLoadFromDisk);
    EXPECT_EQ(Events(), Strings{"/Material AfterLoad 1"});
    // Running does not empty the groups; Clear does.
    queue.Clear();
    EXPECT_TRUE(queue.GetGroup(1).empty());
    DeleteObject(kept);
}

TEST(ObjectActivationQueue, SortedRunsGoByIdentifierAndLoadedObjectsAreRegistered)
{
    // Read on a loading thread: given identifiers, not yet in the map.
    std::vector<Object*> loaded;
    // The identifiers are given out of order, so that the sorted run has something to rearrange.
    for (InstanceID identifier : {40, 20, 30})
        loaded.push_back(CreateObjectOfClass(kClassMaterial, identifier, kMemBaseObject, kCreateObjectFromNonMainThread));
    ObjectActivationQueue queue;
    for (Object* object : loaded)
        queue.Add(*object);
    EXPECT_EQ(FindObjectByInstanceID(20), nullptr);
    // Registration comes before the run, so the objects can already be found by identifier when
    // their after-load calls are made.
    queue.RegisterAll();
    for (Object* object : loaded)
        EXPECT_EQ(FindObjectByInstanceID(object->GetInstanceID()), object);

    Events().clear();
    // This run goes from low to high identifiers, the opposite of how equal script behaviours are
    // ordered.
    queue.RunSorted(kAfterLoadFromDisk);
    const dynamic_array<ObjectActivationQueue::Entry>& assets = queue.GetGroup(1);
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0].instanceID, 20);
    EXPECT_EQ(assets[1].instanceID, 30);
    EXPECT_EQ(assets[2].instanceID, 40);
    // The three events carry the same text, so they show only that each object was called; the
    // order is read from the group.
    EXPECT_EQ(EventsWith("/Material").size(), 3u);
    for (Object* object : loaded)
        DeleteObject(object);
}
