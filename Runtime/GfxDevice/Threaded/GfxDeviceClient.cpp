#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include <cstring>

#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

GfxDeviceClient::GfxDeviceClient(bool threaded, uint32_t ringSize)
    : m_Threaded(threaded)
    , m_Serialize(threaded)
    , m_CurrentStream(&m_Streams[kRingStream])
    , m_RecordingStream(&m_Streams[kRingStream])
{
    if (threaded)
        m_Streams[kRingStream].buffer.Create(ThreadedStreamBuffer::kModeRing,
                                             ringSize != 0 ? ringSize : kDefaultRingSize);
    m_Streams[kRecordingStream].buffer.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    m_Worker.reset(new GfxDeviceWorker(4, &m_Streams[kRingStream].buffer));
}

GfxDeviceClient::~GfxDeviceClient()
{
    // The quit command goes into the ring whatever the current stream is: a recording is
    // never played again.
    if (m_Worker->GetThread() != nullptr)
    {
        GfxCommandWriter::Quit(m_Streams[kRingStream].buffer);
        m_Worker->WaitDone();
    }
    m_Worker.reset();
}

void GfxDeviceClient::StagesSetByList(const uint8_t stageFlags[kShaderTypeCount])
{
    std::memcpy(m_RecordingStream->stageFlags, stageFlags, kShaderTypeCount);
}
