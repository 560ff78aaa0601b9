// OrmelEngine.Component: what a component asks of its game object. Queries by type and
// tags go to the native side, which raises OrmelEngine.OrmelException for a component
// without a game object; the queries by name and over children go through the game
// object's handle here, so a component without one raises System.NullReferenceException.
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine
{
namespace
{
// The component is the first C++ argument of these slots but does not appear in their text.
// GetComponentsForListInternal therefore lists five managed types and takes six arguments.
InternalCallSlot<Transform*(Component*)> s_InternalGetTransform("OrmelEngine.Component::InternalGetTransform()");
InternalCallSlot<GameObject*(Component*)> s_InternalGetGameObject("OrmelEngine.Component::InternalGetGameObject()");
InternalCallSlot<Component*(Component*, brevix::SystemType*)> s_GetComponent(
    "OrmelEngine.Component::GetComponent(System.Type)");
InternalCallSlot<brevix::Array<Component*>*(Component*, brevix::SystemType*)> s_GetComponents(
    "OrmelEngine.Component::GetComponents(System.Type)");
InternalCallSlot<brevix::Array<Component*>*(Component*, brevix::SystemType*)> s_GetComponentsWithCorrectReturnType(
    "OrmelEngine.Component::GetComponentsWithCorrectReturnType(System.Type)");
InternalCallSlot<void(Component*, brevix::SystemType*, brevix::SystemType*, bool, bool, brevix::Object*)>
    s_GetComponentsForListInternal("OrmelEngine.Component::GetComponentsForListInternal(System.Type,System.Type,"
                                   "System.Boolean,System.Boolean,System.Object)");
InternalCallSlot<brevix::String*(Component*)> s_GetTag("OrmelEngine.Component::get_tag()");
InternalCallSlot<void(Component*, brevix::String*)> s_SetTag("OrmelEngine.Component::set_tag(System.String)");
InternalCallSlot<void(Component*, brevix::String*, brevix::Object*, SendMessageOptions)> s_SendMessage(
    "OrmelEngine.Component::SendMessage(System.String,System.Object,OrmelEngine.SendMessageOptions)");
InternalCallSlot<void(Component*, brevix::String*, brevix::Object*, SendMessageOptions)> s_BroadcastMessage(
    "OrmelEngine.Component::BroadcastMessage(System.String,System.Object,OrmelEngine.SendMessageOptions)");

// Turns a missing game object into a NullReferenceException before anything is called on it.
// Methods that forward to the game object fetch it through here; those with a slot of their own
// hand the component itself to the engine and do without this check.
GameObject* RequireGameObject(Component* component)
{
    return brevix::NotNull(component->InternalGetGameObject());
}
} // namespace

Transform* Component::InternalGetTransform()
{
    return s_InternalGetTransform.Get()(this);
}

GameObject* Component::InternalGetGameObject()
{
    return s_InternalGetGameObject.Get()(this);
}

// Asks the engine directly, so a component without a game object fails with the engine's exception
// and not with the one from RequireGameObject.
Component* Component::GetComponent(brevix::SystemType* type)
{
    return s_GetComponent.Get()(this, type);
}

// The lookup by class name is the game object's work. The game object is fetched first, so when it
// is missing the call raises whatever the name is, null included.
Component* Component::GetComponent(brevix::String* type)
{
    return RequireGameObject(this)->GetComponent(type);
}

Component* Component::GetComponentInChildren(brevix::SystemType* t)
{
    return RequireGameObject(this)->GetComponentInChildren(t);
}

// Leaves out inactive objects by passing false, the same value that the class definition below
// records as the default of includeInactive. Changing one without the other would make the two
// forms disagree.
brevix::Array<Component*>* Component::GetComponentsInChildren(brevix::SystemType* t)
{
    return GetComponentsInChildren(t, false);
}

brevix::Array<Component*>* Component::GetComponentsInChildren(brevix::SystemType* t, bool includeInactive)
{
    return RequireGameObject(this)->GetComponentsInChildren(t, includeInactive);
}

brevix::Array<Component*>* Component::GetComponents(brevix::SystemType* type)
{
    return s_GetComponents.Get()(this, type);
}

// Takes and returns the same C++ types as GetComponents(type) but is a separate internal call, so
// a change to one does not reach the other.
brevix::Array<Component*>* Component::GetComponentsWithCorrectReturnType(brevix::SystemType* type)
{
    return s_GetComponentsWithCorrectReturnType.Get()(this, type);
}

// Delivers into the caller's list instead of returning an array. The search covers this game
// object alone (recursive is false) and takes in inactive ones (includeInactive is true).
void Component::GetComponents(brevix::SystemType* type, brevix::List<Component*>* results)
{
    GetComponentsForListInternal(type, SystemTypeOf<Component>(), false, true, results);
}

// The list arrives as a plain object, so its element type has to travel beside it in
// listElementType. GetComponents passes Component there because its list is a List<Component*>; a
// list of another element type would need its own type given. The two bools sit side by side and
// can be swapped without a compile error: recursive comes first.
void Component::GetComponentsForListInternal(brevix::SystemType* searchType, brevix::SystemType* listElementType,
                                             bool recursive, bool includeInactive, brevix::Object* resultList)
{
    s_GetComponentsForListInternal.Get()(this, searchType, listElementType, recursive, includeInactive, resultList);
}

brevix::String* Component::get_tag()
{
    return s_GetTag.Get()(this);
}

void Component::set_tag(brevix::String* value)
{
    s_SetTag.Get()(this, value);
}

void Component::SendMessage(brevix::String* methodName, brevix::Object* value, SendMessageOptions options)
{
    s_SendMessage.Get()(this, methodName, value, options);
}

void Component::BroadcastMessage(brevix::String* methodName, brevix::Object* parameter, SendMessageOptions options)
{
    s_BroadcastMessage.Get()(this, methodName, parameter, options);
}

// Lets a caller give options without a parameter; the receiving methods' argument is then null.
void Component::BroadcastMessage(brevix::String* methodName, SendMessageOptions options)
{
    BroadcastMessage(methodName, nullptr, options);
}

BREVIX_DEFINE_CLASS(Component, Object, kEngineImage, kEngineNamespace, "Component", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngineInternal::TypeInferenceRules;
    typedef OrmelEngine::Component Self;
    // Shortens the casts below, which name an exact signature because GetComponent, GetComponents
    // and GetComponentsInChildren are overloaded and their bare addresses are ambiguous.
    typedef brevix::Array<Self*>* Components;
    d.AddMethod<&Self::get_transform>("get_transform", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::InternalGetTransform>(d, "InternalGetTransform", kMethodPrivate);
    d.AddMethod<&Self::get_gameObject>("get_gameObject", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::InternalGetGameObject>(d, "InternalGetGameObject", kMethodPrivate);

    // The mark says that the result has the type passed as first argument: a call with Transform's
    // type counts as returning a Transform although the method is declared to return Component.
    // The overload by String goes without it, since a class name in a string gives no type to
    // infer from.
    AddBinding<static_cast<Self* (Self::*)(SystemType*)>(&Self::GetComponent)>(d, "GetComponent", kMethodPublic, {"type"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedByFirstArgument));
    d.AddMethod<static_cast<Self* (Self::*)(String*)>(&Self::GetComponent)>("GetComponent", kMethodPublic, {"type"});
    d.AddMethod<static_cast<Self* (Self::*)(SystemType*)>(&Self::GetComponentInChildren)>("GetComponentInChildren",
                                                                                         kMethodPublic, {"t"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedByFirstArgument));
    // The short form is marked as left out of the documentation, while the form after it carries
    // the default value that describes both.
    MarkExcludeFromDocs(d.AddMethod<static_cast<Components (Self::*)(SystemType*)>(&Self::GetComponentsInChildren)>(
        "GetComponentsInChildren", kMethodPublic, {"t"}));
    // Index 1 counts from zero and means includeInactive in {"t", "includeInactive"}.
    AddParameterDefaultValue(d.AddMethod<static_cast<Components (Self::*)(SystemType*, bool)>(
                                 &Self::GetComponentsInChildren)>("GetComponentsInChildren", kMethodPublic,
                                                                  {"t", "includeInactive"}),
                             1, "false");
    AddBinding<static_cast<Components (Self::*)(SystemType*)>(&Self::GetComponents)>(d, "GetComponents",
                                                                                     kMethodPublic, {"type"});
    AddBinding<&Self::GetComponentsWithCorrectReturnType>(d, "GetComponentsWithCorrectReturnType", kMethodPrivate,
                                                         {"type"});
    // Added with AddMethod because its body forwards to GetComponentsForListInternal, which is the
    // binding that holds the slot.
    d.AddMethod<static_cast<void (Self::*)(SystemType*, List<Self*>*)>(&Self::GetComponents)>(
        "GetComponents", kMethodPublic, {"type", "results"});
    AddBinding<&Self::GetComponentsForListInternal>(
        d, "GetComponentsForListInternal", kMethodPrivate,
        {"searchType", "listElementType", "recursive", "includeInactive", "resultList"});

    // The typed shortcuts (camera, audio, animation, collider, rigidbody, light, …) are described
    // by nobody here: their classes live in the libraries above this one.
    AddBinding<&Self::get_tag>(d, "get_tag", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::set_tag>(d, "set_tag", kMethodPublic | kMethodSpecialName, {"value"});

    // Indexes 1 and 2 are value and options, so SendMessage("Hit") is recorded as meaning
    // SendMessage("Hit", null, SendMessageOptions.RequireReceiver). The defaults are written as
    // text, which the C++ compiler does not check against the enum. The reference is used up
    // before the next method is added.
    Method& send = AddBinding<&Self::SendMessage>(d, "SendMessage", kMethodPublic, {"methodName", "value", "options"});
    AddParameterDefaultValue(send, 1, "null");
    AddParameterDefaultValue(send, 2, "SendMessageOptions.RequireReceiver");
    // The same defaults as for SendMessage. The cast separates this form, which owns the slot,
    // from the two-argument one, which forwards to it.
    Method& broadcast = AddBinding<static_cast<void (Self::*)(String*, brevix::Object*, SendMessageOptions)>(
        &Self::BroadcastMessage)>(d, "BroadcastMessage", kMethodPublic, {"methodName", "parameter", "options"});
    AddParameterDefaultValue(broadcast, 1, "null");
    AddParameterDefaultValue(broadcast, 2, "SendMessageOptions.RequireReceiver");
    d.AddMethod<static_cast<void (Self::*)(String*, SendMessageOptions)>(&Self::BroadcastMessage)>(
        "BroadcastMessage", kMethodPublic, {"methodName", "options"});
}
} // namespace OrmelEngine
