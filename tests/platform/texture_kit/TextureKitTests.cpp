// The procedural-texture kit on its own: packages refused whole when damaged, UIDs renamed
// through the linker callback, created outputs, selections and constants in the linked
// binary, and computed pixels (colours, gradients, channel levels, mip chains, PVRTC, image
// inputs) with the host's memory, budget and completion callbacks.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/PVRTCDecompression.h"
#include "support/SubstanceGraphs.h"

namespace
{
// As bytes this is 51, 102, 153, 255 (0.2 * 255 = 51), the values the pixel checks below expect.
const float kColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};

// What the callbacks saw; callbacks carry no user data of their own.
struct Seen
{
    std::vector<std::array<uint32_t, 3>> renames; // kind, old, new
    std::vector<uint32_t> completed;
    int mallocs = 0;
    int frees = 0;
    int budgetCalls = 0;
    // Zero means OnBudget leaves the budget as it is.
    uint64_t raiseBudgetTo = 0;
    SubstanceInputImage lastRequest{};
    // OnLock hands out a pointer into this vector, so it must not be resized while an image is
    // locked.
    std::vector<uint8_t> image;
    uint8_t imageFormat = 0;
    int locks = 0;
    int unlocks = 0;
};
// The callbacks dereference this without a check, so it has to be set before a call that can reach
// them and stay set until the handles are released.
Seen* s_Seen = nullptr;

void OnRename(void*, int32_t kind, uint32_t oldUID, uint32_t newUID)
{
    s_Seen->renames.push_back({uint32_t(kind), oldUID, newUID});
}
void OnCompleted(SubstanceHandle*, uint32_t index)
{
    s_Seen->completed.push_back(index);
}
// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 20
// bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
void* OnMalloc(size_t size, size_t alignment)
{
    ++s_Seen->mallocs;
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void OnFree(void* memory)
{
    ++s_Seen->frees;
    std::free(memory);
}
// Runs while substanceHandleStart is still at work and changes the budget of that same handle.
// Repeated calls set the same value again, so from the second call on the budget no longer grows.
void OnBudget(SubstanceHandle* handle)
{
    ++s_Seen->budgetCalls;
    if (s_Seen->raiseBudgetTo == 0)
        return;
    SubstanceHardwareResources resources{};
    resources.memoryBudget = s_Seen->raiseBudgetTo;
    substanceHandleSetHardwareResources(handle, 0, &resources, nullptr, 0);
}
// The size is echoed from the request, but the format comes from the test, so a test can answer
// with a format other than the one asked for.
void OnLock(SubstanceHandle*, void*, uint32_t, SubstanceInputImage* pushed, const SubstanceInputImage* request)
{
    ++s_Seen->locks;
    s_Seen->lastRequest = *request;
    pushed->pixels = s_Seen->image.data();
    pushed->width = uint16_t(request->requestedWidth);
    pushed->height = uint16_t(request->requestedHeight);
    pushed->format = s_Seen->imageFormat;
}
void OnUnlock(SubstanceHandle*, void*, uint32_t, SubstanceInputImage*, const SubstanceInputImage*)
{
    ++s_Seen->unlocks;
}

// Output channel c reads channel c of the given graph output, with levels 0 to 1 that leave the
// value unchanged. levelsUsed stays 0 until a test sets it.
SubstanceChannelSources Straight(uint32_t uid)
{
    SubstanceChannelSources sources{};
    for (uint32_t c = 0; c < 4; ++c)
        sources.channels[c] = {uid, c, 0.0f, 1.0f};
    return sources;
}

// Owns one linker and at most one render handle per test. The usual path is Push, then LinkOutput
// or MakeHandle, then Compute; selections and constants must be made before the link to reach the
// binary.
class TextureKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Seen = &m_Seen;
        // Call counts and injected errors belong to no handle, so they are reset before and after
        // each test to keep one test from disturbing the next.
        substanceKitResetTesting();
        ASSERT_EQ(substanceContextInit(&m_Context, this, kSubstanceContextVersion, 0), 0);
        // The setter takes a bare pointer, so the compiler does not check a callback's signature
        // against its slot; a changed signature has to be matched by hand.
        substanceContextSetCallback(m_Context, kSubstanceCallbackOutputCompleted, (void*)OnCompleted);
        substanceContextSetCallback(m_Context, kSubstanceCallbackMalloc, (void*)OnMalloc);
        substanceContextSetCallback(m_Context, kSubstanceCallbackFree, (void*)OnFree);
        substanceContextSetCallback(m_Context, kSubstanceCallbackBudgetExceeded, (void*)OnBudget);
        substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageLock, (void*)OnLock);
        substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageUnlock, (void*)OnUnlock);
        ASSERT_EQ(substanceLinkerContextInit(&m_LinkerContext, kSubstanceLinkerVersion, 19), 0);
        substanceLinkerContextSetCallback(m_LinkerContext, kSubstanceCallbackLinkerUIDChanged, (void*)OnRename);
        ASSERT_EQ(substanceLinkerHandleInit(&m_Linker, m_LinkerContext), 0);
    }
    void TearDown() override
    {
        // Taken outputs belong to the test. Their memory came from aligned_alloc in OnMalloc, so
        // std::free is the right partner; a failed Compute leaves a null pointer here, which free
        // ignores.
        for (SubstanceOutputTexture& output : m_Taken)
            std::free(output.pixels);
        // Stays null in tests that never link. The handle goes before the linker that produced its
        // data and before the context it was made with, and s_Seen is cleared last because
        // releasing may still call OnFree.
        if (m_Handle != nullptr)
            substanceHandleRelease(m_Handle);
        substanceLinkerHandleRelease(m_Linker);
        substanceLinkerContextRelease(m_LinkerContext);
        substanceContextRelease(m_Context);
        substanceKitResetTesting();
        s_Seen = nullptr;
    }

    // The package bytes die when this returns, so a later link depends on the linker handle
    // keeping no pointer into them.
    int32_t Push(const std::vector<texkit::KitGraph>& graphs)
    {
        std::vector<uint8_t> package = MakePackage(graphs);
        return substanceLinkerHandlePushAssemblyMemory(m_Linker, package.data(), package.size());
    }
    // Creates an output from the graph output, selects it, links and makes the render handle.
    uint32_t LinkOutput(uint32_t source, uint32_t format, uint32_t mips, const SubstanceChannelSources& sources)
    {
        uint32_t uid = 0;
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_EQ(substanceLinkerHandleCreateOutput(m_Linker, &uid, format, mips, 2, &sources), 0);
        EXPECT_EQ(substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, source), 0);
        MakeHandle();
        return uid;
    }
    // Returns void so that ASSERT can be used. A failure leaves this helper but not the calling
    // test, which would go on with a null handle.
    void MakeHandle()
    {
        const void* data = nullptr;
        size_t size = 0;
        // The linker supplies the pointer and the size; nothing is copied or freed here.
        ASSERT_EQ(substanceLinkerHandleLink(m_Linker, &data, &size), 0);
        ASSERT_EQ(substanceHandleInit(&m_Handle, m_Context, data, size, nullptr), 0);
    }
    // Computes the output and takes it.
    SubstanceOutputTexture Compute(uint32_t uid)
    {
        // Pushing names what to compute, starting computes it, and getting hands it over. Each
        // Compute repeats all three, since a start works on what was pushed for it.
        EXPECT_EQ(substanceHandlePushOutputs(m_Handle, kSubstanceOutputsByUID, &uid, 1, nullptr), 0);
        EXPECT_EQ(substanceHandleStart(m_Handle, 0), 0);
        SubstanceOutputTexture output{};
        EXPECT_EQ(substanceHandleGetOutputs(m_Handle, kSubstanceOutputsByUID, uid, 1, &output), 0);
        // Recorded so that TearDown frees the pixels; the returned struct points to the same
        // memory, so callers must not free it.
        m_Taken.push_back(output);
        return output;
    }
    // Valid for four-byte formats and mip level 0, with rows packed without padding. In a 4 pixel
    // wide output, (0, 2) starts at byte 4 * (2 * 4 + 0) = 32.
    static std::vector<uint8_t> Pixel(const SubstanceOutputTexture& output, int x, int y)
    {
        const uint8_t* pixel = static_cast<const uint8_t*>(output.pixels) + 4 * (size_t(y) * output.width + x);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    Seen m_Seen;
    SubstanceContext* m_Context = nullptr;
    SubstanceLinkerContext* m_LinkerContext = nullptr;
    SubstanceLinkerHandle* m_Linker = nullptr;
    SubstanceHandle* m_Handle = nullptr;
    std::vector<SubstanceOutputTexture> m_Taken;
};
} // namespace

TEST_F(TextureKitTest, DamagedPackagesAreRefusedWholeAndLeaveTheHandleAsItWas)
{
    // With base UID 100 the size input is 101, the colour input 102 and the output 103.
    std::vector<uint8_t> good = MakePackage({MakeColorGraph("Good", 100, kColor, 2)});
    // Changes a single byte of a copy, so every other field stays valid and the case tests one
    // check. Fields are little-endian: 0x10 at offset 13 turns the name length 4 into 4100, and
    // 102 at offset 84 replaces the low byte of UID 101.
    auto patched = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Offsets: header 12 bytes, name length and name 8, input count 4, the inputs at 24 and
    // 48, the output count at 72, the output at 76 with its size input at 84.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
        {"cut inside an output", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"a byte after the last graph", [&] { auto b = good; b.push_back(0); return b; }()},
        {"another magic", patched(0, 'X')},
        {"another version", patched(4, 2)},
        {"a graph count past the bytes", patched(8, 2)},
        {"a name longer than the limit", patched(13, 0x10)},
        {"an input count past the bytes", patched(20, 200)},
        {"an input UID of 0", patched(24, 0)},
        {"an unknown input type", patched(28, 6)},
        {"padding that is not zero", patched(30, 1)},
        {"a colour input as the size of the output", patched(84, 102)},
    };
    // All cases go to the same linker handle, so anything a refused package left behind would
    // collide with the good one pushed afterwards.
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, item.bytes.data(), item.bytes.size()),
                  kSubstanceErrorPackage);
    }
    EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, good.data(), good.size()), 0);
    MakeHandle();
    SubstanceInputDesc desc;
    // Exactly two inputs exist, at indices 0 and 1. Had a refused package kept its UIDs, the good
    // push would have caused renames, which the last check rules out.
    EXPECT_EQ(substanceHandleGetInputDesc(m_Handle, 1, &desc), 0);
    EXPECT_EQ(desc.uid, 102u);
    EXPECT_EQ(substanceHandleGetInputDesc(m_Handle, 2, &desc), kSubstanceErrorIndex);
    EXPECT_TRUE(m_Seen.renames.empty());
}

TEST_F(TextureKitTest, ASecondInstanceOfAGraphIsRenamedThroughTheCallback)
{
    // The first push finds 101 to 103 free. The second meets all three and renames each, which
    // gives the three entries below.
    texkit::KitGraph graph = MakeColorGraph("Tile", 100, kColor, 1);
    ASSERT_EQ(Push({graph}), 0);
    ASSERT_EQ(Push({graph}), 0);
    // Inputs (kind 1), then the output (kind 0), each to a UID the handle did not hold.
    ASSERT_EQ(m_Seen.renames.size(), 3u);
    EXPECT_EQ(m_Seen.renames[0][0], 1u);
    EXPECT_EQ(m_Seen.renames[0][1], 101u);
    EXPECT_EQ(m_Seen.renames[1][1], 102u);
    EXPECT_EQ(m_Seen.renames[2][0], 0u);
    EXPECT_EQ(m_Seen.renames[2][1], 103u);
    // Later calls can reach the second instance only through this new number, since 103 still
    // means the first.
    const uint32_t secondOutput = m_Seen.renames[2][2];
    EXPECT_GT(secondOutput, 103u);

    // The renamed instance reads its own renamed inputs: a new colour there leaves the first.
    uint32_t first = 0, second = 0;
    SubstanceChannelSources a = Straight(103), b = Straight(secondOutput);
    ASSERT_EQ(substanceLinkerHandleCreateOutput(m_Linker, &first, 0, 1, 2, &a), 0);
    ASSERT_EQ(substanceLinkerHandleCreateOutput(m_Linker, &second, 0, 1, 2, &b), 0);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 103);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, secondOutput);
    MakeHandle();
    SubstanceInputDesc desc;
    // Inputs are listed in push order: the first graph's at 0 and 1, the second's at 2 and 3, so
    // index 3 is the second colour.
    ASSERT_EQ(substanceHandleGetInputDesc(m_Handle, 3, &desc), 0);
    EXPECT_EQ(desc.uid, m_Seen.renames[1][2]);
    const float red[4] = {1, 0, 0, 1};
    ASSERT_EQ(substanceHandlePushInput(m_Handle, 0, 3, kSubstanceInputFloat4, red, nullptr), 0);
    // The first instance still shows kColor although the other one was given red, so the two share
    // no input.
    EXPECT_EQ(Pixel(Compute(first), 0, 0), (std::vector<uint8_t>{51, 102, 153, 255}));
    EXPECT_EQ(Pixel(Compute(second), 1, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(TextureKitTest, OutputsTakeTheirChannelsWithLevelsAndMipChains)
{
    // Green rises only to 0.5 and alpha falls from 1 to 0, so each channel has its own slope and a
    // mixed-up channel would show.
    const float left[4] = {0, 0, 0, 1}, right[4] = {1, 0.5f, 0, 0};
    ASSERT_EQ(Push({MakeGradientGraph("Ramp", 10, left, right, 2)}), 0);
    SubstanceChannelSources levels = Straight(14);
    // Turns on the low and high values of the channels. A pair of 1 and 0 maps v to 1 - v.
    levels.levelsUsed = 1;
    levels.channels[1] = {14, 1, 1.0f, 0.0f}; // green inverted
    levels.channels[3] = {14, 0, 0.0f, 1.0f}; // alpha from red
    // A mip count of 0 asks for the full chain, down to 1x1.
    uint32_t uid = LinkOutput(14, kSubstanceFormatRGBA8, 0, levels);
    SubstanceOutputTexture output = Compute(uid);
    ASSERT_EQ(output.width, 4);
    ASSERT_EQ(output.height, 4);
    EXPECT_EQ(output.mipCount, 0);
    ASSERT_EQ(m_Seen.completed, std::vector<uint32_t>{0});
    // Columns at u = 1/8 and 7/8: red ramps, green is inverted, alpha follows red.
    EXPECT_EQ(Pixel(output, 0, 2), (std::vector<uint8_t>{32, 239, 0, 32}));
    // At u = 7/8 red is 0.875 * 255 = 223 and green is 1 - 0.4375 = 0.5625, or 143. Alpha is 223
    // like red; the graph's own alpha would give 32.
    EXPECT_EQ(Pixel(output, 3, 0), (std::vector<uint8_t>{223, 143, 0, 223}));
    // The chain 4x4, 2x2, 1x1 follows level 0; the 1x1 level is the middle of the ramp.
    const uint8_t* last = static_cast<const uint8_t*>(output.pixels) + 4 * (16 + 4);
    // The 16 pixels of 4x4 and the 4 of 2x2 come before it, so it starts at byte 80. Halfway
    // along, red 0.5 gives 128 and inverted green 0.75 gives 191.
    EXPECT_EQ((std::vector<uint8_t>(last, last + 4)), (std::vector<uint8_t>{128, 191, 0, 128}));
}

TEST_F(TextureKitTest, PVRTCOutputsDecodeToTheirColour)
{
    const float translucent[4] = {0.8f, 0.2f, 0.4f, 0.5f};
    // The last argument is the size as a power of two: 4 gives 16x16 and 2 gives 4x4, the sides
    // expected below.
    ASSERT_EQ(Push({MakeColorGraph("Opaque", 10, kColor, 4), MakeColorGraph("Clear", 20, translucent, 2)}), 0);
    uint32_t opaque = 0, clear = 0;
    SubstanceChannelSources a = Straight(13), b = Straight(23);
    ASSERT_EQ(substanceLinkerHandleCreateOutput(m_Linker, &opaque, kSubstanceFormatPVRTC4, 1, 2, &a), 0);
    ASSERT_EQ(substanceLinkerHandleCreateOutput(m_Linker, &clear, kSubstanceFormatPVRTC4, 1, 2, &b), 0);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 13);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 23);
    MakeHandle();
    struct Case
    {
        // PVRTC is lossy, so each case has a tolerance. It is wider for the translucent colour
        // because blocks with alpha spend fewer bits on each channel.
        uint32_t uid;
        int side;
        uint8_t expected[4];
        int tolerance;
    } cases[] = {{opaque, 16, {51, 102, 153, 255}, 8}, {clear, 4, {204, 51, 102, 128}, 17}};
    for (const Case& item : cases)
    {
        SubstanceOutputTexture output = Compute(item.uid);
        ASSERT_EQ(output.width, item.side);
        std::vector<uint8_t> decoded(size_t(item.side) * item.side * 4);
        ASSERT_TRUE(DecompressPVRTC(decoded.data(), static_cast<const uint8_t*>(output.pixels), item.side, item.side,
                                    item.side, false));
        // i % 4 picks the channel. ASSERT stops at the first wrong byte, which keeps a bad 16x16
        // image from printing up to 1024 failures.
        for (size_t i = 0; i < decoded.size(); ++i)
            ASSERT_NEAR(decoded[i], item.expected[i % 4], item.tolerance) << "byte " << i;
    }
}

TEST_F(TextureKitTest, ImageInputsAreAskedForAtTheOutputSizeAndShownAsTheyCome)
{
    // The image input is the graph's input at index 0, the output is 32, and size 1 makes it 2x2.
    ASSERT_EQ(Push({MakeImageGraph("Photo", 30, kSubstanceImageRGBA16, 1)}), 0);
    uint32_t uid = LinkOutput(32, kSubstanceFormatRGBA8, 1, Straight(32));
    // Without a pushed image the output is transparent black and the host is not asked.
    EXPECT_EQ(Pixel(Compute(uid), 1, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(m_Seen.locks, 0);

    // 2x2 pixels of four 16-bit channels.
    m_Seen.imageFormat = kSubstanceImageRGBA16;
    m_Seen.image.resize(2 * 2 * 8);
    // Row by row: black, red, green, blue. The last alpha, 32896, is 128 * 257 and so becomes 128
    // in 8 bits, just as 65535 becomes 255.
    const uint16_t pixels[16] = {0, 0, 0, 65535, 65535, 0, 0, 65535, 0, 65535, 0, 65535, 0, 0, 65535, 32896};
    memcpy(m_Seen.image.data(), pixels, sizeof(pixels));
    // The pushed record is empty: it marks the input as set, and the pixels arrive later through
    // OnLock during the start.
    SubstanceInputImage record{};
    ASSERT_EQ(substanceHandlePushInput(m_Handle, 0, 0, kSubstanceInputImage, &record, nullptr), 0);
    SubstanceOutputTexture output = Compute(uid);
    EXPECT_EQ(m_Seen.locks, 1);
    EXPECT_EQ(m_Seen.unlocks, 1);
    // The host is told the size and format to deliver: the output's 2x2 and the format the graph
    // declares.
    EXPECT_EQ(m_Seen.lastRequest.requestedWidth, 2);
    EXPECT_EQ(m_Seen.lastRequest.requestedHeight, 2);
    EXPECT_EQ(m_Seen.lastRequest.requestedFormat, kSubstanceImageRGBA16);
    EXPECT_EQ(Pixel(output, 1, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(output, 1, 1), (std::vector<uint8_t>{0, 0, 255, 128}));

    // An image of another format than asked for is not read.
    m_Seen.imageFormat = kSubstanceImageRGBA8;
    // The result is the same transparent black as with no image at all, and the start still
    // succeeds.
    EXPECT_EQ(Pixel(Compute(uid), 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(TextureKitTest, ConstantsLeaveTheInputsAndSetTheirValue)
{
    ASSERT_EQ(Push({MakeColorGraph("Sized", 40, kColor, 2)}), 0);
    // Sizes are powers of two, so 3 and 1 give 2^3 = 8 by 2^1 = 2, replacing the graph's default
    // of 4x4.
    const int32_t size[4] = {3, 1, 0, 0};
    ASSERT_EQ(substanceLinkerHandleSetConstantInput(m_Linker, 41, size), 0);
    EXPECT_EQ(substanceLinkerHandleSetConstantInput(m_Linker, 99, size), kSubstanceErrorUnknownUID);
    uint32_t uid = LinkOutput(43, kSubstanceFormatRGBA8, 1, Straight(43));
    SubstanceInputDesc desc;
    // Input 41 is now fixed in the binary and gone from the list, so the colour input 42 moves up
    // to index 0 and index 1 is past the end.
    ASSERT_EQ(substanceHandleGetInputDesc(m_Handle, 0, &desc), 0);
    EXPECT_EQ(desc.uid, 42u);
    EXPECT_EQ(substanceHandleGetInputDesc(m_Handle, 1, &desc), kSubstanceErrorIndex);
    SubstanceOutputTexture output = Compute(uid);
    EXPECT_EQ(output.width, 8);
    EXPECT_EQ(output.height, 2);
}

TEST_F(TextureKitTest, OnlyOutputsOfSelectedGraphOutputsAreLinked)
{
    ASSERT_EQ(Push({MakeColorGraph("A", 10, kColor, 1), MakeColorGraph("B", 20, kColor, 1)}), 0);
    EXPECT_EQ(substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 99),
              kSubstanceErrorUnknownUID);
    uint32_t a = 0, b = 0;
    SubstanceChannelSources sa = Straight(13), sb = Straight(23);
    substanceLinkerHandleCreateOutput(m_Linker, &a, 0, 1, 2, &sa);
    substanceLinkerHandleCreateOutput(m_Linker, &b, 0, 1, 2, &sb);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 13);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 23);
    // Clear drops the selections made so far, so only the one made after it counts. Both created
    // outputs remain in the linker, but only the one reading 23 is linked.
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Clear, 0);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 23);
    MakeHandle();
    SubstanceOutputDesc desc;
    ASSERT_EQ(substanceHandleGetOutputDesc(m_Handle, 0, &desc), 0);
    EXPECT_EQ(desc.uid, b);
    EXPECT_EQ(substanceHandleGetOutputDesc(m_Handle, 1, &desc), kSubstanceErrorIndex);
    // The linker issued this UID, but the binary does not contain it, so the render handle does
    // not know it.
    EXPECT_EQ(substanceHandlePushOutputs(m_Handle, kSubstanceOutputsByUID, &a, 1, nullptr), kSubstanceErrorUnknownUID);
    // Unknown sources and formats are refused at creation.
    SubstanceChannelSources unknown = Straight(77);
    uint32_t uid = 0;
    EXPECT_EQ(substanceLinkerHandleCreateOutput(m_Linker, &uid, 0, 1, 2, &unknown), kSubstanceErrorUnknownUID);
    // The source 13 is valid here, so the format is the sole reason for the refusal.
    EXPECT_EQ(substanceLinkerHandleCreateOutput(m_Linker, &uid, 1, 1, 2, &sa), kSubstanceErrorFormat);
}

TEST_F(TextureKitTest, LinkedBinariesCarryTheirLengthAndAreCheckedWhole)
{
    ASSERT_EQ(Push({MakeColorGraph("A", 10, kColor, 1)}), 0);
    uint32_t uid = 0;
    SubstanceChannelSources sources = Straight(13);
    substanceLinkerHandleCreateOutput(m_Linker, &uid, 0, 1, 2, &sources);
    substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 13);
    const void* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(substanceLinkerHandleLink(m_Linker, &data, &size), 0);
    // A copy of its own lets the test damage bytes without touching the linker's data.
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);

    // Size 0 makes the handle rely on the length stored in the binary. A size that disagrees with
    // that length, as one byte less does below, is refused.
    ASSERT_EQ(substanceHandleInit(&m_Handle, m_Context, copy.data(), 0, nullptr), 0);
    EXPECT_EQ(Pixel(Compute(uid), 0, 0), (std::vector<uint8_t>{51, 102, 153, 255}));
    SubstanceHandle* other = nullptr;
    EXPECT_EQ(substanceHandleInit(&other, m_Context, copy.data(), size - 1, nullptr), kSubstanceErrorLinkedData);
    std::vector<uint8_t> damaged = copy;
    // Channels run from 0 to 3, so 9 names none. The length is still right, so the refusal comes
    // from checking the contents.
    damaged[damaged.size() - 76 + 12] = 9; // the channel of the output's red
    EXPECT_EQ(substanceHandleInit(&other, m_Context, damaged.data(), size, nullptr), kSubstanceErrorLinkedData);
    // Neither failed init wrote a handle, so there is nothing to release.
    EXPECT_EQ(other, nullptr);
}

TEST_F(TextureKitTest, TheHostsMemoryAndBudgetCarryTheComputation)
{
    // Size 3 gives 8x8 pixels of 4 bytes, the 256 bytes that the budget is measured against.
    ASSERT_EQ(Push({MakeColorGraph("A", 10, kColor, 3)}), 0);
    uint32_t uid = LinkOutput(13, kSubstanceFormatRGBA8, 1, Straight(13));
    SubstanceHardwareResources resources{};
    resources.memoryBudget = 1;
    ASSERT_EQ(substanceHandleSetHardwareResources(m_Handle, 0, &resources, nullptr, 0), 0);
    // The budget takes effect at the start; 256 bytes do not fit 1 and the host is asked
    // while it raises the budget, then once more when it stops.
    m_Seen.raiseBudgetTo = 128;
    substanceHandlePushOutputs(m_Handle, kSubstanceOutputsByUID, &uid, 1, nullptr);
    ASSERT_EQ(substanceHandleStart(m_Handle, 0), 0);
    // The first call raises the budget from 1 to 128, still short of 256. The second sets 128
    // again, so asking ends there.
    EXPECT_EQ(m_Seen.budgetCalls, 2);
    EXPECT_EQ(substanceKitMemoryBudget(m_Handle), 128u);
    // The output was allocated and computed although it exceeds the budget; a budget that stays
    // too small does not fail the start.
    EXPECT_EQ(m_Seen.mallocs, 1);
    // An output that is not taken is freed by the next start; one taken is the host's.
    ASSERT_EQ(substanceHandleStart(m_Handle, 0), 0);
    EXPECT_EQ(m_Seen.frees, 1);
    // With 0 the 256 bytes are computed without asking the host, so the call count stays at 2.
    resources.memoryBudget = 0;
    substanceHandleSetHardwareResources(m_Handle, 0, &resources, nullptr, 0);
    Compute(uid);
    EXPECT_EQ(m_Seen.budgetCalls, 2);
    // Taking an output hands it over once, so a second request for it finds nothing. The free
    // count stays at 1 because the taken pixels no longer go through OnFree.
    EXPECT_EQ(substanceHandleGetOutputs(m_Handle, kSubstanceOutputsByUID, uid, 1, &m_Taken.back()),
              kSubstanceErrorNoOutput);
    EXPECT_EQ(m_Seen.frees, 1);
}

TEST_F(TextureKitTest, InjectedErrorsReplaceOneCallAfterTheCallsBefore)
{
    std::vector<uint8_t> package = MakePackage({MakeColorGraph("A", 10, kColor, 1)});
    // Lets one call through, then makes the next return 42, once.
    substanceKitInjectError(kSubstanceCallPushAssembly, 1, 42);
    EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, package.data(), package.size()), 0);
    // Had this push kept its UIDs before failing, it would have caused three renames itself and
    // the total would be six.
    EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, package.data(), package.size()), 42);
    EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, package.data(), package.size()), 0);
    // The replaced call is counted like the others.
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallPushAssembly), 3u);
    // The failed push took nothing: only the third push met UIDs the handle held.
    EXPECT_EQ(m_Seen.renames.size(), 3u);
}
