#include "game/online/Tournaments.h"

#include <limits>

#include "game/GameScripts.h"
#include "scriptapi/Core/Debug.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
using brevix::Strings;

TrackInfo* CupsManager::s_InfoTrack = nullptr;
brevix::Dictionary<brevix::String*, int32_t>* CupsManager::oldPoints = nullptr;
float CupsManager::totalTime = 0.0f;
int32_t TournamentMode::AllStars = -1;
int32_t TournamentMode::NextUnlock = 1000;
brevix::String* TournamentMode::NexUnlockName = nullptr;
brevix::String* TournamentMode::NexUnlockNameLoc = nullptr;
TournamentDesc* TournamentControl::lastTournament = nullptr;
TournamentDesc* TournamentControl::tournamentSelected = nullptr;
int32_t TournamentControl::CurrentTournamentValue = 0;
TournamentControl* TournamentControl::instance = nullptr;
bool CupsManager::CanPlayTournament = false;
brevix::String* CupsManager::lastRanking = nullptr;
brevix::Array<brevix::String*>* CupsManager::CircuitsNight = nullptr;

void CircuitDesc::ctor()
{
    laps = 3;
}

void TournamentDesc::ctor()
{
    difficultyMin = 0.9f;
    difficultyMax = 1.1f;
}

CircuitDesc* TournamentDesc::GetCircuit(brevix::String* circuitName)
{
    if (circuits == nullptr)
        return nullptr;
    for (CircuitDesc* circuit : *circuits)
        if (circuit != nullptr && Strings::Equals(circuit->name, circuitName))
            return circuit;
    return nullptr;
}

void TrackInfo::ctor()
{
    id = brevix::EmptyString();
}

TrackInfo* CupsManager::get_InfoTrack()
{
    if (s_InfoTrack == nullptr)
        s_InfoTrack = NewObject<TrackInfo>();
    return s_InfoTrack;
}

void CupsManager::set_InfoTrack(TrackInfo* value)
{
    s_InfoTrack = value;
}

int32_t CupsManager::GetPlayerScore(brevix::String* charName)
{
    brevix::String* id = get_InfoTrack()->id;
    if (Strings::IsNullOrEmpty(id))
        return 0;
    brevix::String* key = Strings::Concat(id, brevix::Intern(u"-Score-"), charName);
    return OrmelEngine::PlayerPrefs::GetInt(key, 0);
}

namespace
{
// The running cup's id, or null outside a cup (which is logged).
brevix::String* RunningCup()
{
    brevix::String* id = CupsManager::get_InfoTrack()->id;
    if (!Strings::IsNullOrEmpty(id))
        return id;
    OrmelEngine::Debug::Log(brevix::Intern(u"You aren't in tournament"));
    return nullptr;
}
} // namespace

void CupsManager::SaveScore(brevix::String* name, int32_t points)
{
    brevix::String* id = RunningCup();
    if (id == nullptr)
        return;
    brevix::String* key = Strings::Concat(id, brevix::Intern(u"-Score-"), name);
    int32_t booked = 0;
    if (oldPoints != nullptr && name != nullptr)
        oldPoints->TryGetValue(name, booked);
    OrmelEngine::PlayerPrefs::SetInt(key, OrmelEngine::PlayerPrefs::GetInt(key, 0) - booked + points);
}

void CupsManager::SendTime(float seconds)
{
    brevix::String* id = RunningCup();
    if (id == nullptr)
        return;
    totalTime = seconds;
    brevix::String* key = Strings::Concat(id, brevix::Intern(u"-SerieTime"));
    if (!(totalTime < OrmelEngine::PlayerPrefs::GetFloat(key, std::numeric_limits<float>::max())))
        return;
    OrmelEngine::PlayerPrefs::SetFloat(key, totalTime);
}

void CupsManager::GetRankingSuccess(brevix::String* reply)
{
    lastRanking = reply;
    CanPlayTournament = true;
}

void CupsManager::Setup()
{
    CanPlayTournament = false;
}

void TournamentControl::newTournament(TournamentDesc* description)
{
    centredTournament = description;
}

void TournamentControl::SetUp()
{
    instance = this;
}

BREVIX_DEFINE_CLASS(CircuitDesc, brevix::Object, kGameImage, "", "CircuitDesc",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("name", &CircuitDesc::name);
    d.AddField("laps", &CircuitDesc::laps);
    d.AddField("music", &CircuitDesc::music);
    d.AddField("night", &CircuitDesc::night);
    d.AddField("rain", &CircuitDesc::rain);
    d.AddField("tutorial", &CircuitDesc::tutorial);
    d.AddCtor<&CircuitDesc::ctor>();
}

BREVIX_DEFINE_CLASS(TournamentDesc, brevix::Object, kGameImage, "", "TournamentDesc",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("name", &TournamentDesc::name);
    d.AddField("difficultyMin", &TournamentDesc::difficultyMin);
    d.AddField("difficultyMax", &TournamentDesc::difficultyMax);
    d.AddField("starts", &TournamentDesc::starts);
    d.AddField("gameCenterID", &TournamentDesc::gameCenterID);
    d.AddField("circuits", &TournamentDesc::circuits);
    d.AddCtor<&TournamentDesc::ctor>();
    d.AddMethod<&TournamentDesc::GetCircuit>("GetCircuit", brevix::kMethodPublic, {"name"});
}

BREVIX_DEFINE_CLASS(UserRanking, brevix::Object, kGameImage, "", "UserRanking",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("name", &UserRanking::name);
    d.AddField("id", &UserRanking::id);
    d.AddField("time", &UserRanking::time);
    d.AddField("position", &UserRanking::position);
}

BREVIX_DEFINE_CLASS(TrackInfo, brevix::Object, kGameImage, "", "TrackInfo",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("id", &TrackInfo::id);
    d.AddField("laps", &TrackInfo::laps);
    d.AddField("difficultyMin", &TrackInfo::difficultyMin);
    d.AddField("difficultyMax", &TrackInfo::difficultyMax);
    d.AddField("night", &TrackInfo::night);
    d.AddField("playerNames", &TrackInfo::playerNames);
    d.AddField("BestRanking", &TrackInfo::BestRanking);
    d.AddCtor<&TrackInfo::ctor>();
}

BREVIX_DEFINE_CLASS(CupsManager, brevix::Object, kGameImage, "", "CupsManager", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("infoTrack", &CupsManager::s_InfoTrack, kFieldPrivate);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&CupsManager::get_InfoTrack>("get_InfoTrack", kProperty);
    d.AddMethod<&CupsManager::set_InfoTrack>("set_InfoTrack", kProperty, {"value"});
    d.AddMethod<&CupsManager::GetPlayerScore>("GetPlayerScore", kMethodPublic, {"charName"});
    d.AddMethod<&CupsManager::SaveScore>("SaveScore", kMethodPublic, {"name", "points"});
    d.AddMethod<&CupsManager::SendTime>("SendTime", kMethodPublic, {"time"});
    d.AddStaticField("oldPoints", &CupsManager::oldPoints);
    d.AddStaticField("totalTime", &CupsManager::totalTime);
    d.AddStaticField("CanPlayTournament", &CupsManager::CanPlayTournament);
    d.AddStaticField("lastRanking", &CupsManager::lastRanking);
    d.AddStaticField("CircuitsNight", &CupsManager::CircuitsNight);
    d.AddMethod<&CupsManager::GetRankingSuccess>("GetRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&CupsManager::Setup>("Setup");
}

BREVIX_DEFINE_CLASS(TournamentMode, OrmelEngine::BrevixBehaviour, kGameImage, "", "TournamentMode",
                    brevix::kTypePublic)
{
    d.AddField("orderTournaments", &TournamentMode::orderTournaments);
    d.AddStaticField("AllStars", &TournamentMode::AllStars);
    d.AddStaticField("NextUnlock", &TournamentMode::NextUnlock);
    d.AddStaticField("NexUnlockName", &TournamentMode::NexUnlockName);
    d.AddStaticField("NexUnlockNameLoc", &TournamentMode::NexUnlockNameLoc);
}

BREVIX_DEFINE_CLASS(TournamentControl, OrmelEngine::BrevixBehaviour, kGameImage, "", "TournamentControl",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TournamentControl;
    d.AddField("SwipeCol", &Self::SwipeCol);
    d.AddField("centredTournament", &Self::centredTournament);
    d.AddStaticField("lastTournament", &Self::lastTournament);
    d.AddStaticField("tournamentSelected", &Self::tournamentSelected);
    d.AddStaticField("CurrentTournamentValue", &Self::CurrentTournamentValue);
    d.AddStaticField("instance", &Self::instance, kFieldPrivate);
    d.AddMethod<&Self::newTournament>("newTournament", kMethodPublic, {"description"});
    d.AddMethod<&Self::SetUp>("SetUp");
}
} // namespace Game
