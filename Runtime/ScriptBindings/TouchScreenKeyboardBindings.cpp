// The internal calls of OrmelEngine.TouchScreenKeyboard: a script keyboard holds in its m_Ptr
// the record it was opened with (text, keyboard type, the four flags, placeholder), and the
// platform's one on-screen keyboard does the typing. Without a record (never opened, or
// released) the getters answer "" and false and the setters do nothing.

#include <cstdint>
#include <string>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/apple/Keyboard.h"

namespace
{
// OrmelEngine.TouchScreenKeyboard_InternalConstructorHelperArguments.
struct KeyboardArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

struct KeyboardOnScreen
{
    std::string text;
    uint32_t keyboardType;
    bool autocorrection;
    bool multiline;
    bool secure;
    bool alert;
    std::string placeholder;
};

void DestroyKeyboardRecord(void* record)
{
    delete static_cast<KeyboardOnScreen*>(record);
}

KeyboardOnScreen* Record(ScriptingObject* self)
{
    return self != nullptr ? static_cast<KeyboardOnScreen*>(ScriptHandleSlot(self)) : nullptr;
}

// Opening shows the text given; reopening through `active` shows an empty entry with the
// options given at creation.
void Show(const KeyboardOnScreen& keyboard, bool withText)
{
    apple::KeyboardShow(keyboard.keyboardType, keyboard.autocorrection, keyboard.multiline, keyboard.secure,
                        keyboard.alert, withText ? keyboard.text.c_str() : nullptr, keyboard.placeholder.c_str());
}

void TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(ScriptingObject* self,
                                                                       const KeyboardArguments& arguments,
                                                                       ScriptingString* text,
                                                                       ScriptingString* textPlaceholder)
{
    NullCheckOrRaise(self);
    auto* keyboard = new KeyboardOnScreen{ScriptStringToUtf8(text),    arguments.keyboardType,
                                          arguments.autocorrection != 0, arguments.multiline != 0,
                                          arguments.secure != 0,         arguments.alert != 0,
                                          ScriptStringToUtf8(textPlaceholder)};
    // A handle opened twice lets go of its first record.
    void* earlier = ScriptHandleSlot(self);
    if (earlier != nullptr && TakeLiveNativeRecord(earlier))
        DestroyKeyboardRecord(earlier);
    AddLiveNativeRecord(keyboard, DestroyKeyboardRecord);
    ScriptHandleSlot(self) = keyboard;
    Show(*keyboard, true);
}

// The platform keyboard stays as it is: releasing a handle neither hides nor changes it.
void TouchScreenKeyboard_Destroy(ScriptingObject* self)
{
    KeyboardOnScreen* keyboard = Record(self);
    if (keyboard == nullptr)
        return;
    ScriptHandleSlot(self) = nullptr;
    if (TakeLiveNativeRecord(keyboard))
        DestroyKeyboardRecord(keyboard);
}

ScriptingString* TouchScreenKeyboard_get_text(ScriptingObject* self)
{
    if (Record(self) == nullptr)
        return ScriptStringNew("");
    std::string text = apple::KeyboardGetText();
    return ScriptStringNewLen(text.data(), text.size());
}

void TouchScreenKeyboard_set_text(ScriptingObject* self, ScriptingString* value)
{
    if (Record(self) != nullptr)
        apple::KeyboardSetText(ScriptStringToUtf8(value));
}

void TouchScreenKeyboard_set_hideInput(bool value)
{
    apple::KeyboardSetInputHidden(value);
}

bool TouchScreenKeyboard_get_active(ScriptingObject* self)
{
    return Record(self) != nullptr && apple::KeyboardIsActive();
}

void TouchScreenKeyboard_set_active(ScriptingObject* self, bool value)
{
    KeyboardOnScreen* keyboard = Record(self);
    if (keyboard == nullptr)
        return;
    if (value)
        Show(*keyboard, false);
    else
        apple::KeyboardHide();
}

bool TouchScreenKeyboard_get_done(ScriptingObject* self)
{
    return Record(self) != nullptr && apple::KeyboardIsDone();
}

bool TouchScreenKeyboard_get_wasCanceled(ScriptingObject* self)
{
    return Record(self) != nullptr && apple::KeyboardWasCanceled();
}

const InternalCallRegistration kTouchScreenKeyboardInternalCalls[] = {
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, TouchScreenKeyboard_InternalConstructorHelper),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, Destroy),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, get_text),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, set_text),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, set_hideInput),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, get_active),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, set_active),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, get_done),
    ORMEL_INTERNAL_CALL(TouchScreenKeyboard, get_wasCanceled),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kTouchScreenKeyboardInternalCalls);
} // namespace
