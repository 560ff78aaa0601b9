#pragma once
// The one interface through which the engine renders. Cameras, render loops, renderers,
// materials, textures, the GUIs and the player loop take the current device from
// GetGfxDevice and call its operations; nothing outside the devices touches the graphics
// interface, except plug-ins between BeginExternalCalls and EndExternalCalls.
//
// The operations stand in a fixed order (their slot, noted before each): every device,
// and the threaded client that may stand in front of one, implements the same table.
// Operations with a body here behave so on every device that keeps it; the others each
// device supplies. Misused or unsupported operations log an error and do nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

class RenderTexture;

// A compute program or buffer as the device hands it out.
typedef intptr_t ComputeProgramHandle;
typedef intptr_t ComputeBufferHandle;

// The tables of the compute group's slot 176, which nothing calls.
struct ComputeSpareTables
{
    int32_t firstCount = 0;
    const intptr_t* firstPointers = nullptr;
    const int32_t* firstValues = nullptr;
    int32_t secondCount = 0;
    const int32_t* secondValues = nullptr;
    int32_t thirdCount = 0;
    const intptr_t* thirdPointers = nullptr;
    const int32_t* thirdValues = nullptr;
    int32_t fourthCount = 0;
    const intptr_t* fourthFirstPointers = nullptr;
    const intptr_t* fourthSecondPointers = nullptr;
    const int32_t* fourthValues = nullptr;
};

// Immediate-mode vertices are drawn in batches that end at the first primitive boundary past
// 2043 gathered vertices (2046 for triangles, 2044 for the other types), so that 16-bit
// indices and the devices' prepared quad index buffers always suffice: true when the vertices
// gathered so far are to be drawn before the next one is added.
inline bool ImmediateBatchIsFull(size_t gathered, GfxPrimitiveType type)
{
    return gathered > 2043 && gathered % (type == kPrimitiveTriangles ? 3 : 4) == 0;
}

// Shapes of ImmediateShape.
enum ImmediateShapeKind : int32_t
{
    kImmediateShapeCube = 0,
    kImmediateShapeSphere = 1
};

class GfxDevice
{
public:
    // Devices come from the graphics device's memory label.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    GfxDevice();
    // 0, 1: releases the base state.
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // 2: forget every cached render state, so that the next setter of each kind reaches the
    // graphics interface.
    virtual void InvalidateState() = 0;
    // 3, 4: around code outside the device that uses the graphics interface.
    virtual void BeginExternalCalls();
    virtual void EndExternalCalls();
    // 5: kept and never read.
    virtual void SetStoredOption(int option);
    // 6: flags of GfxClearFlags.
    virtual void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) = 0;
    // 7: flips the projection's y axis, for rendering into textures.
    virtual void SetInvertProjectionMatrix(bool invert);
    // 8 to 11: equal descriptions give the same state object, which the device owns.
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    // 12: only a recording device keeps the reference to resolve it at replay.
    virtual void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                     const Glintmark::PropertySheet* properties);
    // The blend and depth states are set once per pass and mostly to what is bound already: a
    // device that keeps its bound states where the interface reads them (KeepBoundStatesAt)
    // has the unchanged ones filtered here, in the caller, and is called only for a change;
    // the others are called every time.
    void SetBlendState(const DeviceBlendState* state, float alphaRef)
    {
        if (state == *m_BoundBlendState && alphaRef == *m_BoundAlphaRef) [[likely]]
            return;
        SetBlendStateImpl(state, alphaRef);
    }
    void SetDepthState(const DeviceDepthState* state)
    {
        if (state == *m_BoundDepthState) [[likely]]
            return;
        SetDepthStateImpl(state);
    }
    // 13 to 16
    virtual void SetBlendStateImpl(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthStateImpl(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    // 17, 18
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    // 19
    virtual void SetFlipWinding(bool flip) = 0;
    // 20, 21
    virtual void SetWireframe(bool wireframe) = 0;
    virtual bool GetWireframe() const = 0;
    // 22: SetWorldMatrix, then SetNormalizeAndFlip with bits 0 and 1 and with bit 2 of the type.
    virtual void SetWorldMatrixWithKind(const Matrix4x4f& matrix, TransformType type);
    // 23 to 25
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    // The projection as the engine computes it; the device derives its own from it.
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    // 26 to 30
    virtual void GetWorldViewMatrix(Matrix4x4f& outMatrix) const = 0;
    virtual const float* GetWorldMatrix() const = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const float* GetProjectionMatrix() const = 0;
    // The matrix sent to the GPU.
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    // 31: "ormel_Scale" becomes (0, 0, 0, scale).
    virtual void SetInstanceScale(float scale);
    // 32, 33
    virtual void SetNormalizeAndFlip(int normalization, bool backface) = 0;
    virtual void SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    // 34 to 37
    virtual void RecordSetMaterial(const ColorPropertyRef& ambient, const ColorPropertyRef& diffuse,
                                   const ColorPropertyRef& specular, const ColorPropertyRef& emissive,
                                   const FloatPropertyRef& shininess, const Glintmark::PropertySheet* properties);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;
    virtual void RecordSetColor(const ColorPropertyRef& color, const Glintmark::PropertySheet* properties);
    virtual void SetColor(const float color[4]) = 0;
    // 38 to 43: rectangles are x, y, width, height.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int outRect[4]) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int outRect[4]) const = 0;
    // 44 to 46: the caller owns a combiner set until it deletes it.
    virtual TextureCombiners* CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                                     const Glintmark::PropertySheet* properties,
                                                     bool vertexColorOrLighting, bool addSpecular) = 0;
    virtual void DeleteTextureCombiners(TextureCombiners*& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombiners* combiners, const Glintmark::PropertySheet* properties) = 0;
    // 47 to 50: an infinite bias means none.
    virtual void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                            float bias) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                                  int anisoLevel, bool hasMipMap, int further) = 0;
    virtual void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                     const float matrix[16]) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;
    // 51: copies both arrays into the pending renderer properties.
    virtual void SetRendererProperties(const RendererPropertyList& properties);
    // 52: null when the text is not for this renderer.
    virtual GpuProgram* CreateGpuProgram(const char* source, GpuProgramCreateResult& result);
    // 53 to 57
    virtual void SetShadersMainThread(Glintmark::SubProgram* const stageTables[kShaderTypeCount],
                                      const Glintmark::PropertySheet* properties) = 0;
    virtual bool IsShaderActive(ShaderType stage) const = 0;
    virtual void DestroySubProgram(Glintmark::SubProgram* subProgram) = 0;
    // Null does nothing.
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void DeclareConstantBuffer(int id, int size);
    // 58 to 63
    virtual void DisableLights(int firstLight) = 0;
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void RecordEnableFog(FogMode mode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                                 const FloatPropertyRef& density, const ColorPropertyRef& color,
                                 const Glintmark::PropertySheet* properties);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;
    // 64 to 66: new buffers join the device's list, deleted ones leave it.
    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    // One per device, made on first use.
    virtual DynamicVBO& GetDynamicVBO() = 0;
    // 67 to 69: CPU skinning jobs.
    virtual void BeginSkinning(int jobCount);
    virtual bool SkinMesh(const SkinJob& job, VBO* destination);
    virtual void EndSkinning();
    // 70 to 76: static and dynamic batches.
    virtual void BeginStaticBatching(const VertexChannelMap& channels, GfxPrimitiveType topology);
    virtual void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                 uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType type, int sourceChannels);
    virtual void BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, size_t vertexCount,
                                      size_t indexCount, GfxPrimitiveType topology);
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                  uint32_t indexCount);
    virtual void EndDynamicBatching(TransformType type);
    virtual void DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertex* vertices, int vertexCount,
                                    const uint16_t* indices, int indexCount, ColorRGBA32 color);
    // 77: one batch more, with these draw calls, triangles and vertices folded in.
    virtual void AddBatchingStats(int triangles, int vertices, int drawCalls);
    // 78 to 82: null when the device cannot skin on the GPU.
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* weights,
                                      bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) = 0;
    // 83 to 89: render surfaces and targets.
    virtual RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                        TextureDimension dimension, RenderTextureFormat format,
                                                        uint32_t createFlags, int further) = 0;
    virtual RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                        TextureDimension dimension, DepthBufferFormat format,
                                                        uint32_t createFlags) = 0;
    // Destroys it, clears the pointer and invalidates the state.
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface) = 0;
    virtual void SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                  int mipLevel, CubemapFace face) = 0;
    // SetRenderTargets; the flags are dropped.
    virtual void SetRenderTargetsWithFlags(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                           int mipLevel, CubemapFace face, uint32_t flags);
    virtual void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0;
    virtual void DiscardContents(RenderSurfaceBase*& surface) = 0;
    // 90 to 92: only the threaded client tracks surface use; only GLES3 resolves depth.
    virtual void ForgetActiveSurfaceUse();
    virtual void ForgetSurfaceUse(RenderSurfaceBase* surface);
    virtual void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // 93 to 98
    virtual RenderSurfaceBase* GetActiveRenderColorSurface(int index) = 0;
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() = 0;
    virtual RenderSurfaceBase* GetBackBufferColorSurface();
    virtual RenderSurfaceBase* GetBackBufferDepthSurface();
    virtual void SetBackBufferColorSurface(RenderSurfaceBase* surface);
    virtual void SetBackBufferDepthSurface(RenderSurfaceBase* surface);
    // 99: both sides within the capabilities' largest render target.
    virtual bool IsRenderTargetSizeSupported(int width, int height, RenderTextureFormat format,
                                             DepthBufferFormat depthFormat) const;
    // 100
    virtual void SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t keepMask) = 0;
    // 101, 102: from a process-wide counter that starts at 10; identifiers are never reused.
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture);
    // 103, 104: the texture-identifier map.
    virtual intptr_t CreateNativeTextureWrapper(intptr_t nativeTexture);
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture);
    // 105 to 109: texture data and its deletion.
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                 int width, int height, TextureFormat format, int mipCount, uint32_t uploadFlags,
                                 int skipMipLevels, int usageMode, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                        int y, int width, int height, TextureFormat format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                   TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                 int depth, TextureFormat format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // 110, 111: no caller.
    virtual std::pair<int, int> Spare110(int64_t first, int a, int b, int c, int d, int e);
    virtual void Spare111(TextureID texture, int a, int b, int c, const void* data, int dataSize, int last);
    // 112: when false the player presents the previous frame and resets the frame
    // statistics at the start of the next one.
    virtual bool PresentsAtFrameEnd() = 0;
    // 113 to 116: a frame is bracketed by BeginFrame and EndFrame and presented by PresentFrame.
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Hands the finished back buffer to the shell's surface.
    virtual void PresentBackBuffer() = 0;
    // The context is not used.
    virtual void PresentFrame(const void* context);
    // 117 to 120: false means the device is lost.
    virtual bool IsValidState() = 0;
    virtual bool RecoverInvalidState();
    virtual void Spare119();
    // Blocks until the GPU has finished its work.
    virtual void FinishRendering() = 0;
    // 121 to 125
    virtual uint32_t InsertCPUFence();
    virtual uint32_t GetNextCPUFence();
    virtual void WaitOnCPUFence(uint32_t fence);
    virtual void TakeThreadOwnership();
    virtual void GiveUpThreadOwnership();
    // 126 to 133: immediate mode. A cube of half-extent size, or a sphere of about that
    // radius, around the centre; other shapes are reported and draw nothing.
    virtual void ImmediateShape(int shape, float x, float y, float z, float size);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;
    // 134 to 136: read-backs and grabs.
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX,
                               int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                       int height) = 0;
    // 137: applies pending state before a draw.
    virtual void PrepareDrawState(bool immediateMode) = 0;
    // 138: no caller.
    virtual void Spare138();
    // 139 to 142: texture units that generate coordinates from positions or normals.
    virtual bool TexGenNeedsPosition(int unit) = 0;
    virtual bool TexGenNeedsNormal(int unit) = 0;
    virtual bool AnyTexGenNeedsPosition() = 0;
    virtual bool AnyTexGenNeedsNormal() = 0;
    // 143: no caller.
    virtual void Spare143(int64_t value);
    // 144 to 149: the live statistics.
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveStats();
    virtual void RestoreStats();
    virtual void SynchronizeStats();
    // 150, 151: the bound target's size; 0 where the device does not know it.
    virtual int GetCurrentTargetWidth() const;
    virtual int GetCurrentTargetHeight() const;
    // 152, 153: no caller.
    virtual void Spare152();
    virtual void Spare153();
    // 154: after the graphics context was rebuilt.
    virtual void ReloadResources() = 0;
    // 155, 156
    virtual RenderTextureFormat GetDefaultRenderTextureFormat();
    virtual RenderTextureFormat GetDefaultHDRRenderTextureFormat();
    // 157 to 159
    virtual void* GetNativeDevicePointer();
    virtual void* GetNativeTexturePointer(TextureID texture);
    // The texture-identifier map's value for the identifier; 0 when absent.
    virtual uint32_t GetNativeTextureName(TextureID texture);
    // 160: to the player's plug-in render-event dispatch.
    virtual void InsertPluginEvent(int eventId);
    // 161, 162
    virtual int CreateComputeBufferID();
    virtual void FreeComputeBufferID(int id);
    // 163 to 179: the compute group.
    virtual void ComputeSpare163(int64_t first, const void* data, int64_t dataSize);
    virtual void ComputeSpare164(int64_t first, int64_t second, int64_t third);
    virtual void ComputeSpare165(int64_t first, int64_t second, int third);
    virtual void ComputeSpare166(int first, int64_t second);
    virtual void ComputeSpare167(int first, int64_t second);
    virtual void ComputeSpare168();
    virtual ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t codeSize);
    virtual void DestroyComputeProgram(ComputeProgramHandle& program);
    virtual void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ComputeBufferHandle* outBuffers);
    virtual void DestroyComputeConstantBuffers(int count, ComputeBufferHandle* buffers);
    virtual void ComputeSpare173(int64_t first, int64_t second, int64_t third, int fourth);
    virtual void ComputeSpare174(int64_t value);
    virtual void ComputeSpare175(const ComputeBufferHandle* buffers, int count, int third, const int* firstValues,
                                 const int* secondValues, const int* thirdValues, const void* data, int64_t dataSize);
    virtual void ComputeSpare176(const ComputeSpareTables& tables);
    virtual void ComputeSpare177(const void* pointer, int a, int b, int c);
    virtual void ComputeSpare178(int a, int b, int c);
    virtual void ComputeSpare179(int a, int64_t b, int c);
    // 180: the player renders twice, eye 1 then 0, when stereo is on.
    virtual void SetStereoTarget(int eye);
    // 181, 182: no caller.
    virtual int Spare181();
    virtual int Spare182(int value);

    // The base state, read by the engine functions that need it.
    GfxRendererKind GetRenderer() const { return m_Renderer; }
    bool GetInvertProjection() const { return m_InvertProjectionMatrix; }
    bool UsesOpenGLDepthRange() const { return m_UsesOpenGLDepthRange; }
    // A texture's first row is the bottom of its image (the OpenGL ES devices): a copy of
    // the screen is sampled through a projection with y scaled by +0.5, else by -0.5.
    bool TexturesStartAtBottom() const { return m_TexturesStartAtBottom; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Hints for tile-based GPUs: the bound target is about to be read back, or the surface's
    // contents need not be resolved to memory. The devices of this platform ignore both.
    void PrepareTargetReadBack() {}
    void IgnoreSurfaceResolve(RenderSurfaceBase* /*surface*/) {}
    // True while a recording device records a display list.
    bool IsRecording() const { return m_IsRecording; }
    // A GfxThreadableDevice: shaders are bound through SetShadersThreadable.
    bool IsThreadable() const { return m_Threadable; }
    int GetStoredOption() const { return m_StoredOption; }
    BuiltinParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const BuiltinParamBindings& GetBuiltinParamBindings(ShaderType stage) const { return *m_StageBindings[stage]; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    const dynamic_array<RendererPropertyEntry>& GetPendingRendererProperties() const { return m_PendingProperties; }
    const dynamic_array<float>& GetPendingRendererValues() const { return m_PendingValues; }
    // One pending property with its values: detail is the entry's third word (a texture's
    // dimension, a vector's value count), available the values from its first on.
    struct PendingRendererProperty
    {
        int32_t property;
        int32_t kind;
        int32_t detail;
        const float* values;
        size_t available;
        TextureID GetTexture() const
        {
            TextureID id = 0;
            std::memcpy(&id, values, sizeof(id));
            return id;
        }
    };
    // Calls visit for each pending property whose first value lies among the values.
    template <class Visit>
    void ForEachPendingRendererProperty(Visit&& visit) const
    {
        const size_t valueCount = m_PendingValues.size();
        for (const RendererPropertyEntry& entry : m_PendingProperties)
        {
            const int32_t first = entry.words[3];
            if (first < 0 || (size_t)first >= valueCount)
                continue;
            visit(PendingRendererProperty{entry.words[0], entry.words[1], entry.words[2],
                                          m_PendingValues.data() + first, valueCount - (size_t)first});
        }
    }
    // The device's program classes, which CreateGpuProgram hands program texts; null where
    // the device makes no programs.
    GpuProgramMaker GetGpuProgramMaker() const { return m_GpuProgramMaker; }

    // The list of live vertex buffers: creation links at the front, deletion unlinks.
    void LinkVBO(VBO* vbo);
    void UnlinkVBO(VBO* vbo);
    int GetLiveVBOCount() const { return m_VBOList.Count(); }
    // After a lost context: every buffer forgets its GPU objects.
    void MarkAllVBOsLost();
    // Every buffer rebuilds its GPU objects, then the dynamic buffer does.
    void RecreateAllVBOs();

protected:
    // Where the device keeps the blend state, alpha reference and depth state it has bound,
    // for SetBlendState and SetDepthState to compare with; each must live as long as the
    // device and hold what the device's own early return compares with. Until a device calls
    // this, they point at a state no device makes (and a reference equal to none), so every
    // call reaches it.
    void KeepBoundStatesAt(const DeviceBlendState* const* blend, const float* alphaRef,
                           const DeviceDepthState* const* depth)
    {
        m_BoundBlendState = blend;
        m_BoundAlphaRef = alphaRef;
        m_BoundDepthState = depth;
    }

    BuiltinParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_Threadable = false;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    BuiltinParamBindings m_BuiltinParamBindings;
    const BuiltinParamBindings* m_StageBindings[kShaderTypeCount];
    dynamic_array<RendererPropertyEntry> m_PendingProperties;
    dynamic_array<float> m_PendingValues;
    bool m_InvertProjectionMatrix = false;
    // Written by the device when it is created.
    GfxRendererKind m_Renderer = (GfxRendererKind)0;
    // Clip-space depth from -1 to 1 (the OpenGL ES devices).
    bool m_UsesOpenGLDepthRange = false;
    bool m_TexturesStartAtBottom = false;
    int m_StoredOption = 0;
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
    List<VBO> m_VBOList;
    // Set by the device when it is created.
    GpuProgramMaker m_GpuProgramMaker = nullptr;

private:
    const DeviceBlendState* const* m_BoundBlendState;
    const float* m_BoundAlphaRef;
    const DeviceDepthState* const* m_BoundDepthState;
};

namespace GfxDeviceDetail
{
// The current device; read inline where values are looked up on it per draw (the shader
// system's built-in values).
extern GfxDevice* s_CurrentDevice;
}

// The current device; callers require that one exists.
GfxDevice& GetGfxDevice();
// The current device or null.
inline GfxDevice* PeekGfxDevice()
{
    return GfxDeviceDetail::s_CurrentDevice;
}
bool IsGfxDevicePresent();
// Stores the current device (null: none). The device stays its creator's.
void SetGfxDevice(GfxDevice* device);
// Destroys the current device that device creation made, and clears it.
void DestroyGfxDevice();

// The real device behind a client when one was registered, else the current device.
GfxDevice& GetRealGfxDevice();
GfxDevice& GetRealGfxDeviceForTextures();
bool IsRealGfxDeviceRegistered();
void SetRealGfxDevice(GfxDevice* device);
// The calling thread now owns the real device.
void SetRealGfxDeviceThread();
ThreadID GetRealGfxDeviceThread();
// Destroys the registered real device, if any, and clears the registration.
void DestroyRealGfxDevice();

// The process-wide counter behind the base CreateTextureID. Textures made while no device
// exists (tools and tests that only hold pixels) take their identifiers from it, so that
// they never meet an identifier a device hands out later.
TextureID CreateTextureIDWithoutDevice();

// 0 no client (always here), 1 threaded client, 2 unthreaded client.
void SetGfxThreadingMode(int mode);
int GetGfxThreadingMode();

// Where InsertPluginEvent sends its events: the player's plug-in dispatch, which brackets
// each plug-in's callback with BeginExternalCalls and EndExternalCalls on the real device.
typedef void (*PluginRenderEventDispatch)(int eventId);
void SetPluginRenderEventDispatch(PluginRenderEventDispatch dispatch);

// Begins a frame when the device is not inside one, and ends the frame it began when the scope
// is left, however it is left: drawing outside the frame's passes (blits from scripts and the
// shell) brackets itself.
class GfxDeviceFrameScope
{
public:
    explicit GfxDeviceFrameScope(GfxDevice& device) : m_Device(device), m_Began(!device.IsInsideFrame())
    {
        if (m_Began)
            m_Device.BeginFrame();
    }
    ~GfxDeviceFrameScope()
    {
        if (m_Began)
            m_Device.EndFrame();
    }
    GfxDeviceFrameScope(const GfxDeviceFrameScope&) = delete;
    GfxDeviceFrameScope& operator=(const GfxDeviceFrameScope&) = delete;
    bool Began() const { return m_Began; }

private:
    GfxDevice& m_Device;
    bool m_Began;
};
