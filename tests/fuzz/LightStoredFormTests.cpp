// The lighting seeds of the serialized-file corpus read for real: damaged lights load made
// consistent and, put on game objects, are culled, ranked and handed to the device without a
// fault, unknown types reported and left out; damaged render settings reach the device
// clamped; lightmap lists longer than the limit take nothing more, and one claiming more
// entries than its bytes hold is refused as corrupted.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Camera/LightStoredForms.h"
#include "tests/Runtime/Camera/StoredObjectFile.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
class DeviceScope
{
public:
    DeviceScope() : m_Device(new RecordingGfxDevice(kGfxRendererMetal)), m_Previous(PeekGfxDevice()), m_Caps(gGraphicsCaps)
    {
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        SetGfxDevice(m_Device.get());
    }
    ~DeviceScope()
    {
        SetGfxDevice(m_Previous);
        gGraphicsCaps = m_Caps;
    }
    RecordingGfxDevice& Device() { return *m_Device; }

private:
    std::unique_ptr<RecordingGfxDevice> m_Device;
    GfxDevice* m_Previous;
    GraphicsCaps m_Caps;
};
} // namespace

TEST(LightStoredForms, DamagedLightsLoadConsistentAndLightAViewWithoutAFault)
{
    DeviceScope device;
    LogRecorder log;
    std::vector<Object*> read = ReadSeed("lights");
    ASSERT_EQ(read.size(), 7u);
    std::vector<Light*> lights;
    for (Object* object : read)
    {
        object->AfterLoad(kAfterLoadFromDisk);
        if (Light* light = dynamic_pptr_cast<Light>(object))
            lights.push_back(light);
    }
    ASSERT_EQ(lights.size(), 4u);
    EXPECT_EQ(lights[2]->GetSpotAngle(), 179.0f) << "a huge spot angle is clamped";
    EXPECT_EQ(lights[2]->GetCookieSize(), 0.0f);
    EXPECT_EQ(lights[2]->GetCookie(), nullptr) << "a reference into no file names nothing";
    log.Clear();
    GfxVertexLight record;
    for (Light* light : lights)
        light->GetVertexLightParams(record);
    EXPECT_EQ(log.CountContaining("Unsupported light type"), 2) << log.Texts();

    // The same stored forms on lights of live game objects, culled by a camera and ranked for a
    // box between them.
    Ormel::GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
    Ormel::GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "MeshRenderer", nullptr);
    box->GetTransform()->SetWorldPosition(Vector3f(0, 0, 5));
    std::vector<Ormel::GameObject*> lamps;
    for (StoredLightValues values : DamagedStoredLights())
    {
        Ormel::GameObject* lamp = CreateGameObjectWithComponents("Lamp", "Transform", "Light", nullptr);
        lamp->GetTransform()->SetWorldPosition(Vector3f(0, 1, 4));
        auto* light = lamp->QueryComponent<Light>();
        values.gameObject = lamp->GetInstanceID();
        const dynamic_array<uint8_t> stored = StoredLight(values);
        EXPECT_EQ(ReadStream(*light, stored), stored.size());
        light->AfterLoad(kAfterLoadFromDisk);
        lamps.push_back(lamp);
    }
    EXPECT_EQ(GetLightManager().Count(), 4);
    log.Clear();
    CullResults results;
    viewer->QueryComponent<Camera>()->Cull(results);
    ASSERT_TRUE(results.isValid);
    // The light of type -1 has no intensity and is left out before its type is looked at.
    EXPECT_EQ(log.CountContaining("Unsupported light type"), 1) << log.Texts();
    for (const ActiveLight& active : results.activeLights.lights)
        EXPECT_TRUE(active.lightType == Light::kSpot || active.lightType == Light::kPoint);
    std::vector<uint32_t> all;
    for (size_t i = 0; i < results.activeLights.lights.size(); ++i)
        all.push_back((uint32_t)i);
    dynamic_array<uint8_t> buffer;
    for (const VisibleNode& node : results.nodes)
    {
        const size_t offset = ComputeObjectForwardLights(buffer, all.data(), (int)all.size(), results.activeLights, node,
                                                         false, false, false, 1, false, ColorRGBAf(0, 0, 0, 0));
        SetForwardBaseLightParams(*reinterpret_cast<const ObjectForwardLights*>(buffer.data() + offset));
        ComputeObjectVertexLights(buffer, all.data(), (int)all.size(), results.activeLights, node);
    }
    const ActiveLight* fixed[8];
    for (size_t i = 0; i < results.activeLights.lights.size() && i < 8; ++i)
        fixed[i] = &results.activeLights.lights[i];
    SetFixedFunctionLights((int)std::min<size_t>(results.activeLights.lights.size(), 8), fixed);
    for (Ormel::GameObject* lamp : lamps)
        DestroyObjectHighLevel(lamp);
    DestroyObjectHighLevel(box);
    DestroyObjectHighLevel(viewer);

    // Settings: any byte switches the fog on, with a mode the passes take as no fog; the
    // ambient reaches the device as stored. The list longer than the limit takes nothing more.
    auto* settings = dynamic_pptr_cast<RenderSettings>(read[4]);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetUseFog());
    EXPECT_EQ(settings->GetFogMode(), 17);
    device.Device().GetCalls().Clear();
    settings->ApplyAmbient();
    EXPECT_EQ(device.Device().GetCalls().Count("SetAmbient"), 1);
    auto* many = dynamic_pptr_cast<LightmapSettings>(read[6]);
    ASSERT_NE(many, nullptr);
    ASSERT_EQ(many->GetLightmaps().size(), 300u);
    EXPECT_EQ(many->GetLightmapTextureIDCount(), 300);
    log.Clear();
    many->AppendLightmaps(std::vector<LightmapData>(3));
    EXPECT_EQ(many->GetLightmaps().size(), 300u);
    EXPECT_EQ(log.CountContaining("Appending only 0 lightmaps"), 1) << log.Texts();
    for (Object* object : read)
        DeleteObject(object);
}

TEST(LightStoredForms, ALightmapListClaimingMoreEntriesThanItHoldsIsRefused)
{
    StoredLightmapSettingsValues values;
    values.count = 0x40000000;
    values.entries = {{{0, 1}, {0, 2}}};
    values.cutAfterEntries = true;
    LogRecorder log;
    bool exact = true;
    Object* object = ReadStoredObject(kClassLightmapSettings, StoredLightmapSettings(values), &exact);
    EXPECT_FALSE(exact);
    EXPECT_GT(log.CountContaining("corrupted"), 0) << log.Texts();
    ASSERT_NE(object, nullptr);
    auto* settings = dynamic_pptr_cast<LightmapSettings>(object);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetLightmaps().empty());
    EXPECT_EQ(settings->GetLightmapTextureIDs(), nullptr);
    DeleteObject(object);
}
