#pragma once
// OrmelEngine.EventSystems.PointerInputModule: the input module base of pointers. It keeps one
// PointerEventData per pointer (a touch's finger identifier, or a mouse button's negative
// identifier) for as long as the pointer lives, so the data holds the gesture's history: where
// it was pressed, what it presses and drags, its clicks. It turns touches and the three mouse
// buttons into that data with a raycast under each pointer, and holds the rules both concrete
// modules apply: hover, drag, and press and release (ProcessPress), which turn down and up into
// press, click, drag-start, drop and end-drag events.
//
// The data, the raycast list and the mouse state are reused from frame to frame: only a new
// pointer identifier or a new mouse button creates objects.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"

namespace OrmelEngine::EventSystems
{
struct PointerInputModule : BaseInputModule
{
    using InputButton = PointerEventData::InputButton;
    using PointerTable = brevix::Dictionary<int32_t, PointerEventData*>;

    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;
    static constexpr int32_t kFakeTouchesId = -4;
    // Presses on one target closer than this count as one more click.
    static constexpr float kClickWindow = 0.3f;

    enum class FramePressState : int32_t
    {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3
    };

    struct MouseButtonEventData : brevix::Object
    {
        FramePressState buttonState;
        PointerEventData* buttonData;

        void ctor() {}
        bool PressedThisFrame()
        {
            return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame()
        {
            return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
        }
        BREVIX_CLASS(MouseButtonEventData)
    };

    struct ButtonState : brevix::Object
    {
        InputButton m_Button;
        MouseButtonEventData* m_EventData;

        void ctor() {}
        InputButton get_button() { return m_Button; }
        void set_button(InputButton value) { m_Button = value; }
        MouseButtonEventData* get_eventData() { return m_EventData; }
        void set_eventData(MouseButtonEventData* value) { m_EventData = value; }
        BREVIX_CLASS(ButtonState)
    };

    struct MouseState : brevix::Object
    {
        brevix::List<ButtonState*>* m_TrackedButtons;

        void ctor() { m_TrackedButtons = brevix::List<ButtonState*>::Create(); }
        static MouseState* Create();
        bool AnyPressesThisFrame();
        bool AnyReleasesThisFrame();
        // The first entry of the button, made (with empty data) when there is none.
        ButtonState* GetButtonState(InputButton button);
        void SetButtonState(InputButton button, FramePressState stateForMouseButton, PointerEventData* data);
        BREVIX_CLASS(MouseState)
    };

    PointerTable* m_PointerData;
    MouseState* m_MouseState;

    void ctor();

    // True only when the entry was made now; data is the entry, or none when not made.
    bool GetPointerData(int32_t id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData* data);
    PointerEventData* GetLastPointerEventData(int32_t id);
    // The touch's data, raycast at its position; pressed when the entry is new or the touch
    // began, released when it ended or was cancelled.
    PointerEventData* GetTouchPointerEventData(Touch input, bool& pressed, bool& released);
    // The three mouse buttons' data sharing the left one's position, movement and hit.
    MouseState* GetMousePointerEventData();
    static void CopyFromTo(PointerEventData* from, PointerEventData* to);
    static FramePressState StateForMouseButton(int32_t buttonId);
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    void ProcessMove(PointerEventData* pointerEvent);
    void ProcessDrag(PointerEventData* pointerEvent);
    bool IsPointerOverGameObject(int32_t pointerId);
    void ClearSelection();
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent);
    brevix::String* ToString();

    // The press half of the rule; a touch enters what it lands on first.
    void ProcessPress(PointerEventData* data, GameObject* currentOverGo, bool enterFirst);
    // The release half, up to and including the end of a drag.
    void ProcessRelease(PointerEventData* data, GameObject* currentOverGo);
    // Raycasts under the data's position and keeps the first hit as its current raycast.
    void RaycastInto(PointerEventData* data);

    MouseState* CallGetMousePointerEventData();
    void CallProcessMove(PointerEventData* pointerEvent);
    void CallProcessDrag(PointerEventData* pointerEvent);
    BREVIX_CLASS(PointerInputModule)
};
} // namespace OrmelEngine::EventSystems

BREVIX_ENUM_DECL(OrmelEngine::EventSystems::PointerInputModule::FramePressState)
