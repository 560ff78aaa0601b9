// Resources by path and their dependencies, the manager's stored form, and the engine's
// built-in resources over a small built-in resources file.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/Misc/StoredStringTestSupport.h"

using namespace persistenttest;

namespace
{
struct ErrorLog
{
    static inline std::vector<std::string> s_Errors;
    static void Listener(const char* text, int, const char*, int, uint32_t mode, int, int)
    {
        // The log ends every message with a line break of its own.
        std::string message(text);
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        if (LogTypeForMode(mode) == kLogTypeError)
            s_Errors.push_back(message);
    }
    ErrorLog()
    {
        s_Errors.clear();
        SetLogListener(&Listener);
    }
    ~ErrorLog() { SetLogListener(nullptr); }
};

void AppendReference(ByteBuffer& buffer, InstanceID identifier)
{
    AppendValue(buffer, (int32_t)identifier);
    AppendValue(buffer, (int32_t)0);
}

// The stored form in memory (references are instance identifiers), entries in the order given.
ByteBuffer StoredResources(const std::vector<std::pair<std::string, InstanceID>>& container,
                           const std::vector<std::pair<InstanceID, std::vector<InstanceID>>>& records)
{
    ByteBuffer stream;
    AppendValue(stream, (int32_t)container.size());
    for (const auto& entry : container)
    {
        AppendString(stream, entry.first);
        AppendReference(stream, entry.second);
    }
    AppendValue(stream, (int32_t)records.size());
    for (const auto& record : records)
    {
        AppendReference(stream, record.first);
        AppendValue(stream, (int32_t)record.second.size());
        for (InstanceID dependency : record.second)
            AppendReference(stream, dependency);
    }
    return stream;
}

std::vector<InstanceID> Found(const ResourceManager& manager, const std::string& path)
{
    std::vector<InstanceID> found;
    ResourceManager::range range = manager.GetPathRange(path);
    for (auto it = range.first; it != range.second; ++it)
        found.push_back(it->second.GetInstanceID());
    return found;
}
}

TEST(ResourceManager, PathsMatchWithOnlyAsciiLettersLowered)
{
    ResourceManager manager(kMemBaseObject);
    ByteBuffer stream = StoredResources({{"ui/fonts/main", 10},
                                         {"UI/Fonts/Main", 12},
                                         {"textures/kart", 14},
                                         {"a", 16},
                                         {"textures/kart", 18},
                                         {"caf\xc3\xa9", 20},
                                         {"\xe0", 22}},
                                        {});
    ASSERT_EQ(stream.size(), ReadStream(manager, stream));
    struct Case
    {
        const char* path;
        std::vector<InstanceID> found;
    } cases[] = {
        {"UI/Fonts/Main", {10}},
        {"ui/fonts/main", {10}},
        {"Ui/FONTS/main", {10}},
        // Two assets saved at one path: both, in stored order.
        {"Textures/Kart", {14, 18}},
        {"textures/kart.png", {}},
        {"textures\\kart", {}},
        {"textures/kar", {}},
        {"CAF\xc3\xa9", {20}},
        // No lowering outside ASCII: upper-case E-acute and A-grave stay as they are.
        {"caf\xc3\x89", {}},
        {"\xc0", {}},
        {"\xe0", {22}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, Found(manager, c.path)) << c.path;
}

TEST(ResourceManager, StoredFormKeepsKeyOrderAndSortsRecordsByIdentifier)
{
    ResourceManager read(kMemBaseObject);
    ByteBuffer stream = StoredResources({{"textures/kart", 14}, {"a", 16}, {"textures/kart", 18}},
                                        {{40, {2}}, {30, {4, 6}}, {20, {}}});
    ASSERT_EQ(stream.size(), ReadStream(read, stream));
    ASSERT_EQ(3u, read.GetDependentAssets().size());
    std::vector<InstanceID> keys;
    for (const ResourceManager::Dependency& record : read.GetDependentAssets())
        keys.push_back(record.m_Object.GetInstanceID());
    EXPECT_EQ((std::vector<InstanceID>{20, 30, 40}), keys);
    EXPECT_EQ(2u, read.GetDependentAssets()[1].m_Dependencies.size());

    // Written back: the container in key order (equal keys in stored order), the records
    // in their kept order.
    ByteBuffer expected = StoredResources({{"a", 16}, {"textures/kart", 14}, {"textures/kart", 18}},
                                          {{20, {}}, {30, {4, 6}}, {40, {2}}});
    EXPECT_EQ(ToVector(expected), ToVector(WriteStream(read)));
}

TEST(ResourceManager, StoredCountsBeyondTheRemainingBytesStopTheRead)
{
    struct Case
    {
        const char* what;
        ByteBuffer stream;
    } cases[] = {
        {"container count", []() {
             ByteBuffer b;
             AppendValue(b, (int32_t)0x7fffffff);
             AppendString(b, "a");
             AppendReference(b, 2);
             return b;
         }()},
        {"string length", []() {
             ByteBuffer b;
             AppendValue(b, (int32_t)1);
             AppendValue(b, (int32_t)0x7ffffff0);
             AppendValue(b, (int32_t)0);
             return b;
         }()},
        {"record count", []() {
             ByteBuffer b;
             AppendValue(b, (int32_t)0);
             AppendValue(b, (int32_t)0x40000000);
             AppendReference(b, 2);
             return b;
         }()},
        {"dependency count", []() {
             ByteBuffer b;
             AppendValue(b, (int32_t)0);
             AppendValue(b, (int32_t)1);
             AppendReference(b, 2);
             AppendValue(b, (int32_t)0x20000000);
             AppendReference(b, 4);
             return b;
         }()},
        {"negative count", []() {
             ByteBuffer b;
             AppendValue(b, (int32_t)-5);
             AppendValue(b, (int32_t)0);
             return b;
         }()},
    };
    for (Case& c : cases)
    {
        ResourceManager manager(kMemBaseObject);
        bool outOfBounds = false;
        ReadStream(manager, c.stream, kNoTransferFlags, &outOfBounds);
        EXPECT_TRUE(outOfBounds) << c.what;
        EXPECT_LE(manager.GetContainer().size(), 1u) << c.what;
        EXPECT_LE(manager.GetDependentAssets().size(), 1u) << c.what;
        for (const ResourceManager::Dependency& record : manager.GetDependentAssets())
            EXPECT_LE(record.m_Dependencies.size(), 1u) << c.what;
    }
}

class ResourceDependencies : public PersistentManagerTest
{
protected:
    int LoadCount(InstanceID identifier)
    {
        int count = 0;
        for (const StoredThing::AfterLoadRecord& record : StoredThing::AfterLoads())
            count += record.instanceID == identifier ? 1 : 0;
        return count;
    }
};

TEST_F(ResourceDependencies, EachDependencyLoadsOnceAndCyclesEnd)
{
    std::string path = Write("resources.assets", ThingFile({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    auto id = [&](LocalIdentifierInFile local) { return Manager().InstanceIdForFileAndLocalId(path, local); };
    InstanceID a = id(1), b = id(2), c = id(3), d = id(4), e = id(5), missing = id(99);
    ResourceManager manager(kMemBaseObject);
    // A needs B and C, B needs A back, C needs an asset the file lacks, whose own record
    // still leads on to D. E is needed by nothing reachable.
    ByteBuffer stream = StoredResources({}, {{missing, {d}}, {c, {missing, a}}, {b, {a, c}}, {a, {b, c}}, {e, {e}}});
    ASSERT_EQ(stream.size(), ReadStream(manager, stream));

    manager.PreloadDependencies(a);
    for (InstanceID loaded : {a, b, c, d})
    {
        EXPECT_NE(nullptr, FindObjectByInstanceID(loaded)) << loaded;
        EXPECT_EQ(1, LoadCount(loaded)) << loaded;
    }
    EXPECT_EQ(nullptr, FindObjectByInstanceID(e));
    EXPECT_EQ(nullptr, FindObjectByInstanceID(missing));

    // An asset without a record loads nothing.
    size_t loads = StoredThing::AfterLoads().size();
    manager.PreloadDependencies(d);
    EXPECT_EQ(loads, StoredThing::AfterLoads().size());
}

class BuiltinResources : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        // The test's stored things are materials: 10100 is the default font's material,
        // 10754 the sprites' material, and 10102 stands where the font belongs.
        m_Path = Write("builtin", ThingFile({{10100, 1}, {10754, 2}, {10102, 3}}));
        Manager().SetPathRemap("Library/ormel default resources", m_Path);
        GetBuiltinResourceManager().RegisterResources();
    }
    std::string m_Path;
};

TEST_F(BuiltinResources, FindsExactlyTheRegisteredNameAndClass)
{
    struct Case
    {
        ClassID classID;
        const char* name;
        int value;         // of the thing found; 0 for none
        bool reported;     // the could-not-be-loaded error
    } cases[] = {
        {21, "Arial.ttf", 1, false},
        {21, "Sprites-Default.mat", 2, false},
        // No such entry: quiet.
        {27, "Soft.psd", 0, false},
        {21, "arial.ttf", 0, false},
        // Registered, but the file lacks the object, or holds one of another class.
        {48, "Font.shader", 0, true},
        {128, "Arial.ttf", 0, true},
        // The legacy GUI text's material is registered too; this file lacks it.
        {21, "Font.mat", 0, true},
    };
    for (const Case& c : cases)
    {
        ErrorLog log;
        Object* found = GetBuiltinResource(c.classID, c.name);
        StoredThing* thing = dynamic_pptr_cast<StoredThing>(found);
        EXPECT_EQ(c.value, thing != nullptr ? thing->m_Value : 0) << c.name;
        if (c.reported)
            EXPECT_EQ(std::vector<std::string>{"The resource " + std::string(c.name) +
                                               " could not be loaded from the resource file!"},
                      log.s_Errors)
                << c.name;
        else
            EXPECT_TRUE(log.s_Errors.empty()) << c.name;
    }
}

// The renderer asks for the error shader at every draw of a material without one: a load
// that failed is reported once and not tried again until something could change its answer.
TEST_F(BuiltinResources, AFailedLoadIsReportedOnceUntilThePathsOrTheTableChange)
{
    const std::string fontMaterial = "The resource Font.mat could not be loaded from the resource file!";
    const std::string arialMaterial = "The resource Arial.ttf could not be loaded from the resource file!";
    {
        ErrorLog log;
        EXPECT_EQ(nullptr, GetBuiltinResource(21, "Font.mat"));
        EXPECT_EQ(nullptr, GetBuiltinResource(21, "Font.mat"));
        EXPECT_EQ(std::vector<std::string>{fontMaterial}, log.s_Errors);
    }
    {
        // The file closed and unreachable: an entry it holds fails too, reported once; that is
        // a change, so the entry that failed before is tried and reported again.
        ErrorLog log;
        Manager().SetPathRemap("Library/ormel default resources", "");
        Manager().UnloadSerializedFile("Library/ormel default resources");
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(nullptr, GetBuiltinResource(21, "Arial.ttf"));
            EXPECT_EQ(nullptr, GetBuiltinResource(21, "Font.mat"));
        }
        EXPECT_EQ((std::vector<std::string>{arialMaterial, fontMaterial}), log.s_Errors);
        // The remap back: the file is tried again.
        Manager().SetPathRemap("Library/ormel default resources", m_Path);
        StoredThing* found = dynamic_pptr_cast<StoredThing>(GetBuiltinResource(21, "Arial.ttf"));
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(1, found->m_Value);
    }
    InstanceID fontMaterialID = 0;
    for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
        if (resource.name == "Font.mat")
            fontMaterialID = resource.instanceID;
    {
        // An object made in memory under a failed entry's identifier is found, quietly.
        ErrorLog log;
        EXPECT_EQ(nullptr, GetBuiltinResource(21, "Font.mat"));
        Object* made = CreateObjectOfClass(StoredThing::kClassID, fontMaterialID, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(made, GetBuiltinResource(21, "Font.mat"));
        DeleteObject(made);
        EXPECT_EQ(std::vector<std::string>{fontMaterial}, log.s_Errors);
    }
    {
        // Registered again, the table forgets what failed.
        ErrorLog log;
        EXPECT_EQ(nullptr, GetBuiltinResource(21, "Font.mat"));
        EXPECT_EQ(nullptr, GetBuiltinResource(21, "Font.mat"));
        GetBuiltinResourceManager().RegisterResources();
        EXPECT_EQ(nullptr, GetBuiltinResource(21, "Font.mat"));
        EXPECT_EQ((std::vector<std::string>{fontMaterial, fontMaterial}), log.s_Errors);
    }
}

TEST_F(BuiltinResources, TableIsSortedByNameThenClassAndUnloadedAssetsComeBack)
{
    const std::vector<BuiltinResourceManager::Resource>& table = GetBuiltinResourceManager().GetResources();
    ASSERT_EQ(73u, table.size());
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_TRUE(table[i - 1].name < table[i].name ||
                    (table[i - 1].name == table[i].name && table[i - 1].classID < table[i].classID))
            << table[i].name;
    std::map<ClassID, int> arialClasses;
    for (const BuiltinResourceManager::Resource& resource : table)
        if (resource.name == "Arial.ttf")
            arialClasses[resource.classID] = resource.localIdentifier;
    EXPECT_EQ((std::map<ClassID, int>{{21, 10100}, {28, 10103}, {128, 10102}}), arialClasses);

    Object* material = GetBuiltinResource(21, "Arial.ttf");
    ASSERT_NE(nullptr, material);
    InstanceID identifier = material->GetInstanceID();
    // Unloaded, not destroyed: the file still holds it.
    DeleteObjectUnderLock(material);
    ASSERT_EQ(nullptr, FindObjectByInstanceID(identifier));
    Object* again = GetBuiltinResource(21, "Arial.ttf");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(identifier, again->GetInstanceID());

    // A manager before registration knows nothing and says nothing.
    ErrorLog log;
    BuiltinResourceManager fresh;
    EXPECT_EQ(nullptr, fresh.GetResource(21, "Arial.ttf"));
    EXPECT_TRUE(log.s_Errors.empty());
}
