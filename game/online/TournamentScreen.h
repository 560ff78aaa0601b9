#pragma once
// The tournament screen's pieces below its controller (TournamentControl, Tournaments.h): a
// circuit frame with its picture, stars and best-place badge; a frame set, one per circuit
// count, which launches the tapped circuit's race; the unlock pop-up that sells a locked
// tournament for diamonds; and the hub's vertical, endless level carousel. Their statics are
// defined with the online screens (OnlineScreens.cpp), since the front end and the race read
// them; their behaviours are in the tournament screen's library (game_online_tournaments).
#include <cstdint>

#include "game/framework/BasicButton.h"
#include "platform/script_runtime/Describe.h"
#include "game/online/Tournaments.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct AudioSource;
struct Camera;
struct Collider;
struct Renderer;
struct Texture;
struct Texture2D;
} // namespace OrmelEngine

namespace Game
{
struct ShowAndHideAnim;
struct TournamentControl;
struct UILabel;
struct UIPopUp;

// One circuit frame of a frame set.
struct Frame : brevix::Object
{
    BasicButton* buttonFrame;
    // The picture; its parent is the holder a tap punches, two levels below the frame set.
    OrmelEngine::Renderer* frame;
    OrmelEngine::Renderer* position;
    OrmelEngine::Renderer* star1;
    OrmelEngine::Renderer* star2;
    OrmelEngine::Renderer* star3;
    // The picture loaded from "Textures/Levels/", none for a circuit without one.
    OrmelEngine::Texture* imag;
    brevix::String* nameL;

    // From a tap on a frame until its race is launched: frames ignore taps and the hub's
    // return button does nothing.
    static bool cantSelect;

    static constexpr float kLaunchDelay = 0.5f;

    void Configure(brevix::String* name, OrmelEngine::Texture* underConstruction,
                   brevix::Array<OrmelEngine::Texture*>* positions);
    void Unload();
    void OnClick();
    BREVIX_CLASS(Frame)
};

// The frames of one circuit count.
struct TournamentFrame : OrmelEngine::BrevixBehaviour
{
    brevix::Array<Frame*>* frames;
    ShowAndHideAnim* anim;
    brevix::String* levelToLoad;

    void SetUp();
    // Frame i takes circuit i, or no circuit past the tournament's; then the set shows.
    void Configure(brevix::Array<CircuitDesc*>* circuits, OrmelEngine::Texture* underConstruction,
                   brevix::Array<OrmelEngine::Texture*>* positions);
    void WaitLoadLevel(brevix::String* level);
    void loadLevelFrame();
    BREVIX_CLASS(TournamentFrame)
};

// The pop-up that sells the centred locked tournament; the row stays locked while it is open.
struct PurchaseAdventure : OrmelEngine::BrevixBehaviour
{
    UIPopUp* popUp;
    TournamentControl* tournControl;
    UILabel* txUpgradePrice;
    int32_t tournamentPrice;
    bool purchased;

    // The unlock animation starts this long after the pop-up's own closing time.
    static constexpr float kAnimationWait = 1.5f;

    void Show(int32_t price);
    void OnClickPurchase();
    void OnEnable();
    void OnDisable();
    BREVIX_CLASS(PurchaseAdventure)
};

// The hub's vertical, endless carousel of circuits: a vertical swipe moves every item one slot,
// the item leaving one end comes back at the other, the item in slot 3 is selected and its level
// name (after the '-' of its name) published; the start button races it.
struct SelectLevelScript : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 CurrentFingerPos;
    OrmelEngine::Vector3 CurrentScale;
    OrmelEngine::Vector3 StartPosition;
    brevix::Array<OrmelEngine::Vector3>* ObjectsPosition;
    bool IsSlide;
    float DivisorLine;
    int32_t Posisionator;
    OrmelEngine::Texture2D* Normal;
    OrmelEngine::Texture2D* Selected;
    OrmelEngine::Camera* SlideCam;
    OrmelEngine::AudioSource* SlideSound;
    bool ScaleItem;
    bool ChangeColorText;
    OrmelEngine::Collider* dbgBtnNext;

    // The level name of the selected item; none until an item is first selected.
    static brevix::String* LevelName;

    static constexpr int32_t kSelectionSlot = 3;
    static constexpr float kMoveSeconds = 0.25f;
    static constexpr float kSwipeLock = 0.35f;
    static constexpr float kRayLength = 30.0f;

    void ctor();
    void Awake();
    void Start();
    void OnEnable();
    void Update();
    void DistributeItems();
    brevix::Enumerator MainObject(OrmelEngine::Transform* item);
    brevix::Enumerator Carousel(OrmelEngine::Transform* item, bool up);
    void EnableCollider();
    // The level name in an item's name: the text after its first '-', empty without one.
    static brevix::String* LevelOf(brevix::String* itemName);
    BREVIX_CLASS(SelectLevelScript)

private:
    float Step() const;
    void StartRace();
};
} // namespace Game
