#pragma once
// What the Metal back end keeps once per process beside the device object: the shell's Metal
// device, the fourteen descriptor classes found by name in the framework bundle, and the
// frame's command queue, command buffer and render command encoder with the pass state,
// which frames and render passes drive. The descriptors the back end fills are always made
// from the classes found here, as code that loads the framework at run time makes them.

#include <atomic>
#include <cstdint>

#include "platform/metal/MetalDevice.h"

class GfxDeviceMetal;
struct MetalRenderSurface;

struct MetalClasses
{
    const mtl::Class* depthStencilDescriptor = nullptr;
    const mtl::Class* stencilDescriptor = nullptr;
    const mtl::Class* renderPipelineDescriptor = nullptr;
    const mtl::Class* renderPipelineColorAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassDescriptor = nullptr;
    const mtl::Class* renderPassAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassColorAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassDepthAttachmentDescriptor = nullptr;
    const mtl::Class* renderPassStencilAttachmentDescriptor = nullptr;
    const mtl::Class* samplerDescriptor = nullptr;
    const mtl::Class* vertexDescriptor = nullptr;
    const mtl::Class* vertexAttributeDescriptor = nullptr;
    const mtl::Class* vertexBufferLayoutDescriptor = nullptr;
    const mtl::Class* textureDescriptor = nullptr;
};

// Pass states: targets set and no pass begun, a pass being encoded, the pass ended.
enum MetalPassState : int32_t
{
    kMetalPassTargetsSet = 0,
    kMetalPassEncoding = 1,
    kMetalPassEnded = 2
};

// The active render targets: zero-filled and compared bytewise as a whole, so that only a
// real change of targets ends the pass. Colour entries beyond the count are null.
struct MetalRenderTargetSet
{
    MetalRenderSurface* colors[4];
    MetalRenderSurface* depth;
    int32_t colorCount;
    int32_t mipLevel;
    // Cube face or slice, 0 to 5.
    int32_t face;
    int32_t padding;
};
static_assert(sizeof(MetalRenderTargetSet) == 56, "a target set has no padding of its own");

struct MetalBackEnd
{
    mtl::Ref<mtl::Device> device;
    // The device object while one exists.
    GfxDeviceMetal* gfxDevice = nullptr;
    MetalClasses classes;
    mtl::Ref<mtl::CommandQueue> commandQueue;
    mtl::Ref<mtl::CommandBuffer> commandBuffer;
    // Null while no pass is encoded.
    mtl::Ref<mtl::RenderCommandEncoder> renderEncoder;
    int32_t passState = kMetalPassTargetsSet;
    MetalRenderTargetSet targets = {};
    // x, y, width, height: set on every new render command encoder.
    int32_t pendingViewport[4] = {};
    int32_t pendingScissor[4] = {};
    // Written by the completion thread as one store, read by the main thread.
    std::atomic<uint32_t> currentFrame{0};
    std::atomic<uint32_t> completedFrame{0};
};

MetalBackEnd& GetMetalBackEnd();

// A new descriptor of the class found for it; null before the classes were looked up.
template <class T>
mtl::Ref<T> NewMetalDescriptor(const mtl::Class* MetalClasses::*cls)
{
    return mtl::NewInstance<T>(GetMetalBackEnd().classes.*cls);
}

// Finds the fourteen classes in the shell's framework bundle; false, with the missing name
// logged, when one is not there.
bool LookUpMetalClasses();

// A new descriptor of the class found for it; null before the classes were looked up.
mtl::Ref<mtl::TextureDescriptor> NewMetalTextureDescriptor();
mtl::Ref<mtl::SamplerDescriptor> NewMetalSamplerDescriptor();
