// The animator-asset seeds of the serialized-file corpus read for real: a damaged avatar or
// controller constant is refused with a message naming its asset and handed on to nothing
// (no constant, no bindings); the sound ones keep theirs and build their bindings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace animatorassetstoredforms
{
TEST(AnimatorAssetStoredForms, DamagedConstantsAreRefusedWithAMessageAndHandedOnToNothing)
{
    LogRecorder log;
    std::vector<Object*> objects = ReadSeed("animator_assets");
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(log.CountContaining("Avatar 'broken model' has a damaged constant"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("AnimatorController 'broken controller' has a damaged constant"), 1) << log.Texts();
    EXPECT_EQ(log.Count(), 2u) << log.Texts();
    for (Object* object : objects)
        object->AfterLoad(kAfterLoadFromDisk);

    auto* avatar = dynamic_pptr_cast<Avatar>(objects[0]);
    auto* brokenAvatar = dynamic_pptr_cast<Avatar>(objects[1]);
    auto* controller = dynamic_pptr_cast<AnimatorController>(objects[2]);
    auto* brokenController = dynamic_pptr_cast<AnimatorController>(objects[3]);
    auto* override = dynamic_pptr_cast<AnimatorOverrideController>(objects[4]);
    ASSERT_TRUE(avatar != nullptr && brokenAvatar != nullptr && controller != nullptr && brokenController != nullptr &&
                override != nullptr);
    EXPECT_TRUE(avatar->IsHuman());
    EXPECT_EQ(brokenAvatar->GetAsset(), nullptr);
    EXPECT_FALSE(brokenAvatar->IsHuman());
    brokenAvatar->CheckConsistency();
    EXPECT_NE(controller->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(brokenController->GetAsset(), nullptr);
    EXPECT_EQ(brokenController->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(brokenController->StringFromID(0), "");
    EXPECT_EQ(override->GetAnimationSetBindings(), nullptr) << "its base names nothing";
    for (Object* object : objects)
        DeleteObject(object);
}
} // namespace animatorassetstoredforms
