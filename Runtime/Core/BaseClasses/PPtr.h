#pragma once
// A persistent reference: in memory the target's instance identifier. Resolving goes
// through the instance-identifier map and, for objects of serialized files not loaded
// yet, through the persistent manager (main thread). Serialized as "PPtr<" + class name
// + ">" with "m_FileID" and "m_PathID".

#include <string>
#include <type_traits>

#include "Runtime/Core/BaseClasses/Object.h"

template <class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(InstanceID identifier)
    {
        PPtr reference;
        reference.m_InstanceID = identifier;
        return reference;
    }

    template <class U>
    PPtr(const PPtr<U>& other) : m_InstanceID(other.GetInstanceID())
    {
        static_assert(std::is_base_of_v<T, U>, "a reference converts only to a reference of a base class");
    }

    PPtr& operator=(const T* object)
    {
        m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
        return *this;
    }

    InstanceID GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(InstanceID identifier) { m_InstanceID = identifier; }

    // The target, loaded when needed; null for no object, for an identifier that cannot
    // be resolved and for an object whose class is not T's.
    T* Resolve() const { return dynamic_pptr_cast<T>(PPtrToObject(m_InstanceID)); }
    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }
    T& operator*() const { return *Resolve(); }

    // Whether the target exists or can be loaded, without loading it.
    bool IsValid() const { return m_InstanceID != 0 && IsInstanceIDLoadable(m_InstanceID); }
    bool IsNull() const { return m_InstanceID == 0; }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    // The stored type name, "PPtr<" + class name + ">".
    static const char* GetTypeString()
    {
        static const std::string name = std::string("PPtr<") + T::GetClassStringStatic() + ">";
        return name.c_str();
    }

private:
    InstanceID m_InstanceID;
};
