#pragma once
// The mouse of a device without one: once an input frame, the fingers held press the mouse
// buttons (one the left, two the right as well, three the middle), the average position of
// the frame's touches becomes the pointer, and the changes go into the input event queue as
// moves, drags, button presses and releases. Main thread, at the end of closing the input
// frame.

void UpdateMouseEmulation();
// The state kept between frames back to the process's start (tests start afresh).
void ResetMouseEmulation();
