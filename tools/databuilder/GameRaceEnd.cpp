#include "tools/databuilder/GameRaceEnd.h"

#include <string>
#include <vector>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "game/race/ResultEvents.h"
#include "tools/databuilder/RaceDataParts.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace gameraceend
{
// What the wheel's HUD stands on the screen with, by its root objects' names.
constexpr const char* kRaceHudRoots[] = {"HUD Wheel", "HUD Counters", "HUDCamera", "MiniMapCamera"};

// The root objects of those names made since the objects in `seen`, which joins them.
std::vector<Ormel::GameObject*> NewRaceHudRoots(std::set<InstanceID>& seen)
{
    std::vector<Ormel::GameObject*> roots;
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        Transform* transform = gameObject->GetTransform();
        if (transform == nullptr || transform->GetParent() != nullptr || seen.count(gameObject->GetInstanceID()) != 0)
            continue;
        for (const char* name : kRaceHudRoots)
            if (std::string(gameObject->GetName()) == name)
            {
                roots.push_back(gameObject);
                seen.insert(gameObject->GetInstanceID());
            }
    }
    return roots;
}
} // namespace gameraceend

void NoteMadeRaceHuds(std::set<InstanceID>& seen) { gameraceend::NewRaceHudRoots(seen); }

bool PlaceGameRaceEnd(SceneBuilder& scene, const RaceAssets& assets, OrmelEngine::Font* font,
                      Game::GUIManager* manager, std::set<InstanceID>& seen)
{
    Game::ResultEvents* timeline = nullptr;
    if (!PlaceRaceResults(scene, assets, font, manager, false, &timeline) || timeline == nullptr)
        return false;
    const std::vector<Ormel::GameObject*> hud = gameraceend::NewRaceHudRoots(seen);
    if (hud.size() != sizeof(gameraceend::kRaceHudRoots) / sizeof(gameraceend::kRaceHudRoots[0]))
    {
        scene.Fail("the circuit's wheel HUD has not one of each of its root objects");
        return false;
    }
    timeline->putAway = brevix::NewArray<OrmelEngine::GameObject*>((int32_t)hud.size());
    for (size_t i = 0; i < hud.size(); ++i)
        (*timeline->putAway)[(int32_t)i] = Twin<OrmelEngine::GameObject>(hud[i]);
    return true;
}
} // namespace databuilder
