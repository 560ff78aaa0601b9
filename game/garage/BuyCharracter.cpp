/*
 * Runs the pop-up that sells a character for diamonds. Setup has to come before the first opening,
 * because OnEnable springs the panel to the size Setup stored. Each opening fills the texts from
 * the offered character, and a purchase later parses the price back out of the text on the panel.
 * Closing and buying both leave through ExitBuy, which animates the panel away and then switches
 * the object off. CanInteractuate blocks taps during those steps, while closedButton tells
 * OnDisable which way the player left.
 */
#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/ParentalGateState.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "game/online/GameCenterController.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
namespace buycharracter_detail
{
using brevix::BoxValue;

// False for a destroyed engine object as well as for null, which a plain pointer test would not
// catch.
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

// "Torneo:Personajes:" + the stored driver as saved (no ownership check) + the step, as a design
// event; the screen view, while the analytics client has an instance, is always the opening's.
void Label(const char16_t* suffix)
{
    // With the driver "Grusk" and the suffix ":Cerrar" the event is
    // "Torneo:Personajes:Grusk:Cerrar", while the screen view is
    // "Torneo:Personajes:Grusk:AbrioCompra".
    std::u16string text = u"Torneo:Personajes:";
    brevix::String* driver = SavedKeys::ReadText(brevix::Intern(u"SelectedChar"), brevix::Intern(u"Grusk"));
    if (driver != nullptr)
        text += driver->View();
    GA_Design::NewEvent(brevix::NewString(text + suffix));
    if (GoogleAnalytics* analytics = GoogleAnalytics::instance; Present(analytics))
        analytics->LogScreen(brevix::NewString(text + u":AbrioCompra"));
}

// Null when the holder, the child or its text component is missing, so callers test the result
// before they use it.
OrmelEngine::TextMesh* Text(OrmelEngine::Transform* holder, const char16_t* name)
{
    OrmelEngine::Transform* child = Present(holder) ? holder->FindChild(brevix::Intern(name)) : nullptr;
    return Present(child) ? child->GetComponent<OrmelEngine::TextMesh>() : nullptr;
}

// The handler is looked up by its method name, so the name passed here must match one registered
// in the class definition at the end, without parameters.
void Wire(BasicButton* button, BuyCharracter* self, const char* method)
{
    if (Present(button))
        SubscribeOnce(button->onClick, Handler<brevix::Action>(BuyCharracter::StaticClass(), self, method, 0));
}
} // namespace buycharracter_detail

namespace bcd = buycharracter_detail;

void BuyCharracter::ctor()
{
    BrevixBehaviour::ctor();
    CanInteractuate = true;
}

// The panel's width is corrected for the screen's shape and the result kept in `scale`. Run it
// once: it multiplies the present scale, so with a factor of 0.9 a width of 2 becomes 1.8 and a
// second run would make it 1.62. It must also precede OnEnable, which shrinks the panel to zero
// and would leave nothing to measure.
void BuyCharracter::Setup()
{
    inst = this;
    if (bcd::Present(center))
    {
        scale = center->get_transform()->get_localScale();
        scale.x *= PopUp::AspectFactor(OrmelEngine::Screen::get_width(), OrmelEngine::Screen::get_height());
        center->get_transform()->set_localScale(scale);
    }
    bcd::Wire(btnChar, this, "ShowCharArea");
    bcd::Wire(CloseButton, this, "Close");
    bcd::Wire(BuyItemButton, this, "Buy");
    ChangeArea(PopupArea::Char);
}

// Char is the one area there is, so the argument is not looked at.
void BuyCharracter::ChangeArea(PopupArea)
{
    using bcd::BoxValue;
    if (bcd::Present(charArea))
        charArea->SetActive(true);
    if (bcd::Present(btnChar))
        Tween::iTween::ScaleTo(btnChar->get_gameObject(),
                               Tween::Options({{"scale", BoxValue(OrmelEngine::Vector3{1.1f, 1.1f, 1.1f})},
                                               {"time", BoxValue(kFade)}}));
}

void BuyCharracter::ShowCharArea() { ChangeArea(PopupArea::Char); }

void BuyCharracter::OnEnable()
{
    using bcd::BoxValue;
    // Holds the other screens' buttons while the pop-up is up; OnDisable releases them.
    OptionsController::canInteractuate = false;
    closedButton = false;
    CatchAllValues();
    if (bcd::Present(center))
    {
        // Starting from zero makes the spring grow the panel from nothing to the size Setup
        // stored, whatever size the last exit left.
        center->get_transform()->set_localScale(OrmelEngine::Vector3{0, 0, 0});
        Tween::iTween::ScaleTo(center, Tween::Options({{"scale", BoxValue(scale)},
                                                       {"islocal", BoxValue(true)},
                                                       {"easetype", BoxValue(Tween::EaseType::spring)},
                                                       {"time", BoxValue(kFade)}}));
    }
    if (bcd::Present(bg))
    {
        // The backdrop starts as fully transparent black, and the tween then moves only its alpha.
        if (auto* renderer = bg->GetComponent<OrmelEngine::Renderer>())
            renderer->get_material()->set_color(OrmelEngine::Color{0, 0, 0, 0});
        Tween::iTween::ColorTo(bg, Tween::Options({{"a", BoxValue(kBackdropAlpha)}, {"time", BoxValue(kFade)}}));
    }
    // The last exit left this false; without the reset a reopened pop-up would ignore its buttons.
    CanInteractuate = true;
    bcd::Label(u":AbrioCompra");
    if (bcd::Present(btnChar))
        btnChar->get_gameObject()->SetActive(false);
    if (bcd::Present(areaCenter))
        areaCenter->set_localPosition(OrmelEngine::Vector3{0, 0.25f, 0});
    ChangeArea(PopupArea::Char);
}

// Only leaving through Close gives the other buttons back here. After a purchase closedButton is
// still false and the flag is left as it stands.
void BuyCharracter::OnDisable()
{
    if (closedButton)
        OptionsController::canInteractuate = true;
}

// Fills the direct children of areaCenter, picked by their names. Without an offered character the
// balance is still refreshed, but the price and the picture keep what they showed.
void BuyCharracter::CatchAllValues()
{
    CharDef* offer = bcd::Present(CharSelect) ? CharSelect->lastChar : nullptr;
    if (!bcd::Present(areaCenter))
        return;
    for (int32_t i = 0; i < areaCenter->get_childCount(); ++i)
    {
        OrmelEngine::Transform* child = areaCenter->GetChild(i);
        std::u16string_view name = brevix::NotNull(child->get_name())->View();
        if (name == u"MyMoney")
        {
            // The pop-up charges diamonds, so its balance is the diamonds.
            if (OrmelEngine::TextMesh* money = bcd::Text(child, u"Money"))
                money->set_text(brevix::NewStringUtf8(std::to_string(Money::get_GameDiamonds())));
        }
        else if (name == u"Price" && offer != nullptr)
        {
            // This text is more than display: CongratulationsAppears parses it as the amount to
            // charge.
            if (auto* text = child->GetComponent<OrmelEngine::TextMesh>())
                text->set_text(offer->get_price());
        }
        else if (name == u"CharIMG" && offer != nullptr && offer->get_name() != nullptr)
        {
            auto* picture = child->GetComponent<OrmelEngine::SpriteRenderer>();
            if (!bcd::Present(picture))
                continue;
            // The old sprite is unloaded before the next one is loaded, so pictures of characters
            // looked at earlier do not pile up in memory.
            if (bcd::Present(picture->get_sprite()))
                OrmelEngine::Resources::UnloadAsset(picture->get_sprite());
            // An offer named "Grusk" loads "Textures/CharactersInterface/Grusk_3".
            picture->set_sprite(OrmelEngine::Resources::Load<OrmelEngine::Sprite>(brevix::NewString(
                u"Textures/CharactersInterface/" + std::u16string(offer->get_name()->View()) + u"_3")));
        }
    }
}

void BuyCharracter::Close()
{
    if (ParentalControl::interactuate || !CanInteractuate)
        return;
    // Taps stop first, so a second tap during the exit animation cannot start another exit or a
    // purchase.
    CanInteractuate = false;
    // Has to be set before the object goes off, since OnDisable reads it then.
    closedButton = true;
    ExitBuy();
    bcd::Label(u":Cerrar");
}

void BuyCharracter::Buy()
{
    if (!ParentalControl::interactuate && CanInteractuate)
        CongratulationsAppears();
}

// Charges the price shown on the panel and unlocks the offered character. With 50 diamonds and a
// price of 30, 20 are stored; a balance equal to the price also buys and leaves 0. Checks come
// before any change, so a refused purchase has altered no saved value.
void BuyCharracter::CongratulationsAppears()
{
    CanInteractuate = false;
    OrmelEngine::TextMesh* priceText = bcd::Text(areaCenter, u"Price");
    int32_t price = 0;
    // A price that is no number sells nothing; the pop-up stays open and takes taps again.
    if (!bcd::Present(priceText) || !brevix::Int32::TryParse(priceText->get_text(), price) || price < 0)
    {
        OrmelEngine::Debug::LogWarning(brevix::Intern(u"The character's price is no number; nothing was bought."));
        CanInteractuate = true;
        return;
    }
    int32_t balance = Money::get_GameDiamonds();
    if (balance < price)
    {
        // Refused: the message says why; the pop-up stays open and takes taps (its close button
        // and a later purchase) again once the message has closed (the message pop-up holds the
        // purchase pop-ups while it is up).
        IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::NoDiamonds));
        return;
    }
    // The checks above guarantee a price from 0 to the balance, so the difference can neither be
    // negative nor overflow.
    Money::set_GameDiamonds(balance - price);
    if (IM* hub = IM::Manager; bcd::Present(hub) && bcd::Present(hub->diamonds))
        Money::HeaderDiamonds(hub->diamonds);
    IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::Congratulations));
    brevix::String* collected = brevix::Intern(u"Collected");
    // With nothing saved yet, the first purchase stores kCollectedDefault + 1.
    GhostPrefs::SetInt(collected, GhostPrefs::GetInt(collected, kCollectedDefault) + 1);
    GameCenterController::CollectorAchievement();
    if (bcd::Present(CharSelect))
        CharSelect->UnlockCharacterSeed();
    // ExitBuy starts after kFade and itself waits another kFade before it switches the object off,
    // so a bought pop-up stays active for about two fades. CanInteractuate remains false all that
    // time, which prevents a second charge.
    Invoke(brevix::Intern(u"ExitBuy"), kFade);
    bcd::Label(u":Compro");
}

// Shrinks the panel and clears the backdrop. Unactivate waits exactly as long as both tweens last;
// switching the object off sooner would cut them short.
void BuyCharracter::ExitBuy()
{
    using bcd::BoxValue;
    if (bcd::Present(center))
        Tween::iTween::ScaleTo(center, Tween::Options({{"scale", BoxValue(OrmelEngine::Vector3{0, 0, 0})},
                                                       {"islocal", BoxValue(true)},
                                                       {"time", BoxValue(kFade)}}));
    if (bcd::Present(bg))
        Tween::iTween::ColorTo(bg, Tween::Options({{"a", BoxValue(0.0f)}, {"time", BoxValue(kFade)}}));
    Invoke(brevix::Intern(u"Unactivate"), kFade);
}

// Switching the object off is what makes the engine call OnDisable.
void BuyCharracter::Unactivate() { get_gameObject()->SetActive(false); }

// The names registered here are used at run time: Wire and Invoke find methods by these strings,
// so a method renamed here must be renamed in those calls too. `scale` is registered without
// StoredField, as Setup works it out from the scene.
BREVIX_DEFINE_CLASS(BuyCharracter, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyCharracter",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = BuyCharracter;
    d.AddStaticField("inst", &Self::inst);
    StoredField(d.AddField("CharSelect", &Self::CharSelect));
    StoredField(d.AddField("CloseButton", &Self::CloseButton));
    StoredField(d.AddField("BuyItemButton", &Self::BuyItemButton));
    StoredField(d.AddField("btnChar", &Self::btnChar));
    d.AddField("CanInteractuate", &Self::CanInteractuate);
    d.AddField("closedButton", &Self::closedButton);
    d.AddField("ReturnToModule", &Self::ReturnToModule);
    StoredField(d.AddField("center", &Self::center));
    StoredField(d.AddField("bg", &Self::bg));
    StoredField(d.AddField("charArea", &Self::charArea));
    StoredField(d.AddField("areaCenter", &Self::areaCenter));
    d.AddField("scale", &Self::scale);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::CatchAllValues>("CatchAllValues", kMethodPublic);
    d.AddMethod<&Self::ChangeArea>("ChangeArea", kMethodPublic, {"area"});
    d.AddMethod<&Self::ShowCharArea>("ShowCharArea", kMethodPrivate);
    d.AddMethod<&Self::Close>("Close", kMethodPrivate);
    d.AddMethod<&Self::Buy>("Buy", kMethodPrivate);
    d.AddMethod<&Self::CongratulationsAppears>("CongratulationsAppears", kMethodPublic);
    d.AddMethod<&Self::ExitBuy>("ExitBuy", kMethodPublic);
    d.AddMethod<&Self::Unactivate>("Unactivate", kMethodPublic);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::BuyCharracter::PopupArea, Game::kGameImage, "BuyCharracter", "PopupArea")
{
    BREVIX_ENUM_VALUE(Game::BuyCharracter::PopupArea, Char);
}
