/*
 * Holds the player's coins and diamonds, formats them for the header texts and reports progress on
 * the coin achievement. Balances are read cloud first through SavedKeys and written to both the
 * encrypted preferences and the cloud store, capped at a maximum in each direction. Setting the
 * coins also runs MoneyAchievement, which reads the new balance back, so the store must come
 * before it. Diamonds have no such step.
 */
#include "game/save/Money.h"

#include <algorithm>
#include <string>

#include "game/GameScripts.h"
#include "game/online/GameCenterBinding.h"
#include "game/online/GameCenterController.h"
#include "game/save/CloudStorage.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
namespace walletdetail
{
// The balance through the one cloud-first read; a cloud value above what is ever stored is
// held to it.
int32_t Balance(const char16_t* name, int32_t most)
{
    return std::min(SavedKeys::ReadInt(brevix::Intern(name)), most);
}

// Caps the value from above only, so a negative balance is stored as it is. Both stores get the
// same capped number, which keeps a later cloud-first read in line with the local one.
void Store(const char16_t* name, int32_t value, int32_t most)
{
    brevix::String* key = brevix::Intern(name);
    int32_t v = value < most ? value : most;
    CryptoPlayerPrefs::SetInt(key, v);
    CloudStorage::SetInt(key, v);
}

// Only a saved 1 counts as set; 0 or 2 reads as false.
bool Flag(const char16_t* name) { return SavedKeys::ReadInt(brevix::Intern(name)) == 1; }
} // namespace walletdetail

int32_t Money::get_GameMoney() { return walletdetail::Balance(u"Money", MAX_MONEY); }

void Money::set_GameMoney(int32_t value)
{
    walletdetail::Store(u"Money", value, MAX_MONEY);
    // Must follow the store, because the achievement is worked out from get_GameMoney and not from
    // value.
    MoneyAchievement();
}

int32_t Money::get_GameDiamonds()
{
    return walletdetail::Balance(u"Diamonds", MAX_DIAMONDS);
}

void Money::set_GameDiamonds(int32_t value) { walletdetail::Store(u"Diamonds", value, MAX_DIAMONDS); }

void Money::PrepareWallet()
{
    // In a fresh save, which holds neither balance yet, their first writes take the store
    // entries made here.
    CryptoPlayerPrefs::PrepareCipher(brevix::Intern(u"Money"));
    CryptoPlayerPrefs::PrepareCipher(brevix::Intern(u"Diamonds"));
}

bool Money::get_DoubleCoins() { return walletdetail::Flag(u"DoubleCoins"); }

bool Money::get_DoubleDiamonds() { return walletdetail::Flag(u"DoubleDiamonds"); }

// Read from the encrypted preferences alone, unlike the flags above, and written there alone by
// its setter.
bool Money::get_BigBankRevelated() { return CryptoPlayerPrefs::GetInt(brevix::Intern(u"BigBankRevelated"), 0) == 1; }

void Money::set_BigBankRevelated(bool value)
{
    CryptoPlayerPrefs::SetInt(brevix::Intern(u"BigBankRevelated"), value ? 1 : 0);
}

// Pads with zeros on the left: 1234 becomes "0001234", -50 becomes "-0000050", and 12345678 keeps
// its eight digits.
brevix::String* Money::Header(int32_t balance)
{
    // At least seven digits; a negative balance keeps its sign in front of them.
    int64_t magnitude = balance < 0 ? -static_cast<int64_t>(balance) : balance;
    // The magnitude is 64-bit because the lowest int32, -2147483648, has no positive counterpart
    // in 32 bits.
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 7)
        digits.insert(0, 7 - digits.size(), '0');
    return brevix::NewStringUtf8((balance < 0 ? "-" : "") + digits);
}

void Money::HeaderMoney(UILabel* label) { label->set_text(Header(get_GameMoney())); }

void Money::HeaderMoney(OrmelEngine::TextMesh* text) { text->set_text(Header(get_GameMoney())); }

void Money::HeaderDiamonds(UILabel* label) { label->set_text(Header(get_GameDiamonds())); }

void Money::HeaderDiamonds(OrmelEngine::TextMesh* text) { text->set_text(Header(get_GameDiamonds())); }

// Reports the coin achievement as a percentage of kBigBankCoins, and only when it has grown.
// Nothing is sent for a player who is not signed in, before the achievement list is filled, or
// once the achievement is complete by the reported figure or the saved flag.
void Money::MoneyAchievement()
{
    if (!GameCenterBinding::isPlayerAuthenticated())
        return;
    // The reported percentage is compared below, so without a list there is nothing to measure
    // progress against.
    if (GameCenterController::achievementList == nullptr || GameCenterController::achievementList->get_Count() == 0)
        return;
    float reported = GameCenterController::getAchievementPercent(brevix::Intern(kBigBank));
    if (reported >= 100.0f || get_BigBankRevelated())
        return;
    // Capped so that the percentage stops at 100: half the coins give 50, and the full number or
    // more gives a quotient of exactly 1 and so exactly 100, which the test at the end relies on.
    int32_t coins = std::min(get_GameMoney(), kBigBankCoins);
    float percent = static_cast<float>(coins) / static_cast<float>(kBigBankCoins) * 100.0f;
    // An equal or lower percentage ends here, so spending coins never sends a smaller figure, and
    // a negative balance does not get past a reported 0.
    if (!(percent > reported))
        return;
    GameCenterBinding::reportAchievement(brevix::Intern(kBigBank), percent);
    // The saved flag ends later calls early, even while the list still shows the older percentage.
    if (percent >= 100.0f)
        set_BigBankRevelated(true);
}

BREVIX_DEFINE_CLASS(Money, brevix::Object, kGameImage, "", "Money", brevix::kTypePublic)
{
    using namespace brevix;
    // The accessors carry the special-name flag, which marks them as property accessors and not
    // ordinary methods.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Money::get_GameMoney>("get_GameMoney", kProperty);
    d.AddMethod<&Money::set_GameMoney>("set_GameMoney", kProperty, {"value"});
    d.AddMethod<&Money::get_GameDiamonds>("get_GameDiamonds", kProperty);
    d.AddMethod<&Money::set_GameDiamonds>("set_GameDiamonds", kProperty, {"value"});
    d.AddMethod<&Money::get_DoubleCoins>("get_DoubleCoins", kProperty);
    d.AddMethod<&Money::get_DoubleDiamonds>("get_DoubleDiamonds", kProperty);
    d.AddMethod<&Money::get_BigBankRevelated>("get_BigBankRevelated", kProperty);
    d.AddMethod<&Money::set_BigBankRevelated>("set_BigBankRevelated", kProperty, {"value"});
    // Each header method has a form for UILabel and one for TextMesh, so the cast names the
    // parameter type meant.
    d.AddMethod<static_cast<void (*)(UILabel*)>(&Money::HeaderMoney)>("HeaderMoney", kMethodPublic, {"label"});
    d.AddMethod<static_cast<void (*)(OrmelEngine::TextMesh*)>(&Money::HeaderMoney)>("HeaderMoney", kMethodPublic,
                                                                                  {"text"});
    d.AddMethod<static_cast<void (*)(UILabel*)>(&Money::HeaderDiamonds)>("HeaderDiamonds", kMethodPublic, {"label"});
    d.AddMethod<static_cast<void (*)(OrmelEngine::TextMesh*)>(&Money::HeaderDiamonds)>("HeaderDiamonds",
                                                                                     kMethodPublic, {"text"});
    d.AddMethod<&Money::MoneyAchievement>("MoneyAchievement");
}
} // namespace Game
