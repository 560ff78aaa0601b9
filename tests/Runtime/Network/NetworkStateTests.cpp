// View identifiers (compact forms, text, owners) and the state stream packer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "platform/network_kit/NetworkKit.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Bits come out in the order they were written: bit 0 is the top bit of byte 0, so bit 9 is found
// by shifting byte 1 right by 6. The loop ends at the used bit count, so unused bits in the last
// byte don't reach the string.
std::string StreamBits(const netkit::BitStream& stream)
{
    std::string bits;
    for (uint32_t i = 0; i < stream.GetNumberOfBitsUsed(); ++i)
        bits += ((stream.GetData()[i / 8] >> (7 - i % 8)) & 1) ? '1' : '0';
    return bits;
}
} // namespace

TEST(NetworkViewIDs, CompactFormsTakeSixteenOrThirtyTwoBitsAndReadBack)
{
    struct Case
    {
        NetworkViewID id;
        uint32_t bits;
    };
    // Each pair sits on the edge of a form. The 16-bit scene form has room for 10 bits of
    // identifier and 4 of prefix, so 1023 with 15 fits, while 1024 or a prefix of 16 needs 32
    // bits. An allocated identifier has 14 bits in the short form and 29 in the long one. The long
    // scene form splits the same 29 bits into 14 and 15.
    const Case cases[] = {
        {NetworkViewID::Scene(5, 3), 16},      {NetworkViewID::Scene(1023, 15), 16},
        {NetworkViewID::Scene(1024, 15), 32},  {NetworkViewID::Scene(1023, 16), 32},
        {NetworkViewID::Scene(16383, 32767), 32}, {NetworkViewID::Allocated(16383), 16},
        {NetworkViewID::Allocated(16384), 32}, {NetworkViewID::Allocated((1u << 29) - 1), 32},
        {NetworkViewID::Unassigned(), 16},
    };
    for (const Case& c : cases)
    {
        netkit::BitStream stream;
        c.id.Write(stream);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString();
        // Starts as an identifier that is in none of the cases, so a Read that reports success
        // without storing anything fails the comparison.
        NetworkViewID read = NetworkViewID::Scene(99, 9);
        ASSERT_TRUE(read.Read(stream)) << c.id.ToString();
        EXPECT_EQ(read, c.id) << c.id.ToString();
    }
    netkit::BitStream stream;
    NetworkViewID::Scene(5, 3).Write(stream);
    // Scene 5 with prefix 3: two bits for the form, four for the prefix (0011), the low eight bits
    // of the identifier (00000101), then its top two (00). The low byte goes before the high bits,
    // so identifier 256 would end in 01.
    EXPECT_EQ(StreamBits(stream), "00" "0011" "00000101" "00");
    stream.Reset();
    NetworkViewID::Unassigned().Write(stream);
    EXPECT_EQ(StreamBits(stream), "01" "00000000000000");
    EXPECT_EQ(NetworkViewID::Scene(7, 2).ToString(), "SceneID: 7 Level Prefix: 2");
    EXPECT_EQ(NetworkViewID::Allocated(120).ToString(), "AllocatedID: 120");
}

TEST(NetworkViewIDs, ShortAndLongFormsAndOversizedIdentifiersFailCleanly)
{
    // Fewer than 16 bits, a 32-bit form cut short, and the 64-bit form: failure, all zero.
    std::vector<std::string> inputs = {"010000000", "1001111111111111", "11" "00000000000000000000000000000000"};
    // The inputs are 9, 16 and 34 bits long. The last has more than the 32-bit form needs, so its
    // failure comes from the leading 11 and not from a lack of 32 bits.
    for (const std::string& bits : inputs)
    {
        netkit::BitStream stream;
        for (char bit : bits)
            stream.WriteBit(bit == '1');
        // A nonzero start shows that a failed Read clears the identifier rather than leaving the
        // old one in place.
        NetworkViewID read = NetworkViewID::Scene(4, 4);
        EXPECT_FALSE(read.Read(stream)) << bits;
        EXPECT_EQ(read, NetworkViewID::Unassigned()) << bits;
    }
    // An identifier without a compact form goes out as the unassigned one, with an error.
    LogRecorder log;
    netkit::BitStream stream;
    // Both values are one past the largest that the 32-bit form holds: 2^29 - 1 for an allocated
    // identifier, 16383 for a scene one. Each write logs one error and still puts 16 bits in the
    // stream, so a reader stays in step with what follows.
    NetworkViewID::Allocated(1u << 29).Write(stream);
    NetworkViewID::Scene(16384, 0).Write(stream);
    EXPECT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(StreamBits(stream), "0100000000000000" "0100000000000000");
}

TEST(NetworkViewIDs, OwnersFollowTheBatchesOnServerAndClient)
{
    ViewIDBatchAllocator client;
    // With 50 identifiers to a batch, batch n starts at 50 * n. Batch 2 covers 100 to 149 and
    // batch 5 covers 250 to 299, so 120 belongs to this client, player 3, and 300 is the first
    // identifier past its last batch.
    client.Initialize(50, 100, 0, 3);
    client.ReceiveBatch(2);
    client.ReceiveBatch(5);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(120)), 3);
    // On the client an identifier outside its own batches is put down to player 0, as a scene
    // identifier is. The server below answers -1 for an allocated identifier in a batch it hasn't
    // handed out.
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(300)), 0);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Scene(120, 1)), 0);
    ASSERT_EQ(client.GetAvailableRanges().size(), 2u);
    EXPECT_EQ(client.GetAvailableRanges()[1].first, 250u);

    ViewIDBatchAllocator server;
    server.Initialize(50, 100, 0, 0);
    // AssignBatch returns the index of the batch, counting from 0. Player 2 gets batch 1, which is
    // 50 to 99 and holds 75; 150 would be in batch 3, which nobody has.
    EXPECT_EQ(server.AssignBatch(1), 0);
    EXPECT_EQ(server.AssignBatch(2), 1);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(75)), 2);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(150)), -1);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Scene(5, 0)), 0);
    // A batch size of 0 gives no range to divide by, yet a lookup must still return: 999 goes to
    // player 4, who took the one batch assigned.
    ViewIDBatchAllocator unsized;
    unsized.Initialize(0, 100, 0, 0);
    unsized.AssignBatch(4);
    EXPECT_EQ(unsized.FindOwner(NetworkViewID::Allocated(999)), 4);
}

TEST(NetworkStatePacker, UnchangedValuesCostOneBitAndChangesAreMarked)
{
    // An int written twice with delta: 33 bits, then a single 0 bit and no change.
    std::vector<uint8_t> first, second;
    netkit::BitStream stream;
    int32_t value = 77;
    {
        StateStreamPacker packer(stream, nullptr, 0, &first, false);
        packer.Serialize(value);
        EXPECT_TRUE(packer.HasChanged());
    }
    // One bit says that a value follows, then come the 32 bits of the int. With no previous state
    // the comparison is against zero, so 77 counts as a change.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 33u);
    stream.Reset();
    {
        StateStreamPacker packer(stream, first.data(), static_cast<int>(first.size()), &second, false);
        packer.Serialize(value);
        EXPECT_FALSE(packer.HasChanged());
    }
    EXPECT_EQ(StreamBits(stream), "0");
    // The new state must hold the value even though it wasn't sent, or the next pass would have
    // nothing to compare with.
    EXPECT_EQ(second, first);

    // A float rising 0.25 a pass with maximum delta 1.0 goes out every fourth pass, against
    // the last value sent (the empty first state holds 0).
    std::vector<uint8_t> previous;
    std::vector<int> sentAt;
    float position = 0.0f;
    for (int pass = 0; pass < 12; ++pass)
    {
        // At pass n the position is 0.25 * n. Pass 4 has 1.0 against a stored 0, and a difference
        // equal to the maximum is enough to send. The state then holds 1.0 until pass 8 reaches
        // 2.0. Quarters are exact in binary, so no rounding shifts these passes.
        netkit::BitStream out;
        std::vector<uint8_t> next;
        StateStreamPacker packer(out, previous.data(), static_cast<int>(previous.size()), &next, false);
        packer.Serialize(position, 1.0f);
        if (packer.HasChanged())
            sentAt.push_back(pass);
        // An unsent value leaves the last sent one in the new state. If the current position were
        // stored instead, each pass would see a difference of 0.25 and the drift would go unsent.
        previous.swap(next);
        position += 0.25f;
    }
    EXPECT_EQ(sentAt, (std::vector<int>{4, 8}));

    // A bool always costs one bit; it marks a change only when it flipped.
    std::vector<uint8_t> boolState = {1};
    for (bool flag : {true, false})
    {
        netkit::BitStream out;
        std::vector<uint8_t> next;
        StateStreamPacker packer(out, boolState.data(), 1, &next, false);
        bool copy = flag;
        packer.Serialize(copy);
        EXPECT_EQ(out.GetNumberOfBitsUsed(), 1u);
        EXPECT_EQ(packer.HasChanged(), !flag);
        EXPECT_EQ(next, std::vector<uint8_t>{static_cast<uint8_t>(flag)});
    }
}

TEST(NetworkStatePacker, ReadsRoundTripAndFallBackOnThePreviousState)
{
    // Written with delta against a previous state, read back with the same previous state.
    int32_t i0 = 5;
    float f0 = 1.5f;
    NetworkViewID v0 = NetworkViewID::Allocated(300);
    uint8_t block0[4] = {1, 0, 2, 3};
    std::vector<uint8_t> previous, written;
    {
        netkit::BitStream scratch;
        // Builds the previous state through the packer itself, so the test doesn't depend on the
        // byte layout. The int and the last byte of the block differ from the values sent later;
        // the float and the identifier are the same.
        StateStreamPacker seed(scratch, nullptr, 0, &previous, false);
        int32_t i = 4;
        float f = 1.5f;
        NetworkViewID v = v0;
        uint8_t block[4] = {1, 0, 2, 9};
        int length = 4;
        seed.Serialize(i);
        seed.Serialize(f, 0.0f);
        seed.Serialize(v);
        seed.Serialize(block, length, 4);
    }
    netkit::BitStream stream;
    {
        // The state is read by position, with nothing in it to tell one value from another. The
        // seed, this writer and the reader below must therefore serialize the same types in the
        // same order.
        StateStreamPacker packer(stream, previous.data(), static_cast<int>(previous.size()), &written, false);
        int length = 4;
        packer.Serialize(i0);
        packer.Serialize(f0, 0.01f);
        packer.Serialize(v0);
        // The blocks differ after a zero byte: a block is not text.
        packer.Serialize(block0, length, 4);
        EXPECT_TRUE(packer.HasChanged());
    }
    // These starting values differ from the expected ones, so each result has to come from
    // somewhere: the int and the block from the stream, the float and the identifier from the
    // previous state.
    int32_t i1 = 0;
    float f1 = 0;
    NetworkViewID v1;
    uint8_t block1[4] = {};
    int length1 = 4;
    std::vector<uint8_t> read;
    StateStreamPacker reader(stream, previous.data(), static_cast<int>(previous.size()), &read, true);
    reader.Serialize(i1);
    reader.Serialize(f1, 0.01f);
    reader.Serialize(v1);
    reader.Serialize(block1, length1, 4);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(i1, 5);
    EXPECT_EQ(f1, 1.5f);
    EXPECT_EQ(v1, v0);
    EXPECT_EQ(0, memcmp(block1, block0, 4));
    // Both ends must finish with the same state, because the next delta is taken against it on
    // each side.
    EXPECT_EQ(read, written);

    // An exhausted stream: ok clears and every value is the previous one.
    netkit::BitStream empty;
    StateStreamPacker starved(empty, written.data(), static_cast<int>(written.size()), &read, true);
    int32_t i2 = -1;
    float f2 = -1;
    starved.Serialize(i2);
    starved.Serialize(f2, 0.0f);
    EXPECT_FALSE(starved.IsOk());
    EXPECT_EQ(i2, 5);
    EXPECT_EQ(f2, 1.5f);

    // A previous state shorter than the values: the missing ones read as zero.
    netkit::BitStream zeros;
    zeros.Write0();
    zeros.Write0();
    const uint8_t shortState[2] = {9, 9};
    std::vector<uint8_t> next;
    StateStreamPacker shortPacker(zeros, shortState, 2, &next, true);
    int32_t a = -1, b = -1;
    shortPacker.Serialize(a);
    shortPacker.Serialize(b);
    EXPECT_TRUE(shortPacker.IsOk());
    // The two bytes present fill the low half of the int and the missing upper half is zero. The
    // second int finds nothing left and is 0. A short state isn't a stream error, so IsOk stays
    // true.
    EXPECT_EQ(a, 0x0909);
    EXPECT_EQ(b, 0);

    // A previous block whose length runs past the state is the bytes that are there.
    const uint8_t damaged[7] = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    netkit::BitStream unchanged;
    unchanged.Write0();
    uint8_t block[8] = {};
    // Neither the 3 bytes available nor the capacity of 8, so the length checked below must have
    // been set by the call.
    int length = 2;
    std::vector<uint8_t> kept;
    StateStreamPacker blockPacker(unchanged, damaged, 7, &kept, true);
    blockPacker.Serialize(block, length, 8);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 3), "abc");
    EXPECT_EQ(kept.size(), 7u);
}

TEST(NetworkStatePacker, AnInPlacePassMatchesAPassIntoANewState)
{
    // A state of an int, a block and a float; the next pass changes the int and lengthens the
    // block, which moves the float: in place, the rest must still read the previous state.
    auto serialize = [](StateStreamPacker& packer, int32_t number, const char* text, float real) {
        uint8_t block[8] = {};
        int length = static_cast<int>(strlen(text));
        memcpy(block, text, static_cast<size_t>(length));
        packer.Serialize(number);
        packer.Serialize(block, length, 8);
        packer.Serialize(real, 0.1f);
    };
    std::vector<uint8_t> previous;
    {
        netkit::BitStream scratch;
        StateStreamPacker seed(scratch, nullptr, 0, &previous, false);
        serialize(seed, 5, "ab", 1.5f);
    }
    struct Pass
    {
        int32_t number;
        const char* text;
        float real;
    };
    // The passes change nothing, the int alone, the int with a longer block, and the float with a
    // shorter block. Each starts from the same previous state, not from the result of the pass
    // before.
    for (const Pass& pass : {Pass{5, "ab", 1.5f}, Pass{6, "ab", 1.5f}, Pass{6, "abc", 1.5f}, Pass{5, "a", 2.5f}})
    {
        netkit::BitStream intoNew, inPlace;
        std::vector<uint8_t> fresh;
        std::vector<uint8_t> updated = previous;
        bool changedNew, changedInPlace;
        {
            StateStreamPacker packer(intoNew, previous.data(), static_cast<int>(previous.size()), &fresh, false);
            serialize(packer, pass.number, pass.text, pass.real);
            changedNew = packer.HasChanged();
        }
        {
            // The same vector is both source and destination. Writing "abc" puts its third byte at
            // offset 10, where the old float begins, before that float has been compared. Growing
            // the vector can also move its storage, which would leave the pointer passed here
            // stale.
            StateStreamPacker packer(inPlace, updated.data(), static_cast<int>(updated.size()), &updated, false);
            serialize(packer, pass.number, pass.text, pass.real);
            changedInPlace = packer.HasChanged();
        }
        EXPECT_EQ(updated, fresh) << pass.text;
        EXPECT_EQ(changedInPlace, changedNew) << pass.text;
        // An assertion rather than an expectation, since the memcmp below takes its length from
        // one stream and reads that many bytes of both.
        ASSERT_EQ(inPlace.GetNumberOfBitsUsed(), intoNew.GetNumberOfBitsUsed()) << pass.text;
        EXPECT_EQ(0, memcmp(inPlace.GetData(), intoNew.GetData(), intoNew.GetNumberOfBytesUsed())) << pass.text;
    }
}

TEST(NetworkStatePacker, AFloatRunMatchesItsValuesOneByOne)
{
    // A run of floats (one threshold for the run, or one a value) must write the bits and the
    // new state that single calls write, whether the previous state holds the run or not, in
    // place or into a new state, behind bits that leave the stream off a byte boundary.
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        std::vector<float> previous; // empty: no previous state
        std::vector<float> values;
        std::vector<float> deltas; // one: for the whole run
        // Fewer than the size of `previous` cuts the state short, so the later values of the run
        // have no stored counterpart and are compared with zero.
        size_t previousFloats;     // how many of `previous` the previous state holds
    };
    std::vector<float> many(40, 1.0f), manyMoved(40, 1.0f);
    // Moved values at both ends and on either side of index 32, where a run handled in groups of
    // 32 would show a mistake at the seam.
    manyMoved[0] = manyMoved[31] = manyMoved[32] = manyMoved[39] = 7.0f;
    // Comparisons with NaN are false, so whether it counts as moved depends on how the test is
    // phrased; the run must come to the same answer as the single call. In "per value", 1.2 is
    // past a threshold of 0.1 but within 0.5, so a threshold applied to the wrong value changes
    // the bits.
    const Case cases[] = {
        {"unchanged", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {0.5f}, 6},
        {"one moved", {1, 2, 3, 4, 5, 6}, {1, 2, 9, 4, 5, 6}, {0.5f}, 6},
        {"first and last", {1, 2, 3, 4, 5, 6}, {8, 2, 3, 4, 5, 0}, {0.5f}, 6},
        {"all moved", {1, 2, 3}, {-1, -2, -3}, {0.5f}, 3},
        {"within the threshold", {1, 2, 3}, {1.4f, 2, 2.6f}, {0.5f}, 3},
        {"not a number", {nan, 2, 3}, {nan, 2, 3}, {0.5f}, 3},
        {"zero threshold", {1, 2, 3}, {1, 2, 3}, {0.0f}, 3},
        {"per value", {1, 1, 1, 1}, {1.2f, 1.2f, 1.0f, 1.02f}, {0.1f, 0.5f, 0.0f, 0.01f}, 4},
        {"previous too short", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 9, 5, 6}, {0.5f}, 3},
        {"no previous", {}, {0, 2, 0}, {0.5f}, 0},
        {"over 32 values", many, manyMoved, {0.5f}, 40},
    };
    for (const Case& c : cases)
    {
        for (uint32_t lead : {0u, 3u})
        {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lead) + " bits ahead");
            std::vector<uint8_t> previous;
            if (!c.previous.empty())
            {
                netkit::BitStream scratch;
                StateStreamPacker seed(scratch, nullptr, 0, &previous, false);
                std::vector<float> copy = c.previous;
                // A difference of zero is already above a threshold of -1, so the seed's values
                // count as moved whatever their size and end up in the state.
                seed.Serialize(copy.data(), static_cast<int>(copy.size()), -1.0f);
            }
            // Four bytes a float: "previous too short" seeds six floats and keeps 12 of the 24
            // bytes.
            previous.resize(4 * c.previousFloats);
            const int count = static_cast<int>(c.values.size());
            auto delta = [&](int i) { return c.deltas.size() == 1 ? c.deltas[0] : c.deltas[static_cast<size_t>(i)]; };
            auto start = [&](netkit::BitStream& stream) {
                for (uint32_t i = 0; i < lead; ++i)
                    stream.Write1();
            };
            // The reference: one call a value, into a new state.
            netkit::BitStream oneByOne;
            start(oneByOne);
            std::vector<uint8_t> singleState;
            bool singleChanged;
            {
                StateStreamPacker packer(oneByOne, previous.data(), static_cast<int>(previous.size()), &singleState,
                                         false);
                std::vector<float> values = c.values;
                for (int i = 0; i < count; ++i)
                    packer.Serialize(values[static_cast<size_t>(i)], delta(i));
                singleChanged = packer.HasChanged();
            }
            for (bool inPlace : {false, true})
                for (bool perValue : {false, true})
                {
                    // The call with one threshold can't express several, so those cases go through
                    // the per-value call. Cases with one threshold go through both calls, with
                    // that threshold repeated for each value.
                    if (!perValue && c.deltas.size() != 1)
                        continue;
                    SCOPED_TRACE(std::string(inPlace ? "in place" : "new state") + (perValue ? ", per value" : ""));
                    netkit::BitStream asRun;
                    start(asRun);
                    // In place, the vector starts as a copy of the previous state, and the packer
                    // reads from the storage it is updating. The copy keeps `previous` intact for
                    // the other combinations.
                    std::vector<uint8_t> runState = inPlace ? previous : std::vector<uint8_t>();
                    bool runChanged;
                    {
                        const uint8_t* against =
                            previous.empty() ? nullptr : (inPlace ? runState.data() : previous.data());
                        StateStreamPacker packer(asRun, against, static_cast<int>(previous.size()), &runState, false);
                        std::vector<float> values = c.values;
                        std::vector<float> deltas(values.size());
                        for (int i = 0; i < count; ++i)
                            deltas[static_cast<size_t>(i)] = delta(i);
                        if (perValue)
                            packer.Serialize(values.data(), deltas.data(), count);
                        else
                            packer.Serialize(values.data(), count, c.deltas[0]);
                        runChanged = packer.HasChanged();
                    }
                    // Stops here when the lengths differ, as a bit-by-bit comparison would say
                    // little more.
                    ASSERT_EQ(asRun.GetNumberOfBitsUsed(), oneByOne.GetNumberOfBitsUsed());
                    EXPECT_EQ(StreamBits(asRun), StreamBits(oneByOne));
                    EXPECT_EQ(runState, singleState);
                    EXPECT_EQ(runChanged, singleChanged);
                }
        }
    }
    // Without delta every value goes out in full, on a byte boundary or off it.
    for (uint32_t lead : {0u, 8u, 5u})
    {
        netkit::BitStream asRun, oneByOne;
        for (uint32_t i = 0; i < lead; ++i)
        {
            asRun.Write1();
            oneByOne.Write1();
        }
        float run[4] = {1.5f, -2.0f, nan, 1e30f};
        float single[4] = {1.5f, -2.0f, nan, 1e30f};
        {
            // Built without states, the packer writes no marks: four floats take 4 * 32 = 128
            // bits, and the threshold of 0.5 holds nothing back.
            StateStreamPacker packer(asRun, false);
            packer.Serialize(run, 4, 0.5f);
            EXPECT_TRUE(packer.HasChanged());
        }
        {
            StateStreamPacker packer(oneByOne, false);
            for (float& value : single)
                packer.Serialize(value, 0.5f);
        }
        EXPECT_EQ(asRun.GetNumberOfBitsUsed(), lead + 128) << lead;
        // Compares bits rather than floats because NaN isn't equal to itself.
        EXPECT_EQ(StreamBits(asRun), StreamBits(oneByOne)) << lead;
    }
}
