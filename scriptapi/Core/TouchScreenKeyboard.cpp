/*
 * Lets scripts open the on-screen keyboard and work with it through a handle. The shorter Open
 * overloads fill in defaults and end in the full one, which allocates the handle and runs its
 * constructor; the constructor packs the options into an argument block and makes the native call
 * that creates the keyboard. Later reads and writes pass the handle itself to internal calls, and
 * no method here touches m_Ptr directly. The finalizer ends the cycle through Destroy.
 */
#include "scriptapi/Core/TouchScreenKeyboard.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
using Arguments = TouchScreenKeyboard_InternalConstructorHelperArguments;

// The text is one name split over adjacent literals. The instance is the first C++ argument but
// does not appear in the name's parameter list, while the & there marks the block as passed by
// reference.
InternalCallSlot<void(TouchScreenKeyboard*, Arguments&, brevix::String*, brevix::String*)> s_ConstructorHelper(
    "OrmelEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper("
    "OrmelEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)");
InternalCallSlot<void(TouchScreenKeyboard*)> s_KeyboardDestroy("OrmelEngine.TouchScreenKeyboard::Destroy()");
InternalCallSlot<brevix::String*(TouchScreenKeyboard*)> s_GetText("OrmelEngine.TouchScreenKeyboard::get_text()");
InternalCallSlot<void(TouchScreenKeyboard*, brevix::String*)> s_SetText(
    "OrmelEngine.TouchScreenKeyboard::set_text(System.String)");
// No handle is passed here, unlike in the other slots: the setting does not belong to one
// keyboard.
InternalCallSlot<void(bool)> s_SetHideInput("OrmelEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)");
InternalCallSlot<bool(TouchScreenKeyboard*)> s_GetActive("OrmelEngine.TouchScreenKeyboard::get_active()");
InternalCallSlot<void(TouchScreenKeyboard*, bool)> s_KeyboardSetActive(
    "OrmelEngine.TouchScreenKeyboard::set_active(System.Boolean)");
InternalCallSlot<bool(TouchScreenKeyboard*)> s_GetDone("OrmelEngine.TouchScreenKeyboard::get_done()");
InternalCallSlot<bool(TouchScreenKeyboard*)> s_GetWasCanceled("OrmelEngine.TouchScreenKeyboard::get_wasCanceled()");

// The argument block carries its flags as 32-bit words, so a bool is widened to exactly 1 or 0.
uint32_t Flag(bool value)
{
    return value ? 1u : 0u;
}
} // namespace

void TouchScreenKeyboard::ctor(brevix::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                               bool multiline, bool secure, bool alert, brevix::String* textPlaceholder)
{
    // The block starts zeroed and lives on the stack, so the native side may use the reference
    // only during the call.
    Arguments arguments = {};
    // The enum is signed and the field unsigned; the values run from 0 to 7, so the cast keeps
    // them, as in PhonePad giving 5.
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    arguments.autocorrection = Flag(autocorrection);
    arguments.multiline = Flag(multiline);
    arguments.secure = Flag(secure);
    arguments.alert = Flag(alert);
    // The two strings travel beside the block rather than in it, which keeps the block free of
    // object references.
    TouchScreenKeyboard_InternalConstructorHelper(arguments, text, textPlaceholder);
}

void TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(Arguments& arguments, brevix::String* text,
                                                                        brevix::String* textPlaceholder)
{
    s_ConstructorHelper.Get()(this, arguments, text, textPlaceholder);
}

// Private to scripts; within this class only the finalizer calls it.
void TouchScreenKeyboard::Destroy()
{
    s_KeyboardDestroy.Get()(this);
}

// System.Object's finalizer, which would run after Destroy, has nothing to do.
void TouchScreenKeyboard::Finalize()
{
    Destroy();
}

bool TouchScreenKeyboard::get_isSupported()
{
    // The answer rests on the platform value alone; no keyboard is created or asked.
    switch (Application::get_platform())
    {
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
    case RuntimePlatform::WP8Player:
    case RuntimePlatform::BlackBerryPlayer:
    case RuntimePlatform::TizenPlayer:
        return true;
    // A platform missing from the list above counts as unsupported, so a new one with an on-screen
    // keyboard needs its own case.
    default:
        return false;
    }
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(brevix::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               brevix::String* textPlaceholder)
{
    // New is followed by an explicit ctor call: the native keyboard is created in ctor, so the
    // handle must not be returned before it has run.
    auto* keyboard = brevix::New<TouchScreenKeyboard>();
    keyboard->ctor(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(brevix::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure)
{
    // Alert is off in this overload; the caller still chooses secure.
    return Open(text, keyboardType, autocorrection, multiline, secure, false, brevix::Intern(u""));
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(brevix::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline)
{
    // The two false values are secure and alert, in that order. They are plain bools, so a swapped
    // pair would compile unnoticed.
    return Open(text, keyboardType, autocorrection, multiline, false, false, brevix::Intern(u""));
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(brevix::String* text, TouchScreenKeyboardType keyboardType)
{
    return Open(text, keyboardType, true, false, false, false, brevix::Intern(u""));
}

brevix::String* TouchScreenKeyboard::get_text() { return s_GetText.Get()(this); }
void TouchScreenKeyboard::set_text(brevix::String* value) { s_SetText.Get()(this, value); }
void TouchScreenKeyboard::set_hideInput(bool value) { s_SetHideInput.Get()(value); }
bool TouchScreenKeyboard::get_active() { return s_GetActive.Get()(this); }
void TouchScreenKeyboard::set_active(bool value) { s_KeyboardSetActive.Get()(this, value); }
bool TouchScreenKeyboard::get_done() { return s_GetDone.Get()(this); }
bool TouchScreenKeyboard::get_wasCanceled() { return s_GetWasCanceled.Get()(this); }

BREVIX_DEFINE_VALUETYPE(TouchScreenKeyboard_InternalConstructorHelperArguments, kEngineImage, kEngineNamespace,
                        "TouchScreenKeyboard_InternalConstructorHelperArguments", kValueTypeFlags)
{
    using namespace brevix;
    // True to the five uint32_t fields below. A string or other object field added to the block
    // would make this statement wrong.
    d.klass()->hasReferences = false;
    d.AddField("keyboardType", &Arguments::keyboardType, kFieldPublic);
    d.AddField("autocorrection", &Arguments::autocorrection, kFieldPublic);
    d.AddField("multiline", &Arguments::multiline, kFieldPublic);
    d.AddField("secure", &Arguments::secure, kFieldPublic);
    d.AddField("alert", &Arguments::alert, kFieldPublic);
}

BREVIX_DEFINE_CLASS(TouchScreenKeyboard, brevix::Object, kEngineImage, kEngineNamespace, "TouchScreenKeyboard",
                    kSealedClassFlags)
{
    using namespace brevix;
    using Kb = TouchScreenKeyboard;
    using T = TouchScreenKeyboardType;
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(Attr<NotRenamedAttribute>());
    d.AddField("m_Ptr", &Kb::m_Ptr, kFieldAssembly);
    d.AddCtor<&Kb::ctor>(kMethodPublic,
                         {"text", "keyboardType", "autocorrection", "multiline", "secure", "alert", "textPlaceholder"});
    // Described as a protected virtual method, the form in which a class overrides System.Object's
    // Finalize.
    d.AddMethod<&Kb::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    AddBinding<&Kb::TouchScreenKeyboard_InternalConstructorHelper>(
        d, "TouchScreenKeyboard_InternalConstructorHelper", kMethodPrivate, {"arguments", "text", "textPlaceholder"});
    AddBinding<&Kb::Destroy>(d, "Destroy", kMethodPrivate);
    d.AddMethod<&Kb::get_isSupported>("get_isSupported", kAccessor);

    // Open has four overloads, so its address alone is ambiguous as a template argument; the
    // static_cast picks one by its exact signature.
    Method& open = d.AddMethod<static_cast<Kb* (*)(String*, T, bool, bool, bool, bool, String*)>(&Kb::Open)>(
        "Open", kMethodPublic,
        {"text", "keyboardType", "autocorrection", "multiline", "secure", "alert", "textPlaceholder"});
    // Positions count from zero, so 1 is keyboardType and 6 is textPlaceholder. These defaults are
    // text in the description and do not serve C++ callers, who use the overloads. Both must
    // agree: autocorrection is "true" here and true in the two-argument Open.
    AddParameterDefaultValue(open, 1, "TouchScreenKeyboardType.Default");
    AddParameterDefaultValue(open, 2, "true");
    AddParameterDefaultValue(open, 3, "false");
    AddParameterDefaultValue(open, 4, "false");
    AddParameterDefaultValue(open, 5, "false");
    AddParameterDefaultValue(open, 6, "\"\"");
    // The short overloads stay callable but are marked as excluded from the documentation, since
    // the full one with its defaults covers the same calls.
    MarkExcludeFromDocs(d.AddMethod<static_cast<Kb* (*)(String*, T, bool, bool, bool)>(&Kb::Open)>(
        "Open", kMethodPublic, {"text", "keyboardType", "autocorrection", "multiline", "secure"}));
    MarkExcludeFromDocs(d.AddMethod<static_cast<Kb* (*)(String*, T, bool, bool)>(&Kb::Open)>(
        "Open", kMethodPublic, {"text", "keyboardType", "autocorrection", "multiline"}));
    MarkExcludeFromDocs(d.AddMethod<static_cast<Kb* (*)(String*, T)>(&Kb::Open)>("Open", kMethodPublic,
                                                                                  {"text", "keyboardType"}));

    AddBinding<&Kb::get_text>(d, "get_text", kAccessor);
    AddBinding<&Kb::set_text>(d, "set_text", kAccessor, {"value"});
    AddBinding<&Kb::set_hideInput>(d, "set_hideInput", kAccessor, {"value"});
    AddBinding<&Kb::get_active>(d, "get_active", kAccessor);
    AddBinding<&Kb::set_active>(d, "set_active", kAccessor, {"value"});
    AddBinding<&Kb::get_done>(d, "get_done", kAccessor);
    AddBinding<&Kb::get_wasCanceled>(d, "get_wasCanceled", kAccessor);
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::TouchScreenKeyboardType, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "TouchScreenKeyboardType")
{
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, Default);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, ASCIICapable);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, NumbersAndPunctuation);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, URL);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, NumberPad);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, PhonePad);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, NamePhonePad);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchScreenKeyboardType, EmailAddress);
}
