// The mesh's vertex buffer on the recording device: when it is made, filled, refilled and
// deleted, what the mesh hands it, dynamic meshes and lost buffers, and non-readable meshes
// that drop their CPU copies after the upload.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
// The tests build small meshes, trigger uploads through GetSharedVBO, UploadToVBO or AfterLoad,
// and read the device's call log to learn what was created, filled or deleted. The log keeps
// growing, so a count covers the calls since the last Clear, and tests clear it just before the
// step they measure. Channel sets are bit masks, and a buffer's set is the union of what was asked
// of it. The recording buffer is also inspected directly, to compare its contents with the mesh.
// The last test needs no buffer and checks the index record alone.
class MeshVertexBuffer : public MeshTest
{
protected:
    // A triangle with the channels.
    Mesh* Triangle(uint32_t channels = kPosition)
    {
        // The mask adds to the positions: Triangle(kUV0) has kPosition | kUV0.
        Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, channels);
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // does not compile in a function that returns one.
        EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2}));
        return mesh;
    }
    int Count(const char* call) const { return device.GetCalls().Count(call); }
    // The channel table the last vertex upload handed the buffer.
    std::vector<ChannelInfo> UploadedChannels() const
    {
        auto uploads = device.GetCalls().Calls("VBO::UpdateVertexData");
        // EXPECT does not stop the function, so the check below keeps back() from being called on
        // an empty list.
        EXPECT_FALSE(uploads.empty());
        if (uploads.empty())
            return {};
        // Argument 1 of the recorded call is read as an array of kShaderChannelCount entries. The
        // returned vector is a copy and does not depend on the log.
        const ChannelInfo* channels = reinterpret_cast<const ChannelInfo*>(uploads.back().Bytes(1));
        return std::vector<ChannelInfo>(channels, channels + kShaderChannelCount);
    }
    // The cast is unchecked: it holds only for a non-null buffer made by the recording device.
    static RecordingVBO& Recorded(VBO* buffer) { return *static_cast<RecordingVBO*>(buffer); }
};

// Equal means read from the same place in the same way, which is how the tests recognise one
// channel standing in for another.
bool operator==(const ChannelInfo& a, const ChannelInfo& b)
{
    return a.stream == b.stream && a.offset == b.offset && a.format == b.format && a.dimension == b.dimension;
}
} // namespace

TEST_F(MeshVertexBuffer, AMeshWithoutIndicesHasNoBuffer)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(mesh->GetSharedVBO(kPosition), nullptr);
    EXPECT_EQ(Count("CreateVBO"), 0);

    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    // This request names no channel, yet the buffer ends up with kPosition, which only the earlier
    // request, the one that got no buffer, had named.
    VBO* buffer = mesh->GetSharedVBO(0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(mesh->GetVBOChannels(), kPosition);
    EXPECT_EQ(Recorded(buffer).GetIndices(), (std::vector<uint16_t>{0, 1, 2}));

    // Its indices gone, the buffer goes too.
    ASSERT_TRUE(SetIndices(*mesh, {}));
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
    // Cleared after the indices are gone, so the delete found below belongs to the next
    // GetSharedVBO and not to SetIndices.
    device.GetCalls().Clear();
    EXPECT_EQ(mesh->GetSharedVBO(kPosition), nullptr);
    auto deletes = device.GetCalls().Calls("DeleteVBO");
    ASSERT_EQ(deletes.size(), 1u);
    // Only the address is compared; the buffer is deleted by now and must not be dereferenced.
    EXPECT_EQ(deletes[0].Pointer(0), buffer);
    EXPECT_EQ(mesh->GetSharedVBO(kPosition), nullptr);
    // The log was not cleared in between, so a count still at 1 shows that the second request had
    // nothing left to delete.
    EXPECT_EQ(Count("DeleteVBO"), 1);
}

TEST_F(MeshVertexBuffer, UploadsCarryWhatChangedAndTheChannelsOnlyGrow)
{
    Mesh* mesh = Triangle(kNormal | kColor);
    device.GetCalls().Clear();
    VBO* buffer = mesh->GetSharedVBO(kPosition | kNormal);
    EXPECT_EQ(Count("CreateVBO"), 1);
    EXPECT_EQ(Count("VBO::UpdateVertexData"), 1);
    EXPECT_EQ(Count("VBO::UpdateIndexData"), 1);
    EXPECT_EQ(mesh->GetVBOChannels(), kPosition | kNormal);

    // A clean mesh uploads nothing; fewer channels are already there.
    device.GetCalls().Clear();
    EXPECT_EQ(mesh->GetSharedVBO(kNormal), buffer);
    EXPECT_EQ(mesh->GetSharedVBO(0), buffer);
    EXPECT_TRUE(device.GetCalls().Empty()) << device.GetCalls().ToString();

    // Colour later: the vertices again, for both channels, and not the indices.
    EXPECT_EQ(mesh->GetSharedVBO(kColor), buffer);
    // The log was found empty just above, so this count belongs to the colour request alone.
    EXPECT_EQ(Count("VBO::UpdateVertexData"), 1);
    EXPECT_EQ(Count("VBO::UpdateIndexData"), 0);
    EXPECT_EQ(mesh->GetVBOChannels(), kPosition | kNormal | kColor);
    EXPECT_EQ(mesh->GetSharedVBO(kNormal), buffer);
    EXPECT_EQ(mesh->GetVBOChannels(), kPosition | kNormal | kColor);

    // A change of indices uploads the indices alone, a change of vertices the vertices alone.
    device.GetCalls().Clear();
    ASSERT_TRUE(SetIndices(*mesh, {2, 1, 0}));
    mesh->GetSharedVBO(kNormal);
    // Comparing the whole list of names also rules out a CreateVBO or a vertex upload, which a
    // single count would miss.
    EXPECT_EQ(device.GetCalls().Names(), (std::vector<std::string>{"VBO::UpdateIndexData"}));
    EXPECT_EQ(Recorded(buffer).GetIndices(), (std::vector<uint16_t>{2, 1, 0}));
    device.GetCalls().Clear();
    // Marks the normals dirty without changing a value; with false as the second argument the
    // indices stay clean.
    mesh->SetChannelsDirty(kNormal, false);
    mesh->GetSharedVBO(kNormal);
    EXPECT_EQ(device.GetCalls().Names(), (std::vector<std::string>{"VBO::UpdateVertexData"}));
    EXPECT_FALSE(mesh->AreVerticesDirty() || mesh->AreIndicesDirty());
}

TEST_F(MeshVertexBuffer, AskingForColoursGivesTheMeshWhiteOnes)
{
    Mesh* mesh = Triangle(kUV0);
    const float uv[4] = {0.5f, 0.75f, 0, 0};
    // Only vertex 2 gets a distinct value, so a re-layout that mixed up vertices or offsets would
    // show.
    SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelTexCoord0, 2, uv);
    VBO* buffer = mesh->GetSharedVBO(kPosition | kColor);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(mesh->GetAvailableChannels(), kPosition | kColor | kUV0);
    for (uint32_t v = 0; v < 3; ++v)
        EXPECT_EQ(Values(*mesh, kShaderChannelColor, v), (std::vector<float>{1, 1, 1, 1}));
    // The other channels came through the re-layout.
    EXPECT_EQ(Values(*mesh, kShaderChannelTexCoord0, 2), (std::vector<float>{0.5f, 0.75f, 0, 0}));
    // Values gives four floats, so the position (1, 0, 0) comes back with a 0 behind it.
    EXPECT_EQ(Values(*mesh, kShaderChannelVertex, 1), (std::vector<float>{1, 0, 0, 0}));
    // The buffer got them.
    int stride = 0;
    // GetChannelData also sets stride, the bytes from one vertex's colour to the next. Colours are
    // four bytes here, so white is 255 where the mesh's values read as 1.
    const uint8_t* colours = Recorded(buffer).GetChannelData(kShaderChannelColor, stride);
    ASSERT_NE(colours, nullptr);
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(colours[v * stride + k], 255);
}

TEST_F(MeshVertexBuffer, SecondTextureCoordinatesReadTheFirstWhenTheMeshHasNone)
{
    Mesh* mesh = Triangle(kUV0);
    VBO* buffer = mesh->GetSharedVBO(kPosition | kUV1);
    std::vector<ChannelInfo> channels = UploadedChannels();
    EXPECT_TRUE(channels[kShaderChannelTexCoord1] == channels[kShaderChannelTexCoord0]);
    EXPECT_TRUE(Recorded(buffer).GetChannel(kShaderChannelTexCoord1) == mesh->GetVertexData().GetChannel(kShaderChannelTexCoord0));
    // kUV0 was not asked for, but it is in the buffer because uv1 reads its data.
    EXPECT_EQ(Recorded(buffer).GetStream(0).channelMask, kPosition | kUV0 | kUV1);
    // The mesh itself stays without uv1.
    EXPECT_EQ(mesh->GetAvailableChannels(), kPosition | kUV0);
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, kPosition | kUV0);

    // uv1 without uv0 gets no alias.
    Mesh* other = Triangle(kUV1);
    // UploadedChannels looks at the last vertex upload, which this call makes; without it the
    // table of the first mesh would be checked.
    other->GetSharedVBO(kPosition | kUV0);
    EXPECT_FALSE(UploadedChannels()[kShaderChannelTexCoord0].IsValid());
}

TEST_F(MeshVertexBuffer, AskingForMoreChannelsUploadsTheVerticesAgainWithAllOfThem)
{
    Mesh* mesh = Triangle(kNormal | kColor);
    device.GetCalls().Clear();
    mesh->GetSharedVBO(1);
    EXPECT_EQ(mesh->GetVBOChannels(), 1u);
    // The bit 4 is not covered by the 1 already there, so the vertices go up a second time and the
    // set becomes 1 | 4 = 5.
    mesh->GetSharedVBO(4);
    EXPECT_EQ(Count("VBO::UpdateVertexData"), 2);
    EXPECT_EQ(mesh->GetVBOChannels(), 5u);

    // A buffer the caller owns is filled without touching the mesh's own.
    RecordingVBO* own = static_cast<RecordingVBO*>(device.CreateVBO());
    device.GetCalls().Clear();
    EXPECT_TRUE(mesh->UploadToVBO(kPosition, *own));
    EXPECT_EQ(device.GetCalls().Names(), (std::vector<std::string>{"VBO::UpdateVertexData", "VBO::UpdateIndexData"}));
    EXPECT_EQ(own->GetVertexCount(), 3);
    EXPECT_EQ(mesh->GetVBOChannels(), 5u);
    // One vertex and no indices: UploadToVBO refuses such a mesh.
    Mesh* empty = MeshWithPositions({{0, 0, 0}});
    EXPECT_FALSE(empty->UploadToVBO(kPosition, *own));
    // The buffer came straight from the device and no mesh holds it, so the test deletes it
    // itself.
    device.DeleteVBO(own);
}

TEST_F(MeshVertexBuffer, NonReadableMeshesDropTheirCopiesAfterTheUploadAndKeepTheirBuffer)
{
    // All four combinations, since the two flags have to act independently of each other.
    struct Case
    {
        bool keepVertices;
        bool keepIndices;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "keep vertices " << c.keepVertices << ", keep indices " << c.keepIndices);
        Mesh* mesh = Triangle(kNormal);
        mesh->SetIsReadable(false);
        mesh->SetKeepVertices(c.keepVertices);
        mesh->SetKeepIndices(c.keepIndices);
        device.GetCalls().Clear();
        // The flags must be set before this call, which both uploads and drops the copies.
        mesh->AfterLoad(kAfterLoadFromDisk);

        EXPECT_EQ(Count("VBO::UpdateVertexData"), 1);
        ASSERT_EQ(Count("CreateVBO"), 1);
        // The log gives the new buffer's address, so the test need not call GetSharedVBO before it
        // checks the state that loading left. The log hands out const pointers, hence the
        // const_cast.
        VBO* buffer = static_cast<VBO*>(const_cast<void*>(device.GetCalls().Calls("CreateVBO")[0].Pointer(0)));
        // Without kept vertices the buffer was given colours for later shaders.
        EXPECT_EQ(UploadedChannels()[kShaderChannelColor].IsValid(), !c.keepVertices);
        EXPECT_EQ(mesh->GetVertexData().GetDataPtr() != nullptr, c.keepVertices);
        EXPECT_EQ(Recorded(buffer).GetVertexData() != nullptr, c.keepVertices);
        EXPECT_EQ(mesh->GetIndexBuffer().empty(), !c.keepIndices);
        // The layout stays readable.
        EXPECT_EQ(mesh->GetVertexCount(), 3u);
        // Masked, because a mesh that does not keep its vertices may have gained colours and an
        // exact comparison would fail.
        EXPECT_EQ(mesh->GetAvailableChannels() & (kPosition | kNormal), kPosition | kNormal);

        device.GetCalls().Clear();
        if (!c.keepVertices)
        {
            // Nothing to refill it from: the same buffer, unchanged, whatever is asked.
            mesh->SetChannelsDirty(kPosition, true);
            EXPECT_EQ(mesh->GetSharedVBO(kPosition | kUV0 | kTangent), buffer);
            EXPECT_TRUE(device.GetCalls().Empty()) << device.GetCalls().ToString();
        }
        else
            EXPECT_EQ(mesh->GetSharedVBO(kPosition), buffer);
    }

    // A readable mesh keeps everything; a skinned one is not uploaded here at all.
    Mesh* readable = Triangle();
    readable->AfterLoad(kAfterLoadFromDisk);
    EXPECT_NE(readable->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_FALSE(readable->GetIndexBuffer().empty());
    // The vertices are clean although the test never asked for the buffer: AfterLoad took care of
    // it.
    EXPECT_FALSE(readable->AreVerticesDirty());
    Mesh* skinned = Triangle();
    // One influence for each of the three vertices makes the mesh skinned.
    skinned->GetSkin().resize_initialized(3, BoneInfluence());
    skinned->SetIsReadable(false);
    device.GetCalls().Clear();
    skinned->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(Count("CreateVBO"), 0);
    // Not readable, yet the data stays, since no buffer has received it.
    EXPECT_NE(skinned->GetVertexData().GetDataPtr(), nullptr);
}

TEST_F(MeshVertexBuffer, DynamicMeshesUploadAgainWhenTheirBufferLostItsStorage)
{
    Mesh* mesh = Triangle();
    // Both settings come before the first request, so the buffer is created with them.
    mesh->MarkDynamic();
    mesh->SetHiddenFromRuntimeStats(true);
    VBO* buffer = mesh->GetSharedVBO(kPosition);
    EXPECT_EQ(buffer->GetVertexStreamMode(0), kStreamModeDynamic);
    EXPECT_TRUE(buffer->AreIndicesDynamic());
    EXPECT_TRUE(buffer->IsHiddenFromRuntimeStats());

    device.GetCalls().Clear();
    mesh->GetSharedVBO(kPosition);
    // Being dynamic alone causes no upload; the loss marked next is what does.
    EXPECT_EQ(Count("VBO::UpdateVertexData"), 0);
    buffer->MarkBuffersLost();
    mesh->GetSharedVBO(kPosition);
    EXPECT_EQ(Count("VBO::UpdateVertexData"), 1);
    EXPECT_EQ(Count("VBO::UpdateIndexData"), 0);

    // A mesh that is not dynamic waits for a change.
    Mesh* still = Triangle();
    // This first request fills the buffer and leaves the mesh clean, so the loss below is the only
    // thing that could cause an upload.
    VBO* stillBuffer = still->GetSharedVBO(kPosition);
    EXPECT_EQ(stillBuffer->GetVertexStreamMode(0), kStreamModeNoAccess);
    EXPECT_FALSE(stillBuffer->IsHiddenFromRuntimeStats());
    stillBuffer->MarkBuffersLost();
    device.GetCalls().Clear();
    still->GetSharedVBO(kPosition);
    EXPECT_EQ(Count("VBO::UpdateVertexData"), 0);
}

TEST_F(MeshVertexBuffer, TheIndexRecordNamesEveryTopology)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // The three submeshes must exist before SetIndices can address 0, 1 and 2.
    mesh->SetSubMeshCount(3, false);
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}, 0));
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2, 3}, 1, kPrimitiveQuads));
    ASSERT_TRUE(SetIndices(*mesh, {3}, 2, kPrimitivePoints));
    IndexBufferData record;
    mesh->GetIndexBufferData(record);
    // The submeshes' indices lie one after another: 3 for the triangle, 4 for the quad and 1 for
    // the point make 8, so the point's index is at position 7.
    EXPECT_EQ(record.count, 8);
    // One bit for each topology in use, at the position of its enum value.
    EXPECT_EQ(record.flags, (1u << kPrimitiveTriangles) | (1u << kPrimitiveQuads) | (1u << kPrimitivePoints));
    ASSERT_NE(record.indices, nullptr);
    EXPECT_EQ(record.indices[7], 3);
    mesh->SetSubMeshCount(0, false);
    // The same record is passed again, so its old pointer and count have to be overwritten when no
    // indices remain.
    mesh->GetIndexBufferData(record);
    EXPECT_EQ(record.indices, nullptr);
    EXPECT_EQ(record.count, 0);
}
