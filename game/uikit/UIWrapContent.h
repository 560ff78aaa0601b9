#pragma once
// UIWrapContent: turns a fixed set of child objects under a horizontal or vertical scroll view
// into an endless (or index-limited) list. The children stand at equal spacing along the scroll
// axis; whenever the view's panel moves its clipping region, children that fell more than half
// the row's length behind the visible centre jump to the other end, take their new index as
// their name and are handed to `onInitializeItem`, through which the owner refills them.
// Children outside the visible area can be switched off.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIPanel;
struct UIScrollView;

struct UIWrapContent : OrmelEngine::BrevixBehaviour
{
    using TransformList = brevix::List<OrmelEngine::Transform*>;
    struct OnInitializeItem : brevix::DelegateOf<void(OrmelEngine::GameObject*, int32_t, int32_t)>
    {
        BREVIX_CLASS(OnInitializeItem)
    };

    int32_t itemSize;
    bool cullContent;
    int32_t minIndex;
    int32_t maxIndex;
    OnInitializeItem* onInitializeItem;
    OrmelEngine::Transform* mTrans;
    UIPanel* mPanel;
    UIScrollView* mScroll;
    bool mHorizontal;
    bool mFirstTime;
    TransformList* mChildren;

    void ctor();
    void SortBasedOnScrollMovement();
    void SortAlphabetically();
    void WrapContent();
    void OnValidate();

    // Virtual slots (through the object's class in the Call forms).
    void Start();
    void OnMove(UIPanel* panel);
    void UpdateItem(OrmelEngine::Transform* item, int32_t index);
    void CallUpdateItem(OrmelEngine::Transform* item, int32_t index);
    BREVIX_CLASS(UIWrapContent)

protected:
    bool CacheScrollView();
    void ResetChildPositions();

private:
    // Moves the item by `shift` along the scroll axis when its new real index is allowed; false
    // when the index range refused it. `distance` becomes the distance at the new place.
    bool Wrap(OrmelEngine::Transform* t, int32_t i, float shift, float centre, float& distance);
};
} // namespace Game
