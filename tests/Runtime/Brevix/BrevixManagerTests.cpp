// The script manager: its assemblies and class look-ups, methods kept across its reloads, and
// its stored form; text assets and their stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/TextAssetTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "support/OperatorNewCounter.h"

using namespace bridgetest;

namespace
{
// Reads the slot at each call and dereferences it unchecked, so a script manager must be
// registered. While a TemporaryManager lives, this gives the temporary one.
BrevixManager& Manager()
{
    return *GetBrevixManagerPtr();
}

// A second script manager takes slot 5 while it lives; the process's own comes back after.
class TemporaryManager
{
public:
    TemporaryManager()
        : m_Original(GetBrevixManagerPtr()),
          m_Manager(static_cast<BrevixManager*>(
              CreateObjectOfClass(kClassBrevixManager, 0, kMemManager, kCreateObjectDefault)))
    {
    }
    // The manager is deleted first and the slot set afterwards, so the original is in place
    // whatever the deletion did to the slot. The log callback is installed anew for the same
    // reason.
    ~TemporaryManager()
    {
        DeleteObject(m_Manager);
        SetManagerInContext(kBrevixManagerSlot, m_Original);
        SetReportLogCallback(LogStackTraceProvider);
    }
    BrevixManager* operator->() { return m_Manager; }
    BrevixManager* get() { return m_Manager; }

private:
    // Must stay declared before m_Manager. Members are initialised in the order of declaration,
    // and the original has to be read before creating the second manager replaces it in the slot.
    BrevixManager* m_Original;
    BrevixManager* m_Manager;
};
} // namespace

TEST(BrevixManager, ClassesAreFoundInTheCoreLibraryFirstThenInEachAssembly)
{
    // MathImpostor carries the same full name in a test assembly. Finding the core library's class
    // shows that the core library is searched first.
    EXPECT_EQ(Manager().FindScriptClass("System", "Math"), ScriptClassFromName(ScriptCorlibImage(), "System", "Math"));
    EXPECT_NE(Manager().FindScriptClass("System", "Math"), MathImpostor::StaticClass());
    EXPECT_EQ(Manager().FindScriptClass("OrmelEngine", "MeshFilter"), MeshFilterTwin::StaticClass());
    EXPECT_EQ(Manager().FindScriptClass("OrmelEngine", "Nothing"), nullptr);

    // Indices follow the list of assembly names: 0 for the engine's script API, 1 for the test
    // image. The core library is searched but is not in the list, hence -1, and an index past the
    // end gives null.
    EXPECT_EQ(Manager().GetAssemblyIndex(ScriptClassImage(OrmelEngine::Object::StaticClass())), 0);
    EXPECT_EQ(Manager().GetAssemblyIndex(ScriptClassImage(MeshFilterTwin::StaticClass())), 1);
    EXPECT_EQ(Manager().GetAssemblyIndex(ScriptCorlibImage()), -1);
    EXPECT_EQ(Manager().GetAssemblyImage(2), nullptr);

    // Engine classes come from the engine's script API assembly only.
    LogRecorder log;
    EXPECT_EQ(Manager().FindEngineScriptClass("Object", false), OrmelEngine::Object::StaticClass());
    // The class exists in assembly 1, as the look-up above showed, yet it is not found here. The
    // second argument silences the message: with true the log stays empty, with false the same
    // failure is logged once.
    EXPECT_EQ(Manager().FindEngineScriptClass("MeshFilter", true), nullptr);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(Manager().FindEngineScriptClass("MeshFilter", false), nullptr);
    EXPECT_EQ(log.CountContaining("Brevix Class MeshFilter couldn't be found! This might lead to random crashes later "
                                  "on!"),
              1);
}

TEST(BrevixManager, AnAssemblyThatCannotBeOpenedLeavesItsImageNull)
{
    TemporaryManager manager;
    // An empty name and a missing file surround the one image that opens. A name that fails keeps
    // its place, so the images after it do not move to other indices.
    manager->GetAssemblyNames() = {"", kImage, "Missing.dll"};
    LogRecorder log;
    manager->AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(manager->GetAssemblyImage(0), nullptr);
    EXPECT_EQ(manager->GetAssemblyImage(1), ScriptClassImage(Target::StaticClass()));
    EXPECT_EQ(manager->GetAssemblyImage(2), nullptr);
    // The look-up has to step over the null image at index 0 to reach this class at index 1.
    EXPECT_EQ(manager->FindScriptClass("Tests", "Target"), Target::StaticClass());
}

// ---- Methods kept across reloads --------------------------------------------------------------

namespace cachedmethodtests
{
// One class name in two images of its own, each with its own method: which one a kept method
// is says which domain it was found in. The namespace is long enough that the class look-up
// by name needs a heap block for the full name.
inline constexpr const char* kFirstImage = "KeptMethodsFirst.dll";
inline constexpr const char* kSecondImage = "KeptMethodsSecond.dll";
inline constexpr const char* kNamespace = "Tests.KeptMethods";

struct FirstAnswer : brevix::Object
{
    // The value is not asked for in these tests; they compare which method was found, by its
    // pointer.
    static int32_t Value() { return 1; }
    BREVIX_CLASS(FirstAnswer)
};
struct SecondAnswer : brevix::Object
{
    static int32_t Value() { return 2; }
    BREVIX_CLASS(SecondAnswer)
};

BREVIX_DEFINE_CLASS(FirstAnswer, brevix::Object, kFirstImage, kNamespace, "Answer", brevix::kTypePublic)
{
    d.AddMethod<&FirstAnswer::Value>("Value");
}
BREVIX_DEFINE_CLASS(SecondAnswer, brevix::Object, kSecondImage, kNamespace, "Answer", brevix::kTypePublic)
{
    d.AddMethod<&SecondAnswer::Value>("Value");
}

// Loads the manager's assemblies anew from the names, as a reload of the script domain does.
void Reload(BrevixManager* manager, std::vector<std::string> names)
{
    LogRecorder log; // the engine's classes are missing from these assemblies
    // The names go in first, because AfterLoad opens the assemblies that are listed at that
    // moment.
    manager->GetAssemblyNames() = std::move(names);
    manager->AfterLoad(kAfterLoadDefault);
}
} // namespace cachedmethodtests

TEST(BrevixManager, AKeptMethodIsFoundAgainInTheDomainOfEachReload)
{
    using namespace cachedmethodtests;
    // Taken straight from the classes, without the manager, so the expected answers do not depend
    // on the look-up under test. If the two were equal, the checks below could not tell one domain
    // from the other.
    ScriptingMethodPtr first = ScriptClassFindMethod(FirstAnswer::StaticClass(), "Value", -1, 0);
    ScriptingMethodPtr second = ScriptClassFindMethod(SecondAnswer::StaticClass(), "Value", -1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    // No assembly called Any.dll is loaded here, and the method is found all the same: the
    // namespace, class and method names decide. Value is static, so the filter that rejects
    // instance methods lets it through. Both objects live outside the block below, so they outlast
    // the manager they are first used with.
    CachedScriptMethod kept("Any.dll", kNamespace, "Answer", "Value", brevix::kFilterRejectInstance);
    CachedScriptMethod missing("Any.dll", kNamespace, "Answer", "NoSuchMethod", 0);
    {
        TemporaryManager manager;
        Reload(manager.get(), {kFirstImage});
        EXPECT_EQ(kept.Get(), first);
        EXPECT_EQ(missing.Get(), nullptr);

        // Kept: asking again allocates nothing (a look-up by name builds its class's key in a
        // buffer of its own since, so it allocates nothing either and answers the same method).
        const int64_t before = OperatorNewCount();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kept.Get(), first);
        EXPECT_EQ(OperatorNewCount(), before) << "a kept method is asked for without a look-up";
        EXPECT_EQ(FindScriptMethod("Any.dll", kNamespace, "Answer", "Value", 0), first);

        // Each reload finds the method of the new domain, never the one kept from before.
        const struct
        {
            std::vector<std::string> names;
            ScriptingMethodPtr expected;
        } reloads[] = {{{kSecondImage}, second}, {{}, nullptr}, {{kFirstImage, kSecondImage}, first},
                       {{kSecondImage, kFirstImage}, second}};
        for (const auto& reload : reloads)
        {
            Reload(manager.get(), reload.names);
            EXPECT_EQ(kept.Get(), reload.expected) << reload.names.size() << " assemblies";
        }
        // Filling the common classes again is a reload too, of the same domain.
        LogRecorder log;
        manager->FillCommonScriptingClasses();
        // Still the second method, since the last reload listed the second image ahead of the
        // first.
        EXPECT_EQ(kept.Get(), second);
    }
    // The process's own manager again: its assemblies hold neither image.
    EXPECT_EQ(kept.Get(), nullptr);
    {
        TemporaryManager manager;
        Reload(manager.get(), {kFirstImage});
        EXPECT_EQ(kept.Get(), first) << "a new manager is a new domain";
    }
    // The temporary manager has gone and so has its domain. A pointer kept from it would show up
    // here as the first method.
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST(BrevixManager, ItsScriptsAndAssemblyNamesRoundTripAndAReferenceIsStoredOnce)
{
    BrevixManager& manager = Manager();
    std::vector<std::string> names = manager.GetAssemblyNames();
    // Given here as -100, -102, but expected below as -102, -100: the set is written in ascending
    // order of identifier. Without the flag for serialized files, the identifier itself is
    // written, followed by a zero.
    manager.GetScripts() = {PPtr<BrevixScript>::FromInstanceID(-100), PPtr<BrevixScript>::FromInstanceID(-102)};
    ByteBuffer stream = WriteStream(manager);

    ByteBuffer expected;
    AppendValue<int32_t>(expected, 2);
    for (int32_t identifier : {-102, -100})
    {
        AppendValue<int32_t>(expected, identifier);
        AppendValue<int32_t>(expected, 0);
    }
    AppendValue<int32_t>(expected, 2);
    for (const std::string& name : names)
    {
        AppendValue<int32_t>(expected, (int32_t)name.size());
        for (char c : name)
            expected.push_back((uint8_t)c);
        // Zeros fill each string up to a multiple of four bytes. The length written before it does
        // not count them.
        while (expected.size() % 4 != 0)
            expected.push_back(0);
    }
    EXPECT_EQ(ToVector(stream), ToVector(expected));

    // The same reference twice in the stream.
    ByteBuffer repeated;
    // The stream announces two references and holds -104 twice; the set keeps one. The zero count
    // of names after them empties the list of assembly names.
    AppendValue<int32_t>(repeated, 2);
    for (int i = 0; i < 2; ++i)
    {
        AppendValue<int32_t>(repeated, -104);
        AppendValue<int32_t>(repeated, 0);
    }
    AppendValue<int32_t>(repeated, 0);
    ReadStream(manager, repeated);
    EXPECT_EQ(manager.GetScripts(), ScriptingManager::ScriptSet{PPtr<BrevixScript>::FromInstanceID(-104)});
    EXPECT_TRUE(manager.GetAssemblyNames().empty());

    // Reading the first stream brings back the process's own assembly names, which the repeated
    // stream had just emptied. The manager is shared with the other tests, so the names must come
    // back and the made-up scripts be cleared.
    ReadStream(manager, stream);
    EXPECT_EQ(manager.GetScripts().size(), 2u);
    EXPECT_EQ(manager.GetAssemblyNames(), names);
    manager.GetScripts().clear();
}

TEST(BrevixManager, ItsTypeTreeIsVersionTwoWithASetOfScriptReferences)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    Manager().TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "BrevixManager");
    EXPECT_EQ(tree.m_Version, 2);

    const TypeTree* scripts = TypeTreeFindFieldByPath(tree, "m_Scripts");
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(scripts->m_Type, "set");
    // The elements of a container sit under Array.data in the tree, below the container's own
    // field.
    const TypeTree* element = TypeTreeFindFieldByPath(tree, "m_Scripts.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<BrevixScript>");
    // Two fields of four bytes, matching the two integers per reference in the stored form tested
    // above.
    for (const char* path : {"m_Scripts.Array.data.m_FileID", "m_Scripts.Array.data.m_PathID"})
    {
        const TypeTree* field = TypeTreeFindFieldByPath(tree, path);
        ASSERT_NE(field, nullptr) << path;
        EXPECT_EQ(field->m_Type, "int");
        EXPECT_EQ(field->m_ByteSize, 4);
        EXPECT_TRUE(field->m_MetaFlag & kHideInEditorMask);
    }
    const TypeTree* names = TypeTreeFindFieldByPath(tree, "m_AssemblyNames.Array.data");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->m_Type, "string");
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_AssemblyNames")->m_Type, "vector");
}

// ---- Object references in files ------------------------------------------------------------------

namespace
{
// The persistent manager's side of references: objects -2 and -4 (locals 5 and 7) are in the
// file being written and in another file; every (file, local) pair read maps to an
// identifier of its own, the same each time.
struct FakePersistentManager
{
    // Static because the hooks are plain function pointers with no object passed to them. The
    // constructor therefore has to empty the state left by an earlier test.
    static std::vector<int> externals;
    static std::map<std::pair<int, int>, InstanceID> loaded;
    static int mappings;

    FakePersistentManager()
    {
        externals.clear();
        loaded.clear();
        mappings = 0;
        SetPersistentManagerHooks(&kHooks);
    }
    ~FakePersistentManager() { SetPersistentManagerHooks(nullptr); }

    // Any other identifier leaves both outputs untouched. The test expects 0, 0 for -6, so the
    // caller has to set them to zero before the call.
    static void ToSerialized(InstanceID identifier, int32_t* file, LocalIdentifierInFile* local)
    {
        if (identifier == -2)
            *file = 0, *local = 5;
        else if (identifier == -4)
        {
            const int otherFile = 9;
            auto entry = std::find(externals.begin(), externals.end(), otherFile);
            if (entry == externals.end())
                entry = externals.insert(externals.end(), otherFile);
            *file = (int32_t)(entry - externals.begin()) + 1, *local = 7;
        }
    }
    static InstanceID FromSerialized(int32_t file, LocalIdentifierInFile local)
    {
        // Counts every call, known pairs included, so a test can prove that no call was made.
        ++mappings;
        auto [entry, added] = loaded.emplace(std::make_pair(file, (int)local), 0);
        if (added)
            entry->second = 1000 + 2 * (InstanceID)loaded.size();
        // The size already includes the new pair, so the first gets 1002 and the second 1004:
        // positive, and different for each pair. A known pair returns the number it was given
        // before.
        return entry->second;
    }
    static constexpr PersistentManagerHooks kHooks = {nullptr, nullptr, nullptr, nullptr, ToSerialized, FromSerialized};
};
std::vector<int> FakePersistentManager::externals;
std::map<std::pair<int, int>, InstanceID> FakePersistentManager::loaded;
int FakePersistentManager::mappings;

ByteBuffer WriteReference(InstanceID identifier)
{
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(identifier);
    // The flag sends the reference through the hooks, as a file and a local identifier, where the
    // manager's test without it gets the bare identifier.
    return WriteStream(reference, kTransferSerializedFile);
}

InstanceID ReadReference(int32_t file, int32_t local, int32_t externalReferences)
{
    ByteBuffer stream;
    AppendValue(stream, file);
    AppendValue(stream, local);
    MemoryCacheReader source(stream);
    BinaryReadTransfer transfer(kTransferSerializedFile);
    // This count is the upper limit for the file index just written, so the test can make a
    // reference valid or invalid without changing any external list.
    transfer.SetExternalReferenceCount(externalReferences);
    transfer.GetCachedReader().Begin(source, 0, stream.size());
    PPtr<Object> reference;
    transfer.Transfer(reference, "reference");
    transfer.GetCachedReader().End();
    return reference.GetInstanceID();
}

std::vector<int32_t> Words(const ByteBuffer& stream)
{
    std::vector<int32_t> words(stream.size() / 4);
    // Copies the bytes instead of casting the pointer, which keeps the read free of alignment and
    // aliasing rules.
    std::memcpy(words.data(), stream.data(), words.size() * 4);
    return words;
}
} // namespace

TEST(ObjectReferences, InAFileAReferenceIsAnExternalEntryAndALocalIdentifier)
{
    FakePersistentManager persistentManager;
    EXPECT_EQ(Words(WriteReference(-2)), (std::vector<int32_t>{0, 5})) << "the file being written is file 0";
    EXPECT_EQ(Words(WriteReference(-4)), (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(Words(WriteReference(-4)), (std::vector<int32_t>{1, 7})) << "the entry is added once";
    EXPECT_EQ(FakePersistentManager::externals.size(), 1u);
    EXPECT_EQ(Words(WriteReference(0)), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Words(WriteReference(-6)), (std::vector<int32_t>{0, 0})) << "an object no file holds";

    // The hook would have answered 1002 here, so 0 shows that an empty reference is settled
    // without asking it.
    EXPECT_EQ(ReadReference(0, 0, 1), 0);
    InstanceID first = ReadReference(1, 5, 1);
    EXPECT_GT(first, 0);
    EXPECT_EQ(ReadReference(1, 5, 1), first);
    // The same local identifier in another file is another object.
    EXPECT_NE(ReadReference(0, 5, 1), first);

    LogRecorder log;
    int mappings = FakePersistentManager::mappings;
    // With one external reference, files 0 and 1 are valid. Both 2 and -1 lie outside, are read as
    // null and are logged once each, which makes the two messages counted below.
    EXPECT_EQ(ReadReference(2, 5, 1), 0);
    EXPECT_EQ(ReadReference(-1, 5, 1), 0);
    EXPECT_EQ(FakePersistentManager::mappings, mappings) << "never looked up";
    EXPECT_EQ(log.CountContaining("Object reference to file 2, object 5 is invalid: the file has 1 external references"),
              1)
        << log.Texts();
    EXPECT_EQ(log.Count(), 2u);
}

// ---- Text assets -------------------------------------------------------------------------------

TEST(TextAsset, TextIsStoredAsALengthTheBytesAndPaddingThenThePath)
{
    TextAsset* asset = NewTextAsset();
    asset->SetName("cfg");
    asset->SetScriptText("hello");
    asset->SetPathName("a/b");
    ByteBuffer stream = WriteStream(*asset);
    ByteBuffer expected;
    // The order matters: name, text, path, as the fields stand in the stored form. "cfg" takes 4 +
    // 3 + 1 bytes, "hello" 4 + 5 + 3 and "a/b" 4 + 3 + 1, 28 in all.
    for (const char* text : {"cfg", "hello", "a/b"})
    {
        AppendValue<int32_t>(expected, (int32_t)std::strlen(text));
        for (const char* c = text; *c != '\0'; ++c)
            expected.push_back((uint8_t)*c);
        while (expected.size() % 4 != 0)
            expected.push_back(0);
    }
    EXPECT_EQ(ToVector(stream), ToVector(expected));
    EXPECT_EQ(stream.size(), 4u + 4 + 4u + 8 + 4u + 4) << "5 bytes of text take 3 bytes of padding";

    // Any bytes survive, zeros included.
    const std::string bytes("\0bin\0\xFF\0", 7);
    asset->AssignScriptText(bytes);
    ByteBuffer binary = WriteStream(*asset);
    TextAsset* copy = NewTextAsset();
    // Starts as true, so the check below passes only if the read really sets it to false. The
    // returned size shows that the whole stream was used.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*copy, binary, kNoTransferFlags, &outOfBounds), binary.size());
    EXPECT_FALSE(outOfBounds);
    // Compared by data and size, since a comparison as C strings would stop at the first zero and
    // miss the rest.
    EXPECT_EQ(std::string(copy->GetScriptText().data(), copy->GetScriptText().size()), bytes);
    EXPECT_STREQ(copy->GetName(), "cfg");
    EXPECT_EQ(std::string(copy->GetPathName().c_str()), "a/b");

    EXPECT_TRUE(asset->GetScriptClassName().empty()) << "a plain text asset names no script class";
    EXPECT_TRUE(asset->SetScriptText("again", true));
    // The test owns both assets and has to delete them itself.
    DeleteObject(copy);
    DeleteObject(asset);
}

TEST(TextAsset, TypeTreeHasTheNameTheTextAndThePath)
{
    TextAsset* asset = NewTextAsset();
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    asset->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "TextAsset");
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.emplace_back(child.m_Name.c_str());
    // Listed in the order in which the fields are written to the stream.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name", "m_Script", "m_PathName"}));
    for (const char* path : {"m_Script", "m_PathName"})
    {
        const TypeTree* text = TypeTreeFindFieldByPath(tree, path);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_Type, "string");
        EXPECT_TRUE(text->m_MetaFlag & kHideInEditorMask);
        // The text is described as an array of single bytes, which agrees with the length and raw
        // bytes in the stored form.
        const TypeTree* data = TypeTreeFindFieldByPath(tree, (std::string(path) + ".Array.data").c_str());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_Type, "char");
        EXPECT_EQ(data->m_ByteSize, 1);
    }
    DeleteObject(asset);
}
