#pragma once
// BetterList<T>: the kit's growable list for streams refilled every frame. Clearing keeps the
// storage, growth doubles it (32 slots at least), and the storage is public: callers loop over
// `buffer` up to `size`, and ToArray trims the storage to the used length and hands out that
// very array, which the list goes on using.
//
// `buffer` is a script array, so the collector sees what a list of references holds, and a
// caller may keep the array ToArray gave it. Every element type shares this one body; only the
// element's width differs.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/GameScripts.h"
#include "platform/script_runtime/ArrayFilling.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"

namespace Game
{
template <class T>
struct BetterList : brevix::Object
{
    brevix::Array<T>* buffer;
    int32_t size;

    // Moves `left` behind `right` in Sort only when it answers more than 0.
    struct CompareFunc : brevix::DelegateOf<int32_t(T, T)>
    {
        static brevix::Class* StaticClass()
        {
            static brevix::Class* const k = brevix::detail::DelegateInstanceShell(
                kGameImage, "", "BetterList`1+CompareFunc", &brevix::detail::DescribeDelegate<CompareFunc, int32_t, T, T>,
                {brevix::ClassOf<T>()});
            return k;
        }
    };

    // The walk over the used slots; `size` is read afresh at every step.
    struct Enumerator : brevix::Object
    {
        BetterList* list;
        int32_t index;
        // 0 not started, 1 running, -1 finished.
        int32_t state;
        T current;

        bool MoveNext()
        {
            if (state == 0)
            {
                if (list->buffer == nullptr)
                {
                    state = -1;
                    return false;
                }
                index = 0;
            }
            else if (state == 1)
                ++index;
            else
                return false;
            if (index < list->size)
            {
                current = (*list->buffer)[index];
                state = 1;
                return true;
            }
            state = -1;
            return false;
        }
        T get_Current() { return current; }
        brevix::Object* get_CurrentObject() { return brevix::BoxElement<T>(current); }
        void Dispose() { state = -1; }
        void Reset() { brevix::Raise(brevix::NotSupportedException::StaticClass(), "Specified method is not supported."); }

        static brevix::Class* StaticClass()
        {
            static brevix::Class* const k = brevix::GenericInstance<Enumerator, brevix::Object>(
                kGameImage, "", "BetterList`1+Enumerator", brevix::kTypePublic, {brevix::ClassOf<T>()});
            return k;
        }
        static void BrevixDescribe(brevix::ClassBuilder<Enumerator>& d)
        {
            d.AddInterface(brevix::IEnumerator::StaticClass());
            d.AddInterface(brevix::IDisposable::StaticClass());
            d.template AddMethod<&Enumerator::MoveNext>("MoveNext", brevix::kMethodPublic | brevix::kMethodVirtual);
            d.template AddMethod<&Enumerator::get_Current>("get_Current", brevix::kMethodPublic);
            d.template AddMethod<&Enumerator::get_CurrentObject>("System.Collections.IEnumerator.get_Current",
                                                                 brevix::kMethodPrivate | brevix::kMethodVirtual);
            d.template AddMethod<&Enumerator::Dispose>("Dispose", brevix::kMethodPublic | brevix::kMethodVirtual);
            d.template AddMethod<&Enumerator::Reset>("Reset", brevix::kMethodPublic | brevix::kMethodVirtual);
        }
    };

    // An empty list without storage.
    static BetterList* Create() { return NewObject<BetterList>(); }
    void ctor() {}

    // Valid within the buffer's length, not only below `size`: a cleared list's stale elements
    // can be read. No buffer raises a null access.
    T get_Item(int32_t i) { return At(buffer, i); }
    void set_Item(int32_t i, T value) { At(buffer, i) = value; }

    void Add(T item)
    {
        // The count is stored after the element: an element of the count's own type could
        // otherwise be taken to overwrite it, and a loop of adds would reread it from memory
        // every time.
        const int32_t used = size;
        brevix::Array<T>* storage = buffer;
        if (storage == nullptr || used == storage->Count()) [[unlikely]]
            storage = Grown();
        storage->data()[used] = item;
        size = used + 1;
    }

    // Makes `count` more elements the list's and answers where they start, for the caller to
    // write every one of them before anything reads them: fills that append whole quads check
    // the room once instead of at every element.
    [[gnu::always_inline]] T* Extend(int32_t count)
    {
        const int32_t used = size;
        brevix::Array<T>* storage = buffer;
        while (storage == nullptr || storage->Count() - used < count) [[unlikely]]
            storage = Grown();
        size = used + count;
        return storage->data() + used;
    }

    // Asks for the storage's length and the slot of the next append ahead of an Extend that
    // comes after other work: the lines arrive while that work runs instead of stalling the
    // room check. Reads only the list's own fields and changes nothing.
    void FetchEnd() const
    {
        if (const brevix::Array<T>* storage = buffer)
        {
            __builtin_prefetch(&storage->maxLength);
            __builtin_prefetch(storage->data() + size);
        }
    }

    // Any index but 0 .. size - 1 appends.
    void Insert(int32_t index, T item)
    {
        if (buffer == nullptr || size == buffer->Count())
            AllocateMore();
        if (index > -1 && index < size)
        {
            for (int32_t i = size; i > index; --i)
                (*buffer)[i] = (*buffer)[i - 1];
            (*buffer)[index] = item;
            ++size;
        }
        else
            Add(item);
    }

    // A null entry equals a null item only, for all three searches alike.
    bool Contains(T item) { return IndexOf(item) != -1; }
    int32_t IndexOf(T item)
    {
        if (buffer == nullptr)
            return -1;
        for (int32_t i = 0; i < size; ++i)
            if (Same((*buffer)[i], item))
                return i;
        return -1;
    }
    bool Remove(T item)
    {
        const int32_t index = IndexOf(item);
        if (index == -1)
            return false;
        RemoveAt(index);
        return true;
    }

    void RemoveAt(int32_t index)
    {
        if (buffer == nullptr || index < 0 || index >= size)
            return;
        --size;
        (*buffer)[index] = T{};
        for (int32_t i = index; i < size; ++i)
            (*buffer)[i] = (*buffer)[i + 1];
        (*buffer)[size] = T{};
    }

    T Pop()
    {
        if (buffer == nullptr || size == 0)
            return T{};
        --size;
        T item = (*buffer)[size];
        (*buffer)[size] = T{};
        return item;
    }

    // The storage and its contents stay.
    void Clear() { size = 0; }
    void Release()
    {
        size = 0;
        buffer = nullptr;
    }

    // The list's own buffer, trimmed to `size`; none for an empty list, which then has no
    // storage either.
    brevix::Array<T>* ToArray()
    {
        Trim();
        return buffer;
    }

    // A bubble sort that starts each pass just before the previous pass's first disorder; only
    // a result above 0 swaps, so equal elements keep their order.
    template <class F>
    void Sort(F&& comparer)
    {
        int32_t start = 0;
        const int32_t max = size - 1;
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int32_t i = start; i < max; ++i)
            {
                if (comparer((*buffer)[i], (*buffer)[i + 1]) > 0)
                {
                    std::swap((*buffer)[i], (*buffer)[i + 1]);
                    changed = true;
                }
                else if (!changed)
                    start = i == 0 ? 0 : i - 1;
            }
        }
    }
    void Sort(CompareFunc* comparer)
    {
        Sort([comparer](T left, T right) { return brevix::NotNull(comparer)->Invoke(left, right); });
    }

    Enumerator* GetEnumerator()
    {
        auto* walk = brevix::New<Enumerator>();
        walk->list = this;
        return walk;
    }

    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::GenericInstance<BetterList, brevix::Object>(
            kGameImage, "", "BetterList`1", brevix::kTypePublic, {brevix::ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(brevix::ClassBuilder<BetterList>& d)
    {
        using namespace brevix;
        d.AddField("buffer", &BetterList::buffer);
        d.AddField("size", &BetterList::size);
        d.template AddCtor<&BetterList::ctor>();
        d.template AddMethod<&BetterList::get_Item>("get_Item", kMethodPublic | kMethodSpecialName, {"i"});
        d.template AddMethod<&BetterList::set_Item>("set_Item", kMethodPublic | kMethodSpecialName, {"i", "value"});
        d.template AddMethod<&BetterList::Add>("Add", kMethodPublic, {"item"});
        d.template AddMethod<&BetterList::Insert>("Insert", kMethodPublic, {"index", "item"});
        d.template AddMethod<&BetterList::Contains>("Contains", kMethodPublic, {"item"});
        d.template AddMethod<&BetterList::IndexOf>("IndexOf", kMethodPublic, {"item"});
        d.template AddMethod<&BetterList::Remove>("Remove", kMethodPublic, {"item"});
        d.template AddMethod<&BetterList::RemoveAt>("RemoveAt", kMethodPublic, {"index"});
        d.template AddMethod<&BetterList::Pop>("Pop", kMethodPublic);
        d.template AddMethod<&BetterList::Clear>("Clear", kMethodPublic);
        d.template AddMethod<&BetterList::Release>("Release", kMethodPublic);
        d.template AddMethod<&BetterList::ToArray>("ToArray", kMethodPublic);
        d.template AddMethod<static_cast<void (BetterList::*)(CompareFunc*)>(&BetterList::Sort)>("Sort", kMethodPublic,
                                                                                                 {"comparer"});
        d.template AddMethod<&BetterList::GetEnumerator>("GetEnumerator", kMethodPublic);
        d.template AddMethod<&BetterList::AllocateMore>("AllocateMore", kMethodPrivate);
        d.template AddMethod<&BetterList::Trim>("Trim", kMethodPrivate);
    }

private:
    static bool Same(const T& element, const T& item) { return brevix::ElementEquals<T>(element, item); }

    // Growth is the rare path of Add: kept out of line, so the adds' loop keeps its count in a
    // register.
    [[gnu::noinline]] brevix::Array<T>* Grown()
    {
        AllocateMore();
        return buffer;
    }

    // An array whose every slot the caller writes before anything reads it.
    static brevix::Array<T>* NewFilledLater(int32_t length)
    {
        return static_cast<brevix::Array<T>*>(
            brevix::NewArrayForFilling(brevix::ClassOf<T>(), static_cast<uint64_t>(length)));
    }

    void AllocateMore()
    {
        const int32_t length = buffer != nullptr ? std::max(buffer->Count() << 1, 32) : 32;
        // Only the slots the copy leaves are cleared: the copy writes the others.
        const int32_t copied = buffer != nullptr && size > 0 ? buffer->Count() : 0;
        brevix::Array<T>* grown = NewFilledLater(length);
        if (copied > 0)
            std::copy(buffer->begin(), buffer->end(), grown->begin());
        std::fill(grown->begin() + copied, grown->end(), T{});
        buffer = grown;
    }

    void Trim()
    {
        if (size > 0)
        {
            if (size < buffer->Count())
            {
                brevix::Array<T>* trimmed = NewFilledLater(size);
                std::copy_n(buffer->begin(), size, trimmed->begin());
                buffer = trimmed;
            }
        }
        else
            buffer = nullptr;
    }
};
} // namespace Game
