/*
 * Places an object by finding a reference rectangle, picking a point on it, adding the offsets and
 * converting the result to a world position. LegacyReference holds the stages that do not depend
 * on the side: settling the references, measuring the rectangle, listening for resizes and
 * disabling after a placement. UIAnchor::Start settles the container, camera and root before its
 * first Update, which relies on them. A run-once anchor then stays disabled in play, and only the
 * resize callback calls Update again.
 */
#include "game/uikit/UIAnchor.h"

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Rect;
using OrmelEngine::Vector3;

namespace uianchor_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Rect is built from the minimum corner and the size, so the centre of the bounds must not be
// passed here.
Rect FromBounds(const OrmelEngine::Bounds& b)
{
    const Vector3 min = b.get_min(), size = b.get_size();
    return Rect{min.x, min.y, size.x, size.y};
}

} // namespace uianchor_detail

void LegacyReference::Start(OrmelEngine::GameObject* self, OrmelEngine::GameObject*& container,
                            UIWidget*& widgetContainer, OrmelEngine::Camera*& uiCamera, UIRoot*& root)
{
    using uianchor_detail::IsSet;
    // The arguments are references to the caller's own fields, so the handover changes the
    // component itself. A container that is already set wins, and the widget container is then
    // left as it is.
    if (!IsSet(container) && IsSet(widgetContainer))
    {
        container = widgetContainer->get_gameObject();
        widgetContainer = nullptr;
    }
    root = VEXATools::FindInParents<UIRoot>(self);
    if (!IsSet(uiCamera))
        uiCamera = VEXATools::FindCameraForLayer(self->get_layer());
}

void LegacyReference::ListenToResizes(OrmelEngine::BrevixBehaviour* target, bool listen)
{
    // The method is looked up by name, so a target's class must register "ScreenSizeChanged"
    // without parameters. Leaving also passes a newly made delegate, so removal depends on
    // matching target and method, not the delegate's identity.
    auto* callback = brevix::NewDelegate<UICamera::OnScreenResize>(
        target, brevix::ClassFindMethod(target->klass, "ScreenSizeChanged", 0));
    if (listen)
        UICamera::add_onScreenResize(callback);
    else
        UICamera::remove_onScreenResize(callback);
}

void LegacyReference::Placed(OrmelEngine::BrevixBehaviour* target, bool runOnlyOnce)
{
    // Outside play the component stays enabled and keeps following its reference.
    if (runOnlyOnce && OrmelEngine::Application::get_isPlaying())
        target->set_enabled(false);
}

// Tries widget, panel, content and camera in that order and stops at the first that is set. On
// false the rectangle is left untouched, so callers must not use it.
bool LegacyReference::Find(OrmelEngine::GameObject* container, OrmelEngine::Camera* uiCamera, UIRoot* root,
                           OrmelEngine::Transform* relativeParent, Rect& rect, bool& cameraCase)
{
    using uianchor_detail::IsSet;
    cameraCase = false;
    if (IsSet(container))
    {
        if (UIWidget* widget = container->GetComponent<UIWidget>(); IsSet(widget))
        {
            rect = uianchor_detail::FromBounds(widget->CalculateBounds(relativeParent));
            return true;
        }
        if (UIPanel* panel = container->GetComponent<UIPanel>(); IsSet(panel))
        {
            if (panel->get_clipping() == UIDrawCallClipping::None)
            {
                const float sw = static_cast<float>(OrmelEngine::Screen::get_width());
                const float sh = static_cast<float>(OrmelEngine::Screen::get_height());
                // Half the factor from screen pixels to root units. A 1920 by 1080 screen with an
                // active height of 720 gives 1/3, so the rectangle is -640, -360 with size 1280 by
                // 720. The height test avoids a division by zero.
                const float ratio =
                    IsSet(root) && sh > 0.0f ? static_cast<float>(root->get_activeHeight()) / sh * 0.5f : 0.5f;
                rect = Rect{-sw * ratio, -sh * ratio, 2.0f * sw * ratio, 2.0f * sh * ratio};
            }
            else
            {
                // The clip region holds its centre in x and y and its size in z and w: (10, 20,
                // 200, 100) becomes a corner at -90, -30.
                const OrmelEngine::Vector4 c = panel->get_finalClipRegion();
                rect = Rect{c.x - c.z * 0.5f, c.y - c.w * 0.5f, c.z, c.w};
            }
            return true;
        }
        OrmelEngine::Transform* t = container->get_transform();
        rect = uianchor_detail::FromBounds(
            VEXAMath::CalculateRelativeWidgetBounds(IsSet(relativeParent) ? relativeParent : t, t));
        return true;
    }
    if (IsSet(uiCamera))
    {
        rect = uiCamera->get_pixelRect();
        cameraCase = true;
        return true;
    }
    return false;
}

void UIAnchor::ctor()
{
    side = UIAnchorSide::Center;
    runOnlyOnce = true;
}

void UIAnchor::Awake()
{
    mTrans = get_transform();
    mAnim = get_gameObject()->GetComponent<OrmelEngine::Animation>();
    // Joined here and left only in OnDestroy, so resizes still arrive while the component is
    // disabled.
    LegacyReference::ListenToResizes(this, true);
}

void UIAnchor::OnDestroy()
{
    LegacyReference::ListenToResizes(this, false);
}

void UIAnchor::Start()
{
    LegacyReference::Start(get_gameObject(), container, widgetContainer, uiCamera, mRoot);
    Update();
    mStarted = true;
}

void UIAnchor::ScreenSizeChanged()
{
    // Before Start the references are not settled yet. An anchor that does not run once needs
    // nothing here, as its regular Update follows the new size.
    if (mStarted && runOnlyOnce)
        Update();
}

void UIAnchor::Update()
{
    using uianchor_detail::IsSet;
    // A playing animation may be moving the object, so placement waits. Returning before Placed
    // keeps a run-once anchor enabled, so it tries again at the next update.
    if (IsSet(mAnim) && mAnim->get_enabled() && mAnim->get_isPlaying())
        return;
    if (!IsSet(mTrans))
        mTrans = get_transform();
    OrmelEngine::Transform* parent = IsSet(container) ? container->get_transform()->get_parent() : nullptr;
    bool cameraCase = false;
    if (!LegacyReference::Find(container, uiCamera, mRoot, parent, mRect, cameraCase))
        return;

    const float cx = mRect.m_XMin + mRect.m_Width * 0.5f;
    const float cy = mRect.m_YMin + mRect.m_Height * 0.5f;
    Vector3 v{cx, cy, 0.0f};
    // The switches name sides instead of doing arithmetic on their values; the defaults take the
    // three left sides for x and the three bottom sides for y. A rectangle at -100, -50 sized 200
    // by 100 gives 100, 50 for TopRight.
    if (side != UIAnchorSide::Center)
    {
        switch (side)
        {
        case UIAnchorSide::TopRight:
        case UIAnchorSide::Right:
        case UIAnchorSide::BottomRight:
            v.x = mRect.m_XMin + mRect.m_Width;
            break;
        case UIAnchorSide::Top:
        case UIAnchorSide::Bottom:
            v.x = cx;
            break;
        default:
            v.x = mRect.m_XMin;
            break;
        }
        switch (side)
        {
        case UIAnchorSide::TopLeft:
        case UIAnchorSide::Top:
        case UIAnchorSide::TopRight:
            v.y = mRect.m_YMin + mRect.m_Height;
            break;
        case UIAnchorSide::Left:
        case UIAnchorSide::Right:
            v.y = cy;
            break;
        default:
            v.y = mRect.m_YMin;
            break;
        }
    }
    // The relative offset is a fraction of the rectangle's size: 0.1 of a width of 200 plus a
    // pixel offset of 5 moves the point 25 to the right.
    v.x += pixelOffset.x + relativeOffset.x * mRect.m_Width;
    v.y += pixelOffset.y + relativeOffset.y * mRect.m_Height;

    using OrmelEngine::Mathf;
    if (cameraCase)
    {
        if (uiCamera->get_orthographic())
        {
            v.x = static_cast<float>(Mathf::RoundToInt(v.x));
            v.y = static_cast<float>(Mathf::RoundToInt(v.y));
        }
        // The object's own screen depth must be filled in before converting back, so that it keeps
        // its distance from the camera.
        v.z = uiCamera->WorldToScreenPoint(mTrans->get_position()).z;
        v = uiCamera->ScreenToWorldPoint(v);
    }
    else
    {
        v.x = static_cast<float>(Mathf::RoundToInt(v.x));
        v.y = static_cast<float>(Mathf::RoundToInt(v.y));
        // A panel's rectangle is measured in the panel's own space, while widget and content
        // bounds are relative to the container's parent, so each needs its own transform.
        if (UIPanel* panel = container->GetComponent<UIPanel>(); IsSet(panel))
            v = panel->get_cachedTransform()->TransformPoint(v);
        else if (IsSet(parent))
            v = parent->TransformPoint(v);
        // Set after the transform, which would otherwise replace the object's depth.
        v.z = mTrans->get_position().z;
    }
    if (mTrans->get_position() != v)
        mTrans->set_position(v);
    LegacyReference::Placed(this, runOnlyOnce);
}

BREVIX_DEFINE_CLASS(UIAnchor, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIAnchor", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIAnchor;
    d.AddField("uiCamera", &Self::uiCamera);
    d.AddField("container", &Self::container);
    d.AddField("side", &Self::side);
    d.AddField("runOnlyOnce", &Self::runOnlyOnce);
    d.AddField("relativeOffset", &Self::relativeOffset);
    d.AddField("pixelOffset", &Self::pixelOffset);
    // Kept as a stored field but hidden, so that Start can still move its value into the
    // container.
    StoredField(d.AddField("widgetContainer", &Self::widgetContainer))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    // The fields from here on are working state, filled again by Awake, Start and Update and not
    // stored.
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAnim", &Self::mAnim, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRect", &Self::mRect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRoot", &Self::mRoot, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::ScreenSizeChanged>("ScreenSizeChanged", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIAnchorSide, Game::kGameImage, "", "UIAnchor+Side")
{
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, BottomLeft);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, Left);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, TopLeft);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, Top);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, TopRight);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, Right);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, BottomRight);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, Bottom);
    BREVIX_ENUM_VALUE(Game::UIAnchorSide, Center);
}
