/*
 * Turns game progress into percents and hands them to GameCenterBinding, which passes them to the
 * game service. The achievement reports first compare the new percent with the record kept in
 * achievementList, so what they send depends on LoadAchievements having run; without a list the
 * kept percent counts as 0. Nothing here writes a sent percent back into that list. The end
 * describes both classes to the script runtime by name.
 */
#include "game/online/GameCenterController.h"

#include <string>

#include "game/GameScripts.h"
#include "game/online/GameCenterBinding.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace gamecentercontroller_detail
{
// The common rule of the achievement reports: signed in, not complete, and only forward.
void Report(const char16_t* identifier, float percent)
{
    if (!GameCenterBinding::isPlayerAuthenticated())
        return;
    brevix::String* id = brevix::Intern(identifier);
    // With no list loaded this is 0, so a percent above 0 goes out even if the service already
    // holds a higher one. A percent of 0 is dropped, since 0 is not above 0.
    float current = GameCenterController::getAchievementPercent(id);
    if (current >= 100.0f || percent <= current)
        return;
    GameCenterBinding::reportAchievement(id, percent);
}

// The share of done in total as a percent; false for a total of none or more done than there
// are.
bool Share(int32_t done, int32_t total, float& percent)
{
    // Tested before the division, so a total of 0 never reaches it. On false, percent is left as
    // the caller set it.
    if (total <= 0 || done > total)
        return false;
    // Both counts become floats first, because integer division would give 0 for any unfinished
    // share: 3 of 4 gives 0.75 and then 75.
    percent = static_cast<float>(done) / static_cast<float>(total) * 100.0f;
    return true;
}

// What each part kind adds to the creative achievement, in the kinds' order CHS, WHL, ESC.
constexpr float kCreativeShares[] = {35.0f, 33.0f, 32.0f};
} // namespace gamecentercontroller_detail

namespace gcc = gamecentercontroller_detail;

brevix::List<GameCenterAchievement*>* GameCenterController::achievementList = nullptr;
brevix::List<brevix::Object*>* GameCenterController::scoresList = nullptr;

void GameCenterController::CollectorAchievement()
{
    if (!GameCenterBinding::isPlayerAuthenticated())
        return;
    // With nothing saved the default of 9 gives 9 / 96 * 100 = 9.375, so the first report is
    // already above 0.
    int32_t collected = GhostPrefs::GetInt(brevix::Intern(u"Collected"), 9);
    gcc::Report(u"com.tressvik.wobbet.collector", static_cast<float>(collected) / 96.0f * 100.0f);
}

// The kept percent serves as the record of which kinds were counted: 35, 33, 32 and their pair
// sums 68, 67 and 65 all differ. Changed shares must keep these six values distinct and the three
// must still add up to 100.
void GameCenterController::CustomAchievement(brevix::String* kind)
{
    if (!GameCenterBinding::isPlayerAuthenticated())
        return;
    const char16_t* id = u"com.tressvik.wobbet.creative";
    int index = -1;
    // A null kind skips the loop and leaves index at -1, so it is treated like an unknown one.
    for (int i = 0; i < 3 && kind != nullptr; ++i)
        if (kind->View() == std::u16string_view(i == 0 ? u"CHS" : i == 1 ? u"WHL" : u"ESC"))
            index = i;
    // Report would drop a percent of 0, so the binding is called directly here, with the check for
    // a completed achievement repeated.
    if (index < 0)
    {
        // The one report that is not forward: a kind of no part reports 0.
        if (getAchievementPercent(brevix::Intern(id)) < 100.0f)
            GameCenterBinding::reportAchievement(brevix::Intern(id), 0.0f);
        return;
    }
    float own = gcc::kCreativeShares[index];
    // The other two kinds, taken by wrapping round the table: for "WHL" (index 1) first is 32 and
    // second is 35.
    float first = gcc::kCreativeShares[(index + 1) % 3];
    float second = gcc::kCreativeShares[(index + 2) % 3];
    float current = getAchievementPercent(brevix::Intern(id));
    // With 35 kept, "WHL" matches second and gives 68; with 68 kept, "ESC" matches first + second
    // and gives 100. A kind already counted matches no case, as "CHS" at 35 or 68, and gives -1.
    // Comparing floats with == works because small whole numbers are held exactly.
    float next = current == 0.0f              ? own
                 : current == first           ? first + own
                 : current == second          ? second + own
                 : current == first + second  ? 100.0f
                                              : -1.0f;
    if (next > 0.0f)
        gcc::Report(id, next);
}

// Total comes before done here, the reverse of ChampionAchievement and Share. Both are integers,
// so swapped arguments would still compile.
void GameCenterController::SaveTournamentProgress(int32_t number, int32_t total, int32_t done)
{
    float percent = 0.0f;
    if (!gcc::Share(done, total, percent))
        return;
    std::u16string id = u"com.tressvik.wobbet.perfecttournament";
    // to_string yields only ASCII digits and a minus sign, so each char widens directly to one
    // UTF-16 unit; number 3 ends the identifier in "3".
    for (char c : std::to_string(number))
        id += static_cast<char16_t>(c);
    gcc::Report(id.c_str(), percent);
}

void GameCenterController::ChampionAchievement(int32_t done, int32_t total)
{
    float percent = 0.0f;
    if (gcc::Share(done, total, percent))
        gcc::Report(u"com.tressvik.wobbet.champion", percent);
}

// Unlike the achievement reports, the score is sent without comparing it with an earlier one.
void GameCenterController::SendRanking(int32_t score)
{
    if (GameCenterBinding::isPlayerAuthenticated())
        GameCenterBinding::reportScore(score, brevix::Intern(u"com.tressvik.wobbet.stars"));
}

void GameCenterController::ShowLeaderboard()
{
    GameCenterBinding::showLeaderboardWithTimeScope(GameCenterLeaderboardTimeScope::AllTime);
}

// A linear search in which the first matching record wins and null entries are skipped. A result
// of 0 does not tell an unknown achievement from one not begun.
float GameCenterController::getAchievementPercent(brevix::String* identifier)
{
    if (achievementList == nullptr)
        return 0.0f;
    for (int32_t i = 0; i < achievementList->get_Count(); ++i)
    {
        GameCenterAchievement* record = achievementList->get_Item(i);
        if (record != nullptr && brevix::Strings::Equals(record->identifier, identifier))
            return record->percentComplete;
    }
    return 0.0f;
}

// Keeps the caller's list itself, not a copy, and replaces the former one whole. Passing null
// makes every achievement read as 0 again.
void GameCenterController::LoadAchievements(brevix::List<GameCenterAchievement*>* achievements)
{
    achievementList = achievements;
}

void GameCenterController::LoadScoresForPlayer(brevix::List<brevix::Object*>* scores)
{
    scoresList = scores;
}

// Only starts the request; achievementList stays as it is until LoadAchievements is called with
// the answer.
void GameCenterController::ReloadAchievements()
{
    GameCenterBinding::getAchievements();
}

void GameCenterController::RetrieveScoresForPlayer()
{
    GameCenterBinding::retrieveScoresForPlayerId(GameCenterBinding::playerIdentifier());
}

void GameCenterController::LoadScoresForPlayerAgain()
{
    RetrieveScoresForPlayer();
}

BREVIX_DEFINE_CLASS(GameCenterAchievement, brevix::Object, kGameImage, "", "GameCenterAchievement",
                    brevix::kTypePublic)
{
    d.AddField("identifier", &GameCenterAchievement::identifier);
    d.AddField("percentComplete", &GameCenterAchievement::percentComplete);
    d.AddField("completed", &GameCenterAchievement::completed);
}

// The strings are the names under which the runtime knows the members, so renaming a C++ method
// leaves its script name unchanged until the string is edited too.
BREVIX_DEFINE_CLASS(GameCenterController, brevix::Object, kGameImage, "", "GameCenterController", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&GameCenterController::CollectorAchievement>("CollectorAchievement");
    d.AddMethod<&GameCenterController::CustomAchievement>("CustomAchievement", kMethodPublic, {"kind"});
    d.AddMethod<&GameCenterController::SaveTournamentProgress>("SaveTournamentProgress", kMethodPublic,
                                                               {"number", "total", "done"});
    d.AddMethod<&GameCenterController::ChampionAchievement>("ChampionAchievement", kMethodPublic, {"done", "total"});
    d.AddMethod<&GameCenterController::SendRanking>("SendRanking", kMethodPublic, {"score"});
    d.AddMethod<&GameCenterController::ShowLeaderboard>("ShowLeaderboard");
    d.AddStaticField("achievementList", &GameCenterController::achievementList);
    d.AddStaticField("scoresList", &GameCenterController::scoresList);
    d.AddMethod<&GameCenterController::getAchievementPercent>("getAchievementPercent", kMethodPublic, {"identifier"});
    d.AddMethod<&GameCenterController::LoadAchievements>("LoadAchievements", kMethodPublic, {"achievements"});
    d.AddMethod<&GameCenterController::LoadScoresForPlayer>("LoadScoresForPlayer", kMethodPublic, {"scores"});
    d.AddMethod<&GameCenterController::ReloadAchievements>("ReloadAchievements");
    d.AddMethod<&GameCenterController::RetrieveScoresForPlayer>("RetrieveScoresForPlayer");
    d.AddMethod<&GameCenterController::LoadScoresForPlayerAgain>("LoadScoresForPlayerAgain");
}
} // namespace Game
