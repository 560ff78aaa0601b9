#pragma once
// Layout groups: components that size and place the rect transforms of their direct children
// and report the sizes those children need. A row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup) shares its length between the children by their minimum, preferred and
// flexible sizes; a grid (GridLayoutGroup) gives every child one cell size. The rebuilder
// drives them: horizontal input, horizontal placement, vertical input, vertical placement.
// Positions count from the group's left and top edges, inside its padding.
#include <cstdint>

#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/TextAnchor.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine::UI
{
struct LayoutGroup : EventSystems::UIBehaviour
{
    // Anchors, anchored position and size delta on both axes.
    static constexpr int32_t kDrivenCellProperties = 16134;

    RectOffset* m_Padding;
    TextAnchor m_ChildAlignment;
    RectTransform* m_Rect;
    DrivenRectTransformTracker m_Tracker;
    Vector2 m_TotalMinSize;
    Vector2 m_TotalPreferredSize;
    Vector2 m_TotalFlexibleSize;
    brevix::List<RectTransform*>* m_RectChildren;
    // The layout record of each of m_RectChildren, as the input pass found it; the size passes
    // read a child's elements through it while it is current.
    brevix::List<LayoutComponents*>* m_RectChildRecords;

    void ctor();
    RectOffset* get_padding() { return m_Padding; }
    void set_padding(RectOffset* value);
    TextAnchor get_childAlignment() { return m_ChildAlignment; }
    void set_childAlignment(TextAnchor value);
    RectTransform* get_rectTransform();
    brevix::List<RectTransform*>* get_rectChildren() { return m_RectChildren; }

    // Virtual, in slot order (the abstract ones are the concrete groups').
    void CalculateLayoutInputHorizontal();
    // Its work on the group's children as the caller read them, with their states (the caller
    // read both since the last script ran).
    void CalculateLayoutInputHorizontalFrom(const LayoutComponents::Children& children, const uint8_t* states);
    // Its outcome when the caller already knows which of the children take part: those at the
    // indices, in order (records of the generation given).
    void TakeRectChildren(const LayoutComponents::Children& children, const int32_t* indices, int32_t count,
                          int32_t generation);
    float get_minWidth() { return m_TotalMinSize.x; }
    float get_preferredWidth() { return m_TotalPreferredSize.x; }
    float get_flexibleWidth() { return m_TotalFlexibleSize.x; }
    float get_minHeight() { return m_TotalMinSize.y; }
    float get_preferredHeight() { return m_TotalPreferredSize.y; }
    float get_flexibleHeight() { return m_TotalFlexibleSize.y; }
    int32_t get_layoutPriority() { return 0; }

    float GetTotalMinSize(int32_t axis) { return axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y; }
    float GetTotalPreferredSize(int32_t axis) { return axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y; }
    float GetTotalFlexibleSize(int32_t axis) { return axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    // GetStartOffset from values read before: the padding's start and total along the axis, the
    // group's length and its alignment.
    static float StartOffset(int32_t axis, float requiredSpaceWithoutPadding, int32_t padStart, int32_t pad,
                             float available, TextAnchor alignment)
    {
        const float required = requiredSpaceWithoutPadding + (float)pad;
        const float surplus = available - required;
        const float fraction = (float)(axis == 0 ? (int32_t)alignment % 3 : (int32_t)alignment / 3) * 0.5f;
        return (float)padStart + surplus * fraction;
    }
    // False when nothing had to be written (and so no script was told of a change).
    bool SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size);
    void SetDirty();
    bool get_isRootLayoutGroup();
    // Exact equality: numbers, vectors and enumerations by value, the padding record by identity.
    static bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    template <class T>
    static bool Same(T a, T b)
    {
        return a == b;
    }
    template <class T>
    void SetProperty(T& currentValue, T newValue)
    {
        if (Same(currentValue, newValue))
            return;
        currentValue = newValue;
        SetDirty();
    }

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();
    void OnDidApplyAnimationProperties() { SetDirty(); }
    void OnTransformChildrenChanged() { SetDirty(); }
    BREVIX_CLASS(LayoutGroup)
};

// What a row's or column's placement along one axis last left its children holding: the
// children in order, each one's inset and size from the axis's start edge, and the group's count
// of its children's placement changes (RectTransform.INTERNAL_GetChildPlacementChangeCount) read
// before. While the count stands and the same children get the same insets and sizes, they hold
// them already: nothing is to be written, and the run that would compare each child is skipped.
struct LayoutPlacementRecord : brevix::Object
{
    brevix::Array<RectTransform*>* m_Children;
    brevix::Array<float>* m_Insets;
    brevix::Array<float>* m_Sizes;
    int64_t m_Changes; // -1 while nothing is kept
    int32_t m_Count;

    // Whether the children hold these insets and sizes, by what was kept.
    bool Holds(int64_t changes, RectTransform* const* children, const float* insets, const float* sizes,
               int32_t count) const;
    void Keep(int64_t changes, RectTransform* const* children, const float* insets, const float* sizes, int32_t count);
    BREVIX_CLASS(LayoutPlacementRecord)
};

struct HorizontalOrVerticalLayoutGroup : LayoutGroup
{
    float m_Spacing;
    bool m_ChildForceExpandWidth;
    bool m_ChildForceExpandHeight;
    // Each child's minimum, preferred and flexible size (x, y, z) on an axis, as the input pass
    // found them; the placement pass that follows it reads them instead of asking again.
    brevix::List<Vector3>* m_HorizontalChildSizes;
    brevix::List<Vector3>* m_VerticalChildSizes;
    // What each axis's placement left the children holding (made on the first placement).
    LayoutPlacementRecord* m_HorizontalPlacement;
    LayoutPlacementRecord* m_VerticalPlacement;

    void ctor();
    float get_spacing() { return m_Spacing; }
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    bool get_childForceExpandWidth() { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool get_childForceExpandHeight() { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }
    void CalcAlongAxis(int32_t axis, bool isVertical);
    // The sizes the one live LayoutElement of each child states (all -1 for a child without
    // one): six a child, the minimum, preferred and flexible width, then the same heights.
    struct StatedSizes
    {
        const float* values;
    };
    // CalcAlongAxis for a caller that read what each of m_RectChildren's layout elements states
    // since the last script ran. Null: CalcAlongAxis.
    void CalcAlongAxisFrom(int32_t axis, bool isVertical, const StatedSizes* stated);
    void SetChildrenAlongAxis(int32_t axis, bool isVertical) { PlaceChildrenAlongAxis(axis, isVertical); }
    // SetChildrenAlongAxis, true when no script can have run in it: every size was known from the
    // input pass and no child's rect transform had to change. While that holds, the group's
    // rectangle, padding and alignment stay as read once at the start.
    bool PlaceChildrenAlongAxis(int32_t axis, bool isVertical);
    // The three sizes of m_RectChildren's child i on the axis, the flexible one raised to 1 under
    // force expand.
    void ChildSizes(int32_t i, int32_t axis, float& min, float& preferred, float& flexible);
    // ChildSizes for a child whose record is the current one of its rect transform (the
    // generation given is the current one) and whose live layout elements, if any, are all
    // LayoutElements: their fields read as their getters answer them. False for any other child.
    bool OwnElementSizes(int32_t i, int32_t generation, int32_t axis, float& min, float& preferred, float& flexible);
    brevix::List<Vector3>* SizesAlong(int32_t axis) { return axis == 0 ? m_HorizontalChildSizes : m_VerticalChildSizes; }
    BREVIX_CLASS(HorizontalOrVerticalLayoutGroup)
};

struct HorizontalLayoutGroup : HorizontalOrVerticalLayoutGroup
{
    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() { SetChildrenAlongAxis(1, false); }
    BREVIX_CLASS(HorizontalLayoutGroup)
};

struct VerticalLayoutGroup : HorizontalOrVerticalLayoutGroup
{
    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() { SetChildrenAlongAxis(1, true); }
    BREVIX_CLASS(VerticalLayoutGroup)
};

struct GridLayoutGroup : LayoutGroup
{
    enum class Corner : int32_t
    {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1
    };
    enum class Constraint : int32_t
    {
        Flexible = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2
    };

    Corner m_StartCorner;
    Axis m_StartAxis;
    Vector2 m_CellSize;
    Vector2 m_Spacing;
    Constraint m_Constraint;
    int32_t m_ConstraintCount;

    void ctor();
    Corner get_startCorner() { return m_StartCorner; }
    void set_startCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis get_startAxis() { return m_StartAxis; }
    void set_startAxis(Axis value) { SetProperty(m_StartAxis, value); }
    Vector2 get_cellSize() { return m_CellSize; }
    void set_cellSize(Vector2 value) { SetProperty(m_CellSize, value); }
    Vector2 get_spacing() { return m_Spacing; }
    void set_spacing(Vector2 value) { SetProperty(m_Spacing, value); }
    Constraint get_constraint() { return m_Constraint; }
    void set_constraint(Constraint value) { SetProperty(m_Constraint, value); }
    int32_t get_constraintCount() { return m_ConstraintCount; }
    void set_constraintCount(int32_t value) { SetProperty(m_ConstraintCount, value); }

    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical();
    void SetLayoutHorizontal() { SetCellsAlongAxis(0); }
    void SetLayoutVertical() { SetCellsAlongAxis(1); }
    void SetCellsAlongAxis(int32_t axis);
    // The constraint count, at least 1; the cells that fit along an axis, at least 1 (one a
    // line when the cell pitch is 0 or less).
    int32_t Count() { return m_ConstraintCount < 1 ? 1 : m_ConstraintCount; }
    int32_t CellsThatFit(float length, float padding, float cell, float spacing);
    BREVIX_CLASS(GridLayoutGroup)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::GridLayoutGroup::Corner)
BREVIX_ENUM_DECL(OrmelEngine::UI::GridLayoutGroup::Axis)
BREVIX_ENUM_DECL(OrmelEngine::UI::GridLayoutGroup::Constraint)
