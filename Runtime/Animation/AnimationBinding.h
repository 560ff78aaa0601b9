#pragma once
// Curve bindings: a clip names what each curve drives by a GenericBinding (the hash of the
// transform path below the animated root, the component class, the hash of the field path
// or a value a custom binding defines, the script of a script field). Binding turns it,
// with the transform its path resolved to, into a BoundValueHandle: the value's address in
// memory, so that applying a curve is a store and not a look-up.
//
// Plain fields are found through the stored layout of their class: each native class and
// each script class gets, on first use, a table of its float, boolean and script reference
// fields sorted by the CRC-32 of their dotted paths, and binding is a binary search on that
// hash. Properties that are no plain field (renderer materials, sprites, blend-shape
// weights, a behaviour's enabled flag) go through the custom bindings that their
// subsystems register under the custom types 20 to 24.
//
// Script behaviours live above this library: what binding needs of them comes through
// AnimationBindingScriptHooks, which the scripting bridge installs. Everything here runs on
// the main thread; failures are never logged, they answer -1 and leave the curve unbound.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/BaseClasses/PPtr.h"

class Transform;
class TypeTree;
namespace brevix
{
struct Class;
}
namespace Ormel
{
class GameObject;
}

// What a curve binds to before it is bound. Stored as "GenericBinding": "path",
// "attribute", "script", "classID" (UInt16), "customType" (UInt8), "isPPtrCurve" (UInt8).
struct GenericBinding
{
    // The path hash of the target transform; 0 for the animated root.
    uint32_t path = 0;
    // Transform curves: 1 position, 2 rotation, 3 scale. Field curves: the attribute hash.
    // Custom bindings: what the binding defines.
    uint32_t attribute = 0;
    // The script asset that picks one of several behaviours (class 114); none is 0.
    PPtr<Object> script;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};
static_assert(sizeof(GenericBinding) == 16, "a generic binding is four words");

class IAnimationBinding;

// The kinds of bound value.
enum AnimationBindType : int32_t
{
    kUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindGameObjectActive = 7,
    kBindScriptObjectReference = 9,
    // Custom bindings take their custom type as bind type.
    kFirstCustomBindType = 20
};

// A bound curve: the value's address (a float, a boolean byte or a slot holding a script
// object), the kind, the custom binding of a custom kind and the object that owns the value.
// A custom binding keeps what it needs in customValue (a material slot, a blend-shape index,
// a packed property identifier).
struct BoundValueHandle
{
    void* targetPtr = nullptr;
    int32_t bindType = kUnbound;
    uint32_t customValue = 0;
    const IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;
};

// What a float curve that binds answers: it drives a boolean, or a float. An object-reference
// curve answers the class of the objects its property holds; failure is -1.
const ClassID kBoundBooleanValueType = 100001;
const ClassID kBoundFloatValueType = 100002;

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float ReadFloat(const BoundValueHandle& bound) const = 0;
    virtual void WriteFloat(const BoundValueHandle& bound, float value) const = 0;
    virtual void WriteReference(const BoundValueHandle& bound, InstanceID value) const = 0;
    virtual InstanceID ReadReference(const BoundValueHandle& bound) const = 0;
    // Whether the binding takes the attribute name for that kind of curve; when it does, it
    // has written the binding's attribute.
    virtual bool AttributeFromName(const std::string& name, bool isReference, GenericBinding& binding) const = 0;
    // Prepares the handle for the target: the value kind, -1 when the binding refuses.
    virtual ClassID BindTarget(Object& target, const GenericBinding& binding, BoundValueHandle& bound) const = 0;
    virtual std::string AttributeNameFromPropertyPath(Object&, const char*) const { return std::string(); }
    virtual std::string PropertyPathFromBoundValue(const BoundValueHandle&) const { return std::string(); }
};

// One entry of a field binding table.
struct FieldBinding
{
    uint32_t hash;
    // From the object's start (native) or the script object's start (script).
    int32_t offset;
    int32_t bindType;
    // The native class of a script reference field's type; -1 for the others.
    ClassID referencedClass;
};

// The bindable fields of one class, sorted by hash (unsigned ascending); header and entries
// are one allocation on the label "Animation".
struct FieldBindingTable
{
    brevix::Class* scriptClass;
    ClassID classID;
    uint32_t count;

    FieldBinding* Entries() { return reinterpret_cast<FieldBinding*>(this + 1); }
    const FieldBinding* Entries() const { return reinterpret_cast<const FieldBinding*>(this + 1); }
};

// What binding asks of script behaviours. The scripting bridge installs the table; until
// then nothing on class 114 binds.
struct AnimationBindingScriptHooks
{
    // The first script behaviour on the game object whose script class is the script
    // asset's or derives from it; null when there is none, or the identifier names no
    // script asset.
    Object* (*findScriptBehaviour)(Ormel::GameObject& gameObject, InstanceID script) = nullptr;
    // The behaviour's script object: its first byte and its class's instance size; false
    // while the behaviour has none.
    bool (*scriptObjectExtent)(Object& behaviour, const uint8_t*& start, size_t& size) = nullptr;
    // A field of the behaviour's script class of a class type that stands for a native
    // class other than a script behaviour's: its offset in the script object and that
    // class. False for any other name.
    bool (*scriptReferenceField)(Object& behaviour, const char* name, int32_t& offset, ClassID& referencedClass) =
        nullptr;
    // The script object of the object with the identifier, loaded and made when needed;
    // null for 0 or an identifier that names nothing.
    ScriptingObject* (*scriptObjectFor)(InstanceID identifier) = nullptr;
};
// The table must outlive its installation; null removes it.
void SetAnimationBindingScriptHooks(const AnimationBindingScriptHooks* hooks);
const AnimationBindingScriptHooks* GetAnimationBindingScriptHooks();

// The process's bindings: the custom binding of each custom type, the (class, type) pairs in
// the order they were registered, and the field tables of the native classes (by class
// identifier) and of the script classes, each built on first use and kept.
class AnimationBindingRegistry
{
public:
    static constexpr int32_t kCustomTypeCount = 25;
    static constexpr int32_t kNativeTableCount = 236;

    struct Entry
    {
        ClassID classID;
        int32_t customType;
    };

    AnimationBindingRegistry();
    ~AnimationBindingRegistry();
    AnimationBindingRegistry(const AnimationBindingRegistry&) = delete;
    AnimationBindingRegistry& operator=(const AnimationBindingRegistry&) = delete;

    // Stores the binding under the type, replacing an earlier one, and records the pair; a
    // type outside the slots is ignored. A null binding empties the slot and forgets its
    // pairs (a subsystem's clean-up).
    void Register(ClassID classID, int32_t customType, IAnimationBinding* binding);
    // Null for an empty slot or a type outside them.
    IAnimationBinding* GetBinding(int32_t customType) const;
    // The binding first registered for the class, with its type; null when the class has none.
    IAnimationBinding* Find(ClassID classID, int32_t* customType = nullptr) const;
    const std::vector<Entry>& GetRegistered() const { return m_Registered; }

    // The native table of the class, built from the component on first use; null for a
    // class identifier outside the table or a table that cannot be had.
    const FieldBindingTable* GetNativeTable(ClassID classID, Object& component);
    // The table of the behaviour's script class, built from it on first use; null while the
    // behaviour has no script object.
    const FieldBindingTable* GetScriptTable(Object& behaviour);
    size_t GetScriptTableCount() const { return m_ScriptTables.size(); }

    uint32_t GetIsActiveHash() const { return m_IsActiveHash; }

private:
    IAnimationBinding* m_Bindings[kCustomTypeCount];
    FieldBindingTable* m_NativeTables[kNativeTableCount];
    std::vector<FieldBindingTable*> m_ScriptTables;
    std::vector<Entry> m_Registered;
    uint32_t m_IsActiveHash;
};

// The start-up pair (order 0): fills the CRC-32 table and makes the registry; the clean-up
// frees every table and the registry.
void CreateAnimationBindingRegistry();
void DestroyAnimationBindingRegistry();
// Made on first use in a process that has not run its start-up callbacks.
AnimationBindingRegistry& GetAnimationBindingRegistry();

// How a curve binds to a field of the stored layout: 5 a float, 6 a bool or a byte marked as
// a boolean (0x100), 0 anything else and any field marked never to be animated (0x800000).
int32_t FieldBindTypeOfNode(const TypeTree& node);

// The table of an object's bindable fields: native fields at a known offset of the object,
// or, with a script object, the fields that lie inside it and its reference fields. Null
// when the memory cannot be had.
FieldBindingTable* BuildFieldBindingTable(Object& object, const uint8_t* scriptObject, size_t scriptObjectSize,
                                          brevix::Class* scriptClass);
void FreeFieldBindingTable(FieldBindingTable* table);
// The entry of the hash; null when the table has none.
const FieldBinding* FindFieldBinding(const FieldBindingTable& table, uint32_t hash);

// Binding a float or an object-reference curve to the transform its path resolved to: the
// value kind, or -1. The caller clears the handle's bind type and target object first.
ClassID ResolveFloatBinding(AnimationBindingRegistry& registry, const GenericBinding& binding, Transform& transform,
                            BoundValueHandle& bound);
ClassID ResolveReferenceBinding(AnimationBindingRegistry& registry, const GenericBinding& binding,
                                Transform& transform, BoundValueHandle& bound);

// Reading and writing through a handle. The writes report whether a plain field changed;
// custom bindings and game-object activation report no change. An unbound handle reads 0
// and writes nothing.
float ReadBoundFloat(const BoundValueHandle& bound);
// Every kind but the plain float, which the inline write below stores itself.
bool WriteBoundFloatOther(const BoundValueHandle& bound, float value);
// Applying a curve to a float field is a store: inline, so that a loop over handles keeps it.
inline bool WriteBoundFloat(const BoundValueHandle& bound, float value)
{
    if (bound.bindType == kBindFloat) [[likely]]
    {
        // A change is a change of the stored bits (+0 and -0 differ, one NaN equals itself).
        uint32_t bits, old;
        std::memcpy(&bits, &value, sizeof(bits));
        std::memcpy(&old, bound.targetPtr, sizeof(old));
        std::memcpy(bound.targetPtr, &bits, sizeof(bits));
        return old != bits;
    }
    return WriteBoundFloatOther(bound, value);
}
InstanceID ReadBoundReference(const BoundValueHandle& bound);
bool WriteBoundReference(const BoundValueHandle& bound, InstanceID value);

// A binding object on the label "Animation", registered for the class under the type; the
// matching destroy unregisters and frees it (null does nothing).
template <class Binding>
Binding* CreateRegisteredAnimationBinding(ClassID classID, int32_t customType)
{
    void* memory = NewWithLabel(sizeof(Binding), kMemAnimation, alignof(Binding), __FILE__, __LINE__);
    Binding* binding = new (memory) Binding();
    GetAnimationBindingRegistry().Register(classID, customType, binding);
    return binding;
}

template <class Binding>
void DestroyRegisteredAnimationBinding(Binding* binding, ClassID classID, int32_t customType)
{
    if (binding == nullptr)
        return;
    GetAnimationBindingRegistry().Register(classID, customType, nullptr);
    binding->~Binding();
    FreeWithLabel(binding, kMemAnimation);
}
