// Blobs: structures laid out in one block with self-relative offsets, read back by
// following the offsets from a copy elsewhere in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/Transfer/BlobWriter.h"

namespace
{
// A small structure graph in memory, as the animation runtime keeps its state.
struct Leaf
{
    float values[3];
};
struct Node
{
    uint32_t count;
    Leaf* leaves;
    int16_t tag;
    Node* next;
};
struct Root
{
    uint32_t a;
    uint8_t b;
    double c;
    Node* node;
    Node* nothing;
    uint16_t tail;
};

// Sizes in the running program's layout, where an offset field takes 16 bytes.
constexpr size_t kRootSize = 64;   // 50 rounded up to 16
// The count is at 0, the leaves offset at 8 to 24, the tag at 24 and the next offset at 32 to 48.
// sizeof(Node) can't be used, because a pointer in memory is narrower than an offset field.
// ReadNodeAt relies on these positions.
constexpr size_t kNodeSize = 48;

// The blob transfer of the test structures.
class TestBlobTransfer
{
public:
    explicit TestBlobTransfer(BlobWriter& writer) : m_Writer(writer) {}

    void Transfer(const Root& root)
    {
        // The calls follow the order of the fields, since each value lands at the next aligned
        // position of the open block: a at 0, b at 4, c at 8, the two offsets at 16 and 32, tail
        // at 48.
        Value(root.a);
        Value(root.b);
        Value(root.c);
        // The body runs only for a pointer that isn't null, so the dereference inside it is never
        // reached for an empty field.
        Pointer(root.node, [&] { Transfer(*root.node); }, kNodeSize);
        Pointer(root.nothing, [&] { Transfer(*root.nothing); }, kNodeSize);
        Value(root.tail);
    }
    void Transfer(const Node& node)
    {
        Value(node.count);
        // The whole array is one pointee in one block: two leaves of three floats take 24 bytes,
        // written one value after another.
        Pointer(node.leaves, [&] {
            for (uint32_t i = 0; i < node.count; ++i)
                for (float v : node.leaves[i].values)
                    Value(v);
        }, sizeof(Leaf) * node.count);
        Value(node.tag);
        // This recurses along the chain, so the nodes must not form a cycle.
        Pointer(node.next, [&] { Transfer(*node.next); }, kNodeSize);
    }

    // One entry per pointer field, null ones included, in the order visited: a field comes before
    // the fields of its pointee.
    std::vector<BlobWriter::Location> locations;

private:
    template <class T>
    void Value(const T& value)
    {
        m_Writer.WriteValue(&value, sizeof(T), alignof(T));
    }
    template <class T, class Body>
    void Pointer(const T* target, Body body, size_t size)
    {
        // The offset field must start on a multiple of 8: after the 4-byte count, the fill
        // position moves from 4 to 8.
        m_Writer.AlignFillOffset(8);
        BlobWriter::Location location;
        m_Writer.WriteOffset(target != nullptr, &location, 8);
        locations.push_back(location);
        // A null field has no pointee, so no block may be opened or closed for it.
        if (target == nullptr)
            return;
        // The pointee is one value: it opens its own block.
        EXPECT_TRUE(m_Writer.StartsNewBlock());
        // Opens the pointee's block at its full size before the body fills it. Blocks nested in
        // the body come after it in the buffer, which is why the size has to be known here.
        m_Writer.WriteData(size, target, 8);
        body();
        m_Writer.CloseBlock();
        // Comes after CloseBlock, when the pointee is complete. Nested pointees have been through
        // this step already, because the body runs first. The location tells the writer which
        // offset field leads to the block.
        m_Writer.ShareIdenticalData(location, 8);
    }
    BlobWriter& m_Writer;
};

std::vector<uint8_t> WriteBlob(const Root& root, std::vector<BlobWriter::Location>* locations = nullptr,
                               bool share = false)
{
    // Declared before the writer, which fills it, so it outlives the writer.
    dynamic_array<uint8_t> buffer;
    BlobWriter writer;
    writer.Init(buffer, 0, BlobWriter::kNativeLayout);
    // Sharing is chosen before the first write, so it applies to every pointee of the blob.
    writer.SetShareIdenticalData(share);
    writer.WriteData(kRootSize, &root, 16);
    TestBlobTransfer transfer(writer);
    transfer.Transfer(root);
    writer.CloseBlock();
    // Each WriteData must have had its CloseBlock by now; a block left open would show up here.
    EXPECT_EQ(writer.GetOpenBlockCount(), 0u);
    if (locations != nullptr)
        *locations = transfer.locations;
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

// The reader: follows offsets from wherever the blob lies.
template <class T>
T Read(const uint8_t* at)
{
    // Copying the bytes works at any address, so the reader needs no alignment from the vector
    // that holds the blob.
    T value;
    memcpy(&value, at, sizeof(T));
    return value;
}
const uint8_t* Follow(const uint8_t* field)
{
    // The offset counts from the field itself, not from the start of the blob: a field at 16 that
    // leads to 64 holds 48. It is signed, so it can also lead back to an earlier block.
    int64_t offset = Read<int64_t>(field);
    EXPECT_EQ(Read<int64_t>(field + 8), 0) << "the second word of an offset field stays 0";
    // An offset of 0 would lead to the field itself, so it can stand for a null pointer.
    return offset == 0 ? nullptr : field + offset;
}

struct ReadNode
{
    uint32_t count = 0;
    std::vector<float> values;
    int16_t tag = 0;
    bool hasNext = false;
};

ReadNode ReadNodeAt(const uint8_t* node)
{
    ReadNode read;
    read.count = Read<uint32_t>(node);
    // A null offset leaves the values empty, whatever the count says. Otherwise each leaf adds
    // three floats to one flat list.
    if (const uint8_t* leaves = Follow(node + 8))
        for (uint32_t i = 0; i < read.count * 3; ++i)
            read.values.push_back(Read<float>(leaves + 4 * i));
    read.tag = Read<int16_t>(node + 24);
    read.hasNext = Follow(node + 32) != nullptr;
    return read;
}

TEST(BlobWriter, StructuresRoundTripThroughSelfRelativeOffsets)
{
    Leaf leaves[2] = {{{1, 2, 3}}, {{4, 5, 6}}};
    Node tailNode{0, nullptr, 7, nullptr};
    Node node{2, leaves, -5, &tailNode};
    Root root{0xA1B2C3D4u, 9, 2.5, &node, nullptr, 0xBEEF};

    std::vector<uint8_t> blob = WriteBlob(root);
    // Root 0-64, node 64-112, leaves 112-136, tail node 136-184.
    ASSERT_EQ(blob.size(), 184u);

    // A copy at another address reads the same.
    void* copy = aligned_alloc(16, 192);
    memcpy(copy, blob.data(), blob.size());
    const uint8_t* base = static_cast<const uint8_t*>(copy);
    EXPECT_EQ(Read<uint32_t>(base), 0xA1B2C3D4u);
    EXPECT_EQ(base[4], 9);
    EXPECT_EQ(Read<double>(base + 8), 2.5);
    EXPECT_EQ(Read<uint16_t>(base + 48), 0xBEEF);
    EXPECT_EQ(Follow(base + 32), nullptr);
    const uint8_t* readNode = Follow(base + 16);
    ASSERT_EQ(readNode, base + 64);
    ReadNode first = ReadNodeAt(readNode);
    EXPECT_EQ(first.count, 2u);
    EXPECT_EQ(first.values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(first.tag, -5);
    // Without this stop, a missing next node would make the line below read through a null
    // pointer.
    ASSERT_TRUE(first.hasNext);
    ReadNode second = ReadNodeAt(Follow(readNode + 32));
    EXPECT_EQ(second.count, 0u);
    EXPECT_TRUE(second.values.empty());
    EXPECT_EQ(second.tag, 7);
    EXPECT_FALSE(second.hasNext);
    // Padding inside blocks and between them is 0.
    EXPECT_EQ(base[5] | base[6] | base[7] | base[50] | base[63], 0);
    free(copy);
}

TEST(BlobWriter, BlockWithoutPointersIsTheRootAlone)
{
    dynamic_array<uint8_t> buffer;
    BlobWriter writer;
    writer.Init(buffer, 0, BlobWriter::kNativeLayout);
    EXPECT_TRUE(writer.IsNativeLayout());
    EXPECT_EQ(&writer.Self(), &writer);
    // With no block open yet, the first write has to open one; after WriteData the values below go
    // into that block.
    EXPECT_TRUE(writer.StartsNewBlock());
    const uint32_t values[3] = {1, 2, 3};
    writer.WriteData(sizeof(values), values, 16);
    EXPECT_FALSE(writer.StartsNewBlock());
    for (uint32_t v : values)
        writer.WriteValue(&v, sizeof(v), alignof(uint32_t));
    writer.CloseBlock();
    ASSERT_EQ(buffer.size(), 12u);
    // Closing the only block leaves the buffer without spare capacity.
    EXPECT_EQ(buffer.capacity(), 12u);
    EXPECT_EQ(memcmp(buffer.data(), values, 12), 0);
}

TEST(BlobWriter, NullPointersAndBlockAlignment)
{
    dynamic_array<uint8_t> buffer;
    BlobWriter writer;
    writer.Init(buffer, 0, BlobWriter::kNativeLayout);
    writer.WriteData(20, nullptr, 16);
    writer.WriteValue("\x7", 1, 1);
    // One byte has been written, so the fill position goes from 1 to 8.
    writer.AlignFillOffset(8);
    EXPECT_EQ(writer.GetTopBlock().fillOffset, 8u);

    // The values 1, 2 and 3 show that a null offset overwrites all three members, so a caller can
    // tell the location leads nowhere.
    BlobWriter::Location location{1, 2, 3};
    writer.WriteOffset(false, &location, 8);
    EXPECT_FALSE(writer.StartsNewBlock());
    EXPECT_EQ(location.field, BlobWriter::kNullLocation);
    EXPECT_EQ(location.target, BlobWriter::kNullLocation);
    EXPECT_EQ(location.bufferLength, BlobWriter::kNullLocation);
    EXPECT_EQ(writer.GetTopBlock().fillOffset, 24u);   // 8-byte offset and the second word
    EXPECT_EQ(Read<int64_t>(buffer.data() + 8), 0);
    writer.CloseBlock();

    // The next block starts at the next multiple of its alignment; the gap is 0.
    buffer[19] = 0xFF;
    writer.WriteData(4, nullptr, 32);
    // The first block ends at 20, and the next multiple of 32 is 32; four more bytes bring the
    // buffer to 36.
    EXPECT_EQ(writer.GetTopBlock().position, 32u);
    EXPECT_EQ(buffer.size(), 36u);
    for (size_t i = 20; i < 36; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
}

TEST(BlobWriter, SwappedNarrowOffsetsAreBigEndian)
{
    struct Case
    {
        int32_t platform;
        size_t width;
    };
    // The offset width depends on the platform number: 4 bytes for 9 and 13, 8 bytes for the other
    // four.
    const Case cases[] = {{9, 4}, {13, 4}, {19, 8}, {22, 8}, {24, 8}, {25, 8}};
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> buffer;
        BlobWriter writer;
        writer.Init(buffer, BlobWriter::kSwapEndianess, c.platform);
        EXPECT_FALSE(writer.IsNativeLayout());
        EXPECT_EQ(writer.OffsetWidth(), c.width);
        writer.WriteData(16, nullptr, 16);
        BlobWriter::Location location;
        writer.WriteOffset(true, &location, 8);
        EXPECT_EQ(writer.GetTopBlock().fillOffset, c.width);   // no second word outside the native layout
        // The field is at the start of the block, and the target is where the buffer ends so far,
        // since 16 already meets the alignment of 8.
        EXPECT_EQ(location.field, 0u);
        EXPECT_EQ(location.target, 16u);
        EXPECT_EQ(location.bufferLength, 16u);
        // The pointee, visited next, opens its block exactly at the target.
        uint16_t value = 0x1234;
        writer.WriteValue(&value, sizeof(value), 8);
        ASSERT_EQ(buffer.size(), 18u);
        std::vector<uint8_t> field(buffer.begin(), buffer.begin() + c.width);
        std::vector<uint8_t> expected(c.width, 0);
        // The offset is 16 - 0 = 0x10. Stored with the high byte first, it leaves just the last
        // byte of the field nonzero, for both widths.
        expected.back() = 0x10;
        EXPECT_EQ(field, expected) << c.platform;
        EXPECT_EQ(buffer[16], 0x12);
        EXPECT_EQ(buffer[17], 0x34);
    }
}

TEST(BlobWriter, IdenticalDataIsSharedOnlyWhenSwitchedOn)
{
    // Two nodes with equal contents: with sharing, the second points into the first.
    Leaf leaves[1] = {{{8, 9, 10}}};
    Node nodeB{1, leaves, 3, nullptr};
    Node nodeA{1, leaves, 3, nullptr};
    Root root{1, 2, 3.0, &nodeA, nullptr, 4};
    // Node B is reached only through this holder, so the reader goes from the second root field to
    // the holder and on through its next field.
    Node holder{0, nullptr, 3, &nodeB};
    root.nothing = &holder;

    // Here the root ends at 64, node A at 112 and its leaves at 124; the holder starts at 128,
    // node B at 176 and its leaves at 224, for 236 bytes. Sharing drops the second set of leaves,
    // so the other blob must be smaller.
    std::vector<uint8_t> separate = WriteBlob(root);
    std::vector<BlobWriter::Location> locations;
    std::vector<uint8_t> shared = WriteBlob(root, &locations, true);
    EXPECT_LT(shared.size(), separate.size());
    // The leaves of node B are the leaves of node A, written once.
    const uint8_t* base = shared.data();
    const uint8_t* a = Follow(base + 16);
    const uint8_t* holderNode = Follow(base + 32);
    ASSERT_NE(holderNode, nullptr);
    const uint8_t* b = Follow(holderNode + 32);
    ASSERT_NE(b, nullptr);
    // The check compares the leaves and not the nodes, since self-relative offsets to one target
    // differ when their fields lie in different places.
    EXPECT_EQ(Follow(a + 8), Follow(b + 8));
    ReadNode readB = ReadNodeAt(b);
    EXPECT_EQ(readB.values, (std::vector<float>{8, 9, 10}));
    // Without sharing every block is its own copy.
    EXPECT_NE(Follow(Follow(separate.data() + 16) + 8), Follow(Follow(Follow(separate.data() + 32) + 32) + 8));
}
}
