// The mesh code's batching transforms: meshes laid out as the vertex kernels read them and
// meshes in several streams give the same vertices, in the channels' default layout.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/VertexTransforms.h"

namespace
{
// The mask leaves out the second texture coordinates, matching the -1 in the offsets table below.
// The output then holds 12 + 12 + 4 + 8 + 16 = 52 bytes for each vertex.
const uint32_t kAllButSecondUV = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                 (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                                 (1u << kShaderChannelTangent);
// Position 12, normal 12, colour 4, texture coordinates 8, tangent 16.
const int kVertexBytes = 52;

Matrix4x4f TurnedAndMoved()
{
    Matrix4x4f matrix;
    Matrix4x4SetTRS(matrix, Vector3f(1, -2, 3), Quaternionf(0.2f, 0.3f, 0.1f, 0.927f), Vector3f(2, 2, 2));
    return matrix;
}

// Fills the whole buffer with floats rising by 0.25 from -3, colour bytes included. Float 13, the
// first of vertex 1, is 13 * 0.25 - 3 = 0.25. The steps are exact in binary and none is a NaN,
// which would never compare equal to itself.
std::vector<uint8_t> Interleaved(int vertices)
{
    std::vector<uint8_t> bytes((size_t)vertices * kVertexBytes);
    for (size_t i = 0; i < bytes.size(); i += 4)
    {
        float value = (float)(i / 4) * 0.25f - 3.0f;
        std::memcpy(&bytes[i], &value, 4);
    }
    return bytes;
}
} // namespace

TEST(VertexTransforms, OneInterleavedStreamAndSeparateStreamsGiveTheSameVertices)
{
    const int kVertices = 5;
    std::vector<uint8_t> interleaved = Interleaved(kVertices);
    const int offsets[kShaderChannelCount] = {0, 12, 24, 28, -1, 36};
    const uint8_t* sources[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    // A channel with a negative offset keeps the null source and zero stride from the
    // initialisers.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (offsets[c] >= 0)
        {
            sources[c] = interleaved.data() + offsets[c];
            strides[c] = kVertexBytes;
        }
    std::vector<uint8_t> kernel((size_t)kVertices * kVertexBytes);
    TransformVertices(sources, strides, kAllButSecondUV, kernel.data(), TurnedAndMoved(), false, kVertices);

    // Each channel in a stream of its own, with other strides.
    std::vector<std::vector<uint8_t>> streams(kShaderChannelCount);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (offsets[c] < 0)
            continue;
        // Four spare bytes after each element make every stride differ from both the element size
        // and the interleaved 52.
        int size = VertexChannelDefaultSize((ShaderChannel)c);
        streams[c].resize((size_t)kVertices * (size + 4));
        for (int v = 0; v < kVertices; ++v)
            std::memcpy(&streams[c][(size_t)v * (size + 4)], &interleaved[(size_t)v * kVertexBytes + offsets[c]], size);
        // Taken only after the resize, which may move the buffer. The streams must outlive the
        // second transform, which reads through these pointers.
        sources[c] = streams[c].data();
        strides[c] = size + 4;
    }
    std::vector<uint8_t> general((size_t)kVertices * kVertexBytes);
    TransformVertices(sources, strides, kAllButSecondUV, general.data(), TurnedAndMoved(), true, kVertices);

    // Compared as floats rather than bytes, so the two calls may differ in the last bits of their
    // rounding.
    for (size_t i = 0; i < kernel.size(); i += 4)
    {
        float a, b;
        std::memcpy(&a, &kernel[i], 4);
        std::memcpy(&b, &general[i], 4);
        EXPECT_FLOAT_EQ(a, b) << "byte " << i;
    }
    // Vertex 1's position, by hand: its floats 13 to 15 in the interleaved pattern.
    float position[3];
    std::memcpy(position, &kernel[kVertexBytes], 12);
    Matrix4x4f m = TurnedAndMoved();
    const float p[3] = {0.25f, 0.5f, 0.75f};
    for (int row = 0; row < 3; ++row)
        EXPECT_FLOAT_EQ(position[row], m.Get(row, 0) * p[0] + m.Get(row, 1) * p[1] + m.Get(row, 2) * p[2] + m.Get(row, 3));
    // Colours and texture coordinates are copied; tangents keep their w.
    EXPECT_EQ(std::memcmp(&kernel[kVertexBytes + 24], &interleaved[kVertexBytes + 24], 12), 0);
    // The tangent starts at byte 36, so its w lies at 36 + 12 = 48.
    EXPECT_EQ(std::memcmp(&kernel[kVertexBytes + 48], &interleaved[kVertexBytes + 48], 4), 0);
}

TEST(VertexTransforms, AChannelWithoutASourceIsWrittenAsZeros)
{
    float positions[2][3] = {{1, 2, 3}, {4, 5, 6}};
    // Just the first entry is given; the rest are null, so the mask asks for texture coordinates
    // that have no source.
    const uint8_t* sources[kShaderChannelCount] = {reinterpret_cast<const uint8_t*>(positions)};
    int strides[kShaderChannelCount] = {12};
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    // Two vertices of 3 + 2 floats. The -1 filling shows that the zeros were written and not
    // merely left there.
    std::vector<float> out(10, -1.0f);
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    TransformVertices(sources, strides, mask, reinterpret_cast<uint8_t*>(out.data()), identity, false, 2);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 0, 0, 4, 5, 6, 0, 0}));
}
