// The parental gate frame by frame: the answer typed on the number pad and compared as text
// after trimming, the guarded action run once only after a right answer and a passed
// connection check (a loopback page), the error mark and the close 2 s after a wrong answer,
// the no-connection message offline, a second Show replacing action and question, and a gate
// shown without an action closing without running anything.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/framework/ParentalGateState.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UIInteractionExtras.h"
#include "game/uikit/VEXAText.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXATools.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/SharedApplication.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/frontend/FrontEndTestSupport.h"

namespace frontendtest
{
namespace gatetest
{
using Game::FrontEndSettings;
using Game::UIParentalControl;
using ormel::support::RunFor;

// Stands in for the code behind the gate: each static method adds its own name to Lines(), so a
// test reads there which action ran, how often and in what order.
struct GateProbe : brevix::Object
{
    // The list is a function-local static and outlives a single test, so SetUp and the test cases
    // clear it before they count on it.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void First() { Lines().push_back("first"); }
    static void Second() { Lines().push_back("second"); }
    BREVIX_CLASS(GateProbe)
};

// Action finds its method by name through the class registered here, so a new probe method has to
// be added to this list as well as to the struct.
BREVIX_DEFINE_CLASS(GateProbe, brevix::Object, Game::kGameImage, "FrontendTests", "GateProbe", brevix::kTypePublic)
{
    d.AddMethod<&GateProbe::First>("First");
    d.AddMethod<&GateProbe::Second>("Second");
}

// The delegate has no target object because the probe's methods are static, and the lookup asks
// for the overload with zero parameters. The name has to be one registered above.
brevix::Action* Action(const char* method)
{
    return brevix::NewDelegate<brevix::Action>(nullptr, brevix::ClassFindMethod(GateProbe::StaticClass(), method, 0));
}

// A null text comes out as a visible marker, so a comparison with "" fails for a label that has no
// text at all and the failure message shows why.
std::string U(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : "<null>";
}

// Builds one gate, one closed message pop-up and one local page for each test. A test asks through
// the static Show, answers through m_Gate and then looks at three things: the probe's lines, the
// page's request count and which objects are active.
class GateTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        apple::KeyboardReset();
        GateProbe::Lines().clear();
        // Both registrations are emptied before MessagePopUp and Gate make new ones, so nothing
        // left by an earlier test can take this test's Show.
        Game::UIMessagePopUp::basicMessages = nullptr;
        UIParentalControl::parental = nullptr;
        // The connection check reads its address from connectivityPage. Pointing it at this server
        // keeps the check on the local machine and makes each check countable through GetRequests.
        // The server has to exist first, because its Url goes into the setting.
        m_Page = std::make_unique<LoopbackHttpServer>(webtest::Serves("up", "text/plain"));
        FrontEndSettings::connectivityPage = brevix::NewStringUtf8(m_Page->Url("/"));
        m_Message = MessagePopUp();
        m_Gate = Gate();
    }
    void TearDown() override
    {
        // The address is dropped before the server behind it is destroyed further down, so no
        // check can still aim at a page that has gone.
        FrontEndSettings::connectivityPage = nullptr;
        UIParentalControl::parental = nullptr;
        Game::UIMessagePopUp::basicMessages = nullptr;
        apple::KeyboardReset();
        m_Page.reset();
        TouchTest::TearDown();
    }
    template <class T>
    T* Script(const std::string& name)
    {
        return AddScript<T>(Make(name, Vector3f(0, 0, 0)));
    }
    Game::UIMessagePopUp* MessagePopUp()
    {
        auto* message = Script<Game::UIMessagePopUp>("Message");
        auto* popUp = message->get_gameObject()->AddComponent<Game::UIPopUp>();
        // The panel, the label and the icon are all assigned before the two set-up calls below.
        popUp->Center = Script<Game::ShowAndHide>("MessageCenter")->get_transform();
        message->textMessage = Script<Game::UILabel>("MessageText");
        message->iconMessage = Script<Game::UI2DSprite>("MessageIcon");
        popUp->Setup(0.0f);
        message->Setup();
        // Left inactive, so that the object turning active later can only mean a message was
        // shown.
        message->get_gameObject()->SetActive(false);
        return message;
    }
    // The gate as the scenes hold it: on a closed pop-up, registered.
    UIParentalControl* Gate()
    {
        UIParentalControl* gate =
            MakeGate([this](const std::string& name) { return TouchTest::Script(Make(name, Vector3f(0, 0, 0))); });
        gate->get_gameObject()->SetActive(false);
        return gate;
    }
    // The question 3x4, whatever was drawn.
    void Ask(brevix::Action* action)
    {
        // Show draws factors of its own, so the fixed ones must be written after it; the other way
        // round they would be overwritten. Only the three numbers change, while the question's
        // label keeps the drawn text.
        UIParentalControl::Show(brevix::Intern(u""), action);
        m_Gate->value1 = 3;
        m_Gate->value2 = 4;
        m_Gate->result = 12;
    }
    static bool Active(OrmelEngine::GameObject* go) { return Game::VEXATools::GetActive(go); }
    bool Open() const { return Active(m_Gate->get_gameObject()); }
    // Frames and run-loop slices until the condition holds, at most about five seconds.
    static bool Pump(const std::function<bool()>& condition)
    {
        for (int frame = 0; frame < 500; ++frame)
        {
            if (condition())
                return true;
            // A connection check needs both halves: the frame moves the game on, and the run-loop
            // slice lets the open transfer make progress. 500 rounds of 0.01 s come to 5 s of game
            // time.
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
        // One more look after the loop, since the last frame may have been the one that met the
        // condition.
        return condition();
    }
    std::unique_ptr<LoopbackHttpServer> m_Page;
    Game::UIMessagePopUp* m_Message = nullptr;
    UIParentalControl* m_Gate = nullptr;
};

// Each case asks a fresh question on the same gate, so the loop also shows that a gate closed by
// one answer opens in a clean state for the next.
TEST_F(GateTest, ARightAnswerRunsTheActionOnceOnlineAndAWrongOneClosesAfterTwoSeconds)
{
    struct Case
    {
        const char* answer;
        bool right;
    };
    // "012" and "+12" would both read as the number 12, and they fail: that separates a comparison
    // of text from one of values. The spaces around " 12 " are the only difference that is
    // forgiven.
    const Case cases[] = {{"12", true}, {" 12 ", true}, {"012", false}, {"", false}, {"+12", false}, {"21", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
        GateProbe::Lines().clear();
        // The page serves all the cases, so its requests are counted from here. The two right
        // answers bring the total to 2, and the four wrong ones must leave it there.
        const size_t asked = m_Page->GetRequests().size();
        Ask(Action("First"));
        EXPECT_TRUE(Open());
        EXPECT_TRUE(Game::ParentalControl::interactuate) << "the gate is in use while it asks";
        EXPECT_TRUE(Active(m_Gate->acceptButton));
        EXPECT_FALSE(Active(m_Gate->errorBadge));
        EXPECT_EQ(U(m_Gate->userResult->get_text()), "");
        m_Gate->userResult->set_text(brevix::NewStringUtf8(c.answer));
        m_Gate->OnClickAccept();
        if (c.right)
        {
            // The action waits for a real transfer, so the test pumps until the first line appears
            // instead of running for a fixed time.
            ASSERT_TRUE(Pump([] { return !GateProbe::Lines().empty(); }));
            // Time for a second run to show itself, if there were one, and for the pop-up to
            // finish closing before Open is checked.
            RunFor(0.4);
            EXPECT_EQ(GateProbe::Lines(), std::vector<std::string>{"first"});
            EXPECT_FALSE(Open()) << "closed before the action ran";
            EXPECT_FALSE(Game::ParentalControl::interactuate);
            EXPECT_EQ(m_Page->GetRequests().size(), asked + 1);
            EXPECT_EQ(m_Gate->CallBack, nullptr) << "the action is forgotten once run";
            continue;
        }
        EXPECT_FALSE(Active(m_Gate->acceptButton)) << "hidden at once";
        EXPECT_TRUE(Active(m_Gate->errorBadge));
        // With the answer already given, a tap on the answer field must be ignored; otherwise the
        // player could change the text while the error mark is up.
        m_Gate->OnClickKeyboard();
        EXPECT_FALSE(apple::KeyboardIsActive()) << "no keyboard once answered";
        RunFor(1.9);
        EXPECT_TRUE(Open());
        // This adds up to 2.35 s after the wrong answer, which leaves 0.35 s beyond the 2 s delay
        // for the pop-up to scale out and turn inactive.
        RunFor(0.45);
        EXPECT_FALSE(Open()) << "closed 2 s after the wrong answer";
        EXPECT_FALSE(Game::ParentalControl::interactuate);
        EXPECT_TRUE(GateProbe::Lines().empty());
        EXPECT_EQ(m_Page->GetRequests().size(), asked) << "a wrong answer checks no connection";
    }
}

// The first half takes the answer through the keyboard instead of writing it to the label. The
// second half draws many questions and checks the range, the product and the printed text of each.
TEST_F(GateTest, TheAnswerIsTypedOnTheNumberPadAndEachQuestionIsTwoFactorsFromOneToNine)
{
    Ask(Action("First"));
    // A partial answer is put in first, so that typing a single "2" yields "12" only if the
    // keyboard opened with the existing text.
    m_Gate->userResult->set_text(brevix::Intern(u"1"));
    m_Gate->OnClickKeyboard();
    ASSERT_TRUE(apple::KeyboardIsActive());
    EXPECT_EQ(apple::KeyboardGetLook().keyboardType, 4) << "the number pad";
    EXPECT_EQ(apple::KeyboardGetText(), "1") << "opened with the answer so far";
    apple::KeyboardTypeText("2");
    RunFor(0.04);
    EXPECT_EQ(U(m_Gate->userResult->get_text()), "12") << "Update mirrors the keyboard";
    apple::KeyboardTapDone();
    // A few frames with the keyboard finished, before the answer is accepted.
    RunFor(0.04);
    m_Gate->OnClickAccept();
    ASSERT_TRUE(Pump([] { return !GateProbe::Lines().empty(); }));
    EXPECT_EQ(GateProbe::Lines(), std::vector<std::string>{"first"});

    // Ten slots let a factor from 1 to 9 be its own index; slot 0 stays unused.
    bool first[10] = {}, second[10] = {};
    for (int i = 0; i < 300; ++i)
    {
        // OnShow is called directly, so a new question is drawn each time without going through
        // the static Show or giving an action.
        m_Gate->OnShow();
        if (i % 100 == 99)
            RunFor(0.3); // lets the pop-up's scale tweens finish
        ASSERT_GE(m_Gate->value1, 1);
        ASSERT_LE(m_Gate->value1, 9);
        ASSERT_GE(m_Gate->value2, 1);
        ASSERT_LE(m_Gate->value2, 9);
        ASSERT_EQ(m_Gate->result, m_Gate->value1 * m_Gate->value2);
        ASSERT_EQ(U(m_Gate->mathOperation->get_text()),
                  std::to_string(m_Gate->value1) + "x" + std::to_string(m_Gate->value2));
        // The range assertions above come first because the factors are used as indexes here; a
        // factor of 10 would write past the end.
        first[m_Gate->value1] = second[m_Gate->value2] = true;
    }
    // With evenly drawn factors, the chance that 300 draws miss one given value is (8/9)^300,
    // about 5e-16, so this check does not fail by bad luck.
    EXPECT_TRUE(first[1] && first[9] && second[1] && second[9]) << "both ends of both factors come up";
}

// A right answer with a failing check must take neither of the usual ways out: the gate closes,
// but a message appears in place of the action.
TEST_F(GateTest, OfflineARightAnswerClosesAndShowsTheNoConnectionMessageWithoutTheAction)
{
    // The server can be reached but answers 503, so the test covers a check that gets an error
    // status, not one that finds nobody listening.
    LoopbackHttpServer down([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(503, "Service Unavailable", {}, ""));
    });
    FrontEndSettings::connectivityPage = brevix::NewStringUtf8(down.Url("/"));
    // Recording starts before the question is asked, so the single failure line of the check is
    // caught.
    LogRecorder log;
    Ask(Action("First"));
    m_Gate->userResult->set_text(brevix::Intern(u"12"));
    m_Gate->OnClickAccept();
    ASSERT_TRUE(Pump([this] { return Active(m_Message->get_gameObject()); }));
    // The message can turn active while the gate is still scaling out. The extra time lets that
    // end and would also expose an action run by mistake.
    RunFor(0.4);
    EXPECT_FALSE(Open());
    EXPECT_EQ(U(m_Message->textMessage->get_text()), "There's no internet connection!");
    EXPECT_EQ(log.CountContaining("Internet Connection Fail: "), 1) << log.Texts();
    EXPECT_TRUE(GateProbe::Lines().empty());
}

// Walks one gate through four situations in turn: a new question over a pending close, a new
// question over a pending check, a question with no action, and no registered gate.
TEST_F(GateTest, ASecondShowReplacesActionAndQuestionAndAGateWithoutActionRunsNothing)
{
    Ask(Action("First"));
    m_Gate->userResult->set_text(brevix::Intern(u"7"));
    m_Gate->OnClickAccept(); // wrong: its close is pending when the gate opens again
    RunFor(1.0);
    Ask(Action("Second"));
    EXPECT_TRUE(Active(m_Gate->acceptButton));
    EXPECT_FALSE(Active(m_Gate->errorBadge));
    // The wrong answer came at 0 s and its close was due at 2 s. The second question came at 1 s,
    // and this runs on to 2.5 s, so a close that was not cancelled would have shut the gate by
    // now.
    RunFor(1.5);
    EXPECT_TRUE(Open()) << "the first question's close does not shut the second";
    m_Gate->userResult->set_text(brevix::Intern(u"12"));
    m_Gate->OnClickAccept();
    ASSERT_TRUE(Pump([] { return !GateProbe::Lines().empty(); }));
    RunFor(0.4);
    EXPECT_EQ(GateProbe::Lines(), std::vector<std::string>{"second"});

    // A new question while the check of a right answer is out: the old answer runs nothing and
    // the new question stays open.
    GateProbe::Lines().clear();
    // Set by the test while the server's handler polls it, hence atomic. It is declared before the
    // server, whose handler holds a reference to it, so it is also destroyed after the server.
    std::atomic<bool> release{false};
    LoopbackHttpServer slow([&release](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        // The wait is bounded at 5 s, so the handler ends even if the reply is never released.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "up"));
    });
    FrontEndSettings::connectivityPage = brevix::NewStringUtf8(slow.Url("/"));
    Ask(Action("First"));
    m_Gate->userResult->set_text(brevix::Intern(u"12"));
    m_Gate->OnClickAccept();
    // The old check gets a moment to start before the second question replaces the first.
    RunFor(0.1);
    Ask(Action("Second"));
    release = true;
    // Waiting for the recorded request proves that the first check really went out. Without that,
    // an empty list of lines would prove nothing.
    ASSERT_TRUE(Pump([&] { return !slow.GetRequests().empty(); }));
    // The reply's frames: the old check ends in them.
    for (int frame = 0; frame < 100; ++frame)
    {
        // The expected result is that nothing happens, so there is no condition for Pump to wait
        // on. A fixed 100 frames, 1 s of game time, are run instead.
        ormel::support::RunFrame(0.01);
        webtest::RunLoopWhileTransfersOpen(0.005);
    }
    RunFor(0.5);
    EXPECT_TRUE(GateProbe::Lines().empty()) << "neither action runs without its own answer";
    EXPECT_TRUE(Open());
    // The part below counts requests on m_Page, so the setting has to point there again; the slow
    // server also goes away at the end of this test.
    FrontEndSettings::connectivityPage = brevix::NewStringUtf8(m_Page->Url("/"));

    // No action: the gate asks, closes once passed and runs nothing, with nothing logged.
    GateProbe::Lines().clear();
    // A recorder made only now sees just the gate without an action, and no output of the parts
    // above.
    LogRecorder log;
    const size_t asked = m_Page->GetRequests().size();
    Ask(nullptr);
    EXPECT_TRUE(Open());
    m_Gate->userResult->set_text(brevix::Intern(u"12"));
    m_Gate->OnClickAccept();
    // With no action there is no probe line to wait for, so the page's request count is the sign
    // that the answer passed and the check was made.
    ASSERT_TRUE(Pump([&] { return m_Page->GetRequests().size() > asked; }));
    RunFor(0.5);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(GateProbe::Lines().empty());
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // Unregistered, Show does nothing.
    UIParentalControl::parental = nullptr;
    // The gate object still exists here and only its registration is gone, so a gate that stays
    // closed shows that Show reaches it through parental alone.
    UIParentalControl::Show(brevix::Intern(u""), Action("First"));
    EXPECT_FALSE(Open());
}
// Covers a caller that builds its own action: the label's link asks the gate, and the address
// reaches the platform's open call only after the second, right answer.
TEST_F(GateTest, AKitLabelsWebLinkOpensOnlyAfterARightAnswer)
{
    // The static state of the text classes is built by hand before the label is made, so the label
    // does not depend on what other tests left there. VEXAText's is built once more at the end.
    brevix::RunClassInit(Game::VEXAText::StaticClass());
    Game::VEXAText::cctor();
    Game::UILabel::cctor();
    auto* font = Script<Game::UIFont>("LinkFont");
    font->mFont->mSize = 16;
    for (char16_t c : std::u16string(u"abc"))
    {
        Game::BMGlyph* glyph = font->mFont->GetGlyph(c, true);
        // Three glyphs with an advance of 10 come to 30, the label's width below, so the link's
        // text fills the label and a click at its position falls on the link.
        glyph->advance = glyph->width = glyph->height = 10;
        glyph->offsetY = -10;
    }
    font->mFont->mWidth = font->mFont->mHeight = 100;
    auto* label = Script<Game::UILabel>("Link");
    label->mWidth = 30;
    label->mHeight = 20;
    label->set_bitmapFont(font);
    label->set_text(brevix::Intern(u"[url=http://kart.test/page]abc[/url]"));
    auto* click = label->get_gameObject()->AddComponent<Game::OpenURLOnClick>();
    // Static, so that the handler's lambda reaches it without a capture. It is cleared by hand
    // because it would survive a repeated run of the test.
    static std::vector<std::string> opened;
    opened.clear();
    apple::SetOpenURLHandler([](const char* url) { opened.push_back(url); });
    // The wrong answer goes first: the check inside the loop that nothing has opened yet would
    // fail in the second round if the right one had already opened the page.
    for (const char* answer : {"13", "12"})
    {
        SCOPED_TRACE(answer);
        // The click is called without a touch behind it, so the point at which the link is looked
        // up has to be supplied by hand.
        Game::UICamera::lastWorldPosition = OrmelEngine::Vector3{0, 0, 0};
        click->OnClick();
        ASSERT_TRUE(Open()) << "the link asks the gate";
        // The link calls Show itself, so the fixed question is written here instead of through
        // Ask.
        m_Gate->value1 = 3;
        m_Gate->value2 = 4;
        m_Gate->result = 12;
        EXPECT_TRUE(opened.empty());
        m_Gate->userResult->set_text(brevix::NewStringUtf8(answer));
        m_Gate->OnClickAccept();
        if (std::string(answer) == "12")
        {
            ASSERT_TRUE(Pump([] { return !opened.empty(); }));
        }
        // Long enough for the 2 s close after the wrong answer and its scale-out; after the right
        // answer it gives a second opening time to appear in the list.
        RunFor(2.5);
        EXPECT_FALSE(Open());
    }
    EXPECT_EQ(opened, std::vector<std::string>{"http://kart.test/page"});
    // The handler is a process-wide setting, so it is taken out again before other tests run.
    apple::SetOpenURLHandler(nullptr);
    Game::VEXAText::cctor();
}
} // namespace gatetest
} // namespace frontendtest
