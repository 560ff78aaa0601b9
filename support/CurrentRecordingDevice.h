#pragma once
// A recording device of a renderer kind that is the current device while it lives.

#include "Runtime/GfxDevice/RecordingGfxDevice.h"

class CurrentRecordingDevice
{
public:
    explicit CurrentRecordingDevice(GfxRendererKind kind = kGfxRendererMetal) : m_Device(kind), m_Previous(PeekGfxDevice())
    {
        SetGfxDevice(&m_Device);
    }
    ~CurrentRecordingDevice() { SetGfxDevice(m_Previous); }
    CurrentRecordingDevice(const CurrentRecordingDevice&) = delete;
    CurrentRecordingDevice& operator=(const CurrentRecordingDevice&) = delete;

    RecordingGfxDevice& operator*() { return m_Device; }
    RecordingGfxDevice* operator->() { return &m_Device; }
    GfxCallLog& Calls() { return m_Device.GetCalls(); }

private:
    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous;
};
