// The main menu's stat screen: each stat's level, bar and price, the purchase pop-up opened by
// a stat's button, and the bar animation of a bought point.
#include <string>

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/garage/PurchaseUpgrade.h"
#include "game/garage/UpgradeStats.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
namespace upgradestatsscreen_detail
{
using OrmelEngine::Transform;
using OrmelEngine::Vector3;
using Tween::LeanTween;
using Tween::LeanTweenType;

brevix::String* Number(int32_t value) { return brevix::NewStringUtf8(std::to_string(value)); }

// The index must lie within the list's children. The component itself isn't checked here:
// ResetList skips a child that has none, while AnimatedUpgrade insists on one.
UI2DSprite* SegmentAt(Transform* list, int32_t index)
{
    return brevix::NotNull(list->GetChild(index))->GetComponent<UI2DSprite>();
}

// Names of the scene objects that hold the bars, used by OnPurchaseStatSuccess to find a list
// again when its field no longer points to a live one.
const char16_t* GridName(UpgradeStats::Upgrade upgrade)
{
    switch (upgrade)
    {
    case UpgradeStats::Upgrade::Acc: return u"grdAccPoints";
    case UpgradeStats::Upgrade::Speed: return u"grdSpeedPoints";
    default: return u"grdTurboPoints";
    }
}
} // namespace upgradestatsscreen_detail

// The prices field is a per-instance copy, while PriceOf reads the static table, so a price change
// belongs in kPrices.
void UpgradeStats::ctor()
{
    BrevixBehaviour::ctor();
    diamondScale = 2.75f;
    prices = brevix::NewArray<int32_t>(MAX_STATLEVEL);
    for (int32_t i = 0; i < MAX_STATLEVEL; ++i)
        (*prices)[i] = kPrices[i];
}

// Returns a reference to the field, not a copy, so that OnPurchaseStatSuccess can store a list it
// has found again.
OrmelEngine::Transform*& UpgradeStats::ListOf(Upgrade upgrade)
{
    return upgrade == Upgrade::Acc ? listAcc : upgrade == Upgrade::Speed ? listSpeed : listTurbo;
}
UILabel* UpgradeStats::LevelLabelOf(Upgrade upgrade)
{
    return upgrade == Upgrade::Acc ? txLevelAcc : upgrade == Upgrade::Speed ? txLevelSpeed : txLevelTurbo;
}
UILabel* UpgradeStats::PriceLabelOf(Upgrade upgrade)
{
    return upgrade == Upgrade::Acc ? txPriceAcc : upgrade == Upgrade::Speed ? txPriceSpeed : txPriceTurbo;
}
// A reference as well: Setup and OnPurchaseStatSuccess write the next point's price through it,
// and OnClickStat hands that stored price to the pop-up.
int32_t& UpgradeStats::PriceFieldOf(Upgrade upgrade)
{
    return upgrade == Upgrade::Acc ? priceAcc : upgrade == Upgrade::Speed ? priceSpeed : priceTurbo;
}

// Leaves its result in fields shared by all three stats, so vectorArea must be used before the
// next call overwrites it. With 3 segments and 5 points: maxLevelStat is 2 * 3 = 6, maxLevelRange
// 2, statAprox 7 and vectorArea 1, the number of lit segments. It is the same sum as LitSegments,
// with the segment count taken from the scene's list.
void UpgradeStats::ComputeBar(Upgrade upgrade)
{
    int32_t points = Points(upgrade);
    int32_t level = LevelOf(points);
    int32_t segments = brevix::NotNull(ListOf(upgrade))->get_childCount();
    maxLevelStat = level * segments;
    maxLevelRange = level != 0 ? maxLevelStat / level - 1 : -1;
    statAprox = maxLevelRange + points;
    vectorArea = statAprox - maxLevelStat;
}

void UpgradeStats::Setup()
{
    namespace sd = upgradestatsscreen_detail;
    for (UI2DSprite* icon : {iconPriceAcc, iconPriceTurbo, iconPriceSpeed})
        PurchaseUpgrade::ShowIcon(icon, iconDiamond, diamondScale);
    for (Upgrade stat : {Upgrade::Acc, Upgrade::Speed, Upgrade::Turbo})
    {
        ComputeBar(stat);
        // Draws the bar at once, using the vectorArea that ComputeBar has just left for this stat.
        AnimatedUpgrade(stat, vectorArea, false, 0);
        int32_t points = Points(stat);
        // Stored before the label is written, since the label shows this field. At 16 points it is
        // 0, and AnimatedUpgrade has already hidden the badge around it.
        PriceFieldOf(stat) = PriceOf(points);
        brevix::NotNull(LevelLabelOf(stat))->set_text(sd::Number(LevelOf(points)));
        brevix::NotNull(PriceLabelOf(stat))->set_text(sd::Number(PriceFieldOf(stat)));
    }
    // The handler is named by a string, which must match the name registered in the class
    // description below; the 1 is its argument count.
    Subscribe(PurchaseStatSuccess, Handler<brevix::ActionOf<Upgrade>>(StaticClass(), this, "OnPurchaseStatSuccess", 1));
}

// Opens the pop-up and changes no points. The point is added later, when PurchaseStatSuccess is
// raised and reaches OnPurchaseStatSuccess. A stat at 16 points, or a running animation, makes the
// click do nothing.
void UpgradeStats::OnClickStat(Upgrade upgrade)
{
    if (Points(upgrade) >= MAX_STATLEVEL || LockedStats)
        return;
    OrmelEngine::Sprite* icon = upgrade == Upgrade::Acc ? iconAcc : upgrade == Upgrade::Speed ? iconSpeed : iconTurbo;
    brevix::NotNull(pUpgrade)->Show(PriceFieldOf(upgrade), icon, upgrade, true);
}

void UpgradeStats::OnClickSpeed() { OnClickStat(Upgrade::Speed); }
void UpgradeStats::OnClickAcc() { OnClickStat(Upgrade::Acc); }
void UpgradeStats::OnClickTurbo() { OnClickStat(Upgrade::Turbo); }

// Clears the whole static event, not just this screen's handler, so it keeps no reference to a
// destroyed screen; other subscribers are dropped with it.
void UpgradeStats::OnDestroy() { PurchaseStatSuccess = nullptr; }

void UpgradeStats::OnPurchaseStatSuccess(Upgrade upgrade)
{
    namespace sd = upgradestatsscreen_detail;
    // The point is saved before any widget is touched, so a failure in the drawing below doesn't
    // lose it.
    int32_t points = Points(upgrade) + 1;
    SetPoints(upgrade, points);
    OrmelEngine::Transform*& list = ListOf(upgrade);
    if (!OrmelEngine::Object::op_Implicit(list))
    {
        OrmelEngine::GameObject* grid = OrmelEngine::GameObject::Find(brevix::Intern(sd::GridName(upgrade)));
        list = brevix::NotNull(grid)->get_transform();
    }
    // Must follow SetPoints, because it reads the points back. Going from 3 to 4 points gives
    // level 2 and vectorArea 0, and the price goes from 15 to 20.
    ComputeBar(upgrade);
    // Read before the next line overwrites it: this is what the bought point cost, passed on as
    // the money of the animation.
    int32_t oldPrice = PriceFieldOf(upgrade);
    PriceFieldOf(upgrade) = PriceOf(Points(upgrade));
    brevix::NotNull(PriceLabelOf(upgrade))->set_text(sd::Number(PriceFieldOf(upgrade)));
    AnimatedUpgrade(upgrade, vectorArea, true, oldPrice);
}

// Switches the segments off without changing their fill amounts. It runs before a bar is drawn at
// once and after a completed level's animation.
void UpgradeStats::ResetList(OrmelEngine::Transform* list)
{
    brevix::NotNull(list);
    for (int32_t i = 0; i < list->get_childCount(); ++i)
        if (UI2DSprite* segment = upgradestatsscreen_detail::SegmentAt(list, i); OrmelEngine::Object::op_Implicit(segment))
            segment->set_enabled(false);
}

// Works in two ways. Without animation it draws the bar as it stands and returns; with animation
// it locks the buttons and starts the chain OnFillUpdate, OnSegmentFilled, then one or two of the
// ending callbacks, which release the lock. The state the callbacks need is kept in fields, so one
// animation can run at a time.
void UpgradeStats::AnimatedUpgrade(Upgrade upgrd, int32_t piece, bool animated, int32_t money)
{
    namespace sd = upgradestatsscreen_detail;
    using sd::LeanTween;
    try
    {
        OrmelEngine::Transform* list = brevix::NotNull(ListOf(upgrd));
        // Kept for OnLevelShineEnded, which writes it to the level label once the bar has
        // finished.
        valCurrentLevel = LevelOf(Points(upgrd));
        // The scene's nesting matters here: the price label sits in a badge, and the badge sits in
        // the stat's row.
        OrmelEngine::Transform* badge = brevix::NotNull(PriceLabelOf(upgrd))->get_transform()->get_parent();
        int32_t segments = list->get_childCount();
        if (!animated)
        {
            ResetList(list);
            // Bounded by the child count too, so a piece larger than the list doesn't reach past
            // its last segment.
            for (int32_t i = 0; i < piece && i < segments; ++i)
                brevix::NotNull(sd::SegmentAt(list, i))->set_enabled(true);
            // Below 16 points the drawing ends here. A finished stat also gets its row enlarged
            // and moved to kRowTopY, and its badge hidden, the same end state that OnSegmentFilled
            // and OnBadgeGone reach by animation.
            if (Points(upgrd) < MAX_STATLEVEL)
                return;
            OrmelEngine::Transform* row = brevix::NotNull(brevix::NotNull(badge)->get_parent());
            row->set_localScale(sd::Vector3{kRowTopScale, kRowTopScale, kRowTopScale});
            sd::Vector3 position = row->get_position();
            position.y = kRowTopY;
            row->set_position(position);
            VEXATools::SetActive(badge->get_gameObject(), false);
            return;
        }
        // Set before the tweens start, so no second purchase can be opened during the delay and
        // the fill. OnShineEnded releases it after an ordinary segment, OnLevelShineEnded after a
        // completed level, and OnBadgeGone after the last point.
        LockedStats = true;
        // A list of another size than the scene's three segments draws nothing and stays locked.
        if (piece < 0 || piece > segments)
            return;
        animatedStat = upgrd;
        animatedPiece = piece;
        animatedMoney = money;
        // A piece of 0 means that the bought point completed a level, so the segment to fill is
        // the last one of the old bar: from 3 to 4 points it is index 2. From 4 to 5 points the
        // piece is 1 and index 0 fills.
        fillingSegment = brevix::NotNull(sd::SegmentAt(list, piece == 0 ? segments - 1 : piece - 1));
        fillingSegment->set_enabled(true);
        // Emptied now because the tween waits 2 seconds before its first step; otherwise the
        // enabled segment could show its earlier fill during the wait.
        fillingSegment->set_fillAmount(0.0f);
        LeanTween::value(fillingSegment->get_gameObject(),
                         Handler<brevix::ActionOf<float>>(StaticClass(), this, "OnFillUpdate", 1), 0.0f, 1.0f, 0.5f)
            ->setDelay(2.0f)
            ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnSegmentFilled", 0));
    }
    catch (const brevix::ScriptException& failure)
    {
        // Script exceptions from either mode end up here: they are logged with the money and the
        // pop-up is hidden. The point saved by OnPurchaseStatSuccess is not taken back.
        std::string message = "We have an error when try purchase an stat, money: " + std::to_string(money) +
                              " error is:" + brevix::ExceptionMessage(failure.object());
        OrmelEngine::Debug::Log(brevix::NewStringUtf8(message));
        // pUpgrade is tested first, since its popUp is read through it.
        if (OrmelEngine::Object::op_Implicit(pUpgrade) && OrmelEngine::Object::op_Implicit(pUpgrade->popUp))
            pUpgrade->popUp->Hide();
    }
}

// Receives 0 to 1 over half a second. The segment is tested each time because the tween may
// outlast it.
void UpgradeStats::OnFillUpdate(float value)
{
    if (OrmelEngine::Object::op_Implicit(fillingSegment))
        fillingSegment->set_fillAmount(value);
}

// Runs when the fill is complete and starts the closing effects. With 3 segments, a piece of 1 or
// 2 gives punch and shine, 0 gives the whole bar's punch and the level change, and 3 also removes
// the price badge.
void UpgradeStats::OnSegmentFilled()
{
    namespace sd = upgradestatsscreen_detail;
    using sd::LeanTween;
    using sd::LeanTweenType;
    using sd::Vector3;
    OrmelEngine::Transform* list = brevix::NotNull(ListOf(animatedStat));
    int32_t segments = list->get_childCount();
    brevix::NotNull(statsShine)->get_transform()->set_position(fillingSegment->get_transform()->get_position());
    // A segment earned punches the lit ones; a level completed punches the whole bar.
    int32_t punched = animatedPiece >= 1 ? animatedPiece : segments;
    for (int32_t i = 0; i < punched; ++i)
        LeanTween::scale(list->GetChild(i)->get_gameObject(), Vector3{1, 1, 1}, 1.0f)->setEase(LeanTweenType::punch);
    // Picks the callback that ends the animation, by its registered name: an earned segment just
    // unlocks the buttons, while a completed level also updates the label and empties the bar.
    const char* shineEnd = animatedPiece >= 1 ? "OnShineEnded" : "OnLevelShineEnded";
    LeanTween::scale(statsShine, Vector3{1.5f, 1.5f, 1.5f}, 0.25f)
        ->setLoopPingPong()
        ->setLoopCount(2)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, shineEnd, 0));
    // With 3 segments this is reached at 16 points alone, since the lower levels stop at 2 lit
    // segments and level 5 has one point more. The price badge shrinks away because nothing is
    // left to buy.
    if (animatedPiece >= 1 && animatedPiece == segments)
    {
        LockedStats = true;
        OrmelEngine::Transform* badge = brevix::NotNull(PriceLabelOf(animatedStat))->get_transform()->get_parent();
        LeanTween::scale(badge->get_gameObject(), Vector3{0, 0, 0}, 0.5f)
            ->setEase(LeanTweenType::easeInBack)
            ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnBadgeGone", 0));
    }
}

// Unlocks after an ordinary segment. When the bar is full (piece 3 of 3) the test fails and the
// lock stays on, because the badge is still shrinking and OnBadgeGone releases it.
void UpgradeStats::OnShineEnded()
{
    OrmelEngine::Transform* list = ListOf(animatedStat);
    if (OrmelEngine::Object::op_Implicit(list) && animatedPiece < list->get_childCount())
        LockedStats = false;
}

void UpgradeStats::OnBadgeGone()
{
    namespace sd = upgradestatsscreen_detail;
    using sd::LeanTween;
    OrmelEngine::Transform* row =
        brevix::NotNull(PriceLabelOf(animatedStat))->get_transform()->get_parent()->get_parent();
    OrmelEngine::GameObject* rowObject = brevix::NotNull(row)->get_gameObject();
    // Asked before the scale tween below is started, as that tween would itself make the row count
    // as tweening. A row already in motion isn't given a second move, but it is still scaled.
    if (!LeanTween::isTweening(rowObject))
        LeanTween::moveY(rowObject, kRowTopY, 0.25f);
    LeanTween::scale(rowObject, sd::Vector3{kRowTopScale, kRowTopScale, kRowTopScale}, 0.25f);
    // A row with a ShowAndHide also gets the new height in its oPos, so that the component holds
    // the same y as the raised row.
    if (ShowAndHide* mover = row->GetComponent<ShowAndHide>(); OrmelEngine::Object::op_Implicit(mover))
        mover->oPos.y = kRowTopY;
    // Released as the row's tweens start, not when they end. The finished stat stays closed
    // through the points check in OnClickStat, so this frees the other two.
    LockedStats = false;
}

// The label changes here and not at the purchase, so the old level stays visible until the bar has
// filled. Going from 3 to 4 points, the label turns to 2 and all three segments go dark, which
// matches the 0 lit segments that ComputeBar gave for 4 points.
void UpgradeStats::OnLevelShineEnded()
{
    namespace sd = upgradestatsscreen_detail;
    UILabel* label = brevix::NotNull(LevelLabelOf(animatedStat));
    label->set_text(sd::Number(valCurrentLevel));
    sd::LeanTween::scale(label->get_gameObject(), sd::Vector3{1.5f, 1.5f, 1.5f}, 0.75f)->setEase(sd::LeanTweenType::punch);
    ResetList(ListOf(animatedStat));
    LockedStats = false;
}

// Describes fields and methods to the script runtime by name. The strings passed to Handler above
// are looked up against this class, so a callback renamed in one place must be renamed in the
// other.
BREVIX_DEFINE_CLASS(UpgradeStats, OrmelEngine::BrevixBehaviour, kGameImage, "", "UpgradeStats", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UpgradeStats;
    // The gain factors are marked init-only for scripts, although the C++ members themselves are
    // not const.
    d.AddStaticField("speedAdd", &Self::speedAdd, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("accAdd", &Self::accAdd, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("turboAdd", &Self::turboAdd, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("PurchaseStatSuccess", &Self::PurchaseStatSuccess, kFieldPublic);
    d.AddField("pUpgrade", &Self::pUpgrade);
    d.AddField("iconDiamond", &Self::iconDiamond);
    d.AddField("iconAcc", &Self::iconAcc);
    d.AddField("iconSpeed", &Self::iconSpeed);
    d.AddField("iconTurbo", &Self::iconTurbo);
    d.AddField("iconCoin", &Self::iconCoin);
    d.AddField("fillSpeed", &Self::fillSpeed);
    d.AddField("fillAcc", &Self::fillAcc);
    d.AddField("fillTurbo", &Self::fillTurbo);
    d.AddField("iconPriceAcc", &Self::iconPriceAcc);
    d.AddField("iconPriceSpeed", &Self::iconPriceSpeed);
    d.AddField("iconPriceTurbo", &Self::iconPriceTurbo);
    d.AddField("txPriceAcc", &Self::txPriceAcc);
    d.AddField("txPriceSpeed", &Self::txPriceSpeed);
    d.AddField("txPriceTurbo", &Self::txPriceTurbo);
    d.AddField("txLevelAcc", &Self::txLevelAcc);
    d.AddField("txLevelSpeed", &Self::txLevelSpeed);
    d.AddField("txLevelTurbo", &Self::txLevelTurbo);
    d.AddField("listAcc", &Self::listAcc);
    d.AddField("listSpeed", &Self::listSpeed);
    d.AddField("listTurbo", &Self::listTurbo);
    d.AddField("statsShine", &Self::statsShine);
    // From here on the fields are registered as private: they hold the screen's working values
    // rather than its scene widgets.
    d.AddField("diamondScale", &Self::diamondScale, kFieldPrivate);
    d.AddField("prices", &Self::prices, kFieldPrivate);
    d.AddField("priceAcc", &Self::priceAcc, kFieldPrivate);
    d.AddField("priceSpeed", &Self::priceSpeed, kFieldPrivate);
    d.AddField("priceTurbo", &Self::priceTurbo, kFieldPrivate);
    d.AddField("maxLevelStat", &Self::maxLevelStat, kFieldPrivate);
    d.AddField("maxLevelRange", &Self::maxLevelRange, kFieldPrivate);
    d.AddField("statAprox", &Self::statAprox, kFieldPrivate);
    d.AddField("vectorArea", &Self::vectorArea, kFieldPrivate);
    d.AddField("LockedStats", &Self::LockedStats, kFieldPrivate);
    d.AddField("animatedStat", &Self::animatedStat, kFieldPrivate);
    d.AddField("animatedPiece", &Self::animatedPiece, kFieldPrivate);
    d.AddField("valCurrentLevel", &Self::valCurrentLevel, kFieldPrivate);
    d.AddField("animatedMoney", &Self::animatedMoney, kFieldPrivate);
    d.AddField("fillingSegment", &Self::fillingSegment, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    // Marks the getters and setters as property accessors, unlike the ordinary methods that follow
    // them.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_statSpeed>("get_statSpeed", kProperty);
    d.AddMethod<&Self::get_statAcc>("get_statAcc", kProperty);
    d.AddMethod<&Self::get_statTurbo>("get_statTurbo", kProperty);
    d.AddMethod<&Self::set_statSpeed>("set_statSpeed", kProperty, {"value"});
    d.AddMethod<&Self::set_statAcc>("set_statAcc", kProperty, {"value"});
    d.AddMethod<&Self::set_statTurbo>("set_statTurbo", kProperty, {"value"});
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnClickSpeed>("OnClickSpeed", kMethodPublic);
    d.AddMethod<&Self::OnClickAcc>("OnClickAcc", kMethodPublic);
    d.AddMethod<&Self::OnClickTurbo>("OnClickTurbo", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnPurchaseStatSuccess>("OnPurchaseStatSuccess", kMethodPrivate, {"upgrade"});
    d.AddMethod<&Self::AnimatedUpgrade>("AnimatedUpgrade", kMethodPrivate, {"upgrd", "piece", "animated", "money"});
    d.AddMethod<&Self::ResetList>("ResetList", kMethodPrivate, {"list"});
    // The tween callbacks take part in the registration although no script class needs to call
    // them directly: OnFillUpdate with one argument, the other four with none, as their Handler
    // calls state.
    d.AddMethod<&Self::OnFillUpdate>("OnFillUpdate", kMethodPrivate, {"value"});
    d.AddMethod<&Self::OnSegmentFilled>("OnSegmentFilled", kMethodPrivate);
    d.AddMethod<&Self::OnShineEnded>("OnShineEnded", kMethodPrivate);
    d.AddMethod<&Self::OnBadgeGone>("OnBadgeGone", kMethodPrivate);
    d.AddMethod<&Self::OnLevelShineEnded>("OnLevelShineEnded", kMethodPrivate);
}
} // namespace Game
