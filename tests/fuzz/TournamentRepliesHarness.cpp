#include "tests/fuzz/TournamentRepliesHarness.h"

#include <algorithm>
#include <exception>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/online/CupReplies.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
using Game::TournamentsManager;
using Game::UITournament;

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
            item->get_transform()->SetParent((*grid)->get_transform());
        }
    }
    auto* data = Game::NewObject<Game::CupData>();
    data->id = brevix::NewString(u"T2");
    for (int32_t k = 0; k < 4; ++k)
        (*data->circuit)[k] = brevix::NewStringUtf8("Circuit" + std::to_string(k));
    manager->Cup = brevix::NewArray<Game::CupData*>(1);
    manager->Frames = brevix::NewArray<UITournament*>(1);
    (*manager->Cup)[0] = data;
    (*manager->Frames)[0] = frame;
    manager->Setup();
    manager->currentFrame = frame;
    made = manager->GetInstanceID();
    screen = manager;
    return manager;
}

void Fault(TournamentRepliesReport& report, const std::string& what)
{
    if (report.fault.empty())
        report.fault = what;
}

void RunRanking(UITournament* frame, brevix::String* reply, bool lastWeek, TournamentRepliesReport& report)
{
    brevix::List<Game::UserRanking*>* rows = Game::cup_replies::ReadFirstGroupRows(reply, TournamentsManager::kRows);
    if (rows->get_Count() != TournamentsManager::kRows)
        Fault(report, "a list of other than 50 rows");
    for (int32_t i = 0; i < rows->get_Count(); ++i)
        if (rows->get_Item(i)->position != i + 1 || rows->get_Item(i)->name == nullptr)
            Fault(report, "a row out of order or without its name");
    if (lastWeek)
        frame->UpdatePreviousWeekSuccess(reply);
    else
        frame->UpdateRankingSuccess(reply);
    if (frame->Data->currentTrack < 1 || frame->Data->currentTrack > 4)
        Fault(report, "a week's circuit that is none of the cup's");
    if (!lastWeek && (frame->BestUser == nullptr || frame->BestUser->position != 1))
        Fault(report, "no best row");
    Game::UIGrid* grid = lastWeek ? frame->grdLastRanking : frame->grdCurrentRanking;
    for (int32_t i = 0; i < kGridRows; ++i)
    {
        auto* item = grid->GetChild(i)->GetComponent<Game::UIRankingItem>();
        if (brevix::ToUtf8(item->txUserPosition->get_text()) != std::to_string(i + 1))
            Fault(report, "a row shown at another place");
        if (item->txUserName->get_supportEncoding())
            Fault(report, "a player's name read as markup");
        if (!brevix::ToUtf8(item->txUserName->get_text()).empty())
            ++report.named;
    }
}

void RunRewards(TournamentsManager* screen, brevix::String* reply, TournamentRepliesReport& report)
{
    screen->finisTournament->Rewards = nullptr;
    screen->GetRewardsSuccess(reply);
    brevix::List<Game::CupFinishReward*>* shown = screen->finisTournament->Rewards;
    if (shown != nullptr && shown->get_Count() == 0)
        Fault(report, "the tournament-end pop-up opened with no reward");
    report.rewards = shown != nullptr ? shown->get_Count() : 0;
    for (int32_t i = 0; i < report.rewards; ++i)
        if (shown->get_Item(i) == nullptr || shown->get_Item(i)->id == nullptr)
            Fault(report, "a reward without its identifier");
    if (Game::Web::GetRewardsSuccess != nullptr || Game::Web::GetRewardsFail != nullptr)
        Fault(report, "the rewards handler left its events");
}

// `count` rows, the first three named "p1" to "p3" with times, the rest empty objects (a short
// text, so that the corpus replays every prefix of it quickly).
std::string Rows(int count)
{
    std::string users;
    for (int n = 1; n <= count; ++n)
        users += std::string(n > 1 ? "," : "") +
                 (n <= 3 ? "{\"userName\":\"p" + std::to_string(n) + "\",\"time\":" + std::to_string(n) + ".25}" : "{}");
    return "{\"success\":true,\"trace\":3,\"series\":[[{\"users\":[" + users + "]}]]}";
}

std::string Rewards(const std::string& items)
{
    return "{\"success\":true,\"rewards\":[" + items + "]}";
}
} // namespace

TournamentRepliesReport RunTournamentRepliesInput(const uint8_t* data, size_t size)
{
    TournamentRepliesReport report;
    if (size == 0)
        return report;
    const uint8_t head = data[0];
    brevix::String* reply =
        brevix::NewStringUtf8(std::string(reinterpret_cast<const char*>(data) + 1, std::min<size_t>(size - 1, 4096)));
    try
    {
        LogRecorder log;
        TournamentsManager* screen = Screen();
        UITournament* frame = screen->currentFrame;
        frame->Data->currentTrack = 1;
        frame->BestUser = nullptr;
        if ((head & 1) != 0)
            RunRewards(screen, reply, report);
        else
            RunRanking(frame, reply, (head & 2) != 0, report);
        for (const LoggedMessage& message : log.GetMessages())
            if ((message.mode & (kLogModeError | kLogModeAssert | kLogModeException | kLogModeScriptError)) != 0)
                Fault(report, "an error was logged: " + message.text);
    }
    catch (const brevix::ScriptException& e)
    {
        Fault(report, std::string("a script exception escaped: ") + e.what());
    }
    catch (const std::exception& e)
    {
        Fault(report, std::string("an exception escaped: ") + e.what());
    }
    Game::Web::GetRewardsSuccess = nullptr;
    Game::Web::GetRewardsFail = nullptr;
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> TournamentRepliesSeeds()
{
    auto input = [](uint8_t head, const std::string& text) {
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
    };
}
