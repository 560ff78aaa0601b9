#pragma once
// The base of the textures whose pixels change over time (a decoder's or a camera's frames):
// the frame size and the device texture's padded size, an optional copy of the frame in
// memory with a border column and row that repeat its last column and row, the playing state,
// and the process-wide list of every video texture in creation order, which the audio module's
// video-texture operations walk once per frame, after a level load and at quit.
//
// A video texture that decodes into memory sizes its buffer with AllocateFrameBuffer, writes
// the frame into FramePixels (rows of GetBufferWidth pixels) and hands it to the device with
// SendFrameToDevice. Video textures store nothing beyond the texture base. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture/Texture.h"

class BaseVideoTexture : public Texture
{
public:
    explicit BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Frees the frame, leaves the list and deletes the device texture.
    ~BaseVideoTexture() override;
    // Deletes the device texture before the base gives the TextureID back.
    bool MainThreadCleanup() override;

    void AfterLoad(AfterLoadMode) override {}
    void AfterLoadThreaded() override {}
    void ResetDefaults() override {}
    // paddedWidth x paddedHeight x 4.
    int GetRuntimeByteSize() const override;

    int GetDimension() const override { return kTexDim2D; }
    // The frame in memory converted into the caller's image; false without one.
    bool ExtractImage(const ImageDescription& destination, int imageIndex) override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromDevice(bool) override {}
    void ReloadToDevice() override {}

    // ---- Frames ------------------------------------------------------------------------------
    // Sizes the device texture and, when readable, the frame in memory for frames of the size.
    // Sizes that are not positive, or whose buffer or device texture would not fit in memory,
    // are refused with a logged error ("integer overflow in addition" / "... in multiplication");
    // the texture keeps what it had then and false is answered.
    bool AllocateFrameBuffer(int width, int height);
    void FreeFrameBuffer();
    // The frame in memory (rows of GetBufferWidth pixels); null when there is none.
    virtual uint32_t* FramePixels() { return m_FramePixels; }
    // The per-frame work of a playing texture.
    virtual void AdvanceFrame() {}
    virtual void StartPlayback() { m_IsPlaying = true; }
    virtual void PausePlayback() { m_IsPlaying = false; }
    virtual void StopPlayback() { m_IsPlaying = false; }
    virtual bool IsRunning() const { return m_IsPlaying; }
    // The rotation of the picture in degrees and whether its rows run upward.
    virtual int RotationDegrees() const { return 0; }
    virtual bool IsFlippedVertically() const { return false; }
    // How the frame's 32-bit pixels are laid out.
    virtual TextureFormat FramePixelFormat() const { return kTexFormatARGB32; }
    // Whether the readable state may become the flag.
    virtual bool ChangeReadable(bool readable) { return readable; }
    // Sets the readable state when ChangeReadable allows it; answers whether it did.
    bool SetReadable(bool readable);
    // Copies the border the frame's last row and column, then replaces the device texture's
    // buffer-sized corner with the frame.
    void SendFrameToDevice();

    // ---- The list of video textures ----------------------------------------------------------
    // Each frame: every texture's sent flag cleared, playing ones advanced.
    static void UpdateVideoTextures();
    // After a level load: every texture paused.
    static void PauseVideoTextures();
    // At quit: every texture stopped.
    static void StopVideoTextures();
    static const std::vector<BaseVideoTexture*>& GetVideoTextures();

    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }
    bool IsPlaying() const { return m_IsPlaying; }
    bool IsReadable() const { return m_IsReadable; }
    bool DidSendFrame() const { return m_FrameSent; }

protected:
    // Creates the whole device texture at the padded size (from the frame when it fills it,
    // else opaque black) and gives it the video sampling and texel scale.
    void CreateDeviceTexture();
    // Bilinear, clamped, anisotropy 1, no mip maps.
    void ApplyVideoSampling();
    // Takes count pixels under the texture's label, with spare pixels before the returned
    // address; null after a logged error when the sizes overflow.
    uint32_t* AllocatePixels(int64_t count, int64_t spare, int alignment);

    uint32_t* m_FramePixels = nullptr;
    int32_t m_VideoWidth = 16;
    int32_t m_VideoHeight = 16;
    int32_t m_PaddedWidth = 16;
    int32_t m_PaddedHeight = 16;
    int32_t m_BufferWidth = 0;
    int32_t m_BufferHeight = 0;
    bool m_IsPlaying = false;
    bool m_FrameSent = false;
    bool m_IsReadable = true;

private:
    // Where the frame's memory was taken: m_FramePixels may sit past a spare row.
    void* m_FrameAllocation = nullptr;
};
