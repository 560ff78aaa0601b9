// CPU skinning and blend shapes: the deformation of one job's vertices, the vectorised kernels
// against the scalar ones, and the vertex normals computed from triangles.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Graphics/BlendShapeDeformation.h"
#include "Runtime/Graphics/MeshSkin.h"
#include "Runtime/Graphics/SkinJob.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
enum Layout
{
    kPositions,
    kPositionsNormals,
    kPositionsNormalsTangents
};

int StrideOf(Layout layout)
{
    // Positions and normals take three floats each and a tangent takes four, its handedness last,
    // so the packed strides are 12, 12 + 12 = 24 and 24 + 16 = 40 bytes.
    return layout == kPositions ? 12 : layout == kPositionsNormals ? 24 : 40;
}

// A job over packed vertices of the layout, the destination filled with a marker.
struct JobFixture
{
    std::vector<float> source;
    std::vector<float> destination;
    // The job holds raw pointers into the two vectors above, so they must not be resized once the
    // constructor has run.
    SkinJob job = SkinJob::Zeroed();

    // A stride of 0 means packed. Any other stride must be a multiple of 4, because the buffers
    // are counted in floats and In and Out step by stride / 4.
    JobFixture(Layout layout, int vertexCount, int stride = 0)
    {
        const int bytes = stride != 0 ? stride : StrideOf(layout);
        source.assign((size_t)vertexCount * bytes / 4, 0.0f);
        destination.assign(source.size(), -7.0f);
        job.sourceVertices = source.data();
        job.destination = destination.data();
        job.vertexCount = vertexCount;
        job.sourceStride = job.destinationStride = bytes;
        job.hasNormals = layout != kPositions;
        job.hasTangents = layout == kPositionsNormalsTangents;
        // The offsets are those of the packed layout and are set even for layouts lacking the
        // attribute; hasNormals and hasTangents say whether they count.
        job.normalOffset = 12;
        job.tangentOffset = 24;
    }
    // This also runs for jobs that never allocated a block, so FreeMatrices has to accept one
    // without matrices.
    ~JobFixture() { job.FreeMatrices(); }
    float* In(int vertex) { return source.data() + (size_t)vertex * job.sourceStride / 4; }
    const float* Out(int vertex) const { return destination.data() + (size_t)vertex * job.destinationStride / 4; }
    void Bones(int count)
    {
        // The count must be set before AllocateMatrices, which sizes the block from it. Identity
        // matrices let a test overwrite only the bones it cares about.
        job.boneCount = count;
        job.AllocateMatrices();
        for (int i = 0; i < count; ++i)
            Matrix4x4SetIdentity(job.skinMatrices[i]);
    }
};

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    Matrix4x4SetTranslate(m, Vector3f(x, y, z));
    return m;
}
} // namespace

TEST(SkinJob, TwoBonesAtHalfWeightPutAVertexHalfwayAndCopyTheTangentHandedness)
{
    JobFixture f(kPositionsNormalsTangents, 1);
    const float vertex[10] = {1, 2, 3, 0, 1, 0, 1, 0, 0, -1};
    std::memcpy(f.In(0), vertex, sizeof(vertex));
    f.Bones(2);
    // With half weights, x is 0.5 * (1 + 10) + 0.5 * (2 * 1) = 6.5, which the expectation writes
    // as 1 * 1.5 + 5, and y is 0.5 * 2 + 0.5 * 22 = 12. The tangent ignores both translations and
    // is not renormalised, hence its length of 1.5.
    f.job.skinMatrices[0] = Translation(10, 0, 0);
    f.job.skinMatrices[1] = Translation(0, 20, 0);
    // The second bone also doubles x: the tangent (1, 0, 0) comes out (1.5, 0, 0), w untouched.
    f.job.skinMatrices[1].m_Data[0] = 2.0f;
    const BoneInfluence2 influence = {{0.5f, 0.5f}, {0, 1}};
    f.job.influences = &influence;
    f.job.bonesPerVertex = 2;
    RunSkinJob(f.job);
    EXPECT_EQ(std::vector<float>(f.Out(0), f.Out(0) + 10),
              (std::vector<float>{1 * 1.5f + 5, 2 + 10, 3, 0, 1, 0, 1.5f, 0, 0, -1}));
}

TEST(SkinJob, WithoutBonesOrBlendShapesTheSourceBytesAreCopied)
{
    // A stride of 20 with bytes no kernel knows: they travel unchanged.
    JobFixture f(kPositions, 3, 20);
    // Each float gets its own value, so a copy that shifted or dropped part of a vertex would
    // show.
    for (size_t i = 0; i < f.source.size(); ++i)
        f.source[i] = (float)i * 1.25f;
    RunSkinJob(f.job);
    EXPECT_EQ(f.destination, f.source);
}

TEST(SkinJob, VectorisedAndScalarKernelsWriteTheSameBytes)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    // 37 is not a multiple of 2, 4 or 8, so a kernel that handles vertices in such groups also has
    // a remainder to get right.
    const int kVertices = 37, kBones = 5;
    for (int bones : {1, 2, 4})
        for (Layout layout : {kPositions, kPositionsNormals, kPositionsNormalsTangents})
        {
            SCOPED_TRACE("bones " + std::to_string(bones) + ", stride " + std::to_string(StrideOf(layout)));
            JobFixture f(layout, kVertices);
            for (float& v : f.source)
                v = value(random);
            f.Bones(kBones);
            // All matrix entries are random and the weights below need not add up to one: the test
            // compares arithmetic, not plausible poses. The bone indices do stay within 0 to 4, as
            // an index past the matrices would read outside the block.
            for (int b = 0; b < kBones; ++b)
                for (float& e : f.job.skinMatrices[b].m_Data)
                    e = value(random);
            std::vector<uint32_t> one(kVertices);
            std::vector<BoneInfluence2> two(kVertices);
            std::vector<BoneInfluence> four(kVertices);
            for (int v = 0; v < kVertices; ++v)
            {
                one[v] = random() % kBones;
                for (int k = 0; k < 2; ++k)
                    two[v].weight[k] = value(random), two[v].boneIndex[k] = random() % kBones;
                for (int k = 0; k < 4; ++k)
                    four[v].weight[k] = value(random), four[v].boneIndex[k] = random() % kBones;
            }
            f.job.bonesPerVertex = bones;
            // The influences pointer is untyped, so bonesPerVertex alone tells the kernels how to
            // read it: plain indices for 1, BoneInfluence2 for 2, BoneInfluence for 4. The two
            // must be changed together.
            f.job.influences = bones == 1 ? (const void*)one.data() : bones == 2 ? (const void*)two.data() : four.data();
            // The packed layouts must be accepted here; a refusal ends the test, since there would
            // be no vectorised result to compare.
            ASSERT_TRUE(TrySkinVerticesNEON(f.job));
            const std::vector<float> vectorised = f.destination;
            // The marker is restored so that a scalar kernel that wrote nothing cannot pass on the
            // vectorised output still in the buffer.
            std::fill(f.destination.begin(), f.destination.end(), -7.0f);
            SkinVerticesScalar(f.job);
            // Comparing bytes is stricter than comparing floats: 0 and -0 are told apart, and so
            // is a difference in the last bit from another order of operations or rounding.
            EXPECT_EQ(std::memcmp(vectorised.data(), f.destination.data(), vectorised.size() * 4), 0);
            EXPECT_NE(f.destination[0], -7.0f) << "the kernels wrote something";
        }
}

TEST(SkinJob, LayoutsThatAreNotPackedGoToTheScalarKernels)
{
    struct Case
    {
        const char* what;
        Layout layout;
        int stride;
        int normalOffset;
    };
    // Packed positions and normals would have stride 24 with the normal at 12. The first case adds
    // 8 bytes after the normal, the second puts 4 before it, and the third places a 16-byte
    // tangent straight after the position.
    const Case cases[] = {{"a wider stride", kPositionsNormals, 32, 12},
                          {"the normal after a gap", kPositionsNormals, 28, 16},
                          {"tangents without normals", kPositions, 28, 12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        JobFixture f(c.layout, 2, c.stride);
        f.job.normalOffset = c.normalOffset;
        // Only the third case reads this offset; the other two have hasTangents off.
        f.job.tangentOffset = 12;
        if (c.layout == kPositions)
            f.job.hasTangents = 1;
        for (size_t i = 0; i < f.source.size(); ++i)
            f.source[i] = (float)(i + 1);
        f.Bones(1);
        // A translation tells positions from directions. In the 28-byte cases vertex 1 starts at
        // float 7, so its z of 10 becomes 110, while the gapped normal's z, float 13 with value
        // 14, must stay 14.
        f.job.skinMatrices[0] = Translation(0, 0, 100);
        const uint32_t bones[2] = {0, 0};
        f.job.influences = bones;
        f.job.bonesPerVertex = 1;
        // A false return is how the vectorised kernels decline a layout; RunSkinJob must then
        // still give the full result.
        EXPECT_FALSE(TrySkinVerticesNEON(f.job));
        RunSkinJob(f.job);
        EXPECT_EQ(f.Out(1)[2], f.In(1)[2] + 100) << "positions skinned";
        if (c.layout == kPositions)
            EXPECT_EQ(std::vector<float>(f.Out(1) + 3, f.Out(1) + 7), std::vector<float>(f.In(1) + 3, f.In(1) + 7))
                << "the tangents pass through";
        else
            EXPECT_EQ(f.Out(1)[c.normalOffset / 4 + 2], f.In(1)[c.normalOffset / 4 + 2]) << "normals are directions";
    }
}

TEST(SkinJob, RecordsTheKernelsCannotTakeAreReportedAndWriteNothing)
{
    LogRecorder log;
    JobFixture f(kPositions, 1);
    f.Bones(1);
    const uint32_t bone = 0;
    f.job.influences = &bone;
    // The influence layouts cover 1, 2 and 4 bones, so 3 has no kernel to go to.
    f.job.bonesPerVertex = 3;
    RunSkinJob(f.job);
    EXPECT_EQ(log.CountContaining("Skinning job refused: 3 bones per vertex"), 1) << log.Texts();
    f.job.bonesPerVertex = 1;
    f.job.destination = nullptr;
    RunSkinJob(f.job);
    EXPECT_EQ(log.CountContaining("Skinning job refused: no destination"), 1) << log.Texts();
    // This reads the fixture's own vector, which outlives the cleared job.destination, and shows
    // that the refused three-bone job left the marker in place.
    EXPECT_EQ(f.destination[0], -7.0f);
}

// Each influence layout is checked at every index: one bad index anywhere, past the bones or
// negative, refuses the whole job.
TEST(SkinJob, AnInfluenceNamingABoneOutsideTheMatricesRefusesTheJob)
{
    const int kVertices = 6, kBones = 3;
    for (int bones : {1, 2, 4})
        for (int32_t bad : {kBones, -1, 0})
        {
            SCOPED_TRACE("bones " + std::to_string(bones) + ", last index " + std::to_string(bad));
            LogRecorder log;
            JobFixture f(kPositions, kVertices);
            f.Bones(kBones);
            std::vector<uint32_t> one(kVertices, 1);
            std::vector<BoneInfluence2> two(kVertices);
            std::vector<BoneInfluence> four(kVertices);
            for (int v = 0; v < kVertices; ++v)
            {
                for (int k = 0; k < 2; ++k)
                    two[v].weight[k] = 0.5f, two[v].boneIndex[k] = k;
                // The modulo keeps the fourth slot in range: the indices are 0, 1, 2, 0.
                for (int k = 0; k < 4; ++k)
                    four[v].weight[k] = 0.25f, four[v].boneIndex[k] = k % kBones;
            }
            // The last slot of one vertex in the middle.
            one[3] = (uint32_t)bad;
            two[3].boneIndex[1] = bad;
            four[3].boneIndex[3] = bad;
            f.job.bonesPerVertex = bones;
            f.job.influences = bones == 1 ? (const void*)one.data() : bones == 2 ? (const void*)two.data() : four.data();
            RunSkinJob(f.job);
            const bool refused = bad != 0;
            EXPECT_EQ(log.CountContaining("an influence names a bone beyond its 3 bones"), refused ? 1 : 0)
                << log.Texts();
            // Vertex 0 comes before the bad influence on vertex 3, so a marker left here means the
            // check ran ahead of any skinning. An accepted job writes 0, from a zero source and
            // identity matrices.
            EXPECT_EQ(f.Out(0)[0] == -7.0f, refused);
        }
}

TEST(SkinJob, MatricesAndWeightsShareOneAlignedBlock)
{
    SkinJob job = SkinJob::Zeroed();
    job.boneCount = 3;
    job.activeBlendShapes = 2;
    job.AllocateMatrices();
    ASSERT_NE(job.matrixBlock, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(job.matrixBlock) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(job.skinMatrices), job.matrixBlock);
    // The weights start right behind the last matrix, so both counts must be final before the
    // allocation, and one FreeMatrices call releases both.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(job.blendWeights), job.matrixBlock + 3 * sizeof(Matrix4x4f));
    job.FreeMatrices();
    // Freeing also clears the pointers, which lets the same job be set up again, as happens next.
    EXPECT_EQ(job.matrixBlock, nullptr);
    EXPECT_EQ(job.blendWeights, nullptr);
    job.boneCount = 0;
    job.activeBlendShapes = 0;
    job.AllocateMatrices();
    EXPECT_EQ(job.matrixBlock, nullptr) << "nothing to hold";
}

TEST(CalculateVertexNormals, SumsFaceNormalsAndLeavesUnusedVerticesZero)
{
    // Two triangles in the z = 0 plane share vertices 0 and 2; vertex 4 is in none, and the
    // last triangle names a vertex the positions do not have.
    const float positions[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {5, 5, 5}};
    // Both good triangles wind the same way, giving +z: (1, 0, 0) x (0, 1, 0) = (0, 0, 1) for the
    // first. Index 9 is past the five positions, so the third triangle must be dropped.
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 1, 9};
    float normals[5][4];
    // Filling with large garbage values proves that the function clears the normals itself,
    // including those of vertices without a triangle.
    std::memset(normals, 0x7f, sizeof(normals));
    // Positions are 12 bytes apart and normals 16, so the two strides are independent. Vertices 0
    // and 2 collect two face normals yet are expected at length 1, so the sums are normalised.
    CalculateVertexNormals(positions, 12, triangles, 5, 3, normals, 16);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(std::vector<float>(normals[v], normals[v] + 3), (std::vector<float>{0, 0, 1})) << "vertex " << v;
    EXPECT_EQ(std::vector<float>(normals[4], normals[4] + 3), (std::vector<float>{0, 0, 0}));
}

// ---- Blend shapes ------------------------------------------------------------------------------

namespace
{
// Two vertices (positions and normals); each frame moves vertex 1 by a delta of its own.
struct BlendFixture
{
    BlendShapeData data;
    // The source stays all zero, so what a test reads from vertex 1 is the sum of the weighted
    // deltas, plus any bone movement.
    JobFixture f{kPositionsNormals, 2};
    std::vector<float> weights;
    // With none, the job has no bones.
    std::vector<Matrix4x4f> bones;
    std::vector<uint32_t> influences = {0, 0};

    // A channel with frames at these full weights; frame i moves x by 10^i and the normal's y
    // by the same when the frame has normals.
    void AddChannel(const char* name, const std::vector<float>& fullWeights, bool normals = true)
    {
        MeshBlendShapeChannel channel;
        channel.name.AssignCString(name, kMemGeometry);
        // This is a made-up number, not a hash of the name: the first channel gets 100, the second
        // 101.
        channel.nameHash = (uint32_t)data.channels.size() + 100;
        channel.frameIndex = (int32_t)data.shapes.size();
        channel.frameCount = (int32_t)fullWeights.size();
        data.channels.push_back(channel);
        for (size_t i = 0; i < fullWeights.size(); ++i)
        {
            // Powers of ten show which frames took part: 5.5 can be read as half of 1 plus half of
            // 10. A fourth frame would repeat 100, so channels here should have at most three.
            const float size = i == 0 ? 1.0f : i == 1 ? 10.0f : 100.0f;
            BlendShapeVertex delta;
            delta.index = 1;
            delta.vertex = Vector3f(size, 0, 0);
            delta.normal = Vector3f(0, size, 0);
            MeshBlendShape shape;
            shape.firstVertex = (uint32_t)data.vertices.size();
            shape.vertexCount = 1;
            shape.hasNormals = normals;
            data.vertices.push_back(delta);
            data.shapes.push_back(shape);
            data.fullWeights.push_back(fullWeights[i]);
        }
    }
    // Vertex 1 after the job: x and the normal's y.
    std::pair<float, float> Run()
    {
        f.job.blendShapeData = &data;
        // Both counts have to be in place before AllocateMatrices, and the weights and matrices
        // can be copied only after it, into the block it creates.
        f.job.activeBlendShapes = (int32_t)weights.size();
        f.job.boneCount = (int32_t)bones.size();
        f.job.bonesPerVertex = bones.empty() ? 0 : 1;
        f.job.influences = bones.empty() ? nullptr : influences.data();
        f.job.AllocateMatrices();
        std::memcpy(f.job.blendWeights, weights.data(), weights.size() * 4);
        if (!bones.empty())
            std::memcpy(f.job.skinMatrices, bones.data(), bones.size() * sizeof(Matrix4x4f));
        RunSkinJob(f.job);
        // The normal starts at byte 12, float 3, so its y is float 4.
        return {f.Out(1)[0], f.Out(1)[4]};
    }
};
} // namespace

TEST(BlendShapes, AWeightBlendsTheFramesAroundIt)
{
    struct Case
    {
        std::vector<float> fullWeights;
        float weight;
        // For weight 125 the result lies (125 - 100) / (150 - 100) = 0.5 of the way from the
        // second frame to the third: 0.5 * 10 + 0.5 * 100 = 55.
        float expectedX;
    };
    const Case cases[] = {
        {{100}, 50, 0.5f},        // half of the single frame
        {{100}, 150, 1},          // a single frame is capped at its whole
        {{50, 100}, 75, 5.5f},    // half of each frame
        {{50, 100}, 25, 0.5f},    // below the first frame: half of it alone
        {{50, 100}, 100, 10},     // at the last frame: that frame alone
        {{50, 100}, 400, 10},     // past the last frame: that frame whole
        {{50, 100, 150}, 125, 55}, // between the second and third
        {{100}, 0.00005f, 0},     // below the threshold: nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("weight " + std::to_string(c.weight) + " over " + std::to_string(c.fullWeights.size()) + " frames");
        BlendFixture b;
        b.AddChannel("smile", c.fullWeights);
        b.weights = {c.weight};
        EXPECT_NEAR(b.Run().first, c.expectedX, 1e-4f);
        EXPECT_EQ(b.f.Out(0)[0], 0.0f) << "vertex 0 is in no frame";
    }
}

TEST(BlendShapes, AFrameWithoutNormalsMovesPositionsOnlyAndBonesMoveTheBlendedVertices)
{
    BlendFixture b;
    b.AddChannel("flat", {100}, false);
    b.AddChannel("round", {100}, true);
    // The second channel has normals but weight 0, so a normal that moved would mean a delta was
    // applied where it should not be.
    b.weights = {100, 0};
    const std::pair<float, float> moved = b.Run();
    EXPECT_EQ(moved.first, 1.0f);
    EXPECT_EQ(moved.second, 0.0f) << "the frame has no normals";

    BlendFixture skinned;
    skinned.AddChannel("round", {100}, true);
    skinned.weights = {100};
    // The expected vertex combines both steps: x = 1 and the normal's y = 1 come from the blend
    // shape, z = 3 from the bone, whose translation leaves the normal alone.
    skinned.bones = {Translation(0, 0, 3)};
    skinned.Run();
    EXPECT_EQ(std::vector<float>(skinned.f.Out(1), skinned.f.Out(1) + 6), (std::vector<float>{1, 0, 3, 0, 1, 0}));
    EXPECT_EQ(skinned.f.In(1)[0], 0.0f) << "the source is never written";
}

TEST(BlendShapes, FramesAndDeltasOutsideTheDataArePassedOver)
{
    BlendFixture b;
    b.AddChannel("good", {100});
    b.AddChannel("bad range", {100});
    b.AddChannel("bad vertex", {100});
    // The channel starts at shape 1, so five frames would reach past the three shapes that exist.
    b.data.channels[1].frameCount = 5;
    // Each channel added one delta, so entry 2 belongs to the third channel. Index 2 is one past
    // the job's two vertices. Had all three channels counted, x would be 3.
    b.data.vertices[2].index = 2;
    b.weights = {100, 100, 100};
    EXPECT_EQ(b.Run().first, 1.0f) << "only the sound channel moved the vertex";
}

TEST(BlendShapes, ChannelsAreFoundByIndexNameAndHash)
{
    BlendFixture b;
    b.AddChannel("blink", {100});
    b.AddChannel("smile", {100});
    EXPECT_STREQ(b.data.GetChannelName(1), "smile");
    // An index outside the channels, on either side, gives an empty string rather than null, so
    // callers can use the result directly.
    EXPECT_STREQ(b.data.GetChannelName(-1), "");
    EXPECT_STREQ(b.data.GetChannelName(2), "");
    EXPECT_EQ(b.data.FindChannelByName("smile"), 1);
    // Name lookup is case sensitive, and both lookups report a miss as -1, since 0 is a valid
    // channel.
    EXPECT_EQ(b.data.FindChannelByName("Smile"), -1);
    EXPECT_EQ(b.data.FindChannelByNameHash(100), 0);
    EXPECT_EQ(b.data.FindChannelByNameHash(7), -1);
}
