#pragma once
// The engine texture that stands for the shell's off-screen colour surface when the game renders
// at a lower resolution than the display: it has no pixels of its own, the shell gives it the
// surface's size and points its device identifier at the surface's native texture, and the
// engine's texture blit draws it onto the display. It answers to the Texture class (27) and is
// never stored; the screen manager makes it on first use through the maker this file registers.

#include "Runtime/Graphics/Texture/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    explicit LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~LowerResBlitTexture() override;

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(const ImageDescription&, int) override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    // The native texture is the shell's: its sampling and its life are the shell's to set.
    void ApplySettings() override {}
    void UnloadFromDevice(bool) override {}
    void ReloadToDevice() override {}

    // Written by the shell with the off-screen surface's size.
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }

private:
    int32_t m_Width;
    int32_t m_Height;
};
