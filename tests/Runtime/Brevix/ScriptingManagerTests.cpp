// The scripting manager: common script classes and methods, the maps between native and
// script classes, method look-ups through the hierarchy and the shared script caches.
#include <gtest/gtest.h>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/BrevixScriptCache.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/SetupCoroutine.h"
#include "scriptapi/Core/StackTraceUtility.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

// Fills the table of common classes under a log recorder, then checks both the entries and which
// of the missing ones were reported.
TEST(ScriptingManager, CommonClassesAreFoundOrReportedByWhatWasAskedFor)
{
    LogRecorder log;
    // Filled again after the recorder exists, so that the reports made while filling are caught by
    // it.
    GetScriptingManager().FillCommonScriptingClasses();
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    EXPECT_EQ(common.brevixBehaviour, OrmelEngine::BrevixBehaviour::StaticClass());
    EXPECT_EQ(common.engineObject, OrmelEngine::Object::StaticClass());
    EXPECT_EQ(common.systemString, brevix::String::StaticClass());
    EXPECT_EQ(common.floatArray, brevix::Array<float>::StaticClass());
    EXPECT_EQ(common.setProjectFolder,
              ScriptClassFindMethod(OrmelEngine::StackTraceUtility::StaticClass(), "SetProjectFolder", -1, 0));
    // Found through an interface's own method table.
    EXPECT_NE(common.enumeratorMoveNext, nullptr);

    // The assembly in the report is the one asked for, though every image was searched.
    EXPECT_EQ(log.CountContaining("Unable to find type [OrmelEngine.dll]OrmelEngine.RectOffset"), 1) << log.Texts();
    // An entry that is found leaves no report, hence the zero count for its name below.
    EXPECT_EQ(common.setupCoroutineInvokeMember,
              ScriptClassFindMethod(OrmelEngine::SetupCoroutine::StaticClass(), "InvokeMember", -1, 0));
    EXPECT_EQ(log.CountContaining("SetupCoroutine"), 0) << log.Texts();
    // The attribute classes the bridge keeps are found; one that is missing is reported.
    EXPECT_EQ(common.hideInInspector, OrmelEngine::HideInInspector::StaticClass());
    EXPECT_EQ(common.serializePrivateVariables, OrmelEngine::SerializePrivateVariables::StaticClass());
    EXPECT_EQ(log.CountContaining("couldn't be found!"), 0) << log.Texts();
    // An assertion that ends the test here, because the next line dereferences the pointer.
    ASSERT_NE(GetBrevixManagerPtr(), nullptr);
    // A class that is not found gives null as well as the message, so a caller has to test the
    // result.
    EXPECT_EQ(GetBrevixManagerPtr()->FindEngineScriptClass("NoSuchAttribute", false), nullptr);
    EXPECT_EQ(log.CountContaining("Brevix Class NoSuchAttribute couldn't be found! This might lead to random crashes "
                                  "later on!"),
              1);
    // Quiet entries say nothing.
    EXPECT_EQ(common.raycastHit, nullptr);
    // raycastHit is null like any class that was not found, yet its name must not appear in the
    // log.
    EXPECT_EQ(log.CountContaining("RaycastHit"), 0);
    EXPECT_EQ(log.CountContaining("FormerlySerializedAsAttribute"), 0);
    EXPECT_EQ(log.CountContaining("ADBannerView"), 0);
}

// Checks both directions of the map. From native to script a class without a twin takes that of
// its nearest base; from script to native only an exact entry counts.
TEST(ScriptingManager, NativeClassesMapToTheScriptClassOfTheirNearestBase)
{
    ScriptingManager& manager = GetScriptingManager();
    EXPECT_EQ(manager.ClassForNativeClassId(kClassMeshFilter), MeshFilterTwin::StaticClass());
    // A manager has no twin of its own, nor have its bases until Object.
    EXPECT_EQ(manager.ClassForNativeClassId(kClassTimeManager), OrmelEngine::Object::StaticClass());
    // This class has a twin of its own, so no base is consulted.
    EXPECT_EQ(manager.ClassForNativeClassId(kClassBrevixBehaviour), OrmelEngine::BrevixBehaviour::StaticClass());
    // Audio twins sit in their own namespace.
    EXPECT_EQ(manager.ClassForNativeClassId(kClassAudioSource), AudioSourceTwin::StaticClass());
    // The listener has no twin here, and the walk up its bases stops at Behaviour, before it would
    // reach Object.
    EXPECT_EQ(manager.ClassForNativeClassId(kClassAudioListener), OrmelEngine::Behaviour::StaticClass());

    // The way back: each twin gives the id it was found under above.
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(MeshFilterTwin::StaticClass()), kClassMeshFilter);
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(AudioSourceTwin::StaticClass()), kClassAudioSource);
    // Object answers with its own id, not with that of TimeManager, which was also mapped to it.
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(OrmelEngine::Object::StaticClass()), kClassObject);
    // A script class without an entry gets kNoClassID and not the id of some parent, so callers
    // cannot take the result for the nearest native class.
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(MyBehaviour::StaticClass()), kNoClassID);
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(Target::StaticClass()), kNoClassID);
}

// Looks up single methods first, then whole collections, with the flags narrowing what is
// returned.
TEST(ScriptingManager, MethodLookUpsFollowTheFilterFlags)
{
    // Despite its name, this is the class of Target.
    brevix::Class* counter = Target::StaticClass();
    // Empty is declared by Target, so a look-up that starts at another class does not find it.
    EXPECT_EQ(FindScriptMethodInHierarchy(MyBehaviour::StaticClass(), "Empty", 0), nullptr);
    // Static methods are found unless rejected; a parent's method unless bit 8 stops the walk.
    EXPECT_NE(FindScriptMethodInHierarchy(counter, "Ten", 0), nullptr);
    EXPECT_EQ(FindScriptMethodInHierarchy(counter, "Ten", brevix::kFilterRejectStatic), nullptr);
    // One is passed over because it takes a parameter; the flag judges the method itself, not the
    // arguments of a call.
    EXPECT_EQ(FindScriptMethodInHierarchy(counter, "One", brevix::kFilterRejectWithParameters), nullptr);
    // The klass of the result is the class that declares the method, which shows that the walk
    // went up as far as brevix::Object.
    EXPECT_EQ(FindScriptMethodInHierarchy(OrmelEngine::ScriptableObject::StaticClass(), "GetType", 0)->klass,
              brevix::Object::StaticClass());
    EXPECT_EQ(FindScriptMethodInHierarchy(OrmelEngine::ScriptableObject::StaticClass(), "GetType",
                                          brevix::kFilterNoParents),
              nullptr);
    // A null class gives null and is not dereferenced, so the result of a failed class look-up can
    // be passed straight in.
    EXPECT_EQ(FindScriptMethodInHierarchy(nullptr, "ToString", 0), nullptr);

    std::vector<ScriptingMethodPtr> methods;
    // The three flags add up: static methods, methods with parameters and inherited ones all drop
    // out, which leaves Empty alone.
    CollectScriptMethods(counter, methods, brevix::kFilterRejectStatic | brevix::kFilterRejectWithParameters |
                                               brevix::kFilterNoParents);
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_STREQ(ScriptMethodName(methods[0]), "Empty");
    // Cleared so that index 0 below belongs to the second collection.
    methods.clear();
    // With instance methods rejected only static ones remain, and without kFilterNoParents those
    // of the parents follow Target's own.
    CollectScriptMethods(counter, methods, brevix::kFilterRejectInstance);
    // Ends the test on an empty list, since the next line reads the first element.
    ASSERT_FALSE(methods.empty());
    EXPECT_STREQ(ScriptMethodName(methods[0]), "Ten") << "declared methods first, then the parents'";
}

// Follows the reference count of one cache through two holders, from registration until its entry
// disappears.
TEST(ScriptingManager, SharedScriptCachesLiveWhileABehaviourUsesThem)
{
    ScriptingManager& manager = GetScriptingManager();
    BrevixScriptCache* cache = AcquireBrevixScriptCache(Target::StaticClass(), nullptr);
    EXPECT_EQ(cache->GetRefCount(), 2) << "the holder's and the registry's";
    // Finding a cache adds no reference: the count goes from 2 to just 3 after the next acquire,
    // despite this look-up.
    EXPECT_EQ(manager.FindSharedScriptCache(cache->GetHashKey(), Target::StaticClass()), cache);
    EXPECT_EQ(manager.FindSharedScriptCache(cache->GetHashKey(), Holder::StaticClass()), nullptr)
        << "a look-up under the key of another class finds nothing";
    EXPECT_FALSE(manager.RegisterSharedScriptCache(cache)) << "the class keeps its one entry";

    // A second acquire for the same class returns the same cache and adds one reference for the
    // new holder.
    BrevixScriptCache* again = AcquireBrevixScriptCache(Target::StaticClass(), nullptr);
    EXPECT_EQ(again, cache);
    EXPECT_EQ(cache->GetRefCount(), 3);
    // With 3 references the cache has holders besides the registry, so this call leaves the entry
    // in place.
    manager.UnregisterSharedScriptCache(cache);
    EXPECT_EQ(manager.FindSharedScriptCache(cache->GetHashKey(), Target::StaticClass()), cache) << "still in use";
    // again and cache are one object, so each of the two releases gives back one holder's
    // reference: 3 to 2 here, then 2 to 1.
    again->Release();
    // The key is read before the last release, after which cache may no longer be used.
    const uint32_t key = cache->GetHashKey();
    // Leaves the registry's reference as the last one, and the registry then drops its entry too,
    // so the look-up below finds nothing.
    cache->Release();
    EXPECT_EQ(manager.FindSharedScriptCache(key, Target::StaticClass()), nullptr) << "the last holder let it go";
}
