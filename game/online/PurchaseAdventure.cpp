// The pop-up that sells a locked tournament for diamonds. While it is open the tournament row
// is locked; a purchase keeps the lock until the selection screen's unlock animation has ended.
#include <string>

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/save/Money.h"
#include "game/uikit/UILabel.h"

namespace Game
{
void PurchaseAdventure::Show(int32_t price)
{
    tournamentPrice = price;
    if (OrmelEngine::Object::op_Implicit(txUpgradePrice))
        txUpgradePrice->set_text(brevix::NewStringUtf8(std::to_string(price)));
    brevix::NotNull(popUp)->Show(0.0f);
}

void PurchaseAdventure::OnClickPurchase()
{
    // The pop-up is still closing after a purchase: a second tap must not charge again.
    if (purchased)
        return;
    int32_t diamonds = Money::get_GameDiamonds();
    if (diamonds < tournamentPrice)
    {
        IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::NoDiamonds));
        return;
    }
    // The screen is asked for before the diamonds are taken: a pop-up without one must not
    // charge for an unlock it cannot make.
    TournamentControl* control = brevix::NotNull(tournControl);
    Money::set_GameDiamonds(diamonds - tournamentPrice);
    control->UnlockAction();
    purchased = true;
    IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::Congratulations));
    if (IM* hub = IM::Manager; OrmelEngine::Object::op_Implicit(hub) && OrmelEngine::Object::op_Implicit(hub->diamonds))
        Money::HeaderDiamonds(hub->diamonds);
    UIPopUp* frame = brevix::NotNull(popUp);
    control->Invoke(brevix::Intern(u"UnlockAnimation"), frame->time + kAnimationWait);
    frame->Hide();
}

void PurchaseAdventure::OnEnable()
{
    Swipe::BlockSwipe = true;
}

void PurchaseAdventure::OnDisable()
{
    if (!purchased)
        Swipe::BlockSwipe = false;
    purchased = false;
}

BREVIX_DEFINE_CLASS(PurchaseAdventure, OrmelEngine::BrevixBehaviour, kGameImage, "", "PurchaseAdventure",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PurchaseAdventure;
    d.AddField("popUp", &Self::popUp);
    d.AddField("tournControl", &Self::tournControl);
    d.AddField("txUpgradePrice", &Self::txUpgradePrice);
    d.AddField("tournamentPrice", &Self::tournamentPrice, kFieldPrivate | kFieldNotSerialized);
    d.AddField("purchased", &Self::purchased, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"price"});
    d.AddMethod<&Self::OnClickPurchase>("OnClickPurchase");
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
}
} // namespace Game
