/*
 * Keeps elements in one block and runs their constructors and destructors itself, so slots from
 * m_Size up to the capacity hold no live objects. Methods that need room or must write to memory
 * the array does not own go through Reallocate, the one place that obtains storage. Single appends
 * and inserts reach it through Grow, which doubles; reserve, resizing and assign ask for an exact
 * count. Whenever storage moves, earlier pointers, references and iterators into the array become
 * invalid.
 */
#pragma once
// The engine's growable array on a memory label (default "DynamicArray"): element
// pointer, label, 64-bit size, 64-bit capacity whose top bit marks memory the array does
// not own. Such memory (elements read in place from a file's resource data, say) is
// copied into owned memory before the array grows and is never freed by the array.
// Growth doubles the capacity, at least to 1.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Allocator/MemoryManager.h"

// Alignment is passed to each allocation. By default it is 16, or the element's own alignment when
// that is larger, so a type aligned to 32 gets 32.
template <class T, size_t Alignment = (alignof(T) > 16 ? alignof(T) : 16)>
class dynamic_array
{
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    // Three external elements give m_Capacity 0x8000000000000003: capacity() masks the bit off and
    // returns 3, while owns_data() returns false.
    static constexpr uint64_t kNotOwnedBit = uint64_t(1) << 63;

    // Allocates nothing; storage comes with the first element or reservation.
    explicit dynamic_array(MemoryLabel label = kMemDynamicArray) : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0) {}
    dynamic_array(size_t count, const T& value, MemoryLabel label = kMemDynamicArray) : dynamic_array(label)
    {
        resize_initialized(count, value);
    }
    dynamic_array(std::initializer_list<T> values, MemoryLabel label = kMemDynamicArray) : dynamic_array(label)
    {
        reserve(values.size());
        for (const T& value : values)
            push_back(value);
    }
    // The copy uses the other array's label and has storage of its own, even when the other array
    // only points at external memory.
    dynamic_array(const dynamic_array& other) : dynamic_array(other.m_Label) { assign(other.begin(), other.end()); }
    // Ownership travels with the capacity's top bit. The source is left empty but keeps its label,
    // so it can be filled again.
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array()
    {
        DestroyRange(m_Data, m_Data + m_Size);
        if (owns_data())
            FreeWithLabel(m_Data, m_Label);
    }

    dynamic_array& operator=(const dynamic_array& other)
    {
        // Copies elements only; this array keeps its own label.
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            // The temporary takes the other array's storage, and the swap hands it this array's
            // old block and label. Its destructor then frees that block under the label it was
            // allocated with.
            dynamic_array moved(std::move(other));
            swap(moved);
        }
        return *this;
    }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return (size_t)m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return (size_t)(m_Capacity & ~kNotOwnedBit); }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel get_memory_label() const { return m_Label; }
    // Only while the array holds no memory of its own.
    void set_memory_label(MemoryLabel label) { m_Label = label; }

    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& front() const { return m_Data[0]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    void reserve(size_t count)
    {
        // External memory is copied even when the count already fits: reserve(4) on 8 external
        // elements makes an owned block of 8. reserve(0) leaves it external.
        if (count > capacity() || (!owns_data() && count > 0))
            Reallocate(count > capacity() ? count : capacity());
    }

    void push_back(const T& value)
    {
        // The ownership test matters after pop_back on external memory: there is a spare slot
        // then, but it must not be written.
        if (m_Size == capacity() || !owns_data())
        {
            // The value may live in this array: copy it before the storage moves.
            T copy(value);
            Grow(m_Size + 1);
            new (m_Data + m_Size) T(std::move(copy));
        }
        else
            new (m_Data + m_Size) T(value);
        ++m_Size;
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        // As in push_back, the arguments may refer to elements of this array, so the new element
        // is built before the storage moves.
        if (m_Size == capacity() || !owns_data())
        {
            T made(std::forward<Args>(args)...);
            Grow(m_Size + 1);
            new (m_Data + m_Size) T(std::move(made));
        }
        else
            new (m_Data + m_Size) T(std::forward<Args>(args)...);
        return m_Data[m_Size++];
    }

    // The array must not be empty, since the unsigned size would wrap below 0. The capacity stays.
    void pop_back()
    {
        --m_Size;
        m_Data[m_Size].~T();
    }

    // New elements are value-initialised (zero for plain types).
    void resize_initialized(size_t count, const T& value = T())
    {
        // Growth here is exact, not doubled: going from capacity 4 to 10 elements gives capacity
        // 10. Shrinking destroys the tail and keeps the storage.
        if (count > m_Size)
        {
            if (count > capacity() || !owns_data())
                Reallocate(count > capacity() ? count : capacity());
            for (size_t i = m_Size; i < count; ++i)
                new (m_Data + i) T(value);
        }
        else
            DestroyRange(m_Data + count, m_Data + m_Size);
        m_Size = count;
    }
    void resize(size_t count) { resize_initialized(count); }

    // New elements of plain types are left as the memory was.
    void resize_uninitialized(size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>, "only plain elements may stay uninitialised");
        // Shrinking external memory only lowers the size and writes nothing, so no copy is made.
        if (count > capacity() || (!owns_data() && count > m_Size))
            Reallocate(count > capacity() ? count : capacity());
        m_Size = count;
    }

    // Keeps the storage and its ownership, so an owned block can be refilled without allocating.
    void clear()
    {
        DestroyRange(m_Data, m_Data + m_Size);
        m_Size = 0;
    }

    // Frees the storage as well.
    void clear_dealloc()
    {
        // Elements must be destroyed while their storage still exists. The label is kept for the
        // next allocation.
        clear();
        if (owns_data())
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Capacity = 0;
    }

    // Cuts owned memory to the size (an empty array frees it); memory the array does not
    // own stays as it is.
    void shrink_to_fit()
    {
        if (!owns_data() || capacity() == m_Size)
            return;
        if (m_Size == 0)
            clear_dealloc();
        else
            Reallocate((size_t)m_Size);
    }

    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last)
    {
        // Positions are kept as an index because Reallocate may move the elements; the pointers
        // are rebuilt from it afterwards.
        size_t index = (size_t)(first - m_Data);
        size_t removed = (size_t)(last - first);
        if (removed == 0)
            return first;
        // The elements behind the gap are about to be overwritten, so external memory is copied
        // first.
        if (!owns_data())
            Reallocate(capacity());
        first = m_Data + index;
        last = first + removed;
        // Erasing positions 1 and 2 of a b c d e moves d and e to positions 1 and 2, destroys the
        // last two slots, and leaves a d e with size 3.
        for (T* to = first; last != end(); ++to, ++last)
            *to = std::move(*last);
        DestroyRange(m_Data + m_Size - removed, m_Data + m_Size);
        m_Size -= removed;
        return m_Data + index;
    }

    iterator insert(iterator position, const T& value)
    {
        size_t index = (size_t)(position - m_Data);
        // The value may be an element of this array, which growth or the shift below would move.
        T copy(value);
        if (m_Size == capacity() || !owns_data())
            Grow(m_Size + 1);
        // Inserting at the end has nothing to shift. This also covers the empty array, where
        // m_Size - 1 would wrap.
        if (index == m_Size)
            new (m_Data + m_Size) T(std::move(copy));
        else
        {
            // The slot past the end holds no object, so it is constructed; the others are
            // assigned, from back to front so that none is overwritten before it has moved. With
            // size 4 and index 1, element 3 goes to slot 4, then 2 to 3 and 1 to 2.
            new (m_Data + m_Size) T(std::move(m_Data[m_Size - 1]));
            for (size_t i = m_Size - 1; i > index; --i)
                m_Data[i] = std::move(m_Data[i - 1]);
            m_Data[index] = std::move(copy);
        }
        ++m_Size;
        return m_Data + index;
    }

    // Inserts the range [first, last), which must not lie in this array, before position.
    // Storage grows to the larger of twice the capacity and the size needed.
    iterator insert(iterator position, const T* first, const T* last)
    {
        static_assert(std::is_trivially_copyable_v<T>, "ranges are inserted as plain bytes");
        size_t index = (size_t)(position - m_Data);
        size_t count = (size_t)(last - first);
        if (count == 0)
            return m_Data + index;
        size_t needed = (size_t)m_Size + count;
        if (needed > capacity() || !owns_data())
        {
            // With size 7 and capacity 8, inserting 2 elements needs 9 and gets 16, while
            // inserting 20 needs 27 and gets exactly 27.
            size_t doubled = capacity() * 2;
            Reallocate(doubled > needed ? doubled : needed);
        }
        // The tail may overlap its new place, hence memmove.
        memmove(m_Data + index + count, m_Data + index, ((size_t)m_Size - index) * sizeof(T));
        memcpy(m_Data + index, first, count * sizeof(T));
        m_Size = needed;
        return m_Data + index;
    }

    template <class InputIterator>
    void assign(InputIterator first, InputIterator last)
    {
        // The old elements go first, so the range must not lie in this array. It is walked twice,
        // once to count and once to copy, so its iterators must allow a second pass.
        clear();
        size_t count = (size_t)std::distance(first, last);
        if (count > capacity() || !owns_data())
            Reallocate(count > capacity() ? count : capacity());
        for (size_t i = 0; first != last; ++first, ++i)
            new (m_Data + i) T(*first);
        m_Size = count;
    }

    // Points the array at elements it does not own; they are copied before it grows.
    void assign_external(T* first, T* last)
    {
        // The array's own block is freed here, so the new range must not lie in it. The external
        // memory must stay valid for as long as the array points at it.
        clear_dealloc();
        m_Data = first;
        m_Size = (uint64_t)(last - first);
        m_Capacity = m_Size | kNotOwnedBit;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        // The labels move with the blocks, because a block is freed under the label of the array
        // that holds it.
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    static void DestroyRange(T* first, T* last)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (; first != last; ++first)
                first->~T();
    }

    // Room for at least count elements: twice the capacity, at least 1.
    void Grow(size_t count)
    {
        // From empty, the capacity runs 1, 2, 4, 8; an external array of 3 goes to 6.
        size_t grown = capacity() * 2;
        if (grown == 0)
            grown = 1;
        Reallocate(grown > count ? grown : count);
    }

    // Changes the storage to exactly count elements and leaves the array owning it. The count must
    // not be below m_Size, because that many elements are carried over.
    void Reallocate(size_t count)
    {
        // Plain elements can move as bytes, so the block is resized directly; a first allocation
        // also comes this way, with m_Data null. Other types need their constructors run, and
        // external memory must not be passed to the allocator.
        if (owns_data() && std::is_trivially_copyable_v<T>)
        {
            void* block = ReallocWithLabel(m_Data, count * sizeof(T), (int)Alignment, m_Label, kAllocateOptionNone, "", __LINE__);
            if (block == nullptr)
                throw std::bad_alloc();
            m_Data = static_cast<T*>(block);
            m_Capacity = count;
            return;
        }
        T* fresh = static_cast<T*>(MallocWithLabel(count * sizeof(T), (int)Alignment, m_Label, kAllocateOptionNone, "", __LINE__));
        // Nothing has changed yet, so the array is still as it was when this throws.
        if (fresh == nullptr)
            throw std::bad_alloc();
        // Owned elements are moved, since their old block is freed below. External ones are
        // copied, which leaves the source memory as it was.
        if (owns_data())
            for (uint64_t i = 0; i < m_Size; ++i)
                new (fresh + i) T(std::move(m_Data[i]));
        else
            for (uint64_t i = 0; i < m_Size; ++i)
                new (fresh + i) T(m_Data[i]);
        if (owns_data())
        {
            DestroyRange(m_Data, m_Data + m_Size);
            FreeWithLabel(m_Data, m_Label);
        }
        m_Data = fresh;
        // A plain count has the top bit clear, which marks the new block as owned.
        m_Capacity = count;
    }

    T* m_Data;
    MemoryLabel m_Label;
    uint64_t m_Size;
    uint64_t m_Capacity;
};
