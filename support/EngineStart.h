#pragma once
// Starts the engine as the player does before its first frame: the process set-up, every
// class registered and initialised, the messages numbered and the message registry built.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/EngineClassPasses.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"

namespace ormel::bench
{
inline void StartEngineWithClasses()
{
    EngineProcessSetup();
    RunEngineClassRegistration();
    RunClassInitHooks();
    RunEngineClassGraphicsPass();
}
}
