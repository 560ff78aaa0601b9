#include "scriptapi/Core/Application.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<void(bool, bool)> s_ReplyToUserAuthorizationRequest(
    "OrmelEngine.Application::ReplyToUserAuthorizationRequest(System.Boolean,System.Boolean)");
InternalCallSlot<int32_t()> s_GetUserAuthorizationRequestMode(
    "OrmelEngine.Application::GetUserAuthorizationRequestMode_Internal()");
}

void Application::ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    s_ReplyToUserAuthorizationRequest.Get()(reply, remember);
}

void Application::ReplyToUserAuthorizationRequest(bool reply)
{
    ReplyToUserAuthorizationRequest(reply, false);
}

int32_t Application::GetUserAuthorizationRequestMode_Internal()
{
    return s_GetUserAuthorizationRequestMode.Get()();
}

UserAuthorization Application::GetUserAuthorizationRequestMode()
{
    return static_cast<UserAuthorization>(GetUserAuthorizationRequestMode_Internal());
}

BREVIX_DEFINE_CLASS(Application, brevix::Object, kEngineImage, kEngineNamespace, "Application", kSealedClassFlags)
{
    using namespace brevix;
    AddParameterDefaultValue(AddBinding<static_cast<void (*)(bool, bool)>(&Application::ReplyToUserAuthorizationRequest)>(
                                 d, "ReplyToUserAuthorizationRequest", kMethodPublic, {"reply", "remember"}),
                             1, "false");
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (*)(bool)>(&Application::ReplyToUserAuthorizationRequest)>(
        "ReplyToUserAuthorizationRequest", kMethodPublic, {"reply"}));
    AddBinding<&Application::GetUserAuthorizationRequestMode_Internal>(d, "GetUserAuthorizationRequestMode_Internal",
                                                                       kMethodPrivate);
    d.AddMethod<&Application::GetUserAuthorizationRequestMode>("GetUserAuthorizationRequestMode", kMethodPublic);
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::UserAuthorization, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "UserAuthorization")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UserAuthorization, WebCam);
    BREVIX_ENUM_VALUE(OrmelEngine::UserAuthorization, Microphone);
}
