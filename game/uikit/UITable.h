#pragma once
// UITable: lays the children of its object out in rows and columns like the grid, but each cell
// takes the size of its own content: every child is measured by the bounds of its widgets,
// columns are as wide as their widest item, rows as tall as their tallest, items sit centred
// in their row, and a padding separates neighbours. It lays out at start and whenever asked (the
// size tweens and dragged items ask through `repositionNow`), then switches itself off.
#include "game/uikit/UIWidgetContainer.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIPanel;

enum class UITableDirection : int32_t
{
    Down = 0,
    Up = 1
};
enum class UITableSorting : int32_t
{
    None = 0,
    Alphabetic = 1,
    Horizontal = 2,
    Vertical = 3,
    Custom = 4
};

struct UITable : UIWidgetContainer
{
    using Direction = UITableDirection;
    using Sorting = UITableSorting;
    using TransformList = brevix::List<OrmelEngine::Transform*>;
    struct OnReposition : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnReposition)
    };

    int32_t columns;
    Direction direction;
    Sorting sorting;
    bool hideInactive;
    bool keepWithinPanel;
    OrmelEngine::Vector2 padding;
    OnReposition* onReposition;
    UIPanel* mPanel;
    bool mInitDone;
    bool mReposition;
    TransformList* mChildren;
    // Legacy flag of older data: sort by name.
    bool sorted;

    void ctor();

    // Writing true lays the table out in its next LateUpdate; false does nothing.
    void set_repositionNow(bool value);
    // The children of the last layout; filled and sorted first when empty.
    TransformList* get_children();

    // Virtual slots (through the object's class in the Call forms).
    void Sort(TransformList* list);
    void Reposition();
    void Start();
    void Init();
    void LateUpdate();
    void CallSort(TransformList* list);
    void CallReposition();
    void CallInit();
    BREVIX_CLASS(UITable)

protected:
    void RepositionVariableSize(TransformList* children);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UITableDirection)
BREVIX_ENUM_DECL(Game::UITableSorting)
