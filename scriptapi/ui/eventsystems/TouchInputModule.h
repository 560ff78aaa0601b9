#pragma once
// OrmelEngine.EventSystems.TouchInputModule: every touch a pointer whose identifier is its
// finger identifier, raycast, pressed, released, hovered and dragged each frame, and forgotten
// when the touch ends or is cancelled. On a device without touch support it fakes one touch
// from the left mouse button (allowed there only on request). It sends no navigation, submit
// or cancel events.
#include <cstdint>

#include "scriptapi/ui/eventsystems/PointerInputModule.h"

namespace OrmelEngine::EventSystems
{
struct TouchInputModule : PointerInputModule
{
    Vector2 m_LastMousePosition;
    Vector2 m_MousePosition;
    bool m_AllowActivationOnStandalone;

    void ctor();
    bool get_allowActivationOnStandalone() { return m_AllowActivationOnStandalone; }
    void set_allowActivationOnStandalone(bool value) { m_AllowActivationOnStandalone = value; }

    void UpdateModule();
    bool IsModuleSupported();
    bool ShouldActivateModule();
    bool UseFakeInput();
    void Process();
    void FakeTouches();
    void ProcessTouchEvents();
    void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released);
    void DeactivateModule();
    brevix::String* ToString();
    BREVIX_CLASS(TouchInputModule)
};
} // namespace OrmelEngine::EventSystems
