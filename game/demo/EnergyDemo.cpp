/*
 * Starts the energy screens from fixed saved values, so that each run begins alike. Awake stores
 * the values and makes the manager current before it sets up the pop-ups and the banner; Start
 * then writes the balances into the two labels. The pop-ups and the banner are optional, and a
 * scene may leave them out.
 */
#include "game/demo/EnergyDemo.h"

#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Demo
{
void EnergyDemo::Awake()
{
    BREVIX_FRAME(EnergyDemo, "Awake");
    Game::CryptoPlayerPrefs::SetInt(brevix::Intern(u"Health"), kStartHealth);
    // The repair flag and its stored time are cleared together, so that no repair from an earlier
    // run carries on.
    Game::CryptoPlayerPrefs::SetInt(brevix::Intern(u"InRepair"), 0);
    Game::CryptoPlayerPrefs::DeleteKey(brevix::Intern(u"RepairTime"));
    Game::Money::set_GameDiamonds(kStartDiamonds);
    Game::IM::Manager = manager;
    if (OrmelEngine::Object::op_Implicit(message))
    {
        message->SetUp();
        // Hidden only after its SetUp, so the pop-up is prepared while its object is still in the
        // state the scene gave it.
        message->get_gameObject()->SetActive(false);
    }
    if (OrmelEngine::Object::op_Implicit(banner))
        banner->Setup();
    if (OrmelEngine::Object::op_Implicit(mainMessage))
    {
        // The main message needs a UIPopUp on the same game object, and that part is set up before
        // the message itself. NotNull makes a missing one an error here, unlike a missing message,
        // which is skipped.
        brevix::NotNull(mainMessage->GetComponent<Game::UIPopUp>())->Setup(0.0f);
        mainMessage->Setup();
    }
}

void EnergyDemo::Start()
{
    BREVIX_FRAME(EnergyDemo, "Start");
    Game::Money::HeaderMoney(coins);
    Game::Money::HeaderDiamonds(diamonds);
}

BREVIX_DEFINE_CLASS(EnergyDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "EnergyDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EnergyDemo;
    d.AddField("manager", &Self::manager);
    d.AddField("message", &Self::message);
    d.AddField("banner", &Self::banner);
    d.AddField("mainMessage", &Self::mainMessage);
    d.AddField("coins", &Self::coins);
    d.AddField("diamonds", &Self::diamonds);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
}
} // namespace Demo
