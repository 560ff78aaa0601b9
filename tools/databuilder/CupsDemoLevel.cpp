// The level "Cups demo": the hub's cups screen before the demo camera clearing to dark grey.
// "Cups" carries the screen (`CupsManager`, its carousel control) with its five frames as
// children, each a text line; "Countdown" is the screen's countdown label; "Cups Demo" carries
// "Demo.CupsDemo", which gives the screen its cups and this week's reply on start.

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/TextMesh.h"
#include "game/demo/CupsDemo.h"
#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
bool PlaceCupsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    if (PlaceMainDemoCamera(writer, "Cups Camera", files.level, made, error) == nullptr)
        return false;
    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets;
    Font* font = MakeDemoTextFont("Cups Text Font", made, assets);
    if (font == nullptr)
        return (error = "the cups' font cannot be made", false);
    auto* material = static_cast<Ormel::Material*>(assets.back());

    Ormel::GameObject* screen = builder.Make("Cups", Vector3f(0.0f, 0.0f, 0.0f));
    auto* cups = builder.Script<Game::CupsManager>(screen, "CupsManager");
    bool made5 = cups != nullptr && builder.Script<Game::SwipeCupControl>(screen, "SwipeCupControl") != nullptr;
    for (int i = 0; i < 5 && made5; ++i)
    {
        const std::string name = "Frame " + std::to_string(i);
        Ormel::GameObject* frame = builder.Make(name.c_str(), Vector3f(0.0f, 1.6f - 1.0f * (float)i, 0.0f), screen);
        made5 = builder.Script<Game::CupFrame>(frame, "CupFrame") != nullptr &&
                PlaceDemoTextMesh(builder, frame, *font, *material, 0.3f, ColorRGBA32(200, 220, 255, 255), "") != nullptr;
    }
    Ormel::GameObject* countdown = builder.Make("Countdown", Vector3f(0.0f, 3.2f, 0.0f));
    TextMesh* timer =
        PlaceDemoTextMesh(builder, countdown, *font, *material, 0.6f, ColorRGBA32(255, 210, 80, 255), "--:--:--");
    Ormel::GameObject* demoObject = builder.Make("Cups Demo", Vector3f(0.0f, 0.0f, 0.0f));
    auto* demo = builder.Script<Demo::CupsDemo>(demoObject, "CupsDemo", "Demo");
    if (!made5 || timer == nullptr || demo == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the cups screen cannot be made", false);
    cups->provisionalTimer = Twin<OrmelEngine::TextMesh>(timer);
    demo->cups = cups;

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
