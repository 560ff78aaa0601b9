/*
 * Holds the build's scene list and derives from it the data file of each scene. Transfer reads the
 * stored fields, and AfterLoad must run afterwards to rebuild levelFileNames and versionNumber,
 * which are not stored. The look-ups then work on two parallel lists: scene names come from
 * levels, file names from levelFileNames, both by the same index.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// "Scenes/Boss.scene" gives "Boss".
std::string SceneNameOf(const EngineString& path)
{
    return RemovePathExtension(GetLastPathComponent(std::string(path.c_str(), path.size())));
}
}

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Version("1.6.0")
{
    // Keeps the number in step with the default version string until AfterLoad parses the stored
    // one.
    versionNumber = (int32_t)ParseVersionString(m_Version.c_str());
}

void BuildSettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Copied for its length only: each element is overwritten below. Three scenes give "mainData",
    // "level0" and "level1".
    levelFileNames = levels;
    if (levelFileNames.empty())
    {
        // The build always has one scene: the one "mainData" holds.
        levelFileNames.emplace_back("mainData");
        // An entry without a path keeps both lists the same length, so index 0 is valid in each.
        levels.emplace_back();
    }
    else
    {
        // Scene 0 shares "mainData" with the global managers; scene i lives in "level<i-1>".
        levelFileNames[0] = "mainData";
        for (size_t i = 1; i < levelFileNames.size(); ++i)
            levelFileNames[i] = ("level" + std::to_string(i - 1)).c_str();
    }
    versionNumber = (int32_t)ParseVersionString(m_Version.c_str());
}

// Folders are stripped from the stored paths, so two scenes of one name in different folders both
// match and the lower index wins.
int BuildSettings::FindLevelIndexByName(const std::string& name) const
{
    for (size_t i = 0; i < levels.size(); ++i)
        if (StrICmp(SceneNameOf(levels[i]).c_str(), name.c_str()) == 0)
            return (int)i;
    return -1;
}

// Answers an empty string for every index until AfterLoad has filled the list.
std::string BuildSettings::GetLevelDataFileName(int index) const
{
    if (index < 0 || index >= (int)levelFileNames.size())
        return std::string();
    return std::string(levelFileNames[index].c_str(), levelFileNames[index].size());
}

std::string BuildSettings::GetLevelNameAt(int index) const
{
    if (index < 0 || index >= (int)levels.size())
        return std::string();
    return SceneNameOf(levels[index]);
}

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    // The order and names of these calls define the stored form; a change to either must match the
    // data being read.
    Super::Transfer(transfer);
    transfer.Transfer(levels, "levels");
    static const char* const kReservedNames[11] = {"m_Reserved0", "m_Reserved1", "m_Reserved2", "m_Reserved3",
                                                   "m_Reserved4", "m_Reserved5", "m_Reserved6", "m_Reserved7",
                                                   "m_Reserved8", "m_Reserved9", "m_Reserved10"};
    for (int i = 0; i < 11; ++i)
        transfer.Transfer(reservedFlags[i], kReservedNames[i]);
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasOculusPlugin, "hasOculusPlugin");
    // The single flags above need not end on an alignment boundary, so the stream is aligned
    // before the strings.
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
}

// For callers that know the manager exists, as the pointer is dereferenced untested. Others can
// take GetBuildSettingsPtr and check it.
BuildSettings& GetBuildSettings()
{
    return *GetBuildSettingsPtr();
}

BuildSettings* GetBuildSettingsPtr()
{
    // The cast is unchecked and relies on this slot holding a BuildSettings.
    return static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettingsSlot));
}

ORMEL_IMPLEMENT_TRANSFER(BuildSettings)
ORMEL_IMPLEMENT_CLASS(BuildSettings, nullptr, nullptr, nullptr);
