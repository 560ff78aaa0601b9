// Binding script twins to engine objects, on a process with the script runtime started
// and every engine class registered.

#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "platform/script_runtime/Describe.h"

namespace btest
{
// The twin's layout: the script object header, the InstanceID, the cached native address.
struct Twin : brevix::Object
{
    int32_t instanceID;
    ::Object* cachedPtr;
    BREVIX_CLASS(Twin)
};
static_assert(offsetof(Twin, instanceID) == kScriptTwinInstanceIDOffset);
static_assert(offsetof(Twin, cachedPtr) == kScriptTwinCachedPtrOffset);

BREVIX_DEFINE_CLASS(Twin, brevix::Object, "BridgeTests.dll", "Tests", "Twin", brevix::kTypePublic)
{
}

// Stands in for the script behaviour class, whose code is a later part of the bridge.
class FakeBehaviour : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(BrevixBehaviour, EditorExtension)
public:
    FakeBehaviour(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};
ORMEL_IMPLEMENT_CLASS(FakeBehaviour, nullptr, nullptr, nullptr);

::Object* NewEngineObject(ClassID classID = kClassEditorExtension)
{
    return CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
}

Twin* NewTwin()
{
    return static_cast<Twin*>(brevix::NewObject(Twin::StaticClass()));
}
}

using namespace btest;

TEST(ScriptingObjects, BindingStoresBothNativeFieldsAndAStrongHandle)
{
    ::Object* object = NewEngineObject();
    Twin* twin = NewTwin();
    EXPECT_EQ(BindScriptObject(twin, object), twin);
    EXPECT_EQ(twin->instanceID, object->GetInstanceID());
    EXPECT_EQ(twin->cachedPtr, object);
    EXPECT_EQ(object->GetScriptObject(), twin);
    uint32_t handle = object->GetScriptHandle();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(brevix::GCHandleTarget(handle), twin);

    // A second twin is not bound: the first one stays.
    Twin* other = NewTwin();
    EXPECT_EQ(BindScriptObject(other, object), twin);
    EXPECT_EQ(other->cachedPtr, nullptr);

    DeleteObject(object);
    EXPECT_EQ(twin->cachedPtr, nullptr) << "destruction unbinds the twin";
    EXPECT_EQ(brevix::GCHandleTarget(handle), nullptr) << "the handle was freed";
}

TEST(ScriptingObjects, EqualityTreatsDestroyedObjectsAsNull)
{
    ::Object* object = NewEngineObject();
    Twin* live = static_cast<Twin*>(BindScriptObject(NewTwin(), object));
    // A second twin of the same engine object that holds only its identifier.
    Twin* sameObject = NewTwin();
    sameObject->instanceID = object->GetInstanceID();

    ::Object* doomed = NewEngineObject();
    Twin* dead = static_cast<Twin*>(BindScriptObject(NewTwin(), doomed));
    DeleteObject(doomed);

    EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));
    EXPECT_TRUE(CompareBaseObjects(nullptr, dead));
    EXPECT_TRUE(CompareBaseObjects(dead, nullptr));
    EXPECT_TRUE(CompareBaseObjects(live, sameObject));
    EXPECT_TRUE(CompareBaseObjects(live, live));
    EXPECT_FALSE(CompareBaseObjects(live, dead));
    EXPECT_FALSE(CompareBaseObjects(live, nullptr));
    EXPECT_FALSE(IsScriptObjectAlive(nullptr));
    EXPECT_TRUE(IsScriptObjectAlive(sameObject));
    DeleteObject(object);
    EXPECT_FALSE(IsScriptObjectAlive(sameObject));
}

TEST(ScriptingObjects, AScriptBehaviourIsAliveOnlyThroughItsCachedAddress)
{
    ::Object* behaviour = NewEngineObject(kClassBrevixBehaviour);
    ASSERT_NE(behaviour, nullptr);
    Twin* twin = static_cast<Twin*>(BindScriptObject(NewTwin(), behaviour));
    EXPECT_TRUE(IsScriptObjectAlive(twin));
    Twin* byIdentifier = NewTwin();
    byIdentifier->instanceID = behaviour->GetInstanceID();
    EXPECT_FALSE(IsScriptObjectAlive(byIdentifier));
    DeleteObject(behaviour);
}

TEST(ScriptingObjects, ScriptObjectForCreatesTheTwinFromTheNearestClassThatHasOne)
{
    ::Object* object = NewEngineObject();
    EXPECT_EQ(ScriptObjectFor(object), nullptr) << "no scripting manager: no script class";
    SetNativeClassToScriptClassFunction([](ClassID classID) -> brevix::Class* {
        return classID == kClassObject ? Twin::StaticClass() : nullptr;
    });
    ScriptingObject* twin = ScriptObjectFor(object);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->klass, Twin::StaticClass());
    EXPECT_EQ(ScriptTwinCachedPtr(twin), object);
    EXPECT_EQ(ScriptObjectFor(object), twin);
    SetNativeClassToScriptClassFunction(nullptr);
    DeleteObject(object);
}

int main(int argc, char** argv)
{
    brevix::Initialize("BREVIX Root Domain", argc, argv);
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunClassCleanupHooks();
    RunShutdownCallbacks();
    return result;
}
