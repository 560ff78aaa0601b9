/*
 * Turns two static events of the race core into log lines. Start and OnDestroy go through the same
 * helper, so the events subscribed to are the ones later given up. Directions are compared as
 * text, and a repeated text is dropped before it reaches the log.
 */
#include "game/demo/HudWheelDemo.h"

#include <cstdio>
#include <string>

#include "game/race/GM.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace hudwheeldemo_detail
{
void HudWheelLogLine(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("HudWheelDemo: " + text));
}

// Calls the callback once for each event with a newly made handler. The events carry different
// argument types, hence the generic lambdas, which take the event by reference so that the stored
// pointer itself can change. Unsubscribe gets a new handler with the same target and method name,
// not the object that was subscribed.
template <class Each>
void ForEachLoggedEvent(HudWheelLog* log, Each each)
{
    each(Game::GM::SetWheelRotation,
         Game::Handler<brevix::ActionOf<OrmelEngine::Vector3>>(HudWheelLog::StaticClass(), log, "OnDirection", 1));
    each(Game::GM::TouchWheel, Game::Handler<brevix::ActionOf<bool>>(HudWheelLog::StaticClass(), log, "OnTouch", 1));
}
} // namespace hudwheeldemo_detail

void HudWheelLog::Start()
{
    hudwheeldemo_detail::ForEachLoggedEvent(this, [](auto*& event, auto* handler) { Game::Subscribe(event, handler); });
}

// Both events outlive the scene.
void HudWheelLog::OnDestroy()
{
    hudwheeldemo_detail::ForEachLoggedEvent(this, [](auto*& event, auto* handler) { Game::Unsubscribe(event, handler); });
}

void HudWheelLog::OnDirection(OrmelEngine::Vector3 direction)
{
    char text[64];
    // Adding 0.0f turns a negative zero into a plain one, so it does not print as -0.00 and pass
    // for a change.
    std::snprintf(text, sizeof(text), "direction (%.2f, %.2f)", direction.x + 0.0f, direction.y + 0.0f);
    // Null means nothing has been logged yet, so the first direction gets through. After that
    // 0.501 and 0.502 both read 0.50, and the second is dropped.
    if (m_LastDirection != nullptr && brevix::ToUtf8(m_LastDirection) == text)
        return;
    m_LastDirection = brevix::NewStringUtf8(text);
    hudwheeldemo_detail::HudWheelLogLine(text);
}

void HudWheelLog::OnTouch(bool touching)
{
    hudwheeldemo_detail::HudWheelLogLine(touching ? "wheel touched" : "wheel released");
}

BREVIX_DEFINE_CLASS(HudWheelLog, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "HudWheelLog",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HudWheelLog;
    d.AddField("m_LastDirection", &Self::m_LastDirection, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnDirection>("OnDirection", kMethodPublic, {"direction"});
    d.AddMethod<&Self::OnTouch>("OnTouch", kMethodPublic, {"touching"});
}
} // namespace Demo
