// System.Collections.Queue and Stack, the object collections over the generic storage.
#include "platform/script_runtime/corlib/Collections/Queue.h"
#include "platform/script_runtime/corlib/Collections/Stack.h"

namespace brevix {

ObjectQueue* ObjectQueue::Create(int32_t capacity) { return NewWithCapacity<ObjectQueue>(capacity); }

ObjectStack* ObjectStack::Create(int32_t capacity) { return NewWithCapacity<ObjectStack>(capacity); }

// Shares DescribeQueue with Queue<T>, so a member added there appears in both script classes.
BREVIX_DEFINE_CLASS(ObjectQueue, Object, kCorlibImageName, "System.Collections", "Queue", kTypePublic | kTypeSerializable) {
    DescribeQueue(d);
}

// The members come from StackStore<Object*>, as they do for Stack<Object*>; the two remain
// separate script classes with separate names.
BREVIX_DEFINE_CLASS(ObjectStack, Object, kCorlibImageName, "System.Collections", "Stack", kTypePublic | kTypeSerializable) {
    DescribeStack(d);
}

BREVIX_GENERIC_INSTANCE(Queue<Object*>)
BREVIX_GENERIC_INSTANCE(Stack<Object*>)

} // namespace brevix
