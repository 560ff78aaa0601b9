#include "game/save/Money.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/online/GameCenterBinding.h"
#include "game/save/CloudStorage.h"
#include "game/save/GhostPrefs.h"

namespace Game
{
namespace
{
constexpr int32_t kFreshCoins = 1000;
constexpr int32_t kFreshDiamonds = 50;

void Store(const char16_t* key, int32_t value)
{
    GhostPrefs::SetInt(brevix::Intern(key), value);
    CloudStorage::SetInt(brevix::Intern(key), value);
}
} // namespace

int32_t Money::get_GameMoney() { return GhostPrefs::GetInt(brevix::Intern(u"Money"), kFreshCoins); }

void Money::set_GameMoney(int32_t value) { Store(u"Money", value); }

int32_t Money::get_GameDiamonds() { return GhostPrefs::GetInt(brevix::Intern(u"Diamonds"), kFreshDiamonds); }

void Money::set_GameDiamonds(int32_t value) { Store(u"Diamonds", value); }

void Money::MoneyAchievement()
{
    if (!GameCenterBinding::isPlayerAuthenticated())
        return;
    int32_t coins = std::clamp(get_GameMoney(), 0, kBigBankCoins);
    GameCenterBinding::reportAchievement(brevix::Intern(kBigBank), (float)coins / (float)kBigBankCoins * 100.0f);
}

BREVIX_DEFINE_CLASS(Money, brevix::Object, kGameImage, "", "Money", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Money::get_GameMoney>("get_GameMoney", kProperty);
    d.AddMethod<&Money::set_GameMoney>("set_GameMoney", kProperty, {"value"});
    d.AddMethod<&Money::get_GameDiamonds>("get_GameDiamonds", kProperty);
    d.AddMethod<&Money::set_GameDiamonds>("set_GameDiamonds", kProperty, {"value"});
    d.AddMethod<&Money::MoneyAchievement>("MoneyAchievement");
}
} // namespace Game
