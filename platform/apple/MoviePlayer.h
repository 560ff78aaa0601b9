#pragma once
// The shell's full-screen movie player: one movie at a time over a background colour, with
// the platform's control and scaling modes. Nothing is decoded or shown here: the player
// keeps what plays until a test finishes it, or a touch cancels a movie played with
// CancelOnInput. Main thread only.

#include <cstdint>
#include <string>

namespace apple
{
inline constexpr int kMovieControlFull = 0;
inline constexpr int kMovieControlMinimal = 1;
inline constexpr int kMovieControlCancelOnInput = 2;
inline constexpr int kMovieControlHidden = 3;

struct MoviePlayback
{
    // What plays: a URL, or the path of a file.
    std::string location;
    bool isURL = false;
    uint8_t background[4] = {0, 0, 0, 0};
    int controlMode = kMovieControlFull;
    int scalingMode = 0;
};

// Plays the movie at the path: a path holding "://" is a URL; one starting with "/" a file
// as given; any other a file under "Data/Raw/" of the application bundle. Nothing happens
// while a movie plays. True.
bool PlayFullScreenMovie(const std::string& path, const uint8_t background[4], int controlMode, int scalingMode);
bool MovieIsPlaying();
// The movie playing now, or the last one played.
MoviePlayback GetMoviePlayback();
// The user's side: the movie ends; a touch ends a movie played with CancelOnInput.
void MovieFinish();
void MovieTouch();
// Back to the process's start: nothing playing, nothing played.
void MoviePlayerReset();
} // namespace apple
