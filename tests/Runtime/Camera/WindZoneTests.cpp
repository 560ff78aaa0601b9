// Wind zones: the manager's list as zones are enabled and disabled, the force of directional
// and spherical zones with their pulse, the sum over the list, and the stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/WindZone.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
class WindZones : public CameraScene
{
protected:
    void SetUp() override
    {
        CameraScene::SetUp();
        ASSERT_TRUE(GetWindZoneManager().GetZones().IsEmpty()) << "an earlier test left a zone";
    }
    void TearDown() override
    {
        CameraScene::TearDown();
        EXPECT_TRUE(GetWindZoneManager().GetZones().IsEmpty());
    }

    // An active game object "name" at the position with a wind zone of the mode; the pulse is
    // off unless a test sets it.
    WindZone* MakeZone(const char* name, int mode, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", "WindZone", nullptr);
        Track(gameObject);
        gameObject->GetTransform()->SetWorldPosition(position);
        WindZone* zone = gameObject->QueryComponent<WindZone>();
        zone->SetMode(mode);
        zone->SetWindPulseMagnitude(0.0f);
        return zone;
    }
    static std::vector<const WindZone*> Listed()
    {
        std::vector<const WindZone*> zones;
        const WindZoneManager::ZoneList& list = GetWindZoneManager().GetZones();
        for (const ListNode<WindZone>* node = list.Begin(); node != list.End(); node = node->GetNext())
            zones.push_back(node->GetOwner());
        return zones;
    }
    static std::vector<float> Xyzw(const Vector4f& v) { return {v.x, v.y, v.z, v.w}; }
    static void ExpectNear(const Vector4f& actual, const std::vector<float>& expected)
    {
        const std::vector<float> values = Xyzw(actual);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(values[i], expected[i], 1e-5f) << "component " << i;
    }

    const AABB m_Unit = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
};

TEST_F(WindZones, DefaultsAndTheStoredForm)
{
    WindZone* zone = static_cast<WindZone*>(CreateObjectOfClass(kClassWindZone, 0, kMemBaseObject, kCreateObjectDefault));
    Track(zone);
    EXPECT_TRUE(zone->GetEnabled());
    EXPECT_EQ(zone->GetMode(), WindZone::kDirectional);
    StoredWindZoneValues defaults;
    EXPECT_EQ(ToVector(WriteStream(*zone)), ToVector(StoredWindZone(defaults)));

    StoredWindZoneValues stored;
    stored.enabled = 0;
    stored.mode = 99;
    stored.radius = 3.0f;
    stored.main = 2.0f;
    stored.turbulence = 0.5f;
    stored.pulseMagnitude = 0.25f;
    stored.pulseFrequency = 4.0f;
    const dynamic_array<uint8_t> bytes = StoredWindZone(stored);
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*zone, bytes, kNoTransferFlags, &outOfBounds), bytes.size()) << "no padding at the end";
    EXPECT_FALSE(outOfBounds);
    EXPECT_FALSE(zone->GetEnabled());
    EXPECT_EQ(zone->GetMode(), 99);
    EXPECT_EQ(zone->GetRadius(), 3.0f);
    EXPECT_EQ(zone->GetWindMain(), 2.0f);
    EXPECT_EQ(zone->GetWindTurbulence(), 0.5f);
    EXPECT_EQ(zone->GetWindPulseMagnitude(), 0.25f);
    EXPECT_EQ(zone->GetWindPulseFrequency(), 4.0f);
}

TEST_F(WindZones, NoZoneGivesNoForce)
{
    ExpectNear(GetWindZoneManager().ComputeWindForce(m_Unit), {0, 0, 0, 0});
}

TEST_F(WindZones, ASphericalZoneIsFullInsideTheBoundsAndNothingAtItsRadius)
{
    WindZone* zone = MakeZone("Sphere", WindZone::kSpherical);
    zone->SetRadius(4.0f);
    zone->SetWindMain(3.0f);
    zone->SetWindTurbulence(0.5f);
    // Inside: blowing up towards a quarter of the box's height above its centre.
    ExpectNear(zone->ComputeWindForce(m_Unit, 0.0f), {0, 3, 0, 0.5f});
    // Any mode other than 0 is spherical.
    zone->SetMode(7);
    ExpectNear(zone->ComputeWindForce(m_Unit, 0.0f), {0, 3, 0, 0.5f});
    // 4 from the box's face: the falloff reaches 0.
    zone->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(5, 0, 0));
    ExpectNear(zone->ComputeWindForce(m_Unit, 0.0f), {0, 0, 0, 0});
    // 2 from the face: 1 - 4 / 16 of it, along the way from (5, 0, 0) to (0, 0.5, 0).
    zone->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(3, 0, 0));
    const Vector3f direction = Normalize(Vector3f(-3, 0.5f, 0));
    const Vector4f force = zone->ComputeWindForce(m_Unit, 0.0f);
    ExpectNear(force, {direction.x * 3 * 0.75f, direction.y * 3 * 0.75f, 0, 0.5f * 0.75f});
}

TEST_F(WindZones, ADirectionalZoneTurnedToXBlowsAlongXAtAnyDistance)
{
    WindZone* zone = MakeZone("Wind", WindZone::kDirectional, Vector3f(-50, 3, 0));
    zone->SetWindMain(2.0f);
    zone->SetWindTurbulence(0.25f);
    zone->GetGameObject()->GetTransform()->SetWorldRotation(FromToQuaternion(Vector3f(0, 0, 1), Vector3f(1, 0, 0)));
    for (const Vector3f& center : {Vector3f(0, 0, 0), Vector3f(1000, -20, 500)})
        ExpectNear(zone->ComputeWindForce(AABB(center, Vector3f(1, 1, 1)), 0.0f), {2, 0, 0, 0.25f});

    // With a pulse of magnitude m at time 0 over (0, y, 0): three cosines of 0, times 0.333.
    zone->SetWindPulseMagnitude(1.0f);
    const float pulse = 1.0f * 0.999f + 1.0f;
    ExpectNear(zone->ComputeWindForce(AABB(Vector3f(0, 40, 0), Vector3f(1, 1, 1)), 0.0f), {2 * pulse, 0, 0, 0.25f * pulse});
    EXPECT_NE(pulse, 2.0f);
}

TEST_F(WindZones, ThePulse)
{
    WindZone* zone = MakeZone("Wind", WindZone::kDirectional);
    // No magnitude: a factor of 1 at any time and place.
    for (float time : {0.0f, 1.5f, 123.4f})
        ExpectNear(zone->ComputeWindForce(AABB(Vector3f(7, 0, 3), Vector3f(1, 1, 1)), time), {0, 0, 1, 1});
    // Otherwise it moves with the time, the frequency and the box's x and z.
    zone->SetWindPulseMagnitude(0.5f);
    zone->SetWindPulseFrequency(2.0f);
    const float time = 0.3f;
    const Vector3f center(2, 9, -1);
    const float a = time * kPI * 2.0f + 0.1f * center.x + 0.1f * center.z;
    const float pulse = 0.5f * (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f + 1.0f;
    ExpectNear(zone->ComputeWindForce(AABB(center, Vector3f(1, 1, 1)), time), {0, 0, pulse, pulse});
}

TEST_F(WindZones, ZonesAddUpInListOrderAndLeaveAndRejoinAtOnce)
{
    WindZone* wind = MakeZone("Wind", WindZone::kDirectional);
    WindZone* sphere = MakeZone("Sphere", WindZone::kSpherical, Vector3f(0, -10, 0));
    sphere->SetRadius(100.0f);
    sphere->SetWindMain(2.0f);
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{wind, sphere}));
    const Vector4f one = wind->ComputeWindForce(m_Unit, 0.0f);
    const Vector4f two = sphere->ComputeWindForce(m_Unit, 0.0f);
    ExpectNear(GetWindZoneManager().ComputeWindForce(m_Unit), {one.x + two.x, one.y + two.y, one.z + two.z, one.w + two.w});

    wind->SetEnabled(false);
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{sphere}));
    ExpectNear(GetWindZoneManager().ComputeWindForce(m_Unit), Xyzw(two));
    wind->SetEnabled(true);
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{sphere, wind})) << "re-enabled at the end";
    sphere->GetGameObject()->SetActive(false);
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{wind}));
    sphere->GetGameObject()->SetActive(true);
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{wind, sphere}));

    // The sum walks the list and takes no memory.
    const int64_t heap = OperatorNewCount();
    const int64_t engine = EngineAllocationCount();
    for (int i = 0; i < 100; ++i)
        GetWindZoneManager().ComputeWindForce(AABB(Vector3f((float)i, 0, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(OperatorNewCount(), heap);
    EXPECT_EQ(EngineAllocationCount(), engine);
}

// A zone of radius 0 on the box, or one standing on the point it blows at, gives no direction
// that is not a number.
TEST_F(WindZones, DegenerateSphericalZonesGiveNumbers)
{
    WindZone* zone = MakeZone("Sphere", WindZone::kSpherical);
    zone->SetRadius(0.0f);
    ExpectNear(zone->ComputeWindForce(m_Unit, 0.0f), {0, 0, 0, 0});
    zone->SetRadius(4.0f);
    zone->SetWindTurbulence(0.5f);
    zone->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 0.5f, 0));
    ExpectNear(zone->ComputeWindForce(m_Unit, 0.0f), {0, 0, 0, 0.5f});
}
} // namespace
