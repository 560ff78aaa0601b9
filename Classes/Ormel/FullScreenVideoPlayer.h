#pragma once
// Full-screen movies for scripts (Handheld.PlayFullScreenMovie): the shell pauses the player,
// presents the platform's movie player view controller over the root view controller with the
// requested background colour, control style and scaling, optionally lays a clear view over
// the window that ends the movie at a tap, and resumes the player when the movie's controller
// has gone. One movie plays at a time. A bare path names a file under "Data/Raw/" of the
// application bundle, a path starting with "/" a file at that path inside the bundle, one
// holding "://" a URL; a file path whose ".." would leave the bundle is refused. Main thread
// only.

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Ormel/CMVideoSampling.h"
#include "Runtime/Math/Color.h"
#include "platform/apple/MoviePlayer.h"

class MoviePlayerContext;

class OrmelVideoViewController : public apple::MPMoviePlayerViewController
{
public:
    explicit OrmelVideoViewController(const std::string& url) : apple::MPMoviePlayerViewController(url) {}
    const char* ClassName() const override { return "OrmelVideoViewController"; }
    // Gives the class the autorotation methods, once.
    static void Initialize();
    void WillRotateToInterfaceOrientation(int interfaceOrientation);
    void DidRotateFromInterfaceOrientation(int interfaceOrientation);
    // No pinch zoom during the movie: the touched views' pinch recognizers are switched off.
    void TouchesBeganOnViews(const std::vector<apple::UIView*>& views);
    // The player resumes.
    void ViewDidDisappear(bool animated) override;
};

// The clear view over the window that ends its movie at a tap.
class CancelMovieView : public apple::UIView
{
public:
    void TouchesEnded() override;
    MoviePlayerContext* moviePlayerContext = nullptr;
};

class MoviePlayerContext : public std::enable_shared_from_this<MoviePlayerContext>
{
public:
    ~MoviePlayerContext();
    static bool IsPlaying();
    static MoviePlayerContext* CurrentPlayingContext();
    // Starts a context: the player pauses and the movie starts on the next turn of the run loop.
    static void InitAndPlay(const std::string& url, const ColorRGBAf& background, int64_t controlStyle,
                            int64_t scalingMode, bool cancelOnTouch);
    void Stop();
    void Finish();
    // The movie's current frame over the main display, fitted by the scaling mode on the
    // background colour, and presented (in a window it shows; headless it stays for reading
    // back). OpenGL ES 3 only; false when there is nothing to show.
    bool PresentFrame();
    int FramesPresented() const { return m_FramesPresented; }

    // The controller's player (not owned), the controller, the cancel view.
    apple::MPMoviePlayerController* moviePlayer = nullptr;
    std::unique_ptr<OrmelVideoViewController> movieController;
    std::unique_ptr<CancelMovieView> auxView;
    int64_t movieControlMode = 0;
    ColorRGBAf backgroundColor;
    int64_t scalingMode = 0;
    bool cancelOnTouch = false;

private:
    void ActuallyStartTheMovie(const std::string& url);
    void MoviePlayBackDidFinish();
    void AudioRouteChanged();
    void StopObserving();
    bool m_ObservingRoute = false;
    CMVideoSampling m_FrameSampling;
    const apple::CVPixelBuffer* m_FrameShown = nullptr;
    GLuint m_FrameTexture = 0;
    GLuint m_ReadFramebuffer = 0;
    int m_FramesPresented = 0;
};

// The script enumerations' values for the platform.
int64_t MovieControlStyleFromMode(int controlMode);

// True; the path holds "://" for a URL.
bool ShellPlayMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode);
// Nothing while a movie plays or for an empty path.
void ShellStartMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode, bool isURL);
// The URL as given, or a file URL of the path inside the application bundle; empty for a path
// whose ".." leaves the bundle.
std::string MovieURLFromPath(const std::string& path, bool isURL);
// Stops the current movie, if any.
void ShellStopMovie();
// The playing movie's frame on the main display (the frame loop's paused ticks call it).
bool ShellPresentMovieFrame();
// Scripts' requests reach ShellPlayMovie through it.
apple::FullScreenMovieHandler& GetShellMovieHandler();
