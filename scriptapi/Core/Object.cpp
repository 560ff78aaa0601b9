/*
 * Binds the engine's base object, Behaviour and TextAsset to scripts. A script object is the twin
 * of a native one and holds the native address in its reference data; most operations go straight
 * to the engine through internal call slots. Equality, inequality and Equals all end in
 * CompareBaseObjectsInternal, so the engine decides what counts as the same object, and the truth
 * test falls back on it when the twin has no address. Shorter overloads fill in defaults and call
 * the full ones. The descriptions publish these members, with their attributes and default values,
 * to the runtime.
 */
#include "scriptapi/Core/Object.h"

#include <cstddef>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
// The bridge reads and writes the twin's native fields at these offsets.
static_assert(offsetof(Object, m_OrmelRuntimeReferenceData) == 16);
// The pointer lies 8 bytes into ReferenceData, so 16 + 8 = 24. Adding or reordering fields ahead
// of it stops the build here instead of letting the bridge read the wrong memory.
static_assert(offsetof(Object, m_OrmelRuntimeReferenceData) + offsetof(ReferenceData, cachedPtr) == 24);

namespace
{
InternalCallSlot<bool(Object*, Object*)> s_CompareBaseObjectsInternal(
    "OrmelEngine.Object::CompareBaseObjectsInternal(OrmelEngine.Object,OrmelEngine.Object)");
InternalCallSlot<Object*(Object*)> s_CloneSingle("OrmelEngine.Object::Internal_CloneSingle(OrmelEngine.Object)");
// Vector3& and Quaternion& in the string are by-reference parameters, which is why the C++ type
// takes pointers for them.
InternalCallSlot<Object*(Object*, Vector3*, Quaternion*)> s_InstantiateSingle(
    "OrmelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(OrmelEngine.Object,OrmelEngine.Vector3&,"
    "OrmelEngine.Quaternion&)");
// Shared by both overloads of Destroy and of DestroyImmediate.
InternalCallSlot<void(Object*, float)> s_Destroy("OrmelEngine.Object::Destroy(OrmelEngine.Object,System.Single)");
InternalCallSlot<void(Object*, bool)> s_DestroyImmediate(
    "OrmelEngine.Object::DestroyImmediate(OrmelEngine.Object,System.Boolean)");
InternalCallSlot<brevix::Array<Object*>*(brevix::SystemType*)> s_FindObjectsOfType(
    "OrmelEngine.Object::FindObjectsOfType(System.Type)");
InternalCallSlot<brevix::String*(Object*)> s_GetName("OrmelEngine.Object::get_name()");
InternalCallSlot<void(Object*, brevix::String*)> s_SetName("OrmelEngine.Object::set_name(System.String)");
InternalCallSlot<void(Object*)> s_DontDestroyOnLoad("OrmelEngine.Object::DontDestroyOnLoad(OrmelEngine.Object)");
InternalCallSlot<void(Object*, HideFlags)> s_SetHideFlags("OrmelEngine.Object::set_hideFlags(OrmelEngine.HideFlags)");
InternalCallSlot<brevix::String*(Object*)> s_ToString("OrmelEngine.Object::ToString()");
} // namespace

// Anything that is null or not an Object is compared as null. The answer is then whether the
// engine regards this twin as equal to null, the same question op_Implicit asks about an object
// that has gone.
bool Object::Equals(brevix::Object* o)
{
    Object* that = brevix::IsInstanceOf(o, Object::StaticClass()) ? static_cast<Object*>(o) : nullptr;
    return CompareBaseObjectsInternal(this, that);
}

bool Object::CompareBaseObjects(Object* lhs, Object* rhs)
{
    return CompareBaseObjectsInternal(lhs, rhs);
}

bool Object::CompareBaseObjectsInternal(Object* lhs, Object* rhs)
{
    return s_CompareBaseObjectsInternal.Get()(lhs, rhs);
}

// Goes to the engine even when both pointers are the same or one is null; comparing the pointers
// instead would miss a twin whose native object has gone but which should equal null.
bool Object::op_Equality(Object* x, Object* y)
{
    return CompareBaseObjectsInternal(x, y);
}

bool Object::op_Inequality(Object* x, Object* y)
{
    return !CompareBaseObjectsInternal(x, y);
}

// The null test has to stand first, since the next one reads through the pointer.
bool Object::op_Implicit(Object* exists)
{
    // A null reference never exists, and a twin holding its native address is alive: the engine
    // clears the address when the object goes, and answers the same way once asked. Only a twin
    // without one asks the engine whether its object is still there.
    return exists != nullptr &&
           (exists->m_OrmelRuntimeReferenceData.cachedPtr != nullptr || !CompareBaseObjectsInternal(exists, nullptr));
}

// Raises System.ArgumentException with the message when arg is null and otherwise does nothing.
// Callers run it before the native call, so the engine is not reached with a null original.
void Object::CheckNullArgument(brevix::Object* arg, brevix::String* message)
{
    if (arg == nullptr)
        brevix::Raise(brevix::ArgumentException::StaticClass(), brevix::ToUtf8(message));
}

// Clones without a placement of its own, through a different native call from the overload with
// position and rotation.
Object* Object::Instantiate(Object* original)
{
    CheckNullArgument(original, brevix::Intern(u"The thing you want to instantiate is null."));
    return Internal_CloneSingle(original);
}

// The parameters are copies local to this call. They bind to the references of the internal call,
// so the engine works on their addresses and the caller's own values stay untouched.
Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation)
{
    CheckNullArgument(original, brevix::Intern(u"The prefab you want to instantiate is null."));
    return INTERNAL_CALL_Internal_InstantiateSingle(original, position, rotation);
}

Object* Object::Internal_CloneSingle(Object* data)
{
    return s_CloneSingle.Get()(data);
}

// Takes the placement by value and passes it on by reference. Unlike Instantiate it makes no null
// check.
Object* Object::Internal_InstantiateSingle(Object* data, Vector3 pos, Quaternion rot)
{
    return INTERNAL_CALL_Internal_InstantiateSingle(data, pos, rot);
}

// The references become the addresses that the slot's pointer parameters expect; they need to stay
// valid just for the length of the call.
Object* Object::INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3& pos, Quaternion& rot)
{
    return s_InstantiateSingle.Get()(data, &pos, &rot);
}

void Object::Destroy(Object* obj, float t)
{
    s_Destroy.Get()(obj, t);
}

// The same as a delay of 0, and it reaches the engine through the same slot.
void Object::Destroy(Object* obj)
{
    Destroy(obj, 0.0f);
}

void Object::DestroyImmediate(Object* obj, bool allowDestroyingAssets)
{
    s_DestroyImmediate.Get()(obj, allowDestroyingAssets);
}

// Passes false, so destroying assets has to be asked for through the two-argument form.
void Object::DestroyImmediate(Object* obj)
{
    DestroyImmediate(obj, false);
}

brevix::Array<Object*>* Object::FindObjectsOfType(brevix::SystemType* type)
{
    return s_FindObjectsOfType.Get()(type);
}

// Fetches the whole array and returns its first element, in whatever order the engine lists them.
// A null or empty array gives null; the null test comes first because Count is read through the
// pointer. The cost is that of the full search, even for one object.
Object* Object::FindObjectOfType(brevix::SystemType* type)
{
    brevix::Array<Object*>* found = FindObjectsOfType(type);
    return found != nullptr && found->Count() > 0 ? (*found)[0] : nullptr;
}

brevix::String* Object::get_name()
{
    return s_GetName.Get()(this);
}

void Object::set_name(brevix::String* value)
{
    s_SetName.Get()(this, value);
}

void Object::DontDestroyOnLoad(Object* target)
{
    s_DontDestroyOnLoad.Get()(target);
}

void Object::set_hideFlags(HideFlags value)
{
    s_SetHideFlags.Get()(this, value);
}

brevix::String* Object::ToString()
{
    return s_ToString.Get()(this);
}

// Not public: scripts meet this type just as the private field inside Object.
BREVIX_DEFINE_VALUETYPE(ReferenceData, kEngineImage, kEngineNamespace, "ReferenceData", brevix::kTypeNotPublic)
{
    d.AddField("instanceID", &ReferenceData::instanceID);
    d.AddField("cachedPtr", &ReferenceData::cachedPtr);
}

// AddBinding is for members with an internal call of their own, AddMethod for those that run C++
// code here first. Moving logic between the two kinds means changing the matching line.
BREVIX_DEFINE_CLASS(Object, brevix::Object, kEngineImage, kEngineNamespace, "Object", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngineInternal::TypeInferenceRules;
    typedef OrmelEngine::Object Self;
    d.AddField("m_OrmelRuntimeReferenceData", &Self::m_OrmelRuntimeReferenceData, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic | kMethodVirtual, {"o"});
    d.AddMethod<&Self::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    // AddMethod returns the method's record, so an attribute can be attached to it in the same
    // statement.
    d.AddMethod<&Self::GetInstanceID>("GetInstanceID", kMethodPublic)
        .customAttributes.push_back(Attr<NotRenamedAttribute>());
    d.AddMethod<&Self::CompareBaseObjects>("CompareBaseObjects", kMethodPublic, {"lhs", "rhs"});
    Method& compare =
        AddBinding<&Self::CompareBaseObjectsInternal>(d, "CompareBaseObjectsInternal", kMethodPrivate, {"lhs", "rhs"});
    // The indices count from 0 over the managed parameters: lhs, then rhs.
    MarkParameterWritable(compare, 0);
    MarkParameterWritable(compare, 1);
    d.AddMethod<&Self::op_Equality>("op_Equality", kMethodPublic | kMethodSpecialName, {"x", "y"});
    d.AddMethod<&Self::op_Inequality>("op_Inequality", kMethodPublic | kMethodSpecialName, {"x", "y"});
    d.AddMethod<&Self::op_Implicit>("op_Implicit", kMethodPublic | kMethodSpecialName, {"exists"});

    // The cast selects one of the two Instantiate overloads. The attribute records that the result
    // has the type of the first argument, although the C++ return type is plain Object.
    d.AddMethod<static_cast<Self* (*)(Self*)>(&Self::Instantiate)>("Instantiate", kMethodPublic, {"original"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeOfFirstArgument));
    d.AddMethod<static_cast<Self* (*)(Self*, Vector3, Quaternion)>(&Self::Instantiate)>(
         "Instantiate", kMethodPublic, {"original", "position", "rotation"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeOfFirstArgument));
    AddBinding<&Self::Internal_CloneSingle>(d, "Internal_CloneSingle", kMethodPrivate, {"data"});
    // The by-value wrapper is an ordinary method; the by-reference function it calls is the
    // binding.
    d.AddMethod<&Self::Internal_InstantiateSingle>("Internal_InstantiateSingle", kMethodPrivate, {"data", "pos", "rot"});
    AddBinding<&Self::INTERNAL_CALL_Internal_InstantiateSingle>(d, "INTERNAL_CALL_Internal_InstantiateSingle",
                                                                kMethodPrivate, {"data", "pos", "rot"});
    d.AddMethod<&Self::CheckNullArgument>("CheckNullArgument", kMethodPrivate, {"arg", "message"});

    // The default belongs to parameter 1, t, and is given as text. It has to agree with the 0.0f
    // that the one-argument overload passes, or the two forms would describe different behaviour.
    AddParameterDefaultValue(AddBinding<static_cast<void (*)(Self*, float)>(&Self::Destroy)>(d, "Destroy", kMethodPublic,
                                                                                             {"obj", "t"}),
                             1, "0.0F");
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (*)(Self*)>(&Self::Destroy)>("Destroy", kMethodPublic, {"obj"}));
    // As with Destroy, "false" here mirrors the value the shorter overload passes.
    AddParameterDefaultValue(AddBinding<static_cast<void (*)(Self*, bool)>(&Self::DestroyImmediate)>(
                                 d, "DestroyImmediate", kMethodPublic, {"obj", "allowDestroyingAssets"}),
                             1, "false");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<void (*)(Self*)>(&Self::DestroyImmediate)>("DestroyImmediate", kMethodPublic, {"obj"}));

    // The rule differs from the one for FindObjectOfType below: here the result is an array of the
    // type passed in, there a single object of it.
    AddBinding<&Self::FindObjectsOfType>(d, "FindObjectsOfType", kMethodPublic, {"type"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument));
    d.AddMethod<&Self::FindObjectOfType>("FindObjectOfType", kMethodPublic, {"type"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedByFirstArgument));

    AddBinding<&Self::get_name>(d, "get_name", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::set_name>(d, "set_name", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Self::DontDestroyOnLoad>(d, "DontDestroyOnLoad", kMethodPublic, {"target"});
    AddBinding<&Self::set_hideFlags>(d, "set_hideFlags", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Self::ToString>(d, "ToString", kMethodPublic | kMethodVirtual);
}

namespace
{
InternalCallSlot<bool(Behaviour*)> s_GetEnabled("OrmelEngine.Behaviour::get_enabled()");
InternalCallSlot<void(Behaviour*, bool)> s_SetEnabled("OrmelEngine.Behaviour::set_enabled(System.Boolean)");
InternalCallSlot<bool(Behaviour*)> s_GetIsActiveAndEnabled("OrmelEngine.Behaviour::get_isActiveAndEnabled()");
}

bool Behaviour::get_enabled()
{
    return s_GetEnabled.Get()(this);
}

void Behaviour::set_enabled(bool value)
{
    s_SetEnabled.Get()(this, value);
}

bool Behaviour::get_isActiveAndEnabled()
{
    return s_GetIsActiveAndEnabled.Get()(this);
}

// Component is the base class given to the runtime, so Behaviour inherits the members of that
// class in scripts.
BREVIX_DEFINE_CLASS(Behaviour, Component, kEngineImage, kEngineNamespace, "Behaviour", brevix::kTypePublic)
{
    using namespace brevix;
    typedef OrmelEngine::Behaviour Self;
    AddBinding<&Self::get_enabled>(d, "get_enabled", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::set_enabled>(d, "set_enabled", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Self::get_isActiveAndEnabled>(d, "get_isActiveAndEnabled", kMethodPublic | kMethodSpecialName);
}

// The slot is a local static, built at the first call instead of at program start; C++ guarantees
// that this happens once.
brevix::String* TextAsset::get_text()
{
    static InternalCallSlot<brevix::String*(TextAsset*)> slot("OrmelEngine.TextAsset::get_text()");
    return slot.Get()(this);
}

brevix::Array<uint8_t>* TextAsset::get_bytes()
{
    static InternalCallSlot<brevix::Array<uint8_t>*(TextAsset*)> slot("OrmelEngine.TextAsset::get_bytes()");
    return slot.Get()(this);
}

BREVIX_DEFINE_CLASS(TextAsset, Object, kEngineImage, kEngineNamespace, "TextAsset", kSealedClassFlags)
{
    using namespace brevix;
    AddBinding<&TextAsset::get_text>(d, "get_text", kMethodPublic | kMethodSpecialName);
    AddBinding<&TextAsset::get_bytes>(d, "get_bytes", kMethodPublic | kMethodSpecialName);
    // Added as an ordinary method, unlike the two getters, which have slots of their own.
    d.AddMethod<&TextAsset::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine

// This and the two enums after it register names one by one, so an enumerator added to the C++
// type needs a line here before scripts can name it.
BREVIX_DEFINE_ENUM(OrmelEngine::HideFlags, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "HideFlags")
{
    BREVIX_ENUM_VALUE(OrmelEngine::HideFlags, None);
    BREVIX_ENUM_VALUE(OrmelEngine::HideFlags, HideInHierarchy);
    BREVIX_ENUM_VALUE(OrmelEngine::HideFlags, HideInInspector);
    BREVIX_ENUM_VALUE(OrmelEngine::HideFlags, DontSave);
    BREVIX_ENUM_VALUE(OrmelEngine::HideFlags, NotEditable);
    BREVIX_ENUM_VALUE(OrmelEngine::HideFlags, HideAndDontSave);
}

BREVIX_DEFINE_ENUM(OrmelEngine::SendMessageOptions, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "SendMessageOptions")
{
    BREVIX_ENUM_VALUE(OrmelEngine::SendMessageOptions, RequireReceiver);
    BREVIX_ENUM_VALUE(OrmelEngine::SendMessageOptions, DontRequireReceiver);
}

BREVIX_DEFINE_ENUM(OrmelEngine::PrimitiveType, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "PrimitiveType")
{
    BREVIX_ENUM_VALUE(OrmelEngine::PrimitiveType, Sphere);
    BREVIX_ENUM_VALUE(OrmelEngine::PrimitiveType, Capsule);
    BREVIX_ENUM_VALUE(OrmelEngine::PrimitiveType, Cylinder);
    BREVIX_ENUM_VALUE(OrmelEngine::PrimitiveType, Cube);
    BREVIX_ENUM_VALUE(OrmelEngine::PrimitiveType, Plane);
    BREVIX_ENUM_VALUE(OrmelEngine::PrimitiveType, Quad);
}
