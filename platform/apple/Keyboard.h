#pragma once
// The platform's on-screen keyboard: one per process, shown for a text entry with an edit
// line (single line) or an editor (multi-line), and polled by the engine for its text and
// its active, done and canceled flags; nothing calls back. Here the user's side is driven in
// process (tests type, finish and cancel) or by SDL's text input: while the keyboard is
// shown, the window it is given shows the text being edited in its title (masked for secure
// entry) and takes the typing. Main thread only.
//
// States: idle (not active) -> shown (active, not done) -> done (done; canceled as well when
// the entry was cancelled) and hidden. The stand-in's keyboard goes as soon as it is hidden,
// so active falls with done. Showing again clears done and canceled.

#include <cstdint>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace apple
{
// The platform's text-entry settings a keyboard is shown with.
const int64_t kKeyboardAutocorrectionDefault = 0;
const int64_t kKeyboardAutocorrectionNo = 1;
const int64_t kKeyboardAppearanceDefault = 0;
const int64_t kKeyboardAppearanceAlert = 1;
const int kKeyboardReturnKeyDefault = 0;
const int kKeyboardReturnKeyDone = 9;

// Shows the keyboard (hiding a shown one first) with the text, or empty text for null, and
// the placeholder. The type passes through as the platform's keyboard type; autocorrection
// off asks for none, alert asks for the alert appearance.
void KeyboardShow(uint32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const char* text, const char* placeholder);
// Ends the entry: done.
void KeyboardHide();
// The editor's text; after a cancel, the text the keyboard was shown with.
std::string KeyboardGetText();
void KeyboardSetText(const std::string& text);
// False before any keyboard was shown.
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
// Whether the edit line above the keyboard is hidden (only the keys show). Number and phone
// pads keep their edit line. Applied at once to a shown keyboard, else at the next show.
void KeyboardSetInputHidden(bool hidden);

// What the keyboard shows now.
struct KeyboardLook
{
    bool multiline = false;
    bool secure = false;
    bool inputHidden = false;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = kKeyboardAutocorrectionDefault;
    int64_t appearance = kKeyboardAppearanceDefault;
    int returnKey = kKeyboardReturnKeyDefault;
    std::string placeholder;
};
KeyboardLook KeyboardGetLook();

// The user's side; each does nothing unless the keyboard is active. Typed text must be
// UTF-8: bytes that are not are dropped.
void KeyboardTypeText(const std::string& text);
// Removes the last character.
void KeyboardDeleteBackward();
// Single line: ends the entry like Done. Multi-line: a line break.
void KeyboardReturn();
void KeyboardTapDone();
// Ends the entry, cancelled: the text goes back to the text it was shown with.
void KeyboardTapCancel();

// The window that shows the entry and takes SDL's text input; null for none.
void KeyboardSetWindow(SDL_Window* window);
// While the keyboard is active it takes the keyboard's SDL events: typed text, Backspace,
// Return (and keypad Enter), Escape (cancel) and every other key, and the release of each
// key whose press it took. True for an event it took.
bool KeyboardHandleSdlEvent(const SDL_Event& event);

// Back to the process's start: no keyboard, the input shown, no window.
void KeyboardReset();
} // namespace apple
