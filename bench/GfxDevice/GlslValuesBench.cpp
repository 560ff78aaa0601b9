// Applying a GLSL program whose 20 vector parameters did not change, on the OpenGL ES 2
// device over the recording implementation: every value is compared with the program's
// cache and no GL call is made (the recorder must see none). The baseline is a loop of
// 16-byte memcmp over the same bytes, the least any cached apply must do (goal: within
// 1.5x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "bench/common/RatioMain.h"
#include "support/GLESRecorder.h"

namespace
{
const int kParams = 20;
const int kApplies = 10000;

const char kProgram[] = "#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
                        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";

std::string ParamName(int i)
{
    return "_Value" + std::to_string(i);
}

void UnchangedParametersThroughTheProgram(benchmark::State& state)
{
    GLESProfile profile = GLESProfile::GLES20();
    for (int i = 0; i < kParams; ++i)
    {
        RecordedUniform uniform;
        uniform.name = ParamName(i);
        uniform.type = GL_FLOAT_VEC4;
        uniform.location = i;
        profile.uniforms.push_back(uniform);
    }
    GLESRecorder recorder(profile);
    InitGLES20Caps(gGraphicsCaps);
    std::unique_ptr<GfxDevice> device(new GfxDeviceGLES20());
    SetGfxDevice(device.get());
    GpuProgramCreateResult result;
    std::unique_ptr<GlslGpuProgramGLES> program(new GlslGpuProgramGLES(kProgram, result));
    GpuProgramParamList& params = *result.params;

    Glintmark::PropertySheet sheet;
    for (int i = 0; i < kParams; ++i)
        sheet.SetVector(FastPropertyName(ParamName(i).c_str()), Vector4f((float)i, 1.0f, 2.0f, 3.0f));
    std::vector<uint8_t> values((size_t)params.GetValuesSize());
    params.WriteParamValues(&sheet, values.data(), values.data(), nullptr, nullptr);
    program->ApplyGpuProgram(params, values.data());
    recorder.Clear();

    const uint8_t* buffer = values.data();
    for (auto _ : state)
    {
        for (int i = 0; i < kApplies; ++i)
        {
            benchmark::DoNotOptimize(buffer);
            benchmark::DoNotOptimize(program->ApplyGpuProgram(params, buffer));
        }
    }
    if (!recorder.Calls().empty())
        state.SkipWithError("an unchanged value reached GL");
    state.SetItemsProcessed(state.iterations() * kApplies * kParams);
    program.reset();
    SetGfxDevice(nullptr);
}

void MemcmpOfTheSameBytes(benchmark::State& state)
{
    // The cache's slots and the buffer's values: 16 bytes each.
    std::vector<float> slots(kParams * 4), buffer(kParams * 4);
    for (int i = 0; i < kParams; ++i)
    {
        const float value[4] = {(float)i, 1.0f, 2.0f, 3.0f};
        std::memcpy(&slots[(size_t)i * 4], value, sizeof(value));
        std::memcpy(&buffer[(size_t)i * 4], value, sizeof(value));
    }
    const float* cache = slots.data();
    const uint8_t* values = reinterpret_cast<const uint8_t*>(buffer.data());
    long changes = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kApplies; ++i)
        {
            benchmark::DoNotOptimize(cache);
            benchmark::DoNotOptimize(values);
            for (int param = 0; param < kParams; ++param)
                changes += std::memcmp(cache + param * 4, values + param * 16, 16) != 0;
        }
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * kApplies * kParams);
}

BENCHMARK(MemcmpOfTheSameBytes);
BENCHMARK(UnchangedParametersThroughTheProgram);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"UnchangedParametersThroughTheProgram", "MemcmpOfTheSameBytes", 1.5}});
}
