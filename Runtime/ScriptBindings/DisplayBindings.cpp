// The internal calls of OrmelEngine.Display, over the shell's display manager by the native
// handle a display holds. The rendering and the system size are the same: the pixels of the
// display's rendering surface. A handle that names none of the manager's displays reads sizes
// 0 and no buffers, and a resolution for it changes nothing.

#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/iOS/DisplayManagerInterface.h"

namespace
{
// The layout of OrmelEngine.RenderBuffer.
struct RenderBufferRecord
{
    int32_t renderTextureInstanceID;
    void* bufferPtr;
};

void DisplayResolution(intptr_t nativeDisplay, int32_t& w, int32_t& h)
{
    int width = 0, height = 0;
    if (IDisplayManager* manager = GetDisplayManagerPtr())
        manager->GetResolution(nativeDisplay, width, height);
    w = width;
    h = height;
}

void Display_GetSystemExtImpl(intptr_t nativeDisplay, int32_t& w, int32_t& h)
{
    DisplayResolution(nativeDisplay, w, h);
}

void Display_GetRenderingExtImpl(intptr_t nativeDisplay, int32_t& w, int32_t& h)
{
    DisplayResolution(nativeDisplay, w, h);
}

void Display_GetRenderingBuffersImpl(intptr_t nativeDisplay, RenderBufferRecord& color, RenderBufferRecord& depth)
{
    if (IDisplayManager* manager = GetDisplayManagerPtr())
        manager->GetRenderingBuffers(nativeDisplay, &color.bufferPtr, &depth.bufferPtr);
}

void Display_SetRenderingResolutionImpl(intptr_t nativeDisplay, int32_t w, int32_t h)
{
    if (IDisplayManager* manager = GetDisplayManagerPtr())
        manager->SetRenderingResolution(nativeDisplay, w, h);
}

// Displays need no activation on this platform.
void Display_ActivateDisplayImpl(intptr_t)
{
}

const InternalCallRegistration kDisplayInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Display, GetSystemExtImpl),
    ORMEL_INTERNAL_CALL(Display, GetRenderingExtImpl),
    ORMEL_INTERNAL_CALL(Display, GetRenderingBuffersImpl),
    ORMEL_INTERNAL_CALL(Display, SetRenderingResolutionImpl),
    ORMEL_INTERNAL_CALL(Display, ActivateDisplayImpl),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kDisplayInternalCalls);
