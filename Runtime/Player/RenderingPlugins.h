#pragma once
// Native rendering plug-ins: each registers a device-event function (told when the device
// starts) and a render-event function that scripts trigger through GL.IssuePluginEvent.

// (device's native handle, device type, event: 0 initialise).
typedef void (*PluginDeviceEventFunction)(void* device, int deviceType, int event);
typedef void (*PluginRenderEventFunction)(int eventId);

// Appends the plug-in; a device-event function is called at once with event 0 when a
// graphics device exists.
void RegisterRenderingPlugin(void* handle, PluginDeviceEventFunction deviceEvent, PluginRenderEventFunction renderEvent);
// Every registered render-event function in registration order, each inside the device's
// plug-in rendering bracket; nothing without a graphics device.
void IssuePluginRenderEvent(int eventId);
// Forgets every plug-in (shut-down, tests).
void ClearRenderingPlugins();
