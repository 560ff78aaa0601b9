/*
 * Keeps a saved energy count and a saved UTC deadline, shows them as a battery row with a
 * countdown, and sells an early end to the wait. HealthMoto::Start loads the state and then hands
 * the bar to EnergyPopUp::Setup, which registers the pop-up in a static pointer for the static
 * Show and Die. HealthMoto::Update compares the clock with the deadline, while the pop-up copies
 * the bar's countdown text. A passed deadline and a paid Repair both end in
 * HealthMoto::FullHealth, which resets the memory, the saved keys, the notification and the
 * pictures together.
 */
#include "game/frontend/KartEnergy.h"

#include <cstdio>
#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/save/NotificationsManager.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
using brevix::BoxValue;
using brevix::DateTime;
using OrmelEngine::Vector3;

namespace kartenergydetail
{
brevix::String* Key(const char16_t* name) { return brevix::Intern(name); }

// Pads a clock part to two places: 7 gives "07" and 12 stays "12". A negative value gives "00",
// which the countdown needs in the frame where the deadline has just passed.
brevix::String* TwoDigits(int32_t value)
{
    std::string text = std::to_string(value < 0 ? 0 : value);
    return brevix::NewStringUtf8(value < 10 ? "0" + text : text);
}

// The battery sprites of a row: the first `count` take the full picture.
void FillRow(OrmelEngine::Transform* container, int32_t count, OrmelEngine::Sprite* full)
{
    // The container needs at least `count` children, each with a sprite renderer; a count of 0
    // touches nothing.
    for (int32_t i = 0; i < count; ++i)
        brevix::NotNull(brevix::NotNull(container)->GetChild(i)->GetComponent<OrmelEngine::SpriteRenderer>())
            ->set_sprite(full);
}

// The marker stands over battery number `slot`, keeping its own height and depth.
void OverBattery(OrmelEngine::Transform* marker, OrmelEngine::Transform* container, int32_t slot)
{
    // Slots count from 0, so passing the energy itself as the slot picks the first empty battery:
    // with 3 units left, child 3 is the fourth battery. A full row has no such child, so callers
    // check for that first.
    Vector3 at = brevix::NotNull(marker)->get_position();
    at.x = brevix::NotNull(container)->GetChild(slot)->get_position().x;
    marker->set_position(at);
}

// A button that is not there is skipped. Combine returns the joined delegate instead of changing
// the old one, so the result has to be stored back; a handler added twice would run twice.
void Subscribe(BasicButton* button, brevix::Action* handler)
{
    if (OrmelEngine::Object::op_Implicit(button))
        button->onClick = static_cast<brevix::Action*>(brevix::Delegate::Combine(button->onClick, handler));
}
} // namespace kartenergydetail

int32_t HealthMoto::health = HealthMoto::kFullHealth;
bool HealthMoto::InReparation = false;
EnergyPopUp* EnergyPopUp::energy = nullptr;

// Defaults for the price and the repair length. Both are registered as stored fields below, so a
// scene can carry its own numbers.
void HealthMoto::ctor()
{
    BrevixBehaviour::ctor();
    PriceDiamonds = 20;
    TimeMinutes = 40;
}

// A stored 9 reads as 5 and a stored -2 as 0; the saved value itself is not rewritten.
int32_t HealthMoto::StoredHealth()
{
    int32_t stored = CryptoPlayerPrefs::GetInt(kartenergydetail::Key(u"Health"), kFullHealth);
    // A value outside the row would index batteries that are not there.
    return stored < 0 ? 0 : (stored > kFullHealth ? kFullHealth : stored);
}

// Writes the saved copy only. The static `health` has to be set beside it, as FullHealth does, or
// the bar and the save disagree.
void HealthMoto::SaveHealth(int32_t value) { CryptoPlayerPrefs::SetInt(kartenergydetail::Key(u"Health"), value); }

// Invariant UTC text to the second, so that neither a culture nor a zone change breaks it.
brevix::String* HealthMoto::DeadlineText(DateTime utc)
{
    // The pattern writes the Z as plain text without converting anything, so the argument must
    // already be UTC. Five past two and nine seconds in the afternoon ends in "T14:05:09Z";
    // fractions of a second are dropped.
    return utc.ToString(brevix::Intern(u"yyyy-MM-ddTHH:mm:ssZ"));
}

bool HealthMoto::ReadDeadline(brevix::String* text, DateTime& utc)
{
    // Parsing turns a text with a zone, such as the Z form above, into local time, and this is why
    // the Local kind is the one accepted and then converted back. On failure `utc` keeps its
    // former value.
    DateTime read{};
    if (text == nullptr || !DateTime::TryParse(text, read) || read.get_Kind() != brevix::DateTimeKind::Local)
        return false; // only a time with its zone names one moment
    utc = read.ToUniversalTime();
    return true;
}

// Sets a fresh deadline, so it must run only when no readable one is saved. The notification and
// the saved text take the same moment: with 40 minutes, a repair begun at 10:00 is due at 10:40 in
// both.
void HealthMoto::StartRepair()
{
    repairingTime = DateTime::get_UtcNow().AddMinutes(TimeMinutes);
    NotificationsManager::CreateNotification(repairingTime, Notification::Health);
    CryptoPlayerPrefs::SetString(kartenergydetail::Key(u"RepairTime"), DeadlineText(repairingTime));
}

void HealthMoto::Start()
{
    InReparation = CryptoPlayerPrefs::GetInt(kartenergydetail::Key(u"InRepair"), 0) > 0;
    // Has to come before Fill and the pop-up's Setup, since both read the static value.
    health = StoredHealth();
    Fill();
    if (health <= kFullHealth - 1)
    {
        if (!InReparation)
        {
            InReparation = true;
            // A saved deadline belongs to a repair already under way and is kept, not extended. A
            // 40-minute repair begun at 10:00 shows 25 minutes when the hub opens again at 10:15;
            // opened at 11:00, it is completed by the first Update.
            brevix::String* key = kartenergydetail::Key(u"RepairTime");
            if (!CryptoPlayerPrefs::HasKey(key))
                StartRepair();
            else if (brevix::String* text = CryptoPlayerPrefs::GetString(key, nullptr); !ReadDeadline(text, repairingTime))
            {
                OrmelEngine::Debug::LogError(brevix::NewStringUtf8(
                    "Kart energy: the stored repair deadline \"RepairTime\" is unreadable; a new repair starts"));
                StartRepair();
            }
        }
        brevix::NotNull(mnuRepair)->SetActive(InReparation);
        // Stays inside the branch for less than full energy: a health of 5 would ask for a sixth
        // battery.
        kartenergydetail::OverBattery(mnuRepair->get_transform(), bateriesContainer, health);
    }
    // The pop-up reads the energy, the battery picture and the price from this bar, so it is set
    // up once they are known, with full energy too.
    brevix::NotNull(energyS)->Setup(this);
    // Show is static and takes no target; it opens the pop-up that Setup has just registered.
    kartenergydetail::Subscribe(btnRepair,
                                Handler<brevix::Action>(EnergyPopUp::StaticClass(), nullptr, "Show", 0));
}

void HealthMoto::Update()
{
    if (!InReparation)
        return;
    // One reading of the clock serves both the text and the check, so they cannot disagree within
    // a frame.
    DateTime now = DateTime::get_UtcNow();
    remainingTime = repairingTime - now;
    // These are the parts of the span, not totals: 25 minutes and 7 seconds left give "25:07". An
    // hours part would not be shown, so the display suits repairs shorter than an hour.
    minutes = kartenergydetail::TwoDigits(remainingTime.get_Minutes());
    seconds = kartenergydetail::TwoDigits(remainingTime.get_Seconds());
    if (OrmelEngine::Object::op_Implicit(txTime))
        txTime->set_text(brevix::Strings::Concat(minutes, brevix::Intern(u":"), seconds));
    // FullHealth clears InReparation, so the early return above stops later frames from completing
    // the same repair again.
    if (now >= repairingTime)
        FullHealth();
}

// Only puts full pictures in: with 3 units, children 0, 1 and 2 change and the rest keep the
// picture they have. `health` must not exceed the number of batteries.
void HealthMoto::Fill()
{
    for (index = 0; index < health; ++index)
    {
        batery = brevix::NotNull(bateriesContainer)->GetChild(index)->GetComponent<OrmelEngine::SpriteRenderer>();
        brevix::NotNull(batery)->set_sprite(FillBatery);
    }
}

void HealthMoto::FullHealth()
{
    health = kFullHealth;
    SaveHealth(kFullHealth);
    CryptoPlayerPrefs::SetInt(kartenergydetail::Key(u"InRepair"), 0);
    InReparation = false;
    if (OrmelEngine::Object::op_Implicit(mnuRepair))
        mnuRepair->SetActive(false);
    // Without this the next loss of energy would find the old, passed deadline and be repaired at
    // once.
    CryptoPlayerPrefs::DeleteKey(kartenergydetail::Key(u"RepairTime"));
    HidePopUp::Show(kartenergydetail::Key(u"EnergyAd"), HidePopUp::Type::Energy);
    // A paid repair ends before the notification is due, so the pending one has to go.
    NotificationsManager::DeleteNotification(kartenergydetail::Key(u"Health"));
    if (OrmelEngine::Object::op_Implicit(energyS) && energyS->get_gameObject()->get_activeSelf())
        energyS->Hide();
    // Runs after `health` is back at 5, so the whole row is redrawn.
    Fill();
}

void EnergyPopUp::Setup(HealthMoto* bar)
{
    energy = this;
    hMoto = bar;
    // Must read the centre while it still has its designed size: OnEnable shrinks it to zero and
    // then animates towards this remembered value. Only the width is corrected for the screen's
    // shape.
    scale = brevix::NotNull(center)->get_transform()->get_localScale();
    scale.x *= PopUp::AspectFactor(OrmelEngine::Screen::get_width(), OrmelEngine::Screen::get_height());
    center->get_transform()->set_localScale(scale);
    // With full energy there is no empty battery for the arrow to stand over.
    if (HealthMoto::health < HealthMoto::kFullHealth)
    {
        kartenergydetail::FillRow(bateriesContainer, HealthMoto::health, hMoto->FillBatery);
        kartenergydetail::OverBattery(arrow, bateriesContainer, HealthMoto::health);
    }
    // The label and the charge in Repair both use this copy, so the player pays the price that was
    // shown.
    price = hMoto->PriceDiamonds;
    if (OrmelEngine::Object::op_Implicit(repairPrice))
        repairPrice->set_text(brevix::NewStringUtf8(std::to_string(price)));
    kartenergydetail::Subscribe(btnClose, Handler<brevix::Action>(StaticClass(), this, "Hide", 0));
    kartenergydetail::Subscribe(btnRepair, Handler<brevix::Action>(StaticClass(), this, "Repair", 0));
}

void EnergyPopUp::OnEnable()
{
    // The size and the dimming start from zero at each activation; otherwise a second opening
    // would begin from whatever the last animation left.
    brevix::NotNull(center)->get_transform()->set_localScale(Vector3{0, 0, 0});
    OrmelEngine::Material* dim = brevix::NotNull(brevix::NotNull(bg)->GetComponent<OrmelEngine::Renderer>())->get_material();
    dim->set_color(OrmelEngine::Color{0, 0, 0, 0});
    Tween::iTween::ColorTo(bg, Tween::Options({{"a", BoxValue(0.75f)}, {"time", BoxValue(kSeconds)}}));
    Tween::iTween::ScaleTo(center, Tween::Options({{"scale", BoxValue(scale)},
                                                   {"islocal", BoxValue(true)},
                                                   {"easetype", BoxValue(Tween::EaseType::spring)},
                                                   {"time", BoxValue(kSeconds)}}));
}

// Copies the bar's label instead of counting for itself, so the two countdowns show the same text.
void EnergyPopUp::Update()
{
    if (OrmelEngine::Object::op_Implicit(remainingTime) && OrmelEngine::Object::op_Implicit(hMoto) &&
        OrmelEngine::Object::op_Implicit(hMoto->txTime))
        remainingTime->set_text(hMoto->txTime->get_text());
}

void EnergyPopUp::Hide()
{
    Tween::iTween::ScaleTo(brevix::NotNull(center), Tween::Options({{"scale", BoxValue(Vector3{0, 0, 0})},
                                                                    {"islocal", BoxValue(true)},
                                                                    {"time", BoxValue(kSeconds)}}));
    Tween::iTween::ColorTo(brevix::NotNull(bg), Tween::Options({{"a", BoxValue(0.0f)}, {"time", BoxValue(kSeconds)}}));
    // The object stays active until the closing animation has had its quarter of a second;
    // deactivating it now would cut that short.
    Invoke(kartenergydetail::Key(u"Die"), kSeconds);
}

void EnergyPopUp::Die()
{
    if (OrmelEngine::Object::op_Implicit(energy))
        energy->get_gameObject()->SetActive(false);
}

void EnergyPopUp::Show()
{
    if (OrmelEngine::Object::op_Implicit(energy))
        energy->get_gameObject()->SetActive(true);
}

void EnergyPopUp::Repair()
{
    // What is sold is the repair: without the bar, or with the kart already whole (a second tap
    // while the pop-up closes), nothing is taken.
    if (!OrmelEngine::Object::op_Implicit(hMoto) ||
        (HealthMoto::health >= HealthMoto::kFullHealth && !HealthMoto::InReparation))
        return;
    int32_t diamonds = Money::get_GameDiamonds();
    // Exactly the price is enough: 20 diamonds at a price of 20 leave 0, while 19 bring up the
    // message and change nothing.
    if (diamonds < price)
    {
        IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::NoDiamonds));
        return;
    }
    Money::set_GameDiamonds(diamonds - price);
    if (OrmelEngine::Object::op_Implicit(IM::Manager) && OrmelEngine::Object::op_Implicit(IM::Manager->diamonds))
        Money::HeaderDiamonds(IM::Manager->diamonds);
    IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::Congratulations));
    // Resets the energy and the repair flag, which is what makes the check at the top turn away a
    // second tap.
    hMoto->FullHealth();
}

BREVIX_DEFINE_CLASS(HealthMoto, OrmelEngine::BrevixBehaviour, kGameImage, "", "HealthMoto", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = HealthMoto;
    // Fields without StoredField are working state that Start and Update fill in again, such as
    // the deadline, which comes back from the saved text.
    d.AddStaticField("health", &Self::health);
    d.AddStaticField("InReparation", &Self::InReparation);
    StoredField(d.AddField("btnRepair", &Self::btnRepair));
    StoredField(d.AddField("energyS", &Self::energyS));
    d.AddField("batery", &Self::batery, kFieldPrivate);
    StoredField(d.AddField("FillBatery", &Self::FillBatery));
    StoredField(d.AddField("mnuRepair", &Self::mnuRepair));
    StoredField(d.AddField("bateriesContainer", &Self::bateriesContainer));
    StoredField(d.AddField("txTime", &Self::txTime));
    d.AddField("repairingTime", &Self::repairingTime, kFieldPrivate);
    d.AddField("remainingTime", &Self::remainingTime, kFieldPrivate);
    StoredField(d.AddField("PriceDiamonds", &Self::PriceDiamonds));
    StoredField(d.AddField("TimeMinutes", &Self::TimeMinutes));
    d.AddField("minutes", &Self::minutes, kFieldPrivate);
    d.AddField("seconds", &Self::seconds, kFieldPrivate);
    d.AddField("index", &Self::index, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Fill>("Fill");
    d.AddMethod<&Self::SaveHealth>("SaveHealth", kMethodPublic, {"value"});
    d.AddMethod<&Self::FullHealth>("FullHealth");
}

BREVIX_DEFINE_CLASS(EnergyPopUp, OrmelEngine::BrevixBehaviour, kGameImage, "", "EnergyPopUp", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = EnergyPopUp;
    d.AddStaticField("energy", &Self::energy);
    d.AddField("hMoto", &Self::hMoto, kFieldPrivate);
    StoredField(d.AddField("btnRepair", &Self::btnRepair));
    StoredField(d.AddField("btnClose", &Self::btnClose));
    StoredField(d.AddField("center", &Self::center));
    StoredField(d.AddField("bg", &Self::bg));
    StoredField(d.AddField("remainingTime", &Self::remainingTime));
    StoredField(d.AddField("repairPrice", &Self::repairPrice));
    d.AddField("_batery", &Self::_batery, kFieldPrivate);
    StoredField(d.AddField("bateriesContainer", &Self::bateriesContainer));
    StoredField(d.AddField("arrow", &Self::arrow));
    d.AddField("scale", &Self::scale, kFieldPrivate);
    d.AddField("price", &Self::price, kFieldPrivate);
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic, {"bar"});
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    // Hide, Die, Show and Repair are reached by these names through Handler and Invoke, so a
    // rename has to be made in both places.
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::Die>("Die");
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::Repair>("Repair", kMethodPrivate);
}
} // namespace Game
