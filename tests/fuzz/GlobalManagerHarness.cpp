/*
 * Creates a global manager of the chosen class, fills it from the input bytes and then uses it
 * through the look-ups of its kind. The path is always creation, stored read, consistency check,
 * after-load step, walk, deletion. Each walk returns how many elements it found, which the seed
 * tests compare with the known number. Preferences and the registered tags and layers are shared
 * by the whole process, so the first are pointed at a private file before any manager exists, and
 * the second are reset after each tag manager.
 */
#include "tests/fuzz/GlobalManagerHarness.h"

#include <unistd.h>

#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "platform/apple/UserDefaults.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
size_t WalkInput(InputManager& input)
{
    for (const InputAxis& axis : input.GetAxes())
    {
        // Built from pointer and length, so a stored name with a zero byte inside is looked up
        // whole.
        std::string name(axis.m_Name.c_str(), axis.m_Name.size());
        input.GetAxis(name);
        input.GetAxisRaw(name);
        input.GetButtonDown(name);
    }
    // Runs one frame of 0.02 seconds over the axes as read, then closes it.
    input.ProcessInput(0.02f);
    input.InputEndFrame();
    return input.GetAxes().size();
}

size_t WalkBuild(BuildSettings& build)
{
    for (int i = 0; i < build.GetLevelCount(); ++i)
        build.FindLevelIndexByName(build.GetLevelNameAt(i) + build.GetLevelDataFileName(i));
    return (size_t)build.GetLevelCount();
}

size_t WalkQuality(QualitySettings& quality)
{
    // The names are held in a local copy, so the loop's bound does not depend on what applying a
    // level does.
    std::vector<std::string> names = quality.GetQualityLevelNames();
    for (int i = 0; i < (int)names.size(); ++i)
        quality.ApplySettings(i, true);
    return names.size();
}

size_t WalkTags(TagManager& tags)
{
    // Comes first because the indices below are taken relative to the default layer.
    tags.EnsureDefaultSortingLayer();
    const std::vector<SortingLayerEntry>& layers = tags.GetSortingLayers();
    for (int i = 0; i < (int)layers.size(); ++i)
    {
        tags.SortingLayerIDToIndex(layers[(size_t)i].uniqueID);
        // With the default layer at index 2, layers 0 to 3 ask for -2 to 1, so layers below the
        // default give negative arguments.
        tags.SortingLayerIndexToUserID(i - tags.GetDefaultSortingLayerIndex());
    }
    for (uint32_t layer = 0; layer < 32; ++layer)
        LayerNameToLayer(LayerToLayerName((int)layer));
    return layers.size();
}

size_t WalkPlayer(PlayerSettings& player)
{
    // The four orientations the shell asks about.
    for (int index = 0; index < 4; ++index)
        player.GetAllowedAutorotation(index);
    player.GetDesiredColorSpace();
    // There is no list to count here, so a fixed 1 is reported.
    return 1;
}

// Indexed by GlobalManagerStoredForm, so the order must follow that enum; the casts in the switch
// below depend on it too.
const ClassID kClassOfForm[kGlobalManagerStoredFormCount] = {kClassPlayerSettings, kClassInputManager,
                                                              kClassBuildSettings, kClassQualitySettings,
                                                              kClassTagManager};
}

void PrepareGlobalManagerHarness()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The process id in the path keeps harnesses running side by side from sharing one preference
    // file.
    apple::SetUserDefaultsPath("/tmp/ormel-global-manager-harness-" + std::to_string(getpid()) + "/UserDefaults");
}

// The form indexes the class table directly and so must be below kGlobalManagerStoredFormCount;
// the tagged entry ensures this with its modulo.
GlobalManagerReport ReadGlobalManagerStoredForm(GlobalManagerStoredForm form, const uint8_t* data, size_t size)
{
    PrepareGlobalManagerHarness();
    GlobalManagerReport report;
    Object* manager = CreateObjectOfClass(kClassOfForm[form], 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return report;
    report.outOfBounds = ReadStoredForm(*manager, data, size);
    // As start-up does with what it read from "mainData".
    manager->CheckConsistency();
    manager->AfterLoad(kAfterLoadFromDisk);
    switch (form)
    {
        case kStoredPlayerSettings: report.elements = WalkPlayer(*static_cast<PlayerSettings*>(manager)); break;
        case kStoredInputManager: report.elements = WalkInput(*static_cast<InputManager*>(manager)); break;
        case kStoredBuildSettings: report.elements = WalkBuild(*static_cast<BuildSettings*>(manager)); break;
        case kStoredQualitySettings: report.elements = WalkQuality(*static_cast<QualitySettings*>(manager)); break;
        default: report.elements = WalkTags(*static_cast<TagManager*>(manager)); break;
    }
    DeleteObject(manager);
    // What a tag manager registered is the process's: each input starts from the built-in
    // tags and layers again.
    if (form == kStoredTagManager)
        ResetTagsAndLayers();
    return report;
}

GlobalManagerReport ReadTaggedGlobalManagerStoredForm(const uint8_t* data, size_t size)
{
    // An empty input has no tag byte, and size - 1 would wrap around to a huge length.
    if (size == 0)
        return GlobalManagerReport();
    // A first byte of 7 gives 7 % 5 = 2, the build settings. An input of one byte is passed on as
    // a form of length 0.
    return ReadGlobalManagerStoredForm((GlobalManagerStoredForm)(data[0] % kGlobalManagerStoredFormCount), data + 1,
                                       size - 1);
}
