// Screenshots of the presented frame on a device whose read-back paints a known pattern: the
// file's size and rows for factors 0, 1 and 2 (tiles interleaved pixel by pixel, the file's top
// row the frame's top), the cameras, mip biases and anisotropy limits changed during a
// super-size capture and restored after it, refused factors and failed reads and writes with
// their messages, and a second capture that waits for the previous save.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Pixel (u, v) of render r reads as (u, v, r, 255); row 0 is the bottom, as the device's is.
class PatternDevice : public RecordingGfxDevice
{
public:
    bool ReadbackImage(ImageDescription& image, int, int, int width, int height, int destX, int destY) override
    {
        ++reads;
        if (failReads)
            return false;
        for (int v = 0; v < height; ++v)
            for (int u = 0; u < width; ++u)
            {
                uint8_t* pixel = image.RowPointer(destY + v) + (size_t)(destX + u) * 4;
                pixel[0] = (uint8_t)u;
                pixel[1] = (uint8_t)v;
                pixel[2] = (uint8_t)renders;
                pixel[3] = 255;
            }
        return true;
    }
    int renders = 0;
    int reads = 0;
    bool failReads = false;
};

PatternDevice* s_Device = nullptr;
Camera* s_Camera = nullptr;
Texture2D* s_Texture = nullptr;
// What each render saw.
struct RenderSeen
{
    Matrix4x4f projection;
    bool implicitProjection;
    float mipBias;
    int anisoMaximum;
};
std::vector<RenderSeen> s_Seen;

void RenderPattern()
{
    ++s_Device->renders;
    RenderSeen seen{};
    if (s_Camera != nullptr)
    {
        seen.projection = s_Camera->GetProjectionMatrix();
        seen.implicitProjection = s_Camera->IsImplicitProjection();
    }
    if (s_Texture != nullptr)
        seen.mipBias = s_Texture->GetMipBias();
    int minimum = 0;
    GetGlobalAnisoLimits(minimum, seen.anisoMaximum);
    s_Seen.push_back(seen);
}

class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_StartupDevice = PeekGfxDevice();
        s_Device = new PatternDevice();
        SetGfxDevice(s_Device);
        m_SavedHooks = GetPlayerLoopHooks();
        GetPlayerLoopHooks() = PlayerLoopHooks();
        GetPlayerLoopHooks().RenderCamerasHook = RenderPattern;
        m_Window = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 6.0f, 4.0f));
        s_Seen.clear();
    }
    void TearDown() override
    {
        WaitForScreenshotThread();
        EXPECT_FALSE(IsScreenshotPending());
        s_Camera = nullptr;
        s_Texture = nullptr;
        GetRenderManager().SetWindowRect(m_Window);
        GetPlayerLoopHooks() = m_SavedHooks;
        SetGfxDevice(m_StartupDevice);
        delete s_Device;
        s_Device = nullptr;
    }

    std::string Path(const char* name) const { return m_Folder.path + "/" + name; }

    // Requests, captures, waits for the save and reads the file back (rows from the top).
    bool Shoot(const std::string& path, int factor, int& width, int& height, std::vector<uint8_t>& rgba)
    {
        RequestScreenshot(path, factor);
        EXPECT_TRUE(IsScreenshotPending());
        CaptureScreenshotIfPending();
        EXPECT_FALSE(IsScreenshotPending());
        WaitForScreenshotThread();
        return ReadTestPNG(path, width, height, rgba);
    }

    TemporaryDirectory m_Folder;
    GfxDevice* m_StartupDevice = nullptr;
    PlayerLoopHooks m_SavedHooks;
    Rectf m_Window;
};

TEST_F(ScreenshotTest, FactorsBelowTwoSaveTheWindowWithTheFramesTopRowFirst)
{
    for (int factor : {0, 1})
    {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(Shoot(Path("plain.png"), factor, width, height, rgba)) << factor;
        EXPECT_EQ(width, 6);
        EXPECT_EQ(height, 4);
        // The file's row 0 is the frame's top, the device's last row.
        for (int row = 0; row < 4; ++row)
            for (int u = 0; u < 6; ++u)
            {
                const uint8_t* pixel = &rgba[((size_t)row * 6 + u) * 4];
                EXPECT_EQ(pixel[0], u);
                EXPECT_EQ(pixel[1], 3 - row);
                EXPECT_EQ(pixel[3], 255);
            }
        EXPECT_EQ(s_Device->renders, 0) << "a plain capture reads the frame as it is";
    }
}

TEST_F(ScreenshotTest, FactorTwoInterleavesTheFourTilesAndRestoresWhatItChanged)
{
    Ormel::GameObject* holder = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
    s_Camera = holder->QueryComponent<Camera>();
    const Rectf viewport(0.0f, 0.0f, 1.0f, 1.0f);
    s_Camera->SetNormalizedViewportRect(viewport);
    const Matrix4x4f own = s_Camera->GetProjectionMatrix();
    s_Texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemTexture, kCreateObjectDefault));
    ASSERT_TRUE(s_Texture->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    s_Texture->SetMipBias(0.25f);
    int anisoMinimum = 0, anisoMaximum = 0;
    GetGlobalAnisoLimits(anisoMinimum, anisoMaximum);

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Shoot(Path("double.png"), 2, width, height, rgba));
    ASSERT_EQ(width, 12);
    ASSERT_EQ(height, 8);
    // Tile (i, j) is render j * 2 + i + 1; its pixel (u, v) sits at (2u + i, 2v + j) counted
    // from the bottom.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const uint8_t* pixel = &rgba[((size_t)(7 - y) * 12 + x) * 4];
            const int i = x % 2, j = y % 2;
            EXPECT_EQ(pixel[0], x / 2) << x << "," << y;
            EXPECT_EQ(pixel[1], y / 2) << x << "," << y;
            EXPECT_EQ(pixel[2], j * 2 + i + 1) << x << "," << y;
        }

    ASSERT_EQ(s_Seen.size(), 4u);
    // Perspective: the third column moves by ((i/2 - 0.5) / 3, (j/2 - 0.5) / 2) for a 6 x 4 camera.
    for (int tile = 0; tile < 4; ++tile)
    {
        const int i = tile % 2, j = tile / 2;
        const RenderSeen& seen = s_Seen[(size_t)tile];
        EXPECT_FALSE(seen.implicitProjection);
        EXPECT_NEAR(seen.projection.Get(0, 2) - own.Get(0, 2), (i * 0.5f - 0.5f) / 3.0f, 1e-6f) << tile;
        EXPECT_NEAR(seen.projection.Get(1, 2) - own.Get(1, 2), (j * 0.5f - 0.5f) / 2.0f, 1e-6f) << tile;
        EXPECT_FLOAT_EQ(seen.mipBias, 0.25f - 2.0f);
        EXPECT_EQ(seen.anisoMaximum, 16);
    }
    EXPECT_TRUE(s_Camera->IsImplicitProjection());
    EXPECT_EQ(s_Camera->GetProjectionMatrix().Get(0, 2), own.Get(0, 2));
    EXPECT_EQ(s_Camera->GetNormalizedViewportRect().width, viewport.width);
    EXPECT_FLOAT_EQ(s_Texture->GetMipBias(), 0.25f);
    int minimumAfter = 0, maximumAfter = 0;
    GetGlobalAnisoLimits(minimumAfter, maximumAfter);
    EXPECT_EQ(minimumAfter, anisoMinimum);
    EXPECT_EQ(maximumAfter, anisoMaximum);

    // An orthographic camera moves its translation column the other way.
    s_Camera->SetOrthographic(true);
    const Matrix4x4f orthographic = s_Camera->GetProjectionMatrix();
    s_Seen.clear();
    ASSERT_TRUE(Shoot(Path("ortho.png"), 2, width, height, rgba));
    ASSERT_EQ(s_Seen.size(), 4u);
    EXPECT_NEAR(s_Seen[0].projection.Get(0, 3) - orthographic.Get(0, 3), 0.5f / 3.0f, 1e-6f);
    EXPECT_NEAR(s_Seen[0].projection.Get(1, 3) - orthographic.Get(1, 3), 0.5f / 2.0f, 1e-6f);
    EXPECT_EQ(s_Seen[0].projection.Get(0, 2), orthographic.Get(0, 2));

    DestroyObjectHighLevel(s_Texture);
    DestroyObjectHighLevel(holder);
}

TEST_F(ScreenshotTest, AFailedCaptureLogsClearsTheRequestAndSavesNothing)
{
    struct Case
    {
        const char* what;
        int factor;
        bool failRead;
        Rectf window;
    };
    const Case cases[] = {
        {"the read fails", 1, true, Rectf(0.0f, 0.0f, 6.0f, 4.0f)},
        {"a super-size read fails", 2, true, Rectf(0.0f, 0.0f, 6.0f, 4.0f)},
        {"a factor above 16", 17, false, Rectf(0.0f, 0.0f, 6.0f, 4.0f)},
        {"an image beyond 2 GB", 16, false, Rectf(0.0f, 0.0f, 4096.0f, 4096.0f)},
    };
    for (const Case& c : cases)
    {
        s_Device->failReads = c.failRead;
        GetRenderManager().SetWindowRect(c.window);
        const std::string path = Path("failed.png");
        ConsoleCapture console;
        RequestScreenshot(path, c.factor);
        CaptureScreenshotIfPending();
        EXPECT_FALSE(IsScreenshotPending()) << c.what;
        EXPECT_TRUE(console.Contains("Failed to capture screen shot")) << c.what;
        WaitForScreenshotThread();
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // A refused factor renders nothing.
    EXPECT_EQ(s_Device->renders, 1);
    // Nothing pending: nothing happens.
    const int reads = s_Device->reads;
    CaptureScreenshotIfPending();
    EXPECT_EQ(s_Device->reads, reads);
}

TEST_F(ScreenshotTest, AFailedWriteLogsFromTheSaveThread)
{
    ConsoleCapture console;
    RequestScreenshot(Path("no such folder/shot.png"), 1);
    CaptureScreenshotIfPending();
    WaitForScreenshotThread();
    EXPECT_TRUE(console.Contains("Failed to store screen shot")) << console.GetText();
    EXPECT_FALSE(console.Contains("Failed to capture screen shot"));
}

TEST_F(ScreenshotTest, ASecondCaptureWaitsForThePreviousSave)
{
    // Large enough that its encoding outlasts the next capture's read by far.
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1500.0f, 1500.0f));
    RequestScreenshot(Path("first.png"), 1);
    CaptureScreenshotIfPending();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 6.0f, 4.0f));
    RequestScreenshot(Path("second.png"), 1);
    CaptureScreenshotIfPending();
    // The first file is whole as soon as the second capture has handed over its image.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadTestPNG(Path("first.png"), width, height, rgba));
    EXPECT_EQ(width, 1500);
    WaitForScreenshotThread();
    ASSERT_TRUE(ReadTestPNG(Path("second.png"), width, height, rgba));
    EXPECT_EQ(width, 6);
}
} // namespace
