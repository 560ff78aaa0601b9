// The demo level "Effects" in the player, headless on OpenGL ES 3 over Mesa: the level's script
// builds a star mesh at Start, gives its renderer its own brightened copy of the dim shared
// material and plays the spark effect with a burst. The frames match the reference picture;
// the star's middle shows the bright copy's white and its points their vertex colours, the
// renderer holds the copy, and the effect plays (its particles are not drawn yet).

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Shaders/Material.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_effects_scene
{
namespace
{
const int kWidth = 160;
const int kHeight = 120;

// The pixel at a world point seen by the camera.
const uint8_t* PixelAt(const PlayerFrame& frame, Camera& camera, const Vector3f& point)
{
    const Vector3f viewport = camera.WorldToViewportPoint(point);
    const int x = (int)(viewport.x * kWidth), y = (int)((1.0f - viewport.y) * kHeight);
    return frame.At(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
}
} // namespace

TEST(PlayerEffectsScene, TheScriptsMeshShowsInItsOwnMaterialAndTheEffectPlays)
{
    PlayerOnDemoLevel player("Effects", kWidth, kHeight);
    ASSERT_TRUE(player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    player.Frames(3);
    Camera* camera = Find<Camera>("Effects Camera");
    MeshFilter* filter = Find<MeshFilter>("Star");
    MeshRenderer* renderer = Find<MeshRenderer>("Star");
    ParticleSystem* sparks = Find<ParticleSystem>("Star/Sparks");
    ASSERT_TRUE(camera != nullptr && filter != nullptr && renderer != nullptr && sparks != nullptr);

    Mesh* star = filter->GetSharedMeshPointer();
    ASSERT_NE(star, nullptr);
    EXPECT_STREQ(star->GetName(), "Star");
    EXPECT_EQ(star->GetVertexCount(), 13u);
    auto* own = dynamic_pptr_cast<Ormel::Material>(PPtrToObject(renderer->GetMaterialAt(0)));
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->GetName(), "Dim (Instance)");
    EXPECT_EQ(own->GetColor(FastPropertyName("_Color")).r, 1.0f);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(sparks->GetParticleCount(), 30u);

    PlayerFrame frame;
    ASSERT_TRUE(player.ReadFrame("effects", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/effects_frame.png", "effects");

    // The middle in the copy's full white (the shared material would give a dark grey), the
    // top point red and the background not the star.
    const uint8_t* middle = PixelAt(frame, *camera, Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_GT(middle[0], 230);
    EXPECT_GT(middle[1], 230);
    EXPECT_GT(middle[2], 230);
    const uint8_t* top = PixelAt(frame, *camera, Vector3f(0.0f, 3.6f, 0.0f));
    EXPECT_GT(top[0], 180);
    EXPECT_LT(top[1], top[0] - 80);
    const uint8_t* corner = frame.At(2, 2);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 150) << "the camera's dark background";
}

} // namespace player_effects_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
