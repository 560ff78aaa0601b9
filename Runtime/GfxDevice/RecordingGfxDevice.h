/*
 * Takes the calls made through the device interface, writes them to one log and answers queries
 * from plain member fields. Setters and getters meet in those fields: what SetTextureTransform is
 * given decides the texture-coordinate queries, and what SetRenderTargets is given decides the
 * active-surface queries. Buffers of the device write through LogCall into the same log, so device
 * calls and buffer calls stand in one common order. The switches near the top choose the answers
 * for validity, buffer chunks and program support, so a test sets them before the calls they are
 * meant to affect. With per-frame keeping, BeginFrame is the point where the log starts anew.
 */
#pragma once
// A device that draws nothing and keeps every call it receives, with its arguments, in a
// call log, while keeping the state a device keeps (matrices, viewport, scissor, render
// states, targets, buffers, statistics) so that getters answer what was set. It stands in
// for a device without a graphics interface: tests check what reaches it, and the player
// runs on it headless where no other device exists.
//
// Operations whose body the device interface gives are logged and then run that body, so
// the log shows both a call and the calls its body makes.

#include <map>
#include <memory>

#include "Runtime/GfxDevice/GfxCallLog.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Known by name alone here, which is enough for the unique_ptr member at the end of the class.
// Code that creates or destroys that member needs the full definition.
class RecordingDynamicVBO;

// The number ranges in the comments between the declarations count the operations below them in
// order: InvalidateState is 2 and GetDynamicVBO is 66. Adding, removing or moving a declaration
// makes the ranges after it wrong, though dispatch itself follows the base class. The unique_ptr
// member rules out copying and the declared destructor suppresses implicit moves, so a device
// stays at one address for its whole life, and references and pointers to its members hold that
// long.
class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    // Which calls the log keeps: every one, those since the last BeginFrame (a device that
    // runs for a long time), or none.
    enum CallKeeping
    {
        // The log grows for as long as the device is used, which suits a short test that inspects
        // it afterwards.
        kKeepAllCalls,
        // Memory is bounded by the calls of one frame, as long as BeginFrame keeps being called.
        kKeepFrameCalls,
        // For runs in which nobody reads the log; a test that checks calls needs one of the other
        // two values.
        kKeepNoCalls
    };

    // Marked explicit because the argument has a default: without it, a bare GfxRendererKind could
    // turn into a whole device by implicit conversion. The body belongs where RecordingDynamicVBO
    // is complete, since a constructor must be able to destroy the members already built if it
    // throws.
    explicit RecordingGfxDevice(GfxRendererKind kind = kGfxRendererMetal);
    // Declared here and defined elsewhere on purpose: an inline or defaulted body in this header
    // would have to delete a RecordingDynamicVBO, whose type is incomplete at this point, and
    // would not compile.
    ~RecordingGfxDevice() override;

    // The capabilities a device of this kind reports, as the device creation fills them.
    static void FillCapabilities(GraphicsCaps& caps);

    // Hands out the live log and not a snapshot, so calls made later show up through a reference
    // taken earlier. The reference is good for as long as the device exists.
    GfxCallLog& GetCalls() { return m_Calls; }
    // A const reference does not freeze the log. Queries on the device are const and still add
    // entries, so asking the device something while walking through its calls can change what is
    // being walked.
    const GfxCallLog& GetCalls() const { return m_Calls; }
    void SetCallKeeping(CallKeeping keeping);
    // What IsValidState answers (a lost device when false).
    void SetValidState(bool valid) { m_Valid = valid; }
    // The recording flag of the base state, as a client sets it while a display list is
    // recorded.
    void SetRecordingFlag(bool recording) { m_IsRecording = recording; }
    // Makes the dynamic buffer refuse chunks, as a device without memory for them does.
    void SetChunkFailure(bool fail) { m_ChunkFailure = fail; }
    // The flag is private and the class names no friend, so a separate class such as the dynamic
    // buffer has to ask for it here.
    bool GetChunkFailure() const { return m_ChunkFailure; }
    // Whether the programs it makes from now on say they can run here, as a device that
    // cannot run a program's features answers.
    void SetProgramsSupported(bool supported) { m_ProgramsSupported = supported; }
    // The setting applies at the time a program is made. After SetProgramsSupported(false), a
    // program A, SetProgramsSupported(true) and a program B, A still says it cannot run and B says
    // it can.
    bool GetProgramsSupported() const { return m_ProgramsSupported; }

    // 2 to 66
    void InvalidateState() override;
    void BeginExternalCalls() override;
    void EndExternalCalls() override;
    void SetStoredOption(int option) override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    // The raw pointer does not pass ownership: m_BlendStates holds the states by unique_ptr, and
    // they end with the device. Callers must neither delete the result nor use it after the device
    // is gone. The same holds for the depth, stencil and raster states below.
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // Takes the alpha reference as a property reference together with the sheet to look it up in,
    // whereas SetBlendStateImpl takes a finished float. The RecordSet operations for material and
    // colour and RecordEnableFog have the same relation to their plain counterparts.
    void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                             const Glintmark::PropertySheet* properties) override;
    void SetBlendStateImpl(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthStateImpl(const DeviceDepthState* state) override;
    // The reference value travels beside the state object and is not part of the argument that
    // describes the tests. Two draws with equal tests and reference values 1 and 2 can therefore
    // share one DeviceStencilState.
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetFlipWinding(bool flip) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override;
    void SetWorldMatrixWithKind(const Matrix4x4f& matrix, TransformType type) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    // Fills a matrix of the caller because no combined world-view matrix is stored among the
    // members; the three getters that follow can return pointers since their matrices are stored.
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    // Gives a pointer and not a copy, so the caller must not free it, and has to copy the values
    // if it needs them after the next change of the world matrix. The view and projection getters
    // work the same way.
    const float* GetWorldMatrix() const override;
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override;
    // Kept apart from GetProjectionMatrix, which answers with the matrix as the client set it.
    // Code that saves and later restores the projection must use that one, because the device
    // matrix may already carry an adjustment that would then be applied twice.
    const float* GetDeviceProjectionMatrix() const override;
    void SetInstanceScale(float scale) override;
    void SetNormalizeAndFlip(int normalization, bool backface) override;
    void SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void RecordSetMaterial(const ColorPropertyRef& ambient, const ColorPropertyRef& diffuse,
                           const ColorPropertyRef& specular, const ColorPropertyRef& emissive,
                           const FloatPropertyRef& shininess, const Glintmark::PropertySheet* properties) override;
    // The [4] in these parameters documents the length but is not enforced: the compiler treats
    // them as plain pointers, so a shorter array compiles and would be read past its end.
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void RecordSetColor(const ColorPropertyRef& color, const Glintmark::PropertySheet* properties) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    // The caller provides room for four ints; as with other array parameters, the compiler does
    // not check the length.
    void GetViewport(int outRect[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    // Whether scissoring is on is held in a flag of its own, separate from the rectangle. Code
    // that reads GetScissorRect should ask IsScissorEnabled as well, because the numbers in the
    // rectangle do not tell whether it is in force.
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    void GetScissorRect(int outRect[4]) const override;
    TextureCombiners* CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                             const Glintmark::PropertySheet* properties, bool vertexColorOrLighting,
                                             bool addSpecular) override;
    // The pointer comes by reference, so the call can change the caller's own variable. That
    // requires a real variable as argument, not a temporary, and other copies of the pointer are
    // left as they were and must not be used afterwards.
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const Glintmark::PropertySheet* properties) override;
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                          int anisoLevel, bool hasMipMap, int further) override;
    // Three members describe what is set here: the mode in m_TexGen and the bit of the unit in the
    // position and normal masks. They have to change together, or the queries answer for a mode
    // that is no longer set. Units run from 0 to 15, the size of m_TexGen.
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRendererProperties(const RendererPropertyList& properties) override;
    GpuProgram* CreateGpuProgram(const char* source, GpuProgramCreateResult& result) override;
    // One entry for each shader stage, indexed by ShaderType, the same index IsShaderActive takes.
    void SetShadersMainThread(Glintmark::SubProgram* const stageTables[kShaderTypeCount],
                              const Glintmark::PropertySheet* properties) override;
    bool IsShaderActive(ShaderType stage) const override;
    void DestroySubProgram(Glintmark::SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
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
    // The pointer comes by value here, unlike in DeleteTextureCombiners, so the caller's variable
    // still holds the old address afterwards and must be cleared by the caller.
    void DeleteVBO(VBO* vbo) override;
    // A reference leaves the caller no null to test and makes clear that the buffer stays with the
    // device. Callers share this one buffer and do not get one each.
    DynamicVBO& GetDynamicVBO() override;
    // 67 to 82
    void BeginSkinning(int jobCount) override;
    // Belongs between BeginSkinning and EndSkinning, which bracket a group of skinning jobs.
    bool SkinMesh(const SkinJob& job, VBO* destination) override;
    void EndSkinning() override;
    void BeginStaticBatching(const VertexChannelMap& channels, GfxPrimitiveType topology) override;
    // The index range mixes two units: firstIndexByte is an offset in bytes, while indexCount
    // counts indices. With 16-bit indices, a range that starts at index 30 has firstIndexByte 60.
    void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                         uint32_t firstIndexByte, uint32_t indexCount) override;
    // The matrix arrives once, at the end, and serves all meshes of the static batch. A dynamic
    // batch differs: there each DynamicBatchMesh brings its own matrix and EndDynamicBatching
    // takes just the transform type.
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType type, int sourceChannels) override;
    // The vertex and index counts are given before the first mesh is added, so the caller must
    // know the totals of the batch up front.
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
    // Neither vertices nor weights comes with a length, so how much may be read has to follow from
    // what info was set up with.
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
    // Takes the pointer by reference so that the caller's variable can be changed. The
    // active-surface members are separate plain pointers to the same kind of object, so a surface
    // must not remain in them once it is destroyed.
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    // colorCount is limited by the four slots of m_ActiveColors. The array of pointers is const,
    // but the surfaces it points to are not, so binding may change a surface.
    void SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel,
                          CubemapFace face) override;
    void SetRenderTargetsWithFlags(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                   int mipLevel, CubemapFace face, uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void ForgetActiveSurfaceUse() override;
    void ForgetSurfaceUse(RenderSurfaceBase* surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    // Valid indices are 0 to 3, one for each slot of m_ActiveColors.
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    RenderSurfaceBase* GetBackBufferColorSurface() override;
    RenderSurfaceBase* GetBackBufferDepthSurface() override;
    void SetBackBufferColorSurface(RenderSurfaceBase* surface) override;
    void SetBackBufferDepthSurface(RenderSurfaceBase* surface) override;
    bool IsRenderTargetSizeSupported(int width, int height, RenderTextureFormat format,
                                     DepthBufferFormat depthFormat) const override;
    void SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t keepMask) override;
    // 101 to 111
    TextureID CreateTextureID() override;
    // An identifier is made and freed apart from the texture contents, which come with the upload
    // calls and go with DeleteTexture. An identifier can thus exist before anything has been
    // uploaded for it.
    void FreeTextureID(TextureID texture) override;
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
    // The number in a name such as this is the position of the operation: the range starts at 101
    // and this is the tenth declaration in it, so 101 + 9 = 110. The name and the range comments
    // must be kept in step.
    std::pair<int, int> Spare110(int64_t first, int a, int b, int c, int d, int e) override;
    void Spare111(TextureID texture, int a, int b, int c, const void* data, int dataSize, int last) override;
    // 112 to 143
    bool PresentsAtFrameEnd() override;
    // In the per-frame mode, calls logged before this point are dropped, so a test must read the
    // calls of a frame before the next one begins, and must not hold on to entries across it.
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
    void ImmediateShape(int shape, float x, float y, float z, float size) override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;
    // No buffer size is passed, so the caller must provide four bytes for each pixel: 640 by 480
    // pixels need 640 * 480 * 4 = 1228800 bytes.
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void PrepareDrawState(bool immediateMode) override;
    void Spare138() override;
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
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;
    void Spare152() override;
    void Spare153() override;
    void ReloadResources() override;
    RenderTextureFormat GetDefaultRenderTextureFormat() override;
    RenderTextureFormat GetDefaultHDRRenderTextureFormat() override;
    void* GetNativeDevicePointer() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    uint32_t GetNativeTextureName(TextureID texture) override;
    void InsertPluginEvent(int eventId) override;
    int CreateComputeBufferID() override;
    void FreeComputeBufferID(int id) override;
    void ComputeSpare163(int64_t first, const void* data, int64_t dataSize) override;
    void ComputeSpare164(int64_t first, int64_t second, int64_t third) override;
    void ComputeSpare165(int64_t first, int64_t second, int third) override;
    void ComputeSpare166(int first, int64_t second) override;
    void ComputeSpare167(int first, int64_t second) override;
    void ComputeSpare168() override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t codeSize) override;
    // The handle comes by reference, so the call can reset the caller's copy; copies kept
    // elsewhere are not touched.
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    // sizes and outBuffers run in parallel and must both have count entries: for a count of 3,
    // sizes[2] belongs to outBuffers[2]. The array of handles belongs to the caller, who later
    // passes it with the same count to DestroyComputeConstantBuffers.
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
    int Spare181() override;
    int Spare182(int value) override;
    // 183 to 188
    void SetOnWorkerThread(bool onWorkerThread) override;
    bool IsCombinerStageSupported(uint32_t combiner) override;
    // Receives the stage records and colours as finished values, where SetTextureCombiners takes a
    // property sheet. A thread that replays this call therefore has no need to read the sheet,
    // which the main thread may be changing.
    void SetTextureCombinersThreadable(TextureCombiners* combiners, const TextureStageRecord* stages,
                                       const Vector4f* stageColors) override;
    // The three arrays are read with the same stage index: the program of a stage, its parameter
    // list and the bytes holding the values. As the values come in the byte buffers, no property
    // sheet is passed, unlike in SetShadersMainThread.
    void SetShadersThreadable(const VertexChannelMap& channels, GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParamList* const params[kShaderTypeCount],
                              const uint8_t* const paramBuffers[kShaderTypeCount]) override;
    void CreateShaderParameters(GpuProgram* program, FogMode fogMode) override;
    intptr_t SetNativeTexture(TextureID texture, intptr_t nativeTexture) override;

    // Logs a call of a buffer of this device.
    GfxCallLog::Writer LogCall(int slot, const char* name) const { return m_Calls.Begin(slot, name); }

private:
    // Queries are logged too: a caller that should answer from its own state can be seen not to ask.
    mutable GfxCallLog m_Calls;
    // Keeping all calls is the default, so a player that runs for a long time has to choose
    // another mode through SetCallKeeping.
    CallKeeping m_Keeping = kKeepAllCalls;
    bool m_Valid = true;
    bool m_ChunkFailure = false;
    bool m_ProgramsSupported = true;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_ScissorEnabled = false;
    int m_Viewport[4] = {};
    int m_ScissorRect[4] = {};
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ViewMatrix;
    Matrix4x4f m_ProjectionMatrix;
    // Stored beside m_ProjectionMatrix because the client's matrix must remain readable unchanged;
    // a change to the projection has to bring both up to date.
    Matrix4x4f m_DeviceProjectionMatrix;
    bool m_ShaderActive[kShaderTypeCount] = {};
    // Texture-coordinate generation of each unit, as SetTextureTransform last set it.
    static constexpr int kTexGenUnitCount = 16;
    // Has 16 entries, which fit the 32-bit masks below with one bit for each unit. Raising the
    // count above 32 would need wider masks.
    TexGenMode m_TexGen[kTexGenUnitCount] = {};
    // The units whose generated coordinates read positions, and normals: asked for every draw
    // a batch gathers.
    uint32_t m_TexGenPositionUnits = 0;
    // Bit n stands for unit n. If units 0 and 3 read normals, the mask is 1 + 8 = 9: unit 2 does
    // not need them, since 9 & 4 is 0, and some unit does, since 9 is not 0. The question about
    // all units is thus a single comparison, with no loop over m_TexGen.
    uint32_t m_TexGenNormalUnits = 0;
    // Plain pointers that do not own the surfaces; they are good just while the bound surfaces
    // exist. A null entry means no surface in that slot.
    RenderSurfaceBase* m_ActiveColors[4] = {};
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    // Unsigned, so after 4294967295 it continues at 0. Comparing two fence numbers by size goes
    // wrong across that step, while their unsigned difference stays right.
    uint32_t m_FenceCounter = 0;
    // The map keeps its own copy of the description as key and has one entry for descriptions that
    // compare as equal, so repeated requests can share a state object. GfxDescriptionLess must
    // look at all fields that matter: two descriptions that differ in a field it skips would end
    // up with the same state.
    std::map<GfxBlendState, std::unique_ptr<DeviceBlendState>, GfxDescriptionLess<GfxBlendState>> m_BlendStates;
    std::map<GfxDepthState, std::unique_ptr<DeviceDepthState>, GfxDescriptionLess<GfxDepthState>> m_DepthStates;
    std::map<GfxStencilState, std::unique_ptr<DeviceStencilState>, GfxDescriptionLess<GfxStencilState>>
        m_StencilStates;
    std::map<GfxRasterState, std::unique_ptr<DeviceRasterState>, GfxDescriptionLess<GfxRasterState>> m_RasterStates;
    // Members are destroyed in reverse order of declaration, so this buffer goes first and
    // m_Calls, the first member, goes last. The log therefore still exists while the buffer and
    // the states are destroyed; moving m_Calls below them would take that away.
    std::unique_ptr<RecordingDynamicVBO> m_DynamicVBO;
};
