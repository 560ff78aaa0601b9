// The runtime counter is process-wide: this program creates no object before these tests.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "tests/Runtime/Core/BaseClasses/TestHooks.h"

namespace
{
Object* NewRuntimeObject()
{
    return CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
}
}

TEST(InstanceID, RuntimeObjectsCountDownFromMinus12AndTheResetMovesTheCounterOnce)
{
    // An abstract class makes no object and takes no identifier.
    EXPECT_EQ(CreateObjectOfClass(kClassGameManager, 0, kMemBaseObject, kCreateObjectDefault), nullptr);

    Object* first = NewRuntimeObject();
    Object* second = NewRuntimeObject();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetInstanceID(), -12);
    EXPECT_EQ(second->GetInstanceID(), -14);

    ResetRuntimeInstanceIDCounter();
    Object* third = NewRuntimeObject();
    EXPECT_EQ(third->GetInstanceID(), -10002);

    // The counter is below -10000 now: a second reset changes nothing.
    ResetRuntimeInstanceIDCounter();
    Object* fourth = NewRuntimeObject();
    EXPECT_EQ(fourth->GetInstanceID(), -10004);

    for (Object* object : {first, second, third, fourth})
    {
        EXPECT_EQ(FindObjectByInstanceID(object->GetInstanceID()), object);
        EXPECT_EQ(object->GetCachedClassID(), kClassEditorExtension);
        DeleteObject(object);
    }
}

TEST(InstanceID, ZeroAndUnknownRuntimeIdentifiersResolveToNullWithoutThePersistentManager)
{
    RecordingPersistentManager persistentManager;
    EXPECT_EQ(PPtrToObject(0), nullptr);
    EXPECT_EQ(PPtrToObject(-20000), nullptr);
    EXPECT_EQ(PPtrToObject(-12), nullptr);
    EXPECT_TRUE(RecordingPersistentManager::Loads().empty());

    // A positive identifier not in the map is the persistent manager's to load.
    EXPECT_EQ(PPtrToObject(1000), nullptr);
    EXPECT_EQ(RecordingPersistentManager::Loads(), std::vector<InstanceID>{1000});
    EXPECT_TRUE(IsInstanceIDLoadable(1000));
    EXPECT_FALSE(IsInstanceIDLoadable(1002));
}
