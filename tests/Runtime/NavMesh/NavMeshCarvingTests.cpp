// Obstacles and off-mesh links in a playing scene whose navigation settings name an asset of
// hand-made tiles: when carving re-cuts tiles (thresholds, turning carving off, zero scales,
// tiles side by side, registration order, too many polygons or vertices), avoidance obstacles
// with the velocity physics reports, agents on links of replaced tiles, and the links' run-time
// connections (layers, activation, moving ends, baked links, stored form).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/NavMesh/NavMeshTestTiles.h"

namespace navcarvingtests
{
// The time the engine sees. It is file-wide because the clock hook is a plain function, and it is
// not reset between tests: it only moves forward, through Frame.
double s_CarveClock = 0.0;
double CarveClock()
{
    return s_CarveClock;
}

// Tile x of 8 x 8 unit squares, optionally with a connection along z = 0.5.
std::vector<uint8_t> GridTile(int x, bool connection = false, int cells = 8)
{
    // The tile has cells * cells square polygons, so the default gives the 64 that the tests
    // compare with, 2 gives 4 and 64 gives 4096.
    navmeshtest::TestTileShape shape;
    shape.x = x;
    shape.cells = cells;
    if (connection)
    {
        navmeshtest::TestConnection con{{1.5f, 0.0f, 0.5f}, {6.5f, 0.0f, 0.5f}};
        // The same area that AgentOnLink makes cheap and that the tests use as layer 3 for their
        // own links.
        con.area = 3;
        shape.connections.push_back(con);
    }
    return navmeshtest::MakeTile(shape);
}

// Views the start of the bytes as the header, so writes change the tile. The reference dies when
// the vector reallocates; take it again after an insert.
Ormel::dtMeshHeader& HeaderOf(std::vector<uint8_t>& tile)
{
    return *reinterpret_cast<Ormel::dtMeshHeader*>(tile.data());
}

// A playing world with time and layers; LoadTiles gives the scene's settings an asset.
class CarveScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = GetNavMeshManager();
        ASSERT_NE(manager, nullptr);
        // Set before the time manager exists, so that one runs on the test's clock from its start.
        TimeManager::SetRealtimeClock(CarveClock);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, time);
        layers = static_cast<NavMeshLayers*>(CreateGameManagerFromCode(kClassNavMeshLayers));
        SetManagerInContext(kNavMeshLayersSlot, layers);
        SetIsWorldPlaying(true);
        settings = static_cast<NavMeshSettings*>(CreateGameManagerFromCode(kClassNavMeshSettings));
        SetManagerInContext(kNavMeshSettingsSlot, settings);
    }
    void TearDown() override
    {
        // Takes down in the reverse order of SetUp. Scene objects go first, while the managers
        // they unregister from are still in place; the settings go before the asset they name.
        // Each slot is emptied before its manager is destroyed, so no slot is left pointing at a
        // dead object. The navigation manager itself is not owned here.
        for (Ormel::GameObject* object : objects)
            DestroyObjectHighLevel(object);
        SetManagerInContext(kNavMeshSettingsSlot, nullptr);
        DestroyObjectHighLevel(settings);
        if (asset != nullptr)
            DestroyObjectHighLevel(asset);
        SetIsWorldPlaying(false);
        SetManagerInContext(kNavMeshLayersSlot, nullptr);
        DestroyObjectHighLevel(layers);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DestroyObjectHighLevel(time);
        TimeManager::SetRealtimeClock(nullptr);
    }

    // Two 8 x 8 tiles side by side unless told otherwise; tile 0 may hold a connection.
    void LoadTiles(std::vector<std::vector<uint8_t>> tiles = {GridTile(0), GridTile(1)}, float tileSize = 8.0f,
                   int maxPolys = 256)
    {
        std::vector<navmeshtest::TestSetTile> set;
        for (size_t i = 0; i < tiles.size(); ++i)
            set.push_back({navmeshtest::SlotRef((int)i, 2, maxPolys > 256 ? 13 : 8), tiles[i]});
        const std::vector<uint8_t> bytes = navmeshtest::MakeSet(set, 4, maxPolys, tileSize);
        asset = static_cast<NavMesh*>(CreateObjectOfClass(kClassNavMesh, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetMeshData(bytes.data(), bytes.size());
        asset->AfterLoad(kAfterLoadFromDisk);
        ASSERT_NE(asset->GetNavMesh(), nullptr);
        settings->SetNavMesh(asset);
        // Loading the settings hands the mesh to the manager; the check below confirms that the
        // crowd uses this very mesh.
        settings->AfterLoad(kAfterLoadFromDisk);
        ASSERT_EQ(manager->GetCrowdNavMesh(), asset->GetNavMesh());
        // Frames of zero length: the managers have run before a test begins, yet no time has
        // passed.
        for (int i = 0; i < 3; ++i)
            Frame(0.0);
    }
    // One engine frame. The order matters: the clock moves, the time manager reads it, and only
    // then does the navigation manager update with the new time step. Carving and the rebuilding
    // of links happen in that last call, so tests change something, call Frame and then look.
    void Frame(double dt = 0.1)
    {
        s_CarveClock += dt;
        time->Update();
        manager->Update();
    }
    Ormel::dtNavMesh& Mesh() { return *asset->GetNavMesh(); }
    // Connection polygons are stored behind the ground polygons, starting at offMeshBase. This is
    // therefore the number of ground polygons, with or without a baked connection.
    int TilePolygons(int slot) { return Mesh().getTile(slot)->header->offMeshBase; }
    // The tile's data without what the mesh writes into it when linking (links and each
    // polygon's first link name references with the salt of the moment).
    std::vector<uint8_t> TileBytes(int slot)
    {
        // Copies everything in front of the links array, blanks each polygon's first four bytes
        // (its first link), then goes on from the detail meshes to the end of the data. Two tiles
        // with the same geometry thus compare equal even if their links were made at different
        // times.
        const Ormel::dtMeshTile* tile = Mesh().getTile(slot);
        std::vector<uint8_t> bytes(tile->data, tile->data + ((const unsigned char*)tile->links - tile->data));
        for (int i = 0; i < tile->header->polyCount; ++i)
            std::memset(bytes.data() + ((const unsigned char*)&tile->polys[i] - tile->data), 0, 4);
        const unsigned char* rest = (const unsigned char*)tile->detailMeshes;
        bytes.insert(bytes.end(), rest, (const unsigned char*)tile->data + tile->dataSize);
        return bytes;
    }
    // Whether the mesh has ground right under the point.
    bool Ground(float x, float z)
    {
        // The search box reaches 0.05 sideways and may catch a polygon beside the point, such as
        // the rim of a hole 0.03 away. That is why the nearest point must also agree within a
        // thousandth on x and z. The height is not compared.
        const float point[3] = {x, 0.0f, z}, extents[3] = {0.05f, 1.0f, 0.05f};
        Ormel::dtQueryFilter filter;
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(asset->GetNavMeshQuery()->findNearestPoly(point, extents, &filter, &ref, nearest)) ||
            ref == 0)
            return false;
        return std::hypot(nearest[0] - x, nearest[2] - z) < 1e-3f;
    }
    Ormel::GameObject* Object(const char* name, float x, float z)
    {
        Ormel::GameObject* object = CreateGameObjectWithComponents(name, "Transform", nullptr);
        // TearDown destroys what is listed here. EndOf relies on the order of creation.
        objects.push_back(object);
        object->GetTransform()->SetWorldPosition(Vector3f(x, 0.0f, z));
        return object;
    }
    NavMeshObstacle* Obstacle(float x, float z, bool carve, float radius = 0.5f, float height = 1.0f)
    {
        // A new object for each obstacle. Its size is set before carving is switched on, so the
        // first cut, made by the next Frame, already has the right box.
        auto* obstacle = static_cast<NavMeshObstacle*>(
            CreateAndAddComponent(*Object("obstacle", x, z), kClassNavMeshObstacle, nullptr));
        obstacle->SetRadius(radius);
        obstacle->SetHeight(height);
        obstacle->SetCarving(carve);
        return obstacle;
    }
    static Transform& TransformOf(Ormel::Component* component) { return *component->GetGameObject()->GetTransform(); }
    NavMeshAgent* Agent(float x, float z)
    {
        return static_cast<NavMeshAgent*>(CreateAndAddComponent(*Object("agent", x, z), kClassNavMeshAgent, nullptr));
    }
    // A link between two new transforms; the fields are set, then it is rebuilt as a frame would.
    OffMeshLink* Link(const Vector3f& a, const Vector3f& b, uint32_t layer = 0, bool activated = true,
                      bool autoUpdate = false, uint32_t baked = 0)
    {
        // The link's own object is its start and the object made right after it is its end. Moving
        // TransformOf(link) moves the start, moving EndOf moves the end.
        Ormel::GameObject* object = Object("link", a.x, a.z);
        Transform* start = object->GetTransform();
        Transform* end = Object("link end", b.x, b.z)->GetTransform();
        start->SetWorldPosition(a);
        end->SetWorldPosition(b);
        auto* link = static_cast<OffMeshLink*>(CreateAndAddComponent(*object, kClassOffMeshLink, nullptr));
        link->SetStart(start);
        link->SetEnd(end);
        link->SetNavMeshLayer(layer);
        link->SetActivated(activated);
        link->SetAutoUpdatePositions(autoUpdate);
        link->SetBakedConnection(baked);
        // Adding the component had already run with default fields. AfterLoad makes the link apply
        // the values set above.
        link->AfterLoad(kAfterLoadFromDisk);
        return link;
    }
    static Transform& EndOf(OffMeshLink* link, std::vector<Ormel::GameObject*>& objects)
    {
        // Finds the link's object and returns the one after it, which Link created as the end. If
        // the link is not in the list or is the last entry, the link's own transform comes back.
        for (size_t i = 0; i + 1 < objects.size(); ++i)
            if (objects[i] == link->GetGameObject())
                return *objects[i + 1]->GetTransform();
        return TransformOf(link);
    }
    // The reference of tile 0's baked connection and whether agents may use it.
    dtPolyRef Baked() { return Mesh().getStaticConnectionRef(0, 0); }
    bool BakedActive()
    {
        const Ormel::dtMeshTile* tile = nullptr;
        const Ormel::dtPoly* poly = nullptr;
        // A default query filter accepts only polygons that share a flag with it, so a polygon
        // with flags 0 is closed to agents.
        return dtStatusSucceed(Mesh().getTileAndPolyByRef(Baked(), &tile, &poly)) && poly->flags != 0;
    }
    bool Registered(const OffMeshLink* link)
    {
        for (NavMeshLinkClient* client : manager->GetOffMeshLinks())
            if (client == static_cast<const NavMeshLinkClient*>(link))
                return true;
        return false;
    }
    // The agent must be in the crowd, since the result is dereferenced unchecked.
    const Ormel::CrowdAgent& CrowdOf(const NavMeshAgent* agent)
    {
        return *manager->GetCrowdManager()->GetAgent(agent->GetCrowdHandle());
    }
    // Sends the agent from (0.5, 0.5) towards (7.5, 0.5) over a link of area 3 made cheap, until
    // it is on the link.
    NavMeshAgent* AgentOnLink()
    {
        NavMeshAgent* agent = Agent(0.5f, 0.5f);
        // Index 3 is the link's area. Walking the 7 units costs 7; going over the link costs about
        // 1 + 5 * 0.01 + 1 = 2.05, so the path takes the link.
        float costs[4] = {1.0f, 1.0f, 1.0f, 0.01f};
        manager->GetCrowdManager()->SetAreaCosts(agent->GetCrowdHandle(), costs, 4);
        EXPECT_TRUE(agent->SetDestination(Vector3f(7.5f, 0.0f, 0.5f)));
        // Gives up after 40 frames, 4 seconds of test time, so a stuck agent fails the check
        // instead of hanging.
        for (int i = 0; i < 40 && !agent->IsOnOffMeshLink(); ++i)
            Frame();
        EXPECT_TRUE(agent->IsOnOffMeshLink());
        return agent;
    }

    NavMeshManager* manager = nullptr;
    TimeManager* time = nullptr;
    NavMeshLayers* layers = nullptr;
    NavMeshSettings* settings = nullptr;
    NavMesh* asset = nullptr;
    std::vector<Ormel::GameObject*> objects;
};

TEST_F(CarveScene, MovementReCutsPastTheThresholdMeasuredFromTheLastCut)
{
    LoadTiles();
    // The second round starts on a restored mesh, because the first disables its obstacle at the
    // end.
    for (float threshold : {0.0f, 1.0f})
    {
        SCOPED_TRACE(threshold);
        NavMeshObstacle* obstacle = Obstacle(3.5f, 4.0f, true);
        obstacle->SetMoveThreshold(threshold);
        EXPECT_FALSE(obstacle->InCrowd()) << "a carving obstacle is no avoidance obstacle";
        Frame();
        // The box (0.5 a side) grown by the walkable radius: x from 2.5 to 4.5.
        EXPECT_FALSE(Ground(3.5f, 4.0f));
        EXPECT_FALSE(Ground(2.6f, 4.0f));
        EXPECT_TRUE(Ground(2.4f, 4.0f));
        // The distance counts from where the tile was last cut, not from the last frame. Otherwise
        // steps of 0.4 would never pass a threshold of 1.
        EXPECT_TRUE(Ground(1.5f, 1.5f));
        // Steps of 0.4: with threshold 0 each re-cuts; with 1 the third (1.2 from the cut) does.
        for (int step = 1; step <= 3; ++step)
        {
            const uint32_t generation = Mesh().getTileGeneration();
            TransformOf(obstacle).SetWorldPosition(Vector3f(3.5f + 0.4f * (float)step, 0.0f, 4.0f));
            Frame();
            const bool recut = threshold == 0.0f || step == 3;
            EXPECT_EQ(Mesh().getTileGeneration() != generation, recut) << step;
            // The probe lies 0.1 left of where the new hole would begin. After step 1 a new hole
            // spans 2.9 to 4.9 and the probe at 2.8 is free; without a re-cut it is still inside
            // the old hole from 2.5 to 4.5.
            EXPECT_EQ(Ground(2.6f + 0.4f * (float)step - 0.2f, 4.0f), recut) << step;
        }
        // After step 3 the obstacle is at 4.7 in both rounds and the hole reaches from 3.7 to 5.7,
        // so 5.3 has no ground.
        EXPECT_FALSE(Ground(4.7f + 0.6f, 4.0f));
        obstacle->SetEnabled(false);
        Frame();
        EXPECT_TRUE(Ground(4.7f, 4.0f)) << "a disabled obstacle's tiles are restored";
        // The original 64 squares are back, not pieces that happen to cover the same ground.
        EXPECT_EQ(TilePolygons(0), 64);
    }
}

TEST_F(CarveScene, TurningCarvingOffRestoresTheTilesAndMakesAnAvoidanceObstacle)
{
    LoadTiles();
    NavMeshObstacle* obstacle = Obstacle(4.0f, 4.0f, true);
    Frame();
    EXPECT_NE(TilePolygons(0), 64);
    EXPECT_FALSE(Ground(4.0f, 4.0f));
    // The hole spans x 3 to 5, well inside tile 0, which ends at 8.
    EXPECT_EQ(TilePolygons(1), 64) << "the other tile is not touched";

    obstacle->SetCarving(false);
    // Joining the crowd happens at once, while the tile is restored only by the next Frame.
    EXPECT_TRUE(obstacle->InCrowd());
    Frame();
    EXPECT_EQ(TilePolygons(0), 64);
    EXPECT_TRUE(Ground(4.0f, 4.0f));

    // The avoidance obstacle follows its transform, its scale and the velocity physics reports.
    TransformOf(obstacle).SetLocalScale(Vector3f(2.0f, 3.0f, 0.5f));
    TransformOf(obstacle).SetWorldPosition(Vector3f(5.0f, 0.0f, 4.0f));
    Vector3f velocity(1.0f, 0.0f, -2.0f);
    MessageData data;
    // The message carries the address of the local vector, which has to stay alive until the send
    // returns.
    data.SetData(&velocity, kMessageParameterVelocity);
    obstacle->GetGameObject()->SendMessageAny(kDidVelocityChange, data);
    // No Frame in between: the scale, the position and the velocity have reached the crowd
    // obstacle already.
    const Ormel::CrowdObstacle* crowd = manager->GetCrowdManager()->GetObstacle(obstacle->GetCrowdHandle());
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->position.x, 5.0f);
    EXPECT_EQ(crowd->velocity.z, -2.0f);
    EXPECT_EQ(obstacle->GetVelocity().x, 1.0f);
    // Radius 0.5 times the x scale of 2, the larger of the two horizontal scales; the height is 1
    // times the y scale of 3.
    EXPECT_FLOAT_EQ(crowd->radius, 1.0f);
    EXPECT_FLOAT_EQ(crowd->height, 3.0f);
}

// A flattened box still has to be skipped explicitly: grown by the walkable radius of 0.5, even
// one of no width would cut a strip one unit wide through (4, 4).
TEST_F(CarveScene, AZeroScaleOnAnyAxisCutsNothing)
{
    LoadTiles();
    const Vector3f scales[3] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const Vector3f& scale : scales)
    {
        NavMeshObstacle* obstacle = Obstacle(4.0f, 4.0f, true);
        TransformOf(obstacle).SetLocalScale(scale);
        Frame();
        EXPECT_EQ(TilePolygons(0), 64);
        EXPECT_TRUE(Ground(4.0f, 4.0f));
        // Switched off so that the next scale is tested with a single active obstacle.
        obstacle->SetEnabled(false);
    }
}

TEST_F(CarveScene, AnObstacleOnTheSharedEdgeRebuildsBothTilesWhichStayLinked)
{
    LoadTiles();
    // Radius 0.25 plus the walkable 0.5 makes a hole from 7.25 to 8.75, which takes ground from
    // both sides of the edge at x = 8.
    Obstacle(8.0f, 4.0f, true, 0.25f);
    Frame();
    EXPECT_NE(TilePolygons(0), 64);
    EXPECT_NE(TilePolygons(1), 64);
    EXPECT_FALSE(Ground(7.5f, 4.0f));
    EXPECT_FALSE(Ground(8.5f, 4.0f));
    // Border codes on the cut polygons keep the tiles joined: a path crosses below the hole.
    Ormel::dtNavMeshQuery& query = *asset->GetNavMeshQuery();
    Ormel::dtQueryFilter filter;
    const float a[3] = {1.0f, 0.0f, 1.0f}, b[3] = {15.0f, 0.0f, 7.0f}, extents[3] = {0.1f, 1.0f, 0.1f};
    dtPolyRef from = 0, to = 0;
    float pa[3], pb[3];
    ASSERT_EQ(query.findNearestPoly(a, extents, &filter, &from, pa), DT_SUCCESS);
    ASSERT_EQ(query.findNearestPoly(b, extents, &filter, &to, pb), DT_SUCCESS);
    // Only failure is ruled out here, because a search that has been set up may report itself as
    // in progress.
    ASSERT_FALSE(dtStatusFailed(query.initSlicedFindPath(from, to, pa, pb, &filter)));
    int iterations = 0;
    EXPECT_EQ(query.updateSlicedFindPath(1000, &iterations), DT_SUCCESS);
    dtPolyRef path[128];
    int count = 0;
    // Compared with the bare success value: a path that ends short of the goal would carry an
    // extra partial-result bit.
    EXPECT_EQ(query.finalizeSlicedFindPath(path, &count, 128), DT_SUCCESS) << "a complete path";
    EXPECT_EQ(path[count - 1], to);
}

TEST_F(CarveScene, TheCutTilesDoNotDependOnTheOrderObstaclesRegisteredIn)
{
    LoadTiles();
    std::vector<uint8_t> cut[2];
    for (int order = 0; order < 2; ++order)
    {
        // The same two overlapping obstacles, the turned one registered second, then first.
        auto turned = [&] {
            NavMeshObstacle* obstacle = Obstacle(3.7f, 3.4f, true, 0.8f);
            // A turn about y: the quaternion holds half the angle, so 0.3 there means 0.6 radians.
            TransformOf(obstacle).SetWorldRotation(Quaternionf(0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f)));
            return obstacle;
        };
        NavMeshObstacle* first = order == 0 ? Obstacle(3.0f, 3.0f, true, 0.5f) : turned();
        NavMeshObstacle* second = order == 0 ? turned() : Obstacle(3.0f, 3.0f, true, 0.5f);
        Frame();
        // Cut, copied, then both obstacles switched off. The check for 64 polygons makes sure the
        // second order starts from the same uncut tile as the first.
        cut[order] = TileBytes(0);
        first->SetEnabled(false);
        second->SetEnabled(false);
        Frame();
        ASSERT_EQ(TilePolygons(0), 64);
    }
    ASSERT_FALSE(cut[0].empty());
    // Proves a cut took place; two untouched tiles would be equal as well.
    EXPECT_NE(HeaderOf(cut[0]).offMeshBase, 64);
    EXPECT_TRUE(cut[0] == cut[1]);
}

// One 64 x 64 tile without walkable radius: a box cutting square (0, 0) into two strips makes
// 4097 polygons, one too many; the tile stays as it was.
TEST_F(CarveScene, ACutOfTooManyPolygonsIsReportedAndTheTileStaysUncarved)
{
    std::vector<uint8_t> tile = GridTile(0, false, 64);
    // The box is then not grown, and its exact size decides which squares it splits.
    HeaderOf(tile).walkableRadius = 0.0f;
    // The mesh has room for 8192 polygons, so the limit of 4096 met below is that of carving, not
    // of the mesh.
    LoadTiles({tile}, 64.0f, 8192);
    NavMeshObstacle* obstacle = Obstacle(0.5f, 0.0f, true, 0.125f);
    // Half lengths become 0.125 on x and 1 on z. The box covers x 0.375 to 0.625 and the full
    // depth of square (0, 0), leaving a strip on either side: 4096 - 1 + 2 = 4097.
    TransformOf(obstacle).SetLocalScale(Vector3f(1.0f, 1.0f, 8.0f));
    LogRecorder log;
    Frame();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "NavMesh carving failed. Too many polygons created (4097 where maximum is 4096)");
    EXPECT_EQ(TilePolygons(0), 4096);
    EXPECT_TRUE(Ground(0.5f, 0.5f));

    // Twice as wide and long, the box takes square (0, 0) whole and trims its neighbour: 4095.
    TransformOf(obstacle).SetLocalScale(Vector3f(8.0f, 1.0f, 8.0f));
    Frame();
    // Still the one message from before: the second cut logged nothing.
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(TilePolygons(0), 4095);
    EXPECT_FALSE(Ground(0.5f, 0.5f));
    EXPECT_TRUE(Ground(1.7f, 0.5f));
}

// The welding chains hold 65535 vertices: a tile with more, or a cut that would pass the count,
// is reported and stays uncarved.
TEST_F(CarveScene, TilesAndCutsBeyondTheWeldingChainsStayUncarved)
{
    struct Case
    {
        int vertices;
        const char* message;
    };
    // The first tile is over the limit before any cutting. The second is within it but leaves room
    // for just 2 more vertices, fewer than the hole needs, so it fails during the cut.
    const Case cases[] = {
        {65536, "NavMesh carving failed. Too many vertices in the tile (65536 where maximum is 65535)"},
        {65533, "NavMesh carving failed. Too many vertices created (maximum is 65535)"},
    };
    std::vector<std::vector<uint8_t>> tiles;
    for (int i = 0; i < 2; ++i)
    {
        std::vector<uint8_t> tile = GridTile(i, false, 2);
        // Fills the tile up to the wanted count with vertices that no polygon uses, so the ground
        // stays the same.
        const int extra = cases[i].vertices - HeaderOf(tile).vertCount;
        std::vector<uint8_t> far(12 * (size_t)extra);
        for (int v = 0; v < extra; ++v)
        {
            // Positions repeat after 200 vertices and stay inside the tile: x runs from its left
            // edge to 1.99 beyond, z is just below 2.
            const float p[3] = {2.0f * (float)i + (float)(v % 200) * 0.01f, 0.0f, 1.999f};
            std::memcpy(&far[12 * (size_t)v], p, 12);
        }
        // Right behind the tile's own vertices, which directly follow the header. Existing vertex
        // indices therefore stay valid.
        const size_t at = sizeof(Ormel::dtMeshHeader) + 12 * (size_t)HeaderOf(tile).vertCount;
        tile.insert(tile.begin() + (ptrdiff_t)at, far.begin(), far.end());
        // Taken afresh, because the insert may have moved the bytes.
        HeaderOf(tile).vertCount = cases[i].vertices;
        tiles.push_back(tile);
    }
    LoadTiles(tiles, 2.0f);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(cases[i].vertices);
        LogRecorder log;
        // In the middle of tile i, the corner where its four squares meet. The hole would reach
        // 0.6 to each side and so stay within this tile, which keeps it to one message per case.
        NavMeshObstacle* obstacle = Obstacle(2.0f * (float)i + 1.0f, 1.0f, true, 0.1f);
        Frame();
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text, cases[i].message);
        EXPECT_EQ(TilePolygons(i), 4);
        EXPECT_TRUE(Ground(2.0f * (float)i + 1.0f, 1.0f));
        obstacle->SetEnabled(false);
        // Lets the manager process the disabled obstacle before the next case records its log.
        Frame();
    }
}

TEST_F(CarveScene, AnAgentOnABakedLinkOfAReCutTileKeepsTraversing)
{
    LoadTiles({GridTile(0, true), GridTile(1)});
    NavMeshAgent* agent = AgentOnLink();
    ASSERT_EQ(agent->GetCurrentLinkConnection(), Baked());
    // In tile 0 like the link, but the hole is far from the link's line at z = 0.5: the tile is
    // rebuilt while the way itself stays clear.
    NavMeshObstacle* obstacle = Obstacle(4.0f, 5.0f, true);
    bool crossedCut = false;
    for (int i = 0; i < 40 && agent->IsOnOffMeshLink(); ++i)
    {
        const uint32_t generation = Mesh().getTileGeneration();
        // Moves back and forth between z 5.0 and 5.1 so that re-cuts keep coming while the agent
        // crosses.
        TransformOf(obstacle).SetWorldPosition(Vector3f(4.0f, 0.0f, 5.0f + 0.1f * (float)(i % 2)));
        Frame();
        // Requires a re-cut in a frame after which the agent was still on the link. Without it the
        // test could pass with the agent across before any rebuild.
        crossedCut = crossedCut || (Mesh().getTileGeneration() != generation && agent->IsOnOffMeshLink());
        if (agent->IsOnOffMeshLink())
        {
            EXPECT_EQ(agent->GetCurrentLinkConnection(), Baked()) << "the reference of the rebuilt tile";
        }
    }
    EXPECT_TRUE(crossedCut);
    ASSERT_FALSE(agent->IsOnOffMeshLink());
    // It must arrive at the link's end, not merely drop off the link.
    EXPECT_LT(std::hypot(CrowdOf(agent).position.x - 6.5f, CrowdOf(agent).position.z - 0.5f), 0.5f);
}

TEST_F(CarveScene, LinksOnTheNotWalkableLayerOrNotActivatedGetNoConnection)
{
    LoadTiles();
    struct Case
    {
        uint32_t layer;
        bool activated;
        bool connected;
    };
    // Layer 1 is the one refused; layers 0 and 4 connect. The last case has a good layer but is
    // not activated.
    for (const Case c : {Case{0, true, true}, Case{4, true, true}, Case{1, true, false}, Case{0, false, false}})
    {
        OffMeshLink* link = Link(Vector3f(1.5f, 0, 1.5f), Vector3f(6.5f, 0, 6.5f), c.layer, c.activated);
        Frame();
        Frame();
        EXPECT_EQ(link->GetRuntimeConnection() != 0, c.connected) << c.layer << " " << c.activated;
        // A link without a connection stays in the manager's list all the same.
        EXPECT_TRUE(Registered(link));
        if (c.connected)
        {
            const Ormel::dtRuntimeConnection* record = Mesh().getRuntimeConnection(link->GetRuntimeConnection());
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->area, c.layer);
            // The record carries the link's instance ID, so a connection can be traced back to its
            // component.
            EXPECT_EQ(record->userId, (uint32_t)link->GetInstanceID());
        }
        link->SetEnabled(false);
        // Checked without a Frame: disabling removes the connection and the registration at once.
        EXPECT_EQ(link->GetRuntimeConnection(), 0u);
        EXPECT_FALSE(Registered(link));
    }
}

// The manager's list moves its last link into a removed one's place and tells it: that link
// then leaves from its new place.
TEST_F(CarveScene, ALinkMovedInTheManagersListUnregistersFromItsNewPlace)
{
    LoadTiles();
    OffMeshLink* links[3];
    for (int i = 0; i < 3; ++i)
        links[i] = Link(Vector3f(1.5f, 0, 1.5f + (float)i), Vector3f(6.5f, 0, 1.5f + (float)i));
    ASSERT_EQ(manager->GetOffMeshLinks().size(), 3u);
    // Removing place 0 moves links[2] there from place 2. When links[2] is disabled next, it must
    // leave place 0; with its old place it would point past the two links that remain.
    links[0]->SetEnabled(false);
    links[2]->SetEnabled(false);
    ASSERT_EQ(manager->GetOffMeshLinks().size(), 1u);
    EXPECT_EQ(manager->GetOffMeshLinks()[0], static_cast<NavMeshLinkClient*>(links[1]));
    EXPECT_FALSE(Registered(links[2]));
}

TEST_F(CarveScene, AMovingEndKeepsTheConnectionInsideTheRadiusAndRebuildsItAtTheRadius)
{
    LoadTiles();
    OffMeshLink* link = Link(Vector3f(1.5f, 0, 1.5f), Vector3f(6.5f, 0, 6.5f), 0, true, true);
    Frame();
    const dtPolyRef first = link->GetRuntimeConnection();
    ASSERT_NE(first, 0u);
    Transform& end = EndOf(link, objects);
    end.SetWorldPosition(Vector3f(6.5f, 0, 6.2f));
    Frame();
    EXPECT_EQ(link->GetRuntimeConnection(), first) << "0.3 is inside the radius 0.5";
    // The connection keeps the end it was built with, although the transform has moved.
    EXPECT_EQ(Mesh().getRuntimeConnection(first)->endPos[2], 6.5f);
    // Only 0.2 from the last position but 0.5 from the connection's end at 6.5: the distance
    // counts from the connection, and exactly the radius is enough to rebuild.
    end.SetWorldPosition(Vector3f(6.5f, 0, 6.0f));
    Frame();
    const dtPolyRef second = link->GetRuntimeConnection();
    ASSERT_NE(second, 0u);
    EXPECT_EQ(Mesh().getRuntimeConnection(second)->endPos[2], 6.0f) << "made again from where the end is";

    // Off the mesh there is no connection; it is tried again every frame it has moved.
    end.SetWorldPosition(Vector3f(40.0f, 0, 40.0f));
    Frame();
    EXPECT_EQ(link->GetRuntimeConnection(), 0u);
    end.SetWorldPosition(Vector3f(6.5f, 0, 6.5f));
    Frame();
    EXPECT_NE(link->GetRuntimeConnection(), 0u);
}

TEST_F(CarveScene, BakedLinksWithFixedEndsLiveInTheMeshAndDisablingReappliesActivation)
{
    LoadTiles({GridTile(0, true), GridTile(1)});
    ASSERT_NE(Baked(), 0u);
    // With fixed ends the link needs no updates from the manager. It writes its state into the
    // baked connection and stays out of the list.
    OffMeshLink* fixed = Link(Vector3f(1.5f, 0, 0.5f), Vector3f(6.5f, 0, 0.5f), 3, false, false, Baked());
    EXPECT_FALSE(fixed->IsRegistered());
    EXPECT_FALSE(Registered(fixed));
    EXPECT_FALSE(BakedActive()) << "not activated: the baked connection is off";
    uint32_t user = 0;
    ASSERT_EQ(Mesh().getConnectionUserId(Baked(), &user), DT_SUCCESS);
    EXPECT_EQ(user, (uint32_t)fixed->GetInstanceID());
    fixed->SetActivated(true);
    fixed->SetCostOverride(4.0f);
    // The setters only change fields; loading again is what applies them to the mesh here.
    fixed->AfterLoad(kAfterLoadFromDisk);
    EXPECT_TRUE(BakedActive());
    EXPECT_EQ(Mesh().getOffMeshConnectionByRef(Baked())->cost, 4.0f);
    Frame();
    fixed->SetEnabled(false);
    // The link is still marked as activated, so its baked connection stays open even though the
    // component is off.
    EXPECT_TRUE(BakedActive()) << "disabling re-applies the activation";
    fixed->SetEnabled(true);
    EXPECT_FALSE(Registered(fixed));
    EXPECT_EQ(fixed->GetRuntimeConnection(), 0u);

    // With moving ends the baked connection is switched off and replaced by a run-time one;
    // disabling gives the baked one its activation back.
    OffMeshLink* moving = Link(Vector3f(1.5f, 0, 0.5f), Vector3f(6.5f, 0, 0.5f), 3, true, true, Baked());
    Frame();
    EXPECT_TRUE(Registered(moving));
    // Off while the run-time connection stands in for it, so that agents do not find two ways
    // between the same ends.
    EXPECT_FALSE(BakedActive());
    EXPECT_NE(moving->GetRuntimeConnection(), 0u);
    moving->SetEnabled(false);
    EXPECT_TRUE(BakedActive());
    EXPECT_EQ(moving->GetRuntimeConnection(), 0u);
}

TEST_F(CarveScene, AnAgentOnARebuiltRunTimeConnectionKeepsTraversingWithTheNewReference)
{
    LoadTiles();
    OffMeshLink* link = Link(Vector3f(1.5f, 0, 0.5f), Vector3f(6.5f, 0, 0.5f), 3, true, true);
    Frame();
    ASSERT_NE(link->GetRuntimeConnection(), 0u);
    NavMeshAgent* agent = AgentOnLink();
    const dtPolyRef old = link->GetRuntimeConnection();
    ASSERT_EQ(agent->GetCurrentLinkConnection(), old);
    // Moves the start by 1.0, past the radius of 0.5, while the agent is on the link. The end
    // stays, so the agent must still land at (6.5, 0.5).
    TransformOf(link).SetWorldPosition(Vector3f(1.5f, 0, 1.5f));
    Frame();
    ASSERT_TRUE(agent->IsOnOffMeshLink());
    ASSERT_NE(link->GetRuntimeConnection(), 0u);
    EXPECT_EQ(Mesh().getRuntimeConnection(link->GetRuntimeConnection())->startPos[2], 1.5f) << "rebuilt";
    // The old reference died with the old connection. The agent has to be given the new one, or it
    // would be on a link that no longer exists.
    EXPECT_EQ(agent->GetCurrentLinkConnection(), link->GetRuntimeConnection());
    for (int i = 0; i < 40 && agent->IsOnOffMeshLink(); ++i)
        Frame();
    ASSERT_FALSE(agent->IsOnOffMeshLink());
    EXPECT_LT(std::hypot(CrowdOf(agent).position.x - 6.5f, CrowdOf(agent).position.z - 0.5f), 0.5f);
}

TEST(OffMeshLinkStoredForm, IsVersionTwoInItsFieldOrder)
{
    auto* link =
        static_cast<OffMeshLink*>(CreateObjectOfClass(kClassOffMeshLink, 0, kMemBaseObject, kCreateObjectDefault));
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    link->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Version, 2);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    const std::vector<std::string> expected = {"m_NavMeshLayer:unsigned int", "m_Start:PPtr<Transform>",
                                               "m_End:PPtr<Transform>",       "m_DtPolyRef:unsigned int",
                                               "m_CostOverride:float",        "m_BiDirectional:bool",
                                               "m_Activated:bool",            "m_AutoUpdatePositions:bool"};
    // Fields of the base classes come first, so only the tail of the list is compared.
    ASSERT_GE(fields.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(fields.end() - (ptrdiff_t)expected.size(), fields.end()), expected);
    const TypeTree* baked = TypeTreeFindFieldByPath(tree, "m_DtPolyRef");
    ASSERT_NE(baked, nullptr);
    // Tests the lowest flag bit alone; other bits may be set.
    EXPECT_EQ(baked->m_MetaFlag & 1u, 1u);
    DestroyObjectHighLevel(link);

    auto* obstacle =
        static_cast<NavMeshObstacle*>(CreateObjectOfClass(kClassNavMeshObstacle, 0, kMemBaseObject,
                                                          kCreateObjectDefault));
    TypeTree obstacleTree;
    TypeTreeBuilder obstacleBuilder(obstacleTree, kNoTransferFlags);
    obstacle->TransferTypeTree(obstacleBuilder);
    fields.clear();
    for (const TypeTree& child : obstacleTree.m_Children)
        fields.push_back(child.m_Name.c_str());
    ASSERT_GE(fields.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(fields.end() - 4, fields.end()),
              (std::vector<std::string>{"m_Radius", "m_Height", "m_MoveThreshold", "m_Carve"}));
    DestroyObjectHighLevel(obstacle);
}
} // namespace navcarvingtests
