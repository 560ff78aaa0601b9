#pragma once
// OrmelEngine.TouchScreenKeyboard: a handle on the platform's on-screen keyboard for text
// entry. Opening creates the native keyboard at once; scripts read and change its text and
// poll active, done and wasCanceled. There is no close: a script hides it with active =
// false, and the handle lets go of its native record in its finalizer. Without a record
// the getters answer "" and false and the setters do nothing.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
enum class TouchScreenKeyboardType : int32_t
{
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7
};

// What the constructor hands the native side by reference: the type, then the flags as 1
// or 0.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
    BREVIX_VALUETYPE(TouchScreenKeyboard_InternalConstructorHelperArguments)
};

struct TouchScreenKeyboard : brevix::Object
{
    // The native keyboard record; 0 once released.
    void* m_Ptr;

    void ctor(brevix::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
              bool secure, bool alert, brevix::String* textPlaceholder);
    void Finalize();

    // True on the platforms with an on-screen keyboard (Application.platform): the device
    // (8), Android (11), WP8 (21), BlackBerry (22) and Tizen (23).
    static bool get_isSupported();
    static TouchScreenKeyboard* Open(brevix::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure, bool alert, brevix::String* textPlaceholder);
    static TouchScreenKeyboard* Open(brevix::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure);
    static TouchScreenKeyboard* Open(brevix::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline);
    // Autocorrection on, single line, not secure, no alert, no placeholder.
    static TouchScreenKeyboard* Open(brevix::String* text, TouchScreenKeyboardType keyboardType);

    brevix::String* get_text();
    void set_text(brevix::String* value);
    static void set_hideInput(bool value);
    bool get_active();
    // True opens the keyboard again with the text, type, flags and placeholder it was
    // opened with; false hides it.
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();

    void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
                                                       brevix::String* text, brevix::String* textPlaceholder);
    void Destroy();
    BREVIX_CLASS(TouchScreenKeyboard)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::TouchScreenKeyboardType)
