// The demo level "Deferred lights" in the player, headless on OpenGL ES 3 over Mesa, on the
// pre-pass path: the camera looks down at a cube on a floor. A spot light from the upper left and
// a point lamp low on the left each throw the cube's shadow onto the floor to its right; a sun
// from above falls through a stripe cookie; a point lamp at the front right has a cube cookie
// open only towards +x. Each light is looked at alone, against the same frame without its
// shadow or cookie, and the frame with every light matches the reference picture.

#include <algorithm>
#include <cstdlib>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_deferred_lights_scene
{
namespace
{
const int kWidth = 160;
const int kHeight = 120;

struct Pixel
{
    int x, y;
};

class PlayerDeferredLights : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Player = new PlayerOnDemoLevel("Deferred lights", kWidth, kHeight); }
    static void TearDownTestSuite()
    {
        delete s_Player;
        s_Player = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Player->Started());
        m_Camera = Find<Camera>("Deferred Camera");
        m_Spot = Find<Light>("Spot");
        m_Lamp = Find<Light>("Lamp");
        m_Sun = Find<Light>("Striped Sun");
        m_CookieLamp = Find<Light>("Cookie Lamp");
        ASSERT_TRUE(m_Camera != nullptr && m_Spot != nullptr && m_Lamp != nullptr && m_Sun != nullptr &&
                    m_CookieLamp != nullptr);
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        ASSERT_EQ(m_Camera->GetRenderingPath(), Camera::kRenderPathPrePass) << "the device takes the pre-pass path";
        m_SpotShadows = m_Spot->GetShadows();
        m_LampShadows = m_Lamp->GetShadows();
        m_SunCookie = m_Sun->GetCookie();
        m_LampCookie = m_CookieLamp->GetCookie();
    }
    void TearDown() override
    {
        // Each test leaves the level as it found it.
        if (m_Camera == nullptr)
            return;
        for (Light* light : {m_Spot, m_Lamp, m_Sun, m_CookieLamp})
            light->SetEnabled(true);
        m_Spot->SetShadows(m_SpotShadows);
        m_Lamp->SetShadows(m_LampShadows);
        m_Sun->SetCookie(m_SunCookie);
        m_CookieLamp->SetCookie(m_LampCookie);
    }

    // Only the light on.
    void Alone(Light* light)
    {
        for (Light* other : {m_Spot, m_Lamp, m_Sun, m_CookieLamp})
            other->SetEnabled(other == light);
    }
    PlayerFrame Frame(const std::string& name)
    {
        PlayerFrame frame;
        s_Player->Frames(2);
        EXPECT_TRUE(s_Player->ReadFrame(name, frame));
        return frame;
    }
    // Where the camera shows the floor's top at (x, z), in the picture's rows from the top.
    Pixel Floor(float x, float z) const
    {
        const Vector3f viewport = m_Camera->WorldToViewportPoint(Vector3f(x, 0.0f, z));
        return Pixel{(int)(viewport.x * kWidth), (int)((1.0f - viewport.y) * kHeight)};
    }
    static int Sum(const PlayerFrame& frame, Pixel p) { return frame.Sum(p.x, p.y); }

    static PlayerOnDemoLevel* s_Player;
    Camera* m_Camera = nullptr;
    Light* m_Spot = nullptr;
    Light* m_Lamp = nullptr;
    Light* m_Sun = nullptr;
    Light* m_CookieLamp = nullptr;
    ShadowSettings m_SpotShadows;
    ShadowSettings m_LampShadows;
    Texture* m_SunCookie = nullptr;
    Texture* m_LampCookie = nullptr;
};
PlayerOnDemoLevel* PlayerDeferredLights::s_Player = nullptr;
} // namespace

TEST_F(PlayerDeferredLights, EveryLightTogetherMatchesTheReference)
{
    const PlayerFrame all = Frame("deferred_lights");
    ExpectLikeReference(all, ORMEL_TEST_DATA "/player/deferred_lights_frame.png", "deferred_lights");
}

// The cube's shadow on the floor to its right: dark with the light's shadows, lit without them;
// the floor on the light's side the same either way.
TEST_F(PlayerDeferredLights, TheSpotAndThePointLampThrowTheCubesShadowOnTheFloor)
{
    struct Case
    {
        const char* name;
        Light* light;
        Pixel shadowed;
        Pixel lit;
    };
    const Case cases[] = {
        {"spot", m_Spot, Floor(0.85f, 0.0f), Floor(-1.5f, -0.5f)},
        {"lamp", m_Lamp, Floor(1.0f, 0.0f), Floor(-3.0f, -0.5f)},
    };
    for (const Case& c : cases)
    {
        Alone(c.light);
        const PlayerFrame shadows = Frame(std::string("deferred_") + c.name + "_shadows");
        const ShadowSettings kept = c.light->GetShadows();
        c.light->SetShadows(ShadowSettings());
        const PlayerFrame none = Frame(std::string("deferred_") + c.name + "_no_shadows");
        c.light->SetShadows(kept);
        EXPECT_LT(Sum(shadows, c.shadowed) + 40, Sum(none, c.shadowed)) << c.name << ": the cube's shadow";
        EXPECT_NEAR(Sum(shadows, c.lit), Sum(none, c.lit), 6) << c.name << ": the floor before the cube";
        EXPECT_GT(Sum(none, c.lit), Sum(none, Floor(6.5f, 6.5f)) + 30) << c.name << ": the light reaches the floor";
    }
}

// The sun's stripe cookie, a stripe pair every 2 units across x: floor points 1 unit apart
// differ, points 2 units apart agree; without the cookie the floor is even.
TEST_F(PlayerDeferredLights, TheSunFallsThroughItsStripeCookie)
{
    Alone(m_Sun);
    const PlayerFrame striped = Frame("deferred_sun_cookie");
    m_Sun->SetCookie(nullptr);
    const PlayerFrame plain = Frame("deferred_sun_plain");
    const Pixel a = Floor(-2.5f, -2.0f), b = Floor(-1.5f, -2.0f), c = Floor(-0.5f, -2.0f);
    EXPECT_GT(std::abs(Sum(striped, a) - Sum(striped, b)), 60);
    EXPECT_NEAR(Sum(striped, a), Sum(striped, c), 6);
    EXPECT_NEAR(Sum(plain, a), Sum(plain, b), 6);
    EXPECT_NEAR(std::max(Sum(striped, a), Sum(striped, b)), Sum(plain, a), 6) << "a lit stripe takes the whole light";
}

// The lamp's cube cookie is open towards +x only: the floor beside the lamp on that side is lit,
// the floor right below it (the -y face) is not; without the cookie both are.
TEST_F(PlayerDeferredLights, ThePointLampsCubeCookieLightsOnlyTowardsPlusX)
{
    Alone(m_CookieLamp);
    const PlayerFrame cookie = Frame("deferred_lamp_cookie");
    m_CookieLamp->SetCookie(nullptr);
    const PlayerFrame plain = Frame("deferred_lamp_plain");
    const Pixel side = Floor(3.8f, -2.0f), below = Floor(2.0f, -2.0f);
    EXPECT_NEAR(Sum(cookie, side), Sum(plain, side), 6) << "the open face";
    EXPECT_LT(Sum(cookie, below) + 60, Sum(plain, below)) << "the closed face below";
}

} // namespace player_deferred_lights_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
