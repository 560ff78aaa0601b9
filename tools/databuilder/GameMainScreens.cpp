// The game's main UI beyond its demo level and the back key's ways back in the main UI and the hub
// (GameMainScreens.h).

#include "tools/databuilder/GameMainScreens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Physics/Colliders.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/ConfigManager.h"
#include "game/frontend/DeviceBack.h"
#include "game/frontend/InterfaceController.h"
#include "game/garage/BuyElement.h"
#include "game/garage/GarageFirstForms.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ShowAndHide.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UITexture.h"
#include "scriptapi/Core/Transform.h"
#include "tools/databuilder/GameLanguages.h"
#include "tools/databuilder/UIKitDemoWidgets.h"

namespace databuilder
{
namespace gamemainscreens
{
using frontendkit::Rgb;

// The object of that name at or below the transform; null when none.
Transform* Below(Transform* transform, const char* name)
{
    if (transform == nullptr)
        return nullptr;
    if (std::string(transform->GetGameObject()->GetName()) == name)
        return transform;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* found = Below(transform->GetChild(i), name))
            return found;
    return nullptr;
}

Ormel::GameObject* ObjectBelow(Transform* transform, const char* name)
{
    Transform* found = Below(transform, name);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

void MoveTo(Ormel::GameObject* object, float x, float y)
{
    Vector3f at = object->GetTransform()->GetLocalPosition();
    at.x = x;
    at.y = y;
    object->GetTransform()->SetLocalPosition(at);
}

// A kit button narrowed to the width: its face, its collider and its word.
void Narrow(Ormel::GameObject* button, int width)
{
    auto* twin = Twin<OrmelEngine::GameObject>(button);
    if (auto* face = twin->GetComponent<Game::UITexture>())
        face->mWidth = width;
    if (auto* box = button->QueryComponent<BoxCollider>())
        box->SetSize(Vector3f((float)width, box->GetSize().y, box->GetSize().z));
    if (Transform* word = Below(button->GetTransform(), "Label"))
        if (auto* label = Twin<OrmelEngine::GameObject>(word->GetGameObject())->GetComponent<Game::UILabel>())
            label->mWidth = width - 4;
}

// A label of several lines that grows downward as its lines need.
Game::UILabel* Lines(frontendkit::Kit& kit, const char* name, Ormel::GameObject* parent, float x, float y, int width,
                     int depth, const char* text, int size)
{
    Game::UILabel* label = kit.Label(name, parent, x, y, width, depth, text, size);
    if (label != nullptr)
        label->mOverflow = Game::UILabelOverflow::ResizeHeight;
    return label;
}

// The close button at a board's upper right, as on every pop-up: a click hides the pop-up.
bool PlaceClose(frontendkit::Kit& kit, Ormel::GameObject* center, Ormel::GameObject* popUp, float x, float y, int depth,
                std::vector<Ormel::GameObject*>& closes)
{
    Ormel::GameObject* close = nullptr;
    kit.Button("Close Button", center, x, y, 22, 22, depth, Rgb(0.85f, 0.2f, 0.2f), "X", popUp, "Hide", &close);
    if (close == nullptr)
        return false;
    closes.push_back(close);
    return true;
}

// The settings page's rows, closed up for the row of the four buttons below the steering side:
// title 62, music 38, sound 12, steering -10, its buttons -32 and marker -50, then the language
// and age row at -70 and the help, credits, rate and more row at -94, inside the board (-107 to
// 83).
void CloseUpSettingsRows(Transform* page)
{
    struct Move
    {
        float from, to;
    };
    const Move moves[] = {{30, 38}, {0, 12}, {-28, -10}, {-50, -32}, {-72, -50}, {-90, -94}};
    for (int i = 0; i < page->GetChildCount(); ++i)
    {
        Transform* child = page->GetChild(i);
        Vector3f at = child->GetLocalPosition();
        for (const Move& move : moves)
            if (at.y == move.from)
            {
                at.y = move.to;
                break;
            }
        child->SetLocalPosition(at);
    }
}

struct Settings
{
    Ormel::GameObject* screen = nullptr;
    Ormel::GameObject* page = nullptr;
    Ormel::GameObject* back = nullptr;
    Ormel::GameObject* languages = nullptr;
    Ormel::GameObject* age = nullptr;
};

bool FindSettings(Transform* root, Settings& s, std::string& error)
{
    s.screen = ObjectBelow(root, "Settings");
    Transform* screen = s.screen != nullptr ? s.screen->GetTransform() : nullptr;
    s.page = ObjectBelow(Below(screen, "Settings Page"), "Center");
    s.back = ObjectBelow(screen, "Back");
    s.languages = ObjectBelow(screen, "Languages Page");
    s.age = ObjectBelow(root, "Age PopUp");
    if (s.page == nullptr || s.back == nullptr || s.languages == nullptr || s.age == nullptr)
        return (error = "the main UI's settings screen lacks its page, back button, language page or age pop-up", false);
    return true;
}

// The settings page's help, credits, language and age buttons, and the pages they open.
bool PlaceSettingsPages(frontendkit::KitLevel& scene, const MainUIParts& parts, const Settings& s,
                        std::vector<Ormel::GameObject*>& popUps, std::vector<Ormel::GameObject*>& closes,
                        std::string& error)
{
    frontendkit::Kit& kit = scene.kit;
    SceneBuilder& builder = scene.builder;
    Transform* screen = s.screen->GetTransform();
    CloseUpSettingsRows(s.page->GetTransform());
    Ormel::GameObject* rate = ObjectBelow(s.page->GetTransform(), "Rate");
    Ormel::GameObject* more = ObjectBelow(s.page->GetTransform(), "More Games");
    if (rate == nullptr || more == nullptr)
        return (error = "the settings page has no rate or more-games button", false);
    Narrow(rate, 66);
    Narrow(more, 66);
    MoveTo(rate, 36, -94);
    MoveTo(more, 108, -94);
    const OrmelEngine::Color kPageButton = Rgb(0.25f, 0.45f, 0.55f);
    kit.Button("Help Button", s.page, -108, -94, 66, 20, 21, kPageButton, "HELP", s.screen, "OnClickHelp");
    kit.Button("Credits Button", s.page, -36, -94, 66, 20, 21, kPageButton, "CREDITS", s.screen, "OnClickCredits");
    kit.Button("Change Language", s.page, -100, -70, 84, 20, 21, kPageButton, "LANGUAGE", s.screen,
               "OnClickChangeLanguage");
    kit.Button("Change Age", s.page, 60, -70, 56, 20, 21, kPageButton, "AGE", s.screen, "OnClickChangeAge");
    // The language's own name and the age stand beside their buttons.
    Ormel::GameObject* language = ObjectBelow(screen, "Language");
    Ormel::GameObject* age = ObjectBelow(screen, "Settings Age");
    if (language == nullptr || age == nullptr)
        return (error = "the settings screen has no language or age label", false);
    language->GetTransform()->SetParent(s.page->GetTransform(), false);
    age->GetTransform()->SetParent(s.page->GetTransform(), false);
    MoveTo(language, -18, -70);
    MoveTo(age, 112, -70);

    // The title bar names the page shown (help, credits) over every page, so it stands on the
    // screen rather than on the main page, and goes up out of sight when hidden; the main page
    // keeps its own heading.
    Ormel::GameObject* title = ObjectBelow(s.page->GetTransform(), "Title");
    auto* titleMover = title != nullptr ? Twin<OrmelEngine::GameObject>(title)->GetComponent<Game::ShowAndHide>() : nullptr;
    if (titleMover == nullptr)
        return (error = "the settings page has no title bar", false);
    title->GetTransform()->SetParent(screen, false);
    MoveTo(title, 0, 62);
    titleMover->dest = OrmelEngine::Vector3{0.0f, 3.0f, 0.0f};
    kit.Label("Settings Heading", s.page, 0, 62, 200, 21, "Settings", 16);

    // The help page: what a child needs to start.
    Ormel::GameObject* help = ObjectBelow(Below(screen, "Help Page"), "Center");
    if (help == nullptr)
        return (error = "the settings screen has no help page", false);
    kit.Box("Help Board", help, 0, -12, 290, 190, 20, Rgb(0.1f, 0.35f, 0.4f));
    Lines(kit, "Help Text", help, 0, 0, 270, 21,
          "Tap PLAY to race.\nBuild your kart in the garage.\nHold the wheel to drive,\nturn it to steer.\n"
          "Coins and diamonds buy new parts.",
          11);

    // The credits page: the credits stand on their board under the title. The page's scroll
    // moves its list in world units (to y 14 over 30 s), which on this root, two units high,
    // would carry the text past the board in a second: the list stays empty below the board.
    Ormel::GameObject* credits = ObjectBelow(Below(screen, "Credits Page"), "Center");
    Ormel::GameObject* creditsList = ObjectBelow(screen, "Credits Text");
    if (credits == nullptr || creditsList == nullptr)
        return (error = "the settings screen has no credits page or list", false);
    kit.Box("Credits Board", credits, 0, -12, 290, 190, 20, Rgb(0.1f, 0.35f, 0.4f));
    Lines(kit, "Credits Lines", credits, 0, -28, 260, 21,
          "ORMEL KARTS\n\nGame\nThe Ormel team\n\nEngine\nOrmel\n\nMusic and sounds\nThe Ormel team\n\nThank you for playing!",
          9);

    // The language page over the settings page: the twelve languages, each in its own name, the
    // chosen one marked at its left; OK reloads the scene in it.
    Ormel::GameObject* languagesCenter = ObjectBelow(s.languages->GetTransform(), "Center");
    Ormel::GameObject* list = ObjectBelow(screen, "Language List");
    Ormel::GameObject* marker = ObjectBelow(screen, "Language Marker");
    if (languagesCenter == nullptr || list == nullptr || marker == nullptr)
        return (error = "the settings screen has no language list or marker", false);
    kit.Box("Languages Board", languagesCenter, 0, -12, 290, 190, 40, Rgb(0.12f, 0.2f, 0.45f));
    kit.Label("Languages Heading", languagesCenter, 0, 66, 220, 41, "Choose a language", 14);
    list->GetTransform()->SetParent(languagesCenter->GetTransform(), false);
    MoveTo(list, 0, 0);
    // Arabic's name as the other languages' strings hold it: shaped, in the order it is seen.
    const char* const ownNames[kGameLanguageCount] = {"\uFE94\uFEF4\uFE91\uFEAE\uFECC\uFEDF\uFE8D", "中文",      "English", "Français", "Deutsch", "Italiano",
                                                      "日本語",  "한국어", "Português", "Русский", "Español", "Türkçe"};
    for (int i = 0; i < kGameLanguageCount; ++i)
    {
        Ormel::GameObject* item = ObjectBelow(list->GetTransform(), kGameLanguages[i]);
        if (item == nullptr)
            item = kit.Node(kGameLanguages[i], list);
        MoveTo(item, -90.0f + 90.0f * (float)(i % 3), 40.0f - 28.0f * (float)(i / 3));
        if (PlaceFlatUITexture(builder, item, kit.white, 84, 24, 41, Rgb(0.25f, 0.35f, 0.65f), true) == nullptr ||
            builder.Script<Game::LanguageItem>(item, "LanguageItem") == nullptr)
            return (error = builder.GetError(), false);
        kit.Label("Label", item, 0, 0, 80, 42, ownNames[i], 12);
    }
    // The marker: a bar at the chosen item's left.
    marker->GetTransform()->SetParent(list->GetTransform(), false);
    MoveTo(marker, -36, 0);
    if (PlaceFlatUITexture(builder, marker, kit.white, 6, 20, 43, Rgb(1.0f, 0.55f, 0.1f), false) == nullptr)
        return (error = builder.GetError(), false);
    kit.Button("Languages OK", languagesCenter, 0, -90, 90, 22, 41, Rgb(0.2f, 0.65f, 0.3f), "OK", s.screen,
               "ChangeLanguage");
    if (!PlaceClose(kit, languagesCenter, s.languages, 130, 68, 42, closes))
        return (error = "the language page's close button cannot be made", false);
    popUps.push_back(s.languages);

    // The age pop-up: the age between its arrows, OK keeps it.
    Ormel::GameObject* ageCenter = ObjectBelow(s.age->GetTransform(), "Center");
    if (ageCenter == nullptr)
        return (error = "the age pop-up has no centre", false);
    kit.Box("Age Board", ageCenter, 0, 0, 180, 110, 70, Rgb(0.12f, 0.2f, 0.45f));
    kit.Label("Age Heading", ageCenter, 0, 34, 140, 71, "Your age", 14);
    kit.Button("Younger", ageCenter, -50, 0, 30, 26, 71, Rgb(0.3f, 0.4f, 0.7f), "<", parts.managerObject, "OnLeftAgeClick");
    kit.Button("Older", ageCenter, 50, 0, 30, 26, 71, Rgb(0.3f, 0.4f, 0.7f), ">", parts.managerObject, "OnRightAgeClick");
    kit.Button("Age OK", ageCenter, 0, -35, 80, 22, 71, Rgb(0.2f, 0.65f, 0.3f), "OK", parts.managerObject,
               "OnClickSelectAge");
    if (!PlaceClose(kit, ageCenter, s.age, 78, 43, 72, closes))
        return (error = "the age pop-up's close button cannot be made", false);
    popUps.push_back(s.age);
    return !kit.failed || (error = builder.Failed() ? builder.GetError() : "the settings pages cannot be made", false);
}
} // namespace gamemainscreens

bool AddGameMainScreens(frontendkit::KitLevel& scene, const MainUIParts& parts, std::string& error)
{
    namespace level = gamemainscreens;
    frontendkit::Kit& kit = scene.kit;
    Transform* root = scene.root->GetTransform();
    level::Settings settings;
    if (!level::FindSettings(root, settings, error))
        return false;
    // The back key's pop-ups, frontmost first, each with its close: the age pop-up (depth 70) and
    // the language page (40), both over the settings page, then the stat purchase over the garage.
    std::vector<Ormel::GameObject*> popUps, closes;
    if (!level::PlaceSettingsPages(scene, parts, settings, popUps, closes, error))
        return false;
    std::reverse(popUps.begin(), popUps.end());
    std::reverse(closes.begin(), closes.end());
    Ormel::GameObject* purchase = level::ObjectBelow(root, "Purchase Upgrade");
    Ormel::GameObject* purchaseCenter = purchase != nullptr ? level::ObjectBelow(purchase->GetTransform(), "Center") : nullptr;
    if (purchaseCenter == nullptr || !level::PlaceClose(kit, purchaseCenter, purchase, 88, 43, 42, closes))
        return (error = "the stat screen's purchase pop-up cannot take its close button", false);
    popUps.push_back(purchase);

    Ormel::GameObject* holder = kit.Node("Device Back", scene.root);
    auto* back = scene.builder.Script<Game::DeviceBack>(holder, "DeviceBack");
    if (back == nullptr)
        return (error = scene.builder.GetError(), false);
    back->popUps = brevix::NewArray<OrmelEngine::GameObject*>((int32_t)popUps.size());
    back->closes = brevix::NewArray<OrmelEngine::GameObject*>((int32_t)closes.size());
    for (size_t i = 0; i < popUps.size(); ++i)
    {
        (*back->popUps)[(int32_t)i] = Twin<OrmelEngine::GameObject>(popUps[i]);
        (*back->closes)[(int32_t)i] = Twin<OrmelEngine::GameObject>(closes[i]);
    }
    // The settings page's BACK serves all its pages.
    back->backs = brevix::NewArray<OrmelEngine::GameObject*>(1);
    (*back->backs)[0] = Twin<OrmelEngine::GameObject>(settings.back);
    return true;
}
} // namespace databuilder

namespace databuilder
{
namespace gamemainscreens
{
OrmelEngine::GameObject* ObjectOf(OrmelEngine::Component* component)
{
    return component != nullptr ? component->get_gameObject() : nullptr;
}
} // namespace gamemainscreens

bool AddGameHubDeviceBack(SceneBuilder& builder, Game::ConfigManager* configuration, Game::TutorialManager* tutorial,
                          Game::BuyElement* partPanel, Game::BuyCharracter* driverPanel, Game::BasicButton* menuButton,
                          Game::InterfaceButtons* areas, const HubTournamentsBack& tournaments, std::string& error)
{
    using gamemainscreens::ObjectOf;
    // The hub's energy pop-up, the only one among the game's scenes.
    Game::EnergyPopUp* energy = nullptr;
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    for (Object* object : objects)
        if (auto* found = Twin<OrmelEngine::GameObject>(static_cast<Ormel::GameObject*>(object))->GetComponent<Game::EnergyPopUp>())
            energy = found;
    if (configuration == nullptr || tutorial == nullptr || partPanel == nullptr || partPanel->CloseButton == nullptr ||
        driverPanel == nullptr || driverPanel->CloseButton == nullptr ||
        menuButton == nullptr || areas == nullptr || energy == nullptr ||
        configuration->buttonClose == nullptr || tutorial->btnClose == nullptr || energy->btnClose == nullptr ||
        tournaments.unlockPopUp == nullptr || tournaments.unlockClose == nullptr || tournaments.back == nullptr)
        return (error = "the hub lacks a pop-up or close button the back key answers with", false);
    Ormel::GameObject* holder = builder.Make("Device Back", Vector3f(0.0f, 0.0f, 0.0f));
    auto* back = builder.Script<Game::DeviceBack>(holder, "DeviceBack");
    if (back == nullptr)
        return (error = builder.GetError(), false);
    // Frontmost first: the configuration and energy pop-ups stand before everything, the part buy
    // panel and the tutorial card before the options menu, whose MENU is the way back to the hub's
    // menu, and the driver pop-up before the character area. The part panel's close is no button
    // the key can press: while the panel is open the key does nothing rather than take the menu
    // away from under it.
    OrmelEngine::GameObject* const popUps[] = {ObjectOf(configuration), ObjectOf(energy), ObjectOf(partPanel),
                                               ObjectOf(tutorial), ObjectOf(driverPanel),
                                               Twin<OrmelEngine::GameObject>(tournaments.unlockPopUp)};
    OrmelEngine::GameObject* const closes[] = {ObjectOf(configuration->buttonClose), ObjectOf(energy->btnClose),
                                               ObjectOf(partPanel->CloseButton), ObjectOf(tutorial->btnClose),
                                               ObjectOf(driverPanel->CloseButton),
                                               Twin<OrmelEngine::GameObject>(tournaments.unlockClose)};
    constexpr int32_t kPopUps = (int32_t)(sizeof popUps / sizeof popUps[0]);
    back->popUps = brevix::NewArray<OrmelEngine::GameObject*>(kPopUps);
    back->closes = brevix::NewArray<OrmelEngine::GameObject*>(kPopUps);
    for (int32_t i = 0; i < kPopUps; ++i)
    {
        (*back->popUps)[i] = popUps[i];
        (*back->closes)[i] = closes[i];
    }
    // The tournament selection and the options menu show over the home only, never together; away
    // from home the area's return button is the way back (the interface buttons' object always
    // stands, so it comes last).
    back->backs = brevix::NewArray<OrmelEngine::GameObject*>(3);
    (*back->backs)[0] = ObjectOf(tournaments.back);
    (*back->backs)[1] = ObjectOf(menuButton);
    (*back->backs)[2] = ObjectOf(areas);
    return true;
}
} // namespace databuilder
