#pragma once
// The base of the devices that a rendering thread could drive (the OpenGL ES and Metal
// devices, and the recording device that stands in for them): six operations that the
// threaded client calls on the real device from its worker.

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice() { m_Threadable = true; }

    // 53: a threadable device binds shaders only through SetShadersThreadable.
    void SetShadersMainThread(Glintmark::SubProgram* const stageTables[kShaderTypeCount],
                              const Glintmark::PropertySheet* properties) override;

    // 183: false right after creation on the main thread, true when a worker takes over.
    virtual void SetOnWorkerThread(bool onWorkerThread) = 0;
    // 184: whether the device can run one stage's combiner.
    virtual bool IsCombinerStageSupported(uint32_t combiner) = 0;
    // 185: binds up to the device's texture units of stages: each stage's texture and
    // transform, then its combiner.
    virtual void SetTextureCombinersThreadable(TextureCombiners* combiners, const TextureStageRecord* stages,
                                               const Vector4f* stageColors) = 0;
    // 186: binds the programs with their parameter values, a buffer per stage.
    virtual void SetShadersThreadable(const VertexChannelMap& channels,
                                      GpuProgram* const programs[kShaderTypeCount],
                                      const GpuProgramParamList* const params[kShaderTypeCount],
                                      const uint8_t* const paramBuffers[kShaderTypeCount]) = 0;
    // 187: lays out the program's parameters for the fog mode.
    virtual void CreateShaderParameters(GpuProgram* program, FogMode fogMode) = 0;
    // 188: Metal's form of RegisterNativeTexture; the OpenGL ES devices answer 0.
    virtual intptr_t SetNativeTexture(TextureID texture, intptr_t nativeTexture) = 0;
};
