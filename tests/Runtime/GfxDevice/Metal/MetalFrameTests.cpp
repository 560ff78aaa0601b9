// Frames and render passes of the Metal device: the shell's frame protocol, passes begun
// lazily with their load and store actions, targets applied only when they change, clears
// that become load actions, viewport and scissor, read-backs, grabs, resolves, automatic
// mipmaps, presentation and the completed frame number.

#include "tests/Runtime/GfxDevice/Metal/MetalDrawFixture.h"

#include "platform/apple/RenderingSurface.h"

using MetalFrames = MetalDrawTest;

namespace
{
// The pass an encoder encodes; its attachment accessors make a default attachment where
// none was stored, so the descriptor is read through a non-const view.
mtl::RenderPassDescriptor& Pass(const mtl::RenderCommandEncoder* encoder)
{
    return const_cast<mtl::RenderPassDescriptor&>(encoder->GetPass());
}

// In the BGRA targets full red is byte 2 of a texel, so the tests below that read texture memory
// directly look for 255 at index 2.
const ColorRGBAf kRed(1.0f, 0.0f, 0.0f, 1.0f);
} // namespace

TEST_F(MetalFrames, ABackBufferFrameLoadsNothingOfTheLastDrawable)
{
    GfxDeviceMetal& device = MakeDevice();
    MakeDrawable(32, 24);
    // Beginning the frame only applies the two drawable surfaces as targets and opens the command
    // buffer. The encoder stays null until something needs a pass.
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 3);
    ASSERT_NE(GetMetalCommandBuffer(), nullptr) << "the frame opens a command buffer from the shell's queue";
    EXPECT_EQ(GetMetalCurrentFrame(), 3u);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), &device.GetBackBufferColorRecord());
    EXPECT_EQ(device.GetBackBufferColorRecord().texture, m_DrawableColor.texture);
    EXPECT_EQ(device.GetCurrentTargetWidth(), 32);
    EXPECT_EQ(Encoder(), nullptr) << "no pass before the first draw or clear";

    // Stands in for the first draw: it opens the pass from the targets already applied and sends
    // the pending viewport to the new encoder.
    EnsureMetalRenderPass();
    ASSERT_NE(Encoder(), nullptr);
    mtl::RenderPassDescriptor& pass = Pass(Encoder());
    EXPECT_EQ(pass.ColorAttachment(0)->texture, m_DrawableColor.texture);
    EXPECT_EQ(pass.ColorAttachment(0)->loadAction, mtl::kLoadActionDontCare);
    EXPECT_EQ(pass.ColorAttachment(0)->storeAction, mtl::kStoreActionStore);
    EXPECT_EQ(pass.DepthAttachment()->loadAction, mtl::kLoadActionDontCare);
    // A hint holds for one pass only. Once it is back at 0, a second pass in the same frame loads
    // what the first one stored instead of dropping it.
    EXPECT_EQ(device.GetBackBufferColorRecord().loadHint, 0) << "hints are spent by the pass";
    std::vector<mtl::Call> viewports = mtl::GetCalls("setViewport");
    ASSERT_EQ(viewports.size(), 1u);
    // The recorded arguments follow Metal's viewport order of x, y, width, height, near and far,
    // so 2 and 3 are the size and 5 is the far depth.
    EXPECT_EQ(viewports[0].Float(2), 32.0);
    EXPECT_EQ(viewports[0].Float(3), 24.0);
    EXPECT_EQ(viewports[0].Float(5), 1.0);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, TheSameTargetsAgainDoNothingUntilThePassHasEnded)
{
    GfxDeviceMetal& device = MakeDevice();
    MetalRenderSurface* color = Color(16, 16);
    MetalRenderSurface* depth = Depth(16, 16);
    // Starts the counters at zero so that the target changes counted below are only those of this
    // test.
    device.ResetFrameStats();
    SetTargets(color, depth);
    device.Clear(kGfxClearColor, kRed, 1.0f, 0);
    mtl::RenderCommandEncoder* encoder = Encoder();
    ASSERT_NE(encoder, nullptr);
    // The set is compared with the one in use. As nothing differs, the pass stays open and the
    // change counter stays at 1.
    SetTargets(color, depth);
    EXPECT_EQ(Encoder(), encoder) << "the same set keeps its pass";
    EXPECT_EQ(mtl::CountCalls("endEncoding"), 0);
    EXPECT_EQ(device.GetFrameStats().GetCounters().renderTargetChanges, 1);

    // Ending the pass also forgets the active set. The same two surfaces therefore count as a
    // change when they are set again, which takes the counter from 1 to 2.
    EndMetalRenderPass();
    EXPECT_EQ(mtl::CountCalls("endEncoding"), 1);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), nullptr) << "an ended pass leaves the set";
    SetTargets(color, depth);
    EXPECT_EQ(device.GetFrameStats().GetCounters().renderTargetChanges, 2);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), color);
    EnsureMetalRenderPass();
    EXPECT_EQ(Pass(Encoder()).ColorAttachment(0)->loadAction, mtl::kLoadActionLoad) << "the next pass keeps the clear";
}

TEST_F(MetalFrames, AClearRightAfterATargetChangeIsThePassLoadActionAndReadsBack)
{
    GfxDeviceMetal& device = MakeDevice();
    // Format 7 is RGBA8, so the bytes read back below come in the order red, green, blue, alpha.
    MetalRenderSurface* color = Color(8, 8, 1, 7);
    MetalRenderSurface* depth = Depth(8, 8);
    SetTargets(color, depth);
    // No encoder exists yet, so the clear can be folded into the pass it opens. Stencil value 3 is
    // passed without the stencil flag and must have no effect.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f), 0.25f, 3);
    ASSERT_NE(Encoder(), nullptr);
    mtl::RenderPassDescriptor& pass = Pass(Encoder());
    EXPECT_EQ(pass.ColorAttachment(0)->loadAction, mtl::kLoadActionClear);
    EXPECT_EQ(pass.ColorAttachment(0)->clearColor.green, 0.5);
    EXPECT_EQ(pass.DepthAttachment()->loadAction, mtl::kLoadActionClear);
    EXPECT_EQ(pass.DepthAttachment()->clearDepth, 0.25);
    // A depth surface keeps its stencil in a second texture, and the pass attaches that even when
    // only depth is cleared. Loading it preserves the old stencil values.
    EXPECT_EQ(pass.StencilAttachment()->texture, depth->secondTexture);
    EXPECT_EQ(pass.StencilAttachment()->loadAction, mtl::kLoadActionLoad) << "stencil was not asked for";
    EXPECT_TRUE(s_Clears.empty()) << "no quad drawn";
    EXPECT_EQ(mtl::CountCalls("drawPrimitives") + mtl::CountCalls("drawIndexedPrimitives"), 0);

    ImageBuffer image(8, 8, kTexFormatRGBA32);
    // The read-back ends the pass first, because a load action takes effect only as part of an
    // encoded pass.
    ASSERT_TRUE(device.ReadbackImage(image, 0, 0, 8, 8, 0, 0));
    EXPECT_EQ(image.pixels[0], 255);
    // Green 0.5 is 127.5 on the scale of 255 and is stored as 128.
    EXPECT_EQ(image.pixels[1], 128);
    EXPECT_EQ(image.pixels[2], 0);
    // Pixel 63 is the last of the 8 x 8 image, so the clear reached the far corner as well as the
    // first pixel.
    EXPECT_EQ(image.pixels[4 * 63 + 1], 128);

    // With the pass begun again, a clear is a quad of the clear shader.
    EnsureMetalRenderPass();
    // The load actions were fixed when this encoder was made, so a clear on an open pass has to be
    // drawn. Both flags arrive together in one quad.
    device.Clear(kGfxClearColor | kGfxClearStencil, kRed, 1.0f, 0);
    ASSERT_EQ(s_Clears.size(), 1u);
    EXPECT_EQ(s_Clears[0].flags, (uint32_t)(kGfxClearColor | kGfxClearStencil));
    EXPECT_EQ(s_Clears[0].color.r, 1.0f);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, LoadAndStoreActionsFollowTheSurfacesHintsAndSamples)
{
    GfxDeviceMetal& device = MakeDevice();
    // One row gives the sample count and hints of a colour and depth pair, and the actions the
    // pass must derive from them. Stencil is expected to be stored exactly as depth is.
    struct Case
    {
        const char* what;
        int samples;
        // 0 loads the old contents and 2 marks them as discarded. The row with 2 gets there
        // through DiscardContents, on the colour surface alone.
        uint8_t loadHint;
        // 1 says the contents are not needed after the pass. With several samples it changes
        // nothing: colour still resolves, and depth is dropped with or without the hint.
        uint8_t storeHint;
        mtl::LoadAction colorLoad;
        mtl::StoreAction colorStore;
        mtl::StoreAction depthStore;
    } cases[] = {
        {"plain", 1, 0, 0, mtl::kLoadActionLoad, mtl::kStoreActionStore, mtl::kStoreActionStore},
        {"contents discarded", 1, 2, 0, mtl::kLoadActionDontCare, mtl::kStoreActionStore, mtl::kStoreActionStore},
        {"contents not needed after", 1, 0, 1, mtl::kLoadActionLoad, mtl::kStoreActionDontCare,
         mtl::kStoreActionDontCare},
        {"multisampled", 4, 0, 0, mtl::kLoadActionLoad, mtl::kStoreActionMultisampleResolve,
         mtl::kStoreActionDontCare},
        {"multisampled, not needed after", 4, 0, 1, mtl::kLoadActionLoad, mtl::kStoreActionMultisampleResolve,
         mtl::kStoreActionDontCare},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MetalRenderSurface* color = Color(8, 8, c.samples);
        MetalRenderSurface* depth = Depth(8, 8, c.samples);
        RenderSurfaceBase* discarded = color;
        if (c.loadHint == 2)
            device.DiscardContents(discarded);
        // The hints must be in place before the pass is begun, since that is when they are read
        // and reset.
        color->storeHint = c.storeHint;
        depth->storeHint = c.storeHint;
        SetTargets(color, depth);
        EnsureMetalRenderPass();
        ASSERT_NE(Encoder(), nullptr);
        mtl::RenderPassDescriptor& pass = Pass(Encoder());
        EXPECT_EQ(pass.ColorAttachment(0)->loadAction, c.colorLoad);
        EXPECT_EQ(pass.ColorAttachment(0)->storeAction, c.colorStore);
        EXPECT_EQ(pass.DepthAttachment()->storeAction, c.depthStore);
        EXPECT_EQ(pass.StencilAttachment()->storeAction, c.depthStore);
        if (c.samples > 1)
        {
            // The samples themselves are not kept. What survives the pass is the single-sample
            // image in the surface's second texture.
            EXPECT_EQ(pass.ColorAttachment(0)->resolveTexture, color->secondTexture);
        }
        // The hints used here are 0, 1 or 2, so a sum of 0 means that all three were spent.
        EXPECT_EQ(color->loadHint + color->storeHint + depth->storeHint, 0);
        // Closes this row's pass so that the next row begins with no encoder and its own hints
        // decide the next one.
        EndMetalRenderPass();
    }
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, AMultisampledTargetResolvesAndItsResolveTextureServesTheDestination)
{
    GfxDeviceMetal& device = MakeDevice();
    MetalRenderSurface* samples = Color(4, 4, 4);
    MetalRenderSurface* destination = Color(4, 4, 1);
    SetTargets(samples, Depth(4, 4, 4));
    device.Clear(kGfxClearColor, kRed, 1.0f, 0);
    // The resolve is a store action, so the second texture holds the red only after the pass has
    // ended.
    EndMetalRenderPass();
    std::vector<uint8_t> resolved = samples->secondTexture->ReadLevel(0, 0);
    // 4 x 4 texels of 4 bytes make 64. The assertion also guards the index below.
    ASSERT_EQ(resolved.size(), 64u);
    EXPECT_EQ(resolved[2], 255) << "the red of BGRA, written by the resolve";

    device.ResolveColorSurface(samples, destination);
    // Resolving into a matching surface hands over the resolve texture itself, so afterwards both
    // surfaces refer to one texture.
    EXPECT_EQ(destination->texture, samples->secondTexture);
    // The destination's texture ID must lead to the new texture too, or shaders sampling by ID
    // would still read the old one.
    EXPECT_EQ(TextureOf(destination->textureID), samples->secondTexture.Get());
    EXPECT_EQ(mtl::CountCalls("copyFromTexture"), 0) << "no copy is encoded";
}

TEST_F(MetalFrames, ViewportAndScissorCoverTheTargetAtItsMipLevelAndSurviveNewPasses)
{
    GfxDeviceMetal& device = MakeDevice();
    MetalRenderSurface* color = Color(64, 32, 1, 0, kSurfaceCreateMipmap);
    // Level 2 halves each side twice: 64 x 32 becomes 16 x 8, the size expected of both the
    // viewport and the scissor.
    SetTargets(color, nullptr, 2);
    EnsureMetalRenderPass();
    EXPECT_EQ(Pass(Encoder()).ColorAttachment(0)->level, 2u);
    std::vector<mtl::Call> viewports = mtl::GetCalls("setViewport");
    std::vector<mtl::Call> scissors = mtl::GetCalls("setScissorRect");
    ASSERT_EQ(viewports.size(), 1u);
    ASSERT_EQ(scissors.size(), 1u);
    EXPECT_EQ(viewports[0].Float(2), 16.0);
    EXPECT_EQ(viewports[0].Float(3), 8.0);
    EXPECT_EQ(scissors[0].Int(2), 16);
    EXPECT_EQ(scissors[0].Int(3), 8);

    mtl::ClearCalls();
    device.SetViewport(1, 2, 10, 4);
    // The rectangle must fit the target's level, as Metal rejects a scissor that reaches outside.
    // Here 3 + 5 = 8 is within 16 and 1 + 6 = 7 is within 8.
    device.SetScissorRect(3, 1, 5, 6);
    std::vector<mtl::Call> set = mtl::GetCalls("setScissorRect");
    ASSERT_EQ(set.size(), 1u) << "set on the open pass";
    EXPECT_EQ(set[0].Int(0), 3);
    // Metal has no switch for the scissor test, so turning it off means setting a rectangle that
    // covers the whole level.
    device.DisableScissor();
    set = mtl::GetCalls("setScissorRect");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[1].Int(2), 16) << "the whole target at its level";
    int kept[4];
    // Disabling changes what the encoder gets but not the remembered rectangle, which is still 3,
    // 1, 5, 6.
    device.GetScissorRect(kept);
    EXPECT_EQ(kept[0], 3);
    EXPECT_EQ(kept[3], 6) << "the rectangle last set stays";
    EXPECT_FALSE(device.IsScissorEnabled());

    // A new pass on the same targets gets what is pending.
    mtl::ClearCalls();
    // With no destination this grab copies nothing and merely ends the pass. Unlike
    // EndMetalRenderPass it keeps the targets, so the next pass needs no SetTargets.
    device.GrabIntoRenderTexture(nullptr, nullptr, 0, 0, 1, 1);
    EnsureMetalRenderPass();
    viewports = mtl::GetCalls("setViewport");
    ASSERT_EQ(viewports.size(), 1u);
    // The viewport set by the caller comes back as 1, 2, 10, 4, while the scissor, being disabled,
    // comes back as the full 16 wide level.
    EXPECT_EQ(viewports[0].Float(0), 1.0);
    EXPECT_EQ(viewports[0].Float(3), 4.0);
    EXPECT_EQ(mtl::GetCalls("setScissorRect").at(0).Int(2), 16);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, TargetsWithoutAColourSurfaceTakeTheirSizeFromTheDepthSurface)
{
    GfxDeviceMetal& device = MakeDevice();
    // With no colour surface the size has to come from depth, otherwise viewport and scissor would
    // have nothing to cover.
    SetTargets(nullptr, Depth(24, 12));
    EXPECT_EQ(device.GetCurrentTargetWidth(), 24);
    EXPECT_EQ(device.GetCurrentTargetHeight(), 12);
    device.Clear(kGfxClearDepth, kRed, 1.0f, 0);
    ASSERT_NE(Encoder(), nullptr);
    std::vector<mtl::Call> viewports = mtl::GetCalls("setViewport");
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0].Float(2), 24.0);
    EXPECT_EQ(mtl::GetCalls("setScissorRect").at(0).Int(3), 12);
    device.DisableScissor();
    // Index 0 is the rectangle sent when the pass began, and index 1 is the one sent by
    // DisableScissor.
    EXPECT_EQ(mtl::GetCalls("setScissorRect").at(1).Int(2), 24);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, ReadbackCountsRowsFromTheBottomAndGoesOnInANewCommandBuffer)
{
    GfxDeviceMetal& device = MakeDevice();
    MetalRenderSurface* color = Color(4, 100, 1, 7);
    // Every byte of a row holds the row's number, counted from the top of the texture. 99 still
    // fits a byte, so each row can be told from the others.
    std::vector<uint8_t> rows(4 * 4 * 100);
    for (int row = 0; row < 100; ++row)
        for (int i = 0; i < 16; ++i)
            rows[row * 16 + i] = (uint8_t)row;
    color->texture->ReplaceRegion(mtl::MakeRegion(0, 0, 0, 4, 100, 1), 0, rows.data(), 16);
    SetTargets(color, nullptr);
    EnsureMetalRenderPass();
    // By the object's number: the finished buffer is freed, and a new one may take its address.
    ASSERT_NE(GetMetalCommandBuffer(), nullptr);
    const uint64_t before = GetMetalCommandBuffer()->GetId();
    // Gives the device a remembered binding, so that its loss through the read-back can be seen
    // below.
    device.SetTexture(kShaderFragment, 0, 0, SmallTexture(), kTexDim2D, 0.0f);

    ImageBuffer image(6, 12, kTexFormatRGBA32);
    // 200 is no row number, so a byte that still holds it was not written by the read-back.
    std::fill(image.pixels, image.pixels + 6 * 12 * 4, (uint8_t)200);
    // Takes 4 x 10 pixels from the target's lower left corner to column 1, row 2 of the image.
    // That fills columns 1 to 4 and rows 2 to 11.
    ASSERT_TRUE(device.ReadbackImage(image, 0, 0, 4, 10, 1, 2));
    // The image's rows run upward: its row 2 is the target's bottom row, 99.
    EXPECT_EQ(image.RowPointer(2)[4], 99);
    // Row 11 is the tenth row copied, nine above the bottom: 99 - 9 = 90.
    EXPECT_EQ(image.RowPointer(11)[4], 90);
    EXPECT_EQ(image.RowPointer(2)[0], 200) << "column 0 is left of the destination";
    EXPECT_EQ(image.RowPointer(1)[4], 200) << "row 1 is below it";

    // The pixels exist for the CPU only once the GPU has finished, so the read-back commits the
    // buffer and waits before it copies.
    EXPECT_EQ(mtl::CountCalls("commit"), 1);
    EXPECT_EQ(mtl::CountCalls("waitUntilCompleted"), 1);
    ASSERT_NE(GetMetalCommandBuffer(), nullptr);
    EXPECT_NE(GetMetalCommandBuffer()->GetId(), before);
    EXPECT_EQ(Encoder(), nullptr);
    // A new encoder holds no bindings. If the device still remembered the texture, it would skip
    // setting it and the next draw would go without.
    EXPECT_EQ(device.GetBoundTexture(kShaderFragment, 0), (TextureID)-1) << "the state was invalidated";
    EnsureMetalRenderPass();
    EXPECT_EQ(Pass(Encoder()).ColorAttachment(0)->loadAction, mtl::kLoadActionLoad);

    // A rectangle outside the target or the image ends nothing.
    mtl::ClearCalls();
    // Rows 95 to 104 pass the target's 100 rows. The next two calls fail on columns 3 to 6 of a 6
    // wide image and on a negative origin.
    EXPECT_FALSE(device.ReadbackImage(image, 0, 95, 4, 10, 0, 0));
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 4, 10, 3, 0));
    EXPECT_FALSE(device.ReadbackImage(image, -1, 0, 4, 10, 0, 0));
    // The rectangle is checked before anything is ended, so a refused read-back leaves the open
    // pass usable.
    EXPECT_EQ(mtl::CountCalls("endEncoding"), 0);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, AScreenshotLeavesThePassNotBegunSoTheNextDrawOpensOne)
{
    GfxDeviceMetal& device = MakeDevice();
    MakeDrawable(8, 8);
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 1);
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    std::vector<uint8_t> rgba(4 * 2 * 2);
    ASSERT_TRUE(device.CaptureScreenshot(0, 0, 2, 2, rgba.data()));
    EXPECT_EQ(rgba[0], 0);
    // Blue is byte 0 in the drawable and byte 2 in the RGBA result, so the channels were swapped
    // on the way.
    EXPECT_EQ(rgba[2], 255) << "blue, converted from the drawable's BGRA";
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(Encoder(), nullptr);

    // Counted here because the clear has already opened a pass, so only the difference matters.
    int passes = mtl::CountCalls("renderCommandEncoderWithDescriptor");
    EnsureMetalRenderPass();
    ASSERT_NE(Encoder(), nullptr) << "a draw after the screenshot has a pass to encode into";
    EXPECT_EQ(mtl::CountCalls("renderCommandEncoderWithDescriptor"), passes + 1);
    EXPECT_EQ(Pass(Encoder()).ColorAttachment(0)->loadAction, mtl::kLoadActionLoad);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, GrabsCopyTheTargetWhenFormatsAgreeAndEndThePassEitherWay)
{
    GfxDeviceMetal& device = MakeDevice();
    MetalRenderSurface* target = Color(8, 8);
    MetalRenderSurface* sameFormat = Color(4, 4);
    MetalRenderSurface* otherFormat = Color(4, 4, 1, 7);
    SetTargets(target, nullptr);
    device.Clear(kGfxClearColor, kRed, 1.0f, 0);
    // Copies the 4 x 4 block at 2, 3, which ends at 6 and 7 and so stays within the 8 x 8 target.
    device.GrabIntoRenderTexture(sameFormat, nullptr, 2, 3, 4, 4);
    std::vector<mtl::Call> copies = mtl::GetCalls("copyFromTexture");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Int(3), 2);
    EXPECT_EQ(copies[0].Int(4), 3);
    EXPECT_EQ(copies[0].Int(5), 4);
    // The red exists only once the clear's pass has been ended and stored, so the copy has to be
    // encoded after that.
    EXPECT_EQ(sameFormat->texture->ReadLevel(0, 0)[2], 255);
    EXPECT_EQ(Encoder(), nullptr);

    EnsureMetalRenderPass();
    int ended = mtl::CountCalls("endEncoding");
    device.GrabIntoRenderTexture(otherFormat, nullptr, 0, 0, 4, 4);
    EXPECT_EQ(mtl::CountCalls("copyFromTexture"), 1) << "nothing copied between formats";
    EXPECT_EQ(mtl::CountCalls("endEncoding"), ended + 1) << "the pass ends before it is marked not begun";
    EnsureMetalRenderPass();
    EXPECT_NE(Encoder(), nullptr);

    // Without an open pass a grab does nothing.
    EndMetalRenderPass();
    mtl::ClearCalls();
    device.GrabIntoRenderTexture(sameFormat, nullptr, 0, 0, 4, 4);
    EXPECT_TRUE(mtl::GetCalls().empty());
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFrames, AutomaticMipmapsAreBlittedAfterThePass)
{
    GfxDeviceMetal& device = MakeDevice();
    // The mipmap flag gives the texture its levels and the second flag asks for them to be filled
    // after each pass. The plain surface has only the first.
    MetalRenderSurface* color = Color(8, 8, 1, 0, kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips);
    MetalRenderSurface* plain = Color(8, 8, 1, 0, kSurfaceCreateMipmap);
    SetTargets(color, nullptr);
    device.Clear(kGfxClearColor, kRed, 1.0f, 0);
    // Switching targets is what ends the first surface's pass, and its mipmaps are made at that
    // point.
    SetTargets(plain, nullptr);
    std::vector<mtl::Call> calls = mtl::GetCalls();
    std::vector<std::string> order;
    for (const mtl::Call& call : calls)
        if (call.method == "endEncoding" || call.method == "blitCommandEncoder" ||
            call.method == "generateMipmapsForTexture")
            order.push_back(call.method);
    // A command buffer takes one open encoder at a time, so the render pass must end before the
    // blit encoder is made. The last endEncoding is the blit's own.
    EXPECT_EQ(order, (std::vector<std::string>{"endEncoding", "blitCommandEncoder", "generateMipmapsForTexture",
                                               "endEncoding"}));
    EXPECT_EQ(color->texture->ReadLevel(1, 0)[2], 255) << "level 1 holds the cleared red";

    device.Clear(kGfxClearColor, kRed, 1.0f, 0);
    EndMetalRenderPass();
    EXPECT_EQ(mtl::CountCalls("generateMipmapsForTexture"), 1) << "only surfaces asking for automatic mipmaps";
}

TEST_F(MetalFrames, PresentingEndsThePassAndTheCompletedFrameComesBackFromTheCompletionThread)
{
    GfxDeviceMetal& device = MakeDevice();
    MakeDrawable(16, 16);
    // The count may already include presents from earlier tests, so it is compared with its value
    // before this frame.
    long presented = apple::GetPresentedFrameCount();
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 41);
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.Clear(kGfxClearColor, kRed, 1.0f, 0);
    device.SetTexture(kShaderFragment, 0, 0, SmallTexture(), kTexDim2D, 0.0f);
    device.EndFrame();
    device.PresentFrame(nullptr);
    EXPECT_EQ(mtl::CountCalls("endEncoding"), 1);
    EXPECT_EQ(apple::GetPresentedFrameCount(), presented + 1);
    EXPECT_EQ(device.GetBoundTexture(kShaderFragment, 0), (TextureID)-1) << "the state was invalidated";

    // Taking the buffer hands it to the caller, who must commit it. The device keeps none until
    // the next frame begins.
    mtl::Ref<mtl::CommandBuffer> buffer = TakeMetalCommandBuffer();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(GetMetalCommandBuffer(), nullptr);
    // Metal requires completion handlers to be added before the commit. This one reports frame 41
    // from the completion thread, hence the wait before the number is read.
    buffer->AddCompletedHandler([](mtl::CommandBuffer*) { MetalFrameCompleted(41); });
    buffer->Commit();
    buffer->WaitUntilCompleted();
    EXPECT_EQ(GetMetalCompletedFrame(), 41u);

    // The next frame opens a new command buffer and applies the back buffer again.
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 42);
    // The old buffer is still held here, so its address cannot be reused and comparing pointers is
    // enough.
    EXPECT_NE(GetMetalCommandBuffer(), buffer.Get());
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), &device.GetBackBufferColorRecord());
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}
