// Applying a pass before a draw against the device calls it makes, in the same run: a pass
// with vertex and fragment programs (two vector parameters each, read from a material's
// sheet), its variants cached and its state set made, applied on a device whose calls do
// nothing; against the same device calls made directly, their arguments ready but for the
// parameter values, which any caller writes from the sheet for the device (goal: within
// 2x). An application takes about a tenth of a microsecond: the goal is checked on the median
// of many short alternating pairs of the two (bench/common/PairedRatio.h), which the machine's
// load moves far less than two medians taken seconds apart; the ratio of the two rows'
// medians is printed too, without the goal.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RecordingGpuProgram.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"

namespace
{
// The recording device with the calls a pass makes doing nothing at all.
class SilentDevice : public RecordingGfxDevice
{
public:
    SilentDevice() : RecordingGfxDevice(kGfxRendererOpenGLES30) { SetCallKeeping(kKeepNoCalls); }

    void DisableFog() override {}
    void EnableFog(const GfxFogParams&) override {}
    void SetShadersThreadable(const VertexChannelMap&, GpuProgram* const[kShaderTypeCount],
                              const GpuProgramParamList* const[kShaderTypeCount],
                              const uint8_t* const[kShaderTypeCount]) override
    {
    }
    void CreateShaderParameters(GpuProgram*, FogMode) override {}
    void SetFixedLighting(bool, bool, int) override {}
    void SetMaterial(const float[4], const float[4], const float[4], const float[4], float) override {}
    void SetColor(const float[4]) override {}
    void SetBlendStateImpl(const DeviceBlendState*, float) override {}
    void SetDepthStateImpl(const DeviceDepthState*) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    bool IsShaderActive(ShaderType) const override { return true; }
    void SetTextureCombiners(TextureCombiners*, const Glintmark::PropertySheet*) override {}
};

const char kProgramText[] = "!!GLES3void main() {}";

struct Setup
{
    SilentDevice device;
    Glintmark::Pass* pass = nullptr;
    Glintmark::PropertySheet sheet;
    // What the direct calls pass.
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParamList* lists[kShaderTypeCount] = {};
    uint8_t values[kShaderTypeCount][64] = {};
    float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const uint8_t* buffers[kShaderTypeCount] = {};
    const VertexChannelMap* channels = nullptr;
    const Glintmark::ShaderStateObjects* states = nullptr;
    float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    Setup()
    {
        SetGfxDevice(&device);
        sheet.SetVectorXYZW(FastPropertyName("_Color"), 1.0f, 0.5f, 0.25f, 1.0f);
        sheet.SetVectorXYZW(FastPropertyName("_MainTex_ST"), 2.0f, 2.0f, 0.0f, 0.0f);
        pass = new Glintmark::Pass(Glintmark::kPassNormal);
        Glintmark::ShaderState& state = pass->GetState();
        state.srcBlend = state.srcBlendAlpha = Glintmark::MakePropValue(5.0f);
        state.dstBlend = state.dstBlendAlpha = Glintmark::MakePropValue(10.0f);
        state.colorWriteMask = Glintmark::MakePropValue(15.0f);
        state.depthWrite = Glintmark::MakePropValue(1.0f);
        state.depthTest = Glintmark::MakePropValue(4.0f);
        state.cullMode = Glintmark::MakePropValue(2.0f);
        for (int slot : {kShaderVertex, kShaderFragment})
        {
            Glintmark::Program* program = new Glintmark::Program(1, slot);
            Glintmark::SubProgram* variant = new Glintmark::SubProgram(kProgramText, nullptr);
            GpuProgramParamList& params = variant->GetParams();
            params.AddVectorParam(0, kShaderParamFloat, 4, "_Color", -1, nullptr);
            params.AddVectorParam(1, kShaderParamFloat, 4, "_MainTex_ST", -1, nullptr);
            params.PrepareValues();
            program->AddVariant(variant, ShaderKeywordSet());
            state.AttachProgram(slot, program);
            program->Release();

            programs[slot] = variant->GetGpuProgram();
            lists[slot] = &params;
            params.WriteParamValues(&sheet, values[slot], values[slot], nullptr, nullptr);
            buffers[slot] = values[slot];
        }
        state.CreateStateObjects(0, &sheet);
        states = &state.GetStateObjects()[0];
        channels = pass->Apply(0, &sheet, nullptr);
    }
    ~Setup()
    {
        pass->Release();
        SetGfxDevice(nullptr);
    }
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

// One application's device calls made directly.
void CallDeviceDirectly(Setup& setup)
{
    // Through the interface, as the pass reaches the device.
    GfxThreadableDevice& device = static_cast<GfxThreadableDevice&>(GetGfxDevice());
    device.DisableFog();
    for (int slot : {kShaderVertex, kShaderFragment})
        const_cast<GpuProgramParamList*>(setup.lists[slot])
            ->WriteParamValues(&setup.sheet, setup.values[slot], setup.values[slot], nullptr, nullptr);
    device.SetShadersThreadable(*setup.channels, setup.programs, setup.lists, setup.buffers);
    device.SetFixedLighting(false, false, 0);
    device.SetMaterial(setup.black, setup.black, setup.black, setup.black, 0.0f);
    device.SetColor(setup.color);
    device.SetBlendState(setup.states->blend, 0.0f);
    device.SetDepthState(setup.states->depth);
    device.SetRasterState(setup.states->raster);
    device.SetStencilState(setup.states->stencil, 0);
    benchmark::DoNotOptimize(device.IsShaderActive(kShaderFragment));
    benchmark::ClobberMemory();
}

void ApplyPass(Setup& setup)
{
    benchmark::DoNotOptimize(setup.pass->Apply(0, &setup.sheet, nullptr));
    benchmark::ClobberMemory();
}

void DirectDeviceCalls(benchmark::State& state)
{
    Setup& setup = GetSetup();
    for (auto _ : state)
        CallDeviceDirectly(setup);
}

void PassApply(benchmark::State& state)
{
    Setup& setup = GetSetup();
    for (auto _ : state)
        ApplyPass(setup);
}

BENCHMARK(DirectDeviceCalls);
BENCHMARK(PassApply);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    const int result = ormel::bench::RunWithRatios(argc, argv, {{"PassApply", "DirectDeviceCalls", 0.0}});
    Setup& setup = GetSetup();
    const ormel::bench::PairedTiming paired =
        ormel::bench::MeasurePairs([&setup] { ApplyPass(setup); }, [&setup] { CallDeviceDirectly(setup); });
    ormel::bench::ReportPairedRatio(argv[0], "PassApply", "DirectDeviceCalls", paired, 2.0);
    return result;
}
