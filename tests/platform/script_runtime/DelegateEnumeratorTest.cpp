// Delegates (combine, remove, order) and coroutine enumerators.
#include <gtest/gtest.h>

#include "tests/platform/script_runtime/TestClasses.h"

using namespace brevix;
using namespace rtest;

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
[[gnu::noinline]] void ClobberStack() {
    volatile char buffer[16384];
    for (auto& b : buffer) b = 0;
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
