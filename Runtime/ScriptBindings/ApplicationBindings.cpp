// The internal calls of OrmelEngine.Application: the platform and the player's state, level
// loads, the data folders, the device's language and network, quitting, the script log
// hook and the answer to the user-authorisation request. Application.runInBackground's call
// belongs to the player loop, which registers it.

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Misc/LevelFiles.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/ScriptBindings/AsyncOperationBindings.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/apple/Reachability.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemLanguage.h"

namespace
{
// The log's hook while a script handler is registered: hands every message it is given to
// Application.CallLogCallback. The log calls it inside its own guard, so a message that the
// handler logs, and the report of an exception it throws, are dropped there and never reach
// the handler again.
void CallScriptLogHandler(const std::string& message, const std::string& stackTrace, LogType type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Only a thread attached to the script runtime may run script code.
    if (manager == nullptr || !IsScriptRuntimeStarted() || ScriptCurrentThread() == nullptr)
        return;
    ScriptingMethodPtr method = manager->GetCommonClasses().callLogCallback;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddString(message.c_str());
    invocation.AddString(stackTrace.c_str());
    invocation.AddInt(type);
    // The handler's exception ends here: its report would be dropped by the guard anyway.
    invocation.logException = false;
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

int32_t Application_get_platform()
{
    return GetRuntimePlatform();
}

bool Application_get_isPlaying()
{
    return IsWorldPlaying();
}

bool Application_get_isEditor()
{
    return false;
}

ScriptingString* Application_get_loadedLevelName()
{
    return NewScriptString(GetLoadedLevelName());
}

ScriptingObject* Application_LoadLevelAsync(ScriptingString* levelName, int32_t index, bool additive,
                                            bool mustCompleteNextFrame)
{
    std::string levelPath;
    std::string sharedAssetsPath;
    int levelIndex;
    // The look-up reports a level that the build does not hold.
    if (!ResolveLevelFiles(ScriptStringToUtf8(levelName), index, levelPath, sharedAssetsPath, levelIndex))
        return nullptr;
    PreloadLevelOperation* operation =
        CreateLevelLoadOperation(levelPath, sharedAssetsPath, levelIndex, additive ? kLevelLoadAdditive : kLevelLoadSingle,
                                 mustCompleteNextFrame);
    return NewScriptAsyncOperation(operation);
}

ScriptingString* Application_get_dataPath()
{
    return NewScriptString(GetDataPath());
}

ScriptingString* Application_get_streamingAssetsPath()
{
    return NewScriptString(GetStreamingAssetsPath());
}

ScriptingString* Application_get_persistentDataPath()
{
    return NewScriptString(GetPersistentDataPath());
}

ScriptingString* Application_get_absoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return ScriptStringNew("");
    return ScriptStringNewLen(settings->absoluteURL.data(), settings->absoluteURL.size());
}

void Application_OpenURL(ScriptingString* url)
{
    apple::OpenURL(ScriptStringToUtf8(url));
}

void Application_Quit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->RequestQuit();
}

void Application_CancelQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->CancelQuit();
}

int32_t Application_get_systemLanguage()
{
    return apple::GetSystemLanguage();
}

int32_t Application_get_internetReachability()
{
    return apple::GetInternetReachability();
}

void Application_SetLogCallbackDefined(bool defined, bool threaded)
{
    SetScriptLogCallback(defined ? CallScriptLogHandler : nullptr, threaded);
}

void Application_ReplyToUserAuthorizationRequest(bool reply, bool)
{
    // Whether to remember the answer is the dialog's affair; the player keeps none.
    ReplyToUserAuthorizationRequest(reply);
}

int32_t Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationState().requestedModes;
}

const InternalCallRegistration kApplicationInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Application, get_platform),
    ORMEL_INTERNAL_CALL(Application, get_isPlaying),
    ORMEL_INTERNAL_CALL(Application, get_isEditor),
    ORMEL_INTERNAL_CALL(Application, get_loadedLevelName),
    ORMEL_INTERNAL_CALL(Application, LoadLevelAsync),
    ORMEL_INTERNAL_CALL(Application, get_dataPath),
    ORMEL_INTERNAL_CALL(Application, get_streamingAssetsPath),
    ORMEL_INTERNAL_CALL(Application, get_persistentDataPath),
    ORMEL_INTERNAL_CALL(Application, get_absoluteURL),
    ORMEL_INTERNAL_CALL(Application, OpenURL),
    ORMEL_INTERNAL_CALL(Application, Quit),
    ORMEL_INTERNAL_CALL(Application, CancelQuit),
    ORMEL_INTERNAL_CALL(Application, get_systemLanguage),
    ORMEL_INTERNAL_CALL(Application, get_internetReachability),
    ORMEL_INTERNAL_CALL(Application, SetLogCallbackDefined),
    ORMEL_INTERNAL_CALL(Application, ReplyToUserAuthorizationRequest),
    ORMEL_INTERNAL_CALL(Application, GetUserAuthorizationRequestMode_Internal),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kApplicationInternalCalls);
} // namespace
