// The main UI manager's services that other screens call from any scene: the connectivity
// check and the loading spinner.
#include <string>

#include "game/GameScripts.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/UIManager.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/WebRequest/WWW.h"

namespace Game
{
// All three stay null until something sets them. CheckInternet takes a null or empty
// connectivityPage as a failed check and sends no request.
brevix::String* FrontEndSettings::connectivityPage = nullptr;
brevix::String* FrontEndSettings::legalHost = nullptr;
brevix::String* FrontEndSettings::storePage = nullptr;
OrmelEngine::GameObject* LoaderSpinner::mainUI = nullptr;
OrmelEngine::GameObject* LoaderSpinner::hub = nullptr;

namespace uimanagerservices_detail
{
// Both failing ways out of CheckInternet end here, so the log line is written even when the caller
// gave no fail action.
void Failed(brevix::String* error, brevix::Action* fail)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("Internet Connection Fail: " + brevix::ToUtf8(error)));
    if (fail != nullptr)
        fail->Invoke();
}
} // namespace uimanagerservices_detail

brevix::Enumerator UIManager::CheckInternet(brevix::Action* response, brevix::Action* fail)
{
    brevix::String* page = FrontEndSettings::connectivityPage;
    if (page == nullptr || page->length == 0)
    {
        // This exit comes before the spinner is shown, so there is nothing to hide again.
        uimanagerservices_detail::Failed(brevix::Intern(u"No connectivity page is configured"), fail);
        co_return;
    }
    OrmelEngine::WWW* www = OrmelEngine::WWW::Create(page);
    Loader(true);
    // The coroutine rests here until the request has ended. The two Loader calls must enclose this
    // wait, and the spinner goes off before either answer runs, so a screen opened by the answer
    // is not covered by it.
    co_yield www;
    Loader(false);
    // Only whether the page came matters; nothing of the reply is read.
    brevix::String* error = www->get_error();
    // The error is read before this, while the request still exists to be asked.
    www->Dispose();
    // A null and an empty error both mean success.
    if (error == nullptr || error->length == 0)
    {
        if (response != nullptr)
            response->Invoke();
        co_return;
    }
    uimanagerservices_detail::Failed(error, fail);
}

void UIManager::Loader(bool active)
{
    // The main UI's spinner wins when both are alive. The test also fails for a destroyed object,
    // so a spinner left over from an unloaded scene is passed over.
    if (OrmelEngine::Object::op_Implicit(LoaderSpinner::mainUI))
        VEXATools::SetActive(LoaderSpinner::mainUI, active);
    else if (OrmelEngine::Object::op_Implicit(LoaderSpinner::hub))
        VEXATools::SetActive(LoaderSpinner::hub, active);
}

BREVIX_DEFINE_CLASS(FrontEndSettings, brevix::Object, kGameImage, "", "FrontEndSettings", brevix::kTypePublic)
{
    d.AddStaticField("connectivityPage", &FrontEndSettings::connectivityPage);
    d.AddStaticField("legalHost", &FrontEndSettings::legalHost);
    d.AddStaticField("storePage", &FrontEndSettings::storePage);
}

BREVIX_DEFINE_CLASS(LoaderSpinner, brevix::Object, kGameImage, "", "LoaderSpinner", brevix::kTypePublic)
{
    d.AddStaticField("mainUI", &LoaderSpinner::mainUI);
    d.AddStaticField("hub", &LoaderSpinner::hub);
}
} // namespace Game
