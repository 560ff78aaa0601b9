// The OpenGL ES devices' texture uploads on the recorder: the mip walk with its skip and size
// rules, the format decisions with their console notes, software decoding, conversions, the
// bytes that reach GL, the refusals and the GPU-memory records.

#include <cstring>
#include <numeric>

#include "Runtime/GfxDevice/FloatToHalf.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "tests/Runtime/GfxDevice/GLES/GLESTextureTestSupport.h"

namespace
{
typedef std::vector<uint8_t> Bytes;
typedef std::vector<std::string> CallTexts;

// A mip chain whose level i is filled with the byte i + 1.
Bytes MipChain(int width, int height, TextureFormat format, int levels)
{
    // Levels lie back to back with no padding, largest first. An 8x8 RGBA32 chain of four levels
    // is 256 + 64 + 16 + 4 = 340 bytes, a 4x4 chain of three is 84; the tests compare GPU-memory
    // records with these sums.
    Bytes chain;
    for (int level = 0; level < levels; ++level)
    {
        chain.insert(chain.end(), ComputeCompressedImageSize(width, height, format), (uint8_t)(level + 1));
        // Sides halve rounding down and stay at 1 once there, so asking for more levels than the
        // size has appends further 1x1 levels instead of empty ones.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return chain;
}

// Passes the vector's real length as the data size, so the device's own length check runs against
// what the test supplied. With skip 1, a chain of four levels sends its last three.
void Upload2D(GfxDevice& device, TextureID texture, const Bytes& data, int width, int height, TextureFormat format,
              int mipCount, int skip = 0, int colorSpace = 0)
{
    device.UploadTexture2D(texture, kTexDim2D, data.data(), (int)data.size(), width, height, format, mipCount, 0, skip,
                           0, colorSpace);
}

// Works on its own parameter and returns it, so calls can be nested in Device(...). The profile
// must already hold an extension string, and the leading space keeps the added name apart from the
// last one in that space-separated list.
GLESProfile WithExtensions(GLESProfile profile, const std::string& extensions)
{
    *profile.extensions += " " + extensions;
    return profile;
}

// The level, size and bytes of each image handed to GL.
std::string Describe(const GLESTextureUpload& upload)
{
    // Yields text such as "glTexImage2D level 0 4x4", which makes a failed comparison readable.
    // Pixel bytes are compared separately through upload.bytes.
    return upload.function + " level " + std::to_string(upload.level) + " " + std::to_string(upload.width) + "x" +
           std::to_string(upload.height);
}
} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own, to which the
// instantiation below binds the renderer kinds.
class GLESTextureUploads : public GLESTextureTest
{
};

// Each TEST_P below runs once per kind. Where the two devices differ by design, the test branches
// on IsGLES30(), skips, or returns early.
INSTANTIATE_TEST_SUITE_P(BothDevices, GLESTextureUploads,
                         ::testing::Values(kGfxRendererOpenGLES20, kGfxRendererOpenGLES30), KindName);

// Skipping 4 of 4 levels would leave nothing to upload, so the skip is held to the last level: the
// 1x1 one, sent as level 0 to keep the texture usable.
TEST_P(GLESTextureUploads, AMipSkipNotBelowTheCountUploadsTheLastLevelAsLevelZero)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    Bytes chain = MipChain(8, 8, kTexFormatRGBA32, 4);
    Upload2D(device, texture, chain, 8, 8, kTexFormatRGBA32, 4, 4);
    const std::vector<GLESTextureUpload>& uploads = m_Recorder.Uploads();
    ASSERT_EQ(uploads.size(), 1u) << m_Recorder.Text();
    EXPECT_EQ(Describe(uploads[0]), "glTexImage2D level 0 1x1");
    // Four bytes of value 4: one RGBA32 pixel from the fourth level, which MipChain fills with 4.
    // Any other value would mean the walk stopped at the wrong level.
    EXPECT_EQ(uploads[0].bytes, Bytes(4, 4));
    // OpenGL ES 2 counts every level walked, OpenGL ES 3 the levels it uploaded.
    EXPECT_EQ(GpuBytes(texture), IsGLES30() ? 4 : (long long)chain.size());
    // Rows are tightly packed while GL's default unpack alignment is 4, so the alignment has to be
    // 1 before other pixel-store calls matter. The count is tested first so that indexing [0]
    // never reads an empty list.
    EXPECT_TRUE(m_Recorder.Count("glPixelStorei") >= 1 && m_Recorder.CallsTo("glPixelStorei")[0] ==
                                                             "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)");
}

TEST_P(GLESTextureUploads, AMipCountBeyondTheSizesChainIsCutToIt)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    Bytes chain = MipChain(4, 4, kTexFormatRGBA32, 3);
    // The padding rules out a shortage of data as the reason for stopping. Even 100 levels, with
    // 97 of them at 1x1, would need only 84 + 97 * 4 = 472 bytes, so the three uploads come from
    // the size alone: 4x4, 2x2, 1x1.
    chain.resize(4096, 0);
    Upload2D(device, texture, chain, 4, 4, kTexFormatRGBA32, 100);
    EXPECT_EQ(m_Recorder.Uploads().size(), 3u) << m_Recorder.Text();
    EXPECT_EQ(GpuBytes(texture), 84);
}

TEST_P(GLESTextureUploads, TheMaxLevelIsTheLevelsUploadedLessOne)
{
    // The extension goes into the profile before the device is made, because Device sets the
    // recorder's profile first and then creates the device on it.
    GfxDeviceGLES& device = Device(WithExtensions(Profile(), "GL_APPLE_texture_max_level"));
    TextureID texture = CreateTextureIDWithoutDevice();
    Upload2D(device, texture, MipChain(8, 8, kTexFormatRGBA32, 4), 8, 8, kTexFormatRGBA32, 4, 1);
    ASSERT_EQ(m_Recorder.Uploads().size(), 3u);
    // The skip of 1 drops the 8x8 level, so GL level i comes from chain level i + 1, whose fill
    // byte is i + 2: the uploads start with 2, 3 and 4.
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(m_Recorder.Uploads()[(size_t)level].bytes[0], level + 2) << "level " << level;
    // OpenGL ES 2 tells the Apple extension the whole chain, OpenGL ES 3 the levels it has.
    EXPECT_EQ(m_Recorder.CallsTo("glTexParameteri").back(),
              IsGLES30() ? "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2)"
                         : "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3)");
}

TEST_P(GLESTextureUploads, OpenGLES2DropsLevelsAboveTheLargestSizeAndMovesTheRestDown)
{
    if (IsGLES30())
        GTEST_SKIP() << "the size rule is OpenGL ES 2's";
    GLESProfile profile = Profile();
    // With a limit of 4 the 8x8 level cannot be uploaded; the 4x4 level takes its place as level 0
    // without the caller asking for a skip.
    profile.integers[GL_MAX_TEXTURE_SIZE] = 4;
    GfxDeviceGLES& device = Device(profile);
    TextureID texture = CreateTextureIDWithoutDevice();
    Bytes chain = MipChain(8, 8, kTexFormatRGBA32, 4);
    Upload2D(device, texture, chain, 8, 8, kTexFormatRGBA32, 4);
    const std::vector<GLESTextureUpload>& uploads = m_Recorder.Uploads();
    ASSERT_EQ(uploads.size(), 3u) << m_Recorder.Text();
    const char* expected[] = {"glTexImage2D level 0 4x4", "glTexImage2D level 1 2x2", "glTexImage2D level 2 1x1"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Describe(uploads[i]), expected[i]);
        EXPECT_EQ(uploads[i].bytes[0], i + 2);
    }
    // The record still holds the full 340 bytes of the chain, including the 256 of the dropped 8x8
    // level, not the 84 that reached GL.
    EXPECT_EQ(GpuBytes(texture), (long long)chain.size());
}

TEST_P(GLESTextureUploads, CompressedFormatsWithoutTheirExtensionAreDecodedWithANote)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    // One 4x4 DXT5 block is 16 bytes. Decoded to RGBA32 the same block takes 4 * 4 * 4 = 64 bytes,
    // the size checked below.
    Bytes dxt5(16, 0xA5);
    Upload2D(device, texture, dxt5, 4, 4, kTexFormatDXT5, 1);
    if (IsGLES30())
    {
        EXPECT_TRUE(Console("WARNING: DXT compressed texture format not supported, decompressing!\n"));
        EXPECT_EQ(m_Log.CountContaining("Decompressing level 0 failed!"), 1) << m_Log.Texts();
    }
    else
    {
        EXPECT_TRUE(Console("WARNING: DXT texture format is not supported, decompressing texture\n"));
        EXPECT_TRUE(Console("swapping DXT channels\n"));
    }
    // No decoder reads DXT: the level goes up as zeros, never as whatever memory held.
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    const GLESTextureUpload& upload = m_Recorder.Uploads()[0];
    // OpenGL ES 2 takes the unsized GL_RGBA as internal format, which must equal the format
    // argument; the OpenGL ES 3 device uses the sized GL_RGBA8.
    EXPECT_EQ(upload.internalFormat, IsGLES30() ? (GLenum)GL_RGBA8 : (GLenum)GL_RGBA);
    EXPECT_EQ(upload.format, (GLenum)GL_RGBA);
    EXPECT_EQ(upload.bytes, Bytes(64, 0));

    // With the extension the blocks go up as they are.
    GfxDeviceGLES& s3tc = Device(WithExtensions(Profile(), "GL_EXT_texture_compression_s3tc"));
    // Device has cleared the recorder, so the single upload counted next belongs to this device
    // and not to the decoded one above.
    Upload2D(s3tc, texture, dxt5, 4, 4, kTexFormatDXT5, 1);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].function, "glCompressedTexImage2D");
    EXPECT_EQ(m_Recorder.Uploads()[0].internalFormat, (GLenum)GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, dxt5);
}

TEST_P(GLESTextureUploads, ETC1WithoutItsExtensionIsDecodedAsETC2Colour)
{
    if (IsGLES30())
        GTEST_SKIP() << "OpenGL ES 3 takes ETC1 as ETC2";
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    // An individual-mode block: two sub-blocks of one colour each.
    Bytes block = {0x80, 0x40, 0xC0, 0x00, 0x00, 0x00, 0xFF, 0xFF};
    // The zero fourth byte leaves the differential bit clear, which is what selects individual
    // mode. ETC2 colour decoding reads ETC1 blocks unchanged, so the ETC2 decoder serves for them.
    Upload2D(device, texture, block, 4, 4, kTexFormatETC_RGB4, 1);
    EXPECT_TRUE(Console("WARNING: ETC texture format is not supported, decompressing texture\n"));
    Bytes expected(64, 0);
    // The expected pixels come from the same decoder, called directly. The test therefore pins
    // which decoder and format the device picks and that its output reaches GL intact, not the
    // decoder's arithmetic.
    ASSERT_TRUE(DecompressPVRTCAndETC2(kTexFormatETC2_RGB, 4, 4, block.data(), 4, 4, expected.data()));
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, expected);
}

TEST_P(GLESTextureUploads, PVRTCWithoutTheExtensionDecodesIntoAScratchOfTheRoundedSize)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    // 8x8 decodes; 6x6 is refused by the decoder (sides must be powers of two).
    Bytes blocks(32);
    // The step of 29 is odd, so the 32 bytes are all different even after wrapping at 256 (i = 9
    // gives 268, stored as 12). Data read from a wrong offset would then show.
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = (uint8_t)(i * 29 + 7);
    Upload2D(device, texture, blocks, 8, 8, kTexFormatPVRTC_RGBA4, 1);
    EXPECT_TRUE(Console(IsGLES30() ? "WARNING: PVRTC compressed texture format not supported, decompressing!\n"
                                   : "WARNING: PVRTC texture format is not supported, decompressing texture\n"));
    Bytes decoded(8 * 8 * 4, 0);
    ASSERT_TRUE(DecompressPVRTCAndETC2(kTexFormatPVRTC_RGBA4, 8, 8, blocks.data(), 8, 8, decoded.data()));
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, decoded);

    if (!IsGLES30())
        return;
    m_Recorder.Clear();
    m_Log.Clear();
    // 6x6 rounds up to 8x8, which at four bits a pixel is again 32 bytes, so the length check
    // passes and it is the decoder that refuses.
    Upload2D(device, texture, blocks, 6, 6, kTexFormatPVRTC_RGBA4, 1);
    EXPECT_EQ(m_Log.CountContaining("Decompressing level 0 failed!"), 1) << m_Log.Texts();
    // The 8x8 scratch goes up as a 6x6 level: its rows are 8 pixels long.
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    const GLESTextureUpload& upload = m_Recorder.Uploads()[0];
    EXPECT_EQ(Describe(upload), "glTexImage2D level 0 6x6");
    EXPECT_EQ(upload.unpackRowLength, 8);
    // GL reads five full rows of 8 pixels plus only 6 pixels of the last one: (40 + 6) * 4 = 184
    // bytes, not the scratch's 256.
    EXPECT_EQ(upload.bytes, Bytes((8 * 5 + 6) * 4, 0));
    // The row length is GL state that outlives the upload. Unless it returns to 0 last, later
    // tightly packed uploads would be read with 8-pixel rows.
    EXPECT_EQ(m_Recorder.CallsTo("glPixelStorei").back(), "glPixelStorei(GL_UNPACK_ROW_LENGTH, 0)");
    // The record counts the 8x8 scratch, 256 bytes, rather than the 6 * 6 * 4 = 144 of the level
    // GL sees.
    EXPECT_EQ(GpuBytes(texture), 8 * 8 * 4);
}

TEST_P(GLESTextureUploads, FormatsWithoutALayoutOfTheirOwnAreConverted)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    // Two pixels with alpha first in memory. Conversion moves each alpha behind its colour: 40 10
    // 20 30 becomes 10 20 30 40.
    Bytes argb = {0x40, 0x10, 0x20, 0x30, 0x80, 0x50, 0x60, 0x70};
    Upload2D(device, texture, argb, 2, 1, kTexFormatARGB32, 1);
    if (IsGLES30())
    {
        EXPECT_TRUE(Console("WARNING: no native support for texture format 5, converting to 4!\n"));
    }
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    const GLESTextureUpload& upload = m_Recorder.Uploads()[0];
    EXPECT_EQ(upload.internalFormat, IsGLES30() ? (GLenum)GL_RGBA8 : (GLenum)GL_RGBA);
    EXPECT_EQ(upload.bytes, Bytes({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}));

    // Alpha16 is no image format: OpenGL ES 2 keeps its high bytes as Alpha8, OpenGL ES 3
    // sends both bytes as luminance and alpha.
    m_Recorder.Clear();
    // Little-endian 0x1234 and 0xABCD. Their high bytes are 0x12 and 0xAB; in the two-byte layout
    // the low byte lands in luminance and the high byte in alpha.
    Bytes alpha16 = {0x34, 0x12, 0xCD, 0xAB};
    Upload2D(device, texture, alpha16, 2, 1, kTexFormatAlpha16, 1);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].format, IsGLES30() ? (GLenum)GL_LUMINANCE_ALPHA : (GLenum)GL_ALPHA);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, IsGLES30() ? alpha16 : Bytes({0x12, 0xAB}));
}

TEST_P(GLESTextureUploads, FloatAndFourBitFormatsReachGLInTheOrderGLReads)
{
    GfxDeviceGLES& device = Device();
    if (!IsGLES30())
        gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444] = true;
    TextureID texture = CreateTextureIDWithoutDevice();
    // ARGBFloat: alpha, red, green, blue as floats; GL reads red, green, blue, alpha halves.
    float argb[4] = {1.0f, 0.25f, 0.5f, 0.75f};
    Bytes floats(16);
    std::memcpy(floats.data(), argb, 16);
    Upload2D(device, texture, floats, 1, 1, kTexFormatARGBFloat, 1);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    const GLESTextureUpload& half = m_Recorder.Uploads()[0];
    // The two constants have different values although both name 16-bit floats: the core one
    // belongs to OpenGL ES 3, the OES one to the OpenGL ES 2 extension.
    EXPECT_EQ(half.type, IsGLES30() ? (GLenum)GL_HALF_FLOAT : (GLenum)GL_HALF_FLOAT_OES);
    uint16_t expected[4] = {FloatToHalf(0.25f), FloatToHalf(0.5f), FloatToHalf(0.75f), FloatToHalf(1.0f)};
    // Stops the test when the size is wrong, since the memcmp below reads 8 bytes whatever the
    // vector holds.
    ASSERT_EQ(half.bytes.size(), 8u);
    EXPECT_EQ(std::memcmp(half.bytes.data(), expected, 8), 0);

    // ARGB4444 keeps alpha in the top nibble; GL's 4444 wants it in the bottom one.
    m_Recorder.Clear();
    // Little-endian 0x1234: alpha 1, red 2, green 3, blue 4. Rotated left by one nibble it is
    // 0x2341, stored as 41 23.
    Bytes nibbles = {0x34, 0x12};
    Upload2D(device, texture, nibbles, 1, 1, kTexFormatARGB4444, 1);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].type, (GLenum)GL_UNSIGNED_SHORT_4_4_4_4);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, Bytes({0x41, 0x23}));
}

TEST_P(GLESTextureUploads, BGRA32GoesUpAsBGRA)
{
    // With the BGRA extension the channel order is named to GL instead of being swapped on the
    // CPU, so the bytes 1, 2, 3, 4 must arrive untouched.
    GfxDeviceGLES& device = Device(WithExtensions(Profile(), "GL_EXT_texture_format_BGRA8888"));
    TextureID texture = CreateTextureIDWithoutDevice();
    Bytes bgra = {1, 2, 3, 4};
    Upload2D(device, texture, bgra, 1, 1, kTexFormatBGRA32, 1);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].internalFormat, (GLenum)GL_BGRA_EXT);
    EXPECT_EQ(m_Recorder.Uploads()[0].format, (GLenum)GL_BGRA_EXT);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, bgra);
}

TEST_P(GLESTextureUploads, RefusalsAreReportedAndLeaveNothingRegistered)
{
    // PVRTC is supported here so that the sRGB case at the end is turned down for its colour
    // space, not routed to software decoding.
    GfxDeviceGLES& device = Device(WithExtensions(Profile(), "GL_IMG_texture_compression_pvrtc"));
    struct Case
    {
        const char* name;
        TextureDimension dimension;
        TextureFormat format;
        int width, height, colorSpace, bytesShort;
        const char* message;
    } cases[] = {
        {"a volume", kTexDim3D, kTexFormatRGBA32, 4, 4, 0, 0, "Incorrect texture dimension! (dimension = 3)"},
        {"data one byte short", kTexDim2D, kTexFormatRGBA32, 4, 4, 0, 1, "need 64 bytes, the data has 63"},
        {"no format", kTexDim2D, 20, 4, 4, 0, 0, "Format not supported: 20!"},
        {"no side", kTexDim2D, kTexFormatRGBA32, 0, 4, 0, 0, "Incorrect texture size 0x4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Log and recorder are emptied for each case, so a message or upload of an earlier case
        // cannot count for this one; the new identifier below does the same for the memory record.
        m_Log.Clear();
        m_Recorder.Clear();
        TextureID texture = CreateTextureIDWithoutDevice();
        // Sized for RGBA32: 4 * 4 * 4 - 1 = 63 bytes for the short case. A width of 0 counts as 1,
        // so that case still passes 16 real bytes and is refused for its size, not for empty data.
        Bytes data((size_t)(std::max(c.width, 1) * c.height * 4 - c.bytesShort), 9);
        device.UploadTexture2D(texture, c.dimension, data.data(), (int)data.size(), c.width, c.height, c.format, 1, 0,
                               0, 0, c.colorSpace);
        EXPECT_EQ(m_Log.CountContaining(c.message), 1) << m_Log.Texts();
        EXPECT_TRUE(m_Recorder.Uploads().empty()) << m_Recorder.Text();
        EXPECT_EQ(GpuBytes(texture), -1);
    }

    // PVRTC has no sRGB form: OpenGL ES 2 reports the format and registers nothing.
    if (IsGLES30())
        return;
    m_Log.Clear();
    TextureID texture = CreateTextureIDWithoutDevice();
    // The last argument selects the sRGB colour space. The 32 in the expected message is the
    // format's number, as 20 is above; that the data is also 32 bytes long is chance.
    Upload2D(device, texture, Bytes(32, 1), 8, 8, kTexFormatPVRTC_RGB4, 1, 0, 1);
    EXPECT_EQ(m_Log.CountContaining("Format not supported: 32!"), 1) << m_Log.Texts();
    EXPECT_TRUE(m_Recorder.Uploads().empty());
    EXPECT_EQ(GpuBytes(texture), -1);
}

TEST_P(GLESTextureUploads, CubeFacesGoUpInOrderFromTheirOffsets)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    // Faces of a 2x2 RGBA32 chain of two levels (20 bytes), 32 bytes apart; face f's bytes
    // are f * 16 + level.
    const int faceSize = 32;
    // The 0xEE filler stays in the 12 bytes between one face's chain and the next. A walk that
    // packed faces tightly would pick it up and fail the byte comparison.
    Bytes data(faceSize * 6, 0xEE);
    for (int face = 0; face < 6; ++face)
    {
        std::fill_n(data.begin() + face * faceSize, 16, (uint8_t)(face * 16));
        std::fill_n(data.begin() + face * faceSize + 16, 4, (uint8_t)(face * 16 + 1));
    }
    // The size passed is 192 - 12 = 180 bytes, which is 5 * 32 + 20: the gap after the last face
    // need not be there.
    device.UploadTextureCube(texture, data.data(), (int)data.size() - (faceSize - 20), faceSize, 2,
                             kTexFormatRGBA32, 2, 0, 0);
    const std::vector<GLESTextureUpload>& uploads = m_Recorder.Uploads();
    ASSERT_EQ(uploads.size(), 12u) << m_Log.Texts();
    for (int face = 0; face < 6; ++face)
        for (int level = 0; level < 2; ++level)
        {
            // Uploads run through all levels of a face before the next face, so face f, level l is
            // entry f * 2 + l. The six cube targets are consecutive GL constants, starting at
            // positive X.
            const GLESTextureUpload& upload = uploads[(size_t)(face * 2 + level)];
            EXPECT_EQ(upload.target, GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)face);
            EXPECT_EQ(upload.level, level);
            EXPECT_EQ(upload.bytes, Bytes(level == 0 ? 16 : 4, (uint8_t)(face * 16 + level)));
        }
    EXPECT_EQ(GpuBytes(texture), 6 * 20);
    if (IsGLES30())
    {
        EXPECT_EQ(m_Recorder.CallsTo("glTexParameteri").back(),
                  "glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 1)");
    }

    // The last face's chain must lie within the data.
    m_Recorder.Clear();
    // 5 * 32 + 19 = 179 bytes, one short of what the sixth face needs. The refusal comes before
    // any face is sent, so no half-filled cube is left behind.
    device.UploadTextureCube(texture, data.data(), 5 * faceSize + 19, faceSize, 2, kTexFormatRGBA32, 2, 0, 0);
    EXPECT_TRUE(m_Recorder.Uploads().empty());
    EXPECT_EQ(m_Log.CountContaining("need 180 bytes, the data has 179"), 1) << m_Log.Texts();
}

TEST_P(GLESTextureUploads, SubRectanglesGoUpOnlyIntoTexturesThatExist)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    // The identifier has had no upload yet, so the call must end before touching GL: not even a
    // bind is recorded.
    device.UploadTextureSubData2D(texture, pixels.data(), 8, 0, 1, 1, 2, 1, kTexFormatRGBA32, 0);
    EXPECT_TRUE(m_Recorder.Calls().empty());

    // Gives the texture its 4x4 storage; clearing the recorder afterwards leaves only the
    // sub-rectangle's calls to inspect.
    Upload2D(device, texture, Bytes(64, 0), 4, 4, kTexFormatRGBA32, 1);
    m_Recorder.Clear();
    Bytes argb = {0xFF, 1, 2, 3, 0x80, 4, 5, 6};
    device.UploadTextureSubData2D(texture, argb.data(), 8, 0, 1, 2, 2, 1, kTexFormatARGB32, 0);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u) << m_Recorder.Text();
    const GLESTextureUpload& upload = m_Recorder.Uploads()[0];
    EXPECT_EQ(upload.function, "glTexSubImage2D");
    EXPECT_EQ(upload.x, 1);
    EXPECT_EQ(upload.y, 2);
    EXPECT_EQ(upload.bytes, Bytes({1, 2, 3, 0xFF, 4, 5, 6, 0x80}));

    // Compressed rectangles go up as blocks where the GPU takes them, else decoded.
    Bytes block(8, 0x5A);
    m_Recorder.Clear();
    // This device lacks the DXT extension, so the block takes the decoding path and arrives as 64
    // zero bytes, as with whole DXT textures.
    device.UploadTextureSubData2D(texture, block.data(), 8, 0, 0, 0, 4, 4, kTexFormatDXT1, 0);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u) << m_Recorder.Text();
    EXPECT_EQ(m_Recorder.Uploads()[0].function, "glTexSubImage2D");
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, Bytes(64, 0));
    GfxDeviceGLES& s3tc = Device(WithExtensions(Profile(), "GL_EXT_texture_compression_s3tc"));
    // GL requires a compressed sub-rectangle to match the texture's own internal format, so the
    // texture is first uploaded as DXT1 on the new device.
    Upload2D(s3tc, texture, block, 4, 4, kTexFormatDXT1, 1);
    m_Recorder.Clear();
    s3tc.UploadTextureSubData2D(texture, block.data(), 8, 0, 0, 0, 4, 4, kTexFormatDXT1, 0);
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u) << m_Recorder.Text();
    EXPECT_EQ(m_Recorder.Uploads()[0].function, "glCompressedTexSubImage2D");
    EXPECT_EQ(m_Recorder.Uploads()[0].internalFormat, (GLenum)GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes, block);
}

TEST_P(GLESTextureUploads, VolumeTextures)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = CreateTextureIDWithoutDevice();
    if (!IsGLES30())
    {
        // The temporary vector lives until the end of the full expression, so its pointer stays
        // valid throughout the call.
        device.UploadTexture3D(texture, Bytes(8, 0).data(), 8, 2, 2, 2, kTexFormatAlpha8, 1, 0);
        EXPECT_EQ(m_Log.CountContaining("3D textures are not supported by OpenGLES!"), 1);
        EXPECT_TRUE(m_Recorder.Calls().empty());
        return;
    }
    device.UploadTexture3D(texture, Bytes(32, 0).data(), 32, 4, 4, 4, kTexFormatDXT1, 1, 0);
    EXPECT_EQ(m_Log.CountContaining("Compressed 3D textures are not supported!"), 1);
    EXPECT_TRUE(m_Recorder.Uploads().empty());
    // 0 and not -1: this refusal leaves a record of size zero, unlike the refused 2D uploads,
    // which register nothing.
    EXPECT_EQ(GpuBytes(texture), 0);

    // ARGB32 slices are converted one by one; the chain's levels follow each other.
    m_Recorder.Clear();
    // Level 0 is 2x2x2, 32 bytes, and level 1 is a single voxel of 4. Byte i holds i, so level 1
    // starts at 32; its alpha moves to the end, giving 33, 34, 35, 32.
    Bytes voxels(2 * 2 * 2 * 4 + 4);
    for (size_t i = 0; i < voxels.size(); ++i)
        voxels[i] = (uint8_t)i;
    device.UploadTexture3D(texture, voxels.data(), (int)voxels.size(), 2, 2, 2, kTexFormatARGB32, 2, 0);
    ASSERT_EQ(m_Recorder.Uploads().size(), 2u);
    EXPECT_EQ(m_Recorder.Uploads()[0].internalFormat, (GLenum)GL_RGBA8);
    EXPECT_EQ(m_Recorder.Uploads()[0].depth, 2);
    EXPECT_EQ(m_Recorder.Uploads()[1].bytes, Bytes({33, 34, 35, 32}));
    EXPECT_EQ(m_Recorder.CallsTo("glTexParameteri").back(),
              "glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 1)");
    EXPECT_EQ(GpuBytes(texture), 36);
}

TEST_P(GLESTextureUploads, OneFinishAFrameBeforeReuploadsWhereTheImplementationNeedsIt)
{
    if (IsGLES30())
        GTEST_SKIP() << "only the OpenGL ES 2 device finishes before re-uploads";
    GLESProfile profile = Profile();
    profile.renderer = "Adreno (TM) 320";
    GfxDeviceGLES& device = Device(profile);
    // The flag follows from the renderer string set above. Checked first, since without it the
    // counts below would fail for a reason that has nothing to do with the uploads.
    ASSERT_TRUE(gGraphicsCaps.finishBeforeTextureReupload);
    TextureID first = CreateTextureIDWithoutDevice();
    TextureID second = CreateTextureIDWithoutDevice();
    Bytes pixel(4, 1);
    Upload2D(device, first, pixel, 1, 1, kTexFormatRGBA32, 1);
    Upload2D(device, second, pixel, 1, 1, kTexFormatRGBA32, 1);
    EXPECT_EQ(m_Recorder.Count("glFinish"), 0) << "first uploads wait for nothing";
    // The first re-upload of the frame brings one glFinish; the sub-rectangle into the other
    // texture also rewrites existing contents but shares that wait.
    Upload2D(device, first, pixel, 1, 1, kTexFormatRGBA32, 1);
    device.UploadTextureSubData2D(second, pixel.data(), 4, 0, 0, 0, 1, 1, kTexFormatRGBA32, 0);
    EXPECT_EQ(m_Recorder.Count("glFinish"), 1);
    // Ending the frame arms the wait again, so the next re-upload raises the total from 1 to 2.
    device.EndFrame();
    Upload2D(device, second, pixel, 1, 1, kTexFormatRGBA32, 1);
    EXPECT_EQ(m_Recorder.Count("glFinish"), 2);
}

TEST_P(GLESTextureUploads, TheDefaultRenderTextureFormats)
{
    GLESProfile profile = Profile();
    // The bit depths describe a 565 back buffer and have to be in the profile before the device is
    // created on it.
    profile.integers[GL_RED_BITS] = profile.integers[GL_BLUE_BITS] = 5;
    profile.integers[GL_GREEN_BITS] = 6;
    GfxDevice& device = Device(profile);
    if (IsGLES30())
    {
        // The OpenGL ES 3 device answers 0 and 2 even with the 565 back buffer set up above.
        EXPECT_EQ(device.GetDefaultRenderTextureFormat(), 0);
        EXPECT_EQ(device.GetDefaultHDRRenderTextureFormat(), 2);
        return;
    }
    // A 565 back buffer where render textures take 565; ARGB32 where they do not.
    gGraphicsCaps.supportsRenderTextureFormat[4] = true;
    // Without support for format 2 the HDR query falls back to the same answer as the ordinary
    // one, 4.
    gGraphicsCaps.supportsRenderTextureFormat[2] = false;
    EXPECT_EQ(device.GetDefaultRenderTextureFormat(), 4);
    EXPECT_EQ(device.GetDefaultHDRRenderTextureFormat(), 4);
    // Reversing both flags separates the queries: the ordinary one leaves 4 for 0, while HDR now
    // gets 2. The capabilities are read at each call, so changing them after the device exists
    // takes effect.
    gGraphicsCaps.supportsRenderTextureFormat[4] = false;
    gGraphicsCaps.supportsRenderTextureFormat[2] = true;
    EXPECT_EQ(device.GetDefaultRenderTextureFormat(), 0);
    EXPECT_EQ(device.GetDefaultHDRRenderTextureFormat(), 2);
}
