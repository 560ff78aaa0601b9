/*
 * Ties the four sides of a UI rectangle to other transforms and keeps the tree of parent and child
 * rectangles. ResetAnchors resolves each side's target to a rectangle or a camera; Update then
 * brings the targets up to date first and calls OnAnchor, where a subclass does the placing.
 * Parent and root are searched for when first asked for and kept until the rectangle is disabled,
 * initialised again or moved in the hierarchy. OnInit, OnDisable and ParentHasChanged keep the
 * parents' child lists in step, and Invalidate travels down those lists. One static array of sides
 * is shared by all rectangles that have no camera.
 */
#include "game/uikit/UIRect.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Object;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

// Scratch result of GetSides for rectangles without a camera, made on first need. The next such
// call overwrites it, so a caller must read or copy the sides before asking another rectangle.
brevix::Array<Vector3>* UIRect::mSides;

namespace
{
bool Present(Object* object)
{
    return Object::op_Implicit(object);
}

float SnapToPixel(float v)
{
    // Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round
    // would give -3. Evenly spaced positions thus stay evenly spaced across zero.
    return std::floor(v + 0.5f);
}
} // namespace

// ---- Anchor points -----------------------------------------------------------------------------

UIRectAnchorPoint* UIRectAnchorPoint::Create(float relative)
{
    auto* point = brevix::New<UIRectAnchorPoint>();
    point->ctor_relative(relative);
    return point;
}

void UIRectAnchorPoint::Set(float rel, float abs)
{
    relative = rel;
    // Just the offset is snapped; the fraction keeps its full precision.
    absolute = static_cast<int32_t>(SnapToPixel(abs));
}

void UIRectAnchorPoint::Set(Transform* t, float rel, float abs)
{
    // `rect` and `targetCam` still describe the earlier target after this. The owning rectangle's
    // ResetAnchors has to run before they are used.
    target = t;
    Set(rel, abs);
}

void UIRectAnchorPoint::SetToNearest(float abs0, float abs1, float abs2)
{
    // Picks among the start, the middle and the end of the target.
    SetToNearest(0.0f, 0.5f, 1.0f, abs0, abs1, abs2);
}

void UIRectAnchorPoint::SetToNearest(float rel0, float rel1, float rel2, float abs0, float abs1, float abs2)
{
    // The smallest distance wins, whatever its sign, and its signed value becomes the offset.
    // Distances of 120, 20 and -80 choose the second fraction with an offset of 20.
    const float a0 = std::fabs(abs0), a1 = std::fabs(abs1), a2 = std::fabs(abs2);
    if (a0 < a1 && a0 < a2)
        Set(rel0, abs0);
    else if (a1 < a0 && a1 < a2)
        Set(rel1, abs1);
    else
        Set(rel2, abs2);
}

// Works out the offset that puts this side at localPos while its target and fraction stay as they
// are. localPos has to be in the parent's space, or in world space when there is no parent.
void UIRectAnchorPoint::SetHorizontal(Transform* parent, float localPos)
{
    float at;
    if (rect != nullptr)
    {
        brevix::Array<Vector3>* sides = rect->CallGetSides(parent);
        // Sides are ordered left, top, right, bottom, so entries 0 and 2 span the width. With
        // sides at -100 and 100 and a fraction of 0.5 the base is 0, and a localPos of 30.4 gives
        // an offset of 30.
        at = OrmelEngine::Mathf::Lerp((*sides)[0].x, (*sides)[2].x, relative);
    }
    else
    {
        // A target without a rectangle is a single point, so the fraction plays no part. A target
        // is required here, unlike in GetSides.
        Vector3 position = brevix::NotNull(target)->get_position();
        if (Present(parent))
            position = parent->InverseTransformPoint(position);
        at = position.x;
    }
    absolute = static_cast<int32_t>(std::floor(localPos - at + 0.5f));
}

void UIRectAnchorPoint::SetVertical(Transform* parent, float localPos)
{
    float at;
    if (rect != nullptr)
    {
        brevix::Array<Vector3>* sides = rect->CallGetSides(parent);
        // As in SetHorizontal, but from the bottom side to the top one.
        at = OrmelEngine::Mathf::Lerp((*sides)[3].y, (*sides)[1].y, relative);
    }
    else
    {
        Vector3 position = brevix::NotNull(target)->get_position();
        if (Present(parent))
            position = parent->InverseTransformPoint(position);
        at = position.y;
    }
    absolute = static_cast<int32_t>(std::floor(localPos - at + 0.5f));
}

brevix::Array<Vector3>* UIRectAnchorPoint::GetSides(Transform* relativeTo)
{
    // Null means that there are no sides to align to, and callers must be ready for it.
    if (!Present(target))
        return nullptr;
    // Relies on `rect` as ResetAnchors last resolved it.
    if (rect != nullptr)
        return rect->CallGetSides(relativeTo);
    // This is a camera on the target itself, not `targetCam`, which is the camera that shows the
    // target's layer.
    if (auto* camera = OrmelEngine::SoftCast<OrmelEngine::Camera>(target->get_camera()))
        return VEXATools::GetSides(camera, relativeTo);
    // A plain transform has a position but no extent.
    return nullptr;
}

BREVIX_DEFINE_CLASS(UIRectAnchorPoint, brevix::Object, kGameImage, "", "UIRect+AnchorPoint",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("target", &UIRectAnchorPoint::target);
    d.AddField("relative", &UIRectAnchorPoint::relative);
    d.AddField("absolute", &UIRectAnchorPoint::absolute);
    // Both are derived from the target, so they are not stored; ResetAnchors fills them in again
    // after loading.
    d.AddField("rect", &UIRectAnchorPoint::rect, kFieldPublic | kFieldNotSerialized);
    d.AddField("targetCam", &UIRectAnchorPoint::targetCam, kFieldPublic | kFieldNotSerialized);
    d.AddCtor<&UIRectAnchorPoint::ctor>();
    d.AddCtor<&UIRectAnchorPoint::ctor_relative>(kMethodPublic, {"relative"});
    // The casts choose one overload, as the bare name of an overloaded method is ambiguous here.
    d.AddMethod<static_cast<void (UIRectAnchorPoint::*)(float, float)>(&UIRectAnchorPoint::Set)>(
        "Set", kMethodPublic, {"relative", "absolute"});
    d.AddMethod<static_cast<void (UIRectAnchorPoint::*)(Transform*, float, float)>(&UIRectAnchorPoint::Set)>(
        "Set", kMethodPublic, {"target", "relative", "absolute"});
    d.AddMethod<static_cast<void (UIRectAnchorPoint::*)(float, float, float)>(&UIRectAnchorPoint::SetToNearest)>(
        "SetToNearest", kMethodPublic, {"abs0", "abs1", "abs2"});
    d.AddMethod<static_cast<void (UIRectAnchorPoint::*)(float, float, float, float, float, float)>(
        &UIRectAnchorPoint::SetToNearest)>("SetToNearest", kMethodPublic, {"rel0", "rel1", "rel2", "abs0", "abs1", "abs2"});
    d.AddMethod<&UIRectAnchorPoint::SetHorizontal>("SetHorizontal", kMethodPublic, {"parent", "localPos"});
    d.AddMethod<&UIRectAnchorPoint::SetVertical>("SetVertical", kMethodPublic, {"parent", "localPos"});
    d.AddMethod<&UIRectAnchorPoint::GetSides>("GetSides", kMethodPublic, {"relativeTo"});
}

// ---- The rectangle -----------------------------------------------------------------------------

void UIRect::ctor()
{
    BrevixBehaviour::ctor();
    // The fractions put each side on the matching side of its target: 0 for left and bottom, 1 for
    // right and top.
    leftAnchor = UIRectAnchorPoint::Create(0.0f);
    rightAnchor = UIRectAnchorPoint::Create(1.0f);
    bottomAnchor = UIRectAnchorPoint::Create(0.0f);
    topAnchor = UIRectAnchorPoint::Create(1.0f);
    updateAnchors = UIRectAnchorUpdate::OnUpdate;
    mChildren = BetterList<UIRect*>::Create();
    mChanged = true;
    finalAlpha = 1.0f;
    // No frame has this number, so the first Update is not taken for a repeat.
    mUpdateFrame = -1;
}

OrmelEngine::GameObject* UIRect::get_cachedGameObject()
{
    if (!Present(mGo))
        mGo = get_gameObject();
    return mGo;
}

Transform* UIRect::get_cachedTransform()
{
    if (!Present(mTrans))
        mTrans = get_transform();
    return mTrans;
}

OrmelEngine::Camera* UIRect::get_anchorCamera()
{
    // The camera is filled in by ResetAnchors, so it is resolved here if that has not yet happened
    // since enabling.
    if (!mAnchorsCached)
        ResetAnchors();
    return mMyCam;
}

bool UIRect::get_isFullyAnchored()
{
    // Needs a target on all four sides, where get_isAnchored is content with one.
    return Present(leftAnchor->target) && Present(rightAnchor->target) && Present(topAnchor->target) &&
           Present(bottomAnchor->target);
}

bool UIRect::get_isAnchoredHorizontally()
{
    return Present(leftAnchor->target) || Present(rightAnchor->target);
}

bool UIRect::get_isAnchoredVertically()
{
    return Present(bottomAnchor->target) || Present(topAnchor->target);
}

bool UIRect::get_isAnchored()
{
    return (Present(leftAnchor->target) || Present(rightAnchor->target) || Present(topAnchor->target) ||
            Present(bottomAnchor->target)) &&
           CallCanBeAnchored();
}

UIRect* UIRect::get_parent()
{
    // The flag tells "not searched yet" apart from "has no parent", so a topmost rectangle does
    // not search the hierarchy at every call.
    if (!mParentFound)
    {
        mParentFound = true;
        // The search starts one level up so that the rectangle cannot find itself. It does not
        // join the parent's child list; OnInit and ParentHasChanged do that.
        mParent = VEXATools::FindInParents<UIRect>(get_cachedTransform()->get_parent());
    }
    return mParent;
}

UIRoot* UIRect::get_root()
{
    // The question climbs to the topmost rectangle, whose kept root serves everything below it.
    if (UIRect* above = get_parent(); above != nullptr)
        return above->get_root();
    if (!mRootSet)
    {
        mRootSet = true;
        // Starts at this rectangle's own transform, unlike the search for a parent.
        mRoot = VEXATools::FindInParents<UIRoot>(get_cachedTransform());
    }
    return mRoot;
}

void UIRect::ResetAnchors()
{
    mAnchorsCached = true;
    UIRectAnchorPoint* const anchors[] = {leftAnchor, bottomAnchor, rightAnchor, topAnchor};
    // Done for all sides before the cameras, since the second loop reads `rect`.
    for (UIRectAnchorPoint* anchor : anchors)
        anchor->rect = Present(anchor->target) ? anchor->target->GetComponent<UIRect>() : nullptr;
    mMyCam = VEXATools::FindCameraForLayer(get_cachedGameObject()->get_layer());
    // A camera is kept just for a target without a rectangle. GetLocalPos needs it to carry the
    // target's position from one camera's view to another's, while a target with a rectangle
    // supplies its sides directly.
    for (UIRectAnchorPoint* anchor : anchors)
        anchor->targetCam = !Present(anchor->target) || anchor->rect != nullptr
                                ? nullptr
                                : VEXATools::FindCameraForLayer(anchor->target->get_gameObject()->get_layer());
    // Asks the next Update for a placement even when updateAnchors is set to OnEnable.
    mUpdateAnchors = true;
}

void UIRect::UpdateAnchors()
{
    // Places the rectangle at once, without bringing its targets up to date first as Update does.
    // With no target, or when the subclass refuses, the rectangle stays where it is.
    if (get_isAnchored())
        CallOnAnchor();
}

void UIRect::ResetAndUpdateAnchors()
{
    ResetAnchors();
    UpdateAnchors();
}

void UIRect::SetAnchor(Transform* t)
{
    leftAnchor->target = t;
    rightAnchor->target = t;
    topAnchor->target = t;
    bottomAnchor->target = t;
    // The new targets must be resolved before placing, or the sides would follow the old
    // rectangles and cameras. Fractions and offsets are kept. A null target detaches all four
    // sides and leaves the rectangle in place.
    ResetAnchors();
    UpdateAnchors();
}

void UIRect::SetAnchor(OrmelEngine::GameObject* go)
{
    SetAnchor(Present(go) ? go->get_transform() : nullptr);
}

void UIRect::SetAnchor(OrmelEngine::GameObject* go, int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    Transform* t = Present(go) ? go->get_transform() : nullptr;
    leftAnchor->target = t;
    rightAnchor->target = t;
    topAnchor->target = t;
    bottomAnchor->target = t;
    // Each side is matched to the same side of the target, so the arguments are offsets from it.
    // For a target reaching from -100 to 100 across, left 10 and right -10 mean -90 to 90, an
    // inset of 10 at both ends.
    leftAnchor->relative = 0.0f;
    rightAnchor->relative = 1.0f;
    bottomAnchor->relative = 0.0f;
    topAnchor->relative = 1.0f;
    leftAnchor->absolute = left;
    rightAnchor->absolute = right;
    bottomAnchor->absolute = bottom;
    topAnchor->absolute = top;
    ResetAnchors();
    UpdateAnchors();
}

void UIRect::Invalidate(bool includeChildren)
{
    mChanged = true;
    // Passes true on, so the whole branch below is marked, and calls through the override so that
    // subclasses can react. The loop is bounded by the list's size, as the buffer may be longer.
    if (includeChildren)
        for (int32_t i = 0; i < mChildren->size; ++i)
            (*mChildren->buffer)[i]->CallInvalidate(true);
}

brevix::Array<Vector3>* UIRect::GetSides(Transform* relativeTo)
{
    if (!mAnchorsCached)
        ResetAnchors();
    // With a camera, the sides are those of its view, not of this rectangle. Subclasses override
    // this to give their own.
    if (Present(mMyCam))
        return VEXATools::GetSides(mMyCam, relativeTo);
    if (mSides == nullptr)
        mSides = brevix::NewArray<Vector3>(4);
    // Without a camera the rectangle counts as a point: all four sides get the same position, in
    // world space when relativeTo is missing.
    const Vector3 position = get_cachedTransform()->get_position();
    for (int32_t i = 0; i < 4; ++i)
        (*mSides)[i] = Present(relativeTo) ? relativeTo->InverseTransformPoint(position) : position;
    return mSides;
}

Vector3 UIRect::GetLocalPos(UIRectAnchorPoint* ac, Transform* trans)
{
    if (!mAnchorsCached)
        ResetAnchors();
    // Both cameras are needed to convert. The test also covers a missing target, because
    // ResetAnchors leaves targetCam null for one, and so protects the use of the target below.
    if (!Present(mMyCam) || !Present(ac->targetCam))
        return get_cachedTransform()->get_localPosition();
    // The position passes through viewport fractions: a target seen in the middle of its own
    // camera's view lands in the middle of this rectangle's view, even if the two cameras differ
    // in place or size.
    Vector3 pos = ac->targetCam->WorldToViewportPoint(ac->target->get_position());
    pos = mMyCam->ViewportToWorldPoint(pos);
    if (Present(trans))
        pos = trans->InverseTransformPoint(pos);
    // Depth is left unrounded.
    pos.x = SnapToPixel(pos.x);
    pos.y = SnapToPixel(pos.y);
    return pos;
}

void UIRect::ParentHasChanged()
{
    // Makes the next get_parent search again; the comparison below does its own search.
    mParentFound = false;
    UIRect* found = VEXATools::FindInParents<UIRect>(get_cachedTransform()->get_parent());
    // The lists are touched just when the parent differs. The rectangle leaves the old list before
    // joining the new one, so it is not listed twice.
    if (mParent != found)
    {
        if (mParent != nullptr)
            mParent->mChildren->Remove(this);
        mParent = found;
        if (mParent != nullptr)
            mParent->mChildren->Add(this);
        // The new branch may sit under another root.
        mRootSet = false;
    }
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void UIRect::OnEnable()
{
    // Targets may have changed while the rectangle was disabled, so they are resolved anew.
    mAnchorsCached = false;
    mUpdateFrame = -1;
    if (updateAnchors == UIRectAnchorUpdate::OnEnable)
        mUpdateAnchors = true;
    // On the first enable this is false and Start does the initialising, so OnInit does not run
    // twice. On later enables it puts the rectangle back into the parent's list that OnDisable
    // removed it from.
    if (mStarted)
        CallOnInit();
    // Reset once more in case OnInit led to an update, so that the next Update still places the
    // rectangle in this frame.
    mUpdateFrame = -1;
}

void UIRect::Start()
{
    // Set so that later enables initialise by themselves.
    mStarted = true;
    CallOnInit();
    CallOnStart();
}

void UIRect::Update()
{
    if (!mAnchorsCached)
        ResetAnchors();
    const int32_t frame = OrmelEngine::Time::get_frameCount();
    // A rectangle anchored to this one may already have updated it during this frame.
    if (mUpdateFrame == frame)
        return;
    // In OnEnable mode a placement happens once for each request; in OnUpdate mode it is repeated
    // every frame.
    if (updateAnchors == UIRectAnchorUpdate::OnUpdate || mUpdateAnchors)
    {
        // Marked before the targets are visited. Two rectangles anchored to each other would
        // otherwise call each other without end.
        mUpdateFrame = frame;
        mUpdateAnchors = false;
        bool anchored = false;
        UIRectAnchorPoint* const anchors[] = {leftAnchor, bottomAnchor, rightAnchor, topAnchor};
        for (UIRectAnchorPoint* anchor : anchors)
        {
            if (!Present(anchor->target))
                continue;
            anchored = true;
            // The rectangles this one depends on are placed first.
            if (anchor->rect != nullptr && anchor->rect->mUpdateFrame != frame)
                anchor->rect->Update();
        }
        // Runs after the loop, when the targets have taken their places for this frame.
        if (anchored)
            CallOnAnchor();
    }
    // Reached whether or not anything was anchored.
    CallOnUpdate();
}

void UIRect::OnDisable()
{
    // Uses the kept parent rather than get_parent, so disabling does not start a search. Leaving
    // the list keeps Invalidate from reaching a disabled rectangle.
    if (mParent != nullptr)
        mParent->mChildren->Remove(this);
    // The hierarchy may change before the next enable, so nothing found earlier is kept.
    mParent = nullptr;
    mRoot = nullptr;
    mRootSet = false;
    mParentFound = false;
}

void UIRect::OnInit()
{
    mChanged = true;
    mRootSet = false;
    // Forces a fresh search by the next line instead of using a parent found earlier.
    mParentFound = false;
    if (UIRect* above = get_parent(); above != nullptr)
        above->mChildren->Add(this);
}

// ---- Virtual dispatch -------------------------------------------------------------------------------

bool UIRect::CallIsAnchoredHorizontally()
{
    // The C++ methods are not virtual, so calling one by name runs the version in this class.
    // These wrappers look up the override in the object's own class instead.
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(UIRect, "get_isAnchoredHorizontally", 0));
}

bool UIRect::CallIsAnchoredVertically()
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(UIRect, "get_isAnchoredVertically", 0));
}

bool UIRect::CallCanBeAnchored()
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(UIRect, "get_canBeAnchored", 0));
}

void UIRect::CallInvalidate(bool includeChildren)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "Invalidate", 1), includeChildren);
}

brevix::Array<Vector3>* UIRect::CallGetSides(Transform* relativeTo)
{
    return brevix::CallOverride<brevix::Array<Vector3>*>(this, BREVIX_METHOD(UIRect, "GetSides", 1), relativeTo);
}

void UIRect::CallOnEnable()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "OnEnable", 0));
}

void UIRect::CallOnInit()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "OnInit", 0));
}

void UIRect::CallOnDisable()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "OnDisable", 0));
}

void UIRect::CallOnAnchor()
{
    // There is no body for this in the base class, so a subclass has to supply one; Update and
    // UpdateAnchors depend on it.
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "OnAnchor", 0));
}

void UIRect::CallOnStart()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "OnStart", 0));
}

void UIRect::CallOnUpdate()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "OnUpdate", 0));
}

void UIRect::CallParentHasChanged()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "ParentHasChanged", 0));
}

void UIRect::CallSetRect(float x, float y, float width, float height)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIRect, "SetRect", 4), x, y, width, height);
}

float UIRect::CallCalculateFinalAlpha(int32_t frameID)
{
    return brevix::CallOverride<float>(this, BREVIX_METHOD(UIRect, "CalculateFinalAlpha", 1), frameID);
}

// Registered as abstract, since several of its methods have no body. Real rectangles are made from
// subclasses.
BREVIX_DEFINE_CLASS(UIRect, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIRect",
                    brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("leftAnchor", &UIRect::leftAnchor);
    d.AddField("rightAnchor", &UIRect::rightAnchor);
    d.AddField("bottomAnchor", &UIRect::bottomAnchor);
    d.AddField("topAnchor", &UIRect::topAnchor);
    d.AddField("updateAnchors", &UIRect::updateAnchors);
    // From here down to mRootSet the fields are run-time state and are not stored; they are
    // rebuilt by the constructor, OnEnable and the searches.
    d.AddField("mGo", &UIRect::mGo, kFieldFamily | kFieldNotSerialized);
    d.AddField("mTrans", &UIRect::mTrans, kFieldFamily | kFieldNotSerialized);
    d.AddField("mChildren", &UIRect::mChildren, kFieldFamily | kFieldNotSerialized);
    d.AddField("mChanged", &UIRect::mChanged, kFieldFamily | kFieldNotSerialized);
    d.AddField("mStarted", &UIRect::mStarted, kFieldFamily | kFieldNotSerialized);
    d.AddField("mParentFound", &UIRect::mParentFound, kFieldFamily | kFieldNotSerialized);
    d.AddField("mUpdateAnchors", &UIRect::mUpdateAnchors, kFieldPrivate | kFieldNotSerialized);
    d.AddField("finalAlpha", &UIRect::finalAlpha, kFieldPublic | kFieldNotSerialized);
    d.AddField("mRoot", &UIRect::mRoot, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mParent", &UIRect::mParent, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mMyCam", &UIRect::mMyCam, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mUpdateFrame", &UIRect::mUpdateFrame, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAnchorsCached", &UIRect::mAnchorsCached, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRootSet", &UIRect::mRootSet, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("mSides", &UIRect::mSides, kFieldFamily);
    d.AddCtor<&UIRect::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&UIRect::get_cachedGameObject>("get_cachedGameObject", kProperty);
    d.AddMethod<&UIRect::get_cachedTransform>("get_cachedTransform", kProperty);
    d.AddMethod<&UIRect::get_anchorCamera>("get_anchorCamera", kProperty);
    d.AddMethod<&UIRect::get_isFullyAnchored>("get_isFullyAnchored", kProperty);
    d.AddMethod<&UIRect::get_isAnchoredHorizontally>("get_isAnchoredHorizontally", kVirtual | kMethodSpecialName);
    d.AddMethod<&UIRect::get_isAnchoredVertically>("get_isAnchoredVertically", kVirtual | kMethodSpecialName);
    d.AddMethod<&UIRect::get_canBeAnchored>("get_canBeAnchored", kVirtual | kMethodSpecialName);
    d.AddMethod<&UIRect::get_isAnchored>("get_isAnchored", kProperty);
    d.AddMethod<&UIRect::get_parent>("get_parent", kProperty);
    d.AddMethod<&UIRect::get_root>("get_root", kProperty);
    // The entries added as abstract carry just a signature, and each concrete subclass must
    // implement them.
    d.AddAbstractMethod<float()>("get_alpha", {}, kMethodPublic | kMethodSpecialName);
    d.AddAbstractMethod<void(float)>("set_alpha", {"value"}, kMethodPublic | kMethodSpecialName);
    d.AddAbstractMethod<float(int32_t)>("CalculateFinalAlpha", {"frameID"});
    d.AddAbstractMethod<Array<Vector3>*()>("get_localCorners", {}, kMethodPublic | kMethodSpecialName);
    d.AddAbstractMethod<Array<Vector3>*()>("get_worldCorners", {}, kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UIRect::Invalidate>("Invalidate", kVirtual, {"includeChildren"});
    d.AddMethod<&UIRect::GetSides>("GetSides", kVirtual, {"relativeTo"});
    d.AddMethod<&UIRect::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&UIRect::OnInit>("OnInit", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&UIRect::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddAbstractMethod<void()>("OnAnchor", {}, kMethodFamily);
    d.AddAbstractMethod<void(float, float, float, float)>("SetRect", {"x", "y", "width", "height"});
    d.AddMethod<&UIRect::ParentHasChanged>("ParentHasChanged", kVirtual);
    d.AddAbstractMethod<void()>("OnStart", {}, kMethodFamily);
    d.AddMethod<&UIRect::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&UIRect::Start>("Start", kMethodFamily);
    // Neither Start nor Update is virtual here. Subclasses add their work in OnStart and OnUpdate,
    // which keeps the order of initialising and anchoring in this class.
    d.AddMethod<&UIRect::Update>("Update", kMethodPublic);
    d.AddMethod<&UIRect::ResetAnchors>("ResetAnchors");
    d.AddMethod<&UIRect::UpdateAnchors>("UpdateAnchors");
    d.AddMethod<&UIRect::ResetAndUpdateAnchors>("ResetAndUpdateAnchors");
    d.AddMethod<static_cast<void (UIRect::*)(Transform*)>(&UIRect::SetAnchor)>("SetAnchor", kMethodPublic, {"t"});
    d.AddMethod<static_cast<void (UIRect::*)(OrmelEngine::GameObject*)>(&UIRect::SetAnchor)>("SetAnchor", kMethodPublic,
                                                                                             {"go"});
    d.AddMethod<static_cast<void (UIRect::*)(OrmelEngine::GameObject*, int32_t, int32_t, int32_t, int32_t)>(
        &UIRect::SetAnchor)>("SetAnchor", kMethodPublic, {"go", "left", "bottom", "right", "top"});
    d.AddMethod<&UIRect::GetLocalPos>("GetLocalPos", kMethodFamily, {"ac", "trans"});
}

} // namespace Game

// Decides how often Update places the rectangle: on request after enabling or resetting, or in
// every frame.
BREVIX_DEFINE_ENUM(Game::UIRectAnchorUpdate, Game::kGameImage, "", "UIRect+AnchorUpdate")
{
    BREVIX_ENUM_VALUE(Game::UIRectAnchorUpdate, OnEnable);
    BREVIX_ENUM_VALUE(Game::UIRectAnchorUpdate, OnUpdate);
}
