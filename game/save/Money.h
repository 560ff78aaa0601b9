#pragma once
// The wallet: the player's coins and diamonds, each a saved value that is also written to the
// cloud key-value store, the two flags that double what races pay out, the seven-digit headers
// of the screens that show the balances, and the big-bank achievement that the coin balance
// advances. Nothing is kept in memory: every read goes to the saved values (cloud first while
// the store is synchronised, the larger balance winning).
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct TextMesh;
}

namespace Game
{
struct UILabel;

struct Money : brevix::Object
{
    static constexpr int32_t MAX_MONEY = 9999999;
    static constexpr int32_t MAX_DIAMONDS = 9999999;
    // The game service's identifier of the big-bank achievement.
    static constexpr const char16_t* kBigBank = u"com.tressvik.wobbet.bigbank";
    // The balance at which the achievement is complete.
    static constexpr int32_t kBigBankCoins = 10000;

    // Saved under "Money"; 1000 on a fresh installation. A cloud balance counts at most
    // MAX_MONEY, so an edited store cannot lift the balance past what a setter could write.
    static int32_t get_GameMoney();
    // Saves the balance (at most MAX_MONEY), writes it to the cloud store and reports the
    // big-bank progress.
    static void set_GameMoney(int32_t value);
    // Saved under "Diamonds"; 50 on a fresh installation.
    static int32_t get_GameDiamonds();
    // Derives the ciphers of both balances, which a race writes as the player's kart takes
    // coins and diamonds: the first pick-up's write would otherwise derive its cipher in its frame.
    static void PrepareWallet();
    static void set_GameDiamonds(int32_t value);
    // While syncing the cloud's value alone decides (absent reads as off).
    static bool get_DoubleCoins();
    static bool get_DoubleDiamonds();
    // Local only.
    static bool get_BigBankRevelated();
    static void set_BigBankRevelated(bool value);
    // The balance in the form "0000000".
    static brevix::String* Header(int32_t balance);
    static void HeaderMoney(UILabel* label);
    static void HeaderMoney(OrmelEngine::TextMesh* text);
    static void HeaderDiamonds(UILabel* label);
    static void HeaderDiamonds(OrmelEngine::TextMesh* text);
    // While a player is signed in and the service has delivered the achievements: the coin
    // balance's share of kBigBankCoins, in percent, when above what the service holds; once at
    // 100 the flag "BigBankRevelated" keeps it from being reported again.
    static void MoneyAchievement();
    BREVIX_CLASS(Money)
};
} // namespace Game
