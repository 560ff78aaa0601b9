#pragma once
// The recording device's program classes: a program keeps the text creation handed it and
// its class, and logs its binds on the device, so tests see what reaches a device's
// program constructor and what is bound. It reports itself supported unless the device
// was told to make unsupported programs.

#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"

class RecordingGfxDevice;

class RecordingGpuProgram : public GpuProgramGL
{
public:
    // GLSL programs are of kind 6, Metal programs of stage kind 3, as the devices' own.
    RecordingGpuProgram(RecordingGfxDevice& device, GpuProgramClass programClass, const char* text);

    void ApplyGpuProgram(const GpuProgramParamList& params) override;
    GpuProgramClass GetProgramClass() const { return m_Class; }

    // The recording device's maker: logs "GpuProgram::Create" with the class and the text.
    static GpuProgram* Make(GfxDevice& device, GpuProgramClass programClass, const char* text,
                            GpuProgramCreateResult& result);

private:
    RecordingGfxDevice& m_Device;
    GpuProgramClass m_Class;
};
