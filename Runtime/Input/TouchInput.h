#pragma once
// The touches of the current input frame as the engine reads them. The shell follows the
// fingers and closes an input frame once a display-link tick; the script API's touch calls
// read the closed frame through the touch input the shell installs here. Without one
// installed the frame has no touches. Main thread only.

#include <cstdint>

#include "Runtime/Math/Vector2.h"

// The values equal the platform's touch phases and OrmelEngine.TouchPhase.
enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4
};

// One touch in the layout of OrmelEngine.Touch, which scripts receive by value.
struct Touch
{
    int32_t fingerId;
    // Screen pixels from the bottom-left corner.
    Vector2f position;
    // Where the platform reported it: the view's points from the top-left corner.
    Vector2f rawPosition;
    // Movement over the frame's events.
    Vector2f positionDelta;
    // Seconds over the frame's events since the touch's event before them.
    float timeDelta;
    int32_t tapCount;
    int32_t phase;
};
static_assert(sizeof(Touch) == 40, "OrmelEngine.Touch is 40 bytes");

class ITouchInput
{
public:
    // The touches reported in the closed frame: each held touch once, an ended or cancelled
    // one in exactly one frame.
    virtual int GetFrameTouchCount() const = 0;
    // The index-th of them in finger order; false (touch untouched) when there are fewer.
    virtual bool GetFrameTouch(int index, Touch& touch) const = 0;
    // Those of them neither ended nor cancelled.
    virtual int GetActiveTouchCount() const = 0;
    // Whether the view follows more than one finger.
    virtual bool IsMultiTouchEnabled() const = 0;

protected:
    ~ITouchInput() = default;
};

// Null removes it; the caller keeps it alive while it is installed.
void SetTouchInput(ITouchInput* input);
ITouchInput* GetTouchInput();
