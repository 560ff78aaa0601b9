#pragma once
// SpringPanel: glides its panel's object to a local position with a frame-rate independent
// spring on unscaled time, shifting the clip offset the other way so that the clip window keeps
// its place on screen, keeps a scroll view on the same object's bars in step, and calls its
// callback once on arrival (with itself as `current`).
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIPanel;
struct UIScrollView;

struct SpringPanel : OrmelEngine::BrevixBehaviour
{
    struct OnFinished : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnFinished)
    };

    static SpringPanel* current;

    OrmelEngine::Vector3 target;
    float strength;
    OnFinished* onFinished;
    UIPanel* mPanel;
    OrmelEngine::Transform* mTrans;
    UIScrollView* mDrag;

    void ctor();
    // The object's spring (added when it has none), retargeted, its callback dropped, enabled.
    static SpringPanel* Begin(OrmelEngine::GameObject* go, OrmelEngine::Vector3 pos, float strength);
    void Start();
    void Update();
    // One step over the frame's unscaled time (virtual through the class).
    void AdvanceTowardsPosition();
    void CallAdvanceTowardsPosition();
    BREVIX_CLASS(SpringPanel)
};
} // namespace Game
