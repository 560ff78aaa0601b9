// The unused-asset collection over assets read from a serialized file: a destroyed asset
// loads again from its file under the same instance identifier.
#include <gtest/gtest.h>

#include "Runtime/Misc/UnusedAssetCollection.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"

using namespace persistenttest;

namespace
{
typedef PersistentManagerTest UnusedAssetReload;

TEST_F(UnusedAssetReload, UnheldAssetIsDestroyedAndLoadsAgainUnderItsIdentifier)
{
    // Thing 1 refers to thing 2; thing 3 is held by nothing.
    std::string path = Write("level.assets", ThingFile({{1, 10, 0, 2}, {2, 20}, {3, 30}}));
    StoredThing* kept = Resolve(path, 1);
    ASSERT_NE(kept, nullptr);
    kept->SetHideFlags(kept->GetHideFlags() | kDontSave);
    StoredThing* referenced = Resolve(path, 2);
    StoredThing* loose = Resolve(path, 3);
    ASSERT_NE(referenced, nullptr);
    ASSERT_NE(loose, nullptr);
    InstanceID keptID = kept->GetInstanceID();
    InstanceID referencedID = referenced->GetInstanceID();
    InstanceID looseID = loose->GetInstanceID();

    testing::internal::CaptureStdout();
    CollectUnusedAssets(true);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(FindObjectByInstanceID(keptID), kept);
    EXPECT_EQ(FindObjectByInstanceID(referencedID), referenced);
    EXPECT_EQ(FindObjectByInstanceID(looseID), nullptr);

    StoredThing* again = Resolve(path, 3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInstanceID(), looseID);
    EXPECT_EQ(again->m_Value, 30);
}
}
