/*
 * Awake builds a tournament with a single circuit and publishes it through the statics of
 * TournamentControl and GM. Update then reads two saved strings and the fixed time step each
 * frame. Each is compared with the value kept in its own field, and a line is logged only when
 * they differ.
 */
#include "game/demo/TutorialDemo.h"

#include <cstdio>
#include <string>

#include "game/online/Tournaments.h"
#include "game/race/GM.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Time.h"

namespace Demo
{
namespace tutorialdemo_detail
{
void TutorialLogLine(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("TutorialDemo: " + text));
}

// The saved string's change since the last frame, logged.
void LogSaved(const char16_t* key, brevix::String*& last)
{
    // A null result returns without touching `last`, so a key that disappears and comes back with
    // the same value logs nothing new.
    brevix::String* value = Game::CryptoPlayerPrefs::GetString(brevix::Intern(key), nullptr);
    if (value == nullptr || (last != nullptr && brevix::Strings::Equals(value, last)))
        return;
    // `last` refers to the script's own field; without this store the same value would be logged
    // again each frame.
    last = value;
    // Each char16_t is narrowed to a char, which keeps the text only for ASCII keys, as both keys
    // passed from Update are.
    std::u16string name(key);
    TutorialLogLine("saved " + std::string(name.begin(), name.end()) + " " + brevix::ToUtf8(value));
}
} // namespace tutorialdemo_detail

void TutorialDemo::Awake()
{
    // The guided circuit, as the tournament list marks it. The race state takes the circuit from
    // the tournament when its manager wakes, before or after this script.
    auto* circuit = Game::NewObject<Game::CircuitDesc>();
    circuit->name = OrmelEngine::Application::get_loadedLevelName();
    circuit->tutorial = true;
    auto* tournament = Game::NewObject<Game::TournamentDesc>();
    tournament->name = brevix::Intern(u"Tutorial");
    tournament->circuits = brevix::NewArray<Game::CircuitDesc*>(1);
    (*tournament->circuits)[0] = circuit;
    // The race's statics are set directly as well, because a manager that woke earlier would not
    // see a change to lastTournament alone. The three share the same objects, so a change to the
    // circuit through one shows through the others.
    Game::TournamentControl::lastTournament = tournament;
    Game::GM::tournamentProperties = tournament;
    Game::GM::currentCircuit = circuit;
}

void TutorialDemo::Update()
{
    using namespace tutorialdemo_detail;
    LogSaved(u"OnClearTutorial", m_NextScene);
    LogSaved(u"GameControl", m_Control);
    const float step = OrmelEngine::Time::get_fixedDeltaTime();
    if (step == m_FixedStep)
        return;
    m_FixedStep = step;
    char text[48];
    // %g prints up to six significant digits, so a step of 0.02f reads "0.02" although the float
    // is slightly less.
    std::snprintf(text, sizeof(text), "fixed step %g", (double)step);
    TutorialLogLine(text);
}

BREVIX_DEFINE_CLASS(TutorialDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "TutorialDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TutorialDemo;
    d.AddField("m_NextScene", &Self::m_NextScene, kFieldPrivate);
    d.AddField("m_Control", &Self::m_Control, kFieldPrivate);
    d.AddField("m_FixedStep", &Self::m_FixedStep, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
