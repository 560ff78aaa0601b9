#pragma once
// The main menu's weekly tournaments: the screen that binds the seven tournament frames to their
// cup records on a centring carousel, asks the server for the ranking of the frame in view (this
// and last week), notices a new week, counts down to the week's end on the server's clock and
// hands the rewards of finished weeks to the tournament-end pop-up; the frames with their two
// ranking grids, price and race start; and the grids' rows.
#include <cstdint>

#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "platform/script_runtime/corlib/System/TimeSpan.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Sprite;
}

namespace Game
{
struct UI2DSprite;
struct UIButton;
struct UICenterOnChild;
struct UIGrid;
struct UILabel;
struct UIPopUp;
struct UITournament;

// The main menu's tournament-end pop-up: the rewards of finished weeks one at a time, each with
// its cup and its text by serie and place, claimed from the server and credited by place.
struct UIFinishTournament : OrmelEngine::BrevixBehaviour
{
    brevix::List<CupFinishReward*>* Rewards;
    CupFinishReward* currentReward;
    UIPopUp* popUp;
    // Entry serie - 1: the cup of that serie's winner; the last entry for every other place.
    brevix::Array<OrmelEngine::Sprite*>* cups;
    OrmelEngine::Sprite* sprtCup;
    UIButton* btnReclaim;
    UI2DSprite* cupSprite;
    UILabel* wonDescription;
    // The second line, shown only in Arabic.
    UILabel* wondDescArabic;
    int32_t indexRewards;
    int32_t tries;

    // Presents the rewards from the first.
    void Show(brevix::List<CupFinishReward*>* list);
    void OnShow();
    void OnClickReclaim();
    void ReportRewardSucces(brevix::String* reply);
    // Tried four times more, then the reward is skipped without credit.
    void ReportRewardFail(brevix::String* error);
    // The claim of the reward shown, asked again by name after the wait a failure brings.
    void ReclaimAgain();
    // The next reward, or the pop-up closes.
    void OnHide();
    // The text key of a reward: "Won" or "RW" + the serie's abbreviation + "WklyTourn" (a serie
    // outside 1 to 7 reads as the retro tournament's).
    static brevix::String* TextKey(int32_t serie, int32_t position);
    // Diamonds for places 1 to 5 (30 down to 10), else coins (30 down to 10).
    static int32_t Credit(int32_t position, bool& diamonds);
    BREVIX_CLASS(UIFinishTournament)
};

// One row of a frame's ranking grid.
struct UIRankingItem : OrmelEngine::BrevixBehaviour
{
    UILabel* txUserName;
    UILabel* txUserTime;
    UILabel* txUserPosition;

    // The name (as plain text: it is a player's), the time ("mm:ss:fff" of `value` seconds when
    // isTime, else "x" and `value` with at least two digits) and the position.
    void UserPropieties(brevix::String* name, brevix::String* position, bool isTime, float value);
    // "x07", "x123".
    static brevix::String* CountText(float value);
    BREVIX_CLASS(UIRankingItem)
};

struct TournamentsManager : OrmelEngine::BrevixBehaviour
{
    // The rows a frame asks for and shows.
    static constexpr int32_t kRows = 50;

    UICenterOnChild* tournamentList;
    UI2DSprite* btnSwipeLeft;
    UI2DSprite* btnSwipeRight;
    UILabel* txTournamentTimer;
    UIFinishTournament* finisTournament;
    brevix::Array<CupData*>* Cup;
    brevix::Array<UITournament*>* Frames;

    UITournament* currentFrame;
    bool runningTime;
    brevix::TimeSpan Timer;
    brevix::DateTime progresiveTime;
    brevix::DateTime thisTime;
    brevix::DateTime endTime;
    brevix::String* _thisTime;
    brevix::String* _endTime;
    float progressSecondTime;
    float startTime;
    // Retries of the ranking and reward requests, shared.
    int32_t tryConsult;
    int32_t currentWeek;
    int32_t lastWeek;

    // The carousel position, kept across visits of the screen.
    static int32_t index;
    // The screen set up last.
    static TournamentsManager* instance;

    void ctor();
    // Binds frame i to cup record i and sets it up.
    void Setup();
    // Centres the carousel on the remembered frame (nothing without a carousel).
    void Start();
    // Centres the carousel on the frame; asks for its ranking while it has none.
    void MoveOn(OrmelEngine::Transform* frame);
    void MoveLeft();
    void MoreRight();
    void OnConsultRanking();
    // Asks for last week's ranking of the frame in view; nothing in the first week.
    void OnLastRankingConsult();
    void Update();
    // A screen that goes (the scene unloads) takes its handlers off the server client's events: a
    // reply still on its way reaches the next screen, not a gone one.
    void OnDestroy();
    // A reply whose dates do not read counts as a failed request: the countdown needs them.
    void GetRankingSuccess(brevix::String* reply);
    void GetRankingFail(brevix::String* error);
    void GetLastRankingSuccess(brevix::String* reply);
    void GetLastRankingFail(brevix::String* error);
    void GetRewardsSuccess(brevix::String* reply);
    void GetRewardsFail(brevix::String* error);
    void CleanMemory();
    // The race's series time, sent when it beats the best the server took: the same path as the
    // hub's cups (CupsManager.SendTime).
    static void SendTime(float time);
    // "mm:ss:fff".
    static brevix::String* TimeFormat(brevix::TimeSpan t);
    BREVIX_CLASS(TournamentsManager)

    // Asked by name, also after the wait a failure brings (RetryLater).
    void AskCurrentRanking();
    void AskLastRanking();
    void AskRewards();

private:
    // Counts a failure in tryConsult and asks by the method's name after the wait that follows
    // that many (WeeklySteps.h).
    void RetryLater(const char16_t* method);
};

// One weekly tournament's frame of the main menu.
struct UITournament : OrmelEngine::BrevixBehaviour
{
    CupData* Data;
    OrmelEngine::Sprite* sprtNormal;
    OrmelEngine::Sprite* sprtRollOver;
    UIGrid* grdCurrentRanking;
    UIGrid* grdLastRanking;
    UIButton* btnCuttentWeek;
    UIButton* btnLastWeek;
    UI2DSprite* trackSprite;
    UILabel* txTrackTime;
    UILabel* txPriceToPlay;

    // Row 1 of this week's list.
    UserRanking* BestUser;
    brevix::String* userName;
    brevix::String* userPosition;
    float userTime;
    // 1 to 7 for "T0" to "T6"; -1 until set up with one of them.
    int32_t serieNumber;
    // This week's circuit, 1-based.
    int32_t weekTrack;
    int32_t priceToPlay;
    // This week's list arrived: the buttons work.
    bool CanPlayTournament;
    bool paidToPlayCurrent;
    bool lastRankingUpdated;

    void ctor();
    void Setup();
    void ResetTournament();
    // The circuit of the week ("trace"; an index outside the cup's circuits keeps the circuit
    // and picture before) and this week's rows.
    void UpdateRankingSuccess(brevix::String* reply);
    void UpdatePreviousWeekSuccess(brevix::String* reply);
    void OnClickCurrentTournament();
    void OnClickLastTournament();
    void OnClickPlayTournament();
    void GoToThisTournament();
    void ResetMyGrid();
    // "T0" 1 to "T6" 7; 0 for any other id.
    static int32_t SerieOf(brevix::String* id);
    BREVIX_CLASS(UITournament)

private:
    void FillRows(UIGrid* grid, brevix::String* reply, bool best);
    void SelectWeek(bool current);
};
} // namespace Game
