// Application's answer to the user-authorisation request, through its internal calls.
#include <gtest/gtest.h>

#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "scriptapi/Core/Application.h"

using OrmelEngine::Application;
using OrmelEngine::UserAuthorization;

namespace
{
class WaitingOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }
};

int s_Completions = 0;
}

TEST(ScriptApplication, TheReplyGrantsWhatWasAskedAndEndsTheRequest)
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    UserAuthorizationState saved = state;

    // No pending request: nothing is asked, so a yes grants nothing.
    state.grantedModes = 0;
    state.requestedModes = 0;
    Application::ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(0, state.grantedModes);
    EXPECT_EQ(0, static_cast<int32_t>(Application::GetUserAuthorizationRequestMode()));

    // A no leaves the granted modes and ends the request.
    state.requestedModes = static_cast<int32_t>(UserAuthorization::Microphone);
    EXPECT_EQ(UserAuthorization::Microphone, Application::GetUserAuthorizationRequestMode());
    Application::ReplyToUserAuthorizationRequest(false, true);
    EXPECT_EQ(0, state.grantedModes);
    EXPECT_EQ(0, state.requestedModes);

    // A yes adds the requested modes and completes the waiting operation once.
    state.grantedModes = static_cast<int32_t>(UserAuthorization::WebCam);
    state.requestedModes = static_cast<int32_t>(UserAuthorization::Microphone);
    auto* operation = new WaitingOperation();
    AsyncOperationRetain(operation);
    // Without an owner only the callback runs; the function marks the completion pending.
    AsyncOperationSetCompletion(operation, [](Object*, void*) {}, nullptr, nullptr, [](void*) { ++s_Completions; });
    state.waitingOperation = operation;
    Application::ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(3, state.grantedModes);
    EXPECT_EQ(0, state.requestedModes);
    EXPECT_EQ(nullptr, state.waitingOperation);
    EXPECT_EQ(1, s_Completions);
    EXPECT_EQ(1, operation->GetReferenceCount());
    AsyncOperationRelease(operation);

    state = saved;
}
