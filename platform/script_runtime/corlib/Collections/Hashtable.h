#pragma once
// System.Collections.Hashtable: object keys and values over the dictionaries' hash
// storage. Unlike Dictionary`2, a missing key reads as null and removing one is no error.
// It answers the non-generic collection interfaces ICollection (its count) and IDictionary
// (items by object key; its enumerator gives boxed DictionaryEntry values), through which
// the engine reads and fills dictionaries that scripts hand it.
#include "platform/script_runtime/corlib/Collections/Dictionary.h"

namespace brevix {

struct ICollection : Object {
    BREVIX_CLASS(ICollection)
};
struct IDictionary : Object {
    BREVIX_CLASS(IDictionary)
};

struct DictionaryEntry {
    Object* _key;
    Object* _value;

    Object* get_Key() { return _key; }
    Object* get_Value() { return _value; }
    BREVIX_VALUETYPE(DictionaryEntry)
};

struct Hashtable : HashStore<Object*, Object*> {
    using KeyCollection = DictionaryView<Object*, Object*, true>;
    using ValueCollection = DictionaryView<Object*, Object*, false>;

    // A new table with its constructor run.
    static Hashtable* Create(int32_t capacity = 0);
    void ctor() {}
    void ctor_capacity(int32_t capacity);

    void Add(Object* key, Object* value);
    Object* get_Item(Object* key);
    void set_Item(Object* key, Object* value) { TryInsert(key, value, true); }
    void Remove(Object* key) { RemoveKey(key); }
    bool Contains(Object* key) { return FindEntry(key) >= 0; }
    bool ContainsKey(Object* key) { return FindEntry(key) >= 0; }
    bool ContainsValue(Object* value) { return HoldsValue(value); }
    void Clear() { ClearStorage(); }
    KeyCollection* get_Keys() { return KeyCollection::For(this); }
    ValueCollection* get_Values() { return ValueCollection::For(this); }
    // Enumerates boxed DictionaryEntry values.
    IEnumerator* GetEnumerator() { return NewEnumerator(this, _version); }

    static DictionaryEntry EntryAt(HashStore* store, int32_t position) {
        const Entry& e = (*store->_entries)[position];
        return {e.key, e.value};
    }
    using Iterator = CheckedIterator<HashStore, &Hashtable::EntryAt>;
    Iterator begin() { return Iterator(this, NextPosition(-1)); }
    Iterator end() { return Iterator(this, _count); }

    BREVIX_CLASS(Hashtable)
};

} // namespace brevix
