// Delegates (combine, remove, order) and coroutine enumerators.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/platform/script_runtime/RuntimeTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

namespace {
Notify* Bind(Listener* target) {
    return NewDelegate<Notify>(target, ClassFindMethod(Listener::StaticClass(), "OnValue"));
}
Notify* Combine(Delegate* a, Delegate* b) { return static_cast<Notify*>(Delegate::Combine(a, b)); }
Notify* Remove(Delegate* a, Delegate* b) { return static_cast<Notify*>(Delegate::Remove(a, b)); }
} // namespace

TEST(Delegates, InvokeInOrderOfAdditionAndRemoveTheLastEqualHandler) {
    auto* first = New<Listener>();
    auto* second = New<Listener>();
    Notify* a = Bind(first);
    Notify* b = Bind(second);
    // first, second, first again: the list keeps duplicates in order.
    Notify* all = Combine(Combine(a, b), Bind(first));
    EXPECT_EQ(all->GetInvocationList()->Count(), 3);
    all->Invoke(4);
    EXPECT_EQ(first->total, 44);
    EXPECT_EQ(second->total, 4);

    // Removing an equal (not identical) handler takes out the last occurrence.
    Notify* removed = Remove(all, Bind(first));
    Array<Delegate*>* list = removed->GetInvocationList();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ((*list)[0]->m_target, first);
    EXPECT_EQ((*list)[1]->m_target, second);

    EXPECT_EQ(Remove(a, a), nullptr);
    EXPECT_EQ(Remove(removed, Bind(New<Listener>())), removed); // not present: unchanged
    EXPECT_EQ(Combine(nullptr, a), a);
    EXPECT_TRUE(Bind(first)->Equals(a));
    EXPECT_EQ(a->get_Target(), first);
    EXPECT_EQ(ToUtf8(a->get_Method()->get_Name()), "OnValue");
}

TEST(Delegates, RemovingARunTakesOutItsLastOccurrence) {
    auto* a = New<Listener>();
    auto* b = New<Listener>();
    auto* c = New<Listener>();
    // a b c b c, less (b c), leaves a b c.
    Notify* all = Combine(Combine(Combine(Combine(Bind(a), Bind(b)), Bind(c)), Bind(b)), Bind(c));
    Notify* run = Combine(Bind(b), Bind(c));
    Notify* left = Remove(all, run);
    Array<Delegate*>* list = left->GetInvocationList();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ((*list)[0]->m_target, a);
    EXPECT_EQ((*list)[1]->m_target, b);
    EXPECT_EQ((*list)[2]->m_target, c);
    EXPECT_EQ(left->m_target, c); // a combined delegate names its last entry
    // The source is unchanged: delegates are immutable.
    EXPECT_EQ(all->GetInvocationList()->Count(), 5);
}

TEST(Delegates, StaticMethodsTypeChecksAndReflectionInvoke) {
    Listener::s_staticTotal = 0;
    auto* d = NewDelegate<Notify>(nullptr, ClassFindMethod(Listener::StaticClass(), "OnStatic"));
    d->Invoke(5);
    EXPECT_EQ(Listener::s_staticTotal, 5);
    auto* args = NewArray<Object*>(1);
    (*args)[0] = BoxValue<int32_t>(6);
    d->DynamicInvoke(args);
    EXPECT_EQ(Listener::s_staticTotal, 11);
    // A method whose signature differs from the delegate's is refused.
    EXPECT_THROW(NewDelegate<Notify>(New<Counter>(), ClassFindMethod(Counter::StaticClass(), "Fail")), ScriptException);
    EXPECT_THROW(NewDelegate<Notify>(nullptr, ClassFindMethod(Listener::StaticClass(), "OnValue")), ScriptException);
    // Delegates of different classes do not combine.
    auto* action = NewDelegate<Action>(New<Counter>(), ClassFindMethod(Counter::StaticClass(), "Nothing"));
    EXPECT_THROW(Delegate::Combine(d, action), ScriptException);
}

namespace {
// The callback of asynchronous calls: records the thread it ran on and the call's state.
struct AsyncWatcher : Object {
    static inline std::atomic<int> s_calls{0};
    static inline std::thread::id s_thread;
    static inline Object* s_state = nullptr;
    static void Done(IAsyncResult* result) {
        s_thread = std::this_thread::get_id();
        s_state = static_cast<AsyncResult*>(static_cast<Object*>(result))->get_AsyncState();
        s_calls.fetch_add(1);
    }
    BREVIX_CLASS(AsyncWatcher)
};
} // namespace

BREVIX_DEFINE_CLASS(AsyncWatcher, Object, kImage, "Tests", "AsyncWatcher", kTypePublic) {
    d.AddMethod<&AsyncWatcher::Done>("Done", kMethodPublic, {"result"});
}

// BeginInvoke returns at once and the call runs on the runtime's own thread; EndInvoke
// waits for it and gives its result or raises what it raised, once per call; the callback
// runs on that thread with the call's state.
TEST(Delegates, BeginInvokeRunsTheCallElsewhereAndEndInvokeEndsIt) {
    auto* twice = NewDelegate<FuncOf<int32_t, int32_t>>(nullptr, ClassFindMethod(Counter::StaticClass(), "Twice"));
    auto* callback = NewDelegate<AsyncCallback>(nullptr, ClassFindMethod(AsyncWatcher::StaticClass(), "Done"));
    Object* state = NewStringUtf8("state");
    AsyncWatcher::s_calls = 0;
    AsyncResult* result = twice->BeginInvoke(21, callback, state);
    EXPECT_EQ(result->get_AsyncState(), state);
    EXPECT_FALSE(result->get_CompletedSynchronously());
    EXPECT_EQ(twice->EndInvoke(result), 42);
    EXPECT_TRUE(result->get_IsCompleted());
    while (AsyncWatcher::s_calls.load() == 0) std::this_thread::yield();
    EXPECT_NE(AsyncWatcher::s_thread, std::this_thread::get_id());
    EXPECT_EQ(AsyncWatcher::s_state, state);

    // A call that raises: EndInvoke raises it; a result is ended once, by its delegate.
    Counter* counter = New<Counter>();
    auto* fail = NewDelegate<ActionOf<String*>>(counter, ClassFindMethod(Counter::StaticClass(), "Fail"));
    AsyncResult* failing = fail->BeginInvoke(NewStringUtf8("refused"), nullptr, nullptr);
    try {
        fail->EndInvoke(failing);
        ADD_FAILURE() << "EndInvoke gave no exception";
    } catch (const ScriptException& exception) {
        EXPECT_EQ(exception.object()->klass, InvalidOperationException::StaticClass());
        EXPECT_NE(std::string(exception.what()).find("refused"), std::string::npos) << exception.what();
    }
    EXPECT_THROW(twice->EndInvoke(result), ScriptException) << "a second EndInvoke";
    EXPECT_THROW(fail->EndInvoke(twice->BeginInvoke(1, nullptr, nullptr)),
                 ScriptException)
        << "another delegate's call";
    EXPECT_THROW(twice->EndInvoke(nullptr), ScriptException);

    // Arguments and targets held only by the queued call survive a collection.
    auto* describe = NewDelegate<Func<String*>>(counter, ClassFindMethod(Counter::StaticClass(), "Describe"));
    AsyncResult* described = describe->BeginInvoke(nullptr, nullptr);
    Collect();
    EXPECT_EQ(ToUtf8(describe->EndInvoke(described)), "counter 0");
    // The delegate classes describe both forms.
    EXPECT_NE(ClassFindMethod(AsyncCallback::StaticClass(), "BeginInvoke", 3), nullptr);
    EXPECT_NE(ClassFindMethod(FuncOf<int32_t, int32_t>::StaticClass(), "EndInvoke", 1), nullptr);
}

namespace {
Enumerator Countdown(int32_t from) {
    for (int32_t i = from; i > 0; --i) co_yield BoxValue(i);
}
Enumerator Failing() {
    co_yield nullptr;
    RaiseInvalidOperation("stopped");
}
Enumerator HoldsLocal() {
    DestructionCounter local;
    co_yield nullptr;
    co_yield nullptr;
}
[[gnu::noinline]] void StartAndDrop() {
    Enumerator e = HoldsLocal();
    e.MoveNext();
}
} // namespace

TEST(Enumerators, CoroutineBodiesAnswerMoveNextAndCurrent) {
    Enumerator e = Countdown(3);
    EXPECT_TRUE(IsInstanceOf(e.AsObject(), IEnumerator::StaticClass()));
    EXPECT_TRUE(IsInstanceOf(e.AsObject(), IDisposable::StaticClass()));
    std::vector<int32_t> seen;
    while (e.MoveNext()) seen.push_back(*static_cast<int32_t*>(Unbox(e.Current())));
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(e.Current(), nullptr);
    // Through the runtime, as the engine's coroutine scheduler calls it.
    Enumerator viaInvoke = Countdown(1);
    const Method* moveNext = ClassFindMethod(IEnumerator::StaticClass(), "MoveNext");
    Object* more = Invoke(moveNext, viaInvoke.AsObject(), nullptr, nullptr);
    EXPECT_TRUE(*static_cast<bool*>(Unbox(more)));
}

TEST(Enumerators, ExceptionsInTheBodyReachTheCallerOfMoveNext) {
    Enumerator e = Failing();
    EXPECT_TRUE(e.MoveNext());
    Object* exception = nullptr;
    Invoke(ClassFindMethod(IEnumerator::StaticClass(), "MoveNext"), e.AsObject(), nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ExceptionMessage(static_cast<Exception*>(exception)), "stopped");
    EXPECT_FALSE(e.MoveNext()); // finished after the failure
}

TEST(Enumerators, UnfinishedBodiesUnwindTheirLocalsOnDisposeOrCollection) {
    DestructionCounter::Count() = 0;
    Enumerator e = HoldsLocal();
    e.MoveNext();
    DisposeObject(e.AsObject());
    EXPECT_EQ(DestructionCounter::Count(), 1);
    EXPECT_FALSE(e.MoveNext());

    DestructionCounter::Count() = 0;
    for (int i = 0; i < 20; ++i) StartAndDrop();
    ClobberStack();
    Collect();
    RunPendingFinalizers();
    EXPECT_GT(DestructionCounter::Count(), 10);
}

} // namespace rtest
