// The bulk matrix, vertex and skinning kernels against straightforward scalar arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/VertexKernels.h"

namespace
{
// An absolute bound. Inputs lie between -2 and 2, so an entry of a two-matrix product stays within
// 4 * 2 * 2 = 16 and one of a three-matrix product within 128, where float rounding is still well
// below this.
const float kTolerance = 1e-4f;
const uint8_t kGuard = 0xCD;

std::mt19937& Random()
{
    // One fixed-seed generator serves all the tests here and keeps its state between them, so the
    // values a test sees depend on the draws made before it. Running a test alone, or adding a
    // draw earlier, changes its inputs.
    static std::mt19937 random(7);
    return random;
}

float RandomFloat()
{
    return std::uniform_real_distribution<float>(-2.0f, 2.0f)(Random());
}

Matrix4x4f RandomMatrix()
{
    Matrix4x4f m;
    for (float& value : m.m_Data)
        value = RandomFloat();
    return m;
}

// Sums in double and rounds to float once per entry, so the reference adds almost no error of its
// own. The result is a separate matrix, so it can be computed from operands that a kernel later
// overwrites.
Matrix4x4f ReferenceProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += (double)a.Get(r, k) * b.Get(k, c);
            out.Get(r, c) = (float)sum;
        }
    return out;
}

void ExpectNear(const Matrix4x4f& actual, const Matrix4x4f& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m_Data[i], expected.m_Data[i], kTolerance) << i;
}

// M * (x, y, z, w) for w 1 (points) or 0 (directions).
void Reference(const Matrix4x4f& m, const float* v, float w, float* out)
{
    // Only three rows are computed: out[3] is left as it was, so callers comparing a tangent must
    // fill in its w themselves. With w 0 the translation column drops out.
    for (int r = 0; r < 3; ++r)
        out[r] = m.Get(r, 0) * v[0] + m.Get(r, 1) * v[1] + m.Get(r, 2) * v[2] + m.Get(r, 3) * w;
}

void ExpectFloats(const uint8_t* actual, const float* expected, int count, const char* what)
{
    // Holds the widest attribute, a tangent, so count must not exceed 4. The copy avoids reading
    // floats through a byte pointer.
    float values[4];
    std::memcpy(values, actual, count * sizeof(float));
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(values[i], expected[i], kTolerance) << what << " " << i;
}

// Room for the output and a guard band that must stay untouched.
struct Output
{
    std::vector<uint8_t> bytes;
    size_t size;
    // The band lies only after the output, so an overrun of up to 64 bytes shows up in
    // GuardIntact, while a write before the start does not.
    explicit Output(size_t outputSize) : bytes(outputSize + 64, kGuard), size(outputSize) {}
    uint8_t* data() { return bytes.data(); }
    bool GuardIntact() const
    {
        for (size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
};
}

TEST(MatrixKernels, ProductsMatchTheScalarReferenceAndMayWorkInPlace)
{
    Matrix4x4f a = RandomMatrix(), b = RandomMatrix(), base = RandomMatrix();
    Matrix4x4f expected = ReferenceProduct(a, b);
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    ExpectNear(out, expected);
    // Each call aliases the output with one operand, left first and then right, so each needs its
    // own copy. A kernel that stored a result before it had finished reading that operand would
    // fail here.
    Matrix4x4f inA = a, inB = b;
    MultiplyMatrices4x4(&inA, &b, &inA);
    ExpectNear(inA, expected);
    MultiplyMatrices4x4(&a, &inB, &inB);
    ExpectNear(inB, expected);

    // An odd count leaves a remainder for a loop that takes matrices in twos or fours.
    const int kCount = 5;
    std::vector<Matrix4x4f> left, right, products(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        left.push_back(RandomMatrix());
        right.push_back(RandomMatrix());
    }
    MultiplyMatrixArray4x4(left.data(), right.data(), products.data(), kCount);
    for (int i = 0; i < kCount; ++i)
        ExpectNear(products[i], ReferenceProduct(left[i], right[i]));
    // The skin matrices are built in place.
    std::vector<Matrix4x4f> skin = left;
    // skin is both the middle factor and the output, so left is kept unchanged for the expected
    // value, base * left[i] * right[i].
    MultiplyMatrixArrayWithBase(&base, skin.data(), right.data(), skin.data(), kCount);
    for (int i = 0; i < kCount; ++i)
        ExpectNear(skin[i], ReferenceProduct(ReferenceProduct(base, left[i]), right[i]));

    Matrix4x4f transposed = a;
    TransposeMatrix4x4(&transposed, &transposed);
    // Transposing only moves values, so equality is exact. The in-place call would break if an
    // entry were overwritten before its mirror had been read.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(transposed.Get(r, c), a.Get(c, r));
    Matrix4x4f copy;
    CopyMatrix4x4(&a, &copy);
    EXPECT_EQ(std::memcmp(copy.m_Data, a.m_Data, sizeof(a.m_Data)), 0);
}

TEST(VertexKernels, StridedTransformsWriteThePackedLayout)
{
    // Each 64-byte vertex has 12 bytes of position, 12 of normal, 20 for up to five extra words,
    // 16 of tangent and 4 that no channel uses.
    const int kVertices = 3;
    const int kStride = 64;
    // position at 0, normal at 12, extra words at 24, tangent at 44.
    std::vector<uint8_t> source(kVertices * kStride);
    for (size_t i = 0; i < source.size() / 4; ++i)
    {
        float value = RandomFloat();
        std::memcpy(&source[i * 4], &value, 4);
    }
    Matrix4x4f m = RandomMatrix();
    // Normals and tangents by the 3x3 part over the length of the x axis.
    Matrix4x4f normalMatrix = m;
    // Only the x column sets the scale, and it divides all three columns. The matrix is random, so
    // its other axes have other lengths and the expected normals are not unit vectors in general.
    const float axisLength = std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
    for (int i = 0; i < 12; ++i)
        normalMatrix.m_Data[i] /= axisLength;
    EXPECT_NEAR(NormalTransformScale(m), 1.0f / axisLength, 1e-6f);
    Matrix4x4f tiny = m;
    // The x axis is now about 8.7e-7 long. The scale must fall back to exactly 1 rather than the
    // reciprocal, which would be over a million.
    tiny.m_Data[0] = tiny.m_Data[1] = tiny.m_Data[2] = 0.0000005f;
    EXPECT_EQ(NormalTransformScale(tiny), 1.0f);
    for (int channels = 0; channels < kVertexChannelSetCount; ++channels)
        for (int words = 0; words <= 5; ++words)
        {
            // Output is packed as position, normal, extra words, tangent, whatever the source
            // stride. With channels 2 and five words that is 12 + 12 + 20 + 16 = 60 bytes; with
            // channels 0 and no words it is 12.
            int vertexSize = 12 + (channels >= 1 ? 12 : 0) + words * 4 + (channels == 2 ? 16 : 0);
            Output out(kVertices * vertexSize);
            // The end pointer is a whole stride past the last vertex, while the extra words and
            // the tangent are passed as pointers into the first vertex.
            TransformVerticesStridedNEON[channels][words](source.data(), source.data() + kVertices * kStride, source.data() + 24, &m,
                                                          out.data(), kStride, source.data() + 44);
            EXPECT_TRUE(out.GuardIntact()) << channels << " " << words;
            for (int v = 0; v < kVertices; ++v)
            {
                const uint8_t* in = &source[v * kStride];
                const uint8_t* written = out.data() + v * vertexSize;
                // Gathers the scattered source into position at 0, normal at 3 and tangent at 6,
                // with the tangent's w at 9.
                float vertex[10], expected[4];
                std::memcpy(vertex, in, 24);
                std::memcpy(vertex + 6, in + 44, 16);
                Reference(m, vertex, 1.0f, expected);
                ExpectFloats(written, expected, 3, "position");
                written += 12;
                if (channels >= 1)
                {
                    Reference(normalMatrix, vertex + 3, 0.0f, expected);
                    ExpectFloats(written, expected, 3, "normal");
                    written += 12;
                }
                // The extra words are copied rather than transformed, so they must match bit for
                // bit. With no words the comparison covers zero bytes and passes.
                EXPECT_EQ(std::memcmp(written, in + 24, words * 4), 0);
                written += words * 4;
                if (channels == 2)
                {
                    Reference(normalMatrix, vertex + 6, 0.0f, expected);
                    expected[3] = vertex[9];
                    ExpectFloats(written, expected, 4, "tangent");
                }
            }
        }
}

TEST(VertexKernels, SpriteTransformsShareNormalTangentAndColour)
{
    const int kVertices = 4;
    // Five floats per vertex: a position, then u and v. Normal, tangent and colour are not in the
    // source.
    std::vector<float> source(kVertices * 5);
    for (float& value : source)
        value = RandomFloat();
    Matrix4x4f m = RandomMatrix();
    const uint32_t color = 0x11223344u;
    // Position, colour and uv take 12 + 4 + 8 = 24 bytes; a normal adds 12 and a tangent 16.
    const int sizes[] = {24, 36, 52};
    for (int channels = 0; channels < kVertexChannelSetCount; ++channels)
    {
        Output out(kVertices * sizes[channels]);
        TransformVerticesNEON[channels](source.data(), source.data() + source.size(), &m, out.data(), color);
        EXPECT_TRUE(out.GuardIntact()) << channels;
        for (int v = 0; v < kVertices; ++v)
        {
            const uint8_t* written = out.data() + v * sizes[channels];
            float expected[4];
            Reference(m, &source[v * 5], 1.0f, expected);
            ExpectFloats(written, expected, 3, "position");
            written += 12;
            if (channels >= 1)
            {
                // The normal is the negated z column and the tangent below is the x column with w
                // -1. Both are taken without the axis-length division of the strided kernels, and
                // are the same for every vertex.
                float normal[3] = {-m.Get(0, 2), -m.Get(1, 2), -m.Get(2, 2)};
                ExpectFloats(written, normal, 3, "normal");
                written += 12;
            }
            // Colour sits between the normal and the uv, and is compared as an integer because it
            // must pass through unchanged.
            uint32_t writtenColor;
            std::memcpy(&writtenColor, written, 4);
            EXPECT_EQ(writtenColor, color);
            ExpectFloats(written + 4, &source[v * 5 + 3], 2, "uv");
            written += 12;
            if (channels == 2)
            {
                float tangent[4] = {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), -1.0f};
                ExpectFloats(written, tangent, 4, "tangent");
            }
        }
    }
}

TEST(VertexKernels, SkinningBlendsTheBoneMatricesAsWeighted)
{
    const int kVertices = 5;
    const int kBones = 6;
    std::vector<Matrix4x4f> bones;
    for (int i = 0; i < kBones; ++i)
        bones.push_back(RandomMatrix());
    std::vector<float> vertices(kVertices * 10);
    for (float& value : vertices)
        value = RandomFloat();
    std::vector<uint32_t> one;
    std::vector<SkinningInfluence2> two;
    std::vector<SkinningInfluence4> four;
    for (int v = 0; v < kVertices; ++v)
    {
        one.push_back((uint32_t)(v % kBones));
        two.push_back({{0.3f, 0.7f}, {(uint32_t)(v % kBones), (uint32_t)((v + 2) % kBones)}});
        // Bones may repeat within one vertex and their weights must then add up: vertex 0 gets
        // bones 0, 1, 2, 1, so bone 1 counts 0.2 + 0.4 = 0.6.
        four.push_back({{0.1f, 0.2f, 0.3f, 0.4f}, {(uint32_t)v % kBones, 1u, 2u, (uint32_t)(v + 1) % kBones}});
    }
    // The influence types differ in size, so they go through untyped pointers. The order must
    // match the first index of SkinVerticesNEON: one, two, then four bones.
    const void* influences[3] = {one.data(), two.data(), four.data()};
    const int sizes[] = {12, 24, 40};

    for (int boneCount = 0; boneCount < 3; ++boneCount)
        for (int channels = 0; channels < kVertexChannelSetCount; ++channels)
        {
            int size = sizes[channels];
            // The source packed in the routine's layout.
            std::vector<uint8_t> source(kVertices * size);
            // Each layout is a prefix of the ten-float vertex, so copying the first 12, 24 or 40
            // bytes is enough.
            for (int v = 0; v < kVertices; ++v)
                std::memcpy(&source[v * size], &vertices[v * 10], size);
            Output out(kVertices * size);
            SkinVerticesNEON[boneCount][channels](bones.data(), source.data(), source.data() + source.size(), influences[boneCount],
                                                  out.data());
            EXPECT_TRUE(out.GuardIntact()) << boneCount << " " << channels;
            for (int v = 0; v < kVertices; ++v)
            {
                // Starts at zero because add accumulates. Blending the matrices first and
                // transforming once equals the weighted sum of the per-bone results.
                Matrix4x4f blended = {};
                auto add = [&](float weight, uint32_t index) {
                    for (int i = 0; i < 16; ++i)
                        blended.m_Data[i] += weight * bones[index].m_Data[i];
                };
                if (boneCount == 0)
                    add(1.0f, one[v]);
                else if (boneCount == 1)
                    for (int k = 0; k < 2; ++k)
                        add(two[v].weight[k], two[v].boneIndex[k]);
                else
                    for (int k = 0; k < 4; ++k)
                        add(four[v].weight[k], four[v].boneIndex[k]);
                const float* vertex = &vertices[v * 10];
                const uint8_t* written = out.data() + v * size;
                float expected[4];
                Reference(blended, vertex, 1.0f, expected);
                ExpectFloats(written, expected, 3, "position");
                if (channels >= 1)
                {
                    // Normals and tangents use the same blended matrix as positions, only with w
                    // 0, and are not rescaled afterwards.
                    Reference(blended, vertex + 3, 0.0f, expected);
                    ExpectFloats(written + 12, expected, 3, "normal");
                }
                if (channels == 2)
                {
                    Reference(blended, vertex + 6, 0.0f, expected);
                    expected[3] = vertex[9];
                    ExpectFloats(written + 24, expected, 4, "tangent");
                }
            }
        }
}

TEST(VertexKernels, TwoIdenticalBonesScaleTheOneBoneResultByTheirWeights)
{
    Matrix4x4f bone = RandomMatrix();
    float vertex[10];
    for (float& value : vertex)
        value = RandomFloat();
    uint32_t index = 0;
    float single[10];
    SkinVerticesNEON[kSkinOneBone][kVertexPositionsNormalsTangents](&bone, vertex, vertex + 10, &index, single);

    // The second pair sums to 0.8, which shows that weights are applied as given and not
    // normalised: 0.3 * M + 0.5 * M = 0.8 * M, translation included, so position, normal and
    // tangent all shrink alike.
    struct Case
    {
        float weights[2];
        float factor;
    } cases[] = {{{0.5f, 0.5f}, 1.0f}, {{0.3f, 0.5f}, 0.8f}};
    for (const Case& c : cases)
    {
        // Both indices are 0 because the bone array holds a single matrix.
        SkinningInfluence2 influence = {{c.weights[0], c.weights[1]}, {0, 0}};
        float blended[10];
        SkinVerticesNEON[kSkinTwoBones][kVertexPositionsNormalsTangents](&bone, vertex, vertex + 10, &influence, blended);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(blended[i], single[i] * c.factor, kTolerance) << i;
        // The tangent's w passes through.
        EXPECT_EQ(blended[9], vertex[9]);
    }
}
