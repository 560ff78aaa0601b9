/*
 * Answers questions about the device from fixed tables and from the apple:: layer, folding the
 * platform's answers into a few values of the engine's own. The kept density is the only state.
 */
#include "Runtime/iOS/iPhoneSystemInfo.h"

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/MediaAuthorization.h"

namespace ios
{
namespace
{
int s_DeviceDPI = -1;
} // namespace

int DeviceDPIForGeneration(int generation)
{
    switch (generation)
    {
    case 1: case 2: case 3: case 4: case 5: case 6: case 15:
        return 163;
    case 7: case 10:
        return 132;
    case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 10001: case 10003:
        return 326;
    case 12: case 16: case 19: case 24: case 10002:
        return 264;
    case 22:
        return 401;
    default:
        return -1;
    }
}

int GetDeviceDPI()
{
    // -1 is both the empty mark and the table's answer for an unlisted generation, so a failed
    // lookup keeps nothing.
    if (s_DeviceDPI == -1)
        s_DeviceDPI = DeviceDPIForGeneration(apple::GetDeviceGeneration());
    return s_DeviceDPI;
}

void ResetDeviceDPI()
{
    s_DeviceDPI = -1;
}

void TargetResolutionSize(int targetResolution, int generation, int screenWidth, int screenHeight, int& width,
                          int& height)
{
    float scale = 1.0f;
    switch (targetResolution)
    {
    case 3:
        scale = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f;
        break;
    case 4:
        scale = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f;
        break;
    case 5:
        width = 320;
        height = 480;
        return;
    case 6:
        width = 640;
        height = 960;
        return;
    case 7:
        width = 768;
        height = 1024;
        return;
    default:
        break;
    }
    // Settings 3 and 4 arrive here with their scale, unlisted ones with 1. Setting 3 on a 750 x
    // 1334 screen of a generation other than 7 and 8 gives 562 x 1000, from 562.5 and 1000.5.
    width = (int)((float)screenWidth * scale);
    height = (int)((float)screenHeight * scale);
}

int GetMediaAuthorizationStatus(int kind)
{
    if (kind != kMediaVideo && kind != kMediaAudio)
        return kMediaDenied;
    // A platform that cannot answer the question counts as authorised, so this comes before the
    // status is read.
    if (!apple::CaptureDeviceAnswersAuthorization())
        return kMediaAuthorized;
    switch (apple::CaptureDeviceAuthorizationStatus(kind))
    {
    case apple::kAVAuthorizationStatusNotDetermined:
        return kMediaNotDetermined;
    case apple::kAVAuthorizationStatusAuthorized:
        return kMediaAuthorized;
    // Restricted ends here as well as denied.
    default:
        return kMediaDenied;
    }
}
} // namespace ios
