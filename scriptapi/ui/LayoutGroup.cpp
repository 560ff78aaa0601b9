/*
 * Arranges the children of a rect transform in a row, a column or a grid. The horizontal input
 * pass gathers the children that take part and must come first, because the vertical input pass
 * and both placement passes work on the list it leaves. Input passes store minimum, preferred and
 * flexible totals for each axis; placement passes compare these with the group's actual rectangle
 * and set each child's inset and size from a parent edge. Rows and columns take short paths for as
 * long as no script can have run, and fall back to asking child by child once one might have. Two
 * further records serve those paths: a buffer shared by all groups on a thread, and the last
 * placement found unchanged.
 */
#include "scriptapi/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/ui/LayoutElement.h"

namespace OrmelEngine::UI
{
namespace layoutgroupfile
{
// Axis 0 is horizontal and 1 is vertical throughout; any value but 0 is read as vertical.
float Along(Vector2 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
int32_t CeilToInt(float value)
{
    return (int32_t)std::ceil(value);
}
// With max below min, a value of at least min comes out as max. Clamp(3, 1, 0) is 0, which is what
// a grid with no children gets for its used columns.
int32_t Clamp(int32_t value, int32_t min, int32_t max)
{
    return value < min ? min : (value > max ? max : value);
}
// RectTransform.SetInsetAndSizeFromParentEdge's internal call, with its answer: whether anything
// was written (and so scripts were told of a new rectangle).
InternalCallSlot<bool(RectTransform*, int32_t, float, float)> s_PlaceFromParentEdge(
    "OrmelEngine.RectTransform::INTERNAL_CALL_SetInsetAndSizeFromParentEdge(OrmelEngine.RectTransform+Edge,"
    "System.Single,System.Single)");

// The same for a run of children on one edge (RectTransform.INTERNAL_SetInsetsAndSizesFromParentEdge):
// how many were handled, stopping after the first one written.
struct PlacementStop
{
    // Nonzero when the run ended because it wrote a child. The next two fields then hold that
    // child's inset and size, from which the row's position is picked up again.
    int32_t wrote;
    float inset;
    float size;
};
// The answer counts the written child as handled. An answer below the count with wrote at 0 means
// that the run halted before a destroyed child.
InternalCallSlot<int32_t(RectTransform* const*, int32_t, int32_t, const float*, const float*, PlacementStop*)>
    s_PlaceRunFromParentEdge("OrmelEngine.RectTransform::INTERNAL_SetInsetsAndSizesFromParentEdge(System.IntPtr,"
                             "System.Int32,System.Int32,System.IntPtr,System.IntPtr,System.IntPtr)");

// The count of placement changes among a rect transform's children; -1 for a destroyed one.
InternalCallSlot<int64_t(RectTransform*)> s_ChildPlacementChanges(
    "OrmelEngine.RectTransform::INTERNAL_GetChildPlacementChangeCount()");

// The insets and sizes of one run, this thread's. Read only until the run's call returns: a write
// it made may have let a script lay out another group with them.
struct PlacementRun
{
    std::vector<float> insets;
    std::vector<float> sizes;
};
// One buffer per thread, reused by every group, so that a layout pass needs no allocation once the
// vectors have grown.
thread_local PlacementRun t_Run;

// This thread's run, holding room for the count of children.
PlacementRun& RunFor(int32_t count)
{
    // Resizing keeps whatever an earlier run left in the entries. The caller has to fill all of
    // them before the run is placed.
    t_Run.insets.resize((size_t)count);
    t_Run.sizes.resize((size_t)count);
    return t_Run;
}


// CalcAlongAxis's loop over children with one LayoutElement each (or none), for one kind of
// axis: how many it read before the first other child. The source answers child i's element
// (null for none), or false for a child it cannot vouch for. Totals as the general loop adds
// them, the spacing as it reads it (nothing here can change it).
struct OwnSizesRun
{
    // Must have room for count entries; they are written without a check.
    Vector3* out;
    int32_t count;
    int32_t axis;
    bool expand;
    // The padding of both sides together. It enters the totals per child on the cross axis; along
    // the main axis the caller has already put it into the starting totals.
    float pad;
    float spacing;
};
// Not inlined: in the caller, whose totals a lambda holds by reference, the compiler kept the
// running totals in memory, a store and a load a child.
template <bool CrossAxis, class Source>
__attribute__((noinline)) int32_t ReadOwnSizes(const OwnSizesRun& run, Source statedOf, float& totalMinOut,
                                               float& totalPreferredOut, float& totalFlexibleOut)
{
    // Added up in registers, stored once at the end; the run's values read once (the stores of
    // sizes could otherwise be taken to change them).
    float totalMin = totalMinOut, totalPreferred = totalPreferredOut, totalFlexible = totalFlexibleOut;
    // Copied to locals for the reason given above: out is written in the loop, and the compiler
    // can't rule out that it overlaps the run.
    Vector3* const out = run.out;
    const int32_t count = run.count;
    const bool expand = run.expand;
    const float pad = run.pad, spacing = run.spacing;
    int32_t i = 0;
    for (; i < count; ++i)
    {
        // One LayoutElement (or none, which states nothing): a size it states (0 or more) is the
        // size, 0 otherwise. The source answers where the three values lie (in the scratch room
        // or its own), or null.
        float scratch[3];
        // A null answer ends the loop before anything is stored for child i, so the index returned
        // is the first child still to be read and the totals cover exactly those before it.
        const float* stated = statedOf(i, scratch);
        if (stated == nullptr)
            break;
        // A value that is not a number fails the comparison as well and counts as 0.
        float min = stated[0] >= 0.0f ? stated[0] : 0.0f;
        float preferred = stated[1] >= 0.0f ? stated[1] : 0.0f;
        float flexible = stated[2] >= 0.0f ? stated[2] : 0.0f;
        // A preferred size below the minimum is raised to it: minimum 50 with preferred 30 gives
        // 50. The placement relies on this order when it interpolates from one to the other.
        preferred = std::max(min, preferred);
        // Forced expansion gives a child at least one share of spare room: 0 becomes 1, and 2.5
        // stays.
        if (expand)
            flexible = std::max(flexible, 1.0f);
        // The child's bare sizes are kept, without padding or spacing, because the placement pass
        // shares out the space from them.
        out[i] = Vector3{min, preferred, flexible};
        if constexpr (CrossAxis)
        {
            // Across the layout direction the children overlap in extent, so the largest one
            // decides. With padding 10 and minimums 30 and 50, the total goes from 10 to 40 to 60.
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            // Each child brings one spacing with it, the last one too; CalcAlongAxisFrom takes the
            // surplus one off. The terms are grouped as in its general loop, so a handover partway
            // yields the same floating point sum.
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    totalMinOut = totalMin;
    totalPreferredOut = totalPreferred;
    totalFlexibleOut = totalFlexible;
    return i;
}

template <class Source>
int32_t ReadOwnSizes(bool crossAxis, const OwnSizesRun& run, Source elementOf, float& totalMin, float& totalPreferred,
                     float& totalFlexible)
{
    // Turns the flag into a template argument, which leaves no test of the axis kind inside the
    // loop.
    return crossAxis ? ReadOwnSizes<true>(run, elementOf, totalMin, totalPreferred, totalFlexible)
                     : ReadOwnSizes<false>(run, elementOf, totalMin, totalPreferred, totalFlexible);
}

// Mathf.Lerp with a fraction already within 0 and 1 (its clamp changes nothing then), in line.
inline float LerpWithin(float from, float to, float t)
{
    // A fraction outside 0 to 1 would run past the ends. From 40 to 100 at 0.5 gives 70.
    return from + (to - from) * t;
}
} // namespace layoutgroupfile

// ---- LayoutGroup ----------------------------------------------------------------------------

void LayoutGroup::ctor()
{
    // The two lists run in parallel: record i belongs to child i, and whatever fills one must fill
    // the other. m_Rect is left alone here and looked up on first use.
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
    // Looked up once and kept; later calls return the stored transform without asking again.
    if (m_Rect == nullptr)
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    RectTransform* rect = get_rectTransform();
    const LayoutComponents::Children children(rect, LayoutComponents::For(rect), true);
    // Without children there are no states to read, and the loop that would index them makes no
    // round.
    CalculateLayoutInputHorizontalFrom(children, children.Count() > 0 ? children.States() : nullptr);
}

void LayoutGroup::CalculateLayoutInputHorizontalFrom(const LayoutComponents::Children& children,
                                                     const uint8_t* states)
{
    // The lists are emptied rather than replaced, so their room is reused on each pass.
    m_RectChildren->Clear();
    m_RectChildRecords->Clear();
    // Until a script runs here (only an ignorer of another class than LayoutElement can run one)
    // nothing can change: the generation stays the one the children were read in, and their
    // states, read for all of them at once, stay true.
    bool quiet = true;
    static brevix::Class* const elementClass = LayoutElement::StaticClass();
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        // Read before any ignorer ran: a child one of them destroyed is passed over.
        int32_t generation = children.m_Generation;
        Transform* child = quiet ? children[i] : children.Live(i, generation);
        // What is not a rect transform can't be placed and is left out. The plain cast further
        // down depends on this test.
        if (!LayoutComponents::IsRectTransform(child))
            continue;
        LayoutComponents* record = children.Record(i, generation);
        Component* ignorer = record->Ignorer();
        // The states read in advance count only while no script has run, and only for a child
        // marked as having a game object. Otherwise the game object itself is asked.
        const bool known = quiet && (states[i] & LayoutComponents::kChildHasGameObject) != 0;
        if (known ? (states[i] & LayoutComponents::kChildActive) == 0
                  : !brevix::NotNull(record->GameObjectOf())->get_activeInHierarchy())
            continue;
        // The record is of this generation: an ignorer it found is still there (destroying it
        // would have started a new one), so only its answer is asked.
        if (ignorer != nullptr)
        {
            // Compared for the exact class, because a class derived from LayoutElement may
            // override the property. Such a child takes the other branch, where its own answer is
            // called for.
            if (ignorer->klass == elementClass)
            {
                if (static_cast<LayoutElement*>(ignorer)->m_IgnoreLayout)
                    continue;
            }
            else
            {
                // Cleared before the call, since the script behind it may activate, destroy or
                // move children. From the next child on, nothing read in advance is used.
                quiet = false;
                if (ILayoutIgnorer::CallIgnoreLayout(ignorer))
                    continue;
            }
        }
        // Child and record are added together, which keeps the two lists in step.
        m_RectChildren->Add(static_cast<RectTransform*>(child));
        m_RectChildRecords->Add(record);
    }
    // The children driven by the last pass are released here; placing them registers those that
    // still take part.
    m_Tracker.Clear();
}

// Fills the same two lists as the pass above, for a caller that has already chosen the children.
// The indices name, in layout order, the children that take part; each must be a rect transform,
// as the cast is unchecked. With 5 old entries and a count of 3, entries 3 and 4 are emptied and 0
// to 2 overwritten.
void LayoutGroup::TakeRectChildren(const LayoutComponents::Children& children, const int32_t* indices, int32_t count,
                                   int32_t generation)
{
    // Cleared and written in place, the versions moved as Clear and as many additions as Add
    // would move them; only the entries past the new count are emptied (the others are
    // overwritten at once).
    if (m_RectChildren->_size > count)
        std::fill(m_RectChildren->_items->begin() + count, m_RectChildren->_items->begin() + m_RectChildren->_size,
                  nullptr);
    if (m_RectChildRecords->_size > count)
        std::fill(m_RectChildRecords->_items->begin() + count,
                  m_RectChildRecords->_items->begin() + m_RectChildRecords->_size, nullptr);
    // The sizes stay at 0 until every entry is written, so the lists never claim entries that are
    // not filled yet.
    m_RectChildren->_size = m_RectChildRecords->_size = 0;
    ++m_RectChildren->_version;
    ++m_RectChildRecords->_version;
    if (m_RectChildren->get_Capacity() < count)
        m_RectChildren->set_Capacity(count);
    if (m_RectChildRecords->get_Capacity() < count)
        m_RectChildRecords->set_Capacity(count);
    // Taken after the capacity is settled, because growing a list may replace its items array.
    RectTransform** rects = m_RectChildren->_items->begin();
    LayoutComponents** records = m_RectChildRecords->_items->begin();
    for (int32_t k = 0; k < count; ++k)
    {
        rects[k] = static_cast<RectTransform*>(children[indices[k]]);
        records[k] = children.Record(indices[k], generation);
    }
    // From here on the lists count as filled, and their versions have moved on by as many steps as
    // there were additions.
    m_RectChildren->_size = m_RectChildRecords->_size = count;
    m_RectChildren->_version += count;
    m_RectChildRecords->_version += count;
    m_Tracker.Clear();
}

// Each total is a pair with the horizontal value in x and the vertical one in y. A pass for one
// axis leaves the other axis's totals as they were.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    (axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y) = totalMin;
    (axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y) = totalPreferred;
    (axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y) = totalFlexible;
}

// Takes the required space without padding and reads rectangle, padding and alignment afresh on
// each call. Callers that know these to be unchanged pass their own copies to StartOffset instead.
float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const int32_t pad = axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical();
    const float available = layoutgroupfile::Along(get_rectTransform()->get_rect().get_size(), axis);
    return StartOffset(axis, requiredSpaceWithoutPadding, axis == 0 ? m_Padding->get_left() : m_Padding->get_top(), pad,
                       available, m_ChildAlignment);
}

// True means that the child's rectangle was written, and so that scripts may have run; callers
// must then drop what they have read in advance. A null child is passed over and counts as not
// written.
bool LayoutGroup::SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size)
{
    if (rect == nullptr)
        return false;
    // Registered as driven by this group whether or not the placement goes on to change anything.
    m_Tracker.Add(this, rect, kDrivenCellProperties);
    return layoutgroupfile::s_PlaceFromParentEdge.Get()(
        rect, (int32_t)(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top), pos, size);
}

void LayoutGroup::SetDirty()
{
    // An inactive group queues nothing. OnDisable can't rely on this method for that reason.
    if (!CallIsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

// A group is a root when it has no parent, or when its parent carries no layout group. Only the
// direct parent is looked at, so a plain object in between makes the group a root.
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
    // The children are released first. The rebuild is then requested directly rather than through
    // SetDirty, whose test for an active object could swallow the request.
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    // A nested group ignores its own change of size: that size is normally set by the group above
    // it in the course of a layout, and queueing another one here would repeat the work.
    if (get_isRootLayoutGroup())
        SetDirty();
}

// ---- Rows and columns -------------------------------------------------------------------------

bool LayoutPlacementRecord::Holds(int64_t changes, RectTransform* const* children, const float* insets,
                                  const float* sizes, int32_t count) const
{
    // Compared bit for bit. The kept values are all numbers (a child given one that is not is
    // written, and nothing is kept then), so equal bits are values the run finds equal; a zero of
    // the other sign differs here only to be compared by the run again.
    const size_t floats = (size_t)count * sizeof(float);
    // The order of the tests matters. A record that holds nothing has m_Changes at -1 and fails
    // before its arrays, which may still be null, are touched; an equal count ensures that they
    // are long enough to compare.
    return changes >= 0 && changes == m_Changes && count == m_Count &&
           std::memcmp(children, m_Children->begin(), (size_t)count * sizeof(RectTransform*)) == 0 &&
           std::memcmp(insets, m_Insets->begin(), floats) == 0 && std::memcmp(sizes, m_Sizes->begin(), floats) == 0;
}

void LayoutPlacementRecord::Keep(int64_t changes, RectTransform* const* children, const float* insets,
                                 const float* sizes, int32_t count)
{
    // Marked empty first and made valid by the last assignment. If anything between them fails,
    // the record matches nothing instead of holding a mixture of old and new entries.
    m_Changes = -1;
    if (changes < 0)
        return;
    // The three arrays are replaced together, so the length of one speaks for all. A smaller count
    // reuses them, with m_Count telling how many entries are in use.
    if (m_Children == nullptr || m_Children->Count() < count)
    {
        m_Children = brevix::NewArray<RectTransform*>((uint64_t)count);
        m_Insets = brevix::NewArray<float>((uint64_t)count);
        m_Sizes = brevix::NewArray<float>((uint64_t)count);
    }
    std::copy(children, children + count, m_Children->begin());
    std::copy(insets, insets + count, m_Insets->begin());
    std::copy(sizes, sizes + count, m_Sizes->begin());
    m_Count = count;
    m_Changes = changes;
}

void HorizontalOrVerticalLayoutGroup::ctor()
{
    // With both expansions on by default, every child has at least one flexible share on each
    // axis. The size lists carry each child's figures from the input pass to the placement of the
    // same axis; the placement records are made when first needed.
    LayoutGroup::ctor();
    m_Spacing = 0.0f;
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
    m_HorizontalChildSizes = brevix::List<Vector3>::Create();
    m_VerticalChildSizes = brevix::List<Vector3>::Create();
    m_HorizontalPlacement = nullptr;
    m_VerticalPlacement = nullptr;
}

// The general way to a child's sizes. It may call into script properties, so after it nothing read
// earlier about the children can be relied on.
void HorizontalOrVerticalLayoutGroup::ChildSizes(int32_t i, int32_t axis, float& min, float& preferred,
                                                 float& flexible)
{
    // A derived group may have changed the children list since the input pass: the record is
    // used only for the child it was found for.
    LayoutComponents* record = i < m_RectChildRecords->get_Count() ? m_RectChildRecords->get_Item(i) : nullptr;
    LayoutUtility::GetLayoutSizes(m_RectChildren->get_Item(i), record, axis, min, preferred, flexible);
    // The same rule of expansion as on the short paths, so that a child gets the same sizes
    // whichever way it is read.
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        flexible = std::max(flexible, 1.0f);
}

// Reads a child's sizes from its record without running a script, or answers false and leaves the
// outputs unset. It accepts several elements per child, where the tighter loop in
// CalcAlongAxisFrom accepts one at most.
bool HorizontalOrVerticalLayoutGroup::OwnElementSizes(int32_t i, int32_t generation, int32_t axis, float& min,
                                                      float& preferred, float& flexible)
{
    if (i >= m_RectChildRecords->_size)
        return false;
    LayoutComponents* record = (*m_RectChildRecords->_items)[(size_t)i];
    // The record must have been found for this very child, in the generation the caller read, with
    // its elements already looked up. If any of these fails, what it lists may be out of date.
    if (record == nullptr || record->m_Rect != (*m_RectChildren->_items)[(size_t)i] ||
        record->m_Generation != generation || (record->m_Known & LayoutComponents::kElements) == 0)
        return false;
    // LayoutUtility.GetLayoutSizes with every element at LayoutElement's priority 1: of the
    // values stated (0 or more), the largest; 0 when none states one.
    float best[3] = {0.0f, 0.0f, 0.0f};
    bool stated[3] = {false, false, false};
    if (brevix::Array<Component*>* elements = record->m_Elements)
    {
        static brevix::Class* const elementClass = LayoutElement::StaticClass();
        for (Component* component : *elements)
        {
            // A single element of another class spoils the whole child: its sizes come from
            // properties that may be script code.
            if (component == nullptr || component->klass != elementClass)
                return false;
            auto* own = static_cast<LayoutElement*>(component);
            const float values[3] = {axis == 0 ? own->m_MinWidth : own->m_MinHeight,
                                     axis == 0 ? own->m_PreferredWidth : own->m_PreferredHeight,
                                     axis == 0 ? own->m_FlexibleWidth : own->m_FlexibleHeight};
            // Each of the three sizes is chosen by itself. Elements with minimums -1, 40 and 60
            // give 60, and the preferred size may come from a different element than the minimum.
            for (int p = 0; p < 3; ++p)
                if (values[p] >= 0.0f)
                {
                    if (!stated[p] || values[p] > best[p])
                        best[p] = values[p];
                    stated[p] = true;
                }
        }
    }
    min = best[0];
    preferred = std::max(best[0], best[1]);
    flexible = best[2];
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        flexible = std::max(flexible, 1.0f);
    return true;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    CalcAlongAxisFrom(axis, isVertical, nullptr);
}

// Without stated sizes the children's records are read. With them, the figures are taken as they
// are and no record is looked at, so the caller must supply them for exactly the children in the
// list, in the same order.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxisFrom(int32_t axis, bool isVertical, const StatedSizes* stated)
{
    const float pad = (float)(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    // True when the axis runs across the layout direction. A column (isVertical) gives true for
    // axis 0 and false for axis 1; a row gives the reverse.
    const bool crossAxis = isVertical != (axis == 1);
    brevix::List<Vector3>* sizes = SizesAlong(axis);
    sizes->Clear();
    // Must add exactly as ReadOwnSizes does, as one set of totals may pass through both.
    auto add = [&](float min, float preferred, float flexible) {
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
    };
    // The children whose records are current and whose only layout elements are one LayoutElement
    // each, or none, are read in a loop of their own, their sizes written straight into the list
    // (as many additions as the general loop makes): nothing there runs a script, so the
    // generation read here stays the current one. The first other child ends it; the general loop
    // takes the rest.
    const int32_t generation = GameObject::Internal_GetComponentQueryGeneration();
    const int32_t count = m_RectChildren->get_Count();
    int32_t i = 0;
    // A derived group may have lengthened the children list since the input pass. With fewer
    // records than children the short loop is left out, as it would read past the records.
    if (count > 0 && count <= m_RectChildRecords->_size)
    {
        if (sizes->get_Capacity() < count)
            sizes->set_Capacity(count);
        const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
        // The items pointer is taken after the capacity is settled, for the loop writes straight
        // through it.
        const layoutgroupfile::OwnSizesRun run{sizes->_items->begin(), count, axis, expand, pad, m_Spacing};
        RectTransform* const* rects = m_RectChildren->_items->begin();
        LayoutComponents* const* records = m_RectChildRecords->_items->begin();
        if (stated != nullptr)
        {
            // Six floats lie in a row for each child: minimum, preferred and flexible for the
            // horizontal axis, then the same three for the vertical. The vertical figures of child
            // 2 start at 3 + 2 * 6 = 15.
            const float* along = stated->values + (axis == 0 ? 0 : 3);
            i = layoutgroupfile::ReadOwnSizes(
                crossAxis, run, [along](int32_t k, float*) { return along + (size_t)k * 6; }, totalMin,
                totalPreferred, totalFlexible);
        }
        else
        {
            // The axis is settled once, as member pointers, instead of being tested for each
            // child.
            float LayoutElement::*const minField =
                axis == 0 ? &LayoutElement::m_MinWidth : &LayoutElement::m_MinHeight;
            float LayoutElement::*const preferredField =
                axis == 0 ? &LayoutElement::m_PreferredWidth : &LayoutElement::m_PreferredHeight;
            float LayoutElement::*const flexibleField =
                axis == 0 ? &LayoutElement::m_FlexibleWidth : &LayoutElement::m_FlexibleHeight;
            i = layoutgroupfile::ReadOwnSizes(
                crossAxis, run,
                [&, rects, records, generation](int32_t k, float* out) -> const float* {
                    static brevix::Class* const elementClass = LayoutElement::StaticClass();
                    LayoutComponents* record = records[k];
                    if (record == nullptr || record->m_Rect != rects[k] || record->m_Generation != generation ||
                        (record->m_Known & LayoutComponents::kElements) == 0)
                        return nullptr;
                    // A child without any layout element keeps these and so states nothing, which
                    // the loop turns into sizes of 0.
                    out[0] = out[1] = out[2] = -1.0f;
                    if (brevix::Array<Component*>* found = record->m_Elements)
                    {
                        // Two or more elements, an empty slot or another class end the short loop
                        // at this child.
                        Component* component = found->Count() == 1 ? (*found)[0] : nullptr;
                        if (component == nullptr || component->klass != elementClass)
                            return nullptr;
                        const auto* own = static_cast<const LayoutElement*>(component);
                        out[0] = own->*minField;
                        out[1] = own->*preferredField;
                        out[2] = own->*flexibleField;
                    }
                    return out;
                },
                totalMin, totalPreferred, totalFlexible);
        }
        // The entries are already in place; the list now learns how many are valid. Those still to
        // come are added behind them.
        sizes->_size = i;
        sizes->_version += i;
    }
    bool quiet = true;
    // The count is read anew each round, since a script run by ChildSizes may change the list.
    for (; i < m_RectChildren->get_Count(); ++i)
    {
        float min, preferred, flexible;
        // Once one child had to be asked the general way, all later ones are too: the generation
        // read above may no longer be the current one.
        if (!quiet || !OwnElementSizes(i, generation, axis, min, preferred, flexible))
        {
            quiet = false;
            ChildSizes(i, axis, min, preferred, flexible);
        }
        sizes->Add(Vector3{min, preferred, flexible});
        add(min, preferred, flexible);
    }
    // Takes off the spacing counted after the last child. With padding 10, spacing 5 and minimums
    // 20 and 30 the sum is 10 + 25 + 35 = 70, less 5 makes 65.
    if (!crossAxis && m_RectChildren->get_Count() > 0)
    {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // Sizes from the general way are not raised to their minimum one by one, so the order is put
    // right on the totals.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Answers true if the input pass's sizes could be used and no child was written. The caller then
// knows that no script ran here; false says that one may have.
bool HorizontalOrVerticalLayoutGroup::PlaceChildrenAlongAxis(int32_t axis, bool isVertical)
{
    const float size = layoutgroupfile::Along(get_rectTransform()->get_rect().get_size(), axis);
    const bool crossAxis = isVertical != (axis == 1);
    const float pad = (float)(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    // The sizes of the input pass, unless the children changed since (asked again then, which
    // may run scripts).
    brevix::List<Vector3>* sizes = SizesAlong(axis);
    const int32_t count = m_RectChildren->get_Count();
    const bool known = sizes->get_Count() == count;
    auto childSizes = [&](int32_t i, float& min, float& preferred, float& flexible) {
        if (!known)
            return ChildSizes(i, axis, min, preferred, flexible);
        const Vector3 found = sizes->get_Item(i);
        min = found.x;
        preferred = found.y;
        flexible = found.z;
    };
    // With every size known, each child's inset and size are worked out first, as the loop below
    // works them out, and placed in one run: nothing runs a script before the run's first write,
    // so everything the loop reads stays as read here (the group's rectangle, padding, alignment
    // and spacing). After a write, or before a destroyed child, the loop takes over. (The run adds
    // nothing to the tracker: it records nothing outside the editor.)
    int32_t first = 0;
    bool quiet = known;
    // Stays at zero when the run is skipped, which reads as nothing written.
    layoutgroupfile::PlacementStop stop{};
    const int32_t edge = (int32_t)(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top);
    auto placeRun = [&](layoutgroupfile::PlacementRun& run) {
        RectTransform* const* children = m_RectChildren->_items->begin();
        // A reference to the field, so that a record made here is kept by the group for its next
        // layout.
        LayoutPlacementRecord*& kept = axis == 0 ? m_HorizontalPlacement : m_VerticalPlacement;
        if (kept == nullptr)
        {
            // The class describes no constructor, so the mark for "holds nothing" is set by hand.
            kept = brevix::New<LayoutPlacementRecord>();
            kept->m_Changes = -1;
        }
        // Read before the run. When the run writes nothing, the count still describes the children
        // as they were found.
        const int64_t changes = layoutgroupfile::s_ChildPlacementChanges.Get()(get_rectTransform());
        // The same children in the same places, with no placement changed since: all are counted
        // as handled, and the loops after the run make no round.
        if (kept->Holds(changes, children, run.insets.data(), run.sizes.data(), count))
        {
            first = count;
            return;
        }
        const int32_t placed = layoutgroupfile::s_PlaceRunFromParentEdge.Get()(children, count, edge, run.insets.data(),
                                                                               run.sizes.data(), &stop);
        // A written child may have told scripts of its new rectangle, so the remaining children
        // are placed with fresh readings.
        if (stop.wrote != 0)
            quiet = false;
        first = placed;
        // Every child found in its place (nothing written, so nothing ran): kept for the next time.
        if (stop.wrote == 0 && placed == count)
            kept->Keep(changes, children, run.insets.data(), run.sizes.data(), count);
        else
            kept->m_Changes = -1;
    };
    if (crossAxis)
    {
        const float innerSpace = size - pad;
        const int32_t padStart = axis == 0 ? m_Padding->get_left() : m_Padding->get_top();
        const int32_t padTotal = (int32_t)pad;
        // Gives the child the inner space, held between its minimum and an upper bound, with the
        // minimum winning. For size 200 and padding 20 the inner space is 180: preferred 100
        // without flexibility gives 100, any flexibility gives 180, and a minimum of 190 gives 190
        // and sticks out.
        auto fit = [&](float min, float preferred, float flexible) {
            const float upper = flexible > 0.0f ? size : preferred;
            return innerSpace < min ? min : (innerSpace > upper ? upper : innerSpace);
        };
        auto required = [&](int32_t i) {
            float min, preferred, flexible;
            childSizes(i, min, preferred, flexible);
            return fit(min, preferred, flexible);
        };
        if (known && count > 0)
        {
            layoutgroupfile::PlacementRun& run = layoutgroupfile::RunFor(count);
            float* lengths = run.sizes.data();
            float* insets = run.insets.data();
            // Read once: the stores below could otherwise be taken to change them.
            const Vector3* measured = sizes->_items->begin();
            const TextAnchor alignment = m_ChildAlignment;
            for (int32_t i = 0; i < count; ++i)
            {
                const float length = fit(measured[i].x, measured[i].y, measured[i].z);
                lengths[i] = length;
                // Each child is aligned by its own length, as the children do not share this axis.
                insets[i] = StartOffset(axis, length, padStart, padTotal, size, alignment);
            }
            placeRun(run);
        }
        // Begins after the children that the run has dealt with, or at 0 when there was no run.
        for (int32_t i = first; i < m_RectChildren->get_Count(); ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            const float length = required(i);
            // After a write the padding, alignment and rectangle are read again for the offset,
            // since a script may have changed them.
            const float offset = quiet ? StartOffset(axis, length, padStart, padTotal, size, m_ChildAlignment)
                                       : GetStartOffset(axis, length);
            if (SetChildAlongAxis(child, axis, offset, length))
                quiet = false;
        }
        return quiet;
    }
    float pos = (float)(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
    const float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis),
                totalFlexible = GetTotalFlexibleSize(axis);
    // With room to spare and no child to take it, the children are moved as one block according to
    // the alignment. The total includes the padding and GetStartOffset expects it without, hence
    // the subtraction.
    if (totalFlexible == 0.0f && totalPreferred < size)
        pos = GetStartOffset(axis, totalPreferred - pad);
    float lerpFraction = 0.0f;
    // Equal totals would divide by zero. The fraction then stays 0, which gives each child its
    // minimum, here the same as its preferred size.
    if (totalMin != totalPreferred)
    {
        // Mathf.Clamp01, in line.
        const float t = (size - totalMin) / (totalPreferred - totalMin);
        lerpFraction = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    // Space beyond the preferred total is dealt out by flexible share: size 400, preferred 300 and
    // 4 shares in all give 25 each, so a child with 3 shares grows by 75.
    const float extraPerFlexible =
        size > totalPreferred && totalFlexible > 0.0f ? (size - totalPreferred) / totalFlexible : 0.0f;
    auto share = [&](float min, float preferred, float flexible) {
        return layoutgroupfile::LerpWithin(min, preferred, lerpFraction) + flexible * extraPerFlexible;
    };
    auto length = [&](int32_t i) {
        float min, preferred, flexible;
        childSizes(i, min, preferred, flexible);
        return share(min, preferred, flexible);
    };
    if (known && count > 0)
    {
        layoutgroupfile::PlacementRun& run = layoutgroupfile::RunFor(count);
        float* lengths = run.sizes.data();
        float* insets = run.insets.data();
        const float spacing = m_Spacing;
        // Read once: the stores below could otherwise be taken to change them.
        const Vector3* measured = sizes->_items->begin();
        const float fraction = lerpFraction, extra = extraPerFlexible;
        float at = pos;
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector3 found = measured[i];
            const float childSize =
                layoutgroupfile::LerpWithin(found.x, found.y, fraction) + found.z * extra;
            insets[i] = at;
            lengths[i] = childSize;
            // From position 10 with spacing 5, children of 50 and 70 get insets 10 and 65, and the
            // position ends at 140.
            at += childSize + spacing;
        }
        // After this call the buffer still holds this group's values only if nothing was written.
        // For a written child the figures in stop are used instead.
        placeRun(run);
        // Where the loop would stand at the first child it places: past the child written (the
        // spacing read now, as the loop reads it after each child), or at the destroyed one.
        if (first < count)
            pos = stop.wrote != 0 ? stop.inset + (stop.size + m_Spacing) : run.insets[(size_t)first];
    }
    for (int32_t i = first; i < m_RectChildren->get_Count(); ++i)
    {
        RectTransform* child = m_RectChildren->get_Item(i);
        const float childSize = length(i);
        if (SetChildAlongAxis(child, axis, pos, childSize))
            quiet = false;
        // The spacing is read from the field each time, so a change made by a script applies from
        // the next child on.
        pos += childSize + m_Spacing;
    }
    return quiet;
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // The base pass must come first: it fills the children list that CalcAlongAxis totals.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // For a column the horizontal axis is the cross axis, so the widest child decides instead of
    // the sum.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// ---- Grid -----------------------------------------------------------------------------------

void GridLayoutGroup::ctor()
{
    // A constraint count of 2 is set although the flexible constraint does not ask for one; it
    // serves once a fixed constraint is chosen.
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
    // Written as a negation so that a pitch that is not a number gives 1 as well, along with zero
    // and negative ones.
    const float pitch = cell + spacing;
    if (!(pitch > 0.0f))
        return 1;
    // Adding one spacing makes up for the one missing after the last cell. For length 320, no
    // padding, cell 100 and spacing 10, 330.001 / 110 gives 3. The 0.001 keeps an exact fit from
    // being rounded down, and a length too short for one cell still gives 1.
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
        // Without a constraint the grid can shrink to one column and would like to be about
        // square: 10 children prefer 4 columns, the square root 3.16 rounded up.
        minColumns = 1;
        preferredColumns = layoutgroupfile::CeilToInt(std::sqrt((float)n));
    }
    const float pad = (float)m_Padding->get_horizontal();
    // Three columns of 100 with spacing 10 and padding 20 make 20 + 330 - 10 = 340. The flexible
    // size of -1 states none, so a grid asks for no spare room.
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
        // The number of rows depends on the width the group really has. The horizontal placement
        // must have been done by now, or the rows would be counted for an old width.
        const float width = get_rectTransform()->get_rect().get_size().x;
        const int32_t cellCountX = CellsThatFit(width, (float)m_Padding->get_horizontal(), m_CellSize.x, m_Spacing.x);
        minRows = layoutgroupfile::CeilToInt((float)n / (float)cellCountX);
    }
    const float h = (float)m_Padding->get_vertical() + (m_CellSize.y + m_Spacing.y) * (float)minRows - m_Spacing.y;
    // Minimum and preferred height are the same, as the rows follow from the columns and leave
    // nothing to choose.
    SetLayoutInputForAxis(h, h, -1.0f, 1);
}

// The horizontal call sets just the size and anchors of the cells; the vertical call places them
// on both axes. Positions depend on how many rows and columns fit, which needs the final width and
// height.
void GridLayoutGroup::SetCellsAlongAxis(int32_t axis)
{
    const int32_t n = m_RectChildren->get_Count();
    if (axis == 0)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            m_Tracker.Add(this, child, kDrivenCellProperties);
            // With both anchors on the parent's upper left corner, the size delta is the cell's
            // size itself, whatever the parent's size.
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
        // One count is fixed and the other follows from the number of children: 7 children in 3
        // columns need 3 rows.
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
    // The corner's number is taken apart: an odd one fills from the right, and 2 or more fills
    // from the bottom. Corner 3 does both.
    const int32_t corner = (int32_t)m_StartCorner;
    const int32_t flipX = corner % 2, flipY = corner / 2;
    int32_t cellsPerLine, usedColumns, usedRows;
    if (m_StartAxis == Axis::Horizontal)
    {
        // At least 1, as it is a divisor below. Used columns are limited to the number of
        // children, so that 2 children in a grid 5 wide are aligned as a block of 2.
        cellsPerLine = std::max(1, cellCountX);
        usedColumns = layoutgroupfile::Clamp(cellCountX, 1, n);
        usedRows = layoutgroupfile::Clamp(cellCountY, 1, layoutgroupfile::CeilToInt((float)n / (float)cellsPerLine));
    }
    else
    {
        // The mirror of the case above: lines are columns here, filled from one end before the
        // next begins.
        cellsPerLine = std::max(1, cellCountY);
        usedRows = layoutgroupfile::Clamp(cellCountY, 1, n);
        usedColumns = layoutgroupfile::Clamp(cellCountX, 1, layoutgroupfile::CeilToInt((float)n / (float)cellsPerLine));
    }
    // The extent of the used cells without padding, as GetStartOffset expects: 3 columns of 100
    // with spacing 10 take 320.
    const Vector2 required{(float)usedColumns * m_CellSize.x + (float)(usedColumns - 1) * m_Spacing.x,
                           (float)usedRows * m_CellSize.y + (float)(usedRows - 1) * m_Spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t column = m_StartAxis == Axis::Horizontal ? i % cellsPerLine : i / cellsPerLine;
        int32_t row = m_StartAxis == Axis::Horizontal ? i / cellsPerLine : i % cellsPerLine;
        // Mirrors within the used columns, not within all that would fit: with 3 used, column 0
        // becomes 2.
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
    // These accessors are not virtual, unlike those marked kSlot, which fulfil the layout
    // interfaces and can be overridden.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kSlot = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(ILayoutElement::StaticClass());
    d.AddInterface(ILayoutController::StaticClass());
    d.AddInterface(ILayoutGroup::StaticClass());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    StoredField(d.AddField("m_Padding", &Self::m_Padding, kFieldFamily), {});
    StoredField(d.AddField("m_ChildAlignment", &Self::m_ChildAlignment, kFieldFamily), {"m_Alignment"});
    // Working state from here on, kept out of saved data: the next input pass or first use makes
    // it again.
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
    // Left to the concrete groups, as are the two placement methods below. The horizontal input
    // has a body here because every group starts by gathering its children.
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

BREVIX_DEFINE_CLASS(LayoutPlacementRecord, brevix::Object, kEngineImage, kUINamespace, "LayoutPlacementRecord",
                    brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = LayoutPlacementRecord;
    // Described without a constructor; the placement code makes the object and marks it empty
    // itself.
    d.AddField("m_Children", &Self::m_Children, kFieldPrivate);
    d.AddField("m_Insets", &Self::m_Insets, kFieldPrivate);
    d.AddField("m_Sizes", &Self::m_Sizes, kFieldPrivate);
    d.AddField("m_Changes", &Self::m_Changes, kFieldPrivate);
    d.AddField("m_Count", &Self::m_Count, kFieldPrivate);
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
    // Sizes and placement records are results of the last layout and are not saved.
    d.AddField("m_HorizontalChildSizes", &Self::m_HorizontalChildSizes, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_VerticalChildSizes", &Self::m_VerticalChildSizes, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_HorizontalPlacement", &Self::m_HorizontalPlacement, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_VerticalPlacement", &Self::m_VerticalPlacement, kFieldPrivate | kFieldNotSerialized);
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

// Row and column differ in their four layout methods alone, so both register the shared base
// constructor. The methods take no new slot and thereby override those of LayoutGroup.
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
    // The menu order follows those of the row and column groups, 150 and 151.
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
    // Without a new slot these override the base methods, so a layout pass that calls through
    // LayoutGroup arrives here.
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::CalculateLayoutInputVertical>("CalculateLayoutInputVertical", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::SetLayoutHorizontal>("SetLayoutHorizontal", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::SetLayoutVertical>("SetLayoutVertical", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine::UI

// A nested type is registered under its outer type's name, a plus sign and its own name, the form
// .NET reflection uses.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::GridLayoutGroup::Corner, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "GridLayoutGroup+Corner")
{
    // SetCellsAlongAxis computes with the numbers behind these names. Renumbering them would
    // mirror the wrong axis.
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
    // The grid code tests for the two fixed values and treats anything else as flexible.
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Constraint, Flexible);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Constraint, FixedColumnCount);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GridLayoutGroup::Constraint, FixedRowCount);
}
