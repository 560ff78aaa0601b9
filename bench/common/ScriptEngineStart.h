#pragma once
// Starts the engine with scripts as the player does before its first frame: the script
// runtime with every internal call, every engine class, a script manager over the engine's
// script API and the benchmark's own image, and the message registry.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "support/ScriptProcessStart.h"

namespace ormel::bench
{
inline void StartEngineWithScripts(const char* benchImage)
{
    StartEngineWithScriptImage(benchImage);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
}
} // namespace ormel::bench
