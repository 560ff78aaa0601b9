/*
 * Shows a hub card once per flag and switches a tournament marker on or off. Setup has to run
 * first: it publishes the instance through which the static calls reach the card. ShowBadge then
 * goes from the flag to its table row, checks the stored mark, fills the label, starts the slide
 * and the fade, and stores the mark. Hide plays both backwards and leaves a timed DieNow to switch
 * the object off. The class descriptions at the end register the methods that are looked up by
 * name.
 */
#include "game/frontend/TutorialBadge.h"

#include <iterator>
#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/StringHelper.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
namespace tutorialbadgedetail
{
// Pairs the suffix of a flag's storage key with the key of its localised text. The two look alike
// but differ: Store is remembered under "TutorialStore" and takes its text from "Tutorial06".
struct FlagText
{
    const char16_t* name;
    const char16_t* key;
};
// Indexed by the flag's number, so the rows must keep the order of the enum; the text keys follow
// an order of their own.
constexpr FlagText kFlagTexts[] = {
    {u"Store", u"Tutorial06"},        {u"Custom", u"Tutorial03"},        {u"Stats", u"Tutorial04"},
    {u"Chars", u"Tutorial05"},        {u"TournamentBuy", u"Tutorial01"}, {u"TournamentRanking", u"Tutorial02"},
};

const FlagText* Of(TutorialManager::Flag flag)
{
    auto index = static_cast<int32_t>(flag);
    // The bound comes from the table itself: with six rows, 5 is the last flag accepted, and -1 or
    // 6 gives null.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kFlagTexts)))
        return nullptr;
    return &kFlagTexts[index];
}

// Only the alpha and the duration are passed, so the tween leaves the target's red, green and blue
// as they are.
void FadeTo(OrmelEngine::Transform* target, float alpha, float time)
{
    Tween::iTween::ColorTo(brevix::NotNull(target)->get_gameObject(),
                           Tween::Options({{"a", brevix::BoxValue(alpha)}, {"time", brevix::BoxValue(time)}}));
}
} // namespace tutorialbadgedetail

TutorialManager* TutorialManager::mngr = nullptr;

// These strings are saved data: renaming a row's name would make its card appear again for players
// who have already seen it. A flag of 7 would give "Tutorial7".
brevix::String* TutorialManager::SavedKey(Flag flag)
{
    const tutorialbadgedetail::FlagText* entry = tutorialbadgedetail::Of(flag);
    // A value outside the table is no badge of the hub; its key names its number.
    if (entry == nullptr)
        return brevix::NewStringUtf8("Tutorial" + std::to_string(static_cast<int32_t>(flag)));
    return brevix::NewString(std::u16string(u"Tutorial") + entry->name);
}

void TutorialManager::Setup()
{
    mngr = this;
    anim = brevix::NotNull(center)->GetComponent<ShowAndHideAnim>();
    brevix::NotNull(anim)->HideImd();
    BasicButton* close = brevix::NotNull(btnClose);
    // The handler is static and has no target; OnDestroy builds it from the same parts so that the
    // removal matches.
    Subscribe(close->onClick, Handler<brevix::Action>(StaticClass(), nullptr, "Hide", 0));
    // Starts from fully transparent black, so the first fade to 0.5 darkens gradually.
    brevix::NotNull(bg)->GetComponent<OrmelEngine::Renderer>()->get_material()->set_color(OrmelEngine::Color{0, 0, 0, 0});
    get_gameObject()->SetActive(false);
}

void TutorialManager::ShowBadge(Flag flag)
{
    // The conversion is also false for a destroyed object, which covers a pointer left over from
    // an earlier manager.
    if (!OrmelEngine::Object::op_Implicit(mngr))
        return;
    const tutorialbadgedetail::FlagText* entry = tutorialbadgedetail::Of(flag);
    if (entry == nullptr)
        return;
    brevix::String* saved = SavedKey(flag);
    // A key that was never stored reads as 0, meaning not yet shown.
    if (GhostPrefs::GetInt(saved, 0) != 0)
        return;
    TutorialManager* self = mngr;
    // Comes before the slide and the fade, because behaviours on an inactive object get no
    // updates.
    self->get_gameObject()->SetActive(true);
    PopUpText localised = LocalisedOr(entry->key, entry->key);
    OrmelEngine::TextMesh* label = brevix::NotNull(self->text);
    if (localised.font != nullptr)
    {
        label->set_font(localised.font);
        // A text mesh draws its glyphs from the font's own texture, so a new font needs its
        // material as well.
        if (auto* r = label->GetComponent<OrmelEngine::Renderer>(); OrmelEngine::Object::op_Implicit(r))
            r->set_material(localised.font->get_material());
    }
    if (SmallTextLanguage())
        label->set_characterSize(0.7f);
    bool arabic = OrmelEngine::Application::get_systemLanguage() == OrmelEngine::SystemLanguage::Arabic;
    label->set_text(StringHelper::StringBreaker(localised.text, kLineLength, arabic));
    brevix::NotNull(self->anim)->Show();
    tutorialbadgedetail::FadeTo(self->bg, 0.5f, 0.5f);
    GhostPrefs::SetInt(saved, 1);
}

void TutorialManager::Hide()
{
    if (OrmelEngine::Object::op_Implicit(mngr))
        mngr->HideCard();
}

void TutorialManager::HideCard()
{
    // Invoke finds the method by this string, which must match the name registered below.
    // Cancelling first makes a second close restart the wait instead of queuing another call.
    brevix::String* die = brevix::Intern(u"DieNow");
    CancelInvoke(die);
    Invoke(die, brevix::NotNull(anim)->hideTime);
    tutorialbadgedetail::FadeTo(bg, 0.0f, 0.5f);
    anim->Hide();
}

void TutorialManager::Die()
{
    if (OrmelEngine::Object::op_Implicit(mngr))
        mngr->DieNow();
}

void TutorialManager::DieNow() { get_gameObject()->SetActive(false); }

void TutorialManager::OnDestroy()
{
    // When a scene is torn down the button may be destroyed before this object.
    if (OrmelEngine::Object::op_Implicit(btnClose))
        Unsubscribe(btnClose->onClick, Handler<brevix::Action>(StaticClass(), nullptr, "Hide", 0));
}

void TutorialBadge::ctor()
{
    BrevixBehaviour::ctor();
    // Only a default: the field is a stored one, so serialized data can replace it.
    tournamentName = brevix::Intern(u"Training Cup");
}

// Compares the text, not the pointers; a null on either side hides the object.
void TutorialBadge::tutorialDetection(brevix::String* name)
{
    bool same = name != nullptr && tournamentName != nullptr && name->View() == tournamentName->View();
    get_gameObject()->SetActive(same);
}

BREVIX_DEFINE_CLASS(TutorialManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "TutorialManager",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = TutorialManager;
    d.AddStaticField("mngr", &Self::mngr);
    // Not serialized, because Setup fetches it from center each time.
    d.AddField("anim", &Self::anim, kFieldPublic | kFieldNotSerialized);
    StoredField(d.AddField("btnClose", &Self::btnClose));
    StoredField(d.AddField("text", &Self::text));
    StoredField(d.AddField("center", &Self::center));
    StoredField(d.AddField("bg", &Self::bg));
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::ShowBadge>("ShowBadge", kMethodPublic, {"flag"});
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::Die>("Die");
    d.AddMethod<&Self::DieNow>("DieNow", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(TutorialBadge, OrmelEngine::BrevixBehaviour, kGameImage, "", "TutorialBadge", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = TutorialBadge;
    StoredField(d.AddField("tournamentName", &Self::tournamentName));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::tutorialDetection>("tutorialDetection", kMethodPublic, {"name"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::TutorialManager::Flag, Game::kGameImage, "TutorialManager", "Flag")
{
    using F = Game::TutorialManager::Flag;
    BREVIX_ENUM_VALUE(F, Store);
    BREVIX_ENUM_VALUE(F, Custom);
    BREVIX_ENUM_VALUE(F, Stats);
    BREVIX_ENUM_VALUE(F, Chars);
    BREVIX_ENUM_VALUE(F, TournamentBuy);
    BREVIX_ENUM_VALUE(F, TournamentRanking);
}
