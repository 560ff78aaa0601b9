/*
 * Plays movies through controllers driven by an outside clock, and separately takes scripts'
 * requests for full-screen movies. A controller opens its reader on the first Play; each Advance
 * then moves its time, decodes the frames due and, when no sample is left, finishes with a
 * notification. Live controllers are listed so that one call can advance them all. A script's
 * request goes to the installed handler, or else into a recorded state that does not touch the
 * controllers.
 */
#include "platform/apple/MoviePlayer.h"

#include <algorithm>
#include <cstring>

#include "platform/apple/AVPlayer.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"

namespace apple
{
const char* const MPMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const MPMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";

namespace movie_player_detail
{
// The request recorded when no handler is installed. The playback outlives the playing flag, so
// the last movie can still be read after it ends.
struct MovieRequestState
{
    bool playing = false;
    MoviePlayback playback;
    FullScreenMovieHandler* handler = nullptr;
};

MovieRequestState& GetMovieRequestState()
{
    static MovieRequestState state;
    return state;
}

// Never destroyed: a controller may go during the process's exit (work left on the run loop),
// after the statics destroyed in order.
std::vector<MPMoviePlayerController*>& LiveMoviePlayers()
{
    static auto* players = new std::vector<MPMoviePlayerController*>();
    return *players;
}

void PostMovieNotification(const char* name, const MPMoviePlayerController* player)
{
    Notification notification;
    notification.name = name;
    notification.object = player;
    NotificationCenterPost(notification);
}
} // namespace movie_player_detail

// ---- The movie player controller ------------------------------------------------------------

std::shared_ptr<MPMoviePlayerController> MPMoviePlayerController::Make(const std::string& url)
{
    if (url.empty())
        return nullptr;
    std::shared_ptr<MPMoviePlayerController> player(new MPMoviePlayerController());
    player->m_URL = url;
    // Black behind the movie unless told otherwise.
    player->backgroundView.backgroundColor[3] = 1.0f;
    // The list holds plain pointers and keeps no player alive; the destructor takes the entry out
    // again.
    movie_player_detail::LiveMoviePlayers().push_back(player.get());
    return player;
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    std::vector<MPMoviePlayerController*>& players = movie_player_detail::LiveMoviePlayers();
    // Must happen before the object is gone, since AdvanceMoviePlayers calls through every pointer
    // in the list.
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
    CVPixelBufferRelease(m_Frame);
}

bool MPMoviePlayerController::Open()
{
    // The reader is stored only once everything has succeeded, so a non-null reader means the
    // movie is open. A resumed movie goes on with the same reader, while a failed open is tried
    // again by the next Play.
    if (m_Reader != nullptr)
        return true;
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::Make(m_URL);
    std::string error;
    std::unique_ptr<AVAssetReader> reader = AVAssetReader::Make(asset, &error);
    std::vector<AVAssetTrack> tracks;
    if (reader != nullptr)
        tracks = asset->TracksWithMediaType(AVMediaTypeVideo);
    if (reader == nullptr || tracks.empty())
    {
        // The reader's own reason wins; the fixed text serves when it gave none, as for a movie
        // that opens but has no video track.
        m_Error = error.empty() ? std::string("The movie has no picture.") : error;
        return false;
    }
    m_Output = std::make_shared<AVAssetReaderTrackOutput>(tracks.front(), kCVPixelFormatType_32BGRA);
    reader->AddOutput(m_Output);
    if (!reader->StartReading())
    {
        m_Error = reader->Error();
        return false;
    }
    m_Duration = CMTimeGetSeconds(asset->Duration());
    m_FrameSeconds = CMTimeGetSeconds(tracks.front().minFrameDuration);
    m_Reader = std::move(reader);
    return true;
}

void MPMoviePlayerController::Play()
{
    if (m_State == MPMoviePlaybackStatePlaying)
        return;
    if (!Open())
    {
        // Finishing is put off so that the caller's Play returns before observers hear of the
        // failure. The weak pointer lets the player be dropped in the meantime, in which case
        // nothing is posted.
        std::weak_ptr<MPMoviePlayerController> failed = weak_from_this();
        PerformOnMainRunLoop([failed] {
            if (std::shared_ptr<MPMoviePlayerController> alive = failed.lock())
                alive->Finish();
        });
        return;
    }
    // Set before Advance, which does nothing unless the state is playing.
    m_State = MPMoviePlaybackStatePlaying;
    // The first frame shows at once.
    Advance(0.0);
}

void MPMoviePlayerController::Pause()
{
    if (m_State == MPMoviePlaybackStatePlaying)
        m_State = MPMoviePlaybackStatePaused;
}

void MPMoviePlayerController::Stop()
{
    // Unlike Finish, this posts no notification.
    m_State = MPMoviePlaybackStateStopped;
}

void MPMoviePlayerController::ExitFullscreen()
{
    movie_player_detail::PostMovieNotification(MPMoviePlayerDidExitFullscreenNotification, this);
}

void MPMoviePlayerController::Finish()
{
    m_State = MPMoviePlaybackStateStopped;
    movie_player_detail::PostMovieNotification(MPMoviePlayerPlaybackDidFinishNotification, this);
}

void MPMoviePlayerController::Advance(double seconds)
{
    if (m_State != MPMoviePlaybackStatePlaying || m_Output == nullptr)
        return;
    // Time is held at the duration, however large the step.
    if (seconds > 0.0)
        m_Time = std::min(m_Time + seconds, m_Duration);
    // Every frame whose time has come is decoded; the last of them is on screen.
    bool ended = false;
    for (;;)
    {
        // Frame n is due at n times the frame length. With 0.04 s frames and the time at 0.1,
        // frames 0, 1 and 2 (due at 0.08) are shown and frame 3 (due at 0.12) waits. Frame 0 is
        // always tried, and the small tolerance keeps rounding from delaying a frame that is due
        // exactly now.
        if (m_NextFrame > 0 && (double)m_NextFrame * m_FrameSeconds > m_Time + 1.0e-9)
            break;
        CMSampleBuffer* sample = m_Output->CopyNextSampleBuffer();
        if (sample == nullptr)
        {
            ended = true;
            break;
        }
        CVPixelBuffer* image = CMSampleBufferGetImageBuffer(sample);
        // The image is retained before the sample that carries it is released; the player holds
        // one reference to the frame on screen and gives up the previous one here.
        CVPixelBufferRetain(image);
        CVPixelBufferRelease(m_Frame);
        m_Frame = image;
        MoviePresentation presentation;
        presentation.time = m_Time;
        presentation.frame = m_NextFrame++;
        m_Presentations.push_back(presentation);
        CMSampleBufferRelease(sample);
    }
    if (ended)
    {
        // Samples run out both at the normal end and after a read error; the reader's status tells
        // them apart, and both finish the movie.
        if (m_Reader->Status() == AVAssetReaderStatusFailed)
            m_Error = m_Reader->Error();
        Finish();
    }
}

void AdvanceMoviePlayers(double seconds)
{
    // Advancing can post a notification whose observers create or destroy players, which changes
    // the live list. The loop therefore walks a copy of weak pointers, skips players that have
    // gone, and holds each one alive while it advances.
    std::vector<std::weak_ptr<MPMoviePlayerController>> players;
    for (MPMoviePlayerController* player : movie_player_detail::LiveMoviePlayers())
        players.push_back(player->weak_from_this());
    for (std::weak_ptr<MPMoviePlayerController>& player : players)
        if (std::shared_ptr<MPMoviePlayerController> alive = player.lock())
            alive->Advance(seconds);
}

MPMoviePlayerViewController::MPMoviePlayerViewController(const std::string& url)
    : m_Player(MPMoviePlayerController::Make(url))
{
}

// ---- Requests from scripts --------------------------------------------------------------------

void SetFullScreenMovieHandler(FullScreenMovieHandler* handler)
{
    movie_player_detail::GetMovieRequestState().handler = handler;
}

bool PlayFullScreenMovie(const std::string& path, const uint8_t background[4], int controlMode, int scalingMode)
{
    movie_player_detail::MovieRequestState& state = movie_player_detail::GetMovieRequestState();
    if (state.handler != nullptr)
    {
        state.handler->PlayMovie(path, background, controlMode, scalingMode);
        return true;
    }
    // A request made while a recorded movie plays is dropped, yet still answers true.
    if (state.playing)
        return true;
    MoviePlayback playback;
    // So "/tmp/a.ogv" is kept as given, while "a.ogv" becomes the bundle path followed by
    // "/Data/Raw/a.ogv".
    playback.isURL = path.find("://") != std::string::npos;
    if (playback.isURL || (!path.empty() && path[0] == '/'))
        playback.location = path;
    else
        playback.location = GetApplicationBundlePath() + "/Data/Raw/" + path;
    // The size is taken from the member, as the array parameter is really a pointer.
    std::memcpy(playback.background, background, sizeof(playback.background));
    playback.controlMode = controlMode;
    playback.scalingMode = scalingMode;
    state.playback = playback;
    state.playing = true;
    return true;
}

bool MovieIsPlaying()
{
    return movie_player_detail::GetMovieRequestState().playing;
}

MoviePlayback GetMoviePlayback()
{
    return movie_player_detail::GetMovieRequestState().playback;
}

void MovieFinish()
{
    movie_player_detail::GetMovieRequestState().playing = false;
}

void MovieTouch()
{
    movie_player_detail::MovieRequestState& state = movie_player_detail::GetMovieRequestState();
    if (state.playing && state.playback.controlMode == kMovieControlCancelOnInput)
        state.playing = false;
}

void MoviePlayerReset()
{
    movie_player_detail::MovieRequestState& state = movie_player_detail::GetMovieRequestState();
    // The handler is carried over the reset: it is the shell's installation, not part of a
    // request.
    FullScreenMovieHandler* handler = state.handler;
    state = movie_player_detail::MovieRequestState();
    state.handler = handler;
}
} // namespace apple
