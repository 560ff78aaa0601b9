/*
 * Forwards each UI message, unchanged, to the delegate field of the matching name, and describes
 * the class to the script runtime. Every handler has the same shape: a null field means nobody
 * subscribed and the message is dropped, otherwise the field is invoked with the listener's own
 * game object first. The handlers keep no state between calls, so the delegate fields are all that
 * decides what happens. The descriptor at the end lists the same fields and handlers by name, so a
 * new event needs a field, a handler and an entry for each there.
 */
#include "game/uikit/UIEventListener.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/Exception.h"

namespace Game
{
// Repeated calls for one object yield the same component while it exists, so separate subscribers
// share its delegate fields; assigning a field outright instead of combining drops what others
// added.
UIEventListener* UIEventListener::Get(OrmelEngine::GameObject* go)
{
    brevix::NotNull(go);
    UIEventListener* listener = go->GetComponent<UIEventListener>();
    // The test goes through the engine object's own conversion to bool, not a plain pointer
    // comparison.
    if (!OrmelEngine::Object::op_Implicit(listener))
        listener = go->AddComponent<UIEventListener>();
    return listener;
}

void UIEventListener::OnSubmit()
{
    if (onSubmit != nullptr)
        onSubmit->Invoke(get_gameObject());
}

void UIEventListener::OnClick()
{
    if (onClick != nullptr)
        onClick->Invoke(get_gameObject());
}

void UIEventListener::OnDoubleClick()
{
    if (onDoubleClick != nullptr)
        onDoubleClick->Invoke(get_gameObject());
}

// Both values of the flag reach the same delegate, so a subscriber has to check it: OnHover(false)
// on object A invokes onHover with (A, false).
void UIEventListener::OnHover(bool isOver)
{
    if (onHover != nullptr)
        onHover->Invoke(get_gameObject(), isOver);
}

void UIEventListener::OnPress(bool isPressed)
{
    if (onPress != nullptr)
        onPress->Invoke(get_gameObject(), isPressed);
}

void UIEventListener::OnSelect(bool selected)
{
    if (onSelect != nullptr)
        onSelect->Invoke(get_gameObject(), selected);
}

void UIEventListener::OnScroll(float delta)
{
    if (onScroll != nullptr)
        onScroll->Invoke(get_gameObject(), delta);
}

void UIEventListener::OnDrag(OrmelEngine::Vector2 delta)
{
    if (onDrag != nullptr)
        onDrag->Invoke(get_gameObject(), delta);
}

void UIEventListener::OnDragOver()
{
    if (onDragOver != nullptr)
        onDragOver->Invoke(get_gameObject());
}

void UIEventListener::OnDragOut()
{
    if (onDragOut != nullptr)
        onDragOut->Invoke(get_gameObject());
}

// Two objects are passed on: the listener's own comes first, the one received with the message
// second.
void UIEventListener::OnDrop(OrmelEngine::GameObject* go)
{
    if (onDrop != nullptr)
        onDrop->Invoke(get_gameObject(), go);
}

void UIEventListener::OnKey(OrmelEngine::KeyCode key)
{
    if (onKey != nullptr)
        onKey->Invoke(get_gameObject(), key);
}

// Handlers are registered as private although the C++ struct leaves them public; Get alone is
// registered public and static.
BREVIX_DEFINE_CLASS(UIEventListener, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIEventListener", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIEventListener;
    d.AddField("parameter", &Self::parameter);
    d.AddField("onSubmit", &Self::onSubmit);
    d.AddField("onClick", &Self::onClick);
    d.AddField("onDoubleClick", &Self::onDoubleClick);
    d.AddField("onHover", &Self::onHover);
    d.AddField("onPress", &Self::onPress);
    d.AddField("onSelect", &Self::onSelect);
    d.AddField("onScroll", &Self::onScroll);
    d.AddField("onDrag", &Self::onDrag);
    d.AddField("onDragOver", &Self::onDragOver);
    d.AddField("onDragOut", &Self::onDragOut);
    d.AddField("onDrop", &Self::onDrop);
    d.AddField("onKey", &Self::onKey);
    d.AddMethod<&Self::Get>("Get", kMethodPublic | kMethodStatic, {"go"});
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kMethodPrivate);
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OnDoubleClick>("OnDoubleClick", kMethodPrivate);
    d.AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"isPressed"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"selected"});
    d.AddMethod<&Self::OnScroll>("OnScroll", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnDragOver>("OnDragOver", kMethodPrivate);
    d.AddMethod<&Self::OnDragOut>("OnDragOut", kMethodPrivate);
    d.AddMethod<&Self::OnDrop>("OnDrop", kMethodPrivate, {"go"});
    d.AddMethod<&Self::OnKey>("OnKey", kMethodPrivate, {"key"});
}

// The names join outer and nested type with a plus sign, matching the nesting in the struct.
BREVIX_DEFINE_DELEGATE(UIEventListener::VoidDelegate, kGameImage, "", "UIEventListener+VoidDelegate")
BREVIX_DEFINE_DELEGATE(UIEventListener::BoolDelegate, kGameImage, "", "UIEventListener+BoolDelegate")
BREVIX_DEFINE_DELEGATE(UIEventListener::FloatDelegate, kGameImage, "", "UIEventListener+FloatDelegate")
BREVIX_DEFINE_DELEGATE(UIEventListener::VectorDelegate, kGameImage, "", "UIEventListener+VectorDelegate")
BREVIX_DEFINE_DELEGATE(UIEventListener::ObjectDelegate, kGameImage, "", "UIEventListener+ObjectDelegate")
BREVIX_DEFINE_DELEGATE(UIEventListener::KeyCodeDelegate, kGameImage, "", "UIEventListener+KeyCodeDelegate")
} // namespace Game
