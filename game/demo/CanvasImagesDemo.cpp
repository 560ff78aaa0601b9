/*
 * Polls two keys each frame and applies the result to three radially filled images.
 */
#include "game/demo/CanvasImagesDemo.h"

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"

namespace Demo
{
void CanvasImagesKeys::Update()
{
    BREVIX_FRAME(CanvasImagesKeys, "Update");
    using namespace OrmelEngine;
    // The keys are read once before the loop, so all three images answer the same press, and both
    // changes can happen in one frame.
    const bool raise = Input::GetKeyDown(KeyCode::RightArrow);
    const bool flip = Input::GetKeyDown(KeyCode::Space);
    for (UI::Image* image : {radial90, radial180, radial360})
    {
        if (!Object::op_Implicit(image))
            continue;
        // The step is added to each image's own amount, so 0.25 becomes 0.35 and images with
        // different amounts stay apart.
        if (raise)
            image->set_fillAmount(image->get_fillAmount() + kFillStep);
        if (flip)
            image->set_fillClockwise(!image->get_fillClockwise());
    }
}

BREVIX_DEFINE_CLASS(CanvasImagesKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasImagesKeys",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasImagesKeys;
    d.AddField("radial90", &Self::radial90);
    d.AddField("radial180", &Self::radial180);
    d.AddField("radial360", &Self::radial360);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
