#pragma once
// System.Collections.Generic.Dictionary`2 and what it is made of: KeyValuePair`2, the
// entry value type, the hash storage it shares with System.Collections.Hashtable, and
// the Keys and Values views.
//
// Every entry lives in script arrays: chains of entries hang off the buckets, and freed
// entries form a list that the next insertion reuses, so a dictionary that never had a
// key removed enumerates in insertion order.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"

namespace brevix {

template <class K, class V>
struct KeyValuePair {
    K key;
    V value;

    K get_Key() { return key; }
    V get_Value() { return value; }

    static Class* StaticClass() {
        static Class* const k = GenericInstance<KeyValuePair, ValueTypeBase>(
            kCorlibImageName, "System.Collections.Generic", "KeyValuePair`2",
            kTypePublic | kTypeSealed | kTypeSerializable, {ClassOf<K>(), ClassOf<V>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<KeyValuePair>& d) {
        d.AddField("key", &KeyValuePair::key, kFieldPrivate);
        d.AddField("value", &KeyValuePair::value, kFieldPrivate);
        d.template AddMethod<&KeyValuePair::get_Key>("get_Key");
        d.template AddMethod<&KeyValuePair::get_Value>("get_Value");
    }
};

template <class K, class V>
struct HashEntry {
    int32_t hashCode; // the key's hash without its sign bit; -1 for a free entry
    int32_t next;     // the next entry of the chain (or of the free list); -1 ends it
    K key;
    V value;

    static Class* StaticClass() {
        static Class* const k = GenericInstance<HashEntry, ValueTypeBase>(
            kCorlibImageName, "System.Collections.Generic", "Dictionary`2+Entry", kTypeSealed | kTypeSerializable,
            {ClassOf<K>(), ClassOf<V>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<HashEntry>& d) {
        d.AddField("hashCode", &HashEntry::hashCode);
        d.AddField("next", &HashEntry::next);
        d.AddField("key", &HashEntry::key);
        d.AddField("value", &HashEntry::value);
    }
};

// The hash storage of Dictionary`2 and Hashtable. Keys hash and compare with the default
// equality (ElementHash, ElementEquals). A key's Equals or GetHashCode may be script code
// that changes the dictionary: such a change is detected and raised, never followed
// into storage that has moved.
// hash % divisor for many hashes and one divisor: one division when made, then two
// multiplications a hash, exact for every 32-bit hash and divisor above 0.
struct BucketModulo {
    uint64_t multiplier;
    uint32_t divisor;
    explicit BucketModulo(uint32_t d) : multiplier(UINT64_MAX / d + 1), divisor(d) {}
    uint32_t operator()(uint32_t hash) const {
        const uint64_t low = multiplier * hash;
        return static_cast<uint32_t>((static_cast<unsigned __int128>(low) * divisor) >> 64);
    }
};

template <class K, class V>
struct HashStore : Object {
    // A clear empties the buckets one by one when the entries are at most this share of them.
    static constexpr int32_t kSparseClearShare = 8;

    using Entry = HashEntry<K, V>;

    Array<int32_t>* _buckets; // per bucket, its first entry's index plus one; 0 when empty
    Array<Entry>* _entries;
    int32_t _count;           // entries handed out so far, freed ones included
    int32_t _version;
    int32_t _freeList;        // the most recently freed entry, while _freeCount > 0
    int32_t _freeCount;

    int32_t get_Count() { return _count - _freeCount; }

    void InitializeStorage(int32_t capacity) {
        int32_t size = HashPrime(capacity);
        _buckets = NewArray<int32_t>(size);
        _entries = NewArray<Entry>(size);
        _freeList = -1;
    }

    static void CheckKey(const K& key) {
        if constexpr (kIsScriptReference<K>)
            if (key == nullptr) RaiseArgumentNull("key");
    }
    static int32_t HashOf(const K& key) { return ElementHash(key) & 0x7FFFFFFF; }

    // The entry holding the key, or -1; `previous` gets the entry before it in its chain.
    int32_t FindHashed(const K& key, int32_t hash, int32_t* previous = nullptr) {
        if (_buckets == nullptr) return -1;
        Array<int32_t>* buckets = _buckets;
        Array<Entry>* entries = _entries;
        uint32_t limit = static_cast<uint32_t>(entries->Count()), steps = 0;
        int32_t last = -1;
        for (int32_t i = (*buckets)[hash % buckets->Count()] - 1; static_cast<uint32_t>(i) < limit;
             last = i, i = (*entries)[i].next) {
            if ((*entries)[i].hashCode == hash && ElementEquals(K((*entries)[i].key), key)) {
                if (previous) *previous = last;
                return i;
            }
            if (++steps > limit) RaiseConcurrentChange();
        }
        return -1;
    }
    int32_t FindEntry(const K& key) {
        CheckKey(key);
        return _buckets == nullptr ? -1 : FindHashed(key, HashOf(key));
    }

    // Adds the key, or replaces its value when `replace`; false (and no change) when the
    // key is there and may not be replaced.
    bool TryInsert(const K& key, const V& value, bool replace) {
        CheckKey(key);
        if (_buckets == nullptr) InitializeStorage(0);
        int32_t hash = HashOf(key);
        int32_t version = _version;
        int32_t found = FindHashed(key, hash);
        if (_version != version) RaiseConcurrentChange();
        if (found >= 0) {
            if (!replace) return false;
            (*_entries)[found].value = value;
            ++_version;
            return true;
        }
        int32_t index;
        if (_freeCount > 0) {
            index = _freeList;
            _freeList = (*_entries)[index].next;
            --_freeCount;
        } else {
            if (_count == _entries->Count()) Resize();
            index = _count++;
        }
        int32_t bucket = hash % _buckets->Count();
        Entry& e = (*_entries)[index];
        e.hashCode = hash;
        e.next = (*_buckets)[bucket] - 1;
        e.key = key;
        e.value = value;
        (*_buckets)[bucket] = index + 1;
        ++_version;
        return true;
    }

    bool RemoveKey(const K& key) {
        CheckKey(key);
        if (_buckets == nullptr) return false;
        int32_t hash = HashOf(key);
        int32_t version = _version;
        int32_t previous = -1;
        int32_t i = FindHashed(key, hash, &previous);
        if (_version != version) RaiseConcurrentChange();
        if (i < 0) return false;
        Entry& e = (*_entries)[i];
        if (previous < 0) (*_buckets)[hash % _buckets->Count()] = e.next + 1;
        else (*_entries)[previous].next = e.next;
        int32_t nextFree = _freeCount > 0 ? _freeList : -1;
        e = Entry{};
        e.hashCode = -1;
        e.next = nextFree;
        _freeList = i;
        ++_freeCount;
        ++_version;
        return true;
    }

    void ClearStorage() {
        if (_count == 0) return;
        const int32_t size = _buckets->Count();
        // The storage keeps the size of the most it ever held: when it is far larger than what
        // it holds now, only the buckets the entries hang from are emptied (every bucket that is
        // not empty heads a chain of live entries below _count), not the whole array.
        if (_count <= size / kSparseClearShare) {
            const BucketModulo bucketOf(static_cast<uint32_t>(size));
            int32_t* buckets = _buckets->data();
            Entry* entries = _entries->data();
            // Each entry is emptied in the pass that reads its hash: one walk over the entries.
            for (int32_t i = 0; i < _count; ++i) {
                const int32_t hash = entries[i].hashCode;
                entries[i] = Entry{};
                if (hash >= 0) buckets[bucketOf(static_cast<uint32_t>(hash))] = 0;
            }
        } else {
            ClearElements(_buckets, 0, size);
            ClearElements(_entries, 0, _count);
        }
        _count = 0;
        _freeCount = 0;
        _freeList = -1;
        ++_version;
    }

    bool HoldsValue(const V& value) {
        for (int32_t i = 0; i < _count; ++i) {
            Entry e = (*_entries)[i];
            if (e.hashCode >= 0 && ElementEquals(e.value, value)) return true;
        }
        return false;
    }

    // Entries keep their indices, so that enumeration order survives growth.
    void Resize() {
        int32_t size = HashPrime(2 * _count);
        auto* buckets = NewArray<int32_t>(size);
        auto* entries = NewArray<Entry>(size);
        CopyElements(_entries, 0, entries, 0, _count);
        for (int32_t i = 0; i < _count; ++i) {
            Entry& e = (*entries)[i];
            if (e.hashCode < 0) continue;
            int32_t bucket = e.hashCode % size;
            e.next = (*buckets)[bucket] - 1;
            (*buckets)[bucket] = i + 1;
        }
        _buckets = buckets;
        _entries = entries;
    }

    // ---- C++ iteration: positions are entry indices, free entries skipped ----
    int32_t NextPosition(int32_t position) const {
        do ++position;
        while (position < _count && (*_entries)[position].hashCode < 0);
        return position;
    }
    static KeyValuePair<K, V> PairAt(HashStore* store, int32_t position) {
        const Entry& e = (*store->_entries)[position];
        return {e.key, e.value};
    }
    static K KeyAt(HashStore* store, int32_t position) { return (*store->_entries)[position].key; }
    static V ValueAt(HashStore* store, int32_t position) { return (*store->_entries)[position].value; }

    template <class Self>
    static void DescribeStorage(ClassBuilder<Self>& d) {
        d.AddField("_buckets", AsMemberOf<Self>(&HashStore::_buckets), kFieldPrivate);
        d.AddField("_entries", AsMemberOf<Self>(&HashStore::_entries), kFieldPrivate);
        d.AddField("_count", AsMemberOf<Self>(&HashStore::_count), kFieldPrivate);
        d.AddField("_version", AsMemberOf<Self>(&HashStore::_version), kFieldPrivate);
        d.AddField("_freeList", AsMemberOf<Self>(&HashStore::_freeList), kFieldPrivate);
        d.AddField("_freeCount", AsMemberOf<Self>(&HashStore::_freeCount), kFieldPrivate);
        d.AddInterface(IEnumerable::StaticClass());
    }
};

// The Keys or the Values of a dictionary: a live view, not a copy.
template <class K, class V, bool kKeys>
struct DictionaryView : Object {
    using Element = std::conditional_t<kKeys, K, V>;
    using Store = HashStore<K, V>;

    Object* _dictionary; // the HashStore

    static DictionaryView* For(Store* store) {
        auto* view = New<DictionaryView>();
        view->_dictionary = store;
        return view;
    }
    Store* store() { return static_cast<Store*>(_dictionary); }

    int32_t get_Count() { return store()->get_Count(); }
    void CopyTo(Array<Element>* array, int32_t index) {
        if (array == nullptr) RaiseArgumentNull("array");
        if (index < 0 || index > array->Count()) RaiseIndexOutOfCollection();
        if (array->Count() - index < get_Count())
            RaiseArgument("Destination array is not long enough to copy all the items in the collection. Check array "
                          "index and length.");
        for (Element e : *this) (*array)[index++] = e;
    }
    IEnumerator* GetEnumerator() { return NewEnumerator(this, store()->_version); }

    static Element ElementAt(Store* store, int32_t position) {
        if constexpr (kKeys) return Store::KeyAt(store, position);
        else return Store::ValueAt(store, position);
    }
    using Iterator = CheckedIterator<Store, &DictionaryView::ElementAt>;
    Iterator begin() { return Iterator(store(), store()->NextPosition(-1)); }
    Iterator end() { return Iterator(store(), store()->_count); }

    static Class* StaticClass() {
        static Class* const k = GenericInstance<DictionaryView, Object>(
            kCorlibImageName, "System.Collections.Generic",
            kKeys ? "Dictionary`2+KeyCollection" : "Dictionary`2+ValueCollection", kTypePublic | kTypeSealed,
            {ClassOf<K>(), ClassOf<V>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<DictionaryView>& d) {
        d.AddField("_dictionary", &DictionaryView::_dictionary, kFieldPrivate);
        d.AddInterface(IEnumerable::StaticClass());
        d.template AddMethod<&DictionaryView::get_Count>("get_Count");
        d.template AddMethod<&DictionaryView::CopyTo>("CopyTo", kMethodPublic, {"array", "index"});
        d.template AddMethod<&DictionaryView::GetEnumerator>("GetEnumerator",
                                                             kMethodPublic | kMethodVirtual | kMethodFinal);
    }
};

// C++ callers iterate a dictionary with range-for over KeyValuePair<K, V> values, or over
// get_Keys() / get_Values(); a change during iteration raises InvalidOperationException.
template <class K, class V>
struct Dictionary : HashStore<K, V> {
    using Store = HashStore<K, V>;
    using KeyCollection = DictionaryView<K, V, true>;
    using ValueCollection = DictionaryView<K, V, false>;

    // A new dictionary with its constructor run.
    static Dictionary* Create(int32_t capacity = 0) { return NewWithCapacity<Dictionary>(capacity); }
    void ctor() {}
    void ctor_capacity(int32_t capacity) {
        if (capacity < 0) RaiseNeedNonNegative("capacity");
        if (capacity > 0) this->InitializeStorage(capacity);
    }

    void Add(K key, V value) {
        if (!this->TryInsert(key, value, false))
            RaiseArgument("An element with the same key already exists in the dictionary.");
    }
    V get_Item(K key) {
        int32_t i = this->FindEntry(key);
        if (i < 0) Raise(KeyNotFoundException::StaticClass(), "The given key was not present in the dictionary.");
        return (*this->_entries)[i].value;
    }
    void set_Item(K key, V value) { this->TryInsert(key, value, true); }
    bool TryGetValue(K key, V& value) {
        int32_t i = this->FindEntry(key);
        value = i >= 0 ? (*this->_entries)[i].value : V{};
        return i >= 0;
    }
    bool ContainsKey(K key) { return this->FindEntry(key) >= 0; }
    bool ContainsValue(V value) { return this->HoldsValue(value); }
    bool Remove(K key) { return this->RemoveKey(key); }
    void Clear() { this->ClearStorage(); }
    KeyCollection* get_Keys() { return KeyCollection::For(this); }
    ValueCollection* get_Values() { return ValueCollection::For(this); }
    IEnumerator* GetEnumerator() { return NewEnumerator(this, this->_version); }

    using Iterator = CheckedIterator<Store, &Store::PairAt>;
    Iterator begin() { return Iterator(this, this->NextPosition(-1)); }
    Iterator end() { return Iterator(this, this->_count); }

    static Class* StaticClass() {
        static Class* const k = GenericInstance<Dictionary, Object>(kCorlibImageName, "System.Collections.Generic",
                                                                    "Dictionary`2", kTypePublic | kTypeSerializable,
                                                                    {ClassOf<K>(), ClassOf<V>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<Dictionary>& d) {
        Store::DescribeStorage(d);
        d.template AddCtor<&Dictionary::ctor>();
        d.template AddCtor<&Dictionary::ctor_capacity>(kMethodPublic, {"capacity"});
        d.template AddMethod<&Store::get_Count>("get_Count");
        d.template AddMethod<&Dictionary::Add>("Add", kMethodPublic, {"key", "value"});
        d.template AddMethod<&Dictionary::get_Item>("get_Item", kMethodPublic, {"key"});
        d.template AddMethod<&Dictionary::set_Item>("set_Item", kMethodPublic, {"key", "value"});
        d.template AddMethod<&Dictionary::TryGetValue>("TryGetValue", kMethodPublic, {"key", "value"});
        d.template AddMethod<&Dictionary::ContainsKey>("ContainsKey", kMethodPublic, {"key"});
        d.template AddMethod<&Dictionary::ContainsValue>("ContainsValue", kMethodPublic, {"value"});
        d.template AddMethod<&Dictionary::Remove>("Remove", kMethodPublic, {"key"});
        d.template AddMethod<&Dictionary::Clear>("Clear");
        d.template AddMethod<&Dictionary::get_Keys>("get_Keys");
        d.template AddMethod<&Dictionary::get_Values>("get_Values");
        d.template AddMethod<&Dictionary::GetEnumerator>("GetEnumerator", kMethodPublic | kMethodVirtual | kMethodFinal);
    }
};

} // namespace brevix
