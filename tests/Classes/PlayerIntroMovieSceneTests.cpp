// The player headless on OpenGL ES 3 over Mesa, on the demo level "Intro movie demo": its
// script plays the folder's intro movie (Ogg Theora under "Data/Raw/QvLogoMov.mov") at its
// start. The player's frames wait while the movie's frames are presented over the screen on
// black (halfway through, the player's screenshot of it matches the reference), and go on once
// it has ended.
// The media clock advances by a display-link tick's worth each tick, as the display link does.

#include "tests/Classes/PlayerSceneSupport.h"

#include <cstdio>

#include "Classes/Ormel/FullScreenVideoPlayer.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Screenshot.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"
#include "support/TestMain.h"

namespace player_intro_movie_scene
{
namespace
{
void MovieTicks(int count)
{
    for (int tick = 0; tick < count; ++tick)
    {
        apple::AdvanceMediaClock(1.0 / 30.0);
        ASSERT_TRUE(RepaintTick(false, true)) << "the player quit at tick " << tick;
        apple::RunMainRunLoopPerforms();
    }
}
} // namespace

TEST(PlayerIntroMovieScene, TheFramesWaitForTheMovieShownOverBlackAndThenGoOn)
{
    PlayerOnDemoLevel player("Intro movie demo", 320, 240);
    ASSERT_TRUE(player.Started());
    apple::SetApplicationBundlePath(player.BundlePath());
    // The first tick runs the script's start, which asks for the movie; it starts a turn later.
    MovieTicks(2);
    ASSERT_TRUE(MoviePlayerContext::IsPlaying());
    MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->moviePlayer, nullptr);
    const std::string url = context->moviePlayer->ContentURL();
    EXPECT_EQ(url, apple::NSURLFileURLWithPath(player.BundlePath() + "/Data/Raw/QvLogoMov.mov"));
    EXPECT_DOUBLE_EQ(context->moviePlayer->Duration(), 2.0);
    EXPECT_EQ(GetPlayerState(), kPlayerPaused);
    const int frameCount = GetTimeManager().GetFrameCount();

    // Halfway: the frames still wait, the movie's frame is on screen, and the player's own
    // screenshot (the "-screenshot" option's) captures it as it is seen: at the window's size,
    // though twice that is asked, since a movie's frame cannot be rendered again.
    MovieTicks(27);
    const std::string shot = PlayerSceneOutputFolder() + "/player_intro_movie_screenshot.png";
    std::remove(shot.c_str());
    RequestScreenshot(shot, 2);
    MovieTicks(1);
    EXPECT_FALSE(IsScreenshotPending());
    WaitForScreenshotThread();
    EXPECT_EQ(GetTimeManager().GetFrameCount(), frameCount);
    EXPECT_GE(context->FramesPresented(), 28);
    ASSERT_FALSE(context->moviePlayer->Presentations().empty());
    // The movie started a tick after the request: 28 ticks of a 15-frame-a-second movie.
    EXPECT_EQ(context->moviePlayer->Presentations().back().frame, 14);
    PlayerFrame frame;
    ASSERT_TRUE(ReadTestPNG(shot, frame.width, frame.height, frame.rgba)) << shot;
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/intro_movie_frame.png", "intro_movie");

    // After its two seconds the movie ends and the frames go on.
    MovieTicks(40);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetPlayerState(), kPlayerRunning);
    EXPECT_GT(GetTimeManager().GetFrameCount(), frameCount + 5);
    ASSERT_TRUE(player.ReadFrame("intro_movie_after", frame));
    // The game again: the dark blue background at a corner.
    ExpectFrameColour(frame, 2, 2, FrameRgb{26, 26, 51}, "the level's background", 6);
    apple::SetApplicationBundlePath("");
}

} // namespace player_intro_movie_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
