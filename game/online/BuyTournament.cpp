// The hub's weekly tournament unlock pop-up: it opens over the cups carousel for one frame with
// the tournament's picture and price, takes the diamonds and marks the week's race paid.
#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
using OrmelEngine::Vector3;

// Sells entry to the cup whose frame is handed in and animates the pop-up around that sale. Setup
// must run first: it registers the instance that the static Show looks for and stores the full
// scale the opening tween grows to. Show fills in price and picture and stops the carousel through
// the shared flag SwipeCupControl::BlockSwipe. BuyNewTournament takes the diamonds and marks the
// frame, Hide starts the closing tween, and Die, invoked by name after the tween's time, switches
// the object off and gives the carousel back.
BuyTournament* BuyTournament::inst = nullptr;

namespace buy_tournament_detail
{
bool Live(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// The method name is looked up among the names registered at the end of the class definition, so
// renaming a method means changing both places. The final 0 is its argument count.
brevix::Action* Own(BuyTournament* self, const char* method)
{
    return Handler<brevix::Action>(BuyTournament::StaticClass(), self, method, 0);
}

// Serves both directions: Show passes the stored scale with alpha 0.5, Hide passes a zero scale
// with alpha 0. Only the backdrop's alpha is named in the options, so its colour is left alone.
// Either part may be missing and the other still moves.
void Tween(OrmelEngine::Transform* center, OrmelEngine::Transform* bg, Vector3 scale, float alpha, float seconds)
{
    if (Live(center))
        Tween::iTween::ScaleTo(center->get_gameObject(),
                               Tween::Options({{"scale", brevix::BoxValue(scale)},
                                               {"time", brevix::BoxValue(seconds)},
                                               {"easetype", brevix::BoxValue(Tween::EaseType::spring)},
                                               {"islocal", brevix::BoxValue(true)}}));
    if (Live(bg))
        Tween::iTween::ColorTo(bg->get_gameObject(),
                               Tween::Options({{"a", brevix::BoxValue(alpha)}, {"time", brevix::BoxValue(seconds)}}));
}
} // namespace buy_tournament_detail

namespace btd = buy_tournament_detail;

void BuyTournament::Setup()
{
    inst = this;
    OrmelEngine::Transform* body = brevix::NotNull(center);
    // The stored scale is read before Show ever sets the body to zero; read later, it would leave
    // the pop-up with nothing to grow to.
    scale = body->get_localScale();
    const float w = static_cast<float>(OrmelEngine::Screen::get_width());
    const float h = static_cast<float>(OrmelEngine::Screen::get_height());
    // Only the width is corrected. In portrait 768 by 1024 gives 0.75 / 0.75 = 1, and 1080 by 1920
    // gives 0.75 / 0.5625 = 1.33. In landscape 960 by 640 gives 1, and 1920 by 1080 gives 0.5625 /
    // 0.6667 = 0.84.
    scale.x *= h > w ? 0.75f / (w / h) : (h / w) / 0.6666667f;
    body->set_localScale(scale);
}

void BuyTournament::OnEnable()
{
    if (btd::Live(btnBuy))
        Subscribe(btnBuy->onClick, btd::Own(this, "BuyNewTournament"));
    if (btd::Live(btnClose))
        Subscribe(btnClose->onClick, btd::Own(this, "Hide"));
}

// Mirrors OnEnable with the same targets and method names, so opening the pop-up again does not
// leave a tap with two handlers.
void BuyTournament::OnDisable()
{
    if (btd::Live(btnBuy))
        Unsubscribe(btnBuy->onClick, btd::Own(this, "BuyNewTournament"));
    if (btd::Live(btnClose))
        Unsubscribe(btnClose->onClick, btd::Own(this, "Hide"));
}

void BuyTournament::Show(CupFrame* frame, OrmelEngine::Texture* picture)
{
    BuyTournament* self = inst;
    if (!btd::Live(self))
        return;
    self->CurrentCup = frame;
    // A new opening is a new sale; without this reset the buy button would stay dead after the
    // first purchase.
    self->bought = false;
    self->get_gameObject()->SetActive(true);
    // The frame owns the price; the purchase reads it back from the label.
    if (frame != nullptr && btd::Live(self->value))
        self->value->set_text(brevix::NewString(brevix::FormatNumber<int32_t>(frame->priceToPlay, u"0")));
    // Body and backdrop start from nothing, so that the tween at the end has the whole way to go.
    if (btd::Live(self->center))
        self->center->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
    if (btd::Live(self->bg))
        if (auto* backdrop = self->bg->GetComponent<OrmelEngine::Renderer>(); btd::Live(backdrop))
            backdrop->get_material()->set_color(OrmelEngine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    if (btd::Live(self->imageTournament) && btd::Live(picture))
    {
        // The plane takes the picture's proportions at 125 pixels to one unit: 250 by 500 pixels
        // becomes 2 by 4.
        self->imageTournament->get_material()->set_mainTexture(picture);
        self->imageTournament->get_transform()->set_localScale(
            Vector3{static_cast<float>(picture->get_width()) / 125.0f, static_cast<float>(picture->get_height()) / 125.0f,
                    1.0f});
    }
    btd::Tween(self->center, self->bg, self->scale, 0.5f, kShowSeconds);
    // Held until Die clears it, so the row behind stays still during the closing tween too.
    SwipeCupControl::BlockSwipe = true;
}

void BuyTournament::BuyNewTournament()
{
    BuyTournament* self = brevix::NotNull(inst);
    // Tapped again while it closes after a purchase: that purchase was the one.
    if (self->bought)
        return;
    // What is sold is checked before anything is taken: the frame and its cup, not yet paid.
    CupFrame* frame = self->CurrentCup;
    if (!btd::Live(frame) || frame->Data == nullptr || brevix::Strings::IsNullOrEmpty(frame->Data->id))
    {
        OrmelEngine::Debug::Log(brevix::Intern(u"The unlock pop-up has no tournament; nothing is bought"));
        return;
    }
    if (frame->paidToPlayCurrent)
    {
        OrmelEngine::Debug::Log(brevix::Intern(u"The tournament is already paid; nothing is bought"));
        return;
    }
    brevix::String* text = btd::Live(self->value) ? self->value->get_text() : nullptr;
    int32_t read = 0;
    // The label is the pop-up's own, but what it holds came from the saved price: a text that is
    // not a price in digits buys nothing.
    if (text == nullptr || !brevix::Int32::TryParse(text, read) || read < 0)
    {
        OrmelEngine::Debug::Log(brevix::Intern(u"The tournament's price does not read; nothing is bought"));
        return;
    }
    price = read;
    // Having exactly the price is enough: 50 diamonds against a price of 50 leaves 0. With fewer,
    // nothing is taken and the pop-up stays open.
    if (Money::get_GameDiamonds() < price)
    {
        IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::NoDiamonds));
        return;
    }
    Money::set_GameDiamonds(Money::get_GameDiamonds() - price);
    // Set right after the payment, because the buttons stay live for kPaidSeconds plus the closing
    // tween.
    self->bought = true;
    if (btd::Live(IM::Manager) && btd::Live(IM::Manager->diamonds))
        Money::HeaderDiamonds(IM::Manager->diamonds);
    // The same key name is written again by MarkPaid through CryptoPlayerPrefs, which is the store
    // CupFrame::Setup reads the flag from.
    GhostPrefs::SetInt(brevix::Strings::Concat(frame->Data->id, brevix::Intern(u"-Unlocked")), 1);
    // The frame's race button reads its own flag: left unpaid, it would charge once more.
    frame->MarkPaid();
    IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::Congratulations));
    Invoke(brevix::Intern(u"Hide"), kPaidSeconds);
}

void BuyTournament::Hide()
{
    btd::Tween(center, bg, Vector3{0.0f, 0.0f, 0.0f}, 0.0f, kHideSeconds);
    // A second call while closing, such as a tap on the close button before the delayed Hide
    // arrives, restarts the tween but does not queue a second Die.
    if (!IsInvoking(brevix::Intern(u"Die")))
        Invoke(brevix::Intern(u"Die"), kHideSeconds);
}

void BuyTournament::Die()
{
    // Released before the instance is tested, so the carousel gets its touch back even when the
    // pop-up is gone.
    SwipeCupControl::BlockSwipe = false;
    if (btd::Live(inst))
        inst->get_gameObject()->SetActive(false);
}

// The fields flagged kFieldNotSerialized hold run-time state that Setup, Show and the purchase
// write; they are not kept with the scene.
BREVIX_DEFINE_CLASS(BuyTournament, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyTournament", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = BuyTournament;
    d.AddStaticField("inst", &Self::inst);
    d.AddField("CurrentCup", &Self::CurrentCup, kFieldPrivate | kFieldNotSerialized);
    d.AddField("btnClose", &Self::btnClose);
    d.AddField("btnBuy", &Self::btnBuy);
    d.AddField("imageTournament", &Self::imageTournament);
    d.AddField("value", &Self::value);
    d.AddField("center", &Self::center);
    d.AddField("bg", &Self::bg);
    d.AddField("scale", &Self::scale, kFieldPrivate | kFieldNotSerialized);
    d.AddField("price", &Self::price, kFieldPrivate | kFieldNotSerialized);
    d.AddField("bought", &Self::bought, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"frame", "picture"});
    d.AddMethod<&Self::BuyNewTournament>("BuyNewTournament");
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::Die>("Die");
}
} // namespace Game
