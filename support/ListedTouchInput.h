#pragma once
// A stand-in for the shell's touch table that reports a list the caller writes: every touch of
// the list in the closed frame, all of them active, with multi-touch on. Tests, fuzz harnesses
// and benchmarks that drive touches install it with SetTouchInput.
#include <vector>

#include "Runtime/Input/TouchInput.h"

namespace ormel::support
{
class ListedTouchInput : public ITouchInput
{
public:
    int GetFrameTouchCount() const override { return (int)touches.size(); }
    bool GetFrameTouch(int index, Touch& touch) const override
    {
        if (index < 0 || index >= (int)touches.size())
            return false;
        touch = touches[index];
        return true;
    }
    int GetActiveTouchCount() const override { return (int)touches.size(); }
    bool IsMultiTouchEnabled() const override { return true; }

    std::vector<Touch> touches;
};
} // namespace ormel::support
