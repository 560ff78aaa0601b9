#pragma once
// A client device's command stream with what it learns while a display list is recorded:
// the patches of values read from changing sources, whether the recording can be repeated,
// the shaders it bound and where it last set fog. The client keeps two: its ring and its
// recording buffer.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"

class ThreadedDisplayList;

class ClientCommandStream
{
public:
    enum : int32_t
    {
        kFogUntouched = -1,
        kFogDisabled = -2
    };

    ClientCommandStream() = default;
    // Drops the references the recording still holds.
    ~ClientCommandStream();
    ClientCommandStream(const ClientCommandStream&) = delete;
    ClientCommandStream& operator=(const ClientCommandStream&) = delete;

    // Positions back to 0, the patches and the calls dropped, the flags cleared, fog
    // untouched: ready for the next recording.
    void ResetRecording();
    // Whether this stream records a display list rather than feeding a worker.
    bool IsRecording() const { return buffer.GetMode() == ThreadedStreamBuffer::kModeGrowable; }
    // A recording holds a reference to every list it calls, for as long as the recording or
    // the list made from it lives; the list made from it takes them over.
    void AddCalledList(ThreadedDisplayList* list);
    std::vector<ThreadedDisplayList*> TakeCalledLists();

    ThreadedStreamBuffer buffer;
    ParamPatchList patches;
    // The recording holds a command that a display list cannot repeat.
    bool notReplayable = false;
    // The recording bound shaders.
    bool hasShaders = false;
    // Whether a program is active on each stage.
    uint8_t stageFlags[kShaderTypeCount] = {};
    // kFogUntouched, kFogDisabled, or the offset of the last fog record written.
    int32_t fogCommandPosition = kFogUntouched;

private:
    std::vector<ThreadedDisplayList*> m_CalledLists;
};
