/*
 * Gives video textures their frame memory and device texture, and drives all of them through one
 * process-wide list. AllocateFrameBuffer derives three sizes (frame, buffer with border, padded
 * device texture), takes the memory when the texture is readable and creates the device texture.
 * After that a decoder writes into FramePixels and calls SendFrameToDevice, which fills the border
 * and uploads only the buffer-sized corner. The constructor and destructor maintain the list, and
 * the static walks use it to advance, pause or stop playback. The list has no lock, so its users
 * must stay on one thread.
 */
#include "Runtime/Video/BaseVideoTexture.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"

namespace base_video_texture_detail
{
// Opaque black in ARGB32 as the 32-bit value a new frame starts from.
constexpr uint32_t kBlankPixel = 255;
// Padding images below this many pixels live on the stack.
constexpr int64_t kStackPixels = 500;
// Held in 64 bits so that sizes are compared before they are narrowed to int.
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// The list is a function-local static, so it exists by the time the first constructor asks for it,
// whatever the order of static initialisation.
std::vector<BaseVideoTexture*>& VideoTextures()
{
    static std::vector<BaseVideoTexture*> s_Textures;
    return s_Textures;
}

// The side of the device texture for a frame side (at most 2^30 when padding is needed).
int64_t PaddedSide(int64_t side)
{
    if (gGraphicsCaps.npotTextures > 0)
        return side;
    // Doubles from 1 until the side fits: 640 gives 1024, while 1024 stays 1024. A device that
    // takes other sizes has already returned the side unchanged.
    int64_t padded = 1;
    while (padded < side)
        padded <<= 1;
    return padded;
}

// Walks the list over a copy, so a texture the walk destroys or creates changes nothing of it.
template <class Action>
void EachVideoTexture(Action action)
{
    // Every frame walks the textures: with none there is no copy to take.
    if (VideoTextures().empty())
        return;
    const std::vector<BaseVideoTexture*> textures = VideoTextures();
    // The copy may hold pointers to textures destroyed earlier in the walk. Their destructor took
    // them off the live list, so the lookup there must come before the pointer is used.
    for (BaseVideoTexture* texture : textures)
        if (std::find(VideoTextures().begin(), VideoTextures().end(), texture) != VideoTextures().end())
            action(*texture);
}
} // namespace base_video_texture_detail

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    base_video_texture_detail::VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    FreeFrameBuffer();
    std::vector<BaseVideoTexture*>& textures = base_video_texture_detail::VideoTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    // Virtual calls no longer reach derived classes here, so a derived class must release its own
    // resources in its own destructor.
    BaseVideoTexture::MainThreadCleanup();
}

bool BaseVideoTexture::MainThreadCleanup()
{
    if (m_TexID != 0)
        if (GfxDevice* device = GetTextureDevice())
            device->DeleteTexture(m_TexID);
    return Texture::MainThreadCleanup();
}

int BaseVideoTexture::GetRuntimeByteSize() const
{
    // Multiplied in 64 bits and then capped: the initial 16 x 16 gives 1024 bytes, and 32768 x
    // 32768 would give 4 GiB and is reported as 2147483647.
    const int64_t bytes = (int64_t)m_PaddedWidth * (int64_t)m_PaddedHeight * 4;
    return (int)std::min(bytes, base_video_texture_detail::kIntMax);
}

bool BaseVideoTexture::ExtractImage(const ImageDescription& destination, int)
{
    // Must run before the sizes are read, because an override may fetch a new frame and change
    // them, as WebCamTexture does.
    uint32_t* pixels = FramePixels();
    if (pixels == nullptr)
        return false;
    ImageDescription source;
    // The row stride comes from the buffer width, not the frame width, so the border column is
    // stepped over: a 640-pixel frame in a 641-pixel buffer has rows 2564 bytes apart.
    source.Init(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, FramePixelFormat(), pixels);
    BlitImage(destination, source);
    return true;
}

uint32_t* BaseVideoTexture::AllocatePixels(int64_t count, int64_t spare, int alignment)
{
    const int64_t bytes = (count + spare) * 4;
    if (count < 0 || spare < 0 || bytes > base_video_texture_detail::kIntMax)
    {
        ReportError("integer overflow in multiplication");
        return nullptr;
    }
    void* block = MallocWithLabel((size_t)bytes, alignment, GetMemoryLabel(), kAllocateOptionQuiet, "", __LINE__);
    if (block == nullptr)
    {
        ReportError("Could not allocate memory for the video frame");
        return nullptr;
    }
    // Overwrites the recorded block without freeing it, so a caller must run FreeFrameBuffer
    // first. The returned address lies spare pixels further on and must not be passed to the
    // allocator.
    m_FrameAllocation = block;
    return static_cast<uint32_t*>(block) + spare;
}

bool BaseVideoTexture::AllocateFrameBuffer(int width, int height)
{
    using namespace base_video_texture_detail;
    if (width < 1 || height < 1)
    {
        ReportError(FormatString("A video frame of %d x %d pixels cannot be shown", width, height).c_str());
        return false;
    }
    // Where sides are padded to powers of two, 640 x 480 gives a 1024 x 512 device texture and a
    // 641 x 481 buffer. Where they are not, all three sizes are 640 x 480 and there is no border.
    const int64_t paddedWidth = PaddedSide(width);
    const int64_t paddedHeight = PaddedSide(height);
    // A border column and row repeat the frame's last ones where the device texture has room.
    const int64_t bufferWidth = std::min<int64_t>((int64_t)width + 1, paddedWidth);
    const int64_t bufferHeight = std::min<int64_t>((int64_t)height + 1, paddedHeight);
    // The extra 1 is the spare row allocated before the image.
    if (bufferHeight + 1 > kIntMax)
    {
        ReportError("integer overflow in addition");
        return false;
    }
    // The device texture is made from a padded image of its whole size, so that size must fit
    // as well as the frame's own buffer.
    if (paddedWidth > kIntMax || paddedHeight > kIntMax || paddedWidth * paddedHeight * 4 > kIntMax ||
        (bufferHeight + 1) * bufferWidth * 4 > kIntMax)
    {
        ReportError("integer overflow in multiplication");
        return false;
    }

    // The size checks stand above this line so that a refused size leaves the old frame and sizes
    // in place.
    FreeFrameBuffer();
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_PaddedWidth = (int32_t)paddedWidth;
    m_PaddedHeight = (int32_t)paddedHeight;
    m_BufferWidth = (int32_t)bufferWidth;
    m_BufferHeight = (int32_t)bufferHeight;
    if (m_IsReadable)
    {
        // One spare row before the image.
        m_FramePixels = AllocatePixels(bufferHeight * bufferWidth, bufferWidth, 16);
        if (m_FramePixels == nullptr)
            return false;
        std::fill(m_FramePixels, m_FramePixels + bufferHeight * bufferWidth, kBlankPixel);
    }
    CreateDeviceTexture();
    return true;
}

void BaseVideoTexture::FreeFrameBuffer()
{
    if (m_FrameAllocation != nullptr)
        FreeWithLabel(m_FrameAllocation, GetMemoryLabel());
    // Both pointers are cleared, so a second call does nothing. The size fields keep their values.
    m_FrameAllocation = nullptr;
    m_FramePixels = nullptr;
}

bool BaseVideoTexture::SetReadable(bool readable)
{
    // The base ChangeReadable answers with the flag itself, so without an override only a change
    // to readable is granted.
    if (!ChangeReadable(readable))
        return false;
    m_IsReadable = readable;
    return true;
}

void BaseVideoTexture::ApplyVideoSampling()
{
    if (GfxDevice* device = GetTextureDevice())
        device->SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false,
                                 GetColorSpaceForDevice());
}

void BaseVideoTexture::CreateDeviceTexture()
{
    using namespace base_video_texture_detail;
    GfxDevice* device = GetTextureDevice();
    const int64_t paddedPixels = (int64_t)m_PaddedWidth * m_PaddedHeight;
    const int byteCount = (int)(paddedPixels * 4);
    // The frame can serve as the whole image only when the buffer is as large as the padded
    // texture; otherwise its rows would have the wrong length for the upload.
    const bool fromFrame = m_IsReadable && m_FramePixels != nullptr && m_BufferWidth == m_PaddedWidth &&
                           m_BufferHeight == m_PaddedHeight;
    if (device != nullptr)
    {
        if (fromFrame)
            device->UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(m_FramePixels), byteCount,
                                    m_PaddedWidth, m_PaddedHeight, FramePixelFormat(), 1, 0, 0, 0,
                                    GetColorSpaceForDevice());
        else
        {
            uint32_t onStack[kStackPixels];
            uint32_t* blank = onStack;
            // The initial 16 x 16 needs 256 pixels and stays on the stack; 32 x 16 needs 512 and
            // goes to the temporary allocator.
            if (paddedPixels >= kStackPixels)
                blank = static_cast<uint32_t*>(
                    MallocWithLabel((size_t)byteCount, 16, kMemTempAlloc, kAllocateOptionQuiet, "", __LINE__));
            if (blank == nullptr)
                ReportError("Could not allocate memory for the video texture");
            else
            {
                std::fill(blank, blank + paddedPixels, kBlankPixel);
                device->UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(blank), byteCount,
                                        m_PaddedWidth, m_PaddedHeight, FramePixelFormat(), 1, 0, 0, 0,
                                        GetColorSpaceForDevice());
                if (blank != onStack)
                    FreeWithLabel(blank, kMemTempAlloc);
            }
        }
    }
    m_FrameSent = true;
    ApplyVideoSampling();
    // Limits sampling to the part the frame covers: 640 x 480 in 1024 x 512 gives 0.625 and
    // 0.9375.
    SetUVScale((float)m_VideoWidth / (float)m_PaddedWidth, (float)m_VideoHeight / (float)m_PaddedHeight);
    NotifyUVScaleChanged();
}

void BaseVideoTexture::SendFrameToDevice()
{
    uint32_t* pixels = FramePixels();
    if (pixels == nullptr)
    {
        // Without a frame in memory there is nothing to upload, so a texture that is not readable
        // counts as sent and a readable one does not.
        m_FrameSent = !m_IsReadable;
        return;
    }
    const int64_t stride = m_BufferWidth;
    // The row is copied before the column, and the column loop then runs over the border row too,
    // which fills the corner. For 640 x 480 in 641 x 481, row 480 repeats row 479, then pixel 640
    // of all 481 rows repeats pixel 639. Bilinear filtering at the frame's edge thus blends with
    // the frame's own colour.
    if (m_BufferHeight > m_VideoHeight)
        std::memcpy(pixels + (int64_t)m_VideoHeight * stride, pixels + (int64_t)(m_VideoHeight - 1) * stride,
                    (size_t)m_VideoWidth * 4);
    if (m_BufferWidth > m_VideoWidth)
        for (int64_t row = 0; row < m_BufferHeight; ++row)
            pixels[row * stride + m_VideoWidth] = pixels[row * stride + m_VideoWidth - 1];
    if (GfxDevice* device = GetTextureDevice())
        device->UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(pixels),
                                       (int)(stride * m_BufferHeight * 4), 0, 0, 0, m_BufferWidth, m_BufferHeight,
                                       FramePixelFormat(), GetColorSpaceForDevice());
    m_FrameSent = true;
}

void BaseVideoTexture::UpdateVideoTextures()
{
    base_video_texture_detail::EachVideoTexture([](BaseVideoTexture& texture) {
        // Cleared for paused textures as well, so DidSendFrame does not go on reporting an earlier
        // frame.
        texture.m_FrameSent = false;
        if (texture.m_IsPlaying)
            texture.AdvanceFrame();
    });
}

void BaseVideoTexture::PauseVideoTextures()
{
    base_video_texture_detail::EachVideoTexture([](BaseVideoTexture& texture) { texture.PausePlayback(); });
}

void BaseVideoTexture::StopVideoTextures()
{
    base_video_texture_detail::EachVideoTexture([](BaseVideoTexture& texture) {
        texture.StopPlayback();
        // Both calls are empty in the base and matter only to classes that override them.
        texture.UnloadFromDevice(false);
        texture.ReloadToDevice();
    });
}

const std::vector<BaseVideoTexture*>& BaseVideoTexture::GetVideoTextures()
{
    // This is the live list, not a copy: creating or destroying a video texture while iterating
    // over it invalidates the iterators.
    return base_video_texture_detail::VideoTextures();
}
