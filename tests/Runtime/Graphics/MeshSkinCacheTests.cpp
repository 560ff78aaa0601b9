// The skin caches: one- and two-bone influences, the largest bone index and the per-bone boxes,
// built once and dropped by the changes that date them; skins as a file may give them.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
// Makes a bind pose that only shifts, so each expected box below can be worked out by adding t to
// the vertices.
Matrix4x4f Translation(const Vector3f& t)
{
    Matrix4x4f matrix;
    Matrix4x4SetTranslate(matrix, t);
    return matrix;
}
} // namespace

// The cache for fewer bones cuts each influence to its first entries and scales the weights that
// remain back to a sum of 1.
TEST_F(MeshTest, FewerBonesKeepTheLeadingInfluencesRenormalised)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}});
    mesh->GetSkin().push_back(Influence({0.6f, 0.2f, 0.2f, 0}, {3, 5, 7, 0}));
    // Two leading weights of nothing: the first bone takes all, not a division by zero.
    mesh->GetSkin().push_back(Influence({0, 0, 1, 0}, {4, 6, 8, 0}));

    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    ASSERT_NE(two, nullptr);
    // 0.6 and 0.2 are kept and sum to 0.8, so they become 0.6 / 0.8 = 0.75 and 0.2 / 0.8 = 0.25.
    // Bone 7's 0.2 is dropped.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[0].boneIndex[0], 3);
    EXPECT_EQ(two[0].boneIndex[1], 5);
    EXPECT_EQ(two[1].weight[0], 1.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    EXPECT_EQ(two[1].boneIndex[0], 4);

    // The one-bone form holds no weights: it is a plain array with one bone index per vertex,
    // taken from the first entry.
    const int32_t* one = static_cast<const int32_t*>(mesh->GetBoneWeights(1));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one[0], 3);
    EXPECT_EQ(one[1], 4);
    // Four bones need no cache, since the call hands out the skin's own array. Three is not a
    // supported count and gives null.
    EXPECT_EQ(mesh->GetBoneWeights(4), mesh->GetSkin().data());
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
    // Built once.
    EXPECT_EQ(mesh->GetBoneWeights(2), two);
    EXPECT_EQ(mesh->GetBoneWeights(1), one);
}

TEST_F(MeshTest, TheLargestBoneIndexCountsInfluencesOfNoWeight)
{
    Mesh* mesh = NewMesh();
    // Without a skin: 0, and no influences for any bone count.
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
    for (int bones : {1, 2, 4})
        EXPECT_EQ(mesh->GetBoneWeights(bones), nullptr) << bones;

    Mesh* skinned = NewMesh();
    skinned->GetSkin().push_back(Influence({0.5f, 0.5f, 0, 0}, {0, 2, 9, 1}));
    skinned->GetSkin().push_back(Influence({1, 0, 0, 0}, {2, 0, 0, 0}));
    // Bone 9 has weight 0 in the first influence but still counts. By weighted bones alone the
    // answer would be 2.
    EXPECT_EQ(skinned->GetMaxBoneIndex(), 9);
    // Kept until dropped.
    skinned->GetSkin()[0].boneIndex[2] = 11;
    // Writing through GetSkin() does not mark the cache as stale, so the old 9 stays until
    // ClearSkinCaches() is called.
    EXPECT_EQ(skinned->GetMaxBoneIndex(), 9);
    skinned->ClearSkinCaches();
    EXPECT_EQ(skinned->GetMaxBoneIndex(), 11);
}

// Each vertex goes through the bind pose of every bone that has weight on it and grows that bone's
// box. The weight decides only whether the vertex counts, and does not scale its position.
TEST_F(MeshTest, BoneBoxesHoldTheVerticesEachBoneMovesInItsSpace)
{
    Mesh* mesh = MeshWithPositions({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
    mesh->GetSkin().push_back(Influence({1, 0, 0, 0}, {0, 0, 0, 0}));
    mesh->GetSkin().push_back(Influence({0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}));
    // Bone 7 has no bind pose (a file's skin): passed over.
    mesh->GetSkin().push_back(Influence({0.5f, 0, 0.5f, 0}, {1, 2, 7, 0}));
    mesh->GetBindPoses().push_back(Translation(Vector3f(0, 0, 5)));
    mesh->GetBindPoses().push_back(Translation(Vector3f(1, 1, 1)));
    mesh->GetBindPoses().push_back(Translation(Vector3f(0, 0, 0)));

    const dynamic_array<BoneBounds>& boxes = mesh->GetCachedBoneBounds();
    // There is one box per bind pose, so bone 7 in the skin adds none.
    ASSERT_EQ(boxes.size(), 3u);
    // Vertices 0 and 1 land at (1, 0, 5) and (0, 2, 5). Vertex 2 also names bone 0, with weight 0;
    // counting it would raise the maximum z to 8.
    ExpectVector(boxes[0].minimum, Vector3f(0, 0, 5));
    ExpectVector(boxes[0].maximum, Vector3f(1, 2, 5));
    // Vertices 1 and 2 shifted by (1, 1, 1) are (1, 3, 1) and (1, 1, 4).
    ExpectVector(boxes[1].minimum, Vector3f(1, 1, 1));
    ExpectVector(boxes[1].maximum, Vector3f(1, 3, 4));
    // A bone that moves nothing keeps the empty box.
    EXPECT_EQ(boxes[2].minimum.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(boxes[2].maximum.x, -std::numeric_limits<float>::infinity());

    // One vertex on bone 0 alone.
    Mesh* single = MeshWithPositions({{1, 0, 0}});
    single->GetSkin().push_back(Influence({1, 0, 0, 0}, {0, 0, 0, 0}));
    single->GetBindPoses().push_back(Translation(Vector3f(0, 0, 5)));
    ExpectVector(single->GetCachedBoneBounds()[0].minimum, Vector3f(1, 0, 5));
    ExpectVector(single->GetCachedBoneBounds()[0].maximum, Vector3f(1, 0, 5));
}

TEST_F(MeshTest, BlendShapeDeltasWidenTheBoneBoxes)
{
    Mesh* mesh = MeshWithPositions({{1, 0, 0}, {0, 1, 0}});
    mesh->GetSkin().push_back(Influence({1, 0, 0, 0}, {0, 0, 0, 0}));
    mesh->GetSkin().push_back(Influence({1, 0, 0, 0}, {1, 0, 0, 0}));
    mesh->GetBindPoses().push_back(Translation(Vector3f(0, 0, 0)));
    mesh->GetBindPoses().push_back(Translation(Vector3f(10, 0, 0)));
    BlendShapeVertex delta;
    delta.index = 0;
    delta.vertex = Vector3f(0, 3, 0);
    mesh->GetBlendShapeData().vertices.push_back(delta);
    delta.vertex = Vector3f(-2, 0, 0);
    mesh->GetBlendShapeData().vertices.push_back(delta);
    // Naming a vertex the mesh does not have.
    delta.index = 5;
    mesh->GetBlendShapeData().vertices.push_back(delta);

    const dynamic_array<BoneBounds>& boxes = mesh->GetCachedBoneBounds();
    // Vertex 0 rests at x = 1 and its deltas reach x = 1 - 2 = -1 and y = 0 + 3 = 3. The rest
    // position stays in the box as well.
    ExpectVector(boxes[0].minimum, Vector3f(-1, 0, 0));
    ExpectVector(boxes[0].maximum, Vector3f(1, 3, 0));
    // Vertex 1 has no delta, so bone 1's box is the single point (0, 1, 0) shifted by 10 in x.
    ExpectVector(boxes[1].minimum, Vector3f(10, 1, 0));
    ExpectVector(boxes[1].maximum, Vector3f(10, 1, 0));
}

TEST_F(MeshTest, MovingPositionsDropsTheBoneBoxesButNotTheInfluences)
{
    Mesh* mesh = MeshWithPositions({{1, 0, 0}}, kNormal);
    mesh->GetSkin().push_back(Influence({0.5f, 0.5f, 0, 0}, {0, 0, 0, 0}));
    mesh->GetBindPoses().push_back(Translation(Vector3f(0, 0, 0)));
    // Both influence caches must be built before the changes below, or there would be nothing to
    // find kept.
    const void* two = mesh->GetBoneWeights(2);
    const void* one = mesh->GetBoneWeights(1);
    ExpectVector(mesh->GetCachedBoneBounds()[0].maximum, Vector3f(1, 0, 0));

    // Normals alone keep the boxes.
    mesh->SetChannelsDirty(kNormal, false);
    EXPECT_EQ(mesh->GetCachedBoneBounds().size(), 1u);
    const float moved[4] = {4, 0, 0, 0};
    // This writes straight into the vertex data. The boxes follow only once SetChannelsDirty names
    // the position channel.
    SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, 0, moved);
    mesh->SetChannelsDirty(kPosition, false);
    ExpectVector(mesh->GetCachedBoneBounds()[0].maximum, Vector3f(4, 0, 0));
    // The influences were not rebuilt: changing the skin behind the cache shows it.
    mesh->GetSkin()[0].boneIndex[0] = 3;
    EXPECT_EQ(mesh->GetBoneWeights(2), two);
    EXPECT_EQ(static_cast<const BoneInfluence2*>(two)[0].boneIndex[0], 0);
    EXPECT_EQ(static_cast<const int32_t*>(one)[0], 0);
    // An after-load drops them all.
    mesh->AfterLoad(kAfterLoadInstantiate);
    // Fetched anew, because the pointers taken earlier belong to the dropped caches and must not
    // be read after the load.
    EXPECT_EQ(static_cast<const int32_t*>(mesh->GetBoneWeights(1))[0], 3);
}

TEST_F(MeshTest, LargeMeshesBuildTheirBoneBoxesInTemporaryMemory)
{
    // 2000 vertices take more than the stack's share.
    std::vector<Vector3f> positions;
    for (int i = 0; i < 2000; ++i)
        positions.emplace_back((float)i, 0, 0);
    Mesh* mesh = MeshWithPositions(positions);
    // Even vertices go to bone 0 and odd ones to bone 1, so the boxes end at 1998 and 1999 before
    // blend shapes.
    for (int i = 0; i < 2000; ++i)
        mesh->GetSkin().push_back(Influence({1, 0, 0, 0}, {i % 2, 0, 0, 0}));
    mesh->GetBindPoses().resize_initialized(2, Translation(Vector3f(0, 0, 0)));
    BlendShapeVertex delta;
    // The last vertex is odd, so its delta moves only bone 1's maximum, from 1999 to 2000.
    delta.index = 1999;
    delta.vertex = Vector3f(1, 0, 0);
    mesh->GetBlendShapeData().vertices.push_back(delta);
    const dynamic_array<BoneBounds>& boxes = mesh->GetCachedBoneBounds();
    ExpectVector(boxes[0].minimum, Vector3f(0, 0, 0));
    ExpectVector(boxes[0].maximum, Vector3f(1998, 0, 0));
    ExpectVector(boxes[1].minimum, Vector3f(1, 0, 0));
    ExpectVector(boxes[1].maximum, Vector3f(2000, 0, 0));
}
