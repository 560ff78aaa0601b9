#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"

TEST(DynamicArray, CapacityDoublesFromOne)
{
    dynamic_array<int> values;
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        values.push_back(i);
        capacities.push_back(values.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(values[i], i);
    EXPECT_EQ(values.get_memory_label(), kMemDynamicArray);
}

TEST(DynamicArray, MemoryItDoesNotOwnIsCopiedBeforeItGrowsAndNeverFreed)
{
    int external[3] = {7, 8, 9};
    dynamic_array<int> values;
    values.assign_external(external, external + 3);
    EXPECT_FALSE(values.owns_data());
    EXPECT_EQ(values.data(), external);
    values.push_back(10);
    EXPECT_TRUE(values.owns_data());
    EXPECT_NE(values.data(), external);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[3], 10);
    EXPECT_EQ(external[0], 7);
}

TEST(DynamicArray, HoldsNonTrivialElementsThroughGrowthEraseAndInsert)
{
    dynamic_array<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back(std::string(40, (char)('a' + i)));
    names.erase(names.begin() + 1);
    names.insert(names.begin(), "first");
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "first");
    EXPECT_EQ(names[1], std::string(40, 'a'));
    EXPECT_EQ(names[2], std::string(40, 'c'));
    dynamic_array<std::string> copy(names);
    names.clear_dealloc();
    EXPECT_EQ(copy[4], std::string(40, 'e'));
}

TEST(DynamicArray, TakesItsMemoryUnderItsLabel)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemBaseObject);
    int before = allocator->GetBlockCount();
    {
        dynamic_array<int> values(kMemBaseObject);
        values.resize_initialized(100, 3);
        EXPECT_EQ(allocator->GetBlockCount(), before + 1);
        EXPECT_EQ(values[99], 3);
    }
    EXPECT_EQ(allocator->GetBlockCount(), before);
}
