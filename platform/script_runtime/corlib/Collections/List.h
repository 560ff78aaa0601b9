/*
 * Keeps the elements packed at the front of one script array, with spare slots behind them. Growth
 * goes through EnsureCapacity to set_Capacity, which puts a new array in place of the old one, so
 * an array pointer taken from _items before an insertion may no longer be the list's storage
 * afterwards. Methods that change the contents raise _version, the number an enumerator is given
 * when it is made. The overloads taking a script delegate check it for null, wrap it in a lambda
 * and pass it to the template overload of the same name, which does the work.
 */
#pragma once
// System.Collections.Generic.List`1: a growable array of T.
//
// The script-field serializer reads lists by offset, so the declared fields keep this
// order: the constant DefaultCapacity, then `_items` (the script array, of which the
// first `_size` elements are the list), `_size` and `_version`.
//
// C++ callers use the members directly and iterate with range-for; a change to the list
// during iteration raises InvalidOperationException, as a script enumeration does.
// Searches and sorts take a script delegate or any C++ callable.
#include <algorithm>
#include <concepts>

#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"
#include "platform/script_runtime/corlib/Delegate.h"

namespace brevix {

// The rule that the methods keep is 0 <= _size <= get_Capacity(). Index checks compare with _size,
// not with the array's length, because the array may be longer than the list.
template <class T>
struct List : Object {
    // Null until a constructor has run; get_Capacity reads that as 0, so the growth path can still
    // supply an array.
    Array<T>* _items;
    int32_t _size;
    // Goes up with changes to the contents, and also on some calls that change nothing, such as
    // AddRange with an empty source or Clear on an empty list. A new capacity alone does not raise
    // it.
    int32_t _version;

    static constexpr int32_t DefaultCapacity = 4;

    // A new list with its constructor run.
    static List* Create(int32_t capacity = 0) { return NewWithCapacity<List>(capacity); }
    // An array of length 0, not null, so the other methods have an array to work with. The first
    // Add finds it full and moves to DefaultCapacity slots.
    void ctor() { _items = NewArray<T>(0); }
    void ctor_capacity(int32_t capacity) {
        if (capacity < 0) RaiseNeedNonNegative("capacity");
        _items = NewArray<T>(capacity);
    }

    int32_t get_Count() { return _size; }
    int32_t get_Capacity() { return _items ? _items->Count() : 0; }
    // Sets the exact length of the storage, so passing get_Count() trims the spare slots. A
    // negative value fails the same check as one below the size. The elements are copied before
    // _items is switched, since the old array is the only place that holds them.
    void set_Capacity(int32_t value) {
        if (value < _size) RaiseArgumentOutOfRange("value", "capacity was less than the current size.");
        if (_items != nullptr && value == _items->Count()) return;
        Array<T>* items = NewArray<T>(value);
        CopyElements(_items, 0, items, 0, _size);
        _items = items;
    }

    T get_Item(int32_t index) {
        // The unsigned comparison covers both ends at once: -1 becomes 4294967295, which is above
        // any _size.
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size)) RaiseIndexOutOfCollection();
        return (*_items)[index];
    }
    void set_Item(int32_t index, T value) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size)) RaiseIndexOutOfCollection();
        (*_items)[index] = value;
        // Overwriting an element counts as a change too, so doing it inside a range-for over the
        // same list raises.
        ++_version;
    }

    // Storage grows only when every slot is taken. From an empty list the capacity goes 0, 4, 8,
    // 16, so the cost of copying spreads over many calls.
    void Add(T item) {
        if (_size == get_Capacity()) EnsureCapacity(_size + 1);
        (*_items)[_size++] = item;
        ++_version;
    }

    // Any script IEnumerable of T; lists and arrays are copied directly.
    void AddRange(IEnumerable* collection) {
        // Going through Object* is what allows the casts below: IEnumerable and List are separate
        // types, and static_cast can go down to List only from its base.
        Object* source = collection;
        if (source == nullptr) RaiseArgumentNull("collection");
        if (IsInstanceOf(source, StaticClass())) return AddRange(static_cast<List*>(source));
        if (IsInstanceOf(source, Array<T>::StaticClass())) return AddRange(static_cast<Array<T>*>(source));
        // The slow path: items arrive one at a time as objects, are unboxed and go through Add. If
        // the source raises midway, the items added before that stay in the list.
        ForEachInEnumerable(source, [this](Object* item) { Add(UnboxElement<T>(item)); });
    }
    void AddRange(List* other) {
        if (other == nullptr) RaiseArgumentNull("collection");
        // Read the count first: a list may be added to itself.
        int32_t count = other->_size;
        if (count > 0) {
            EnsureCapacity(_size + count);
            // other->_items is read after EnsureCapacity on purpose. When other is this list, the
            // call above may have replaced the array, and source and target are then both the new
            // one: [1,2] added to itself copies slots 0 and 1 to 2 and 3.
            CopyElements(other->_items, 0, _items, _size, count);
            _size += count;
        }
        ++_version;
    }
    void AddRange(Array<T>* array) {
        if (array == nullptr) RaiseArgumentNull("collection");
        int32_t count = array->Count();
        if (count > 0) {
            EnsureCapacity(_size + count);
            CopyElements(array, 0, _items, _size, count);
            _size += count;
        }
        ++_version;
    }

    // An index equal to _size is allowed and appends, hence > where get_Item has >=.
    void Insert(int32_t index, T item) {
        if (static_cast<uint32_t>(index) > static_cast<uint32_t>(_size))
            RaiseArgumentOutOfRange("index", "Index must be within the bounds of the List.");
        if (_size == get_Capacity()) EnsureCapacity(_size + 1);
        // The tail has to move before the new item is written, or the element at index would be
        // lost. Inserting at 1 into three elements moves two of them, from slots 1 and 2 to 2 and
        // 3; the growth check above made sure that slot 3 exists.
        MoveElements(_items, index, index + 1, _size - index);
        (*_items)[index] = item;
        ++_size;
        ++_version;
    }

    // Removes the first equal element only. RemoveAt checks the index again, which matters when
    // the comparison ran script code that shortened the list.
    bool Remove(T item) {
        int32_t index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size)) RaiseIndexOutOfCollection();
        // With the size lowered first, _size - index is the number of elements behind the removed
        // one, and _size is the slot left over. For five elements and index 1, three move down and
        // slot 4 is emptied, so that it no longer holds on to a reference.
        --_size;
        MoveElements(_items, index + 1, index, _size - index);
        (*_items)[_size] = T{};
        ++_version;
    }
    void RemoveRange(int32_t index, int32_t count) {
        CheckRange(_size, index, count);
        if (count == 0) return;
        // Same order as in RemoveAt. For six elements, index 1 and count 2, _size becomes 4, three
        // elements move from slot 3 to slot 1, and slots 4 and 5 are cleared.
        _size -= count;
        MoveElements(_items, index + count, index, _size - index);
        ClearElements(_items, _size, count);
        ++_version;
    }
    int32_t RemoveAll(Predicate<T>* match) {
        if (match == nullptr) RaiseArgumentNull("match");
        return RemoveAll([match](T item) { return match->Invoke(item); });
    }
    // The predicate may be script code that changes the list: every index is checked
    // against the live size and storage, so that stays memory-safe.
    template <class F>
        requires std::predicate<F&, T>
    int32_t RemoveAll(F match) {
        // Elements before the first match are already in place, so they are skipped without being
        // written. With no match the method returns here and leaves _version alone.
        int32_t kept = 0;
        while (kept < _size && !match(T((*_items)[kept]))) ++kept;
        if (kept >= _size) return 0;
        // kept is the next slot to fill and current the next element to test. Removing the even
        // numbers from [1,2,3,4] starts with kept 1 and current 2, writes 3 to slot 1, skips 4,
        // and ends with kept 2 and two slots to clear.
        int32_t current = kept + 1;
        while (current < _size) {
            while (current < _size && match(T((*_items)[current]))) ++current;
            // Tested again because the loop above also ends when it runs out of elements, or when
            // the predicate has shortened the list.
            if (current < _size) {
                T item = (*_items)[current++];
                (*_items)[kept++] = item;
            }
        }
        // A predicate that shortened the list can leave _size below kept; the count is then 0, not
        // negative.
        int32_t removed = _size > kept ? _size - kept : 0;
        ClearElements(_items, kept, removed);
        _size -= removed;
        ++_version;
        return removed;
    }

    // Slots past the count are never read, so only references are cleared (for the collector to
    // let go of them); lists of numbers and reference-free structs just forget their count.
    void Clear() {
        // The array itself stays, so a list that is cleared and refilled does not allocate again
        // until it outgrows its old capacity.
        if (ElementsMayHoldReferences()) ClearElements(_items, 0, _size);
        _size = 0;
        ++_version;
    }
    // Numbers, enums and pointers are settled at compile time; only for other value types is the
    // runtime class asked.
    static bool ElementsMayHoldReferences() {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            return false;
        else if constexpr (std::is_pointer_v<T>)
            return true;
        else
            return ClassOf<T>()->hasReferences;
    }

    bool Contains(T item) { return IndexOf(item) >= 0; }
    int32_t IndexOf(T item) {
        // _size is read again on each pass, because ElementEquals may run script code that changes
        // the list.
        for (int32_t i = 0; i < _size; ++i)
            if (ElementEquals(T((*_items)[i]), item)) return i;
        return -1;
    }

    T Find(Predicate<T>* match) {
        if (match == nullptr) RaiseArgumentNull("match");
        return Find([match](T item) { return match->Invoke(item); });
    }
    template <class F>
        requires std::predicate<F&, T>
    T Find(F match) {
        for (int32_t i = 0; i < _size; ++i) {
            // The copy makes sure that the element returned is the one that was tested, even if
            // the predicate overwrites the slot.
            T item = (*_items)[i];
            if (match(item)) return item;
        }
        // No match gives T{}, which for a List<int32_t> looks the same as finding a 0. FindIndex,
        // with its -1, tells the two apart.
        return T{};
    }
    int32_t FindIndex(Predicate<T>* match) {
        if (match == nullptr) RaiseArgumentNull("match");
        return FindIndex([match](T item) { return match->Invoke(item); });
    }
    template <class F>
        requires std::predicate<F&, T>
    int32_t FindIndex(F match) {
        for (int32_t i = 0; i < _size; ++i)
            if (match(T((*_items)[i]))) return i;
        return -1;
    }
    // The result is a new list in the same order, empty rather than null when nothing matches.
    List* FindAll(Predicate<T>* match) {
        if (match == nullptr) RaiseArgumentNull("match");
        return FindAll([match](T item) { return match->Invoke(item); });
    }
    template <class F>
        requires std::predicate<F&, T>
    List* FindAll(F match) {
        List* found = Create();
        for (int32_t i = 0; i < _size; ++i) {
            T item = (*_items)[i];
            if (match(item)) found->Add(item);
        }
        return found;
    }
    // A null delegate is caught by FindIndex.
    bool Exists(Predicate<T>* match) { return FindIndex(match) >= 0; }
    template <class F>
        requires std::predicate<F&, T>
    bool Exists(F match) {
        return FindIndex(match) >= 0;
    }

    // Numbers by value, strings ordinally, other objects through CompareTo(object).
    void Sort() {
        Sort([](const T& a, const T& b) { return ElementCompare(a, b); });
    }
    void Sort(Comparison<T>* comparison) {
        if (comparison == nullptr) RaiseArgumentNull("comparison");
        Sort([comparison](T a, T b) { return comparison->Invoke(a, b); });
    }
    template <class F>
        requires std::is_invocable_r_v<int32_t, F&, T, T>
    void Sort(F compare) {
        SortArrayRange(_items, 0, _size, compare);
        // Raised even for a list that was already in order, as the elements are not compared with
        // their old places.
        ++_version;
    }

    void Reverse() {
        // The size test also keeps _items from being dereferenced when it is null.
        if (_size > 1) std::reverse(_items->data(), _items->data() + _size);
        ++_version;
    }

    // The array is a new one of exactly _size elements, without the spare slots. Elements that are
    // references still point to the same objects.
    Array<T>* ToArray() {
        auto* array = NewArray<T>(_size);
        CopyElements(_items, 0, array, 0, _size);
        return array;
    }
    List* GetRange(int32_t index, int32_t count) {
        CheckRange(_size, index, count);
        List* range = Create(count);
        CopyElements(_items, index, range->_items, 0, count);
        // CopyElements writes to the array only, so the new list has to be told its size.
        range->_size = count;
        return range;
    }

    IEnumerator* GetEnumerator() { return NewEnumerator(this, _version); }

    // ---- C++ iteration ----
    static T ItemAt(List* list, int32_t position) { return (*list->_items)[position]; }
    // A list has no gaps, so the next position is simply the next index; the HashStore method of
    // this name has free entries to skip.
    int32_t NextPosition(int32_t position) const { return position + 1; }
    using Iterator = CheckedIterator<List, &List::ItemAt>;
    Iterator begin() { return Iterator(this, 0); }
    // Range-for calls this once, so the end is the size at the start of the loop.
    Iterator end() { return Iterator(this, _size); }

    // Doubles the capacity, or goes straight to min when that is more: capacity 10 with min 11
    // gives 20, capacity 4 with min 20 gives 20. It returns at once when there is room, so callers
    // need not test first.
    void EnsureCapacity(int32_t min) {
        int32_t capacity = get_Capacity();
        if (capacity >= min) return;
        // Computed in 64 bits, since doubling a capacity of 2^30 or more would overflow int32_t.
        int64_t grown = capacity == 0 ? DefaultCapacity : int64_t{capacity} * 2;
        if (grown > 0x7FEFFFFF) grown = 0x7FEFFFFF;
        // Comes after the upper limit, so a min above that limit is still requested.
        if (grown < min) grown = min;
        set_Capacity(static_cast<int32_t>(grown));
    }

    static Class* StaticClass() {
        // Built on the first call and then reused; each T has its own static, and so its own
        // class.
        static Class* const k = GenericInstance<List, Object>(kCorlibImageName, "System.Collections.Generic", "List`1",
                                                              kTypePublic | kTypeSerializable, {ClassOf<T>()});
        return k;
    }

    // Lists what scripts can see. Where a name is overloaded, the static_cast picks the one
    // overload to register, since the bare member address would be ambiguous; the template
    // overloads and the direct AddRange forms remain for C++ callers.
    static void BrevixDescribe(ClassBuilder<List>& d) {
        d.AddConstant("DefaultCapacity", TypeOf<int32_t>(), DefaultCapacity, kFieldPrivate);
        d.AddField("_items", &List::_items, kFieldPrivate);
        d.AddField("_size", &List::_size, kFieldPrivate);
        d.AddField("_version", &List::_version, kFieldPrivate);
        d.AddInterface(IEnumerable::StaticClass());
        d.template AddCtor<&List::ctor>();
        d.template AddCtor<&List::ctor_capacity>(kMethodPublic, {"capacity"});
        d.template AddMethod<&List::get_Count>("get_Count");
        d.template AddMethod<&List::get_Capacity>("get_Capacity");
        d.template AddMethod<&List::set_Capacity>("set_Capacity", kMethodPublic, {"value"});
        d.template AddMethod<&List::get_Item>("get_Item", kMethodPublic, {"index"});
        d.template AddMethod<&List::set_Item>("set_Item", kMethodPublic, {"index", "value"});
        d.template AddMethod<&List::Add>("Add", kMethodPublic, {"item"});
        d.template AddMethod<static_cast<void (List::*)(IEnumerable*)>(&List::AddRange)>("AddRange", kMethodPublic,
                                                                                        {"collection"});
        d.template AddMethod<&List::Insert>("Insert", kMethodPublic, {"index", "item"});
        d.template AddMethod<&List::Remove>("Remove", kMethodPublic, {"item"});
        d.template AddMethod<&List::RemoveAt>("RemoveAt", kMethodPublic, {"index"});
        d.template AddMethod<static_cast<int32_t (List::*)(Predicate<T>*)>(&List::RemoveAll)>("RemoveAll", kMethodPublic,
                                                                                             {"match"});
        d.template AddMethod<&List::RemoveRange>("RemoveRange", kMethodPublic, {"index", "count"});
        d.template AddMethod<&List::Clear>("Clear");
        d.template AddMethod<&List::Contains>("Contains", kMethodPublic, {"item"});
        d.template AddMethod<&List::IndexOf>("IndexOf", kMethodPublic, {"item"});
        d.template AddMethod<static_cast<T (List::*)(Predicate<T>*)>(&List::Find)>("Find", kMethodPublic, {"match"});
        d.template AddMethod<static_cast<int32_t (List::*)(Predicate<T>*)>(&List::FindIndex)>("FindIndex", kMethodPublic,
                                                                                             {"match"});
        d.template AddMethod<static_cast<List* (List::*)(Predicate<T>*)>(&List::FindAll)>("FindAll", kMethodPublic,
                                                                                         {"match"});
        d.template AddMethod<static_cast<bool (List::*)(Predicate<T>*)>(&List::Exists)>("Exists", kMethodPublic, {"match"});
        d.template AddMethod<static_cast<void (List::*)()>(&List::Sort)>("Sort");
        d.template AddMethod<static_cast<void (List::*)(Comparison<T>*)>(&List::Sort)>("Sort", kMethodPublic,
                                                                                     {"comparison"});
        d.template AddMethod<&List::Reverse>("Reverse");
        d.template AddMethod<&List::ToArray>("ToArray");
        d.template AddMethod<&List::GetRange>("GetRange", kMethodPublic, {"index", "count"});
        d.template AddMethod<&List::GetEnumerator>("GetEnumerator", kMethodPublic | kMethodVirtual | kMethodFinal);
    }
};

} // namespace brevix
