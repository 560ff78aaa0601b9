/*
 * Runs once, in Awake: it sets the static that tells the hub where it starts, then prepares one
 * stored pop-up.
 */
#include "game/demo/HubCharactersDemo.h"

#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "platform/script_runtime/StackFrames.h"

namespace Demo
{
void HubCharactersDemo::Awake()
{
    BREVIX_FRAME(HubCharactersDemo, "Awake");
    Game::IM::startsIn = Game::StartPoint::Menu;
    if (OrmelEngine::Object::op_Implicit(message))
    {
        // SetUp runs before the pop-up is deactivated, so the order of these two calls must stay.
        // A missing message skips both.
        message->SetUp();
        message->get_gameObject()->SetActive(false);
    }
}

BREVIX_DEFINE_CLASS(HubCharactersDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "HubCharactersDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HubCharactersDemo;
    d.AddField("message", &Self::message);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
}
} // namespace Demo
