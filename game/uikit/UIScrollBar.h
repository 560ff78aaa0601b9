#pragma once
// UIScrollBar: a slider whose foreground is a bar of `barSize` (the visible share of a scrolled
// view) placed along the track by the value; the bar itself is what the finger drags.
#include "game/uikit/UISlider.h"

namespace Game
{
enum class UIScrollBarDirection : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Upgraded = 2
};

struct UIScrollBar : UISlider
{
    using Direction = UIScrollBarDirection;

    float mSize;
    float mScroll;
    Direction mDir;

    void ctor();
    float get_scrollValue() { return get_value(); }
    void set_scrollValue(float value) { set_value(value); }
    float get_barSize() { return mSize; }
    // Clamped to 0..1; a new size on an active bar redraws it and announces (though the value
    // stayed), an inactive bar redraws at its next Update.
    void set_barSize(float value);
    // set_barSize, with its announcement only when `announce` holds: for a writer that knows the
    // change list holds no handler but its own, which ignores the change.
    void SetBarSize(float value, bool announce);
    // MoveValue, then SetBarSize without the announcement, with one redraw for both where the
    // first redraw could only be overwritten by the second (an active bar without a thumb, whose
    // redraw places nothing but the bar): a scroll view coasting past its bars moves the value
    // every frame and, by a rounding of the visible share, the size most frames. True when the
    // value read moved.
    bool MoveValueAndSize(float value, float size);

    void Upgrade();
    void OnStart();
    float LocalToValue(OrmelEngine::Vector2 localPos);
    void ForceUpdate();
    BREVIX_CLASS(UIScrollBar)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIScrollBarDirection)
