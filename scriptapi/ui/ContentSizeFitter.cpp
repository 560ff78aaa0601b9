/*
 * Resizes its own rect transform to the minimum or preferred size that LayoutUtility reports,
 * separately for each axis. Enabling the component or changing a fit marks the layout for rebuild;
 * the rebuild then calls SetLayoutHorizontal and SetLayoutVertical, which share one routine. The
 * horizontal call must come first, because it alone empties the tracker that both axes add to.
 */
#include "scriptapi/ui/ContentSizeFitter.h"

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/ui/SetPropertyUtility.h"

namespace OrmelEngine::UI
{
namespace contentsizefitterfile
{
// The size delta of one axis, as the tracker names it.
constexpr int32_t kDrivenSizeDelta[2] = {4096, 8192};
} // namespace contentsizefitterfile

// Both axes start unconstrained, so a new component resizes nothing until a fit is chosen.
void ContentSizeFitter::ctor()
{
    UIBehaviour::ctor();
    m_HorizontalFit = FitMode::Unconstrained;
    m_VerticalFit = FitMode::Unconstrained;
}

void ContentSizeFitter::set_horizontalFit(FitMode value)
{
    // A rebuild is requested only when SetStruct returns true.
    if (SetPropertyUtility::SetStruct(m_HorizontalFit, value))
        SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_VerticalFit, value))
        SetDirty();
}

RectTransform* ContentSizeFitter::get_rectTransform()
{
    // Looked up on first use and kept; a null result is not kept, so the next call looks again.
    if (m_Rect == nullptr)
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void ContentSizeFitter::OnEnable()
{
    SetDirty();
}

void ContentSizeFitter::OnDisable()
{
    // Unconditional: the object is no longer active, and its layout must drop the fitted size.
    m_Tracker.Clear();
    // Calls the rebuilder directly because SetDirty returns early for an inactive component, which
    // would leave the fitted size in place.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    // Once a rebuild, before the first axis.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

// Does not clear the tracker: that would drop the entry the horizontal step has just added.
void ContentSizeFitter::SetLayoutVertical()
{
    HandleSelfFittingAlongAxis(1);
}

// Fits one axis, 0 for horizontal and 1 for vertical. The value also indexes kDrivenSizeDelta, so
// no other is valid.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // Leaves before the tracker is touched, so an unconstrained axis is neither resized nor
    // recorded as driven.
    if (fit == FitMode::Unconstrained)
        return;
    RectTransform* rect = get_rectTransform();
    m_Tracker.Add(this, rect, contentsizefitterfile::kDrivenSizeDelta[axis]);
    // Unconstrained has already returned, so whatever is not MinSize here is PreferredSize. With a
    // horizontal MinSize fit and a reported minimum of 80, the width is set to 80.
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    brevix::NotNull(rect)->SetSizeWithCurrentAnchors((RectTransform::Axis)axis, size);
}

void ContentSizeFitter::SetDirty()
{
    // A fit changed while inactive is not lost: OnEnable marks the layout when the component comes
    // back.
    if (!CallIsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

BREVIX_DEFINE_CLASS(ContentSizeFitter, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "ContentSizeFitter",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = ContentSizeFitter;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The two layout methods open new virtual slots that a subclass can override, while OnEnable
    // and OnDisable below override the slots of UIBehaviour.
    constexpr uint32_t kSlot = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(ILayoutController::StaticClass());
    d.AddInterface(ILayoutSelfController::StaticClass());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Layout/Content Size Fitter"}, {141.0}, {}, {}});
    // get_rectTransform relies on this: the object must carry a RectTransform for the fitter to
    // size.
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    StoredField(d.AddField("m_HorizontalFit", &Self::m_HorizontalFit, kFieldFamily), {});
    StoredField(d.AddField("m_VerticalFit", &Self::m_VerticalFit, kFieldFamily), {});
    // Only the two fits are stored with the component. The cached transform and the tracker are
    // working state, filled again as layout runs.
    d.AddField("m_Rect", &Self::m_Rect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Tracker", &Self::m_Tracker, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_horizontalFit>("get_horizontalFit", kProperty);
    d.AddMethod<&Self::set_horizontalFit>("set_horizontalFit", kProperty, {"value"});
    d.AddMethod<&Self::get_verticalFit>("get_verticalFit", kProperty);
    d.AddMethod<&Self::set_verticalFit>("set_verticalFit", kProperty, {"value"});
    d.AddMethod<&Self::get_rectTransform>("get_rectTransform", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::SetLayoutHorizontal>("SetLayoutHorizontal", kSlot);
    d.AddMethod<&Self::SetLayoutVertical>("SetLayoutVertical", kSlot);
    d.AddMethod<&Self::SetDirty>("SetDirty", kMethodFamily);
    d.AddMethod<&Self::HandleSelfFittingAlongAxis>("HandleSelfFittingAlongAxis", kMethodPrivate, {"axis"});
}
} // namespace OrmelEngine::UI

BREVIX_DEFINE_ENUM(OrmelEngine::UI::ContentSizeFitter::FitMode, OrmelEngine::kEngineImage,
                   OrmelEngine::UI::kUINamespace, "ContentSizeFitter+FitMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::ContentSizeFitter::FitMode, Unconstrained);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::ContentSizeFitter::FitMode, MinSize);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::ContentSizeFitter::FitMode, PreferredSize);
}
