/*
 * Keeps the one record of a pending permission request, settles it when the user answers, and
 * creates or destroys the dialog object to match. The record holds the dialog by instance ID, so
 * each use looks the object up again. A reply leaves the dialog alone; the next
 * CreateUserAuthorizationDialog call finds no requested modes and destroys it.
 */
#include "Runtime/Misc/UserAuthorization.h"

#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "Runtime/Scene/GameObjectUtility.h"

UserAuthorizationState& GetUserAuthorizationState()
{
    static UserAuthorizationState state;
    return state;
}

void ReplyToUserAuthorizationRequest(bool granted)
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    if (granted)
        state.grantedModes |= state.requestedModes;
    state.requestedModes = 0;
    if (AsyncOperation* operation = state.waitingOperation)
    {
        // The record is emptied before the completion runs, so a new operation stored from there
        // is neither overwritten nor released here.
        state.waitingOperation = nullptr;
        AsyncOperationInvokeCompletion(operation);
        AsyncOperationRelease(operation);
    }
}

namespace
{
Ormel::GameObject* FindDialog(const UserAuthorizationState& state)
{
    if (state.dialog == 0)
        return nullptr;
    // The ID may no longer name a game object, so the class is checked before the cast.
    Object* object = FindObjectByInstanceID(state.dialog);
    return object != nullptr && object->GetClassID() == kClassGameObject ? static_cast<Ormel::GameObject*>(object)
                                                                        : nullptr;
}
}

Ormel::Component* CreateUserAuthorizationDialog()
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    Ormel::GameObject* dialog = FindDialog(state);
    if (state.requestedModes == 0)
    {
        if (dialog != nullptr)
            DestroyObjectImmediateChecked(dialog, false);
        state.dialog = 0;
        return nullptr;
    }
    // A dialog destroyed by someone else is made again rather than looked into.
    if (dialog == nullptr)
    {
        dialog = CreateGameObjectWithComponents("", "Transform", "UserAuthorizationDialog", nullptr);
        if (dialog == nullptr)
            return nullptr;
        state.dialog = dialog->GetInstanceID();
        dialog->SetHideFlags(1);
    }
    return dialog->QueryComponent(kClassBrevixBehaviour);
}
