// The level "Cups screen": the hub's cups screen drawn with the hub's kit before the demo camera,
// over the game server's client. "ModuleCups" carries the screen (`CupsManager`), its carousel
// (`SwipeCupControl` on a touch area across the screen, `SwipeCup` laying the five frames 6
// apart) and the five frames: each a board with its cup's name, the best series time, the price
// badge, this week's list with its row template (a place, a name and a time) and the race
// button. The countdown stands above, the arrows beside and the touch table drives the buttons;
// the page dots stand under the frames. The cup-end pop-up ("Cup End"), which opens on the
// server's rewards, and the weekly tournament unlock pop-up ("Tournament Unlock") are stored
// closed.
// "Cups Screen" carries a served "Demo.CupsDemo", which gives the screen its cups and sets it
// up: on a hub that starts on the cups the screen then asks the server for this week.

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Physics/Colliders.h"
#include "game/demo/CupsDemo.h"
#include "game/framework/BasicButton.h"
#include "game/framework/MouseUpdate.h"
#include "game/frontend/Swipe.h"
#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "game/online/Trophies.h"
#include "game/online/Web.h"
#include "tools/databuilder/CupsScreenParts.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubParts.h"

namespace databuilder
{
namespace cupsscreenlevel
{
using hubparts::Kit;

struct Show
{
    const char* name;
    ColorRGBAf colour;
};
const Show kShows[5] = {
    {"Tiskadel Cup", ColorRGBAf(0.55f, 0.2f, 0.25f, 1)}, {"Veridane Cup", ColorRGBAf(0.2f, 0.45f, 0.3f, 1)},
    {"Marlowen Cup", ColorRGBAf(0.25f, 0.3f, 0.6f, 1)},  {"Ostravel Cup", ColorRGBAf(0.55f, 0.4f, 0.15f, 1)},
    {"Retro Cup", ColorRGBAf(0.45f, 0.25f, 0.55f, 1)},
};
// Where a frame's list starts, under its name and best time.
constexpr float kListTop = 3.0f;

// The row template: a ranking row whose three texts the frame fills for every row it clones.
Ormel::GameObject* RowTemplate(Kit& kit, Ormel::GameObject* frame)
{
    Ormel::GameObject* row = kit.builder.Make("Row Template", Vector3f(0.0f, kListTop, -0.05f), frame);
    auto* item = kit.builder.Script<Game::RankingItem>(row, "RankingItem");
    if (item == nullptr)
        return nullptr;
    const ColorRGBA32 gold(255, 215, 80, 255);
    const ColorRGBA32 white(255, 255, 255, 255);
    const ColorRGBA32 blue(200, 225, 255, 255);
    TextMesh* position = hubparts::PlaceText(kit, "Position", row, Vector3f(-2.25f, kListTop, -0.05f), 0.14f, gold, "");
    TextMesh* name = hubparts::PlaceText(kit, "Name", row, Vector3f(-0.75f, kListTop, -0.05f), 0.14f, white, "");
    TextMesh* time = hubparts::PlaceText(kit, "Time", row, Vector3f(1.45f, kListTop, -0.05f), 0.14f, blue, "");
    if (position == nullptr || name == nullptr || time == nullptr)
        return nullptr;
    item->txUserPosition = Twin<OrmelEngine::TextMesh>(position);
    item->txUserName = Twin<OrmelEngine::TextMesh>(name);
    item->txUserTime = Twin<OrmelEngine::TextMesh>(time);
    return row;
}

// One cup's frame; every frame stands at the row's origin and the carousel moves it to its place.
Game::CupFrame* Frame(Kit& kit, Ormel::GameObject* row, int i)
{
    SceneBuilder& builder = kit.builder;
    const std::string name = "Frame T" + std::to_string(i);
    Ormel::GameObject* go = builder.Make(name.c_str(), Vector3f(0.0f, 0.0f, 0.0f), row);
    auto* frame = builder.Script<Game::CupFrame>(go, "CupFrame");
    if (frame == nullptr ||
        hubparts::PlaceQuad(kit, "Board", go, Vector3f(0.0f, 0.1f, 0.3f), kShows[i].colour, Vector2f(5.2f, 9.0f)) ==
            nullptr ||
        hubparts::PlaceText(kit, "Cup Name", go, Vector3f(0.0f, 4.15f, 0.0f), 0.4f, ColorRGBA32(255, 255, 255, 255),
                            kShows[i].name) == nullptr)
        return nullptr;
    TextMesh* best =
        hubparts::PlaceText(kit, "Best Time", go, Vector3f(0.0f, 3.6f, 0.0f), 0.26f, ColorRGBA32(200, 225, 255, 255), "");
    // The badge is an empty parent: the frame shows or hides it around the price.
    Ormel::GameObject* badge = builder.Make("Price Badge", Vector3f(1.95f, 3.6f, -0.1f), go);
    TextMesh* price = badge != nullptr ? hubparts::PlaceText(kit, "Price", badge, Vector3f(1.95f, 3.6f, -0.15f), 0.24f,
                                                             ColorRGBA32(20, 30, 60, 255), "")
                                       : nullptr;
    Ormel::GameObject* list = builder.Make("This Week", Vector3f(0.0f, kListTop, 0.0f), go);
    auto* box = list != nullptr ? builder.Script<Game::ScrollBox>(list, "ScrollBox") : nullptr;
    Ormel::GameObject* rows = builder.Make("Rows", Vector3f(0.0f, kListTop, 0.0f), list);
    Ormel::GameObject* templ = RowTemplate(kit, go);
    Game::BasicButton* race = hubparts::PlaceButton(kit, "Race", go, Vector3f(0.0f, -3.95f, -0.1f), Vector2f(2.4f, 0.7f),
                                                    ColorRGBAf(0.2f, 0.65f, 0.3f, 1), "RACE");
    if (best == nullptr || price == nullptr || box == nullptr || rows == nullptr || templ == nullptr ||
        race == nullptr ||
        hubparts::PlaceQuad(kit, "Diamond", badge, Vector3f(1.95f, 3.6f, -0.1f), ColorRGBAf(0.5f, 0.85f, 1.0f, 1),
                            Vector2f(0.9f, 0.5f)) == nullptr)
        return nullptr;
    box->list = Twin<OrmelEngine::Transform>(rows->GetTransform());
    box->moveY = true;
    frame->TrackTime = Twin<OrmelEngine::TextMesh>(best);
    frame->PriceToPlay = Twin<OrmelEngine::TextMesh>(price);
    frame->myRankingList = box;
    frame->UserBadge = Twin<OrmelEngine::Transform>(templ->GetTransform());
    frame->TrackButton = race;
    return frame;
}
// A pop-up's object with a backdrop that fades in and a body holding a board of the colour; the
// body and the backdrop in body and backdrop. Null when a part cannot be made.
Ormel::GameObject* PopUpFrame(Kit& kit, const std::string& name, ColorRGBAf board, Ormel::GameObject*& body,
                              Ormel::GameObject*& backdrop)
{
    Ormel::GameObject* go = kit.builder.Make(name.c_str(), Vector3f(0.0f, 0.5f, -1.0f));
    body = go != nullptr ? kit.builder.Make((name + " Body").c_str(), Vector3f(0.0f, 0.5f, -1.2f), go) : nullptr;
    if (body == nullptr ||
        hubparts::PlaceQuad(kit, (name + " Backdrop").c_str(), go, Vector3f(0.0f, 1.0f, -0.9f),
                            ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), Vector2f(20.0f, 14.0f), &backdrop, true) == nullptr ||
        hubparts::PlaceQuad(kit, (name + " Board").c_str(), body, Vector3f(0.0f, 0.5f, -1.1f), board,
                            Vector2f(7.0f, 5.0f)) == nullptr)
        return nullptr;
    return go;
}

// The cup-end pop-up, stored closed: a backdrop that fades in, and on its body the cup of the
// reward (a gold one for each serie's winner, a silver one for every other place), its text and
// the claim button.
Game::CupFinish* CupEnd(Kit& kit, std::string& error)
{
    Ormel::GameObject* backdrop = nullptr;
    Ormel::GameObject* center = nullptr;
    Ormel::GameObject* go = PopUpFrame(kit, "Cup End", ColorRGBAf(0.12f, 0.2f, 0.45f, 1), center, backdrop);
    auto* end = go != nullptr ? kit.builder.Script<Game::CupFinish>(go, "CupFinish") : nullptr;
    Sprite* gold = hubparts::SolidSprite("Winners Cup", ColorRGBA32(255, 200, 40, 255), 1.6f, 1.6f, kit.made, kit.assets, error);
    Sprite* silver = hubparts::SolidSprite("Place Cup", ColorRGBA32(200, 205, 215, 255), 1.6f, 1.6f, kit.made, kit.assets, error);
    if (end == nullptr || gold == nullptr || silver == nullptr)
        return nullptr;
    SpriteRenderer* cup = hubparts::PlaceSprite(kit, "Cup", center, Vector3f(0.0f, 1.6f, -1.3f), *silver, ColorRGBAf(1, 1, 1, 1));
    TextMesh* won = hubparts::PlaceText(kit, "Won", center, Vector3f(0.0f, 0.0f, -1.3f), 0.28f, ColorRGBA32(255, 255, 255, 255), "");
    Game::BasicButton* claim = hubparts::PlaceButton(kit, "Claim", center, Vector3f(0.0f, -1.3f, -1.35f), Vector2f(2.4f, 0.7f),
                                                     ColorRGBAf(0.2f, 0.65f, 0.3f, 1), "CLAIM");
    if (cup == nullptr || won == nullptr || claim == nullptr)
        return nullptr;
    end->center = Twin<OrmelEngine::Transform>(center->GetTransform());
    end->bg = Twin<OrmelEngine::Transform>(backdrop->GetTransform());
    end->cupSprite = Twin<OrmelEngine::SpriteRenderer>(cup);
    end->wonDescription = Twin<OrmelEngine::TextMesh>(won);
    end->reclaimButton = claim;
    end->cups = brevix::NewArray<OrmelEngine::Sprite*>(6);
    for (int i = 0; i < 6; ++i)
        (*end->cups)[i] = Twin<OrmelEngine::Sprite>(i < 5 ? gold : silver);
    go->SetActive(false);
    return end;
}
// The page dots under the frames, one a cup; the screen marks the cup it shows.
Game::SliderIndex* PageDots(Kit& kit, std::string& error)
{
    Ormel::GameObject* go = kit.builder.Make("Page Dots", Vector3f(0.0f, -4.55f, 0.0f));
    auto* dots = go != nullptr ? kit.builder.Script<Game::SliderIndex>(go, "SliderIndex") : nullptr;
    Sprite* normal = hubparts::SolidSprite("Page Dot", ColorRGBA32(110, 115, 130, 255), 0.22f, 0.22f, kit.made, kit.assets, error);
    Sprite* current = hubparts::SolidSprite("Page Dot Current", ColorRGBA32(255, 210, 80, 255), 0.22f, 0.22f, kit.made, kit.assets, error);
    if (dots == nullptr || normal == nullptr || current == nullptr)
        return nullptr;
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "Dot " + std::to_string(i);
        if (hubparts::PlaceSprite(kit, name.c_str(), go, Vector3f(0.5f * (float)(i - 2), -4.55f, 0.0f), *normal,
                                  ColorRGBAf(1, 1, 1, 1)) == nullptr)
            return nullptr;
    }
    dots->normal = Twin<OrmelEngine::Sprite>(normal);
    dots->current = Twin<OrmelEngine::Sprite>(current);
    return dots;
}

// The weekly tournament unlock pop-up, stored closed: a backdrop, and on its body the
// tournament's picture, the price in diamonds, the buy and the close buttons.
Game::BuyTournament* Unlock(Kit& kit)
{
    Ormel::GameObject* backdrop = nullptr;
    Ormel::GameObject* center = nullptr;
    Ormel::GameObject* go = PopUpFrame(kit, "Tournament Unlock", ColorRGBAf(0.2f, 0.15f, 0.4f, 1), center, backdrop);
    auto* unlock = go != nullptr ? kit.builder.Script<Game::BuyTournament>(go, "BuyTournament") : nullptr;
    if (unlock == nullptr)
        return nullptr;
    Renderer* picture = hubparts::PlaceQuad(kit, "Tournament Picture", center, Vector3f(0.0f, 1.5f, -1.3f),
                                            ColorRGBAf(1, 1, 1, 1), Vector2f(2.0f, 1.0f));
    TextMesh* value = hubparts::PlaceText(kit, "Price", center, Vector3f(0.0f, 0.3f, -1.3f), 0.3f,
                                          ColorRGBA32(130, 215, 255, 255), "");
    Game::BasicButton* buy = hubparts::PlaceButton(kit, "Buy", center, Vector3f(-1.4f, -1.3f, -1.35f), Vector2f(2.2f, 0.7f),
                                                   ColorRGBAf(0.2f, 0.65f, 0.3f, 1), "UNLOCK");
    Game::BasicButton* close = hubparts::PlaceButton(kit, "Close", center, Vector3f(1.4f, -1.3f, -1.35f), Vector2f(2.2f, 0.7f),
                                                     ColorRGBAf(0.6f, 0.25f, 0.25f, 1), "CLOSE");
    if (picture == nullptr || value == nullptr || buy == nullptr || close == nullptr)
        return nullptr;
    unlock->center = Twin<OrmelEngine::Transform>(center->GetTransform());
    unlock->bg = Twin<OrmelEngine::Transform>(backdrop->GetTransform());
    unlock->imageTournament = Twin<OrmelEngine::Renderer>(picture);
    unlock->value = Twin<OrmelEngine::TextMesh>(value);
    unlock->btnBuy = buy;
    unlock->btnClose = close;
    go->SetActive(false);
    return unlock;
}
} // namespace cupsscreenlevel

bool PlaceCupsScreen(hubparts::Kit& kit, CupsScreenParts& parts, std::string& error)
{
    namespace level = cupsscreenlevel;
    SceneBuilder& builder = kit.builder;
    Ormel::GameObject* screen = builder.Make("ModuleCups", Vector3f(0.0f, 0.0f, 0.0f));
    auto* cups = builder.Script<Game::CupsManager>(screen, "CupsManager");
    auto* control = builder.Script<Game::SwipeCupControl>(screen, "SwipeCupControl");
    auto* swipe = builder.Script<Game::SwipeCup>(screen, "SwipeCup");
    if (cups == nullptr || control == nullptr || swipe == nullptr)
        return (error = builder.GetError(), false);
    for (int i = 0; i < 5; ++i)
    {
        Game::CupFrame* frame = level::Frame(kit, screen, i);
        if (frame == nullptr)
            return (error = builder.Failed() ? builder.GetError() : "a cup's frame cannot be made", false);
        parts.frames.push_back(frame);
    }
    swipe->direction = OrmelEngine::Vector3{9.6f, 0.0f, 0.0f};

    // The carousel's touch area, behind the frames' buttons and off the row, whose children are
    // its items only.
    Ormel::GameObject* area = builder.Make("Cups Area", Vector3f(0.0f, 0.0f, 0.5f));
    auto* box = area != nullptr ? builder.Add<BoxCollider>(area, kClassBoxCollider) : nullptr;
    Ormel::GameObject* countdown = builder.Make("Countdown", Vector3f(0.0f, 5.4f, 0.0f));
    TextMesh* timer = countdown != nullptr
                          ? hubparts::PlaceText(kit, "Countdown Text", countdown, Vector3f(0.0f, 5.4f, 0.0f), 0.45f,
                                                ColorRGBA32(255, 210, 80, 255), "--:--:--")
                          : nullptr;
    Game::BasicButton* left = hubparts::PlaceButton(kit, "Arrow Left", nullptr, Vector3f(-7.0f, 0.0f, -0.1f),
                                                    Vector2f(0.8f, 1.6f), ColorRGBAf(0.85f, 0.6f, 0.15f, 1), "<");
    Game::BasicButton* right = hubparts::PlaceButton(kit, "Arrow Right", nullptr, Vector3f(7.0f, 0.0f, -0.1f),
                                                     Vector2f(0.8f, 1.6f), ColorRGBAf(0.85f, 0.6f, 0.15f, 1), ">");
    Game::CupFinish* end = level::CupEnd(kit, error);
    Game::SliderIndex* dots = end != nullptr ? level::PageDots(kit, error) : nullptr;
    Game::BuyTournament* unlock = dots != nullptr ? level::Unlock(kit) : nullptr;
    if (unlock == nullptr)
        return (error = !error.empty() ? error : builder.Failed() ? builder.GetError() : "the cups screen's pop-ups cannot be made", false);
    if (box == nullptr || timer == nullptr || left == nullptr || right == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the cups screen cannot be made", false);
    area->SetLayer(hubparts::kTouchLayer);
    box->SetSize(Vector3f(17.0f, 11.0f, 0.2f));
    control->mouseColl = Twin<OrmelEngine::Collider>(box);
    cups->provisionalTimer = Twin<OrmelEngine::TextMesh>(timer);
    cups->arrowLeft = left;
    cups->arrowRight = right;
    cups->sldr = dots;
    parts.screen = screen;
    parts.cups = cups;
    parts.swipe = swipe;
    parts.end = end;
    parts.unlock = unlock;
    // Every root object the screen is made of, the screen first.
    parts.roots = {screen, area, countdown};
    for (ScriptingObject* root : {static_cast<ScriptingObject*>(left), static_cast<ScriptingObject*>(right),
                                  static_cast<ScriptingObject*>(end), static_cast<ScriptingObject*>(dots),
                                  static_cast<ScriptingObject*>(unlock)})
        parts.roots.push_back(static_cast<BrevixBehaviour*>(ScriptObjectCachedPtr(root))->GetGameObject());
    parts.arrows[0] = parts.roots[3];
    parts.arrows[1] = parts.roots[4];
    return true;
}

bool PlaceCupsScreenLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    if (PlaceMainDemoCamera(writer, "Cups Camera", files.level, made, error) == nullptr)
        return false;
    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets;
    std::optional<hubparts::Kit> made_kit;
    if (!hubparts::MakeKit(builder, made, assets, made_kit, error))
        return false;
    hubparts::Kit& kit = *made_kit;
    CupsScreenParts parts;
    if (!PlaceCupsScreen(kit, parts, error))
        return false;

    Ormel::GameObject* tableObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* table = builder.Script<Game::MouseUpdate>(tableObject, "MouseUpdate");
    Ormel::GameObject* client = builder.Make("Web", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::GameObject* demoObject = builder.Make("Cups Screen", Vector3f(0.0f, 0.0f, 0.0f));
    auto* demo = builder.Script<Demo::CupsDemo>(demoObject, "CupsDemo", "Demo");
    if (table == nullptr || builder.Script<Game::Web>(client, "Web") == nullptr || demo == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the cups screen cannot be made", false);
    table->useLayers.m_Mask = 1 << hubparts::kTouchLayer;
    table->UnlockTime = Game::MouseUpdate::kUnlockTime;
    demo->cups = parts.cups;
    demo->served = true;
    demo->finish = parts.end;
    demo->unlock = parts.unlock;

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
