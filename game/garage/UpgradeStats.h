#pragma once
// The kart's three upgradeable stats and the main menu's stat screen that sells their points,
// and the race's driver: the selected character with the seating of a driver on a kart.
//
// A stat is 1 to 16 points, saved encrypted under "Speed", "Acceleration" and "Turbo" and
// mirrored in the cloud store. The race reads the points and the gain factors through the
// statics, which live in game_garage (below the front end); the screen's behaviour (its bars,
// prices and purchase animation) needs the front end's pop-ups and movers and is built in
// game_garage_screens (UpgradeStatsScreen.cpp), which also describes the class.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine
{
struct Sprite;
}

namespace Game
{
struct PurchaseUpgrade;
struct UI2DSprite;
struct UILabel;

struct UpgradeStats : OrmelEngine::BrevixBehaviour
{
    enum class Upgrade : int32_t
    {
        Acc = 0,
        Speed = 1,
        Turbo = 2
    };

    static constexpr int32_t MAX_STATLEVEL = 16;
    static constexpr int32_t kMinLevel = 1;
    static constexpr int32_t kMaxLevel = MAX_STATLEVEL;
    // The price in diamonds of the next point, by points − 1; 0 at the top.
    static constexpr int32_t kPrices[MAX_STATLEVEL] = {3, 5, 15, 20, 35, 54, 63, 72, 81, 90, 108, 126, 144, 162, 180, 0};
    static constexpr float kRowTopY = -0.15f;
    static constexpr float kRowTopScale = 1.15f;

    // The gain factors per point the race reads; never written.
    inline static float speedAdd = 0.05f;
    inline static float accAdd = 0.25f;
    inline static float turboAdd = 0.25f;
    // Raised by the purchase pop-up after a paid purchase; the screen adds the point.
    static brevix::ActionOf<Upgrade>* PurchaseStatSuccess;

    // The points: the synchronised cloud's when it holds more than the local value, else the
    // local one (1 when none is saved); never above 16, and never below 1 (a damaged value of 0
    // or less reads as the first point rather than as no level with no price).
    static int32_t get_statSpeed();
    static int32_t get_statAcc();
    static int32_t get_statTurbo();
    // Capped at 16, saved, then mirrored to the cloud.
    static void set_statSpeed(int32_t value);
    static void set_statAcc(int32_t value);
    static void set_statTurbo(int32_t value);
    static int32_t Points(Upgrade upgrade);
    static void SetPoints(Upgrade upgrade, int32_t value);
    // 1–3 → 1, 4–6 → 2, 7–9 → 3, 10–12 → 4, 13–16 → 5; 0 otherwise.
    static int32_t LevelOf(int32_t points);
    // The price of the next point at these points; 0 outside 1..16.
    static int32_t PriceOf(int32_t points);
    // The lit segments of a bar of `segments` at these points: points − 1 − segments × (level − 1).
    static int32_t LitSegments(int32_t points, int32_t segments);

    // ---- The stat screen (UpgradeStatsScreen.cpp) ----
    PurchaseUpgrade* pUpgrade;
    OrmelEngine::Sprite* iconDiamond;
    OrmelEngine::Sprite* iconAcc;
    OrmelEngine::Sprite* iconSpeed;
    OrmelEngine::Sprite* iconTurbo;
    // Kept in the scene; nothing reads them.
    OrmelEngine::Sprite* iconCoin;
    OrmelEngine::Sprite* fillSpeed;
    OrmelEngine::Sprite* fillAcc;
    OrmelEngine::Sprite* fillTurbo;
    UI2DSprite* iconPriceAcc;
    UI2DSprite* iconPriceSpeed;
    UI2DSprite* iconPriceTurbo;
    UILabel* txPriceAcc;
    UILabel* txPriceSpeed;
    UILabel* txPriceTurbo;
    UILabel* txLevelAcc;
    UILabel* txLevelSpeed;
    UILabel* txLevelTurbo;
    OrmelEngine::Transform* listAcc;
    OrmelEngine::Transform* listSpeed;
    OrmelEngine::Transform* listTurbo;
    OrmelEngine::GameObject* statsShine;
    float diamondScale;
    brevix::Array<int32_t>* prices;
    int32_t priceAcc;
    int32_t priceSpeed;
    int32_t priceTurbo;
    int32_t maxLevelStat;
    int32_t maxLevelRange;
    int32_t statAprox;
    int32_t vectorArea;
    // A purchase animation runs; the stat buttons do nothing.
    bool LockedStats;
    // The running animation's stat and lit count, for its tween callbacks.
    Upgrade animatedStat;
    int32_t animatedPiece;
    int32_t valCurrentLevel;
    int32_t animatedMoney;
    UI2DSprite* fillingSegment;

    void ctor();
    void Setup();
    void OnClickSpeed();
    void OnClickAcc();
    void OnClickTurbo();
    void OnDestroy();
    void OnPurchaseStatSuccess(Upgrade upgrade);
    void AnimatedUpgrade(Upgrade upgrd, int32_t piece, bool animated, int32_t money);
    void ResetList(OrmelEngine::Transform* list);
    // The purchase animation's steps, run by its tweens.
    void OnFillUpdate(float value);
    void OnSegmentFilled();
    void OnShineEnded();
    void OnBadgeGone();
    void OnLevelShineEnded();

    // The stat's widgets.
    OrmelEngine::Transform*& ListOf(Upgrade upgrade);
    UILabel* LevelLabelOf(Upgrade upgrade);
    UILabel* PriceLabelOf(Upgrade upgrade);
    int32_t& PriceFieldOf(Upgrade upgrade);
    void ComputeBar(Upgrade upgrade);
    void OnClickStat(Upgrade upgrade);
    BREVIX_CLASS(UpgradeStats)
};

struct RaceCharracterSelection : brevix::Object
{
    // The selected driver: the cloud's "SelectedChar" while the cloud store synchronised and
    // holds it, else the saved one; a character counts only while its ownership flag is 1, and
    // "Pimbrook" drives otherwise (also when nothing is saved, owned or not).
    static brevix::String* get_CharracterName();
    // Saved under "SelectedChar", then mirrored to a synchronised cloud.
    static void set_CharracterName(brevix::String* value);
    // The key in a carousel or grid entry's name: the text after its first "_".
    static void SaveCharracter(OrmelEngine::GameObject* entry);
    // The player's driver on the kart root: the prefab of `charName` (the selected driver's for a
    // null or empty name) seated as SeatCharracter seats it, its holder named after the selected
    // key. Null, with nothing added, when no driver is selected, the prefab is missing (the
    // instantiate error is logged) or is no game object.
    static OrmelEngine::Animation* LoadCharracter(OrmelEngine::Transform* Moto, brevix::String* charName);
    // The driver prefab "Charracters/<name>_Gameplay" made and put in a holder
    // "Charracter_<name>" under `Moto`: the holder stands where the prefab's "MasterPivot" stood,
    // then takes the place of the seat "pivot_master", half the scale and the angles
    // (270, 90, 0). The driver's legacy animation; none when the resource is not a game object.
    // A missing resource raises System.ArgumentException "The thing you want to instantiate is
    // null." (the race's opponents are all known drivers).
    static OrmelEngine::Animation* SeatCharracter(OrmelEngine::Transform* Moto, brevix::String* name);
    BREVIX_CLASS(RaceCharracterSelection)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UpgradeStats::Upgrade)
