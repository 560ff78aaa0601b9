#pragma once
// Delegates: a target and a method, combined into invocation lists. Invocation runs the
// list in order of addition and returns the last result; removal takes out the last
// occurrence of the removed list.
#include <new>
#include <tuple>
#include <type_traits>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Reflection.h"

namespace brevix {

struct Delegate : Object {
    Object* m_target;
    void* m_method;                        // the Method
    Array<Delegate*>* m_invocationList;    // null for a single entry

    const Method* GetMethod() const { return static_cast<const Method*>(m_method); }
    Object* get_Target() { return m_target; }
    MethodInfo* get_Method() { return MethodInfoOf(GetMethod()); }
    Array<Delegate*>* GetInvocationList();
    bool Equals(Object* other);
    int32_t GetHashCode();
    // Boxed arguments, boxed result.
    Object* DynamicInvoke(Array<Object*>* arguments);

    static Delegate* Combine(Delegate* a, Delegate* b);
    static Delegate* Remove(Delegate* source, Delegate* value);
    static Delegate* RemoveAll(Delegate* source, Delegate* value);
    // Binds a method to a target (null for static methods); a virtual method binds to the
    // target's override. The signature must match the delegate class's Invoke.
    static Delegate* CreateDelegate(SystemType* type, Object* target, MethodInfo* method);
    BREVIX_CLASS(Delegate)
};

struct MulticastDelegate : Delegate {
    BREVIX_CLASS(MulticastDelegate)
};

// ---- Asynchronous invocation ----------------------------------------------------------
// BeginInvoke hands a delegate's call to the runtime's asynchronous-call thread and returns
// at once; EndInvoke waits for the call and gives its result, or raises what it raised. The
// callback given to BeginInvoke runs on that thread once the call has returned.

// System.IAsyncResult.
struct IAsyncResult : Object {
    BREVIX_CLASS(IAsyncResult)
};

struct AsyncCallback;

// System.Runtime.Remoting.Messaging.AsyncResult: one asynchronous call.
// It is an IAsyncResult to C++ code too, so that EndInvoke takes what BeginInvoke gave.
struct AsyncResult : IAsyncResult {
    Object* async_state;
    Delegate* async_delegate;
    AsyncCallback* callback;
    // The call's arguments (a record on the collected heap), its result (boxed when it is
    // a value) and the exception it raised.
    void* call;
    Object* result;
    Object* exception;
    // 0 while the call runs, 1 once it has returned.
    int32_t completed;
    bool end_invoke_called;
    // What runs the call on the asynchronous-call thread (not a script field).
    void (*run)(AsyncResult*);

    Object* get_AsyncState() { return async_state; }
    bool get_IsCompleted();
    bool get_CompletedSynchronously() { return false; }
    Object* get_AsyncDelegate() { return async_delegate; }
    BREVIX_CLASS(AsyncResult)
};

// Memory for a call's arguments that the collector scans.
void* NewCallRecord(size_t size);
// Queues the call: body(result) runs on the asynchronous-call thread.
AsyncResult* BeginAsyncCall(Delegate* d, void (*body)(AsyncResult*), void* call, AsyncCallback* callback, Object* state);
// Waits until the call has returned and raises its exception, if any. A null result, one
// of another delegate, or one already ended raise.
AsyncResult* EndAsyncCall(Delegate* d, IAsyncResult* result);

namespace detail {
template <class R>
void StoreAsyncResult(AsyncResult* r, R value) {
    if constexpr (std::is_pointer_v<R>)
        r->result = value;
    else
        r->result = BoxValue(value);
}

template <class R>
R TakeAsyncResult(AsyncResult* r) {
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_pointer_v<R>)
        return static_cast<R>(r->result);
    else
        return *static_cast<R*>(Unbox(r->result));
}
} // namespace detail

Delegate* NewDelegate(Class* delegateClass, Object* target, const Method* method);

template <class D>
D* NewDelegate(Object* target, const Method* method) {
    return static_cast<D*>(NewDelegate(D::StaticClass(), target, method));
}

namespace detail {
template <class R, class... A>
R InvokeSingle(const Delegate* d, A... args) {
    const Method* m = d->GetMethod();
    ScriptFrame frame(m);
    if (m->IsStatic()) return reinterpret_cast<R (*)(A...)>(m->thunk)(args...);
    Object* target = NotNull(d->m_target);
    void* self = m->klass->valueType ? Unbox(target) : target;
    return reinterpret_cast<R (*)(void*, A...)>(m->thunk)(self, args...);
}
} // namespace detail

// The C++ side of a delegate class with the signature R(A...).
template <class Sig>
struct DelegateOf;

template <class R, class... A>
struct DelegateOf<R(A...)> : MulticastDelegate {
    R Invoke(A... args) {
        if (m_invocationList == nullptr) return detail::InvokeSingle<R, A...>(this, args...);
        // The list is never changed in place, so additions during the call wait for the
        // next invocation.
        Array<Delegate*>* list = m_invocationList;
        int32_t n = list->Count();
        for (int32_t i = 0; i + 1 < n; ++i) detail::InvokeSingle<R, A...>((*list)[i], args...);
        return detail::InvokeSingle<R, A...>((*list)[n - 1], args...);
    }

    AsyncResult* BeginInvoke(A... args, AsyncCallback* callback, Object* state) {
        using Call = std::tuple<A...>;
        Call* call = new (NewCallRecord(sizeof(Call))) Call(args...);
        return BeginAsyncCall(this, &RunAsync, call, callback, state);
    }
    R EndInvoke(IAsyncResult* result) { return detail::TakeAsyncResult<R>(EndAsyncCall(this, result)); }

private:
    static void RunAsync(AsyncResult* r) {
        auto* self = static_cast<DelegateOf*>(r->async_delegate);
        auto& call = *static_cast<std::tuple<A...>*>(r->call);
        if constexpr (std::is_void_v<R>)
            std::apply([self](A... args) { self->Invoke(args...); }, call);
        else
            detail::StoreAsyncResult<R>(r, std::apply([self](A... args) { return self->Invoke(args...); }, call));
    }
};

// System.AsyncCallback.
struct AsyncCallback : DelegateOf<void(IAsyncResult*)> {
    BREVIX_CLASS(AsyncCallback)
};

// System.Action and the generic delegates of the core library.
struct Action : DelegateOf<void()> {
    BREVIX_CLASS(Action)
};

void DescribeDelegateInvoke(Class* klass, Type* returnType, std::vector<Parameter> parameters, Invoker invoker,
                            void* thunk);
void DescribeDelegateMethod(Class* klass, const char* name, Type* returnType, std::vector<Parameter> parameters,
                            Invoker invoker, void* thunk);

namespace detail {
template <class D, class R, class... A>
void DescribeDelegate(Class* k) {
    std::tuple<A...>* args = nullptr;
    DescribeDelegateInvoke(k, TypeOf<R>(), ParametersOf(args, {}), &InvokerOf<&DelegateOf<R(A...)>::Invoke>,
                           ThunkFor<&DelegateOf<R(A...)>::Invoke, DelegateOf<R(A...)>, R>(args));
    std::tuple<A..., AsyncCallback*, Object*>* beginArgs = nullptr;
    DescribeDelegateMethod(k, "BeginInvoke", TypeOf<AsyncResult*>(), ParametersOf(beginArgs, {}),
                           &InvokerOf<&DelegateOf<R(A...)>::BeginInvoke>,
                           ThunkFor<&DelegateOf<R(A...)>::BeginInvoke, DelegateOf<R(A...)>, AsyncResult*>(beginArgs));
    std::tuple<IAsyncResult*>* endArgs = nullptr;
    DescribeDelegateMethod(k, "EndInvoke", TypeOf<R>(), ParametersOf(endArgs, {}),
                           &InvokerOf<&DelegateOf<R(A...)>::EndInvoke>,
                           ThunkFor<&DelegateOf<R(A...)>::EndInvoke, DelegateOf<R(A...)>, R>(endArgs));
}
Class* DelegateInstanceShell(const char* image, const char* nameSpace, const char* name, DescribeFn describe,
                             std::vector<Class*> arguments);
} // namespace detail

template <class T>
struct ActionOf : DelegateOf<void(T)> {
    static Class* StaticClass() {
        static Class* const k = detail::DelegateInstanceShell(kCorlibImageName, "System", "Action`1",
                                                              &detail::DescribeDelegate<ActionOf, void, T>, {ClassOf<T>()});
        return k;
    }
};
template <class T1, class T2>
struct ActionOf2 : DelegateOf<void(T1, T2)> {
    static Class* StaticClass() {
        static Class* const k = detail::DelegateInstanceShell(kCorlibImageName, "System", "Action`2",
                                                              &detail::DescribeDelegate<ActionOf2, void, T1, T2>,
                                                              {ClassOf<T1>(), ClassOf<T2>()});
        return k;
    }
};
template <class R>
struct Func : DelegateOf<R()> {
    static Class* StaticClass() {
        static Class* const k = detail::DelegateInstanceShell(kCorlibImageName, "System", "Func`1",
                                                              &detail::DescribeDelegate<Func, R>, {ClassOf<R>()});
        return k;
    }
};
template <class T, class R>
struct FuncOf : DelegateOf<R(T)> {
    static Class* StaticClass() {
        static Class* const k = detail::DelegateInstanceShell(kCorlibImageName, "System", "Func`2",
                                                              &detail::DescribeDelegate<FuncOf, R, T>,
                                                              {ClassOf<T>(), ClassOf<R>()});
        return k;
    }
};
template <class T>
struct Predicate : DelegateOf<bool(T)> {
    static Class* StaticClass() {
        static Class* const k = detail::DelegateInstanceShell(kCorlibImageName, "System", "Predicate`1",
                                                              &detail::DescribeDelegate<Predicate, bool, T>, {ClassOf<T>()});
        return k;
    }
};
template <class T>
struct Comparison : DelegateOf<int32_t(T, T)> {
    static Class* StaticClass() {
        static Class* const k = detail::DelegateInstanceShell(kCorlibImageName, "System", "Comparison`1",
                                                              &detail::DescribeDelegate<Comparison, int32_t, T, T>,
                                                              {ClassOf<T>()});
        return k;
    }
};

} // namespace brevix

// A delegate class: `struct OnClick : brevix::DelegateOf<void(int32_t)> { BREVIX_CLASS(OnClick) };`
// and in its source file BREVIX_DEFINE_DELEGATE(OnClick, image, ns, name).
#define BREVIX_DEFINE_DELEGATE(T, image, ns, name)                                                       \
    BREVIX_DETAIL_DEFINE(T, ::brevix::MulticastDelegate, image, ns, name, ::brevix::kTypePublic | ::brevix::kTypeSealed, \
                         ::brevix::detail::Shape::Delegate, sizeof(T)) {                                 \
        d.AddMethod<&T::Invoke>("Invoke", ::brevix::kMethodPublic | ::brevix::kMethodVirtual);            \
        d.AddMethod<&T::BeginInvoke>("BeginInvoke", ::brevix::kMethodPublic | ::brevix::kMethodVirtual);  \
        d.AddMethod<&T::EndInvoke>("EndInvoke", ::brevix::kMethodPublic | ::brevix::kMethodVirtual, {"result"}); \
    }
