#pragma once
// UICenterOnChild: on the object whose children are a scroll view's items; whenever a drag of the
// view (or of one of its bars) ends, springs the view so that the item nearest the window's
// centre, allowing for the remaining momentum and paging one item on a long swipe, sits at the
// centre, and reports it. UICenterOnClick: on an item; a click centres it, through the
// UICenterOnChild above it when there is one, else directly on its panel.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"
#include "game/uikit/SpringPanel.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIScrollView;

struct UICenterOnChild : OrmelEngine::BrevixBehaviour
{
    struct OnCenterCallback : brevix::DelegateOf<void(OrmelEngine::GameObject*)>
    {
        BREVIX_CLASS(OnCenterCallback)
    };

    float springStrength;
    float nextPageThreshold;
    int32_t index;
    SpringPanel::OnFinished* onFinished;
    OnCenterCallback* onCenter;
    UIScrollView* mScrollView;
    OrmelEngine::GameObject* mCenteredObject;

    void ctor();
    OrmelEngine::GameObject* get_centeredObject() { return mCenteredObject; }
    void Recenter();
    void CenterOn(OrmelEngine::Transform* target);
    void OnEnable();
    void OnDisable();
    void OnValidate();
    BREVIX_CLASS(UICenterOnChild)

private:
    void OnDragFinished();
    void CenterOn(OrmelEngine::Transform* target, OrmelEngine::Vector3 panelCenter);
    OrmelEngine::Vector3 PanelCenter();
};

struct UICenterOnClick : OrmelEngine::BrevixBehaviour
{
    void OnClick();
    BREVIX_CLASS(UICenterOnClick)
};
} // namespace Game
