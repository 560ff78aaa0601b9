/*
 * Four handlers are reached in different ways and each reports through Note, so the log shows
 * which calls arrived and in what order. Start attaches Heard to the button's listener with a
 * delegate; Tint, Echo and OnClick are called from outside. Tint and Echo also change a widget,
 * while the other two only log.
 */
#include "game/demo/UIDelegatesDemo.h"

#include <string>

#include "game/uikit/UIEventListener.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace uidelegatesdemo
{
void Note(const std::string& what)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("UIDelegatesDemo: " + what));
}
} // namespace uidelegatesdemo

void UIDelegatesDemo::Start()
{
    BREVIX_FRAME(UIDelegatesDemo, "Start");
    // Without a button only the listener is missing; the other handlers do not use this field.
    if (!OrmelEngine::Object::op_Implicit(button))
        return;
    Game::UIEventListener* listener = Game::UIEventListener::Get(button);
    // Heard is looked up by name and with one parameter, so both must agree with its registration
    // below.
    Game::UIEventListener::Add(listener->onClick, brevix::NewDelegate<Game::UIEventListener::VoidDelegate>(
                                                      this, brevix::ClassFindMethod(klass, "Heard", 1)));
}

void UIDelegatesDemo::Tint()
{
    BREVIX_FRAME(UIDelegatesDemo, "Tint");
    // The log line follows even without a box, so it proves the call and not the colour change.
    if (OrmelEngine::Object::op_Implicit(box))
        box->set_color(OrmelEngine::Color{0.95f, 0.55f, 0.15f, 1.0f});
    uidelegatesdemo::Note("Tint");
}

void UIDelegatesDemo::Echo(brevix::String* text)
{
    BREVIX_FRAME(UIDelegatesDemo, "Echo");
    // The label gets the prefix but the log gets the plain value. If the label's own text is
    // passed in, the prefixes pile up: "Hi" becomes "Echo: Hi", then "Echo: Echo: Hi".
    const std::string value = brevix::ToUtf8(text);
    if (OrmelEngine::Object::op_Implicit(label))
        label->set_text(brevix::NewStringUtf8("Echo: " + value));
    uidelegatesdemo::Note("Echo " + value);
}

void UIDelegatesDemo::OnClick()
{
    uidelegatesdemo::Note("forwarded click");
}

void UIDelegatesDemo::Heard(OrmelEngine::GameObject* go)
{
    // An object that tests false is logged as "listener none" instead of being asked for its name.
    uidelegatesdemo::Note("listener " + (OrmelEngine::Object::op_Implicit(go) ? brevix::ToUtf8(go->get_name())
                                                                               : std::string("none")));
}

BREVIX_DEFINE_CLASS(UIDelegatesDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIDelegatesDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDelegatesDemo;
    d.AddField("box", &Self::box);
    d.AddField("label", &Self::label);
    d.AddField("button", &Self::button);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Tint>("Tint", kMethodPublic);
    d.AddMethod<&Self::Echo>("Echo", kMethodPublic, {"text"});
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::Heard>("Heard", kMethodPrivate, {"go"});
}
} // namespace Demo
