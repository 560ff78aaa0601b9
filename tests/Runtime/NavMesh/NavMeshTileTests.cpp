// Tiles of the navigation mesh: the reader's refusals (magic, version, place, reference bits,
// every damaged count and index), links inside and between tiles, salts of re-added tiles,
// and sets.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/NavMesh/NavMeshCore.h"
#include "Runtime/NavMesh/NavMeshQuery.h"
#include "tests/Runtime/NavMesh/NavMeshTestTiles.h"


namespace navmeshtiletests
{
// The tile size of 2 matches the default shape, two squares of 1.0 a side. The limits set how the
// 32 bits of a reference are split: 4 tiles take 2 bits and 16 polygons take 4, which leaves 26
// for the salt.
Ormel::dtNavMeshParams Params(int maxTiles, int maxPolys)
{
    Ormel::dtNavMeshParams p{};
    p.tileWidth = 2.0f;
    p.tileHeight = 2.0f;
    p.maxTiles = maxTiles;
    p.maxPolys = maxPolys;
    return p;
}

// Adds a fresh copy, so the same bytes can be added many times. With the free-data flag the mesh
// owns the copy once addTile succeeds; after a failure it is still the caller's, so it is released
// here. Releasing it after a success would free it twice.
dtStatus AddOwned(Ormel::dtNavMesh& mesh, const std::vector<uint8_t>& data, dtTileRef last = 0, dtTileRef* out = nullptr)
{
    unsigned char* copy = navmeshtest::OwnedCopy(data);
    const dtStatus status = mesh.addTile(copy, (int)data.size(), Ormel::kNavMeshTileFreeData, last, out);
    if (dtStatusFailed(status))
        Ormel::NavMeshFree(copy);
    return status;
}

// Walks the polygon's chain of links, from firstLink through each link's next index to the null
// link. The result covers links inside the tile and links into other tiles alike.
int CountLinks(const Ormel::dtMeshTile* tile, int poly)
{
    int n = 0;
    for (uint32_t l = tile->polys[poly].firstLink; l != Ormel::kNavMeshNullLink; l = tile->links[l].next)
        ++n;
    return n;
}
} // namespace navmeshtiletests
using navmeshtiletests::AddOwned;
using navmeshtiletests::CountLinks;
using navmeshtiletests::Params;

// The refusals are compared as plain numbers, which pins the status bits themselves: the top bit
// is failure, 1 wrong magic, 2 wrong version and 8 invalid parameter.
TEST(NavMeshTiles, WrongMagicVersionPlaceAndBitsAreRefused)
{
    Ormel::dtNavMesh mesh;
    ASSERT_EQ(mesh.init(Params(4, 16), 4), DT_SUCCESS);
    navmeshtest::TestTileShape old;
    old.version = 7;
    EXPECT_EQ(AddOwned(mesh, navmeshtest::MakeTile(old)), 0x80000002u);
    navmeshtest::TestTileShape set;
    set.magic = Ormel::kNavMeshSetMagic;
    EXPECT_EQ(AddOwned(mesh, navmeshtest::MakeTile(set)), 0x80000001u);

    dtTileRef first = 0;
    ASSERT_EQ(AddOwned(mesh, navmeshtest::MakeTile(navmeshtest::TestTileShape()), 0, &first), DT_SUCCESS);
    navmeshtest::TestTileShape east;
    east.x = 1;
    ASSERT_EQ(AddOwned(mesh, navmeshtest::MakeTile(east)), DT_SUCCESS);
    // A second tile at (0, 0, 0) fails; the first keeps its links to the east tile.
    EXPECT_TRUE(dtStatusFailed(AddOwned(mesh, navmeshtest::MakeTile(navmeshtest::TestTileShape()))));
    // Still two tiles: the refused one took no slot, and the tile found at the place keeps its
    // first reference.
    EXPECT_EQ(mesh.getLoadedTileCount(), 2);
    const Ormel::dtMeshTile* tile = mesh.getTileAt(0, 0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(mesh.getTileRef(tile), first);
    // Polygon 1 (east column) links west, north inside the tile and east into the other tile.
    EXPECT_EQ(CountLinks(tile, 1), 3);

    // 2^12 tiles and 2^11 polygons leave 9 salt bits.
    Ormel::dtNavMesh tooMany;
    EXPECT_EQ(tooMany.init(Params(4096, 2048), 1), 0x80000008u);
    Ormel::dtNavMesh enough;
    // Halving the polygons frees one bit: 32 - 12 - 10 = 10, which is accepted where 9 was not.
    EXPECT_EQ(enough.init(Params(4096, 1024), 1), DT_SUCCESS);
    EXPECT_EQ(enough.getSaltBits(), 10);
}

// A slot's salt moves on when its tile is removed, so references into the old tile stop matching
// even after the same data returns to the same slot.
TEST(NavMeshTiles, ReaddedTileGetsTheNextSaltAndOldReferencesDie)
{
    Ormel::dtNavMesh mesh;
    ASSERT_EQ(mesh.init(Params(4, 16), 4), DT_SUCCESS);
    const std::vector<uint8_t> data = navmeshtest::MakeTile(navmeshtest::TestTileShape());
    dtTileRef ref = 0;
    ASSERT_EQ(AddOwned(mesh, data, 0, &ref), DT_SUCCESS);
    // The polygon index sits in the low bits, which are 0 in a tile reference, so OR with 3 names
    // the last of the four squares.
    const dtPolyRef poly = ref | 3;
    ASSERT_TRUE(mesh.isValidPolyRef(poly));
    ASSERT_EQ(mesh.removeTile(ref, nullptr, nullptr), DT_SUCCESS);
    EXPECT_FALSE(mesh.isValidPolyRef(poly));
    // The reference is already stale, so a second removal is refused rather than touching the
    // empty slot.
    EXPECT_EQ(mesh.removeTile(ref, nullptr, nullptr), DT_FAILURE | DT_INVALID_PARAM);

    // Shifting out the tile and polygon bits, 2 + 4 = 6 here, leaves only the salt to compare.
    const int shift = mesh.getTileBits() + mesh.getPolyBits();
    const uint32_t slot = mesh.decodePolyIdTile(ref);
    // Reads the salt that the removal left in the slot. Passed as the last reference, it asks
    // addTile for this slot with this salt instead of any free one.
    const dtTileRef freed = mesh.encodePolyId(mesh.getTile((int)slot)->salt, slot, 0);
    dtTileRef again = 0;
    ASSERT_EQ(AddOwned(mesh, data, freed, &again), DT_SUCCESS);
    EXPECT_EQ(again >> shift, (ref >> shift) + 1);
    EXPECT_FALSE(mesh.isValidPolyRef(poly));
    EXPECT_TRUE(mesh.isValidPolyRef(again | 3));
    // A reference naming a slot that is in use is out of memory; salt 0 is never taken.
    EXPECT_EQ(AddOwned(mesh, navmeshtest::MakeTile(navmeshtest::TestTileShape{1}), again), DT_FAILURE | DT_OUT_OF_MEMORY);
    // Slot 2 is free and the place x = 1 is empty, so the zero salt is what makes this fail.
    EXPECT_TRUE(dtStatusFailed(AddOwned(mesh, navmeshtest::MakeTile(navmeshtest::TestTileShape{1}), mesh.encodePolyId(0, 2, 0))));
}

// With salt 0, slot 0 and polygon 0 a reference would be 0, the same as no reference at all, so a
// salt that overflows has to restart at 1.
TEST(NavMeshTiles, SaltThatWrapsSkipsZero)
{
    Ormel::dtNavMesh mesh;
    // 12 tile bits and 10 polygon bits keep the salt at 10 bits, so its largest value, 1023, can
    // be asked for directly instead of being reached by removals.
    ASSERT_EQ(mesh.init(Params(1 << 12, 1 << 10), 1), DT_SUCCESS);
    ASSERT_EQ(mesh.getSaltBits(), 10);
    const std::vector<uint8_t> data = navmeshtest::MakeTile(navmeshtest::TestTileShape());
    const dtTileRef last = mesh.encodePolyId(1023, 0, 0);
    dtTileRef ref = 0;
    ASSERT_EQ(AddOwned(mesh, data, last, &ref), DT_SUCCESS);
    ASSERT_EQ(ref, last);
    ASSERT_EQ(mesh.removeTile(ref, nullptr, nullptr), DT_SUCCESS);
    // 1023 + 1 does not fit in 10 bits and would wrap to 0; the slot holds 1 instead.
    EXPECT_EQ(mesh.getTile(0)->salt, 1u);
    ASSERT_EQ(AddOwned(mesh, data, 0, &ref), DT_SUCCESS);
    EXPECT_NE(ref | 0, 0u);
    // The freed slot 0 is handed out again although no slot was asked for, now with salt 1.
    EXPECT_EQ(ref, mesh.encodePolyId(1, 0, 0));
}

// Takes one tile that loads and breaks one thing at a time, so each refusal is tied to that one
// change. The connection is there so that the off-mesh sections have something to damage.
TEST(NavMeshTiles, DamagedCountsAndIndicesAreRefused)
{
    navmeshtest::TestTileShape shape;
    navmeshtest::TestConnection con;
    con.start[0] = 0.5f; con.start[1] = 0.0f; con.start[2] = 0.5f;
    con.end[0] = 1.5f; con.end[1] = 0.0f; con.end[2] = 1.5f;
    shape.connections.push_back(con);
    const std::vector<uint8_t> good = navmeshtest::MakeTile(shape);
    using Ormel::dtMeshHeader;
    using Ormel::dtPoly;
    // Offsets follow the order in which MakeTile writes: 9 grid vertices and 2 end points of 12
    // bytes, 5 polygons of 36, 36 links of 12, 4 detail records of 12, 8 triangles of 8, then the
    // connection. A change to the shape above or to MakeTile's layout must be carried over here.
    const size_t polysAt = sizeof(dtMeshHeader) + 12 * (size_t)(9 + 2);
    const size_t detailAt = polysAt + 36 * 5 + 12 * (size_t)(4 * 4 * 2 + 4);
    const size_t trisAt = detailAt + 12 * 4;
    const size_t consAt = trisAt + 8 * 8;
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // These two view the vector's bytes as structures, so a write through them changes the tile in
    // place. The pointer is valid only until the vector is resized.
    auto header = [](std::vector<uint8_t>& d) { return reinterpret_cast<dtMeshHeader*>(d.data()); };
    auto poly = [&](std::vector<uint8_t>& d, int i) { return reinterpret_cast<dtPoly*>(d.data() + polysAt + 36 * (size_t)i); };
    // Many of the values lie just past the limit. The tile has 11 vertices, so index 11 is the
    // first bad one; neighbours are stored plus one, so with 5 polygons 6 is the first bad one. A
    // triangle base of 7 with two triangles would reach triangle 8 of a list that ends at 7.
    // Connection polygon 1 lies below the off-mesh base of 4.
    const Case cases[] = {
        {"one byte short", [](std::vector<uint8_t>& d) { d.pop_back(); }},
        {"one byte over", [](std::vector<uint8_t>& d) { d.push_back(0); }},
        {"polygon count beyond the data", [&](std::vector<uint8_t>& d) { header(d)->polyCount = 6; }},
        {"negative vertex count", [&](std::vector<uint8_t>& d) { header(d)->vertCount = -1; }},
        {"huge link capacity", [&](std::vector<uint8_t>& d) { header(d)->maxLinkCount = 0x7FFFFFFF; }},
        {"off-mesh base past the polygons", [&](std::vector<uint8_t>& d) { header(d)->offMeshBase = 6; }},
        {"vertex index out of range", [&](std::vector<uint8_t>& d) { poly(d, 2)->verts[1] = 11; }},
        {"neighbour index out of range", [&](std::vector<uint8_t>& d) { poly(d, 0)->neis[1] = 6; }},
        {"border side beyond 7", [&](std::vector<uint8_t>& d) { poly(d, 0)->neis[0] = 0x8009; }},
        {"seven vertices", [&](std::vector<uint8_t>& d) { poly(d, 1)->vertCount = 7; }},
        {"area 32", [&](std::vector<uint8_t>& d) { poly(d, 1)->setArea(32); }},
        {"ground polygon typed off-mesh", [&](std::vector<uint8_t>& d) { poly(d, 1)->setType(1); }},
        {"detail triangles past the list",
         [&](std::vector<uint8_t>& d) { reinterpret_cast<Ormel::dtPolyDetail*>(d.data() + detailAt + 36)->triBase = 7; }},
        {"detail vertex index past the sub-mesh",
         [&](std::vector<uint8_t>& d) { reinterpret_cast<uint16_t*>(d.data() + trisAt)[2] = 4; }},
        {"connection polygon on the ground",
         [&](std::vector<uint8_t>& d) { reinterpret_cast<Ormel::dtOffMeshConnection*>(d.data() + consAt)->poly = 1; }},
        {"connection side 9",
         [&](std::vector<uint8_t>& d) { reinterpret_cast<Ormel::dtOffMeshConnection*>(d.data() + consAt)->side = 9; }},
        {"infinite vertex",
         [&](std::vector<uint8_t>& d) { reinterpret_cast<float*>(d.data() + sizeof(dtMeshHeader))[1] = INFINITY; }},
        {"header bounds not a number", [&](std::vector<uint8_t>& d) { header(d)->bmax[1] = NAN; }},
    };
    {
        // The undamaged tile has to load first; otherwise the refusals below would prove nothing
        // about the damage.
        Ormel::dtNavMesh mesh;
        ASSERT_EQ(mesh.init(Params(4, 16), 4), DT_SUCCESS);
        ASSERT_EQ(AddOwned(mesh, good), DT_SUCCESS) << "the undamaged tile";
    }
    for (const Case& c : cases)
    {
        // A new copy and a new mesh for each case keep one case from affecting the next. The
        // validator is called directly and again through addTile, which must also leave the mesh
        // empty.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        EXPECT_FALSE(Ormel::ValidateNavMeshTileData(bad.data(), (int)bad.size())) << c.what;
        Ormel::dtNavMesh mesh;
        ASSERT_EQ(mesh.init(Params(4, 16), 4), DT_SUCCESS);
        EXPECT_EQ(AddOwned(mesh, bad), DT_FAILURE | DT_INVALID_PARAM) << c.what;
        EXPECT_EQ(mesh.getLoadedTileCount(), 0) << c.what;
    }
    // More polygons than the reference has polygon bits for.
    Ormel::dtNavMesh small;
    // Two polygons take one bit, which can name only indices 0 and 1, while this tile has five
    // polygons.
    ASSERT_EQ(small.init(Params(4, 2), 4), DT_SUCCESS);
    EXPECT_EQ(AddOwned(small, good), DT_FAILURE | DT_INVALID_PARAM);
}

// Loads a two-tile set, restores one of its tiles, then goes through sets that must be refused,
// each with its exact status.
TEST(NavMeshTiles, SetsCheckTheirRecordsAndKeepTheStoredReferences)
{
    // Two tiles need 1 bit and five polygons round up to 3 bits. These widths must agree with the
    // limits given to MakeSet, or the stored references would decode to other slots. The
    // references are 16 and 24.
    const uint32_t ref1 = navmeshtest::SlotRef(1, 1, 3);
    const std::vector<uint8_t> set = navmeshtest::MakeSet({{navmeshtest::SlotRef(0, 1, 3), navmeshtest::MakeTile(navmeshtest::TestTileShape{0})}, {ref1, navmeshtest::MakeTile(navmeshtest::TestTileShape{1})}}, 2, 5);
    {
        Ormel::dtNavMesh mesh;
        ASSERT_EQ(mesh.initFromSet(set.data(), set.size()), DT_SUCCESS);
        EXPECT_EQ(mesh.getLoadedTileCount(), 2);
        EXPECT_EQ(mesh.getMaxTiles(), 2);
        EXPECT_EQ(mesh.getTileRef(mesh.getTileAt(1, 0, 0)), ref1);
        // The west tile's east column links into the east tile.
        EXPECT_EQ(CountLinks(mesh.getTileAt(0, 0, 0), 1), 3);
        // Restoring slot 1 gives it the next salt.
        ASSERT_EQ(mesh.restoreTile(set.data(), set.size(), 1), DT_SUCCESS);
        // The shift by 4 drops the 1 tile bit and 3 polygon bits.
        EXPECT_EQ(mesh.getTileRef(mesh.getTileAt(1, 0, 0)) >> 4, (ref1 >> 4) + 1);
        // The west tile was not reloaded, yet its link into the restored tile is there again, and
        // not twice.
        EXPECT_EQ(CountLinks(mesh.getTileAt(0, 0, 0), 1), 3);
        // The last argument counts records from 0, so 2 is one past the end of this set.
        EXPECT_EQ(mesh.restoreTile(set.data(), set.size(), 2), DT_FAILURE | DT_INVALID_PARAM);
    }
    struct Case
    {
        const char* what;
        std::vector<uint8_t> data;
        dtStatus status;
    };
    std::vector<uint8_t> truncated = set;
    // The last record still states its full size, which now ends one byte past the data.
    truncated.resize(set.size() - 1);
    std::vector<uint8_t> hugeCount = set;
    // Bytes 8 to 11 hold the tile count, after magic and version. In little-endian order they
    // become 0x0FFFFFFF, a positive number, so a test for negative counts alone would let it
    // through.
    hugeCount[8] = 0xFF;
    hugeCount[9] = 0xFF;
    hugeCount[10] = 0xFF;
    hugeCount[11] = 0x0F;
    const Case cases[] = {
        {"wrong magic", navmeshtest::MakeSet({}, 1, 1, 2.0f, Ormel::kNavMeshMagic), DT_FAILURE | DT_WRONG_MAGIC},
        {"version 2", navmeshtest::MakeSet({}, 1, 1, 2.0f, Ormel::kNavMeshSetMagic, 2), DT_FAILURE | DT_WRONG_VERSION},
        {"a record past the end", truncated, DT_FAILURE | DT_INVALID_PARAM},
        {"more records than bytes", hugeCount, DT_FAILURE | DT_INVALID_PARAM},
        {"the same place twice", navmeshtest::MakeSet({{navmeshtest::SlotRef(0, 1, 3), navmeshtest::MakeTile(navmeshtest::TestTileShape{0})}, {ref1, navmeshtest::MakeTile(navmeshtest::TestTileShape{0})}}, 2, 5),
         DT_FAILURE},
        {"no tile slot", navmeshtest::MakeSet({{navmeshtest::SlotRef(0, 1, 3), navmeshtest::MakeTile(navmeshtest::TestTileShape{0})}}, 2, 5, 0.0f), DT_FAILURE | DT_INVALID_PARAM},
    };
    // The status is compared whole, so a set refused for a different reason fails the test too.
    for (const Case& c : cases)
    {
        Ormel::dtNavMesh mesh;
        EXPECT_EQ(mesh.initFromSet(c.data.data(), c.data.size()), c.status) << c.what;
    }
    Ormel::dtNavMesh empty;
    // A set without tiles is valid: the header alone gives a mesh that is ready and empty.
    const std::vector<uint8_t> none = navmeshtest::MakeSet({}, 1, 1);
    EXPECT_EQ(empty.initFromSet(none.data(), none.size()), DT_SUCCESS);
    EXPECT_EQ(empty.getLoadedTileCount(), 0);
}
