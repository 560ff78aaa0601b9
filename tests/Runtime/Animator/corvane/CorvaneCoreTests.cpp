// The runtime core's small helpers: offset pointers that survive a move of their block, the
// CRC-32 table against the standard checksum, path hashes, and the default pose.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Core/Utilities/HashFunctions.h"

namespace
{
struct Linked
{
    int value;
    corvane::OffsetPtr<Linked> next;
};
} // namespace

TEST(OffsetPtr, TargetsFollowTheBytesWhenTheBlockMoves)
{
    alignas(16) unsigned char block[2 * sizeof(Linked)];
    alignas(16) unsigned char moved[sizeof(block)];
    Linked* first = new (block) Linked{1, {}};
    Linked* second = new (block + sizeof(Linked)) Linked{2, {}};
    first->next.Set(second);
    EXPECT_TRUE(second->next.IsNull());
    EXPECT_EQ(second->next.Get(), nullptr);
    EXPECT_EQ(first->next->value, 2);

    std::memcpy(moved, block, sizeof(block));
    std::memset(block, 0, sizeof(block));
    const Linked* copy = reinterpret_cast<const Linked*>(moved);
    ASSERT_NE(copy->next.Get(), nullptr);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(copy->next.Get()), moved + sizeof(Linked));
    EXPECT_EQ(copy->next->value, 2);
    first->next.Set(nullptr);
    EXPECT_EQ(first->next.GetOffset(), 0);
}

TEST(Crc32, TheTableIsTheStandardReflectedOne)
{
    corvane::InitCrc32Table();
    const uint32_t* table = corvane::GetCrc32Table();
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    for (const char* name : {"", "Hips", "GravityWeight", "Armature/Hips/Spine"})
        EXPECT_EQ(corvane::Crc32OfName(name), ComputeCRC32(name, std::strlen(name))) << name;
}

TEST(Crc32, PathHashesPutASlashBetweenNames)
{
    uint32_t running = 0xFFFFFFFFu;
    running = corvane::AppendPathHash(running, "Armature");
    EXPECT_EQ(~running, corvane::Crc32OfName("Armature"));
    running = corvane::AppendPathHash(running, "Hips");
    EXPECT_EQ(~running, corvane::Crc32OfName("Armature/Hips"));
}

TEST(HumanPose, TheDefaultPoseIsAtRestWithIdentityTransforms)
{
    corvane::human::HumanPose pose;
    pose.m_DoFArray[7] = 3.0f;
    pose.m_GoalArray[2].m_WeightT = 1.0f;
    pose.m_RightHandPose.m_DoFArray[19] = 2.0f;
    corvane::human::HumanPoseDefault(pose);
    EXPECT_EQ(pose.m_DoFArray[7], 0.0f);
    EXPECT_EQ(pose.m_GoalArray[2].m_WeightT, 0.0f);
    EXPECT_EQ(pose.m_GoalArray[3].m_X.q.w, 1.0f);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[19], 0.0f);
    EXPECT_EQ(pose.m_RootX.s.y, 1.0f);
    EXPECT_EQ(pose.m_LookAtWeight.w, 0.0f);
}
