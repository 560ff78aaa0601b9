#include "scriptapi/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Math/Mathf.h"

namespace OrmelEngine::UI
{
namespace layoutgroupfile
{
float Along(Vector2 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
int32_t CeilToInt(float value)
{
    return (int32_t)std::ceil(value);
}
int32_t Clamp(int32_t value, int32_t min, int32_t max)
{
    return value < min ? min : (value > max ? max : value);
}
} // namespace layoutgroupfile

// ---- LayoutGroup ----------------------------------------------------------------------------

void LayoutGroup::ctor()
{
    UIBehaviour::ctor();
    m_Padding = brevix::New<RectOffset>();
    m_Padding->ctor();
    m_ChildAlignment = TextAnchor::UpperLeft;
    m_RectChildren = brevix::List<RectTransform*>::Create();
    m_RectChildRecords = brevix::List<LayoutComponents*>::Create();
}

void LayoutGroup::set_padding(RectOffset* value)
{
    SetProperty(m_Padding, value);
}

void LayoutGroup::set_childAlignment(TextAnchor value)
{
    SetProperty(m_ChildAlignment, value);
}

RectTransform* LayoutGroup::get_rectTransform()
{
    if (m_Rect == nullptr)
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_RectChildren->Clear();
    m_RectChildRecords->Clear();
    RectTransform* rect = get_rectTransform();
    const LayoutComponents::Children children(rect, LayoutComponents::For(rect));
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        // Read before any ignorer ran: a child one of them destroyed is passed over.
        int32_t generation;
        Transform* child = children.Live(i, generation);
        if (!LayoutComponents::IsRectTransform(child))
            continue;
        LayoutComponents* record = children.Record(i, generation);
        Component* ignorer = record->Ignorer();
        if (!brevix::NotNull(record->GameObjectOf())->get_activeInHierarchy())
            continue;
        // The record is of this generation: an ignorer it found is still there (destroying it
        // would have started a new one), so only its answer is asked.
        if (ignorer != nullptr && ILayoutIgnorer::CallIgnoreLayout(ignorer))
            continue;
        m_RectChildren->Add(static_cast<RectTransform*>(child));
        m_RectChildRecords->Add(record);
    }
    m_Tracker.Clear();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    (axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y) = totalMin;
    (axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y) = totalPreferred;
    (axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y) = totalFlexible;
}

float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float required =
        requiredSpaceWithoutPadding + (float)(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    const float available = layoutgroupfile::Along(get_rectTransform()->get_rect().get_size(), axis);
    const float surplus = available - required;
    const int32_t alignment = (int32_t)m_ChildAlignment;
    const float fraction = (float)(axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
    return (float)(axis == 0 ? m_Padding->get_left() : m_Padding->get_top()) + surplus * fraction;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size)
{
    if (rect == nullptr)
        return;
    m_Tracker.Add(this, rect, kDrivenCellProperties);
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetDirty()
{
    if (!CallIsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

bool LayoutGroup::get_isRootLayoutGroup()
{
    Transform* parent = get_transform()->get_parent();
    if (parent == nullptr)
        return true;
    return !OrmelEngine::Object::op_Implicit(parent->GetComponent(SystemTypeOf<ILayoutGroup>()));
}

void LayoutGroup::OnEnable()
{
    SetDirty();
}

void LayoutGroup::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    if (get_isRootLayoutGroup())
        SetDirty();
}

// ---- Rows and columns -------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ctor()
{
    LayoutGroup::ctor();
    m_Spacing = 0.0f;
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
    m_HorizontalChildSizes = brevix::List<Vector3>::Create();
    m_VerticalChildSizes = brevix::List<Vector3>::Create();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(int32_t i, int32_t axis, float& min, float& preferred,
                                                 float& flexible)
{
    // A derived group may have changed the children list since the input pass: the record is
    // used only for the child it was found for.
    LayoutComponents* record = i < m_RectChildRecords->get_Count() ? m_RectChildRecords->get_Item(i) : nullptr;
    LayoutUtility::GetLayoutSizes(m_RectChildren->get_Item(i), record, axis, min, preferred, flexible);
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    const float pad = (float)(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    const bool crossAxis = isVertical != (axis == 1);
    brevix::List<Vector3>* sizes = SizesAlong(axis);
    sizes->Clear();
    for (int32_t i = 0; i < m_RectChildren->get_Count(); ++i)
    {
        float min, preferred, flexible;
        ChildSizes(i, axis, min, preferred, flexible);
        sizes->Add(Vector3{min, preferred, flexible});
        if (crossAxis)
        {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    if (!crossAxis && m_RectChildren->get_Count() > 0)
    {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
{
    const float size = layoutgroupfile::Along(get_rectTransform()->get_rect().get_size(), axis);
    const bool crossAxis = isVertical != (axis == 1);
    const float pad = (float)(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    // The sizes of the input pass, unless the children changed since (asked again then).
    brevix::List<Vector3>* sizes = SizesAlong(axis);
    const bool known = sizes->get_Count() == m_RectChildren->get_Count();
    auto childSizes = [&](int32_t i, float& min, float& preferred, float& flexible) {
        if (!known)
            return ChildSizes(i, axis, min, preferred, flexible);
        const Vector3 found = sizes->get_Item(i);
        min = found.x;
        preferred = found.y;
        flexible = found.z;
    };
    if (crossAxis)
    {
        const float innerSpace = size - pad;
        for (int32_t i = 0; i < m_RectChildren->get_Count(); ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            float min, preferred, flexible;
            childSizes(i, min, preferred, flexible);
            const float upper = flexible > 0.0f ? size : preferred;
            const float required = innerSpace < min ? min : (innerSpace > upper ? upper : innerSpace);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, required), required);
        }
        return;
    }
    float pos = (float)(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
    const float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis),
                totalFlexible = GetTotalFlexibleSize(axis);
    if (totalFlexible == 0.0f && totalPreferred < size)
        pos = GetStartOffset(axis, totalPreferred - pad);
    const float lerpFraction =
        totalMin == totalPreferred ? 0.0f : Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    const float extraPerFlexible =
        size > totalPreferred && totalFlexible > 0.0f ? (size - totalPreferred) / totalFlexible : 0.0f;
    for (int32_t i = 0; i < m_RectChildren->get_Count(); ++i)
    {
        RectTransform* child = m_RectChildren->get_Item(i);
        float min, preferred, flexible;
        childSizes(i, min, preferred, flexible);
        const float childSize = Mathf::Lerp(min, preferred, lerpFraction) + flexible * extraPerFlexible;
        SetChildAlongAxis(child, axis, pos, childSize);
        pos += childSize + m_Spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// ---- Grid -----------------------------------------------------------------------------------

void GridLayoutGroup::ctor()
{
    LayoutGroup::ctor();
    m_StartCorner = Corner::UpperLeft;
    m_StartAxis = Axis::Horizontal;
    m_CellSize = Vector2{100.0f, 100.0f};
    m_Spacing = Vector2{0.0f, 0.0f};
    m_Constraint = Constraint::Flexible;
    m_ConstraintCount = 2;
}

int32_t GridLayoutGroup::CellsThatFit(float length, float padding, float cell, float spacing)
{
    const float pitch = cell + spacing;
    if (!(pitch > 0.0f))
        return 1;
    return std::max(1, (int32_t)std::floor((length - padding + spacing + 0.001f) / pitch));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t n = m_RectChildren->get_Count();
    int32_t minColumns, preferredColumns;
    if (m_Constraint == Constraint::FixedColumnCount)
        minColumns = preferredColumns = Count();
    else if (m_Constraint == Constraint::FixedRowCount)
        minColumns = preferredColumns = layoutgroupfile::CeilToInt((float)n / (float)Count() - 0.001f);
    else
    {
        minColumns = 1;
        preferredColumns = layoutgroupfile::CeilToInt(std::sqrt((float)n));
    }
    const float pad = (float)m_Padding->get_horizontal();
    SetLayoutInputForAxis(pad + (m_CellSize.x + m_Spacing.x) * (float)minColumns - m_Spacing.x,
                          pad + (m_CellSize.x + m_Spacing.x) * (float)preferredColumns - m_Spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int32_t n = m_RectChildren->get_Count();
    int32_t minRows;
    if (m_Constraint == Constraint::FixedColumnCount)
        minRows = layoutgroupfile::CeilToInt((float)n / (float)Count() - 0.001f);
    else if (m_Constraint == Constraint::FixedRowCount)
        minRows = Count();
    else
    {
        const float width = get_rectTransform()->get_rect().get_size().x;
        const int32_t cellCountX = CellsThatFit(width, (float)m_Padding->get_horizontal(), m_CellSize.x, m_Spacing.x);
        minRows = layoutgroupfile::CeilToInt((float)n / (float)cellCountX);
    }
    const float h = (float)m_Padding->get_vertical() + (m_CellSize.y + m_Spacing.y) * (float)minRows - m_Spacing.y;
    SetLayoutInputForAxis(h, h, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int32_t axis)
{
    const int32_t n = m_RectChildren->get_Count();
    if (axis == 0)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            m_Tracker.Add(this, child, kDrivenCellProperties);
            child->set_anchorMin(Vector2{0.0f, 1.0f});
            child->set_anchorMax(Vector2{0.0f, 1.0f});
            child->set_sizeDelta(m_CellSize);
        }
        return;
    }
    const Vector2 size = get_rectTransform()->get_rect().get_size();
    int32_t cellCountX, cellCountY;
    if (m_Constraint == Constraint::FixedColumnCount)
    {
        cellCountX = Count();
        cellCountY = layoutgroupfile::CeilToInt((float)n / (float)cellCountX - 0.001f);
    }
    else if (m_Constraint == Constraint::FixedRowCount)
    {
        cellCountY = Count();
        cellCountX = layoutgroupfile::CeilToInt((float)n / (float)cellCountY - 0.001f);
    }
    else
    {
        cellCountX = CellsThatFit(size.x, (float)m_Padding->get_horizontal(), m_CellSize.x, m_Spacing.x);
        cellCountY = CellsThatFit(size.y, (float)m_Padding->get_vertical(), m_CellSize.y, m_Spacing.y);
    }
    const int32_t corner = (int32_t)m_StartCorner;
    const int32_t flipX = corner % 2, flipY = corner / 2;
    int32_t cellsPerLine, usedColumns, usedRows;
    if (m_StartAxis == Axis::Horizontal)
    {
        cellsPerLine = std::max(1, cellCountX);
        usedColumns = layoutgroupfile::Clamp(cellCountX, 1, n);
        usedRows = layoutgroupfile::Clamp(cellCountY, 1, layoutgroupfile::CeilToInt((float)n / (float)cellsPerLine));
    }
    else
    {
        cellsPerLine = std::max(1, cellCountY);
        usedRows = layoutgroupfile::Clamp(cellCountY, 1, n);
        usedColumns = layoutgroupfile::Clamp(cellCountX, 1, layoutgroupfile::CeilToInt((float)n / (float)cellsPerLine));
    }
    const Vector2 required{(float)usedColumns * m_CellSize.x + (float)(usedColumns - 1) * m_Spacing.x,
                           (float)usedRows * m_CellSize.y + (float)(usedRows - 1) * m_Spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t column = m_StartAxis == Axis::Horizontal ? i % cellsPerLine : i / cellsPerLine;
        int32_t row = m_StartAxis == Axis::Horizontal ? i / cellsPerLine : i % cellsPerLine;
        if (flipX == 1)
            column = usedColumns - 1 - column;
        if (flipY == 1)
            row = usedRows - 1 - row;
        RectTransform* child = m_RectChildren->get_Item(i);
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * (float)column, m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * (float)row, m_CellSize.y);
    }
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(LayoutGroup, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "LayoutGroup",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = LayoutGroup;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kSlot = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(ILayoutElement::StaticClass());
    d.AddInterface(ILayoutController::StaticClass());
    d.AddInterface(ILayoutGroup::StaticClass());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    StoredField(d.AddField("m_Padding", &Self::m_Padding, kFieldFamily), {});
    StoredField(d.AddField("m_ChildAlignment", &Self::m_ChildAlignment, kFieldFamily), {"m_Alignment"});
    d.AddField("m_Rect", &Self::m_Rect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Tracker", &Self::m_Tracker, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_TotalMinSize", &Self::m_TotalMinSize, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_TotalPreferredSize", &Self::m_TotalPreferredSize, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_TotalFlexibleSize", &Self::m_TotalFlexibleSize, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectChildren", &Self::m_RectChildren, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectChildRecords", &Self::m_RectChildRecords, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_padding>("get_padding", kProperty);
    d.AddMethod<&Self::set_padding>("set_padding", kProperty, {"value"});
    d.AddMethod<&Self::get_childAlignment>("get_childAlignment", kProperty);
    d.AddMethod<&Self::set_childAlignment>("set_childAlignment", kProperty, {"value"});
    d.AddMethod<&Self::get_rectTransform>("get_rectTransform", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::get_rectChildren>("get_rectChildren", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kSlot);
    d.AddAbstractMethod<void()>("CalculateLayoutInputVertical", {}, kMethodPublic | kMethodNewSlot);
    d.AddMethod<&Self::get_minWidth>("get_minWidth", kSlot | kMethodSpecialName);
    d.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kSlot | kMethodSpecialName);
    d.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kSlot | kMethodSpecialName);
    d.AddMethod<&Self::get_minHeight>("get_minHeight", kSlot | kMethodSpecialName);
    d.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kSlot | kMethodSpecialName);
    d.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kSlot | kMethodSpecialName);
    d.AddMethod<&Self::get_layoutPriority>("get_layoutPriority", kSlot | kMethodSpecialName);
    d.AddAbstractMethod<void()>("SetLayoutHorizontal", {}, kMethodPublic | kMethodNewSlot);
    d.AddAbstractMethod<void()>("SetLayoutVertical", {}, kMethodPublic | kMethodNewSlot);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDidApplyAnimationProperties>("OnDidApplyAnimationProperties", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnTransformChildrenChanged>("OnTransformChildrenChanged",
                                                   kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::get_isRootLayoutGroup>("get_isRootLayoutGroup", kMethodPrivate | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup, kEngineImage, kUINamespace,
                    "HorizontalOrVerticalLayoutGroup", brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = HorizontalOrVerticalLayoutGroup;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    StoredField(d.AddField("m_Spacing", &Self::m_Spacing, kFieldFamily), {});
    StoredField(d.AddField("m_ChildForceExpandWidth", &Self::m_ChildForceExpandWidth, kFieldFamily), {});
    StoredField(d.AddField("m_ChildForceExpandHeight", &Self::m_ChildForceExpandHeight, kFieldFamily), {});
    d.AddField("m_HorizontalChildSizes", &Self::m_HorizontalChildSizes, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_VerticalChildSizes", &Self::m_VerticalChildSizes, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_spacing>("get_spacing", kProperty);
    d.AddMethod<&Self::set_spacing>("set_spacing", kProperty, {"value"});
    d.AddMethod<&Self::get_childForceExpandWidth>("get_childForceExpandWidth", kProperty);
    d.AddMethod<&Self::set_childForceExpandWidth>("set_childForceExpandWidth", kProperty, {"value"});
    d.AddMethod<&Self::get_childForceExpandHeight>("get_childForceExpandHeight", kProperty);
    d.AddMethod<&Self::set_childForceExpandHeight>("set_childForceExpandHeight", kProperty, {"value"});
    d.AddMethod<&Self::CalcAlongAxis>("CalcAlongAxis", kMethodFamily, {"axis", "isVertical"});
    d.AddMethod<&Self::SetChildrenAlongAxis>("SetChildrenAlongAxis", kMethodFamily, {"axis", "isVertical"});
}

#define ORMEL_DESCRIBE_ROW_GROUP(T, menuName, order)                                                               \
    BREVIX_DEFINE_CLASS(T, HorizontalOrVerticalLayoutGroup, kEngineImage, kUINamespace, #T,                         \
                        brevix::kTypePublic | brevix::kTypeSerializable)                                           \
    {                                                                                                              \
        using namespace brevix;                                                                                    \
        d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {menuName}, {order}, {}, {}});             \
        d.AddCtor<&HorizontalOrVerticalLayoutGroup::ctor>(kMethodFamily);                                          \
        d.AddMethod<&T::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kMethodPublic | kMethodVirtual); \
        d.AddMethod<&T::CalculateLayoutInputVertical>("CalculateLayoutInputVertical", kMethodPublic | kMethodVirtual); \
        d.AddMethod<&T::SetLayoutHorizontal>("SetLayoutHorizontal", kMethodPublic | kMethodVirtual);               \
        d.AddMethod<&T::SetLayoutVertical>("SetLayoutVertical", kMethodPublic | kMethodVirtual);                   \
    }
ORMEL_DESCRIBE_ROW_GROUP(HorizontalLayoutGroup, "Layout/Horizontal Layout Group", 150.0)
ORMEL_DESCRIBE_ROW_GROUP(VerticalLayoutGroup, "Layout/Vertical Layout Group", 151.0)
#undef ORMEL_DESCRIBE_ROW_GROUP

BREVIX_DEFINE_CLASS(GridLayoutGroup, LayoutGroup, kEngineImage, kUINamespace, "GridLayoutGroup",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = GridLayoutGroup;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Layout/Grid Layout Group"}, {152.0}, {}, {}});
    StoredField(d.AddField("m_StartCorner", &Self::m_StartCorner, kFieldFamily), {});
    StoredField(d.AddField("m_StartAxis", &Self::m_StartAxis, kFieldFamily), {});
    StoredField(d.AddField("m_CellSize", &Self::m_CellSize, kFieldFamily), {});
    StoredField(d.AddField("m_Spacing", &Self::m_Spacing, kFieldFamily), {});
    StoredField(d.AddField("m_Constraint", &Self::m_Constraint, kFieldFamily), {});
    StoredField(d.AddField("m_ConstraintCount", &Self::m_ConstraintCount, kFieldFamily), {});
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_startCorner>("get_startCorner", kProperty);
    d.AddMethod<&Self::set_startCorner>("set_startCorner", kProperty, {"value"});
    d.AddMethod<&Self::get_startAxis>("get_startAxis", kProperty);
    d.AddMethod<&Self::set_startAxis>("set_startAxis", kProperty, {"value"});
    d.AddMethod<&Self::get_cellSize>("get_cellSize", kProperty);
    d.AddMethod<&Self::set_cellSize>("set_cellSize", kProperty, {"value"});
    d.AddMethod<&Self::get_spacing>("get_spacing", kProperty);
    d.AddMethod<&Self::set_spacing>("set_spacing", kProperty, {"value"});
    d.AddMethod<&Self::get_constraint>("get_constraint", kProperty);
    d.AddMethod<&Self::set_constraint>("set_constraint", kProperty, {"value"});
    d.AddMethod<&Self::get_constraintCount>("get_constraintCount", kProperty);
    d.AddMethod<&Self::set_constraintCount>("set_constraintCount", kProperty, {"value"});
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::CalculateLayoutInputVertical>("CalculateLayoutInputVertical", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::SetLayoutHorizontal>("SetLayoutHorizontal", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::SetLayoutVertical>("SetLayoutVertical", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine::UI

BREVIX_DEFINE_ENUM(OrmelEngine::UI::GridLayoutGroup::Corner, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "GridLayoutGroup+Corner")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Corner, UpperLeft);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Corner, UpperRight);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Corner, LowerLeft);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Corner, LowerRight);
}
BREVIX_DEFINE_ENUM(OrmelEngine::UI::GridLayoutGroup::Axis, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "GridLayoutGroup+Axis")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Axis, Horizontal);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Axis, Vertical);
}
BREVIX_DEFINE_ENUM(OrmelEngine::UI::GridLayoutGroup::Constraint, OrmelEngine::kEngineImage,
                   OrmelEngine::UI::kUINamespace, "GridLayoutGroup+Constraint")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Constraint, Flexible);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Constraint, FixedColumnCount);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Constraint, FixedRowCount);
}
