// The hub's multiplayer chooser on its three step panels and four buttons, seen through the
// touch table's camera: one accepted tap per step, a tap that misses changing nothing, the
// quarter-second cross-fade and the panel left switched off after it, a tap during the fade
// judged by the new step, and the step kept for a later visit.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/MultiplayerEntry.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace multiplayerentrytest
{
using Game::MultiplayerConnection;
using Step = Game::MultiplayerConnection::Propieties;
using ormel::support::RunFor;

class MultiplayerEntryTest : public frameworktest::TouchTest
{
protected:
    // The chooser with its panels (one fading item each) and its buttons in a row in front
    // of the camera.
    MultiplayerConnection* Chooser()
    {
        Ormel::GameObject* root = Make("Multiplayer", Vector3f(0, -3, 0));
        for (const char* name : {"TypeConnection", "TypeGame", "JoinCharracters"})
        {
            Ormel::GameObject* panel = Make(name, Vector3f(0, -3, 0));
            panel->GetTransform()->SetParent(root->GetTransform(), kWorldPositionStays);
            Ormel::GameObject* item = Make(std::string(name) + "Item", Vector3f(0, -3, 0), {kClassMeshRenderer});
            item->GetTransform()->SetParent(panel->GetTransform(), kWorldPositionStays);
            Script(panel)->SetActive(std::string(name) == "TypeConnection");
        }
        auto* chooser = AddScript<MultiplayerConnection>(root);
        chooser->IfaceCam = Script(m_Camera->GetGameObject())->GetComponent<OrmelEngine::Camera>();
        struct Button
        {
            OrmelEngine::Collider* MultiplayerConnection::*field;
            const char* name;
            float x;
        };
        for (Button b : {Button{&MultiplayerConnection::btnWiFi, "WiFi", -3}, Button{&MultiplayerConnection::btnBluetooth, "Bluetooth", -1},
                         Button{&MultiplayerConnection::btnJoinGame, "Join", 1}, Button{&MultiplayerConnection::btnCreateGame, "Create", 3}})
        {
            Ormel::GameObject* box = Box(b.name, Vector3f(b.x, 0, 0));
            m_Buttons[b.name] = box;
            chooser->*b.field = ColliderOf(box);
        }
        return chooser;
    }
    // A tap going down this frame at the pixel, read by the chooser's update; the tap is over
    // before the frames run.
    static void Tap(MultiplayerConnection* chooser, Vector2f pixel)
    {
        InputManager& input = GetInputManager();
        input.SetMousePosition(pixel);
        input.SetKeyState(kMouseButtonKeyCode, true);
        chooser->Update();
        input.SetKeyState(kMouseButtonKeyCode, false);
        input.InputEndFrame();
    }
    void TapOn(MultiplayerConnection* chooser, const char* button) { Tap(chooser, Pixel(m_Buttons[button])); }
    static bool Active(MultiplayerConnection* chooser, const char16_t* panel)
    {
        return chooser->get_transform()->Find(brevix::Intern(panel))->get_gameObject()->get_activeSelf();
    }
    static float ItemAlpha(MultiplayerConnection* chooser, const char16_t* panel)
    {
        OrmelEngine::Transform* item = chooser->get_transform()->Find(brevix::Intern(panel))->GetChild(0);
        return item->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    }

    std::map<std::string, Ormel::GameObject*> m_Buttons;
};

TEST_F(MultiplayerEntryTest, EachStepTakesOneTapOnItsOwnButtonsAndCrossFadesToTheNext)
{
    MultiplayerConnection* chooser = Chooser();
    EXPECT_EQ(chooser->MultState, Step::TypeConnection);

    // Misses: empty space, and the next step's buttons.
    Tap(chooser, Vector2f(500, 480));
    TapOn(chooser, "Join");
    TapOn(chooser, "Create");
    RunFor(0.5);
    EXPECT_EQ(chooser->MultState, Step::TypeConnection);
    EXPECT_TRUE(Active(chooser, u"TypeConnection"));
    EXPECT_FALSE(Active(chooser, u"TypeGame"));

    // Either connection moves on; the panel entered fades in from white and transparent.
    TapOn(chooser, "Bluetooth");
    EXPECT_EQ(chooser->MultState, Step::TypeGame);
    EXPECT_TRUE(Active(chooser, u"TypeGame"));
    RunFor(0.1);
    EXPECT_TRUE(Active(chooser, u"TypeConnection")) << "the panel left stays through the fade";
    EXPECT_GT(ItemAlpha(chooser, u"TypeGame"), 0.0f);
    EXPECT_LT(ItemAlpha(chooser, u"TypeGame"), 1.0f);
    RunFor(0.3);
    EXPECT_FALSE(Active(chooser, u"TypeConnection"));
    EXPECT_NEAR(ItemAlpha(chooser, u"TypeGame"), 1.0f, 0.01f);

    // The first step's buttons no longer count.
    TapOn(chooser, "WiFi");
    EXPECT_EQ(chooser->MultState, Step::TypeGame);
    TapOn(chooser, "Create");
    EXPECT_EQ(chooser->MultState, Step::JoinCharracters);
    RunFor(0.4);
    EXPECT_FALSE(Active(chooser, u"TypeGame"));
    EXPECT_TRUE(Active(chooser, u"JoinCharracters"));

    // The last step ignores every tap.
    for (const char* button : {"WiFi", "Bluetooth", "Join", "Create"})
        TapOn(chooser, button);
    RunFor(0.4);
    EXPECT_EQ(chooser->MultState, Step::JoinCharracters);
    EXPECT_TRUE(Active(chooser, u"JoinCharracters"));
}

TEST_F(MultiplayerEntryTest, ATapDuringTheFadeIsJudgedByTheNewStepAndALaterVisitKeepsTheStep)
{
    MultiplayerConnection* chooser = Chooser();
    TapOn(chooser, "WiFi");
    RunFor(0.1);
    TapOn(chooser, "WiFi");
    EXPECT_EQ(chooser->MultState, Step::TypeGame) << "a connection button during the fade is no choice any more";
    TapOn(chooser, "Join");
    EXPECT_EQ(chooser->MultState, Step::JoinCharracters);
    RunFor(0.4);
    EXPECT_FALSE(Active(chooser, u"TypeConnection"));
    EXPECT_FALSE(Active(chooser, u"TypeGame"));

    // Leaving and coming back to the area: the chooser keeps its step.
    chooser->set_enabled(false);
    RunFor(0.1);
    chooser->set_enabled(true);
    RunFor(0.1);
    EXPECT_EQ(chooser->MultState, Step::JoinCharracters);
    EXPECT_TRUE(Active(chooser, u"JoinCharracters"));
}
} // namespace multiplayerentrytest
} // namespace frontendtest
