// Video textures: the frame buffer and device texture sizes with and without textures whose
// sides are not powers of two, the refused sizes, the border the frame hands the device, image
// extraction, and the list of video textures walked through the audio module interface, on
// the recording device; on the OpenGL ES 3 device over Mesa the border read back from GL and
// three frames of an Ogg Theora movie decoded by the shell's reader reaching the texture.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/OggTheora.h"
#include "platform/apple/RenderingSurface.h"
#include "support/CurrentRecordingDevice.h"
#include "support/GLESTexelReadback.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Video/VideoTestSupport.h"
#include "tools/databuilder/TheoraMovie.h"

namespace
{
// Runs video textures against a device that only records its calls, so tests can check the
// arguments and bytes of each upload. Tests change the global capabilities freely, because the
// fixture puts them back.
class VideoTextureOnRecorder : public ::testing::Test
{
protected:
    // The capabilities are copied before the recording device is made, since members initialise in
    // declaration order. The body then fills them in with that device already current.
    VideoTextureOnRecorder() : m_Caps(gGraphicsCaps) { RecordingGfxDevice::FillCapabilities(gGraphicsCaps); }
    ~VideoTextureOnRecorder() override { gGraphicsCaps = m_Caps; }

    GraphicsCaps m_Caps;
    CurrentRecordingDevice m_Device{kGfxRendererOpenGLES30};
};

TEST_F(VideoTextureOnRecorder, FrameBuffersArePaddedForTheDeviceWithABorderWhereItHasRoom)
{
    struct Case
    {
        // 0 means that sides must be powers of two, so the device texture is padded. With 1 and 2
        // it keeps the frame's own size.
        int npot;
        // The buffer gets one spare column and row where the padded texture has room: 100 + 1 =
        // 101 fits into 128, but not into 100.
        int paddedWidth, paddedHeight, bufferWidth, bufferHeight;
        // The share of the padded texture the picture covers: 100 / 128 = 0.78125, and 50 / 64 is
        // the same.
        float scaleU, scaleV;
    } cases[] = {
        {0, 128, 64, 101, 51, 0.78125f, 0.78125f},
        {1, 100, 50, 100, 50, 1.0f, 1.0f},
        {2, 100, 50, 100, 50, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("npotTextures " + std::to_string(c.npot));
        // Has to be set before AllocateFrameBuffer, which chooses the padded size from it.
        gGraphicsCaps.npotTextures = c.npot;
        // Each case counts its uploads from zero, since the recorder is shared by the whole loop.
        m_Device.Calls().Clear();
        VideoObject<CountingVideoTexture> texture = MakeCountingVideoTexture();
        EXPECT_EQ(texture->GetRuntimeByteSize(), 16 * 16 * 4) << "the default size";
        ASSERT_TRUE(texture->AllocateFrameBuffer(100, 50));
        EXPECT_EQ(texture->GetVideoWidth(), 100);
        EXPECT_EQ(texture->GetVideoHeight(), 50);
        EXPECT_EQ(texture->GetPaddedWidth(), c.paddedWidth);
        EXPECT_EQ(texture->GetPaddedHeight(), c.paddedHeight);
        EXPECT_EQ(texture->GetBufferWidth(), c.bufferWidth);
        EXPECT_EQ(texture->GetBufferHeight(), c.bufferHeight);
        EXPECT_FLOAT_EQ(texture->GetUVScaleX(), c.scaleU);
        EXPECT_FLOAT_EQ(texture->GetUVScaleY(), c.scaleV);
        // The size counts the padded device texture, 128 * 64 * 4 = 32768 bytes in the first case,
        // not the 101 x 51 buffer.
        EXPECT_EQ(texture->GetRuntimeByteSize(), c.paddedWidth * c.paddedHeight * 4);
        // Allocation already sends a first frame, so the texture has content before anything is
        // decoded.
        EXPECT_TRUE(texture->DidSendFrame());

        const uint32_t* pixels = texture->FramePixels();
        ASSERT_NE(pixels, nullptr);
        size_t blank = 0;
        // ARGB32 keeps alpha in the first byte, which is the low byte of the word here: 255 is
        // full alpha with red, green and blue at zero.
        for (int at = 0; at < c.bufferWidth * c.bufferHeight; ++at)
            blank += pixels[at] == 255u;
        EXPECT_EQ(blank, (size_t)(c.bufferWidth * c.bufferHeight)) << "a new frame is opaque black";

        // The whole texture at the padded size, in the frame's format with one level: from the
        // frame when it fills the texture, else from an opaque black image.
        std::vector<GfxCall> uploads = m_Device.Calls().Calls("UploadTexture2D");
        ASSERT_EQ(uploads.size(), 1u);
        const GfxCall& upload = uploads[0];
        EXPECT_EQ(upload.Int(0), texture->GetTextureID());
        EXPECT_EQ(upload.Int(1), kTexDim2D);
        EXPECT_EQ(upload.ByteCount(2), (size_t)(c.paddedWidth * c.paddedHeight * 4));
        EXPECT_EQ(upload.Int(4), c.paddedWidth);
        EXPECT_EQ(upload.Int(5), c.paddedHeight);
        EXPECT_EQ(upload.Int(6), kTexFormatARGB32);
        EXPECT_EQ(upload.Int(7), 1);
        const uint32_t* sent = reinterpret_cast<const uint32_t*>(upload.Bytes(2));
        EXPECT_EQ(sent[0], 255u);
        // The last texel lies in the padding in the first case, so this shows that the fill covers
        // more than the picture.
        EXPECT_EQ(sent[c.paddedWidth * c.paddedHeight - 1], 255u);
        std::vector<GfxCall> sampling = m_Device.Calls().Calls("SetTextureParams");
        ASSERT_EQ(sampling.size(), 1u);
        EXPECT_EQ(sampling[0].Int(0), texture->GetTextureID());
        EXPECT_EQ(sampling[0].Int(2), kTexFilterBilinear);
        EXPECT_EQ(sampling[0].Int(3), kTexWrapClamp);
        EXPECT_EQ(sampling[0].Int(4), 1) << "anisotropy";
        EXPECT_EQ(sampling[0].Int(5), 0) << "no mip maps";
    }
}

TEST_F(VideoTextureOnRecorder, AnUnreadableTextureTakesNoMemoryAndSizesThatOverflowTakeNothing)
{
    gGraphicsCaps.npotTextures = 0;
    VideoObject<CountingVideoTexture> texture = MakeCountingVideoTexture();
    // SetReadable leaves the texture readable and returns false, so the test class clears the flag
    // itself.
    ASSERT_TRUE(texture->SetReadable(false) == false) << "the base keeps its frames readable";
    texture->MakeUnreadable();
    ASSERT_TRUE(texture->AllocateFrameBuffer(100, 50));
    EXPECT_EQ(texture->FramePixels(), nullptr);
    EXPECT_EQ(m_Device.Calls().Calls("UploadTexture2D").size(), 1u) << "the device texture all the same";
    // There is no frame memory to read here, so the call has to cope with a null buffer and still
    // report the frame as sent.
    texture->SendFrameToDevice();
    EXPECT_TRUE(texture->DidSendFrame()) << "an unreadable texture's frame goes by other ways";

    // 100000 * 100000 is 10^10, far above the 2147483647 an int can hold. Zero and negative sides
    // are refused for another reason, with another message.
    struct Refusal
    {
        int width, height;
        const char* message;
    } refusals[] = {
        {100000, 100000, "integer overflow in multiplication"},
        {std::numeric_limits<int>::max(), 4, "integer overflow in multiplication"},
        {0, 50, "cannot be shown"},
        {100, -3, "cannot be shown"},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(std::to_string(refusal.width) + " x " + std::to_string(refusal.height));
        // Each refusal starts from a texture holding a good 8 x 8 frame, so that the checks below
        // can tell a kept state from a half-changed one.
        VideoObject<CountingVideoTexture> readable = MakeCountingVideoTexture();
        ASSERT_TRUE(readable->AllocateFrameBuffer(8, 8));
        // Cleared after the good allocation, whose own upload would otherwise be counted against
        // the refused one.
        m_Device.Calls().Clear();
        LogRecorder log;
        EXPECT_FALSE(readable->AllocateFrameBuffer(refusal.width, refusal.height));
        EXPECT_EQ(log.CountContaining(refusal.message), 1) << log.Texts();
        // The refusal comes before the device is touched.
        EXPECT_TRUE(m_Device.Calls().Calls("UploadTexture2D").empty());
        EXPECT_EQ(readable->GetVideoWidth(), 8) << "the texture keeps what it had";
        EXPECT_EQ(readable->GetPaddedWidth(), 8);
        EXPECT_NE(readable->FramePixels(), nullptr);
    }

    // With full support the padded side is the frame's own: a frame as high as an int can count
    // has no room for the spare row.
    gGraphicsCaps.npotTextures = 2;
    LogRecorder log;
    // The sum 2147483647 + 1 is what overflows. The texture is the unreadable one, so sizes are
    // checked even where no frame memory would be taken.
    EXPECT_FALSE(texture->AllocateFrameBuffer(1, std::numeric_limits<int>::max()));
    EXPECT_EQ(log.CountContaining("integer overflow in addition"), 1) << log.Texts();
}

TEST_F(VideoTextureOnRecorder, TheFrameHandsTheDeviceItsBorderAndExtractsIntoAnImage)
{
    gGraphicsCaps.npotTextures = 0;
    VideoObject<CountingVideoTexture> texture = MakeCountingVideoTexture();
    ASSERT_TRUE(texture->AllocateFrameBuffer(5, 3));
    // The 5 x 3 picture is padded to 8 x 4. That leaves room for a border column and a border row,
    // hence 6 x 4.
    ASSERT_EQ(texture->GetBufferWidth(), 6);
    ASSERT_EQ(texture->GetBufferHeight(), 4);
    // Rows are 6 pixels apart, not 5. The loop leaves column 5 and row 3 alone, as filling them is
    // the job of SendFrameToDevice. Each pixel has its own blue value, such as 2 * 16 + 4 = 36 at
    // (4, 2), so a copy from the wrong place shows.
    uint32_t* pixels = texture->FramePixels();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pixels[y * 6 + x] = (uint32_t)(y * 16 + x) << 24 | 0xFFu; // bytes A, R, G, B
    m_Device.Calls().Clear();
    texture->SendFrameToDevice();
    EXPECT_TRUE(texture->DidSendFrame());
    std::vector<GfxCall> replaced = m_Device.Calls().Calls("UploadTextureSubData2D");
    // Once the texture exists, a frame replaces a part of it: the 6 x 4 buffer at the origin,
    // border included, and not the full 8 x 4.
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].Int(3), 0) << "mip 0";
    EXPECT_EQ(replaced[0].Int(4), 0);
    EXPECT_EQ(replaced[0].Int(5), 0);
    EXPECT_EQ(replaced[0].Int(6), 6);
    EXPECT_EQ(replaced[0].Int(7), 4);
    EXPECT_EQ(replaced[0].Int(8), kTexFormatARGB32);
    const uint32_t* sent = reinterpret_cast<const uint32_t*>(replaced[0].Bytes(1));
    // 96 bytes are 24 pixels, so the highest index used below, 3 * 6 + 5 = 23, is within the copy.
    ASSERT_EQ(replaced[0].ByteCount(1), 6u * 4u * 4u);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(sent[3 * 6 + x], sent[2 * 6 + x]) << "the border row repeats the last row, column " << x;
    // Row 3 is included, so the corner has to agree with the border row as well.
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(sent[y * 6 + 5], sent[y * 6 + 4]) << "the border column repeats the last column, row " << y;
    EXPECT_EQ(sent[3 * 6 + 5], pixels[2 * 6 + 4]) << "the corner is the last pixel";

    // Extraction reads the picture, not the border, and converts it.
    std::vector<uint8_t> rgba(5 * 3 * 4, 0);
    // The target is exactly the picture: rows of 5 pixels, with no place for the border column.
    ImageDescription image(5, 3, 5 * 4, kTexFormatRGBA32, rgba.data());
    ASSERT_TRUE(texture->ExtractImage(image, 0));
    // The pixel at (4, 2) carries blue 36 in its last ARGB32 byte. In RGBA32 blue is the third
    // byte, hence the offset of 2.
    EXPECT_EQ(rgba[(2 * 5 + 4) * 4 + 2], 2 * 16 + 4) << "ARGB32's last byte is blue";
    EXPECT_EQ(rgba[(2 * 5 + 4) * 4 + 3], 255);
    texture->FreeFrameBuffer();
    EXPECT_FALSE(texture->ExtractImage(image, 0));
    // Freeing again with no buffer left must do no harm.
    texture->FreeFrameBuffer();
}

TEST_F(VideoTextureOnRecorder, TheAudioModuleWalksEveryVideoTextureInCreationOrder)
{
    IAudio* audio = GetAudioModule();
    // The module is global to the program and may already be running, so it is started only when
    // absent and then asked for again.
    if (audio == nullptr)
        InitializeAudioModule();
    audio = GetAudioModule();
    ASSERT_NE(audio, nullptr);

    // The list is shared by the whole program, so positions and counts are taken relative to what
    // it already holds.
    const size_t before = BaseVideoTexture::GetVideoTextures().size();
    VideoObject<CountingVideoTexture> still = MakeCountingVideoTexture();
    VideoObject<CountingVideoTexture> running = MakeCountingVideoTexture();
    {
        // The inner scope ends this texture's life while the two older ones stay, which shows that
        // removal keeps their order.
        VideoObject<CountingVideoTexture> gone = MakeCountingVideoTexture();
        EXPECT_EQ(BaseVideoTexture::GetVideoTextures().size(), before + 3);
    }
    const std::vector<BaseVideoTexture*>& list = BaseVideoTexture::GetVideoTextures();
    ASSERT_EQ(list.size(), before + 2) << "a destroyed texture leaves the list";
    EXPECT_EQ(list[before], still.get());
    EXPECT_EQ(list[before + 1], running.get());

    ASSERT_TRUE(still->AllocateFrameBuffer(4, 4));
    ASSERT_TRUE(running->AllocateFrameBuffer(4, 4));
    // Allocation has set the sent flag. Without that, the check that the update clears it would
    // prove nothing.
    ASSERT_TRUE(still->DidSendFrame());
    running->StartPlayback();
    // One update clears the flags and advances the textures that play. Clearing has to come first,
    // or the flag the playing texture sets by sending its frame would be lost.
    audio->UpdateVideoTextures();
    EXPECT_FALSE(still->DidSendFrame()) << "every texture's sent flag is cleared";
    EXPECT_EQ(still->advances, 0) << "an idle texture is not advanced";
    EXPECT_EQ(running->advances, 1);
    EXPECT_TRUE(running->DidSendFrame()) << "the playing one sent its frame";

    audio->PauseVideoTextures();
    // Pausing reaches idle textures too; only the advance depends on whether a texture plays.
    EXPECT_EQ(still->pauses, 1);
    EXPECT_EQ(running->pauses, 1);
    EXPECT_FALSE(running->IsRunning());
    audio->UpdateVideoTextures();
    EXPECT_EQ(running->advances, 1) << "paused by the level load";

    // Started again so that the stop meets a running texture, not one that is already paused.
    running->StartPlayback();
    audio->StopVideoTextures();
    EXPECT_EQ(still->stops, 1);
    EXPECT_EQ(running->stops, 1);
    EXPECT_FALSE(running->IsRunning());
}

TEST_F(VideoTextureOnRecorder, VideoTexturesAnswerAsTheTextureBaseAndDeleteTheirDeviceTexture)
{
    VideoObject<CountingVideoTexture> texture = MakeCountingVideoTexture();
    // The test class is not registered, so the object reports the class of its registered base.
    EXPECT_EQ(texture->GetClassID(), kClassTexture);
    EXPECT_EQ(texture->FramePixelFormat(), kTexFormatARGB32);
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_EQ(texture->CountMipmaps(), 1);
    EXPECT_TRUE(texture->SkipInUnusedAssetScan());
    // Kept aside because the texture is gone by the time the recorded deletion is compared with
    // it.
    const TextureID id = texture->GetTextureID();
    m_Device.Calls().Clear();
    texture.reset();
    std::vector<GfxCall> deleted = m_Device.Calls().Calls("DeleteTexture");
    // Exactly one deletion: a second one could hit an identifier that has since been given to
    // another texture.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].Int(0), id);
}

// ---- On Mesa ----------------------------------------------------------------------------------

class VideoTextureOnMesa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything can fail, because TearDown runs after a skipped SetUp as well and
        // restores both values.
        m_Choice = apple::GetRenderingAPIChoice();
        m_Caps = gGraphicsCaps;
        // Starts from default capabilities, so that nothing an earlier device set leaks into this
        // one.
        gGraphicsCaps = GraphicsCaps();
        apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
        if (!InitializeGfxDevice())
            GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
    }
    void TearDown() override
    {
        // After a skip there is no device, and then neither the error check nor the destruction
        // may run.
        if (IsGfxDevicePresent())
        {
            // Any GL error still pending from the test fails it here. The query needs the context,
            // so it comes before the device is destroyed.
            EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
            DestroyGfxDevice();
        }
        apple::SetRenderingAPIChoice(m_Choice);
        gGraphicsCaps = m_Caps;
    }

    // The texture's device texture as GL samples it, RGBA rows from row 0.
    std::vector<uint8_t> ReadBack(BaseVideoTexture& texture)
    {
        // The read-back works on whatever texture is bound, so this one is bound first. It covers
        // the padded size, which brings the border and the area beyond it into view.
        GetGfxDevice().SetTexture(kShaderFragment, 0, 0, texture.GetTextureID(), kTexDim2D, INFINITY);
        std::string failure;
        std::vector<uint8_t> texels = ReadBoundTextureTexels(texture.GetPaddedWidth(), texture.GetPaddedHeight(), failure);
        EXPECT_EQ(failure, "");
        return texels;
    }

    ConsoleCapture m_Console;
    GraphicsCaps m_Caps;
    int m_Choice = 0;
};

TEST_F(VideoTextureOnMesa, TheDeviceTextureRepeatsTheLastRowAndColumnInItsBorder)
{
    // Set after the device has filled in its own capabilities and before the allocation, to force
    // padding on a device that doesn't need it.
    gGraphicsCaps.npotTextures = 0;
    VideoObject<CountingVideoTexture> texture = MakeCountingVideoTexture();
    ASSERT_TRUE(texture->AllocateFrameBuffer(100, 50));
    ASSERT_EQ(texture->GetPaddedWidth(), 128);
    ASSERT_EQ(texture->GetPaddedHeight(), 64);
    uint32_t* pixels = texture->FramePixels();
    // The stride is 101, the picture's 100 columns and the border column.
    const int stride = texture->GetBufferWidth();
    // ARGB32 in memory: alpha, red, green, blue.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
        {
            uint8_t* pixel = reinterpret_cast<uint8_t*>(&pixels[y * stride + x]);
            pixel[0] = 255;
            // The three ramps stay within a byte: red reaches 198, green 245, and blue falls from
            // 200 to 101. No value wraps, and red and green together tell each pixel's place.
            pixel[1] = (uint8_t)(x * 2);
            pixel[2] = (uint8_t)(y * 5);
            pixel[3] = (uint8_t)(200 - x);
        }
    texture->SendFrameToDevice();
    std::vector<uint8_t> texels = ReadBack(*texture);
    ASSERT_EQ(texels.size(), 128u * 64u * 4u);
    auto texel = [&texels](int x, int y) { return &texels[((size_t)y * 128 + x) * 4]; };
    // At (7, 9) the ramps give 7 * 2 = 14, 9 * 5 = 45 and 200 - 7 = 193. Reading them at the same
    // coordinates also shows that rows are not flipped.
    EXPECT_EQ(texel(7, 9)[0], 14);
    EXPECT_EQ(texel(7, 9)[1], 45);
    EXPECT_EQ(texel(7, 9)[2], 193);
    // Columns count from 0, so 99 is the picture's last and 100 is the border.
    for (int y = 0; y < 50; ++y)
        ASSERT_EQ(std::vector<uint8_t>(texel(100, y), texel(100, y) + 4), std::vector<uint8_t>(texel(99, y), texel(99, y) + 4))
            << "border column, row " << y;
    // Runs through column 100 to take in the corner, where border row and border column meet.
    for (int x = 0; x <= 100; ++x)
        ASSERT_EQ(std::vector<uint8_t>(texel(x, 50), texel(x, 50) + 4), std::vector<uint8_t>(texel(x, 49), texel(x, 49) + 4))
            << "border row, column " << x;
    // A frame upload covers only 101 x 51, so the texels past it keep the opaque black the texture
    // was created with.
    const std::vector<uint8_t> black = {0, 0, 0, 255};
    EXPECT_EQ(std::vector<uint8_t>(texel(101, 10), texel(101, 10) + 4), black) << "beyond the border: opaque black";
    EXPECT_EQ(std::vector<uint8_t>(texel(127, 63), texel(127, 63) + 4), black);
    EXPECT_EQ(std::vector<uint8_t>(texel(3, 51), texel(3, 51) + 4), black);
}

TEST_F(VideoTextureOnMesa, FramesOfATheoraMovieReachTheTexture)
{
    TheoraMovieSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.frames = 3;
    // Each frame has its own red, 40, 110 or 180, so a frame shown too late or twice is 70 off and
    // fails the limit of 24. The other channels are smooth ramps, at most 209, which lossy coding
    // keeps well.
    auto paint = [](int frame, int x, int y, uint8_t* bgra) {
        bgra[0] = (uint8_t)(x * 3 + 20);
        bgra[1] = (uint8_t)(y * 4 + 10);
        bgra[2] = (uint8_t)(70 * frame + 40);
        bgra[3] = 255;
    };
    // The encoder and the comparison below share one paint function, so the expected picture can't
    // drift from the encoded one.
    const std::string movie = EncodeTheoraMovie(settings, [&paint](int frame, uint8_t* bgra) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                paint(frame, x, y, bgra + (y * 64 + x) * 4);
    });
    ASSERT_FALSE(movie.empty());

    VideoObject<TheoraVideoTexture> texture = MakeVideoObject<TheoraVideoTexture>();
    std::string error;
    // Open takes the size from the movie and allocates the frame buffer, so the sizes below are
    // the decoder's.
    ASSERT_TRUE(texture->Open(std::make_shared<std::string>(movie), error)) << error;
    ASSERT_EQ(texture->GetVideoWidth(), 64);
    // 48 is not a power of two, so a device needing such sides would have padded it. Here the
    // decoded rows fill the buffer without a gap.
    ASSERT_EQ(texture->GetBufferWidth(), 64) << "the device takes any side: no border";
    // Only playing textures are advanced, so without this the updates below would decode nothing.
    texture->StartPlayback();
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        BaseVideoTexture::UpdateVideoTextures();
        // One update decodes exactly one frame, which keeps the loop's counter and the movie in
        // step.
        ASSERT_EQ(texture->frames, frame + 1);
        ASSERT_TRUE(texture->DidSendFrame());
        std::vector<uint8_t> texels = ReadBack(*texture);
        ASSERT_EQ(texels.size(), 64u * 48u * 4u);
        int worst = 0;
        double total = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
            {
                uint8_t bgra[4];
                paint(frame, x, y, bgra);
                const uint8_t* got = &texels[((size_t)y * 64 + x) * 4];
                // The painter writes blue first and GL returns red first, so the outer two
                // channels are swapped.
                const int expected[4] = {bgra[2], bgra[1], bgra[0], 255};
                for (int channel = 0; channel < 4; ++channel)
                {
                    // Both operands widen to int before the subtraction, so a darker texel gives a
                    // small difference and not a wrapped one.
                    const int difference = std::abs(got[channel] - expected[channel]);
                    worst = std::max(worst, difference);
                    total += difference;
                }
            }
        // Theora is lossy (4:2:0 colour): close everywhere, very close on average.
        EXPECT_LE(worst, 24);
        // The mean is over 64 * 48 * 4 = 12288 channel values, alpha among them. It catches a
        // slight shift of the whole picture that stays below the limit for a single value.
        EXPECT_LE(total / (64.0 * 48.0 * 4.0), 3.0);
    }
    // The fourth update finds no frame to read, and that failed read is what stops playback. The
    // third frame alone does not.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture->IsRunning()) << "the movie ends after its last frame";
}
} // namespace
