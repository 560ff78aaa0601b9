#pragma once
// How a script class written in C++ describes itself to the runtime.
//
//   // Header: a script class is a plain struct over brevix::Object (no C++ virtuals,
//   // no constructors, no default member initialisers: objects start zeroed).
//   struct Counter : brevix::Object {
//       int32_t count;
//       brevix::String* label;
//       void Add(int32_t n) { count += n; }
//       static Counter* Create();
//       BREVIX_CLASS(Counter)
//   };
//
//   // Source: the description sits next to the class.
//   BREVIX_DEFINE_CLASS(Counter, brevix::Object, "Game.dll", "Demo", "Counter", brevix::kTypeSerializable) {
//       d.AddField("count", &Counter::count);
//       d.AddField("label", &Counter::label, brevix::kFieldPrivate);
//       d.AddMethod<&Counter::Add>("Add", brevix::kMethodPublic, {"n"});
//       d.AddMethod<&Counter::Create>("Create");
//   }
//
// Value types are plain structs with BREVIX_VALUETYPE(T) and BREVIX_DEFINE_VALUETYPE;
// enums use BREVIX_ENUM_DECL(T) in a header (global scope) and BREVIX_DEFINE_ENUM.
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/script_runtime/Runtime.h"

namespace brevix {

// Classes of primitives and enums; script classes and value types answer StaticClass().
template <class T, class Enable = void>
struct ClassTraits;

// The primitives' classes (defined with the core library).
#define BREVIX_PRIMITIVE_TRAITS(T)   \
    template <>                      \
    struct ClassTraits<T> {          \
        static Class* Get();         \
    };
BREVIX_PRIMITIVE_TRAITS(void)
BREVIX_PRIMITIVE_TRAITS(bool)
BREVIX_PRIMITIVE_TRAITS(char16_t)
BREVIX_PRIMITIVE_TRAITS(int8_t)
BREVIX_PRIMITIVE_TRAITS(uint8_t)
BREVIX_PRIMITIVE_TRAITS(int16_t)
BREVIX_PRIMITIVE_TRAITS(uint16_t)
BREVIX_PRIMITIVE_TRAITS(int32_t)
BREVIX_PRIMITIVE_TRAITS(uint32_t)
BREVIX_PRIMITIVE_TRAITS(int64_t)
BREVIX_PRIMITIVE_TRAITS(uint64_t)
BREVIX_PRIMITIVE_TRAITS(float)
BREVIX_PRIMITIVE_TRAITS(double)
BREVIX_PRIMITIVE_TRAITS(void*) // System.IntPtr
#undef BREVIX_PRIMITIVE_TRAITS

template <class T>
concept HasStaticClass = requires {
    { T::StaticClass() } -> std::same_as<Class*>;
};

// A C++ type that stands for a script reference without being a pointer to one (the
// C++ form of an enumerator): T::ReferenceClass() and t.AsObject().
template <class T>
concept ReferenceWrapper = requires(const T& t) {
    { T::ReferenceClass() } -> std::same_as<Class*>;
    { t.AsObject() } -> std::convertible_to<Object*>;
};

template <class T>
Class* ClassOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>) {
        return ClassTraits<void>::Get();
    } else if constexpr (std::is_same_v<U, void*>) {
        return ClassTraits<void*>::Get();
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        static_assert(HasStaticClass<P>, "a pointer parameter must point at a script class");
        return P::StaticClass();
    } else if constexpr (ReferenceWrapper<U>) {
        return U::ReferenceClass();
    } else if constexpr (HasStaticClass<U>) {
        return U::StaticClass();
    } else {
        return ClassTraits<U>::Get();
    }
}

template <class T>
Type* TypeOf() {
    Class* k = ClassOf<T>();
    if constexpr (std::is_lvalue_reference_v<T>) return &k->byrefType;
    else return &k->type;
}

template <class T>
Class* Array<T>::StaticClass() { return ArrayClassOf(ClassOf<T>(), 1); }

template <class T>
Array<T>* NewArray(uint64_t length) { return static_cast<Array<T>*>(NewArray(ClassOf<T>(), length)); }

template <class T>
Class* Array2D<T>::StaticClass() { return ArrayClassOf(ClassOf<T>(), 2); }

template <class T>
Array2D<T>* NewArray2D(uint64_t length0, uint64_t length1) {
    return static_cast<Array2D<T>*>(NewArray2D(ClassOf<T>(), length0, length1));
}

template <class T>
T* New() {
    static_assert(std::is_base_of_v<Object, T>);
    return static_cast<T*>(NewObject(T::StaticClass()));
}

template <class T>
Object* BoxValue(const T& value) { return Box(ClassOf<T>(), &value); }

template <class T>
CustomAttribute Attr() { return CustomAttribute{ClassOf<T*>(), {}, {}, {}}; }

namespace detail {

template <class T>
inline constexpr bool kIsValueStruct = !std::is_pointer_v<T> && std::is_class_v<T> && !std::is_base_of_v<Object, T>;

// Converts one argument pointer to the C++ parameter.
template <class A>
decltype(auto) ArgFrom(void* p) {
    if constexpr (std::is_lvalue_reference_v<A>) {
        return *static_cast<std::remove_reference_t<A>*>(p);
    } else if constexpr (kIsScriptReference<A>) {
        return static_cast<A>(static_cast<Object*>(p));
    } else if constexpr (ReferenceWrapper<A>) {
        return A::FromObject(static_cast<Object*>(p));
    } else {
        return *static_cast<std::remove_cv_t<A>*>(p);
    }
}

template <class R>
Object* ToResult(R&& r) {
    using U = std::remove_cvref_t<R>;
    if constexpr (kIsScriptReference<U>) return static_cast<Object*>(r);
    else if constexpr (ReferenceWrapper<U>) return r.AsObject();
    else return Box(ClassOf<U>(), &r);
}

template <class C>
C* SelfFrom(void* target) {
    // Instance methods of value types run on the value itself.
    return static_cast<C*>(target);
}

template <class Sig>
struct FnInfo;
template <class C, class R, class... A>
struct FnInfo<R (C::*)(A...)> {
    using Self = C; using Ret = R; using Args = std::tuple<A...>;
    static constexpr bool kMember = true;
};
template <class C, class R, class... A>
struct FnInfo<R (C::*)(A...) const> : FnInfo<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnInfo<R (C::*)(A...) noexcept> : FnInfo<R (C::*)(A...)> {};
template <class R, class... A>
struct FnInfo<R (*)(A...)> {
    using Self = void; using Ret = R; using Args = std::tuple<A...>;
    static constexpr bool kMember = false;
};
template <class R, class... A>
struct FnInfo<R (*)(A...) noexcept> : FnInfo<R (*)(A...)> {};

template <auto F, class Info, class... A, size_t... I>
Object* CallUnpacked(void* target, void** args, std::tuple<A...>*, std::index_sequence<I...>) {
    using R = typename Info::Ret;
    if constexpr (Info::kMember) {
        auto* self = SelfFrom<typename Info::Self>(target);
        if constexpr (std::is_void_v<R>) { (self->*F)(ArgFrom<A>(args[I])...); return nullptr; }
        else return ToResult((self->*F)(ArgFrom<A>(args[I])...));
    } else {
        if constexpr (std::is_void_v<R>) { F(ArgFrom<A>(args[I])...); return nullptr; }
        else return ToResult(F(ArgFrom<A>(args[I])...));
    }
}

template <auto F>
Object* InvokerOf(const Method*, void* target, void** args) {
    using Info = FnInfo<decltype(F)>;
    using Args = typename Info::Args;
    return CallUnpacked<F, Info>(target, args, static_cast<Args*>(nullptr),
                                 std::make_index_sequence<std::tuple_size_v<Args>>{});
}

// Instance methods written as free functions whose first parameter is the object.
template <auto F, class R, class S, class... A, size_t... I>
Object* CallSelfUnpacked(void* target, void** args, std::tuple<S, A...>*, std::index_sequence<I...>) {
    S self = static_cast<S>(target);
    if constexpr (std::is_void_v<R>) { F(self, ArgFrom<A>(args[I])...); return nullptr; }
    else return ToResult(F(self, ArgFrom<A>(args[I])...));
}

template <auto F>
Object* SelfInvokerOf(const Method*, void* target, void** args) {
    using Info = FnInfo<decltype(F)>;
    using Args = typename Info::Args;
    return CallSelfUnpacked<F, typename Info::Ret>(target, args, static_cast<Args*>(nullptr),
                                                   std::make_index_sequence<std::tuple_size_v<Args> - 1>{});
}

template <class T>
struct TupleTail;
template <class H, class... A>
struct TupleTail<std::tuple<H, A...>> {
    using Type = std::tuple<A...>;
};

template <auto F, class R, class C, class... A>
R MemberThunk(void* self, A... a) { return (static_cast<C*>(self)->*F)(std::forward<A>(a)...); }

template <auto F, class C, class R, class... A>
void* ThunkFor(std::tuple<A...>*) {
    return reinterpret_cast<void*>(&MemberThunk<F, R, C, A...>);
}

template <class... A>
std::vector<Parameter> ParametersOf(std::tuple<A...>*, std::initializer_list<const char*> names) {
    std::vector<Parameter> out{Parameter{"", TypeOf<A>()}...};
    size_t i = 0;
    for (const char* n : names) { if (i < out.size()) out[i].name = n; ++i; }
    return out;
}

template <class M>
struct MemberType;
template <class C, class F>
struct MemberType<F C::*> {
    using Type = F;
};

template <class T>
int32_t OffsetOfMember(auto T::*member) {
    alignas(T) static unsigned char storage[sizeof(T)];
    const T* base = reinterpret_cast<const T*>(storage);
    const auto* field = &(base->*member);
    int32_t offset = static_cast<int32_t>(reinterpret_cast<const unsigned char*>(field) - storage);
    return kIsValueStruct<T> ? offset + static_cast<int32_t>(kObjectHeaderSize) : offset;
}

enum class Shape { Class, ValueType, Interface, Enum, Delegate };

Class* CreateClassShell(const char* image, const char* nameSpace, const char* name, uint32_t flags,
                        Class* parent, uint32_t cppSize, Shape shape, DescribeFn describe);
Class* CreateGenericInstanceShell(const char* image, const char* nameSpace, const char* name, uint32_t flags,
                                  Class* parent, uint32_t cppSize, Shape shape, DescribeFn describe,
                                  std::vector<Class*> arguments);
Field* AddField(Class* klass, const char* name, Type* type, int32_t offset, uint16_t attributes);
Method* AddMethod(Class* klass, const char* name, uint32_t flags, Type* returnType, std::vector<Parameter> parameters,
                  Invoker invoker, void* thunk);
void SetEnumBase(Class* klass, Class* base);

// System.Enum's ToString for an enum class: the name of the first member of the value, or
// the value's number when no member has it.
String* EnumValueText(Class* enumClass, int64_t value);
template <class T>
String* EnumToString(T* self) {
    return EnumValueText(ClassOf<T>(), static_cast<int64_t>(*self));
}

// Collects the classes that describe themselves, for Initialize to build.
struct Registration {
    explicit Registration(Class* (*get)());
};

} // namespace detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(Class* klass) : klass_(klass) {}
    Class* klass() const { return klass_; }

    template <class M>
        requires std::is_member_object_pointer_v<M>
    Field& AddField(const char* name, M member, uint16_t attributes = kFieldPublic) {
        using F = typename detail::MemberType<M>::Type;
        return *detail::AddField(klass_, name, TypeOf<F>(), detail::OffsetOfMember<C>(member), attributes);
    }
    template <class F>
    Field& AddStaticField(const char* name, F* address, uint16_t attributes = kFieldPublic) {
        Field* f = detail::AddField(klass_, name, TypeOf<F>(), 0, attributes | kFieldStatic);
        f->staticAddress = address;
        return *f;
    }
    // A constant: static and listed, with its value.
    Field& AddConstant(const char* name, Type* type, int64_t value, uint16_t attributes = kFieldPublic) {
        Field* f = detail::AddField(klass_, name, type, 0, attributes | kFieldStatic | kFieldLiteral);
        f->hasConstant = true;
        f->constantValue = value;
        return *f;
    }

    template <auto F>
    Method& AddMethod(const char* name, uint32_t flags = kMethodPublic, std::initializer_list<const char*> names = {}) {
        using Info = detail::FnInfo<decltype(F)>;
        using Args = typename Info::Args;
        void* thunk;
        if constexpr (Info::kMember) {
            thunk = detail::ThunkFor<F, typename Info::Self, typename Info::Ret>(static_cast<Args*>(nullptr));
        } else {
            thunk = reinterpret_cast<void*>(F);
            flags |= kMethodStatic;
        }
        return *detail::AddMethod(klass_, name, flags, TypeOf<typename Info::Ret>(),
                                  detail::ParametersOf(static_cast<Args*>(nullptr), names),
                                  &detail::InvokerOf<F>, thunk);
    }
    // An instance method written as a free function `R f(C* self, A...)`.
    template <auto F>
    Method& AddInstanceMethod(const char* name, uint32_t flags = kMethodPublic,
                              std::initializer_list<const char*> names = {}) {
        using Info = detail::FnInfo<decltype(F)>;
        static_assert(!Info::kMember, "AddInstanceMethod takes a free function");
        using Tail = typename detail::TupleTail<typename Info::Args>::Type;
        return *detail::AddMethod(klass_, name, flags & ~kMethodStatic, TypeOf<typename Info::Ret>(),
                                  detail::ParametersOf(static_cast<Tail*>(nullptr), names),
                                  &detail::SelfInvokerOf<F>, reinterpret_cast<void*>(F));
    }
    template <auto F>
    Method& AddCtor(uint32_t flags = kMethodPublic, std::initializer_list<const char*> names = {}) {
        return AddMethod<F>(".ctor", flags | kMethodSpecialName, names);
    }
    template <auto F>
    Method& AddStaticCtor() {
        Method& m = AddMethod<F>(".cctor", kMethodPrivate | kMethodStatic | kMethodSpecialName);
        klass_->staticConstructor = &m;
        return m;
    }
    // An abstract or interface method: a signature without a body of its own.
    template <class Sig>
    Method& AddAbstractMethod(const char* name, std::initializer_list<const char*> names = {},
                              uint32_t flags = kMethodPublic) {
        return AddAbstract(name, names, flags, static_cast<Sig*>(nullptr));
    }

    void AddInterface(Class* iface) { klass_->interfaces.push_back(iface); }
    void AddAttribute(CustomAttribute attribute) { klass_->customAttributes.push_back(std::move(attribute)); }

private:
    template <class R, class... A>
    Method& AddAbstract(const char* name, std::initializer_list<const char*> names, uint32_t flags, R (*)(A...)) {
        std::tuple<A...>* args = nullptr;
        return *detail::AddMethod(klass_, name, flags | kMethodVirtual | kMethodAbstract, TypeOf<R>(),
                                  detail::ParametersOf(args, names), nullptr, nullptr);
    }
    Class* klass_;
};

namespace detail {
template <class T>
void DescribeThunk(Class* klass) {
    ClassBuilder<T> d(klass);
    T::BrevixDescribe(d);
}
} // namespace detail

// The class of one instance of a generic class template, e.g. in List<T>:
//   static Class* StaticClass() {
//       static Class* const k = GenericInstance<List<T>, Object>(kCorlibImageName,
//           "System.Collections.Generic", "List`1", kTypePublic | kTypeSerializable, {ClassOf<T>()});
//       return k;
//   }
// The generic definition is created with the first instance. Instances exist once their
// StaticClass() has run; BREVIX_GENERIC_INSTANCE registers one at start-up so that
// MakeGenericType finds it before any C++ code touched it.
template <class Self, class Parent>
Class* GenericInstance(const char* image, const char* nameSpace, const char* name, uint32_t flags,
                       std::vector<Class*> arguments) {
    constexpr auto shape = detail::kIsValueStruct<Self> ? detail::Shape::ValueType : detail::Shape::Class;
    return detail::CreateGenericInstanceShell(image, nameSpace, name, flags, ClassOf<Parent*>(), sizeof(Self), shape,
                                              &detail::DescribeThunk<Self>, std::move(arguments));
}

} // namespace brevix

#define BREVIX_GENERIC_INSTANCE(...)                                                                 \
    static const ::brevix::detail::Registration BREVIX_CONCAT(s_brevixGenericInstance, __COUNTER__)( \
        &__VA_ARGS__::StaticClass);

#define BREVIX_CONCAT_INNER(a, b) a##b
#define BREVIX_CONCAT(a, b) BREVIX_CONCAT_INNER(a, b)

// Inside the struct of a script class, value type or interface.
#define BREVIX_CLASS(T)                          \
    static ::brevix::Class* StaticClass();       \
    static void BrevixDescribe(::brevix::ClassBuilder<T>& d);

#define BREVIX_VALUETYPE(T) BREVIX_CLASS(T)

#define BREVIX_DETAIL_DEFINE(T, P, image, ns, name, flags, shape, size)                                      \
    ::brevix::Class* T::StaticClass() {                                                                      \
        static ::brevix::Class* const k = ::brevix::detail::CreateClassShell(                                \
            image, ns, name, flags, ::brevix::ClassOf<P*>(), size, shape, &::brevix::detail::DescribeThunk<T>); \
        return k;                                                                                            \
    }                                                                                                        \
    static const ::brevix::detail::Registration BREVIX_CONCAT(s_brevixRegistration, __COUNTER__)(&T::StaticClass); \
    void T::BrevixDescribe([[maybe_unused]] ::brevix::ClassBuilder<T>& d)

// A script class; the body that follows describes its members through `d`.
#define BREVIX_DEFINE_CLASS(T, P, image, ns, name, flags) \
    BREVIX_DETAIL_DEFINE(T, P, image, ns, name, flags, ::brevix::detail::Shape::Class, sizeof(T))
#define BREVIX_DEFINE_INTERFACE(T, image, ns, name) \
    BREVIX_DETAIL_DEFINE(T, ::brevix::Object, image, ns, name, ::brevix::kTypeInterface | ::brevix::kTypeAbstract | ::brevix::kTypePublic, ::brevix::detail::Shape::Interface, sizeof(T))
#define BREVIX_DEFINE_VALUETYPE(T, image, ns, name, flags) \
    BREVIX_DETAIL_DEFINE(T, ::brevix::ValueTypeBase, image, ns, name, flags | ::brevix::kTypeSealed, ::brevix::detail::Shape::ValueType, sizeof(T))

// Enums: the declaration (at global scope, in a header) and the definition with members.
#define BREVIX_ENUM_DECL(T)                                   \
    template <>                                               \
    struct brevix::ClassTraits<T> {                           \
        static ::brevix::Class* Get();                        \
        static void BrevixDescribe(::brevix::ClassBuilder<T>& d);   \
    };

#define BREVIX_DEFINE_ENUM(T, image, ns, name)                                                                   \
    ::brevix::Class* brevix::ClassTraits<T>::Get() {                                                             \
        static ::brevix::Class* const k = [] {                                                                   \
            ::brevix::Class* c = ::brevix::detail::CreateClassShell(                                             \
                image, ns, name, ::brevix::kTypeSealed | ::brevix::kTypePublic | ::brevix::kTypeSerializable,    \
                ::brevix::ClassOf<::brevix::EnumBase*>(), sizeof(T), ::brevix::detail::Shape::Enum,              \
                [](::brevix::Class* klass) {                                                                     \
                    ::brevix::ClassBuilder<T> b(klass);                                                          \
                    ::brevix::ClassTraits<T>::BrevixDescribe(b);                                                 \
                    b.template AddInstanceMethod<&::brevix::detail::EnumToString<T>>(                            \
                        "ToString", ::brevix::kMethodPublic | ::brevix::kMethodVirtual);                         \
                });                                                                                              \
            ::brevix::detail::SetEnumBase(c, ::brevix::ClassOf<std::underlying_type_t<T>>());                     \
            return c;                                                                                            \
        }();                                                                                                     \
        return k;                                                                                                \
    }                                                                                                            \
    static const ::brevix::detail::Registration BREVIX_CONCAT(s_brevixRegistration, __COUNTER__)(                \
        &::brevix::ClassTraits<T>::Get);                                                                         \
    void brevix::ClassTraits<T>::BrevixDescribe([[maybe_unused]] ::brevix::ClassBuilder<T>& d)

// An enum member inside a BREVIX_DEFINE_ENUM body.
#define BREVIX_ENUM_VALUE(T, member) \
    d.AddConstant(#member, ::brevix::TypeOf<T>(), static_cast<int64_t>(T::member))

namespace brevix {

// The type argument of the one compiled body that a one-argument generic class shares among
// all reference-type arguments: `G<SharedReference*>` serves `G<AnyClass*>`. Its members'
// types name this class where the argument goes; MakeGenericType makes the instance for a
// reference argument on request, with the argument put in their place. The shared body
// finds its real argument through GenericArgumentOf on the object's class.
struct SharedReference : Object {
    BREVIX_CLASS(SharedReference)
};

template <class T>
inline constexpr bool kIsSharedReference = std::is_same_v<T, SharedReference*>;

// The argument of the instance of the one-argument generic definition that the class is or
// derives from; null when it is neither.
Class* GenericArgumentOf(Class* klass, Class* definition);

} // namespace brevix
