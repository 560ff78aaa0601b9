#pragma once
// The graphics device over Metal, created directly for renderer kind 16 when the shell has a
// Metal device, and driven from the main thread. It fills the capabilities before it is
// made, keeps render surfaces and textures as Metal textures with records behind their
// identifiers, and binds textures with sampler states shared by every texture of equal
// settings.
//
// Frames run with the shell's drawables (MetalFrames.h): a render pass begins lazily on the
// first draw or clear after a change of targets, and a clear issued first becomes the pass's
// load action. GPU programs are GpuProgramMetals with fog variants patched into their source
// (GpuProgramMetal.h). Before each draw the current programs, vertex layout, blend state and
// target formats select a cached pipeline state, and depth and stencil a cached depth-stencil
// state (MetalRenderState.h).
//
// Shader constants, vertex buffers and immediate mode, and the fixed-function emulation are
// parts of this device not built yet: their operations keep what they are given and encode
// nothing, and a draw without both programs is skipped.

#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/GfxDevice/Metal/MetalRenderState.h"
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/Metal/TexturesMetal.h"
#include "platform/metal/MetalDevice.h"

// Null, after printing the screen size and setting the window rectangle, when the shell has
// no Metal device (or the framework lacks a class the device needs).
GfxDevice* CreateGfxDeviceMetal();

// The dynamic vertex buffer until the Metal one exists: it lends no chunk.
class MetalUnavailableDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelMap& channels) override;
};

// A mesh's vertex buffer until the Metal buffers exist: its vertices in client memory,
// drawing nothing.
class MetalClientVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& indices) override;
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    bool IsVertexBufferLost() const override { return false; }
};

class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    static constexpr int kTextureUnits = 32;
    static constexpr uint32_t kFogBufferBytes = 32768;

    // The back end's Metal device and classes are set up (CreateGfxDeviceMetal).
    explicit GfxDeviceMetal(mtl::Device* device);
    ~GfxDeviceMetal() override;

    // 2 to 21. InvalidateState forgets the states, programs, bindings and the pipeline set
    // last, so that the next draw sets everything on the encoder again.
    void InvalidateState() override;
    // Right after a change of targets the clear becomes the new pass's load actions; once
    // the pass has begun, a quad of the clear shader is drawn.
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    // A change also forces new depth-stencil and raster state on the next draw.
    void SetInvertProjectionMatrix(bool invert) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    // sRGB writes follow the targets' formats: nothing to switch, and GetSRGBWrite is false.
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetFlipWinding(bool flip) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override;
    // 23 to 37
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    const float* GetWorldMatrix() const override;
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override;
    const float* GetDeviceProjectionMatrix() const override;
    void SetNormalizeAndFlip(int normalization, bool backface) override;
    void SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    // 38 to 43: rectangles are kept for the getters and set on every new encoder as given
    // (no flip). DisableScissor scissors to the whole target and leaves the kept rectangle;
    // IsScissorEnabled is false.
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int outRect[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    void GetScissorRect(int outRect[4]) const override;
    // 44 to 66
    TextureCombiners* CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                             const Glintmark::PropertySheet* properties, bool vertexColorOrLighting,
                                             bool addSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const Glintmark::PropertySheet* properties) override;
    // Binds the identifier's texture and its sampler on the vertex or fragment stage of the
    // current render command encoder; the same identifier on the same unit binds nothing
    // again, and an identifier without record binds nothing and leaves the cache.
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                          int anisoLevel, bool hasMipMap, int further) override;
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const float matrix[16]) override;
    // The native texture takes the name as label.
    void SetTextureName(TextureID texture, const char* name) override;
    // Whether a program of the stage was set by the engine (not the fixed-function one).
    bool IsShaderActive(ShaderType stage) const override;
    void DestroySubProgram(Glintmark::SubProgram* subProgram) override;
    void DeclareConstantBuffer(int id, int size) override;
    void DisableLights(int firstLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    // 78 to 100
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* weights,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, RenderTextureFormat format,
                                                uint32_t createFlags, int further) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, DepthBufferFormat format,
                                                uint32_t createFlags) override;
    // Nothing for null or a back-buffer surface (the handle stays); otherwise the texture
    // identifier is deleted and unregistered, both textures released and the record freed.
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    // The same set again does nothing; another set ends the pass, invalidates the state and
    // becomes active with the viewport and scissor of its whole target.
    void SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel,
                          CubemapFace face) override;
    // Encodes nothing: the destination takes the source's resolve texture, which the pass's
    // resolve store action fills.
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    void SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t keepMask) override;
    // 103, 104: a new record holding the native texture; the identifier's record.
    intptr_t CreateNativeTextureWrapper(intptr_t nativeTexture) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    // 105 to 109
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    // 112 to 143
    bool PresentsAtFrameEnd() override;
    // Marks the frame and makes sure a command buffer exists.
    void BeginFrame() override;
    void EndFrame() override;
    // Ends the pass, has the shell present and invalidates the state.
    void PresentBackBuffer() override;
    bool IsValidState() override;
    void FinishRendering() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;
    // Read-backs end the pass, commit the command buffer and wait for the GPU, then go on in
    // a new command buffer with the pass not begun and the state invalidated. Rectangles
    // count from the bottom row. False for a rectangle outside the target or the image.
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX, int destY) override;
    // Copies from colour surface 0 into the surface's texture when their formats agree; the
    // pass ends either way (nothing happens without an open pass).
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void PrepareDrawState(bool immediateMode) override;
    bool TexGenNeedsPosition(int unit) override;
    bool TexGenNeedsNormal(int unit) override;
    bool AnyTexGenNeedsPosition() override;
    bool AnyTexGenNeedsNormal() override;
    // 150, 151: the size of colour surface 0 of the active targets (of the depth surface
    // when the targets have no colour surface 0).
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;
    void ReloadResources() override;
    // 157 to 159: the Metal device; the identifier's Metal texture (null when none).
    void* GetNativeDevicePointer() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    // 183 to 188
    void SetOnWorkerThread(bool onWorkerThread) override;
    bool IsCombinerStageSupported(uint32_t combiner) override;
    void SetTextureCombinersThreadable(TextureCombiners* combiners, const TextureStageRecord* stages,
                                       const Vector4f* stageColors) override;
    // Makes the programs (Metal's; any other counts as none) current and the engine's, opens
    // the pass and has each program apply its parameter buffer.
    void SetShadersThreadable(const VertexChannelMap& channels, GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParamList* const params[kShaderTypeCount],
                              const uint8_t* const paramBuffers[kShaderTypeCount]) override;
    void CreateShaderParameters(GpuProgram* program, FogMode fogMode) override;
    // Metal's RegisterNativeTexture: registers the native texture under the identifier.
    intptr_t SetNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    // After the threadable operations, on Metal only: releases the identifier's texture and
    // record; whether there was one.
    virtual bool UnregisterNativeTexture(TextureID texture);

    // Every draw path calls this once its vertex buffers are bound: the pipeline of the
    // current programs, layout, blend state and targets, then what changed of depth-stencil
    // and raster state, and the fog buffer when fog is patched in. False: skip the draw (no
    // layout, no programs, or a pipeline that cannot be made).
    bool PrepareDrawMetal(const MetalVertexDescriptorRecord* layout, const VertexChannelMap& channels);
    // Cached per key; a key whose creation failed keeps null and prints its error once.
    mtl::RenderPipelineState* GetPipelineStateMetal(const MetalPipelineKey& key);
    mtl::DepthStencilState* GetDepthStencilStateMetal(const MetalDepthStencilKey& key);
    int GetPipelineStateCount() const { return (int)m_PipelineStates.size(); }
    int GetDepthStencilStateCount() const { return (int)m_DepthStencilStates.size(); }
    GpuProgramMetal* GetCurrentProgram(ShaderType stage) const;
    // Whether the last draw's channel map fed shader input 2 from the colour channel.
    bool IsVertexColorBound() const { return m_VertexColorBound; }
    // The constants of a stage in the current block and their size; null until the
    // constant ring of the shader constants exists.
    uint8_t* GetStageConstants(int stage, int& bytes);

    // The sampler of a record's settings, made once per distinct key and shared.
    mtl::SamplerState* GetSamplerStateMetal(const MetalTextureRecord& record);
    int GetSamplerCount() const { return (int)m_Samplers.size(); }
    // The identifier last bound on a stage's unit (-1 none or forgotten).
    TextureID GetBoundTexture(ShaderType stage, int unit) const;

    mtl::Buffer* GetConstantAttributeBuffer() const { return m_ConstantAttributeBuffer.Get(); }
    mtl::Buffer* GetFogBuffer() const { return m_FogBuffer.Get(); }
    MetalRenderSurface& GetBackBufferColorRecord() { return m_BackBufferColorRecord; }
    MetalRenderSurface& GetBackBufferDepthRecord() { return m_BackBufferDepthRecord; }

private:
    // Registers the texture's memory (GPU memory records) as the top level's device size,
    // times 1.33 with two or more levels, times images (faces or depth slices).
    void RegisterTextureMemory(mtl::Texture* texture, int width, int height, TextureFormat format, int levels,
                               int images);
    // The identifier's texture when it has width, height, depth, format, type and levels as
    // asked; otherwise a new texture is made and registered under the identifier (the old one
    // released and its memory unregistered). Null when Metal refuses the texture.
    mtl::Texture* PrepareTexture(TextureID texture, mtl::TextureType type, mtl::PixelFormat format, int width,
                                 int height, int depth, int levels, int images, TextureFormat sourceFormat);
    // A format without a Metal pixel format is refused with an error naming the texture.
    bool CheckUploadFormat(TextureID texture, TextureFormat format, const MetalTextureFormat& metal);
    void UploadTexture2DMetal(TextureID texture, const uint8_t* data, int width, int height, TextureFormat format,
                              int levels, bool sRGB);
    // The surface's texture of the format, registered under its identifier; a cube surface
    // is made single-sampled. The descriptor is handed back for the second texture.
    MetalRenderSurface* MakeSurfaceTexture(MetalRenderSurface* surface, mtl::PixelFormat format, int width,
                                           int height, TextureDimension dimension, uint32_t flags,
                                           mtl::Ref<mtl::TextureDescriptor>& descriptor);
    void ForgetSurface(const RenderSurfaceBase* surface);
    MetalPipelineKey MakePipelineKey(const MetalVertexDescriptorRecord* layout, int fogMode) const;
    // The programs the fixed-function emulation generates for a pass without its own.
    void SelectFixedFunctionProgramsMetal(const VertexChannelMap& channels);
    // The constants of the current programs before a draw, in an open pass.
    void BeforeDrawCall();
    // Cull mode, winding, depth bias and fill mode on the encoder.
    void ApplyRasterState(mtl::RenderCommandEncoder& encoder);

    mtl::Ref<mtl::Device> m_Device;

    // Interned render states, one per description (compared bytewise).
    std::map<GfxBlendState, std::unique_ptr<DeviceBlendState>, GfxDescriptionLess<GfxBlendState>> m_BlendStates;
    std::map<GfxDepthState, std::unique_ptr<DeviceDepthState>, GfxDescriptionLess<GfxDepthState>> m_DepthStates;
    std::map<GfxStencilState, std::unique_ptr<DeviceStencilState>, GfxDescriptionLess<GfxStencilState>>
        m_StencilStates;
    std::map<GfxRasterState, std::unique_ptr<DeviceRasterState>, GfxDescriptionLess<GfxRasterState>> m_RasterStates;
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;
    const DeviceDepthState* m_CurrentDepth = nullptr;
    const DeviceStencilState* m_CurrentStencil = nullptr;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    int m_StencilRef = -1;

    // Per shader type: the program drawn with, its parameters, and the engine's own program
    // (null while the fixed-function one is used).
    GpuProgramMetal* m_CurrentPrograms[kShaderTypeCount] = {};
    const GpuProgramParamList* m_CurrentParams[kShaderTypeCount] = {};
    GpuProgramMetal* m_UserPrograms[kShaderTypeCount] = {};
    VertexChannelMap m_Channels;
    bool m_VertexColorBound = false;

    std::map<MetalPipelineKey, mtl::Ref<mtl::RenderPipelineState>, GfxDescriptionLess<MetalPipelineKey>>
        m_PipelineStates;
    std::map<MetalDepthStencilKey, mtl::Ref<mtl::DepthStencilState>, GfxDescriptionLess<MetalDepthStencilKey>>
        m_DepthStencilStates;
    // Owned by the cache; null after InvalidateState.
    mtl::RenderPipelineState* m_LastPipeline = nullptr;

    TextureID m_TextureBindings[kShaderTypeCount][kTextureUnits];
    std::map<uint64_t, mtl::Ref<mtl::SamplerState>> m_Samplers;

    MetalUnavailableDynamicVBO m_DynamicVBO;
    std::vector<float> m_ImmediateVertices;
    Vector3f m_ImmediateVertex = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_ImmediateColorSet = false;

    mtl::Ref<mtl::Buffer> m_ConstantAttributeBuffer;
    mtl::Ref<mtl::Buffer> m_FogBuffer;
    uint64_t m_FogOffset = 0;
    float m_LastFogValues[4];
    float m_LastFogColor[4];

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ViewMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_DeviceProjectionMatrix;
    int m_NormalizationMode = -1;
    bool m_Mirror = false;
    bool m_UserBackface = false;
    bool m_Wireframe = false;
    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    int m_LightCount = 0;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    int m_TextureUnitCount = 0;

    MetalRenderSurface m_BackBufferColorRecord;
    MetalRenderSurface m_BackBufferDepthRecord;
};
