/*
 * Keeps plug-in callbacks in one process-wide list, which registration appends to, dispatch walks
 * in order and clearing empties.
 */
#include "Runtime/Player/RenderingPlugins.h"

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
struct RenderingPlugin
{
    void* handle;
    PluginDeviceEventFunction deviceEvent;
    PluginRenderEventFunction renderEvent;
};

std::vector<RenderingPlugin>& Plugins()
{
    static std::vector<RenderingPlugin> plugins;
    return plugins;
}
} // namespace

void RegisterRenderingPlugin(void* handle, PluginDeviceEventFunction deviceEvent, PluginRenderEventFunction renderEvent)
{
    Plugins().push_back({handle, deviceEvent, renderEvent});
    // Without a device the plug-in is only stored, and this function does not send it event 0
    // later.
    if (deviceEvent != nullptr && IsGfxDevicePresent())
        deviceEvent(GetGfxDevice().GetNativeDevicePointer(), GetGfxDevice().GetRenderer(), 0);
}

void DispatchPluginRenderEvent(int eventId)
{
    if (!IsGfxDevicePresent())
        return;
    GfxDevice& device = GetRealGfxDevice();
    // By index: a plug-in may register another from its event.
    for (size_t i = 0; i < Plugins().size(); ++i)
    {
        // Copied out before the call, since a registration made inside the event can reallocate
        // the vector and invalidate references into it.
        PluginRenderEventFunction renderEvent = Plugins()[i].renderEvent;
        if (renderEvent == nullptr)
            continue;
        device.BeginExternalCalls();
        renderEvent(eventId);
        device.EndExternalCalls();
    }
}

void ClearRenderingPlugins()
{
    Plugins().clear();
    // clear() leaves the capacity allocated; this asks for that memory back too.
    Plugins().shrink_to_fit();
}
