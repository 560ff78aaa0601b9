// Asset bundles: the stored form with duplicate names in file order, look-up by lower-case
// name, and the checks on preload-table stretches that come from the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/Misc/StoredStringTestSupport.h"

using namespace persistenttest;

namespace
{
// Builds bundle streams by hand, reads them into AssetBundle objects and checks what comes out;
// further tests cover type trees, refused destruction, ownership and preload ranges. StoredBundle
// writes a list of StoredElement records as bytes, and Found turns the result of a name look-up
// into a list of identifiers that keeps its order. The order of the fields in StoredBundle must
// match the AssetBundle layout spelled out in the type-tree test, so a change to the stored form
// touches both. The preload test works on a file with real objects instead and sees from the live
// objects what was loaded.
struct StoredElement
{
    std::string name;
    int32_t preloadIndex;
    int32_t preloadSize;
    InstanceID asset;
};

// The stored form in memory (references are instance identifiers and 0).
ByteBuffer StoredBundle(const std::vector<InstanceID>& preload, const std::vector<StoredElement>& container)
{
    ByteBuffer b;
    AppendString(b, "karts");
    // Arrays are stored as a count followed by the elements, so a reader that miscounts here would
    // misread everything behind it.
    AppendValue(b, (int32_t)preload.size());
    for (InstanceID id : preload)
    {
        // A reference takes two words, m_FileID and m_PathID in the type tree. The identifier goes
        // into the first.
        AppendValue(b, (int32_t)id);
        AppendValue(b, (int32_t)0);
    }
    AppendValue(b, (int32_t)container.size());
    for (const StoredElement& e : container)
    {
        AppendString(b, e.name);
        AppendValue(b, e.preloadIndex);
        AppendValue(b, e.preloadSize);
        AppendValue(b, (int32_t)e.asset);
        AppendValue(b, (int32_t)0);
    }
    // m_MainAsset, no script or class records, m_RuntimeCompatibility.
    for (int32_t word : {0, 0, 0, 0, 0, 0, 7})
        AppendValue(b, word);
    return b;
}

// Walks the range in the container's own order and does not sort, so a test can tell {30, 10, 20}
// from {10, 20, 30}. An empty range gives an empty list.
std::vector<InstanceID> Found(const AssetBundle& bundle, const std::string& name)
{
    std::vector<InstanceID> found;
    AssetBundle::range range = bundle.GetPathRange(name);
    for (auto it = range.first; it != range.second; ++it)
        found.push_back(it->second.asset.GetInstanceID());
    return found;
}
}

TEST(AssetBundle, ANewBundleSurvivesLevelLoadsAndCollections)
{
    AssetBundle bundle(kMemBaseObject);
    EXPECT_EQ(kDontSave, bundle.GetHideFlags());
    // 1 is the value of a bundle that has not been read. The tests below see a read replace it,
    // with the stored 7 or with 0.
    EXPECT_EQ(1u, bundle.m_RuntimeCompatibility);
    EXPECT_TRUE(bundle.SkipInUnusedAssetScan());
}

// Each node as "name:type", children in brackets, depth first.
std::string Layout(const TypeTree& node)
{
    // A leaf ends after its type. The version of a node is not part of the text, which is why the
    // type-tree test compares m_Version separately.
    std::string text = std::string(node.m_Name.c_str()) + ":" + node.m_Type.c_str();
    if (node.m_Children.empty())
        return text;
    text += "[";
    bool first = true;
    for (const TypeTree& child : node.m_Children)
    {
        text += (first ? "" : " ") + Layout(child);
        first = false;
    }
    return text + "]";
}

TEST(PlayerStoredForms, TypeTreesNameEveryFieldInTransferOrder)
{
    // These pieces are put together into the expected texts below. A string is itself an array of
    // characters, so even m_Name has nested nodes.
    const std::string name = "m_Name:string[Array:Array[size:int data:char]]";
    const std::string reference = "PPtr<Object>[m_FileID:int m_PathID:int]";
    const std::string info = "AssetInfo[preloadIndex:int preloadSize:int asset:" + reference + "]";
    const std::string string = "string[Array:Array[size:int data:char]]";
    struct Case
    {
        ClassID classID;
        int version;
        std::string layout;
    } cases[] = {
        {kClassAssetBundle, 3,
         "Base:AssetBundle[" + name + " m_PreloadTable:vector[Array:Array[size:int data:" + reference + "]]" +
             " m_Container:map[Array:Array[size:int data:pair[first:" + string + " second:" + info + "]]]" +
             " m_MainAsset:" + info +
             " m_ScriptCompatibility:vector[Array:Array[size:int data:AssetBundleScriptInfo[className:" + string +
             " nameSpace:" + string + " assemblyName:" + string + " hash:unsigned int]]]" +
             " m_ClassCompatibility:vector[Array:Array[size:int data:pair[first:int second:unsigned int]]]" +
             " m_RuntimeCompatibility:unsigned int]"},
        {kClassPreloadData, 1, "Base:PreloadData[" + name + " m_Assets:vector[Array:Array[size:int data:" + reference + "]]]"},
        {kClassResourceManager, 1,
         "Base:ResourceManager[m_Container:map[Array:Array[size:int data:pair[first:" + string + " second:" + reference +
             "]]] m_DependentAssets:vector[Array:Array[size:int data:ResourceManager_Dependency[m_Object:" + reference +
             " m_Dependencies:vector[Array:Array[size:int data:" + reference + "]]]]]]"},
    };
    for (const Case& c : cases)
    {
        Object* object = CreateObjectOfClass(c.classID, 0, kMemBaseObject, kCreateObjectDefault);
        TypeTree tree;
        BuildTypeTreeOfObject(*object, tree, kNoTransferFlags);
        // The text is compared as a whole, so a missing, renamed or reordered field fails just as
        // a changed type does.
        EXPECT_EQ(c.layout, Layout(tree)) << c.classID;
        EXPECT_EQ(c.version, tree.m_Version) << c.classID;
        DeleteObject(object);
    }
}

TEST(AssetBundle, ImmediateDestructionIsRefusedAndTheBundleSurvives)
{
    Object* bundle = CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault);
    InstanceID identifier = bundle->GetInstanceID();
    LogRecorder log;
    DestroyObjectImmediateChecked(bundle, false);
    // The second argument makes no difference to the outcome: both calls are refused and log the
    // same message, hence the count of two.
    DestroyObjectImmediateChecked(bundle, true);
    ASSERT_EQ(2u, log.Count()) << log.Texts();
    for (const LoggedMessage& message : log.GetMessages())
    {
        EXPECT_EQ("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset "
                  "bundle.",
                  message.text);
        EXPECT_EQ(kLogModeError, message.mode);
        EXPECT_EQ(identifier, message.instanceID);
    }
    EXPECT_EQ(bundle, FindObjectByInstanceID(identifier));
    // DeleteObject does not go through the refusal tested above, so the test can still clean up
    // after itself.
    DeleteObject(bundle);
}

// The bundle holds one reference on the decoder of its download, given back when it dies
// (or when another decoder takes its place), and frees the string list it owns.
TEST(AssetBundle, TheDecoderReferenceAndTheStringListGoWithTheBundle)
{
    // The count at the start is the baseline, so decoders that exist for other reasons do not
    // disturb the checks.
    const int listed = GetWebFileDecoderCount();
    WebFileDecoder* first = WebFileDecoder::Create(nullptr, 0, 0);
    // Create hands out no counted reference of its own: after this one is released, the bundle's
    // is the last. The test needs it to keep the decoder alive until the bundle takes hold.
    first->Retain();
    WebFileDecoder* second = WebFileDecoder::Create(nullptr, 0, 0);
    second->Retain();
    ASSERT_EQ(listed + 2, GetWebFileDecoderCount());

    AssetBundle* bundle = static_cast<AssetBundle*>(CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
    bundle->SetDecoder(first);
    // Must follow SetDecoder. Released earlier, the decoder would lose its last reference before
    // the bundle had one.
    first->Release();
    EXPECT_EQ(first, bundle->GetDecoder());
    EXPECT_EQ(listed + 2, GetWebFileDecoderCount()) << "the bundle keeps its decoder alive";
    bundle->SetDecoder(second);
    second->Release();
    EXPECT_EQ(listed + 1, GetWebFileDecoderCount()) << "the first decoder's last reference is gone";

    AssetBundle::StringList* names = AssetBundle::NewStringList();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(kMemFile, names->get_memory_label());
    names->push_back("CAB-karts");
    names->push_back("CAB-tracks");
    // From here on the list belongs to the bundle, so the test does not delete it.
    bundle->SetStringList(names);
    EXPECT_EQ(2u, bundle->GetStringList()->size());

    // Freed with the bundle; the sanitizer build would report a list or decoder left behind.
    DeleteObject(bundle);
    EXPECT_EQ(listed, GetWebFileDecoderCount());
}

TEST(AssetBundle, DuplicateNamesReadBackInFileOrderAndWriteBackUnchanged)
{
    // The three "kart" entries have identifiers that are not in ascending order and an entry of
    // another name between them, so sorting by asset or losing the file order would show.
    ByteBuffer stream = StoredBundle({}, {{"kart", 0, 0, 30}, {"Track", 0, 0, 8}, {"kart", 0, 0, 10}, {"kart", 0, 0, 20}});
    AssetBundle bundle(kMemBaseObject);
    // ReadStream reports how far it read. Equality with the size means that the whole stream was
    // consumed.
    ASSERT_EQ(stream.size(), ReadStream(bundle, stream));
    EXPECT_EQ(7u, bundle.m_RuntimeCompatibility);
    EXPECT_EQ("karts", std::string(bundle.GetName()));
    struct Case
    {
        const char* name;
        std::vector<InstanceID> found;
    } cases[] = {
        {"kart", {30, 10, 20}}, {"KART", {30, 10, 20}}, {"Kart", {30, 10, 20}},
        // Stored with an upper-case letter: never found.
        {"Track", {}}, {"track", {}}, {"kart2", {}}, {"", {}},
    };
    // The name asked for is turned into lower case but the stored one is not: "KART" finds "kart",
    // while "Track" is looked up as "track" and misses the stored "Track".
    for (const Case& c : cases)
        EXPECT_EQ(c.found, Found(bundle, c.name)) << c.name;

    // Writing goes by key, and an upper-case T sorts before a lower-case k, so "Track" moves to
    // the front. Entries with equal names keep their order from the file.
    ByteBuffer keyOrder = StoredBundle({}, {{"Track", 0, 0, 8}, {"kart", 0, 0, 30}, {"kart", 0, 0, 10}, {"kart", 0, 0, 20}});
    EXPECT_EQ(ToVector(keyOrder), ToVector(WriteStream(bundle)));
}

TEST(AssetBundle, AReadWithoutTheCompatibilityFieldLeavesItZero)
{
    ByteBuffer stream = StoredBundle({}, {});
    // Cuts off the last word StoredBundle wrote, the 7 of m_RuntimeCompatibility.
    stream.resize(stream.size() - 4);
    AssetBundle bundle(kMemBaseObject);
    bool outOfBounds = false;
    ReadStream(bundle, stream, kNoTransferFlags, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    // The result is 0, not the 1 a new bundle has: a failed read of the field does not leave the
    // initial value standing.
    EXPECT_EQ(0u, bundle.m_RuntimeCompatibility);
}

class AssetBundlePreload : public PersistentManagerTest
{
};

TEST_F(AssetBundlePreload, LoadsExactlyTheStretchInsideTheTable)
{
    std::string path = Write("bundle.assets", ThingFile({{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    std::vector<InstanceID> table;
    // Asking for the identifiers does not load the objects, otherwise the cases that expect
    // nothing loaded would fail.
    for (LocalIdentifierInFile local : {1, 2, 3, 4})
        table.push_back(Manager().InstanceIdForFileAndLocalId(path, local));
    // loaded runs parallel to the table: index 1 and size 2 load its second and third entries. An
    // empty stretch may start right at the end (4, 0), but a stretch that reaches past it (3, 2)
    // loads nothing, not even the entry that exists. In the wrapping cases 2 + 0x7fffffff gives
    // 0x80000001, negative as a signed value, so a check on a 32-bit sum would let it through.
    struct Case
    {
        int32_t index;
        int32_t size;
        bool inside;
        std::vector<bool> loaded;
    } cases[] = {
        {1, 2, true, {false, true, true, false}},
        {0, 0, true, {false, false, false, false}},
        {3, 1, true, {false, false, false, true}},
        {4, 0, true, {false, false, false, false}},
        {3, 2, false, {false, false, false, false}},
        {-1, 2, false, {false, false, false, false}},
        {1, -1, false, {false, false, false, false}},
        // index + size wraps in 32 bits.
        {2, 0x7fffffff, false, {false, false, false, false}},
        {0x7fffffff, 0x7fffffff, false, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        AssetBundle bundle(kMemBaseObject);
        for (InstanceID id : table)
        {
            PPtr<Object> entry;
            entry.SetInstanceID(id);
            bundle.m_PreloadTable.push_back(entry);
        }
        AssetBundle::AssetInfo info;
        info.preloadIndex = c.index;
        info.preloadSize = c.size;
        EXPECT_EQ(c.inside, bundle.LoadPreloadRange(info)) << c.index << " " << c.size;
        for (size_t i = 0; i < table.size(); ++i)
        {
            // Looks among the live objects, so an entry loaded from outside the stretch is noticed
            // as well.
            Object* object = FindObjectByInstanceID(table[i]);
            EXPECT_EQ(c.loaded[i], object != nullptr) << c.index << " " << c.size << " entry " << i;
            if (object != nullptr)
                DeleteObjectUnderLock(object);
        }
    }
}
