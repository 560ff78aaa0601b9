#pragma once
// What the linker and the render back end share: linked binaries, level sizes and encoders,
// and the testing record. Not for the host.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/texture_kit/TextureKitPackage.h"

namespace texkit
{
// An output the host created from channels of graph outputs.
struct KitOutput
{
    uint32_t uid = 0;
    uint8_t format = 0;
    uint8_t mipCount = 0;
    SubstanceChannelSources sources{};
};

const uint32_t kLinkedMagic = 0x4C4B544F; // "OTKL"
const size_t kOutputBytes = 76;
const size_t kConstantBytes = kInputBytes;
// Entries (inputs, constants, graph outputs, created outputs) of one linker handle.
const size_t kMaxLinkedEntries = 16384;

// What a linked binary holds.
struct KitLinked
{
    std::vector<KitInput> inputs;
    std::vector<KitInput> constants;
    std::vector<KitNode> nodes;
    std::vector<KitOutput> outputs;
};

// "OTKL", the total length, the counts of inputs, constants, graph outputs and outputs, then
// the records: constants as input records holding their value in the input's type, created
// outputs as 76 bytes (UID, format, mip count, two zero bytes, the channel sources record).
// size 0 takes the stored length.
int32_t ReadLinked(const uint8_t* data, size_t size, KitLinked& linked);
std::vector<uint8_t> WriteLinked(const KitLinked& linked);

// The number of values an input type carries: 1-4, 0 for images and unknown types.
int ComponentCount(uint32_t type);
bool IsKnownInputType(uint32_t type);
bool IsFloatType(uint32_t type);
bool IsIntegerType(uint32_t type);
bool IsKnownImageFormat(uint32_t format);
bool IsKnownOutputFormat(uint32_t format);

// ---- Pixels -----------------------------------------------------------------------------------
// Bytes of one level of the format: 4 a pixel for RGBA, PVRTC at 4 bits over a side of at
// least 8.
size_t LevelBytes(int width, int height, uint32_t format);
// The levels of a mip count (0: down to 1x1).
int LevelCount(int width, int height, uint32_t mipCount);
size_t ChainBytes(int width, int height, uint32_t format, int levels);
// width x height colours (0-1, row by row) into one level of the format.
void EncodeLevel(const float* rgba, int width, int height, uint32_t format, uint8_t* destination);
// A channel value of 0-1 (NaN counts as 0) as a byte.
uint8_t ToByte(float value);

// ---- Testing -----------------------------------------------------------------------------------
// Counts the call; answers the injected error when one is due, else 0.
int32_t EnterCall(SubstanceKitCall call);
} // namespace texkit
