// The script message cache (signature checks, sharing, the registry) and script assets.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Brevix/BehaviourTestClasses.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Runtime/Core/Transfer/TypeTree.h"

using namespace bridgetest;

namespace
{
// The method table puts the kMethodCount fixed slots first and the registered messages after them,
// so a message's slot is its registry ID plus kMethodCount. The result goes straight into
// GetMethod as an index, so the name passed in has to be a registered one.
int MessageTableIndex(const char* name)
{
    return kMethodCount + GetMessageRegistry()->FindMessageID(name);
}

// Holds a freshly built cache of the class for the test's length.
class HeldCache
{
public:
    // Acquiring takes one reference and the destructor gives it back, so the cache stays alive
    // exactly as long as this holder needs it. The context is the object that errors logged during
    // the build are attributed to.
    HeldCache(ScriptingClassPtr klass, Object* context = nullptr) : m_Cache(AcquireBrevixScriptCache(klass, context)) {}
    ~HeldCache() { m_Cache->Release(); }
    BrevixScriptCache* operator->() const { return m_Cache; }
    BrevixScriptCache* get() const { return m_Cache; }
    // A slot is null when the class has no such method or when its signature was refused, so this
    // alone does not tell the two apart.
    bool Has(int index) const { return !m_Cache->GetMethod(index).IsNull(); }

private:
    BrevixScriptCache* m_Cache;
};
}

// Building the cache for Foo checks each signature, logs one error per refused method and leaves
// that method's slot null. The test compares both results: the log texts in order, then the slots.
TEST(BrevixScriptCache, RefusedSignaturesAreLoggedOnceAndLeftOutOfTheTable)
{
    TextAsset* context =
        static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    // The recorder has to exist before the cache is acquired, because the errors are logged while
    // the table is being built.
    LogRecorder log;
    {
        HeldCache cache(Foo::StaticClass(), context);
        ASSERT_EQ(cache->GetScriptKind(), kScriptKindBehaviour);
        // Refused methods do not shrink the table. It has 21 fixed slots plus one per registered
        // message, whatever the class declares.
        EXPECT_EQ(cache->GetMethodCount(), (size_t)(21 + GetMessageRegistry()->GetMessageCount()));

        // The comparison covers order as well as text: errors for the fixed methods come first,
        // then those for the registered messages. Texts must match character for character,
        // including "Script error (Foo)" beside "Script error(Foo)" and the message group, which
        // names no class.
        const std::vector<std::string> expected = {
            "Script error (Foo): Update() can not take parameters.",
            "Script error (Foo): Awake() can not be a coroutine.",
            "Script error (Foo): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be "
            "ignored.",
            "Script error(Foo): OnNetworkInstantiate.\nThe function parameters have to be of type: "
            "NetworkMessageInfo.\nThe function will be ignored.",
            "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored.",
            "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be "
            "ignored.",
            "Script error: OnJointBreak\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
            "Script error: OnLevelWasLoaded\nThis message parameter has to be of type: \nThe message will be ignored.",
            "Script error: OnTriggerExit\nThis message parameter has to be of type: Collider\nThe message will be "
            "ignored.",
        };
        std::vector<std::string> logged;
        for (const LoggedMessage& message : log.GetMessages())
        {
            logged.push_back(message.text);
            EXPECT_EQ(message.mode, 0x804u) << message.text;
            // The errors carry the identifier of the object given to the acquire call, which lets
            // a log entry be traced to that asset.
            EXPECT_EQ(message.instanceID, context->GetInstanceID()) << message.text;
        }
        EXPECT_EQ(logged, expected);

        struct Entry
        {
            int index;
            bool present;
        };
        // Ten entries are absent but nine errors are expected. The tenth is kStartMethodPlain:
        // Start fills kStartMethod instead, and the empty plain slot is not reported.
        // OnTriggerEnter and OnTriggerExit show that refusing one message leaves its neighbour
        // usable.
        const Entry entries[] = {
            {kUpdateMethod, false},
            {kAwakeMethod, false},
            {kStartMethodPlain, false},
            {kStartMethod, true},
            {kRenderImageFilterMethod, false},
            {kNetworkInstantiateMethod, false},
            {kSerializeNetViewMethod, true},
            {kAudioFilterReadMethod, true},
            {MessageTableIndex("OnCollisionEnter"), false},
            {MessageTableIndex("OnCollisionExit"), true},
            {MessageTableIndex("OnTriggerEnter"), true},
            {MessageTableIndex("OnTriggerExit"), false},
            {MessageTableIndex("OnLevelWasLoaded"), false},
            {MessageTableIndex("OnBecameVisible"), false},
            {MessageTableIndex("OnJointBreak"), false},
            {MessageTableIndex("OnApplicationPause"), true},
        };
        for (const Entry& entry : entries)
            EXPECT_EQ(cache.Has(entry.index), entry.present) << "entry " << entry.index;
    }
    // The context goes last, after the inner block has released the cache that was built with it.
    DeleteObject(context);
}

// Acquiring gives a cache object even for a null class. The kind records why a class is
// unsuitable, and callers read that instead of testing for a null cache.
TEST(BrevixScriptCache, KindsOfClassesThatCannotBackABehaviourGetNoTable)
{
    struct Case
    {
        ScriptingClassPtr klass;
        int kind;
    };
    const Case cases[] = {
        {nullptr, kScriptKindMissing},
        {AbstractBehaviour::StaticClass(), kScriptKindAbstract},
        {Holder::StaticClass(), kScriptKindWrongBase},
        {MySettings::StaticClass(), kScriptKindScriptableObject},
        {Idle::StaticClass(), kScriptKindBehaviour},
    };
    for (const Case& c : cases)
    {
        HeldCache cache(c.klass);
        EXPECT_EQ(cache->GetScriptKind(), c.kind);
        // The table is non-empty exactly when IsUsableScriptKind accepts the kind, so the two must
        // change together.
        EXPECT_EQ(cache->GetMethodCount() != 0, IsUsableScriptKind(c.kind));
    }
    EXPECT_EQ(GetScriptKindMessage(kScriptKindAbstract, "Tests.AbstractBehaviour"),
              "The class named 'Tests.AbstractBehaviour' is abstract. The script class can't be abstract!");
    EXPECT_EQ(GetScriptKindMessage(kScriptKindWrongBase, ""),
              "The class named 'Unknown' is not derived from BrevixBehaviour or ScriptableObject!");
    EXPECT_EQ(GetScriptKindMessage(kScriptKindScriptableObjectOther, "X"), "");
}

TEST(BrevixScriptCache, ANewCacheNamesItsRemoteCallMethodsToTheMultiplayerLayer)
{
    // The vector is static because the callback is a lambda without captures and can reach no
    // local variable. Being static it also outlives one run of the test, hence the clear before
    // use.
    static std::vector<std::string> names;
    names.clear();
    SetRPCRegistrationCallback([](const char* name) { names.push_back(name); });
    {
        // Building the cache is what triggers the callback, so the holder can go at once.
        HeldCache cache(Networked::StaticClass());
    }
    // Without this reset, caches built by later tests would go on calling the lambda.
    SetRPCRegistrationCallback(nullptr);
    EXPECT_EQ(names, std::vector<std::string>{"Ping"});
}

// DerivedUpdate supplies its own Update and inherits Awake from LifeCycle. The slot for Update
// must therefore name the derived class, while the slot for Awake still names the base.
TEST(BrevixScriptCache, ADerivedMethodHidesTheBaseMethodOfItsName)
{
    HeldCache cache(DerivedUpdate::StaticClass());
    EXPECT_EQ(ScriptMethodClass(cache->GetMethod(kUpdateMethod).method), DerivedUpdate::StaticClass());
    EXPECT_EQ(ScriptMethodClass(cache->GetMethod(kAwakeMethod).method), LifeCycle::StaticClass());
}

TEST(BrevixScriptCache, ClassesWhoseKeysHashAlikeKeepCachesOfTheirOwn)
{
    // An assertion, not an expectation: if the hashes differed, the checks below would pass
    // without exercising a collision.
    ASSERT_EQ(ScriptCacheKeyHash(Twin90356::StaticClass()), ScriptCacheKeyHash(Twin131581::StaticClass()))
        << "the two keys must collide for this test to mean anything";
    BehaviourTestScene scene;
    BrevixBehaviour* first = scene.Add(Twin90356::StaticClass());
    BrevixBehaviour* second = scene.Add(Twin131581::StaticClass());
    // A lookup by hash alone would hand the second behaviour the first one's cache. The class has
    // to be compared too.
    EXPECT_NE(first->GetScriptCache(), second->GetScriptCache());
    EXPECT_EQ(second->GetScriptClass(), Twin131581::StaticClass());
    scene.UpdatePass();
    // With a wrongly shared table the same Update would appear twice. The calls also come in the
    // order the behaviours were added.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Twin90356.Update", "Twin131581.Update"}));
}

// Follows the reference count down to the point where the registry drops its entry, then shows
// that a new request builds afresh and that simultaneous holders share one build.
TEST(BrevixScriptCache, TheLastHolderFreesTheCacheAndALaterRequestBuildsItAgain)
{
    BehaviourTestScene scene;
    ScriptingManager& manager = GetScriptingManager();
    const uint32_t key = ScriptCacheKeyHash(LifeCycle::StaticClass());
    BrevixBehaviour* first = scene.Add(LifeCycle::StaticClass());
    BrevixBehaviour* second = scene.Add(LifeCycle::StaticClass());
    // A plain pointer that adds no reference, so the count of 4 below is not distorted. It must
    // not be dereferenced once the script asset is deleted.
    BrevixScriptCache* shared = first->GetScriptCache();
    EXPECT_EQ(second->GetScriptCache(), shared);
    EXPECT_EQ(manager.FindSharedScriptCache(key, LifeCycle::StaticClass()), shared);
    EXPECT_EQ(shared->GetRefCount(), 4) << "two behaviours, the script asset and the registry";

    scene.Destroy(first);
    scene.Destroy(second);
    // From 4, the two destroyed behaviours take away 2, leaving the script asset and the registry.
    EXPECT_EQ(shared->GetRefCount(), 2);
    // Deleting the asset removes the last holder besides the registry. The registry's own
    // reference does not keep the cache alive, so the lookup by key then finds nothing.
    DeleteObject(FindRuntimeScript(LifeCycle::StaticClass()));
    EXPECT_EQ(manager.FindSharedScriptCache(key, LifeCycle::StaticClass()), nullptr);

    LogRecorder log;
    // Foo is used because its nine signature errors count the builds: one shared build logs 9, two
    // would log 18. This needs Foo's cache to have no holder left from earlier, or nothing would
    // be logged here.
    HeldCache rebuilt(Foo::StaticClass());
    HeldCache again(Foo::StaticClass());
    EXPECT_EQ(rebuilt.get(), again.get());
    EXPECT_EQ(log.CountContaining("Script error"), 9) << "once per build, not per holder";
}

TEST(BrevixScriptCache, TheRegistryServesTheLoadingThreadAndTheMainThreadAtOnce)
{
    const ScriptingClassPtr classes[] = {Idle::StaticClass(), OnlyStart::StaticClass(), DerivedUpdate::StaticClass()};
    // Both threads add to this counter. Mismatches are counted inside the loop and checked once
    // after the join.
    std::atomic<int> wrong{0};
    auto work = [&] {
        // 300 rounds over three classes give each thread 100 acquisitions per class. Releasing in
        // the same round lets a count fall to nothing while the other thread asks for that class,
        // so building, sharing and freeing overlap.
        for (int round = 0; round < 300; ++round)
        {
            ScriptingClassPtr klass = classes[round % 3];
            BrevixScriptCache* cache = AcquireBrevixScriptCache(klass, nullptr);
            if (cache->GetClass() != klass || cache->GetScriptKind() != kScriptKindBehaviour)
                ++wrong;
            cache->Release();
        }
    };
    std::thread loading(work);
    work();
    // The join comes before the counter and the registry are checked, so no holder from the other
    // thread is left when the lookups expect null.
    loading.join();
    EXPECT_EQ(wrong.load(), 0);
    for (ScriptingClassPtr klass : classes)
        EXPECT_EQ(GetScriptingManager().FindSharedScriptCache(ScriptCacheKeyHash(klass), klass), nullptr)
            << "every cache let go once its holders were gone";
}

// ---- Script assets ----------------------------------------------------------------------------------

TEST(BrevixScript, NamesItsClassAndIsFoundInTheScriptSet)
{
    BrevixScript* script = CreateBrevixScriptForClass(OnlyStart::StaticClass());
    EXPECT_EQ(script->GetFullName(), "Tests.OnlyStart");
    EXPECT_EQ(script->GetScriptClassName(), "OnlyStart");
    EXPECT_EQ(script->GetAssemblyName(), "BridgeTests.dll");
    EXPECT_EQ(script->GetClass(), OnlyStart::StaticClass());
    EXPECT_EQ(FindRuntimeScript(OnlyStart::StaticClass()), script);
    EXPECT_EQ(FindRuntimeScriptByName("OnlyStart"), script);

    // A second asset for the same class is allowed. It becomes an entry of its own in the script
    // set, while the cache is shared.
    BrevixScript* second = CreateBrevixScriptForClass(OnlyStart::StaticClass());
    EXPECT_EQ(second->GetScriptCache(), script->GetScriptCache()) << "two assets of one class share its cache";
    // The set is ordered by instance identifier, and run-time identifiers fall.
    EXPECT_EQ(FindRuntimeScript(OnlyStart::StaticClass()), second) << "the set's first";

    // The identifier is read before the deletion because the object cannot be asked afterwards,
    // and the set is keyed by it.
    const InstanceID gone = second->GetInstanceID();
    DeleteObject(second);
    // Order matters here: this lookup passes the deleted asset's entry, drops it and returns the
    // next match. The count below checks that removal.
    EXPECT_EQ(FindRuntimeScript(OnlyStart::StaticClass()), script);
    EXPECT_EQ(GetScriptingManager().GetScripts().count(PPtr<BrevixScript>::FromInstanceID(gone)), 0u)
        << "the dead entry was erased on the way";
    DeleteObject(script);
    EXPECT_EQ(FindRuntimeScriptByName("OnlyStart"), nullptr);
}

TEST(BrevixScript, WithoutANamespaceTheFullNameIsTheClassName)
{
    auto* script = static_cast<BrevixScript*>(CreateObjectOfClass(kClassBrevixScript, 0, kMemBaseObject, kCreateObjectDefault));
    script->Init("", "Loose", "", "Game.dll", false);
    // AfterLoad turns the stored names into a class and a cache. A name that resolves to nothing
    // still leaves a cache, which is why the kind can be read below.
    script->AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(script->GetFullName(), "Loose");
    EXPECT_EQ(script->GetScriptKind(), kScriptKindMissing) << "no such class: a cache without class";
    EXPECT_EQ(script->GetClass(), nullptr);
    DeleteObject(script);
}

TEST(BrevixScript, AddingAComponentByAScriptTypeMakesOneAssetForTheClass)
{
    BehaviourTestScene scene;
    Ormel::GameObject* gameObject = scene.Add(Idle::StaticClass())->GetGameObject();
    // The test depends on no asset for this class being left over, as the first add is meant to
    // create it.
    ASSERT_EQ(FindRuntimeScript(OnlyStart::StaticClass()), nullptr);
    auto* first = static_cast<BrevixBehaviour*>(
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, OnlyStart::StaticClass(), nullptr));
    auto* second = static_cast<BrevixBehaviour*>(
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, OnlyStart::StaticClass(), nullptr));
    BrevixScript* script = FindRuntimeScript(OnlyStart::StaticClass());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(first->GetScript(), PPtr<BrevixScript>(script));
    EXPECT_EQ(second->GetScript(), PPtr<BrevixScript>(script)) << "the second add finds the first's asset";
    EXPECT_EQ(first->GetScriptClass(), OnlyStart::StaticClass());
    EXPECT_NE(first->GetScriptObject(), nullptr);
    scene.Destroy(first);
    DeleteObject(script);
}

// Builds the expected bytes by hand, compares them with the written stream, reads them into a
// second object and checks that the type tree lists the same fields in the same order.
TEST(BrevixScript, StoresItsNamesAfterTheNameAndResolvesItsClassWhenRead)
{
    auto* script =
        static_cast<BrevixScript*>(CreateObjectOfClass(kClassBrevixScript, 0, kMemBaseObject, kCreateObjectDefault));
    script->SetName("LifeCycle");
    script->Init("ignored text", "LifeCycle", "Tests", "BridgeTests.dll", true);
    script->SetExecutionOrder(-5);
    ByteBuffer stream = WriteStream(*script);

    ByteBuffer expected;
    // A string is a 32-bit length, its bytes, then zeros up to a multiple of four. "LifeCycle"
    // takes 4 + 9 = 13 bytes and is padded to 16.
    auto appendString = [&expected](const std::string& text) {
        AppendValue<int32_t>(expected, (int32_t)text.size());
        for (char c : text)
            expected.push_back((uint8_t)c);
        while (expected.size() % 4 != 0)
            expected.push_back(0);
    };
    appendString("LifeCycle");
    AppendValue<int32_t>(expected, -5);
    AppendValue<uint32_t>(expected, 0);
    appendString("LifeCycle");
    appendString("Tests");
    appendString("BridgeTests.dll");
    // The flag is a single byte with no padding after it. The strings and two integers before it
    // fill 72 bytes, so the whole stream is 73.
    expected.push_back(1);
    EXPECT_EQ(ToVector(stream), ToVector(expected)) << "no text, and nothing aligns after the editor flag";

    auto* read =
        static_cast<BrevixScript*>(CreateObjectOfClass(kClassBrevixScript, 0, kMemBaseObject, kCreateObjectDefault));
    // The byte count shows that the reader consumes exactly what the writer produced, including
    // the unpadded end.
    EXPECT_EQ(ReadStream(*read, stream), stream.size());
    // The stream holds names and no class, so the class can be checked only after this step has
    // resolved them.
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_STREQ(read->GetName(), "LifeCycle");
    EXPECT_EQ(read->GetExecutionOrder(), -5);
    EXPECT_TRUE(read->IsEditorScript());
    EXPECT_EQ(read->GetClass(), LifeCycle::StaticClass());
    EXPECT_EQ(read->GetScriptKind(), kScriptKindBehaviour);

    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    read->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "BrevixScript");
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    // The child order has to agree with the byte order above. The script text given to Init is
    // absent from both.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName",
                                               "m_Namespace", "m_AssemblyName", "m_IsEditorScript"}));
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_ExecutionOrder")->m_MetaFlag & 16, 16);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_IsEditorScript")->m_Type, "bool");
    DeleteObject(read);
    DeleteObject(script);
}
