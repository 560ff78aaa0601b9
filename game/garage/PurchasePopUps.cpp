/*
 * Runs the garage's two coin sales from opening to hand-over. Show keeps the offer and the tapped
 * element in fields, and OnClickPurchase works from those fields alone, so a click with no offer
 * held sells nothing. Both classes pay through PayCoins and mark the item unlocked right after it,
 * before they tell the lists about the sale. A sale then refreshes the header through
 * ShowMainEconomy and closes the pop-up, while later steps are delayed through Invoke by method
 * name.
 */
#include "game/garage/PurchasePopUps.h"

#include <string>

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/BuyElement.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UICustomize.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
namespace purchasepopups_detail
{
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

// The picture at its texture's size times `factor`, truncated toward zero.
void ShowPicture(UI2DSprite* widget, OrmelEngine::Sprite* sprite, float factor)
{
    brevix::NotNull(widget)->set_sprite2D(sprite);
    OrmelEngine::Texture2D* texture = brevix::NotNull(brevix::NotNull(sprite)->get_texture());
    // With factor 0.5 a 101 by 64 texture gives 50 by 32: the 50.5 loses its fraction.
    widget->SetDimensions(static_cast<int32_t>(static_cast<float>(texture->get_width()) * factor),
                          static_cast<int32_t>(static_cast<float>(texture->get_height()) * factor));
}

void ShowPrice(UILabel* label, int32_t price)
{
    brevix::NotNull(label)->set_text(brevix::NewStringUtf8(std::to_string(price)));
}

// Takes the price from the coins; false, changing nothing and showing the not-enough message,
// when they do not cover it.
bool PayCoins(int32_t price)
{
    // Read once, so the check and the debit use the same figure. A balance equal to the price is
    // enough: 300 coins pay for a price of 300 and leave 0.
    int32_t balance = Money::get_GameMoney();
    if (balance < price)
    {
        UIMessagePopUp::Show(UIMessagePopUp::PredefMessage::NoMoney);
        return false;
    }
    Money::set_GameMoney(balance - price);
    return true;
}
} // namespace purchasepopups_detail

namespace ppd = purchasepopups_detail;

void ShowMainEconomy()
{
    if (UIManager* manager = UIManager::uiManager; ppd::Present(manager))
    {
        brevix::NotNull(manager->txUserCoins)->set_text(Money::Header(Money::get_GameMoney()));
        brevix::NotNull(manager->txUserDiamonds)->set_text(Money::Header(Money::get_GameDiamonds()));
    }
}

// ---- PurchasePart ----------------------------------------------------------------------------

void PurchasePart::Show(ItemGame* offer, UICustomMoto* list, OrmelEngine::Transform* element)
{
    // Kept in fields because the Buy click and the delayed PutNewPart take no arguments and read
    // the sale from here.
    item = offer;
    part = list;
    presentItem = element;
    auto* picture = OrmelEngine::Resources::Load<OrmelEngine::Sprite>(
        brevix::NewString(u"Items/" + std::u16string(brevix::NotNull(brevix::NotNull(offer)->id)->View())));
    ppd::ShowPicture(iconItem, picture, 0.5f);
    ppd::ShowPrice(itemPrice, offer->price);
    // Opened last, so the picture and price are already this offer's when the pop-up appears.
    brevix::NotNull(popUp)->Show(0.0f);
}

void PurchasePart::OnClickPurchase()
{
    // The Buy button of a pop-up that was never given an offer sells nothing.
    if (item == nullptr || !ppd::Present(part) || !ppd::Present(popUp))
        return;
    // Already sold (a second tap while the pop-up closes): nothing is taken again.
    if (item->get_unlocked())
        return;
    // The last step that can refuse the sale. PayCoins has shown its own message by then, so a
    // plain return is enough.
    if (!ppd::PayCoins(item->price))
        return;
    // Set straight after the debit, because this flag is what the second-tap test above relies on.
    item->set_unlocked(true);
    BuyElement::CountBoughtPart(item->id);
    part->SetSelectedItem(presentItem);
    // The method is named by a string, which has to match the name registered in the class
    // description below.
    Invoke(brevix::Intern(u"PutNewPart"), kPutPartDelay);
    UIMessagePopUp::Show(UIMessagePopUp::PredefMessage::Congratulations);
    ShowMainEconomy();
    brevix::NotNull(popUp)->Hide();
}

// Reads item and part afresh when the delay ends, so both must still hold the purchase at that
// moment.
void PurchasePart::PutNewPart()
{
    if (item == nullptr || !ppd::Present(part))
        return;
    // A main UI without the garage kart (a scene of its menus alone) fits nothing.
    if (ppd::Present(UICustomMoto::Moto))
        part->FitPart(item->id);
    part->SendPart(item->id);
}

// ---- PurchaseCharacter -----------------------------------------------------------------------

void PurchaseCharacter::Show(ItemGame* character, OrmelEngine::Transform* element)
{
    currentCharacter = character;
    currentItem = element;
    // Loaded before the object is activated, so a character without a picture leaves the pop-up's
    // object as it was.
    charImage = OrmelEngine::Resources::Load<OrmelEngine::Sprite>(brevix::NewString(
        u"Textures/CharactersInterface/" + std::u16string(brevix::NotNull(brevix::NotNull(character)->id)->View()) +
        u"_3"));
    if (!ppd::Present(charImage))
        return;
    VEXATools::SetActive(get_gameObject(), true);
    ppd::ShowPicture(basicCharImage, charImage, 1.0f);
    ppd::ShowPrice(basicCharPrice, character->price);
    brevix::NotNull(popUpBasic)->Show(0.0f);
}

void PurchaseCharacter::OnClickPurchase()
{
    if (currentCharacter == nullptr || !ppd::Present(popUpBasic))
        return;
    // Already sold (a second tap while the pop-up closes): nothing is taken again.
    if (currentCharacter->get_unlocked())
        return;
    if (!ppd::PayCoins(currentCharacter->price))
        return;
    currentCharacter->set_unlocked(true);
    // The character must be in the list before the event is raised: the panel's handler looks the
    // button's name up there and gives up when the key is absent.
    if (UICharacters::CharacterList == nullptr)
        UICharacters::CharacterList = brevix::Dictionary<brevix::String*, ItemGame*>::Create();
    if (!UICharacters::CharacterList->ContainsKey(currentCharacter->id))
        UICharacters::CharacterList->Add(currentCharacter->id, currentCharacter);
    // Relies on two earlier steps. The handler ends in UICharacters::OnClickCharacter, which would
    // open this pop-up again if the item were still locked, and currentItem must not have been
    // cleared by OnDisable yet.
    Raise(UICharacters::UnlockCharacter, currentItem);
    ShowMainEconomy();
    UIMessagePopUp::Show(UIMessagePopUp::PredefMessage::Congratulations);
    brevix::NotNull(popUpBasic)->Hide();
    Hide();
}

// The wait is the pop-up's own time value, so a change to that duration carries over to the
// deactivation.
void PurchaseCharacter::Hide() { Invoke(brevix::Intern(u"Die"), brevix::NotNull(popUpBasic)->time); }

void PurchaseCharacter::Die() { VEXATools::SetActive(get_gameObject(), false); }

// Drops the offer once Die has switched the object off. A later click then stops at the null test
// in OnClickPurchase until Show supplies another character.
void PurchaseCharacter::OnDisable()
{
    currentCharacter = nullptr;
    currentItem = nullptr;
}

BREVIX_DEFINE_CLASS(PurchasePart, OrmelEngine::BrevixBehaviour, kGameImage, "", "PurchasePart", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PurchasePart;
    // StoredField marks the references kept with the scene; the plain private fields after them
    // are filled by Show at run time.
    StoredField(d.AddField("popUp", &Self::popUp));
    StoredField(d.AddField("iconItem", &Self::iconItem));
    StoredField(d.AddField("itemPrice", &Self::itemPrice));
    d.AddField("part", &Self::part, kFieldPrivate);
    d.AddField("presentItem", &Self::presentItem, kFieldPrivate);
    d.AddField("item", &Self::item, kFieldPrivate);
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"item", "part", "element"});
    d.AddMethod<&Self::OnClickPurchase>("OnClickPurchase", kMethodPublic);
    d.AddMethod<&Self::PutNewPart>("PutNewPart", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(PurchaseCharacter, OrmelEngine::BrevixBehaviour, kGameImage, "", "PurchaseCharacter",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PurchaseCharacter;
    StoredField(d.AddField("popUpBasic", &Self::popUpBasic));
    StoredField(d.AddField("basicCharImage", &Self::basicCharImage));
    StoredField(d.AddField("basicCharPrice", &Self::basicCharPrice));
    d.AddField("charImage", &Self::charImage, kFieldPrivate);
    d.AddField("currentCharacter", &Self::currentCharacter, kFieldPrivate);
    d.AddField("currentItem", &Self::currentItem, kFieldPrivate);
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"character", "element"});
    d.AddMethod<&Self::OnClickPurchase>("OnClickPurchase", kMethodPublic);
    d.AddMethod<&Self::Hide>("Hide", kMethodPublic);
    // Private, yet registered, since Hide schedules it by this name.
    d.AddMethod<&Self::Die>("Die", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
}
} // namespace Game
