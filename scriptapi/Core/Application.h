#pragma once
// OrmelEngine.Application: the application-wide services. The platform and whether the
// player runs, level loading by name or build index, the data folders, opening a URL,
// quitting (and taking a quit back), running in the background, the device's language and
// network state, a script handler that hears every message the engine logs, and the answer
// to the user-authorisation request (the permission to use the camera or the microphone).
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"

namespace OrmelEngine
{
// Flags.
enum class UserAuthorization : int32_t
{
    WebCam = 1,
    Microphone = 2
};

// What kind of message the log hands on: the engine's errors, assertions, warnings and
// messages, and script exceptions.
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4
};

enum class NetworkReachability : int32_t
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// The engine's target platforms. This player is the device build: IPhonePlayer.
enum class RuntimePlatform : int32_t
{
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    OSXDashboardPlayer = 4,
    WindowsWebPlayer = 5,
    WiiPlayer = 6,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    PS3 = 9,
    XBOX360 = 10,
    Android = 11,
    NaClWebPlayer = 12,
    LinuxPlayer = 13,
    FlashPlayer = 14,
    LinuxEditor = 15,
    WebGLPlayer = 16,
    PS4 = 17,
    MetroPlayerX86 = 18,
    MetroPlayerX64 = 19,
    MetroPlayerARM = 20,
    WP8Player = 21,
    BlackBerryPlayer = 22,
    TizenPlayer = 23,
    PSP2 = 24,
    XboxOne = 25,
    SamsungTVPlayer = 26,
    WiiUPlayer = 27,
    TVOSPlayer = 28
};

// The device's language. Hungarian is a second name of 18.
enum class SystemLanguage : int32_t
{
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hugarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    Unknown = 40,
    Hungarian = 18
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::UserAuthorization)
BREVIX_ENUM_DECL(OrmelEngine::LogType)
BREVIX_ENUM_DECL(OrmelEngine::NetworkReachability)
BREVIX_ENUM_DECL(OrmelEngine::RuntimePlatform)
BREVIX_ENUM_DECL(OrmelEngine::SystemLanguage)

namespace OrmelEngine
{
struct AsyncOperation;

struct Application : brevix::Object
{
    // The script handler of log messages: the text, the stack trace and the kind.
    struct LogCallback : brevix::DelegateOf<void(brevix::String*, brevix::String*, LogType)>
    {
        BREVIX_CLASS(LogCallback)
    };

    // Null until RegisterLogCallback stores a handler.
    static LogCallback* s_LogCallback;

    // IPhonePlayer.
    static RuntimePlatform get_platform();
    static bool get_isPlaying();
    // False in the player.
    static bool get_isEditor();
    // Turning it on resumes a paused player.
    static void set_runInBackground(bool value);
    static brevix::String* get_loadedLevelName();

    // Every form loads in place of the current scene. The synchronous forms finish in the
    // next frame and return nothing; the asynchronous one returns the load's operation, which
    // a coroutine may yield, or null for a level that is not in the build.
    static void LoadLevel(int32_t index);
    static void LoadLevel(brevix::String* name);
    static AsyncOperation* LoadLevelAsync(brevix::String* levelName);
    // index -1 looks the level up by name, any other index is the build's level of that index.
    static AsyncOperation* LoadLevelAsync(brevix::String* levelName, int32_t index, bool additive,
                                          bool mustCompleteNextFrame);

    // The data folder inside the application bundle, its folder of raw files, and the
    // folder for files that last between runs.
    static brevix::String* get_dataPath();
    static brevix::String* get_streamingAssetsPath();
    static brevix::String* get_persistentDataPath();
    static brevix::String* get_absoluteURL();
    static void OpenURL(brevix::String* url);
    // The player quits after the current frame, unless the quit is taken back first.
    static void Quit();
    static void CancelQuit();
    static SystemLanguage get_systemLanguage();
    static NetworkReachability get_internetReachability();

    // Stores the handler; the engine calls it for every message logged on the main thread.
    // Null removes it.
    static void RegisterLogCallback(LogCallback* handler);
    // Installs (defined) or removes the engine's log hook; threaded lets messages of other
    // threads through too.
    static void SetLogCallbackDefined(bool defined, bool threaded);
    // Called by the engine with each message: hands it to the handler when there is one.
    static void CallLogCallback(brevix::String* logString, brevix::String* stackTrace, LogType type);

    // Granted: the requested modes join the granted ones. Either way the request ends and
    // a waiting operation completes. `remember` is not used.
    static void ReplyToUserAuthorizationRequest(bool reply, bool remember);
    static void ReplyToUserAuthorizationRequest(bool reply);
    // The modes of the pending request; 0 when there is none.
    static int32_t GetUserAuthorizationRequestMode_Internal();
    static UserAuthorization GetUserAuthorizationRequestMode();
    BREVIX_CLASS(Application)
};
} // namespace OrmelEngine
