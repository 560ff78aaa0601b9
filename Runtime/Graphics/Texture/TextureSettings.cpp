/*
 * Holds the process-wide sampling and mip-skip state and carries changes of it to the loaded
 * textures. A texture's own settings pass through GetEffectiveAniso, which bends the anisotropy to
 * the current limits, before Apply hands them to the device. The setters store the new state first
 * and walk the textures afterwards, so that the walk works with the new values. Reloads keep a
 * fixed order: ordinary textures, then procedural ones, then the size callback.
 */
#include "Runtime/Graphics/Texture/TextureSettings.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/IProceduralTextureSystem.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
// Mode 2 raises every texture to this anisotropy.
const int kForcedMinimumAniso = 9;
// The upper limit in modes 1 and 2.
const int kDefaultMaximumAniso = 16;

int s_AnisotropicFilteringMode = 1;
int gUserMinAniso = 1;
int gUserMaxAniso = 16;
int s_MasterTextureLimit = 0;

// Loaded textures by ascending instance identifier, procedural textures left out: they
// regenerate their images themselves.
template <class Visit>
void ForEachReloadableTexture(Visit visit)
{
    // The identifiers are gathered before the first visit and each is looked up only when its turn
    // comes, so a texture that went away during an earlier visit gives null and is passed over.
    dynamic_array<InstanceID> identifiers;
    FindInstanceIDsOfClass(kClassTexture, &identifiers, true);
    for (InstanceID identifier : identifiers)
    {
        Object* object = PPtrToObject(identifier);
        if (object == nullptr || object->IsDerivedFrom(kClassProceduralTexture))
            continue;
        visit(*static_cast<Texture*>(object));
    }
}
} // namespace

void GLTextureSettings::Reset()
{
    m_FilterMode = kTexFilterBilinear;
    m_Aniso = 1;
    m_MipBias = 0.0f;
    m_WrapMode = kTexWrapRepeat;
}

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp<int32_t>(m_FilterMode, kTexFilterNearest, kTexFilterTrilinear);
    m_WrapMode = std::clamp<int32_t>(m_WrapMode, kTexWrapRepeat, kTexWrapClamp);
}

// The exemptions come before the limits. In mode 2 (limits 9 and 16) a stored 1 becomes 9, 12
// stays 12 and 32 becomes 16, but a stored 0 still gives 1.
int GLTextureSettings::GetEffectiveAniso() const
{
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        return 1;
    if (m_Aniso < gUserMinAniso)
        return gUserMinAniso;
    if (m_Aniso > gUserMaxAniso)
        return gUserMaxAniso;
    return m_Aniso;
}

// Filter and wrap mode go out as stored, so values from outside need CheckConsistency first.
// Without a device the call does nothing.
void GLTextureSettings::Apply(TextureID texture, int dimension, bool mipmapped, int colorSpace) const
{
    if (GfxDevice* device = GetTextureDevice())
        device->SetTextureParams(texture, (TextureDimension)dimension, m_FilterMode, (TextureWrapMode)m_WrapMode,
                                 GetEffectiveAniso(), mipmapped, colorSpace);
}

GfxDevice* GetTextureDevice()
{
    if (!IsGfxDevicePresent() && !IsRealGfxDeviceRegistered())
        return nullptr;
    return &GetRealGfxDeviceForTextures();
}

void SetGlobalAnisoLimits(int minimum, int maximum)
{
    // Stored as given: a caller that asks for more than a device can take gets it clamped
    // by the device; the messages make the odd request visible.
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
}

void GetGlobalAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}

void SetAnisotropicFilteringMode(int mode, bool force)
{
    if (mode == s_AnisotropicFilteringMode && !force)
        return;
    // Mode and limits are in place before any texture applies its settings, since
    // GetEffectiveAniso reads the limits at each call. A mode other than 0 and 2 gets the
    // per-texture limits.
    s_AnisotropicFilteringMode = mode;
    if (mode == 2)
        SetGlobalAnisoLimits(kForcedMinimumAniso, kDefaultMaximumAniso);
    else if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else
        SetGlobalAnisoLimits(1, kDefaultMaximumAniso);

    dynamic_array<Object*> textures;
    FindObjectsOfClass(kClassTexture, &textures, false);
    for (Object* texture : textures)
        static_cast<Texture*>(texture)->ApplySettings();
}

int GetAnisotropicFilteringMode()
{
    return s_AnisotropicFilteringMode;
}

namespace
{
TextureSizesChangedCallback s_TextureSizesChanged = nullptr;

void NotifyTextureSizesChanged()
{
    if (s_TextureSizesChanged != nullptr)
        s_TextureSizesChanged();
}
} // namespace

void SetTextureSizesChangedCallback(TextureSizesChangedCallback callback)
{
    s_TextureSizesChanged = callback;
}

void SetMasterTextureLimit(int limit, bool reload)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the walk, so GetTextureMipSkip already returns the new limit while textures
    // are uploaded. After a call without reload, a second call with the same limit returns above;
    // ReloadAllTextures then brings the textures over.
    s_MasterTextureLimit = limit;
    if (!reload)
        return;
    ForEachReloadableTexture([](Texture& texture) {
        // Not forced: a texture that could not be uploaded again stays on the device.
        texture.UnloadFromDevice(false);
        texture.ReloadToDevice();
    });
    // Procedural textures regenerate their images at the new limit; sprite coordinates
    // follow.
    if (IProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        procedural->ReloadAll(true, true);
    // Last, when both kinds of texture have been reloaded, because the listener measures itself in
    // their new sizes.
    NotifyTextureSizesChanged();
}

int GetTextureMipSkip()
{
    return s_MasterTextureLimit;
}

void ReloadAllTextures(bool unload, bool upload, bool forceUnload)
{
    // Each texture finishes its unload and its upload before the next one begins.
    ForEachReloadableTexture([&](Texture& texture) {
        if (unload)
        {
            texture.UnloadFromDevice(forceUnload);
            texture.DetachAllTexEnvs();
        }
        if (upload)
            texture.ReloadToDevice();
    });
    if (IProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        procedural->ReloadAll(unload, upload);
    NotifyTextureSizesChanged();
}

bool isDepthRenderTextureFormat(RenderTextureFormat format)
{
    return format == 1 || format == 3;
}

bool IsDepthOrHalfRenderTextureFormat(RenderTextureFormat format)
{
    return format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
}
