// Enumerator interfaces and coroutine enumerators.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Enumerator.h"

namespace brevix {

namespace {
using Handle = std::coroutine_handle<Enumerator::promise_type>;
}

namespace detail {
// GC_MALLOC memory is scanned by the collector, which is what keeps script objects held only by a
// coroutine's locals alive; plain malloc memory would not be. A null result becomes std::bad_alloc
// because the compiler constructs the promise straight into whatever operator new returns.
void* AllocateCoroutineFrame(size_t size) {
    void* p = GC_MALLOC(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void FreeCoroutineFrame(void* frame) { GC_FREE(frame); }
} // namespace detail

// Runs the body up to its next co_yield, its end or an exception. For a body that yields 2 and
// then 1, two calls return true with _state back at 0, and the third sets _state to 2, clears
// _current and returns false, as do later calls.
bool CoroutineEnumerator::MoveNext() {
    if (_frame == nullptr || _state == 2) return false;
    // Reached when the body, directly or through a callee, advances its own enumerator. Resuming a
    // coroutine that is not suspended is undefined behaviour, so this must come before resume().
    if (_state == 1) RaiseInvalidOperation("The enumerator is already running.");
    Handle h = Handle::from_address(_frame);
    _state = 1;
    h.resume();
    // Must be tested before done(): a body that ended by throwing also rests at its final suspend
    // point and would otherwise look like a normal end of the sequence.
    if (h.promise().exception) {
        std::exception_ptr e = h.promise().exception;
        h.promise().exception = nullptr;
        _state = 2;
        _current = nullptr;
        std::rethrow_exception(e);
    }
    // The frame is not destroyed here. final_suspend keeps it allocated until Dispose or Finalize,
    // which is why done() may still be asked.
    if (h.done()) {
        _state = 2;
        _current = nullptr;
        return false;
    }
    _state = 0;
    return true;
}

void CoroutineEnumerator::Reset() { Raise(NotSupportedException::StaticClass(), "Specified method is not supported."); }

// Does nothing while the body runs, since destroying a frame that is not suspended is undefined.
// The fields are detached before destroy(), so destructors of the body's locals that reach back to
// this object find it finished, and a second Dispose or the finalizer has nothing left to do.
void CoroutineEnumerator::Dispose() {
    if (_frame == nullptr || _state == 1) return;
    void* frame = _frame;
    _frame = nullptr;
    _state = 2;
    _current = nullptr;
    Handle::from_address(frame).destroy();
}

void CoroutineEnumerator::Finalize() { Dispose(); }

BREVIX_DEFINE_INTERFACE(IDisposable, kCorlibImageName, "System", "IDisposable") {
    d.AddAbstractMethod<void()>("Dispose");
}

BREVIX_DEFINE_INTERFACE(IEnumerator, kCorlibImageName, "System.Collections", "IEnumerator") {
    d.AddAbstractMethod<bool()>("MoveNext");
    d.AddAbstractMethod<Object*()>("get_Current");
    d.AddAbstractMethod<void()>("Reset");
}

BREVIX_DEFINE_INTERFACE(IEnumerable, kCorlibImageName, "System.Collections", "IEnumerable") {
    d.AddAbstractMethod<IEnumerator*()>("GetEnumerator");
}

BREVIX_DEFINE_CLASS(CoroutineEnumerator, Object, kCorlibImageName, "System.Runtime.CompilerServices", "CoroutineEnumerator",
                    kTypeSealed) {
    d.AddField("_frame", &CoroutineEnumerator::_frame, kFieldPrivate);
    d.AddField("_current", &CoroutineEnumerator::_current, kFieldPrivate);
    d.AddField("_state", &CoroutineEnumerator::_state, kFieldPrivate);
    d.AddInterface(IEnumerator::StaticClass());
    d.AddInterface(IDisposable::StaticClass());
    d.AddMethod<&CoroutineEnumerator::MoveNext>("MoveNext", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddMethod<&CoroutineEnumerator::get_Current>("get_Current", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddMethod<&CoroutineEnumerator::Reset>("Reset", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddMethod<&CoroutineEnumerator::Dispose>("Dispose", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddMethod<&CoroutineEnumerator::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
}

bool EnumeratorMoveNext(Object* enumerator) {
    static const Method* m = ClassFindMethod(IEnumerator::StaticClass(), "MoveNext", 0);
    return CallVirtual<bool>(NotNull(enumerator), m);
}

Object* EnumeratorCurrent(Object* enumerator) {
    static const Method* m = ClassFindMethod(IEnumerator::StaticClass(), "get_Current", 0);
    return CallVirtual<Object*>(NotNull(enumerator), m);
}

void EnumeratorReset(Object* enumerator) {
    static const Method* m = ClassFindMethod(IEnumerator::StaticClass(), "Reset", 0);
    CallVirtual<void>(NotNull(enumerator), m);
}

// Null and objects without IDisposable are ignored, so callers can pass any enumerator without
// testing it first.
void DisposeObject(Object* disposable) {
    static const Method* m = ClassFindMethod(IDisposable::StaticClass(), "Dispose", 0);
    if (disposable && ClassIsSubclassOf(disposable->klass, IDisposable::StaticClass())) CallVirtual<void>(disposable, m);
}

Object* GetEnumerator(Object* enumerable) {
    static const Method* m = ClassFindMethod(IEnumerable::StaticClass(), "GetEnumerator", 0);
    return CallVirtual<Object*>(NotNull(enumerable), m);
}

} // namespace brevix
