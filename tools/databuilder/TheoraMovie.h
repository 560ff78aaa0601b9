#pragma once
// Ogg Theora movies written with libtheora: the demo folder's intro movie, and the small
// movies tests, fuzz seeds and the benchmark play. Each frame is painted as 32-bit BGRA,
// rows from the top.

#include <cstdint>
#include <functional>
#include <string>

struct TheoraMovieSettings
{
    int width = 64;
    int height = 48;
    uint32_t fpsNumerator = 30;
    uint32_t fpsDenominator = 1;
    int frames = 30;
    // An empty Vorbis identification stream beside the picture, so that the movie has a sound
    // track to count (it is never decoded).
    bool soundTrack = false;
};

// The frame's BGRA pixels (width x height x 4 bytes) to fill for frame number frame.
typedef std::function<void(int frame, uint8_t* bgra)> TheoraFramePainter;

// The movie's file bytes; empty when the encoder refuses the settings.
std::string EncodeTheoraMovie(const TheoraMovieSettings& settings, const TheoraFramePainter& paint);
// The intro movie of the demo folder: the title colours sweeping for two seconds at 15 frames
// a second, 160 x 120.
std::string EncodeIntroMovie();
