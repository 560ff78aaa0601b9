/*
 * Fits this object's own UIWidget around the widgets found under `targetRoot`. Start and OnEnable
 * both lead to Execute, which the component's context menu offers as well. Execute first turns
 * away a target that would contain the widget being sized, then measures, applies the margins,
 * sets the rectangle and broadcasts UpdateAnchors. The broadcast comes last so that its receivers
 * see the new rectangle.
 */
#include "game/uikit/EnvelopContent.h"

#include "game/GameScripts.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
void EnvelopContent::Start()
{
    mStarted = true;
    Execute();
}

void EnvelopContent::OnEnable()
{
    // Until Start has run the flag is false and an enable does nothing, so the first fitting comes
    // from Start alone.
    if (mStarted)
        Execute();
}

void EnvelopContent::Execute()
{
    OrmelEngine::Transform* own = get_transform();
    if (targetRoot == own)
    {
        OrmelEngine::Debug::LogError(
            brevix::NewStringUtf8(
                "Target Root object cannot be the same object that has Envelop Content. Make it a sibling instead."),
            this);
        return;
    }
    // With an ancestor as the root, this widget would be among the widgets measured, and its own
    // size would feed back into the next result.
    if (VEXATools::IsChild(targetRoot, own))
    {
        OrmelEngine::Debug::LogError(
            brevix::NewStringUtf8(
                "Target Root object should not be a parent of Envelop Content. Make it a sibling instead."),
            this);
        return;
    }
    const OrmelEngine::Bounds b = VEXAMath::CalculateRelativeWidgetBounds(own->get_parent(), targetRoot, false);
    const OrmelEngine::Vector3 bmin = b.get_min();
    const OrmelEngine::Vector3 bmax = b.get_max();
    // Margins are added with their sign on all four sides, so a negative left or bottom margin
    // widens the rectangle while right and top widen it with positive ones. Bounds from -50 to 50
    // with `padLeft` -10 and `padRight` 10 give x0 = -60, x1 = 60 and a width of 120.
    const float x0 = bmin.x + static_cast<float>(padLeft);
    const float y0 = bmin.y + static_cast<float>(padBottom);
    const float x1 = bmax.x + static_cast<float>(padRight);
    const float y1 = bmax.y + static_cast<float>(padTop);
    brevix::NotNull(GetComponent<UIWidget>())->SetRect(x0, y0, x1 - x0, y1 - y0);
    BroadcastMessage(brevix::Intern(u"UpdateAnchors"), OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

BREVIX_DEFINE_CLASS(EnvelopContent, OrmelEngine::BrevixBehaviour, kGameImage, "", "EnvelopContent",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EnvelopContent;
    d.AddField("targetRoot", &Self::targetRoot, kFieldPublic);
    d.AddField("padLeft", &Self::padLeft, kFieldPublic);
    d.AddField("padRight", &Self::padRight, kFieldPublic);
    d.AddField("padBottom", &Self::padBottom, kFieldPublic);
    d.AddField("padTop", &Self::padTop, kFieldPublic);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Execute>("Execute", kMethodPublic)
        .customAttributes.push_back(CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Execute"}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIWidget::StaticClass()}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Examples/Envelop Content"}, {}, {}, {}});
}
} // namespace Game
