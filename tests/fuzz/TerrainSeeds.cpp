/*
 * Builds terrain assets in their stored form and runs a terrain that was read through the queries
 * a scene would make. A StoredTerrain starts as a sound grid from Hills, is changed by a seed, and
 * is turned by Stored into bytes that Add hands to the writer under a local identifier. Stored
 * writes the lists and sizes as they stand and never reconciles them, so a seed can contradict
 * itself on purpose. UseTerrainObject works on the other end, on an object already read from such
 * bytes. The names, order and number of the assets are relied on by the terrain stored form test.
 */
#include "tests/fuzz/TerrainSeeds.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "tests/common/StoredFormBuilder.h"

namespace terrainseeds
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

struct StoredTree
{
    float x, y, z;
    int32_t index;
};

// The values of one asset before they are written. List lengths are taken from the vectors, while
// width, height, levels, patchCount and patchSamples are stored separately, so changing one side
// alone makes a mismatch. The defaults have no height samples; Hills supplies those.
struct StoredTerrain
{
    const char* name = "Terrain";
    int splats = 1;
    std::vector<StoredTree> trees;
    // Prototypes whose prefab names the local identifier (0: none).
    std::vector<int32_t> treePrototypes;
    std::vector<int16_t> heights;
    // One error per patch and, below, two range values per patch. Hills(0) has one patch, so 1 and
    // 2 entries; Hills(1) has five, so 5 and 10.
    std::vector<float> errors;
    std::vector<float> minMax;
    int32_t width = 17;
    int32_t height = 17;
    int32_t levels = 0;
    float scale[3] = {2.0f, 100.0f, 2.0f};
    // Sound and Splatted set 32 and 8; the other assets are stored with this negative size.
    int32_t baseMapResolution = -3;
    int32_t alphamapResolution = 16;
    int alphaTextures = 1;
    // Detail patches of the layers (prototype indices) and counts, the patch count and samples.
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> detailPatches = {{{0}, {9, 255, 1, 3}}};
    int detailPrototypes = 1;
    int32_t patchCount = 1;
    // Samples along one side of a patch. A patch fits when it has samples x samples x layers
    // counts: the default patch has 2 x 2 x 1 = 4, and the three layers of Splatted need 12.
    int32_t patchSamples = 2;
};

// A sound grid of the levels: hills, each patch's error left to be recomputed (+infinity).
StoredTerrain Hills(int levels)
{
    StoredTerrain terrain;
    // Sixteen cells a side at level 0, doubled by each further level, plus the closing row of
    // samples: 17 for level 0, 33 for level 1. Meant for small levels; the seeds with huge ones
    // start from Hills(0) and overwrite the field, so no such grid is allocated.
    const int side = (16 << levels) + 1;
    terrain.width = terrain.height = side;
    terrain.levels = levels;
    // Samples run from -200 to 3799, so negative heights are stored too. With 33 a side the far
    // corner gives 32 * 37 + 32 * 101 = 4416, which wraps to 416 and is stored as 216.
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            terrain.heights.push_back((int16_t)((x * 37 + y * 101) % 4000 - 200));
    // The patches of all levels together, 1 + 4 + 16 and so on, in closed form: level 0 gives (4 -
    // 1) / 3 = 1 and level 1 gives (16 - 1) / 3 = 5.
    const int patches = ((1 << (2 * (levels + 1))) - 1) / 3;
    terrain.errors.assign((size_t)patches, kInfinity);
    terrain.minMax.assign(2 * (size_t)patches, 0.0f);
    return terrain;
}

// Writes the fields one after another with nothing to name them, so the order here has to be the
// order in which the terrain's transfer reads them. A field added, dropped or moved shifts
// everything behind it.
StoredFormBuilder Stored(const StoredTerrain& terrain)
{
    StoredFormBuilder stored;
    stored.String(terrain.name);
    // Splats: textures naming nothing, tiling of every kind.
    stored.Int(terrain.splats);
    for (int i = 0; i < terrain.splats; ++i)
        stored.Reference().Reference().Floats({15.0f, kNaN}).Floats({0.0f, -1e30f});
    // The references name local identifier 99, which AddTerrainData gives to no asset: its
    // identifiers end at 15.
    stored.Int(terrain.alphaTextures);
    for (int i = 0; i < terrain.alphaTextures; ++i)
        stored.Reference(0, 99);
    stored.Int(terrain.alphamapResolution).Int(terrain.baseMapResolution);
    stored.Int((int32_t)terrain.detailPatches.size());
    for (const auto& [layers, counts] : terrain.detailPatches)
    {
        stored.Floats({1, 2, 3, 4, 5, 6});
        stored.Int((int32_t)layers.size());
        for (uint8_t layer : layers)
            stored.Byte(layer);
        // Byte lists can end off a word boundary, as a single layer does, so padding is written
        // before the next count. Leaving it out would make the reader take that count from the
        // wrong place.
        stored.Align();
        stored.Int((int32_t)counts.size());
        for (uint8_t count : counts)
            stored.Byte(count);
        stored.Align();
    }
    // Prototypes of modes 7, 0, 1, 2 in turn, texture ones naming nothing in the file.
    stored.Int(terrain.detailPrototypes);
    for (int i = 0; i < terrain.detailPrototypes; ++i)
    {
        stored.Reference().Reference(0, 99).Floats({1, 2, 1, 2, 10, 1}).Floats({0.2f, 1, 0.1f, 1}).Floats({0.8f, 0.7f, 0.1f, 1});
        stored.Float(1).Int(i == 0 ? 7 : i - 1).Int(i % 2);
    }
    // Written as given, whatever number of patches was stored above. That is how the PatchCount
    // seed claims a count of 2 with one patch in the list.
    stored.Int(terrain.patchCount).Int(terrain.patchSamples);
    stored.Int(1).Floats({0, kNaN, 1});
    stored.Floats({0.7f, 0.6f, 0.5f, 0.0f}).Floats({0.5f, 0.5f, 0.5f});
    stored.Int((int32_t)terrain.trees.size());
    for (const StoredTree& tree : terrain.trees)
        stored.Floats({tree.x, tree.y, tree.z, 1.0f, 1.0f}).UInt(0xFFFFFFFFu).UInt(0xFF808080u).Int(tree.index);
    stored.Int((int32_t)terrain.treePrototypes.size());
    for (int32_t prefab : terrain.treePrototypes)
        stored.Reference(0, prefab).Float(1.0f);
    stored.Int(0);
    // The heightmap.
    stored.Int((int32_t)terrain.heights.size());
    // Low byte first. The cast to uint16_t before the shift keeps the sign out of it: -200 is
    // 0xFF38 and is stored as 0x38, 0xFF.
    for (int16_t value : terrain.heights)
        stored.Byte((uint8_t)value).Byte((uint8_t)((uint16_t)value >> 8));
    // The sides are odd, so the sample count is as well: 17 x 17 = 289 samples take 578 bytes,
    // which is not a multiple of four.
    stored.Align();
    stored.Int((int32_t)terrain.errors.size());
    for (float value : terrain.errors)
        stored.Float(value);
    stored.Int((int32_t)terrain.minMax.size());
    for (float value : terrain.minMax)
        stored.Float(value);
    stored.Reference();
    stored.Int(terrain.width).Int(terrain.height).Int(terrain.levels);
    stored.Floats({terrain.scale[0], terrain.scale[1], terrain.scale[2]});
    return stored;
}

void Add(SerializedFileWriter& writer, LocalIdentifierInFile identifier, const StoredTerrain& terrain)
{
    const StoredFormBuilder stored = Stored(terrain);
    writer.AddObjectData(identifier, kClassTerrainData, stored.Bytes().data(), stored.Bytes().size());
}
} // namespace terrainseeds

// Adds fifteen assets: Sound is 1, the grid damages 2 to 9, Splatted 10, the detail damages 11 to
// 14 and Strange 15. The test counts them and looks for their messages by name, so a new seed or a
// new name has to be carried over there.
void AddTerrainData(SerializedFileWriter& writer)
{
    using terrainseeds::StoredTerrain;
    // 1: sound, with trees of indices that do not exist and at positions that are not numbers,
    // and a prototype whose prefab is not in the file.
    StoredTerrain sound = terrainseeds::Hills(1);
    sound.name = "Sound";
    sound.baseMapResolution = 32;
    sound.treePrototypes = {42};
    // Two trees share index 7 so that one message per index can be told from one per tree. Only
    // the first two, of index 0, have a prototype; the second of them has a NaN, a too large and a
    // negative coordinate to be clamped.
    sound.trees = {{0.5f, 0.0f, 0.5f, 0},
                   {terrainseeds::kNaN, 2.0f, -1.0f, 0},
                   {0.1f, 0.1f, 0.1f, 7},
                   {0.2f, 0.2f, 0.2f, 7},
                   {0.3f, 0.3f, 0.3f, -1}};
    terrainseeds::Add(writer, 1, sound);

    struct Damage
    {
        const char* name;
        void (*apply)(StoredTerrain&);
    };
    // Each entry changes a fresh Hills(0), so an asset has just the fault it is named after,
    // besides the cut samples. In Levels26 the side is 2^30 + 1, which still fits an int while its
    // square does not. Levels31 keeps a side of 17, because 16 << 31 could not be computed here
    // either.
    const Damage damages[] = {
        // Sizes are checked before the samples: these need only a few.
        {"Wide", [](StoredTerrain& t) { t.width = 18; t.heights.resize(3); }},
        {"Levels31", [](StoredTerrain& t) { t.levels = 31; t.heights.resize(3); }},
        {"Levels26", [](StoredTerrain& t) { t.levels = 26; t.width = t.height = (16 << 26) + 1; t.heights.resize(3); }},
        {"Negative", [](StoredTerrain& t) { t.levels = -7; t.heights.resize(3); }},
        {"Short", [](StoredTerrain& t) { t.heights.resize(100); }},
        {"NoErrors", [](StoredTerrain& t) { t.errors.clear(); }},
        {"NaNScale", [](StoredTerrain& t) { t.scale[1] = terrainseeds::kNaN; }},
        {"ZeroScale", [](StoredTerrain& t) { t.scale[0] = 0.0f; }},
    };
    LocalIdentifierInFile identifier = 2;
    for (const Damage& damage : damages)
    {
        StoredTerrain terrain = terrainseeds::Hills(0);
        terrain.name = damage.name;
        // No prototypes are stored with these assets, so index 3 names none and the tree check has
        // work on damaged grids too.
        terrain.trees = {{0.5f, 0.5f, 0.5f, 3}};
        damage.apply(terrain);
        terrainseeds::Add(writer, identifier++, terrain);
    }
    // Splat lists short and long, alpha lists short, details that fit and that do not.
    StoredTerrain splatted = terrainseeds::Hills(0);
    splatted.name = "Splatted";
    splatted.splats = 130;
    splatted.alphaTextures = 2;
    splatted.alphamapResolution = 4;
    splatted.baseMapResolution = 8;
    splatted.patchCount = 1;
    splatted.patchSamples = 2;
    splatted.detailPrototypes = 4;
    // Three layers of 2 x 2 samples need exactly these 12 counts, and the layers 1 to 3 lie within
    // the four prototypes, so this patch has to be accepted.
    splatted.detailPatches = {{{1, 2, 3}, std::vector<uint8_t>(12, 40)}};
    terrainseeds::Add(writer, identifier++, splatted);
    struct DetailDamage
    {
        const char* name;
        void (*apply)(StoredTerrain&);
    };
    // Each breaks one relation of the sound patch set up below, which has layer 1 of two
    // prototypes and 2 x 2 counts: a patch count without its patches, a sample count whose square
    // is 2^60, a layer past the prototypes, and three counts instead of four.
    const DetailDamage detailDamages[] = {
        {"PatchCount", [](StoredTerrain& t) { t.patchCount = 2; }},
        {"HugeSamples", [](StoredTerrain& t) { t.patchSamples = 1 << 30; }},
        {"BadLayer", [](StoredTerrain& t) { t.detailPatches[0].first = {9}; }},
        {"ShortCounts", [](StoredTerrain& t) { t.detailPatches[0].second.pop_back(); }},
    };
    for (const DetailDamage& damage : detailDamages)
    {
        StoredTerrain terrain = terrainseeds::Hills(0);
        terrain.name = damage.name;
        terrain.splats = 0;
        terrain.alphaTextures = 0;
        terrain.patchCount = 1;
        terrain.patchSamples = 2;
        terrain.detailPrototypes = 2;
        terrain.detailPatches = {{{1}, {3, 0, 255, 1}}};
        // Their grids are refused too: a few samples keep the file small.
        terrain.heights.resize(3);
        damage.apply(terrain);
        terrainseeds::Add(writer, identifier++, terrain);
    }
    // Sound sizes whose stored errors and ranges are not numbers.
    StoredTerrain strange = terrainseeds::Hills(0);
    strange.name = "Strange";
    // One error and two range values are the right lengths for the single patch, so the grid
    // passes the size checks and the bad numbers get as far as the code that uses them.
    strange.errors = {terrainseeds::kNaN};
    strange.minMax = {terrainseeds::kNaN, -terrainseeds::kInfinity};
    terrainseeds::Add(writer, identifier++, strange);
}

// Changes the asset: trees are added and removed, marked patches recomputed and alpha maps
// dropped. Whoever wants to check what was read has to do so before this call. Objects of other
// classes are left alone.
void UseTerrainObject(Object& object)
{
    TerrainData* data = dynamic_pptr_cast<TerrainData>(&object);
    if (data == nullptr)
        return;
    data->CheckConsistency();
    // As a load on the loading thread finishes: the base map and the preloaded atlas made from
    // what was read, then set up on the main thread.
    data->AfterLoadThreaded();
    data->AfterLoad((AfterLoadMode)(kAfterLoadFromDisk | kAfterLoadThreaded));
    Heightmap& heightmap = data->GetHeightmap();
    // Six values for each coordinate, paired every way, give 36 positions, so a bad u also meets a
    // good v and the reverse.
    const float positions[] = {0.5f, -0.01f, 1.01f, terrainseeds::kNaN, 1e30f, -terrainseeds::kInfinity};
    for (float u : positions)
        for (float v : positions)
        {
            heightmap.GetInterpolatedHeight(u, v);
            heightmap.GetInterpolatedNormal(u, v);
        }
    std::vector<int> recomputed;
    heightmap.RecomputeMarkedPatches(recomputed);
    GfxDevice* device = PeekGfxDevice();
    // Without a device the vertices are skipped, but the patch bounds are still asked for.
    VBO* buffer = device != nullptr ? device->CreateVBO() : nullptr;
    // IsPatch ends both inner loops, so an asset whose grid was refused needs no case of its own.
    // The limit of four levels keeps a deep grid from taking up a run.
    for (int level = 0; level <= heightmap.GetLevels() && level < 4; ++level)
        for (int y = 0; heightmap.IsPatch(0, y, level); ++y)
            for (int x = 0; heightmap.IsPatch(x, y, level); ++x)
            {
                heightmap.GetPatchBounds(x, y, level);
                if (buffer != nullptr)
                {
                    TerrainPatchGeometry geometry;
                    heightmap.BuildPatchVertices(*buffer, geometry, x, y, level, TerrainNeighbours());
                }
            }
    if (buffer != nullptr)
        device->DeleteVBO(buffer);
    TreeDatabase& trees = data->GetTreeDatabase();
    TreeInstance tree;
    tree.position = Vector3f(0.25f, 0.0f, 0.75f);
    trees.AddTree(tree);
    trees.RemoveTrees(Vector2f(0.5f, 0.5f), -1, 0.1f);
    trees.RecalculateTreePositions();
    heightmap.GetPhysicsHeightField();
    DetailDatabase& details = data->GetDetailDatabase();
    details.RefreshPrototypes();
    // The caps hold the work to 4 x 4 patches in three modes however large the stored patch count
    // is. A mesh that comes back belongs to the caller and is deleted at once.
    for (int z = 0; z < details.GetPatchCount() && z < 4; ++z)
        for (int x = 0; x < details.GetPatchCount() && x < 4; ++x)
            for (int mode = 0; mode < 3; ++mode)
                if (Mesh* mesh = details.BuildPatchMesh(x, z, mode, 100.0f, 100.0f, 1.0f))
                    DeleteObject(mesh);
    std::vector<uint8_t> weights;
    data->GetSplatDatabase().GetAlphamaps(weights);
    // A camera's patch choice over what was read, neighbours restricted.
    TerrainRenderer renderer(PPtr<TerrainData>(data), Vector3f(0.0f, 0.0f, 0.0f), -1);
    renderer.SelectPatches(Vector3f(3.0f, 20.0f, 3.0f), 40.0f, 0, 50.0f);
    renderer.RestrictNeighbours();
    // Alpha maps the asset made on loading belong to no file: they go with the asset here.
    for (PPtr<Texture2D>& map : data->GetSplatDatabase().GetAlphaTextures())
        if (Texture2D* texture = map.Resolve(); texture != nullptr && !texture->IsPersistent())
        {
            DeleteObject(texture);
            map = PPtr<Texture2D>();
        }
}
