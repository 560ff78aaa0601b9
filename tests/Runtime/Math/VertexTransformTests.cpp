// The vertex transforms of batching: kernels and portable loop byte for byte over every
// layout the kernels take, normals under scale, channels in several streams, and sprites.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/VertexKernels.h"
#include "Runtime/Math/VertexTransform.h"

namespace
{
// Runs the vertex transforms on random and hand-built vertices and compares the outcome with a
// second path or with formulas written out in the tests. Layout says which channels a stream has,
// Vertices fills such a stream and sends it through TransformVertices, and entries of
// TransformVerticesStridedNEON are also called directly. Byte comparisons pin the kernels to the
// portable loop; the tests with known matrices or formulas check the geometry itself. Output
// buffers start out filled with a marker value, so writes behind the last vertex show up. The
// random source is shared, so a test's values depend on what was drawn before it.
const uint8_t kVertexGuard = 0xA5;

// The generator is created on first use with a fixed seed and advances with every draw, so running
// one test alone gives it other values than running it after the rest.
std::mt19937& VertexRandom()
{
    static std::mt19937 random(21);
    return random;
}

// Values of many magnitudes, so that any change in the order of operations shows in the bits.
float AnyFloat()
{
    std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-12, 12);
    // The magnitude stays within 2 to the 12th, or 4096, so products and sums of a few such values
    // are far from overflowing a float.
    return std::ldexp(mantissa(VertexRandom()), exponent(VertexRandom()));
}

Matrix4x4f AnyMatrix()
{
    // All sixteen elements are random, the bottom row (elements 3, 7, 11 and 15) included. The
    // expected points in the tests below leave that row out, so a transform that used it would
    // disagree with them.
    Matrix4x4f m;
    for (float& value : m.m_Data)
        value = AnyFloat();
    return m;
}

// The channels of one interleaved stream, back to back in channel order as layouts place
// them: position, normal, colour, uv0, uv1, tangent.
struct Layout
{
    // The order of these flags matters: the layout tests initialise the struct by position, and
    // the first of them maps bits 1, 2, 4, 8 and 16 to them in this order.
    bool normal, color, uv0, uv1, tangent;

    // With every channel present this is 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes. Each term is a
    // multiple of 4, which the filling loop of Vertices relies on when it writes whole floats.
    size_t Stride() const { return 12 + (normal ? 12 : 0) + (color ? 4 : 0) + (uv0 ? 8 : 0) + (uv1 ? 8 : 0) + (tangent ? 16 : 0); }
    size_t OutputSize() const { return Stride(); }
    size_t NormalOffset() const { return 12; }
    // An absent channel takes no room, so its offset equals that of the next one. With a normal
    // but no colour this gives 24, which is also where uv0 begins.
    size_t ColorOffset() const { return 12 + (normal ? 12 : 0); }
    size_t Uv0Offset() const { return ColorOffset() + (color ? 4 : 0); }
    size_t Uv1Offset() const { return Uv0Offset() + (uv0 ? 8 : 0); }
    size_t TangentOffset() const { return Uv1Offset() + (uv1 ? 8 : 0); }
    // What TransformVertices hands to the kernels.
    bool KernelTakes() const { return (!tangent || normal) && (uv0 || (!color && !uv1)); }
};

struct Vertices
{
    Layout layout;
    std::vector<uint8_t> bytes;
    size_t count;

    Vertices(const Layout& l, size_t vertexCount) : layout(l), bytes(l.Stride() * vertexCount), count(vertexCount)
    {
        // The colour and uv bytes get float bits too. These channels are compared as raw bytes, so
        // any pattern serves as long as it varies from vertex to vertex.
        for (size_t i = 0; i < bytes.size(); i += 4)
        {
            float value = AnyFloat();
            std::memcpy(&bytes[i], &value, 4);
        }
    }
    template <class T>
    StrideIterator<T> At(bool present, size_t offset)
    {
        // A default-built iterator stands for a channel the vertices do not have. The others point
        // into bytes, so that vector must not be resized while they are in use.
        return present ? StrideIterator<T>(bytes.data() + offset, layout.Stride()) : StrideIterator<T>();
    }
    // Through TransformVertices into a buffer with a guard band behind the output.
    std::vector<uint8_t> Transform(const Matrix4x4f& m, bool severalStreams)
    {
        // The 32 extra bytes keep the marker value unless the transform writes too far. Callers
        // compare whole buffers or pass the vector to GuardIntact.
        std::vector<uint8_t> out(layout.OutputSize() * count + 32, kVertexGuard);
        TransformVertices(At<Vector3f>(true, 0), At<Vector3f>(layout.normal, layout.NormalOffset()),
                          At<ColorRGBA32>(layout.color, layout.ColorOffset()), At<Vector2f>(layout.uv0, layout.Uv0Offset()),
                          At<Vector2f>(layout.uv1, layout.Uv1Offset()), At<Vector4f>(layout.tangent, layout.TangentOffset()),
                          out.data(), m, count, severalStreams);
        return out;
    }
};

// Looks at the bytes from written to the end of the buffer, so written must be the exact size of
// the expected output: too small a value would count real output as damage.
bool GuardIntact(const std::vector<uint8_t>& out, size_t written)
{
    for (size_t i = written; i < out.size(); ++i)
        if (out[i] != kVertexGuard)
            return false;
    return true;
}

// Reads three floats, so for a tangent the fourth component, the sign, stays out of the length.
float Length(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}
}

TEST(VertexTransform, KernelsAndThePortableLoopWriteTheSameBytesForEveryLayoutTheKernelsTake)
{
    // 37 is 4 * 8 + 4 + 1, so a kernel that works in groups of eight or four is left with a
    // remainder as well.
    const size_t kCount = 37;
    int kernelLayouts = 0;
    for (int bits = 0; bits < 32; ++bits)
    {
        // For example, 13 is 8 + 4 + 1: normal, uv0 and uv1, a stride of 40. Bits 2, colour
        // without uv0, are skipped by KernelTakes, and so are bits 16, a tangent without a normal.
        const Layout layout = {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
        if (!layout.KernelTakes())
            continue;
        ++kernelLayouts;
        // One set of vertices and one matrix serve all three runs of this round, which is what
        // makes a comparison byte for byte possible.
        Vertices vertices(layout, kCount);
        const Matrix4x4f m = AnyMatrix();
        const std::vector<uint8_t> loop = vertices.Transform(m, true);
        const std::vector<uint8_t> dispatched = vertices.Transform(m, false);

        // The kernel itself, called as TransformVertices picks it.
        std::vector<uint8_t> kernel(loop.size(), kVertexGuard);
        // The tangent is asked for first because KernelTakes admits it just together with a
        // normal; testing the normal first would pick the table row without tangents.
        const int channels = layout.tangent ? kVertexPositionsNormalsTangents
                                            : (layout.normal ? kVertexPositionsNormals : kVertexPositions);
        // Counts the 4-byte words between normal and tangent: 0 for none, 2 for uv0, 3 with
        // colour, 4 with uv1, 5 with both. A single word does not occur, since colour needs uv0.
        const int words = (layout.color ? 1 : 0) + (layout.uv0 ? 2 : 0) + (layout.uv1 ? 2 : 0);
        const uint8_t* base = vertices.bytes.data();
        // The colour address is passed even without a colour, because it then marks where the uv
        // words begin. The tangent address is likewise computed for layouts that have no tangent.
        TransformVerticesStridedNEON[channels][words](base, base + vertices.bytes.size(), base + layout.ColorOffset(), &m,
                                                      kernel.data(), (int)layout.Stride(), base + layout.TangentOffset());

        const size_t written = layout.OutputSize() * kCount;
        // Checking the guard of loop is enough: the two comparisons below cover whole buffers of
        // the same size, so a stray write by the kernel or the dispatched run would make them
        // differ.
        EXPECT_TRUE(GuardIntact(loop, written)) << bits;
        EXPECT_EQ(kernel, loop) << "layout bits " << bits;
        EXPECT_EQ(dispatched, loop) << "layout bits " << bits;
    }
    // Position alone, with normal, with normal and tangent; each with no extra words or with
    // uv0 and any of colour and uv1.
    EXPECT_EQ(kernelLayouts, 15);
}

TEST(VertexTransform, PositionsAloneFromWiderVerticesComeOutAsThePortableLoopWritesThem)
{
    // The positions kernel takes eight or four vertices at a time: counts around those, from
    // vertices whose other bytes it must skip.
    for (size_t stride : {12u, 20u, 44u})
        for (size_t count : {1u, 3u, 4u, 5u, 8u, 11u, 12u, 19u})
        {
            // Of each vertex the first 12 bytes are the position. The strides leave 0, 8 and 32
            // bytes to skip.
            std::vector<uint8_t> source(stride * count);
            for (size_t i = 0; i + 4 <= source.size(); i += 4)
            {
                const float value = AnyFloat();
                std::memcpy(&source[i], &value, 4);
            }
            const Matrix4x4f m = AnyMatrix();
            // kernel is copied from loop while loop still holds nothing but guard bytes, so both
            // buffers start out equal and the comparison below takes in the guard as well.
            std::vector<uint8_t> loop(12 * count + 32, kVertexGuard), kernel(loop);
            const StrideIterator<Vector3f> positions(source.data(), stride);
            TransformVertices(positions, StrideIterator<Vector3f>(), StrideIterator<ColorRGBA32>(),
                              StrideIterator<Vector2f>(), StrideIterator<Vector2f>(), StrideIterator<Vector4f>(),
                              loop.data(), m, count, true);
            // Row kVertexPositions with 0 words has neither words nor tangents to fetch, hence the
            // null addresses for both.
            TransformVerticesStridedNEON[kVertexPositions][0](source.data(), source.data() + source.size(), nullptr,
                                                              &m, kernel.data(), (int)stride, nullptr);
            EXPECT_TRUE(GuardIntact(kernel, 12 * count)) << stride << " " << count;
            EXPECT_EQ(kernel, loop) << "stride " << stride << ", " << count << " vertices";
        }
}

TEST(VertexTransform, NormalsFollowTheRotationOnlyAndTheOtherChannelsAreCopied)
{
    // A rotation of 30 degrees about z, scaled by 2, moved by (1, 2, 3): the x axis is 2 long.
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    // The elements are stored column by column: 0 to 2 hold the x axis, here about (1.732, 1, 0),
    // and 12 to 14 the translation.
    Matrix4x4f m = {{2 * c, 2 * s, 0, 0, -2 * s, 2 * c, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}};
    const Layout layout = {true, true, true, true, true};
    // Run once with each value of the flag, so the geometry is checked for both ways through
    // TransformVertices.
    for (bool severalStreams : {false, true})
    {
        Vertices vertices(layout, 3);
        // Unit normals and tangents.
        for (size_t v = 0; v < 3; ++v)
        {
            uint8_t* vertex = vertices.bytes.data() + v * layout.Stride();
            // 0.36 + 0.64 = 1, so the normal has unit length and must still have it afterwards,
            // although the matrix doubles lengths.
            const float normal[3] = {0.6f, 0.0f, 0.8f};
            // The y axis turns into (-s, c, 0), about (-0.5, 0.866, 0). The -1 at the end is a
            // sign that has to pass through unchanged.
            const float tangent[4] = {0.0f, 1.0f, 0.0f, -1.0f};
            std::memcpy(vertex + layout.NormalOffset(), normal, sizeof(normal));
            std::memcpy(vertex + layout.TangentOffset(), tangent, sizeof(tangent));
        }
        const std::vector<uint8_t> out = vertices.Transform(m, severalStreams);
        for (size_t v = 0; v < 3; ++v)
        {
            const uint8_t* in = vertices.bytes.data() + v * layout.Stride();
            const uint8_t* written = out.data() + v * layout.OutputSize();
            float position[3], source[3], normal[3], tangent[4];
            std::memcpy(source, in, 12);
            std::memcpy(position, written, 12);
            // The tolerance grows with the value because the sources reach into the thousands,
            // where a fixed 1e-3 would be too strict for floats.
            EXPECT_NEAR(position[0], 2 * (c * source[0] - s * source[1]) + 1, 1e-3f * (1 + std::fabs(position[0])));
            EXPECT_NEAR(position[2], 2 * source[2] + 3, 1e-3f * (1 + std::fabs(position[2])));
            std::memcpy(normal, written + 12, 12);
            EXPECT_NEAR(Length(normal), 1.0f, 1e-6f);
            EXPECT_NEAR(normal[0], 0.6f * c, 1e-6f);
            EXPECT_NEAR(normal[2], 0.8f, 1e-6f);
            // Colour, uv0 and uv1 lie together at bytes 24 to 43: 4 + 8 + 8 = 20. The tangent
            // follows at 44.
            EXPECT_EQ(std::memcmp(written + 24, in + layout.ColorOffset(), 20), 0) << "colour, uv0 and uv1";
            std::memcpy(tangent, written + 44, 16);
            EXPECT_NEAR(Length(tangent), 1.0f, 1e-6f);
            EXPECT_NEAR(tangent[0], -s, 1e-6f);
            EXPECT_EQ(tangent[3], -1.0f);
        }
    }

    // An x axis of no length leaves the 3x3 part as it is.
    Matrix4x4f flat = {{0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1}};
    const float vertex[6] = {1, 1, 1, 0, 1, 0};
    float out[6];
    TransformVertices(StrideIterator<Vector3f>(vertex, 24), StrideIterator<Vector3f>(vertex + 3, 24),
                      StrideIterator<ColorRGBA32>(), StrideIterator<Vector2f>(), StrideIterator<Vector2f>(),
                      StrideIterator<Vector4f>(), out, flat, 1, false);
    // out[3] to out[5] hold the normal. The source normal (0, 1, 0) meets a y axis of length 3,
    // and since the zero x axis yields no scale to divide by, the 3 stays.
    EXPECT_EQ(out[4], 3.0f);
}

TEST(VertexTransform, ChannelsInSeveralStreamsAdvanceByTheirOwnStrides)
{
    // Positions packed, normals with a gap of 4 bytes, uv0 in a third buffer of stride 12.
    const size_t kCount = 5;
    std::vector<float> positions(kCount * 3), normals(kCount * 4), uvs(kCount * 3);
    for (std::vector<float>* data : {&positions, &normals, &uvs})
        for (float& value : *data)
            value = AnyFloat();
    const Matrix4x4f m = AnyMatrix();
    // Each vertex writes 3 + 3 + 2 = 8 floats. The four behind them hold -7, and the last check
    // looks at the first of these.
    std::vector<float> out(kCount * 8 + 4, -7.0f);
    TransformVertices(StrideIterator<Vector3f>(positions.data(), 12), StrideIterator<Vector3f>(normals.data(), 16),
                      StrideIterator<ColorRGBA32>(), StrideIterator<Vector2f>(uvs.data(), 12), StrideIterator<Vector2f>(),
                      StrideIterator<Vector4f>(), out.data(), m, kCount, true);

    // The factor comes from the library, so the normals below check how it is applied, not how it
    // is derived.
    const float scale = NormalTransformScale(m);
    for (size_t v = 0; v < kCount; ++v)
    {
        const float* p = &positions[v * 3];
        const float* n = &normals[v * 4];
        const float* o = &out[v * 8];
        for (int k = 0; k < 3; ++k)
        {
            // Row k of the product. For k = 1 it uses elements 1, 5 and 9 and the translation in
            // 13. The normal further down has no translation term.
            const float point = m.m_Data[k] * p[0] + m.m_Data[4 + k] * p[1] + m.m_Data[8 + k] * p[2] + m.m_Data[12 + k];
            EXPECT_NEAR(o[k], point, 1e-3f * (1 + std::fabs(point)));
            const float normal = (m.m_Data[k] * n[0] + m.m_Data[4 + k] * n[1] + m.m_Data[8 + k] * n[2]) * scale;
            EXPECT_NEAR(o[3 + k], normal, 1e-3f * (1 + std::fabs(normal)));
        }
        // uv0 advances by three floats, so vertex 1 reads elements 3 and 4. A stride taken from
        // the size of the channel, 8 bytes, would read element 2 instead.
        EXPECT_EQ(o[6], uvs[v * 3]);
        EXPECT_EQ(o[7], uvs[v * 3 + 1]);
    }
    EXPECT_EQ(out[kCount * 8], -7.0f);
}

TEST(VertexTransform, SpriteVerticesComeOutAt24_36And52Bytes)
{
    const size_t kCount = 3;
    // Five floats a vertex: three of position and two of uv, 20 bytes.
    std::vector<float> source(kCount * 5);
    for (float& value : source)
        value = AnyFloat();
    const Matrix4x4f m = AnyMatrix();
    const uint32_t color = 0xFF204080u;
    const struct
    {
        bool normal, tangent;
        // Position, colour and uv make 12 + 4 + 8 = 24 bytes, a normal adds 12 and a tangent 16. A
        // tangent asked for without a normal is left out, so the last case is back at 24.
        size_t size;
    } kCases[] = {{false, false, 24}, {true, false, 36}, {true, true, 52}, {false, true, 24}};
    for (const auto& c : kCases)
    {
        // One stray byte past the last whole vertex is not a vertex.
        std::vector<uint8_t> out(c.size * kCount + 64, kVertexGuard);
        TransformSpriteVertices(out.data(), source.data(), kCount * 20 + 1, m, color, c.normal, c.tangent);
        EXPECT_TRUE(GuardIntact(out, c.size * kCount)) << c.size;
        for (size_t v = 0; v < kCount; ++v)
        {
            const uint8_t* written = out.data() + v * c.size;
            const float* in = &source[v * 5];
            float position[3];
            std::memcpy(position, written, 12);
            for (int k = 0; k < 3; ++k)
            {
                const float expected = m.m_Data[k] * in[0] + m.m_Data[4 + k] * in[1] + m.m_Data[8 + k] * in[2] + m.m_Data[12 + k];
                EXPECT_NEAR(position[k], expected, 1e-3f * (1 + std::fabs(expected)));
            }
            written += 12;
            if (c.normal)
            {
                // The normal is the negated z axis of the matrix exactly as stored, without
                // scaling to unit length, so it can be compared byte for byte.
                const float normal[3] = {-m.m_Data[8], -m.m_Data[9], -m.m_Data[10]};
                EXPECT_EQ(std::memcmp(written, normal, 12), 0);
                written += 12;
            }
            EXPECT_EQ(std::memcmp(written, &color, 4), 0);
            EXPECT_EQ(std::memcmp(written + 4, in + 3, 8), 0);
            // Skips the 4 bytes of colour and 8 of uv to reach the tangent.
            written += 12;
            if (c.normal && c.tangent)
            {
                // The tangent is the x axis, again unscaled, with a sign of -1.
                const float tangent[4] = {m.m_Data[0], m.m_Data[1], m.m_Data[2], -1.0f};
                EXPECT_EQ(std::memcmp(written, tangent, 16), 0);
            }
        }
    }
}
