// The physics raycasters and the graphic raycaster's blocking in running 3D and 2D worlds: a
// camera at the origin looking along +z through an 800 x 600 screen, colliders in front of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/ui/eventsystems/Raycasters.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/Runtime/Core/GameCode/SortingLayersTestSupport.h"

namespace physicsraycastertest
{
namespace ES = OrmelEngine::EventSystems;
using OrmelEngine::Vector2;

class PhysicsRaycasterScene : public ::testing::Test
{
protected:
    PhysicsRaycasterScene()
    {
        if (GetPhysicsManagerPtr() == nullptr)
            SetManagerInContext(kPhysicsManagerSlot, CreateGameManagerFromCode(kClassPhysicsManager));
        if (GetPhysics2DSettingsPtr() == nullptr)
            SetManagerInContext(kPhysics2DSettingsSlot, CreateGameManagerFromCode(kClassPhysics2DSettings));
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(800, 600);
    }
    ~PhysicsRaycasterScene() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (auto* gameObject = dynamic_pptr_cast<Ormel::GameObject>(FindObjectByInstanceID(*it)))
                if (!gameObject->IsDestroying())
                    DestroyObjectHighLevel(gameObject);
    }
    Ormel::GameObject* Make(const char* name, Vector3f position, std::initializer_list<ClassID> components,
                            int layer = 0)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name, true, 0, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        gameObject->SetLayer(layer);
        gameObject->GetTransform()->SetWorldPosition(position);
        for (ClassID classID : components)
            EXPECT_NE(CreateAndAddComponent(*gameObject, classID, nullptr), nullptr);
        return gameObject;
    }
    template <class T>
    T* AddScript(Ormel::GameObject* gameObject)
    {
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(T::StaticClass())));
        return static_cast<T*>(behaviour->GetScriptObject());
    }
    // The names of what the raycaster appends after one result already in the list, checking
    // each result's index and raycaster.
    std::vector<std::string> Cast(ES::PhysicsRaycaster* caster, std::vector<ES::RaycastResult>* kept = nullptr)
    {
        ES::RaycastResultList* results = ES::RaycastResultList::Create();
        results->Add(ES::RaycastResult{});
        ES::PointerEventData* data = ES::PointerEventData::Create(nullptr);
        // The middle of the camera's pixels: straight ahead.
        OrmelEngine::Camera* camera = OrmelEngine::Camera::get_main();
        if (camera != nullptr)
            data->set_position(camera->get_pixelRect().get_center());
        caster->CallRaycast(data, results);
        std::vector<std::string> names;
        for (int32_t i = 1; i < results->get_Count(); ++i)
        {
            ES::RaycastResult result = results->get_Item(i);
            EXPECT_EQ(result.index, (float)i);
            EXPECT_EQ(result.module, caster);
            names.push_back(brevix::ToUtf8(result.m_GameObject->get_name()));
            if (kept != nullptr)
                kept->push_back(result);
        }
        return names;
    }

    ManualClockTimeManager m_Clock;
    bridgetest::ObjectTestScene m_Scene;
    std::vector<InstanceID> m_Made;
};

TEST_F(PhysicsRaycasterScene, HitsComeNearestFirstThroughTheMainCameraWithinBothMasks)
{
    using Names = std::vector<std::string>;
    Make("seven", Vector3f(0, 0, 7), {kClassBoxCollider});
    Make("two", Vector3f(0, 0, 2), {kClassBoxCollider});
    Make("five", Vector3f(0, 0, 5), {kClassBoxCollider}, 8);

    // The raycaster's own object has no camera: the main camera serves; without one nothing is hit.
    Ormel::GameObject* host = Make("caster", Vector3f(0, 0, 0), {});
    auto* caster = AddScript<ES::PhysicsRaycaster>(host);
    EXPECT_EQ(Cast(caster), Names{});
    Ormel::GameObject* cameraObject = Make("camera", Vector3f(0, 0, 0), {kClassCamera});
    cameraObject->SetTag(StringToTag("MainCamera"));
    auto* camera = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(cameraObject->QueryComponent(kClassCamera)));
    ASSERT_EQ(caster->CallGetEventCamera(), camera);

    std::vector<ES::RaycastResult> results;
    EXPECT_EQ(Cast(caster, &results), (Names{"two", "five", "seven"}));
    ASSERT_EQ(results.size(), 3u);
    // The ray starts on the near plane (0.3): the box's face at 1.5 is 1.2 along it.
    EXPECT_NEAR(results[0].distance, 1.2f, 1e-3f);
    EXPECT_LT(results[1].distance, results[2].distance);

    // A layer left out of the event mask, or culled by the camera, is not hit.
    caster->set_eventMask(OrmelEngine::LayerMask{~(1 << 8)});
    EXPECT_EQ(Cast(caster), (Names{"two", "seven"}));
    caster->set_eventMask(OrmelEngine::LayerMask{-1});
    camera->set_cullingMask(~(1 << 8));
    EXPECT_EQ(Cast(caster), (Names{"two", "seven"}));
    EXPECT_EQ(caster->get_finalEventMask(), ~(1 << 8));
}

TEST_F(PhysicsRaycasterScene, TwoDimensionalHitsCarryTheSpriteRenderersSorting)
{
    // A project whose sorting layers are "Default" and "Three" (identifier 3).
    SortingLayersScope layers({{"Default", 0}, {"Three", 3}});
    Ormel::GameObject* cameraObject = Make("camera", Vector3f(0, 0, -10), {kClassCamera});
    cameraObject->SetTag(StringToTag("MainCamera"));
    auto* caster = AddScript<ES::Physics2DRaycaster>(cameraObject);
    Ormel::GameObject* sprite = Make("sprite", Vector3f(0, 0, 0), {kClassBoxCollider2D, kClassSpriteRenderer});
    auto* renderer = static_cast<::Renderer*>(sprite->QueryComponent(kClassSpriteRenderer));
    renderer->SetSortingLayerID(3);
    renderer->SetSortingOrder(7);
    ASSERT_EQ(renderer->GetSortingLayerIndex(), 1);

    std::vector<ES::RaycastResult> results;
    // The 2D query runs along the ray's x and y: straight into the screen it meets the box
    // that holds its origin.
    std::vector<std::string> names = Cast(caster, &results);
    ASSERT_EQ(names, std::vector<std::string>{"sprite"});
    EXPECT_EQ(results[0].sortingLayer, 3);
    EXPECT_EQ(results[0].sortingOrder, 7);
    EXPECT_NEAR(results[0].distance, 10.0f, 1e-3f);

    DestroyObjectHighLevel(renderer);
    results.clear();
    ASSERT_EQ(Cast(caster, &results).size(), 1u);
    EXPECT_EQ(results[0].sortingLayer, 0);
    EXPECT_EQ(results[0].sortingOrder, 0);
}
} // namespace physicsraycastertest
