/*
 * Carries an item from drag start to drop as a small state machine keyed on mTouchID. The touch
 * events come in first: OnDragStart decides whether a carry may begin, and OnDrag and OnDragEnd
 * let through just the touch that began it. They then go through the Call forms to the overridable
 * steps, which do the real work. The start step must run before the others, because it records the
 * touch, the old parent and the UIRoot that they rely on. The end of the file registers the
 * classes with the script runtime.
 */
#include "game/uikit/UIDragDropItem.h"

#include <climits>
#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIButtonColor.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIDragScrollView.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UITable.h"
#include "game/uikit/UITweens.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace uidragdrop_detail
{
bool Present(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Used after a change of parent, because z is then measured from the new parent; x and y are kept.
void ZeroLocalZ(OrmelEngine::Transform* t)
{
    OrmelEngine::Vector3 pos = t->get_localPosition();
    pos.z = 0.0f;
    t->set_localPosition(pos);
}

// Both lists that hold or held the item lay out again (they are not told twice in one frame:
// the flag only enables them for their next pass).
void AskForLayout(UIGrid* grid, UITable* table)
{
    if (Present(table))
        table->set_repositionNow(true);
    if (Present(grid))
        grid->set_repositionNow(true);
}
} // namespace uidragdrop_detail

void UIDragDropItem::ctor()
{
    BrevixBehaviour::ctor();
    pressAndHoldDelay = 1.0f;
    // A zero-filled field would not equal kNoTouch, and OnDragStart would then take the item for
    // one already being carried.
    mTouchID = kNoTouch;
}

void UIDragDropItem::Start()
{
    // OnDragDropStart raises if mTrans has not been filled in, so this has to run before the first
    // carry.
    mTrans = get_transform();
    mCollider = GetComponent<OrmelEngine::Collider>();
    mButton = GetComponent<UIButton>();
    mDragScrollView = GetComponent<UIDragScrollView>();
}

void UIDragDropItem::OnPress(bool pressed)
{
    // The release leaves the time alone; PressAndHold measures from the latest press.
    if (pressed)
        mPressTime = RealTime::get_time();
}

void UIDragDropItem::OnDragStart()
{
    using uidragdrop_detail::Present;
    // A second finger cannot take an item that is already in the air.
    if (!get_enabled() || mTouchID != kNoTouch)
        return;
    if (restriction != Restriction::None)
    {
        const OrmelEngine::Vector2 delta = brevix::NotNull(UICamera::currentTouch)->totalDelta;
        if (restriction == Restriction::Horizontal)
        {
            // The larger axis decides: a total movement of (30, 10) starts a horizontal carry and
            // (10, 30) does not. Equal amounts pass both this test and the vertical one.
            if (std::fabs(delta.x) < std::fabs(delta.y))
                return;
        }
        else if (restriction == Restriction::Vertical)
        {
            if (std::fabs(delta.x) > std::fabs(delta.y))
                return;
        }
        else if (restriction == Restriction::PressAndHold)
        {
            // With a press at 5.0 and a delay of 1.0, a drag that starts at 5.6 is refused because
            // 6.0 is still ahead; one that starts at 6.0 is accepted. The test is made just here,
            // so holding on longer after a refusal does not start the carry by itself.
            if (mPressTime + pressAndHoldDelay > RealTime::get_time())
                return;
        }
    }
    if (!cloneOnDrag)
    {
        CallOnDragDropStart();
        return;
    }
    // As the script would, a missing parent or touch raises rather than being read through.
    OrmelEngine::GameObject* clone =
        VEXATools::AddChild(brevix::NotNull(get_transform()->get_parent())->get_gameObject(), get_gameObject());
    // The copy takes over the original's local pose under the same parent, so the carry begins
    // exactly where the item lies.
    OrmelEngine::Transform* mine = get_transform();
    OrmelEngine::Transform* copy = clone->get_transform();
    copy->set_localPosition(mine->get_localPosition());
    copy->set_localRotation(mine->get_localRotation());
    copy->set_localScale(mine->get_localScale());
    UIButtonColor* cloneColor = clone->GetComponent<UIButtonColor>();
    if (Present(cloneColor))
    {
        UIButtonColor* own = GetComponent<UIButtonColor>();
        if (Present(own))
            cloneColor->set_defaultColor(own->get_defaultColor());
    }
    // Redirects the touch to the copy, which is to receive the rest of the drag. The original's
    // mTouchID stays at kNoTouch, so it would ignore those events anyway.
    brevix::NotNull(UICamera::currentTouch)->dragged = clone;
    UIDragDropItem* item = clone->GetComponent<UIDragDropItem>();
    if (Present(item))
    {
        // Start is called by hand because the next call needs the cached components at once. Going
        // straight to OnDragDropStart also skips the cloning branch, which the copy would
        // otherwise enter itself.
        item->CallStart();
        item->CallOnDragDropStart();
    }
}

void UIDragDropItem::OnDrag(OrmelEngine::Vector2 delta)
{
    if (!get_enabled() || mTouchID != UICamera::currentTouchID)
        return;
    // Turns screen pixels into the units of the UI: with a factor of 1.5, a delta of (10, -4)
    // moves the item by (15, -6). An item that had no UIRoot above it at the start of the carry
    // raises here.
    const float factor = brevix::NotNull(mRoot)->get_pixelSizeAdjustment();
    CallOnDragDropMove(OrmelEngine::Vector3{delta.x * factor, delta.y * factor, 0.0f});
}

void UIDragDropItem::OnDragEnd()
{
    if (!get_enabled() || mTouchID != UICamera::currentTouchID)
        return;
    CallOnDragDropRelease(UICamera::hoveredObject);
}

// Frees the item from its list. The order matters: the old parent and its lists are looked up
// before the move to the drag root, since afterwards they could no longer be found from the item.
void UIDragDropItem::OnDragDropStart()
{
    using uidragdrop_detail::Present;
    if (Present(mDragScrollView))
        mDragScrollView->set_enabled(false);
    // With its collider off, the item does not cover the surface beneath it when the object under
    // the finger is looked up for the drop.
    if (Present(mButton))
        mButton->set_isEnabled(false);
    else if (Present(mCollider))
        mCollider->set_enabled(false);
    mTouchID = UICamera::currentTouchID;
    // Also the place to return to when the drop finds no container.
    mParent = brevix::NotNull(mTrans)->get_parent();
    mRoot = VEXATools::FindInParents<UIRoot>(mParent);
    mGrid = VEXATools::FindInParents<UIGrid>(mParent);
    mTable = VEXATools::FindInParents<UITable>(mParent);
    // Without an enabled drag root the item travels under its old parent.
    if (Present(UIDragDropRoot::root))
        mTrans->set_parent(UIDragDropRoot::root);
    uidragdrop_detail::ZeroLocalZ(mTrans);
    // A tween or spring still running would go on writing the position and pull against the
    // finger.
    TweenPosition* tp = GetComponent<TweenPosition>();
    if (Present(tp))
        tp->set_enabled(false);
    SpringPosition* sp = GetComponent<SpringPosition>();
    if (Present(sp))
        sp->set_enabled(false);
    VEXATools::MarkParentAsChanged(get_gameObject());
    // Lets the old list close the gap while the item is still in the air.
    uidragdrop_detail::AskForLayout(mGrid, mTable);
}

void UIDragDropItem::OnDragDropMove(OrmelEngine::Vector3 delta)
{
    brevix::NotNull(mTrans)->set_localPosition(mTrans->get_localPosition() + delta);
}

// Ends the carry. A copy is simply destroyed, whatever lies under it, so a subclass that wants its
// drop to have an effect must act before calling this step.
void UIDragDropItem::OnDragDropRelease(OrmelEngine::GameObject* surface)
{
    using uidragdrop_detail::Present;
    if (cloneOnDrag)
    {
        VEXATools::Destroy(get_gameObject());
        return;
    }
    // Lets the next OnDragStart through again.
    mTouchID = kNoTouch;
    brevix::NotNull(mTrans);
    if (Present(mButton))
        mButton->set_isEnabled(true);
    else if (Present(mCollider))
        mCollider->set_enabled(true);
    // Searches upwards from the surface, so dropping onto another item inside a container finds
    // that container too.
    UIDragDropContainer* container =
        Present(surface) ? VEXATools::FindInParents<UIDragDropContainer>(surface) : nullptr;
    if (Present(container))
    {
        mTrans->set_parent(Present(container->reparentTarget) ? container->reparentTarget
                                                              : container->get_transform());
        uidragdrop_detail::ZeroLocalZ(mTrans);
    }
    else
    {
        // No position is restored here; getting back into the old slot is left to the layout pass
        // requested below.
        mTrans->set_parent(mParent);
    }
    // Looked up afresh, because the item may now belong to another list, and it is that one which
    // must make room.
    mParent = mTrans->get_parent();
    mGrid = VEXATools::FindInParents<UIGrid>(mParent);
    mTable = VEXATools::FindInParents<UITable>(mParent);
    if (Present(mDragScrollView))
        StartCoroutine(EnableDragScrollView().AsEnumerator());
    VEXATools::MarkParentAsChanged(get_gameObject());
    uidragdrop_detail::AskForLayout(mGrid, mTable);
}

brevix::Enumerator UIDragDropItem::EnableDragScrollView()
{
    // The wait leaves time for the component to go away, hence the second check after it.
    co_yield brevix::New<OrmelEngine::WaitForEndOfFrame>();
    if (uidragdrop_detail::Present(mDragScrollView))
        mDragScrollView->set_enabled(true);
}

// The C++ methods are not virtual, so a direct call to Start would miss a subclass's replacement.
// The lookup goes by name and argument count, and both must match the registration below.
void UIDragDropItem::CallStart()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIDragDropItem, "Start", 0));
}

void UIDragDropItem::CallOnDragDropStart()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIDragDropItem, "OnDragDropStart", 0));
}

void UIDragDropItem::CallOnDragDropMove(OrmelEngine::Vector3 delta)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIDragDropItem, "OnDragDropMove", 1), delta);
}

void UIDragDropItem::CallOnDragDropRelease(OrmelEngine::GameObject* surface)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIDragDropItem, "OnDragDropRelease", 1), surface);
}

OrmelEngine::Transform* UIDragDropRoot::root;

// The root enabled last wins.
void UIDragDropRoot::OnEnable()
{
    root = get_transform();
}

void UIDragDropRoot::OnDisable()
{
    // If A is enabled, then B, and then A is disabled, root still points to B and must not be
    // cleared.
    if (root == get_transform())
        root = nullptr;
}

BREVIX_DEFINE_CLASS(UIDragDropItem, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDragDropItem",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDragDropItem;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("restriction", &Self::restriction);
    d.AddField("cloneOnDrag", &Self::cloneOnDrag);
    StoredField(d.AddField("pressAndHoldDelay", &Self::pressAndHoldDelay, kFieldPublic))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    // The fields from here on are working state that Start and the carry fill in again, so they
    // are not saved.
    d.AddField("mTrans", &Self::mTrans, kFieldFamily | kFieldNotSerialized);
    d.AddField("mParent", &Self::mParent, kFieldFamily | kFieldNotSerialized);
    d.AddField("mCollider", &Self::mCollider, kFieldFamily | kFieldNotSerialized);
    d.AddField("mButton", &Self::mButton, kFieldFamily | kFieldNotSerialized);
    d.AddField("mRoot", &Self::mRoot, kFieldFamily | kFieldNotSerialized);
    d.AddField("mGrid", &Self::mGrid, kFieldFamily | kFieldNotSerialized);
    d.AddField("mTable", &Self::mTable, kFieldFamily | kFieldNotSerialized);
    d.AddField("mTouchID", &Self::mTouchID, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPressTime", &Self::mPressTime, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDragScrollView", &Self::mDragScrollView, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    // CallOverride depends on these being virtual slots of their own; OnPress and the drag events
    // are plain private methods.
    constexpr uint32_t kNewVirtualFamily = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::Start>("Start", kNewVirtualFamily);
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnDragStart>("OnDragStart", kMethodPrivate);
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnDragEnd>("OnDragEnd", kMethodPrivate);
    d.AddMethod<&Self::OnDragDropStart>("OnDragDropStart", kNewVirtualFamily);
    d.AddMethod<&Self::OnDragDropMove>("OnDragDropMove", kNewVirtualFamily, {"delta"});
    d.AddMethod<&Self::OnDragDropRelease>("OnDragDropRelease", kNewVirtualFamily, {"surface"});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Drag and Drop Item"}, {}, {}, {}});
}

// Pure data without methods: OnDragDropRelease finds it and reads reparentTarget.
BREVIX_DEFINE_CLASS(UIDragDropContainer, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDragDropContainer",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("reparentTarget", &UIDragDropContainer::reparentTarget);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Drag and Drop Container"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UIDragDropRoot, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDragDropRoot",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("root", &UIDragDropRoot::root, kFieldPublic);
    d.AddMethod<&UIDragDropRoot::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&UIDragDropRoot::OnDisable>("OnDisable", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Drag and Drop Root"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIDragDropItemRestriction, Game::kGameImage, "", "UIDragDropItem+Restriction")
{
    BREVIX_ENUM_VALUE(Game::UIDragDropItemRestriction, None);
    BREVIX_ENUM_VALUE(Game::UIDragDropItemRestriction, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIDragDropItemRestriction, Vertical);
    BREVIX_ENUM_VALUE(Game::UIDragDropItemRestriction, PressAndHold);
}
