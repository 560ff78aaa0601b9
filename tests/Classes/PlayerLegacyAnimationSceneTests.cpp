// The demo level "Legacy animation demo" in the player, headless on OpenGL ES 3 over Mesa: the
// cube plays its looping clip from the level's load (the component plays its default clip),
// frames 30 and 45 of a clock that moves 1/60 s a frame match their reference pictures, and by
// frame 60 the clip's two events of its first loop have reached the cube's script, whose lines
// come in order.

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_legacy_animation_scene
{
namespace
{
const int kWidth = 240;
const int kHeight = 160;
const double kFrameSeconds = 1.0 / 60.0;

double s_SceneClock = 100.0;
double SceneClock()
{
    return s_SceneClock;
}

// The lines of the cube's script, without their stack traces.
std::vector<std::string> StepLines(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("StepLogger: ", 0) == 0)
            lines.push_back(message.text.substr(0, message.text.find('\n')));
    return lines;
}
} // namespace

TEST(PlayerLegacyAnimationScene, TheCubeSwaysAsTheReferencesShowAndItsEventsAreLoggedInOrder)
{
    TimeManager::SetRealtimeClock(SceneClock);
    {
        LogRecorder log;
        PlayerOnDemoLevel player("Legacy animation demo", kWidth, kHeight);
        ASSERT_TRUE(player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        Animation* animation = Find<Animation>("Swaying Cube");
        ASSERT_NE(animation, nullptr);
        EXPECT_TRUE(animation->IsPlaying("Sway"));
        EXPECT_EQ(GetAnimationManagerPtr()->GetFrameList().Count(), 1);

        Transform* cube = FindGameObjectByPath("Swaying Cube");
        float previousX = cube->GetLocalPosition().x;
        bool moved = false;
        for (int frame = 1; frame <= 60; ++frame)
        {
            s_SceneClock += kFrameSeconds;
            player.Frames(1);
            moved = moved || cube->GetLocalPosition().x != previousX;
            previousX = cube->GetLocalPosition().x;
            if (frame == 30 || frame == 45)
            {
                const std::string name = "legacy_animation_" + std::to_string(frame);
                PlayerFrame picture;
                ASSERT_TRUE(player.ReadFrame(name, picture));
                ExpectLikeReference(picture, std::string(ORMEL_TEST_DATA "/player/") + name + ".png", name);
            }
        }
        EXPECT_TRUE(moved);
        const std::vector<std::string> lines = StepLines(log);
        ASSERT_GE(lines.size(), 2u) << log.Texts();
        EXPECT_EQ(lines[0], "StepLogger: right (event 1)");
        EXPECT_EQ(lines[1], "StepLogger: left (event 2)");
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], std::string("StepLogger: ") + (i % 2 == 0 ? "right" : "left") + " (event " +
                                    std::to_string(i + 1) + ")");
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_legacy_animation_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
