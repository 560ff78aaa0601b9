#pragma once
// The main UI's customisation screen: three areas (Vehicle, Stats, Character) chosen by three
// buttons, and in the Vehicle area three scrolling part lists (wheels, chassis, exhaust) chosen
// by three toggles. A tap on an owned part puts it on the garage kart and saves it as equipped;
// a tap on a locked one opens the part purchase pop-up. The kart turns under a horizontal drag.
//
// The front end's main UI scene drives it (Setup at start, the Go and Return buttons through
// ToogleCustomArea and ChangeCustomArea, `PartIndex` and the zone it writes); the behaviour
// needs the front end's zone, mask and zone conductor, so it is built in game_garage_screens
// (UICustomize.cpp).
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Collider;
struct Sprite;
} // namespace OrmelEngine

namespace Game
{
struct PurchasePart;
struct UIButton;
struct UIDragScrollView;
struct UIScrollView;
struct UIToggle;

// The part list shown.
enum class VehiclePart : int32_t
{
    Wheels = 0,
    Chasis = 1,
    Escape = 2
};

// The part type a list holds (its own order of the same names).
enum class Part : int32_t
{
    Chasis = 0,
    Escape = 1,
    Wheels = 2
};

// One part or character item of the main UI, filled in the scene's lists.
struct ItemGame : brevix::Object
{
    brevix::String* id;
    brevix::String* metric;
    int32_t price;

    // Owned: the synchronised cloud's flag under `id` when it holds one, else the saved one;
    // only 1 means owned.
    bool get_unlocked();
    // Saves 1 or 0 under `id`, then mirrors it to the cloud.
    void set_unlocked(bool value);
    BREVIX_CLASS(ItemGame)
};

struct UICustomize : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSelectedScale = 1.5f;
    static constexpr float kScaleSeconds = 0.15f;
    static constexpr float kPanelWait = 0.1f;

    VehiclePart PartIndex;
    UIToggle* tglWheels;
    UIToggle* tglChasis;
    UIToggle* tglEscape;
    OrmelEngine::Sprite* sprtWheelsEnable;
    OrmelEngine::Sprite* sprtChasisEnable;
    OrmelEngine::Sprite* sprtEscapeEnable;
    OrmelEngine::Sprite* sprtWheelsDisable;
    OrmelEngine::Sprite* sprtChasisDisable;
    OrmelEngine::Sprite* sprtEscapeDisable;
    UIButton* btnCustomVehicle;
    UIButton* btnCustomStats;
    UIButton* btnCustomCharacter;
    OrmelEngine::Sprite* sprtCustomVehicleEnable;
    OrmelEngine::Sprite* sprtCustomStatsEnable;
    OrmelEngine::Sprite* sprtCustomCharacterEnable;
    OrmelEngine::Sprite* sprtCustomVehicleDisable;
    OrmelEngine::Sprite* sprtCustomStatsDisable;
    OrmelEngine::Sprite* sprtCustomCharacterDisable;
    UIScrollView* sclvWheels;
    UIScrollView* sclvChasis;
    UIScrollView* sclvEscape;
    UIDragScrollView* drgCustomList;
    // The touch area over the kart (the kit's event camera hits 3D colliders); enabled only in
    // the Vehicle area.
    OrmelEngine::Collider* EventListenerMoto;
    OrmelEngine::GameObject* pnlCustomVehicle;
    OrmelEngine::GameObject* pnlCustomStats;
    OrmelEngine::GameObject* pnlCustomCharacter;
    OrmelEngine::Transform* Moto;
    // The kart's parent, the pivot that turns.
    OrmelEngine::Transform* motoCenter;
    bool CanRotateVehicle;
    float y;
    // The area last opened: 1 Vehicle, 2 Stats, 3 Character; 0 before any.
    int32_t CustomArea;
    // How often the part lists were sent back to their starts.
    int32_t swipeResets;

    void ctor();
    void Setup();
    void Unchase();
    void Start();
    void ChangeCustomVehicle();
    void ChangeCustomStats();
    void ChangeCustomCharacter();
    void ToogleCustomArea(int32_t area);
    // The part list of that toggle is shown; a toggle of none of the three hides all three lists.
    void ChangeCustomArea(UIToggle* toggle);
    void ResetSwipes();
    brevix::Enumerator onChangeWait(int32_t area);
    void OnRotationVehicle();
    void Update();
    BREVIX_CLASS(UICustomize)
};

struct UICustomMoto : OrmelEngine::BrevixBehaviour
{
    // A finger that moved more than this is a swipe of the list, not a tap.
    static constexpr float kTapPixels = 20.0f;

    // Every item of every list by identifier; outlives the scene and only grows.
    static brevix::Dictionary<brevix::String*, ItemGame*>* myItems;
    // The garage kart that parts are put on.
    static OrmelEngine::Transform* Moto;
    // A part is being put on; taps on every list are ignored.
    static bool lockdown;

    Part MotoPart;
    brevix::List<ItemGame*>* Items;
    // The coin purchase pop-up that a tap on a locked element opens.
    PurchasePart* popUpPurchasePart;
    OrmelEngine::Sprite* itemSelected;
    OrmelEngine::Sprite* itemUnselected;
    OrmelEngine::Transform* currentItem;
    OrmelEngine::Transform* son;
    bool fillParts;
    OrmelEngine::Transform* _item;
    ItemGame* im;

    void UnchaseItems();
    void FillPartsDicctionary();
    void OnCliciItem(OrmelEngine::Transform* element);
    ItemGame* CurrentItem(OrmelEngine::Transform* element);
    brevix::Enumerator WaitToPutItem();
    void SetSelectedItem(OrmelEngine::Transform* element);
    // Puts the part on the garage kart by this list's type; then "Part:" + type + ":" + id goes
    // to the audience measurement.
    void FitPart(brevix::String* id);
    void SendPart(brevix::String* id);
    // The equipped part of this list's type, and saving it.
    brevix::String* Equipped();
    void SetEquipped(brevix::String* id);
    BREVIX_CLASS(UICustomMoto)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::VehiclePart)
BREVIX_ENUM_DECL(Game::Part)
