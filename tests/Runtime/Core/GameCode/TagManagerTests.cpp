// Tags, layers and sorting layers: the built-in vocabulary, the stored tag manager read and
// written, duplicate registrations and the sorting-layer conversions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// The stored form of a tag manager, written field by field.
struct StoredTags
{
    std::vector<std::string> tags;
    std::string layers[kNumLayers];
    std::vector<SortingLayerEntry> sortingLayers;

    static const char* GetTypeString() { return "StoredTags"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(tags, "tags");
        for (std::string& layer : layers)
            transfer.Transfer(layer, "layer");
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

SortingLayerEntry Layer(const char* name, uint32_t identifier)
{
    return SortingLayerEntry{EngineString(name), identifier, identifier, false};
}

// A tag manager in context slot 2, read from the stored form; the tables go back to the
// built-in vocabulary afterwards.
class TagManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = static_cast<TagManager*>(CreateObjectOfClass(kClassTagManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kTagManagerSlot, m_Manager);
    }
    void TearDown() override
    {
        DeleteObject(m_Manager);
        ResetTagsAndLayers();
    }
    void Read(StoredTags& stored)
    {
        ByteBuffer bytes = WriteStream(stored);
        bool outOfBounds = true;
        EXPECT_EQ(ReadStream(*m_Manager, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
        EXPECT_FALSE(outOfBounds);
    }

    TagManager* m_Manager = nullptr;
};
}

TEST_F(TagManagerTest, TheBuiltInVocabularyIsThereFromTheStart)
{
    const struct
    {
        const char* name;
        int tag;
    } tags[] = {{"Untagged", 0}, {"Respawn", 1}, {"Finish", 2}, {"EditorOnly", 3},
                {"MainCamera", 5}, {"Player", 6}, {"GameController", 7}, {"Enemy", -1}};
    for (const auto& tag : tags)
    {
        EXPECT_EQ(StringToTag(tag.name), tag.tag) << tag.name;
        if (tag.tag >= 0)
        {
            EXPECT_STREQ(TagToString((uint32_t)tag.tag), tag.name);
        }
    }
    EXPECT_STREQ(TagToString(4), "");
    EXPECT_STREQ(TagToString(20000), "");

    const char* layers[kNumLayers] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    LogRecorder log;
    for (int layer = 0; layer < kNumLayers; ++layer)
        EXPECT_STREQ(LayerToLayerName(layer), layers[layer] != nullptr ? layers[layer] : "") << layer;
    EXPECT_EQ(LayerNameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerNameToLayer("Nothing"), -1);
    EXPECT_TRUE(log.Empty()) << log.Texts();

    for (int layer : {32, -1})
    {
        EXPECT_STREQ(LayerToLayerName(layer), "");
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text, "Layer index out of bounds");
        EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
        log.Clear();
    }
}

TEST_F(TagManagerTest, ProjectTagsAndLayersAreNumberedAsStoredAndWrittenBack)
{
    StoredTags stored;
    stored.tags = {"Enemy", "Pickup", ""};
    stored.layers[0] = "Renamed Default";
    stored.layers[8] = "Karts";
    stored.layers[31] = "Track";
    LogRecorder log;
    Read(stored);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag("Pickup"), 20001);
    EXPECT_EQ(StringToTag(""), 20002);
    EXPECT_STREQ(TagToString(20001), "Pickup");
    EXPECT_EQ(LayerNameToLayer("Karts"), 8);
    EXPECT_STREQ(LayerToLayerName(31), "Track");
    // The built-in layers keep their names whatever the file says.
    EXPECT_STREQ(LayerToLayerName(0), "Default");
    EXPECT_EQ(LayerNameToLayer("Renamed Default"), -1);

    // Written again: the same three names, and the layers the tables hold.
    StoredTags written;
    ByteBuffer bytes = WriteStream(*m_Manager);
    ReadStream(written, bytes);
    EXPECT_EQ(written.tags, stored.tags);
    EXPECT_EQ(written.layers[0], "Default");
    EXPECT_EQ(written.layers[8], "Karts");

    // Reading again starts from the built-in vocabulary.
    StoredTags empty;
    Read(empty);
    EXPECT_EQ(StringToTag("Enemy"), -1);
    EXPECT_EQ(LayerNameToLayer("Karts"), -1);
    StoredTags rewritten;
    ReadStream(rewritten, WriteStream(*m_Manager));
    EXPECT_EQ(rewritten.tags, std::vector<std::string>{""});
}

TEST_F(TagManagerTest, ADuplicateNameKeepsItsFirstRegistration)
{
    StoredTags stored;
    stored.tags = {"Player", "Enemy", ""};
    stored.layers[8] = "Water";
    LogRecorder log;
    Read(stored);
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Default GameObject Tag: Player already registered");
    EXPECT_EQ(log.GetMessages()[1].text, "Default GameObject BitMask: Water already registered");
    for (const LoggedMessage& message : log.GetMessages())
    {
        EXPECT_EQ(message.mode, kLogModeInfo);
        EXPECT_EQ(message.instanceID, m_Manager->GetInstanceID());
    }
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_STREQ(TagToString(20000), "Player");
    EXPECT_EQ(StringToTag("Enemy"), 20001);
    EXPECT_EQ(LayerNameToLayer("Water"), 4);
    EXPECT_STREQ(LayerToLayerName(8), "Water");

    log.Clear();
    RegisterTag(7, "Kart");
    RegisterLayer(4, "Lava");
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Default GameObject Tag for name: Kart already registered");
    EXPECT_EQ(log.GetMessages()[1].text, "Default GameObject BitMask for name: Lava already registered");
    EXPECT_STREQ(TagToString(7), "GameController");
    EXPECT_STREQ(LayerToLayerName(4), "Water");
}

TEST_F(TagManagerTest, SortingLayersCountFromTheDefaultLayer)
{
    StoredTags stored;
    stored.sortingLayers = {Layer("Background", 5), Layer("Default", 0), Layer("Front", 9)};
    Read(stored);
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), 1);
    const struct
    {
        uint32_t identifier;
        int index;
    } toIndex[] = {{5, -1}, {9, 1}, {0, 0}, {77, 0}};
    for (const auto& c : toIndex)
        EXPECT_EQ(SortingLayerIDToIndex(c.identifier), c.index) << c.identifier;
    const struct
    {
        int index;
        uint32_t userID;
    } toUser[] = {{-1, 5}, {0, 0}, {1, 9}, {2, 0}, {-2, 0}};
    for (const auto& c : toUser)
        EXPECT_EQ(SortingLayerIndexToUserID(c.index), c.userID) << c.index;

    // Without a layer of user identifier 0, "Default" goes in front.
    stored.sortingLayers = {Layer("Background", 5), Layer("Front", 9)};
    Read(stored);
    ASSERT_EQ(m_Manager->GetSortingLayers().size(), 3u);
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), 0);
    EXPECT_EQ(SortingLayerIDToIndex(9), 2);

    // Without a tag manager every conversion answers 0.
    SetManagerInContext(kTagManagerSlot, nullptr);
    EXPECT_EQ(SortingLayerIDToIndex(9), 0);
    EXPECT_EQ(SortingLayerIndexToUserID(1), 0u);
    // Resetting gives the manager in the context its one default layer.
    SetManagerInContext(kTagManagerSlot, m_Manager);
    ResetTagsAndLayers();
    ASSERT_EQ(m_Manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].name, "Default");
}

TEST_F(TagManagerTest, TheStoredLayoutNamesEveryLayer)
{
    TypeTree tree;
    BuildTypeTreeOfObject(*m_Manager, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "TagManager");
    ASSERT_EQ(tree.m_Children.size(), 34u);
    auto child = tree.m_Children.begin();
    EXPECT_EQ(child->m_Name, "tags");
    EXPECT_EQ(child->m_Type, "vector");
    EXPECT_EQ(child->m_MetaFlag & 0x800u, 0x800u);
    ++child;
    EXPECT_EQ(child->m_Name, "Builtin Layer 0");
    EXPECT_EQ(child->m_MetaFlag & 0x10u, 0x10u);
    std::advance(child, 8);
    EXPECT_EQ(child->m_Name, "User Layer 8");
    EXPECT_EQ(child->m_MetaFlag & 0x10u, 0u);
    std::advance(child, 24);
    EXPECT_EQ(child->m_Name, "m_SortingLayers");
    const TypeTree* entry = TypeTreeFindFieldByPath(tree, "m_SortingLayers.Array.data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Type, "SortingLayerEntry");
    ASSERT_EQ(entry->m_Children.size(), 3u);
    EXPECT_EQ(entry->m_Children.back().m_Name, "uniqueID");
    EXPECT_TRUE(m_Manager->SkipInUnusedAssetScan());
}
