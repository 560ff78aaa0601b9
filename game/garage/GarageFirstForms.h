#pragma once
// The garage's statics that the front end reads from below it (the front end links game_garage,
// while the garage's screens in game_garage_screens stand above the front end): the part and
// character buy screens' static instances with the flag that makes each ignore input while a
// message is up, and the part list's statics (the garage camera's phase is in CameraBehaviour.h).
// The hub's upgrade panel (BuyUpgrade.h), the main UI's customisation screen (UICustomize.h), the
// part carousel (CustomPart.h) and the part buy panel (BuyElement.h) keep their statics here as
// well; their behaviours are in game_garage_screens.
#include <cstdint>

#include "game/garage/BuyElement.h"
#include "game/garage/BuyUpgrade.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/UICustomize.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Camera;
struct Collider;
struct Renderer;
struct Texture;
} // namespace OrmelEngine

namespace Game
{
struct BasicButton;

// The hub's character purchase pop-up: the grid's locked entry on offer (`CharSelect.lastChar`)
// with its picture and price, sold for diamonds. The hub runs `Setup` once at start (by message:
// the behaviour is in game_garage_screens, BuyCharracter.cpp); the grid opens the pop-up by
// activating it. The instance is here, since the front end's message pop-up clears
// `CanInteractuate` while it is up.
struct CharracterSelection;
struct BuyCharracter : OrmelEngine::BrevixBehaviour
{
    enum class PopupArea : int32_t
    {
        Char = 0
    };
    static constexpr float kFade = 0.25f;
    static constexpr float kBackdropAlpha = 0.75f;
    static constexpr int32_t kCollectedDefault = 9;

    static BuyCharracter* inst;
    CharracterSelection* CharSelect;
    BasicButton* CloseButton;
    BasicButton* BuyItemButton;
    BasicButton* btnChar;
    bool CanInteractuate;
    bool closedButton;
    bool ReturnToModule;
    OrmelEngine::GameObject* center;
    OrmelEngine::GameObject* bg;
    OrmelEngine::GameObject* charArea;
    OrmelEngine::Transform* areaCenter;
    OrmelEngine::Vector3 scale;

    void ctor();
    void Setup();
    void OnEnable();
    void OnDisable();
    void CatchAllValues();
    void ChangeArea(PopupArea area);
    void ShowCharArea();
    void Close();
    void Buy();
    void CongratulationsAppears();
    void ExitBuy();
    void Unactivate();
    BREVIX_CLASS(BuyCharracter)
};

// One hub grid entry: its character key, the price its label shows, its show, whether it is
// still to buy, and its price box.
struct CharDef : brevix::Object
{
    brevix::String* _name;
    brevix::String* _price;
    int32_t _package;
    bool _locked;
    OrmelEngine::Transform* _priceBox;

    void ctor() {}
    brevix::String* get_name() { return _name; }
    void set_name(brevix::String* v) { _name = v; }
    brevix::String* get_price() { return _price; }
    void set_price(brevix::String* v) { _price = v; }
    int32_t get_package() { return _package; }
    void set_package(int32_t v) { _package = v; }
    bool get_locked() { return _locked; }
    void set_locked(bool v) { _locked = v; }
    OrmelEngine::Transform* get_priceBox() { return _priceBox; }
    void set_priceBox(OrmelEngine::Transform* v) { _priceBox = v; }
    BREVIX_CLASS(CharDef)
};

// The hub's character grid: the root's children are the show groups, theirs the entries
// ("<prefix>_<key>", with a renderer, a collider and "PriceBoxChar"/"PriceTextChar"). Two pages,
// turned by the arrows and restored from "Group"; a tap on an owned entry highlights it (and,
// once a highlight exists, stores it as the driver), a tap on a locked one opens `BuyPopUp`.
// The pages' halves are show-and-hide movers, reached by message ("Show", "Hide") since the
// mover lives above the garage.
struct CharracterSelection : OrmelEngine::BrevixBehaviour
{
    enum class Group : int32_t
    {
        One = 0,
        Two = 1
    };
    static constexpr float kTapPixels = 30.0f;
    static constexpr float kArrowFade = 0.25f;
    static constexpr float kArrowHide = 0.5f;

    // True while characters must not be bought (outside the character step).
    static bool cantBuyNotice;
    Group groupEnable;
    OrmelEngine::Camera* MyCam;
    OrmelEngine::GameObject* BuyPopUp;
    OrmelEngine::Component* group1;
    OrmelEngine::Component* group2;
    BasicButton* arrowLeft;
    BasicButton* arrowRight;
    OrmelEngine::Renderer* back;
    OrmelEngine::Texture* backText;
    brevix::Array<brevix::String*>* Ostravel;
    brevix::Array<brevix::String*>* Veridane;
    brevix::Array<brevix::String*>* Tiskadel;
    brevix::Array<brevix::String*>* Marlowen;
    OrmelEngine::Collider* lastCollider;
    CharDef* lastChar;
    brevix::Dictionary<OrmelEngine::Collider*, CharDef*>* chars;

    void ctor();
    void Awake();
    void Update();
    void OnDestroy();
    void UnchaseCharacters();
    void GroupBy(OrmelEngine::Transform* group);
    int32_t CharacterPackage(brevix::String* name);
    void ShowGrouptype();
    void LeftPress();
    void RightPress();
    // The hub's character module entered (true: the page's arrows) or left (both hidden).
    void Arrows(bool show);
    void SelectCharacter(OrmelEngine::Renderer* entry);
    void UnlockCharacterSeed();
    // Makes the entry (one of the grid's, by its collider) the pop-up's offer, as a tap on it
    // would; false, and no offer left, when the grid holds no locked entry of that object.
    bool Offer(OrmelEngine::GameObject* entry);
    BREVIX_CLASS(CharracterSelection)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CharracterSelection::Group)
BREVIX_ENUM_DECL(Game::BuyCharracter::PopupArea)

