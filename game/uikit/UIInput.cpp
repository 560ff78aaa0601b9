/*
 * Runs an editable text field on top of a label: mValue holds the real text, and the label shows a
 * masked, scrolled or placeholder form of it. Typed characters, key events and the hidden touch
 * keyboard edit through Insert, while whole texts go through set_value; both validate, redraw with
 * UpdateLabel and notify through ExecuteOnChange. Selecting the field only notes the frame, and a
 * later Update sets up the caret, the input method or the touch keyboard. The scroll offset, the
 * keyboard and the last composition are static, shared by all fields on the footing that one is
 * selected at a time. Initialisation must capture the label's own text and colour before the label
 * is first overwritten.
 */
#include "game/uikit/UIInput.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "game/uikit/RealTime.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Plane.h"

namespace Game
{
UIInput* UIInput::current;
UIInput* UIInput::selection;
int32_t UIInput::mDrawStart;
brevix::String* UIInput::mLastIME;
OrmelEngine::TouchScreenKeyboard* UIInput::mKeyboard;
bool UIInput::mWaitForKeyboard;

namespace uiinput_text
{
// Null reads as empty, so comparisons made through this treat a null string and an empty one as
// equal. The view points into the string and does not own it.
std::u16string_view View(brevix::String* s)
{
    return s != nullptr ? s->View() : std::u16string_view();
}

// An empty result uses the runtime's empty string, so callers get a string object and not null.
brevix::String* Make(std::u16string_view s)
{
    return s.empty() ? brevix::EmptyString() : brevix::NewString(s);
}

// Every two-character sequence `from` (backslash and a letter) replaced by `to`.
std::u16string ReplaceEscape(std::u16string_view s, char16_t letter, char16_t to)
{
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        // The bounds test keeps a single backslash at the end of the text. The four characters a,
        // backslash, n, b become three, with the line break in the middle.
        if (s[i] == u'\\' && i + 1 < s.size() && s[i + 1] == letter)
        {
            out.push_back(to);
            ++i;
        }
        else
            out.push_back(s[i]);
    }
    return out;
}

// The three tests know the ASCII ranges only: accented letters and the digits of other scripts
// fail them, and so fail the validation modes that use them.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool IsLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}
bool IsUpper(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

// On these platforms Update opens the system's touch keyboard for a selected field instead of
// setting up the input method.
bool IsTouchPlatform(int32_t p)
{
    return p == 8 || p == 11 || p == 21 || p == 22 || p == 20 || p == 19 || p == 18;
}

// Removes the last character of the text, a surrogate pair as one.
void PopCharacter(std::u16string& s)
{
    if (s.empty())
        return;
    const char16_t last = s.back();
    s.pop_back();
    // A low half goes together with the high half before it: U+1F600 is stored as D83D DE00, and
    // one backspace takes both. A half without its partner goes alone.
    if (last >= 0xDC00 && last <= 0xDFFF && !s.empty() && s.back() >= 0xD800 && s.back() <= 0xDBFF)
        s.pop_back();
}
} // namespace uiinput_text

void UIInput::ctor()
{
    BrevixBehaviour::ctor();
    activeTextColor = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    caretColor = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 0.8f};
    selectionColor = OrmelEngine::Color{1.0f, 223.0f / 255.0f, 141.0f / 255.0f, 0.5f};
    onSubmit = EventDelegate::NewList();
    onChange = EventDelegate::NewList();
    mDefaultText = brevix::EmptyString();
    mDefaultColor = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Stays set until Init meets a label, so a field whose label is assigned late still
    // initialises.
    mDoInit = true;
    mPivot = UIWidgetPivot::TopLeft;
    mLoadSavedValue = true;
    mCached = brevix::EmptyString();
    // -1 means that no selection is waiting to be set up; otherwise this holds the frame in which
    // the field was selected.
    mSelectMe = -1;
}

void UIInput::cctor()
{
    current = nullptr;
    selection = nullptr;
    mDrawStart = 0;
    mLastIME = brevix::EmptyString();
    mKeyboard = nullptr;
    mWaitForKeyboard = false;
}

// ---- Properties -----------------------------------------------------------------------------

brevix::String* UIInput::get_value()
{
    InitIfNeeded();
    return mValue;
}

// Replaces the whole text from code or from the visible touch keyboard. The value is validated
// first, and the events, saving and redraw follow only if the result differs from the current
// text.
void UIInput::set_value(brevix::String* value)
{
    InitIfNeeded();
    mDrawStart = 0;
    if (static_cast<int32_t>(OrmelEngine::Application::get_platform()) == 22)
        value = uiinput_text::Make(uiinput_text::ReplaceEscape(uiinput_text::View(value), u'b', u'\b'));
    value = Validate(value);
    // Hands the accepted text back to the keyboard when validation changed it: "12a" typed into an
    // Integer field returns as "12". Updating mCached as well keeps Update from taking this text
    // for new typing.
    if (get_isSelected() && (mKeyboard != nullptr) &&
        uiinput_text::View(mCached) != uiinput_text::View(value))
    {
        mKeyboard->set_text(value);
        mCached = value;
    }
    if (uiinput_text::View(mValue) != uiinput_text::View(value))
    {
        mValue = value;
        // A value set before Start must win over the saved one, so Start no longer loads the
        // preferences.
        mLoadSavedValue = false;
        // While the field is being edited the caret jumps to the end and saving waits for Submit;
        // outside editing the value is saved at once.
        if (get_isSelected())
            mSelectionStart = mSelectionEnd = value->length;
        else
            SaveToPlayerPrefs(value);
        UpdateLabel();
        ExecuteOnChange();
    }
}

void UIInput::set_defaultText(brevix::String* value)
{
    // Must come first, because Init takes the default text from the label and would overwrite the
    // one stored below.
    InitIfNeeded();
    mDefaultText = value;
    UpdateLabel();
}

// Selection belongs to UICamera, and this only asks it for a change. Writing false on a field that
// is not selected does nothing, so it cannot take the selection away from another object.
void UIInput::set_isSelected(bool value)
{
    if (value)
        UICamera::set_selectedObject(get_gameObject());
    else if (get_isSelected())
        UICamera::set_selectedObject(nullptr);
}

// The system's own input box can be hidden only for a single-line, non-password field. In that
// mode the keyboard serves merely as a source of keystrokes, and the field draws its own caret.
bool UIInput::get_inputShouldBeHidden()
{
    return hideInput && OrmelEngine::Object::op_Implicit(label) && label->get_maxLineCount() == 1 &&
           inputType != UIInputInputType::Password;
}

// With a visible keyboard the system's input box owns the caret, so the position setters are
// ignored and UpdateLabel draws no overlays.
bool UIInput::HasVisibleKeyboard()
{
    return (mKeyboard != nullptr) && !get_inputShouldBeHidden();
}

// mSelectionEnd is the moving end of the selection and therefore the caret. When the field does
// not manage a caret itself, the end of the text is reported.
int32_t UIInput::get_cursorPosition()
{
    if (get_isSelected() && !HasVisibleKeyboard())
        return mSelectionEnd;
    InitIfNeeded();
    return uiinput_text::View(mValue).size();
}

void UIInput::set_cursorPosition(int32_t value)
{
    if (get_isSelected() && !HasVisibleKeyboard())
    {
        mSelectionEnd = value;
        UpdateLabel();
    }
}

int32_t UIInput::get_selectionStart()
{
    if (HasVisibleKeyboard())
        return 0;
    if (get_isSelected())
        return mSelectionStart;
    InitIfNeeded();
    return uiinput_text::View(mValue).size();
}

void UIInput::set_selectionStart(int32_t value)
{
    if (get_isSelected() && !HasVisibleKeyboard())
    {
        mSelectionStart = value;
        UpdateLabel();
    }
}

// ---- Lifecycle and preferences ----------------------------------------------------------------

void UIInput::Start()
{
    // Without a saved value to load, the text stored with the scene is passed through set_value,
    // so that a backslash and n written there become a line break and the validation applies.
    if (mLoadSavedValue && uiinput_text::View(savedAs).size() > 0)
        LoadValue();
    else
        set_value(uiinput_text::Make(uiinput_text::ReplaceEscape(uiinput_text::View(mValue), u'n', u'\n')));
}

void UIInput::Init()
{
    if (!mDoInit || !OrmelEngine::Object::op_Implicit(label))
        return;
    // Cleared before UpdateLabel below, which asks for initialisation again; with the flag still
    // set, Init would be entered a second time.
    mDoInit = false;
    // Whatever the label shows at this moment becomes the placeholder of the empty field, and its
    // colour the placeholder's colour.
    mDefaultText = label->get_text();
    mDefaultColor = label->get_color();
    label->set_supportEncoding(false);
    if (label->get_alignment() == VEXAText::Alignment::Justified)
    {
        label->set_alignment(VEXAText::Alignment::Left);
        OrmelEngine::Debug::LogWarning(
            brevix::Intern(u"Input fields using labels with justified alignment are not supported at this time"), this);
    }
    // Horizontal scrolling changes the label's pivot, so the original is kept for
    // RestoreLabelPivot.
    mPivot = label->get_pivot();
    UpdateLabel();
}

void UIInput::LoadValue()
{
    if (uiinput_text::View(savedAs).empty())
        return;
    // The scene's text is the fallback when nothing was saved, so it is taken before mValue is
    // cleared.
    brevix::String* d = uiinput_text::Make(uiinput_text::ReplaceEscape(uiinput_text::View(mValue), u'n', u'\n'));
    // Emptied so that set_value sees a difference and updates the label even when the loaded text
    // equals the old one.
    mValue = brevix::EmptyString();
    set_value(OrmelEngine::PlayerPrefs::HasKey(savedAs) ? OrmelEngine::PlayerPrefs::GetString(savedAs) : d);
}

void UIInput::SaveValue()
{
    SaveToPlayerPrefs(mValue);
}

// A password is never written to the preferences. An empty text deletes the key instead of storing
// an empty entry, so the next LoadValue falls back on the scene's text.
void UIInput::SaveToPlayerPrefs(brevix::String* val)
{
    if (uiinput_text::View(savedAs).empty() || inputType == UIInputInputType::Password)
        return;
    if (uiinput_text::View(val).empty())
        OrmelEngine::PlayerPrefs::DeleteKey(savedAs);
    else
        OrmelEngine::PlayerPrefs::SetString(savedAs, val);
}

// ---- Validation -------------------------------------------------------------------------------

char16_t UIInput::ValidateOne(brevix::String* soFar, int32_t pos, char16_t ch)
{
    // The delegate replaces the built-in rule altogether. In either case a result of 0 means that
    // the character is dropped, and another character may be returned in place of the typed one.
    if (onValidate != nullptr)
        return onValidate->Invoke(soFar, pos, ch);
    if (validation != UIInputValidation::None)
        return Validate(soFar, pos, ch);
    return ch;
}

brevix::String* UIInput::Validate(brevix::String* val)
{
    std::u16string_view in = uiinput_text::View(val);
    if (in.empty())
        return brevix::EmptyString();
    std::u16string out;
    out.reserve(in.size());
    const bool filtered = onValidate != nullptr || validation != UIInputValidation::None;
    // Each character is judged against the text accepted so far, not against the raw input. In
    // Integer mode "1-2" becomes "12", since the minus arrives at position 1.
    for (char16_t c : in)
    {
        if (filtered)
            c = ValidateOne(uiinput_text::Make(out), static_cast<int32_t>(out.size()), c);
        if (c != 0)
            out.push_back(c);
    }
    // The limit counts what validation let through: with a limit of 3 in Integer mode, "1a2b3c4"
    // is filtered to "1234" and then cut to "123". It counts UTF-16 units.
    if (characterLimit > 0 && static_cast<int32_t>(out.size()) > characterLimit)
        out.resize(characterLimit);
    return uiinput_text::Make(out);
}

// The built-in rule for one character, where pos is the place it would take in text. Returns the
// character to insert, possibly with its case changed, or 0 to reject it.
char16_t UIInput::Validate(brevix::String* text, int32_t pos, char16_t ch)
{
    using namespace uiinput_text;
    // A disabled component lets each character through unfiltered.
    if (validation == UIInputValidation::None || !get_enabled())
        return ch;
    std::u16string_view t = View(text);
    switch (validation)
    {
    case UIInputValidation::Integer:
        if (IsDigit(ch))
            return ch;
        // A minus may stand only in front and only once.
        if (ch == u'-' && pos == 0 && t.find(u'-') == std::u16string_view::npos)
            return ch;
        return 0;
    case UIInputValidation::Float:
        if (IsDigit(ch))
            return ch;
        if (ch == u'-' && pos == 0 && t.find(u'-') == std::u16string_view::npos)
            return ch;
        // One decimal point is accepted at any position, including the first, so ".5" is valid.
        if (ch == u'.' && t.find(u'.') == std::u16string_view::npos)
            return ch;
        return 0;
    case UIInputValidation::Alphanumeric: return IsDigit(ch) || IsLower(ch) || IsUpper(ch) ? ch : 0;
    case UIInputValidation::Username:
        // Capitals are lowered instead of rejected: "Bob7" becomes "bob7".
        if (IsUpper(ch))
            return static_cast<char16_t>(ch - u'A' + u'a');
        return IsLower(ch) || IsDigit(ch) ? ch : 0;
    case UIInputValidation::Name:
    {
        const int32_t n = static_cast<int32_t>(t.size());
        // When a character is appended, pos equals the length, so both neighbours clamp to the
        // last character. An empty text acts as if a space stood before it, which capitalises the
        // first letter and rejects a leading space or apostrophe.
        const char16_t last = n > 0 ? t[std::clamp(pos, 0, n - 1)] : u' ';
        const char16_t next = n > 0 ? t[std::clamp(pos + 1, 0, n - 1)] : u'\n';
        // Typing "john smith" gives "John Smith": j and s follow a space, real or assumed, and are
        // raised.
        if (IsLower(ch))
            return last == u' ' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
        // A capital survives at the start of a word or after an apostrophe, as in "O'Neil";
        // elsewhere it is lowered, so "JOHN" becomes "John".
        if (IsUpper(ch))
            return last == u' ' || last == u'\'' ? ch : static_cast<char16_t>(ch - u'A' + u'a');
        if (ch == u' ')
            return last != u' ' && last != u'\'' && next != u' ' && next != u'\'' ? ch : 0;
        // At most one apostrophe in the whole text, and not directly after a space.
        if (ch == u'\'')
            return last != u' ' && last != u'\'' && next != u'\'' && t.find(u'\'') == std::u16string_view::npos ? ch : 0;
        return 0;
    }
    default: return 0;
    }
}

// ---- Selection --------------------------------------------------------------------------------

void UIInput::OnSelect(bool isSelected)
{
    if (isSelected)
        OnSelectEvent();
    else
        OnDeselectEvent();
}

void UIInput::OnSelectEvent()
{
    selection = this;
    InitIfNeeded();
    // Only the frame is noted. Update does the setup in a later frame and compares against this
    // number to tell them apart.
    if (OrmelEngine::Object::op_Implicit(label) && VEXATools::GetActive(this))
        mSelectMe = OrmelEngine::Time::get_frameCount();
}

void UIInput::OnDeselectEvent()
{
    InitIfNeeded();
    if (OrmelEngine::Object::op_Implicit(label) && VEXATools::GetActive(this))
    {
        // The keyboard is shared by all fields, so it is closed and released here before another
        // field opens its own.
        if ((mKeyboard != nullptr))
        {
            mWaitForKeyboard = false;
            mKeyboard->set_active(false);
            mKeyboard = nullptr;
        }
        if (uiinput_text::View(mValue).empty())
        {
            label->set_text(mDefaultText);
            label->set_color(mDefaultColor);
        }
        else
            label->set_text(mValue);
        OrmelEngine::Input::set_imeCompositionMode(OrmelEngine::IMECompositionMode::Auto);
        RestoreLabelPivot();
    }
    // Cleared before the redraw, so that UpdateLabel draws the field as unselected and switches
    // the caret and highlight off.
    selection = nullptr;
    UpdateLabel();
}

// ---- The frame --------------------------------------------------------------------------------

void UIInput::Update()
{
    if (!get_isSelected())
        return;
    InitIfNeeded();
    // A keyboard that was just opened is not active yet. Without this wait, the test for a closed
    // keyboard further down would submit and deselect the field at once.
    if (mWaitForKeyboard)
    {
        if ((mKeyboard != nullptr) && !mKeyboard->get_active())
            return;
        mWaitForKeyboard = false;
    }

    // Runs once, in the first Update after the frame of the selection. The whole text starts out
    // selected, so the first typed character replaces it.
    if (mSelectMe != -1 && mSelectMe != OrmelEngine::Time::get_frameCount() && OrmelEngine::Object::op_Implicit(label))
    {
        mSelectMe = -1;
        mSelectionStart = 0;
        mSelectionEnd = uiinput_text::View(mValue).size();
        mDrawStart = 0;
        label->set_color(activeTextColor);
        const int32_t platform = static_cast<int32_t>(OrmelEngine::Application::get_platform());
        if (uiinput_text::IsTouchPlatform(platform))
        {
            OrmelEngine::TouchScreenKeyboardType kt;
            brevix::String* text;
            if (get_inputShouldBeHidden())
            {
                OrmelEngine::TouchScreenKeyboard::set_hideInput(true);
                kt = static_cast<OrmelEngine::TouchScreenKeyboardType>(keyboardType);
                // A hidden keyboard always holds this one character. Later frames compare against
                // it to find out what was typed, and without it a backspace on an empty keyboard
                // text would go unnoticed.
                text = brevix::Intern(u"|");
            }
            else
            {
                OrmelEngine::TouchScreenKeyboard::set_hideInput(false);
                // A password uses the default layout, whatever keyboardType says.
                kt = inputType == UIInputInputType::Password
                         ? OrmelEngine::TouchScreenKeyboardType::Default
                         : static_cast<OrmelEngine::TouchScreenKeyboardType>(keyboardType);
                text = mValue != nullptr ? mValue : brevix::EmptyString();
                // The visible input box handles selection itself, so the select-all from above
                // collapses to the end of the text.
                mSelectionStart = mSelectionEnd;
            }
            mWaitForKeyboard = true;
            if (inputType == UIInputInputType::Password)
                mKeyboard = OrmelEngine::TouchScreenKeyboard::Open(text, kt, false, false, true);
            else
                mKeyboard = OrmelEngine::TouchScreenKeyboard::Open(
                    text, kt, !get_inputShouldBeHidden() && inputType == UIInputInputType::AutoCorrect,
                    label->get_maxLineCount() != 1 && !hideInput, false, false, mDefaultText);
            UpdateLabel();
            return;
        }
        OrmelEngine::Input::set_imeCompositionMode(OrmelEngine::IMECompositionMode::On);
        brevix::Array<OrmelEngine::Vector3>* corners = label->get_worldCorners();
        OrmelEngine::Vector3 p = (*corners)[0];
        if (UICamera::current != nullptr && OrmelEngine::Object::op_Implicit(UICamera::current->get_cachedCamera()))
            p = UICamera::current->get_cachedCamera()->WorldToScreenPoint(p);
        // Screen points count y from the bottom and the composition window from the top, hence the
        // flip: on a screen 1080 high, a corner at y = 200 is passed as 880.
        OrmelEngine::Input::set_compositionCursorPos(
            OrmelEngine::Vector2{p.x, static_cast<float>(OrmelEngine::Screen::get_height()) - p.y});
        UpdateLabel();
        return;
    }

    if ((mKeyboard != nullptr))
    {
        brevix::String* t = mKeyboard->get_text();
        std::u16string_view tv = uiinput_text::View(t);
        if (get_inputShouldBeHidden())
        {
            // Compares the keyboard's text with its one-character filler. "|a" means that a was
            // typed and is inserted; an empty text means that the filler was deleted, which is a
            // backspace. The filler is then put back for the next frame.
            if (tv != u"|")
            {
                if (!tv.empty())
                    Insert(uiinput_text::Make(tv.substr(1)));
                else
                    DoBackspace();
                mKeyboard->set_text(brevix::Intern(u"|"));
            }
        }
        else if (uiinput_text::View(mCached) != tv)
        {
            // Stored before set_value, which compares its validated result with it and corrects
            // the keyboard's text only where validation changed something.
            mCached = t;
            set_value(t);
        }
        // Closing the keyboard ends the editing, and the value is submitted unless the user
        // cancelled.
        if (mKeyboard->get_done() || !mKeyboard->get_active())
        {
            if (!mKeyboard->get_wasCanceled())
                Submit();
            // Released before the deselection, so that OnDeselectEvent finds no keyboard left to
            // deactivate.
            mKeyboard = nullptr;
            set_isSelected(false);
            mCached = brevix::EmptyString();
        }
    }
    else
    {
        if (OrmelEngine::Object::op_Implicit(selectOnTab) && OrmelEngine::Input::GetKeyDown(OrmelEngine::KeyCode::Tab))
        {
            UICamera::set_selectedObject(selectOnTab);
            // The selection has moved on, so the rest of this frame's input must not reach this
            // field.
            return;
        }
        brevix::String* ime = OrmelEngine::Input::get_compositionString();
        std::u16string_view imev = uiinput_text::View(ime);
        // While an input method is composing, the raw characters belong to the composition and are
        // not inserted; its text is shown by UpdateLabel until it is committed.
        if (imev.empty())
        {
            std::u16string typed(uiinput_text::View(OrmelEngine::Input::get_inputString()));
            // Characters below the space are skipped because ProcessEvent handles backspace,
            // return and tab-like keys from key events; Insert also understands a backspace
            // character, so passing it on would delete twice.
            for (char16_t c : typed)
            {
                // Some systems report the arrow keys as these characters.
                if (c < u' ' || (c >= 0xF700 && c <= 0xF703))
                    continue;
                Insert(uiinput_text::Make(std::u16string_view(&c, 1)));
            }
        }
        if (uiinput_text::View(mLastIME) != imev)
        {
            // During a composition the caret sits behind the value plus the composed text: a value
            // of 4 characters and a composition of 2 put it at 6. When the composition ends, it
            // collapses onto mSelectionStart.
            mSelectionEnd = imev.empty() ? mSelectionStart
                                         : static_cast<int32_t>(uiinput_text::View(mValue).size() + imev.size());
            mLastIME = ime != nullptr ? ime : brevix::EmptyString();
            UpdateLabel();
            ExecuteOnChange();
        }
    }

    // Toggles the caret every half second. UpdateLabel enables it and restarts the interval, so
    // the caret stays lit while the user types.
    if (OrmelEngine::Object::op_Implicit(mCaret) && mNextBlink < RealTime::get_time())
    {
        mNextBlink = RealTime::get_time() + 0.5f;
        mCaret->set_enabled(!mCaret->get_enabled());
    }
    // The overlays are built for the label's opacity at the last redraw, so a fading label has to
    // be redrawn as it changes.
    if (get_isSelected() && OrmelEngine::Object::op_Implicit(label) && mLastAlpha != label->finalAlpha)
        UpdateLabel();
}

// ---- Keys -------------------------------------------------------------------------------------

void UIInput::OnGUI()
{
    if (!get_isSelected())
        return;
    OrmelEngine::Event* ev = OrmelEngine::Event::get_current();
    if (ev != nullptr && ev->get_rawType() == OrmelEngine::EventType::KeyDown)
        ProcessEvent(ev);
}

// Applies one key press and returns whether the key is one this field deals with. A, C, V and X
// return true even without ctrl, but then the event is not used up, and the letter itself arrives
// through Update's input string.
bool UIInput::ProcessEvent(OrmelEngine::Event* ev)
{
    using OrmelEngine::KeyCode;
    if (!OrmelEngine::Object::op_Implicit(label))
        return false;
    const int32_t platform = static_cast<int32_t>(OrmelEngine::Application::get_platform());
    const int32_t mods = static_cast<int32_t>(ev->get_modifiers());
    // The modifier that counts as ctrl for the shortcuts depends on the platform: bit 8 on three
    // of them, bit 2 on the rest.
    const bool ctrl = (platform == 0 || platform == 1 || platform == 3) ? (mods & 8) != 0 : (mods & 2) != 0;
    const bool shift = (mods & 1) != 0;
    const int32_t length = uiinput_text::View(mValue).size();
    const KeyCode key = ev->get_keyCode();
    int32_t moveTo = 0;
    switch (key)
    {
    case KeyCode::Backspace:
        ev->Use();
        DoBackspace();
        return true;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
        ev->Use();
        // The Default setting breaks the line only in a multi-line label that does not clamp its
        // content, without validation and without ctrl held. In all other cases apart from NewLine
        // the key submits, so ctrl with return submits a multi-line field.
        if (onReturnKey == UIInputOnReturnKey::NewLine ||
            (onReturnKey == UIInputOnReturnKey::Default && label->get_maxLineCount() != 1 && !ctrl &&
             label->get_overflowMethod() != UILabelOverflow::ClampContent && validation == UIInputValidation::None))
            Insert(brevix::Intern(u"\n"));
        else
        {
            // The scheme and key are published for the duration of Submit, so that the callbacks
            // can tell a submission by key; the key is reset right after.
            UICamera::currentScheme = UICameraControlScheme::Controller;
            UICamera::currentKey = key;
            Submit();
            UICamera::currentKey = KeyCode::None;
        }
        return true;
    case KeyCode::A:
        if (ctrl)
        {
            ev->Use();
            mSelectionStart = 0;
            mSelectionEnd = length;
            UpdateLabel();
        }
        return true;
    case KeyCode::C:
        if (ctrl)
        {
            ev->Use();
            // The hidden value of a password never reaches the copy buffer.
            if (inputType != UIInputInputType::Password)
                VEXATools::set_clipboard(GetSelection());
        }
        return true;
    case KeyCode::V:
        if (ctrl)
        {
            ev->Use();
            Insert(VEXATools::get_clipboard());
        }
        return true;
    case KeyCode::X:
        if (ctrl)
        {
            ev->Use();
            // Cutting from a password field does nothing: the text is neither copied nor removed.
            if (inputType != UIInputInputType::Password)
            {
                VEXATools::set_clipboard(GetSelection());
                Insert(brevix::EmptyString());
            }
        }
        return true;
    case KeyCode::Delete:
        ev->Use();
        if (length > 0)
        {
            // Without a selection, the one character after the caret is selected and then replaced
            // by nothing. In "abc" with the caret at 1 the end becomes 2, and "ac" remains with
            // the caret still at 1. At the end of the text there is nothing to delete.
            if (mSelectionStart == mSelectionEnd)
            {
                if (mSelectionStart >= length)
                    return true;
                ++mSelectionEnd;
            }
            Insert(brevix::EmptyString());
        }
        return true;
    case KeyCode::UpArrow:
    case KeyCode::DownArrow:
    case KeyCode::RightArrow:
    case KeyCode::LeftArrow:
    case KeyCode::Home:
    case KeyCode::End:
    case KeyCode::PageUp:
    case KeyCode::PageDown: break;
    default: return false;
    }

    // Only the movement keys get here. They are used up even when the field is empty, so they do
    // not act elsewhere.
    ev->Use();
    if (length == 0)
        return true;
    switch (key)
    {
    case KeyCode::UpArrow:
        moveTo = label->GetCharacterIndex(mSelectionEnd, KeyCode::UpArrow);
        // The label holds the text from mDrawStart on, so the index it returns is moved back into
        // the full value.
        if (mDrawStart != 0)
            moveTo += mDrawStart;
        break;
    case KeyCode::DownArrow:
    {
        // An index equal to the length of the label's processed text means its very end, so the
        // caret goes to the end of the whole value.
        const int32_t n = label->GetCharacterIndex(mSelectionEnd, KeyCode::DownArrow);
        moveTo = n == static_cast<int32_t>(uiinput_text::View(label->get_processedText()).size()) ? length
                                                                                                   : n + mDrawStart;
        break;
    }
    case KeyCode::RightArrow: moveTo = std::min(mSelectionEnd + 1, length); break;
    case KeyCode::LeftArrow: moveTo = std::max(mSelectionEnd - 1, 0); break;
    case KeyCode::Home:
        moveTo = label->get_maxLineCount() == 1 ? 0 : label->GetCharacterIndex(mSelectionEnd, KeyCode::Home);
        break;
    case KeyCode::End:
        moveTo = label->get_maxLineCount() == 1 ? length : label->GetCharacterIndex(mSelectionEnd, KeyCode::End);
        break;
    case KeyCode::PageUp: moveTo = 0; break;
    default: moveTo = length; break;
    }
    // Only the end moves, and the start is the anchor. With the caret at 2, shift and two presses
    // of the right arrow give start 2 and end 4; without shift the start follows and no selection
    // remains.
    mSelectionEnd = moveTo;
    if (!shift)
        mSelectionStart = mSelectionEnd;
    UpdateLabel();
    return true;
}

// ---- Editing ----------------------------------------------------------------------------------

brevix::String* UIInput::GetLeftText()
{
    std::u16string_view v = uiinput_text::View(mValue);
    // The selection may run in either direction, so its left edge is the smaller index. With
    // "hello", start 4 and end 1, the left text is "h", the selection "ell" and the right text
    // "o".
    const int32_t i = std::min(mSelectionStart, mSelectionEnd);
    if (v.empty() || i < 0)
        return brevix::EmptyString();
    return uiinput_text::Make(v.substr(0, std::min<size_t>(i, v.size())));
}

brevix::String* UIInput::GetRightText()
{
    std::u16string_view v = uiinput_text::View(mValue);
    const int32_t i = std::max(mSelectionStart, mSelectionEnd);
    if (v.empty() || i < 0 || static_cast<size_t>(i) >= v.size())
        return brevix::EmptyString();
    return uiinput_text::Make(v.substr(i));
}

brevix::String* UIInput::GetSelection()
{
    std::u16string_view v = uiinput_text::View(mValue);
    if (v.empty() || mSelectionStart == mSelectionEnd)
        return brevix::EmptyString();
    // Both edges are clamped to the text, because the indices may lie beyond a value that has
    // become shorter, or beyond it while a composition is shown.
    const size_t from = std::clamp<int64_t>(std::min(mSelectionStart, mSelectionEnd), 0, v.size());
    const size_t to = std::clamp<int64_t>(std::max(mSelectionStart, mSelectionEnd), 0, v.size());
    return uiinput_text::Make(v.substr(from, to - from));
}

// The path for typing, pasting, cutting and deleting: the text replaces the selection, and an
// empty text just removes it. The new value is built from the left part, the accepted characters
// and the right part, each added character being validated against what is already there.
void UIInput::Insert(brevix::String* text)
{
    std::u16string_view left = uiinput_text::View(GetLeftText());
    std::u16string right(uiinput_text::View(GetRightText()));
    // The selection, when there is one, is what a first backspace takes.
    bool selectionToRemove = uiinput_text::View(GetSelection()).size() > 0;
    std::u16string sb(left);
    std::u16string typed(uiinput_text::View(text));
    const bool filtered = onValidate != nullptr || validation != UIInputValidation::None;
    for (char16_t c : typed)
    {
        if (c == u'\b')
        {
            // The left part already lacks the selected text, so the first backspace only accounts
            // for it. With "bc" selected in "abcd", inserting two backspaces and x gives "xd": the
            // first stands for the selection, the second removes a.
            if (selectionToRemove)
                selectionToRemove = false;
            else
                uiinput_text::PopCharacter(sb);
            continue;
        }
        // The text right of the caret counts too: with a limit of 4, "ab" on the left and "c" on
        // the right leave room for one character. The rest of the insertion is dropped.
        if (characterLimit > 0 && static_cast<int64_t>(sb.size() + right.size()) >= characterLimit)
            break;
        if (filtered)
            c = ValidateOne(uiinput_text::Make(sb), static_cast<int32_t>(sb.size()), c);
        if (c != 0)
        {
            sb.push_back(c);
            selectionToRemove = false;
        }
    }
    // Taken before the right part is added, so the caret ends up directly behind the inserted
    // text.
    mSelectionStart = mSelectionEnd = static_cast<int32_t>(sb.size());
    // The right part is checked again because the text in front of it changed. In Float mode, a
    // point inserted before "1.5" is accepted and the later one is dropped, which gives ".15".
    for (char16_t c : right)
    {
        if (filtered)
            c = ValidateOne(uiinput_text::Make(sb), static_cast<int32_t>(sb.size()), c);
        if (c != 0)
            sb.push_back(c);
    }
    mValue = uiinput_text::Make(sb);
    UpdateLabel();
    // Called without comparing old and new text, so listeners may be notified when a rejected
    // character left the value as it was.
    ExecuteOnChange();
}

void UIInput::DoBackspace()
{
    if (uiinput_text::View(mValue).empty())
        return;
    if (mSelectionStart == mSelectionEnd)
    {
        if (mSelectionStart < 1)
            return;
        // Turns the character before the caret into a selection for Insert to remove: in "abc"
        // with the caret at 3 the end becomes 2, and "ab" remains. An existing selection is
        // removed as it is.
        --mSelectionEnd;
    }
    Insert(brevix::EmptyString());
}

// ---- Pointer ----------------------------------------------------------------------------------

int32_t UIInput::GetCharUnderMouse()
{
    // Three corners of the label span its plane, so the hit is found for a label at any angle in
    // the world.
    brevix::Array<OrmelEngine::Vector3>* wc = label->get_worldCorners();
    OrmelEngine::Plane p;
    p.ctor((*wc)[0], (*wc)[1], (*wc)[2]);
    const OrmelEngine::Ray ray = UICamera::get_currentRay();
    float dist = 0.0f;
    // The label counts from the first visible character, so the scroll offset is added. A ray that
    // misses the plane yields 0, the start of the text.
    if (p.Raycast(ray, dist))
        return mDrawStart + label->GetCharacterIndexAtPosition(ray.GetPoint(dist));
    return 0;
}

void UIInput::OnPress(bool isPressed)
{
    // Places the caret only in a field that was selected before the press; the press that selects
    // it leaves the select-all in force. Holding shift keeps the start, so the selection is
    // extended up to the pointer.
    if (isPressed && get_isSelected() && OrmelEngine::Object::op_Implicit(label) &&
        (UICamera::currentScheme == UICameraControlScheme::Mouse ||
         UICamera::currentScheme == UICameraControlScheme::Touch))
    {
        set_selectionEnd(GetCharUnderMouse());
        if (!OrmelEngine::Input::GetKey(OrmelEngine::KeyCode::LeftShift) &&
            !OrmelEngine::Input::GetKey(OrmelEngine::KeyCode::RightShift))
            set_selectionStart(mSelectionEnd);
    }
}

// Moves the end of the selection only; the start stays where OnPress put it.
void UIInput::OnDrag(OrmelEngine::Vector2)
{
    if (OrmelEngine::Object::op_Implicit(label) && (UICamera::currentScheme == UICameraControlScheme::Mouse ||
                                                    UICamera::currentScheme == UICameraControlScheme::Touch))
        set_selectionEnd(GetCharUnderMouse());
}

void UIInput::OnDisable()
{
    Cleanup();
}

// Hides the overlays but keeps the widgets for the next selection. The texture is destroyed, so
// OverlayWidget has to assign a new one each time it reuses a widget.
void UIInput::Cleanup()
{
    if (OrmelEngine::Object::op_Implicit(mHighlight))
        mHighlight->set_enabled(false);
    if (OrmelEngine::Object::op_Implicit(mCaret))
        mCaret->set_enabled(false);
    if (OrmelEngine::Object::op_Implicit(mBlankTex))
    {
        VEXATools::Destroy(mBlankTex);
        mBlankTex = nullptr;
    }
}

// ---- Notifications ----------------------------------------------------------------------------

void UIInput::Submit()
{
    if (!VEXATools::GetActive(this))
        return;
    InitIfNeeded();
    // current tells the callbacks which field is calling and also blocks nesting: a submission
    // started inside another field's callback runs no callbacks of its own. Its value is still
    // saved below.
    if (current == nullptr)
    {
        current = this;
        EventDelegate::Execute(onSubmit);
        current = nullptr;
    }
    SaveToPlayerPrefs(mValue);
}

// Skipped while any field's callbacks are running, so a handler that corrects the text through
// set_value does not trigger itself again.
void UIInput::ExecuteOnChange()
{
    if (current == nullptr && EventDelegate::IsValid(onChange))
    {
        current = this;
        EventDelegate::Execute(onChange);
        current = nullptr;
    }
}

// ---- Showing the value ------------------------------------------------------------------------

UITexture* UIInput::OverlayWidget(UITexture* widget, const char16_t* name)
{
    if (!OrmelEngine::Object::op_Implicit(widget))
    {
        widget = VEXATools::AddWidget<UITexture>(label->get_gameObject());
        widget->get_gameObject()->set_name(brevix::Intern(name));
        widget->set_mainTexture(mBlankTex);
        // The geometry is written by PrintOverlay in UpdateLabel, so the widget must not fill it
        // on its own.
        widget->fillGeometry = false;
        widget->set_pivot(label->get_pivot());
        widget->SetAnchor(label->get_cachedTransform());
    }
    else
    {
        // Scrolling may have changed the label's pivot since the last use, and the overlay must
        // share it to stay aligned with the text.
        widget->set_pivot(label->get_pivot());
        widget->set_mainTexture(mBlankTex);
        widget->MarkAsChanged();
        widget->set_enabled(true);
    }
    return widget;
}

// Rebuilds everything visible from the value: the masked or plain text, the composition at the
// caret, the part that fits a clamped line, and finally the caret and highlight. Code that changes
// the value, the selection or the focus has to end here.
void UIInput::UpdateLabel()
{
    if (!OrmelEngine::Object::op_Implicit(label))
        return;
    InitIfNeeded();
    const bool selected = get_isSelected();
    std::u16string full(uiinput_text::View(get_value()));
    std::u16string ime(uiinput_text::View(OrmelEngine::Input::get_compositionString()));
    const bool empty = full.empty() && ime.empty();
    // The placeholder's colour is used only for an empty field without focus; once selected, an
    // empty field is blank and takes the active colour.
    label->set_color(empty && !selected ? mDefaultColor : activeTextColor);
    std::u16string shown;
    if (empty)
    {
        if (!selected)
            shown = uiinput_text::View(mDefaultText);
        RestoreLabelPivot();
    }
    else
    {
        if (inputType == UIInputInputType::Password)
        {
            char16_t mask = u'*';
            UIFont* font = label->get_bitmapFont();
            // The mask falls back to x when the label's bitmap font has no glyph for the asterisk,
            // character 42.
            if (OrmelEngine::Object::op_Implicit(font) && font->get_bmFont() != nullptr &&
                font->get_bmFont()->GetGlyph(42) == nullptr)
                mask = u'x';
            shown.assign(full.size(), mask);
        }
        else
            shown = full;
        const int32_t caret = selected ? std::min(static_cast<int32_t>(shown.size()), get_cursorPosition()) : 0;
        const size_t at = static_cast<size_t>(std::max(caret, 0));
        std::u16string withIme = shown.substr(0, at);
        // The composed text is spliced in at the caret for display only. It is not part of mValue
        // until it arrives as typed input.
        if (selected)
            withIme += ime;
        withIme += shown.substr(at);
        shown = std::move(withIme);

        // Scrolling is needed only while a clamped single-line field is being edited; all other
        // fields show their text from the start. mDrawStart is the index of the first character
        // shown.
        if (selected && label->get_overflowMethod() == UILabelOverflow::ClampContent && label->get_maxLineCount() == 1)
        {
            const int32_t offset = label->CalculateOffsetToFit(uiinput_text::Make(shown));
            if (offset == 0)
            {
                mDrawStart = 0;
                RestoreLabelPivot();
            }
            else if (caret < mDrawStart)
            {
                // The caret moved left of the visible part, so the view now starts at the caret
                // and is aligned on the left.
                mDrawStart = caret;
                SetPivotToLeft();
            }
            else if (offset < mDrawStart)
            {
                // The text became shorter and needs less scrolling than before, so the view moves
                // back and the line stays filled.
                mDrawStart = offset;
                SetPivotToLeft();
            }
            else
            {
                // Measures only the text up to the caret. A larger offset than the current one
                // means that the caret ran out on the right; the view moves on, and aligning it on
                // the right keeps the caret in sight.
                const int32_t o2 = label->CalculateOffsetToFit(uiinput_text::Make(shown.substr(0, at)));
                if (o2 > mDrawStart)
                {
                    mDrawStart = o2;
                    SetPivotToRight();
                }
            }
            // With mDrawStart at 3, "abcdefgh" is shown as "defgh".
            if (mDrawStart != 0)
                shown = shown.substr(std::min<size_t>(std::max(mDrawStart, 0), shown.size()));
        }
        else
        {
            mDrawStart = 0;
            RestoreLabelPivot();
        }
    }
    label->set_text(uiinput_text::Make(shown));

    if (selected && !HasVisibleKeyboard())
    {
        // PrintOverlay works on the text the label now shows, so the indices are shifted by the
        // part cut off: a caret at 5 with mDrawStart 3 is passed as 2.
        const int32_t start = mSelectionStart - mDrawStart;
        const int32_t end = mSelectionEnd - mDrawStart;
        // A small white texture carries both overlays, which get their colours from caretColor and
        // selectionColor. It is made again here after Cleanup has destroyed it.
        if (!OrmelEngine::Object::op_Implicit(mBlankTex))
        {
            mBlankTex = brevix::New<OrmelEngine::Texture2D>();
            mBlankTex->ctor_format(2, 2, OrmelEngine::TextureFormat::ARGB32, false);
            for (int32_t y = 0; y < 2; ++y)
                for (int32_t x = 0; x < 2; ++x)
                    mBlankTex->SetPixel(x, y, OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
            mBlankTex->Apply();
        }
        if (start != end)
            mHighlight = OverlayWidget(mHighlight, u"Input Highlight");
        mCaret = OverlayWidget(mCaret, u"Input Caret");
        if (start != end)
        {
            label->PrintOverlay(start, end, mCaret->geometry, mHighlight->geometry, caretColor, selectionColor);
            // A selection that yields no quads leaves the highlight switched off.
            mHighlight->set_enabled(mHighlight->geometry->get_hasVertices());
        }
        else
        {
            // Without a selection only the caret is drawn. A highlight from an earlier selection
            // is hidden, and one that was never needed is not created.
            label->PrintOverlay(start, start, mCaret->geometry, nullptr, caretColor, selectionColor);
            if (OrmelEngine::Object::op_Implicit(mHighlight))
                mHighlight->set_enabled(false);
        }
        mNextBlink = RealTime::get_time() + 0.5f;
        mLastAlpha = label->finalAlpha;
    }
    else
        Cleanup();
}

// ---- The scrolling pivot ----------------------------------------------------------------------

void UIInput::SetPivotToLeft()
{
    // Only the horizontal part is replaced; the vertical part comes from the original pivot, so
    // the line does not jump up or down.
    const OrmelEngine::Vector2 po = VEXAMath::GetPivotOffset(mPivot);
    label->set_pivot(VEXAMath::GetPivot(OrmelEngine::Vector2{0.0f, po.y}));
}

void UIInput::SetPivotToRight()
{
    const OrmelEngine::Vector2 po = VEXAMath::GetPivotOffset(mPivot);
    label->set_pivot(VEXAMath::GetPivot(OrmelEngine::Vector2{1.0f, po.y}));
}

// Undoes the scrolling pivots. The comparison skips the assignment when the label already has its
// original pivot, which is the usual case in UpdateLabel.
void UIInput::RestoreLabelPivot()
{
    if (OrmelEngine::Object::op_Implicit(label) && label->get_pivot() != mPivot)
        label->set_pivot(mPivot);
}

BREVIX_DEFINE_CLASS(UIInput, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIInput", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIInput;
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Input Field"}, {}, {}, {}});
    // The static fields are registered apart from the instance fields because they belong to the
    // class as a whole and are reset in cctor.
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddStaticField("selection", &Self::selection, kFieldPublic);
    d.AddStaticField("mDrawStart", &Self::mDrawStart, kFieldFamily);
    d.AddStaticField("mLastIME", &Self::mLastIME, kFieldFamily);
    d.AddStaticField("mKeyboard", &Self::mKeyboard, kFieldFamily);
    d.AddStaticField("mWaitForKeyboard", &Self::mWaitForKeyboard, kFieldFamily);
    d.AddField("label", &Self::label);
    d.AddField("inputType", &Self::inputType);
    d.AddField("onReturnKey", &Self::onReturnKey);
    d.AddField("keyboardType", &Self::keyboardType);
    d.AddField("hideInput", &Self::hideInput);
    d.AddField("validation", &Self::validation);
    d.AddField("characterLimit", &Self::characterLimit);
    d.AddField("savedAs", &Self::savedAs);
    d.AddField("selectOnTab", &Self::selectOnTab);
    d.AddField("activeTextColor", &Self::activeTextColor);
    d.AddField("caretColor", &Self::caretColor);
    d.AddField("selectionColor", &Self::selectionColor);
    d.AddField("onSubmit", &Self::onSubmit);
    d.AddField("onChange", &Self::onChange);
    d.AddField("onValidate", &Self::onValidate, kFieldPublic | kFieldNotSerialized);
    // Stored with the scene, hidden from the inspector.
    OrmelEngine::Serialization::StoredField(d.AddField("mValue", &Self::mValue, kFieldFamily))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    // From here on the fields hold run-time state and are left out of the stored data; Init and
    // the selection rebuild them.
    d.AddField("mDefaultText", &Self::mDefaultText, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDefaultColor", &Self::mDefaultColor, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDoInit", &Self::mDoInit, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPivot", &Self::mPivot, kFieldFamily | kFieldNotSerialized);
    d.AddField("mLoadSavedValue", &Self::mLoadSavedValue, kFieldFamily | kFieldNotSerialized);
    d.AddField("mSelectionStart", &Self::mSelectionStart, kFieldFamily | kFieldNotSerialized);
    d.AddField("mSelectionEnd", &Self::mSelectionEnd, kFieldFamily | kFieldNotSerialized);
    d.AddField("mHighlight", &Self::mHighlight, kFieldFamily | kFieldNotSerialized);
    d.AddField("mCaret", &Self::mCaret, kFieldFamily | kFieldNotSerialized);
    d.AddField("mBlankTex", &Self::mBlankTex, kFieldFamily | kFieldNotSerialized);
    d.AddField("mNextBlink", &Self::mNextBlink, kFieldFamily | kFieldNotSerialized);
    d.AddField("mLastAlpha", &Self::mLastAlpha, kFieldFamily | kFieldNotSerialized);
    d.AddField("mCached", &Self::mCached, kFieldFamily | kFieldNotSerialized);
    d.AddField("mSelectMe", &Self::mSelectMe, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_value>("get_value", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_value>("set_value", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_text>("get_text", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_text>("set_text", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_defaultText>("get_defaultText", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_defaultText>("set_defaultText", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_isSelected>("get_isSelected", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_isSelected>("set_isSelected", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_selected>("get_selected", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_selected>("set_selected", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_inputShouldBeHidden>("get_inputShouldBeHidden", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::get_cursorPosition>("get_cursorPosition", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_cursorPosition>("set_cursorPosition", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_selectionStart>("get_selectionStart", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_selectionStart>("set_selectionStart", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_selectionEnd>("get_selectionEnd", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_selectionEnd>("set_selectionEnd", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_caret>("get_caret", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Init>("Init", kMethodFamily);
    d.AddMethod<&Self::LoadValue>("LoadValue", kMethodPublic);
    d.AddMethod<&Self::SaveValue>("SaveValue", kMethodPublic);
    d.AddMethod<&Self::SaveToPlayerPrefs>("SaveToPlayerPrefs", kMethodFamily, {"val"});
    // Validate exists for a whole text and for a single character, so a cast picks the overload
    // for each registration.
    d.AddMethod<static_cast<brevix::String* (Self::*)(brevix::String*)>(&Self::Validate)>("Validate", kMethodPublic,
                                                                                        {"val"});
    d.AddMethod<static_cast<char16_t (Self::*)(brevix::String*, int32_t, char16_t)>(&Self::Validate)>(
        "Validate", kMethodFamily, {"text", "pos", "ch"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"isSelected"});
    d.AddMethod<&Self::OnSelectEvent>("OnSelectEvent", kMethodFamily);
    d.AddMethod<&Self::OnDeselectEvent>("OnDeselectEvent", kMethodFamily);
    d.AddMethod<&Self::Update>("Update", kMethodFamily);
    d.AddMethod<&Self::OnGUI>("OnGUI", kMethodFamily);
    d.AddMethod<&Self::ProcessEvent>("ProcessEvent", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"ev"});
    d.AddMethod<&Self::Insert>("Insert", kVirtual, {"text"});
    d.AddMethod<&Self::DoBackspace>("DoBackspace", kMethodFamily);
    d.AddMethod<&Self::GetLeftText>("GetLeftText", kMethodFamily);
    d.AddMethod<&Self::GetRightText>("GetRightText", kMethodFamily);
    d.AddMethod<&Self::GetSelection>("GetSelection", kMethodFamily);
    d.AddMethod<&Self::GetCharUnderMouse>("GetCharUnderMouse", kMethodFamily);
    d.AddMethod<&Self::OnPress>("OnPress", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"isPressed"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"delta"});
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Cleanup>("Cleanup", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::Submit>("Submit", kMethodPublic);
    d.AddMethod<&Self::UpdateLabel>("UpdateLabel", kMethodPublic);
    d.AddMethod<&Self::SetPivotToLeft>("SetPivotToLeft", kMethodFamily);
    d.AddMethod<&Self::SetPivotToRight>("SetPivotToRight", kMethodFamily);
    d.AddMethod<&Self::RestoreLabelPivot>("RestoreLabelPivot", kMethodFamily);
    d.AddMethod<&Self::ExecuteOnChange>("ExecuteOnChange", kMethodFamily);
    d.AddMethod<&Self::RemoveFocus>("RemoveFocus", kMethodPublic);
}

BREVIX_DEFINE_DELEGATE(UIInput::OnValidate, kGameImage, "", "UIInput+OnValidate")
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIInputInputType, Game::kGameImage, "", "UIInput+InputType")
{
    BREVIX_ENUM_VALUE(Game::UIInputInputType, Standard);
    BREVIX_ENUM_VALUE(Game::UIInputInputType, AutoCorrect);
    BREVIX_ENUM_VALUE(Game::UIInputInputType, Password);
}

BREVIX_DEFINE_ENUM(Game::UIInputValidation, Game::kGameImage, "", "UIInput+Validation")
{
    BREVIX_ENUM_VALUE(Game::UIInputValidation, None);
    BREVIX_ENUM_VALUE(Game::UIInputValidation, Integer);
    BREVIX_ENUM_VALUE(Game::UIInputValidation, Float);
    BREVIX_ENUM_VALUE(Game::UIInputValidation, Alphanumeric);
    BREVIX_ENUM_VALUE(Game::UIInputValidation, Username);
    BREVIX_ENUM_VALUE(Game::UIInputValidation, Name);
}

// Update casts these values straight to the engine's keyboard type, so the numbers must stay in
// step with that enum.
BREVIX_DEFINE_ENUM(Game::UIInputKeyboardType, Game::kGameImage, "", "UIInput+KeyboardType")
{
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, Default);
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, ASCIICapable);
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, NumbersAndPunctuation);
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, URL);
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, NumberPad);
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, PhonePad);
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, NamePhonePad);
    BREVIX_ENUM_VALUE(Game::UIInputKeyboardType, EmailAddress);
}

// Default leaves the choice between a new line and a submission to ProcessEvent, which looks at
// the label and the validation; the other two settle it.
BREVIX_DEFINE_ENUM(Game::UIInputOnReturnKey, Game::kGameImage, "", "UIInput+OnReturnKey")
{
    BREVIX_ENUM_VALUE(Game::UIInputOnReturnKey, Default);
    BREVIX_ENUM_VALUE(Game::UIInputOnReturnKey, Submit);
    BREVIX_ENUM_VALUE(Game::UIInputOnReturnKey, NewLine);
}
