#include "platform/plugins/Plugins.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <variant>

namespace plugins
{
namespace
{
struct PluginState
{
    std::mutex mutex;
    std::vector<std::string> calls;
    bool authenticated = false;
    std::map<std::string, std::variant<int32_t, std::string>> cloud;
};

PluginState& State()
{
    static PluginState* state = new PluginState();
    return *state;
}
} // namespace

void CloudSetInt(const std::string& key, int32_t value)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud SetInt " + key + " " + std::to_string(value));
    state.cloud[key] = value;
}

void CloudSetString(const std::string& key, const std::string& value)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud SetString " + key + " " + value);
    state.cloud[key] = value;
}

bool CloudHasKey(const std::string& key)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud HasKey " + key);
    return state.cloud.count(key) != 0;
}

int32_t CloudIntForKey(const std::string& key)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud IntForKey " + key);
    auto found = state.cloud.find(key);
    return found != state.cloud.end() && std::holds_alternative<int32_t>(found->second)
               ? std::get<int32_t>(found->second)
               : 0;
}

std::string CloudStringForKey(const std::string& key)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud StringForKey " + key);
    auto found = state.cloud.find(key);
    return found != state.cloud.end() && std::holds_alternative<std::string>(found->second)
               ? std::get<std::string>(found->second)
               : std::string();
}

bool GameServiceIsPlayerAuthenticated()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("service IsPlayerAuthenticated");
    return state.authenticated;
}

void GameServiceReportAchievement(const std::string& identifier, float percent)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    char text[32];
    snprintf(text, sizeof(text), " %g", percent);
    state.calls.push_back("service ReportAchievement " + identifier + text);
}

void GameServiceSaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("service SaveTournamentProgress " + std::to_string(gameCenterID) + " " +
                          std::to_string(circuits) + " " + std::to_string(won));
}

void GameServiceSetPlayerAuthenticated(bool authenticated)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.authenticated = authenticated;
}

std::vector<std::string> PluginCalls()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    return state.calls;
}

void ResetPlugins()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.clear();
    state.cloud.clear();
    state.authenticated = false;
}
} // namespace plugins
