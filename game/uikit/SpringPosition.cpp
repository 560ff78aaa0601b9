/*
 * Springs an object towards a target in world or local space, using either scaled or unscaled
 * frame time. Begin prepares the component, Update picks the clock and Step does the work, which
 * also lets other code drive Step with its own delta. On arrival NotifyListeners runs the callback
 * and then the named message. The threshold ties the steps of a run together: zero means that it
 * has yet to be worked out.
 */
#include "game/uikit/SpringPosition.h"

#include "game/GameScripts.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
SpringPosition* SpringPosition::current;

void SpringPosition::ctor()
{
    BrevixBehaviour::ctor();
    strength = 10.0f;
}

SpringPosition* SpringPosition::Begin(OrmelEngine::GameObject* go, OrmelEngine::Vector3 pos, float strength)
{
    SpringPosition* sp = brevix::NotNull(go)->GetComponent<SpringPosition>();
    if (!OrmelEngine::Object::op_Implicit(sp))
        sp = go->AddComponent<SpringPosition>();
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    if (!sp->get_enabled())
    {
        // Zero tells the next Step to measure the distance again; it is set before enabling so
        // that the new run cannot begin with the old threshold.
        sp->mThreshold = 0.0f;
        sp->set_enabled(true);
    }
    return sp;
}

void SpringPosition::Start()
{
    mTrans = get_transform();
    // The flag is read here and not in Step, which refreshes the bars whenever a scroll view was
    // found.
    if (updateScrollView)
        mSv = VEXATools::FindInParents<UIScrollView>(get_gameObject());
}

void SpringPosition::Update()
{
    Step(ignoreTimeScale ? OrmelEngine::Time::get_unscaledDeltaTime() : OrmelEngine::Time::get_deltaTime());
}

void SpringPosition::Step(float delta)
{
    using OrmelEngine::Vector3;
    // Lets Step work when called before Start; only the transform is fetched, not the scroll view.
    if (!OrmelEngine::Object::op_Implicit(mTrans))
        mTrans = get_transform();
    Vector3 p = worldSpace ? mTrans->get_position() : mTrans->get_localPosition();
    // Both sides are squared distances. A local move of 100 units gives 10000 * 0.00001 = 0.1, so
    // it arrives within about 0.32 units. A world move of 2 units gives 4 * 0.001 = 0.004, or
    // about 0.063 units.
    if (mThreshold == 0.0f)
        mThreshold = (target - p).get_sqrMagnitude() * (worldSpace ? 0.001f : 0.00001f);
    p = Vector3::Lerp(p, target, VEXAMath::SpringLerp(strength, delta));
    // Equality counts as arrival, so a spring that starts exactly on its target, with a threshold
    // of 0, finishes in its first step.
    const bool arrived = mThreshold >= (target - p).get_sqrMagnitude();
    if (arrived)
        p = target;
    if (worldSpace)
        mTrans->set_position(p);
    else
        mTrans->set_localPosition(p);
    // The exact target has already been written, so listeners read the final position.
    if (arrived)
    {
        NotifyListeners();
        set_enabled(false);
    }
    if (OrmelEngine::Object::op_Implicit(mSv))
        mSv->CallUpdateScrollbars(true);
}

void SpringPosition::NotifyListeners()
{
    // The outer value is put back on both exits, so nested reports from other springs leave
    // `current` as they found it.
    SpringPosition* previous = current;
    current = this;
    try
    {
        if (onFinished != nullptr)
            onFinished->Invoke();
        // The message needs a live receiver and a non-empty method name. It passes this spring as
        // the argument, and a receiver without such a method is no error.
        if (OrmelEngine::Object::op_Implicit(eventReceiver) && callWhenFinished != nullptr &&
            callWhenFinished->length > 0)
            eventReceiver->SendMessage(callWhenFinished, this, OrmelEngine::SendMessageOptions::DontRequireReceiver);
    }
    catch (...)
    {
        current = previous;
        throw;
    }
    current = previous;
}

BREVIX_DEFINE_DELEGATE(SpringPosition::OnFinished, kGameImage, "", "SpringPosition+OnFinished")

BREVIX_DEFINE_CLASS(SpringPosition, OrmelEngine::BrevixBehaviour, kGameImage, "", "SpringPosition", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SpringPosition;
    using OrmelEngine::Serialization::StoredField;
    // Marks a field as stored but hidden in the inspector, so the receiver and method name are
    // kept without being shown.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("target", &Self::target);
    d.AddField("strength", &Self::strength);
    d.AddField("worldSpace", &Self::worldSpace);
    d.AddField("ignoreTimeScale", &Self::ignoreTimeScale);
    d.AddField("updateScrollView", &Self::updateScrollView);
    d.AddField("onFinished", &Self::onFinished, kFieldPublic | kFieldNotSerialized);
    storedHidden(d.AddField("eventReceiver", &Self::eventReceiver, kFieldPublic));
    storedHidden(d.AddField("callWhenFinished", &Self::callWhenFinished, kFieldPublic));
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mThreshold", &Self::mThreshold, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mSv", &Self::mSv, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Begin>("Begin", kMethodPublic | kMethodStatic, {"go", "pos", "strength"});
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Step>("Step", kMethodPublic, {"delta"});
    d.AddMethod<&Self::NotifyListeners>("NotifyListeners", kMethodFamily);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Tween/Spring Position"}, {}, {}, {}});
}
} // namespace Game
