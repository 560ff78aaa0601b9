#pragma once
// The platform's on-screen keyboard: one shell object per process, KeyboardDelegate, drives a
// hidden text view (multi-line, with a Done/Cancel bar as its accessory) or a text field on a
// toolbar (single line) that becomes first responder and so brings up the system keyboard;
// the engine polls it for its text and its active, done and canceled flags, nothing calls
// back. The views are stand-ins with frames, hidden flags and first responder; the system
// keyboard is a stand-in that comes up under the first responder and posts the platform's
// did-show, will-hide and did-change-frame notifications with its frame. The user's side is
// driven in process (tests type, finish and cancel) or by SDL's text input: while the keyboard
// is shown, the window it is given shows the text being edited in its title (masked for
// secure entry) and takes the typing. Main thread only.
//
// States: idle (not active) -> shown (active, not done) -> done (done; canceled as well when
// the entry was cancelled) -> hidden (not active once the system keyboard has gone, unless the
// editor kept first responder). Showing again clears done and canceled.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/apple/UIKitViews.h"

union SDL_Event;
struct SDL_Window;

namespace apple
{
struct CGRect
{
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
};
CGRect CGRectUnion(const CGRect& a, const CGRect& b);

// A view with a frame in its superview's points, a hidden flag, whether it is in the main
// view, and first responder.
struct UIFramedView : UIView
{
    double x = 0.0;
    double y = 0.0;
    bool hidden = false;
    bool inMainView = false;
    bool firstResponder = false;
    CGRect Frame() const { return {x, y, width, height}; }
    void SetFrame(const CGRect& frame);
};

struct UIToolbar : UIFramedView
{
    // The bar's items in order: "Done", "Cancel", "textField".
    std::vector<std::string> items;
};

struct UITextInputTraits
{
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    bool secureTextEntry = false;
    int returnKeyType = 0;
};

struct UITextField : UIFramedView, UITextInputTraits
{
    std::string text;
    std::string placeholder;
    double fontSize = 0.0;
    bool roundedRectBorder = false;
    bool clearButtonWhileEditing = false;
};

struct UITextView : UIFramedView, UITextInputTraits
{
    std::string text;
    double fontSize = 0.0;
    UIToolbar* inputAccessoryView = nullptr;
};

// What the keyboard needs of the application above the platform: the main view it shows in,
// the screen's density, the status bar's height and the touch bridge's view rules.
class KeyboardHost
{
public:
    virtual ~KeyboardHost() = default;
    // Null: a 320 x 480 point view stands in.
    virtual const UIView* MainView() const { return nullptr; }
    virtual float DeviceDPI() const { return 0.0f; }
    virtual double StatusBarHeight() const { return 0.0; }
    virtual void SetViewTouchProcessing(const UIView* view, int mode) {}
};
// Null restores the host that answers the defaults; the caller keeps it alive.
void SetKeyboardHost(KeyboardHost* host);

// The system keyboard's notifications and the user-info key of its end frame, which is
// written "{{x, y}, {w, h}}" in window points.
extern const char* const kKeyboardDidShowNotification;
extern const char* const kKeyboardWillHideNotification;
extern const char* const kKeyboardDidChangeFrameNotification;
extern const char* const kKeyboardFrameEndUserInfoKey;
// The system keyboard's height in points when it comes up.
const double kSystemKeyboardHeight = 216.0;
// Posts the system keyboard's frame change (tests move it).
void PostKeyboardFrameChange(const CGRect& endFrame);

struct KeyboardShowParams
{
    const char* text = nullptr;
    const char* placeholder = nullptr;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

class KeyboardDelegate
{
public:
    // The one instance: Initialize makes it and fails "[KeyboardDelegate Initialize] called
    // after creating keyboard" when it exists; Instance makes it on demand.
    static void Initialize();
    static KeyboardDelegate* Instance();
    static KeyboardDelegate* Existing();
    // Around an interface rotation: the editor goes and comes back, the flags stay.
    static void StartReorientation();
    static void FinishReorientation();
    // Back to no instance (tests and the process's end).
    static void Destroy();

    // A second instance fails "You can have only one instance of KeyboardDelegate".
    KeyboardDelegate();
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void Show(const KeyboardShowParams& params);
    void Hide();
    std::string GetText() const;
    void SetText(const std::string& text);
    // The keyboard's area in the main view's points, with the edit line while it shows.
    CGRect QueryArea() const;
    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }
    bool IsMultiline() const { return m_Multiline; }
    bool IsInputHidden() const { return m_InputHidden; }
    // The placeholder the entry was shown with (only the single-line field shows it).
    const std::string& Placeholder() const { return m_Placeholder; }
    void UpdateInputHidden();

    // The bars' buttons and the field's return key.
    void TextInputDone();
    void TextInputCancel();
    bool TextFieldShouldReturn();

    // The system keyboard's notifications.
    void KeyboardDidShow(const CGRect& endFrame);
    void KeyboardWillHide();
    void KeyboardDidChangeFrame(const CGRect& endFrame);

    UITextView textView;
    UITextField textField;
    UIToolbar viewToolbar;
    UIToolbar fieldToolbar;
    // The editor in use and what is added to the main view for it; null before a show.
    UIFramedView* inputView = nullptr;
    UIFramedView* editView = nullptr;

private:
    void Observe();
    void ShowUI();
    void HideUI();
    void SystemHideKeyboard();
    void PositionInput(const CGRect& keyboard, double x, double y);
    void ShouldHideInput(bool flag);

    CGRect m_Area;
    std::string m_InitialText;
    std::string m_Placeholder;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    // A showUI queued on the run loop and not run yet.
    bool m_ShowPending = false;
};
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

// Back to the process's start: no keyboard, the input shown, no window, the default host.
void KeyboardReset();
} // namespace apple
