// The platform keyboard's stand-in: its states as the engine polls them, the text the user's
// side makes, the edit-line setting, and SDL's text input shown in a window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/apple/Keyboard.h"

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
    KeyboardSetText("ignored");
    KeyboardTypeText("ignored");
    KeyboardReturn();
    EXPECT_EQ("", KeyboardGetText());
    EXPECT_FALSE(KeyboardIsDone());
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
    EXPECT_EQ("hint", look.placeholder);
    EXPECT_FALSE(look.inputHidden);
    EXPECT_EQ(kKeyboardReturnKeyDefault, look.returnKey);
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
        EXPECT_EQ(c.hidden, KeyboardGetLook().inputHidden) << c.type;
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
