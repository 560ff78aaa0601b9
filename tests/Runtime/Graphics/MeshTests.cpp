// The mesh's life: what a new mesh holds, mesh ids, clearing, the choice of vertex layout,
// default channel values, the notices its users get, the copy with a transform, and the
// physics meshes it makes through the physics module.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Runtime/Graphics/MeshTestSupport.h"
#include "tests/Runtime/Graphics/MeshUsers.h"

// ---- Life ------------------------------------------------------------------------------------

TEST_F(MeshTest, ANewMeshHasOneEmptySubMeshAndNoIdUntilItsAfterLoad)
{
    // No after-load has run yet, so the values below are those that creation alone gives: one
    // sub-mesh with nothing in it, and 0 as the id of a mesh that has none.
    Mesh* mesh = NewMesh();
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(mesh->GetSubMesh(0).firstByte, 0u);
    EXPECT_EQ(mesh->GetSubMesh(0).topology, kPrimitiveTriangles);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
    EXPECT_TRUE(mesh->IsReadable());
    EXPECT_TRUE(mesh->AreVerticesDirty() && mesh->AreIndicesDirty());
    EXPECT_EQ(mesh->GetMeshID(), 0u);
    mesh->AfterLoad(kAfterLoadInstantiate);
    EXPECT_NE(mesh->GetMeshID(), 0u);
    // Without indices there is nothing to upload.
    EXPECT_EQ(device.GetCalls().Count("CreateVBO"), 0);
}

TEST_F(MeshTest, AMeshConstructedInPlaceLivesAsAMeshMadeByCode)
{
    // The caller owns the allocation. It is sized and aligned for a Mesh, and the label used here
    // is passed on to the constructor, which the mesh then reports as its own.
    void* memory = NewWithLabel(sizeof(Mesh), kMemBaseObject, 16, "", __LINE__);
    Mesh* mesh = Mesh::ConstructInPlace(memory, kMemBaseObject);
    ASSERT_EQ(static_cast<void*>(mesh), memory);
    EXPECT_EQ(mesh->GetMemoryLabel(), kMemBaseObject);
    // What the caller does after the construction, as creation by code does.
    Object::AssignInstanceIDForCreation(mesh, 0, kCreateObjectDefault);
    // Construction leaves the instance id, the reset and the after-load to the caller, in this
    // order. The mesh id checked below comes from the after-load, the instance id from the
    // assignment above.
    mesh->Reset();
    mesh->AfterLoad(kAfterLoadInstantiate);
    mesh->SetHideFlags(13);
    EXPECT_NE(mesh->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectByInstanceID(mesh->GetInstanceID()), mesh);
    EXPECT_TRUE(mesh->IsDerivedFrom(kClassMesh));
    EXPECT_NE(mesh->GetMeshID(), 0u);
    EXPECT_EQ(mesh->GetHideFlags(), 13);
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    SetPositions(*mesh, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    EXPECT_EQ(mesh->GetTotalIndexCount(), 3u);
    // The id is copied while the mesh still exists, because the lookup after the deletion needs it
    // and the mesh can no longer be asked.
    const InstanceID id = mesh->GetInstanceID();
    DeleteObject(mesh);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    // Null memory gives a null mesh instead of a construction at address zero.
    EXPECT_EQ(Mesh::ConstructInPlace(nullptr, kMemBaseObject), nullptr);
}

TEST_F(MeshTest, MeshIdsStartAtOneAndTheIdReleasedLastIsTakenFirst)
{
    // Every mesh earlier tests made is gone: the ids handed out from here on are those
    // released, then new ones. Once the highest id seen equals the number of live meshes,
    // the live ids must be exactly 1 to that number.
    std::vector<uint32_t> ids;
    std::vector<Mesh*> live;
    // Say the released ids come back as 3, 5, 1, 4, 2: the highest is 3 with one mesh, then 5 with
    // two, three and four, and the loop ends at the fifth mesh, when 5 equals the count. The test
    // for an empty list comes first because max_element has nothing to point at there. The cap of
    // 1000 ends the loop if the ids never close up, and the check after the sort then fails.
    while (live.size() < 1000 && (ids.empty() || *std::max_element(ids.begin(), ids.end()) != ids.size()))
    {
        live.push_back(NewMesh());
        live.back()->AfterLoad(kAfterLoadInstantiate);
        ids.push_back(live.back()->GetMeshID());
    }
    // Once sorted, place i must hold i + 1, so a gap, a duplicate or an id of 0 shows up at the
    // first place it disturbs.
    std::sort(ids.begin(), ids.end());
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ(ids[i], i + 1);

    // Creating both meshes takes no ids yet; the after-loads do, in the order they are called.
    Mesh* first = NewMesh();
    Mesh* second = NewMesh();
    first->AfterLoad(kAfterLoadInstantiate);
    second->AfterLoad(kAfterLoadInstantiate);
    // Both ids are kept in locals because the meshes are deleted before the comparison.
    const uint32_t firstID = first->GetMeshID();
    const uint32_t secondID = second->GetMeshID();
    EXPECT_NE(firstID, secondID);
    // The order of the two deletions decides what follows: the id of the second mesh is released
    // last, so the third mesh gets it, and the fourth gets the id of the first.
    DeleteMesh(first);
    DeleteMesh(second);
    Mesh* third = NewMesh();
    third->AfterLoad(kAfterLoadInstantiate);
    EXPECT_EQ(third->GetMeshID(), secondID);
    // A second after-load keeps the id.
    third->AfterLoad(kAfterLoadInstantiate);
    EXPECT_EQ(third->GetMeshID(), secondID);
    Mesh* fourth = NewMesh();
    fourth->AfterLoad(kAfterLoadInstantiate);
    EXPECT_EQ(fourth->GetMeshID(), firstID);
}

TEST_F(MeshTest, ClearEmptiesGeometryAndSkinButKeepsBindPosesAndBoneNames)
{
    for (bool keepLayout : {true, false})
    {
        SCOPED_TRACE(keepLayout ? "keeping the layout" : "dropping the layout");
        Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kUV0);
        ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
        // A second sub-mesh is added so that the count of one after the clear is a real change and
        // not just the count a new mesh starts with.
        mesh->SetSubMeshCount(2, false);
        // One influence for each of the three vertices, to match the vertex count. The two bind
        // poses and the one bone name hash that follow have sizes of their own, which must survive
        // the clear.
        mesh->GetSkin().resize_initialized(3, BoneInfluence());
        mesh->GetBindPoses().resize_initialized(2, Matrix4x4f());
        mesh->GetBoneNameHashes().push_back(77);
        mesh->GetBlendShapeData().vertices.push_back(BlendShapeVertex());
        mesh->GetBlendShapeData().channels.push_back(MeshBlendShapeChannel());
        // The weights have to be there before the clear; otherwise the null expected after it
        // would prove nothing.
        ASSERT_NE(mesh->GetBoneWeights(2), nullptr);

        mesh->Clear(keepLayout);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        // The bitwise or binds tighter than the conditional, so this reads as position and uv0
        // when the layout is kept, and 0 when it is not. A kept layout therefore goes on naming
        // its channels with no vertices behind them.
        EXPECT_EQ(mesh->GetAvailableChannels(), keepLayout ? kPosition | kUV0 : 0u);
        EXPECT_TRUE(mesh->GetVertexData().HasChannel(kShaderChannelTexCoord0) == keepLayout);
        // Clearing goes back to one empty sub-mesh, never to none, so sub-mesh 0 can still be
        // asked for afterwards.
        ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
        EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
        EXPECT_TRUE(mesh->GetIndexBuffer().empty());
        EXPECT_TRUE(mesh->GetSkin().empty());
        EXPECT_EQ(mesh->GetBoneWeights(2), nullptr);
        EXPECT_TRUE(mesh->GetBlendShapeData().vertices.empty() && mesh->GetBlendShapeData().channels.empty());
        EXPECT_EQ(mesh->GetBindPoses().size(), 2u);
        EXPECT_EQ(mesh->GetBoneNameHashes().size(), 1u);
        EXPECT_TRUE(mesh->AreVerticesDirty() && mesh->AreIndicesDirty());
    }
}

TEST_F(MeshTest, SkinOrBlendShapeChannelsChooseTheSkinnedStreams)
{
    // The layouts are compared by address: a mesh refers to one of the shared tables and does not
    // build its own.
    Mesh* plain = NewMesh();
    EXPECT_EQ(&plain->GetStreamLayout(), &DefaultStreamsLayout);

    Mesh* skinned = NewMesh();
    // A single influence is enough to choose the skinned streams, even while the mesh has no
    // vertices.
    skinned->GetSkin().resize_initialized(1, BoneInfluence());
    EXPECT_EQ(&skinned->GetStreamLayout(), &SkinnedStreamsLayout);
    SetPositions(*skinned, {{1, 2, 3}, {4, 5, 6}}, kNormal | kUV0);
    // Position and normal in stream 0, uv0 in stream 1; the skin follows the vertex count.
    EXPECT_EQ(skinned->GetVertexData().GetStream(0).channelMask, kPosition | kNormal);
    EXPECT_EQ(skinned->GetVertexData().GetStream(1).channelMask, kUV0);
    // The skin had one influence before the positions were set; the resize to two vertices brought
    // it to two, which keeps one influence per vertex.
    EXPECT_EQ(skinned->GetSkin().size(), 2u);

    Mesh* shaped = NewMesh();
    // It is the blend-shape channels that decide. The mesh has neither a skin nor any blend-shape
    // vertices here.
    shaped->GetBlendShapeData().channels.push_back(MeshBlendShapeChannel());
    EXPECT_EQ(&shaped->GetStreamLayout(), &SkinnedStreamsLayout);
    // Deltas alone do not.
    Mesh* deltas = NewMesh();
    deltas->GetBlendShapeData().vertices.push_back(BlendShapeVertex());
    EXPECT_EQ(&deltas->GetStreamLayout(), &DefaultStreamsLayout);
}

TEST_F(MeshTest, StreamCompressionNeedsHalfFloatVertices)
{
    // Compression 1 picks the half table and 2 the compact one, but only on a device with
    // half-float vertices; without them each value tried falls back to uncompressed. So does 7, a
    // value with no table of its own.
    struct Case
    {
        bool halfFloats;
        int compression;
        const VertexChannelsLayout* formats;
    } cases[] = {
        {false, 0, &ChannelFormatsUncompressed}, {false, 1, &ChannelFormatsUncompressed},
        {false, 2, &ChannelFormatsUncompressed}, {true, 0, &ChannelFormatsUncompressed},
        {true, 1, &ChannelFormatsHalf},          {true, 2, &ChannelFormatsCompact},
        {true, 7, &ChannelFormatsUncompressed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "half floats " << c.halfFloats << ", compression " << c.compression);
        // The capability is set before the mesh is made and filled, so that both the choice of
        // table and the layout of the vertices are made under it.
        gGraphicsCaps.hasVertexHalfFloat = c.halfFloats;
        Mesh* mesh = NewMesh();
        mesh->SetStreamCompression(c.compression);
        EXPECT_EQ(&mesh->GetChannelFormats(), c.formats);
        SetPositions(*mesh, {{1, 2, 3}}, kNormal | kUV0);
        // The check above is about the table the mesh names; this one is about the vertices, which
        // must really have been laid out by that table.
        EXPECT_TRUE(mesh->GetVertexData().ConformsToChannelsLayout(*c.formats));
    }
}

TEST_F(MeshTest, ResizingChangesTheLayoutOnlyWhenSomethingChanged)
{
    Mesh* mesh = MeshWithPositions({{1, 2, 3}, {4, 5, 6}});
    // The address of the block is remembered to tell a resize that does nothing from one that lays
    // the data out anew with equal contents.
    const uint8_t* block = mesh->GetVertexData().GetDataPtr();
    EXPECT_EQ(mesh->ResizeVertices(2, kPosition), 0u);
    EXPECT_EQ(mesh->GetVertexData().GetDataPtr(), block);
    // The result is the mask of channels the mesh did not have before. Position was there, so only
    // normal and colour are returned, and the caller knows which ones still need values.
    EXPECT_EQ(mesh->ResizeVertices(2, kPosition | kNormal | kColor), kNormal | kColor);
    // The new layout places the vertices differently, yet vertex 1 must still read as 4, 5, 6:
    // channels that stay are carried over.
    ExpectVector(mesh->GetVertexData().GetChannelIteratorVector3(kShaderChannelVertex).Load(1), Vector3f(4, 5, 6));
    // Dropping channels adds none, so the result is 0 although the layout does change.
    EXPECT_EQ(mesh->ResizeVertices(2, kPosition), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), kPosition);
    // A device that takes half floats: loaded floats are re-laid out as the mesh's table says.
    gGraphicsCaps.hasVertexHalfFloat = true;
    mesh->SetStreamCompression(1);
    mesh->ResizeVertices(2, kPosition | kUV0);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelTexCoord0).format, kChannelFormatFloat16);
}

TEST_F(MeshTest, AVertexCountWithoutChannelsIsTakenAsNoVertices)
{
    // Only a file can say so; a shader asking for colours would then have given every
    // claimed vertex one.
    Mesh* mesh = NewMesh();
    // The vertex data is resized directly, past the mesh's own ResizeVertices. With a channel mask
    // of 0 the count stands alone, with no channel behind it.
    mesh->GetVertexData().Resize(400000000, 0, DefaultStreamsLayout, ChannelFormatsUncompressed);
    ASSERT_EQ(mesh->GetVertexCount(), 400000000u);
    // The after-load is the step that corrects the count, so it has to run before the vertex data
    // is used for drawing.
    mesh->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetVertexData().GetDataSize(), 0u);
    VertexBufferData record;
    // Colour is asked for although the mesh has no such channel. With the count back at 0 the
    // record must be empty, so no default colours are made for vertices that do not exist.
    mesh->FillVertexBufferData(record, kPosition | kColor);
    EXPECT_EQ(record.vertexCount, 0);
    EXPECT_EQ(record.bufferSize, 0u);
}

TEST_F(MeshTest, DefaultChannelValuesCopyUV0IntoANewUV1)
{
    for (bool halfFloats : {false, true})
    {
        SCOPED_TRACE(halfFloats ? "half-float table" : "float table");
        gGraphicsCaps.hasVertexHalfFloat = halfFloats;
        Mesh* mesh = NewMesh();
        mesh->SetStreamCompression(halfFloats ? 1 : 0);
        SetPositions(*mesh, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, kUV0);
        for (uint32_t v = 0; v < 4; ++v)
        {
            // Vertex 3 gets 0.25 * 3 = 0.75 and 1.5 + 3 = 4.5. Quarters and halves of this size
            // are exact in half floats too, so both tables can be compared with plain equality.
            const float uv[4] = {0.25f * (float)v, 1.5f + (float)v, 0, 0};
            SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelTexCoord0, v, uv);
        }
        // Two more vertices and the other channels.
        const uint32_t added = mesh->ResizeVertices(6, kPosition | kNormal | kColor | kUV0 | kUV1 | kTangent);
        EXPECT_EQ(added, kNormal | kColor | kUV1 | kTangent);
        // The order of the two calls matters. The new vertices 4 and 5 must have their uv0 first,
        // because the second call copies uv0 into uv1 for all six vertices; the other way round,
        // those two would copy values not yet set.
        mesh->InitChannelsToDefault(4, 2, kPosition | kUV0);
        mesh->InitChannelsToDefault(0, 6, added);
        for (uint32_t v = 0; v < 6; ++v)
        {
            SCOPED_TRACE(v);
            EXPECT_EQ(Values(*mesh, kShaderChannelTexCoord1, v), Values(*mesh, kShaderChannelTexCoord0, v));
            EXPECT_EQ(Values(*mesh, kShaderChannelNormal, v), (std::vector<float>{0, 0, 0, 0}));
            EXPECT_EQ(Values(*mesh, kShaderChannelTangent, v), (std::vector<float>{0, 0, 0, 0}));
            // Colour is the exception among the defaults: it starts as opaque white, where normals
            // and tangents start as zeros.
            EXPECT_EQ(Values(*mesh, kShaderChannelColor, v), (std::vector<float>{1, 1, 1, 1}));
        }
        // Vertex 3 shows the copy of a uv0 that was written, vertex 5 the copy of one that was
        // itself only a default.
        EXPECT_EQ(Values(*mesh, kShaderChannelTexCoord1, 3), (std::vector<float>{0.75f, 4.5f, 0, 0}));
        EXPECT_EQ(Values(*mesh, kShaderChannelTexCoord1, 5), (std::vector<float>{0, 0, 0, 0}));
    }
    // Without uv0 a new uv1 is zero.
    Mesh* mesh = MeshWithPositions({{0, 0, 0}});
    mesh->ResizeVertices(1, kPosition | kUV1);
    mesh->InitChannelsToDefault(0, 1, kUV1);
    EXPECT_EQ(Values(*mesh, kShaderChannelTexCoord1, 0), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(MeshTest, TheCpuFenceIsWaitedOnOnceBeforeTheDataChanges)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Making the mesh may already have reached the device, so the record is emptied to count just
    // the waits that follow.
    device.GetCalls().Clear();
    // Two changes follow, the indices and the clear, and only one wait on 41 may be seen: a fence
    // already waited on is not waited on again.
    mesh->SetCurrentCPUFence(41);
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    mesh->Clear(true);
    auto waits = device.GetCalls().Calls("WaitOnCPUFence");
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].Int(0), 41);
}

// ---- Copy with a transform -------------------------------------------------------------------

TEST_F(MeshTest, ACopyWithATransformMovesPositionsAndTurnsNormalsAndTangents)
{
    Mesh* source = MeshWithPositions({{1, 1, 1}, {0, 2, 0}, {0, 0, 3}}, kNormal | kColor | kUV0 | kTangent);
    const float normal[4] = {1, 1, 0, 0};
    // The fourth component is -1 so that it can be told apart from a default or a recomputed
    // value; it has to come through the transform untouched.
    const float tangent[4] = {0, 0, 1, -1};
    const float uv[4] = {0.5f, 0.25f, 0, 0};
    const float red[4] = {1, 0, 0, 1};
    for (uint32_t v = 0; v < 3; ++v)
    {
        SetVertexChannelValues(source->GetVertexData(), kShaderChannelNormal, v, normal);
        SetVertexChannelValues(source->GetVertexData(), kShaderChannelTangent, v, tangent);
        SetVertexChannelValues(source->GetVertexData(), kShaderChannelTexCoord0, v, uv);
        SetVertexChannelValues(source->GetVertexData(), kShaderChannelColor, v, red);
    }
    ASSERT_TRUE(SetIndices(*source, {0, 1, 2}));
    source->RecalculateBounds();
    source->GetSkin().resize_initialized(3, BoneInfluence());
    source->GetBindPoses().resize_initialized(1, Matrix4x4f());

    // Twice as wide, moved up by 10; a degenerate z turns the tangent to nothing.
    Matrix4x4f matrix;
    Matrix4x4SetScale(matrix, Vector3f(2, 1, 0));
    // Row 1, column 3 is the translation along y. It is set after the scale because setting the
    // scale fills the matrix.
    matrix.Get(1, 3) = 10;
    // The copy is half-float: the values go through its own formats.
    gGraphicsCaps.hasVertexHalfFloat = true;
    Mesh* copy = NewMesh();
    copy->SetStreamCompression(1);
    copy->CopyTransformed(*source, matrix);

    ASSERT_EQ(copy->GetVertexCount(), 3u);
    EXPECT_EQ(copy->GetAvailableChannels(), source->GetAvailableChannels());
    // The point 1, 1, 1 becomes 2 * 1, 1 * 1 + 10 and 0 * 1, that is 2, 11, 0. The next one, 0, 2,
    // 0, becomes 0, 12, 0.
    EXPECT_EQ(Values(*copy, kShaderChannelVertex, 0), (std::vector<float>{2, 11, 0, 0}));
    EXPECT_EQ(Values(*copy, kShaderChannelVertex, 1), (std::vector<float>{0, 12, 0, 0}));
    // The inverse transpose of a singular matrix is all zeros: nothing is left of the normals.
    EXPECT_EQ(Values(*copy, kShaderChannelNormal, 0), (std::vector<float>{0, 0, 0, 0}));
    // The tangent points along z, which the matrix scales by 0, so its direction vanishes and
    // cannot be normalised; the sign in the fourth component stays.
    EXPECT_EQ(Values(*copy, kShaderChannelTangent, 0), (std::vector<float>{0, 0, 0, -1}));
    EXPECT_EQ(Values(*copy, kShaderChannelTexCoord0, 2), (std::vector<float>{0.5f, 0.25f, 0, 0}));
    EXPECT_EQ(Values(*copy, kShaderChannelColor, 2), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(IndexBuffer(*copy), IndexBuffer(*source));
    EXPECT_EQ(copy->GetSubMesh(0).indexCount, 3u);
    EXPECT_EQ(copy->GetSkin().size(), 3u);
    // The skin goes with the vertices, one influence each, but the bind poses stay behind with the
    // source.
    EXPECT_TRUE(copy->GetBindPoses().empty());
    // The box is the source's own and is not fitted to the moved positions: the source spans x
    // from 0 to 1, while vertex 0 of the copy lies at x = 2.
    ExpectBox(copy->GetBounds(), source->GetBounds().m_Center, source->GetBounds().m_Extent);

    // An invertible matrix: normals by the inverse transpose, normalised.
    Matrix4x4SetScale(matrix, Vector3f(2, 1, 1));
    // The copy already holds geometry from the first call, so this also shows that copying again
    // replaces what was there.
    copy->CopyTransformed(*source, matrix);
    const std::vector<float> turned = Values(*copy, kShaderChannelNormal, 0);
    // The inverse transpose of this scale is 0.5, 1, 1. It turns the normal 1, 1, 0 into 0.5, 1,
    // 0, whose length is about 1.118, which gives 0.4472 and 0.8944. The tolerance leaves room for
    // half-float rounding.
    EXPECT_NEAR(turned[0], 0.4472f, 1e-3f);
    EXPECT_NEAR(turned[1], 0.8944f, 1e-3f);
    EXPECT_EQ(Values(*copy, kShaderChannelTangent, 1), (std::vector<float>{0, 0, 1, -1}));
}

// ---- Users -----------------------------------------------------------------------------------

TEST_F(MeshUsers, ChangesReachEveryUserAlsoWhileOneLetsGoInItsHandler)
{
    Mesh* mesh = NewMesh();
    MeshUser* first = NewUser(*mesh);
    MeshUser* leaving = NewUser(*mesh);
    MeshUser* last = NewUser(*mesh);
    // The user in the middle leaves the mesh's list while the mesh is walking it. The walk must
    // still reach the user after it.
    leaving->letGoWhenModified = true;

    // The first argument is the mask of changed vertex channels, the second says whether the
    // indices changed. Either one alone is enough for a notice.
    mesh->SetChannelsDirty(kNormal, false);
    for (MeshUser* user : {first, leaving, last})
        EXPECT_EQ(user->heard, Heard{"OnDidModifyMesh"});
    EXPECT_EQ(leaving->mesh, nullptr);

    mesh->SetChannelsDirty(0, true);
    EXPECT_EQ(first->heard, (Heard{"OnDidModifyMesh", "OnDidModifyMesh"}));
    // Having let go during the first change, this user must not hear the second, while the other
    // two do.
    EXPECT_EQ(leaving->heard, Heard{"OnDidModifyMesh"});
    EXPECT_EQ(last->heard, (Heard{"OnDidModifyMesh", "OnDidModifyMesh"}));
}

TEST_F(MeshUsers, BoundsChangesAreToldToBothKindsOfUser)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    MeshUser* user = NewUser(*mesh);
    DrawingUser drawing;
    drawing.Take(*mesh);

    // Both ways of changing the bounds, computing them and setting them, send one notice each, so
    // each kind of user hears two.
    mesh->RecalculateBounds();
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(user->heard, (Heard{"OnDidModifyMeshBounds", "OnDidModifyMeshBounds"}));
    EXPECT_EQ(drawing.heard, (Heard{"changed", "changed"}));

    // Indices: the sub-mesh's bounds and the change; the producer that knows its bounds
    // gets only the change.
    user->heard.clear();
    drawing.heard.clear();
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    EXPECT_EQ(user->heard, (Heard{"OnDidModifyMeshBounds", "OnDidModifyMesh"}));
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}, 0, kPrimitiveTriangles, Mesh::kNoSubMeshBounds));
    EXPECT_EQ(user->heard, (Heard{"OnDidModifyMeshBounds", "OnDidModifyMesh", "OnDidModifyMesh"}));
    // Two calls of SetIndices, yet one notice: a drawing user hears of the bounds that the first
    // call changed, and not of the change of indices itself.
    EXPECT_EQ(drawing.heard, Heard{"changed"});
    // The drawing user lives on the stack of this test and the mesh goes on after it, so its node
    // is taken out of the mesh's list by hand.
    drawing.GetUserNode().RemoveFromList();
}

TEST_F(MeshUsers, CleanupTellsUsersTheMeshIsGoneAndTheyLetGo)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    mesh->AfterLoad(kAfterLoadInstantiate);
    // A shared buffer is made first, so that the deletion of the mesh has a device object to give
    // back.
    VBO* buffer = mesh->GetSharedVBO(kPosition);
    ASSERT_NE(buffer, nullptr);
    MeshUser* user = NewUser(*mesh);
    DrawingUser first;
    DrawingUser second;
    first.Take(*mesh);
    second.Take(*mesh);
    // The count is taken just before the deletion, so other buffers the device may hold do not
    // matter.
    const int buffers = device.GetLiveVBOCount();

    DeleteMesh(mesh);
    EXPECT_EQ(user->heard, Heard{"OnDidModifyMeshDelete"});
    EXPECT_EQ(user->mesh, nullptr);
    for (DrawingUser* drawing : {&first, &second})
    {
        EXPECT_EQ(drawing->heard, Heard{"deleted"});
        EXPECT_EQ(drawing->mesh, nullptr);
        // The mesh's cleanup must leave both nodes out of its list, so these users need no removal
        // by hand before they go out of scope.
        EXPECT_FALSE(drawing->GetUserNode().IsInList());
    }
    EXPECT_EQ(device.GetLiveVBOCount(), buffers - 1);
    auto deletes = device.GetCalls().Calls("DeleteVBO");
    ASSERT_EQ(deletes.size(), 1u);
    // The pointer is only compared with the recorded argument; the buffer it named is gone and
    // must not be followed.
    EXPECT_EQ(deletes[0].Pointer(0), buffer);
}

// ---- Physics meshes --------------------------------------------------------------------------

TEST_F(MeshTest, LoadedMeshesCookThePhysicsMeshesTheirUsageAsksFor)
{
    RecordingPhysics physics;
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetMeshUsageFlags(Mesh::kUsageTrianglePhysicsMesh | Mesh::kUsageConvexPhysicsMesh);
    // The threaded part of loading only cooks into streams, the triangle mesh first and then the
    // convex one. No physics mesh exists yet after it.
    mesh->AfterLoadThreaded();
    EXPECT_EQ(physics.calls, (Heard{"stream triangle", "stream convex"}));
    physics.calls.clear();
    // The second part turns each stream into a physics mesh and deletes the stream at once.
    // Nothing is cooked again, since the list holds no further stream call.
    mesh->AfterLoad(AfterLoadMode(kAfterLoadFromDisk | kAfterLoadThreaded));
    EXPECT_EQ(physics.calls, (Heard{"create triangle from #5", "delete #5", "create convex from #6", "delete #6"}));
    EXPECT_EQ(mesh->GetPhysicsShapes().triangleMesh, RecordingPhysics::Handle(1));
    EXPECT_EQ(mesh->GetPhysicsShapes().convexMesh, RecordingPhysics::Handle(2));
    EXPECT_FALSE(mesh->GetPhysicsShapes().dirty);
    // Made already: asking again cooks nothing.
    physics.calls.clear();
    EXPECT_EQ(mesh->GetTrianglePhysicsMesh(), RecordingPhysics::Handle(1));
    EXPECT_TRUE(physics.calls.empty());

    // An after-load that is not a load from a file dates them.
    mesh->AfterLoad(kAfterLoadInstantiate);
    EXPECT_TRUE(mesh->GetPhysicsShapes().dirty);

    // The meshes are marked dirty at this point but are still held, so the deletion must release
    // both. The physics module has to be alive for that, which is why the mesh is deleted inside
    // the test.
    DeleteMesh(mesh);
    EXPECT_EQ(physics.calls, (Heard{"release triangle #1", "release convex #2"}));
}

TEST_F(MeshTest, PhysicsMeshesAreMadeOnRequestAndDatedByPositionsAndIndices)
{
    RecordingPhysics physics;
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Nothing made yet: nothing to date.
    mesh->SetChannelsDirty(kPosition, false);
    EXPECT_FALSE(mesh->GetPhysicsShapes().dirty);

    // The convex mesh is asked for first, and the recorded calls follow that order: each request
    // cooks just the kind it names.
    EXPECT_EQ(mesh->GetConvexPhysicsMesh(), RecordingPhysics::Handle(4));
    EXPECT_EQ(mesh->GetTrianglePhysicsMesh(), RecordingPhysics::Handle(3));
    EXPECT_EQ(physics.calls, (Heard{"cook convex identity 0", "cook triangle identity 0"}));
    // Normals and uvs play no part in the physics shape, so changing them leaves the made meshes
    // valid, while a change of indices alone is enough to date them.
    mesh->SetChannelsDirty(kNormal | kUV0, false);
    EXPECT_FALSE(mesh->GetPhysicsShapes().dirty);
    mesh->SetChannelsDirty(0, true);
    EXPECT_TRUE(mesh->GetPhysicsShapes().dirty);

    // Failed cooking is asked again next time.
    Mesh* other = MeshWithPositions({{0, 0, 0}});
    // Failure is switched on after the first mesh has its shapes, so it touches only the requests
    // of the second mesh.
    physics.cookingFails = true;
    physics.calls.clear();
    EXPECT_EQ(other->GetTrianglePhysicsMesh(), nullptr);
    EXPECT_EQ(other->GetTrianglePhysicsMesh(), nullptr);
    EXPECT_EQ(physics.calls.size(), 2u);
}

TEST_F(MeshTest, AMeshLoadsWithoutAPhysicsModule)
{
    // The test means something only if no module from an earlier test is still registered.
    ASSERT_EQ(GetPhysicsModule(), nullptr);
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    mesh->SetMeshUsageFlags(Mesh::kUsageTrianglePhysicsMesh | Mesh::kUsageConvexPhysicsMesh);
    mesh->AfterLoadThreaded();
    mesh->AfterLoad(AfterLoadMode(kAfterLoadFromDisk | kAfterLoadThreaded));
    EXPECT_NE(mesh->GetMeshID(), 0u);
    // The rest of the after-load goes on without physics: the mesh gets its id and the indices are
    // uploaded once. The usage flags ask for both physics meshes, and both requests simply give
    // null.
    EXPECT_EQ(device.GetCalls().Count("VBO::UpdateIndexData"), 1);
    EXPECT_EQ(mesh->GetTrianglePhysicsMesh(), nullptr);
    EXPECT_EQ(mesh->GetConvexPhysicsMesh(), nullptr);
    EXPECT_FALSE(mesh->GetPhysicsShapes().HasPhysicsMesh());
}
