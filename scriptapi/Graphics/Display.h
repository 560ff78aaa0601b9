#pragma once
// OrmelEngine.Display: the screens the application can render to. The shell replaces the
// static list whenever screens connect or disconnect (RecreateDisplayList) and tells listeners
// once at the next frame (FireDisplaysUpdated); until its first report the list holds one
// placeholder display of handle 0, which names no screen. Each display passes its native handle
// to the internal calls unchanged; a handle that names no screen reads sizes 0 and changes
// nothing.
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Graphics/RenderBuffer.h"

namespace OrmelEngine
{
struct Display : brevix::Object
{
    struct DisplaysUpdatedDelegate : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(DisplaysUpdatedDelegate)
    };

    void* nativeDisplay;

    static brevix::Array<Display*>* displays;
    static Display* _mainDisplay;
    static DisplaysUpdatedDelegate* onDisplaysUpdated;

    // The placeholder: handle 0.
    void ctor();
    void ctor_handle(void* nativeDisplay);
    static void cctor();

    static brevix::Array<Display*>* get_displays();
    static Display* get_main();
    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* value);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value);

    // The rendering and the system size are one: the pixels of the display's surface.
    int32_t get_renderingWidth();
    int32_t get_renderingHeight();
    int32_t get_systemWidth();
    int32_t get_systemHeight();
    // Only the buffer handles are filled; the render texture identifiers stay 0.
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    // Has no effect on this platform.
    void Activate();
    // The main screen's request goes to the screen manager, another's to its surface.
    void SetRenderingResolution(int32_t w, int32_t h);

    // Called by the shell. A new list of displays of the handles, stored at once; the main
    // display becomes its first element (an empty list raises IndexOutOfRangeException and
    // keeps the previous main display; null raises NullReferenceException).
    static void RecreateDisplayList(brevix::Array<void*>* nativeDisplay);
    // Every listener once, in the order they were added; nothing without listeners.
    static void FireDisplaysUpdated();

    // The bindings themselves.
    static void GetSystemExtImpl(void* nativeDisplay, int32_t& w, int32_t& h);
    static void GetRenderingExtImpl(void* nativeDisplay, int32_t& w, int32_t& h);
    static void GetRenderingBuffersImpl(void* nativeDisplay, RenderBuffer& color, RenderBuffer& depth);
    static void SetRenderingResolutionImpl(void* nativeDisplay, int32_t w, int32_t h);
    static void ActivateDisplayImpl(void* nativeDisplay);
    BREVIX_CLASS(Display)
};
} // namespace OrmelEngine
