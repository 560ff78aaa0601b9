/*
 * Checks the order in which start-up callbacks and their clean-ups run, the fixed-size callback
 * arrays, and the registration of modules and internal calls. The callbacks are functions stamped
 * out from templates that append their own number to one of two shared lists, so a test reads the
 * order of the calls from the list. The lists last as long as the process, so a test clears the
 * ones it reads before it starts. Some tests look at process-wide tables and depend on what the
 * program has registered there by then.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
std::vector<int>& Runs()
{
    static std::vector<int> runs;
    return runs;
}
std::vector<int>& Cleanups()
{
    static std::vector<int> cleanups;
    return cleanups;
}

// Each N makes a separate function, so a plain function pointer without an argument can still tell
// which registration ran.
template <int N>
void Init()
{
    Runs().push_back(N);
}
template <int N>
void Cleanup()
{
    Cleanups().push_back(N);
}

// The fold over the comma operator runs from left to right, so the entries are added in the order
// 0, 1, 2 and so on.
template <int... N>
void AddAll(StartupCallbackTable& table, std::integer_sequence<int, N...>, int32_t order = 0)
{
    (table.Add(Init<N>, Cleanup<N>, order), ...);
}

// Both ends are included: Sequence(24, 0, -1) stops when i reaches -1. The distance must be a
// multiple of the step, or the loop passes its stop value.
std::vector<int> Sequence(int from, int to, int step)
{
    std::vector<int> values;
    for (int i = from; i != to + step; i += step)
        values.push_back(i);
    return values;
}
}

TEST(StartupCallbacks, TwentyFiveEqualKeysRunInExactlyReversedRegistrationOrder)
{
    Runs().clear();
    Cleanups().clear();
    StartupCallbackTable table;
    AddAll(table, std::make_integer_sequence<int, 25>());
    table.RunStartup();
    // Equal keys do not keep their registration order in a table of this size: entry 24 runs first
    // and entry 0 last.
    EXPECT_EQ(Runs(), Sequence(24, 0, -1));
    table.RunShutdown();
    EXPECT_EQ(Cleanups(), Sequence(0, 24, 1)) << "clean-ups in registration order, the reverse of the run order";
}

TEST(StartupCallbacks, ASmallTableRunsInRegistrationOrder)
{
    Runs().clear();
    Cleanups().clear();
    StartupCallbackTable table;
    AddAll(table, std::make_integer_sequence<int, 3>());
    table.RunStartup();
    EXPECT_EQ(Runs(), (std::vector<int>{0, 1, 2}));
    table.RunShutdown();
    // The clean-ups undo the run order 0, 1, 2 from its end.
    EXPECT_EQ(Cleanups(), (std::vector<int>{2, 1, 0}));

    // Sixteen entries are still few enough; seventeen are not.
    Runs().clear();
    StartupCallbackTable sixteen;
    AddAll(sixteen, std::make_integer_sequence<int, 16>());
    sixteen.RunStartup();
    EXPECT_EQ(Runs(), Sequence(0, 15, 1));
    Runs().clear();
    StartupCallbackTable seventeen;
    AddAll(seventeen, std::make_integer_sequence<int, 17>());
    seventeen.RunStartup();
    EXPECT_EQ(Runs(), Sequence(16, 0, -1));
}

TEST(StartupCallbacks, LowerKeysRunFirst)
{
    Runs().clear();
    StartupCallbackTable table;
    table.Add(Init<1>, nullptr, 5);
    table.Add(Init<2>, nullptr, -3);
    // An entry may lack its start-up function: the run passes over it. Its clean-up stays uncalled
    // here, as the test does not shut down.
    table.Add(nullptr, Cleanup<3>, 0);
    table.Add(Init<4>, nullptr, 0);
    table.RunStartup();
    // The keys in order are -3, 0 and 5, which gives 2, 4, 1.
    EXPECT_EQ(Runs(), (std::vector<int>{2, 4, 1}));
}

TEST(StartupCallbacks, ARegistrationPastTheCapacityIsReportedNotDroppedSilently)
{
    ConsoleCapture console;
    StartupCallbackTable table;
    for (int i = 0; i < StartupCallbackTable::kCapacity; ++i)
        EXPECT_TRUE(table.Add(Init<0>, nullptr, 0));
    // Filling the last slot is not yet an error; only the entry after it is refused and reported.
    EXPECT_EQ(console.GetText(), "");
    EXPECT_FALSE(table.Add(Init<1>, nullptr, 7));
    EXPECT_EQ(table.GetRefusedCount(), 1);
    EXPECT_TRUE(console.Contains("Start-up callback table is full (64 entries): a callback with order key 7 was not registered"));
}

TEST(StartupCallbacks, TheProcessTableHoldsTheObjectSourcesRegistrations)
{
    // The object source, the "EventManager" pool, the common strings and the pool list.
    EXPECT_GE(GetStartupCallbackTable().GetCount(), 4);
    EXPECT_EQ(GetStartupCallbackTable().GetRefusedCount(), 0);
}

TEST(CallbackArray, SixSlotsFilledFromTheFront)
{
    Runs().clear();
    CallbackArray list;
    EXPECT_TRUE(list.Register(Init<1>));
    // The same function may be registered twice and then runs twice.
    EXPECT_TRUE(list.Register(Init<1>));
    list.Invoke();
    EXPECT_EQ(Runs(), (std::vector<int>{1, 1}));
    // One call removes both entries, which leaves all six slots free for the loop below.
    list.Unregister(Init<1>);
    EXPECT_EQ(list.GetRegisteredCount(), 0);

    for (int i = 0; i < CallbackArray::kSlotCount; ++i)
        EXPECT_TRUE(list.Register(Init<2>));
    EXPECT_FALSE(list.Register(Init<3>)) << "a seventh registration is dropped";
    Runs().clear();
    list.Invoke();
    EXPECT_EQ(Runs(), std::vector<int>(6, 2));
}

TEST(CallbackArray, TheEngineHasEightGlobalLists)
{
    GlobalCallbacks& lists = GetGlobalCallbacks();
    Runs().clear();
    lists[kGlobalCallbackDidLoadLevel].Register(Init<5>);
    lists[kGlobalCallbackDidLoadLevel].Invoke();
    // Adds nothing to the runs: each list holds its own callbacks.
    lists[kGlobalCallbackDidUnloadLevel].Invoke();
    EXPECT_EQ(Runs(), std::vector<int>{5});
    // The lists belong to the process, so the callback must be taken out again or it would run in
    // later tests.
    lists[kGlobalCallbackDidLoadLevel].Unregister(Init<5>);
    EXPECT_EQ(sizeof(lists.lists) / sizeof(lists.lists[0]), 8u);
}

TEST(ModuleRegistration, TheSevenEngineModulesAreListedOnce)
{
    // RegisterAllClasses has filled the list.
    EXPECT_EQ(GetModuleRegistrationCount(), 7u);
    std::vector<std::pair<std::string, const void*>> registered;
    // A lambda without captures cannot name a local variable, but it can name a static one, which
    // leads it to the vector.
    static std::vector<std::pair<std::string, const void*>>* sink = nullptr;
    sink = &registered;
    // These only lend two distinct addresses to register as functions; nothing calls them.
    static const int a = 0, b = 0;
    static const InternalCallRegistration list[] = {{"OrmelEngine.Object::GetInstanceID", &a},
                                                    {"OrmelEngine.Object::ToString", &b}};
    AddInternalCallList(list, 2);
    size_t count = RegisterAllInternalCalls([](const char* name, const void* function) { sink->push_back({name, function}); });
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0].first, "OrmelEngine.Object::GetInstanceID");
    EXPECT_EQ(registered[1].second, &b);
    // A list of internal calls does not count as a module.
    EXPECT_EQ(GetModuleRegistrationCount(), 7u);
}
