/*
 * Hands a hint to the static tooltip call and then logs the click, so the click path reads none of
 * the three registered fields.
 */
#include "game/demo/UIExtrasDemo.h"

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
void UIExtrasDemo::OnClick()
{
    BREVIX_FRAME(UIExtrasDemo, "OnClick");
    Game::UITooltip::ShowText(brevix::NewStringUtf8("Drag the board!"));
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("UIExtrasDemo: tooltip"));
}

BREVIX_DEFINE_CLASS(UIExtrasDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIExtrasDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIExtrasDemo;
    d.AddField("typewriter", &Self::typewriter);
    d.AddField("tooltip", &Self::tooltip);
    d.AddField("boardCamera", &Self::boardCamera);
    // The string is the name the method is found by, so renaming the C++ method alone leaves
    // callers by name untouched.
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
}
} // namespace Demo
