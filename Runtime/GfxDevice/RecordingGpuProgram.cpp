/*
 * Makes programs that only keep their source and log what happens to them. Make casts the device,
 * logs the creation and builds the program, whose later binds log through the same device
 * reference.
 */
#include "Runtime/GfxDevice/RecordingGpuProgram.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"

RecordingGpuProgram::RecordingGpuProgram(RecordingGfxDevice& device, GpuProgramClass programClass, const char* text)
    : m_Device(device), m_Class(programClass)
{
    m_SourceText = text;
    // Support is read once here; changing the device's setting later leaves existing programs as
    // they are.
    m_NotSupported = !device.GetProgramsSupported();
    if (programClass == kGpuProgramGLSL)
        m_ProgramKind = 6;
    else
        m_StageKind = 3;
}

void RecordingGpuProgram::ApplyGpuProgram(const GpuProgramParamList& params)
{
    m_Device.LogCall(2, "GpuProgram::ApplyGpuProgram").Pointer(this).Pointer(&params);
}

GpuProgram* RecordingGpuProgram::Make(GfxDevice& device, GpuProgramClass programClass, const char* text,
                                      GpuProgramCreateResult& result)
{
    // An unchecked cast: the device has to be a RecordingGfxDevice.
    RecordingGfxDevice& recording = static_cast<RecordingGfxDevice&>(device);
    recording.LogCall(-1, "GpuProgram::Create").Int(programClass).Text(text);
    // Creation succeeds even on a device without program support; only m_NotSupported shows that.
    result.success = true;
    // As the devices' GLSL programs, patched per fog mode.
    result.perFogModeParams = programClass == kGpuProgramGLSL;
    return new RecordingGpuProgram(recording, programClass, text);
}
