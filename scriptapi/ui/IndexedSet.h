#pragma once
// OrmelEngine.UI.Collections.IndexedSet`1: an ordered collection with set semantics. A map from
// element to index gives constant-time add, remove and membership; a removal moves the last
// element into the hole, so order is not kept; Sort re-indexes. Elements compare and hash with
// their type's own equality. Callers walk the set by index: enumerating it is not implemented,
// and inserting at an index is refused.
//
// Setting through the indexer an element the set holds at another index would hold it twice:
// it is refused with an argument error and the set is left as it was.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI::Collections
{
inline constexpr const char* kRandomInsertion =
    "Random Insertion is semantically invalid, since this structure does not guarantee ordering.";

template <class T>
struct IndexedSet : brevix::Object
{
    brevix::List<T>* m_List;
    brevix::Dictionary<T, int32_t>* m_Dictionary;

    static IndexedSet* Create()
    {
        auto* set = brevix::New<IndexedSet>();
        set->ctor();
        return set;
    }
    void ctor()
    {
        m_List = brevix::List<T>::Create();
        m_Dictionary = brevix::Dictionary<T, int32_t>::Create();
    }

    // One look-up: the map takes the element at the index it will have, unless it holds it.
    void Add(T item)
    {
        if (m_Dictionary->TryInsert(item, m_List->get_Count(), false))
            m_List->Add(item);
    }
    bool Remove(T item)
    {
        int32_t index = -1;
        if (!m_Dictionary->TryGetValue(item, index))
            return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index)
    {
        T item = m_List->get_Item(index);
        m_Dictionary->Remove(item);
        const int32_t last = m_List->get_Count() - 1;
        if (index != last)
        {
            T moved = m_List->get_Item(last);
            m_List->set_Item(index, moved);
            m_Dictionary->set_Item(moved, index);
        }
        m_List->RemoveAt(last);
    }
    bool Contains(T item) { return m_Dictionary->ContainsKey(item); }
    int32_t IndexOf(T item)
    {
        int32_t index = -1;
        return m_Dictionary->TryGetValue(item, index) ? index : -1;
    }
    void Clear()
    {
        m_List->Clear();
        m_Dictionary->Clear();
    }
    void CopyTo(brevix::Array<T>* array, int32_t arrayIndex)
    {
        brevix::NotNull(array);
        const int32_t count = m_List->get_Count();
        if (arrayIndex < 0 || arrayIndex > array->Count() - count)
            brevix::RaiseArgumentOutOfRange("arrayIndex");
        for (int32_t i = 0; i < count; ++i)
            (*array)[arrayIndex + i] = m_List->get_Item(i);
    }
    int32_t get_Count() { return m_List->get_Count(); }
    bool get_IsReadOnly() { return false; }
    T get_Item(int32_t index) { return m_List->get_Item(index); }
    void set_Item(int32_t index, T value)
    {
        T old = m_List->get_Item(index);
        int32_t held = -1;
        if (m_Dictionary->TryGetValue(value, held) && held != index)
            brevix::RaiseArgument("The set already holds this element at another index.", "value");
        m_Dictionary->Remove(old);
        m_List->set_Item(index, value);
        m_Dictionary->set_Item(value, index);
    }
    void Insert(int32_t, T) { brevix::Raise(brevix::NotSupportedException::StaticClass(), kRandomInsertion); }
    brevix::Object* GetEnumerator()
    {
        brevix::Raise(brevix::NotImplementedException::StaticClass(), "The method or operation is not implemented.");
    }

    // Removes every element the predicate holds for; the element moved into a freed place is
    // tested next.
    template <class F>
    void RemoveAll(F match)
    {
        int32_t i = 0;
        while (i < m_List->get_Count())
        {
            T item = m_List->get_Item(i);
            if (match(item))
                Remove(item);
            else
                ++i;
        }
    }
    void RemoveAll(brevix::Predicate<T>* match)
    {
        RemoveAll([match](T item) { return brevix::NotNull(match)->Invoke(item); });
    }
    // The list's own sort, then every element mapped to its new index.
    template <class F>
    void Sort(F compare)
    {
        m_List->Sort(compare);
        for (int32_t i = 0; i < m_List->get_Count(); ++i)
            m_Dictionary->set_Item(m_List->get_Item(i), i);
    }
    void Sort(brevix::Comparison<T>* comparison)
    {
        m_List->Sort(comparison);
        for (int32_t i = 0; i < m_List->get_Count(); ++i)
            m_Dictionary->set_Item(m_List->get_Item(i), i);
    }

    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::GenericInstance<IndexedSet, brevix::Object>(
            kEngineImage, kUICollectionsNamespace, "IndexedSet`1", brevix::kTypePublic, {brevix::ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(brevix::ClassBuilder<IndexedSet>& d)
    {
        using namespace brevix;
        constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
        d.AddField("m_List", &IndexedSet::m_List, kFieldPrivate | kFieldInitOnly);
        d.AddField("m_Dictionary", &IndexedSet::m_Dictionary, kFieldPrivate);
        d.template AddCtor<&IndexedSet::ctor>();
        d.template AddMethod<&IndexedSet::Add>("Add", kMethodPublic, {"item"});
        d.template AddMethod<&IndexedSet::Remove>("Remove", kMethodPublic, {"item"});
        d.template AddMethod<&IndexedSet::RemoveAt>("RemoveAt", kMethodPublic, {"index"});
        d.template AddMethod<&IndexedSet::Contains>("Contains", kMethodPublic, {"item"});
        d.template AddMethod<&IndexedSet::IndexOf>("IndexOf", kMethodPublic, {"item"});
        d.template AddMethod<&IndexedSet::Clear>("Clear", kMethodPublic);
        d.template AddMethod<&IndexedSet::CopyTo>("CopyTo", kMethodPublic, {"array", "arrayIndex"});
        d.template AddMethod<&IndexedSet::get_Count>("get_Count", kProperty);
        d.template AddMethod<&IndexedSet::get_IsReadOnly>("get_IsReadOnly", kProperty);
        d.template AddMethod<&IndexedSet::get_Item>("get_Item", kProperty, {"index"});
        d.template AddMethod<&IndexedSet::set_Item>("set_Item", kProperty, {"index", "value"});
        d.template AddMethod<&IndexedSet::Insert>("Insert", kMethodPublic, {"index", "item"});
        d.template AddMethod<&IndexedSet::GetEnumerator>("GetEnumerator", kMethodPublic);
        d.template AddMethod<static_cast<void (IndexedSet::*)(brevix::Predicate<T>*)>(&IndexedSet::RemoveAll)>(
            "RemoveAll", kMethodPublic, {"match"});
        d.template AddMethod<static_cast<void (IndexedSet::*)(brevix::Comparison<T>*)>(&IndexedSet::Sort)>(
            "Sort", kMethodPublic, {"sortLayoutFunction"});
    }
};
} // namespace OrmelEngine::UI::Collections
