#include "game/frontend/HubScreens.h"

#include "game/framework/BasicButton.h"
#include "game/frontend/ConfigManager.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/online/TournamentScreen.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"

namespace Game
{
namespace hubscreens_detail
{
bool Present(OrmelEngine::Object* link) { return OrmelEngine::Object::op_Implicit(link); }

void Wire(BasicButton* button, OptionsController* options, const char* handler)
{
    if (Present(button) && Present(options))
        Subscribe(button->onClick, Handler<brevix::Action>(OptionsController::StaticClass(), options, handler, 0));
}
} // namespace hubscreens_detail

void HubScreens::Awake()
{
    BREVIX_FRAME(HubScreens, "Awake");
    using hubscreens_detail::Present;
    if (Present(message))
    {
        message->SetUp();
        // Shown by the hub's pop-up event; until then it must not hold the garage's buttons.
        message->get_gameObject()->SetActive(false);
    }
    if (Present(banner))
        banner->Setup();
    if (Present(mainMessage))
    {
        if (UIPopUp* panel = mainMessage->GetComponent<UIPopUp>(); Present(panel))
            panel->Setup(0.0f);
        mainMessage->Setup();
    }
    if (Present(configuration))
        configuration->SetUp();
    hubscreens_detail::Wire(runButton, options, "ToRunClick");
    hubscreens_detail::Wire(mainMenuButton, options, "BackToMain");
    if (circuit != nullptr && circuit->length > 0 &&
        (SelectLevelScript::LevelName == nullptr || SelectLevelScript::LevelName->length == 0))
        SelectLevelScript::LevelName = circuit;
}

BREVIX_DEFINE_CLASS(HubScreens, OrmelEngine::BrevixBehaviour, kGameImage, "", "HubScreens", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HubScreens;
    d.AddField("message", &Self::message);
    d.AddField("banner", &Self::banner);
    d.AddField("mainMessage", &Self::mainMessage);
    d.AddField("configuration", &Self::configuration);
    d.AddField("options", &Self::options);
    d.AddField("runButton", &Self::runButton);
    d.AddField("mainMenuButton", &Self::mainMenuButton);
    d.AddField("circuit", &Self::circuit);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
}
} // namespace Game
