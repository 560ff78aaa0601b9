// The demo level "Animator demo" in the player, headless on OpenGL ES 3 over Mesa: the
// animator binds from the level's load and holds the cube in "Idle"; setting the trigger "Go"
// takes it to "Move", which sweeps the cube to the right; the state names are logged as they
// change, and frame 40 of a clock that moves 1/60 s a frame matches its reference picture.

#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/AnimatorStateControl.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_animator_scene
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

std::string CurrentStateName(Animator& animator)
{
    AnimatorStateInfo info{};
    if (!GetAnimatorStateInfo(animator, 0, info))
        return "";
    return animator.GetRuntimeAnimatorController()->StringFromID((uint32_t)info.m_Name);
}
} // namespace

TEST(PlayerAnimatorScene, TheTriggerTakesTheCubeFromIdleToMoveAndTheFrameMatchesItsReference)
{
    TimeManager::SetRealtimeClock(SceneClock);
    {
        PlayerOnDemoLevel player("Animator demo", kWidth, kHeight);
        ASSERT_TRUE(player.Started());
        Animator* animator = Find<Animator>("Animated Cube");
        ASSERT_NE(animator, nullptr);
        ASSERT_EQ(GetAnimatorManagerPtr()->GetNormalList().size(), 1u);
        Transform* body = FindGameObjectByPath("Animated Cube/Body");
        ASSERT_NE(body, nullptr);

        std::vector<std::string> states;
        for (int frame = 1; frame <= 40; ++frame)
        {
            s_SceneClock += kFrameSeconds;
            player.Frames(1);
            if (frame == 10)
            {
                EXPECT_EQ(SetTriggerByHash(*animator, AnimatorStringToHash("Go")), kParameterWriteDone);
            }
            const std::string name = CurrentStateName(*animator);
            if (states.empty() || states.back() != name)
            {
                states.push_back(name);
                LogString(("Animator demo state: " + name).c_str());
            }
        }
        EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Move"}));
        EXPECT_GT(body->GetLocalPosition().x, -1.4f) << "the sweep has begun";
        PlayerFrame picture;
        ASSERT_TRUE(player.ReadFrame("animator_40", picture));
        ExpectLikeReference(picture, std::string(ORMEL_TEST_DATA "/player/animator_40.png"), "animator_40");
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_animator_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
