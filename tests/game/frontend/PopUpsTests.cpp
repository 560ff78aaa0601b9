// The pop-ups and banners of both front-end scenes, frame by frame: the main UI's panel with
// its scheduled close restarted by every Show, its messages by code in Arabic and without the
// text key, its reward banner; the hub's panel fitted to the screen's aspect, its message
// pop-up that blocks the screens behind it and breaks its text at 20, and its banner that
// breaks at 35 and does nothing unregistered.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/Localization.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/frontend/FrontEndTestSupport.h"

namespace frontendtest
{
namespace popupstest
{
using Game::LocalizationManager;
using ormel::support::RunFor;
using L = OrmelEngine::SystemLanguage;

brevix::String* S(const std::u16string& text) { return brevix::NewString(text); }
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

// The pop-ups are reached through static registrations, so the fixture empties those on both sides
// of each test and supplies the localised texts itself. Each test builds the parts a panel needs,
// assigns them, calls its set-up and then follows it with RunFor.
class PopUpsTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        // Set by hand because the tests load their texts themselves, through Strings.
        LocalizationManager::inited = true;
        Reset();
    }
    void TearDown() override
    {
        // The registrations point at objects the base class is about to destroy, so they are
        // cleared before its TearDown.
        Reset();
        LocalizationManager::texts = nullptr;
        LocalizationManager::inited = false;
        LocalizationManager::lang = L::English;
        TouchTest::TearDown();
    }
    static void Reset()
    {
        Game::UIMessagePopUp::basicMessages = nullptr;
        Game::UIHiding::HPU = nullptr;
        Game::HidePopUp::HPU = nullptr;
        Game::IM::ShowPopUp = nullptr;
        Game::BuyElement::inst = nullptr;
        Game::BuyUpgrade::inst = nullptr;
        Game::BuyCharracter::inst = nullptr;
        Game::OptionsController::canInteractuate = true;
    }
    static void Strings(L language, const char16_t* text)
    {
        LocalizationManager::lang = language;
        // Each call replaces the whole set of texts, which is how a test makes a key go missing. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(LocalizationManager::ReadStrings(S(text), S(u"Test")));
    }
    template <class T>
    T* Script(const std::string& name, std::initializer_list<ClassID> components = {})
    {
        return AddScript<T>(Make(name, Vector3f(0, 0, 0), components));
    }
    static void Screen(int width, int height) { SetTestScreen(width, height); }
    static bool Active(OrmelEngine::Component* c) { return c->get_gameObject()->get_activeSelf(); }
    static Vector3f LocalScale(OrmelEngine::Component* c)
    {
        // The script component and the engine object share an instance id, so the scale is read
        // from the engine's own transform.
        return static_cast<Ormel::GameObject*>(PPtrToObject(c->get_gameObject()->GetInstanceID()))
            ->GetTransform()
            ->GetLocalScale();
    }

    // The main UI's message pop-up: a panel under the root, a label and an icon widget.
    Game::UIMessagePopUp* MessagePopUp()
    {
        auto* message = Script<Game::UIMessagePopUp>("Message");
        auto* popUp = message->get_gameObject()->AddComponent<Game::UIPopUp>();
        // All parts are assigned before the two set-up calls. The object is left active here, so a
        // test that needs a closed pop-up has to deactivate it.
        popUp->Center = Script<Game::ShowAndHide>("Center")->get_transform();
        message->textMessage = Script<Game::UILabel>("Text");
        message->iconMessage = Script<Game::UI2DSprite>("Icon");
        popUp->Setup(0.0f);
        message->Setup();
        return message;
    }
};

// A time of 0 means no scheduled close, while a positive time starts the count again at each Show
// instead of letting the earlier one run out.
TEST_F(PopUpsTest, APanelShownWithoutATimeStaysAndEachShowRestartsItsClose)
{
    auto* popUp = Script<Game::UIPopUp>("Panel");
    popUp->Center = Script<Game::ShowAndHide>("Center")->get_transform();
    popUp->Setup(0.0f);
    popUp->get_gameObject()->SetActive(false);
    popUp->Show(0.0f);
    EXPECT_TRUE(Active(popUp));
    RunFor(1.2);
    EXPECT_NEAR(LocalScale(popUp->Center).x, 1.0f, 1e-3f) << "scaled in and punched back";
    RunFor(5.0);
    EXPECT_TRUE(Active(popUp)) << "Show(0) leaves it open";

    popUp->Show(2.0f);
    RunFor(1.0);
    popUp->Show(2.0f);
    // Counted from the first timed Show this is 2.9 s, well past the point where its own close and
    // scale-out would have ended. The second Show came at 1 s, so its close is due at 3 s.
    RunFor(1.9);
    EXPECT_TRUE(Active(popUp)) << "2 s after the first Show it is still up";
    // Reaches 3.4 s: the close starts at 3 s and the scale-out ends at 3.25 s.
    RunFor(0.2 + 0.3);
    EXPECT_FALSE(Active(popUp)) << "closed 2 s after the second Show, after its 0.25 s scale-out";
}

// The same message code is shown twice under different texts: first with its key present in
// Arabic, then in English with only an unrelated key loaded.
TEST_F(PopUpsTest, AMessageInArabicIsSmallerAndBrokenAndAMissingKeyGivesTheFixedText)
{
    auto* message = MessagePopUp();
    Strings(L::Arabic, u"<s id=\"purNoDiamonds\">first line\nsecond line</s>");
    Game::UIMessagePopUp::Show(Game::UIMessagePopUp::PredefMessage::NoDiamonds);
    EXPECT_EQ(30, message->textMessage->get_fontSize());
    EXPECT_EQ("second line\nfirst line", U(message->textMessage->get_text())) << "Arabic lines come in reverse";
    EXPECT_TRUE(Active(message));

    // The new set lacks purNoDiamonds, so the pop-up falls back to its built-in English sentence.
    // The font size must also go back from 30 to 47, since the label is the same one.
    Strings(L::English, u"<s id=\"purCong\">Thanks</s>");
    Game::UIMessagePopUp::Show(Game::UIMessagePopUp::PredefMessage::NoDiamonds);
    EXPECT_EQ("No enough diamonds to purchase this!", U(message->textMessage->get_text()));
    EXPECT_EQ(47, message->textMessage->get_fontSize());
    RunFor(1.4);
    EXPECT_TRUE(Active(message));
    // Comes to 1.9 s after the last Show: 1.5 s until the close, 0.25 s of scale-out and a small
    // margin.
    RunFor(0.5);
    EXPECT_FALSE(Active(message)) << "closes itself 1.5 s after the last message";
}

// One banner serves several rewards: the type chooses which of four icons stays active, and the
// two texts are joined around the amount.
TEST_F(PopUpsTest, TheRewardBannerReadsTheAmountBetweenItsTextsWithOnlyItsIconAndHidesAfterThreeSeconds)
{
    // Neither text has a space at its edge, so the spaces around the 5 in "You got 5 diamonds!"
    // are put in by the banner.
    Strings(L::English, u"<s id=\"DiamondsRedeemed1\">You got</s><s id=\"DiamondsRedeemed2\">diamonds!</s>");
    Game::UIHiding::Show(S(u"5"), Game::UIHiding::Type::Diamonds); // nothing registered: nothing happens
    auto* banner = Script<Game::UIHiding>("Banner");
    banner->tx = Script<Game::UILabel>("Text");
    banner->spell = Script<Game::UI2DSprite>("Spell");
    banner->diamonds = Script<Game::UI2DSprite>("Diamonds");
    banner->cup = Script<Game::UI2DSprite>("Cup");
    banner->coins = Script<Game::UI2DSprite>("Coins");
    banner->h = banner->get_gameObject()->AddComponent<Game::ShowAndHide>();
    banner->h->dest = OrmelEngine::Vector3{0, 10, 0};
    // The same Show call did nothing a few lines earlier and works after this set-up, so this is
    // where the banner registers itself.
    banner->Setup();
    Game::UIHiding::Show(S(u"5"), Game::UIHiding::Type::Diamonds);
    EXPECT_EQ("You got 5 diamonds!", U(banner->tx->get_text()));
    EXPECT_TRUE(Active(banner->diamonds));
    EXPECT_FALSE(Active(banner->spell));
    EXPECT_FALSE(Active(banner->cup));
    EXPECT_FALSE(Active(banner->coins));
    EXPECT_TRUE(banner->h->visible);
    RunFor(2.9);
    EXPECT_TRUE(banner->h->visible);
    // Comes to 3.1 s. The visible flag drops when the hide starts, not when the movement ends, so
    // no time is added for the mover.
    RunFor(0.2);
    EXPECT_FALSE(banner->h->visible) << "hidden 3 s after the Show";
}

// The factor is first checked as a plain function of the two sizes, then through a real panel that
// stores it and scales to it.
TEST_F(PopUpsTest, TheHubPanelsWidthFollowsTheScreensAspect)
{
    // The landscape rows equal 1.5 divided by the aspect: 1024 / 768 is 1.333, which gives 1.125,
    // and 1000 / 500 is 2, which gives 0.75. The portrait row and the empty size both give 1, so a
    // zero height causes no division.
    struct Case
    {
        int32_t width, height;
        float factor;
    } cases[] = {{1024, 768, 1.125f}, {768, 1024, 1.0f}, {1136, 640, 0.845f}, {1000, 500, 0.75f}, {0, 0, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.factor, Game::PopUp::AspectFactor(c.width, c.height), 1e-3f) << c.width << " x " << c.height;
    // On a 1024 x 768 screen Setup widens the panel.
    int32_t oldWidth = GetScreenManager().GetWidth(), oldHeight = GetScreenManager().GetHeight();
    Screen(1024, 768);
    auto* popUp = Script<Game::PopUp>("PopUp");
    popUp->center = Script<Game::ShowAndHide>("Panel")->get_gameObject();
    popUp->bg = Script<Game::ShowAndHide>("Background", {kClassMeshRenderer})->get_gameObject();
    popUp->Setup();
    // The old size comes back before anything is checked or shown. The panel still opens at 1.125,
    // so the factor is taken in Setup and kept, not read again by Show.
    Screen(oldWidth, oldHeight);
    EXPECT_NEAR(1.125f, popUp->scale.x, 1e-3f);
    EXPECT_NEAR(1.0f, popUp->scale.y, 1e-3f);
    popUp->Show();
    RunFor(0.4);
    EXPECT_NEAR(1.125f, LocalScale(popUp->center->get_transform()).x, 1e-2f);
    popUp->Hide();
    RunFor(0.4);
    EXPECT_FALSE(Active(popUp));
}

// The block is made of three flags, one on each purchase pop-up and one static for the options,
// and all three must drop and come back together with the message.
TEST_F(PopUpsTest, WhileAHubMessageIsUpTheScreensBehindItIgnoreInputAndItsTextBreaksAtTwenty)
{
    auto* upgrade = Script<Game::BuyUpgrade>("BuyUpgrade");
    auto* character = Script<Game::BuyCharracter>("BuyCharracter");
    // The upgrade pop-up needs no such call: it is registered as soon as it has been added, as the
    // assertion below shows.
    character->Setup();
    ASSERT_EQ(upgrade, Game::BuyUpgrade::inst);
    ASSERT_EQ(character, Game::BuyCharracter::inst) << "the character pop-up registers in its set-up";
    auto* message = Script<Game::PopUpBasic>("Message");
    message->popupMessage = Script<Game::ShowAndHide>("Text", {kClassTextMesh})->GetComponent<OrmelEngine::TextMesh>();
    message->popupMessageShadow =
        Script<Game::ShowAndHide>("Shadow", {kClassTextMesh})->GetComponent<OrmelEngine::TextMesh>();
    message->back = Script<Game::ShowAndHide>("Back", {kClassMeshRenderer})->get_gameObject();
    message->popUpAnchor = Script<Game::ShowAndHide>("Anchor")->get_gameObject();
    message->iconNoDiamonds = Script<Game::ShowAndHide>("NoDiamonds", {kClassMeshRenderer})
                                  ->GetComponent<OrmelEngine::Renderer>();
    message->SetUp();
    message->get_gameObject()->SetActive(false);
    EXPECT_TRUE(Game::OptionsController::canInteractuate);

    // Code 2 selects the no-diamonds message. It is raised through IM and not called on the
    // pop-up, and it arrives although the pop-up's object is inactive.
    Game::IM::RaiseShowPopUp(2);
    EXPECT_TRUE(Active(message));
    EXPECT_FALSE(upgrade->CanInteractuate);
    EXPECT_FALSE(character->CanInteractuate);
    EXPECT_FALSE(Game::OptionsController::canInteractuate);
    EXPECT_TRUE(message->iconNoDiamonds->get_enabled());
    // "No enough diamonds to purchase this!" broken at the last space within 20 characters.
    EXPECT_EQ("No enough diamonds\nto purchase this!", U(message->popupMessage->get_text()));
    // The shadow must carry the same broken text, or it would no longer lie under the message. The
    // first line, "No enough diamonds", has 18 characters; with " to" it would have 21, over the
    // limit of 20.
    EXPECT_EQ(U(message->popupMessage->get_text()), U(message->popupMessageShadow->get_text()));
    RunFor(1.4);
    EXPECT_TRUE(Active(message));
    // Comes to 1.9 s in all: the hide starts at 1.5 s and the rest covers the fade, after which
    // the object is inactive and the three flags are set again.
    RunFor(0.5);
    EXPECT_FALSE(Active(message)) << "hidden 1.5 s after it opened, gone after the fade";
    EXPECT_TRUE(upgrade->CanInteractuate);
    EXPECT_TRUE(character->CanInteractuate);
    EXPECT_TRUE(Game::OptionsController::canInteractuate);
}

// The first two calls run with no banner registered and only have to return. The later ones look
// up their text by key.
TEST_F(PopUpsTest, TheHubBannerDoesNothingUnregisteredAndBreaksItsTextAtThirtyFive)
{
    Game::HidePopUp::Show(S(u"EnergyAd"), Game::HidePopUp::Type::Energy);
    Game::HidePopUp::Hide();
    // "Your kart is repaired and ready for" is exactly 35 characters long, so the sentence tests
    // the limit itself: a line that just fits is kept whole and the break takes the place of the
    // next space.
    Strings(L::English, u"<s id=\"EnergyAd\">Your kart is repaired and ready for the next cup race!</s>");
    auto* banner = Script<Game::HidePopUp>("Banner");
    banner->get_gameObject()->AddComponent<Game::ShowAndHideAnim>()->dest = OrmelEngine::Vector3{0, 5, 0};
    banner->tx = Script<Game::ShowAndHide>("Text", {kClassTextMesh})->GetComponent<OrmelEngine::TextMesh>();
    // Left null on purpose of the Energy call below, which has to show its text without this part.
    banner->batery = nullptr;
    banner->Setup();
    Game::HidePopUp::Show(S(u"EnergyAd"), Game::HidePopUp::Type::Energy);
    EXPECT_EQ("Your kart is repaired and ready for\nthe next cup race!", U(banner->tx->get_text()));
    Game::HidePopUp::Show(S(u"noSuchKey"), Game::HidePopUp::Type::Spell);
    EXPECT_EQ("noSuchKey", U(banner->tx->get_text())) << "a missing key shows the key";
}
} // namespace popupstest
} // namespace frontendtest
