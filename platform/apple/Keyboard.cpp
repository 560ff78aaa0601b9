/*
 * Runs a single text entry from opening to end: the plain functions at the bottom fill in the
 * delegate and mirror its text in an SDL window's title. Showing only queues the first-responder
 * step on the main run loop. The simulated system keyboard then posts its frame as notifications,
 * and the delegate's observers place the editor and update the active flag from them. Hiding takes
 * the same path in reverse and marks the entry done. The delegate pointer, the window, the saved
 * title and the hide-input setting live in one process-wide state, which has no locking.
 */
#include "platform/apple/Keyboard.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "platform/apple/Exception.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SystemVersion.h"

namespace apple
{
const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

namespace
{
struct KeyboardState
{
    // Released by Destroy and KeyboardReset, never by the process's exit: the notification
    // centre it leaves may be gone by then.
    KeyboardDelegate* instance = nullptr;
    // The hide-input setting and whether it changed since it was last applied.
    bool hideInputSetting = false;
    // Set by KeyboardSetInputHidden and cleared by UpdateInputHidden, so a change made while no
    // keyboard is active is kept until then.
    bool hideInputChanged = false;

    // Borrowed: it is set by KeyboardSetWindow and forgotten by KeyboardReset, and nothing here
    // destroys it.
    SDL_Window* window = nullptr;
    // The window's own title while the keyboard shows the entry in it.
    std::string savedTitle;
    // Tells a saved empty title from no saved title, and keeps a later refresh from saving the
    // entry's own text as the title to restore.
    bool titleSaved = false;
    // Keys whose press the keyboard took: their release is taken too.
    std::set<SDL_Keycode> swallowedKeys;
};

KeyboardState& GetKeyboardState()
{
    static KeyboardState state;
    return state;
}

KeyboardHost s_DefaultHost;
// Never null, as SetKeyboardHost puts the default host in place of null, so the calls through it
// need no check.
KeyboardHost* s_Host = &s_DefaultHost;
// What stands for the main view without a host's.
UIView& DefaultMainView()
{
    static UIView view;
    view.width = 320.0;
    view.height = 480.0;
    return view;
}

// Asks the host on each call, so a resized or replaced main view counts from the next notification
// on.
const UIView& MainViewOf()
{
    const UIView* view = s_Host->MainView();
    return view != nullptr ? *view : DefaultMainView();
}

// Seventeen significant digits bring every finite double back unchanged through ParseFrame. A
// number takes at most 24 characters, so four of them with the braces and commas fit well within
// the buffer.
std::string FrameText(const CGRect& frame)
{
    char text[160];
    std::snprintf(text, sizeof(text), "{{%.17g, %.17g}, {%.17g, %.17g}}", frame.x, frame.y, frame.width, frame.height);
    return text;
}

// A frame from the notification's user info; false for text that is no frame.
bool ParseFrame(const Notification& notification, CGRect& frame)
{
    for (const auto& [key, value] : notification.userInfo)
        if (key == kKeyboardFrameEndUserInfoKey)
        {
            // The fifth conversion proves that the size's closing brace was there: text cut off
            // after the fourth number reads 4 and is refused. The numeric conversion also accepts
            // infinities and NaN, hence the finite checks. On false the frame may be partly
            // written, so callers use it only on true.
            char end = 0;
            int read = std::sscanf(value.c_str(), " {{%lf , %lf} , {%lf , %lf}%c", &frame.x, &frame.y, &frame.width,
                                   &frame.height, &end);
            return read == 5 && end == '}' && std::isfinite(frame.x) && std::isfinite(frame.y) &&
                   std::isfinite(frame.width) && std::isfinite(frame.height);
        }
    return false;
}

void PostKeyboardNotification(const char* name, const CGRect& endFrame)
{
    Notification notification;
    notification.name = name;
    notification.userInfo.emplace_back(kKeyboardFrameEndUserInfoKey, FrameText(endFrame));
    NotificationCenterPost(notification);
}

// The system keyboard: up under a first responder at the bottom of the main view, gone
// below it when the responder resigns.
void SystemKeyboardComeUp()
{
    const UIView& main = MainViewOf();
    CGRect frame{0.0, main.height - kSystemKeyboardHeight, main.width, kSystemKeyboardHeight};
    PostKeyboardNotification(kKeyboardDidShowNotification, frame);
    PostKeyboardNotification(kKeyboardDidChangeFrameNotification, frame);
}

void SystemKeyboardGoAway()
{
    const UIView& main = MainViewOf();
    // The top edge lies exactly at the view's height, which KeyboardDidChangeFrame tests with >=
    // to tell a keyboard that has gone from one that has moved.
    CGRect frame{0.0, main.height, main.width, kSystemKeyboardHeight};
    PostKeyboardNotification(kKeyboardWillHideNotification, frame);
    PostKeyboardNotification(kKeyboardDidChangeFrameNotification, frame);
}

// A view that already is first responder posts nothing, so a repeated call does not position the
// editor again.
void BecomeFirstResponder(UIFramedView& view)
{
    if (view.firstResponder)
        return;
    view.firstResponder = true;
    SystemKeyboardComeUp();
}

void ResignFirstResponder(UIFramedView& view)
{
    if (!view.firstResponder)
        return;
    // Cleared before the notifications go out, because SystemHideKeyboard reads this flag to
    // decide whether the keyboard is still active.
    view.firstResponder = false;
    SystemKeyboardGoAway();
}

// The editor's text and look as the user side and the engine see them.
std::string& EditorText(KeyboardDelegate& keyboard)
{
    // Returns a reference into the delegate, valid until the delegate is destroyed; typing and
    // deleting change the text through it.
    return keyboard.IsMultiline() ? keyboard.textView.text : keyboard.textField.text;
}

// Length in bytes of the sequence this lead byte opens, or 0 for a byte that can open none:
// continuation bytes, 0xC0 and 0xC1 (they would only give overlong forms) and everything above
// 0xF4.
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The well-formed sequences of the text; anything else is dropped byte by byte.
std::string WellFormedUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        unsigned char lead = (unsigned char)text[i];
        size_t length = Utf8SequenceLength(lead);
        // The length check comes first, so the loop and the second-byte test below never read past
        // the end of a sequence that was cut short.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = ((unsigned char)text[i + k] & 0xC0) == 0x80;
        if (valid && length >= 3)
        {
            unsigned char second = (unsigned char)text[i + 1];
            // No overlong forms, no surrogates, nothing above U+10FFFF.
            valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
                    !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
        }
        if (!valid)
        {
            // Only one byte is skipped, so good text after a broken sequence survives: for E2 82
            // 41 the first two bytes are dropped in turn and 41, the letter A, is kept.
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

bool WindowUsable(const KeyboardState& state)
{
    // Shutting down SDL's video subsystem destroys its windows, so the stored pointer is used only
    // while video is up.
    return state.window != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

KeyboardDelegate* Existing()
{
    return GetKeyboardState().instance;
}

// An entry is open: shown and not ended.
bool Entering()
{
    KeyboardDelegate* keyboard = Existing();
    return keyboard != nullptr && keyboard->IsActive() && !keyboard->IsDone();
}

// The window's title shows the entry (the placeholder while it is empty); secure entry
// shows one dot per character; with the edit line hidden it shows nothing of the entry.
void ShowEntryInWindow(KeyboardState& state)
{
    KeyboardDelegate* keyboard = Existing();
    if (!WindowUsable(state) || !Entering())
        return;
    // Saved once per entry, at the first refresh; RestoreWindow clears the flag so that the next
    // entry saves the title afresh.
    if (!state.titleSaved)
    {
        state.savedTitle = SDL_GetWindowTitle(state.window);
        state.titleSaved = true;
    }
    const std::string& text = EditorText(*keyboard);
    bool secure = keyboard->IsMultiline() ? keyboard->textView.secureTextEntry : keyboard->textField.secureTextEntry;
    std::string shown;
    if (keyboard->IsInputHidden())
        shown = state.savedTitle;
    else if (text.empty())
        shown = keyboard->IsMultiline() ? std::string() : keyboard->textField.placeholder;
    else if (secure)
    {
        // Counts the bytes that are no continuation bytes, so a two-byte letter such as C3 A9 adds
        // one dot rather than two.
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80)
                shown += "\xE2\x80\xA2";
    }
    else
        shown = text;
    SDL_SetWindowTitle(state.window, shown.c_str());
}

void RestoreWindow(KeyboardState& state)
{
    if (WindowUsable(state) && state.titleSaved)
        SDL_SetWindowTitle(state.window, state.savedTitle.c_str());
    // Cleared even when the window could not be used, so an old title is not carried over to
    // another window.
    state.titleSaved = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsTextInputActive())
        SDL_StopTextInput();
}
} // namespace

// A rectangle is left out only when neither side is positive; one with a width but no height still
// stretches the result. For the keyboard {0, 264, 320, 216} and a bar {0, 216, 320, 48} the union
// is {0, 216, 320, 264}.
CGRect CGRectUnion(const CGRect& a, const CGRect& b)
{
    if (a.width <= 0.0 && a.height <= 0.0)
        return b;
    if (b.width <= 0.0 && b.height <= 0.0)
        return a;
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void UIFramedView::SetFrame(const CGRect& frame)
{
    x = frame.x;
    y = frame.y;
    width = frame.width;
    height = frame.height;
}

void SetKeyboardHost(KeyboardHost* host)
{
    // The pointer is kept and not owned, and the host is asked again at each positioning.
    s_Host = host != nullptr ? host : &s_DefaultHost;
}

void PostKeyboardFrameChange(const CGRect& endFrame)
{
    PostKeyboardNotification(kKeyboardDidChangeFrameNotification, endFrame);
}

// ---- KeyboardDelegate ---------------------------------------------------------------------------

void KeyboardDelegate::Initialize()
{
    KeyboardState& state = GetKeyboardState();
    ORMEL_PLATFORM_ASSERT(state.instance == nullptr, "+[KeyboardDelegate Initialize]", "Classes/UI/Keyboard", 94,
                          "[KeyboardDelegate Initialize] called after creating keyboard");
    // Keeps the existing instance, rather than leaking it, should the assertion let the call go
    // on.
    if (state.instance == nullptr)
        state.instance = new KeyboardDelegate();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    KeyboardState& state = GetKeyboardState();
    if (state.instance == nullptr)
        state.instance = new KeyboardDelegate();
    return state.instance;
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return GetKeyboardState().instance;
}

// Deletes without hiding first, so no will-hide notification is posted. A show still queued on the
// run loop finds no instance and does nothing.
void KeyboardDelegate::Destroy()
{
    KeyboardState& state = GetKeyboardState();
    delete state.instance;
    state.instance = nullptr;
}

namespace
{
int s_DelegateCount = 0;
}

KeyboardDelegate::KeyboardDelegate()
{
    ORMEL_PLATFORM_ASSERT(s_DelegateCount == 0, "-[KeyboardDelegate init]", "Classes/UI/Keyboard", 109,
                          "You can have only one instance of KeyboardDelegate");
    // Counted down in the destructor, so a new delegate can be made once the old one is deleted.
    ++s_DelegateCount;
    viewToolbar.SetFrame({0, 0, 0, 48});
    textView.SetFrame({});
    textView.fontSize = 18.0;
    textView.hidden = true;
    // Points into this same object, which stays valid because the delegate cannot be copied.
    textView.inputAccessoryView = &viewToolbar;
    fieldToolbar.SetFrame({});
    fieldToolbar.hidden = true;
    // The field's bar takes its own touches; the game never sees them.
    s_Host->SetViewTouchProcessing(&fieldToolbar, 0);
    textField.SetFrame({0, 0, 0, 30});
    textField.roundedRectBorder = true;
    textField.fontSize = 20.0;
    textField.clearButtonWhileEditing = true;
    viewToolbar.items = {"Done", "Cancel"};
    fieldToolbar.items = {"textField", "Done", "Cancel"};
    Observe();
}

void KeyboardDelegate::Observe()
{
    // Registered afresh at every show as well: a cleared notification centre forgets them.
    NotificationCenterRemoveObserver(this);
    NotificationCenterAddObserver(this, kKeyboardDidShowNotification, nullptr, [this](const Notification& n) {
        CGRect frame;
        if (inputView != nullptr && ParseFrame(n, frame))
            KeyboardDidShow(frame);
    });
    NotificationCenterAddObserver(this, kKeyboardWillHideNotification, nullptr,
                                  [this](const Notification&) { KeyboardWillHide(); });
    NotificationCenterAddObserver(this, kKeyboardDidChangeFrameNotification, nullptr, [this](const Notification& n) {
        CGRect frame;
        if (ParseFrame(n, frame))
            KeyboardDidChangeFrame(frame);
    });
}

KeyboardDelegate::~KeyboardDelegate()
{
    // The handlers captured this object's address, so they must be gone before it is.
    NotificationCenterRemoveObserver(this);
    --s_DelegateCount;
}

// The strings in params are copied here and need only live for the call. The active flag is raised
// at once, before the editor is first responder, so typing is accepted and IsActive answers true
// without waiting for the run loop.
void KeyboardDelegate::Show(const KeyboardShowParams& params)
{
    if (m_Active)
        Hide();
    Observe();
    m_InitialText = params.text != nullptr ? params.text : "";
    m_Placeholder = params.placeholder != nullptr ? params.placeholder : "";
    m_KeyboardType = params.keyboardType;
    m_Multiline = params.multiline;
    UITextInputTraits* traits = nullptr;
    if (m_Multiline)
    {
        textView.text = m_InitialText;
        traits = &textView;
        // The input view takes first responder and the edit view is what gets shown and placed.
        // For multi-line text they are the same view; for a single line the edit view is the
        // toolbar.
        inputView = editView = &textView;
    }
    else
    {
        textField.placeholder = params.placeholder != nullptr ? params.placeholder : "";
        // The field starts from the text given as well: the engine reads the field's text.
        textField.text = m_InitialText;
        traits = &textField;
        inputView = &textField;
        editView = &fieldToolbar;
    }
    traits->keyboardType = params.keyboardType;
    traits->autocorrectionType = params.autocorrectionType;
    traits->secureTextEntry = params.secure;
    traits->keyboardAppearance = params.keyboardAppearance;
    // Must follow the assignment of the keyboard type, which decides whether the setting applies.
    ShouldHideInput(GetKeyboardState().hideInputSetting);
    // Cleared only after the Hide above, which marks the previous entry done.
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    m_ShowPending = true;
    // The block looks the delegate up again instead of capturing it, since it may be destroyed
    // before the block runs. The pending flag makes ShowUI run once: after two quick shows the
    // first block serves the second show and the second block finds nothing left to do.
    PerformOnMainRunLoop([] {
        if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
            if (keyboard->m_ShowPending)
                keyboard->ShowUI();
    });
}

void KeyboardDelegate::ShowUI()
{
    m_ShowPending = false;
    if (editView == nullptr || inputView == nullptr)
        return;
    // The edit view stays hidden until the keyboard's notification has given it a frame;
    // UpdateInputHidden then reveals it unless the input is to be hidden.
    editView->hidden = true;
    editView->inMainView = true;
    BecomeFirstResponder(*inputView);
}

void KeyboardDelegate::HideUI()
{
    // A show still queued comes first: the platform would have run it before this turn.
    if (m_ShowPending)
        ShowUI();
    if (inputView != nullptr)
        ResignFirstResponder(*inputView);
    if (editView != nullptr)
    {
        editView->inMainView = false;
        editView->hidden = true;
    }
}

void KeyboardDelegate::Hide()
{
    HideUI();
    m_Done = true;
}

// The listed types follow the flag and all others force the edit line to stay: with true, type 1
// hides it and type 5 keeps it.
void KeyboardDelegate::ShouldHideInput(bool flag)
{
    // The pads keep their edit line.
    switch (m_KeyboardType)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
        m_InputHidden = flag;
        break;
    default:
        m_InputHidden = false;
        break;
    }
}

void KeyboardDelegate::UpdateInputHidden()
{
    KeyboardState& state = GetKeyboardState();
    if (state.hideInputChanged)
    {
        ShouldHideInput(state.hideInputSetting);
        state.hideInputChanged = false;
    }
    // Comes after the pending setting is applied, so the return key matches the new state. During
    // a rotation it is still updated, while the views' hidden flags below are left alone.
    textField.returnKeyType = m_InputHidden ? kKeyboardReturnKeyDone : kKeyboardReturnKeyDefault;
    if (m_Rotating)
        return;
    if (m_Multiline)
        viewToolbar.hidden = m_InputHidden;
    if (editView != nullptr)
        editView->hidden = m_InputHidden;
}

void KeyboardDelegate::KeyboardDidShow(const CGRect& endFrame)
{
    PositionInput(endFrame, endFrame.x, endFrame.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const CGRect& endFrame)
{
    // Raised first, but SystemHideKeyboard works it out anew when the frame lies at or below the
    // bottom of the view.
    m_Active = true;
    if (endFrame.y >= MainViewOf().height)
        SystemHideKeyboard();
    else
        PositionInput(endFrame, endFrame.x, endFrame.y);
}

void KeyboardDelegate::KeyboardWillHide()
{
    SystemHideKeyboard();
}

void KeyboardDelegate::SystemHideKeyboard()
{
    // A keyboard moved off screen while its editor is still first responder stays active; once the
    // editor has resigned, the flag falls.
    m_Active = inputView != nullptr && inputView->firstResponder;
    if (editView != nullptr)
        editView->hidden = true;
    m_Area = CGRect{};
}

void KeyboardDelegate::PositionInput(const CGRect& keyboard, double x, double y)
{
    if (m_Multiline)
    {
        // Dense screens show the editor lower.
        double height = s_Host->DeviceDPI() > 300.0f ? 75.0 : 100.0;
        // The editor sits directly on top of the keyboard: with the keyboard at y 264 and a
        // density of 300 or less its frame is {0, 164, 320, 100}.
        textView.SetFrame({0.0, y - height, keyboard.width, height});
    }
    else
    {
        // Cut to whole points, so 20.5 counts as 20. The host must not give a negative height, for
        // which this conversion is undefined.
        double statusBar = (double)(unsigned)s_Host->StatusBarHeight();
        // With the keyboard at y 264 and a status bar of 20 the bar lands at 264 - 48 - 20 = 196.
        // For a width of 320 the field below gets 320 - 54 - 100 = 166.
        fieldToolbar.SetFrame({0.0, y - 48.0 - statusBar, keyboard.width, 48.0});
        textField.width = keyboard.width - 54.0 - 100.0;
    }
    m_Area = CGRect{x, y, keyboard.width, keyboard.height};
    UpdateInputHidden();
}

CGRect KeyboardDelegate::QueryArea() const
{
    if (editView == nullptr || editView->hidden)
        return m_Area;
    return CGRectUnion(m_Area, editView->Frame());
}

std::string KeyboardDelegate::GetText() const
{
    // The editor keeps what was typed; only this answer changes. Text set after a cancel is
    // therefore not returned until the next show clears the flag.
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? textView.text : textField.text;
}

void KeyboardDelegate::SetText(const std::string& text)
{
    // From 7.0 and below 8.0 the platform replaces the selected whole text first; the text
    // ends the same either way.
    (m_Multiline ? textView.text : textField.text) = text;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    Hide();
    return true;
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    CATransactionBegin();
    // HideUI rather than Hide, so the entry is not marked done. The active flag does fall as the
    // editor resigns, and the did-show notification raises it again after the rotation.
    keyboard->HideUI();
    CATransactionCommit();
    keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Rotating)
        return;
    CATransactionBegin();
    keyboard->ShowUI();
    CATransactionCommit();
    keyboard->m_Rotating = false;
}

// ---- The plain functions ------------------------------------------------------------------------

void KeyboardShow(uint32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const char* text, const char* placeholder)
{
    KeyboardShowParams params;
    params.text = text;
    params.placeholder = placeholder;
    params.keyboardType = keyboardType;
    params.autocorrectionType = autocorrection ? kKeyboardAutocorrectionDefault : kKeyboardAutocorrectionNo;
    params.keyboardAppearance = alert ? kKeyboardAppearanceAlert : kKeyboardAppearanceDefault;
    params.multiline = multiline;
    params.secure = secure;
    // Showing over an open entry does not restore the window, so the title saved for the first
    // entry remains the one to go back to.
    KeyboardDelegate::Instance()->Show(params);
    KeyboardState& state = GetKeyboardState();
    if (WindowUsable(state))
    {
        SDL_StartTextInput();
        ShowEntryInWindow(state);
    }
}

void KeyboardHide()
{
    if (KeyboardDelegate* keyboard = Existing())
    {
        // Read before Hide, which ends the entry. Without an open entry the window's title and
        // SDL's text input are left as they are.
        bool wasEntering = Entering();
        keyboard->Hide();
        if (wasEntering)
            RestoreWindow(GetKeyboardState());
    }
}

std::string KeyboardGetText()
{
    // Creates the delegate when there is none, unlike the flag queries below, so a later
    // Initialize would fail its assertion.
    return KeyboardDelegate::Instance()->GetText();
}

void KeyboardSetText(const std::string& text)
{
    // Stored as given, without the UTF-8 filter that typed text passes through.
    KeyboardDelegate::Instance()->SetText(text);
    ShowEntryInWindow(GetKeyboardState());
}

bool KeyboardIsActive()
{
    return Existing() != nullptr && Existing()->IsActive();
}

bool KeyboardIsDone()
{
    return Existing() != nullptr && Existing()->IsDone();
}

bool KeyboardWasCanceled()
{
    return Existing() != nullptr && Existing()->WasCanceled();
}

void KeyboardSetInputHidden(bool hidden)
{
    KeyboardState& state = GetKeyboardState();
    state.hideInputSetting = hidden;
    state.hideInputChanged = true;
    if (KeyboardDelegate* keyboard = Existing())
        if (keyboard->IsActive())
        {
            keyboard->UpdateInputHidden();
            ShowEntryInWindow(state);
        }
}

KeyboardLook KeyboardGetLook()
{
    KeyboardLook look;
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr)
        return look;
    // The casts give both branches one type and bind to the delegate's own settings without a
    // copy. Those settings outlast the entry, so the look after an end is that of the last show.
    const UITextInputTraits& traits = keyboard->IsMultiline() ? (const UITextInputTraits&)keyboard->textView
                                                              : (const UITextInputTraits&)keyboard->textField;
    look.multiline = keyboard->IsMultiline();
    look.secure = traits.secureTextEntry;
    look.inputHidden = keyboard->IsInputHidden();
    look.keyboardType = traits.keyboardType;
    look.autocorrectionType = traits.autocorrectionType;
    look.appearance = traits.keyboardAppearance;
    // Taken from the text field in both modes, as UpdateInputHidden writes the return key only
    // there.
    look.returnKey = keyboard->textField.returnKeyType;
    look.placeholder = keyboard->Placeholder();
    return look;
}

void KeyboardTypeText(const std::string& text)
{
    if (!Entering())
        return;
    EditorText(*Existing()) += WellFormedUtf8(text);
    ShowEntryInWindow(GetKeyboardState());
}

void KeyboardDeleteBackward()
{
    if (!Entering())
        return;
    std::string& text = EditorText(*Existing());
    if (text.empty())
        return;
    // Steps back over continuation bytes to the lead byte: for 61 E2 82 AC the index goes from 3
    // to 1 and the erase leaves 61. The bound at 0 ends the search in text that holds nothing
    // else.
    size_t end = text.size() - 1;
    while (end > 0 && ((unsigned char)text[end] & 0xC0) == 0x80)
        --end;
    text.erase(end);
    ShowEntryInWindow(GetKeyboardState());
}

void KeyboardReturn()
{
    if (!Entering())
        return;
    if (Existing()->IsMultiline())
        KeyboardTypeText("\n");
    else
    {
        Existing()->TextFieldShouldReturn();
        RestoreWindow(GetKeyboardState());
    }
}

void KeyboardTapDone()
{
    if (!Entering())
        return;
    Existing()->TextInputDone();
    RestoreWindow(GetKeyboardState());
}

void KeyboardTapCancel()
{
    if (!Entering())
        return;
    Existing()->TextInputCancel();
    RestoreWindow(GetKeyboardState());
}

void KeyboardSetWindow(SDL_Window* window)
{
    KeyboardState& state = GetKeyboardState();
    // Must run before the pointer changes, so the old window gets its title back; an open entry
    // then moves on to the new window.
    RestoreWindow(state);
    state.window = window;
    if (Entering() && WindowUsable(state))
    {
        SDL_StartTextInput();
        ShowEntryInWindow(state);
    }
}

bool KeyboardHandleSdlEvent(const SDL_Event& event)
{
    KeyboardState& state = GetKeyboardState();
    // The erase comes first so that the key is forgotten either way. Return pressed on a single
    // line ends the entry at the press, yet its release is still found in the set and taken.
    if (event.type == SDL_KEYUP)
        return state.swallowedKeys.erase(event.key.keysym.sym) != 0 || Entering();
    if (!Entering())
        return false;
    switch (event.type)
    {
    case SDL_TEXTINPUT:
        KeyboardTypeText(std::string(event.text.text, strnlen(event.text.text, sizeof(event.text.text))));
        return true;
    case SDL_TEXTEDITING:
        return true;
    case SDL_KEYDOWN:
        // Recorded before the key is handled, since handling may end the entry. A held key that
        // repeats is stored once and needs one release.
        state.swallowedKeys.insert(event.key.keysym.sym);
        switch (event.key.keysym.sym)
        {
        case SDLK_BACKSPACE:
            KeyboardDeleteBackward();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            KeyboardReturn();
            break;
        case SDLK_ESCAPE:
            KeyboardTapCancel();
            break;
        default:
            break;
        }
        return true;
    default:
        return false;
    }
}

void KeyboardReset()
{
    KeyboardState& state = GetKeyboardState();
    // Has to come before the window and the saved title are cleared, as it needs both.
    RestoreWindow(state);
    KeyboardDelegate::Destroy();
    state.hideInputSetting = false;
    state.hideInputChanged = false;
    state.window = nullptr;
    state.savedTitle.clear();
    state.swallowedKeys.clear();
    SetKeyboardHost(nullptr);
}
} // namespace apple
