/*
 * Shows the front end's messages and banners, in one family drawn with kit labels and one drawn
 * with 3D text meshes. A setup call records each object's resting scale or registers it as the
 * shared instance that static calls reach, so it comes before the first Show. Showing picks a
 * localised text with its font, switches the icons, then animates from nothing to the recorded
 * look. Closing runs from a timer or a button, plays the animation backwards, and in the scaled
 * pop-ups switches the object off only when the tween ends.
 */
#include "game/frontend/PopUps.h"

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedComponents.h"
#include "game/framework/PlaySound.h"
#include "game/framework/StringHelper.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
using brevix::BoxValue;
using brevix::String;
using OrmelEngine::GameObject;
using OrmelEngine::Vector3;
using Tween::LeanTween;
using Tween::LeanTweenType;

namespace popupsdetail
{
String* Text(const char16_t* text) { return brevix::Intern(text); }

// The kit pop-ups follow the language chosen in the game, while the 3D mesh ones ask DeviceArabic
// for the device's language. The two can differ, so they are not interchangeable.
bool UIArabic() { return LocalizationManager::get_UseLanguage() == OrmelEngine::SystemLanguage::Arabic; }

bool DeviceArabic() { return OrmelEngine::Application::get_systemLanguage() == OrmelEngine::SystemLanguage::Arabic; }

// An unset or destroyed component is skipped, so a scene may leave out icons it does not use.
void Show(OrmelEngine::Component* c, bool on)
{
    if (OrmelEngine::Object::op_Implicit(c))
        c->get_gameObject()->SetActive(on);
}

void ShowRenderer(OrmelEngine::Renderer* r, bool on)
{
    if (OrmelEngine::Object::op_Implicit(r))
        r->set_enabled(on);
}

// Changes only the alpha and keeps the material's red, green and blue. The pop-ups call it with 0
// just before a fade starts.
OrmelEngine::Color WithAlpha(OrmelEngine::GameObject* go, float alpha)
{
    OrmelEngine::Material* m = brevix::NotNull(go->GetComponent<OrmelEngine::Renderer>())->get_material();
    OrmelEngine::Color c = m->get_color();
    c.a = alpha;
    m->set_color(c);
    return c;
}

float AlphaOf(OrmelEngine::GameObject* go)
{
    return brevix::NotNull(go->GetComponent<OrmelEngine::Renderer>())->get_material()->get_color().a;
}

// A 3D text mesh takes the entry's font and its material.
void FontOn(OrmelEngine::TextMesh* text, OrmelEngine::Font* font)
{
    // A null font means the text had no localised entry; the mesh then keeps the font it has.
    if (font == nullptr)
        return;
    text->set_font(font);
    // The glyphs lie in the font's own texture, so with the former material the new font's
    // characters would be drawn from the wrong image.
    if (auto* r = text->GetComponent<OrmelEngine::Renderer>(); OrmelEngine::Object::op_Implicit(r))
        r->set_material(font->get_material());
}
} // namespace popupsdetail

// Takes the entry's text and font, or the fallback with a null font and localised set to false.
// Without an entry for "purNoMoney", for example, the caller gets the English sentence and leaves
// the label's font alone.
PopUpText LocalisedOr(const char16_t* key, const char16_t* fallback)
{
    LocationText* entry = LocalizationManager::GetText(popupsdetail::Text(key));
    if (entry == nullptr || entry->text == nullptr)
        return {popupsdetail::Text(fallback), nullptr, false};
    return {entry->text, FontStore::GetFont(entry->font), true};
}

// Reads text in two ways: as an amount to be set between two localised parts, or as a localisation
// key. In both cases a missing entry returns text itself with no font, so a caller can also pass a
// finished sentence.
PopUpText BannerText(String* text, bool amount)
{
    if (amount)
    {
        LocationText* first = LocalizationManager::GetText(popupsdetail::Text(u"DiamondsRedeemed1"));
        if (first == nullptr || first->text == nullptr)
            return {text, nullptr, false};
        LocationText* second = LocalizationManager::GetText(popupsdetail::Text(u"DiamondsRedeemed2"));
        // The second part may be missing. If the parts were "Got" and "gems", the amount "50"
        // would give "Got 50 gems", and without the second part "Got 50 " with the space left at
        // the end.
        String* tail = second != nullptr && second->text != nullptr ? second->text : brevix::EmptyString();
        String* space = brevix::Intern(u" ");
        String* joined = brevix::Strings::Concat(brevix::Strings::Concat(first->text, space, text), space, tail);
        return {joined, FontStore::GetFont(first->font), true};
    }
    LocationText* entry = LocalizationManager::GetText(text);
    if (entry == nullptr || entry->text == nullptr)
        return {text, nullptr, false};
    return {entry->text, FontStore::GetFont(entry->font), true};
}

// For these device languages the 3D meshes are drawn at character size 0.7. The kit labels do not
// use this test; they change their font size for Arabic alone.
bool SmallTextLanguage()
{
    auto language = OrmelEngine::Application::get_systemLanguage();
    return language == OrmelEngine::SystemLanguage::Arabic || language == OrmelEngine::SystemLanguage::Russian ||
           language == OrmelEngine::SystemLanguage::Turkish;
}

// ---- UIPopUp ------------------------------------------------------------------------------------

void UIPopUp::ctor()
{
    BrevixBehaviour::ctor();
    time = 0.25f;
    punchAmount = 0.1f;
    punchTime = 0.75f;
    // Lets a Show before Setup grow the panel to scale 1 instead of leaving it at zero.
    oScale = Vector3{1, 1, 1};
}

// Delay is kept and holds back the growth of each later Show; Hide starts at once regardless of
// it.
void UIPopUp::Setup(float Delay)
{
    delay = Delay;
    oScale = get_transform()->get_localScale();
}

void UIPopUp::Show(float hideTime)
{
    // Shrunk before the object is switched on, so the panel is not seen at full size during the
    // delay or before the tween's first step.
    brevix::NotNull(Center)->set_localScale(Vector3{0, 0, 0});
    VEXATools::SetActive(get_gameObject(), true);
    LeanTween::scale(Center->get_gameObject(), oScale, time)
        ->setDelay(delay)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnScaledIn", 0));
    // A Hide still pending from an earlier Show would close this one too soon. The new time counts
    // from this call and includes the delay and the growth: with hideTime 2, delay 0.5 and time
    // 0.25, the panel is full at 0.75 s and starts to shrink at 2 s. Zero or less leaves it open
    // until Hide is called.
    CancelInvoke(popupsdetail::Text(u"Hide"));
    if (hideTime > 0.0f)
        Invoke(popupsdetail::Text(u"Hide"), hideTime);
}

void UIPopUp::OnScaledIn()
{
    // With the punch ease the vector is the size of the swing, not a target. At scale 1 and
    // punchAmount 0.1 the panel swings by about 0.1 and comes back to 1.
    LeanTween::scale(Center->get_gameObject(), oScale * punchAmount, punchTime)->setEase(LeanTweenType::punch);
    // Switching the panel off and on makes the components below it go through OnDisable and
    // OnEnable again, now that it has its full size.
    if (reset)
    {
        Center->get_gameObject()->SetActive(false);
        Center->get_gameObject()->SetActive(true);
    }
}

// The object stays active while the panel shrinks; Die switches it off when the tween completes,
// since doing so here would cut the animation short.
void UIPopUp::Hide()
{
    LeanTween::scale(brevix::NotNull(Center)->get_gameObject(), Vector3{0, 0, 0}, time)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "Die", 0));
}

void UIPopUp::Die() { VEXATools::SetActive(get_gameObject(), false); }

// ---- UIMessagePopUp -----------------------------------------------------------------------------

UIMessagePopUp* UIMessagePopUp::basicMessages = nullptr;

// Until this has run, the static Show finds no instance and drops its message.
void UIMessagePopUp::Setup()
{
    basicMessages = this;
    popUp = GetComponent<UIPopUp>();
}

// Gives the widget the size of the icon's texture, so icons of different shapes are not stretched.
// A null icon clears the sprite and leaves the last size.
void UIMessagePopUp::SetIcon(OrmelEngine::Sprite* icon)
{
    brevix::NotNull(iconMessage)->set_sprite2D(icon);
    if (OrmelEngine::Object::op_Implicit(icon))
    {
        OrmelEngine::Texture2D* texture = icon->get_texture();
        iconMessage->set_width(texture->get_width());
        iconMessage->set_height(texture->get_height());
    }
}

void UIMessagePopUp::Show(PredefMessage message)
{
    UIMessagePopUp* self = basicMessages;
    if (!OrmelEngine::Object::op_Implicit(self))
        return;
    struct Entry
    {
        PredefMessage code;
        const char16_t* key;
        const char16_t* fallback;
        // A pointer to member, since the table is static and shared while the sprites belong to
        // the instance; it is resolved with self when the row is used.
        OrmelEngine::Sprite* UIMessagePopUp::*icon;
        bool smallerInArabic;
        const char16_t* sound;
    };
    // Each message has one row, so the loop below acts at most once. A new enum value needs a row
    // of its own, or the pop-up opens with its previous text and icon. A null sound means the
    // message is silent.
    static const Entry kEntries[] = {
        {PredefMessage::Congratulations, u"purCong", u"Congratulations for your purchase!", &UIMessagePopUp::iconCheck,
         false, u"CREAR-thanks-purchase"},
        {PredefMessage::NoMoney, u"purNoMoney", u"No enough money to purchase this!", &UIMessagePopUp::iconNoMoney, true,
         nullptr},
        {PredefMessage::NoDiamonds, u"purNoDiamonds", u"No enough diamonds to purchase this!",
         &UIMessagePopUp::iconNoDiamonds, true, nullptr},
        {PredefMessage::NoInternet, u"txLostConnection", u"There's no internet connection!",
         &UIMessagePopUp::iconNoInternet, true, nullptr},
    };
    for (const Entry& e : kEntries)
    {
        if (e.code != message)
            continue;
        PopUpText text = LocalisedOr(e.key, e.fallback);
        UILabel* label = brevix::NotNull(self->textMessage);
        // Only a localised text goes through the line breaker; the English fallback is set as it
        // stands.
        label->set_text(text.localised ? StringHelper::StringBreaker(text.text, 0, popupsdetail::UIArabic()) : text.text);
        self->SetIcon(self->*e.icon);
        // Set on each message because the label is shared: after an Arabic text at 30, the next
        // message would otherwise keep the small size.
        label->set_fontSize(e.smallerInArabic && popupsdetail::UIArabic() ? 30 : 47);
        if (e.sound != nullptr)
            PlaySound::Play(popupsdetail::Text(e.sound));
        if (text.font != nullptr)
            label->set_trueTypeFont(text.font);
    }
    // Opened last, once text, icon and size are in place, and closed by the pop-up's own timer.
    brevix::NotNull(self->popUp)->Show(kShownSeconds);
}

// ---- UIHiding -----------------------------------------------------------------------------------

UIHiding* UIHiding::HPU = nullptr;

void UIHiding::ctor()
{
    BrevixBehaviour::ctor();
    textToUpdate = brevix::EmptyString();
}

// Registers the banner for the static Show and then puts it away at once, so that it does not stay
// on screen when the scene starts.
void UIHiding::Setup()
{
    HPU = this;
    get_gameObject()->SetActive(true);
    brevix::NotNull(h)->HideImd();
}

void UIHiding::Show(String* text, Type tp)
{
    UIHiding* self = HPU;
    if (!OrmelEngine::Object::op_Implicit(self))
        return;
    // Each icon is set on every call, on or off, so the one from the last banner goes out. At most
    // one matches the type.
    popupsdetail::Show(self->spell, tp == Type::Spell);
    popupsdetail::Show(self->diamonds, tp == Type::Diamonds);
    popupsdetail::Show(self->coins, tp == Type::Coins);
    popupsdetail::Show(self->cup, tp == Type::FinishTournament);
    // For these two types text is the amount, such as "50"; for the others it is a key or a
    // finished sentence.
    PopUpText shown = BannerText(text, tp == Type::Diamonds || tp == Type::Coins);
    UILabel* label = brevix::NotNull(self->tx);
    if (shown.font != nullptr)
        label->set_trueTypeFont(shown.font);
    label->set_text(shown.text);
    // Update sets the text again each frame from this copy until NoUpdateText lowers the flag.
    if (UIUpdateText::SyncText)
    {
        self->textToUpdate = shown.text;
        self->UpdateText = true;
    }
    label->set_fontSize(popupsdetail::UIArabic() ? 32 : 47);
    brevix::NotNull(self->h)->Show();
    // Restarts the countdown. A second banner shown during the first gets its full time instead of
    // the rest of the first one's.
    self->CancelInvoke(popupsdetail::Text(u"Hide"));
    self->Invoke(popupsdetail::Text(u"Hide"), kShownSeconds);
}

void UIHiding::Update()
{
    if (!UpdateText)
        return;
    // The dynamic font lays the text out again.
    brevix::NotNull(tx)->set_text(brevix::EmptyString());
    tx->set_text(textToUpdate);
}

void UIHiding::Hide()
{
    brevix::NotNull(h)->Hide();
    // The text goes on being refreshed for the length of the hiding animation, as the banner can
    // still be seen. Cancelling first leaves one pending call when Hide runs twice.
    CancelInvoke(popupsdetail::Text(u"NoUpdateText"));
    Invoke(popupsdetail::Text(u"NoUpdateText"), h->time);
}

void UIHiding::NoUpdateText() { UpdateText = false; }

// ---- PopUp --------------------------------------------------------------------------------------

float PopUp::AspectFactor(int32_t width, int32_t height)
{
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // A screen size of zero would divide by zero below; the factor 1 leaves the panel's width
    // unchanged.
    if (w <= 0.0f || h <= 0.0f)
        return 1.0f;
    // Landscape is measured against a height to width ratio of 2:3: 960x640 gives 1, and 1920x1080
    // gives 0.5625 / 0.6667, about 0.84, so the panel gets narrower. Portrait and square screens
    // are measured against a width to height ratio of 3:4: 768x1024 gives 1 and 1080x1920 gives
    // 0.75 / 0.5625, about 1.33.
    return h < w ? (h / w) / 0.6666667f : 0.75f / (w / h);
}

// Meant to run once, before Show, which grows the panel to the scale stored here. A second call
// would read the width already corrected, apply the factor again and add Hide to the close button
// a second time.
void PopUp::Setup()
{
    scale = brevix::NotNull(center)->get_transform()->get_localScale();
    scale.x *= AspectFactor(OrmelEngine::Screen::get_width(), OrmelEngine::Screen::get_height());
    center->get_transform()->set_localScale(scale);
    // The close button is optional. Combine keeps the actions already on it and runs Hide after
    // them.
    if (OrmelEngine::Object::op_Implicit(btnClose))
        btnClose->onClick = static_cast<brevix::Action*>(
            brevix::Delegate::Combine(btnClose->onClick, Handler<brevix::Action>(StaticClass(), this, "Hide", 0)));
}

void PopUp::Show()
{
    // Panel and backdrop are brought to their starting state before the object is switched on, so
    // no frame shows the end state of the last time.
    brevix::NotNull(center)->get_transform()->set_localScale(Vector3{0, 0, 0});
    popupsdetail::WithAlpha(brevix::NotNull(bg), 0.0f);
    get_gameObject()->SetActive(true);
    LeanTween::scale(center, scale, kSeconds)->setEase(LeanTweenType::easeSpring);
    // The backdrop stops at alpha 0.75, so the screen behind stays faintly visible.
    Tween::iTween::ColorTo(bg, Tween::Options({{"a", BoxValue(0.75f)}, {"time", BoxValue(kSeconds)}}));
}

void PopUp::Hide()
{
    Tween::iTween::ColorTo(brevix::NotNull(bg), Tween::Options({{"a", BoxValue(0.0f)}, {"time", BoxValue(kSeconds)}}));
    // Fade and shrink both take kSeconds, so the end of the shrink can stand for both when
    // OnHidden switches the object off.
    LeanTween::scale(brevix::NotNull(center), Vector3{0, 0, 0}, kSeconds)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnHidden", 0));
}

void PopUp::OnHidden() { get_gameObject()->SetActive(false); }

// ---- PopUpBasic ---------------------------------------------------------------------------------

namespace popupsdetail
{
// Nothing behind a message reacts while it is up.
void Interactive(bool on)
{
    // A scene may hold none or only some of these screens, so each instance is tested first. The
    // options flag is static and needs no test.
    if (OrmelEngine::Object::op_Implicit(BuyElement::inst))
        BuyElement::inst->CanInteractuate = on;
    if (OrmelEngine::Object::op_Implicit(BuyUpgrade::inst))
        BuyUpgrade::inst->CanInteractuate = on;
    if (OrmelEngine::Object::op_Implicit(BuyCharracter::inst))
        BuyCharracter::inst->CanInteractuate = on;
    OptionsController::canInteractuate = on;
}
} // namespace popupsdetail

void PopUpBasic::ctor()
{
    BrevixBehaviour::ctor();
    time = 1.5f;
}

// Has to run before the first Show, which sets the anchor's scale and the backdrop's alpha to
// zero. Read after that, oScale and a would be zero and the message would never become visible.
void PopUpBasic::SetUp()
{
    IM::add_ShowPopUp(Handler<brevix::ActionOf<int32_t>>(StaticClass(), this, "Show", 1));
    popupsdetail::ShowRenderer(iconNoMoney, false);
    popupsdetail::ShowRenderer(iconOK, false);
    oScale = brevix::NotNull(popUpAnchor)->get_transform()->get_localScale();
    a = popupsdetail::AlphaOf(brevix::NotNull(back));
}

// Runs when Show switches on an object that was off. It blocks the screens behind and starts the
// countdown to Hide.
void PopUpBasic::OnEnable()
{
    popupsdetail::Interactive(false);
    Invoke(popupsdetail::Text(u"Hide"), 1.5f);
}

// The counterpart of OnEnable: however the object comes to be switched off, the screens behind
// react again.
void PopUpBasic::OnDisable() { popupsdetail::Interactive(true); }

void PopUpBasic::Show(int32_t message)
{
    get_gameObject()->SetActive(true);
    StopAllCoroutines();
    struct Entry
    {
        const char16_t* key;
        const char16_t* fallback;
        OrmelEngine::Renderer* PopUpBasic::*icon;
        const char16_t* sound;
    };
    // Indexed by the message number, so the order of the rows is fixed: 0 is the purchase, 1 too
    // little money, 2 too few diamonds.
    static const Entry kEntries[] = {
        {u"purCong", u"Congratulations for your purchase!", &PopUpBasic::iconOK, u"CREAR-thanks-purchase"},
        {u"purNoMoney", u"No enough money to purchase this!", &PopUpBasic::iconNoMoney, nullptr},
        {u"purNoDiamonds", u"No enough diamonds to purchase this!", &PopUpBasic::iconNoDiamonds, nullptr},
    };
    OrmelEngine::Renderer* PopUpBasic::*icons[] = {&PopUpBasic::iconOK, &PopUpBasic::iconNoMoney,
                                                   &PopUpBasic::iconNoDiamonds, &PopUpBasic::shine};
    // Clears the icon of an earlier message before the new one is chosen, the shine included.
    for (auto icon : icons)
        popupsdetail::ShowRenderer(this->*icon, false);
    time = 1.5f;
    // A number outside the table still opens the pop-up, without an icon and with the text it had
    // before.
    if (message >= 0 && message < 3)
    {
        const Entry& e = kEntries[message];
        popupsdetail::ShowRenderer(this->*e.icon, true);
        if (e.sound != nullptr)
            PlaySound::Play(popupsdetail::Text(e.sound));
        PopUpText text = LocalisedOr(e.key, e.fallback);
        // Broken once and given to both meshes, so that the shadow's lines fall exactly behind the
        // text's.
        String* broken = StringHelper::StringBreaker(text.text, kLineLength, popupsdetail::DeviceArabic());
        brevix::NotNull(popupMessage)->set_text(broken);
        brevix::NotNull(popupMessageShadow)->set_text(broken);
        if (text.font != nullptr)
        {
            popupsdetail::FontOn(popupMessage, text.font);
            popupsdetail::FontOn(popupMessageShadow, text.font);
            // FontOn has just given the shadow the font's material, and with it that material's
            // colour; black has to be set again or the shadow would look like a second copy of the
            // text.
            if (auto* r = popupMessageShadow->GetComponent<OrmelEngine::Renderer>(); OrmelEngine::Object::op_Implicit(r))
                r->get_material()->set_color(OrmelEngine::Color{0, 0, 0, 1});
        }
        if (SmallTextLanguage())
        {
            popupMessage->set_characterSize(0.7f);
            popupMessageShadow->set_characterSize(0.7f);
        }
    }
    GameObject* anchor = brevix::NotNull(popUpAnchor);
    anchor->get_transform()->set_localScale(Vector3{0, 0, 0});
    // The spring ease runs a little past oScale before it settles there.
    Tween::iTween::ScaleTo(anchor, Tween::Options({{"scale", BoxValue(oScale)},
                                                   {"time", BoxValue(0.5f)},
                                                   {"easetype", BoxValue(Tween::EaseType::spring)}}));
    popupsdetail::WithAlpha(brevix::NotNull(back), 0.0f);
    // Fades up to the alpha that SetUp read from the backdrop, so its strength is set in the scene
    // and not here.
    Tween::iTween::ColorTo(back, Tween::Options({{"a", BoxValue(a)}, {"time", BoxValue(0.75f)}}));
}

void PopUpBasic::Hide()
{
    Tween::iTween::ScaleTo(brevix::NotNull(popUpAnchor), Tween::Options({{"scale", BoxValue(Vector3{0, 0, 0})},
                                                                         {"time", BoxValue(0.25f)},
                                                                         {"easetype", BoxValue(Tween::EaseType::spring)}}));
    // The fade runs on the backdrop, so the completion call needs this object as its target.
    // HideComplete is found by name and has to stay registered under it.
    Tween::iTween::ColorTo(brevix::NotNull(back), Tween::Options({{"a", BoxValue(0.0f)},
                                                                  {"time", BoxValue(0.25f)},
                                                                  {"oncomplete", popupsdetail::Text(u"HideComplete")},
                                                                  {"oncompletetarget", get_gameObject()}}));
    // Only a visible shine can have an animation to stop.
    if (OrmelEngine::Object::op_Implicit(shine) && shine->get_enabled())
        Tween::iTween::Stop(shine->get_gameObject());
}

// Switching the object off also triggers OnDisable, which hands control back to the screens
// behind.
void PopUpBasic::HideComplete()
{
    StopAllCoroutines();
    get_gameObject()->SetActive(false);
}

// ---- HidePopUp ----------------------------------------------------------------------------------

HidePopUp* HidePopUp::HPU = nullptr;

void HidePopUp::Setup()
{
    HPU = this;
    h = GetComponent<ShowAndHideAnim>();
    get_gameObject()->SetActive(true);
    brevix::NotNull(h)->HideImd();
}

// The 3D counterpart of UIHiding::Show, with renderers for icons. Only Diamonds passes an amount
// here; text for the other types is a key or a finished sentence.
void HidePopUp::Show(String* text, Type tp)
{
    HidePopUp* self = HPU;
    if (!OrmelEngine::Object::op_Implicit(self))
        return;
    popupsdetail::ShowRenderer(self->loseCup, tp == Type::Lose);
    popupsdetail::ShowRenderer(self->spell, tp == Type::Spell);
    popupsdetail::ShowRenderer(self->batery, tp == Type::Energy);
    popupsdetail::ShowRenderer(self->diamonds, tp == Type::Diamonds);
    popupsdetail::ShowRenderer(self->cup, tp == Type::FinishTournament);
    PopUpText shown = BannerText(text, tp == Type::Diamonds);
    OrmelEngine::TextMesh* mesh = brevix::NotNull(self->tx);
    popupsdetail::FontOn(mesh, shown.font);
    mesh->set_text(StringHelper::StringBreaker(shown.text, kLineLength, popupsdetail::DeviceArabic()));
    if (SmallTextLanguage())
        mesh->set_characterSize(0.7f);
    brevix::NotNull(self->h)->Show();
    // Restarts the countdown, so a new banner is not closed by the timer of the one before.
    self->CancelInvoke(popupsdetail::Text(u"HideNow"));
    self->Invoke(popupsdetail::Text(u"HideNow"), kShownSeconds);
}

// Lets a caller close the banner without holding the instance, and does nothing while none is
// registered. The timer calls HideNow instead, because Invoke needs a method of the instance.
void HidePopUp::Hide()
{
    if (OrmelEngine::Object::op_Implicit(HPU))
        HPU->HideNow();
}

void HidePopUp::HideNow() { brevix::NotNull(h)->Hide(); }

// ---- Descriptions -------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(UIPopUp, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIPopUp", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIPopUp;
    StoredField(d.AddField("Center", &Self::Center));
    StoredField(d.AddField("reset", &Self::reset));
    StoredField(d.AddField("time", &Self::time));
    StoredField(d.AddField("punchAmount", &Self::punchAmount));
    StoredField(d.AddField("punchTime", &Self::punchTime));
    // Not stored with the scene: Setup fills both delay and oScale.
    d.AddField("delay", &Self::delay, kFieldPrivate);
    d.AddField("oScale", &Self::oScale, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic, {"Delay"});
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"hideTime"});
    d.AddMethod<&Self::Hide>("Hide");
    // Die and OnScaledIn are reached by name from the tweens' completion handlers, and Hide from
    // the timer, so a rename has to be made in both places.
    d.AddMethod<&Self::Die>("Die");
    d.AddMethod<&Self::OnScaledIn>("OnScaledIn", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(UIMessagePopUp, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIMessagePopUp",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIMessagePopUp;
    d.AddStaticField("basicMessages", &Self::basicMessages);
    StoredField(d.AddField("iconCheck", &Self::iconCheck));
    StoredField(d.AddField("iconNoMoney", &Self::iconNoMoney));
    StoredField(d.AddField("iconNoDiamonds", &Self::iconNoDiamonds));
    StoredField(d.AddField("iconNoInternet", &Self::iconNoInternet));
    StoredField(d.AddField("iconMessage", &Self::iconMessage));
    StoredField(d.AddField("textMessage", &Self::textMessage));
    d.AddField("popUp", &Self::popUp, kFieldPrivate);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"message"});
    d.AddMethod<&Self::SetIcon>("SetIcon", kMethodPublic, {"icon"});
}

BREVIX_DEFINE_CLASS(UIHiding, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIHiding", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIHiding;
    d.AddStaticField("HPU", &Self::HPU);
    StoredField(d.AddField("tx", &Self::tx));
    StoredField(d.AddField("spell", &Self::spell));
    StoredField(d.AddField("diamonds", &Self::diamonds));
    StoredField(d.AddField("cup", &Self::cup));
    StoredField(d.AddField("coins", &Self::coins));
    // Stored, so the animation is assigned in the scene and may sit on another object; HidePopUp
    // looks for its own on the same object in Setup.
    StoredField(d.AddField("h", &Self::h));
    d.AddField("UpdateText", &Self::UpdateText, kFieldPrivate);
    d.AddField("textToUpdate", &Self::textToUpdate, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"text", "tp"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::NoUpdateText>("NoUpdateText");
}

BREVIX_DEFINE_CLASS(PopUp, OrmelEngine::BrevixBehaviour, kGameImage, "", "PopUp", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PopUp;
    StoredField(d.AddField("btnClose", &Self::btnClose));
    StoredField(d.AddField("center", &Self::center));
    StoredField(d.AddField("bg", &Self::bg));
    d.AddField("scale", &Self::scale, kFieldPrivate);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::OnHidden>("OnHidden", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(PopUpBasic, OrmelEngine::BrevixBehaviour, kGameImage, "", "PopUpBasic", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PopUpBasic;
    StoredField(d.AddField("iconNoMoney", &Self::iconNoMoney));
    StoredField(d.AddField("iconNoDiamonds", &Self::iconNoDiamonds));
    StoredField(d.AddField("iconOK", &Self::iconOK));
    StoredField(d.AddField("shine", &Self::shine));
    StoredField(d.AddField("popupMessage", &Self::popupMessage));
    StoredField(d.AddField("popupMessageShadow", &Self::popupMessageShadow));
    StoredField(d.AddField("buttonOKText", &Self::buttonOKText));
    StoredField(d.AddField("buttonOKTextShadow", &Self::buttonOKTextShadow));
    StoredField(d.AddField("back", &Self::back));
    StoredField(d.AddField("popUpAnchor", &Self::popUpAnchor));
    // SetUp measures oScale and a from the scene's objects, so neither is stored.
    d.AddField("oScale", &Self::oScale, kFieldPrivate);
    d.AddField("a", &Self::a, kFieldPrivate);
    StoredField(d.AddField("time", &Self::time));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::SetUp>("SetUp");
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"message"});
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::HideComplete>("HideComplete");
}

BREVIX_DEFINE_CLASS(HidePopUp, OrmelEngine::BrevixBehaviour, kGameImage, "", "HidePopUp", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = HidePopUp;
    d.AddStaticField("HPU", &Self::HPU);
    StoredField(d.AddField("tx", &Self::tx));
    StoredField(d.AddField("spell", &Self::spell));
    StoredField(d.AddField("loseCup", &Self::loseCup));
    StoredField(d.AddField("batery", &Self::batery));
    StoredField(d.AddField("diamonds", &Self::diamonds));
    StoredField(d.AddField("cup", &Self::cup));
    d.AddField("h", &Self::h, kFieldPrivate);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"text", "tp"});
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::HideNow>("HideNow", kMethodPrivate);
}

// The options menu's description is with its behaviour, in the hub menu's library.
bool OptionsController::canInteractuate = true;
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIMessagePopUp::PredefMessage, Game::kGameImage, "UIMessagePopUp", "PredefMessage")
{
    using M = Game::UIMessagePopUp::PredefMessage;
    BREVIX_ENUM_VALUE(M, Congratulations);
    BREVIX_ENUM_VALUE(M, NoMoney);
    BREVIX_ENUM_VALUE(M, NoDiamonds);
    BREVIX_ENUM_VALUE(M, NoInternet);
}

BREVIX_DEFINE_ENUM(Game::UIHiding::Type, Game::kGameImage, "UIHiding", "Type")
{
    using T = Game::UIHiding::Type;
    BREVIX_ENUM_VALUE(T, Spell);
    BREVIX_ENUM_VALUE(T, Diamonds);
    BREVIX_ENUM_VALUE(T, Coins);
    BREVIX_ENUM_VALUE(T, FinishTournament);
}

// The names stand in the same order as the rows of the table in PopUpBasic::Show, which the
// message number indexes. Unlike the kit version's enum, it has no value for a lost connection.
BREVIX_DEFINE_ENUM(Game::PopUpBasic::PredefMessage, Game::kGameImage, "PopUpBasic", "PredefMessage")
{
    using M = Game::PopUpBasic::PredefMessage;
    BREVIX_ENUM_VALUE(M, Congratulations);
    BREVIX_ENUM_VALUE(M, NoMoney);
    BREVIX_ENUM_VALUE(M, NoDiamonds);
}

// Not interchangeable with UIHiding's Type: this one has Lose and Energy and lacks Coins, so the
// same number can mean a different banner.
BREVIX_DEFINE_ENUM(Game::HidePopUp::Type, Game::kGameImage, "HidePopUp", "Type")
{
    using T = Game::HidePopUp::Type;
    BREVIX_ENUM_VALUE(T, Lose);
    BREVIX_ENUM_VALUE(T, Spell);
    BREVIX_ENUM_VALUE(T, Energy);
    BREVIX_ENUM_VALUE(T, Diamonds);
    BREVIX_ENUM_VALUE(T, FinishTournament);
}
