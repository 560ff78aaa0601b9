#include "game/online/CupFrame.h"

#include "game/GameScripts.h"
#include "game/online/CupReplies.h"
#include "game/online/WeeklySteps.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
using brevix::Strings;

brevix::List<CupFinishReward*>* CupFinish::rewards = nullptr;

namespace cup_frame_detail
{
brevix::String* Key(brevix::String* id, const char16_t* suffix)
{
    return Strings::Concat(id, brevix::Intern(suffix));
}
} // namespace cup_frame_detail

namespace cfd = cup_frame_detail;

void CupFrame::ctor()
{
    serieNumber = -1;
    currentRanking = brevix::List<UserRanking*>::Create();
    lastRanking = brevix::List<UserRanking*>::Create();
}

int32_t CupFrame::SerieOf(brevix::String* id)
{
    static const char16_t* const kIds[] = {CupsManager::TiskadelId, CupsManager::VeridaneId, CupsManager::MarlowenId,
                                           CupsManager::OstravelId, CupsManager::RetroId};
    for (int32_t i = 0; i < 5; ++i)
        if (Strings::Equals(id, brevix::Intern(kIds[i])))
            return i + 1;
    return -1;
}

void CupFrame::Setup()
{
    CupData* data = brevix::NotNull(Data);
    if (Strings::Equals(data->id, brevix::Intern(CupsManager::RetroId)))
        At(data->charracters, 0) = At(CupsManager::Fennowyn, weekly_steps::LeadOfWeek());
    serieNumber = SerieOf(data->id);
    priceToPlay = CryptoPlayerPrefs::GetInt(cfd::Key(data->id, u"-PlayPriceDiamond"), 0);
    paidToPlayCurrent = CryptoPlayerPrefs::GetInt(cfd::Key(data->id, u"-Unlocked"), 1) != 0;
}

void CupFrame::ResetTournament()
{
    CupData* data = brevix::NotNull(Data);
    for (const char16_t* suffix : {u"-SerieTime", u"-PlayPriceDiamond", u"-Unlocked"})
        if (CryptoPlayerPrefs::HasKey(cfd::Key(data->id, suffix)))
            CryptoPlayerPrefs::DeleteKey(cfd::Key(data->id, suffix));
    paidToPlayCurrent = false;
    if (Strings::Equals(data->id, brevix::Intern(CupsManager::RetroId)))
        weekly_steps::RotateLead();
}

void CupFrame::UpdateRankingSuccess(brevix::String* reply)
{
    CupData* data = brevix::NotNull(Data);
    weekTrack = cup_replies::ReadTrace(reply);
    // The server names one of the cup's circuits; another index would pick no circuit, so the
    // week's circuit stays as it was.
    if (data->circuit != nullptr && weekTrack >= 1 && weekTrack <= data->circuit->Count())
        data->currentTrack = weekTrack;
    currentRanking = cup_replies::ReadSerieRows(reply, serieNumber >= 1 ? serieNumber - 1 : 0);
}

void CupFrame::UpdatePreviousWeekSuccess(brevix::String* reply)
{
    lastRanking = cup_replies::ReadSerieRows(reply, serieNumber >= 1 ? serieNumber - 1 : 0);
}

void CupFrame::GoToThisTournament()
{
    CupData* data = brevix::NotNull(Data);
    TrackInfo* track = CupsManager::get_InfoTrack();
    track->id = data->id;
    track->SerieNumber = serieNumber;
    track->circuit = At(data->circuit, data->currentTrack - 1);
    track->order = data->currentTrack;
    track->playerNames = data->charracters;
    track->difficultyMin = data->difficultyMin * 1.1f;
    track->difficultyMax = data->difficultyMax * 1.1f;
    track->laps = 3;
    if (cups != nullptr && cups->SwipeCtrl != nullptr)
        CupsManager::swipePosition = cups->SwipeCtrl->currentValue;
}

brevix::String* CupFrame::TimeFormat(brevix::TimeSpan t)
{
    return brevix::NewString(brevix::FormatNumber<int32_t>(t.get_Minutes(), u"00") + u":" +
                             brevix::FormatNumber<int32_t>(t.get_Seconds(), u"00") + u":" +
                             brevix::FormatNumber<int32_t>(t.get_Milliseconds(), u"000"));
}

void CupFinish::Show(brevix::List<CupFinishReward*>* list)
{
    rewards = list;
}

BREVIX_DEFINE_CLASS(CupFinishReward, brevix::Object, kGameImage, "", "CupFinishReward",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("id", &CupFinishReward::id);
    d.AddField("serie", &CupFinishReward::serie);
    d.AddField("position", &CupFinishReward::position);
}

BREVIX_DEFINE_CLASS(CupFrame, OrmelEngine::BrevixBehaviour, kGameImage, "", "CupFrame", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CupFrame;
    d.AddField("Data", &Self::Data);
    d.AddField("serieNumber", &Self::serieNumber, kFieldPrivate | kFieldNotSerialized);
    d.AddField("weekTrack", &Self::weekTrack, kFieldPrivate | kFieldNotSerialized);
    d.AddField("priceToPlay", &Self::priceToPlay, kFieldPrivate | kFieldNotSerialized);
    d.AddField("paidToPlayCurrent", &Self::paidToPlayCurrent, kFieldPrivate | kFieldNotSerialized);
    d.AddField("currentRanking", &Self::currentRanking, kFieldPrivate | kFieldNotSerialized);
    d.AddField("lastRanking", &Self::lastRanking, kFieldPrivate | kFieldNotSerialized);
    d.AddField("cups", &Self::cups, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::ResetTournament>("ResetTournament");
    d.AddMethod<&Self::UpdateRankingSuccess>("UpdateRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::UpdatePreviousWeekSuccess>("UpdatePreviousWeekSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GoToThisTournament>("GoToThisTournament");
    d.AddMethod<&Self::TimeFormat>("TimeFormat", kMethodPublic, {"t"});
    d.AddMethod<&Self::SerieOf>("SerieOf", kMethodPublic, {"id"});
}

BREVIX_DEFINE_CLASS(SwipeCupControl, OrmelEngine::BrevixBehaviour, kGameImage, "", "SwipeCupControl",
                    brevix::kTypePublic)
{
    d.AddField("currentValue", &SwipeCupControl::currentValue);
}

BREVIX_DEFINE_CLASS(CupFinish, OrmelEngine::BrevixBehaviour, kGameImage, "", "CupFinish", brevix::kTypePublic)
{
    d.AddStaticField("rewards", &CupFinish::rewards);
    d.AddMethod<&CupFinish::Show>("Show", brevix::kMethodPublic, {"list"});
}
} // namespace Game
