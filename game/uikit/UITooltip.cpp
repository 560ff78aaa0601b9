/*
 * SetText decides the goal (mTarget, mPos, mSize) and Update moves the window towards it frame by
 * frame. ShowText forwards to the instance held in mInstance and does nothing while there is none.
 * Start has to run before a text is placed, since it caches the transform and the widgets the
 * other methods write to. With a camera, placement goes from pixels through viewport and world to
 * local coordinates; without one it stays in pixels, counted from the screen centre.
 */
#include "game/uikit/UITooltip.h"

#include <algorithm>
#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
UITooltip* UITooltip::mInstance = nullptr;

namespace uitooltip_detail
{
bool Exists(OrmelEngine::Object* o)
{
    return OrmelEngine::Object::op_Implicit(o);
}
} // namespace uitooltip_detail

void UITooltip::ctor()
{
    appearSpeed = 10.0f;
    scalingTransitions = true;
}

void UITooltip::ShowText(brevix::String* tooltipText)
{
    if (uitooltip_detail::Exists(mInstance))
        mInstance->SetText(tooltipText);
}

bool UITooltip::get_isVisible()
{
    // Reads the target, not the current fade: true as soon as a text is set and false as soon as
    // the fade-out begins, even while the window is still partly drawn.
    return uitooltip_detail::Exists(mInstance) && mInstance->mTarget == 1.0f;
}

void UITooltip::Start()
{
    mTrans = get_transform();
    // Collected once, so a widget added under the window later is not faded by SetAlpha.
    mWidgets = GetComponentsInChildren<UIWidget>();
    mPos = mTrans->get_localPosition();
    if (!uitooltip_detail::Exists(uiCamera))
        uiCamera = VEXATools::FindCameraForLayer(get_gameObject()->get_layer());
    SetAlpha(0.0f);
}

void UITooltip::SetAlpha(float val)
{
    if (mWidgets == nullptr)
        return;
    for (int32_t i = 0; i < mWidgets->Count(); ++i)
    {
        UIWidget* w = (*mWidgets)[i];
        if (!uitooltip_detail::Exists(w))
            continue;
        OrmelEngine::Color c = w->get_color();
        c.a = val;
        w->set_color(c);
    }
}

void UITooltip::SetText(brevix::String* tooltipText)
{
    using OrmelEngine::Vector3;
    using uitooltip_detail::Exists;
    if (!Exists(text) || tooltipText == nullptr || tooltipText->length == 0)
    {
        // Label, size and position are left alone, so the old text stays in place while it fades
        // out.
        mTarget = 0.0f;
        return;
    }
    mTarget = 1.0f;
    text->set_text(tooltipText);
    mPos = OrmelEngine::Input::get_mousePosition();

    OrmelEngine::Transform* textTrans = text->get_transform();
    const Vector3 offset = textTrans->get_localPosition();
    const Vector3 scale = textTrans->get_localScale();
    const OrmelEngine::Vector2 printed = text->get_printedSize();
    mSize = Vector3{printed.x * scale.x, printed.y * scale.y, 0.0f};
    if (Exists(background))
    {
        const OrmelEngine::Vector4 border = background->get_border();
        // The label's offset acts as padding on both sides. With borders of 10, an offset of 14
        // and a text 100 wide, the width is 100 + 20 + (14 - 10) * 2 = 128. The y offset is
        // negated because a label below the top edge has a negative y.
        mSize.x += border.x + border.z + (offset.x - border.x) * 2.0f;
        mSize.y += border.y + border.w + (-offset.y - border.y) * 2.0f;
        background->set_width((int32_t)std::lround(mSize.x));
        background->set_height((int32_t)std::lround(mSize.y));
    }

    const float screenW = (float)OrmelEngine::Screen::get_width();
    const float screenH = (float)OrmelEngine::Screen::get_height();
    if (Exists(uiCamera))
    {
        mPos.x = OrmelEngine::Mathf::Clamp01(mPos.x / screenW);
        mPos.y = OrmelEngine::Mathf::Clamp01(mPos.y / screenH);
        OrmelEngine::Transform* parent = mTrans->get_parent();
        const float parentScale = Exists(parent) ? parent->get_lossyScale().y : 1.0f;
        // Half the view height in the window's local units, which makes ratio the pixels per local
        // unit. With a screen of 1920 x 1080, an orthographic size of 1 and a parent scale of
        // 1/540, ratio is 1, so a window 192 wide gives maxX 0.1 and x is held to 0.9 or less.
        const float activeSize = uiCamera->get_orthographicSize() / parentScale;
        const float ratio = (screenH * 0.5f) / activeSize;
        const float maxX = ratio * mSize.x / screenW;
        const float maxY = ratio * mSize.y / screenH;
        mPos.x = std::min(mPos.x, 1.0f - maxX);
        mPos.y = std::max(mPos.y, maxY);
        mTrans->set_position(uiCamera->ViewportToWorldPoint(mPos));
        // From here on mPos is a local position, the resting place Update eases towards, rounded
        // to whole units.
        mPos = mTrans->get_localPosition();
        mPos.x = std::round(mPos.x);
        mPos.y = std::round(mPos.y);
        mTrans->set_localPosition(mPos);
    }
    else
    {
        if (mPos.x + mSize.x > screenW)
            mPos.x = screenW - mSize.x;
        if (mPos.y - mSize.y < 0.0f)
            mPos.y = mSize.y;
        mPos.x -= screenW * 0.5f;
        mPos.y -= screenH * 0.5f;
    }
}

void UITooltip::Update()
{
    using OrmelEngine::Vector3;
    if (mCurrent == mTarget)
        return;
    mCurrent = OrmelEngine::Mathf::Lerp(mCurrent, mTarget, RealTime::get_deltaTime() * appearSpeed);
    // The snap lets the equality test above stop the work; easing by a fraction of the remaining
    // distance would otherwise linger just short of the target.
    if (std::fabs(mCurrent - mTarget) < 0.001f)
        mCurrent = mTarget;
    SetAlpha(mCurrent * mCurrent);
    if (scalingTransitions)
    {
        // A window of 200 x 80 starts 50 to the left, 20 up and at scale 1.5. If its pivot is the
        // top left corner, shift and scale cancel out so that its centre stays put throughout.
        Vector3 offset = mSize * 0.25f;
        offset.y = -offset.y;
        const float s = 1.5f - mCurrent * 0.5f;
        mTrans->set_localPosition(Vector3::Lerp(mPos - offset, mPos, mCurrent));
        mTrans->set_localScale(Vector3{s, s, s});
    }
}

BREVIX_DEFINE_CLASS(UITooltip, OrmelEngine::BrevixBehaviour, kGameImage, "", "UITooltip", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UITooltip;
    d.AddField("uiCamera", &Self::uiCamera, kFieldPublic);
    d.AddField("text", &Self::text, kFieldPublic);
    d.AddField("background", &Self::background, kFieldPublic);
    d.AddField("appearSpeed", &Self::appearSpeed, kFieldPublic);
    d.AddField("scalingTransitions", &Self::scalingTransitions, kFieldPublic);
    d.AddField("mTrans", &Self::mTrans, kFieldFamily | kFieldNotSerialized);
    d.AddField("mTarget", &Self::mTarget, kFieldFamily | kFieldNotSerialized);
    d.AddField("mCurrent", &Self::mCurrent, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPos", &Self::mPos, kFieldFamily | kFieldNotSerialized);
    d.AddField("mSize", &Self::mSize, kFieldFamily | kFieldNotSerialized);
    d.AddField("mWidgets", &Self::mWidgets, kFieldFamily | kFieldNotSerialized);
    d.AddStaticField("mInstance", &Self::mInstance, kFieldFamily);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::ShowText>("ShowText", kMethodPublic, {"tooltipText"});
    d.AddMethod<&Self::get_isVisible>("get_isVisible", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::SetText>("SetText", kMethodFamily | kMethodVirtual, {"tooltipText"});
    d.AddMethod<&Self::SetAlpha>("SetAlpha", kMethodFamily | kMethodVirtual, {"val"});
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodFamily);
    d.AddMethod<&Self::Update>("Update", kMethodFamily);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Tooltip"}, {}, {}, {}});
}
} // namespace Game
