#pragma once
// Delegates: a target and a method, combined into invocation lists. Invocation runs the
// list in order of addition and returns the last result; removal takes out the last
// occurrence of the removed list.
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
};

// System.Action and the generic delegates of the core library.
struct Action : DelegateOf<void()> {
    BREVIX_CLASS(Action)
};

void DescribeDelegateInvoke(Class* klass, Type* returnType, std::vector<Parameter> parameters, Invoker invoker,
                            void* thunk);

namespace detail {
template <class D, class R, class... A>
void DescribeDelegate(Class* k) {
    std::tuple<A...>* args = nullptr;
    DescribeDelegateInvoke(k, TypeOf<R>(), ParametersOf(args, {}), &InvokerOf<&DelegateOf<R(A...)>::Invoke>,
                           ThunkFor<&DelegateOf<R(A...)>::Invoke, DelegateOf<R(A...)>, R>(args));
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
    }
