/*
 * Builds one-node graphs in memory and turns lists of them into package bytes. Each graph function
 * declares its inputs first, then adds a single node that refers to them by UID, and MakePackage
 * passes the finished graphs to the kit's writer. Calls share no state; the caller keeps UIDs
 * apart by its choice of bases.
 */
#include "support/SubstanceGraphs.h"

#include <algorithm>

namespace
{
// Both lists are copied without a bounds check, so neither may be longer than its array in the
// input's value. An empty list copies nothing.
texkit::KitInput Input(uint32_t uid, uint8_t type, std::initializer_list<float> floats = {},
                       std::initializer_list<int32_t> integers = {})
{
    texkit::KitInput input;
    input.uid = uid;
    input.type = type;
    std::copy(floats.begin(), floats.end(), input.value.floats);
    std::copy(integers.begin(), integers.end(), input.value.integers);
    return input;
}
}

texkit::KitGraph MakeColorGraph(const char* name, uint32_t base, const float color[4], int log2Side)
{
    texkit::KitGraph graph;
    graph.name = name;
    graph.inputs.push_back(Input(base + kGraphSizeInput, kSubstanceInputInteger2, {}, {log2Side, log2Side}));
    graph.inputs.push_back(Input(base + kGraphColorInput, kSubstanceInputFloat4, {color[0], color[1], color[2], color[3]}));
    texkit::KitNode node;
    node.uid = base + kGraphColorOutput;
    node.generator = texkit::kGeneratorColor;
    // Narrowed to a byte, so log2Side must lie in 0 to 255; it matches the value given to the size
    // input above. A log2Side of 8 means 256 pixels a side.
    node.log2Width = node.log2Height = uint8_t(log2Side);
    node.sizeInput = base + kGraphSizeInput;
    node.sourceA = base + kGraphColorInput;
    graph.nodes.push_back(node);
    return graph;
}

// Offset 3, the output of a colour graph, is the right-hand colour here, so the output moves to 4:
// base 100 uses 101 to 104, and bases 4 apart never collide.
texkit::KitGraph MakeGradientGraph(const char* name, uint32_t base, const float left[4], const float right[4],
                                   int log2Side)
{
    texkit::KitGraph graph;
    graph.name = name;
    graph.inputs.push_back(Input(base + kGraphSizeInput, kSubstanceInputInteger2, {}, {log2Side, log2Side}));
    graph.inputs.push_back(Input(base + kGraphColorInput, kSubstanceInputFloat4, {left[0], left[1], left[2], left[3]}));
    graph.inputs.push_back(
        Input(base + kGraphGradientRight, kSubstanceInputFloat4, {right[0], right[1], right[2], right[3]}));
    texkit::KitNode node;
    node.uid = base + kGraphGradientOutput;
    node.generator = texkit::kGeneratorGradient;
    node.log2Width = node.log2Height = uint8_t(log2Side);
    node.sizeInput = base + kGraphSizeInput;
    node.sourceA = base + kGraphColorInput;
    node.sourceB = base + kGraphGradientRight;
    graph.nodes.push_back(node);
    return graph;
}

texkit::KitGraph MakeImageGraph(const char* name, uint32_t base, uint8_t imageFormat, int log2Side)
{
    texkit::KitGraph graph;
    graph.name = name;
    texkit::KitInput image = Input(base + kGraphImageInput, kSubstanceInputImage);
    // Set before push_back, which stores a copy.
    image.imageFormat = imageFormat;
    graph.inputs.push_back(image);
    texkit::KitNode node;
    node.uid = base + kGraphImageOutput;
    node.generator = texkit::kGeneratorImage;
    // This graph declares no size input, so the node's own size fields alone carry log2Side.
    node.log2Width = node.log2Height = uint8_t(log2Side);
    node.sourceA = base + kGraphImageInput;
    graph.nodes.push_back(node);
    return graph;
}

std::vector<uint8_t> MakePackage(const std::vector<texkit::KitGraph>& graphs)
{
    return texkit::WritePackage(graphs);
}
