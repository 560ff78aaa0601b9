// Delegates: creation, combination, removal and invocation by reflection.
#include "platform/script_runtime/corlib/Delegate.h"

namespace brevix {

namespace {
// Targets are compared by identity, not by their Equals. The invocation list is not looked at, so
// both arguments must be single entries.
bool SameEntry(const Delegate* a, const Delegate* b) {
    return a->klass == b->klass && a->m_target == b->m_target && a->m_method == b->m_method;
}

// The entries of a delegate: its list, or itself. Kept in a script array so that the
// collector sees them while new delegates are allocated.
Array<Delegate*>* Entries(Delegate* d) {
    // An empty array for null spares callers a separate case.
    if (d == nullptr) return NewArray<Delegate*>(0);
    // The delegate's own list, not a copy. Callers must only read it, since a running Invoke may
    // be walking the same array.
    if (d->m_invocationList) return d->m_invocationList;
    auto* one = NewArray<Delegate*>(1);
    (*one)[0] = d;
    return one;
}

// A delegate of the class over entries [first, first + count) of `entries`, then
// [0, tailCount) of `tail`.
Delegate* FromEntries(Class* klass, Array<Delegate*>* entries, int32_t first, int32_t count,
                      Array<Delegate*>* tail = nullptr, int32_t tailFirst = 0, int32_t tailCount = 0) {
    int32_t total = count + tailCount;
    // Removing the last entry therefore yields null rather than a delegate with an empty list.
    if (total == 0) return nullptr;
    // A single entry is returned as it is, without a new object. So a list built here has at least
    // two entries, and Invoke can rely on a last one.
    if (total == 1) return count ? (*entries)[first] : (*tail)[tailFirst];
    auto* list = NewArray<Delegate*>(total);
    for (int32_t i = 0; i < count; ++i) (*list)[i] = (*entries)[first + i];
    for (int32_t i = 0; i < tailCount; ++i) (*list)[count + i] = (*tail)[tailFirst + i];
    auto* d = static_cast<Delegate*>(NewObject(klass));
    // The combined delegate shows the target and method of its last entry, which get_Target,
    // get_Method and GetHashCode then read.
    d->m_target = (*list)[total - 1]->m_target;
    d->m_method = (*list)[total - 1]->m_method;
    d->m_invocationList = list;
    return d;
}

// Compares how values are passed, not how classes are related. A String parameter matches an
// Object one, but int32_t does not match float, and a byref type does not match a by-value one.
bool SameAbi(const Type* a, const Type* b) {
    if (a->klass == b->klass && a->byref == b->byref) return true;
    // References travel as pointers whatever their class.
    return !a->byref && !b->byref && !a->klass->valueType && !b->klass->valueType;
}

const Method* InvokeMethodOf(Class* delegateClass) {
    return ClassFindMethod(delegateClass, "Invoke", -1, kFilterRejectStatic);
}
} // namespace

// The checks run in a fixed order: the target must fit the method's class before the override is
// looked up on it, and the signature is then tested on the method that will really be called.
Delegate* NewDelegate(Class* delegateClass, Object* target, const Method* method) {
    if (delegateClass == nullptr || !delegateClass->isDelegate) RaiseArgument("Type must derive from Delegate.", "type");
    if (method == nullptr) RaiseArgumentNull("method");
    if (!method->IsStatic()) {
        if (target == nullptr) RaiseArgument("Delegate to an instance method cannot have null 'this'.", "target");
        if (!IsInstanceOf(target, method->klass)) RaiseArgument("The target does not derive from the method's class.", "target");
        // Binding the override now means InvokeSingle can call the thunk directly, with no virtual
        // lookup on each call.
        method = VirtualMethod(target, method);
    }
    const Method* invoke = InvokeMethodOf(delegateClass);
    // A class without Invoke ends up incompatible here, and the loop below then never touches the
    // null pointer.
    bool compatible = invoke && invoke->ParameterCount() == method->ParameterCount() &&
                      (invoke->returnType->klass == method->returnType->klass || SameAbi(invoke->returnType, method->returnType));
    for (int32_t i = 0; compatible && i < method->ParameterCount(); ++i)
        compatible = SameAbi(invoke->parameters[i].type, method->parameters[i].type);
    // Calls go through the thunk, so a method without one is refused now rather than at the first
    // call.
    if (!compatible || method->thunk == nullptr) RaiseArgument("method arguments are incompatible");
    auto* d = static_cast<Delegate*>(NewObject(delegateClass));
    // A target passed along with a static method is dropped, so delegates to the same static
    // method compare equal whatever was passed.
    d->m_target = method->IsStatic() ? nullptr : target;
    d->m_method = const_cast<Method*>(method);
    return d;
}

Delegate* Delegate::CreateDelegate(SystemType* type, Object* target, MethodInfo* method) {
    NotNull(type);
    NotNull(method);
    return NewDelegate(type->GetClass(), target, method->GetMethod());
}

Array<Delegate*>* Delegate::GetInvocationList() {
    // A copy: callers may change the array they are given.
    Array<Delegate*>* entries = Entries(this);
    auto* out = NewArray<Delegate*>(entries->Length());
    for (int32_t i = 0; i < entries->Count(); ++i) (*out)[i] = (*entries)[i];
    return out;
}

// Entries are compared pairwise, so order counts: A then B does not equal B then A.
bool Delegate::Equals(Object* other) {
    if (other == nullptr || other->klass != klass) return false;
    Array<Delegate*>* a = Entries(this);
    Array<Delegate*>* b = Entries(static_cast<Delegate*>(other));
    if (a->Count() != b->Count()) return false;
    for (int32_t i = 0; i < a->Count(); ++i)
        if (!SameEntry((*a)[i], (*b)[i])) return false;
    return true;
}

int32_t Delegate::GetHashCode() {
    // Uses only the delegate's own method and target, which for a list are those of its last
    // entry. Equal lists have the same last entry, so they hash alike.
    auto h = reinterpret_cast<uintptr_t>(m_method) ^ (reinterpret_cast<uintptr_t>(m_target) >> 4);
    return static_cast<int32_t>(h ^ (h >> 32));
}

// Neither operand is changed: A, B combined with C gives a new delegate over A, B, C. When one
// side is null the other is returned itself, not a copy.
Delegate* Delegate::Combine(Delegate* a, Delegate* b) {
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    if (a->klass != b->klass) RaiseArgument("Delegates must be of the same type.");
    Array<Delegate*>* head = Entries(a);
    Array<Delegate*>* tail = Entries(b);
    return FromEntries(a->klass, head, 0, head->Count(), tail, 0, tail->Count());
}

Delegate* Delegate::Remove(Delegate* source, Delegate* value) {
    if (source == nullptr) return nullptr;
    if (value == nullptr) return source;
    if (source->klass != value->klass) RaiseArgument("Delegates must be of the same type.");
    Array<Delegate*>* entries = Entries(source);
    Array<Delegate*>* removed = Entries(value);
    // Removing A, B from A, B, A, B, C gives n 5 and r 2. The search starts at 3, fails on B, C,
    // and matches at 2, leaving entries 0 to 1 plus entry 4: A, B, C. If r is larger than n, the
    // loop does not run.
    int32_t n = entries->Count(), r = removed->Count();
    // The last occurrence of the removed list, as a run of entries, is taken out.
    for (int32_t first = n - r; first >= 0; --first) {
        bool match = true;
        for (int32_t i = 0; i < r && match; ++i) match = SameEntry((*entries)[first + i], (*removed)[i]);
        if (match) return FromEntries(source->klass, entries, 0, first, entries, first + r, n - first - r);
    }
    // Returning the very same pointer means nothing was found, and RemoveAll depends on it.
    return source;
}

// Each successful Remove shortens the list, so the loop ends, either when nothing matches or at
// null, for which Remove returns null again. A null value gives back the source at once.
Delegate* Delegate::RemoveAll(Delegate* source, Delegate* value) {
    Delegate* current = source;
    for (;;) {
        Delegate* next = Remove(current, value);
        if (next == current) return current;
        current = next;
    }
}

Object* Delegate::DynamicInvoke(Array<Object*>* arguments) {
    Object* result = nullptr;
    // Entries run in list order with the same argument array, and only the last result is kept.
    for (Delegate* e : *Entries(this)) result = MethodInfoOf(e->GetMethod())->Invoke(e->m_target, arguments);
    return result;
}

// Called by the DescribeDelegate template, which supplies the invoker and thunk for one signature.
// The parts that do not depend on the signature stay here, outside the template.
void DescribeDelegateInvoke(Class* klass, Type* returnType, std::vector<Parameter> parameters, Invoker invoker,
                            void* thunk) {
    detail::AddMethod(klass, "Invoke", kMethodPublic | kMethodVirtual, returnType, std::move(parameters), invoker, thunk);
}

void DescribeDelegateMethod(Class* klass, const char* name, Type* returnType, std::vector<Parameter> parameters,
                            Invoker invoker, void* thunk) {
    detail::AddMethod(klass, name, kMethodPublic | kMethodVirtual, returnType, std::move(parameters), invoker, thunk);
}

namespace detail {
// The size of MulticastDelegate fits these classes because DelegateOf and the generic delegates
// built on it add no fields.
Class* DelegateInstanceShell(const char* image, const char* nameSpace, const char* name, DescribeFn describe,
                             std::vector<Class*> arguments) {
    return CreateGenericInstanceShell(image, nameSpace, name, kTypePublic | kTypeSealed, MulticastDelegate::StaticClass(),
                                      sizeof(MulticastDelegate), Shape::Delegate, describe, std::move(arguments));
}
} // namespace detail

BREVIX_DETAIL_DEFINE(Delegate, Object, kCorlibImageName, "System", "Delegate", kTypePublic | kTypeAbstract | kTypeSerializable,
                     detail::Shape::Delegate, sizeof(Delegate)) {
    d.AddField("m_target", &Delegate::m_target, kFieldPrivate);
    d.AddField("m_method", &Delegate::m_method, kFieldPrivate);
    d.AddField("m_invocationList", &Delegate::m_invocationList, kFieldPrivate);
    d.AddMethod<&Delegate::get_Target>("get_Target");
    d.AddMethod<&Delegate::get_Method>("get_Method");
    d.AddMethod<&Delegate::GetInvocationList>("GetInvocationList", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Delegate::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&Delegate::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Delegate::DynamicInvoke>("DynamicInvoke", kMethodPublic, {"args"});
    d.AddMethod<&Delegate::Combine>("Combine", kMethodPublic, {"a", "b"});
    d.AddMethod<&Delegate::Remove>("Remove", kMethodPublic, {"source", "value"});
    d.AddMethod<&Delegate::RemoveAll>("RemoveAll", kMethodPublic, {"source", "value"});
    d.AddMethod<&Delegate::CreateDelegate>("CreateDelegate", kMethodPublic, {"type", "target", "method"});
}

// Adds no members of its own; it serves as the parent class of the concrete delegate types.
BREVIX_DETAIL_DEFINE(MulticastDelegate, Delegate, kCorlibImageName, "System", "MulticastDelegate",
                     kTypePublic | kTypeAbstract | kTypeSerializable, detail::Shape::Delegate, sizeof(MulticastDelegate)) {}

// Action has no type arguments, so it is defined by the macro, while Action`1 and the other
// generic delegates build their classes through DelegateInstanceShell.
BREVIX_DEFINE_DELEGATE(Action, kCorlibImageName, "System", "Action")

} // namespace brevix
