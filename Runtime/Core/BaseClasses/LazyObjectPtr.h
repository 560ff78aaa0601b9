#pragma once
// A 64-bit field that holds either the target's address or, with the low bit set, the
// target's instance identifier (identifier | 1; identifiers are even). Reading a stored
// reference writes the tagged identifier, since the target may not be loaded yet; the
// first use resolves it and stores the result, null included, back into the field, so hot
// paths (a component's game object, a transform's parent) look the map up only once.

#include <cstdint>

#include "Runtime/Core/BaseClasses/Object.h"

template <class T>
class LazyObjectPtr
{
public:
    LazyObjectPtr() : m_Value(0) {}
    LazyObjectPtr(T* object) : m_Value(reinterpret_cast<uintptr_t>(object)) {}

    LazyObjectPtr& operator=(T* object)
    {
        m_Value = reinterpret_cast<uintptr_t>(object);
        return *this;
    }

    // What a read stores: the identifier, tagged; 0 is no object.
    void SetInstanceID(InstanceID identifier)
    {
        m_Value = identifier != 0 ? (uintptr_t)(uint32_t)identifier | 1u : 0;
    }

    // The identifier tagged even when it is 0: the field resolves it on its next use, and a
    // tagged 0 resolves to no object. Reference remapping writes its answers this way.
    void SetTaggedInstanceID(InstanceID identifier) { m_Value = (uintptr_t)(uint32_t)identifier | 1u; }

    // The identifier held or that of the object pointed at; 0 for none.
    InstanceID GetInstanceID() const
    {
        if (IsUnresolved())
            return (InstanceID)(uint32_t)(m_Value & ~uintptr_t(1));
        T* object = reinterpret_cast<T*>(m_Value);
        return object != nullptr ? object->GetInstanceID() : 0;
    }

    bool IsUnresolved() const { return (m_Value & 1) != 0; }
    bool IsNull() const { return m_Value == 0; }

    // Main thread. An unresolved identifier goes through PPtrToObject and the result,
    // null included, is stored back. An object of another class than T (what a damaged file
    // may name) resolves to null, as a PPtr does.
    T* Resolve()
    {
        if (IsUnresolved())
        {
            InstanceID identifier = (InstanceID)(uint32_t)(m_Value & ~uintptr_t(1));
            m_Value = reinterpret_cast<uintptr_t>(dynamic_pptr_cast<T>(PPtrToObject(identifier)));
        }
        return reinterpret_cast<T*>(m_Value);
    }
    operator T*() { return Resolve(); }
    T* operator->() { return Resolve(); }

    // The field as a raw 64-bit word.
    uintptr_t GetRawValue() const { return m_Value; }

private:
    uintptr_t m_Value;
};

static_assert(sizeof(LazyObjectPtr<Object>) == 8, "a lazy reference is one 64-bit field");
