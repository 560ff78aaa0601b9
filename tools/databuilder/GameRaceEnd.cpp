/*
 * Puts the end-of-race screens into a circuit, ties their timeline to the HUD objects it puts
 * away, and draws the place badges its race manager holds. The HUD roots and the race manager are
 * found by name among all game objects, other circuits' included, so the caller keeps one set of
 * instance IDs: whatever a search returns joins it and is passed over the next time. The HUDs of
 * other scenes are noted in that set first, then each circuit is given its end screens. A circuit
 * whose HUD or race manager is not found fails with a message.
 */
#include "tools/databuilder/GameRaceEnd.h"

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "game/race/EndScreens.h"
#include "game/race/GUIManager.h"
#include "game/race/GameplayManager.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "game/race/ResultEvents.h"
#include "tools/databuilder/DemoDataLevels.h"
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
        // Only root objects count, so a child that happens to bear one of the names is passed
        // over.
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
// The place badges' digits, 3 x 5 dots each, the top row first.
constexpr const char* kDigits[] = {"010110010010111", "111001111100111", "111001111001111", "101101111001001",
                                   "111100111001111"};
constexpr int kBadgeSide = 24;
constexpr int kDotSide = 3;

// The badge of place `place` (0 first): a disc of gold, silver or bronze for the podium and blue
// behind it, with the place's digit in dark dots in its middle.
bool FillPlaceBadge(Texture2D& badge, int place)
{
    static const ColorRGBA32 kDiscs[] = {ColorRGBA32(250, 200, 40, 255), ColorRGBA32(200, 205, 215, 255),
                                         ColorRGBA32(205, 125, 60, 255), ColorRGBA32(80, 130, 220, 255),
                                         ColorRGBA32(80, 130, 220, 255)};
    if (!badge.InitTexture(kBadgeSide, kBadgeSide, kTexFormatRGBA32, 0, 1))
        return false;
    // The place indexes both the digits and the discs without a test, so it must lie in 0 to 4.
    const char* digit = kDigits[place];
    // Whole-number halves: (24 - 9) / 2 gives 7 and (24 - 15) / 2 gives 4, so the digit covers x 7
    // to 15 and y 4 to 18.
    const int left = (kBadgeSide - 3 * kDotSide) / 2, bottom = (kBadgeSide - 5 * kDotSide) / 2;
    FillTexels(badge, [&](int x, int y) {
        const float dx = (float)x + 0.5f - 0.5f * kBadgeSide, dy = (float)y + 0.5f - 0.5f * kBadgeSide;
        // Measured from the texel's centre, against the squared radius 12 * 12 = 144. The corner
        // texel has 11.5 both ways, 264.5 in all, and stays transparent.
        if (dx * dx + dy * dy > 0.25f * kBadgeSide * kBadgeSide)
            return ColorRGBA32(0, 0, 0, 0);
        // The digit's rows are stored top first while y counts up from the bottom, hence the turn:
        // y = 4 gives row 4 and y = 18 gives row 0.
        const int column = (x - left) / kDotSide, row = 4 - (y - bottom) / kDotSide;
        // Division rounds toward zero, so x = 5 would also give column 0; the tests on x and y
        // keep such texels out. They come before the digit is read, as y = 0 would give row 5,
        // past its end.
        const bool dot = x >= left && y >= bottom && column < 3 && row >= 0 && digit[row * 3 + column] == '1';
        return dot ? ColorRGBA32(25, 25, 45, 255) : kDiscs[place];
    });
    badge.SetFilterMode(kTexFilterNearest);
    badge.SetWrapMode(kTexWrapClamp);
    return true;
}

// The race manager of this circuit: its game object's GameplayManager, a root object made since
// those in `seen` (which joins them).
Game::GameplayManager* NewGameplayManager(std::set<InstanceID>& seen)
{
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        if (std::string(gameObject->GetName()) != "RaceManager" || seen.count(gameObject->GetInstanceID()) != 0)
            continue;
        // Marked before its components are looked through, so an object without the script is not
        // visited again either.
        seen.insert(gameObject->GetInstanceID());
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Ormel::Component* component = gameObject->GetComponentAtIndex(i);
            if (component == nullptr || !component->IsDerivedFrom(kClassBrevixBehaviour))
                continue;
            auto* behaviour = static_cast<BrevixBehaviour*>(component);
            if (std::string(behaviour->GetScriptClassName().c_str()) == "GameplayManager")
                return reinterpret_cast<Game::GameplayManager*>(behaviour->GetScriptObject());
        }
    }
    return nullptr;
}
} // namespace gameraceend

void NoteMadeRaceHuds(std::set<InstanceID>& seen)
{
    // The roots returned are not needed here, only their entry in the set.
    gameraceend::NewRaceHudRoots(seen);
    gameraceend::NewGameplayManager(seen);
}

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
    // The array follows the order in which the search met the objects, not the order of the names.
    timeline->putAway = brevix::NewArray<OrmelEngine::GameObject*>((int32_t)hud.size());
    for (size_t i = 0; i < hud.size(); ++i)
        (*timeline->putAway)[(int32_t)i] = Twin<OrmelEngine::GameObject>(hud[i]);
    // The panels' place badge: one picture a place of the grid's five.
    Game::GameplayManager* gameplay = gameraceend::NewGameplayManager(seen);
    if (gameplay == nullptr)
    {
        scene.Fail("the circuit has no race manager for its place badges");
        return false;
    }
    constexpr int32_t kPlaces = (int32_t)(sizeof(gameraceend::kDigits) / sizeof(gameraceend::kDigits[0]));
    gameplay->positions = brevix::NewArray<OrmelEngine::Texture*>(kPlaces);
    for (int32_t place = 0; place < kPlaces; ++place)
    {
        // Places count from 0 in the code and from 1 in the asset names: place 0 is "Place1",
        // place 4 is "Place5".
        const std::string name = "Place" + std::to_string(place + 1);
        auto* badge = scene.Asset<Texture2D>(kClassTexture2D, name.c_str());
        if (badge == nullptr || !gameraceend::FillPlaceBadge(*badge, place))
        {
            scene.Fail("the place badge " + name + " cannot be made");
            return false;
        }
        (*gameplay->positions)[place] = Twin<OrmelEngine::Texture>(badge);
    }
    // The badges show in their own colours, untinted.
    for (OrmelEngine::UI::RawImage* shown : {manager->score->position, manager->league->position})
        shown->m_Color = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    return true;
}
} // namespace databuilder
