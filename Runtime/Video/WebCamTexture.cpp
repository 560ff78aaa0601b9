/*
 * Shows a camera's frames through a capture backend that is installed with SetWebCamCapture.
 * Starting playback opens a device and hands the backend a record; OnCameraFrame stores the newest
 * native texture there under the record's lock, and AdvanceFrame later attaches it to the
 * TextureID. Pixels reach memory only when FramePixels is asked for them, at most one successful
 * read per delivered frame. The record exists exactly while m_IsCapturing is set between calls, so
 * that flag guards its use.
 */
#include "Runtime/Video/WebCamTexture.h"

#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Metal/TexturesMetal.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"

namespace webcam_texture_detail
{
// Null until a backend is set. The pointer is only borrowed: nothing here deletes it.
WebCamCapture* s_Capture = nullptr;

bool OnMetal()
{
    GfxDevice* device = GetTextureDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererMetal;
}

bool Contains(const std::vector<WebCamDevice>& devices, const std::string& name)
{
    for (const WebCamDevice& device : devices)
        if (device.name == name)
            return true;
    return false;
}
} // namespace webcam_texture_detail

void SetWebCamCapture(WebCamCapture* capture)
{
    webcam_texture_detail::s_Capture = capture;
}

WebCamCapture* GetWebCamCapture()
{
    return webcam_texture_detail::s_Capture;
}

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseWebCamTexture(label, mode) {}

WebCamTexture::~WebCamTexture()
{
    // Runs before the base destructor so that the backend has stopped using the record, and the
    // TextureID's entry is gone where it has to be, before the base deletes the device texture.
    WebCamTexture::StopPlayback();
}

void WebCamTexture::OnCameraFrame(intptr_t nativeTexture, void* record)
{
    WebCamCaptureRecord* capture = static_cast<WebCamCaptureRecord*>(record);
    if (capture == nullptr)
        return;
    // The device is not touched here: this may be the capture thread, and the texture is
    // attached on the main thread at the next update.
    MutexAutoLock lock(capture->lock);
    // Only the latest frame is kept: one that was not picked up yet is overwritten. Clearing
    // frameCopied makes the next FramePixels call read again.
    capture->nativeTexture = nativeTexture;
    capture->newFrame = 1;
    capture->frameCopied = 0;
}

std::vector<WebCamDevice> WebCamTexture::ListWebCamDevices()
{
    std::vector<WebCamDevice> devices;
    WebCamCapture* capture = GetWebCamCapture();
    if (capture == nullptr)
        return devices;
    for (WebCamDevice device : capture->ListDevices())
    {
        // Makes names unique so that a device can be found by name. The suffixes accumulate: three
        // devices called "Cam" become "Cam", "Cam 1" and "Cam 1 2". The order is unchanged, so a
        // position in this list is also the backend's position, which Start relies on.
        for (int suffix = 1; webcam_texture_detail::Contains(devices, device.name); ++suffix)
            device.name += " " + std::to_string(suffix);
        devices.push_back(device);
    }
    return devices;
}

int WebCamTexture::FindWebCamDevice() const
{
    const std::vector<WebCamDevice> devices = ListWebCamDevices();
    // A set name must match one of the names made unique above exactly; an empty one selects the
    // first device.
    if (!m_DeviceName.empty())
    {
        for (size_t index = 0; index < devices.size(); ++index)
            if (devices[index].name == m_DeviceName)
                return (int)index;
        ReportError(("Cannot find webcam device " + m_DeviceName + ".").c_str());
        return -1;
    }
    if (!devices.empty())
        return 0;
    ReportError("No available webcams are found. Either there is no webcam connected, or they are all in use by "
                "other applications (like Skype).");
    return -1;
}

void WebCamTexture::OpenCapture()
{
    // The frames live in the camera's native textures.
    m_IsReadable = false;
    const int index = FindWebCamDevice();
    if (index < 0)
        return;
    // Allocated on the heap because the backend is given its address, which must stay valid until
    // Stop.
    m_CaptureRecord = std::make_unique<WebCamCaptureRecord>();
    m_CaptureRecord->textureID = m_TexID;
    // The backend cannot be null here: without one the device list is empty and the index would be
    // -1.
    m_CaptureRecord->controller =
        GetWebCamCapture()->Start(index, m_RequestedWidth, m_RequestedHeight, (int)m_RequestedFps, m_CaptureRecord.get());
    m_IsCapturing = m_CaptureRecord->controller != nullptr;
    if (!m_IsCapturing)
    {
        m_CaptureRecord.reset();
        // m_IsCapturing is already false, so this only clears the playing flag.
        StopPlayback();
        return;
    }
    // Metal samples a placeholder until the first frame arrives.
    if (webcam_texture_detail::OnMetal())
        BindPlaceholderTextureMetal(m_TexID);
}

void WebCamTexture::StartPlayback()
{
    // A paused capture is still open, so it resumes with Run alone and keeps its device and
    // record.
    if (!m_IsCapturing)
        OpenCapture();
    if (m_IsCapturing)
        GetWebCamCapture()->Run(m_CaptureRecord->controller);
    m_IsPlaying = true;
}

void WebCamTexture::PausePlayback()
{
    if (m_IsCapturing)
        GetWebCamCapture()->Pause(m_CaptureRecord->controller);
    m_IsPlaying = false;
}

void WebCamTexture::StopPlayback()
{
    if (m_IsCapturing)
    {
        // The backend may have been unset since the capture began. Stop must come before the
        // record is released, as the controller is read from it.
        if (WebCamCapture* capture = GetWebCamCapture())
            capture->Stop(m_CaptureRecord->controller);
        // The session took its GL textures with it. Left attached, the TextureID would stand
        // for a name GL may hand out again, and deleting the webcam's device texture would
        // delete whatever texture holds it then. Metal's records keep their own reference and
        // are released with the TextureID.
        if (!webcam_texture_detail::OnMetal())
            RemoveTextureIdMapEntry(m_TexID);
        m_CaptureRecord.reset();
        m_IsCapturing = false;
        FreeFrameBuffer();
    }
    m_IsPlaying = false;
}

void WebCamTexture::AdvanceFrame()
{
    if (!m_IsCapturing)
        return;
    WebCamCaptureRecord& record = *m_CaptureRecord;
    intptr_t nativeTexture = 0;
    {
        // The lock covers only taking the pointer and clearing the flag, so the capture thread
        // does not wait for device work. A frame that arrives afterwards sets the flag again and
        // is taken at the next update.
        MutexAutoLock lock(record.lock);
        if (record.newFrame == 0)
            return;
        record.newFrame = 0;
        nativeTexture = record.nativeTexture;
    }
    GfxDevice* device = GetTextureDevice();
    if (device != nullptr)
        device->RegisterNativeTexture(m_TexID, nativeTexture);
    unsigned width = 0, height = 0;
    GetWebCamCapture()->GetSize(record.controller, &width, &height);
    m_VideoWidth = (int32_t)std::min<unsigned>(width, (unsigned)std::numeric_limits<int32_t>::max());
    m_VideoHeight = (int32_t)std::min<unsigned>(height, (unsigned)std::numeric_limits<int32_t>::max());
    // Only fills in sizes that are still unset. Once FramePixels has made a copy, these fields
    // describe that copy's rows and must not follow the camera's size.
    if (m_BufferWidth == 0 || m_BufferHeight == 0)
    {
        m_BufferWidth = m_PaddedWidth = m_VideoWidth;
        m_BufferHeight = m_PaddedHeight = m_VideoHeight;
    }
    if (device == nullptr || webcam_texture_detail::OnMetal())
        return;
    device->SetTexture(kShaderFragment, 0, 0, m_TexID, kTexDim2D, std::numeric_limits<float>::infinity());
    device->SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, 0);
}

uint32_t* WebCamTexture::FramePixels()
{
    if (!m_IsCapturing)
        return m_FramePixels;
    WebCamCaptureRecord& record = *m_CaptureRecord;
    // The size is read and the frame copied under one hold of the lock, so the frame cannot
    // change size between the two.
    MutexAutoLock lock(record.lock);
    // The current frame is already in memory, so repeated calls cost no further read.
    if (record.frameCopied != 0)
        return m_FramePixels;
    unsigned width = 0, height = 0;
    GetWebCamCapture()->GetSize(record.controller, &width, &height);
    if (width == 0 || height == 0)
        return m_FramePixels;
    if (width > (unsigned)std::numeric_limits<int32_t>::max() || height > (unsigned)std::numeric_limits<int32_t>::max())
    {
        ReportError("integer overflow in multiplication");
        return m_FramePixels;
    }
    // The null check is needed besides the sizes, because AdvanceFrame may have set matching sizes
    // without any memory behind them.
    if (m_FramePixels == nullptr || (unsigned)m_BufferWidth != width || (unsigned)m_BufferHeight != height)
    {
        FreeFrameBuffer();
        m_FramePixels = AllocatePixels((int64_t)width * (int64_t)height, 0, 16);
        if (m_FramePixels == nullptr)
            return nullptr;
        // The copy has no border or spare row, so buffer, padded and picture sizes are all equal.
        m_BufferWidth = m_PaddedWidth = (int32_t)width;
        m_BufferHeight = m_PaddedHeight = (int32_t)height;
    }
    // The picture's size follows the copy, so that what reads it never steps past the rows.
    m_VideoWidth = (int32_t)width;
    m_VideoHeight = (int32_t)height;
    // After a failed read the mark stays 0, so the next call tries again.
    if (GetWebCamCapture()->ReadToMemory(record.controller, m_FramePixels, (int)width, (int)height))
        record.frameCopied = 1;
    return m_FramePixels;
}

int WebCamTexture::RotationDegrees() const
{
    return m_IsCapturing ? GetWebCamCapture()->VideoRotationDeg(m_CaptureRecord->controller) : 0;
}

bool WebCamTexture::IsFlippedVertically() const
{
    return m_IsCapturing && GetWebCamCapture()->IsFlipped(m_CaptureRecord->controller);
}

bool WebCamTexture::ChangeReadable(bool readable)
{
    if (m_IsPlaying)
    {
        ReportError("Can't change readable state while already playing.");
        return false;
    }
    // Becoming readable needs no support from the backend; giving it up requires a backend whose
    // texture cache is available.
    if (readable)
        return true;
    WebCamCapture* capture = GetWebCamCapture();
    if (capture != nullptr && capture->TextureCacheAvailable())
        return true;
    ReportLogMessage("Can't change readable state because CVOpenGLESTextureCache is not supported.", 0, "", __LINE__,
                     kLogModeWarning, GetInstanceID(), 0);
    return false;
}

ORMEL_IMPLEMENT_CLASS(WebCamTexture, nullptr, nullptr, nullptr);
