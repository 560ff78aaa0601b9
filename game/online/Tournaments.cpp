#include "game/online/Tournaments.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
using brevix::Strings;

TrackInfo* CupsManager::s_InfoTrack = nullptr;
TournamentDesc* TournamentControl::lastTournament = nullptr;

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
}

BREVIX_DEFINE_CLASS(TournamentControl, brevix::Object, kGameImage, "", "TournamentControl", brevix::kTypePublic)
{
    d.AddStaticField("lastTournament", &TournamentControl::lastTournament);
}
} // namespace Game
