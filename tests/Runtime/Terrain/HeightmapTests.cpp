// The heightmap: heights and normals at samples and between them (positions outside the grid
// and not numbers included), patch numbering, errors, ranges and bounds, the recomputation of
// marked patches, normals across terrain seams, a patch's vertices, and the physics height
// field handed to the kit.

#include <gtest/gtest.h>

#include <map>

#include <array>
#include <cmath>
#include <set>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Terrain/PatchIndices.h"
#include "platform/physics_kit/KitRecord.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"

namespace heightmaptests
{
// World height of one step of a stored height on a terrain 600 units high, about 0.0183. Expected
// heights below are written as stored steps times this, so it holds only for terrains with a
// scale.y of 600.
constexpr float kUnit = 600.0f / 32766.0f;

// A terrain adjoining another, as a terrain instance links them.
class Neighbour : public TerrainNeighbour
{
public:
    explicit Neighbour(TerrainData* data) : m_Data(data) {}
    TerrainData* GetNeighbourTerrainData() const override { return m_Data; }
    // The links are returned as they are at the time of the call, so a test may wire them up after
    // construction.
    TerrainNeighbours GetNeighbours() const override { return links; }

    // Left public because two neighbours point at each other: both objects have to exist before
    // either can be linked. The pointers are plain and own nothing, so the linked objects must
    // outlive their use.
    TerrainNeighbours links;

private:
    TerrainData* m_Data;
};

// The tolerance applies to each component on its own, and 0 demands equal values.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The vector must not have length 0; the callers pass slopes with a y of 1.
Vector3f Normalized(const Vector3f& v)
{
    return v / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace heightmaptests

TEST_F(TerrainTest, HeightsAtSamplesAreClampedToTheGridAndTheTopIsTheFullHeight)
{
    // The one peak at (16, 0) is stored as 32766, the step that has to reach the full 600 units;
    // the other samples encode their own position as x * 10 + y.
    TerrainData* data = MakeTerrainData(0, [](int x, int y) { return (int16_t)(x == 16 && y == 0 ? 32766 : x * 10 + y); });
    const Heightmap& heightmap = data->GetHeightmap();
    EXPECT_EQ(heightmap.GetHeightAt(16, 0), 600.0f) << "32766 stands at scale.y exactly";
    struct Case
    {
        int x, y, sampleX, sampleY;
    };
    // The last index of the 17 x 17 grid is 16, so 99 and 20 both end there and negative indices
    // end at 0. Each axis is limited on its own: (20, 2) reads sample (16, 2).
    for (const Case& c : {Case{3, 4, 3, 4}, Case{-5, 4, 0, 4}, Case{3, 99, 3, 16}, Case{-1, -1, 0, 0}, Case{20, 2, 16, 2}})
        EXPECT_FLOAT_EQ(heightmap.GetHeightAt(c.x, c.y), heightmap.GetHeightAt(c.sampleX, c.sampleY)) << c.x << "," << c.y;
    // Sample (3, 4) stores 3 * 10 + 4 = 34 steps, about 0.62 units.
    EXPECT_FLOAT_EQ(heightmap.GetHeightAt(3, 4), 34.0f * heightmaptests::kUnit);
    // The size counts the 16 cells between the samples, not the 17 samples.
    heightmaptests::ExpectNear(heightmap.GetSize(), Vector3f(16.0f, 600.0f, 16.0f));
}

// On a plane every cell's two triangles lie in the plane, so an interpolated height is the
// plane's at the (limited) sample position.
TEST_F(TerrainTest, InterpolatedHeightsFollowTheCellsAndMeetTheEdgeFarOut)
{
    TerrainData* data = MakeTerrainData(0, [](int x, int y) { return (int16_t)(1000 + 30 * x + 7 * y); });
    const Heightmap& heightmap = data->GetHeightmap();
    // Takes a position in samples, not in 0 to 1, and gives the height that the grid's formula has
    // there.
    auto plane = [](float fx, float fy) { return (1000.0f + 30.0f * fx + 7.0f * fy) * heightmaptests::kUnit; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float u, v;
        float fx, fy;
    };
    // Columns are the coordinates asked for and the sample position whose height is expected. The
    // second and third rows mirror each other across the diagonal of cell (4, 4), so both of its
    // triangles are covered. Just below 0 the expected position remains -0.5, 15 steps under the
    // edge height, whereas half a sample past the far edge it is 16, because samples beyond the
    // grid repeat the last one.
    const Case cases[] = {
        {0.25f, 0.25f, 4.0f, 4.0f},
        {4.75f / 16.0f, 4.25f / 16.0f, 4.75f, 4.25f},
        {4.25f / 16.0f, 4.75f / 16.0f, 4.25f, 4.75f},
        // Slightly outside: the first cell's slope goes on.
        {-0.5f / 16.0f, 0.5f, -0.5f, 8.0f},
        {1.0f + 0.5f / 16.0f, 0.5f, 16.0f, 8.0f},
        // Further out: edge heights.
        {3.0f, 0.5f, 16.0f, 8.0f},
        {0.5f, -3.0f, 8.0f, 0.0f},
        {1e30f, 1e30f, 16.0f, 16.0f},
        {-infinity, 0.5f, 0.0f, 8.0f},
        // Not a number: position 0.
        {nan, 0.5f, 0.0f, 8.0f},
        {0.5f, nan, 8.0f, 0.0f},
    };
    // The tolerance is about a twentieth of one stored step.
    for (const Case& c : cases)
        EXPECT_NEAR(heightmap.GetInterpolatedHeight(c.u, c.v), plane(c.fx, c.fy), 1e-3f) << c.u << "," << c.v;
    EXPECT_EQ(heightmap.GetInterpolatedHeight(0.25f, 0.25f), heightmap.GetHeightAt(4, 4)) << "sample (4, 4) exactly";

    // The normal of a plane is (-slope along x, 1, -slope along z) made unit length; the cells
    // here are 1 unit wide, so the slope per sample is also the slope per unit.
    const Vector3f up = heightmaptests::Normalized(Vector3f(-30.0f * heightmaptests::kUnit, 1.0f, -7.0f * heightmaptests::kUnit));
    for (const Case& c : cases)
    {
        const Vector3f normal = heightmap.GetInterpolatedNormal(c.u, c.v);
        ASSERT_TRUE(std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z)) << c.u << "," << c.v;
        // For the outlying positions only a finite normal of unit length is required, since
        // clamped samples near the edge flatten the slope there. The plane's own normal is
        // expected in the middle alone.
        EXPECT_NEAR(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z, 1.0f, 1e-5f) << c.u << "," << c.v;
    }
    heightmaptests::ExpectNear(heightmap.GetInterpolatedNormal(0.5f, 0.5f), up);
}

TEST_F(TerrainTest, SampleNormalsAreTheSobelFilterOfTheHeights)
{
    // Rising by one unit of height per sample along x, on cells 2 wide and 3 deep.
    TerrainData* data = MakeTerrainData(0, [](int x, int) { return (int16_t)(200 * x); }, Vector3f(2.0f, 600.0f, 3.0f));
    const Heightmap& heightmap = data->GetHeightmap();
    // 200 steps, about 3.66 units of height from one sample to the next.
    const float rise = 200.0f * heightmaptests::kUnit;
    // The filter looks one sample to either side: the heights differ by 2 * rise across two cells
    // of width 2, which gives rise / 2. At x = 0 the left sample is clamped to column 0, so the
    // difference is just rise across the same 4 units, or rise / 4.
    heightmaptests::ExpectNear(heightmap.GetSampleNormal(8, 8), heightmaptests::Normalized(Vector3f(-rise / 2.0f, 1.0f, 0.0f)));
    // At the edge the clamped samples halve the difference.
    heightmaptests::ExpectNear(heightmap.GetSampleNormal(0, 8), heightmaptests::Normalized(Vector3f(-rise / 4.0f, 1.0f, 0.0f)));
    TerrainData* flat = MakeTerrainData(0, [](int, int) { return (int16_t)500; });
    // Row 16 is the last one, so this normal also uses clamped samples.
    heightmaptests::ExpectNear(flat->GetHeightmap().GetSampleNormal(3, 16), Vector3f(0.0f, 1.0f, 0.0f));
}

// Two terrains side by side along x, one slope across both: on their shared edge both find the
// slope's normal through each other, where alone each would see a clamped edge.
TEST_F(TerrainTest, NeighboursGiveEqualNormalsOnTheirSharedEdge)
{
    TerrainData* west = MakeTerrainData(0, [](int x, int y) { return (int16_t)(100 * x + 20 * y); });
    // The offset of 16 makes column 0 here equal to column 16 of the west terrain; the edge is
    // stored in both.
    TerrainData* east = MakeTerrainData(0, [](int x, int y) { return (int16_t)(100 * (x + 16) + 20 * y); });
    heightmaptests::Neighbour westLink(west);
    heightmaptests::Neighbour eastLink(east);
    // Each side needs its own link, as each looks up the other during its own query.
    westLink.links.right = &eastLink;
    eastLink.links.left = &westLink;
    const Vector3f slope = heightmaptests::Normalized(Vector3f(-100.0f * heightmaptests::kUnit, 1.0f, -20.0f * heightmaptests::kUnit));
    // The rows stay away from the top and bottom edges, where a neighbour along z would be needed
    // as well.
    for (int y : {3, 8, 12})
    {
        const Vector3f fromWest = west->GetHeightmap().GetSampleNormalAcrossNeighbours(16, y, westLink.links);
        const Vector3f fromEast = east->GetHeightmap().GetSampleNormalAcrossNeighbours(0, y, eastLink.links);
        heightmaptests::ExpectNear(fromWest, slope);
        heightmaptests::ExpectNear(fromEast, slope);
        // Checks that the links matter at all: with clamping the slope along x is halved, so the
        // result must differ visibly from the true normal.
        EXPECT_GT(std::fabs(west->GetHeightmap().GetSampleNormal(16, y).x - slope.x), 1e-4f) << "alone, clamped";
    }

    // A neighbour whose data does not resolve leaves the samples on the grid.
    heightmaptests::Neighbour missing(nullptr);
    TerrainNeighbours unresolved;
    unresolved.left = &missing;
    unresolved.bottom = &missing;
    for (int y : {0, 7, 16})
        heightmaptests::ExpectNear(east->GetHeightmap().GetSampleNormalAcrossNeighbours(0, y, unresolved),
                   east->GetHeightmap().GetSampleNormal(0, y), 0.0f);
}

// A corner sample crosses x first, then the z edge of the terrain it reached with that
// terrain's links: the north terrain has no east link, so crossing z first would meet its
// clamped edge.
TEST_F(TerrainTest, ACornerSampleCrossesXFirstThenTheReachedTerrainsZ)
{
    // Returns a height function shifted by whole terrains, so the four grids are pieces of a
    // single plane. The offsets are captured by value because the inner lambda outlives this call.
    auto slope = [](int dx, int dz) {
        return [dx, dz](int x, int y) { return (int16_t)(50 * (x + dx) + 30 * (y + dz)); };
    };
    TerrainData* here = MakeTerrainData(0, slope(0, 0));
    TerrainData* east = MakeTerrainData(0, slope(16, 0));
    TerrainData* north = MakeTerrainData(0, slope(0, 16));
    TerrainData* northEast = MakeTerrainData(0, slope(16, 16));
    heightmaptests::Neighbour eastLink(east);
    heightmaptests::Neighbour northLink(north);
    heightmaptests::Neighbour northEastLink(northEast);
    // The only way to the north-east terrain leads through the east one.
    eastLink.links.top = &northEastLink;
    TerrainNeighbours links;
    links.right = &eastLink;
    links.top = &northLink;
    const Vector3f plane = heightmaptests::Normalized(Vector3f(-50.0f * heightmaptests::kUnit, 1.0f, -30.0f * heightmaptests::kUnit));
    // The filter at (16, 16) needs sample (17, 17). Crossing x gives column 1 of the east terrain,
    // and that terrain's top link then gives row 1 of the north-east one: 50 * 17 + 30 * 17 = 1360
    // steps, as on the plane.
    heightmaptests::ExpectNear(here->GetHeightmap().GetSampleNormalAcrossNeighbours(16, 16, links), plane);
}

TEST_F(TerrainTest, PatchesAreNumberedLevelByLevelRowByRow)
{
    TerrainData* data = MakeTerrainData(5, [](int, int) { return (int16_t)0; });
    const Heightmap& heightmap = data->GetHeightmap();
    // 32 x 32 patches on the finest level, then a quarter as many on each coarser one: 1024 + 256
    // + 64 + 16 + 4 + 1 = 1365.
    EXPECT_EQ(heightmap.GetPatchCount(), 1365);
    struct Case
    {
        int x, y, level, index;
    };
    // An index is the level's first index plus y times the level's width plus x. Level 1 starts at
    // 1024 and is 16 wide, so (1, 1) is 1024 + 16 + 1; level 4 starts after 1024 + 256 + 64 + 16 =
    // 1360 patches.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{5, 0, 0, 5}, Case{0, 1, 0, 32}, Case{31, 31, 0, 1023}, Case{0, 0, 1, 1024},
                          Case{1, 1, 1, 1024 + 17}, Case{0, 0, 4, 1360}, Case{1, 1, 4, 1363}, Case{0, 0, 5, 1364}})
        EXPECT_EQ(heightmap.GetPatchIndex(c.x, c.y, c.level), c.index) << c.x << "," << c.y << "," << c.level;
    // Level 4 is 2 patches wide, so column 2 is outside it, and the levels end at 5. Asking for
    // the error of such a patch answers 0 instead of reading another patch's entry.
    EXPECT_FALSE(heightmap.IsPatch(2, 0, 4));
    EXPECT_FALSE(heightmap.IsPatch(0, 0, 6));
    EXPECT_EQ(heightmap.GetPatchError(2, 0, 4), 0.0f) << "no such patch";

    TerrainData* single = MakeTerrainData(0, [](int x, int y) { return (int16_t)(x * y); });
    EXPECT_EQ(single->GetHeightmap().GetWidth(), 17);
    EXPECT_EQ(single->GetHeightmap().GetPatchCount(), 1);
    EXPECT_EQ(single->GetHeightmap().GetPatchIndex(0, 0, 0), 0);
    // The finest level shows every sample and therefore has no error, even on this curved surface.
    EXPECT_EQ(single->GetHeightmap().GetPatchError(0, 0, 0), 0.0f);
}

TEST_F(TerrainTest, PatchErrorsAndRangesMeasureWhatACoarseLevelMisses)
{
    TerrainData* flat = MakeTerrainData(2, [](int, int) { return (int16_t)1234; });
    const Heightmap& level = flat->GetHeightmap();
    for (int i = 0; i < level.GetPatchCount(); ++i)
    {
        EXPECT_EQ(level.GetPrecomputedErrors()[(size_t)i], 0.0f) << i;
        // The ranges are stored in pairs, the minimum of patch i at 2 * i and its maximum at 2 * i
        // + 1. On flat ground the two are equal.
        EXPECT_EQ(level.GetMinMaxPatchHeights()[2 * (size_t)i], level.GetMinMaxPatchHeights()[2 * (size_t)i + 1]) << i;
    }

    // One bump on a 33 x 33 grid: between the coarse samples it is missed whole; on a coarse
    // sample its neighbours are interpolated halfway.
    struct Case
    {
        int bumpX, bumpY;
        float coarseError;
        float coarseMaximum;
    };
    const float bump = 3000.0f * heightmaptests::kUnit;
    // The root patch of the 33 x 33 grid uses every second sample. A bump at (1, 1) falls between
    // them, so the root sees level ground: its error is the full 54.9 units and its maximum 0. At
    // (2, 2) the bump is seen, but next to it the coarse surface stands at half height where the
    // ground is 0, an error of about 27.5.
    for (const Case& c : {Case{1, 1, bump, 0.0f}, Case{2, 2, bump / 2.0f, 3000.0f / 32766.0f}})
    {
        TerrainData* data = MakeTerrainData(1, [&c](int x, int y) { return (int16_t)(x == c.bumpX && y == c.bumpY ? 3000 : 0); });
        const Heightmap& heightmap = data->GetHeightmap();
        EXPECT_FLOAT_EQ(heightmap.GetPatchError(0, 0, 1), c.coarseError) << c.bumpX;
        EXPECT_EQ(heightmap.GetPatchError(0, 0, 0), 0.0f);
        // Index 4, after the four patches of the finest level.
        const size_t root = (size_t)heightmap.GetPatchIndex(0, 0, 1);
        EXPECT_EQ(heightmap.GetMinMaxPatchHeights()[2 * root], 0.0f);
        // Ranges are fractions of the full height, 3000 / 32766 or about 0.092, whereas errors are
        // in world units.
        EXPECT_FLOAT_EQ(heightmap.GetMinMaxPatchHeights()[2 * root + 1], c.coarseMaximum);
        EXPECT_FLOAT_EQ(heightmap.GetMinMaxPatchHeights()[1], 3000.0f / 32766.0f) << "the finest patch holds the bump";
    }
}

TEST_F(TerrainTest, OnlyMarkedPatchesAreRecomputedInLevelOrder)
{
    // The uneven heights give the coarse patch a real error, so the comparisons below do not
    // merely match zeros.
    TerrainData* data = MakeTerrainData(1, [](int x, int y) { return (int16_t)((x * 7 + y * 13) % 50 * 40); });
    Heightmap& heightmap = data->GetHeightmap();
    // Copies, not references, so that they still hold the old values after the recomputation.
    const std::vector<float> errors = heightmap.GetPrecomputedErrors();
    const std::vector<float> ranges = heightmap.GetMinMaxPatchHeights();
    // The leftover 99 shows that the output list is emptied even when no patch is marked.
    std::vector<int> recomputed = {99};
    heightmap.RecomputeMarkedPatches(recomputed);
    EXPECT_TRUE(recomputed.empty());
    EXPECT_EQ(heightmap.GetPrecomputedErrors(), errors);
    EXPECT_EQ(heightmap.GetMinMaxPatchHeights(), ranges);

    // Marked in reverse, reported as 1 and then 4. Patch 4 is the coarse one above the four
    // finest.
    heightmap.MarkPatch(4);
    heightmap.MarkPatch(1);
    heightmap.RecomputeMarkedPatches(recomputed);
    EXPECT_EQ(recomputed, (std::vector<int>{1, 4}));
    // The heights have not changed, so recomputing must give back the same errors and ranges.
    EXPECT_EQ(heightmap.GetPrecomputedErrors(), errors);
    EXPECT_GT(errors[4], 0.0f);
    EXPECT_EQ(heightmap.GetMinMaxPatchHeights(), ranges);
}

TEST_F(TerrainTest, PatchBoundsSpanThePatchAndItsHeightRange)
{
    TerrainData* data = MakeTerrainData(1, [](int x, int) { return (int16_t)(x * 100); }, Vector3f(2.0f, 600.0f, 3.0f));
    const AABB bounds = data->GetHeightmap().GetPatchBounds(1, 0, 0);
    // x over samples 16..32 (cells of 2), z over 0..16 (cells of 3), heights of samples 16..32.
    heightmaptests::ExpectNear(bounds.GetMin(), Vector3f(32.0f, 1600.0f * heightmaptests::kUnit, 0.0f), 1e-4f);
    heightmaptests::ExpectNear(bounds.GetMax(), Vector3f(64.0f, 3200.0f * heightmaptests::kUnit, 48.0f), 1e-4f);
}

TEST_F(TerrainTest, APatchHandsOver289VerticesOf32BytesWithTheSecondCoordinateSharingTheFirst)
{
    TerrainData* data = MakeTerrainData(1, [](int x, int y) { return (int16_t)(x * 50 + y); }, Vector3f(2.0f, 600.0f, 3.0f));
    RecordingGfxDevice device;
    VBO* buffer = device.CreateVBO();
    // The recording buffer keeps what is written to it, so the layout and the bytes can be read
    // back.
    auto* recording = dynamic_cast<RecordingVBO*>(buffer);
    ASSERT_NE(recording, nullptr);
    TerrainPatchGeometry geometry;
    // The empty neighbours mean that edge normals come from this terrain alone.
    data->GetHeightmap().BuildPatchVertices(*buffer, geometry, 1, 1, 0, TerrainNeighbours());
    EXPECT_EQ(geometry.vertexCount, 289);
    heightmaptests::ExpectNear(geometry.bounds.m_Center, data->GetHeightmap().GetPatchBounds(1, 1, 0).m_Center);
    ASSERT_EQ(recording->GetVertexCount(), 289);
    // Three floats of position, three of normal and two of texture coordinates make 32 bytes. The
    // second coordinate points at the same offset 24 and takes no room.
    EXPECT_EQ(recording->GetStream(0).stride, 32);
    struct Channel
    {
        ShaderChannel channel;
        int offset;
        int dimension;
    };
    for (const Channel& c : {Channel{kShaderChannelVertex, 0, 3}, Channel{kShaderChannelNormal, 12, 3},
                             Channel{kShaderChannelTexCoord0, 24, 2}, Channel{kShaderChannelTexCoord1, 24, 2}})
    {
        EXPECT_EQ(recording->GetChannel(c.channel).offset, c.offset) << c.channel;
        EXPECT_EQ(recording->GetChannel(c.channel).dimension, c.dimension) << c.channel;
        EXPECT_EQ(recording->GetChannel(c.channel).format, kChannelFormatFloat) << c.channel;
    }
    EXPECT_FALSE(recording->GetChannel(kShaderChannelColor).IsValid());
    // Vertex i * 17 + j is sample (16 + i, 16 + j).
    const float* vertex = reinterpret_cast<const float*>(recording->GetVertexData() + (2 * 17 + 3) * 32);
    // Vertex 2 * 17 + 3 = 37 is sample (18, 19). Positions are relative to the whole terrain, not
    // to the patch: x is 18 cells of 2 units, z is 19 cells of 3.
    EXPECT_FLOAT_EQ(vertex[0], 18.0f * 2.0f);
    EXPECT_FLOAT_EQ(vertex[1], (18.0f * 50.0f + 19.0f) * heightmaptests::kUnit);
    EXPECT_FLOAT_EQ(vertex[2], 19.0f * 3.0f);
    const Vector3f normal = data->GetHeightmap().GetSampleNormal(18, 19);
    EXPECT_FLOAT_EQ(vertex[3], normal.x);
    EXPECT_FLOAT_EQ(vertex[4], normal.y);
    // The texture coordinates also run once over the whole terrain, which is 32 cells wide, so
    // they continue from patch to patch.
    EXPECT_FLOAT_EQ(vertex[6], 18.0f / 32.0f);
    EXPECT_FLOAT_EQ(vertex[7], 19.0f / 32.0f);

    TerrainPatchGeometry none;
    // A terrain of size 1 has 2 x 2 patches on level 0, so column 2 does not exist.
    data->GetHeightmap().BuildPatchVertices(*buffer, none, 2, 0, 0, TerrainNeighbours());
    EXPECT_EQ(none.vertexCount, 0) << "no such patch";
    device.DeleteVBO(buffer);
}

TEST_F(TerrainTest, TheHeightFieldCarriesTheDefaultMaterialInBothTrianglesOfEverySample)
{
    // Materials until one has kit index 130.
    PhysicMaterial* material = nullptr;
    // An index above 127 is wanted because a sample has just 7 bits for each material. The
    // material receives its index in AfterLoad.
    while (material == nullptr || material->GetMaterialIndex() < 130)
    {
        material = Keep(static_cast<PhysicMaterial*>(
            CreateObjectOfClass(kClassPhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault)));
        material->Reset();
        material->AfterLoad(kAfterLoadDefault);
        // A material without an index ends the test here; otherwise the loop could go on for ever.
        ASSERT_GT(material->GetMaterialIndex(), 0);
    }
    ASSERT_EQ(material->GetMaterialIndex(), 130);
    // The heights run from -100 to 188, so negative ones are packed as well.
    TerrainData* data = MakeTerrainData(0, [](int x, int y) { return (int16_t)(x * 17 + y - 100); });
    data->GetHeightmap().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(data->GetHeightmap().GetDefaultMaterialIndex(), 130);

    physkit::ClearKitRecord();
    // Recording covers just the two loads, so nothing done while making the terrain data is
    // counted.
    physkit::SetKitRecording(true);
    data->AfterLoad(kAfterLoadFromDisk);
    data->AfterLoad(kAfterLoadFromDisk);
    physkit::SetKitRecording(false);
    // Copied before the record is cleared on the next line.
    const std::vector<physkit::KitRecord::HeightFieldLoad> loads = physkit::GetKitRecord().heightFieldLoads;
    physkit::ClearKitRecord();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_FALSE(loads[0].reload);
    EXPECT_TRUE(loads[1].reload) << "the second load reloads the same height field";
    const physkit::HeightFieldDesc& desc = loads[0].desc;
    EXPECT_EQ(desc.nbRows, 17u);
    EXPECT_EQ(desc.nbColumns, 17u);
    EXPECT_EQ(desc.format, 1);
    EXPECT_EQ(desc.sampleStride, 4u);
    EXPECT_EQ(desc.convexEdgeThreshold, 4.0f);
    EXPECT_EQ(desc.verticalExtent, 0.0f);
    EXPECT_EQ(desc.thickness, 0.0f);
    EXPECT_EQ(desc.flags, 0u);
    const std::vector<int16_t>& heights = data->GetHeightmap().GetHeights();
    ASSERT_EQ(loads[0].samples.size(), heights.size());
    for (size_t i = 0; i < heights.size(); ++i)
    {
        const uint32_t sample = loads[0].samples[i];
        // The low 16 bits hold the height as an unsigned pattern, so the sign of a negative height
        // must not spill into the material bits. The first sample, height -100, is 0x0282FF9C as a
        // whole.
        ASSERT_EQ(sample & 0xFFFFu, (uint32_t)(uint16_t)heights[i]) << i;
        // Index 130 keeps its low 7 bits, 130 - 128 = 2, in bits 16 to 22 for one triangle and in
        // bits 24 to 30 for the other.
        ASSERT_EQ(sample >> 16 & 0x7Fu, 2u) << i;
        ASSERT_EQ(sample >> 24 & 0x7Fu, 2u) << i;
        ASSERT_NE(sample & (1u << 23), 0u) << i;
        ASSERT_EQ(sample & (1u << 31), 0u) << i;
    }
    physkit::HeightField* field = data->GetHeightmap().GetPhysicsHeightField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetSamples(), loads[0].samples);
}

TEST_F(TerrainTest, WithoutAPhysicsModuleNoHeightFieldIsBuilt)
{
    TerrainData* data = MakeTerrainData(0, [](int, int) { return (int16_t)10; });
    IPhysics* physics = GetPhysicsModule();
    // The module is global, so it is put back below. The check in between uses EXPECT and not
    // ASSERT, so a failure does not skip the restoring call.
    SetPhysicsModule(nullptr);
    data->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(data->GetHeightmap().GetPhysicsHeightField(), nullptr);
    SetPhysicsModule(physics);
    // No further load takes place: asking for the field builds it once a module is there.
    EXPECT_NE(data->GetHeightmap().GetPhysicsHeightField(), nullptr) << "built on the first request";
}

// Index strips of the 16 edge masks: the triangle lists of their stitched sides, corners and
// interior, one strip each that holds exactly those triangles with their winding.
TEST_F(TerrainTest, PatchIndexStripsHoldEachMasksTrianglesAndStitchWithEvenVertices)
{
    // The smallest index is turned to the front: (5, 2, 9) becomes (2, 9, 5), while its mirror
    // image (5, 9, 2) becomes (2, 5, 9). Triangles of opposite winding therefore stay different.
    auto canonical = [](uint32_t a, uint32_t b, uint32_t c) {
        // The same triangle whatever vertex it starts with, keeping its winding.
        if (b < a && b < c)
            return std::array<uint32_t, 3>{b, c, a};
        if (c < a && c < b)
            return std::array<uint32_t, 3>{c, a, b};
        return std::array<uint32_t, 3>{a, b, c};
    };
    for (int mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE(mask);
        std::vector<uint32_t> list;
        BuildPatchTriangles(mask, list);
        // The two extremes: no side stitched, every side stitched.
        const size_t sizes[2] = {1440u, 1536u};
        if (mask == 0 || mask == 15)
        {
            // A clear bit stitches its side. Mask 15 leaves the full 16 x 16 cells, 512 triangles
            // or 1536 indices. Mask 0 stitches all four sides and saves 8 triangles on each,
            // leaving 480 or 1440 indices. mask / 15 picks the entry.
            EXPECT_EQ(list.size(), sizes[mask / 15]);
        }
        // A stitched side's outer row uses only its even vertices.
        for (uint32_t index : list)
        {
            // Indices run as x * 17 + z. Bits 1 and 2 belong to the sides x = 0 and x = 16, bits 4
            // and 8 to z = 16 and z = 0.
            const uint32_t x = index / 17, z = index % 17;
            const bool onStitchedSide = ((mask & 1) == 0 && x == 0) || ((mask & 2) == 0 && x == 16);
            const bool onStitchedRow = ((mask & 4) == 0 && z == 16) || ((mask & 8) == 0 && z == 0);
            ASSERT_TRUE(!onStitchedSide || z % 2 == 0) << x << "," << z;
            ASSERT_TRUE(!onStitchedRow || x % 2 == 0) << x << "," << z;
        }
        // A multiset, so a triangle listed twice has to appear twice in the strip too.
        std::multiset<std::array<uint32_t, 3>> expected;
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            expected.insert(canonical(list[i], list[i + 1], list[i + 2]));
        // Every triangle faces up: (b - a) x (c - a) has a positive y for x along x, z along z.
        for (const std::array<uint32_t, 3>& t : expected)
        {
            const int ax = (int)(t[0] / 17), az = (int)(t[0] % 17);
            // This is dx * dz' - dz * dx', the negative of the cross product's y, so a triangle
            // facing up gives a value below 0.
            const int cross = ((int)(t[1] / 17) - ax) * ((int)(t[2] % 17) - az) -
                              ((int)(t[1] % 17) - az) * ((int)(t[2] / 17) - ax);
            ASSERT_LT(cross, 0) << "one winding for all";
        }

        // The stripper joins all its strips into one and fails only on an edge shared by three
        // or more triangles; no mask's list has one, so none is left without its strip.
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            for (int e = 0; e < 3; ++e)
            {
                const uint32_t a = list[i + (size_t)e], b = list[i + (size_t)(e + 1) % 3];
                // The smaller index goes first, so both directions of an edge count towards the
                // same entry.
                edges[{std::min(a, b), std::max(a, b)}] += 1;
            }
        for (const auto& [edge, triangles] : edges)
            ASSERT_LE(triangles, 2) << edge.first << "-" << edge.second;

        const PatchIndexList strip = GetPatchIndices(mask);
        ASSERT_GT(strip.count, 0);
        // The strip is turned back into a triangle list; compared as sets, the order in which the
        // strip visits the triangles does not matter.
        std::vector<uint16_t> triangles((size_t)CountStripTriangles(strip.indices, strip.count) * 3);
        StripToTriangles(strip.indices, strip.count, triangles.data());
        std::multiset<std::array<uint32_t, 3>> stripped;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            stripped.insert(canonical(triangles[i], triangles[i + 1], triangles[i + 2]));
        EXPECT_EQ(stripped, expected);
        // Comparing the pointers shows that both calls return the same stored strip and not an
        // equal copy.
        EXPECT_EQ(GetPatchIndices(mask + 16).indices, strip.indices) << "the low four bits pick the strip, made once";
    }

    RecordingGfxDevice device;
    VBO* buffer = device.CreateVBO();
    TerrainPatchGeometry geometry;
    Heightmap::BuildPatchIndices(*buffer, geometry, 5);
    EXPECT_EQ(geometry.indexCount, GetPatchIndices(5).count);
    EXPECT_EQ(geometry.topology, kPrimitiveTriangleStrip);
    EXPECT_EQ((int)static_cast<RecordingVBO*>(buffer)->GetIndices().size(), geometry.indexCount);
    device.DeleteVBO(buffer);
}

// A list the stripper cannot make one strip of (an edge shared by three triangles) leaves the
// strip empty; a patch with an empty strip is drawn with nothing.
TEST_F(TerrainTest, TrianglesTheStripperCannotJoinGiveAnEmptyStrip)
{
    // The leftover 7 shows that a failed call empties the output instead of leaving old indices in
    // it.
    std::vector<uint16_t> strip = {7};
    // All three triangles use the edge between vertices 0 and 1.
    EXPECT_FALSE(StripPatchTriangles({0, 1, 2, 1, 0, 3, 0, 1, 4}, strip));
    EXPECT_TRUE(strip.empty());
    EXPECT_TRUE(StripPatchTriangles({0, 1, 2, 2, 1, 3}, strip));
    // Two triangles that share an edge need at least 4 strip indices.
    EXPECT_GE(strip.size(), 4u);
}
