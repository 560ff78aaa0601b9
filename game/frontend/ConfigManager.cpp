/*
 * Runs a configuration pop-up through opening, its two pages and closing, and turns two volume
 * switches by tap. SetUp must come before the first opening: it saves the panel's size, which
 * OnShow grows back to from zero, hooks the handlers, hides the pop-up and brings the switches in
 * line with the stored volumes. Button taps queue the page changes and the final hide by method
 * name after a short delay, while Update finds taps on the switches from the touch's hit. Both
 * switches share the Place and Flip helpers, each fed with a bundle of the screen's fields.
 */
#include "game/frontend/ConfigManager.h"

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Mouse.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/frontend/VolumeSwitch.h"
#include "game/online/GameCenterBinding.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace configmanager_detail
{
using brevix::BoxValue;
using OrmelEngine::Color;
using OrmelEngine::GameObject;
using OrmelEngine::Vector3;

// Delayed calls are queued, looked up and cancelled by method name, so the text passed here has to
// match a name registered in the class definition below.
brevix::String* Text(const char16_t* text) { return brevix::Intern(text); }

// The label's renderer's own material instance.
OrmelEngine::Material* LabelMaterial(GameObject* label)
{
    return brevix::NotNull(brevix::NotNull(label)->GetComponent<OrmelEngine::Renderer>())->get_material();
}

void Colour(GameObject* label, Color colour) { LabelMaterial(label)->set_color(colour); }

void OnClick(BasicButton* button, ConfigManager* screen, const char* method)
{
    // Combine appends to the handlers the button already has, so hooking the same method twice
    // would make one tap run it twice.
    brevix::NotNull(button)->onClick = static_cast<brevix::Action*>(brevix::Delegate::Combine(
        button->onClick, Handler<brevix::Action>(ConfigManager::StaticClass(), screen, method, 0)));
}

// One of the two switches, as its fields name it.
struct Switch
{
    SwitchedVolume volume;
    GameObject* knob;
    // The knob's two resting places are read when the switch is placed or flipped, so the markers
    // can be moved in the scene without a change here.
    OrmelEngine::Transform* offPosition;
    OrmelEngine::Transform* onPosition;
    GameObject* onLabel;
    GameObject* offLabel;
};

// The bundle is filled by position and its neighbours share types, so swapped entries would still
// compile: knob, off place, on place, on label, off label. The knob rests at handlerA for off and
// at handlerB for on.
Switch Music(ConfigManager* c)
{
    return {SwitchedVolume::Music, c->handler, c->handlerA, c->handlerB, c->textOn, c->textOff};
}

Switch Sound(ConfigManager* c)
{
    return {SwitchedVolume::Sound, c->handlerS, c->handlerSA, c->handlerSB, c->textSOn, c->textSOff};
}

// Set-up: the knob and the labels at once, and the volume stored as the switch shows it.
void Place(const Switch& s, ConfigManager* c)
{
    // Half counts as on: a stored 0.5 shows on, 0.49 shows off.
    const bool on = SwitchShowsOn(s.volume, SwitchReading::HalfOrMore);
    Colour(s.onLabel, on ? c->selectedColor : c->normalColor);
    Colour(s.offLabel, on ? c->normalColor : c->selectedColor);
    OrmelEngine::Transform* at = on ? s.onPosition : s.offPosition;
    brevix::NotNull(s.knob)->get_transform()->set_position(brevix::NotNull(at)->get_position());
    // Writing the shown state back rounds an in-between volume: 0.7 shows as on and becomes 1, so
    // what is heard agrees with the knob.
    StoreSwitch(s.volume, on);
}

// A tap: the volume first, then the knob and the labels move in 0.2 s.
void Flip(const Switch& s, ConfigManager* c)
{
    // The new state is the opposite of the stored one: 1 is not <= 0.5, so the tap turns it off; 0
    // is, so it turns on. Since the volume is read and not the knob's place, a second tap during
    // the slide turns the switch back.
    const bool on = SwitchVolume(s.volume) <= 0.5f;
    StoreSwitch(s.volume, on);
    OrmelEngine::Transform* at = on ? s.onPosition : s.offPosition;
    Tween::iTween::MoveTo(brevix::NotNull(s.knob), brevix::NotNull(at)->get_position(), ConfigManager::kSwitchSeconds);
    Tween::iTween::ColorTo(brevix::NotNull(s.onLabel), on ? c->selectedColor : c->normalColor,
                           ConfigManager::kSwitchSeconds);
    Tween::iTween::ColorTo(brevix::NotNull(s.offLabel), on ? c->normalColor : c->selectedColor,
                           ConfigManager::kSwitchSeconds);
}

// Where the credits camera stands over a marker: above (or below) it and behind the text.
Vector3 CreditsView(OrmelEngine::Transform* marker, float above)
{
    // The offset is along the world axes. With above = 2.5 a marker at (0, 10, 0) gives (0, 12.5,
    // -1); a negative value puts the view below the marker instead.
    return brevix::NotNull(marker)->get_position() + Vector3::get_up() * above -
           Vector3::get_forward() * ConfigManager::kCreditsBehind;
}

void Active(GameObject* go, bool on) { brevix::NotNull(go)->SetActive(on); }

// A delayed step is not queued twice.
void InvokeOnce(ConfigManager* c, const char16_t* method, float seconds)
{
    // The check is per method name and leaves the first timer alone: taps at 0 s and 0.2 s with a
    // 0.25 s delay give one call, at 0.25 s.
    if (!c->IsInvoking(Text(method)))
        c->Invoke(Text(method), seconds);
}
} // namespace configmanager_detail

namespace cmd = configmanager_detail;

// Meant to run once. A second run would hook each handler again and narrow or widen the panel
// again: with a factor of 0.8, a width of 1 would go to 0.8 and then 0.64.
void ConfigManager::SetUp()
{
    // Kept in a field because opening and closing both bring the panel's own scale to zero, after
    // which its full size could not be read back from it.
    scale = brevix::NotNull(center)->get_localScale();
    // Only the width follows the screen's aspect; height and depth stay as the scene has them.
    scale.x *= PopUp::AspectFactor(OrmelEngine::Screen::get_width(), OrmelEngine::Screen::get_height());
    center->set_localScale(scale);

    IM::add_ShowConfiguration(Handler<brevix::Action>(StaticClass(), this, "OnShow", 0));
    cmd::OnClick(buttonClose, this, "OnClickClose");
    cmd::OnClick(buttonBack, this, "OnClickBack");
    cmd::OnClick(buttonCredits, this, "OnClickCredits");
    cmd::OnClick(buttonGameCenter, this, "OnClickGameCenter");

    // The handlers are hooked before the object goes inactive; OnShow, reached through the IM
    // event, is what turns it on again.
    get_gameObject()->SetActive(false);
    cmd::Active(configs, false);
    cmd::Active(credits, false);
    cmd::Active(textCredits, false);
    cmd::Active(buttonBack->get_gameObject(), false);
    cmd::Active(rendererCredits, false);

    // Has to be read before the switches are placed: Place recolours textOn, and after that its
    // material could hold the selected colour. Both switches use this one normal colour.
    normalColor = cmd::LabelMaterial(textOn)->get_color();
    cmd::Place(cmd::Sound(this), this);
    cmd::Place(cmd::Music(this), this);
}

void ConfigManager::OnShow()
{
    get_gameObject()->SetActive(true);
    // Starting from zero lets the spring tween grow the panel to the saved scale; without it a
    // first opening would show the panel at full size at once.
    brevix::NotNull(center)->set_localScale(OrmelEngine::Vector3::get_zero());
    // Black and fully clear, so the tween below only has to raise the alpha, from 0 to 0.5, to dim
    // what lies behind.
    cmd::Colour(brevix::NotNull(bg)->get_gameObject(), OrmelEngine::Color{0, 0, 0, 0});
    Tween::iTween::ScaleTo(center->get_gameObject(),
                           Tween::Options({{"scale", cmd::BoxValue(scale)},
                                           {"time", cmd::BoxValue(kOpenSeconds)},
                                           {"easetype", cmd::BoxValue(Tween::EaseType::spring)},
                                           {"islocal", cmd::BoxValue(true)}}));
    Tween::iTween::ColorTo(bg->get_gameObject(), Tween::Options({{"a", cmd::BoxValue(kBackgroundAlpha)},
                                                                 {"time", cmd::BoxValue(kOpenSeconds)}}));
    state = State::Config;
    // Called directly, not queued, so the pop-up opens on the settings page whichever page it was
    // closed on.
    ShowConfig();
}

void ConfigManager::OnClickClose()
{
    Tween::iTween::ScaleTo(brevix::NotNull(center)->get_gameObject(),
                           Tween::Options({{"scale", cmd::BoxValue(OrmelEngine::Vector3::get_zero())},
                                           {"time", cmd::BoxValue(kCloseSeconds)},
                                           {"easetype", cmd::BoxValue(Tween::EaseType::spring)},
                                           {"islocal", cmd::BoxValue(true)}}));
    Tween::iTween::ColorTo(brevix::NotNull(bg)->get_gameObject(),
                           Tween::Options({{"a", cmd::BoxValue(0.0f)}, {"time", cmd::BoxValue(kCloseSeconds)}}));
    // The wait equals the tweens' length, 0.25 s. Hiding at once would switch the object off
    // before the shrinking could be seen.
    cmd::InvokeOnce(this, u"OnHide", kCloseSeconds);
}

void ConfigManager::OnClickBack()
{
    // Does nothing on the settings page, so a stray call cannot queue a page change there.
    if (state == State::Credits)
        cmd::InvokeOnce(this, u"ShowConfig", kPageSeconds);
}

void ConfigManager::OnClickCredits() { cmd::InvokeOnce(this, u"ShowCredits", kPageSeconds); }

void ConfigManager::OnClickGameCenter()
{
    // A player who is not signed in gets only the sign-in from this tap; the leaderboards take
    // another tap afterwards.
    if (GameCenterBinding::isPlayerAuthenticated())
        GameCenterBinding::showLeaderboardWithTimeScope(GameCenterLeaderboardTimeScope::AllTime);
    else
        GameCenterBinding::authenticateLocalPlayer();
}

// Sets every page object outright instead of toggling, so it gives the same result from either
// page. OnShow calls it at once, OnClickBack after a delay.
void ConfigManager::ShowConfig()
{
    state = State::Config;
    cmd::Active(configs, true);
    cmd::Active(credits, false);
    cmd::Active(textCredits, false);
    cmd::Active(brevix::NotNull(buttonBack)->get_gameObject(), false);
    cmd::Active(rendererCredits, false);
}

void ConfigManager::ShowCredits()
{
    state = State::Credits;
    cmd::Active(configs, false);
    cmd::Active(credits, true);
    cmd::Active(textCredits, true);
    cmd::Active(brevix::NotNull(buttonBack)->get_gameObject(), true);
    cmd::Active(rendererCredits, true);
    // The camera goes back to the top on each visit, because the tween starts from wherever the
    // camera stands and would otherwise begin mid-text.
    brevix::NotNull(cameraCredits)->get_transform()->set_position(cmd::CreditsView(upperCredits, kCreditsAbove));
    // The looping tween has no end of its own; OnHide stops it. The time is fixed at 30 s per
    // pass, so markers further apart make the text scroll faster.
    Tween::iTween::MoveTo(cameraCredits,
                          Tween::Options({{"position", cmd::BoxValue(cmd::CreditsView(downCredit, -kCreditsAbove))},
                                          {"easetype", cmd::BoxValue(Tween::EaseType::linear)},
                                          {"looptype", cmd::BoxValue(Tween::LoopType::loop)},
                                          {"time", cmd::BoxValue(kCreditsSeconds)}}));
}

void ConfigManager::OnHide()
{
    // A page change still waiting would bring the credits scroll back behind the closed pop-up.
    CancelInvoke(cmd::Text(u"ShowCredits"));
    CancelInvoke(cmd::Text(u"ShowConfig"));
    // The credits text and the camera are handled separately below; the remaining page objects are
    // reset by ShowConfig at the next opening.
    get_gameObject()->SetActive(false);
    cmd::Active(textCredits, false);
    Tween::iTween::Stop(brevix::NotNull(cameraCredits));
}

void ConfigManager::Update()
{
    // Leaves early in frames without a release, so the touch is looked at only when a tap may have
    // ended.
    if (!OrmelEngine::Input::GetMouseButtonUp(0))
        return;
    SimpleTouch* touch = Mouse::get_GetTouch();
    const bool ended = touch->state == OrmelEngine::TouchPhase::Ended;
    // Despite its name, backTutorial is the touch area of the music switch.
    if (ended && OrmelEngine::Object::op_Equality(touch->hit.get_collider(), backTutorial))
        ChangeMusicState();
    if (ended && OrmelEngine::Object::op_Equality(touch->hit.get_collider(), backSound))
        ChangeSoundState();
}

void ConfigManager::ChangeMusicState() { cmd::Flip(cmd::Music(this), this); }

void ConfigManager::ChangeSoundState() { cmd::Flip(cmd::Sound(this), this); }

BREVIX_DEFINE_CLASS(ConfigManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "ConfigManager", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = ConfigManager;
    // Fields wrapped in StoredField come from the scene's data. The panel scale and normalColor
    // are left out, since SetUp works them out at run time.
    StoredField(d.AddField("state", &Self::state));
    StoredField(d.AddField("buttonClose", &Self::buttonClose));
    StoredField(d.AddField("buttonBack", &Self::buttonBack));
    StoredField(d.AddField("buttonCredits", &Self::buttonCredits));
    StoredField(d.AddField("buttonGameCenter", &Self::buttonGameCenter));
    StoredField(d.AddField("configs", &Self::configs));
    StoredField(d.AddField("credits", &Self::credits));
    StoredField(d.AddField("textCredits", &Self::textCredits));
    StoredField(d.AddField("rendererCredits", &Self::rendererCredits));
    StoredField(d.AddField("upperCredits", &Self::upperCredits));
    StoredField(d.AddField("downCredit", &Self::downCredit));
    StoredField(d.AddField("center", &Self::center));
    StoredField(d.AddField("bg", &Self::bg));
    StoredField(d.AddField("cameraCredits", &Self::cameraCredits));
    StoredField(d.AddField("backTutorial", &Self::backTutorial));
    StoredField(d.AddField("handler", &Self::handler));
    StoredField(d.AddField("handlerA", &Self::handlerA));
    StoredField(d.AddField("handlerB", &Self::handlerB));
    StoredField(d.AddField("textOn", &Self::textOn));
    StoredField(d.AddField("textOff", &Self::textOff));
    StoredField(d.AddField("backSound", &Self::backSound));
    StoredField(d.AddField("handlerS", &Self::handlerS));
    StoredField(d.AddField("handlerSA", &Self::handlerSA));
    StoredField(d.AddField("handlerSB", &Self::handlerSB));
    StoredField(d.AddField("textSOn", &Self::textSOn));
    StoredField(d.AddField("textSOff", &Self::textSOff));
    d.AddField("scale", &Self::scale, kFieldPrivate);
    StoredField(d.AddField("selectedColor", &Self::selectedColor));
    d.AddField("normalColor", &Self::normalColor, kFieldPrivate);
    d.AddMethod<&Self::SetUp>("SetUp");
    d.AddMethod<&Self::OnShow>("OnShow");
    d.AddMethod<&Self::OnClickClose>("OnClickClose");
    d.AddMethod<&Self::OnClickBack>("OnClickBack");
    d.AddMethod<&Self::OnClickCredits>("OnClickCredits");
    d.AddMethod<&Self::OnClickGameCenter>("OnClickGameCenter");
    // ShowConfig, ShowCredits and OnHide are also started by name through Invoke, so renaming one
    // means changing the text at its callers too.
    d.AddMethod<&Self::ShowConfig>("ShowConfig");
    d.AddMethod<&Self::ShowCredits>("ShowCredits");
    d.AddMethod<&Self::OnHide>("OnHide");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::ChangeMusicState>("ChangeMusicState");
    d.AddMethod<&Self::ChangeSoundState>("ChangeSoundState");
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::ConfigManager::State, Game::kGameImage, "ConfigManager", "State")
{
    using S = Game::ConfigManager::State;
    BREVIX_ENUM_VALUE(S, Config);
    BREVIX_ENUM_VALUE(S, Credits);
}
