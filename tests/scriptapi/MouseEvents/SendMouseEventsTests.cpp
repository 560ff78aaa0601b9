// The engine's mouse events through OrmelEngine.SendMouseEvents, on cameras of the recording
// device looking at box colliders that carry a script recording the messages it gets: presses
// and releases over one object, elsewhere and from empty space, drags past the object, the same
// object through another camera, pointers outside every camera and a GUI that used the mouse
// (also through the GUI manager's input pass), cameras that clear only depth or a solid colour,
// ignored layers, masks and texture cameras, rays along the screen plane, and objects destroyed
// while pressed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/GUI/GUIElement.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Input/SendMouseEvents.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"

namespace mousetest
{
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Records "<object> <message>" for each mouse message.
struct MouseProbe : OrmelEngine::BrevixBehaviour
{
    void Hear(const char* message) { Heard().push_back(brevix::ToUtf8(get_gameObject()->get_name()) + " " + message); }
    void OnMouseEnter() { Hear("Enter"); }
    void OnMouseOver() { Hear("Over"); }
    void OnMouseExit() { Hear("Exit"); }
    void OnMouseDown() { Hear("Down"); }
    void OnMouseDrag() { Hear("Drag"); }
    void OnMouseUp() { Hear("Up"); }
    void OnMouseUpAsButton() { Hear("UpAsButton"); }
    BREVIX_CLASS(MouseProbe)
};
} // namespace mousetest

BREVIX_DEFINE_CLASS(mousetest::MouseProbe, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "MouseTests",
                    "MouseProbe", brevix::kTypePublic)
{
    using P = mousetest::MouseProbe;
    d.AddMethod<&P::OnMouseEnter>("OnMouseEnter", brevix::kMethodPrivate);
    d.AddMethod<&P::OnMouseOver>("OnMouseOver", brevix::kMethodPrivate);
    d.AddMethod<&P::OnMouseExit>("OnMouseExit", brevix::kMethodPrivate);
    d.AddMethod<&P::OnMouseDown>("OnMouseDown", brevix::kMethodPrivate);
    d.AddMethod<&P::OnMouseDrag>("OnMouseDrag", brevix::kMethodPrivate);
    d.AddMethod<&P::OnMouseUp>("OnMouseUp", brevix::kMethodPrivate);
    d.AddMethod<&P::OnMouseUpAsButton>("OnMouseUpAsButton", brevix::kMethodPrivate);
}

namespace
{
using mousetest::Heard;
using Strings = std::vector<std::string>;

// The window is 1024 x 768; a camera at the origin looks along +z, so the middle of the
// window sees (0, 0, z).
const Vector2f kMiddle(512.0f, 384.0f);
const Vector2f kLeftEdge(20.0f, 384.0f);

class MouseEvents : public CameraScene
{
protected:
    void SetUp() override
    {
        CameraScene::SetUp();
        if (GetTimeManagerPtr() == nullptr)
            SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
        if (GetPhysicsManagerPtr() == nullptr)
            SetManagerInContext(kPhysicsManagerSlot, CreateGameManagerFromCode(kClassPhysicsManager));
        if (GetPhysics2DSettingsPtr() == nullptr)
            SetManagerInContext(kPhysics2DSettingsSlot, CreateGameManagerFromCode(kClassPhysics2DSettings));
        m_Input = static_cast<InputManager*>(
            CreateObjectOfClass(kClassInputManager, 0, kMemManager, kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInContext(kInputManagerSlot, m_Input);
        Heard().clear();
        // Whatever the previous test left pressed or hovered is let go.
        Frame(Vector2f(-100.0f, -100.0f), false);
        Heard().clear();
    }
    void TearDown() override
    {
        m_Scene.reset();
        SetManagerInContext(kInputManagerSlot, nullptr);
        DeleteObject(m_Input);
        CameraScene::TearDown();
    }

    // A camera at the origin looking along +z that takes every event.
    Camera* EventCamera(const char* name, float depth = 0.0f)
    {
        Camera* camera = MakeCamera(name, depth);
        camera->SetEventMask(0xffffffffu);
        return camera;
    }
    // A box collider of side 2 at the position (a 2D one with flat), with the recording script.
    Ormel::GameObject* Box(const char* name, Vector3f position, int layer = 0, bool flat = false)
    {
        Ormel::GameObject* box = m_Scene->NewGameObject(name, mousetest::MouseProbe::StaticClass(), false);
        box->GetTransform()->SetWorldPosition(position);
        box->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        box->SetLayer(layer);
        CreateAndAddComponent(*box, flat ? kClassBoxCollider2D : kClassBoxCollider, nullptr);
        box->Activate();
        return box;
    }
    // One frame: the pointer at the position, the left button as given, then the events.
    Strings Frame(Vector2f position, bool held, int mouseUsed = 0)
    {
        Heard().clear();
        m_Input->SetMousePosition(position);
        if (held != m_Input->GetMouseButton(0))
            m_Input->SetKeyState(kMouseButtonKeyCode, held);
        OrmelEngine::SendMouseEvents::DoSendMouseEvents(mouseUsed, 1);
        m_Input->InputEndFrame();
        return Heard();
    }

    std::unique_ptr<bridgetest::ObjectTestScene> m_Scene = std::make_unique<bridgetest::ObjectTestScene>();
    InputManager* m_Input = nullptr;
};

TEST_F(MouseEvents, PressesAndReleasesOverTheObjectElsewhereAndFromEmptySpace)
{
    EventCamera("Camera");
    Box("Box", Vector3f(0.0f, 0.0f, 10.0f));

    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Box Enter", "Box Over"}));
    EXPECT_EQ(Frame(kMiddle, true), (Strings{"Box Down", "Box Over"}));
    EXPECT_EQ(Frame(kMiddle, true), (Strings{"Box Drag", "Box Over"}));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Box UpAsButton", "Box Up", "Box Over"}));

    // Pressed, dragged off (the drag goes on after the exit), released elsewhere.
    EXPECT_EQ(Frame(kMiddle, true), (Strings{"Box Down", "Box Over"}));
    EXPECT_EQ(Frame(kLeftEdge, true), (Strings{"Box Drag", "Box Exit"}));
    EXPECT_EQ(Frame(kLeftEdge, true), (Strings{"Box Drag"}));
    EXPECT_EQ(Frame(kLeftEdge, false), (Strings{"Box Up"}));

    // Pressed over empty space, moved onto the box and released there: no press messages.
    EXPECT_EQ(Frame(kLeftEdge, true), Strings{});
    EXPECT_EQ(Frame(kMiddle, true), (Strings{"Box Enter", "Box Over"}));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Box Over"}));
}

// A camera's GUI layer finds the element under the pointer: a kind of its own, before the
// colliders behind it.
TEST_F(MouseEvents, TheGUILayersElementIsAKindOfItsOwn)
{
    Camera* camera = EventCamera("Camera");
    auto* layer = static_cast<GUILayer*>(CreateAndAddComponent(*camera->GetGameObject(), kClassGUILayer, nullptr));
    Box("Box", Vector3f(0.0f, 0.0f, 10.0f));
    Ormel::GameObject* badge = m_Scene->NewGameObject("Badge", mousetest::MouseProbe::StaticClass(), false);
    badge->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    badge->GetTransform()->SetLocalScale(Vector3f(0.25f, 0.5f, 1.0f));
    CreateAndAddComponent(*badge, kClassGUITexture, nullptr)->Reset();
    badge->Activate();
    // The layer hit-tests what it drew last.
    layer->RenderGUILayer();

    EXPECT_EQ(Frame(kMiddle, true), (Strings{"Badge Down", "Badge Enter", "Badge Over", "Box Down", "Box Enter",
                                             "Box Over"}));
    EXPECT_EQ(Frame(kLeftEdge, false), (Strings{"Badge Up", "Badge Exit", "Box Up", "Box Exit"}));
}

// The 2D kind is tracked on its own: a flat box in front of a solid one gets its own messages.
TEST_F(MouseEvents, TwoDimensionalCollidersAreAKindOfTheirOwn)
{
    Camera* camera = EventCamera("Camera");
    Box("Solid", Vector3f(0.0f, 0.0f, 20.0f));
    Box("Flat", Vector3f(0.0f, 0.0f, 10.0f), 0, true);
    EXPECT_EQ(Frame(kMiddle, true), (Strings{"Solid Down", "Solid Enter", "Solid Over", "Flat Down", "Flat Enter",
                                             "Flat Over"}));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Solid UpAsButton", "Solid Up", "Solid Over", "Flat UpAsButton",
                                              "Flat Up", "Flat Over"}));
    // Its cast reaches no farther than the camera's depth range.
    camera->SetFar(5.0f);
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Solid Exit", "Flat Exit"}));
}

TEST_F(MouseEvents, AnotherCameraIsAnotherHitAndOnlySkyboxOrColourCamerasHideEarlierHits)
{
    EventCamera("A", 0.0f);
    Camera* b = EventCamera("B", 1.0f);
    Box("Box", Vector3f(0.0f, 0.0f, 10.0f));

    struct Step
    {
        const char* what;
        uint32_t clearFlags;
        uint32_t cullingMask;
        Strings heard;
    };
    const Step steps[] = {
        {"B misses, clears depth only", 3, 0u, {"Box Enter", "Box Over"}},
        {"B misses, clears nothing", 4, 0u, {"Box Over"}},
        {"B sees the box too: a new hit", 3, 0xffffffffu, {"Box Exit", "Box Enter", "Box Over"}},
        {"B misses, clears a solid colour", 2, 0u, {"Box Exit"}},
        {"B misses, draws the skybox", 1, 0u, {}},
    };
    for (const Step& step : steps)
    {
        b->SetClearFlags(step.clearFlags);
        b->SetCullingMask(step.cullingMask);
        EXPECT_EQ(Frame(kMiddle, false), step.heard) << step.what;
    }
}

TEST_F(MouseEvents, IgnoredLayersMasksAndTextureCamerasNeverHit)
{
    Camera* camera = EventCamera("Camera");
    Box("Ignored", Vector3f(0.0f, 0.0f, 10.0f), 2);
    Box("Masked", Vector3f(0.0f, 0.0f, 20.0f), 5);
    Box("Far", Vector3f(0.0f, 0.0f, 30.0f), 6);

    // Layer 2 is passed through; layer 5 is left out of the events, layer 6 is hit.
    camera->SetEventMask(~(1u << 5));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Far Enter", "Far Over"}));
    // Out of the culling mask too.
    camera->SetCullingMask(~(1u << 6));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Far Exit"}));
    // No events at all.
    camera->SetCullingMask(0xffffffffu);
    camera->SetEventMask(0);
    EXPECT_EQ(Frame(kMiddle, false), Strings{});

    // A camera rendering into a texture takes no part.
    camera->SetEventMask(0xffffffffu);
    camera->SetTargetBuffers(MakeRenderTexture(1024, 768));
    EXPECT_EQ(Frame(kMiddle, false), Strings{});
}

TEST_F(MouseEvents, OutsideEveryCameraOrWithTheGUIUsingTheMouseHoversEndAndAPendingPressIsReleased)
{
    Camera* camera = EventCamera("Camera");
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0.0f, 0.75f, 1.0f));
    Box("Box", Vector3f(0.0f, 0.0f, 10.0f));
    const Vector2f middleOfCamera(640.0f, 384.0f);

    EXPECT_EQ(Frame(middleOfCamera, true), (Strings{"Box Down", "Box Enter", "Box Over"}));
    // Left of the camera's rectangle: no camera sees the pointer.
    EXPECT_EQ(Frame(kLeftEdge, true), (Strings{"Box Drag", "Box Exit"}));
    EXPECT_EQ(Frame(kLeftEdge, false), (Strings{"Box Up"}));

    EXPECT_EQ(Frame(middleOfCamera, true), (Strings{"Box Down", "Box Enter", "Box Over"}));
    EXPECT_EQ(Frame(middleOfCamera, false, 1), (Strings{"Box Up", "Box Exit"}));
}

// The immediate-mode GUI's input pass before the mouse events, as the player loop runs them: a
// click that OnGUI used reaches no collider under it; one it left does.
TEST_F(MouseEvents, AClickTheGUIUsedReachesNoColliderUnderIt)
{
    EventCamera("Camera");
    Box("Box", Vector3f(0.0f, 0.0f, 10.0f));
    CreateIMGUIManager();
    imguitest::FakeGUIBehaviour gui("gui");
    bool takesClicks = true;
    gui.body = [&takesClicks](GUIState&, InputEvent& event) {
        if (takesClicks && event.GetType() == kMouseDown)
            event.type = kUsed;
    };
    GetIMGUIManager().AddBehaviour(gui.GetGUINode());
    auto clickFrame = [&](bool held) {
        InputEvent click;
        click.type = held ? kMouseDown : kMouseUp;
        click.mousePosition = kMiddle;
        GetInputEventQueue().Push(click);
        GetIMGUIManager().ProcessInputEvents();
        GetInputEventQueue().Clear();
        Strings heard = Frame(kMiddle, held, GetIMGUIManager().GetMouseUsed() ? 1 : 0);
        GetIMGUIManager().Repaint();
        return heard;
    };
    EXPECT_EQ(clickFrame(true), Strings{});
    EXPECT_EQ(clickFrame(false), (Strings{"Box Enter", "Box Over"}));
    takesClicks = false;
    EXPECT_EQ(clickFrame(true), (Strings{"Box Down", "Box Over"}));
    EXPECT_EQ(clickFrame(false), (Strings{"Box UpAsButton", "Box Up", "Box Over"}));
    DestroyIMGUIManager();
}

TEST_F(MouseEvents, ARayAlongTheScreenPlaneCastsWithoutLimit)
{
    // Looking along +x, rays through the middle have no z at all: a box beyond the far plane is
    // still hit. Looking along +z, the same distance is beyond the cast.
    Camera* sideways = EventCamera("Sideways");
    Transform* transform = sideways->GetGameObject()->GetTransform();
    transform->SetWorldRotation(FromToQuaternionSafe(Vector3f(0.0f, 0.0f, 1.0f), Vector3f(1.0f, 0.0f, 0.0f)));
    sideways->SetFar(100.0f);
    Box("Beyond", Vector3f(500.0f, 0.0f, 0.0f));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Beyond Enter", "Beyond Over"}));

    transform->SetWorldRotation(Quaternionf::identity());
    Box("Ahead", Vector3f(0.0f, 0.0f, 500.0f));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Beyond Exit"}));
}

TEST_F(MouseEvents, AnObjectDestroyedWhilePressedGetsNeitherExitNorUp)
{
    EventCamera("Camera");
    Ormel::GameObject* box = Box("Box", Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(Frame(kMiddle, true), (Strings{"Box Down", "Box Enter", "Box Over"}));
    DestroyObjectHighLevel(box);
    EXPECT_EQ(Frame(kMiddle, false), Strings{});
    // A new object in its place is hovered afresh.
    Box("Next", Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(Frame(kMiddle, false), (Strings{"Next Enter", "Next Over"}));
}
} // namespace
