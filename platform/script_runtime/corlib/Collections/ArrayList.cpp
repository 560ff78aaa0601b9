// System.Collections.ArrayList and IList.
#include "platform/script_runtime/corlib/Collections/ArrayList.h"

namespace brevix {

// Add answers an int32_t and Remove nothing, so an implementing class needs methods of just these
// shapes.
BREVIX_DEFINE_INTERFACE(IList, kCorlibImageName, "System.Collections", "IList") {
    d.AddInterface(ICollection::StaticClass());
    d.AddInterface(IEnumerable::StaticClass());
    d.AddAbstractMethod<Object*(int32_t)>("get_Item", {"index"});
    d.AddAbstractMethod<void(int32_t, Object*)>("set_Item", {"index", "value"});
    d.AddAbstractMethod<int32_t(Object*)>("Add", {"value"});
    d.AddAbstractMethod<bool(Object*)>("Contains", {"value"});
    d.AddAbstractMethod<int32_t(Object*)>("IndexOf", {"value"});
    d.AddAbstractMethod<void(int32_t, Object*)>("Insert", {"index", "value"});
    d.AddAbstractMethod<void(Object*)>("Remove", {"value"});
    d.AddAbstractMethod<void(int32_t)>("RemoveAt", {"index"});
    d.AddAbstractMethod<void()>("Clear");
}

// Most members are described straight from the List<object> storage. Add and Remove come from
// ArrayList itself, because the interface wants other return types than the storage gives.
BREVIX_DEFINE_CLASS(ArrayList, Object, kCorlibImageName, "System.Collections", "ArrayList",
                    kTypePublic | kTypeSerializable) {
    using S = ArrayList::Store;
    // Every method below is virtual, including those IList does not name, such as the capacity
    // accessors and ToArray.
    const uint32_t kVirtual = kMethodPublic | kMethodVirtual;
    // The fields belong to the base, while AddField accepts members of the described class only,
    // hence the conversion.
    d.AddField("_items", AsMemberOf<ArrayList>(&S::_items), kFieldPrivate);
    d.AddField("_size", AsMemberOf<ArrayList>(&S::_size), kFieldPrivate);
    d.AddField("_version", AsMemberOf<ArrayList>(&S::_version), kFieldPrivate);
    d.AddInterface(IEnumerable::StaticClass());
    d.AddInterface(ICollection::StaticClass());
    d.AddInterface(IList::StaticClass());
    d.AddCtor<&S::ctor>();
    d.AddCtor<&S::ctor_capacity>(kMethodPublic, {"capacity"});
    d.AddMethod<&S::get_Count>("get_Count", kVirtual);
    d.AddMethod<&S::get_Capacity>("get_Capacity", kVirtual);
    d.AddMethod<&S::set_Capacity>("set_Capacity", kVirtual, {"value"});
    d.AddMethod<&S::get_Item>("get_Item", kVirtual, {"index"});
    d.AddMethod<&S::set_Item>("set_Item", kVirtual, {"index", "value"});
    // On a list of three items the storage grows to four and this answers 3, the new item's index.
    d.AddMethod<&ArrayList::Add>("Add", kVirtual, {"value"});
    d.AddMethod<&S::Contains>("Contains", kVirtual, {"item"});
    d.AddMethod<&S::IndexOf>("IndexOf", kVirtual, {"value"});
    d.AddMethod<&S::Insert>("Insert", kVirtual, {"index", "value"});
    // Whatever the storage's Remove reports is dropped, so a script cannot tell from the call
    // whether an item was found.
    d.AddMethod<&ArrayList::Remove>("Remove", kVirtual, {"obj"});
    d.AddMethod<&S::RemoveAt>("RemoveAt", kVirtual, {"index"});
    d.AddMethod<&S::Clear>("Clear", kVirtual);
    d.AddMethod<&S::ToArray>("ToArray", kVirtual);
    d.AddMethod<&S::GetEnumerator>("GetEnumerator", kVirtual);
}

} // namespace brevix
