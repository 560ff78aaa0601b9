#pragma once
// Custom curve bindings: the animation system resolves curves on native properties itself
// and hands curves on other attributes of a class to the bindings registered for that
// class (renderer materials, sprites, a behaviour's enabled flag). A binding reads and writes
// the bound value as a float (or as an object reference) on the target component that a
// bound curve names.

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Threads/Mutex.h"

// What a curve binds to before it is bound: the hash of the transform path, the attribute,
// the script of a script property, and the binding's kind. Stored as "GenericBinding":
// "path", "attribute", "script", "classID" (UInt16), "customType" (UInt8), "isPPtrCurve"
// (UInt8), 20 bytes without padding.
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    PPtr<Object> script;
    ClassID classID = 0;
    int32_t customType = 0;
    bool isObjectReferenceCurve = false;

    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        uint16_t storedClassID = (uint16_t)classID;
        uint8_t storedCustomType = (uint8_t)customType;
        uint8_t storedIsPPtrCurve = isObjectReferenceCurve ? 1 : 0;
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(storedClassID, "classID");
        transfer.Transfer(storedCustomType, "customType");
        transfer.Transfer(storedIsPPtrCurve, "isPPtrCurve");
        if constexpr (TransferFunction::kIsReading)
        {
            classID = storedClassID;
            customType = storedCustomType;
            isObjectReferenceCurve = storedIsPPtrCurve != 0;
        }
    }
};

// A curve bound to its target: the animated component, and a word the custom binding keeps
// for the curve (a material slot, a packed property identifier).
struct BoundCurve
{
    Object* targetObject = nullptr;
    int32_t customType = 0;
    uint32_t targetWord = 0;
    // What the binding found in the target (a blend-shape channel's index).
    int32_t boundIndex = 0;
};

// What BindCurve answers for a float curve that drives a float, or a boolean.
const ClassID kBoundFloatValueType = 100002;
const ClassID kBoundBooleanValueType = 100001;

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetObjectReference(const BoundCurve& bound, InstanceID value) const = 0;
    virtual InstanceID GetObjectReference(const BoundCurve& bound) const = 0;
    // Whether the binding animates the property path with a curve of the kind; stores the
    // binding's attribute.
    virtual bool ParseAttribute(const std::string& path, bool isObjectReferenceCurve,
                                GenericBinding& outputBinding) const = 0;
    // Prepares the curve for the target: the class of the bound value (a class identifier or
    // one of the value types above), -1 when it cannot bind.
    virtual ClassID BindCurve(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const = 0;
    virtual std::string PropertyPathToAttributeName(Object&, const char*) const { return std::string(); }
    virtual std::string AttributeToPropertyPath(const BoundCurve&) const { return std::string(); }
};

// The custom bindings: one slot per custom binding type, and the (class, type) pairs in the
// order they were registered.
class AnimationBindingRegistry
{
public:
    static constexpr int32_t kCustomTypeCount = 25;

    struct Entry
    {
        ClassID classID;
        int32_t customType;
    };

    // Records the class and type and stores the binding under the type; a type outside the
    // slots is ignored. A null binding empties the slot and forgets the pair.
    void Register(ClassID classID, int32_t customType, IAnimationBinding* binding)
    {
        if (customType < 0 || customType >= kCustomTypeCount)
            return;
        MutexAutoLock lock(m_Mutex);
        m_Bindings[customType] = binding;
        for (size_t i = 0; i < m_Registered.size(); ++i)
            if (m_Registered[i].classID == classID && m_Registered[i].customType == customType)
            {
                m_Registered.erase(m_Registered.begin() + (ptrdiff_t)i);
                break;
            }
        if (binding != nullptr)
            m_Registered.push_back(Entry{classID, customType});
    }
    // Null for an empty slot.
    IAnimationBinding* GetBinding(int32_t customType) const
    {
        if (customType < 0 || customType >= kCustomTypeCount)
            return nullptr;
        MutexAutoLock lock(m_Mutex);
        return m_Bindings[customType];
    }
    // The binding first registered for the class, with its type; null when the class has none.
    IAnimationBinding* Find(ClassID classID, int32_t* customType = nullptr) const
    {
        MutexAutoLock lock(m_Mutex);
        for (const Entry& entry : m_Registered)
            if (entry.classID == classID)
            {
                if (customType != nullptr)
                    *customType = entry.customType;
                return m_Bindings[entry.customType];
            }
        return nullptr;
    }
    std::vector<Entry> GetRegistered() const
    {
        MutexAutoLock lock(m_Mutex);
        return m_Registered;
    }

private:
    mutable Mutex m_Mutex;
    IAnimationBinding* m_Bindings[kCustomTypeCount] = {};
    std::vector<Entry> m_Registered;
};

inline AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    static AnimationBindingRegistry registry;
    return registry;
}

// A binding object on the label "Animation", registered for the class under the type; the
// matching destroy unregisters and frees it (null does nothing).
template <class Binding>
Binding* CreateRegisteredAnimationBinding(ClassID classID, int32_t customType)
{
    void* memory = NewWithLabel(sizeof(Binding), kMemAnimation, alignof(Binding), __FILE__, __LINE__);
    Binding* binding = new (memory) Binding();
    GetAnimationBindingRegistry().Register(classID, customType, binding);
    return binding;
}

template <class Binding>
void DestroyRegisteredAnimationBinding(Binding* binding, ClassID classID, int32_t customType)
{
    if (binding == nullptr)
        return;
    GetAnimationBindingRegistry().Register(classID, customType, nullptr);
    binding->~Binding();
    FreeWithLabel(binding, kMemAnimation);
}
