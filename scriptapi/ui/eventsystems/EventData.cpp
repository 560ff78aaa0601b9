/*
 * Holds the data that travels with a UI event to its handlers, and registers it with the script
 * runtime. BaseEventData keeps the EventSystem it was made for and forwards selection and input
 * module queries there, so that state has one home. The axis and pointer variants run the base
 * ctor first and then set their own start values. RaycastResult is a plain value that
 * PointerEventData embeds twice, and the event camera getters go through the raycaster stored in
 * it. The descriptions at the end bind runtime names to the C++ members and have to change
 * together with the structs.
 */
#include "scriptapi/ui/eventsystems/EventData.h"

#include <string>

#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"
#include "scriptapi/ui/eventsystems/Raycasters.h"

namespace OrmelEngine::EventSystems
{
namespace eventdatafile
{
// The test goes through op_Equality and not a raw pointer compare, since a destroyed engine object
// can still be held by a non-null pointer and must not reach Concat.
std::string TextOf(OrmelEngine::Object* value)
{
    // None, or a destroyed object, reads as an empty text.
    if (OrmelEngine::Object::op_Equality(value, nullptr))
        return "";
    return brevix::ToUtf8(brevix::Strings::Concat(static_cast<brevix::Object*>(value)));
}
std::string TextOf(Vector2 value)
{
    return brevix::ToUtf8(value.ToString());
}
// Gives the spelling that C# uses for a bool. A GameObject* picks the Object* overload only while
// the full GameObject type is visible here; with just a forward declaration it would convert to
// bool and silently land in this one.
std::string TextOf(bool value)
{
    return value ? "True" : "False";
}
// Boxes the float so that the script runtime chooses the digits. std::to_string would print six
// decimals every time, 0.500000 for 0.5.
std::string Number(float value)
{
    return brevix::ToUtf8(brevix::Strings::Concat(brevix::Box(brevix::ClassOf<float>(), &value)));
}
} // namespace eventdatafile

// ---- BaseEventData ---------------------------------------------------------------------------

void BaseEventData::ctor(EventSystem* eventSystem)
{
    // The module and selection accessors below all go through this pointer, so it has to be set
    // before any of them is called.
    m_EventSystem = eventSystem;
    m_Used = false;
}

// Allocation and ctor are two separate steps: New supplies the object, and the ctor call gives the
// fields their start values. Code that allocates an event by itself has to call ctor as well.
BaseEventData* BaseEventData::Create(EventSystem* eventSystem)
{
    auto* data = brevix::New<BaseEventData>();
    data->ctor(eventSystem);
    return data;
}

// Asks the event system on each call, so the answer is the module that is current now, not the one
// that was current when the event was made.
BaseInputModule* BaseEventData::get_currentInputModule()
{
    return brevix::NotNull(m_EventSystem)->get_currentInputModule();
}

// Like the module, the selection is read live: after a handler changes it, the same event object
// reports the new object.
GameObject* BaseEventData::get_selectedObject()
{
    return brevix::NotNull(m_EventSystem)->get_currentSelectedGameObject();
}

// Hands this event over as the data that the deselect and select handlers receive. Called from
// inside one of those handlers, it changes nothing, because the event system's selection guard
// logs an error and returns.
void BaseEventData::set_selectedObject(GameObject* value)
{
    brevix::NotNull(m_EventSystem)->SetSelectedGameObject(value, this);
}

// Hides the base ctor and is not virtual, so it must be called on the concrete type, as Create
// does. The explicit base call is what stores the event system.
void AxisEventData::ctor(EventSystem* eventSystem)
{
    BaseEventData::ctor(eventSystem);
    m_MoveVector = Vector2{0.0f, 0.0f};
    // Stands until a module fills the event; BaseInputModule::GetAxisEventData overwrites both the
    // vector and the direction on each call.
    m_MoveDir = MoveDirection::None;
}

AxisEventData* AxisEventData::Create(EventSystem* eventSystem)
{
    auto* data = brevix::New<AxisEventData>();
    data->ctor(eventSystem);
    return data;
}

// ---- RaycastResult ---------------------------------------------------------------------------

bool RaycastResult::get_isValid()
{
    // Both the raycaster and the object must still exist. A result stored earlier therefore turns
    // invalid by itself once either of them is destroyed.
    return OrmelEngine::Object::op_Inequality(module, nullptr) && OrmelEngine::Object::op_Inequality(m_GameObject, nullptr);
}

void RaycastResult::Clear()
{
    // With the object and the raycaster gone, get_isValid returns false, and the camera getters of
    // PointerEventData return null for the cleared result.
    m_GameObject = nullptr;
    module = nullptr;
    distance = 0.0f;
    index = 0.0f;
    depth = 0;
}

// Needs a filled result: the object and the raycaster are both dereferenced, so test get_isValid
// before printing a result that may be empty or cleared.
brevix::String* RaycastResult::ToString()
{
    using eventdatafile::Number;
    GameObject* hit = brevix::NotNull(m_GameObject);
    BaseRaycaster* raycaster = brevix::NotNull(module);
    std::string text = "Name: " + brevix::ToUtf8(hit->get_name());
    // Looks up a Camera component through the raycaster. If there is none, TextOf takes its early
    // return.
    text += "\nmodule: " + eventdatafile::TextOf(raycaster->GetComponent<Camera>());
    text += "\ndistance: " + Number(distance);
    text += "\nindex: " + Number(index);
    text += "\ndepth: " + std::to_string(depth);
    // The two priorities are not stored in the result but asked of the raycaster while printing.
    // They are the same values that EventSystem::RaycastComparer sorts by, whereas layer and order
    // below come from the hit itself.
    text += "\nmodule.sortOrderPriority: " + std::to_string(raycaster->CallGetSortOrderPriority());
    text += "\nmodule.renderOrderPriority: " + std::to_string(raycaster->CallGetRenderOrderPriority());
    text += "\nsortingLayer: " + std::to_string(sortingLayer);
    text += "\nsortingOrder: " + std::to_string(sortingOrder);
    return brevix::NewStringUtf8(text);
}

// ---- PointerEventData ------------------------------------------------------------------------

void PointerEventData::ctor(EventSystem* eventSystem)
{
    // Sets the event system and the used flag; the lines below cover only what the pointer event
    // adds.
    BaseEventData::ctor(eventSystem);
    m_EligibleForClick = false;
    m_PointerId = -1;
    m_Position = Vector2{0.0f, 0.0f};
    m_Delta = Vector2{0.0f, 0.0f};
    m_PressPosition = Vector2{0.0f, 0.0f};
    m_ClickTime = 0.0f;
    m_ClickCount = 0;
    m_ScrollDelta = Vector2{0.0f, 0.0f};
    // Of the flags set here and in the base ctor, this is the one that starts out true; use
    // set_useDragThreshold to turn it off for a pointer.
    m_UseDragThreshold = true;
    m_Dragging = false;
    m_Button = InputButton::Left;
}

PointerEventData* PointerEventData::Create(EventSystem* eventSystem)
{
    auto* data = brevix::New<PointerEventData>();
    data->ctor(eventSystem);
    return data;
}

// Keeps a one-step history of pressed objects. Starting from none, setting A, B, B and then null
// leaves lastPress at none, A, A and B in turn: the repeated B returns early, otherwise lastPress
// would become B while B is still the pressed object.
void PointerEventData::set_pointerPress(GameObject* value)
{
    if (OrmelEngine::Object::op_Equality(m_PointerPress, value))
        return;
    // Has to come before the assignment below, which overwrites the old value.
    m_LastPress = m_PointerPress;
    m_PointerPress = value;
}

// Compares the squared length with zero, which needs no square root. Squaring also keeps opposite
// signs from cancelling: a delta of (2, -2) gives 4 + 4 = 8 and counts as moving. There is no
// minimum distance; the drag threshold plays no part here.
bool PointerEventData::IsPointerMoving()
{
    return m_Delta.x * m_Delta.x + m_Delta.y * m_Delta.y > 0.0f;
}

// The same squared length test on the scroll delta, so scrolling along either axis is enough: (0,
// -1) gives 1 and returns true.
bool PointerEventData::IsScrolling()
{
    return m_ScrollDelta.x * m_ScrollDelta.x + m_ScrollDelta.y * m_ScrollDelta.y > 0.0f;
}

// The camera belonging to the raycaster of the current hit. It follows the pointer, so it can
// change during one gesture when the hit comes from another raycaster.
Camera* PointerEventData::get_enterEventCamera()
{
    BaseRaycaster* raycaster = m_PointerCurrentRaycast.module;
    // An empty result has no raycaster, which is an ordinary state when the pointer is over
    // nothing, so it yields null rather than an error. Callers must be ready for that.
    return OrmelEngine::Object::op_Equality(raycaster, nullptr) ? nullptr : raycaster->CallGetEventCamera();
}

// The counterpart for the stored press hit. It depends only on m_PointerPressRaycast, so a new
// current raycast does not affect it.
Camera* PointerEventData::get_pressEventCamera()
{
    BaseRaycaster* raycaster = m_PointerPressRaycast.module;
    return OrmelEngine::Object::op_Equality(raycaster, nullptr) ? nullptr : raycaster->CallGetEventCamera();
}

// Builds a multi-line text with bold rich text labels. The static type of each member picks the
// TextOf overload, so null or destroyed objects can be printed, unlike in RaycastResult::ToString.
// Only part of the state is listed; click count, button and the raycasts, for instance, are left
// out.
brevix::String* PointerEventData::ToString()
{
    using eventdatafile::TextOf;
    std::string text = "<b>Position</b>: " + TextOf(m_Position) + "\n";
    text += "<b>delta</b>: " + TextOf(m_Delta) + "\n";
    text += "<b>eligibleForClick</b>: " + TextOf(m_EligibleForClick) + "\n";
    text += "<b>pointerEnter</b>: " + TextOf(m_PointerEnter) + "\n";
    text += "<b>pointerPress</b>: " + TextOf(m_PointerPress) + "\n";
    text += "<b>lastPointerPress</b>: " + TextOf(m_LastPress) + "\n";
    text += "<b>pointerDrag</b>: " + TextOf(m_PointerDrag) + "\n";
    text += "<b>Use Drag Threshold</b>: " + TextOf(m_UseDragThreshold) + "\n";
    return brevix::NewStringUtf8(text);
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(BaseEventData, brevix::Object, kEngineImage, kEventSystemsNamespace, "BaseEventData", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = BaseEventData;
    // The special name flag marks get_ and set_ methods as property accessors. Ordinary methods
    // such as Reset and Use are registered without it.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Init-only matches the code above: ctor assigns the field and no other method here does.
    d.AddField("m_EventSystem", &Self::m_EventSystem, kFieldPrivate | kFieldInitOnly);
    d.AddField("m_Used", &Self::m_Used, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"eventSystem"});
    d.AddMethod<&Self::Reset>("Reset", kMethodPublic);
    d.AddMethod<&Self::Use>("Use", kMethodPublic);
    d.AddMethod<&Self::get_used>("get_used", kProperty);
    d.AddMethod<&Self::get_currentInputModule>("get_currentInputModule", kProperty);
    d.AddMethod<&Self::get_selectedObject>("get_selectedObject", kProperty);
    d.AddMethod<&Self::set_selectedObject>("set_selectedObject", kProperty, {"value"});
}

// Lists only what AxisEventData adds. The used flag, the event system and their methods are
// described by the parent named in the second argument.
BREVIX_DEFINE_CLASS(AxisEventData, BaseEventData, kEngineImage, kEventSystemsNamespace, "AxisEventData", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = AxisEventData;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The quoted text is the name the runtime knows, while the member pointer ties it to the C++
    // field. The two differ on purpose, so a rename on one side must leave the other as it is.
    d.AddField("<moveVector>k__BackingField", &Self::m_MoveVector, kFieldPrivate);
    d.AddField("<moveDir>k__BackingField", &Self::m_MoveDir, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"eventSystem"});
    d.AddMethod<&Self::get_moveVector>("get_moveVector", kProperty);
    d.AddMethod<&Self::set_moveVector>("set_moveVector", kProperty, {"value"});
    d.AddMethod<&Self::get_moveDir>("get_moveDir", kProperty);
    d.AddMethod<&Self::set_moveDir>("set_moveDir", kProperty, {"value"});
}

// Registered as a value type, unlike the event classes: it has no ctor or Create here, and
// PointerEventData holds it inline instead of by pointer.
BREVIX_DEFINE_VALUETYPE(RaycastResult, kEngineImage, kEventSystemsNamespace, "RaycastResult", kValueTypeFlags)
{
    using namespace brevix;
    using Self = RaycastResult;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_GameObject", &Self::m_GameObject, kFieldPrivate);
    // From here on the fields are public, so scripts use them directly; m_GameObject is private
    // and is reached through the gameObject accessors.
    d.AddField("module", &Self::module, kFieldPublic);
    d.AddField("distance", &Self::distance, kFieldPublic);
    d.AddField("index", &Self::index, kFieldPublic);
    d.AddField("depth", &Self::depth, kFieldPublic);
    d.AddField("sortingLayer", &Self::sortingLayer, kFieldPublic);
    d.AddField("sortingOrder", &Self::sortingOrder, kFieldPublic);
    d.AddMethod<&Self::get_gameObject>("get_gameObject", kProperty);
    d.AddMethod<&Self::set_gameObject>("set_gameObject", kProperty, {"value"});
    d.AddMethod<&Self::get_isValid>("get_isValid", kProperty);
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
    // Virtual without the new slot flag, which means it overrides the inherited ToString instead
    // of adding a second one beside it.
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_CLASS(PointerEventData, BaseEventData, kEngineImage, kEventSystemsNamespace, "PointerEventData",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PointerEventData;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Scripts reach this private field through set_pointerPress, which also maintains lastPress.
    // Writing the field directly would skip that step.
    d.AddField("m_PointerPress", &Self::m_PointerPress, kFieldPrivate);
    d.AddField("<pointerEnter>k__BackingField", &Self::m_PointerEnter, kFieldPrivate);
    d.AddField("<lastPress>k__BackingField", &Self::m_LastPress, kFieldPrivate);
    d.AddField("<rawPointerPress>k__BackingField", &Self::m_RawPointerPress, kFieldPrivate);
    d.AddField("<pointerDrag>k__BackingField", &Self::m_PointerDrag, kFieldPrivate);
    // This field and the next hold whole RaycastResult values, so a change to that struct changes
    // the layout of this class too.
    d.AddField("<pointerCurrentRaycast>k__BackingField", &Self::m_PointerCurrentRaycast, kFieldPrivate);
    d.AddField("<pointerPressRaycast>k__BackingField", &Self::m_PointerPressRaycast, kFieldPrivate);
    d.AddField("<eligibleForClick>k__BackingField", &Self::m_EligibleForClick, kFieldPrivate);
    d.AddField("<pointerId>k__BackingField", &Self::m_PointerId, kFieldPrivate);
    d.AddField("<position>k__BackingField", &Self::m_Position, kFieldPrivate);
    d.AddField("<delta>k__BackingField", &Self::m_Delta, kFieldPrivate);
    d.AddField("<pressPosition>k__BackingField", &Self::m_PressPosition, kFieldPrivate);
    d.AddField("<worldPosition>k__BackingField", &Self::m_WorldPosition, kFieldPrivate);
    d.AddField("<worldNormal>k__BackingField", &Self::m_WorldNormal, kFieldPrivate);
    d.AddField("<clickTime>k__BackingField", &Self::m_ClickTime, kFieldPrivate);
    d.AddField("<clickCount>k__BackingField", &Self::m_ClickCount, kFieldPrivate);
    d.AddField("<scrollDelta>k__BackingField", &Self::m_ScrollDelta, kFieldPrivate);
    d.AddField("<useDragThreshold>k__BackingField", &Self::m_UseDragThreshold, kFieldPrivate);
    d.AddField("<dragging>k__BackingField", &Self::m_Dragging, kFieldPrivate);
    d.AddField("<button>k__BackingField", &Self::m_Button, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"eventSystem"});
    d.AddMethod<&Self::get_pointerPress>("get_pointerPress", kProperty);
    d.AddMethod<&Self::set_pointerPress>("set_pointerPress", kProperty, {"value"});
    d.AddMethod<&Self::get_pointerEnter>("get_pointerEnter", kProperty);
    d.AddMethod<&Self::set_pointerEnter>("set_pointerEnter", kProperty, {"value"});
    d.AddMethod<&Self::get_lastPress>("get_lastPress", kProperty);
    // Registered as a writable property, so a caller can replace the value that set_pointerPress
    // saved.
    d.AddMethod<&Self::set_lastPress>("set_lastPress", kProperty, {"value"});
    d.AddMethod<&Self::get_rawPointerPress>("get_rawPointerPress", kProperty);
    d.AddMethod<&Self::set_rawPointerPress>("set_rawPointerPress", kProperty, {"value"});
    d.AddMethod<&Self::get_pointerDrag>("get_pointerDrag", kProperty);
    d.AddMethod<&Self::set_pointerDrag>("set_pointerDrag", kProperty, {"value"});
    d.AddMethod<&Self::get_pointerCurrentRaycast>("get_pointerCurrentRaycast", kProperty);
    d.AddMethod<&Self::set_pointerCurrentRaycast>("set_pointerCurrentRaycast", kProperty, {"value"});
    d.AddMethod<&Self::get_pointerPressRaycast>("get_pointerPressRaycast", kProperty);
    d.AddMethod<&Self::set_pointerPressRaycast>("set_pointerPressRaycast", kProperty, {"value"});
    d.AddMethod<&Self::get_eligibleForClick>("get_eligibleForClick", kProperty);
    d.AddMethod<&Self::set_eligibleForClick>("set_eligibleForClick", kProperty, {"value"});
    d.AddMethod<&Self::get_pointerId>("get_pointerId", kProperty);
    d.AddMethod<&Self::set_pointerId>("set_pointerId", kProperty, {"value"});
    d.AddMethod<&Self::get_position>("get_position", kProperty);
    d.AddMethod<&Self::set_position>("set_position", kProperty, {"value"});
    d.AddMethod<&Self::get_delta>("get_delta", kProperty);
    d.AddMethod<&Self::set_delta>("set_delta", kProperty, {"value"});
    d.AddMethod<&Self::get_pressPosition>("get_pressPosition", kProperty);
    d.AddMethod<&Self::set_pressPosition>("set_pressPosition", kProperty, {"value"});
    d.AddMethod<&Self::get_worldPosition>("get_worldPosition", kProperty);
    d.AddMethod<&Self::set_worldPosition>("set_worldPosition", kProperty, {"value"});
    d.AddMethod<&Self::get_worldNormal>("get_worldNormal", kProperty);
    d.AddMethod<&Self::set_worldNormal>("set_worldNormal", kProperty, {"value"});
    d.AddMethod<&Self::get_clickTime>("get_clickTime", kProperty);
    d.AddMethod<&Self::set_clickTime>("set_clickTime", kProperty, {"value"});
    d.AddMethod<&Self::get_clickCount>("get_clickCount", kProperty);
    d.AddMethod<&Self::set_clickCount>("set_clickCount", kProperty, {"value"});
    d.AddMethod<&Self::get_scrollDelta>("get_scrollDelta", kProperty);
    d.AddMethod<&Self::set_scrollDelta>("set_scrollDelta", kProperty, {"value"});
    d.AddMethod<&Self::get_useDragThreshold>("get_useDragThreshold", kProperty);
    d.AddMethod<&Self::set_useDragThreshold>("set_useDragThreshold", kProperty, {"value"});
    d.AddMethod<&Self::get_dragging>("get_dragging", kProperty);
    d.AddMethod<&Self::set_dragging>("set_dragging", kProperty, {"value"});
    d.AddMethod<&Self::get_button>("get_button", kProperty);
    d.AddMethod<&Self::set_button>("set_button", kProperty, {"value"});
    // Registered as plain methods, so scripts call them with parentheses, while the two event
    // cameras below are properties.
    d.AddMethod<&Self::IsPointerMoving>("IsPointerMoving", kMethodPublic);
    d.AddMethod<&Self::IsScrolling>("IsScrolling", kMethodPublic);
    d.AddMethod<&Self::get_enterEventCamera>("get_enterEventCamera", kProperty);
    d.AddMethod<&Self::get_pressEventCamera>("get_pressEventCamera", kProperty);
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine::EventSystems

// Makes the enumerators known to the runtime by name. A direction added to the header needs a line
// here as well.
BREVIX_DEFINE_ENUM(OrmelEngine::EventSystems::MoveDirection, OrmelEngine::kEngineImage,
                   OrmelEngine::EventSystems::kEventSystemsNamespace, "MoveDirection")
{
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::MoveDirection, Left);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::MoveDirection, Up);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::MoveDirection, Right);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::MoveDirection, Down);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::MoveDirection, None);
}
BREVIX_DEFINE_ENUM(OrmelEngine::EventSystems::EventHandle, OrmelEngine::kEngineImage,
                   OrmelEngine::EventSystems::kEventSystemsNamespace, "EventHandle")
{
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::EventHandle, Unused);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::EventHandle, Used);
}
// The plus sign is how .NET type names separate a nested type from the type that encloses it.
BREVIX_DEFINE_ENUM(OrmelEngine::EventSystems::PointerEventData::InputButton, OrmelEngine::kEngineImage,
                   OrmelEngine::EventSystems::kEventSystemsNamespace, "PointerEventData+InputButton")
{
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::PointerEventData::InputButton, Left);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::PointerEventData::InputButton, Right);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::PointerEventData::InputButton, Middle);
}
