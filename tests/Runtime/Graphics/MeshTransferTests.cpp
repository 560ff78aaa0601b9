// The mesh's stored record: its layout raw and compressed, reading it back, copies in memory,
// the type tree, and records whose parts do not fit together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
// Walks a stored record field by field.
class RecordReader
{
public:
    // The reader keeps a reference and not a copy, so the array has to outlive it.
    explicit RecordReader(const dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}

    // The value starts at 0 and keeps that if the read would run past the end, because a failed
    // assertion in Copy leaves only Copy.
    uint32_t U32()
    {
        uint32_t value = 0;
        Copy(&value, 4);
        return value;
    }
    float F32()
    {
        float value = 0;
        Copy(&value, 4);
        return value;
    }
    uint8_t U8()
    {
        uint8_t value = 0;
        Copy(&value, 1);
        return value;
    }
    std::vector<uint8_t> Bytes(size_t count)
    {
        std::vector<uint8_t> bytes(count);
        Copy(bytes.data(), count);
        return bytes;
    }
    // Nothing is checked here. A skip that goes too far is noticed by the next read, or by AtEnd.
    void Skip(size_t count) { m_At += count; }
    // Rounds up to the next multiple of 4, counted from the start of the record: 6 becomes 9 and
    // then 8, while 8 becomes 11 and stays 8.
    void Align() { m_At = (m_At + 3) & ~(size_t)3; }
    size_t At() const { return m_At; }
    bool AtEnd() const { return m_At == m_Bytes.size(); }
    // A count, then that many elements of the size skipped.
    uint32_t SkipArray(size_t elementSize)
    {
        // The count is read before the skip, and no alignment follows; the caller aligns where
        // elements are smaller than four bytes.
        const uint32_t count = U32();
        Skip(count * elementSize);
        return count;
    }

private:
    void Copy(void* to, size_t count)
    {
        // ASSERT_LE returns from the function it stands in, which must return void. That is why
        // the reads go through this helper and not through assertions of their own. On failure the
        // position stays where it was.
        ASSERT_LE(m_At + count, m_Bytes.size());
        // The position can be any byte, so the value is copied out instead of being read through a
        // cast pointer.
        std::memcpy(to, m_Bytes.data() + m_At, count);
        m_At += count;
    }

    const dynamic_array<uint8_t>& m_Bytes;
    size_t m_At = 0;
};

// Name, sub-meshes, blend shapes without entries, bind poses, bone name hashes, root hash and
// the five setting bytes: what comes before the geometry.
void SkipToGeometry(RecordReader& record, uint8_t compression)
{
    // The argument is evaluated first, so the length has been read, and the position moved past
    // it, when the characters are skipped.
    record.Skip(record.U32());
    record.Align();
    record.SkipArray(44);
    // Each array is just a count of 0 here. A mesh with blend shapes fails these checks and throws
    // off every later read, so the tests with such a mesh do not use this helper.
    for (int array = 0; array < 4; ++array)
        EXPECT_EQ(record.U32(), 0u) << "blend-shape array " << array;
    record.SkipArray(64);
    record.SkipArray(4);
    record.U32();
    // The compression byte is followed by four more setting bytes. Five bytes do not fill a
    // multiple of four, so the alignment skips the padding after them.
    EXPECT_EQ(record.U8(), compression);
    record.Skip(4);
    record.Align();
}

// Fixture for tests that write a mesh to bytes, look at or damage them, and read them into a new
// mesh.
class MeshRecord : public MeshTest
{
protected:
    // A triangle of positions only.
    Mesh* Triangle()
    {
        Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0.5f}, {0.25f, 2, 0}});
        mesh->SetName("Triangle");
        // EXPECT is used because a function that returns a value cannot hold a gtest ASSERT.
        EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2}));
        mesh->RecalculateBounds();
        return mesh;
    }
    static dynamic_array<uint8_t> Write(Mesh& mesh, uint32_t flags = 0)
    {
        dynamic_array<uint8_t> bytes;
        WriteObjectToBuffer(mesh, bytes, flags);
        return bytes;
    }
    Mesh* Read(const dynamic_array<uint8_t>& bytes)
    {
        // The record goes into a mesh made just for it, and no after-load is run, so the tests see
        // what reading alone leaves behind.
        Mesh* mesh = NewMesh();
        ReadObjectFromBuffer(*mesh, bytes, 0);
        return mesh;
    }
    static std::vector<Vector3f> Positions(const Mesh& mesh)
    {
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.GetVertices(positions.data());
        return positions;
    }
    // Positions as their floats, for exact comparison.
    static std::vector<float> PositionFloats(const Mesh& mesh)
    {
        // Three floats per vertex, written through a cast pointer; this relies on Vector3f being
        // three floats without padding.
        std::vector<float> floats(mesh.GetVertexCount() * 3);
        mesh.GetVertices(reinterpret_cast<Vector3f*>(floats.data()));
        return floats;
    }
};

const TypeTree& Child(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name)
            return child;
    // A missing name is reported and the node itself is returned, so chained lookups carry on with
    // a valid reference and the test still fails.
    ADD_FAILURE() << "no child " << name;
    return node;
}
} // namespace

TEST_F(MeshRecord, ARawMeshStoresItsIndicesSkinAndVertexDataThenAnEmptyCompressedMesh)
{
    Mesh* mesh = Triangle();
    const dynamic_array<uint8_t> bytes = Write(*mesh);
    RecordReader record(bytes);
    SkipToGeometry(record, 0);

    // Three indices of two bytes each. The count is in bytes, and the six bytes are then padded to
    // eight.
    EXPECT_EQ(record.U32(), 6u);
    EXPECT_EQ(record.Bytes(6), (std::vector<uint8_t>{0, 0, 1, 0, 2, 0}));
    record.Align();
    EXPECT_EQ(record.U32(), 0u) << "skin";
    EXPECT_EQ(record.U32(), 1u) << "m_CurrentChannels";
    EXPECT_EQ(record.U32(), 3u) << "m_VertexCount";
    EXPECT_EQ(record.SkipArray(4), 6u) << "m_Channels";
    EXPECT_EQ(record.SkipArray(12), 4u) << "m_Streams";
    // Three vertices with three floats each: 3 * 12 = 36 bytes.
    EXPECT_EQ(record.U32(), 36u) << "m_DataSize";
    record.Skip(36);
    record.Align();

    // Five float vectors of 20 bytes and six integer vectors of 12, all empty.
    const std::vector<uint8_t> compressed = record.Bytes(5 * 20 + 6 * 12);
    EXPECT_TRUE(std::all_of(compressed.begin(), compressed.end(), [](uint8_t b) { return b == 0; }));
    Vector3f center;
    for (int axis = 0; axis < 3; ++axis)
        center[axis] = record.F32();
    ExpectVector(center, mesh->GetBounds().m_Center);
    // The 12 bytes are the extent of the bounds and the 4 are the usage flags. The record must end
    // right there.
    record.Skip(12 + 4);
    EXPECT_TRUE(record.AtEnd()) << record.At() << " of " << bytes.size();

    Mesh* read = Read(bytes);
    // Raw floats come back bit for bit, so exact equality is asked for here, unlike for the
    // compressed record.
    EXPECT_EQ(PositionFloats(*read), PositionFloats(*mesh));
    EXPECT_EQ(Triangles(*read), (std::vector<uint32_t>{0, 1, 2}));
    ExpectBox(read->GetBounds(), mesh->GetBounds().m_Center, mesh->GetBounds().m_Extent);
}

TEST_F(MeshRecord, ACompressedMeshStoresEmptyGeometryAndReadsItBackFromTheCompressedMesh)
{
    LogRecorder log;
    Mesh* mesh = Triangle();
    mesh->SetMeshCompression(1);
    dynamic_array<uint8_t> bytes = Write(*mesh);
    RecordReader record(bytes);
    SkipToGeometry(record, 1);
    EXPECT_EQ(record.U32(), 0u) << "index buffer";
    EXPECT_EQ(record.U32(), 0u) << "skin";
    EXPECT_EQ(record.U32(), 0u) << "m_CurrentChannels";
    EXPECT_EQ(record.U32(), 0u) << "m_VertexCount";
    // The channel and stream tables are stored at full size even without vertices: 6 * 4 = 24 and
    // 4 * 12 = 48 bytes, all zero.
    EXPECT_EQ(record.U32(), 6u);
    EXPECT_EQ(record.Bytes(24), std::vector<uint8_t>(24, 0));
    EXPECT_EQ(record.U32(), 4u);
    EXPECT_EQ(record.Bytes(48), std::vector<uint8_t>(48, 0));
    EXPECT_EQ(record.U32(), 0u) << "m_DataSize";
    record.Align();
    // "m_Vertices": 9 values of 20 bits in 23 bytes.
    EXPECT_EQ(record.U32(), 9u);
    // Skips the two floats that stand between the count and the packed bytes.
    record.Skip(8);
    EXPECT_EQ(record.U32(), 23u);
    record.Skip(23);
    record.Align();
    // The place of the bit size is remembered so that the same record can be damaged later in just
    // this one byte.
    const size_t bitSizeAt = record.At();
    EXPECT_EQ(record.U8(), 20u);

    Mesh* read = Read(bytes);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(read->GetMeshCompression(), 1);
    ASSERT_EQ(read->GetVertexCount(), 3u);
    EXPECT_EQ(read->GetAvailableChannels(), kPosition);
    EXPECT_EQ(Triangles(*read), (std::vector<uint32_t>{0, 1, 2}));
    const std::vector<Vector3f> original = Positions(*mesh);
    const std::vector<Vector3f> restored = Positions(*read);
    // The coordinates span at most 2, and 20 bits divide that into about a million steps. Twice
    // one step, about 0.0000038, is the error allowed.
    for (size_t v = 0; v < 3; ++v)
        ExpectVector(restored[v], original[v], 2.0f / (1 << 20) * 2);

    // A bit size past 32 in the compressed mesh refuses the whole record.
    bytes[bitSizeAt] = 40;
    Mesh* damaged = Read(bytes);
    EXPECT_EQ(log.CountContaining("Mesh 'Triangle' refused: its m_Vertices claims more values than its bits hold"), 1)
        << log.Texts();
    // The index data of the record was not touched, yet nothing of it is kept: a refusal leaves no
    // half-read mesh.
    EXPECT_EQ(damaged->GetVertexCount(), 0u);
    EXPECT_TRUE(damaged->GetIndexBuffer().empty());
}

TEST_F(MeshRecord, CopiesInMemoryKeepTheRawGeometryOfACompressedMesh)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {0.1234f, 3, -2}, {7, 0.5f, 0.001f}});
    ASSERT_TRUE(SetIndices(*mesh, {2, 1, 0}));
    mesh->SetMeshCompression(3);
    // The flag marks a copy that stays in memory. The stored compression byte is still 3, but the
    // geometry behind it is raw.
    const dynamic_array<uint8_t> inMemory = Write(*mesh, kTransferIgnoreHierarchyLinks);
    RecordReader record(inMemory);
    SkipToGeometry(record, 3);
    EXPECT_EQ(record.U32(), 6u) << "the index buffer goes raw";

    Mesh* copy = NewMesh();
    CopyObjectData(*mesh, *copy);
    EXPECT_EQ(copy->GetMeshCompression(), 3);
    // Exact equality: values such as 0.1234 must not pass through packing, which would round them.
    EXPECT_EQ(PositionFloats(*copy), PositionFloats(*mesh));
    EXPECT_EQ(Triangles(*copy), (std::vector<uint32_t>{2, 1, 0}));
}

TEST_F(MeshRecord, BindPosesAreStoredRowByRowAndChannelNamesAsStrings)
{
    Mesh* mesh = Triangle();
    Matrix4x4f pose;
    Matrix4x4SetTranslate(pose, Vector3f(1, 2, 3));
    mesh->GetBindPoses().push_back(pose);
    dynamic_array<uint8_t> bytes = Write(*mesh);
    RecordReader record(bytes);
    record.Skip(record.U32());
    record.Align();
    record.SkipArray(44);
    // Four blend-shape counts of four bytes, all 0 in this first record.
    record.Skip(16);
    ASSERT_EQ(record.U32(), 1u);
    // Row by row, the element at row r and column c lies at 4 * r + c. The translation is in
    // column 3, so its parts are found at 3, 7 and 11, and the corner at 15.
    float rows[16];
    for (float& value : rows)
        value = record.F32();
    EXPECT_EQ(rows[3], 1.0f) << "e03";
    EXPECT_EQ(rows[7], 2.0f) << "e13";
    EXPECT_EQ(rows[11], 3.0f) << "e23";
    EXPECT_EQ(rows[15], 1.0f) << "e33";

    BlendShapeData& shapes = mesh->GetBlendShapeData();
    shapes.vertices.push_back(BlendShapeVertex());
    // The parts are made to fit one another, since a record that does not fit is refused: one
    // vertex, one shape that uses it, one full weight, and one channel with one frame.
    shapes.shapes.push_back(MeshBlendShape{0, 1, true, false});
    MeshBlendShapeChannel channel;
    channel.name.AssignCString("smile", kMemGeometry);
    channel.nameHash = 0xABCD;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100);
    bytes = Write(*mesh);
    // The length 5, the five letters, three bytes of padding up to a multiple of four, and then
    // the name hash with its lowest byte first.
    const uint8_t stored[] = {5, 0, 0, 0, 's', 'm', 'i', 'l', 'e', 0, 0, 0, 0xCD, 0xAB, 0, 0};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(stored), std::end(stored)), bytes.end());

    LogRecorder log;
    Mesh* read = Read(bytes);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    ASSERT_EQ(read->GetBlendShapeData().channels.size(), 1u);
    EXPECT_STREQ(read->GetBlendShapeData().channels[0].name.c_str(), "smile");
    ASSERT_EQ(read->GetBindPoses().size(), 1u);
    EXPECT_EQ(read->GetBindPoses()[0].Get(1, 3), 2.0f);
}

TEST_F(MeshRecord, TheTypeTreeNamesTheFieldsInStoredOrder)
{
    Mesh* mesh = Triangle();
    TypeTree tree;
    BuildTypeTreeOfObject(*mesh, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Mesh");
    EXPECT_EQ(tree.m_Version, 8);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
    {
        names.push_back(child.m_Name.c_str());
        // The flag is expected on each direct child of the mesh, whatever its type.
        EXPECT_NE(child.m_MetaFlag & kHideInEditorMask, 0u) << child.m_Name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_SubMeshes", "m_Shapes", "m_BindPose", "m_BoneNameHashes",
                                               "m_RootBoneNameHash", "m_MeshCompression", "m_StreamCompression",
                                               "m_IsReadable", "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer",
                                               "m_Skin", "m_VertexData", "m_CompressedMesh", "m_LocalAABB",
                                               "m_MeshUsageFlags"}));
    // This is the last of the five single-byte settings, so the alignment flag sits here and pads
    // the record before the index buffer.
    EXPECT_NE(Child(tree, "m_KeepIndices").m_MetaFlag & kAlignBytesFlag, 0u);
    EXPECT_NE(Child(tree, "m_VertexData").m_MetaFlag & kAlignBytesFlag, 0u);
    // An array is a node called Array inside the field, and its element type is the child called
    // data.
    const TypeTree& subMesh = Child(Child(Child(tree, "m_SubMeshes"), "Array"), "data");
    EXPECT_EQ(subMesh.m_Type, "SubMesh");
    EXPECT_EQ(subMesh.m_Version, 2);
    // Vectors edited as one: the bounds' centre and extent, a blend-shape vertex's deltas.
    EXPECT_NE(Child(Child(tree, "m_LocalAABB"), "m_Extent").m_MetaFlag & kVectorLikeFlag, 0u);
    const TypeTree& delta = Child(Child(Child(Child(tree, "m_Shapes"), "vertices"), "Array"), "data");
    EXPECT_EQ(delta.m_Type, "BlendShapeVertex");
    EXPECT_NE(Child(delta, "tangent").m_MetaFlag & kVectorLikeFlag, 0u);
    // The index of a blend-shape vertex is a plain number, so it must not carry the flag its
    // vectors have.
    EXPECT_EQ(Child(delta, "index").m_MetaFlag & kVectorLikeFlag, 0u);
    const TypeTree& vertices = Child(Child(tree, "m_CompressedMesh"), "m_Vertices");
    EXPECT_EQ(vertices.m_Type, "PackedBitVector");
    // The two children more than in an integer vector such as m_Colors are the two floats that the
    // raw record test counts in its 20 bytes.
    EXPECT_EQ(vertices.m_Children.size(), 5u);
    EXPECT_EQ(Child(Child(tree, "m_CompressedMesh"), "m_Colors").m_Children.size(), 3u);
}

TEST_F(MeshRecord, RecordsWhosePartsDoNotFitAreRefusedAndLeftEmpty)
{
    struct Case
    {
        const char* name;
        // Changes the good triangle before it is written. The index buffer is addressed in bytes,
        // so setting byte 4 to 3 raises the third index from 2 to 3, one past the last vertex.
        std::function<void(Mesh&)> damage;
        const char* problem;
        // A compressed record stores the skin again for every vertex.
        bool compressedToo = true;
    } cases[] = {
        {"a sub-mesh past the index buffer", [](Mesh& m) { m.GetSubMeshes()[0].indexCount = 4; },
         "a sub-mesh's indices lie outside the index buffer"},
        {"a sub-mesh at an odd byte",
         [](Mesh& m) { m.GetSubMeshes().push_back(SubMesh{1, 0, kPrimitiveTriangles, 0, 0, {}}); },
         "a sub-mesh's indices lie outside the index buffer"},
        {"a vertex range past the vertices", [](Mesh& m) { m.GetSubMeshes()[0].vertexCount = 4; },
         "a sub-mesh's vertex range reaches past the vertices"},
        {"an index past the vertices", [](Mesh& m) { m.GetIndexBuffer()[4] = 3; }, "an index reaches past the vertices"},
        {"a skin of two on three vertices", [](Mesh& m) { m.GetSkin().resize_initialized(2, BoneInfluence()); },
         "its skin does not have one influence per vertex", false},
        {"a blend-shape vertex past the vertices",
         [](Mesh& m) {
             BlendShapeVertex vertex;
             // The triangle has vertices 0 to 2, so 3 is the first index that must be refused.
             vertex.index = 3;
             m.GetBlendShapeData().vertices.push_back(vertex);
         },
         "a blend-shape vertex names a vertex the mesh does not have"},
        {"a shape past the blend-shape vertices",
         [](Mesh& m) {
             m.GetBlendShapeData().shapes.push_back(MeshBlendShape{0, 1, false, false});
             // A full weight is added so that the number of weights is right and only the missing
             // blend-shape vertex is left to complain about.
             m.GetBlendShapeData().fullWeights.push_back(100);
         },
         "a blend shape names blend-shape vertices that do not exist"},
        {"a shape without its full weight",
         [](Mesh& m) { m.GetBlendShapeData().shapes.push_back(MeshBlendShape{0, 0, false, false}); },
         "the blend shapes do not have one full weight each"},
        {"a channel past the shapes",
         [](Mesh& m) {
             MeshBlendShapeChannel channel;
             channel.frameIndex = 0;
             // One frame starting at 0, while the mesh has no shapes at all.
             channel.frameCount = 1;
             m.GetBlendShapeData().channels.push_back(channel);
         },
         "a blend-shape channel names frames that do not exist"},
        {"a channel without frames",
         [](Mesh& m) {
             // A shape with its weight does exist here, so what is refused is the channel that
             // uses no frame.
             m.GetBlendShapeData().shapes.push_back(MeshBlendShape{0, 0, false, false});
             m.GetBlendShapeData().fullWeights.push_back(100);
             m.GetBlendShapeData().channels.push_back(MeshBlendShapeChannel());
         },
         "a blend-shape channel names frames that do not exist"},
        {"full weights that do not rise",
         [](Mesh& m) {
             BlendShapeData& shapes = m.GetBlendShapeData();
             shapes.shapes.resize_initialized(2, MeshBlendShape{0, 0, false, false});
             // Two equal weights are the smallest case that does not rise: 50 followed by 50 must
             // fail just as a falling pair would.
             shapes.fullWeights.push_back(50);
             shapes.fullWeights.push_back(50);
             MeshBlendShapeChannel channel;
             channel.frameCount = 2;
             shapes.channels.push_back(channel);
         },
         "the full weights of a blend-shape channel do not rise"},
    };
    for (int compression : {0, 2})
        for (const Case& c : cases)
        {
            if (compression != 0 && !c.compressedToo)
                continue;
            SCOPED_TRACE(::testing::Message() << c.name << " at compression " << compression);
            // A recorder for each case, so that the count of one message is not disturbed by the
            // cases before it.
            LogRecorder log;
            Mesh* mesh = Triangle();
            // A bind pose is added because it fits and would be read without complaint; finding
            // none afterwards shows that the refusal empties the good parts too.
            mesh->GetBindPoses().resize_initialized(1, Matrix4x4f());
            mesh->SetMeshCompression(compression);
            // The damage comes last, after the triangle is complete, so each case breaks just the
            // part it names.
            c.damage(*mesh);
            Mesh* read = Read(Write(*mesh));
            // The message carries the name Triangle, which the new mesh can only have from the
            // record itself.
            EXPECT_EQ(log.CountContaining(std::string("Mesh 'Triangle' refused: ") + c.problem), 1) << log.Texts();
            EXPECT_EQ(read->GetVertexCount(), 0u);
            EXPECT_TRUE(read->GetIndexBuffer().empty());
            // The refused mesh has the shape of a new one, with one empty sub-mesh and not none.
            ASSERT_EQ(read->GetSubMeshCount(), 1u);
            EXPECT_EQ(read->GetSubMesh(0).indexCount, 0u);
            EXPECT_TRUE(read->GetSkin().empty() && read->GetBindPoses().empty());
            EXPECT_TRUE(read->GetBlendShapeData().vertices.empty() && read->GetBlendShapeData().channels.empty());
            // The refused mesh loads as an empty one.
            read->AfterLoad(kAfterLoadFromDisk);
            EXPECT_TRUE(Triangles(*read).empty());
        }
}
