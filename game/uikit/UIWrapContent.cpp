/*
 * Recycles a fixed row of child transforms so that it can stand for a much longer list. A sort
 * looks up the panel and scroll view, collects the children and spaces them out; WrapContent then
 * shifts children by whole row lengths as the clip region moves. An item's place along the axis is
 * the source of its real index, which both the range test and the owner's callback derive by
 * division. WrapContent depends on the references and the child list that a sort has filled, so
 * Start sorts first.
 */
#include "game/uikit/UIWrapContent.h"

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace uiwrapcontent_detail
{
bool Present(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// The real index of a place along the axis. With no item size every item stands at the origin,
// whose index is 0: the division would give an infinity or not-a-number.
int32_t RealIndex(float along, int32_t itemSize)
{
    // Rounding absorbs small offsets: at 298 with an item size of 100 the index is 3.
    return itemSize != 0 ? OrmelEngine::Mathf::RoundToInt(along / (float)itemSize) : 0;
}
} // namespace uiwrapcontent_detail

void UIWrapContent::ctor()
{
    BrevixBehaviour::ctor();
    itemSize = 100;
    cullContent = true;
    mFirstTime = true;
    mChildren = TransformList::Create();
}

// The order matters: sorting fills the child list, and the first WrapContent runs while mFirstTime
// is still set, so that items which stay in place get their content too. The clip handler is
// assigned, not added, and so replaces one already held by the panel.
void UIWrapContent::Start()
{
    SortBasedOnScrollMovement();
    WrapContent();
    if (uiwrapcontent_detail::Present(mScroll))
    {
        UIPanel* panel = mScroll->GetComponent<UIPanel>();
        if (uiwrapcontent_detail::Present(panel))
            panel->onClipMove = brevix::NewDelegate<UIPanel::OnClippingMoved>(
                this, BREVIX_METHOD(UIWrapContent, "OnMove", 1));
    }
    mFirstTime = false;
}

void UIWrapContent::OnMove(UIPanel* /*panel*/)
{
    WrapContent();
}

// Takes a snapshot of the children; those added or removed later go unnoticed until a sort runs
// again. Without a usable scroll view the old list is left as it was.
void UIWrapContent::SortBasedOnScrollMovement()
{
    if (!CacheScrollView())
        return;
    mChildren->Clear();
    for (int32_t i = 0, count = mTrans->get_childCount(); i < count; ++i)
        mChildren->Add(mTrans->GetChild(i));
    if (mHorizontal)
        mChildren->Sort(&UIGrid::SortHorizontal);
    else
        mChildren->Sort(&UIGrid::SortVertical);
    ResetChildPositions();
}

// Wrap overwrites names with real indices, so after scrolling this orders wrapped items by their
// index text, not by the names they began with.
void UIWrapContent::SortAlphabetically()
{
    if (!CacheScrollView())
        return;
    mChildren->Clear();
    for (int32_t i = 0, count = mTrans->get_childCount(); i < count; ++i)
        mChildren->Add(mTrans->GetChild(i));
    mChildren->Sort(&UIGrid::SortByName);
    ResetChildPositions();
}

// The scroll view must sit on the same object as the panel. The three references are stored even
// when the result is false, and mHorizontal then keeps its earlier value, because movement other
// than purely horizontal or vertical is refused.
bool UIWrapContent::CacheScrollView()
{
    using uiwrapcontent_detail::Present;
    mTrans = get_transform();
    mPanel = VEXATools::FindInParents<UIPanel>(get_gameObject());
    mScroll = Present(mPanel) ? mPanel->GetComponent<UIScrollView>() : nullptr;
    if (!Present(mScroll))
        return false;
    if (mScroll->movement == UIScrollViewMovement::Horizontal)
        mHorizontal = true;
    else if (mScroll->movement == UIScrollViewMovement::Vertical)
        mHorizontal = false;
    else
        return false;
    return true;
}

// Horizontal rows grow towards positive x and vertical ones towards negative y: with an item size
// of 100 the third child lands at x 200 or y -200. Real indices in a vertical list therefore run
// 0, -1, -2 downwards, and minIndex and maxIndex must be given in those terms.
void UIWrapContent::ResetChildPositions()
{
    for (int32_t i = 0, count = mChildren->get_Count(); i < count; ++i)
    {
        const float along = (float)i * (float)itemSize;
        mChildren->get_Item(i)->set_localPosition(mHorizontal ? OrmelEngine::Vector3{along, 0.0f, 0.0f}
                                                              : OrmelEngine::Vector3{0.0f, -along, 0.0f});
    }
}

bool UIWrapContent::Wrap(OrmelEngine::Transform* t, int32_t i, float shift, float centre, float& distance)
{
    OrmelEngine::Vector3 pos = t->get_localPosition();
    // A reference into the local copy, so the transform stays untouched until the range test has
    // passed.
    float& along = mHorizontal ? pos.x : pos.y;
    along += shift;
    distance = along - centre;
    const int32_t realIndex = uiwrapcontent_detail::RealIndex(along, itemSize);
    // Equal limits mean no limit at all. On refusal distance already holds the rejected place, and
    // the caller's culling works with that value.
    if (minIndex != maxIndex && (realIndex < minIndex || realIndex > maxIndex))
        return false;
    // The position must be written before the callback, since UpdateItem computes the real index
    // from it.
    t->set_localPosition(pos);
    CallUpdateItem(t, i);
    t->set_name(brevix::NewStringUtf8(std::to_string(realIndex)));
    return true;
}

void UIWrapContent::WrapContent()
{
    using OrmelEngine::Transform;
    using OrmelEngine::Vector3;
    using uiwrapcontent_detail::Present;
    if (!Present(mPanel))
        return;
    const int32_t count = mChildren->get_Count();
    // The row's length is an integer product, wrapping as the stored numbers' arithmetic does.
    const float extents = (float)(int32_t)((int64_t)itemSize * (int64_t)count) * 0.5f;
    // Shifting by a whole row keeps the spacing intact. With five items of 100, extents is 250 and
    // the shift 500: for a centre of 60, an item at -200 has distance -260, moves to 300 and ends
    // at distance 240, index 3. An item shifts at most one row per call.
    const float ext2 = extents * 2.0f;
    // With no item size no item can take another place: nothing wraps and nothing is renamed.
    const bool canWrap = itemSize != 0;
    brevix::Array<Vector3>* worldCorners = mPanel->get_worldCorners();
    Vector3 corners[4];
    // Child positions are local to mTrans, so the panel's corners are brought into that space
    // before being compared with them.
    for (int32_t i = 0; i < 4; ++i)
        corners[i] = mTrans->InverseTransformPoint((*worldCorners)[i]);
    const Vector3 center = (corners[0] + corners[2]) * 0.5f;
    bool allWithinRange = true;
    const float size = (float)itemSize;
    // One item size of margin on both sides keeps items active while they are partly in view.
    const float lower = (mHorizontal ? corners[0].x : corners[0].y) - size;
    const float upper = (mHorizontal ? corners[2].x : corners[2].y) + size;
    const float centre = mHorizontal ? center.x : center.y;
    const float clipShift = mHorizontal ? mPanel->get_clipOffset().x - mTrans->get_localPosition().x
                                        : mPanel->get_clipOffset().y - mTrans->get_localPosition().y;

    for (int32_t i = 0; i < count; ++i)
    {
        Transform* t = mChildren->get_Item(i);
        const Vector3 local = t->get_localPosition();
        float distance = (mHorizontal ? local.x : local.y) - centre;
        if (canWrap && distance < -extents)
        {
            if (!Wrap(t, i, ext2, centre, distance))
                allWithinRange = false;
        }
        else if (canWrap && distance > extents)
        {
            if (!Wrap(t, i, -ext2, centre, distance))
                allWithinRange = false;
        }
        else if (mFirstTime)
        {
            // Items that wrapped were filled inside Wrap; this covers those already in place on
            // the first pass.
            CallUpdateItem(t, i);
        }
        if (cullContent)
        {
            // The limits are positions whereas distance is measured from the centre, hence the
            // shift before comparing.
            distance += clipShift;
            OrmelEngine::GameObject* go = t->get_gameObject();
            // A pressed object keeps its active state, so scrolling does not switch it off in the
            // middle of a press.
            if (!UICamera::IsPressed(go))
                VEXATools::SetActive(go, distance > lower && distance < upper, false);
        }
    }
    // Only the vertical form lets the view know that a move was refused.
    if (!mHorizontal && Present(mScroll))
        mScroll->restrictWithinPanel = !allWithinRange;
}

void UIWrapContent::OnValidate()
{
    // Raising the maximum to the minimum makes them equal, which WrapContent treats as unlimited.
    if (maxIndex < minIndex)
        maxIndex = minIndex;
}

// The callback gets two numbers: index is the child's fixed slot in mChildren, while the real
// index follows its position. In a vertical row of five items of 100, slot 0 wrapped from y 0 to
// -500 reports 0 and -5.
void UIWrapContent::UpdateItem(OrmelEngine::Transform* item, int32_t index)
{
    if (onInitializeItem == nullptr)
        return;
    const OrmelEngine::Vector3 pos = item->get_localPosition();
    const bool vertical =
        uiwrapcontent_detail::Present(mScroll) && mScroll->movement == UIScrollViewMovement::Vertical;
    const int32_t realIndex = uiwrapcontent_detail::RealIndex(vertical ? pos.y : pos.x, itemSize);
    onInitializeItem->Invoke(item->get_gameObject(), index, realIndex);
}

void UIWrapContent::CallUpdateItem(OrmelEngine::Transform* item, int32_t index)
{
    // Dispatches through the object's class so that a subclass override runs; calling UpdateItem
    // directly would bypass it.
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIWrapContent, "UpdateItem", 2), item, index);
}

BREVIX_DEFINE_DELEGATE(UIWrapContent::OnInitializeItem, kGameImage, "", "UIWrapContent+OnInitializeItem")

BREVIX_DEFINE_CLASS(UIWrapContent, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIWrapContent", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIWrapContent;
    d.AddField("itemSize", &Self::itemSize);
    d.AddField("cullContent", &Self::cullContent);
    d.AddField("minIndex", &Self::minIndex);
    d.AddField("maxIndex", &Self::maxIndex);
    // From here on the fields are runtime state, marked as not serialized; Start rebuilds the
    // references and the list.
    d.AddField("onInitializeItem", &Self::onInitializeItem, kFieldPublic | kFieldNotSerialized);
    d.AddField("mTrans", &Self::mTrans, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldFamily | kFieldNotSerialized);
    d.AddField("mScroll", &Self::mScroll, kFieldFamily | kFieldNotSerialized);
    d.AddField("mHorizontal", &Self::mHorizontal, kFieldFamily | kFieldNotSerialized);
    d.AddField("mFirstTime", &Self::mFirstTime, kFieldFamily | kFieldNotSerialized);
    d.AddField("mChildren", &Self::mChildren, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    // The names and parameter counts registered with these flags must match the BREVIX_METHOD uses
    // above for OnMove and UpdateItem.
    constexpr uint32_t kNewVirtualFamily = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::Start>("Start", kNewVirtualFamily);
    d.AddMethod<&Self::OnMove>("OnMove", kNewVirtualFamily, {"panel"});
    d.AddMethod<&Self::UpdateItem>("UpdateItem", kNewVirtualFamily, {"item", "index"});
    d.AddMethod<&Self::SortBasedOnScrollMovement>("SortBasedOnScrollMovement", kMethodPublic)
        .customAttributes.push_back(
            CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Sort Based on Scroll Movement"}, {}, {}, {}});
    d.AddMethod<&Self::SortAlphabetically>("SortAlphabetically", kMethodPublic)
        .customAttributes.push_back(
            CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Sort Alphabetically"}, {}, {}, {}});
    d.AddMethod<&Self::CacheScrollView>("CacheScrollView", kMethodFamily);
    d.AddMethod<&Self::ResetChildPositions>("ResetChildPositions", kMethodFamily);
    d.AddMethod<&Self::WrapContent>("WrapContent", kMethodPublic);
    d.AddMethod<&Self::OnValidate>("OnValidate", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Wrap Content"}, {}, {}, {}});
}
} // namespace Game
