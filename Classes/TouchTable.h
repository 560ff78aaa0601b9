#pragma once
// The shell's table of touches: one slot per followed finger, filled by the touch events of
// the open input frame and closed once a display-link tick. Closing copies the frame's
// touches out for the engine's readers (the script API's touch calls, through ITouchInput):
// a held finger without news becomes stationary, a touch that began and ended within one
// frame is reported as began in that frame and ended in the next, and an ended or cancelled
// touch is reported in exactly one frame. A finger's id is its slot's index, so ids are
// reused, lowest free slot first. Main thread only.

#include <cstdint>

#include "Runtime/Input/TouchInput.h"

class TouchTable : public ITouchInput
{
public:
    static const int kSlotCount = 10;

    // screenHeight turns screen positions into the view's top-down raw positions.
    explicit TouchTable(float screenHeight);

    // At the start of a batch of events: slots whose touch ended or was cancelled in an
    // earlier frame are freed.
    void FreeFinishedSlots();
    // One event of the open frame for the platform's finger `identity`. A new finger takes
    // the lowest free slot; moving, ending or cancelling a finger that is not held, or a
    // new finger with every slot taken, is dropped (false). Timestamps are seconds on one
    // monotonic clock.
    bool ProcessTouch(int64_t identity, TouchPhase phase, const Vector2f& position, double timestamp);
    // Closes the open frame: publishes its touches and opens the next.
    void UpdateFrameTouches();

    // Fingers on the screen now (held, not ended or cancelled, no end waiting), and the
    // average of their positions (false without any).
    int HeldCount() const;
    bool HeldAverage(Vector2f& average) const;

    void SetMultiTouchEnabled(bool enabled) { m_MultiTouchEnabled = enabled; }

    int GetFrameTouchCount() const override { return m_FrameCount; }
    bool GetFrameTouch(int index, Touch& touch) const override;
    int GetActiveTouchCount() const override { return m_FrameActiveCount; }
    bool IsMultiTouchEnabled() const override { return m_MultiTouchEnabled; }
    // The published touches in one array, as the engine's readers see them.
    const Touch* GetFrameTouches() const { return m_Frame; }

private:
    struct Slot
    {
        Touch touch;
        int64_t identity;
        bool inUse;
        uint64_t lastUpdateFrame;
        double lastTimestamp;
        // An end or cancel that came in the frame the touch began; 0 when none.
        int32_t pendingPhase;
    };
    bool IsHeld(const Slot& slot) const;
    Slot* FindHeld(int64_t identity);

    float m_ScreenHeight;
    bool m_MultiTouchEnabled = true;
    Slot m_Slots[kSlotCount];
    // One past the highest slot in use.
    int m_LiveCount = 0;
    uint64_t m_InputFrame = 1;
    Touch m_Frame[kSlotCount];
    int m_FrameCount = 0;
    int m_FrameActiveCount = 0;
};
