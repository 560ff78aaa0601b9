/*
 * Checks the forms a name can take: an entry of the common table, a counted heap copy shared
 * between values, or null after a release. Contents alone cannot tell these apart, so the tests
 * compare text addresses, reference counts and the number of blocks the label's allocator has
 * handed out. Each test takes that number first and checks changes against it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/SharedNameString.h"

namespace
{
// The label's allocator serves nothing else while these tests run.
const MemoryLabel kLabel = kMemBaseObject;

int Blocks()
{
    return GetMemoryManager().GetAllocator(kLabel)->GetBlockCount();
}
}

TEST(SharedNameString, CommonTextsCostNoAllocationAndOthersOneBlock)
{
    ASSERT_EQ(CommonStringTable::GetCount(), 2);
    EXPECT_STREQ(CommonStringTable::GetEntry(0), "");
    EXPECT_STREQ(CommonStringTable::GetEntry(1), "TextMesh");

    int before = Blocks();
    SharedNameString empty("", kLabel);
    SharedNameString textMesh("TextMesh", kLabel);
    SharedNameString fresh;
    EXPECT_EQ(Blocks(), before);
    EXPECT_EQ(empty.c_str(), CommonStringTable::GetEntry(0));
    EXPECT_EQ(fresh.c_str(), CommonStringTable::GetEntry(0));
    EXPECT_EQ(textMesh.c_str(), CommonStringTable::GetEntry(1));
    EXPECT_FALSE(textMesh.IsHeapCopy());

    SharedNameString player("Player", kLabel);
    EXPECT_EQ(Blocks(), before + 1);
    EXPECT_TRUE(player.IsHeapCopy());
    EXPECT_STREQ(player.c_str(), "Player");
    EXPECT_EQ(player.GetReferenceCount(), 1u);
    EXPECT_EQ(player.GetHeapLabel(), kLabel);
    EXPECT_EQ((uintptr_t)player.c_str() & 1, 0u);
}

TEST(SharedNameString, CopiesShareTheTextAndTheLastReleaseFreesIt)
{
    int before = Blocks();
    // Made with new so that it can be destroyed while the second value still shares its text.
    SharedNameString* first = new SharedNameString("Kart", kLabel);
    SharedNameString second;
    second.Assign(*first);
    EXPECT_EQ(second.c_str(), first->c_str());
    EXPECT_EQ(second.GetReferenceCount(), 2u);
    EXPECT_EQ(Blocks(), before + 1);

    delete first;
    EXPECT_STREQ(second.c_str(), "Kart");
    EXPECT_EQ(second.GetReferenceCount(), 1u);

    second.Release();
    // A released string gives a null c_str, so it needs SetEmpty or a new value before it is read
    // as text.
    EXPECT_TRUE(second.IsNull()) << "released is null, not \"\"";
    EXPECT_EQ(second.c_str(), nullptr);
    EXPECT_EQ(Blocks(), before);

    second.SetEmpty();
    EXPECT_STREQ(second.c_str(), "");
}

TEST(SharedNameString, TheSixteenBitCountNeverWraps)
{
    int before = Blocks();
    SharedNameString original("Wheel", kLabel);
    // 65534 copies and the original make 65535, the most that 16 bits can hold. One more would
    // wrap the count to 0 while the text is still in use.
    std::vector<SharedNameString> copies(SharedNameString::kMaxReferenceCount - 1);
    for (SharedNameString& copy : copies)
        copy.Assign(original);
    EXPECT_EQ(original.GetReferenceCount(), 65535u);
    EXPECT_EQ(Blocks(), before + 1);

    // At the limit the new value gets a copy of its own.
    SharedNameString beyond(original);
    EXPECT_TRUE(beyond.IsHeapCopy());
    EXPECT_NE(beyond.c_str(), original.c_str());
    EXPECT_STREQ(beyond.c_str(), "Wheel");
    EXPECT_EQ(beyond.GetReferenceCount(), 1u);
    EXPECT_EQ(beyond.GetHeapLabel(), kLabel);
    EXPECT_EQ(original.GetReferenceCount(), 65535u);
    EXPECT_EQ(Blocks(), before + 2);

    // Destroying the copies releases 65534 references, which leaves the original's own.
    copies.clear();
    EXPECT_EQ(original.GetReferenceCount(), 1u);
    EXPECT_STREQ(original.c_str(), "Wheel");
    // Released by hand, because the destructors would run only after the block count below is
    // checked.
    original.Release();
    beyond.Release();
    EXPECT_EQ(Blocks(), before);
}
