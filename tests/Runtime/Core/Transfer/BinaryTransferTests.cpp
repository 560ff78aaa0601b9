/*
 * Checks the binary stream format both byte by byte and by round trip: values go out through
 * WriteStream, are compared with literal bytes where the layout matters, and come back through
 * ReadStream. Small structs supply their own Transfer routine, and the same routine serves writing
 * and reading, so the order of its calls is the layout of the stream. Other tests feed in
 * hand-built streams, with counts that are too large or bytes that run out, and look at the
 * container, the out-of-bounds flag and the log. One test drives the reader directly, to count the
 * bytes that skip its cache.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// A byte source that counts the reads that bypass its blocks.
class CountingMemoryReader : public MemoryCacheReader
{
public:
    using MemoryCacheReader::MemoryCacheReader;
    void ReadRange(void* destination, size_t position, size_t size) override
    {
        // The size is added before the call is passed on to the base class, so the bytes still
        // arrive as usual.
        directBytes += size;
        MemoryCacheReader::ReadRange(destination, position, size);
    }
    size_t directBytes = 0;
};

// Stores a one-byte flag the way a behaviour stores "m_Enabled".
struct EnabledFlag
{
    uint8_t enabled = 0;
    static const char* GetTypeString() { return "EnabledFlag"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "m_Enabled", kTreatIntegerValueAsBoolean);
        // The flag alone would leave the stream at 1 byte; this pads it to 4, so a set flag is
        // stored as 1, 0, 0, 0.
        transfer.Align();
    }
};

// Ends with fields narrower than 4 bytes and no alignment point, as a game object does.
struct UnalignedTail
{
    std::string name;
    uint16_t tag = 0;
    uint8_t active = 0;
    static const char* GetTypeString() { return "UnalignedTail"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(tag, "m_Tag");
        transfer.Transfer(active, "m_IsActive");
    }
};

// A raw byte block in its two calls.
struct Payload
{
    std::vector<uint8_t> bytes;
    static const char* GetTypeString() { return "Payload"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // When writing, this count goes out as it is; when reading, TransferTypeless replaces it
        // with the stored one.
        uint32_t size = (uint32_t)bytes.size();
        transfer.TransferTypeless(&size, "image data");
        if constexpr (TransferFunction::kIsReading)
            bytes.resize(size);
        // data() must be taken after the resize: growing the vector can move its storage, and the
        // vector needs room for size bytes before they are read into it.
        transfer.TransferTypelessData(size, bytes.data());
    }
};
}

TEST(BinaryTransfer, StringsAreALengthTheBytesAndPaddingToFourBytes)
{
    struct Case
    {
        std::string text;
        std::vector<uint8_t> stream;
    };
    // Padding only fills up to the next multiple of 4: "hello" takes 4 + 5 + 3 = 12 bytes, "abcd"
    // takes 4 + 4 and no padding, and the empty string is just its zero length.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"hello", {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
        {"abcd", {4, 0, 0, 0, 'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        ByteBuffer stream = WriteStream(text);
        EXPECT_EQ(ToVector(stream), c.stream) << '"' << c.text << '"';
        // The old text shows that a read replaces the contents, even when the stored string is
        // empty.
        std::string back = "old";
        EXPECT_EQ(ReadStream(back, stream), c.stream.size());
        EXPECT_EQ(back, c.text);
    }
}

TEST(BinaryTransfer, NarrowFieldsAlignOnlyWhereTheRoutineSaysSo)
{
    EnabledFlag flag;
    flag.enabled = 1;
    EXPECT_EQ(ToVector(WriteStream(flag)), (std::vector<uint8_t>{1, 0, 0, 0}));

    UnalignedTail tail;
    tail.name = "abc";
    tail.tag = 0x0102;
    tail.active = 1;
    ByteBuffer stream = WriteStream(tail);
    // The string takes 4 + 3 bytes and 1 of padding, the tag two bytes with the low one first (2,
    // 1), and the active flag one byte: 11 in all, with no padding at the end.
    EXPECT_EQ(ToVector(stream), (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c', 0, 2, 1, 1}));
    UnalignedTail back;
    EXPECT_EQ(ReadStream(back, stream), 11u);
    EXPECT_EQ(back.name, "abc");
    EXPECT_EQ(back.tag, 0x0102);
    EXPECT_EQ(back.active, 1);
}

TEST(BinaryTransfer, EveryKindOfFieldReadsBackAsWritten)
{
    StoredSample sample;
    sample.number = -7;
    sample.flag = 1;
    sample.text = "name";
    sample.values = {1.5f, -2.0f};
    sample.names = {"a", "bcde"};
    sample.table = {{3, "three"}, {1, "one"}};
    sample.target = PPtr<Object>::FromInstanceID(-12);
    sample.lazy.SetInstanceID(-14);
    // A default reference has identifier 0, so the list holds an empty entry beside a set one.
    sample.targets = {PPtr<Object>::FromInstanceID(-16), PPtr<Object>()};

    ByteBuffer stream = WriteStream(sample);
    StoredSample back;
    // Starts as true, so the check below passes only if ReadStream itself sets it to false.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(back, stream, kNoTransferFlags, &outOfBounds), stream.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(back.number, -7);
    EXPECT_EQ(back.flag, 1);
    EXPECT_EQ(back.text, "name");
    EXPECT_EQ(back.values, sample.values);
    EXPECT_EQ(back.names, sample.names);
    EXPECT_EQ(back.table, sample.table);
    EXPECT_EQ(back.target.GetInstanceID(), -12);
    EXPECT_TRUE(back.lazy.IsUnresolved());
    EXPECT_EQ(back.lazy.GetInstanceID(), -14);
    ASSERT_EQ(back.targets.size(), 2u);
    EXPECT_EQ(back.targets[0].GetInstanceID(), -16);
    EXPECT_EQ(back.targets[1].GetInstanceID(), 0);
}

TEST(BinaryTransfer, InMemoryReferencesAreTheIdentifierAndAZeroWord)
{
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(-12);
    ByteBuffer stream = WriteStream(reference);
    ByteBuffer expected;
    AppendValue<int32_t>(expected, -12);
    AppendValue<int32_t>(expected, 0);
    EXPECT_EQ(ToVector(stream), ToVector(expected));

    // Without a persistent manager, a file's reference names nothing.
    EXPECT_EQ(ToVector(WriteStream(reference, kTransferSerializedFile)), std::vector<uint8_t>(8, 0));
    // Starting from 99 shows that the read overwrites the old identifier with 0, although the
    // stream holds -12.
    PPtr<Object> back = PPtr<Object>::FromInstanceID(99);
    ReadStream(back, expected, kTransferSerializedFile);
    EXPECT_EQ(back.GetInstanceID(), 0);
}

TEST(BinaryTransfer, RawByteBlocksAreALengthTheBytesAndAnAlignmentPoint)
{
    Payload empty;
    // An empty block is its 4-byte length and nothing more. The five bytes below make 4 + 5 = 9,
    // which the alignment point pads to 12.
    EXPECT_EQ(WriteStream(empty).size(), 4u);
    Payload payload;
    payload.bytes = {9, 8, 7, 6, 5};
    ByteBuffer stream = WriteStream(payload);
    EXPECT_EQ(ToVector(stream), (std::vector<uint8_t>{5, 0, 0, 0, 9, 8, 7, 6, 5, 0, 0, 0}));
    Payload back;
    EXPECT_EQ(ReadStream(back, stream), 12u);
    EXPECT_EQ(back.bytes, payload.bytes);
}

TEST(BinaryTransfer, ArraysOfNumbersMoveInOneCopy)
{
    std::vector<float> values(4000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (float)i * 0.5f;
    ByteBuffer stream = WriteStream(values);
    ASSERT_EQ(stream.size(), 4u + 16000u);

    // One copy reads every whole 256-byte block past the count straight from the source;
    // an element-by-element read would take each float from the cache.
    CountingMemoryReader source(stream);
    // The reader is driven by hand because the counting source has to be the one it reads from.
    // Begin sets the source and its range, and End returns the position reached, which must be the
    // end of the stream.
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Begin(source, 0, stream.size());
    std::vector<float> back;
    transfer.Transfer(back, "values");
    EXPECT_EQ(transfer.GetCachedReader().End(), stream.size());
    EXPECT_EQ(back, values);
    // The stream has 16004 bytes. The first block holds the count and 252 bytes of floats, blocks
    // 1 to 61 are whole and go straight to the vector, and the last 132 bytes lie in a partial
    // block. Only the 61 whole blocks, 15616 bytes, may be counted here.
    EXPECT_EQ(source.directBytes, 61u * 256u);
}

TEST(BinaryTransfer, SetsAndDynamicArraysRoundTrip)
{
    std::set<int32_t> numbers = {5, 1, 3};
    std::set<int32_t> numbersBack;
    ReadStream(numbersBack, WriteStream(numbers));
    EXPECT_EQ(numbersBack, numbers);

    dynamic_array<uint16_t> shorts = {1, 2, 3};
    dynamic_array<uint16_t> shortsBack;
    ByteBuffer stream = WriteStream(shorts);
    // A 4-byte count and three 2-byte values make 10: the array adds no padding of its own.
    EXPECT_EQ(stream.size(), 10u);
    ReadStream(shortsBack, stream);
    EXPECT_EQ(std::vector<uint16_t>(shortsBack.begin(), shortsBack.end()), (std::vector<uint16_t>{1, 2, 3}));
}

// A stored byte other than 0 or 1 reads into a bool as true, and the bool holds 1: a bool
// holding any other value would be undefined to read.
TEST(BinaryTransfer, StoredBooleansReadAsZeroOrOne)
{
    const uint8_t stored[] = {0, 1, 2, 0x80, 0xff};
    for (uint8_t byte : stored)
    {
        ByteBuffer stream;
        stream.push_back(byte);
        // The flag starts as the opposite of the expected result, so a read that left it alone
        // would fail.
        bool flag = byte == 0;
        ReadStream(flag, stream);
        uint8_t held;
        // The byte is copied out because comparing the bool itself could hide a stored value other
        // than 0 or 1.
        memcpy(&held, &flag, 1);
        EXPECT_EQ(held, byte != 0 ? 1 : 0) << (int)byte;
    }
    // The same rule for an array, where a plain copy of the bytes would leave 7 and 0xfe inside
    // bools.
    ByteBuffer stream;
    AppendValue<int32_t>(stream, 4);
    for (uint8_t byte : {(uint8_t)7, (uint8_t)0, (uint8_t)1, (uint8_t)0xfe})
        stream.push_back(byte);
    dynamic_array<bool> flags;
    ReadStream(flags, stream);
    ASSERT_EQ(flags.size(), 4u);
    const uint8_t* held = reinterpret_cast<const uint8_t*>(flags.data());
    EXPECT_EQ(std::vector<uint8_t>(held, held + 4), (std::vector<uint8_t>{1, 0, 1, 1}));
}

TEST(BinaryTransfer, StoredCountsLargerThanTheStreamLeaveTheContainerEmpty)
{
    struct Case
    {
        const char* what;
        int32_t count;
        // The same count as a string length: 8 bytes remain.
        size_t textLength;
    };
    // As floats, a count of 3 needs 12 bytes and 9 needs 36, so neither fits in 8. As a string
    // length, 3 does fit and gives three characters, while 9 is one byte too many and gives an
    // empty string.
    const Case cases[] = {{"huge", 0x7FFFFFF0, 0}, {"negative", -3, 0}, {"one too many", 3, 3}, {"nine", 9, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A count, then 8 bytes: room for two floats.
        ByteBuffer stream;
        AppendValue<int32_t>(stream, c.count);
        AppendValue<float>(stream, 1.0f);
        AppendValue<float>(stream, 2.0f);

        // Each case gets its own recorder, and the message is counted before the string reads
        // below, so nothing they log can change the count of 1.
        LogRecorder log;
        // The container starts with an element, because a bad count must clear the old contents
        // and not merely add nothing.
        std::vector<float> values = {9.0f};
        bool outOfBounds = false;
        ReadStream(values, stream, kNoTransferFlags, &outOfBounds);
        EXPECT_TRUE(values.empty());
        EXPECT_TRUE(outOfBounds);
        EXPECT_EQ(log.CountContaining("[Position out of bounds!"), 1) << log.Texts();

        std::string text = "old";
        ReadStream(text, stream);
        EXPECT_EQ(text.size(), c.textLength);

        std::vector<std::string> names = {"x"};
        // Even the count of 3 can't fit here: each string needs at least its 4-byte length, 12
        // bytes against the 8 that remain.
        ReadStream(names, stream);
        EXPECT_TRUE(names.empty());
    }
}

TEST(BinaryTransfer, AShortStreamEndsArraysOfCompoundValues)
{
    // Two strings claimed, one present: the second reads as empty and the array stops.
    ByteBuffer stream;
    // The count, the length 1, the 'x' and three bytes of padding come to 12 bytes, so the length
    // of the second string would start right at the end.
    AppendValue<int32_t>(stream, 2);
    AppendValue<int32_t>(stream, 1);
    AppendValue<uint8_t>(stream, 'x');
    AppendValue<uint8_t>(stream, 0);
    AppendValue<uint8_t>(stream, 0);
    AppendValue<uint8_t>(stream, 0);
    LogRecorder log;
    std::vector<std::string> names;
    bool outOfBounds = false;
    ReadStream(names, stream, kNoTransferFlags, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    // The array may keep the empty second string or drop it; both pass. The assertion protects the
    // access to names[0].
    ASSERT_GE(names.size(), 1u);
    EXPECT_EQ(names[0], "x");
    EXPECT_LE(names.size(), 2u);
}

TEST(BinaryTransfer, ReadCStringStopsAtTheZeroByteOrTheEnd)
{
    const uint8_t data[] = {'4', '.', '6', 0, 'a', 'b'};
    const uint8_t* cursor = data;
    std::string text;
    // The cursor moves past the zero byte, 3 characters and 1 terminator to data + 4, so the next
    // call starts at the next string.
    EXPECT_TRUE(ReadCString(text, cursor, data + sizeof(data)));
    EXPECT_EQ(text, "4.6");
    EXPECT_EQ(cursor, data + 4);
    // Reaching the end without a zero byte also ends the string and still returns true.
    EXPECT_TRUE(ReadCString(text, cursor, data + sizeof(data)));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(cursor, data + sizeof(data));
    // With nothing left, the call still succeeds, gives an empty string and leaves the cursor at
    // the end.
    EXPECT_TRUE(ReadCString(text, cursor, data + sizeof(data)));
    EXPECT_EQ(text, "");
    EXPECT_EQ(cursor, data + sizeof(data));
}

TEST(BinaryTransfer, MathValuesStoreTheirComponentsInOrder)
{
    Matrix4x4f matrix;
    // Sixteen different values make a transposed or shifted component visible.
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = (float)i;
    ByteBuffer stream = WriteStream(matrix);
    ASSERT_EQ(stream.size(), 64u);
    float stored[16];
    memcpy(stored, stream.data(), sizeof(stored));
    // Row by row: e01 is row 0, column 1.
    EXPECT_EQ(stored[1], matrix.Get(0, 1));
    EXPECT_EQ(stored[4], matrix.Get(1, 0));
    Matrix4x4f back;
    ReadStream(back, stream);
    EXPECT_EQ(0, memcmp(back.m_Data, matrix.m_Data, sizeof(matrix.m_Data)));

    ColorRGBA32 color = {1, 2, 3, 4};
    EXPECT_EQ(ToVector(WriteStream(color)), (std::vector<uint8_t>{1, 2, 3, 4}));
    AABB box;
    box.m_Center = Vector3f(1, 2, 3);
    box.m_Extent = Vector3f(4, 5, 6);
    AABB boxBack;
    ReadStream(boxBack, WriteStream(box));
    EXPECT_EQ(boxBack.m_Extent.y, 5.0f);

    // The type tree comes from the same kind of Transfer call as the stream, so its size has to
    // match the box: two vectors of three 4-byte floats, 24 bytes.
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    builder.Transfer(box, "m_Bounds");
    EXPECT_EQ(tree.m_Type, "AABB");
    EXPECT_EQ(tree.m_ByteSize, 24);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Center")->m_Type, "Vector3f");
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Extent.z")->m_ByteOffset, -1);
}
