// OrmelEngine.GameObject: creating game objects, adding and querying their components,
// activation, layer, tag, messages by name and the search by name or path.
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "platform/script_runtime/corlib/Enumerator.h"

namespace OrmelEngine
{
namespace
{
using brevix::String;
using brevix::SystemType;
typedef brevix::Array<Component*> ComponentArray;

// The script name lists only the declared parameters. An instance method's game object comes first
// in the C++ signature but not in the text; Internal_CreateGameObject is static, so its GameObject
// appears in both.
InternalCallSlot<void(GameObject*, String*)> s_CreateGameObject(
    "OrmelEngine.GameObject::Internal_CreateGameObject(OrmelEngine.GameObject,System.String)");
InternalCallSlot<GameObject*(PrimitiveType)> s_CreatePrimitive(
    "OrmelEngine.GameObject::CreatePrimitive(OrmelEngine.PrimitiveType)");
InternalCallSlot<int32_t()> s_GetComponentQueryGeneration(
    "OrmelEngine.GameObject::Internal_GetComponentQueryGeneration()");
InternalCallSlot<int32_t()> s_GetComponentStructureGeneration(
    "OrmelEngine.GameObject::Internal_GetComponentStructureGeneration()");
InternalCallSlot<Transform*(GameObject*)> s_GetTransform("OrmelEngine.GameObject::get_transform()");
InternalCallSlot<Component*(GameObject*, SystemType*)> s_GameObjectGetComponent(
    "OrmelEngine.GameObject::GetComponent(System.Type)");
InternalCallSlot<Component*(GameObject*, String*)> s_GetComponentByName(
    "OrmelEngine.GameObject::GetComponentByName(System.String)");
// The four flags are, in order, isGenericTypeArray, recursive, includeInactive and reverse. They
// share one type, so the compiler does not catch two that are swapped.
InternalCallSlot<ComponentArray*(GameObject*, SystemType*, bool, bool, bool, bool)> s_GetComponentsInternal(
    "OrmelEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,"
    "System.Boolean)");
// This call has no isGenericTypeArray flag: its three flags start at recursive, one place earlier
// than in the array call above.
InternalCallSlot<void(GameObject*, SystemType*, SystemType*, bool, bool, bool, brevix::Object*)>
    s_GameObjectGetComponentsForListInternal(
        "OrmelEngine.GameObject::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"
        "System.Boolean,System.Object)");
InternalCallSlot<void(GameObject*, bool)> s_SetIsStatic("OrmelEngine.GameObject::set_isStatic(System.Boolean)");
InternalCallSlot<int32_t(GameObject*)> s_GetLayer("OrmelEngine.GameObject::get_layer()");
InternalCallSlot<void(GameObject*, int32_t)> s_SetLayer("OrmelEngine.GameObject::set_layer(System.Int32)");
InternalCallSlot<void(GameObject*, bool)> s_SetActive("OrmelEngine.GameObject::SetActive(System.Boolean)");
InternalCallSlot<bool(GameObject*)> s_GetActiveSelf("OrmelEngine.GameObject::get_activeSelf()");
InternalCallSlot<bool(GameObject*)> s_GetActiveInHierarchy("OrmelEngine.GameObject::get_activeInHierarchy()");
InternalCallSlot<String*(GameObject*)> s_GameObjectGetTag("OrmelEngine.GameObject::get_tag()");
InternalCallSlot<void(GameObject*, String*)> s_GameObjectSetTag("OrmelEngine.GameObject::set_tag(System.String)");
InternalCallSlot<void(GameObject*, String*, brevix::Object*, SendMessageOptions)> s_GameObjectSendMessage(
    "OrmelEngine.GameObject::SendMessage(System.String,System.Object,OrmelEngine.SendMessageOptions)");
InternalCallSlot<Component*(GameObject*, String*)> s_AddComponent("OrmelEngine.GameObject::AddComponent(System.String)");
InternalCallSlot<Component*(GameObject*, SystemType*)> s_AddComponentWithType(
    "OrmelEngine.GameObject::Internal_AddComponentWithType(System.Type)");
InternalCallSlot<GameObject*(String*)> s_Find("OrmelEngine.GameObject::Find(System.String)");

// The enumerator arrives as a plain object, so its type is tested before it is disposed; one
// without IDisposable is left alone.
void DisposeWhenDisposable(brevix::Object* enumerator)
{
    if (brevix::IsInstanceOf(enumerator, brevix::IDisposable::StaticClass()))
        brevix::DisposeObject(enumerator);
}

// Searches the children in enumerator order and returns the first match, leaving later siblings
// unvisited. It and GetComponentInChildren call each other, so the search is depth first: with
// children A and B, everything below A is tried before B. The result is null when no branch has a
// match.
Component* FindInChildren(SystemType* type, brevix::Object* enumerator)
{
    while (brevix::EnumeratorMoveNext(enumerator))
    {
        brevix::Object* current = brevix::EnumeratorCurrent(enumerator);
        // Mirrors a checked cast: an element of another type raises, while null passes here and is
        // left to the NotNull check below. The static_cast relies on this test having run first.
        if (current != nullptr && !brevix::IsInstanceOf(current, Transform::StaticClass()))
            brevix::RaiseInvalidCast();
        Transform* child = static_cast<Transform*>(current);
        // Recursion step: the child's game object tests its own components first, then its
        // children.
        Component* found = brevix::NotNull(child)->get_gameObject()->GetComponentInChildren(type);
        // The Object conversion decides here, not a pointer comparison, so a non-null reference
        // that converts to false does not end the search.
        if (Object::op_Implicit(found))
            return found;
    }
    return nullptr;
}
} // namespace

void GameObject::ctor()
{
    // The null name is handed on as it is; no default name is chosen here.
    Internal_CreateGameObject(this, nullptr);
}

void GameObject::ctor_name(String* name)
{
    Internal_CreateGameObject(this, name);
}

void GameObject::ctor_components(String* name, brevix::Array<SystemType*>* components)
{
    // The native object is created first, because each component added below needs it to attach
    // to.
    Internal_CreateGameObject(this, name);
    // Reached only after creation, so the creation call has already been made when a null array is
    // detected. An empty array passes and adds nothing.
    brevix::NotNull(components);
    // Components are added in array order, so for {A, B} the call for A finishes before B is
    // added. Duplicates and null elements are passed on unfiltered, and an exception from one
    // element stops the rest.
    for (int32_t i = 0; i < components->Count(); ++i)
        Internal_AddComponentWithType((*components)[i]);
}

// Static, with the object as an explicit argument; the three constructors all end up here.
void GameObject::Internal_CreateGameObject(GameObject* self, String* name)
{
    s_CreateGameObject.Get()(self, name);
}

GameObject* GameObject::CreatePrimitive(PrimitiveType type)
{
    return s_CreatePrimitive.Get()(type);
}

int32_t GameObject::Internal_GetComponentQueryGeneration()
{
    return s_GetComponentQueryGeneration.Get()();
}

int32_t GameObject::Internal_GetComponentStructureGeneration()
{
    return s_GetComponentStructureGeneration.Get()();
}

Transform* GameObject::get_transform()
{
    return s_GetTransform.Get()(this);
}

// Looks on this object first, then below it, and returns one component or null. Although the
// search covers children, a match on the object itself wins.
Component* GameObject::GetComponentInChildren(SystemType* type)
{
    // An object that is inactive in the hierarchy does not offer its own components, but the
    // search still goes on to its children. There is no flag to include inactive objects, unlike
    // in GetComponentsInChildren.
    if (get_activeInHierarchy())
    {
        Component* component = GetComponent(type);
        if (Object::op_Implicit(component))
            return component;
    }
    Transform* transform = get_transform();
    // Without a usable transform there are no children to walk, so the answer is null rather than
    // an exception.
    if (!Object::op_Implicit(transform))
        return nullptr;
    // The enumerator helpers take a plain object, hence the cast of the pointer returned by the
    // transform.
    brevix::Object* enumerator = reinterpret_cast<brevix::Object*>(transform->GetEnumerator());
    Component* found;
    // Together with the handler this does the work of a finally block, which C++ lacks: the
    // enumerator is disposed whether the walk returns or throws.
    try
    {
        found = FindInChildren(type, enumerator);
    }
    catch (...)
    {
        // Disposal comes before the rethrow, which passes on the same exception. If disposal
        // itself throws, that new exception leaves instead.
        DisposeWhenDisposable(enumerator);
        throw;
    }
    // Kept outside the try block, so an exception from this disposal cannot enter the handler and
    // dispose the enumerator a second time.
    DisposeWhenDisposable(enumerator);
    return found;
}

Component* GameObject::GetComponent(SystemType* type)
{
    return s_GameObjectGetComponent.Get()(this, type);
}

// The lookup by name has its own internal call; the string is not turned into a type here first.
Component* GameObject::GetComponent(String* type)
{
    return GetComponentByName(type);
}

Component* GameObject::GetComponentByName(String* type)
{
    return s_GetComponentByName.Get()(this, type);
}

ComponentArray* GameObject::GetComponents(SystemType* type)
{
    // Not recursive, so only this object is asked, and includeInactive is fixed to true: unlike
    // GetComponentInChildren, this does not leave out the components of an inactive object.
    return GetComponentsInternal(type, false, false, true, false);
}

void GameObject::GetComponents(SystemType* type, brevix::List<Component*>* results)
{
    // The element type is fixed to Component because that is what the list holds, while type only
    // narrows the search. Asking for a derived type therefore still fills a list of Component. The
    // list is handed on without a null check here.
    GetComponentsForListInternal(type, SystemTypeOf<Component>(), false, true, false, results);
}

ComponentArray* GameObject::GetComponentsInChildren(SystemType* type, bool includeInactive)
{
    // Differs from GetComponents in two flags: recursive is true, and the caller decides about
    // inactive objects.
    return GetComponentsInternal(type, false, true, includeInactive, false);
}

// Common end of the array queries. The public forms fix isGenericTypeArray and reverse to false.
ComponentArray* GameObject::GetComponentsInternal(SystemType* type, bool isGenericTypeArray, bool recursive,
                                                  bool includeInactive, bool reverse)
{
    return s_GetComponentsInternal.Get()(this, type, isGenericTypeArray, recursive, includeInactive, reverse);
}

// List counterpart of GetComponentsInternal: it returns nothing, and the results go into
// resultList, typed as a plain object so that the signature does not depend on the element type.
void GameObject::GetComponentsForListInternal(SystemType* searchType, SystemType* listElementType, bool recursive,
                                              bool includeInactive, bool reverse, brevix::Object* resultList)
{
    s_GameObjectGetComponentsForListInternal.Get()(this, searchType, listElementType, recursive, includeInactive,
                                                   reverse, resultList);
}

void GameObject::set_isStatic(bool value)
{
    s_SetIsStatic.Get()(this, value);
}

int32_t GameObject::get_layer()
{
    return s_GetLayer.Get()(this);
}

void GameObject::set_layer(int32_t value)
{
    s_SetLayer.Get()(this, value);
}

void GameObject::SetActive(bool value)
{
    s_SetActive.Get()(this, value);
}

bool GameObject::get_activeSelf()
{
    return s_GetActiveSelf.Get()(this);
}

// GetComponentInChildren tests this state, not activeSelf, before it looks at an object's own
// components.
bool GameObject::get_activeInHierarchy()
{
    return s_GetActiveInHierarchy.Get()(this);
}

String* GameObject::get_tag()
{
    return s_GameObjectGetTag.Get()(this);
}

void GameObject::set_tag(String* value)
{
    s_GameObjectSetTag.Get()(this, value);
}

// The two shorter overloads come through here, so a change to this call affects all three forms.
void GameObject::SendMessage(String* methodName, brevix::Object* value, SendMessageOptions options)
{
    s_GameObjectSendMessage.Get()(this, methodName, value, options);
}

void GameObject::SendMessage(String* methodName)
{
    // The options must stay in step with the default registered for the full form, or the same
    // script call would behave differently depending on the overload chosen.
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

void GameObject::SendMessage(String* methodName, SendMessageOptions options)
{
    SendMessage(methodName, nullptr, options);
}

Component* GameObject::AddComponent(String* className)
{
    return s_AddComponent.Get()(this, className);
}

// Shares Internal_AddComponentWithType with the constructor that takes components, so both add by
// type in the same way; adding by class name uses a separate internal call.
Component* GameObject::AddComponent(SystemType* componentType)
{
    return Internal_AddComponentWithType(componentType);
}

Component* GameObject::Internal_AddComponentWithType(SystemType* componentType)
{
    return s_AddComponentWithType.Get()(this, componentType);
}

GameObject* GameObject::Find(String* name)
{
    return s_Find.Get()(name);
}

// Describes the class to the script runtime. AddBinding registers methods whose body is just their
// internal call, and AddMethod those composed from other methods, such as GetComponentsInChildren.
// A method that changes from one kind to the other needs its registration changed too.
BREVIX_DEFINE_CLASS(GameObject, Object, kEngineImage, kEngineNamespace, "GameObject", kSealedClassFlags)
{
    using namespace brevix;
    using OrmelEngineInternal::TypeInferenceRules;
    typedef OrmelEngine::GameObject Self;
    typedef OrmelEngine::Component* ComponentPtr;
    d.AddCtor<&Self::ctor_name>(kMethodPublic, {"name"});
    d.AddCtor<&Self::ctor>();
    // Parameter positions count from 0, so 1 means components. The mark lets script code list the
    // types one after another after the name instead of building an array.
    MarkParameterArray(d.AddCtor<&Self::ctor_components>(kMethodPublic, {"name", "components"}), 1);
    // Position 0 is self, the object being constructed.
    MarkParameterWritable(AddBinding<&Self::Internal_CreateGameObject>(d, "Internal_CreateGameObject", kMethodPrivate,
                                                                       {"self", "name"}),
                          0);
    AddBinding<&Self::CreatePrimitive>(d, "CreatePrimitive", kMethodPublic, {"type"});
    AddBinding<&Self::Internal_GetComponentQueryGeneration>(d, "Internal_GetComponentQueryGeneration", kMethodAssembly);
    AddBinding<&Self::Internal_GetComponentStructureGeneration>(d, "Internal_GetComponentStructureGeneration",
                                                               kMethodAssembly);
    AddBinding<&Self::get_transform>(d, "get_transform", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::get_gameObject>("get_gameObject", kMethodPublic | kMethodSpecialName);

    // The cast selects one of the two GetComponent overloads; without it the member address would
    // be ambiguous. The attribute ties the result type to the type passed as first argument, so a
    // request for type T can be treated as giving T. The string overload below carries no such
    // mark.
    AddBinding<static_cast<ComponentPtr (Self::*)(SystemType*)>(&Self::GetComponent)>(d, "GetComponent", kMethodPublic,
                                                                                      {"type"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedByFirstArgument));
    d.AddMethod<static_cast<ComponentPtr (Self::*)(String*)>(&Self::GetComponent)>("GetComponent", kMethodPublic,
                                                                                   {"type"});
    AddBinding<&Self::GetComponentByName>(d, "GetComponentByName", kMethodPrivate, {"type"});
    d.AddMethod<static_cast<ComponentPtr (Self::*)(SystemType*)>(&Self::GetComponentInChildren)>(
         "GetComponentInChildren", kMethodPublic, {"type"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedByFirstArgument));
    // The reference is kept for the conditional block below. In builds without ORMEL_FLASH nothing
    // reads it, and maybe_unused keeps the compiler from warning.
    [[maybe_unused]] Method& components = d.AddMethod<static_cast<ComponentArray* (Self::*)(SystemType*)>(
        &Self::GetComponents)>("GetComponents", kMethodPublic, {"type"});
#ifdef ORMEL_FLASH
    // The mark exists only in builds for that target.
    components.customAttributes.push_back(Attr<CanConvertToFlashAttribute>());
#endif
    d.AddMethod<static_cast<void (Self::*)(SystemType*, List<ComponentPtr>*)>(&Self::GetComponents)>(
        "GetComponents", kMethodPublic, {"type", "results"});
    // Position 1 is includeInactive, so a script call with only a type leaves inactive objects
    // out.
    AddParameterDefaultValue(d.AddMethod<static_cast<ComponentArray* (Self::*)(SystemType*, bool)>(
                                 &Self::GetComponentsInChildren)>("GetComponentsInChildren", kMethodPublic,
                                                                  {"type", "includeInactive"}),
                             1, "false");
    // The names pair up with the C++ parameters by position, so both lists have to be reordered
    // together.
    AddBinding<&Self::GetComponentsInternal>(d, "GetComponentsInternal", kMethodPrivate,
                                             {"type", "isGenericTypeArray", "recursive", "includeInactive", "reverse"});
    AddBinding<&Self::GetComponentsForListInternal>(
        d, "GetComponentsForListInternal", kMethodPrivate,
        {"searchType", "listElementType", "recursive", "includeInactive", "reverse", "resultList"});

    AddBinding<&Self::set_isStatic>(d, "set_isStatic", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Self::get_layer>(d, "get_layer", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::set_layer>(d, "set_layer", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Self::SetActive>(d, "SetActive", kMethodPublic, {"value"});
    AddBinding<&Self::get_activeSelf>(d, "get_activeSelf", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::get_activeInHierarchy>(d, "get_activeInHierarchy", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::get_tag>(d, "get_tag", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::set_tag>(d, "set_tag", kMethodPublic | kMethodSpecialName, {"value"});

    // The reference is kept because two defaults are attached to this overload below.
    Method& send = AddBinding<static_cast<void (Self::*)(String*, brevix::Object*, SendMessageOptions)>(
        &Self::SendMessage)>(d, "SendMessage", kMethodPublic, {"methodName", "value", "options"});
    // Positions 1 and 2 are value and options; methodName at 0 stays required. A call with only a
    // name thus stands for (name, null, RequireReceiver), just what the one-argument overload
    // passes.
    AddParameterDefaultValue(send, 1, "null");
    AddParameterDefaultValue(send, 2, "SendMessageOptions.RequireReceiver");
    // Hidden from the documentation, since the defaults of the full form already describe this
    // call.
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (Self::*)(String*)>(&Self::SendMessage)>(
        "SendMessage", kMethodPublic, {"methodName"}));
    // Left visible: trailing defaults cannot express a call that gives options but skips value.
    d.AddMethod<static_cast<void (Self::*)(String*, SendMessageOptions)>(&Self::SendMessage)>(
        "SendMessage", kMethodPublic, {"methodName", "options"});

    AddBinding<static_cast<ComponentPtr (Self::*)(String*)>(&Self::AddComponent)>(d, "AddComponent", kMethodPublic,
                                                                                  {"className"});
    // The overload by type carries the inference mark, as with GetComponent; the one by class name
    // does not, because a string names no type for it to use.
    d.AddMethod<static_cast<ComponentPtr (Self::*)(SystemType*)>(&Self::AddComponent)>("AddComponent", kMethodPublic,
                                                                                       {"componentType"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedByFirstArgument));
    AddBinding<&Self::Internal_AddComponentWithType>(d, "Internal_AddComponentWithType", kMethodPrivate,
                                                     {"componentType"});
    AddBinding<&Self::Find>(d, "Find", kMethodPublic, {"name"});
}
} // namespace OrmelEngine
