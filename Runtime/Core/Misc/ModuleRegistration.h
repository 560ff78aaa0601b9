#pragma once
// The engine modules (navigation, animation, 3D physics, terrain, 2D physics, audio,
// canvas UI) are tied in through one module list: each entry queues the module's classes
// with the class registry and registers its internal calls. And the driver that registers
// every internal call of the script API with the script runtime.

#include <cstddef>

typedef void (*RegisterModuleClassesFunction)();
typedef void (*RegisterModuleInternalCallsFunction)();

struct ModuleRegistration
{
    RegisterModuleClassesFunction registerClasses;
    RegisterModuleInternalCallsFunction registerInternalCalls;
};

// Appends a module entry; past the list's room the entry is refused and reported (false).
bool AddModuleRegistration(RegisterModuleClassesFunction registerClasses,
                           RegisterModuleInternalCallsFunction registerInternalCalls);
// Adds the seven module entries in the module list's order.
void RegisterModules();
// Each module's class-registration function in list order (RegisterModules first when
// the list is empty). Called at the end of RegisterAllClasses.
void RegisterModuleClasses();
void RegisterModuleInternalCalls();
size_t GetModuleRegistrationCount();
const ModuleRegistration& GetModuleRegistration(size_t index);

// One internal call of the script API: the full script method name and the native function.
struct InternalCallRegistration
{
    const char* name;
    const void* function;
};

// The script API hands its generated list in (from a static initialiser: nothing is
// allocated). The list must live for the process.
void AddInternalCallList(const InternalCallRegistration* list, size_t count);
// Registers every internal call of the handed-in lists through the script runtime's
// add-internal-call function, then RegisterModuleInternalCalls. Called by the script
// runtime's start before the runtime is initialised. Returns the number registered.
typedef void (*AddInternalCallFunction)(const char* name, const void* function);
size_t RegisterAllInternalCalls(AddInternalCallFunction addInternalCall);
