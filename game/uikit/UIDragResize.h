#pragma once
// UIDragResize: a handle that resizes its target widget as if the side or corner named by its
// pivot were dragged, within size limits. Every drag event starts again from the size and
// position the widget had when the drag began and applies the whole movement since then, so
// rounding and limits never accumulate and bringing the handle back restores the widget.
#include "game/uikit/UIWidgetTypes.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Plane.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct UIWidget;

struct UIDragResize : OrmelEngine::BrevixBehaviour
{
    UIWidget* target;
    UIWidgetPivot pivot;
    int32_t minWidth;
    int32_t minHeight;
    int32_t maxWidth;
    int32_t maxHeight;
    OrmelEngine::Plane mPlane;
    OrmelEngine::Vector3 mRayPos;
    OrmelEngine::Vector3 mLocalPos;
    int32_t mWidth;
    int32_t mHeight;
    bool mDragging;

    void ctor();
    void OnDragStart();
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnDragEnd() { mDragging = false; }
    BREVIX_CLASS(UIDragResize)
};
} // namespace Game
