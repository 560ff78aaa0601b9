/*
 * Sets up managers and lights for lighting tests and undoes it all afterwards. QualityScope takes
 * the quality slot in its constructor and hands it back in its destructor, so nested scopes must
 * end in reverse order. LightingScene builds on CullingScene: SetUp adds three managers after the
 * base is ready, MakeLight puts lights on tracked game objects, and TearDown expects the light
 * list to be empty once the base teardown has run.
 */
#include "tests/Runtime/Camera/LightingTestSupport.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

QualityScope::QualityScope(const QualitySetting& level)
    : m_Settings(static_cast<QualitySettings*>(
          CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault))),
      m_Previous(GetManagerFromContext(kQualitySettingsSlot))
{
    // Replacing the whole list leaves exactly one level, which is why Level() can return index 0
    // unchecked.
    m_Settings->GetLevels() = {level};
    SetManagerInContext(kQualitySettingsSlot, m_Settings);
}

QualityScope::~QualityScope()
{
    // The former manager goes back first, so the slot never points at a deleted object.
    SetManagerInContext(kQualitySettingsSlot, m_Previous);
    DeleteObject(m_Settings);
}

QualitySetting& QualityScope::Level()
{
    // A reference into the installed settings: edits take effect in place, and it must not outlive
    // the scope.
    return m_Settings->GetLevels()[0];
}


Vector3f TransformPoint(const Matrix4x4f& matrix, const Vector3f& point)
{
    // The w component is dropped without a divide, so a projective matrix would give an undivided
    // point.
    const Vector4f carried = MultiplyPoint4(matrix, point);
    return Vector3f(carried.x, carried.y, carried.z);
}

void LightingScene::SetUp()
{
    CullingScene::SetUp();
    ASSERT_NE(GetLightManagerPtr(), nullptr);
    ASSERT_EQ(GetLightManager().Count(), 0) << "an earlier test left lights in the list";
    m_Settings = InstallManager<RenderSettings>(kRenderSettingsSlot, kClassRenderSettings);
    m_Halos = InstallManager<HaloManager>(kHaloManagerSlot, kClassHaloManager);
    m_Lightmaps = InstallManager<LightmapSettings>(kLightmapSettingsSlot, kClassLightmapSettings);
}

void LightingScene::TearDown()
{
    CullingScene::TearDown();
    EXPECT_EQ(GetLightManager().Count(), 0);
    RemoveManager(kRenderSettingsSlot);
    RemoveManager(kHaloManagerSlot);
    RemoveManager(kLightmapSettingsSlot);
}

Light* LightingScene::MakeLight(const char* name, int type, const Vector3f& position, const Vector3f& forward)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
    Track(gameObject);
    Transform* transform = gameObject->GetTransform();
    Quaternionf rotation;
    // A forward along y cannot use y as its up vector, so x is tried next; if both fail, the light
    // keeps the identity rotation.
    if (!LookRotation(forward, Vector3f(0, 1, 0), rotation) && !LookRotation(forward, Vector3f(1, 0, 0), rotation))
        rotation = Quaternionf(0, 0, 0, 1);
    transform->SetWorldPositionAndRotation(position, rotation);
    std::string error;
    auto* light = static_cast<Light*>(AddComponentByClassName(*gameObject, "Light", error));
    EXPECT_NE(light, nullptr) << error;
    // SetType runs only on a difference, so a light that already has the type stays as
    // AddComponentByClassName left it.
    if (light != nullptr && light->GetType() != type)
        light->SetType(type);
    return light;
}

std::vector<std::string> LightingScene::Listed()
{
    std::vector<std::string> names;
    LightManager& manager = GetLightManager();
    for (ListNode<Light>* node = manager.Begin(); node != manager.End(); node = node->GetNext())
        names.push_back(node->GetOwner()->GetName());
    return names;
}

std::vector<std::string> LightingScene::Names(const ActiveLights& lights)
{
    std::vector<std::string> names;
    for (const ActiveLight& active : lights.lights)
        names.push_back(active.light->GetName());
    return names;
}
