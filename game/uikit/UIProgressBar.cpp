/*
 * Holds a number between 0 and 1, draws it on the bar's widgets and thumb, and turns a point on
 * the screen back into such a number. Writes go through MoveValue, which stores the raw value and
 * redraws if the stepped value moved; set_value then announces the move. The static `current` is
 * shared by every bar and blocks an announcement from inside another. Changes of widget just set
 * mIsDirty, which Update turns into a redraw. Steps that a subclass may replace are reached
 * through the Call wrappers, so a plain C++ call to such a step would bypass the override.
 */
#include "game/uikit/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/FastCalls.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "game/uikit/UIBasicSprite.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Plane.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Ray.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
namespace uiprogressbar_detail
{
inline bool IsSet(OrmelEngine::Object* object)
{
    return ObjectExists(object);
}

// The widget's alpha, and its collider (3D, else 2D) on exactly while it can be seen.
void FadeWidget(UIWidget* w, float a)
{
    if (!IsSet(w))
        return;
    w->set_alpha(a);
    // Near-zero alpha counts as hidden, so a widget that has been faded out stops taking hits
    // through its collider.
    const bool on = a > 0.001f;
    // The 2D collider is looked up when no 3D one is found, so a widget that has both gets its 3D
    // one switched and its 2D one left as it was.
    if (auto* col = w->GetComponent<OrmelEngine::Collider>(); IsSet(col))
        col->set_enabled(on);
    else if (auto* col2 = w->GetComponent<OrmelEngine::Collider2D>(); IsSet(col2))
        col2->set_enabled(on);
}
} // namespace uiprogressbar_detail

// Non-null while Announce runs a change list. Handlers can read it to learn which bar moved, and
// set_value and Start test it before announcing.
UIProgressBar* UIProgressBar::current;

void UIProgressBar::ctor()
{
    UIWidgetContainer::ctor();
    // A new bar starts full.
    mValue = 1.0f;
    onChange = EventDelegate::NewList();
}

OrmelEngine::Transform* UIProgressBar::get_cachedTransform()
{
    // Looked up on first use, and again if the kept transform no longer passes the existence test.
    if (!uiprogressbar_detail::IsSet(mTrans))
        mTrans = get_transform();
    return mTrans;
}

OrmelEngine::Camera* UIProgressBar::get_cachedCamera()
{
    // Found by the object's layer. A later change of layer is not noticed while the kept camera
    // exists, and when no camera is found the search is repeated at the next call.
    if (!uiprogressbar_detail::IsSet(mCam))
        mCam = VEXATools::FindCameraForLayer(get_gameObject()->get_layer());
    return mCam;
}

void UIProgressBar::set_foregroundWidget(UIWidget* value)
{
    if (mFG != value)
    {
        // The redraw waits for the next Update, so setting both widgets in one frame costs one
        // redraw.
        mFG = value;
        mIsDirty = true;
    }
}

void UIProgressBar::set_backgroundWidget(UIWidget* value)
{
    if (mBG != value)
    {
        mBG = value;
        mIsDirty = true;
    }
}

void UIProgressBar::set_fillDirection(FillDirection value)
{
    if (mFill != value)
    {
        mFill = value;
        // Unlike a change of widget, this redraws at once.
        CallForceUpdate();
    }
}

void UIProgressBar::set_value(float value)
{
    // MoveValue stands first so that the value is kept and drawn even when the bar is inactive or
    // another announcement is running. In those cases the announcement is dropped, not postponed.
    if (MoveValue(value) && current == nullptr && IsActiveBar() && EventDelegate::IsValid(onChange))
        Announce();
}

bool UIProgressBar::MoveValue(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == mValue)
        return false;
    // The shown value is compared as well as the raw one. With 5 steps and a raw value of 0.5,
    // writing 0.55 gives round(2.2) / 4 = 0.5: the raw value is kept, but nothing is drawn and the
    // result is false. Writing 0.65 gives round(2.6) / 4 = 0.75, so the bar redraws and the result
    // is true.
    const float before = get_value();
    mValue = clamped;
    if (before == get_value())
        return false;
    CallForceUpdate();
    return true;
}

bool UIProgressBar::IsActiveBar()
{
    if (!uiprogressbar_detail::IsSet(this) || !get_enabled())
        return false;
    if (mGo == nullptr)
        mGo = get_gameObject();
    return mGo->get_activeInHierarchy();
}

void UIProgressBar::Announce()
{
    // Kept so that the earlier value, rather than null, comes back afterwards.
    UIProgressBar* previous = current;
    current = this;
    try
    {
        EventDelegate::Execute(onChange);
    }
    catch (...)
    {
        // Without this, a throwing handler would leave `current` set and set_value would stay
        // silent for every bar from then on.
        current = previous;
        throw;
    }
    current = previous;
}

float UIProgressBar::get_alpha()
{
    // The foreground speaks for the whole bar, since set_alpha gives both widgets the same alpha.
    // A bar with neither widget reads as opaque.
    if (uiprogressbar_detail::IsSet(mFG))
        return mFG->get_alpha();
    if (uiprogressbar_detail::IsSet(mBG))
        return mBG->get_alpha();
    return 1.0f;
}

void UIProgressBar::set_alpha(float value)
{
    using uiprogressbar_detail::FadeWidget;
    FadeWidget(mFG, value);
    FadeWidget(mBG, value);
    // FadeWidget skips a missing widget by itself, but the thumb is a transform and has to exist
    // before its widget can be asked for.
    if (uiprogressbar_detail::IsSet(thumb))
        FadeWidget(thumb->GetComponent<UIWidget>(), value);
}

void UIProgressBar::Start()
{
    // Runs before the fields are used below, and outside play mode too.
    CallUpgrade();
    if (OrmelEngine::Application::get_isPlaying())
    {
        if (uiprogressbar_detail::IsSet(mBG))
            mBG->autoResizeBoxCollider = true;
        CallOnStart();
        // Announces the starting value although nothing moved, so handlers begin in step with the
        // bar. It does not ask IsActiveBar as set_value does.
        if (current == nullptr && onChange != nullptr)
            Announce();
    }
    // Comes last so that it draws whatever value OnStart and the handlers left behind.
    CallForceUpdate();
}

void UIProgressBar::Update()
{
    // ForceUpdate clears the flag. An override that neither calls the base nor clears it would be
    // redrawn every frame.
    if (mIsDirty)
        CallForceUpdate();
}

void UIProgressBar::OnValidate()
{
    const bool active = VEXATools::GetActive(this);
    if (active)
    {
        CallUpgrade();
        mIsDirty = true;
    }
    // The limits hold for an inactive bar too; just the upgrade and the redraw need an active one.
    // Clamping follows the upgrade, so values it writes are limited as well, and precedes the
    // redraw, which uses the value as a fraction without checking it.
    mValue = std::clamp(mValue, 0.0f, 1.0f);
    // 0 and 1 both mean no snapping. The top setting, 20, gives stops 1/19 apart.
    numberOfSteps = std::clamp(numberOfSteps, 0, 20);
    if (active)
        CallForceUpdate();
}

float UIProgressBar::ScreenToValue(OrmelEngine::Vector2 screenPos)
{
    using namespace OrmelEngine;
    Transform* t = get_cachedTransform();
    Camera* cam = get_cachedCamera();
    // With no camera, or a ray that misses the plane below, the answer is the value already shown,
    // so the caller sees no movement.
    if (!uiprogressbar_detail::IsSet(cam))
        return get_value();
    Plane plane;
    // The plane passes through the bar's position and faces along its own negative z axis, so a
    // turned or tilted bar is still hit in its own plane.
    plane.ctor(t->get_rotation() * Vector3{0, 0, -1}, t->get_position());
    const Ray ray = cam->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0});
    float dist = 0;
    if (!plane.Raycast(ray, dist))
        return get_value();
    const Vector3 local = t->InverseTransformPoint(ray.GetPoint(dist));
    // Goes through the override, so a subclass can map the point in its own way.
    return CallLocalToValue(Vector2{local.x, local.y});
}

float UIProgressBar::LocalToValue(OrmelEngine::Vector2 localPos)
{
    if (!uiprogressbar_detail::IsSet(mFG))
        return get_value();
    brevix::Array<OrmelEngine::Vector3>* c = mFG->get_localCorners();
    // Corners 0 and 2 are opposite, the low and the high one. With x running from -50 to 150, a
    // local x of 0 gives 50 / 200 = 0.25, or 0.75 when inverted. Points beyond the widget give
    // results outside 0 to 1, which set_value clamps.
    const float t = get_isHorizontal() ? (localPos.x - (*c)[0].x) / ((*c)[2].x - (*c)[0].x)
                                       : (localPos.y - (*c)[0].y) / ((*c)[2].y - (*c)[0].y);
    return get_isInverted() ? 1.0f - t : t;
}

void UIProgressBar::ForceUpdate()
{
    using namespace OrmelEngine;
    // Cleared before drawing, so a change that marks the bar while it is being drawn still gets
    // its redraw at the next Update.
    mIsDirty = false;
    const float v = get_value();
    if (uiprogressbar_detail::IsSet(mFG))
    {
        auto* sprite = SoftCast<UIBasicSprite>(mFG);
        if (sprite != nullptr && sprite->CallGetType() == UIBasicSpriteType::Filled)
        {
            const UIBasicSpriteFillDirection dir = sprite->get_fillDirection();
            // Other fill directions belong to the sprite and are left alone; just the amount
            // follows the value.
            if (dir == UIBasicSpriteFillDirection::Horizontal || dir == UIBasicSpriteFillDirection::Vertical)
            {
                sprite->set_fillDirection(get_isHorizontal() ? UIBasicSpriteFillDirection::Horizontal
                                                             : UIBasicSpriteFillDirection::Vertical);
                sprite->set_invert(get_isInverted());
            }
            sprite->set_fillAmount(v);
        }
        else
        {
            switch (mFill)
            {
            // The region is left, bottom, right, top as fractions of the widget. At v = 0.25,
            // LeftToRight keeps 0 to 0.25 across and RightToLeft keeps 0.75 to 1.
            case FillDirection::LeftToRight: mFG->set_drawRegion(Vector4{0, 0, v, 1}); break;
            case FillDirection::RightToLeft: mFG->set_drawRegion(Vector4{1 - v, 0, 1, 1}); break;
            case FillDirection::BottomToTop: mFG->set_drawRegion(Vector4{0, 0, 1, v}); break;
            case FillDirection::TopToBottom: mFG->set_drawRegion(Vector4{0, 1 - v, 1, 1}); break;
            }
            // An almost empty region is switched off instead of drawn. A filled sprite, handled
            // above, keeps its enabled state.
            mFG->set_enabled(v > 0.001f);
        }
    }
    if (uiprogressbar_detail::IsSet(thumb) && (uiprogressbar_detail::IsSet(mFG) || uiprogressbar_detail::IsSet(mBG)))
    {
        UIWidget* w = uiprogressbar_detail::IsSet(mFG) ? mFG : mBG;
        brevix::Array<Vector3>* lc = w->get_localCorners();
        // Copied so that the insets below do not write into the array the widget handed over.
        Vector3 c[4] = {(*lc)[0], (*lc)[1], (*lc)[2], (*lc)[3]};
        const Vector4 border = w->CallGetBorder();
        // Corners run bottom left, top left, top right, bottom right; the border holds left,
        // bottom, right, top. The inset is made in local space, before the change to world space,
        // so it follows the widget's scale and rotation.
        c[0].x += border.x;
        c[1].x += border.x;
        c[2].x -= border.z;
        c[3].x -= border.z;
        c[0].y += border.y;
        c[3].y += border.y;
        c[1].y -= border.w;
        c[2].y -= border.w;
        Transform* wt = w->get_cachedTransform();
        for (Vector3& corner : c)
            corner = wt->TransformPoint(corner);
        Vector3 from;
        Vector3 to;
        if (get_isHorizontal())
        {
            // The track runs between the middles of the left and right edges, or of the bottom and
            // top edges when vertical.
            from = Vector3::Lerp(c[0], c[1], 0.5f);
            to = Vector3::Lerp(c[2], c[3], 0.5f);
        }
        else
        {
            from = Vector3::Lerp(c[0], c[3], 0.5f);
            to = Vector3::Lerp(c[1], c[2], 0.5f);
        }
        // The track always starts at the left or bottom, so an inverted bar counts from the far
        // end. At v = 0.25 with RightToLeft the thumb sits at 0.75, where the visible part begins.
        SetThumbPosition(Vector3::Lerp(from, to, get_isInverted() ? 1.0f - v : v));
    }
}

void UIProgressBar::SetThumbPosition(OrmelEngine::Vector3 worldPos)
{
    using namespace OrmelEngine;
    // Expects a thumb to be set; ForceUpdate tests for it before calling.
    Transform* parent = thumb->get_parent();
    if (uiprogressbar_detail::IsSet(parent))
    {
        Vector3 p = parent->InverseTransformPoint(worldPos);
        // Whole units, halves away from zero.
        p.x = std::round(p.x);
        p.y = std::round(p.y);
        p.z = 0.0f;
        // Writes the transform just when the rounded place differs, so small moves of the value
        // that round to the same unit cost nothing.
        if (Vector3::Distance(thumb->get_localPosition(), p) > 0.001f)
            thumb->set_localPosition(p);
    }
    else if (Vector3::Distance(thumb->get_position(), worldPos) > 0.00001f)
    {
        // Without a parent the world position is used as it is, unrounded and with a finer
        // tolerance.
        thumb->set_position(worldPos);
    }
}

// ---- Virtual dispatch --------------------------------------------------------------------------

void UIProgressBar::CallUpgrade()
{
    // The name and the parameter count pick the method registered in the class definition below,
    // and the object's own class decides which body runs.
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIProgressBar, "Upgrade", 0));
}

void UIProgressBar::CallOnStart()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIProgressBar, "OnStart", 0));
}

float UIProgressBar::CallLocalToValue(OrmelEngine::Vector2 localPos)
{
    return brevix::CallOverride<float>(this, BREVIX_METHOD(UIProgressBar, "LocalToValue", 1), localPos);
}

void UIProgressBar::CallForceUpdate()
{
    // A scroll view redraws its bars every frame it moves: the scroll bar's and the bar's own
    // redraw are called directly while the object's class keeps them.
    const brevix::Method* base = BREVIX_METHOD(UIProgressBar, "ForceUpdate", 0);
    const brevix::Method* form = FormReached(this, base);
    // The cast holds because reaching the scroll bar's method means the object is a scroll bar or
    // derives from one. A class with a different override takes the general route at the end.
    if (form == BREVIX_METHOD(UIScrollBar, "ForceUpdate", 0))
        static_cast<UIScrollBar*>(this)->ForceUpdate();
    else if (form == base)
        ForceUpdate();
    else
        brevix::CallOverride<void>(this, base);
}

BREVIX_DEFINE_DELEGATE(UIProgressBar::OnDragFinished, kGameImage, "", "UIProgressBar+OnDragFinished")

BREVIX_DEFINE_CLASS(UIProgressBar, UIWidgetContainer, kGameImage, "", "UIProgressBar", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIProgressBar;
    using OrmelEngine::Serialization::StoredField;
    // Makes a non-public field stored with the object yet keeps it out of the inspector.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("onDragFinished", &Self::onDragFinished, kFieldPublic | kFieldNotSerialized);
    d.AddField("thumb", &Self::thumb, kFieldPublic);
    storedHidden(d.AddField("mBG", &Self::mBG, kFieldFamily));
    storedHidden(d.AddField("mFG", &Self::mFG, kFieldFamily));
    storedHidden(d.AddField("mValue", &Self::mValue, kFieldFamily));
    storedHidden(d.AddField("mFill", &Self::mFill, kFieldFamily));
    // Run-time state is left out of storage, so the kept transform, camera and game object are
    // found afresh after loading.
    d.AddField("mTrans", &Self::mTrans, kFieldFamily | kFieldNotSerialized);
    d.AddField("mIsDirty", &Self::mIsDirty, kFieldFamily | kFieldNotSerialized);
    d.AddField("mCam", &Self::mCam, kFieldFamily | kFieldNotSerialized);
    d.AddField("mGo", &Self::mGo, kFieldFamily | kFieldNotSerialized);
    d.AddField("mOffset", &Self::mOffset, kFieldFamily | kFieldNotSerialized);
    d.AddField("numberOfSteps", &Self::numberOfSteps, kFieldPublic);
    d.AddField("onChange", &Self::onChange, kFieldPublic);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kNewVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::get_cachedTransform>("get_cachedTransform", kProperty);
    d.AddMethod<&Self::get_cachedCamera>("get_cachedCamera", kProperty);
    d.AddMethod<&Self::get_foregroundWidget>("get_foregroundWidget", kProperty);
    d.AddMethod<&Self::set_foregroundWidget>("set_foregroundWidget", kProperty, {"value"});
    d.AddMethod<&Self::get_backgroundWidget>("get_backgroundWidget", kProperty);
    d.AddMethod<&Self::set_backgroundWidget>("set_backgroundWidget", kProperty, {"value"});
    d.AddMethod<&Self::get_fillDirection>("get_fillDirection", kProperty);
    d.AddMethod<&Self::set_fillDirection>("set_fillDirection", kProperty, {"value"});
    d.AddMethod<&Self::get_value>("get_value", kProperty);
    d.AddMethod<&Self::set_value>("set_value", kProperty, {"value"});
    d.AddMethod<&Self::get_alpha>("get_alpha", kProperty);
    d.AddMethod<&Self::set_alpha>("set_alpha", kProperty, {"value"});
    d.AddMethod<&Self::get_isHorizontal>("get_isHorizontal", kProperty);
    d.AddMethod<&Self::get_isInverted>("get_isInverted", kProperty);
    d.AddMethod<&Self::Start>("Start", kMethodFamily);
    d.AddMethod<&Self::Update>("Update", kMethodFamily);
    d.AddMethod<&Self::OnValidate>("OnValidate", kMethodFamily);
    d.AddMethod<&Self::ScreenToValue>("ScreenToValue", kMethodPublic, {"screenPos"});
    d.AddMethod<&Self::SetThumbPosition>("SetThumbPosition", kMethodFamily, {"worldPos"});
    // These four are the slots behind the Call wrappers. The methods above them are registered
    // without the virtual flag.
    d.AddMethod<&Self::Upgrade>("Upgrade", kNewVirtual);
    d.AddMethod<&Self::OnStart>("OnStart", kNewVirtual);
    d.AddMethod<&Self::LocalToValue>("LocalToValue", kNewVirtual, {"localPos"});
    d.AddMethod<&Self::ForceUpdate>("ForceUpdate", kNewVirtual);
    // Lets Start and Update run in the editor as well, which is why Start tests for play mode.
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/VEXA Progress Bar"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIProgressBarFillDirection, Game::kGameImage, "", "UIProgressBar+FillDirection")
{
    BREVIX_ENUM_VALUE(Game::UIProgressBarFillDirection, LeftToRight);
    BREVIX_ENUM_VALUE(Game::UIProgressBarFillDirection, RightToLeft);
    BREVIX_ENUM_VALUE(Game::UIProgressBarFillDirection, BottomToTop);
    BREVIX_ENUM_VALUE(Game::UIProgressBarFillDirection, TopToBottom);
}
