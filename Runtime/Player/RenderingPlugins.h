#pragma once
// Native rendering plug-ins: each registers a device-event function (told when the device
// starts) and a render-event function that the device's plug-in events reach.

// (device's native handle, renderer kind, event: 0 initialise).
typedef void (*PluginDeviceEventFunction)(void* device, int deviceType, int event);
typedef void (*PluginRenderEventFunction)(int eventId);

// Appends the plug-in; a device-event function is called at once with event 0 when a
// graphics device exists.
void RegisterRenderingPlugin(void* handle, PluginDeviceEventFunction deviceEvent, PluginRenderEventFunction renderEvent);
// Every registered render-event function in registration order, each between
// BeginExternalCalls and EndExternalCalls of the real device; nothing without a graphics
// device. The device's InsertPluginEvent comes here.
void DispatchPluginRenderEvent(int eventId);
// Forgets every plug-in (shut-down, tests).
void ClearRenderingPlugins();
