// Textures as scripts see them: new Texture2D with its sizes and formats, the refusal of
// parameters the engine cannot take (and no texture left behind), pixels written and read
// through the internal calls, a mip level's block, the readable guard, the script object the
// bridge makes for a texture created natively, sampling settings and native textures on the
// recording device, images loaded (and what LoadImage answers) and encoded, pixels read back,
// refused after an unauthorised download, and the white texture.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::Color;
using ScriptTexture2D = OrmelEngine::Texture2D;
using ScriptFormat = OrmelEngine::TextureFormat;

namespace
{
const char* const kInvalidParameters = "OrmelException: Failed to create texture because of invalid parameters.";

Texture2D* Native(ScriptTexture2D* texture)
{
    return static_cast<Texture2D*>(ScriptTwinCachedPtr(texture));
}

int CountTextures()
{
    return FindObjectsOfClass(kClassTexture2D, nullptr, false);
}

class ScriptTextures : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (ScriptTexture2D* texture : m_Made)
            OrmelEngine::Object::DestroyImmediate(texture);
    }
    ScriptTexture2D* Make(int width, int height)
    {
        ScriptTexture2D* texture = brevix::New<ScriptTexture2D>();
        texture->ctor_size(width, height);
        m_Made.push_back(texture);
        return texture;
    }
    ScriptTexture2D* Make(int width, int height, ScriptFormat format, bool mipmap)
    {
        ScriptTexture2D* texture = brevix::New<ScriptTexture2D>();
        texture->ctor_format(width, height, format, mipmap);
        m_Made.push_back(texture);
        return texture;
    }
    std::vector<ScriptTexture2D*> m_Made;
};
} // namespace

TEST_F(ScriptTextures, NewTexture2DIsBoundToANativeTextureOfItsSizeAndFormat)
{
    ScriptTexture2D* placeholder = Make(32, 32);
    EXPECT_EQ(placeholder->get_width(), 32);
    EXPECT_EQ(placeholder->get_height(), 32);
    Texture2D* native = Native(placeholder);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(ScriptObjectFor(native), placeholder);
    EXPECT_EQ(native->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(native->HasMipMap());
    // Made by a script without "linear": colour data in gamma space.
    EXPECT_EQ(native->GetColorSpace(), 1);

    ScriptTexture2D* plain = Make(76, 20, ScriptFormat::RGB24, false);
    EXPECT_EQ(plain->get_width(), 76);
    EXPECT_EQ(plain->get_height(), 20);
    EXPECT_EQ(Native(plain)->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_FALSE(Native(plain)->HasMipMap());
}

TEST_F(ScriptTextures, RefusedParametersRaiseAndLeaveNoTexture)
{
    struct Case
    {
        int width, height;
        ScriptFormat format;
    };
    const Case cases[] = {{0, 4, ScriptFormat::ARGB32},
                          {-1, 4, ScriptFormat::ARGB32},
                          {10001, 4, ScriptFormat::ARGB32},
                          {4, -3, ScriptFormat::ARGB32},
                          {4, 4, (ScriptFormat)0},
                          {4, 4, (ScriptFormat)37}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << (int)c.format);
        int before = CountTextures();
        LogRecorder log;
        ScriptTexture2D* texture = brevix::New<ScriptTexture2D>();
        EXPECT_EQ(kInvalidParameters, RaisedBy([&] { texture->ctor_format(c.width, c.height, c.format, false); }));
        EXPECT_EQ(CountTextures(), before);
        EXPECT_EQ(texture->GetInstanceID(), 0);
        EXPECT_EQ(log.Count(), 1u) << log.Texts();
    }
}

TEST_F(ScriptTextures, SamplingSettingsAndNativeTexturesReachTheDevice)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    ScriptTexture2D* texture = brevix::New<ScriptTexture2D>();
    m_Made.push_back(texture);
    ScriptTexture2D::Internal_Create(texture, 4, 4, ScriptFormat::ARGB32, false, false, (void*)(intptr_t)31);
    EXPECT_EQ(texture->GetNativeTextureID(), 31);
    EXPECT_EQ(Native(texture)->GetColorSpace(), 1);
    // Pointed at another texture of the graphics interface.
    texture->UpdateExternalTexture((void*)(intptr_t)47);
    EXPECT_EQ(texture->GetNativeTextureID(), 47);
    std::vector<GfxCall> registered = device.GetCalls().Calls("RegisterNativeTexture");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].Int(0), (int64_t)Native(texture)->GetTextureID());
    // Linear data, made through the static form.
    ScriptTexture2D* linear =
        ScriptTexture2D::CreateExternalTexture(4, 4, ScriptFormat::RGBA32, false, true, (void*)(intptr_t)52);
    EXPECT_EQ(linear->GetNativeTextureID(), 52);
    EXPECT_EQ(Native(linear)->GetColorSpace(), 0);
    OrmelEngine::Object::DestroyImmediate(linear);
    texture->set_filterMode(OrmelEngine::FilterMode::Point);
    texture->set_wrapMode(OrmelEngine::TextureWrapMode::Clamp);
    std::vector<GfxCall> params = device.GetCalls().Calls("SetTextureParams");
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[1].Int(2), 0);
    EXPECT_EQ(params[1].Int(3), 1);
    OrmelEngine::Object::DestroyImmediate(texture);
    m_Made.clear();
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { texture->set_wrapMode(OrmelEngine::TextureWrapMode::Repeat); }));
    SetGfxDevice(nullptr);
}

TEST_F(ScriptTextures, PixelsWrittenByScriptsReadBack)
{
    ScriptTexture2D* texture = Make(2, 2, ScriptFormat::RGBA32, false);
    Color green{0, 1, 0, 1};
    texture->SetPixel(1, 0, green);
    Color read = texture->GetPixelBilinear(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(read.g, 1.0f);
    EXPECT_FLOAT_EQ(read.r, 0.0f);

    // The whole of level 0, row by row.
    brevix::Array<Color>* colors = brevix::NewArray<Color>(4);
    for (int i = 0; i < 4; ++i)
        (*colors)[i] = Color{i / 3.0f, 0, 0, 1};
    texture->SetPixels(colors);
    texture->Apply();
    EXPECT_NEAR(texture->GetPixelBilinear(0.5f, 0.5f).r, 1.0f, 0.01f);
    EXPECT_NEAR(texture->GetPixelBilinear(0.0f, 0.0f).r, 0.0f, 0.01f);

    // A block larger than the array is refused by the texture, logged, not raised.
    LogRecorder log;
    EXPECT_EQ("", RaisedBy([&] { texture->SetPixels(0, 0, 2, 2, brevix::NewArray<Color>(3), 0); }));
    EXPECT_EQ("", RaisedBy([&] { texture->SetPixels(0, 0, 1, 1, nullptr, 0); }));
    EXPECT_EQ(log.CountContaining("Array size must be at least width*height"), 2) << log.Texts();
    EXPECT_NEAR(texture->GetPixelBilinear(0.5f, 0.5f).r, 1.0f, 0.01f);
}

TEST_F(ScriptTextures, SetPixelsOfAMipLevelWritesAtLeastOnePixelEachWay)
{
    // 4 x 16 with its mip chain: level 3 is 1 x 2, though 4 >> 3 is 0.
    ScriptTexture2D* texture = Make(4, 16, ScriptFormat::RGBA32, true);
    brevix::Array<Color>* colors = brevix::NewArray<Color>(2);
    (*colors)[0] = Color{1, 0, 0, 1};
    (*colors)[1] = Color{0, 0, 1, 1};
    LogRecorder log;
    texture->SetPixels(colors, 3);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    const uint8_t* level = Native(texture)->GetRawImageData() + ComputeMipChainSize(4, 16, kTexFormatRGBA32, 3);
    EXPECT_EQ((std::vector<int>{level[0], level[2], level[4], level[6]}), (std::vector<int>{255, 0, 0, 255}));
    // The shift is taken modulo 32: 35 is level 3 as well.
    (*colors)[0] = Color{0, 1, 0, 1};
    texture->SetPixels(colors, 35);
    EXPECT_EQ(log.CountContaining("Invalid mip level"), 1) << "the block is 1 x 2, the level refused";
    EXPECT_EQ(level[1], 0);
}

TEST_F(ScriptTextures, PixelCallsOnANonReadableOrDestroyedTextureRaise)
{
    ScriptTexture2D* texture = Make(4, 4);
    Native(texture)->SetName("Avatar");
    texture->Apply(false, true);
    const std::string notReadable = "OrmelException: Texture 'Avatar' is not readable, the texture memory can not be "
                                    "accessed from scripts. You can make the texture readable in the Texture Import "
                                    "Settings.";
    EXPECT_EQ(notReadable, RaisedBy([&] { texture->SetPixel(0, 0, Color{1, 1, 1, 1}); }));
    EXPECT_EQ(notReadable, RaisedBy([&] { texture->GetPixelBilinear(0, 0); }));
    EXPECT_EQ(notReadable, RaisedBy([&] { texture->SetPixels(brevix::NewArray<Color>(16)); }));
    EXPECT_EQ(notReadable, RaisedBy([&] { texture->Apply(); }));
    // The size stays readable.
    EXPECT_EQ(texture->get_width(), 4);

    OrmelEngine::Object::DestroyImmediate(texture);
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { texture->get_width(); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { texture->SetPixel(0, 0, Color{1, 1, 1, 1}); }));
}

TEST_F(ScriptTextures, ANativeTextureGetsATexture2DScriptObject)
{
    Texture2D* native = CreateTexture2DObject(kMemTexture);
    ASSERT_TRUE(native->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    auto* texture = static_cast<ScriptTexture2D*>(ScriptObjectFor(native));
    ASSERT_NE(texture, nullptr);
    m_Made.push_back(texture);
    EXPECT_EQ(texture->klass, ScriptTexture2D::StaticClass());
    EXPECT_EQ(texture->get_width(), 8);
}

TEST_F(ScriptTextures, ImagesLoadAndEncodeThroughTheScriptAPI)
{
    ScriptTexture2D* source = Make(3, 2, ScriptFormat::RGBA32, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source->SetPixel(x, y, Color{x / 2.0f, float(y), 0.5f, 1});
    brevix::Array<uint8_t>* png = source->EncodeToPNG();
    ASSERT_NE(png, nullptr);
    ASSERT_GT(png->Length(), 8u);
    EXPECT_EQ((*png)[1], 'P');

    ScriptTexture2D* loaded = Make(1, 1);
    EXPECT_TRUE(loaded->LoadImage(png));
    EXPECT_EQ(loaded->get_width(), 3);
    EXPECT_EQ(loaded->get_height(), 2);
    EXPECT_EQ(Native(loaded)->GetTextureFormat(), kTexFormatARGB32);
    Color corner = loaded->GetPixelBilinear(2.0f / 3.0f, 0.5f);
    EXPECT_NEAR(corner.r, 1.0f, 0.01f);
    EXPECT_NEAR(corner.g, 1.0f, 0.01f);
    EXPECT_NEAR(corner.b, 0.5f, 0.01f);

    // Bytes that are no image, and none at all, give the 8 x 8 question mark, and false.
    LogRecorder log;
    EXPECT_FALSE(loaded->LoadImage(brevix::NewArray<uint8_t>(5)));
    EXPECT_EQ(loaded->get_width(), 8);
    EXPECT_FALSE(loaded->LoadImage(nullptr));
    EXPECT_EQ(loaded->get_height(), 8);
    EXPECT_EQ(Native(loaded)->GetTextureFormat(), kTexFormatRGB24);

    // A texture made in a DXT format asks for its image compressed, which no device here does
    // as it loads: it takes the image uncompressed and answers false.
    for (ScriptFormat format : {ScriptFormat::DXT1, (ScriptFormat)11, ScriptFormat::DXT5})
    {
        SCOPED_TRACE((int)format);
        ScriptTexture2D* wanted = Make(4, 4, format, false);
        EXPECT_FALSE(wanted->LoadImage(png));
        EXPECT_EQ(wanted->get_width(), 3);
        EXPECT_EQ(Native(wanted)->GetTextureFormat(), kTexFormatARGB32);
        EXPECT_NEAR(wanted->GetPixelBilinear(2.0f / 3.0f, 0.5f).b, 0.5f, 0.01f);
    }

    // A texture that cannot be encoded gives null, with the reason logged.
    ScriptTexture2D* compressed = Make(4, 4, ScriptFormat::DXT1, false);
    EXPECT_EQ(compressed->EncodeToPNG(), nullptr);
    EXPECT_EQ(log.CountContaining("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"), 1);
    source->Apply(false, true);
    EXPECT_NE("", RaisedBy([&] { source->EncodeToPNG(); }));
}

TEST_F(ScriptTextures, ReadPixelsTakesWholePixelsOfTheRectangleAndTheDevicesFlip)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    device.BeginFrame();
    ScriptTexture2D* texture = Make(16, 16, ScriptFormat::RGB24, false);
    OrmelEngine::Rect source{2.9f, -1.5f, 4.2f, 3.0f};
    texture->ReadPixels(source, 1, 2);
    std::vector<GfxCall> reads = device.GetCalls().Calls("ReadbackImage");
    ASSERT_EQ(reads.size(), 1u);
    // x 2, y -1 (cut to 0, taking a row off the height 3), width 4, at (1, 2).
    EXPECT_EQ((std::vector<int64_t>{reads[0].Int(1), reads[0].Int(2), reads[0].Int(3), reads[0].Int(4),
                                    reads[0].Int(5), reads[0].Int(6)}),
              (std::vector<int64_t>{2, 0, 4, 2, 1, 2}));
    // Rectangles beyond any int are held at its edges, NaN reads 0.
    OrmelEngine::Rect wild{std::numeric_limits<float>::quiet_NaN(), -1e30f, 1e30f, 2.0f};
    texture->ReadPixels(wild, 0, 0, false);
    reads = device.GetCalls().Calls("ReadbackImage");
    ASSERT_EQ(reads.size(), 1u) << "the whole height lies below the target";

    // With the device's projection inverted the rows read are flipped: the recording device
    // writes no pixels, so the two rows already there change places.
    texture->SetPixel(0, 0, Color{1, 0, 0, 1});
    texture->SetPixel(0, 1, Color{0, 0, 1, 1});
    device.SetInvertProjectionMatrix(true);
    texture->ReadPixels(OrmelEngine::Rect{0, 0, 1, 2}, 0, 0, false);
    EXPECT_NEAR(texture->GetPixelBilinear(0, 0).b, 1.0f, 0.01f);
    EXPECT_NEAR(texture->GetPixelBilinear(0, 1.0f / 16).r, 1.0f, 0.01f);
    device.SetInvertProjectionMatrix(false);
    texture->ReadPixels(OrmelEngine::Rect{0, 0, 1, 2}, 0, 0, false);
    EXPECT_NEAR(texture->GetPixelBilinear(0, 0).b, 1.0f, 0.01f);

    // Once a downloaded texture without cross-domain authorisation was handed out, the screen
    // is not read again; the readable guard still comes first.
    const size_t readsBefore = device.GetCalls().Calls("ReadbackImage").size();
    SetScreenReadAllowed(false);
    EXPECT_EQ("SecurityException: Reading from the screen is not allowed when you have used a downloaded texture "
              "without proper crossdomain.xml authorization",
              RaisedBy([&] { texture->ReadPixels(OrmelEngine::Rect{0, 0, 4, 4}, 0, 0); }));
    ScriptTexture2D* locked = Make(4, 4);
    Native(locked)->SetName("Locked");
    locked->Apply(false, true);
    EXPECT_NE(RaisedBy([&] { locked->ReadPixels(OrmelEngine::Rect{0, 0, 4, 4}, 0, 0); }).find("'Locked' is not readable"),
              std::string::npos);
    SetScreenReadAllowed(true);
    EXPECT_EQ(device.GetCalls().Calls("ReadbackImage").size(), readsBefore);
    device.EndFrame();
    SetGfxDevice(nullptr);
}

TEST_F(ScriptTextures, TheWhiteTextureIsTheEnginesOwn)
{
    EXPECT_EQ(ScriptTexture2D::get_whiteTexture(), nullptr) << "no built-in textures yet";
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    CreateBuiltinTextures([](float t) { return 1.0f - t; });
    ScriptTexture2D* white = ScriptTexture2D::get_whiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(Native(white), Texture2D::GetWhiteTexture());
    EXPECT_EQ(white->get_width(), 4);
    ReleaseBuiltinTextures();
    SetGfxDevice(nullptr);
}
