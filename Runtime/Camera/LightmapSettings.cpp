/*
 * Keeps a level's lightmap list and, beside it, an array of device texture identifiers with one
 * entry per lightmap in the same order. Loading, replacing and appending each end by rebuilding
 * that array from the list, so an index into one is valid in the other. An additive load comes in
 * through the merging object registered here, which first shifts the lightmap indices of the
 * level's renderers and then appends the level's lightmaps.
 */
#include "Runtime/Camera/LightmapSettings.h"

#include "Runtime/Camera/LightProbes.h"

#include <algorithm>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/ILightmapMerging.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
// Gives 0 when the reference resolves to no texture, so a lightmap with a missing texture still
// gets its cache entry and the later ones keep their index.
TextureID DeviceTextureOf(const PPtr<Texture2D>& reference)
{
    Texture2D* texture = reference.Resolve();
    return texture != nullptr ? texture->GetTextureID() : 0;
}
} // namespace

template <class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode),
      m_TextureIDs(nullptr),
      m_TextureIDCount(0),
      m_LightmapsMode(kDualLightmapsMode),
      m_BakedColorSpace(0),
      m_UseDualLightmapsInForward(false)
{
}

LightmapSettings::~LightmapSettings()
{
    FreeTextureIDs();
}

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    // Files hold no third lightmap: none stays from before a read.
    if constexpr (TransferFunction::kIsReading)
        for (LightmapData& entry : m_Lightmaps)
            entry.m_ThirdLightmap = PPtr<Texture2D>();
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    // The bool before this takes less than a full alignment unit; data that follows starts aligned
    // again.
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(LightmapSettings)

void LightmapSettings::AfterLoad(AfterLoadMode mode)
{
    // The identifiers are not serialised, so they can be made only here, once the lightmap
    // references have been read.
    Super::AfterLoad(mode);
    UpdateLightmapTextureIDs();
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    return m_LightProbes.Resolve();
}

const char* LightmapSettings::GetLightmapsModeName(int mode)
{
    static const char* const kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "Unknown";
}

// Clears pointer and count together, so a second call, or one before any cache was built, does
// nothing harmful.
void LightmapSettings::FreeTextureIDs()
{
    if (m_TextureIDs != nullptr)
        FreeWithLabel(m_TextureIDs, GetMemoryLabel());
    m_TextureIDs = nullptr;
    m_TextureIDCount = 0;
}

// Stores the identifiers as they are at this moment; a change to the list or to a texture's
// identifier shows only after another call. With no lightmaps the cache stays null with count 0.
void LightmapSettings::UpdateLightmapTextureIDs()
{
    FreeTextureIDs();
    if (m_Lightmaps.empty())
        return;
    const size_t count = m_Lightmaps.size();
    m_TextureIDs = static_cast<TextureIDs*>(
        MallocWithLabel(sizeof(TextureIDs) * count, 16, GetMemoryLabel(), 0, __FILE__, __LINE__));
    m_TextureIDCount = (int)count;
    for (size_t i = 0; i < count; ++i)
    {
        const LightmapData& entry = m_Lightmaps[i];
        m_TextureIDs[i] = {DeviceTextureOf(entry.m_Lightmap), DeviceTextureOf(entry.m_IndirectLightmap),
                           DeviceTextureOf(entry.m_ThirdLightmap)};
    }
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    UpdateLightmapTextureIDs();
}

// Takes lightmaps from the front of the given list until the limit is reached. The argument must
// not be this object's own list, since a vector cannot insert a range of itself.
void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    // Capped before the cast, so that a huge size cannot turn into a negative count.
    int count = (int)std::min<size_t>(lightmaps.size(), (size_t)INT32_MAX);
    const int current = (int)m_Lightmaps.size();
    // Summed in 64 bits because the capped count may be INT32_MAX. With 250 lightmaps present, 4
    // more make 254 and pass; 10 more make 260, which is at least 255, so only the first 4 are
    // appended and the message is reported.
    if (current + (int64_t)count >= kMaxLightmaps + 1)
    {
        // The lower bound of 0 covers a list that is already longer than the limit, as
        // SetLightmaps does not shorten what it is given.
        const int room = std::max(kMaxLightmaps - current, 0);
        ReportLogMessage(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                      "Appending only %i lightmaps. Objects that use lightmaps past that limit won't "
                                      "get proper lightmaps.",
                                      count, kMaxLightmaps, room)
                             .c_str(),
                         0, "", 0, kLogModeError, GetInstanceID(), 0);
        count = room;
    }
    if (count <= 0)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + count);
    UpdateLightmapTextureIDs();
}

namespace
{
// An additively loaded level's lightmaps go behind the scene's, and the level's renderers name
// them there.
class AdditiveLightmapMerging : public ILightmapMerging
{
public:
    // Does nothing unless both objects are lightmap settings and the loaded one has lightmaps.
    // Differing modes only cause a warning: the current mode is left as it is.
    void MergeAdditiveLevel(Object& currentObject, Object& loadedObject,
                            const dynamic_array<InstanceID>& levelObjects) override
    {
        LightmapSettings* current = dynamic_pptr_cast<LightmapSettings>(&currentObject);
        const LightmapSettings* loaded = dynamic_pptr_cast<LightmapSettings>(&loadedObject);
        if (current == nullptr || loaded == nullptr || loaded->GetLightmaps().empty())
            return;
        if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
        {
            const char* currentName = LightmapSettings::GetLightmapsModeName(current->GetLightmapsMode());
            ReportLogMessage(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                          "Current: %s. Loaded: %s. Will use: %s.",
                                          currentName, LightmapSettings::GetLightmapsModeName(loaded->GetLightmapsMode()),
                                          currentName)
                                 .c_str(),
                             0, "", 0, kLogModeWarning, 0, 0);
        }
        // Must be read before the append, which makes the list longer. With 3 lightmaps present, a
        // level renderer's index 1 becomes 4, the place where the level's second lightmap lands.
        // With none present the indices already fit.
        const int offset = (int)current->GetLightmaps().size();
        if (offset != 0)
            for (InstanceID identifier : levelObjects)
            {
                Renderer* renderer = dynamic_pptr_cast<Renderer>(FindObjectByInstanceID(identifier));
                // A renderer without a lightmap is skipped, as adding the offset to its marker for
                // none would yield a meaningless index.
                if (renderer != nullptr && renderer->HasLightmapIndex())
                    renderer->SetLightmapIndex(renderer->GetLightmapIndex() + offset);
            }
        current->AppendLightmaps(loaded->GetLightmaps());
    }
};

AdditiveLightmapMerging s_AdditiveLightmapMerging;
// Registers while static objects are initialised, before anything here is called. The merging
// object is defined above it, so it exists by then, and its static storage keeps the registered
// pointer valid. The comma expression only supplies a value for the bool.
const bool s_AdditiveLightmapMergingRegistered = (SetLightmapMerging(&s_AdditiveLightmapMerging), true);
} // namespace

LightmapSettings* GetLightmapSettingsPtr()
{
    return dynamic_pptr_cast<LightmapSettings>(GetManagerFromContext(kLightmapSettingsSlot));
}

ORMEL_IMPLEMENT_CLASS(LightmapSettings, nullptr, nullptr, nullptr);
