// Reflection objects over the runtime's metadata.
#include "platform/script_runtime/corlib/Reflection.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/AttributeUsage.h"

namespace brevix {

namespace {
// Reflection objects are unique per metadata record (identity tests compare them) and
// live as long as the process, held by handles that are never freed.
struct ReflectionCache {
    // Guards the map below. Cached holds it around lookups and inserts, but not while a new object
    // is being made.
    std::mutex mutex;
    // Maps the address of a metadata record (class, method or field) to the GC handle of its
    // reflection object. A value of 0 exists just between the emplace and the GCHandleNew in
    // Cached, both under the lock, so no reader sees it.
    std::unordered_map<const void*, uint32_t> objects;
};
ReflectionCache& Cache() {
    // Allocated once and not deleted, so the cache outlasts static destructors that may still ask
    // for reflection objects at exit.
    static auto* cache = new ReflectionCache();
    return *cache;
}

template <class T, class Make>
T* Cached(const void* key, Make make) {
    // Returns the one object for a key, calling make on a miss. The cast to T is unchecked, so a
    // given key must be asked for with the same T each time; class, method and field records can
    // share the map because their addresses differ.
    ReflectionCache& c = Cache();
    {
        // The first lookup has its own scope so that the lock is released before make runs. The
        // mutex is not recursive, so a make that came back into Cached while it was held would
        // deadlock.
        std::lock_guard lock(c.mutex);
        auto it = c.objects.find(key);
        if (it != c.objects.end()) return static_cast<T*>(GCHandleTarget(it->second));
    }
    T* made = make();
    std::lock_guard lock(c.mutex);
    // Another thread may have inserted the same key while this one was in make. Then added is
    // false, the object made here is dropped, and both threads return the one stored first, which
    // keeps identity comparisons true.
    auto [it, added] = c.objects.emplace(key, 0);
    if (added) it->second = GCHandleNew(made);
    return static_cast<T*>(GCHandleTarget(it->second));
}

// Decides whether a member passes the binding flags. It must match on both axes, visibility and
// static or instance. Flags of 0 stand for public members of both sorts, but any non-zero value is
// taken literally: kBindingInstance alone lets nothing through, since neither the public nor the
// non-public bit is set.
bool Accepts(uint32_t access, bool isStatic, int32_t flags) {
    if (flags == 0) flags = kBindingPublic | kBindingInstance | kBindingStatic;
    // Anything that is not public counts as non-public, so protected and internal members need
    // kBindingNonPublic just as private ones do. GetField and GetFields pass field access bits
    // here, so the comparison relies on public having the same value for fields and methods.
    bool isPublic = access == kMethodPublic;
    if (isPublic && !(flags & kBindingPublic)) return false;
    if (!isPublic && !(flags & kBindingNonPublic)) return false;
    if (isStatic && !(flags & kBindingStatic)) return false;
    if (!isStatic && !(flags & kBindingInstance)) return false;
    return true;
}

// Matches instance constructors and static initializers alike. ForEachMethod leaves both out of
// method lookups, and MethodInfoOf uses the test to choose the kind of object it makes.
bool IsConstructor(const Method* m) { return m->name == ".ctor" || m->name == ".cctor"; }

// Walks the class and, unless DeclaredOnly, its parents (statics of parents only with
// FlattenHierarchy; private methods of parents only unless hidePrivateOfParents).
template <class Visit>
void ForEachMethod(Class* k, int32_t flags, Visit visit, bool hidePrivateOfParents = false) {
    // Goes from the class itself towards the root, so visitors meet an override before the method
    // it overrides; the slot checks in the callers depend on that order. A visitor returns true to
    // end the walk.
    for (Class* c = k; c; c = c->parent) {
        for (const Method* m : ClassMethods(c)) {
            if (IsConstructor(m)) continue;
            // This test reads the caller's flags as given. With flags of 0 Accepts lets statics
            // through, but statics of parents still stay out because the flatten bit is not set.
            if (c != k && m->IsStatic() && !(flags & kBindingFlattenHierarchy)) continue;
            if (c != k && hidePrivateOfParents && (m->flags & kMethodAccessMask) == kMethodPrivate) continue;
            if (!Accepts(m->flags & kMethodAccessMask, m->IsStatic(), flags)) continue;
            if (visit(m)) return;
        }
        // Checked after the class's own methods have been visited, so DeclaredOnly still covers
        // the starting class.
        if (flags & kBindingDeclaredOnly) return;
    }
}

// Builds the name without namespace, recursing through array elements: an array of Int32 gives
// "Int32[]", and an array of those gives "Int32[][]".
std::string ShortName(Class* k) {
    if (k->elementClass) return ShortName(k->elementClass) + (k->rank == 1 ? "[]" : "[,]");
    return k->name;
}
} // namespace

SystemType* TypeOfClass(Class* klass) {
    // A null class maps to a null type object. Callers lean on this: get_BaseType at the root,
    // GetElementType where there is no element class, and GetTypeByNameChecked for an unknown
    // name.
    if (klass == nullptr) return nullptr;
    // The cache's handle keeps the object for the process, and the collector does not move
    // it: the class keeps its address so that later asks take no lock.
    if (Object* known = klass->typeObject.load(std::memory_order_acquire)) return static_cast<SystemType*>(known);
    // Two threads may both get here for the same class. Cached hands them the same object, so it
    // does not matter which of them stores the pointer last.
    SystemType* type = Cached<SystemType>(klass, [&] {
        auto* t = New<SystemType>();
        t->_impl = klass;
        return t;
    });
    // The release store pairs with the acquire load above: a thread that sees the pointer also
    // sees _impl already set.
    klass->typeObject.store(type, std::memory_order_release);
    return type;
}

Object* TypeObjectOf(Class* klass) { return TypeOfClass(klass); }

// Reverse of TypeObjectOf. It accepts an arbitrary object and answers null for null or for
// something that is not a type object, so callers can use it as a test.
Class* ClassOfTypeObject(Object* typeObject) {
    if (typeObject == nullptr || !IsInstanceOf(typeObject, SystemType::StaticClass())) return nullptr;
    return static_cast<SystemType*>(typeObject)->GetClass();
}

MethodInfo* MethodInfoOf(const Method* method) {
    if (method == nullptr) return nullptr;
    return Cached<MethodInfo>(method, [&]() -> MethodInfo* {
        // Constructors get a ConstructorInfo so that scripts see the right class, although the
        // declared return type is MethodInfo. GetConstructor goes back through MethodBase to reach
        // the ConstructorInfo.
        MethodBase* m = IsConstructor(method) ? static_cast<MethodBase*>(New<ConstructorInfo>())
                                              : static_cast<MethodBase*>(New<MethodInfo>());
        m->_method = const_cast<Method*>(method);
        return static_cast<MethodInfo*>(m);
    });
}

FieldInfo* FieldInfoOf(const Field* field) {
    if (field == nullptr) return nullptr;
    return Cached<FieldInfo>(field, [&] {
        auto* f = New<FieldInfo>();
        f->_field = const_cast<Field*>(field);
        return f;
    });
}

// Writes a name that ClassFromTypeName can read back. A plain class gives "System.Int32,
// mscorlib"; a generic one with two arguments gives "N.Pair`2[[System.Int32,
// mscorlib],[System.String, mscorlib]], Game" when its image is Game. The recursion lets arguments
// be generic themselves.
std::string AssemblyQualifiedName(Class* klass) {
    if (klass == nullptr) return "";
    std::string name = ClassTypeName(klass);
    if (!klass->genericArguments.empty()) {
        // Generic arguments are written with their own assemblies: List`1[[System.Int32, mscorlib]].
        name = klass->FullName() + "[";
        for (size_t i = 0; i < klass->genericArguments.size(); ++i) {
            if (i) name += ",";
            name += "[" + AssemblyQualifiedName(klass->genericArguments[i]) + "]";
        }
        name += "]";
    }
    // The separator is comma and space, while arguments are joined by a bare comma. get_FullName
    // searches for the last ", " to cut the assembly off again, so the two must change together.
    return name + ", " + klass->image->assemblyName;
}

// ---- Type names --------------------------------------------------------------------

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Splits at the first comma outside brackets.
size_t TopLevelComma(std::string_view s) {
    // Commas inside brackets belong to generic arguments and are passed over. In "[B, x],[C, y]"
    // the result is 6, the comma between the two groups, not the one at 2. Without such a comma
    // the result is npos.
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[') ++depth;
        else if (s[i] == ']') --depth;
        else if (s[i] == ',' && depth == 0) return i;
    }
    return std::string_view::npos;
}

Class* FindByFullName(std::string_view fullName, std::string_view assembly) {
    // Splits at the last dot: "System.Text.Encoder" becomes namespace "System.Text" and name
    // "Encoder". A name without a dot is looked up in the empty namespace.
    size_t dot = fullName.rfind('.');
    std::string_view ns = dot == std::string_view::npos ? std::string_view() : fullName.substr(0, dot);
    std::string_view name = dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
    if (!assembly.empty()) {
        // With an assembly given, the first image that matches by either of its names settles the
        // answer, even if the class is not in it. There is no fallback to the other images, so a
        // wrong assembly yields null rather than a class of the same name from elsewhere.
        for (Image* image : LoadedImages())
            if (image->assemblyName == assembly || image->name == assembly)
                return ClassFromName(image, ns, name);
        return nullptr;
    }
    return FindClass(ns, name);
}
} // namespace

namespace {
// Generic arguments nest; a name deeper than this is no type of any compiled script.
constexpr int kTypeNameMaxDepth = 16;

Class* ClassFromTypeNameAt(std::string_view text, int depth);
} // namespace

Class* ClassFromTypeName(std::string_view text) { return ClassFromTypeNameAt(text, 0); }

namespace {
Class* ClassFromTypeNameAt(std::string_view text, int depth) {
    // Parses from the outside in: first the assembly suffix, then an array suffix, then generic
    // arguments, and last the plain name. Each step shortens text, so the order matters. Null
    // means that the name could not be resolved.
    text = Trim(text);
    if (text.empty() || depth > kTypeNameMaxDepth) return nullptr;
    size_t comma = TopLevelComma(text);
    std::string_view assembly;
    // The first top-level comma ends the type name; what follows is the assembly name and perhaps
    // further properties. From "A, mscorlib, Version=1" the type is "A" and the assembly
    // "mscorlib", as the text after the second comma is dropped.
    if (comma != std::string_view::npos) {
        assembly = Trim(text.substr(comma + 1));
        size_t more = assembly.find(',');
        if (more != std::string_view::npos) assembly = Trim(assembly.substr(0, more)); // Version=..., Culture=...
        text = Trim(text.substr(0, comma));
    }
    int rank = 0;
    // The array suffix has to go before the generic test below, which looks for a closing bracket
    // at the end: in "L[[A, m]][]" the last two characters are not part of the argument list. The
    // size test keeps a bare "[]" from turning into an array of nothing.
    if (text.size() > 2 && text.substr(text.size() - 2) == "[]") {
        rank = 1;
        text.remove_suffix(2);
    }
    Class* k;
    size_t bracket = text.find('[');
    if (bracket != std::string_view::npos && text.back() == ']') {
        Class* definition = FindByFullName(text.substr(0, bracket), assembly);
        std::vector<Class*> arguments;
        // Takes what lies between the outer brackets. For "L[[A, m]]" the size is 9 and bracket is
        // 1, so 6 characters from index 2 are kept: "[A, m]". The 2 accounts for the opening and
        // the closing bracket.
        std::string_view inner = text.substr(bracket + 1, text.size() - bracket - 2);
        while (!inner.empty()) {
            size_t next = TopLevelComma(inner);
            std::string_view arg = Trim(inner.substr(0, next));
            // An argument with its own assembly is wrapped in a second pair of brackets. Removing
            // them turns "[A, m]" into "A, m", whose comma is now at the top level, so the
            // recursive call can split off the assembly. An unwrapped argument is passed on as it
            // is.
            if (arg.size() >= 2 && arg.front() == '[' && arg.back() == ']') arg = arg.substr(1, arg.size() - 2);
            Class* a = ClassFromTypeNameAt(arg, depth + 1);
            // One argument that cannot be resolved fails the whole name; a generic type is not
            // built from a partial list.
            if (a == nullptr) return nullptr;
            arguments.push_back(a);
            if (next == std::string_view::npos) break;
            inner = inner.substr(next + 1);
        }
        k = MakeGenericType(definition, arguments);
    } else {
        k = FindByFullName(text, assembly);
    }
    // The element type is resolved first and wrapped afterwards. A null element stays null.
    if (k && rank) k = ArrayClassOf(k, 1);
    return k;
}
} // namespace

// ---- System.Type -------------------------------------------------------------------

String* SystemType::get_Name() { return NewStringUtf8(ShortName(GetClass())); }
String* SystemType::get_Namespace() { return NewStringUtf8(GetClass()->nameSpace); }
String* SystemType::get_FullName() {
    Class* k = GetClass();
    // Generic types keep the assemblies of their arguments but lose their own:
    // "List`1[[System.Int32, mscorlib]], mscorlib" is cut at the last ", " to
    // "List`1[[System.Int32, mscorlib]]". Searching from the end is what spares the commas inside
    // the brackets.
    if (!k->genericArguments.empty()) {
        std::string aq = AssemblyQualifiedName(k);
        return NewStringUtf8(aq.substr(0, aq.rfind(", ")));
    }
    return NewStringUtf8(ClassTypeName(k));
}
String* SystemType::get_AssemblyQualifiedName() { return NewStringUtf8(AssemblyQualifiedName(GetClass())); }
SystemType* SystemType::get_BaseType() { return TypeOfClass(GetClass()->parent); }
bool SystemType::get_IsPrimitive() {
    ElementKind kind = GetClass()->type.kind;
    return (kind >= ElementKind::Boolean && kind <= ElementKind::R8) || kind == ElementKind::I || kind == ElementKind::U;
}
SystemType* SystemType::GetElementType() { return TypeOfClass(GetClass()->elementClass); }
SystemType* SystemType::GetGenericTypeDefinition() {
    Class* k = GetClass();
    // A definition answers with itself and a constructed type with the class it was built from. A
    // class that is neither raises an invalid operation.
    if (k->genericDefinition) return this;
    if (k->genericClass == nullptr) RaiseInvalidOperation("Operation is not valid due to the current state of the object");
    return TypeOfClass(k->genericClass);
}
Array<SystemType*>* SystemType::GetGenericArguments() {
    Class* k = GetClass();
    // A class without generic arguments gives an empty array, not null.
    auto* out = NewArray<SystemType*>(k->genericArguments.size());
    for (size_t i = 0; i < k->genericArguments.size(); ++i) (*out)[i] = TypeOfClass(k->genericArguments[i]);
    return out;
}
SystemType* SystemType::MakeGenericType(Array<SystemType*>* arguments) {
    NotNull(arguments);
    std::vector<Class*> classes;
    for (SystemType* t : *arguments) classes.push_back(NotNull(t)->GetClass());
    // The namespace qualifier is needed because the member of the same name hides the free
    // function. A null result means that the combination does not exist in the runtime, and it is
    // reported as an argument error that names the type.
    Class* k = brevix::MakeGenericType(GetClass(), classes);
    if (k == nullptr)
        RaiseArgument("The generic instance " + ClassTypeName(GetClass()) + " with these arguments was not compiled.");
    return TypeOfClass(k);
}
bool SystemType::IsAssignableFrom(SystemType* other) {
    // The question is turned round: this type is assignable from other when other's class derives
    // from or implements this one, so other goes first. A null type gives false instead of
    // raising.
    return other != nullptr && ClassIsSubclassOf(other->GetClass(), GetClass());
}
bool SystemType::IsInstanceOfType(Object* object) { return IsInstanceOf(object, GetClass()); }
bool SystemType::IsSubclassOf(SystemType* other) {
    NotNull(other);
    // Stricter than IsAssignableFrom: a type is not a subclass of itself, and implementing an
    // interface does not count, hence the separate tests for equality and for interface.
    return other->GetClass() != GetClass() && ClassIsSubclassOf(GetClass(), other->GetClass()) && !other->GetClass()->interface;
}

MethodInfo* SystemType::GetMethod(String* name) {
    // The short form looks for public methods, instance and static. Statics of parents are not
    // found this way, because the flatten flag is not among these.
    return GetMethodWithFlags(name, kBindingPublic | kBindingInstance | kBindingStatic);
}

MethodInfo* SystemType::GetMethodWithFlags(String* name, int32_t flags) {
    std::string n = ToUtf8(NotNull(name));
    const Method* found = nullptr;
    bool ambiguous = false;
    // Looks by name alone. Parameter types are ignored, so two overloads Run() and Run(Int32) are
    // ambiguous here; GetMethodWithTypes can tell them apart. The visitor returns false throughout
    // so that the walk goes on after the first hit and can notice a second one.
    ForEachMethod(GetClass(), flags, [&](const Method* m) {
        if (m->name != n) return false;
        // An override hides the method it overrides.
        if (found && found->IsVirtual() && m->IsVirtual() && found->slot == m->slot) return false;
        if (found) ambiguous = true;
        else found = m;
        return false;
    });
    if (ambiguous) Raise(AmbiguousMatchException::StaticClass(),
                         "Ambiguous matching in method resolution");
    // With no match, found is still null, and MethodInfoOf turns that into a null result rather
    // than an exception.
    return MethodInfoOf(found);
}

MethodInfo* SystemType::GetMethodWithTypes(String* name, int32_t flags, Array<SystemType*>* types) {
    std::string n = ToUtf8(NotNull(name));
    if (types == nullptr) RaiseArgumentNull("types");
    std::vector<Class*> classes;
    // Classes are collected before the search, so a null entry is reported as an argument error
    // instead of silently matching nothing.
    for (SystemType* t : *types) {
        if (t == nullptr) RaiseArgumentNull("types");
        classes.push_back(t->GetClass());
    }
    return MethodInfoOf(SelectMethod(GetClass(), n, flags, classes));
}

// ---- Method selection by argument types ------------------------------------------------

namespace {
// Repeats the test of SystemType::get_IsPrimitive for a bare class; both need the same answer.
bool IsPrimitiveClass(const Class* k) {
    ElementKind kind = k->type.kind;
    return (kind >= ElementKind::Boolean && kind <= ElementKind::R8) || kind == ElementKind::I || kind == ElementKind::U;
}

// The primitive widenings that lose nothing: a value of `from` may be passed for `to`.
bool Widens(ElementKind from, ElementKind to) {
    using K = ElementKind;
    auto any = [to](std::initializer_list<K> list) {
        for (K k : list)
            if (k == to) return true;
        return false;
    };
    // Lists the accepted targets for each source kind, and the relation has a direction: Char may
    // go to I4, but I4 not to Char. The source kind itself is not listed, since TypeFits accepts
    // identical classes earlier. Kinds without a case, such as Boolean and R8, widen to nothing.
    switch (from) {
    case K::Char: return any({K::U2, K::U4, K::I4, K::U8, K::I8, K::R4, K::R8});
    case K::I1: return any({K::I2, K::I4, K::I8, K::R4, K::R8});
    case K::U1: return any({K::Char, K::U2, K::I2, K::U4, K::I4, K::U8, K::I8, K::R4, K::R8});
    case K::I2: return any({K::I4, K::I8, K::R4, K::R8});
    case K::U2: return any({K::U4, K::I4, K::U8, K::I8, K::R4, K::R8});
    case K::I4: return any({K::I8, K::R4, K::R8});
    case K::U4: return any({K::U8, K::I8, K::R4, K::R8});
    case K::I8:
    case K::U8: return any({K::R4, K::R8});
    case K::R4: return to == K::R8;
    default: return false;
    }
}

// Whether an argument of the class may be passed for the parameter: the same class, any
// class for System.Object, a primitive widening, or a class the parameter's class is a
// base or interface of (boxing included).
bool TypeFits(Class* argument, const Type* parameter) {
    // Tested before anything else, so a method with a by-reference parameter does not become a
    // candidate in SelectMethod. ArgumentPointers would refuse to call it anyway.
    if (parameter->byref) return false;
    Class* p = parameter->klass;
    if (argument == p || p == Object::StaticClass()) return true;
    // Between two primitives Widens has the last word and the subclass test is not reached. That
    // keeps a Boolean from being passed for an I4.
    if (IsPrimitiveClass(argument) && IsPrimitiveClass(p)) return Widens(argument->type.kind, p->type.kind);
    return ClassIsSubclassOf(argument, p);
}

bool SameParameters(const Method* a, const Method* b) {
    // Both methods must have the same number of parameters, as b is indexed by a's count.
    // SelectMethod guarantees this by admitting candidates with exactly the requested count.
    for (int32_t i = 0; i < a->ParameterCount(); ++i)
        if (a->parameters[i].type->klass != b->parameters[i].type->klass) return false;
    return true;
}

// Every parameter of a can be passed where b's is wanted: a is at least as specific.
bool AtLeastAsSpecific(const Method* a, const Method* b) {
    // Needs equal parameter counts, like SameParameters. For one parameter, I8 is at least as
    // specific as Object, since an I8 fits an Object parameter, but not the other way round.
    for (int32_t i = 0; i < a->ParameterCount(); ++i)
        if (!TypeFits(a->parameters[i].type->klass, b->parameters[i].type)) return false;
    return true;
}
} // namespace

const Method* SelectMethod(Class* klass, std::string_view name, int32_t flags, const std::vector<Class*>& argumentTypes) {
    if (klass == nullptr) return nullptr;
    // Candidates are collected nearest class first. The steps after the walk rely on that order
    // when signatures are equal.
    std::vector<const Method*> candidates;
    ForEachMethod(
        klass, flags,
        [&](const Method* m) {
            // Generic definitions are left out, and the count has to match exactly; there is no
            // handling of optional or variable-length parameters here.
            if (m->name != name || m->IsGenericDefinition() ||
                m->ParameterCount() != static_cast<int32_t>(argumentTypes.size()))
                return false;
            for (size_t i = 0; i < argumentTypes.size(); ++i)
                if (!TypeFits(argumentTypes[i], m->parameters[i].type)) return false;
            // An override met further up is the method already taken.
            for (const Method* seen : candidates)
                if (seen->IsVirtual() && m->IsVirtual() && seen->slot == m->slot) return false;
            candidates.push_back(m);
            return false;
        },
        true);
    // Having no applicable method is a normal outcome and gives null. Only a tie between
    // applicable ones raises.
    if (candidates.empty()) return nullptr;
    // An exact match wins; among equal signatures the nearest class's method.
    for (const Method* m : candidates) {
        // With no argument types the inner loop does not run and exact stays true, so the first
        // candidate, the one from the nearest class, is returned.
        bool exact = true;
        for (size_t i = 0; i < argumentTypes.size() && exact; ++i) exact = m->parameters[i].type->klass == argumentTypes[i];
        if (exact) return m;
    }
    // Keeps the more specific of each pair. For an I4 argument with F(Object) and F(I8), neither
    // is exact; best starts as F(Object) and moves to F(I8), because an I8 fits an Object
    // parameter. Methods with equal parameters do not replace each other, so the nearer class
    // keeps its place.
    const Method* best = candidates[0];
    for (const Method* m : candidates)
        if (AtLeastAsSpecific(m, best) && !SameParameters(m, best)) best = m;
    // The pass above compared candidates just with the best one at that moment, so the winner is
    // now checked against the rest. F(Object, String) and F(String, Object) called with two
    // strings both fit, but neither is more specific than the other, and that raises.
    for (const Method* m : candidates)
        if (m != best && !SameParameters(m, best) && !AtLeastAsSpecific(best, m))
            Raise(AmbiguousMatchException::StaticClass(), "Ambiguous matching in method resolution");
    return best;
}

Array<MethodInfo*>* SystemType::GetMethods(int32_t flags) {
    std::vector<const Method*> list;
    // The list is gathered first, so the array can be allocated with its final size. A virtual
    // method whose slot is already in the list is the overridden version of one met nearer and is
    // left out; overloads and non-virtual methods of the same name stay.
    ForEachMethod(GetClass(), flags, [&](const Method* m) {
        for (const Method* seen : list)
            if (seen->IsVirtual() && m->IsVirtual() && seen->slot == m->slot) return false;
        list.push_back(m);
        return false;
    });
    auto* out = NewArray<MethodInfo*>(list.size());
    for (size_t i = 0; i < list.size(); ++i) (*out)[i] = MethodInfoOf(list[i]);
    return out;
}

FieldInfo* SystemType::GetField(String* name, int32_t flags) {
    std::string n = ToUtf8(NotNull(name));
    // The nearest field of that name which passes the flags wins, so a field that hides one in a
    // parent needs no ambiguity check. Unlike in ForEachMethod, statics of parents are found
    // without the flatten flag, and private fields of parents are found with NonPublic.
    for (Class* c = GetClass(); c; c = c->parent) {
        for (const Field* f : ClassFields(c))
            if (f->name == n && Accepts(f->attributes & kFieldAccessMask, f->IsStatic(), flags)) return FieldInfoOf(f);
        if (flags & kBindingDeclaredOnly) break;
    }
    return nullptr;
}

Array<FieldInfo*>* SystemType::GetFields(int32_t flags) {
    std::vector<const Field*> list;
    // Uses the same walk and filter as GetField but keeps each match, so a hidden field of a
    // parent is listed as well, after the one that hides it.
    for (Class* c = GetClass(); c; c = c->parent) {
        for (const Field* f : ClassFields(c))
            if (Accepts(f->attributes & kFieldAccessMask, f->IsStatic(), flags)) list.push_back(f);
        if (flags & kBindingDeclaredOnly) break;
    }
    auto* out = NewArray<FieldInfo*>(list.size());
    for (size_t i = 0; i < list.size(); ++i) (*out)[i] = FieldInfoOf(list[i]);
    return out;
}

ConstructorInfo* SystemType::GetConstructor(Array<SystemType*>* types) {
    NotNull(types);
    // Constructors are not inherited, so just the class's own methods are searched. No binding
    // flags apply, so a non-public constructor can be returned. Comparing with ".ctor" keeps the
    // static initializer out.
    for (const Method* m : ClassMethods(GetClass())) {
        if (m->name != ".ctor" || m->ParameterCount() != types->Count()) continue;
        // The match is exact, with no widening or base classes as in SelectMethod. A null entry in
        // types matches no parameter.
        bool match = true;
        for (int32_t i = 0; i < types->Count() && match; ++i)
            match = (*types)[i] && m->parameters[i].type->klass == (*types)[i]->GetClass();
        if (match) return static_cast<ConstructorInfo*>(static_cast<MethodBase*>(MethodInfoOf(m)));
    }
    return nullptr;
}

namespace {
// The class's attributes (of the wanted class, when given) and, when asked, those its bases
// pass on by their usage: only inherited ones, and of those that may occur once on a class,
// only the nearest.
Array<Object*>* ClassAttributes(Class* klass, bool inherit, Class* wanted) {
    // Holds pointers into the classes' own attribute lists. Instances are made after the walk,
    // once the number of results is known.
    std::vector<const CustomAttribute*> list;
    // Without inherit the step goes straight to null, so the loop body runs once, for the class
    // itself.
    for (Class* c = klass; c; c = inherit ? c->parent : nullptr) {
        // Has to come before customAttributes is read for this class, and it is repeated for each
        // base on the way up.
        EnsureMembers(c);
        for (const CustomAttribute& a : c->customAttributes) {
            // An attribute derived from the wanted class counts as well, so asking for a base
            // attribute class returns its subclasses too.
            if (wanted != nullptr && !ClassIsSubclassOf(a.klass, wanted)) continue;
            // Usage rules apply to attributes coming from bases; the class's own are taken as
            // declared. If a class and its base both carry an attribute that may occur once, the
            // base's copy is skipped because its class is already in the list. If it may occur
            // several times, both are returned.
            if (c != klass) {
                AttributeUsage usage = AttributeUsageOf(a.klass);
                if (!usage.inherited) continue;
                bool nearer = false;
                for (const CustomAttribute* seen : list) nearer |= seen->klass == a.klass;
                if (!usage.allowMultiple && nearer) continue;
            }
            list.push_back(&a);
        }
    }
    auto* out = NewArray<Object*>(list.size());
    for (size_t i = 0; i < list.size(); ++i) (*out)[i] = InstantiateAttribute(*list[i]);
    return out;
}
} // namespace

Array<Object*>* SystemType::GetCustomAttributes(bool inherit) { return ClassAttributes(GetClass(), inherit, nullptr); }

Array<Object*>* SystemType::GetCustomAttributesOfType(SystemType* attributeType, bool inherit) {
    return ClassAttributes(GetClass(), inherit, NotNull(attributeType)->GetClass());
}

namespace {
// Whether a boxed or reference argument can be passed for the parameter as reflection
// passes it (a null stands for any reference, or for a value type's default).
bool ArgumentFits(const Parameter& parameter, Object* argument) {
    // Value types need the exact class, so a boxed Int32 does not fit an Int64 parameter; the
    // widenings of TypeFits are not applied to boxed values. A null fits whatever the parameter's
    // class is, but the by-reference test comes first and rules out such parameters even for null.
    Class* k = parameter.type->klass;
    if (parameter.type->byref) return false;
    if (argument == nullptr) return true;
    if (k->valueType) return argument->klass == k;
    return IsInstanceOf(argument, k);
}
} // namespace

Object* SystemType::InvokeMember(String* name, int32_t invokeAttr, Object*, Object* target, Array<Object*>* args,
                                 Object*, Object*, Array<String*>*) {
    std::string n = ToUtf8(NotNull(name));
    // A null argument array counts as no arguments, as it does later in ArgumentPointers.
    int32_t count = args ? args->Count() : 0;
    const Method* found = nullptr;
    bool ambiguous = false;
    // The InvokeMethod bit says what to do, not which members to look at. It is removed so that a
    // caller who passes it alone ends up with 0, which Accepts reads as the public default.
    ForEachMethod(GetClass(), invokeAttr & ~kBindingInvokeMethod, [&](const Method* m) {
        if (m->name != n || m->ParameterCount() != count) return false;
        for (int32_t i = 0; i < count; ++i)
            if (!ArgumentFits(m->parameters[i], (*args)[i])) return false;
        // An override met further up the hierarchy is the same method.
        if (found != nullptr && !(found->IsVirtual() && m->IsVirtual() && found->slot == m->slot)) ambiguous = true;
        if (found == nullptr) found = m;
        return false;
    });
    if (ambiguous) Raise(AmbiguousMatchException::StaticClass(), "Ambiguous matching in method resolution.");
    if (found == nullptr)
        Raise(MissingMethodException::StaticClass(), "Method not found: '" + GetClass()->FullName() + "." + n + "'.");
    // A target given for a static method is dropped. For an instance method Invoke checks the
    // target itself, so a null one is reported there.
    return MethodInfoOf(found)->Invoke(found->IsStatic() ? nullptr : target, args);
}

String* SystemType::ToString() { return get_FullName(); }

SystemType* SystemType::GetTypeByName(String* name) { return GetTypeByNameChecked(name, false); }

SystemType* SystemType::GetTypeByNameChecked(String* name, bool throwOnError) {
    if (name == nullptr) RaiseArgumentNull("typeName");
    // Covers both outcomes: with throwOnError an unresolved name raises a type load error, and
    // without it the null class becomes a null type.
    Class* k = ClassFromTypeName(ToUtf8(name));
    if (k == nullptr && throwOnError)
        Raise(TypeLoadException::StaticClass(),
              "Could not load type '" + ToUtf8(name) + "'.");
    return TypeOfClass(k);
}

// ---- Methods and fields --------------------------------------------------------------

String* MethodBase::get_Name() { return NewStringUtf8(GetMethod()->name); }
SystemType* MethodBase::get_DeclaringType() { return TypeOfClass(GetMethod()->klass); }

Array<ParameterInfo*>* MethodBase::GetParameters() {
    const Method* m = GetMethod();
    // Makes new ParameterInfo objects on each call, unlike types, methods and fields, which come
    // from the cache. Two calls therefore return different objects for the same parameter.
    auto* out = NewArray<ParameterInfo*>(m->parameters.size());
    for (size_t i = 0; i < m->parameters.size(); ++i) {
        auto* p = New<ParameterInfo>();
        p->_type = TypeOfClass(m->parameters[i].type->klass);
        p->_name = NewStringUtf8(m->parameters[i].name);
        // Position and method together form the key under which ParameterInfo::GetCustomAttributes
        // finds the parameter's attributes.
        p->_position = static_cast<int32_t>(i);
        p->_method = const_cast<Method*>(m);
        (*out)[i] = p;
    }
    return out;
}

namespace {
// Turns boxed arguments into the argument pointers of Invoke.
std::vector<void*> ArgumentPointers(const Method* m, Array<Object*>* parameters, std::vector<uint64_t>& zeros) {
    // A reference argument is passed as the object pointer itself, a value argument as a pointer
    // to its data inside the box. The zeros buffer belongs to the caller because the returned
    // pointers may refer to it, so it has to outlive the call they are used for.
    int32_t given = parameters ? parameters->Count() : 0;
    if (given != m->ParameterCount()) RaiseArgument("Parameter count mismatch.");
    std::vector<void*> args(given);
    zeros.assign(given * 8 + 8, 0);
    for (int32_t i = 0; i < given; ++i) {
        Object* arg = (*parameters)[i];
        Class* pk = m->parameters[i].type->klass;
        if (m->parameters[i].type->byref) Raise(NotSupportedException::StaticClass(), "By-reference parameters cannot be passed by reflection.");
        if (pk->valueType) {
            if (arg == nullptr) {
                // A null value argument is the type's default value.
                if (pk->elementSize > 8) zeros.resize(zeros.size() + pk->elementSize / 8 + 1, 0);
                args[i] = zeros.data();
            } else if (arg->klass != pk && !(pk->enumType && arg->klass->enumType && pk->enumBase == arg->klass->enumBase)) {
                RaiseArgument("Object of type '" + ClassTypeName(arg->klass) + "' cannot be converted to type '" +
                              ClassTypeName(pk) + "'.");
            } else {
                args[i] = Unbox(arg);
            }
        } else {
            // References may be of a derived or implementing class, and null goes through
            // unchanged.
            if (arg && !IsInstanceOf(arg, pk))
                RaiseArgument("Object of type '" + ClassTypeName(arg->klass) + "' cannot be converted to type '" +
                              ClassTypeName(pk) + "'.");
            args[i] = arg;
        }
    }
    return args;
}

Object* InvokeRethrowing(const Method* m, void* target, void** args) {
    // Invoke hands an exception back through its last parameter instead of raising it. It is
    // thrown again here as the same object, so the script sees the original exception and not a
    // wrapper around it.
    Object* exception = nullptr;
    Object* result = Invoke(m, target, args, &exception);
    if (exception) Throw(static_cast<Exception*>(exception));
    return result;
}
} // namespace

Object* MethodBase::Invoke(Object* target, Array<Object*>* parameters) {
    const Method* m = GetMethod();
    std::vector<uint64_t> zeros;
    // Arguments are checked before the target, so a wrong count is reported first when both are
    // wrong.
    std::vector<void*> args = ArgumentPointers(m, parameters, zeros);
    void* self = nullptr;
    if (!m->IsStatic()) {
        if (target == nullptr) Raise(TargetException::StaticClass(), "Non-static method requires a target.");
        // This check has to come before VirtualMethod, which looks up the method on the target's
        // own class.
        if (!IsInstanceOf(target, m->klass)) RaiseArgument("Object does not match target type.");
        m = VirtualMethod(target, m);
        // Uses the class of the resolved method, not of the one asked for. If a boxed struct
        // overrides ToString and Object's ToString is invoked, m now belongs to the struct, whose
        // code expects a pointer to the data inside the box. If the struct has no override, m
        // stays with Object and gets the box itself.
        self = m->klass->valueType ? Unbox(target) : target;
    }
    return InvokeRethrowing(m, self, args.data());
}

SystemType* MethodInfo::get_ReturnType() { return TypeOfClass(GetMethod()->returnType->klass); }

String* MethodInfo::ToString() {
    const Method* m = GetMethod();
    // Writes return type, name and parameter types without namespaces, as in "Int32 Add(Int32,
    // Int32)".
    std::string text = ShortName(m->returnType->klass) + " " + m->name + "(";
    for (size_t i = 0; i < m->parameters.size(); ++i) {
        if (i) text += ", ";
        text += ShortName(m->parameters[i].type->klass);
    }
    return NewStringUtf8(text + ")");
}

Object* ConstructorInfo::Construct(Array<Object*>* parameters) {
    const Method* m = GetMethod();
    std::vector<uint64_t> zeros;
    // Done before the object is created, so unsuitable arguments raise without allocating an
    // instance.
    std::vector<void*> args = ArgumentPointers(m, parameters, zeros);
    // Classes whose objects cannot be sized up front (strings) describe a static
    // constructor that returns the new object.
    if (m->IsStatic()) return InvokeRethrowing(m, nullptr, args.data());
    // The constructor fills an object that already exists. For a value type it works on the data
    // inside the box, so the box that is returned holds the result. If the constructor throws, the
    // exception leaves this method and the object is not returned.
    Object* object = NewObject(m->klass);
    void* self = m->klass->valueType ? Unbox(object) : object;
    InvokeRethrowing(m, self, args.data());
    return object;
}

String* FieldInfo::get_Name() { return NewStringUtf8(GetField()->name); }
SystemType* FieldInfo::get_FieldType() { return TypeOfClass(GetField()->type->klass); }
SystemType* FieldInfo::get_DeclaringType() { return TypeOfClass(GetField()->parent); }

namespace {
uint8_t* FieldAddress(const Field* f, Object* target) {
    if (f->IsStatic()) {
        // The class initializer has to run before the address is used, since it may assign the
        // field. The target is ignored for static fields.
        RunClassInit(f->parent);
        return static_cast<uint8_t*>(f->staticAddress);
    }
    NotNull(target);
    // The offset has meaning just for objects of the declaring class or of classes derived from
    // it; on another object the address would point at unrelated memory.
    if (!IsInstanceOf(target, f->parent)) RaiseArgument("Field is not defined on the target object's type.");
    // Offsets count from the start of the object, not from the end of its header.
    // InstantiateAttribute relies on the same convention.
    return reinterpret_cast<uint8_t*>(target) + f->offset;
}
} // namespace

Object* FieldInfo::GetValue(Object* target) {
    const Field* f = GetField();
    Class* k = f->type->klass;
    // A constant is answered from its metadata before an address is asked for, so it needs no
    // target and does not run the class initializer.
    if (f->hasConstant) return Box(k->enumType ? k : k, &f->constantValue);
    uint8_t* p = FieldAddress(f, target);
    if (p == nullptr) return nullptr;
    // A value is boxed into a new object, so later changes to the field do not show in it. For a
    // reference field the slot holds the pointer, which is returned as it is.
    return k->valueType ? Box(k, p) : *reinterpret_cast<Object**>(p);
}

void FieldInfo::SetValue(Object* target, Object* value) {
    const Field* f = GetField();
    // Constants live in metadata, so there is no storage to write to. This is tested before the
    // target is looked at.
    if (f->hasConstant) Raise(FieldAccessException::StaticClass(), "Cannot set a constant field.");
    Class* k = f->type->klass;
    uint8_t* p = FieldAddress(f, target);
    if (p == nullptr) return;
    // Null resets a value field to zero bytes. Otherwise the boxed class has to be exactly the
    // field's class before elementSize bytes are copied; a different class could have a different
    // size. The leniency between enums in ArgumentPointers does not apply here.
    if (k->valueType) {
        if (value == nullptr) std::memset(p, 0, k->elementSize);
        else if (value->klass != k) RaiseArgument("Object of type '" + ClassTypeName(value->klass) + "' cannot be converted to type '" + ClassTypeName(k) + "'.");
        else std::memcpy(p, Unbox(value), k->elementSize);
    } else {
        if (value && !IsInstanceOf(value, k))
            RaiseArgument("Object of type '" + ClassTypeName(value->klass) + "' cannot be converted to type '" + ClassTypeName(k) + "'.");
        *reinterpret_cast<Object**>(p) = value;
    }
}

namespace {
struct ParameterAttributeTable {
    // Guards attributes, for the registrations in AddParameterAttribute as well as for lookups.
    std::mutex mutex;
    // Keyed by method and zero-based parameter index. Parameters without attributes have no entry.
    std::map<std::pair<const Method*, int32_t>, std::vector<CustomAttribute>> attributes;
};
ParameterAttributeTable& GetParameterAttributeTable() {
    // Kept for the whole process, like the reflection cache.
    static auto* table = new ParameterAttributeTable();
    return *table;
}
} // namespace

void AddParameterAttribute(const Method* method, int32_t index, CustomAttribute attribute) {
    ParameterAttributeTable& table = GetParameterAttributeTable();
    std::lock_guard lock(table.mutex);
    // Indexing creates the list at the first attribute of a parameter; later ones are appended, so
    // they are returned in the order in which they were added.
    table.attributes[{method, index}].push_back(std::move(attribute));
}

// Returns a copy, so the lock is released before the caller uses the list.
// ParameterInfo::GetCustomAttributes goes on to run attribute constructors, which should not
// happen while the table is locked.
std::vector<CustomAttribute> ParameterAttributes(const Method* method, int32_t index) {
    ParameterAttributeTable& table = GetParameterAttributeTable();
    std::lock_guard lock(table.mutex);
    auto it = table.attributes.find({method, index});
    return it != table.attributes.end() ? it->second : std::vector<CustomAttribute>{};
}

Array<Object*>* ParameterInfo::GetCustomAttributes(bool) {
    // Uses the method and position stored by MethodBase::GetParameters. The inherit argument is
    // not looked at: attributes on the same parameter of an overridden method are not searched.
    std::vector<CustomAttribute> list = ParameterAttributes(static_cast<const Method*>(_method), _position);
    auto* out = NewArray<Object*>(list.size());
    for (size_t i = 0; i < list.size(); ++i) (*out)[i] = InstantiateAttribute(list[i]);
    return out;
}

Array<Object*>* FieldInfo::GetCustomAttributes(bool) {
    const Field* f = GetField();
    // New attribute objects are made on each call, so a script that changes one does not affect
    // later callers. The inherit argument has no effect.
    auto* out = NewArray<Object*>(f->customAttributes.size());
    for (size_t i = 0; i < f->customAttributes.size(); ++i) (*out)[i] = InstantiateAttribute(f->customAttributes[i]);
    return out;
}

Object* InstantiateAttribute(const CustomAttribute& attribute) {
    Object* object = NewObject(attribute.klass);
    // The stored arguments are split by kind into strings, numbers and types, and their total is
    // the number of parameters the constructor must have. The count is the whole of the match;
    // parameter types are not compared. Without such a constructor the object is returned as
    // allocated, and named arguments are not applied either.
    size_t count = attribute.strings.size() + attribute.numbers.size() + attribute.types.size();
    const Method* ctor = nullptr;
    for (const Method* m : ClassMethods(attribute.klass))
        if (m->name == ".ctor" && static_cast<size_t>(m->ParameterCount()) == count) ctor = m;
    if (ctor == nullptr) return object;
    std::vector<void*> args;
    std::vector<Object*> strings;
    // Numbers are stored as double, but the constructor reads them through pointers of its
    // parameter's type. So there is one copy for each width, and n selects the same number in all
    // three. The vectors are not resized afterwards, which keeps the pointers in args valid until
    // the call.
    std::vector<double> doubles(attribute.numbers);
    std::vector<float> floats(attribute.numbers.begin(), attribute.numbers.end());
    std::vector<int32_t> ints(attribute.numbers.begin(), attribute.numbers.end());
    // Separate positions in the three lists. For a constructor (String, I4, String) with strings
    // "a", "b" and number 3, the arguments are "a", then a pointer to ints[0], then "b": order is
    // kept within a kind while parameters are taken left to right.
    size_t s = 0, n = 0, t = 0;
    for (const Parameter& p : ctor->parameters) {
        Class* k = p.type->klass;
        if (k == String::StaticClass() && s < attribute.strings.size()) {
            args.push_back(NewStringUtf8(attribute.strings[s++]));
        } else if (k == SystemType::StaticClass() && t < attribute.types.size()) {
            args.push_back(TypeOfClass(attribute.types[t++]));
        } else if (n < attribute.numbers.size()) {
            ElementKind kind = k->type.kind;
            if (kind == ElementKind::R8) args.push_back(&doubles[n]);
            else if (kind == ElementKind::R4) args.push_back(&floats[n]);
            else args.push_back(&ints[n]);
            ++n;
        } else {
            return object;
        }
    }
    // The constructor runs before the named arguments are applied, so a named value replaces what
    // the constructor set.
    InvokeRethrowing(ctor, object, args.data());
    // Named arguments: the property's setter, else the field of that name.
    for (const auto& [name, value] : attribute.named) {
        // The one stored number is prepared in each form a setter or field may read. argumentFor
        // returns the address of one of these locals, which is valid just within this round of the
        // loop.
        bool flag = value != 0;
        float single = (float)value;
        double wide = value;
        int32_t whole = (int32_t)value;
        auto argumentFor = [&](ElementKind kind) -> void* {
            if (kind == ElementKind::Boolean) return &flag;
            if (kind == ElementKind::R4) return &single;
            if (kind == ElementKind::R8) return &wide;
            return &whole;
        };
        // The setter is looked for first so that its code runs; writing the field directly is the
        // second choice. A name that matches neither is skipped without an error.
        if (const Method* setter = ClassFindMethodInHierarchy(attribute.klass, "set_" + name, 1)) {
            void* argument[] = {argumentFor(setter->parameters[0].type->klass->type.kind)};
            InvokeRethrowing(setter, object, argument);
        } else if (Field* field = ClassFieldByName(attribute.klass, name)) {
            ElementKind kind = field->type->klass->type.kind;
            // The size has to agree with the local that argumentFor picks: 1 byte for Boolean, 8
            // for R8 and 4 for R4 and the rest. Copying more would overwrite the neighbouring
            // field.
            size_t size = kind == ElementKind::Boolean ? 1 : (kind == ElementKind::R8 ? 8 : 4);
            std::memcpy(reinterpret_cast<uint8_t*>(object) + field->offset, argumentFor(kind), size);
        }
    }
    return object;
}

// ---- Stack traces ------------------------------------------------------------------

void StackTrace::ctor_skip(int32_t skipFrames, bool needFileInfo) {
    // This constructor's own frame is not part of the trace.
    std::vector<FrameRecord> frames = CurrentFrames(static_cast<size_t>(std::max(skipFrames, 0)));
    _frames = NewArray<StackFrame*>(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        auto* f = New<StackFrame>();
        // A frame without a method gets a null MethodInfo, which ToString passes on to FormatFrame
        // as a null method.
        f->_method = MethodInfoOf(frames[i].method);
        // File name and line are set together or not at all. ToString takes a null file name as
        // the sign that there is no source position.
        if (needFileInfo && frames[i].file) {
            f->_fileName = NewStringUtf8(frames[i].file);
            f->_line = frames[i].line;
        }
        (*_frames)[i] = f;
    }
}

StackFrame* StackTrace::GetFrame(int32_t index) {
    // An index outside the trace gives null instead of an exception, so a script can step through
    // the frames until it gets null.
    if (_frames == nullptr || index < 0 || index >= _frames->Count()) return nullptr;
    return (*_frames)[index];
}

String* StackTrace::ToString() {
    std::string text;
    for (int32_t i = 0; i < get_FrameCount(); ++i) {
        StackFrame* f = (*_frames)[i];
        if (i) text += '\n';
        // The local string owns the text that c_str points to, so it has to live until FormatFrame
        // returns. Frames are separated by line breaks, with none after the last.
        std::string file = ToUtf8(f->_fileName);
        text += FormatFrame(f->_method ? f->_method->GetMethod() : nullptr, f->_fileName ? file.c_str() : nullptr, f->_line);
    }
    return NewStringUtf8(text);
}

// ---- Descriptions ------------------------------------------------------------------

BREVIX_DEFINE_CLASS(MemberInfo, Object, kCorlibImageName, "System.Reflection", "MemberInfo", kTypePublic | kTypeAbstract) {}

// Binds the C++ members to the names that scripts see. Overloads have different C++ names but
// share one script name: GetMethod, GetMethodWithFlags and GetMethodWithTypes are all registered
// as "GetMethod" and differ in their parameter lists. The names in braces follow the order of the
// C++ parameters.
BREVIX_DEFINE_CLASS(SystemType, MemberInfo, kCorlibImageName, "System", "Type", kTypePublic) {
    d.AddField("_impl", &SystemType::_impl, kFieldPrivate);
    d.AddMethod<&SystemType::get_Name>("get_Name", kMethodPublic | kMethodVirtual);
    d.AddMethod<&SystemType::get_Namespace>("get_Namespace");
    d.AddMethod<&SystemType::get_FullName>("get_FullName");
    d.AddMethod<&SystemType::get_AssemblyQualifiedName>("get_AssemblyQualifiedName");
    d.AddMethod<&SystemType::get_BaseType>("get_BaseType");
    d.AddMethod<&SystemType::get_IsValueType>("get_IsValueType");
    d.AddMethod<&SystemType::get_IsPrimitive>("get_IsPrimitive");
    d.AddMethod<&SystemType::get_IsEnum>("get_IsEnum");
    d.AddMethod<&SystemType::get_IsArray>("get_IsArray");
    d.AddMethod<&SystemType::get_IsInterface>("get_IsInterface");
    d.AddMethod<&SystemType::get_IsAbstract>("get_IsAbstract");
    d.AddMethod<&SystemType::get_IsClass>("get_IsClass");
    d.AddMethod<&SystemType::get_IsGenericType>("get_IsGenericType");
    d.AddMethod<&SystemType::get_IsGenericTypeDefinition>("get_IsGenericTypeDefinition");
    d.AddMethod<&SystemType::GetElementType>("GetElementType");
    d.AddMethod<&SystemType::GetGenericTypeDefinition>("GetGenericTypeDefinition");
    d.AddMethod<&SystemType::GetGenericArguments>("GetGenericArguments");
    d.AddMethod<&SystemType::MakeGenericType>("MakeGenericType", kMethodPublic, {"typeArguments"});
    d.AddMethod<&SystemType::IsAssignableFrom>("IsAssignableFrom", kMethodPublic, {"c"});
    d.AddMethod<&SystemType::IsInstanceOfType>("IsInstanceOfType", kMethodPublic, {"o"});
    d.AddMethod<&SystemType::IsSubclassOf>("IsSubclassOf", kMethodPublic, {"c"});
    d.AddMethod<&SystemType::GetMethod>("GetMethod", kMethodPublic, {"name"});
    d.AddMethod<&SystemType::GetMethodWithFlags>("GetMethod", kMethodPublic, {"name", "bindingAttr"});
    d.AddMethod<&SystemType::GetMethodWithTypes>("GetMethod", kMethodPublic, {"name", "bindingAttr", "types"});
    d.AddMethod<&SystemType::GetMethods>("GetMethods", kMethodPublic, {"bindingAttr"});
    d.AddMethod<&SystemType::GetField>("GetField", kMethodPublic, {"name", "bindingAttr"});
    d.AddMethod<&SystemType::GetFields>("GetFields", kMethodPublic, {"bindingAttr"});
    d.AddMethod<&SystemType::GetConstructor>("GetConstructor", kMethodPublic, {"types"});
    d.AddMethod<&SystemType::GetCustomAttributes>("GetCustomAttributes", kMethodPublic, {"inherit"});
    d.AddMethod<&SystemType::GetCustomAttributesOfType>("GetCustomAttributes", kMethodPublic, {"attributeType", "inherit"});
    // All eight parameters are described because the script signature has them, although
    // InvokeMember uses just name, invokeAttr, target and args.
    d.AddMethod<&SystemType::InvokeMember>("InvokeMember", kMethodPublic,
                                           {"name", "invokeAttr", "binder", "target", "args", "modifiers", "culture",
                                            "namedParameters"});
    d.AddMethod<&SystemType::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&SystemType::GetTypeByName>("GetType", kMethodPublic, {"typeName"});
    d.AddMethod<&SystemType::GetTypeByNameChecked>("GetType", kMethodPublic, {"typeName", "throwOnError"});
}

BREVIX_DEFINE_CLASS(ParameterInfo, Object, kCorlibImageName, "System.Reflection", "ParameterInfo", kTypePublic) {
    d.AddField("_type", &ParameterInfo::_type, kFieldPrivate);
    d.AddField("_name", &ParameterInfo::_name, kFieldPrivate);
    d.AddField("_position", &ParameterInfo::_position, kFieldPrivate);
    d.AddField("_method", &ParameterInfo::_method, kFieldPrivate);
    d.AddMethod<&ParameterInfo::get_ParameterType>("get_ParameterType");
    d.AddMethod<&ParameterInfo::get_Name>("get_Name");
    d.AddMethod<&ParameterInfo::get_Position>("get_Position");
    d.AddMethod<&ParameterInfo::GetCustomAttributes>("GetCustomAttributes", kMethodPublic, {"inherit"});
}

BREVIX_DEFINE_CLASS(MethodBase, MemberInfo, kCorlibImageName, "System.Reflection", "MethodBase", kTypePublic | kTypeAbstract) {
    d.AddField("_method", &MethodBase::_method, kFieldPrivate);
    d.AddMethod<&MethodBase::get_Name>("get_Name", kMethodPublic | kMethodVirtual);
    d.AddMethod<&MethodBase::get_DeclaringType>("get_DeclaringType");
    d.AddMethod<&MethodBase::GetParameters>("GetParameters");
    d.AddMethod<&MethodBase::get_IsStatic>("get_IsStatic");
    d.AddMethod<&MethodBase::get_IsVirtual>("get_IsVirtual");
    d.AddMethod<&MethodBase::get_IsAbstract>("get_IsAbstract");
    d.AddMethod<&MethodBase::get_IsPublic>("get_IsPublic");
    d.AddMethod<&MethodBase::Invoke>("Invoke", kMethodPublic, {"obj", "parameters"});
}

BREVIX_DEFINE_CLASS(MethodInfo, MethodBase, kCorlibImageName, "System.Reflection", "MethodInfo", kTypePublic) {
    d.AddMethod<&MethodInfo::get_ReturnType>("get_ReturnType");
    d.AddMethod<&MethodInfo::ToString>("ToString", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_CLASS(ConstructorInfo, MethodBase, kCorlibImageName, "System.Reflection", "ConstructorInfo", kTypePublic) {
    // Construct appears to scripts as "Invoke" with one parameter. MethodBase also registers an
    // "Invoke", with a target and parameters, so the parameter count tells the two apart.
    d.AddMethod<&ConstructorInfo::Construct>("Invoke", kMethodPublic, {"parameters"});
}

BREVIX_DEFINE_CLASS(FieldInfo, MemberInfo, kCorlibImageName, "System.Reflection", "FieldInfo", kTypePublic) {
    d.AddField("_field", &FieldInfo::_field, kFieldPrivate);
    d.AddMethod<&FieldInfo::get_Name>("get_Name", kMethodPublic | kMethodVirtual);
    d.AddMethod<&FieldInfo::get_FieldType>("get_FieldType");
    d.AddMethod<&FieldInfo::get_DeclaringType>("get_DeclaringType");
    d.AddMethod<&FieldInfo::get_IsStatic>("get_IsStatic");
    d.AddMethod<&FieldInfo::get_IsPublic>("get_IsPublic");
    d.AddMethod<&FieldInfo::GetValue>("GetValue", kMethodPublic, {"obj"});
    d.AddMethod<&FieldInfo::SetValue>("SetValue", kMethodPublic, {"obj", "value"});
    d.AddMethod<&FieldInfo::GetCustomAttributes>("GetCustomAttributes", kMethodPublic, {"inherit"});
}

BREVIX_DEFINE_CLASS(Attribute, Object, kCorlibImageName, "System", "Attribute", kTypePublic | kTypeAbstract | kTypeSerializable) {}

BREVIX_DEFINE_CLASS(ParamArrayAttribute, Attribute, kCorlibImageName, "System", "ParamArrayAttribute", kTypePublic | kTypeSealed) {
    d.AddCtor<&ParamArrayAttribute::ctor>();
}

BREVIX_DEFINE_CLASS(CompilerGeneratedAttribute, Attribute, kCorlibImageName, "System.Runtime.CompilerServices",
                    "CompilerGeneratedAttribute", kTypePublic | kTypeSealed) {
    d.AddCtor<&CompilerGeneratedAttribute::ctor>();
}

BREVIX_DEFINE_CLASS(DefaultMemberAttribute, Attribute, kCorlibImageName, "System.Reflection", "DefaultMemberAttribute",
                    kTypePublic | kTypeSealed | kTypeSerializable) {
    d.AddField("member_name", &DefaultMemberAttribute::member_name, kFieldPrivate);
    d.AddCtor<&DefaultMemberAttribute::ctor>(kMethodPublic, {"memberName"});
    // The special-name flag marks this as a property accessor. FindPublicPropertyGetter skips
    // methods without it.
    d.AddMethod<&DefaultMemberAttribute::get_MemberName>("get_MemberName", kMethodPublic | kMethodSpecialName);
}

// No constructor is described here; StackTrace::ctor_skip creates the frames and fills in these
// fields directly.
BREVIX_DEFINE_CLASS(StackFrame, Object, kCorlibImageName, "System.Diagnostics", "StackFrame", kTypePublic) {
    d.AddField("_method", &StackFrame::_method, kFieldPrivate);
    d.AddField("_fileName", &StackFrame::_fileName, kFieldPrivate);
    d.AddField("_line", &StackFrame::_line, kFieldPrivate);
    d.AddMethod<&StackFrame::GetMethod>("GetMethod", kMethodPublic | kMethodVirtual);
    d.AddMethod<&StackFrame::GetFileName>("GetFileName", kMethodPublic | kMethodVirtual);
    d.AddMethod<&StackFrame::GetFileLineNumber>("GetFileLineNumber", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_CLASS(StackTrace, Object, kCorlibImageName, "System.Diagnostics", "StackTrace", kTypePublic) {
    d.AddField("_frames", &StackTrace::_frames, kFieldPrivate);
    // The constructors differ in their parameter lists: none, the file information switch alone,
    // or the number of frames to skip followed by that switch.
    d.AddCtor<&StackTrace::ctor>();
    d.AddCtor<&StackTrace::ctor_info>(kMethodPublic, {"fNeedFileInfo"});
    d.AddCtor<&StackTrace::ctor_skip>(kMethodPublic, {"skipFrames", "fNeedFileInfo"});
    d.AddMethod<&StackTrace::get_FrameCount>("get_FrameCount", kMethodPublic | kMethodVirtual);
    d.AddMethod<&StackTrace::GetFrame>("GetFrame", kMethodPublic | kMethodVirtual, {"index"});
    d.AddMethod<&StackTrace::ToString>("ToString", kMethodPublic | kMethodVirtual);
}

const Method* FindInstanceMethod(Class* klass, std::string_view name, bool* ambiguous) {
    // Cleared first, so the caller's flag is valid on every return. A null result then means "not
    // found" when the flag is false and "more than one" when it is true. Callers that do not care
    // may pass null.
    if (ambiguous != nullptr) *ambiguous = false;
    const Method* found = nullptr;
    // Holds the virtual slots already counted. A negative slot is not recorded, so each method
    // without one counts on its own.
    std::vector<int32_t> slots;
    int32_t count = 0;
    for (Class* c = klass; c != nullptr; c = c->parent) {
        for (const Method* m : ClassMethods(c)) {
            if (m->IsStatic() || m->name != name) continue;
            // Private methods of the bases are not inherited.
            if (c != klass && (m->flags & kMethodAccessMask) == kMethodPrivate) continue;
            // An override and the method it overrides are one method.
            if (m->slot >= 0) {
                // With Run overridden in the class and declared in its base, both share a slot and
                // count as one, and the override is kept because it is met first. Run() and
                // Run(Int32) have different slots, so they count as two and the result is null.
                if (std::find(slots.begin(), slots.end(), m->slot) != slots.end()) continue;
                slots.push_back(m->slot);
            }
            if (found == nullptr) found = m;
            ++count;
        }
    }
    if (count > 1) {
        if (ambiguous != nullptr) *ambiguous = true;
        return nullptr;
    }
    return found;
}

const Method* FindPublicPropertyGetter(Class* klass, std::string_view name) {
    // Looks for the accessor by its "get_" name, nearest class first. Requiring no parameters
    // leaves out indexers, whose getters take an index. A non-public getter does not stop the
    // search, so a public one of the same name in a base can still be found.
    const std::string getter = "get_" + std::string(name);
    for (Class* c = klass; c != nullptr; c = c->parent)
        for (const Method* m : ClassMethods(c))
            if (!m->IsStatic() && m->name == getter && m->ParameterCount() == 0 &&
                (m->flags & kMethodSpecialName) != 0 && (m->flags & kMethodAccessMask) == kMethodPublic)
                return m;
    return nullptr;
}

const Field* FindPublicInstanceField(Class* klass, std::string_view name) {
    // Nearest class first, so a public field that hides one in a base is the one returned. Static
    // and non-public fields are passed over and the search goes on.
    for (Class* c = klass; c != nullptr; c = c->parent)
        for (const Field* f : ClassFields(c))
            if (!f->IsStatic() && f->name == name && (f->attributes & kFieldAccessMask) == kFieldPublic) return f;
    return nullptr;
}

const Method* FindPublicPropertySetter(Class* klass, std::string_view name) {
    // Counterpart of FindPublicPropertyGetter. The single parameter is the value, so an indexer's
    // setter, which also takes an index, does not match.
    const std::string setter = "set_" + std::string(name);
    for (Class* c = klass; c != nullptr; c = c->parent)
        for (const Method* m : ClassMethods(c))
            if (!m->IsStatic() && m->name == setter && m->ParameterCount() == 1 &&
                (m->flags & kMethodSpecialName) != 0 && (m->flags & kMethodAccessMask) == kMethodPublic)
                return m;
    return nullptr;
}

// Null is not a reference type here, so callers can pass the result of a failed lookup directly.
bool IsReferenceType(Class* klass) { return klass != nullptr && !klass->valueType; }

bool IsAssignableFrom(Class* to, Class* from) {
    // The order is reversed for ClassIsSubclassOf, which takes the derived class first. A null on
    // either side gives false.
    return to != nullptr && from != nullptr && ClassIsSubclassOf(from, to);
}

} // namespace brevix
