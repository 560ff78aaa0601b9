/*
 * Snaps a scroll view so that one child of this object, or an object that was clicked, sits at the
 * centre of its panel. Enabling the component or ending a drag runs Recenter, which finds the
 * scroll view, picks a child and passes it to CenterOn; that turns the distance into a panel
 * position and hands it to SpringPanel. The scroll view is cached by Recenter alone, so centring
 * on a chosen target works only after it has run. A click goes through the same path when a
 * centring parent exists, and otherwise springs the clipped panel directly.
 */
#include "game/uikit/UICenterOnChild.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIProgressBar.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace uicenteronchild_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace uicenteronchild_detail

void UICenterOnChild::ctor()
{
    BrevixBehaviour::ctor();
    springStrength = 8.0f;
}

// Recenter comes first because it fills mScrollView. On a later enable the cached view makes
// Recenter skip its hookup, so the assignment here puts back the handler that OnDisable took out.
// It replaces whatever onDragFinished held before.
void UICenterOnChild::OnEnable()
{
    Recenter();
    if (uicenteronchild_detail::IsSet(mScrollView))
        mScrollView->onDragFinished = brevix::NewDelegate<UIScrollView::OnDragNotification>(
            this, BREVIX_METHOD(UICenterOnChild, "OnDragFinished", 0));
}

void UICenterOnChild::OnDisable()
{
    if (!uicenteronchild_detail::IsSet(mScrollView))
        return;
    // A new delegate with the same target and method equals the stored one, so Remove finds it
    // without the original being kept.
    auto* mine = brevix::NewDelegate<UIScrollView::OnDragNotification>(
        this, BREVIX_METHOD(UICenterOnChild, "OnDragFinished", 0));
    mScrollView->onDragFinished =
        static_cast<UIScrollView::OnDragNotification*>(brevix::Delegate::Remove(mScrollView->onDragFinished, mine));
}

void UICenterOnChild::OnDragFinished()
{
    // The scroll bars keep their handler after OnDisable, so this test is what stops a bar drag
    // from recentring while the component is disabled.
    if (get_enabled())
        Recenter();
}

void UICenterOnChild::OnValidate()
{
    // The threshold is compared as both +t and -t, and paging needs it above 0, so a negative
    // entry such as -40 becomes 40 instead of turning paging off.
    nextPageThreshold = std::fabs(nextPageThreshold);
}

OrmelEngine::Vector3 UICenterOnChild::PanelCenter()
{
    // Corners 0 and 2 are averaged as opposite corners, giving the centre in world space. Callers
    // check the scroll view and its panel first; there is no null test here.
    brevix::Array<OrmelEngine::Vector3>* corners = mScrollView->get_panel()->get_worldCorners();
    return ((*corners)[0] + (*corners)[2]) * 0.5f;
}

void UICenterOnChild::Recenter()
{
    using OrmelEngine::Transform;
    using OrmelEngine::Vector3;
    using uicenteronchild_detail::IsSet;
    if (!IsSet(mScrollView))
    {
        mScrollView = VEXATools::FindInParents<UIScrollView>(get_gameObject());
        if (!IsSet(mScrollView))
        {
            OrmelEngine::Debug::LogWarning(
                brevix::NewStringUtf8(brevix::ClassTypeName(klass) + " requires " +
                                      brevix::ClassTypeName(UIScrollView::StaticClass()) +
                                      " on a parent object in order to work"),
                this);
            // Without a scroll view the component turns itself off, so OnDragFinished does nothing
            // until it is enabled again and the search is repeated.
            set_enabled(false);
            return;
        }
        mScrollView->onDragFinished = brevix::NewDelegate<UIScrollView::OnDragNotification>(
            this, BREVIX_METHOD(UICenterOnChild, "OnDragFinished", 0));
        // Either bar may be absent. Hooking them makes the end of a bar drag recentre just like a
        // drag of the content.
        for (UIProgressBar* bar : {mScrollView->horizontalScrollBar, mScrollView->verticalScrollBar})
            if (IsSet(bar))
                bar->onDragFinished = brevix::NewDelegate<UIProgressBar::OnDragFinished>(
                    this, BREVIX_METHOD(UICenterOnChild, "OnDragFinished", 0));
    }
    if (!IsSet(mScrollView->get_panel()))
        return;
    Transform* trans = get_transform();
    const int32_t count = trans->get_childCount();
    // With no children the previous centred object stays and onCenter is not called.
    if (count == 0)
        return;
    const Vector3 center = PanelCenter();
    Vector3 momentum = mScrollView->get_currentMomentum() * mScrollView->momentumAmount;
    const Vector3 carried = VEXAMath::SpringDampen(momentum, 9.0f, 2.0f);
    // The point used for picking is shifted against the remaining momentum, so a flick can select
    // a child further along. A carried value of 200 on x moves it 10 units towards negative x. The
    // final centring still uses the true centre.
    const Vector3 pickingPoint = center - carried * 0.05f;
    mScrollView->set_currentMomentum(Vector3{0, 0, 0});

    float best = FLT_MAX;
    Transform* closest = nullptr;
    index = 0;
    // Squared distances suffice for comparing. The strict test keeps the earlier child on a tie,
    // and index counts inactive siblings because it is later passed to GetChild.
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* t = trans->GetChild(i);
        if (!t->get_gameObject()->get_activeInHierarchy())
            continue;
        const float sqr = (t->get_position() - pickingPoint).get_sqrMagnitude();
        if (sqr < best)
        {
            best = sqr;
            closest = t;
            index = i;
        }
    }

    // Paging applies only when the nearest child is the one already centred, meaning the drag was
    // too short to reach another. With a threshold of 50 and index 2, a horizontal total of 80
    // picks child 1, -80 picks child 3, and 30 stays on child 2. At either end the nearest child
    // is kept.
    if (nextPageThreshold > 0.0f && UICamera::currentTouch != nullptr && IsSet(mCenteredObject) &&
        mCenteredObject->get_transform() == trans->GetChild(index))
    {
        const OrmelEngine::Vector2 totalDelta = UICamera::currentTouch->totalDelta;
        float delta;
        switch (mScrollView->movement)
        {
        case UIScrollView::Movement::Horizontal:
            delta = totalDelta.x;
            break;
        case UIScrollView::Movement::Vertical:
            delta = totalDelta.y;
            break;
        default:
            delta = totalDelta.get_magnitude();
            break;
        }
        if (delta > nextPageThreshold)
        {
            if (index > 0)
                closest = trans->GetChild(index - 1);
        }
        else if (delta < -nextPageThreshold)
        {
            if (index < count - 1)
                closest = trans->GetChild(index + 1);
        }
    }
    CenterOn(closest, center);
}

// An unset target clears the centred object, and onCenter still runs with null, so its receivers
// must accept that.
void UICenterOnChild::CenterOn(OrmelEngine::Transform* target, OrmelEngine::Vector3 panelCenter)
{
    using OrmelEngine::Vector3;
    using uicenteronchild_detail::IsSet;
    if (IsSet(target) && IsSet(mScrollView) && IsSet(mScrollView->get_panel()))
    {
        OrmelEngine::Transform* panelTrans = mScrollView->get_panel()->get_cachedTransform();
        mCenteredObject = target->get_gameObject();
        // Both points are taken into the panel's local space before subtracting. The panel must
        // move opposite to the offset: a target at x 300 with the centre at 100 gives 200, so a
        // panel at -50 is sent to -250. Axes the view cannot scroll get 0 and stay put.
        Vector3 offset = panelTrans->InverseTransformPoint(target->get_position()) -
                         panelTrans->InverseTransformPoint(panelCenter);
        if (!mScrollView->get_canMoveHorizontally())
            offset.x = 0.0f;
        if (!mScrollView->get_canMoveVertically())
            offset.y = 0.0f;
        offset.z = 0.0f;
        SpringPanel::Begin(mScrollView->get_panel()->get_cachedGameObject(), panelTrans->get_localPosition() - offset,
                           springStrength)
            ->onFinished = onFinished;
    }
    else
    {
        mCenteredObject = nullptr;
    }
    // Called as soon as the spring has been set up, whereas onFinished is left with the spring
    // itself.
    if (onCenter != nullptr)
        onCenter->Invoke(mCenteredObject);
}

void UICenterOnChild::CenterOn(OrmelEngine::Transform* target)
{
    using uicenteronchild_detail::IsSet;
    // Unlike the two-argument form, a missing scroll view or panel leaves the centred object alone
    // and calls nothing.
    if (IsSet(mScrollView) && IsSet(mScrollView->get_panel()))
        CenterOn(target, PanelCenter());
}

void UICenterOnClick::OnClick()
{
    using OrmelEngine::Vector3;
    using uicenteronchild_detail::IsSet;
    UICenterOnChild* center = VEXATools::FindInParents<UICenterOnChild>(get_gameObject());
    UIPanel* panel = VEXATools::FindInParents<UIPanel>(get_gameObject());
    if (IsSet(center))
    {
        if (center->get_enabled())
            center->CenterOn(get_transform());
        // A centring parent takes the click even when disabled; the panel code below is then not
        // reached.
        return;
    }
    if (!IsSet(panel) || panel->get_clipping() == UIDrawCallClipping::None)
        return;
    UIScrollView* sv = panel->GetComponent<UIScrollView>();
    OrmelEngine::Transform* panelTrans = panel->get_cachedTransform();
    // Negating the local position brings the clicked object to the origin of the panel's parent
    // space: local (120, -40) asks for (-120, 40). An axis that cannot scroll takes the panel's
    // present coordinate instead.
    Vector3 offset = -panelTrans->InverseTransformPoint(get_transform()->get_position());
    if (!IsSet(sv) || !sv->get_canMoveHorizontally())
        offset.x = panelTrans->get_localPosition().x;
    if (!IsSet(sv) || !sv->get_canMoveVertically())
        offset.y = panelTrans->get_localPosition().y;
    SpringPanel::Begin(panelTrans->get_gameObject(), offset, 6.0f);
}

BREVIX_DEFINE_DELEGATE(UICenterOnChild::OnCenterCallback, kGameImage, "", "UICenterOnChild+OnCenterCallback")

BREVIX_DEFINE_CLASS(UICenterOnChild, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICenterOnChild",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UICenterOnChild;
    d.AddField("springStrength", &Self::springStrength, kFieldPublic);
    d.AddField("nextPageThreshold", &Self::nextPageThreshold, kFieldPublic);
    d.AddField("index", &Self::index, kFieldPublic);
    // The callbacks are not serialized, so they have to be assigned at run time.
    d.AddField("onFinished", &Self::onFinished, kFieldPublic | kFieldNotSerialized);
    d.AddField("onCenter", &Self::onCenter, kFieldPublic | kFieldNotSerialized);
    d.AddField("mScrollView", &Self::mScrollView, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mCenteredObject", &Self::mCenteredObject, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_centeredObject>("get_centeredObject", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::Recenter>("Recenter", kMethodPublic)
        .customAttributes.push_back(CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Execute"}, {}, {}, {}});
    // The cast selects the one-argument overload; the form taking a panel centre is not
    // registered.
    d.AddMethod<static_cast<void (Self::*)(OrmelEngine::Transform*)>(&Self::CenterOn)>("CenterOn", kMethodPublic,
                                                                                     {"target"});
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::OnValidate>("OnValidate", kMethodPrivate);
    d.AddMethod<&Self::OnDragFinished>("OnDragFinished", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Center Scroll View on Child"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UICenterOnClick, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICenterOnClick",
                    brevix::kTypePublic)
{
    using namespace brevix;
    // UICamera sends "OnClick" by name, so this string must match the message.
    d.AddMethod<&UICenterOnClick::OnClick>("OnClick", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Center Scroll View on Click"}, {}, {}, {}});
}
} // namespace Game
