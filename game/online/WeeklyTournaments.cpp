// The main menu's weekly tournaments: the carousel of frames, the rankings of this and last
// week, a new week's reset with its notice and rewards, the countdown on the server's clock,
// and each frame's grids, price and race start.
#include "game/online/WeeklyTournaments.h"

#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupReplies.h"
#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "game/online/WeeklySteps.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICenterOnChild.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
using brevix::Strings;

// Zero-based child position in the carousel. It is static, so it can outlive the frames it was set
// for; Start brings it back into range before use, and MoveLeft and MoreRight keep it between 0
// and the child count minus 1.
int32_t TournamentsManager::index = 0;
// Set by Setup and cleared by OnDestroy. Frames reach the manager through it when they need last
// week's list, so they must test it for null.
TournamentsManager* TournamentsManager::instance = nullptr;

namespace weekly_tournaments_detail
{
namespace ws = weekly_steps;

// The handler is looked up by name with one argument, the reply or error text, so `method` must be
// a name registered in the class definition below.
void On(WebEvent*& event, brevix::Object* self, brevix::Class* klass, const char* method)
{
    Game::Subscribe(event, Handler<WebEvent>(klass, self, method, 1));
}

// Every subscription of the handler (a screen subscribes again each time it asks).
void Off(WebEvent*& event, brevix::Object* self, brevix::Class* klass, const char* method)
{
    // RemoveAll returns the list that remains, so the result must be stored back in the event. A
    // newly built handler matches an old one because delegates compare by target and method.
    event = static_cast<WebEvent*>(brevix::Delegate::RemoveAll(event, Handler<WebEvent>(klass, self, method, 1)));
}

// Gives each cup its own saved entries: id "T0" with "-SerieTime" becomes "T0-SerieTime". Setup,
// ResetTournament and OnClickPlayTournament must use the same suffixes, or a value is saved under
// one key and read under another.
brevix::String* Key(brevix::String* id, const char16_t* suffix)
{
    return Strings::Concat(id, brevix::Intern(suffix));
}

// The guard for references that may be unset: it asks the engine object's own conversion to bool,
// and callers skip the part of the screen whose object fails it.
bool Live(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Switches the whole game object, with everything on it and below it, not just the component
// passed in.
void SetActive(OrmelEngine::Component* component, bool active)
{
    if (Live(component))
        component->get_gameObject()->SetActive(active);
}

// The button's collider decides whether it can be pressed: a 2D one, or the kit's box where the
// camera picks in 3D.
void SetCollider(UIButton* button, bool enabled)
{
    if (!Live(button))
        return;
    // Both kinds of collider are looked up and switched, so a button carrying either one reacts
    // the same way.
    if (auto* collider = button->GetComponent<OrmelEngine::Collider2D>())
        collider->set_enabled(enabled);
    if (auto* box = button->GetComponent<OrmelEngine::Collider>(); Live(box))
        box->set_enabled(enabled);
}

void SetScale(UIButton* button, float scale)
{
    if (Live(button))
        button->get_transform()->set_localScale(OrmelEngine::Vector3{scale, scale, scale});
}

// The main menu's manager answers these by name; without one (a screen on its own) nothing
// happens.
void TellMainMenu(const char16_t* method)
{
    // DontRequireReceiver lets the message pass without an error when nothing on the manager's
    // object has a method of that name.
    if (Live(UIManager::uiManager))
        UIManager::uiManager->SendMessage(brevix::Intern(method), nullptr,
                                          OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

brevix::String* TimeText(float seconds)
{
    return CupFrame::TimeText(seconds);
}

// Gives the log lines a string in every case, since they convert the result to UTF-8 even when
// there is no frame or no name.
brevix::String* Name(CupData* data)
{
    return data != nullptr && data->name != nullptr ? data->name : brevix::EmptyString();
}
} // namespace weekly_tournaments_detail

namespace wtd = weekly_tournaments_detail;

// ---- A row -----------------------------------------------------------------------------------

brevix::String* UIRankingItem::CountText(float value)
{
    return Strings::Concat(brevix::Intern(u"x"), brevix::NewString(brevix::FormatNumber<float>(value, u"00")));
}

void UIRankingItem::UserPropieties(brevix::String* name, brevix::String* position, bool isTime, float value)
{
    if (wtd::Live(txUserName))
    {
        // A player's name is shown as it was typed, never read as markup.
        txUserName->set_supportEncoding(false);
        txUserName->set_text(name);
    }
    // One label serves two kinds of value: a time of 65.5 seconds goes through TimeText, while a
    // count of 7 becomes "x07".
    if (wtd::Live(txUserTime))
        txUserTime->set_text(isTime ? wtd::TimeText(value) : CountText(value));
    if (wtd::Live(txUserPosition))
        txUserPosition->set_text(position);
}

// ---- The screen ------------------------------------------------------------------------------

void TournamentsManager::ctor()
{
    Cup = brevix::NewArray<CupData*>(0);
    Frames = brevix::NewArray<UITournament*>(0);
    _thisTime = brevix::EmptyString();
    _endTime = brevix::EmptyString();
    // No week is known until the first good ranking reply sets this and lastWeek together.
    currentWeek = -1;
    lastWeek = 1;
}

// Must run before the frames are used: it publishes the instance and gives each frame its record.
// The loop ends with the shorter array, so 7 frames with 5 cups bind only the first 5.
void TournamentsManager::Setup()
{
    instance = this;
    if (Cup == nullptr || Frames == nullptr)
        return;
    for (int32_t i = 0; i < Cup->Count() && i < Frames->Count(); ++i)
    {
        UITournament* frame = brevix::NotNull(At(Frames, i));
        // Data has to be in place before the frame's own Setup, which reads the cup's id at once.
        frame->Data = At(Cup, i);
        frame->Setup();
    }
}

// Runs when the screen starts, again from Update when the week ends, and from the connection
// pop-up's reload after a failed ranking. It therefore has to work from any state of index and
// currentFrame.
void TournamentsManager::Start()
{
    if (!wtd::Live(tournamentList))
        return;
    OrmelEngine::Transform* list = tournamentList->get_transform();
    // An empty carousel leaves here, because no value of index would name a child in it.
    if (list->get_childCount() == 0)
        return;
    // A remembered position past the frames there are (fewer frames than before) starts at the last.
    if (index >= list->get_childCount())
        index = list->get_childCount() - 1;
    if (index < 0)
        index = 0;
    MoveOn(list->GetChild(index));
}

// Callers set index first: it is copied to the carousel here and decides which swipe arrows show,
// while `frame` only says what to centre on.
void TournamentsManager::MoveOn(OrmelEngine::Transform* frame)
{
    UICenterOnChild* carousel = brevix::NotNull(tournamentList);
    carousel->CenterOn(frame);
    carousel->index = index;
    currentFrame = brevix::NotNull(frame)->GetComponent<UITournament>();
    // A frame that already has this week's list is shown without a request. Clearing
    // CanPlayTournament, as a reset or the end of the countdown does, is what makes it ask again.
    if (currentFrame != nullptr && !currentFrame->CanPlayTournament)
    {
        wtd::On(Web::GetRankingSuccess, this, StaticClass(), "GetRankingSuccess");
        wtd::On(Web::GetRankingFail, this, StaticClass(), "GetRankingFail");
        AskCurrentRanking();
        UIManager::Loader(true);
    }
    // With 7 children the last position is 6: the left arrow is off at 0, the right one at 6, and
    // both are on in between.
    int32_t last = carousel->get_transform()->get_childCount() - 1;
    if (wtd::Live(btnSwipeLeft))
        btnSwipeLeft->set_enabled(index > 0);
    if (wtd::Live(btnSwipeRight))
        btnSwipeRight->set_enabled(index < last);
}

void TournamentsManager::MoveLeft()
{
    if (!wtd::Live(tournamentList) || index <= 0)
        return;
    // Changed before MoveOn, which reads index for the carousel and the arrows.
    --index;
    MoveOn(tournamentList->get_transform()->GetChild(index));
}

// Stops at the last child: with 7 children a call at index 6 does nothing.
void TournamentsManager::MoreRight()
{
    if (!wtd::Live(tournamentList) || index >= tournamentList->get_transform()->get_childCount() - 1)
        return;
    ++index;
    MoveOn(tournamentList->get_transform()->GetChild(index));
}

void TournamentsManager::AskCurrentRanking()
{
    // The frame is read when the request goes out, so a delayed retry asks for the frame in view
    // at that moment, not the one that failed. Without a frame the serie sent is 0.
    Web::GetRanking(CupsManager::kCurrentWeek, currentFrame != nullptr ? currentFrame->serieNumber : 0, 1, kRows);
}

void TournamentsManager::AskLastRanking()
{
    // Asks by explicit week number, taken from the latest good ranking reply, whereas
    // AskCurrentRanking passes a constant and needs no known week.
    Web::GetRanking(lastWeek, currentFrame != nullptr ? currentFrame->serieNumber : 0, 1, kRows);
}

void TournamentsManager::AskRewards()
{
    // Gives Invoke a method without arguments to call by name. The handlers subscribed with the
    // first reward request are still in place for the retry.
    Web::GetMyRewards();
}

void TournamentsManager::RetryLater(const char16_t* method)
{
    // Counted before the delay is worked out, so the first failure waits RetryDelay(1), the second
    // RetryDelay(2).
    ++tryConsult;
    // Drops a retry of the same name that is still waiting, so two failures close together lead to
    // one new request, not two.
    CancelInvoke(brevix::Intern(method));
    Invoke(brevix::Intern(method), wtd::ws::RetryDelay(tryConsult));
}

// Makes the same request as MoveOn, but without moving the carousel and even if the frame already
// has its list.
void TournamentsManager::OnConsultRanking()
{
    wtd::On(Web::GetRankingSuccess, this, StaticClass(), "GetRankingSuccess");
    wtd::On(Web::GetRankingFail, this, StaticClass(), "GetRankingFail");
    AskCurrentRanking();
    UIManager::Loader(true);
}

void TournamentsManager::OnLastRankingConsult()
{
    // In week 1 lastWeek is 0, and there is no earlier list to ask for.
    if (lastWeek <= 0)
        return;
    // Both weeks' replies arrive through the same two events. The old handlers must go first, or
    // GetRankingSuccess would also take last week's reply and read it as the current one.
    wtd::ws::ClearRankingEvents();
    wtd::On(Web::GetRankingSuccess, this, StaticClass(), "GetLastRankingSuccess");
    wtd::On(Web::GetRankingFail, this, StaticClass(), "GetLastRankingFail");
    AskLastRanking();
    UIManager::Loader(true);
}

void TournamentsManager::Update()
{
    // Stays idle until a good ranking reply has supplied the dates; until then thisTime and
    // endTime hold nothing to count with.
    if (!runningTime)
        return;
    // Seconds since the reply arrived. Added to the server's date they give the present server
    // time, so the device's own date plays no part: a reply dated 10:00:00 reads as 10:00:30 half
    // a minute later.
    progressSecondTime = OrmelEngine::Time::get_time() - startTime;
    progresiveTime = wtd::ws::ServerClock(thisTime, progressSecondTime);
    if (progresiveTime < endTime)
    {
        Timer = endTime - progresiveTime;
        if (wtd::Live(txTournamentTimer))
            txTournamentTimer->set_text(wtd::ws::CountdownText(Timer));
        return;
    }
    // Cleared first so that the end of the week is handled once, not on every following frame. The
    // next good reply sets it again with new dates.
    runningTime = false;
    if (currentFrame != nullptr)
    {
        // Without this MoveOn would take the old list as current and send no request.
        currentFrame->CanPlayTournament = false;
        Start();
    }
    // Stays up until the new ranking arrives or its retries run out; both handlers take it down.
    UIManager::Loader(true);
}

void TournamentsManager::OnDestroy()
{
    // Each ranking event may hold this week's or last week's handler, depending on the last
    // request, so both names are removed from both events.
    for (const char* method : {"GetRankingSuccess", "GetLastRankingSuccess"})
        wtd::Off(Web::GetRankingSuccess, this, StaticClass(), method);
    for (const char* method : {"GetRankingFail", "GetLastRankingFail"})
        wtd::Off(Web::GetRankingFail, this, StaticClass(), method);
    wtd::Off(Web::GetRewardsSuccess, this, StaticClass(), "GetRewardsSuccess");
    wtd::Off(Web::GetRewardsFail, this, StaticClass(), "GetRewardsFail");
    // A newer screen may already have put itself here; only the screen that still owns the slot
    // empties it.
    if (instance == this)
        instance = nullptr;
}

void TournamentsManager::GetRankingSuccess(brevix::String* reply)
{
    // The reply is checked whole first: a damaged one (a week or date missing, of another type
    // or out of range, a week already over) counts as a failed request and changes nothing
    // saved, so the next good reply is read as if it never came.
    cup_replies::RankingWeek week{};
    if (!wtd::ws::ReadWeek(reply, week))
    {
        // The unreadable reply is passed on as the error text, so it gets the same retries and
        // pop-up as a request that failed.
        GetRankingFail(reply);
        return;
    }
    wtd::ws::ClearRankingEvents();
    // A retry still waiting (another screen's request answered first) is not needed now; only a
    // counted failure leaves one.
    if (tryConsult > 0)
        CancelInvoke(brevix::Intern(u"AskCurrentRanking"));
    tryConsult = 0;
    // Taken together with the server's date stored below: Update adds the time since this moment
    // to that date, so the two must come from the same reply.
    startTime = OrmelEngine::Time::get_time();
    currentWeek = week.week;
    // In week 12 this is 11; in week 1 it is 0, which OnLastRankingConsult treats as nothing to
    // ask.
    lastWeek = currentWeek - 1;
    // The new week's reset must come before the reply is handed to currentFrame. It clears
    // CanPlayTournament on every frame, and the frame in view then gets it back from this reply;
    // the other way round its fresh list would be marked as missing.
    if (wtd::ws::TakeWeek(currentWeek))
    {
        for (UITournament* frame : *brevix::NotNull(Frames))
        {
            // The reset deletes the saved values and Setup then reads them again, so the labels
            // fall back to the defaults. Setup alone would show the old week's time and price.
            brevix::NotNull(frame)->ResetTournament();
            frame->Setup();
        }
        UIHiding::Show(brevix::Intern(u"txFinishedTournament"), UIHiding::Type::FinishTournament);
        wtd::On(Web::GetRewardsSuccess, this, StaticClass(), "GetRewardsSuccess");
        wtd::On(Web::GetRewardsFail, this, StaticClass(), "GetRewardsFail");
        Web::GetMyRewards();
    }
    if (currentFrame != nullptr)
        currentFrame->UpdateRankingSuccess(reply);
    _thisTime = week.currentDate;
    _endTime = week.finishDate;
    endTime = week.end;
    thisTime = week.now;
    // Set only after both dates are stored, because Update compares them as soon as this is true.
    runningTime = true;
    UIManager::Loader(false);
    CleanMemory();
    wtd::ws::LogWith(("Tournament ranking " + brevix::ToUtf8(wtd::Name(currentFrame ? currentFrame->Data : nullptr)) + ":")
                         .c_str(),
                     reply);
}

void TournamentsManager::GetRankingFail(brevix::String* error)
{
    // While retries remain, the handlers stay subscribed and the loader stays up, so the next
    // reply arrives here as if it were the first.
    if (tryConsult < CupsManager::kRetries)
    {
        RetryLater(u"AskCurrentRanking");
        return;
    }
    // The counter stays: until a reply arrives, a further failure shows the pop-up at once.
    wtd::ws::ClearRankingEvents();
    UIManager::Loader(false);
    // The pop-up's reload runs Start, which centres the frame again; as its list never came,
    // MoveOn subscribes and asks once more.
    WebConnection::Show(Handler<Reload>(StaticClass(), this, "Start", 0));
    wtd::ws::LogWith("Current Ranking Fail", error);
}

void TournamentsManager::GetLastRankingSuccess(brevix::String* reply)
{
    // Last week's handlers are removed before the frame is updated, so they can't receive the next
    // current-week reply.
    wtd::ws::ClearRankingEvents();
    tryConsult = 0;
    if (currentFrame != nullptr)
        currentFrame->UpdatePreviousWeekSuccess(reply);
    UIManager::Loader(false);
    CleanMemory();
    wtd::ws::LogWith(
        ("Tournament last ranking " + brevix::ToUtf8(wtd::Name(currentFrame ? currentFrame->Data : nullptr)) + ":").c_str(),
        reply);
}

// Same retry scheme as GetRankingFail, but the loader and the pop-up concern only last week's
// list; the frame keeps showing the current one.
void TournamentsManager::GetLastRankingFail(brevix::String* error)
{
    if (tryConsult < CupsManager::kRetries)
    {
        RetryLater(u"AskLastRanking");
    }
    else
    {
        wtd::ws::ClearRankingEvents();
        WebConnection::Show(Handler<Reload>(StaticClass(), this, "OnLastRankingConsult", 0));
        UIManager::Loader(false);
        // Starts the count afresh, so a reload from the pop-up gets its full number of retries.
        tryConsult = 0;
    }
    wtd::ws::LogWith("Last Ranking Fail", error);
}

void TournamentsManager::GetRewardsSuccess(brevix::String* reply)
{
    if (!wtd::ws::CheckRewards(reply))
    {
        GetRewardsFail(reply);
        return;
    }
    wtd::ws::ClearRewardEvents();
    tryConsult = 0;
    brevix::List<CupFinishReward*>* rewards = cup_replies::ReadRewards(reply);
    // An empty list is a normal answer for a player who won nothing, and then no pop-up appears.
    if (rewards->get_Count() >= 1 && wtd::Live(finisTournament))
        finisTournament->Show(rewards);
    wtd::ws::LogWith("My rewards success!", reply);
}

void TournamentsManager::GetRewardsFail(brevix::String* error)
{
    if (tryConsult < CupsManager::kRetries)
    {
        RetryLater(u"AskRewards");
    }
    else
    {
        // Out of retries the request is dropped without a pop-up, unlike the rankings; the screen
        // goes on working without the rewards.
        wtd::ws::ClearRewardEvents();
    }
    wtd::ws::LogWith("My Rewards Fail", error);
}

void TournamentsManager::CleanMemory()
{
    // Collecting first releases script objects that may still refer to replaced pictures;
    // UnloadUnusedAssets can free only what nothing refers to any more.
    brevix::Collect();
    OrmelEngine::Resources::UnloadUnusedAssets();
}

void TournamentsManager::SendTime(float time)
{
    CupsManager::SendTime(time);
}

brevix::String* TournamentsManager::TimeFormat(brevix::TimeSpan t)
{
    return CupFrame::TimeFormat(t);
}

// ---- A frame ---------------------------------------------------------------------------------

void UITournament::ctor()
{
    userName = brevix::EmptyString();
    userPosition = brevix::EmptyString();
    serieNumber = -1;
}

int32_t UITournament::SerieOf(brevix::String* id)
{
    // The order is the numbering: an id's place plus 1 is the serie sent with ranking requests and
    // stored for the race. Moving an entry would make a frame ask for another cup's ranking, and
    // the loop bound must match the number of entries.
    static const char16_t* const kIds[] = {CupsManager::TiskadelId, CupsManager::VeridaneId, CupsManager::MarlowenId,
                                           CupsManager::OstravelId, CupsManager::RetroId,    CupsManager::TovianId,
                                           CupsManager::PimbrookId};
    for (int32_t i = 0; i < 7; ++i)
        if (Strings::Equals(id, brevix::Intern(kIds[i])))
            return i + 1;
    return 0;
}

// Can be called repeatedly. It rebuilds the labels, price and paid state from the saved values,
// and needs Data to be bound first.
void UITournament::Setup()
{
    CupData* data = brevix::NotNull(Data);
    if (Strings::Equals(data->id, brevix::Intern(CupsManager::RetroId)) && data->charracters != nullptr &&
        data->charracters->Count() > 0)
    {
        // The lead of the week runs the cups' class set-up, which fills the list it indexes.
        const int32_t lead = wtd::ws::LeadOfWeek();
        // Replaces only the first name in the cup's own list, so the other rivals stay. After a
        // new week's reset the lead has already been rotated, and this picks up the new one.
        At(data->charracters, 0) = At(CupsManager::Fennowyn, lead);
    }
    // An id outside the table gives 0 and leaves serieNumber as it was.
    if (int32_t serie = SerieOf(data->id); serie != 0)
        serieNumber = serie;
    brevix::String* timeKey = wtd::Key(data->id, u"-SerieTime");
    if (wtd::Live(txTrackTime))
        txTrackTime->set_text(CryptoPlayerPrefs::HasKey(timeKey)
                                  ? wtd::TimeText(CryptoPlayerPrefs::GetFloat(timeKey, 0.0f))
                                  : brevix::Intern(u"--:--:--"));
    priceToPlay = CryptoPlayerPrefs::GetInt(wtd::Key(data->id, u"-PlayPriceDiamond"), 0);
    // A missing key counts as paid and a missing price as 0, so a cup with nothing saved is free
    // to enter. Only a saved 0 marks it as locked.
    paidToPlayCurrent = CryptoPlayerPrefs::GetInt(wtd::Key(data->id, u"-Unlocked"), 1) != 0;
    if (priceToPlay >= 1)
    {
        // The price shows only while it is still owed: a price of 20 with "-Unlocked" at 0 shows
        // "20", and with 1 the label is hidden.
        wtd::SetActive(txPriceToPlay, !paidToPlayCurrent);
        if (wtd::Live(txPriceToPlay))
            txPriceToPlay->set_text(brevix::NewString(brevix::FormatNumber<int32_t>(priceToPlay, u"0")));
    }
    else
    {
        wtd::SetActive(txPriceToPlay, false);
    }
}

// Clears saved values and flags but does not touch the labels; the caller runs Setup afterwards to
// show the result.
void UITournament::ResetTournament()
{
    CupData* data = brevix::NotNull(Data);
    for (const char16_t* suffix : {u"-SerieTime", u"-PlayPriceDiamond", u"-Unlocked"})
        if (CryptoPlayerPrefs::HasKey(wtd::Key(data->id, suffix)))
            CryptoPlayerPrefs::DeleteKey(wtd::Key(data->id, suffix));
    CanPlayTournament = false;
    // Makes the next press of last week's button request the list, since the rows held belong to a
    // week that is no longer the last one.
    lastRankingUpdated = false;
    if (Strings::Equals(data->id, brevix::Intern(CupsManager::RetroId)))
        wtd::ws::RotateLead();
}

void UITournament::FillRows(UIGrid* grid, brevix::String* reply, bool best)
{
    // Reads at most kRows entries, so a longer reply cannot run past what the frame shows.
    brevix::List<UserRanking*>* rows = cup_replies::ReadFirstGroupRows(reply, TournamentsManager::kRows);
    for (int32_t i = 0; i < rows->get_Count(); ++i)
    {
        UserRanking* row = rows->get_Item(i);
        // Taken even if the grid has no row for it, because the race start hands it on. Only the
        // current week's call passes `best`, so last week's first place never replaces it.
        if (best && i == 0)
            BestUser = row;
        userName = row->name;
        userTime = row->time;
        userPosition = brevix::NewString(brevix::FormatNumber<int32_t>(row->position, u"0"));
        // The grid's rows already exist as children and are only filled in; an entry without a
        // child or without a row component is passed over.
        OrmelEngine::Transform* child = wtd::Live(grid) ? grid->GetChild(i) : nullptr;
        if (child == nullptr)
            continue;
        if (auto* item = child->GetComponent<UIRankingItem>())
            item->UserPropieties(userName, userPosition, true, userTime);
    }
}

void UITournament::UpdateRankingSuccess(brevix::String* reply)
{
    CupData* data = brevix::NotNull(Data);
    weekTrack = cup_replies::ReadTrace(reply);
    // The server names one of the cup's circuits; any other index would pick none, so the
    // circuit and its picture stay as they were.
    if (data->circuit != nullptr && weekTrack >= 1 && weekTrack <= data->circuit->Count())
    {
        // The server counts circuits from 1 and the array from 0: a trace of 3 loads the picture
        // named by entry 2.
        if (wtd::Live(trackSprite))
            trackSprite->set_sprite2D(OrmelEngine::Resources::Load<OrmelEngine::Sprite>(
                Strings::Concat(brevix::Intern(u"Textures/Levels/"), At(data->circuit, weekTrack - 1))));
        // Set even without a picture to show, because GoToThisTournament picks the race's circuit
        // from it.
        data->currentTrack = weekTrack;
    }
    wtd::SetActive(grdCurrentRanking, true);
    FillRows(grdCurrentRanking, reply, true);
    // Cancels a grid refresh still waiting, so two replies within half a second cause one refresh,
    // after the later one.
    CancelInvoke(brevix::Intern(u"ResetMyGrid"));
    Invoke(brevix::Intern(u"ResetMyGrid"), 0.5f);
    wtd::SetCollider(btnLastWeek, false);
    // Must be set before the next call, which returns at once while it is false.
    CanPlayTournament = true;
    OnClickCurrentTournament();
}

void UITournament::UpdatePreviousWeekSuccess(brevix::String* reply)
{
    // The grid is active only while its rows are filled. It is hidden again at once and SelectWeek
    // shows it, so if the week can't be shown now the list doesn't appear over the current one.
    wtd::SetActive(grdLastRanking, true);
    FillRows(grdLastRanking, reply, false);
    wtd::SetActive(grdLastRanking, false);
    wtd::SetCollider(btnLastWeek, true);
    // Must be set before OnClickLastTournament: with the flag still false that call would request
    // the list again instead of showing it.
    lastRankingUpdated = true;
    OnClickLastTournament();
}

// The week buttons: the chosen one can no longer be pressed, shows the normal look at full
// size, and its grid shows.
void UITournament::SelectWeek(bool current)
{
    // The button of the week on show is off and the other one on, so a press always means a change
    // of week.
    wtd::SetCollider(btnCuttentWeek, !current);
    wtd::SetCollider(btnLastWeek, current);
    if (wtd::Live(btnCuttentWeek))
        btnCuttentWeek->set_normalSprite2D(current ? sprtNormal : sprtRollOver);
    if (wtd::Live(btnLastWeek))
        btnLastWeek->set_normalSprite2D(current ? sprtRollOver : sprtNormal);
    wtd::SetScale(btnCuttentWeek, current ? 1.0f : 0.75f);
    wtd::SetScale(btnLastWeek, current ? 0.75f : 1.0f);
    // The two grids get opposite states, so exactly one of the lists is visible.
    wtd::SetActive(grdCurrentRanking, current);
    wtd::SetActive(grdLastRanking, !current);
}

void UITournament::OnClickCurrentTournament()
{
    if (CanPlayTournament)
        SelectWeek(true);
}

void UITournament::OnClickLastTournament()
{
    if (!CanPlayTournament)
        return;
    // The first press only sends the request; when the reply comes, UpdatePreviousWeekSuccess sets
    // the flag and calls this method again to switch the view. Later presses show the rows already
    // held.
    if (!lastRankingUpdated)
    {
        if (TournamentsManager::instance != nullptr)
            TournamentsManager::instance->OnLastRankingConsult();
        return;
    }
    SelectWeek(false);
}

void UITournament::OnClickPlayTournament()
{
    if (!CanPlayTournament)
        return;
    // The cup is what the price buys: without it nothing is taken.
    CupData* data = brevix::NotNull(Data);
    // A free cup and one already paid for this week go straight to the race without touching the
    // money.
    if (paidToPlayCurrent || priceToPlay <= 0)
    {
        GoToThisTournament();
        return;
    }
    int32_t coins = Money::get_GameMoney();
    // Having exactly the price is enough: 20 coins for a price of 20 pass and leave 0.
    if (coins < priceToPlay)
    {
        UIMessagePopUp::Show(UIMessagePopUp::PredefMessage::NoMoney);
        return;
    }
    Money::set_GameMoney(coins - priceToPlay);
    // Sent after the balance is written, so the menu is told to show the money once it has
    // changed.
    wtd::TellMainMenu(u"ShowEconomy");
    paidToPlayCurrent = true;
    // The flag covers this visit and the saved key later ones: Setup reads it back, so the player
    // isn't charged again until a new week's reset deletes it.
    CryptoPlayerPrefs::SetInt(wtd::Key(data->id, u"-Unlocked"), 1);
    wtd::SetActive(txPriceToPlay, false);
    GoToThisTournament();
}

// Fills the track record shared through CupsManager and only then tells the menu to go on, so the
// garage step finds the complete race description.
void UITournament::GoToThisTournament()
{
    CupData* data = brevix::NotNull(Data);
    TrackInfo* track = CupsManager::get_InfoTrack();
    track->id = data->id;
    track->tournamentName = data->name;
    track->SerieNumber = serieNumber;
    // currentTrack counts from 1, so 1 picks entry 0. It must lie within the cup's circuits, which
    // UpdateRankingSuccess checks before it stores a new value.
    track->circuit = At(data->circuit, data->currentTrack - 1);
    track->order = data->currentTrack;
    // This is the cup's own array, not a copy: a change made through the track record also changes
    // the cup.
    track->playerNames = data->charracters;
    // Both limits go up by a tenth, so a range of 50 to 80 becomes 55 to 88 in the weekly race;
    // the cup record keeps its own values.
    track->difficultyMin = data->difficultyMin * 1.1f;
    track->difficultyMax = data->difficultyMax * 1.1f;
    track->BestRanking = BestUser;
    track->laps = 3;
    wtd::TellMainMenu(u"GarageTournament");
}

// Called by name half a second after the rows are filled. Switching the object off and on makes
// the components on it go through their disable and enable steps again.
void UITournament::ResetMyGrid()
{
    if (!wtd::Live(grdCurrentRanking))
        return;
    grdCurrentRanking->get_gameObject()->SetActive(false);
    grdCurrentRanking->get_gameObject()->SetActive(true);
}

// The strings are the names under which the runtime finds fields and methods; they must stay in
// step with any code that looks them up by name.
BREVIX_DEFINE_CLASS(UIRankingItem, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIRankingItem", brevix::kTypePublic)
{
    using Self = UIRankingItem;
    d.AddField("txUserName", &Self::txUserName);
    d.AddField("txUserTime", &Self::txUserTime);
    d.AddField("txUserPosition", &Self::txUserPosition);
    d.AddMethod<&Self::UserPropieties>("UserPropieties", brevix::kMethodPublic, {"name", "position", "isTime", "value"});
    d.AddMethod<&Self::CountText>("CountText", brevix::kMethodPublic, {"value"});
}

BREVIX_DEFINE_CLASS(TournamentsManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "TournamentsManager",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TournamentsManager;
    using OrmelEngine::Serialization::StoredField;
    // Marks state that exists only while the screen runs. Being kept out of the serialized data,
    // it always starts from the constructor's values.
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    d.AddField("tournamentList", &Self::tournamentList);
    d.AddField("btnSwipeLeft", &Self::btnSwipeLeft);
    d.AddField("btnSwipeRight", &Self::btnSwipeRight);
    d.AddField("txTournamentTimer", &Self::txTournamentTimer);
    d.AddField("finisTournament", &Self::finisTournament);
    d.AddField("Cup", &Self::Cup);
    d.AddField("Frames", &Self::Frames);
    d.AddField("currentFrame", &Self::currentFrame, kWorking);
    d.AddField("runningTime", &Self::runningTime, kWorking);
    d.AddField("Timer", &Self::Timer, kWorking);
    d.AddField("progresiveTime", &Self::progresiveTime, kWorking);
    d.AddField("thisTime", &Self::thisTime, kWorking);
    d.AddField("endTime", &Self::endTime, kWorking);
    d.AddField("_thisTime", &Self::_thisTime, kWorking);
    d.AddField("_endTime", &Self::_endTime, kWorking);
    d.AddField("progressSecondTime", &Self::progressSecondTime, kWorking);
    d.AddField("startTime", &Self::startTime, kWorking);
    d.AddField("tryConsult", &Self::tryConsult, kWorking);
    d.AddField("currentWeek", &Self::currentWeek, kWorking);
    d.AddField("lastWeek", &Self::lastWeek, kWorking);
    d.AddStaticField("index", &Self::index);
    d.AddStaticField("instance", &Self::instance, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup");
    // Start, Update and OnDestroy are private but still registered, because the engine calls them
    // by name; Start is also the pop-up's reload handler.
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::MoveOn>("MoveOn", kMethodPublic, {"frame"});
    d.AddMethod<&Self::MoveLeft>("MoveLeft");
    d.AddMethod<&Self::MoreRight>("MoreRight");
    d.AddMethod<&Self::OnConsultRanking>("OnConsultRanking");
    d.AddMethod<&Self::OnLastRankingConsult>("OnLastRankingConsult");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // The reply handlers must keep these exact names and their single parameter, as the
    // subscriptions above look them up that way.
    d.AddMethod<&Self::GetRankingSuccess>("GetRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetRankingFail>("GetRankingFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::GetLastRankingSuccess>("GetLastRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetLastRankingFail>("GetLastRankingFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::GetRewardsSuccess>("GetRewardsSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetRewardsFail>("GetRewardsFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::CleanMemory>("CleanMemory");
    // The three Ask methods are registered so that RetryLater can schedule them; renaming one
    // means changing the name passed there too.
    d.AddMethod<&Self::AskCurrentRanking>("AskCurrentRanking", kMethodPrivate);
    d.AddMethod<&Self::AskLastRanking>("AskLastRanking", kMethodPrivate);
    d.AddMethod<&Self::AskRewards>("AskRewards", kMethodPrivate);
    d.AddMethod<&Self::SendTime>("SendTime", kMethodPublic, {"time"});
    d.AddMethod<&Self::TimeFormat>("TimeFormat", kMethodPublic, {"t"});
}

BREVIX_DEFINE_CLASS(UITournament, OrmelEngine::BrevixBehaviour, kGameImage, "", "UITournament", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UITournament;
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    // Public for the manager, which assigns it in Setup, but not serialized, so the record is
    // bound anew each time.
    d.AddField("Data", &Self::Data, kFieldPublic | kFieldNotSerialized);
    d.AddField("sprtNormal", &Self::sprtNormal);
    d.AddField("sprtRollOver", &Self::sprtRollOver);
    d.AddField("grdCurrentRanking", &Self::grdCurrentRanking);
    d.AddField("grdLastRanking", &Self::grdLastRanking);
    d.AddField("btnCuttentWeek", &Self::btnCuttentWeek);
    d.AddField("btnLastWeek", &Self::btnLastWeek);
    d.AddField("trackSprite", &Self::trackSprite);
    d.AddField("txTrackTime", &Self::txTrackTime);
    d.AddField("txPriceToPlay", &Self::txPriceToPlay);
    d.AddField("BestUser", &Self::BestUser, kWorking);
    d.AddField("userName", &Self::userName, kWorking);
    d.AddField("userPosition", &Self::userPosition, kWorking);
    d.AddField("userTime", &Self::userTime, kWorking);
    d.AddField("serieNumber", &Self::serieNumber, kFieldPublic | kFieldNotSerialized);
    d.AddField("weekTrack", &Self::weekTrack, kWorking);
    d.AddField("priceToPlay", &Self::priceToPlay, kWorking);
    // The manager reads and clears this from outside, so it is public, yet it must not be stored:
    // a saved true would let a frame be played before its list arrived.
    d.AddField("CanPlayTournament", &Self::CanPlayTournament, kFieldPublic | kFieldNotSerialized);
    d.AddField("paidToPlayCurrent", &Self::paidToPlayCurrent, kWorking);
    d.AddField("lastRankingUpdated", &Self::lastRankingUpdated, kWorking);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::ResetTournament>("ResetTournament");
    d.AddMethod<&Self::UpdateRankingSuccess>("UpdateRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::UpdatePreviousWeekSuccess>("UpdatePreviousWeekSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::OnClickCurrentTournament>("OnClickCurrentTournament");
    d.AddMethod<&Self::OnClickLastTournament>("OnClickLastTournament");
    d.AddMethod<&Self::OnClickPlayTournament>("OnClickPlayTournament");
    d.AddMethod<&Self::GoToThisTournament>("GoToThisTournament");
    // Registered because UpdateRankingSuccess schedules it through Invoke by this name.
    d.AddMethod<&Self::ResetMyGrid>("ResetMyGrid");
    d.AddMethod<&Self::SerieOf>("SerieOf", kMethodPublic, {"id"});
}
} // namespace Game
