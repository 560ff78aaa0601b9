#include "game/online/GameCenterController.h"

#include "game/GameScripts.h"
#include "game/online/GameCenterBinding.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace
{
OrmelEngine::InternalCallSlot<void(int32_t, int32_t, int32_t)> s_SaveTournamentProgress(
    "__Internal::GameServiceSaveTournamentProgress(System.Int32,System.Int32,System.Int32)");
} // namespace

void GameCenterController::SaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won)
{
    s_SaveTournamentProgress.Get()(gameCenterID, circuits, won);
}

void GameCenterController::SendRanking(int32_t score)
{
    if (GameCenterBinding::isPlayerAuthenticated())
        GameCenterBinding::reportScore(score, brevix::Intern(u"com.tressvik.wobbet.stars"));
}

BREVIX_DEFINE_CLASS(GameCenterController, brevix::Object, kGameImage, "", "GameCenterController", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&GameCenterController::SaveTournamentProgress>("SaveTournamentProgress", kMethodPublic,
                                                               {"gameCenterID", "circuits", "won"});
    d.AddMethod<&GameCenterController::SendRanking>("SendRanking", kMethodPublic, {"score"});
}
} // namespace Game
