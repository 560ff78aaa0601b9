#include "game/frontend/HubScreens.h"

#include <cmath>

#include "game/framework/BasicButton.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/ConfigManager.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "game/online/TournamentScreen.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"

namespace Game
{
namespace hubscreens_detail
{
bool Present(OrmelEngine::Object* link) { return OrmelEngine::Object::op_Implicit(link); }

void Wire(BasicButton* button, OptionsController* options, const char* handler)
{
    if (Present(button) && Present(options))
        Subscribe(button->onClick, Handler<brevix::Action>(OptionsController::StaticClass(), options, handler, 0));
}

template <class D>
D* Own(HubScreens* screens, const char* method, int32_t parameters)
{
    return Handler<D>(HubScreens::StaticClass(), screens, method, parameters);
}

OrmelEngine::Camera* ViewOf(CameraNavigation* navigation)
{
    return Present(navigation) ? navigation->GetComponent<OrmelEngine::Camera>() : nullptr;
}

// The viewport that shows the design's width whole at the aspect: the whole screen when it is as
// wide as the design or wider, else the middle band of the design's aspect (black above and below
// on a 4:3 tablet, so that nothing parked just off the design's edges comes into view).
OrmelEngine::Rect ViewportFor(float aspect)
{
    OrmelEngine::Rect band{0.0f, 0.0f, 1.0f, 1.0f};
    if (aspect > 0.0f && aspect < HubScreens::kDesignAspect)
    {
        band.m_Height = aspect / HubScreens::kDesignAspect;
        band.m_YMin = (1.0f - band.m_Height) * 0.5f;
    }
    return band;
}

// The scene holds the tournament list the hub can open on.
bool HoldsTournamentList()
{
    return Present(OrmelEngine::Object::FindObjectOfType(OrmelEngine::SystemTypeOf<TournamentControl>()));
}

} // namespace hubscreens_detail

void HubScreens::Awake()
{
    BREVIX_FRAME(HubScreens, "Awake");
    using hubscreens_detail::Present;
    if (Present(message))
    {
        message->SetUp();
        // Shown by the hub's pop-up event; until then it must not hold the garage's buttons.
        message->get_gameObject()->SetActive(false);
    }
    if (Present(banner))
        banner->Setup();
    if (Present(mainMessage))
    {
        if (UIPopUp* panel = mainMessage->GetComponent<UIPopUp>(); Present(panel))
            panel->Setup(0.0f);
        mainMessage->Setup();
    }
    if (Present(configuration))
        configuration->SetUp();
    hubscreens_detail::Wire(runButton, options, "ToRunClick");
    hubscreens_detail::Wire(mainMenuButton, options, "BackToMain");
    hubscreens_detail::Wire(tournamentsBack, options, "RetunClick");
    if (circuit != nullptr && circuit->length > 0 &&
        (SelectLevelScript::LevelName == nullptr || SelectLevelScript::LevelName->length == 0))
        SelectLevelScript::LevelName = circuit;

    using hubscreens_detail::Own;
    homePutAway = false;
    if (Present(navigation))
    {
        IM::add_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "PutHomeAway", 1));
        IM::add_ShowMainMenu(Own<brevix::Action>(this, "BringHomeBack", 0));
    }
    cupsOpen = false;
    if (Present(cupsScreen))
    {
        IM::add_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "OpenCups", 1));
        IM::add_ShowMainMenu(Own<brevix::Action>(this, "CloseCups", 0));
    }
    tournamentsOpen = false;
    listToPutAway = false;
    if (Present(tournamentsShown))
    {
        tournamentsShown->SetActive(false);
        IM::add_ShowTournamentList(Own<brevix::Action>(this, "OpenTournaments", 0));
        IM::add_ShowTournament(Own<brevix::ActionOf<TournamentDesc*>>(this, "OpenTournament", 1));
        IM::add_ShowMainMenu(Own<brevix::Action>(this, "CloseTournaments", 0));
        IM::add_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "CloseTournamentsFor", 1));
    }
    // A hub without the tournament list opens on its menu where it would open on the list or a
    // tournament; so does the main UI's way in (once).
    const bool holdsList = hubscreens_detail::HoldsTournamentList();
    if (!holdsList || IM::startsIn == StartPoint::SwipeTournaments)
        IM::add_ShowTournamentList(Own<brevix::Action>(this, "MenuInsteadOfList", 0));
    if (!holdsList)
        IM::add_ShowTournament(Own<brevix::ActionOf<TournamentDesc*>>(this, "MenuInsteadOfTournament", 1));
}

void HubScreens::Start()
{
    using hubscreens_detail::Present;
    // After every Awake: the cups screen reads the hub's manager (its unlock pop-up) when it is
    // set up. Its frames' tutorial card waits until the screen shows.
    if (Present(cupEnd))
        cupEnd->Setup();
    if (Present(cups))
        cups->Setup();
    if (Present(cupsScreen) && !cupsOpen)
        cupsScreen->SetActive(false);
}

void HubScreens::LateUpdate()
{
    using hubscreens_detail::Present;
    // The list the main UI's way in opened is put away once every screen has heard of it.
    if (listToPutAway)
    {
        listToPutAway = false;
        if (TournamentControl* list = TournamentControl::instance; Present(list))
            list->HideList(CustomState::Custom);
    }
    // The home's icons come back when the hub's opening ends, under an open tournament selection.
    if (tournamentsOpen && Present(navigation))
    {
        OrmelEngine::Transform* icons = navigation->MainMenu;
        if (Present(icons) && icons->get_gameObject()->get_activeSelf())
        {
            icons->get_gameObject()->SetActive(false);
            for (OrmelEngine::GameObject* arrow : {navigation->ArrowLeft, navigation->ArrowRight})
                if (Present(arrow))
                    arrow->SetActive(false);
        }
    }
    // A cup's race button takes the options menu on to the garage, which the screen would cover.
    if (cupsOpen && hubscreens_detail::Present(options) && options->ThisState != CustomState::Cups)
        CloseCups();
    // Every frame, so that a resized window is followed.
    OrmelEngine::Camera* view = hubscreens_detail::ViewOf(navigation);
    const int32_t height = OrmelEngine::Screen::get_height();
    if (view == nullptr || height <= 0)
        return;
    const OrmelEngine::Rect wanted =
        hubscreens_detail::ViewportFor((float)OrmelEngine::Screen::get_width() / (float)height);
    const OrmelEngine::Rect now = view->get_rect();
    if (std::fabs(now.m_YMin - wanted.m_YMin) > 1e-5f || std::fabs(now.m_Height - wanted.m_Height) > 1e-5f)
        view->set_rect(wanted);
}

void HubScreens::OnDestroy()
{
    using hubscreens_detail::Own;
    IM::remove_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "PutHomeAway", 1));
    IM::remove_ShowMainMenu(Own<brevix::Action>(this, "BringHomeBack", 0));
    IM::remove_ShowTournamentList(Own<brevix::Action>(this, "MenuInsteadOfList", 0));
    IM::remove_ShowTournament(Own<brevix::ActionOf<TournamentDesc*>>(this, "MenuInsteadOfTournament", 1));
    IM::remove_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "OpenCups", 1));
    IM::remove_ShowMainMenu(Own<brevix::Action>(this, "CloseCups", 0));
    IM::remove_ShowTournamentList(Own<brevix::Action>(this, "OpenTournaments", 0));
    IM::remove_ShowTournament(Own<brevix::ActionOf<TournamentDesc*>>(this, "OpenTournament", 1));
    IM::remove_ShowMainMenu(Own<brevix::Action>(this, "CloseTournaments", 0));
    IM::remove_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "CloseTournamentsFor", 1));
}

// The options menu over the home: the icons, which it would cover, fade away; they come back with
// the hub's menu. (The coins stand in the header, which the menu leaves clear.)
void HubScreens::PutHomeAway(CustomState)
{
    using hubscreens_detail::Present;
    if (!Present(navigation) || navigation->CameraPoint != Module::Home || homePutAway)
        return;
    homePutAway = true;
    StartCoroutine(navigation->MainMenuProp(false).AsEnumerator());
}

void HubScreens::BringHomeBack()
{
    if (!homePutAway || !hubscreens_detail::Present(navigation))
        return;
    homePutAway = false;
    if (navigation->CameraPoint == Module::Home)
        navigation->ApearIcons();
}

void HubScreens::OpenCups(CustomState state)
{
    if (state != CustomState::Cups || !hubscreens_detail::Present(cupsScreen))
        return;
    cupsOpen = true;
    cupsScreen->SetActive(true);
}

void HubScreens::CloseCups()
{
    cupsOpen = false;
    if (hubscreens_detail::Present(cupsScreen))
        cupsScreen->SetActive(false);
}

void HubScreens::OpenTournaments()
{
    tournamentsOpen = true;
    if (hubscreens_detail::Present(tournamentsShown))
        tournamentsShown->SetActive(true);
}

void HubScreens::OpenTournament(TournamentDesc*) { OpenTournaments(); }

void HubScreens::CloseTournaments()
{
    tournamentsOpen = false;
    if (hubscreens_detail::Present(tournamentsShown))
        tournamentsShown->SetActive(false);
}

void HubScreens::CloseTournamentsFor(CustomState) { CloseTournaments(); }

void HubScreens::MenuInsteadOfList()
{
    if (hubscreens_detail::HoldsTournamentList())
    {
        // The main UI's way in, once: later lists are the options menu's.
        IM::remove_ShowTournamentList(hubscreens_detail::Own<brevix::Action>(this, "MenuInsteadOfList", 0));
        listToPutAway = true;
        if (IM* hub = IM::Manager; hubscreens_detail::Present(hub) && hubscreens_detail::Present(hub->camMove))
            hub->camMove->ThatState = CameraState::Customize;
    }
    IM::RaiseShowMainMenu();
}

void HubScreens::MenuInsteadOfTournament(TournamentDesc*) { IM::RaiseShowMainMenu(); }

BREVIX_DEFINE_CLASS(HubScreens, OrmelEngine::BrevixBehaviour, kGameImage, "", "HubScreens", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HubScreens;
    d.AddField("message", &Self::message);
    d.AddField("banner", &Self::banner);
    d.AddField("mainMessage", &Self::mainMessage);
    d.AddField("configuration", &Self::configuration);
    d.AddField("options", &Self::options);
    d.AddField("runButton", &Self::runButton);
    d.AddField("mainMenuButton", &Self::mainMenuButton);
    d.AddField("circuit", &Self::circuit);
    d.AddField("navigation", &Self::navigation);
    d.AddField("cupsScreen", &Self::cupsScreen);
    d.AddField("cups", &Self::cups);
    d.AddField("cupEnd", &Self::cupEnd);
    d.AddField("tournamentsShown", &Self::tournamentsShown);
    d.AddField("tournamentsBack", &Self::tournamentsBack);
    d.AddField("homePutAway", &Self::homePutAway, kFieldPrivate);
    d.AddField("cupsOpen", &Self::cupsOpen, kFieldPrivate);
    d.AddField("tournamentsOpen", &Self::tournamentsOpen, kFieldPrivate);
    d.AddField("listToPutAway", &Self::listToPutAway, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::PutHomeAway>("PutHomeAway", kMethodPrivate, {"state"});
    d.AddMethod<&Self::BringHomeBack>("BringHomeBack", kMethodPrivate);
    d.AddMethod<&Self::OpenCups>("OpenCups", kMethodPrivate, {"state"});
    d.AddMethod<&Self::CloseCups>("CloseCups", kMethodPrivate);
    d.AddMethod<&Self::OpenTournaments>("OpenTournaments", kMethodPrivate);
    d.AddMethod<&Self::OpenTournament>("OpenTournament", kMethodPrivate, {"tournament"});
    d.AddMethod<&Self::CloseTournaments>("CloseTournaments", kMethodPrivate);
    d.AddMethod<&Self::CloseTournamentsFor>("CloseTournamentsFor", kMethodPrivate, {"state"});
    d.AddMethod<&Self::MenuInsteadOfList>("MenuInsteadOfList", kMethodPrivate);
    d.AddMethod<&Self::MenuInsteadOfTournament>("MenuInsteadOfTournament", kMethodPrivate, {"tournament"});
}
} // namespace Game
