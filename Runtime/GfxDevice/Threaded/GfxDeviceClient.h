#pragma once
// The client device that stands in front of a real device: it writes the device's
// operations into a command stream that a worker performs, or forwards them directly.
// What the client's display lists and vertex buffers rely on: whether a worker thread reads
// the ring (threaded), whether calls go into a stream now (serialize), the stream they go
// into (the ring, or the recording buffer while a display list is recorded), the recording
// stream's patches and shader stages, and the fog record the client keeps for itself.

#include <cstdint>
#include <memory>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Threaded/ClientCommandStream.h"

class GfxDeviceWorker;

class GfxDeviceClient
{
public:
    enum StreamEntry
    {
        kRingStream = 0,
        kRecordingStream = 1
    };
    // The ring's size when the creator names none.
    static constexpr uint32_t kDefaultRingSize = 8u * 1024u * 1024u;

    // A threaded client writes into a ring of ringSize bytes (0: the default size); every
    // client has a recording buffer and a worker with four levels of display lists over the
    // ring, which device creation starts.
    GfxDeviceClient(bool threaded, uint32_t ringSize);
    // A worker thread gets the quit command and is waited for; the worker destroys the real
    // device.
    ~GfxDeviceClient();
    GfxDeviceClient(const GfxDeviceClient&) = delete;
    GfxDeviceClient& operator=(const GfxDeviceClient&) = delete;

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

    // The fog the client last set, which the next fog call is compared with.
    const GfxFogParams& GetFogParams() const { return m_Fog; }
    void SetFogParams(const GfxFogParams& fog) { m_Fog = fog; }

    // What a display list's call leaves behind: the list disabled fog, enabled it with
    // these values, or bound shaders on these stages.
    void FogDisabledByList() { m_Fog.mode = kFogDisabled; }
    void FogEnabledByList(const GfxFogParams& fog) { m_Fog = fog; }
    void StagesSetByList(const uint8_t stageFlags[kShaderTypeCount]);

private:
    bool m_Threaded;
    bool m_Serialize;
    ClientCommandStream m_Streams[2];
    ClientCommandStream* m_CurrentStream;
    ClientCommandStream* m_RecordingStream;
    std::unique_ptr<GfxDeviceWorker> m_Worker;
    GfxFogParams m_Fog;
};
