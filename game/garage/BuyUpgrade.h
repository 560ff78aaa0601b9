#pragma once
// The hub's upgrade panel: it sells levels of one stat for coins, with its own price table and
// bars of up to 30 segments, and saves the level itself under the stat's key. Its entry, exit,
// tap test and aspect correction are those every hub purchase panel shares.
//
// The hub's buttons open it by setting `Upgrade` and activating its object; the hub manager's
// start runs `SetUp` once (by message, since the panel's behaviour lives above the front end, in
// game_garage_screens: BuyUpgrade.cpp), which loads the levels, draws the bars and prices and
// hides the panel. The front end's message pop-up clears `CanInteractuate` while it is up.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Camera;
struct Collider;
struct Renderer;
struct TextMesh;
struct Texture;
struct Texture2D;
} // namespace OrmelEngine

namespace Game
{
struct BuyUpgrade : OrmelEngine::BrevixBehaviour
{
    enum class TypeUpgrade : int32_t
    {
        Speed = 0,
        Acc = 1,
        Turbo = 2
    };
    static constexpr int32_t kMaxLevel = 30;
    // A finger that moved this far or more is a drag, not a tap.
    static constexpr float kTapPixels = 30.0f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kEntryDelay = 0.5f;

    static BuyUpgrade* inst;
    static TypeUpgrade Upgrade;
    static int32_t LevelSpeed;
    static int32_t LevelAcc;
    static int32_t LevelTurbo;
    // Kept from the scene; nothing reads them.
    inline static float speedAdd = 0.01333f;
    inline static float accAdd = 0.25f;
    inline static float turboAdd = 0.25f;

    OrmelEngine::Camera* MyCam;
    OrmelEngine::Texture2D* LevelEmpty;
    OrmelEngine::Texture2D* LevelFillSpeed;
    OrmelEngine::Texture2D* LevelFillAcc;
    OrmelEngine::Texture2D* LevelFillTurbo;
    OrmelEngine::Collider* CloseButton;
    OrmelEngine::Collider* BuyItemButton;
    OrmelEngine::TextMesh* HeaderMoney;
    brevix::Array<OrmelEngine::Transform*>* uSpeed;
    brevix::Array<OrmelEngine::Transform*>* uAcc;
    brevix::Array<OrmelEngine::Transform*>* uTurbo;
    OrmelEngine::Transform* UpgradeSpeed;
    OrmelEngine::Transform* UpgradeAcc;
    OrmelEngine::Transform* UpgradeTurbo;
    OrmelEngine::TextMesh* PresentPrice;
    // The panel takes taps.
    bool CanInteractuate;
    // The panel was closed with its close button.
    bool closedButton;
    OrmelEngine::Texture* velIcon;
    OrmelEngine::Texture* accIcon;
    OrmelEngine::Texture* turboIcon;
    OrmelEngine::Renderer* icon;
    brevix::Array<int32_t>* prices;
    // SetUp ran: until then an activation (the scene's own, at load) is no opening.
    bool isSetUp;

    void ctor();
    void Awake();
    void OnDestroy();
    void OnEnable();
    void OnDisable();
    void Update();
    void SetUp();
    void ReajustatePrices();
    void CatchAllValues();
    void CongratulationsAppears();
    void ExitBuy();
    void Unactivate();
    // A tap that ends on the collider first hit, with a finger that moved less than 30 pixels;
    // it punches the collider's object and plays the button sound.
    static bool RayImpact(OrmelEngine::Collider* _Col);
    // What every hub purchase panel does: its width fitted to the screen's aspect, and its
    // entry (the hub's buttons stop; it fades and springs in, after `delay` seconds).
    static void FitToScreen(OrmelEngine::Component* panel);
    static void Enter(OrmelEngine::Component* panel, float delay);

    // The price of the next level from level L: 100 × L for 1..29, 50 below, 0 at 30 and above.
    int32_t PriceAt(int32_t level);
    static int32_t& LevelOf(TypeUpgrade stat);
    static const char16_t* KeyOf(TypeUpgrade stat);
    OrmelEngine::Transform* RowOf(TypeUpgrade stat);
    brevix::Array<OrmelEngine::Transform*>* BarOf(TypeUpgrade stat);
    OrmelEngine::Texture2D* FillOf(TypeUpgrade stat);
    void Fill(TypeUpgrade stat, int32_t from, int32_t to);
    BREVIX_CLASS(BuyUpgrade)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::BuyUpgrade::TypeUpgrade)
