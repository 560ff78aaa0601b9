/*
 * Awake writes four part keys to the preferences, and Start has the customizer fit the karts. The
 * engine runs Awake before Start, so the parts are already saved by then.
 */
#include "game/demo/HubGarageDemo.h"

#include "game/garage/CustomizeVehicle.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/StackFrames.h"

namespace Demo
{
void HubGarageDemo::Awake()
{
    BREVIX_FRAME(HubGarageDemo, "Awake");
    for (const char16_t* part : {u"CHS-001", u"WHL-001", u"WHL-002", u"ESC-001"})
        Game::GhostPrefs::SetInt(brevix::Intern(part), 1);
}

void HubGarageDemo::Start()
{
    BREVIX_FRAME(HubGarageDemo, "Start");
    if (Line == nullptr)
        return;
    // Counting from 1 leaves out child 0: a line of four visits children 1, 2 and 3. A slot
    // without a child of its own is passed over, since it has no kart to hand on.
    for (int32_t i = 1; i < Line->get_childCount(); ++i)
        if (Line->GetChild(i)->get_childCount() > 0)
            Game::CustomizeVehicle::LoadCustom(Line->GetChild(i)->GetChild(0), false);
}

BREVIX_DEFINE_CLASS(HubGarageDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "HubGarageDemo",
                    brevix::kTypePublic)
{
    using Self = HubGarageDemo;
    d.AddField("Line", &Self::Line);
    d.AddMethod<&Self::Awake>("Awake", brevix::kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
}
} // namespace Demo
