/*
 * Drives UI events from the mouse and from named input axes and buttons. UpdateModule keeps the
 * mouse position of this frame and the one before, and ShouldActivateModule compares the two, so
 * positions must be refreshed before activation is tested. Once active, Process runs the keyboard
 * side first and passes a "used" flag from one sender to the next, then handles the mouse whatever
 * that flag says. The two macro blocks at the end register the class and its nested enum with the
 * script runtime by name.
 */
#include "scriptapi/ui/eventsystems/StandaloneInputModule.h"

#include "platform/script_runtime/corlib/ObsoleteAttribute.h"

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace OrmelEngine::EventSystems
{
namespace standalonefile
{
// Shared by the get_inputMode accessor and the InputMode enum, so both carry the same deprecation
// message.
constexpr const char* kModeObsolete =
    "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";

// Input reports a 3D position; z is dropped because the movement test needs only the screen plane.
Vector2 MousePosition()
{
    const Vector3 position = Input::get_mousePosition();
    return Vector2{position.x, position.y};
}
// Asks the engine's own op_Equality instead of comparing raw pointers, so the engine's idea of
// being equal to null decides whether there is a selection.
bool IsNone(OrmelEngine::Object* value)
{
    return OrmelEngine::Object::op_Equality(value, nullptr);
}
} // namespace standalonefile

// The fields are filled before the base constructor runs, the order C# gives field initializers,
// so code reached from the base already sees the default names and rate.
void StandaloneInputModule::ctor()
{
    m_NextAction = 0.0f;
    m_LastMousePosition = Vector2{0.0f, 0.0f};
    m_MousePosition = Vector2{0.0f, 0.0f};
    m_HorizontalAxis = brevix::NewStringUtf8("Horizontal");
    m_VerticalAxis = brevix::NewStringUtf8("Vertical");
    m_SubmitButton = brevix::NewStringUtf8("Submit");
    m_CancelButton = brevix::NewStringUtf8("Cancel");
    m_InputActionsPerSecond = 10.0f;
    m_AllowActivationOnMobileDevice = false;
    PointerInputModule::ctor();
}

void StandaloneInputModule::UpdateModule()
{
    // The old position must be saved before the new one is read; in the other order both would be
    // equal and mouse movement could never activate the module.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = standalonefile::MousePosition();
}

bool StandaloneInputModule::IsModuleSupported()
{
    return m_AllowActivationOnMobileDevice || Input::get_mousePresent();
}

// The base class can veto activation. After that one sign of use is enough: submit or cancel going
// down, either axis off zero, the mouse having moved, or the left button going down. The movement
// test uses the squared length, which needs no root: a move of (3, 4) gives 25, and any value
// above 0 counts.
bool StandaloneInputModule::ShouldActivateModule()
{
    if (!BaseInputModule::ShouldActivateModule())
        return false;
    return Input::GetButtonDown(m_SubmitButton) || Input::GetButtonDown(m_CancelButton) ||
           !Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxis), 0.0f) ||
           !Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxis), 0.0f) ||
           (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f || Input::GetMouseButtonDown(0);
}

void StandaloneInputModule::ActivateModule()
{
    using standalonefile::IsNone;
    BaseInputModule::ActivateModule();
    // Both positions start out equal, so whatever the mouse did before activation does not count
    // as movement.
    m_MousePosition = standalonefile::MousePosition();
    m_LastMousePosition = m_MousePosition;
    EventSystem* system = brevix::NotNull(m_EventSystem);
    GameObject* toSelect = system->get_currentSelectedGameObject();
    // Picks the object to select in order of preference: the current selection, the last one, then
    // the system's first choice. If all three are empty, the empty value is still passed to
    // SetSelectedGameObject.
    if (IsNone(toSelect))
        toSelect = system->get_lastSelectedGameObject();
    if (IsNone(toSelect))
        toSelect = system->get_firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule()
{
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

// A used update event blocks move, submit and cancel; a used move blocks submit and cancel. The
// result of the submit step is dropped because nothing after it depends on it. With navigation
// events off, the update event is still sent but its result has no effect.
void StandaloneInputModule::Process()
{
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (brevix::NotNull(m_EventSystem)->get_sendNavigationEvents())
    {
        if (!usedEvent)
            usedEvent = SendMoveEventToSelectedObject();
        if (!usedEvent)
            SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

// Submit and cancel are tested independently, so both can go out in one frame, and a used submit
// does not hold back cancel. They share one event data object, whose used flag is read after both.
// With nothing selected it returns false before creating any data.
bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    EventSystem* system = brevix::NotNull(m_EventSystem);
    if (standalonefile::IsNone(system->get_currentSelectedGameObject()))
        return false;
    BaseEventData* data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton))
        ExecuteEvents::Execute<ISubmitHandler>(system->get_currentSelectedGameObject(), data,
                                               ExecuteEvents::get_submitHandler());
    // The submit handler may have moved the selection: cancel goes to what is selected now.
    if (Input::GetButtonDown(m_CancelButton))
        ExecuteEvents::Execute<ICancelHandler>(system->get_currentSelectedGameObject(), data,
                                               ExecuteEvents::get_cancelHandler());
    return data->get_used();
}

// A button going down on either axis passes at once; a held axis passes only when the time is
// strictly later than m_NextAction. This gives an instant first step, then a steady repeat.
bool StandaloneInputModule::AllowMoveEventProcessing(float time)
{
    return Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis) || time > m_NextAction;
}

Vector2 StandaloneInputModule::GetRawMoveVector()
{
    Vector2 move{Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis)};
    // A fresh press counts in full, whatever the axis has reached yet.
    if (Input::GetButtonDown(m_HorizontalAxis))
        move.x = move.x < 0.0f ? -1.0f : (move.x > 0.0f ? 1.0f : 0.0f);
    if (Input::GetButtonDown(m_VerticalAxis))
        move.y = move.y < 0.0f ? -1.0f : (move.y > 0.0f ? 1.0f : 0.0f);
    return move;
}

bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    // Unscaled time keeps navigation repeating at the same rate when the game's time scale is
    // changed or set to zero.
    const float time = Time::get_unscaledTime();
    if (!AllowMoveEventProcessing(time))
        return false;
    const Vector2 movement = GetRawMoveVector();
    AxisEventData* axisEventData = GetAxisEventData(movement.x, movement.y, kDefaultMoveDeadZone);
    // The test below reads the vector back from the event data, not from the raw input, so the
    // result after the dead zone decides whether a move is sent.
    const Vector2 moveVector = axisEventData->get_moveVector();
    if (!Mathf::Approximately(moveVector.x, 0.0f) || !Mathf::Approximately(moveVector.y, 0.0f))
        ExecuteEvents::Execute<IMoveHandler>(brevix::NotNull(m_EventSystem)->get_currentSelectedGameObject(),
                                             axisEventData, ExecuteEvents::get_moveHandler());
    // Sets the earliest time of the next repeat: at 10 actions per second, a move at 5.0 allows
    // the next one after 5.1. The timer is restarted even when the vector was zero and no event
    // went out.
    m_NextAction = time + 1.0f / m_InputActionsPerSecond;
    return axisEventData->get_used();
}

// Pressed and released cover all buttons, while movement and scrolling are read from the left
// button's data. When none of the four holds, ProcessMouseEvent returns early, so an idle mouse
// triggers no move or drag processing in that frame.
bool StandaloneInputModule::UseMouse(bool pressed, bool released, PointerEventData* pointerData)
{
    return pressed || released || pointerData->IsPointerMoving() || pointerData->IsScrolling();
}

void StandaloneInputModule::ProcessMouseEvent()
{
    MouseState* mouseData = CallGetMousePointerEventData();
    const bool pressed = mouseData->AnyPressesThisFrame();
    const bool released = mouseData->AnyReleasesThisFrame();
    MouseButtonEventData* leftButtonData = mouseData->GetButtonState(InputButton::Left)->get_eventData();
    if (!UseMouse(pressed, released, leftButtonData->buttonData))
        return;
    // Press handling comes before move and drag, so those already work with the press state of
    // this frame.
    ProcessMousePress(leftButtonData);
    CallProcessMove(leftButtonData->buttonData);
    CallProcessDrag(leftButtonData->buttonData);
    // Right and middle get press and drag handling but no move step: there is one cursor, and its
    // movement is handled once, through the left button's data.
    for (InputButton button : {InputButton::Right, InputButton::Middle})
    {
        MouseButtonEventData* buttonData = mouseData->GetButtonState(button)->get_eventData();
        ProcessMousePress(buttonData);
        CallProcessDrag(buttonData->buttonData);
    }
    PointerEventData* left = leftButtonData->buttonData;
    if (!Mathf::Approximately(left->get_scrollDelta().get_sqrMagnitude(), 0.0f))
    {
        // The scroll goes first to the object that GetEventHandler finds for what lies under the
        // pointer, and that object is where the hierarchy call starts.
        GameObject* scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left->get_pointerCurrentRaycast().m_GameObject);
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scrollHandler, left, ExecuteEvents::get_scrollHandler());
    }
}

// Sent on every Process call while something is selected, without any key being pressed. The
// returned flag lets a handler, such as a focused text field, keep navigation from acting on the
// same input.
bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    EventSystem* system = brevix::NotNull(m_EventSystem);
    if (standalonefile::IsNone(system->get_currentSelectedGameObject()))
        return false;
    BaseEventData* data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(system->get_currentSelectedGameObject(), data,
                                                   ExecuteEvents::get_updateSelectedHandler());
    return data->get_used();
}

void StandaloneInputModule::ProcessMousePress(MouseButtonEventData* data)
{
    PointerEventData* pointerEvent = data->buttonData;
    GameObject* currentOverGo = pointerEvent->get_pointerCurrentRaycast().m_GameObject;
    // Press and release are separate tests, not alternatives: a click that starts and ends within
    // one frame runs both, press first. The object under the pointer is read once, before any
    // handler can change the scene.
    if (data->PressedThisFrame())
        ProcessPress(pointerEvent, currentOverGo, false);
    if (data->ReleasedThisFrame())
    {
        ProcessRelease(pointerEvent, currentOverGo);
        // The hovered chain is rebuilt from scratch after a release.
        if (!OrmelEngine::Object::op_Equality(currentOverGo, pointerEvent->get_pointerEnter()))
        {
            // If the button went down over A and comes up over B with A still recorded as entered,
            // the null call first leaves A's chain and the second call enters B's. When both are
            // the same object, hover is left alone.
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
    }
}

// Registers members under string names that are separate from the C++ identifiers, so renaming a
// member means changing both. Parameter names are listed in declaration order.
BREVIX_DEFINE_CLASS(StandaloneInputModule, PointerInputModule, kEngineImage, kEventSystemsNamespace,
                    "StandaloneInputModule", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = StandaloneInputModule;
    using standalonefile::kModeObsolete;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Event/Standalone Input Module"}, {}, {}, {}});
    // These three hold state of the running module and are flagged as not serialized; the settings
    // after them go through StoredField instead.
    d.AddField("m_NextAction", &Self::m_NextAction, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_LastMousePosition", &Self::m_LastMousePosition, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_MousePosition", &Self::m_MousePosition, kFieldPrivate | kFieldNotSerialized);
    StoredField(d.AddField("m_HorizontalAxis", &Self::m_HorizontalAxis, kFieldPrivate), {});
    StoredField(d.AddField("m_VerticalAxis", &Self::m_VerticalAxis, kFieldPrivate), {});
    StoredField(d.AddField("m_SubmitButton", &Self::m_SubmitButton, kFieldPrivate), {});
    StoredField(d.AddField("m_CancelButton", &Self::m_CancelButton, kFieldPrivate), {});
    StoredField(d.AddField("m_InputActionsPerSecond", &Self::m_InputActionsPerSecond, kFieldPrivate), {});
    StoredField(d.AddField("m_AllowActivationOnMobileDevice", &Self::m_AllowActivationOnMobileDevice, kFieldPrivate),
                {});
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_inputMode>("get_inputMode", kProperty).customAttributes.push_back(ObsoleteFor(kModeObsolete));
    d.AddMethod<&Self::get_allowActivationOnMobileDevice>("get_allowActivationOnMobileDevice", kProperty);
    d.AddMethod<&Self::set_allowActivationOnMobileDevice>("set_allowActivationOnMobileDevice", kProperty, {"value"});
    d.AddMethod<&Self::get_inputActionsPerSecond>("get_inputActionsPerSecond", kProperty);
    d.AddMethod<&Self::set_inputActionsPerSecond>("set_inputActionsPerSecond", kProperty, {"value"});
    d.AddMethod<&Self::get_horizontalAxis>("get_horizontalAxis", kProperty);
    d.AddMethod<&Self::set_horizontalAxis>("set_horizontalAxis", kProperty, {"value"});
    d.AddMethod<&Self::get_verticalAxis>("get_verticalAxis", kProperty);
    d.AddMethod<&Self::set_verticalAxis>("set_verticalAxis", kProperty, {"value"});
    d.AddMethod<&Self::get_submitButton>("get_submitButton", kProperty);
    d.AddMethod<&Self::set_submitButton>("set_submitButton", kProperty, {"value"});
    d.AddMethod<&Self::get_cancelButton>("get_cancelButton", kProperty);
    d.AddMethod<&Self::set_cancelButton>("set_cancelButton", kProperty, {"value"});
    // These carry the virtual flag, unlike the private helpers further down, which are registered
    // as plain methods.
    d.AddMethod<&Self::UpdateModule>("UpdateModule", kOverride);
    d.AddMethod<&Self::IsModuleSupported>("IsModuleSupported", kOverride);
    d.AddMethod<&Self::ShouldActivateModule>("ShouldActivateModule", kOverride);
    d.AddMethod<&Self::ActivateModule>("ActivateModule", kOverride);
    d.AddMethod<&Self::DeactivateModule>("DeactivateModule", kOverride);
    d.AddMethod<&Self::Process>("Process", kOverride);
    d.AddMethod<&Self::SendSubmitEventToSelectedObject>("SendSubmitEventToSelectedObject", kMethodPrivate);
    d.AddMethod<&Self::AllowMoveEventProcessing>("AllowMoveEventProcessing", kMethodPrivate, {"time"});
    d.AddMethod<&Self::GetRawMoveVector>("GetRawMoveVector", kMethodPrivate);
    d.AddMethod<&Self::SendMoveEventToSelectedObject>("SendMoveEventToSelectedObject", kMethodPrivate);
    d.AddMethod<&Self::ProcessMouseEvent>("ProcessMouseEvent", kMethodPrivate);
    d.AddMethod<&Self::UseMouse>("UseMouse", kMethodPrivate | kMethodStatic, {"pressed", "released", "pointerData"});
    d.AddMethod<&Self::SendUpdateEventToSelectedObject>("SendUpdateEventToSelectedObject", kMethodPrivate);
    d.AddMethod<&Self::ProcessMousePress>("ProcessMousePress", kMethodPrivate, {"data"});
}
} // namespace OrmelEngine::EventSystems

// The plus sign in the name follows the .NET convention for a type nested in another.
BREVIX_DEFINE_ENUM(OrmelEngine::EventSystems::StandaloneInputModule::InputMode, OrmelEngine::kEngineImage,
                   OrmelEngine::EventSystems::kEventSystemsNamespace, "StandaloneInputModule+InputMode")
{
    d.AddAttribute(brevix::ObsoleteFor(OrmelEngine::EventSystems::standalonefile::kModeObsolete));
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::StandaloneInputModule::InputMode, Mouse);
    BREVIX_ENUM_VALUE(OrmelEngine::EventSystems::StandaloneInputModule::InputMode, Buttons);
}
