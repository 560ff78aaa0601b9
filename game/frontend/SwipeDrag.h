#pragma once
// One frame of a drag row's control, shared by the front end's `SwipeControl` and the hub's cup
// carousel `SwipeCupControl`: a press that began on the row's touch area drags its value (held
// within the edges), its release moves on by a tap or by the drag's aim, the settling of the
// value is the caller's (clamped, or wrapped round for an endless row), and an untouched row
// glides to its current item on real time. The touch's screen point is scaled by `speed` before
// it is taken through the row's matrix.
#include <cmath>

#include "game/framework/Mouse.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"

namespace Game::swipe_drag
{
template <class Control, class AreaHit, class Settle>
void Step(Control& c, float speed, AreaHit pressedOnArea, Settle settle)
{
    using OrmelEngine::Mathf;
    using OrmelEngine::Vector2;
    using OrmelEngine::Vector3;
    c.touched = false;
    const States state = Mouse::get_State();
    if (state == States::startPress || state == States::press || state == States::endPress)
    {
        SimpleTouch* touch = Mouse::get_GetTouch();
        c.pos = Vector3{touch->currentPos.x, static_cast<float>(OrmelEngine::Screen::get_height()) - touch->currentPos.y,
                        0.0f} *
                speed;
        const Vector3 through = c.matrix.get_inverse().MultiplyPoint3x4(Vector3{c.pos.x, c.pos.y, 0.0f});
        c.tPos = Vector2{through.x, through.y};
        const float coordinate = c.horizontal ? c.tPos.x : c.tPos.y;
        const bool wentDown = state == States::startPress;
        if (wentDown && pressedOnArea())
            c.mouseStartArea = true;
        if (c.mouseStartArea)
        {
            c.touched = true;
            if (wentDown)
            {
                c.smoothStartPos = c.smoothValue + coordinate * c.partFactor;
                c.FillArrayWithValue(c.prevSmoothValue, c.smoothValue);
            }
            c.smoothValue = Mathf::Clamp(c.smoothStartPos - coordinate * c.partFactor, -Control::kEdge,
                                         static_cast<float>(c.maxValue) + Control::kEdge);
            if (state == States::endPress)
            {
                if (touch->distPosMag < Control::kTapPixels)
                {
                    if (c.clik || c.smoothClick)
                        c.currentValue += 1;
                }
                else
                {
                    const float avg = c.GetAvgValue(c.prevSmoothValue);
                    const float aim = c.smoothValue + (c.smoothValue - avg);
                    const float off = static_cast<float>(c.currentValue) - aim;
                    if (off > c.smoothDragOffset || off < -c.smoothDragOffset)
                    {
                        // std::round takes halves away from zero.
                        c.currentValue = static_cast<int32_t>(std::round(aim));
                        c.xVelocity = c.smoothValue - avg;
                    }
                }
                c.mouseStartArea = false;
            }
            settle();
            brevix::Array<float>& history = *brevix::NotNull(c.prevSmoothValue);
            for (int32_t slot = history.Count() - 1; slot > 0; --slot)
                history[slot] = history[slot - 1];
            if (history.Count() > 0)
                history[0] = c.smoothValue;
        }
    }
    const float now = OrmelEngine::Time::get_realtimeSinceStartup();
    if (!c.touched)
        c.smoothValue = Mathf::SmoothDamp(c.smoothValue, static_cast<float>(c.currentValue), c.xVelocity,
                                          Control::kSmoothTime, c.maxSpeed, now - c.realtimeStamp);
    c.realtimeStamp = now;
}
} // namespace Game::swipe_drag
