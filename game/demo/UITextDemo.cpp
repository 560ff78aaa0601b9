/*
 * Polls two keys each frame and writes to a label only when its key went down and the label is
 * set.
 */
#include "game/demo/UITextDemo.h"

#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"

namespace Demo
{
void UITextDemoKeys::Update()
{
    BREVIX_FRAME(UITextDemoKeys, "Update");
    using namespace OrmelEngine;
    if (Input::GetKeyDown(KeyCode::Space) && Object::op_Implicit(score))
    {
        // The count moves only while the score label is set, so it matches what the label shows.
        ++count;
        score->set_text(brevix::NewStringUtf8("Score: " + std::to_string(count)));
    }
    // The label's own text serves as the state: if it equals the other text the first one comes
    // back, and whatever else it holds is replaced by the other text.
    if (Input::GetKeyDown(KeyCode::RightArrow) && Object::op_Implicit(switching))
        switching->set_text(brevix::Strings::Equals(switching->get_text(), otherText) ? firstText : otherText);
}

BREVIX_DEFINE_CLASS(UITextDemoKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UITextDemoKeys",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UITextDemoKeys;
    d.AddField("score", &Self::score);
    d.AddField("switching", &Self::switching);
    d.AddField("firstText", &Self::firstText);
    d.AddField("otherText", &Self::otherText);
    d.AddField("count", &Self::count, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
