/*
 * Answers callbacks that carry no arguments, so the sender comes from the static `current` of
 * UIButton or UIToggle, which has to be set while the handler runs. NameOf turns it into text and
 * Note logs it. Clicked also writes the name into the label.
 */
#include "game/demo/UIButtonsDemo.h"

#include <string>

#include "game/uikit/UIButton.h"
#include "game/uikit/UIToggle.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace uibuttonsdemo
{
void Note(const std::string& what)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("UIButtonsDemo: " + what));
}

// A component that tests false gives "none", so a handler that runs without a current sender still
// logs a line.
std::string NameOf(OrmelEngine::Component* c)
{
    return OrmelEngine::Object::op_Implicit(c) ? brevix::ToUtf8(c->get_gameObject()->get_name()) : std::string("none");
}
} // namespace uibuttonsdemo

void UIButtonsDemo::Clicked()
{
    BREVIX_FRAME(UIButtonsDemo, "Clicked");
    // Read once, so that the label and the log line show the same name.
    const std::string name = uibuttonsdemo::NameOf(Game::UIButton::current);
    if (OrmelEngine::Object::op_Implicit(label))
        label->set_text(brevix::NewStringUtf8("Clicked: " + name));
    uibuttonsdemo::Note("clicked " + name);
}

void UIButtonsDemo::Toggled()
{
    BREVIX_FRAME(UIButtonsDemo, "Toggled");
    Game::UIToggle* toggle = Game::UIToggle::current;
    // The null test comes before get_value(), so a null toggle logs "none off".
    uibuttonsdemo::Note(uibuttonsdemo::NameOf(toggle) +
                        (toggle != nullptr && toggle->get_value() ? std::string(" on") : std::string(" off")));
}

BREVIX_DEFINE_CLASS(UIButtonsDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIButtonsDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIButtonsDemo;
    d.AddField("label", &Self::label);
    d.AddField("play", &Self::play);
    d.AddMethod<&Self::Clicked>("Clicked", kMethodPublic);
    d.AddMethod<&Self::Toggled>("Toggled", kMethodPublic);
}
} // namespace Demo
