// Compressed meshes: every channel, the skin in 31sts and the indices packed at each level and
// unpacked again, and compressed meshes from files that claim what their bytes do not hold.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Graphics/CompressedMesh.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
// The unpacker writes to a bare pointer, so the buffer is sized to the item count beforehand.
std::vector<uint32_t> Unpacked(const PackedIntVector& vector)
{
    std::vector<uint32_t> values(vector.m_NumItems);
    UnpackIntegers(vector, values.data());
    return values;
}

class CompressedMeshes : public MeshTest
{
protected:
    // Four vertices with every channel: normals and tangents pointing both ways.
    Mesh* FullMesh()
    {
        // The coordinates run from -2 to 3 over all axes together, a span of 5 that the position
        // tolerance below relies on.
        Mesh* mesh = MeshWithPositions({{-1, 0, 2}, {3, 0.5f, 0}, {0, -2, 1}, {1, 1, 1}},
                                       kNormal | kColor | kUV0 | kUV1 | kTangent);
        // The square root of one half keeps the slanted normals and tangents at unit length, which
        // rebuilding z from x and y needs.
        const float half = std::sqrt(0.5f);
        const Vector3f normals[] = {{0, 0, 1}, {0, 0, -1}, {half, 0, -half}, {0.6f, 0.8f, 0}};
        const Vector4f tangents[] = {{1, 0, 0, 1}, {0, half, half, -1}, {0, 0, -1, 1}, {half, -half, 0, -1}};
        const Vector2f uv0[] = {{0, 0}, {1, 0}, {0.5f, 1}, {0.25f, 0.75f}};
        // The second set reaches from -1 to 4 and so sets the range of 5 that both sets share when
        // packed.
        const Vector2f uv1[] = {{0, 2}, {-1, 0}, {0.125f, 1}, {4, 4}};
        const ColorRGBA32 colors[] = {{255, 0, 0, 255}, {1, 2, 3, 4}, {0, 0, 0, 0}, {10, 20, 30, 40}};
        mesh->SetNormals(normals, 4);
        mesh->SetTangents(tangents, 4);
        mesh->SetUV(0, uv0, 4);
        mesh->SetUV(1, uv1, 4);
        mesh->SetColors32(colors, 4);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a mesh.
        EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2, 2, 1, 3}));
        return mesh;
    }
    // Reads one channel as a flat float array, its components side by side, so that original and
    // restored can be compared value by value.
    static std::vector<float> Channel(const Mesh& mesh, ShaderChannel channel, int components)
    {
        std::vector<float> values(mesh.GetVertexCount() * components);
        GetVertexChannelRange(mesh.GetVertexData(), channel, 0, mesh.GetVertexCount(), components, values.data());
        return values;
    }
};
} // namespace

TEST_F(CompressedMeshes, EveryChannelComesBackWithinItsLevelsSteps)
{
    for (int level : {1, 2, 3})
    {
        SCOPED_TRACE(level);
        Mesh* mesh = FullMesh();
        CompressedMesh compressed;
        compressed.Compress(*mesh, level);
        // The bit sizes expected for levels 1 to 3, found by level - 1. Tangents use the same
        // sizes as normals.
        const int vertexBits[] = {20, 16, 10};
        const int uvBits[] = {16, 10, 8};
        const int normalBits[] = {8, 8, 6};
        EXPECT_EQ(compressed.m_Vertices.m_BitSize, vertexBits[level - 1]);
        EXPECT_EQ(compressed.m_Normals.m_BitSize, normalBits[level - 1]);
        EXPECT_EQ(compressed.m_Tangents.m_BitSize, normalBits[level - 1]);
        // Texture coordinates span 5: three bits more than the level's.
        EXPECT_EQ(compressed.m_UV.m_BitSize, uvBits[level - 1] + 3);
        // Four vertices with two sets of two coordinates each: both sets share one vector.
        EXPECT_EQ(compressed.m_UV.m_NumItems, 16u);
        // One bit per normal, set where z is above 0; a z of exactly 0, as in the fourth normal,
        // gives 0.
        EXPECT_EQ(Unpacked(compressed.m_NormalSigns), (std::vector<uint32_t>{1, 0, 0, 0}));
        // Two bits per tangent, z's sign and then w's. The second tangent has z above 0 and w -1,
        // giving 1, 0.
        EXPECT_EQ(Unpacked(compressed.m_TangentSigns), (std::vector<uint32_t>{0, 1, 1, 0, 0, 1, 0, 0}));
        EXPECT_TRUE(compressed.m_Weights.m_Data.empty() && compressed.m_BindPoses.m_NumItems == 0);

        Mesh* back = NewMesh();
        // Null means success; otherwise the return value is a text naming the problem.
        ASSERT_EQ(compressed.Decompress(*back), nullptr);
        ASSERT_EQ(back->GetVertexCount(), 4u);
        EXPECT_EQ(back->GetAvailableChannels(), kPosition | kNormal | kColor | kUV0 | kUV1 | kTangent);
        EXPECT_EQ(IndexBuffer(*back), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));

        // The tolerance for positions and texture coordinates is one whole step, the span of 5
        // divided by the largest packed value. At level 1, with 20 bits, that is 5 / 1048575.
        // Colours are kept as bytes and must match exactly.
        struct Expected
        {
            ShaderChannel channel;
            int components;
            float tolerance;
        } channels[] = {
            {kShaderChannelVertex, 3, 5.0f / ((1 << CompressedMesh::GetVertexBits(level)) - 1)},
            {kShaderChannelTexCoord0, 2, 5.0f / ((1 << compressed.m_UV.m_BitSize) - 1)},
            {kShaderChannelTexCoord1, 2, 5.0f / ((1 << compressed.m_UV.m_BitSize) - 1)},
            // x and y in steps over their range; z from what they leave, whose square root
            // magnifies their steps where z is near 0.
            {kShaderChannelNormal, 3, 0.1f},
            {kShaderChannelTangent, 4, 0.1f},
            {kShaderChannelColor, 4, 0.0f},
        };
        for (const Expected& e : channels)
        {
            SCOPED_TRACE(e.channel);
            // Both meshes are read back as floats through the same helper, so a packed colour is
            // compared in the same form on both sides.
            const std::vector<float> original = Channel(*mesh, e.channel, e.components);
            const std::vector<float> restored = Channel(*back, e.channel, e.components);
            for (size_t i = 0; i < original.size(); ++i)
                EXPECT_NEAR(restored[i], original[i], e.tolerance * 1.001f) << "value " << i;
        }
    }
}

TEST_F(CompressedMeshes, WeightsAreStoredIn31stsWithOnlyTheBonesTheyNeed)
{
    // Weights become whole 31sts rounded down, with the last one in use taking what is left: 0.6,
    // 0.3 and 0.1 give 18, 9 and 31 - 27 = 4. A list ends once it reaches 31. At most three are
    // stored; four quarters give 7, 7, 7 and the fourth is read as 31 - 21 = 10. Weights that are
    // all 0 come back as full weight on the first bone.
    struct Case
    {
        BoneInfluence influence;
        std::vector<uint32_t> weights;
        std::vector<uint32_t> bones;
        std::vector<float> decoded;
    } cases[] = {
        {Influence({0.5f, 0.5f, 0, 0}, {4, 9, 0, 0}), {15, 16}, {4, 9}, {15 / 31.0f, 16 / 31.0f, 0, 0}},
        {Influence({1, 0, 0, 0}, {7, 3, 3, 3}), {31}, {7}, {1, 0, 0, 0}},
        {Influence({0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}), {7, 7, 7}, {1, 2, 3, 4},
         {7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}},
        {Influence({0.6f, 0.3f, 0.1f, 0}, {5, 6, 7, 8}), {18, 9, 4}, {5, 6, 7}, {18 / 31.0f, 9 / 31.0f, 4 / 31.0f, 0}},
        {Influence({0, 0, 0, 0}, {2, 0, 0, 0}), {31}, {2}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        Mesh* mesh = MeshWithPositions({{0, 0, 0}});
        mesh->GetSkin().push_back(c.influence);
        CompressedMesh compressed;
        compressed.Compress(*mesh, 1);
        EXPECT_EQ(Unpacked(compressed.m_Weights), c.weights);
        // As many bones as weights when these add up to 31; when three weights fall short of it, a
        // fourth bone follows.
        EXPECT_EQ(Unpacked(compressed.m_BoneIndices), c.bones);

        Mesh* back = NewMesh();
        ASSERT_EQ(compressed.Decompress(*back), nullptr);
        ASSERT_EQ(back->GetSkin().size(), 1u);
        const BoneInfluence& influence = back->GetSkin()[0];
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(influence.weight[k], c.decoded[k]) << "slot " << k;
            // Slots without a stored bone come back as bone 0, so the unused 3s of the second case
            // are lost.
            EXPECT_EQ(influence.boneIndex[k], k < (int)c.bones.size() ? (int32_t)c.bones[k] : 0) << "slot " << k;
        }
    }
}

TEST_F(CompressedMeshes, SecondTextureCoordinatesAloneAreDroppedWithAnError)
{
    LogRecorder log;
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 1, 1}}, kUV1);
    CompressedMesh compressed;
    compressed.Compress(*mesh, 2);
    // The log must hold this message once; the compression itself still goes on and keeps the
    // positions.
    EXPECT_EQ(log.CountContaining("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 "
                                  "channel. UVs will be dropped."),
              1)
        << log.Texts();
    EXPECT_EQ(compressed.m_UV.m_NumItems, 0u);
    Mesh* back = NewMesh();
    ASSERT_EQ(compressed.Decompress(*back), nullptr);
    EXPECT_EQ(back->GetAvailableChannels(), kPosition);
    EXPECT_EQ(back->GetVertexCount(), 2u);
}

TEST_F(CompressedMeshes, VectorsClaimingMoreThanTheirBytesRefuseTheRecordUnchanged)
{
    Mesh* source = FullMesh();
    // One full weight on bone 1 for each vertex, so the bone index vector is not empty and can be
    // cut short below.
    source->GetSkin().resize_initialized(4, Influence({1, 0, 0, 0}, {1, 0, 0, 0}));
    CompressedMesh whole;
    whole.Compress(*source, 1);
    struct Case
    {
        const char* name;
        std::function<void(CompressedMesh&)> damage;
        const char* problem;
    } cases[] = {
        {"positions past their bytes", [](CompressedMesh& c) { c.m_Vertices.m_NumItems += 3; }, "m_Vertices"},
        {"a bit size above 32", [](CompressedMesh& c) { c.m_Triangles.m_BitSize = 33; }, "m_Triangles"},
        {"colours in no bits claiming millions",
         [](CompressedMesh& c) {
             // Items of zero bits need no bytes, so any count fits the data. A check of count
             // against bytes cannot catch this; the count itself has to be refused before memory
             // is reserved for it.
             c.m_Colors.m_BitSize = 0;
             c.m_Colors.m_NumItems = 3000000;
         },
         "m_Colors"},
        {"indices in no bits claiming millions",
         [](CompressedMesh& c) {
             // The same with the largest positive 32-bit signed number.
             c.m_Triangles.m_BitSize = 0;
             c.m_Triangles.m_NumItems = 0x7FFFFFFF;
         },
         "m_Triangles"},
        {"bone indices cut short", [](CompressedMesh& c) { c.m_BoneIndices.m_Data.resize(0); }, "m_BoneIndices"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh copy, so no damage carries over to the next.
        CompressedMesh damaged = whole;
        c.damage(damaged);
        // A mesh that already holds one vertex, to show that a refused record leaves its vertex
        // count and channels as they were.
        Mesh* mesh = MeshWithPositions({{5, 5, 5}});
        const char* problem = damaged.Decompress(*mesh);
        // ASSERT, because building a string from a null pointer on the next line would be
        // undefined.
        ASSERT_NE(problem, nullptr);
        EXPECT_NE(std::string(problem).find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(mesh->GetVertexCount(), 1u);
        EXPECT_EQ(mesh->GetAvailableChannels(), kPosition);
    }
}

TEST_F(CompressedMeshes, VectorsOfOtherCountsThanTheVerticesAreReadOnlyAsFarAsBoth)
{
    Mesh* source = FullMesh();
    // Every vertex stores the weights 15 and 16 and the bones 3 and 4, so there are eight bone
    // indices in all.
    source->GetSkin().resize_initialized(4, Influence({0.5f, 0.5f, 0, 0}, {3, 4, 0, 0}));
    CompressedMesh compressed;
    compressed.Compress(*source, 1);

    // Two vertices only, but normals, colours and weights for four; then no signs, and fewer
    // colours, texture coordinates and bone indices than vertices.
    compressed.m_Vertices.m_NumItems = 6;
    Mesh* fewer = NewMesh();
    ASSERT_EQ(compressed.Decompress(*fewer), nullptr);
    EXPECT_EQ(fewer->GetVertexCount(), 2u);
    // The skin is cut to the vertex count although weights for four vertices are present.
    EXPECT_EQ(fewer->GetSkin().size(), 2u);

    // Twelve values are four vertices again. The earlier change lowered only the count and left
    // the packed data, so it can be undone.
    compressed.m_Vertices.m_NumItems = 12;
    compressed.m_NormalSigns.m_NumItems = 0;
    compressed.m_Colors.m_NumItems = 1;
    // Enough for both bones of the first vertex and the first bone of the second.
    compressed.m_BoneIndices.m_NumItems = 3;
    compressed.m_UV.m_NumItems = 3;
    Mesh* partial = NewMesh();
    ASSERT_EQ(compressed.Decompress(*partial), nullptr);
    ASSERT_EQ(partial->GetVertexCount(), 4u);
    // Missing signs read as 0: the first normal's z turns negative.
    EXPECT_FLOAT_EQ(Values(*partial, kShaderChannelNormal, 0)[2], -1.0f);
    // Only the first vertex has a colour left; the others read as opaque white.
    EXPECT_EQ(Values(*partial, kShaderChannelColor, 3), (std::vector<float>{1, 1, 1, 1}));
    // Three values make one pair of texture coordinates and no second set.
    EXPECT_EQ(partial->GetAvailableChannels() & kUV1, 0u);
    // The second vertex had u = 1 in the source. Its lone third value makes no pair, so it reads
    // as 0.
    EXPECT_EQ(Values(*partial, kShaderChannelTexCoord0, 1)[0], 0.0f);
    // Bone indices run out in the second vertex: the missing ones read as bone 0.
    const dynamic_array<BoneInfluence>& skin = partial->GetSkin();
    ASSERT_EQ(skin.size(), 4u);
    EXPECT_EQ(skin[1].boneIndex[0], 3);
    EXPECT_EQ(skin[1].boneIndex[1], 0);
    EXPECT_EQ(skin[3].boneIndex[0], 0);
    // The weights were left whole, so the last vertex keeps its 16 / 31 even though its bones are
    // gone.
    EXPECT_FLOAT_EQ(skin[3].weight[1], 16 / 31.0f);
}
