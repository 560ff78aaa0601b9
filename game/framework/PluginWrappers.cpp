/*
 * Passes script calls on to native plug-in functions, each through a slot that holds the
 * function's signature as text. The wrappers that call native code first ask PluginsPresent and
 * return without effect when it says no, so a slot is resolved only where the plug-ins exist.
 * Arguments go through unchanged. GoogleAnalytics alone keeps state, a pointer to its current
 * behaviour, and the class descriptions at the end make the wrappers known to scripts by name.
 */
#include "game/framework/PluginWrappers.h"

#include "game/GameScripts.h"
#include "game/PluginPlatform.h"
#include "game/framework/PromotionsBuildSettings.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace pluginwrappers_detail
{
using brevix::String;
// The template type and the text describe the same signature twice and must be changed together:
// String* stands for System.String, bool for System.Boolean, float for System.Single.
OrmelEngine::InternalCallSlot<void(String*, bool)> s_ShowWebPage(
    "__Internal::EtceteraShowWebPage(System.String,System.Boolean)");
OrmelEngine::InternalCallSlot<void(String*, String*, String*)> s_PromotionsInit(
    "__Internal::PromotionsInit(System.String,System.String,System.String)");
OrmelEngine::InternalCallSlot<void()> s_RequestAppOpen("__Internal::PromotionsRequestAppOpen()");
OrmelEngine::InternalCallSlot<void(String*, bool, bool)> s_SendContentRequest(
    "__Internal::PromotionsSendContentRequest(System.String,System.Boolean,System.Boolean)");
OrmelEngine::InternalCallSlot<void(String*)> s_DesignEvent("__Internal::AnalyticsDesignEvent(System.String)");
// The event with a number has a native entry of its own name, so the two NewEvent overloads need
// two slots.
OrmelEngine::InternalCallSlot<void(String*, float)> s_DesignEventValue(
    "__Internal::AnalyticsDesignEventValue(System.String,System.Single)");
OrmelEngine::InternalCallSlot<void(String*)> s_SendData("__Internal::AnalyticsSendData(System.String)");
OrmelEngine::InternalCallSlot<void(String*)> s_LogScreen("__Internal::AnalyticsLogScreen(System.String)");
} // namespace pluginwrappers_detail

namespace pwd = pluginwrappers_detail;

void EtceteraBinding::showWebPage(brevix::String* url, bool showControls)
{
    // The test comes before Get, so that the entry point is not asked for on a platform without
    // the plug-ins.
    if (PluginsPresent())
        pwd::s_ShowWebPage.Get()(url, showControls);
}

void Playhaven::init(brevix::String* appToken, brevix::String* appSecret, brevix::String* gcmProjectNumber)
{
    if (PluginsPresent())
        pwd::s_PromotionsInit.Get()(appToken, appSecret, gcmProjectNumber);
}

void Playhaven::requestAppOpen()
{
    if (PluginsPresent())
        pwd::s_RequestAppOpen.Get()();
}

// The last parameter is unnamed because it is dropped: the native entry takes only the three
// values before it.
void Playhaven::sendContentRequest(brevix::String* placement, bool showsOverlayImmediately, bool shouldAnimate,
                                   brevix::Object*)
{
    if (PluginsPresent())
        pwd::s_SendContentRequest.Get()(placement, showsOverlayImmediately, shouldAnimate);
}

brevix::String* Playhaven::iosAppToken()
{
    // Makes a script string from the build's UTF-8 constant at each call. No native code is
    // involved, so unlike the calls above it does not depend on PluginsPresent.
    return brevix::NewStringUtf8(kPromotionsIosToken);
}

brevix::String* Playhaven::iosAppSecret()
{
    return brevix::NewStringUtf8(kPromotionsIosSecret);
}

void GA_Design::NewEvent(brevix::String* eventName)
{
    if (PluginsPresent())
        pwd::s_DesignEvent.Get()(eventName);
}

// The number selects this overload and with it the other native entry: NewEvent(name) reaches
// AnalyticsDesignEvent, NewEvent(name, 3) reaches AnalyticsDesignEventValue.
void GA_Design::NewEvent(brevix::String* eventName, float value)
{
    if (PluginsPresent())
        pwd::s_DesignEventValue.Get()(eventName, value);
}

void OmnitureiOS::SendData(brevix::String* data)
{
    if (PluginsPresent())
        pwd::s_SendData.Get()(data);
}

GoogleAnalytics* GoogleAnalytics::instance = nullptr;

// The behaviour that woke last takes over from an earlier one.
void GoogleAnalytics::Awake() { instance = this; }

void GoogleAnalytics::OnDestroy()
{
    // Clears the pointer only if it is still this one's. When B wakes while A is alive and A is
    // then destroyed, instance goes on pointing to B.
    if (instance == this)
        instance = nullptr;
}

// Uses nothing of the object itself; the instance serves callers as the sign that screen views may
// be sent.
void GoogleAnalytics::LogScreen(brevix::String* screen)
{
    if (PluginsPresent())
        pwd::s_LogScreen.Get()(screen);
}

BREVIX_DEFINE_CLASS(EtceteraBinding, brevix::Object, kGameImage, "", "EtceteraBinding", brevix::kTypePublic)
{
    d.AddMethod<&EtceteraBinding::showWebPage>("showWebPage", brevix::kMethodPublic, {"url", "showControls"});
}

BREVIX_DEFINE_CLASS(Playhaven, brevix::Object, kGameImage, "", "Playhaven", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&Playhaven::init>("init", kMethodPublic, {"appToken", "appSecret", "gcmProjectNumber"});
    d.AddMethod<&Playhaven::requestAppOpen>("requestAppOpen", kMethodPublic);
    d.AddMethod<&Playhaven::sendContentRequest>(
        "sendContentRequest", kMethodPublic, {"placement", "showsOverlayImmediately", "shouldAnimate", "dimensions"});
    d.AddMethod<&Playhaven::iosAppToken>("iosAppToken", kMethodPublic);
    d.AddMethod<&Playhaven::iosAppSecret>("iosAppSecret", kMethodPublic);
}

BREVIX_DEFINE_CLASS(GA_Design, brevix::Object, kGameImage, "", "GA_Design", brevix::kTypePublic)
{
    // Both overloads are registered under one name, so the cast is needed to choose the function
    // whose address is taken; scripts tell them apart by their parameters.
    d.AddMethod<static_cast<void (*)(brevix::String*)>(&GA_Design::NewEvent)>("NewEvent", brevix::kMethodPublic,
                                                                                {"eventName"});
    d.AddMethod<static_cast<void (*)(brevix::String*, float)>(&GA_Design::NewEvent)>(
        "NewEvent", brevix::kMethodPublic, {"eventName", "eventValue"});
}

BREVIX_DEFINE_CLASS(OmnitureiOS, brevix::Object, kGameImage, "", "OmnitureiOS", brevix::kTypePublic)
{
    d.AddMethod<&OmnitureiOS::SendData>("SendData", brevix::kMethodPublic, {"data"});
}

BREVIX_DEFINE_CLASS(Omniture, brevix::Object, kGameImage, "", "Omniture", brevix::kTypePublic)
{
    // The method's body is in the header and forwards to OmnitureiOS, so both names end at the
    // same native entry.
    d.AddMethod<&Omniture::SendData>("SendData", brevix::kMethodPublic, {"data"});
}

BREVIX_DEFINE_CLASS(GoogleAnalytics, OrmelEngine::BrevixBehaviour, kGameImage, "", "GoogleAnalytics",
                    brevix::kTypePublic)
{
    d.AddStaticField("instance", &GoogleAnalytics::instance);
    // Registered by name although private, so that the engine can find and call them when the
    // behaviour wakes and when it is destroyed.
    d.AddMethod<&GoogleAnalytics::Awake>("Awake", brevix::kMethodPrivate);
    d.AddMethod<&GoogleAnalytics::OnDestroy>("OnDestroy", brevix::kMethodPrivate);
    d.AddMethod<&GoogleAnalytics::LogScreen>("LogScreen", brevix::kMethodPublic, {"screen"});
}
} // namespace Game
