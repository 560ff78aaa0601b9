// The temporary render-texture pool on the recording device: reuse of the oldest matching
// texture, sizes relative to the current camera, refusals without a message, the release
// check, aging and level loads, the settings a reused texture gets back, and borrowing every
// frame without allocating.

#include <climits>

#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
// The answer of the camera callback. A test sets it to false to act as if no camera were current,
// and SetUp sets it back to true for the next test.
bool s_HasCamera = true;

// Fills the rectangle even when it answers false, so a refused request shows that the pool heeds
// the answer and not just the size.
bool CameraOf1024x768(RectInt& rect)
{
    rect = RectInt(0, 0, 1024, 768);
    return s_HasCamera;
}

// Gives each test an empty pool and a camera of 1024 x 768. Textures move between a taken and a
// free list: Get takes one, ReleaseTempBuffer gives it back, and ReleaseUnusedTempBuffers stands
// for the passing of a frame.
class TemporaryPoolTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        s_HasCamera = true;
        RenderTextureScreen screen;
        screen.getCurrentCameraRect = CameraOf1024x768;
        SetRenderTextureScreen(&screen);
        CreateTemporaryRenderTexturePool();
    }
    void TearDown() override
    {
        // The pool's textures go first, then the pool, then the device setup of the base fixture.
        Pool().ReleaseAllTempBuffers();
        DestroyTemporaryRenderTexturePool();
        SetRenderTextureScreen(nullptr);
        TextureDeviceTest::TearDown();
    }
    TemporaryRenderTexturePool& Pool() { return *GetTemporaryRenderTexturePool(); }
    // Fills in the usual settings, so a test names just what it varies. Two calls with the same
    // arguments are equal requests to the pool.
    RenderTexture* Get(int width, int height, uint32_t flags = 0, int antiAliasing = 1,
                       RenderTextureFormat format = kRTFormatARGB32, int depth = 2)
    {
        return Pool().GetTempBuffer(width, height, depth, format, flags, TemporaryRenderTexturePool::kReadWriteLinear,
                                    antiAliasing);
    }
    // Looks the texture up by identifier, which works after its destruction, when a pointer could
    // no longer be used.
    static bool Alive(InstanceID texture) { return FindObjectByInstanceID(texture) != nullptr; }
};
} // namespace

TEST_F(TemporaryPoolTest, EqualRequestsGetTwoTexturesAndTheOldestGivenBackServesTheNext)
{
    RenderTexture* first = Get(64, 64);
    RenderTexture* second = Get(64, 64);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(first->GetHideFlags(), kDontSave);
    EXPECT_FALSE(first->IsCreated()) << "surfaces come with the first activation";
    EXPECT_EQ(Pool().GetTakenCount(), 2);

    // Given back in reverse order of creation, so the results below show that the order of giving
    // back decides, not the age of the texture or its name.
    Pool().ReleaseTempBuffer(second);
    Pool().ReleaseTempBuffer(first);
    EXPECT_EQ(Pool().GetFreeCount(), 2);
    EXPECT_EQ(Get(64, 64), second) << "the first given back";
    EXPECT_EQ(Get(64, 64), first);
    // Any setting that differs makes a new one.
    Pool().ReleaseTempBuffer(first);
    // The first texture stays free during these four requests. Each differs in one setting, so
    // each makes a new texture, and the equal request after them still finds the first.
    EXPECT_NE(Get(64, 64, 0, 2), first);
    EXPECT_NE(Get(64, 64, 0, 1, kRTFormatARGB32, 0), first);
    EXPECT_NE(Get(64, 64, TemporaryRenderTexturePool::kFlagDepthSurfaceOption), first);
    EXPECT_NE(Get(64, 32), first);
    EXPECT_EQ(Get(64, 64), first);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1") << "a reused texture keeps its name";
    // Two at the start and four for the differing requests. Reuse does not count as creation.
    EXPECT_EQ(Pool().GetCreatedCount(), 6);
}

TEST_F(TemporaryPoolTest, SizesBelowOneAreTheCurrentCamerasPixelSize)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // A negative size divides the camera's: -2 gives 1024 / 2 = 512, -3 gives 341. Zero means the
    // full size. As soon as one side is below one, a positive value on the other is ignored, so
    // 300 x 0 gives 1024 x 768. INT_MIN has no positive counterpart in an int, and its quotient of
    // 0 is raised to 1.
    const Case kCases[] = {{0, 0, 1024, 768},      {-2, -2, 512, 384}, {300, 0, 1024, 768},
                           {0, 100, 1024, 768},    {-3, 50, 341, 768}, {INT_MIN, -1, 1, 768},
                           {-1024, -768, 1, 1}};
    for (const Case& test : kCases)
    {
        RenderTexture* texture = Get(test.width, test.height);
        ASSERT_NE(texture, nullptr) << test.width << " x " << test.height;
        EXPECT_EQ(texture->GetDataWidth(), test.expectedWidth) << test.width << " x " << test.height;
        EXPECT_EQ(texture->GetDataHeight(), test.expectedHeight) << test.width << " x " << test.height;
    }
}

// A null answer is an ordinary result that callers have to check for, since the log gives no hint.
TEST_F(TemporaryPoolTest, RequestsThatCannotBeMetAnswerNullWithoutAMessage)
{
    LogRecorder log;
    EXPECT_EQ(Get(64, 32, TemporaryRenderTexturePool::kFlagCubeMap), nullptr) << "not square";
    EXPECT_EQ(Get(48, 48, TemporaryRenderTexturePool::kFlagCubeMap), nullptr) << "not a power of two";
    EXPECT_EQ(Get(0, 0, TemporaryRenderTexturePool::kFlagCubeMap), nullptr) << "a camera-relative cube map";
    EXPECT_EQ(Get(64, 64, 0, 3), nullptr);
    EXPECT_EQ(Get(64, 64, 0, 16), nullptr);
    // From here a size relative to the camera cannot be worked out, even if just one side needs
    // it.
    s_HasCamera = false;
    EXPECT_EQ(Get(0, 64), nullptr) << "no camera";
    EXPECT_EQ(Get(64, -1), nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // A square power-of-two cube map is made.
    RenderTexture* cube = Get(32, 32, TemporaryRenderTexturePool::kFlagCubeMap);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    // The refused requests left nothing in the taken list, so the cube map is the single entry.
    EXPECT_EQ(Pool().GetTakenCount(), 1);
}

// The pool checks its taken list before it accepts a texture. A second entry in the free list
// would let two borrowers receive the same texture.
TEST_F(TemporaryPoolTest, GivingBackTwiceOrWhatThePoolDidNotLendIsRefused)
{
    RenderTexture* texture = Get(16, 16);
    LogRecorder log;
    Pool().ReleaseTempBuffer(texture);
    // Null is accepted silently, unlike a texture the pool does not know.
    Pool().ReleaseTempBuffer(nullptr);
    EXPECT_TRUE(log.Empty());
    Pool().ReleaseTempBuffer(texture);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Attempting to release RenderTexture that were not gotten as a temp buffer");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    EXPECT_EQ(log.GetMessages()[0].instanceID, texture->GetInstanceID());
    EXPECT_EQ(Pool().GetFreeCount(), 1) << "once in the free list";

    ObjectHandle<RenderTexture> foreign = MakeTextureObject<RenderTexture>(kMemBaseObject);
    Pool().ReleaseTempBuffer(foreign.get());
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_EQ(Pool().GetFreeCount(), 1);
}

TEST_F(TemporaryPoolTest, AFreeTextureDiesAtTheFrameThatMakesItsAgeSixteen)
{
    RenderTexture* texture = Get(16, 16);
    // Read while the texture exists, since it is needed after the destruction.
    const InstanceID identifier = texture->GetInstanceID();
    Pool().ReleaseTempBuffer(texture);
    // Each pass adds one to the age of a free texture. With a limit of 15 it survives ages 1 to 15
    // and is destroyed at 16.
    for (int frame = 1; frame <= 15; ++frame)
    {
        Pool().ReleaseUnusedTempBuffers(15);
        ASSERT_TRUE(Alive(identifier)) << "age " << frame;
    }
    // Asked for at age 15: reused, and given back it starts again.
    EXPECT_EQ(Get(16, 16), texture);
    Pool().ReleaseTempBuffer(texture);
    // Fifteen more passes would reach age 30 if reuse had not set the age back to zero.
    for (int frame = 1; frame <= 15; ++frame)
        Pool().ReleaseUnusedTempBuffers(15);
    EXPECT_TRUE(Alive(identifier));
    Pool().ReleaseUnusedTempBuffers(15);
    EXPECT_FALSE(Alive(identifier));
    EXPECT_EQ(Pool().GetFreeCount(), 0);
    // 15 + 15 + 1 passes. The frame count goes on when a texture is reused.
    EXPECT_EQ(Pool().GetFrameCount(), 31);

    // A texture destroyed by someone else is skipped, then dropped by the next pass.
    RenderTexture* other = Get(16, 16);
    Pool().ReleaseTempBuffer(other);
    DeleteObject(other);
    EXPECT_NE(Get(16, 16), nullptr);
    EXPECT_EQ(Pool().GetFreeCount(), 1);
    Pool().ReleaseUnusedTempBuffers(15);
    EXPECT_EQ(Pool().GetFreeCount(), 1) << "a fresh entry";
}

TEST_F(TemporaryPoolTest, ALevelLoadDestroysTheFreeTexturesAndKeepsTheTakenOnes)
{
    RenderTexture* kept = Get(16, 16);
    RenderTexture* given = Get(16, 16);
    const InstanceID keptID = kept->GetInstanceID(), givenID = given->GetInstanceID();
    Pool().ReleaseTempBuffer(given);
    // The pool is not called directly: it reacts to the global callback for a finished level load.
    GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Invoke();
    EXPECT_FALSE(Alive(givenID));
    EXPECT_TRUE(Alive(keptID));
    EXPECT_TRUE(Pool().IsTaken(keptID));
    EXPECT_EQ(Pool().GetFreeCount(), 0);
}

// A borrower may change sampling settings that are not part of matching a request, so the pool
// resets them before the next borrower sees them.
TEST_F(TemporaryPoolTest, AReusedTextureComesBackClampedBilinearAndWithoutAnisotropy)
{
    RenderTexture* texture = Get(16, 16);
    // Activation creates the surfaces, which gives the reset something to apply to and the later
    // discard something to discard.
    ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0));
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    texture->SetWrapMode(kTexWrapRepeat);
    texture->SetFilterMode(kTexFilterNearest);
    texture->GetSettings().m_Aniso = 8;
    Pool().ReleaseTempBuffer(texture);
    // Drops the calls made by the changes above, so what follows is the work of the reuse alone.
    Calls().Clear();
    ASSERT_EQ(Get(16, 16, TemporaryRenderTexturePool::kFlagCreatedFromScript), texture);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(texture->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 0);
    std::vector<GfxCall> applied = CallsFor(Calls(), "SetTextureParams", texture->GetTextureID());
    // Three settings change, but the device gets them together in one call.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].Int(kParamsWrap), kTexWrapClamp);
    EXPECT_EQ(applied[0].Int(kParamsFilter), kTexFilterBilinear);
    // The stored value is 0, while the device receives 1.
    EXPECT_EQ(applied[0].Int(kParamsAniso), 1);
    // For a script its contents are discarded.
    EXPECT_TRUE(texture->GetCreatedFromScript());
    EXPECT_EQ(Calls("DiscardContents").size(), 2u) << "colour and depth";
    EXPECT_TRUE(texture->IsCreated()) << "a reused texture keeps its surfaces";
}

TEST_F(TemporaryPoolTest, BorrowingAndGivingBackEveryFrameAllocatesNothing)
{
    // Keeping calls would make the recording device allocate and spoil the counts.
    m_Device->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
    auto frame = [&] {
        RenderTexture* first = Get(32, 32);
        RenderTexture* second = Get(32, 32);
        Pool().ReleaseTempBuffer(first);
        Pool().ReleaseTempBuffer(second);
        Pool().ReleaseUnusedTempBuffers(15);
    };
    // The first frames create the two textures and let the lists grow to their working size.
    // Counting starts after that.
    for (int i = 0; i < 4; ++i)
        frame();
    const int64_t engine = EngineAllocationCount();
    const int64_t heap = OperatorNewCount();
    for (int i = 0; i < 100; ++i)
        frame();
    // Engine allocations and operator new are counted separately, so both must stand still over
    // the 100 frames.
    EXPECT_EQ(EngineAllocationCount(), engine);
    EXPECT_EQ(OperatorNewCount(), heap);
    EXPECT_EQ(Pool().GetCreatedCount(), 2);
}
