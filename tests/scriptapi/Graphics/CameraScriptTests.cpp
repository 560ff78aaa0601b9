// OrmelEngine.Camera: the calls registered under their script names, the field of view, world
// points to screen pixels and back through the camera's matrices and the render manager's
// window, rays through pixels, the main camera, the camera lists with their refusals, the
// rendering order, aspect and viewport, clear flags and values stored without range checks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Camera.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::Vector3;

// The set is compared as a whole, so a call that is registered but not listed fails the test just
// as a missing one does. When a call is added to or removed from the script class, this list must
// change with it.
TEST(CameraScript, EveryCallIsRegisteredUnderItsScriptName)
{
    // Each text is the full class name, the method and the parameter types, without the return
    // type. An ampersand marks a value passed by reference, as the colours, rectangles and points
    // are, and [] marks an array.
    const std::set<std::string> expected = {
        "OrmelEngine.Camera::get_fieldOfView()",
        "OrmelEngine.Camera::set_fieldOfView(System.Single)",
        "OrmelEngine.Camera::get_nearClipPlane()",
        "OrmelEngine.Camera::set_nearClipPlane(System.Single)",
        "OrmelEngine.Camera::get_farClipPlane()",
        "OrmelEngine.Camera::set_farClipPlane(System.Single)",
        "OrmelEngine.Camera::get_orthographicSize()",
        "OrmelEngine.Camera::set_orthographicSize(System.Single)",
        "OrmelEngine.Camera::get_orthographic()",
        "OrmelEngine.Camera::set_orthographic(System.Boolean)",
        "OrmelEngine.Camera::get_transparencySortMode()",
        "OrmelEngine.Camera::set_transparencySortMode(OrmelEngine.TransparencySortMode)",
        "OrmelEngine.Camera::get_depth()",
        "OrmelEngine.Camera::set_depth(System.Single)",
        "OrmelEngine.Camera::get_aspect()",
        "OrmelEngine.Camera::set_aspect(System.Single)",
        "OrmelEngine.Camera::get_cullingMask()",
        "OrmelEngine.Camera::set_cullingMask(System.Int32)",
        "OrmelEngine.Camera::get_eventMask()",
        "OrmelEngine.Camera::set_eventMask(System.Int32)",
        "OrmelEngine.Camera::INTERNAL_set_backgroundColor(OrmelEngine.Color&)",
        "OrmelEngine.Camera::INTERNAL_get_rect(OrmelEngine.Rect&)",
        "OrmelEngine.Camera::INTERNAL_set_rect(OrmelEngine.Rect&)",
        "OrmelEngine.Camera::INTERNAL_get_pixelRect(OrmelEngine.Rect&)",
        "OrmelEngine.Camera::get_targetTexture()",
        "OrmelEngine.Camera::get_clearFlags()",
        "OrmelEngine.Camera::set_clearFlags(OrmelEngine.CameraClearFlags)",
        "OrmelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::INTERNAL_CALL_ScreenPointToRay(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::get_main()",
        "OrmelEngine.Camera::get_allCameras()",
        "OrmelEngine.Camera::get_allCamerasCount()",
        "OrmelEngine.Camera::GetAllCameras(OrmelEngine.Camera[])",
    };
    // isOrthoGraphic has no call of its own: it goes through the orthographic getter's.
    EXPECT_EQ(ormel::support::DescribedInternalCalls({OrmelEngine::Camera::StaticClass()}), expected);
    // The comparison above covers the descriptions; this loop checks that each text also leads to
    // a function when it is looked up by name.
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
    // The call takes its camera as the first argument, so a null one can be passed directly. It
    // must come out as a script exception, here with an empty message.
    Vector3 point{0.0f, 0.0f, 1.0f};
    EXPECT_EQ(RaisedBy([&] { OrmelEngine::Camera::INTERNAL_CALL_ScreenToWorldPoint(nullptr, point); }),
              "NullReferenceException: ");
}

TEST(CameraScript, WorldPointsMapToScreenPixelsAndBackThroughTheCamerasMatrices)
{
    // This test does not use the CameraScene fixture, so it sets up the render manager and the
    // window itself. The pixel numbers below rest on the window being 1024 x 768.
    InitializeRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Camera", true, 0, "Transform", nullptr);
    auto* native = static_cast<Camera*>(CreateAndAddComponent(*gameObject, kClassCamera, nullptr));
    // The position differs from zero on all three axes, so a conversion that left out the camera's
    // translation would miss the expected points.
    gameObject->GetTransform()->SetWorldPosition(Vector3f(1.0f, 2.0f, 3.0f));
    auto* camera = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(native));

    camera->set_fieldOfView(72.0f);
    EXPECT_EQ(camera->get_fieldOfView(), 72.0f);
    // The value set through the script object is read from the native camera too, so a copy kept
    // only on the script side would fail here.
    EXPECT_EQ(native->GetFov(), 72.0f);

    // Straight ahead lands in the middle of the window at its distance.
    Vector3 centre = camera->WorldToScreenPoint(Vector3{1.0f, 2.0f, 13.0f});
    // The point shares the camera's x and y, so it falls on 1024 / 2 and 768 / 2. The z of a
    // screen point is the distance in front of the camera in world units: 13 - 3 = 10.
    EXPECT_NEAR(centre.x, 512.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 384.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // The pixels lie off the centre, one of them in the corner and one just under the top edge,
    // each at its own depth. An error that cancels out in the middle of the window would show
    // here.
    for (Vector3 pixel : {Vector3{256.0f, 192.0f, 3.0f}, Vector3{768.0f, 767.9f, 7.0f}, Vector3{0.0f, 0.0f, 1.0f}})
    {
        Vector3 world = camera->ScreenToWorldPoint(pixel);
        Vector3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
        EXPECT_NEAR(back.z, pixel.z, 1e-4f);
    }
    // Left of the centre is left in the world: the camera looks along +z.
    EXPECT_LT(camera->ScreenToWorldPoint(Vector3{0.0f, 384.0f, 5.0f}).x, 1.0f);

    // The ray through a pixel starts at the camera and passes through that pixel's points.
    OrmelEngine::Ray ray = camera->ScreenPointToRay(Vector3{256.0f, 192.0f, 0.0f});
    // The 4 is a depth along the view direction, not a length along the ray, and for a pixel off
    // the centre the two differ. The length is therefore measured from the ray's own origin to the
    // point before GetPoint is asked for it.
    Vector3 through = camera->ScreenToWorldPoint(Vector3{256.0f, 192.0f, 4.0f});
    Vector3 along = ray.GetPoint((through - ray.get_origin()).get_magnitude());
    EXPECT_NEAR(along.x, through.x, 1e-3f);
    EXPECT_NEAR(along.y, through.y, 1e-3f);
    EXPECT_NEAR(along.z, through.z, 1e-3f);

    // The main camera is the one on an object tagged "MainCamera".
    EXPECT_EQ(OrmelEngine::Camera::get_main(), nullptr);
    // The camera is not main until its object carries the tag: the check before this line finds
    // none although the camera already exists.
    gameObject->SetTag(StringToTag("MainCamera"));
    EXPECT_EQ(OrmelEngine::Camera::get_main(), camera);
    // The camera goes with its object, so neither the native pointer nor the script object may be
    // used after this line. It also keeps this camera out of the tests that follow.
    DestroyObjectHighLevel(gameObject);
    EXPECT_EQ(OrmelEngine::Camera::get_main(), nullptr);
}

namespace
{
using CameraArray = brevix::Array<OrmelEngine::Camera*>;

// The tests compare the returned pointers directly, which works because asking twice for the same
// native camera gives the same script object.
OrmelEngine::Camera* Twin(Camera* camera)
{
    return static_cast<OrmelEngine::Camera*>(ScriptObjectFor(camera));
}

// The slots of a new array start out null, which the tests rely on to see whether anything was
// written.
CameraArray* NewCameraArray(int32_t length)
{
    return static_cast<CameraArray*>(
        brevix::NewArray(OrmelEngine::Camera::StaticClass(), (uint32_t)length));
}
} // namespace

using CameraListsScript = CameraScene;

TEST_F(CameraListsScript, AllCamerasListScreenThenTextureCamerasAndGetAllCamerasChecksItsArray)
{
    // The texture camera is made first and has the lower depth, so neither creation order nor
    // depth alone would put it second. Only listing screen cameras ahead of texture cameras gives
    // the order expected below.
    Camera* textured = MakeCamera("B", -10.0f);
    textured->SetTargetBuffers(MakeRenderTexture(16, 16));
    Camera* screen = MakeCamera("A", 3.0f);

    EXPECT_EQ(OrmelEngine::Camera::get_allCamerasCount(), 2);
    CameraArray* all = OrmelEngine::Camera::get_allCameras();
    ASSERT_EQ(all->Count(), 2);
    EXPECT_EQ((*all)[0], Twin(screen));
    EXPECT_EQ((*all)[1], Twin(textured));
    EXPECT_NE(OrmelEngine::Camera::get_allCameras(), all) << "a new array every call";
    EXPECT_NE(Twin(textured)->get_targetTexture(), nullptr);
    EXPECT_EQ(Twin(screen)->get_targetTexture(), nullptr);

    // The last slot is filled beforehand on purpose. Two cameras go into slots 0 and 1, and slots
    // 2 to 4 must be null afterwards; without the old entry that check would pass even if the rest
    // of the array were left alone.
    CameraArray* five = NewCameraArray(5);
    (*five)[4] = Twin(screen);
    // The result is the number of cameras written, 2, and not the length of the array, 5.
    EXPECT_EQ(OrmelEngine::Camera::GetAllCameras(five), 2);
    EXPECT_EQ((*five)[0], Twin(screen));
    EXPECT_EQ((*five)[1], Twin(textured));
    for (uint32_t i = 2; i < 5; ++i)
        EXPECT_EQ((*five)[i], nullptr) << i;

    // One slot is too few for two cameras, so the call must raise instead of filling what fits.
    CameraArray* one = NewCameraArray(1);
    EXPECT_EQ(RaisedBy([&] { OrmelEngine::Camera::GetAllCameras(one); }),
              "ArgumentException: Passed in array to fill with cameras is to small to hold the number of cameras. "
              "Use Camera.allCamerasCount to get the needed size.");
    // The size is checked before anything is written: the one slot that would have had room is
    // still null.
    EXPECT_EQ((*one)[0], nullptr);
    // Unlike the null camera in the first test, which gives an empty message, the null array
    // raises an exception whose message is itself null.
    EXPECT_EQ(RaisedBy([&] { OrmelEngine::Camera::GetAllCameras(nullptr); }), "NullReferenceException: (null)");
}

TEST_F(CameraListsScript, MainSkipsADisabledCameraAndDepthReordersOnlyAnEnabledCamera)
{
    Camera* first = MakeCamera("First", 0.0f);
    Camera* second = MakeCamera("Second", 1.0f);
    // Both objects carry the tag, so the choice of the main camera depends only on the order of
    // the cameras and on which of them is enabled.
    for (Camera* camera : {first, second})
        camera->GetGameObject()->SetTag(StringToTag("MainCamera"));
    EXPECT_EQ(OrmelEngine::Camera::get_main(), Twin(first));
    first->SetEnabled(false);
    EXPECT_EQ(OrmelEngine::Camera::get_main(), Twin(second));

    // Disabled: only stored; enabled: the order changes at once.
    Twin(first)->set_depth(5.0f);
    EXPECT_EQ(Twin(first)->get_depth(), 5.0f);
    // The disabled camera is not in the list at all, so its new depth has nothing to reorder yet.
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), std::vector<std::string>{"Second"});
    // Enabling puts the camera in by its stored depth: 5 comes after the 1 of Second.
    first->SetEnabled(true);
    // The extra parentheses are needed because the comma inside the braces would otherwise split
    // the macro's arguments.
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (std::vector<std::string>{"Second", "First"}));
    // The camera is enabled now, so going from 5 to -1 moves it ahead of Second without switching
    // it off and on.
    Twin(first)->set_depth(-1.0f);
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(CameraListsScript, ValuesAreStoredAsGivenAndTheScriptsAspectSurvivesANewViewport)
{
    Camera* native = MakeCamera("Camera");
    OrmelEngine::Camera* camera = Twin(native);

    // No range checks: a negative field of view, a far plane before the near one, an empty
    // viewport are all kept.
    camera->set_fieldOfView(-30.0f);
    camera->set_nearClipPlane(10.0f);
    camera->set_farClipPlane(2.0f);
    camera->set_orthographicSize(-4.0f);
    EXPECT_EQ(camera->get_fieldOfView(), -30.0f);
    EXPECT_EQ(camera->get_nearClipPlane(), 10.0f);
    EXPECT_EQ(camera->get_farClipPlane(), 2.0f);
    EXPECT_EQ(camera->get_orthographicSize(), -4.0f);
    // The far plane is read natively as well, to show that 2 was not raised above the near plane
    // of 10 on the way.
    EXPECT_EQ(native->GetFar(), 2.0f);

    // The aspect must be set before the viewport for this check to mean anything. The new viewport
    // is 512 x 384 pixels, which on its own would give 4:3, yet the 3 set by the script has to
    // stay.
    camera->set_aspect(3.0f);
    camera->set_rect(OrmelEngine::Rect{0.5f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(native->GetAspect(), 3.0f);
    EXPECT_EQ(camera->get_aspect(), 3.0f);
    // The component shortcuts: the camera's own object has a camera and no renderer.
    EXPECT_EQ(camera->get_camera(), camera);
    EXPECT_EQ(camera->get_renderer(), nullptr);
    EXPECT_EQ(camera->get_gameObject()->get_renderer(), nullptr);
    OrmelEngine::Rect rect = camera->get_rect();
    EXPECT_EQ(rect.m_XMin, 0.5f);
    EXPECT_EQ(rect.m_YMin, 0.25f);
    EXPECT_EQ(rect.m_Width, 0.5f);
    // The window is 1024 x 768.
    OrmelEngine::Rect pixels = camera->get_pixelRect();
    // The pixel rectangle is the viewport scaled by the window: 0.5 * 1024 = 512 for the left edge
    // and the width, 0.25 * 768 = 192 for the bottom edge and 0.5 * 768 = 384 for the height.
    EXPECT_EQ(pixels.m_XMin, 512.0f);
    EXPECT_EQ(pixels.m_YMin, 192.0f);
    EXPECT_EQ(pixels.m_Width, 512.0f);
    EXPECT_EQ(pixels.m_Height, 384.0f);
    camera->set_rect(OrmelEngine::Rect{0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(camera->get_rect().m_Width, 0.0f);

    camera->set_clearFlags(OrmelEngine::CameraClearFlags::SolidColor);
    // SolidColor and Color are two names for the same value, 2, so setting one and reading the
    // other must match.
    EXPECT_EQ(camera->get_clearFlags(), OrmelEngine::CameraClearFlags::Color);
    EXPECT_EQ((int32_t)camera->get_clearFlags(), 2);
    camera->set_transparencySortMode(OrmelEngine::TransparencySortMode::Orthographic);
    // The native getter returns a plain number, so this fixes the value the script enum has to
    // share with the engine.
    EXPECT_EQ(native->GetTransparencySortMode(), 2);
    // As bits, -5 has everything set but bit 2, so the sign bit must survive the trip. The event
    // mask is read natively as unsigned, hence the suffix on the expected value.
    camera->set_cullingMask(-5);
    camera->set_eventMask(0x30);
    EXPECT_EQ(camera->get_cullingMask(), -5);
    EXPECT_EQ(native->GetEventMask(), 0x30u);
    // Colour channels above 1 and below 0 are kept as well, with no clamping to the usual range.
    camera->set_backgroundColor(OrmelEngine::Color{2.0f, -1.0f, 0.5f, 1.0f});
    EXPECT_EQ(native->GetBackgroundColor().r, 2.0f);
    EXPECT_EQ(native->GetBackgroundColor().g, -1.0f);

    // The mode is switched on and off again, so a getter that always gives the same answer fails
    // in one of the two passes. Both script getters must agree each time.
    for (bool orthographic : {true, false})
    {
        camera->set_orthographic(orthographic);
        EXPECT_EQ(camera->get_orthographic(), orthographic);
        EXPECT_EQ(camera->get_isOrthoGraphic(), orthographic);
    }
}

TEST_F(CameraListsScript, ViewportPointsMapToTheWorldAndToScreenPixels)
{
    OrmelEngine::Camera* camera = Twin(MakeCamera("Camera"));
    // Viewport coordinates run from 0 to 1 across the view, so 0.5 is the middle, while z is a
    // distance in world units. The expected point 10 units along z holds for a camera at the
    // origin looking along +z.
    Vector3 centre = camera->ViewportToWorldPoint(Vector3{0.5f, 0.5f, 10.0f});
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    Vector3 back = camera->WorldToViewportPoint(Vector3{0.0f, 0.0f, 10.0f});
    EXPECT_NEAR(back.x, 0.5f, 1e-5f);
    EXPECT_NEAR(back.y, 0.5f, 1e-5f);
    // The pixel is divided by the window size: 256 / 1024 and 192 / 768 are both 0.25. The depth
    // is passed through untouched, so it is compared exactly.
    Vector3 viewport = camera->ScreenToViewportPoint(Vector3{256.0f, 192.0f, 3.0f});
    EXPECT_NEAR(viewport.x, 0.25f, 1e-6f);
    EXPECT_NEAR(viewport.y, 0.25f, 1e-6f);
    EXPECT_EQ(viewport.z, 3.0f);
}
