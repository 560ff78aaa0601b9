#pragma once
// Enumerators: IEnumerator, IEnumerable and IDisposable, and enumerator objects whose
// bodies are C++20 coroutines:
//
//   brevix::Enumerator Countdown(int32_t from) {
//       for (int32_t i = from; i > 0; --i) co_yield brevix::BoxValue(i);
//   }
//
// The body starts at the first MoveNext; each co_yield sets Current. The coroutine frame
// lives on the collected heap, so the script references in its locals stay visible to
// the collector; an enumerator dropped before it finished has its frame destroyed by its
// finalizer.
#include <coroutine>
#include <exception>

#include "platform/script_runtime/Exception.h"

namespace brevix {

struct IDisposable : Object {
    BREVIX_CLASS(IDisposable)
};
struct IEnumerator : Object {
    BREVIX_CLASS(IEnumerator)
};
struct IEnumerable : Object {
    BREVIX_CLASS(IEnumerable)
};

// Calls through the interfaces, on any object that implements them.
bool EnumeratorMoveNext(Object* enumerator);
Object* EnumeratorCurrent(Object* enumerator);
void EnumeratorReset(Object* enumerator);
void DisposeObject(Object* disposable);
Object* GetEnumerator(Object* enumerable);

struct CoroutineEnumerator : Object {
    void* _frame;     // the coroutine's frame; null once destroyed
    Object* _current;
    int32_t _state;   // 0 ready, 1 running, 2 finished

    bool MoveNext();
    Object* get_Current() { return _current; }
    void Reset();
    void Dispose();
    void Finalize();
    BREVIX_CLASS(CoroutineEnumerator)
};

namespace detail {
void* AllocateCoroutineFrame(size_t size);
void FreeCoroutineFrame(void* frame);
} // namespace detail

class Enumerator {
public:
    struct promise_type {
        CoroutineEnumerator* owner = nullptr;
        std::exception_ptr exception;

        static void* operator new(size_t size) { return detail::AllocateCoroutineFrame(size); }
        static void operator delete(void* frame) { detail::FreeCoroutineFrame(frame); }

        Enumerator get_return_object() {
            owner = New<CoroutineEnumerator>();
            owner->_frame = std::coroutine_handle<promise_type>::from_promise(*this).address();
            return Enumerator(owner);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Object* value) noexcept {
            owner->_current = value;
            return {};
        }
        std::suspend_always yield_value(std::nullptr_t) noexcept { return yield_value(static_cast<Object*>(nullptr)); }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Enumerator() = default;
    explicit Enumerator(Object* object) : object_(object) {}

    static Class* ReferenceClass() { return IEnumerator::StaticClass(); }
    static Enumerator FromObject(Object* object) { return Enumerator(object); }
    Object* AsObject() const { return object_; }
    IEnumerator* AsEnumerator() const { return static_cast<IEnumerator*>(object_); }

    bool MoveNext() const { return EnumeratorMoveNext(object_); }
    Object* Current() const { return EnumeratorCurrent(object_); }

private:
    Object* object_ = nullptr;
};

} // namespace brevix
