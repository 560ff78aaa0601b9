#pragma once
// Full-screen movies. The movie player controller plays a movie (Ogg Theora, AVPlayer.h) over
// its background colour with the platform's control style and scaling mode: its time runs
// with the media clock (AdvanceMediaClock), each frame due is decoded and presented (the
// presentations are recorded, so that a headless run shows what was on screen), and at the end
// or when it cannot play it posts MPMoviePlayerPlaybackDidFinishNotification. The movie player
// view controller is the controller that shows one.
//
// Scripts' requests reach the application's movie handler (the shell's, which presents the
// controller); without one the request is only recorded: one movie at a time, a path holding
// "://" a URL, one starting with "/" a file as given, any other a file under "Data/Raw/" of
// the application bundle, and the movie plays until a test finishes it or a touch cancels one
// played with CancelOnInput. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/apple/UIKitViews.h"

namespace apple
{
struct CVPixelBuffer;
class AVAssetReader;
class AVAssetReaderTrackOutput;

inline constexpr int kMovieControlFull = 0;
inline constexpr int kMovieControlMinimal = 1;
inline constexpr int kMovieControlCancelOnInput = 2;
inline constexpr int kMovieControlHidden = 3;

// ---- The movie player controller ------------------------------------------------------------

enum MPMovieControlStyle
{
    MPMovieControlStyleNone = 0,
    MPMovieControlStyleEmbedded = 1,
    MPMovieControlStyleFullscreen = 2
};
enum MPMoviePlaybackState
{
    MPMoviePlaybackStateStopped = 0,
    MPMoviePlaybackStatePlaying = 1,
    MPMoviePlaybackStatePaused = 2
};
extern const char* const MPMoviePlayerPlaybackDidFinishNotification;
extern const char* const MPMoviePlayerDidExitFullscreenNotification;

struct MoviePresentation
{
    // The movie's time when the frame was shown, and the frame's number.
    double time = 0.0;
    int64_t frame = 0;
};

class MPMoviePlayerController : public std::enable_shared_from_this<MPMoviePlayerController>
{
public:
    // Null for an empty URL.
    static std::shared_ptr<MPMoviePlayerController> Make(const std::string& url);
    ~MPMoviePlayerController();
    const std::string& ContentURL() const { return m_URL; }
    // The view behind the movie (its background colour shows around the picture).
    UIView backgroundView;
    int controlStyle = MPMovieControlStyleFullscreen;
    int scalingMode = 1;
    // Reads the movie and starts it; one that cannot be read finishes on the next turn of the
    // main run loop, with its reason in Error().
    void Play();
    void Pause();
    void Stop();
    int PlaybackState() const { return m_State; }
    double CurrentPlaybackTime() const { return m_Time; }
    double Duration() const { return m_Duration; }
    const std::string& Error() const { return m_Error; }
    // The frame on screen (null before the first), its size that of the movie.
    CVPixelBuffer* CurrentFrame() const { return m_Frame; }
    const std::vector<MoviePresentation>& Presentations() const { return m_Presentations; }
    // The user leaves full screen (the platform's Done control).
    void ExitFullscreen();
    // The movie's clock: the frames due are presented; at the end the movie stops and finishes.
    void Advance(double seconds);

private:
    void Finish();
    bool Open();
    std::string m_URL;
    int m_State = MPMoviePlaybackStateStopped;
    double m_Time = 0.0;
    double m_Duration = 0.0;
    double m_FrameSeconds = 0.0;
    std::string m_Error;
    std::unique_ptr<AVAssetReader> m_Reader;
    std::shared_ptr<AVAssetReaderTrackOutput> m_Output;
    CVPixelBuffer* m_Frame = nullptr;
    int64_t m_NextFrame = 0;
    std::vector<MoviePresentation> m_Presentations;
};
// Every movie player's clock advances (AdvanceMediaClock calls it).
void AdvanceMoviePlayers(double seconds);

class MPMoviePlayerViewController : public UIViewController
{
public:
    explicit MPMoviePlayerViewController(const std::string& url);
    const char* ClassName() const override { return "MPMoviePlayerViewController"; }
    // Null when the URL is empty.
    const std::shared_ptr<MPMoviePlayerController>& MoviePlayer() const { return m_Player; }

private:
    std::shared_ptr<MPMoviePlayerController> m_Player;
};

// ---- Requests from scripts --------------------------------------------------------------------

// The application's side of a request; the shell sets it while it runs.
class FullScreenMovieHandler
{
public:
    virtual ~FullScreenMovieHandler() = default;
    virtual void PlayMovie(const std::string& path, const uint8_t background[4], int controlMode,
                           int scalingMode) = 0;
};
void SetFullScreenMovieHandler(FullScreenMovieHandler* handler);

struct MoviePlayback
{
    // What plays: a URL, or the path of a file.
    std::string location;
    bool isURL = false;
    uint8_t background[4] = {0, 0, 0, 0};
    int controlMode = kMovieControlFull;
    int scalingMode = 0;
};

// The request: to the handler when there is one, else recorded as above. True.
bool PlayFullScreenMovie(const std::string& path, const uint8_t background[4], int controlMode, int scalingMode);
// Without a handler: the recorded movie.
bool MovieIsPlaying();
// The movie playing now, or the last one played.
MoviePlayback GetMoviePlayback();
// The user's side: the movie ends; a touch ends a movie played with CancelOnInput.
void MovieFinish();
void MovieTouch();
// Back to the process's start: nothing playing, nothing played.
void MoviePlayerReset();
} // namespace apple
