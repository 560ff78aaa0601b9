/*
 * Start subscribes OnSubmit by name to the field's submit event, and OnSubmit reads its text from
 * the static current field, not from the stored one.
 */
#include "game/demo/UIInputDemo.h"

#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
void UIInputDemoChat::Start()
{
    BREVIX_FRAME(UIInputDemoChat, "Start");
    if (OrmelEngine::Object::op_Implicit(input))
        Game::EventDelegate::Add(input->onSubmit, this, brevix::Intern(u"OnSubmit"));
}

void UIInputDemoChat::OnSubmit()
{
    BREVIX_FRAME(UIInputDemoChat, "OnSubmit");
    // With no current field the text is null, which takes the same early return as an empty one.
    brevix::String* text = Game::UIInput::current != nullptr ? Game::UIInput::current->get_value() : nullptr;
    if (text == nullptr || text->length == 0)
        return;
    // A missing chat list skips only the new line; the submit is still logged.
    if (OrmelEngine::Object::op_Implicit(chat))
        chat->Add(text);
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("UIInputDemo: submit " + brevix::ToUtf8(text)));
}

BREVIX_DEFINE_CLASS(UIInputDemoChat, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIInputDemoChat",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIInputDemoChat;
    d.AddField("input", &Self::input);
    d.AddField("chat", &Self::chat);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    // Start looks this method up by the same string, so the two must change together.
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kMethodPublic);
}
} // namespace Demo
