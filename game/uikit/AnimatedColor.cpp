/*
 * Writes a stored alpha or colour to the drawing components of the same object. OnEnable looks the
 * targets up and calls LateUpdate, so the value is applied at once and then again in each late
 * update.
 */
#include "game/uikit/AnimatedColor.h"

#include "game/GameScripts.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"

namespace Game
{
void AnimatedAlpha::ctor()
{
    BrevixBehaviour::ctor();
    // Starts at full opacity, so adding the component does not make its target vanish.
    alpha = 1.0f;
}

void AnimatedAlpha::OnEnable()
{
    // The targets are looked up only here, so one added later is first used after the next
    // enabling.
    mWidget = GetComponent<UIWidget>();
    mPanel = GetComponent<UIPanel>();
    LateUpdate();
}

void AnimatedAlpha::LateUpdate()
{
    // The two targets are independent: an object with both has both written, and a missing one is
    // skipped.
    if (OrmelEngine::Object::op_Implicit(mWidget))
        mWidget->set_alpha(alpha);
    if (OrmelEngine::Object::op_Implicit(mPanel))
        mPanel->set_alpha(alpha);
}

void AnimatedColor::ctor()
{
    BrevixBehaviour::ctor();
    // White at full alpha is the value written until something changes the field.
    color = OrmelEngine::Color{1, 1, 1, 1};
}

void AnimatedColor::OnEnable()
{
    mWidget = GetComponent<UIWidget>();
    LateUpdate();
}

void AnimatedColor::LateUpdate()
{
    // The widget is required with the component; one removed since leaves nothing to colour.
    if (OrmelEngine::Object::op_Implicit(mWidget))
        mWidget->set_color(color);
}

BREVIX_DEFINE_CLASS(AnimatedAlpha, OrmelEngine::BrevixBehaviour, kGameImage, "", "AnimatedAlpha", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = AnimatedAlpha;
    d.AddField("alpha", &Self::alpha);
    // Not serialized, as OnEnable finds the targets again.
    d.AddField("mWidget", &Self::mWidget, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(AnimatedColor, OrmelEngine::BrevixBehaviour, kGameImage, "", "AnimatedColor", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = AnimatedColor;
    d.AddField("color", &Self::color);
    d.AddField("mWidget", &Self::mWidget, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    // Makes a widget a requirement of AnimatedColor; AnimatedAlpha declares none and also works
    // with a panel alone.
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIWidget::StaticClass()}});
}
} // namespace Game
