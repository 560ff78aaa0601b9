/*
 * Works out a size from a reference rectangle and writes it to whichever target the object has: a
 * sprite or widget first, then a panel's clip region, else the transform's scale. Awake caches the
 * possible targets and Start prepares the reference before the first Update. Update finds the
 * rectangle, converts it to the root's units if needed, lets StretchedSize apply the style and
 * then takes off the padding. ScreenSizeChanged repeats this for a stretch that runs only once.
 */
#include "game/uikit/UIStretch.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Vector3;

namespace uistretch_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace uistretch_detail

void UIStretch::ctor()
{
    runOnlyOnce = true;
    relativeSize = OrmelEngine::Vector2{1.0f, 1.0f};
    initialSize = OrmelEngine::Vector2{1.0f, 1.0f};
}

void UIStretch::Awake()
{
    // Each of these components may be absent; Update tests them before use and picks its target by
    // which ones exist.
    mAnim = get_gameObject()->GetComponent<OrmelEngine::Animation>();
    mRect = OrmelEngine::Rect{0, 0, 0, 0};
    mTrans = get_transform();
    mWidget = get_gameObject()->GetComponent<UIWidget>();
    mSprite = get_gameObject()->GetComponent<UISprite>();
    mPanel = get_gameObject()->GetComponent<UIPanel>();
    LegacyReference::ListenToResizes(this, true);
}

void UIStretch::OnDestroy()
{
    // Undoes the registration made in Awake.
    LegacyReference::ListenToResizes(this, false);
}

void UIStretch::Start()
{
    LegacyReference::Start(get_gameObject(), container, widgetContainer, uiCamera, mRoot);
    Update();
    mStarted = true;
}

void UIStretch::ScreenSizeChanged()
{
    // Before Start has finished there is no prepared reference to measure, so the call is ignored.
    // A stretch that runs every frame needs no call, as its next Update reads the rectangle anew.
    if (mStarted && runOnlyOnce)
        Update();
}

Vector3 UIStretch::StretchedSize(Vector3 size, float rw, float rh)
{
    switch (style)
    {
    case UIStretchStyle::Horizontal:
        size.x = relativeSize.x * rw;
        break;
    case UIStretchStyle::Vertical:
        size.y = relativeSize.y * rh;
        break;
    case UIStretchStyle::Both:
        size.x = relativeSize.x * rw;
        size.y = relativeSize.y * rh;
        break;
    case UIStretchStyle::BasedOnHeight:
        // Both sides come from the height, so the reference's width has no effect: a relative size
        // of 0.5 by 1 in 1280 x 720 gives 360 x 720.
        size.x = relativeSize.x * rh;
        size.y = relativeSize.y * rh;
        break;
    case UIStretchStyle::FillKeepingRatio:
    case UIStretchStyle::FitInternalKeepingRatio:
    {
        // A side of 0 has no ratio: dividing by it would give an infinite or NaN size.
        if (initialSize.x == 0.0f || initialSize.y == 0.0f || rw == 0.0f || rh == 0.0f)
            break;
        const float imageRatio = initialSize.x / initialSize.y;
        const float screenRatio = rw / rh;
        // The two styles differ only in this comparison. For an initial 200 x 100 (ratio 2) in
        // 1280 x 720 (ratio 1.78), filling goes by height and gives 1440 x 720, which covers the
        // rectangle; fitting goes by width and gives 1280 x 640, which stays inside it.
        const bool byHeight =
            style == UIStretchStyle::FillKeepingRatio ? imageRatio >= screenRatio : imageRatio <= screenRatio;
        if (byHeight)
        {
            size.x = initialSize.x * rh / initialSize.y;
            size.y = rh;
        }
        else
        {
            size.x = rw;
            size.y = initialSize.y * rw / initialSize.x;
        }
        break;
    }
    default:
        break;
    }
    return size;
}

void UIStretch::Update()
{
    using OrmelEngine::Mathf;
    using uistretch_detail::IsSet;
    // A playing animation on the same object suspends the stretch: nothing is measured or written
    // until it stops.
    if ((IsSet(mAnim) && mAnim->get_isPlaying()) || style == UIStretchStyle::None)
        return;
    if (!IsSet(mTrans))
        mTrans = get_transform();
    bool cameraCase = false;
    if (!LegacyReference::Find(container, uiCamera, mRoot, mTrans->get_parent(), mRect, cameraCase))
        return;
    float rw = mRect.m_Width, rh = mRect.m_Height;
    // Rescales the camera's rectangle to the root's active height, keeping its ratio: 1920 x 1080
    // with an active height of 720 becomes 1280 x 720. The test on rh keeps the division away from
    // zero, and mRect itself stays unscaled.
    if (cameraCase && IsSet(mRoot) && mRoot->get_pixelSizeAdjustment() != 1.0f && rh > 1.0f)
    {
        const float scale = static_cast<float>(mRoot->get_activeHeight()) / rh;
        rw *= scale;
        rh = static_cast<float>(mRoot->get_activeHeight());
    }
    Vector3 size = IsSet(mWidget) ? Vector3{static_cast<float>(mWidget->get_width()),
                                            static_cast<float>(mWidget->get_height()), 0.0f}
                                  : mTrans->get_localScale();
    size = StretchedSize(size, rw, rh);

    // A side the style does not stretch still holds its current value. Writing it back less the
    // padding would shrink it at every Update.
    const bool setWidth = style != UIStretchStyle::Vertical;
    const bool setHeight = style != UIStretchStyle::Horizontal;
    UIWidget* target = IsSet(mSprite) ? mSprite : (IsSet(mWidget) ? mWidget : nullptr);
    if (target != nullptr)
    {
        // Padding for a sprite is scaled by its atlas's pixel size: a padding of 10 at pixel size
        // 2 takes off 20. Without a sprite or an atlas it counts as it is.
        const float m = IsSet(mSprite) && IsSet(mSprite->get_atlas()) ? mSprite->get_atlas()->get_pixelSize() : 1.0f;
        if (setWidth)
            target->set_width(Mathf::RoundToInt(size.x - borderPadding.x * m));
        if (setHeight)
            target->set_height(Mathf::RoundToInt(size.y - borderPadding.y * m));
        // The width and height now carry the size, so the scale goes to 1; any other scale would
        // multiply it.
        size = Vector3{1.0f, 1.0f, 1.0f};
    }
    else if (IsSet(mPanel))
    {
        // Starts from the present region so that x and y, and a side that is not stretched, keep
        // their values. The size began as the local scale here, which must not end up in the
        // region.
        OrmelEngine::Vector4 clip = mPanel->get_baseClipRegion();
        if (setWidth)
            clip.z = size.x - borderPadding.x;
        if (setHeight)
            clip.w = size.y - borderPadding.y;
        mPanel->set_baseClipRegion(clip);
        size = Vector3{1.0f, 1.0f, 1.0f};
    }
    else
    {
        if (setWidth)
            size.x -= borderPadding.x;
        if (setHeight)
            size.y -= borderPadding.y;
    }
    // Writes the scale only when it differs, so a settled stretch does not touch the transform
    // every frame.
    if (mTrans->get_localScale() != size)
        mTrans->set_localScale(size);
    // Reached only after a size was applied; the early returns above skip it, so a stretch that
    // runs once is not reported as placed before it has found its rectangle.
    LegacyReference::Placed(this, runOnlyOnce);
}

BREVIX_DEFINE_CLASS(UIStretch, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIStretch", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIStretch;
    d.AddField("uiCamera", &Self::uiCamera);
    d.AddField("container", &Self::container);
    d.AddField("style", &Self::style);
    d.AddField("runOnlyOnce", &Self::runOnlyOnce);
    d.AddField("relativeSize", &Self::relativeSize);
    d.AddField("initialSize", &Self::initialSize);
    d.AddField("borderPadding", &Self::borderPadding);
    StoredField(d.AddField("widgetContainer", &Self::widgetContainer))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mWidget", &Self::mWidget, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mSprite", &Self::mSprite, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRoot", &Self::mRoot, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAnim", &Self::mAnim, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRect", &Self::mRect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::ScreenSizeChanged>("ScreenSizeChanged", kMethodPrivate);
}
} // namespace Game

// Scripts see this enum nested in UIStretch as Style, while the C++ type stands beside the class.
BREVIX_DEFINE_ENUM(Game::UIStretchStyle, Game::kGameImage, "", "UIStretch+Style")
{
    BREVIX_ENUM_VALUE(Game::UIStretchStyle, None);
    BREVIX_ENUM_VALUE(Game::UIStretchStyle, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIStretchStyle, Vertical);
    BREVIX_ENUM_VALUE(Game::UIStretchStyle, Both);
    BREVIX_ENUM_VALUE(Game::UIStretchStyle, BasedOnHeight);
    BREVIX_ENUM_VALUE(Game::UIStretchStyle, FillKeepingRatio);
    BREVIX_ENUM_VALUE(Game::UIStretchStyle, FitInternalKeepingRatio);
}
