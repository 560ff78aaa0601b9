/*
 * Switches the menu's interface from zone to zone through one current manager held in AM. Setup
 * claims that place, hides the custom scene's elements and records the interface camera's event
 * mask; from then on the static Change and ExitCharacters reach the instance through AM. OnChange
 * sets the mask to zero, shows and hides what the zone needs, and schedules EventActive to put the
 * recorded mask back. Setup has to read the mask before the first change, or the value restored
 * later would be zero.
 */
#include "game/frontend/AnimationsManager.h"

#include <initializer_list>

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
// Null until a Setup claims it and again once that manager is destroyed; Change and ExitCharacters
// do nothing in between.
AnimationsManager* AnimationsManager::AM = nullptr;

namespace animationsmanager_detail
{
// For the single buttons, which a zone names one by one; every pointer in the list must be set.
void Show(std::initializer_list<ShowAndHide*> buttons)
{
    for (ShowAndHide* button : buttons)
        brevix::NotNull(button)->Show();
}

void Hide(std::initializer_list<ShowAndHide*> buttons)
{
    for (ShowAndHide* button : buttons)
        brevix::NotNull(button)->Hide();
}

void On(brevix::Array<ShowAndHide*>* group)
{
    for (ShowAndHide* element : *brevix::NotNull(group))
        brevix::NotNull(element)->Show();
}

// Takes several groups at once, because a zone usually leaves more than one behind, while On takes
// a single group.
void Off(std::initializer_list<brevix::Array<ShowAndHide*>*> groups)
{
    for (brevix::Array<ShowAndHide*>* group : groups)
        for (ShowAndHide* element : *brevix::NotNull(group))
            brevix::NotNull(element)->Hide();
}
} // namespace animationsmanager_detail

void AnimationsManager::ctor()
{
    BrevixBehaviour::ctor();
    // Set here so that a manager has a usable delay from construction; the field is also described
    // as stored below.
    EventRestartTime = kDefaultEventRestartTime;
}

void AnimationsManager::Setup()
{
    // A second manager in the scene stops here with its elements, mask and button scales
    // untouched, and never receives a forwarded call.
    if (AM != nullptr)
        return;
    AM = this;
    for (ShowAndHide* element : *brevix::NotNull(animationsCustomScene))
        brevix::NotNull(element)->HideImd();
    // This array may be missing, unlike animationsCustomScene above, but an entry in it may not be
    // null.
    if (buttonScales != nullptr)
        for (UIButtonScale* button : *buttonScales)
            brevix::NotNull(button)->Setup();
    // Copied while input is still on. EventActive writes exactly this value back after each
    // change.
    camMask = OrmelEngine::LayerMask::FromInt(brevix::NotNull(UICam)->eventReceiverMask);
    // Dropping the reference before the collection lets the array itself be reclaimed, if nothing
    // else holds it.
    buttonScales = nullptr;
    brevix::Collect();
}

void AnimationsManager::Change(Zone zone)
{
    if (AM != nullptr)
        AM->OnChange(zone);
}

void AnimationsManager::ExitCharacters()
{
    if (AM != nullptr)
        AM->OnExitCharacters();
}

// In each zone that turns groups both off and on, Off runs before On, so an element that belongs
// to both kinds of group ends with a Show. Whatever a case does not name keeps the state the
// previous zone gave it.
void AnimationsManager::OnChange(Zone zone)
{
    using namespace animationsmanager_detail;
    // Input goes off before anything moves, so a press cannot reach a button that is on its way in
    // or out.
    brevix::NotNull(UICam)->eventReceiverMask = 0;
    switch (zone)
    {
    case Zone::Main:
        Show({btnSettings, btnMoreGames});
        Hide({btnBack});
        Off({animationsTournament, animationsSelectMode});
        On(animationsMain);
        // Only this zone restarts the characters; the others leave them as they are.
        EnableCharacters();
        break;
    case Zone::SelectMode:
        Show({btnSettings, btnBack});
        Hide({btnMoreGames, tournamentTimer, money, btnGo});
        Off({animationsCustomScene, animationsMain, animationsCustomVehicle, animationsTournament});
        On(animationsSelectMode);
        break;
    // Vehicle, Stats and Character share the same buttons and animationsCustomScene. They differ
    // only in which of the three custom groups is shown, and each turns the other two off.
    case Zone::Vehicle:
        Show({money, btnGo, btnBack});
        Hide({btnSettings, btnMoreGames, tournamentTimer});
        Off({animationsTournament, animationsSelectMode, animationsCustomStats, animationsCustomChars});
        On(animationsCustomScene);
        On(animationsCustomVehicle);
        break;
    case Zone::Stats:
        Show({money, btnGo, btnBack});
        Hide({btnSettings, btnMoreGames, tournamentTimer});
        Off({animationsTournament, animationsSelectMode, animationsCustomChars, animationsCustomVehicle});
        On(animationsCustomScene);
        On(animationsCustomStats);
        break;
    case Zone::Character:
        Show({money, btnGo, btnBack});
        Hide({btnSettings, btnMoreGames, tournamentTimer});
        Off({animationsTournament, animationsSelectMode, animationsCustomStats, animationsCustomVehicle});
        On(animationsCustomScene);
        On(animationsCustomChars);
        break;
    case Zone::Tournament:
        Show({tournamentTimer, money, btnBack});
        Hide({btnSettings, btnMoreGames, btnGo});
        Off({animationsCustomScene, animationsCustomVehicle, animationsSelectMode});
        On(animationsTournament);
        break;
    // Shows nothing of its own: all six single buttons go, along with the main and mode selection
    // groups.
    case Zone::Settings:
        Hide({btnBack, btnGo, money, tournamentTimer, btnSettings, btnMoreGames});
        Off({animationsMain, animationsSelectMode});
        break;
    // A zone without a case still hides the main group and still passes through the input block
    // below.
    default:
        Off({animationsMain});
        break;
    }
    // A pending restore is cancelled first, so that quick changes extend the block. With a delay
    // of 0.5, changes at 1.0 and 1.3 seconds cancel the restore due at 1.5 and leave one at 1.8.
    brevix::String* restore = brevix::Intern(u"EventActive");
    if (IsInvoking(restore))
        CancelInvoke(restore);
    Invoke(restore, EventRestartTime);
}

void AnimationsManager::EventActive()
{
    brevix::NotNull(UICam)->eventReceiverMask = camMask.m_Mask;
}

void AnimationsManager::EnableCharacters()
{
    for (OrmelEngine::Animator* character : *brevix::NotNull(Characters))
    {
        OrmelEngine::GameObject* body = brevix::NotNull(character)->get_gameObject();
        // Activating an object that is already active would not restart it, hence the step through
        // inactive.
        if (body->get_activeSelf())
            body->SetActive(false);
        body->SetActive(true);
    }
}

// Starts the exit animation on every character and leaves them active until UnableCharacters runs,
// since deactivating them at once would cut the animation off. A repeated call moves that moment:
// calls at 2.0 and 2.5 seconds deactivate them at 3.25.
void AnimationsManager::OnExitCharacters()
{
    for (OrmelEngine::Animator* character : *brevix::NotNull(Characters))
        brevix::NotNull(character)->SetTrigger(brevix::Intern(u"AnimationExit"));
    brevix::String* leave = brevix::Intern(u"UnableCharacters");
    if (IsInvoking(leave))
        CancelInvoke(leave);
    Invoke(leave, kCharactersExitTime);
}

void AnimationsManager::UnableCharacters()
{
    for (OrmelEngine::Animator* character : *brevix::NotNull(Characters))
        brevix::NotNull(character)->get_gameObject()->SetActive(false);
}

void AnimationsManager::OnDestroy()
{
    // The check keeps a manager that never became current from clearing the place of the one that
    // did.
    if (AM == this)
        AM = nullptr;
}

BREVIX_DEFINE_CLASS(AnimationsManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "AnimationsManager",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = AnimationsManager;
    StoredField(d.AddField("btnBack", &Self::btnBack));
    StoredField(d.AddField("btnGo", &Self::btnGo));
    StoredField(d.AddField("money", &Self::money));
    StoredField(d.AddField("tournamentTimer", &Self::tournamentTimer));
    StoredField(d.AddField("btnSettings", &Self::btnSettings));
    StoredField(d.AddField("btnMoreGames", &Self::btnMoreGames));
    StoredField(d.AddField("buttonScales", &Self::buttonScales));
    StoredField(d.AddField("Characters", &Self::Characters));
    StoredField(d.AddField("UICam", &Self::UICam));
    d.AddField("camMask", &Self::camMask, kFieldPrivate);
    StoredField(d.AddField("animationsMain", &Self::animationsMain));
    StoredField(d.AddField("animationsTournament", &Self::animationsTournament));
    StoredField(d.AddField("animationsSelectMode", &Self::animationsSelectMode));
    StoredField(d.AddField("animationsCustomScene", &Self::animationsCustomScene));
    StoredField(d.AddField("animationsCustomVehicle", &Self::animationsCustomVehicle));
    StoredField(d.AddField("animationsCustomStats", &Self::animationsCustomStats));
    StoredField(d.AddField("animationsCustomChars", &Self::animationsCustomChars));
    StoredField(d.AddField("EventRestartTime", &Self::EventRestartTime));
    d.AddStaticField("AM", &Self::AM);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Change>("Change", kMethodPublic, {"zone"});
    d.AddMethod<&Self::ExitCharacters>("ExitCharacters");
    d.AddMethod<&Self::OnChange>("OnChange", kMethodPrivate, {"zone"});
    d.AddMethod<&Self::OnExitCharacters>("OnExitCharacters", kMethodPrivate);
    // Invoke and CancelInvoke look up EventActive and UnableCharacters by these names, so a rename
    // must also change the strings in OnChange and OnExitCharacters.
    d.AddMethod<&Self::EventActive>("EventActive");
    d.AddMethod<&Self::UnableCharacters>("UnableCharacters");
    d.AddMethod<&Self::EnableCharacters>("EnableCharacters", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Game
