// System.Collections.Hashtable and DictionaryEntry.
#include "platform/script_runtime/corlib/Collections/Hashtable.h"

namespace brevix {

Hashtable* Hashtable::Create(int32_t capacity) { return NewWithCapacity<Hashtable>(capacity); }

// A capacity of 0 allocates nothing: _buckets stays null, lookups then report a missing key, and
// the first TryInsert creates the storage. The negative check comes first, since the test below
// would otherwise treat -1 like 0.
void Hashtable::ctor_capacity(int32_t capacity) {
    if (capacity < 0) RaiseNeedNonNegative("capacity");
    if (capacity > 0) InitializeStorage(capacity);
}

// TryInsert runs with replace off, so a key that is already there keeps its value and the call
// raises. The key is turned into text only after that failure, so a successful Add does no string
// work.
void Hashtable::Add(Object* key, Object* value) {
    if (TryInsert(key, value, false)) return;
    std::string text = ToUtf8(ObjectToString(key));
    RaiseArgument("Item has already been added. Key in dictionary: '" + text + "'  Key being added: '" + text + "'");
}

// A missing key and a key stored with a null value both read as null here; Contains tells them
// apart. A null key still raises, through CheckKey in FindEntry.
Object* Hashtable::get_Item(Object* key) {
    int32_t i = FindEntry(key);
    return i < 0 ? nullptr : (*_entries)[i].value;
}

// Scripts see both fields as private and get only the two getters, so an entry handed out by an
// enumeration is a read-only copy of the pair, not a way to write to the table.
BREVIX_DEFINE_VALUETYPE(DictionaryEntry, kCorlibImageName, "System.Collections", "DictionaryEntry",
                        kTypePublic | kTypeSerializable) {
    d.AddField("_key", &DictionaryEntry::_key, kFieldPrivate);
    d.AddField("_value", &DictionaryEntry::_value, kFieldPrivate);
    d.AddMethod<&DictionaryEntry::get_Key>("get_Key");
    d.AddMethod<&DictionaryEntry::get_Value>("get_Value");
}

BREVIX_DEFINE_INTERFACE(ICollection, kCorlibImageName, "System.Collections", "ICollection") {
    d.AddInterface(IEnumerable::StaticClass());
    d.AddAbstractMethod<int32_t()>("get_Count");
}

// Hashtable registers a method of the same name and signature for each of these. Remove returns
// nothing here, so Hashtable::Remove drops the bool that RemoveKey gives.
BREVIX_DEFINE_INTERFACE(IDictionary, kCorlibImageName, "System.Collections", "IDictionary") {
    d.AddInterface(ICollection::StaticClass());
    d.AddInterface(IEnumerable::StaticClass());
    d.AddAbstractMethod<Object*(Object*)>("get_Item", {"key"});
    d.AddAbstractMethod<void(Object*, Object*)>("set_Item", {"key", "value"});
    d.AddAbstractMethod<void(Object*, Object*)>("Add", {"key", "value"});
    d.AddAbstractMethod<bool(Object*)>("Contains", {"key"});
    d.AddAbstractMethod<void(Object*)>("Remove", {"key"});
    d.AddAbstractMethod<void()>("Clear");
}

BREVIX_DEFINE_CLASS(Hashtable, Object, kCorlibImageName, "System.Collections", "Hashtable",
                    kTypePublic | kTypeSerializable) {
    // Registers the fields inherited from HashStore as members of Hashtable, and IEnumerable with
    // them, which is why only the other two interfaces are added below.
    DescribeStorage(d);
    d.AddInterface(ICollection::StaticClass());
    d.AddInterface(IDictionary::StaticClass());
    d.AddCtor<&Hashtable::ctor>();
    d.AddCtor<&Hashtable::ctor_capacity>(kMethodPublic, {"capacity"});
    // From here on the methods are virtual without kMethodFinal, unlike GetEnumerator of
    // Dictionary`2, which is registered as final.
    d.AddMethod<&Hashtable::get_Count>("get_Count", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Hashtable::Add>("Add", kMethodPublic | kMethodVirtual, {"key", "value"});
    d.AddMethod<&Hashtable::get_Item>("get_Item", kMethodPublic | kMethodVirtual, {"key"});
    d.AddMethod<&Hashtable::set_Item>("set_Item", kMethodPublic | kMethodVirtual, {"key", "value"});
    d.AddMethod<&Hashtable::Remove>("Remove", kMethodPublic | kMethodVirtual, {"key"});
    d.AddMethod<&Hashtable::Contains>("Contains", kMethodPublic | kMethodVirtual, {"key"});
    d.AddMethod<&Hashtable::ContainsKey>("ContainsKey", kMethodPublic | kMethodVirtual, {"key"});
    d.AddMethod<&Hashtable::ContainsValue>("ContainsValue", kMethodPublic | kMethodVirtual, {"value"});
    d.AddMethod<&Hashtable::Clear>("Clear", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Hashtable::get_Keys>("get_Keys", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Hashtable::get_Values>("get_Values", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Hashtable::GetEnumerator>("GetEnumerator", kMethodPublic | kMethodVirtual);
}

} // namespace brevix
