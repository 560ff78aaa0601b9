// The Metal device's per-draw constants on the Metal stand-in (its call log off): BeforeDrawCall
// of a draw that changes nothing, with the fixed-function programs' block (1424 bytes of
// vertex and 80 of fragment constants, 1536 with the rounding). Such a draw writes no new
// value, binds both stages' constant buffer at the block's new offset and copies the block
// forward for the next draw. The baseline is that copy alone: memcpy of the block to the
// next place in a buffer of the ring's size (goal: within 1.5x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/Metal/FixedFunctionShaderMetal.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "bench/common/RatioMain.h"
#include "platform/metal/MetalCallLog.h"
#include "support/MetalProgramTexts.h"

namespace
{
const int kDraws = 10000;
const uint32_t kBlockBytes = 1536;

void UnchangedDrawsBeforeDrawCall(benchmark::State& state)
{
    mtl::SetCallRecording(false);
    mtl::Ref<mtl::Device> standIn = mtl::MakeRef<mtl::Device>("bench");
    mtl::SetSystemDefaultDevice(standIn);
    std::unique_ptr<GfxDeviceMetal> device(static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal()));
    if (!device)
    {
        state.SkipWithError("no Metal device");
        return;
    }
    SetGfxDevice(device.get());

    // A pass being encoded, as the first draw of a frame leaves it.
    MetalBackEnd& backEnd = GetMetalBackEnd();
    mtl::Ref<mtl::TextureDescriptor> target = mtl::MakeRef<mtl::TextureDescriptor>();
    target->pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    target->width = target->height = 16;
    mtl::Ref<mtl::RenderPassDescriptor> pass = mtl::MakeRef<mtl::RenderPassDescriptor>();
    pass->ColorAttachment(0)->texture = standIn->NewTexture(target.Get());
    backEnd.commandQueue = standIn->NewCommandQueue();
    backEnd.commandBuffer = backEnd.commandQueue->NewCommandBuffer();
    backEnd.renderEncoder = backEnd.commandBuffer->NewRenderCommandEncoder(pass.Get());
    backEnd.passState = kMetalPassEncoding;

    std::unique_ptr<GpuProgramMetal> vertex(CreateGpuProgramMetal(ormel::support::MetalPrograms::VertexText()));
    std::unique_ptr<GpuProgramMetal> fragment(CreateGpuProgramMetal(ormel::support::MetalPrograms::FragmentText()));
    GpuProgramParamList vertexParams;
    GpuProgramParamList fragmentParams;
    InitFixedFunctionParamsMetal(vertexParams, fragmentParams);
    std::vector<uint8_t> values((size_t)vertexParams.GetValuesSize() + 64);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex.get(), fragment.get()};
    const GpuProgramParamList* lists[kShaderTypeCount] = {nullptr, &vertexParams, &fragmentParams};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, values.data(), values.data()};
    device->SetShadersThreadable(VertexChannelMap(), programs, lists, buffers);
    if (device->GetConstantRing().GetBlockSize() != kBlockBytes)
        state.SkipWithError("the block is not the fixed-function programs' block");
    // The first draw writes the built-ins; those after it change nothing.
    device->BeforeDrawCall();

    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i)
            device->BeforeDrawCall();
    state.SetItemsProcessed(state.iterations() * kDraws);

    backEnd.renderEncoder->EndEncoding();
    backEnd.renderEncoder = nullptr;
    backEnd.commandBuffer = nullptr;
    backEnd.commandQueue = nullptr;
    vertex.reset();
    fragment.reset();
    SetGfxDevice(nullptr);
    device.reset();
    mtl::SetSystemDefaultDevice(nullptr);
}

void MemcpyOfTheBlock(benchmark::State& state)
{
    std::vector<uint8_t> ring(524288);
    uint32_t offset = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
        {
            uint32_t next = offset + kBlockBytes;
            if (next + kBlockBytes > ring.size())
                next = 0;
            std::memcpy(ring.data() + next, ring.data() + offset, kBlockBytes);
            offset = next;
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

BENCHMARK(MemcpyOfTheBlock);
BENCHMARK(UnchangedDrawsBeforeDrawCall);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    InstallShaderPropertyAccess();
    return ormel::bench::RunWithRatios(argc, argv, {{"UnchangedDrawsBeforeDrawCall", "MemcpyOfTheBlock", 1.5}});
}
