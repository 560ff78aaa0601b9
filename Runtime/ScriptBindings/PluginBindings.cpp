// The entry points of the native plug-ins the game links (platform/plugins), as the game's
// scripts import them: statically linked plug-ins live in the library "__Internal", so each is
// entered under "__Internal::<entry point>". Strings cross as the scripts' own strings and are
// handed on as UTF-8; a null string is the empty one.

#include <string>

#include "Runtime/Scene/PluginMessageQueue.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/plugins/Plugins.h"

namespace
{
// The null test stands here once for all the wrappers below. A plug-in therefore can't tell a null
// string from an empty one. The result is an independent copy, so it does not depend on the script
// string afterwards.
std::string Utf8(ScriptingString* text)
{
    return text != nullptr ? ScriptStringToUtf8(text) : std::string();
}

// The wrappers bear the same names as the functions they call, so the plugins:: prefix is needed:
// without it the name would find the wrapper itself.
void CloudSetInt(ScriptingString* key, int32_t value)
{
    plugins::CloudSetInt(Utf8(key), value);
}

void CloudSetString(ScriptingString* key, ScriptingString* value)
{
    plugins::CloudSetString(Utf8(key), Utf8(value));
}

bool CloudHasKey(ScriptingString* key)
{
    return plugins::CloudHasKey(Utf8(key));
}

int32_t CloudIntForKey(ScriptingString* key)
{
    return plugins::CloudIntForKey(Utf8(key));
}

// Text going back to scripts is made into a new script string on each call, from the UTF-8 the
// plug-in returns.
ScriptingString* CloudStringForKey(ScriptingString* key)
{
    return NewScriptString(plugins::CloudStringForKey(Utf8(key)));
}

bool GameServiceIsPlayerAuthenticated()
{
    return plugins::GameServiceIsPlayerAuthenticated();
}

// The percentage passes without scaling or clamping, so the script must already use the range the
// plug-in expects.
void GameServiceReportAchievement(ScriptingString* identifier, float percent)
{
    plugins::GameServiceReportAchievement(Utf8(identifier), percent);
}

// The score is 64 bits wide, so 3000000000, which is above the 32-bit limit of 2147483647, arrives
// whole. The script's import must declare the same width and put the score first.
void GameServiceReportScore(int64_t score, ScriptingString* leaderboard)
{
    plugins::GameServiceReportScore(score, Utf8(leaderboard));
}

// Three integers of the same type are told apart by position alone; a swapped pair would compile
// and go unnoticed.
void GameServiceSaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won)
{
    plugins::GameServiceSaveTournamentProgress(gameCenterID, circuits, won);
}

// With no arguments to tell the two apart, dropping plugins:: here would still compile and make
// the function call itself without end.
bool CloudSynchronize()
{
    return plugins::CloudSynchronize();
}

// The keys come back as a new script array of strings, so a script may change it without affecting
// the plug-in's own data.
ScriptingArray* CloudAllKeys()
{
    return NewScriptStringArray(plugins::CloudAllKeys());
}

void CloudSetBool(ScriptingString* key, bool value)
{
    plugins::CloudSetBool(Utf8(key), value);
}

void EtceteraShowWebPage(ScriptingString* url, bool showControls)
{
    plugins::EtceteraShowWebPage(Utf8(url), showControls);
}

void GameServiceAuthenticateLocalPlayer()
{
    plugins::GameServiceAuthenticateLocalPlayer();
}

ScriptingString* GameServicePlayerIdentifier()
{
    return NewScriptString(plugins::GameServicePlayerIdentifier());
}

ScriptingString* GameServicePlayerAlias()
{
    return NewScriptString(plugins::GameServicePlayerAlias());
}

void GameServiceShowViewController(int32_t viewState)
{
    plugins::GameServiceShowViewController(viewState);
}

void GameServiceShowLeaderboard(int32_t timeScope)
{
    plugins::GameServiceShowLeaderboard(timeScope);
}

// Returns nothing to the script; what the plug-in has to answer travels through the event sink
// installed below.
void GameServiceGetAchievements()
{
    plugins::GameServiceGetAchievements();
}

void GameServiceRetrieveScores(ScriptingString* playerId)
{
    plugins::GameServiceRetrieveScores(Utf8(playerId));
}

void GameServiceShowCompletionBanner()
{
    plugins::GameServiceShowCompletionBanner();
}

// All three texts are converted before the plug-in is called, and they keep their order.
void PromotionsInit(ScriptingString* appToken, ScriptingString* appSecret, ScriptingString* gcmProjectNumber)
{
    plugins::PromotionsInit(Utf8(appToken), Utf8(appSecret), Utf8(gcmProjectNumber));
}

void PromotionsRequestAppOpen()
{
    plugins::PromotionsRequestAppOpen();
}

void PromotionsSendContentRequest(ScriptingString* placement, bool showsOverlayImmediately, bool shouldAnimate)
{
    plugins::PromotionsSendContentRequest(Utf8(placement), showsOverlayImmediately, shouldAnimate);
}

void AnalyticsDesignEvent(ScriptingString* eventName)
{
    plugins::AnalyticsDesignEvent(Utf8(eventName));
}

// Has a name of its own instead of overloading AnalyticsDesignEvent, because the table below makes
// both the import name and the address from the bare function name, and an overload would make
// them ambiguous.
void AnalyticsDesignEventValue(ScriptingString* eventName, float value)
{
    plugins::AnalyticsDesignEventValue(Utf8(eventName), value);
}

void AnalyticsSendData(ScriptingString* data)
{
    plugins::AnalyticsSendData(Utf8(data));
}

void AnalyticsLogScreen(ScriptingString* screen)
{
    plugins::AnalyticsLogScreen(Utf8(screen));
}

// The plug-ins' answers reach the scripts as the device's do: messages by object name,
// delivered once a frame on the main thread.
const bool s_PluginEventsRouted = [] {
    // Runs during static initialisation; the constant exists only to trigger it.
    plugins::SetPluginEventSink(&OrmelSendMessage);
    return true;
}();

// Builds a row from one name: CloudSetInt gives the text "__Internal::CloudSetInt" and the address
// of the function. Renaming a wrapper therefore also changes the name that scripts must import.
#define ORMEL_PLUGIN_ENTRY(name) InternalCallRegistration{"__Internal::" #name, InternalCallAddress(&name)}

// A wrapper can be reached by scripts only through its row here. Rows are matched by name, so
// their order need not follow the functions above.
const InternalCallRegistration kPluginEntryPoints[] = {
    ORMEL_PLUGIN_ENTRY(CloudSetInt),
    ORMEL_PLUGIN_ENTRY(CloudSetString),
    ORMEL_PLUGIN_ENTRY(CloudHasKey),
    ORMEL_PLUGIN_ENTRY(CloudIntForKey),
    ORMEL_PLUGIN_ENTRY(CloudStringForKey),
    ORMEL_PLUGIN_ENTRY(GameServiceIsPlayerAuthenticated),
    ORMEL_PLUGIN_ENTRY(GameServiceReportAchievement),
    ORMEL_PLUGIN_ENTRY(GameServiceSaveTournamentProgress),
    ORMEL_PLUGIN_ENTRY(CloudSynchronize),
    ORMEL_PLUGIN_ENTRY(CloudAllKeys),
    ORMEL_PLUGIN_ENTRY(CloudSetBool),
    ORMEL_PLUGIN_ENTRY(EtceteraShowWebPage),
    ORMEL_PLUGIN_ENTRY(GameServiceAuthenticateLocalPlayer),
    ORMEL_PLUGIN_ENTRY(GameServicePlayerIdentifier),
    ORMEL_PLUGIN_ENTRY(GameServicePlayerAlias),
    ORMEL_PLUGIN_ENTRY(GameServiceShowViewController),
    ORMEL_PLUGIN_ENTRY(GameServiceShowLeaderboard),
    ORMEL_PLUGIN_ENTRY(GameServiceGetAchievements),
    ORMEL_PLUGIN_ENTRY(GameServiceRetrieveScores),
    ORMEL_PLUGIN_ENTRY(GameServiceShowCompletionBanner),
    ORMEL_PLUGIN_ENTRY(PromotionsInit),
    ORMEL_PLUGIN_ENTRY(PromotionsRequestAppOpen),
    ORMEL_PLUGIN_ENTRY(PromotionsSendContentRequest),
    ORMEL_PLUGIN_ENTRY(AnalyticsDesignEvent),
    ORMEL_PLUGIN_ENTRY(AnalyticsSendData),
    ORMEL_PLUGIN_ENTRY(GameServiceReportScore),
    ORMEL_PLUGIN_ENTRY(AnalyticsDesignEventValue),
    ORMEL_PLUGIN_ENTRY(AnalyticsLogScreen),
};

#undef ORMEL_PLUGIN_ENTRY
} // namespace

// Stands after the table it names. The table's unnamed namespace is closed by now, but its names
// stay visible for the rest of this source.
ORMEL_HAND_IN_INTERNAL_CALLS(kPluginEntryPoints);
