// The collected heap: handles, finalizers at the safe point, class initialisation,
// threads, the reachability walk, what the collector scans and how far the heap grows.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/script_runtime/ArrayFilling.h"
#include "tests/platform/script_runtime/RuntimeTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

namespace {

// Objects made in functions of their own leave no references in the test's frame.
[[gnu::noinline]] uint32_t MakeHandledCounter(int32_t count) {
    auto* c = New<Counter>();
    c->count = count;
    c->label = NewStringUtf8("kept");
    return GCHandleNew(c);
}

[[gnu::noinline]] void MakeGarbage(int32_t first, int32_t n) {
    for (int32_t i = 0; i < n; ++i) New<Finalized>()->id = first + i;
}

// Collections with nothing of the caller's left on the stack, each followed by the safe point.
void CollectAndFinalize() {
    for (int i = 0; i < 3; ++i) {
        ClobberStack();
        Collect();
        RunPendingFinalizers();
    }
}

bool WasFinalized(int32_t id) {
    const std::vector<int32_t>& log = Finalized::Log();
    return std::find(log.begin(), log.end(), id) != log.end();
}

// A struct the runtime is told holds no references, and one that holds one.
struct Position3 {
    float x, y, z;
    BREVIX_VALUETYPE(Position3)
};
struct Tagged {
    int32_t id;
    Finalized* target;
    BREVIX_VALUETYPE(Tagged)
};

// References that only statics of the program hold: one in zero-filled data, one in
// initialised data.
Object* s_zeroFilledRoot;
Object* s_initialisedRoot = reinterpret_cast<Object*>(uintptr_t{1});

[[gnu::noinline]] Finalized* MakeFinalized(int32_t id) {
    auto* f = New<Finalized>();
    f->id = id;
    return f;
}

} // namespace

BREVIX_DEFINE_VALUETYPE(Position3, kImage, "Tests", "Position3", kTypePublic) {
    d.AddField("x", &Position3::x);
    d.AddField("y", &Position3::y);
    d.AddField("z", &Position3::z);
    d.klass()->hasReferences = false;
}

BREVIX_DEFINE_VALUETYPE(Tagged, kImage, "Tests", "Tagged", kTypePublic) {
    d.AddField("id", &Tagged::id);
    d.AddField("target", &Tagged::target);
}

TEST(Heap, HandleKeepsItsTargetAliveAcrossCollections) {
    uint32_t handle = MakeHandledCounter(41);
    ASSERT_NE(handle, 0u);
    ClobberStack();
    for (int i = 0; i < 3; ++i) {
        MakeGarbage(100000, 1000);
        Collect();
    }
    auto* c = static_cast<Counter*>(GCHandleTarget(handle));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 41);
    EXPECT_EQ(ToUtf8(c->label), "kept");
    GCHandleFree(handle);
    EXPECT_EQ(GCHandleTarget(handle), nullptr);
    // The slot's next occupant is not reachable through the freed handle.
    uint32_t next = GCHandleNew(New<Counter>());
    EXPECT_NE(next, handle);
    EXPECT_EQ(GCHandleTarget(handle), nullptr);
    GCHandleFree(next);
    EXPECT_EQ(GCHandleTarget(0), nullptr);
}

// A handle's slot comes back to later objects, but a handle freed once never reaches any
// of them, however often the slot is reused: more reuses than a generation byte counts.
TEST(Heap, AFreedHandleNeverReachesALaterOccupantOfItsSlot) {
    uint32_t stale = GCHandleNew(New<Counter>());
    GCHandleFree(stale);
    const uint32_t slot = stale >> 8;
    int reuses = 0;
    int sinceLastReuse = 0;
    for (int i = 0; i < 1000000 && sinceLastReuse < 20000; ++i) {
        auto* counter = New<Counter>();
        uint32_t handle = GCHandleNew(counter);
        ASSERT_NE(handle, stale) << "after " << reuses << " reuses of the slot";
        if ((handle >> 8) == slot) {
            ++reuses;
            sinceLastReuse = 0;
        } else if (reuses > 0) {
            ++sinceLastReuse;
        }
        ASSERT_EQ(GCHandleTarget(stale), nullptr);
        // Freeing the stale handle frees nothing.
        GCHandleFree(stale);
        ASSERT_EQ(GCHandleTarget(handle), counter);
        GCHandleFree(handle);
    }
    // Every generation the byte holds after the stale one was used once; then the slot is
    // retired.
    EXPECT_EQ(reuses, 255 - (int)(stale & 0xFF));
}

TEST(Heap, UnreachableObjectsAreFinalizedOnlyAtTheSafePoint) {
    Finalized::Log().clear();
    RunPendingFinalizers();
    Finalized::Log().clear();
    MakeGarbage(1, 200);
    ClobberStack();
    Collect();
    // Collection only queues the finalizers; they run when the main thread asks.
    EXPECT_TRUE(Finalized::Log().empty());
    Finalized::Threads().clear();
    int ran = RunPendingFinalizers();
    EXPECT_GT(ran, 150); // a conservative collector may keep a few alive by chance
    EXPECT_GT(Finalized::Log().size(), 150u);
    for (std::thread::id id : Finalized::Threads()) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Heap, AThrowingFinalizerIsLoggedAndTheOthersStillRun) {
    static std::vector<std::string> logged;
    SetRuntimeLogHandler([](const std::string& m) { logged.push_back(m); });
    Finalized::s_throwInFinalizer = true;
    Finalized::Log().clear();
    MakeGarbage(500, 50);
    ClobberStack();
    Collect();
    RunPendingFinalizers();
    Finalized::s_throwInFinalizer = false;
    SetRuntimeLogHandler(nullptr);
    EXPECT_GT(Finalized::Log().size(), 30u);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("finalizer failed"), std::string::npos);
}

TEST(Heap, FailedStaticConstructorRaisesTypeInitializationEveryTime) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            New<BadInit>();
            FAIL() << "expected a type initialization failure";
        } catch (const ScriptException& e) {
            EXPECT_EQ(e.object()->klass, TypeInitializationException::StaticClass());
            EXPECT_NE(ExceptionMessage(e.object()).find("Tests.BadInit"), std::string::npos);
        }
    }
}

TEST(Heap, ThreadsAttachAndDetach) {
    EXPECT_NE(CurrentThread(), nullptr); // the main thread attached at start-up
    bool attachedInside = false, detachedInside = true;
    int32_t made = 0;
    std::thread worker([&] {
        EXPECT_EQ(CurrentThread(), nullptr);
        ThreadHandle* t = ThreadAttach();
        attachedInside = CurrentThread() == t && t != nullptr;
        auto* c = New<Counter>();
        c->Add(5);
        Collect(); // the collector stops and scans this thread too
        made = c->count;
        ThreadDetach(t);
        detachedInside = CurrentThread() == nullptr;
    });
    worker.join();
    EXPECT_TRUE(attachedInside);
    EXPECT_TRUE(detachedInside);
    EXPECT_EQ(made, 5);
}

namespace {
struct Found {
    std::vector<Object*> objects;
    std::vector<size_t> batches;
};
void RecordFound(Object** objects, size_t n, void* user) {
    auto* f = static_cast<Found*>(user);
    f->batches.push_back(n);
    f->objects.insert(f->objects.end(), objects, objects + n);
}
bool Contains(const Found& f, Object* o) { return std::find(f.objects.begin(), f.objects.end(), o) != f.objects.end(); }
} // namespace

TEST(Heap, ReachabilityWalkFindsObjectsHeldByStaticsAndFields) {
    auto* kept = New<Counter>();
    kept->next = New<LoudCounter>();
    Counter::s_kept = kept;
    auto* loose = New<Counter>();

    Found fromStatics;
    ReachabilityWalk* walk = ReachabilityBegin(Counter::StaticClass(), 1, &RecordFound, &fromStatics);
    ReachabilityFromStatics(walk);
    ReachabilityEnd(walk);
    EXPECT_TRUE(Contains(fromStatics, kept));
    EXPECT_TRUE(Contains(fromStatics, kept->next));
    EXPECT_FALSE(Contains(fromStatics, loose));

    // From a given object, through an array field, batched by the requested size.
    auto* holder = New<Holder>();
    holder->counters = NewArray<Counter*>(3);
    (*holder->counters)[0] = loose;
    (*holder->counters)[2] = kept;
    Found fromHolder;
    walk = ReachabilityBegin(Counter::StaticClass(), 2, &RecordFound, &fromHolder);
    ReachabilityFromObject(holder, walk);
    ReachabilityEnd(walk);
    EXPECT_TRUE(Contains(fromHolder, loose));
    EXPECT_TRUE(Contains(fromHolder, kept->next));
    EXPECT_FALSE(Contains(fromHolder, holder)); // not of the filter class
    EXPECT_EQ(fromHolder.objects.size(), 3u);
    EXPECT_EQ(fromHolder.batches, (std::vector<size_t>{2, 1}));
    Counter::s_kept = nullptr;
}

// The collector scans the program's own data, where the engine keeps script references in
// statics, though it no longer scans the data of the system's libraries.
TEST(Heap, ObjectsHeldOnlyByStaticsOfTheProgramSurviveCollections) {
    RunPendingFinalizers();
    Finalized::Log().clear();
    s_zeroFilledRoot = MakeFinalized(7001);
    s_initialisedRoot = MakeFinalized(7002);
    MakeGarbage(7100, 200); // the same objects held by nothing
    CollectAndFinalize();
    EXPECT_FALSE(WasFinalized(7001));
    EXPECT_FALSE(WasFinalized(7002));
    EXPECT_EQ(static_cast<Finalized*>(s_zeroFilledRoot)->id, 7001);
    EXPECT_EQ(static_cast<Finalized*>(s_initialisedRoot)->id, 7002);
    int collected = 0;
    for (int32_t id = 7100; id < 7300; ++id) collected += WasFinalized(id);
    EXPECT_GT(collected, 150) << "the collector collects at all"; // conservative: a few may stay
    s_zeroFilledRoot = nullptr;
    s_initialisedRoot = nullptr;
}

// Arrays of elements without references are neither scanned nor cleared by the collector
// (their bytes, floats say, could pass for pointers and keep garbage alive); arrays whose
// elements hold references are, and keep what they reference.
TEST(Heap, ArraysAreScannedOnlyWhenTheirElementsHoldReferences) {
    struct Case {
        const char* what;
        ArrayBase* array;
        int kind;
    };
    const Case cases[] = {
        {"float", NewArray<float>(1000), GC_I_PTRFREE},
        {"struct without references", NewArray<Position3>(1000), GC_I_PTRFREE},
        {"struct without references, to fill", NewArrayForFilling(ClassOf<Position3>(), 1000), GC_I_PTRFREE},
        {"enum", NewArray<Mood>(1000), GC_I_PTRFREE},
        {"struct with a reference", NewArray<Tagged>(1000), GC_I_NORMAL},
        {"struct not said to be without references", NewArray<Vec2>(1000), GC_I_NORMAL},
        {"class", NewArray<Counter*>(1000), GC_I_NORMAL},
    };
    for (const Case& c : cases) {
        size_t size = 0;
        EXPECT_EQ(GC_get_kind_and_size(c.array, &size), c.kind) << c.what;
        EXPECT_GE(size, sizeof(ArrayBase) + 1000 * ArrayElementSize(c.array)) << c.what;
        EXPECT_EQ(c.array->maxLength, 1000u) << c.what;
    }
    auto* cleared = NewArray<Position3>(1000);
    for (uint64_t i = 0; i < cleared->maxLength; ++i) ASSERT_EQ((*cleared)[i].x + (*cleared)[i].y + (*cleared)[i].z, 0.0f);

    RunPendingFinalizers();
    Finalized::Log().clear();
    uint32_t handle = GCHandleNew(NewArray<Tagged>(100));
    auto* tagged = static_cast<Array<Tagged>*>(GCHandleTarget(handle));
    for (int32_t i = 0; i < 100; ++i) (*tagged)[i] = Tagged{i, MakeFinalized(8000 + i)};
    tagged = nullptr;
    CollectAndFinalize();
    tagged = static_cast<Array<Tagged>*>(GCHandleTarget(handle));
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_FALSE(WasFinalized(8000 + i)) << i;
        EXPECT_EQ((*tagged)[i].target->id, 8000 + i);
    }
    GCHandleFree(handle);
}

// A script that keeps reading large arrays (a mesh's positions each frame) and drops them
// leaves the heap at a bounded size: collections come often enough to reuse the freed blocks.
TEST(Heap, ManyLargeArraysWithoutReferencesKeepTheHeapBounded) {
    constexpr uint64_t kPositions = 65535; // 768 KiB each
    Collect();
    const size_t before = HeapSize();
    for (int i = 0; i < 400; ++i) {
        auto* a = static_cast<Array<Position3>*>(NewArrayForFilling(ClassOf<Position3>(), kPositions));
        (*a)[0] = Position3{1, 2, 3};
        (*a)[kPositions - 1] = Position3{4, 5, 6};
    }
    // 300 MiB were allocated; the heap holds the arrays made between two collections and a few
    // that stay reachable by chance from the stack.
    EXPECT_LT(HeapSize(), before + (40u << 20)) << "heap grew from " << before;
}

namespace {
// Makes a 3 x 5 array held only by a handle, leaves it to collections while small objects of
// the bounds' size are made and dropped, and reads its lengths back.
template <class T>
void ExpectLengthsKeptAcrossCollections(const char* what) {
    uint32_t handle = GCHandleNew(NewArray2D<T>(3, 5));
    CollectAndFinalize();
    for (int i = 0; i < 2000; ++i) {
        NewArray<uint8_t>(1)->maxLength = 77;
        New<Counter>()->count = 77;
    }
    auto* a = static_cast<Array2D<T>*>(GCHandleTarget(handle));
    EXPECT_EQ(a->GetLength(0), 3) << what;
    EXPECT_EQ(a->GetLength(1), 5) << what;
    EXPECT_EQ(a->maxLength, 15u) << what;
    GCHandleFree(handle);
}
} // namespace

// The lengths of a [,] array live with its elements, so that they last as long as the array
// whether or not the collector scans it.
TEST(Heap, TwoDimensionalArraysKeepTheirLengthsAcrossCollections) {
    ExpectLengthsKeptAcrossCollections<float>("float");
    ExpectLengthsKeptAcrossCollections<uint8_t>("byte");
    ExpectLengthsKeptAcrossCollections<Position3>("struct without references");
    ExpectLengthsKeptAcrossCollections<Counter*>("class");
    auto* bytes = NewArray2D<uint8_t>(3, 3);
    for (int i = 0; i < 9; ++i) bytes->data()[i] = 0xFF;
    EXPECT_EQ(bytes->GetLength(0), 3) << "elements written up to their end";
    EXPECT_EQ(bytes->GetLength(1), 3);
    EXPECT_THROW(NewArray2D<float>(uint64_t{1} << 32, uint64_t{1} << 32), std::bad_alloc) << "lengths whose product wraps";
}

} // namespace rtest
