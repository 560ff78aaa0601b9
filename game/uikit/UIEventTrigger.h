#pragma once
// UIEventTrigger: turns the event camera's messages on its object into lists of event
// delegates, so that scene data wires hover, press, selection, clicks and drags to handlers.
// While a list runs `current` names the trigger, and an event raised from inside one is
// dropped; `current` is put back when a handler throws (the exception goes on), so one failing
// handler cannot silence every trigger for the rest of the run.
#include "game/uikit/EventDelegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIEventTrigger : OrmelEngine::BrevixBehaviour
{
    static UIEventTrigger* current;

    EventDelegate::List* onHoverOver;
    EventDelegate::List* onHoverOut;
    EventDelegate::List* onPress;
    EventDelegate::List* onRelease;
    EventDelegate::List* onSelect;
    EventDelegate::List* onDeselect;
    EventDelegate::List* onClick;
    EventDelegate::List* onDoubleClick;
    EventDelegate::List* onDragOver;
    EventDelegate::List* onDragOut;

    void ctor();
    void OnHover(bool isOver);
    void OnPress(bool pressed);
    void OnSelect(bool selected);
    void OnClick();
    void OnDoubleClick();
    void OnDragOver(OrmelEngine::GameObject* dragged);
    void OnDragOut(OrmelEngine::GameObject* dragged);
    BREVIX_CLASS(UIEventTrigger)

private:
    void Run(EventDelegate::List* list);
};

// UIForwardEvents (legacy): re-sends the chosen messages, with their arguments, to `target`,
// no receiver required there.
struct UIForwardEvents : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::GameObject* target;
    bool onHover;
    bool onPress;
    bool onClick;
    bool onDoubleClick;
    bool onSelect;
    bool onDrag;
    bool onDrop;
    bool onSubmit;
    bool onScroll;

    void OnHover(bool isOver);
    void OnPress(bool pressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool selected);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnDrop(OrmelEngine::GameObject* go);
    void OnSubmit();
    void OnScroll(float delta);
    BREVIX_CLASS(UIForwardEvents)

private:
    void Forward(bool flag, const char16_t* message, brevix::Object* argument, bool withArgument);
};
} // namespace Game
