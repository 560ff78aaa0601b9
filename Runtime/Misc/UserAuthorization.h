#pragma once
// The request for the user's permission to use the camera or the microphone, and the
// dialog game object that asks for it. One record per process, main thread only. Nothing
// in the player starts a request: the requested modes stay 0 unless a caller sets them,
// and the reply and dialog logic serves the script API's reply call.

#include <cstdint>

#include "Runtime/Core/BaseClasses/Object.h"

class AsyncOperation;

namespace Ormel
{
class Component;
}

enum UserAuthorizationMode : int32_t
{
    kUserAuthorizationWebCam = 1,
    kUserAuthorizationMicrophone = 2
};

struct UserAuthorizationState
{
    // Both modes granted at start.
    int32_t grantedModes = kUserAuthorizationWebCam | kUserAuthorizationMicrophone;
    // The modes of a pending request; 0 when none.
    int32_t requestedModes = 0;
    // The operation a pending request completes, holding one reference; or null.
    AsyncOperation* waitingOperation = nullptr;
    // The dialog game object; 0 when none.
    InstanceID dialog = 0;
};

UserAuthorizationState& GetUserAuthorizationState();

// The user's answer: granted adds the requested modes to the granted ones. The request is
// cleared either way, and a waiting operation completes and is released.
void ReplyToUserAuthorizationRequest(bool granted);

// Called while GUI events are handled. Without a pending request, destroys the dialog
// game object if it still exists and answers null. With one, creates the dialog game
// object (no name, a Transform and the script "UserAuthorizationDialog", hide flags 1)
// unless it exists, and answers its script behaviour (null when the script could not be
// added).
Ormel::Component* CreateUserAuthorizationDialog();
