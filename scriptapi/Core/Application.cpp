/*
 * Exposes application-wide engine services to scripts as static methods, which pass their
 * arguments through internal-call slots to the engine. The level-loading overloads all funnel into
 * the four-argument LoadLevelAsync, which encodes the choice between name and index. Log messages
 * travel the other way: RegisterLogCallback stores a handler and switches on the engine's hook,
 * and the engine then enters through CallLogCallback. That handler is the one piece of state kept
 * on this side. The describe blocks at the end publish the class, its delegate and its enums to
 * the script runtime.
 */
#include "scriptapi/Core/Application.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/AsyncOperation.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// Each slot pairs a script signature, as text, with a C++ function type. Nothing checks one
// against the other at compile time, so parameter order and widths must be kept in step by hand,
// System.Int32 with int32_t and System.Boolean with bool. A mismatch would call the engine
// function with the wrong arguments.
InternalCallSlot<RuntimePlatform()> s_GetPlatform("OrmelEngine.Application::get_platform()");
InternalCallSlot<bool()> s_GetIsPlaying("OrmelEngine.Application::get_isPlaying()");
InternalCallSlot<bool()> s_GetIsEditor("OrmelEngine.Application::get_isEditor()");
InternalCallSlot<void(bool)> s_SetRunInBackground("OrmelEngine.Application::set_runInBackground(System.Boolean)");
InternalCallSlot<brevix::String*()> s_GetLoadedLevelName("OrmelEngine.Application::get_loadedLevelName()");
// The two booleans are additive and mustCompleteNextFrame, in that order; swapping them would
// still compile.
InternalCallSlot<AsyncOperation*(brevix::String*, int32_t, bool, bool)> s_LoadLevelAsync(
    "OrmelEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)");
InternalCallSlot<brevix::String*()> s_GetDataPath("OrmelEngine.Application::get_dataPath()");
InternalCallSlot<brevix::String*()> s_GetStreamingAssetsPath("OrmelEngine.Application::get_streamingAssetsPath()");
InternalCallSlot<brevix::String*()> s_GetPersistentDataPath("OrmelEngine.Application::get_persistentDataPath()");
InternalCallSlot<brevix::String*()> s_GetAbsoluteURL("OrmelEngine.Application::get_absoluteURL()");
InternalCallSlot<void(brevix::String*)> s_OpenURL("OrmelEngine.Application::OpenURL(System.String)");
InternalCallSlot<void()> s_Quit("OrmelEngine.Application::Quit()");
InternalCallSlot<void()> s_CancelQuit("OrmelEngine.Application::CancelQuit()");
InternalCallSlot<SystemLanguage()> s_GetSystemLanguage("OrmelEngine.Application::get_systemLanguage()");
InternalCallSlot<NetworkReachability()> s_GetInternetReachability(
    "OrmelEngine.Application::get_internetReachability()");
InternalCallSlot<void(bool, bool)> s_SetLogCallbackDefined(
    "OrmelEngine.Application::SetLogCallbackDefined(System.Boolean,System.Boolean)");
InternalCallSlot<void(bool, bool)> s_ReplyToUserAuthorizationRequest(
    "OrmelEngine.Application::ReplyToUserAuthorizationRequest(System.Boolean,System.Boolean)");
InternalCallSlot<int32_t()> s_GetUserAuthorizationRequestMode(
    "OrmelEngine.Application::GetUserAuthorizationRequestMode_Internal()");
} // namespace

// Static storage starts out null, so a message that arrives before any registration finds no
// handler.
Application::LogCallback* Application::s_LogCallback;

// The getters keep no copy of the answer. Every read is a call into the engine and reflects its
// state at that moment.
RuntimePlatform Application::get_platform() { return s_GetPlatform.Get()(); }
bool Application::get_isPlaying() { return s_GetIsPlaying.Get()(); }
bool Application::get_isEditor() { return s_GetIsEditor.Get()(); }
void Application::set_runInBackground(bool value) { s_SetRunInBackground.Get()(value); }
brevix::String* Application::get_loadedLevelName() { return s_GetLoadedLevelName.Get()(); }

// The single crossing point for level loads. The other overloads only choose its arguments, so a
// change to the meaning of index or of the flags must be carried through to all three of them.
AsyncOperation* Application::LoadLevelAsync(brevix::String* levelName, int32_t index, bool additive,
                                            bool mustCompleteNextFrame)
{
    return s_LoadLevelAsync.Get()(levelName, index, additive, mustCompleteNextFrame);
}

void Application::LoadLevel(int32_t index)
{
    // LoadLevel(3) becomes (null, 3, false, true). The name is not needed when the index selects
    // the level, and the last flag is what makes this the synchronous form. The returned operation
    // is dropped, so the caller has nothing to wait on. An index of -1 would select the look-up by
    // name, here with a null name.
    LoadLevelAsync(nullptr, index, false, true);
}

void Application::LoadLevel(brevix::String* name)
{
    // The index -1 tells the engine to use the name, so LoadLevel("Menu") becomes ("Menu", -1,
    // false, true).
    LoadLevelAsync(name, -1, false, true);
}

AsyncOperation* Application::LoadLevelAsync(brevix::String* levelName)
{
    // Differs from LoadLevel by name only in the last flag, false here, and in returning the
    // operation so that a coroutine can yield it. A null result has to be expected by the caller.
    return LoadLevelAsync(levelName, -1, false, false);
}

brevix::String* Application::get_dataPath() { return s_GetDataPath.Get()(); }
brevix::String* Application::get_streamingAssetsPath() { return s_GetStreamingAssetsPath.Get()(); }
brevix::String* Application::get_persistentDataPath() { return s_GetPersistentDataPath.Get()(); }
brevix::String* Application::get_absoluteURL() { return s_GetAbsoluteURL.Get()(); }
void Application::OpenURL(brevix::String* url) { s_OpenURL.Get()(url); }
void Application::Quit() { s_Quit.Get()(); }
void Application::CancelQuit() { s_CancelQuit.Get()(); }
SystemLanguage Application::get_systemLanguage() { return s_GetSystemLanguage.Get()(); }
NetworkReachability Application::get_internetReachability() { return s_GetInternetReachability.Get()(); }

void Application::RegisterLogCallback(LogCallback* handler)
{
    // The handler is stored before the hook is switched on, so the first message to come through
    // already finds it. On removal the field becomes null first, and a message that still arrives
    // before the hook is off is dropped by the null test in CallLogCallback. There is one slot
    // only: a second registration replaces the first handler and does not add to it.
    s_LogCallback = handler;
    // Passing false for threaded keeps messages of other threads away from the handler, which
    // therefore need not be thread-safe on their account.
    SetLogCallbackDefined(handler != nullptr, false);
}

void Application::SetLogCallbackDefined(bool defined, bool threaded)
{
    s_SetLogCallbackDefined.Get()(defined, threaded);
}

// Entered from the engine, not from scripts. Without a handler the message is silently ignored,
// which is a normal state and not an error.
void Application::CallLogCallback(brevix::String* logString, brevix::String* stackTrace, LogType type)
{
    // Read once: the handler may be replaced while it runs.
    if (LogCallback* handler = s_LogCallback)
        handler->Invoke(logString, stackTrace, type);
}

void Application::ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    s_ReplyToUserAuthorizationRequest.Get()(reply, remember);
}

void Application::ReplyToUserAuthorizationRequest(bool reply)
{
    // Supplies the same value for remember as the default declared for the two-argument form
    // below; the two should stay equal.
    ReplyToUserAuthorizationRequest(reply, false);
}

int32_t Application::GetUserAuthorizationRequestMode_Internal()
{
    return s_GetUserAuthorizationRequestMode.Get()();
}

UserAuthorization Application::GetUserAuthorizationRequestMode()
{
    // The modes are bit flags, so the result need not be a named enumerator: 3 means WebCam and
    // Microphone together, and 0 means no pending request. The enum's fixed int32_t base makes the
    // cast valid for such values. Callers should test bits instead of comparing for equality.
    return static_cast<UserAuthorization>(GetUserAuthorizationRequestMode_Internal());
}

BREVIX_DEFINE_CLASS(Application, brevix::Object, kEngineImage, kEngineNamespace, "Application", kStaticClassFlags)
{
    using namespace brevix;
    using LevelByIndex = void (*)(int32_t);
    using LevelByName = void (*)(String*);
    using AsyncByName = AsyncOperation* (*)(String*);
    using AsyncLoad = AsyncOperation* (*)(String*, int32_t, bool, bool);
    using Reply = void (*)(bool, bool);
    using ReplyOnly = void (*)(bool);
    // The special-name flag marks property accessors. Despite its name the constant also serves
    // the setter set_runInBackground.
    const uint32_t kGetter = kMethodPublic | kMethodSpecialName;

    // Described by the address of the C++ static, so the script field and the variable used by
    // CallLogCallback are the same storage.
    d.AddStaticField("s_LogCallback", &Application::s_LogCallback, kFieldPrivate);

    AddBinding<&Application::get_platform>(d, "get_platform", kGetter);
    AddBinding<&Application::get_isPlaying>(d, "get_isPlaying", kGetter);
    AddBinding<&Application::get_isEditor>(d, "get_isEditor", kGetter);
    AddBinding<&Application::set_runInBackground>(d, "set_runInBackground", kGetter, {"value"});
    AddBinding<&Application::get_loadedLevelName>(d, "get_loadedLevelName", kGetter);
    // The cast picks one overload; the bare name would be ambiguous as a template argument. The
    // same holds for the other casts below.
    d.AddMethod<static_cast<LevelByIndex>(&Application::LoadLevel)>("LoadLevel", kMethodPublic, {"index"});
    d.AddMethod<static_cast<LevelByName>(&Application::LoadLevel)>("LoadLevel", kMethodPublic, {"name"});
    d.AddMethod<static_cast<AsyncByName>(&Application::LoadLevelAsync)>("LoadLevelAsync", kMethodPublic,
                                                                        {"levelName"});
    // Shares its script name with the public one-argument form but is private, so scripts reach
    // the additive and next-frame options only through the public overloads. It is a binding
    // because its body goes straight to the internal call, while the forms above add logic of
    // their own and use AddMethod.
    AddBinding<static_cast<AsyncLoad>(&Application::LoadLevelAsync)>(
        d, "LoadLevelAsync", kMethodPrivate, {"levelName", "index", "additive", "mustCompleteNextFrame"});
    AddBinding<&Application::get_dataPath>(d, "get_dataPath", kGetter);
    AddBinding<&Application::get_streamingAssetsPath>(d, "get_streamingAssetsPath", kGetter);
    AddBinding<&Application::get_persistentDataPath>(d, "get_persistentDataPath", kGetter);
    AddBinding<&Application::get_absoluteURL>(d, "get_absoluteURL", kGetter);
    AddBinding<&Application::OpenURL>(d, "OpenURL", kMethodPublic, {"url"});
    AddBinding<&Application::Quit>(d, "Quit", kMethodPublic);
    AddBinding<&Application::CancelQuit>(d, "CancelQuit", kMethodPublic);
    AddBinding<&Application::get_systemLanguage>(d, "get_systemLanguage", kGetter);
    AddBinding<&Application::get_internetReachability>(d, "get_internetReachability", kGetter);
    d.AddMethod<&Application::RegisterLogCallback>("RegisterLogCallback", kMethodPublic, {"handler"});
    // Private to scripts: RegisterLogCallback is the public way in, and it keeps the hook and the
    // stored handler in agreement.
    AddBinding<&Application::SetLogCallbackDefined>(d, "SetLogCallbackDefined", kMethodPrivate, {"defined", "threaded"});
    d.AddMethod<&Application::CallLogCallback>("CallLogCallback", kMethodPrivate, {"logString", "stackTrace", "type"});

    // The 1 is a zero-based parameter position, so the default of false belongs to remember and
    // not to reply.
    AddParameterDefaultValue(AddBinding<static_cast<Reply>(&Application::ReplyToUserAuthorizationRequest)>(
                                 d, "ReplyToUserAuthorizationRequest", kMethodPublic, {"reply", "remember"}),
                             1, "false");
    // Left out of the documentation because the default value above already describes the call
    // with one argument.
    MarkExcludeFromDocs(d.AddMethod<static_cast<ReplyOnly>(&Application::ReplyToUserAuthorizationRequest)>(
        "ReplyToUserAuthorizationRequest", kMethodPublic, {"reply"}));
    AddBinding<&Application::GetUserAuthorizationRequestMode_Internal>(d, "GetUserAuthorizationRequestMode_Internal",
                                                                       kMethodPrivate);
    d.AddMethod<&Application::GetUserAuthorizationRequestMode>("GetUserAuthorizationRequestMode", kMethodPublic);
}

// The plus sign is the runtime's notation for a nested type: LogCallback inside Application.
BREVIX_DEFINE_DELEGATE(Application::LogCallback, kEngineImage, kEngineNamespace, "Application+LogCallback")
} // namespace OrmelEngine

// The enum descriptions stand outside the namespace, hence the fully qualified names here and the
// local alias T in the later ones.
BREVIX_DEFINE_ENUM(OrmelEngine::UserAuthorization, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "UserAuthorization")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UserAuthorization, WebCam);
    BREVIX_ENUM_VALUE(OrmelEngine::UserAuthorization, Microphone);
}

// CallLogCallback receives this type from the engine without conversion, so the values 0 to 4 must
// agree with the engine's numbering.
BREVIX_DEFINE_ENUM(OrmelEngine::LogType, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "LogType")
{
    using T = OrmelEngine::LogType;
    BREVIX_ENUM_VALUE(T, Error);
    BREVIX_ENUM_VALUE(T, Assert);
    BREVIX_ENUM_VALUE(T, Warning);
    BREVIX_ENUM_VALUE(T, Log);
    BREVIX_ENUM_VALUE(T, Exception);
}

BREVIX_DEFINE_ENUM(OrmelEngine::NetworkReachability, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "NetworkReachability")
{
    using T = OrmelEngine::NetworkReachability;
    BREVIX_ENUM_VALUE(T, NotReachable);
    BREVIX_ENUM_VALUE(T, ReachableViaCarrierDataNetwork);
    BREVIX_ENUM_VALUE(T, ReachableViaLocalAreaNetwork);
}

// get_platform returns the engine's number unchanged as this type. Renumbering an enumerator would
// make scripts see a different platform, so a new one should take a fresh value, after TVOSPlayer
// at 28, instead of being inserted in between.
BREVIX_DEFINE_ENUM(OrmelEngine::RuntimePlatform, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "RuntimePlatform")
{
    using T = OrmelEngine::RuntimePlatform;
    BREVIX_ENUM_VALUE(T, OSXEditor);
    BREVIX_ENUM_VALUE(T, OSXPlayer);
    BREVIX_ENUM_VALUE(T, WindowsPlayer);
    BREVIX_ENUM_VALUE(T, OSXWebPlayer);
    BREVIX_ENUM_VALUE(T, OSXDashboardPlayer);
    BREVIX_ENUM_VALUE(T, WindowsWebPlayer);
    BREVIX_ENUM_VALUE(T, WiiPlayer);
    BREVIX_ENUM_VALUE(T, WindowsEditor);
    BREVIX_ENUM_VALUE(T, IPhonePlayer);
    BREVIX_ENUM_VALUE(T, PS3);
    BREVIX_ENUM_VALUE(T, XBOX360);
    BREVIX_ENUM_VALUE(T, Android);
    BREVIX_ENUM_VALUE(T, NaClWebPlayer);
    BREVIX_ENUM_VALUE(T, LinuxPlayer);
    BREVIX_ENUM_VALUE(T, FlashPlayer);
    BREVIX_ENUM_VALUE(T, LinuxEditor);
    BREVIX_ENUM_VALUE(T, WebGLPlayer);
    BREVIX_ENUM_VALUE(T, PS4);
    BREVIX_ENUM_VALUE(T, MetroPlayerX86);
    BREVIX_ENUM_VALUE(T, MetroPlayerX64);
    BREVIX_ENUM_VALUE(T, MetroPlayerARM);
    BREVIX_ENUM_VALUE(T, WP8Player);
    BREVIX_ENUM_VALUE(T, BlackBerryPlayer);
    BREVIX_ENUM_VALUE(T, TizenPlayer);
    BREVIX_ENUM_VALUE(T, PSP2);
    BREVIX_ENUM_VALUE(T, XboxOne);
    BREVIX_ENUM_VALUE(T, SamsungTVPlayer);
    BREVIX_ENUM_VALUE(T, WiiUPlayer);
    BREVIX_ENUM_VALUE(T, TVOSPlayer);
}

// Names and values are visible to scripts, so a renamed or removed entry breaks scripts that use
// it.
BREVIX_DEFINE_ENUM(OrmelEngine::SystemLanguage, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "SystemLanguage")
{
    using T = OrmelEngine::SystemLanguage;
    BREVIX_ENUM_VALUE(T, Afrikaans);
    BREVIX_ENUM_VALUE(T, Arabic);
    BREVIX_ENUM_VALUE(T, Basque);
    BREVIX_ENUM_VALUE(T, Belarusian);
    BREVIX_ENUM_VALUE(T, Bulgarian);
    BREVIX_ENUM_VALUE(T, Catalan);
    BREVIX_ENUM_VALUE(T, Chinese);
    BREVIX_ENUM_VALUE(T, Czech);
    BREVIX_ENUM_VALUE(T, Danish);
    BREVIX_ENUM_VALUE(T, Dutch);
    BREVIX_ENUM_VALUE(T, English);
    BREVIX_ENUM_VALUE(T, Estonian);
    BREVIX_ENUM_VALUE(T, Faroese);
    BREVIX_ENUM_VALUE(T, Finnish);
    BREVIX_ENUM_VALUE(T, French);
    BREVIX_ENUM_VALUE(T, German);
    BREVIX_ENUM_VALUE(T, Greek);
    BREVIX_ENUM_VALUE(T, Hebrew);
    BREVIX_ENUM_VALUE(T, Hugarian);
    BREVIX_ENUM_VALUE(T, Icelandic);
    BREVIX_ENUM_VALUE(T, Indonesian);
    BREVIX_ENUM_VALUE(T, Italian);
    BREVIX_ENUM_VALUE(T, Japanese);
    BREVIX_ENUM_VALUE(T, Korean);
    BREVIX_ENUM_VALUE(T, Latvian);
    BREVIX_ENUM_VALUE(T, Lithuanian);
    BREVIX_ENUM_VALUE(T, Norwegian);
    BREVIX_ENUM_VALUE(T, Polish);
    BREVIX_ENUM_VALUE(T, Portuguese);
    BREVIX_ENUM_VALUE(T, Romanian);
    BREVIX_ENUM_VALUE(T, Russian);
    BREVIX_ENUM_VALUE(T, SerboCroatian);
    BREVIX_ENUM_VALUE(T, Slovak);
    BREVIX_ENUM_VALUE(T, Slovenian);
    BREVIX_ENUM_VALUE(T, Spanish);
    BREVIX_ENUM_VALUE(T, Swedish);
    BREVIX_ENUM_VALUE(T, Thai);
    BREVIX_ENUM_VALUE(T, Turkish);
    BREVIX_ENUM_VALUE(T, Ukrainian);
    BREVIX_ENUM_VALUE(T, Vietnamese);
    BREVIX_ENUM_VALUE(T, Unknown);
    // Shares the value 18 with Hugarian, so the two compare equal and a stored value cannot tell
    // which name was used. It comes last, as in the enum's declaration, out of numeric order after
    // Unknown at 40.
    BREVIX_ENUM_VALUE(T, Hungarian);
}
