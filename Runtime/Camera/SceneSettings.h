#pragma once
// The scene settings: a level's baked occlusion data, kept as the occlusion-culling kit's bytes
// ("m_PVSData") and loaded through the kit, and the references that tie the data's static
// objects to renderers ("m_PVSObjectsArray") and its gates to portal components
// ("m_PVSPortalsArray"). The renderer scene rebuilds its occlusion structures from them at the
// next on-screen camera after a level loads. Its class carries the renderer scene's start-up
// and shut-down hooks.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace occlusion
{
class Tome;
}
class OcclusionPortal;
class Renderer;

class SceneSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(SceneSettings, LevelGameManager)
    ORMEL_DECLARE_SERIALIZE(SceneSettings)
public:
    explicit SceneSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // The renderer scene lets go of the data first when it uses it.
    ~SceneSettings() override;

    // The renderer scene rebuilds from these settings at its next on-screen camera.
    void AfterLoad(AfterLoadMode mode) override;

    // Replaces the data with what the kit loads from the bytes; none for no bytes. Data the kit
    // refuses leaves none (reported); data of the older format logs "Loading deprecated
    // Occlusion Culling is not supported. Please rebake the occlusion culling data." and leaves
    // none.
    void SetPVSData(const uint8_t* bytes, size_t size);
    // The loaded data, null without.
    const occlusion::Tome* GetOcclusionData() const { return m_OcclusionData; }

    const dynamic_array<PPtr<Renderer>>& GetPVSObjectsArray() const { return m_PVSObjectsArray; }
    void SetPVSObjectsArray(const dynamic_array<PPtr<Renderer>>& objects) { m_PVSObjectsArray = objects; }
    const dynamic_array<PPtr<OcclusionPortal>>& GetPVSPortalsArray() const { return m_PVSPortalsArray; }
    void SetPVSPortalsArray(const dynamic_array<PPtr<OcclusionPortal>>& portals)
    {
        m_PVSPortalsArray = portals;
    }

private:
    void FreeOcclusionData();

    const occlusion::Tome* m_OcclusionData;
    dynamic_array<PPtr<Renderer>> m_PVSObjectsArray;
    dynamic_array<PPtr<OcclusionPortal>> m_PVSPortalsArray;
};

// The level's settings (manager context slot 17), or null.
SceneSettings* GetSceneSettingsPtr();
