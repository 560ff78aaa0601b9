#pragma once
// OrmelEngine.SystemInfo: what the device says about itself (system, processor, memory,
// model, name and an identifier of the installation) and about its graphics device.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct SystemInfo : brevix::Object
{
    static brevix::String* get_operatingSystem();
    // "UNKNOWN" when the system names no architecture.
    static brevix::String* get_processorType();
    static int32_t get_processorCount();
    // Megabytes.
    static int32_t get_systemMemorySize();
    static int32_t get_graphicsMemorySize();
    static brevix::String* get_graphicsDeviceName();
    static brevix::String* get_graphicsDeviceVendor();
    static int32_t get_graphicsDeviceID();
    static int32_t get_graphicsDeviceVendorID();
    static brevix::String* get_graphicsDeviceVersion();
    static int32_t get_graphicsShaderLevel();
    static bool get_supportsRenderTextures();
    // Render textures of any size.
    static bool get_supportsImageEffects();
    static brevix::String* get_deviceUniqueIdentifier();
    static brevix::String* get_deviceName();
    static brevix::String* get_deviceModel();
    BREVIX_CLASS(SystemInfo)
};
} // namespace OrmelEngine
