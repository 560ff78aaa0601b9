/*
 * Runs a text box: it turns key events or a touch keyboard's text into edits of m_Text, keeps the
 * caret and selection, and raises the value-changed and end-edit events. Without a touch keyboard,
 * OnUpdateSelected takes key-downs off the event queue and KeyPressed edits in place; with one,
 * LateUpdate filters the keyboard's text into m_Text. ActivateInputField mostly just sets a flag,
 * and the next LateUpdate starts the session, which DeactivateInputField ends. m_CaretPosition and
 * m_CaretSelectPosition are the two ends of the selection, in either order, and are equal when
 * nothing is selected. The last part registers the class, its events and its enums with the script
 * runtime.
 */
#include "scriptapi/ui/InputField.h"

#include <algorithm>
#include <string>

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Char.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/IMGUI/TextEditor.h"
#include "scriptapi/ui/SetPropertyUtility.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"

namespace OrmelEngine::UI
{
namespace inputfieldfile
{
// Accepted by the e-mail validation besides plain letters and digits; '@' and '.' are missing here
// because Validate puts its own conditions on them.
constexpr char16_t kEmailSpecialCharacters[] = u"!#$%&'*+-/=?^_`{|}~";
// Compared with an event's raw type in OnUpdateSelected; events of another raw type are dropped
// there.
constexpr int32_t kKeyDown = 4;

brevix::String* Make(std::u16string_view text)
{
    return brevix::NewString(text);
}

bool Holds(brevix::String* s, char16_t c)
{
    return InputField::ViewOf(s).find(c) != std::u16string_view::npos;
}

// The character at the index clamped into the text, or the stand-in for an empty text.
char16_t ClampedAt(brevix::String* s, int32_t index, char16_t empty)
{
    std::u16string_view text = InputField::ViewOf(s);
    if (text.empty())
        return empty;
    return text[(size_t)std::clamp(index, 0, (int32_t)text.size() - 1)];
}

// ASCII ranges only, so an accented letter is refused here although Char::IsLetter may accept it.
bool IsPlainAlphanumeric(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Stores the value and reports whether it differed, so that the setters run their side effects on
// a real change only.
template <class T>
bool SetStruct(T& current, T value)
{
    if (current == value)
        return false;
    current = value;
    return true;
}

// Decides in KeyPressed whether Command or Control is the shortcut modifier.
bool IsAppleDesktop(RuntimePlatform platform)
{
    return platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::OSXPlayer ||
           platform == RuntimePlatform::OSXWebPlayer;
}
} // namespace inputfieldfile

// Static, so one keyboard reference is shared by every input field. It is set when a session
// starts on a touch platform and cleared when the session ends.
TouchScreenKeyboard* InputField::m_Keyboard;
// The characters that end a word for the Ctrl+arrow moves.
brevix::Array<char16_t>* InputField::kSeparators;

void InputField::cctor()
{
    kSeparators = brevix::NewArray<char16_t>(3);
    (*kSeparators)[0] = u' ';
    (*kSeparators)[1] = u'.';
    (*kSeparators)[2] = u',';
}

void InputField::ctor()
{
    m_AsteriskChar = u'*';
    m_KeyboardType = TouchScreenKeyboardType::Default;
    m_EndEdit = brevix::New<SubmitEvent>();
    m_EndEdit->ctor();
    m_OnValueChange = brevix::New<OnChangeEvent>();
    m_OnValueChange->ctor();
    // Byte components scaled to the 0 to 1 range: 168/255 is about 0.66, and the alpha 192/255
    // about 0.75, so the selection is drawn partly transparent.
    m_SelectionColor = Color{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    m_Text = brevix::EmptyString();
    m_CaretBlinkRate = 1.7f;
    m_Vbo = VertexList::Create();
    m_OriginalText = brevix::EmptyString();
    // One event object is kept and refilled by each PopEvent, so the key loop allocates none of
    // its own.
    m_ProcessingEvent = brevix::New<Event>();
    m_ProcessingEvent->ctor();
    // The base constructor runs last, so whatever it calls finds this class's fields already
    // filled.
    Selectable::ctor();
}

// ---- Properties ------------------------------------------------------------------------------

brevix::String* InputField::get_text()
{
    // While the touch keyboard is open its text is ahead of m_Text, which catches up in
    // LateUpdate. Readers get the newer one.
    if (m_Keyboard != nullptr && m_Keyboard->get_active() && !InPlaceEditing())
        return m_Keyboard->get_text();
    return m_Text;
}

void InputField::set_text(brevix::String* value)
{
    // Setting the text already shown raises no event and leaves the caret alone.
    if (brevix::Strings::Equals(get_text(), value))
        return;
    m_Text = brevix::NotNull(value);
    // The keyboard is brought in line before the event goes out, because SendOnValueChanged reads
    // get_text, which answers from an active keyboard.
    if (m_Keyboard != nullptr)
        m_Keyboard->set_text(m_Text);
    // A caret beyond the new end drops to it and takes the selection with it: with the caret at 5
    // in "hello", setting "hi" puts both ends at 2.
    if (m_CaretPosition > m_Text->length)
        m_CaretPosition = m_CaretSelectPosition = m_Text->length;
    SendOnValueChangedAndUpdateLabel();
}

// The stored flag counts on the three handheld platforms listed; elsewhere the answer is true
// whatever was stored.
bool InputField::get_shouldHideMobileInput()
{
    switch (Application::get_platform())
    {
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
    case RuntimePlatform::BlackBerryPlayer:
        return m_HideMobileInput;
    default:
        return true;
    }
}

void InputField::set_caretBlinkRate(float value)
{
    // SetStruct stands first so that the rate is stored in any case; the blinking is restarted
    // only during an editing session.
    if (inputfieldfile::SetStruct(m_CaretBlinkRate, value) && m_AllowInput)
        SetCaretActive();
}

void InputField::set_textComponent(Text* value)
{
    if (!OrmelEngine::Object::op_Equality(m_TextComponent, value))
        m_TextComponent = value;
}

void InputField::set_placeholder(Graphic* value)
{
    if (!OrmelEngine::Object::op_Equality(m_Placeholder, value))
        m_Placeholder = value;
}

void InputField::set_selectionColor(Color value)
{
    SetPropertyUtility::SetColor(m_SelectionColor, value);
}

void InputField::set_contentType(ContentType value)
{
    if (inputfieldfile::SetStruct(m_ContentType, value))
        EnforceContentType();
}

void InputField::set_lineType(LineType value)
{
    // The Standard and Autocorrected presets leave the line type open, so either survives a change
    // of it. The other presets force a single line, and the field then becomes Custom.
    if (inputfieldfile::SetStruct(m_LineType, value))
        SetToCustomIfContentTypeIsNot(ContentType::Standard, ContentType::Autocorrected);
}

// The input type, like the keyboard type and the character validation below, is fixed by every
// preset, so changing one by hand turns the content type into Custom.
void InputField::set_inputType(InputType value)
{
    if (inputfieldfile::SetStruct(m_InputType, value))
        SetToCustom();
}

void InputField::set_keyboardType(TouchScreenKeyboardType value)
{
    if (inputfieldfile::SetStruct(m_KeyboardType, value))
        SetToCustom();
}

void InputField::set_characterValidation(CharacterValidation value)
{
    if (inputfieldfile::SetStruct(m_CharacterValidation, value))
        SetToCustom();
}

// Counts the text still being composed in the input method as if it stood before the caret: a
// stored position of 3 with 2 composed characters reads as 5. Code that indexes into the text
// clamps first or uses the stored field.
int32_t InputField::get_caretPosition()
{
    return m_CaretPosition + InputField::ViewOf(Input::get_compositionString()).size();
}

void InputField::set_caretPosition(int32_t value)
{
    // Stored first, then clamped in place, so callers may pass a position outside the text: in a
    // four-character text -1 becomes 0 and 9 becomes 4. MoveLeft and MoveRight rely on this at the
    // ends.
    m_CaretPosition = value;
    ClampPos(m_CaretPosition);
}

int32_t InputField::get_caretSelectPos()
{
    return m_CaretSelectPosition + InputField::ViewOf(Input::get_compositionString()).size();
}

void InputField::set_caretSelectPos(int32_t value)
{
    m_CaretSelectPosition = value;
    ClampPos(m_CaretSelectPosition);
}

// Created on first use and kept from then on.
TextGenerator* InputField::get_cachedInputTextGenerator()
{
    if (m_InputTextCache == nullptr)
        m_InputTextCache = TextGenerator::Create();
    return m_InputTextCache;
}

// Takes a reference so that it can correct the caret fields as well as local copies. The upper
// bound is the text's length, not the last index, because the caret may stand after the last
// character.
void InputField::ClampPos(int32_t& pos)
{
    const int32_t length = (int32_t)InputField::ViewOf(get_text()).size();
    pos = std::clamp(pos, 0, length);
}

// ---- Content types and validation -----------------------------------------------------------------

void InputField::EnforceContentType()
{
    // One row per preset, so that all the dependent settings change together.
    struct Setting
    {
        // True forces a single line; false leaves the present line type as it is.
        bool singleLine;
        InputType input;
        TouchScreenKeyboardType keyboard;
        CharacterValidation validation;
    };
    using K = TouchScreenKeyboardType;
    using V = CharacterValidation;
    Setting setting{};
    switch (m_ContentType)
    {
    case ContentType::Standard: setting = {false, InputType::Standard, K::Default, V::None}; break;
    case ContentType::Autocorrected: setting = {false, InputType::AutoCorrect, K::Default, V::None}; break;
    case ContentType::IntegerNumber: setting = {true, InputType::Standard, K::NumberPad, V::Integer}; break;
    case ContentType::DecimalNumber: setting = {true, InputType::Standard, K::NumbersAndPunctuation, V::Decimal}; break;
    case ContentType::Alphanumeric: setting = {true, InputType::Standard, K::ASCIICapable, V::Alphanumeric}; break;
    case ContentType::Name: setting = {true, InputType::Standard, K::Default, V::Name}; break;
    case ContentType::EmailAddress: setting = {true, InputType::Standard, K::EmailAddress, V::EmailAddress}; break;
    case ContentType::Password: setting = {true, InputType::Password, K::Default, V::None}; break;
    // Digits as for IntegerNumber, but with the Password input type, which also keeps the text
    // from being copied.
    case ContentType::Pin: setting = {true, InputType::Password, K::NumberPad, V::Integer}; break;
    // Custom has no preset: it returns before anything is written, and the settings chosen by hand
    // stay.
    default: return;
    }
    if (setting.singleLine)
        m_LineType = LineType::SingleLine;
    // The fields are written directly. Going through the setters would call SetToCustom and lose
    // the content type being applied.
    m_InputType = setting.input;
    m_KeyboardType = setting.keyboard;
    m_CharacterValidation = setting.validation;
}

void InputField::SetToCustomIfContentTypeIsNot(ContentType a, ContentType b)
{
    if (m_ContentType != a && m_ContentType != b)
        SetToCustom();
}

// Changes the label of the configuration only; the individual settings keep their values.
void InputField::SetToCustom()
{
    if (m_ContentType != ContentType::Custom)
        m_ContentType = ContentType::Custom;
}

// Returns the character to insert, perhaps with its case changed, or 0 to refuse it. The position
// is where the character would go; the text itself is never altered here.
char16_t InputField::Validate(brevix::String* text, int32_t pos, char16_t ch)
{
    using inputfieldfile::ClampedAt;
    using inputfieldfile::Holds;
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
        return ch;
    const std::u16string_view view = InputField::ViewOf(text);
    switch (m_CharacterValidation)
    {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal:
        // Nothing may go in front of a leading minus: with "-5" and the caret at 0, a '7' or a
        // second '-' is refused.
        if (pos == 0 && !view.empty() && view[0] == u'-')
            return 0;
        if (ch >= u'0' && ch <= u'9')
            return ch;
        // A minus is taken at the very start only.
        if (ch == u'-' && pos == 0)
            return ch;
        // One decimal point per text, and none for Integer: after "1.5" another '.' is refused.
        if (ch == u'.' && m_CharacterValidation == CharacterValidation::Decimal && !Holds(text, u'.'))
            return ch;
        return 0;
    case CharacterValidation::Alphanumeric:
        return inputfieldfile::IsPlainAlphanumeric(ch) ? ch : 0;
    case CharacterValidation::Name:
    {
        // At the end of the text both look-ups clamp to the final character: for "Anna" and
        // position 4, last is 'a'. An empty text gives a space for last, so that the first letter
        // counts as the start of a word.
        const char16_t last = ClampedAt(text, pos, u' ');
        const char16_t next = ClampedAt(text, pos + 1, u'\n');
        if (brevix::Char::IsLetter(ch))
        {
            // A letter after a space starts a word: 'b' typed after "Anna " becomes 'B'.
            if (brevix::Char::IsLower(ch) && last == u' ')
                return brevix::Char::ToUpper(ch);
            // Inside a word capitals are lowered. After an apostrophe the case is left as typed,
            // so both "O'B" and "O'b" can be entered.
            if (brevix::Char::IsUpper(ch) && last != u' ' && last != u'\'')
                return brevix::Char::ToLower(ch);
            return ch;
        }
        // A single apostrophe is allowed in the whole text, and not at the start of a word.
        if (ch == u'\'')
            return last != u' ' && last != u'\'' && next != u'\'' && !Holds(text, u'\'') ? ch : 0;
        // Refuses a leading space and a second space in a row: after "Anna " another space gives
        // 0.
        if (ch == u' ')
            return last != u' ' && last != u'\'' && next != u' ' && next != u'\'' ? ch : 0;
        return 0;
    }
    case CharacterValidation::EmailAddress:
    {
        if (inputfieldfile::IsPlainAlphanumeric(ch))
            return ch;
        // A second '@' is refused.
        if (ch == u'@' && !Holds(text, u'@'))
            return ch;
        // The view is built from a pointer and stops before the array's closing zero, so a
        // character of 0 does not match.
        if (std::u16string_view(inputfieldfile::kEmailSpecialCharacters).find(ch) != std::u16string_view::npos)
            return ch;
        if (ch == u'.')
        {
            const char16_t last = ClampedAt(text, pos, u' ');
            const char16_t next = ClampedAt(text, pos + 1, u'\n');
            // Keeps two dots from standing side by side: after "a." another '.' is refused.
            return last != u'.' && next != u'.' ? ch : 0;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// ---- Editing --------------------------------------------------------------------------------------

bool InputField::InPlaceEditing()
{
    // True where no touch keyboard is supported. The class then edits the text itself; otherwise
    // the keyboard owns the editing and Append does nothing.
    return !TouchScreenKeyboard::get_isSupported();
}

void InputField::Append(brevix::String* input)
{
    if (!InPlaceEditing())
        return;
    // The loop walks its own copy, so it does not depend on the script string while Append runs
    // callbacks and creates new strings.
    const std::u16string characters(InputField::ViewOf(input));
    // Control characters below the space are left out, line breaks and tabs included: pasting "a",
    // a newline and "b" inserts "ab".
    for (char16_t c : characters)
        if (c >= u' ')
            Append(c);
}

void InputField::Append(char16_t input)
{
    if (!InPlaceEditing())
        return;
    // A custom validator takes the place of the built-in validation; the two are not combined.
    // Either may swap the character for another or return 0 to refuse it.
    if (m_OnValidateInput != nullptr)
        input = m_OnValidateInput->Invoke(get_text(), get_caretPosition(), input);
    else if (m_CharacterValidation != CharacterValidation::None)
        input = Validate(get_text(), get_caretPosition(), input);
    if (input == 0)
        return;
    Insert(input);
}

void InputField::Insert(char16_t c)
{
    // The selection goes first, so the limit is measured on what remains: with a limit of 5 and
    // "ell" selected in "hello", typing 'x' leaves "ho" and then gives "hxo".
    Delete();
    std::u16string text(InputField::ViewOf(get_text()));
    if (m_CharacterLimit > 0 && (int32_t)text.size() >= m_CharacterLimit)
        return;
    // The stored position is used as an iterator offset below, which must lie within the text.
    ClampPos(m_CaretPosition);
    text.insert(text.begin() + m_CaretPosition, c);
    m_Text = inputfieldfile::Make(text);
    // Worked out once, before either setter runs, so that both ends land on the same place and
    // nothing is left selected.
    const int32_t next = get_caretPosition() + 1;
    set_caretSelectPos(next);
    set_caretPosition(next);
    // The label is not refreshed here. OnUpdateSelected does that once after its whole batch of
    // keys.
    SendOnValueChanged();
}

bool InputField::IsValidChar(char16_t c)
{
    // 127 is the ASCII delete code, a control character and not text.
    if (c == 127)
        return false;
    // Tab and newline pass without asking the font, since they need no glyph. Everything else
    // requires a text component whose font has the character.
    if (c == u'\t' || c == u'\n')
        return true;
    return OrmelEngine::Object::op_Implicit(m_TextComponent) &&
           brevix::NotNull(m_TextComponent->get_font())->HasCharacter(c);
}

// Removes the selected text and leaves the caret where it began. No event is raised and the label
// is not refreshed; those are left to the callers.
void InputField::Delete()
{
    if (get_caretPosition() == get_caretSelectPos())
        return;
    ClampPos(m_CaretPosition);
    ClampPos(m_CaretSelectPosition);
    std::u16string text(InputField::ViewOf(get_text()));
    // The selection may have been made in either direction, so the ends are ordered before
    // erasing.
    const int32_t from = std::min(m_CaretPosition, m_CaretSelectPosition);
    const int32_t to = std::max(m_CaretPosition, m_CaretSelectPosition);
    text.erase((size_t)from, (size_t)(to - from));
    m_Text = inputfieldfile::Make(text);
    // Both ends collapse onto the smaller one: in "hello" with the caret at 4 and the selection
    // end at 1, the text becomes "ho" and both ends stand at 1.
    if (get_caretPosition() < get_caretSelectPos())
        set_caretSelectPos(get_caretPosition());
    else
        set_caretPosition(get_caretSelectPos());
}

void InputField::Backspace()
{
    // With a selection, the key removes just that and no further character.
    if (get_hasSelection())
    {
        Delete();
        SendOnValueChangedAndUpdateLabel();
        return;
    }
    ClampPos(m_CaretPosition);
    // At the start of the text there is nothing to remove, and no event is raised.
    if (m_CaretPosition <= 0)
        return;
    std::u16string text(InputField::ViewOf(get_text()));
    text.erase((size_t)(m_CaretPosition - 1), 1);
    m_Text = inputfieldfile::Make(text);
    // Both ends move back with the removed character: in "abc" with the caret at 2, 'b' goes and
    // the caret stands at 1.
    const int32_t previous = m_CaretPosition - 1;
    set_caretSelectPos(previous);
    set_caretPosition(previous);
    SendOnValueChangedAndUpdateLabel();
}

void InputField::ForwardSpace()
{
    if (get_hasSelection())
    {
        Delete();
        SendOnValueChangedAndUpdateLabel();
        return;
    }
    // The caret keeps its index, because the text after it moves up: in "abc" at 1, 'b' is erased
    // and the caret then stands before 'c'.
    ClampPos(m_CaretPosition);
    std::u16string text(InputField::ViewOf(get_text()));
    if (m_CaretPosition >= (int32_t)text.size())
        return;
    text.erase((size_t)m_CaretPosition, 1);
    m_Text = inputfieldfile::Make(text);
    SendOnValueChangedAndUpdateLabel();
}

brevix::String* InputField::GetSelectedString()
{
    if (!get_hasSelection())
        return brevix::EmptyString();
    // Local copies are clamped and swapped, so reading the selection does not alter the caret or
    // its direction.
    int32_t from = get_caretPosition(), to = get_caretSelectPos();
    ClampPos(from);
    ClampPos(to);
    if (from > to)
        std::swap(from, to);
    return inputfieldfile::Make(InputField::ViewOf(get_text()).substr((size_t)from, (size_t)(to - from)));
}

brevix::String* InputField::get_clipboard()
{
    auto* editor = brevix::New<TextEditor>();
    editor->ctor();
    editor->Paste();
    // A paste that leaves the editor without content or text comes back as the empty string.
    return editor->content != nullptr && editor->content->get_text() != nullptr ? editor->content->get_text()
                                                                                : brevix::EmptyString();
}

void InputField::set_clipboard(brevix::String* value)
{
    auto* editor = brevix::New<TextEditor>();
    editor->ctor();
    // The order matters: the text has to be in the editor and fully selected by the time Copy
    // runs.
    brevix::NotNull(editor->content)->set_text(value);
    editor->OnFocus();
    editor->SelectAll();
    editor->Copy();
}

void InputField::MoveLeft(bool shift, bool ctrl)
{
    // A plain arrow key with a selection only drops the selection and stays at its left end: with
    // 1 to 4 selected, the caret goes to 1, not 0.
    if (get_hasSelection() && !shift)
    {
        const int32_t smaller = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(smaller);
        set_caretPosition(smaller);
        return;
    }
    // The selection end is what moves. With Shift the caret stays behind as the anchor; without it
    // the caret is brought along, so nothing is selected. A result of -1 at the start is clamped
    // by the setter.
    const int32_t position = ctrl ? FindtPrevWordBegin() : get_caretSelectPos() - 1;
    set_caretSelectPos(position);
    if (!shift)
        set_caretPosition(get_caretSelectPos());
}

void InputField::MoveRight(bool shift, bool ctrl)
{
    // The mirror of MoveLeft: the selection collapses to its right end and the key moves no
    // further.
    if (get_hasSelection() && !shift)
    {
        const int32_t larger = std::max(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(larger);
        set_caretPosition(larger);
        return;
    }
    const int32_t position = ctrl ? FindtNextWordBegin() : get_caretSelectPos() + 1;
    set_caretSelectPos(position);
    if (!shift)
        set_caretPosition(get_caretSelectPos());
}

int32_t InputField::FindtPrevWordBegin()
{
    const std::u16string_view text = InputField::ViewOf(get_text());
    // The character just before the position may be the separator ending the previous word, so the
    // search starts one earlier. In "one two" position 7 searches from 5 and finds the space at 3,
    // giving 4; from 4 it finds none and gives 0.
    const int32_t from = get_caretSelectPos() - 2;
    if (from < 0)
        return 0;
    // The position includes composed text and can lie past the end of the text, hence the cap on
    // the start index.
    for (int32_t i = std::min(from, (int32_t)text.size() - 1); i >= 0; --i)
        for (char16_t separator : *kSeparators)
            if (text[(size_t)i] == separator)
                return i + 1;
    return 0;
}

int32_t InputField::FindtNextWordBegin()
{
    const std::u16string_view text = InputField::ViewOf(get_text());
    // Returns the place after the next separator: in "one two" position 0 finds the space at 3 and
    // gives 4. From 4 no separator follows, and the end, 7, is returned.
    const int32_t from = get_caretSelectPos() + 1;
    if (from >= (int32_t)text.size())
        return (int32_t)text.size();
    for (int32_t i = from; i < (int32_t)text.size(); ++i)
        for (char16_t separator : *kSeparators)
            if (text[(size_t)i] == separator)
                return i + 1;
    return (int32_t)text.size();
}

void InputField::MoveUp(bool shift, bool goToFirstChar)
{
    // Unlike MoveLeft, this goes on after dropping the selection: the line move starts from its
    // upper end.
    if (get_hasSelection() && !shift)
    {
        const int32_t smaller = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(smaller);
        set_caretPosition(smaller);
    }
    // In a single-line field, up goes to the start of the text.
    const int32_t position = get_multiLine() ? LineUpCharacterPosition(get_caretSelectPos(), goToFirstChar) : 0;
    if (shift)
        set_caretSelectPos(position);
    else
    {
        set_caretSelectPos(position);
        set_caretPosition(position);
    }
}

void InputField::MoveDown(bool shift, bool goToLastChar)
{
    if (get_hasSelection() && !shift)
    {
        const int32_t larger = std::max(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(larger);
        set_caretPosition(larger);
    }
    // In a single-line field, down goes to the end of the text.
    const int32_t position = get_multiLine() ? LineDownCharacterPosition(get_caretSelectPos(), goToLastChar)
                                             : (int32_t)InputField::ViewOf(get_text()).size();
    if (shift)
        set_caretSelectPos(position);
    else
    {
        set_caretSelectPos(position);
        set_caretPosition(position);
    }
}

void InputField::MoveTextStart(bool shift)
{
    // With Shift only the selection end moves, which selects everything between the caret and the
    // start.
    if (shift)
        set_caretSelectPos(0);
    else
    {
        set_caretPosition(0);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift)
{
    const int32_t length = (int32_t)InputField::ViewOf(get_text()).size();
    if (shift)
        set_caretSelectPos(length);
    else
    {
        set_caretPosition(length);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

// Leaves the caret at the end and the selection end at 0, a backward selection; Delete and
// GetSelectedString order the two ends themselves.
void InputField::SelectAll()
{
    set_caretPosition((int32_t)InputField::ViewOf(get_text()).size());
    set_caretSelectPos(0);
}

// Handles one key-down: commands return from inside the switch, and whatever breaks out of it is
// treated as typed text below. Finish tells the caller to end the session.
InputField::EditState InputField::KeyPressed(Event* evt)
{
    brevix::NotNull(evt);
    const EventModifiers modifiers = evt->get_modifiers();
    const EventModifiers ctrlModifier =
        inputfieldfile::IsAppleDesktop(Application::get_platform()) ? EventModifiers::Command : EventModifiers::Control;
    // Single bits are tested, so the shortcuts also work while other modifiers are held.
    const bool ctrl = ((int32_t)modifiers & (int32_t)ctrlModifier) != 0;
    const bool shift = ((int32_t)modifiers & (int32_t)EventModifiers::Shift) != 0;
    switch (evt->get_keyCode())
    {
    case KeyCode::Backspace: Backspace(); return EditState::Continue;
    case KeyCode::Delete: ForwardSpace(); return EditState::Continue;
    case KeyCode::Home: MoveTextStart(shift); return EditState::Continue;
    case KeyCode::End: MoveTextEnd(shift); return EditState::Continue;
    case KeyCode::A:
        if (ctrl)
        {
            SelectAll();
            return EditState::Continue;
        }
        // Without the modifier the key is an ordinary letter and goes on to the character handling
        // below, as for C, V and X.
        break;
    case KeyCode::C:
        if (ctrl)
        {
            // A password never reaches the copy buffer.
            if (m_InputType != InputType::Password)
                set_clipboard(GetSelectedString());
            return EditState::Continue;
        }
        break;
    case KeyCode::V:
        if (ctrl)
        {
            // Pasted text goes through Append, so each character meets the same validation and
            // length limit as a typed one.
            Append(get_clipboard());
            return EditState::Continue;
        }
        break;
    case KeyCode::X:
        if (ctrl)
        {
            // In a password field cutting still deletes the selection, but nothing is put on the
            // clipboard.
            if (m_InputType != InputType::Password)
                set_clipboard(GetSelectedString());
            Delete();
            SendOnValueChangedAndUpdateLabel();
            return EditState::Continue;
        }
        break;
    case KeyCode::LeftArrow: MoveLeft(shift, ctrl); return EditState::Continue;
    case KeyCode::RightArrow: MoveRight(shift, ctrl); return EditState::Continue;
    case KeyCode::UpArrow: MoveUp(shift); return EditState::Continue;
    case KeyCode::DownArrow: MoveDown(shift); return EditState::Continue;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
        // Only MultiLineNewline takes the key as a line break; the other line types end the
        // session with it.
        if (m_LineType != LineType::MultiLineNewline)
            return EditState::Finish;
        break;
    // The flag must be set before Finish is returned, since DeactivateInputField reads it to bring
    // the original text back.
    case KeyCode::Escape: m_WasCanceled = true; return EditState::Finish;
    default: break;
    }
    char16_t c = evt->get_character();
    // A tab is swallowed in a single-line field, though IsValidChar would let it through.
    if (!get_multiLine() && c == u'\t')
        return EditState::Continue;
    // Codes 3 (end of text) and 13 (carriage return) are stored as a newline, so the text has one
    // kind of line break.
    if (c == 3 || c == 13)
        c = u'\n';
    if (IsValidChar(c))
        Append(c);
    // While the input method is composing, a key may carry no character; the label still has to
    // show the composed text.
    if (c == 0 && !InputField::ViewOf(Input::get_compositionString()).empty())
        UpdateLabel();
    return EditState::Continue;
}

void InputField::SendOnValueChanged()
{
    if (m_OnValueChange != nullptr)
        m_OnValueChange->Invoke(get_text());
}

void InputField::SendOnValueChangedAndUpdateLabel()
{
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::SendOnSubmit()
{
    if (m_EndEdit != nullptr)
        m_EndEdit->Invoke(m_Text);
}

// ---- Activation -----------------------------------------------------------------------------------

void InputField::ActivateInputField()
{
    // Editing needs a text component with a font on an active, interactable object; otherwise the
    // request is dropped.
    if (!OrmelEngine::Object::op_Implicit(m_TextComponent) ||
        !OrmelEngine::Object::op_Implicit(m_TextComponent->get_font()) || !CallIsActive() || !CallIsInteractable())
        return;
    // The session is still open but its keyboard was closed: it is shown again with the current
    // text. Nothing restarts, so m_OriginalText keeps the text from the start of the session for a
    // cancel.
    if (m_AllowInput && m_Keyboard != nullptr && !m_Keyboard->get_active())
    {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text);
        return;
    }
    // The session itself starts in the next LateUpdate, not inside the caller's event.
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal()
{
    // The field makes itself the selected object, if it is not already, before it starts to take
    // input.
    EventSystems::EventSystem* system = EventSystems::EventSystem::get_current();
    if (system != nullptr && !OrmelEngine::Object::op_Equality(system->get_currentSelectedGameObject(), get_gameObject()))
        system->SetSelectedGameObject(get_gameObject());
    if (TouchScreenKeyboard::get_isSupported())
    {
        if (Input::get_touchSupported())
            TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        // The third argument is true for the AutoCorrect input type alone; a password field passes
        // false there and adds a final true.
        m_Keyboard = m_InputType == InputType::Password
                         ? TouchScreenKeyboard::Open(m_Text, m_KeyboardType, false, get_multiLine(), true)
                         : TouchScreenKeyboard::Open(m_Text, m_KeyboardType, m_InputType == InputType::AutoCorrect,
                                                     get_multiLine());
    }
    else
    {
        // The input method is switched on for the session; DeactivateInputField sets it back to
        // Auto.
        Input::set_imeCompositionMode(IMECompositionMode::On);
        OnFocus();
    }
    m_AllowInput = true;
    // Kept so that a cancelled session can restore it.
    m_OriginalText = get_text();
    // Cleared for the new session; a cancel left over from the last one would discard this
    // session's edits.
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

void InputField::DeactivateInputField()
{
    // A session is closed once. Finishing with a key and then losing the selection both lead here,
    // and the second call must not raise the end-edit event again.
    if (!m_AllowInput)
        return;
    m_HasDoneFocusTransition = false;
    // Cleared before any callback below runs, so a handler that calls back into this method
    // returns at once.
    m_AllowInput = false;
    if (OrmelEngine::Object::op_Implicit(m_TextComponent) && CallIsActive() && CallIsInteractable())
    {
        // Goes through set_text, so listeners hear of the restored text, and the keyboard, which
        // is still referenced here, gets it too.
        if (m_WasCanceled)
            set_text(m_OriginalText);
        // The keyboard is closed and forgotten before the end-edit event, so a handler that reads
        // the text gets m_Text.
        if (m_Keyboard != nullptr)
        {
            m_Keyboard->set_active(false);
            m_Keyboard = nullptr;
        }
        m_CaretPosition = m_CaretSelectPosition = 0;
        SendOnSubmit();
        Input::set_imeCompositionMode(IMECompositionMode::Auto);
    }
    // Done for every session that was open, so the geometry is rebuilt for the ended state.
    MarkGeometryAsDirty();
}

void InputField::LateUpdate()
{
    if (m_ShouldActivateNextUpdate)
    {
        if (!get_isFocused())
        {
            ActivateInputFieldInternal();
            // Cleared after the call, so a request made while the session was being opened does
            // not start another one.
            m_ShouldActivateNextUpdate = false;
            return;
        }
        m_ShouldActivateNextUpdate = false;
    }
    // The rest serves the touch keyboard; in-place editing gets its keys through OnUpdateSelected.
    if (InPlaceEditing() || !get_isFocused())
        return;
    AssignPositioningIfNeeded();
    if (m_Keyboard == nullptr || !m_Keyboard->get_active())
    {
        // The cancel has to be noted before OnDeselect, which leads to DeactivateInputField and
        // the choice between keeping and restoring the text.
        if (m_Keyboard != nullptr && m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    brevix::String* typed = m_Keyboard->get_text();
    if (!brevix::Strings::Equals(m_Text, typed))
    {
        std::u16string text;
        const std::u16string keyboardText(InputField::ViewOf(typed));
        // The text is rebuilt from nothing, each character being checked against those accepted so
        // far, as if typed at the end. With Integer validation "1a2" becomes "12".
        for (char16_t c : keyboardText)
        {
            if (c == 3 || c == 13)
                c = u'\n';
            brevix::String* current = inputfieldfile::Make(text);
            if (m_OnValidateInput != nullptr)
                c = m_OnValidateInput->Invoke(current, (int32_t)text.size(), c);
            else if (m_CharacterValidation != CharacterValidation::None)
                c = Validate(current, (int32_t)text.size(), c);
            // Here a line break means submit: the text before it is kept, the break and what
            // follows are dropped, and the session ends.
            if (m_LineType == LineType::MultiLineSubmit && c == u'\n')
            {
                m_Text = inputfieldfile::Make(text);
                m_Keyboard->set_text(m_Text);
                OnDeselect(nullptr);
                return;
            }
            if (c != 0)
                text.push_back(c);
        }
        // The limit is applied after filtering, so refused characters do not use it up: with a
        // limit of 3, "1a2345" under Integer validation gives "123".
        if (m_CharacterLimit > 0 && (int32_t)text.size() > m_CharacterLimit)
            text.resize((size_t)m_CharacterLimit);
        m_Text = inputfieldfile::Make(text);
        m_CaretPosition = m_CaretSelectPosition = (int32_t)text.size();
        // Written back only when filtering or the limit changed something, so plain typing does
        // not reset the keyboard's text.
        if (InputField::ViewOf(typed) != text)
            m_Keyboard->set_text(m_Text);
        SendOnValueChangedAndUpdateLabel();
    }
    // Checked for null again, because a value-changed handler may have ended the session and
    // cleared the shared reference.
    if (m_Keyboard != nullptr && m_Keyboard->get_done())
    {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

void InputField::OnUpdateSelected(EventSystems::BaseEventData* eventData)
{
    if (!get_isFocused())
        return;
    bool consumedEvent = false;
    // Empties the event queue in one go, so several keys pressed within a frame are all handled in
    // order.
    while (Event::PopEvent(m_ProcessingEvent))
    {
        if ((int32_t)m_ProcessingEvent->get_rawType() != inputfieldfile::kKeyDown)
            continue;
        consumedEvent = true;
        if (KeyPressed(m_ProcessingEvent) == EditState::Finish)
        {
            DeactivateInputField();
            // Events still in the queue are left there once the session has ended.
            break;
        }
    }
    // One refresh covers the whole batch of keys.
    if (consumedEvent)
        UpdateLabel();
    // Marked as used whenever the field is focused, even if no key arrived.
    brevix::NotNull(eventData)->Use();
}

void InputField::OnSelect(EventSystems::BaseEventData* eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(EventSystems::BaseEventData* eventData)
{
    // Editing ends before the base class handles the deselection. This clears
    // m_HasDoneFocusTransition, which would otherwise turn the following state change into
    // Highlighted.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(EventSystems::PointerEventData* eventData)
{
    if (brevix::NotNull(eventData)->get_button() != EventSystems::PointerEventData::InputButton::Left)
        return;
    // Goes through ActivateInputField and not just the flag, so a click on a field still in its
    // session can bring a closed keyboard back.
    ActivateInputField();
}

void InputField::OnSubmit(EventSystems::BaseEventData*)
{
    // A submit starts editing on a field that is not yet focused; during a session it is ignored
    // here.
    if (!CallIsActive() || !CallIsInteractable() || get_isFocused())
        return;
    m_ShouldActivateNextUpdate = true;
}

void InputField::DoStateTransition(SelectionState state, bool instant)
{
    // The first Pressed state passes unchanged and sets the flag. From then on each state is shown
    // as Highlighted until DeactivateInputField clears it, so the field keeps one look while it is
    // edited.
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransition(state, instant);
}

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(InputField::SubmitEvent, Events::OrmelEventOf<brevix::String*>, kEngineImage, kUINamespace,
                    "InputField+SubmitEvent", brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&InputField::SubmitEvent::ctor>();
}

BREVIX_DEFINE_CLASS(InputField::OnChangeEvent, Events::OrmelEventOf<brevix::String*>, kEngineImage, kUINamespace,
                    "InputField+OnChangeEvent", brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&InputField::OnChangeEvent::ctor>();
}

BREVIX_DEFINE_DELEGATE(InputField::OnValidateInput, kEngineImage, kUINamespace, "InputField+OnValidateInput")

BREVIX_DEFINE_CLASS(InputField, Selectable, kEngineImage, kUINamespace, "InputField", brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = InputField;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // NewSlot marks a virtual method introduced by this class. The two override sets below lack
    // it, so those methods take over the base class's slot.
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    constexpr uint32_t kOverride = kMethodFamily | kMethodVirtual;
    constexpr uint32_t kPublicOverride = kMethodPublic | kMethodVirtual;
    d.AddInterface(EventSystems::IUpdateSelectedHandler::StaticClass());
    d.AddInterface(EventSystems::IBeginDragHandler::StaticClass());
    d.AddInterface(EventSystems::IDragHandler::StaticClass());
    d.AddInterface(EventSystems::IEndDragHandler::StaticClass());
    d.AddInterface(EventSystems::IPointerClickHandler::StaticClass());
    d.AddInterface(EventSystems::ISubmitHandler::StaticClass());
    d.AddInterface(ICanvasElement::StaticClass());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Input Field"}, {31.0}, {}, {}});
    // The strings are the names the script runtime knows the fields by, independent of the C++
    // member names.
    StoredField(d.AddField("m_TextComponent", &Self::m_TextComponent, kFieldFamily), {"text"});
    StoredField(d.AddField("m_Placeholder", &Self::m_Placeholder, kFieldFamily));
    StoredField(d.AddField("m_ContentType", &Self::m_ContentType, kFieldPrivate));
    StoredField(d.AddField("m_InputType", &Self::m_InputType, kFieldPrivate), {"inputType"});
    StoredField(d.AddField("m_AsteriskChar", &Self::m_AsteriskChar, kFieldPrivate), {"asteriskChar"});
    StoredField(d.AddField("m_KeyboardType", &Self::m_KeyboardType, kFieldPrivate), {"keyboardType"});
    StoredField(d.AddField("m_LineType", &Self::m_LineType, kFieldPrivate));
    StoredField(d.AddField("m_HideMobileInput", &Self::m_HideMobileInput, kFieldPrivate), {"hideMobileInput"});
    StoredField(d.AddField("m_CharacterValidation", &Self::m_CharacterValidation, kFieldPrivate), {"validation"});
    StoredField(d.AddField("m_CharacterLimit", &Self::m_CharacterLimit, kFieldPrivate), {"characterLimit"});
    StoredField(d.AddField("m_EndEdit", &Self::m_EndEdit, kFieldPrivate), {"m_OnSubmit", "onSubmit"});
    StoredField(d.AddField("m_OnValueChange", &Self::m_OnValueChange, kFieldPrivate), {"onValueChange"});
    StoredField(d.AddField("m_OnValidateInput", &Self::m_OnValidateInput, kFieldPrivate), {"onValidateInput"});
    StoredField(d.AddField("m_SelectionColor", &Self::m_SelectionColor, kFieldPrivate), {"selectionColor"});
    StoredField(d.AddField("m_Text", &Self::m_Text, kFieldFamily), {"mValue"});
    StoredField(d.AddField("m_CaretBlinkRate", &Self::m_CaretBlinkRate, kFieldPrivate));
    // From here on the instance fields hold working state, such as caret, focus, drag and caches.
    // They are marked as not serialized, so they are not saved with the component.
    d.AddField("m_CaretPosition", &Self::m_CaretPosition, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_CaretSelectPosition", &Self::m_CaretSelectPosition, kFieldFamily | kFieldNotSerialized);
    d.AddField("caretRectTrans", &Self::caretRectTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CursorVerts", &Self::m_CursorVerts, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_InputTextCache", &Self::m_InputTextCache, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CachedInputRenderer", &Self::m_CachedInputRenderer, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Vbo", &Self::m_Vbo, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_AllowInput", &Self::m_AllowInput, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_ShouldActivateNextUpdate", &Self::m_ShouldActivateNextUpdate, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_UpdateDrag", &Self::m_UpdateDrag, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_DragPositionOutOfBounds", &Self::m_DragPositionOutOfBounds, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CaretVisible", &Self::m_CaretVisible, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_BlickCoroutine", &Self::m_BlickCoroutine, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_BlinkStartTime", &Self::m_BlinkStartTime, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_DrawStart", &Self::m_DrawStart, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_DrawEnd", &Self::m_DrawEnd, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_DragCoroutine", &Self::m_DragCoroutine, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_OriginalText", &Self::m_OriginalText, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_WasCanceled", &Self::m_WasCanceled, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_HasDoneFocusTransition", &Self::m_HasDoneFocusTransition, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_ProcessingEvent", &Self::m_ProcessingEvent, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("m_Keyboard", &Self::m_Keyboard, kFieldFamily);
    d.AddStaticField("kSeparators", &Self::kSeparators, kFieldPrivate | kFieldInitOnly);
    d.AddStaticCtor<&Self::cctor>();
    d.AddCtor<&Self::ctor>(kMethodFamily);

// Registers a getter and setter pair, building both names from the argument: text gives "get_text"
// and "set_text". Properties without a setter are registered one by one after it.
#define ORMEL_INPUT_PROPERTY(Name)                               \
    d.AddMethod<&Self::get_##Name>("get_" #Name, kProperty);     \
    d.AddMethod<&Self::set_##Name>("set_" #Name, kProperty, {"value"});
    ORMEL_INPUT_PROPERTY(text)
    ORMEL_INPUT_PROPERTY(shouldHideMobileInput)
    ORMEL_INPUT_PROPERTY(caretBlinkRate)
    ORMEL_INPUT_PROPERTY(textComponent)
    ORMEL_INPUT_PROPERTY(placeholder)
    ORMEL_INPUT_PROPERTY(selectionColor)
    ORMEL_INPUT_PROPERTY(onEndEdit)
    ORMEL_INPUT_PROPERTY(onValueChange)
    ORMEL_INPUT_PROPERTY(onValidateInput)
    ORMEL_INPUT_PROPERTY(characterLimit)
    ORMEL_INPUT_PROPERTY(contentType)
    ORMEL_INPUT_PROPERTY(lineType)
    ORMEL_INPUT_PROPERTY(inputType)
    ORMEL_INPUT_PROPERTY(keyboardType)
    ORMEL_INPUT_PROPERTY(characterValidation)
    ORMEL_INPUT_PROPERTY(asteriskChar)
    ORMEL_INPUT_PROPERTY(caretPosition)
    ORMEL_INPUT_PROPERTY(caretSelectPos)
#undef ORMEL_INPUT_PROPERTY
    d.AddMethod<&Self::get_isFocused>("get_isFocused", kProperty);
    d.AddMethod<&Self::get_wasCanceled>("get_wasCanceled", kProperty);
    d.AddMethod<&Self::get_multiLine>("get_multiLine", kProperty);
    d.AddMethod<&Self::get_hasSelection>("get_hasSelection", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::get_cachedInputTextGenerator>("get_cachedInputTextGenerator",
                                                     kMethodFamily | kMethodSpecialName);
    // Static, since the clipboard belongs to no single field.
    d.AddMethod<&Self::get_clipboard>("get_clipboard", kMethodPrivate | kMethodStatic | kMethodSpecialName);
    d.AddMethod<&Self::set_clipboard>("set_clipboard", kMethodPrivate | kMethodStatic | kMethodSpecialName,
                                      {"value"});

    d.AddMethod<&Self::OnEnable>("OnEnable", kOverride);
    d.AddMethod<&Self::OnDisable>("OnDisable", kOverride);
    d.AddMethod<&Self::DoStateTransition>("DoStateTransition", kOverride, {"state", "instant"});
    d.AddMethod<&Self::OnPointerDown>("OnPointerDown", kPublicOverride, {"eventData"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kPublicOverride, {"eventData"});
    d.AddMethod<&Self::OnDeselect>("OnDeselect", kPublicOverride, {"eventData"});
    // Registered as a new virtual, not an override, so a derived script class can replace it.
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnEndDrag>("OnEndDrag", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnUpdateSelected>("OnUpdateSelected", kVirtual, {"eventData"});
    // Both overloads are registered under one name and differ only in the parameter type; the cast
    // tells the template which one is meant.
    d.AddMethod<static_cast<void (Self::*)(brevix::String*)>(&Self::Append)>("Append", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"input"});
    d.AddMethod<static_cast<void (Self::*)(char16_t)>(&Self::Append)>("Append", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"input"});
    d.AddMethod<&Self::Rebuild>("Rebuild", kVirtual, {"update"});
    d.AddMethod<&Self::OnPointerClick>("OnPointerClick", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kVirtual, {"eventData"});

    d.AddMethod<&Self::ActivateInputField>("ActivateInputField", kMethodPublic);
    d.AddMethod<&Self::DeactivateInputField>("DeactivateInputField", kMethodPublic);
    d.AddMethod<&Self::MoveTextStart>("MoveTextStart", kMethodPublic, {"shift"});
    d.AddMethod<&Self::MoveTextEnd>("MoveTextEnd", kMethodPublic, {"shift"});
    d.AddMethod<&Self::ProcessEvent>("ProcessEvent", kMethodPublic, {"e"});
    d.AddMethod<&Self::ScreenToLocal>("ScreenToLocal", kMethodPublic, {"screen"});
    // Protected but not virtual: derived script classes can call this and the protected methods
    // after it, but cannot override them.
    d.AddMethod<&Self::KeyPressed>("KeyPressed", kMethodFamily, {"evt"});
    d.AddMethod<&Self::Validate>("Validate", kMethodFamily, {"text", "pos", "ch"});
    d.AddMethod<&Self::UpdateLabel>("UpdateLabel", kMethodFamily);
    d.AddMethod<&Self::SelectAll>("SelectAll", kMethodFamily);
    d.AddMethod<&Self::OnFocus>("OnFocus", kMethodFamily);
    d.AddMethod<&Self::SendOnSubmit>("SendOnSubmit", kMethodFamily);
    d.AddMethod<&Self::ClampPos>("ClampPos", kMethodFamily, {"pos"});
    d.AddMethod<&Self::GetCharacterIndexFromPosition>("GetCharacterIndexFromPosition", kMethodFamily, {"pos"});
    d.AddMethod<&Self::MarkGeometryAsDirty>("MarkGeometryAsDirty", kMethodPrivate);
    d.AddMethod<&Self::CaretBlink>("CaretBlink", kMethodPrivate);
    d.AddMethod<&Self::MouseDragOutsideRect>("MouseDragOutsideRect", kMethodPrivate, {"eventData"});
    d.AddMethod<&Self::SendOnValueChangedAndUpdateLabel>("SendOnValueChangedAndUpdateLabel", kMethodPrivate);
}
} // namespace OrmelEngine::UI

// Used outside the namespace, so the macro spells out the full names. The "InputField+" prefix in
// the names passed to it is the reflection form for a nested type.
#define ORMEL_INPUT_ENUM(Type, Name) \
    BREVIX_DEFINE_ENUM(OrmelEngine::UI::InputField::Type, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace, Name)
ORMEL_INPUT_ENUM(ContentType, "InputField+ContentType")
{
    using E = OrmelEngine::UI::InputField::ContentType;
    BREVIX_ENUM_VALUE(E, Standard);
    BREVIX_ENUM_VALUE(E, Autocorrected);
    BREVIX_ENUM_VALUE(E, IntegerNumber);
    BREVIX_ENUM_VALUE(E, DecimalNumber);
    BREVIX_ENUM_VALUE(E, Alphanumeric);
    BREVIX_ENUM_VALUE(E, Name);
    BREVIX_ENUM_VALUE(E, EmailAddress);
    BREVIX_ENUM_VALUE(E, Password);
    BREVIX_ENUM_VALUE(E, Pin);
    // The one content type without a preset; the setters fall back to it when a single setting is
    // changed by hand.
    BREVIX_ENUM_VALUE(E, Custom);
}
ORMEL_INPUT_ENUM(InputType, "InputField+InputType")
{
    using E = OrmelEngine::UI::InputField::InputType;
    BREVIX_ENUM_VALUE(E, Standard);
    BREVIX_ENUM_VALUE(E, AutoCorrect);
    BREVIX_ENUM_VALUE(E, Password);
}
ORMEL_INPUT_ENUM(CharacterValidation, "InputField+CharacterValidation")
{
    using E = OrmelEngine::UI::InputField::CharacterValidation;
    BREVIX_ENUM_VALUE(E, None);
    BREVIX_ENUM_VALUE(E, Integer);
    BREVIX_ENUM_VALUE(E, Decimal);
    BREVIX_ENUM_VALUE(E, Alphanumeric);
    BREVIX_ENUM_VALUE(E, Name);
    BREVIX_ENUM_VALUE(E, EmailAddress);
}
// Decides what Return does: MultiLineNewline lets it through as a line break, while the other two
// end the session.
ORMEL_INPUT_ENUM(LineType, "InputField+LineType")
{
    using E = OrmelEngine::UI::InputField::LineType;
    BREVIX_ENUM_VALUE(E, SingleLine);
    BREVIX_ENUM_VALUE(E, MultiLineSubmit);
    BREVIX_ENUM_VALUE(E, MultiLineNewline);
}
// The result of KeyPressed: on Finish, OnUpdateSelected deactivates the field and stops reading
// keys.
ORMEL_INPUT_ENUM(EditState, "InputField+EditState")
{
    using E = OrmelEngine::UI::InputField::EditState;
    BREVIX_ENUM_VALUE(E, Continue);
    BREVIX_ENUM_VALUE(E, Finish);
}
#undef ORMEL_INPUT_ENUM
