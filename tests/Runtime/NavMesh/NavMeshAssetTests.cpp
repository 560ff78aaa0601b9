// The navigation-mesh asset (what each stored set builds, what it logs) and the height query
// over detail triangles and terrains.

#include <gtest/gtest.h>

#include <map>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "support/EngineAllocationCounter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/StoredFormBuilder.h"
#include "tests/Runtime/NavMesh/NavMeshTestTiles.h"

namespace navmeshassettests
{
// Makes the asset through the class registry, as the engine would, with instance ID 0 and the
// base-object memory label. The caller owns the result and gives it back with DeleteObject.
NavMesh* NewNavMesh()
{
    return static_cast<NavMesh*>(CreateObjectOfClass(kClassNavMesh, 0, kMemBaseObject, kCreateObjectDefault));
}

// A stored set of one tile in slot 0. Only the tile flags vary, so two results with different
// flags test the flag alone; the first test also damages single bytes of the result.
std::vector<uint8_t> OneTileSet(uint32_t flags)
{
    navmeshtest::TestTileShape shape;
    shape.flags = flags;
    return navmeshtest::MakeSet({{navmeshtest::SlotRef(0, 0, 3), navmeshtest::MakeTile(shape)}}, 1, 5);
}

// Terrains by their data object: a flat height over x in [0, 10].
class TerrainHeights : public ITerrainManager
{
public:
    // Installs itself as the global terrain manager on construction and puts the previous one back
    // on destruction. Instances must therefore be destroyed in the reverse order of their
    // creation.
    TerrainHeights() { m_Previous = SetTerrainManager(this); }
    ~TerrainHeights() override { SetTerrainManager(m_Previous); }

    // Answers true only for data listed in heights and for x between position.x and position.x +
    // 10, both ends included. The z coordinate plays no part, and out stays unwritten when the
    // answer is false.
    bool SampleTerrainHeight(Object* data, const Vector3f& position, const Vector3f& point, float& out) override
    {
        const auto found = heights.find(data);
        if (found == heights.end() || point.x < position.x || point.x > position.x + 10.0f)
            return false;
        out = position.y + found->second;
        return true;
    }
    // From here on the interface answers with nothing: null, zero or an empty list. Only the
    // sampling above has behaviour.
    physkit::HeightField* GetPhysicsHeightField(Object*) override { return nullptr; }
    int GetPhysicsMaterialIndex(Object*) override { return 0; }
    Vector3f GetHeightmapSize(Object*) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    Vector3f GetHeightmapScale(Object*) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    void AddHeightmapCollider(Object*, ListNode<TerrainCollider>&) override {}
    void GetTreeColliderSources(Object*, dynamic_array<TerrainTreeColliderSource>&) override {}
    void CullTerrains(uint32_t) override {}
    void AddTreeRenderersToCulling(dynamic_array<SceneNode, 16>&, dynamic_array<AABB>&) override {}
    void SetLightmapIndexOfAll(int) override {}
    void AddTerrain(TerrainInstance*) override {}
    void RemoveTerrain(TerrainInstance*) override {}
    TerrainInstance* GetActiveTerrain() const override { return nullptr; }
    const dynamic_array<TerrainInstance*>& GetActiveTerrainList() const override { return m_None; }
    void ReleaseTerrainGeometry() override {}
    void RestoreTerrainGeometry() override {}

    std::map<Object*, float> heights;

private:
    ITerrainManager* m_Previous = nullptr;
    // Returned by reference from GetActiveTerrainList, so it has to live as long as the manager.
    dynamic_array<TerrainInstance*> m_None;
};

// One square polygon (0..1 on x and z) at y 5.3, its two detail triangles at 5.3 and a third
// detail triangle over it at 6.0.
struct HeightTile
{
    // The tile below points at the other members of this same object. It must stay where it was
    // built: a copy would still point into the object it was copied from.
    Ormel::dtMeshHeader header{};
    float verts[12] = {0, 5.3f, 0, 0, 5.3f, 1, 1, 5.3f, 1, 1, 5.3f, 0};
    Ormel::dtPoly poly{};
    Ormel::dtPolyDetail detail{0, 0, 3, 3};
    // Corners (-1, -1), (-1, 3) and (3, -1) on x and z: the long side runs along x + z = 2, so the
    // triangle covers the whole unit square, with corner (1, 1) just on its edge.
    float detailVerts[9] = {-1, 6.0f, -1, -1, 6.0f, 3, 3, 6.0f, -1};
    // Four values for each triangle, the first three being corners. Indices below the polygon's 4
    // vertices name its own corners; from 4 on they name detailVerts, so 4, 5, 6 are its entries
    // 0, 1, 2. The first two triangles split the square along the diagonal from (0, 0) to (1, 1).
    uint16_t tris[12] = {0, 1, 2, 0, 0, 2, 3, 0, 4, 5, 6, 0};
    Ormel::dtMeshTile tile{};

    explicit HeightTile(bool upper = true)
    {
        header.polyCount = 1;
        header.detailMeshCount = 1;
        poly.vertCount = 4;
        for (int i = 0; i < 4; ++i)
            poly.verts[i] = (uint16_t)i;
        // Without the upper triangle only the count shrinks; its indices stay in tris but lie past
        // the end of the detail mesh.
        detail.triCount = upper ? 3 : 2;
        tile.header = &header;
        tile.polys = &poly;
        tile.verts = verts;
        tile.detailMeshes = &detail;
        tile.detailVerts = detailVerts;
        tile.detailTris = tris;
    }
};

// Holds what a height query needs around it. The manager is the first member, so it is installed
// before the assets are made and removed only after they are deleted. A query initialised with
// list must not be used after this object is gone.
struct Terrains
{
    TerrainHeights manager;
    NavMesh* owner = NewNavMesh();
    NavMesh* other = NewNavMesh();
    dynamic_array<HeightmapData> list;

    Terrains()
    {
        // Any two objects stand in for terrain data here.
        manager.heights[owner] = 0.0f;
        // With a flat height of 0, the surface lies exactly at the y of the heightmap entry, so
        // the tests state terrain heights through Add alone.
        manager.heights[other] = 0.0f;
    }
    ~Terrains()
    {
        DeleteObject(owner);
        DeleteObject(other);
    }
    // The terrain covers x to x + 10 at height y. Entries keep the order of the calls.
    void Add(NavMesh* data, float y, float x = 0.0f)
    {
        HeightmapData entry;
        entry.position = Vector3f(x, y, 0.0f);
        entry.terrainData = data;
        list.push_back(entry);
    }
};
} // namespace navmeshassettests
using navmeshassettests::HeightTile;
using navmeshassettests::NewNavMesh;
using navmeshassettests::OneTileSet;
using navmeshassettests::Terrains;

TEST(NavMeshAsset, EachStoredSetBuildsWhatItShould)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> data;
        // How many default heightmap entries are added before loading. Their content does not
        // matter here, only that there are some.
        int heightmaps;
        bool logs;
        bool mesh;
        bool heightQuery;
    };
    std::vector<uint8_t> badMagic = OneTileSet(0);
    // Flipping a bit makes the first word wrong whatever its right value is.
    badMagic[0] ^= 1;
    std::vector<uint8_t> version2 = OneTileSet(0);
    version2[4] = 2;
    std::vector<uint8_t> badTile = OneTileSet(0);
    // Only the tile inside the set is damaged; the set's own header stays good. The load must
    // still be refused as a whole.
    badTile[48] = 12; // the tile's version
    // Empty data and a set without tiles give no mesh but also no message; damaged data gives
    // exactly one. Where a mesh is built, either the tile flag or a heightmap is enough for a
    // height query. The first row shows that heightmaps without a mesh are not.
    const Case cases[] = {
        {"empty mesh data with two heightmaps", {}, 2, false, false, false},
        {"wrong first word", badMagic, 0, true, false, false},
        {"set version 2", version2, 0, true, false, false},
        {"a tile of the wrong version", badTile, 0, true, false, false},
        {"no tiles", navmeshtest::MakeSet({}, 1, 1), 0, false, false, false},
        {"no height-mesh bit, no heightmaps", OneTileSet(0), 0, false, true, false},
        {"the height-mesh bit alone", OneTileSet(Ormel::kNavMeshTileHeightMesh), 0, false, true, true},
        {"heightmaps alone", OneTileSet(0), 1, false, true, true},
    };
    for (const Case& c : cases)
    {
        NavMesh* asset = NewNavMesh();
        asset->SetMeshData(c.data.data(), c.data.size());
        for (int i = 0; i < c.heightmaps; ++i)
            asset->GetHeightmaps().push_back(HeightmapData());
        // Recording starts after the asset is filled, so just the messages of AfterLoad are
        // counted.
        LogRecorder log;
        asset->AfterLoad(kAfterLoadDefault);
        if (c.logs)
        {
            ASSERT_EQ(log.Count(), 1u) << c.what;
            EXPECT_EQ(log.GetMessages()[0].text, "Creating NavMesh failed") << c.what;
            // Masked, so further mode bits may be set beside the error bits.
            EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, kLogModeError) << c.what;
        }
        else
            EXPECT_EQ(log.Count(), 0u) << c.what;
        EXPECT_EQ(asset->GetNavMesh() != nullptr, c.mesh) << c.what;
        EXPECT_EQ(asset->GetNavMeshQuery() != nullptr, c.mesh) << c.what;
        EXPECT_EQ(asset->GetHeightMeshQuery() != nullptr, c.heightQuery) << c.what;
        if (c.mesh)
        {
            // Holds for the row without a height query too: both sides are then null.
            EXPECT_EQ(asset->GetNavMeshQuery()->getHeightQuery(), asset->GetHeightMeshQuery()) << c.what;
        }
        if (c.heightQuery)
        {
            // 1.05 * 0.4 is 0.42, the range the height query tests below pass by hand.
            EXPECT_FLOAT_EQ(asset->GetHeightMeshQuery()->GetVerticalRange(), 1.05f * 0.4f) << c.what;
        }
        DeleteObject(asset);
    }
}

TEST(NavMeshAsset, LoadingAgainReplacesWhatTheLastLoadBuilt)
{
    NavMesh* asset = NewNavMesh();
    const std::vector<uint8_t> withBit = OneTileSet(Ormel::kNavMeshTileHeightMesh);
    asset->SetMeshData(withBit.data(), withBit.size());
    asset->AfterLoad(kAfterLoadDefault);
    ASSERT_NE(asset->GetHeightMeshQuery(), nullptr);
    // The second set has two tiles and no height-mesh bit, so a height query left from the first
    // load would show.
    const std::vector<uint8_t> two = navmeshtest::MakeSet(
        {{navmeshtest::SlotRef(0, 1, 3), navmeshtest::MakeTile(navmeshtest::TestTileShape{0})},
         {navmeshtest::SlotRef(1, 1, 3), navmeshtest::MakeTile(navmeshtest::TestTileShape{1})}},
        2, 5);
    asset->SetMeshData(two.data(), two.size());
    asset->AfterLoad(kAfterLoadDefault);
    ASSERT_NE(asset->GetNavMesh(), nullptr);
    // Two, not three: the tile of the first load is gone.
    EXPECT_EQ(asset->GetNavMesh()->getLoadedTileCount(), 2);
    EXPECT_EQ(asset->GetHeightMeshQuery(), nullptr);
    // Carving's restore puts slot 1 back with a new salt.
    const dtTileRef before = asset->GetNavMesh()->getTileRef(asset->GetNavMesh()->getTile(1));
    EXPECT_EQ(asset->RestoreTile(1), DT_SUCCESS);
    EXPECT_NE(asset->GetNavMesh()->getTileRef(asset->GetNavMesh()->getTile(1)), before);
    DeleteObject(asset);
}

TEST(HeightMeshQuery, NearestToTheRaisedPointWinsAndTerrainWinsTies)
{
    // At x 0.25 and z 0.5 the point lies inside the detail triangle 0, 1, 2 and off the diagonal,
    // so only one of the two lower triangles is under it.
    const float point[3] = {0.25f, 5.0f, 0.5f};
    struct Case
    {
        const char* what;
        bool upperTriangle;
        float meshHeight;
        float range;
        // At most two, since each entry takes one of the two objects in Terrains as its data.
        std::vector<float> terrainHeights; // one entry each, in list order
        float expected;
    };
    // The heights are compared with the point's y plus the range. For 5.0 + 0.42 = 5.42 the
    // distances are 0.12 to 5.3, 0.58 to 6.0, 1.42 to 4.0 and 0.02 to 5.4. The tie row uses
    // quarters, which floats hold exactly, so both distances really are 0.25.
    const Case cases[] = {
        // Raised to 5.42: 5.3 is nearer than 6.0 and than the terrain at 4.0.
        {"detail heights 5.3 and 6.0, terrain 4.0", true, 5.3f, 0.42f, {4.0f}, 5.3f},
        // 5.25 and 5.75 lie 0.25 from 5.5: the terrain's.
        {"equally far", false, 5.25f, 0.5f, {5.75f}, 5.75f},
        {"empty list", true, 5.3f, 0.42f, {}, 5.3f},
        {"two terrains, the nearer one", true, 5.3f, 0.42f, {4.0f, 5.4f}, 5.4f},
    };
    for (const Case& c : cases)
    {
        Terrains terrains;
        NavMesh* data[2] = {terrains.owner, terrains.other};
        for (size_t i = 0; i < c.terrainHeights.size(); ++i)
            terrains.Add(data[i], c.terrainHeights[i]);
        HeightTile tile(c.upperTriangle);
        // Sets the y of the four polygon corners (elements 1, 4, 7, 10). The upper triangle has
        // its own vertices and stays at 6.0.
        for (int v = 1; v < 12; v += 3)
            tile.verts[v] = c.meshHeight;
        HeightMeshQuery query;
        query.Init(&terrains.list, c.range);
        float h = 0;
        EXPECT_EQ(query.getHeight(&tile.tile, &tile.poly, point, &h), DT_SUCCESS) << c.what;
        EXPECT_FLOAT_EQ(h, c.expected) << c.what;
    }
}

TEST(HeightMeshQuery, WithinTheRangeTheHigherSurfaceWins)
{
    // Mesh 5.0, terrain 5.3, range 0.42: 5.42 is nearer 5.3.
    Terrains terrains;
    terrains.Add(terrains.owner, 5.3f);
    HeightTile tile(false);
    for (int v = 1; v < 12; v += 3)
        tile.verts[v] = 5.0f;
    HeightMeshQuery query;
    query.Init(&terrains.list, 0.42f);
    // The point lies exactly on the mesh at 5.0, so measuring from the point itself would pick the
    // mesh. Raised to 5.42 it is 0.42 from the mesh and 0.12 from the terrain.
    const float point[3] = {0.5f, 5.0f, 0.5f};
    float h = 0;
    EXPECT_EQ(query.getHeight(&tile.tile, &tile.poly, point, &h), DT_SUCCESS);
    EXPECT_FLOAT_EQ(h, 5.3f);
}

TEST(HeightMeshQuery, MissingOrUncoveringTerrainsArePassedOverAndNothingIsAFailure)
{
    Terrains terrains;
    HeightmapData missing;
    missing.position = Vector3f(0.0f, 100.0f, 0.0f);
    terrains.list.push_back(missing);                // no terrain data
    terrains.Add(terrains.owner, 50.0f, 20.0f);      // does not reach x 0.5
    // This one does cover the point but loses: 5.1 is 0.32 from 5.42, the mesh at 5.3 only 0.12.
    terrains.Add(terrains.other, 5.1f);
    HeightTile tile(false);
    HeightMeshQuery query;
    query.Init(&terrains.list, 0.42f);
    const float over[3] = {0.5f, 5.0f, 0.5f};
    float h = 0;
    EXPECT_EQ(query.getHeight(&tile.tile, &tile.poly, over, &h), DT_SUCCESS);
    EXPECT_FLOAT_EQ(h, 5.3f);

    // Off the polygon's triangles and every terrain: failure with the point's own height.
    HeightMeshQuery none;
    // A null list is allowed and means no terrains.
    none.Init(nullptr, 0.42f);
    const float away[3] = {7.0f, 2.5f, 7.0f};
    EXPECT_EQ(none.getHeight(&tile.tile, &tile.poly, away, &h), DT_FAILURE);
    // h still held 5.3 from the query before, so the failing call did write the point's y.
    EXPECT_EQ(h, 2.5f);
}

TEST(NavMeshAsset, StoredFormIsNameMeshDataAlignedThenHeightmaps)
{
    NavMesh* asset = NewNavMesh();
    asset->SetName("Level nav");
    // Five bytes end off a four-byte boundary, so missing padding would shift the heightmap count
    // that follows.
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    asset->SetMeshData(data, 5);
    HeightmapData entry;
    entry.position = Vector3f(1.0f, 2.0f, 3.0f);
    asset->GetHeightmaps().push_back(entry);
    const ByteBuffer stored = WriteStream(*asset);
    StoredFormBuilder expected;
    expected.String("Level nav").Int(5);
    for (uint8_t b : data)
        expected.Byte(b);
    expected.Align().Int(1).Floats({1.0f, 2.0f, 3.0f}).Reference();
    EXPECT_EQ(ToVector(stored), ToVector(expected.Bytes()));

    NavMesh* read = NewNavMesh();
    // Starts as true so that the check below proves ReadStream cleared it.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*read, stored, kNoTransferFlags, &outOfBounds), stored.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(ToVector(read->GetMeshData()), std::vector<uint8_t>(data, data + 5));
    ASSERT_EQ(read->GetHeightmaps().size(), 1u);
    EXPECT_EQ(read->GetHeightmaps()[0].position.z, 3.0f);
    DeleteObject(asset);
    DeleteObject(read);
}

TEST(NavMeshAsset, RunningOutOfNavigationMemoryIsReportedAndLeavesNothing)
{
    const std::vector<uint8_t> set = OneTileSet(0);
    NavMesh* asset = NewNavMesh();
    asset->SetMeshData(set.data(), set.size());
    {
        LogRecorder log;
        // Armed for the one call and disarmed with 0 right after it, so that the checks and later
        // steps allocate normally.
        FailEngineAllocations(kMemNavigation, 1);
        asset->AfterLoad(kAfterLoadDefault);
        FailEngineAllocations(kMemNavigation, 0);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text, "Creating NavMesh failed");
        EXPECT_EQ(asset->GetNavMesh(), nullptr);
        EXPECT_EQ(asset->GetNavMeshQuery(), nullptr);
    }
    // A tile whose run-time record cannot be made is refused before it takes a slot.
    Ormel::dtNavMesh mesh;
    Ormel::dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = 2.0f;
    params.maxTiles = 2;
    params.maxPolys = 8;
    ASSERT_EQ(mesh.init(params, 2), DT_SUCCESS);
    const std::vector<uint8_t> tile = navmeshtest::MakeTile(navmeshtest::TestTileShape());
    // Copied before the failure is armed, so the allocation that fails is one made by addTile.
    unsigned char* copy = navmeshtest::OwnedCopy(tile);
    FailEngineAllocations(kMemNavigation, 1);
    const dtStatus status = mesh.addTile(copy, (int)tile.size(), Ormel::kNavMeshTileFreeData, 0, nullptr);
    FailEngineAllocations(kMemNavigation, 0);
    // Both bits are compared, so a plain failure without the memory reason would not pass.
    EXPECT_EQ(status, DT_FAILURE | DT_OUT_OF_MEMORY);
    EXPECT_EQ(mesh.getLoadedTileCount(), 0);
    // The refused call left the data with the caller, so the same copy can be added again. Once
    // this succeeds, the free-data flag makes the mesh its owner.
    EXPECT_EQ(mesh.addTile(copy, (int)tile.size(), Ormel::kNavMeshTileFreeData, 0, nullptr), DT_SUCCESS);
    DeleteObject(asset);
}
