/*
 * Runs the hub panel that sells a kart part for game money. The part on offer is
 * CustomPart::PresentItem: fields of its object name give the save key and the label's part name,
 * and a text in its price box gives the price. Each opening copies these onto the panel, Update
 * turns taps into a close or a purchase, and a purchase schedules BuyAction, which fits the part
 * to the kart when the camera is in a buy phase. Listeners of IM's BuyIten event get the
 * identifier after a sale and null when nothing was sold.
 */
#include "game/garage/BuyElement.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/ParentalGateState.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/BuyUpgrade.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/online/GameCenterController.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace buyelement_detail
{
using brevix::BoxValue;
using brevix::Strings;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;

bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

// Field `index` of the item's name split at "_"; null when it has fewer fields.
brevix::String* NameField(Transform* item, int32_t index)
{
    if (!Present(item))
        return nullptr;
    // For an item named "Item_CHS-01_Turbo", index 1 gives "CHS-01", index 2 gives "Turbo" and
    // index 3 gives null.
    brevix::Array<brevix::String*>* fields = brevix::Strings::Split(item->get_name(), u"_");
    return fields != nullptr && static_cast<int32_t>(fields->Count()) > index ? (*fields)[index] : nullptr;
}

Transform* PriceBox(Transform* item)
{
    return Present(item) ? item->FindChild(brevix::Intern(u"PriceBoxItems")) : nullptr;
}

// Follows item, "PriceBoxItems", "PriceTextChar", and gives null as soon as one step is missing.
// The purchase reads its price through here too, so renaming either object in the scene stops
// sales.
OrmelEngine::TextMesh* PriceText(Transform* item)
{
    Transform* box = PriceBox(item);
    Transform* text = Present(box) ? box->FindChild(brevix::Intern(u"PriceTextChar")) : nullptr;
    return Present(text) ? text->GetComponent<OrmelEngine::TextMesh>() : nullptr;
}

void FadeTo(GameObject* target, float alpha)
{
    Tween::iTween::ColorTo(target, Tween::Options({{"a", BoxValue(alpha)}, {"time", BoxValue(BuyElement::kFade)}}));
}

// Every part type other than the chassis and the wheels is labelled as "Mofles".
const char16_t* Prefix()
{
    switch (CustomPart::PartType)
    {
    case CustomPart::TypeOf::Chasis: return u"Torneo:Customizar:Chasis:";
    case CustomPart::TypeOf::Wheels: return u"Torneo:Customizar:Ruedas:";
    default: return u"Torneo:Customizar:Mofles:";
    }
}

// The event and the screen view carry the same text, for example
// "Torneo:Customizar:Ruedas:Turbo:Compro". Without a part name the middle stays empty:
// "Torneo:Customizar:Ruedas::Compro".
void Label(brevix::String* partName, const char16_t* suffix)
{
    std::u16string text = Prefix();
    if (partName != nullptr)
        text += partName->View();
    text += suffix;
    brevix::String* label = brevix::NewString(text);
    GA_Design::NewEvent(label);
    if (GoogleAnalytics* analytics = GoogleAnalytics::instance; Present(analytics))
        analytics->LogScreen(label);
}

void SetCollider(Transform* object, bool enabled)
{
    if (!Present(object))
        return;
    if (auto* collider = object->GetComponent<OrmelEngine::Collider>())
        collider->set_enabled(enabled);
}
} // namespace buyelement_detail

namespace bed = buyelement_detail;

void BuyElement::ctor()
{
    BrevixBehaviour::ctor();
    CanInteractuate = true;
}

void BuyElement::Awake()
{
    inst = this;
    BuyUpgrade::FitToScreen(this);
}

void BuyElement::OnDestroy()
{
    // Cleared only while it still points here, so a panel that woke later and took `inst` over is
    // not forgotten when this one goes.
    if (inst == this)
        inst = nullptr;
}

void BuyElement::OnEnable()
{
    // Has to run before the label below, because it sets partName; otherwise the event would carry
    // the part of the previous opening.
    CatchAllValues();
    closedButton = false;
    // The panel's entry is every hub purchase panel's: the hub's buttons stop, the panel fades and
    // springs in and its backdrop dims.
    BuyUpgrade::Enter(this, 0.0f);
    // Closing and BuyAction both leave this false, so each opening must allow taps again.
    CanInteractuate = true;
    bed::Label(partName, u":AbrioCompra");
}

void BuyElement::OnDisable()
{
    // closedButton is true only after the close button, so a panel switched off after a purchase
    // does not release the hub's buttons here.
    if (closedButton)
        OptionsController::canInteractuate = true;
}

// Copies the presented item onto the panel's direct children, picked by name. An item whose name
// has no second field leaves the picture as it was, while the balance is refreshed in any case.
void BuyElement::CatchAllValues()
{
    OrmelEngine::Transform* item = CustomPart::PresentItem;
    brevix::String* identifier = bed::NameField(item, 1);
    OrmelEngine::Transform* panel = get_transform();
    for (int32_t i = 0; i < panel->get_childCount(); ++i)
    {
        OrmelEngine::Transform* child = panel->GetChild(i);
        std::u16string_view name = brevix::NotNull(child->get_name())->View();
        if (name == u"MyMoney")
        {
            OrmelEngine::Transform* money = child->FindChild(brevix::Intern(u"Money"));
            if (bed::Present(money))
                if (auto* text = money->GetComponent<OrmelEngine::TextMesh>())
                    text->set_text(brevix::NewStringUtf8(std::to_string(Money::get_GameMoney())));
        }
        else if (name == u"Price")
        {
            OrmelEngine::TextMesh* price = bed::PriceText(item);
            // A copy for show: the purchase parses the item's own price text and not this one.
            if (auto* text = child->GetComponent<OrmelEngine::TextMesh>(); bed::Present(text) && bed::Present(price))
                text->set_text(price->get_text());
        }
        else if (name == u"ItemIMG" && identifier != nullptr)
        {
            auto* picture = OrmelEngine::Resources::Load<OrmelEngine::Texture2D>(
                brevix::Strings::Concat(brevix::Intern(u"Items/"), identifier));
            OrmelEngine::Renderer* renderer = child->GetComponent<OrmelEngine::Renderer>();
            // Without a picture or a renderer the child is skipped and keeps its old texture and
            // size.
            if (!bed::Present(picture) || !bed::Present(renderer))
                continue;
            OrmelEngine::Material* material = renderer->get_material();
            material->set_mainTexture(picture);
            // The picture takes the shader of the item itself, so both are drawn alike. `item`
            // needs no test here, since a non-null identifier came from a live item.
            if (OrmelEngine::Renderer* itemRenderer = item->GetComponent<OrmelEngine::Renderer>())
                material->set_shader(itemRenderer->get_material()->get_shader());
            OrmelEngine::Vector3 scale = child->get_localScale();
            if (picture->get_width() > 0)
                child->set_localScale(OrmelEngine::Vector3{
                    // The height follows the picture's proportions: at a width of 2, a 200 by 100
                    // picture gets a height of 1. It is worked out from x, which stays unchanged,
                    // so repeated openings do not distort the panel. The width test above avoids a
                    // division by zero.
                    scale.x, scale.x * static_cast<float>(picture->get_height()) / static_cast<float>(picture->get_width()), 1});
        }
    }
    partName = bed::NameField(item, 2);
}

// Reacts in the frame the tap is released. The close button is tested first and the buy button
// only if that missed, so one tap never does both.
void BuyElement::Update()
{
    if (ParentalControl::interactuate || !OrmelEngine::Input::GetMouseButtonUp(0) || !CanInteractuate)
        return;
    if (RayImpact(CloseButton))
    {
        CanInteractuate = false;
        // Set before the delayed Unactivate, whose OnDisable reads it.
        closedButton = true;
        bed::FadeTo(get_gameObject(), 0.0f);
        Invoke(brevix::Intern(u"Unactivate"), kFade);
        // Null tells the listeners that the panel closed without a sale.
        IM::RaiseBuyIten(nullptr);
        bed::Label(partName, u":Cerrar");
    }
    else if (RayImpact(BuyItemButton))
        CongratulationsAppears();
}

bool BuyElement::RayImpact(OrmelEngine::Collider* _Col) { return BuyUpgrade::RayImpact(_Col); }

// Takes the money, saves the part as owned and announces the sale, in that order after the checks.
// An unreadable price returns before CanInteractuate is cleared, so the panel goes on taking taps;
// from there on taps are off, which keeps a part from being charged twice.
void BuyElement::CongratulationsAppears()
{
    OrmelEngine::Transform* item = CustomPart::PresentItem;
    brevix::String* identifier = bed::NameField(item, 1);
    OrmelEngine::TextMesh* priceText = bed::PriceText(item);
    int32_t price = 0;
    // A price that is no number sells nothing: nothing is taken and the carousel is told.
    if (identifier == nullptr || !bed::Present(priceText) || !brevix::Int32::TryParse(priceText->get_text(), price) ||
        price < 0)
    {
        OrmelEngine::Debug::LogWarning(brevix::Intern(u"The part's price is no number; nothing was bought."));
        IM::RaiseBuyIten(nullptr);
        return;
    }
    CanInteractuate = false;
    int32_t balance = Money::get_GameMoney();
    if (balance < price)
    {
        IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::NoMoney));
        IM::RaiseBuyIten(nullptr);
        return;
    }
    // The price lies between 0 and the balance by now: 500 with a price of 120 leaves 380, and an
    // exact match leaves 0.
    Money::set_GameMoney(balance - price);
    if (IM* hub = IM::Manager; bed::Present(hub) && bed::Present(hub->money))
        Money::HeaderMoney(hub->money);
    IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::Congratulations));
    // The identifier itself is the save key, and 1 is stored under it for the bought part.
    GhostPrefs::SetInt(identifier, 1);
    CountBoughtPart(identifier);
    // The item can now be hit by taps, and its price box disappears.
    bed::SetCollider(item, true);
    if (OrmelEngine::Transform* box = bed::PriceBox(item); bed::Present(box))
        box->get_gameObject()->SetActive(false);
    // The part the buy phase fits is the one just bought.
    CustomPart::CustomizedPart = identifier;
    // BuyAction runs later and reads the presented item, the camera phase and CustomizedPart
    // afresh at that time. The listeners below are called at once, so they hear of the sale before
    // the part is fitted.
    Invoke(brevix::Intern(u"BuyAction"), kBuyActionDelay);
    IM::RaiseBuyIten(identifier);
    bed::Label(partName, u":Compro");
}

void BuyElement::CountBoughtPart(brevix::String* identifier)
{
    brevix::String* collected = brevix::Intern(u"Collected");
    GhostPrefs::SetInt(collected, GhostPrefs::GetInt(collected, kCollectedDefault) + 1);
    // "CHS-01" has its dash at index 3, so the achievement is told "CHS"; an identifier without a
    // dash is passed whole.
    int32_t dash = brevix::Strings::IndexOf(identifier, u'-');
    GameCenterController::CustomAchievement(dash < 0 ? identifier : brevix::Strings::Substring(identifier, 0, dash));
    GameCenterController::CollectorAchievement();
}

// Finishes a purchase in one of two ways. In a buy phase the bought part is put on the kart and
// the panel only fades; in other phases the item is faded in fully and the panel is switched off
// after its fade.
void BuyElement::BuyAction()
{
    using Phase = CameraBehaviour::Phase;
    OrmelEngine::Transform* item = CustomPart::PresentItem;
    OrmelEngine::Transform* box = bed::PriceBox(item);
    Phase phase = CameraBehaviour::State;
    bool buying = phase == Phase::BuyChasis || phase == Phase::BuyWheels || phase == Phase::BuyEscape;
    if (buying)
    {
        brevix::String* part = CustomPart::CustomizedPart;
        const char16_t* code = phase == Phase::BuyChasis ? u"CHS" : phase == Phase::BuyWheels ? u"WHL" : u"ESC";
        std::u16string_view text = part != nullptr ? part->View() : std::u16string_view{};
        OrmelEngine::Transform* vehicle = CameraBehaviour::Vehicle;
        // Only a part of the phase's kind goes on the kart: an empty or foreign identifier would
        // destroy the fitted part and store nothing usable.
        if (text.substr(0, text.find(u'-')) == code && bed::Present(vehicle) && vehicle->get_childCount() > 0)
        {
            OrmelEngine::Transform* kart = vehicle->GetChild(0);
            if (phase == Phase::BuyChasis)
                CustomizeVehicle::Chasis(kart, part, true, false);
            else if (phase == Phase::BuyWheels)
                CustomizeVehicle::Wheels(kart, part, true);
            else
                CustomizeVehicle::Escape(kart, part, true);
        }
    }
    if (bed::Present(box))
    {
        // Its collider goes off at once, so the box cannot be hit while it fades.
        bed::SetCollider(box, false);
        bed::FadeTo(box->get_gameObject(), 0.0f);
    }
    if (!buying && bed::Present(item))
        bed::FadeTo(item->get_gameObject(), 1.0f);
    // In a buy phase the faded panel stays active and Update keeps running; this flag is what
    // stops it from answering taps on buttons the player no longer sees.
    CanInteractuate = false;
    bed::FadeTo(get_gameObject(), 0.0f);
    if (!buying)
        Invoke(brevix::Intern(u"Unactivate"), kFade);
}

void BuyElement::Unactivate() { get_gameObject()->SetActive(false); }

// Invoke finds "Unactivate" and "BuyAction" by the names registered here, so the strings in those
// calls and in this list must stay the same.
BREVIX_DEFINE_CLASS(BuyElement, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyElement", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = BuyElement;
    d.AddStaticField("inst", &Self::inst);
    d.AddField("ThisPart", &Self::ThisPart);
    StoredField(d.AddField("MyCam", &Self::MyCam));
    d.AddField("ReturnToModule", &Self::ReturnToModule);
    StoredField(d.AddField("CloseButton", &Self::CloseButton));
    StoredField(d.AddField("BuyItemButton", &Self::BuyItemButton));
    d.AddField("CanInteractuate", &Self::CanInteractuate);
    StoredField(d.AddField("closedButton", &Self::closedButton));
    StoredField(d.AddField("partName", &Self::partName));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::CatchAllValues>("CatchAllValues", kMethodPrivate);
    d.AddMethod<&Self::CongratulationsAppears>("CongratulationsAppears", kMethodPrivate);
    d.AddMethod<&Self::BuyAction>("BuyAction", kMethodPrivate);
    d.AddMethod<&Self::Unactivate>("Unactivate", kMethodPrivate);
    d.AddMethod<&Self::RayImpact>("RayImpact", kMethodPublic, {"_Col"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::BuyElement::BuyPart, Game::kGameImage, "BuyElement", "BuyPart")
{
    using B = Game::BuyElement::BuyPart;
    BREVIX_ENUM_VALUE(B, None);
    BREVIX_ENUM_VALUE(B, CHS);
    BREVIX_ENUM_VALUE(B, ESC);
    BREVIX_ENUM_VALUE(B, WHL);
}
