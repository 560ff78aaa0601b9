#pragma once
// The cups screen's neighbours as far as the cups screen drives them: a cup's frame (its serie,
// the saved price and paid flag, the weekly reset, the week's circuit and the rows of this and
// last week's rankings read from the replies, and the hand-over of its race to the running
// race's record), the cups carousel's position and the cup-end pop-up's rewards (the trophies
// pop-up is in Trophies.h). Their 3D lists, pictures, buttons and tweens come with their own
// work.
#include <cstdint>

#include "game/online/Tournaments.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/System/TimeSpan.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
// One reward the server lists for a finished week.
struct CupFinishReward : brevix::Object
{
    // Sent back as "rewardId" to claim it.
    brevix::String* id;
    int32_t serie;
    // The final place that earned it.
    int32_t position;
    BREVIX_CLASS(CupFinishReward)
};

struct CupFrame : OrmelEngine::BrevixBehaviour
{
    // The frame's cup, set by the cups screen before Setup.
    CupData* Data;
    // 1 to 5 for "T0" to "T4"; -1 for any other cup.
    int32_t serieNumber;
    // This week's circuit, 1-based.
    int32_t weekTrack;
    int32_t priceToPlay;
    bool paidToPlayCurrent;
    // The rows last read for this week and for last week, best first.
    brevix::List<UserRanking*>* currentRanking;
    brevix::List<UserRanking*>* lastRanking;
    // The cups screen that set the frame up, whose carousel position a race keeps (the hub's
    // manager will hold it for every frame).
    CupsManager* cups;

    void ctor();
    // The retro cup's lead of the week, the serie, the price and whether it is paid.
    void Setup();
    // A new week: the cup's best time, price and paid flag go; the retro cup's lead moves on.
    void ResetTournament();
    // The week's circuit ("trace") and this week's rows. A circuit index outside the cup's
    // circuits keeps the one before.
    void UpdateRankingSuccess(brevix::String* reply);
    void UpdatePreviousWeekSuccess(brevix::String* reply);
    // Fills the running race's record from the cup and keeps the carousel's position; the
    // garage that opens next comes with the options menu.
    void GoToThisTournament();
    // "mm:ss:fff" of a time.
    static brevix::String* TimeFormat(brevix::TimeSpan t);
    // The serie of a cup id: "T0" 1 to "T4" 5, else -1.
    static int32_t SerieOf(brevix::String* id);
    BREVIX_CLASS(CupFrame)
};

// The cups carousel, as the cups screen's arrows move it.
struct SwipeCupControl : OrmelEngine::BrevixBehaviour
{
    // The cup in front.
    int32_t currentValue;
    BREVIX_CLASS(SwipeCupControl)
};

// The cup-end pop-up, which presents the rewards one by one.
struct CupFinish : OrmelEngine::BrevixBehaviour
{
    // The rewards handed over last; null before any.
    static brevix::List<CupFinishReward*>* rewards;
    static void Show(brevix::List<CupFinishReward*>* list);
    BREVIX_CLASS(CupFinish)
};
} // namespace Game
