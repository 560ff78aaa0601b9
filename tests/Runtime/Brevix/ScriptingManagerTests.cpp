// The scripting manager: common script classes and methods, the maps between native and
// script classes, method look-ups through the hierarchy and the shared script caches.
#include <gtest/gtest.h>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "scriptapi/Core/StackTraceUtility.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

TEST(ScriptingManager, CommonClassesAreFoundOrReportedByWhatWasAskedFor)
{
    LogRecorder log;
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
    EXPECT_EQ(log.CountContaining("Unable to find method InvokeMember in [OrmelEngine.dll]OrmelEngine.SetupCoroutine"), 1);
    EXPECT_EQ(log.CountContaining("Brevix Class HideInInspector couldn't be found! This might lead to random crashes "
                                  "later on!"),
              1);
    // Quiet entries say nothing.
    EXPECT_EQ(common.raycastHit, nullptr);
    EXPECT_EQ(log.CountContaining("RaycastHit"), 0);
    EXPECT_EQ(log.CountContaining("FormerlySerializedAsAttribute"), 0);
    EXPECT_EQ(log.CountContaining("ADBannerView"), 0);
}

TEST(ScriptingManager, NativeClassesMapToTheScriptClassOfTheirNearestBase)
{
    ScriptingManager& manager = GetScriptingManager();
    EXPECT_EQ(manager.ClassForNativeClassId(kClassTransform), TransformTwin::StaticClass());
    // A manager has no twin of its own, nor have its bases until Object.
    EXPECT_EQ(manager.ClassForNativeClassId(kClassTimeManager), OrmelEngine::Object::StaticClass());
    EXPECT_EQ(manager.ClassForNativeClassId(kClassBrevixBehaviour), OrmelEngine::BrevixBehaviour::StaticClass());
    // Audio twins sit in their own namespace.
    EXPECT_EQ(manager.ClassForNativeClassId(kClassAudioSource), AudioSourceTwin::StaticClass());
    EXPECT_EQ(manager.ClassForNativeClassId(kClassAudioListener), OrmelEngine::Behaviour::StaticClass());

    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(TransformTwin::StaticClass()), kClassTransform);
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(AudioSourceTwin::StaticClass()), kClassAudioSource);
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(OrmelEngine::Object::StaticClass()), kClassObject);
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(MyBehaviour::StaticClass()), kNoClassID);
    EXPECT_EQ(manager.NativeClassIdForScriptClassExact(Target::StaticClass()), kNoClassID);
}

TEST(ScriptingManager, MethodLookUpsFollowTheFilterFlags)
{
    brevix::Class* counter = Target::StaticClass();
    EXPECT_EQ(FindScriptMethodInHierarchy(MyBehaviour::StaticClass(), "Empty", 0), nullptr);
    // Static methods are found unless rejected; a parent's method unless bit 8 stops the walk.
    EXPECT_NE(FindScriptMethodInHierarchy(counter, "Ten", 0), nullptr);
    EXPECT_EQ(FindScriptMethodInHierarchy(counter, "Ten", brevix::kFilterRejectStatic), nullptr);
    EXPECT_EQ(FindScriptMethodInHierarchy(counter, "One", brevix::kFilterRejectWithParameters), nullptr);
    EXPECT_EQ(FindScriptMethodInHierarchy(OrmelEngine::ScriptableObject::StaticClass(), "ToString", 0)->klass,
              brevix::Object::StaticClass());
    EXPECT_EQ(FindScriptMethodInHierarchy(OrmelEngine::ScriptableObject::StaticClass(), "ToString",
                                          brevix::kFilterNoParents),
              nullptr);
    EXPECT_EQ(FindScriptMethodInHierarchy(nullptr, "ToString", 0), nullptr);

    std::vector<ScriptingMethodPtr> methods;
    CollectScriptMethods(counter, methods, brevix::kFilterRejectStatic | brevix::kFilterRejectWithParameters |
                                               brevix::kFilterNoParents);
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_STREQ(ScriptMethodName(methods[0]), "Empty");
    methods.clear();
    CollectScriptMethods(counter, methods, brevix::kFilterRejectInstance);
    ASSERT_FALSE(methods.empty());
    EXPECT_STREQ(ScriptMethodName(methods[0]), "Ten") << "declared methods first, then the parents'";
}

TEST(ScriptingManager, SharedScriptCachesLiveWhileABehaviourUsesThem)
{
    ScriptingManager& manager = GetScriptingManager();
    auto* cache = new BrevixScriptCache(77);
    BrevixScriptCache** slot = manager.RegisterSharedScriptCache(cache);
    EXPECT_EQ(*slot, cache);
    EXPECT_EQ(cache->GetReferenceCount(), 2) << "the creator's and the registry's";
    auto* second = new BrevixScriptCache(77);
    EXPECT_EQ(manager.RegisterSharedScriptCache(second), slot) << "the key keeps its first cache";
    second->Release();
    EXPECT_EQ(manager.FindSharedScriptCache(77), cache);

    manager.UnregisterSharedScriptCache(77);
    EXPECT_EQ(manager.FindSharedScriptCache(77), cache) << "still in use";
    cache->Release();
    manager.UnregisterSharedScriptCache(77);
    EXPECT_EQ(manager.FindSharedScriptCache(77), nullptr);
}
