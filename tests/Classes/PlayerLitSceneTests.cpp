// The demo level "Lit" in the player, headless on OpenGL ES 3 over Mesa: the camera looks at
// the lit cube turned 45 degrees on a floor under a sky-gradient skybox; the sun lights the
// cube's right face, a blue lamp before its left face adds to it and wears a halo, a lens
// flare hangs in the sky to the upper right and a projector casts an orange ring onto the
// floor to the front right. The whole frame matches the reference picture, and each picture is
// looked at where a thing shows, against a picture of the same frame without that thing. The same level with the camera on rendering path 0
// draws through the vertex-lit loop and the fixed-function lights, and on rendering path 2 the
// cube goes through the pre-pass loop (its shader has pre-pass passes) while the floor's shader,
// which has none, is drawn by the forward loop after it: the picture matches the forward one.

#include <algorithm>
#include <cstdlib>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/Projector.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_lit_scene
{
namespace
{
const int kWidth = 160;
const int kHeight = 120;

Vector3f WorldPosition(const Ormel::Component& component)
{
    return component.GetGameObject()->GetTransform()->GetWorldPosition();
}

struct Pixel
{
    int x, y;
};

class PlayerLitScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Player = new PlayerOnDemoLevel("Lit", kWidth, kHeight); }
    static void TearDownTestSuite()
    {
        delete s_Player;
        s_Player = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Player->Started());
        m_Camera = Find<Camera>("Lit Camera");
        m_Lamp = Find<Light>("Lamp");
        m_Flare = Find<LensFlare>("Sun Glint");
        m_Projector = Find<Projector>("Ring Projector");
        ASSERT_TRUE(m_Camera != nullptr && m_Lamp != nullptr && m_Flare != nullptr && m_Projector != nullptr);
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    }
    void TearDown() override
    {
        // Each test leaves the level as it found it.
        if (m_Camera == nullptr)
            return;
        m_Camera->SetRenderingPath(Camera::kRenderPathUsePlayerSettings);
        m_Lamp->SetEnabled(true);
        m_Lamp->SetDrawHalo(true);
        m_Flare->SetEnabled(true);
        m_Projector->SetEnabled(true);
    }

    // A few frames (the flare fades in over the first), then the picture.
    PlayerFrame Frame(const std::string& name)
    {
        PlayerFrame frame;
        s_Player->Frames(3);
        EXPECT_TRUE(s_Player->ReadFrame(name, frame));
        return frame;
    }
    // Where the camera shows the world point, in the picture's rows from the top.
    Pixel At(const Vector3f& point) const
    {
        const Vector3f viewport = m_Camera->WorldToViewportPoint(point);
        return Pixel{(int)(viewport.x * kWidth), (int)((1.0f - viewport.y) * kHeight)};
    }
    static int Channel(const PlayerFrame& frame, Pixel p, int channel) { return frame.At(p.x, p.y)[channel]; }
    static int Sum(const PlayerFrame& frame, Pixel p) { return frame.Sum(p.x, p.y); }
    static void ExpectSame(const PlayerFrame& a, const PlayerFrame& b, Pixel p, const char* where)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Channel(a, p, c), Channel(b, p, c), 2) << where << " channel " << c;
    }

    // The middles of the cube's two faces the camera sees, and a point of the floor beside it.
    const Vector3f m_LeftFace{-0.35f, 0.0f, -0.35f};
    const Vector3f m_RightFace{0.35f, 0.0f, -0.35f};
    static PlayerOnDemoLevel* s_Player;
    Camera* m_Camera = nullptr;
    Light* m_Lamp = nullptr;
    LensFlare* m_Flare = nullptr;
    Projector* m_Projector = nullptr;
};
PlayerOnDemoLevel* PlayerLitScene::s_Player = nullptr;
} // namespace

TEST_F(PlayerLitScene, TheSunLightsItsFaceTheLampAddsToTheOtherAndTheSkyboxFillsTheRest)
{
    // Without the halo, which would lie over the left face.
    m_Lamp->SetDrawHalo(false);
    const PlayerFrame lamp = Frame("lit_forward_lamp");
    m_Lamp->SetEnabled(false);
    const PlayerFrame sun = Frame("lit_forward_sun");

    const Pixel left = At(m_LeftFace), right = At(m_RightFace);
    EXPECT_GT(Sum(sun, right), Sum(sun, left) + 200) << "the face towards the sun";
    // The lamp's additive pass: blue on the left face, nothing on the right one, which faces
    // away from it.
    EXPECT_GT(Channel(lamp, left, 2), Channel(sun, left, 2) + 40);
    EXPECT_GT(Channel(lamp, left, 2), Channel(lamp, left, 0) + 30);
    ExpectSame(lamp, sun, right, "the right face");

    // The sky behind: deep blue at the top, pale at the horizon, never the camera's background
    // colour (49, 77, 121).
    const Pixel top{kWidth / 2, 1}, horizon = At(Vector3f(0.0f, 0.0f, 200.0f));
    ASSERT_GT(horizon.y, 10);
    const Pixel aboveHorizon{horizon.x, horizon.y - 3};
    EXPECT_GT(Channel(sun, top, 2), Channel(sun, top, 0) + 60) << "blue overhead";
    EXPECT_GT(Channel(sun, aboveHorizon, 0), Channel(sun, top, 0) + 40) << "pale towards the horizon";
    EXPECT_GT(Channel(sun, aboveHorizon, 0), 170);
}

TEST_F(PlayerLitScene, TheHaloTheFlareAndTheProjectedRingShowWhereEachFalls)
{
    const PlayerFrame all = Frame("lit_forward");
    ExpectLikeReference(all, ORMEL_TEST_DATA "/player/lit_frame.png", "lit_forward");
    m_Lamp->SetDrawHalo(false);
    const PlayerFrame noHalo = Frame("lit_forward_no_halo");
    m_Flare->SetEnabled(false);
    const PlayerFrame noFlare = Frame("lit_forward_no_flare");
    m_Projector->SetEnabled(false);
    const PlayerFrame none = Frame("lit_forward_no_projector");

    // The halo glows blue around the lamp, most at its middle.
    const Pixel lamp = At(WorldPosition(*m_Lamp));
    EXPECT_GT(Sum(all, lamp), Sum(noHalo, lamp) + 100);
    EXPECT_GT(Channel(all, lamp, 2) - Channel(noHalo, lamp, 2), Channel(all, lamp, 0) - Channel(noHalo, lamp, 0));
    // The flare brightens the sky at its source to nearly white; the rest of the sky stays.
    const Pixel source = At(WorldPosition(*m_Flare));
    EXPECT_GT(Sum(noHalo, source), Sum(noFlare, source) + 100);
    EXPECT_GT(Sum(noHalo, source), 650);
    ExpectSame(noHalo, noFlare, Pixel{10, 5}, "the sky at the upper left");
    // The ring lies on the floor around the point under the projector, whose middle it leaves
    // alone: about 0.52 from it where the 30-degree frustum meets the floor 3 below (the ring
    // at 0.65 of the texture's half).
    const Vector3f projector = WorldPosition(*m_Projector);
    const Vector3f under(projector.x, -0.5f, projector.z);
    for (const Vector3f& onRing : {under + Vector3f(0.52f, 0, 0), under - Vector3f(0.52f, 0, 0),
                                   under + Vector3f(0, 0, 0.52f)})
    {
        const Pixel ring = At(onRing);
        EXPECT_GT(Channel(noFlare, ring, 0), Channel(none, ring, 0) + 80) << ring.x << ", " << ring.y;
        EXPECT_GT(Channel(noFlare, ring, 0) - Channel(none, ring, 0), Channel(noFlare, ring, 2) - Channel(none, ring, 2))
            << "orange";
    }
    ExpectSame(noFlare, none, At(under), "the ring's middle");
    ExpectSame(noFlare, none, At(m_LeftFace), "the cube outside the projector's frustum");
}

TEST_F(PlayerLitScene, OnPath0TheVertexLitLoopLightsTheCubeWithTheFixedFunctionLights)
{
    m_Lamp->SetDrawHalo(false);
    const PlayerFrame forward = Frame("lit_forward_lamp");
    m_Camera->SetRenderingPath(Camera::kRenderPathVertex);
    const PlayerFrame lamp = Frame("lit_vertex_lamp");
    m_Lamp->SetEnabled(false);
    const PlayerFrame sun = Frame("lit_vertex_sun");

    const Pixel left = At(m_LeftFace), right = At(m_RightFace);
    EXPECT_GT(Sum(sun, right), Sum(sun, left) + 200) << "the face towards the sun";
    EXPECT_GT(Channel(lamp, left, 2), Channel(sun, left, 2) + 20) << "the lamp as a fixed-function light";
    ExpectSame(lamp, sun, right, "the right face");
    // Another loop drew it: the fixed-function lighting is not the forward passes'.
    EXPECT_GT(std::abs(Sum(forward, left) - Sum(lamp, left)), 15);
}

TEST_F(PlayerLitScene, OnPath2ThePrePassLightsTheCubeAsTheForwardLoopDoesAndTheFloorIsStillDrawn)
{
    m_Lamp->SetDrawHalo(false);
    m_Lamp->SetEnabled(false);
    const PlayerFrame forward = Frame("lit_forward_sun");
    m_Camera->SetRenderingPath(Camera::kRenderPathPrePass);
    ASSERT_EQ(m_Camera->GetRenderingPath(), Camera::kRenderPathPrePass) << "the device takes the pre-pass path";
    const PlayerFrame sun = Frame("lit_prepass_sun");

    // The sun through the light buffer lights the cube as the forward base pass does, and the
    // floor (forward leftovers) and sky are drawn as before: the golden-image rule, every channel
    // within 3 on at least 99.5% of the pixels (here all are within 1).
    int far = 0, worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference =
                    std::max(difference, std::abs(Channel(sun, Pixel{x, y}, c) - Channel(forward, Pixel{x, y}, c)));
            worst = std::max(worst, difference);
            far += difference > 3;
        }
    EXPECT_LE(far, kWidth * kHeight / 200) << "pixels with a channel further than 3 apart; worst " << worst;
    const Pixel left = At(m_LeftFace), right = At(m_RightFace);
    EXPECT_GT(Sum(sun, right), Sum(sun, left) + 200) << "the face towards the sun";
    ExpectSame(sun, forward, right, "the sunlit face");
    ExpectSame(sun, forward, At(Vector3f(-1.5f, -0.5f, -1.0f)), "the floor beside the cube");

    // The lamp's volume adds its blue to the left face and leaves the right one.
    m_Lamp->SetEnabled(true);
    const PlayerFrame lamp = Frame("lit_prepass_lamp");
    EXPECT_GT(Channel(lamp, left, 2), Channel(sun, left, 2) + 20);
    EXPECT_GT(Channel(lamp, left, 2) - Channel(sun, left, 2), Channel(lamp, left, 0) - Channel(sun, left, 0));
    ExpectSame(lamp, sun, right, "the right face");
}

} // namespace player_lit_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
