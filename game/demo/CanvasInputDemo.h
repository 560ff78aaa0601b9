#pragma once
// The canvas input demo's scripts. CanvasInputTint is the target of an image's event trigger:
// the trigger's stored callbacks call Pressed, Released and Clicked, which tint the image (a
// darker shade on press, the clicked colour on click) and log "CanvasInput: <object> <event>
// <pointer>" so that the order of events can be read. CanvasInputDrag is a drag handler that
// moves its own rectangle by each drag's movement and logs the drag's start and end.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/ui/eventsystems/EventData.h"

namespace Demo
{
struct CanvasInputTint : OrmelEngine::BrevixBehaviour
{
    static constexpr float kPressedShade = 0.6f;

    // Stored: the colour a click leaves.
    OrmelEngine::Color clickedColor;

    void Pressed(OrmelEngine::EventSystems::BaseEventData* eventData);
    void Released(OrmelEngine::EventSystems::BaseEventData* eventData);
    void Clicked(OrmelEngine::EventSystems::BaseEventData* eventData);
    BREVIX_CLASS(CanvasInputTint)
};

struct CanvasInputDrag : OrmelEngine::BrevixBehaviour
{
    void OnBeginDrag(OrmelEngine::EventSystems::PointerEventData* eventData);
    void OnDrag(OrmelEngine::EventSystems::PointerEventData* eventData);
    void OnEndDrag(OrmelEngine::EventSystems::PointerEventData* eventData);
    BREVIX_CLASS(CanvasInputDrag)
};
} // namespace Demo
