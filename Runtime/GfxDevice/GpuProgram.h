#pragma once
// The base of every GPU program a device makes from a sub-program's text.

#include <cstdint>

class GpuProgramParamList;

class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Binds the program with the values of its parameter list.
    virtual void ApplyGpuProgram(const GpuProgramParamList& params) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }

    int GetProgramKind() const { return m_ProgramKind; }
    int GetStageKind() const { return m_StageKind; }

protected:
    // -1 until the program sets it (GLSL programs 6).
    int32_t m_ProgramKind = -1;
    // Set while the program builds and cleared when it succeeds.
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    // 0; Metal programs 3.
    int32_t m_StageKind = 0;
};
