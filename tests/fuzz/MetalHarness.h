#pragma once
// The Metal targets. Library source: bytes as shading-language text, its entry points found
// and made into functions of a library compiled on the stand-in. Texture uploads: bytes as
// an upload of the Metal device (2D, cube, volume or a sub-image after a 2D upload; format,
// sides, levels, levels to leave out, colour space and the largest texture size) followed by
// pixel data, handed to the device in a buffer of exactly the size the upload's own numbers
// call for, so that a read past it is caught. Program texts: bytes as the text of a Metal GPU
// program, made into a program of the device and asked for every fog variant. The fuzz
// targets and the corpus tests run the same code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MetalLibraryReport
{
    int entryPoints = 0;
    // Every name found is an identifier and becomes a function of its kind.
    bool functionsMade = true;
};
MetalLibraryReport ReadMetalLibrarySource(const uint8_t* data, size_t size);

struct MetalUploadReport
{
    // The input described an upload small enough to run.
    bool ran = false;
    // A texture stands under the identifier afterwards.
    bool textureMade = false;
    // The device asked the stand-in for nothing it refuses, beyond textures over its limits.
    bool noRefusedCalls = true;
    // The first such refusal, for the failure message.
    std::string refusal;
    // The texture is within the largest size, and a level uploaded unchanged holds the data.
    bool contentsKept = true;
};
MetalUploadReport UploadMetalTextureBytes(const uint8_t* data, size_t size);

struct MetalProgramReport
{
    bool supported = false;
    // Fog modes 1 to 3 that got a function of their own.
    int fogVariants = 0;
    // Every fog mode gives the plain function or one compiled from the text with exactly
    // that mode's fog patched in, and a variant that failed is the plain one for good.
    bool variantsSound = true;
    // A patch that succeeds adds exactly its texts to the text and removes nothing.
    bool patchesSound = true;
};
MetalProgramReport BuildMetalProgramText(const uint8_t* data, size_t size);

// Seeds of the targets, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> MetalLibrarySeeds();
std::vector<std::pair<const char*, std::vector<uint8_t>>> MetalUploadSeeds();
std::vector<std::pair<const char*, std::vector<uint8_t>>> MetalProgramSeeds();
