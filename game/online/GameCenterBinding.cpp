#include "game/online/GameCenterBinding.h"

#include "game/GameScripts.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace
{
OrmelEngine::InternalCallSlot<bool()> s_IsPlayerAuthenticated("__Internal::GameServiceIsPlayerAuthenticated()");
OrmelEngine::InternalCallSlot<void(brevix::String*, float)> s_ReportAchievement(
    "__Internal::GameServiceReportAchievement(System.String,System.Single)");
} // namespace

bool GameCenterBinding::isPlayerAuthenticated() { return s_IsPlayerAuthenticated.Get()(); }

void GameCenterBinding::reportAchievement(brevix::String* identifier, float percent)
{
    s_ReportAchievement.Get()(identifier, percent);
}

BREVIX_DEFINE_CLASS(GameCenterBinding, brevix::Object, kGameImage, "", "GameCenterBinding", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&GameCenterBinding::isPlayerAuthenticated>("isPlayerAuthenticated", kMethodPublic);
    d.AddMethod<&GameCenterBinding::reportAchievement>("reportAchievement", kMethodPublic, {"identifier", "percent"});
}
} // namespace Game
