/*
 * Forwards press, drag and wheel events to a scroll view and keeps track of which view that is.
 * scrollView is the current target, mScroll the copy taken when it was last bound, and mAutoFind
 * tells whether the parent search may replace it. A difference between the two pointers at the
 * next press shows that other code has chosen a view, which ends the automatic binding.
 */
#include "game/uikit/UIDragScrollView.h"

#include "game/GameScripts.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace uidragscrollview_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace uidragscrollview_detail

void UIDragScrollView::OnEnable()
{
    using uidragscrollview_detail::IsSet;
    mTrans = get_transform();
    if (!IsSet(scrollView) && IsSet(draggablePanel))
    {
        scrollView = draggablePanel;
        draggablePanel = nullptr;
    }
    // Before Start has run, the look-up is left to Start. Later enables repeat it for an automatic
    // binding, since the object may have a new parent, or when no live view is bound.
    if (mStarted && (mAutoFind || !IsSet(mScroll)))
        FindScrollView();
}

void UIDragScrollView::Start()
{
    mStarted = true;
    FindScrollView();
}

void UIDragScrollView::FindScrollView()
{
    // The search runs even when a view is preset, because the result decides the mode: a preset
    // view that is also the nearest one counts as automatic, while a different one leaves
    // mAutoFind as it was.
    UIScrollView* sv = VEXATools::FindInParents<UIScrollView>(mTrans);
    if (!uidragscrollview_detail::IsSet(scrollView))
    {
        scrollView = sv;
        mAutoFind = true;
    }
    else if (scrollView == sv)
    {
        mAutoFind = true;
    }
    mScroll = scrollView;
}

void UIDragScrollView::OnPress(bool pressed)
{
    using uidragscrollview_detail::IsSet;
    // A view set from outside since the last look-up: keep to it from now on.
    if (mAutoFind && mScroll != scrollView)
    {
        mScroll = scrollView;
        mAutoFind = false;
    }
    if (!IsSet(scrollView) || !get_enabled() || !VEXATools::GetActive(get_gameObject()))
        return;
    scrollView->Press(pressed);
    // Rebinding waits until the release has been passed on, so the view that got the press also
    // gets its end.
    if (!pressed && mAutoFind)
    {
        scrollView = VEXATools::FindInParents<UIScrollView>(mTrans);
        mScroll = scrollView;
    }
}

void UIDragScrollView::OnDrag(OrmelEngine::Vector2 delta)
{
    (void)delta;
    if (uidragscrollview_detail::IsSet(scrollView) && VEXATools::GetActive(this))
        scrollView->Drag();
}

void UIDragScrollView::OnScroll(float delta)
{
    if (uidragscrollview_detail::IsSet(scrollView) && VEXATools::GetActive(this))
        scrollView->Scroll(delta);
}

BREVIX_DEFINE_CLASS(UIDragScrollView, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDragScrollView",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDragScrollView;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("scrollView", &Self::scrollView, kFieldPublic);
    // Stored but hidden, so a value saved under the old name still loads and OnEnable can move it.
    StoredField(d.AddField("draggablePanel", &Self::draggablePanel, kFieldPrivate))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mScroll", &Self::mScroll, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAutoFind", &Self::mAutoFind, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnScroll>("OnScroll", kMethodPrivate, {"delta"});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Drag Scroll View"}, {}, {}, {}});
}
} // namespace Game
