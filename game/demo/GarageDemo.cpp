/*
 * Writes a small saved garage state and then builds the kart from it. The split matters: Awake
 * stores the parts and the driver before Start reads them back through the loading calls.
 */
#include "game/demo/GarageDemo.h"

#include "game/garage/CustomizeVehicle.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/StackFrames.h"

namespace Demo
{
void GarageDemo::Awake()
{
    BREVIX_FRAME(GarageDemo, "Awake");
    Game::GhostPrefs::SetInt(brevix::Intern(u"CHS-002"), 1);
    // Owning a part and fitting it are separate entries: the part's code holds 1, while MyChasis
    // names the one in use.
    Game::GhostPrefs::SetString(brevix::Intern(u"MyChasis"), brevix::Intern(u"CHS-002"));
    Game::GhostPrefs::SetInt(brevix::Intern(u"Pimbrook"), 1);
}

void GarageDemo::Start()
{
    BREVIX_FRAME(GarageDemo, "Start");
    // Without a kart there is nothing to assemble, yet the values saved on waking remain.
    if (Kart == nullptr)
        return;
    Game::CustomizeVehicle::LoadCustom(Kart, true);
    Game::RaceCharracterSelection::LoadCharracter(Kart, nullptr);
}

BREVIX_DEFINE_CLASS(GarageDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "GarageDemo",
                    brevix::kTypePublic)
{
    using Self = GarageDemo;
    d.AddField("Kart", &Self::Kart);
    d.AddMethod<&Self::Awake>("Awake", brevix::kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
}
} // namespace Demo
