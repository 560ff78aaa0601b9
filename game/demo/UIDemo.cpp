/*
 * Polls two keys each frame and steps the widgets on from the values they hold, keeping no state
 * of its own.
 */
#include "game/demo/UIDemo.h"

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"

namespace Demo
{
namespace
{
// Ten presses take an empty fill to whole.
constexpr float kFillStep = 0.1f;
} // namespace

void UIDemoKeys::Update()
{
    BREVIX_FRAME(UIDemoKeys, "Update");
    using namespace OrmelEngine;
    // A null array is skipped as a whole, and an entry that tests false is passed over without
    // stopping the rest.
    if (Input::GetKeyDown(KeyCode::RightArrow) && radials != nullptr)
        for (Game::UITexture* radial : *radials)
            if (Object::op_Implicit(radial))
                radial->set_fillAmount(radial->get_fillAmount() + kFillStep);
    // Steps through the flip's integer values 0 to 3: 3 gives (3 + 1) % 4 = 0.
    if (Input::GetKeyDown(KeyCode::Space) && Object::op_Implicit(flipped))
        flipped->set_flip(static_cast<Game::UIBasicSpriteFlip>((static_cast<int32_t>(flipped->get_flip()) + 1) % 4));
}

BREVIX_DEFINE_CLASS(UIDemoKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIDemoKeys", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDemoKeys;
    d.AddField("radials", &Self::radials);
    d.AddField("flipped", &Self::flipped);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
