// Vertex welding, and dependency lists with their links, removals and notification walk.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Scene/ObjectDependency.h"
#include "Runtime/Scene/WeldVertices.h"
#include "support/GameObjectTestSupport.h"

namespace
{
// The copy gives the checks a standard container, which the test library can compare and print.
template <class T>
std::vector<T> ToVector(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

// The comparison is exact, without a tolerance. Zero and negative zero count as equal, and a
// position containing NaN is not even equal to itself.
bool SamePosition(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(WeldVertices, MergesEqualPositionsAndRewritesIndices)
{
    dynamic_array<Vector3f> positions{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    dynamic_array<uint16_t> indices{0, 1, 2};
    dynamic_array<uint16_t> remap;
    // The remap table has one entry for each old vertex and holds its new number. Vertex 2 repeats
    // vertex 0, so it maps to 0, and the index that named it is rewritten to match. The positions
    // are compacted in place.
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_TRUE(SamePosition(positions[0], {0, 0, 0}));
    EXPECT_TRUE(SamePosition(positions[1], {1, 0, 0}));
    EXPECT_EQ(ToVector(remap), (std::vector<uint16_t>{0, 1, 0}));
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 1, 0}));
}

TEST(WeldVertices, OutputKeepsFirstOccurrenceOrderOverManyVertices)
{
    // A 40 x 40 grid of quads, four corners each: 1681 distinct positions out of 6400.
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices;
    const int size = 40;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Each quad adds its own four corners, so neighbouring quads repeat the ones they
            // share. The total of 6400 still fits a 16-bit index.
            uint16_t base = (uint16_t)positions.size();
            positions.push_back({(float)x, 0, (float)y});
            positions.push_back({(float)x + 1, 0, (float)y});
            positions.push_back({(float)x, 0, (float)y + 1});
            positions.push_back({(float)x + 1, 0, (float)y + 1});
            for (uint16_t i : {0, 1, 2, 2, 1, 3})
                indices.push_back((uint16_t)(base + i));
        }
    // Welding overwrites both arrays, so copies are kept to compare the result with.
    dynamic_array<Vector3f> original = positions;
    dynamic_array<uint16_t> originalIndices = indices;
    dynamic_array<uint16_t> remap;
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), (size_t)(size + 1) * (size + 1));
    ASSERT_EQ(remap.size(), original.size());
    // This counts the new vertices seen so far. The first quad maps to 0, 1, 2, 3. The next one
    // shares its left side with it and maps to 1, 4, 3, 5: two old numbers and the next two new
    // ones. A larger number than the counter would mean an output out of order.
    uint16_t nextNew = 0;
    for (size_t i = 0; i < original.size(); ++i)
    {
        ASSERT_TRUE(SamePosition(positions[remap[i]], original[i])) << i;
        // A vertex is either new (the next output) or an earlier one.
        ASSERT_LE(remap[i], nextNew);
        if (remap[i] == nextNew)
            ++nextNew;
    }
    // After the rewrite each index must still lead to the position it named before, so no triangle
    // has moved.
    for (size_t i = 0; i < indices.size(); ++i)
        ASSERT_TRUE(SamePosition(positions[indices[i]], original[originalIndices[i]]));
}

TEST(WeldVertices, NothingChangesWhenAllDistinctOrInputIsRefused)
{
    dynamic_array<Vector3f> positions{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    dynamic_array<uint16_t> indices{3, 2, 1, 0, 1, 2};
    dynamic_array<uint16_t> remap;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 4u);
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{3, 2, 1, 0, 1, 2}));
    // False means that nothing was merged, but the remap table is still filled, here with each
    // vertex mapped to itself.
    EXPECT_EQ(ToVector(remap), (std::vector<uint16_t>{0, 1, 2, 3}));

    dynamic_array<Vector3f> none;
    dynamic_array<uint16_t> noIndices;
    // The table still holds four entries from the call before, so this also shows that old content
    // is cleared.
    EXPECT_FALSE(WeldVertices(none, noIndices, remap));
    EXPECT_TRUE(remap.empty());

    // An index that names no vertex: refused, nothing merged.
    dynamic_array<Vector3f> twice{{1, 1, 1}, {1, 1, 1}};
    dynamic_array<uint16_t> badIndices{0, 1, 2};
    // The two positions are equal and could be merged, but index 2 is outside the two vertices.
    // The call has to find that before it changes anything, and it leaves a remap table that maps
    // each vertex to itself.
    EXPECT_FALSE(WeldVertices(twice, badIndices, remap));
    EXPECT_EQ(twice.size(), 2u);
    EXPECT_EQ(ToVector(badIndices), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(ToVector(remap), (std::vector<uint16_t>{0, 1}));
}

TEST(WeldVertices, VertexLimitIsSixtyFiveThousandFiveHundredAndThirtySix)
{
    // Index 65535 names the last vertex at the limit. All positions are equal, so both indices end
    // up as 0.
    dynamic_array<uint16_t> indices{0, 65535};
    dynamic_array<uint16_t> remap;
    static_assert(kMaxWeldVertices == 65536, "every index of a 16-bit index buffer may be welded");
    dynamic_array<Vector3f> atLimit(kMaxWeldVertices, Vector3f(2, 2, 2));
    EXPECT_TRUE(WeldVertices(atLimit, indices, remap));
    EXPECT_EQ(atLimit.size(), 1u);
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 0}));

    dynamic_array<Vector3f> overLimit(kMaxWeldVertices + 1, Vector3f(2, 2, 2));
    indices = {0, 1};
    // One vertex more is refused. Unlike the refusal for a bad index, this one leaves the remap
    // table empty, so a caller can't rely on its size after a false result.
    EXPECT_FALSE(WeldVertices(overLimit, indices, remap));
    EXPECT_EQ(overLimit.size(), kMaxWeldVertices + 1);
    EXPECT_TRUE(remap.empty());
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 1}));
}

// Every invariant of a list: nodes point at their entries, linked entries at each other.
void ExpectConsistent(const ObjectDependencyList& list)
{
    for (size_t i = 0; i < list.entries.size(); ++i)
    {
        const ObjectDependencyEntry& entry = list.entries[i];
        // The value -1 marks an entry whose peer is a node; with other values the peer is a list.
        // The untyped pointer may only be cast after this test.
        if (entry.mirrorIndex == -1)
        {
            const ObjectDependencyNode* node = static_cast<const ObjectDependencyNode*>(entry.peer);
            EXPECT_EQ(node->list, &list);
            EXPECT_EQ(node->index, (int32_t)i);
        }
        else
        {
            const ObjectDependencyList* peer = static_cast<const ObjectDependencyList*>(entry.peer);
            // The range is checked with an assertion that ends the function, because the next
            // lines index with the value. A negative number turns into a huge one in the cast and
            // fails here too.
            ASSERT_LT((size_t)entry.mirrorIndex, peer->entries.size());
            EXPECT_EQ(peer->entries[(size_t)entry.mirrorIndex].peer, &list);
            EXPECT_EQ(peer->entries[(size_t)entry.mirrorIndex].mirrorIndex, (int32_t)i);
        }
    }
}

// The fixture supplies four live owners for the lists and nodes of each test.
class ObjectDependencies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c", "d"})
        {
            gameObjects.push_back(MakeGameObject(name, {kClassMeshFilter}));
            // These pointers don't own anything: the components belong to the game objects and go
            // away with them.
            owners.push_back(Get<ListenerComponent>(gameObjects.back()));
        }
    }
    // This runs after the test body has returned, so the lists and nodes declared there are gone
    // before their owners are destroyed.
    void TearDown() override
    {
        for (Ormel::GameObject* gameObject : gameObjects)
            DestroyHierarchy(gameObject);
    }
    std::vector<Ormel::GameObject*> gameObjects;
    std::vector<Object*> owners;
};

TEST_F(ObjectDependencies, AttachDetachAndMoveBetweenLists)
{
    ObjectDependencyList first(owners[0], kMemDefault), second(owners[1], kMemDefault);
    // Two of the nodes share an owner, which shows that entries are told apart by node and not by
    // owner.
    ObjectDependencyNode x(owners[2]), y(owners[3]), z(owners[2]);
    AttachDependentObject(first, x);
    AttachDependentObject(first, y);
    AttachDependentObject(first, z);
    EXPECT_EQ(x.index, 0);
    EXPECT_EQ(z.index, 2);

    // Moving x: the last entry (z) takes its place and z's index follows.
    AttachDependentObject(second, x);
    EXPECT_EQ(x.list, &second);
    EXPECT_EQ(x.index, 0);
    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(first.entries[0].peer, &z);
    EXPECT_EQ(z.index, 0);
    ExpectConsistent(first);
    ExpectConsistent(second);

    DetachDependentObject(y);
    // A detached node has a null list and an index of -1, and a second call has to recognise that
    // state.
    DetachDependentObject(y);   // twice is nothing
    EXPECT_EQ(y.list, nullptr);
    EXPECT_EQ(y.index, -1);
    EXPECT_EQ(first.entries.size(), 1u);
    ExpectConsistent(first);
}

TEST_F(ObjectDependencies, LinksAreTwoWayAndUnlinkingLeavesPeersConsistent)
{
    ObjectDependencyList controller(owners[0], kMemDefault);
    ObjectDependencyList overrideA(owners[1], kMemDefault), overrideB(owners[2], kMemDefault);
    ObjectDependencyNode clip(owners[3]);
    AttachDependentObject(overrideA, clip);
    LinkObjectDependency(controller, overrideA);
    // This pair is linked from both sides in turn. The mirror indices must agree after both calls,
    // and unlinking one of the two lists below must leave no entry for it in the other.
    LinkObjectDependency(overrideB, controller);
    LinkObjectDependency(controller, overrideB);
    // The mirror index is the position of the matching entry in the peer's list. Entry 0 in
    // overrideA is already taken by the clip.
    EXPECT_EQ(controller.entries[0].mirrorIndex, 1);   // after the clip's entry in overrideA
    ExpectConsistent(controller);
    ExpectConsistent(overrideA);
    ExpectConsistent(overrideB);

    UnlinkAllDependencies(overrideB);
    EXPECT_TRUE(overrideB.entries.empty());
    // Unlinking everything also gives the storage back, not just the entries.
    EXPECT_EQ(overrideB.entries.capacity(), 0u);
    ASSERT_EQ(controller.entries.size(), 1u);
    EXPECT_EQ(controller.entries[0].peer, &overrideA);
    ExpectConsistent(controller);
    ExpectConsistent(overrideA);

    // Nodes are released along with the linked lists, and the clip returns to its detached state.
    UnlinkAllDependencies(overrideA);
    EXPECT_EQ(clip.list, nullptr);
    EXPECT_EQ(clip.index, -1);
    EXPECT_TRUE(controller.entries.empty());

    EnsureDependencyCapacity(controller, 10);
    EXPECT_GE(controller.entries.capacity(), 10u);
    {
        // Lists and nodes that die leave their peers consistent.
        ObjectDependencyList shortLived(owners[1], kMemDefault);
        // The node is declared last and so is destroyed first. By then it has moved from the
        // short-lived list to the controller, so its end has to remove an entry there, and the end
        // of the list removes the other.
        ObjectDependencyNode node(owners[2]);
        LinkObjectDependency(controller, shortLived);
        AttachDependentObject(shortLived, node);
        AttachDependentObject(controller, node);
    }
    EXPECT_TRUE(controller.entries.empty());
}

struct Walk
{
    ObjectDependencyList* list;
    std::vector<Object*> visited;
    // Run once, on the first visit.
    void (*onFirstVisit)(Walk& walk) = nullptr;
};

void Visit(Object& owner, void* userData)
{
    Walk& walk = *static_cast<Walk*>(userData);
    // The owner is recorded before the action runs, so an entry that unlinks itself still appears
    // in the result.
    walk.visited.push_back(&owner);
    if (walk.onFirstVisit != nullptr)
    {
        auto action = walk.onFirstVisit;
        // The action is cleared before it is called, so later visits can't run it again.
        walk.onFirstVisit = nullptr;
        action(walk);
    }
}

TEST_F(ObjectDependencies, TheWalkSurvivesHandlersThatUnlink)
{
    ObjectDependencyList list(owners[0], kMemDefault);
    // The fourth node has the same owner as the list itself, so owners[0] in the results below
    // stands for n4.
    ObjectDependencyNode n1(owners[1]), n2(owners[2]), n3(owners[3]), n4(owners[0]);
    for (ObjectDependencyNode* node : {&n1, &n2, &n3, &n4})
        AttachDependentObject(list, *node);

    Walk plain{&list};
    VisitDependentObjects(list, Visit, &plain);
    // The walk starts at the last entry and goes down to the first.
    EXPECT_EQ(plain.visited, (std::vector<Object*>{owners[0], owners[3], owners[2], owners[1]}));

    // The entry being notified unlinks itself: the walk goes on with the one before it.
    Walk selfUnlink{&list};
    // The walk begins at the back, so the last entry is the one being visited. Removing it moves
    // no other entry, and the remaining three are each visited once.
    selfUnlink.onFirstVisit = [](Walk& walk) { DetachDependentObject(*static_cast<ObjectDependencyNode*>(walk.list->entries.back().peer)); };
    VisitDependentObjects(list, Visit, &selfUnlink);
    EXPECT_EQ(selfUnlink.visited, (std::vector<Object*>{owners[0], owners[3], owners[2], owners[1]}));
    ASSERT_EQ(list.entries.size(), 3u);
    // Attaching n4 again puts it back at the end and restores the order for the next case.
    AttachDependentObject(list, n4);

    // An earlier entry is unlinked: it is skipped, and the last entry, moved into its
    // place, is notified a second time.
    Walk earlierUnlink{&list};
    // The visit is at index 3 when index 1 is removed, so n4 moves into the gap and the list
    // becomes n1, n4, n3. The walk goes on with index 2, which is n3, then meets n4 again at index
    // 1, and ends with n1. The removed n2 is never visited.
    earlierUnlink.onFirstVisit = [](Walk& walk) { DetachDependentObject(*static_cast<ObjectDependencyNode*>(walk.list->entries[1].peer)); };
    VisitDependentObjects(list, Visit, &earlierUnlink);
    EXPECT_EQ(earlierUnlink.visited, (std::vector<Object*>{owners[0], owners[3], owners[0], owners[1]}));
    ExpectConsistent(list);
}

TEST_F(ObjectDependencies, NotifySendsTheMessageToOwnersThatHandleIt)
{
    ObjectDependencyList list(owners[0], kMemDefault);
    ObjectDependencyList linked(owners[1], kMemDefault);
    ObjectDependencyNode node(owners[2]);
    AttachDependentObject(list, node);
    // An entry that is a linked list passes the message to that list's owner, here b. It was added
    // last, so b is notified before c. The owner of the notifying list itself receives nothing.
    LinkObjectDependency(list, linked);
    Events().clear();
    NotifyDependentObjects(list, kLayersChanged);
    EXPECT_EQ(Events(), (std::vector<std::string>{"b/MeshFilter OnLayersChanged", "c/MeshFilter OnLayersChanged"}));
    Events().clear();
    NotifyDependentObjects(list, kDidModifyMesh);   // not handled by the owners' class
    EXPECT_TRUE(Events().empty());
}
}
