// The player stored-form fuzz target's corpus as an ordinary test: seeds written by the
// engine read back whole, counts beyond the remaining bytes stop the read with bounded
// containers, and every corpus file, every prefix of it and every copy with one byte
// changed reads and walks without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/PlayerStoredFormHarness.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace player_stored_form_corpus
{
namespace
{
// Console hook that drops every message, for the corpus test's many damaged reads.
int Swallow(int, const char*, va_list)
{
    return 0;
}

// Sets the identifier only; no object is created for it here, so the seeds' references name
// nothing these helpers made.
PPtr<Object> Reference(InstanceID identifier)
{
    PPtr<Object> reference;
    reference.SetInstanceID(identifier);
    return reference;
}

// index and size mark a stretch of the bundle's preload table: Info(2, 2, 22) covers entries 2 and
// 3 and belongs to asset 22.
AssetBundle::AssetInfo Info(int32_t index, int32_t size, InstanceID asset)
{
    AssetBundle::AssetInfo info;
    info.preloadIndex = index;
    info.preloadSize = size;
    info.asset = Reference(asset);
    return info;
}

// One stored form with the report expected from reading it. The two counts are worked out by hand
// from what MakeSeeds inserts and must change with it.
struct Seed
{
    std::string name;
    PlayerStoredForm form;
    ByteBuffer bytes;
    size_t elements;
    size_t stretchesInside;
};

// Fills one object of each kind in memory and lets WriteStream produce the bytes, so the seeds
// follow the engine's own layout.
std::vector<Seed> MakeSeeds()
{
    AssetBundle bundle(kMemBaseObject);
    bundle.SetName("karts");
    for (InstanceID id : {11, 12, 13, 14})
        bundle.m_PreloadTable.push_back(Reference(id));
    // The name "kart" is used twice on purpose of the count: both entries must survive, which
    // gives the three elements expected below.
    bundle.m_Container.insert({"kart", Info(0, 2, 21)});
    bundle.m_Container.insert({"kart", Info(2, 2, 22)});
    bundle.m_Container.insert({"track", Info(3, 1, 23)});
    // The fourth stretch, covering the whole table of four. With 0 to 1, 2 to 3 and 3 alone from
    // the container, all four lie inside.
    bundle.m_MainAsset = Info(0, 4, 21);
    bundle.m_ScriptCompatibility.push_back({"KartController", "Race", "Assembly-CSharp.dll", 7});
    bundle.m_ClassCompatibility.push_back({1, 3});

    PreloadData preload(kMemBaseObject);
    for (InstanceID id : {31, 32, 33})
        preload.m_Assets.push_back(Reference(id));

    ResourceManager resources(kMemBaseObject);
    resources.m_Container.insert({"ui/fonts/main", Reference(41)});
    resources.m_Container.insert({"ui/fonts/main", Reference(42)});
    // A needs B and B needs A: the walk ends.
    resources.m_DependentAssets.push_back({Reference(41), {Reference(42), Reference(43)}});
    resources.m_DependentAssets.push_back({Reference(42), {Reference(41)}});

    // The resources' four elements are two container entries, again under one name, plus two
    // dependency records.
    return {{"bundle", kStoredAssetBundle, WriteStream(bundle), 3, 4},
            {"preload", kStoredPreloadData, WriteStream(preload), 3, 0},
            {"resources", kStoredResourceManager, WriteStream(resources), 4, 0}};
}

}

TEST(PlayerStoredFormSeeds, EverySeedReadsWhole)
{
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : MakeSeeds())
    {
        SCOPED_TRACE(seed.name);
        // The tag carries the form, so the reader is told nothing else about what the bytes are.
        ByteBuffer tagged = TaggedStoredForm((uint8_t)seed.form, seed.bytes);
        PlayerStoredFormReport report = ReadTaggedPlayerStoredForm(tagged.data(), tagged.size());
        EXPECT_FALSE(report.outOfBounds);
        EXPECT_EQ(report.elements, seed.elements);
        EXPECT_EQ(report.stretchesInside, seed.stretchesInside);
        // Writes the tagged bytes just as they were read above, since the corpus test also reads
        // tagged forms.
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(tagged.data(), tagged.size(), JoinPath(folder, seed.name + ".stored")));
        }
    }
}

// A count larger than the bytes behind it is refused before anything is sized from it.
TEST(PlayerStoredFormSeeds, CountsBeyondTheRemainingBytesStopTheRead)
{
    // Six 32-bit values, 24 bytes in all, of which 16 follow the preload count. A count of
    // 0x10000000 (268435456) therefore cannot be met, and a preload count of 1 lets the read get
    // as far as the container count.
    auto bundleWith = [](int32_t preloadCount, int32_t containerCount) {
        ByteBuffer b;
        AppendValue(b, (int32_t)0);
        AppendValue(b, preloadCount);
        AppendValue(b, (int32_t)0);
        AppendValue(b, (int32_t)0);
        AppendValue(b, containerCount);
        AppendValue(b, (int32_t)0);
        return b;
    };
    // Four 32-bit values with only 8 bytes behind the count. The resource manager case uses the
    // same layout, its count standing in the same place.
    auto preloadWith = [](int32_t count) {
        ByteBuffer b;
        AppendValue(b, (int32_t)0);
        AppendValue(b, count);
        AppendValue(b, (int32_t)1);
        AppendValue(b, (int32_t)0);
        return b;
    };
    struct Case
    {
        const char* what;
        PlayerStoredForm form;
        ByteBuffer bytes;
    } cases[] = {
        {"bundle preload table", kStoredAssetBundle, bundleWith(0x10000000, 0)},
        {"bundle container", kStoredAssetBundle, bundleWith(1, 0x7fffffff)},
        {"bundle negative count", kStoredAssetBundle, bundleWith(-1, 0)},
        {"preload list", kStoredPreloadData, preloadWith(0x20000000)},
        {"preload negative count", kStoredPreloadData, preloadWith(-8)},
        {"resource records", kStoredResourceManager, preloadWith(0x7ffffff0)},
    };
    for (Case& c : cases)
    {
        // The form is passed directly here, so these bytes carry no tag.
        PlayerStoredFormReport report = ReadPlayerStoredForm(c.form, c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(report.outOfBounds) << c.what;
        // The flag alone would not show a container sized from the bad count before the read
        // stopped; this limit does.
        EXPECT_LE(report.elements, 1u) << c.what;
    }
}

TEST(PlayerStoredFormCorpus, CutAndChangedFormsReadSafely)
{
    SetConsoleOutputHook(Swallow);
    // The reports are dropped because changed bytes have no expected values; only a fault in the
    // reading or walking fails here.
    ReadCutAndChangedCorpus(ORMEL_PLAYER_STORED_FORM_CORPUS, {0x5a, 0x80, 0xff},
                            [](const uint8_t* data, size_t size) { ReadTaggedPlayerStoredForm(data, size); });
    // Takes the hook off again, so the tests that run afterwards log as usual.
    SetConsoleOutputHook(nullptr);
}

} // namespace player_stored_form_corpus
