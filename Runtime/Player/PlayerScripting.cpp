/*
 * Passes the script bridge to the preload manager and the unused-asset collection as pointers;
 * removal puts null in both places.
 */
#include "Runtime/Player/PlayerScripting.h"

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Brevix/UnusedAssetScriptWalk.h"
#include "Runtime/Misc/PreloadManager.h"

namespace
{
void AttachLoadingThread()
{
    AttachNativeThreadToScripts();
}

void DetachLoadingThread()
{
    DetachNativeThreadFromScripts();
}
}

void InstallPlayerScripting()
{
    SetUnusedAssetScriptWalk(GetBrevixUnusedAssetScriptWalk());
    // The pair is set and cleared in one call, so attach never stands without detach.
    PreloadManager::SetThreadAttachFunctions(AttachLoadingThread, DetachLoadingThread);
}

void RemovePlayerScripting()
{
    SetUnusedAssetScriptWalk(nullptr);
    PreloadManager::SetThreadAttachFunctions(nullptr, nullptr);
}
