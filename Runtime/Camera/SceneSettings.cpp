/*
 * Turns baked occlusion bytes into the kit's loaded data and holds it for the renderer scene.
 * Reading a level passes the bytes from Transfer to SetPVSData, which frees the old data before
 * loading the new; AfterLoad then marks the scene's occlusion dirty. Writing takes the bytes back
 * from the loaded data, so the settings store no second copy. Class start-up and clean-up create
 * and destroy the renderer scene.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Renderer.h"
#include "platform/occlusion_kit/OcclusionKit.h"

namespace
{
// The kit keeps its loaded data on the engine's visibility label.
class PVSAllocator : public occlusion::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        return MallocWithLabel(size, (int)alignment, kMemPVS, 0, __FILE__, __LINE__);
    }
    void Free(void* block) override { FreeWithLabel(block, kMemPVS); }
};

// The kit gets this object's address at each load, so it has static storage instead of belonging
// to one settings object.
PVSAllocator s_PVSAllocator;
} // namespace

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_OcclusionData(nullptr), m_PVSObjectsArray(kMemPVS), m_PVSPortalsArray(kMemPVS)
{
}

SceneSettings::~SceneSettings()
{
    FreeOcclusionData();
}

void SceneSettings::FreeOcclusionData()
{
    if (m_OcclusionData == nullptr)
        return;
    RendererScene* scene = GetRendererScenePtr();
    // Marked before the unload, while the pointer the scene holds still refers to live data. A
    // scene using other data is left alone.
    if (scene != nullptr && scene->GetOcclusionData() == m_OcclusionData)
        scene->SetOcclusionDirty();
    occlusion::Tome::Unload(m_OcclusionData);
    m_OcclusionData = nullptr;
}

void SceneSettings::SetPVSData(const uint8_t* bytes, size_t size)
{
    // Freed first, so each early return below leaves no data instead of the old data.
    FreeOcclusionData();
    if (bytes == nullptr || size == 0)
        return;
    occlusion::MemInputStream stream(bytes, size);
    const occlusion::Tome* tome = occlusion::Tome::Load(stream, &s_PVSAllocator);
    if (tome == nullptr)
    {
        ReportLogMessage("The occlusion culling data is damaged and was not loaded. Please rebake the occlusion "
                         "culling data.",
                         0, "", 0, kLogModeError, GetInstanceID(), 0);
        return;
    }
    if (tome->GetStatus() == occlusion::Tome::kStatusDeprecated)
    {
        ReportLogMessage("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling "
                         "data.",
                         0, "", 0, kLogModeError, GetInstanceID(), 0);
        // Deprecated data did load, unlike the null case above, so it has to be unloaded here or
        // its memory would leak.
        occlusion::Tome::Unload(tome);
        return;
    }
    m_OcclusionData = tome;
}

void SceneSettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (RendererScene* scene = GetRendererScenePtr())
        scene->SetOcclusionDirty();
}

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The bytes as the kit reports them; read bytes go to the kit at once.
    dynamic_array<uint8_t> bytes(kMemPVS);
    // Without data an empty array is written, which SetPVSData takes as no data when it is read
    // back.
    if constexpr (TransferFunction::kIsWriting)
        if (m_OcclusionData != nullptr)
            bytes.assign(m_OcclusionData->GetData(), m_OcclusionData->GetData() + m_OcclusionData->GetSize());
    transfer.Transfer(bytes, "m_PVSData");
    // The byte count can be anything, so both directions align here to find the next field at the
    // same offset.
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        SetPVSData(bytes.data(), bytes.size());
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}
ORMEL_IMPLEMENT_TRANSFER(SceneSettings)

SceneSettings* GetSceneSettingsPtr()
{
    return dynamic_pptr_cast<SceneSettings>(GetManagerFromContext(kSceneSettingsSlot));
}

namespace
{
void InitializeSceneSettingsClass()
{
    CreateRendererScene();
}

void CleanupSceneSettingsClass()
{
    DestroyRendererScene();
}
} // namespace

// The renderer scene lives from the class-initialisation pass until the classes are cleaned up.
ORMEL_IMPLEMENT_CLASS(SceneSettings, InitializeSceneSettingsClass, nullptr, CleanupSceneSettingsClass);
