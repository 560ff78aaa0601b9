#pragma once
// Video textures for the tests: engine objects owned by the test (the texture tests' handles),
// a texture that counts what the list of video textures asks of it, and one fed with the
// frames of an Ogg Theora movie by the shell's reader (BGRA rows from the top, converted into
// the frame's ARGB32).

#include <memory>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Video/BaseVideoTexture.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/OggTheora.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

template <class T>
using VideoObject = ObjectHandle<T>;

// Made as the factory makes objects, with a run-time identifier: the video bases are no
// registered classes.
template <class T>
VideoObject<T> MakeVideoObject()
{
    T* object = static_cast<T*>(ProduceObject<T>(kMemTexture, kCreateObjectDefault));
    Object::AssignInstanceIDForCreation(object, 0, kCreateObjectDefault);
    return VideoObject<T>(object);
}

class CountingVideoTexture : public BaseVideoTexture
{
public:
    using BaseVideoTexture::BaseVideoTexture;
    void AdvanceFrame() override
    {
        ++advances;
        SendFrameToDevice();
    }
    void PausePlayback() override
    {
        ++pauses;
        BaseVideoTexture::PausePlayback();
    }
    void StopPlayback() override
    {
        ++stops;
        BaseVideoTexture::StopPlayback();
    }
    void MakeUnreadable() { m_IsReadable = false; }
    int advances = 0;
    int pauses = 0;
    int stops = 0;
};

inline VideoObject<CountingVideoTexture> MakeCountingVideoTexture()
{
    return MakeVideoObject<CountingVideoTexture>();
}

// Each per-frame update decodes the next frame into memory and sends it; the end of the movie
// stops playback.
class TheoraVideoTexture : public BaseVideoTexture
{
public:
    using BaseVideoTexture::BaseVideoTexture;
    bool Open(std::shared_ptr<const std::string> bytes, std::string& error)
    {
        return m_Reader.Open(std::move(bytes), error) &&
               AllocateFrameBuffer(m_Reader.GetInfo().width, m_Reader.GetInfo().height);
    }
    void AdvanceFrame() override
    {
        apple::CVPixelBuffer* frame = nullptr;
        int64_t index = 0;
        std::string error;
        if (!m_Reader.ReadFrame(&frame, index, error))
        {
            StopPlayback();
            return;
        }
        ImageDescription from(frame->width, frame->height, frame->width * 4, kTexFormatBGRA32, frame->bytes.data());
        ImageDescription to(GetVideoWidth(), GetVideoHeight(), GetBufferWidth() * 4, FramePixelFormat(), FramePixels());
        BlitImage(to, from);
        apple::CVPixelBufferRelease(frame);
        SendFrameToDevice();
        ++frames;
    }
    int frames = 0;

private:
    apple::OggTheoraReader m_Reader;
};
