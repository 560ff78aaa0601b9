#pragma once
// What the script API asks of the shell's display manager, by the native display handle a
// script's Display holds. The shell installs its manager; without one every display is unknown.
// A handle that names none of the manager's displays (the placeholder's 0, or a screen that has
// gone) gets sizes 0, no buffers and no effect. Main thread only.

#include <cstdint>

class IDisplayManager
{
public:
    virtual ~IDisplayManager() = default;
    // The pixels of the display's rendering surface, made first when missing; false (sizes 0)
    // for an unknown handle.
    virtual bool GetResolution(intptr_t nativeDisplay, int& width, int& height) = 0;
    // The surface's colour and depth buffer handles where the outputs are not null; false
    // (nothing written) for an unknown handle.
    virtual bool GetRenderingBuffers(intptr_t nativeDisplay, void** color, void** depth) = 0;
    // The main screen's request goes to the screen manager, another display's to its surface.
    virtual void SetRenderingResolution(intptr_t nativeDisplay, int width, int height) = 0;
};

IDisplayManager* GetDisplayManagerPtr();
void SetDisplayManager(IDisplayManager* manager);
