#pragma once
// OrmelEngine.Handheld (full-screen movies) and OrmelEngine.iPhone (the device generation),
// with their enumerations.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
enum class iPhoneGeneration : int32_t
{
    Unknown = 0,
    iPhone = 1,
    iPhone3G = 2,
    iPhone3GS = 3,
    iPodTouch1Gen = 4,
    iPodTouch2Gen = 5,
    iPodTouch3Gen = 6,
    iPad1Gen = 7,
    iPhone4 = 8,
    iPodTouch4Gen = 9,
    iPad2Gen = 10,
    iPhone4S = 11,
    iPad3Gen = 12,
    iPhone5 = 13,
    iPodTouch5Gen = 14,
    iPadMini1Gen = 15,
    iPad4Gen = 16,
    iPhone5C = 17,
    iPhone5S = 18,
    iPad5Gen = 19,
    iPadMini2Gen = 20,
    iPhone6 = 21,
    iPhone6Plus = 22,
    iPadMini3Gen = 23,
    iPadAir2 = 24,
    iPhoneUnknown = 10001,
    iPadUnknown = 10002,
    iPodTouchUnknown = 10003
};

enum class FullScreenMovieControlMode : int32_t
{
    Full = 0,
    Minimal = 1,
    CancelOnInput = 2,
    Hidden = 3
};

enum class FullScreenMovieScalingMode : int32_t
{
    None = 0,
    AspectFit = 1,
    AspectFill = 2,
    Fill = 3
};

struct iPhone : brevix::Object
{
    // Decided once by the engine from the device's model.
    static iPhoneGeneration get_generation();
    BREVIX_CLASS(iPhone)
};

struct Handheld : brevix::Object
{
    // Plays with AspectFit scaling.
    static bool PlayFullScreenMovie(brevix::String* path, Color bgColor, FullScreenMovieControlMode controlMode);
    // Starts full-screen playback of the movie over the colour; true, even when the movie
    // cannot be played.
    static bool INTERNAL_CALL_PlayFullScreenMovie(brevix::String* path, Color& bgColor,
                                                  FullScreenMovieControlMode controlMode,
                                                  FullScreenMovieScalingMode scalingMode);
    BREVIX_CLASS(Handheld)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::iPhoneGeneration)
BREVIX_ENUM_DECL(OrmelEngine::FullScreenMovieControlMode)
BREVIX_ENUM_DECL(OrmelEngine::FullScreenMovieScalingMode)
