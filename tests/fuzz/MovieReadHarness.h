#pragma once
// Movie files from outside through the shell's media path: the bytes become a movie the asset
// reader decodes (Ogg pages, Theora headers and frames) and every frame goes through the
// video sampling into GL textures on the GL recorder. The fuzz target and the corpus test run
// the same code.

#include <cstddef>
#include <cstdint>

struct MovieReadReport
{
    // The asset could be read as a movie.
    bool opened = false;
    // Frames that reached a texture.
    int frames = 0;
};

// At most kMovieReadFrameLimit frames are read of one input.
constexpr int kMovieReadFrameLimit = 12;
MovieReadReport ReadMovieFromMemory(const uint8_t* data, size_t size);
