/*
 * Hands a server reply made of arbitrary bytes to the tournament and trophy screens' reply
 * handlers and reports the first expectation that breaks. The first byte of an input picks the
 * handler and the rest is the reply text. RunTournamentRepliesInput sends it to one of the Run
 * functions, which put known values in place, call the handler and compare what the screen then
 * shows. The screens are built on first use and shared by later inputs, so state that could carry
 * over is reset around each run. Logged errors and escaping exceptions become faults as well.
 */
#include "tests/fuzz/TournamentRepliesHarness.h"

#include <algorithm>
#include <exception>

#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Swipe.h"
#include "game/online/CupReplies.h"
#include "game/online/JSONNode.h"
#include "game/online/Trophies.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/tween/LeanTween.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"
#include "tests/fuzz/LogTally.h"

namespace
{
using Game::TournamentsManager;
using Game::UITournament;

// Each ranking list is built with this many rows and the checks read children 0 to 2, so a list
// with fewer would break them.
constexpr int32_t kGridRows = 3;

OrmelEngine::GameObject* Object(const char16_t* name)
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewString(name));
    return go;
}

// The screen with one frame, cup "T2" with four circuits, grids of three rows and no client
// (requests are dropped). Made once a process and set back before each input.
TournamentsManager* Screen()
{
    static int32_t made = 0;
    static TournamentsManager* screen = nullptr;
    // The static pointer alone cannot tell whether the object still lives, so its instance ID is
    // looked up, and a new screen is built if it is gone.
    if (screen != nullptr && FindObjectByInstanceID(made) != nullptr)
        return screen;
    auto* manager = Object(u"Tournaments")->AddComponent<TournamentsManager>();
    manager->finisTournament = Object(u"End")->AddComponent<Game::UIFinishTournament>();
    auto* frame = Object(u"Frame")->AddComponent<UITournament>();
    for (Game::UIGrid** grid : {&frame->grdCurrentRanking, &frame->grdLastRanking})
    {
        *grid = Object(u"Grid")->AddComponent<Game::UIGrid>();
        for (int32_t r = 0; r < kGridRows; ++r)
        {
            auto* item = Object(u"Row")->AddComponent<Game::UIRankingItem>();
            item->txUserName = Object(u"Name")->AddComponent<Game::UILabel>();
            item->txUserTime = Object(u"Time")->AddComponent<Game::UILabel>();
            item->txUserPosition = Object(u"Position")->AddComponent<Game::UILabel>();
            // RunRanking finds the rows again as the grid's children 0 to 2, in the order they are
            // attached here.
            item->get_transform()->SetParent((*grid)->get_transform());
        }
    }
    auto* data = Game::NewObject<Game::CupData>();
    data->id = brevix::NewString(u"T2");
    // The array counts from 0 while the frame's currentTrack is checked against 1 to 4.
    for (int32_t k = 0; k < 4; ++k)
        (*data->circuit)[k] = brevix::NewStringUtf8("Circuit" + std::to_string(k));
    manager->Cup = brevix::NewArray<Game::CupData*>(1);
    manager->Frames = brevix::NewArray<UITournament*>(1);
    (*manager->Cup)[0] = data;
    (*manager->Frames)[0] = frame;
    // Setup comes after both arrays are filled, so that it finds the cup and its frame.
    manager->Setup();
    manager->currentFrame = frame;
    // Remembered last, so a screen whose building throws halfway is not taken for a finished one
    // by the next input.
    made = manager->GetInstanceID();
    screen = manager;
    return manager;
}

// These events are static and outlive an input, so a handler left in one would still be there for
// the next reply.
void ClearTrophyEvents()
{
    for (Game::WebEvent** event : {&Game::Web::GetTrophiesSuccess, &Game::Web::GetTrophiesFail,
                                   &Game::Web::RankingTrophiesSuccess, &Game::Web::RankingTrophiesFail})
        *event = nullptr;
}

// Keeps the first fault only; later checks still run but cannot replace it. An empty text means
// that the input passed.
void Fault(TournamentRepliesReport& report, const std::string& what)
{
    if (report.fault.empty())
        report.fault = what;
}

// Reads the reply twice: once directly, to check the parsed rows, and once through the frame's
// handler, to check what is shown.
void RunRanking(UITournament* frame, brevix::String* reply, bool lastWeek, TournamentRepliesReport& report)
{
    brevix::List<Game::UserRanking*>* rows = Game::cup_replies::ReadFirstGroupRows(reply, TournamentsManager::kRows);
    // The row count must not depend on the reply: the seeds with no users, two rows and eighty
    // rows must each give a full list of kRows.
    if (rows->get_Count() != TournamentsManager::kRows)
        Fault(report, "a list of other than 50 rows");
    // A row without a player still needs its position, counted from 1, and a name that is not
    // null, though it may be empty.
    for (int32_t i = 0; i < rows->get_Count(); ++i)
        if (rows->get_Item(i)->position != i + 1 || rows->get_Item(i)->name == nullptr)
            Fault(report, "a row out of order or without its name");
    if (lastWeek)
        frame->UpdatePreviousWeekSuccess(reply);
    else
        frame->UpdateRankingSuccess(reply);
    // The caller sets the track to 1 before the run, so a value outside 1 to 4 can only come from
    // handling this reply.
    if (frame->Data->currentTrack < 1 || frame->Data->currentTrack > 4)
        Fault(report, "a week's circuit that is none of the cup's");
    // BestUser is null before the run, so one found here belongs to this reply. Last week's
    // ranking is not held to this.
    if (!lastWeek && (frame->BestUser == nullptr || frame->BestUser->position != 1))
        Fault(report, "no best row");
    Game::UIGrid* grid = lastWeek ? frame->grdLastRanking : frame->grdCurrentRanking;
    for (int32_t i = 0; i < kGridRows; ++i)
    {
        auto* item = grid->GetChild(i)->GetComponent<Game::UIRankingItem>();
        // Applies to rows without a player too: a reply with no users must still show places 1, 2
        // and 3, with empty names.
        if (brevix::ToUtf8(item->txUserPosition->get_text()) != std::to_string(i + 1))
            Fault(report, "a row shown at another place");
        // Names come from the reply, so one such as [ff0000]Red[-] has to appear as typed and not
        // as coloured text.
        if (item->txUserName->get_supportEncoding())
            Fault(report, "a player's name read as markup");
        if (!brevix::ToUtf8(item->txUserName->get_text()).empty())
            ++report.named;
    }
}

void RunRewards(TournamentsManager* screen, brevix::String* reply, TournamentRepliesReport& report)
{
    // Cleared first, so that a list left by an earlier input is not taken for this reply's.
    screen->finisTournament->Rewards = nullptr;
    screen->GetRewardsSuccess(reply);
    brevix::List<Game::CupFinishReward*>* shown = screen->finisTournament->Rewards;
    // A reply with nothing to hand over must leave the list null; a list that is present but empty
    // counts as a fault.
    if (shown != nullptr && shown->get_Count() == 0)
        Fault(report, "the tournament-end pop-up opened with no reward");
    report.rewards = shown != nullptr ? shown->get_Count() : 0;
    // With a null list the count is 0, so the loop does not touch it.
    for (int32_t i = 0; i < report.rewards; ++i)
        if (shown->get_Item(i) == nullptr || shown->get_Item(i)->id == nullptr)
            Fault(report, "a reward without its identifier");
    // The handler is expected to clear both events itself; the caller clears them again only after
    // this check.
    if (Game::Web::GetRewardsSuccess != nullptr || Game::Web::GetRewardsFail != nullptr)
        Fault(report, "the rewards handler left its events");
}

// The trophies pop-ups, the main menu's with all seven counts and the hub's with five, each with
// a ranking list of three rows and no client. Made once a process.
struct TrophiesPopUps
{
    Game::UITrophies* menu = nullptr;
    Game::RankingTrophies* hub = nullptr;
    int32_t made = 0;
};

// The renderer is added before the text, which is drawn through the renderer on the same object.
OrmelEngine::TextMesh* Mesh(const char16_t* name)
{
    OrmelEngine::GameObject* go = Object(name);
    go->AddComponent<OrmelEngine::MeshRenderer>();
    return go->AddComponent<OrmelEngine::TextMesh>();
}

TrophiesPopUps& Trophies()
{
    static TrophiesPopUps popUps;
    // The menu's instance ID stands for the pair, since both pop-ups are made together.
    if (popUps.menu != nullptr && FindObjectByInstanceID(popUps.made) != nullptr)
        return popUps;
    // No strings file: the titles read their built-in texts.
    Game::LocalizationManager::texts = Game::LocalizationManager::TextTable::Create();
    Game::LocalizationManager::inited = true;
    auto* menu = Object(u"Trophies")->AddComponent<Game::UITrophies>();
    menu->popUp = menu->get_gameObject()->AddComponent<Game::UIPopUp>();
    // The opening tween runs on this object, and RunTournamentRepliesInput cancels it there after
    // each trophy input.
    menu->popUp->Center = Object(u"Center")->get_transform();
    menu->grdRankingTrophies = Object(u"Ranking")->AddComponent<Game::UIGrid>();
    for (int32_t r = 0; r < kGridRows; ++r)
    {
        auto* item = Object(u"Row")->AddComponent<Game::UIRankingItem>();
        item->txUserName = Object(u"Name")->AddComponent<Game::UILabel>();
        item->txUserTime = Object(u"Count")->AddComponent<Game::UILabel>();
        item->txUserPosition = Object(u"Position")->AddComponent<Game::UILabel>();
        item->get_transform()->SetParent(menu->grdRankingTrophies->get_transform());
    }
    // Each of the seven count labels must exist, because RunOwnTrophies reads the text of all of
    // them.
    for (Game::UILabel** label : {&menu->numberTiskadel, &menu->numberVeridane, &menu->numberMarlowen,
                                  &menu->numberOstravel, &menu->numberRetro, &menu->numberPimbrook, &menu->numberTovian,
                                  &menu->trophiesTitle})
        *label = Object(u"Label")->AddComponent<Game::UILabel>();

    auto* hub = Object(u"Hub Trophies")->AddComponent<Game::RankingTrophies>();
    // The pop-up sits on the hub's own object and is complete before Setup runs.
    auto* pop = hub->get_gameObject()->AddComponent<Game::PopUp>();
    pop->center = Object(u"Hub Center");
    pop->bg = Object(u"Hub Background");
    pop->bg->AddComponent<OrmelEngine::MeshRenderer>();
    for (Game::ScrollBox** list : {&hub->myTrophiesList, &hub->userTrophiesList})
    {
        *list = Object(u"List")->AddComponent<Game::ScrollBox>();
        (*list)->list = Object(u"Items")->get_transform();
    }
    for (int32_t r = 0; r < kGridRows; ++r)
    {
        auto* item = Object(u"Hub Row")->AddComponent<Game::RankingItem>();
        item->txUserName = Mesh(u"Name");
        item->txUserTime = Mesh(u"Count");
        item->txUserPosition = Mesh(u"Position");
        // The rows hang from the list object itself and not from its Items child, because
        // RunTrophyRanking looks for them under userTrophiesList's transform.
        item->get_transform()->SetParent(hub->userTrophiesList->get_transform());
    }
    for (OrmelEngine::TextMesh** mesh : {&hub->numberTiskadel, &hub->numberVeridane, &hub->numberMarlowen,
                                         &hub->numberOstravel, &hub->numberRetro, &hub->trophiesTitle})
        *mesh = Mesh(u"Text");
    // Runs once the lists, rows and texts are all assigned.
    hub->Setup();
    // Stored only when both are complete; if the building throws, menu stays null and the next
    // call starts again.
    popUps = {menu, hub, menu->GetInstanceID()};
    return popUps;
}

// A null string reads as empty, so a label without text fails its comparison instead of being
// dereferenced.
std::string Text(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : std::string();
}

// Which of series 1 to `count` the reply names in "trophies".
std::vector<bool> NamedSeries(brevix::String* reply, size_t count)
{
    std::vector<bool> named(count, false);
    Game::JSONNode* list = Game::JSONNode::Parse(reply)->get_Item("trophies");
    // The first element that does not exist ends the walk, so a missing list names no series.
    for (int32_t i = 0; list->get_Item(i)->get_Exists(); ++i)
    {
        const int32_t serie = list->get_Item(i)->get_Item("Serie")->get_AsInt();
        // The lower bound is tested before the cast, which would turn a negative number into a
        // huge one. With seven counters, series 0, 8 and -1 are passed over and series 6 marks
        // index 5.
        if (serie >= 1 && static_cast<size_t>(serie) <= count)
            named[static_cast<size_t>(serie - 1)] = true;
    }
    return named;
}

// The player's trophies into a pop-up whose counters (in the order of the series) start at 3,
// 4, 5...: each count label reads "x" and its counter, and a serie the reply does not name keeps
// its count.
template <class PopUp, class Label>
void RunCounts(PopUp* popUp, brevix::String* reply, const std::vector<int32_t*>& counters,
               const std::vector<Label*>& labels, TournamentRepliesReport& report)
{
    std::vector<int32_t> before;
    // The value is worked out before the push, so size() is still the counter's own index. The
    // starting values all differ, which exposes a label that shows another series' counter.
    for (int32_t* c : counters)
        before.push_back(*c = static_cast<int32_t>(before.size()) + 3);
    popUp->GetMyTrophiesSuccess(reply);
    const std::vector<bool> named = NamedSeries(reply, counters.size());
    for (size_t i = 0; i < counters.size(); ++i)
    {
        // Compared with the counter as it stands after the handler, whatever number that stored,
        // so a malformed number in the reply must still leave label and counter in step.
        if (Text(labels[i]->get_text()) != "x" + std::to_string(*counters[i]))
            Fault(report, "a count label that is not its counter");
        // If a reply names only series 2, the menu's second counter may change from 4 while the
        // others must still be 3, 5, 6, 7, 8 and 9.
        if (!named[i] && *counters[i] != before[i])
            Fault(report, "a count the reply did not name changed");
    }
    if (!popUp->get_gameObject()->get_activeSelf())
        Fault(report, "the pop-up did not open with the player's trophies");
    if (Game::Web::GetTrophiesSuccess != nullptr || Game::Web::GetTrophiesFail != nullptr)
        Fault(report, "the trophies handler left its events");
}

void RunOwnTrophies(TrophiesPopUps& popUps, brevix::String* reply, bool hub, TournamentRepliesReport& report)
{
    if (hub)
    {
        // The hub has five counters, so a reply that names series 6 and 7 must leave all of them
        // as they were.
        Game::RankingTrophies* t = popUps.hub;
        RunCounts<Game::RankingTrophies, OrmelEngine::TextMesh>(
            t, reply, {&t->tiskadelTrophies, &t->dovrekTrophies, &t->marlowenTrophies, &t->oslTrophies, &t->retroTrophies},
            {t->numberTiskadel, t->numberVeridane, t->numberMarlowen, t->numberOstravel, t->numberRetro}, report);
        return;
    }
    Game::UITrophies* t = popUps.menu;
    // Counters and labels pair by position, which is the series number less one, and not by name:
    // dovrekTrophies shows in numberVeridane and oslTrophies in numberOstravel. Series 6 is tovian
    // and 7 is pimbrook, so both lists must keep that order.
    RunCounts<Game::UITrophies, Game::UILabel>(
        t, reply,
        {&t->tiskadelTrophies, &t->dovrekTrophies, &t->marlowenTrophies, &t->oslTrophies, &t->retroTrophies,
         &t->tovianTrophies, &t->pimbrookTrophies},
        {t->numberTiskadel, t->numberVeridane, t->numberMarlowen, t->numberOstravel, t->numberRetro, t->numberTovian,
         t->numberPimbrook},
        report);
}

bool NameIsPlain(Game::UIRankingItem* row)
{
    return !row->txUserName->get_supportEncoding();
}

// The rich text flag is read from the engine's own TextMesh, found through the script object's
// instance ID. If that lookup fails the name counts as not plain, which the caller reports as a
// fault.
bool NameIsPlain(Game::RankingItem* row)
{
    auto* mesh = dynamic_cast<::TextMesh*>(FindObjectByInstanceID(row->txUserName->GetInstanceID()));
    return mesh != nullptr && !mesh->GetRichText();
}

// The rows a trophy ranking fills: as many as the reply lists and the list holds, each at its
// place, its name never read as markup; the rows after them keep their text.
template <class PopUp, class Row>
void RunRanking(PopUp* popUp, OrmelEngine::Transform* rows, brevix::String* reply, TournamentRepliesReport& report)
{
    const int32_t listed = Game::JSONNode::Parse(reply)->get_Item("ranking")->get_Count();
    auto row = [&](int32_t i) { return rows->GetChild(i)->GetComponent<Row>(); };
    // The marker shows which rows the handler writes and also wipes the places left by the
    // previous input.
    for (int32_t i = 0; i < kGridRows; ++i)
        row(i)->txUserPosition->set_text(brevix::NewStringUtf8("untouched"));
    popUp->RankingTrophiesSuccess(reply);
    for (int32_t i = 0; i < kGridRows; ++i)
    {
        const std::string position = Text(row(i)->txUserPosition->get_text());
        // A "ranking" that is an object counts its members but lists no element.
        if (position == "untouched")
            continue;
        // Counts the filled rows: five listed players fill the three rows there are, and two fill
        // two and leave the third at its marker.
        ++report.named;
        if (position != std::to_string(i + 1))
            Fault(report, "a ranking row shown at another place");
        // Catches a handler that writes past the end of the reply's list, for instance a third row
        // when two players are listed.
        if (i >= listed)
            Fault(report, "a ranking row the reply did not list");
        if (!NameIsPlain(row(i)))
            Fault(report, "a player's name read as markup");
    }
    if (Game::Web::RankingTrophiesSuccess != nullptr || Game::Web::RankingTrophiesFail != nullptr)
        Fault(report, "the ranking handler left its events");
}

void RunTrophyRanking(TrophiesPopUps& popUps, brevix::String* reply, bool hub, TournamentRepliesReport& report)
{
    if (hub)
        RunRanking<Game::RankingTrophies, Game::RankingItem>(popUps.hub, popUps.hub->userTrophiesList->get_transform(),
                                                             reply, report);
    else
        RunRanking<Game::UITrophies, Game::UIRankingItem>(popUps.menu, popUps.menu->grdRankingTrophies->get_transform(),
                                                          reply, report);
}

// `count` rows, the first three named "p1" to "p3" with times, the rest empty objects (a short
// text, so that the corpus replays every prefix of it quickly).
std::string Rows(int count)
{
    std::string users;
    // Rows(2) lists p1 at 1.25 and p2 at 2.25. Rows(0) gives an empty users array, unlike the seed
    // whose group has no users member.
    for (int n = 1; n <= count; ++n)
        users += std::string(n > 1 ? "," : "") +
                 (n <= 3 ? "{\"userName\":\"p" + std::to_string(n) + "\",\"time\":" + std::to_string(n) + ".25}" : "{}");
    return "{\"success\":true,\"trace\":3,\"series\":[[{\"users\":[" + users + "]}]]}";
}

// `count` players with trophies.
std::string TrophyRanking(int count)
{
    std::string rows;
    // Counts fall from 9 for k1 to 5 for k5, so the players come already sorted.
    for (int n = 1; n <= count; ++n)
        rows += std::string(n > 1 ? "," : "") + "{\"username\":\"k" + std::to_string(n) + "\",\"trophies\":" +
                std::to_string(10 - n) + "}";
    return "{\"success\":true,\"ranking\":[" + rows + "]}";
}

// Takes the list's members as ready JSON text and neither checks nor escapes them, which lets the
// seeds pass odd values.
std::string Rewards(const std::string& items)
{
    return "{\"success\":true,\"rewards\":[" + items + "]}";
}
} // namespace

// Bit 4 of the first byte selects the trophies: there bit 8 means the ranking instead of the
// player's own counts, and bit 16 the hub instead of the menu. So 12 is the menu's ranking, 20 the
// hub's counts and 28 the hub's ranking. Without bit 4, bit 1 selects the rewards and bit 2 last
// week's ranking, and the higher bits have no effect.
TournamentRepliesReport RunTournamentRepliesInput(const uint8_t* data, size_t size)
{
    TournamentRepliesReport report;
    // An empty input has no first byte, and size - 1 below would wrap round.
    if (size == 0)
        return report;
    const uint8_t head = data[0];
    // The text is cut at 4096 bytes to bound the work; an input of one byte gives an empty reply.
    brevix::String* reply =
        brevix::NewStringUtf8(std::string(reinterpret_cast<const char*>(data) + 1, std::min<size_t>(size - 1, 4096)));
    try
    {
        LogTally log;
        log.SuspendStackTraces(LogStackTraceProvider);
        if ((head & 4) != 0)
        {
            TrophiesPopUps& popUps = Trophies();
            if ((head & 8) != 0)
                RunTrophyRanking(popUps, reply, (head & 16) != 0, report);
            else
                RunOwnTrophies(popUps, reply, (head & 16) != 0, report);
            // This process has no built-in resources: the hub's text meshes, laid out in the
            // built-in font and drawn with its material, say so whatever the reply.
            const std::string missing = " could not be loaded from the resource file!";
            for (const std::string& error : log.Errors())
                if (!(error.rfind("The resource ", 0) == 0 && error.find(missing) != std::string::npos))
                    Fault(report, "an error was logged: " + error);
            // No frame runs here: the pop-ups' opening tweens are dropped rather than left to pile up.
            Tween::LeanTween::cancel(popUps.menu->popUp->Center->get_gameObject());
            // Both pop-ups are cleared whichever one the input used. The hub's centre is moved by
            // LeanTween and its background by iTween, so each needs its own call.
            Tween::LeanTween::cancel(popUps.hub->puBehaviour->center);
            Tween::iTween::Stop(popUps.hub->puBehaviour->bg);
            // Needed here because this path returns early; after an exception the clearing at the
            // end of the function does the same.
            ClearTrophyEvents();
            return report;
        }
        TournamentsManager* screen = Screen();
        UITournament* frame = screen->currentFrame;
        // Put back to known values, so that the checks in RunRanking judge this reply and not an
        // earlier one.
        frame->Data->currentTrack = 1;
        frame->BestUser = nullptr;
        // Bit 1 goes before bit 2, so a first byte of 3 runs the rewards.
        if ((head & 1) != 0)
            RunRewards(screen, reply, report);
        else
            RunRanking(frame, reply, (head & 2) != 0, report);
        // No message is excused here, unlike on the trophies path.
        for (const std::string& error : log.Errors())
            Fault(report, "an error was logged: " + error);
    }
    catch (const brevix::ScriptException& e)
    {
        Fault(report, std::string("a script exception escaped: ") + e.what());
    }
    catch (const std::exception& e)
    {
        Fault(report, std::string("an exception escaped: ") + e.what());
    }
    // Reached after an exception too, so events that an interrupted handler left behind do not
    // carry into the next input.
    Game::Web::GetRewardsSuccess = nullptr;
    Game::Web::GetRewardsFail = nullptr;
    ClearTrophyEvents();
    return report;
}

// The corpus test looks up its expected counts by these names, so a renamed seed needs the same
// change there; a seed it has no count for is checked only for running without a fault.
std::vector<std::pair<const char*, std::vector<uint8_t>>> TournamentRepliesSeeds()
{
    auto input = [](uint8_t head, const std::string& text) {
        // The braces make a vector holding the one byte, where parentheses would make one of that
        // many zeros.
        std::vector<uint8_t> bytes{head};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    return {
        {"ranking_two_rows", input(0, Rows(2))},
        {"ranking_no_users", input(0, "{\"success\":true,\"trace\":2,\"series\":[[{}]]}")},
        {"ranking_zero_rows", input(0, Rows(0))},
        {"ranking_eighty_rows", input(0, Rows(80))},
        {"ranking_fields_not_numbers",
         input(0, "{\"trace\":\"two\",\"series\":[[{\"users\":[{\"userName\":7,\"time\":\"fast\"},null,[1]]}]]}")},
        {"ranking_markup_name",
         input(0, "{\"trace\":-1,\"series\":[[{\"users\":[{\"userName\":\"[ff0000]Red[-]\",\"time\":1e40}]}]]}")},
        {"last_week_eighty_rows", input(2, Rows(80))},
        {"rewards_three", input(1, Rewards("{\"id\":\"r1\",\"serie\":1,\"position\":1},{\"id\":\"r2\",\"serie\":6,"
                                            "\"position\":4},{\"id\":\"r3\",\"serie\":3,\"position\":12}"))},
        {"rewards_series_out_of_range",
         input(1, Rewards("{\"id\":\"a\",\"serie\":0,\"position\":-5},{\"id\":\"b\",\"serie\":8,"
                          "\"position\":99999999999}"))},
        {"rewards_fields_not_numbers", input(1, Rewards("{\"id\":[],\"serie\":\"x\",\"position\":{}},{}"))},
        {"rewards_none", input(1, "{\"success\":true}")},
        {"rewards_empty", input(1, Rewards(""))},
        {"trophies_one_serie", input(4, "{\"success\":true,\"trophies\":[{\"Serie\":2,\"number\":4}]}")},
        {"trophies_series_out_of_range",
         input(4, "{\"trophies\":[{\"Serie\":0,\"number\":1},{\"Serie\":8,\"number\":2},"
                  "{\"Serie\":-1,\"number\":3},{\"Serie\":6,\"number\":5}]}")},
        {"trophies_not_numbers",
         input(4, "{\"trophies\":[{\"Serie\":\"3\",\"number\":\"many\"},{\"Serie\":[],\"number\":{}},7]}")},
        {"hub_trophies_series_six_seven",
         input(20, "{\"trophies\":[{\"Serie\":6,\"number\":5},{\"Serie\":7,\"number\":5},"
                   "{\"Serie\":5,\"number\":1e40}]}")},
        {"trophy_ranking_more_rows_than_the_list", input(12, TrophyRanking(5))},
        {"trophy_ranking_not_numbers",
         input(12, "{\"ranking\":[{\"username\":7,\"trophies\":\"lots\"},{\"username\":\"[b]x[/b]\"}]}")},
        {"hub_trophy_ranking_more_rows_than_the_list", input(28, TrophyRanking(5))},
        {"trophy_ranking_an_object", input(12, "{\"ranking\":{\"a\":{\"username\":\"o\"}}}")},
    };
}
