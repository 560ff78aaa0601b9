// The persistent manager across the loading thread and the main thread: objects read on
// the loading thread stay out of the instance-identifier map until the main thread
// activates them, within its time budget; incomplete entries are reported, never activated.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"

using namespace persistenttest;

namespace
{
typedef PersistentManagerTest PersistentManagerThreads;

const int kThreadedMode = kAfterLoadFromDisk | kAfterLoadThreaded;

// The integration budget is measured on this clock; each activation advances it 1 ms.
std::atomic<double> s_FakeNow(0.0);
double FakeClock()
{
    return s_FakeNow.load();
}

std::vector<InstanceID> IdentifiersOf(PersistentManager& manager, const std::string& path, int count)
{
    std::vector<InstanceID> identifiers;
    for (int i = 1; i <= count; ++i)
        identifiers.push_back(manager.InstanceIdForFileAndLocalId(path, i));
    return identifiers;
}
}

TEST_F(PersistentManagerThreads, ObjectsReadOnTheLoadingThreadWaitOutsideTheMap)
{
    std::string path = Write("sharedassets0.assets", ThingFile({{1, 10}, {2, 20}, {3, 30}}));
    PersistentManager& manager = Manager();
    std::vector<InstanceID> identifiers = IdentifiersOf(manager, path, 3);
    ASSERT_NE(Resolve(path, 3), nullptr);
    StoredThing::AfterLoads().clear();
    // The first is listed twice and the third is loaded already: two reads.
    std::vector<InstanceID> list = {identifiers[0], identifiers[1], identifiers[0], identifiers[2], 0};
    float shown = 0.0f;
    LoadingProgress progress;
    progress.progress = &shown;
    progress.totalItems = (float)list.size();
    OnLoadingThread([&] { manager.LoadObjectListThreaded(list.data(), (int)list.size(), &progress); });
    EXPECT_FLOAT_EQ(shown, 1.0f);

    ASSERT_EQ(StoredThing::ThreadedSteps().size(), 2u);
    for (const StoredThing::AfterLoadRecord& step : StoredThing::ThreadedSteps())
    {
        EXPECT_FALSE(step.mainThread);
        EXPECT_FALSE(step.inMap);
    }
    EXPECT_TRUE(StoredThing::AfterLoads().empty());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(FindObjectByInstanceID(identifiers[(size_t)i]), nullptr);
        ASSERT_NE(manager.FindPendingObject(identifiers[(size_t)i]), nullptr);
        EXPECT_TRUE(manager.FindPendingObject(identifiers[(size_t)i])->IsPersistent());
        EXPECT_TRUE(manager.IsPendingOrLoading(identifiers[(size_t)i]));
        EXPECT_TRUE(manager.IsObjectLoadable(identifiers[(size_t)i]));
    }

    // The main thread's dereference takes the object from the pending list.
    Object* pending = manager.FindPendingObject(identifiers[1]);
    EXPECT_EQ(PPtrToObject(identifiers[1]), pending);
    EXPECT_EQ(FindObjectByInstanceID(identifiers[1]), pending);
    ASSERT_EQ(StoredThing::AfterLoads().size(), 1u);
    EXPECT_EQ(StoredThing::AfterLoads()[0].mode, kThreadedMode);
    EXPECT_TRUE(StoredThing::AfterLoads()[0].inMap);
    EXPECT_EQ(dynamic_pptr_cast<StoredThing>(pending)->m_Value, 20);

    // A single load on the loading thread answers the pending object rather than reading again.
    Object* first = manager.FindPendingObject(identifiers[0]);
    Object* again = nullptr;
    OnLoadingThread([&] { again = ResolveInstanceIDThreadSafe(identifiers[0]); });
    EXPECT_EQ(again, first);
    // Nor one already in memory.
    Object* inMemory = FindObjectByInstanceID(identifiers[2]);
    OnLoadingThread([&] { again = manager.LoadObject(identifiers[2]); });
    EXPECT_EQ(again, inMemory);
    EXPECT_EQ(StoredThing::ThreadedSteps().size(), 2u);
    manager.IntegrateAllPending();
    EXPECT_FALSE(manager.HasPendingActivations());
    EXPECT_EQ(FindObjectByInstanceID(identifiers[0]), first);
}

TEST_F(PersistentManagerThreads, TheMainThreadIntegratesWithinItsBudget)
{
    std::string path = Write("sharedassets1.assets", ThingFile({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    PersistentManager& manager = Manager();
    OnLoadingThread([&] { manager.LoadWholeFileThreaded(path, nullptr, nullptr, -1, false, nullptr); });
    ASSERT_EQ(StoredThing::ThreadedSteps().size(), 5u);

    // Without a loading thread that waits for it, integration does nothing.
    manager.IntegrateWithinBudget(1.0);
    EXPECT_TRUE(StoredThing::AfterLoads().empty());

    s_FakeNow = 0.0;
    SetPlatformInfo({nullptr, FakeClock});
    StoredThing::s_OnAfterLoad = [](StoredThing&) { s_FakeNow = s_FakeNow.load() + 0.001; };
    std::thread loadingThread([&] { manager.DrainPendingActivations(); });
    // A call that finds integration allowed stops once more than 2 ms have passed: each
    // activation moves the clock by 1 ms, so one call activates at most three objects. It
    // may also give up earlier, when the loading thread holds the lock between turns.
    while (StoredThing::AfterLoads().empty())
        manager.IntegrateWithinBudget(0.002);
    EXPECT_GE(StoredThing::AfterLoads().size(), 1u);
    EXPECT_LE(StoredThing::AfterLoads().size(), 3u);
    while (manager.HasPendingActivations())
        manager.IntegrateWithinBudget(0.002);
    loadingThread.join();
    SetPlatformInfo({nullptr, nullptr});

    ASSERT_EQ(StoredThing::AfterLoads().size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        const StoredThing::AfterLoadRecord& record = StoredThing::AfterLoads()[i];
        // In load order, each entered in the map before its AfterLoad.
        EXPECT_EQ(record.instanceID, manager.InstanceIdForFileAndLocalId(path, (LocalIdentifierInFile)i + 1));
        EXPECT_EQ(record.mode, kThreadedMode);
        EXPECT_TRUE(record.inMap);
        EXPECT_TRUE(record.mainThread);
    }
    // The loading thread has stopped allowing integration.
    Write("sharedassets2.assets", ThingFile({{1, 1}}));
    InstanceID late = manager.InstanceIdForFileAndLocalId("sharedassets2.assets", 1);
    OnLoadingThread([&] { manager.LoadObject(late); });
    manager.IntegrateWithinBudget(1.0);
    EXPECT_EQ(FindObjectByInstanceID(late), nullptr);
}

TEST_F(PersistentManagerThreads, AnObjectNotFullyReadIsNeverActivated)
{
    std::string path = Write("sharedassets3.assets", ThingFile({{1, 1}}));
    PersistentManager& manager = Manager();
    InstanceID identifier = manager.InstanceIdForFileAndLocalId(path, 1);
    // A dereference of the object from its own loading-thread step, before the step ends.
    Object* seenDuringStep = reinterpret_cast<Object*>(1);
    StoredThing::s_OnThreadedStep = [&](StoredThing& thing) { seenDuringStep = PPtrToObject(thing.GetInstanceID()); };
    LogRecorder log;
    Object* loaded = manager.LoadObject(identifier);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(seenDuringStep, nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "Internal thread activation error. Activating object that has not been fully thread loaded.");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    // Nothing else was read; once complete, the entry is activated as usual.
    EXPECT_EQ(StoredThing::Live().size(), 1u);
    EXPECT_EQ(PPtrToObject(identifier), loaded);
    EXPECT_EQ(StoredThing::AfterLoads().size(), 1u);
}

TEST_F(PersistentManagerThreads, IntegrationStallsAtAnEntryStillBeingRead)
{
    std::string path = Write("sharedassets4.assets", ThingFile({{1, 1}, {2, 2}}));
    PersistentManager& manager = Manager();
    std::vector<InstanceID> identifiers = IdentifiersOf(manager, path, 2);
    Semaphore reading;
    Semaphore resume;
    // The first read waits until the main thread has met its entry.
    std::atomic<bool> holdRead(true);
    StoredThing::s_OnRead = [&](StoredThing&) {
        if (!holdRead.exchange(false))
            return;
        reading.Signal();
        resume.WaitForSignal();
    };
    std::thread loadingThread([&] { manager.LoadObjectListThreaded(identifiers.data(), 2, nullptr); });
    reading.WaitForSignal();
    std::thread drainingThread([&] { manager.DrainPendingActivations(); });

    LogRecorder log;
    while (log.Empty())
        manager.IntegrateWithinBudget(1.0);
    EXPECT_EQ(log.GetMessages()[0].text, "Stalling Integration because ThreadAwake for object is not completed");
    EXPECT_EQ(FindObjectByInstanceID(identifiers[0]), nullptr);
    EXPECT_TRUE(StoredThing::AfterLoads().empty());

    resume.Signal();
    loadingThread.join();
    while (manager.HasPendingActivations())
        manager.IntegrateWithinBudget(1.0);
    drainingThread.join();
    EXPECT_EQ(StoredThing::AfterLoads().size(), 2u);
    EXPECT_NE(FindObjectByInstanceID(identifiers[1]), nullptr);
}

// Two things that name each other, as two script behaviours with fields of each other's class
// do: each resolves its reference while it is read, the second from inside the first's read,
// and both find the one object of the other identifier, whichever is read first.
TEST_F(PersistentManagerThreads, ThingsThatNameEachOtherResolveBothWaysWhileTheyAreRead)
{
    PersistentManager& manager = Manager();
    std::map<InstanceID, Object*> resolved;
    StoredThing::s_OnRead = [&](StoredThing& thing) {
        resolved[thing.GetInstanceID()] = ResolveInstanceIDThreadSafe(thing.m_Other.GetInstanceID());
    };
    const char* const loads[] = {"the whole file", "a list, the second first", "the second alone"};
    for (int load = 0; load < 3; ++load)
    {
        SCOPED_TRACE(loads[load]);
        std::string path = Write("sharedassets" + std::to_string(10 + load) + ".assets",
                                 ThingFile({{1, 1, 0, 2}, {2, 2, 0, 1}}));
        std::vector<InstanceID> identifiers = IdentifiersOf(manager, path, 2);
        std::vector<InstanceID> secondFirst = {identifiers[1], identifiers[0]};
        resolved.clear();
        const size_t live = StoredThing::Live().size();
        OnLoadingThread([&] {
            if (load == 0)
                manager.LoadWholeFileThreaded(path, nullptr, nullptr, -1, false, nullptr);
            else if (load == 1)
                manager.LoadObjectListThreaded(secondFirst.data(), 2, nullptr);
            else
                manager.LoadObject(identifiers[1]);
        });
        Object* first = manager.FindPendingObject(identifiers[0]);
        Object* second = manager.FindPendingObject(identifiers[1]);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(StoredThing::Live().size(), live + 2) << "each read once";
        EXPECT_EQ(resolved[identifiers[0]], second);
        EXPECT_EQ(resolved[identifiers[1]], first);
        manager.IntegrateAllPending();
        EXPECT_EQ(FindObjectByInstanceID(identifiers[0]), first);
        EXPECT_EQ(FindObjectByInstanceID(identifiers[1]), second);
    }
}

// A thread that resolves an object while the main thread integrates everything pending finds
// the one object of its identifier: pending before, in the map after, and never, between the
// two, read a second time from its file.
TEST_F(PersistentManagerThreads, AResolveWhileEverythingPendingIsIntegratedFindsTheObjectNeverASecond)
{
    const int kThings = 200;
    std::vector<ThingInFile> things;
    for (int i = 1; i <= kThings; ++i)
        things.push_back({(LocalIdentifierInFile)i, i});
    std::string path = Write("sharedassets20.assets", ThingFile(things));
    PersistentManager& manager = Manager();
    std::vector<InstanceID> identifiers = IdentifiersOf(manager, path, kThings);

    // The round's identifier and its object, published together for the resolving thread.
    std::atomic<int> round(-1);
    std::vector<Object*> loaded((size_t)kThings, nullptr);
    std::atomic<bool> stop(false);
    std::atomic<int> others(0);
    std::thread resolving([&] {
        while (!stop.load())
        {
            const int current = round.load();
            if (current < 0)
                continue;
            Object* found = ResolveInstanceIDThreadSafe(identifiers[(size_t)current]);
            if (found != loaded[(size_t)current])
                others.fetch_add(1);
        }
    });
    for (int i = 0; i < kThings; ++i)
    {
        OnLoadingThread([&] { manager.LoadObjectListThreaded(&identifiers[(size_t)i], 1, nullptr); });
        loaded[(size_t)i] = manager.FindPendingObject(identifiers[(size_t)i]);
        ASSERT_NE(loaded[(size_t)i], nullptr);
        round.store(i);
        manager.IntegrateAllPending();
        EXPECT_EQ(FindObjectByInstanceID(identifiers[(size_t)i]), loaded[(size_t)i]);
    }
    stop.store(true);
    resolving.join();
    EXPECT_EQ(others.load(), 0);
    EXPECT_EQ(StoredThing::ThreadedSteps().size(), (size_t)kThings) << "each read once";
    manager.IntegrateAllPending();
}
