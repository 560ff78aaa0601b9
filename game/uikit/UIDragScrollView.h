#pragma once
// UIDragScrollView: sits on a widget inside a scroll view and hands the event camera's press,
// drag and wheel events on to that view. It binds to the nearest scroll view above it when it
// starts, and again after every release while it is bound automatically, so an item moved to
// another list drives the new list from its next press; a view given by code stays bound.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIScrollView;

struct UIDragScrollView : OrmelEngine::BrevixBehaviour
{
    UIScrollView* scrollView;
    // Legacy name of `scrollView`, moved into it when enabled.
    UIScrollView* draggablePanel;
    OrmelEngine::Transform* mTrans;
    UIScrollView* mScroll;
    bool mAutoFind;
    bool mStarted;

    void OnEnable();
    void Start();
    void OnPress(bool pressed);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnScroll(float delta);
    BREVIX_CLASS(UIDragScrollView)

private:
    void FindScrollView();
};
} // namespace Game
