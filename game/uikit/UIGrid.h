#pragma once
// UIGrid: lays the children of its object out in rows (or columns) of fixed cell size, sorted as
// asked, aligned on one of nine pivots, at once or through springs, and optionally kept inside
// its panel's view. It lays out at start and whenever asked, then switches itself off. Its three
// orderings of transforms are shared with the table and the wrap content.
#include "game/uikit/UIWidgetContainer.h"
#include "game/uikit/UIWidgetTypes.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIPanel;

enum class UIGridArrangement : int32_t
{
    Horizontal = 0,
    Vertical = 1
};
enum class UIGridSorting : int32_t
{
    None = 0,
    Alphabetic = 1,
    Horizontal = 2,
    Vertical = 3,
    Custom = 4
};

struct UIGrid : UIWidgetContainer
{
    using Arrangement = UIGridArrangement;
    using Sorting = UIGridSorting;
    using TransformList = brevix::List<OrmelEngine::Transform*>;
    struct OnReposition : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnReposition)
    };

    Arrangement arrangement;
    Sorting sorting;
    UIWidgetPivot pivot;
    int32_t maxPerLine;
    float cellWidth;
    float cellHeight;
    bool animateSmoothly;
    bool hideInactive;
    bool keepWithinPanel;
    OnReposition* onReposition;
    brevix::Comparison<OrmelEngine::Transform*>* onCustomSort;
    // Legacy flag of older data: sort by name (folded into `sorting` at the first layout).
    bool sorted;
    bool mReposition;
    UIPanel* mPanel;
    bool mInitDone;

    void ctor();

    // Writing true lays the grid out in its next Update; false does nothing.
    void set_repositionNow(bool value);
    TransformList* GetChildList();
    OrmelEngine::Transform* GetChild(int32_t index);
    int32_t GetIndex(OrmelEngine::Transform* trans);
    void AddChild(OrmelEngine::Transform* trans);
    void AddChild(OrmelEngine::Transform* trans, bool sort);
    bool RemoveChild(OrmelEngine::Transform* t);
    void ConstrainWithinPanel();

    static int32_t SortByName(OrmelEngine::Transform* a, OrmelEngine::Transform* b);
    static int32_t SortHorizontal(OrmelEngine::Transform* a, OrmelEngine::Transform* b);
    static int32_t SortVertical(OrmelEngine::Transform* a, OrmelEngine::Transform* b);

    // Virtual slots (through the object's class in the Call forms).
    void Init();
    void Start();
    void Update();
    void Sort(TransformList* list);
    void Reposition();
    void CallInit();
    void CallSort(TransformList* list);
    void CallReposition();
    BREVIX_CLASS(UIGrid)

protected:
    void ResetPosition(TransformList* list);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIGridArrangement)
BREVIX_ENUM_DECL(Game::UIGridSorting)
