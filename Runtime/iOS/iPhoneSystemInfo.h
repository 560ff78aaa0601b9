#pragma once
// What the device's platform layer answers beyond platform/apple/DeviceInfo.h: the screen's
// density by device generation, the size the main display is made at for the player setting
// targetResolution, and the camera and microphone authorisation.

namespace ios
{
// Dots per inch of a generation (OrmelEngine.iPhoneGeneration); -1 for one without a known
// screen.
int DeviceDPIForGeneration(int generation);
// Of this device's generation; kept once known, asked again while unknown.
int GetDeviceDPI();
// Forgets the kept value (a test changed the model).
void ResetDeviceDPI();

// The rendering size for targetResolution: 3 and 4 scale the screen (0.6 and 0.8 on
// generation 8, 0.5 and 0.75 on generation 7, else 0.75 and 1), 5 is 320 x 480, 6 640 x 960,
// 7 768 x 1024, anything else the screen's size. Scaled sizes are truncated.
void TargetResolutionSize(int targetResolution, int generation, int screenWidth, int screenHeight, int& width,
                          int& height);

// Kinds of media and the answers of GetMediaAuthorizationStatus.
enum MediaKind
{
    kMediaVideo = 1,
    kMediaAudio = 2
};
enum MediaAuthorization
{
    kMediaNotDetermined = 0,
    kMediaAuthorized = 1,
    kMediaDenied = 2
};
// 2 for a kind other than video or audio; otherwise what the capture device says of the kind
// (platform/apple/MediaAuthorization.h).
int GetMediaAuthorizationStatus(int kind);
} // namespace ios
