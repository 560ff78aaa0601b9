#pragma once
// Drag and drop: UIDragDropItem sits on an item widget. When a drag starts (subject to an
// optional direction or press-and-hold rule) it lifts the item (or a copy of it) out of its list
// under the common drag root, moves it with the finger, and on release puts it under the
// container found under the finger, or back where it came from; grids and tables on both sides
// lay themselves out again. UIDragDropContainer marks a drop target and may name another
// transform to receive the items; UIDragDropRoot marks the transform under which items travel
// (drawn above everything, clipped by no list).
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Collider;
struct Transform;
}

namespace Game
{
struct UIButton;
struct UIDragScrollView;
struct UIGrid;
struct UIRoot;
struct UITable;

enum class UIDragDropItemRestriction : int32_t
{
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    PressAndHold = 3
};

struct UIDragDropItem : OrmelEngine::BrevixBehaviour
{
    using Restriction = UIDragDropItemRestriction;
    // No touch carries the item.
    static constexpr int32_t kNoTouch = INT32_MIN;

    Restriction restriction;
    bool cloneOnDrag;
    float pressAndHoldDelay;
    OrmelEngine::Transform* mTrans;
    OrmelEngine::Transform* mParent;
    OrmelEngine::Collider* mCollider;
    UIButton* mButton;
    UIRoot* mRoot;
    UIGrid* mGrid;
    UITable* mTable;
    int32_t mTouchID;
    float mPressTime;
    UIDragScrollView* mDragScrollView;

    void ctor();
    void OnPress(bool pressed);
    void OnDragStart();
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnDragEnd();

    // Virtual slots (through the object's class in the Call forms); a subclass may replace the
    // three steps of a carry.
    void Start();
    void OnDragDropStart();
    void OnDragDropMove(OrmelEngine::Vector3 delta);
    void OnDragDropRelease(OrmelEngine::GameObject* surface);
    void CallStart();
    void CallOnDragDropStart();
    void CallOnDragDropMove(OrmelEngine::Vector3 delta);
    void CallOnDragDropRelease(OrmelEngine::GameObject* surface);
    BREVIX_CLASS(UIDragDropItem)

protected:
    // Turns the item's drag-to-scroll back on at the end of the frame, so the release that
    // dropped it does not scroll the list it landed in.
    brevix::Enumerator EnableDragScrollView();
};

struct UIDragDropContainer : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* reparentTarget;
    BREVIX_CLASS(UIDragDropContainer)
};

struct UIDragDropRoot : OrmelEngine::BrevixBehaviour
{
    static OrmelEngine::Transform* root;
    void OnEnable();
    void OnDisable();
    BREVIX_CLASS(UIDragDropRoot)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIDragDropItemRestriction)
