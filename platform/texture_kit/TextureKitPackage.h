#pragma once
// Graph packages: the model of a graph (inputs and generated outputs) and its compiled
// form, which the linker reads. Tools and tests write packages with WritePackage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/texture_kit/TextureKit.h"

namespace texkit
{
// Generators of graph outputs.
enum Generator : uint8_t
{
    // Colour A.
    kGeneratorColor = 0,
    // Colour A at the left edge to colour B at the right.
    kGeneratorGradient = 1,
    // The image input of source A, sampled at the output's size.
    kGeneratorImage = 2,
    kGeneratorCount = 3
};

// Sides are 2^0 to 2^12.
const int kMaxLog2Side = 12;
// Mip counts above this are refused (a 4096 side has 13 levels).
const uint32_t kMaxMipCount = 13;

struct KitInput
{
    uint32_t uid = 0;
    uint8_t type = 0;
    // For images: the format the kit requests (SubstanceImageFormat).
    uint8_t imageFormat = 0;
    SubstanceValue4 value{};
};

// An output of a graph: what its generator draws and from which inputs.
struct KitNode
{
    uint32_t uid = 0;
    uint8_t generator = 0;
    uint8_t log2Width = 0;
    uint8_t log2Height = 0;
    // An integer-pair input holding log2 width and height; 0 for the stored size.
    uint32_t sizeInput = 0;
    // Float inputs that override colour A and B (0: the stored colour); for images, source A
    // is the image input.
    uint32_t sourceA = 0;
    uint32_t sourceB = 0;
    float colorA[4] = {0, 0, 0, 0};
    float colorB[4] = {0, 0, 0, 0};
};

struct KitGraph
{
    std::string name;
    std::vector<KitInput> inputs;
    std::vector<KitNode> nodes;
};

// ---- Packages --------------------------------------------------------------------------------
// "OTKA", version 1, the graph count, then each graph: its name (a 32-bit length and the
// bytes), its inputs (a count, then 24 bytes each: UID, type, image format, two zero bytes,
// four 32-bit values) and its outputs (a count, then 52 bytes each: UID, generator, log2
// width and height, a zero byte, the size input, sources A and B, colours A and B). Every
// number is little-endian. Nothing may follow the last graph.
const uint32_t kPackageMagic = 0x414B544F; // "OTKA"
const uint32_t kPackageVersion = 1;
const size_t kInputBytes = 24;
const size_t kNodeBytes = 52;
// Limits of a package: far above any graph of the system, far below what would let a file
// make the kit take much memory.
const uint32_t kMaxGraphs = 64;
const uint32_t kMaxGraphEntries = 256;
const uint32_t kMaxNameBytes = 256;

// The graphs of the package, each checked: UIDs non-zero and unique in the package, types
// and generators known, sources naming inputs of the right types in the same graph.
int32_t ReadPackage(const uint8_t* data, size_t size, std::vector<KitGraph>& graphs);
std::vector<uint8_t> WritePackage(const std::vector<KitGraph>& graphs);
} // namespace texkit
