/*
 * Elements sit in a plain array with the bottom at index 0 and the top at _size - 1, so Push and
 * Pop touch only the end. Push moves everything to a larger array when the current one is full.
 * ToArray and C++ iteration go through ItemAt, which counts from the top, while Contains scans
 * from the bottom. Push, Pop and Clear raise _version, whose current value GetEnumerator passes
 * on.
 */
#pragma once
// Last-in first-out stacks: System.Collections.Generic.Stack`1 (brevix::Stack<T>) and
// System.Collections.Stack of objects (brevix::ObjectStack).
#include <algorithm>
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"

namespace brevix {

template <class T>
struct StackStore : Object {
    // Slots from _size upward hold no old elements: Pop and Clear reset the ones they give up.
    Array<T>* _array;
    int32_t _size;
    int32_t _version;

    void ctor() { _array = NewArray<T>(0); }
    void ctor_capacity(int32_t capacity) {
        if (capacity < 0) RaiseNeedNonNegative("capacity");
        _array = NewArray<T>(capacity);
    }

    int32_t get_Count() { return _size; }

    void Push(T item) {
        // A null array counts as capacity 0, so the first Push allocates even if no constructor
        // has run.
        int32_t capacity = _array ? _array->Count() : 0;
        if (_size == capacity) {
            // Capacities from empty run 4, 8, 16 and so on. Doubling in 64 bits keeps a large
            // capacity from overflowing before the cap is applied.
            auto* array = NewArray<T>(capacity == 0 ? 4 : std::min<int64_t>(int64_t{capacity} * 2, INT32_MAX));
            CopyElements(_array, 0, array, 0, _size);
            _array = array;
        }
        (*_array)[_size++] = item;
        ++_version;
    }
    T Pop() {
        if (_size == 0) RaiseInvalidOperation("Stack empty.");
        // _size drops first, so the same index then serves to reset the slot: with 3 elements,
        // slot 2 is read and then cleared.
        T item = (*_array)[--_size];
        (*_array)[_size] = T{};
        ++_version;
        return item;
    }
    T Peek() {
        if (_size == 0) RaiseInvalidOperation("Stack empty.");
        // Leaves _version alone, since nothing changes.
        return (*_array)[_size - 1];
    }
    bool Contains(T item) {
        for (int32_t i = 0; i < _size; ++i)
            if (ElementEquals(T((*_array)[i]), item)) return true;
        return false;
    }
    void Clear() {
        // Clearing the live part is enough, because Pop has already reset the slots above it. The
        // capacity is kept.
        ClearElements(_array, 0, _size);
        _size = 0;
        ++_version;
    }
    // The top first, as they would be popped.
    Array<T>* ToArray() {
        auto* array = NewArray<T>(_size);
        // After pushing 1, 2, 3 the array holds 3, 2, 1, the reverse of the storage order.
        for (int32_t i = 0; i < _size; ++i) (*array)[i] = ItemAt(this, i);
        return array;
    }
    IEnumerator* GetEnumerator() { return NewEnumerator(this, _version); }

    // ---- C++ iteration, top first ----
    static T ItemAt(StackStore* stack, int32_t position) { return (*stack->_array)[stack->_size - 1 - position]; }
    int32_t NextPosition(int32_t position) const { return position + 1; }
    using Iterator = CheckedIterator<StackStore, &StackStore::ItemAt>;
    // Position 0 is the top, at index _size - 1, so a Push or Pop changes which element a position
    // means.
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, _size); }

    // Self is the concrete class, so the inherited store fields are registered as members of it.
    template <class Self>
    static void DescribeStack(ClassBuilder<Self>& d) {
        d.AddField("_array", AsMemberOf<Self>(&StackStore::_array), kFieldPrivate);
        d.AddField("_size", AsMemberOf<Self>(&StackStore::_size), kFieldPrivate);
        d.AddField("_version", AsMemberOf<Self>(&StackStore::_version), kFieldPrivate);
        DescribeSequenceMembers<StackStore>(d);
        d.template AddMethod<&StackStore::Push>("Push", kMethodPublic, {"item"});
        d.template AddMethod<&StackStore::Pop>("Pop");
    }
};

template <class T>
struct Stack : StackStore<T> {
    // A new stack with its constructor run.
    static Stack* Create(int32_t capacity = 0) { return NewWithCapacity<Stack>(capacity); }
    static Class* StaticClass() {
        static Class* const k = GenericInstance<Stack, Object>(kCorlibImageName, "System.Collections.Generic", "Stack`1",
                                                               kTypePublic | kTypeSerializable, {ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<Stack>& d) { StackStore<T>::DescribeStack(d); }
};

struct ObjectStack : StackStore<Object*> {
    static ObjectStack* Create(int32_t capacity = 0);
    BREVIX_CLASS(ObjectStack)
};

} // namespace brevix
