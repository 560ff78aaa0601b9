#pragma once
// Graph packages of the procedural-texture kit for tests, fuzz seeds and benchmarks: a
// colour graph, a gradient graph and an image graph, each with its UIDs counted from a base
// so that several graphs can share a package.

#include <cstdint>
#include <vector>

#include "platform/texture_kit/TextureKitPackage.h"

// A colour graph from base b: "$outputsize" (two integers, log2 width and height) b + 1,
// the colour (four floats) b + 2, the colour output b + 3 whose size the first input sets.
texkit::KitGraph MakeColorGraph(const char* name, uint32_t base, const float color[4], int log2Side);
// A gradient graph from base b: "$outputsize" b + 1, colours A and B b + 2 and b + 3, the
// gradient output (A at the left edge to B at the right) b + 4.
texkit::KitGraph MakeGradientGraph(const char* name, uint32_t base, const float left[4], const float right[4],
                                   int log2Side);
// An image graph from base b: the image input b + 1 asked for in the format, the output b + 2
// that shows it at 2^log2Side a side.
texkit::KitGraph MakeImageGraph(const char* name, uint32_t base, uint8_t imageFormat, int log2Side);

// Offsets of the UIDs from a graph's base.
enum SubstanceGraphUID : uint32_t
{
    kGraphSizeInput = 1,
    kGraphColorInput = 2,
    kGraphColorOutput = 3,
    kGraphGradientRight = 3,
    kGraphGradientOutput = 4,
    kGraphImageInput = 1,
    kGraphImageOutput = 2
};

std::vector<uint8_t> MakePackage(const std::vector<texkit::KitGraph>& graphs);
