#pragma once
// OrmelEngine.EventSystems.StandaloneInputModule: the mouse, and keyboard or joystick navigation
// through the input settings' named axes and buttons. Each frame the selected object hears
// update-selected; then, with navigation events on and unless that was used, a move (repeated
// at a fixed rate while an axis is held) or submit and cancel; then the three mouse buttons are
// processed as pointers. It takes part where a mouse is present, or on a touch device when
// allowed to.
#include <cstdint>

#include "scriptapi/ui/eventsystems/PointerInputModule.h"

namespace OrmelEngine::EventSystems
{
struct StandaloneInputModule : PointerInputModule
{
    enum class InputMode : int32_t
    {
        Mouse = 0,
        Buttons = 1
    };

    float m_NextAction;
    Vector2 m_LastMousePosition;
    Vector2 m_MousePosition;
    brevix::String* m_HorizontalAxis;
    brevix::String* m_VerticalAxis;
    brevix::String* m_SubmitButton;
    brevix::String* m_CancelButton;
    float m_InputActionsPerSecond;
    bool m_AllowActivationOnMobileDevice;

    void ctor();
    InputMode get_inputMode() { return InputMode::Mouse; }
    bool get_allowActivationOnMobileDevice() { return m_AllowActivationOnMobileDevice; }
    void set_allowActivationOnMobileDevice(bool value) { m_AllowActivationOnMobileDevice = value; }
    float get_inputActionsPerSecond() { return m_InputActionsPerSecond; }
    void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    brevix::String* get_horizontalAxis() { return m_HorizontalAxis; }
    void set_horizontalAxis(brevix::String* value) { m_HorizontalAxis = value; }
    brevix::String* get_verticalAxis() { return m_VerticalAxis; }
    void set_verticalAxis(brevix::String* value) { m_VerticalAxis = value; }
    brevix::String* get_submitButton() { return m_SubmitButton; }
    void set_submitButton(brevix::String* value) { m_SubmitButton = value; }
    brevix::String* get_cancelButton() { return m_CancelButton; }
    void set_cancelButton(brevix::String* value) { m_CancelButton = value; }

    void UpdateModule();
    bool IsModuleSupported();
    bool ShouldActivateModule();
    void ActivateModule();
    void DeactivateModule();
    void Process();

    bool SendSubmitEventToSelectedObject();
    bool AllowMoveEventProcessing(float time);
    Vector2 GetRawMoveVector();
    bool SendMoveEventToSelectedObject();
    void ProcessMouseEvent();
    static bool UseMouse(bool pressed, bool released, PointerEventData* pointerData);
    bool SendUpdateEventToSelectedObject();
    void ProcessMousePress(MouseButtonEventData* data);
    BREVIX_CLASS(StandaloneInputModule)
};
} // namespace OrmelEngine::EventSystems

BREVIX_ENUM_DECL(OrmelEngine::EventSystems::StandaloneInputModule::InputMode)
