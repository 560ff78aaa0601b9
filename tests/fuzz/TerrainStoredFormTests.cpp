// The terrain seeds of the serialized-file corpus read for real: every damaged grid is refused
// with a message naming its asset and leaves the asset without heights, patches or height
// field; trees at positions that are not numbers are clamped and those of prototype indices that
// do not exist removed with one message per index; every asset is then used as a scene would
// without a fault.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Terrain/TerrainData.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/SerializedFileSeeds.h"
#include "tests/fuzz/TerrainSeeds.h"

namespace terrainstoredforms
{
// Owns the terrains read, so they are deleted also when an ASSERT leaves the test early. The flags
// in exact are kept for each object listed, terrain or not.
struct ReadTerrains
{
    std::vector<TerrainData*> terrains;
    std::vector<bool> exact;
    ~ReadTerrains()
    {
        for (TerrainData* terrain : terrains)
            DeleteObject(terrain);
    }
};

// Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
// function; the caller notices by the number of terrains.
void ReadFile(const dynamic_array<uint8_t>& bytes, ReadTerrains& read)
{
    std::vector<const uint8_t*> blocks;
    // The blocks point into bytes without copying, and the last may be shorter than the block
    // size, so the true total length goes to the file along with them.
    for (size_t offset = 0; offset < bytes.size(); offset += kMemoryCacheBlockSize)
        blocks.push_back(bytes.data() + offset);
    ASSERT_FALSE(blocks.empty());
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromMemoryBlocks(blocks.data(), bytes.size(), 0, 0));
    dynamic_array<LocalIdentifierInFile> identifiers;
    file.ListLoadableObjectIds(identifiers);
    for (LocalIdentifierInFile identifier : identifiers)
    {
        Object* object = nullptr;
        read.exact.push_back(file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object));
        if (TerrainData* terrain = dynamic_pptr_cast<TerrainData>(object))
            read.terrains.push_back(terrain);
        else if (object != nullptr)
            DeleteObject(object);
    }
}
} // namespace terrainstoredforms

TEST(TerrainStoredForms, DamagedGridsAreRefusedByNameAndTreesAreCheckedWithoutAFault)
{
    dynamic_array<uint8_t> seed;
    // The seeds are a temporary that ends with the loop, hence the copy.
    for (auto& [name, bytes] : MakeSerializedFileSeeds())
        if (name == "terrains")
            seed = bytes;
    ASSERT_FALSE(seed.empty());
    // Set up before the reading, whose messages are counted below. The terrains are declared after
    // it and so are deleted while it still records.
    LogRecorder log;
    terrainstoredforms::ReadTerrains read;
    terrainstoredforms::ReadFile(seed, read);
    ASSERT_EQ(read.terrains.size(), 15u);
    // A refused grid still counts as an exact read: the damaged assets are true here as well.
    // Fifteen flags for fifteen terrains also show that the file holds no other objects.
    EXPECT_EQ(read.exact, std::vector<bool>(15, true));
    const std::vector<std::string> damaged = {"Wide",     "Levels31",  "Levels26",   "Negative",   "Short",
                                              "NoErrors", "NaNScale",  "ZeroScale",  "PatchCount", "HugeSamples",
                                              "BadLayer", "ShortCounts"};
    // The total and the single count per name belong together: twelve messages, one for each name,
    // leave none for Sound, Splatted or Strange.
    EXPECT_EQ(log.CountContaining("is damaged"), (int)damaged.size()) << log.Texts();
    for (const std::string& name : damaged)
        EXPECT_EQ(log.CountContaining("terrain data '" + name + "' is damaged"), 1) << name;
    EXPECT_EQ(log.CountContaining("'Splatted' has 130 splats: only the first 128 are drawn."), 1);
    EXPECT_EQ(log.CountContaining("'PatchCount' has 1 detail patches for a patch count of 2"), 1);
    for (const char* name : {"HugeSamples", "BadLayer", "ShortCounts"})
        EXPECT_EQ(log.CountContaining(std::string("'") + name + "': detail patch 0 does not fit"), 1) << name;
    // The patches of the other assets fit.
    EXPECT_EQ(log.CountContaining("does not fit"), 3) << log.Texts();
    EXPECT_EQ(log.CountContaining("detail patches for a patch count"), 1) << log.Texts();

    for (TerrainData* terrain : read.terrains)
    {
        SCOPED_TRACE(terrain->GetName());
        terrain->AfterLoad(kAfterLoadFromDisk);
        const bool isDamaged =
            std::find(damaged.begin(), damaged.end(), std::string(terrain->GetName())) != damaged.end();
        // Equality with isDamaged checks both directions: damaged assets must have no grid or
        // height field, and the three others must have both.
        EXPECT_EQ(terrain->GetHeightmap().IsEmpty(), isDamaged);
        EXPECT_EQ(terrain->GetHeightmap().GetPhysicsHeightField() == nullptr, isDamaged);
    }

    // The first asset listed is the one added under identifier 1; the name is asserted because the
    // numbers below hold for Sound alone.
    TerrainData* sound = read.terrains[0];
    ASSERT_STREQ(sound->GetName(), "Sound");
    EXPECT_EQ(sound->GetHeightmap().GetWidth(), 33);
    EXPECT_EQ(log.CountContaining("please select any instance of the Sound asset"), 0);
    EXPECT_EQ(log.CountContaining("instance of the Sound asset in a scene"), 1) << "its prefab is not in the file";
    // Emptied so that the comparison below sees just what CheckConsistency logs, in full and in
    // order.
    log.Clear();
    sound->CheckConsistency();
    // Five trees are stored with the indices 0, 0, 7, 7 and -1. The two of index 7 share a
    // message, the lower index is reported first, and two trees remain.
    EXPECT_EQ(log.Texts(), "Tree removed: invalid prototype index -1\nTree removed: invalid prototype index 7\n");
    const std::vector<TreeInstance>& trees = sound->GetTreeDatabase().GetInstances();
    ASSERT_EQ(trees.size(), 2u);
    // Stored as (NaN, 2, -1): the NaN becomes 0 and the others go to the nearer end of 0 to 1. It
    // is still second, so removal kept the order.
    EXPECT_EQ(std::vector<float>({trees[1].position.x, trees[1].position.y, trees[1].position.z}),
              std::vector<float>({0.0f, 1.0f, 0.0f}));

    // Used as the harness uses them: on a recording device, each asset answers every query.
    std::unique_ptr<RecordingGfxDevice> device(new RecordingGfxDevice());
    // The recording device ends with this test, so the previous one has to be put back first. Only
    // EXPECT checks stand in between, as a failed ASSERT would return with the device still set.
    GfxDevice* previous = PeekGfxDevice();
    SetGfxDevice(device.get());
    for (TerrainData* terrain : read.terrains)
    {
        UseTerrainObject(*terrain);
        // Asked after the use, and of the refused grids too: an empty heightmap has to answer with
        // a finite height as well.
        for (float u : {0.5f, std::nanf(""), -1e30f})
            EXPECT_TRUE(std::isfinite(terrain->GetHeightmap().GetInterpolatedHeight(u, 0.5f))) << terrain->GetName();
    }
    SetGfxDevice(previous);
    // One patch at level 1 and four at level 0. All five were stored as infinity, so finite values
    // show that they were worked out anew.
    EXPECT_EQ(sound->GetHeightmap().GetPrecomputedErrors().size(), 5u);
    for (float error : sound->GetHeightmap().GetPrecomputedErrors())
        EXPECT_TRUE(std::isfinite(error)) << "the marked patches are recomputed";
}
