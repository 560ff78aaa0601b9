#pragma once
// The garage screens' tests: the touch table's window with kit widgets, sprites and textures
// made in code, a main UI message pop-up whose label tells which message showed, and a probe of
// the hub's message event. Saved values, the cloud's record and the screens' statics start
// afresh for every test.
#include <string>
#include <vector>

#include "game/frontend/PopUps.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace Game
{
struct UIManager;
}

namespace garagetest
{
// Keeps the codes the hub's message event was raised with.
struct HubMessages : OrmelEngine::BrevixBehaviour
{
    static std::vector<int>& Codes();
    void Shown(int32_t code);
    BREVIX_CLASS(HubMessages)
};

class GarageTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    static void Reset();

    template <class T>
    T* Widget(const std::string& name, OrmelEngine::Transform* parent = nullptr, Vector3f at = Vector3f(0, 0, 0))
    {
        T* widget = AddScript<T>(Make(name, at));
        if (parent != nullptr)
            widget->get_transform()->set_parent(parent);
        return widget;
    }
    OrmelEngine::Transform* Node(const std::string& name, OrmelEngine::Transform* parent = nullptr,
                                 Vector3f at = Vector3f(0, 0, 0));
    // The main UI's message pop-up, registered.
    Game::UIMessagePopUp* Messages();
    // The live main UI manager (asleep) with the header's coin and diamond labels.
    Game::UIManager* HeaderManager();
    static std::string MessageText();
    // A frame of the touch table with the pointer held or not: the mouse the device emulates
    // from the first touch.
    void PointerFrame(std::vector<::Touch> touches, bool held);
    // A finger down on the object's centre, sliding `slide` pixels to the right, and up, then an
    // idle frame.
    void Tap(Ormel::GameObject* button, float slide = 0.0f);
    // Listens to IM.ShowPopUp.
    void ListenToHubMessages();
};

std::string U(brevix::String* text);
brevix::String* S(const std::string& text);
} // namespace garagetest
