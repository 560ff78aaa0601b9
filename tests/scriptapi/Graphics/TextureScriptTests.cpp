// Textures as scripts see them: new Texture2D with its sizes and formats, the refusal of
// parameters the engine cannot take (and no texture left behind), pixels written and read
// through the internal calls, the readable guard, the script object the bridge makes for a
// texture created natively, and sampling settings and native textures on the recording device.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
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
    const Case cases[] = {{-1, 4, ScriptFormat::ARGB32},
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
    EXPECT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_NEAR(texture->GetPixelBilinear(0.5f, 0.5f).r, 1.0f, 0.01f);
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
