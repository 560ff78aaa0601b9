// Where the command stream puts each item: identifiers and records that would pass the
// ring's end start again at 0 whole, bulk data goes in place or in chunks by its size and
// the stream, names stand unaligned; and records of every shape survive many laps of a
// small ring between two threads.

#include <random>

#include "tests/Runtime/GfxDevice/Threaded/ThreadedTestSupport.h"

using namespace threaded_test;
namespace W = GfxCommandWriter;

namespace
{
std::string Repeat(char c, size_t count)
{
    return std::string(count, c);
}
} // namespace

TEST(GfxCommandStream, AnIdentifierThatWouldEndPastTheRingStartsAt0AndThe8AlignedItemAfterItAt8)
{
    ClientOnProbe probe(false, 128);
    ThreadedStreamBuffer& ring = probe.Ring();
    // Two names fill the ring to 126: id 0, record 8, name 24..88; id 88, record 96, name
    // 112..126.
    W::SetTextureName(ring, 11, Repeat('a', 63).c_str());
    W::SetTextureName(ring, 12, Repeat('b', 13).c_str());
    ring.WriteSubmitData();
    probe.Execute(2);
    ring.ReadReleaseData();

    ClientRenderState state;
    GfxBlendState blend;
    blend.srcBlend = 5;
    state.SetDescription(blend);
    W::CreateBlendState(ring, &state);
    EXPECT_EQ(WordAt(ring, 0), kGfxCmdCreateBlendState) << "126 rounds to 128, past the end";
    EXPECT_EQ(ValueAt<void*>(ring, 8), &state) << "the pointer after it is 8-aligned";

    probe.Execute(1);
    EXPECT_NE(state.deviceState, nullptr);
    std::vector<GfxCall> names = probe.Calls().Calls("SetTextureName");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].Text(1), Repeat('a', 63));
    EXPECT_EQ(names[1].Text(1), Repeat('b', 13));
    EXPECT_EQ(probe.Calls().Back().Name(), std::string("CreateBlendState"));
}

TEST(GfxCommandStream, AMatrixCommandLiesAsItsTwoItemsWhereverTheRingWraps)
{
    // The writer places a matrix command's identifier and matrix in one go when both fit,
    // and item by item otherwise: either way the matrix follows its identifier directly
    // unless it would pass the end, and then it starts again at 0.
    ClientOnProbe probe(false, 256);
    ThreadedStreamBuffer& ring = probe.Ring();
    // Two names end at 176 (id 0, record 8, name 24..88; id 88, record 96, name 112..176),
    // the viewport at 196.
    W::SetTextureName(ring, 11, Repeat('a', 63).c_str());
    W::SetTextureName(ring, 12, Repeat('b', 63).c_str());
    W::SetViewport(ring, 1, 2, 3, 4);
    ring.WriteSubmitData();
    probe.Execute(3);
    ring.ReadReleaseData();

    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = (float)(i + 1);
    W::SetWorldMatrix(ring, matrix);
    // The identifier at 196 fits, its matrix (200..264) does not: the matrix at 0.
    EXPECT_EQ(WordAt(ring, 196), kGfxCmdSetWorldMatrix);
    EXPECT_EQ(ValueAt<float>(ring, 0), 1.0f);
    EXPECT_EQ(ValueAt<float>(ring, 60), 16.0f);
    // The next one fits whole: its matrix right after its identifier.
    matrix.m_Data[0] = 42.0f;
    W::SetViewMatrix(ring, matrix);
    EXPECT_EQ(WordAt(ring, 64), kGfxCmdSetViewMatrix);
    EXPECT_EQ(ValueAt<float>(ring, 68), 42.0f);
    EXPECT_EQ(ValueAt<float>(ring, 128), 16.0f);

    ring.WriteSubmitData();
    probe.Execute(2);
    EXPECT_EQ(probe.device->GetWorldMatrix()[0], 1.0f);
    EXPECT_EQ(probe.device->GetWorldMatrix()[15], 16.0f);
    EXPECT_EQ(probe.device->GetViewMatrix()[0], 42.0f);
    EXPECT_EQ(probe.device->GetViewMatrix()[15], 16.0f);
}

TEST(GfxCommandStream, ARecordWithTooLittleRoomBeforeTheEndMovesWholeToTheStart)
{
    ClientOnProbe probe(false, 128);
    ThreadedStreamBuffer& ring = probe.Ring();
    W::SetTextureName(ring, 11, Repeat('a', 63).c_str());
    W::SetViewport(ring, 1, 2, 3, 4);
    ring.WriteSubmitData();
    probe.Execute(2);
    ring.ReadReleaseData();

    // The identifier takes 108..112; the 24-byte record would need 112..136.
    const char* source = "metal_vs void main() {}";
    GpuProgramCreateResult output;
    GpuProgram* program = reinterpret_cast<GpuProgram*>(1);
    W::CreateGpuProgram(ring, source, output, &program);
    EXPECT_EQ(WordAt(ring, 108), kGfxCmdCreateGpuProgram);
    EXPECT_EQ(ValueAt<const char*>(ring, 0), source);
    EXPECT_EQ(ValueAt<void*>(ring, 8), &output);
    EXPECT_EQ(ValueAt<void*>(ring, 16), &program);

    probe.Execute(1);
    EXPECT_TRUE(probe.Worker().WaitDone());
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(probe.Calls().Back().Text(0), source);
    probe.device->DestroyGpuProgram(program);
}

TEST(GfxCommandStream, BulkDataOfHalfTheRingGoesInPlaceAndOneByteMoreInChunks)
{
    for (uint32_t size : {8192u, 8193u})
    {
        SCOPED_TRACE(size);
        ClientOnProbe probe(false, 16384);
        ThreadedStreamBuffer& ring = probe.Ring();
        std::vector<uint8_t> pixels = Pattern(size, 3);
        W::UploadTexture2D(ring, 21, kTexDim2D, pixels.data(), (int)size, 64, 32, (TextureFormat)4, 1, 0, 0, 0, 0);
        // The identifier at 0, the 48-byte record at 8: the data starts at 56.
        EXPECT_EQ(WordAt(ring, 0), kGfxCmdUploadTexture2D);
        if (size == 8192)
            EXPECT_EQ(memcmp(ring.GetBuffer() + 56, pixels.data(), size), 0);
        else
        {
            EXPECT_EQ(WordAt(ring, 56), (int32_t)size);
            EXPECT_EQ(memcmp(ring.GetBuffer() + 60, pixels.data(), 4096), 0);
            EXPECT_EQ(WordAt(ring, 60 + 4096), 1234);
            EXPECT_EQ(memcmp(ring.GetBuffer() + 4160, pixels.data() + 4096, 4096), 0);
            EXPECT_EQ(WordAt(ring, 8256), 1234);
            EXPECT_EQ(ring.GetBuffer()[8260], (char)pixels[8192]);
            EXPECT_EQ(WordAt(ring, 8264), 1234);
        }
        probe.Execute(1);
        GfxCall upload = probe.Calls().Back();
        ASSERT_EQ(upload.Name(), std::string("UploadTexture2D"));
        ASSERT_EQ(upload.ByteCount(2), size);
        EXPECT_EQ(memcmp(upload.Bytes(2), pixels.data(), size), 0);
    }
}

TEST(GfxCommandStream, AStreamedBlockIsItsSizeAndChunksOfAtMost4096EachFollowedByTheMarker)
{
    ClientOnProbe probe(false, 16384);
    ThreadedStreamBuffer& ring = probe.Ring();
    std::vector<uint8_t> data = Pattern(4097, 5);
    // Identifier 0, two 64-bit values at 8 and 16, then the block at 24.
    W::ComputeSpare163(ring, 7, data.data(), 4097);
    EXPECT_EQ(WordAt(ring, 24), 4097);
    EXPECT_EQ(WordAt(ring, 28 + 4096), 1234);
    EXPECT_EQ(ring.GetBuffer()[4128], (char)data[4096]);
    EXPECT_EQ(WordAt(ring, 4132), 1234) << "one byte rounds to 4";
    // Nothing to stream: the size alone, and the next identifier right after it.
    W::ComputeSpare163(ring, 8, data.data(), 0);
    EXPECT_EQ(WordAt(ring, 4136), kGfxCmdComputeSpare163);
    EXPECT_EQ(WordAt(ring, 4160), 0);
    W::SetViewport(ring, 9, 8, 7, 6);
    EXPECT_EQ(WordAt(ring, 4164), kGfxCmdSetViewport);
    ring.WriteSubmitData();

    probe.Execute(3);
    std::vector<GfxCall> blocks = probe.Calls().Calls("ComputeSpare163");
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(blocks[0].ByteCount(1), 4097u);
    EXPECT_EQ(memcmp(blocks[0].Bytes(1), data.data(), 4097), 0);
    EXPECT_EQ(blocks[1].Int(0), 8);
    EXPECT_EQ(blocks[1].ByteCount(1), 0u);
    EXPECT_EQ(probe.Calls().Back().Int(3), 6) << "the stream is still in step";
}

TEST(GfxCommandStream, ANameStandsUnalignedAfterItsRecordAndTheNextIdentifierIsAlignedAgain)
{
    ClientOnProbe probe(false, 1024);
    ThreadedStreamBuffer& ring = probe.Ring();
    W::SetTextureName(ring, 33, "ab");
    W::SetViewport(ring, 1, 2, 3, 4);
    ring.WriteSubmitData();
    EXPECT_EQ(WordAt(ring, 8), 33) << "the texture in the low word";
    EXPECT_EQ(WordAt(ring, 16), 3) << "two characters and the zero";
    EXPECT_EQ(std::string(ring.GetBuffer() + 24, 3), std::string("ab\0", 3));
    EXPECT_EQ(WordAt(ring, 28), kGfxCmdSetViewport) << "27 rounds to 28";

    probe.Execute(2);
    EXPECT_EQ(probe.Calls().Names(), (std::vector<std::string>{"SetTextureName", "SetViewport"}));
    EXPECT_EQ(probe.Calls()[0].Text(1), "ab");
}

// Random commands of many shapes (aligned records, unaligned names, bulk data in place and
// in chunks) through a 1 KB ring, the worker on its thread: the device sees the calls a
// device called directly with the same arguments sees.
TEST(GfxCommandStream, RandomRecordsAcrossManyWrapsOfASmallRingArriveIntact)
{
    ClientOnProbe probe(true, 1024);
    ThreadedStreamBuffer& ring = probe.Ring();
    RecordingGfxDevice expected;
    expected.SetCallKeeping(RecordingGfxDevice::kKeepAllCalls);
    std::mt19937 random(42);
    auto next = [&](int limit) { return (int)(random() % (uint32_t)limit); };
    // Uploads name their pixels until the worker has copied them.
    std::vector<std::vector<uint8_t>> blocks;
    blocks.reserve(4000);
    for (int i = 0; i < 4000; ++i)
    {
        switch (next(7))
        {
        case 0:
        {
            Matrix4x4f m;
            for (float& value : m.m_Data)
                value = (float)next(1000) * 0.5f;
            W::SetWorldMatrix(ring, m);
            expected.SetWorldMatrix(m);
            break;
        }
        case 1:
        {
            int x = next(100), y = next(100), w = next(100), h = next(100);
            W::SetViewport(ring, x, y, w, h);
            expected.SetViewport(x, y, w, h);
            break;
        }
        case 2:
        {
            std::string name((size_t)next(40), (char)('a' + next(26)));
            W::SetTextureName(ring, (TextureID)i, name.c_str());
            expected.SetTextureName((TextureID)i, name.c_str());
            break;
        }
        case 3:
        {
            ColorRGBAf color((float)next(9), 0.5f, 0.25f, 1.0f);
            uint32_t flags = (uint32_t)next(8);
            int stencil = next(255);
            W::Clear(ring, flags, color, 0.5f, stencil);
            expected.Clear(flags, color, 0.5f, stencil);
            break;
        }
        case 4:
        {
            // Up to 700 bytes: in place up to half the ring, in chunks above it.
            blocks.push_back(Pattern((size_t)next(700), (uint8_t)i));
            std::vector<uint8_t>& pixels = blocks.back();
            W::UploadTextureSubData2D(ring, 7, pixels.data(), (int)pixels.size(), 0, i, 1, 2, 3, (TextureFormat)4, 0);
            expected.UploadTextureSubData2D(7, pixels.data(), (int)pixels.size(), 0, i, 1, 2, 3, (TextureFormat)4, 0);
            break;
        }
        case 5:
        {
            GfxVertexLight light;
            light.range = (float)i;
            light.color = ColorRGBAf((float)next(4), 1.0f, 0.0f, 1.0f);
            int index = next(8);
            W::SetLight(ring, index, light);
            expected.SetLight(index, light);
            break;
        }
        default:
        {
            float scale = (float)next(50);
            W::SetInstanceScale(ring, scale);
            expected.SetInstanceScale(scale);
            break;
        }
        }
        if (next(10) == 0)
            ring.WriteSubmitData();
    }
    ASSERT_TRUE(probe.Sync());

    const GfxCallLog& replayed = probe.Calls();
    const GfxCallLog& direct = expected.GetCalls();
    // The worker's own start-up calls and the sync are not commands of the test.
    std::vector<size_t> commands;
    for (size_t i = 0; i < replayed.Size(); ++i)
    {
        std::string name = replayed[i].Name();
        if (name != "GiveUpThreadOwnership" && name != "TakeThreadOwnership" && name != "SetOnWorkerThread" &&
            name != "FinishRendering")
            commands.push_back(i);
    }
    ASSERT_EQ(commands.size(), direct.Size());
    int differences = 0;
    for (size_t i = 0; i < direct.Size(); ++i)
        if (replayed[commands[i]] != direct[i] && ++differences < 5)
            ADD_FAILURE() << "call " << i << ": " << replayed[commands[i]].ToString() << " against "
                          << direct[i].ToString();
    EXPECT_EQ(differences, 0);
}
