// The Metal stand-in: descriptor classes by name, buffers and textures with real memory and
// the platform's checks, passes whose Clear load actions fill their attachments and whose
// resolves copy, the completion thread, injected compile and pipeline failures, entry points
// found in source, the call record, and the shell's device and queue.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/apple/MetalDisplay.h"
#include "platform/metal/MetalCallLog.h"
#include "platform/metal/MetalDevice.h"
#include "platform/metal/MetalLayer.h"
#include "platform/metal/MetalLibrarySource.h"

using namespace mtl;

namespace
{
// The call record and the error list are shared by the whole process, while the device belongs to
// one test. Each test therefore starts with both lists empty, and can compare exact counts of
// errors and calls at its end.
class MetalStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearCalls();
        ClearValidationErrors();
        m_Device = MakeRef<Device>("Stand-in GPU");
    }
    // The installed default device is global as well. Left in place it would keep this test's
    // device alive and break the shell test, which expects no device at its start.
    void TearDown() override { SetSystemDefaultDevice(nullptr); }

    // Goes through a descriptor to NewTexture and hands back an empty Ref when the device refuses,
    // so callers that expect a refusal can test the result directly. The defaults describe a
    // single-sample 2D texture with one level; note that levels come before depth in the parameter
    // order.
    Ref<Texture> MakeTexture(PixelFormat format, uint64_t width, uint64_t height, TextureType type = kTextureType2D,
                             uint64_t samples = 1, uint64_t levels = 1, uint64_t depth = 1)
    {
        Ref<TextureDescriptor> descriptor = MakeRef<TextureDescriptor>();
        descriptor->textureType = type;
        descriptor->pixelFormat = format;
        descriptor->width = width;
        descriptor->height = height;
        descriptor->depth = depth;
        descriptor->sampleCount = samples;
        descriptor->mipmapLevelCount = levels;
        return m_Device->NewTexture(descriptor.Get());
    }

    Ref<Device> m_Device;
};

// The names serve both as the lookup key and as the expected type name of the instance, so an
// entry has to match the class's own spelling exactly.
const char* const kClassNames[] = {
    "MTLDepthStencilDescriptor",
    "MTLStencilDescriptor",
    "MTLRenderPipelineDescriptor",
    "MTLRenderPipelineColorAttachmentDescriptor",
    "MTLRenderPassDescriptor",
    "MTLRenderPassAttachmentDescriptor",
    "MTLRenderPassColorAttachmentDescriptor",
    "MTLRenderPassDepthAttachmentDescriptor",
    "MTLRenderPassStencilAttachmentDescriptor",
    "MTLSamplerDescriptor",
    "MTLVertexDescriptor",
    "MTLVertexAttributeDescriptor",
    "MTLVertexBufferLayoutDescriptor",
    "MTLTextureDescriptor",
};
} // namespace

TEST_F(MetalStandIn, TheFourteenDescriptorClassesAreFoundByNameAndMakeInstancesOfTheirKind)
{
    Bundle* bundle = apple::GetMetalBundle();
    ASSERT_NE(bundle, nullptr);
    for (const char* name : kClassNames)
    {
        const Class* cls = bundle->ClassNamed(name);
        ASSERT_NE(cls, nullptr) << name;
        Ref<Object> instance = cls->New();
        ASSERT_TRUE(instance) << name;
        EXPECT_STREQ(instance->GetTypeName(), name);
    }
    // A name that is no descriptor class and a null name both answer null, so a caller can probe
    // for a class without a check beforehand.
    EXPECT_EQ(bundle->ClassNamed("MTLDevice"), nullptr);
    EXPECT_EQ(bundle->ClassNamed(nullptr), nullptr);
    // A class of another kind makes nothing of the kind asked for.
    EXPECT_FALSE(NewInstance<TextureDescriptor>(bundle->ClassNamed("MTLSamplerDescriptor")));
    // Lookup and creation in one step: the kind asked for matches the class here, so the result is
    // set and carries the descriptor's defaults.
    Ref<TextureDescriptor> texture = NewInstance<TextureDescriptor>(bundle->ClassNamed("MTLTextureDescriptor"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->textureType, kTextureType2D);
    EXPECT_EQ(texture->mipmapLevelCount, 1u);
    EXPECT_EQ(texture->GetRetainCount(), 1) << "the caller holds the one reference";
}

TEST_F(MetalStandIn, BuffersHoldRealMemoryAndObjectsAreFreedWithTheirLastReference)
{
    // The fixture's device and whatever else is alive already count, so the test compares against
    // this starting figure and not against zero.
    int64_t live = GetLiveObjectCount();
    {
        const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        Ref<Buffer> filled = m_Device->NewBuffer(ones, sizeof(ones), kResourceOptionCPUCacheModeDefault);
        ASSERT_TRUE(filled);
        EXPECT_EQ(filled->GetLength(), 16u);
        EXPECT_EQ(std::memcmp(filled->Contents(), ones, 16), 0);
        // The overload without a source pointer gives zeroed memory. ORing the first and the last
        // byte yields 0 just when both are 0, which covers both ends of the 32768 bytes.
        Ref<Buffer> empty = m_Device->NewBuffer(32768, kResourceOptionCPUCacheModeDefault);
        ASSERT_TRUE(empty);
        const uint8_t* bytes = static_cast<const uint8_t*>(empty->Contents());
        EXPECT_EQ(bytes[0] | bytes[32767], 0);
        // A copied Ref shares the object: the reference count goes to 2, while the live objects
        // rise by two in all, for filled and empty.
        Ref<Buffer> copy = filled;
        EXPECT_EQ(filled->GetRetainCount(), 2);
        EXPECT_EQ(GetLiveObjectCount(), live + 2);
    }
    // Leaving the block drops both references to the filled buffer and the one to the empty
    // buffer, which brings the count back to its start.
    EXPECT_EQ(GetLiveObjectCount(), live);

    // Length 0 and one byte past the limit mark the two ends of the accepted range. Each refusal
    // returns nothing and adds one error, hence the 2 below.
    EXPECT_FALSE(m_Device->NewBuffer(0, 0));
    EXPECT_FALSE(m_Device->NewBuffer(Device::kMaxBufferLength + 1, 0));
    EXPECT_EQ(GetValidationErrors().size(), 2u);
    // Calls are filtered by method name, so the length-only buffers made above do not appear. The
    // recorded arguments are the length and the options; the source pointer is left out.
    std::vector<Call> calls = GetCalls("newBufferWithBytes");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Int(0), 16);
    EXPECT_EQ(calls[0].ToString(), "MTLDevice#" + std::to_string(m_Device->GetId()) + ".newBufferWithBytes(16, 0)");
}

TEST_F(MetalStandIn, TexturesAreMadeOnlyOfWhatTheDeviceTakes)
{
    // Each row is one descriptor and its verdict. The flag at the end is checked twice, against
    // the returned Ref and against the error list, so a refusal without an error fails as surely
    // as a wrong verdict.
    struct Case
    {
        const char* what;
        PixelFormat format;
        // The memory row stands for 16384 * 16384 texels of 16 bytes, which is 2^32 bytes. Such a
        // product does not fit in 32 bits, so the size has to be worked out in 64.
        uint64_t width, height;
        TextureType type;
        // Levels halve the longer side down to 1: 64, 32, 16, 8, 4, 2, 1 makes 7, so 7 levels pass
        // and 8 are refused. Samples have to agree with the type: 4 passes on the multisample type
        // and fails on a plain 2D texture or a cube, and 1 fails on the multisample type.
        uint64_t samples, levels, depth;
        bool made;
    } cases[] = {
        {"plain", kPixelFormatBGRA8Unorm, 64, 32, kTextureType2D, 1, 7, 1, true},
        {"invalid format", kPixelFormatInvalid, 4, 4, kTextureType2D, 1, 1, 1, false},
        {"unknown format", 999, 4, 4, kTextureType2D, 1, 1, 1, false},
        {"side 0", kPixelFormatBGRA8Unorm, 0, 4, kTextureType2D, 1, 1, 1, false},
        {"side beyond the limit", kPixelFormatA8Unorm, kMaxTextureSide + 1, 1, kTextureType2D, 1, 1, 1, false},
        {"more levels than the sides", kPixelFormatBGRA8Unorm, 64, 32, kTextureType2D, 1, 8, 1, false},
        {"multisampled", kPixelFormatBGRA8Unorm, 8, 8, kTextureType2DMultisample, 4, 1, 1, true},
        {"eight samples", kPixelFormatBGRA8Unorm, 8, 8, kTextureType2DMultisample, 8, 1, 1, false},
        {"samples on a 2D texture", kPixelFormatBGRA8Unorm, 8, 8, kTextureType2D, 4, 1, 1, false},
        {"one sample multisampled", kPixelFormatBGRA8Unorm, 8, 8, kTextureType2DMultisample, 1, 1, 1, false},
        {"multisampled cube", kPixelFormatBGRA8Unorm, 8, 8, kTextureTypeCube, 4, 1, 1, false},
        {"cube", kPixelFormatRGBA8Unorm, 8, 8, kTextureTypeCube, 1, 4, 1, true},
        {"cube not square", kPixelFormatRGBA8Unorm, 8, 4, kTextureTypeCube, 1, 1, 1, false},
        {"volume", kPixelFormatRGBA8Unorm, 8, 4, kTextureType3D, 1, 4, 16, true},
        {"depth on a 2D texture", kPixelFormatBGRA8Unorm, 8, 8, kTextureType2D, 1, 1, 2, false},
        {"depth format", kPixelFormatDepth32Float, 8, 8, kTextureType2D, 1, 1, 1, true},
        {"depth cube", kPixelFormatDepth32Float, 8, 8, kTextureTypeCube, 1, 1, 1, true},
        {"block volume", kPixelFormatPVRTC_RGB_4BPP, 8, 8, kTextureType3D, 1, 1, 2, false},
        {"too much memory", kPixelFormatRGBA32Float, 16384, 16384, kTextureType2D, 1, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        // Without this the errors of an earlier refused row would still be there, and the next row
        // that should be accepted would fail.
        ClearValidationErrors();
        Ref<Texture> texture = MakeTexture(c.format, c.width, c.height, c.type, c.samples, c.levels, c.depth);
        EXPECT_EQ((bool)texture, c.made) << c.what;
        EXPECT_EQ(GetValidationErrors().empty(), c.made) << c.what;
    }
    Ref<Texture> cube = MakeTexture(kPixelFormatRGBA8Unorm, 8, 8, kTextureTypeCube, 1, 4);
    EXPECT_EQ(cube->GetSliceCount(), 6u);
    // Level 1 of an 8 by 8 cube is 4 by 4 at 4 bytes a texel, so 64 bytes. The figure covers one
    // face and not all six.
    EXPECT_EQ(cube->LevelByteCount(1), 4u * 4u * 4u);
    Ref<Texture> volume = MakeTexture(kPixelFormatRGBA8Unorm, 8, 4, kTextureType3D, 1, 4, 16);
    // Depth halves along with the sides in a volume: 16, 8, 4 at level 2. At level 3 the width is
    // 1, the height 4 would fall to 0 and is held at 1, and the depth is 2, which gives 8 bytes.
    EXPECT_EQ(volume->LevelDepth(2), 4u);
    EXPECT_EQ(volume->LevelByteCount(3), 1u * 1u * 2u * 4u);
}

TEST_F(MetalStandIn, ReplacedRegionsReadBackAndRegionsOutsideTheLevelWriteNothing)
{
    // Three levels of 4 by 4, 2 by 2 and 1 by 1, so level 3 is the first one the texture lacks.
    Ref<Texture> texture = MakeTexture(kPixelFormatRGBA8Unorm, 4, 4, kTextureType2D, 1, 3);
    // Rows of 20 bytes, of which the region's 8 are read.
    uint8_t rows[2 * 20];
    // Counting from 1 keeps the written bytes apart from the zeroes of an untouched texture.
    for (int i = 0; i < 40; ++i)
        rows[i] = (uint8_t)(i + 1);
    // The region covers columns 1 and 2 of rows 2 and 3. Its two texels a row take 8 bytes, and
    // the second row is read from rows + 20.
    texture->ReplaceRegion(MakeRegion(1, 2, 0, 2, 2, 1), 0, rows, 20);
    uint8_t back[2 * 8] = {};
    // Reads back with rows packed to 8 bytes, so the second row sits at back + 8 here while it
    // came from rows + 20.
    texture->GetBytes(back, 8, 0, MakeRegion(1, 2, 0, 2, 2, 1), 0, 0);
    EXPECT_EQ(std::memcmp(back, rows, 8), 0);
    EXPECT_EQ(std::memcmp(back + 8, rows + 20, 8), 0);
    // Reading the whole level shows where the region landed: row 2, column 1 is texel 9, at byte
    // 36, and holds the first source byte.
    std::vector<uint8_t> level = texture->ReadLevel(0, 0);
    EXPECT_EQ(level[(2 * 4 + 1) * 4], 1) << "row 2, column 1";
    EXPECT_EQ(level[0], 0) << "outside the region";
    EXPECT_TRUE(GetValidationErrors().empty());
    std::vector<Call> calls = GetCalls("replaceRegion");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Int(8), 20) << "bytes per row";
    // The record adds the texture's format after the arguments, though ReplaceRegion is not given
    // it, so a test can tell from the record alone what kind of data was uploaded.
    EXPECT_EQ(calls[0].Int(10), (int64_t)kPixelFormatRGBA8Unorm) << "the texture's format";

    struct Refused
    {
        const char* what;
        // Level 1 is 2 by 2, so a region from row 1 with height 2 would end at row 3. The huge
        // origin plus its width of 2 wraps round to 1, which looks inside a width of 4; a bounds
        // check that merely adds the two would let it through.
        Region region;
        uint64_t level;
        // Four texels of 4 bytes need 16 bytes a row, so 12 is too short, while the other rows
        // give enough for their width.
        uint64_t bytesPerRow;
    } refused[] = {
        {"past the right edge", MakeRegion(3, 0, 0, 2, 1, 1), 0, 8},
        {"past the bottom of level 1", MakeRegion(0, 1, 0, 2, 2, 1), 1, 8},
        {"empty", MakeRegion(0, 0, 0, 0, 1, 1), 0, 8},
        {"a level the texture lacks", MakeRegion(0, 0, 0, 1, 1, 1), 3, 4},
        {"rows too short", MakeRegion(0, 0, 0, 4, 1, 1), 0, 12},
        {"a huge origin", MakeRegion(UINT64_MAX, 0, 0, 2, 1, 1), 0, 8},
    };
    // Taken after the accepted write, so the comparison at the end covers real contents as well as
    // zeroes.
    std::vector<uint8_t> before = texture->ReadLevel(0, 0);
    for (const Refused& r : refused)
    {
        ClearValidationErrors();
        texture->ReplaceRegion(r.region, r.level, rows, r.bytesPerRow);
        // A refused call reports exactly one error, so the size of the list can be read as the
        // number of refused calls.
        EXPECT_EQ(GetValidationErrors().size(), 1u) << r.what;
    }
    EXPECT_EQ(texture->ReadLevel(0, 0), before);
}

TEST_F(MetalStandIn, BlockFormatsReplaceRowsOfBlocksAndPVRTCWholeLevelsWithoutARowSize)
{
    // ETC2_RGB8 stores 8 bytes for a block of 4 by 4 texels. An 8 by 8 texture is two rows of two
    // blocks: 16 bytes a row and 32 in all.
    Ref<Texture> etc = MakeTexture(kPixelFormatETC2_RGB8, 8, 8);
    uint8_t blocks[32];
    for (int i = 0; i < 32; ++i)
        blocks[i] = (uint8_t)(100 + i);
    etc->ReplaceRegion(MakeRegion(0, 0, 0, 8, 8, 1), 0, blocks, 16);
    EXPECT_TRUE(GetValidationErrors().empty());
    EXPECT_EQ(etc->ReadLevel(0, 0), std::vector<uint8_t>(blocks, blocks + 32));
    // Twelve bytes hold one and a half blocks. In the next call the size is one whole block, but
    // an origin at x 2 would cut through two blocks, so the origin has to lie on a multiple of 4
    // too.
    etc->ReplaceRegion(MakeRegion(0, 0, 0, 8, 8, 1), 0, blocks, 12);
    etc->ReplaceRegion(MakeRegion(2, 0, 0, 4, 4, 1), 0, blocks, 16);
    EXPECT_EQ(GetValidationErrors().size(), 2u) << "rows shorter than two blocks; a region off the block edges";

    ClearValidationErrors();
    // By its texels a 4 by 4 texture would be one block of 8 bytes. PVRTC has a minimum of two
    // blocks each way, so the level takes 4 * 8 = 32 bytes.
    Ref<Texture> pvrtc = MakeTexture(kPixelFormatPVRTC_RGBA_4BPP, 4, 4);
    EXPECT_EQ(pvrtc->LevelByteCount(0), 32u) << "two blocks each way at least";
    // PVRTC data is not laid out in rows, so the row size has to be 0 and the region has to be the
    // whole level. The two calls at the end break one of these rules each.
    pvrtc->ReplaceRegion(MakeRegion(0, 0, 0, 4, 4, 1), 0, blocks, 0);
    EXPECT_TRUE(GetValidationErrors().empty());
    EXPECT_EQ(pvrtc->ReadLevel(0, 0), std::vector<uint8_t>(blocks, blocks + 32));
    pvrtc->ReplaceRegion(MakeRegion(0, 0, 0, 4, 4, 1), 0, blocks, 16);
    pvrtc->ReplaceRegion(MakeRegion(0, 0, 0, 2, 4, 1), 0, blocks, 0);
    EXPECT_EQ(GetValidationErrors().size(), 2u) << "a row size; part of a level";
}

TEST_F(MetalStandIn, AClearLoadActionFillsItsAttachmentAndAResolveCopiesAtTheEndOfThePass)
{
    // The resolve texture has the same format and size as this one but a single sample, which lets
    // the two be compared byte for byte after the pass.
    Ref<Texture> color = MakeTexture(kPixelFormatBGRA8Unorm, 4, 2, kTextureType2DMultisample, 4);
    Ref<Texture> resolve = MakeTexture(kPixelFormatBGRA8Unorm, 4, 2);
    Ref<Texture> second = MakeTexture(kPixelFormatRGBA32Float, 4, 2);
    Ref<Texture> depth = MakeTexture(kPixelFormatDepth32Float, 4, 2);
    Ref<Texture> stencil = MakeTexture(kPixelFormatStencil8, 4, 2);
    Ref<CommandQueue> queue = m_Device->NewCommandQueue();
    Ref<CommandBuffer> buffer = queue->NewCommandBuffer();

    Ref<RenderPassDescriptor> pass = MakeRef<RenderPassDescriptor>();
    RenderPassColorAttachmentDescriptor* target = pass->ColorAttachment(0);
    target->texture = color;
    target->loadAction = kLoadActionClear;
    // The store action belongs to the end of the pass and the load actions to its start. The test
    // reads the textures between the two to tell them apart.
    target->storeAction = kStoreActionMultisampleResolve;
    target->resolveTexture = resolve;
    target->clearColor = ClearColor{1.0, 0.5, 0.25, 1.0};
    pass->ColorAttachment(1)->texture = second;
    pass->ColorAttachment(1)->loadAction = kLoadActionClear;
    // The negative value and the 3.0 lie outside what a normalized format can hold, so they would
    // be lost if the clear colour were clamped for every format alike.
    pass->ColorAttachment(1)->clearColor = ClearColor{0.25, -2.0, 3.0, 1.0};
    pass->DepthAttachment()->texture = depth;
    pass->DepthAttachment()->loadAction = kLoadActionClear;
    pass->DepthAttachment()->clearDepth = 0.75;
    pass->StencilAttachment()->texture = stencil;
    pass->StencilAttachment()->loadAction = kLoadActionClear;
    pass->StencilAttachment()->clearStencil = 7;

    // Making the encoder already runs the Clear load actions, so the attachments can be read
    // before anything is drawn or committed.
    Ref<RenderCommandEncoder> encoder = buffer->NewRenderCommandEncoder(pass.Get());
    ASSERT_TRUE(encoder);
    // Blue, green, red, alpha.
    const uint8_t bgra[4] = {64, 128, 255, 255};
    // 0.25 * 255 is 63.75 and gives 64, and 0.5 * 255 is 127.5 and gives 128, so values round to
    // the nearest. The multisampled texture reads back one value a pixel, 4 * 2 * 4 = 32 bytes,
    // not four times that.
    std::vector<uint8_t> pixels = color->ReadLevel(0, 0);
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], bgra[i % 4]) << i;
    EXPECT_EQ(resolve->ReadLevel(0, 0), std::vector<uint8_t>(32, 0)) << "resolved at the end of the pass";
    float floats[4];
    // Texel 7 is the last of the eight, at 16 bytes each, so the check shows that the fill reaches
    // the end of the level.
    std::memcpy(floats, second->ReadLevel(0, 0).data() + 16 * 7, 16);
    EXPECT_EQ(floats[0], 0.25f);
    EXPECT_EQ(floats[1], -2.0f) << "float targets keep values outside 0 to 1";
    float depthValue;
    // Depth takes one 4-byte float a texel; texel 5 is column 1 of the second row.
    std::memcpy(&depthValue, depth->ReadLevel(0, 0).data() + 4 * 5, 4);
    EXPECT_EQ(depthValue, 0.75f);
    EXPECT_EQ(stencil->ReadLevel(0, 0), std::vector<uint8_t>(8, 7));
    EXPECT_EQ(encoder->GetTargetWidth(), 4u);

    // The first of the two errors counted below. The render encoder stays usable after the
    // refusal, as the resolve that follows its end shows.
    EXPECT_FALSE(buffer->NewBlitCommandEncoder()) << "one encoder at a time";
    encoder->EndEncoding();
    EXPECT_EQ(resolve->ReadLevel(0, 0), pixels);
    // The encoder object lives on after its end, held by the Ref, but takes no more commands.
    encoder->SetCullMode(kCullModeBack);
    EXPECT_EQ(GetValidationErrors().size(), 2u) << "the second encoder, then a call after the end";
    EXPECT_EQ(GetCalls("setCullMode").size(), 1u) << "refused calls are recorded too";
}

TEST_F(MetalStandIn, PassesWhoseAttachmentsDoNotAgreeAreRefused)
{
    Ref<CommandQueue> queue = m_Device->NewCommandQueue();
    Ref<Texture> small = MakeTexture(kPixelFormatBGRA8Unorm, 4, 4);
    Ref<Texture> large = MakeTexture(kPixelFormatBGRA8Unorm, 8, 8);
    Ref<Texture> compressed = MakeTexture(kPixelFormatETC2_RGB8, 4, 4);
    Ref<Texture> depth = MakeTexture(kPixelFormatDepth32Float, 4, 4);
    struct Case
    {
        const char* what;
        // The table borrows its textures from the Refs above, which outlive it. A null entry
        // leaves that attachment without a texture.
        Texture* color0;
        Texture* color1;
        Texture* depth;
        StoreAction store;
    } cases[] = {
        {"sizes differ", small.Get(), large.Get(), nullptr, kStoreActionStore},
        {"a block format", compressed.Get(), nullptr, nullptr, kStoreActionStore},
        {"depth as colour", depth.Get(), nullptr, nullptr, kStoreActionStore},
        {"colour as depth", small.Get(), nullptr, large.Get(), kStoreActionStore},
        {"a resolve without a resolve texture", small.Get(), nullptr, nullptr, kStoreActionMultisampleResolve},
    };
    for (const Case& c : cases)
    {
        ClearValidationErrors();
        // A fresh buffer for each row, because the blit encoder opened at the end of the loop is
        // never ended and would block the next row's pass.
        Ref<CommandBuffer> buffer = queue->NewCommandBuffer();
        Ref<RenderPassDescriptor> pass = MakeRef<RenderPassDescriptor>();
        pass->ColorAttachment(0)->texture = Ref<Texture>(c.color0);
        pass->ColorAttachment(0)->storeAction = c.store;
        pass->ColorAttachment(1)->texture = Ref<Texture>(c.color1);
        pass->DepthAttachment()->texture = Ref<Texture>(c.depth);
        EXPECT_FALSE(buffer->NewRenderCommandEncoder(pass.Get())) << c.what;
        // The row with colour as depth uses the 8 by 8 texture beside a 4 by 4 one, so it is wrong
        // in size as well as in format, and still yields one error.
        EXPECT_EQ(GetValidationErrors().size(), 1u) << c.what;
        EXPECT_TRUE(buffer->NewBlitCommandEncoder()) << "a refused pass leaves the buffer free: " << c.what;
    }
}

TEST_F(MetalStandIn, CompletedHandlersRunOnTheCompletionThreadInCommitOrder)
{
    Ref<CommandQueue> queue = m_Device->NewCommandQueue();
    // The handlers write both vectors on the completion thread while the test reads them on its
    // own, so both sides take this lock.
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::vector<Ref<CommandBuffer>> buffers;
    for (int i = 0; i < 3; ++i)
    {
        Ref<CommandBuffer> buffer = queue->NewCommandBuffer();
        // The number is captured by value, since the loop variable is gone when the handler runs.
        // The mutex and the vectors are captured by reference and have to live until the last
        // handler has finished, which the wait below sees to.
        buffer->AddCompletedHandler([&, i](CommandBuffer* done) {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            EXPECT_EQ(done->GetStatus(), kCommandBufferStatusCompleted);
        });
        buffers.push_back(buffer);
    }
    Ref<CommandBuffer> neverCommitted = queue->NewCommandBuffer();
    // Waiting on a buffer that was never committed returns at once; if it blocked, the test would
    // hang here. It is no error either, as the count of 2 further down shows.
    neverCommitted->WaitUntilCompleted();
    for (Ref<CommandBuffer>& buffer : buffers)
        buffer->Commit();
    // One wait covers all three buffers, since handlers run in commit order. It relies on the wait
    // returning after the buffer's handlers have run and not merely after its commands are done.
    buffers.back()->WaitUntilCompleted();
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
        ASSERT_EQ(threads.size(), 3u);
        EXPECT_NE(threads[0], std::this_thread::get_id());
    }
    buffers[0]->Commit();
    buffers[0]->AddCompletedHandler([](CommandBuffer*) {});
    EXPECT_EQ(GetValidationErrors().size(), 2u) << "a second commit; a handler after the commit";

    // An encoder left open keeps the buffer from committing.
    Ref<CommandBuffer> open = queue->NewCommandBuffer();
    Ref<BlitCommandEncoder> blit = open->NewBlitCommandEncoder();
    // The refused commit leaves the buffer's status as it was, so the same buffer can be committed
    // again once its encoder has ended.
    open->Commit();
    EXPECT_EQ(open->GetStatus(), kCommandBufferStatusNotEnqueued);
    blit->EndEncoding();
    open->Commit();
    open->WaitUntilCompleted();
    EXPECT_EQ(open->GetStatus(), kCommandBufferStatusCompleted);
}

TEST_F(MetalStandIn, CompileAndPipelineFailuresAreInjectedAndEntryPointsComeFromTheSource)
{
    // The two entry points differ in form: one has a space before its parenthesis and a return
    // type that itself contains a capital-M Main-like prefix, the other has neither.
    const std::string source = "#include <metal_stdlib>\n"
                               "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]])\n{}\n"
                               "fragment half4 shade(Out in [[stage_in]]) { return half4(1); }\n";
    // One error variable serves every call below. Each call overwrites it, and a clean success
    // empties it, so a stale error never passes for a new one.
    Ref<Error> error;
    Ref<Library> library = m_Device->NewLibraryWithSource(source, nullptr, &error);
    ASSERT_TRUE(library);
    EXPECT_FALSE(error);
    Ref<Function> vertex = library->NewFunctionWithName("xlatMtlMain");
    Ref<Function> fragment = library->NewFunctionWithName("shade");
    ASSERT_TRUE(vertex && fragment);
    EXPECT_EQ(vertex->GetFunctionType(), kFunctionTypeVertex);
    EXPECT_EQ(fragment->GetFunctionType(), kFunctionTypeFragment);
    EXPECT_FALSE(library->NewFunctionWithName("ffpMtlVProgMain"));

    // The arguments are the description, the failure reason and whether the library is made all
    // the same. A part left out comes back as a null pointer, not as an empty string.
    m_Device->InjectLibraryError(std::string("Compilation failed"), std::nullopt, false);
    EXPECT_FALSE(m_Device->NewLibraryWithSource(source, nullptr, &error));
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->GetLocalizedDescription(), "Compilation failed");
    EXPECT_EQ(error->GetLocalizedFailureReason(), nullptr);
    // Here both a library and an error come back. Callers have to judge success by the library,
    // since an error alone may be a warning.
    m_Device->InjectLibraryError(std::nullopt, std::string("unused variable"), true);
    EXPECT_TRUE(m_Device->NewLibraryWithSource(source, nullptr, &error)) << "a warning still makes the library";
    EXPECT_EQ(error->GetLocalizedDescription(), nullptr);
    EXPECT_TRUE(m_Device->NewLibraryWithSource(source, nullptr, &error)) << "an injection lasts one compile";
    EXPECT_FALSE(error);

    Ref<RenderPipelineDescriptor> pipeline = MakeRef<RenderPipelineDescriptor>();
    pipeline->vertexFunction = vertex;
    pipeline->fragmentFunction = fragment;
    pipeline->ColorAttachment(0)->pixelFormat = kPixelFormatBGRA8Unorm;
    // Red is set before the state is made and All after it, so reading Red from the state proves
    // that it holds a copy and not the caller's descriptor.
    pipeline->ColorAttachment(0)->writeMask = kColorWriteMaskRed;
    Ref<RenderPipelineState> state = m_Device->NewRenderPipelineState(pipeline.Get(), &error);
    ASSERT_TRUE(state);
    pipeline->ColorAttachment(0)->writeMask = kColorWriteMaskAll;
    EXPECT_EQ(state->GetDescriptor().GetLabel(), "");
    EXPECT_EQ(state->GetDescriptor().ColorAttachment(0)->writeMask, kColorWriteMaskRed)
        << "the state keeps the settings it was made with";
    m_Device->InjectPipelineError(std::string("Bad"), std::string("formats"));
    EXPECT_FALSE(m_Device->NewRenderPipelineState(pipeline.Get(), &error));
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->GetLocalizedFailureReason(), "formats");
    // The function's type has to match the slot it is put in; both functions exist and are valid
    // in themselves.
    pipeline->vertexFunction = fragment;
    EXPECT_FALSE(m_Device->NewRenderPipelineState(pipeline.Get(), &error)) << "a fragment function as vertex";
}

TEST(MetalLibrarySource, EntryPointsAreTheQualifiedDeclarationsOfTheText)
{
    // Results are compared whole and in the order of the text, so a missing, extra or swapped
    // entry fails the row.
    typedef std::vector<std::pair<std::string, FunctionType>> Found;
    struct Case
    {
        const char* source;
        // The name is the identifier in front of the opening parenthesis, with attributes in
        // double brackets stepped over. A qualifier counts as a whole word, so vertexOut is none,
        // and a semicolon ends its declaration. Text in comments and strings is skipped, and an
        // unterminated one swallows the rest without a result.
        Found found;
    } cases[] = {
        {"vertex float4 a(uint id [[vertex_id]]) {}", {{"a", kFunctionTypeVertex}}},
        {"kernel void k(device float* p [[buffer(0)]]) {}", {{"k", kFunctionTypeKernel}}},
        {"fragment vec<float, 4> f ( ) {}", {{"f", kFunctionTypeFragment}}},
        {"// vertex float4 hidden(\n/* fragment half4 also( */ vertex float4 shown()", {{"shown", kFunctionTypeVertex}}},
        {"const char* s = \"vertex float4 inString(\"; fragment half4 real()", {{"real", kFunctionTypeFragment}}},
        {"struct vertexOut { float4 p; }; float4 helper(float4 p) { return p; }", {}},
        {"vertex; float4 notAnEntry()", {}},
        {"vertex (", {}},
        {"fragment", {}},
        {"\"unterminated vertex float4 x(", {}},
        {"/* unterminated vertex float4 x(", {}},
        {"[[ vertex float4 x(", {}},
        {"vertex float4 [[attr]] x [[more]] ()", {{"x", kFunctionTypeVertex}}},
        {"vertex float4 a() {} fragment half4 b() {} vertex float4 c()",
         {{"a", kFunctionTypeVertex}, {"b", kFunctionTypeFragment}, {"c", kFunctionTypeVertex}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindEntryPoints(c.source), c.found) << c.source;
    // A qualifier forgets its declaration after a while, so a long run of words is one pass.
    std::string longDeclaration = "vertex";
    // A hundred words between the qualifier and the name are more than the scanner follows, so the
    // name at the end is not reported although the declaration is well formed.
    for (int i = 0; i < 100; ++i)
        longDeclaration += " word";
    EXPECT_TRUE(FindEntryPoints(longDeclaration + " name()").empty());
}

TEST_F(MetalStandIn, SamplersTakeAnisotropyUpTo16AndKeepTheirSettingsAndLabel)
{
    Ref<SamplerDescriptor> descriptor = MakeRef<SamplerDescriptor>();
    descriptor->minFilter = kSamplerMinMagFilterLinear;
    descriptor->maxAnisotropy = 16;
    descriptor->SetLabel("Sampler_flt1_wrap0");
    Ref<SamplerState> sampler = m_Device->NewSamplerState(descriptor.Get());
    ASSERT_TRUE(sampler);
    // Changing the descriptor afterwards has to leave the sampler alone, which keeps Linear from
    // the time it was made.
    descriptor->minFilter = kSamplerMinMagFilterNearest;
    EXPECT_EQ(sampler->GetDescriptor().minFilter, kSamplerMinMagFilterLinear);
    EXPECT_EQ(sampler->GetLabel(), "Sampler_flt1_wrap0");
    // 0 and 17 sit just outside the accepted range, whose top, 16, was taken above. The error
    // count of 3 also shows that the accepted sampler reported nothing.
    for (uint64_t refused : {0u, 17u, 32u})
    {
        descriptor->maxAnisotropy = refused;
        EXPECT_FALSE(m_Device->NewSamplerState(descriptor.Get())) << refused;
    }
    EXPECT_EQ(GetValidationErrors().size(), 3u);
}

TEST_F(MetalStandIn, TheShellHasNoDeviceUntilOneIsInstalledAndKeepsOneQueuePerDevice)
{
    EXPECT_FALSE(apple::GetMetalDevice());
    EXPECT_FALSE(apple::GetMetalCommandQueue());
    SetSystemDefaultDevice(m_Device);
    EXPECT_EQ(apple::GetMetalDevice(), m_Device);
    // Asking twice has to give the same queue, since work committed to different queues would not
    // share one order.
    Ref<CommandQueue> queue = apple::GetMetalCommandQueue();
    ASSERT_TRUE(queue);
    EXPECT_EQ(apple::GetMetalCommandQueue(), queue);
    EXPECT_EQ(queue->GetDevice(), m_Device.Get());
    Ref<Device> other = MakeRef<Device>("Another GPU");
    // The kept queue belongs to the old device. After a switch the shell has to give a queue of
    // the new device, and with no device none at all.
    SetSystemDefaultDevice(other);
    EXPECT_EQ(apple::GetMetalCommandQueue()->GetDevice(), other.Get());
    SetSystemDefaultDevice(nullptr);
    EXPECT_FALSE(apple::GetMetalCommandQueue());

    int width = 0, height = 0;
    apple::SetMainDisplaySize(640, 360);
    apple::InitMainDisplayRendering(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    apple::SetMainDisplaySize(0, 100);
    apple::InitMainDisplayRendering(width, height);
    EXPECT_EQ(width, 640) << "a size of 0 is not taken";
    // TearDown resets the device but not the display size, so the test sets the size itself and
    // does not leave its 640 by 360 behind.
    apple::SetMainDisplaySize(480, 720);
}

TEST_F(MetalStandIn, ALayerHandsOutDrawablesOfItsSizeWhichShowWhenTheirBufferCommits)
{
    Ref<MetalLayer> layer = MakeRef<MetalLayer>();
    layer->drawableWidth = 64;
    layer->drawableHeight = 32;
    // The first of the two errors counted at the end. Being out of drawables, further down, also
    // gives nothing but is a normal state and adds no error.
    EXPECT_FALSE(layer->NextDrawable()) << "no device";
    layer->device = m_Device;
    Ref<Drawable> drawable = layer->NextDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_EQ(drawable->GetTexture()->GetWidth(), 64u);
    EXPECT_EQ(drawable->GetTexture()->GetPixelFormat(), kPixelFormatBGRA8Unorm);
    layer->SetDrawablesAvailable(false);
    EXPECT_FALSE(layer->NextDrawable());
    // Three requests were made and one was met; the counter follows drawables handed out, not
    // requests.
    EXPECT_EQ(layer->GetDrawablesGiven(), 1);

    Ref<CommandBuffer> buffer = m_Device->NewCommandQueue()->NewCommandBuffer();
    // Presenting merely notes the drawable in the buffer, and the commit carries it out. A null
    // drawable is passed over without an error.
    buffer->PresentDrawable(drawable);
    buffer->PresentDrawable(nullptr);
    EXPECT_FALSE(drawable->IsPresented()) << "not before the commit";
    EXPECT_FALSE(layer->GetShownTexture()) << "nothing shown yet";
    buffer->Commit();
    // Checked straight after the commit with no wait between, so presenting happens within Commit
    // and does not depend on the completion thread.
    EXPECT_TRUE(drawable->IsPresented());
    EXPECT_EQ(layer->GetDrawablesPresented(), 1);
    EXPECT_EQ(layer->GetShownTexture().Get(), drawable->GetTexture()) << "the screen shows what was presented";
    // The buffer is already committed, so this adds an error and the count of presented drawables
    // stays at 1.
    buffer->PresentDrawable(drawable);
    buffer->WaitUntilCompleted();
    EXPECT_EQ(layer->GetDrawablesPresented(), 1);
    EXPECT_EQ(GetValidationErrors().size(), 2u) << "no drawable; a present after the commit";
}
