/*
 * Refreshes pointer data from touches and the mouse, then sends hover, drag, press, click and drop
 * events from it. The getters fetch an entry from m_PointerData, update its position and movement
 * and raycast under it; the Process methods read that entry, so a getter has to run before them.
 * ProcessPress records the press and drag targets, ProcessDrag decides when a drag begins and
 * takes over the press, and ProcessRelease ends the gesture and clears both. The blocks at the end
 * register the types and method names with the script runtime.
 */
#include "scriptapi/ui/eventsystems/PointerInputModule.h"

#include <string>

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace OrmelEngine::EventSystems
{
namespace pointermodulefile
{
// Compares through the engine's equality operator and not as raw pointers, so an object counts as
// none exactly when that operator says it equals null.
bool IsNone(OrmelEngine::Object* value)
{
    return OrmelEngine::Object::op_Equality(value, nullptr);
}
bool Same(OrmelEngine::Object* a, OrmelEngine::Object* b)
{
    return OrmelEngine::Object::op_Equality(a, b);
}
Vector2 Flat(Vector3 value)
{
    return Vector2{value.x, value.y};
}
} // namespace pointermodulefile

using Module = PointerInputModule;

// ---- Mouse state -----------------------------------------------------------------------------

Module::MouseState* Module::MouseState::Create()
{
    auto* state = brevix::New<MouseState>();
    state->ctor();
    return state;
}

bool Module::MouseState::AnyPressesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->m_EventData->PressedThisFrame())
            return true;
    return false;
}

bool Module::MouseState::AnyReleasesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->m_EventData->ReleasedThisFrame())
            return true;
    return false;
}

// Adds an entry on a miss, so repeated calls for one button hand back the same object and the list
// stays as short as the set of buttons asked for.
Module::ButtonState* Module::MouseState::GetButtonState(InputButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (ButtonState* tracked = m_TrackedButtons->get_Item(i); tracked->m_Button == button)
            return tracked;
    auto* tracked = brevix::New<ButtonState>();
    tracked->ctor();
    tracked->m_Button = button;
    // Made together with the entry, since SetButtonState and the two Any methods dereference it
    // unchecked.
    tracked->m_EventData = brevix::New<MouseButtonEventData>();
    tracked->m_EventData->ctor();
    m_TrackedButtons->Add(tracked);
    return tracked;
}

void Module::MouseState::SetButtonState(InputButton button, FramePressState stateForMouseButton, PointerEventData* data)
{
    ButtonState* tracked = GetButtonState(button);
    tracked->m_EventData->buttonState = stateForMouseButton;
    tracked->m_EventData->buttonData = data;
}

// ---- Pointer table ---------------------------------------------------------------------------

void PointerInputModule::ctor()
{
    // The table and the mouse state are set before the base constructor runs, so they already
    // exist for anything it may call on this object.
    m_PointerData = PointerTable::Create();
    m_MouseState = MouseState::Create();
    BaseInputModule::ctor();
}

// A false result has two meanings: the entry was already there, or it was missing and create was
// false. Callers that pass true for create can read the result as news of a new pointer; the
// others have to look at data.
bool PointerInputModule::GetPointerData(int32_t id, PointerEventData*& data, bool create)
{
    if (m_PointerData->TryGetValue(id, data) || !create)
        return false;
    data = PointerEventData::Create(m_EventSystem);
    data->set_pointerId(id);
    m_PointerData->Add(id, data);
    return true;
}

// Removes by the identifier stored in the data, not by comparing objects, so it must still be the
// one the entry was added under.
void PointerInputModule::RemovePointerData(PointerEventData* data)
{
    m_PointerData->Remove(brevix::NotNull(data)->get_pointerId());
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int32_t id)
{
    PointerEventData* data = nullptr;
    GetPointerData(id, data, false);
    return data;
}

// RaycastAll fills a list shared by all pointers, so the chosen hit is stored before the list is
// cleared, and clearing keeps these hits from lingering for the next pointer.
void PointerInputModule::RaycastInto(PointerEventData* data)
{
    brevix::NotNull(m_EventSystem)->RaycastAll(data, m_RaycastResultCache);
    data->set_pointerCurrentRaycast(FindFirstRaycast(m_RaycastResultCache));
    m_RaycastResultCache->Clear();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(Touch input, bool& pressed, bool& released)
{
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(input.get_fingerId(), data, true);
    data->Reset();
    // A touch may first be seen here in a later phase than Began. Its entry is then new, and
    // reporting a press lets the caller start its gesture like any other.
    pressed = created || input.get_phase() == TouchPhase::Began;
    released = input.get_phase() == TouchPhase::Canceled || input.get_phase() == TouchPhase::Ended;
    if (created)
        data->set_position(input.get_position());
    // The movement is taken before the position is overwritten: from (100, 200) to (103, 198) it
    // is (3, -2). A press gets zero, so a jump to a new landing point does not count as movement.
    data->set_delta(pressed ? Vector2{0.0f, 0.0f} : input.get_position() - data->get_position());
    data->set_position(input.get_position());
    data->set_button(InputButton::Left);
    RaycastInto(data);
    return data;
}

// Only the left entry is measured and raycast; the right and middle ones copy from it, so one
// raycast serves three buttons.
PointerInputModule::MouseState* PointerInputModule::GetMousePointerEventData()
{
    using pointermodulefile::Flat;
    PointerEventData* left = nullptr;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    // Without this, the subtraction below would measure from whatever position a fresh entry holds
    // and report a jump the mouse never made.
    if (created)
        left->set_position(Flat(Input::get_mousePosition()));
    const Vector2 position = Flat(Input::get_mousePosition());
    left->set_delta(position - left->get_position());
    left->set_position(position);
    left->set_scrollDelta(Flat(Input::get_mouseScrollDelta()));
    left->set_button(InputButton::Left);
    RaycastInto(left);

    PointerEventData* right = nullptr;
    GetPointerData(kMouseRightId, right, true);
    CopyFromTo(left, right);
    right->set_button(InputButton::Right);
    PointerEventData* middle = nullptr;
    GetPointerData(kMouseMiddleId, middle, true);
    CopyFromTo(left, middle);
    middle->set_button(InputButton::Middle);

    m_MouseState->SetButtonState(InputButton::Left, StateForMouseButton(0), left);
    m_MouseState->SetButtonState(InputButton::Right, StateForMouseButton(1), right);
    m_MouseState->SetButtonState(InputButton::Middle, StateForMouseButton(2), middle);
    return m_MouseState;
}

// Copies what depends on where the mouse is and leaves out what belongs to one button, such as its
// press and drag targets and click count. Each button thereby keeps its own gesture.
void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to)
{
    to->set_position(from->get_position());
    to->set_delta(from->get_delta());
    to->set_scrollDelta(from->get_scrollDelta());
    to->set_pointerCurrentRaycast(from->get_pointerCurrentRaycast());
    to->set_pointerEnter(from->get_pointerEnter());
}

PointerInputModule::FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId)
{
    const bool down = Input::GetMouseButtonDown(buttonId);
    const bool up = Input::GetMouseButtonUp(buttonId);
    // Tested first, because the test for down alone would also match and the release within the
    // same frame would be lost.
    if (down && up)
        return FramePressState::PressedAndReleased;
    if (down)
        return FramePressState::Pressed;
    return up ? FramePressState::Released : FramePressState::NotChanged;
}

// Compares squared lengths, which spares a square root. With a threshold of 10, a move of (6, 8)
// gives 100 >= 100 and starts the drag, while (6, 7) gives 85 and does not.
bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold)
{
    if (!useDragThreshold)
        return true;
    return (pressPos - currentPos).get_sqrMagnitude() >= threshold * threshold;
}

// ---- Hover, drag, press and release ----------------------------------------------------------

void PointerInputModule::ProcessMove(PointerEventData* pointerEvent)
{
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->get_pointerCurrentRaycast().m_GameObject);
}

void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent)
{
    using pointermodulefile::IsNone;
    if (!pointerEvent->IsPointerMoving())
        return;
    // Needs a target recorded by ProcessPress and no drag under way. The distance is measured from
    // the press position, not from the last frame, so slow movement adds up until it reaches the
    // threshold.
    if (!IsNone(pointerEvent->get_pointerDrag()) && !pointerEvent->get_dragging() &&
        ShouldStartDrag(pointerEvent->get_pressPosition(), pointerEvent->get_position(),
                        (float)brevix::NotNull(m_EventSystem)->get_pixelDragThreshold(),
                        pointerEvent->get_useDragThreshold()))
    {
        ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                                  ExecuteEvents::get_beginDragHandler());
        // Set after the begin event, so its handlers still see false. From here on it stops a
        // second begin event and lets ProcessRelease send the end event.
        pointerEvent->set_dragging(true);
    }
    if (pointerEvent->get_dragging() && !IsNone(pointerEvent->get_pointerDrag()))
    {
        // A drag of something else than the press target (a button in a scroll view) takes
        // the press away: the button is released and will not click.
        if (!pointermodulefile::Same(pointerEvent->get_pointerPress(), pointerEvent->get_pointerDrag()))
        {
            // The up event goes out while pointerPress still names its target; the press fields
            // are cleared after it. A null pointerPress still differs from the drag target, so
            // later moves of the same drag enter this branch again with a null target.
            ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                                      ExecuteEvents::get_pointerUpHandler());
            pointerEvent->set_eligibleForClick(false);
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->set_rawPointerPress(nullptr);
        }
        ExecuteEvents::Execute<IDragHandler>(pointerEvent->get_pointerDrag(), pointerEvent,
                                             ExecuteEvents::get_dragHandler());
    }
}

void PointerInputModule::ProcessPress(PointerEventData* data, GameObject* currentOverGo, bool enterFirst)
{
    using pointermodulefile::Same;
    data->set_eligibleForClick(true);
    data->set_delta(Vector2{0.0f, 0.0f});
    data->set_dragging(false);
    // Turned on before any handler of this press runs, so a handler that turns it off has the last
    // word, and ShouldStartDrag then accepts the first movement.
    data->set_useDragThreshold(true);
    data->set_pressPosition(data->get_position());
    data->set_pointerPressRaycast(data->get_pointerCurrentRaycast());
    // Done before the down event, so that an object selected by a down handler is not deselected
    // again by the same press.
    DeselectIfSelectionChanged(currentOverGo, data);
    // A touch enters what it lands on before pressing it.
    if (enterFirst && !Same(currentOverGo, data->get_pointerEnter()))
        HandlePointerExitAndEnter(data, currentOverGo);
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        currentOverGo, data, ExecuteEvents::get_pointerDownHandler());
    // ProcessRelease clicks only if the press target equals the click handler. Without this
    // fallback, an object that handles clicks but not the down event would never match.
    if (pointermodulefile::IsNone(newPressed))
        newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // Unscaled time keeps the click window in real time when the game is slowed or paused. Presses
    // on one target at 1.00, 1.20 and 1.60 seconds count 1, 2, 1: the gaps are 0.20 and 0.40
    // against a window of 0.3, each measured from the press before.
    const float time = Time::get_unscaledTime();
    if (Same(newPressed, data->get_lastPress()))
        data->set_clickCount(time - data->get_clickTime() < kClickWindow ? data->get_clickCount() + 1 : 1);
    else
        data->set_clickCount(1);
    data->set_pointerPress(newPressed);
    data->set_rawPointerPress(currentOverGo);
    // Stored after the count is settled; written earlier, it would make the gap zero and each
    // press on the same target would add a click.
    data->set_clickTime(time);
    // Looked up apart from the press target, so the two may be different objects; ProcessDrag
    // gives up the press in that case.
    data->set_pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
    if (!pointermodulefile::IsNone(data->get_pointerDrag()))
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(data->get_pointerDrag(), data,
                                                                ExecuteEvents::get_initializePotentialDrag());
}

void PointerInputModule::ProcessRelease(PointerEventData* data, GameObject* currentOverGo)
{
    using pointermodulefile::IsNone;
    ExecuteEvents::Execute<IPointerUpHandler>(data->get_pointerPress(), data, ExecuteEvents::get_pointerUpHandler());
    // The handler under the pointer now must be the one pressed: down on button A and up on button
    // B sends no click. Eligibility is tested too, because after ProcessDrag has cleared the
    // press, two null targets could otherwise match.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    if (pointermodulefile::Same(data->get_pointerPress(), clickHandler) && data->get_eligibleForClick())
        ExecuteEvents::Execute<IPointerClickHandler>(data->get_pointerPress(), data,
                                                     ExecuteEvents::get_pointerClickHandler());
    else if (!IsNone(data->get_pointerDrag()))
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, data, ExecuteEvents::get_dropHandler());
    // The press is forgotten before the end event, so its handlers see no press target, while
    // pointerDrag and dragging stay until that event has been sent.
    data->set_eligibleForClick(false);
    data->set_pointerPress(nullptr);
    data->set_rawPointerPress(nullptr);
    // The dragging flag pairs this with the begin event: a press on a draggable object that stayed
    // below the threshold gets neither.
    if (!IsNone(data->get_pointerDrag()) && data->get_dragging())
        ExecuteEvents::Execute<IEndDragHandler>(data->get_pointerDrag(), data, ExecuteEvents::get_endDragHandler());
    data->set_dragging(false);
    data->set_pointerDrag(nullptr);
}

// ---- Selection and text ----------------------------------------------------------------------

bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId)
{
    PointerEventData* data = GetLastPointerEventData(pointerId);
    return data != nullptr && !pointermodulefile::IsNone(data->get_pointerEnter());
}

// Each pointer leaves what it was over while its entry still exists; the table is emptied after
// that. Press and click history goes with it, so a finger still down gets a new entry, which
// GetTouchPointerEventData reports as a press.
void PointerInputModule::ClearSelection()
{
    BaseEventData* baseEventData = GetBaseEventData();
    for (auto entry : *m_PointerData)
        HandlePointerExitAndEnter(entry.value, nullptr);
    m_PointerData->Clear();
    brevix::NotNull(m_EventSystem)->SetSelectedGameObject(nullptr, baseEventData);
}

// Compares the selection with the select handler found from the pressed object, not with that
// object itself, so pressing a part of the selected control can keep it selected. It only clears;
// selecting something new is left to others.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent)
{
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (OrmelEngine::Object::op_Inequality(selectHandler, brevix::NotNull(m_EventSystem)->get_currentSelectedGameObject()))
        m_EventSystem->SetSelectedGameObject(nullptr, pointerEvent);
}

brevix::String* PointerInputModule::ToString()
{
    std::string text = "<b>Pointer Input Module of type: </b>" + klass->FullName() + "\n";
    for (auto entry : *m_PointerData)
    {
        if (entry.value == nullptr)
            continue;
        text += "<B>Pointer:</b> " + std::to_string(entry.key) + "\n";
        text += brevix::ToUtf8(entry.value->ToString()) + "\n";
    }
    return brevix::NewStringUtf8(text);
}

// Dispatches through the runtime by method name and argument count, so an override in a derived
// script class runs, where a plain C++ call would stay with the version here. Both have to match
// the AddMethod line below.
PointerInputModule::MouseState* PointerInputModule::CallGetMousePointerEventData()
{
    return brevix::CallOverride<MouseState*>(this, BREVIX_METHOD(PointerInputModule, "GetMousePointerEventData", 0));
}
void PointerInputModule::CallProcessMove(PointerEventData* pointerEvent)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PointerInputModule, "ProcessMove", 1), pointerEvent);
}
void PointerInputModule::CallProcessDrag(PointerEventData* pointerEvent)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PointerInputModule, "ProcessDrag", 1), pointerEvent);
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(PointerInputModule::MouseButtonEventData, brevix::Object, kEngineImage, kEventSystemsNamespace,
                    "PointerInputModule+MouseButtonEventData", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PointerInputModule::MouseButtonEventData;
    d.AddField("buttonState", &Self::buttonState, kFieldPublic);
    d.AddField("buttonData", &Self::buttonData, kFieldPublic);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::PressedThisFrame>("PressedThisFrame", kMethodPublic);
    d.AddMethod<&Self::ReleasedThisFrame>("ReleasedThisFrame", kMethodPublic);
}

BREVIX_DEFINE_CLASS(PointerInputModule::ButtonState, brevix::Object, kEngineImage, kEventSystemsNamespace,
                    "PointerInputModule+ButtonState", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PointerInputModule::ButtonState;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Button", &Self::m_Button, kFieldPrivate);
    d.AddField("m_EventData", &Self::m_EventData, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_button>("get_button", kProperty);
    d.AddMethod<&Self::set_button>("set_button", kProperty, {"value"});
    d.AddMethod<&Self::get_eventData>("get_eventData", kProperty);
    d.AddMethod<&Self::set_eventData>("set_eventData", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(PointerInputModule::MouseState, brevix::Object, kEngineImage, kEventSystemsNamespace,
                    "PointerInputModule+MouseState", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PointerInputModule::MouseState;
    d.AddField("m_TrackedButtons", &Self::m_TrackedButtons, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::AnyPressesThisFrame>("AnyPressesThisFrame", kMethodPublic);
    d.AddMethod<&Self::AnyReleasesThisFrame>("AnyReleasesThisFrame", kMethodPublic);
    d.AddMethod<&Self::GetButtonState>("GetButtonState", kMethodPublic, {"button"});
    d.AddMethod<&Self::SetButtonState>("SetButtonState", kMethodPublic, {"button", "stateForMouseButton", "data"});
}

BREVIX_DEFINE_CLASS(PointerInputModule, BaseInputModule, kEngineImage, kEventSystemsNamespace, "PointerInputModule",
                    brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    using Self = PointerInputModule;
    // Opens a new virtual slot, which the methods behind the Call wrappers use.
    // IsPointerOverGameObject and ToString lack the new-slot flag, so they override a slot
    // inherited from a base class.
    constexpr uint32_t kSlot = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    constexpr uint32_t kStatic = kMethodFamily | kMethodStatic;
    d.AddConstant("kMouseLeftId", TypeOf<int32_t>(), kMouseLeftId);
    d.AddConstant("kMouseRightId", TypeOf<int32_t>(), kMouseRightId);
    d.AddConstant("kMouseMiddleId", TypeOf<int32_t>(), kMouseMiddleId);
    d.AddConstant("kFakeTouchesId", TypeOf<int32_t>(), kFakeTouchesId);
    d.AddField("m_PointerData", &Self::m_PointerData, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_MouseState", &Self::m_MouseState, kFieldPrivate | kFieldNotSerialized | kFieldInitOnly);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    // Parameter names follow the order of the C++ signature. ProcessPress, ProcessRelease and
    // RaycastInto are not registered and serve C++ callers.
    d.AddMethod<&Self::GetPointerData>("GetPointerData", kMethodFamily, {"id", "data", "create"});
    d.AddMethod<&Self::RemovePointerData>("RemovePointerData", kMethodFamily, {"data"});
    d.AddMethod<&Self::GetTouchPointerEventData>("GetTouchPointerEventData", kMethodFamily,
                                                 {"input", "pressed", "released"});
    d.AddMethod<&Self::CopyFromTo>("CopyFromTo", kStatic, {"from", "to"});
    d.AddMethod<&Self::StateForMouseButton>("StateForMouseButton", kStatic, {"buttonId"});
    d.AddMethod<&Self::GetMousePointerEventData>("GetMousePointerEventData", kSlot);
    d.AddMethod<&Self::GetLastPointerEventData>("GetLastPointerEventData", kMethodFamily, {"id"});
    d.AddMethod<&Self::ShouldStartDrag>("ShouldStartDrag", kMethodPrivate | kMethodStatic,
                                        {"pressPos", "currentPos", "threshold", "useDragThreshold"});
    d.AddMethod<&Self::ProcessMove>("ProcessMove", kSlot, {"pointerEvent"});
    d.AddMethod<&Self::ProcessDrag>("ProcessDrag", kSlot, {"pointerEvent"});
    d.AddMethod<&Self::IsPointerOverGameObject>("IsPointerOverGameObject", kMethodPublic | kMethodVirtual, {"pointerId"});
    d.AddMethod<&Self::ClearSelection>("ClearSelection", kMethodFamily);
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::DeselectIfSelectionChanged>("DeselectIfSelectionChanged", kMethodFamily,
                                                   {"currentOverGo", "pointerEvent"});
}
} // namespace OrmelEngine::EventSystems

BREVIX_DEFINE_ENUM(OrmelEngine::EventSystems::PointerInputModule::FramePressState, OrmelEngine::kEngineImage,
                   OrmelEngine::EventSystems::kEventSystemsNamespace, "PointerInputModule+FramePressState")
{
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::PointerInputModule::FramePressState, Pressed);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::PointerInputModule::FramePressState, Released);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::PointerInputModule::FramePressState, PressedAndReleased);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::PointerInputModule::FramePressState, NotChanged);
}
