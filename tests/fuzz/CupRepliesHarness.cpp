/*
 * Feeds one reply at a time to the cups screen's handlers and compares the state they leave with
 * what a reply may do. The first byte picks the path: bit 0 sends the rest to the rewards handler,
 * otherwise bit 1 sends it to the last-week lists after the seed ranking, otherwise it goes to the
 * ranking handler. The screen and the game's statics are shared between inputs, so ResetState runs
 * before the handler and again, for the statics alone, on the way out. The first problem found
 * ends up in report.fault, and the caller decides whether to stop.
 */
#include "tests/fuzz/CupRepliesHarness.h"

#include <algorithm>
#include <exception>
#include <regex>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/frontend/Swipe.h"
#include "game/online/CupFrame.h"
#include "game/online/Trophies.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Mesh.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/fuzz/LogTally.h"

namespace
{
using Game::CupsManager;

// Has to be a ranking the handler accepts, since inputs with bit 1 set start from it. The trace
// seeds are made by replacing the exact text "trace":2, so a change there would leave them as
// plain copies. Its dates lie 2 days and 2:40:05 apart, one written with slashes and one with
// dots, and its groups of 2 and 3 users give one list of 3.
const char kRanking[] = "{\"success\":true,\"tournament\":{\"week\":5,\"currentDate\":\"12/05/2015 10:00:00\","
                        "\"finishDate\":\"14.05.2015 12:40:05\"},\"trace\":2,\"series\":[[{\"users\":[{\"userId\":"
                        "\"u-1\",\"userName\":\"Pim\",\"time\":75.5}]}],[{\"users\":[{\"userName\":\"Ann\"},{}]},"
                        "{\"users\":[{},{},{\"userName\":\"Kim\"}]}]]}";

// The font of the screen's text meshes, as the game's screens give each text mesh its own: a
// text mesh without one lays out in the built-in font, which a process without the built-in
// resources file looks up, fails to find and logs, with a stack trace, for every text of every
// row. A font as a new asset has (no characters): the texts lay out empty, as they did without
// a font. Made with the screen and kept as long as it lives.
OrmelEngine::Font* ScreenFont()
{
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetName("Screen");
    return static_cast<OrmelEngine::Font*>(ScriptObjectFor(font));
}

// The screen: five cups with four circuits each, no client (requests are dropped), no notice
// banner, no label (the countdown's text is read from its span). Made once a process and set
// back before each input, as a reply finds it between two weeks.
CupsManager* Screen()
{
    // The script object lives as long as its native component, which the id finds.
    static int32_t made = 0;
    static CupsManager* screen = nullptr;
    // The pointer alone is not enough: once the component is destroyed its id finds nothing, and a
    // new screen is built instead of using the old one.
    if (screen != nullptr && FindObjectByInstanceID(made) != nullptr)
        return screen;
    auto object = [](const char16_t* name) {
        auto* go = brevix::New<OrmelEngine::GameObject>();
        go->ctor_name(brevix::NewString(name));
        return go;
    };
    // A text mesh with its renderer and the screen's font, given before the text is first laid
    // out (on activation).
    OrmelEngine::Font* font = ScreenFont();
    auto textMesh = [font](OrmelEngine::GameObject* go) {
        go->SetActive(false);
        go->AddComponent<OrmelEngine::MeshRenderer>();
        auto* text = go->AddComponent<OrmelEngine::TextMesh>();
        text->set_font(font);
        go->SetActive(true);
        return text;
    };
    OrmelEngine::GameObject* root = object(u"Cups");
    auto* cups = root->AddComponent<CupsManager>();
    root->AddComponent<Game::SwipeCupControl>();
    // Cup i and frame i belong together, so both are stored at the same index in their arrays.
    for (int32_t i = 0; i < 5; ++i)
    {
        OrmelEngine::GameObject* frameObject = object(u"Frame");
        frameObject->get_transform()->SetParent(root->get_transform());
        auto* data = Game::NewObject<Game::CupData>();
        data->id = brevix::NewStringUtf8("T" + std::to_string(i));
        for (int32_t k = 0; k < 4; ++k)
            (*data->circuit)[k] = brevix::NewStringUtf8("Circuit" + std::to_string(k));
        for (int32_t k = 0; k < 5; ++k)
            (*data->charracters)[k] = brevix::NewStringUtf8(k == 4 ? "Me" : "Kart");
        (*cups->Cup)[i] = data;
        auto* frame = frameObject->AddComponent<Game::CupFrame>();
        for (Game::ScrollBox** list : {&frame->myRankingList, &frame->myLastRanking})
        {
            OrmelEngine::GameObject* box = object(u"List");
            *list = box->AddComponent<Game::ScrollBox>();
            // CheckFrames counts this transform's children as the rows shown, so nothing but rows
            // may be put under it.
            OrmelEngine::GameObject* rows = object(u"Rows");
            rows->get_transform()->SetParent(box->get_transform());
            (*list)->list = rows->get_transform();
        }
        OrmelEngine::GameObject* badge = object(u"Badge");
        auto* row = badge->AddComponent<Game::RankingItem>();
        for (OrmelEngine::TextMesh** text : {&row->txUserName, &row->txUserTime, &row->txUserPosition})
        {
            OrmelEngine::GameObject* mesh = object(u"Text");
            mesh->get_transform()->SetParent(badge->get_transform());
            *text = textMesh(mesh);
        }
        frame->UserBadge = badge->get_transform();
        (*cups->Frames)[i] = frame;
    }
    // No strings file: a reward's text is its key.
    Game::LocalizationManager::texts = Game::LocalizationManager::TextTable::Create();
    Game::LocalizationManager::inited = true;
    OrmelEngine::GameObject* finish = object(u"CupEnd");
    auto* popUp = finish->AddComponent<Game::CupFinish>();
    popUp->cupSprite = object(u"Cup")->AddComponent<OrmelEngine::SpriteRenderer>();
    OrmelEngine::GameObject* won = object(u"Won");
    popUp->wonDescription = textMesh(won);
    popUp->Setup();
    cups->Setup();
    // Kept only once everything is built: an exception on the way leaves the earlier values, so
    // the next input builds the screen again.
    made = cups->GetInstanceID();
    screen = cups;
    return cups;
}

// Keeps the first fault and drops later ones, so the order of the checks decides which one is
// reported.
void Fault(CupRepliesReport& report, const std::string& what)
{
    if (report.fault.empty())
        report.fault = what;
}

// Compares the rows read with the rows shown, for this week's or last week's list of each frame.
// It runs after refused replies too, when the frames must still be consistent. Rows are added to
// the report, so an input that checks both weeks counts both.
void CheckFrames(CupsManager* cups, CupRepliesReport& report, bool lastWeek)
{
    for (Game::CupFrame* frame : *cups->Frames)
    {
        // Circuits count from 1 to 4, so a reply with a trace of 0 or -1 must not leave that
        // number here.
        if (frame->Data->currentTrack < 1 || frame->Data->currentTrack > 4)
            Fault(report, "a week's circuit that is none of the cup's");
        brevix::List<Game::UserRanking*>* rows = lastWeek ? frame->lastRanking : frame->currentRanking;
        if (rows->get_Count() > Game::CupFrame::kMaxRows)
            Fault(report, "more rows than a list holds");
        OrmelEngine::Transform* shown = (lastWeek ? frame->myLastRanking : frame->myRankingList)->list;
        if (shown->get_childCount() != rows->get_Count())
            Fault(report, "a list whose rows are not those read");
        for (int32_t i = 0; i < rows->get_Count(); ++i)
        {
            Game::UserRanking* row = rows->get_Item(i);
            // Positions run without gaps from the top: index 0 holds 1, index 1 holds 2, also
            // where the rows came from several groups.
            if (row->position != i + 1)
                Fault(report, "rows numbered out of order");
            if (row->name == nullptr || row->id == nullptr)
                Fault(report, "a row without its texts");
        }
        report.rows += rows->get_Count();
    }
}

void RunRanking(CupsManager* cups, brevix::String* reply, CupRepliesReport& report)
{
    const int32_t tries = cups->tryConsult;
    cups->GetRankingSuccess(reply);
    // ResetState cleared both flags, so finding them set means that this reply set them.
    const bool taken = CupsManager::CanPlayTournament && cups->runningTime;
    const bool failed = cups->tryConsult == tries + 1;
    // Equal values cover both errors: true twice is a ranking taken and failed, false twice one
    // that had no outcome.
    if (taken == failed)
        Fault(report, taken ? "a ranking both taken and failed" : "a ranking neither taken nor failed");
    report.taken = taken;
    if (taken)
    {
        cups->Update();
        // Hours take two digits or more, since there is no field for days: 2 days and 2:40:05 read
        // 50:40:05. A text such as 1:02:03, or one with a minus sign, fails. Static, so the
        // pattern is compiled once.
        static const std::regex kShown("[0-9]{2,}:[0-9]{2}:[0-9]{2}");
        std::string shown = brevix::ToUtf8(CupsManager::CountdownText(cups->Timer));
        if (cups->runningTime && !std::regex_match(shown, kShown))
            Fault(report, "a countdown shown as \"" + shown + "\"");
    }
    CheckFrames(cups, report, false);
}

void RunRewards(CupsManager* cups, brevix::String* reply, CupRepliesReport& report)
{
    Game::CupFinish* finish = Game::CupFinish::CF;
    finish->currentReward = nullptr;
    finish->Rewards = brevix::List<Game::CupFinishReward*>::Create();
    cups->GetRewardsSuccess(reply);
    // No current reward means the pop-up did not open, whatever the list holds; that is a fair
    // outcome and counts as 0.
    brevix::List<Game::CupFinishReward*>* shown = finish->currentReward != nullptr ? finish->Rewards : nullptr;
    if (shown != nullptr && shown->get_Count() == 0)
        Fault(report, "the cup-end pop-up opened with no reward");
    report.rewards = shown != nullptr ? shown->get_Count() : 0;
    // Each reward in turn, as the claims close them: its cup is one of the pop-up's, its credit
    // within what a place earns.
    for (int32_t i = 0; i < report.rewards; ++i)
    {
        // The count was taken before the loop and bounds it, so a pop-up that kept offering
        // rewards could not hold the run here.
        Game::CupFinishReward* reward = finish->currentReward;
        // The credit has to stay within 10 to 100 for odd places too; the seeds send -3 and
        // 2147483647.
        if (reward == nullptr || reward->id == nullptr)
            Fault(report, "a reward without its identifier");
        else if (const int32_t credit = Game::CupFinish::Credit(reward->position); credit < 10 || credit > 100)
            Fault(report, "a credit of " + std::to_string(credit));
        finish->OnHidden();
    }
    if (report.rewards > 0 && finish->get_gameObject()->get_activeSelf())
        Fault(report, "the cup-end pop-up stayed open after its last reward");
    if (Game::Web::GetRewardsSuccess != nullptr || Game::Web::GetRewardsFail != nullptr)
        Fault(report, "the rewards handler left its events");
}

// Takes the shared state back to its start. With null it clears the statics alone, which works
// without a screen; with the screen it also empties the frames.
void ResetState(CupsManager* cups)
{
    CupsManager::CanPlayTournament = false;
    CupsManager::s_InfoTrack = nullptr;
    for (Game::WebEvent** event : {&Game::Web::GetRankingSuccess, &Game::Web::GetRankingFail,
                                   &Game::Web::GetRewardsSuccess, &Game::Web::GetRewardsFail})
        *event = nullptr;
    if (cups == nullptr)
        return;
    cups->tryConsult = 0;
    cups->runningTime = false;
    cups->currentWeek = -1;
    for (Game::CupFrame* frame : *cups->Frames)
    {
        frame->Data->currentTrack = 1;
        frame->currentRanking->Clear();
        frame->lastRanking->Clear();
        // The rows of the input before, gone at once: no frame passes between two inputs.
        for (Game::ScrollBox* list : {frame->myRankingList, frame->myLastRanking})
            while (list->list->get_childCount() > 0)
                OrmelEngine::Object::DestroyImmediate(list->list->GetChild(0)->get_gameObject());
    }
}
} // namespace

CupRepliesReport RunCupRepliesInput(const uint8_t* data, size_t size)
{
    CupRepliesReport report;
    if (size == 0)
        return report;
    Game::IM::startsIn = Game::StartPoint::Menu;
    Game::HidePopUp::HPU = nullptr;
    struct Cleanup
    {
        // A destructor, so the statics are cleared on every way out after this point. The rows
        // stay on the screen until the next input resets it.
        ~Cleanup() { ResetState(nullptr); }
    } cleanup;
    const uint8_t head = data[0];
    // At most 1024 bytes of text reach the handler, and a seed has to stay within that or its JSON
    // is cut. One byte of input gives an empty reply.
    brevix::String* reply =
        brevix::NewStringUtf8(std::string(reinterpret_cast<const char*>(data) + 1, std::min<size_t>(size - 1, 1024)));
    try
    {
        LogTally log;
        log.SuspendStackTraces(LogStackTraceProvider);
        // Built under the log, so an error logged while the screen is made counts against the
        // input that needed it.
        CupsManager* cups = Screen();
        ResetState(cups);
        // Bit 0 is tested first, so a first byte of 3 goes to the rewards; the other six bits have
        // no effect.
        if ((head & 1) != 0)
        {
            RunRewards(cups, reply, report);
        }
        else if ((head & 2) != 0)
        {
            // Last week's rows are read into frames that already hold a taken ranking, so both
            // lists are in use at once. The input's own text serves only as the reply for last
            // week.
            RunRanking(cups, brevix::NewStringUtf8(kRanking), report);
            if (!report.taken)
                Fault(report, "the seed ranking was not taken");
            // Last week's rows as each frame reads them (the handler then asks for the rewards,
            // which have their own input).
            for (Game::CupFrame* frame : *cups->Frames)
                frame->UpdatePreviousWeekSuccess(reply);
            CheckFrames(cups, report, true);
        }
        else
        {
            RunRanking(cups, reply, report);
        }
        // Read after the handler's own checks, so a broken check is reported ahead of the log line
        // it may have caused.
        for (const std::string& error : log.Errors())
            Fault(report, "an error was logged: " + error);
    }
    catch (const brevix::ScriptException& e)
    {
        // An exception becomes a fault instead of leaving the function, so a test can go on to the
        // next input; a fault found before it is kept.
        Fault(report, std::string("a script exception escaped: ") + e.what());
    }
    catch (const std::exception& e)
    {
        Fault(report, std::string("an exception escaped: ") + e.what());
    }
    return report;
}

// The ranking has to stay first, because the corpus test takes it by index 0. The names tie inputs
// to their expected outcomes there and must change in both places.
std::vector<std::pair<const char*, std::vector<uint8_t>>> CupRepliesSeeds()
{
    auto input = [](uint8_t head, const std::string& text) {
        std::vector<uint8_t> bytes{head};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    std::string deep = "{\"success\":true,\"tournament\":{\"week\":3,\"currentDate\":\"01.02.2016 00:00:00\","
                       "\"finishDate\":\"01.02.2016 00:00:30\"},\"trace\":1,\"series\":" +
                       std::string(60, '[') + std::string(60, ']') + "}";
    std::string many = "{\"success\":true,\"tournament\":{\"week\":4,\"currentDate\":\"01.02.2016 00:00:00\","
                       "\"finishDate\":\"01.02.2016 08:00:00\"},\"trace\":2,\"series\":[[{\"users\":[{}";
    // Starts at 1 because the text already holds one row; 119 more make 120, beyond the 100 a list
    // keeps.
    for (int i = 1; i < 120; ++i)
        many += ",{}";
    many += "]}]]}";
    return {
        {"ranking", input(0, kRanking)},
        {"ranking_missing_members", input(0, "{\"success\":true}")},
        {"ranking_dates_as_numbers",
         input(0, "{\"success\":true,\"tournament\":{\"week\":2,\"currentDate\":12052015,\"finishDate\":1.5e9}}")},
        {"ranking_dates_out_of_range",
         input(0, "{\"success\":true,\"tournament\":{\"week\":2,\"currentDate\":\"31.02.2015 10:00:00\","
                  "\"finishDate\":\"12.05.2015 25:00:00\"}}")},
        {"ranking_week_over",
         input(0, "{\"success\":true,\"tournament\":{\"week\":9,\"currentDate\":\"12.05.2015 10:00:00\","
                  "\"finishDate\":\"12.05.2015 09:00:00\"},\"trace\":4}")},
        {"ranking_trace_zero", input(0, std::regex_replace(std::string(kRanking), std::regex("\"trace\":2"), "\"trace\":0"))},
        {"ranking_trace_negative",
         input(0, std::regex_replace(std::string(kRanking), std::regex("\"trace\":2"), "\"trace\":-1"))},
        {"ranking_trace_huge",
         input(0, std::regex_replace(std::string(kRanking), std::regex("\"trace\":2"), "\"trace\":99999999999999"))},
        {"ranking_deep", input(0, deep)},
        {"ranking_groups_unequal",
         input(0, "{\"success\":true,\"tournament\":{\"week\":4,\"currentDate\":\"01.02.2016 00:00:00\","
                  "\"finishDate\":\"01.02.2016 08:00:00\"},\"trace\":4,\"series\":[[{\"users\":[{},{},{},{}]},"
                  "{\"users\":[{}]},{\"users\":[{},{},{},{},{},{\"userName\":\"Six\"}]}],[{\"users\":[]}]]}")},
        {"ranking_missing_names_and_times",
         input(0, "{\"success\":true,\"tournament\":{\"week\":4,\"currentDate\":\"01.02.2016 00:00:00\","
                  "\"finishDate\":\"01.02.2016 08:00:00\"},\"trace\":1,\"series\":[[{\"users\":[{\"userId\":1},"
                  "{\"time\":\"x\"},{\"userName\":null,\"time\":1e40},{\"userName\":[],\"time\":-7}]}]]}")},
        // More rows than a list holds; checked here once, and left out of the replayed corpus,
        // where its prefixes and changes would build a hundred rows thousands of times.
        {"ranking_many_rows", input(0, many)},
        {"last_week", input(2, kRanking)},
        {"last_week_rows_of_any_shape",
         input(2, "{\"series\":[[{\"users\":{\"a\":1}},{\"users\":[1,\"x\",null,[]]}],null,[[{\"users\":[]}]],7]}")},
        {"rewards", input(1, "{\"success\":true,\"rewards\":[{\"id\":\"r1\",\"serie\":3,\"position\":1},{\"id\":7}]}")},
        {"rewards_missing_members", input(1, "{\"success\":true,\"rewards\":[{},{\"serie\":\"x\"}]}")},
        {"rewards_not_a_list", input(1, "{\"success\":true,\"rewards\":{\"0\":{\"id\":\"r\"}}}")},
        {"rewards_none", input(1, "{\"success\":true}")},
        {"rewards_odd_places",
         input(1, "{\"success\":true,\"rewards\":[{\"id\":\"a\",\"serie\":9,\"position\":1},{\"id\":\"b\","
                  "\"serie\":5,\"position\":-3},{\"id\":\"c\",\"serie\":0,\"position\":2147483647}]}")},
        {"not_json", input(1, "<DATAPACKET/>")},
    };
}
