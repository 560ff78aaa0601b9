/*
 * Reads and writes the stored player settings and passes some of them on to the cursor, the colour
 * space query and the screen. The default cursor needs both loaded settings and a setter, which
 * may arrive in either order, so AfterLoad and the graphics callback both try to install it.
 * Transfer also replaces a few old values, while CheckConsistency limits ranges. The free
 * functions find the object through its manager slot.
 */
#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/iOS/ScreenManager.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
DefaultCursorSetter s_DefaultCursorSetter = nullptr;
const TransferMetaFlags kHotspotMetaFlags = 0x200000;

// The second name of each pair must match the string Transfer uses for that field; data stored
// under the first name can then still reach it.
void InitializePlayerSettingsClass()
{
    RegisterRenamedField("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterRenamedField("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void InitializePlayerSettingsGraphics()
{
    // Covers settings loaded before the cursor setter was there, when AfterLoad had to skip the
    // cursor. Without settings there is nothing to install.
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->InstallDefaultCursor();
}
}

void SetDefaultCursorSetter(DefaultCursorSetter setter)
{
    // Only stores the pointer; the cursor reaches a new setter at the next InstallDefaultCursor
    // call.
    s_DefaultCursorSetter = setter;
}

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), iPhoneBundleIdentifier("com.Company.ProductName")
{
}

void PlayerSettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if ((mode == 1 || mode == 2) && s_DefaultCursorSetter != nullptr)
        InstallDefaultCursor();
}

void PlayerSettings::InstallDefaultCursor()
{
    // With no cursor chosen the setter is still called, with a null texture and the stored
    // hotspot.
    if (s_DefaultCursorSetter != nullptr)
        s_DefaultCursorSetter(defaultCursor.IsNull() ? nullptr : (Object*)defaultCursor, cursorHotspot);
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Out-of-range values go to the nearest bound: a rendering path of 7 becomes 2, and -1 becomes
    // 0.
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

bool PlayerSettings::GetAllowedAutorotation(int index) const
{
    switch (index)
    {
    case 0: return allowedAutorotateToPortrait;
    case 1: return allowedAutorotateToPortraitUpsideDown;
    case 2: return allowedAutorotateToLandscapeRight;
    case 3: return allowedAutorotateToLandscapeLeft;
    // An index such as 4 or -1 counts as not allowed, so a wrong index cannot enable an
    // orientation.
    default: ErrorString("orientation out of range"); return false;
    }
}

int PlayerSettings::GetDesiredColorSpace() const
{
    // A stored 1 is reported as 0 on a device without sRGB formats while the field keeps its 1, so
    // ask here rather than read the field.
    return gGraphicsCaps.hasSRGBFormats ? m_ActiveColorSpace : 0;
}

// The calls below define the stored layout. Their order, names and Align positions must stay in
// step with existing data, whatever the order of the members in the class.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    // Old values fixed up right after the field moved, in every stream transfer alike: a
    // write stores what was held and leaves the fixed value in memory.
    constexpr bool kFixesUp = !std::is_same_v<TransferFunction, TypeTreeBuilder>;

    Super::Transfer(transfer);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    // Pads after the lone bool so that the integers that follow start at an aligned offset.
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(targetIOSGraphics, "targetIOSGraphics");
    // Only the exact value is replaced: 9000 becomes 4, while the default -1 passes through.
    if constexpr (kFixesUp)
        if (targetIOSGraphics == 9000)
            targetIOSGraphics = 4;
    transfer.Transfer(targetResolution, "targetResolution");
    if constexpr (kFixesUp)
    {
        // Neither result is itself an old value: 2 gives 0, 1 gives 6, and a second pass over 0 or
        // 6 changes nothing.
        if (targetResolution == 2)
            targetResolution = 0;
        else if (targetResolution == 1)
            targetResolution = 6;
    }
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Align();
    transfer.Transfer(productName, "productName");
    transfer.Align();
    transfer.Transfer(defaultCursor, "defaultCursor");
    transfer.Transfer(cursorHotspot, "cursorHotspot", kHotspotMetaFlags);
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // This stored name and the next contain spaces and differ from the member names; changing the
    // strings to match would break the link to stored data.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(spareFlag, "spareFlag");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11ForceExclusiveMode, "d3d11ForceExclusiveMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    // The ratios are transferred one by one under their own names because the struct's memory
    // order is not the stored order.
    transfer.Transfer(m_SupportedAspectRatios.ratio4x3, "4:3");
    transfer.Transfer(m_SupportedAspectRatios.ratio5x4, "5:4");
    transfer.Transfer(m_SupportedAspectRatios.ratio16x10, "16:10");
    transfer.Transfer(m_SupportedAspectRatios.ratio16x9, "16:9");
    transfer.Transfer(m_SupportedAspectRatios.others, "Others");
    transfer.Align();
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Align();
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Align();
}

PlayerSettings& GetPlayerSettings()
{
    // Dereferences without a check, so call it only while settings exist; GetPlayerSettingsPtr
    // lets the caller test for null.
    return *GetPlayerSettingsPtr();
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerFromContext(kPlayerSettingsSlot));
}

int GetActiveColorSpace()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // The -1 differs from both colour spaces, so IsLinearColorSpace answers false while there are
    // no settings.
    return settings != nullptr ? settings->GetDesiredColorSpace() : -1;
}

ORMEL_IMPLEMENT_TRANSFER(PlayerSettings)
ORMEL_IMPLEMENT_CLASS(PlayerSettings, InitializePlayerSettingsClass, InitializePlayerSettingsGraphics, nullptr);

void ApplyAllowedOrientationsFromSettings(ScreenManager& screen)
{
    const PlayerSettings& settings = GetPlayerSettings();
    screen.EnableOrientation(1, settings.GetAllowedAutorotation(0));
    screen.EnableOrientation(2, settings.GetAllowedAutorotation(1));
    // The landscape pair is crossed: index 2, landscape right, goes to 8 and index 3, landscape
    // left, to 4. The bit is therefore not simply 1 shifted by the index.
    screen.EnableOrientation(8, settings.GetAllowedAutorotation(2));
    screen.EnableOrientation(4, settings.GetAllowedAutorotation(3));
}
