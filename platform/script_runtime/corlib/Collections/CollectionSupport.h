#pragma once
// What the collections share: the default equality, hashing and ordering of elements
// (as the class library's default comparers see them), the sort, iteration for C++
// callers that notices changes, enumerators for script callers, and the errors.
#include <bit>
#include <concepts>
#include <cstring>
#include <type_traits>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace brevix {

// ---- Errors ------------------------------------------------------------------------

// InvalidOperationException: the collection changed under an enumeration.
[[noreturn]] void RaiseCollectionModified();
// ArgumentOutOfRangeException: an index outside [0, count).
[[noreturn]] void RaiseIndexOutOfCollection(const char* paramName = "index");
// ArgumentOutOfRangeException: "Non-negative number required."
[[noreturn]] void RaiseNeedNonNegative(const char* paramName);
// ArgumentException: an (offset, count) pair that does not fit the collection or array.
[[noreturn]] void RaiseInvalidOffsetLength();
// InvalidOperationException: a hash chain that never ends, which only a change from
// inside a key's Equals or GetHashCode (or from another thread) can cause.
[[noreturn]] void RaiseConcurrentChange();
// Checks an (index, count) range of a collection or array of `length` elements.
void CheckRange(int64_t length, int32_t index, int32_t count, const char* indexName = "index",
                const char* countName = "count");

// ---- Default equality, hashing and ordering ---------------------------------------

// Comparer<object>.Default: strings ordinally, anything else through its
// CompareTo(object). ArgumentException when neither side is comparable.
int32_t ObjectCompare(Object* a, Object* b);

template <class T>
Object* BoxElement(const T& value) {
    if constexpr (kIsScriptReference<T>) return value;
    else return BoxValue(value);
}

// The element from a boxed object: InvalidCastException when it is of another class,
// NullReferenceException when a value is unboxed from null.
template <class T>
T UnboxElement(Object* object) {
    if constexpr (kIsScriptReference<T>) {
        if (object != nullptr && !IsInstanceOf(object, ClassOf<T>())) RaiseInvalidCast();
        return static_cast<T>(object);
    } else {
        if (object == nullptr) RaiseNullReference();
        if (object->klass != ClassOf<T>()) RaiseInvalidCast();
        return *static_cast<T*>(Unbox(object));
    }
}

// Numbers (and bools and chars) answer as their primitives do: NaN equals NaN and sorts
// first, both zeros hash alike.
template <class T>
bool ElementEquals(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>) return Primitive<T>::Equals(a, b);
    else if constexpr (std::is_enum_v<T>) return a == b;
    else if constexpr (std::is_same_v<T, String*>) return Strings::Equals(a, b);
    else if constexpr (kIsScriptReference<T>) return DefaultEquals(a, b);
    else return DefaultEquals(BoxValue(a), BoxValue(b));
}

template <class T>
int32_t ElementHash(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) return Primitive<T>::GetHashCode(v);
    else if constexpr (std::is_enum_v<T>) return ElementHash(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_same_v<T, String*>) return v ? Strings::GetHashCode(v) : 0;
    else if constexpr (kIsScriptReference<T>) return v ? ObjectGetHashCode(v) : 0;
    else return ObjectGetHashCode(BoxValue(v));
}

// Strings order ordinally here, as the collections' default comparer orders them.
template <class T>
int32_t ElementCompare(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>) return Primitive<T>::CompareTo(a, b);
    else if constexpr (std::is_enum_v<T>)
        return ElementCompare(static_cast<std::underlying_type_t<T>>(a), static_cast<std::underlying_type_t<T>>(b));
    else if constexpr (std::is_same_v<T, String*>) return Strings::CompareOrdinal(a, b);
    else if constexpr (kIsScriptReference<T>) return ObjectCompare(a, b);
    else return ObjectCompare(BoxValue(a), BoxValue(b));
}

// ---- Sort --------------------------------------------------------------------------

namespace detail {

// An introspective sort over elements [lo, hi] of a script array. Every loop is bounded
// by the indices, so a comparer that contradicts itself leaves the elements in some
// order but never reads outside the range nor runs forever. The array is held by the
// caller for the whole sort even if a comparer replaces the collection's storage.
template <class T, class Compare>
class IntroSorter {
public:
    IntroSorter(Array<T>* keys, Compare& compare) : keys_(keys), compare_(compare) {}

    void Sort(int32_t lo, int32_t hi) {
        int32_t n = hi - lo + 1;
        if (n < 2) return;
        Run(lo, hi, 2 * (std::bit_width(static_cast<uint32_t>(n)) + 1));
    }

private:
    T& At(int32_t i) { return (*keys_)[i]; }
    void Swap(int32_t i, int32_t j) {
        T t = At(i);
        At(i) = At(j);
        At(j) = t;
    }
    void SwapIfGreater(int32_t i, int32_t j) {
        if (i != j && compare_(At(i), At(j)) > 0) Swap(i, j);
    }

    void Run(int32_t lo, int32_t hi, int32_t depthLimit) {
        while (hi > lo) {
            int32_t size = hi - lo + 1;
            if (size <= 16) {
                if (size == 2) {
                    SwapIfGreater(lo, hi);
                } else if (size == 3) {
                    SwapIfGreater(lo, hi - 1);
                    SwapIfGreater(lo, hi);
                    SwapIfGreater(hi - 1, hi);
                } else {
                    InsertionSort(lo, hi);
                }
                return;
            }
            if (depthLimit == 0) {
                HeapSort(lo, hi);
                return;
            }
            --depthLimit;
            int32_t p = Partition(lo, hi);
            Run(p + 1, hi, depthLimit);
            hi = p - 1;
        }
    }

    int32_t Partition(int32_t lo, int32_t hi) {
        int32_t middle = lo + ((hi - lo) >> 1);
        SwapIfGreater(lo, middle);
        SwapIfGreater(lo, hi);
        SwapIfGreater(middle, hi);
        T pivot = At(middle);
        Swap(middle, hi - 1);
        int32_t left = lo, right = hi - 1;
        while (left < right) {
            while (left < hi - 1 && compare_(At(++left), pivot) < 0) {}
            while (right > lo && compare_(pivot, At(--right)) < 0) {}
            if (left >= right) break;
            Swap(left, right);
        }
        if (left != hi - 1) Swap(left, hi - 1);
        return left;
    }

    void InsertionSort(int32_t lo, int32_t hi) {
        for (int32_t i = lo; i < hi; ++i) {
            int32_t j = i;
            T t = At(i + 1);
            while (j >= lo && compare_(t, At(j)) < 0) {
                At(j + 1) = At(j);
                --j;
            }
            At(j + 1) = t;
        }
    }

    void HeapSort(int32_t lo, int32_t hi) {
        int32_t n = hi - lo + 1;
        for (int32_t i = n >> 1; i >= 1; --i) DownHeap(i, n, lo);
        for (int32_t i = n; i > 1; --i) {
            Swap(lo, lo + i - 1);
            DownHeap(1, i - 1, lo);
        }
    }

    void DownHeap(int32_t i, int32_t n, int32_t lo) {
        T d = At(lo + i - 1);
        while (i <= n >> 1) {
            int32_t child = 2 * i;
            if (child < n && compare_(At(lo + child - 1), At(lo + child)) < 0) ++child;
            if (!(compare_(d, At(lo + child - 1)) < 0)) break;
            At(lo + i - 1) = At(lo + child - 1);
            i = child;
        }
        At(lo + i - 1) = d;
    }

    Array<T>* keys_;
    Compare& compare_;
};

[[noreturn]] void RaiseComparerFailed(const ScriptException& cause);

} // namespace detail

// Sorts `count` elements of the array from `index` with `compare(a, b)` (negative, zero,
// positive). A script exception from the comparer comes out as InvalidOperationException
// with the comparer's exception inside, as the class library reports it.
template <class T, class Compare>
void SortArrayRange(Array<T>* keys, int32_t index, int32_t count, Compare compare) {
    if (keys == nullptr || count < 2) return;
    try {
        detail::IntroSorter<T, Compare>(keys, compare).Sort(index, index + count - 1);
    } catch (const ScriptException& e) {
        detail::RaiseComparerFailed(e);
    }
}

// ---- Iteration ---------------------------------------------------------------------

// A C++ iterator over a collection that has a `_version` and a `NextPosition(int32_t)`:
// `Get(owner, position)` reads the element. Advancing after the collection changed
// raises the same InvalidOperationException as a script enumeration.
template <class Owner, auto Get>
class CheckedIterator {
public:
    using value_type = decltype(Get(static_cast<Owner*>(nullptr), 0));

    CheckedIterator(Owner* owner, int32_t position) : owner_(owner), position_(position), version_(owner->_version) {}

    value_type operator*() const { return Get(owner_, position_); }
    CheckedIterator& operator++() {
        if (owner_->_version != version_) RaiseCollectionModified();
        position_ = owner_->NextPosition(position_);
        return *this;
    }
    bool operator==(const CheckedIterator& other) const { return position_ == other.position_; }
    int32_t position() const { return position_; }
    int32_t version() const { return version_; }

private:
    Owner* owner_;
    int32_t position_;
    int32_t version_;
};

// The script enumeration of a collection: the C++ iteration of `owner` with each element
// boxed by `box`. The version is the one seen by GetEnumerator, so a change before the
// first MoveNext is noticed too.
// The iterators name their collection's inline accessor, which a shared build compiles with
// hidden visibility (-fvisibility-inlines-hidden), and GCC gives the coroutine's frame type,
// which holds them, default visibility and warns of the mismatch. The frame is never seen
// outside this function's own code, so nothing is exported wrongly.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#endif
template <class Owner, class Box>
Enumerator EnumerateBoxed(Owner* owner, int32_t version, Box box) {
    auto it = owner->begin();
    auto end = owner->end();
    if (it.version() != version) RaiseCollectionModified();
    for (; it != end; ++it) co_yield box(*it);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The enumerator that GetEnumerator hands to script code: the elements of the owner's
// C++ iteration, boxed.
template <class Owner>
IEnumerator* NewEnumerator(Owner* owner, int32_t version) {
    using Value = typename decltype(owner->begin())::value_type;
    return EnumerateBoxed(owner, version, [](const Value& v) { return BoxElement(v); }).AsEnumerator();
}

// Runs `f` with each element (boxed) of a script IEnumerable, disposing of the
// enumerator afterwards as a foreach would.
template <class F>
void ForEachInEnumerable(Object* enumerable, F f) {
    Object* e = GetEnumerator(enumerable);
    try {
        while (EnumeratorMoveNext(e)) f(EnumeratorCurrent(e));
    } catch (...) {
        // The enumeration's own exception is the one to report, not one from disposing.
        try {
            DisposeObject(e);
        } catch (...) {
        }
        throw;
    }
    DisposeObject(e);
}

// The smallest prime at least `min` (and at least 3): the sizes of hash tables.
int32_t HashPrime(int32_t min);

// A member of a C++ base, as a member of the script class built on it: the class
// builder's AddField takes members of the described class only.
template <class Derived, class Base, class F>
constexpr F Derived::*AsMemberOf(F Base::*member) {
    return member;
}

// ---- Construction and description -------------------------------------------------

// A new collection of class C with its constructor run, as `new C(capacity)` would.
template <class C>
C* NewWithCapacity(int32_t capacity) {
    C* collection = New<C>();
    collection->ctor_capacity(capacity);
    return collection;
}

// The members that the queues and stacks share, described for the script class Self
// over the C++ storage Store.
template <class Store, class Self>
void DescribeSequenceMembers(ClassBuilder<Self>& d) {
    d.AddInterface(IEnumerable::StaticClass());
    d.template AddCtor<&Store::ctor>();
    d.template AddCtor<&Store::ctor_capacity>(kMethodPublic, {"capacity"});
    d.template AddMethod<&Store::get_Count>("get_Count");
    d.template AddMethod<&Store::Peek>("Peek");
    d.template AddMethod<&Store::Contains>("Contains", kMethodPublic, {"item"});
    d.template AddMethod<&Store::Clear>("Clear");
    d.template AddMethod<&Store::ToArray>("ToArray");
    d.template AddMethod<&Store::GetEnumerator>("GetEnumerator", kMethodPublic | kMethodVirtual | kMethodFinal);
}

// ---- Storage -----------------------------------------------------------------------

// Moves `count` elements within a script array (the ranges may overlap).
template <class T>
void MoveElements(Array<T>* array, int32_t from, int32_t to, int32_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count > 0) std::memmove(array->data() + to, array->data() + from, static_cast<size_t>(count) * sizeof(T));
}

template <class T>
void CopyElements(const Array<T>* source, int32_t from, Array<T>* target, int32_t to, int32_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count > 0)
        std::memmove(target->data() + to, source->data() + from, static_cast<size_t>(count) * sizeof(T));
}

// Clears elements so that the collector does not keep what they referred to.
template <class T>
void ClearElements(Array<T>* array, int32_t from, int32_t count) {
    if (count > 0) std::memset(static_cast<void*>(array->data() + from), 0, static_cast<size_t>(count) * sizeof(T));
}

} // namespace brevix
