#pragma once
// Starts the engine with scripts as the player does before its first frame: the script
// runtime with every internal call, every engine class, a script manager over the engine's
// script API and the benchmark's own image, and the message registry.

#include <cstdarg>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameObjects/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"

namespace ormel::bench
{
inline void StartEngineWithScripts(const char* benchImage)
{
    StartScriptRuntime();
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    SetIsWorldPlaying(true);
    auto* manager =
        static_cast<BrevixManager*>(CreateObjectOfClass(kClassBrevixManager, 0, kMemManager, kCreateObjectDefault));
    manager->GetAssemblyNames() = {"OrmelEngine.dll", benchImage};
    // Only part of the engine's script API is linked: the missing common classes are
    // reported and do not matter here.
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    manager->AfterLoad(kAfterLoadDefault);
    SetConsoleOutputHook(nullptr);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
}
} // namespace ormel::bench
