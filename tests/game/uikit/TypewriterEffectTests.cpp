// The typewriter: its schedule on unscaled time with a long frame catching up, the pause after a
// sentence end, symbols shown with the character after them, the hidden rest that keeps the
// label's size, the end report of a restart, and the static `current` put back when a handler
// throws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/TypewriterEffect.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace typewritertest
{
using Game::TypewriterEffect;

// A probe component and a fixture watch typewriters reveal text over frames of chosen length. Make
// builds a label with a typewriter whose end event calls the probe's Finished by its registered
// name; the tests then run frames and read the label's text. One probe serves every typewriter of
// a test, so its count adds up over them, while the fixture's label is the one made last. Static
// state of the text classes is set afresh before each test.
struct TypewriterProbe : OrmelEngine::BrevixBehaviour
{
    int32_t finished;
    bool fail;
    // Taken while the handler runs, because the tests find current null again once the report is
    // over.
    TypewriterEffect* seen;
    void Finished()
    {
        // Counted and recorded before the raise, so both can be checked after a handler that
        // fails.
        ++finished;
        seen = TypewriterEffect::current;
        if (fail)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing end handler");
    }
    BREVIX_CLASS(TypewriterProbe)
};

class Typewriters : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        brevix::RunClassInit(Game::VEXAText::StaticClass());
        Game::VEXAText::cctor();
        Game::UILabel::cctor();
        font = MakeFont("TypeFont", u"abcdefghijklmnopqrstuvwxyz .!?0123456789[]-");
        probe = MakeObject("Probe")->AddComponent<TypewriterProbe>();
    }
    void TearDown() override
    {
        DestroyMade();
        Game::VEXAText::cctor();
        UIKitTest::TearDown();
    }
    TypewriterEffect* Make(const std::string& text, bool keep = false)
    {
        OrmelEngine::GameObject* go = MakeObject("Label");
        label = go->AddComponent<Game::UILabel>();
        label->mWidth = 2000;
        label->mHeight = 40;
        label->set_bitmapFont(font);
        label->set_text(Text(text));
        auto* tw = go->AddComponent<TypewriterEffect>();
        tw->keepFullDimensions = keep;
        auto* ev = Game::NewObject<Game::EventDelegate>();
        ev->Set(probe, Text("Finished"));
        tw->onFinished->Add(ev);
        return tw;
    }
    std::string Shown() { return Utf8(label->get_text()); }

    Game::UIFont* font = nullptr;
    Game::UILabel* label = nullptr;
    TypewriterProbe* probe = nullptr;
};

// Frames of 0.035 s never land on a multiple of 0.05 s within the run, so the count is exact:
// one at the first frame, then one each 0.05 s after it.
TEST_F(Typewriters, RevealsOneCharacterEach20thOfASecondAndALongFrameCatchesUp)
{
    Make("abcdefghijklmnopqrstuvwxyz");
    ormel::support::RunFrame(0.035);
    ASSERT_EQ(Shown(), "a");
    // The first frame shows one character at time 0 and the next is due at 0.05 s. After the
    // following frames 0.035, 0.07, 0.105 and 0.14 s have passed, which hold 0, 1, 2 and 2 whole
    // steps: 1, 2, 3 and 3 characters.
    const size_t expected[] = {1, 2, 3, 3, 4, 5, 5, 6};
    for (size_t count : expected)
    {
        ormel::support::RunFrame(0.035);
        EXPECT_EQ(Shown().size(), count);
    }
    // 0.28 s have passed before this frame and 0.78 s after it: 15 whole steps and the first
    // character make 16.
    ormel::support::RunFrame(0.5);
    EXPECT_EQ(Shown().size(), 16u) << "every character due within the long frame comes at once";
    EXPECT_EQ(probe->finished, 0);
    ormel::support::RunFrame(1.0);
    EXPECT_EQ(Shown(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(probe->finished, 1);
    ormel::support::RunFrame(1.0);
    EXPECT_EQ(probe->finished, 1);
}

TEST_F(Typewriters, APeriodBeforeABlankPausesButNotBeforeADigit)
{
    TypewriterEffect* paused = Make("a. bc");
    paused->delayOnPeriod = 1.0f;
    // The next Make points label at the new one, so this one has to be kept here.
    Game::UILabel* pausedLabel = label;
    TypewriterEffect* straight = Make("a.5bc");
    straight->delayOnPeriod = 1.0f;
    for (int i = 0; i < 10; ++i)
        ormel::support::RunFrame(0.035);
    // 0.315 s after the first frame, five characters at full speed are out, as in the other label;
    // this one still waits behind its period.
    EXPECT_EQ(Utf8(pausedLabel->get_text()), "a.");
    EXPECT_EQ(Shown(), "a.5bc");
    ormel::support::RunFrame(1.0);
    EXPECT_EQ(Utf8(pausedLabel->get_text()), "a. bc");
}

TEST_F(Typewriters, ASymbolComesOutWithTheCharacterAfterItAndTheHiddenRestKeepsTheSize)
{
    Make("ab[ff0000]cd[-]e");
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i)
    {
        ormel::support::RunFrame(0.035);
        // Only changes are kept, since several frames can show the same text.
        if (seen.empty() || seen.back() != Shown())
            seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "ab[ff0000]c", "ab[ff0000]cd", "ab[ff0000]cd[-]e"}));

    // Symbols that close the text leave no character to come out with: the reveal stops at the end.
    TypewriterEffect* closing = Make("ab[-]");
    ormel::support::RunFrame(0.035);
    ormel::support::RunFrame(0.5);
    EXPECT_EQ(Shown(), "ab[-]");
    // The offset counts the symbol's characters too: "ab[-]" is 5 long with 2 visible.
    EXPECT_EQ(closing->mCurrentOffset, 5);
    EXPECT_FALSE(closing->get_isActive());
    EXPECT_EQ(probe->finished, 2) << "both lines reported their end, once each";

    probe->finished = 0;
    Make("abc", true);
    ormel::support::RunFrame(0.035);
    EXPECT_EQ(Shown(), "a[00]bc");
    // Measured with one character revealed; the same width at the end shows that the hidden rest
    // was counted.
    const OrmelEngine::Vector2 partial = label->get_printedSize();
    ormel::support::RunFrame(0.5);
    EXPECT_EQ(Shown(), "abc[00]");
    EXPECT_EQ(label->get_printedSize().x, partial.x);
}

TEST_F(Typewriters, ARestartReportsTheEndOnceAndRevealsFromTheStartAgain)
{
    TypewriterEffect* tw = Make("abcdefgh");
    for (int i = 0; i < 3; ++i)
        ormel::support::RunFrame(0.035);
    ASSERT_EQ(Shown(), "ab");
    // Ends the running reveal first, which shows the whole text and calls the handler; the next
    // frame then begins again with "a".
    tw->ResetToBeginning();
    EXPECT_EQ(probe->finished, 1);
    EXPECT_EQ(probe->seen, tw);
    EXPECT_EQ(TypewriterEffect::current, nullptr);
    EXPECT_EQ(Shown(), "abcdefgh") << "the end shows the whole text";
    ormel::support::RunFrame(0.035);
    EXPECT_EQ(Shown(), "a");
    ormel::support::RunFrame(1.0);
    EXPECT_EQ(Shown(), "abcdefgh");
    EXPECT_EQ(probe->finished, 2);
    EXPECT_FALSE(tw->get_isActive());
}

TEST_F(Typewriters, AThrowingEndHandlerLeavesNoCurrentTypewriterBehind)
{
    TypewriterEffect* tw = Make("ab");
    // Gets the reveal under way with one of two characters shown, so Finish has an end to report.
    ormel::support::RunFrame(0.035);
    probe->fail = true;
    EXPECT_THROW(tw->Finish(), brevix::ScriptException);
    EXPECT_EQ(probe->finished, 1);
    EXPECT_EQ(probe->seen, tw);
    EXPECT_EQ(TypewriterEffect::current, nullptr);
}
} // namespace typewritertest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::typewritertest::TypewriterProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage,
                    "UIKitTests", "TypewriterProbe", brevix::kTypePublic)
{
    using Self = uikittest::typewritertest::TypewriterProbe;
    // The end event is given this name as text, so renaming one side alone would break the link.
    d.AddMethod<&Self::Finished>("Finished", brevix::kMethodPublic);
}
