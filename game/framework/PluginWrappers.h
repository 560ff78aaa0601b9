#pragma once
// The script side of the device services', promotions' and analytics' native plug-ins (the
// cloud store's is in game/save, the game service's in game/online): thin wrappers over their
// entry points in the statically linked "__Internal". Each does nothing off the iPhone player,
// and none answers anything: their failures are not reported to the game.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct EtceteraBinding : brevix::Object
{
    // A web view over the game on an HTTP address or a local file path.
    static void showWebPage(brevix::String* url, bool showControls);
    BREVIX_CLASS(EtceteraBinding)
};

struct Playhaven : brevix::Object
{
    // Once a process, before any other call. The token and secret are never logged.
    static void init(brevix::String* appToken, brevix::String* appSecret, brevix::String* gcmProjectNumber);
    static void requestAppOpen();
    // `dimensions` is none: the game passes no size.
    static void sendContentRequest(brevix::String* placement, bool showsOverlayImmediately, bool shouldAnimate,
                                   brevix::Object* dimensions);
    // This platform's identifier and secret of the promotions service: settings of the build
    // (ORMEL_PROMOTIONS_IOS_TOKEN and ORMEL_PROMOTIONS_IOS_SECRET), empty when it set none.
    static brevix::String* iosAppToken();
    static brevix::String* iosAppSecret();
    BREVIX_CLASS(Playhaven)
};

// The game analytics service's design events.
struct GA_Design : brevix::Object
{
    static void NewEvent(brevix::String* eventName);
    // An event with a number, as the race's end sends its place and coins.
    static void NewEvent(brevix::String* eventName, float value);
    BREVIX_CLASS(GA_Design)
};

// The audience measurement's events: one text a event, fields separated by ":".
struct OmnitureiOS : brevix::Object
{
    static void SendData(brevix::String* data);
    BREVIX_CLASS(OmnitureiOS)
};

struct Omniture : brevix::Object
{
    static void SendData(brevix::String* data) { OmnitureiOS::SendData(data); }
    BREVIX_CLASS(Omniture)
};

// The analytics measurement client's screen views. Its behaviour registers itself when it wakes;
// callers send screen views only while an instance exists.
struct GoogleAnalytics : OrmelEngine::BrevixBehaviour
{
    static GoogleAnalytics* instance;
    void Awake();
    void OnDestroy();
    void LogScreen(brevix::String* screen);
    BREVIX_CLASS(GoogleAnalytics)
};
} // namespace Game
