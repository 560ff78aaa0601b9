// The built-in font "Arial.ttf" as the data builder writes it, loaded from the built-in resources
// file on both OpenGL ES devices over Mesa: it renders "Ormel 123" into its Alpha8 texture, and
// the texture drawn into a framebuffer and read back holds coverage inside every glyph's uv
// rectangle, nothing in the spacing between them, and the same texels the font keeps.
//
// Set ORMEL_WRITE_TEST_IMAGES to write the read-back texture as a PNG file.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FontMaterial.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "support/GLESTexelReadback.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/common/BuiltinResourcesEnvironment.h"
#include "support/TestMain.h"

namespace
{
ORMEL_TEST_ENVIRONMENT(new BuiltinResourcesEnvironment());

class BuiltinFontOnMesa : public GLESOnMesaTest
{
protected:
    void TearDown() override
    {
        // Unloaded as unused assets are, to be loaded again by the next test on its own device.
        std::vector<InstanceID> loaded;
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            loaded.push_back(resource.instanceID);
        DestroyObjectsByInstanceID(loaded.data(), (int)loaded.size());
        GLESOnMesaTest::TearDown();
    }
};

// Texel rectangles [x0, x1) x [y0, y1) of the font's glyph entries (glyph and padding).
struct TexelRect
{
    int x0, y0, x1, y1;
};
TexelRect TexelsOf(const Rectf& uv, int width, int height)
{
    return TexelRect{(int)std::lround(uv.x * width), (int)std::lround((uv.y + uv.height) * height),
                     (int)std::lround((uv.x + uv.width) * width), (int)std::lround(uv.y * height)};
}
} // namespace

TEST_P(BuiltinFontOnMesa, RendersTextIntoItsTextureWithCoverageInsideTheGlyphsOnly)
{
    LogRecorder log;
    Font* font = GetBuiltinResource<Font>("Arial.ttf");
    ASSERT_NE(font, nullptr) << log.Texts();
    ASSERT_TRUE(font->IsDynamic());
    ASSERT_FALSE(font->GetFaces().empty());
    const std::string text = "Ormel 123";
    std::vector<uint16_t> units(text.begin(), text.end());
    ASSERT_TRUE(font->RequestCharactersInTexture(units.data(), (int32_t)units.size(), 0, 0));
    EXPECT_TRUE(log.Empty()) << log.Texts();
    for (char c : text)
        EXPECT_TRUE(font->HasCharacter((uint8_t)c, 0, 0)) << c;
    // The space has an advance and no picture.
    EXPECT_GT(font->GetCharacterAdvance(' ', 0, 0), 0.0f);

    Texture2D* texture = dynamic_pptr_cast<Texture2D>(font->GetTexture().Resolve());
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    // Its text material, the built-in material of the same name, samples that texture.
    FontMaterial* material = font->GetDefaultMaterial().Resolve();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material, GetBuiltinResource<Ormel::Material>("Arial.ttf"));
    EXPECT_EQ(GetFontMaterialMainTexture(material), texture->GetInstanceID());
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    GfxDevice& device = GetGfxDevice();
    device.SetTextureParams(texture->GetTextureID(), kTexDim2D, 0, kTexWrapClamp, 1, false, 0);
    device.SetTexture(kShaderFragment, 0, 0, texture->GetTextureID(), kTexDim2D, INFINITY);
    std::string failure;
    std::vector<uint8_t> pixels = ReadBoundTextureTexels(width, height, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
    {
        // Coverage as grey.
        std::vector<uint8_t> grey(pixels.size());
        for (size_t i = 0; i < pixels.size(); i += 4)
            grey[i] = grey[i + 1] = grey[i + 2] = pixels[i + 3], grey[i + 3] = 255;
        const std::string name = GetParam() == apple::kRenderingAPIOpenGLES2 ? "gles20" : "gles30";
        EXPECT_TRUE(EncodePNGToFile(ImageDescription(width, height, width * 4, kTexFormatRGBA32, grey.data()),
                                    std::string(folder) + "/font_texture_" + name + ".png"));
    }

    std::vector<bool> inside((size_t)width * height, false);
    int glyphs = 0;
    for (const CharacterInfo& info : font->GetCharacterRects())
    {
        const TexelRect rect = TexelsOf(info.uv, width, height);
        int coverage = 0;
        for (int y = rect.y0; y < rect.y1; ++y)
            for (int x = rect.x0; x < rect.x1; ++x)
            {
                inside[(size_t)y * width + x] = true;
                coverage += pixels[((size_t)y * width + x) * 4 + 3] != 0;
            }
        if (info.index != ' ')
        {
            EXPECT_GT(coverage, 10) << (char)info.index;
            ++glyphs;
        }
    }
    EXPECT_EQ(glyphs, 8);
    int outside = 0, differing = 0;
    const uint8_t* kept = texture->GetRawImageData();
    for (size_t i = 0; i < inside.size(); ++i)
    {
        const uint8_t alpha = pixels[i * 4 + 3];
        outside += !inside[i] && alpha != 0;
        differing += kept != nullptr && kept[i] != alpha;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, BuiltinFontOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
