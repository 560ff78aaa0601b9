#pragma once
// Type metadata of the script runtime: images, classes, fields, methods and types.
// Script classes written in C++ describe themselves at start-up (see Describe.h); the
// runtime keeps these records for the life of the process.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brevix {

struct Object;
struct Class;
struct Method;
struct Field;
struct Image;

// Element-kind codes of the runtime's type metadata.
enum class ElementKind : uint8_t {
    End = 0x00, Void = 0x01, Boolean = 0x02, Char = 0x03,
    I1 = 0x04, U1 = 0x05, I2 = 0x06, U2 = 0x07, I4 = 0x08, U4 = 0x09, I8 = 0x0a, U8 = 0x0b,
    R4 = 0x0c, R8 = 0x0d, String = 0x0e, Ptr = 0x0f, ByRef = 0x10,
    ValueType = 0x11, Class = 0x12, Var = 0x13, Array = 0x14, GenericInst = 0x15,
    TypedByRef = 0x16, I = 0x18, U = 0x19, FnPtr = 0x1b, Object = 0x1c, SzArray = 0x1d, MVar = 0x1e,
};

// Type attributes (class flags).
enum TypeAttributes : uint32_t {
    kTypeVisibilityMask = 0x7, kTypeNotPublic = 0x0, kTypePublic = 0x1,
    kTypeAbstract = 0x80, kTypeSealed = 0x100, kTypeInterface = 0x20,
    kTypeSerializable = 0x2000, kTypeBeforeFieldInit = 0x100000,
};

// Field attributes (16 bits).
enum FieldAttributes : uint16_t {
    kFieldAccessMask = 0x7, kFieldPrivate = 0x1, kFieldFamANDAssem = 0x2, kFieldAssembly = 0x3,
    kFieldFamily = 0x4, kFieldFamORAssem = 0x5, kFieldPublic = 0x6,
    kFieldStatic = 0x10, kFieldInitOnly = 0x20, kFieldLiteral = 0x40, kFieldNotSerialized = 0x80,
};

// Method attributes.
enum MethodAttributes : uint32_t {
    kMethodAccessMask = 0x7, kMethodPrivate = 0x1, kMethodAssembly = 0x3, kMethodFamily = 0x4,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10, kMethodFinal = 0x20, kMethodVirtual = 0x40, kMethodNewSlot = 0x100,
    kMethodAbstract = 0x400, kMethodSpecialName = 0x800,
    // Runtime-only bits above the stored attribute range.
    kMethodGenericDefinition = 0x10000, kMethodInternalCall = 0x20000,
};

// Filter bits of method look-ups.
enum MethodFilter : uint32_t {
    kFilterRejectStatic = 1, kFilterRejectInstance = 2, kFilterRejectWithParameters = 4,
    kFilterNoParents = 8,
};

// A type as metadata sees it: a class, possibly by reference.
struct Type {
    ElementKind kind = ElementKind::End;
    bool byref = false;
    Class* klass = nullptr;
};

// A custom attribute on a class, field or method. Attributes that carry arguments keep
// them as text, numbers and types; named arguments (a property or field set after the
// constructor, as AttributeUsage's AllowMultiple) as names with numbers, booleans 0 or 1.
// `Instantiate` builds a script object on request.
struct CustomAttribute {
    Class* klass = nullptr;
    std::vector<std::string> strings;
    std::vector<double> numbers;
    std::vector<Class*> types;
    std::vector<std::pair<std::string, double>> named;
};

struct Image {
    std::string name;       // file name, e.g. "OrmelEngine.dll"
    std::string assemblyName; // name without extension
    std::unordered_map<std::string, Class*> classes; // "Namespace.Name" -> class
    std::vector<Class*> classList;                  // in registration order
};

struct Field {
    std::string name;
    Type* type = nullptr;
    int32_t offset = 0;              // from the object start, header included
    void* staticAddress = nullptr;   // for static fields
    uint16_t attributes = 0;
    Class* parent = nullptr;
    bool hasConstant = false;
    int64_t constantValue = 0;       // literal fields (constants, enum members)
    std::vector<CustomAttribute> customAttributes;

    bool IsStatic() const { return (attributes & kFieldStatic) != 0; }
};

struct Parameter {
    std::string name;
    Type* type = nullptr;
};

// Calls a method with argument pointers: a value argument points at its value, a
// reference argument is the object itself. Returns the result boxed (value types),
// the reference, or null for void.
using Invoker = Object* (*)(const Method* method, void* target, void** args);

struct Method {
    std::string name;
    Class* klass = nullptr;
    Type* returnType = nullptr;
    std::vector<Parameter> parameters;
    uint32_t flags = 0;
    int32_t slot = -1;               // virtual slot, -1 when not virtual
    Invoker invoker = nullptr;
    // A plain function pointer: `R (*)(A...)` for static methods, `R (*)(void* self, A...)`
    // for instance methods. Lets C++ callers (delegates, virtual calls) skip the boxing.
    void* thunk = nullptr;
    alignas(16) unsigned char callable[16] = {}; // the C++ function the invoker calls
    std::vector<CustomAttribute> customAttributes;
    const Method* genericDefinition = nullptr;

    bool IsStatic() const { return (flags & kMethodStatic) != 0; }
    bool IsVirtual() const { return (flags & kMethodVirtual) != 0; }
    bool IsGenericDefinition() const { return (flags & kMethodGenericDefinition) != 0; }
    int32_t ParameterCount() const { return static_cast<int32_t>(parameters.size()); }
};

using DescribeFn = void (*)(Class* klass);

struct Class {
    // Set when the class is created (the shell): enough to name and allocate it.
    Image* image = nullptr;
    std::string nameSpace;
    std::string name;
    Class* parent = nullptr;
    uint32_t flags = 0;              // type attributes
    uint32_t instanceSize = 0;       // header included
    uint32_t actualSize = 0;
    uint32_t elementSize = 0;        // size of one element of an array of this class
    bool valueType = false;
    bool enumType = false;
    bool interface = false;
    bool isDelegate = false;
    bool genericDefinition = false;
    bool hasReferences = true;       // instances may hold references the collector must scan
    Class* enumBase = nullptr;       // underlying class of an enum
    Class* elementClass = nullptr;   // arrays
    int32_t rank = 0;                // arrays: 1 for one-dimensional
    Class* genericClass = nullptr;   // instances: their generic definition
    std::vector<Class*> genericArguments;
    // Reference-type arguments share one compiled body: a definition keeps its instance over
    // the runtime's shared-reference class, from which instances for other reference
    // arguments are made on request; such an instance names that body here.
    Class* sharedInstance = nullptr;
    Class* sharedBody = nullptr;
    Type type;                       // the class as a type
    Type byrefType;

    // Filled once by the description (members phase).
    std::vector<Field*> fields;
    std::vector<Method*> methods;
    std::vector<Class*> interfaces;
    std::vector<CustomAttribute> customAttributes;
    std::vector<const Method*> vtable;
    const Method* finalizer = nullptr;   // the override of System.Object::Finalize, if any
    const Method* staticConstructor = nullptr;
    DescribeFn describe = nullptr;
    std::atomic<bool> membersReady{false};
    bool describing = false;         // under the metadata lock, while the description runs

    // Class initialisation: 0 not run, 1 running, 2 done, 3 failed.
    std::atomic<int> initState{0};
    std::atomic<Object*> typeObject{nullptr}; // System.Type, kept alive by the reflection cache's handle
    std::atomic<Class*> arrayClass{nullptr}; // one-dimensional array of this class
    std::unordered_map<const Method*, const Method*> interfaceMap;
    // The interface methods resolved so far, read without the metadata lock by every dispatch
    // after the first: an entry is filled under the lock, the override before the method it
    // answers, and never changed. Made with the first resolution; a full table leaves further
    // methods to the map.
    struct InterfaceCacheEntry {
        std::atomic<const Method*> method{nullptr};
        std::atomic<const Method*> target{nullptr};
    };
    static constexpr size_t kInterfaceCacheSize = 32;
    std::atomic<InterfaceCacheEntry*> interfaceCache{nullptr};
    // Filled with the members when the class, its parents and its interfaces were all
    // described: every interface the class is (for an interface), implements or inherits, once,
    // and the class's parents from the root down to the class itself. They answer subclass
    // tests without walking the hierarchy.
    std::vector<Class*> allInterfaces;
    std::vector<Class*> lineage;
    bool allInterfacesKnown = false;
    std::vector<Field*> staticFieldList;

    std::string FullName() const { return nameSpace.empty() ? name : nameSpace + "." + name; }
};

} // namespace brevix
