// The on-screen keyboard through the script API: opening with the platform's settings, the
// platforms that have one, typing, finishing and cancelling through the platform's
// keyboard, reopening, and a handle whose record was released.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "platform/apple/Keyboard.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/TouchScreenKeyboard.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

namespace keyboardtest
{
using namespace OrmelEngine;
using namespace inputtest;

namespace
{
// Drives script keyboard handles and the one platform keyboard beneath them, and checks each side
// against the other. A handle opens the keyboard with its options, the platform calls then type,
// finish or cancel, and the handle's getters report the outcome. Because every handle shares that
// single keyboard, it is reset before and after each case. The teardown also puts back the iPhone
// platform, since one case walks through other platform numbers. Each test releases the handles it
// goes on using, and the last one shows what a handle answers after that.
class ScriptKeyboard : public ::testing::Test
{
protected:
    void SetUp() override { apple::KeyboardReset(); }
    void TearDown() override
    {
        apple::KeyboardReset();
        SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    }
};

// Scans the attributes of one parameter, counted from 0, and returns the first string of its
// default-value attribute. The text "(none)" marks a parameter without a default, which keeps it
// apart from a default that is an empty string literal.
std::string DefaultValueOf(const brevix::Method& method, int parameter)
{
    for (const brevix::CustomAttribute& attribute : brevix::ParameterAttributes(&method, parameter))
        if (attribute.klass == Internal::DefaultValueAttribute::StaticClass() && !attribute.strings.empty())
            return attribute.strings[0];
    return "(none)";
}
} // namespace

TEST_F(ScriptKeyboard, OpenWithTextAndTypeTakesTheDefaults)
{
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(Text("hello"), TouchScreenKeyboardType::EmailAddress);
    ASSERT_NE(nullptr, keyboard->m_Ptr);
    apple::KeyboardLook look = apple::KeyboardGetLook();
    // The type reaches the platform as a number: EmailAddress as 7, and further down URL as 3 and
    // NumberPad as 4.
    EXPECT_EQ(7, look.keyboardType);
    // Autocorrection left on maps to the platform's default setting, and switched off it maps to
    // an explicit No.
    EXPECT_EQ(apple::kKeyboardAutocorrectionDefault, look.autocorrectionType);
    EXPECT_FALSE(look.multiline);
    EXPECT_FALSE(look.secure);
    EXPECT_EQ(apple::kKeyboardAppearanceDefault, look.appearance);
    EXPECT_EQ("", look.placeholder);
    EXPECT_EQ("hello", Utf8(keyboard->get_text()));
    EXPECT_TRUE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());

    // Every flag the other way, through the long form.
    TouchScreenKeyboard::Open(Text(""), TouchScreenKeyboardType::URL, false, true, true, true, Text("address"));
    // The look is a copy taken at the time of the call, so it has to be fetched again after each
    // opening.
    look = apple::KeyboardGetLook();
    EXPECT_EQ(3, look.keyboardType);
    EXPECT_EQ(apple::kKeyboardAutocorrectionNo, look.autocorrectionType);
    EXPECT_TRUE(look.multiline);
    EXPECT_TRUE(look.secure);
    EXPECT_EQ(apple::kKeyboardAppearanceAlert, look.appearance);
    EXPECT_EQ("address", look.placeholder);
    keyboard->Destroy();
}

TEST_F(ScriptKeyboard, TheLongOpenCarriesItsDefaultsAndTheShortOnesAreLeftOutOfTheDocumentation)
{
    const brevix::Method* longOpen = nullptr;
    int shortForms = 0;
    for (const brevix::Method* method : brevix::ClassMethods(TouchScreenKeyboard::StaticClass()))
        if (method->name == "Open")
        {
            // Only the form with all seven parameters carries the defaults. Every other overload
            // adds 1 if it is marked as excluded, so a short form that loses its mark lowers the
            // sum below 3.
            if (method->parameters.size() == 7)
                longOpen = method;
            else
                shortForms += brevix::MethodHasAttribute(method, Internal::ExcludeFromDocsAttribute::StaticClass());
        }
    ASSERT_NE(nullptr, longOpen);
    EXPECT_EQ(3, shortForms);
    EXPECT_EQ("(none)", DefaultValueOf(*longOpen, 0));
    // Defaults are recorded as source text and not as values, so the enum default includes its
    // type name and the empty placeholder reads as two quote characters.
    EXPECT_EQ("TouchScreenKeyboardType.Default", DefaultValueOf(*longOpen, 1));
    EXPECT_EQ("true", DefaultValueOf(*longOpen, 2));
    for (int parameter : {3, 4, 5})
        EXPECT_EQ("false", DefaultValueOf(*longOpen, parameter)) << parameter;
    EXPECT_EQ("\"\"", DefaultValueOf(*longOpen, 6));
}

TEST_F(ScriptKeyboard, IsSupportedOnTheDeviceAndThePlatformsWithAKeyboard)
{
    // The supported numbers are tested along with close neighbours such as 7, 9, 20 and 24, and
    // with -1, which must read as unsupported. The loop ends with -1 set, which is why the
    // teardown restores the platform.
    struct Case
    {
        int platform;
        bool supported;
    } cases[] = {{8, true},   {11, true},  {21, true},  {22, true},  {23, true}, {0, false},
                 {1, false},  {7, false},  {9, false},  {20, false}, {24, false}, {-1, false}};
    for (const Case& c : cases)
    {
        SetRuntimePlatform(c.platform);
        EXPECT_EQ(c.supported, TouchScreenKeyboard::get_isSupported()) << c.platform;
    }
}

TEST_F(ScriptKeyboard, TypingReachesTheTextFinishingSetsDoneAndCancellingWasCanceled)
{
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(Text("Ann"), TouchScreenKeyboardType::Default);
    // Typed text is appended to the opening text: "Ann" and "a é" give "Anna é". The two bytes C3
    // A9 are one character in UTF-8, so this also checks the conversion to a script string and
    // back.
    apple::KeyboardTypeText("a \xC3\xA9");
    EXPECT_EQ("Anna \xC3\xA9", Utf8(keyboard->get_text()));
    // Setting the text replaces all of it, and typing carries on at its end: "Bo" and "b" give
    // "Bob".
    keyboard->set_text(Text("Bo"));
    apple::KeyboardTypeText("b");
    EXPECT_EQ("Bob", Utf8(keyboard->get_text()));
    apple::KeyboardReturn(); // single line: Return finishes
    EXPECT_TRUE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_EQ("Bob", Utf8(keyboard->get_text()));

    TouchScreenKeyboard* second = TouchScreenKeyboard::Open(Text("start"), TouchScreenKeyboardType::Default);
    EXPECT_FALSE(second->get_done());
    apple::KeyboardTypeText(" and more");
    EXPECT_EQ("start and more", Utf8(second->get_text()));
    // Cancelling drops what was typed and brings back the opening text. Done is set as well, so a
    // script must look at wasCanceled to tell a cancelled entry from an accepted one.
    apple::KeyboardTapCancel();
    EXPECT_TRUE(second->get_wasCanceled());
    EXPECT_TRUE(second->get_done());
    EXPECT_EQ("start", Utf8(second->get_text()));
    keyboard->Destroy();
    second->Destroy();
}

TEST_F(ScriptKeyboard, ActiveTrueReopensEmptyWithTheOptionsTheKeyboardWasOpenedWith)
{
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(Text("1234"), TouchScreenKeyboardType::NumberPad, false,
                                                              true, true, true, Text("PIN"));
    apple::KeyboardTypeText("56");
    keyboard->set_active(false);
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_TRUE(keyboard->get_done());

    // Another handle opened the keyboard for something else in between.
    TouchScreenKeyboard* other = TouchScreenKeyboard::Open(Text("x"), TouchScreenKeyboardType::Default);
    // Reopening uses the options of this handle, not those of the plain keyboard opened last.
    // Neither "1234" nor the typed "56" returns.
    keyboard->set_active(true);
    EXPECT_TRUE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_EQ("", Utf8(keyboard->get_text()));
    apple::KeyboardLook look = apple::KeyboardGetLook();
    EXPECT_EQ(4, look.keyboardType);
    EXPECT_EQ(apple::kKeyboardAutocorrectionNo, look.autocorrectionType);
    EXPECT_TRUE(look.multiline);
    EXPECT_TRUE(look.secure);
    EXPECT_EQ(apple::kKeyboardAppearanceAlert, look.appearance);
    EXPECT_EQ("PIN", look.placeholder);

    // The hide setting is static, so it applies to keyboards opened afterwards too and has to be
    // switched off again below.
    TouchScreenKeyboard::set_hideInput(true);
    EXPECT_FALSE(apple::KeyboardGetLook().inputHidden); // a number pad keeps its edit line
    TouchScreenKeyboard::Open(Text(""), TouchScreenKeyboardType::Default);
    EXPECT_TRUE(apple::KeyboardGetLook().inputHidden);
    TouchScreenKeyboard::set_hideInput(false);
    keyboard->Destroy();
    other->Destroy();
}

TEST_F(ScriptKeyboard, AfterReleaseTheHandleReadsEmptyAndFalseAndItsSettersDoNothing)
{
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(Text("kept"), TouchScreenKeyboardType::Default);
    keyboard->Destroy();
    // Release clears the pointer, and that is how the finalizer can tell there is nothing left to
    // free.
    EXPECT_EQ(nullptr, keyboard->m_Ptr);
    keyboard->Finalize(); // a second release does nothing

    // The platform keyboard is still shown with its text: releasing a handle leaves it.
    ASSERT_TRUE(apple::KeyboardIsActive());
    // The getters answer from the missing record: the platform still holds "kept" and is active,
    // yet the handle reads empty and inactive.
    EXPECT_EQ("", Utf8(keyboard->get_text()));
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    keyboard->set_text(Text("changed"));
    keyboard->set_active(false);
    EXPECT_EQ("kept", apple::KeyboardGetText());
    EXPECT_TRUE(apple::KeyboardIsActive());

    // Cancelling on the platform would set both flags on a live handle. This one no longer follows
    // the keyboard.
    apple::KeyboardTapCancel();
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    // The options needed for reopening went with the record, so activating the handle must not
    // bring up a keyboard.
    keyboard->set_active(true);
    EXPECT_FALSE(apple::KeyboardIsActive());

    // A handle made without its constructor has never had a record.
    auto* unopened = brevix::New<TouchScreenKeyboard>();
    EXPECT_EQ("", Utf8(unopened->get_text()));
    EXPECT_FALSE(unopened->get_active());
    unopened->Finalize();
}
} // namespace keyboardtest
