// OrmelEngine.Camera as the race's cameras and the game's touch table use it: the calls
// registered under their script names, the field of view, world points to screen pixels and
// back through the camera's matrices and the render manager's window, rays through pixels and
// the main camera.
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
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::Vector3;

TEST(CameraScript, EveryCallIsRegisteredUnderItsScriptName)
{
    const std::set<std::string> expected = {
        "OrmelEngine.Camera::get_fieldOfView()",
        "OrmelEngine.Camera::set_fieldOfView(System.Single)",
        "OrmelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::INTERNAL_CALL_ScreenPointToRay(OrmelEngine.Camera,OrmelEngine.Vector3&)",
        "OrmelEngine.Camera::get_main()",
    };
    EXPECT_EQ(ormel::support::DescribedInternalCalls({OrmelEngine::Camera::StaticClass()}), expected);
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
    Vector3 point{0.0f, 0.0f, 1.0f};
    EXPECT_EQ(RaisedBy([&] { OrmelEngine::Camera::INTERNAL_CALL_ScreenToWorldPoint(nullptr, point); }),
              "NullReferenceException: ");
}

TEST(CameraScript, WorldPointsMapToScreenPixelsAndBackThroughTheCamerasMatrices)
{
    InitializeRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Camera", true, 0, "Transform", nullptr);
    auto* native = static_cast<Camera*>(CreateAndAddComponent(*gameObject, kClassCamera, nullptr));
    gameObject->GetTransform()->SetWorldPosition(Vector3f(1.0f, 2.0f, 3.0f));
    auto* camera = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(native));

    camera->set_fieldOfView(72.0f);
    EXPECT_EQ(camera->get_fieldOfView(), 72.0f);
    EXPECT_EQ(native->GetFov(), 72.0f);

    // Straight ahead lands in the middle of the window at its distance.
    Vector3 centre = camera->WorldToScreenPoint(Vector3{1.0f, 2.0f, 13.0f});
    EXPECT_NEAR(centre.x, 512.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 384.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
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
    Vector3 through = camera->ScreenToWorldPoint(Vector3{256.0f, 192.0f, 4.0f});
    Vector3 along = ray.GetPoint((through - ray.get_origin()).get_magnitude());
    EXPECT_NEAR(along.x, through.x, 1e-3f);
    EXPECT_NEAR(along.y, through.y, 1e-3f);
    EXPECT_NEAR(along.z, through.z, 1e-3f);

    // The main camera is the one on an object tagged "MainCamera".
    EXPECT_EQ(OrmelEngine::Camera::get_main(), nullptr);
    gameObject->SetTag(StringToTag("MainCamera"));
    EXPECT_EQ(OrmelEngine::Camera::get_main(), camera);
    DestroyObjectHighLevel(gameObject);
    EXPECT_EQ(OrmelEngine::Camera::get_main(), nullptr);
}
