/*
 * Ties together objects of the hub scene that are stored as fields: one Awake sets up the pop-up,
 * puts the circuit name into a static and subscribes two buttons to the options menu. A missing
 * reference skips just the step that needs it. Afterwards the clicks go straight to the options
 * controller, not through this script.
 */
#include "game/demo/HubInterfaceDemo.h"

#include "game/framework/BasicButton.h"
#include "game/frontend/ConfigManager.h"
#include "game/frontend/OptionsController.h"
#include "game/online/OnlineScreens.h"
#include "platform/script_runtime/StackFrames.h"

namespace Demo
{
namespace hubinterfacedemo_detail
{
// The handler is looked up by name with no parameters (the 0), so the string must match a method
// registered on the options controller.
void Wire(Game::BasicButton* button, Game::OptionsController* options, const char* handler)
{
    if (OrmelEngine::Object::op_Implicit(button) && OrmelEngine::Object::op_Implicit(options))
        Game::Subscribe(button->onClick,
                        Game::Handler<brevix::Action>(Game::OptionsController::StaticClass(), options, handler, 0));
}
} // namespace hubinterfacedemo_detail

void HubInterfaceDemo::Awake()
{
    BREVIX_FRAME(HubInterfaceDemo, "Awake");
    if (OrmelEngine::Object::op_Implicit(configuration))
        configuration->SetUp();
    // With no circuit stored, LevelName keeps the value it already had.
    if (circuit != nullptr)
        Game::SelectLevelScript::LevelName = circuit;
    hubinterfacedemo_detail::Wire(runButton, options, "ToRunClick");
    hubinterfacedemo_detail::Wire(mainMenuButton, options, "BackToMain");
}

BREVIX_DEFINE_CLASS(HubInterfaceDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "HubInterfaceDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HubInterfaceDemo;
    d.AddField("configuration", &Self::configuration);
    d.AddField("options", &Self::options);
    d.AddField("runButton", &Self::runButton);
    d.AddField("mainMenuButton", &Self::mainMenuButton);
    d.AddField("circuit", &Self::circuit);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
}
} // namespace Demo
