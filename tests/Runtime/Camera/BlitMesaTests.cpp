// Blits on both OpenGL ES devices over Mesa: a render texture cleared to one colour is drawn
// through an inverting material into another, which reads back the inverted colour.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the picture read back as a PNG file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/InvertShaderText.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"

namespace
{

// Side of both textures and of the image read back, in pixels. The blit is one to one, so no
// scaling can blend colours.
const int kSide = 16;

// Runs on the device that the test parameter selects. It adds the making of targets, and the test
// destroys what it makes by itself.
class BlitOnMesa : public GLESOnMesaTest
{
protected:
    // Makes a colour render texture of kSide by kSide the way loading would: create, Reset, set
    // the fields, then AfterLoad. AfterLoad comes last so that it sees the final size and formats.
    // The caller destroys the result.
    RenderTexture* MakeTarget()
    {
        auto* texture = static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(kSide);
        texture->SetHeight(kSide);
        texture->SetDepthFormat(0);
        texture->SetColorFormat(kRTFormatARGB32);
        texture->AfterLoad(kAfterLoadDefault);
        return texture;
    }
};
} // namespace

// Clears the source, blits it through the inverting material and compares each pixel of the
// destination with the inverse worked out by hand.
TEST_P(BlitOnMesa, AnInvertingMaterialTurnsASolidColourIntoItsInverse)
{
    // Made before the shader is compiled, so that messages from compiling and blitting are
    // captured for the checks and failure texts below.
    ConsoleCapture console;
    GfxDevice& device = GetGfxDevice();
    RenderTexture* source = MakeTarget();
    RenderTexture* destination = MakeTarget();
    Ormel::Material* invert = Ormel::Material::CreateFromShaderSource(kInvertText, 0);
    ASSERT_NE(invert, nullptr);
    // Asserted before drawing: with an unsupported shader the pixel comparison would fail without
    // telling why, whereas the console text printed here can hold the reason.
    ASSERT_TRUE(invert->GetShader()->IsSupported()) << console.GetText();

    ASSERT_TRUE(RenderTexture::SetActive(source, 0, -1, 0));
    // Clear works on the active target, so the source has to be made active first. The three
    // colour channels differ, which lets swapped channels show up as well as a missing inversion.
    device.Clear(kGfxClearColor, ColorRGBAf(0.2f, 0.6f, 1.0f, 1.0f), 1.0f, 0);
    BlitWithMaterial(source, destination, invert, -1, true);
    // The blit leaves its destination active. ReadbackImage below takes no texture and reads the
    // active target, so it depends on this.
    ASSERT_EQ(RenderTexture::GetActive(), destination);

    // RGBA32 holds four bytes a pixel, which the step of x * 4 in the loop below relies on.
    ImageBuffer image(kSide, kSide, kTexFormatRGBA32);
    ASSERT_TRUE(device.ReadbackImage(image, 0, 0, kSide, kSide, 0, 0));
    if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
    {
        EXPECT_TRUE(EncodePNGToFile(image, std::string(folder) + "/blit_inverted_" + MesaChoiceName({GetParam(), 0}) +
                                               ".png"));
    }
    // Counts pixels, not channels: the loop over channels stops at the first one that is off.
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
    {
        const uint8_t* row = image.RowPointer(y);
        for (int x = 0; x < kSide; ++x)
        {
            const uint8_t* pixel = row + x * 4;
            // The cleared colour inverted and scaled to bytes: 1 - 0.2 = 0.8 gives 204, 1 - 0.6 =
            // 0.4 gives 102, 1 - 1.0 gives 0. Alpha is expected to stay 255. A difference of up to
            // 2 is allowed for rounding on the device.
            const int expected[4] = {204, 102, 0, 255};
            for (int channel = 0; channel < 4; ++channel)
                if (std::abs(pixel[channel] - expected[channel]) > 2)
                {
                    // The first wrong pixel is reported with its value; the rest are merely
                    // counted, so a wholly wrong picture does not print 256 failures.
                    if (wrong++ == 0)
                        ADD_FAILURE() << "pixel " << x << "," << y << " is " << (int)pixel[0] << " " << (int)pixel[1]
                                      << " " << (int)pixel[2] << " " << (int)pixel[3];
                    break;
                }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(console.GetText().find("failed"), std::string::npos) << console.GetText();

    // No render texture may be active any longer when the two are destroyed below.
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    // The shader is reached through the material, so it has to be deleted while the material still
    // exists.
    DeleteObject(invert->GetShader());
    DeleteObject(invert);
    DestroyObjectHighLevel(source);
    DestroyObjectHighLevel(destination);
}

// The same test runs once for each device, and MesaChoiceName turns the parameter into the
// readable end of the test's name.
INSTANTIATE_TEST_SUITE_P(BothDevices, BlitOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
