#pragma once
// The OpenGL ES devices' texture tests on the recorder: both devices, a log that keeps the
// messages and a console that keeps its lines, texture identifiers with GL names of the
// test's choosing, and the device's GPU-memory record of a texture.

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/GLES/GLESDeviceFixture.h"

class GLESTextureTest : public GLESBothDevicesTest
{
protected:
    bool IsGLES30() const { return GetParam() == kGfxRendererOpenGLES30; }

    // The device of the test's kind on the profile, with the calls of creation cleared.
    GfxDeviceGLES& Device(const GLESProfile& profile)
    {
        m_Recorder.SetProfile(profile);
        GfxDeviceGLES& device = MakeDevice(GetParam());
        m_Recorder.Clear();
        m_Log.Clear();
        m_Lines.Clear();
        return device;
    }
    GfxDeviceGLES& Device() { return Device(Profile()); }

    // A new identifier whose GL texture is the name.
    static TextureID Named(uint32_t name)
    {
        TextureID texture = CreateTextureIDWithoutDevice();
        RegisterTextureIdMapEntry(texture, (intptr_t)name);
        return texture;
    }

    // The registered GPU memory of a texture; -1 when none is registered.
    static long long GpuBytes(TextureID texture)
    {
        GpuAllocationRecord record;
        return FindGpuMemory(texture, record) ? (long long)record.size : -1;
    }

    // The calls since the last Clear.
    std::vector<std::string> Calls() const { return m_Recorder.Calls(); }
    bool Console(const std::string& text) const { return m_Lines.Contains(text); }

    // The log recorder keeps the console quiet; the console capture made after it keeps the
    // console's lines all the same.
    LogRecorder m_Log;
    ConsoleCapture m_Lines;
};

inline std::vector<std::string> CallList(std::initializer_list<const char*> calls)
{
    return std::vector<std::string>(calls.begin(), calls.end());
}
