#pragma once
// The player settings: the build-time choices of the player (names, orientations, the
// rendering interface and resolution the shell uses, buffer depths, accelerometer rate,
// audio session hints, the default cursor, the colour space) and a long tail of settings
// other platforms use, kept so that the stored form reads and writes whole. Global manager
// of context slot 0; only runInBackground (and the absolute URL) change at run time.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Math/Vector2.h"

class PlayerSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(PlayerSettings, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(PlayerSettings)
public:
    explicit PlayerSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Hands the default cursor to the cursor state (modes 1 and 2, with a graphics device).
    void AfterLoad(AfterLoadMode mode) override;
    // Clamps m_RenderingPath into 0..2 and m_ActiveColorSpace into 0..1.
    void CheckConsistency() override;

    // 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left; any other
    // index logs "orientation out of range" and answers false.
    bool GetAllowedAutorotation(int index) const;
    // m_ActiveColorSpace where the device has sRGB formats, otherwise 0 (gamma).
    int GetDesiredColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // Installs the default cursor and its hotspot into the cursor state.
    void InstallDefaultCursor();

    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = 4;
    int32_t targetDevice = 2;
    int32_t targetGlesGraphics = 1;
    int32_t targetIOSGraphics = -1;
    int32_t targetResolution = 0;
    int32_t accelerometerFrequency = 60;
    EngineString companyName;
    EngineString productName;
    PPtr<Object> defaultCursor;
    Vector2f cursorHotspot = Vector2f(0.0f, 0.0f);
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool spareFlag = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    bool d3d11ForceExclusiveMode = false;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int32_t videoMemoryForVertexBuffers = 0;
    // In memory "Others" comes first; the stored order is 4:3, 5:4, 16:10, 16:9, Others.
    struct AspectRatios
    {
        bool others = true;
        bool ratio4x3 = true;
        bool ratio5x4 = true;
        bool ratio16x10 = true;
        bool ratio16x9 = true;
    } m_SupportedAspectRatios;
    EngineString iPhoneBundleIdentifier;
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

    // Run time only; nothing on this platform writes it.
    EngineString absoluteURL;
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
// -1 while there are no player settings, otherwise GetDesiredColorSpace.
int GetActiveColorSpace();
// Colours go to the device in linear space (colour space 1).
inline bool IsLinearColorSpace()
{
    return GetActiveColorSpace() == 1;
}

// The engine's cursor state takes the default cursor through this setter; the graphics
// layer installs it when its device starts, so a null setter also means no device yet.
typedef void (*DefaultCursorSetter)(Object* texture, const Vector2f& hotspot);
void SetDefaultCursorSetter(DefaultCursorSetter setter);

class ScreenManager;
// The allowed orientations of the settings into the screen: bits 1, 2, 8 and 4 from the
// autorotation flags 0 to 3.
void ApplyAllowedOrientationsFromSettings(ScreenManager& screen);
