/*
 * Keeps a recorded run of device commands as raw bytes and plays it again with the property values
 * that hold at the time of the call. While the client is serializing, a call writes a play command
 * followed by the current values, which the reading side stores into the bytes; otherwise the
 * bytes are patched in place and played at once. One walk over the patches serves writer, reader
 * and in-place patching, so the values need no tags in the stream. Afterwards the client is told
 * what fog and shader state the list leaves behind. Lists called from a recording are held by
 * reference until the list that contains them is destroyed.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/GfxDevice/Threaded/ClientCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

namespace
{
constexpr uint32_t kTexturePartBytes = 24;
constexpr uint32_t kTextureMatrixOffset = (uint32_t)offsetof(TextureStageRecord, matrix);
static_assert(kTextureMatrixOffset + sizeof(Matrix4x4f) == sizeof(TextureStageRecord), "the matrix ends the record");

// The texture record as the patch's texture binding gives it now.
TextureStageRecord CurrentTextureRecord(const TexturePatch& patch)
{
    TextureStageRecord record;
    if (patch.record != nullptr)
        WriteProgramTextureRecord(*patch.record, patch.propertyID, nullptr, record);
    return record;
}
} // namespace

namespace
{
// A value of the list read through its source while there is one, else by its property in
// the global values (resolve).
template <class Value, class Visit, class Resolve>
void VisitPlainValues(const std::vector<ParamPatch>& patches, uint32_t alignment, Visit& visit, Resolve resolve)
{
    // The visitor gets a description of the value and a function that fetches it, not the value
    // itself. ReadPatchValues ignores the function and so never looks a property up. Where a patch
    // has a source, its address is read at call time and must still be valid then.
    for (const ParamPatch& patch : patches)
        visit(PatchedBuffer::Value{patch.offset, (uint32_t)sizeof(Value), alignment, PatchedBuffer::Value::kPlain},
              [&patch, &resolve](uint8_t* out) {
                  ShaderPropertySource source;
                  const Value* value = patch.source != nullptr ? static_cast<const Value*>(patch.source)
                                                               : resolve(patch.propertyID, source);
                  std::memcpy(out, value, sizeof(Value));
              });
}
} // namespace

// The order and sizes visited depend only on the patches and never on current values. Writer and
// reader rely on this: they walk the same lists and must agree on every step, so a change to the
// order or to a size here changes both sides at once.
template <class Visit>
void PatchedBuffer::ForEachValue(Visit visit) const
{
    VisitPlainValues<float>(patches.floats, 4, visit, [](int id, ShaderPropertySource& source) {
        return ResolveFloatProperty(nullptr, id, source);
    });
    VisitPlainValues<Vector4f>(patches.vectors, 4, visit, [](int id, ShaderPropertySource& source) {
        return ResolveVectorProperty(nullptr, id, source);
    });
    for (const ParamPatch& patch : patches.arrays)
        visit(Value{patch.offset, 64, 4, Value::kPlain}, [&patch](uint8_t* out) {
            // By property: an array holds its count, and a longer one set later moves.
            ShaderPropertySource source;
            int count = 0;
            const float* values = ResolveArrayProperty(nullptr, patch.propertyID, 16, count, source);
            Matrix4x4f identity;
            Matrix4x4SetIdentity(identity);
            // The slot is always 64 bytes, or 16 floats. An array that now holds only 12 could not
            // fill it, so the identity matrix is written and the size in the stream stays the
            // same.
            std::memcpy(out, count >= 16 ? values : identity.m_Data, sizeof(Matrix4x4f));
        });
    for (const TexturePatch& patch : patches.textures)
    {
        // One patch may yield two values, the 24-byte texture part and then the 64-byte matrix.
        // Both carry the offset of the whole record; Store moves the matrix to its place inside
        // it.
        if (patch.flags & kTexturePatchTexture)
            visit(Value{patch.offset, kTexturePartBytes, 8, Value::kTexture}, [&patch](uint8_t* out) {
                TextureStageRecord record = CurrentTextureRecord(patch);
                std::memcpy(out, &record, kTexturePartBytes);
            });
        if (patch.flags & kTexturePatchMatrix)
            visit(Value{patch.offset, 64, 4, Value::kTextureMatrix}, [&patch](uint8_t* out) {
                TextureStageRecord record = CurrentTextureRecord(patch);
                std::memcpy(out, record.matrix.m_Data, sizeof(Matrix4x4f));
            });
    }
    VisitPlainValues<uint64_t>(patches.buffers, 8, visit, [](int id, ShaderPropertySource& source) {
        return ResolveBufferProperty(nullptr, id, source);
    });
}

void PatchedBuffer::Store(const Value& value, const uint8_t* data)
{
    uint32_t start = value.store == Value::kTextureMatrix ? value.offset + kTextureMatrixOffset : value.offset;
    // The texture part keeps its last bytes (padding) as recorded.
    uint32_t extent = value.store == Value::kTexture ? 18u : value.size;
    // Added in 64 bits so that a large offset cannot wrap back into range. A patch that does not
    // fit is logged and skipped, and the others are still applied.
    if ((uint64_t)start + extent > bytes.size())
    {
        ErrorString(FormatString("Display list patch at %u lies outside its %zu bytes", start, bytes.size()).c_str());
        return;
    }
    uint8_t* target = bytes.data() + start;
    if (value.store != Value::kTexture)
    {
        std::memcpy(target, data, value.size);
        return;
    }
    // The first 16 bytes are taken whole and the two flag bytes after them are merged, which makes
    // up the 18 checked above. If the identity bit is set in the recording and clear in the new
    // flags, the stored flags have it set.
    std::memcpy(target, data, 16);
    // The identity bit of the flags belongs to the matrix part: it stays as recorded.
    uint16_t flags;
    uint16_t recorded;
    std::memcpy(&flags, data + 16, sizeof(flags));
    std::memcpy(&recorded, target + 16, sizeof(recorded));
    flags = (uint16_t)((flags & ~kTextureStageIdentityMatrix) | (recorded & kTextureStageIdentityMatrix));
    std::memcpy(target + 16, &flags, sizeof(flags));
}

void PatchedBuffer::WritePatchValues(ThreadedStreamBuffer& stream) const
{
    ForEachValue([&stream](const Value& value, auto current) {
        void* item = stream.GetWriteDataPointer(value.size, value.alignment);
        if (item != nullptr)
            current(static_cast<uint8_t*>(item));
    });
}

bool PatchedBuffer::ReadPatchValues(ThreadedStreamBuffer& stream)
{
    bool complete = true;
    ForEachValue([&](const Value& value, auto) {
        // The walk cannot be stopped from inside, so after the first missing value the rest are
        // passed over. Values stored before that stay in the bytes, and the caller learns of the
        // gap from the false result.
        if (!complete)
            return;
        const void* item = stream.GetReadDataPointer(value.size, value.alignment);
        if (item == nullptr)
            complete = false;
        else
            Store(value, static_cast<const uint8_t*>(item));
    });
    return complete;
}

void PatchedBuffer::ApplyPatches()
{
    ForEachValue([this](const Value& value, auto current) {
        // Sized for the largest value visited, a 64-byte matrix; a larger kind of value would need
        // a larger buffer.
        alignas(16) uint8_t data[64];
        current(data);
        Store(value, data);
    });
}

ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const void* data, uint32_t size,
                                         ClientCommandStream& recording)
    : m_Client(&client)
    , m_SetsShaders(recording.hasShaders)
    , m_FogState(ClientCommandStream::kFogUntouched)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Commands.bytes.assign(bytes, bytes + size);
    m_Commands.patches = recording.patches;
    std::memcpy(m_StageFlags, recording.stageFlags, sizeof(m_StageFlags));

    int32_t fog = recording.fogCommandPosition;
    // Zero or more is the byte offset of the fog parameters in the recording, and other values are
    // states. The parameters get a buffer of their own, so the client can later work out the fog
    // without touching the command bytes.
    if (fog >= 0 && (uint64_t)fog + sizeof(GfxFogParams) <= size)
    {
        uint32_t start = (uint32_t)fog;
        uint32_t end = start + (uint32_t)sizeof(GfxFogParams);
        m_Fog.bytes.assign(bytes + start, bytes + end);
        auto rebase = [start, end](const std::vector<ParamPatch>& from, std::vector<ParamPatch>& to) {
            for (const ParamPatch& patch : from)
                if (patch.offset >= start && patch.offset < end)
                    to.push_back({patch.propertyID, patch.source, patch.offset - start});
        };
        rebase(recording.patches.floats, m_Fog.patches.floats);
        rebase(recording.patches.vectors, m_Fog.patches.vectors);
        rebase(recording.patches.arrays, m_Fog.patches.arrays);
        rebase(recording.patches.buffers, m_Fog.patches.buffers);
        m_FogState = 0;
    }
    else if (fog == ClientCommandStream::kFogDisabled)
        m_FogState = ClientCommandStream::kFogDisabled;
    // The references held by the recording pass to this list, and the destructor releases each
    // once.
    m_CalledLists = recording.TakeCalledLists();
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (ThreadedDisplayList* list : m_CalledLists)
        list->Release();
}

void ThreadedDisplayList::Call()
{
    GfxDeviceClient& client = *m_Client;
    if (client.IsSerializing())
    {
        ClientCommandStream& stream = client.GetCurrentStream();
        // The call's reference: the worker drops it at the list's end, or, in a recording,
        // the recording keeps it for as long as it may play this list.
        AddRef();
        GfxCommandWriter::CallDisplayList(stream.buffer, this);
        // The values must follow the command directly, in the order ForEachValue gives. The list's
        // own bytes are not changed on this path.
        m_Commands.WritePatchValues(stream.buffer);
        if (stream.IsRecording())
            stream.AddCalledList(this);
    }
    else
    {
        // The bytes are overwritten in place, which is fine to repeat: each call stores fresh
        // values at the same offsets.
        m_Commands.ApplyPatches();
        client.GetWorker()->PlayListNow(this);
    }

    // What the list leaves behind on the client.
    if (!m_Fog.bytes.empty())
        m_Fog.ApplyPatches();
    // A list that did not touch the fog passes both tests and leaves the client's fog alone, which
    // relies on that state being negative.
    if (m_FogState == ClientCommandStream::kFogDisabled)
        client.FogDisabledByList();
    else if (m_FogState >= 0)
    {
        GfxFogParams fog;
        std::memcpy(&fog, m_Fog.bytes.data(), sizeof(fog));
        client.FogEnabledByList(fog);
    }
    if (m_SetsShaders)
        client.StagesSetByList(m_StageFlags);
}
