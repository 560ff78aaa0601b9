// The demo level "GUI" in the player, headless on OpenGL ES 3 over Mesa: a camera looks down at
// a lit cube on a floor under a sun with hard shadows, and its GUI layer draws the text
// "Ormel GUI" in the built-in font and an orange disc. Three frames match the reference
// picture (at each of two sizes); the cube's shadow darkens the floor where the sun's shadows do, the text's light
// pixels lie in its screen rectangle and the disc shows its colour.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_g_u_i_scene
{
namespace
{
// The program is built twice: at 240 x 160 and at 128 x 128, where the sun's shadow map is at
// its smallest.
#ifndef ORMEL_GUI_FRAME_WIDTH
#define ORMEL_GUI_FRAME_WIDTH 240
#define ORMEL_GUI_FRAME_HEIGHT 160
#endif
const int kWidth = ORMEL_GUI_FRAME_WIDTH;
const int kHeight = ORMEL_GUI_FRAME_HEIGHT;
const bool kSmall = kWidth != 240;
// Built a third time for the OpenGL ES 2 device, which draws no shadows (the level's shadowed
// shader has OpenGL ES 3 programs only): there the log says so once and no shadow is drawn.
#ifdef ORMEL_GUI_ON_GLES20
const bool kGLES20 = true;
#else
const bool kGLES20 = false;
#endif

bool IsNearWhite(const uint8_t* pixel)
{
    return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
}
} // namespace

TEST(PlayerGUIScene, TheFramesShowTheShadowTheTextAndTheTextureAsTheReferenceDoes)
{
    PlayerOnDemoLevel player("GUI", kWidth, kHeight,
                             kGLES20 ? apple::kRenderingAPIOpenGLES2 : apple::kRenderingAPIOpenGLES3);
    ASSERT_TRUE(player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGLES20 ? kGfxRendererOpenGLES20 : kGfxRendererOpenGLES30);
    Camera* camera = Find<Camera>("GUI Camera");
    Light* sun = Find<Light>("Sun");
    GUIText* caption = Find<GUIText>("Caption");
    GUITexture* badge = Find<GUITexture>("Badge");
    ASSERT_TRUE(camera != nullptr && sun != nullptr && caption != nullptr && badge != nullptr);

    LogRecorder log;
    player.Frames(3);
    PlayerFrame frame;
    ASSERT_TRUE(player.ReadFrame(kGLES20 ? "gui_gles20" : kSmall ? "gui_128x128" : "gui", frame));
    if (!kGLES20)
        ExpectLikeReference(frame, kSmall ? ORMEL_TEST_DATA "/player/gui_frame_128x128.png" : ORMEL_TEST_DATA "/player/gui_frame.png",
                        kSmall ? "gui_128x128" : "gui");

    // The floor below the cube's top centre along the sun's rays, to the cube's right.
    const Vector3f viewport = camera->WorldToViewportPoint(Vector3f(1.0f, -0.5f, 0.3f));
    const int shadowX = (int)(viewport.x * kWidth), shadowY = (int)((1.0f - viewport.y) * kHeight);
    ASSERT_TRUE(shadowX > 0 && shadowX < kWidth && shadowY > 0 && shadowY < kHeight);
    ShadowSettings none = sun->GetShadows();
    none.m_Type = 0;
    sun->SetShadows(none);
    player.Frames(1);
    PlayerFrame unshadowed;
    ASSERT_TRUE(player.ReadFrame(kGLES20 ? "gui_gles20_unshadowed" : kSmall ? "gui_128x128_unshadowed" : "gui_unshadowed",
                                 unshadowed));
    const std::string unsupported = "Shadows are not supported on the OpenGL ES 2 device: lights cast none";
    size_t reported = 0;
    for (const LoggedMessage& message : log.GetMessages())
        reported += message.text == unsupported;
    if (kGLES20)
    {
        EXPECT_EQ(reported, 1u) << "said once, in the log";
        EXPECT_EQ(unshadowed.Sum(shadowX, shadowY), frame.Sum(shadowX, shadowY)) << "no shadow drawn";
        return;
    }
    EXPECT_EQ(reported, 0u);
    EXPECT_GT(unshadowed.Sum(shadowX, shadowY), frame.Sum(shadowX, shadowY) + 120) << "the cube's shadow";

    // The text: near-white pixels in its rectangle (rows from the top here), none elsewhere.
    const Rectf text = caption->GetScreenRect(camera->GetRenderRectangle(true));
    ASSERT_GT(text.width, 40.0f);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            if (!IsNearWhite(frame.At(x, y)))
                continue;
            const int fromBottom = kHeight - 1 - y;
            const bool within = x >= text.x && x < text.x + text.width && fromBottom >= text.y &&
                                fromBottom < text.y + text.height;
            ++(within ? inside : outside);
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(0, outside);

    // The disc's middle in its orange.
    const Rectf disc = badge->GetScreenRect(camera->GetRenderRectangle(true));
    const uint8_t* middle = frame.At((int)(disc.x + disc.width / 2), kHeight - 1 - (int)(disc.y + disc.height / 2));
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[0], middle[1] + 60);
    EXPECT_GT(middle[1], middle[2] + 60);
}

#undef ORMEL_GUI_FRAME_WIDTH
#undef ORMEL_GUI_FRAME_HEIGHT

} // namespace player_g_u_i_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
