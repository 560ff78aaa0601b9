/*
 * Gives a texture of a procedural material its image on the device, from one of three sources: a
 * 1x1 placeholder, an image stored in the file, or an output the kit computed. Transfer checks the
 * stored pixels while reading, and AfterLoad then uploads them, or the placeholder when there are
 * none. UploadSubstanceOutput later puts a computed image in their place. m_State records which
 * source the device texture shows, while m_CurrentParameters lets a new output reuse the device
 * texture when its parameters agree. Destruction detaches the texture from the system and its
 * material before the device texture goes.
 */
#include "Runtime/Graphics/Substance/ProceduralTexture.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Stored "Format" values: 0 to 3.
const uint32_t kLastFormatClass = 3;
// The usage that asks for green inverted (normal maps) in place of usage 3.
const int kUsageNormalMapInput = 3;
const int kUsageNormalMap = 4;

// A stored image the device can take and the stored bytes cover: a known format with a size
// rule, sides within a texture's limits, a mip count from 1 to the full chain.
bool IsUsableStoredImage(const TextureParameters& parameters, size_t byteCount)
{
    const int width = parameters.width, height = parameters.height;
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxTextureSize || height > Texture2D::kMaxTextureSize)
        return false;
    // Tested before the size calculation, so that it sees only a known format and a possible mip
    // count: a 4x4 image may have 1 to 3 mips (4x4, 2x2, 1x1).
    if (!IsValidTextureFormat(parameters.textureFormat) || parameters.mipLevels < 1 ||
        parameters.mipLevels > CalculateMipMapCount(width, height, 1))
        return false;
    const uint32_t chain = ComputeMipChainSize(width, height, parameters.textureFormat, parameters.mipLevels);
    // Surplus bytes are accepted, missing ones are not: a 4x4 RGBA32 chain of 3 mips takes 64 + 16
    // + 4 = 84 bytes, so 100 pass and 80 fail. A chain size of 0 is refused whatever the byte
    // count.
    return chain > 0 && byteCount >= chain;
}
} // namespace

// The output cache compares a file's record with this number and rejects the file when they
// differ. Both PVRTC formats give 7, so the number alone cannot tell them apart, and formats not
// listed, RGBA32 among them, give 0.
uint32_t SubstanceOutputFormatOf(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1: return 1;
    case kTexFormatDXT5: return 17;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: return 7;
    case kTexFormatETC_RGB4: return 11;
    default: return 0;
    }
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_Material(nullptr), m_SubstanceTextureUID(0), m_SourceOutputUID(0), m_Type(0),
      m_AlphaSource(0), m_AlphaSourceUID(0), m_AlphaSourceIsGrayscale(true), m_Mipmaps(0), m_DeviceFlags(0),
      m_State(kStateNothing), m_Format(0), m_TextureFormat(kTexFormatPVRTC_RGBA4), m_BakedData(kMemTexture),
      m_SourceTextureID(0)
{
}

ProceduralTexture::~ProceduralTexture()
{
    if (m_Material == nullptr)
    {
        // m_Material is still null when no material has resolved this texture. The reference is
        // then looked up, and the class is checked before the cast because the ID alone does not
        // prove what the object is.
        Object* found = FindObjectByInstanceID(m_SubstanceMaterial.GetInstanceID());
        if (found != nullptr && found->IsDerivedFrom(kClassProceduralMaterial))
            m_Material = static_cast<ProceduralMaterial*>(found);
    }
    if (m_Material != nullptr)
    {
        // Removal may wait for the worker, which must not wait for this lock meanwhile.
        ObjectRegistryUnlock();
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->RemoveTexture(this);
        // Taken again because the destructor is entered with the registry lock held and its caller
        // expects to find it so on return.
        ObjectRegistryLock();
        // The material outlives its textures in no particular order: it forgets this one.
        m_Material->ForgetTexture(this);
    }
    Unload();
    m_BakedData.clear_dealloc();
}

// The order of the calls is the stored order of the fields, so a field moved here no longer
// matches existing binary data. The range test on m_Format compares unsigned, which catches
// negative values too: -1 becomes 4294967295, exceeds 3 and is replaced by 0.
template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    if (uint32_t(m_Format) > kLastFormatClass)
        m_Format = 0;
    if constexpr (TransferFunction::kIsReading)
    {
        // Sampling settings go to the device as they are: a file's are brought into range.
        m_TextureSettings.CheckConsistency();
        // Stored pixels that do not cover their parameters' chain would have the device read
        // past them: they are dropped, and the texture shows its placeholder. Parameters
        // without pixels stay: the pixels went to the device and the file has them.
        if (!m_BakedData.empty() && !IsUsableStoredImage(m_BakedParameters, m_BakedData.size()))
        {
            // Logged before the data is cleared, because the message prints the byte count and
            // parameters that are wiped right after it.
            ReportLogMessage(FormatString("ProceduralTexture '%s': the stored image (%dx%d, format %d, %d mips) does "
                                          "not match its %zu bytes and was dropped",
                                          GetName(), m_BakedParameters.width, m_BakedParameters.height,
                                          m_BakedParameters.textureFormat, m_BakedParameters.mipLevels,
                                          m_BakedData.size())
                                 .c_str(),
                             0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
            m_BakedData.clear_dealloc();
            m_BakedParameters.Reset();
        }
    }
}
ORMEL_IMPLEMENT_TRANSFER(ProceduralTexture)

void ProceduralTexture::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The material is loaded when it is not yet; resolving its textures, it names itself here.
    if ((mode & kAfterLoadThreaded) == 0)
        PPtrToObject(m_SubstanceMaterial.GetInstanceID());
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // Only an empty texture or a placeholder gives way to the stored image; a generated image
        // already on the device stays.
        if (m_State == kStateNothing || m_State == kStatePlaceholder)
            UploadBakedData();
    }
    else if (m_State == kStateNothing)
        UploadPlaceholder();
    SelectFormat();
}

// Turns the stored class into the format generated images are uploaded in: 0 gives PVRTC RGBA, 1
// and 3 give RGBA32, 2 gives PVRTC RGB. Stored images don't use it, as their parameters carry a
// format of their own. Running it twice is harmless, since usage 3 has become 4 by then.
void ProceduralTexture::SelectFormat()
{
    switch (m_Format)
    {
    case 1:
    case 3: m_TextureFormat = kTexFormatRGBA32; break;
    case 2: m_TextureFormat = kTexFormatPVRTC_RGB4; break;
    default: m_TextureFormat = kTexFormatPVRTC_RGBA4; break;
    }
    if (m_LightmapFormat == kUsageNormalMapInput)
        m_LightmapFormat = kUsageNormalMap;
}

// Does nothing, and leaves m_State as it is, when no device texture exists, so callers need not
// test first. m_TexID is kept, and the next upload goes to the same ID.
void ProceduralTexture::Unload()
{
    if ((m_DeviceFlags & kDeviceTextureExists) == 0)
        return;
    if (GfxDevice* device = GetTextureDevice())
        device->DeleteTexture(m_TexID);
    m_DeviceFlags &= ~kDeviceTextureExists;
    m_State = kStateNothing;
}

void ProceduralTexture::UploadPlaceholder()
{
    Unload();
    // Opaque blue in ARGB32: alpha, red, green, blue.
    static const uint8_t kPlaceholder[4] = {255, 0, 0, 255};
    if (GfxDevice* device = GetTextureDevice())
        device->UploadTexture2D(m_TexID, kTexDim2D, kPlaceholder, sizeof(kPlaceholder), 1, 1, kTexFormatARGB32, 1, 1, 0,
                                m_LightmapFormat, 0);
    m_DeviceFlags |= kDeviceTextureExists;
    m_State = kStatePlaceholder;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, false, 0);
}

void ProceduralTexture::UploadBakedData()
{
    Unload();
    const int colorSpace = ColorSpaceForUpload();
    if (GfxDevice* device = GetTextureDevice())
        device->UploadTexture2D(m_TexID, kTexDim2D, m_BakedData.data(), int(m_BakedData.size()),
                                m_BakedParameters.width, m_BakedParameters.height, m_BakedParameters.textureFormat,
                                m_BakedParameters.mipLevels, 1, 0, m_LightmapFormat, colorSpace);
    m_DeviceFlags |= kDeviceTextureExists;
    m_State = kStateStoredImage;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, m_BakedParameters.mipLevels != 1, colorSpace);
    // Describes what the device now holds, for UploadSubstanceOutput to compare with the next
    // generated image.
    m_CurrentParameters = m_BakedParameters;
    // Freed only once the upload has been handed the bytes. m_BakedParameters stays: a width
    // without pixels tells ReloadToDevice to read the file again.
    m_BakedData.clear_dealloc();
}

void ProceduralTexture::UploadSubstanceOutput(SubstanceOutputTexture& output)
{
    int mips = output.mipCount;
    // A count of 0 stands for the full chain, for example 9 mips for 256x256. The real count is
    // written back, so the caller's record names it from here on.
    if (mips == 0)
    {
        mips = CalculateMipMapCount(output.width, output.height, 1);
        output.mipCount = uint8_t(mips);
    }
    const TextureParameters parameters{output.width, output.height, mips, m_TextureFormat};
    uint32_t uploadFlags = 0;
    // With 256x256 and 9 mips on the device, another such output reuses the texture and keeps the
    // flags at 0. A 512x512 output with 10 mips differs, so the old texture is deleted first and
    // the flags become 1.
    if (!(m_CurrentParameters == parameters))
    {
        Unload();
        uploadFlags = 1;
    }
    const uint32_t size = ComputeMipChainSize(output.width, output.height, m_TextureFormat, mips);
    const int colorSpace = ColorSpaceForUpload();
    // The skipped levels are capped at mips - 1, so at least the smallest level is uploaded: a
    // skip of 2 becomes 0 for an image with a single mip.
    if (GfxDevice* device = GetTextureDevice())
        device->UploadTexture2D(m_TexID, kTexDim2D, static_cast<const uint8_t*>(output.pixels), int(size), output.width,
                                output.height, m_TextureFormat, mips, uploadFlags,
                                std::min(GetTextureMipSkip(), mips - 1), m_LightmapFormat, colorSpace);
    m_DeviceFlags |= kDeviceTextureExists;
    m_CurrentParameters = parameters;

    if (m_Material != nullptr && m_Material->HasFlag(ProceduralMaterial::kFlagReadable) &&
        (m_TextureFormat == kTexFormatRGBA32 || m_TextureFormat == kTexFormatARGB32))
    {
        const size_t bytes = size_t(output.width) * output.height * 4;
        const uint8_t* pixels = static_cast<const uint8_t*>(output.pixels);
        m_BakedData.assign(pixels, pixels + bytes);
        m_BakedParameters = parameters;
    }
    if ((m_DeviceFlags & kRebindMaterialProperties) != 0)
        RebindMaterialProperties();
    m_TextureSettings.Apply(m_TexID, kTexDim2D, mips != 1, colorSpace);
    m_State = kStateGenerated;
}

void ProceduralTexture::ReloadToDevice()
{
    // Width 0 means there is no stored image, so nothing can be restored from here.
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
    {
        UploadBakedData();
        return;
    }
    // The stored pixels went to the device: the file has them again, and reading it runs
    // AfterLoad, which uploads them.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->ReloadFromDisk(this);
}

// Copies the bytes, so the caller keeps its buffer. Nothing is uploaded or checked here: data must
// point to size bytes that cover the chain the parameters describe.
void ProceduralTexture::SetBakedData(const uint8_t* data, size_t size, const TextureParameters& parameters)
{
    m_BakedData.assign(data, data + size);
    m_BakedParameters = parameters;
}

// Copies what describes the output, not its pixels. Returns null when the object cannot be
// created; a null material is allowed and leaves the reference at 0.
ProceduralTexture* ProceduralTexture::CloneFor(const ProceduralTexture& source, ProceduralMaterial* material)
{
    Texture* made = CreateTextureObjectOfClass(kClassProceduralTexture, source.GetMemoryLabel());
    if (made == nullptr)
        return nullptr;
    ProceduralTexture* texture = static_cast<ProceduralTexture*>(made);
    texture->m_SubstanceMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    // Set along with the reference, so the destructor finds the material without a lookup.
    texture->m_Material = material;
    texture->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    texture->m_Type = source.m_Type;
    texture->m_AlphaSource = source.m_AlphaSource;
    texture->m_AlphaSourceUID = source.m_AlphaSourceUID;
    texture->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    texture->m_Mipmaps = source.m_Mipmaps;
    texture->m_Format = source.m_Format;
    texture->m_TextureFormat = source.m_TextureFormat;
    texture->m_SourceTextureID = source.GetTextureID();
    texture->SetName(source.GetName());
    // Stays set until the copy's first generated image, when UploadSubstanceOutput sees it and
    // calls RebindMaterialProperties.
    texture->m_DeviceFlags |= kRebindMaterialProperties;
    texture->SetLightmapFormat(source.GetLightmapFormat());
    texture->SetColorSpace(source.GetColorSpace());
    return texture;
}

void ProceduralTexture::RebindMaterialProperties()
{
    // Only the flag is cleared: the material properties that show the prototype's texture
    // (m_SourceTextureID) are not switched to this one.
    m_DeviceFlags &= ~kRebindMaterialProperties;
}

ORMEL_IMPLEMENT_CLASS(ProceduralTexture, nullptr, nullptr, nullptr);
