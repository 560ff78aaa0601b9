#pragma once
// OpenGL ES devices on the recorder: a fresh capability record, the device facts set to a
// device of 1024 MB, a console that keeps its lines, and the device made as creation makes
// it (capabilities first) on the recorder's profile.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/SystemVersion.h"
#include "support/GLESRecorder.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

class GLESDeviceTest : public ::testing::Test
{
protected:
    GLESDeviceTest()
    {
        gGraphicsCaps = GraphicsCaps();
        apple::SetPhysicalMemoryMB(1024);
        apple::SetDeviceModel("iPhone5,2");
        apple::SetSystemVersion(7, 1);
    }
    ~GLESDeviceTest() override
    {
        m_Device.reset();
        gGraphicsCaps = GraphicsCaps();
        apple::SetPhysicalMemoryMB(-1);
        apple::SetDeviceModel("");
        apple::SetSystemVersion(8, 1);
    }

    // The profile with these extensions (and their entry points) added.
    static GLESProfile With(GLESProfile profile, const std::string& extensions,
                            const std::vector<std::string>& entryPoints = {})
    {
        std::string& text = *profile.extensions;
        text += (text.empty() ? "" : " ") + extensions;
        profile.entryPoints.insert(entryPoints.begin(), entryPoints.end());
        return profile;
    }

    // Fills the capabilities for the kind on the recorder's profile and makes the device;
    // the calls of creation stay in the recorder.
    GfxDeviceGLES& MakeDevice(GfxRendererKind kind)
    {
        m_Device.reset();
        gGraphicsCaps = GraphicsCaps();
        if (kind == kGfxRendererOpenGLES20)
        {
            InitGLES20Caps(gGraphicsCaps);
            m_Device.reset(new GfxDeviceGLES20());
        }
        else
        {
            InitGLES30Caps(gGraphicsCaps);
            m_Device.reset(new GfxDeviceGLES30());
        }
        return *m_Device;
    }

    GLESRecorder m_Recorder;
    ConsoleCapture m_Console;
    std::unique_ptr<GfxDeviceGLES> m_Device;
};

// Both devices, for the tests of what they share.
class GLESBothDevicesTest : public GLESDeviceTest, public ::testing::WithParamInterface<GfxRendererKind>
{
protected:
    GLESProfile Profile() const
    {
        return GetParam() == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30();
    }
};

inline std::string KindName(const ::testing::TestParamInfo<GfxRendererKind>& info)
{
    return info.param == kGfxRendererOpenGLES20 ? "GLES20" : "GLES30";
}
