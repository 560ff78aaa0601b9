#pragma once
// Reads bytes as the stored form of a Sprite, with its mesh arrays inline or in the GPU
// resource image (a fixed image of patterned bytes), then uses the sprite as the engine does:
// texture coordinates against a small texture, bounds, the UV queries, an outline traced from
// the texture through the sprite's rectangle, pivot and scale, and the form written again and
// read back. The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>

enum SpriteArrayForm
{
    kSpriteArraysInline = 0,
    kSpriteArraysInResourceImage = 1,
    kSpriteArrayFormCount = 2
};

struct SpriteStoredFormReport
{
    bool outOfBounds = false;
    // Stored vertices (inline form only: the resource form leaves the arrays as they were).
    size_t vertices = 0;
    // Paths traced from the texture.
    size_t paths = 0;
    // The bytes of the resource image the form named.
    static constexpr uint32_t kResourceImageBytes = 4096;
    // The form written again read back within its bytes.
    bool rewrittenReadsBack = true;
};

SpriteStoredFormReport ReadSpriteStoredForm(SpriteArrayForm form, const uint8_t* data, size_t size);
// The first byte picks the form (its value modulo 2); the rest is the form.
SpriteStoredFormReport ReadTaggedSpriteStoredForm(const uint8_t* data, size_t size);
