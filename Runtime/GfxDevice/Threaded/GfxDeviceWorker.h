#pragma once
// Performs the graphics command stream on the real device. With a thread of its own
// ("OrmelGfxDeviceWorker") it reads the client's ring and does all graphics work while the
// main thread only writes commands; without one it plays display lists on the calling
// thread, or a test drives it command by command.
//
// The worker owns the real device. It reads each record where it lies in the stream and
// lets the writer reuse the space only at the publishing points the commands name, at bulk
// data, and whenever it must wait for more. Display lists nest up to the depth given: a
// list call switches to a read-only view of the list's bytes, the list's end switches back.
//
// An identifier the worker does not know leaves the stream out of step: it cannot know the
// size of the record, and what follows is garbage that may hold pointers. The worker then
// performs nothing more from that stream (a display list's stream is dropped and its caller
// goes on); out of step in the ring, it only consumes what the writer publishes, so the
// writer never waits for room, and every wait of the client returns with an error.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"

class ThreadedDisplayList;

class GfxDeviceWorker
{
public:
    // The client passes 4 levels of display lists and its ring.
    GfxDeviceWorker(int maxDepth, ThreadedStreamBuffer* commandStream);
    // A thread must have ended with the quit command first. Destroys the real device.
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates the real device of the kind and, when threaded, the thread that takes the
    // device over. Null, and nothing started, for a kind without a device.
    GfxThreadableDevice* Start(GfxRendererKind kind, bool threaded);
    // The same with a device made by the caller, which the worker then owns.
    GfxThreadableDevice* Start(GfxThreadableDevice* device, bool threaded);

    // Reads one command from the stream and performs it.
    void ExecuteNextCommand(ThreadedStreamBuffer& stream);
    // Plays a list on the calling thread, whose patches the caller has applied.
    void PlayListNow(ThreadedDisplayList* list);

    // The client's side of the synchronous commands: false, with an error, when the
    // stream went out of step and the command will never be performed.
    bool WaitDone();
    void SignalDone();
    bool WaitForPresent();
    void SignalPresent();
    // Returns once the worker has passed the fence (or the stream went out of step).
    void WaitForFence(uint32_t fence);
    // The real device's statistics as the last statistics command left them: the counters
    // from the render-target changes to the first of the render loops' counters, and the
    // client CPU time.
    void CopyStatsTo(GfxDeviceStats& destination);

    // The data that follows a command: streamed into a buffer of the worker, or in place.
    // Null when the stream ran short.
    const uint8_t* ReadBulkData(ThreadedStreamBuffer& stream, uint32_t size);
    // Answers a reply request: at most sourceSize bytes, then the count in the block's
    // first word.
    void WriteReply(ThreadedStreamBuffer& stream, const void* source, uint32_t sourceSize);

    GfxThreadableDevice* GetDevice() const { return m_Device; }
    Thread* GetThread() const { return m_Thread.get(); }
    int GetDepth() const { return m_Depth; }
    int GetMaxDepth() const { return m_MaxDepth; }
    ThreadedStreamBuffer* GetCurrentStream() const { return m_CurrentStream; }
    ThreadedStreamBuffer* GetMainStream() const { return m_MainStream; }
    bool IsOutOfStep() const { return m_OutOfStep.load(std::memory_order_acquire); }
    bool HasQuit() const { return m_Quit; }
    uint32_t GetCPUFenceCounter() const { return m_CPUFenceCounter.load(std::memory_order_acquire); }

    // The identifier performed last by any worker.
    static int32_t GetLastCommandId();

private:
    static void* ThreadMain(void* worker);
    // Every command but the matrix commands, which ExecuteNextCommand performs itself.
    void Dispatch(int32_t id, ThreadedStreamBuffer& stream);

    // Readers of the items of a record; a stream that runs short leaves it out of step.
    template <class Record>
    bool Read(ThreadedStreamBuffer& stream, Record& record);
    template <class Pointee>
    bool ReadPointer(ThreadedStreamBuffer& stream, Pointee*& pointer);
    const uint8_t* ReadInPlace(ThreadedStreamBuffer& stream, uint32_t size, uint32_t alignment);
    const uint8_t* ReadStreamed(ThreadedStreamBuffer& stream, uint32_t size);
    // Streamed data straight into the destination (null: read and dropped).
    void StreamInto(ThreadedStreamBuffer& stream, void* destination, uint32_t size);
    bool ReadFailed() const { return m_ReadFailed; }
    // A client object the record names: null only in a stream that is out of step.
    template <class Pointee>
    bool ReadObject(ThreadedStreamBuffer& stream, Pointee*& pointer)
    {
        if (ReadPointer(stream, pointer) && pointer != nullptr)
            return true;
        m_ReadFailed = true;
        return false;
    }
    // A count or size of the record: negative only in a stream that is out of step.
    bool Counted(int64_t count)
    {
        if (count >= 0)
            return true;
        m_ReadFailed = true;
        return false;
    }

    // Enters a display list's bytes, and leaves them at its end.
    void PushList(ThreadedDisplayList* list);
    void PopList();
    // The stream being read cannot be followed any further.
    void StreamOutOfStep();
    bool WaitFor(Semaphore& signal);
    void Answer(Semaphore& signal);
    // Consumes what the writer publishes until the thread is asked to quit.
    void DrainOutOfStep();

    // The commands that are more than a call with the record's fields.
    void PresentCommand(ThreadedStreamBuffer& stream);
    void StatisticsCommand(int32_t id, ThreadedStreamBuffer& stream);
    void SkinMeshCommand(ThreadedStreamBuffer& stream);
    void DisplayListCallCommand(ThreadedStreamBuffer& stream);
    void VertexBufferCommand(int32_t id, ThreadedStreamBuffer& stream);
    void DynamicChunkCommand(int32_t id, ThreadedStreamBuffer& stream);
    void RenderSurfaceCommand(int32_t id, ThreadedStreamBuffer& stream);
    void TextureUploadCommand(int32_t id, ThreadedStreamBuffer& stream);
    void CombinerCommand(int32_t id, ThreadedStreamBuffer& stream);
    void ShadersCommand(ThreadedStreamBuffer& stream);
    void SynchronousCommand(int32_t id, ThreadedStreamBuffer& stream);
    void ComputeCommand(int32_t id, ThreadedStreamBuffer& stream);
    void GPUSkinningCommand(int32_t id, ThreadedStreamBuffer& stream);
    void BatchingCommand(int32_t id, ThreadedStreamBuffer& stream);

    int32_t m_Depth;
    int32_t m_MaxDepth;
    std::unique_ptr<Thread> m_Thread;
    ThreadedStreamBuffer* m_CurrentStream;
    ThreadedStreamBuffer* m_MainStream;
    std::unique_ptr<ThreadedStreamBuffer[]> m_ListStreams;
    std::unique_ptr<ThreadedDisplayList*[]> m_ListStack;
    dynamic_array<uint8_t> m_BulkBuffer;
    SkinningPass m_Skinning;
    Semaphore m_PresentSemaphore;
    Semaphore m_CallbackSemaphore;
    std::atomic<uint32_t> m_CPUFenceCounter;
    Mutex m_StatsMutex;
    GfxDeviceStats m_Stats;
    GfxThreadableDevice* m_Device;
    bool m_Quit;
    // Set by a read that ran short within the command under way.
    bool m_ReadFailed;
    std::atomic<bool> m_OutOfStep;
};

template <class Record>
bool GfxDeviceWorker::Read(ThreadedStreamBuffer& stream, Record& record)
{
    const void* item = stream.GetReadDataPointer((uint32_t)sizeof(Record), GfxCommandItemAlignment<Record>());
    if (item == nullptr)
    {
        m_ReadFailed = true;
        std::memset(static_cast<void*>(&record), 0, sizeof(Record));
        return false;
    }
    std::memcpy(static_cast<void*>(&record), item, sizeof(Record));
    return true;
}

template <class Pointee>
bool GfxDeviceWorker::ReadPointer(ThreadedStreamBuffer& stream, Pointee*& pointer)
{
    void* value;
    bool read = Read(stream, value);
    pointer = static_cast<Pointee*>(value);
    return read;
}

inline const uint8_t* GfxDeviceWorker::ReadInPlace(ThreadedStreamBuffer& stream, uint32_t size, uint32_t alignment)
{
    const void* item = stream.GetReadDataPointer(size, alignment);
    if (item == nullptr)
        m_ReadFailed = true;
    return static_cast<const uint8_t*>(item);
}
