// Player settings: old stored values fixed up on the way in, the allowed orientations, the
// colour space the device can have.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

// Each row pairs a stored value with the value expected after the fix, for two unrelated fields.
// Graphics 9000 becomes 4, and resolutions 1 and 2 become 6 and 0. The other numbers, -1 included,
// must come through unchanged, so a new fix must not catch them by accident.
TEST(PlayerSettings, OldRenderingChoicesReadAsTheirCurrentValues)
{
    struct Case
    {
        int storedGraphics, graphics, storedResolution, resolution;
    } cases[] = {{9000, 4, 1, 6}, {3, 3, 2, 0}, {-1, -1, 5, 5}, {4, 4, 0, 0}};
    for (const Case& c : cases)
    {
        PlayerSettings source(kMemBaseObject);
        source.targetIOSGraphics = c.storedGraphics;
        source.targetResolution = c.storedResolution;
        source.productName = "Kart";
        ByteBuffer stream = WriteStream(source);
        // The write keeps the held value in the stream and the fixed one in memory.
        EXPECT_EQ(c.graphics, source.targetIOSGraphics);
        EXPECT_EQ(c.resolution, source.targetResolution);

        PlayerSettings read(kMemBaseObject);
        // The count returned has to equal the stream size, so a field read at another width than
        // it was written shows up here even if the values checked below happen to agree.
        EXPECT_EQ(stream.size(), ReadStream(read, stream));
        EXPECT_EQ(c.graphics, read.targetIOSGraphics) << c.storedGraphics;
        EXPECT_EQ(c.resolution, read.targetResolution) << c.storedResolution;
        EXPECT_EQ("Kart", std::string(read.productName.c_str()));
        // The test never sets this identifier, so the default must survive the round trip as well.
        EXPECT_EQ("com.Company.ProductName", std::string(read.iPhoneBundleIdentifier.c_str()));
    }
}

TEST(PlayerSettings, StoredFormKeepsEveryFieldInPlace)
{
    PlayerSettings source(kMemBaseObject);
    source.allowedAutorotateToLandscapeLeft = false;
    source.m_SupportedAspectRatios.others = false;
    source.videoMemoryForVertexBuffers = 12;
    source.metroEnableLowLatencyPresentationAPI = true;
    source.cursorHotspot = Vector2f(3.0f, 4.0f);
    ByteBuffer stream = WriteStream(source);
    // The total length must be a multiple of four, even with single bools among the fields.
    EXPECT_EQ(0u, stream.size() % 4);

    PlayerSettings read(kMemBaseObject);
    // Set against the source's value before reading, so the true expected below can only have come
    // from the stream.
    read.m_SupportedAspectRatios.ratio4x3 = false;
    EXPECT_EQ(stream.size(), ReadStream(read, stream));
    EXPECT_FALSE(read.allowedAutorotateToLandscapeLeft);
    EXPECT_FALSE(read.m_SupportedAspectRatios.others);
    EXPECT_TRUE(read.m_SupportedAspectRatios.ratio4x3);
    EXPECT_EQ(12, read.videoMemoryForVertexBuffers);
    EXPECT_TRUE(read.metroEnableLowLatencyPresentationAPI);
    EXPECT_EQ(4.0f, read.cursorHotspot.y);
    // Writing the read object again and comparing the bytes covers the stored fields that the test
    // does not name.
    EXPECT_EQ(ToVector(stream), ToVector(WriteStream(read)));
}

TEST(PlayerSettings, AllowedAutorotationByIndex)
{
    PlayerSettings settings(kMemBaseObject);
    settings.allowedAutorotateToPortraitUpsideDown = false;
    settings.allowedAutorotateToLandscapeLeft = false;
    LogRecorder log;
    // With the two flags above off, indices 1 and 3 answer false and 0 and 2 true, and a valid
    // index logs nothing.
    EXPECT_TRUE(settings.GetAllowedAutorotation(0));
    EXPECT_FALSE(settings.GetAllowedAutorotation(1));
    EXPECT_TRUE(settings.GetAllowedAutorotation(2));
    EXPECT_FALSE(settings.GetAllowedAutorotation(3));
    EXPECT_EQ(0u, log.Count());

    // With this flag on again, a false for 4 or -1 cannot be that flag's value leaking through.
    settings.allowedAutorotateToLandscapeLeft = true;
    EXPECT_FALSE(settings.GetAllowedAutorotation(4));
    EXPECT_FALSE(settings.GetAllowedAutorotation(-1));
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("orientation out of range", log.GetMessages()[0].text);
}

TEST(PlayerSettings, ConsistencyClampsPathAndColourSpace)
{
    PlayerSettings settings(kMemBaseObject);
    settings.m_RenderingPath = 7;
    settings.m_ActiveColorSpace = -3;
    settings.m_MobileRenderingPath = 9;
    // Path 7 is lowered to 2 and colour space -3 raised to 0, while the mobile path keeps its 9.
    settings.CheckConsistency();
    EXPECT_EQ(2, settings.m_RenderingPath);
    EXPECT_EQ(0, settings.m_ActiveColorSpace);
    EXPECT_EQ(9, settings.GetMobileRenderingPath());
}

TEST(PlayerSettings, ActiveColorSpaceNeedsSettingsAndSRGBFormats)
{
    // With no settings in the manager slot the answer is -1, which keeps "no settings" apart from
    // colour space 0. The slot must therefore be empty when this test starts.
    EXPECT_EQ(-1, GetActiveColorSpace());
    PlayerSettings settings(kMemBaseObject);
    settings.m_ActiveColorSpace = 1;
    // The slot now points at a local object, so it has to be cleared before the test returns.
    SetManagerInContext(kPlayerSettingsSlot, &settings);
    gGraphicsCaps.hasSRGBFormats = false;
    EXPECT_EQ(0, GetActiveColorSpace());
    gGraphicsCaps.hasSRGBFormats = true;
    EXPECT_EQ(1, GetActiveColorSpace());
    gGraphicsCaps.hasSRGBFormats = false;
    SetManagerInContext(kPlayerSettingsSlot, nullptr);
}

TEST(PlayerSettings, DefaultCursorGoesToTheCursorStateOnlyWithADevice)
{
    // Static storage lets the lambda below, which captures nothing, reach these. The count is
    // reset by hand because it outlives one run of the test.
    static int calls;
    static Vector2f hotspot;
    calls = 0;
    PlayerSettings settings(kMemBaseObject);
    settings.cursorHotspot = Vector2f(2.0f, 5.0f);
    settings.AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(0, calls);

    SetDefaultCursorSetter([](Object* texture, const Vector2f& spot) {
        ++calls;
        hotspot = spot;
        EXPECT_EQ(nullptr, texture);
    });
    // An instantiated copy does not hand its cursor on. The disk load and the threaded load each
    // do, which gives the count of 2.
    settings.AfterLoad(kAfterLoadInstantiate);
    EXPECT_EQ(0, calls);
    settings.AfterLoad(kAfterLoadFromDisk);
    settings.AfterLoad(kAfterLoadThreaded);
    EXPECT_EQ(2, calls);
    EXPECT_EQ(5.0f, hotspot.y);
    SetDefaultCursorSetter(nullptr);
}
