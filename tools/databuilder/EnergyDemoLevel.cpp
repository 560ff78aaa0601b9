// The level "Energy demo": the hub's kart energy before the demo camera clearing to dark grey.
// Along the top the coin and diamond labels; below them the energy bar "HealthMoto" with its
// five battery sprites (grey empty, green full), the repair marker with its time label that
// stands over the first empty one, and an orange repair button (layer 10, the touch table's)
// that opens the energy pop-up. The pop-up (stored inactive) darkens the view and shows its own
// battery row, the time, the price and a green pay button and a red close button; in front of
// it the hub's message pop-up "PopUpBasic" and at the top the banner "HidePopUp". On the UI
// kit's layer, drawn over all of it, the main UI's message pop-up "UIMessagePopUp" (stored
// inactive). "Demo.EnergyDemo" starts the level from energy 4 and 19 diamonds.

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "game/demo/EnergyDemo.h"
#include "game/framework/MouseUpdate.h"
#include "game/frontend/UIManager.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubParts.h"

namespace databuilder
{
bool PlaceEnergyDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    Camera* camera = nullptr;
    std::optional<hubparts::Kit> kit;
    if (!hubparts::StartHubLevel(writer, builder, made, files.level, "Energy Camera", assets, camera, kit, error))
        return false;

    Ormel::GameObject* hub = builder.Make("Hub", Vector3f(0.0f, 0.0f, 0.0f));
    auto* manager = builder.Script<Game::IM>(hub, "IM");
    auto* demo = builder.Script<Demo::EnergyDemo>(hub, "EnergyDemo", "Demo");
    hubparts::Economy economy;
    if (manager == nullptr || demo == nullptr)
        return (error = builder.GetError(), false);
    if (!hubparts::PlaceEconomy(*kit, hub, *manager, economy, error))
        return false;

    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    if (driver == nullptr)
        return (error = builder.GetError(), false);
    driver->useLayers.m_Mask = 1 << hubparts::kTouchLayer;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;

    demo->manager = manager;
    demo->message = economy.message;
    demo->banner = economy.banner;
    demo->mainMessage = economy.mainMessage;
    demo->coins = Twin<OrmelEngine::TextMesh>(economy.coins);
    demo->diamonds = Twin<OrmelEngine::TextMesh>(economy.diamonds);

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
