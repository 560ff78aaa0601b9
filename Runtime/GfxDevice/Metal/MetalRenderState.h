#pragma once
// Render state on Metal: blending and attachment formats are baked into render pipeline
// states and depth and stencil into depth-stencil states, both made once per distinct key and
// kept for the device's life; only cull mode, winding, depth bias and fill mode are set on the
// encoder. The keys are zero-filled and compared bytewise as a whole.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "platform/metal/MetalDescriptors.h"

class GpuProgramMetal;

// The vertex layout a draw reads: a Metal vertex descriptor, and whether an attribute comes
// from the device's constant attribute (four 1.0 floats bound at buffer index 5).
struct MetalVertexDescriptorRecord
{
    mtl::Ref<mtl::VertexDescriptor> descriptor;
    uint8_t usesConstantAttribute = 0;
};

struct MetalPipelineKey
{
    GpuProgramMetal* vertexProgram;
    GpuProgramMetal* fragmentProgram;
    const MetalVertexDescriptorRecord* vertexDescriptor;
    // Null: no blend state set.
    const DeviceBlendState* blend;
    // 0 for unused attachments and colour surfaces without storage.
    uint64_t colorFormats[4];
    uint64_t depthFormat;
    uint64_t stencilFormat;
    int32_t fogMode;
    int32_t sampleCount;
    uint8_t depthWrite;
    uint8_t hasStencil;
    uint8_t padding[6];
};
static_assert(sizeof(MetalPipelineKey) == 96, "a pipeline key has no padding of its own");

struct MetalDepthStencilKey
{
    const DeviceDepthState* depth;
    const DeviceStencilState* stencil;
    uint8_t projectionInverted;
    uint8_t padding[7];
};
static_assert(sizeof(MetalDepthStencilKey) == 24, "a depth-stencil key has no padding of its own");

// The engine's values as Metal's. Values outside a table (from damaged materials) read as
// the neutral ones: one for source factors, zero for destination factors, add, always, keep,
// no culling.
mtl::BlendFactor MetalSourceBlendFactor(int factor);
mtl::BlendFactor MetalDestinationBlendFactor(int factor);
// The logical operations (5 to 20) blend as add.
mtl::BlendOperation MetalBlendOperation(int operation);
// 0 is a test that is off: always.
mtl::CompareFunction MetalCompareFunction(int function);
mtl::StencilOperation MetalStencilOperation(int operation);
mtl::CullMode MetalCullMode(int cull);
// Blending stays off only for exactly One/Zero, Add, and all four channels written: the
// write mask goes to Metal only together with blending.
bool IsMetalBlendingNeeded(const GfxBlendState& blend);
