// The platform keyboard: its states as the engine polls them, the text the user's side makes,
// the edit-line setting, the delegate's views placed over the system keyboard's frames, and
// SDL's text input shown in a window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/apple/Exception.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/RunLoop.h"

using namespace apple;

namespace
{
class Keyboard : public ::testing::Test
{
protected:
    void SetUp() override { KeyboardReset(); }
    void TearDown() override { KeyboardReset(); }
};

void ShowDefault(const char* text, bool multiline = false)
{
    KeyboardShow(0, true, multiline, false, false, text, "");
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event TextEvent(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}
} // namespace

TEST_F(Keyboard, NothingIsShownBeforeTheFirstShow)
{
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_EQ("", KeyboardGetText());
    // The editor takes a text set before any show; the user's side does nothing yet.
    KeyboardSetText("set");
    KeyboardTypeText("typed");
    KeyboardReturn();
    EXPECT_EQ("set", KeyboardGetText());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsActive());
}

TEST_F(Keyboard, TypingThenReturnEndsASingleLineEntry)
{
    ShowDefault("Hi");
    EXPECT_TRUE(KeyboardIsActive());
    KeyboardTypeText(" there");
    EXPECT_EQ("Hi there", KeyboardGetText());
    KeyboardReturn();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_EQ("Hi there", KeyboardGetText());
    // The entry is over: typing reaches nothing.
    KeyboardTypeText("!");
    EXPECT_EQ("Hi there", KeyboardGetText());
}

TEST_F(Keyboard, MultiLineReturnBreaksTheLineAndDoneEnds)
{
    ShowDefault(nullptr, true);
    EXPECT_EQ("", KeyboardGetText());
    KeyboardTypeText("one");
    KeyboardReturn();
    KeyboardTypeText("two");
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_EQ("one\ntwo", KeyboardGetText());
    KeyboardTapDone();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_EQ("one\ntwo", KeyboardGetText());
}

TEST_F(Keyboard, CancelGivesBackTheTextShownWithAndShowingAgainClearsTheFlags)
{
    ShowDefault("before");
    KeyboardSetText("after");
    KeyboardTypeText("!");
    EXPECT_EQ("after!", KeyboardGetText());
    KeyboardTapCancel();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_EQ("before", KeyboardGetText());

    ShowDefault("again");
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_EQ("again", KeyboardGetText());
    // Showing while shown ends the first entry and starts the second.
    ShowDefault("third");
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    KeyboardHide();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
}

TEST_F(Keyboard, DeletingRemovesWholeCharactersAndMalformedTextIsDropped)
{
    ShowDefault("a\xC3\xA9\xF0\x9F\x98\x80");
    KeyboardDeleteBackward();
    EXPECT_EQ("a\xC3\xA9", KeyboardGetText());
    KeyboardDeleteBackward();
    KeyboardDeleteBackward();
    EXPECT_EQ("", KeyboardGetText());
    KeyboardDeleteBackward();
    EXPECT_EQ("", KeyboardGetText());

    struct Case
    {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"\xC3", ""},                      // cut short
        {"\xFF\xFE", ""},                  // never lead bytes
        {"\xC0\xAF", ""},                  // overlong
        {"\xE0\x80\xAF", ""},              // overlong
        {"\xED\xA0\x80", ""},              // a surrogate
        {"\xF4\x90\x80\x80", ""},          // above U+10FFFF
        {"x\x80y", "xy"},                  // a stray continuation byte
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // the euro sign
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
    {
        KeyboardSetText("");
        KeyboardTypeText(c.typed);
        EXPECT_EQ(c.kept, KeyboardGetText()) << c.typed;
    }
}

TEST_F(Keyboard, ShownWithTheSettingsAsked)
{
    KeyboardShow(3, false, true, true, true, "x", "hint");
    KeyboardLook look = KeyboardGetLook();
    EXPECT_EQ(3, look.keyboardType);
    EXPECT_EQ(kKeyboardAutocorrectionNo, look.autocorrectionType);
    EXPECT_EQ(kKeyboardAppearanceAlert, look.appearance);
    EXPECT_TRUE(look.multiline);
    EXPECT_TRUE(look.secure);
    EXPECT_FALSE(look.inputHidden);
    EXPECT_EQ(kKeyboardReturnKeyDefault, look.returnKey);
    // The text view shows no placeholder; the single-line field does.
    EXPECT_EQ("hint", look.placeholder);
    EXPECT_EQ("", KeyboardDelegate::Instance()->textField.placeholder);
    KeyboardShow(3, false, false, true, true, "x", "hint");
    EXPECT_EQ("hint", KeyboardDelegate::Instance()->textField.placeholder);
}

TEST_F(Keyboard, HiddenInputLeavesThePadsTheirEditLine)
{
    KeyboardSetInputHidden(true);
    struct Case
    {
        uint32_t type;
        bool hidden;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false}, {7, true}};
    for (const Case& c : cases)
    {
        KeyboardShow(c.type, true, false, false, false, "", "");
        RunMainRunLoopPerforms(); // the editor shows and the system keyboard comes up
        EXPECT_EQ(c.hidden, KeyboardGetLook().inputHidden) << c.type;
        EXPECT_EQ(c.hidden, KeyboardDelegate::Instance()->fieldToolbar.hidden) << c.type;
        EXPECT_EQ(c.hidden ? kKeyboardReturnKeyDone : kKeyboardReturnKeyDefault, KeyboardGetLook().returnKey) << c.type;
    }
    // A shown keyboard takes the setting at once.
    KeyboardShow(0, true, false, false, false, "", "");
    KeyboardSetInputHidden(false);
    EXPECT_FALSE(KeyboardGetLook().inputHidden);
}

TEST_F(Keyboard, SdlTextInputTypesIntoTheEntryShownInTheWindow)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Game", 0, 0, 320, 480, 0);
    ASSERT_NE(nullptr, window) << SDL_GetError();
    KeyboardSetWindow(window);

    // Not shown: the keys are the game's.
    EXPECT_FALSE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_a)));
    EXPECT_FALSE(KeyboardHandleSdlEvent(TextEvent("a")));

    KeyboardShow(0, true, false, false, false, "", "Your name");
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_STREQ("Your name", SDL_GetWindowTitle(window));
    EXPECT_TRUE(KeyboardHandleSdlEvent(TextEvent("Zo\xC3\xA9")));
    EXPECT_TRUE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_z)));
    EXPECT_TRUE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYUP, SDLK_z)));
    EXPECT_EQ("Zo\xC3\xA9", KeyboardGetText());
    EXPECT_STREQ("Zo\xC3\xA9", SDL_GetWindowTitle(window));
    EXPECT_TRUE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)));
    EXPECT_EQ("Zo", KeyboardGetText());
    EXPECT_TRUE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN)));
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_STREQ("Game", SDL_GetWindowTitle(window));
    // The release of the key that ended the entry is the keyboard's too, once.
    EXPECT_TRUE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYUP, SDLK_RETURN)));
    EXPECT_FALSE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYUP, SDLK_RETURN)));

    // Secure entry shows a dot per character; Escape cancels.
    KeyboardShow(0, true, false, true, false, "", "");
    KeyboardHandleSdlEvent(TextEvent("p\xC3\xA4ss"));
    EXPECT_STREQ("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", SDL_GetWindowTitle(window));
    EXPECT_TRUE(KeyboardHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)));
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_STREQ("Game", SDL_GetWindowTitle(window));

    KeyboardSetWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

namespace
{
struct Host : KeyboardHost
{
    const UIView* MainView() const override { return &main; }
    float DeviceDPI() const override { return dpi; }
    double StatusBarHeight() const override { return 20.7; }
    void SetViewTouchProcessing(const UIView* view, int mode) override
    {
        ignored = view;
        this->mode = mode;
    }
    UIView main;
    float dpi = 326.0f;
    const UIView* ignored = nullptr;
    int mode = -1;
};

std::vector<std::string> s_Assertions;
void RecordAssertion(const char*, const char*, int line, const char* description)
{
    s_Assertions.push_back(std::string(description) + " " + std::to_string(line));
}
} // namespace

TEST_F(Keyboard, TheEditorSitsOnTheSystemKeyboardAndGoesWithIt)
{
    Host host;
    host.main.width = 320;
    host.main.height = 568;
    SetKeyboardHost(&host);
    KeyboardShow(0, true, false, false, false, "abc", "");
    KeyboardDelegate& keyboard = *KeyboardDelegate::Instance();
    EXPECT_EQ(&keyboard.fieldToolbar, host.ignored); // the bar's touches never reach the game
    EXPECT_EQ(0, host.mode);
    EXPECT_FALSE(keyboard.textField.firstResponder); // shown at the run loop's next turn
    RunMainRunLoopPerforms();
    EXPECT_TRUE(keyboard.textField.firstResponder);
    EXPECT_TRUE(keyboard.fieldToolbar.inMainView);
    EXPECT_FALSE(keyboard.fieldToolbar.hidden);
    // On the keyboard's top edge, above it by the bar's height and the status bar's whole
    // points; the field leaves room for the buttons.
    double top = 568 - kSystemKeyboardHeight;
    EXPECT_EQ(top - 48 - 20, keyboard.fieldToolbar.y);
    EXPECT_EQ(320, keyboard.fieldToolbar.width);
    EXPECT_EQ(320 - 54 - 100, keyboard.textField.width);
    CGRect area = keyboard.QueryArea();
    EXPECT_EQ(top - 68, area.y);
    EXPECT_EQ(kSystemKeyboardHeight + 68, area.height);

    // The keyboard moved off the bottom: the edit line hides and the area empties.
    PostKeyboardFrameChange({0, 568, 320, kSystemKeyboardHeight});
    EXPECT_TRUE(keyboard.fieldToolbar.hidden);
    area = keyboard.QueryArea();
    EXPECT_EQ(0, area.width);
    EXPECT_EQ(0, area.height);
    EXPECT_TRUE(KeyboardIsActive()); // the field still has first responder

    // Return ends like Done; active falls once the system keyboard has gone.
    KeyboardReturn();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(keyboard.fieldToolbar.inMainView);
    EXPECT_EQ("abc", KeyboardGetText());
    SetKeyboardHost(nullptr);
}

TEST_F(Keyboard, TheMultiLineEditorIsLowerOnDenseScreens)
{
    Host host;
    host.main.width = 320;
    host.main.height = 480;
    SetKeyboardHost(&host);
    for (float dpi : {326.0f, 300.0f, 163.0f})
    {
        host.dpi = dpi;
        KeyboardShow(0, true, true, false, false, "", "");
        RunMainRunLoopPerforms();
        KeyboardDelegate& keyboard = *KeyboardDelegate::Instance();
        double height = dpi > 300.0f ? 75.0 : 100.0;
        EXPECT_EQ(height, keyboard.textView.height) << dpi;
        EXPECT_EQ(480 - kSystemKeyboardHeight - height, keyboard.textView.y) << dpi;
        EXPECT_EQ(&keyboard.viewToolbar, keyboard.textView.inputAccessoryView);
        KeyboardTapDone();
    }
    SetKeyboardHost(nullptr);
}

TEST_F(Keyboard, OneInstanceOnly)
{
    s_Assertions.clear();
    SetAssertionHandler(RecordAssertion);
    KeyboardDelegate::Initialize();
    EXPECT_TRUE(s_Assertions.empty());
    KeyboardDelegate::Initialize();
    {
        KeyboardDelegate second;
    }
    SetAssertionHandler(nullptr);
    EXPECT_EQ((std::vector<std::string>{"[KeyboardDelegate Initialize] called after creating keyboard 94",
                                        "You can have only one instance of KeyboardDelegate 109"}),
              s_Assertions);
}

TEST_F(Keyboard, ARotationHidesTheEditorAndShowsItAgainWithTheFlagsKept)
{
    KeyboardShow(0, true, false, false, false, "", "");
    RunMainRunLoopPerforms();
    KeyboardDelegate& keyboard = *KeyboardDelegate::Instance();
    KeyboardDelegate::StartReorientation();
    EXPECT_FALSE(keyboard.textField.firstResponder);
    EXPECT_FALSE(KeyboardIsDone());
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(keyboard.textField.firstResponder);
    EXPECT_TRUE(KeyboardIsActive());
}
