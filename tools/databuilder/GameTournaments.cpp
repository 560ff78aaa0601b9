// The game's tournament screens (GameTournaments.h).
#include "tools/databuilder/GameTournaments.h"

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
    // The root stands two units high: one is half a screen, from the banner's place above the top.
    slide->dest = OrmelEngine::Vector3{0.0f, 1.0f, 0.0f};
    slide->time = 0.3f;
    slide->hideTime = 0.3f;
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

bool AddGameWeeklyTournaments(frontendkit::KitLevel& scene, const MainUIParts& parts, ResourceManager& resources,
                              std::string& error)
{
    namespace level = gametournaments;
    if (!level::CheckWeeklyCircuits(error) || !level::GiveLevelPictures(resources, error))
        return false;
    const auto gameCircuit = [](int show, int k) { return GameWeeklyCircuits()[(size_t)show][(size_t)k]; };
    if (!level::SlideWithTheZone(scene, parts, error) || !PlaceWeeklyTournamentsScreen(scene, parts, gameCircuit, error) ||
        !level::AddTournamentsBack(scene, parts, error) || !level::SlideTheBanner(scene, error))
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
        {"txFinishedTournament", {"بدأ أسبوع جديد من البطولات", "新一周的锦标赛开始啦！", "A new week of tournaments has begun!", "Une nouvelle semaine de tournois commence !", "Eine neue Turnierwoche beginnt!", "Inizia una nuova settimana di tornei!", "あたらしい しゅうの トーナメントが はじまったよ！", "새로운 한 주의 토너먼트가 시작됐어요!", "Começou uma nova semana de torneios!", "Началась новая неделя турниров!", "¡Empieza una nueva semana de torneos!", "Yeni turnuva haftası başladı!"}},
        {"uiClaim", {"استلم", "领取", "CLAIM", "RÉCUPÉRER", "ABHOLEN", "RITIRA", "うけとる", "받기", "RESGATAR", "ЗАБРАТЬ", "RECOGER", "AL"}},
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
