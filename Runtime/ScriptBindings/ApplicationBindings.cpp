// The internal calls of OrmelEngine.Application that answer the user-authorisation request:
// the reply of the dialog and the modes being asked for.
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Misc/UserAuthorization.h"

namespace
{
void Application_ReplyToUserAuthorizationRequest(bool reply, bool)
{
    // Whether to remember the answer is the dialog's affair; the player keeps none.
    ReplyToUserAuthorizationRequest(reply);
}

int32_t Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationState().requestedModes;
}

template <class F>
const void* Address(F* function)
{
    return reinterpret_cast<const void*>(function);
}

const InternalCallRegistration kApplicationInternalCalls[] = {
    {"OrmelEngine.Application::ReplyToUserAuthorizationRequest", Address(&Application_ReplyToUserAuthorizationRequest)},
    {"OrmelEngine.Application::GetUserAuthorizationRequestMode_Internal",
     Address(&Application_GetUserAuthorizationRequestMode_Internal)},
};

struct HandIn
{
    HandIn()
    {
        AddInternalCallList(kApplicationInternalCalls,
                            sizeof(kApplicationInternalCalls) / sizeof(kApplicationInternalCalls[0]));
    }
} s_HandIn;
}
