// The global-manager fuzz target's corpus as an ordinary test: seeds written by the engine
// read back whole, and every corpus file, every prefix of it and every copy with one byte
// changed reads and is used without a fault (under the sanitizers: also without a stored
// boolean read as anything but true or false).
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/GlobalManagerHarness.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
struct Seed
{
    std::string name;
    GlobalManagerStoredForm form;
    ByteBuffer bytes;
    size_t elements;
};

// Each manager as a new project has it, written with the engine's writer.
Seed MakeSeed(const char* name, GlobalManagerStoredForm form, ClassID classID, size_t elements,
              void (*fill)(Object&) = nullptr)
{
    Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    manager->Reset();
    if (fill != nullptr)
        fill(*manager);
    Seed seed{name, form, WriteStream(*manager), elements};
    DeleteObject(manager);
    return seed;
}

std::vector<Seed> MakeSeeds()
{
    return {
        MakeSeed("playersettings", kStoredPlayerSettings, kClassPlayerSettings, 1),
        MakeSeed("inputmanager", kStoredInputManager, kClassInputManager, 18),
        MakeSeed("buildsettings", kStoredBuildSettings, kClassBuildSettings, 3,
                 [](Object& object) {
                     static_cast<BuildSettings&>(object).levels = {"Scenes/Menu.scene", "Race/Track1.scene",
                                                                   "Race/Track2.scene"};
                 }),
        MakeSeed("qualitysettings", kStoredQualitySettings, kClassQualitySettings, 6),
        MakeSeed("tagmanager", kStoredTagManager, kClassTagManager, 1),
    };
}
}

TEST(GlobalManagerSeeds, EverySeedReadsWhole)
{
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : MakeSeeds())
    {
        SCOPED_TRACE(seed.name);
        ByteBuffer tagged = TaggedStoredForm((uint8_t)seed.form, seed.bytes);
        LogRecorder log;
        GlobalManagerReport report = ReadTaggedGlobalManagerStoredForm(tagged.data(), tagged.size());
        EXPECT_FALSE(report.outOfBounds);
        EXPECT_EQ(report.elements, seed.elements);
        EXPECT_TRUE(log.Empty()) << log.Texts();
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(tagged.data(), tagged.size(), JoinPath(folder, seed.name + ".stored")));
        }
    }
}

TEST(GlobalManagerCorpus, CutAndChangedFormsReadSafely)
{
    LogRecorder quiet;
    ReadCutAndChangedCorpus(ORMEL_GLOBAL_MANAGER_CORPUS, {0x02, 0x80, 0xff}, [&](const uint8_t* data, size_t size) {
        ReadTaggedGlobalManagerStoredForm(data, size);
        quiet.Clear();
    });
}
