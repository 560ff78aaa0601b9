/*
 * Sells one level at a time of the stat chosen in `Upgrade`. SetUp loads the saved levels, draws
 * the bars and writes each row's price; until it has run, activations are ignored. Each later
 * activation copies the chosen row's price and the balance onto the panel and springs it in, and
 * Update turns taps into a close or a purchase. The amount charged is parsed from the price text
 * on the panel, so the text written by ReajustatePrices travels through CatchAllValues into the
 * sale. Leaving is a timed chain: ExitBuy fades, Unactivate hides, OnDisable may hand the taps
 * back to the hub.
 */
#include "game/garage/BuyUpgrade.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/Mouse.h"
#include "game/framework/ParentalGateState.h"
#include "game/framework/PlaySound.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace buyupgrade_detail
{
using brevix::BoxValue;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using Tween::iTween;

brevix::String* Number(int32_t value) { return brevix::NewStringUtf8(std::to_string(value)); }

// Null when the parent has no child named "Price"; the callers test or assert the result
// themselves.
OrmelEngine::TextMesh* PriceText(Transform* parent)
{
    Transform* price = brevix::NotNull(parent)->FindChild(brevix::Intern(u"Price"));
    return OrmelEngine::Object::op_Implicit(price) ? price->GetComponent<OrmelEngine::TextMesh>() : nullptr;
}

const char16_t* AnalyticsName(BuyUpgrade::TypeUpgrade stat)
{
    switch (stat)
    {
    case BuyUpgrade::TypeUpgrade::Speed: return u"Velocidad";
    case BuyUpgrade::TypeUpgrade::Acc: return u"Aceleracion";
    default: return u"Turbo";
    }
}

void SendEvent(BuyUpgrade::TypeUpgrade stat, const char16_t* step, int32_t value)
{
    std::u16string name = u"Torneo:Stats:";
    name += AnalyticsName(stat);
    name += u":";
    name += step;
    GA_Design::NewEvent(brevix::NewString(name), static_cast<float>(value));
}
} // namespace buyupgrade_detail

void BuyUpgrade::ctor()
{
    BrevixBehaviour::ctor();
    CanInteractuate = true;
    // One slot per level from 0 to 30, hence the extra element. The last slot holds 0 because
    // level 30 has no next level to sell: level 0 costs 50, level 7 costs 700, level 29 costs
    // 2900.
    prices = brevix::NewArray<int32_t>(kMaxLevel + 1);
    (*prices)[0] = 50;
    for (int32_t i = 1; i < kMaxLevel; ++i)
        (*prices)[i] = 100 * i;
    (*prices)[kMaxLevel] = 0;
}

// Multiplies the current width, so a second call on the same panel would apply the factor twice;
// Awake calls it once, before Enter takes the scale as the one to spring back to.
void BuyUpgrade::FitToScreen(OrmelEngine::Component* panel)
{
    OrmelEngine::Transform* transform = brevix::NotNull(panel)->get_transform();
    OrmelEngine::Vector3 scale = transform->get_localScale();
    scale.x *= PopUp::AspectFactor(OrmelEngine::Screen::get_width(), OrmelEngine::Screen::get_height());
    transform->set_localScale(scale);
}

void BuyUpgrade::Awake()
{
    inst = this;
    FitToScreen(this);
}

void BuyUpgrade::OnDestroy()
{
    // Another panel may have taken `inst` in its own Awake by now; only the current holder clears
    // it.
    if (inst == this)
        inst = nullptr;
}

// Returns the static level itself, not a copy, so CongratulationsAppears raises the level through
// it. As in the other selectors below, a value that is neither Speed nor Acc falls to Turbo, so a
// new stat needs its own case in each of them.
int32_t& BuyUpgrade::LevelOf(TypeUpgrade stat)
{
    return stat == TypeUpgrade::Speed ? LevelSpeed : stat == TypeUpgrade::Acc ? LevelAcc : LevelTurbo;
}

// The key a purchase saves under. SetUp reads with the same three words spelled out, so both must
// change together or bought levels would not be loaded.
const char16_t* BuyUpgrade::KeyOf(TypeUpgrade stat)
{
    return stat == TypeUpgrade::Speed ? u"Speed" : stat == TypeUpgrade::Acc ? u"Acceleration" : u"Turbo";
}

OrmelEngine::Transform* BuyUpgrade::RowOf(TypeUpgrade stat)
{
    return stat == TypeUpgrade::Speed ? UpgradeSpeed : stat == TypeUpgrade::Acc ? UpgradeAcc : UpgradeTurbo;
}

brevix::Array<OrmelEngine::Transform*>* BuyUpgrade::BarOf(TypeUpgrade stat)
{
    return stat == TypeUpgrade::Speed ? uSpeed : stat == TypeUpgrade::Acc ? uAcc : uTurbo;
}

OrmelEngine::Texture2D* BuyUpgrade::FillOf(TypeUpgrade stat)
{
    return stat == TypeUpgrade::Speed ? LevelFillSpeed : stat == TypeUpgrade::Acc ? LevelFillAcc : LevelFillTurbo;
}

int32_t BuyUpgrade::PriceAt(int32_t level)
{
    // SetUp bounds only the speed level itself, so the index is clamped here: -3 reads slot 0 and
    // 45 reads slot 30.
    int32_t position = level < 0 ? 0 : level > kMaxLevel ? kMaxLevel : level;
    return At(prices, position);
}

// Paints segments `from` to `to` - 1, segment i standing for level i + 1. SetUp paints from 0 to
// the level; a purchase that reaches level 5 paints just segment 4.
void BuyUpgrade::Fill(TypeUpgrade stat, int32_t from, int32_t to)
{
    // A stored level past the bar's end draws the whole bar and no more.
    brevix::Array<OrmelEngine::Transform*>* bar = brevix::NotNull(BarOf(stat));
    int32_t end = to < bar->Count() ? to : bar->Count();
    for (int32_t i = from < 0 ? 0 : from; i < end; ++i)
        brevix::NotNull(brevix::NotNull(At(bar, i))->GetComponent<OrmelEngine::Renderer>())
            ->get_material()
            ->set_mainTexture(FillOf(stat));
}

void BuyUpgrade::SetUp()
{
    LevelTurbo = SavedKeys::ReadInt(brevix::Intern(u"Turbo"), kMaxLevel);
    LevelAcc = SavedKeys::ReadInt(brevix::Intern(u"Acceleration"), kMaxLevel);
    int32_t speed = SavedKeys::ReadInt(brevix::Intern(u"Speed"), kMaxLevel);
    // Speed never starts below 1: a stored 0 becomes 1, which draws one segment and prices the
    // next level at 100 instead of 50.
    LevelSpeed = speed < 1 ? 1 : speed > kMaxLevel ? kMaxLevel : speed;
    for (TypeUpgrade stat : {TypeUpgrade::Speed, TypeUpgrade::Acc, TypeUpgrade::Turbo})
        Fill(stat, 0, LevelOf(stat));
    ReajustatePrices();
    isSetUp = true;
    get_gameObject()->SetActive(false);
}

void BuyUpgrade::ReajustatePrices()
{
    namespace bd = buyupgrade_detail;
    for (TypeUpgrade stat : {TypeUpgrade::Acc, TypeUpgrade::Speed, TypeUpgrade::Turbo})
        brevix::NotNull(bd::PriceText(RowOf(stat)))->set_text(bd::Number(PriceAt(LevelOf(stat))));
}

void BuyUpgrade::Enter(OrmelEngine::Component* panel, float delay)
{
    namespace bd = buyupgrade_detail;
    using bd::BoxValue;
    using bd::iTween;
    OptionsController::canInteractuate = false;
    OrmelEngine::GameObject* object = brevix::NotNull(panel)->get_gameObject();
    OrmelEngine::Transform* transform = panel->get_transform();
    // The scale is read before it is zeroed because it is the spring's target. The panel must be
    // at its full size when this is called; ExitBuy fades only the alpha, so the size is intact
    // for the next opening.
    OrmelEngine::Vector3 kept = transform->get_localScale();
    transform->set_localScale(OrmelEngine::Vector3{0, 0, 0});
    using Pair = std::pair<const char*, brevix::Object*>;
    Pair time{"time", BoxValue(kFadeSeconds)};
    // The hub's part panel opens at once; the upgrade panel waits for the hub's own tweens.
    Pair wait = delay > 0.0f ? Pair{"delay", BoxValue(delay)} : Pair{"delay", BoxValue(0.0f)};
    iTween::ColorTo(object, Tween::Options({{"a", BoxValue(1.0f)}, time, wait}));
    if (OrmelEngine::Transform* bg = transform->FindChild(brevix::Intern(u"BG")); OrmelEngine::Object::op_Implicit(bg))
    {
        // The background ends at half opacity while the panel goes to full, so its running tween
        // is stopped first and it gets one of its own.
        iTween::Stop(bg->get_gameObject());
        iTween::ColorTo(bg->get_gameObject(), Tween::Options({{"a", BoxValue(0.5f)}, time, wait}));
    }
    iTween::ScaleTo(object, Tween::Options({{"scale", BoxValue(kept)},
                                            {"islocal", BoxValue(true)},
                                            {"easetype", BoxValue(Tween::EaseType::spring)},
                                            time,
                                            wait}));
}

void BuyUpgrade::OnEnable()
{
    // The scene's own activation at load opens nothing: the panel waits for its set-up.
    if (!isSetUp)
        return;
    CatchAllValues();
    // A close from the previous opening must not count for this one, since OnDisable reads the
    // flag.
    closedButton = false;
    Enter(this, kEntryDelay);
    CanInteractuate = true;
    OrmelEngine::Texture* picture = Upgrade == TypeUpgrade::Speed ? velIcon : Upgrade == TypeUpgrade::Acc ? accIcon : turboIcon;
    if (OrmelEngine::Object::op_Implicit(icon))
        icon->get_material()->set_mainTexture(picture);
}

void BuyUpgrade::CatchAllValues()
{
    namespace bd = buyupgrade_detail;
    OrmelEngine::Transform* panel = get_transform();
    for (int32_t i = 0; i < panel->get_childCount(); ++i)
    {
        OrmelEngine::Transform* child = panel->GetChild(i);
        std::string name = brevix::ToUtf8(child->get_name());
        if (name == "MyMoney")
        {
            OrmelEngine::Transform* money = child->FindChild(brevix::Intern(u"Money"));
            if (OrmelEngine::Object::op_Implicit(money))
                brevix::NotNull(money->GetComponent<OrmelEngine::TextMesh>())->set_text(bd::Number(Money::get_GameMoney()));
        }
        else if (name == "Price")
        {
            // PresentPrice is the row's text; the panel's own "Price" child receives a copy, and
            // CongratulationsAppears parses that copy.
            PresentPrice = brevix::NotNull(bd::PriceText(RowOf(Upgrade)));
            brevix::NotNull(child->GetComponent<OrmelEngine::TextMesh>())->set_text(PresentPrice->get_text());
        }
    }
}

void BuyUpgrade::Update()
{
    if (ParentalControl::interactuate || !OrmelEngine::Input::GetMouseButtonUp(0) || !CanInteractuate)
        return;
    if (RayImpact(CloseButton))
    {
        CanInteractuate = false;
        closedButton = true;
        ExitBuy();
        // Reports the level that was declined, one above the present one: closing at level 4 sends
        // 5, the same number a purchase from level 4 sends.
        buyupgrade_detail::SendEvent(Upgrade, u"Cerrar", LevelOf(Upgrade) + 1);
    }
    else if (RayImpact(BuyItemButton))
        CongratulationsAppears();
}

bool BuyUpgrade::RayImpact(OrmelEngine::Collider* _Col)
{
    namespace bd = buyupgrade_detail;
    using bd::BoxValue;
    if (!OrmelEngine::Object::op_Implicit(_Col) || !Mouse::hasCollidedFirst(_Col))
        return false;
    SimpleTouch* touch = Mouse::get_GetTouch();
    // The negated test also turns away a distance that is not a number; 29.9 pixels is a tap, 30
    // is not.
    if (touch == nullptr || !(touch->distPosMag < kTapPixels))
        return false;
    bd::iTween::PunchScale(_Col->get_gameObject(),
                           Tween::Options({{"x", BoxValue(0.5f)}, {"y", BoxValue(0.5f)}, {"islocal", BoxValue(true)}}));
    PlaySound::Play(brevix::Intern(u"ButtonGeneric"));
    return true;
}

void BuyUpgrade::CongratulationsAppears()
{
    namespace bd = buyupgrade_detail;
    int32_t& level = LevelOf(Upgrade);
    // The top level sells nothing: its price reads 0 and there is no segment past the bar.
    if (level >= kMaxLevel)
        return;
    OrmelEngine::TextMesh* priceText = bd::PriceText(get_transform());
    int32_t price = 0;
    if (!OrmelEngine::Object::op_Implicit(priceText) || !brevix::Int32::TryParse(priceText->get_text(), price))
    {
        OrmelEngine::Debug::LogWarning(brevix::Intern(u"The upgrade panel's price is no number; nothing was bought."));
        return;
    }
    // Cleared before either pop-up is raised, so a second tap cannot buy again during the delay
    // and the fade; the two returns above leave it set and the panel usable.
    CanInteractuate = false;
    int32_t balance = Money::get_GameMoney();
    // A balance equal to the price is enough: 400 coins buy a level priced 400 and leave 0.
    if (balance < price)
    {
        IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::NoMoney));
        return;
    }
    Money::set_GameMoney(balance - price);
    Money::HeaderMoney(HeaderMoney);
    IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::Congratulations));
    // `level` is a reference into the static, so from here LevelOf gives the new level. From level
    // 4 with 1000 coins: 400 are paid, 600 remain, 5 is saved, segment 4 is painted and the row
    // shows 500.
    level += 1;
    GhostPrefs::SetInt(brevix::Intern(KeyOf(Upgrade)), level);
    Fill(Upgrade, level - 1, level);
    brevix::NotNull(bd::PriceText(RowOf(Upgrade)))->set_text(bd::Number(PriceAt(level)));
    bd::SendEvent(Upgrade, u"Compro", level);
    // ExitBuy starts after 0.25 s and the panel is hidden another 0.25 s later, half a second in
    // all.
    Invoke(brevix::Intern(u"ExitBuy"), kFadeSeconds);
}

void BuyUpgrade::ExitBuy()
{
    buyupgrade_detail::iTween::ColorTo(get_gameObject(), Tween::Options({{"a", brevix::BoxValue(0.0f)},
                                                                         {"time", brevix::BoxValue(kFadeSeconds)}}));
    Invoke(brevix::Intern(u"Unactivate"), kFadeSeconds);
}

void BuyUpgrade::Unactivate() { get_gameObject()->SetActive(false); }

void BuyUpgrade::OnDisable()
{
    // Enter took the hub's taps away. Only the close button gives them back here; after a
    // purchase, or when SetUp hides the panel, the flag is left as it is.
    if (closedButton)
        OptionsController::canInteractuate = true;
}

BREVIX_DEFINE_CLASS(BuyUpgrade, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyUpgrade", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = BuyUpgrade;
    d.AddStaticField("inst", &Self::inst);
    d.AddStaticField("Upgrade", &Self::Upgrade);
    d.AddStaticField("LevelSpeed", &Self::LevelSpeed);
    d.AddStaticField("LevelAcc", &Self::LevelAcc);
    d.AddStaticField("LevelTurbo", &Self::LevelTurbo);
    d.AddStaticField("speedAdd", &Self::speedAdd);
    d.AddStaticField("accAdd", &Self::accAdd);
    d.AddStaticField("turboAdd", &Self::turboAdd);
    d.AddField("MyCam", &Self::MyCam);
    d.AddField("LevelEmpty", &Self::LevelEmpty);
    d.AddField("LevelFillSpeed", &Self::LevelFillSpeed);
    d.AddField("LevelFillAcc", &Self::LevelFillAcc);
    d.AddField("LevelFillTurbo", &Self::LevelFillTurbo);
    d.AddField("CloseButton", &Self::CloseButton);
    d.AddField("BuyItemButton", &Self::BuyItemButton);
    d.AddField("HeaderMoney", &Self::HeaderMoney);
    d.AddField("uSpeed", &Self::uSpeed);
    d.AddField("uAcc", &Self::uAcc);
    d.AddField("uTurbo", &Self::uTurbo);
    d.AddField("UpgradeSpeed", &Self::UpgradeSpeed);
    d.AddField("UpgradeAcc", &Self::UpgradeAcc);
    d.AddField("UpgradeTurbo", &Self::UpgradeTurbo);
    d.AddField("PresentPrice", &Self::PresentPrice);
    StoredField(d.AddField("CanInteractuate", &Self::CanInteractuate));
    d.AddField("closedButton", &Self::closedButton);
    d.AddField("velIcon", &Self::velIcon);
    d.AddField("accIcon", &Self::accIcon);
    d.AddField("turboIcon", &Self::turboIcon);
    d.AddField("icon", &Self::icon);
    d.AddField("prices", &Self::prices, kFieldPrivate);
    d.AddField("isSetUp", &Self::isSetUp, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::SetUp>("SetUp", kMethodPublic);
    d.AddMethod<&Self::ReajustatePrices>("ReajustatePrices", kMethodPrivate);
    d.AddMethod<&Self::CatchAllValues>("CatchAllValues", kMethodPrivate);
    d.AddMethod<&Self::CongratulationsAppears>("CongratulationsAppears", kMethodPrivate);
    // Invoke is given "ExitBuy" and "Unactivate" as text, so these names must match the strings
    // used there.
    d.AddMethod<&Self::ExitBuy>("ExitBuy", kMethodPrivate);
    d.AddMethod<&Self::Unactivate>("Unactivate", kMethodPrivate);
    d.AddMethod<&Self::RayImpact>("RayImpact", kMethodPublic, {"_Col"});
}
} // namespace Game
