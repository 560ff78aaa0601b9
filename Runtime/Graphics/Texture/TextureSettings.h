#pragma once
// How a texture is sampled, as stored with it (filter, anisotropy, mip bias and wrap mode,
// four 32-bit words in this order), and the process-wide state that shapes how those
// settings reach the device: the anisotropic filtering mode with its anisotropy limits,
// and the master texture limit, the number of top mip levels left out at upload. Changing
// the mode re-applies the settings of every texture; changing the limit uploads every
// texture again. All of it runs on the main thread.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

class GfxDevice;

enum FilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2
};

struct GLTextureSettings
{
    int32_t m_FilterMode;
    int32_t m_Aniso;
    // Reaches the materials' texture environments, not the device texture.
    float m_MipBias;
    int32_t m_WrapMode;

    GLTextureSettings() { Reset(); }
    // Bilinear, anisotropy 1, no mip bias, Repeat.
    void Reset();
    // The filter into 0..2 and the wrap mode into 0..1; anisotropy and mip bias stay.
    void CheckConsistency();
    // 1 for no anisotropy or Point filtering; otherwise m_Aniso within the current limits.
    int GetEffectiveAniso() const;
    // The device's SetTextureParams with the effective anisotropy.
    void Apply(TextureID texture, int dimension, bool mipmapped, int colorSpace) const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};
static_assert(sizeof(GLTextureSettings) == 16, "the settings are four 32-bit words");

// The device textures talk to: the real device behind any client, null while none exists.
// Without a device a texture keeps its data and settings and nothing is uploaded.
GfxDevice* GetTextureDevice();

// ---- Anisotropy ------------------------------------------------------------------------------
// Stored as given; a minimum below 1 logs "gUserMinAniso < 1", a maximum above 16 logs
// "gUserMaxAniso > 16".
void SetGlobalAnisoLimits(int minimum, int maximum);
void GetGlobalAnisoLimits(int& minimum, int& maximum);
// 0 anisotropy off (limits 1 and 1), 1 per texture (1 and 16), 2 forced (9 and 16). Nothing
// happens when the mode is unchanged and force is not set; otherwise the limits follow the
// mode and every loaded texture applies its settings again.
void SetAnisotropicFilteringMode(int mode, bool force = false);
int GetAnisotropicFilteringMode();

// ---- Master texture limit --------------------------------------------------------------------
// Nothing when unchanged. With reload, every loaded texture but procedural ones is taken off
// the device and uploaded again, so the new number of skipped levels takes effect; then the
// procedural materials compute their textures again.
void SetMasterTextureLimit(int limit, bool reload);
// The number of top mip levels left out at upload.
int GetTextureMipSkip();

// Called after the master texture limit or a reload changed the sizes of the textures on the
// device, so that what measures itself in them (sprite texture coordinates) follows. One
// callback; null removes it.
typedef void (*TextureSizesChangedCallback)();
void SetTextureSizesChangedCallback(TextureSizesChangedCallback callback);

// Every loaded texture but procedural ones, by ascending instance identifier: with unload
// taken off the device (force unload also those that cannot be uploaded again) and detached
// from its texture environments, with upload put back on the device; then the procedural
// materials with the same two flags. The device-reset path calls it with (true, true, false).
void ReloadAllTextures(bool unload, bool upload, bool forceUnload);

// ---- Render-texture formats ------------------------------------------------------------------
// Depth (1) and the shadow-map format (3).
bool isDepthRenderTextureFormat(RenderTextureFormat format);
// Depth (1), ARGBHalf (2), the shadow-map format (3), RGHalf (13) and RHalf (15): formats a
// device may not filter.
bool IsDepthOrHalfRenderTextureFormat(RenderTextureFormat format);
