// The navigation manager with agents on grid meshes: registration, the frame's update (no
// mesh, no time, a second mesh, link traversals), the avoidance levels and placement box;
// the agents' parameters, messages, destinations, write-back and clamps; the layers' table
// and stored form, and the scene's settings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/NavMesh/CrowdTestMesh.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace navmanagertests
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Exact equality on each axis, for places where a value must be carried over unchanged. Used
// through EXPECT_PRED2, which prints both vectors on failure; a NaN in either makes it false.
bool Same(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Moved only by Frame and not reset between tests, so a time manager never sees the clock run
// backwards. It is a global because the time manager takes a plain function.
double s_Clock = 0.0;
double Clock()
{
    return s_Clock;
}

// A link component the manager keeps: it counts what it is told.
struct FakeLink : NavMeshLinkClient
{
    // Set by the test, as the manager does not create the connection for this link. It is read
    // through GetConnection, so a test may register the link first and assign this later.
    dtPolyRef connection = 0;
    // To tie a connection to this link, a test gives the same number to addRuntimeConnection as
    // its user id.
    InstanceID id = 0;
    int forgotten = 0, marked = 0, refreshed = 0;
    dtPolyRef GetConnection() const override { return connection; }
    void ForgetConnection() override { ++forgotten; }
    void MarkForRebuild() override { ++marked; }
    void RefreshLink(bool) override { ++refreshed; }
    InstanceID GetLinkInstanceID() const override { return id; }
};

// A playing world with time, the layers and an 8 x 8 grid mesh loaded into the manager.
class NavScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = GetNavMeshManager();
        // The fixture uses the one global manager and does not make it, so any test that destroys
        // the manager has to create it again before it ends.
        ASSERT_NE(manager, nullptr);
        // Installed before the time manager exists, so it never reads the real clock.
        TimeManager::SetRealtimeClock(Clock);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, time);
        layers = static_cast<NavMeshLayers*>(CreateGameManagerFromCode(kClassNavMeshLayers));
        SetManagerInContext(kNavMeshLayersSlot, layers);
        SetIsWorldPlaying(true);
        // Comes after the slots are filled and the world is playing, so the load happens in the
        // same surroundings as the frames that follow.
        manager->LoadNavMesh(&grid.mesh, nullptr);
        ASSERT_NE(manager->GetCrowdManager(), nullptr);
        // Past the time manager's first frames, which do not advance.
        for (int i = 0; i < 3; ++i)
            Frame(0.0);
    }
    void TearDown() override
    {
        // The agents go first, while the manager and its mesh are still there to take them out.
        for (Ormel::GameObject* object : objects)
            DestroyObjectHighLevel(object);
        // The grid is a member of the fixture and dies right after this method, so the manager has
        // to let go of it here.
        manager->UnloadNavMesh();
        SetIsWorldPlaying(false);
        // Each slot is emptied before its manager is destroyed, so nothing can reach a dead one
        // through the context.
        SetManagerInContext(kNavMeshLayersSlot, nullptr);
        DestroyObjectHighLevel(layers);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DestroyObjectHighLevel(time);
        TimeManager::SetRealtimeClock(nullptr);
    }

    // Advances the clock and runs the manager's frame.
    void Frame(double dt = 0.1)
    {
        // The order matters: the time manager turns the moved clock into this frame's time step,
        // and the navigation update then runs with that step. The other way round it would run on
        // the step of the frame before.
        s_Clock += dt;
        time->Update();
        manager->Update();
    }
    // Note the order of the arguments: x, z and then the height. The object is kept for TearDown
    // to destroy.
    NavMeshAgent* Agent(float x, float z, float y = 0.0f)
    {
        Ormel::GameObject* object = CreateGameObjectWithComponents("agent", "Transform", nullptr);
        objects.push_back(object);
        // The position is set before the component is added, since the agent looks for its place
        // on the mesh as soon as it is created.
        object->GetTransform()->SetWorldPosition(Vector3f(x, y, z));
        return static_cast<NavMeshAgent*>(CreateAndAddComponent(*object, kClassNavMeshAgent, nullptr));
    }
    // Only for agents in the crowd, as the lookup is dereferenced unchecked. It returns the
    // crowd's own record, so a test that wants to keep a value across frames copies it.
    const Ormel::CrowdAgent& Crowd(const NavMeshAgent* agent)
    {
        return *manager->GetCrowdManager()->GetAgent(agent->GetCrowdHandle());
    }
    static Transform& TransformOf(NavMeshAgent* agent) { return *agent->GetGameObject()->GetTransform(); }

    // Covers 0 to 8 in x and z, so cell centres such as (1.5, 1.5) lie on the mesh and (30, 30) is
    // well outside.
    crowdtest::GridMesh grid{8};
    NavMeshManager* manager = nullptr;
    TimeManager* time = nullptr;
    NavMeshLayers* layers = nullptr;
    std::vector<Ormel::GameObject*> objects;
};

TEST(NavigationModule, QueuesItsClassesInItsOrderAndFillsTheLoopEntryWithTheManagersUpdate)
{
    const std::vector<ClassID> order(std::begin(kNavigationModuleClasses), std::end(kNavigationModuleClasses));
    EXPECT_EQ(order, (std::vector<ClassID>{126, 194, 195, 196, 191, 208}));
    ASSERT_GT(GetModuleRegistrationCount(), 0u);
    EXPECT_EQ(GetModuleRegistration(0).registerClasses, &QueueNavigationClasses);

    // The class hook made the manager; whichever of the loop and the manager comes second fills
    // the entry, and an entry let go is emptied.
    ASSERT_NE(GetNavMeshManager(), nullptr);
    // The module keeps the address of this local, so it is handed back with a null entry before
    // the test returns.
    NavigationUpdateFunction entry = nullptr;
    SetNavigationLoopEntry(&entry);
    EXPECT_EQ(entry, GetNavigationUpdate());
    EXPECT_NE(entry, nullptr);
    DestroyNavMeshManager();
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(GetNavMeshManager(), nullptr);
    // Fills the registered entry again, and also restores the manager that the fixture's tests
    // rely on finding.
    CreateNavMeshManager();
    EXPECT_NE(entry, nullptr);
    SetNavigationLoopEntry(nullptr);
    EXPECT_EQ(entry, nullptr);
}

TEST(NavigationLayers, ResetTableCostsAndTheStoredFormsNamesAndMarks)
{
    NavMeshLayers* layers = static_cast<NavMeshLayers*>(CreateGameManagerFromCode(kClassNavMeshLayers));
    ASSERT_NE(layers, nullptr);
    const char* names[3] = {"Default", "Not Walkable", "Jump"};
    const int editTypes[3] = {2, 0, 2};
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
    {
        const NavMeshLayerData& layer = layers->GetLayer(i);
        // Only the first three layers have edit types of their own; the 29 after them are all of
        // type 3.
        EXPECT_EQ(layer.editType, i < 3 ? editTypes[i] : 3) << i;
        EXPECT_EQ(layers->GetLayerCost((unsigned)i), i == 2 ? 2.0f : 1.0f) << i;
        if (i < 3)
        {
            EXPECT_EQ(std::string(layer.name.c_str()), names[i]);
        }
    }
    {
        // Recorded in a scope of its own, so the recorder is gone before the rest of the test
        // runs.
        LogRecorder log;
        // Valid layers run from 0 to 31. The first index past them answers a cost of 0 and logs a
        // single message rather than reading beyond the table.
        EXPECT_EQ(layers->GetLayerCost(32), 0.0f);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text, "Index out of bounds");
    }

    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    layers->TransferTypeTree(builder);
    std::vector<std::string> fields;
    // Other children may stand beside the layers in the tree, so the fields are picked by type and
    // keep their stored order.
    for (const TypeTree& child : tree.m_Children)
        if (std::string(child.m_Type.c_str()) == "NavMeshLayerData")
            fields.push_back(child.m_Name.c_str());
    ASSERT_EQ(fields.size(), 32u);
    EXPECT_EQ(fields[0], "Built-in Layer 0");
    EXPECT_EQ(fields[2], "Built-in Layer 2");
    EXPECT_EQ(fields[3], "User Layer 0");
    // User layers are numbered from the fourth one on: layer 3 is User Layer 0 and layer 31 is
    // User Layer 28.
    EXPECT_EQ(fields[31], "User Layer 28");
    // Edit type 2 (layer 0), 0 (layer 1), 3 (layer 3): "name" and "cost" marked not editable.
    const struct
    {
        const char* field;
        bool nameMarked, costMarked;
    } marks[] = {{"Built-in Layer 0", true, false}, {"Built-in Layer 1", true, true}, {"User Layer 0", false, false}};
    for (const auto& mark : marks)
    {
        const TypeTree* name = TypeTreeFindFieldByPath(tree, (std::string(mark.field) + ".name").c_str());
        const TypeTree* cost = TypeTreeFindFieldByPath(tree, (std::string(mark.field) + ".cost").c_str());
        const TypeTree* edit = TypeTreeFindFieldByPath(tree, (std::string(mark.field) + ".editType").c_str());
        ASSERT_TRUE(name != nullptr && cost != nullptr && edit != nullptr) << mark.field;
        EXPECT_EQ((name->m_MetaFlag & kNotEditableMask) != 0, mark.nameMarked) << mark.field;
        EXPECT_EQ((cost->m_MetaFlag & kNotEditableMask) != 0, mark.costMarked) << mark.field;
        EXPECT_EQ(edit->m_MetaFlag & 0x11u, 0x11u) << mark.field;
    }

    // The stored form reads back; a cost that is not a number is repaired.
    layers->SetLayerCost(5, 7.5f);
    ByteBuffer bytes = WriteStream(*layers);
    NavMeshLayers* read = static_cast<NavMeshLayers*>(CreateGameManagerFromCode(kClassNavMeshLayers));
    // Set explicitly, so the 7.5 found after reading can only have come from the stream.
    read->SetLayerCost(5, 1.0f);
    // Reading must use up exactly what was written; a field missing on one side would show here as
    // a difference in size.
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetLayerCost(5), 7.5f);
    EXPECT_EQ(std::string(read->GetLayer(2).name.c_str()), "Jump");
    read->SetLayerCost(6, std::nanf(""));
    read->CheckConsistency();
    EXPECT_EQ(read->GetLayerCost(6), 1.0f);
    DestroyObjectHighLevel(read);
    DestroyObjectHighLevel(layers);
}

TEST_F(NavScene, SettingsWithoutAnAssetUnloadTheMeshAndConnectionCostsBelowZeroAreNone)
{
    NavMeshSettings* settings = static_cast<NavMeshSettings*>(CreateGameManagerFromCode(kClassNavMeshSettings));
    ASSERT_NE(settings, nullptr);
    // CreateGameManagerFromCode ran AfterLoad: no asset, so the mesh loaded before is gone.
    EXPECT_EQ(manager->GetCrowdNavMeshQuery(), nullptr);
    EXPECT_EQ(manager->GetCrowdManager(), nullptr);
    EXPECT_TRUE(manager->HasCarvingState());

    // An asset holding a one-tile set: its mesh is the scene's, and settings change its links.
    NavMesh* asset = static_cast<NavMesh*>(CreateObjectOfClass(kClassNavMesh, 0, kMemBaseObject, kCreateObjectDefault));
    navmeshtest::TestTileShape shape;
    shape.cells = 4;
    const std::vector<uint8_t> set =
        navmeshtest::MakeSet({{navmeshtest::SlotRef(0, 0, 5), navmeshtest::MakeTile(shape)}}, 1, 32, 4.0f);
    asset->SetMeshData(set.data(), set.size());
    // The asset makes its mesh from the stored bytes in AfterLoad, so the data has to be set
    // before this call.
    asset->AfterLoad(kAfterLoadFromDisk);
    ASSERT_NE(asset->GetNavMesh(), nullptr);
    settings->SetNavMesh(asset);
    // Setting the asset alone is not enough in this test: the settings hand its mesh to the
    // manager when they load.
    settings->AfterLoad(kAfterLoadFromDisk);
    ASSERT_NE(manager->GetCrowdNavMesh(), nullptr);
    EXPECT_EQ(manager->GetCrowdNavMesh(), asset->GetNavMesh());

    const float a[3] = {0.5f, 0.0f, 0.5f}, b[3] = {3.5f, 0.0f, 3.5f};
    Ormel::dtNavMesh* mesh = settings->GetSceneNavMesh();
    const dtPolyRef link = mesh->addRuntimeConnection(a, b, 0, true, 0);
    ASSERT_NE(link, 0u);
    // Taken after the connection was added, so that only the two cost changes below count towards
    // the difference.
    const int32_t stamp = mesh->getChangeStamp();
    settings->SetOffMeshConnectionCost(link, -5.0f);
    // Any cost below zero is stored as -1, here from -5.
    EXPECT_EQ(mesh->getRuntimeConnection(link)->cost, -1.0f);
    settings->SetOffMeshConnectionCost(link, 3.0f);
    EXPECT_EQ(mesh->getRuntimeConnection(link)->cost, 3.0f);
    // Each call moves the stamp by one, the one with the negative cost included.
    EXPECT_EQ(mesh->getChangeStamp(), stamp + 2);

    // The asset going away stops the manager using its mesh.
    DestroyObjectHighLevel(asset);
    EXPECT_EQ(manager->GetCrowdNavMeshQuery(), nullptr);
    DestroyObjectHighLevel(settings);
}

TEST_F(NavScene, UnregisteringTheFirstOfThreeMovesTheLastIntoItsPlace)
{
    NavMeshAgent* agents[3] = {Agent(1.5f, 1.5f), Agent(3.5f, 1.5f), Agent(5.5f, 1.5f)};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(agents[i]->GetManagerIndexRef(), i);
    // Disabling takes the agent out of the manager's list. The last entry moves into the gap
    // rather than all later ones sliding down, so agent 2 goes from index 2 to 0 and agent 1 keeps
    // its place.
    agents[0]->SetEnabled(false);
    EXPECT_EQ(agents[0]->GetManagerIndexRef(), -1);
    EXPECT_EQ(agents[2]->GetManagerIndexRef(), 0);
    EXPECT_EQ(agents[1]->GetManagerIndexRef(), 1);
    ASSERT_EQ(manager->GetAgents().size(), 2u);
    EXPECT_EQ(manager->GetAgents()[0], agents[2]);
    EXPECT_FALSE(agents[0]->InCrowd());
}

TEST_F(NavScene, WithoutAMeshOrWithoutTimeNothingMoves)
{
    NavMeshAgent* agent = Agent(1.5f, 1.5f);
    ASSERT_TRUE(agent->InCrowd());
    // Gives the agent somewhere to go, so that standing still below is due to the missing time or
    // mesh and not to the lack of a target.
    ASSERT_TRUE(agent->SetDestination(Vector3f(6.5f, 0.0f, 6.5f)));
    FakeLink link;
    int linkIndex = -1;
    manager->RegisterOffMeshLink(link, linkIndex);

    // Time scale 0: the links still refresh, the agent neither moves nor is written back (a
    // write-back would replace the tilt by a turn about y alone).
    const Quaternionf tilt(std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f));
    // A turn of half a radian about x: a quaternion holds the sine and cosine of half the angle.
    TransformOf(agent).SetWorldRotation(tilt);
    time->SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(link.refreshed, 3);
    EXPECT_PRED2(Same, Crowd(agent).position, Vector3f(1.5f, 0.0f, 1.5f));
    EXPECT_PRED2(Same, TransformOf(agent).GetWorldPosition(), Vector3f(1.5f, 0.0f, 1.5f));
    EXPECT_NEAR(TransformOf(agent).GetWorldRotation().x, tilt.x, 1e-6f);
    time->SetTimeScale(1.0f);

    manager->UnloadNavMesh();
    EXPECT_FALSE(agent->InCrowd());
    EXPECT_EQ(link.forgotten, 1);
    EXPECT_EQ(manager->GetAgents().size(), 1u) << "unloading keeps the registration";
    Frame();
    // Still 3 from the frames before: without a mesh the update does not refresh the links.
    EXPECT_EQ(link.refreshed, 3);
    EXPECT_PRED2(Same, TransformOf(agent).GetWorldPosition(), Vector3f(1.5f, 0.0f, 1.5f));
    // The manager holds on to this local link, so it has to be unregistered before the test
    // returns. Doing so resets the index to -1.
    manager->UnregisterOffMeshLink(linkIndex);
    EXPECT_EQ(linkIndex, -1);
}

TEST_F(NavScene, ASecondMeshKeepsTheCrowdReplacesAgentsRebuildsLinksAndSetsLevelsAndBox)
{
    NavMeshAgent* agent = Agent(1.5f, 1.5f);
    ASSERT_TRUE(agent->SetDestination(Vector3f(6.5f, 0.0f, 6.5f)));
    // Gets the agent under way, so the new mesh arrives in the middle of a walk.
    for (int i = 0; i < 5; ++i)
        Frame();
    FakeLink link;
    int linkIndex = -1;
    manager->RegisterOffMeshLink(link, linkIndex);
    Ormel::CrowdManager* crowd = manager->GetCrowdManager();

    // The same grid a metre higher: the agent is placed on it and walks on to its destination.
    crowdtest::GridMesh higher(8, {crowdtest::TileAt{0, 0, 0, 1.0f}});
    manager->LoadNavMesh(&higher.mesh, nullptr);
    // The crowd object is the same one as before, so handles and settings kept in it can outlive a
    // change of mesh.
    EXPECT_EQ(manager->GetCrowdManager(), crowd);
    EXPECT_EQ(manager->GetCrowdNavMesh(), &higher.mesh);
    EXPECT_EQ(link.forgotten, 1);
    EXPECT_EQ(link.marked, 1);
    ASSERT_TRUE(agent->InCrowd());
    EXPECT_EQ(Crowd(agent).position.y, 1.0f);
    for (int i = 0; i < 60; ++i)
        Frame();
    // Only x and z are measured: the destination was given at height 0, while this mesh lies at 1.
    EXPECT_LT(std::hypot(Crowd(agent).position.x - 6.5f, Crowd(agent).position.z - 6.5f), 0.1f);

    // The placement box is ten times the first tile's walkable radius (0.5).
    EXPECT_PRED2(Same, crowd->GetPlacementExtents(), Vector3f(10.0f, 7.5f, 10.0f));
    // One row per level: divisions, rings and depth. Levels 1 and 2 differ only in depth, and
    // levels 0 and 4 are equal.
    const uint8_t expected[5][3] = {{7, 3, 3}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int level = 0; level < 5; ++level)
    {
        const Ormel::ObstacleAvoidanceParams params = crowd->GetAvoidanceParams(level);
        EXPECT_EQ(params.adaptiveDivisions, expected[level][0]) << level;
        EXPECT_EQ(params.adaptiveRings, expected[level][1]) << level;
        EXPECT_EQ(params.adaptiveDepth, expected[level][2]) << level;
        EXPECT_EQ(params.velocityBias, Ormel::ObstacleAvoidanceParams().velocityBias);
    }
    manager->UnregisterOffMeshLink(linkIndex);
    // The higher mesh is a local, so the manager is moved back to the fixture's grid before it
    // goes out of scope.
    manager->LoadNavMesh(&grid.mesh, nullptr);
}

TEST_F(NavScene, AgentParametersFollowTheSettingsScaleAndClamps)
{
    NavMeshAgent* agent = Agent(1.5f, 1.5f);
    ASSERT_TRUE(agent->InCrowd());
    EXPECT_EQ(Crowd(agent).params.radius, 0.5f);
    EXPECT_EQ(Crowd(agent).params.height, 2.0f);
    EXPECT_EQ(Crowd(agent).params.priority, 49);
    agent->SetAvoidancePriority(0);
    // The crowd counts priority the other way round, as 99 minus the agent's value: 0 becomes 99,
    // and the 49 above corresponds to 50.
    EXPECT_EQ(Crowd(agent).params.priority, 99);
    TransformOf(agent).SetLocalScale(Vector3f(2.0f, 3.0f, -4.0f));
    // The radius follows the larger of the x and z scales by size, ignoring the sign: 0.5 * 4 = 2.
    // The height follows y: 2 * 3 = 6. Both reach the crowd without a frame in between.
    EXPECT_EQ(Crowd(agent).params.radius, 2.0f);
    EXPECT_EQ(Crowd(agent).params.height, 6.0f);
    // The layers' costs became the agent's area costs.
    EXPECT_EQ(manager->GetCrowdManager()->GetFilter(agent->GetCrowdHandle())->getAreaCost(2), 2.0f);

    // The inputs and then what must be stored. Values that are not numbers fall to the lower
    // limit, and so does an infinite height, while a finite speed that is too high stops at 1e15.
    const struct
    {
        int priority;
        float speed, radius, height, acceleration;
        int expectedPriority;
        float expectedSpeed, expectedRadius, expectedHeight, expectedAcceleration;
    } cases[] = {
        {-5, 2e15f, 0.0f, -1.0f, -3.0f, 0, 1e15f, 0.00001f, 0.00001f, 0.0f},
        {150, -1.0f, std::nanf(""), kInfinity, std::nanf(""), 99, 0.0f, 0.00001f, 0.00001f, 0.0f},
        {42, std::nanf(""), 0.25f, 1.5f, 4.0f, 42, 0.0f, 0.25f, 1.5f, 4.0f},
    };
    for (const auto& c : cases)
    {
        agent->SetAvoidancePriority(c.priority);
        agent->SetSpeed(c.speed);
        agent->SetRadius(c.radius);
        agent->SetHeight(c.height);
        agent->SetAcceleration(c.acceleration);
        EXPECT_EQ(agent->GetAvoidancePriority(), c.expectedPriority);
        EXPECT_EQ(agent->GetSpeed(), c.expectedSpeed);
        EXPECT_EQ(agent->GetRadius(), c.expectedRadius);
        EXPECT_EQ(agent->GetHeight(), c.expectedHeight);
        EXPECT_EQ(agent->GetAcceleration(), c.expectedAcceleration);
        // Only the speed is compared with the crowd's copy: the transform is still scaled here, so
        // the crowd's radius and height would differ from the agent's.
        EXPECT_EQ(Crowd(agent).params.maxSpeed, c.expectedSpeed);
    }
}

TEST_F(NavScene, AgentsOutsideTheCrowdWarnAndAnswerWithErrors)
{
    // Started before the agent is made, because the warning is logged during its creation.
    LogRecorder log;
    NavMeshAgent* off = Agent(30.0f, 30.0f);
    EXPECT_FALSE(off->InCrowd());
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Failed to create agent because it is not close enough to the NavMesh");
    EXPECT_EQ(log.GetMessages()[0].instanceID, off->GetInstanceID());
    EXPECT_FALSE(off->SetDestination(Vector3f(1.0f, 0.0f, 1.0f)));
    // Outside the crowd the distance is unknown and reads as infinity, so a test for having
    // arrived does not pass by mistake.
    EXPECT_EQ(off->GetRemainingDistance(), kInfinity);
    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.GetMessages()[1].text,
              "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
    EXPECT_EQ(log.GetMessages()[2].text,
              "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.");

    manager->UnloadNavMesh();
    Agent(1.5f, 1.5f);
    // Just one message more, so unloading the mesh logs nothing itself.
    ASSERT_EQ(log.Count(), 4u);
    EXPECT_EQ(log.GetMessages()[3].text, "Failed to create agent because there is no valid NavMesh");
    EXPECT_EQ(log.GetMessages()[3].mode & kLogModeWarning, (uint32_t)kLogModeWarning);
}

TEST_F(NavScene, ADestinationInTheTargetPolygonAdjustsUnlessThePathIsStale)
{
    NavMeshAgent* agent = Agent(0.5f, 0.5f);
    ASSERT_TRUE(agent->SetDestination(Vector3f(6.3f, 0.0f, 6.3f)));
    Ormel::CrowdManager* crowd = manager->GetCrowdManager();
    ASSERT_EQ(crowd->GetMoveRequestCount(), 1);
    EXPECT_EQ(crowd->GetMoveRequest(0)->state, Ormel::MoveRequestState::Requesting);
    // Lets the first request run through and leave the queue, so the next one starts from a
    // settled path.
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_EQ(crowd->GetMoveRequestCount(), 0);

    // The same unit cell: the target is moved along, no search.
    ASSERT_TRUE(agent->SetDestination(Vector3f(6.7f, 0.0f, 6.7f)));
    ASSERT_EQ(crowd->GetMoveRequestCount(), 1);
    EXPECT_EQ(crowd->GetMoveRequest(0)->state, Ormel::MoveRequestState::Adjusting);
    EXPECT_PRED2(Same, agent->GetSteeringTarget(), Vector3f(6.7f, 0.0f, 6.7f));
    Frame();

    // A stale path is searched again even for the same polygon.
    const float a[3] = {0.5f, 0.0f, 7.5f}, b[3] = {7.5f, 0.0f, 0.5f};
    // The new connection touches neither the agent's polygon nor the target's; a change to the
    // mesh is enough to make the path stale.
    const dtPolyRef link = grid.mesh.addRuntimeConnection(a, b, 0, true, 0);
    ASSERT_NE(link, 0u);
    ASSERT_TRUE(agent->IsPathStale());
    ASSERT_TRUE(agent->SetDestination(Vector3f(6.6f, 0.0f, 6.6f)));
    ASSERT_EQ(crowd->GetMoveRequestCount(), 1);
    EXPECT_EQ(crowd->GetMoveRequest(0)->state, Ormel::MoveRequestState::Requesting);
}

TEST_F(NavScene, MovingTheTransformTeleportsButTheWriteBackDoesNot)
{
    NavMeshAgent* agent = Agent(1.5f, 1.5f);
    TransformOf(agent).SetWorldPosition(Vector3f(4.5f, 0.0f, 4.5f));
    // Checked without a frame in between: the crowd follows a moved transform at once.
    EXPECT_PRED2(Same, Crowd(agent).position, Vector3f(4.5f, 0.0f, 4.5f));

    // The write-back puts the transform where the crowd has the agent; had the agent heard it,
    // MoveAgent would have marked the remaining distance as not computed (-1).
    ASSERT_TRUE(agent->SetDestination(Vector3f(7.5f, 0.0f, 4.5f)));
    for (int i = 0; i < 4; ++i)
        Frame();
    // A copy, since Crowd returns a reference to a record that later frames change.
    const Vector3f walked = Crowd(agent).position;
    EXPECT_GT(walked.x, 4.6f);
    EXPECT_PRED2(Same, TransformOf(agent).GetWorldPosition(), walked);
    EXPECT_GT(Crowd(agent).remainingDistance, 0.0f);
    EXPECT_LT(Crowd(agent).remainingDistance, 3.0f);

    // Heading east: the yaw turns towards +90 degrees at most the angular speed a second.
    EXPECT_GT(agent->GetYaw(), 0.0f);
    // Four frames of 0.1 s at 120 degrees a second allow 48 degrees, about 0.838 radians; the
    // addend absorbs rounding.
    EXPECT_LE(agent->GetYaw(), 4 * 0.1f * 120.0f * 3.14159265f / 180.0f + 1e-4f);
}

TEST_F(NavScene, HeadingKeepsStillWithoutAngularSpeedOrWithAlmostNoVelocity)
{
    const struct
    {
        // The first row has no angular speed. The other two sit on either side of the lowest speed
        // at which the heading follows, between 0.03 and 0.04.
        float angularSpeed, speed;
        bool turns;
    } cases[] = {{0.0f, 3.5f, false}, {120.0f, 0.03f, false}, {120.0f, 0.04f, true}};
    for (const auto& c : cases)
    {
        NavMeshAgent* agent = Agent(1.5f, 3.5f);
        agent->SetAngularSpeed(c.angularSpeed);
        agent->SetSpeed(c.speed);
        // High enough to reach these small speeds almost at once, so the frames below run at the
        // speed of the row.
        agent->SetAcceleration(100.0f);
        ASSERT_TRUE(agent->SetDestination(Vector3f(7.5f, 0.0f, 3.5f)));
        for (int i = 0; i < 5; ++i)
            Frame();
        // The agent must have moved in every row, so a heading that stays still is not just an
        // agent that stands still.
        EXPECT_GT(Crowd(agent).position.x, 1.5f) << c.speed;
        EXPECT_EQ(agent->GetYaw() != 0.0f, c.turns) << c.angularSpeed << " " << c.speed << " yaw " << agent->GetYaw();
        EXPECT_EQ(QuaternionToEuler(TransformOf(agent).GetWorldRotation()).y != 0.0f, c.turns);
        // Takes this agent out of the crowd before the next row places another on the same spot,
        // where the two would avoid each other.
        agent->SetEnabled(false);
    }
}

TEST_F(NavScene, InsideTheStoppingDistanceTheAgentStopsButKeepsItsPath)
{
    NavMeshAgent* agent = Agent(0.5f, 3.5f);
    agent->SetStoppingDistance(3.0f);
    ASSERT_TRUE(agent->SetDestination(Vector3f(7.5f, 0.0f, 3.5f)));
    bool stopped = false;
    for (int i = 0; i < 60 && !stopped; ++i)
    {
        Frame();
        stopped = agent->IsWithinStoppingDistance();
    }
    ASSERT_TRUE(stopped);
    EXPECT_LT(agent->GetRemainingDistance(), 3.0f);
    // The stop takes effect in the frame after the distance was first found to be short enough.
    Frame();
    EXPECT_EQ(Crowd(agent).desiredSpeed, 0.0f);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_GT(Crowd(agent).cornerCount, 0);
    for (int i = 0; i < 10; ++i)
        Frame();
    // Well past the point 3 units short of the target, near x = 4.5, which leaves room for braking
    // but not for walking on to the end.
    EXPECT_LT(Crowd(agent).position.x, 6.5f) << "short of the destination at 7.5";
}

// A run-time link whose component is gone by the time the frame restores the traversals: the
// agent keeps its reference and ends the traversal where it recorded.
TEST_F(NavScene, AnAgentOnALinkWhoseComponentIsGoneFinishesAtTheRecordedEnd)
{
    NavMeshAgent* agent = Agent(0.5f, 0.5f);
    const float a[3] = {1.5f, 0.0f, 0.5f}, b[3] = {6.5f, 0.0f, 0.5f};
    FakeLink link;
    link.id = 987654;
    int linkIndex = -1;
    manager->RegisterOffMeshLink(link, linkIndex);
    link.connection = grid.mesh.addRuntimeConnection(a, b, (uint32_t)link.id, true, 3);
    ASSERT_NE(link.connection, 0u);
    // Area 3 is the one given to the connection. At 0.01 the five units across it cost about 0.05
    // against 5 on the ground, so the path takes the link.
    float costs[4] = {1.0f, 1.0f, 1.0f, 0.01f};
    manager->GetCrowdManager()->SetAreaCosts(agent->GetCrowdHandle(), costs, 4);
    ASSERT_TRUE(agent->SetDestination(Vector3f(7.5f, 0.0f, 0.5f)));
    for (int i = 0; i < 40 && !agent->IsOnOffMeshLink(); ++i)
        Frame();
    ASSERT_TRUE(agent->IsOnOffMeshLink());
    // Kept by value before the link is unregistered, to compare with what the agent still reports
    // afterwards.
    const dtPolyRef traversed = agent->GetCurrentLinkConnection();
    EXPECT_EQ(traversed, link.connection);

    // While its component is registered the link's current connection is taken.
    Frame();
    EXPECT_EQ(agent->GetCurrentLinkConnection(), link.connection);
    // From here on the manager can no longer find a component for the connection the agent is on.
    manager->UnregisterOffMeshLink(linkIndex);
    Frame();
    EXPECT_EQ(agent->GetCurrentLinkConnection(), traversed);
    for (int i = 0; i < 40 && agent->IsOnOffMeshLink(); ++i)
        Frame();
    ASSERT_FALSE(agent->IsOnOffMeshLink());
    // The destination lies a whole unit past the link's end, so being within 0.5 of b shows that
    // the agent came off there and was not put at its goal.
    EXPECT_LT(std::hypot(Crowd(agent).position.x - b[0], Crowd(agent).position.z - b[2]), 0.5f);
}
} // namespace navmanagertests
