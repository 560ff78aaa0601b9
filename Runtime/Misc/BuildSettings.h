#pragma once
// The build settings: the scenes of the build in build order and the data-folder file that
// holds each, the engine version the content was made with, and the build options the
// engine consults at run time. Global manager of context slot 10.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Utilities/EngineString.h"

class BuildSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(BuildSettings, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(BuildSettings)
public:
    explicit BuildSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Rebuilds the level file names and the parsed version.
    void AfterLoad(AfterLoadMode mode) override;

    // The first scene whose name (last path component without extension) equals name in
    // any letter case; -1 when none does. A name with folders never matches.
    int FindLevelIndexByName(const std::string& name) const;
    // "mainData", "level0", ...; empty when index is out of range.
    std::string GetLevelDataFileName(int index) const;
    // The scene name of levels[index]; empty when out of range.
    std::string GetLevelNameAt(int index) const;
    int GetLevelCount() const { return (int)levels.size(); }

    // Stored.
    std::vector<EngineString> levels;
    std::vector<std::pair<int32_t, uint32_t>> runtimeClassHashes;
    // Read, kept and written back unchanged.
    uint8_t reservedFlags[11] = {};
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasOculusPlugin = false;
    EngineString m_AuthToken;
    EngineString m_Version;
    // Not stored: rebuilt by AfterLoad.
    std::vector<EngineString> levelFileNames;
    int32_t versionNumber = 0;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
