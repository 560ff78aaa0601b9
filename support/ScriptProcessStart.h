#pragma once
// Starts a process as the player does before it loads its first level: the script runtime
// with every internal call, every engine class, and a script manager over the engine's script
// API and one more image. Test and benchmark programs link only part of the script API: the
// common classes it lacks are reported while the manager loads, and those reports are not
// shown.

#include <cstdarg>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"

// A second image (the game's, for harnesses that read the game's scripts too) joins when named.
inline void StartEngineWithScriptImage(const char* image, const char* secondImage = nullptr)
{
    StartScriptRuntime();
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    SetIsWorldPlaying(true);
    auto* manager =
        static_cast<BrevixManager*>(CreateObjectOfClass(kClassBrevixManager, 0, kMemManager, kCreateObjectDefault));
    manager->GetAssemblyNames() = {"OrmelEngine.dll", image};
    if (secondImage != nullptr)
        manager->GetAssemblyNames().push_back(secondImage);
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    manager->AfterLoad(kAfterLoadDefault);
    SetConsoleOutputHook(nullptr);
}
