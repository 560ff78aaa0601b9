// The text input: the character rules as a table of typed texts, the limit, the key events of a
// hardware keyboard (Return by line count, overflow and validation, the platform's ctrl key,
// select-all, the shifted selection, the copy buffer and a password kept out of it), a backspace
// inside inserted text, focus with and without the device keyboard stand-in (the hidden marker,
// the secure keyboard, cancel), the caret's blink on the unscaled clock, the preferences under
// savedAs and the justified label; and the listener lists the input runs. Frames are the
// player's own loop on the process clock, so the selection's deferral and Update run as in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXATools.h"
#include "platform/apple/Keyboard.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace uiinputtest
{
using Game::UIInput;
using Game::UILabel;
using Game::VEXAText;
using OrmelEngine::KeyCode;
constexpr int kDesktop = 2;
constexpr int kMac = 1;

// Counts the input's submits and changes, keeping the value each saw.
struct InputListener : OrmelEngine::BrevixBehaviour
{
    int32_t submits;
    int32_t changes;
    brevix::String* seen;
    void Submitted()
    {
        ++submits;
        seen = UIInput::current->get_value();
    }
    // A custom rule: upper case, at most three characters.
    static char16_t Rule(brevix::String*, int32_t pos, char16_t ch)
    {
        return pos >= 3 ? 0 : (ch >= u'a' && ch <= u'z' ? (char16_t)(ch - 32) : ch);
    }
    void Changed()
    {
        ++changes;
        // A value changed while the listeners run notifies nobody.
        UIInput::current->set_value(UIInput::current->get_value());
    }
    BREVIX_CLASS(InputListener)
};
} // namespace uiinputtest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::uiinputtest::InputListener, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "InputListener", brevix::kTypePublic)
{
    using Self = uikittest::uiinputtest::InputListener;
    d.AddField("submits", &Self::submits);
    d.AddField("changes", &Self::changes);
    d.AddField("seen", &Self::seen);
    d.AddMethod<&Self::Submitted>("Submitted", brevix::kMethodPublic);
    d.AddMethod<&Self::Changed>("Changed", brevix::kMethodPublic);
    d.AddMethod<&Self::Rule>("Rule", brevix::kMethodPublic | brevix::kMethodStatic, {"text", "pos", "ch"});
}

namespace uikittest
{
namespace uiinputtest
{
class Inputs : public UIKitTest
{
protected:
    Game::UIFont* font = nullptr;
    Game::UIFont* starless = nullptr;

    void SetUp() override
    {
        UIKitTest::SetUp();
        SetRuntimePlatform(kDesktop);
        ormel::support::RestartGameClock();
        apple::KeyboardReset();
        brevix::RunClassInit(VEXAText::StaticClass());
        VEXAText::cctor();
        UILabel::cctor();
        UIInput::cctor();
        font = MakeFont("InputFont", u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.'*|");
        starless = MakeFont("StarlessFont", u"abcdefghijklmnopqrstuvwxyzx");
        GetInputEventQueue().Clear();
        OrmelEngine::PlayerPrefs::DeleteKey(Text("InputTests.Name"));
    }
    void TearDown() override
    {
        if (UIInput::selection != nullptr)
            Focus(UIInput::selection, false);
        OrmelEngine::PlayerPrefs::DeleteKey(Text("InputTests.Name"));
        Game::UICamera::mCurrentSelection = nullptr;
        Game::UICamera::mNextSelection = nullptr;
        Game::UICamera::mPendingChanges = 0;
        UIInput::cctor();
        apple::KeyboardReset();
        SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
        VEXAText::cctor();
        UIKitTest::TearDown();
    }
    // An input on a label of the given lines (1: single line), holding the value.
    UIInput* Input(const std::string& value, int32_t lines = 1, Game::UIFont* with = nullptr)
    {
        OrmelEngine::GameObject* go = MakeObject("Input");
        UILabel* label = go->AddComponent<UILabel>();
        label->mWidth = 400;
        label->mHeight = 100;
        label->set_bitmapFont(with != nullptr ? with : font);
        label->set_text(Text("Type here"));
        label->set_overflowMethod(Game::UILabelOverflow::ShrinkContent);
        label->set_maxLineCount(lines);
        UIInput* input = go->AddComponent<UIInput>();
        input->label = label;
        input->set_value(Text(value));
        return input;
    }
    // Through the input camera, whose deferred change is carried out at once (the labels' root
    // has an input camera that would carry it out at the end of the frame).
    static void Focus(UIInput* input, bool selected)
    {
        input->set_isSelected(selected);
        Game::UICamera::ApplySelection();
    }
    // Selected and edited in place.
    static void Select(UIInput* input)
    {
        Focus(input, true);
        input->mSelectMe = -1;
        brevix::String* value = input->get_value();
        input->mSelectionStart = input->mSelectionEnd = value != nullptr ? value->length : 0;
    }
    static void Type(UIInput* input, const std::u16string& text)
    {
        for (char16_t c : text)
            input->Insert(brevix::NewString(std::u16string_view(&c, 1)));
    }
    static bool Key(UIInput* input, KeyCode key, int32_t modifiers = 0)
    {
        auto* ev = brevix::New<OrmelEngine::Event>();
        ev->ctor();
        InputEvent* record = static_cast<InputEvent*>(ev->m_Ptr);
        record->type = kKeyDown;
        record->keyCode = (uint16_t)key;
        record->modifiers = modifiers;
        return input->ProcessEvent(ev);
    }
    InputListener* Listen(UIInput* input)
    {
        auto* listener = input->get_gameObject()->AddComponent<InputListener>();
        Game::EventDelegate::Add(input->onSubmit, listener, Text("Submitted"));
        Game::EventDelegate::Add(input->onChange, listener, Text("Changed"));
        return listener;
    }
    static void Frame() { ormel::support::RunFrame(0.02); }
};
} // namespace uiinputtest

using namespace uiinputtest;

TEST_F(Inputs, TypedCharactersFollowTheRulesAndTheLimit)
{
    struct Case
    {
        UIInput::Validation validation;
        std::u16string typed;
        std::string value;
    };
    const Case cases[] = {
        {UIInput::Validation::Integer, u"-12-3", "-123"},
        {UIInput::Validation::Integer, u"4-a", "4"},
        {UIInput::Validation::Float, u"1.2.3", "1.23"},
        {UIInput::Validation::Float, u"-.5-", "-.5"},
        {UIInput::Validation::Alphanumeric, u"a_B 9!", "aB9"},
        {UIInput::Validation::Username, u"Ab_C9", "abc9"},
        {UIInput::Validation::Name, u"mary  o'neil", "Mary O'neil"},
        {UIInput::Validation::Name, u"BIG", "Big"},
        {UIInput::Validation::Name, u" 'ann", "Ann"},
        {UIInput::Validation::Name, u"o''b'x", "O'bx"},
        {UIInput::Validation::None, u"any _'-", "any _'-"},
    };
    for (const Case& c : cases)
    {
        UIInput* input = Input("");
        input->validation = c.validation;
        Select(input);
        Type(input, c.typed);
        EXPECT_EQ(Utf8(input->get_value()), c.value) << brevix::ToUtf8(brevix::NewString(c.typed));
        Focus(input, false);
    }

    // A disabled input checks nothing.
    UIInput* disabled = Input("");
    disabled->validation = UIInput::Validation::Integer;
    disabled->set_enabled(false);
    Select(disabled);
    Type(disabled, u"a-b1");
    EXPECT_EQ(Utf8(disabled->get_value()), "a-b1");
    Focus(disabled, false);

    // The value's filter takes the first characters; typing at the limit inserts nothing, while
    // a selected character may still be replaced.
    UIInput* limited = Input("");
    limited->characterLimit = 5;
    limited->set_value(Text("abcdef"));
    EXPECT_EQ(Utf8(limited->get_value()), "abcde");
    Select(limited);
    Type(limited, u"z");
    EXPECT_EQ(Utf8(limited->get_value()), "abcde");
    limited->mSelectionStart = 1;
    limited->mSelectionEnd = 2;
    Type(limited, u"zy");
    EXPECT_EQ(Utf8(limited->get_value()), "azcde");
    Focus(limited, false);

    // A callback takes the place of the rule, in the value's filter and in typing alike.
    UIInput* custom = Input("");
    custom->validation = UIInput::Validation::Integer;
    custom->onValidate = brevix::NewDelegate<UIInput::OnValidate>(
        nullptr, brevix::ClassFindMethod(InputListener::StaticClass(), "Rule", 3));
    custom->set_value(Text("ab1cd"));
    EXPECT_EQ(Utf8(custom->get_value()), "AB1");
    Select(custom);
    custom->mSelectionStart = 0;
    custom->mSelectionEnd = 3;
    Type(custom, u"x9yz");
    EXPECT_EQ(Utf8(custom->get_value()), "X9Y");
}

TEST_F(Inputs, ReturnSubmitsOrBreaksTheLineByLinesOverflowCtrlAndValidation)
{
    struct Case
    {
        const char* what;
        int32_t lines;
        UIInput::OnReturnKey onReturn;
        Game::UILabelOverflow overflow;
        UIInput::Validation validation;
        int32_t modifiers;
        bool newLine;
    };
    using R = UIInput::OnReturnKey;
    using O = Game::UILabelOverflow;
    using V = UIInput::Validation;
    const Case cases[] = {
        {"single line", 1, R::Default, O::ShrinkContent, V::None, 0, false},
        {"lines", 3, R::Default, O::ShrinkContent, V::None, 0, true},
        {"lines with ctrl", 3, R::Default, O::ShrinkContent, V::None, 2, false},
        {"lines clamped", 3, R::Default, O::ClampContent, V::None, 0, false},
        {"lines validated", 3, R::Default, O::ShrinkContent, V::Alphanumeric, 0, false},
        {"new line on one line", 1, R::NewLine, O::ClampContent, V::None, 2, true},
        {"submit on lines", 3, R::Submit, O::ShrinkContent, V::None, 0, false},
    };
    for (const Case& c : cases)
    {
        UIInput* input = Input("ab", c.lines);
        input->onReturnKey = c.onReturn;
        input->label->set_overflowMethod(c.overflow);
        input->validation = c.validation;
        InputListener* listener = Listen(input);
        Select(input);
        EXPECT_TRUE(Key(input, KeyCode::Return, c.modifiers)) << c.what;
        EXPECT_EQ(Utf8(input->get_value()), c.newLine ? "ab\n" : "ab") << c.what;
        EXPECT_EQ(listener->submits, c.newLine ? 0 : 1) << c.what;
        if (!c.newLine)
        {
            EXPECT_EQ(Utf8(listener->seen), "ab") << c.what;
        }
        Focus(input, false);
    }
}

TEST_F(Inputs, EditingKeysSelectMoveAndUseTheCopyBuffer)
{
    UIInput* input = Input("hello");
    InputListener* listener = Listen(input);
    Select(input);

    // Shift extends the selection by one; the arrows alone move the caret.
    EXPECT_TRUE(Key(input, KeyCode::LeftArrow, 1));
    EXPECT_EQ(input->mSelectionStart, 5);
    EXPECT_EQ(input->mSelectionEnd, 4);
    EXPECT_EQ(Utf8(input->GetSelection()), "o");
    EXPECT_TRUE(Key(input, KeyCode::LeftArrow));
    EXPECT_EQ(input->mSelectionStart, 3);
    EXPECT_EQ(input->mSelectionEnd, 3);
    EXPECT_TRUE(Key(input, KeyCode::Home));
    EXPECT_EQ(input->mSelectionEnd, 0);
    EXPECT_TRUE(Key(input, KeyCode::Delete));
    EXPECT_EQ(Utf8(input->get_value()), "ello");
    EXPECT_TRUE(Key(input, KeyCode::End));
    EXPECT_TRUE(Key(input, KeyCode::Backspace));
    EXPECT_EQ(Utf8(input->get_value()), "ell");
    EXPECT_FALSE(Key(input, KeyCode::F1));

    // Select all, copy, type over, paste back.
    EXPECT_TRUE(Key(input, KeyCode::A, 2));
    EXPECT_TRUE(Key(input, KeyCode::C, 2));
    EXPECT_EQ(Utf8(Game::VEXATools::get_clipboard()), "ell");
    Type(input, u"z");
    EXPECT_EQ(Utf8(input->get_value()), "z");
    EXPECT_TRUE(Key(input, KeyCode::V, 2));
    EXPECT_EQ(Utf8(input->get_value()), "zell");
    input->mSelectionStart = 0;
    input->mSelectionEnd = 1;
    EXPECT_TRUE(Key(input, KeyCode::X, 2));
    EXPECT_EQ(Utf8(input->get_value()), "ell");
    EXPECT_EQ(Utf8(Game::VEXATools::get_clipboard()), "z");
    EXPECT_GT(listener->changes, 0);
    // The letters without ctrl arrive as typed text.
    EXPECT_TRUE(Key(input, KeyCode::A));
    EXPECT_EQ(Utf8(input->get_value()), "ell");
    Focus(input, false);

    // On the Mac players ctrl is Command: Control alone selects nothing.
    SetRuntimePlatform(kMac);
    UIInput* mac = Input("abc");
    Select(mac);
    Key(mac, KeyCode::A, 2);
    EXPECT_EQ(mac->mSelectionStart, 3);
    Key(mac, KeyCode::A, 8);
    EXPECT_EQ(mac->mSelectionStart, 0);
    EXPECT_EQ(mac->mSelectionEnd, 3);
    Focus(mac, false);
    SetRuntimePlatform(kDesktop);

    // A password's hidden value never reaches the copy buffer, and a cut keeps it.
    UIInput* password = Input("secret");
    password->inputType = UIInput::InputType::Password;
    Select(password);
    Key(password, KeyCode::A, 2);
    Key(password, KeyCode::C, 2);
    EXPECT_EQ(Utf8(Game::VEXATools::get_clipboard()), "z");
    Key(password, KeyCode::X, 2);
    EXPECT_EQ(Utf8(password->get_value()), "secret");
    EXPECT_EQ(Utf8(Game::VEXATools::get_clipboard()), "z");
}

TEST_F(Inputs, ABackspaceInsideInsertedTextRemovesTheCharacterBeforeIt)
{
    UIInput* input = Input("abc");
    Select(input);
    input->Insert(Text("d\be\b\bX"));
    EXPECT_EQ(Utf8(input->get_value()), "abX");
    EXPECT_EQ(input->mSelectionEnd, 3);
    // With a selection, the first backspace takes the selection alone.
    input->mSelectionStart = 0;
    input->mSelectionEnd = 2;
    input->Insert(Text("\b"));
    EXPECT_EQ(Utf8(input->get_value()), "X");
    input->Insert(Text("\b\b\b"));
    EXPECT_EQ(Utf8(input->get_value()), "X");
    // A surrogate pair goes as one character.
    input->mSelectionStart = input->mSelectionEnd = 1;
    input->Insert(brevix::NewString(u"\xD83D\xDE00\b!"));
    EXPECT_EQ(Utf8(input->get_value()), "X!");
}

TEST_F(Inputs, FocusWithoutAKeyboardSelectsAllAndTypedTextSkipsArrowCharacters)
{
    UIInput* input = Input("abc");
    Focus(input, true);
    // The selection step waits for the next frame.
    input->Update();
    EXPECT_EQ(input->mSelectionStart, 0);
    EXPECT_EQ(input->mSelectionEnd, 0);
    Frame();
    EXPECT_EQ(input->mSelectionStart, 0);
    EXPECT_EQ(input->mSelectionEnd, 3);
    EXPECT_EQ(input->mSelectMe, -1);
    EXPECT_EQ(UIInput::mKeyboard, nullptr);
    ASSERT_TRUE(OrmelEngine::Object::op_Implicit(input->mHighlight));
    EXPECT_TRUE(input->mHighlight->get_enabled());
    EXPECT_EQ(Utf8(input->mHighlight->get_gameObject()->get_name()), "Input Highlight");
    EXPECT_EQ(Utf8(input->mCaret->get_gameObject()->get_name()), "Input Caret");

    // The frame's typed text replaces the selection; control and arrow characters are dropped.
    GetInputManager().AppendInputString("x\x01\xEF\x9C\x80y");
    input->Update();
    EXPECT_EQ(Utf8(input->get_value()), "xy");
    EXPECT_FALSE(input->mHighlight->get_enabled());

    // The caret blinks every half second of the unscaled clock and stays lit while typing.
    ASSERT_TRUE(OrmelEngine::Object::op_Implicit(input->mCaret));
    EXPECT_TRUE(input->mCaret->get_enabled());
    GetInputManager().InputEndFrame();
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(input->mCaret->get_enabled());
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(input->mCaret->get_enabled());
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_TRUE(input->mCaret->get_enabled());
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_FALSE(input->mCaret->get_enabled());
    input->Insert(Text("z"));
    EXPECT_TRUE(input->mCaret->get_enabled());

    // Deselected: the caret and highlight go, the value stays on the label.
    Focus(input, false);
    EXPECT_FALSE(input->mCaret->get_enabled());
    EXPECT_EQ(Utf8(input->label->get_text()), "xyz");
}

TEST_F(Inputs, TheDeviceKeyboardOpensTheFrameAfterTheSelection)
{
    SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    UIInput* input = Input("abc");
    InputListener* listener = Listen(input);
    Focus(input, true);
    input->Update();
    EXPECT_EQ(UIInput::mKeyboard, nullptr);
    Frame();
    ASSERT_NE(UIInput::mKeyboard, nullptr);
    EXPECT_TRUE(apple::KeyboardIsActive());
    EXPECT_EQ(apple::KeyboardGetText(), "abc");
    EXPECT_FALSE(apple::KeyboardGetLook().secure);
    // With a visible keyboard the caret is at the end and nothing is selected.
    EXPECT_EQ(input->get_selectionStart(), 0);
    EXPECT_EQ(input->mSelectionStart, 3);
    EXPECT_EQ(input->mSelectionEnd, 3);
    apple::KeyboardTypeText("de");
    Frame();
    EXPECT_EQ(Utf8(input->get_value()), "abcde");
    apple::KeyboardTapDone();
    Frame();
    EXPECT_EQ(listener->submits, 1);
    EXPECT_EQ(UIInput::mKeyboard, nullptr);
    Frame();
    EXPECT_FALSE(input->get_isSelected());

    // Cancel deselects without submitting; the platform's keyboard has put its text back.
    Focus(input, true);
    Frame();
    ASSERT_NE(UIInput::mKeyboard, nullptr);
    apple::KeyboardTypeText("f");
    Frame();
    apple::KeyboardTapCancel();
    Frame();
    Frame();
    EXPECT_EQ(listener->submits, 1);
    EXPECT_FALSE(input->get_isSelected());
    EXPECT_EQ(Utf8(input->get_value()), "abcde");

    // A password opens secure, with the default layout, and masks its value.
    UIInput* password = Input("pw", 1);
    password->inputType = UIInput::InputType::Password;
    password->keyboardType = UIInput::KeyboardType::NumberPad;
    Focus(password, true);
    Frame();
    EXPECT_TRUE(apple::KeyboardGetLook().secure);
    EXPECT_EQ(apple::KeyboardGetLook().keyboardType, 0);
    EXPECT_EQ(Utf8(password->label->get_text()), "**");
    Focus(password, false);
    Frame();
    EXPECT_EQ(UIInput::mKeyboard, nullptr);
    EXPECT_FALSE(apple::KeyboardIsActive());
    UIInput* starred = Input("pw", 1, starless);
    starred->inputType = UIInput::InputType::Password;
    starred->UpdateLabel();
    EXPECT_EQ(Utf8(starred->label->get_text()), "xx");
}

TEST_F(Inputs, AHiddenKeyboardTypesAfterItsMarker)
{
    SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    UIInput* input = Input("ab");
    input->hideInput = true;
    Focus(input, true);
    Frame();
    ASSERT_NE(UIInput::mKeyboard, nullptr);
    EXPECT_TRUE(apple::KeyboardGetLook().inputHidden);
    EXPECT_EQ(apple::KeyboardGetText(), "|");
    // The whole value is selected: what follows the marker replaces it.
    apple::KeyboardTypeText("xy");
    Frame();
    EXPECT_EQ(Utf8(input->get_value()), "xy");
    EXPECT_EQ(apple::KeyboardGetText(), "|");
    apple::KeyboardTypeText("z");
    Frame();
    EXPECT_EQ(Utf8(input->get_value()), "xyz");
    // The marker deleted: one character goes.
    apple::KeyboardDeleteBackward();
    Frame();
    EXPECT_EQ(Utf8(input->get_value()), "xy");
    EXPECT_EQ(apple::KeyboardGetText(), "|");
    Focus(input, false);
}

TEST_F(Inputs, SubmittedValuesAreKeptUnderSavedAsExceptPasswords)
{
    UIInput* input = Input("");
    input->savedAs = Text("InputTests.Name");
    Select(input);
    Type(input, u"ann");
    EXPECT_FALSE(OrmelEngine::PlayerPrefs::HasKey(input->savedAs));
    input->Submit();
    EXPECT_EQ(Utf8(OrmelEngine::PlayerPrefs::GetString(input->savedAs)), "ann");
    input->Insert(Text("\b\b\b"));
    EXPECT_EQ(Utf8(input->get_value()), "");
    input->Submit();
    EXPECT_FALSE(OrmelEngine::PlayerPrefs::HasKey(input->savedAs));
    Focus(input, false);
    // Set while not selected, the value is saved at once; the same value again saves nothing.
    input->set_value(Text("bob"));
    EXPECT_EQ(Utf8(OrmelEngine::PlayerPrefs::GetString(input->savedAs)), "bob");
    OrmelEngine::PlayerPrefs::DeleteKey(input->savedAs);
    input->set_value(Text("bob"));
    EXPECT_FALSE(OrmelEngine::PlayerPrefs::HasKey(input->savedAs));

    UIInput* password = Input("");
    password->inputType = UIInput::InputType::Password;
    password->savedAs = Text("InputTests.Name");
    password->set_value(Text("secret"));
    password->Submit();
    EXPECT_FALSE(OrmelEngine::PlayerPrefs::HasKey(password->savedAs));

    // A value of none is empty: setting the empty value on a new input saves (deletes) nothing.
    OrmelEngine::PlayerPrefs::SetString(Text("InputTests.Name"), Text("kept"));
    UIInput* fresh = MakeObject("Fresh")->AddComponent<UIInput>();
    fresh->savedAs = Text("InputTests.Name");
    fresh->set_value(Text(""));
    EXPECT_EQ(Utf8(OrmelEngine::PlayerPrefs::GetString(fresh->savedAs)), "kept");

    // Start loads the key; without one, the stored value with its backslash-n as a line feed.
    OrmelEngine::PlayerPrefs::SetString(Text("InputTests.Name"), Text("saved"));
    UIInput* loaded = MakeObject("Loaded")->AddComponent<UIInput>();
    loaded->savedAs = Text("InputTests.Name");
    loaded->mValue = Text("stored");
    loaded->Start();
    EXPECT_EQ(Utf8(loaded->get_value()), "saved");
    OrmelEngine::PlayerPrefs::DeleteKey(Text("InputTests.Name"));
    UIInput* stored = MakeObject("Stored")->AddComponent<UIInput>();
    stored->savedAs = Text("InputTests.Name");
    stored->mValue = Text("one\\ntwo\\x");
    stored->Start();
    EXPECT_EQ(Utf8(stored->get_value()), "one\ntwo\\x");

    // A justified label is made left-aligned with a warning, once.
    LogRecorder log;
    UIInput* justified = MakeObject("Justified")->AddComponent<UIInput>();
    UILabel* label = justified->get_gameObject()->AddComponent<UILabel>();
    label->set_bitmapFont(font);
    label->set_alignment(VEXAText::Alignment::Justified);
    justified->label = label;
    justified->get_value();
    justified->get_value();
    EXPECT_EQ(label->get_alignment(), VEXAText::Alignment::Left);
    EXPECT_EQ(log.CountContaining("Input fields using labels with justified alignment are not supported at this time"), 1);
    EXPECT_FALSE(label->get_supportEncoding());
}

TEST_F(Inputs, ListenerListsRunInOrderOnceForOneShotsAndSkipDestroyedTargets)
{
    OrmelEngine::GameObject* go = MakeObject("Listeners");
    auto* first = go->AddComponent<InputListener>();
    auto* second = MakeObject("Second")->AddComponent<InputListener>();
    Game::EventDelegate::List* list = Game::EventDelegate::NewList();
    EXPECT_FALSE(Game::EventDelegate::IsValid(list));
    Game::EventDelegate::Add(list, first, Text("Submitted"));
    Game::EventDelegate::Add(list, first, Text("Submitted"));
    EXPECT_EQ(list->get_Count(), 1);
    auto* callback = brevix::NewDelegate<Game::EventDelegate::Callback>(
        second, brevix::ClassFindMethod(second->klass, "Submitted", 0));
    Game::EventDelegate::Add(list, callback, true);
    Game::EventDelegate::Add(list, callback);
    EXPECT_EQ(list->get_Count(), 2);
    EXPECT_TRUE(Game::EventDelegate::IsValid(list));

    UIInput* input = Input("v");
    UIInput::current = input;
    Game::EventDelegate::Execute(list);
    Game::EventDelegate::Execute(list);
    UIInput::current = nullptr;
    EXPECT_EQ(first->submits, 2);
    EXPECT_EQ(second->submits, 1);
    EXPECT_EQ(list->get_Count(), 1);

    // An entry naming a missing method is valid (a live target and a name) but calls nothing,
    // and the rest still run; once the target is destroyed no entry is valid, while the entry
    // bound before still calls its method.
    Game::EventDelegate::List* missing = Game::EventDelegate::NewList();
    Game::EventDelegate::Add(missing, first, Text("NoSuchMethod"));
    EXPECT_TRUE(Game::EventDelegate::IsValid(missing));
    Game::EventDelegate::Add(list, first, Text("NoSuchMethod"));
    UIInput::current = input;
    Game::EventDelegate::Execute(list);
    UIInput::current = nullptr;
    EXPECT_EQ(first->submits, 3);
    OrmelEngine::Object::DestroyImmediate(first);
    EXPECT_FALSE(Game::EventDelegate::IsValid(list));
    UIInput::current = input;
    Game::EventDelegate::Execute(list);
    UIInput::current = nullptr;
    EXPECT_EQ(first->submits, 4);
}
} // namespace uikittest

namespace uikittest
{
// A single clamped line scrolls to keep the caret in view: at the end the label turns to its
// right pivot and shows the end of the value, at the start its left, and back to its own pivot
// once the text fits.
TEST_F(Inputs, ASingleClampedLineScrollsToTheCaret)
{
    UIInput* input = Input("");
    input->label->mWidth = 52;
    input->label->set_overflowMethod(Game::UILabelOverflow::ClampContent);
    input->label->set_pivot(Game::UIWidgetPivot::Center);
    input->mPivot = Game::UIWidgetPivot::Center;
    Select(input);
    Type(input, u"abcdefghij");
    EXPECT_EQ(input->label->get_pivot(), Game::UIWidgetPivot::Right);
    EXPECT_GT(UIInput::mDrawStart, 0);
    const std::string shown = Utf8(input->label->get_text());
    EXPECT_EQ(shown, std::string("abcdefghij").substr(UIInput::mDrawStart)) << "the end of the value is shown";
    EXPECT_LE(shown.size(), 5u);

    Key(input, KeyCode::Home);
    EXPECT_EQ(UIInput::mDrawStart, 0);
    EXPECT_EQ(input->label->get_pivot(), Game::UIWidgetPivot::Left);
    EXPECT_EQ(Utf8(input->label->get_text()).substr(0, 3), "abc");

    Key(input, KeyCode::A, 2);
    Type(input, u"ab");
    EXPECT_EQ(UIInput::mDrawStart, 0);
    EXPECT_EQ(input->label->get_pivot(), Game::UIWidgetPivot::Center) << "the text fits again";
    EXPECT_EQ(Utf8(input->label->get_text()), "ab");
}
} // namespace uikittest
