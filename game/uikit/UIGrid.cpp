/*
 * Lays the children of the grid's transform out in cells of a fixed size. GetChildList collects
 * and sorts the children into a fresh list, ResetPosition places that list cell by cell and then
 * shifts it for the pivot, and Reposition wraps both with initialisation, the panel constraint and
 * the callback. Start makes the first layout without springs; later requests set mReposition and
 * enable the component, so that one Update does the work and disables it again. The Call forms
 * dispatch through the object's class, so an override of Init, Sort or Reposition takes part in
 * each of these paths.
 */
#include "game/uikit/UIGrid.h"

#include "game/GameScripts.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace uigrid_detail
{
bool Present(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

bool ActiveInHierarchy(OrmelEngine::GameObject* go)
{
    return go != nullptr && go->get_activeInHierarchy();
}

// Gives -1, 0 or 1 as the list's sort expects. Both comparisons fail when a value is NaN, so such
// a pair counts as equal.
int32_t CompareFloats(float a, float b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace uigrid_detail

void UIGrid::ctor()
{
    BrevixBehaviour::ctor();
    pivot = UIWidgetPivot::TopLeft;
    cellWidth = 200.0f;
    cellHeight = 200.0f;
    // Inactive children take up no cell unless this is switched off.
    hideInactive = true;
}

// Writing false does not cancel a request already made. Enabling is needed because Start and
// Update both leave the component disabled, and Update must run once to see the flag.
void UIGrid::set_repositionNow(bool value)
{
    if (!value)
        return;
    mReposition = true;
    set_enabled(true);
}

// The comparison is textual and not by number, so "Item 10" comes before "Item 2"; names need
// leading zeros to follow their count.
int32_t UIGrid::SortByName(OrmelEngine::Transform* a, OrmelEngine::Transform* b)
{
    return brevix::Strings::Compare(brevix::NotNull(a)->get_name(), brevix::NotNull(b)->get_name());
}

int32_t UIGrid::SortHorizontal(OrmelEngine::Transform* a, OrmelEngine::Transform* b)
{
    return uigrid_detail::CompareFloats(brevix::NotNull(a)->get_localPosition().x,
                                        brevix::NotNull(b)->get_localPosition().x);
}

// The operands are swapped against SortHorizontal: y grows upwards, so the child with the larger y
// comes first and the order reads from top to bottom. With a at y = 0 and b at y = -200 the result
// is -1, and a stays ahead.
int32_t UIGrid::SortVertical(OrmelEngine::Transform* a, OrmelEngine::Transform* b)
{
    return uigrid_detail::CompareFloats(brevix::NotNull(b)->get_localPosition().y,
                                        brevix::NotNull(a)->get_localPosition().y);
}

// Builds a new list on each call, so callers may change the result without touching the hierarchy.
// The order is the one ResetPosition assigns cells by.
UIGrid::TransformList* UIGrid::GetChildList()
{
    OrmelEngine::Transform* myTrans = get_transform();
    const int32_t count = myTrans->get_childCount();
    TransformList* list = TransformList::Create(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // A child the hierarchy hands out is alive, and so is its game object: the activity test
        // needs no existence tests of the engine before it.
        OrmelEngine::Transform* t = myTrans->GetChild(i);
        if (!hideInactive || (t != nullptr && uigrid_detail::ActiveInHierarchy(t->get_gameObject())))
            list->Add(t);
    }
    switch (sorting)
    {
    // The children keep the order they have in the hierarchy.
    case Sorting::None:
        break;
    case Sorting::Alphabetic:
        list->Sort(&UIGrid::SortByName);
        break;
    case Sorting::Horizontal:
        list->Sort(&UIGrid::SortHorizontal);
        break;
    case Sorting::Vertical:
        list->Sort(&UIGrid::SortVertical);
        break;
    // Custom lands here, as does a value outside the enum. The delegate wins over the virtual
    // Sort, and with neither an override nor a delegate the hierarchy's order stays, since the
    // base Sort is empty.
    default:
        if (onCustomSort != nullptr)
            list->Sort(onCustomSort);
        else
            CallSort(list);
        break;
    }
    return list;
}

// The index counts in the filtered and sorted list, not among the transform's children, so it can
// differ from the sibling index. An index out of range gives null. Each call collects and sorts
// anew; a loop is better served by one GetChildList.
OrmelEngine::Transform* UIGrid::GetChild(int32_t index)
{
    TransformList* list = GetChildList();
    return index >= 0 && index < list->get_Count() ? list->get_Item(index) : nullptr;
}

int32_t UIGrid::GetIndex(OrmelEngine::Transform* trans)
{
    return GetChildList()->IndexOf(trans);
}

void UIGrid::AddChild(OrmelEngine::Transform* trans)
{
    AddChild(trans, true);
}

void UIGrid::AddChild(OrmelEngine::Transform* trans, bool /*sort: the list is sorted by `sorting` in any case*/)
{
    if (!uigrid_detail::Present(trans))
        return;
    // Parenting comes first so that GetChildList already finds the new child and gives it a cell.
    // The layout is direct: neither the panel constraint nor onReposition runs on this path.
    trans->set_parent(get_transform());
    ResetPosition(GetChildList());
}

// Takes t out of the list and closes the gap among the others. The transform keeps its parent, so
// a later GetChildList finds it again unless the caller moves, destroys or deactivates it. False
// means t was not in the list, and nothing is laid out.
bool UIGrid::RemoveChild(OrmelEngine::Transform* t)
{
    TransformList* list = GetChildList();
    if (!list->Remove(t))
        return false;
    ResetPosition(list);
    return true;
}

// The flag is what lets Reposition go ahead while the game plays. The panel found here is kept for
// ConstrainWithinPanel and may be absent.
void UIGrid::Init()
{
    mInitDone = true;
    mPanel = VEXATools::FindInParents<UIPanel>(get_gameObject());
}

void UIGrid::Start()
{
    if (!mInitDone)
        CallInit();
    // The first layout must appear in place, not glide in from wherever the children were stored.
    // The setting is put back once the layout is done.
    const bool smooth = animateSmoothly;
    animateSmoothly = false;
    CallReposition();
    animateSmoothly = smooth;
    set_enabled(false);
}

void UIGrid::Update()
{
    if (mReposition)
        CallReposition();
    // A layout is a single event, so the component sleeps until set_repositionNow enables it
    // again.
    set_enabled(false);
}

void UIGrid::Sort(TransformList* /*list*/) {}

void UIGrid::Reposition()
{
    // A call that arrives before Start on an active grid is only noted. Start initialises first
    // and then calls Reposition itself, so the layout happens there.
    if (OrmelEngine::Application::get_isPlaying() && !mInitDone && VEXATools::GetActive(this))
    {
        mReposition = true;
        return;
    }
    // Converts the old flag once: it is cleared, and it chooses alphabetic order only where no
    // other order was set. A grid with Horizontal sorting and the old flag keeps Horizontal.
    if (sorted)
    {
        sorted = false;
        if (sorting == Sorting::None)
            sorting = Sorting::Alphabetic;
        VEXATools::SetDirty(this);
    }
    if (!mInitDone)
        CallInit();
    // The order matters: cells are placed first, then the panel can judge the bounds they take,
    // and the callback comes last so that its listeners see the finished layout.
    ResetPosition(GetChildList());
    if (keepWithinPanel)
        ConstrainWithinPanel();
    if (onReposition != nullptr)
        onReposition->Invoke();
}

void UIGrid::ConstrainWithinPanel()
{
    if (uigrid_detail::Present(mPanel))
        mPanel->ConstrainTargetToBounds(get_transform(), true);
}

// Places cells in two passes: first from the top left corner, then shifted by the share of the
// grid's extent that the pivot asks for. Here x counts along a line and y counts lines; with a
// vertical arrangement a line runs downwards, so the two swap axes.
void UIGrid::ResetPosition(TransformList* list)
{
    using OrmelEngine::Transform;
    using OrmelEngine::Vector3;
    mReposition = false;
    int32_t x = 0, y = 0, maxX = 0, maxY = 0;
    // Springs only move cells while the scripts run; asked once for the whole layout.
    const bool springs = animateSmoothly && OrmelEngine::Application::get_isPlaying();
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const int32_t count = list->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* t = list->get_Item(i);
        // Starts from the current position so that z survives; x and y alone are replaced.
        Vector3 pos = t->get_localPosition();
        // With horizontal lines of 3 and cells of 200 by 200, the fifth child has x = 1 and y = 1
        // and goes to (200, -200). The same child in a vertical arrangement with lines of 3 gets
        // the same place, while the second goes to (0, -200).
        pos.x = horizontal ? cellWidth * (float)x : cellWidth * (float)y;
        pos.y = horizontal ? -cellHeight * (float)y : -cellHeight * (float)x;
        if (springs)
        {
            SpringPosition* sp = SpringPosition::Begin(t->get_gameObject(), pos, 15.0f);
            sp->updateScrollView = true;
            sp->ignoreTimeScale = true;
        }
        else
        {
            t->set_localPosition(pos);
        }
        // Recorded before the counters advance, so a last line that is exactly full does not count
        // an empty line after it.
        maxX = x > maxX ? x : maxX;
        maxY = y > maxY ? y : maxY;
        // A maxPerLine of 0 or less never wraps, and all children share one line.
        if (++x >= maxPerLine && maxPerLine > 0)
        {
            x = 0;
            ++y;
        }
    }
    // The first pass already measures from the top left, so there is nothing to shift.
    if (pivot == UIWidgetPivot::TopLeft)
        return;
    const OrmelEngine::Vector2 po = VEXAMath::GetPivotOffset(pivot);
    float fx, fy;
    if (horizontal)
    {
        // The extent runs between the first and last cell origins. Five cells in lines of 3 have
        // maxX = 2 and maxY = 1; with 200 by 200 cells and an offset of (0.5, 0.5), fx is 200 and
        // fy is -100, so the first cell moves from (0, 0) to (-200, 100).
        fx = OrmelEngine::Mathf::Lerp(0.0f, (float)maxX * cellWidth, po.x);
        fy = OrmelEngine::Mathf::Lerp(-(float)maxY * cellHeight, 0.0f, po.y);
    }
    else
    {
        fx = OrmelEngine::Mathf::Lerp(0.0f, (float)maxY * cellWidth, po.x);
        fy = OrmelEngine::Mathf::Lerp(-(float)maxX * cellHeight, 0.0f, po.y);
    }
    Transform* myTrans = get_transform();
    for (int32_t i = 0, children = myTrans->get_childCount(); i < children; ++i)
    {
        Transform* t = myTrans->GetChild(i);
        SpringPosition* sp = t->GetComponent<SpringPosition>();
        if (uigrid_detail::Present(sp))
        {
            // A spring holds its destination in target, so the shift goes there and the cell still
            // arrives at the aligned place.
            sp->target.x -= fx;
            sp->target.y -= fy;
        }
        else
        {
            Vector3 pos = t->get_localPosition();
            pos.x -= fx;
            pos.y -= fy;
            t->set_localPosition(pos);
        }
    }
}

// Looks the method up in the object's class by name and argument count, so a subclass's version
// runs; calling Init directly would bypass it.
void UIGrid::CallInit()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIGrid, "Init", 0));
}

void UIGrid::CallSort(TransformList* list)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIGrid, "Sort", 1), list);
}

void UIGrid::CallReposition()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIGrid, "Reposition", 0));
}

BREVIX_DEFINE_DELEGATE(UIGrid::OnReposition, kGameImage, "", "UIGrid+OnReposition")

BREVIX_DEFINE_CLASS(UIGrid, UIWidgetContainer, kGameImage, "", "UIGrid", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIGrid;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("arrangement", &Self::arrangement);
    d.AddField("sorting", &Self::sorting);
    d.AddField("pivot", &Self::pivot);
    d.AddField("maxPerLine", &Self::maxPerLine);
    d.AddField("cellWidth", &Self::cellWidth);
    d.AddField("cellHeight", &Self::cellHeight);
    d.AddField("animateSmoothly", &Self::animateSmoothly);
    d.AddField("hideInactive", &Self::hideInactive);
    d.AddField("keepWithinPanel", &Self::keepWithinPanel);
    // The two delegates are left out of the stored data and must be assigned by code at run time.
    d.AddField("onReposition", &Self::onReposition, kFieldPublic | kFieldNotSerialized);
    d.AddField("onCustomSort", &Self::onCustomSort, kFieldPublic | kFieldNotSerialized);
    // Stored although it is not public, so that Reposition can still read the flag from older
    // data, but hidden from the inspector.
    StoredField(d.AddField("sorted", &Self::sorted, kFieldFamily))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    d.AddField("mReposition", &Self::mReposition, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldFamily | kFieldNotSerialized);
    d.AddField("mInitDone", &Self::mInitDone, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kNewVirtualFamily = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::set_repositionNow>("set_repositionNow", kProperty, {"value"});
    d.AddMethod<&Self::GetChildList>("GetChildList", kMethodPublic);
    d.AddMethod<&Self::GetChild>("GetChild", kMethodPublic, {"index"});
    d.AddMethod<&Self::GetIndex>("GetIndex", kMethodPublic, {"trans"});
    // AddChild is overloaded, so the cast selects which of the two is registered.
    d.AddMethod<static_cast<void (Self::*)(OrmelEngine::Transform*)>(&Self::AddChild)>("AddChild", kMethodPublic,
                                                                                     {"trans"});
    d.AddMethod<static_cast<void (Self::*)(OrmelEngine::Transform*, bool)>(&Self::AddChild)>(
        "AddChild", kMethodPublic, {"trans", "sort"});
    d.AddMethod<&Self::RemoveChild>("RemoveChild", kMethodPublic, {"t"});
    d.AddMethod<&Self::ConstrainWithinPanel>("ConstrainWithinPanel", kMethodPublic);
    d.AddMethod<&Self::SortByName>("SortByName", kMethodPublic | kMethodStatic, {"a", "b"});
    d.AddMethod<&Self::SortHorizontal>("SortHorizontal", kMethodPublic | kMethodStatic, {"a", "b"});
    d.AddMethod<&Self::SortVertical>("SortVertical", kMethodPublic | kMethodStatic, {"a", "b"});
    d.AddMethod<&Self::Init>("Init", kNewVirtualFamily);
    d.AddMethod<&Self::Start>("Start", kNewVirtualFamily);
    d.AddMethod<&Self::Update>("Update", kNewVirtualFamily);
    d.AddMethod<&Self::Sort>("Sort", kNewVirtualFamily, {"list"});
    d.AddMethod<&Self::Reposition>("Reposition", kMethodPublic | kMethodVirtual | kMethodNewSlot)
        .customAttributes.push_back(CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Execute"}, {}, {}, {}});
    d.AddMethod<&Self::ResetPosition>("ResetPosition", kMethodFamily, {"list"});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Grid"}, {}, {}, {}});
}
} // namespace Game

// The plus sign in the registered name marks the enum as nested in UIGrid, although it is declared
// outside the struct here.
BREVIX_DEFINE_ENUM(Game::UIGridArrangement, Game::kGameImage, "", "UIGrid+Arrangement")
{
    BREVIX_ENUM_VALUE(Game::UIGridArrangement, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIGridArrangement, Vertical);
}

// GetChildList has no case for Custom and serves it in its default branch; a value added here
// would fall into that branch too.
BREVIX_DEFINE_ENUM(Game::UIGridSorting, Game::kGameImage, "", "UIGrid+Sorting")
{
    BREVIX_ENUM_VALUE(Game::UIGridSorting, None);
    BREVIX_ENUM_VALUE(Game::UIGridSorting, Alphabetic);
    BREVIX_ENUM_VALUE(Game::UIGridSorting, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIGridSorting, Vertical);
    BREVIX_ENUM_VALUE(Game::UIGridSorting, Custom);
}
