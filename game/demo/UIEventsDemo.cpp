/*
 * Turns each message sent to the button into one log line. The handlers build the text, with the
 * argument where there is one, and pass it to Note, which puts the object's name in front. OnPress
 * is the one handler that also changes something on screen.
 */
#include "game/demo/UIEventsDemo.h"

#include <cmath>
#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace uieventsdemo
{
// Takes the base Object, and gives "none" for one that tests false, so a dragged object that is
// missing still yields a full line.
std::string NameOf(OrmelEngine::Object* o)
{
    return OrmelEngine::Object::op_Implicit(o) ? brevix::ToUtf8(o->get_name()) : std::string("none");
}
} // namespace uieventsdemo

// The name in front is that of the object receiving the message: "Card" dropped on "Slot" logs
// "UIEventsDemo: Slot OnDrop Card".
void UIEventsDemoButton::Note(const std::string& message)
{
    OrmelEngine::Debug::Log(
        brevix::NewStringUtf8("UIEventsDemo: " + uieventsdemo::NameOf(get_gameObject()) + " " + message));
}

void UIEventsDemoButton::OnPress(bool pressed)
{
    BREVIX_FRAME(UIEventsDemoButton, "OnPress");
    // The colour is chosen from the argument and not toggled, so a repeated message cannot leave
    // the two colours swapped. Without a widget only the tint is skipped.
    if (OrmelEngine::Object::op_Implicit(widget))
        widget->set_color(pressed ? pressedColor : normalColor);
    Note(pressed ? "OnPress true" : "OnPress false");
}

void UIEventsDemoButton::OnClick()
{
    Note("OnClick");
}

void UIEventsDemoButton::OnDoubleClick()
{
    Note("OnDoubleClick");
}

void UIEventsDemoButton::OnSelect(bool selected)
{
    Note(selected ? "OnSelect true" : "OnSelect false");
}

void UIEventsDemoButton::OnDragStart()
{
    Note("OnDragStart");
}

void UIEventsDemoButton::OnDragOver(OrmelEngine::GameObject* dragged)
{
    Note("OnDragOver " + uieventsdemo::NameOf(dragged));
}

void UIEventsDemoButton::OnDragOut(OrmelEngine::GameObject* dragged)
{
    Note("OnDragOut " + uieventsdemo::NameOf(dragged));
}

void UIEventsDemoButton::OnDrag(OrmelEngine::Vector2 delta)
{
    // lround goes to the nearest whole number, halves away from zero: a delta of (2.5, -0.4) logs
    // "OnDrag 3 0". Slow movement can therefore log "0 0", and the logged steps need not add up to
    // the real way.
    Note("OnDrag " + std::to_string((int)std::lround(delta.x)) + " " + std::to_string((int)std::lround(delta.y)));
}

void UIEventsDemoButton::OnDragEnd()
{
    Note("OnDragEnd");
}

void UIEventsDemoButton::OnDrop(OrmelEngine::GameObject* dragged)
{
    Note("OnDrop " + uieventsdemo::NameOf(dragged));
}

void UIEventsDemoButton::OnKey(OrmelEngine::KeyCode key)
{
    // Logs the key code's number, not the key's name.
    Note("OnKey " + std::to_string((int)key));
}

// Handlers are registered under the message names they answer to, so a new one needs its entry
// here as well. Note has none, because only the C++ handlers call it.
BREVIX_DEFINE_CLASS(UIEventsDemoButton, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIEventsDemoButton",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIEventsDemoButton;
    d.AddField("widget", &Self::widget);
    d.AddField("normalColor", &Self::normalColor);
    d.AddField("pressedColor", &Self::pressedColor);
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OnDoubleClick>("OnDoubleClick", kMethodPrivate);
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"selected"});
    d.AddMethod<&Self::OnDragStart>("OnDragStart", kMethodPrivate);
    d.AddMethod<&Self::OnDragOver>("OnDragOver", kMethodPrivate, {"dragged"});
    d.AddMethod<&Self::OnDragOut>("OnDragOut", kMethodPrivate, {"dragged"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnDragEnd>("OnDragEnd", kMethodPrivate);
    d.AddMethod<&Self::OnDrop>("OnDrop", kMethodPrivate, {"dragged"});
    d.AddMethod<&Self::OnKey>("OnKey", kMethodPrivate, {"key"});
}
} // namespace Demo
