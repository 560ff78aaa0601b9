#pragma once
// A finger on the screen as the views report it: the view it started in, where it is and
// where it was at the previous event (in that view's points, top-left origin), its phase, tap
// count and the event's timestamp (seconds of system uptime). The object itself is the
// finger's identity for as long as it touches. Main thread only.

namespace apple
{
struct UIView;

enum UITouchPhase
{
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4
};

struct UITouch
{
    UIView* view = nullptr;
    double x = 0.0;
    double y = 0.0;
    double previousX = 0.0;
    double previousY = 0.0;
    int phase = UITouchPhaseBegan;
    int tapCount = 1;
    double timestamp = 0.0;

    // The location in another view's points: views here share the screen's origin.
    void LocationInView(const UIView* /*other*/, double& outX, double& outY) const
    {
        outX = x;
        outY = y;
    }
    void PreviousLocationInView(const UIView* /*other*/, double& outX, double& outY) const
    {
        outX = previousX;
        outY = previousY;
    }
};
} // namespace apple
