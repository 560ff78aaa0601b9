// Input fields on a real canvas with a label over fixed glyph quads: character validation as a
// table, content types and the settings they enforce, editing through key events (in-place, on
// a desktop platform) and through the device's on-screen keyboard stand-in, activation order,
// the label's composition (masking, the placeholder, the visible range), the caret object, the
// caret's blink, the pointer, and a password kept out of the copy buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scene/CallDelayed.h"
#include "platform/apple/Keyboard.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/ui/InputField.h"
#include "scriptapi/ui/LayoutElement.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"
#include "support/FixedGlyphFonts.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace inputfieldtest
{
namespace oe = OrmelEngine;
namespace ES = OrmelEngine::EventSystems;
using oe::UI::InputField;
using oe::UI::Text;
// The fixture runs on this platform value so that key events edit the text in place. Tests of the
// on-screen keyboard switch to kRuntimePlatformIPhonePlayer themselves.
constexpr int kDesktop = 2;

// Writes "change <text>" and "end <text>" as the field's events arrive.
struct FieldListener : brevix::Object
{
    // Both handlers are static, so MakeField can bind its delegates with a null target and no
    // listener instance has to be kept alive.
    static void Changed(brevix::String* text) { uitest::Journal().push_back("change " + brevix::ToUtf8(text)); }
    static void Ended(brevix::String* text) { uitest::Journal().push_back("end " + brevix::ToUtf8(text)); }
    BREVIX_CLASS(FieldListener)
};

// MakeField finds these methods by the names registered here, so a rename has to be made in both
// places.
BREVIX_DEFINE_CLASS(FieldListener, brevix::Object, bridgetest::kImage, "Tests", "FieldListener", brevix::kTypePublic)
{
    d.AddMethod<&FieldListener::Changed>("Changed", brevix::kMethodPublic | brevix::kMethodStatic, {"text"});
    d.AddMethod<&FieldListener::Ended>("Ended", brevix::kMethodPublic | brevix::kMethodStatic, {"text"});
}

// Fixture for fields that are driven by hand: no player loop runs, so a test calls LateUpdate,
// OnUpdateSelected, Frame or Step itself at the point where it wants the effect. The platform, the
// keyboard, the current event system, the input queue and the journal outlive a single test, which
// is why the constructor and destructor reset most of them.
class Fields : public uitest::GraphicScene
{
protected:
    Fields()
    {
        SetRuntimePlatform(kDesktop);
        apple::KeyboardReset();
        // m_Keyboard is static and shared by the fields, so one left open by an earlier test would
        // otherwise be taken for this test's keyboard.
        InputField::m_Keyboard = nullptr;
        // The coroutines of the blink and the drag wait in this manager. It has to exist before
        // the Step loop below, because Step updates it as well as the clock.
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
        m_Clock->ResetTime();
        // The cap lies well above the longest step the tests take, 0.45 s, so a step counts in
        // full.
        m_Clock->SetMaximumDeltaTime(10.0f);
        // Past the clock's first frames, whose lengths are fixed, until the unscaled time follows.
        for (int frame = 0; frame < 6; ++frame)
            Step(1.0 / 30.0);
        m_System = Script<ES::EventSystem>(Make("system", nullptr, {ES::EventSystem::StaticClass()}, Vector2f(1, 1)));
        auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        font->SetConvertCase(Font::kDynamicConvertCase);
        // Recorded by identifier, as the destructor destroys what m_Made lists and the font does
        // not come from Make.
        m_Made.push_back(font->GetInstanceID());
        m_Font = static_cast<oe::Font*>(ScriptObjectFor(font));
        // The queue is global: an event left in it would be read by the first Type as if it had
        // been typed here.
        GetInputEventQueue().Clear();
        // The caret objects' layout elements find the scene's script for their class.
        m_Scene.ScriptFor(oe::UI::LayoutElement::StaticClass());
    }
    // Teardown order matters: caret objects are gathered while the fields can still be read, then
    // the objects go, then the call manager, and last the script side is collected.
    ~Fields() override
    {
        InputField::m_Keyboard = nullptr;
        apple::KeyboardReset();
        ES::EventSystem::set_current(nullptr);
        // A field makes its caret object itself, so that object is not yet listed in m_Made.
        // caretRectTrans stays null for a field that never made one, as on the device.
        for (InputField* field : m_Fields)
            if (field->caretRectTrans != nullptr)
                m_Made.push_back(field->caretRectTrans->get_gameObject()->GetInstanceID());
        // An object may already be gone when its turn comes, for instance along with its parent.
        // Looking the identifier up each time gives null then, where a stored pointer would
        // dangle.
        for (InstanceID identifier : m_Made)
            if (Object* made = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(made);
        m_Made.clear();
        // Deleted after the objects, since a field that still stands may have a blink or drag
        // coroutine waiting here.
        DeleteObject(m_Calls);
        // Collecting and then running the finalizers here keeps this test's script objects from
        // being finalized in the middle of a later one.
        brevix::Collect();
        brevix::RunPendingFinalizers();
        SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    }

    // A field 100 wide with a label of the same size (glyphs 10 wide) and a placeholder.
    InputField* MakeField(float width = 100.0f)
    {
        // The host stays inactive until Activate below, so the field is first enabled with its
        // label, font and placeholder already in place.
        Ormel::GameObject* host = Make("field", m_Root, {InputField::StaticClass()}, Vector2f(width, 30.0f), false);
        Ormel::GameObject* label = Make("label", host, {Text::StaticClass()}, Vector2f(width, 30.0f));
        Ormel::GameObject* hint = Make("hint", host, {uitest::PlainGraphic::StaticClass()}, Vector2f(width, 30.0f));
        InputField* field = Script<InputField>(host);
        m_Fields.push_back(field);
        Text* text = Script<Text>(label);
        text->set_font(m_Font);
        // With Overflow the label does not wrap a long line, which leaves it to the field to
        // choose the range of characters that is visible.
        text->set_horizontalOverflow(oe::HorizontalWrapMode::Overflow);
        field->m_TextComponent = text;
        field->m_Placeholder = Script<uitest::PlainGraphic>(hint);
        host->Activate();
        // The listeners are added after activation, so events raised during the setup above do not
        // reach the journal.
        field->get_onValueChange()->AddListener(brevix::NewDelegate<oe::Events::OrmelActionOf<brevix::String*>>(
            nullptr, brevix::ClassFindMethod(FieldListener::StaticClass(), "Changed", 1)));
        field->get_onEndEdit()->AddListener(brevix::NewDelegate<oe::Events::OrmelActionOf<brevix::String*>>(
            nullptr, brevix::ClassFindMethod(FieldListener::StaticClass(), "Ended", 1)));
        return field;
    }
    // Activation waits for the field's next LateUpdate.
    static void Focus(InputField* field)
    {
        field->ActivateInputField();
        field->LateUpdate();
        ASSERT_TRUE(field->get_isFocused());
        // Drops what the setup and the activation wrote, so a test's next Notes holds just what
        // came after focus. Anything worth checking from before must be read before Focus is
        // called.
        uitest::Journal().clear();
    }
    // A key-down event record as the event queue would hand it.
    oe::Event* Key(oe::KeyCode code, char16_t character = 0, int32_t modifiers = 0)
    {
        auto* event = brevix::New<oe::Event>();
        event->ctor();
        auto& record = *static_cast<InputEvent*>(event->m_Ptr);
        record.type = kKeyDown;
        record.keyCode = (int32_t)code;
        record.character = character;
        record.modifiers = modifiers;
        return event;
    }
    // Key-downs of the characters through the event queue, as the selected field takes them in
    // a frame (with a mouse move between, which it skips).
    void Type(InputField* field, const char* characters)
    {
        for (const char* c = characters; *c != 0; ++c)
        {
            InputEvent down;
            down.type = kKeyDown;
            down.character = (uint16_t)*c;
            GetInputEventQueue().Push(down);
            InputEvent move;
            move.type = kMouseMove;
            GetInputEventQueue().Push(move);
        }
        field->OnUpdateSelected(m_System->get_baseEventDataCache());
    }
    static std::string Utf8(brevix::String* s) { return brevix::ToUtf8(s); }
    // Joins the journal with "; " and empties it, so each call reports what happened since the
    // last one. A bare call, with its result unused, serves to discard notes; an empty string
    // means no event arrived.
    static std::string Notes()
    {
        std::string all;
        for (const std::string& note : uitest::Journal())
            all += (all.empty() ? "" : "; ") + note;
        uitest::Journal().clear();
        return all;
    }
    // A frame: the clock, then the coroutines that yielded.
    void Step(double seconds)
    {
        m_Clock.Advance(seconds);
        m_Clock->Update();
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        m_Calls->Update(DelayedCallManager::kEndOfFrame);
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so the fixed glyphs are there for as long as m_Font is in use.
    FixedGlyphFonts m_Glyphs;
    DelayedCallManager* m_Calls = nullptr;
    ES::EventSystem* m_System = nullptr;
    oe::Font* m_Font = nullptr;
    // Kept so the destructor can find the caret objects the fields made.
    std::vector<InputField*> m_Fields;
};
} // namespace inputfieldtest

using inputfieldtest::Fields;
using OrmelEngine::KeyCode;
using OrmelEngine::TouchScreenKeyboardType;
using OrmelEngine::UI::InputField;
using CV = OrmelEngine::UI::InputField::CharacterValidation;

TEST_F(Fields, ValidationTakesOrRefusesEachCharacterByItsRule)
{
    InputField* field = MakeField();
    // Validate is given the text, the position where the character would go and the character
    // itself. It returns the character to insert, which may differ in case, or 0 to refuse it.
    struct Case
    {
        CV validation;
        const char* text;
        int32_t pos;
        char16_t ch;
        char16_t result;
    };
    // The position matters as much as the character. In "Jo" at 1 an 'E' follows a letter and
    // becomes 'e', while 'j' in an empty name becomes 'J'. In "a." at 1 a dot is refused because
    // of the dot to its right, yet in "ab" at 1 it is taken. "-12" refuses '5' at 0, since nothing
    // may precede the minus.
    const Case cases[] = {
        {CV::Integer, "12", 0, u'-', u'-'},  {CV::Integer, "-12", 0, u'5', 0},   {CV::Integer, "-12", 2, u'-', 0},
        {CV::Integer, "12", 1, u'.', 0},     {CV::Integer, "", 0, u'a', 0},      {CV::Decimal, "1", 1, u'.', u'.'},
        {CV::Decimal, "1.5", 3, u'.', 0},    {CV::Decimal, "15", 2, u'7', u'7'}, {CV::Alphanumeric, "", 0, u'Z', u'Z'},
        {CV::Alphanumeric, "", 0, u'-', 0},  {CV::Name, "", 0, u'j', u'J'},      {CV::Name, "J", 1, u'o', u'o'},
        {CV::Name, "Jo", 1, u'E', u'e'},     {CV::Name, "O'B", 3, u'\'', 0},     {CV::Name, "Jo ", 3, u' ', 0},
        {CV::Name, "O'", 2, u' ', 0},        {CV::Name, "Jo", 2, u' ', u' '},    {CV::Name, "Jo", 2, u'1', 0},
        {CV::EmailAddress, "a@b", 3, u'@', 0}, {CV::EmailAddress, "a", 1, u'@', u'@'},
        {CV::EmailAddress, "a.", 1, u'.', 0}, {CV::EmailAddress, "ab", 1, u'.', u'.'},
        {CV::EmailAddress, "a", 1, u'+', u'+'}, {CV::EmailAddress, "a", 1, u'_', u'_'},
        {CV::EmailAddress, "a", 1, u' ', 0},
    };
    for (const Case& c : cases)
    {
        // Written to the member directly, so the table exercises Validate alone, without the
        // setter's switch to a custom content type.
        field->m_CharacterValidation = c.validation;
        EXPECT_EQ(field->Validate(uitest::Text(c.text), c.pos, c.ch), c.result)
            << (int)c.validation << " '" << c.text << "' at " << c.pos << " '" << (char)c.ch << "'";
    }

    // Typed into the field: a name is capitalised as it goes, a minus leads an integer.
    Focus(field);
    field->set_characterValidation(CV::Name);
    field->set_text(uitest::Text(""));
    Type(field, "jo");
    EXPECT_EQ(Utf8(field->get_text()), "Jo");
    field->set_characterValidation(CV::Integer);
    field->set_text(uitest::Text("12"));
    // Both ends of the selection are moved to 0. If they differed, there would be a selection and
    // the typed minus would replace it instead of being inserted before "12".
    field->set_caretPosition(0);
    field->set_caretSelectPos(0);
    Type(field, "-");
    EXPECT_EQ(Utf8(field->get_text()), "-12");
    // The false argument moves the caret without extending a selection. At 0 both '9' and '-' are
    // refused because the text already starts with a minus; at the end '-' is refused because it
    // is not at 0.
    field->MoveTextStart(false);
    Type(field, "9-");
    field->MoveTextEnd(false);
    Type(field, "-");
    EXPECT_EQ(Utf8(field->get_text()), "-12") << "nothing before a leading minus, no minus elsewhere";
}

TEST_F(Fields, AContentTypeSetsItsSettingsAndALaterSettingMakesItCustom)
{
    InputField* field = MakeField();
    // The default selection colour, whose channels are 168, 206, 255 and 192 divided by 255.
    const OrmelEngine::Color selection = field->get_selectionColor();
    EXPECT_FLOAT_EQ(selection.r, 0.65882355f);
    EXPECT_FLOAT_EQ(selection.g, 0.80784315f);
    EXPECT_FLOAT_EQ(selection.b, 1.0f);
    EXPECT_FLOAT_EQ(selection.a, 0.7529412f);

    // Set to a multi-line type first, so that the SingleLine seen below can only come from the Pin
    // content type.
    field->set_lineType(InputField::LineType::MultiLineNewline);
    field->set_contentType(InputField::ContentType::Pin);
    EXPECT_EQ(field->get_lineType(), InputField::LineType::SingleLine);
    EXPECT_EQ(field->get_inputType(), InputField::InputType::Password);
    EXPECT_EQ(field->get_keyboardType(), TouchScreenKeyboardType::NumberPad);
    EXPECT_EQ(field->get_characterValidation(), CV::Integer);
    // Changing one setting turns the content type to Custom but leaves the other settings as Pin
    // made them.
    field->set_keyboardType(TouchScreenKeyboardType::EmailAddress);
    EXPECT_EQ(field->get_contentType(), InputField::ContentType::Custom);
    EXPECT_EQ(field->get_lineType(), InputField::LineType::SingleLine);
    EXPECT_EQ(field->get_inputType(), InputField::InputType::Password);
    EXPECT_EQ(field->get_characterValidation(), CV::Integer);

    field->set_contentType(InputField::ContentType::Standard);
    field->set_lineType(InputField::LineType::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), InputField::ContentType::Standard) << "a standard field takes any line type";
    // Unlike Standard, this content type fixes the line type, so the same setter call now makes it
    // Custom.
    field->set_contentType(InputField::ContentType::IntegerNumber);
    field->set_lineType(InputField::LineType::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), InputField::ContentType::Custom);
}

TEST_F(Fields, EditingKeepsTheLimitSendsOnlyRealChangesAndEscapeRestores)
{
    InputField* field = MakeField();
    // The limit applies to typing: the fifth character of "abcde" is dropped without a change
    // event, hence four notes and not five.
    field->set_characterLimit(4);
    Focus(field);
    Type(field, "abcde");
    EXPECT_EQ(Utf8(field->get_text()), "abcd") << "a fifth typed character does nothing";
    EXPECT_EQ(Notes(), "change a; change ab; change abc; change abcd");
    field->set_text(uitest::Text("abcdef"));
    EXPECT_EQ(Utf8(field->get_text()), "abcdef") << "the setter is not limited";
    Notes();

    // The text is "abcdef" with the caret at 0, so Backspace has nothing before it to remove,
    // while Delete removes the 'a' after the caret.
    field->MoveTextStart(false);
    field->KeyPressed(Key(KeyCode::Backspace));
    EXPECT_EQ(Notes(), "") << "backspace at 0 sends nothing";
    field->KeyPressed(Key(KeyCode::Delete));
    EXPECT_EQ(Notes(), "change bcdef");

    // Escape ends the edit with the text from activation, after its change.
    field->DeactivateInputField();
    Notes();
    // The text must be set before Focus, since activation is when the text that Escape brings back
    // is remembered.
    field->set_text(uitest::Text("start"));
    Focus(field);
    field->MoveTextEnd(false);
    // A limit of 0 means no limit. With 4 still in force, "start" is already too long and the 'x'
    // would be refused, leaving no edit to undo.
    field->set_characterLimit(0);
    Type(field, "x");
    Notes();
    // KeyPressed reports Finish and the test then deactivates the field as its caller would. The
    // notes are read after both calls: the restored text is sent as a change first, then as the
    // end of the edit.
    EXPECT_EQ(field->KeyPressed(Key(KeyCode::Escape)), InputField::EditState::Finish);
    field->DeactivateInputField();
    EXPECT_EQ(Notes(), "change start; end start");
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_FALSE(field->get_isFocused());

    // A caret past the text (the text shortened behind it) is clamped before use.
    Focus(field);
    // Both ends are put at 40 in a text of five characters. Clamped to 5, they make the '!' land
    // at the end.
    field->m_CaretPosition = field->m_CaretSelectPosition = 40;
    Type(field, "!");
    EXPECT_EQ(Utf8(field->get_text()), "start!");
}

TEST_F(Fields, ActivationWaitsForTheNextLateUpdateEvenAfterADeactivation)
{
    InputField* field = MakeField();
    field->ActivateInputField();
    // The field has no focus yet, so this neither sends an end event nor withdraws the pending
    // activation, which the LateUpdate below still carries out.
    field->DeactivateInputField();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(Notes(), "") << "nothing to end before the activation ran";
    field->LateUpdate();
    EXPECT_TRUE(field->get_isFocused());
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), field->get_gameObject());
    // A second LateUpdate without a new request must leave the focus as it is.
    field->LateUpdate();
    EXPECT_TRUE(field->get_isFocused());

    // Without a label font the field cannot be activated.
    InputField* fontless = MakeField();
    fontless->m_TextComponent->set_font(nullptr);
    fontless->ActivateInputField();
    fontless->LateUpdate();
    EXPECT_FALSE(fontless->get_isFocused());
}

TEST_F(Fields, TheDeviceKeyboardFeedsTheTextAndALineFeedEndsAMultiLineSubmitEdit)
{
    // The platform has to be switched before activation, because that is when the field either
    // opens the device keyboard or edits in place.
    SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    InputField* field = MakeField();
    field->set_lineType(InputField::LineType::MultiLineSubmit);
    field->set_characterValidation(CV::Integer);
    field->ActivateInputField();
    field->LateUpdate();
    ASSERT_TRUE(field->get_isFocused());
    ASSERT_NE(InputField::m_Keyboard, nullptr);
    EXPECT_TRUE(apple::KeyboardIsActive());
    Notes();
    // The field copies the keyboard's text in LateUpdate, character by character through Validate:
    // '1', '2' and '3' pass and 'a' is dropped. The result is written back to the keyboard, and
    // the whole copy sends one change event.
    apple::KeyboardTypeText("12a3");
    field->LateUpdate();
    EXPECT_EQ(Utf8(field->m_Text), "123") << "validated as it is copied";
    EXPECT_EQ(apple::KeyboardGetText(), "123") << "the keyboard is given the validated text";
    EXPECT_EQ(Notes(), "change 123");
    // A line feed the validation lets through ends the edit.
    field->set_characterValidation(CV::None);
    // The line feed ends the edit but is not stored: the text remains "123", so there is an end
    // note and no further change note.
    apple::KeyboardTypeText("\n");
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(Utf8(field->m_Text), "123");
    EXPECT_EQ(Notes(), "end 123");
    // Typing through key events does nothing where a keyboard is supported.
    field->Append(u'7');
    EXPECT_EQ(Utf8(field->m_Text), "123");
}

TEST_F(Fields, ThePasswordLabelIsMaskedAndStaysOutOfTheCopyBuffer)
{
    InputField* field = MakeField();
    field->set_contentType(InputField::ContentType::Password);
    EXPECT_TRUE(field->m_Placeholder->get_enabled()) << "an empty field shows its placeholder";
    field->set_text(uitest::Text("abc"));
    // Only the label is masked, one asterisk for each character; the field's own text stays "abc",
    // as the selection further down shows.
    EXPECT_EQ(Utf8(field->m_TextComponent->get_text()), "***");
    EXPECT_FALSE(field->m_Placeholder->get_enabled());

    // A known value in the copy buffer, so that an unwanted copy or cut of the password would show
    // up as a change to it.
    InputField::set_clipboard(uitest::Text("kept"));
    Focus(field);
    field->KeyPressed(Key(KeyCode::A, 0, (int32_t)OrmelEngine::EventModifiers::Control));
    ASSERT_EQ(Utf8(field->GetSelectedString()), "abc");
    field->KeyPressed(Key(KeyCode::C, 0, (int32_t)OrmelEngine::EventModifiers::Control));
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "kept");
    field->KeyPressed(Key(KeyCode::X, 0, (int32_t)OrmelEngine::EventModifiers::Control));
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "kept");
    EXPECT_EQ(Utf8(field->get_text()), "") << "a cut still removes the text";

    // The counterpart with an ordinary field: the same Control+C does copy here, which shows that
    // the password checks above did not pass merely because the key was ignored.
    field->set_contentType(InputField::ContentType::Standard);
    field->set_text(uitest::Text("plain"));
    field->SelectAll();
    field->KeyPressed(Key(KeyCode::C, 0, (int32_t)OrmelEngine::EventModifiers::Control));
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "plain");
}

TEST_F(Fields, ALongLineShowsTheRangeHoldingTheCaret)
{
    InputField* field = MakeField(55.0f);
    Focus(field);
    Type(field, "abcdefghij");
    // Five glyphs of 10 fit in 55: the caret at the end shows the last five.
    EXPECT_EQ(field->m_DrawEnd, 10);
    EXPECT_EQ(field->m_DrawStart, 5);
    EXPECT_EQ(Utf8(field->m_TextComponent->get_text()), "fghij");
    // Moving the caret before the visible range pulls the range back to it: the start goes from 5
    // to 0 and the label again shows five characters.
    field->MoveTextStart(false);
    EXPECT_EQ(field->m_DrawStart, 0);
    EXPECT_EQ(Utf8(field->m_TextComponent->get_text()), "abcde");
}

TEST_F(Fields, TheCaretObjectTheBlinkAndAPressOnAnUnfocusedField)
{
    InputField* field = MakeField();
    // Set before Focus so that activation starts no blink, which leaves the caret steadily
    // visible.
    field->set_caretBlinkRate(0.0f);
    Focus(field);
    EXPECT_EQ(field->m_BlickCoroutine, nullptr) << "no blink at rate 0";
    EXPECT_TRUE(field->m_CaretVisible);
    // The caret object does not exist until the canvas has been through a frame, so the checks on
    // it have to follow this call.
    Frame();
    ASSERT_NE(field->m_CachedInputRenderer, nullptr);
    EXPECT_EQ(brevix::ToUtf8(field->caretRectTrans->get_gameObject()->get_name()), "field Input Caret");
    EXPECT_EQ(field->caretRectTrans->get_parent()->GetChild(0), field->caretRectTrans) << "behind the label";

    // At 1.7 the caret toggles after about 0.588 s.
    field->set_caretBlinkRate(1.7f);
    ASSERT_NE(field->m_BlickCoroutine, nullptr);
    Step(0.1);
    EXPECT_TRUE(field->m_CaretVisible);
    Step(0.45);
    EXPECT_TRUE(field->m_CaretVisible) << "0.55 s";
    Step(0.06);
    EXPECT_FALSE(field->m_CaretVisible) << "0.61 s";

    // A press on an unfocused field selects it and leaves the caret where it was.
    InputField* other = MakeField();
    OrmelEngine::EventSystems::PointerEventData* press = OrmelEngine::EventSystems::PointerEventData::Create(m_System);
    press->set_button(OrmelEngine::EventSystems::PointerEventData::InputButton::Left);
    // The press selects the object and requests activation, but no LateUpdate follows here, so the
    // field is selected without being focused.
    other->OnPointerDown(press);
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), other->get_gameObject());
    EXPECT_FALSE(other->get_isFocused());
    EXPECT_EQ(other->get_caretPosition(), 0);

    // On the device with the keyboard's own input line no caret object is ever made.
    SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    InputField* device = MakeField();
    device->ActivateInputField();
    device->LateUpdate();
    Frame();
    EXPECT_EQ(device->m_CachedInputRenderer, nullptr);
}

TEST_F(Fields, DraggingLeftOfASingleLineLabelExtendsTheSelectionACharacterEachTwentiethOfASecond)
{
    InputField* field = MakeField(55.0f);
    Focus(field);
    Type(field, "abcdefghij");
    ASSERT_EQ(field->get_caretPosition(), 10);
    OrmelEngine::EventSystems::PointerEventData* drag = OrmelEngine::EventSystems::PointerEventData::Create(m_System);
    drag->set_button(OrmelEngine::EventSystems::PointerEventData::InputButton::Left);
    // Far to the left of the label, so the drag counts as out of bounds and starts the coroutine
    // that moves the selection while the pointer rests.
    drag->set_position(OrmelEngine::Vector2{-1000.0f, 0.0f});
    // OnBeginDrag has to come before OnDrag, which relies on the drag having been started.
    field->OnBeginDrag(drag);
    field->OnDrag(drag);
    ASSERT_TRUE(field->m_DragPositionOutOfBounds);
    ASSERT_NE(field->m_DragCoroutine, nullptr);
    // Read after OnDrag, which may already have moved the selection's end; the steps below are
    // counted from here and not from the caret at 10.
    const int32_t first = field->get_caretSelectPos();
    EXPECT_EQ(field->get_caretPosition(), 10) << "the caret end stays";
    // Each round adds 0.055 s, split so that one check falls before the 0.05 s wait is over and
    // one after it. At 0.03 s the end is still where the previous round left it; at 0.055 s it has
    // moved one character left.
    for (int step = 1; step <= 3; ++step)
    {
        Step(0.03);
        EXPECT_EQ(field->get_caretSelectPos(), first - step + 1) << "0.03 s after step " << step;
        Step(0.025);
        EXPECT_EQ(field->get_caretSelectPos(), first - step) << "0.055 s after step " << step;
    }
    field->OnEndDrag(drag);
    // Each of these steps is longer than the 0.05 s wait, so a drag still running would move the
    // selection again. They also give the coroutine the chance to resume, see that the drag is
    // over and clear m_DragCoroutine.
    Step(0.06);
    Step(0.06);
    EXPECT_EQ(field->get_caretSelectPos(), first - 3) << "the drag's end stops it";
    EXPECT_EQ(field->m_DragCoroutine, nullptr);
}
