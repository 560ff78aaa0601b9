// Class metadata: shells created on first use, members described once, virtual tables,
// look-ups and type names.
#include <algorithm>
#include <cstring>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/RuntimeState.h"

namespace brevix {
namespace detail {

// Built on the first call, so a Registration constructed during static initialisation of another
// source file finds it ready, whatever order the files are initialised in.
RuntimeState& State() {
    static RuntimeState* state = new RuntimeState(); // lives for the whole process
    return *state;
}

// Only remembers the getter. Calling it here would create the class during static initialisation,
// when the classes it depends on may not be set up.
Registration::Registration(Class* (*get)()) { State().registrations.push_back(get); }

// Cuts at the last dot only: "My.Game.dll" gives "My.Game", and a name without a dot stays whole.
static std::string AssemblyNameOf(const std::string& fileName) {
    auto dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The caller must hold metadataMutex. An unknown name creates the image, so describing a class is
// enough to make its image exist.
static Image* ImageLocked(const std::string& fileName) {
    RuntimeState& s = State();
    auto it = s.imageByName.find(fileName);
    if (it != s.imageByName.end()) return it->second;
    Image* image = new Image();
    image->name = fileName;
    image->assemblyName = AssemblyNameOf(fileName);
    s.images.push_back(image);
    s.imageByName.emplace(fileName, image);
    return image;
}

// Fills in what is known without describing members, so classes can refer to each other before
// either is complete. The caller holds metadataMutex, because the image may be created here.
static void InitShell(Class* k, const char* image, const char* nameSpace, const char* name, uint32_t flags,
                      Class* parent, uint32_t cppSize, Shape shape, DescribeFn describe) {
    k->image = ImageLocked(image);
    k->nameSpace = nameSpace;
    k->name = name;
    k->parent = parent;
    k->flags = flags;
    k->describe = describe;
    switch (shape) {
    case Shape::Class:
    case Shape::Delegate:
        // For a class cppSize already is the size of the whole object. An array element or field
        // of it is only a reference, hence the 8.
        k->instanceSize = cppSize;
        k->elementSize = 8;
        k->type.kind = ElementKind::Class;
        k->isDelegate = shape == Shape::Delegate;
        break;
    case Shape::Interface:
        k->instanceSize = static_cast<uint32_t>(kObjectHeaderSize);
        k->elementSize = 8;
        k->interface = true;
        k->type.kind = ElementKind::Class;
        break;
    case Shape::ValueType:
    case Shape::Enum:
        // For a value type cppSize is the bare value, and the header is added for the boxed form:
        // a 12-byte struct has elementSize 12 and instanceSize of the header plus 12.
        k->instanceSize = static_cast<uint32_t>(kObjectHeaderSize) + cppSize;
        k->elementSize = cppSize;
        k->valueType = true;
        k->enumType = shape == Shape::Enum;
        k->type.kind = ElementKind::ValueType;
        break;
    }
    k->actualSize = k->instanceSize;
    if (parent && parent->isDelegate) k->isDelegate = true;
    // The two reference types with element kinds of their own.
    if (k->image->name == kCorlibImageName && k->nameSpace == "System") {
        if (k->name == "String") k->type.kind = ElementKind::String;
        else if (k->name == "Object") k->type.kind = ElementKind::Object;
    }
    k->type.klass = k;
    // Copied only now, so that the by-reference type carries the final kind and class. A kind
    // changed later must be set on both, as CreateGenericInstanceShell does.
    k->byrefType = k->type;
    k->byrefType.byref = true;
}

// The image's map keeps the first class of a name. A second one is logged, yet still listed and
// returned, while look-ups by name go on answering the first.
Class* CreateClassShell(const char* image, const char* nameSpace, const char* name, uint32_t flags, Class* parent,
                        uint32_t cppSize, Shape shape, DescribeFn describe) {
    RuntimeState& s = State();
    std::lock_guard lock(s.metadataMutex);
    Class* k = new Class();
    InitShell(k, image, nameSpace, name, flags, parent, cppSize, shape, describe);
    std::string key = k->FullName();
    auto [it, added] = k->image->classes.emplace(key, k);
    if (!added) {
        RuntimeLog("Script class " + key + " is described twice in " + k->image->name);
    }
    k->image->classList.push_back(k);
    s.allClasses.push_back(k);
    return k;
}

Class* CreateGenericInstanceShell(const char* image, const char* nameSpace, const char* name, uint32_t flags,
                                  Class* parent, uint32_t cppSize, Shape shape, DescribeFn describe,
                                  std::vector<Class*> arguments) {
    // Asked before the lock: the shared-reference class is made on first use.
    bool sharedBody = arguments.size() == 1 && arguments[0] == SharedReference::StaticClass();
    RuntimeState& s = State();
    std::lock_guard lock(s.metadataMutex);
    Image* img = ImageLocked(image);
    // The key carries no arguments, so it names the generic definition that all instances of this
    // name share.
    std::string key = std::string(nameSpace).empty() ? std::string(name) : std::string(nameSpace) + "." + name;
    Class* definition;
    auto it = img->classes.find(key);
    if (it != img->classes.end()) {
        definition = it->second;
    } else {
        // The definition has no compiled body. It has no describe function and is marked ready at
        // once, so EnsureMembers leaves it alone, and the abstract flag marks it as not to be
        // instantiated.
        definition = new Class();
        InitShell(definition, image, nameSpace, name, flags | kTypeAbstract, parent, cppSize, shape, nullptr);
        definition->genericDefinition = true;
        definition->membersReady = true;
        img->classes.emplace(key, definition);
        img->classList.push_back(definition);
        s.allClasses.push_back(definition);
    }
    // One class per definition and argument list: code elsewhere compares classes by pointer, so a
    // second request must get the same one.
    auto found = s.genericInstances.find({definition, arguments});
    if (found != s.genericInstances.end()) return found->second;
    Class* k = new Class();
    InitShell(k, image, nameSpace, name, flags, parent, cppSize, shape, describe);
    k->genericClass = definition;
    k->genericArguments = arguments;
    // Both types need the new kind, because InitShell has already copied type into byrefType. The
    // instance is not entered in the image's classes, where the plain name stands for the
    // definition.
    k->type.kind = ElementKind::GenericInst;
    k->byrefType.kind = ElementKind::GenericInst;
    s.genericInstances.emplace(std::make_pair(definition, std::move(arguments)), k);
    s.allClasses.push_back(k);
    // From here on MakeGenericType can serve reference arguments that have no instance of their
    // own.
    if (sharedBody) definition->sharedInstance = k;
    return k;
}

// Shared bodies: an instance for a reference argument is a copy of the shared instance's
// shell whose member types are given the argument when its members are described.
namespace {
// Looks through array elements and generic arguments at any nesting, but gives up with false below
// 16 levels, which also ends a cyclic chain.
bool MentionsClass(const Class* k, const Class* placeholder, int depth = 0) {
    if (k == nullptr || depth > 16) return false;
    if (k == placeholder) return true;
    if (k->elementClass) return MentionsClass(k->elementClass, placeholder, depth + 1);
    for (const Class* a : k->genericArguments)
        if (MentionsClass(a, placeholder, depth + 1)) return true;
    return false;
}

// The class with the placeholder replaced by the argument wherever it occurs.
Class* Substitute(Class* k, Class* placeholder, Class* argument) {
    // With String for the placeholder P, a List of P[] is taken apart as follows: the argument P[]
    // becomes String[], then MakeGenericType is asked for List of String[]. If that instance
    // cannot be made, the class stays as it was, placeholder included.
    if (!MentionsClass(k, placeholder)) return k;
    if (k == placeholder) return argument;
    if (k->elementClass) return ArrayClassOf(Substitute(k->elementClass, placeholder, argument), k->rank);
    std::vector<Class*> arguments;
    for (Class* a : k->genericArguments) arguments.push_back(Substitute(a, placeholder, argument));
    Class* made = MakeGenericType(k->genericClass, arguments);
    return made != nullptr ? made : k;
}

Type* SubstituteType(Type* type, Class* placeholder, Class* argument) {
    if (type == nullptr || !MentionsClass(type->klass, placeholder)) return type;
    Class* k = Substitute(type->klass, placeholder, argument);
    // Picks the matching type embedded in the new class, so a by-reference parameter stays by
    // reference.
    return type->byref ? &k->byrefType : &k->type;
}
} // namespace

// Both classes must have exactly one generic argument. The parent is not handled here, because
// MakeSharedInstanceLocked has already replaced it.
void SubstituteSharedArgument(Class* k) {
    Class* placeholder = k->sharedBody->genericArguments[0];
    Class* argument = k->genericArguments[0];
    for (Field* f : k->fields) f->type = SubstituteType(f->type, placeholder, argument);
    for (Method* m : k->methods) {
        m->returnType = SubstituteType(m->returnType, placeholder, argument);
        for (Parameter& p : m->parameters) p.type = SubstituteType(p.type, placeholder, argument);
    }
    for (Class*& i : k->interfaces) i = Substitute(i, placeholder, argument);
}

// The caller holds metadataMutex and has checked that the definition has a shared instance and
// that the argument is a plain reference class.
Class* MakeSharedInstanceLocked(Class* definition, Class* argument) {
    Class* shared = definition->sharedInstance;
    Class* parent = shared->parent;
    if (parent && MentionsClass(parent, shared->genericArguments[0]))
        parent = Substitute(parent, shared->genericArguments[0], argument);
    RuntimeState& s = State();
    // The parent's instance may have been made on the way here.
    auto found = s.genericInstances.find({definition, {argument}});
    if (found != s.genericInstances.end()) return found->second;
    Class* k = new Class();
    k->image = shared->image;
    k->nameSpace = shared->nameSpace;
    k->name = shared->name;
    k->parent = parent;
    k->flags = shared->flags;
    // The sizes can be copied because the argument is a reference type, and a reference takes the
    // same room whatever class it points to.
    k->instanceSize = shared->instanceSize;
    k->actualSize = shared->actualSize;
    k->elementSize = shared->elementSize;
    k->isDelegate = shared->isDelegate;
    k->hasReferences = shared->hasReferences;
    k->describe = shared->describe;
    k->genericClass = definition;
    k->genericArguments = {argument};
    // This link makes EnsureMembers replace the placeholder once describe has run. Until then the
    // new class has no members of its own.
    k->sharedBody = shared;
    k->type = shared->type;
    k->type.klass = k;
    k->byrefType = k->type;
    k->byrefType.byref = true;
    s.genericInstances.emplace(std::make_pair(definition, std::vector<Class*>{argument}), k);
    s.allClasses.push_back(k);
    return k;
}

Field* AddField(Class* klass, const char* name, Type* type, int32_t offset, uint16_t attributes) {
    Field* f = new Field();
    f->name = name;
    f->type = type;
    f->offset = offset;
    f->attributes = attributes;
    f->parent = klass;
    klass->fields.push_back(f);
    return f;
}

// The slot is not set here but by BuildVirtualTable. The order of calls matters, since
// ClassFindMethod answers the first match. A null thunk makes CallVirtual raise a missing
// override.
Method* AddMethod(Class* klass, const char* name, uint32_t flags, Type* returnType, std::vector<Parameter> parameters,
                  Invoker invoker, void* thunk) {
    Method* m = new Method();
    m->name = name;
    m->klass = klass;
    m->flags = flags;
    m->returnType = returnType;
    m->parameters = std::move(parameters);
    m->invoker = invoker;
    m->thunk = thunk;
    klass->methods.push_back(m);
    return m;
}

// Replaces the sizes InitShell took from the C++ type: over a 4-byte base the element size is 4
// and the boxed size is the header plus 4.
void SetEnumBase(Class* klass, Class* base) {
    klass->enumBase = base;
    klass->elementSize = base->elementSize;
    klass->instanceSize = static_cast<uint32_t>(kObjectHeaderSize) + base->elementSize;
    klass->actualSize = klass->instanceSize;
}

// An interface method is implemented by a method of its name, or privately by one named
// after the interface and the method ("Ns.IFace.Method").
static bool ImplementsByName(const Method* m, const Method* interfaceMethod) {
    if (m->name == interfaceMethod->name) return true;
    const Class* iface = interfaceMethod->klass;
    // For "Ns.IFace.Method" and "Method" this is 15 - 6 = 9: index 8 must hold the dot and the
    // first 8 characters must be "Ns.IFace". With a shorter name the unsigned difference wraps,
    // but the length test below comes before any use of it.
    size_t prefix = m->name.size() - interfaceMethod->name.size();
    return m->name.size() > interfaceMethod->name.size() + 1 && m->name[prefix - 1] == '.' &&
           m->name.compare(prefix, std::string::npos, interfaceMethod->name) == 0 &&
           m->name.compare(0, prefix - 1, iface->FullName()) == 0;
}

// Compares parameters only, not the return type. Comparing class pointers is enough because arrays
// and generic instances exist once each.
static bool SameSignature(const Method* a, const Method* b) {
    if (a->parameters.size() != b->parameters.size()) return false;
    for (size_t i = 0; i < a->parameters.size(); ++i) {
        const Type* x = a->parameters[i].type;
        const Type* y = b->parameters[i].type;
        if (x->klass != y->klass || x->byref != y->byref) return false;
    }
    return true;
}

static void BuildVirtualTable(Class* k) {
    // Starting from the parent's table keeps every inherited slot number valid in the derived
    // class, which is what lets CallOverride index the table directly. The parent must therefore
    // be described first.
    if (k->parent) k->vtable = k->parent->vtable;
    for (Method* m : k->methods) {
        // Interface methods get no slot. ClassVirtualMethod finds their implementations by name
        // and signature instead.
        if (!m->IsVirtual() || k->interface) continue;
        bool placed = false;
        // A method marked as a new slot hides an inherited one of the same name: calls through the
        // parent's method still reach the parent's slot. Without the mark it takes over the slot,
        // so with four inherited entries an override of entry 2 keeps slot 2 and a new method gets
        // slot 4.
        if (!(m->flags & kMethodNewSlot)) {
            for (size_t i = 0; i < k->vtable.size(); ++i) {
                if (k->vtable[i]->name == m->name && SameSignature(k->vtable[i], m)) {
                    m->slot = static_cast<int32_t>(i);
                    k->vtable[i] = m;
                    placed = true;
                    break;
                }
            }
        }
        if (!placed) {
            m->slot = static_cast<int32_t>(k->vtable.size());
            k->vtable.push_back(m);
        }
    }
    // The finalizer is whatever overrides System.Object::Finalize.
    if (Class* root = Object::StaticClass(); k != root) {
        const Method* base = nullptr;
        for (Method* m : root->methods)
            if (m->name == "Finalize") base = m;
        // An entry that is still the root's own Finalize leaves finalizer unset. An override
        // inherited from a parent counts, as it came with the copied table. The bounds test covers
        // classes without a parent, whose table may be too short.
        if (base && base->slot >= 0 && static_cast<size_t>(base->slot) < k->vtable.size() &&
            k->vtable[base->slot] != base)
            k->finalizer = k->vtable[base->slot];
    }
}

// Every interface of the class, once, when the classes it takes them from know theirs; a class
// reached again while it is still being described keeps asking through the hierarchy.
static void CollectInterfaces(Class* k) {
    std::vector<Class*> all;
    // Answers false when the source has not collected its own interfaces yet, which makes the
    // whole collection stop.
    auto take = [&](const Class* from) {
        if (from == nullptr) return true;
        if (!from->allInterfacesKnown) return false;
        for (Class* i : from->allInterfaces)
            if (std::find(all.begin(), all.end(), i) == all.end()) all.push_back(i);
        return true;
    };
    // An interface lists itself, so classes that implement it pick it up along with the interfaces
    // it extends.
    if (k->interface) all.push_back(k);
    // Leaving early keeps allInterfacesKnown false, and ClassIsSubclassOf then walks the hierarchy
    // instead of trusting a partial list.
    if (!take(k->parent)) return;
    for (Class* i : k->interfaces)
        if (i == nullptr || !take(i)) return;
    k->allInterfaces = std::move(all);
    // The lineage runs from the root down to the class itself, as in Object, Base, Derived. A
    // class thus stands at the same index in the lineage of all its descendants.
    if (k->parent) k->lineage = k->parent->lineage;
    k->lineage.push_back(k);
    k->allInterfacesKnown = true;
}

static size_t InterfaceCacheStart(const Method* method) {
    // The lowest address bits differ little between allocations, so they are dropped. The mask
    // replaces a division and needs a power-of-two table size: with 16 entries, address 0x1230
    // would start at 3.
    return (reinterpret_cast<uintptr_t>(method) >> 4) & (Class::kInterfaceCacheSize - 1);
}

// Runs without the lock. A null answer means only that the target is not cached, so the caller has
// to go on and search.
static const Method* CachedInterfaceTarget(const Class* k, const Method* method) {
    const Class::InterfaceCacheEntry* table = k->interfaceCache.load(std::memory_order_acquire);
    if (table == nullptr) return nullptr;
    for (size_t n = 0, i = InterfaceCacheStart(method); n < Class::kInterfaceCacheSize;
         ++n, i = (i + 1) & (Class::kInterfaceCacheSize - 1)) {
        // Acquire pairs with the release store of the key in CacheInterfaceTarget, so a reader
        // that sees the key also sees its target. An empty key ends the probe, because entries are
        // never removed.
        const Method* key = table[i].method.load(std::memory_order_acquire);
        if (key == method) return table[i].target.load(std::memory_order_relaxed);
        if (key == nullptr) return nullptr;
    }
    return nullptr;
}

// Under the metadata lock.
static void CacheInterfaceTarget(Class* k, const Method* method, const Method* target) {
    Class::InterfaceCacheEntry* table = k->interfaceCache.load(std::memory_order_relaxed);
    if (table == nullptr) {
        table = new Class::InterfaceCacheEntry[Class::kInterfaceCacheSize];
        // Published with release once its entries are constructed, since readers load the pointer
        // without the lock.
        k->interfaceCache.store(table, std::memory_order_release);
    }
    for (size_t n = 0, i = InterfaceCacheStart(method); n < Class::kInterfaceCacheSize;
         ++n, i = (i + 1) & (Class::kInterfaceCacheSize - 1)) {
        const Method* key = table[i].method.load(std::memory_order_relaxed);
        if (key == method) return;
        if (key == nullptr) {
            // The target goes in before the key: in the other order a reader could match the key
            // and read an empty target. If every entry is taken nothing is stored, and
            // interfaceMap still holds the answer.
            table[i].target.store(target, std::memory_order_relaxed);
            table[i].method.store(method, std::memory_order_release);
            return;
        }
    }
}

} // namespace detail

using detail::State;

// Describes a class once, on first need. The first test keeps the usual case free of the lock, and
// the test is repeated under it because another thread may have finished meanwhile.
void EnsureMembers(Class* k) {
    if (k == nullptr || k->membersReady.load(std::memory_order_acquire)) return;
    // The mutex has to be recursive: describing a class ensures its parent and interfaces while
    // the lock is held.
    std::lock_guard lock(State().metadataMutex);
    // A class whose members name the class itself comes back here on the same thread.
    if (k->membersReady.load(std::memory_order_relaxed) || k->describing) return;
    k->describing = true;
    // The parent comes first, because its virtual table, interfaces and lineage are copied below.
    if (k->parent) EnsureMembers(k->parent);
    if (k->describe) k->describe(k);
    // Has to follow describe, which adds the members, and precede the virtual table, which matches
    // overrides by parameter class.
    if (k->sharedBody) detail::SubstituteSharedArgument(k);
    for (Class* iface : k->interfaces) EnsureMembers(iface);
    detail::BuildVirtualTable(k);
    detail::CollectInterfaces(k);
    detail::RegisterStaticFields(k);
    k->describing = false;
    // Set last and with release, so a thread that sees the flag without the lock also sees all the
    // members, tables and interfaces.
    k->membersReady.store(true, std::memory_order_release);
}

Image* CorlibImage() {
    std::lock_guard lock(State().metadataMutex);
    return detail::ImageLocked(kCorlibImageName);
}

Image* GetOrCreateImage(const std::string& fileName) {
    std::lock_guard lock(State().metadataMutex);
    return detail::ImageLocked(fileName);
}

// Unlike GetOrCreateImage, answers null for an unknown name and creates nothing.
Image* FindImage(const std::string& fileName) {
    std::lock_guard lock(State().metadataMutex);
    auto it = State().imageByName.find(fileName);
    return it == State().imageByName.end() ? nullptr : it->second;
}

std::vector<Image*> LoadedImages() {
    std::lock_guard lock(State().metadataMutex);
    std::vector<Image*> out;
    // The core library is created if need be and put first, so FindClass prefers its classes when
    // several images hold the same name. The result is a copy that callers can walk without the
    // lock.
    Image* corlib = detail::ImageLocked(kCorlibImageName);
    out.push_back(corlib);
    for (Image* i : State().images)
        if (i != corlib) out.push_back(i);
    return out;
}

// A snapshot that also holds array classes, generic definitions and generic instances, not only
// the classes that can be found by name.
std::vector<Class*> AllClasses() {
    std::lock_guard lock(State().metadataMutex);
    return State().allClasses;
}

Class* ClassFromName(const Image* image, std::string_view nameSpace, std::string_view name) {
    if (image == nullptr) return nullptr;
    std::lock_guard lock(State().metadataMutex);
    // The key is built in a buffer kept under the lock, so that looking up a long name (a twin
    // made for an engine object the first time a script meets it, say) allocates nothing. It is
    // read only before EnsureMembers, which may look up other classes. Never destroyed: a
    // lookup may come from another object's destruction at exit.
    static std::string& key = *new std::string();
    key.clear();
    // "System" and "String" make "System.String"; without a namespace the key is the bare name,
    // with no leading dot.
    if (!nameSpace.empty()) { key.append(nameSpace); key.push_back('.'); }
    key.append(name);
    auto it = image->classes.find(key);
    if (it == image->classes.end()) return nullptr;
    EnsureMembers(it->second);
    return it->second;
}

Class* FindClass(std::string_view nameSpace, std::string_view name) {
    for (Image* image : LoadedImages())
        if (Class* k = ClassFromName(image, nameSpace, name)) return k;
    return nullptr;
}

// A class counts as a subclass of itself. Null on either side answers false.
bool ClassIsSubclassOf(Class* klass, Class* base) {
    if (klass == nullptr || base == nullptr) return false;
    // Both flags are needed: a generic definition is marked ready without its interfaces ever
    // being collected. Arrays are left to the slower walk, which knows their covariance.
    if (klass->rank == 0 && klass->membersReady.load(std::memory_order_acquire) && klass->allInterfacesKnown) {
        if (base->interface)
            return std::find(klass->allInterfaces.begin(), klass->allInterfaces.end(), base) != klass->allInterfaces.end();
        if (base->membersReady.load(std::memory_order_acquire) && base->allInterfacesKnown) {
            // With base lineage Object, Base the depth is 1, and Object, Base, Derived holds Base
            // at 1, so one comparison decides. The lineage cannot be empty here, as each class
            // adds itself before allInterfacesKnown is set.
            const size_t depth = base->lineage.size() - 1;
            return depth < klass->lineage.size() && klass->lineage[depth] == base;
        }
    }
    // The slow walk serves classes that are still being described. Each interface is asked in
    // turn, so interfaces extended by other interfaces are found too.
    for (Class* c = klass; c; c = c->parent) {
        if (c == base) return true;
        if (base->interface) {
            EnsureMembers(c);
            for (Class* i : c->interfaces)
                if (ClassIsSubclassOf(i, base)) return true;
        }
    }
    // Arrays of references are covariant: a String[] is an Object[].
    if (klass->rank == 1 && base->rank == 1 && klass->elementClass && base->elementClass &&
        !klass->elementClass->valueType && !base->elementClass->valueType)
        return ClassIsSubclassOf(klass->elementClass, base->elementClass);
    return false;
}

// Matches the exact attribute class, not classes derived from it. The pointer leads into the list
// and lasts only as long as the list is unchanged.
const CustomAttribute* FindAttribute(const std::vector<CustomAttribute>& list, Class* attribute) {
    for (const CustomAttribute& a : list)
        if (a.klass == attribute) return &a;
    return nullptr;
}

bool ClassHasAttribute(Class* klass, Class* attribute) {
    // Attributes may be added by describe, so members are ensured first; EnsureMembers accepts
    // null. Attributes of parent classes are not considered.
    EnsureMembers(klass);
    return klass && FindAttribute(klass->customAttributes, attribute) != nullptr;
}
bool FieldHasAttribute(const Field* field, Class* attribute) {
    return field && FindAttribute(field->customAttributes, attribute) != nullptr;
}
bool MethodHasAttribute(const Method* method, Class* attribute) {
    return method && FindAttribute(method->customAttributes, attribute) != nullptr;
}

Class* ArrayClassOf(Class* elementClass, int32_t rank) {
    if (elementClass == nullptr || rank < 1) return nullptr;
    if (rank == 1) {
        // Single-rank arrays are the common case and are answered from the element class without
        // the lock.
        if (Class* k = elementClass->arrayClass.load(std::memory_order_acquire)) return k;
    }
    detail::RuntimeState& s = State();
    std::lock_guard lock(s.metadataMutex);
    if (rank == 1) {
        // Asked again under the lock, because another thread may have made the class since the
        // first look.
        if (Class* k = elementClass->arrayClass.load(std::memory_order_relaxed)) return k;
    } else if (auto it = s.multiRankArrays.find({elementClass, rank}); it != s.multiRankArrays.end()) {
        return it->second;
    }
    Class* k = new Class();
    k->image = elementClass->image;
    k->nameSpace = elementClass->nameSpace;
    // One comma fewer than the rank: rank 3 of Int32 is "Int32[,,]".
    k->name = elementClass->name + (rank == 1 ? "[]" : "[" + std::string(rank - 1, ',') + "]");
    k->parent = ArrayBase::StaticClass();
    k->flags = kTypePublic | kTypeSealed | kTypeSerializable;
    k->instanceSize = sizeof(ArrayBase);
    k->actualSize = k->instanceSize;
    k->elementSize = 8;
    k->elementClass = elementClass;
    k->rank = rank;
    k->type.kind = rank == 1 ? ElementKind::SzArray : ElementKind::Array;
    k->type.klass = k;
    k->byrefType = k->type;
    k->byrefType.byref = true;
    // An array has no describe function, so it is marked ready here and its virtual table is
    // copied by hand from ArrayBase, which must be described before that copy.
    k->membersReady = true;
    EnsureMembers(k->parent);
    k->vtable = k->parent->vtable;
    s.allClasses.push_back(k);
    // Stored after everything is filled in, since the look-up at the top reads it without the
    // lock.
    if (rank == 1) elementClass->arrayClass.store(k, std::memory_order_release);
    else s.multiRankArrays.emplace(std::make_pair(elementClass, rank), k);
    return k;
}

// Answers null when the instance neither exists nor can be made, so callers must check the result.
Class* MakeGenericType(Class* definition, const std::vector<Class*>& arguments) {
    if (definition == nullptr) return nullptr;
    std::lock_guard lock(State().metadataMutex);
    auto it = State().genericInstances.find({definition, arguments});
    if (it != State().genericInstances.end()) return it->second;
    // A reference argument without a compiled instance of its own takes the shared body.
    if (definition->sharedInstance == nullptr || arguments.size() != 1) return nullptr;
    Class* argument = arguments[0];
    // A value type would need another layout than the shared body has. Interfaces and open generic
    // definitions are refused as well.
    if (argument == nullptr || argument->valueType || argument->genericDefinition || argument->interface) return nullptr;
    return detail::MakeSharedInstanceLocked(definition, argument);
}

// Searches the parents too, so a class derived from an instance of the definition answers that
// instance's argument. Definitions with more than one argument answer null.
Class* GenericArgumentOf(Class* klass, Class* definition) {
    for (Class* c = klass; c; c = c->parent)
        if (c->genericClass == definition && c->genericArguments.size() == 1) return c->genericArguments[0];
    return nullptr;
}

// The class must not be null. The reference leads to the class's own list, which is still growing
// if the class is being described.
const std::vector<Field*>& ClassFields(Class* klass) {
    EnsureMembers(klass);
    return klass->fields;
}

const std::vector<Method*>& ClassMethods(Class* klass) {
    EnsureMembers(klass);
    return klass->methods;
}

static bool FilterAccepts(const Method* m, uint32_t filter) {
    if ((filter & kFilterRejectStatic) && m->IsStatic()) return false;
    if ((filter & kFilterRejectInstance) && !m->IsStatic()) return false;
    if ((filter & kFilterRejectWithParameters) && !m->parameters.empty()) return false;
    return true;
}

// A negative paramCount accepts any number. Among overloads that pass, the first one described is
// returned, since parameter types are not compared. Generic definitions are skipped.
const Method* ClassFindMethod(Class* klass, std::string_view name, int32_t paramCount, uint32_t filter) {
    if (klass == nullptr) return nullptr;
    for (const Method* m : ClassMethods(klass)) {
        if (m->name != name) continue;
        if (paramCount >= 0 && m->ParameterCount() != paramCount) continue;
        if (m->IsGenericDefinition() || !FilterAccepts(m, filter)) continue;
        return m;
    }
    return nullptr;
}

// The nearest class wins. kFilterNoParents is tested after the first round, so the class itself is
// still searched.
const Method* ClassFindMethodInHierarchy(Class* klass, std::string_view name, int32_t paramCount, uint32_t filter) {
    for (Class* c = klass; c; c = c->parent) {
        if (const Method* m = ClassFindMethod(c, name, paramCount, filter)) return m;
        if (filter & kFilterNoParents) break;
    }
    return nullptr;
}

Field* ClassFieldByName(Class* klass, std::string_view name) {
    if (klass == nullptr) return nullptr;
    for (Field* f : ClassFields(klass))
        if (f->name == name) return f;
    return nullptr;
}

const Method* ClassVirtualMethod(Class* klass, const Method* method) {
    if (klass == nullptr || method == nullptr) return method;
    EnsureMembers(klass);
    if (method->klass->interface) {
        if (const Method* cached = detail::CachedInterfaceTarget(klass, method)) return cached;
        std::lock_guard lock(State().metadataMutex);
        // The map keeps every answer, while the cache has a fixed number of entries. A hit is
        // offered to the cache again for later calls without the lock.
        auto it = klass->interfaceMap.find(method);
        if (it != klass->interfaceMap.end()) {
            detail::CacheInterfaceTarget(klass, method, it->second);
            return it->second;
        }
        // The interface method itself stands for "not found", which also ends the loop at the
        // nearest class with an implementation. That outcome is stored too, so a failed search is
        // not repeated.
        const Method* found = method;
        for (Class* c = klass; c && found == method; c = c->parent) {
            for (const Method* m : ClassMethods(c)) {
                if (detail::ImplementsByName(m, method) && !(m->flags & kMethodAbstract) && !m->IsStatic() &&
                    detail::SameSignature(m, method)) {
                    found = m;
                    break;
                }
            }
        }
        klass->interfaceMap.emplace(method, found);
        detail::CacheInterfaceTarget(klass, method, found);
        return found;
    }
    // A slot number means something only in tables that grew from the method's own class; in an
    // unrelated class the same index holds another method. Non-virtual methods have no slot and
    // are returned unchanged.
    if (method->slot >= 0 && static_cast<size_t>(method->slot) < klass->vtable.size() &&
        ClassIsSubclassOf(klass, method->klass))
        return klass->vtable[method->slot];
    return method;
}

const Method* VirtualMethod(const Object* object, const Method* method) {
    return object ? ClassVirtualMethod(object->klass, method) : method;
}

// Builds the name recursively, with commas and no spaces between arguments, as in
// "Ns.Pair<System.String,System.Int32[]>".
std::string ClassTypeName(Class* k) {
    if (k == nullptr) return "";
    if (k->elementClass) {
        return ClassTypeName(k->elementClass) + (k->rank == 1 ? "[]" : "[" + std::string(k->rank - 1, ',') + "]");
    }
    std::string out = k->FullName();
    if (!k->genericArguments.empty()) {
        out += '<';
        for (size_t i = 0; i < k->genericArguments.size(); ++i) {
            if (i) out += ',';
            out += ClassTypeName(k->genericArguments[i]);
        }
        out += '>';
    }
    return out;
}

std::string TypeName(const Type* type) {
    if (type == nullptr) return "";
    std::string out = ClassTypeName(type->klass);
    if (type->byref) out += '&';
    return out;
}

ElementKind ClassElementKind(Class* klass) { return klass ? klass->type.kind : ElementKind::End; }

Class* EnumBaseClass(Class* klass) { return klass && klass->enumType ? klass->enumBase : nullptr; }

namespace detail {
// Takes any number of parameters, so of several overloads it answers the first described.
const Method* FindFrameMethod(Class* klass, const char* name) { return ClassFindMethod(klass, name); }
} // namespace detail

// The placeholder argument of shared instances. It is recognised by its class pointer alone and
// has no members to describe, hence the empty body.
BREVIX_DEFINE_CLASS(SharedReference, Object, kCorlibImageName, "System", "__SharedReference", kTypeAbstract | kTypeSealed) {}

} // namespace brevix
