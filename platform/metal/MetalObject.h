#pragma once
// The base of every object of the Metal stand-in: a reference count that any thread may
// change (a strong reference retains, letting go releases; the last release frees), a label,
// and a number that names the object in the call log. Ref<T> is the strong reference.
// Functions that make an object ("new...", "copy") hand their caller one reference.

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace mtl
{
class Object
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int GetRetainCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // The number the call log names the object by; unique for the process.
    uint64_t GetId() const { return m_Id; }
    // The platform's class name ("MTLTexture").
    virtual const char* GetTypeName() const = 0;

    const std::string& GetLabel() const { return m_Label; }
    // Recorded for the device's objects, not for descriptors.
    void SetLabel(const std::string& label);

protected:
    Object();
    virtual ~Object();
    // Descriptors are plain settings: their calls are not recorded.
    virtual bool IsRecorded() const { return true; }

private:
    std::atomic<int> m_RefCount;
    uint64_t m_Id;
    std::string m_Label;
};

// Objects of the stand-in alive now, for tests that check releases.
int64_t GetLiveObjectCount();

template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Retains.
    explicit Ref(T* object) : m_Object(object)
    {
        if (m_Object != nullptr)
            m_Object->Retain();
    }
    Ref(const Ref& other) : Ref(other.m_Object) {}
    Ref(Ref&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    // From a reference to a derived class.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }
    ~Ref() { Reset(); }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }

    // Takes over a reference the caller holds (a freshly made object) without retaining.
    static Ref Adopt(T* object)
    {
        Ref ref;
        ref.m_Object = object;
        return ref;
    }

    void Reset()
    {
        if (T* object = std::exchange(m_Object, nullptr))
            object->Release();
    }
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool operator==(const Ref& other) const { return m_Object == other.m_Object; }
    bool operator==(std::nullptr_t) const { return m_Object == nullptr; }

private:
    T* m_Object = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args)
{
    return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

// What a failed compile or pipeline creation hands back. Either text may be missing.
class Error : public Object
{
public:
    Error(std::string description, std::string failureReason, bool hasDescription, bool hasFailureReason);
    const char* GetTypeName() const override { return "NSError"; }
    // Null when the error carries none.
    const char* GetLocalizedDescription() const { return m_HasDescription ? m_Description.c_str() : nullptr; }
    const char* GetLocalizedFailureReason() const { return m_HasFailureReason ? m_FailureReason.c_str() : nullptr; }

protected:
    bool IsRecorded() const override { return false; }

private:
    std::string m_Description;
    std::string m_FailureReason;
    bool m_HasDescription;
    bool m_HasFailureReason;
};
} // namespace mtl
