#pragma once
// A display list recorded by a client device: the recorded commands with the patches of
// the values they read from changing sources, and what the recording leaves behind on the
// client (the fog record, the shader stages). Calling it writes one command and the
// patches' current values to the client's stream, or, where the client calls the device
// directly, refreshes the values in place and plays the commands on the client's worker.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/GfxDisplayList.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"

class ClientCommandStream;
class GfxDeviceClient;

// Bytes and the patches of values inside them.
class PatchedBuffer
{
public:
    // The current value of every patch, in the stream's order: floats, vectors, 64-byte
    // values, textures, buffers.
    void WritePatchValues(ThreadedStreamBuffer& stream) const;
    // Takes the values WritePatchValues wrote into the bytes.
    // False when the stream ran short.
    bool ReadPatchValues(ThreadedStreamBuffer& stream);
    // The current values straight into the bytes.
    void ApplyPatches();

    dynamic_array<uint8_t> bytes;
    ParamPatchList patches;

    // Where and how one patch value goes: plain bytes, the texture part of a texture record
    // (whose identity bit stays as recorded) or the record's matrix.
    struct Value
    {
        enum Store
        {
            kPlain,
            kTexture,
            kTextureMatrix
        };
        uint32_t offset;
        uint32_t size;
        uint32_t alignment;
        Store store;
    };

private:
    template <class Visit>
    void ForEachValue(Visit visit) const;
    void Store(const Value& value, const uint8_t* bytes);
};

class ThreadedDisplayList : public GfxDisplayList
{
public:
    // From a recording: its bytes (ending with the list-end command), its patches, its
    // shader stages and fog, and the references it holds to the lists it calls. The client
    // holds the first reference.
    ThreadedDisplayList(GfxDeviceClient& client, const void* data, uint32_t size, ClientCommandStream& recording);

    void Call() override;

    PatchedBuffer& GetCommands() { return m_Commands; }
    const PatchedBuffer& GetCommands() const { return m_Commands; }
    const PatchedBuffer& GetFog() const { return m_Fog; }
    int32_t GetFogState() const { return m_FogState; }
    bool SetsShaders() const { return m_SetsShaders; }

protected:
    ~ThreadedDisplayList() override;

private:
    GfxDeviceClient* m_Client;
    PatchedBuffer m_Commands;
    // A copy of the fog record the recording last enabled, with the patches inside it.
    PatchedBuffer m_Fog;
    bool m_SetsShaders;
    uint8_t m_StageFlags[kShaderTypeCount];
    // -1 untouched, -2 disabled, 0 the record in m_Fog.
    int32_t m_FogState;
    // The lists the recording calls: each is kept alive while this list may call it.
    std::vector<ThreadedDisplayList*> m_CalledLists;
};
