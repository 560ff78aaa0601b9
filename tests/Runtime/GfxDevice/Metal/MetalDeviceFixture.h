#pragma once
// The Metal device over the stand-in: the shell's device installed, a fresh capability
// record, a console that keeps its lines, the device made as creation makes it and current,
// and a render pass open on a small target for the binding tests. Everything is taken down
// again, the stand-in's record and refusals cleared.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "platform/metal/MetalCallLog.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

class MetalDeviceTest : public ::testing::Test
{
protected:
    MetalDeviceTest()
    {
        m_Caps = gGraphicsCaps;
        gGraphicsCaps = GraphicsCaps();
        m_Previous = PeekGfxDevice();
        m_StandIn = mtl::MakeRef<mtl::Device>("Stand-in A7 GPU");
        mtl::SetSystemDefaultDevice(m_StandIn);
        mtl::ClearCalls();
        mtl::ClearValidationErrors();
    }
    ~MetalDeviceTest() override
    {
        EndPass();
        if (m_Device != nullptr)
            SetGfxDevice(m_Previous);
        m_Device.reset();
        mtl::SetSystemDefaultDevice(nullptr);
        gGraphicsCaps = m_Caps;
    }

    // Creation as the device layer does it, then current.
    GfxDeviceMetal& MakeDevice()
    {
        m_Device.reset(static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal()));
        EXPECT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device.get());
        return *m_Device;
    }

    // A pass on a 16 x 16 target, current as the device's render command encoder.
    mtl::RenderCommandEncoder& BeginPass()
    {
        MetalBackEnd& backEnd = GetMetalBackEnd();
        m_Target = m_StandIn->NewTexture(Descriptor(mtl::kPixelFormatBGRA8Unorm, 16, 16).Get());
        backEnd.commandQueue = m_StandIn->NewCommandQueue();
        backEnd.commandBuffer = backEnd.commandQueue->NewCommandBuffer();
        mtl::Ref<mtl::RenderPassDescriptor> pass = mtl::MakeRef<mtl::RenderPassDescriptor>();
        pass->ColorAttachment(0)->texture = m_Target;
        backEnd.renderEncoder = backEnd.commandBuffer->NewRenderCommandEncoder(pass.Get());
        return *backEnd.renderEncoder;
    }

    void EndPass()
    {
        MetalBackEnd& backEnd = GetMetalBackEnd();
        if (backEnd.renderEncoder)
            backEnd.renderEncoder->EndEncoding();
        backEnd.renderEncoder = nullptr;
        backEnd.commandBuffer = nullptr;
        backEnd.commandQueue = nullptr;
    }

    static mtl::Ref<mtl::TextureDescriptor> Descriptor(mtl::PixelFormat format, uint64_t width, uint64_t height)
    {
        mtl::Ref<mtl::TextureDescriptor> descriptor = mtl::MakeRef<mtl::TextureDescriptor>();
        descriptor->pixelFormat = format;
        descriptor->width = width;
        descriptor->height = height;
        return descriptor;
    }

    // The identifier's Metal texture; null when none.
    static mtl::Texture* TextureOf(TextureID texture)
    {
        MetalTextureRecord* record = FindMetalTextureRecord(texture);
        return record != nullptr ? record->texture.Get() : nullptr;
    }

    GraphicsCaps m_Caps;
    GfxDevice* m_Previous = nullptr;
    mtl::Ref<mtl::Device> m_StandIn;
    mtl::Ref<mtl::Texture> m_Target;
    std::unique_ptr<GfxDeviceMetal> m_Device;
    ConsoleCapture m_Console;
};
