/*
 * Gives scripts the device generation and full-screen movie playback, both by forwarding to native
 * engine functions. The generation call goes straight through its slot. The public movie method
 * adds a fixed scaling mode and hands its colour by reference to the internal method, which makes
 * the native call. No state is kept between calls, and the rest of the code describes the two
 * classes and three enums to the script runtime.
 */
#include "scriptapi/iOS/Handheld.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<iPhoneGeneration()> s_GetGeneration("OrmelEngine.iPhone::get_generation()");
// Four C++ parameters match the four script types in the string, in the same order. The literal is
// split over two lines, which the compiler joins into one name, so no space or comma may be lost
// at the seam.
InternalCallSlot<bool(brevix::String*, Color&, FullScreenMovieControlMode, FullScreenMovieScalingMode)>
    s_PlayFullScreenMovie("OrmelEngine.Handheld::INTERNAL_CALL_PlayFullScreenMovie(System.String,OrmelEngine.Color&,"
                          "OrmelEngine.FullScreenMovieControlMode,OrmelEngine.FullScreenMovieScalingMode)");
} // namespace

iPhoneGeneration iPhone::get_generation()
{
    return s_GetGeneration.Get()();
}

bool Handheld::PlayFullScreenMovie(brevix::String* path, Color bgColor, FullScreenMovieControlMode controlMode)
{
    // bgColor is this method's own copy, so passing it by reference cannot change the caller's
    // colour. It lives until the native call returns, and no longer.
    return INTERNAL_CALL_PlayFullScreenMovie(path, bgColor, controlMode, FullScreenMovieScalingMode::AspectFit);
}

bool Handheld::INTERNAL_CALL_PlayFullScreenMovie(brevix::String* path, Color& bgColor,
                                                 FullScreenMovieControlMode controlMode,
                                                 FullScreenMovieScalingMode scalingMode)
{
    return s_PlayFullScreenMovie.Get()(path, bgColor, controlMode, scalingMode);
}

BREVIX_DEFINE_CLASS(iPhone, brevix::Object, kEngineImage, kEngineNamespace, "iPhone", kSealedClassFlags)
{
    // Bound directly, since the getter does nothing but forward to its slot.
    AddBinding<&iPhone::get_generation>(d, "get_generation", brevix::kMethodPublic | brevix::kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(Handheld, brevix::Object, kEngineImage, kEngineNamespace, "Handheld", kSealedClassFlags)
{
    using namespace brevix;
    // The parameter names stand in the order of the C++ signature. The scaling mode is not among
    // them, because the method chooses it itself.
    MarkExcludeFromDocs(d.AddMethod<&Handheld::PlayFullScreenMovie>("PlayFullScreenMovie", kMethodPublic,
                                                                     {"path", "bgColor", "controlMode"}));
    AddBinding<&Handheld::INTERNAL_CALL_PlayFullScreenMovie>(d, "INTERNAL_CALL_PlayFullScreenMovie", kMethodPrivate,
                                                             {"path", "bgColor", "controlMode", "scalingMode"});
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::iPhoneGeneration, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "iPhoneGeneration")
{
    using T = OrmelEngine::iPhoneGeneration;
    // The numbers run through phones, players and tablets together: iPad1Gen is 7 and iPhone4 is
    // 8. A greater number therefore says nothing about the kind of device, and code should compare
    // with single members rather than with ranges.
    BREVIX_ENUM_VALUE(T, Unknown);
    // This is the enumerator, not the class of the same name; the scope of the enum class keeps
    // the two apart.
    BREVIX_ENUM_VALUE(T, iPhone);
    BREVIX_ENUM_VALUE(T, iPhone3G);
    BREVIX_ENUM_VALUE(T, iPhone3GS);
    BREVIX_ENUM_VALUE(T, iPodTouch1Gen);
    BREVIX_ENUM_VALUE(T, iPodTouch2Gen);
    BREVIX_ENUM_VALUE(T, iPodTouch3Gen);
    BREVIX_ENUM_VALUE(T, iPad1Gen);
    BREVIX_ENUM_VALUE(T, iPhone4);
    BREVIX_ENUM_VALUE(T, iPodTouch4Gen);
    BREVIX_ENUM_VALUE(T, iPad2Gen);
    BREVIX_ENUM_VALUE(T, iPhone4S);
    BREVIX_ENUM_VALUE(T, iPad3Gen);
    BREVIX_ENUM_VALUE(T, iPhone5);
    BREVIX_ENUM_VALUE(T, iPodTouch5Gen);
    BREVIX_ENUM_VALUE(T, iPadMini1Gen);
    BREVIX_ENUM_VALUE(T, iPad4Gen);
    BREVIX_ENUM_VALUE(T, iPhone5C);
    BREVIX_ENUM_VALUE(T, iPhone5S);
    BREVIX_ENUM_VALUE(T, iPad5Gen);
    BREVIX_ENUM_VALUE(T, iPadMini2Gen);
    BREVIX_ENUM_VALUE(T, iPhone6);
    BREVIX_ENUM_VALUE(T, iPhone6Plus);
    BREVIX_ENUM_VALUE(T, iPadMini3Gen);
    BREVIX_ENUM_VALUE(T, iPadAir2);
    // From here the numbers jump from 24 to 10001, well away from the named models, and they are
    // also distinct from Unknown, which is 0.
    BREVIX_ENUM_VALUE(T, iPhoneUnknown);
    BREVIX_ENUM_VALUE(T, iPadUnknown);
    BREVIX_ENUM_VALUE(T, iPodTouchUnknown);
}

BREVIX_DEFINE_ENUM(OrmelEngine::FullScreenMovieControlMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "FullScreenMovieControlMode")
{
    using T = OrmelEngine::FullScreenMovieControlMode;
    BREVIX_ENUM_VALUE(T, Full);
    BREVIX_ENUM_VALUE(T, Minimal);
    BREVIX_ENUM_VALUE(T, CancelOnInput);
    BREVIX_ENUM_VALUE(T, Hidden);
}

BREVIX_DEFINE_ENUM(OrmelEngine::FullScreenMovieScalingMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "FullScreenMovieScalingMode")
{
    using T = OrmelEngine::FullScreenMovieScalingMode;
    BREVIX_ENUM_VALUE(T, None);
    // The mode PlayFullScreenMovie passes, sent as 1.
    BREVIX_ENUM_VALUE(T, AspectFit);
    BREVIX_ENUM_VALUE(T, AspectFill);
    BREVIX_ENUM_VALUE(T, Fill);
}
