/*
 * Carries what all textures share from construction to cleanup: the device identifier, the
 * sampling settings and the links to material environments. The setters pass through SetAndApply
 * to ApplySettings, which updates the device texture and then hands the mip bias to the linked
 * environments. Setting up the class installs hooks through which quality changes and device
 * resets reach the textures. Cleanup may run explicitly and again from the destructor, so it
 * leaves a state in which a second pass does nothing.
 */
#include "Runtime/Graphics/Texture/Texture.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
void ApplyQualityAnisotropy(int mode)
{
    SetAnisotropicFilteringMode(mode, false);
}

void ApplyQualityTextureLimit(int limit)
{
    SetMasterTextureLimit(limit, true);
}

void ReloadTexturesAfterReset()
{
    ReloadAllTextures(true, true, false);
}

// The quality settings and the device's reset path reach the textures through these, set
// while the class is set up and cleared at shutdown.
void InstallTextureHooks(bool install)
{
    QualityApplyHooks& quality = GetQualityApplyHooks();
    quality.setAnisotropicFilteringMode = install ? ApplyQualityAnisotropy : nullptr;
    quality.setMasterTextureLimit = install ? ApplyQualityTextureLimit : nullptr;
    // A copy is fetched, changed in one field and set again, which leaves the other reloaders as
    // they were. The quality hooks above are changed in place through a reference.
    GraphicsResourceReloaders reloaders = GetGraphicsResourceReloaders();
    reloaders.reloadTextures = install ? ReloadTexturesAfterReset : nullptr;
    SetGraphicsResourceReloaders(reloaders);
}

void InitializeTextureClass()
{
    InstallTextureHooks(true);
}

void CleanupTextureClass()
{
    InstallTextureHooks(false);
}
} // namespace

TextureID CreateTextureIDForTexture()
{
    if (GfxDevice* device = GetTextureDevice())
        return device->CreateTextureID();
    return CreateTextureIDWithoutDevice();
}

void FreeTextureIDForTexture(TextureID texture)
{
    if (GfxDevice* device = GetTextureDevice())
        device->FreeTextureID(texture);
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_TexID(CreateTextureIDForTexture()), m_LightmapFormat(0), m_ColorSpace(0),
      m_UVScaleX(1.0f), m_UVScaleY(1.0f), m_TexelSizeX(1.0f), m_TexelSizeY(1.0f)
{
}

Texture::~Texture()
{
    // By now the derived part is destroyed, so this class's version is named outright. Derived
    // classes have to delete their device textures in their own destructors.
    Texture::MainThreadCleanup();
    m_TexEnvs.clear_dealloc();
}

bool Texture::MainThreadCleanup()
{
    if (m_TexID != 0)
        FreeTextureIDForTexture(m_TexID);
    // A second cleanup sees 0 and does not give the same identifier back twice.
    m_TexID = 0;
    DetachAllTexEnvs();
    return true;
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

void Texture::ReportError(const char* message) const
{
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
}

void Texture::DeleteDeviceTexture(TextureID texture, bool& exists)
{
    if (!exists)
        return;
    if (GfxDevice* device = GetTextureDevice())
        device->DeleteTexture(texture);
    // Cleared even when there is no device, so a later call does not try again.
    exists = false;
}

bool Texture::ReadStoredPixels(BinaryReadTransfer& transfer, const std::function<bool(uint32_t, bool)>& check,
                               const std::function<uint8_t*(uint32_t)>& allocate, uint8_t*& data)
{
    // The count as stored: a count the stream cannot hold is refused, not taken as none.
    CachedReader& reader = transfer.GetCachedReader();
    uint32_t byteCount = 0;
    reader.Read(byteCount);
    // An empty block counts as present. A stored count of 4096 with 100 bytes left does not, and
    // check is told so before any memory is requested.
    bool present = byteCount == 0 || reader.HasRemaining(byteCount);
    bool accepted = check(byteCount, present);
    data = nullptr;
    if (accepted && byteCount > 0)
    {
        data = allocate(byteCount);
        if (data == nullptr)
        {
            ReportError(FormatString("%s '%s' was not loaded: %u bytes of its stored pixels could not be allocated",
                                     GetClassName(), GetName(), byteCount)
                            .c_str());
            accepted = false;
        }
    }
    // A refused block that the stream holds is still passed over, with data null, so that the next
    // field is read from the right place. When the bytes are not there, a refused count becomes 0
    // and nothing is skipped.
    transfer.ReadTypelessData(accepted || present ? byteCount : 0, data);
    return accepted;
}

// ---- Texture environments ---------------------------------------------------------------------

void Texture::AddTexEnv(TexEnvLink* texEnv)
{
    // An environment linked to another texture has to be removed there first: this overwrites its
    // link, and the other list would go on pointing at it.
    texEnv->m_LinkedTexture = this;
    // The size before the push is the index the environment is about to get; RemoveTexEnv needs it
    // to find the place without a search.
    texEnv->m_LinkIndex = (int64_t)m_TexEnvs.size();
    m_TexEnvs.push_back(texEnv);
}

void Texture::RemoveTexEnv(TexEnvLink* texEnv, int64_t index)
{
    if (index < 0 || index >= (int64_t)m_TexEnvs.size() || m_TexEnvs[(size_t)index] != texEnv)
        return;
    // With A, B and C listed, removing A leaves C, B, and C's index changes from 2 to 0. The order
    // of the list is therefore not kept.
    TexEnvLink* last = m_TexEnvs.back();
    m_TexEnvs[(size_t)index] = last;
    last->m_LinkIndex = index;
    m_TexEnvs.pop_back();
    // Has to follow the move: when the environment removed is itself the last one, the move has
    // just written the old index into it.
    texEnv->m_LinkedTexture = nullptr;
    texEnv->m_LinkIndex = 0;
}

void Texture::DetachAllTexEnvs()
{
    for (TexEnvLink* texEnv : m_TexEnvs)
    {
        texEnv->m_LinkedTexture = nullptr;
        texEnv->m_LinkIndex = 0;
    }
    m_TexEnvs.clear_dealloc();
}

void Texture::NotifyMipBiasChanged()
{
    // The loop walks the list itself, so an environment must not link or unlink itself here while
    // it is being notified.
    for (TexEnvLink* texEnv : m_TexEnvs)
        texEnv->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (TexEnvLink* texEnv : m_TexEnvs)
        texEnv->SetUVScale(m_UVScaleX, m_UVScaleY);
}

// ---- Settings ----------------------------------------------------------------------------------

int Texture::GetColorSpaceForDevice() const
{
    return IsLinearColorSpace() ? m_ColorSpace : 0;
}

void Texture::ApplySettingsTo(TextureID texture)
{
    // The dimension and the mipmap flag come from pure virtual methods, so this must not be
    // reached from the constructor or destructor of this class.
    m_TextureSettings.Apply(texture, GetDimension(), HasMipMap(), GetColorSpaceForDevice());
}

void Texture::ApplySettings()
{
    ApplySettingsTo(m_TexID);
    // The mip bias is no parameter of the device texture: it travels with the environments
    // and is applied when the texture is bound.
    NotifyMipBiasChanged();
}

template <class T>
void Texture::SetAndApply(T& stored, T value)
{
    // Spares the device call and the round through the environments when nothing changes. A NaN
    // mip bias never equals itself and is applied each time.
    if (stored == value)
        return;
    stored = value;
    // A virtual call, so a derived class that overrides ApplySettings gets every change made
    // through these setters.
    ApplySettings();
}

void Texture::SetFilterMode(int mode)
{
    SetAndApply(m_TextureSettings.m_FilterMode, mode);
}

void Texture::SetWrapMode(int mode)
{
    SetAndApply(m_TextureSettings.m_WrapMode, mode);
}

void Texture::SetMipBias(float bias)
{
    SetAndApply(m_TextureSettings.m_MipBias, bias);
}

void Texture::SetLightmapFormat(int format)
{
    SetAndApply(m_LightmapFormat, format);
}

void Texture::SetColorSpace(int colorSpace)
{
    SetAndApply(m_ColorSpace, colorSpace);
}

uint32_t Texture::GetNativeTextureID() const
{
    GfxDevice* device = GetTextureDevice();
    return device != nullptr ? device->GetNativeTextureName(m_TexID) : 0;
}

Texture* CreateTextureObjectOfClass(ClassID classID, MemoryLabel label)
{
    Object* object = CreateObjectOfClass(classID, 0, label, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    // The cast is unchecked: the class identifier has to name a class derived from Texture.
    Texture* texture = static_cast<Texture*>(object);
    texture->Reset();
    texture->AfterLoad(kAfterLoadInstantiate);
    return texture;
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Texture, InitializeTextureClass, nullptr, CleanupTextureClass);
