/*
 * Runs the engine's class passes in two steps; registration must come first, as it creates the
 * message registry.
 */
#include "Runtime/Scene/EngineClassPasses.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"

void RunEngineClassRegistration()
{
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageRegistry();
}

void RunEngineClassGraphicsPass()
{
    RunClassGraphicsInitHooks();
    BuildMessageRegistry();
}
