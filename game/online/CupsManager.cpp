// The cups screen and the cup race state: the frames bound to their cups, the current and the
// previous week's rankings, a new week's reset, the countdown on the server's clock, the
// rewards handed to the cup-end pop-up, the carousel's arrows, and the drivers' points and the
// series time of a cup race with its upload.
#include <limits>
#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/CupReplies.h"
#include "game/online/Trophies.h"
#include "game/online/Web.h"
#include "game/online/WeeklySteps.h"
#include "game/online/WebConnection.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
using brevix::Strings;

// Null until get_InfoTrack first runs or a caller stores one. Read it through the getter, which
// fills it on demand.
TrackInfo* CupsManager::s_InfoTrack = nullptr;
// Points per driver name that are already part of the saved score. SaveScore takes them off before
// adding new ones, and null means there is nothing to take off.
brevix::Dictionary<brevix::String*, int32_t>* CupsManager::oldPoints = nullptr;
// Static, so the carousel page outlives the screen; Setup uses it to select the slider entry and
// to limit the arrows.
int32_t CupsManager::swipePosition = 0;
brevix::Array<brevix::String*>* CupsManager::CircuitsNight = nullptr;
brevix::Array<brevix::String*>* CupsManager::Fennowyn = nullptr;
// Setup and the end of the countdown clear this; only an accepted ranking reply sets it again
// here.
bool CupsManager::CanPlayTournament = false;
// The time last given to SendTime, in seconds. It is static because the static upload handlers
// need it after the screen is gone.
float CupsManager::totalTime = 0.0f;
// The cup id noted when an upload starts, so that the answer is booked under that cup even if
// InfoTrack has moved on to another.
brevix::String* CupsManager::sendingCup = nullptr;
// Retries used by the current upload. It is kept apart from tryConsult, which counts for the
// ranking and rewards requests.
int32_t CupsManager::sendTries = 0;

namespace cups_manager_detail
{
// The method is named by a string and takes one argument, so renaming a handler means changing the
// strings passed here and its AddMethod entry in the class definition below.
WebEvent* On(CupsManager* self, const char* method)
{
    return Handler<WebEvent>(CupsManager::StaticClass(), self, method, 1);
}

// The hub's loading indicator. The hub manager answers "Loader" when it holds one; until then
// the message finds no receiver and nothing shows.
void Loader(bool shown)
{
    // Without a hub manager there is nobody to tell, so the call does nothing.
    if (IM::Manager != nullptr)
        IM::Manager->SendMessage(brevix::Intern(u"Loader"), brevix::BoxValue(shown),
                                 OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

// Puts the cup id in front of the suffix, so each cup has its own saved value: "cup1" with
// "-SerieTime" gives "cup1-SerieTime".
brevix::String* Key(brevix::String* id, const char16_t* suffix)
{
    return Strings::Concat(id, brevix::Intern(suffix));
}

// "cup1" and "Ann" give "cup1-Score-Ann". GetPlayerScore and SaveScore both build their keys here;
// a changed format would leave the points saved so far unfound.
brevix::String* ScoreKey(brevix::String* id, brevix::String* name)
{
    return Strings::Concat(id, brevix::Intern(u"-Score-"), name);
}

// The running race's cup, or null outside one (which is logged).
brevix::String* RunningCup()
{
    // The getter creates a TrackInfo when none is set, so it is the empty id, not a null object,
    // that marks being outside a cup.
    brevix::String* id = CupsManager::get_InfoTrack()->id;
    if (!Strings::IsNullOrEmpty(id))
        return id;
    OrmelEngine::Debug::Log(brevix::Intern(u"You aren't in tournament"));
    return nullptr;
}

brevix::Array<brevix::String*>* Texts(std::initializer_list<const char16_t*> texts)
{
    // Sized from the list itself, so the index in the loop below stays within the array.
    auto* array = brevix::NewArray<brevix::String*>(static_cast<int32_t>(texts.size()));
    int32_t i = 0;
    for (const char16_t* text : texts)
        (*array)[i++] = brevix::Intern(text);
    return array;
}

// Binds a handler of this screen to a web event. The qualified call inside reaches the shared
// two-argument helper instead of this overload.
void Subscribe(WebEvent*& event, CupsManager* self, const char* method)
{
    Game::Subscribe(event, On(self, method));
}

// Only the sprite is switched, not the button. OnArrowLeft and OnArrowRight therefore check the
// range themselves, and a press on a hidden arrow changes nothing.
void ShowArrow(BasicButton* arrow, bool shown)
{
    if (arrow == nullptr)
        return;
    if (auto* sprite = arrow->GetComponent<OrmelEngine::SpriteRenderer>())
        sprite->set_enabled(shown);
}
} // namespace cups_manager_detail

namespace cmd = cups_manager_detail;
namespace ws = weekly_steps;

// Runs as the class's static constructor, registered below; until then both name lists are null.
void CupsManager::cctor()
{
    CircuitsNight = cmd::Texts({u"Circuit30", u"Circuit26", u"Circuit18N", u"Circuit52", u"Circuit19", u"Circuit12",
                                u"Circuit15"});
    Fennowyn = cmd::Texts({u"Cirrela", u"Pivetta", u"Hestrel"});
}

// Starting values of a new cup. Both arrays are allocated here with empty slots, so their elements
// have to be filled before use.
void CupData::ctor()
{
    currentTrack = 1;
    difficultyMin = 0.5f;
    difficultyMax = 1.0f;
    charracters = brevix::NewArray<brevix::String*>(5);
    circuit = brevix::NewArray<brevix::String*>(4);
}

// A currentWeek of -1 means that no week has been received. GetRankingSuccess replaces it before
// anything asks for currentWeek - 1.
void CupsManager::ctor()
{
    Cup = brevix::NewArray<CupData*>(5);
    Frames = brevix::NewArray<CupFrame*>(5);
    myPositions = brevix::NewArray<OrmelEngine::Texture*>(5);
    _thisTime = brevix::EmptyString();
    _endTime = brevix::EmptyString();
    currentWeek = -1;
}

// ---- The screen ------------------------------------------------------------------------------

void CupsManager::Setup()
{
    get_gameObject()->SetActive(true);
    // The target is null because Show is called without an instance. OnDestroy has to build the
    // handler from the same class, target and name to take it off again.
    if (btnShowTrophies != nullptr && rankingTrophies != nullptr)
        Game::Subscribe(btnShowTrophies->onClick,
                        Handler<brevix::Action>(RankingTrophies::StaticClass(), nullptr, "Show", 0));
    // Play stays barred until GetRankingSuccess accepts a reply.
    CanPlayTournament = false;
    SwipeCtrl = GetComponent<SwipeCupControl>();
    if (wbc != nullptr)
        wbc->Setup();
    // Frames and cups are paired by index, so Frames needs an entry for each cup; NotNull stops on
    // a missing one. The frame gets its data and its link back to this screen before its own Setup
    // runs.
    if (Cup != nullptr && Frames != nullptr)
        for (int32_t i = 0; i < Cup->Count(); ++i)
        {
            CupFrame* frame = brevix::NotNull(At(Frames, i));
            frame->Data = At(Cup, i);
            frame->cups = this;
            frame->Setup();
        }
    // The rankings are asked for only when the hub opens on the cups. Otherwise runningTime stays
    // false and Update has nothing to count down.
    if (IM::startsIn == StartPoint::Cups)
    {
        // Both handlers are in place before the request goes out, so the answer cannot arrive
        // unheard.
        cmd::Subscribe(Web::GetRankingSuccess, this, "GetRankingSuccess");
        cmd::Subscribe(Web::GetRankingFail, this, "GetRankingFail");
        GetCurrentRanking();
        cmd::Loader(true);
    }
    if (arrowLeft != nullptr)
        Game::Subscribe(arrowLeft->onClick, Handler<brevix::Action>(StaticClass(), this, "OnArrowLeft", 0));
    if (arrowRight != nullptr)
        Game::Subscribe(arrowRight->onClick, Handler<brevix::Action>(StaticClass(), this, "OnArrowRight", 0));
    if (rankingTrophies != nullptr)
        rankingTrophies->Setup();
    // The hub holds the weekly tournament unlock pop-up untyped; the cups screen sets it up,
    // once (its set-up widens the body by the screen's shape).
    if (IM::Manager != nullptr && IM::Manager->buyTournament != nullptr &&
        brevix::IsInstanceOf(IM::Manager->buyTournament, BuyTournament::StaticClass()) &&
        BuyTournament::inst != IM::Manager->buyTournament)
        static_cast<BuyTournament*>(IM::Manager->buyTournament)->Setup();
    if (aboutPopUp != nullptr)
        aboutPopUp->Setup();
    // Puts the slider back on the page kept in swipePosition.
    if (sldr != nullptr)
    {
        sldr->SetSelected(swipePosition);
        sldr->get_gameObject()->SetActive(true);
    }
    LimitArrow(swipePosition);
}

// Hides the arrow that would lead past either end. With five children the last index is 4: index 0
// hides the left arrow, 4 hides the right one, and 2 shows both. With one child or none, index 0
// hides both.
void CupsManager::LimitArrow(int32_t index)
{
    int32_t last = get_transform()->get_childCount() - 1;
    cmd::ShowArrow(arrowLeft, index > 0);
    cmd::ShowArrow(arrowRight, index < last);
}

void CupsManager::OnArrowLeft()
{
    // SwipeCtrl is fetched in Setup, so Setup must have run before an arrow can be pressed.
    SwipeCupControl* control = brevix::NotNull(SwipeCtrl);
    // The first page has index 0; from there a press is ignored instead of wrapping round to the
    // last page.
    if (control->currentValue - 1 < 0)
        return;
    --control->currentValue;
    if (sldr != nullptr)
        sldr->SetSelected(control->currentValue);
    // The arrows are worked out again from the new index, as the step may have reached an end or
    // left one.
    LimitArrow(control->currentValue);
}

void CupsManager::OnArrowRight()
{
    SwipeCupControl* control = brevix::NotNull(SwipeCtrl);
    // With five children, a press at 3 moves to 4 and the next press is ignored.
    if (control->currentValue >= get_transform()->get_childCount() - 1)
        return;
    ++control->currentValue;
    if (sldr != nullptr)
        sldr->SetSelected(control->currentValue);
    LimitArrow(control->currentValue);
}

void CupsManager::OnDestroy()
{
    // Checks the same two members as Setup did, so a handler is removed only under the conditions
    // in which one was added.
    if (btnShowTrophies != nullptr && rankingTrophies != nullptr)
        Unsubscribe(btnShowTrophies->onClick,
                    Handler<brevix::Action>(RankingTrophies::StaticClass(), nullptr, "Show", 0));
}

// The answer comes back through the Web events, not as a result. RetryLater and CancelInvoke also
// refer to this method by name.
void CupsManager::GetCurrentRanking()
{
    Web::GetRanking(kCurrentWeek, 0, 0, 0);
}

brevix::String* CupsManager::CountdownText(brevix::TimeSpan left)
{
    return ws::CountdownText(left);
}

// Works out the server's time afresh on each frame from the time in the reply plus the engine
// seconds since it came, so no error adds up. A reply saying 12:00:00 that arrived at engine time
// 100 gives 12:00:30 at 130; with the end at 12:01:00, 30 seconds are left.
void CupsManager::Update()
{
    if (!runningTime)
        return;
    progressSecondTime = OrmelEngine::Time::get_time() - startTime;
    progresiveTime = ws::ServerClock(thisTime, progressSecondTime);
    // The comparison is strict: once the clock equals the end time, the week is over.
    if (progresiveTime < endTime)
    {
        Timer = endTime - progresiveTime;
        if (provisionalTimer != nullptr)
            provisionalTimer->set_text(CountdownText(Timer));
        return;
    }
    // Cleared first, so the week's end is handled once and not on each following frame. The next
    // accepted reply starts the countdown again.
    runningTime = false;
    CanPlayTournament = false;
    if (aboutPopUp != nullptr)
        aboutPopUp->Hide();
    if (rankingTrophies != nullptr)
        rankingTrophies->Hide();
    // The last accepted reply cleared the ranking handlers, so they have to be bound again before
    // asking for the new week.
    cmd::Subscribe(Web::GetRankingSuccess, this, "GetRankingSuccess");
    cmd::Subscribe(Web::GetRankingFail, this, "GetRankingFail");
    GetCurrentRanking();
    cmd::Loader(true);
}

void CupsManager::GetRankingSuccess(brevix::String* reply)
{
    // The reply is checked whole first: a damaged one (a week or date missing, of another type
    // or out of range, a week already over) counts as a failed request and changes nothing
    // saved, so the next good reply is read as if it never came.
    cup_replies::RankingWeek week{};
    if (!ws::ReadWeek(reply, week))
    {
        // The ranking handlers are still bound here, so a retry started by GetRankingFail is
        // answered by the same pair.
        GetRankingFail(reply);
        return;
    }
    // This comes before the previous week's handlers are bound further down. Done later, it would
    // remove those as well; left out, the previous week's reply would also land in this method.
    ws::ClearRankingEvents();
    // A retry still waiting (another screen's request answered first) is not needed now; only a
    // counted failure leaves one.
    if (tryConsult > 0)
        CancelInvoke(brevix::Intern(u"GetCurrentRanking"));
    tryConsult = 0;
    cmd::Loader(false);
    // Marks the moment to which the server time in this reply belongs. It must change together
    // with thisTime, or the countdown is off by the difference.
    startTime = OrmelEngine::Time::get_time();
    currentWeek = week.week;

    // When TakeWeek reports a week to reset, the frames are reset and set up again before the
    // reply is handed out below, so the new rankings go onto the cleared state.
    if (ws::TakeWeek(currentWeek))
    {
        for (CupFrame* frame : *brevix::NotNull(Frames))
        {
            brevix::NotNull(frame)->ResetTournament();
            frame->Setup();
        }
        HidePopUp::Show(brevix::Intern(u"txFinishedTournament"), HidePopUp::Type::FinishTournament);
    }
    // Each frame is given the whole reply, whether or not the week has just changed.
    for (CupFrame* frame : *Frames)
        brevix::NotNull(frame)->UpdateRankingSuccess(reply);
    // Weeks count from 1, so week 1 has none before it, while week 5 asks for week 4. The rewards
    // request hangs on the answer to this one, so in week 1 this chain does not make it either.
    if (currentWeek >= 2)
    {
        cmd::Subscribe(Web::GetRankingSuccess, this, "GetLastRankingSuccess");
        cmd::Subscribe(Web::GetRankingFail, this, "GetLastRankingFail");
        Web::GetRanking(currentWeek - 1, 0, 0, 0);
    }
    _thisTime = week.currentDate;
    _endTime = week.finishDate;
    // Both ends of the countdown are stored before runningTime lets Update compare them.
    endTime = week.end;
    thisTime = week.now;
    CanPlayTournament = true;
    runningTime = true;
    ws::LogWith("Current Ranking Success!", reply);
}

// Counts the failure first, so the first retry waits RetryDelay(1). A call still waiting under the
// same name is cancelled, which leaves at most one pending.
void CupsManager::RetryLater(const char16_t* method)
{
    ++tryConsult;
    CancelInvoke(brevix::Intern(method));
    Invoke(brevix::Intern(method), ws::RetryDelay(tryConsult));
}

// The target of RetryLater for the previous week. A call by name passes no arguments, so the week
// is taken from currentWeek.
void CupsManager::GetLastRanking()
{
    Web::GetRanking(currentWeek - 1, 0, 0, 0);
}

// Wraps the request so that RetryLater has a method of this class to call by name.
void CupsManager::GetRewards()
{
    Web::GetMyRewards();
}

// While retries remain, the handlers stay bound and the loading indicator stays up. After the last
// one both are cleared, and only then is the error logged.
void CupsManager::GetRankingFail(brevix::String* error)
{
    if (tryConsult < kRetries)
    {
        RetryLater(u"GetCurrentRanking");
        return;
    }
    ws::ClearRankingEvents();
    cmd::Loader(false);
    ws::LogWith("Current Ranking Fail", error);
}

// Second step of the chain: it hands the previous week to the frames, then asks for the rewards.
// Clearing tryConsult gives the rewards request its full number of retries.
void CupsManager::GetLastRankingSuccess(brevix::String* reply)
{
    ws::ClearRankingEvents();
    tryConsult = 0;
    for (CupFrame* frame : *brevix::NotNull(Frames))
        brevix::NotNull(frame)->UpdatePreviousWeekSuccess(reply);
    cmd::Subscribe(Web::GetRewardsSuccess, this, "GetRewardsSuccess");
    cmd::Subscribe(Web::GetRewardsFail, this, "GetRewardsFail");
    Web::GetMyRewards();
    CleanMemory();
    ws::LogWith("Last Ranking Success", reply);
}

// Once the retries are used up, the rewards are asked for all the same, so a previous ranking that
// cannot be had does not hold them back.
void CupsManager::GetLastRankingFail(brevix::String* error)
{
    if (tryConsult < kRetries)
        RetryLater(u"GetLastRanking");
    else
    {
        // The ranking handlers go before the chain moves on, as the rewards are answered through
        // events of their own.
        ws::ClearRankingEvents();
        tryConsult = 0;
        cmd::Subscribe(Web::GetRewardsSuccess, this, "GetRewardsSuccess");
        cmd::Subscribe(Web::GetRewardsFail, this, "GetRewardsFail");
        Web::GetMyRewards();
    }
    ws::LogWith("Last Ranking Fail", error);
}

void CupsManager::GetRewardsSuccess(brevix::String* reply)
{
    // Checked whole before ReadRewards takes anything. A damaged reply goes the way of a failed
    // request, with the reward handlers still bound for the retry.
    if (!ws::CheckRewards(reply))
    {
        GetRewardsFail(reply);
        return;
    }
    ws::ClearRewardEvents();
    tryConsult = 0;
    brevix::List<CupFinishReward*>* rewards = cup_replies::ReadRewards(reply);
    // An empty list is a valid answer meaning there is nothing to hand out, so no pop-up opens.
    if (rewards->get_Count() >= 1)
        CupFinish::Show(rewards);
    ws::LogWith("My rewards success!", reply);
}

// Last step of the chain: after the final failure the handlers are dropped and no further request
// follows.
void CupsManager::GetRewardsFail(brevix::String* error)
{
    if (tryConsult < kRetries)
        RetryLater(u"GetRewards");
    else
    {
        ws::ClearRewardEvents();
    }
    ws::LogWith("My Rewards Fail", error);
}

void CupsManager::CleanMemory()
{
    // Collecting first lets assets that only dead script objects still referred to count as unused
    // in the next call.
    brevix::Collect();
    OrmelEngine::Resources::UnloadUnusedAssets();
}

// ---- The race state --------------------------------------------------------------------------

TrackInfo* CupsManager::get_InfoTrack()
{
    // Created on first use, so callers can read its fields without a null check.
    if (s_InfoTrack == nullptr)
        s_InfoTrack = NewObject<TrackInfo>();
    return s_InfoTrack;
}

// Null is accepted: the next read through the getter then makes a new, blank object.
void CupsManager::set_InfoTrack(TrackInfo* value)
{
    s_InfoTrack = value;
}

// Outside a cup the score is 0, and unlike in SaveScore nothing is logged. A driver with no saved
// points also reads as 0.
int32_t CupsManager::GetPlayerScore(brevix::String* charName)
{
    brevix::String* id = get_InfoTrack()->id;
    if (Strings::IsNullOrEmpty(id))
        return 0;
    return GhostPrefs::GetInt(cmd::ScoreKey(id, charName), 0);
}

// Replaces the points already counted for a driver instead of adding to them. With 30 saved, 10 of
// them in oldPoints, and 15 new points, the result is 30 - 10 + 15 = 35. A driver without an entry
// in oldPoints simply gains the new points.
void CupsManager::SaveScore(brevix::String* name, int32_t points)
{
    brevix::String* id = cmd::RunningCup();
    if (id == nullptr)
        return;
    brevix::String* key = cmd::ScoreKey(id, name);
    int32_t score = GhostPrefs::GetInt(key, 0);
    int32_t booked = 0;
    // A null name is kept away from the lookup, since a dictionary does not take a null key.
    if (oldPoints != nullptr && name != nullptr && oldPoints->TryGetValue(name, booked))
        score -= booked;
    GhostPrefs::SetInt(key, score + points);
}

void CupsManager::SendTime(float seconds)
{
    brevix::String* id = cmd::RunningCup();
    if (id == nullptr)
        return;
    totalTime = seconds;
    // A cup without a saved time reads as the largest float, so its first time goes through. With
    // 95.2 saved, 94.8 is sent and 95.2 is not. Written as a negated "less than", the test also
    // turns away a time that is not a number.
    if (!(totalTime < CryptoPlayerPrefs::GetFloat(cmd::Key(id, u"-SerieTime"), std::numeric_limits<float>::max())))
        return;
    // The best time is kept once the server took it (SendScoreSuccess): kept before, an upload
    // that failed would never be sent again, as no later time of the week would beat it.
    sendingCup = id;
    // The handlers are static, with a null target, so they do not depend on this screen still
    // being there when the answer comes.
    SubscribeOnce(Web::SendScoreSuccess, Handler<WebEvent>(StaticClass(), nullptr, "SendScoreSuccess", 1));
    SubscribeOnce(Web::SendScoreFail, Handler<WebEvent>(StaticClass(), nullptr, "SendScoreFail", 1));
    Web::SendScore(get_InfoTrack()->SerieNumber, totalTime);
}

void CupsManager::SendScoreSuccess(brevix::String* reply)
{
    ws::ClearScoreEvents();
    sendTries = 0;
    // InfoTrack's id serves only when no upload has noted its cup.
    brevix::String* id = sendingCup != nullptr ? sendingCup : get_InfoTrack()->id;
    brevix::String* key = cmd::Key(id, u"-SerieTime");
    // A better time of the same cup may have been taken in the meantime.
    if (totalTime < CryptoPlayerPrefs::GetFloat(key, std::numeric_limits<float>::max()))
        CryptoPlayerPrefs::SetFloat(key, totalTime);
    ws::LogWith((brevix::ToUtf8(id) + ": Sended Score Success!!").c_str(), reply);
}

// Run as a coroutine, so the wait does not hold up the frame.
brevix::Enumerator CupsManager::SendScoreLater(float seconds)
{
    co_yield OrmelEngine::NewWaitForSeconds(seconds);
    Web::SendScore(get_InfoTrack()->SerieNumber, totalTime);
}

void CupsManager::SendScoreFail(brevix::String* error)
{
    // Asked again after the growing wait, on the client's own object: the upload outlives the
    // screen that started it.
    if (sendTries < kRetries && Web::Traveler != nullptr)
    {
        // Raised before the delay is worked out, so the first retry waits RetryDelay(1). The score
        // handlers stay bound for its answer.
        ++sendTries;
        Web::Traveler->StartCoroutine(SendScoreLater(ws::RetryDelay(sendTries)).AsEnumerator());
    }
    else
    {
        // Giving up saves no best time, so a later SendTime is still measured against the old one
        // and can be uploaded.
        ws::ClearScoreEvents();
        sendTries = 0;
    }
    ws::LogWith((brevix::ToUtf8(sendingCup != nullptr ? sendingCup : get_InfoTrack()->id) + ": Sended Score Fail...").c_str(),
                 error);
}

// The strings are the names by which the runtime knows the fields. Stored data may depend on them,
// so keep them as they are, "charracters" included.
BREVIX_DEFINE_CLASS(CupData, brevix::Object, kGameImage, "", "CupData", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using Self = CupData;
    d.AddField("id", &Self::id);
    d.AddField("name", &Self::name);
    d.AddField("currentTrack", &Self::currentTrack);
    d.AddField("difficultyMin", &Self::difficultyMin);
    d.AddField("difficultyMax", &Self::difficultyMax);
    d.AddField("charracters", &Self::charracters);
    d.AddField("circuit", &Self::circuit);
    d.AddCtor<&Self::ctor>();
}

BREVIX_DEFINE_CLASS(CupsManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "CupsManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CupsManager;
    using OrmelEngine::Serialization::StoredField;
    // For state built up while the screen runs, such as the clock and the retry counter; it is
    // kept out of the stored data.
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    d.AddField("Cup", &Self::Cup);
    d.AddField("Frames", &Self::Frames);
    d.AddField("SwipeCtrl", &Self::SwipeCtrl, kFieldPublic | kFieldNotSerialized);
    // Private fields are wrapped in StoredField so that they are still stored with the screen, as
    // the references set up in the scene need to be.
    StoredField(d.AddField("sldr", &Self::sldr, kFieldPrivate));
    StoredField(d.AddField("wbc", &Self::wbc, kFieldPrivate));
    StoredField(d.AddField("provisionalTimer", &Self::provisionalTimer, kFieldPrivate));
    d.AddField("myPositions", &Self::myPositions);
    d.AddField("misteryFrameUnlock", &Self::misteryFrameUnlock);
    d.AddField("orangeText", &Self::orangeText);
    StoredField(d.AddField("arrowLeft", &Self::arrowLeft, kFieldPrivate));
    StoredField(d.AddField("arrowRight", &Self::arrowRight, kFieldPrivate));
    StoredField(d.AddField("aboutPopUp", &Self::aboutPopUp, kFieldPrivate));
    StoredField(d.AddField("rankingTrophies", &Self::rankingTrophies, kFieldPrivate));
    d.AddField("btnShowTrophies", &Self::btnShowTrophies);
    d.AddField("Timer", &Self::Timer, kWorking);
    d.AddField("progresiveTime", &Self::progresiveTime, kWorking);
    d.AddField("thisTime", &Self::thisTime, kWorking);
    d.AddField("endTime", &Self::endTime, kWorking);
    d.AddField("progressSecondTime", &Self::progressSecondTime, kWorking);
    d.AddField("startTime", &Self::startTime, kWorking);
    d.AddField("tryConsult", &Self::tryConsult, kWorking);
    d.AddField("_thisTime", &Self::_thisTime, kWorking);
    d.AddField("_endTime", &Self::_endTime, kWorking);
    d.AddField("runningTime", &Self::runningTime, kWorking);
    d.AddField("currentWeek", &Self::currentWeek, kWorking);
    // Registered as "infoTrack", although the C++ member is called s_InfoTrack.
    d.AddStaticField("infoTrack", &Self::s_InfoTrack, kFieldPrivate);
    d.AddStaticField("oldPoints", &Self::oldPoints);
    d.AddStaticField("swipePosition", &Self::swipePosition);
    d.AddStaticField("CircuitsNight", &Self::CircuitsNight);
    d.AddStaticField("Fennowyn", &Self::Fennowyn);
    d.AddStaticField("CanPlayTournament", &Self::CanPlayTournament);
    d.AddStaticField("totalTime", &Self::totalTime);
    d.AddStaticField("sendingCup", &Self::sendingCup, kFieldPrivate);
    d.AddStaticField("sendTries", &Self::sendTries);
    d.AddStaticCtor<&Self::cctor>();
    d.AddCtor<&Self::ctor>();
    // Handlers and delayed calls refer to methods by these names, so an entry has to stay in step
    // with the strings used above.
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::LimitArrow>("LimitArrow", kMethodPublic, {"index"});
    d.AddMethod<&Self::OnArrowLeft>("OnArrowLeft", kMethodPrivate);
    d.AddMethod<&Self::OnArrowRight>("OnArrowRight", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::GetRankingSuccess>("GetRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetRankingFail>("GetRankingFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::GetLastRankingSuccess>("GetLastRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetLastRankingFail>("GetLastRankingFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::GetRewardsSuccess>("GetRewardsSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetRewardsFail>("GetRewardsFail", kMethodPublic, {"error"});
    // RetryLater passes these three request methods to Invoke by name, which is why they take no
    // parameters.
    d.AddMethod<&Self::GetCurrentRanking>("GetCurrentRanking");
    d.AddMethod<&Self::GetLastRanking>("GetLastRanking");
    d.AddMethod<&Self::GetRewards>("GetRewards");
    d.AddMethod<&Self::CleanMemory>("CleanMemory");
    d.AddMethod<&Self::CountdownText>("CountdownText", kMethodPublic, {"left"});
    // Marks the two accessors as the halves of a property rather than ordinary methods.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_InfoTrack>("get_InfoTrack", kProperty);
    d.AddMethod<&Self::set_InfoTrack>("set_InfoTrack", kProperty, {"value"});
    d.AddMethod<&Self::GetPlayerScore>("GetPlayerScore", kMethodPublic, {"charName"});
    d.AddMethod<&Self::SaveScore>("SaveScore", kMethodPublic, {"name", "points"});
    d.AddMethod<&Self::SendTime>("SendTime", kMethodPublic, {"time"});
    d.AddMethod<&Self::SendScoreSuccess>("SendScoreSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::SendScoreFail>("SendScoreFail", kMethodPublic, {"error"});
}
} // namespace Game
