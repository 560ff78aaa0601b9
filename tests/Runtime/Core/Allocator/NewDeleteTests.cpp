// Programs that link ormel_core_newdelete allocate every C++ object through the memory
// manager under "NewDelete".

#include <gtest/gtest.h>

#include <gc.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/AllocatorPoisoning.h"
#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/TestMain.h"

#if ORMEL_ADDRESS_SANITIZER
// A request the system heap cannot serve must come back as null, as it does without the
// sanitizer, instead of stopping the program.
extern "C" const char* __asan_default_options()
{
    // The sanitizer's runtime looks this function up by name when it starts, so the option holds
    // before main runs.
    return "allocator_may_return_null=1";
}
#endif

namespace
{
// Built by a static initialiser, before the manager was set up.
std::string* s_EarlyString = new std::string(100, 'e');

// 2^46 is 70368744177664 bytes, the figure expected in the error text below.
const size_t kImpossible = size_t(1) << 46;

BaseAllocator* NewDeleteAllocator()
{
    return GetMemoryManager().GetAllocator(kMemNewDelete);
}

// Counts constructor runs, which shows whether a failed array new went on to construct elements.
struct Counted
{
    Counted() { ++constructed; }
    static int constructed;
};
int Counted::constructed = 0;

// 64 is more than the 16-byte alignment plain new asks for, so the type's own alignment has to
// reach the allocator.
struct alignas(64) Wide
{
    char bytes[64];
};
}

TEST(NewDelete, ObjectsComeFromTheNewDeleteAllocator)
{
    std::unique_ptr<int> single(new int(7));
    std::unique_ptr<int[]> array(new int[40]);
    std::unique_ptr<Wide> wide(new Wide);
    EXPECT_TRUE(NewDeleteAllocator()->Contains(single.get()));
    EXPECT_TRUE(NewDeleteAllocator()->Contains(array.get()));
    EXPECT_TRUE(NewDeleteAllocator()->Contains(wide.get()));
    EXPECT_EQ((uintptr_t)wide.get() % 64, 0u);

    // Even a request for zero bytes must yield a real block that can be passed to delete.
    void* empty = ::operator new(0);
    EXPECT_GE(NewDeleteAllocator()->GetBlockSize(empty), 4u);
    ::operator delete(empty);
    void* emptyNoThrow = ::operator new(0, std::nothrow);
    EXPECT_NE(emptyNoThrow, nullptr);
    ::operator delete(emptyNoThrow, std::nothrow);

    int* freed = new int(1);
    delete freed;
    EXPECT_FALSE(NewDeleteAllocator()->Contains(freed));
}

TEST(NewDelete, ObjectsMadeBeforeSetUpAreFreedByTheirOwner)
{
    BaseAllocator* fallback = GetMemoryManager().GetFallbackAllocator();
    ASSERT_EQ(GetMemoryManager().FindOwningAllocator(s_EarlyString), fallback);
    // The string's 100 characters do not fit inside the object, so its delete returns two blocks
    // to the fallback allocator: the buffer and the string itself.
    size_t used = fallback->GetUsedBytes();
    delete s_EarlyString;
    s_EarlyString = nullptr;
    EXPECT_LT(fallback->GetUsedBytes(), used);
}

TEST(NewDelete, AFailedNewReportsAndThrowsInsteadOfConstructingIntoNull)
{
    ConsoleCapture console;
    Counted::constructed = 0;
    Counted* objects = nullptr;
    // The assignment never happens when new throws, so objects keeps its null. Had the operator
    // returned null instead, the constructors would have run on it, since the language lets a
    // throwing operator new go unchecked.
    EXPECT_THROW(objects = new Counted[kImpossible], std::bad_alloc);
    EXPECT_EQ(objects, nullptr);
    EXPECT_EQ(Counted::constructed, 0);
    EXPECT_TRUE(console.Contains("Allocation happend at: Line:0 in Overloaded New[]\n"));

    // Cleared so that the next match can only come from the scalar form.
    console.Clear();
    void* block = nullptr;
    EXPECT_THROW(block = ::operator new(kImpossible), std::bad_alloc);
    EXPECT_TRUE(console.Contains("Trying to allocate: 70368744177664B with 16 alignment. MemoryLabel: NewDelete\n"
                                 "Allocation happend at: Line:0 in Overloaded New\n"));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(::operator new(kImpossible, std::nothrow), nullptr);
}

TEST(NewDelete, LivesBesideTheGarbageCollector)
{
    struct Node
    {
        Node* next;
        int value;
    };
    GC_INIT();
    // This local is what keeps the nodes reachable: the collector finds the newest node from the
    // stack and the others through next.
    Node* list = nullptr;
    std::vector<std::unique_ptr<std::string>> strings;
    for (int i = 0; i < 2000; ++i)
    {
        Node* node = (Node*)GC_MALLOC(sizeof(Node));
        node->next = list;
        node->value = i;
        list = node;
        strings.emplace_back(new std::string(32, (char)('a' + i % 26)));
        // Collects at 0, 500, 1000 and 1500, while the list and the strings are still growing.
        if (i % 500 == 0)
            GC_gcollect();
    }
    GC_gcollect();
    // Nodes are pushed at the front, so the values run from 1999 down to 0 and leave expected at
    // -1. A lost node would end the walk early.
    int expected = 1999;
    for (Node* node = list; node != nullptr; node = node->next)
        ASSERT_EQ(node->value, expected--);
    EXPECT_EQ(expected, -1);
    // Compares the last of the 32 characters, which live in a heap buffer of their own.
    for (size_t i = 0; i < strings.size(); ++i)
        ASSERT_EQ((*strings[i])[31], (char)('a' + i % 26));
}

TEST(NewDelete, OverflowsOfObjectsAreStillCaughtUnderTheSanitizer)
{
    if (!ORMEL_ADDRESS_SANITIZER)
        GTEST_SKIP() << "only meaningful under AddressSanitizer";
    // The threadsafe style runs the test binary afresh for the dying child instead of carrying on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<char[]> bytes(new char[24]);
    // Index 24 is the first byte past the array. The volatile access keeps the compiler from
    // dropping a store whose result is never read.
    EXPECT_DEATH(((volatile char*)bytes.get())[24] = 1, "AddressSanitizer");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    // Both calls come before GoogleTest starts, so the tests run on a thread already set up as the
    // main one and for the memory manager.
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
