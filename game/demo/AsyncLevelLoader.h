#pragma once
// The demo scene's second script: it hands a handler of its own to the log, then loads
// scene 1 in the background and waits for the load by yielding its operation. When the load
// is done it says how many of its own lines the handler heard, and takes the handler back.
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct AsyncLevelLoader : OrmelEngine::BrevixBehaviour
{
    // Stored: the level to load.
    brevix::String* levelName;
    // Lines of this script the handler heard.
    int32_t linesHeard;

    void ctor();
    // A coroutine: the engine runs it frame by frame.
    brevix::Enumerator Start();
    void OnLog(brevix::String* condition, brevix::String* stackTrace, OrmelEngine::LogType type);
    BREVIX_CLASS(AsyncLevelLoader)
};
} // namespace Demo
