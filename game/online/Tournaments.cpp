/*
 * Holds the tournament selection that the menus and the race share, the starting values of the
 * data records, and the class descriptions that publish their members to the script runtime by
 * name. The selection pointers start null and belong to the process, not to a screen, so a reader
 * has to allow for nothing being chosen yet. The records carry data only, apart from the lookup of
 * a circuit by name. A field added to a record in the header also needs its entry in the matching
 * description here.
 */
#include "game/online/Tournaments.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/Material.h"

namespace Game
{
using brevix::Strings;

TournamentDesc* TournamentControl::lastTournament = nullptr;
TournamentDesc* TournamentControl::tournamentSelected = nullptr;
int32_t TournamentControl::CurrentTournamentValue = 0;
TournamentControl* TournamentControl::instance = nullptr;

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
    // The null test has to come first, since the name is read through the entry. The scan follows
    // array order, so of two circuits with the same name the later one can't be reached.
    for (CircuitDesc* circuit : *circuits)
        if (circuit != nullptr && Strings::Equals(circuit->name, circuitName))
            return circuit;
    return nullptr;
}

void TrackInfo::ctor()
{
    // A new record starts with an empty string instead of null, so it reads as "outside a race" at
    // once.
    id = brevix::EmptyString();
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
    using namespace brevix;
    using Self = TournamentDesc;
    d.AddField("name", &Self::name);
    d.AddField("id", &Self::id);
    d.AddField("localizedName", &Self::localizedName);
    d.AddField("gameCenterID", &Self::gameCenterID);
    d.AddField("difficultyMin", &Self::difficultyMin);
    d.AddField("difficultyMax", &Self::difficultyMax);
    d.AddField("starts", &Self::starts);
    d.AddField("circuits", &Self::circuits);
    // The font and its material are described the way C# lays out an auto-property: a private
    // backing field, plus the get_ and set_ pair flagged as special names below. They are left out
    // of serialization, unlike the authored fields above.
    d.AddField("<textMaterial>k__BackingField", &Self::textMaterial, kFieldPrivate | kFieldNotSerialized);
    d.AddField("<textFont>k__BackingField", &Self::textFont, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    // The described parameter name is "name", although the C++ parameter is called circuitName.
    d.AddMethod<&Self::GetCircuit>("GetCircuit", kMethodPublic, {"name"});
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_textMaterial>("get_textMaterial", kProperty);
    d.AddMethod<&Self::set_textMaterial>("set_textMaterial", kProperty, {"value"});
    d.AddMethod<&Self::get_textFont>("get_textFont", kProperty);
    d.AddMethod<&Self::set_textFont>("set_textFont", kProperty, {"value"});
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
    d.AddField("tournamentName", &TrackInfo::tournamentName);
    d.AddField("circuit", &TrackInfo::circuit);
    d.AddField("SerieNumber", &TrackInfo::SerieNumber);
    d.AddField("laps", &TrackInfo::laps);
    d.AddField("order", &TrackInfo::order);
    d.AddField("difficultyMin", &TrackInfo::difficultyMin);
    d.AddField("difficultyMax", &TrackInfo::difficultyMax);
    d.AddField("night", &TrackInfo::night);
    d.AddField("playerNames", &TrackInfo::playerNames);
    d.AddField("BestRanking", &TrackInfo::BestRanking);
    d.AddCtor<&TrackInfo::ctor>();
}

} // namespace Game
