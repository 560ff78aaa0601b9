// The game's tournament screens (GameTournaments.h).
#include "tools/databuilder/GameTournaments.h"

#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/DeviceBack.h"
#include "game/frontend/ShowAndHide.h"
#include "game/online/Tournaments.h"
#include "game/online/WeeklyTournaments.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPanel.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/GameCircuits.h"

namespace databuilder
{
namespace gametournaments
{
// The object of that name at or below the transform; null when none.
Transform* Below(Transform& transform, const char* name)
{
    if (std::string(transform.GetGameObject()->GetName()) == name)
        return &transform;
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i); child != nullptr)
            if (Transform* found = Below(*child, name))
                return found;
    return nullptr;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    return text;
}

// Every circuit a show names is one of the bundle's, so its race finds its scene.
bool CheckWeeklyCircuits(std::string& error)
{
    std::set<std::string> held;
    for (const CircuitDescription& circuit : GameCircuits())
        held.insert(circuit.name);
    const auto& shows = GameWeeklyCircuits();
    for (size_t show = 0; show < shows.size(); ++show)
        for (const std::string& name : shows[show])
            if (held.count(name) == 0)
                return (error = "the weekly show T" + std::to_string(show) + " names the circuit " + name +
                                ", which the game's bundle does not hold",
                        false);
    return true;
}

// "Textures/Levels/<circuit>": the circuit's loading picture (its sprite for the weekly frames,
// its texture for the hub's circuit frames), under a second path.
bool GiveLevelPictures(ResourceManager& resources, std::string& error)
{
    for (const CircuitDescription& circuit : GameCircuits())
    {
        const std::string name = circuit.name;
        Sprite* sprite = nullptr;
        auto range = resources.GetPathRange("textures/loading/" + name);
        for (auto it = range.first; it != range.second && sprite == nullptr; ++it)
            sprite = dynamic_pptr_cast<Sprite>(it->second);
        Texture2D* texture = sprite != nullptr ? sprite->GetRenderData().texture : nullptr;
        if (texture == nullptr)
            return (error = "the circuit " + name + " has no loading picture to show in the tournaments", false);
        const std::string path = Lower("Textures/Levels/" + name);
        resources.m_Container.insert({path, PPtr<Object>(sprite)});
        resources.m_Container.insert({path, PPtr<Object>(texture)});
    }
    return true;
}

// The play zone's widgets (its board, buttons and BACK, and the main panel's PLAY below them)
// stay where they are when the tournaments open: a backdrop above them hides them, as the
// garage's does, and the screen's own widgets of the root panel stand above it.
constexpr int kOverModes = 7;
// The depth of a panel over the frames' clipped panel (depth 2) and under the message pop-up's.
constexpr int kOverFrames = 20;

// The tournaments slide a screen height down when another zone opens (the garage from a frame's
// PLAY), back when they open: the frames' clipped panel draws over every widget of the root
// panel, the garage's backdrop too.
bool SlideWithTheZone(frontendkit::KitLevel& scene, const MainUIParts& parts, std::string& error)
{
    frontendkit::Kit& kit = scene.kit;
    kit.Box("Tournaments Backdrop", parts.tournamentsPanel, 0, -15, 480, 210, kOverModes,
            frontendkit::Rgb(0.08f, 0.09f, 0.13f));
    auto* zones = Twin<OrmelEngine::GameObject>(parts.managerObject)->GetComponent<Game::AnimationsManager>();
    auto* mover = scene.builder.Script<Game::ShowAndHide>(parts.tournamentsPanel, "ShowAndHide");
    if (kit.failed || zones == nullptr || mover == nullptr)
        return (error = "the tournaments cannot slide with their zone", false);
    mover->dest = OrmelEngine::Vector3{0.0f, -2.0f, 0.0f};
    mover->time = 0.3f;
    mover->hideTime = 0.3f;
    auto* group = brevix::NewArray<Game::ShowAndHide*>(1);
    (*group)[0] = mover;
    zones->animationsTournament = group;
    return true;
}

// The notice banner (a new week's notice, a claimed reward) slides down into view from above the
// screen and back up when it goes: its mover's object carries the text, which otherwise stood
// where it was shown, over the tournaments' countdown, for good.
bool SlideTheBanner(frontendkit::KitLevel& scene, std::string& error)
{
    Transform* banner = Below(*scene.root->GetTransform(), "Banner");
    Transform* mover = banner != nullptr ? Below(*banner, "Banner Mover") : nullptr;
    Transform* text = banner != nullptr ? Below(*banner, "Banner Text") : nullptr;
    auto* slide = mover != nullptr ? Twin<OrmelEngine::GameObject>(mover->GetGameObject())->GetComponent<Game::ShowAndHide>()
                                   : nullptr;
    if (text == nullptr || slide == nullptr)
        return (error = "the main UI's banner has no mover or text", false);
    text->SetParent(mover, kWorldPositionStays);
    // A notice as wide as its strip, shrunk onto one line when it is longer (the cups' end of week
    // in most languages): a second line would hang below the strip, cut by the screens under it.
    auto* label = Twin<OrmelEngine::GameObject>(text->GetGameObject())->GetComponent<Game::UILabel>();
    if (label == nullptr)
        return (error = "the main UI's banner text has no label", false);
    label->mWidth = 240;
    label->mOverflow = Game::UILabelOverflow::ShrinkContent;
    // On a dark strip of its own, so that it reads over the countdown it passes.
    frontendkit::Kit& kit = scene.kit;
    kit.Box("Banner Plate", mover->GetGameObject(), 0, 80, 250, 20, 40, frontendkit::Rgb(0.1f, 0.12f, 0.2f));
    if (kit.failed)
        return (error = "the main UI's banner has no plate", false);
    // The root stands two units high: one is half a screen, from the banner's place above the top.
    slide->dest = OrmelEngine::Vector3{0.0f, 1.0f, 0.0f};
    slide->time = 0.3f;
    slide->hideTime = 0.3f;
    return true;
}

// A cup drawn on a clear ground in the colour, kCupSize texels square, as a sprite among the
// scene's assets.
constexpr int kCupSize = 96;
OrmelEngine::Sprite* CupSprite(frontendkit::KitLevel& scene, MadeObjects& made, const std::string& name,
                               ColorRGBA32 colour, std::string& error)
{
    const ColorRGBA32 clear(0, 0, 0, 0);
    // On a grid of 24 cells: the bowl narrowing toward its foot, the handles, the stem and the base.
    Texture2D* texture = MakePixelTexture(name.c_str(), kCupSize, kCupSize, [&](int x, int y) {
        const int cx = x / 4, cy = y / 4;
        const int across = std::abs(2 * cx + 1 - 24);
        const bool bowl = cy >= 11 && cy <= 21 && across <= 16 - (21 - cy) / 2;
        const bool handles = cy >= 15 && cy <= 19 && across >= 17 && across <= 21;
        const bool stem = cy >= 6 && cy < 11 && across <= 3;
        const bool base = cy >= 3 && cy < 6 && across <= 11;
        return bowl || handles || stem || base ? colour : clear;
    }, made, error);
    if (texture == nullptr)
        return nullptr;
    auto* sprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
    sprite->SetName((name + " Sprite").c_str());
    sprite->Initialize(Rectf(0.0f, 0.0f, (float)kCupSize, (float)kCupSize), Vector2f(0.5f, 0.5f), 100.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    sprite->GetRenderData().textureRect = Rectf(0.0f, 0.0f, (float)kCupSize, (float)kCupSize);
    scene.assets.push_back(texture);
    scene.assets.push_back(sprite);
    return Twin<OrmelEngine::Sprite>(sprite);
}

// The tournament end's cups: each show's winner's in the show's colour (entry serie - 1), and a
// silver one for every other place (the last entry), over the pop-up's text.
bool GiveTheEndItsCups(frontendkit::KitLevel& scene, const MainUIParts& parts, MadeObjects& made, std::string& error)
{
    Game::UIFinishTournament* end = parts.tournaments->finisTournament;
    if (end == nullptr || end->cupSprite == nullptr)
        return (error = "the tournament end has no cup to show", false);
    const ColorRGBA32 colours[8] = {ColorRGBA32(240, 190, 40, 255),  ColorRGBA32(90, 210, 120, 255),
                                    ColorRGBA32(110, 150, 250, 255), ColorRGBA32(250, 150, 60, 255),
                                    ColorRGBA32(200, 120, 240, 255), ColorRGBA32(80, 210, 220, 255),
                                    ColorRGBA32(230, 220, 90, 255),  ColorRGBA32(200, 205, 215, 255)};
    auto* cups = brevix::NewArray<OrmelEngine::Sprite*>(8);
    for (int i = 0; i < 8; ++i)
        if (((*cups)[i] = CupSprite(scene, made, i < 7 ? "Tournament Cup T" + std::to_string(i) : "Tournament Cup",
                                    colours[i], error)) == nullptr)
            return false;
    end->cups = cups;
    // Half the texture's size, as a winner's cup is shown; the cup of a place keeps it.
    end->cupSprite->mWidth = kCupSize / 2;
    end->cupSprite->mHeight = kCupSize / 2;
    end->cupSprite->mDepth = 41;
    Transform* popUp = Below(*scene.root->GetTransform(), "Tournament End");
    Transform* cup = popUp != nullptr ? Below(*popUp, "Cup") : nullptr;
    // The pop-up draws in a panel of its own over the frames' clipped panel, which draws over every
    // widget of the root panel.
    auto* panel = popUp != nullptr ? scene.builder.Script<Game::UIPanel>(popUp->GetGameObject(), "UIPanel") : nullptr;
    if (cup == nullptr || panel == nullptr)
        return (error = "the tournament end has no cup to show or cannot stand over the frames", false);
    panel->mDepth = kOverFrames;
    cup->SetLocalPosition(Vector3f(0.0f, 30.0f, 0.0f));
    return true;
}

// Each frame shows the week's circuit as a small picture at its upper left, beside the cup's
// name and above the best time (the frame's sprite, at no size in the shared screen).
bool ShowTheWeeksCircuit(const MainUIParts& parts, std::string& error)
{
    for (Game::UITournament* frame : *parts.tournaments->Frames)
    {
        Game::UI2DSprite* picture = frame->trackSprite;
        auto* behaviour = picture != nullptr ? static_cast<BrevixBehaviour*>(ScriptObjectCachedPtr(picture)) : nullptr;
        if (behaviour == nullptr)
            return (error = "a tournament frame has no picture of its circuit", false);
        picture->mWidth = 40;
        picture->mHeight = 22;
        picture->mDepth = 5;
        behaviour->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(-92.0f, 71.0f, 0.0f));
    }
    return true;
}

// The screen's way back: BACK at its upper left, under the header, which the back key presses
// while the screen shows.
bool AddTournamentsBack(frontendkit::KitLevel& scene, const MainUIParts& parts, std::string& error)
{
    frontendkit::Kit& kit = scene.kit;
    Ormel::GameObject* back = nullptr;
    kit.Button("Tournaments Back", parts.tournamentsPanel, -125, 88, 60, 18, kOverModes + 1, frontendkit::Rgb(0.8f, 0.25f, 0.2f),
               "BACK", parts.managerObject, "OnClickReturn", &back);
    Transform* holder = Below(*scene.root->GetTransform(), "Device Back");
    auto* device = holder != nullptr
                       ? Twin<OrmelEngine::GameObject>(holder->GetGameObject())->GetComponent<Game::DeviceBack>()
                       : nullptr;
    if (kit.failed || back == nullptr || device == nullptr || device->backs == nullptr)
        return (error = "the tournaments' way back cannot be made", false);
    const int32_t count = device->backs->Count();
    auto* backs = brevix::NewArray<OrmelEngine::GameObject*>(count + 1);
    for (int32_t i = 0; i < count; ++i)
        (*backs)[i] = (*device->backs)[i];
    (*backs)[count] = Twin<OrmelEngine::GameObject>(back);
    device->backs = backs;
    return true;
}
} // namespace gametournaments

const std::vector<std::vector<std::string>>& GameWeeklyCircuits()
{
    // Each show's day circuits of one look (sand, dust, violet) and a night one.
    static const std::vector<std::vector<std::string>> shows = {
        {"SunBay", "SunHill", "SunCliff", "Circuit30"},      {"MoonCrater", "MoonDust", "MoonRidge", "Circuit26"},
        {"StarGate", "StarField", "StarRing", "Circuit18N"}, {"MoonValley", "StarDock", "StarNova", "Circuit52"},
        {"StarForge", "SunBay", "MoonDust", "Circuit19"},    {"SunCliff", "MoonRidge", "StarField", "Circuit12"},
        {"SunHill", "StarRing", "MoonValley", "Circuit15"},
    };
    return shows;
}

bool AddGameWeeklyTournaments(frontendkit::KitLevel& scene, const MainUIParts& parts, MadeObjects& made,
                              ResourceManager& resources, std::string& error)
{
    namespace level = gametournaments;
    if (!level::CheckWeeklyCircuits(error) || !level::GiveLevelPictures(resources, error))
        return false;
    const auto gameCircuit = [](int show, int k) { return GameWeeklyCircuits()[(size_t)show][(size_t)k]; };
    if (!level::SlideWithTheZone(scene, parts, error) || !PlaceWeeklyTournamentsScreen(scene, parts, gameCircuit, error) ||
        !level::AddTournamentsBack(scene, parts, error) || !level::SlideTheBanner(scene, error) ||
        !level::GiveTheEndItsCups(scene, parts, made, error) || !level::ShowTheWeeksCircuit(parts, error))
        return false;
    // The cups' fields name the game's drivers beside the player.
    const char* const drivers[] = {"Grusk", "Lumarie", "Velisande", "Brannoc", "Me"};
    for (Game::CupData* cup : *parts.tournaments->Cup)
        for (int32_t k = 0; k < cup->charracters->Count() && k < 5; ++k)
            (*cup->charracters)[k] = brevix::NewStringUtf8(drivers[k]);
    // Under ADVENTURE, the two together covering the main panel's PLAY, which stays under the
    // play zone's board.
    frontendkit::Kit& kit = scene.kit;
    kit.Button("Tournaments", parts.selectGamePanel, 0, -33, 140, 46, 4, frontendkit::Rgb(0.85f, 0.5f, 0.15f),
               "TOURNAMENTS", parts.managerObject, "OnClickTournament");
    if (kit.failed)
        return (error = scene.builder.Failed() ? scene.builder.GetError() : "the play zone's TOURNAMENTS cannot be made",
                false);
    return true;
}

std::vector<GameText> TournamentScreenTexts()
{
    std::vector<GameText> rows = {
        {"uiTournamentsCaps", {"البطولات", "锦标赛", "TOURNAMENTS", "TOURNOIS", "TURNIERE", "TORNEI", "トーナメント", "토너먼트", "TORNEIOS", "ТУРНИРЫ", "TORNEOS", "TURNUVALAR"}},
        {"uiBest", {"الأفضل", "最佳", "Best", "Record", "Bestzeit", "Record", "ベスト", "최고", "Recorde", "Рекорд", "Récord", "En iyi"}},
        {"uiThisWeek", {"هذا الأسبوع", "本周", "THIS WEEK", "CETTE SEMAINE", "DIESE WOCHE", "QUESTA SETTIMANA", "こんしゅう", "이번 주", "ESTA SEMANA", "ЭТА НЕДЕЛЯ", "ESTA SEMANA", "BU HAFTA"}},
        {"uiLastWeek", {"الأسبوع الماضي", "上周", "LAST WEEK", "SEMAINE PASSÉE", "LETZTE WOCHE", "SETTIMANA SCORSA", "せんしゅう", "지난주", "SEMANA PASSADA", "ПРОШЛАЯ НЕДЕЛЯ", "SEMANA PASADA", "GEÇEN HAFTA"}},
    };
    // The shows' cups: the show's name, its own in every language, with the language's word for a
    // cup (the Arabic row the name alone, as the drivers' names are); and the tournament end's
    // texts of each show's reward, a winner's and a placed player's, with their second lines
    // (shown in Arabic). The texts live as long as the rows (a deque keeps its elements where
    // they are).
    static std::deque<std::string> kept;
    const auto add = [&](const std::string& key, const std::string (&texts)[kGameLanguageCount]) {
        GameText row{};
        row.key = kept.emplace_back(key).c_str();
        for (int i = 0; i < kGameLanguageCount; ++i)
            row.texts[i] = kept.emplace_back(texts[i]).c_str();
        rows.push_back(row);
    };
    const std::string prize[kGameLanguageCount] = {
        "خذ جائزتك", "领取你的奖品吧！", "Claim your prize!", "Récupère ton prix !", "Hol dir deinen Preis!",
        "Ritira il tuo premio!", "ごほうびを うけとろう！", "상품을 받아요!", "Pegue seu prêmio!", "Забери приз!",
        "¡Recoge tu premio!", "Ödülünü al!"};
    // The show's name and the abbreviation its reward texts' keys carry.
    const std::pair<const char*, const char*> shows[] = {{"Tiskadel", "TKDL"}, {"Veridane", "VD"}, {"Marlowen", "MW"},
                                                         {"Ostravel", "OQ"},   {"Retro", "Retro"}, {"Quennick", "QK"},
                                                         {"Pimbrook", "PB"}};
    for (const auto& [show, abbreviation] : shows)
    {
        const std::string s = show;
        const std::string cup[kGameLanguageCount] = {s,          s + "杯",       s + " Cup",   "Coupe " + s,
                                                     s + "-Pokal", "Coppa " + s, s + "カップ", s + " 컵",
                                                     "Taça " + s,  "Кубок " + s, "Copa " + s,  s + " Kupası"};
        add("cup" + s, cup);
        const std::string won[kGameLanguageCount] = {
            "فزت بالكأس",          "你赢得了" + cup[1] + "！",       "You won the " + cup[2] + "!",
            "Tu as gagné la " + cup[3] + " !", "Du hast den " + cup[4] + " gewonnen!", "Hai vinto la " + cup[5] + "!",
            cup[6] + "で ゆうしょう！",     cup[7] + "에서 우승했어요!",      "Você venceu a " + cup[8] + "!",
            "Ты выиграл " + cup[9] + "!",  "¡Has ganado la " + cup[10] + "!", cup[11] + " senin!"};
        const std::string placed[kGameLanguageCount] = {
            "جائزتك من البطولة",                 cup[1] + "的奖励！",           "Your reward from the " + cup[2] + "!",
            "Ta récompense de la " + cup[3] + " !", "Deine Belohnung vom " + cup[4] + "!", "Il tuo premio della " + cup[5] + "!",
            cup[6] + "の ごほうび！",              cup[7] + " 보상이에요!",        "Seu prêmio da " + cup[8] + "!",
            "Твоя награда: " + cup[9] + "!",      "¡Tu premio de la " + cup[10] + "!", cup[11] + " ödülün!"};
        for (const auto& [key, texts] : {std::pair{"Won" + std::string(abbreviation) + "WklyTourn", &won},
                                         std::pair{"RW" + std::string(abbreviation) + "WklyTourn", &placed}})
        {
            add(key, *texts);
            add(key + "-02", prize);
        }
    }
    return rows;
}
} // namespace databuilder
