#include "game/online/GameCenterController.h"

#include "game/GameScripts.h"
#include "game/online/GameCenterBinding.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace
{
OrmelEngine::InternalCallSlot<void(int32_t, int32_t, int32_t)> s_SaveTournamentProgress(
    "__Internal::GameServiceSaveTournamentProgress(System.Int32,System.Int32,System.Int32)");
} // namespace

brevix::List<GameCenterAchievement*>* GameCenterController::achievementList = nullptr;
brevix::List<brevix::Object*>* GameCenterController::scoresList = nullptr;

void GameCenterController::SaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won)
{
    s_SaveTournamentProgress.Get()(gameCenterID, circuits, won);
}

void GameCenterController::SendRanking(int32_t score)
{
    if (GameCenterBinding::isPlayerAuthenticated())
        GameCenterBinding::reportScore(score, brevix::Intern(u"com.tressvik.wobbet.stars"));
}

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

void GameCenterController::LoadAchievements(brevix::List<GameCenterAchievement*>* achievements)
{
    achievementList = achievements;
}

void GameCenterController::LoadScoresForPlayer(brevix::List<brevix::Object*>* scores)
{
    scoresList = scores;
}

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

BREVIX_DEFINE_CLASS(GameCenterController, brevix::Object, kGameImage, "", "GameCenterController", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&GameCenterController::SaveTournamentProgress>("SaveTournamentProgress", kMethodPublic,
                                                               {"gameCenterID", "circuits", "won"});
    d.AddMethod<&GameCenterController::SendRanking>("SendRanking", kMethodPublic, {"score"});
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
