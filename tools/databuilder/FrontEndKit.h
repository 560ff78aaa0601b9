#pragma once
// What the front end's kit levels are made of: kit widgets (nodes, flat boxes, labels in the
// level's dynamic font, buttons that send a method by name, pop-ups, scripts) on the UI kit's
// layer, and a level's builder with its font, white texture, kit root and camera.
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/PopUps.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIButtonReactions.h"
#include "game/uikit/UILabel.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"

namespace Game
{
struct AnimationsManager;
struct TournamentsManager;
struct UIHiding;
struct UpgradeStats;
} // namespace Game

namespace databuilder
{
namespace frontendkit
{
inline constexpr int kUILayer = 5;
// One UI pixel a screen pixel on a screen 240 pixels high.
inline constexpr float kRootScale = 2.0f / 240.0f;
// The depth of the message pop-up's board, above every screen's widgets (the name picker's go up
// to 93); its icon and text stand on it.
inline constexpr int kMessageDepth = 95;

inline OrmelEngine::Color Rgb(float r, float g, float b) { return OrmelEngine::Color{r, g, b, 1.0f}; }

// What the levels' widgets are made of.
struct Kit
{
    SceneBuilder& builder;
    Texture2D* white;
    Font* font;
    // A sprite over the whole white texture, for the sprite widgets that take clicks.
    Sprite* whiteSprite = nullptr;
    bool failed = false;

    Ormel::GameObject* Node(const char* name, Ormel::GameObject* parent, float x = 0.0f, float y = 0.0f)
    {
        Ormel::GameObject* go = builder.Make(name, Vector3f(0.0f, 0.0f, 0.0f), parent);
        go->SetLayer(kUILayer);
        go->GetTransform()->SetLocalPosition(Vector3f(x, y, 0.0f));
        return go;
    }
    // A flat box of the colour; with a collider when it takes touches.
    Ormel::GameObject* Box(const char* name, Ormel::GameObject* parent, float x, float y, int w, int h, int depth,
                           OrmelEngine::Color colour, bool collider = false)
    {
        Ormel::GameObject* go = Node(name, parent, x, y);
        if (PlaceFlatUITexture(builder, go, white, w, h, depth, colour, collider) == nullptr)
            failed = true;
        return go;
    }
    Game::UILabel* Label(const char* name, Ormel::GameObject* parent, float x, float y, int w, int depth,
                         const char* text, int size, OrmelEngine::Color colour = Rgb(1, 1, 1))
    {
        Ormel::GameObject* go = nullptr;
        Game::UILabel* label =
            PlaceUILabel(builder, parent, {name, y, w, size + 8, depth, text, size, colour.r, colour.g, colour.b}, &go);
        if (label == nullptr)
            return (failed = true, nullptr);
        go->GetTransform()->SetLocalPosition(Vector3f(x, y, 0.0f));
        label->mTrueTypeFont = Twin<OrmelEngine::Font>(font);
        return label;
    }
    // A click on the object sends the method's name to the target's game object, as the game's
    // own scripts send theirs. (The button's stored click list would do as well: its targets
    // survive the loading in every scene of a folder, a target that names the button back too.)
    bool Message(Ormel::GameObject* go, Ormel::GameObject* target, const char* method)
    {
        auto* message = builder.Script<Game::UIButtonMessage>(go, "UIButtonMessage");
        if (message == nullptr)
            return (failed = true, false);
        message->target = Twin<OrmelEngine::GameObject>(target);
        message->functionName = brevix::NewStringUtf8(method);
        message->trigger = Game::UIButtonMessageTrigger::OnClick;
        return true;
    }
    // A kit button: a box with a collider and its label; a click calls the method on the target.
    Game::UIButton* Button(const char* name, Ormel::GameObject* parent, float x, float y, int w, int h, int depth,
                           OrmelEngine::Color colour, const char* text, Ormel::GameObject* target, const char* method,
                           Ormel::GameObject** made = nullptr)
    {
        Ormel::GameObject* go = Box(name, parent, x, y, w, h, depth, colour, true);
        if (made != nullptr)
            *made = go;
        auto* button = builder.Script<Game::UIButton>(go, "UIButton");
        if (button == nullptr || Label("Label", go, 0, 0, w, depth + 1, text, 12) == nullptr ||
            (target != nullptr && !Message(go, target, method)))
            return (failed = true, nullptr);
        return button;
    }
    // A sprite widget that takes clicks (a tab, an arrow), its face the white sprite in the colour
    // (so that it goes when the widget is disabled): its box collider, stored off when it cannot
    // be pressed yet, and its text; a click sends the method to the target.
    Game::UI2DSprite* SpriteButton(const char* name, Ormel::GameObject* parent, float x, float y, int w, int h,
                                   int depth, OrmelEngine::Color colour, const char* text, int size,
                                   Ormel::GameObject* target, const char* method, bool pressable = true)
    {
        Ormel::GameObject* go = Node(name, parent, x, y);
        auto* widget = builder.Script<Game::UI2DSprite>(go, "UI2DSprite");
        auto* box = builder.Add<BoxCollider>(go, kClassBoxCollider);
        if (widget == nullptr || box == nullptr || !Message(go, target, method))
            return (failed = true, nullptr);
        box->SetSize(Vector3f((float)w, (float)h, 40.0f));
        box->SetEnabled(pressable);
        widget->mWidth = w;
        widget->mHeight = h;
        widget->mDepth = depth;
        widget->mColor = colour;
        widget->mSprite = Twin<OrmelEngine::Sprite>(whiteSprite);
        // Above the face whatever depth a screen gives the face later.
        Label("Label", go, 0, 0, w, depth + 5, text, size);
        return widget;
    }
    // A pop-up that scales its centre in, stored inactive unless asked.
    Game::UIPopUp* PopUp(const char* name, Ormel::GameObject* parent, Ormel::GameObject** center, bool active = false,
                         Ormel::GameObject** made = nullptr)
    {
        Ormel::GameObject* go = Node(name, parent);
        if (made != nullptr)
            *made = go;
        auto* popUp = builder.Script<Game::UIPopUp>(go, "UIPopUp");
        Ormel::GameObject* centre = Node("Center", go);
        if (popUp == nullptr)
            return (failed = true, nullptr);
        popUp->Center = Twin<OrmelEngine::Transform>(centre->GetTransform());
        if (center != nullptr)
            *center = centre;
        go->SetActive(active);
        return popUp;
    }
    // The main UI header's balances at the top left: the coin label, the diamond one in diamonds.
    Game::UILabel* Header(Ormel::GameObject* parent, Game::UILabel** diamonds)
    {
        Ormel::GameObject* header = Node("Header", parent);
        Box("Coin Icon", header, -215, 140, 14, 14, 2, Rgb(1.0f, 0.8f, 0.1f));
        Game::UILabel* coins = Label("Coins", header, -165, 140, 80, 2, "0000000", 14);
        Box("Diamond Icon", header, -95, 140, 14, 14, 2, Rgb(0.3f, 0.85f, 1.0f));
        *diamonds = Label("Diamonds", header, -45, 140, 80, 2, "0000000", 14);
        return coins;
    }
    // The main UI's message pop-up "Messages" (stored off): its board, text and icon.
    Game::UIMessagePopUp* MessagePopUp(Ormel::GameObject* parent)
    {
        Ormel::GameObject* object = nullptr;
        Ormel::GameObject* center = nullptr;
        PopUp("Messages", parent, &center, false, &object);
        auto* messages = object != nullptr ? builder.Script<Game::UIMessagePopUp>(object, "UIMessagePopUp") : nullptr;
        // Above every other screen's widgets: a message answers what a pop-up was asked.
        Game::UILabel* text =
            center != nullptr ? Label("Message Text", center, 10, 0, 240, kMessageDepth + 1, "", 12) : nullptr;
        auto* icon = center != nullptr ? Script<Game::UI2DSprite>("Message Icon", center, "UI2DSprite") : nullptr;
        if (messages == nullptr || text == nullptr || icon == nullptr)
            return (failed = true, nullptr);
        Box("Message Board", center, 0, 0, 280, 50, kMessageDepth, Rgb(0.1f, 0.45f, 0.6f));
        // The icon left of the text, on the board.
        icon->get_transform()->set_localPosition(OrmelEngine::Vector3{-115.0f, 0.0f, 0.0f});
        icon->mDepth = kMessageDepth + 1;
        messages->textMessage = text;
        messages->iconMessage = icon;
        return messages;
    }
    template <class T>
    T* Script(const char* name, Ormel::GameObject* parent, const char* className)
    {
        T* script = builder.Script<T>(Node(name, parent), className);
        failed = failed || script == nullptr;
        return script;
    }
};

// A level's builder, its assets, its kit root and camera, and what its widgets are made of.
struct KitLevel
{
    SceneBuilder builder;
    std::vector<Object*> assets;
    Ormel::GameObject* root = nullptr;
    Camera* camera = nullptr;
    Kit kit;

    KitLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files)
        : builder(writer, made), kit{builder, nullptr, nullptr}
    {
        builder.SetFile(files.level);
    }
    // The font, the white texture and the root; false with the reason in error.
    bool Start(MadeObjects& made, const char* fontName, std::string& error)
    {
        kit.font = MakeDemoTextFont(fontName, made, assets);
        if (kit.font == nullptr)
            return (error = "the front end's font cannot be made", false);
        kit.white = MakePixelTexture("Front End White", 4, 4, [](int, int) { return ColorRGBA32(255, 255, 255, 255); },
                                     made, error);
        if (kit.white == nullptr)
            return false;
        assets.push_back(kit.white);
        kit.whiteSprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
        kit.whiteSprite->SetName("Front End White Sprite");
        kit.whiteSprite->Initialize(Rectf(0.0f, 0.0f, 4.0f, 4.0f), Vector2f(0.5f, 0.5f), 100.0f);
        kit.whiteSprite->GetRenderData().texture = PPtr<Texture2D>(kit.white);
        kit.whiteSprite->GetRenderData().textureRect = Rectf(0.0f, 0.0f, 4.0f, 4.0f);
        assets.push_back(kit.whiteSprite);
        return PlaceKitUIRoot(builder, kUILayer, ColorRGBAf(0.08f, 0.09f, 0.13f, 1.0f), root, error, &camera);
    }
    void Finish(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files)
    {
        root->GetTransform()->SetLocalScale(Vector3f(kRootScale, kRootScale, kRootScale));
        assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
        PlaceDemoLevelAssets(writer, made, files, assets);
    }
};

// The main menu's stat screen "UpgradeStats" under the parent: a row per stat (acceleration,
// speed, turbo from the top), each a button sending its stat's click to the screen, with its
// icon, name, level label, a bar of three segments over dark slots ("grd<Stat>Points") and its
// price badge with the diamond; the highlight; and under popUpParent the diamond purchase pop-up
// "PurchaseUpgrade" (stored off) with the stat's icon, the price, its currency and the buy
// button. The pop-up in popUp when asked; null (the reason in error or kit.failed) on failure
// (CustomisationDemoLevel.cpp).
Game::UpgradeStats* PlaceStatScreen(Kit& kit, Ormel::GameObject* parent, Ormel::GameObject* popUpParent,
                                    MadeObjects& made, std::vector<Object*>& assets, Game::UIPopUp** popUp,
                                    std::string& error);
// The kit's screens are laid out on 240 virtual pixels of height; the root of a game screen keeps
// that height at every screen size (the demo levels keep the screen's own pixels).
inline constexpr int kDesignHeight = 240;
void FitRootToScreen(Ormel::GameObject* root);
// The main UI's zone conductor with the kit camera's input, stand-ins under the parent for the
// menu's buttons it shows and hides, and no animated groups, characters or button scales
// (FrontEndStartLevels.cpp); kit.failed when a stand-in cannot be made.
void FillZoneConductor(Kit& kit, Game::AnimationsManager& zones, Camera* camera, Ormel::GameObject* parent);
} // namespace frontendkit

// The customisation screen's widget helpers that other main UI levels share
// (CustomisationDemoLevel.cpp): a kit sprite widget of the size and depth showing the sprite; a
// box collider of a widget's size; a tap on the object calling the target's method with the
// argument, an object of the scene (none when null).
namespace customisationdemolevel
{
Game::UI2DSprite* PlaceSprite2D(frontendkit::Kit& kit, const char* name, Ormel::GameObject* parent, float x, float y,
                                int w, int h, int depth, OrmelEngine::Sprite* sprite,
                                Ormel::GameObject** made = nullptr);
bool AddCollider(frontendkit::Kit& kit, Ormel::GameObject* go, int w, int h);
bool OnClickWith(frontendkit::Kit& kit, Ormel::GameObject* go, OrmelEngine::BrevixBehaviour* target,
                 const char* method, OrmelEngine::Object* argument);
} // namespace customisationdemolevel

// What a level built on the main UI adds its screen to: the manager's object, the tournaments
// panel (shown in the tournaments zone) with the screen's object and the screen, the garage's
// panel, the notice banner and the game modes' panel.
struct MainUIParts
{
    Ormel::GameObject* managerObject;
    Ormel::GameObject* tournamentsPanel;
    Ormel::GameObject* tournamentsObject;
    Game::TournamentsManager* tournaments;
    Ormel::GameObject* garagePanel;
    Game::UIHiding* banner;
    // The panel of the play button's zone, where the game modes are chosen.
    Ormel::GameObject* selectGamePanel;
};
// Fills in its part of the level before it is written; false with the reason in the error.
using MainUIAddition = std::function<bool(frontendkit::KitLevel&, const MainUIParts&, std::string&)>;
// The level "MainUI" with the addition's part.
bool PlaceMainUI(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error,
                 const MainUIAddition& addition);
} // namespace databuilder
