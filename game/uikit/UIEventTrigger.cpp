/*
 * Two script components that react to input messages arriving at their object. UIEventTrigger
 * sends each handler through Run, which executes one list of delegates and publishes the running
 * trigger in the static `current`. UIForwardEvents sends each handler through Forward, which
 * checks that message's switch and the target before sending the message on under the same name.
 * The class definitions at the end register fields and handlers by name with the script runtime;
 * Run and Forward stay unregistered.
 */
#include "game/uikit/UIEventTrigger.h"

#include "game/GameScripts.h"

namespace Game
{
UIEventTrigger* UIEventTrigger::current;

void UIEventTrigger::ctor()
{
    BrevixBehaviour::ctor();
    // The loop walks the addresses of the ten list fields, so the assignment reaches the members
    // themselves. A list field added to the class has to be named here too, or Run would pass
    // Execute a list that was not made here.
    for (EventDelegate::List** list : {&onHoverOver, &onHoverOut, &onPress, &onRelease, &onSelect, &onDeselect,
                                       &onClick, &onDoubleClick, &onDragOver, &onDragOut})
        *list = EventDelegate::NewList();
}

void UIEventTrigger::Run(EventDelegate::List* list)
{
    // `current` is shared by all triggers, so the test also drops events of other triggers: if a
    // click handler of A causes B to be selected, B's Run returns here and `current` still names
    // A.
    if (current != nullptr)
        return;
    // Declared after the early return, so a dropped nested call leaves the outer call's `current`
    // alone. The destructor runs on both normal exit and a throw from Execute.
    struct Reset
    {
        ~Reset() { UIEventTrigger::current = nullptr; }
    } reset;
    current = this;
    EventDelegate::Execute(list);
}

void UIEventTrigger::OnHover(bool isOver)
{
    Run(isOver ? onHoverOver : onHoverOut);
}

void UIEventTrigger::OnPress(bool pressed)
{
    Run(pressed ? onPress : onRelease);
}

void UIEventTrigger::OnSelect(bool selected)
{
    Run(selected ? onSelect : onDeselect);
}

void UIEventTrigger::OnClick()
{
    Run(onClick);
}

void UIEventTrigger::OnDoubleClick()
{
    Run(onDoubleClick);
}

// The dragged object is not passed on; handlers in the list learn only which trigger fired,
// through `current`.
void UIEventTrigger::OnDragOver(OrmelEngine::GameObject*)
{
    Run(onDragOver);
}

void UIEventTrigger::OnDragOut(OrmelEngine::GameObject*)
{
    Run(onDragOut);
}

// `withArgument` is separate from `argument` because null is a valid argument: OnDrop with a null
// object still sends the one-argument form, while OnClick sends the form without any.
void UIForwardEvents::Forward(bool flag, const char16_t* message, brevix::Object* argument, bool withArgument)
{
    if (!flag || !OrmelEngine::Object::op_Implicit(target))
        return;
    if (withArgument)
        target->SendMessage(brevix::Intern(message), argument, OrmelEngine::SendMessageOptions::DontRequireReceiver);
    else
        target->SendMessage(brevix::Intern(message), OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

void UIForwardEvents::OnHover(bool isOver)
{
    Forward(onHover, u"OnHover", brevix::BoxValue(isOver), true);
}

void UIForwardEvents::OnPress(bool pressed)
{
    Forward(onPress, u"OnPress", brevix::BoxValue(pressed), true);
}

void UIForwardEvents::OnClick()
{
    Forward(onClick, u"OnClick", nullptr, false);
}

void UIForwardEvents::OnDoubleClick()
{
    Forward(onDoubleClick, u"OnDoubleClick", nullptr, false);
}

void UIForwardEvents::OnSelect(bool selected)
{
    Forward(onSelect, u"OnSelect", brevix::BoxValue(selected), true);
}

void UIForwardEvents::OnDrag(OrmelEngine::Vector2 delta)
{
    Forward(onDrag, u"OnDrag", brevix::BoxValue(delta), true);
}

void UIForwardEvents::OnDrop(OrmelEngine::GameObject* go)
{
    Forward(onDrop, u"OnDrop", go, true);
}

void UIForwardEvents::OnSubmit()
{
    Forward(onSubmit, u"OnSubmit", nullptr, false);
}

void UIForwardEvents::OnScroll(float delta)
{
    Forward(onScroll, u"OnScroll", brevix::BoxValue(delta), true);
}

BREVIX_DEFINE_CLASS(UIEventTrigger, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIEventTrigger", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIEventTrigger;
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("onHoverOver", &Self::onHoverOver);
    d.AddField("onHoverOut", &Self::onHoverOut);
    d.AddField("onPress", &Self::onPress);
    d.AddField("onRelease", &Self::onRelease);
    d.AddField("onSelect", &Self::onSelect);
    d.AddField("onDeselect", &Self::onDeselect);
    d.AddField("onClick", &Self::onClick);
    d.AddField("onDoubleClick", &Self::onDoubleClick);
    d.AddField("onDragOver", &Self::onDragOver);
    d.AddField("onDragOut", &Self::onDragOut);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"selected"});
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OnDoubleClick>("OnDoubleClick", kMethodPrivate);
    d.AddMethod<&Self::OnDragOver>("OnDragOver", kMethodPrivate, {"dragged"});
    d.AddMethod<&Self::OnDragOut>("OnDragOut", kMethodPrivate, {"dragged"});
}

// No constructor is registered here, unlike UIEventTrigger, which has lists to make.
BREVIX_DEFINE_CLASS(UIForwardEvents, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIForwardEvents",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIForwardEvents;
    d.AddField("target", &Self::target);
    d.AddField("onHover", &Self::onHover);
    d.AddField("onPress", &Self::onPress);
    d.AddField("onClick", &Self::onClick);
    d.AddField("onDoubleClick", &Self::onDoubleClick);
    d.AddField("onSelect", &Self::onSelect);
    d.AddField("onDrag", &Self::onDrag);
    d.AddField("onDrop", &Self::onDrop);
    d.AddField("onSubmit", &Self::onSubmit);
    d.AddField("onScroll", &Self::onScroll);
    d.AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OnDoubleClick>("OnDoubleClick", kMethodPrivate);
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"selected"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnDrop>("OnDrop", kMethodPrivate, {"go"});
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kMethodPrivate);
    d.AddMethod<&Self::OnScroll>("OnScroll", kMethodPrivate, {"delta"});
}
} // namespace Game
