// The wallet's writes and reads as a race makes them at every pick-up, counted: a prepared key
// takes nothing from the C heap or the collector once it has been written, and reads back what
// was written.
#include <gc.h>

#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "support/HeapAllocationCounter.h"
#include "tests/game/save/SaveTestSupport.h"

namespace savetest
{
namespace
{
using Game::CryptoPlayerPrefs;
using Game::GhostPrefs;
using Game::Money;

// What a coin, a diamond and the turbo offer do with the wallet's saved values
// (Car::OnTriggerEnter, CheckMilestones, TurboButton): the balances read, written, written again
// through the ghost's preferences and read back, a milestone's flag looked up. The coin's write
// is Money::set_GameMoney's save without the big-bank check that follows it, which asks the game
// service (whose stand-in records every call).
void PickUps(int32_t coins)
{
    CryptoPlayerPrefs::SetInt(brevix::Intern(u"Money"), Money::get_GameMoney() + 2 * coins);
    GhostPrefs::SetInt(brevix::Intern(u"Money"), Money::get_GameMoney());
    GhostPrefs::GetInt(brevix::Intern(u"M10000"), 0);
    Money::set_GameDiamonds(Money::get_GameDiamonds() + 2);
    Money::get_GameDiamonds();
}
} // namespace

TEST_F(SaveTest, APreparedWalletsWritesAndReadsAllocateNothingAfterTheFirstWriteOfEachKey)
{
    for (bool xorMode : {true, false})
    {
        SCOPED_TRACE(xorMode ? "both modes" : "encryption alone");
        OrmelEngine::PlayerPrefs::DeleteAll();
        CryptoPlayerPrefs::useXor(xorMode);
        Money::PrepareWallet();
        // The first write of each key enters it in the store and makes what it keeps.
        PickUps(0);
        const int64_t heap = ThreadHeapAllocationCount();
        const size_t collector = GC_get_total_bytes();
        // Balances from four digits to seven.
        for (int32_t round = 0; round < 60; ++round)
            PickUps(round < 30 ? 1 : 150000);
        EXPECT_EQ(0, ThreadHeapAllocationCount() - heap);
        EXPECT_EQ(0u, GC_get_total_bytes() - collector);
        EXPECT_EQ(1000 + 60 + 30 * 300000, Money::get_GameMoney());
        EXPECT_EQ(50 + 2 + 120, Money::get_GameDiamonds());
        // What was written reads back through the store's text, not only what was kept.
        Game::CryptoPlayerPrefs::sealedInts = nullptr;
        EXPECT_EQ(1000 + 60 + 30 * 300000, Money::get_GameMoney());
        EXPECT_EQ(50 + 2 + 120, Money::get_GameDiamonds());
    }
}
TEST_F(SaveTest, AFreshSavesFirstWalletWritesTakeTheStoreEntriesThePreparedWalletMade)
{
    // What a process does once whatever the save holds (names interned, ciphers derived, the
    // kept texts made) is done by a first race.
    OrmelEngine::PlayerPrefs::DeleteAll();
    Money::PrepareWallet();
    PickUps(0);
    // A fresh save: neither balance is held, and preparing the wallet stores nothing.
    OrmelEngine::PlayerPrefs::DeleteAll();
    Money::PrepareWallet();
    for (const char16_t* key : {u"Money", u"Diamonds"})
        EXPECT_FALSE(OrmelEngine::PlayerPrefs::HasKey(CryptoPlayerPrefs::hashedKey(brevix::Intern(key))));
    // The race's set-up then saves the kart's parts, keys new to a fresh save too; the entries
    // made for the balances stay theirs.
    for (const char16_t* part : {u"MyChasis", u"MyEscape", u"MyWheels"})
        GhostPrefs::SetString(brevix::Intern(part), brevix::Intern(u"PART-001"));
    const int64_t heap = ThreadHeapAllocationCount();
    PickUps(1);
    EXPECT_EQ(0, ThreadHeapAllocationCount() - heap);
    EXPECT_EQ(1000 + 2, Money::get_GameMoney());
    EXPECT_EQ(50 + 2, Money::get_GameDiamonds());
    Game::CryptoPlayerPrefs::sealedInts = nullptr;
    EXPECT_EQ(1000 + 2, Money::get_GameMoney());
    EXPECT_EQ(50 + 2, Money::get_GameDiamonds());
}
} // namespace savetest
