#pragma once
// The shell's side of rendering: which graphics interface the application asks for, and
// the display surface that finished frames are handed to.

namespace apple
{
// The shell's interface choices.
enum RenderingAPI
{
    kRenderingAPIOpenGLES2 = 2,
    kRenderingAPIOpenGLES3 = 3,
    kRenderingAPIMetal = 4
};

// The interface the graphics device is created for: OpenGL ES 3 unless set (Metal's device
// is the recording device on this machine).
int GetRenderingAPIChoice();
void SetRenderingAPIChoice(int choice);

// Hands a finished frame to the display surface: counts it and calls the shell's present
// callback when one is set, else the surface's present function, when there is one (a
// window swaps its buffers there).
void ShellPresentFrame();
typedef void (*PresentFunction)();
void SetDisplaySurfacePresent(PresentFunction present);
// The shell's displays present the frame themselves (null: the surface's function again).
void SetShellPresentCallback(PresentFunction callback);
// Frames presented since the process started.
long GetPresentedFrameCount();
} // namespace apple
