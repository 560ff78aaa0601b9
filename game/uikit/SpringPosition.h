#pragma once
// SpringPosition: pulls its object's position (world or local) towards a target with a
// frame-rate independent spring, keeps a scroll view above it in step when asked, and on arrival
// writes the target exactly, reports (with itself as `current`) and switches itself off. The
// arrival threshold is a share of the squared distance at the first step of a run.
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
struct UIScrollView;

struct SpringPosition : OrmelEngine::BrevixBehaviour
{
    struct OnFinished : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnFinished)
    };

    static SpringPosition* current;

    OrmelEngine::Vector3 target;
    float strength;
    bool worldSpace;
    bool ignoreTimeScale;
    bool updateScrollView;
    OnFinished* onFinished;
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* callWhenFinished;
    OrmelEngine::Transform* mTrans;
    float mThreshold;
    UIScrollView* mSv;

    void ctor();
    // The object's spring (added when it has none) with the target and strength and no listener;
    // a stopped spring starts a new run (its threshold worked out afresh), a running one keeps
    // its threshold.
    static SpringPosition* Begin(OrmelEngine::GameObject* go, OrmelEngine::Vector3 pos, float strength);
    void Start();
    void Update();
    // One step over the frame time given (the engine's frame time in Update).
    void Step(float delta);
    BREVIX_CLASS(SpringPosition)

protected:
    void NotifyListeners();
};
} // namespace Game
