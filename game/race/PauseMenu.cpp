/*
 * Connects the pause screen to the race's events and turns its buttons into scene changes. The HUD
 * button does not freeze the game itself: it raises GM::Pause, and the subscribed Pause method
 * does the work, as it does for any other source of that event. Setup has to run first, because it
 * makes the subscriptions. The ways out restore time and sound, then either raise GM::Continue or
 * go through LoadCircuit.
 */
#include "game/race/PauseMenu.h"

#include "game/GameScripts.h"
#include "game/frontend/GT.h"
#include "game/frontend/UIManager.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
namespace
{
brevix::Action* PauseMenuHandler(PauseMenu* menu)
{
    return Handler<brevix::Action>(PauseMenu::StaticClass(), menu, "Pause", 0);
}

brevix::Action* PauseMenuEndHandler(PauseMenu* menu)
{
    return Handler<brevix::Action>(PauseMenu::StaticClass(), menu, "OnEndRace", 0);
}

// Before the race is left or resumed: sound and time back on.
void UnfreezeRace()
{
    // Fixed values, not those from before the pause: a race that ran at another volume or time
    // scale comes back at 1.
    OrmelEngine::AudioListener::set_volume(1.0f);
    OrmelEngine::Time::set_timeScale(1.0f);
}
} // namespace

void PauseMenu::Setup()
{
    Subscribe(GM::Pause, PauseMenuHandler(this));
    Subscribe(GM::EndRace, PauseMenuEndHandler(this));
    // Hiding the menu does not stop the subscriptions. The events call its methods directly, which
    // is how Pause can switch an inactive menu on.
    get_gameObject()->SetActive(false);
    // Chosen once, so GM::inTournament has to be set before Setup.
    brevix::NotNull(buttonsTournament)->SetActive(GM::inTournament);
    brevix::NotNull(buttonsSimple)->SetActive(!GM::inTournament);
}

void PauseMenu::OnDestroy()
{
    // The events are static and outlive the HUD scene; without this they would keep calling a
    // destroyed menu.
    Unsubscribe(GM::Pause, PauseMenuHandler(this));
    Unsubscribe(GM::EndRace, PauseMenuEndHandler(this));
}

void PauseMenu::OnEndRace()
{
    // Tests for a missing object as well as one already destroyed.
    if (OrmelEngine::Object::op_Implicit(pauseButton))
        pauseButton->SetActive(false);
}

void PauseMenu::OnButtonPause()
{
    Raise(GM::Pause);
}

void PauseMenu::Pause()
{
    get_gameObject()->SetActive(true);
    // At scale 0 the scaled delta time is 0, so movement based on it stands still while the menu
    // still takes input.
    OrmelEngine::Time::set_timeScale(0.0f);
    OrmelEngine::AudioListener::set_volume(0.0f);
}

void PauseMenu::Continue()
{
    UnfreezeRace();
    get_gameObject()->SetActive(false);
    // Raised after time and sound are back, so subscribers run in a moving game.
    Raise(GM::Continue);
    brevix::NotNull(pauseText)->SetActive(true);
}

void PauseMenu::Again()
{
    UnfreezeRace();
    // Reloads the current scene by its own name. The null language makes the loading screen show a
    // picture and a tip.
    LoadCircuit::Show(OrmelEngine::Application::get_loadedLevelName(), nullptr);
}

void PauseMenu::Menu()
{
    UnfreezeRace();
    // The tutorial is tested first and wins whatever GT::Game holds. Each branch sets the static
    // field for the screen to open before it loads the scene, since statics survive the change.
    if (GM::inTutorial)
    {
        UIManager::UIZone = Zone::Main;
        LoadCircuit::Show(brevix::Intern(u"MainUI"), nullptr);
    }
    else if (GT::Game == TypeGame::Cups)
    {
        UIManager::UIZone = Zone::Tournament;
        LoadCircuit::Show(brevix::Intern(u"MainUI"), nullptr);
    }
    else
    {
        IM::startsIn = StartPoint::Tournament;
        LoadCircuit::Show(brevix::Intern(u"InteractiveInterface"), nullptr);
    }
}

void PauseMenu::Tournament()
{
    // Goes to the same place as the cups branch of Menu, but without looking at the kind of game.
    UnfreezeRace();
    UIManager::UIZone = Zone::Tournament;
    LoadCircuit::Show(brevix::Intern(u"MainUI"), nullptr);
}

BREVIX_DEFINE_CLASS(PauseMenu, OrmelEngine::BrevixBehaviour, kGameImage, "", "PauseMenu", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PauseMenu;
    d.AddField("buttonsTournament", &Self::buttonsTournament);
    d.AddField("buttonsSimple", &Self::buttonsSimple);
    d.AddField("pauseText", &Self::pauseText);
    d.AddField("pauseButton", &Self::pauseButton);
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnButtonPause>("OnButtonPause", kMethodPublic);
    // This name and "Pause" are looked up by the handlers above.
    d.AddMethod<&Self::OnEndRace>("OnEndRace", kMethodPublic);
    d.AddMethod<&Self::Pause>("Pause", kMethodPublic);
    d.AddMethod<&Self::Continue>("Continue", kMethodPublic);
    d.AddMethod<&Self::Again>("Again", kMethodPublic);
    d.AddMethod<&Self::Menu>("Menu", kMethodPublic);
    d.AddMethod<&Self::Tournament>("Tournament", kMethodPublic);
}
} // namespace Game
