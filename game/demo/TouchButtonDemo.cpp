/*
 * Subscribes to the click event of a BasicButton found at the start, and recolours this object's
 * own material by the parity of the click count.
 */
#include "game/demo/TouchButtonDemo.h"

#include "scriptapi/Graphics/Renderer.h"

namespace Demo
{
void TouchButtonDemo::Start()
{
    button = static_cast<Game::BasicButton*>(
        OrmelEngine::Object::FindObjectOfType(OrmelEngine::SystemTypeOf<Game::BasicButton>()));
    // With no button in the level nothing is subscribed, and the indicator keeps its first colour.
    if (button != nullptr)
        Game::Subscribe(button->onClick, Game::Handler<brevix::Action>(StaticClass(), this, "OnClicked", 0));
}

void TouchButtonDemo::OnClicked()
{
    // The count goes up even when there is no renderer to show it.
    ++clicks;
    OrmelEngine::Renderer* renderer = GetComponent<OrmelEngine::Renderer>();
    if (renderer == nullptr)
        return;
    // Odd counts are green and even ones blue: clicks 1, 2, 3 give green, blue, green.
    OrmelEngine::Color shown = clicks % 2 == 1 ? OrmelEngine::Color{0.2f, 0.8f, 0.3f, 1.0f}
                                               : OrmelEngine::Color{0.2f, 0.4f, 0.9f, 1.0f};
    renderer->get_material()->set_color(shown);
}

BREVIX_DEFINE_CLASS(TouchButtonDemo, OrmelEngine::BrevixBehaviour, kGameImage, "Demo", "TouchButtonDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("clicks", &TouchButtonDemo::clicks);
    d.AddField("button", &TouchButtonDemo::button, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&TouchButtonDemo::Start>("Start", kMethodPrivate);
    d.AddMethod<&TouchButtonDemo::OnClicked>("OnClicked");
}
} // namespace Demo
