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
// Shader constants go into a ring of large shared buffers (MetalConstantBuffers.h), meshes
// and per-frame geometry into Metal buffers and rings of per-frame buffers
// (VertexBufferMetal.h), and a draw without the engine's programs gets generated ones that
// emulate the fixed-function pipeline (FixedFunctionShaderMetal.h) from the transforms,
// lights, material and texture units the device keeps.

#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalBufferRing.h"
#include "Runtime/GfxDevice/Metal/MetalConstantBuffers.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/GfxDevice/Metal/MetalRenderState.h"
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/Metal/TexturesMetal.h"
#include "Runtime/GfxDevice/Metal/VertexBufferMetal.h"
#include "platform/metal/MetalDevice.h"

// Null, after printing the screen size and setting the window rectangle, when the shell has
// no Metal device (or the framework lacks a class the device needs).
GfxDevice* CreateGfxDeviceMetal();

// What the device keeps of a texture unit for the fixed-function programs.
struct MetalTextureUnitState
{
    Matrix4x4f matrix;
    float color[4];
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
    // 2 two-dimensional, 4 cube; 0 nothing.
    uint8_t dimension;
    // The coordinate generation mode; 0xFF until set.
    uint8_t texGen;
    uint8_t identityMatrix;
    uint8_t projectedMatrix;
    uint8_t texGenNeedsPosition;
    uint8_t texGenNeedsNormal;
};

// What CreateTextureCombiners hands out: the pass's stages and each stage's texture
// dimension, four bits a stage (15: none known).
class MetalTextureCombiners : public TextureCombiners
{
public:
    int stageCount = 0;
    const Glintmark::TextureBinding* stages = nullptr;
    uint64_t dimensions = 0;
};

class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    static constexpr int kTextureUnits = 32;
    static constexpr uint32_t kFogBufferBytes = 32768;
    static constexpr uint32_t kFogEntryBytes = 32;
    // Lights and texture units of the fixed-function emulation.
    static constexpr int kLightLimit = 8;
    static constexpr int kFixedFunctionUnits = 8;
    // The shared index space of converted and copied indices: 64000 16-bit indices a draw,
    // in per-frame buffers of at least 131072 bytes.
    static constexpr uint32_t kSharedIndexBytes = 128000;
    static constexpr uint64_t kSharedIndexBufferBytes = 131072;
    // Immediate-mode vertices: position, normal, colour bytes and four texture coordinates.
    static constexpr int kImmediateVertexBytes = 76;
    static constexpr int kImmediateTexCoords = 4;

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
    void SetBlendStateImpl(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthStateImpl(const DeviceDepthState* state) override;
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
    void SetInstanceScale(float scale) override;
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
    // the pass, lays out a new constant block for them and has each program apply its
    // parameter buffer into it.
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
    // The constants of a stage in the current block and their size; null without a buffer.
    uint8_t* GetStageConstants(int stage, int& bytes);
    MetalConstantBufferRing& GetConstantRing() { return m_ConstantRing; }
    // Per draw, in an open pass: world-view when the world or view changed, each program's
    // built-in matrices and the renderer's properties into its constants, the constant
    // buffers bound, then the block copied forward for the next draw.
    void BeforeDrawCall();
    // The device's per-frame resources move to the frame: the constant ring, the shared
    // index ring and the dynamic buffer's rings.
    void StartFrameResources(uint32_t frame);
    uint64_t GetFogOffset() const { return m_FogOffset; }

    // Vertex buffers. A buffer of the byte count is refilled, any other replaced by a new
    // one made from the data (uninitialised without data).
    void UpdateMetalBuffer(mtl::Ref<mtl::Buffer>& buffer, const void* data, uint64_t bytes);
    // Buffer indices 1 to 4 are set only when buffer or offset differ from what the encoder
    // has; others always.
    void SetVertexStreamMetal(int index, mtl::Buffer* buffer, uint64_t offset);
    // The descriptors of layouts, made once each and kept for the device's life.
    const MetalVertexDescriptorRecord* GetLayoutDescriptorMetal(const VertexChannelMap& channels,
                                                                const ChannelInfo channelTable[kShaderChannelCount],
                                                                uint32_t strideMask);
    const MetalVertexDescriptorRecord* GetImmediateDescriptorMetal(int unitCount, uint32_t sourceMask);
    int GetLayoutCount() const { return (int)(m_LayoutCache.size() + m_ImmediateCache.size()); }
    // The constant attribute at buffer 5 when the layout reads it.
    void BindConstantAttributeMetal(const MetalVertexDescriptorRecord* layout);
    // Room for count indices (at most 64000) in the shared index space at its write offset;
    // bytes is what was claimed. Null when Metal gives no buffer.
    uint16_t* ReserveSharedIndices(uint32_t count, uint32_t& bytes);
    MetalBufferRing& GetSharedIndexRing() { return m_SharedIndexRing; }
    DynamicMetalVBO* PeekDynamicVBO() const { return m_DynamicVBO.get(); }

    // The fixed-function state.
    const MetalTextureUnitState& GetTextureUnit(int unit) const { return m_TextureUnits[unit]; }
    int GetTextureUnitCount() const { return m_TextureUnitCount; }
    int GetLightCount() const { return m_LightCount; }
    const float* GetMaterialAmbient() const { return m_MaterialAmbient; }
    float GetMaterialShininess() const { return m_MaterialShininess; }
    // The key of the next draw without the engine's programs.
    FixedFunctionState FillFixedFunctionStateMetal(const VertexChannelMap& channels) const;
    size_t GetFixedFunctionVertexProgramCount() const { return m_FixedFunctionVertexPrograms.size(); }
    size_t GetFixedFunctionFragmentProgramCount() const { return m_FixedFunctionFragmentPrograms.size(); }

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
    // The programs the fixed-function emulation generates for a pass without its own, with
    // a new constant block filled from the built-in values.
    void SelectFixedFunctionProgramsMetal(const VertexChannelMap& channels);
    // The renderer's properties into the stage's constants and textures.
    void UploadMaterialPropertiesMetal(int stage);
    // Each built-in matrix the stage's list has a place for, and the instance scale.
    void WriteBuiltinMatricesMetal(int stage, uint8_t* constants, int bytes);
    void ResetTextureUnitMetal(int unit);
    void SetTexGenModeMetal(int unit, int mode);
    // The units whose generated coordinates need positions or normals, for the next draw.
    uint32_t EffectiveTexGenMask(uint32_t mask) const;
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

    MetalConstantBufferRing m_ConstantRing;
    MetalBufferRing m_SharedIndexRing{kSharedIndexBufferBytes};
    std::unique_ptr<DynamicMetalVBO> m_DynamicVBO;
    std::map<MetalLayoutKey, MetalVertexDescriptorRecord, GfxDescriptionLess<MetalLayoutKey>> m_LayoutCache;
    std::map<MetalImmediateKey, MetalVertexDescriptorRecord, GfxDescriptionLess<MetalImmediateKey>> m_ImmediateCache;
    // What the encoder has at buffer indices 1 to 4 (null and -1 unknown); the references keep
    // a buffer's address from coming back for another one while it is remembered.
    mtl::Ref<mtl::Buffer> m_BoundVertexBuffers[kMaxVertexStreams + 1];
    uint64_t m_BoundVertexOffsets[kMaxVertexStreams + 1];
    // The number of the encoder they are bound on.
    uint64_t m_BoundVertexEncoder = 0;

    // Immediate mode: the vertices gathered, the current vertex, the primitive type and
    // whether a colour was given since ImmediateBegin.
    struct ImmediateVertexMetal
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float texCoords[kImmediateTexCoords][3];
    };
    static_assert(sizeof(ImmediateVertexMetal) == kImmediateVertexBytes, "immediate vertices are 76 bytes");
    std::vector<ImmediateVertexMetal> m_ImmediateVertices;
    ImmediateVertexMetal m_ImmediateCurrent = {};
    GfxPrimitiveType m_ImmediateType = kPrimitiveTriangles;
    bool m_ImmediateColorSet = false;

    // Generated programs by key, for the device's life (null where the source did not
    // compile), and the fixed-function block's layout.
    std::map<FixedFunctionState, std::unique_ptr<GpuProgramMetal>, FixedFunctionVertexLess>
        m_FixedFunctionVertexPrograms;
    std::map<FixedFunctionState, std::unique_ptr<GpuProgramMetal>, FixedFunctionFragmentLess>
        m_FixedFunctionFragmentPrograms;

    mtl::Ref<mtl::Buffer> m_ConstantAttributeBuffer;
    mtl::Ref<mtl::Buffer> m_FogBuffer;
    uint64_t m_FogOffset = 0;
    float m_LastFogValues[4];
    float m_LastFogColor[4];

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ViewMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_DeviceProjectionMatrix;
    // View x world, recomputed when dirty bit 0 (world) or 1 (view) is set; bit 2: the
    // projection changed.
    mutable Matrix4x4f m_WorldViewMatrix;
    mutable uint32_t m_MatrixDirty = 7;
    // Counts the changes of what the built-in matrices are made of (matrices, normalisation,
    // instance scale, texture units); with the constant block's count it tells whether the
    // block still holds them.
    uint32_t m_BuiltinRevision = 1;
    uint32_t m_WrittenBuiltinRevision = 0;
    uint32_t m_WrittenBlockRevision = 0;
    int m_NormalizationMode = -1;
    bool m_Mirror = false;
    bool m_UserBackface = false;
    bool m_Wireframe = false;
    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    bool m_LightingOn = false;
    bool m_SeparateSpecular = false;
    int m_ColorMaterialMode = 0;
    float m_MaterialAmbient[4] = {};
    float m_MaterialDiffuse[4] = {};
    float m_MaterialSpecular[4] = {};
    float m_MaterialEmission[4] = {};
    float m_MaterialShininess = 0.0f;
    int m_LightCount = 0;
    int m_LightTypes[kLightLimit] = {};
    MetalTextureUnitState m_TextureUnits[kFixedFunctionUnits];
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    int m_TextureUnitCount = 0;

    MetalRenderSurface m_BackBufferColorRecord;
    MetalRenderSurface m_BackBufferDepthRecord;
};
