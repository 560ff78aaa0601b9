// The hub's tutorial card on a small scene of its card, background, text and close button: a
// badge once per installation with its localised text, nothing before the card is registered,
// the smaller text of a Russian device, the Arabic line rule taken from the device and not the
// game's language, the close button's hide; and the tournament marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/TextMesh.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Localization.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/TutorialBadge.h"
#include "game/save/GhostPrefs.h"
#include "platform/apple/SystemLanguage.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace tutorialbadgetest
{
using Game::LocalizationManager;
using Game::TutorialManager;
using Flag = Game::TutorialManager::Flag;
using L = OrmelEngine::SystemLanguage;

// Builds a new managed string on each call. U goes the other way and turns null into "<null>", so
// a comparison against an unset text fails with a readable value instead of following a null
// pointer.
brevix::String* S(const std::u16string& text) { return brevix::NewString(text); }
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

class TutorialBadgeTest : public frameworktest::TouchTest
{
protected:
    // The base fixture is up before Reset runs here, and TearDown calls Reset before the base goes
    // down, so Reset has the base fixture around it both times.
    void SetUp() override
    {
        TouchTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        TouchTest::TearDown();
    }
    // The saved badge flags, the registered card, the texts and the device languages are static or
    // stored, so they outlive a test. A flag left at 1 would silently suppress the next badge. The
    // texts start as null, so a test that wants real wording must call Strings.
    static void Reset()
    {
        OrmelEngine::PlayerPrefs::DeleteAll();
        TutorialManager::mngr = nullptr;
        LocalizationManager::texts = nullptr;
        LocalizationManager::inited = true;
        LocalizationManager::lang = L::English;
        apple::SetPreferredLanguages(nullptr);
    }
    static void Device(const std::string& code)
    {
        // Static because its address is handed over and has to stay valid after this function
        // returns. Reset takes the pointer away again by passing nullptr.
        static std::vector<std::string> preferred;
        preferred = {code};
        apple::SetPreferredLanguages(&preferred);
    }
    // The language is chosen before the strings are read. A failed ASSERT in here leaves only this
    // helper, so the calling test would carry on without its texts.
    static void Strings(L language, const char16_t* text)
    {
        LocalizationManager::lang = language;
        ASSERT_TRUE(LocalizationManager::ReadStrings(S(text), S(u"Test")));
    }
    template <class T>
    T* Script(const std::string& name, std::initializer_list<ClassID> components = {})
    {
        return AddScript<T>(Make(name, Vector3f(0, 0, 0), components));
    }
    // The card (its mover on the centre), its background, its text and its close button.
    TutorialManager* Card(bool setup = true)
    {
        // With setup false the card is wired but never registered, which leaves
        // TutorialManager::mngr at the null that Reset gave it.
        auto* card = Script<TutorialManager>("Tutorial");
        card->center = Script<Game::ShowAndHideAnim>("Center")->get_transform();
        card->center->get_gameObject()->GetComponent<Game::ShowAndHideAnim>()->dest = OrmelEngine::Vector3{0, 10, 0};
        card->bg = TouchTest::Script(Make("Background", Vector3f(0, 0, 0), {kClassMeshRenderer}))->get_transform();
        m_Text = Make("Text", Vector3f(0, 0, 0), {kClassTextMesh});
        card->text = TouchTest::Script(m_Text)->GetComponent<OrmelEngine::TextMesh>();
        card->btnClose = Script<Game::BasicButton>("Close");
        if (setup)
            card->Setup();
        return card;
    }
    static float BackgroundAlpha(TutorialManager* card)
    {
        return card->bg->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    }
    // Reads the native text component rather than the script wrapper, so the checked size is the
    // one that reached the engine object. Card must have run first, because it fills m_Text.
    float CharacterSize() { return m_Text->QueryComponent<::TextMesh>()->GetCharacterSize(); }

    // The text object of the card built last. A test that builds several cards measures only the
    // newest.
    Ormel::GameObject* m_Text = nullptr;
};

TEST_F(TutorialBadgeTest, ABadgeOpensTheCardWithItsTextOnceAndTheCloseButtonHidesIt)
{
    // Two keys are enough here: TournamentBuy takes its wording from Tutorial01 and Store from
    // Tutorial06.
    Strings(L::English, u"<s id=\"Tutorial01\">Buy a cup with diamonds</s><s id=\"Tutorial06\">The store</s>");
    TutorialManager* card = Card();
    EXPECT_EQ(TutorialManager::mngr, card);
    EXPECT_FALSE(card->get_gameObject()->get_activeSelf()) << "the card waits inactive";
    EXPECT_FLOAT_EQ(BackgroundAlpha(card), 0.0f);

    TutorialManager::ShowBadge(Flag::TournamentBuy);
    EXPECT_TRUE(card->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(card->text->get_text()), "Buy a cup with diamonds");
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialTournamentBuy"), 0), 1) << "stored when it opens";
    // Slightly longer than the half-second fade, so the alpha has reached its end value of 0.5 and
    // does not depend on where a frame falls.
    ormel::support::RunFor(0.6);
    EXPECT_NEAR(BackgroundAlpha(card), 0.5f, 0.01f) << "the background darkens in half a second";

    // Closed: the card hides and its object goes after the mover's hide time.
    Game::Raise(card->btnClose->onClick);
    // The object goes inactive only after the mover's own hide time, so the wait is built from
    // that field plus a margin, which also covers the background's fade back to 0.
    ormel::support::RunFor(card->anim->hideTime + 0.6);
    EXPECT_FALSE(card->get_gameObject()->get_activeSelf());
    EXPECT_NEAR(BackgroundAlpha(card), 0.0f, 0.01f);

    // Asked again: nothing.
    card->text->set_text(S(u"untouched"));
    // The flag is already 1, so the request has to stop before it writes anything. The marker text
    // set just above would be replaced if the card were filled without being shown.
    TutorialManager::ShowBadge(Flag::TournamentBuy);
    EXPECT_FALSE(card->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(card->text->get_text()), "untouched");

    // Each flag has its own key: another badge still shows.
    TutorialManager::ShowBadge(Flag::Store);
    EXPECT_EQ(U(card->text->get_text()), "The store");
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialStore"), 0), 1);
}

TEST_F(TutorialBadgeTest, ABadgeAskedBeforeTheCardIsSetUpShowsNothingAndShowsOnALaterRequest)
{
    // Wired but not registered, so the calls up to Setup have no card to work on.
    TutorialManager* card = Card(false);
    card->text->set_text(S(u"empty"));
    TutorialManager::ShowBadge(Flag::Custom);
    EXPECT_EQ(U(card->text->get_text()), "empty");
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialCustom"), 0), 0) << "the flag stays unset";
    // Hide and Die are called with no card registered. There is nothing to compare afterwards; the
    // check is that both return.
    TutorialManager::Hide();
    TutorialManager::Die();

    card->Setup();
    TutorialManager::ShowBadge(Flag::Custom);
    EXPECT_TRUE(card->get_gameObject()->get_activeSelf());
    // No strings were read in this test, so the lookup for Custom falls back to its key,
    // Tutorial03.
    EXPECT_EQ(U(card->text->get_text()), "Tutorial03") << "a missing key shows the key";
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialCustom"), 0), 1);
}

TEST_F(TutorialBadgeTest, TheDeviceLanguageSetsTheTextSizeAndTheArabicLineRule)
{
    // 36 characters: one more than a line holds.
    const char16_t* kLong = u"<s id=\"Tutorial04\">aaaa bbbb cccc dddd eeee ffff gggg hh</s>";
    // Device and game language are separate columns so that the rows can set them against each
    // other. An Arabic device with an English game puts "hh" first, while an English device with
    // an Arabic game keeps "aaaa" first, which shows that the line rule follows the device.
    struct Case
    {
        const char* device;
        L game;
        float size;
        // The first line: the Arabic rule puts the last line first.
        const char* first;
    } cases[] = {{"ru", L::English, 0.7f, "aaaa "},
                 {"tr", L::English, 0.7f, "aaaa "},
                 {"ar", L::English, 0.7f, "hh\n"},
                 {"en", L::Arabic, 1.0f, "aaaa "},
                 {"en", L::English, 1.0f, "aaaa "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.device);
        // Needed for each row: the Stats flag stored by the previous row would otherwise stop the
        // badge from opening. It also clears the device list, so Device has to come after it.
        Reset();
        Device(c.device);
        Strings(c.game, kLong);
        TutorialManager* card = Card();
        // Pinned to 1 before the badge opens, so an expected 1.0 means the size was left alone and
        // 0.7 means it was reduced.
        card->text->set_characterSize(1.0f);
        TutorialManager::ShowBadge(Flag::Stats);
        EXPECT_FLOAT_EQ(CharacterSize(), c.size);
        std::string text = U(card->text->get_text());
        // Compares only as many characters as the expected start has, for example the three of
        // "hh\n" in the Arabic row.
        EXPECT_EQ(text.substr(0, std::string(c.first).size()), c.first) << text;
        // A text that was never wrapped would also begin with "aaaa ", so the break itself is
        // checked separately.
        EXPECT_NE(text.find('\n'), std::string::npos) << text;
    }
}

TEST_F(TutorialBadgeTest, TheMarkerShowsOnlyForTheTournamentItNames)
{
    auto* badge = Script<Game::TutorialBadge>("Badge");
    // One badge takes the names in turn. The lower-case spelling shows that the match is
    // case-sensitive, and the repeated first name shows that a hidden marker can come back.
    for (const auto& [name, shown] : std::vector<std::pair<const char16_t*, bool>>{
             {u"Training Cup", true}, {u"Veridane Cup", false}, {u"training cup", false}, {u"Training Cup", true}})
    {
        badge->tutorialDetection(S(name));
        EXPECT_EQ(badge->get_gameObject()->get_activeSelf(), shown) << U(S(name));
    }
    // The last name left the marker on, so the inactive state below can only come from the null
    // name, which counts as no match.
    badge->tutorialDetection(nullptr);
    EXPECT_FALSE(badge->get_gameObject()->get_activeSelf());
}
} // namespace tutorialbadgetest
} // namespace frontendtest
