/*
 * Writes graphics device calls as commands into a ThreadedStreamBuffer: an identifier, then
 * records of fixed layout, then data of variable size, in the order in which a reader has to take
 * them. WriteSubmitData publishes what has been written; a command without it waits until a later
 * one publishes. Records are copied into the stream, but the pointers in them are not followed, so
 * client objects, result cells and arrays named by pointer must live until the command has run.
 * Larger data goes through BulkData or StreamedData. RequestCapabilities is the one command here
 * that waits for its answer.
 */
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"

// In a ring of 1,048,576 bytes, 524,288 bytes still go in as one item and 524,289 are streamed;
// outside the ring modes nothing is. A reader of bulk data has to make the same choice from the
// same size, because the two forms are laid out differently.
bool IsStreamedBulkData(const ThreadedStreamBuffer& stream, uint32_t size)
{
    ThreadedStreamBuffer::Mode mode = stream.GetMode();
    bool ring = mode == ThreadedStreamBuffer::kModeRing || mode == ThreadedStreamBuffer::kModeRingInMemory;
    return ring && size > stream.GetCurrentSize() / 2;
}

namespace GfxCommandWriter
{
namespace
{
// Takes integers, floats and enums alike as long as they have four bytes. A wider type stops the
// build instead of shifting everything after it in the command.
template <class Value>
void Value32(ThreadedStreamBuffer& stream, Value value)
{
    static_assert(sizeof(Value) == 4, "a 32-bit value");
    stream.WriteValueType<Value>(value, 4);
}

// Aligned to 8, so four bytes of padding can lie between an identifier and the value. A reader has
// to align in the same way.
void Value64(ThreadedStreamBuffer& stream, int64_t value)
{
    stream.WriteValueType<int64_t>(value, 8);
}

void Matrix(ThreadedStreamBuffer& stream, const float* values)
{
    // The item comes back null when the stream gives no room; the matrix is then left out.
    void* item = stream.GetWriteDataPointer(16 * sizeof(float), 4);
    if (item != nullptr)
        std::memcpy(item, values, 16 * sizeof(float));
}

// The identifier and a matrix, the record of the commands that come with every draw. When
// both fit before the stream's limit they are placed in one go: the matrix, aligned to 4
// like the identifier, follows it directly either way.
void MatrixCommand(ThreadedStreamBuffer& stream, GfxCommandId id, const float* values)
{
    const int32_t identifier = id;
    // Asks for all 68 bytes at once, 4 for the identifier and 64 for the matrix, which saves the
    // second reservation.
    uint8_t* record = static_cast<uint8_t*>(stream.TryGetWriteDataPointer(4 + 16 * sizeof(float), 4));
    // Not enough room in one piece: the identifier and the matrix are written as two items, which
    // a reader finds in the same order.
    if (record == nullptr) [[unlikely]]
    {
        Id(stream, id);
        Matrix(stream, values);
        return;
    }
    std::memcpy(record, &identifier, 4);
    std::memcpy(record + 4, values, 16 * sizeof(float));
}

// One item of raw bytes at the alignment given.
void Bytes(ThreadedStreamBuffer& stream, const void* data, uint32_t size, uint32_t alignment)
{
    // The item is asked for even at size 0, so that the alignment still applies and a reader can
    // take the same steps. Only the copy is skipped, which lets callers pass null data with size
    // 0.
    void* item = stream.GetWriteDataPointer(size, alignment);
    if (item != nullptr && size != 0)
        std::memcpy(item, data, size);
}

void Vector4(ThreadedStreamBuffer& stream, const float values[4])
{
    Bytes(stream, values, 4 * sizeof(float), 4);
}

void PointerCommand(ThreadedStreamBuffer& stream, GfxCommandId id, const void* pointer)
{
    Id(stream, id);
    Pointer(stream, pointer);
}

// A command the worker must see at once: one pointer, then published.
void PublishedPointerCommand(ThreadedStreamBuffer& stream, GfxCommandId id, const void* pointer)
{
    PointerCommand(stream, id, pointer);
    stream.WriteSubmitData();
}

void Bare(ThreadedStreamBuffer& stream, GfxCommandId id)
{
    Id(stream, id);
}

// The identifier and one 32-bit value; a flag is 0 or 1.
void ValueCommand(ThreadedStreamBuffer& stream, GfxCommandId id, int32_t value)
{
    Id(stream, id);
    Value32<int32_t>(stream, value);
}

GfxCmdTextureID TextureField(TextureID texture)
{
    GfxCmdTextureID field;
    field.id = texture;
    return field;
}

// Negative sizes become 0. Cast directly, -1 would turn into 4,294,967,295 bytes.
uint32_t BulkSize(int dataSize)
{
    return dataSize > 0 ? (uint32_t)dataSize : 0u;
}
} // namespace

// Copies data behind a command's header. The size itself is not written here, so the header has to
// carry it, and it has to be the very size passed in, since that decides between one item and
// streaming.
void BulkData(ThreadedStreamBuffer& stream, const void* data, uint32_t size)
{
    if (IsStreamedBulkData(stream, size))
    {
        StreamedData(stream, data, size);
        return;
    }
    // Publishes the header before room is asked for, so that the worker can already read up to
    // here while up to half the ring is being reserved.
    stream.WriteSubmitData();
    // Rounded up to a multiple of 4 to keep the next item aligned: 10 bytes take 12. Only the 10
    // are copied, so the last two hold nothing a reader may use.
    void* item = stream.GetWriteDataPointer((size + 3) & ~3u, 4);
    if (item != nullptr && size != 0)
        std::memcpy(item, data, size);
    stream.WriteSubmitData();
}

// A reader has to use the same alignment and chunk size, or it looks for the later pieces in the
// wrong place.
void StreamedData(ThreadedStreamBuffer& stream, const void* data, uint32_t size)
{
    stream.WriteStreamingData(data, size, kGfxBulkAlignment, kGfxBulkChunkSize);
}

void InvalidateState(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdInvalidateState);
}

void SetStoredOption(ThreadedStreamBuffer& stream, int option)
{
    ValueCommand(stream, kGfxCmdSetStoredOption, option);
}

void Clear(ThreadedStreamBuffer& stream, uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    Id(stream, kGfxCmdClear);
    Item(stream, GfxCmdClear{clearFlags, color, depth, stencil});
    // Publishing covers everything written so far, so state commands that were waiting before the
    // clear go out with it.
    stream.WriteSubmitData();
}

void SetFlipWinding(ThreadedStreamBuffer& stream, bool flip)
{
    ValueCommand(stream, kGfxCmdSetFlipWinding, flip ? 1 : 0);
}

void SetInvertProjectionMatrix(ThreadedStreamBuffer& stream, bool invert)
{
    ValueCommand(stream, kGfxCmdSetInvertProjectionMatrix, invert ? 1 : 0);
}

// The command carries the address of the client's state, not its description. The worker stores
// the device's state into that object, so the object has to stay in place until the command has
// run. The three functions after this one work alike.
void CreateBlendState(ThreadedStreamBuffer& stream, ClientRenderState* state)
{
    PublishedPointerCommand(stream, kGfxCmdCreateBlendState, state);
}

void CreateDepthState(ThreadedStreamBuffer& stream, ClientRenderState* state)
{
    PublishedPointerCommand(stream, kGfxCmdCreateDepthState, state);
}

void CreateStencilState(ThreadedStreamBuffer& stream, ClientRenderState* state)
{
    PublishedPointerCommand(stream, kGfxCmdCreateStencilState, state);
}

void CreateRasterState(ThreadedStreamBuffer& stream, ClientRenderState* state)
{
    PublishedPointerCommand(stream, kGfxCmdCreateRasterState, state);
}

// Names the client state, because the device's state may not exist yet while this is written. The
// create command comes earlier in the stream and has filled it in by the time this one is read.
void SetBlendState(ThreadedStreamBuffer& stream, ClientRenderState* state, float alphaRef)
{
    PointerCommand(stream, kGfxCmdSetBlendState, state);
    Value32<float>(stream, alphaRef);
}

void SetDepthState(ThreadedStreamBuffer& stream, ClientRenderState* state)
{
    PointerCommand(stream, kGfxCmdSetDepthState, state);
}

void SetStencilState(ThreadedStreamBuffer& stream, ClientRenderState* state, int stencilRef)
{
    PointerCommand(stream, kGfxCmdSetStencilState, state);
    Value32<int32_t>(stream, stencilRef);
}

void SetRasterState(ThreadedStreamBuffer& stream, ClientRenderState* state)
{
    PointerCommand(stream, kGfxCmdSetRasterState, state);
}

void SetSRGBWrite(ThreadedStreamBuffer& stream, bool enable)
{
    ValueCommand(stream, kGfxCmdSetSRGBWrite, enable ? 1 : 0);
}

void SetWireframe(ThreadedStreamBuffer& stream, bool wireframe)
{
    ValueCommand(stream, kGfxCmdSetWireframe, wireframe ? 1 : 0);
}

// The matrix is copied into the stream, so the caller may change it straight after the call. The
// view and projection matrices take the same path.
void SetWorldMatrix(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix)
{
    MatrixCommand(stream, kGfxCmdSetWorldMatrix, matrix.m_Data);
}

void SetViewMatrix(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix)
{
    MatrixCommand(stream, kGfxCmdSetViewMatrix, matrix.m_Data);
}

void SetProjectionMatrix(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix)
{
    MatrixCommand(stream, kGfxCmdSetProjectionMatrix, matrix.m_Data);
}

void SetInstanceScale(ThreadedStreamBuffer& stream, float scale)
{
    Id(stream, kGfxCmdSetInstanceScale);
    Value32<float>(stream, scale);
}

void SetNormalizeAndFlip(ThreadedStreamBuffer& stream, int normalization, bool backface)
{
    Id(stream, kGfxCmdSetNormalizeAndFlip);
    Item(stream, GfxCmdNormalizeAndFlip{normalization, backface ? 1 : 0});
}

void SetFixedLighting(ThreadedStreamBuffer& stream, bool on, bool separateSpecular, int colorMaterial)
{
    Id(stream, kGfxCmdSetFixedLighting);
    // The flags become single bytes, and the two bytes after them are written as 0, so that the
    // integer behind them falls on a multiple of 4 with no undefined padding in the stream.
    Item(stream, GfxCmdFixedLighting{(uint8_t)on, (uint8_t)separateSpecular, {0, 0}, colorMaterial});
}

// Returns the offset of the record from the start of the buffer, past the identifier, so that the
// values can be found again later. As the first command of an empty recording it returns 4. All
// four colours have to point to four floats.
uint32_t SetMaterial(ThreadedStreamBuffer& stream, const float ambient[4], const float diffuse[4],
                     const float specular[4], const float emissive[4], float shininess)
{
    Id(stream, kGfxCmdSetMaterial);
    GfxCmdMaterial record;
    std::memcpy(record.ambient, ambient, sizeof(record.ambient));
    std::memcpy(record.diffuse, diffuse, sizeof(record.diffuse));
    std::memcpy(record.specular, specular, sizeof(record.specular));
    std::memcpy(record.emissive, emissive, sizeof(record.emissive));
    record.shininess = shininess;
    void* item = stream.GetWriteDataPointer(sizeof(record), 4);
    // 0 means that no record was written. In a recording no real record starts there, because its
    // identifier comes first.
    if (item == nullptr)
        return 0;
    std::memcpy(item, &record, sizeof(record));
    return (uint32_t)(static_cast<char*>(item) - stream.GetBuffer());
}

// Returns the offset of the four floats under the same rule as SetMaterial, with 0 for none
// written.
uint32_t SetColor(ThreadedStreamBuffer& stream, const float color[4])
{
    Id(stream, kGfxCmdSetColor);
    void* item = stream.GetWriteDataPointer(4 * sizeof(float), 4);
    if (item == nullptr)
        return 0;
    std::memcpy(item, color, 4 * sizeof(float));
    return (uint32_t)(static_cast<char*>(item) - stream.GetBuffer());
}

void SetViewport(ThreadedStreamBuffer& stream, int x, int y, int width, int height)
{
    Id(stream, kGfxCmdSetViewport);
    Item(stream, GfxCmdRect{x, y, width, height});
}

void SetScissorRect(ThreadedStreamBuffer& stream, int x, int y, int width, int height)
{
    Id(stream, kGfxCmdSetScissorRect);
    Item(stream, GfxCmdRect{x, y, width, height});
}

void DisableScissor(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdDisableScissor);
}

// The combiners object must not be null, as its stage count is read here. The worker stores the
// device's set into it when the command runs.
void CreateTextureCombiners(ThreadedStreamBuffer& stream, ClientTextureCombiners* combiners,
                            bool vertexColorOrLighting, bool addSpecular)
{
    PointerCommand(stream, kGfxCmdCreateTextureCombiners, combiners);
    Item(stream, GfxCmdCombinerFlags{combiners->stageCount, (uint8_t)vertexColorOrLighting, (uint8_t)addSpecular,
                                     {0, 0}});
}

// The worker frees the record together with its copy of the stages, so the client must not touch
// it once this command is written.
void DeleteTextureCombiners(ThreadedStreamBuffer& stream, ClientTextureCombiners* combiners)
{
    PointerCommand(stream, kGfxCmdDeleteTextureCombiners, combiners);
}

// Both arrays need one entry for each stage of the combiners. The count is not written into the
// stream: a reader has to take it from the combiners object, whose count therefore must not change
// while the command waits.
void SetTextureCombiners(ThreadedStreamBuffer& stream, ClientTextureCombiners* combiners,
                         const TextureStageRecord* stages, const Vector4f* stageColors)
{
    PointerCommand(stream, kGfxCmdSetTextureCombiners, combiners);
    // A negative count is taken as none. With two stages, two texture records follow at alignment
    // 8 and then 32 bytes of colours at alignment 4.
    uint32_t count = (uint32_t)std::max(combiners->stageCount, 0);
    Bytes(stream, stages, count * (uint32_t)sizeof(TextureStageRecord), 8);
    Bytes(stream, stageColors, count * (uint32_t)sizeof(Vector4f), 4);
    stream.WriteSubmitData();
}

void SetTexture(ThreadedStreamBuffer& stream, ShaderType stage, int unit, int samplerUnit, TextureID texture,
                TextureDimension dimension, float bias)
{
    Id(stream, kGfxCmdSetTexture);
    Item(stream, GfxCmdSetTexture{stage, unit, samplerUnit, 0, TextureField(texture), dimension, bias});
}

void SetTextureParams(ThreadedStreamBuffer& stream, TextureID texture, TextureDimension dimension, int filter,
                      TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int further)
{
    Id(stream, kGfxCmdSetTextureParams);
    Item(stream, GfxCmdTextureParams{TextureField(texture), dimension, filter, (int32_t)wrap, anisoLevel,
                                     (uint8_t)hasMipMap, {0, 0, 0}, further});
    stream.WriteSubmitData();
}

void SetTextureTransform(ThreadedStreamBuffer& stream, int unit, TextureDimension dimension, TexGenMode texGen,
                         bool identity, const float matrix[16])
{
    Id(stream, kGfxCmdSetTextureTransform);
    GfxCmdTextureTransform record = {unit, dimension, texGen, (uint8_t)identity, {0, 0, 0}, {}};
    // The matrix is copied even when identity is set, so the pointer has to name 16 floats in that
    // case too.
    std::memcpy(record.matrix, matrix, sizeof(record.matrix));
    Item(stream, record);
}

// The text itself goes into the stream, so the caller may free the name after the call.
void SetTextureName(ThreadedStreamBuffer& stream, TextureID texture, const char* name)
{
    if (name == nullptr)
        name = "";
    // Counts the terminating zero: "wood" is written with length 5, and a null name becomes the
    // empty text with length 1.
    uint32_t length = (uint32_t)std::strlen(name) + 1;
    Id(stream, kGfxCmdSetTextureName);
    Item(stream, GfxCmdTextureName{TextureField(texture), (int32_t)length, 0});
    Bytes(stream, name, length, 1);
}

void SetRendererProperties(ThreadedStreamBuffer& stream, const RendererPropertyList& properties)
{
    // A missing array counts as empty whatever its count says, so the counts written always match
    // the bytes that follow. Three values, for example, are followed by 12 bytes.
    int32_t entries = properties.entries != nullptr ? std::max(properties.entryCount, 0) : 0;
    int32_t values = properties.values != nullptr ? std::max(properties.valueCount, 0) : 0;
    Id(stream, kGfxCmdSetRendererProperties);
    Item(stream, GfxCmdPropertyCounts{entries, values});
    Bytes(stream, properties.entries, (uint32_t)entries * (uint32_t)sizeof(RendererPropertyEntry), 4);
    Bytes(stream, properties.values, (uint32_t)values * (uint32_t)sizeof(float), 4);
}

// The source goes over as a pointer and so do both places for the answer. The caller has to keep
// all three alive until the worker has made the program.
void CreateGpuProgram(ThreadedStreamBuffer& stream, const char* source, GpuProgramCreateResult& output,
                      GpuProgram** result)
{
    *result = nullptr;
    // The result was set to null before this point. Done after publishing, that could wipe out the
    // program the worker had already stored.
    Id(stream, kGfxCmdCreateGpuProgram);
    Item(stream, GfxCmdCreateGpuProgram{source, &output, result});
    stream.WriteSubmitData();
}

// Programs and parameter lists are the device's own objects and go over as pointers, so they must
// exist already; only the parameter buffers are copied. The record carries the size of each
// buffer, which tells a reader how many bytes belong to which stage.
void SetShaders(ThreadedStreamBuffer& stream, GpuProgram* const programs[kShaderTypeCount],
                const GpuProgramParamList* const params[kShaderTypeCount],
                const uint8_t* const paramBuffers[kShaderTypeCount], const int32_t bufferSizes[kShaderTypeCount])
{
    GfxCmdShaders record = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        record.programs[stage] = programs[stage];
        record.params[stage] = params[stage];
        // A stage without a buffer gets size 0, even if the caller passed another size for it.
        record.bufferSizes[stage] = paramBuffers[stage] != nullptr ? std::max(bufferSizes[stage], 0) : 0;
    }
    Id(stream, kGfxCmdSetShaders);
    Item(stream, record);
    // The buffers follow in stage order and empty ones leave no trace. With sizes 64, 0 and 32 in
    // the first three stages, the third stage's bytes come directly after the first's.
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        if (record.bufferSizes[stage] > 0)
            Bytes(stream, paramBuffers[stage], (uint32_t)record.bufferSizes[stage], 1);
}

// Takes the device's program itself, so the creation of that program must have finished before
// this is written.
void CreateShaderParameters(ThreadedStreamBuffer& stream, GpuProgram* program, FogMode fogMode)
{
    Id(stream, kGfxCmdCreateShaderParameters);
    Item(stream, GfxCmdShaderParameters{program, fogMode, 0});
    stream.WriteSubmitData();
}

// Not published here, so it goes out with a later command. The commands written earlier that use
// the variant are read first.
void DestroySubProgram(ThreadedStreamBuffer& stream, Glintmark::SubProgram* subProgram)
{
    PointerCommand(stream, kGfxCmdDestroySubProgram, subProgram);
}

void DeclareConstantBuffer(ThreadedStreamBuffer& stream, int id, int size)
{
    Id(stream, kGfxCmdDeclareConstantBuffer);
    Value32<int32_t>(stream, id);
    Value32<int32_t>(stream, size);
}

void DisableLights(ThreadedStreamBuffer& stream, int firstLight)
{
    ValueCommand(stream, kGfxCmdDisableLights, firstLight);
}

// The light's index comes first as a value of its own, then the whole light is copied.
void SetLight(ThreadedStreamBuffer& stream, int light, const GfxVertexLight& data)
{
    Id(stream, kGfxCmdSetLight);
    Value32<int32_t>(stream, light);
    Item(stream, data);
}

void SetAmbient(ThreadedStreamBuffer& stream, const float ambient[4])
{
    Id(stream, kGfxCmdSetAmbient);
    Vector4(stream, ambient);
}

// Returns where the fog values lie in the buffer, or 0 when they could not be written. An offset
// of this kind is what ClientCommandStream keeps as fogCommandPosition, whose negative values
// stand for fog that is untouched or disabled.
uint32_t EnableFog(ThreadedStreamBuffer& stream, const GfxFogParams& fog)
{
    Id(stream, kGfxCmdEnableFog);
    void* item = stream.GetWriteDataPointer(sizeof(GfxFogParams), 4);
    if (item == nullptr)
        return 0;
    std::memcpy(item, &fog, sizeof(fog));
    return (uint32_t)(static_cast<char*>(item) - stream.GetBuffer());
}

void DisableFog(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdDisableFog);
}

void BeginSkinning(ThreadedStreamBuffer& stream, int jobCount)
{
    ValueCommand(stream, kGfxCmdBeginSkinning, jobCount);
}

// Copies kSkinJobSize bytes of the job itself. Memory that the job points to is not copied and has
// to last until the worker has skinned the mesh. The destination goes over as a cell, whose device
// buffer the worker looks up.
void SkinMesh(ThreadedStreamBuffer& stream, const SkinJob& job, ClientVBOCell* destination)
{
    Id(stream, kGfxCmdSkinMesh);
    Bytes(stream, &job, kSkinJobSize, 8);
    Pointer(stream, destination);
    stream.WriteSubmitData();
}

void EndSkinning(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdEndSkinning);
}

// Opens a batch that StaticBatchMesh fills and EndStaticBatching closes. Neither this command nor
// the meshes are published on their own; at the latest the end command sends them all.
void BeginStaticBatching(ThreadedStreamBuffer& stream, const VertexChannelMap& channels, GfxPrimitiveType topology)
{
    Id(stream, kGfxCmdBeginStaticBatching);
    Item(stream, GfxCmdStaticBatchBegin{channels, topology});
}

void StaticBatchMesh(ThreadedStreamBuffer& stream, uint32_t firstVertex, uint32_t vertexCount,
                     const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount)
{
    Id(stream, kGfxCmdStaticBatchMesh);
    // The index description is copied with its pointer, not with the indices, so the index array
    // has to stay unchanged until the batch has been read.
    Item(stream, GfxCmdStaticBatchMesh{(int32_t)firstVertex, (int32_t)vertexCount, indices, (int32_t)firstIndexByte,
                                       (int32_t)indexCount});
}

void EndStaticBatching(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const Matrix4x4f& matrix, TransformType type,
                       int sourceChannels)
{
    // The matrix starts empty and is filled on the next line, because an array field cannot be
    // initialised from a pointer.
    GfxCmdStaticBatchEnd record = {vbo, {}, (int32_t)type, sourceChannels};
    std::memcpy(record.matrix, matrix.m_Data, sizeof(record.matrix));
    Id(stream, kGfxCmdEndStaticBatching);
    Item(stream, record);
    stream.WriteSubmitData();
}

// The counts widen to 64 bits in the record, as they come in as size_t. The zeros fill fields that
// carry nothing.
void BeginDynamicBatching(ThreadedStreamBuffer& stream, const VertexChannelMap& channels, uint32_t channelMask,
                          size_t vertexCount, size_t indexCount, GfxPrimitiveType topology)
{
    Id(stream, kGfxCmdBeginDynamicBatching);
    Item(stream, GfxCmdDynamicBatchBegin{channels, channelMask, 0, (int64_t)vertexCount, (int64_t)indexCount, topology,
                                         0});
}

// The matrix is copied, but vertices and indices stay in the caller's memory and are named by
// pointer. They have to remain valid until the worker has read this mesh, which may be well after
// the call returns.
void DynamicBatchMesh(ThreadedStreamBuffer& stream, const Matrix4x4f& matrix, const VertexBufferData& vertices,
                      uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                      uint32_t firstIndexByte, uint32_t indexCount)
{
    GfxCmdDynamicBatchMesh record = {{}, vertices, (int32_t)firstVertex, (int32_t)vertexCount, indices,
                                     (int32_t)firstIndexByte, (int32_t)indexCount};
    std::memcpy(record.matrix, matrix.m_Data, sizeof(record.matrix));
    Id(stream, kGfxCmdDynamicBatchMesh);
    Item(stream, record);
    stream.WriteSubmitData();
}

// Copies the matrix and the colour. The sprite's vertices and indices go over as pointers and must
// outlive the command.
void DynamicBatchSprite(ThreadedStreamBuffer& stream, const Matrix4x4f* matrix, const SpriteVertex* vertices,
                        int vertexCount, const uint16_t* indices, int indexCount, ColorRGBA32 color)
{
    GfxCmdDynamicBatchSprite record = {{}, vertices, vertexCount, 0, indices, indexCount, 0};
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    // A null matrix means that the vertices need no transform, so the identity is written. The
    // record then has the same form for both cases.
    std::memcpy(record.matrix, matrix != nullptr ? matrix->m_Data : identity.m_Data, sizeof(record.matrix));
    // Copies the colour's bytes as they lie in memory, without converting them to a number.
    std::memcpy(&record.color, &color, sizeof(record.color));
    Id(stream, kGfxCmdDynamicBatchSprite);
    Item(stream, record);
    stream.WriteSubmitData();
}

void EndDynamicBatching(ThreadedStreamBuffer& stream, TransformType type)
{
    Id(stream, kGfxCmdEndDynamicBatching);
    Value32<int32_t>(stream, (int32_t)type);
    stream.WriteSubmitData();
}

void AddBatchingStats(ThreadedStreamBuffer& stream, int triangles, int vertices, int drawCalls)
{
    Id(stream, kGfxCmdAddBatchingStats);
    Item(stream, GfxCmdBatchingStats{triangles, vertices, drawCalls});
}

// The worker stores the device's surface into the client object when the command runs; until then
// the object's deviceSurface is null. Later commands can name the client object at once, since
// they are read after this one.
void CreateRenderColorSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* surface, TextureID texture,
                              int width, int height, int samples, TextureDimension dimension,
                              RenderTextureFormat format, uint32_t createFlags, int further)
{
    PointerCommand(stream, kGfxCmdCreateRenderColorSurface, surface);
    Item(stream, GfxCmdColorSurface{TextureField(texture), width, height, samples, dimension, format, createFlags,
                                    further, 0});
}

void CreateRenderDepthSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* surface, TextureID texture,
                              int width, int height, int samples, TextureDimension dimension,
                              DepthBufferFormat format, uint32_t createFlags)
{
    PointerCommand(stream, kGfxCmdCreateRenderDepthSurface, surface);
    Item(stream, GfxCmdDepthSurface{TextureField(texture), width, height, samples, dimension, format, createFlags});
}

// The worker reaches the device's surface through the client object, so the client must not free
// that object when it writes this command.
void DestroyRenderSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* surface)
{
    PointerCommand(stream, kGfxCmdDestroyRenderSurface, surface);
}

void DiscardContents(ThreadedStreamBuffer& stream, ClientRenderSurface* surface)
{
    PointerCommand(stream, kGfxCmdDiscardContents, surface);
}

namespace
{
// Fills the record that both SetRenderTargets functions share. The caller's array is copied, the
// surfaces are not.
GfxCmdRenderTargets RenderTargets(int colorCount, ClientRenderSurface* const* colors, ClientRenderSurface* depth,
                                  int mipLevel, CubemapFace face)
{
    GfxCmdRenderTargets record = {};
    // At most four colours are taken. With two given, the other two entries stay null from the
    // initialisation above, and a null array leaves all four null.
    for (int i = 0; i < 4 && i < colorCount && colors != nullptr; ++i)
        record.colors[i] = colors[i];
    record.depth = depth;
    record.colorCount = colorCount;
    record.mipLevel = mipLevel;
    record.face = face;
    return record;
}
} // namespace

void SetRenderTargets(ThreadedStreamBuffer& stream, int colorCount, ClientRenderSurface* const* colors,
                      ClientRenderSurface* depth, int mipLevel, CubemapFace face)
{
    Id(stream, kGfxCmdSetRenderTargets);
    Item(stream, RenderTargets(colorCount, colors, depth, mipLevel, face));
    stream.WriteSubmitData();
}

// Writes the same record as SetRenderTargets and puts the flags behind it as a separate value.
void SetRenderTargetsWithFlags(ThreadedStreamBuffer& stream, int colorCount, ClientRenderSurface* const* colors,
                               ClientRenderSurface* depth, int mipLevel, CubemapFace face, uint32_t flags)
{
    Id(stream, kGfxCmdSetRenderTargetsWithFlags);
    Item(stream, RenderTargets(colorCount, colors, depth, mipLevel, face));
    Value32<uint32_t>(stream, flags);
    stream.WriteSubmitData();
}

void ResolveColorSurface(ThreadedStreamBuffer& stream, ClientRenderSurface* source, ClientRenderSurface* destination)
{
    PointerCommand(stream, kGfxCmdResolveColorSurface, source);
    Pointer(stream, destination);
}

void ResolveDepthIntoTexture(ThreadedStreamBuffer& stream, ClientRenderSurface* color, ClientRenderSurface* depth)
{
    Id(stream, kGfxCmdResolveDepthIntoTexture);
    Item(stream, GfxCmdSurfacePair{color, depth});
}

void SetSurfaceFlags(ThreadedStreamBuffer& stream, ClientRenderSurface* surface, uint32_t flags, uint32_t keepMask)
{
    Id(stream, kGfxCmdSetSurfaceFlags);
    Item(stream, GfxCmdSurfaceFlags{surface, flags, keepMask});
}

// Writes a header with the size and then the pixels. The data is copied through BulkData, unlike
// the batching commands, which pass pointers.
void UploadTexture2D(ThreadedStreamBuffer& stream, TextureID texture, TextureDimension dimension, const uint8_t* data,
                     int dataSize, int width, int height, TextureFormat format, int mipCount, uint32_t uploadFlags,
                     int skipMipLevels, int usageMode, int colorSpace)
{
    // Null data or a negative size gives size 0. The header and an empty piece of bulk data are
    // still written, so a reader can take the same steps for every upload.
    uint32_t size = data != nullptr ? BulkSize(dataSize) : 0;
    Id(stream, kGfxCmdUploadTexture2D);
    Item(stream, GfxCmdUploadTexture2D{TextureField(texture), dimension, (int32_t)size, width, height, (int32_t)format,
                                       mipCount, uploadFlags, skipMipLevels, usageMode, colorSpace});
    BulkData(stream, data, size);
}

void UploadTextureSubData2D(ThreadedStreamBuffer& stream, TextureID texture, const uint8_t* data, int dataSize,
                            int mipLevel, int x, int y, int width, int height, TextureFormat format, int colorSpace)
{
    uint32_t size = data != nullptr ? BulkSize(dataSize) : 0;
    Id(stream, kGfxCmdUploadTextureSubData2D);
    Item(stream, GfxCmdUploadTextureSubData2D{TextureField(texture), (int32_t)size, mipLevel, x, y, width, height,
                                              (int32_t)format, colorSpace});
    BulkData(stream, data, size);
}

void UploadTextureCube(ThreadedStreamBuffer& stream, TextureID texture, const uint8_t* data, int dataSize,
                       int faceDataSize, int size, TextureFormat format, int mipCount, uint32_t uploadFlags,
                       int colorSpace)
{
    // The byte count has its own name here, because size is a property of the texture and goes
    // into the record unchanged.
    uint32_t bytes = data != nullptr ? BulkSize(dataSize) : 0;
    Id(stream, kGfxCmdUploadTextureCube);
    Item(stream, GfxCmdUploadTextureCube{TextureField(texture), (int32_t)bytes, faceDataSize, size, (int32_t)format,
                                         mipCount, uploadFlags, colorSpace, 0});
    BulkData(stream, data, bytes);
}

void UploadTexture3D(ThreadedStreamBuffer& stream, TextureID texture, const uint8_t* data, int dataSize, int width,
                     int height, int depth, TextureFormat format, int mipCount, uint32_t uploadFlags)
{
    uint32_t size = data != nullptr ? BulkSize(dataSize) : 0;
    Id(stream, kGfxCmdUploadTexture3D);
    Item(stream, GfxCmdUploadTexture3D{TextureField(texture), (int32_t)size, width, height, depth, (int32_t)format,
                                       mipCount, uploadFlags, 0});
    BulkData(stream, data, size);
}

void DeleteTexture(ThreadedStreamBuffer& stream, TextureID texture)
{
    Id(stream, kGfxCmdDeleteTexture);
    Item(stream, TextureField(texture));
}

void Spare110(ThreadedStreamBuffer& stream, int64_t first, int a, int b, int c, int d, int e, int32_t result[2])
{
    // Both results are preset before the command is published; afterwards they belong to the
    // worker, and setting them could destroy its answer. The array has to live until then.
    result[0] = 1;
    result[1] = 1;
    Id(stream, kGfxCmdSpare110);
    Item(stream, GfxCmdSpare110{first, {a, b, c, d, e}, 0, result});
    stream.WriteSubmitData();
}

void Spare111(ThreadedStreamBuffer& stream, TextureID texture, int a, int b, int c, const void* data, int dataSize,
              int last)
{
    uint32_t size = data != nullptr ? BulkSize(dataSize) : 0;
    Id(stream, kGfxCmdSpare111);
    Item(stream, GfxCmdSpare111{(int64_t)texture, {a, b, c}, (int32_t)size, last, 0});
    // Unlike the texture uploads, this writes nothing at all behind the header when there is no
    // data. A reader has to test the size before it looks for any.
    if (size != 0)
        BulkData(stream, data, size);
}

void BeginFrame(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdBeginFrame);
}

void EndFrame(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdEndFrame);
}

void PresentFrame(ThreadedStreamBuffer& stream, bool signal, const GfxCmdPresentRegion* region, int presentNumber)
{
    Id(stream, kGfxCmdPresentFrame);
    // The second flag tells a reader whether a region follows. Without one the command ends after
    // this record.
    Item(stream, GfxCmdPresent{(uint8_t)signal, (uint8_t)(region != nullptr), {0, 0}, presentNumber});
    if (region != nullptr)
        Item(stream, *region);
    stream.WriteSubmitData();
}

void FinishRendering(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdFinishRendering);
    stream.WriteSubmitData();
}

void InsertCPUFence(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdInsertCPUFence);
    stream.WriteSubmitData();
}

// Publishes, which also sends the normal, colour and texture coordinates written since the last
// publish. Those must therefore come before the vertex they belong to.
void ImmediateVertex(ThreadedStreamBuffer& stream, float x, float y, float z)
{
    Id(stream, kGfxCmdImmediateVertex);
    Item(stream, GfxCmdVector3{x, y, z});
    stream.WriteSubmitData();
}

// Waits in the stream for the next vertex, as do the colour and the texture coordinates.
void ImmediateNormal(ThreadedStreamBuffer& stream, float x, float y, float z)
{
    Id(stream, kGfxCmdImmediateNormal);
    Item(stream, GfxCmdVector3{x, y, z});
}

void ImmediateColor(ThreadedStreamBuffer& stream, float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    Id(stream, kGfxCmdImmediateColor);
    Vector4(stream, color);
}

void ImmediateTexCoordAll(ThreadedStreamBuffer& stream, float x, float y, float z)
{
    Id(stream, kGfxCmdImmediateTexCoordAll);
    Item(stream, GfxCmdVector3{x, y, z});
}

void ImmediateTexCoord(ThreadedStreamBuffer& stream, int unit, float x, float y, float z)
{
    Id(stream, kGfxCmdImmediateTexCoord);
    Item(stream, GfxCmdTexCoord{unit, x, y, z});
}

void ImmediateBegin(ThreadedStreamBuffer& stream, GfxPrimitiveType type)
{
    Id(stream, kGfxCmdImmediateBegin);
    Value32<int32_t>(stream, type);
    stream.WriteSubmitData();
}

void ImmediateEnd(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdImmediateEnd);
    stream.WriteSubmitData();
}

// The worker writes the pixels and the result into the caller's memory. Both have to stay valid
// until the command has run, and the result means nothing before that.
void CaptureScreenshot(ThreadedStreamBuffer& stream, int x, int y, int width, int height, uint8_t* rgba32,
                       uint8_t* result)
{
    *result = 0;
    Id(stream, kGfxCmdCaptureScreenshot);
    Item(stream, GfxCmdCaptureScreenshot{x, y, width, height, rgba32, result});
    stream.WriteSubmitData();
}

// The image description goes over by address, so the object and its pixels must outlive the
// command. The result is cleared before publishing, for the worker alone may set it afterwards.
void ReadbackImage(ThreadedStreamBuffer& stream, ImageDescription& image, int x, int y, int width, int height,
                   int destX, int destY, uint8_t* result)
{
    *result = 0;
    Id(stream, kGfxCmdReadbackImage);
    Item(stream, GfxCmdReadbackImage{&image, x, y, width, height, destX, destY, result});
    stream.WriteSubmitData();
}

void GrabIntoRenderTexture(ThreadedStreamBuffer& stream, ClientRenderSurface* color, ClientRenderSurface* depth,
                           int x, int y, int width, int height)
{
    Id(stream, kGfxCmdGrabIntoRenderTexture);
    Item(stream, GfxCmdGrab{color, depth, x, y, width, height});
    stream.WriteSubmitData();
}

void Spare143(ThreadedStreamBuffer& stream, int64_t value)
{
    Id(stream, kGfxCmdSpare143);
    Value64(stream, value);
    stream.WriteSubmitData();
}

// This and the other statistics commands travel in the stream, so they act between the draws
// written before and after them and not at the moment of the call.
void ResetFrameStats(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdResetFrameStats);
}

void BeginFrameStats(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdBeginFrameStats);
}

void EndFrameStats(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdEndFrameStats);
}

void SaveStats(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdSaveStats);
}

void RestoreStats(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdRestoreStats);
}

void SynchronizeStats(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdSynchronizeStats);
}

void Quit(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdQuit);
    // Nothing needs to follow a quit, so it has to publish itself or it could wait in the stream
    // forever.
    stream.WriteSubmitData();
}

// Published at once, like its counterpart below, so that the change of ownership does not depend
// on some later command.
void GiveUpThreadOwnership(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdGiveUpThreadOwnership);
    stream.WriteSubmitData();
}

void TakeThreadOwnership(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdTakeThreadOwnership);
    stream.WriteSubmitData();
}

// Writes only the pointer and takes no reference. While a recording is made, the reference added
// with ClientCommandStream::AddCalledList keeps the called list alive.
void CallDisplayList(ThreadedStreamBuffer& stream, ThreadedDisplayList* list)
{
    PointerCommand(stream, kGfxCmdDisplayListCall, list);
}

void EndDisplayList(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdDisplayListEnd);
}

// The worker stores the device buffer into the cell when it reads this. The buffer commands that
// follow name the same cell, so they can be written before the device buffer exists.
void CreateVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo)
{
    PublishedPointerCommand(stream, kGfxCmdVBOCreate, vbo);
}

// The cell has to outlive this command, because the worker finds the buffer to delete in it.
void DeleteVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo)
{
    PointerCommand(stream, kGfxCmdVBODelete, vbo);
}

// The whole description is copied, its buffer pointer included. That pointer tells a reader
// whether bytes follow, but the bytes to use are those in the stream.
void UpdateVertexData(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const VertexBufferData& data)
{
    PointerCommand(stream, kGfxCmdVBOUpdateVertexData, vbo);
    Item(stream, data);
    // Without a buffer no bulk data is written, not even an empty piece.
    if (data.buffer != nullptr)
        BulkData(stream, data.buffer, data.bufferSize);
}

void UpdateIndexData(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const IndexBufferData& indices)
{
    // The count is set to 0 when there are no indices, so that the header never promises bytes
    // that do not follow.
    int32_t count = indices.indices != nullptr ? std::max(indices.count, 0) : 0;
    PointerCommand(stream, kGfxCmdVBOUpdateIndexData, vbo);
    Item(stream, GfxCmdVBOIndexData{count, indices.flags});
    // Two bytes for each index: 300 indices make 600 bytes. Called with 0 bytes as well, so a
    // reader always finds this step.
    BulkData(stream, indices.indices, (uint32_t)count * 2u);
}

void DrawVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const VertexChannelMap& channels,
             uint32_t firstIndexByte, uint32_t indexCount, GfxPrimitiveType topology, uint32_t firstVertex,
             uint32_t vertexCount)
{
    Id(stream, kGfxCmdVBODraw);
    Item(stream, GfxCmdVBODraw{vbo, channels, (int32_t)firstIndexByte, (int32_t)indexCount, topology,
                               (int32_t)firstVertex, (int32_t)vertexCount, 0});
    // Sends the draw and all state commands that waited before it.
    stream.WriteSubmitData();
}

// The indices travel with the command, so the caller's array is not needed once the call has
// returned. A null array gives a count of 0 in both the header and the data.
void DrawCustomIndexed(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, const VertexChannelMap& channels,
                       const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
                       uint32_t vertexRangeBegin, uint32_t vertexRangeEnd, uint32_t drawVertexCount)
{
    uint32_t count = indices != nullptr ? indexCount : 0;
    Id(stream, kGfxCmdVBODrawCustomIndexed);
    Item(stream, GfxCmdVBODrawCustomIndexed{vbo, channels, (int32_t)count, topology, (int32_t)vertexRangeBegin,
                                            (int32_t)vertexRangeEnd, (int32_t)drawVertexCount, 0});
    // Always streamed, whatever its size, so a reader need not ask IsStreamedBulkData here. Six
    // indices are 12 bytes.
    StreamedData(stream, indices, count * 2u);
}

void RecreateVBO(ThreadedStreamBuffer& stream, ClientVBOCell* vbo)
{
    PointerCommand(stream, kGfxCmdVBORecreate, vbo);
}

// Sends the bytes the caller wrote while the stream was mapped, with their count in the header.
// Null bytes count as none.
void UnmapVertexStream(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, unsigned streamIndex, const void* bytes,
                       uint32_t byteCount)
{
    uint32_t count = bytes != nullptr ? byteCount : 0;
    Id(stream, kGfxCmdVBOUnmapVertexStream);
    Item(stream, GfxCmdVBOStream{vbo, (int32_t)streamIndex, (int32_t)count});
    StreamedData(stream, bytes, count);
}

void SetVertexStreamMode(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, unsigned streamIndex,
                         VertexStreamMode mode)
{
    Id(stream, kGfxCmdVBOSetVertexStreamMode);
    // Shares its record with UnmapVertexStream, but the last field holds the mode instead of a
    // byte count. Only the identifier tells them apart.
    Item(stream, GfxCmdVBOStream{vbo, (int32_t)streamIndex, (int32_t)mode});
}

void SetIndicesDynamic(ThreadedStreamBuffer& stream, ClientVBOCell* vbo, bool dynamic)
{
    Id(stream, kGfxCmdVBOSetIndicesDynamic);
    Item(stream, GfxCmdVBOFlag{vbo, dynamic ? 1 : 0, 0});
}

void VBOSpare20(ThreadedStreamBuffer& stream, ClientVBOCell* vbo)
{
    PointerCommand(stream, kGfxCmdVBOSpare20, vbo);
}

// Sends a filled chunk: the counts and the stride in the header, then the vertices, then the
// indices. A reader works out the vertex bytes as count times stride, so 100 vertices of 24 bytes
// are 2,400 bytes.
void ReleaseDynamicChunk(ThreadedStreamBuffer& stream, uint32_t channelMask, uint32_t stride, const void* vertices,
                         uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t topology)
{
    Id(stream, kGfxCmdDynamicVBOChunk);
    Item(stream, GfxCmdDynamicChunk{channelMask, stride, (int32_t)vertexCount, (int32_t)indexCount, topology});
    StreamedData(stream, vertices, vertexCount * stride);
    // A chunk without indices has no second block, and a reader has to skip that step when the
    // count is 0.
    if (indexCount != 0)
        StreamedData(stream, indices, indexCount * 2u);
    stream.WriteSubmitData();
}

// Carries the channels only. The vertices and indices are those of the chunk released last, so
// ReleaseDynamicChunk has to come earlier in the stream.
void DrawDynamicChunk(ThreadedStreamBuffer& stream, const VertexChannelMap& channels)
{
    Id(stream, kGfxCmdDynamicVBODrawChunk);
    Item(stream, channels);
    stream.WriteSubmitData();
}

void InsertPluginEvent(ThreadedStreamBuffer& stream, int eventId)
{
    ValueCommand(stream, kGfxCmdInsertPluginEvent, eventId);
}

void ComputeSpare163(ThreadedStreamBuffer& stream, int64_t first, const void* data, int64_t dataSize)
{
    // The size is 0 for null data or a size that is not positive. It is written as 64 bits, yet
    // the data itself is limited to what 32 bits can count.
    uint32_t size = data != nullptr && dataSize > 0 ? (uint32_t)dataSize : 0;
    Id(stream, kGfxCmdComputeSpare163);
    Value64(stream, first);
    Value64(stream, size);
    StreamedData(stream, data, size);
}

void ComputeSpare164(ThreadedStreamBuffer& stream, int64_t first, int64_t second, int64_t third)
{
    Id(stream, kGfxCmdComputeSpare164);
    Value64(stream, first);
    // The third argument goes before the second in the stream, and a reader has to take them in
    // that order.
    Value64(stream, third);
    Value64(stream, second);
    stream.WriteSubmitData();
}

void ComputeSpare165(ThreadedStreamBuffer& stream, int64_t first, int64_t second, int third)
{
    Id(stream, kGfxCmdComputeSpare165);
    Value64(stream, first);
    Value64(stream, second);
    Value32<int32_t>(stream, third);
}

void ComputeSpare166(ThreadedStreamBuffer& stream, int first, int64_t second)
{
    Id(stream, kGfxCmdComputeSpare166);
    Value32<int32_t>(stream, first);
    Value64(stream, second);
}

void ComputeSpare167(ThreadedStreamBuffer& stream, int first, int64_t second)
{
    Id(stream, kGfxCmdComputeSpare167);
    Value32<int32_t>(stream, first);
    Value64(stream, second);
}

void ComputeSpare168(ThreadedStreamBuffer& stream)
{
    Bare(stream, kGfxCmdComputeSpare168);
}

// The code is copied into the stream. The program object is only named, for the worker to store
// the device's program in, and must stay until that is done.
void CreateComputeProgram(ThreadedStreamBuffer& stream, ClientComputeProgram* program, const uint8_t* code,
                          size_t codeSize)
{
    uint32_t size = code != nullptr ? (uint32_t)codeSize : 0;
    PointerCommand(stream, kGfxCmdCreateComputeProgram, program);
    Value64(stream, size);
    StreamedData(stream, code, size);
}

void DestroyComputeProgram(ThreadedStreamBuffer& stream, ClientComputeProgram* program)
{
    PointerCommand(stream, kGfxCmdDestroyComputeProgram, program);
}

namespace
{
// Writes the count and then one pointer for each buffer. The array is read here and may be reused,
// but the buffer objects themselves have to last. A null array or a negative count still writes
// the command, with count 0.
void ComputeBufferList(ThreadedStreamBuffer& stream, GfxCommandId id, int count, ClientComputeBuffer* const* buffers)
{
    count = buffers != nullptr ? std::max(count, 0) : 0;
    Id(stream, id);
    Value32<int32_t>(stream, count);
    for (int i = 0; i < count; ++i)
        Pointer(stream, buffers[i]);
}
} // namespace

void CreateComputeConstantBuffers(ThreadedStreamBuffer& stream, int count, ClientComputeBuffer* const* buffers)
{
    ComputeBufferList(stream, kGfxCmdCreateComputeConstantBuffers, count, buffers);
}

void DestroyComputeConstantBuffers(ThreadedStreamBuffer& stream, int count, ClientComputeBuffer* const* buffers)
{
    ComputeBufferList(stream, kGfxCmdDestroyComputeConstantBuffers, count, buffers);
}

void ComputeSpare173(ThreadedStreamBuffer& stream, int64_t first, int64_t second, int64_t third, int fourth)
{
    Id(stream, kGfxCmdComputeSpare173);
    Value64(stream, first);
    Value64(stream, second);
    Value64(stream, third);
    Value32<int32_t>(stream, fourth);
}

void ComputeSpare174(ThreadedStreamBuffer& stream, int64_t value)
{
    // Zero writes no command at all, so a reader never meets this identifier with the value 0.
    if (value == 0)
        return;
    Id(stream, kGfxCmdComputeSpare174);
    Value64(stream, value);
}

// Writes the count and one shared value, then a pointer and three integers for each buffer, then
// the data's size and its bytes. For two buffers that makes two such groups before the size.
void ComputeSpare175(ThreadedStreamBuffer& stream, ClientComputeBuffer* const* buffers, int count, int third,
                     const int* firstValues, const int* secondValues, const int* thirdValues, const void* data,
                     int64_t dataSize)
{
    // Returns before the identifier is written, since a command cut off after it would make a
    // reader take the next command for its data.
    if (count <= 0 || buffers == nullptr)
        return;
    uint32_t size = data != nullptr && dataSize > 0 ? (uint32_t)dataSize : 0;
    Id(stream, kGfxCmdComputeSpare175);
    Value32<int32_t>(stream, count);
    Value32<int32_t>(stream, third);
    for (int i = 0; i < count; ++i)
    {
        Pointer(stream, buffers[i]);
        // Each value array may be missing on its own. Zeros take its place, so every group keeps
        // the same length.
        Value32<int32_t>(stream, firstValues != nullptr ? firstValues[i] : 0);
        Value32<int32_t>(stream, secondValues != nullptr ? secondValues[i] : 0);
        Value32<int32_t>(stream, thirdValues != nullptr ? thirdValues[i] : 0);
    }
    Value64(stream, size);
    StreamedData(stream, data, size);
}

// Writes four tables one after the other, each led by its own count, so that a reader can walk
// them without any other size. Empty tables still write their 0.
void ComputeSpare176(ThreadedStreamBuffer& stream, const ComputeSpareTables& tables)
{
    // A table whose main array is null counts as empty, as does one with a negative count.
    auto count = [](int32_t n, const void* a) { return a != nullptr ? std::max(n, 0) : 0; };
    Id(stream, kGfxCmdComputeSpare176);
    int32_t first = count(tables.firstCount, tables.firstPointers);
    Value32<int32_t>(stream, first);
    for (int32_t i = 0; i < first; ++i)
    {
        Pointer(stream, (const void*)tables.firstPointers[i]);
        // The pointers decide how long this table is; a missing array of values only turns the
        // values into zeros.
        Value32<int32_t>(stream, tables.firstValues != nullptr ? tables.firstValues[i] : 0);
    }
    int32_t second = count(tables.secondCount, tables.secondValues);
    Value32<int32_t>(stream, second);
    // Needs no null test, because the count is already 0 when this array is missing.
    for (int32_t i = 0; i < second; ++i)
        Value32<int32_t>(stream, tables.secondValues[i]);
    int32_t third = count(tables.thirdCount, tables.thirdPointers);
    Value32<int32_t>(stream, third);
    for (int32_t i = 0; i < third; ++i)
    {
        Pointer(stream, (const void*)tables.thirdPointers[i]);
        Value32<int32_t>(stream, tables.thirdValues != nullptr ? tables.thirdValues[i] : 0);
    }
    int32_t fourth = count(tables.fourthCount, tables.fourthFirstPointers);
    Value32<int32_t>(stream, fourth);
    for (int32_t i = 0; i < fourth; ++i)
    {
        Pointer(stream, (const void*)tables.fourthFirstPointers[i]);
        // The second pointer of an entry may be missing as a whole array; null is written so that
        // the entry keeps its length.
        Pointer(stream, tables.fourthSecondPointers != nullptr ? (const void*)tables.fourthSecondPointers[i] : nullptr);
        Value32<int32_t>(stream, tables.fourthValues != nullptr ? tables.fourthValues[i] : 0);
    }
}

void ComputeSpare177(ThreadedStreamBuffer& stream, const void* pointer, int a, int b, int c)
{
    // Without a pointer there is no command, not even an identifier.
    if (pointer == nullptr)
        return;
    PointerCommand(stream, kGfxCmdComputeSpare177, pointer);
    Value32<int32_t>(stream, a);
    Value32<int32_t>(stream, b);
    Value32<int32_t>(stream, c);
}

void ComputeSpare178(ThreadedStreamBuffer& stream, int a, int b, int c)
{
    Id(stream, kGfxCmdComputeSpare178);
    Value32<int32_t>(stream, a);
    Value32<int32_t>(stream, b);
    Value32<int32_t>(stream, c);
}

void ComputeSpare179(ThreadedStreamBuffer& stream, int a, int64_t b, int c)
{
    Id(stream, kGfxCmdComputeSpare179);
    Value32<int32_t>(stream, a);
    Value64(stream, b);
    Value32<int32_t>(stream, c);
}

void SetStereoTarget(ThreadedStreamBuffer& stream, int eye)
{
    ValueCommand(stream, kGfxCmdSetStereoTarget, eye);
}

void Spare182(ThreadedStreamBuffer& stream, int value)
{
    Id(stream, kGfxCmdSpare182);
    Value32<int32_t>(stream, value);
    stream.WriteSubmitData();
}

void DeleteGPUSkinningInfo(ThreadedStreamBuffer& stream, GPUSkinningInfo* info)
{
    PublishedPointerCommand(stream, kGfxCmdDeleteGPUSkinningInfo, info);
}

void SkinOnGPU(ThreadedStreamBuffer& stream, GPUSkinningInfo* info, ClientVBOCell* destination, bool lastThisFrame)
{
    PointerCommand(stream, kGfxCmdSkinOnGPU, info);
    Pointer(stream, destination);
    // One byte without alignment, directly behind the pointer. A reader has to align again before
    // the next identifier.
    stream.WriteValueType<uint8_t>(lastThisFrame ? 1 : 0, 1);
    stream.WriteSubmitData();
}

// Vertices and weights are passed as pointers, not copied. Both arrays have to stay valid and
// unchanged until the worker has read the command.
void UpdateSkinSourceData(ThreadedStreamBuffer& stream, GPUSkinningInfo* info, const void* vertices,
                          const BoneInfluence* weights, bool dirty)
{
    PointerCommand(stream, kGfxCmdUpdateSkinSourceData, info);
    Pointer(stream, vertices);
    Pointer(stream, weights);
    stream.WriteValueType<uint8_t>(dirty ? 1 : 0, 1);
    stream.WriteSubmitData();
}

// The poses, unlike the skin source data, are copied, so the caller may change them at once. Each
// matrix takes 64 bytes, so 20 bones add 1,280.
void UpdateSkinBonePoses(ThreadedStreamBuffer& stream, GPUSkinningInfo* info, int boneCount,
                         const Matrix4x4f* poses)
{
    int32_t count = poses != nullptr ? std::max(boneCount, 0) : 0;
    PointerCommand(stream, kGfxCmdUpdateSkinBonePoses, info);
    Value32<int32_t>(stream, count);
    Bytes(stream, poses, (uint32_t)count * (uint32_t)sizeof(Matrix4x4f), 4);
    stream.WriteSubmitData();
}

// Asks the worker for its capabilities and blocks until they are there. The answer comes back in
// the stream's own memory: the command reserves a block that begins with a length, and the worker
// writes its bytes behind that length. It must not be called where nobody reads the stream,
// because the wait has no time limit.
void RequestCapabilities(ThreadedStreamBuffer& stream, dynamic_array<uint8_t>& reply)
{
    const uint32_t requested = kGfxCapabilitiesRequestSize;
    Id(stream, kGfxCmdCapabilitiesReply);
    Value32<int32_t>(stream, (int32_t)requested);
    // Room for the 4-byte length and the requested bytes rounded up to a multiple of 4: a request
    // of 10 gives 17, cut down to 16, which is 4 and 12.
    uint8_t* block = static_cast<uint8_t*>(stream.GetWriteDataPointer((requested + 7) & ~3u, 4));
    reply.clear();
    // With no room in the stream there is nobody to wait for; the reply stays empty.
    if (block == nullptr)
        return;
    std::atomic_ref<int32_t> answered(*reinterpret_cast<int32_t*>(block));
    // The marker for "no answer yet" has to be stored before the command is published. Stored
    // later, it could overwrite the worker's length and the loop below would never end.
    answered.store(-1, std::memory_order_relaxed);
    stream.WriteSubmitData();
    // The answering side has no completion signal to give: poll.
    int32_t length;
    // The acquire makes the answer's bytes visible together with its length, provided that the
    // worker stores the length last and with release order. Sleeping between looks leaves the
    // processor to other threads.
    while ((length = answered.load(std::memory_order_acquire)) == -1)
        Thread::Sleep(0.0001);
    // One block answers: the request is sized above any answer the worker gives.
    if (length > 0)
    {
        // Never copies more than the block was reserved for. A length of 0 does not get here and
        // leaves the reply empty.
        uint32_t copied = std::min((uint32_t)length, requested);
        // The new bytes need no clearing, as the copy fills all of them.
        reply.resize_uninitialized(copied);
        std::memcpy(reply.data(), block + 4, copied);
    }
}
} // namespace GfxCommandWriter
