/*
 * Brings the character panel up in a known state without the full main UI. Awake writes the saved
 * values and the UI manager's static state first, then sets up the pop-ups, the messages and the
 * panel; Start writes the header afterwards. All five stored references must be assigned, since
 * each goes through NotNull before it is used.
 */
#include "game/demo/CharacterPanelDemo.h"

#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/UICharacters.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"

namespace Demo
{
void CharacterPanelDemo::Awake()
{
    BREVIX_FRAME(CharacterPanelDemo, "Awake");
    // The saved values go in ahead of every Setup, so whatever those calls read is the demo's own
    // state, not what an earlier run left.
    Game::Money::set_GameMoney(kStartCoins);
    Game::GhostPrefs::SetString(brevix::Intern(u"SelectedChar"), brevix::Intern(u"Tobrin"));
    Game::UIManager::uiManager = manager;
    Game::UIManager::UIZone = Game::Zone::Character;
    brevix::NotNull(characterPopUp)->Setup(0.0f);
    brevix::NotNull(partPopUp)->Setup(0.0f);
    brevix::NotNull(messages)->Setup();
    brevix::NotNull(panel)->Setup();
}

void CharacterPanelDemo::Start()
{
    BREVIX_FRAME(CharacterPanelDemo, "Start");
    brevix::NotNull(manager)->ShowEconomy();
}

BREVIX_DEFINE_CLASS(CharacterPanelDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CharacterPanelDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CharacterPanelDemo;
    d.AddField("manager", &Self::manager);
    d.AddField("panel", &Self::panel);
    d.AddField("messages", &Self::messages);
    d.AddField("characterPopUp", &Self::characterPopUp);
    d.AddField("partPopUp", &Self::partPopUp);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
}
} // namespace Demo
