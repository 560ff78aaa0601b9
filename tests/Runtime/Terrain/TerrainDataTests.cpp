// The terrain data asset: its stored form read back equal and laid out as files hold it, its
// users and what they hear on loading and destruction, and the damaged grids it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"

namespace terraindatatests
{
// Appends the value's bytes as they lie in memory, without alignment. The type of the argument
// sets how many bytes are written, which is why the callers cast sizes to int32_t: a size_t would
// usually take eight.
template <class T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), data, data + sizeof(T));
}

// The heightmap's stored record in memory form (references as an instance identifier and 0).
struct StoredHeightmap
{
    // The fields are independent, so a test can set a size or count that contradicts the others;
    // Bytes writes them without checking.
    std::vector<int16_t> heights;
    std::vector<float> errors;
    std::vector<float> minMax;
    int32_t width = 0;
    int32_t height = 0;
    int32_t levels = 0;
    Vector3f scale = Vector3f(1.0f, 600.0f, 1.0f);

    // The 17 x 17 grid gives 4 + 578 bytes of heights and 2 of padding, 8 of errors, 12 of ranges,
    // 8 for the material reference and 24 for sizes and scale: 636 in all. With the three vectors
    // empty it is 4 + 4 + 4 + 8 + 24 = 44.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        Put(bytes, (int32_t)heights.size());
        for (int16_t value : heights)
            Put(bytes, value);
        // The padding is counted from the start of this record, so it is right only when the
        // record itself begins on a multiple of four in the stream. 289 samples end at byte 582
        // and need two zeros; 288 end at 580 and need none.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        Put(bytes, (int32_t)errors.size());
        for (float value : errors)
            Put(bytes, value);
        Put(bytes, (int32_t)minMax.size());
        for (float value : minMax)
            Put(bytes, value);
        // The material reference: identifier 0 and the 0 that follows it, so no material.
        Put(bytes, int32_t(0));
        Put(bytes, int32_t(0));
        for (int32_t value : {width, height, levels})
            Put(bytes, value);
        for (float value : {scale.x, scale.y, scale.z})
            Put(bytes, value);
        return bytes;
    }
};

// A flat grid of 17 x 17 samples that holds together.
StoredHeightmap SoundHeightmap()
{
    // The parts agree by these rules: a side is (16 << levels) + 1, so 17 at level 0, and the
    // single patch has one error and one pair of lowest and highest height. The pair is in
    // fractions of 32766, so a sample of 100 gives 0.00305 for both.
    StoredHeightmap stored;
    stored.heights.assign(17 * 17, 100);
    stored.errors = {0.0f};
    stored.minMax = {100.0f / 32766.0f, 100.0f / 32766.0f};
    stored.width = stored.height = 17;
    return stored;
}

// An asset's stored form with the heightmap replaced: an empty asset's record ends in the empty
// heightmap's 44 bytes.
dynamic_array<uint8_t> WithHeightmap(TerrainData& empty, const StoredHeightmap& heightmap)
{
    // The asset passed in must have an empty heightmap, or the cut would land inside its samples.
    // Everything before the cut is kept, so an asset read from the result also takes over the name
    // of the one passed in.
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(empty, bytes, kNoTransferFlags);
    bytes.resize_uninitialized(bytes.size() - 44);
    for (uint8_t byte : heightmap.Bytes())
        bytes.push_back(byte);
    return bytes;
}

// Lists only the direct children, as "name:type" in stored order, so comparing two lists checks
// names, types and order at once.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    return names;
}
} // namespace terraindatatests

// The asset is written, read into a second one and written again, and the two streams must match
// byte for byte. A field left out of both directions would not show in that comparison, so single
// values are also read from the copy.
TEST_F(TerrainTest, AnAssetWrittenByTheEngineReadsBackEqual)
{
    // Level 1 gives 33 x 33 samples, running from -32 * 11 = -352 to 32 * 37 = 1184, so negative
    // heights make the trip as well.
    TerrainData* source = MakeTerrainData(1, [](int x, int y) { return (int16_t)(x * 37 - y * 11); });
    SplatDatabase& splats = source->GetSplatDatabase();
    // Entry 0 keeps its defaults and entry 1 gets values of its own, so both kinds are read back.
    splats.GetSplatPrototypes().resize(2);
    // The references only carry identifiers through the stream; the test makes no textures for
    // them.
    splats.GetSplatPrototypes()[1].texture.SetInstanceID(-4000);
    splats.GetSplatPrototypes()[1].tileOffset = Vector2f(0.5f, -2.0f);
    splats.GetAlphaTextures().push_back(PPtr<Texture2D>::FromInstanceID(-4002));
    DetailDatabase& details = source->GetDetailDatabase();
    details.GetPatches().resize(1);
    // One patch a side makes one patch, and two samples a side make the 2 * 2 = 4 counts its
    // single layer needs below.
    details.SetPatchCount(1);
    details.SetPatchSamples(2);
    details.GetPatches()[0].layerIndices = {0};
    details.GetPatches()[0].numberOfObjects = {9, 8, 7, 6};
    details.GetDetailPrototypes().resize(1);
    details.GetDetailPrototypes()[0].renderMode = 1;
    details.GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>::FromInstanceID(-4004));
    TreeDatabase& trees = source->GetTreeDatabase();
    trees.GetTreePrototypes().resize(1);
    trees.GetTreePrototypes()[0].bendFactor = 0.25f;
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0.25f, 0.125f);
    // Four different channel values, so that a swapped order would show in the check of b.
    tree.color = ColorRGBA32(1, 2, 3, 4);
    tree.index = 0;
    trees.GetInstances().push_back(tree);

    dynamic_array<uint8_t> stored;
    WriteObjectToBuffer(*source, stored, kNoTransferFlags);
    // A name other than the source's, so finding "Island" later proves that the name came from the
    // stream.
    TerrainData* copy = MakeTerrainData("Copy");
    LogRecorder log;
    ReadObjectFromBuffer(*copy, stored, kNoTransferFlags);
    // Reading reports a heightmap that does not hold together, so silence means the written grid
    // was accepted.
    EXPECT_TRUE(log.Empty()) << log.Texts();
    dynamic_array<uint8_t> again;
    WriteObjectToBuffer(*copy, again, kNoTransferFlags);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), std::vector<uint8_t>(stored.begin(), stored.end()));

    EXPECT_STREQ(copy->GetName(), "Island");
    EXPECT_EQ(copy->GetSplatDatabase().GetSplatPrototypes()[1].texture.GetInstanceID(), -4000);
    EXPECT_EQ(copy->GetSplatDatabase().GetSplatPrototypes()[0].tileSize.x, 15.0f) << "a new splat's tiling";
    EXPECT_EQ(copy->GetDetailDatabase().GetPatches()[0].numberOfObjects, (std::vector<uint8_t>{9, 8, 7, 6}));
    EXPECT_EQ(copy->GetDetailDatabase().GetWavingGrassTint().r, 0.7f);
    ASSERT_EQ(copy->GetTreeDatabase().GetInstances().size(), 1u);
    EXPECT_EQ(copy->GetTreeDatabase().GetInstances()[0].color.b, 3);
    EXPECT_EQ(copy->GetHeightmap().GetHeights(), source->GetHeightmap().GetHeights());
    EXPECT_EQ(copy->GetHeightmap().GetPrecomputedErrors(), source->GetHeightmap().GetPrecomputedErrors());
    EXPECT_EQ(copy->GetHeightmap().GetLevels(), 1);
}

// The type tree gives the names, types and order of the stored fields, and all three are pinned
// here. Moving, renaming or retyping a field in a Transfer method changes how stored assets are
// read, and this test fails first.
TEST_F(TerrainTest, TheStoredLayoutIsTheFilesOne)
{
    TerrainData* data = MakeTerrainData();
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    data->TransferTypeTree(builder);
    EXPECT_EQ(terraindatatests::ChildNames(tree), (std::vector<std::string>{"m_Name:string", "m_SplatDatabase:SplatDatabase",
                                                          "m_DetailDatabase:DetailDatabase", "m_Heightmap:Heightmap"}));
    for (const char* database : {"m_SplatDatabase", "m_DetailDatabase", "m_Heightmap"})
        EXPECT_NE(TypeTreeFindFieldByPath(tree, database)->m_MetaFlag & kHideInEditorMask, 0u) << database;

    // Trees have a database object of their own in memory, but their instances and prototypes are
    // stored among the detail database's fields.
    const TypeTree* details = TypeTreeFindFieldByPath(tree, "m_DetailDatabase");
    EXPECT_EQ(terraindatatests::ChildNames(*details),
              (std::vector<std::string>{"m_Patches:vector", "m_DetailPrototypes:vector", "m_PatchCount:int",
                                        "m_PatchSamples:int", "m_RandomRotations:vector", "WavingGrassTint:ColorRGBA",
                                        "m_WavingGrassStrength:float", "m_WavingGrassAmount:float",
                                        "m_WavingGrassSpeed:float", "m_TreeInstances:vector",
                                        "m_TreePrototypes:vector", "m_PreloadTextureAtlasData:vector"}));
    const TypeTree* prototype = TypeTreeFindFieldByPath(tree, "m_DetailDatabase.m_DetailPrototypes.Array.data");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->m_Version, 2);
    EXPECT_EQ(terraindatatests::ChildNames(*prototype),
              (std::vector<std::string>{"prototype:PPtr<GameObject>", "prototypeTexture:PPtr<Texture2D>", "minWidth:float",
                                        "maxWidth:float", "minHeight:float", "maxHeight:float", "noiseSpread:float",
                                        "bendFactor:float", "healthyColor:ColorRGBA", "dryColor:ColorRGBA",
                                        "lightmapFactor:float", "renderMode:int", "usePrototypeMesh:int"}));
    const TypeTree* instance = TypeTreeFindFieldByPath(tree, "m_DetailDatabase.m_TreeInstances.Array.data");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->m_Version, 1);
    EXPECT_EQ(instance->m_ByteSize, 32);
    // The colour is stored as one packed word, not as four separate channels.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_DetailDatabase.m_TreeInstances.Array.data.color.rgba")->m_Type,
              "unsigned int");
    const TypeTree* patch = TypeTreeFindFieldByPath(tree, "m_DetailDatabase.m_Patches.Array.data");
    EXPECT_EQ(terraindatatests::ChildNames(*patch),
              (std::vector<std::string>{"bounds:AABB", "layerIndices:vector", "numberOfObjects:vector"}));
    // Both vectors need the flag: counts are single bytes, and three of them would leave the next
    // field off a four-byte boundary.
    for (const TypeTree& child : patch->m_Children)
    {
        if (child.m_Type == "vector")
        {
            EXPECT_NE(child.m_MetaFlag & kAlignBytesFlag, 0u) << child.m_Name.c_str();
        }
    }
    EXPECT_EQ(terraindatatests::ChildNames(*TypeTreeFindFieldByPath(tree, "m_Heightmap")),
              (std::vector<std::string>{"m_Heights:vector", "m_PrecomputedError:vector", "m_MinMaxPatchHeights:vector",
                                        "m_DefaultPhysicMaterial:PPtr<PhysicMaterial>", "m_Width:int", "m_Height:int",
                                        "m_Levels:int", "m_Scale:Vector3f"}));
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Heightmap.m_Heights.Array.data")->m_Type, "SInt16");

    // In the stream a tree instance takes 32 bytes, not its 36 in memory.
    dynamic_array<uint8_t> without;
    WriteObjectToBuffer(*data, without, kNoTransferFlags);
    // Only the number of instances differs between the two writes. The count field is present in
    // both, so the difference in size is exactly one element.
    data->GetTreeDatabase().GetInstances().resize(1);
    dynamic_array<uint8_t> with;
    WriteObjectToBuffer(*data, with, kNoTransferFlags);
    EXPECT_EQ(with.size() - without.size(), 32u);
}

TEST_F(TerrainTest, AnOddNumberOfHeightsIsFollowedByTwoZeroBytes)
{
    // Every grid that holds together has an odd number of samples: 17 x 17 here.
    TerrainData* data = MakeTerrainData(0, [](int, int) { return (int16_t)0x7F7F; });
    dynamic_array<uint8_t> stored;
    WriteObjectToBuffer(*data, stored, kNoTransferFlags);
    // From the end: the sizes and scale (24 bytes), the material reference (8), the heights'
    // range (4 + 8) and error (4 + 4), then the padding after the 289 samples.
    const size_t errors = stored.size() - 24 - 8 - 12 - 8;
    // Steps back over 2 bytes of padding, 289 * 2 = 578 bytes of samples and the 4 of the count.
    // The samples therefore end at heights + 581, the padding is at + 582 and + 583, and the
    // errors begin at + 584.
    const size_t heights = errors - 2 - 289 * 2 - 4;
    int32_t count = 0;
    // Copied instead of read through a cast pointer, which the buffer's alignment might not allow.
    std::memcpy(&count, stored.data() + heights, sizeof(count));
    EXPECT_EQ(count, 289);
    EXPECT_EQ(stored[heights + 4 + 577], 0x7F) << "the last sample";
    EXPECT_EQ(stored[errors - 2], 0);
    EXPECT_EQ(stored[errors - 1], 0);
    std::memcpy(&count, stored.data() + errors, sizeof(count));
    EXPECT_EQ(count, 1) << "the errors start at the next word";
}

// Covers the whole life of a user entry: adding twice, being told on load, removal and removal
// again.
TEST_F(TerrainTest, UsersHearOfLoadingTwiceAndNobodyElseDoes)
{
    TerrainData* data = MakeTerrainData(0, [](int, int) { return (int16_t)0; });
    TerrainUser* first = MakeUser("First");
    TerrainUser* second = MakeUser("Second");
    TerrainUser* bystander = MakeUser("Bystander");
    std::vector<InstanceID> order;
    for (TerrainUser* user : {first, second})
    {
        data->AddUser(user->GetGameObject());
        // The handler holds order by reference and the user by value, since the loop variable is
        // gone by the time it runs.
        user->onHeard = [&order, user](int) { order.push_back(user->GetGameObject()->GetInstanceID()); };
    }
    data->AddUser(first->GetGameObject());
    EXPECT_EQ(data->GetUsers().size(), 2u) << "a user enters once";
    EXPECT_TRUE(data->HasUser(first->GetGameObject()));
    EXPECT_FALSE(data->HasUser(bystander->GetGameObject()));
    EXPECT_FALSE(data->HasUser(nullptr));

    data->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(first->heard, (std::vector<int>{8, 8})) << "from the trees' refresh and from the asset";
    EXPECT_EQ(second->heard, (std::vector<int>{8, 8}));
    EXPECT_TRUE(bystander->heard.empty());
    // Ascending identifiers: the later game object has the lower (more negative) one.
    const InstanceID low = std::min(first->GetGameObject()->GetInstanceID(), second->GetGameObject()->GetInstanceID());
    // Each of the two notifications goes through all users before the next one starts, giving low,
    // high, low, high. The lower identifier is therefore at 0 and 2, whichever user was added
    // first.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], low);
    EXPECT_EQ(order[2], low);

    data->RemoveUser(first->GetGameObject());
    // Removing a user that is no longer entered changes nothing.
    data->RemoveUser(first->GetGameObject());
    data->NotifyUsers(TerrainChangedFlags::TreeInstances);
    EXPECT_EQ(first->heard.size(), 2u);
    // TreeInstances is 2, which makes the second user's list 8, 8, 2; the three entries are
    // counted again at the end.
    EXPECT_EQ(second->heard.back(), 2);

    TerrainData* lonely = MakeTerrainData("Lonely");
    lonely->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(second->heard.size(), 3u) << "an asset without users tells nobody";
}

TEST_F(TerrainTest, AUserThatNoLongerResolvesIsSkippedAndKept)
{
    TerrainData* data = MakeTerrainData();
    TerrainUser* gone = MakeUser("Gone");
    TerrainUser* stays = MakeUser("Stays");
    // Taken while the object still exists; after the destruction neither gone nor its game object
    // may be touched.
    const InstanceID goneID = gone->GetGameObject()->GetInstanceID();
    data->AddUser(gone->GetGameObject());
    data->AddUser(stays->GetGameObject());
    DestroyObjectHighLevel(gone->GetGameObject());
    data->NotifyUsers(TerrainChangedFlags::Heightmap);
    EXPECT_EQ(stays->heard, std::vector<int>{1});
    // Users are held by identifier, not by pointer, so an entry can outlast its object. Notifying
    // passes over it without removing it.
    EXPECT_EQ(data->GetUsers().count(goneID), 1u);
}

TEST_F(TerrainTest, DestructionTellsTheUsersWhileTheHeightFieldStillExists)
{
    TerrainData* data = MakeTerrainData(0, [](int x, int) { return (int16_t)(x * 100); });
    // Loading is what makes the height field here. The user is added only afterwards, so it does
    // not hear the load and its list ends up as 256 alone.
    data->AfterLoad(kAfterLoadFromDisk);
    ASSERT_NE(data->GetHeightmap().GetPhysicsHeightField(), nullptr);
    TerrainUser* user = MakeUser("Collider");
    data->AddUser(user->GetGameObject());
    // No count can be -1, so the comparison below fails if the handler never ran.
    int fields = -1;
    // Runs inside DeleteObject, when the asset and its grid can still be read. After that call the
    // test looks only at the counts and the user.
    user->onHeard = [&](int flags) {
        EXPECT_EQ(flags, TerrainChangedFlags::WillBeDestroyed);
        EXPECT_EQ(data->GetHeightmap().GetWidth(), 17);
        EXPECT_NE(data->GetHeightmap().GetPhysicsHeightField(), nullptr);
        fields = GetPhysicsSDK()->GetHeightFieldCount();
    };
    const int before = GetPhysicsSDK()->GetHeightFieldCount();
    DeleteObject(data);
    EXPECT_EQ(user->heard, std::vector<int>{256});
    EXPECT_EQ(fields, before) << "heard before the height field was released";
    EXPECT_EQ(GetPhysicsSDK()->GetHeightFieldCount(), before - 1);
}

// Stored grids that do not hold together are refused when read, naming the asset; the asset
// keeps no heights, patches or height field, and its queries answer for an empty grid.
TEST_F(TerrainTest, ADamagedGridIsReportedAndLeftEmpty)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::function<void(terraindatatests::StoredHeightmap&)> damage;
    };
    // Each case starts from a sound grid and breaks one rule. The 26-level case keeps side and
    // levels consistent: (16 << 26) + 1 = 1073741825, whose square does not fit 32 bits, so the
    // sample count has to be compared in a wider type. At 31 levels the shift itself would leave
    // the range of an int.
    const Case cases[] = {
        {"a width off by one", [](terraindatatests::StoredHeightmap& s) { s.width = 18; }},
        {"a height off by one", [](terraindatatests::StoredHeightmap& s) { s.height = 16; }},
        {"31 levels", [](terraindatatests::StoredHeightmap& s) { s.levels = 31; }},
        {"negative levels", [](terraindatatests::StoredHeightmap& s) { s.levels = -1; }},
        {"sizes of 26 levels", [](terraindatatests::StoredHeightmap& s) { s.levels = 26; s.width = s.height = (16 << 26) + 1; }},
        {"a sample short", [](terraindatatests::StoredHeightmap& s) { s.heights.pop_back(); }},
        {"no errors", [](terraindatatests::StoredHeightmap& s) { s.errors.clear(); }},
        {"half a range", [](terraindatatests::StoredHeightmap& s) { s.minMax.pop_back(); }},
        {"a flat scale", [](terraindatatests::StoredHeightmap& s) { s.scale.y = 0.0f; }},
        {"a scale that is not a number", [nan](terraindatatests::StoredHeightmap& s) { s.scale.x = nan; }},
        {"an infinite scale", [infinity](terraindatatests::StoredHeightmap& s) { s.scale.z = -infinity; }},
        {"a negative scale", [](terraindatatests::StoredHeightmap& s) { s.scale.z = -1.0f; }},
    };
    // Supplies the bytes in front of the heightmap, including the name "Island".
    TerrainData* empty = MakeTerrainData("Island");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        terraindatatests::StoredHeightmap stored = terraindatatests::SoundHeightmap();
        c.damage(stored);
        // A fresh asset each time, so nothing left from an earlier case can pass for the result of
        // this one.
        TerrainData* data = MakeTerrainData("Other");
        LogRecorder log;
        ReadObjectFromBuffer(*data, terraindatatests::WithHeightmap(*empty, stored), kNoTransferFlags);
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, (uint32_t)kLogModeError);
        // The asset was made as "Other". The message has the stored name, so the name is read
        // before the grid is judged, while the identifier is that of the asset being read.
        EXPECT_NE(log.GetMessages()[0].text.find("'Island'"), std::string::npos) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].instanceID, data->GetInstanceID());
        // Loading goes on after a refusal, and must not make a height field from the emptied grid.
        data->AfterLoad(kAfterLoadFromDisk);
        const Heightmap& heightmap = data->GetHeightmap();
        EXPECT_TRUE(heightmap.IsEmpty());
        EXPECT_EQ(heightmap.GetPatchCount(), 0);
        EXPECT_EQ(data->GetHeightmap().GetPhysicsHeightField(), nullptr);
        EXPECT_EQ(heightmap.GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
        EXPECT_EQ(heightmap.GetSize().y, 1.0f);
        EXPECT_FALSE(heightmap.IsPatch(0, 0, 0));
    }

    // The same route with an undamaged grid. It shows that the hand-made bytes are laid out
    // correctly, so the refusals above come from the damage and not from the helper.
    TerrainData* sound = MakeTerrainData("Sound");
    LogRecorder log;
    ReadObjectFromBuffer(*sound, terraindatatests::WithHeightmap(*empty, terraindatatests::SoundHeightmap()), kNoTransferFlags);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(sound->GetHeightmap().GetWidth(), 17);
    // The grid is flat, so the middle is as high as any sample: 100 / 32766 * 600 = 1.83.
    EXPECT_FLOAT_EQ(sound->GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f), 100.0f * 600.0f / 32766.0f);
}
