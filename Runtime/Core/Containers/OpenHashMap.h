#pragma once
// The engine's hash map for hot lookups by a small key: the instance-identifier map and
// the graphics devices' identifier maps. One flat array of buckets, open addressing with
// triangular probing, two reserved keys marking free and erased buckets, load kept below
// one half. Erasing never moves entries; the table shrinks only at the next insertion
// after erasures, so a map that fills and empties repeatedly does not rehash every cycle.
//
// The owner chooses the empty key (required before any use) and the erased key (required
// before any erase); neither may ever occur as a real key.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Allocator/MemoryManager.h"

// Robert Jenkins' 32-bit integer hash, modulo 2^32.
inline uint32_t JenkinsHash32(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

template <class Key, class Value>
struct OpenHashMapEntry
{
    Key first;
    Value second;
};

template <class Key, class Value = void*>
class OpenHashMap
{
    static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>, "keys are integers or pointers");
    static_assert(std::is_trivially_copyable_v<Value>, "values are moved bucket to bucket with memcpy");

public:
    typedef Key key_type;
    typedef Value mapped_type;
    typedef OpenHashMapEntry<Key, Value> value_type;

    static constexpr size_t kMinBuckets = 32;

    template <class MapEntry>
    class IteratorBase
    {
    public:
        typedef std::forward_iterator_tag iterator_category;
        typedef MapEntry value_type;
        typedef ptrdiff_t difference_type;
        typedef MapEntry* pointer;
        typedef MapEntry& reference;

        IteratorBase() : m_Map(nullptr), m_Bucket(nullptr), m_End(nullptr) {}
        IteratorBase(const OpenHashMap* map, MapEntry* bucket, MapEntry* end) : m_Map(map), m_Bucket(bucket), m_End(end) {}
        // An iterator converts to its read-only form.
        operator IteratorBase<const MapEntry>() const { return IteratorBase<const MapEntry>(m_Map, m_Bucket, m_End); }

        MapEntry& operator*() const { return *m_Bucket; }
        MapEntry* operator->() const { return m_Bucket; }
        IteratorBase& operator++()
        {
            ++m_Bucket;
            SkipEmpty();
            return *this;
        }
        IteratorBase operator++(int)
        {
            IteratorBase old = *this;
            ++*this;
            return old;
        }
        bool operator==(const IteratorBase& other) const { return m_Bucket == other.m_Bucket; }
        bool operator!=(const IteratorBase& other) const { return m_Bucket != other.m_Bucket; }

        // Moves past buckets holding the empty key or, while erased buckets exist, the erased key.
        void SkipEmpty()
        {
            while (m_Bucket != m_End && m_Map->IsFreeOrErased(m_Bucket->first))
                ++m_Bucket;
        }

    private:
        friend class OpenHashMap;
        const OpenHashMap* m_Map;
        MapEntry* m_Bucket;
        MapEntry* m_End;
    };

    typedef IteratorBase<value_type> iterator;
    typedef IteratorBase<const value_type> const_iterator;

    // Sized for the expected element count: the smallest power of two that is at least
    // 32 and at least that count. The bucket array comes with the empty key.
    explicit OpenHashMap(size_t expectedCount = 0, MemoryLabel label = kMemSTL)
        : m_DeletedCount(0), m_UseDeletedKey(false), m_UseEmptyKey(false), m_DeletedEntry(), m_EmptyEntry(),
          m_Buckets(nullptr), m_BucketCount(kMinBuckets), m_ElementCount(0), m_ShrinkThreshold(0),
          m_EnlargeThreshold(0), m_ConsiderShrink(false), m_Label(label)
    {
        while (m_BucketCount < expectedCount)
            m_BucketCount *= 2;
        ResetThresholds();
    }

    OpenHashMap(const OpenHashMap& other)
        : m_DeletedCount(other.m_DeletedCount), m_UseDeletedKey(other.m_UseDeletedKey),
          m_UseEmptyKey(other.m_UseEmptyKey), m_DeletedEntry(other.m_DeletedEntry), m_EmptyEntry(other.m_EmptyEntry),
          m_Buckets(nullptr), m_BucketCount(other.m_BucketCount), m_ElementCount(other.m_ElementCount),
          m_ShrinkThreshold(other.m_ShrinkThreshold), m_EnlargeThreshold(other.m_EnlargeThreshold),
          m_ConsiderShrink(other.m_ConsiderShrink), m_Label(other.m_Label)
    {
        if (other.m_Buckets != nullptr)
        {
            m_Buckets = AllocateBuckets(m_BucketCount);
            std::memcpy((void*)m_Buckets, other.m_Buckets, m_BucketCount * sizeof(value_type));
        }
    }

    OpenHashMap& operator=(const OpenHashMap& other)
    {
        if (this != &other)
        {
            OpenHashMap copy(other);
            swap(copy);
        }
        return *this;
    }

    ~OpenHashMap() { FreeWithLabel(m_Buckets, m_Label); }

    void set_empty_key(Key key)
    {
        m_UseEmptyKey = true;
        m_EmptyEntry.first = key;
        m_EmptyEntry.second = Value();
        FreeWithLabel(m_Buckets, m_Label);
        m_Buckets = AllocateBuckets(m_BucketCount);
        FillEmpty(m_Buckets, m_BucketCount);
    }

    void set_deleted_key(Key key)
    {
        m_UseDeletedKey = true;
        m_DeletedEntry.first = key;
        m_DeletedEntry.second = Value();
    }

    Key empty_key() const { return m_EmptyEntry.first; }
    Key deleted_key() const { return m_DeletedEntry.first; }

    // Live entries.
    size_t size() const { return m_ElementCount - m_DeletedCount; }
    bool empty() const { return size() == 0; }
    size_t bucket_count() const { return m_BucketCount; }
    // Buckets holding the erased key.
    size_t deleted_count() const { return m_DeletedCount; }
    // Live entries plus erased buckets: the used buckets that decide growth.
    size_t element_count() const { return m_ElementCount; }
    size_t shrink_threshold() const { return m_ShrinkThreshold; }
    size_t enlarge_threshold() const { return m_EnlargeThreshold; }
    MemoryLabel label() const { return m_Label; }
    // The index of the bucket an iterator rests on.
    size_t bucket_of(const_iterator it) const { return (size_t)(it.m_Bucket - m_Buckets); }

    iterator begin()
    {
        iterator it(this, m_Buckets, m_Buckets + m_BucketCount);
        it.SkipEmpty();
        return it;
    }
    iterator end() { return iterator(this, m_Buckets + m_BucketCount, m_Buckets + m_BucketCount); }
    const_iterator begin() const
    {
        const_iterator it(this, m_Buckets, m_Buckets + m_BucketCount);
        it.SkipEmpty();
        return it;
    }
    const_iterator end() const
    {
        return const_iterator(this, m_Buckets + m_BucketCount, m_Buckets + m_BucketCount);
    }

    // A map without live entries answers at once, without hashing.
    iterator find(Key key)
    {
        if (m_ElementCount == m_DeletedCount)
            return end();
        Position position = FindPosition(key);
        if (position.found == kNone)
            return end();
        return iterator(this, m_Buckets + position.found, m_Buckets + m_BucketCount);
    }
    const_iterator find(Key key) const
    {
        if (m_ElementCount == m_DeletedCount)
            return end();
        Position position = FindPosition(key);
        if (position.found == kNone)
            return end();
        return const_iterator(this, m_Buckets + position.found, m_Buckets + m_BucketCount);
    }

    // The value under key, or fallback when absent.
    Value lookup(Key key, Value fallback = Value()) const
    {
        const_iterator it = find(key);
        return it == end() ? fallback : it->second;
    }

    size_t count(Key key) const { return find(key) == end() ? 0 : 1; }

    // Inserts unless the key is present; an existing entry keeps its value. Room is made
    // first, the way every caller of the system's map does it (reserve 1, minimum 0).
    std::pair<iterator, bool> insert(const value_type& entry)
    {
        Position position = FindPosition(entry.first);
        if (position.found != kNone)
            return std::make_pair(iterator(this, m_Buckets + position.found, m_Buckets + m_BucketCount), false);
        if (reserve(1, 0))
            position = FindPosition(entry.first);
        return std::make_pair(InsertAt(position.insert, entry), true);
    }
    std::pair<iterator, bool> insert(Key key, Value value) { return insert(value_type{key, value}); }

    // Inserts without making room: the caller has reserved.
    std::pair<iterator, bool> insert_noresize(const value_type& entry)
    {
        Position position = FindPosition(entry.first);
        if (position.found != kNone)
            return std::make_pair(iterator(this, m_Buckets + position.found, m_Buckets + m_BucketCount), false);
        return std::make_pair(InsertAt(position.insert, entry), true);
    }

    // The value under key, inserted as a default value when absent.
    Value& operator[](Key key) { return insert(value_type{key, Value()}).first->second; }

    // Makes room for delta more entries and at least minBuckets buckets; first shrinks
    // when an erase happened since the last test. True when the bucket array changed.
    bool reserve(size_t delta, size_t minBuckets)
    {
        bool rebuilt = m_ConsiderShrink && ShrinkIfNeeded();
        if (m_BucketCount > minBuckets && m_ElementCount + delta <= m_EnlargeThreshold)
            return rebuilt;
        size_t needed = SizeFor(m_ElementCount + delta, minBuckets);
        if (needed <= m_BucketCount)
            return rebuilt;
        size_t target = SizeFor(m_ElementCount + delta - m_DeletedCount, minBuckets);
        Rebuild(target);
        return true;
    }

    // Overwrites the entry with the erased key; nothing moves. True when it was present.
    bool erase(Key key)
    {
        iterator it = find(key);
        if (it == end())
            return false;
        erase(it);
        return true;
    }
    void erase(iterator it)
    {
        *it.m_Bucket = m_DeletedEntry;
        ++m_DeletedCount;
        m_ConsiderShrink = true;
    }

    // Rebuilds without erased buckets.
    void purge()
    {
        if (m_DeletedCount != 0)
            Rebuild(kMinBuckets);
    }

    // Removes every entry; the bucket array keeps its size.
    void clear()
    {
        if (m_Buckets != nullptr)
            FillEmpty(m_Buckets, m_BucketCount);
        m_ElementCount = 0;
        m_DeletedCount = 0;
        m_ConsiderShrink = false;
    }

    // Exchanges everything but the thresholds, which each map recomputes from its new size.
    void swap(OpenHashMap& other)
    {
        std::swap(m_DeletedCount, other.m_DeletedCount);
        std::swap(m_UseDeletedKey, other.m_UseDeletedKey);
        std::swap(m_UseEmptyKey, other.m_UseEmptyKey);
        std::swap(m_DeletedEntry, other.m_DeletedEntry);
        std::swap(m_EmptyEntry, other.m_EmptyEntry);
        std::swap(m_Buckets, other.m_Buckets);
        std::swap(m_BucketCount, other.m_BucketCount);
        std::swap(m_ElementCount, other.m_ElementCount);
        std::swap(m_Label, other.m_Label);
        ResetThresholds();
        other.ResetThresholds();
    }

    // The start bucket of a key: the hash of its low 32 bits masked to the bucket count.
    size_t StartBucket(Key key) const { return JenkinsHash32((uint32_t)(uint64_t)KeyBits(key)) & (m_BucketCount - 1); }

private:
    static constexpr size_t kNone = (size_t)-1;

    struct Position
    {
        size_t found;
        size_t insert;
    };

    static uint64_t KeyBits(Key key)
    {
        if constexpr (std::is_pointer_v<Key>)
            return (uint64_t)(uintptr_t)key;
        else
            return (uint64_t)key;
    }

    bool HasErasedBuckets() const { return m_UseDeletedKey && m_DeletedCount != 0; }
    bool IsFreeOrErased(Key key) const
    {
        return key == m_EmptyEntry.first || (HasErasedBuckets() && key == m_DeletedEntry.first);
    }

    Position FindPosition(Key key) const
    {
        const size_t mask = m_BucketCount - 1;
        size_t bucket = StartBucket(key);
        size_t firstErased = kNone;
        for (size_t probe = 1;; ++probe)
        {
            Key here = m_Buckets[bucket].first;
            if (here == m_EmptyEntry.first)
                return Position{kNone, firstErased != kNone ? firstErased : bucket};
            if (HasErasedBuckets() && here == m_DeletedEntry.first)
            {
                if (firstErased == kNone)
                    firstErased = bucket;
            }
            else if (here == key)
                return Position{bucket, kNone};
            bucket = (bucket + probe) & mask;
        }
    }

    iterator InsertAt(size_t bucket, const value_type& entry)
    {
        if (HasErasedBuckets() && m_Buckets[bucket].first == m_DeletedEntry.first)
            --m_DeletedCount;
        else
            ++m_ElementCount;
        m_Buckets[bucket] = entry;
        return iterator(this, m_Buckets + bucket, m_Buckets + m_BucketCount);
    }

    // The smallest power of two of at least 32 and minBuckets that keeps count below half.
    static size_t SizeFor(size_t count, size_t minBuckets)
    {
        size_t size = kMinBuckets;
        while (size < minBuckets || !((float)count < (float)size * 0.5f))
            size *= 2;
        return size;
    }

    bool ShrinkIfNeeded()
    {
        bool rebuilt = false;
        size_t live = m_ElementCount - m_DeletedCount;
        if (live < m_ShrinkThreshold && m_BucketCount > kMinBuckets)
        {
            size_t target = m_BucketCount / 2;
            while (target > kMinBuckets && (float)live < (float)target * 0.2f)
                target /= 2;
            Rebuild(target);
            rebuilt = true;
        }
        m_ConsiderShrink = false;
        return rebuilt;
    }

    // Copies the live entries, in bucket order, into a fresh array of at least
    // minBuckets buckets, dropping erased markers, and takes it over.
    void Rebuild(size_t minBuckets)
    {
        size_t live = m_ElementCount - m_DeletedCount;
        size_t size = SizeFor(live, minBuckets);
        value_type* buckets = AllocateBuckets(size);
        // The memory manager has reported the failure; the map stays as it was.
        if (buckets == nullptr)
            return;
        FillEmpty(buckets, size);
        const size_t mask = size - 1;
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            const value_type& entry = m_Buckets[i];
            if (IsFreeOrErased(entry.first))
                continue;
            size_t bucket = JenkinsHash32((uint32_t)KeyBits(entry.first)) & mask;
            for (size_t probe = 1; buckets[bucket].first != m_EmptyEntry.first; ++probe)
                bucket = (bucket + probe) & mask;
            buckets[bucket] = entry;
        }
        FreeWithLabel(m_Buckets, m_Label);
        m_Buckets = buckets;
        m_BucketCount = size;
        m_ElementCount = live;
        m_DeletedCount = 0;
        ResetThresholds();
    }

    void ResetThresholds()
    {
        m_ShrinkThreshold = (size_t)((float)m_BucketCount * 0.2f);
        m_EnlargeThreshold = (size_t)((float)m_BucketCount * 0.5f);
        m_ConsiderShrink = false;
    }

    value_type* AllocateBuckets(size_t count) const
    {
        return static_cast<value_type*>(
            MallocWithLabel(count * sizeof(value_type), 16, m_Label, kAllocateOptionNone, "", __LINE__));
    }

    void FillEmpty(value_type* buckets, size_t count) const
    {
        for (size_t i = 0; i < count; ++i)
            buckets[i] = m_EmptyEntry;
    }

    size_t m_DeletedCount;
    bool m_UseDeletedKey;
    bool m_UseEmptyKey;
    value_type m_DeletedEntry;
    value_type m_EmptyEntry;
    value_type* m_Buckets;
    size_t m_BucketCount;
    size_t m_ElementCount;
    size_t m_ShrinkThreshold;
    size_t m_EnlargeThreshold;
    bool m_ConsiderShrink;
    MemoryLabel m_Label;
};

// The two instances the engine uses: 32-bit keys (instance identifiers) and 64-bit keys
// (pointers and 64-bit identifiers), each to one pointer.
typedef OpenHashMap<int32_t, void*> IntKeyHashMap;
typedef OpenHashMap<uint64_t, void*> PointerKeyHashMap;
