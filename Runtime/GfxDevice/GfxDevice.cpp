#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
GfxDevice* s_Device = nullptr;
GfxPresentHook s_PresentHook = nullptr;
}

void GfxDevice::PresentFrame()
{
    if (s_PresentHook != nullptr)
        s_PresentHook();
}

void SetGfxPresentHook(GfxPresentHook hook)
{
    s_PresentHook = hook;
}

GfxDevice& GetGfxDevice()
{
    return *s_Device;
}

GfxDevice* GetGfxDevicePtr()
{
    return s_Device;
}

bool IsGfxDevicePresent()
{
    return s_Device != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    if (device == s_Device)
        return;
    delete s_Device;
    s_Device = device;
}

bool InitializeGfxDevice()
{
    if (s_Device == nullptr)
        s_Device = new GfxDevice();
    return true;
}

void DestroyGfxDevice()
{
    SetGfxDevice(nullptr);
}
