#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntVector.h"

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

TEST(DynamicArray, ARangeInsertedGrowsToTwiceTheCapacityOrWhatItNeeds)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    dynamic_array<uint8_t> values;
    values.reserve(4);
    values.insert(values.end(), bytes, bytes + 3);
    EXPECT_EQ(values.capacity(), 4u);
    // 3 + 2 fits in twice 4.
    values.insert(values.begin() + 1, bytes + 3, bytes + 5);
    EXPECT_EQ(values.capacity(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(values.begin(), values.end()), (std::vector<uint8_t>{1, 4, 5, 2, 3}));
    // 5 + 20 needs more than twice 8.
    uint8_t many[20];
    for (int i = 0; i < 20; ++i)
        many[i] = uint8_t(100 + i);
    values.insert(values.end(), many, many + 20);
    EXPECT_EQ(values.capacity(), 25u);
    EXPECT_EQ(values[5], 100);
    EXPECT_EQ(values[24], 119);

    // Memory the array does not own is copied first, even when the range would fit.
    uint8_t external[4] = {9, 9, 9, 9};
    dynamic_array<uint8_t> borrowed;
    borrowed.assign_external(external, external + 2);
    borrowed.insert(borrowed.begin(), bytes, bytes + 1);
    EXPECT_TRUE(borrowed.owns_data());
    EXPECT_EQ(std::vector<uint8_t>(borrowed.begin(), borrowed.end()), (std::vector<uint8_t>{1, 9, 9}));
    EXPECT_EQ(external[2], 9);
}

TEST(IntVector, PushBackAppendsGrowingWhenFullAndChains)
{
    IntVector values;
    values.PushBack(1).PushBack(2).PushBack(3);
    EXPECT_EQ(values.capacity(), 4u);
    for (int32_t i = 4; i <= 9; ++i)
        EXPECT_EQ(&values.PushBack(i), &values);
    EXPECT_EQ(values.capacity(), 16u);
    EXPECT_EQ(std::vector<int32_t>(values.begin(), values.end()), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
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
