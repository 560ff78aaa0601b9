/*
 * Turns touches into pointer events, or imitates a single touch with the left mouse button where
 * the device has no touch support. UseFakeInput makes that choice, and activation, processing and
 * the debug text all follow it. Both paths meet in ProcessTouchPress, which handles press and
 * release; move and drag follow only while the finger or button is down.
 */
#include "scriptapi/ui/eventsystems/TouchInputModule.h"

#include <string>

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace OrmelEngine::EventSystems
{
namespace touchmodulefile
{
Vector2 MousePosition()
{
    const Vector3 position = Input::get_mousePosition();
    return Vector2{position.x, position.y};
}
} // namespace touchmodulefile

void TouchInputModule::ctor()
{
    m_LastMousePosition = Vector2{0.0f, 0.0f};
    m_MousePosition = Vector2{0.0f, 0.0f};
    m_AllowActivationOnStandalone = false;
    PointerInputModule::ctor();
}

// Shifts the current position into the last one before reading anew. Only the mouse branch of
// ShouldActivateModule uses the difference; real touches are judged by their phase.
void TouchInputModule::UpdateModule()
{
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = touchmodulefile::MousePosition();
}

// Without touch support the module is available only when the standalone setting is on, and it
// then runs on faked touches.
bool TouchInputModule::IsModuleSupported()
{
    return m_AllowActivationOnStandalone || Input::get_touchSupported();
}

// Asked anew on each call and not cached, so every caller follows what Input reports at that
// moment.
bool TouchInputModule::UseFakeInput()
{
    return !Input::get_touchSupported();
}

bool TouchInputModule::ShouldActivateModule()
{
    if (!BaseInputModule::ShouldActivateModule())
        return false;
    // With faked input, a left press or any mouse movement since the last update is enough to
    // activate.
    if (UseFakeInput())
        return Input::GetMouseButtonDown(0) || (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f;
    for (int32_t i = 0; i < Input::get_touchCount(); ++i)
    {
        const TouchPhase phase = Input::GetTouch(i).get_phase();
        // A finger that is down activates the module, even if it rests still. A frame whose
        // touches are all in other phases, such as ended, does not.
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary)
            return true;
    }
    return false;
}

void TouchInputModule::Process()
{
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

void TouchInputModule::FakeTouches()
{
    MouseButtonEventData* left = CallGetMousePointerEventData()->GetButtonState(InputButton::Left)->get_eventData();
    // A finger has no travel before it lands, so mouse movement made up to the press is cleared
    // and does not count towards a drag.
    if (left->PressedThisFrame())
        left->buttonData->set_delta(Vector2{0.0f, 0.0f});
    ProcessTouchPress(left->buttonData, left->PressedThisFrame(), left->ReleasedThisFrame());
    // The button is no longer held on the release frame, so move and drag are skipped there, just
    // as ProcessTouchEvents skips them for a released touch. Moving the mouse with no button down
    // produces neither.
    if (Input::GetMouseButton(0))
    {
        CallProcessMove(left->buttonData);
        CallProcessDrag(left->buttonData);
    }
}

void TouchInputModule::ProcessTouchEvents()
{
    for (int32_t i = 0; i < Input::get_touchCount(); ++i)
    {
        bool pressed = false, released = false;
        // Fills pressed and released by reference; each touch has its own pointer data, so several
        // fingers are handled independently within one frame.
        PointerEventData* pointer = GetTouchPointerEventData(Input::GetTouch(i), pressed, released);
        ProcessTouchPress(pointer, pressed, released);
        if (!released)
        {
            CallProcessMove(pointer);
            CallProcessDrag(pointer);
        }
        else
        {
            // The next touch of that finger starts with fresh data and click count.
            RemovePointerData(pointer);
        }
    }
}

// Press and release may both be set for a tap shorter than a frame, and the press is then handled
// first.
void TouchInputModule::ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released)
{
    GameObject* currentOverGo = pointerEvent->get_pointerCurrentRaycast().m_GameObject;
    if (pressed)
        ProcessPress(pointerEvent, currentOverGo, true);
    if (released)
    {
        ProcessRelease(pointerEvent, currentOverGo);
        // A lifted finger hovers nothing: only the nearest exit handler up the chain hears it.
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(pointerEvent->get_pointerEnter(), pointerEvent,
                                                             ExecuteEvents::get_pointerExitHandler());
        // Cleared only after the exit event, which needs the entered object as its starting point;
        // afterwards the data no longer refers to an object the finger has left.
        pointerEvent->set_pointerEnter(nullptr);
    }
}

void TouchInputModule::DeactivateModule()
{
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

// With faked input, lists at most the left mouse pointer, and just the heading if that has no data
// yet. With touch, it adds one line per stored pointer, its id first, such as "[0, ...]" for id 0.
brevix::String* TouchInputModule::ToString()
{
    std::string text = UseFakeInput() ? "Input: Faked\n" : "Input: Touch\n";
    if (UseFakeInput())
    {
        if (PointerEventData* pointer = GetLastPointerEventData(kMouseLeftId))
            text += brevix::ToUtf8(pointer->ToString()) + "\n";
    }
    else
    {
        for (auto entry : *m_PointerData)
            text += "[" + std::to_string(entry.key) + ", " + brevix::ToUtf8(brevix::NotNull(entry.value)->ToString()) +
                    "]\n";
    }
    return brevix::NewStringUtf8(text);
}

// Registers the class with the runtime by name. The two mouse positions are flagged as not
// serialized, while the standalone setting goes through StoredField.
BREVIX_DEFINE_CLASS(TouchInputModule, PointerInputModule, kEngineImage, kEventSystemsNamespace, "TouchInputModule",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = TouchInputModule;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Event/Touch Input Module"}, {}, {}, {}});
    d.AddField("m_LastMousePosition", &Self::m_LastMousePosition, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_MousePosition", &Self::m_MousePosition, kFieldPrivate | kFieldNotSerialized);
    StoredField(d.AddField("m_AllowActivationOnStandalone", &Self::m_AllowActivationOnStandalone, kFieldPrivate), {});
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_allowActivationOnStandalone>("get_allowActivationOnStandalone", kProperty);
    d.AddMethod<&Self::set_allowActivationOnStandalone>("set_allowActivationOnStandalone", kProperty, {"value"});
    d.AddMethod<&Self::UpdateModule>("UpdateModule", kOverride);
    d.AddMethod<&Self::IsModuleSupported>("IsModuleSupported", kOverride);
    d.AddMethod<&Self::UseFakeInput>("UseFakeInput", kMethodPrivate);
    d.AddMethod<&Self::ShouldActivateModule>("ShouldActivateModule", kOverride);
    d.AddMethod<&Self::Process>("Process", kOverride);
    d.AddMethod<&Self::FakeTouches>("FakeTouches", kMethodPrivate);
    d.AddMethod<&Self::ProcessTouchEvents>("ProcessTouchEvents", kMethodPrivate);
    d.AddMethod<&Self::ProcessTouchPress>("ProcessTouchPress", kMethodPrivate, {"pointerEvent", "pressed", "released"});
    d.AddMethod<&Self::DeactivateModule>("DeactivateModule", kOverride);
    d.AddMethod<&Self::ToString>("ToString", kOverride);
}
} // namespace OrmelEngine::EventSystems
