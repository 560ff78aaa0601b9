// The video player over the media stand-ins with Ogg Theora movies the test writes: a file
// into a texture against the player clock the test advances, a remote URL into a view only,
// readiness and the end told to the delegate, whole-second seeks, the route change, the audio
// mix. And full-screen movies for scripts: paths, one at a time, the player paused meanwhile,
// the control modes, a tap, resigning, pinches, and paths that leave the bundle.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/Ormel/FullScreenVideoPlayer.h"
#include "Classes/Ormel/VideoPlayer.h"
#include "Classes/OrmelAppController.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/MoviePlayer.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"
#include "support/GLESRecorder.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tools/databuilder/TheoraMovie.h"

namespace video_player
{
namespace
{
// Plays short Theora movies, encoded on the spot, through the two players and checks each step
// against a media clock that moves only when a test advances it. Loading and starting are finished
// by run loop turns, so tests turn the loop before looking at results. The first fixture samples
// frames into textures and recognises a frame by its blue value in the recorded uploads. The
// second builds a bundle folder, screen and view hierarchy, plays movies through the script-facing
// call and watches the player state pause and resume. Both fixtures change process-wide settings
// and put them back in their destructors.
const char* VideoBGRAExtension()
{
    return "GL_APPLE_texture_format_BGRA8888";
}

// Frame n is a flat blue of 20 n.
std::string CountingMovie(int frames, uint32_t fps)
{
    TheoraMovieSettings settings;
    settings.width = 32;
    settings.height = 16;
    settings.fpsNumerator = fps;
    settings.frames = frames;
    // The audio mix test needs this track; it turns up there as track 2.
    settings.soundTrack = true;
    return EncodeTheoraMovie(settings, [](int frame, uint8_t* bgra) {
        for (int at = 0; at < 32 * 16; ++at)
        {
            // Distinct while 20 * frame fits a byte, up to frame 12 (240); frame 13 would wrap to
            // 4. Tests that compare blues use frames 1 and 3.
            bgra[at * 4 + 0] = (uint8_t)(20 * frame);
            bgra[at * 4 + 3] = 255;
        }
    });
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Parent folders are made first because opening a stream does not create them. The temporary
    // stream closes with the statement, so the movie is complete on return.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Counts calls instead of setting flags, so a notification sent twice is noticed.
struct DelegateRecord : VideoPlayerDelegate
{
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

class VideoPlayerTexture : public ::testing::Test
{
protected:
    VideoPlayerTexture()
    {
        SetGLExtensionsSource(VideoBGRAExtension);
        // With the cache off, frames reach their textures through GL uploads, which the recorder
        // keeps for LastUploadBlue.
        SetCVCacheAvailable(false);
        m_Movie = m_Folder.path + "/clip.ogv";
        WriteFile(m_Movie, CountingMovie(10, 10));
        m_Player.delegate = &m_Delegate;
    }
    ~VideoPlayerTexture() override
    {
        // Unloaded while the delegate and the recorder still exist; the run loop turn then lets
        // calls already queued run before the members go.
        m_Player.UnloadPlayer();
        apple::RunMainRunLoopPerforms();
        apple::ResetRemoteMovies();
        SetCVCacheAvailable(true);
        SetGLExtensionsSource(nullptr);
    }
    // Loads and turns the run loop until the player is ready (a few turns at most).
    void LoadReady(const std::string& url)
    {
        ASSERT_TRUE(m_Player.LoadVideo(url));
        // Stops at the first turn that brings readiness; the bound keeps a movie that never gets
        // ready from hanging the test.
        for (int turn = 0; turn < 5 && !m_Player.ReadyToPlay(); ++turn)
            apple::RunMainRunLoopPerforms();
        ASSERT_TRUE(m_Player.ReadyToPlay());
    }
    // The blue of the last upload (the frame that went into the texture), or -1.
    int LastUploadBlue() const
    {
        // Pixels are stored blue first, so byte 0 is the first pixel's blue. No byte can be -1, so
        // "no upload" cannot be taken for a black frame.
        return m_Recorder.Uploads().empty() ? -1 : m_Recorder.Uploads().back().bytes[0];
    }

    // Members are destroyed in reverse order, so the player goes first, before the delegate it
    // points to, the movie's folder and the recorder.
    GLESRecorder m_Recorder;
    TemporaryFolder m_Folder;
    std::string m_Movie;
    DelegateRecord m_Delegate;
    VideoPlayer m_Player;
};
} // namespace

TEST_F(VideoPlayerTexture, AFilePlaysIntoATextureOfTheFirstFrameAfterThePlayersTime)
{
    LoadReady(apple::NSURLFileURLWithPath(m_Movie));
    EXPECT_EQ(m_Delegate.ready, 1);
    EXPECT_DOUBLE_EQ(m_Player.VideoSize().width, 32.0);
    EXPECT_DOUBLE_EQ(m_Player.VideoSize().height, 16.0);
    // 10 frames at 10 per second.
    EXPECT_DOUBLE_EQ(m_Player.DurationSeconds(), 1.0);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0) << "no reader before playing into a texture";
    ASSERT_TRUE(m_Player.PlayToTexture());
    EXPECT_TRUE(m_Player.IsPlaying());

    // At time 0 the texture shows frame 1 (0.1 s), the first after the player's time.
    const intptr_t first = m_Player.CurFrameTexture();
    EXPECT_NE(first, 0);
    // Theora is lossy, so the blue is only near 20 * frame; a tolerance of 4 still tells
    // neighbouring frames apart.
    EXPECT_NEAR(LastUploadBlue(), 20, 4);
    // Frame 0 at 0.0 s is not after the player's time and is passed over; frame 1 is the second
    // sample read.
    EXPECT_EQ(m_Player.GetVideoOutput()->SamplesRead(), 2);
    // Asked again with the time standing: the same texture, no sample read, nothing uploaded.
    const size_t uploads = m_Recorder.Uploads().size();
    EXPECT_EQ(m_Player.CurFrameTexture(), first);
    EXPECT_EQ(m_Player.GetVideoOutput()->SamplesRead(), 2);
    EXPECT_EQ(m_Recorder.Uploads().size(), uploads);

    // 0.25 s on: frame 3 (0.3 s), into the other texture.
    apple::AdvanceMediaClock(0.25);
    const intptr_t later = m_Player.CurFrameTexture();
    EXPECT_NE(later, 0);
    EXPECT_NE(later, first);
    EXPECT_NEAR(LastUploadBlue(), 60, 4);
    // Frame 2 (0.2 s) is read and passed over, then frame 3 is shown: two more samples, four in
    // all.
    EXPECT_EQ(m_Player.GetVideoOutput()->SamplesRead(), 4);

    // At the end the delegate hears of it once; past the last sample the answer is 0 and the
    // sampling's textures go.
    apple::AdvanceMediaClock(2.0);
    // The clock now stands at 2.25 s, well past the movie's 1 s.
    EXPECT_EQ(m_Delegate.finished, 1);
    EXPECT_FALSE(m_Player.IsPlaying());
    // Cleared so that the count below covers only what the request past the end does.
    m_Recorder.Clear();
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
    EXPECT_EQ(m_Recorder.Count("glDeleteTextures"), 1);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
    EXPECT_EQ(m_Delegate.ready, 1);
    // Every sample read has been released, including the ones passed over.
    EXPECT_EQ(apple::CMSampleBuffersAlive(), 0);
}

TEST_F(VideoPlayerTexture, ARemoteURLPlaysIntoAViewButNotIntoATexture)
{
    // The fixture's movie is served again under a remote URL, so only the kind of URL differs from
    // the test above.
    std::string bytes;
    {
        std::ifstream file(m_Movie, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    apple::RegisterRemoteMovie("https://media.example/clip.ogv", bytes);
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("https://media.example/clip.ogv"));
    LoadReady("https://media.example/clip.ogv");
    VideoPlayerView view;
    ASSERT_TRUE(m_Player.PlayToView(&view));
    EXPECT_EQ(view.GetPlayer(), m_Player.GetAVPlayer());
    // Captured from here on, because the text is compared whole and must hold only what
    // PlayToTexture prints.
    ConsoleCapture console;
    // The answer is true even though no reader could be made; that there is no texture shows in
    // the message and in CurFrameTexture giving 0.
    EXPECT_TRUE(m_Player.PlayToTexture());
    EXPECT_EQ(console.GetText(), "[prepareReader]Error: non-file url. no video to texture.\n");
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
}

TEST_F(VideoPlayerTexture, FailuresAreReportedAndNothingBecomesReady)
{
    struct Case
    {
        std::string url;
        std::string text;
    };
    // Cut to its first 60 bytes, so the file begins as a real movie but cannot be opened.
    WriteFile(m_Folder.path + "/cut.ogv", CountingMovie(10, 10).substr(0, 60));
    WriteFile(m_Folder.path + "/text.ogv", "not a movie");
    const Case cases[] = {
        {apple::NSURLFileURLWithPath(m_Folder.path + "/missing.ogv"), "[prepareAsset]Error: The file \""},
        {apple::NSURLFileURLWithPath(m_Folder.path + "/cut.ogv"), "[prepareAsset]Error: Cannot Open: "},
        {apple::NSURLFileURLWithPath(m_Folder.path + "/text.ogv"),
         "[prepareAsset]Error: Cannot Open: the movie file is not Ogg Theora"},
        {"https://media.example/none.ogv", "[prepareAsset]Error: The requested URL was not found on this server."},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        VideoPlayer player;
        // All players share one delegate, so a single count after the loop covers every case.
        player.delegate = &m_Delegate;
        // Loading is accepted even for a missing file; the failure comes out in later run loop
        // turns.
        ASSERT_TRUE(player.LoadVideo(c.url));
        // A fixed number of turns, since a failed load has no readiness to wait for.
        for (int turn = 0; turn < 4; ++turn)
            apple::RunMainRunLoopPerforms();
        EXPECT_FALSE(player.ReadyToPlay()) << c.url;
        EXPECT_FALSE(player.PlayToTexture());
        EXPECT_FALSE(player.SetAudioVolume(0.5f));
        EXPECT_TRUE(console.Contains(c.text)) << console.GetText();
    }
    EXPECT_EQ(m_Delegate.ready, 0);
    // An empty URL is the exception: it is refused at once.
    EXPECT_FALSE(m_Player.LoadVideo(""));
}

TEST_F(VideoPlayerTexture, SeeksReachWholeSecondsAndTheVolumeMixesEveryAudioTrack)
{
    // Replaced by a movie of 30 frames, 3 s long, so that a seek to 2.2 s lies inside it.
    WriteFile(m_Movie, CountingMovie(30, 10));
    LoadReady(apple::NSURLFileURLWithPath(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    const struct
    {
        float seek;
        // The fraction is cut off, not rounded: 1.7 gives 1 and 0.9 gives 0.
        double reached;
    } seeks[] = {{1.7f, 1.0}, {0.9f, 0.0}, {2.2f, 2.0}};
    for (const auto& seek : seeks)
    {
        m_Player.SeekTo(seek.seek);
        EXPECT_DOUBLE_EQ(apple::CMTimeGetSeconds(m_Player.GetAVPlayer()->CurrentTime()), seek.reached) << seek.seek;
    }
    m_Player.Rewind();
    EXPECT_DOUBLE_EQ(apple::CMTimeGetSeconds(m_Player.GetAVPlayer()->CurrentTime()), 0.0);

    ASSERT_TRUE(m_Player.SetAudioVolume(0.5f));
    const std::vector<apple::AVAudioMixInputParameters>& mix = m_Player.GetAVPlayer()->CurrentItem()->AudioMix();
    // One entry for each audio track, and the movie has one; the volume applies from time 0.
    ASSERT_EQ(mix.size(), 1u);
    EXPECT_EQ(mix[0].trackID, 2);
    EXPECT_FLOAT_EQ(mix[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(apple::CMTimeGetSeconds(mix[0].at), 0.0);

    // Paused, unloaded: the flags and sizes are cleared and a new load can follow.
    m_Player.Pause();
    EXPECT_FALSE(m_Player.IsPlaying());
    m_Player.Resume();
    EXPECT_TRUE(m_Player.IsPlaying());
    m_Player.UnloadPlayer();
    EXPECT_FALSE(m_Player.ReadyToPlay());
    EXPECT_DOUBLE_EQ(m_Player.VideoSize().width, 0.0);
    EXPECT_EQ(m_Player.DurationSeconds(), 0.0);
    // The same player object is used again, which works only if unloading left nothing of the
    // first load behind.
    LoadReady(apple::NSURLFileURLWithPath(m_Movie));
    EXPECT_EQ(m_Delegate.ready, 2) << "once per readiness";
}

TEST_F(VideoPlayerTexture, AfterARouteChangeATextureMovieAtRate0ResumesAtTheNextRequest)
{
    LoadReady(apple::NSURLFileURLWithPath(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    // Stops the movie behind the player's back, without Pause, as a lost audio route would.
    m_Player.GetAVPlayer()->SetRate(0.0f);
    // The flag belongs to the class, not to a player, so an earlier test in this process may have
    // set it; the check makes sense only while it is clear.
    if (!VideoPlayer::AudioRouteWasChanged())
    {
        m_Player.CurFrameTexture();
        EXPECT_EQ(m_Player.GetAVPlayer()->Rate(), 0.0f) << "no route change yet";
    }
    apple::AVAudioSessionChangeRoute();
    EXPECT_TRUE(VideoPlayer::AudioRouteWasChanged());
    EXPECT_EQ(m_Player.GetAVPlayer()->Rate(), 0.0f) << "not before the next request";
    // Called for its side effect: asking for a frame is what sets the rate back to 1.
    m_Player.CurFrameTexture();
    EXPECT_EQ(m_Player.GetAVPlayer()->Rate(), 1.0f);
}

// ---- Full-screen movies ----------------------------------------------------------------------

namespace
{
class FullScreenMovies : public ::testing::Test
{
protected:
    FullScreenMovies() : m_BuildSettings(kMemBaseObject)
    {
        // The temporary folder acts as the application bundle, so it is set before any path is
        // resolved against it.
        apple::SetApplicationBundlePath(m_Folder.path);
        WriteFile(m_Folder.path + "/Data/Raw/QvLogoMov.mov", CountingMovie(10, 10));
        WriteFile(m_Folder.path + "/Movies/other.mov", CountingMovie(5, 10));
        SetManagerInContext(kBuildSettingsSlot, &m_BuildSettings);
        // Kept so the destructor can restore the state other tests in the process run with.
        m_StateBefore = GetPlayerState();
        SetPlayerState(kPlayerRunning);
        CreateScreenManager();
        CreateMainDisplayView();
        CreateViewHierarchy();
        apple::SetFullScreenMovieHandler(&GetShellMovieHandler());
    }
    ~FullScreenMovies() override
    {
        // A movie still playing after a failed check is stopped, and its queued calls run, while
        // the handler and the views still exist.
        ShellStopMovie();
        apple::RunMainRunLoopPerforms();
        apple::SetFullScreenMovieHandler(nullptr);
        ReleaseViewHierarchy();
        SetPlayerState(m_StateBefore);
        // The slot points at this fixture's member and must be cleared before the member is
        // destroyed.
        SetManagerInContext(kBuildSettingsSlot, nullptr);
        apple::SetApplicationBundlePath("");
    }
    static void Play(const std::string& path, int controlMode)
    {
        const uint8_t black[4] = {0, 0, 0, 255};
        // The request answers true even when the path is empty or refused, so tests look at
        // IsPlaying to learn whether a movie was taken. The last argument is the scaling mode.
        EXPECT_TRUE(apple::PlayFullScreenMovie(path, black, controlMode, 1));
    }
    static MoviePlayerContext* Started()
    {
        // Play only queues the start; this turn creates the controller. The result is null when no
        // movie is playing.
        apple::RunMainRunLoopPerforms();
        return MoviePlayerContext::CurrentPlayingContext();
    }

    TemporaryFolder m_Folder;
    BuildSettings m_BuildSettings;
    int32_t m_StateBefore = kPlayerRunning;
};
} // namespace

TEST_F(FullScreenMovies, PathsNameTheRawFolderTheBundleOrAURL)
{
    struct Case
    {
        std::string path;
        std::string url;
    };
    // A plain name is looked up in Data/Raw, a leading slash means the bundle's root, and a full
    // URL is used as it is. A ".." that stays inside the bundle is accepted and left in the path.
    const Case cases[] = {
        {"QvLogoMov.mov", apple::NSURLFileURLWithPath(m_Folder.path + "/Data/Raw/QvLogoMov.mov")},
        {"/Movies/other.mov", apple::NSURLFileURLWithPath(m_Folder.path + "/Movies/other.mov")},
        {"https://media.example/m.ogv", "https://media.example/m.ogv"},
        {"Sub/../QvLogoMov.mov", apple::NSURLFileURLWithPath(m_Folder.path + "/Data/Raw/Sub/../QvLogoMov.mov")},
    };
    for (const Case& c : cases)
    {
        Play(c.path, apple::kMovieControlFull);
        // True already before the run loop turns, because the request itself claims the single
        // movie place.
        EXPECT_TRUE(MoviePlayerContext::IsPlaying()) << c.path;
        MoviePlayerContext* context = Started();
        ASSERT_NE(context, nullptr) << c.path;
        ASSERT_NE(context->movieController, nullptr);
        EXPECT_EQ(context->moviePlayer->ContentURL(), c.url);
        // Each case has to end its movie, or the next request would be ignored.
        ShellStopMovie();
        EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    }

    // ".." that leaves the bundle is refused and nothing starts.
    for (const char* path : {"../../../etc/passwd", "/../outside.mov", "a/../../../../b.mov"})
    {
        ConsoleCapture console;
        Play(path, apple::kMovieControlFull);
        EXPECT_FALSE(MoviePlayerContext::IsPlaying()) << path;
        EXPECT_TRUE(console.Contains("leaves the application bundle; it is not played.")) << path;
        EXPECT_EQ(GetPlayerState(), kPlayerRunning);
    }
    // With false the path is held to the bundle and the refusal is an empty string; with true the
    // same text comes back unchanged.
    EXPECT_EQ(MovieURLFromPath("../x", false), "");
    EXPECT_EQ(MovieURLFromPath("../x", true), "../x");
}

TEST_F(FullScreenMovies, OneMovieAtATimePausesThePlayerUntilItsControllerHasGone)
{
    Play("", apple::kMovieControlFull);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying()) << "an empty path is ignored";

    // A keyboard is left open on purpose, to see the movie's start close it.
    apple::KeyboardShow(0, false, false, false, false, "typed", "");
    ASSERT_FALSE(apple::KeyboardIsDone());
    Play("QvLogoMov.mov", apple::kMovieControlFull);
    EXPECT_TRUE(apple::KeyboardIsDone()) << "the keyboard hides at the start";
    EXPECT_EQ(GetPlayerState(), kPlayerPaused);
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext()->movieController, nullptr) << "starts a turn later";
    MoviePlayerContext* context = Started();
    ASSERT_NE(context, nullptr);
    // A second request while one plays is ignored.
    Play("/Movies/other.mov", apple::kMovieControlCancelOnInput);
    // The same context after another turn: the second request neither replaced the movie nor
    // waited in line.
    EXPECT_EQ(Started(), context);
    EXPECT_EQ(GetRootViewController()->presentedViewController, context->movieController.get());
    apple::MPMoviePlayerController* player = context->moviePlayer;
    EXPECT_EQ(player->controlStyle, 2);
    // The scaling mode and the opaque black that Play passed have reached the movie player.
    EXPECT_EQ(player->scalingMode, 1);
    EXPECT_FLOAT_EQ(player->backgroundView.backgroundColor[3], 1.0f);
    EXPECT_EQ(player->PlaybackState(), apple::MPMoviePlaybackStatePlaying);

    // The movie's frames are presented as its time goes; the player stays paused until the end.
    apple::AdvanceMediaClock(0.55);
    EXPECT_EQ(GetPlayerState(), kPlayerPaused);
    ASSERT_FALSE(player->Presentations().empty());
    // At 0.55 s the latest frame not after the time is frame 5 (0.5 s), unlike texture sampling,
    // which takes the first one after it.
    EXPECT_EQ(player->Presentations().back().frame, 5);
    // 1.05 s in all, just past the end of the 1 s movie.
    apple::AdvanceMediaClock(0.5);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetRootViewController()->presentedViewController, nullptr);
    EXPECT_EQ(GetPlayerState(), kPlayerRunning) << "resumed as the controller disappeared";
    apple::RunMainRunLoopPerforms();
}

TEST_F(FullScreenMovies, ControlModesMapAndOnlyCancelOnInputEndsAtATap)
{
    EXPECT_EQ(MovieControlStyleFromMode(apple::kMovieControlFull), 2);
    EXPECT_EQ(MovieControlStyleFromMode(apple::kMovieControlMinimal), 1);
    // Cancel-on-input and hidden share style 0; what sets them apart is the tap, not the controls.
    EXPECT_EQ(MovieControlStyleFromMode(apple::kMovieControlCancelOnInput), 0);
    EXPECT_EQ(MovieControlStyleFromMode(apple::kMovieControlHidden), 0);

    // Taps come from the screen's touches while the movie covers the game.
    auto owned = std::make_unique<InputDeviceSource>(480.0f);
    // The shell takes ownership below, so this plain pointer may be used only until the input
    // source is replaced at the end of the test.
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    // Feeds touches as the shell does while a movie covers the game, in place of the normal input
    // path.
    auto tap = [source] {
        source->TouchBegan(1, Vector2f(100.0f, 100.0f));
        source->TouchEnded(1, Vector2f(100.0f, 100.0f));
        ShellFeedCoveringTouches();
    };

    Play("QvLogoMov.mov", apple::kMovieControlFull);
    ASSERT_NE(Started(), nullptr);
    tap();
    EXPECT_TRUE(MoviePlayerContext::IsPlaying()) << "Full ignores a tap";
    EXPECT_EQ(source->PendingCount(), 0) << "the movie's touches never reach the game";
    // The extra view exists only in the mode that a tap can end.
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext()->auxView, nullptr);
    ShellStopMovie();
    apple::RunMainRunLoopPerforms();

    Play("QvLogoMov.mov", apple::kMovieControlCancelOnInput);
    MoviePlayerContext* context = Started();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->moviePlayer->controlStyle, 0);
    ASSERT_NE(context->auxView, nullptr);
    // Last among the window's subviews, so it lies on top and receives the tap; being clear, it
    // leaves the movie visible.
    EXPECT_EQ(apple::GetApplicationWindows().front()->subviews.back(), context->auxView.get());
    EXPECT_FLOAT_EQ(context->auxView->backgroundColor[3], 0.0f) << "clear";
    // Queued before the tap, so the count of 1 afterwards shows that only the touches were taken
    // out.
    source->KeyDown(32);
    tap();
    EXPECT_EQ(source->PendingCount(), 1) << "keys stay for the game";
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_TRUE(apple::GetApplicationWindows().front()->subviews.empty());
    EXPECT_EQ(GetPlayerState(), kPlayerRunning);
    apple::RunMainRunLoopPerforms();
    // Removes the source from the shell, so later tests do not inherit it.
    ShellSetInputSource(nullptr);
}

TEST_F(FullScreenMovies, ResigningActiveStopsTheMovieAndAPinchZoomsNothing)
{
    Play("QvLogoMov.mov", apple::kMovieControlMinimal);
    MoviePlayerContext* context = Started();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->moviePlayer->controlStyle, 1);

    apple::UIView touched;
    // Two kinds on one view, to show that only the pinch is switched off and other gestures keep
    // working.
    touched.gestureRecognizers.push_back(std::make_shared<apple::UIGestureRecognizer>("UIPinchGestureRecognizer"));
    touched.gestureRecognizers.push_back(std::make_shared<apple::UIGestureRecognizer>("UITapGestureRecognizer"));
    context->movieController->TouchesBeganOnViews({&touched});
    EXPECT_FALSE(touched.gestureRecognizers[0]->enabled);
    EXPECT_TRUE(touched.gestureRecognizers[1]->enabled);

    // The application controller stops the movie as it resigns (ShellStopMovie); the player
    // resumes when the controller has gone.
    ShellStopMovie();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetPlayerState(), kPlayerRunning);

    // A movie that cannot be read finishes on its own and the player goes on.
    WriteFile(m_Folder.path + "/Data/Raw/broken.mov", "OggS but nothing more");
    Play("broken.mov", apple::kMovieControlFull);
    // The context still comes into being for an unreadable file; the failure ends the movie in the
    // turn after that.
    ASSERT_NE(Started(), nullptr);
    apple::RunMainRunLoopPerforms();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetPlayerState(), kPlayerRunning);
    // Lets anything queued by the movie's end run before the fixture is taken down.
    apple::RunMainRunLoopPerforms();
}

} // namespace video_player
