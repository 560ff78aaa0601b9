#pragma once
// One writer per command of the graphics command stream: each fixes its command's record
// item by item, so that the client device, its vertex buffers and display lists write the
// stream only through these functions and the device worker reads exactly what they wrote.
//
// A writer publishes its position where its command asks for it (after commands the worker
// must see at once, around bulk data); every other command waits for the next publishing
// point. Writers of commands the writer then waits for (synchronous commands) publish too;
// the caller then waits for the worker. Client objects are passed as the client holds them.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"

class ThreadedDisplayList;

// Bulk data of a size only known at run time goes in place when it fits half the stream
// being written (a display list's recording and its replay always take it in place), and
// in chunks otherwise. Writer and reader decide alike from the size and their stream.
bool IsStreamedBulkData(const ThreadedStreamBuffer& stream, uint32_t size);

namespace GfxCommandWriter
{
// The pieces every writer is made of.
inline void Id(ThreadedStreamBuffer& stream, GfxCommandId id)
{
    stream.WriteValueType<int32_t>(id, 4);
}
template <class Record>
inline void Item(ThreadedStreamBuffer& stream, const Record& record)
{
    stream.WriteValueType<Record>(record, GfxCommandItemAlignment<Record>());
}
inline void Pointer(ThreadedStreamBuffer& stream, const void* pointer)
{
    stream.WriteValueType<const void*>(pointer, 8);
}
// Bulk data in the form the stream and the size choose.
void BulkData(ThreadedStreamBuffer& stream, const void* data, uint32_t size);
// Bulk data always in chunks.
void StreamedData(ThreadedStreamBuffer& stream, const void* data, uint32_t size);

// States, transforms, viewport and scissor.
void InvalidateState(ThreadedStreamBuffer& stream);
void SetStoredOption(ThreadedStreamBuffer& stream, int option);
void Clear(ThreadedStreamBuffer& stream, uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);
void SetFlipWinding(ThreadedStreamBuffer& stream, bool flip);
void SetInvertProjectionMatrix(ThreadedStreamBuffer& stream, bool invert);
// The four kinds of render state: the state's kind picks the identifier.
void CreateBlendState(ThreadedStreamBuffer& stream, ClientRenderState* state);
void CreateDepthState(ThreadedStreamBuffer& stream, ClientRenderState* state);
void CreateStencilState(ThreadedStreamBuffer& stream, ClientRenderState* state);
void CreateRasterState(ThreadedStreamBuffer& stream, ClientRenderState* state);
// Also the recording form, with the reference resolved.
void SetBlendState(ThreadedStreamBuffer& stream, ClientRenderState* state, float alphaRef);
void SetDepthState(ThreadedStreamBuffer& stream, ClientRenderState* state);
void SetStencilState(ThreadedStreamBuffer& stream, ClientRenderState* state, int stencilRef);
void SetRasterState(ThreadedStreamBuffer& stream, ClientRenderState* state);
void SetSRGBWrite(ThreadedStreamBuffer& stream, bool enable);
void SetWireframe(ThreadedStreamBuffer& stream, bool wireframe);
void SetWorldMatrix(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix);
void SetViewMatrix(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix);
void SetProjectionMatrix(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix);
void SetInstanceScale(ThreadedStreamBuffer& stream, float scale);
void SetNormalizeAndFlip(ThreadedStreamBuffer& stream, int normalization, bool backface);
void SetFixedLighting(ThreadedStreamBuffer& stream, bool on, bool separateSpecular, int colorMaterial);
// Also the recording forms. Answers the offset of the record in the stream's buffer, where
// a recording's value patches point.
uint32_t SetMaterial(ThreadedStreamBuffer& stream, const float ambient[4], const float diffuse[4],
                     const float specular[4], const float emissive[4], float shininess);
uint32_t SetColor(ThreadedStreamBuffer& stream, const float color[4]);
void SetViewport(ThreadedStreamBuffer& stream, int x, int y, int width, int height);
void SetScissorRect(ThreadedStreamBuffer& stream, int x, int y, int width, int height);
void DisableScissor(ThreadedStreamBuffer& stream);

// Textures, combiners, programs, lights and fog.
void CreateTextureCombiners(ThreadedStreamBuffer& stream, ClientTextureCombiners* combiners,
                            bool vertexColorOrLighting, bool addSpecular);
void DeleteTextureCombiners(ThreadedStreamBuffer& stream, ClientTextureCombiners* combiners);
// One stage record and one colour per stage the combiners hold.
void SetTextureCombiners(ThreadedStreamBuffer& stream, ClientTextureCombiners* combiners,
                         const TextureStageRecord* stages, const Vector4f* stageColors);
void SetTexture(ThreadedStreamBuffer& stream, ShaderType stage, int unit, int samplerUnit, TextureID texture,
                TextureDimension dimension, float bias);
void SetTextureParams(ThreadedStreamBuffer& stream, TextureID texture, TextureDimension dimension, int filter,
                      TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int further);
void SetTextureTransform(ThreadedStreamBuffer& stream, int unit, TextureDimension dimension, TexGenMode texGen,
                         bool identity, const float matrix[16]);
// A null name is written as the empty name.
void SetTextureName(ThreadedStreamBuffer& stream, TextureID texture, const char* name);
void SetRendererProperties(ThreadedStreamBuffer& stream, const RendererPropertyList& properties);
// Synchronous; the writer sets the result to null first.
void CreateGpuProgram(ThreadedStreamBuffer& stream, const char* source, GpuProgramCreateResult& output,
                      GpuProgram** result);
// The six stages' programs, parameter lists and parameter-value buffers (a null buffer or
// a size of 0: none).
void SetShaders(ThreadedStreamBuffer& stream, GpuProgram* const programs[kShaderTypeCount],
                const GpuProgramParamList* const params[kShaderTypeCount],
                const uint8_t* const paramBuffers[kShaderTypeCount], const int32_t bufferSizes[kShaderTypeCount]);
// Synchronous.
void CreateShaderParameters(ThreadedStreamBuffer& stream, GpuProgram* program, FogMode fogMode);
void DestroySubProgram(ThreadedStreamBuffer& stream, Glintmark::SubProgram* subProgram);
void DeclareConstantBuffer(ThreadedStreamBuffer& stream, int id, int size);
void DisableLights(ThreadedStreamBuffer& stream, int firstLight);
void SetLight(ThreadedStreamBuffer& stream, int light, const GfxVertexLight& data);
void SetAmbient(ThreadedStreamBuffer& stream, const float ambient[4]);
// Also the recording form. Answers the offset of the fog record in the stream's buffer.
uint32_t EnableFog(ThreadedStreamBuffer& stream, const GfxFogParams& fog);
void DisableFog(ThreadedStreamBuffer& stream);

// Skinning jobs and batching.
void BeginSkinning(ThreadedStreamBuffer& stream, int jobCount);
void SkinMesh(ThreadedStreamBuffer& stream, const SkinJob& job, ClientVBOCell* destination);
void EndSkinning(ThreadedStreamBuffer& stream);
void BeginStaticBatching(ThreadedStreamBuffer& stream, const VertexChannelMap& channels, GfxPrimitiveType topology);
void StaticBatchMesh(ThreadedStreamBuffer& stream, uint32_t firstVertex, uint32_t vertexCount,
                     const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount);
void EndStaticBatching(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const Matrix4x4f& matrix, TransformType type,
                       int sourceChannels);
void BeginDynamicBatching(ThreadedStreamBuffer& stream, const VertexChannelMap& channels, uint32_t channelMask,
                          size_t vertexCount, size_t indexCount, GfxPrimitiveType topology);
void DynamicBatchMesh(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix, const VertexBufferData& vertices,
                      uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                      uint32_t firstIndexByte, uint32_t indexCount);
void DynamicBatchSprite(ThreadedStreamBuffer& stream, const Matrix4x4f* matrix, const SpriteVertex* vertices,
                        int vertexCount, const uint16_t* indices, int indexCount, ColorRGBA32 color);
void EndDynamicBatching(ThreadedStreamBuffer& stream, TransformType type);
void AddBatchingStats(ThreadedStreamBuffer& stream, int triangles, int vertices, int drawCalls);

// Render surfaces and textures.
void CreateRenderColorSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* surface, TextureID texture,
                              int width, int height, int samples, TextureDimension dimension,
                              RenderTextureFormat format, uint32_t createFlags, int further);
void CreateRenderDepthSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* surface, TextureID texture,
                              int width, int height, int samples, TextureDimension dimension,
                              DepthBufferFormat format, uint32_t createFlags);
void DestroyRenderSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* surface);
void DiscardContents(ThreadedStreamBuffer& stream, ClientRenderSurface* surface);
// The colours past the count are written as null.
void SetRenderTargets(ThreadedStreamBuffer& stream, int colorCount, ClientRenderSurface* const* colors,
                      ClientRenderSurface* depth, int mipLevel, CubemapFace face);
void SetRenderTargetsWithFlags(ThreadedStreamBuffer& stream, int colorCount, ClientRenderSurface* const* colors,
                               ClientRenderSurface* depth, int mipLevel, CubemapFace face, uint32_t flags);
void ResolveColorSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* source, ClientRenderSurface* destination);
void ResolveDepthIntoTexture(ThreadedStreamBuffer& stream, ClientRenderSurface* color, ClientRenderSurface* depth);
void SetSurfaceFlags(ThreadedStreamBuffer& stream, ClientRenderSurface* surface, uint32_t flags, uint32_t keepMask);
void UploadTexture2D(ThreadedStreamBuffer& stream, TextureID texture, TextureDimension dimension, const uint8_t* data,
                     int dataSize, int width, int height, TextureFormat format, int mipCount, uint32_t uploadFlags,
                     int skipMipLevels, int usageMode, int colorSpace);
void UploadTextureSubData2D(ThreadedStreamBuffer& stream, TextureID texture, const uint8_t* data, int dataSize,
                            int mipLevel, int x, int y, int width, int height, TextureFormat format, int colorSpace);
void UploadTextureCube(ThreadedStreamBuffer& stream, TextureID texture, const uint8_t* data, int dataSize,
                       int faceDataSize, int size, TextureFormat format, int mipCount, uint32_t uploadFlags,
                       int colorSpace);
void UploadTexture3D(ThreadedStreamBuffer& stream, TextureID texture, const uint8_t* data, int dataSize, int width,
                     int height, int depth, TextureFormat format, int mipCount, uint32_t uploadFlags);
void DeleteTexture(ThreadedStreamBuffer& stream, TextureID texture);
// Synchronous; the writer sets both result values to 1 first.
void Spare110(ThreadedStreamBuffer& stream, int64_t first, int a, int b, int c, int d, int e, int32_t result[2]);
void Spare111(ThreadedStreamBuffer& stream, TextureID texture, int a, int b, int c, const void* data, int dataSize,
              int last);

// Frames, presents, fences, immediate mode, read-backs and statistics.
void BeginFrame(ThreadedStreamBuffer& stream);
void EndFrame(ThreadedStreamBuffer& stream);
// A null region presents the back buffer.
void PresentFrame(ThreadedStreamBuffer& stream, bool signal, const GfxCmdPresentRegion* region, int presentNumber);
void FinishRendering(ThreadedStreamBuffer& stream);
void InsertCPUFence(ThreadedStreamBuffer& stream);
void ImmediateVertex(ThreadedStreamBuffer& stream, float x, float y, float z);
void ImmediateNormal(ThreadedStreamBuffer& stream, float x, float y, float z);
void ImmediateColor(ThreadedStreamBuffer& stream, float r, float g, float b, float a);
void ImmediateTexCoordAll(ThreadedStreamBuffer& stream, float x, float y, float z);
void ImmediateTexCoord(ThreadedStreamBuffer& stream, int unit, float x, float y, float z);
void ImmediateBegin(ThreadedStreamBuffer& stream, GfxPrimitiveType type);
void ImmediateEnd(ThreadedStreamBuffer& stream);
// Synchronous; the writer sets the result byte to 0 first.
void CaptureScreenshot(ThreadedStreamBuffer& stream, int x, int y, int width, int height, uint8_t* rgba32,
                       uint8_t* result);
void ReadbackImage(ThreadedStreamBuffer& stream, ImageDescription& image, int x, int y, int width, int height,
                   int destX, int destY, uint8_t* result);
void GrabIntoRenderTexture(ThreadedStreamBuffer& stream, ClientRenderSurface* color, ClientRenderSurface* depth,
                           int x, int y, int width, int height);
void Spare143(ThreadedStreamBuffer& stream, int64_t value);
void ResetFrameStats(ThreadedStreamBuffer& stream);
void BeginFrameStats(ThreadedStreamBuffer& stream);
void EndFrameStats(ThreadedStreamBuffer& stream);
void SaveStats(ThreadedStreamBuffer& stream);
void RestoreStats(ThreadedStreamBuffer& stream);
void SynchronizeStats(ThreadedStreamBuffer& stream);

// The client's lifetime, thread ownership and display lists.
void Quit(ThreadedStreamBuffer& stream);
void GiveUpThreadOwnership(ThreadedStreamBuffer& stream);
void TakeThreadOwnership(ThreadedStreamBuffer& stream);
// The call's identifier and list; the list's patch values follow (ThreadedDisplayList).
void CallDisplayList(ThreadedStreamBuffer& stream, ThreadedDisplayList* list);
void EndDisplayList(ThreadedStreamBuffer& stream);

// A client's vertex buffers.
void CreateVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo);
void DeleteVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo);
// The vertices follow when the record names them.
void UpdateVertexData(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const VertexBufferData& data);
// A null index pointer is written as no indices: the reader takes count × 2 bytes.
void UpdateIndexData(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const IndexBufferData& indices);
void DrawVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const VertexChannelMap& channels,
             uint32_t firstIndexByte, uint32_t indexCount, GfxPrimitiveType topology, uint32_t firstVertex,
             uint32_t vertexCount);
void DrawCustomIndexed(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const VertexChannelMap& channels,
                       const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
                       uint32_t vertexRangeBegin, uint32_t vertexRangeEnd, uint32_t drawVertexCount);
void RecreateVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo);
void UnmapVertexStream(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, unsigned streamIndex, const void* bytes,
                       uint32_t byteCount);
void SetVertexStreamMode(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, unsigned streamIndex,
                         VertexStreamMode mode);
void SetIndicesDynamic(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, bool dynamic);
void VBOSpare20(ThreadedStreamBuffer& stream, ClientVBOCell* vbo);
void ReleaseDynamicChunk(ThreadedStreamBuffer& stream, uint32_t channelMask, uint32_t stride, const void* vertices,
                         uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t topology);
void DrawDynamicChunk(ThreadedStreamBuffer& stream, const VertexChannelMap& channels);

// Plug-in events, compute, stereo and GPU skinning.
void InsertPluginEvent(ThreadedStreamBuffer& stream, int eventId);
void ComputeSpare163(ThreadedStreamBuffer& stream, int64_t first, const void* data, int64_t dataSize);
// Synchronous.
void ComputeSpare164(ThreadedStreamBuffer& stream, int64_t first, int64_t second, int64_t third);
void ComputeSpare165(ThreadedStreamBuffer& stream, int64_t first, int64_t second, int third);
void ComputeSpare166(ThreadedStreamBuffer& stream, int first, int64_t second);
void ComputeSpare167(ThreadedStreamBuffer& stream, int first, int64_t second);
void ComputeSpare168(ThreadedStreamBuffer& stream);
void CreateComputeProgram(ThreadedStreamBuffer& stream, ClientComputeProgram* program, const uint8_t* code,
                          size_t codeSize);
void DestroyComputeProgram(ThreadedStreamBuffer& stream, ClientComputeProgram* program);
void CreateComputeConstantBuffers(ThreadedStreamBuffer& stream, int count, ClientComputeBuffer* const* buffers);
void DestroyComputeConstantBuffers(ThreadedStreamBuffer& stream, int count, ClientComputeBuffer* const* buffers);
void ComputeSpare173(ThreadedStreamBuffer& stream, int64_t first, int64_t second, int64_t third, int fourth);
// Nothing is written for 0.
void ComputeSpare174(ThreadedStreamBuffer& stream, int64_t value);
// Nothing is written without buffers.
void ComputeSpare175(ThreadedStreamBuffer& stream, ClientComputeBuffer* const* buffers, int count, int third,
                     const int* firstValues, const int* secondValues, const int* thirdValues, const void* data,
                     int64_t dataSize);
void ComputeSpare176(ThreadedStreamBuffer& stream, const ComputeSpareTables& tables);
// Nothing is written for a null pointer.
void ComputeSpare177(ThreadedStreamBuffer& stream, const void* pointer, int a, int b, int c);
void ComputeSpare178(ThreadedStreamBuffer& stream, int a, int b, int c);
void ComputeSpare179(ThreadedStreamBuffer& stream, int a, int64_t b, int c);
void SetStereoTarget(ThreadedStreamBuffer& stream, int eye);
void Spare182(ThreadedStreamBuffer& stream, int value);
void DeleteGPUSkinningInfo(ThreadedStreamBuffer& stream, GPUSkinningInfo* info);
void SkinOnGPU(ThreadedStreamBuffer& stream, GPUSkinningInfo* info, ClientVBOCell* destination, bool lastThisFrame);
void UpdateSkinSourceData(ThreadedStreamBuffer& stream, GPUSkinningInfo* info, const void* vertices,
                          const BoneInfluence* weights, bool dirty);
void UpdateSkinBonePoses(ThreadedStreamBuffer& stream, GPUSkinningInfo* info, int boneCount,
                         const Matrix4x4f* poses);

// A device without a local worker asks for the capabilities: the command, then a reply
// block whose first word the writer sets to -1 and the answering side overwrites with the
// number of bytes it placed after it. Polls until then; answers the bytes received.
void RequestCapabilities(ThreadedStreamBuffer& stream, dynamic_array<uint8_t>& reply);
} // namespace GfxCommandWriter
