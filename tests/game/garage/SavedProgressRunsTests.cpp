// The game's saved progress across runs: one run in a user folder of its own saves the wallet,
// owned and fitted parts, stat points, the driver, the player's name, trophy pieces and the
// accepted terms through their owners and quits; the next process started on the same folder
// reads every one of them back. With one sealed value damaged in the store's file, the next run
// reports that key, reads its default, and reads all the others.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/garage/UICustomize.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/UserInfo.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/apple/UserDefaults.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "support/ProgramRun.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace garagetest
{
namespace savedruns
{
const char kPhase[] = "ORMEL_SAVED_PROGRESS_RUN";

brevix::String* S(const char* text) { return brevix::NewStringUtf8(text); }
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

// What the game saves, as the first run's owners write it.
void SaveProgress()
{
    Game::Money::set_GameMoney(4321);
    Game::Money::set_GameDiamonds(77);
    auto* wheels = brevix::New<Game::ItemGame>();
    wheels->id = S("WHL-004");
    wheels->set_unlocked(true);
    Game::GhostPrefs::SetInt(S("CHS-003"), 1);
    Game::UserInfo::set_MotoChasis(S("CHS-003"));
    Game::UserInfo::set_MotoWheels(S("WHL-004"));
    Game::UpgradeStats::set_statSpeed(5);
    Game::UpgradeStats::set_statAcc(7);
    Game::UpgradeStats::set_statTurbo(11);
    Game::GhostPrefs::SetInt(S("Tobrin"), 1);
    Game::RaceCharracterSelection::set_CharracterName(S("Tobrin"));
    Game::UserInfo::set_userName(S("Ada"));
    Game::GhostPrefs::SetInt(S("T2-Pieces1"), 6);
    Game::GhostPrefs::SetInt(S("T4-NumberUnlocks"), 2);
    Game::CryptoPlayerPrefs::SetInt(S("AcceptedTerms"), 1);
    OrmelEngine::PlayerPrefs::Save();
}

// Every saved value as its owner reads it, a line "saved <name> <value>" each.
std::string ReadProgress()
{
    auto* wheels = brevix::New<Game::ItemGame>();
    wheels->id = S("WHL-004");
    std::ostringstream out;
    out << "saved coins " << Game::Money::get_GameMoney() << "\n"
        << "saved diamonds " << Game::Money::get_GameDiamonds() << "\n"
        << "saved wheels-owned " << wheels->get_unlocked() << "\n"
        << "saved chassis-owned " << Game::GhostPrefs::GetInt(S("CHS-003"), 0) << "\n"
        << "saved chassis " << U(Game::UserInfo::get_MotoChasis()) << "\n"
        << "saved wheels " << U(Game::UserInfo::get_MotoWheels()) << "\n"
        << "saved speed " << Game::UpgradeStats::get_statSpeed() << "\n"
        << "saved acceleration " << Game::UpgradeStats::get_statAcc() << "\n"
        << "saved turbo " << Game::UpgradeStats::get_statTurbo() << "\n"
        << "saved driver " << U(Game::RaceCharracterSelection::get_CharracterName()) << "\n"
        << "saved name " << U(Game::UserInfo::get_userName()) << "\n"
        << "saved pieces " << Game::GhostPrefs::GetInt(S("T2-Pieces1"), 0) << "\n"
        << "saved unlocks " << Game::GhostPrefs::GetInt(S("T4-NumberUnlocks"), 0) << "\n"
        << "saved terms " << Game::CryptoPlayerPrefs::HasKey(S("AcceptedTerms")) << "\n";
    return out.str();
}

std::map<std::string, std::string> SavedLines(const std::string& output)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("saved ", 0) == 0)
        {
            const size_t space = line.find(' ', 6);
            values[line.substr(6, space - 6)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
    return values;
}

std::string ThisProgram()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, (size_t)n) : std::string();
}

// This test program started again as a new process on the user folder, running only the phase.
ormel::support::ProgramRun RunPhase(const std::string& folder, const char* phase)
{
    const std::string command = "env XDG_CONFIG_HOME='" + folder + "/config' XDG_DATA_HOME='" + folder + "/data' " +
                                kPhase + "=" + phase + " '" + ThisProgram() +
                                "' --gtest_filter=SavedProgressAcrossRuns.* --gtest_brief=1";
    return ormel::support::RunProgram(command, 120);
}
} // namespace savedruns

TEST(SavedProgressAcrossRuns, TheNextRunOnTheSameFolderReadsEverySavedValueAndADamagedOneIsNamed)
{
    using namespace savedruns;
    if (const char* phase = std::getenv(kPhase))
    {
        // A run of its own on the store the player uses, the file its environment names (the
        // folder the parent chose), not the test program's private one.
        apple::SetUserDefaultsPath(apple::DefaultUserDefaultsPath());
        if (std::string(phase) == "save")
            SaveProgress();
        else
            std::fputs(ReadProgress().c_str(), stdout);
        std::fflush(stdout);
        return;
    }

    TemporaryDirectory folder;
    ASSERT_FALSE(folder.path.empty());
    const ormel::support::ProgramRun saved = RunPhase(folder.path, "save");
    ASSERT_EQ(saved.status, 0) << saved.output;
    const std::map<std::string, std::string> expected = {
        {"coins", "4321"},       {"diamonds", "77"},  {"wheels-owned", "1"}, {"chassis-owned", "1"},
        {"chassis", "CHS-003"},  {"wheels", "WHL-004"}, {"speed", "5"},       {"acceleration", "7"},
        {"turbo", "11"},         {"driver", "Tobrin"}, {"name", "Ada"},      {"pieces", "6"},
        {"unlocks", "2"},        {"terms", "1"}};
    const ormel::support::ProgramRun read = RunPhase(folder.path, "read");
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(SavedLines(read.output), expected) << read.output;

    // One sealed value damaged in the file: the coins' line (under its hashed key) keeps its
    // form but no longer opens.
    const std::string file = folder.path + "/config/ormel/UserDefaults";
    std::ifstream in(file);
    ASSERT_TRUE(in.good()) << file;
    const std::string hashed = savedruns::U(Game::CryptoPlayerPrefs::hashedKey(savedruns::S("Money")));
    std::string text, line;
    int damaged = 0;
    while (std::getline(in, line))
    {
        const size_t first = line.find('\t');
        const size_t last = line.rfind('\t');
        if (first != std::string::npos && last > first && line.substr(first + 1, last - first - 1) == hashed)
        {
            line = line.substr(0, last + 1) + "AAAAAAAAAAAAAAAAAAAAAA==";
            ++damaged;
        }
        text += line + "\n";
    }
    in.close();
    ASSERT_EQ(damaged, 1) << "the coins' entry in " << file;
    std::ofstream(file, std::ios::trunc) << text;

    const ormel::support::ProgramRun after = RunPhase(folder.path, "read");
    ASSERT_EQ(after.status, 0) << after.output;
    std::map<std::string, std::string> rest = expected;
    rest["coins"] = "1000";
    EXPECT_EQ(SavedLines(after.output), rest) << after.output;
    EXPECT_NE(after.output.find("CryptoPlayerPrefs.GetInt: the saved value of Money could not be read; the default is used"),
              std::string::npos)
        << after.output;
}
} // namespace garagetest
