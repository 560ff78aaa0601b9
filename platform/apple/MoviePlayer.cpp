#include "platform/apple/MoviePlayer.h"

#include <cstring>

#include "platform/apple/SharedApplication.h"

namespace apple
{
namespace
{
struct MovieState
{
    bool playing = false;
    MoviePlayback playback;
};

MovieState& GetMovieState()
{
    static MovieState state;
    return state;
}
} // namespace

bool PlayFullScreenMovie(const std::string& path, const uint8_t background[4], int controlMode, int scalingMode)
{
    MovieState& state = GetMovieState();
    if (state.playing)
        return true;
    MoviePlayback playback;
    playback.isURL = path.find("://") != std::string::npos;
    if (playback.isURL || (!path.empty() && path[0] == '/'))
        playback.location = path;
    else
        playback.location = GetApplicationBundlePath() + "/Data/Raw/" + path;
    std::memcpy(playback.background, background, sizeof(playback.background));
    playback.controlMode = controlMode;
    playback.scalingMode = scalingMode;
    state.playback = playback;
    state.playing = true;
    return true;
}

bool MovieIsPlaying()
{
    return GetMovieState().playing;
}

MoviePlayback GetMoviePlayback()
{
    return GetMovieState().playback;
}

void MovieFinish()
{
    GetMovieState().playing = false;
}

void MovieTouch()
{
    MovieState& state = GetMovieState();
    if (state.playing && state.playback.controlMode == kMovieControlCancelOnInput)
        state.playing = false;
}

void MoviePlayerReset()
{
    GetMovieState() = MovieState();
}
} // namespace apple
