/*
 * Elements sit in a circular array: Enqueue writes at _tail, Dequeue takes from _head, and both
 * indices wrap at the array's end, so the remaining elements stay where they are. A full array is
 * replaced through SetCapacity, which lays the elements out from index 0 again. Contains, ToArray
 * and iteration work in logical positions counted from _head. Changes to the contents raise
 * _version, whose current value GetEnumerator passes to the new enumerator.
 */
#pragma once
// First-in first-out queues: System.Collections.Generic.Queue`1 (brevix::Queue<T>) and
// System.Collections.Queue of objects (brevix::ObjectQueue), on one circular buffer.
#include <algorithm>
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"

namespace brevix {

template <class T>
struct QueueStore : Object {
    // May still be null if no constructor has run: Enqueue takes null as capacity 0 and Clear
    // skips it.
    Array<T>* _array;
    int32_t _head;    // the next element out
    // Equals _head both when the queue is empty and when it is full, so only _size tells the two
    // apart.
    int32_t _tail;    // where the next element goes in
    int32_t _size;
    int32_t _version;

    void ctor() { _array = NewArray<T>(0); }
    void ctor_capacity(int32_t capacity) {
        if (capacity < 0) RaiseNeedNonNegative("capacity");
        _array = NewArray<T>(capacity);
    }

    int32_t get_Count() { return _size; }

    void Enqueue(T item) {
        int32_t capacity = _array ? _array->Count() : 0;
        if (_size == capacity) {
            // Doubles, but adds at least 4: 0 becomes 4, 3 becomes 7, 10 becomes 20. The sum is
            // done in 64 bits so that doubling a large capacity cannot overflow before the cap.
            int64_t grown = std::max<int64_t>(int64_t{capacity} * 2, int64_t{capacity} + 4);
            SetCapacity(static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX)));
        }
        (*_array)[_tail] = item;
        // Reads the length again, because the local capacity is out of date once the array has
        // grown.
        _tail = (_tail + 1) % _array->Count();
        ++_size;
        ++_version;
    }
    T Dequeue() {
        if (_size == 0) RaiseInvalidOperation("Queue empty.");
        // Taken before the slot is reset; the reset keeps the array from holding on to an element
        // that has left the queue.
        T item = (*_array)[_head];
        (*_array)[_head] = T{};
        _head = (_head + 1) % _array->Count();
        --_size;
        ++_version;
        return item;
    }
    T Peek() {
        if (_size == 0) RaiseInvalidOperation("Queue empty.");
        return (*_array)[_head];
    }
    bool Contains(T item) {
        // Only live positions are compared, so a search for null or zero does not match an emptied
        // slot.
        for (int32_t i = 0; i < _size; ++i)
            if (ElementEquals(ItemAt(this, i), item)) return true;
        return false;
    }
    void Clear() {
        // The live elements may wrap round the end, so the whole array is cleared. The capacity is
        // kept.
        if (_array) ClearElements(_array, 0, _array->Count());
        _head = _tail = _size = 0;
        ++_version;
    }
    // Oldest first.
    Array<T>* ToArray() {
        auto* array = NewArray<T>(_size);
        CopyOut(array);
        return array;
    }
    IEnumerator* GetEnumerator() { return NewEnumerator(this, _version); }

    // ---- C++ iteration, oldest first ----
    static T ItemAt(QueueStore* queue, int32_t position) {
        return (*queue->_array)[(queue->_head + position) % queue->_array->Count()];
    }
    int32_t NextPosition(int32_t position) const { return position + 1; }
    using Iterator = CheckedIterator<QueueStore, &QueueStore::ItemAt>;
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, _size); }

    void CopyOut(Array<T>* target) {
        // Also lets SetCapacity run while _array is null.
        if (_size == 0) return;
        // With 4 slots, _head 3 and _size 3, first is 1: slot 3 goes to target 0, then slots 0 and
        // 1 go to targets 1 and 2. Without a wrap the second copy has length 0.
        int32_t first = std::min(_size, _array->Count() - _head);
        CopyElements(_array, _head, target, 0, first);
        CopyElements(_array, 0, target, first, _size - first);
    }
    // The capacity must be at least _size. CopyOut reads the old _array and _head, so both are
    // replaced only after it.
    void SetCapacity(int32_t capacity) {
        auto* array = NewArray<T>(capacity);
        CopyOut(array);
        _array = array;
        _head = 0;
        // A full array has no slot at index _size, so the tail wraps: 4 elements in 4 slots give
        // 0, in 8 slots give 4.
        _tail = _size == capacity ? 0 : _size;
        ++_version;
    }

    // Self is the concrete class being described, so the fields inherited from the store are
    // registered as its own.
    template <class Self>
    static void DescribeQueue(ClassBuilder<Self>& d) {
        d.AddField("_array", AsMemberOf<Self>(&QueueStore::_array), kFieldPrivate);
        d.AddField("_head", AsMemberOf<Self>(&QueueStore::_head), kFieldPrivate);
        d.AddField("_tail", AsMemberOf<Self>(&QueueStore::_tail), kFieldPrivate);
        d.AddField("_size", AsMemberOf<Self>(&QueueStore::_size), kFieldPrivate);
        d.AddField("_version", AsMemberOf<Self>(&QueueStore::_version), kFieldPrivate);
        DescribeSequenceMembers<QueueStore>(d);
        d.template AddMethod<&QueueStore::Enqueue>("Enqueue", kMethodPublic, {"item"});
        d.template AddMethod<&QueueStore::Dequeue>("Dequeue");
    }
};

template <class T>
struct Queue : QueueStore<T> {
    // A new queue with its constructor run.
    static Queue* Create(int32_t capacity = 0) { return NewWithCapacity<Queue>(capacity); }
    static Class* StaticClass() {
        static Class* const k = GenericInstance<Queue, Object>(kCorlibImageName, "System.Collections.Generic", "Queue`1",
                                                               kTypePublic | kTypeSerializable, {ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<Queue>& d) { QueueStore<T>::DescribeQueue(d); }
};

struct ObjectQueue : QueueStore<Object*> {
    static ObjectQueue* Create(int32_t capacity = 0);
    BREVIX_CLASS(ObjectQueue)
};

} // namespace brevix
