/*
 * Runs the screens between the end of a race and the next scene, as a chain of two events.
 * GM::EndRace reaches the ranking first, which after a pause either shows the cup table and hands
 * out points or steps aside; its OnComplete then raises GM::EndScore, and that opens the result
 * panels. On those panels the Start methods only arm a timer and a target, and Update runs the
 * timers down frame by frame through the helpers both panels share. Setup must have run on each
 * screen before the race ends, as it makes the subscriptions.
 */
#include "game/race/EndScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/PluginWrappers.h"
#include "game/framework/StringHelper.h"
#include "game/frontend/GT.h"
#include "game/frontend/UIManager.h"
#include "game/online/GameCenterController.h"
#include "game/online/Tournaments.h"
#include "game/race/Car.h"
#include "game/race/Chronometer.h"
#include "game/race/GM.h"
#include "game/race/GUIManager.h"
#include "game/race/LoadCircuit.h"
#include "game/race/PopupInGame.h"
#include "game/race/VehicleManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using brevix::Strings;

namespace endscreens_detail
{
// A template because the handler needs the screen's own StaticClass. The method goes in as text
// and has to be a name registered for that class at the end of the file.
template <class Screen>
brevix::Action* EndScreenHandler(Screen* screen, const char* method)
{
    return Handler<brevix::Action>(Screen::StaticClass(), screen, method, 0);
}

// A result panel waits for the score hidden and shows itself when it comes.
template <class Panel>
void ResultPanelWaitsForScore(Panel* panel)
{
    // Subscribed before the object is switched off: from then on the event is what brings the
    // panel back.
    Subscribe(GM::EndScore, EndScreenHandler(panel, "OnEndScore"));
    panel->get_gameObject()->SetActive(false);
}

// Pairs with ResultPanelWaitsForScore and must name the same method, or the event would keep a
// handler that points at a destroyed panel.
template <class Panel>
void ResultPanelStopsWaiting(Panel* panel)
{
    Unsubscribe(GM::EndScore, EndScreenHandler(panel, "OnEndScore"));
}

// The badge of the place: a place the badge pictures do not reach leaves the badge as it is.
void ShowPlaceBadge(OrmelEngine::UI::RawImage* position)
{
    brevix::Array<OrmelEngine::Texture*>* badges = GM::positionImages;
    int32_t place = GUIManager::get_currentPos();
    // Places count from 0, so with eight pictures the places 0 to 7 have a badge and 8 does not.
    if (badges == nullptr || place < 0 || place >= static_cast<int32_t>(badges->Count()))
        return;
    brevix::NotNull(position)->set_texture((*badges)[place]);
}

// One step of a count from `from` to `to` over `duration`: the text shows where it stands;
// true in the frame it arrives, after its burst played and its sound stopped.
bool CountStep(float& left, float duration, int32_t to, int32_t from, OrmelEngine::UI::Text* text,
               OrmelEngine::ParticleSystem* arrival, OrmelEngine::AudioSource* sound)
{
    // A timer at or below 0 means no count is running. This makes the call harmless in each frame
    // before a Start method arms the timer and after the count has arrived.
    if (!(left > 0.0f))
        return false;
    left -= OrmelEngine::Time::get_deltaTime();
    // The ends are given in reverse because `left` runs down: a full timer gives `from` and an
    // empty one gives `to`. Counting from 0 to 40 over 1 s, with 0.25 s left, shows 30.
    float shown = OrmelEngine::Mathf::Lerp(static_cast<float>(to), static_cast<float>(from), left / duration);
    brevix::NotNull(text)->set_text(FourDigitCount(shown));
    // Marks the text dirty so that the canvas rebuilds it in this same frame.
    text->SetAllDirty();
    if (left > 0.0f)
        return false;
    // Reached once per count: the timer is now at or below 0, so the next call returns at the top
    // until StartCount arms it again.
    brevix::NotNull(arrival)->Play();
    brevix::NotNull(sound)->Stop();
    return true;
}

// The race time rising from 0 to the final time over `duration`.
void TimeStep(float& left, float duration, OrmelEngine::UI::Text* text)
{
    if (!(left > 0.0f))
        return;
    left -= OrmelEngine::Time::get_deltaTime();
    // Reversed like CountStep: a final time of 80 s shows as 40 s half way through. Unlike
    // CountStep it does not report its arrival, so a caller that needs to know must compare the
    // timer before and after.
    float shown = OrmelEngine::Mathf::Lerp(GUIManager::get_finalTime(), 0.0f, left / duration);
    brevix::NotNull(text)->set_text(Chronometer::GetTimeString(shown));
    text->SetAllDirty();
}

// A count starts from 0 toward what the player's kart collected, with its sound.
void StartCount(float& left, float duration, int32_t& target, int32_t& base, int32_t collected,
                OrmelEngine::AudioSource* sound)
{
    // The duration must be above 0. With 0 the timer would count as idle, so CountStep would
    // neither write the text nor stop the sound started below.
    left = duration;
    base = 0;
    target = collected;
    brevix::NotNull(sound)->Play();
}

// Puts the flying diamond back on the badge and counts it.
void CountBonusDiamond(OrmelEngine::GameObject* diamond, OrmelEngine::UI::RawImage* badge, int32_t& target,
                       OrmelEngine::UI::Text* text)
{
    // The badge's local position is handed to the diamond as its own local position, which only
    // lands on the badge if both have the same parent space. The -0.1 in z is the same offset the
    // flight's end point gets in EndGameGUI::Update.
    OrmelEngine::Vector3 start = brevix::NotNull(badge)->get_transform()->get_localPosition();
    brevix::NotNull(diamond)->get_transform()->set_localPosition(start + OrmelEngine::Vector3{0.0f, 0.0f, -0.1f});
    // The count itself has ended by now, so a higher target changes nothing on screen by itself
    // and the text is written here: 12 becomes "0013".
    ++target;
    brevix::NotNull(text)->set_text(FourDigitCount(static_cast<float>(target)));
    text->SetAllDirty();
}

// Makes one-word keys for the analytics id and for the character names' localization: "Red Fox"
// gives "RedFox". A null text gives an empty string.
brevix::String* WithoutSpaces(brevix::String* text)
{
    return StringHelper::removeCharacter(text == nullptr ? brevix::EmptyString() : text, u' ');
}

// Callers set the static that goes with the scene, UIZone or startsIn, before they come here.
void LeaveThrough(const char16_t* scene)
{
    LoadCircuit::Show(brevix::Intern(scene), nullptr);
}
} // namespace endscreens_detail

namespace esd = endscreens_detail;

int32_t StarsOfPlace(int32_t place)
{
    return TournamentMode::StarsOfPlace(place);
}

brevix::String* FourDigitCount(float value)
{
    // Counts lie well inside the integers; a value that does not shows as 0.
    double rounded = std::round(static_cast<double>(value));
    // The bound lies below the largest long long (about 9.22e18), which keeps both the cast and
    // the negation further down defined.
    long long whole = std::isfinite(rounded) && std::fabs(rounded) < 9.0e18 ? static_cast<long long>(rounded) : 0;
    char digits[32];
    if (whole < 0)
        std::snprintf(digits, sizeof(digits), "-%04lld", -whole);
    else
        std::snprintf(digits, sizeof(digits), "%04lld", whole);
    return brevix::NewStringUtf8(digits);
}

// ---- The end-of-race panel --------------------------------------------------------------------

brevix::String* EndGameGUI::AnnouncedKey(brevix::String* tournament)
{
    // Names the saved flag that marks a tournament as announced. It is built from the plain name
    // and not the localized one, so changing the language does not announce it again. Other
    // wording here would lose the flags already saved.
    return Strings::Concat(brevix::Intern(u"Tournament unlocked: "),
                           tournament == nullptr ? brevix::EmptyString() : tournament);
}

// The durations are in seconds and start at 1, because the counts divide by them and load their
// timers from them. `starsTime` is the gap between two stars.
void EndGameGUI::ctor()
{
    BrevixBehaviour::ctor();
    finalTimeTime = 1.0f;
    coinsTime = 1.0f;
    diamondsTime = 1.0f;
    starsTime = 1.0f;
}

void EndGameGUI::Setup() { esd::ResultPanelWaitsForScore(this); }
void EndGameGUI::OnDestroy() { esd::ResultPanelStopsWaiting(this); }

void EndGameGUI::OnEndScore()
{
    OrmelEngine::Debug::Log(brevix::Intern(u"Gameplay Adventure GUI"));
    get_gameObject()->SetActive(true);
    brevix::NotNull(anim)->set_enabled(true);
    anim->Play(brevix::Intern(u"Result"));

    int32_t place = GUIManager::get_currentPos();
    // Only a better place than the one held before can add stars, and a lower number is the better
    // place. The whole block also needs a next tournament to unlock.
    if (TournamentMode::NextUnlock >= 1 && place < GUIManager::get_oldPos())
    {
        int32_t stars = TournamentMode::AllStars;
        // Swaps the stars of the old place for those of the new one: with 10 stars in all, an old
        // place worth 1 and a new one worth 3, the new total is 12.
        int32_t newTotal = stars - StarsOfPlace(GUIManager::get_oldPos()) + StarsOfPlace(GUIManager::get_finalPosGeneral());
        // Before the tournament screen ever counted the stars (-1) the total is not known: a
        // total worked out from it would report one star too few, so nothing is reported.
        if (stars >= 0 && stars < newTotal)
        {
            GameCenterController::SendRanking(newTotal);
            brevix::String* key = AnnouncedKey(TournamentMode::NexUnlockName);
            // Announced once per tournament: the new total must reach the number needed, and the
            // flag written below must not be set yet. A total equal to that number is enough.
            if (TournamentMode::NextUnlock <= newTotal && GhostPrefs::GetInt(key, 0) == 0)
            {
                LocationText* entry = LocalizationManager::GetText(brevix::Intern(u"achievements4"));
                // Falls back to an English lead if the language table has no entry for it.
                brevix::String* lead = entry != nullptr ? entry->text : brevix::Intern(u"Tournament unlocked:");
                brevix::String* name = TournamentMode::NexUnlockNameLoc;
                bool arabic = LocalizationManager::get_UseLanguage() == OrmelEngine::SystemLanguage::Arabic;
                brevix::String* space = brevix::Intern(u" ");
                // In Arabic the name goes before the lead, and StringBreaker is told of the
                // language as well when it breaks the lines.
                brevix::String* message = arabic ? Strings::Concat(name, space, lead) : Strings::Concat(lead, space, name);
                PopupInGame::AddMessage(StringHelper::StringBreaker(message, kAnnouncementWidth, arabic), nullptr);
                GhostPrefs::SetInt(key, 1);
            }
        }
        TournamentDesc* tournament = TournamentControl::lastTournament;
        // Gives an id such as "Torneo:Torneos:GoldCup:" followed by the level name. With no last
        // tournament the name part is empty.
        brevix::String* id = Strings::Concat(
            brevix::Intern(u"Torneo:Torneos:"), esd::WithoutSpaces(tournament != nullptr ? tournament->name : nullptr),
            brevix::Intern(u":"), OrmelEngine::Application::get_loadedLevelName());
        // Places count from 0 inside the game but are reported from 1, so a win is sent as 1. This
        // event and the next belong to the block above: a race that does not better the place
        // sends neither.
        GA_Design::NewEvent(Strings::Concat(id, brevix::Intern(u":Pos")), static_cast<float>(place + 1));
        GA_Design::NewEvent(Strings::Concat(id, brevix::Intern(u":Monedas")),
                            static_cast<float>(Money::get_GameMoney() - GM::startCircuitMoney));
    }
    // Outside the block, so the badge is shown whether or not the place got better.
    esd::ShowPlaceBadge(position);
}

void EndGameGUI::Update()
{
    esd::TimeStep(animatingTime, finalTimeTime, finalTime);
    // CountStep answers true in the one frame the diamonds arrive, so the bonus flights are
    // launched once per count and not in each frame after it.
    if (esd::CountStep(animatingDiamonds, diamondsTime, targetDiamonds, baseDiamonds, diamonds, diamondsParticles,
                       diamondCount))
    {
        int32_t place = GUIManager::get_currentPos();
        // Places 0, 1 and 2 give 3, 2 and 1 flights. A negative place is treated as 0, which keeps
        // the flights at 3 or fewer; `kFlightDelays` therefore needs at least three entries.
        if (place <= 2)
        {
            // The podium's bonus diamonds fly one after another from the badge to the counter.
            int32_t flights = 3 - std::max(place, 0);
            brevix::NotNull(diamondAnim)->SetActive(true);
            // The particles sit under the counter, so their parent gives the place to fly to. Its
            // local position is used for the diamond, which again needs the same parent space.
            OrmelEngine::Transform* counter = brevix::NotNull(diamondsParticles)->get_transform()->get_parent();
            OrmelEngine::Vector3 to = brevix::NotNull(counter)->get_localPosition() + OrmelEngine::Vector3{0.0f, 0.0f, -0.1f};
            // All flights move the same object, told apart only by their delays. Each landing
            // calls AddPoint, which puts the diamond back on the badge for the next one, so the
            // delays must leave a full flight's time between them.
            for (int32_t i = 0; i < flights; ++i)
                Tween::iTween::MoveTo(diamondAnim,
                                      Tween::Options({{"position", brevix::BoxValue(to)},
                                                      {"islocal", brevix::BoxValue(true)},
                                                      {"easetype", brevix::BoxValue(Tween::EaseType::easeInOutQuad)},
                                                      {"time", brevix::BoxValue(kFlightSeconds)},
                                                      {"delay", brevix::BoxValue(kFlightDelays[i])},
                                                      {"oncomplete", brevix::Intern(u"AddPoint")},
                                                      {"oncompletetarget", get_gameObject()}}));
            // The time until the diamond is hidden grows with the number of flights. It has to
            // outlast the last landing, so changing the flight time or the delays means checking
            // this sum too.
            Invoke(brevix::Intern(u"DisableDiamondAnim"), static_cast<float>(flights) * kFlightShare + kFlightTail);
        }
    }
    // The answer is not used, as nothing follows the arrival of the coins.
    esd::CountStep(animatingCoins, coinsTime, targetCoins, baseCoins, coins, coinsParticles, coinCount);
}

// Only the timer needs arming: TimeStep reads the final time afresh in each frame.
void EndGameGUI::StartTimerCount()
{
    animatingTime = finalTimeTime;
}

// Place 2 shows one star, place 1 two and place 0 three. With the starting gap of 1 s a winner's
// stars appear at 0, 1 and 2 seconds. The places are tested here directly and not through
// StarsOfPlace, so a new star rule has to be brought in here as well.
void EndGameGUI::ShowStars()
{
    int32_t place = GUIManager::get_currentPos();
    if (place <= 2)
        brevix::NotNull(star01)->SetActive(true);
    if (place <= 1)
        Invoke(brevix::Intern(u"ShowStar2"), starsTime);
    if (place == 0)
        Invoke(brevix::Intern(u"ShowStar3"), 2.0f * starsTime);
}

// Counts what the kart picked up in this race, not the player's whole balance.
void EndGameGUI::StartCoinCount()
{
    esd::StartCount(animatingCoins, coinsTime, targetCoins, baseCoins, brevix::NotNull(GM::mainCar)->get_primaryCoin(),
                    coinCount);
}

// The target leaves out the podium's bonus. A winner who collected 5 first sees the count reach
// "0005", and three landings then raise it to "0008".
void EndGameGUI::StartDiamondCount()
{
    esd::StartCount(animatingDiamonds, diamondsTime, targetDiamonds, baseDiamonds,
                    brevix::NotNull(GM::mainCar)->get_secondaryCoin(), diamondCount);
}

void EndGameGUI::ShowStar2() { brevix::NotNull(star02)->SetActive(true); }
void EndGameGUI::ShowStar3() { brevix::NotNull(star03)->SetActive(true); }
// Called by name as each flight lands. `position` is the place badge that the diamonds start from.
void EndGameGUI::AddPoint() { esd::CountBonusDiamond(diamondAnim, position, targetDiamonds, diamonds); }
void EndGameGUI::DisableDiamondAnim() { brevix::NotNull(diamondAnim)->SetActive(false); }

void EndGameGUI::OnButtonRetry()
{
    GA_Design::NewEvent(brevix::Intern(u"Score:Again"));
    // Loading the current level again restarts the race on the same circuit.
    LoadCircuit::Show(OrmelEngine::Application::get_loadedLevelName(), nullptr);
}

void EndGameGUI::OnButtonConfigure()
{
    UIManager::UIZone = Zone::Vehicle;
    esd::LeaveThrough(u"MainUI");
}

void EndGameGUI::OnButtonNext()
{
    // The guided first race goes on to the main menu, as its skip does.
    if (GM::inTutorial)
    {
        UIManager::UIZone = Zone::Main;
        esd::LeaveThrough(u"MainUI");
        return;
    }
    // The tutorial has been dealt with above, so the kind of game decides only for ordinary races.
    // All kinds but the adventure return to the tournament zone of the main UI.
    if (GT::Game != TypeGame::Adventure)
    {
        UIManager::UIZone = Zone::Tournament;
        esd::LeaveThrough(u"MainUI");
        return;
    }
    // The adventure goes on in another scene, so its start point is set here in place of the UI
    // zone.
    IM::startsIn = StartPoint::Tournament;
    esd::LeaveThrough(u"InteractiveInterface");
}

// ---- The end-of-league panel ------------------------------------------------------------------

void EndLeagueGUI::ctor()
{
    // Starts the durations at 1 s for the same reason as in EndGameGUI: a timer loaded with 0
    // never runs.
    BrevixBehaviour::ctor();
    pointsTime = 1.0f;
    coinsTime = 1.0f;
    diamondsTime = 1.0f;
}

void EndLeagueGUI::Setup() { esd::ResultPanelWaitsForScore(this); }
void EndLeagueGUI::OnDestroy() { esd::ResultPanelStopsWaiting(this); }

void EndLeagueGUI::OnEndScore()
{
    get_gameObject()->SetActive(true);
    brevix::NotNull(anim)->Play(brevix::Intern(u"Result"));
    esd::ShowPlaceBadge(position);
}

void EndLeagueGUI::Update()
{
    // Taken before TimeStep changes the timer. Running before and not running after is true just
    // in the frame of arrival. Despite its name, the `points` label shows the race time.
    bool counting = animatingPoints > 0.0f;
    esd::TimeStep(animatingPoints, pointsTime, points);
    if (counting && !(animatingPoints > 0.0f))
    {
        // The exact final time once more as the count arrives.
        points->set_text(Chronometer::GetTimeString(GUIManager::get_finalTime()));
        points->SetAllDirty();
    }
    // Both answers are dropped here: unlike EndGameGUI, this panel launches no bonus flights when
    // the diamonds arrive.
    esd::CountStep(animatingDiamonds, diamondsTime, targetDiamonds, baseDiamonds, diamonds, diamondsParticles,
                   diamondCount);
    esd::CountStep(animatingCoins, coinsTime, targetCoins, baseCoins, coins, coinsParticles, coinCount);
}

void EndLeagueGUI::StartPointsCount()
{
    animatingPoints = pointsTime;
}

void EndLeagueGUI::StartCoinCount()
{
    esd::StartCount(animatingCoins, coinsTime, targetCoins, baseCoins, brevix::NotNull(GM::mainCar)->get_primaryCoin(),
                    coinCount);
}

void EndLeagueGUI::StartDiamondCount()
{
    esd::StartCount(animatingDiamonds, diamondsTime, targetDiamonds, baseDiamonds,
                    brevix::NotNull(GM::mainCar)->get_secondaryCoin(), diamondCount);
}

void EndLeagueGUI::AddPoint() { esd::CountBonusDiamond(diamondAnim, position, targetDiamonds, diamonds); }
void EndLeagueGUI::DisableDiamondAnim() { brevix::NotNull(diamondAnim)->SetActive(false); }

void EndLeagueGUI::OnButtonNext()
{
    // The scene is the same either way and only the zone differs. The adventure opens the main
    // zone here, where EndGameGUI sends it to its own scene.
    UIManager::UIZone = GT::Game != TypeGame::Adventure ? Zone::Tournament : Zone::Main;
    esd::LeaveThrough(u"MainUI");
}

// ---- The ranking ------------------------------------------------------------------------------

void RankingUser::Configue(OrmelEngine::Color color, brevix::String* name, brevix::String* time)
{
    // The portrait is found by the character's plain name with its spaces kept: "Red Fox" loads
    // "Textures/CharactersInterface/Red Fox_3". The localization key below has them removed, so
    // the two lookups use different forms of one name.
    brevix::String* path = Strings::Concat(brevix::Intern(u"Textures/CharactersInterface/"), name, brevix::Intern(u"_3"));
    brevix::NotNull(character)->set_texture(OrmelEngine::Resources::Load<OrmelEngine::Texture>(path));
    brevix::NotNull(characterName)->set_color(color);
    // `pointsText` receives the finished time text, not a number of points.
    brevix::NotNull(pointsText)->set_text(time);
    LocationText* entry = LocalizationManager::GetText(esd::WithoutSpaces(name));
    // With no localized entry the row shows the plain name and keeps its font.
    if (entry == nullptr)
    {
        characterName->set_text(name);
        return;
    }
    characterName->set_text(entry->text);
    // The name is already set at this point, so a missing font name, or a font the store cannot
    // give, leaves the row readable in the font it had.
    if (entry->font == nullptr)
        return;
    if (OrmelEngine::Font* font = FontStore::GetFont(entry->font))
        characterName->set_font(font);
}

void RankingGUI::Setup()
{
    // Listens for the end of the race and not for the score, because this screen is what raises
    // the score event when it is done.
    Subscribe(GM::EndRace, esd::EndScreenHandler(this, "OnEndrace"));
    get_gameObject()->SetActive(false);
}

void RankingGUI::OnDestroy()
{
    Unsubscribe(GM::EndRace, esd::EndScreenHandler(this, "OnEndrace"));
}

void RankingGUI::OnEndrace()
{
    // The object stays switched off during the wait; End turns it on if there is a table to show.
    Invoke(brevix::Intern(u"End"), kWaitSeconds);
}

void RankingGUI::End()
{
    // Outside the cups there is no table: the score event is raised straight away, which opens the
    // result panels. In a cup End returns without raising it, and the panels wait until OnComplete
    // is called.
    if (GT::Game != TypeGame::Cups)
    {
        OnComplete();
        return;
    }
    get_gameObject()->SetActive(true);
    // The pointers are copied so that sorting leaves the order of GM::cars untouched.
    std::vector<Car*> field;
    for (Car* car : *brevix::NotNull(GM::cars))
        field.push_back(car);
    // The shortest time comes first. A stable sort keeps karts with equal times in the order
    // GM::cars has them, so their awards do not depend on chance.
    std::stable_sort(field.begin(), field.end(), [](Car* a, Car* b) {
        return brevix::NotNull(brevix::NotNull(a)->properties)->time < brevix::NotNull(brevix::NotNull(b)->properties)->time;
    });
    // With no rows set the table shows nothing, yet the loop below still gives each kart its
    // points.
    int32_t rows = positions == nullptr ? 0 : static_cast<int32_t>(positions->Count());
    int32_t awards = static_cast<int32_t>(brevix::NotNull(points)->Count());
    // A points table shorter than the field gives the karts past its end nothing rather than
    // stopping with some cup scores written and others not.
    if (awards < static_cast<int32_t>(field.size()))
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("RankingGUI: the points table has " + std::to_string(awards) +
                                                           " places for " + std::to_string(field.size()) +
                                                           " karts; the karts past it get no points"));
    // The index is the finishing place from 0. It runs over the whole field, and rows and awards
    // are each checked against their own length.
    for (int32_t i = 0; i < static_cast<int32_t>(field.size()); ++i)
    {
        Car* kart = field[static_cast<size_t>(i)];
        VehicleProperties* record = kart->properties;
        brevix::String* name = record->character;
        OrmelEngine::Color color = aiColor;
        brevix::String* time = Chronometer::GetTimeString(record->time);
        if (kart == GM::mainCar)
        {
            // The player's score is saved under "Me", while the row further down still shows the
            // character's name.
            name = brevix::Intern(u"Me");
            if (i < rows)
            {
                OrmelEngine::Transform* marker = brevix::NotNull(badge)->get_transform();
                // Passing false keeps the marker's local position under its new parent. Its height
                // is then set to 0 to line it up with the row, while x and z stay as they were.
                marker->SetParent(brevix::NotNull((*positions)[i])->get_transform(), false);
                OrmelEngine::Vector3 place = marker->get_localPosition();
                place.y = 0.0f;
                marker->set_localPosition(place);
                brevix::NotNull(badgePoints)->set_text(time);
                color = playerColor;
            }
            else
                OrmelEngine::Object::Destroy(badge);
        }
        // With awards of 10 and 8 and three karts, the third gets 0.
        int32_t award = i < awards ? (*points)[i] : 0;
        // The record keeps the running total while SaveScore is given this race's award alone: 12
        // points and an award of 8 make 20 in the record, and 8 is what is passed on.
        record->points += award;
        CupsManager::SaveScore(name, award);
        CupsManager::SendTime(GUIManager::get_finalTime());
        if (i < rows)
            brevix::NotNull((*positions)[i])->Configue(color, record->character, time);
    }
    // A field smaller than the rows leaves the rest with no kart: they go, rather than stand empty
    // with their portrait's blank.
    for (int32_t i = static_cast<int32_t>(field.size()); i < rows; ++i)
        if (RankingUser* unused = (*positions)[i]; OrmelEngine::Object::op_Implicit(unused))
            unused->get_gameObject()->SetActive(false);
}

void RankingGUI::OnComplete()
{
    // Switched off before the event is raised, so the ranking is already gone when the result
    // panels open.
    get_gameObject()->SetActive(false);
    Raise(GM::EndScore);
}

// Several of these names are used as text above: OnEndScore by the event handler, ShowStar2,
// ShowStar3 and DisableDiamondAnim by Invoke, and AddPoint by the tween. They must keep the same
// spelling in both places.
BREVIX_DEFINE_CLASS(EndGameGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "EndGameGUI", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EndGameGUI;
    d.AddField("finalTime", &Self::finalTime);
    d.AddField("finalTimeTime", &Self::finalTimeTime);
    d.AddField("animatingTime", &Self::animatingTime, kFieldPrivate);
    d.AddField("coins", &Self::coins);
    d.AddField("coinsTime", &Self::coinsTime);
    d.AddField("animatingCoins", &Self::animatingCoins, kFieldPrivate);
    d.AddField("coinsParticles", &Self::coinsParticles);
    d.AddField("diamonds", &Self::diamonds);
    d.AddField("diamondsTime", &Self::diamondsTime);
    d.AddField("animatingDiamonds", &Self::animatingDiamonds, kFieldPrivate);
    d.AddField("diamondsParticles", &Self::diamondsParticles);
    d.AddField("star01", &Self::star01);
    d.AddField("star02", &Self::star02);
    d.AddField("star03", &Self::star03);
    d.AddField("starsTime", &Self::starsTime);
    d.AddField("position", &Self::position);
    d.AddField("targetCoins", &Self::targetCoins, kFieldPrivate);
    d.AddField("baseCoins", &Self::baseCoins, kFieldPrivate);
    d.AddField("targetDiamonds", &Self::targetDiamonds, kFieldPrivate);
    d.AddField("baseDiamonds", &Self::baseDiamonds, kFieldPrivate);
    d.AddField("coinCount", &Self::coinCount);
    d.AddField("diamondCount", &Self::diamondCount);
    d.AddField("diamondAnim", &Self::diamondAnim);
    d.AddField("anim", &Self::anim);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEndScore>("OnEndScore", kMethodPublic);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::StartTimerCount>("StartTimerCount", kMethodPublic);
    d.AddMethod<&Self::ShowStars>("ShowStars", kMethodPublic);
    d.AddMethod<&Self::StartCoinCount>("StartCoinCount", kMethodPublic);
    d.AddMethod<&Self::StartDiamondCount>("StartDiamondCount", kMethodPublic);
    d.AddMethod<&Self::ShowStar2>("ShowStar2", kMethodPublic);
    d.AddMethod<&Self::ShowStar3>("ShowStar3", kMethodPublic);
    d.AddMethod<&Self::AddPoint>("AddPoint", kMethodPublic);
    d.AddMethod<&Self::DisableDiamondAnim>("DisableDiamondAnim", kMethodPublic);
    d.AddMethod<&Self::OnButtonRetry>("OnButtonRetry", kMethodPublic);
    d.AddMethod<&Self::OnButtonConfigure>("OnButtonConfigure", kMethodPublic);
    d.AddMethod<&Self::OnButtonNext>("OnButtonNext", kMethodPublic);
}

// OnEndScore is looked up by name here too, through the same helper as in EndGameGUI, so the two
// classes have to register it alike.
BREVIX_DEFINE_CLASS(EndLeagueGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "EndLeagueGUI", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EndLeagueGUI;
    d.AddField("points", &Self::points);
    d.AddField("pointsTime", &Self::pointsTime);
    d.AddField("animatingPoints", &Self::animatingPoints, kFieldPrivate);
    d.AddField("coins", &Self::coins);
    d.AddField("coinsTime", &Self::coinsTime);
    d.AddField("animatingCoins", &Self::animatingCoins, kFieldPrivate);
    d.AddField("coinsParticles", &Self::coinsParticles);
    d.AddField("diamonds", &Self::diamonds);
    d.AddField("diamondsTime", &Self::diamondsTime);
    d.AddField("animatingDiamonds", &Self::animatingDiamonds, kFieldPrivate);
    d.AddField("diamondsParticles", &Self::diamondsParticles);
    d.AddField("position", &Self::position);
    d.AddField("targetCoins", &Self::targetCoins, kFieldPrivate);
    d.AddField("baseCoins", &Self::baseCoins, kFieldPrivate);
    d.AddField("targetDiamonds", &Self::targetDiamonds, kFieldPrivate);
    d.AddField("baseDiamonds", &Self::baseDiamonds, kFieldPrivate);
    d.AddField("coinCount", &Self::coinCount);
    d.AddField("diamondCount", &Self::diamondCount);
    d.AddField("diamondAnim", &Self::diamondAnim);
    d.AddField("anim", &Self::anim);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEndScore>("OnEndScore", kMethodPublic);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::StartPointsCount>("StartPointsCount", kMethodPublic);
    d.AddMethod<&Self::StartCoinCount>("StartCoinCount", kMethodPublic);
    d.AddMethod<&Self::StartDiamondCount>("StartDiamondCount", kMethodPublic);
    d.AddMethod<&Self::AddPoint>("AddPoint", kMethodPublic);
    d.AddMethod<&Self::DisableDiamondAnim>("DisableDiamondAnim", kMethodPublic);
    d.AddMethod<&Self::OnButtonNext>("OnButtonNext", kMethodPublic);
}

BREVIX_DEFINE_CLASS(RankingUser, OrmelEngine::BrevixBehaviour, kGameImage, "", "RankingUser", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = RankingUser;
    d.AddField("character", &Self::character);
    d.AddField("characterName", &Self::characterName);
    d.AddField("pointsText", &Self::pointsText);
    d.AddMethod<&Self::Configue>("Configue", kMethodPublic, {"color", "characterName", "time"});
}

BREVIX_DEFINE_CLASS(RankingGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "RankingGUI", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = RankingGUI;
    d.AddField("badge", &Self::badge);
    d.AddField("badgePoints", &Self::badgePoints);
    d.AddField("positions", &Self::positions);
    d.AddField("playerColor", &Self::playerColor);
    d.AddField("aiColor", &Self::aiColor);
    // The awards by finishing place, the winner's first. This is a table of numbers, unlike the
    // text label that EndLeagueGUI registers under the same name.
    d.AddField("points", &Self::points);
    d.AddField("anim", &Self::anim);
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // OnEndrace is found by name from Setup and OnDestroy, and End from the delayed call in
    // OnEndrace.
    d.AddMethod<&Self::OnEndrace>("OnEndrace", kMethodPublic);
    d.AddMethod<&Self::End>("End", kMethodPublic);
    d.AddMethod<&Self::OnComplete>("OnComplete", kMethodPublic);
}
} // namespace Game
