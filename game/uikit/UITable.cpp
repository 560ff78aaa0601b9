/*
 * Lays out a transform's children in rows and columns whose sizes follow their contents. A request
 * through set_repositionNow sets a flag and enables the component; LateUpdate then runs one layout
 * and disables it again. Reposition empties the shared mChildren list, has get_children refill and
 * sort it, places the items, and afterwards adjusts the panel and tells listeners. Init must come
 * before a layout during play. Sort, Reposition and Init are reached through the Call methods, so
 * that a subclass's override takes part.
 */
#include "game/uikit/UITable.h"

#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Bounds.h"

namespace Game
{
namespace uitable_detail
{
bool Present(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace uitable_detail

void UITable::ctor()
{
    BrevixBehaviour::ctor();
    hideInactive = true;
    mChildren = TransformList::Create();
}

void UITable::set_repositionNow(bool value)
{
    if (!value)
        return;
    mReposition = true;
    // The component disables itself after each layout, so without this LateUpdate would not run
    // and the flag would stay unseen.
    set_enabled(true);
}

// Returns the cached list while it holds something, so children added or removed later do not show
// until Reposition clears it. An empty list is filled again at every call.
UITable::TransformList* UITable::get_children()
{
    using uitable_detail::Present;
    if (mChildren == nullptr)
        mChildren = TransformList::Create();
    if (mChildren->get_Count() != 0)
        return mChildren;
    OrmelEngine::Transform* myTrans = get_transform();
    for (int32_t i = 0, count = myTrans->get_childCount(); i < count; ++i)
    {
        OrmelEngine::Transform* child = myTrans->GetChild(i);
        if (Present(child) && Present(child->get_gameObject()) &&
            (!hideInactive || VEXATools::GetActive(child->get_gameObject())))
            mChildren->Add(child);
    }
    switch (sorting)
    {
    case Sorting::None:
        // Without a sorting mode the children keep their hierarchy order unless the stored sorted
        // flag asks for Sort.
        if (sorted)
            CallSort(mChildren);
        break;
    case Sorting::Alphabetic:
        mChildren->Sort(&UIGrid::SortByName);
        break;
    case Sorting::Horizontal:
        mChildren->Sort(&UIGrid::SortHorizontal);
        break;
    case Sorting::Vertical:
        mChildren->Sort(&UIGrid::SortVertical);
        break;
    default:
        // Custom has no case of its own and lands here. Unless a subclass overrides Sort, the
        // result is the same as Alphabetic.
        CallSort(mChildren);
        break;
    }
    return mChildren;
}

void UITable::Sort(TransformList* list)
{
    brevix::NotNull(list)->Sort(&UIGrid::SortByName);
}

// Works in two passes: the first measures every item and grows the box of its column and row, the
// second sets positions. They cannot be merged, because a later item may still widen a column that
// an earlier one stands in.
void UITable::RepositionVariableSize(TransformList* children)
{
    using OrmelEngine::Bounds;
    using OrmelEngine::Transform;
    using OrmelEngine::Vector3;
    float xOffset = 0.0f, yOffset = 0.0f;
    const int32_t n = children->get_Count();
    // A row never holds more than the n items: stored data asking for more columns than that
    // would otherwise size the boxes by the column count (up to 2^31 of them) for nothing.
    const int32_t perRow = columns > 0 && columns < n ? columns : n;
    // Enough for a partly filled last row: 7 items in 3 columns give 3 rows. 6 items also give 3,
    // the last one unused. Without a positive column count everything stands in one row.
    const int32_t rows = columns > 0 ? n / columns + 1 : 1;
    // Every box starts as a point at the origin, so column and row boxes always hold it.
    std::vector<Bounds> items((size_t)rows * (size_t)perRow, Bounds{});
    std::vector<Bounds> cols((size_t)perRow, Bounds{});
    std::vector<Bounds> rowBoxes((size_t)rows, Bounds{});
    auto item = [&](int32_t y, int32_t x) -> Bounds& { return items[(size_t)y * (size_t)perRow + (size_t)x]; };

    int32_t x = 0, y = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = children->get_Item(i);
        Bounds b = VEXAMath::CalculateRelativeWidgetBounds(t, !hideInactive);
        const Vector3 scale = t->get_localScale();
        // The measured box is in the child's own space; its scale brings it to the table's. A box
        // from -10 to 10 on a child scaled by 2 counts as -20 to 20.
        b.set_min(Vector3::Scale(b.get_min(), scale));
        b.set_max(Vector3::Scale(b.get_max(), scale));
        item(y, x) = b;
        cols[(size_t)x].Encapsulate(b);
        rowBoxes[(size_t)y].Encapsulate(b);
        // The increment must stay first: with no column limit the second test fails, yet x still
        // has to move on to the next item.
        if (++x >= columns && columns > 0)
        {
            x = 0;
            ++y;
        }
    }

    // Walks the cells exactly as the first pass did, so that each item finds its own box again.
    x = 0;
    y = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = children->get_Item(i);
        const Bounds& b = item(y, x);
        const Bounds& c = cols[(size_t)x];
        const Bounds& r = rowBoxes[(size_t)y];
        Vector3 pos = t->get_localPosition();
        const Vector3 bMin = b.get_min(), bMax = b.get_max(), bExt = b.get_extents(), bCen = b.get_center();
        const Vector3 cMin = c.get_min(), cMax = c.get_max();
        const Vector3 rMin = r.get_min(), rMax = r.get_max();
        // The item's own terms cancel out, leaving xOffset - cMin.x + padding.x, so all items of a
        // column get the same x. With an offset of 0, a column box from -50 to 50 and a padding of
        // 5, that is 55.
        pos.x = xOffset + bExt.x - bCen.x + (bMin.x - cMin.x) + padding.x;
        // Centres the item's box in its row, below the offset for Down and above it for Up. An
        // item from -10 to 10 in a row from -20 to 20, with offset 0 and padding 5, gets y -25 for
        // Down and 25 for Up.
        if (direction == Direction::Down)
            pos.y = -yOffset - bExt.y - bCen.y + ((bMax.y - bMin.y - rMax.y + rMin.y) * 0.5f - padding.y);
        else
            pos.y = yOffset + (bExt.y - bCen.y) - ((bMax.y - bMin.y - rMax.y + rMin.y) * 0.5f - padding.y);
        // Padding lies on both sides of a cell, so it counts twice: a column 100 wide with a
        // padding of 5 moves the next one by 110.
        xOffset += cMax.x - cMin.x + padding.x * 2.0f;
        t->set_localPosition(pos);
        if (++x >= columns && columns > 0)
        {
            x = 0;
            ++y;
            // r still refers to the row just finished, although y has moved on.
            yOffset += r.get_size().y + padding.y * 2.0f;
            xOffset = 0.0f;
        }
    }
}

void UITable::Reposition()
{
    using uitable_detail::Present;
    // During play an active table that is not initialised only notes the request, and Start does
    // the layout after Init. Outside play, or when inactive, it initialises itself here and goes
    // on.
    if (OrmelEngine::Application::get_isPlaying() && !mInitDone && VEXATools::GetActive(this))
    {
        mReposition = true;
        return;
    }
    if (!mInitDone)
        CallInit();
    mReposition = false;
    if (mChildren == nullptr)
        mChildren = TransformList::Create();
    // Emptying the list is what makes get_children read the hierarchy again.
    mChildren->Clear();
    TransformList* ch = get_children();
    if (ch->get_Count() > 0)
        RepositionVariableSize(ch);
    if (keepWithinPanel && Present(mPanel))
    {
        mPanel->ConstrainTargetToBounds(get_transform(), true);
        UIScrollView* sv = mPanel->GetComponent<UIScrollView>();
        if (Present(sv))
            sv->CallUpdateScrollbars(true);
    }
    // Invoked last, so listeners see the final positions; it also runs for a table without
    // children.
    if (onReposition != nullptr)
        onReposition->Invoke();
}

void UITable::Init()
{
    // An override that leaves this flag unset would make an active table put off every Reposition
    // during play.
    mInitDone = true;
    mPanel = VEXATools::FindInParents<UIPanel>(get_gameObject());
}

void UITable::Start()
{
    // Must come first, as Reposition would otherwise only defer itself.
    CallInit();
    CallReposition();
    set_enabled(false);
}

void UITable::LateUpdate()
{
    if (mReposition)
        CallReposition();
    set_enabled(false);
}

void UITable::CallSort(TransformList* list)
{
    // Looks the method up by name and argument count, which must match its registration below. A
    // direct call would run this class's version even where a subclass overrides it.
    brevix::CallOverride<void>(this, BREVIX_METHOD(UITable, "Sort", 1), list);
}

void UITable::CallReposition()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UITable, "Reposition", 0));
}

void UITable::CallInit()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UITable, "Init", 0));
}

BREVIX_DEFINE_DELEGATE(UITable::OnReposition, kGameImage, "", "UITable+OnReposition")

BREVIX_DEFINE_CLASS(UITable, UIWidgetContainer, kGameImage, "", "UITable", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UITable;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("columns", &Self::columns);
    d.AddField("direction", &Self::direction);
    d.AddField("sorting", &Self::sorting);
    d.AddField("hideInactive", &Self::hideInactive);
    d.AddField("keepWithinPanel", &Self::keepWithinPanel);
    d.AddField("padding", &Self::padding);
    // Not stored, so listeners have to be attached at run time.
    d.AddField("onReposition", &Self::onReposition, kFieldPublic | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldFamily | kFieldNotSerialized);
    d.AddField("mInitDone", &Self::mInitDone, kFieldFamily | kFieldNotSerialized);
    d.AddField("mReposition", &Self::mReposition, kFieldFamily | kFieldNotSerialized);
    d.AddField("mChildren", &Self::mChildren, kFieldFamily | kFieldNotSerialized);
    StoredField(d.AddField("sorted", &Self::sorted, kFieldPrivate))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The methods reached through CallOverride are registered as virtual; RepositionVariableSize
    // is not, and Reposition calls it directly.
    constexpr uint32_t kNewVirtualFamily = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::set_repositionNow>("set_repositionNow", kProperty, {"value"});
    d.AddMethod<&Self::get_children>("get_children", kProperty);
    d.AddMethod<&Self::Sort>("Sort", kNewVirtualFamily, {"list"});
    d.AddMethod<&Self::Reposition>("Reposition", kMethodPublic | kMethodVirtual | kMethodNewSlot)
        .customAttributes.push_back(CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Execute"}, {}, {}, {}});
    d.AddMethod<&Self::Start>("Start", kNewVirtualFamily);
    d.AddMethod<&Self::Init>("Init", kNewVirtualFamily);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kNewVirtualFamily);
    d.AddMethod<&Self::RepositionVariableSize>("RepositionVariableSize", kMethodFamily, {"children"});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Table"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UITableDirection, Game::kGameImage, "", "UITable+Direction")
{
    BREVIX_ENUM_VALUE(Game::UITableDirection, Down);
    BREVIX_ENUM_VALUE(Game::UITableDirection, Up);
}

BREVIX_DEFINE_ENUM(Game::UITableSorting, Game::kGameImage, "", "UITable+Sorting")
{
    BREVIX_ENUM_VALUE(Game::UITableSorting, None);
    BREVIX_ENUM_VALUE(Game::UITableSorting, Alphabetic);
    BREVIX_ENUM_VALUE(Game::UITableSorting, Horizontal);
    BREVIX_ENUM_VALUE(Game::UITableSorting, Vertical);
    BREVIX_ENUM_VALUE(Game::UITableSorting, Custom);
}
