/*
 * Moves a panel's transform a step per frame until it reaches a target, then disables itself and
 * runs a callback. Begin sets up a run, and Update goes through CallAdvanceTowardsPosition so that
 * a script override of the step is used. A step moves the transform, passes the opposite shift to
 * the clip offset, refreshes the scroll bars and reports last, so listeners see the finished
 * state.
 */
#include "game/uikit/SpringPanel.h"

#include "game/GameScripts.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/VEXAMath.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
SpringPanel* SpringPanel::current;

void SpringPanel::ctor()
{
    BrevixBehaviour::ctor();
    strength = 10.0f;
}

// `go` must not be null. Each call drops the earlier callback, so a caller sets onFinished on the
// returned component afterwards.
SpringPanel* SpringPanel::Begin(OrmelEngine::GameObject* go, OrmelEngine::Vector3 pos, float strength)
{
    SpringPanel* sp = brevix::NotNull(go)->GetComponent<SpringPanel>();
    if (!OrmelEngine::Object::op_Implicit(sp))
        sp = go->AddComponent<SpringPanel>();
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    sp->set_enabled(true);
    return sp;
}

void SpringPanel::Start()
{
    mPanel = GetComponent<UIPanel>();
    mDrag = GetComponent<UIScrollView>();
    mTrans = get_transform();
}

void SpringPanel::Update()
{
    CallAdvanceTowardsPosition();
}

void SpringPanel::AdvanceTowardsPosition()
{
    using OrmelEngine::Vector3;
    // A step can come before Start has run; calling it here fills the panel and scroll view fields
    // along with the transform.
    if (!OrmelEngine::Object::op_Implicit(mTrans))
        Start();
    const float delta = OrmelEngine::Time::get_unscaledDeltaTime();
    bool finished = false;
    const Vector3 before = mTrans->get_localPosition();
    Vector3 after = Vector3::Lerp(before, target, VEXAMath::SpringLerp(strength, delta));
    // The limit is on the squared distance, so 0.01 means closer than 0.1 units. Lerp alone only
    // nears the target, so the remainder is snapped.
    if ((after - target).get_sqrMagnitude() < 0.01f)
    {
        after = target;
        // Comes before the callback, so a callback that calls Begin on this object can enable it
        // again for a new run.
        set_enabled(false);
        finished = true;
    }
    mTrans->set_localPosition(after);
    // Measured after the snap, so the clip offset gets the final jump too: a move of x from 0 to
    // 30 takes 30 off clipOffset.x.
    const Vector3 offset = after - before;
    if (OrmelEngine::Object::op_Implicit(mPanel))
    {
        OrmelEngine::Vector2 co = mPanel->get_clipOffset();
        co.x -= offset.x;
        co.y -= offset.y;
        mPanel->set_clipOffset(co);
    }
    if (OrmelEngine::Object::op_Implicit(mDrag))
        mDrag->CallUpdateScrollbars(false);
    if (finished && onFinished != nullptr)
    {
        // When a spring finishes inside another spring's callback, `current` goes back to the
        // outer one, also on a throw.
        SpringPanel* previous = current;
        current = this;
        try
        {
            onFinished->Invoke();
        }
        catch (...)
        {
            current = previous;
            throw;
        }
        current = previous;
    }
}

void SpringPanel::CallAdvanceTowardsPosition()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(SpringPanel, "AdvanceTowardsPosition", 0));
}

BREVIX_DEFINE_DELEGATE(SpringPanel::OnFinished, kGameImage, "", "SpringPanel+OnFinished")

BREVIX_DEFINE_CLASS(SpringPanel, OrmelEngine::BrevixBehaviour, kGameImage, "", "SpringPanel", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SpringPanel;
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("strength", &Self::strength, kFieldPublic);
    d.AddField("onFinished", &Self::onFinished, kFieldPublic | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mDrag", &Self::mDrag, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Begin>("Begin", kMethodPublic | kMethodStatic, {"go", "pos", "strength"});
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodFamily);
    d.AddMethod<&Self::AdvanceTowardsPosition>("AdvanceTowardsPosition", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIPanel::StaticClass()}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Internal/Spring Panel"}, {}, {}, {}});
}
} // namespace Game
