/*
 * Compares the fingers of the closed input frame with what the previous frame left in
 * iphone_mouse_detail and writes the difference out as mouse input. Button states and the pointer
 * go into the input manager first; then PushTouchMouseEvents is handed that same manager together
 * with the event queue. Without an input manager nothing is written and the kept state stays as it
 * was.
 */
#include "Runtime/iOS/iPhoneMouseEmulation.h"

#include <algorithm>

#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/iPhoneInput.h"

namespace iphone_mouse_detail
{
int s_PreviousActiveCount = 0;
Vector2f s_PreviousAverage(0.0f, 0.0f);
// Which of the left and right buttons the previous frame held.
TouchEventState s_Buttons;
} // namespace iphone_mouse_detail

void ResetMouseEmulation()
{
    using namespace iphone_mouse_detail;
    s_PreviousActiveCount = 0;
    s_PreviousAverage = Vector2f(0.0f, 0.0f);
    s_Buttons = TouchEventState{};
}

void UpdateMouseEmulation()
{
    using namespace iphone_mouse_detail;
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;

    const int active = GetActiveTouchCount();
    // Only buttons held now or in the previous frame are written. Going from two fingers to one
    // sets button 0 true and button 1 false and leaves button 2 alone.
    if (input->GetSimulateMouseWithTouches())
        for (int button = 0; button < 3; ++button)
            if (button < active || button < s_PreviousActiveCount)
                input->SetKeyState(kMouseButtonKeyCode + button, button < active);
    s_PreviousActiveCount = active;

    const int frameTouches = GetFrameTouchCount();
    // A frame without touches leaves the pointer, its delta and the kept average alone, and the
    // division below never sees zero.
    if (frameTouches > 0)
    {
        float x = 0.0f, y = 0.0f;
        Touch touch;
        for (int i = 0; i < frameTouches; ++i)
            if (GetFrameTouch(i, touch))
            {
                x += touch.position.x;
                y += touch.position.y;
            }
        Vector2f average(x / (float)frameTouches, y / (float)frameTouches);
        input->SetMousePosition(average);
        input->SetMouseDelta(Vector2f(average.x - s_PreviousAverage.x, average.y - s_PreviousAverage.y));
        input->SetScrollDelta(Vector2f(0.0f, 0.0f));
        s_PreviousAverage = average;
    }

    // The click count is the highest tap count among the first `active` frame touches.
    int clickCount = 1;
    Touch touch;
    for (int i = 0; i < active; ++i)
        if (GetFrameTouch(i, touch))
            clickCount = std::max(clickCount, (int)touch.tapCount);
    float screenHeight = 0.0f;
    if (ScreenManager* screen = GetScreenManagerPtr())
        screenHeight = (float)screen->GetHeight();
    PushTouchMouseEvents(GetInputEventQueue(), s_Buttons, *input, active, clickCount, screenHeight);
}
