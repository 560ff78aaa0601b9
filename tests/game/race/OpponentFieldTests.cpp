// The opponent field: the player's record from the upgrade levels, the catalogue text, the
// cup's named drivers or four random characters, the factors inside the difficulty range, the
// placeholder tournament, and the errors of a short catalogue or cup list.
#include <gtest/gtest.h>

#include <set>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/VehicleManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "game/save/GhostPrefs.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::PlayerPrefs;

namespace
{
// Four sections parted by "." lines: chassis, escapes, wheels, characters. Six characters leave
// five once the player's is taken out, one more than the four opponents need, so a random field
// can vary.
const char* const kCatalogue = "CHS-001\nCHS-002\n.\nESC-001\n.\nWHL-001\nWHL-002\n.\n"
                               "Pimbrook_Gameplay\nLumo_Gameplay\nTavi_Gameplay\nOrri_Gameplay\n"
                               "Wenda_Gameplay\nKazu_Gameplay\n";

// A null array gives an empty vector, and a null element becomes "<null>", so it can't pass for an
// empty string in a comparison.
std::vector<std::string> Strings(brevix::Array<brevix::String*>* array)
{
    std::vector<std::string> out;
    if (array != nullptr)
        for (brevix::String* s : *array)
            out.push_back(s != nullptr ? brevix::ToUtf8(s) : "<null>");
    return out;
}

// The helpers write to and read from static state of VehicleManager, CupsManager and GM. A test
// reads a catalogue first, then sets mode, cup list and saved values, and only then calls
// CreateNewTourment, which builds the records from them.
class OpponentFieldTest : public RaceTest
{
protected:
    OrmelEngine::TextAsset* Catalogue(const std::string& text)
    {
        auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemDefault, kCreateObjectDefault));
        asset->SetScriptText(text);
        m_Made.push_back(asset->GetInstanceID());
        return Twin<OrmelEngine::TextAsset>(asset);
    }
    void ReadCatalogue(const std::string& text)
    {
        // Start does nothing while this flag is set, so without the reset a second catalogue in
        // the same process would be ignored and the earlier names kept.
        VehicleManager::started = false;
        VehicleManager::Start(Catalogue(text));
    }
    static void SetCupPlayers(std::vector<const char*> names)
    {
        auto* list = brevix::NewArray<brevix::String*>((uint64_t)names.size());
        // A null name is stored as a null string, which lets a test make a cup list with a hole in
        // it.
        for (size_t i = 0; i < names.size(); ++i)
            (*list)[i] = names[i] != nullptr ? Text(names[i]) : nullptr;
        CupsManager::get_InfoTrack()->playerNames = list;
    }
    static std::vector<std::string> OpponentNames()
    {
        // Names come in the order of the competitors array, so callers can compare order as well
        // as content.
        std::vector<std::string> names;
        for (VehicleProperties* record : *GM::competitorsProterties)
            names.push_back(brevix::ToUtf8(record->character));
        return names;
    }
};
} // namespace

TEST_F(OpponentFieldTest, ThePlayersRecordFollowsTheUpgradeLevels)
{
    ReadCatalogue(kCatalogue);
    // Level 1 is the base factor 1.0 for all three. Level 16 is 15 steps higher: 0.375 more speed,
    // 1.875 more acceleration and 0.9375 more turbo time, which averages 0.025, 0.125 and 0.0625 a
    // step. These sums are exact in a float, so plain equality works.
    struct Case
    {
        int saved;
        float speed, acceleration, turboTime;
    };
    // Levels outside 1 to 16 (a damaged save) are held inside them.
    for (const Case& c : {Case{1, 1.0f, 1.0f, 1.0f}, Case{16, 1.375f, 2.875f, 1.9375f}, Case{0, 1.0f, 1.0f, 1.0f},
                          Case{99, 1.375f, 2.875f, 1.9375f}})
    {
        SCOPED_TRACE(c.saved);
        for (const char* key : {"Speed", "Acceleration", "Turbo"})
            Game::GhostPrefs::SetInt(Text(key), c.saved);
        // The levels are read while the field is created, so they have to be saved before this
        // call.
        VehicleManager::CreateNewTourment();
        VehicleProperties* player = GM::mainPlayerProperties;
        EXPECT_EQ(player->speed, c.speed);
        EXPECT_EQ(player->acceleration, c.acceleration);
        EXPECT_EQ(player->turboTime, c.turboTime);
        EXPECT_EQ(player->turboSpeed, 1.0f);
        EXPECT_EQ(player->turboAcceleration, 1.0f);
        EXPECT_EQ(player->position, INT32_MAX);
        // The record holds the bare name; the "_Gameplay" ending of the catalogue line is gone.
        EXPECT_EQ(brevix::ToUtf8(player->character), "Pimbrook");
        // The player gets the first entry of each parts section.
        EXPECT_EQ(brevix::ToUtf8(player->chasis) + brevix::ToUtf8(player->escape) + brevix::ToUtf8(player->wheels),
                  "CHS-001ESC-001WHL-001");
    }
}

TEST_F(OpponentFieldTest, TheCatalogueIsReadOncePerProcessBySectionsAndCarriageReturnsAreNoPartOfALine)
{
    // Windows line ends, empty lines, and further "." lines inside the character section.
    ReadCatalogue("CHS-001\r\nCHS-002\r\n\r\n.\r\nESC-001\r\n.\r\nWHL-001\r\n.\r\nLumo_Gameplay\r\n.\r\n\r\n"
                  ".\r\nTavi_Gameplay");
    EXPECT_EQ(Strings(GM::chasisNames), (std::vector<std::string>{"CHS-001", "CHS-002"}));
    EXPECT_EQ(Strings(GM::escapeNames), (std::vector<std::string>{"ESC-001"}));
    EXPECT_EQ(Strings(GM::wheelsNames), (std::vector<std::string>{"WHL-001"}));
    // The character section is the last one, so the later "." lines and the empty line are skipped
    // and Tavi still joins Lumo. Here the names keep their "_Gameplay" ending.
    EXPECT_EQ(Strings(GM::charactersNames), (std::vector<std::string>{"Lumo_Gameplay", "Tavi_Gameplay"}));
    EXPECT_TRUE(VehicleManager::started);
    VehicleManager::Start(Catalogue("OTHER\n"));
    EXPECT_EQ(Strings(GM::chasisNames), (std::vector<std::string>{"CHS-001", "CHS-002"}));
    // With the flag still set, Start would return before it touched the null asset and nothing
    // would be raised.
    VehicleManager::started = false;
    EXPECT_EQ(RaisedBy([] { VehicleManager::Start(nullptr); }), kNullReference);
}

TEST_F(OpponentFieldTest, ACupListOfFiveNamesGivesTheFourThatAreNotMeInOrderWithTheirScores)
{
    ReadCatalogue(kCatalogue);
    GT::Game = TypeGame::Cups;
    CupsManager::get_InfoTrack()->id = Text("CUP7");
    SetCupPlayers({"Lumo", "Me", "Tavi", "Orri", "Wenda"});
    // Scores are saved under the cup's id, "-Score-" and the driver's name. The player's own goes
    // under the character, Pimbrook, not under the "Me" of the cup list.
    Game::GhostPrefs::SetInt(Text("CUP7-Score-Tavi"), 12);
    Game::GhostPrefs::SetInt(Text("CUP7-Score-Pimbrook"), 30);
    VehicleManager::CreateNewTourment();
    EXPECT_EQ(OpponentNames(), (std::vector<std::string>{"Lumo", "Tavi", "Orri", "Wenda"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(GM::competitorsProterties, i)->position, i);
    EXPECT_EQ(At(GM::competitorsProterties, 1)->points, 12);
    // Lumo has no saved score, so its points are 0.
    EXPECT_EQ(At(GM::competitorsProterties, 0)->points, 0);
    EXPECT_EQ(GM::mainPlayerProperties->points, 30);
    // Parts are drawn at random from the catalogue, so either chassis and either wheel set is
    // right, while the single escape is certain.
    for (VehicleProperties* record : *GM::competitorsProterties)
    {
        std::set<std::string> chassis = {"CHS-001", "CHS-002"}, wheels = {"WHL-001", "WHL-002"};
        EXPECT_TRUE(chassis.count(brevix::ToUtf8(record->chasis)));
        EXPECT_EQ(brevix::ToUtf8(record->escape), "ESC-001");
        EXPECT_TRUE(wheels.count(brevix::ToUtf8(record->wheels)));
    }
}

TEST_F(OpponentFieldTest, RandomOpponentsAreDistinctAndNeverThePlayersCharacter)
{
    ReadCatalogue(kCatalogue);
    Game::GhostPrefs::SetString(Text("SelectedChar"), Text("Tavi"));
    Game::GhostPrefs::SetInt(Text("Tavi"), 1);
    // In a cup without named players, and in the adventure even when a cup list is there.
    SetCupPlayers({"Lumo", "Me", "Orri", "Wenda", "Kazu"});
    for (int race = 0; race < 40; ++race)
    {
        GT::Game = race % 2 == 0 ? TypeGame::Adventure : TypeGame::Cups;
        // Each new field writes its names back to the cup list, so the adventure race before this
        // one left five entries there. Cutting the list to "Me" alone makes the cup race draw at
        // random instead of taking those as named drivers.
        if (GT::Game == TypeGame::Cups)
            SetCupPlayers({"Me"});
        VehicleManager::CreateNewTourment();
        std::vector<std::string> names = OpponentNames();
        ASSERT_EQ(names.size(), 4u);
        std::set<std::string> distinct(names.begin(), names.end());
        EXPECT_EQ(distinct.size(), 4u);
        EXPECT_EQ(distinct.count("Tavi"), 0u);
        std::vector<std::string> written = Strings(CupsManager::get_InfoTrack()->playerNames);
        EXPECT_EQ(written.front(), "Me");
        // After "Me" the list holds the opponents in the same order as their records, in both
        // modes.
        EXPECT_EQ(std::vector<std::string>(written.begin() + 1, written.end()), names);
    }
}

TEST_F(OpponentFieldTest, FactorsComeFromTheDifficultyRangeAndAFieldWithoutTournamentLeavesAPlaceholder)
{
    ReadCatalogue(kCatalogue);
    // Both bounds count as inside, and one factor outside them on one record fails the whole
    // field.
    auto factorsWithin = [](float low, float high) {
        for (VehicleProperties* record : *GM::competitorsProterties)
            for (float factor : {record->speed, record->acceleration, record->turboTime})
                if (factor < low || factor > high)
                    return false;
        return true;
    };
    // No tournament and no cup range yet: 0.9 to 1.2.
    VehicleManager::CreateNewTourment();
    EXPECT_TRUE(factorsWithin(0.9f, 1.2f));
    TournamentDesc* placeholder = TournamentControl::lastTournament;
    ASSERT_NE(placeholder, nullptr);
    // The placeholder also becomes the current tournament, so the next field finds a difficulty
    // range there.
    EXPECT_EQ(GM::tournamentProperties, placeholder);
    EXPECT_EQ(brevix::ToUtf8(placeholder->name), "NULL");
    EXPECT_EQ(placeholder->difficultyMin, 0.9f);
    EXPECT_EQ(placeholder->difficultyMax, 1.1f);
    std::vector<std::string> circuits;
    for (CircuitDesc* circuit : *placeholder->circuits)
    {
        circuits.push_back(brevix::ToUtf8(circuit->name));
        EXPECT_EQ(circuit->laps, 3);
        EXPECT_FALSE(circuit->rain);
    }
    EXPECT_EQ(circuits, (std::vector<std::string>{"NULL0", "NULL1", "NULL2", "NULL3", "NULL4"}));

    // From then on the placeholder's range times 1.2.
    float lowest = 2.0f, highest = 0.0f;
    for (int race = 0; race < 50; ++race)
    {
        // Any value but 0 would do; it shows that a new field puts the circuit index back to the
        // start.
        GM::tournametIndexPist = 3;
        VehicleManager::CreateNewTourment();
        EXPECT_EQ(GM::tournametIndexPist, 0);
        // 0.9 times 1.2 is 1.08, and 1.1 times 1.2 is 1.32.
        ASSERT_TRUE(factorsWithin(1.08f, 1.32f));
        for (VehicleProperties* record : *GM::competitorsProterties)
        {
            // The start values 2.0 and 0.0 lie outside the range, so the first record replaces
            // both. Fifty races of four opponents give 200 speeds, enough to reach near both ends
            // unless the draw is bunched.
            lowest = std::min(lowest, record->speed);
            highest = std::max(highest, record->speed);
        }
    }
    // Later fields reuse the same placeholder object rather than making another.
    EXPECT_EQ(TournamentControl::lastTournament, placeholder);
    EXPECT_LT(lowest, 1.15f);
    EXPECT_GT(highest, 1.25f);
}

TEST_F(OpponentFieldTest, AShortCatalogueOrCupListStopsTheFieldWithAScriptException)
{
    // Three characters besides the player's: the fourth draw has nothing left.
    ReadCatalogue("C\n.\nE\n.\nW\n.\nPimbrook_Gameplay\nA_Gameplay\nB_Gameplay\nC_Gameplay\n");
    // The position 0 given to rfind tests for a prefix, so whatever text follows the exception's
    // name doesn't matter.
    EXPECT_EQ(RaisedBy([] { VehicleManager::CreateNewTourment(); }).rfind("ArgumentOutOfRangeException", 0), 0u);
    // No wheel ids.
    ReadCatalogue("C\n.\nE\n.\n.\nA_Gameplay\nB_Gameplay\nC_Gameplay\nD_Gameplay\n");
    // Two "." lines in a row leave the wheel section empty, so picking a wheel id indexes an array
    // of length 0. The four characters are enough, so the draw of drivers is not what fails.
    EXPECT_EQ(RaisedBy([] { VehicleManager::CreateNewTourment(); }), kIndexOutOfRange);
    // A missing cup entry.
    ReadCatalogue(kCatalogue);
    // The named list counts only in cup mode; in the adventure the null entry would not be used as
    // a driver.
    GT::Game = TypeGame::Cups;
    SetCupPlayers({"Lumo", "Me", nullptr, "Orri", "Wenda"});
    EXPECT_EQ(RaisedBy([] { VehicleManager::CreateNewTourment(); }), kNullReference);
}
} // namespace racetest
