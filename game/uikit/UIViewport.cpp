/*
 * Each frame, after the ordinary updates, projects two marker transforms through the source camera
 * and turns the resulting screen points into this camera's viewport. Start must have fetched the
 * cameras first. LateUpdate leaves the camera as it is while a marker or a camera is missing.
 */
#include "game/uikit/UIViewport.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
void UIViewport::ctor()
{
    fullSize = 1.0f;
}

void UIViewport::Start()
{
    mCam = get_gameObject()->GetComponent<OrmelEngine::Camera>();
    if (!OrmelEngine::Object::op_Implicit(sourceCamera))
        sourceCamera = OrmelEngine::Camera::get_main();
}

void UIViewport::LateUpdate()
{
    using OrmelEngine::Object;
    if (!Object::op_Implicit(topLeft) || !Object::op_Implicit(bottomRight))
        return;
    // A scene without a source camera (no main camera) or without a camera of its own is not
    // set up for a viewport; nothing to follow.
    if (!Object::op_Implicit(sourceCamera) || !Object::op_Implicit(mCam))
        return;
    const OrmelEngine::Vector3 tl = sourceCamera->WorldToScreenPoint(topLeft->get_position());
    const OrmelEngine::Vector3 br = sourceCamera->WorldToScreenPoint(bottomRight->get_position());
    const float sw = static_cast<float>(OrmelEngine::Screen::get_width());
    const float sh = static_cast<float>(OrmelEngine::Screen::get_height());
    if (sw <= 0.0f || sh <= 0.0f)
        return;
    // The rectangle is in fractions of the screen, measured from its lower left. On a 1000 by 500
    // screen, tl (100, 400) and br (600, 100) give x 0.1, y 0.2, width 0.5 and height 0.6, and
    // with fullSize 1 an orthographic size of 0.6.
    const OrmelEngine::Rect rect{tl.x / sw, br.y / sh, (br.x - tl.x) / sw, (tl.y - br.y) / sh};
    const float size = fullSize * rect.m_Height;
    const OrmelEngine::Rect current = mCam->get_rect();
    // Written only on a difference, so markers at rest cause no camera writes.
    if (current.m_XMin != rect.m_XMin || current.m_YMin != rect.m_YMin || current.m_Width != rect.m_Width ||
        current.m_Height != rect.m_Height)
        mCam->set_rect(rect);
    if (mCam->get_orthographicSize() != size)
        mCam->set_orthographicSize(size);
}

BREVIX_DEFINE_CLASS(UIViewport, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIViewport", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIViewport;
    // Start takes the camera from its own game object, hence the required component.
    d.AddAttribute(
        CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {OrmelEngine::Camera::StaticClass()}});
    d.AddField("sourceCamera", &Self::sourceCamera);
    d.AddField("topLeft", &Self::topLeft);
    d.AddField("bottomRight", &Self::bottomRight);
    d.AddField("fullSize", &Self::fullSize);
    d.AddField("mCam", &Self::mCam, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
}
} // namespace Game
