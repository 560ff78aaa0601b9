#pragma once
// The garage's purchase panel for kart parts. The part carousel remembers the item whose price
// tag was tapped in `CustomPart.PresentItem`, subscribes to `IM.BuyIten` and activates the panel;
// the panel shows the coins, the item's price (the text of its "PriceBoxItems"/"PriceTextChar")
// and its picture ("Items/" + identifier), and a tap on its buy button pays in coins, saves the
// part as owned, counts it for the collection, reports the achievements and tells the carousel
// through `IM.BuyIten`. A second later the part goes on the kart while the garage is in a buy
// phase. The instance is defined in game_garage (GarageFirstForms.cpp), since the front end's
// pop-ups reach it; the behaviour is in game_garage_screens (BuyElement.cpp).
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Camera;
struct Collider;
} // namespace OrmelEngine

namespace Game
{
struct BuyElement : OrmelEngine::BrevixBehaviour
{
    enum class BuyPart : int32_t
    {
        None = 0,
        CHS = 1,
        ESC = 2,
        WHL = 3
    };
    static constexpr float kFade = 0.25f;
    static constexpr float kBuyActionDelay = 1.0f;
    // "Collected" before the first purchase.
    static constexpr int32_t kCollectedDefault = 9;

    static BuyElement* inst;
    BuyPart ThisPart;
    OrmelEngine::Camera* MyCam;
    bool ReturnToModule;
    OrmelEngine::Collider* CloseButton;
    OrmelEngine::Collider* BuyItemButton;
    bool CanInteractuate;
    bool closedButton;
    brevix::String* partName;
    OrmelEngine::Vector3 keptScale;

    void ctor();
    void Awake();
    void OnDestroy();
    void OnEnable();
    void OnDisable();
    void Update();
    void CatchAllValues();
    void CongratulationsAppears();
    void BuyAction();
    void Unactivate();
    static bool RayImpact(OrmelEngine::Collider* _Col);
    // A part bought, with coins in the hub or in the main menu: "Collected" (default 9) grows by
    // one, and the part's kind (the identifier before its "-") and the collection are reported.
    static void CountBoughtPart(brevix::String* identifier);
    BREVIX_CLASS(BuyElement)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::BuyElement::BuyPart)
