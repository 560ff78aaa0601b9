/*
 * Answers pointer events by tinting an image or moving a rectangle, and logs them in the order
 * they arrive. The tint methods take the general event data type, because the trigger's callbacks
 * pass that, while the drag methods are reached through the event system's drag interfaces. Both
 * scripts share one log helper, which adds the pointer id when the event has one.
 */
#include "game/demo/CanvasInputDemo.h"

#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/ui/Graphic.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace Demo
{
namespace canvasinputdemo
{
using OrmelEngine::EventSystems::BaseEventData;
using OrmelEngine::EventSystems::PointerEventData;

void Log(OrmelEngine::Component* self, const char* event, BaseEventData* eventData)
{
    std::string line = "CanvasInput: " + brevix::ToUtf8(self->get_name()) + " " + event;
    // The type is tested before the cast, since static_cast checks nothing at run time. An event
    // without a pointer gives a line that ends after the event name.
    if (brevix::IsInstanceOf(eventData, PointerEventData::StaticClass()))
        line += " " + std::to_string(static_cast<PointerEventData*>(eventData)->get_pointerId());
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(line));
}

void Tint(OrmelEngine::Component* self, OrmelEngine::Color colour)
{
    if (auto* graphic = self->GetComponent<OrmelEngine::UI::Graphic>(); OrmelEngine::Object::op_Implicit(graphic))
        graphic->set_color(colour);
}
} // namespace canvasinputdemo

void CanvasInputTint::Pressed(OrmelEngine::EventSystems::BaseEventData* eventData)
{
    BREVIX_FRAME(CanvasInputTint, "Pressed");
    canvasinputdemo::Log(this, "down", eventData);
    const OrmelEngine::Color shade{kPressedShade, kPressedShade, kPressedShade, 1.0f};
    if (auto* graphic = GetComponent<OrmelEngine::UI::Graphic>(); OrmelEngine::Object::op_Implicit(graphic))
    {
        // The shade multiplies the current colour and keeps its alpha. Released does not undo it,
        // so the shade stays until a click sets clickedColor: two presses without a click take a
        // channel from 1 to 0.6 and then to 0.36.
        const OrmelEngine::Color now = graphic->get_color();
        graphic->set_color(OrmelEngine::Color{now.r * shade.r, now.g * shade.g, now.b * shade.b, now.a});
    }
}

void CanvasInputTint::Released(OrmelEngine::EventSystems::BaseEventData* eventData)
{
    BREVIX_FRAME(CanvasInputTint, "Released");
    canvasinputdemo::Log(this, "up", eventData);
}

void CanvasInputTint::Clicked(OrmelEngine::EventSystems::BaseEventData* eventData)
{
    BREVIX_FRAME(CanvasInputTint, "Clicked");
    canvasinputdemo::Log(this, "click", eventData);
    // Replaces the whole colour, alpha included, whatever shade the press left.
    canvasinputdemo::Tint(this, clickedColor);
}

void CanvasInputDrag::OnBeginDrag(OrmelEngine::EventSystems::PointerEventData* eventData)
{
    BREVIX_FRAME(CanvasInputDrag, "OnBeginDrag");
    canvasinputdemo::Log(this, "begin-drag", eventData);
}

void CanvasInputDrag::OnDrag(OrmelEngine::EventSystems::PointerEventData* eventData)
{
    BREVIX_FRAME(CanvasInputDrag, "OnDrag");
    // The overlay canvas is unscaled: a screen pixel is a canvas unit.
    auto* rect = OrmelEngine::SoftCast<OrmelEngine::RectTransform>(get_transform());
    // The movement is added to the present position, so the rectangle keeps its offset from the
    // pointer: (10, 5) with a delta of (3, -2) becomes (13, 3). An object with a plain transform
    // stays where it is.
    if (rect != nullptr)
        rect->set_anchoredPosition(rect->get_anchoredPosition() + eventData->get_delta());
}

void CanvasInputDrag::OnEndDrag(OrmelEngine::EventSystems::PointerEventData* eventData)
{
    BREVIX_FRAME(CanvasInputDrag, "OnEndDrag");
    canvasinputdemo::Log(this, "end-drag", eventData);
}

BREVIX_DEFINE_CLASS(CanvasInputTint, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasInputTint",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasInputTint;
    d.AddField("clickedColor", &Self::clickedColor);
    d.AddMethod<&Self::Pressed>("Pressed", kMethodPublic, {"eventData"});
    d.AddMethod<&Self::Released>("Released", kMethodPublic, {"eventData"});
    d.AddMethod<&Self::Clicked>("Clicked", kMethodPublic, {"eventData"});
}

BREVIX_DEFINE_CLASS(CanvasInputDrag, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasInputDrag",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasInputDrag;
    // Virtual lets the interface calls reach these methods, final stops a subclass from overriding
    // them, and a new slot keeps them from replacing an inherited method of the same name.
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    // The interfaces are what mark the script as a drag handler; each one needs its method
    // described below.
    d.AddInterface(OrmelEngine::EventSystems::IBeginDragHandler::StaticClass());
    d.AddInterface(OrmelEngine::EventSystems::IDragHandler::StaticClass());
    d.AddInterface(OrmelEngine::EventSystems::IEndDragHandler::StaticClass());
    d.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnEndDrag>("OnEndDrag", kImplementation, {"eventData"});
}
} // namespace Demo
