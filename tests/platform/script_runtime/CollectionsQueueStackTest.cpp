// Queues and stacks, generic and of objects: order across growth and wrap-around,
// emptiness errors, enumeration.
#include <gtest/gtest.h>

#include <vector>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Collections/Queue.h"
#include "platform/script_runtime/corlib/Collections/Stack.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"

namespace rtest {
using namespace brevix;

namespace {

// The braces pick the iterator-pair constructor, because pointers cannot be taken as int32
// elements.
std::vector<int32_t> Elements(Array<int32_t>* array) { return {array->begin(), array->end()}; }

// Walks any collection the way script code does, through its enumerator object and boxed values.
// Comparing this with Items checks the script path against the C++ one. Each element must be a
// boxed int32.
std::vector<int32_t> ScriptEnumeration(Object* enumerable) {
    std::vector<int32_t> out;
    Object* e = GetEnumerator(enumerable);
    while (EnumeratorMoveNext(e)) out.push_back(*static_cast<int32_t*>(Unbox(EnumeratorCurrent(e))));
    return out;
}

} // namespace

TEST(Queue, FirstInFirstOutAcrossWrapAroundAndGrowth) {
    auto* queue = Queue<int32_t>::Create();
    for (int32_t v : {1, 2, 3}) queue->Enqueue(v);
    EXPECT_EQ(queue->Dequeue(), 1);
    EXPECT_EQ(queue->Dequeue(), 2);
    // One element is left after the two Dequeue calls, so these seven make eight. Growing has to
    // copy from the oldest element on, not from the start of the buffer, or the 3 would lose its
    // place at the front.
    for (int32_t v = 4; v <= 10; ++v) queue->Enqueue(v); // wraps in the first buffer, then grows
    EXPECT_EQ(queue->get_Count(), 8);
    EXPECT_EQ(queue->Peek(), 3);
    EXPECT_EQ(Items(queue), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10}));
    // ToArray, the C++ iteration and the script enumeration must agree on the order, oldest first,
    // wherever the elements lie in the buffer.
    EXPECT_EQ(Elements(queue->ToArray()), Items(queue));
    EXPECT_EQ(ScriptEnumeration(queue), Items(queue));
    EXPECT_TRUE(queue->Contains(10));
    EXPECT_FALSE(queue->Contains(2));
    std::vector<int32_t> out;
    while (queue->get_Count() > 0) out.push_back(queue->Dequeue());
    EXPECT_EQ(out, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10}));

    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one initializer list. The loop above has already
    // drained the queue.
    for (auto empty : {+[](Queue<int32_t>* q) { q->Dequeue(); }, +[](Queue<int32_t>* q) { q->Peek(); }}) {
        Raised r = RaisedBy([&] { empty(queue); });
        EXPECT_EQ(r.klass, InvalidOperationException::StaticClass());
        EXPECT_EQ(r.message, "Queue empty.");
    }
    // The queue has to remain usable after Clear: the next element in is the next one out, and the
    // 11 does not come back.
    queue->Enqueue(11);
    queue->Clear();
    EXPECT_EQ(queue->get_Count(), 0);
    queue->Enqueue(12);
    EXPECT_EQ(queue->Dequeue(), 12);
}

TEST(Stack, LastInFirstOut) {
    auto* stack = Stack<int32_t>::Create();
    for (int32_t v = 1; v <= 9; ++v) stack->Push(v);
    EXPECT_EQ(stack->Pop(), 9);
    EXPECT_EQ(stack->Peek(), 8);
    EXPECT_EQ(stack->get_Count(), 8);
    EXPECT_EQ(Items(stack), (std::vector<int32_t>{8, 7, 6, 5, 4, 3, 2, 1})); // top first
    // The array also has the top first, the reverse of the order in which the values were pushed.
    EXPECT_EQ(Elements(stack->ToArray()), Items(stack));
    EXPECT_EQ(ScriptEnumeration(stack), Items(stack));
    EXPECT_TRUE(stack->Contains(1));
    // The 9 was popped, so a search must stop at the live elements.
    EXPECT_FALSE(stack->Contains(9));
    stack->Clear();
    for (auto empty : {+[](Stack<int32_t>* s) { s->Pop(); }, +[](Stack<int32_t>* s) { s->Peek(); }}) {
        Raised r = RaisedBy([&] { empty(stack); });
        EXPECT_EQ(r.klass, InvalidOperationException::StaticClass());
        EXPECT_EQ(r.message, "Stack empty.");
    }
}

TEST(QueueAndStack, ObjectCollectionsReleaseWhatTheyGiveBack) {
    ObjectQueue* queue = ObjectQueue::Create();
    queue->Enqueue(NewStringUtf8("a"));
    queue->Enqueue(nullptr);
    // The box searched for below is another object with the same value, so Contains cannot go by
    // reference.
    queue->Enqueue(BoxValue(int32_t{7}));
    EXPECT_TRUE(queue->Contains(nullptr));
    EXPECT_TRUE(queue->Contains(BoxValue(int32_t{7}))); // by value
    EXPECT_EQ(ToUtf8(static_cast<String*>(queue->Dequeue())), "a");
    // "a" was the first element in, so it sat in slot 0. A reference left there would keep the
    // string alive after it was handed out.
    EXPECT_EQ((*queue->_array)[0], nullptr); // the slot no longer holds it

    ObjectStack* stack = ObjectStack::Create();
    stack->Push(NewStringUtf8("bottom"));
    stack->Push(NewStringUtf8("top"));
    EXPECT_EQ(ToUtf8(static_cast<String*>(stack->Pop())), "top");
    EXPECT_EQ((*stack->_array)[1], nullptr);
    EXPECT_TRUE(stack->Contains(NewStringUtf8("bottom")));

    // The non-generic classes carry neither an arity suffix nor an argument list in their names.
    EXPECT_EQ(ClassTypeName(ObjectQueue::StaticClass()), "System.Collections.Queue");
    EXPECT_EQ(ClassTypeName(ObjectStack::StaticClass()), "System.Collections.Stack");
    EXPECT_EQ(ClassTypeName(Queue<int32_t>::StaticClass()), "System.Collections.Generic.Queue`1<System.Int32>");
    for (Class* k : {ObjectQueue::StaticClass(), Queue<int32_t>::StaticClass()})
        for (const char* name : {"Enqueue", "Dequeue", "Peek", "Contains", "Clear", "ToArray", "get_Count"})
            EXPECT_NE(ClassFindMethod(k, name), nullptr) << name;
    for (Class* k : {ObjectStack::StaticClass(), Stack<int32_t>::StaticClass()})
        for (const char* name : {"Push", "Pop", "Peek", "Contains", "Clear", "ToArray", "get_Count"})
            EXPECT_NE(ClassFindMethod(k, name), nullptr) << name;
}

TEST(QueueAndStack, EnumerationNoticesChangesAndFeedsLists) {
    // Room for two and three elements to hold, so an explicit capacity is a starting size and not
    // a limit.
    auto* queue = Queue<int32_t>::Create(2);
    for (int32_t v : {5, 6, 7}) queue->Enqueue(v);
    Object* e = GetEnumerator(queue);
    ASSERT_TRUE(EnumeratorMoveNext(e));
    // Taking an element out invalidates the enumerator too. It leaves 6 and 7 for the list built
    // below.
    queue->Dequeue();
    EXPECT_EQ(RaisedBy([&] { EnumeratorMoveNext(e); }).klass, InvalidOperationException::StaticClass());
    auto* stack = Stack<int32_t>::Create();
    stack->Push(1);
    EXPECT_EQ(RaisedBy([&] {
        // The first pass pushes a second 1, and the following step raises. The stack therefore
        // holds 1, 1 from here on.
        for (int32_t v : *stack) stack->Push(v);
    }).klass, InvalidOperationException::StaticClass());

    // A list takes any script enumerable, in its enumeration order.
    auto* list = List<int32_t>::Create();
    list->AddRange(reinterpret_cast<IEnumerable*>(queue));
    list->AddRange(reinterpret_cast<IEnumerable*>(stack));
    std::vector<int32_t> items;
    for (int32_t v : *list) items.push_back(v);
    EXPECT_EQ(items, (std::vector<int32_t>{6, 7, 1, 1})); // the push made before the change was noticed stays
}

} // namespace rtest
