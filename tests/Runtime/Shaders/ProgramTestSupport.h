#pragma once
// Programs and their variants on the recording device: a device of the renderer kind asked
// for, current for the test, whose compiler reports what the test sets (messages, a channel
// map) with each program it makes; programs held by one reference; keyword sets by names.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RecordingGpuProgram.h"
#include "Runtime/Shaders/Program.h"

class CompilingDevice : public RecordingGfxDevice
{
public:
    explicit CompilingDevice(GfxRendererKind kind) : RecordingGfxDevice(kind)
    {
        SetCallKeeping(kKeepAllCalls);
        m_GpuProgramMaker = Make;
    }

    // Reported with every program made from now on.
    std::vector<GpuProgramError> messages;
    std::optional<VertexChannelMap> channels;
    // A program whose text holds this says it does not run here.
    std::string unsupportedMarker;

private:
    static GpuProgram* Make(GfxDevice& device, GpuProgramClass programClass, const char* text,
                            GpuProgramCreateResult& result)
    {
        GpuProgram* program = RecordingGpuProgram::Make(device, programClass, text, result);
        CompilingDevice& self = static_cast<CompilingDevice&>(device);
        for (const GpuProgramError& message : self.messages)
            result.AddError(message.message, message.line);
        if (self.channels.has_value())
            result.GetChannels() = *self.channels;
        if (program != nullptr && !self.unsupportedMarker.empty() &&
            std::string(text).find(self.unsupportedMarker) != std::string::npos)
            program->MarkNotSupported();
        return program;
    }
};

struct ProgramReleaser
{
    void operator()(Glintmark::Program* program) const { program->Release(); }
};
using ProgramPtr = std::unique_ptr<Glintmark::Program, ProgramReleaser>;

inline ShaderKeywordSet Keywords(std::initializer_list<const char*> names)
{
    ShaderKeywordSet set;
    for (const char* name : names)
        set.Enable(GetShaderKeywordIndex(name));
    return set;
}

// An OpenGL ES 2 program text, which the kinds 4 and 8 devices take.
const char kVariantText[] = "!!GLESvoid main() {}";

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { UseDevice(kGfxRendererOpenGLES20); }
    void TearDown() override { SetGfxDevice(nullptr); }

    void UseDevice(GfxRendererKind kind)
    {
        SetGfxDevice(nullptr);
        m_Device = std::make_unique<CompilingDevice>(kind);
        SetGfxDevice(m_Device.get());
    }

    static ProgramPtr MakeProgram(int expectedVariants = 4)
    {
        return ProgramPtr(new Glintmark::Program(expectedVariants, kShaderVertex));
    }
    // A program with a variant for each keyword set, in order.
    static ProgramPtr MakeProgramWith(std::initializer_list<ShaderKeywordSet> masks)
    {
        ProgramPtr program = MakeProgram((int)masks.size());
        for (ShaderKeywordSet mask : masks)
            program->AddVariant(new Glintmark::SubProgram(kVariantText, nullptr), mask);
        return program;
    }

    std::unique_ptr<CompilingDevice> m_Device;
};
