#pragma once
// The Metal device with what frames, programs and draws need: render surfaces made by the
// device (destroyed again at the end), the shell's drawable surfaces, translated programs of
// a small vertex and fragment pair, a vertex layout, and a clear-quad routine that records
// what it was asked to clear. The device fixture then ends the pass and the back end forgets
// its command buffer and queue.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "Runtime/GfxDevice/Metal/MetalRenderState.h"
#include "support/MetalProgramTexts.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDeviceFixture.h"

namespace MetalPrograms = ormel::support::MetalPrograms;

class MetalDrawTest : public MetalDeviceTest
{
protected:
    MetalDrawTest()
    {
        s_Clears.clear();
        SetClearQuadRoutine(RecordClear);
    }
    ~MetalDrawTest() override
    {
        SetClearQuadRoutine(nullptr);
        for (RenderSurfaceBase*& surface : m_Surfaces)
            if (m_Device != nullptr)
                m_Device->DestroyRenderSurface(surface);
        m_Programs.clear();
    }

    struct ClearRequest
    {
        uint32_t flags;
        ColorRGBAf color;
    };

    MetalRenderSurface* Color(int width, int height, int samples = 1, RenderTextureFormat format = 0,
                              uint32_t flags = 0)
    {
        RenderSurfaceBase* surface = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), width, height,
                                                                        samples, kTexDim2D, format, flags, 0);
        m_Surfaces.push_back(surface);
        return static_cast<MetalRenderSurface*>(surface);
    }

    // Format 2 has a stencil texture.
    MetalRenderSurface* Depth(int width, int height, int samples = 1, DepthBufferFormat format = 2)
    {
        RenderSurfaceBase* surface =
            m_Device->CreateRenderDepthSurface(m_Device->CreateTextureID(), width, height, samples, kTexDim2D, format, 0);
        m_Surfaces.push_back(surface);
        return static_cast<MetalRenderSurface*>(surface);
    }

    void SetTargets(MetalRenderSurface* color, MetalRenderSurface* depth, int mipLevel = 0)
    {
        RenderSurfaceBase* colors[1] = {color};
        m_Device->SetRenderTargets(color != nullptr ? 1 : 0, colors, depth, mipLevel, kCubeFacePX);
    }

    // The shell's drawable surfaces: a BGRA8 colour texture and a depth texture.
    void MakeDrawable(int width, int height)
    {
        MetalSurfaceSize size{width, height, 1, true};
        InitRenderSurfaceMetal(&m_DrawableColor, true, kTexDim2D, 0, size, 0);
        InitRenderSurfaceMetal(&m_DrawableDepth, false, kTexDim2D, 0, size, 0);
        m_DrawableColor.texture = m_StandIn->NewTexture(Descriptor(mtl::kPixelFormatBGRA8Unorm, width, height).Get());
        m_DrawableDepth.texture = m_StandIn->NewTexture(Descriptor(mtl::kPixelFormatDepth32Float, width, height).Get());
    }

    GpuProgramMetal* Program(const char* text)
    {
        m_Programs.emplace_back(CreateGpuProgramMetal(text));
        return m_Programs.back().get();
    }

    // Binds the programs as the shader system does for a pass, with the parameter lists and
    // buffers given (none: empty lists).
    void SetPrograms(GpuProgram* vertex, GpuProgram* fragment, const GpuProgramParamList* vertexParams = nullptr,
                     const GpuProgramParamList* fragmentParams = nullptr, const uint8_t* fragmentBuffer = nullptr)
    {
        GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex, fragment};
        const GpuProgramParamList* params[kShaderTypeCount] = {
            nullptr, vertexParams != nullptr ? vertexParams : &m_EmptyParams,
            fragmentParams != nullptr ? fragmentParams : &m_EmptyParams};
        static const uint8_t kNoValues[1] = {};
        const uint8_t* buffers[kShaderTypeCount] = {nullptr, kNoValues,
                                                    fragmentBuffer != nullptr ? fragmentBuffer : kNoValues};
        m_Device->SetShadersThreadable(m_Channels, programs, params, buffers);
    }

    // A layout of positions in stream 0.
    MetalVertexDescriptorRecord& Layout()
    {
        if (!m_Layout.descriptor)
        {
            m_Layout.descriptor = mtl::MakeRef<mtl::VertexDescriptor>();
            mtl::Ref<mtl::VertexAttributeDescriptor> position = mtl::MakeRef<mtl::VertexAttributeDescriptor>();
            position->format = mtl::kVertexFormatFloat3;
            position->bufferIndex = 1;
            m_Layout.descriptor->SetAttribute(0, position);
        }
        return m_Layout;
    }

    bool Draw() { return m_Device->PrepareDrawMetal(&Layout(), m_Channels); }

    mtl::RenderCommandEncoder* Encoder() const { return GetMetalBackEnd().renderEncoder.Get(); }

    // A texture identifier of a 1 x 1 RGBA32 texture.
    TextureID SmallTexture()
    {
        TextureID id = m_Device->CreateTextureID();
        const uint8_t pixel[4] = {1, 2, 3, 4};
        m_Device->UploadTexture2D(id, kTexDim2D, pixel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        return id;
    }

    static void RecordClear(uint32_t flags, const ColorRGBAf& color) { s_Clears.push_back({flags, color}); }

    static inline std::vector<ClearRequest> s_Clears;
    std::vector<RenderSurfaceBase*> m_Surfaces;
    std::vector<std::unique_ptr<GpuProgramMetal>> m_Programs;
    MetalRenderSurface m_DrawableColor;
    MetalRenderSurface m_DrawableDepth;
    MetalVertexDescriptorRecord m_Layout;
    VertexChannelMap m_Channels;
    GpuProgramParamList m_EmptyParams;
};
