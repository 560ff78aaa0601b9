/*
 * Follows a race through two static events and reports its outcome in the log. Start subscribes,
 * Update keeps taking the diamond count until the finish, and OnFinish freezes that count and logs
 * the difference. The count is right only if the finish is handled here after the HUD has paid,
 * which is why the time of subscribing matters.
 */
#include "game/demo/HudDemo.h"

#include <string>

#include "game/online/Tournaments.h"
#include "game/race/GM.h"
#include "game/race/PopupInGame.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace
{
void HudDemoLog(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("HudDemo: " + text));
}
} // namespace

void HudDemoMessages::Start()
{
    // A first count, so that a finish coming before any Update still has something to subtract.
    m_DiamondsBefore = Game::Money::get_GameDiamonds();
    // After the HUD's own subscriptions, made when it woke: the finish is logged once the HUD has
    // done its work.
    Game::Subscribe(Game::GM::Start, Game::Handler<brevix::Action>(StaticClass(), this, "OnRaceStart", 0));
    Game::Subscribe(Game::GM::EndRace, Game::Handler<brevix::Action>(StaticClass(), this, "OnFinish", 0));
}

void HudDemoMessages::Update()
{
    // Once OnFinish has set the flag the count stays at its value before the payment. With 40 at
    // the last Update and 55 when the finish is handled, the log says 15 diamonds paid.
    if (!m_Finished)
        m_DiamondsBefore = Game::Money::get_GameDiamonds();
}

void HudDemoMessages::OnRaceStart()
{
    Game::PopupInGame::AddMessage(brevix::Intern(u"Ready, steady, go!"), nullptr);
    Game::PopupInGame::AddMessage(brevix::Intern(u"Coins buy new wheels"), nullptr);
}

void HudDemoMessages::OnFinish()
{
    m_Finished = true;
    Game::TournamentDesc* chosen = Game::TournamentControl::lastTournament;
    // With no tournament chosen, an empty name takes its place in the key, so the lookup below
    // works for a single race too.
    brevix::String* key = Game::GUIManager::PlaceKey(chosen != nullptr ? chosen->name : brevix::EmptyString(),
                                                     OrmelEngine::Application::get_loadedLevelName());
    HudDemoLog("place " + std::to_string(Game::GUIManager::get_currentPos()) + ", best place " +
               std::to_string(Game::GhostPrefs::GetInt(key, Game::GUIManager::kNoPlace)) + " saved under " +
               brevix::ToUtf8(key));
    HudDemoLog(std::to_string(Game::Money::get_GameDiamonds() - m_DiamondsBefore) + " diamonds paid");
    // Each step depends on the one before: no HUD gives no voice, and no voice gives no clip. The
    // log then says there was no voice-over instead of reaching through a null.
    OrmelEngine::AudioSource* voice = OrmelEngine::Object::op_Implicit(hud) ? hud->winLoseVO : nullptr;
    OrmelEngine::AudioClip* clip = OrmelEngine::Object::op_Implicit(voice) ? voice->get_clip() : nullptr;
    HudDemoLog(OrmelEngine::Object::op_Implicit(clip) ? "voice-over " + brevix::ToUtf8(clip->get_name()) + " asked for"
                                                      : std::string("no voice-over"));
}

BREVIX_DEFINE_CLASS(HudDemoMessages, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "HudDemoMessages",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HudDemoMessages;
    d.AddField("hud", &Self::hud);
    d.AddField("m_DiamondsBefore", &Self::m_DiamondsBefore, kFieldPrivate);
    d.AddField("m_Finished", &Self::m_Finished, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    // Start passes these two names to Handler as strings, so a renamed method must be changed in
    // both places.
    d.AddMethod<&Self::OnRaceStart>("OnRaceStart", kMethodPublic);
    d.AddMethod<&Self::OnFinish>("OnFinish", kMethodPublic);
}
} // namespace Demo
