/*
 * Plays a full-screen movie over the paused player, from the script's request until the game
 * resumes. A request is checked and turned into a URL; then a shared context pauses the player and
 * builds the platform's movie controller on the next turn of the main run loop. The movie's end,
 * leaving full screen, a tap and an explicit stop meet in the context's Finish, which takes the
 * movie down. Resuming is left to the controller's disappearance if it was presented. Meanwhile
 * the movie's current frame can be copied straight onto the main display's system framebuffer with
 * OpenGL ES 3.
 */
#include "Classes/Ormel/FullScreenVideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/OrmelAppController.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Screenshot.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/CoreMedia.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemVersion.h"

namespace full_screen_movie_detail
{
// The owning reference to the current movie's context. Run loop tasks and notification callbacks
// keep weak ones, so once Finish swaps this out the context lives only until the task posted there
// has run.
std::shared_ptr<MoviePlayerContext>& CurrentContext()
{
    static std::shared_ptr<MoviePlayerContext> context;
    return context;
}
// Set in InitAndPlay before the controller exists, so a second request arriving before the next
// run loop turn is refused too. Finish clears it.
bool s_MovieIsPlaying = false;
bool s_ControllerClassInitialized = false;

// The path's folders after "." and ".." are taken; false when a ".." would climb above the
// path's start.
bool StaysInsideFolder(const std::string& path)
{
    // Counts the folders below the start: "Data/Raw/../x.mp4" goes 1, 2, 1, 2 and passes;
    // "Data/Raw/../../../x.mp4" goes 1, 2, 1, 0, -1 and fails there, whatever parts follow.
    int depth = 0;
    size_t at = 0;
    while (at <= path.size())
    {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        if (part == "..")
        {
            if (--depth < 0)
                return false;
        }
        else if (!part.empty() && part != ".")
            ++depth;
        at = end + 1;
    }
    return true;
}

class ShellMovieHandler : public apple::FullScreenMovieHandler
{
public:
    void PlayMovie(const std::string& path, const uint8_t background[4], int controlMode, int scalingMode) override
    {
        ShellPlayMovie(path, ColorRGBA32(background[0], background[1], background[2], background[3]), controlMode,
                       scalingMode);
    }
};
} // namespace full_screen_movie_detail

// ---- The movie's view controller --------------------------------------------------------------

void OrmelVideoViewController::Initialize()
{
    if (full_screen_movie_detail::s_ControllerClassInitialized)
        return;
    full_screen_movie_detail::s_ControllerClassInitialized = true;
    AddAutorotationMethods("OrmelVideoViewController");
}

void OrmelVideoViewController::WillRotateToInterfaceOrientation(int interfaceOrientation)
{
    if (OrmelView* view = GetMainView())
        view->WillRotateTo(ConvertToEngineOrientation(interfaceOrientation).orientation);
}

void OrmelVideoViewController::DidRotateFromInterfaceOrientation(int)
{
    if (apple::UIViewController* root = GetRootViewController())
        if (root->view != nullptr)
            root->view->LayoutSubviews();
    if (OrmelView* view = GetMainView())
        view->DidRotate(IsGfxDevicePresent());
}

void OrmelVideoViewController::TouchesBeganOnViews(const std::vector<apple::UIView*>& views)
{
    for (apple::UIView* view : views)
        for (const std::shared_ptr<apple::UIGestureRecognizer>& recognizer : view->gestureRecognizers)
            if (recognizer->enabled && recognizer->className == "UIPinchGestureRecognizer")
                recognizer->enabled = false;
}

// A presented movie gives the game back here: Finish only dismisses the controller and leaves the
// pause in place, so without this call the player would stay paused.
void OrmelVideoViewController::ViewDidDisappear(bool animated)
{
    apple::MPMoviePlayerViewController::ViewDidDisappear(animated);
    ShellSetPaused(false);
}

// Stop reaches Finish, which takes this very view from the context; the task posted there keeps it
// alive until this method has returned. Finish also clears moviePlayerContext, so a further tap
// does nothing.
void CancelMovieView::TouchesEnded()
{
    RemoveFromSuperview();
    if (moviePlayerContext != nullptr)
        moviePlayerContext->Stop();
}

// ---- The context ------------------------------------------------------------------------------

MoviePlayerContext::~MoviePlayerContext()
{
    if (movieController != nullptr)
        Finish();
    if (m_ReadFramebuffer != 0 && IsGfxDevicePresent())
        gGL.glDeleteFramebuffers(1, &m_ReadFramebuffer);
}

bool MoviePlayerContext::IsPlaying()
{
    return full_screen_movie_detail::s_MovieIsPlaying;
}

MoviePlayerContext* MoviePlayerContext::CurrentPlayingContext()
{
    return full_screen_movie_detail::CurrentContext().get();
}

// The context is registered and the player paused at once, while the controller is built later.
// The settings are stored before the task is queued because ActuallyStartTheMovie reads them from
// the context.
void MoviePlayerContext::InitAndPlay(const std::string& url, const ColorRGBAf& background, int64_t controlStyle,
                                     int64_t scaling, bool cancelOnTouch)
{
    // Has to be owned by a shared_ptr: ActuallyStartTheMovie calls weak_from_this, which would
    // otherwise give an empty pointer and leave the notifications without effect.
    std::shared_ptr<MoviePlayerContext> context(new MoviePlayerContext());
    full_screen_movie_detail::s_MovieIsPlaying = true;
    full_screen_movie_detail::CurrentContext() = context;
    SetPlayerPause(kPlayerPaused);
    context->backgroundColor = background;
    context->movieControlMode = controlStyle;
    context->scalingMode = scaling;
    context->cancelOnTouch = cancelOnTouch;
    // The script's call returns before the movie starts.
    std::weak_ptr<MoviePlayerContext> starting = context;
    apple::PerformOnMainRunLoop([starting, url] {
        if (std::shared_ptr<MoviePlayerContext> alive = starting.lock())
            alive->ActuallyStartTheMovie(url);
    });
}

void MoviePlayerContext::ActuallyStartTheMovie(const std::string& url)
{
    OrmelVideoViewController::Initialize();
    movieController.reset(new OrmelVideoViewController(url));
    moviePlayer = movieController->MoviePlayer().get();
    if (moviePlayer == nullptr)
    {
        Finish();
        ShellSetPaused(false);
        return;
    }
    moviePlayer->backgroundView.backgroundColor[0] = backgroundColor.r;
    moviePlayer->backgroundView.backgroundColor[1] = backgroundColor.g;
    moviePlayer->backgroundView.backgroundColor[2] = backgroundColor.b;
    moviePlayer->backgroundView.backgroundColor[3] = backgroundColor.a;
    moviePlayer->controlStyle = (int)movieControlMode;
    moviePlayer->scalingMode = (int)scalingMode;

    // The observers hold weak pointers, so they neither keep the context alive nor reach a
    // destroyed one. The lock inside keeps it alive while Finish drops the shared reference.
    std::weak_ptr<MoviePlayerContext> self = weak_from_this();
    auto finished = [self](const apple::Notification&) {
        if (std::shared_ptr<MoviePlayerContext> alive = self.lock())
            alive->MoviePlayBackDidFinish();
    };
    // Either notification may come first. Both lead to Finish, which removes both observers, so
    // the later one no longer has a listener.
    apple::NotificationCenterAddObserver(this, apple::MPMoviePlayerPlaybackDidFinishNotification, moviePlayer,
                                         finished);
    apple::NotificationCenterAddObserver(this, apple::MPMoviePlayerDidExitFullscreenNotification, moviePlayer,
                                         finished);
    if (apple::GetOSVersionFlags().atLeast60)
    {
        apple::NotificationCenterAddObserver(this, apple::AVAudioSessionRouteChangeNotification, nullptr,
                                             [self](const apple::Notification&) {
                                                 if (std::shared_ptr<MoviePlayerContext> alive = self.lock())
                                                     alive->AudioRouteChanged();
                                             });
        m_ObservingRoute = true;
    }
    // Without views (the player run headless in a test's process) the movie plays unpresented
    // and the player resumes when it finishes.
    if (apple::UIViewController* root = GetRootViewController())
        root->PresentViewController(movieController.get(), true);
    if (cancelOnTouch)
    {
        apple::UIView* window = apple::GetApplicationWindows().front();
        // The context owns the view and the window is handed a plain pointer, so Finish takes the
        // view out of the window before letting it go. It has the window's size to catch taps
        // beside the picture too.
        auxView.reset(new CancelMovieView());
        auxView->width = window->width;
        auxView->height = window->height;
        auxView->moviePlayerContext = this;
        window->AddSubview(auxView.get());
    }
    // The presented controller plays its movie.
    moviePlayer->Play();
}

void MoviePlayerContext::MoviePlayBackDidFinish()
{
    Finish();
    apple::SetStatusBarHidden(StatusBarHiddenSetting());
}

void MoviePlayerContext::AudioRouteChanged()
{
    // Playback goes on after, say, headphones are unplugged.
    if (moviePlayer != nullptr)
        moviePlayer->Play();
}

void MoviePlayerContext::Stop()
{
    Finish();
}

void MoviePlayerContext::StopObserving()
{
    apple::NotificationCenterRemoveObserver(this, apple::MPMoviePlayerPlaybackDidFinishNotification);
    apple::NotificationCenterRemoveObserver(this, apple::MPMoviePlayerDidExitFullscreenNotification);
    if (m_ObservingRoute)
        apple::NotificationCenterRemoveObserver(this, apple::AVAudioSessionRouteChangeNotification);
    m_ObservingRoute = false;
}

// Serves every ending and tolerates a repeat: the pointers are null by then, so nothing is
// dismissed, resumed or posted again. The order matters: the player is stopped through moviePlayer
// while the controller that owns it is still held, and only then are both let go.
void MoviePlayerContext::Finish()
{
    // What finishing lets go of may be on the stack (a tap on the cancel view ends here): it goes
    // on the next turn of the run loop.
    std::shared_ptr<MoviePlayerContext> self;
    // A context that has already been replaced must not clear its successor.
    if (full_screen_movie_detail::CurrentContext().get() == this)
        self.swap(full_screen_movie_detail::CurrentContext());
    std::shared_ptr<CancelMovieView> view(auxView.release());
    if (view != nullptr)
    {
        view->RemoveFromSuperview();
        view->moviePlayerContext = nullptr;
    }
    if (moviePlayer != nullptr)
    {
        moviePlayer->Pause();
        moviePlayer->Stop();
    }
    StopObserving();
    std::shared_ptr<OrmelVideoViewController> controller(movieController.release());
    moviePlayer = nullptr;
    const bool presented = controller != nullptr && controller->presentingViewController != nullptr;
    if (presented)
        controller->presentingViewController->DismissViewController(true);
    full_screen_movie_detail::s_MovieIsPlaying = false;
    VideoSamplingRelease(&m_FrameSampling);
    // A controller that was not presented does not disappear, so ViewDidDisappear cannot resume
    // the player and it is done here. With a presented one the game stays paused until the
    // dismissal.
    if (controller != nullptr && !presented)
        ShellSetPaused(false);
    // The task's body is empty because only its captures matter: they keep context, view and
    // controller alive until the current calls, which may come from one of them, have returned.
    if (self != nullptr || view != nullptr || controller != nullptr)
        apple::PerformOnMainRunLoop([self, view, controller] {});
}

// ---- Requests ---------------------------------------------------------------------------------

int64_t MovieControlStyleFromMode(int controlMode)
{
    // Cancel-on-input ends in the default too and shows no controls; its tap is handled through
    // the separate cancelOnTouch flag.
    switch (controlMode)
    {
    case apple::kMovieControlFull:
        return apple::MPMovieControlStyleFullscreen;
    case apple::kMovieControlMinimal:
        return apple::MPMovieControlStyleEmbedded;
    default:
        return apple::MPMovieControlStyleNone;
    }
}

bool ShellPlayMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode)
{
    ShellStartMovie(path, colour, controlMode, scalingMode, path.find("://") != std::string::npos);
    return true;
}

std::string MovieURLFromPath(const std::string& path, bool isURL)
{
    if (isURL)
        return path;
    // A bare path arrives with "Data/Raw/" already in front, so "../a.mp4" still lies in the
    // bundle (depth 1, 2, 1, 2), while "../../../a.mp4" climbs out and gives the empty string.
    if (!full_screen_movie_detail::StaysInsideFolder(path))
        return std::string();
    const std::string bundle = apple::GetApplicationBundlePath();
    return apple::NSURLFileURLWithPath(bundle + (!path.empty() && path[0] == '/' ? "" : "/") + path);
}

void ShellStartMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode, bool isURL)
{
    // Requests are turned down before anything changes, here or below for a path leaving the
    // bundle: the keyboard stays and the player is not paused. The empty test also guards path[0]
    // further down.
    if (MoviePlayerContext::IsPlaying() || path.empty())
        return;
    std::string location = path;
    if (!isURL && path[0] != '/')
        location = "Data/Raw/" + path;
    const std::string url = MovieURLFromPath(location, isURL);
    if (url.empty())
    {
        ErrorString(("The movie path \"" + path + "\" leaves the application bundle; it is not played.").c_str());
        return;
    }
    apple::KeyboardHide();
    MoviePlayerContext::InitAndPlay(url, ColorRGBAf(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f),
                                    MovieControlStyleFromMode(controlMode), scalingMode,
                                    controlMode == apple::kMovieControlCancelOnInput);
}

void ShellStopMovie()
{
    if (MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext())
        context->Stop();
}

apple::FullScreenMovieHandler& GetShellMovieHandler()
{
    static full_screen_movie_detail::ShellMovieHandler handler;
    return handler;
}

// ---- The movie on screen ----------------------------------------------------------------------

namespace full_screen_movie_detail
{
// The picture's rectangle on a screen of the size for the scaling mode: 0 its own size in the
// middle, 1 fitted whole, 2 filling the screen (cut), 3 stretched.
void MovieRectangle(int mode, int width, int height, int screenWidth, int screenHeight, int rect[4])
{
    double scale = 1.0;
    // A 1920x1080 picture on a 1024x768 screen has sx 0.533 and sy 0.711. Mode 1 takes the
    // smaller: 1024x576, from y 96 to 672. Mode 2 takes the larger: 1365x768, from x -170 to 1195,
    // and the blit cuts the sides off. Mode 3 ignores the scale.
    const double sx = (double)screenWidth / width, sy = (double)screenHeight / height;
    if (mode == 1)
        scale = std::min(sx, sy);
    else if (mode == 2)
        scale = std::max(sx, sy);
    const int w = mode == 3 ? screenWidth : (int)std::lround(width * scale);
    const int h = mode == 3 ? screenHeight : (int)std::lround(height * scale);
    rect[0] = (screenWidth - w) / 2;
    rect[1] = (screenHeight - h) / 2;
    rect[2] = rect[0] + w;
    rect[3] = rect[1] + h;
}
} // namespace full_screen_movie_detail

// Draws past the engine's own surfaces. A missing player, frame, main display, ES 3 surface or
// frame texture ends it with false before the screen is touched.
bool MoviePlayerContext::PresentFrame()
{
    if (moviePlayer == nullptr || moviePlayer->CurrentFrame() == nullptr || OrmelSelectedRenderingAPI() != apiOpenGLES3)
        return false;
    DisplayManager* displays = DisplayManager::InstancePtr();
    DisplayConnection* main = displays != nullptr ? displays->MainDisplay() : nullptr;
    if (main == nullptr || main->GetSurface() == nullptr || main->GetSurface()->api != apiOpenGLES3)
        return false;
    OrmelDisplaySurfaceGLES* surface = main->SurfaceGLES();
    if (surface->systemFramebuffer == 0 && surface->systemWidth == 0)
        return false;
    GLContextScope scope(surface->glContext);
    if (m_FrameSampling.glTex[0] == 0 && m_FrameSampling.cvTextureCache == nullptr)
        VideoSamplingInit(&m_FrameSampling);
    // The frame on screen goes up once, when it changes.
    apple::CVPixelBuffer* frame = moviePlayer->CurrentFrame();
    // Compared by address: the same buffer again means no new frame, and the texture of the last
    // upload is drawn once more.
    if (frame != m_FrameShown)
    {
        apple::CMSampleBuffer* sample = apple::CMSampleBufferCreateForImageBuffer(frame, apple::CMTimeZero());
        size_t width = 0, height = 0;
        m_FrameTexture = (GLuint)VideoSamplingUpdate(&m_FrameSampling, sample, &width, &height);
        apple::CMSampleBufferRelease(sample);
        m_FrameShown = frame;
    }
    if (m_FrameTexture == 0)
        return false;
    if (m_ReadFramebuffer == 0)
        gGL.glGenFramebuffers(1, &m_ReadFramebuffer);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ReadFramebuffer);
    gGL.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_FrameTexture, 0);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->systemFramebuffer);
    // A scissor rectangle left set would limit both the clear and the blit.
    gGL.glDisable(GL_SCISSOR_TEST);
    const int screenWidth = (int)surface->systemWidth, screenHeight = (int)surface->systemHeight;
    gGL.glViewport(0, 0, screenWidth, screenHeight);
    const float* background = moviePlayer->backgroundView.backgroundColor;
    gGL.glClearColor(background[0], background[1], background[2], background[3]);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    int rect[4];
    full_screen_movie_detail::MovieRectangle(moviePlayer->scalingMode, frame->width, frame->height, screenWidth,
                                             screenHeight, rect);
    // The frame's rows run from its top; the screen's from its bottom.
    gGL.glBlitFramebuffer(0, 0, frame->width, frame->height, rect[0], rect[3], rect[2], rect[1], GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    CheckGLError("Classes/Ormel/FullScreenVideoPlayer", 1);
    // Binds the system framebuffer for reading as well, so that a screenshot reads the finished
    // picture and not the movie's texture.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
    // The player's frames wait meanwhile: a screenshot asked for now is of the movie, as it is
    // seen.
    if (IsScreenshotPending())
        CaptureShownScreenshotIfPending();
    PresentSurfaceGLES(surface);
    ++m_FramesPresented;
    return true;
}

bool ShellPresentMovieFrame()
{
    // A context still waiting for its run loop turn has no player yet, so PresentFrame returns
    // false for it.
    MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext();
    return context != nullptr && context->PresentFrame();
}
