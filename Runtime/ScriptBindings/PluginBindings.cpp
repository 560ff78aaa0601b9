// The entry points of the native plug-ins the game links (platform/plugins), as the game's
// scripts import them: statically linked plug-ins live in the library "__Internal", so each is
// entered under "__Internal::<entry point>". Strings cross as the scripts' own strings and are
// handed on as UTF-8; a null string is the empty one.

#include <string>

#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/plugins/Plugins.h"

namespace
{
std::string Utf8(ScriptingString* text)
{
    return text != nullptr ? ScriptStringToUtf8(text) : std::string();
}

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

ScriptingString* CloudStringForKey(ScriptingString* key)
{
    return NewScriptString(plugins::CloudStringForKey(Utf8(key)));
}

bool GameServiceIsPlayerAuthenticated()
{
    return plugins::GameServiceIsPlayerAuthenticated();
}

void GameServiceReportAchievement(ScriptingString* identifier, float percent)
{
    plugins::GameServiceReportAchievement(Utf8(identifier), percent);
}

void GameServiceSaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won)
{
    plugins::GameServiceSaveTournamentProgress(gameCenterID, circuits, won);
}

#define ORMEL_PLUGIN_ENTRY(name) InternalCallRegistration{"__Internal::" #name, InternalCallAddress(&name)}

const InternalCallRegistration kPluginEntryPoints[] = {
    ORMEL_PLUGIN_ENTRY(CloudSetInt),
    ORMEL_PLUGIN_ENTRY(CloudSetString),
    ORMEL_PLUGIN_ENTRY(CloudHasKey),
    ORMEL_PLUGIN_ENTRY(CloudIntForKey),
    ORMEL_PLUGIN_ENTRY(CloudStringForKey),
    ORMEL_PLUGIN_ENTRY(GameServiceIsPlayerAuthenticated),
    ORMEL_PLUGIN_ENTRY(GameServiceReportAchievement),
    ORMEL_PLUGIN_ENTRY(GameServiceSaveTournamentProgress),
};

#undef ORMEL_PLUGIN_ENTRY
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kPluginEntryPoints);
