// When a computer driver fires the power-up it holds: a self-used one in the first frame it may,
// a thrown or dropped one at once with nobody within 1 to 5 units, and otherwise only at a kart
// ahead or behind along its driving direction; and only while the kart is computer-driven.
#include <gtest/gtest.h>

#include "game/race/AIPowerUpUsage.h"
#include "game/race/PowerUpEffects.h"
#include "game/race/PowerUpLaunchers.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
class PowerUpUsageTest : public PowerUpTest
{
protected:
    // A computer driver at the origin facing +z with its power-up use, and another kart; both
    // stand without bodies, and both are the race's karts.
    void SetUp() override
    {
        PowerUpTest::SetUp();
        m_Driver = MakeMarker("Driver", Vector3f(0, 0, 0));
        m_Other = MakeMarker("Other", Vector3f(50, 0, 0));
        GM::cars = brevix::NewArray<Car*>(2);
        (*GM::cars)[0] = m_Driver;
        (*GM::cars)[1] = m_Other;
        m_Usage = AddScript<AIPowerUpUsage>(NativeObject(m_Driver));
        // Power-ups 0 (dropped), 1 (thrown) and 2 (a shield, used on the kart itself).
        auto* drop = Prefab<AnchorPUUser>("Drop");
        drop->release = Twin<OrmelEngine::GameObject>(MakePrefab("Dropped"));
        auto* thrown = Prefab<BubblePUUser>("Throw");
        thrown->release = Twin<OrmelEngine::GameObject>(MakePrefab("Thrown"));
        auto* shield = Prefab<ShieldPUUser>("Shield");
        shield->release = Prefab<ShieldActive>("ShieldEffect")->get_gameObject();
        GM::powerUps = brevix::NewArray<OrmelEngine::GameObject*>(3);
        (*GM::powerUps)[0] = drop->get_gameObject();
        (*GM::powerUps)[1] = thrown->get_gameObject();
        (*GM::powerUps)[2] = shield->get_gameObject();
    }
    // The driver holds power-up number `number`, usable.
    void Hold(int32_t number)
    {
        m_Driver->powerUp = PowerUpUser::Create(number, m_Driver->get_transform(), Vector3{0, 0, -0.5f});
        m_Driver->powerUp->set_CanRelease(true);
    }
    void PlaceOther(Vector3 local) { m_Other->get_transform()->set_position(local); }

    Car* m_Driver = nullptr;
    Car* m_Other = nullptr;
    AIPowerUpUsage* m_Usage = nullptr;
};
} // namespace

TEST_F(PowerUpUsageTest, AThrownOrDroppedItemIsAimedAtAKartAheadOrBehindOrFiredWithNobodyNear)
{
    struct Row
    {
        const char* what;
        int32_t number;
        Vector3 other;
        bool fires;
    };
    const Row rows[] = {
        {"dropped, a kart 3 behind", 0, {0, 0, -3}, true},
        {"dropped, a kart 3 ahead", 0, {0, 0, 3}, false},
        {"thrown, a kart 3 ahead", 1, {0, 0, 3}, true},
        {"thrown, a kart 3 behind", 1, {0, 0, -3}, false},
        {"thrown, a kart beside at (2, 0, 1.5)", 1, {2, 0, 1.5f}, false},
        {"thrown, a kart 0.9 ahead: too close to count", 1, {0, 0, 0.9f}, true},
        {"thrown, nobody within 5", 1, {0, 0, -5.01f}, true},
        {"dropped, a kart exactly 5 ahead counts as near", 0, {0, 0, 5}, false},
        {"dropped, a kart exactly 1 behind counts as near and is behind", 0, {0, 0, -1}, true},
        {"dropped, a kart 0.97 behind is too close to count", 0, {0, 0, -0.97f}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        PlaceOther(row.other);
        Hold(row.number);
        PowerUpUser* held = m_Driver->powerUp;
        RunFrame(0.02);
        EXPECT_EQ(m_Driver->powerUp == nullptr, row.fires);
        if (!row.fires)
            held->DestroyPU();
        m_Driver->powerUp = nullptr;
        RunFrame(0.02);
    }
}

TEST_F(PowerUpUsageTest, ASelfUsedPowerUpFiresInTheFirstFrameItMayWhateverTheOtherKartsDo)
{
    PlaceOther(Vector3{0, 0, 3});
    m_Driver->powerUp = PowerUpUser::Create(2, m_Driver->get_transform(), Vector3{0, 0, 0});
    int frames = 0;
    while (!m_Driver->powerUp->get_CanRelease() && frames++ < 100)
    {
        RunFrame(0.02);
        ASSERT_NE(m_Driver->powerUp, nullptr) << "not before it is usable";
    }
    RunFrame(0.02);
    EXPECT_EQ(m_Driver->powerUp, nullptr);
    EXPECT_NEAR(frames * 0.02, 0.5, 0.03);
}

TEST_F(PowerUpUsageTest, OnlyAComputerDriverFires)
{
    m_Driver->set_AI(false);
    EXPECT_FALSE(m_Usage->get_enabled());
    Hold(1);
    RunFrame(0.02);
    EXPECT_NE(m_Driver->powerUp, nullptr);
    m_Driver->set_AI(true);
    EXPECT_TRUE(m_Usage->get_enabled());
    RunFrame(0.02);
    EXPECT_EQ(m_Driver->powerUp, nullptr);
}
} // namespace racetest
