/*
 * Sets up engine classes in two passes: registration creates the message registry, the graphics
 * pass builds it after the hooks.
 */
#include "Runtime/Core/GameObjects/EngineClassPasses.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameObjects/MessageRegistry.h"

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
