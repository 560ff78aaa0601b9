#include "scriptapi/ui/AspectRatioFitter.h"

#include <cmath>

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/ui/SetPropertyUtility.h"

namespace OrmelEngine::UI
{
void AspectRatioFitter::ctor()
{
    UIBehaviour::ctor();
    m_AspectMode = AspectMode::None;
    m_AspectRatio = 1.0f;
}

void AspectRatioFitter::set_aspectMode(AspectMode value)
{
    if (SetPropertyUtility::SetStruct(m_AspectMode, value))
        SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float value)
{
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value))
        SetDirty();
}

RectTransform* AspectRatioFitter::get_rectTransform()
{
    if (m_Rect == nullptr)
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void AspectRatioFitter::OnEnable()
{
    SetDirty();
}

void AspectRatioFitter::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void AspectRatioFitter::SetDirty()
{
    if (CallIsActive())
        UpdateRect();
}

void AspectRatioFitter::UpdateRect()
{
    if (!CallIsActive())
        return;
    m_Tracker.Clear();
    if (m_AspectMode == AspectMode::None)
        return;
    // A stored or set ratio of 0, a negative one, NaN or infinity gives no size to aim at.
    const float ratio = m_AspectRatio;
    if (!(ratio > 0.0f) || !std::isfinite(ratio))
        return;
    RectTransform* rect = brevix::NotNull(get_rectTransform());
    switch (m_AspectMode)
    {
    case AspectMode::WidthControlsHeight:
        m_Tracker.Add(this, rect, kDrivenSizeDeltaY);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->get_rect().get_width() / ratio);
        break;
    case AspectMode::HeightControlsWidth:
        m_Tracker.Add(this, rect, kDrivenSizeDeltaX);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->get_rect().get_height() * ratio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
    {
        m_Tracker.Add(this, rect, kDrivenStretchProperties);
        rect->set_anchorMin(Vector2{0.0f, 0.0f});
        rect->set_anchorMax(Vector2{1.0f, 1.0f});
        rect->set_anchoredPosition(Vector2{0.0f, 0.0f});
        const Vector2 parent = GetParentSize();
        Vector2 sizeDelta{0.0f, 0.0f};
        // A parent wider than the ratio: a fitted rect takes its height, an enveloping one its width.
        if ((parent.y * ratio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
            sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / ratio, 1);
        else
            sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * ratio, 0);
        rect->set_sizeDelta(sizeDelta);
        break;
    }
    default:
        break;
    }
}

Vector2 AspectRatioFitter::GetParentSize()
{
    return brevix::NotNull(get_rectTransform())->GetParentSize();
}

float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis)
{
    RectTransform* rect = brevix::NotNull(get_rectTransform());
    const Vector2 parent = GetParentSize(), anchorMin = rect->get_anchorMin(), anchorMax = rect->get_anchorMax();
    return axis == 0 ? size - parent.x * (anchorMax.x - anchorMin.x) : size - parent.y * (anchorMax.y - anchorMin.y);
}

BREVIX_DEFINE_CLASS(AspectRatioFitter, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "AspectRatioFitter",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = AspectRatioFitter;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kSlot = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(ILayoutController::StaticClass());
    d.AddInterface(ILayoutSelfController::StaticClass());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Layout/Aspect Ratio Fitter"}, {142.0}, {}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    StoredField(d.AddField("m_AspectMode", &Self::m_AspectMode, kFieldPrivate), {});
    StoredField(d.AddField("m_AspectRatio", &Self::m_AspectRatio, kFieldPrivate), {});
    d.AddField("m_Rect", &Self::m_Rect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Tracker", &Self::m_Tracker, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_aspectMode>("get_aspectMode", kProperty);
    d.AddMethod<&Self::set_aspectMode>("set_aspectMode", kProperty, {"value"});
    d.AddMethod<&Self::get_aspectRatio>("get_aspectRatio", kProperty);
    d.AddMethod<&Self::set_aspectRatio>("set_aspectRatio", kProperty, {"value"});
    d.AddMethod<&Self::get_rectTransform>("get_rectTransform", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::SetLayoutHorizontal>("SetLayoutHorizontal", kSlot);
    d.AddMethod<&Self::SetLayoutVertical>("SetLayoutVertical", kSlot);
    d.AddMethod<&Self::SetDirty>("SetDirty", kMethodFamily);
    d.AddMethod<&Self::UpdateRect>("UpdateRect", kMethodPrivate);
    d.AddMethod<&Self::GetParentSize>("GetParentSize", kMethodPrivate);
    d.AddMethod<&Self::GetSizeDeltaToProduceSize>("GetSizeDeltaToProduceSize", kMethodPrivate, {"size", "axis"});
}
} // namespace OrmelEngine::UI

BREVIX_DEFINE_ENUM(OrmelEngine::UI::AspectRatioFitter::AspectMode, OrmelEngine::kEngineImage,
                   OrmelEngine::UI::kUINamespace, "AspectRatioFitter+AspectMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::AspectRatioFitter::AspectMode, None);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::AspectRatioFitter::AspectMode, WidthControlsHeight);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::AspectRatioFitter::AspectMode, HeightControlsWidth);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::AspectRatioFitter::AspectMode, FitInParent);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::AspectRatioFitter::AspectMode, EnvelopeParent);
}
