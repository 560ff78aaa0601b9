#pragma once
// UIScrollView: the scroll view's two hooks that its panel calls, when the clip region moved and
// when widgets joined. The dragging, momentum and scroll bars behind them come with the kit's
// scrolling; until then a scroll view has no content position or bars to bring up to date.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIScrollView : OrmelEngine::BrevixBehaviour
{
    void UpdatePosition() {}
    void UpdateScrollbars() {}
    // The springs' form: a moving spring asks after every step (recalculating the content's
    // bounds or not).
    void UpdateScrollbars(bool recalculateBounds) { (void)recalculateBounds; }
    // Through the object's class.
    void CallUpdatePosition();
    void CallUpdateScrollbars();
    void CallUpdateScrollbars(bool recalculateBounds);
    BREVIX_CLASS(UIScrollView)
};
} // namespace Game
