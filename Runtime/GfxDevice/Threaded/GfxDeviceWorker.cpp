#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

namespace
{
std::atomic<int32_t> s_LastCommandId{0};

void ReportStreamOutOfStep()
{
    ErrorString("GfxDeviceWorker: the command stream is out of step; the command waited for was not performed");
}
} // namespace

GfxDeviceWorker::GfxDeviceWorker(int maxDepth, ThreadedStreamBuffer* commandStream)
    : m_Depth(0)
    , m_MaxDepth(std::max(maxDepth, 0))
    , m_CurrentStream(commandStream)
    , m_MainStream(commandStream)
    , m_ListStreams(new ThreadedStreamBuffer[(size_t)std::max(maxDepth, 1)])
    , m_ListStack(new ThreadedDisplayList*[(size_t)std::max(maxDepth, 1)]())
    , m_CPUFenceCounter(0)
    , m_Device(nullptr)
    , m_Quit(false)
    , m_ReadFailed(false)
    , m_OutOfStep(false)
{
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        m_Thread->WaitForExit(true);
        m_Thread.reset();
    }
    // Lists still under way keep their references until here.
    while (m_Depth > 0)
        PopList();
    m_Skinning.End();
    if (m_Device != nullptr)
    {
        SetRealGfxDeviceThread();
        if (IsRealGfxDeviceRegistered() && &GetRealGfxDevice() == m_Device)
            DestroyRealGfxDevice();
        else
            delete m_Device;
        m_Device = nullptr;
    }
}

GfxThreadableDevice* GfxDeviceWorker::Start(GfxRendererKind kind, bool threaded)
{
    GfxDevice* device = CreateRealGfxDevice(kind, false);
    if (device == nullptr)
        return nullptr;
    GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(device);
    if (threadable == nullptr)
    {
        ErrorString(FormatString("GfxDeviceWorker: the device of renderer %d cannot be driven by a worker", (int)kind)
                        .c_str());
        delete device;
        return nullptr;
    }
    return Start(threadable, threaded);
}

GfxThreadableDevice* GfxDeviceWorker::Start(GfxThreadableDevice* device, bool threaded)
{
    if (device == nullptr)
        return nullptr;
    m_Device = device;
    SetRealGfxDevice(device);
    SetRealGfxDeviceThread();
    if (threaded)
    {
        m_Thread.reset(new Thread());
        m_Thread->SetName("OrmelGfxDeviceWorker");
        // The context goes over to the worker's thread.
        device->GiveUpThreadOwnership();
        m_Thread->Run(ThreadMain, this, 0, -1);
        m_Thread->SetPriority(Thread::kNormalPriority);
    }
    return device;
}

void* GfxDeviceWorker::ThreadMain(void* data)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(data);
    worker.m_Device->TakeThreadOwnership();
    SetRealGfxDeviceThread();
    worker.m_Device->SetOnWorkerThread(true);
    while (!worker.m_Quit)
    {
        if (worker.IsOutOfStep())
        {
            worker.DrainOutOfStep();
            break;
        }
        worker.ExecuteNextCommand(*worker.m_CurrentStream);
    }
    return nullptr;
}

int32_t GfxDeviceWorker::GetLastCommandId()
{
    return s_LastCommandId.load(std::memory_order_relaxed);
}

void GfxDeviceWorker::ExecuteNextCommand(ThreadedStreamBuffer& stream)
{
    if (&stream == m_MainStream && IsOutOfStep())
        return;
    // Records are read where they lie: a wait for the rest of a command must not let the
    // writer reuse its beginning.
    stream.SetReadHold();
    const void* item = stream.GetReadDataPointer(sizeof(int32_t), 4);
    if (item == nullptr)
    {
        StreamOutOfStep();
        return;
    }
    int32_t id;
    std::memcpy(&id, item, sizeof(id));
    if (!IsHandledGfxCommand(id))
    {
        ErrorString(FormatString("Gfx command not handled: %d (Last command: %d)", id, GetLastCommandId()).c_str());
        s_LastCommandId.store(id, std::memory_order_relaxed);
        StreamOutOfStep();
        return;
    }
    // The matrix commands come with every draw: performed here, with the matrix passed
    // where it lies, rather than through the switch over every command.
    if (id >= kGfxCmdSetWorldMatrix && id <= kGfxCmdSetProjectionMatrix) [[likely]]
    {
        const void* matrix = stream.GetReadDataPointer(sizeof(Matrix4x4f), 4);
        if (matrix == nullptr) [[unlikely]]
            StreamOutOfStep();
        else if (id == kGfxCmdSetWorldMatrix)
            m_Device->SetWorldMatrix(*static_cast<const Matrix4x4f*>(matrix));
        else if (id == kGfxCmdSetViewMatrix)
            m_Device->SetViewMatrix(*static_cast<const Matrix4x4f*>(matrix));
        else
            m_Device->SetProjectionMatrix(*static_cast<const Matrix4x4f*>(matrix));
        s_LastCommandId.store(id, std::memory_order_relaxed);
        return;
    }
    m_ReadFailed = false;
    Dispatch(id, stream);
    if (m_ReadFailed)
        StreamOutOfStep();
    s_LastCommandId.store(id, std::memory_order_relaxed);
}

void GfxDeviceWorker::StreamOutOfStep()
{
    m_ReadFailed = false;
    if (m_Depth > 0)
    {
        // Only the list's bytes are lost: its caller's stream is still in step.
        PopList();
        return;
    }
    m_OutOfStep.store(true, std::memory_order_release);
    // A client that waits already is woken; later waits see the flag.
    m_CallbackSemaphore.Signal();
    m_PresentSemaphore.Signal();
}

void GfxDeviceWorker::DrainOutOfStep()
{
    while (!m_Thread->IsQuitSignaled())
    {
        m_MainStream->ReadDiscardPublished();
        Thread::Sleep(0.001);
    }
}

void GfxDeviceWorker::PlayListNow(ThreadedDisplayList* list)
{
    if (list == nullptr)
        return;
    list->AddRef();
    if (m_Depth >= m_MaxDepth)
    {
        ErrorString(FormatString("Display list call refused: lists nest at most %d deep", m_MaxDepth).c_str());
        list->Release();
        return;
    }
    int32_t base = m_Depth;
    PushList(list);
    while (m_Depth > base)
        ExecuteNextCommand(*m_CurrentStream);
}

void GfxDeviceWorker::PushList(ThreadedDisplayList* list)
{
    const dynamic_array<uint8_t>& bytes = list->GetCommands().bytes;
    m_ListStack[m_Depth] = list;
    m_ListStreams[m_Depth].CreateReadOnly(bytes.data(), (uint32_t)bytes.size());
    m_CurrentStream = &m_ListStreams[m_Depth];
    ++m_Depth;
}

void GfxDeviceWorker::PopList()
{
    --m_Depth;
    ThreadedDisplayList* list = m_ListStack[m_Depth];
    m_ListStack[m_Depth] = nullptr;
    m_ListStreams[m_Depth].Destroy();
    m_CurrentStream = m_Depth > 0 ? &m_ListStreams[m_Depth - 1] : m_MainStream;
    list->Release();
}

void GfxDeviceWorker::DisplayListCallCommand(ThreadedStreamBuffer& stream)
{
    ThreadedDisplayList* list;
    if (!ReadPointer(stream, list))
        return;
    if (list == nullptr)
    {
        m_ReadFailed = true;
        return;
    }
    bool fromList = m_Depth > 0;
    // The values are consumed whether or not the list is played, so that the stream stays
    // in step.
    if (!list->GetCommands().ReadPatchValues(stream))
    {
        m_ReadFailed = true;
        if (!fromList)
            list->Release();
        return;
    }
    if (m_Depth >= m_MaxDepth)
    {
        ErrorString(FormatString("Display list call refused: lists nest at most %d deep", m_MaxDepth).c_str());
        if (!fromList)
            list->Release();
        return;
    }
    // A call in the ring brings the reference its writer took; a call inside a list is
    // played as often as that list is, so each play takes its own.
    if (fromList)
        list->AddRef();
    PushList(list);
}

bool GfxDeviceWorker::WaitFor(Semaphore& signal)
{
    if (!IsOutOfStep())
        signal.WaitForSignal();
    if (IsOutOfStep())
    {
        ReportStreamOutOfStep();
        return false;
    }
    return true;
}

void GfxDeviceWorker::Answer(Semaphore& signal)
{
    // Only a command of the client's stream has a waiter: a synchronous command or a present
    // replayed from a display list answers nobody.
    if (m_Depth == 0)
        signal.Signal();
}

bool GfxDeviceWorker::WaitDone()
{
    return WaitFor(m_CallbackSemaphore);
}

void GfxDeviceWorker::SignalDone()
{
    Answer(m_CallbackSemaphore);
}

bool GfxDeviceWorker::WaitForPresent()
{
    return WaitFor(m_PresentSemaphore);
}

void GfxDeviceWorker::SignalPresent()
{
    Answer(m_PresentSemaphore);
}

void GfxDeviceWorker::WaitForFence(uint32_t fence)
{
    // A signed difference: the counters may wrap.
    while ((int32_t)(fence - m_CPUFenceCounter.load(std::memory_order_acquire)) > 0)
    {
        if (IsOutOfStep())
        {
            ReportStreamOutOfStep();
            return;
        }
        Thread::Sleep(0.001);
    }
}

void GfxDeviceWorker::CopyStatsTo(GfxDeviceStats& destination)
{
    MutexAutoLock lock(m_StatsMutex);
    const GfxFrameCounters& from = m_Stats.GetCounters();
    GfxFrameCounters& to = destination.GetCounters();
    to.renderTargetChanges = from.renderTargetChanges;
    to.vertexBufferUploads = from.vertexBufferUploads;
    to.vertexUploadBytes = from.vertexUploadBytes;
    to.indexBufferUploads = from.indexBufferUploads;
    to.indexUploadBytes = from.indexUploadBytes;
    to.drawCalls = from.drawCalls;
    to.triangles = from.triangles;
    to.primitives = from.primitives;
    to.vertices = from.vertices;
    to.batches = from.batches;
    to.batchedDrawCalls = from.batchedDrawCalls;
    to.batchedTriangles = from.batchedTriangles;
    to.batchedVertices = from.batchedVertices;
    to.drawTime = from.drawTime;
    to.batchingTime = from.batchingTime;
    to.frameCounters[0] = from.frameCounters[0];
    destination.SetClientCPUTime(m_Stats.GetClientCPUTime());
}

void GfxDeviceWorker::StreamInto(ThreadedStreamBuffer& stream, void* destination, uint32_t size)
{
    // Chunks may take half the ring: everything before them is released first (the record
    // before them is a copy), so that the writer always finds room for the next one.
    stream.ReadReleaseData();
    // Chunk by chunk, releasing each: a block larger than the ring passes through it.
    stream.ReadStreamingData(destination, size, kGfxBulkAlignment, kGfxBulkChunkSize);
}

const uint8_t* GfxDeviceWorker::ReadStreamed(ThreadedStreamBuffer& stream, uint32_t size)
{
    m_BulkBuffer.resize_uninitialized(size);
    StreamInto(stream, m_BulkBuffer.data(), size);
    return m_BulkBuffer.data();
}

const uint8_t* GfxDeviceWorker::ReadBulkData(ThreadedStreamBuffer& stream, uint32_t size)
{
    if (IsStreamedBulkData(stream, size))
        return ReadStreamed(stream, size);
    stream.ReadReleaseData();
    return ReadInPlace(stream, (size + 3) & ~3u, 4);
}

void GfxDeviceWorker::WriteReply(ThreadedStreamBuffer& stream, const void* source, uint32_t sourceSize)
{
    int32_t requested;
    if (!Read(stream, requested) || !Counted(requested))
        return;
    uint8_t* block = const_cast<uint8_t*>(ReadInPlace(stream, ((uint32_t)requested + 7) & ~3u, 4));
    if (block == nullptr)
        return;
    uint32_t copied = std::min((uint32_t)requested, sourceSize);
    if (copied > 0)
        std::memcpy(block + 4, source, copied);
    // The writer polls the first word: the bytes must be there before it changes.
    std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(block)).store((int32_t)copied, std::memory_order_release);
    stream.ReadReleaseData();
}
