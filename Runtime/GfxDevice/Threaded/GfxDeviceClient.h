#pragma once
// The client device that stands in front of a real device. The engine calls it like any
// device; for each operation it either forwards the call to the real device, or writes the
// call as a command of the graphics command stream that its worker performs on the real
// device. Threaded, the main thread only writes commands into a ring and the worker's
// thread does all graphics work; unthreaded, every call is forwarded, and display lists are
// recorded by writing commands into the recording buffer. A third form has no worker of its
// own and writes into a ring in a block its creator hands in.
//
// What callers read back is answered from the client's own state without waiting:
// matrices, viewport, scissor, flags, statistics, render states and the mirrors of device
// resources (ClientDeviceObjects.h), which commands name and which the worker fills in.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDisplayList.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Threaded/ClientCommandStream.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"

class GfxDeviceWorker;
class GfxThreadableDevice;
class ThreadedDynamicVBO;
class ThreadedDisplayList;
struct GfxCmdPresentRegion;

class GfxDeviceClient : public GfxDevice
{
public:
    enum StreamEntry
    {
        kRingStream = 0,
        kRecordingStream = 1
    };
    // The ring's size when the creator names none.
    static constexpr uint32_t kDefaultRingSize = 8u * 1024u * 1024u;

    // A threaded client writes into a ring of ringSize bytes (0: the default size), in the
    // shared block when one is given (the block is then ringSize bytes). Every client has a
    // recording buffer; a client with a worker of its own has one with four levels of
    // display lists over the ring, which StartWorker starts.
    GfxDeviceClient(bool threaded, bool noLocalWorker, uint32_t ringSize, void* sharedBlock);
    GfxDeviceClient(bool threaded, uint32_t ringSize) : GfxDeviceClient(threaded, false, ringSize, nullptr) {}
    // A worker thread gets the quit command and is waited for; the worker destroys the real
    // device.
    ~GfxDeviceClient() override;

    // Starts the worker on a real device of the kind, or on the given device (which the
    // worker then owns), adopts it and leaves it to the worker's thread when there is one.
    // False, with nothing adopted, when there is no such device.
    bool StartWorker(GfxRendererKind kind, bool workerThread);
    bool StartWorker(GfxThreadableDevice* device, bool workerThread);
    // The client without a worker of its own asks the other side for its capabilities.
    void RequestCapabilities();

    bool IsThreaded() const { return m_Threaded; }
    // Calls go into the current stream; clear while the calling thread uses the real device.
    bool IsSerializing() const { return m_Serialize; }
    void SetSerialize(bool serialize) { m_Serialize = serialize; }

    ClientCommandStream& GetStream(StreamEntry entry) { return m_Streams[entry]; }
    ClientCommandStream& GetCurrentStream() { return *m_CurrentStream; }
    void SetCurrentStream(StreamEntry entry) { m_CurrentStream = &m_Streams[entry]; }
    // The stream whose patches and flags describe the recording under way: the ring when
    // nothing is recorded.
    ClientCommandStream& GetRecordingStream() { return *m_RecordingStream; }
    void SetRecordingStream(StreamEntry entry) { m_RecordingStream = &m_Streams[entry]; }

    GfxDeviceWorker* GetWorker() const { return m_Worker.get(); }
    GfxThreadableDevice* GetRealDevice() const { return m_RealDevice; }
    int GetPresentNumber() const { return m_PresentNumber; }
    bool IsPresentPending() const { return m_PresentPending; }

    // The fog the client last set (the base fog record), which the next fog call is
    // compared with.
    void SetFogParams(const GfxFogParams& fog) { m_FogParams = fog; }

    // What a display list's call leaves behind: the list disabled fog, enabled it with
    // these values, or bound shaders on these stages.
    void FogDisabledByList() { m_FogParams.mode = kFogDisabled; }
    void FogEnabledByList(const GfxFogParams& fog) { m_FogParams = fog; }
    void StagesSetByList(const uint8_t stageFlags[kShaderTypeCount]);

    // 2 to 21
    void InvalidateState() override;
    void BeginExternalCalls() override;
    void EndExternalCalls() override;
    void SetStoredOption(int option) override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                             const Glintmark::PropertySheet* properties) override;
    void SetBlendStateImpl(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthStateImpl(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetFlipWinding(bool flip) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override;
    // 23 to 43
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    const float* GetWorldMatrix() const override;
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override;
    const float* GetDeviceProjectionMatrix() const override;
    void SetInstanceScale(float scale) override;
    void SetNormalizeAndFlip(int normalization, bool backface) override;
    void SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void RecordSetMaterial(const ColorPropertyRef& ambient, const ColorPropertyRef& diffuse,
                           const ColorPropertyRef& specular, const ColorPropertyRef& emissive,
                           const FloatPropertyRef& shininess, const Glintmark::PropertySheet* properties) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void RecordSetColor(const ColorPropertyRef& color, const Glintmark::PropertySheet* properties) override;
    void SetColor(const float color[4]) override;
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
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                          int anisoLevel, bool hasMipMap, int further) override;
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRendererProperties(const RendererPropertyList& properties) override;
    GpuProgram* CreateGpuProgram(const char* source, GpuProgramCreateResult& result) override;
    void SetShadersMainThread(Glintmark::SubProgram* const stageTables[kShaderTypeCount],
                              const Glintmark::PropertySheet* properties) override;
    bool IsShaderActive(ShaderType stage) const override;
    void DestroySubProgram(Glintmark::SubProgram* subProgram) override;
    void DeclareConstantBuffer(int id, int size) override;
    void DisableLights(int firstLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void RecordEnableFog(FogMode mode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                         const FloatPropertyRef& density, const ColorPropertyRef& color,
                         const Glintmark::PropertySheet* properties) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    // 67 to 82
    void BeginSkinning(int jobCount) override;
    bool SkinMesh(const SkinJob& job, VBO* destination) override;
    void EndSkinning() override;
    void BeginStaticBatching(const VertexChannelMap& channels, GfxPrimitiveType topology) override;
    void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                         uint32_t firstIndexByte, uint32_t indexCount) override;
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType type, int sourceChannels) override;
    void BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, size_t vertexCount,
                              size_t indexCount, GfxPrimitiveType topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                          uint32_t indexCount) override;
    void EndDynamicBatching(TransformType type) override;
    void DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertex* vertices, int vertexCount,
                            const uint16_t* indices, int indexCount, ColorRGBA32 color) override;
    void AddBatchingStats(int triangles, int vertices, int drawCalls) override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* weights,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;
    // 83 to 100
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, RenderTextureFormat format,
                                                uint32_t createFlags, int further) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, DepthBufferFormat format,
                                                uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel,
                          CubemapFace face) override;
    void SetRenderTargetsWithFlags(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                   int mipLevel, CubemapFace face, uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void ForgetActiveSurfaceUse() override;
    void ForgetSurfaceUse(RenderSurfaceBase* surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    bool IsRenderTargetSizeSupported(int width, int height, RenderTextureFormat format,
                                     DepthBufferFormat depthFormat) const override;
    void SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t keepMask) override;
    // 103 to 111
    intptr_t CreateNativeTextureWrapper(intptr_t nativeTexture) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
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
    std::pair<int, int> Spare110(int64_t first, int a, int b, int c, int d, int e) override;
    void Spare111(TextureID texture, int a, int b, int c, const void* data, int dataSize, int last) override;
    // 112 to 143
    bool PresentsAtFrameEnd() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentBackBuffer() override;
    void PresentFrame(const void* context) override;
    bool IsValidState() override;
    bool RecoverInvalidState() override;
    void Spare119() override;
    void FinishRendering() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;
    void TakeThreadOwnership() override;
    void GiveUpThreadOwnership() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void PrepareDrawState(bool immediateMode) override;
    bool TexGenNeedsPosition(int unit) override;
    bool TexGenNeedsNormal(int unit) override;
    bool AnyTexGenNeedsPosition() override;
    bool AnyTexGenNeedsNormal() override;
    void Spare143(int64_t value) override;
    // 144 to 182
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SynchronizeStats() override;
    void ReloadResources() override;
    RenderTextureFormat GetDefaultRenderTextureFormat() override;
    RenderTextureFormat GetDefaultHDRRenderTextureFormat() override;
    void* GetNativeDevicePointer() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    uint32_t GetNativeTextureName(TextureID texture) override;
    void InsertPluginEvent(int eventId) override;
    void ComputeSpare163(int64_t first, const void* data, int64_t dataSize) override;
    void ComputeSpare164(int64_t first, int64_t second, int64_t third) override;
    void ComputeSpare165(int64_t first, int64_t second, int third) override;
    void ComputeSpare166(int first, int64_t second) override;
    void ComputeSpare167(int first, int64_t second) override;
    void ComputeSpare168() override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ComputeBufferHandle* outBuffers) override;
    void DestroyComputeConstantBuffers(int count, ComputeBufferHandle* buffers) override;
    void ComputeSpare173(int64_t first, int64_t second, int64_t third, int fourth) override;
    void ComputeSpare174(int64_t value) override;
    void ComputeSpare175(const ComputeBufferHandle* buffers, int count, int third, const int* firstValues,
                         const int* secondValues, const int* thirdValues, const void* data, int64_t dataSize) override;
    void ComputeSpare176(const ComputeSpareTables& tables) override;
    void ComputeSpare177(const void* pointer, int a, int b, int c) override;
    void ComputeSpare178(int a, int b, int c) override;
    void ComputeSpare179(int a, int64_t b, int c) override;
    void SetStereoTarget(int eye) override;
    int Spare182(int value) override;

    // 183, 184: recording a display list. Only one level: the client has one recording
    // buffer. EndRecording performs what was recorded at once and answers the list, or false
    // with no list when the recording cannot be repeated.
    virtual bool BeginRecording();
    virtual bool EndRecording(GfxDisplayList** outList);

private:
    // Where the operation goes now.
    ThreadedStreamBuffer& Stream() { return m_CurrentStream->buffer; }
    // The recording under way holds a command a display list cannot repeat.
    void MarkNotReplayable() { m_RecordingStream->notReplayable = true; }
    // Before a synchronous command is written: false, with the reason reported, when no
    // worker of this client can perform it now (the client then answers its default).
    bool CanWaitForWorker(const char* operation);
    // Publishes the current stream and waits for the worker's signal.
    bool WaitForWorker();
    // The device's state of a client's render state.
    template <class DeviceState>
    static DeviceState* DeviceStateOf(const void* state);
    template <class Description, class DeviceState>
    DeviceState* CreateState(std::map<std::array<uint8_t, sizeof(Description)>, ClientRenderState*>& states,
                             const Description& description, int kind);
    void UpdateTexGenMasks(int unit, TexGenMode mode);
    void MarkActiveSurfaces(int colorState, int depthState, bool colors, bool depth);
    void TrackSurfaceUnbinding(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth);
    void SetRenderTargetsImpl(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                              int mipLevel, CubemapFace face, const uint32_t* flags);
    // The texture record of a combiner stage written while recording, with its patch.
    void WriteRecordedTextureRecord(const Glintmark::TextureBinding& binding, const Glintmark::PropertySheet* sheet,
                                    TextureStageRecord& record, uint32_t offset);
    void ResetMatrices();

    GfxDeviceWorker* WorkerOrNull() const { return m_Worker.get(); }

    std::unique_ptr<GfxDeviceWorker> m_Worker;
    GfxThreadableDevice* m_RealDevice = nullptr;
    bool m_Threaded;
    bool m_Serialize;
    int32_t m_RecordingDepth = 0;
    int32_t m_RecordingBufferCount = 1;
    // The ring and the recording buffer, whose positions sit on cache lines of their own.
    std::unique_ptr<ClientCommandStream[]> m_Streams;
    ClientCommandStream* m_CurrentStream;
    ClientCommandStream* m_RecordingStream;
    std::unique_ptr<ThreadedDynamicVBO> m_DynamicVBO;
    // Keys are the descriptions' bytes, compared as unsigned bytes.
    std::map<std::array<uint8_t, sizeof(GfxBlendState)>, ClientRenderState*> m_BlendStates;
    std::map<std::array<uint8_t, sizeof(GfxDepthState)>, ClientRenderState*> m_DepthStates;
    std::map<std::array<uint8_t, sizeof(GfxStencilState)>, ClientRenderState*> m_StencilStates;
    std::map<std::array<uint8_t, sizeof(GfxRasterState)>, ClientRenderState*> m_RasterStates;
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldViewMatrix;
    mutable uint32_t m_MatrixDirty = 7;
    int32_t m_Viewport[4] = {};
    int32_t m_ScissorRect[4] = {};
    int32_t m_ScissorState = -1;
    ClientRenderSurface* m_ActiveColors[4] = {};
    ClientRenderSurface* m_ActiveDepth = nullptr;
    ClientRenderSurface* m_BackBufferColorMirror = nullptr;
    ClientRenderSurface* m_BackBufferDepthMirror = nullptr;
    int32_t m_PresentNumber = 0;
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    dynamic_array<uint8_t> m_Reply;
    uint32_t m_CPUFence = 0;
    int32_t m_ThreadOwnershipCount = 0;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    // A GfxDeviceClient's own block of the ring, when the creator gave none.
    void* m_SharedBlock;
};
