/*
 * Fills the race state with what a race starts from: the part and character catalogue, the
 * player's record, the opponents' records and the tournament. Start parses the catalogue into four
 * arrays in GM and has to run before opponents are made, because their parts and any drawn names
 * come from those arrays. The three CreateNewTourment overloads form a chain: the first builds the
 * player's record, the second picks the opponents and rolls their factors, the third stores the
 * result in GM. TournamentControl::lastTournament is read for the difficulty range and, when null,
 * replaced at the end of the chain.
 */
#include "game/race/VehicleManager.h"

#include <climits>

#include "game/GameScripts.h"
#include "game/frontend/GT.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/Tournaments.h"
#include "game/race/GM.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Random.h"

namespace Game
{
using brevix::Array;
using brevix::List;
using brevix::String;
using brevix::Strings;

bool VehicleManager::started = false;

namespace
{
using Names = List<String*>;

// A uniform pick from a catalogue section; an empty or missing section raises the index or
// missing-reference error a script's array access raises.
String* PickFrom(Array<String*>* section)
{
    // The upper bound of the integer Range is exclusive, so three entries give an index from 0 to
    // 2.
    return At(brevix::NotNull(section), OrmelEngine::Random::Range(0, section->Count()));
}

// Copies only the first _size entries, since a list's backing array can be longer than the list.
// An empty list gives an array of length 0.
Array<String*>* ToArray(Names* names)
{
    Array<String*>* array = brevix::NewArray<String*>(names->_size);
    for (int32_t i = 0; i < names->_size; ++i)
        (*array)[i] = (*names->_items)[i];
    return array;
}
} // namespace

// A factor of 1 is neutral, so a record whose factors are not filled in drives at the base values.
void VehicleProperties::ctor()
{
    speed = 1.0f;
    acceleration = 1.0f;
    turboSpeed = 1.0f;
    turboAcceleration = 1.0f;
    turboTime = 1.0f;
    position = INT_MAX;
}

// turboSpeed, turboAcceleration and points are not parameters. The first two stay as the new
// object has them; the callers here set points afterwards.
VehicleProperties* VehicleProperties::Create(String* character, int32_t position, String* chasis, String* escape,
                                             String* wheels, float speed, float acceleration, float turboTime)
{
    VehicleProperties* record = NewObject<VehicleProperties>();
    record->character = character;
    record->position = position;
    record->chasis = chasis;
    record->escape = escape;
    record->wheels = wheels;
    record->speed = speed;
    record->acceleration = acceleration;
    record->turboTime = turboTime;
    return record;
}

void VehicleManager::Start(OrmelEngine::TextAsset* file)
{
    if (started)
        return;
    String* text = brevix::NotNull(file)->get_text();
    Names* sections[4] = {Names::Create(), Names::Create(), Names::Create(), Names::Create()};
    int32_t section = 0;
    for (String* line : *Strings::Split(text, u"\n"))
    {
        // Catalogues written on another system end their lines with a carriage return too.
        if (line->length > 0 && line->chars[line->length - 1] == u'\r')
            line = Strings::Substring(line, 0, line->length - 1);
        // A file that ends in a newline yields an empty last piece, which is dropped here. Both
        // this test and the next need the carriage return already cut: a line still reading "."
        // plus a return would be stored as a name and the section would not advance.
        if (line->length == 0)
            continue;
        // With the lines A, B, ".", C, the names A and B land in section 0 and C in section 1. Two
        // "." lines in a row leave the section between them empty.
        if (line->View() == u".")
        {
            // Everything after the third "." is a character name.
            if (section < 3)
                ++section;
            continue;
        }
        sections[section]->Add(line);
    }
    GM::chasisNames = ToArray(sections[0]);
    GM::escapeNames = ToArray(sections[1]);
    GM::wheelsNames = ToArray(sections[2]);
    GM::charactersNames = ToArray(sections[3]);
    // Set last, so a call that raised on a missing file leaves the flag false and a later call
    // reads the catalogue again.
    started = true;
}

void VehicleManager::CreateNewTourment()
{
    int32_t speedLevel = UpgradeStats::get_statSpeed();
    int32_t accLevel = UpgradeStats::get_statAcc();
    int32_t turboLevel = UpgradeStats::get_statTurbo();
    // Level 1 is the neutral level: it gives exactly 1. Level 3 gives 1 + 2 * speedAdd * 0.5, that
    // is 1 + speedAdd.
    float speed = 1.0f + (float)(speedLevel - 1) * UpgradeStats::speedAdd * 0.5f;
    float acceleration = 1.0f + (float)(accLevel - 1) * UpgradeStats::accAdd * 0.5f;
    // Halving the whole sum makes level 1 come out as (0 + 2) * 0.5 = 1, and each further level
    // adds a quarter of turboAdd, where speed and acceleration add half of their step.
    float turboTime = ((float)(turboLevel - 1) * UpgradeStats::turboAdd * 0.5f + 2.0f) * 0.5f;
    String* character = RaceCharracterSelection::get_CharracterName();
    VehicleProperties* player =
        VehicleProperties::Create(character, INT_MAX, brevix::Intern(u"CHS-001"), brevix::Intern(u"ESC-001"),
                                  brevix::Intern(u"WHL-001"), speed, acceleration, turboTime);
    player->points = CupsManager::GetPlayerScore(character);
    CreateNewTourment(player);
}

// Uses the names already on the track if there are at least two, otherwise draws new ones.
// Adventure draws a new field each time, whatever the track holds.
void VehicleManager::CreateNewTourment(VehicleProperties* mainPlayer)
{
    TrackInfo* track = CupsManager::get_InfoTrack();
    int32_t last = track->playerNames != nullptr ? track->playerNames->Count() - 1 : -1;
    if (GT::Game == TypeGame::Adventure)
        last = -1;
    if (last <= 0)
    {
        // Four characters drawn without repetition, never the player's own.
        Names* names = Names::Create();
        String* suffix = brevix::Intern(u"_Gameplay");
        for (String* name : *brevix::NotNull(GM::charactersNames))
            names->Add(Strings::Replace(brevix::NotNull(name), suffix, brevix::EmptyString()));
        // Compared after the suffix is cut, because the player's record holds the name without it.
        // Only the first match is removed, which is enough while catalogue names are unique.
        for (int32_t i = 0; i < names->_size; ++i)
            if (Strings::Equals(names->get_Item(i), brevix::NotNull(mainPlayer)->character))
            {
                names->RemoveAt(i);
                break;
            }
        Array<String*>* drawn = brevix::NewArray<String*>(5);
        (*drawn)[0] = brevix::Intern(u"Me");
        for (int32_t i = 1; i < 5; ++i)
        {
            // Taking each drawn name out of the list prevents repeats. At least four names must be
            // left after the player's own is removed, one for each turn of this loop.
            int32_t index = OrmelEngine::Random::Range(0, names->_size);
            (*drawn)[i] = names->get_Item(index);
            names->RemoveAt(index);
        }
        // The drawn names are kept on the track record, with "Me" standing for the player in slot
        // 0, so the loop below reads drawn and given names the same way.
        track->playerNames = drawn;
        last = 4;
    }

    float minimum, maximum;
    if (TournamentControl::lastTournament != nullptr)
    {
        // A tournament's range is raised by a fifth: 0.9 to 1.1 becomes 1.08 to 1.32.
        minimum = TournamentControl::lastTournament->difficultyMin * 1.2f;
        maximum = TournamentControl::lastTournament->difficultyMax * 1.2f;
    }
    else
    {
        // A bound below 0.1 counts as not set and gets its default. Each bound is tested on its
        // own, so a track that sets only a minimum of 1 gets 1 to 1.2.
        minimum = track->difficultyMin < 0.1f ? 0.9f : track->difficultyMin;
        maximum = track->difficultyMax < 0.1f ? 1.2f : track->difficultyMax;
    }

    List<VehicleProperties*>* competitors = List<VehicleProperties*>::Create();
    // Advances only for opponents, so skipping "Me" leaves no gap: the names A, Me, B give A
    // position 0 and B position 1.
    int32_t position = 0;
    for (int32_t i = 0; i <= last; ++i)
    {
        String* name = brevix::NotNull(At(track->playerNames, i));
        if (name->View() == u"Me")
            continue;
        String* chasis = PickFrom(GM::chasisNames);
        String* escape = PickFrom(GM::escapeNames);
        String* wheels = PickFrom(GM::wheelsNames);
        // Three separate rolls, so one opponent can be quick on the straight yet slow to
        // accelerate.
        float speed = OrmelEngine::Random::Range(minimum, maximum);
        float acceleration = OrmelEngine::Random::Range(minimum, maximum);
        float turboTime = OrmelEngine::Random::Range(minimum, maximum);
        VehicleProperties* record =
            VehicleProperties::Create(name, position++, chasis, escape, wheels, speed, acceleration, turboTime);
        record->points = CupsManager::GetPlayerScore(name);
        competitors->Add(record);
    }
    CreateNewTourment(mainPlayer, competitors);
}

void VehicleManager::CreateNewTourment(VehicleProperties* mainPlayer, List<VehicleProperties*>* competitors)
{
    GM::mainPlayerProperties = mainPlayer;
    // Sized to the list exactly, so the array's length is the number of opponents.
    Array<VehicleProperties*>* records = brevix::NewArray<VehicleProperties*>(brevix::NotNull(competitors)->_size);
    for (int32_t i = 0; i < competitors->_size; ++i)
        (*records)[i] = (*competitors->_items)[i];
    GM::competitorsProterties = records;
    GM::tournamentProperties = TournamentControl::lastTournament;
    // Each new field starts again at the tournament's first circuit.
    GM::tournametIndexPist = 0;
    if (GM::tournamentProperties == nullptr)
    {
        // The placeholder stays the last tournament: later fields without a chosen one draw
        // from its range.
        TournamentDesc* placeholder = NewObject<TournamentDesc>();
        placeholder->name = brevix::Intern(u"NULL");
        placeholder->difficultyMin = 0.9f;
        placeholder->difficultyMax = 1.1f;
        placeholder->starts = 0;
        placeholder->circuits = brevix::NewArray<CircuitDesc*>(5);
        for (int32_t i = 0; i < 5; ++i)
        {
            CircuitDesc* circuit = NewObject<CircuitDesc>();
            // The circuits are named "NULL0" to "NULL4".
            circuit->name = Strings::Concat(brevix::Intern(u"NULL"), brevix::NewStringUtf8(std::to_string(i)));
            (*placeholder->circuits)[i] = circuit;
        }
        TournamentControl::lastTournament = placeholder;
        GM::tournamentProperties = placeholder;
    }
}

// Describes the record to the script runtime. The strings are the names the runtime knows the
// members by, so renaming a C++ member does not rename it there.
BREVIX_DEFINE_CLASS(VehicleProperties, brevix::Object, kGameImage, "", "VehicleProperties",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using Self = VehicleProperties;
    d.AddField("character", &Self::character);
    d.AddField("chasis", &Self::chasis);
    d.AddField("escape", &Self::escape);
    d.AddField("wheels", &Self::wheels);
    d.AddField("speed", &Self::speed);
    d.AddField("acceleration", &Self::acceleration);
    d.AddField("turboSpeed", &Self::turboSpeed);
    d.AddField("turboAcceleration", &Self::turboAcceleration);
    d.AddField("turboTime", &Self::turboTime);
    d.AddField("position", &Self::position);
    d.AddField("points", &Self::points);
    d.AddField("lastRacePos", &Self::lastRacePos);
    d.AddField("health", &Self::health);
    d.AddField("time", &Self::time);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Create>("Create", brevix::kMethodPublic,
                               {"character", "position", "chasis", "escape", "wheels", "speed", "acceleration",
                                "turboTime"});
}

BREVIX_DEFINE_CLASS(VehicleManager, brevix::Object, kGameImage, "", "VehicleManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = VehicleManager;
    d.AddStaticField("started", &Self::started);
    d.AddMethod<&Self::Start>("Start", kMethodPublic, {"file"});
    // The method has three overloads, so each cast names the signature whose address is meant;
    // without it the expression would be ambiguous.
    d.AddMethod<static_cast<void (*)()>(&Self::CreateNewTourment)>("CreateNewTourment");
    d.AddMethod<static_cast<void (*)(VehicleProperties*)>(&Self::CreateNewTourment)>("CreateNewTourment",
                                                                                     kMethodPublic, {"mainPlayer"});
    d.AddMethod<static_cast<void (*)(VehicleProperties*, List<VehicleProperties*>*)>(&Self::CreateNewTourment)>(
        "CreateNewTourment", kMethodPublic, {"mainPlayer", "competitors"});
}
} // namespace Game
