#include "Runtime/Video/WebCamTexture.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace webcam_texture_detail
{
WebCamCapture* s_Capture = nullptr;
}

void WebCamFrameArrived(intptr_t texture, void* record)
{
    WebCamCaptureRecord* capture = static_cast<WebCamCaptureRecord*>(record);
    if (capture == nullptr)
        return;
    capture->frameTexture = texture;
    capture->newFrame = true;
    if (capture->textureID != 0 && IsGfxDevicePresent())
        GetGfxDevice().RegisterNativeTexture(capture->textureID, texture);
}

void SetWebCamCapture(WebCamCapture* capture)
{
    webcam_texture_detail::s_Capture = capture;
}

WebCamCapture* GetWebCamCapture()
{
    return webcam_texture_detail::s_Capture;
}

WebCamTexture::~WebCamTexture()
{
    Stop();
}

bool WebCamTexture::Open()
{
    WebCamCapture* capture = GetWebCamCapture();
    if (capture == nullptr)
        return false;
    const std::vector<WebCamCapture::Device> devices = capture->ListDevices();
    int index = -1;
    for (size_t at = 0; at < devices.size() && index < 0; ++at)
        if (devices[at].name == m_DeviceName)
            index = (int)at;
    if (index < 0)
    {
        ErrorString(("Cannot find webcam device " + m_DeviceName + ".").c_str());
        return false;
    }
    m_Record.controller = capture->Start(index, m_RequestedWidth, m_RequestedHeight, m_RequestedFPS, &m_Record);
    m_IsPlaying = m_Record.controller != nullptr;
    return m_IsPlaying;
}

void WebCamTexture::Play()
{
    if (m_Record.controller == nullptr && !Open())
        return;
    GetWebCamCapture()->Run(m_Record.controller);
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    if (m_Record.controller != nullptr)
        GetWebCamCapture()->Pause(m_Record.controller);
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_Record.controller != nullptr && GetWebCamCapture() != nullptr)
        GetWebCamCapture()->Stop(m_Record.controller);
    const TextureID id = m_Record.textureID;
    m_Record = WebCamCaptureRecord();
    m_Record.textureID = id;
    m_IsPlaying = false;
}

bool WebCamTexture::SetReadable(bool readable, bool textureCachesAvailable)
{
    if (m_IsPlaying)
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    if (!readable && !textureCachesAvailable)
    {
        ErrorString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
        return false;
    }
    m_Readable = readable;
    return true;
}

void WebCamTexture::Update()
{
    m_DidUpdate = false;
    if (!m_Record.newFrame || m_Record.controller == nullptr)
        return;
    unsigned width = 0, height = 0;
    GetWebCamCapture()->GetSize(m_Record.controller, &width, &height);
    if (m_Width == 0 || m_Height == 0)
    {
        m_Width = (int)width;
        m_Height = (int)height;
    }
    m_Record.newFrame = false;
    m_DidUpdate = true;
}

int WebCamTexture::GetVideoRotationAngle() const
{
    return m_Record.controller != nullptr ? GetWebCamCapture()->VideoRotationDeg(m_Record.controller) : 0;
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    return m_Record.controller != nullptr && GetWebCamCapture()->IsFlipped(m_Record.controller);
}

bool WebCamTexture::ReadPixels(std::vector<uint8_t>& pixels)
{
    if (m_Record.controller == nullptr || m_Width <= 0 || m_Height <= 0)
        return false;
    pixels.resize((size_t)m_Width * (size_t)m_Height * 4u);
    return GetWebCamCapture()->ReadToMemory(m_Record.controller, pixels.data(), m_Width, m_Height);
}
