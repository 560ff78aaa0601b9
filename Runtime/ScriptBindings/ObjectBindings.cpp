// The internal calls behind OrmelEngine.Object, Component and GameObject: identity and
// comparison, names, cloning, destruction, finding objects, the component shortcuts, tags,
// layers, activation, adding components and creating game objects. Queries by script type
// and messages by name go to the scripting bridge's component queries.
#include <string>

#include "Runtime/Brevix/ScriptComponentQueries.h"
#include "Runtime/Brevix/ScriptingMessages.h"
#include "Runtime/Brevix/ScriptingTags.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Primitives/CreatePrimitive.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
// A component's game object for the calls that need one.
GameObject& GameObjectOfComponentOrThrow(ScriptingObject* self)
{
    // The result is used on the next line without a test, so this relies on the helper raising
    // rather than returning null when self has no native component.
    Component* component = GetNativeObjectOrThrow<Component>(self);
    GameObject* gameObject = component->GetGameObject();
    // Raising here lets every caller take a plain reference and skip its own null test. The return
    // below dereferences the pointer, so the raise must not come back.
    if (gameObject == nullptr)
        RaiseOrmelException("The component is not attached to any game object!");
    return *gameObject;
}

// Finds a component through the exact-class query and hands back its script object. The shortcut
// macro further down builds this name by joining "Exact" and "Component", so a rename here breaks
// the macro's lines.
ScriptingObject* ExactComponent(GameObject& gameObject, ClassID classID)
{
    return ScriptObjectFor(gameObject.QueryComponentExactClass(classID));
}

// The counterpart of ExactComponent that goes through QueryComponent. Both keep the same
// parameters and return type, because the shortcut macro puts either one into the same expression.
ScriptingObject* DerivedComponent(GameObject& gameObject, ClassID classID)
{
    return ScriptObjectFor(gameObject.QueryComponent(classID));
}

// The interned string of a plain ASCII name of up to 64 characters (converted on the stack);
// null for any other name.
ScriptingString* InternedAsciiName(const char* name)
{
    // Bounds the stack buffer, which has no room for a terminator and needs none, as the length
    // travels with the view.
    const size_t kMostUnits = 64;
    char16_t units[kMostUnits];
    size_t length = 0;
    for (; name[length] != '\0'; ++length)
    {
        // The length is tested before the write. A 64-character name fills units[0] to units[63]
        // and then ends the loop at its terminator; a 65-character name arrives here with length
        // 64 and gives null. The cast matters where char is signed: the byte 0xC3 would otherwise
        // be negative and pass as ASCII.
        if (length == kMostUnits || (unsigned char)name[length] >= 0x80)
            return nullptr;
        // Widening is exact only because the byte is below 0x80: one ASCII byte is one UTF-16
        // unit.
        units[length] = (char16_t)name[length];
    }
    // An empty name gives a view of length 0. The units are on this function's stack, so the view
    // must not be kept after the call.
    return brevix::Intern(std::u16string_view(units, length));
}

// Turns the game object's tag number into a script string for both get_tag calls: look up the
// name, refresh the interned names if the tags changed, then return the interned string or,
// failing that, a new one.
ScriptingString* TagName(GameObject& gameObject)
{
    // A missing name and an empty one are treated alike: the tag counts as undefined and the read
    // raises, so no script receives an empty tag from here.
    const char* name = TagToString((uint32_t)gameObject.GetTag());
    if (name == nullptr || name[0] == '\0')
        RaiseOrmelException("GameObject has undefined tag!");
    // Tags are few and their names fixed: one interned string each, so that a script reading
    // tags every frame (a kart's wheels testing the ground) makes no garbage. The first read
    // interns every tag's name (and again after tags change), so that a tag read the first
    // time later (a pick-up's, in the middle of a race) finds its string made. Plain ASCII
    // names (every built-in one) are interned; others are made as any string is.
    static uint32_t s_InternedGeneration = 0;
    // The flag is needed beside the generation: if the tags' generation were still 0 at the first
    // read, it would equal the initial value above and the first pass would be skipped.
    static bool s_Interned = false;
    if (!s_Interned || s_InternedGeneration != GetTagsGeneration())
    {
        s_Interned = true;
        s_InternedGeneration = GetTagsGeneration();
        // The strings returned are dropped, since the pass is run for its effect on the intern
        // table. A name that cannot be interned gives null and is passed over. The lambda captures
        // nothing, which lets it serve as a plain callback with a null context.
        ForEachTagName([](const char* tag, void*) { InternedAsciiName(tag); }, nullptr);
    }
    // Converts and looks the name up again at each read, on the stack, so no table from tag number
    // to string has to be kept in step here.
    if (ScriptingString* interned = InternedAsciiName(name))
        return interned;
    // Reached by a name over 64 characters or with a non-ASCII byte; such a tag costs a new string
    // at every read.
    return ScriptStringNew(name);
}

// Shared by both set_tag calls. The name becomes a tag number before the game object is touched,
// so if the lookup raises, the old tag stays.
void SetTagByName(GameObject& gameObject, ScriptingString* value)
{
    gameObject.SetTag(ScriptTagNameToTag(value));
}

// ---- OrmelEngine.Object -----------------------------------------------------------------

bool Object_CompareBaseObjectsInternal(ScriptingObject* lhs, ScriptingObject* rhs)
{
    // Both sides go in as script objects, without the throwing lookup, so this layer raises
    // nothing for a null operand and leaves its meaning to CompareBaseObjects.
    return CompareBaseObjects(lhs, rhs);
}

ScriptingObject* Object_Internal_CloneSingle(ScriptingObject* data)
{
    // The source is dereferenced at once, so it has to resolve; the script gets the copy's script
    // object, not the source's.
    return ScriptObjectFor(CloneObject(*GetNativeObjectOrThrow<Object>(data)));
}

ScriptingObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingObject* data, const Vector3f& pos,
                                                                 const Quaternionf& rot)
{
    // Position and rotation go into the cloning call itself instead of being set on a finished
    // copy afterwards.
    return ScriptObjectFor(InstantiateObjectAt(*GetNativeObjectOrThrow<Object>(data), pos, rot));
}

void Object_Destroy(ScriptingObject* obj, float t)
{
    // Passes the instance id instead of a native pointer. An id stays a harmless number if the
    // object is gone by the time it is used, where a pointer would dangle.
    ScriptDestroyObject(ScriptObjectInstanceId(obj), t);
}

void Object_DestroyImmediate(ScriptingObject* obj, bool allowDestroyingAssets)
{
    // Uses the lookup that does not throw, so an object without a native side arrives as null and
    // the callee has to deal with it.
    ScriptDestroyObjectImmediate(GetNativeObject<Object>(obj), allowDestroyingAssets);
}

ScriptingArray* Object_FindObjectsOfType(ScriptingObject* type)
{
    // The type goes on unresolved, and the fixed option keeps the search to active scene objects;
    // a script cannot widen it through this call.
    return FindAllObjectsOfType(type, kFindActiveSceneObjects);
}

ScriptingString* Object_get_name(ScriptingObject* self)
{
    // Makes a new string at every call, unlike the tag getters, so a script that reads names each
    // frame produces garbage.
    return ScriptStringNew(GetNativeObjectOrThrow<Object>(self)->GetName());
}

void Object_set_name(ScriptingObject* self, ScriptingString* value)
{
    // Resolved before the name is converted, so a dead object raises before any conversion work.
    // The converted text is a temporary that lasts until SetName returns; the pointer is not valid
    // after that.
    Object* object = GetNativeObjectOrThrow<Object>(self);
    object->SetName(ScriptStringToUtf8(value).c_str());
}

void Object_DontDestroyOnLoad(ScriptingObject* target)
{
    // A target without a native object is skipped silently; this call does not raise for it as the
    // name calls do.
    if (Object* object = GetNativeObject<Object>(target))
        DontDestroyOnLoad(object);
}

void Object_set_hideFlags(ScriptingObject* self, int32_t value)
{
    // The flags pass through as a plain integer, with no check of the bits at this level.
    GetNativeObjectOrThrow<Object>(self)->SetHideFlags(value);
}

ScriptingString* Object_ToString(ScriptingObject* self)
{
    // Uses the lookup that does not throw, so describing an object whose native side is gone still
    // yields whatever text GetObjectDescription gives for null.
    return ScriptStringNew(GetObjectDescription(GetNativeObject<Object>(self)).c_str());
}

// ---- OrmelEngine.Component --------------------------------------------------------------

ScriptingObject* Component_InternalGetTransform(ScriptingObject* self)
{
    // Goes by way of the game object, so a component that is attached to none raises here.
    return ScriptObjectFor(GameObjectOfComponentOrThrow(self).GetTransform());
}

ScriptingObject* Component_InternalGetGameObject(ScriptingObject* self)
{
    // Does not use GameObjectOfComponentOrThrow: for an unattached component the null pointer goes
    // to ScriptObjectFor instead of raising the "not attached" exception.
    return ScriptObjectFor(GetNativeObjectOrThrow<Component>(self)->GetGameObject());
}

// One line makes two functions, one starting from a component and one from a game object. For
// example (light, Exact, kClassLight) gives Component_get_light and GameObject_get_light, both
// ending in ExactComponent(..., kClassLight). Only the component version can raise for a missing
// game object.
#define ORMEL_COMPONENT_SHORTCUT(property, way, classID)                            \
    ScriptingObject* Component_get_##property(ScriptingObject* self)                \
    {                                                                                \
        return way##Component(GameObjectOfComponentOrThrow(self), classID);          \
    }                                                                                \
    ScriptingObject* GameObject_get_##property(ScriptingObject* self)               \
    {                                                                                \
        return way##Component(*GetNativeGameObjectOrThrow(self), classID);           \
    }
// Both functions made by each of these lines also have entries in kObjectInternalCalls; a new line
// needs its two entries there before scripts can reach it.
ORMEL_COMPONENT_SHORTCUT(rigidbody, Derived, kClassRigidbody)
ORMEL_COMPONENT_SHORTCUT(light, Exact, kClassLight)
ORMEL_COMPONENT_SHORTCUT(animation, Exact, kClassAnimation)
ORMEL_COMPONENT_SHORTCUT(renderer, Derived, kClassRenderer)
ORMEL_COMPONENT_SHORTCUT(audio, Derived, kClassAudioSource)
ORMEL_COMPONENT_SHORTCUT(guiText, Derived, kClassGUIText)
ORMEL_COMPONENT_SHORTCUT(guiTexture, Derived, kClassGUITexture)
ORMEL_COMPONENT_SHORTCUT(collider, Derived, kClassCollider)
ORMEL_COMPONENT_SHORTCUT(particleSystem, Derived, kClassParticleSystem)
#undef ORMEL_COMPONENT_SHORTCUT

// Shortcuts of one class only.
ScriptingObject* Component_get_camera(ScriptingObject* self)
{
    // Looked up by exact class, as light and animation are, while the other single shortcuts below
    // use the derived query.
    return ExactComponent(GameObjectOfComponentOrThrow(self), kClassCamera);
}

ScriptingObject* Component_get_collider2D(ScriptingObject* self)
{
    return DerivedComponent(GameObjectOfComponentOrThrow(self), kClassCollider2D);
}

ScriptingObject* Component_get_hingeJoint(ScriptingObject* self)
{
    return DerivedComponent(GameObjectOfComponentOrThrow(self), kClassHingeJoint);
}

ScriptingObject* GameObject_get_particleEmitter(ScriptingObject* self)
{
    // Here self is the game object itself, so there is no attachment to check.
    return DerivedComponent(*GetNativeGameObjectOrThrow(self), kClassParticleEmitter);
}

ScriptingObject* Component_GetComponent(ScriptingObject* self, ScriptingObject* type)
{
    return GetComponentOfType(GameObjectOfComponentOrThrow(self), type);
}

ScriptingArray* Component_GetComponents(ScriptingObject* self, ScriptingObject* type)
{
    // The flags are, in order: search type as the array's type, recursive, include inactive,
    // reverse. So this searches the one game object, takes inactive components too and keeps the
    // normal order.
    return GetComponentsOfTypeAsArray(GameObjectOfComponentOrThrow(self), type, false, false, true, false);
}

ScriptingArray* Component_GetComponentsWithCorrectReturnType(ScriptingObject* self, ScriptingObject* type)
{
    // Differs from GetComponents in the first flag alone: the array is typed by the search type.
    return GetComponentsOfTypeAsArray(GameObjectOfComponentOrThrow(self), type, true, false, true, false);
}

void Component_GetComponentsForListInternal(ScriptingObject* self, ScriptingObject* searchType,
                                            ScriptingObject* listElementType, bool recursive, bool includeInactive,
                                            ScriptingObject* resultList)
{
    // The false before the list is the reverse flag, which the game object's version of this call
    // takes from the script. Results go into the caller's list, so nothing is returned.
    GetComponentsOfTypeIntoList(GameObjectOfComponentOrThrow(self), searchType, listElementType, recursive,
                                includeInactive, false, resultList);
}

ScriptingString* Component_get_tag(ScriptingObject* self)
{
    return TagName(GameObjectOfComponentOrThrow(self));
}

void Component_set_tag(ScriptingObject* self, ScriptingString* value)
{
    SetTagByName(GameObjectOfComponentOrThrow(self), value);
}

// The options value reaches the call and changes nothing: a message without a receiver is
// silent whichever option the script chose.
void Component_SendMessage(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* value, int32_t)
{
    // Resolved first, so an unattached component raises before the name is converted. The
    // converted name is a temporary that lives until the send returns, which covers the receivers'
    // run.
    GameObject& gameObject = GameObjectOfComponentOrThrow(self);
    ScriptSendMessage(gameObject, ScriptStringToUtf8(methodName).c_str(), value);
}

void Component_BroadcastMessage(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* parameter,
                                int32_t)
{
    // The same steps as SendMessage, with the broadcasting call of the bridge at the end.
    GameObject& gameObject = GameObjectOfComponentOrThrow(self);
    ScriptBroadcastMessage(gameObject, ScriptStringToUtf8(methodName).c_str(), parameter);
}

// ---- OrmelEngine.GameObject -------------------------------------------------------------

ScriptingObject* GameObject_CreatePrimitive(int32_t type)
{
    // The number is passed on unchecked; which values name a primitive is decided by
    // CreatePrimitive.
    return ScriptObjectFor(CreatePrimitive(type));
}

int32_t GameObject_Internal_GetComponentQueryGeneration()
{
    // Compare the result for equality only: a counter that passes the signed 32-bit range turns
    // negative in the cast, so "greater" would not mean "later".
    return (int32_t)Ormel::GetComponentQueryGeneration();
}

int32_t GameObject_Internal_GetComponentStructureGeneration()
{
    // A counter separate from the query generation, so a value taken from one must not be compared
    // with the other.
    return (int32_t)Ormel::GetComponentStructureGeneration();
}

ScriptingObject* GameObject_GetComponent(ScriptingObject* self, ScriptingObject* type)
{
    return GetComponentOfType(*GetNativeGameObjectOrThrow(self), type);
}

ScriptingObject* GameObject_GetComponentByName(ScriptingObject* self, ScriptingString* type)
{
    GameObject& gameObject = *GetNativeGameObjectOrThrow(self);
    // The name is converted to UTF-8 and searched as text, where GetComponent takes a type object.
    return GetComponentByName(gameObject, ScriptStringToUtf8(type).c_str());
}

void GameObject_set_isStatic(ScriptingObject* self, bool value)
{
    GetNativeGameObjectOrThrow(self)->SetIsStatic(value);
}

void GameObject_GetComponentsForListInternal(ScriptingObject* self, ScriptingObject* searchType,
                                             ScriptingObject* listElementType, bool recursive, bool includeInactive,
                                             bool reverse, ScriptingObject* resultList)
{
    // Unlike the component version, the script also chooses the reverse order.
    GetComponentsOfTypeIntoList(*GetNativeGameObjectOrThrow(self), searchType, listElementType, recursive,
                                includeInactive, reverse, resultList);
}

ScriptingArray* GameObject_GetComponentsInternal(ScriptingObject* self, ScriptingObject* type,
                                                 bool useSearchTypeAsArrayReturnType, bool recursive,
                                                 bool includeInactive, bool reverse)
{
    // All four flags come from the script here; Component_GetComponents is this same query with
    // false, false, true, false.
    return GetComponentsOfTypeAsArray(*GetNativeGameObjectOrThrow(self), type, useSearchTypeAsArrayReturnType,
                                      recursive, includeInactive, reverse);
}

ScriptingObject* GameObject_get_transform(ScriptingObject* self)
{
    return ScriptObjectFor(GetNativeGameObjectOrThrow(self)->GetTransform());
}

int32_t GameObject_get_layer(ScriptingObject* self)
{
    return (int32_t)GetNativeGameObjectOrThrow(self)->GetLayer();
}

void GameObject_set_layer(ScriptingObject* self, int32_t value)
{
    // No range check at this level: the script's value reaches SetLayer as it is.
    GetNativeGameObjectOrThrow(self)->SetLayer(value);
}

void GameObject_SetActive(ScriptingObject* self, bool value)
{
    GetNativeGameObjectOrThrow(self)->SetActive(value);
}

bool GameObject_get_activeSelf(ScriptingObject* self)
{
    // The object's own switch only. A child switched on under an inactive parent reads true here
    // and false from activeInHierarchy.
    return GetNativeGameObjectOrThrow(self)->IsActive();
}

bool GameObject_get_activeInHierarchy(ScriptingObject* self)
{
    return GetNativeGameObjectOrThrow(self)->IsActiveInHierarchy();
}

ScriptingString* GameObject_get_tag(ScriptingObject* self)
{
    return TagName(*GetNativeGameObjectOrThrow(self));
}

void GameObject_set_tag(ScriptingObject* self, ScriptingString* value)
{
    SetTagByName(*GetNativeGameObjectOrThrow(self), value);
}

void GameObject_SendMessage(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* value, int32_t)
{
    GameObject& gameObject = *GetNativeGameObjectOrThrow(self);
    ScriptSendMessage(gameObject, ScriptStringToUtf8(methodName).c_str(), value);
}

ScriptingObject* GameObject_AddComponent(ScriptingObject* self, ScriptingString* className)
{
    GameObject* gameObject = GetNativeGameObjectOrThrow(self);
    // Adds by class name; the version below takes a type object and turns it into a script class
    // first. Both return the new component's script object.
    return ScriptObjectFor(AddComponentFromScriptByName(gameObject, ScriptStringToUtf8(className).c_str()));
}

ScriptingObject* GameObject_Internal_AddComponentWithType(ScriptingObject* self, ScriptingObject* componentType)
{
    GameObject* gameObject = GetNativeGameObjectOrThrow(self);
    return ScriptObjectFor(AddComponentFromScriptByClass(gameObject, ScriptClassOfTypeObject(componentType)));
}

void GameObject_Internal_CreateGameObject(ScriptingObject* self, ScriptingString* name)
{
    // Runs for a null name too, so the conversion has to accept null. The named variable keeps the
    // text alive through the creating call.
    std::string text = ScriptStringToUtf8(name);
    // Null and empty names stay distinct: null is passed on as null, while "" arrives as a pointer
    // to an empty string.
    GameObject* gameObject = CreateGameObjectFromScript(name != nullptr ? text.c_str() : nullptr);
    // The script object exists before its native side; this call joins the two instead of
    // returning a new script object. Without either half there is nothing to bind.
    if (gameObject != nullptr && self != nullptr)
        BindScriptObject(self, gameObject);
}

ScriptingObject* GameObject_Find(ScriptingString* name)
{
    // The search yields a transform, so a hit takes one more step to its game object; no match
    // gives the script null.
    Transform* transform = FindGameObjectByPath(ScriptStringToUtf8(name).c_str());
    return transform != nullptr ? ScriptObjectFor(transform->GetGameObject()) : nullptr;
}

// ---- Behaviour ----

bool Behaviour_get_enabled(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Behaviour>(self)->GetEnabled();
}

// Joins or leaves the update managers at once when the game object is active.
void Behaviour_set_enabled(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Behaviour>(self)->SetEnabled(value);
}

// Enabled and on a game object active in the hierarchy, that is, in its managers.
bool Behaviour_get_isActiveAndEnabled(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Behaviour>(self)->IsAddedToManager();
}

// Each entry names a class and a method, and the functions above follow the pattern Class_Method,
// so the two have to be renamed together. The table stands last because its entries need the
// functions declared.
const InternalCallRegistration kObjectInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Object, CompareBaseObjectsInternal),
    ORMEL_INTERNAL_CALL(Object, Internal_CloneSingle),
    ORMEL_INTERNAL_CALL(Object, INTERNAL_CALL_Internal_InstantiateSingle),
    ORMEL_INTERNAL_CALL(Object, Destroy),
    ORMEL_INTERNAL_CALL(Object, DestroyImmediate),
    ORMEL_INTERNAL_CALL(Object, FindObjectsOfType),
    ORMEL_INTERNAL_CALL(Object, get_name),
    ORMEL_INTERNAL_CALL(Object, set_name),
    ORMEL_INTERNAL_CALL(Object, DontDestroyOnLoad),
    ORMEL_INTERNAL_CALL(Object, set_hideFlags),
    ORMEL_INTERNAL_CALL(Object, ToString),

    ORMEL_INTERNAL_CALL(Component, InternalGetTransform),
    ORMEL_INTERNAL_CALL(Component, get_rigidbody),
    ORMEL_INTERNAL_CALL(Component, get_camera),
    ORMEL_INTERNAL_CALL(Component, get_light),
    ORMEL_INTERNAL_CALL(Component, get_animation),
    ORMEL_INTERNAL_CALL(Component, get_renderer),
    ORMEL_INTERNAL_CALL(Component, get_audio),
    ORMEL_INTERNAL_CALL(Component, get_guiText),
    ORMEL_INTERNAL_CALL(Component, get_guiTexture),
    ORMEL_INTERNAL_CALL(Component, get_collider),
    ORMEL_INTERNAL_CALL(Component, get_collider2D),
    ORMEL_INTERNAL_CALL(Component, get_hingeJoint),
    ORMEL_INTERNAL_CALL(Component, get_particleSystem),
    ORMEL_INTERNAL_CALL(Component, InternalGetGameObject),
    ORMEL_INTERNAL_CALL(Component, GetComponent),
    ORMEL_INTERNAL_CALL(Component, GetComponents),
    ORMEL_INTERNAL_CALL(Component, GetComponentsWithCorrectReturnType),
    ORMEL_INTERNAL_CALL(Component, GetComponentsForListInternal),
    ORMEL_INTERNAL_CALL(Component, get_tag),
    ORMEL_INTERNAL_CALL(Component, set_tag),
    ORMEL_INTERNAL_CALL(Component, SendMessage),
    ORMEL_INTERNAL_CALL(Component, BroadcastMessage),

    ORMEL_INTERNAL_CALL(GameObject, CreatePrimitive),
    ORMEL_INTERNAL_CALL(GameObject, Internal_GetComponentQueryGeneration),
    ORMEL_INTERNAL_CALL(GameObject, Internal_GetComponentStructureGeneration),
    ORMEL_INTERNAL_CALL(GameObject, GetComponent),
    ORMEL_INTERNAL_CALL(GameObject, GetComponentByName),
    ORMEL_INTERNAL_CALL(GameObject, set_isStatic),
    ORMEL_INTERNAL_CALL(GameObject, GetComponentsForListInternal),
    ORMEL_INTERNAL_CALL(GameObject, GetComponentsInternal),
    ORMEL_INTERNAL_CALL(GameObject, get_transform),
    ORMEL_INTERNAL_CALL(GameObject, get_rigidbody),
    ORMEL_INTERNAL_CALL(GameObject, get_light),
    ORMEL_INTERNAL_CALL(GameObject, get_animation),
    ORMEL_INTERNAL_CALL(GameObject, get_renderer),
    ORMEL_INTERNAL_CALL(GameObject, get_audio),
    ORMEL_INTERNAL_CALL(GameObject, get_guiText),
    ORMEL_INTERNAL_CALL(GameObject, get_guiTexture),
    ORMEL_INTERNAL_CALL(GameObject, get_collider),
    ORMEL_INTERNAL_CALL(GameObject, get_particleEmitter),
    ORMEL_INTERNAL_CALL(GameObject, get_particleSystem),
    ORMEL_INTERNAL_CALL(GameObject, get_layer),
    ORMEL_INTERNAL_CALL(GameObject, set_layer),
    ORMEL_INTERNAL_CALL(GameObject, SetActive),
    ORMEL_INTERNAL_CALL(GameObject, get_activeSelf),
    ORMEL_INTERNAL_CALL(GameObject, get_activeInHierarchy),
    ORMEL_INTERNAL_CALL(GameObject, get_tag),
    ORMEL_INTERNAL_CALL(GameObject, set_tag),
    ORMEL_INTERNAL_CALL(GameObject, SendMessage),
    ORMEL_INTERNAL_CALL(GameObject, AddComponent),
    ORMEL_INTERNAL_CALL(GameObject, Internal_AddComponentWithType),
    ORMEL_INTERNAL_CALL(GameObject, Internal_CreateGameObject),
    ORMEL_INTERNAL_CALL(GameObject, Find),

    ORMEL_INTERNAL_CALL(Behaviour, get_enabled),
    ORMEL_INTERNAL_CALL(Behaviour, set_enabled),
    ORMEL_INTERNAL_CALL(Behaviour, get_isActiveAndEnabled),
};
// Hands the whole table over for registration; a function left out of the table is not offered to
// scripts by this line.
ORMEL_HAND_IN_INTERNAL_CALLS(kObjectInternalCalls);
} // namespace
