#pragma once
// UIEventListener: hands the event camera's messages on an object to callable lists that code
// adds to, each called with the listener's object (and the message's argument where it has
// one), earliest added first. `Get` fetches an object's listener, adding one on first use.
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIEventListener : OrmelEngine::BrevixBehaviour
{
    struct VoidDelegate : brevix::DelegateOf<void(OrmelEngine::GameObject*)>
    {
        BREVIX_CLASS(VoidDelegate)
    };
    struct BoolDelegate : brevix::DelegateOf<void(OrmelEngine::GameObject*, bool)>
    {
        BREVIX_CLASS(BoolDelegate)
    };
    struct FloatDelegate : brevix::DelegateOf<void(OrmelEngine::GameObject*, float)>
    {
        BREVIX_CLASS(FloatDelegate)
    };
    struct VectorDelegate : brevix::DelegateOf<void(OrmelEngine::GameObject*, OrmelEngine::Vector2)>
    {
        BREVIX_CLASS(VectorDelegate)
    };
    struct ObjectDelegate : brevix::DelegateOf<void(OrmelEngine::GameObject*, OrmelEngine::GameObject*)>
    {
        BREVIX_CLASS(ObjectDelegate)
    };
    struct KeyCodeDelegate : brevix::DelegateOf<void(OrmelEngine::GameObject*, OrmelEngine::KeyCode)>
    {
        BREVIX_CLASS(KeyCodeDelegate)
    };

    // A free value for the subscriber; the listener never reads it.
    brevix::Object* parameter;
    VoidDelegate* onSubmit;
    VoidDelegate* onClick;
    VoidDelegate* onDoubleClick;
    BoolDelegate* onHover;
    BoolDelegate* onPress;
    BoolDelegate* onSelect;
    FloatDelegate* onScroll;
    VectorDelegate* onDrag;
    VoidDelegate* onDragOver;
    VoidDelegate* onDragOut;
    ObjectDelegate* onDrop;
    KeyCodeDelegate* onKey;

    static UIEventListener* Get(OrmelEngine::GameObject* go);
    // Adds a callable to the end of one of the lists.
    template <class D>
    static void Add(D*& list, D* callable)
    {
        list = static_cast<D*>(brevix::Delegate::Combine(list, callable));
    }

    void OnSubmit();
    void OnClick();
    void OnDoubleClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool selected);
    void OnScroll(float delta);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnDragOver();
    void OnDragOut();
    void OnDrop(OrmelEngine::GameObject* go);
    void OnKey(OrmelEngine::KeyCode key);
    BREVIX_CLASS(UIEventListener)
};
} // namespace Game
