/*
 * Sells one stat point for coins or diamonds. Show stores the price, the stat and the currency,
 * and the Buy click then has Transaction debit the matching balance. Only after a successful debit
 * is PurchaseStatSuccess raised, so whoever listens can count the point as paid. The purchased
 * flag covers the time between that sale and the next Show, which clears it.
 */
#include "game/garage/PurchaseUpgrade.h"

#include <string>

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/garage/PurchasePopUps.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{

void PurchaseUpgrade::ShowIcon(UI2DSprite* widget, OrmelEngine::Sprite* sprite, float divisor)
{
    brevix::NotNull(widget)->set_sprite2D(sprite);
    OrmelEngine::Texture2D* texture = brevix::NotNull(brevix::NotNull(sprite)->get_texture());
    // Dividing by 2.7 turns a 100 by 54 texture into 37 by 20, as 37.03 is cut to 37.
    widget->SetDimensions(static_cast<int32_t>(static_cast<float>(texture->get_width()) / divisor),
                          static_cast<int32_t>(static_cast<float>(texture->get_height()) / divisor));
}

void PurchaseUpgrade::ctor()
{
    BrevixBehaviour::ctor();
    upgrade = UpgradeStats::Upgrade::Speed;
}

void PurchaseUpgrade::Show(int32_t price, OrmelEngine::Sprite* icon, UpgradeStats::Upgrade upgrd, bool inDiamonds)
{
    upgradePrice = price;
    // Makes the Buy button work again; without this reset the pop-up would sell once and then
    // ignore every later opening.
    purchased = false;
    brevix::NotNull(txUpgradePrice)->set_text(brevix::NewStringUtf8(std::to_string(price)));
    // Chooses the icon here and, at the click, both the balance debited and the message shown on
    // refusal.
    InDiamonds = inDiamonds;
    upgrade = upgrd;
    if (inDiamonds)
        ShowIcon(iconMoney, sprtDiamond, 2.7f);
    else
    {
        // Coins halve the texture's size with whole-number division.
        brevix::NotNull(iconMoney)->set_sprite2D(sprtCoin);
        // Integer halves: a width of 101 becomes 50.
        OrmelEngine::Texture2D* texture = brevix::NotNull(brevix::NotNull(sprtCoin)->get_texture());
        iconMoney->SetDimensions(texture->get_width() / 2, texture->get_height() / 2);
    }
    brevix::NotNull(iconUpgrade)->set_sprite2D(icon);
    OrmelEngine::Texture2D* picture = brevix::NotNull(brevix::NotNull(icon)->get_texture());
    // A quarter larger than the texture, truncated: 50 becomes 62.
    iconUpgrade->SetDimensions(static_cast<int32_t>(static_cast<float>(picture->get_width()) * 1.25f),
                               static_cast<int32_t>(static_cast<float>(picture->get_height()) * 1.25f));
    brevix::NotNull(popUp)->Show(0.0f);
}

bool PurchaseUpgrade::Transaction()
{
    // The same flag picks the balance here and the setter below, so the amount read and the amount
    // written belong to one currency. A balance equal to the price passes and ends at 0.
    int32_t balance = InDiamonds ? Money::get_GameDiamonds() : Money::get_GameMoney();
    if (balance < upgradePrice)
        return false;
    if (InDiamonds)
        Money::set_GameDiamonds(balance - upgradePrice);
    else
        Money::set_GameMoney(balance - upgradePrice);
    return true;
}

void PurchaseUpgrade::OnClickPurchase()
{
    using Message = UIMessagePopUp::PredefMessage;
    // Tapped again while it closes: the upgrade was sold with the first tap. A pop-up without
    // its own pop-up to close sells nothing.
    if (purchased || !OrmelEngine::Object::op_Implicit(popUp))
        return;
    if (!Transaction())
    {
        UIMessagePopUp::Show(InDiamonds ? Message::NoDiamonds : Message::NoMoney);
        return;
    }
    // Set before the listeners run, so a click that arrives from then on finds the upgrade sold.
    purchased = true;
    Raise(UpgradeStats::PurchaseStatSuccess, upgrade);
    UIMessagePopUp::Show(Message::Congratulations);
    // Comes after the debit, so the header shows the reduced balance.
    ShowMainEconomy();
    brevix::NotNull(popUp)->Hide();
}

BREVIX_DEFINE_CLASS(PurchaseUpgrade, OrmelEngine::BrevixBehaviour, kGameImage, "", "PurchaseUpgrade",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PurchaseUpgrade;
    // Declares that the object must also carry a UIPopUp; the popUp field is still a separate
    // stored reference, which OnClickPurchase tests for itself.
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIPopUp::StaticClass()}});
    StoredField(d.AddField("popUp", &Self::popUp));
    StoredField(d.AddField("sprtCoin", &Self::sprtCoin));
    StoredField(d.AddField("sprtDiamond", &Self::sprtDiamond));
    StoredField(d.AddField("iconMoney", &Self::iconMoney));
    StoredField(d.AddField("iconUpgrade", &Self::iconUpgrade));
    StoredField(d.AddField("txUpgradePrice", &Self::txUpgradePrice));
    d.AddField("upgrade", &Self::upgrade, kFieldPrivate);
    d.AddField("upgradePrice", &Self::upgradePrice, kFieldPrivate);
    d.AddField("InDiamonds", &Self::InDiamonds, kFieldPrivate);
    // Kept out of serialization, so a stored scene cannot bring the pop-up up as already sold.
    d.AddField("purchased", &Self::purchased, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"price", "icon", "upgrd", "inDiamonds"});
    d.AddMethod<&Self::OnClickPurchase>("OnClickPurchase", kMethodPublic);
    d.AddMethod<&Self::Transaction>("Transaction", kMethodPrivate);
}
} // namespace Game
