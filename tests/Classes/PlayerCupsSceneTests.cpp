// The demo level "Cups demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock that
// moves 1/30 s a frame. The demo hands the cups screen a reply of week 7 whose server clock
// stands 50 h 40 min 5 s before the week's end: the countdown runs on the engine's time from
// there, every frame read its cup's circuit and rows, and the frame a second in matches its
// reference picture.

#include <string>

#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_cups_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;

std::string Text(brevix::String* s)
{
    return s != nullptr ? brevix::ToUtf8(s) : "(null)";
}
} // namespace

TEST(PlayerCupsScene, TheCountdownRunsOnTheEngineClockFromTheServersAndEveryFrameReadItsCup)
{
    ClockedPlayerWithInput run("Cups demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::CupsManager>());
    ASSERT_TRUE(found != nullptr && found->Count() == 1);
    auto* cups = static_cast<Game::CupsManager*>((*found)[0]);
    run.Frames(2);
    EXPECT_TRUE(Game::CupsManager::CanPlayTournament);
    EXPECT_EQ(cups->currentWeek, 7);
    for (int32_t i = 0; i < 5; ++i)
    {
        Game::CupFrame* frame = (*cups->Frames)[i];
        EXPECT_EQ(frame->serieNumber, i + 1);
        EXPECT_EQ(frame->Data->currentTrack, 3);
        EXPECT_EQ(frame->currentRanking->get_Count(), i + 1) << "the rows of its own serie";
    }
    const std::string start = Text(cups->provisionalTimer->get_text());
    EXPECT_TRUE(start == "50:40:05" || start == "50:40:04") << start;
    run.Frames(45);
    EXPECT_EQ(Text(cups->provisionalTimer->get_text()), "50:40:03") << "a second and a half later";
    PlayerFrame shown;
    ASSERT_TRUE(run.player.ReadFrame("cups_demo_countdown", shown));
    ExpectLikeReference(shown, ORMEL_TEST_DATA "/player/cups_demo_countdown_frame.png", "cups_demo_countdown");
}

} // namespace player_cups_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
