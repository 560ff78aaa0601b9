/*
 * Polls two keys each frame and changes one mask property for each.
 */
#include "game/demo/CanvasGraphicsDemo.h"

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"

namespace Demo
{
void CanvasGraphicsKeys::Update()
{
    BREVIX_FRAME(CanvasGraphicsKeys, "Update");
    using namespace OrmelEngine;
    // Both keys work one way only: pressing again sets the same value, and nothing here hides the
    // graphic or enables the inner mask again. A key whose mask is not set does nothing.
    if (Input::GetKeyDown(KeyCode::M) && Object::op_Implicit(hiddenMask))
        hiddenMask->set_showMaskGraphic(true);
    if (Input::GetKeyDown(KeyCode::N) && Object::op_Implicit(innerMask))
        innerMask->set_enabled(false);
}

BREVIX_DEFINE_CLASS(CanvasGraphicsKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasGraphicsKeys",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasGraphicsKeys;
    d.AddField("hiddenMask", &Self::hiddenMask);
    d.AddField("innerMask", &Self::innerMask);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
