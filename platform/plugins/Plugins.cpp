#include "platform/plugins/Plugins.h"

#include <cstdio>
#include <mutex>

namespace plugins
{
namespace
{
struct PluginState
{
    std::mutex mutex;
    std::vector<std::string> calls;
    bool authenticated = false;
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
    state.authenticated = false;
}
} // namespace plugins
