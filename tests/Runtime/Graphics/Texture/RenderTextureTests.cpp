// Render textures on the recording device: the checks after loading, every refusal of
// creation, the setters on created textures, which surfaces carry which texture identifier,
// activation with its viewport, resolve and "no change" answer, grabs cut to the texture,
// release of the active texture, the list released after a device reset and the memory
// estimate. Then the OpenGL ES 2 device on Mesa, which cannot multisample.

#include <GLES3/gl3.h>

#include <climits>
#include <functional>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
// A bit mask for argument 6 of a recorded CreateRenderColorSurface call. The depth texture test
// masks with it, so other bits in that argument do not disturb the check.
const uint32_t kPlaceholder = 0x40;

// The window the back buffer's viewport comes from.
bool WindowViewport(RectInt& viewport)
{
    viewport = RectInt(0, 0, 640, 480);
    return true;
}

// Shared ground for the tests on the recording device. Make builds a texture that has settings but
// no surfaces. A test then triggers Create, SetActive or GrabPixels, and reads the recorded calls,
// the frame statistics and the log to see what happened. The active texture and gGraphicsCaps are
// global state, so a test sets a capability before the call that reads it.
class RenderTextureTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        RenderTextureScreen screen;
        screen.getBackBufferViewport = WindowViewport;
        SetRenderTextureScreen(&screen);
        // The back buffer surfaces are bound explicitly at mip level 0, so each test starts from
        // the same render targets and the first activation of a texture is a real change.
        RenderSurfaceBase* back = m_Device->GetBackBufferColorSurface();
        m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    }
    void TearDown() override
    {
        // The order matters. Destroying the active texture is reported in the log, so the back
        // buffer is made active first. The textures then go before the base fixture is torn down.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        m_Textures.clear();
        SetRenderTextureScreen(nullptr);
        TextureDeviceTest::TearDown();
    }
    // A render texture as code makes one: created, then after its load step.
    RenderTexture* Make(int width, int height, RenderTextureFormat format = kRTFormatARGB32, int depth = 2,
                        int antiAliasing = 1, int dimension = kTexDim2D)
    {
        // m_Textures owns the texture and the caller gets a plain pointer. Growing the vector
        // moves the handles, not the textures, so earlier pointers stay usable until m_Textures is
        // cleared. The setters run before any surface exists, because a created texture would
        // refuse them.
        ObjectHandle<RenderTexture> texture = MakeTextureObject<RenderTexture>(kMemBaseObject);
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(format);
        texture->SetDepthFormat(depth);
        texture->SetAntiAliasing(antiAliasing);
        texture->SetDimension(dimension);
        m_Textures.push_back(std::move(texture));
        return m_Textures.back().get();
    }
    // Reads one element of the device's current viewport: 0 is x, 1 is y, 2 is the width and 3 is
    // the height. Other indices run past the array.
    int Viewport(int index)
    {
        int rect[4];
        m_Device->GetViewport(rect);
        return rect[index];
    }

    // Keeps the textures of a test alive until TearDown, or until the test clears it to destroy
    // them early.
    std::vector<ObjectHandle<RenderTexture>> m_Textures;
};
} // namespace

// Settings are first put into states that cannot be used as they are, then AfterLoad is called and
// the corrected values are read back. No surfaces are needed for this.
TEST_F(RenderTextureTest, AfterLoadMakesTheSettingsUsable)
{
    RenderTexture* texture = Make(0, 0);
    texture->SetDimension(kTexDimCube);
    // 256 x 128 is not square, so AfterLoad takes the width for both sides and the height becomes
    // 256.
    texture->SetWidth(256);
    texture->SetHeight(128);
    texture->GetSettings().m_WrapMode = kTexWrapRepeat;
    texture->AfterLoad(kAfterLoadInstantiate);
    EXPECT_EQ(texture->GetDataHeight(), 256) << "a cube map is square";

    // A size of 0 x 0 is raised to 1 x 1 by AfterLoad. Create does no such thing: a texture that
    // still has 0 x 0 there is refused.
    RenderTexture* odd = Make(0, 0, kRTFormatARGBHalf);
    odd->GetSettings().m_WrapMode = kTexWrapRepeat;
    odd->GetSettings().m_FilterMode = kTexFilterTrilinear;
    // Has to be switched off before AfterLoad, which consults it when it lowers the trilinear
    // filter to nearest.
    gGraphicsCaps.hasHalfFloatLinearFilter = false;
    odd->AfterLoad(kAfterLoadInstantiate);
    EXPECT_EQ(odd->GetDataWidth(), 1);
    EXPECT_EQ(odd->GetDataHeight(), 1);
    EXPECT_EQ(odd->GetFilterMode(), kTexFilterNearest) << "half floats are not filtered here";
    EXPECT_EQ(odd->GetWrapMode(), kTexWrapRepeat) << "1 is a power of two";

    // Mipmaps and repeat are both requested on a 100 x 64 depth texture, and AfterLoad takes both
    // away. The chain then has one level, where a full chain for 100 would have seven (100, 50,
    // 25, 12, 6, 3, 1).
    RenderTexture* depth = Make(100, 64, kRTFormatDepth);
    depth->SetMipMap(true);
    depth->GetSettings().m_WrapMode = kTexWrapRepeat;
    depth->AfterLoad(kAfterLoadInstantiate);
    EXPECT_FALSE(depth->HasMipMap());
    EXPECT_EQ(depth->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(depth->CountMipmaps(), 1);
    EXPECT_FLOAT_EQ(depth->GetTexelSizeX(), 1.0f / 100);
    // One entry for each of the three textures that went through AfterLoad. None of them has been
    // created, so being listed does not depend on having surfaces.
    EXPECT_EQ(RenderTexture::GetListedCount(), 3);
}

// Each refusal must leave no trace: no surfaces, no registered size, no change in the byte
// statistics, and exactly one error message.
TEST_F(RenderTextureTest, CreationRefusesWhatTheDeviceCannotMake)
{
    struct Case
    {
        const char* what;
        // A function rather than a finished texture, because some cases change gGraphicsCaps as
        // they build theirs. That has to happen inside the loop, after the capabilities were put
        // back.
        std::function<RenderTexture*()> make;
        const char* message;
    };
    const Case kCases[] = {
        {"0 x 0", [&] { return Make(0, 0); }, "RenderTexture.Create failed: width & height must be larger than 0"},
        {"a cube of 100", [&] { return Make(100, 100, 0, 2, 1, kTexDimCube); },
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {"a tiny maximum",
         [&] {
             // 8 x 8 is a power of two and could be halved to fit, but a maximum of 2 is refused
             // as such before any size is adapted.
             gGraphicsCaps.maxRenderTextureSize = 2;
             return Make(8, 8);
         },
         "RenderTexture.Create failed: maxRenderTextureSize is too small"},
        {"3000 x 2000 above 2048",
         [&] {
             // 3000 x 2000 is not a power of two, so it is refused. The 4096 x 4096 texture
             // further down exceeds the same maximum and is halved instead.
             gGraphicsCaps.maxRenderTextureSize = 2048;
             return Make(3000, 2000);
         },
         "RenderTexture.Create failed: requested size is too large."},
        {"format 10", [&] { return Make(8, 8, 10); }, "RenderTexture.Create failed: format unsupported."},
        {"a size that is not a power of two",
         [&] {
             gGraphicsCaps.npotRT = 0;
             return Make(100, 64);
         },
         "RenderTexture.Create failed: non-power-of-two sizes not supported."},
        {"a depth cube map", [&] { return Make(64, 64, kRTFormatDepth, 2, 1, kTexDimCube); },
         "RenderTexture.Create failed: cubemap not supported."},
        {"a volume", [&] { return Make(8, 8, 0, 2, 1, kTexDim3D); },
         "RenderTexture.Create failed: volume texture not supported."},
    };
    // The capabilities of the recording device, copied before any case changes them.
    const GraphicsCaps recording = gGraphicsCaps;
    for (const Case& test : kCases)
    {
        // Undoes what the previous case changed. Without it the maximum of 2 or the missing npotRT
        // support would carry over and a later case could fail for the wrong reason.
        gGraphicsCaps = recording;
        RenderTexture* texture = test.make();
        // Read after the texture is made and before Create, so the comparison below covers the
        // failed creation alone.
        const int64_t bytes = m_Device->GetFrameStats().GetRenderTextureBytes();
        // A new recorder for each case, so the count of one message belongs to this case.
        LogRecorder log;
        EXPECT_FALSE(texture->Create()) << test.what;
        EXPECT_FALSE(texture->IsCreated()) << test.what;
        EXPECT_EQ(texture->GetRegisteredSize(), 0);
        EXPECT_EQ(m_Device->GetFrameStats().GetRenderTextureBytes(), bytes);
        // Stops the test when the count is wrong, since the next lines read message 0.
        ASSERT_EQ(log.Count(), 1u) << test.what << ": " << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, test.message);
        EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
        // Activation falls back to the back buffer.
        EXPECT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0));
        EXPECT_EQ(RenderTexture::GetActive(), nullptr) << test.what;
    }
    gGraphicsCaps = recording;

    // A power-of-two size above the maximum halves silently.
    gGraphicsCaps.maxRenderTextureSize = 2048;
    // 4096 is halved once to 2048 on both sides. The texture's own size changes with it, so
    // callers read 2048 back from GetDataWidth.
    RenderTexture* large = Make(4096, 4096);
    LogRecorder log;
    EXPECT_TRUE(large->Create());
    EXPECT_EQ(large->GetDataWidth(), 2048);
    EXPECT_EQ(large->GetDataHeight(), 2048);
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // Without render textures nothing is made and nothing is said.
    gGraphicsCaps.hasRenderToTexture = false;
    // The size is valid and the recorder is still the empty one from above, so the failure comes
    // from the missing capability and has to be silent.
    RenderTexture* unusable = Make(8, 8);
    EXPECT_FALSE(unusable->Create());
    EXPECT_TRUE(log.Empty());
}

TEST_F(RenderTextureTest, ANativeDepthTextureWithoutDepthBufferGets16BitsAndAPlaceholderColour)
{
    // Without this capability the roles checked below would not apply, so the test stops here.
    ASSERT_TRUE(gGraphicsCaps.hasNativeDepthTexture);
    RenderTexture* texture = Make(64, 64, kRTFormatDepth, 0);
    LogRecorder log;
    // Clears earlier calls, so that element 0 of each list below is the call made by this Create.
    Calls().Clear();
    ASSERT_TRUE(texture->Create());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a "
                                         "depth buffer. Changing to a 16 bit depth buffer.");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeWarning);
    // The correction is written back into the texture: depth format 0 has become 1, and the depth
    // surface is requested with the same 1.
    EXPECT_EQ(texture->GetDepthFormat(), 1);
    GfxCall color = Calls().Calls("CreateRenderColorSurface").at(0);
    EXPECT_EQ(color.Int(0), 0) << "the colour surface carries no texture";
    EXPECT_EQ(color.Int(6) & kPlaceholder, (int64_t)kPlaceholder);
    GfxCall depth = Calls().Calls("CreateRenderDepthSurface").at(0);
    EXPECT_EQ(depth.Int(0), (int64_t)texture->GetTextureID()) << "the depth surface is the texture";
    EXPECT_EQ(depth.Int(5), 1);
    // Stays false although the depth surface carries the texture identifier here, so this answer
    // cannot be used to detect that arrangement.
    EXPECT_FALSE(texture->IsDepthSurfaceTexture());
}

// The setters check in a certain order: an invalid value first, then an unchanged value, then
// whether the texture is created. The cases below cover each step.
TEST_F(RenderTextureTest, CreatedTexturesRefuseEverySetterWithItsMessage)
{
    RenderTexture* texture = Make(64, 64);
    LogRecorder log;
    // Not created yet, so the value itself is what gets refused, and the stored 1 stays.
    texture->SetAntiAliasing(3);
    EXPECT_EQ(log.CountContaining("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    ASSERT_TRUE(texture->Create());
    log.Clear();

    struct Case
    {
        std::function<void()> set;
        const char* message;
    };
    // Anti-aliasing appears twice on purpose. 4 is a valid value and gets the message about the
    // created texture, while 3 gets the message about the value even though the texture is
    // created.
    const Case kCases[] = {
        {[&] { texture->SetWidth(32); }, "Resizing of render texture that is loaded not supported!"},
        {[&] { texture->SetHeight(32); }, "Resizing of render texture that is loaded not supported!"},
        {[&] { texture->SetDepthFormat(1); }, "Setting depth of render texture that is loaded not supported!"},
        {[&] { texture->SetColorFormat(4); }, "Changing format of render texture that is loaded not supported!"},
        {[&] { texture->SetDimension(kTexDimCube); },
         "Setting dimension of already created render texture is not supported!"},
        {[&] { texture->SetAntiAliasing(4); },
         "Setting anti-aliasing of already created render texture is not supported!"},
        {[&] { texture->SetAntiAliasing(3); }, "Invalid antiAliasing value (must be 1, 2, 4 or 8)"},
        {[&] { texture->SetMipMap(true); }, "Setting mipmap mode of render texture that is loaded not supported!"},
        {[&] { texture->SetSRGBReadWrite(false); },
         "Changing srgb mode of render texture that is loaded not supported!"},
    };
    for (const Case& test : kCases)
    {
        log.Clear();
        test.set();
        ASSERT_EQ(log.Count(), 1u) << test.message;
        EXPECT_EQ(log.GetMessages()[0].text, test.message);
    }
    // A refused setter must not store anything, so the size and the sample count are those from
    // before the loop.
    EXPECT_EQ(texture->GetDataWidth(), 64);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    // The stored values again say nothing.
    log.Clear();
    // Setting what is already stored is accepted silently even on a created texture, so code may
    // write its settings again without checking IsCreated.
    texture->SetAntiAliasing(1);
    texture->SetDimension(kTexDim2D);
    texture->SetMipMap(false);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // Released, it takes settings again.
    texture->Release();
    texture->SetWidth(32);
    EXPECT_EQ(texture->GetDataWidth(), 32);
    EXPECT_TRUE(log.Empty());
}

// A texture with several samples needs two colour surfaces: one to draw into, which carries no
// texture, and one sampled by shaders, which does. Leaving the texture must copy the first into
// the second.
TEST_F(RenderTextureTest, AMultisampledTextureResolvesIntoItsTextureWhenAnotherTargetIsMadeActive)
{
    ASSERT_TRUE(gGraphicsCaps.hasMultiSample);
    // Where the device resolves by itself, the explicit resolve call expected below does not
    // apply.
    ASSERT_FALSE(gGraphicsCaps.hasMultiSampleAutoResolve);
    RenderTexture* texture = Make(64, 32, kRTFormatARGB32, 2, 4);
    RenderTexture* other = Make(16, 16);
    Calls().Clear();
    // Make created no surfaces, so this activation creates them and the calls after Clear start
    // with this texture's colour surface. Argument 0 is the texture identifier and argument 3 the
    // sample count.
    ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0));
    GfxCall color = Calls().Calls("CreateRenderColorSurface").at(0);
    EXPECT_EQ(color.Int(0), 0);
    EXPECT_EQ(color.Int(3), 4) << "four samples";
    GfxCall resolve = Calls().Calls("CreateRenderColorSurface").at(1);
    EXPECT_EQ(resolve.Int(0), (int64_t)texture->GetTextureID());
    EXPECT_EQ(resolve.Int(3), 1);
    EXPECT_NE(texture->GetResolveSurface(), nullptr);
    // 64 x 32 pixels with 4 bytes of colour and 4 of depth give 16384 bytes, times four samples
    // 65536. The resolve surface adds nothing to this figure.
    EXPECT_EQ(texture->GetRuntimeByteSize(),
              4 * EstimateRenderTextureSize(64, 32, 1, kRTFormatARGB32, 2, kTexDim2D, false));
    // The other texture has no surfaces yet, so the statistics hold this one's size and nothing
    // else.
    EXPECT_EQ(m_Device->GetFrameStats().GetRenderTextureBytes(), texture->GetRuntimeByteSize());

    // From here the record covers just the switch to the other texture, and the order of names in
    // it is the order of calls.
    Calls().Clear();
    EXPECT_TRUE(RenderTexture::SetActive(other, 0, -1, 0));
    std::vector<std::string> names = Calls().Names();
    auto resolved = std::find(names.begin(), names.end(), "ResolveColorSurface");
    auto switched = std::find(names.begin(), names.end(), "SetRenderTargetsWithFlags");
    ASSERT_NE(resolved, names.end());
    EXPECT_LT(resolved, switched) << "resolved before the switch";
    GfxCall call = Calls().Calls("ResolveColorSurface").at(0);
    // Argument 0 is the source with four samples, argument 1 the destination that carries the
    // texture.
    EXPECT_EQ(call.Pointer(0), texture->GetColorSurface());
    EXPECT_EQ(call.Pointer(1), texture->GetResolveSurface());

    // A grab goes into the texture, the resolve surface.
    Calls().Clear();
    texture->GrabPixels(0, 0, 8, 8);
    EXPECT_EQ(Calls().Calls("GrabIntoRenderTexture").at(0).Pointer(0), texture->GetResolveSurface());
}

// A grab clips its rectangle to the texture, creates missing surfaces and adds one to the count of
// target changes. A second texture shows which surface receives it without multisampling.
TEST_F(RenderTextureTest, GrabsAreCutToTheTextureAndCountAsATargetChange)
{
    RenderTexture* texture = Make(32, 32);
    // Taken before the grab, so creating the surfaces inside it must not count as a target change.
    const int before = m_Device->GetFrameStats().GetCounters().renderTargetChanges;
    Calls().Clear();
    // The rectangle runs from -10 to 54 in x. Cutting the left side moves x to 0 and leaves a
    // width of 54, which is then cut to the texture's 32. In y, 64 is cut to 32.
    texture->GrabPixels(-10, 0, 64, 64);
    ASSERT_TRUE(texture->IsCreated()) << "created for the grab";
    GfxCall grab = Calls().Calls("GrabIntoRenderTexture").at(0);
    EXPECT_EQ(grab.Pointer(0), texture->GetColorSurface());
    EXPECT_EQ(grab.Int(2), 0);
    EXPECT_EQ(grab.Int(3), 0);
    EXPECT_EQ(grab.Int(4), 32) << "54 cut to 32";
    EXPECT_EQ(grab.Int(5), 32);
    EXPECT_EQ(m_Device->GetFrameStats().GetCounters().renderTargetChanges, before + 1);

    // Anti-aliasing on a device without multisampling: one-sample surfaces, no resolve
    // surface, and grabs go into the colour surface.
    gGraphicsCaps.hasMultiSample = false;
    RenderTexture* antiAliased = Make(32, 32, kRTFormatARGB32, 2, 4);
    Calls().Clear();
    antiAliased->GrabPixels(0, 0, 8, 8);
    EXPECT_EQ(antiAliased->GetResolveSurface(), nullptr);
    // Checked before element 0 is read below.
    ASSERT_EQ(Calls("GrabIntoRenderTexture").size(), 1u);
    EXPECT_EQ(Calls("GrabIntoRenderTexture")[0].Pointer(0), antiAliased->GetColorSurface());
}

// SetActive answers whether the target changed. A repeated texture is no change and keeps a
// viewport set in between, while the back buffer counts as a change each time it is asked for
// here.
TEST_F(RenderTextureTest, ActivationAnswersNoChangeForTheSameTextureAndLeavesTheViewport)
{
    RenderTexture* texture = Make(128, 64);
    EXPECT_FALSE(texture->IsCreated());
    // Settings of a texture without surfaces make no device texture.
    Calls().Clear();
    // The new filter is just stored. There is no device texture yet to apply it to, so no call may
    // be recorded.
    texture->SetFilterMode(kTexFilterNearest);
    EXPECT_EQ(Calls().Count("SetTextureParams"), 0);
    EXPECT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0));
    EXPECT_TRUE(texture->IsCreated()) << "created on first activation";
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    EXPECT_EQ(Viewport(2), 128);
    EXPECT_EQ(Viewport(3), 64);
    // Values that differ from the texture's own 128 x 64, so a reset by the next activation would
    // show.
    m_Device->SetViewport(1, 2, 3, 4);
    EXPECT_FALSE(RenderTexture::SetActive(texture, 0, -1, 0));
    EXPECT_EQ(Viewport(0), 1) << "the viewport stays";
    EXPECT_EQ(RenderTexture::GetActive(), texture);

    // The back buffer always takes the window again.
    EXPECT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0));
    EXPECT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // 640 x 480 comes from WindowViewport, registered in SetUp.
    EXPECT_EQ(Viewport(2), 640);
    EXPECT_EQ(Viewport(3), 480);

    // A mip level of a mip-mapped texture: its size, the level clamped to the chain.
    RenderTexture* mipmapped = Make(64, 64);
    mipmapped->SetMipMap(true);
    // Level 2 of 64 x 64 is 64 / 4 = 16 pixels wide, and the viewport follows the level instead of
    // the full size.
    EXPECT_TRUE(RenderTexture::SetActive(mipmapped, 2, -1, 0));
    EXPECT_EQ(Viewport(2), 16);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    // 64 x 64 has levels 0 to 6, so 99 becomes 6 and the viewport is 64 / 64 = 1 pixel wide.
    EXPECT_TRUE(RenderTexture::SetActive(mipmapped, 99, -1, 0));
    EXPECT_EQ(Viewport(2), 1);
    // Keeping the viewport.
    m_Device->SetViewport(5, 6, 7, 8);
    // The target changes to the back buffer, but with this flag the 640 x 480 viewport is not
    // applied.
    RenderTexture::SetActive(nullptr, 0, -1, RenderTexture::kActivateKeepViewport);
    EXPECT_EQ(Viewport(0), 5);
}

// Releasing an active texture is allowed but reported, and the active texture becomes null. The
// object itself stays usable and is created again on demand.
TEST_F(RenderTextureTest, ReleasingTheActiveTextureReportsItAndLeavesNoActiveTexture)
{
    RenderTexture* texture = Make(16, 16);
    RenderTexture::SetActive(texture, 0, -1, 0);
    LogRecorder log;
    texture->Release();
    EXPECT_EQ(log.CountContaining("Releasing render texture that is set to be RenderTexture.active!"), 1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(texture->IsCreated());
    // This was the sole texture with surfaces, so the statistics must be back at zero.
    EXPECT_EQ(m_Device->GetFrameStats().GetRenderTextureBytes(), 0);
    // Created again on the next activation.
    EXPECT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0));
    EXPECT_TRUE(texture->IsCreated());
    // Destroying the active texture says so as well.
    log.Clear();
    // The handle in m_Textures is the owner, so this destroys the texture. The pointer above must
    // not be used afterwards, and the check below asks the static GetActive instead.
    m_Textures.clear();
    EXPECT_EQ(log.CountContaining("Releasing render texture that is set to be RenderTexture.active!"), 1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

// Loading order and creation order are made different, so the order of destruction shows which of
// them the list follows.
TEST_F(RenderTextureTest, ADeviceResetReleasesEveryTextureLeastRecentlyLoadedFirst)
{
    RenderTexture* first = Make(8, 8);
    RenderTexture* second = Make(16, 16);
    RenderTexture* third = Make(32, 32);
    for (RenderTexture* texture : {first, second, third})
        texture->AfterLoad(kAfterLoadInstantiate);
    // Loading a texture again moves it to the end of the list. The order is now first, third,
    // second.
    second->AfterLoad(kAfterLoadInstantiate);
    // Creation runs as third, first, second. If it influenced the list, the destruction order
    // below would differ.
    for (RenderTexture* texture : {third, first, second})
        ASSERT_TRUE(texture->Create());
    // One of the textures is active during the reset, which must end with no active texture.
    RenderTexture::SetActive(third, 0, -1, 0);
    // Remembered before the reset, since releasing takes the surfaces away. Element 0 belongs to
    // third, 1 to first and 2 to second. The pointers are compared, not followed.
    std::vector<const void*> colors = {third->GetColorSurface(), first->GetColorSurface(),
                                       second->GetColorSurface()};
    Calls().Clear();
    ReloadGraphicsResources(kReloadRenderTextures);
    std::vector<const void*> destroyed;
    for (const GfxCall& call : Calls().Calls("DestroyRenderSurface"))
        destroyed.push_back(call.Pointer(0));
    // Three textures with a colour and a depth surface each. Even positions are colour surfaces,
    // so 0, 2 and 4 give the order of the textures.
    ASSERT_EQ(destroyed.size(), 6u);
    // Colour, then depth, of each, least recently loaded first: first, third, then second,
    // loaded again last.
    EXPECT_EQ(destroyed[0], colors[1]);
    EXPECT_EQ(destroyed[2], colors[0]);
    EXPECT_EQ(destroyed[4], colors[2]);
    for (RenderTexture* texture : {first, second, third})
        EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device->GetFrameStats().GetRenderTextureBytes(), 0);
}

// The estimate is a plain calculation that needs no device, just the capabilities, which are set
// by hand here and put back at the end.
TEST(RenderTextureEstimate, BytesOfOneSampleSaturateWhereThirtyTwoBitsEnd)
{
    const GraphicsCaps saved = gGraphicsCaps;
    // The row with mipmaps and the row with the depth format get their expected values under these
    // two capabilities.
    gGraphicsCaps.hasMipMappedRenderTextures = true;
    gGraphicsCaps.hasNativeDepthTexture = true;
    struct Case
    {
        int width, height, depth;
        RenderTextureFormat format;
        DepthBufferFormat depthFormat;
        int dimension;
        bool mipMap;
        int64_t bytes;
    };
    // Depth format 2 adds 4 bytes a pixel and format 1 adds 2. A cube multiplies the colour by six
    // but has one depth buffer: 98304 + 8192 = 106496. Mipmaps add a third, 16384 + 5461. A depth
    // texture counts its depth once. In the last two rows, 65536 x 65536 pixels alone exceed 32
    // bits, so the sum has to be formed in a wider type before it is limited to INT32_MAX.
    const Case kCases[] = {
        {256, 256, 1, kRTFormatARGB32, 2, kTexDim2D, false, 256 * 256 * 8},
        {256, 256, 1, kRTFormatRGB565, 0, kTexDim2D, false, 256 * 256 * 2},
        {64, 64, 1, kRTFormatARGB32, 1, kTexDimCube, false, 64 * 64 * 4 * 6 + 64 * 64 * 2},
        {64, 64, 4, kRTFormatARGBHalf, 0, kTexDim3D, false, 64 * 64 * 8 * 4},
        {64, 64, 1, kRTFormatARGB32, 0, kTexDim2D, true, 64 * 64 * 4 + 64 * 64 * 4 / 3},
        {64, 64, 1, kRTFormatDepth, 2, kTexDim2D, false, 64 * 64 * 4},
        {16384, 16384, 1, kRTFormatARGBFloat, 2, kTexDim2D, false, INT32_MAX},
        {65536, 65536, 1, 17, 2, kTexDimCube, true, INT32_MAX},
    };
    for (const Case& test : kCases)
        EXPECT_EQ(EstimateRenderTextureSize(test.width, test.height, test.depth, test.format, test.depthFormat,
                                            test.dimension, test.mipMap),
                  test.bytes)
            << test.width << " x " << test.height << " format " << test.format;
    gGraphicsCaps = saved;
}

// The OpenGL ES 2 device on Mesa: no multisampling, so anti-aliasing 4 makes one-sample
// surfaces while the texture keeps its 4 and its estimate counts four samples.
TEST(RenderTextureOnMesa, AntiAliasingOnTheOpenGLES2DeviceMakesOneSampleSurfaces)
{
    LogRecorder log;
    const GraphicsCaps saved = gGraphicsCaps;
    // Kept so that tests which run later get the rendering API that was chosen before.
    const int choice = apple::GetRenderingAPIChoice();
    // The choice is read when the device is initialized, so it has to come first.
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES2);
    if (!InitializeGfxDevice())
        GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
    EXPECT_FALSE(gGraphicsCaps.hasMultiSample);
    {
        // The inner block destroys the texture while the device still exists. DestroyGfxDevice
        // follows after it.
        ObjectHandle<RenderTexture> texture = MakeTextureObject<RenderTexture>(kMemBaseObject);
        texture->SetWidth(64);
        texture->SetHeight(64);
        texture->SetAntiAliasing(4);
        texture->AfterLoad(kAfterLoadInstantiate);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(texture->GetAntiAliasing(), 4);
        EXPECT_EQ(texture->GetColorSurface()->samples, 1);
        EXPECT_EQ(texture->GetDepthSurface()->samples, 1);
        EXPECT_EQ(texture->GetResolveSurface(), nullptr);
        // 64 x 64 x 8 bytes is 32768, times four 131072. The registered size follows the requested
        // anti-aliasing, not the one sample the surfaces have.
        EXPECT_EQ(texture->GetRegisteredSize(),
                  4 * EstimateRenderTextureSize(64, 64, 1, kRTFormatARGB32, 2, kTexDim2D, false));
        // Grabs still reach the texture.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        texture->GrabPixels(0, 0, 8, 8);
        // OpenGL keeps an error until it is asked for, so this also covers the creation and
        // activation calls before the grab.
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
    // Warnings are accepted, errors are not.
    for (const LoggedMessage& message : log.GetMessages())
        EXPECT_NE(message.mode, kLogModeError) << message.text;
    DestroyGfxDevice();
    apple::SetRenderingAPIChoice(choice);
    gGraphicsCaps = saved;
}

// The global property sheet outlives any one texture, so values left under a name would distort
// the next texture set there. SetGlobalShaderProperty has to replace the texture and also reset
// tiling, offset and matrix.
TEST_F(RenderTextureTest, AGlobalShaderPropertyDrawsTheWholeTexture)
{
    RenderTexture* texture = Make(64, 32);
    const FastPropertyName name("_GrabTexture");
    Glintmark::PropertySheet& global = Glintmark::GetGlobalProperties();
    // What an earlier user left: tiling, an offset and a matrix.
    global.SetTexture(name, texture);
    global.SetTextureScale(name, 2.0f, 3.0f);
    global.SetTextureOffset(name, 0.5f, 0.25f);
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    // One element away from the identity is enough to show later whether the matrix was reset.
    matrix.m_Data[12] = 5.0f;
    global.GetTexEnv(name)->SetMatrix(matrix);
    // Takes the texture away again before the call under test, so the texture found afterwards
    // must have been set by that call.
    global.SetTexture(name, nullptr);

    texture->SetGlobalShaderProperty("_GrabTexture");
    TexEnv* environment = global.GetTexEnv(name);
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->texture, texture->GetTextureID());
    // The flag and the matrix are stored separately, so both are checked: the flag must say
    // identity and the changed element must be 0 again.
    EXPECT_EQ(environment->identityMatrix, 1);
    EXPECT_EQ(environment->matrix.m_Data[12], 0.0f);
    EXPECT_EQ(environment->scaleX, 1.0f);
    EXPECT_EQ(environment->scaleY, 1.0f);
    EXPECT_EQ(environment->offsetX, 0.0f);
    EXPECT_EQ(environment->offsetY, 0.0f);
    // What shaders read as the tiling: whole.
    const Vector4f placement = global.GetVector(FastPropertyName("_GrabTexture_ST"));
    // The scale shaders read is the texture's own UV scale, not a fixed 1, and the earlier 2 and 3
    // must not be multiplied into it.
    EXPECT_EQ(placement.x, texture->GetUVScaleX());
    EXPECT_EQ(placement.y, texture->GetUVScaleY());
    EXPECT_EQ(placement.z, 0.0f);
    EXPECT_EQ(placement.w, 0.0f);
    // The sheet is global and the texture is destroyed in TearDown, so the entry is cleared first.
    global.SetTexture(name, nullptr);
}
