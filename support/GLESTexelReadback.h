#pragma once
// Reading a texture back through real GL, for the tests that run on Mesa: the
// two-dimensional texture bound on texture unit 0 is drawn texel for pixel (level 0, no
// filtering) into an RGBA8 framebuffer and the pixels are read. A texture of any internal
// format is read as GL samples it.

#include <cstdint>
#include <string>
#include <vector>

// Rows of width * 4 bytes, row 0 being the texture's row 0. On failure (a program that does
// not build, an incomplete framebuffer, a GL error) failure says why and the pixels are 0.
// Framebuffer 0, program 0 and vertex array 0 are bound afterwards; blending is off.
std::vector<uint8_t> ReadBoundTextureTexels(int width, int height, std::string& failure);
