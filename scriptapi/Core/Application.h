#pragma once
// OrmelEngine.Application: the answer to the user-authorisation request (the permission to
// use the camera or the microphone) that the authorisation dialog gives.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
// Flags.
enum class UserAuthorization : int32_t
{
    WebCam = 1,
    Microphone = 2
};

struct Application : brevix::Object
{
    // Granted: the requested modes join the granted ones. Either way the request ends and
    // a waiting operation completes. `remember` is not used.
    static void ReplyToUserAuthorizationRequest(bool reply, bool remember);
    static void ReplyToUserAuthorizationRequest(bool reply);
    // The modes of the pending request; 0 when there is none.
    static int32_t GetUserAuthorizationRequestMode_Internal();
    static UserAuthorization GetUserAuthorizationRequestMode();
    BREVIX_CLASS(Application)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::UserAuthorization)
