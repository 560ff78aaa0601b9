/*
 * Opens the garage's customisation screens on a fixed set of owned parts, stats and diamonds.
 * Awake first writes the saved values, then the main UI manager's static manager and zone, and
 * last runs the Setup calls that may depend on both; Start writes the balances into the header.
 * Every stored reference is required, as each passes through NotNull.
 */
#include "game/demo/CustomisationDemo.h"

#include "game/frontend/AnimationsManager.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/UICustomize.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"

namespace Demo
{
void CustomisationDemo::Awake()
{
    BREVIX_FRAME(CustomisationDemo, "Awake");
    using Game::CryptoPlayerPrefs;
    // A part's own code is the key, and 1 marks it as owned.
    CryptoPlayerPrefs::SetInt(brevix::Intern(u"WHL-002"), 1);
    // The keys are deleted rather than given a value: with no fitted part stored, the kart is left
    // with its default ones, even if an earlier run had fitted others.
    for (const char16_t* key : {u"MyWheels", u"MyChasis", u"MyEscape"})
        CryptoPlayerPrefs::DeleteKey(brevix::Intern(key));
    Game::UpgradeStats::set_statAcc(kStartAcc);
    Game::UpgradeStats::set_statSpeed(kStartSpeed);
    Game::UpgradeStats::set_statTurbo(kStartTurbo);
    Game::Money::set_GameDiamonds(kStartDiamonds);
    Game::UIManager::uiManager = manager;
    Game::UIManager::UIZone = Game::Zone::Vehicle;
    brevix::NotNull(zones)->Setup();
    brevix::NotNull(purchase)->Setup(0.0f);
    brevix::NotNull(garage)->Setup();
    brevix::NotNull(stats)->Setup();
}

void CustomisationDemo::Start()
{
    BREVIX_FRAME(CustomisationDemo, "Start");
    brevix::NotNull(manager)->ShowEconomy();
}

BREVIX_DEFINE_CLASS(CustomisationDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CustomisationDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CustomisationDemo;
    d.AddField("manager", &Self::manager);
    d.AddField("garage", &Self::garage);
    d.AddField("stats", &Self::stats);
    d.AddField("purchase", &Self::purchase);
    d.AddField("zones", &Self::zones);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
}
} // namespace Demo
