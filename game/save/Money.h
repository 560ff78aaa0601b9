#pragma once
// The wallet: the player's coins and diamonds, each a saved value that is also written to the
// cloud key-value store, and the big-bank achievement that the coin balance advances.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct Money : brevix::Object
{
    // The game service's identifier of the big-bank achievement.
    static constexpr const char16_t* kBigBank = u"com.tressvik.wobbet.bigbank";
    // The balance at which the achievement is complete.
    static constexpr int32_t kBigBankCoins = 10000;

    // Saved under "Money"; 1000 on a fresh installation.
    static int32_t get_GameMoney();
    // Saves the balance and writes it to the cloud store.
    static void set_GameMoney(int32_t value);
    // Saved under "Diamonds"; 50 on a fresh installation.
    static int32_t get_GameDiamonds();
    static void set_GameDiamonds(int32_t value);
    // While a player is signed in to the game service: the coin balance's share of
    // kBigBankCoins, in percent (at most 100), reported as the big-bank progress.
    static void MoneyAchievement();
    BREVIX_CLASS(Money)
};
} // namespace Game
