#pragma once
// Custom curve bindings: the animation system resolves curves on native properties itself
// and hands curves on other attributes of a class to the binding registered for that
// class. A binding reads and writes the bound value as a float (or as an object
// reference) on the target component that a bound curve names.

#include <cstdint>
#include <map>
#include <new>
#include <string>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Threads/Mutex.h"

// What a curve binds to before it is bound: the attribute and the binding's kind.
struct GenericBinding
{
    uint32_t attribute = 0;
    ClassID classID = 0;
    int32_t customType = 0;
    bool isObjectReferenceCurve = false;
};

// A curve bound to its target: the animated component.
struct BoundCurve
{
    Object* targetObject = nullptr;
    int32_t customType = 0;
    // What the binding found in the target (a blend-shape channel's index).
    int32_t boundIndex = 0;
};

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, InstanceID value) const = 0;
    virtual InstanceID GetPPtrValue(const BoundCurve& bound) const = 0;
    // Whether the binding animates the attribute with a curve of the kind.
    virtual bool GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                                 GenericBinding& outputBinding) const = 0;
    // The type of the bound value (a class identifier or a parameter code).
    virtual ClassID BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const = 0;
    virtual std::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const { return std::string(); }
    virtual std::string CurveAttributeToSerializedPath(const BoundCurve&) const { return std::string(); }
};

// The custom bindings by class identifier, each with its custom binding type.
class AnimationBindingRegistry
{
public:
    struct Entry
    {
        int32_t customType;
        IAnimationBinding* binding;
    };

    // A later registration for the class replaces the earlier; null unregisters.
    void Register(ClassID classID, int32_t customType, IAnimationBinding* binding)
    {
        MutexAutoLock lock(m_Mutex);
        if (binding == nullptr)
            m_Bindings.erase(classID);
        else
            m_Bindings[classID] = Entry{customType, binding};
    }
    // Null when the class has none.
    IAnimationBinding* Find(ClassID classID, int32_t* customType = nullptr) const
    {
        MutexAutoLock lock(m_Mutex);
        auto found = m_Bindings.find(classID);
        if (found == m_Bindings.end())
            return nullptr;
        if (customType != nullptr)
            *customType = found->second.customType;
        return found->second.binding;
    }

private:
    mutable Mutex m_Mutex;
    std::map<ClassID, Entry> m_Bindings;
};

inline AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    static AnimationBindingRegistry registry;
    return registry;
}
