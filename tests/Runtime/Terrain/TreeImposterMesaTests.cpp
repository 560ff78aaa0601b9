// The imposter texture drawn on Mesa through the OpenGL ES 3 device, its render texture and the
// imposter camera's stand-alone renders: each prototype's area holds its tree's silhouette (the
// tree material's colour, a triangle narrowing upwards) and the clear colour (0.2, 0.2, 0.2, 0)
// is everywhere else. ORMEL_WRITE_TEST_IMAGES writes the texture read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "support/GLESTestContext.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Terrain/TreeRendererTestSupport.h"

class TreeImposterMesaTest : public ForestTest
{
protected:
    void SetUp() override
    {
        m_Context = std::make_unique<GLESTestContext>();
        if (!m_Context->IsCurrent())
            GTEST_SKIP() << m_Context->GetFailure();
        ForestTest::SetUp();
    }
    // The real device in the recording one's place, before any shader is made. The textures
    // made before it (the built-in white one the tree material samples among them) are
    // uploaded to it as after a device reset: otherwise the draws would sample whatever the
    // unit last held, the render texture being drawn into among them.
    void UseDevice() override
    {
        gGraphicsCaps = GraphicsCaps();
        InitGLES30Caps(gGraphicsCaps);
        m_Real = std::make_unique<GfxDeviceGLES30>();
        SetGfxDevice(m_Real.get());
        ReloadGraphicsResources(kReloadTextures);
        // A device starts without the built-in names ("white" and the rest) bound.
        BindBuiltinTextures();
    }
    void TearDown() override
    {
        if (m_Real == nullptr)
            return;
        ForestTest::TearDown();
        m_Real.reset();
        m_Context.reset();
        // Back on the recording device, for the tests after this one.
        ReloadGraphicsResources(kReloadTextures);
        BindBuiltinTextures();
    }
    // A fir: one triangle 2 wide at its foot and 4 high, whose silhouette narrows upwards.
    Mesh* MakeTreeMesh() override
    {
        const Vector3f corners[3] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 4, 0)};
        const Vector2f uvs[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 1)};
        const uint16_t indices[3] = {0, 2, 1};
        return MakeMesh(corners, uvs, 3, indices, 3);
    }

    std::unique_ptr<GLESTestContext> m_Context;
    std::unique_ptr<GfxDeviceGLES30> m_Real;
};

TEST_F(TreeImposterMesaTest, EachPrototypesAreaHoldsItsTreesSilhouetteAndTheClearColourElsewhere)
{
    // Two kinds of tree, green and red, materials made for the real device.
    Ormel::Material* green = Keep(Ormel::Material::CreateFromShader(m_TreeMaterial->GetShader(), 0));
    Ormel::Material* red = Keep(Ormel::Material::CreateFromShader(m_TreeMaterial->GetShader(), 0));
    static const FastPropertyName color("_Color");
    green->SetColor(color, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    red->SetColor(color, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    m_TreeMaterial = green;
    TerrainData* data = MakeForest(1);
    m_TreeMaterial = red;
    TerrainData* second = MakeForest(1);
    // One database with both prototypes: the second's prototype moved over.
    data->GetTreeDatabase().GetTreePrototypes().push_back(second->GetTreeDatabase().GetTreePrototypes()[0]);
    data->GetTreeDatabase().RefreshPrototypes();
    ASSERT_EQ(data->GetTreeDatabase().GetPrototypes().size(), 2u);

    ImposterRenderTexture texture(data->GetTreeDatabase());
    ASSERT_TRUE(texture.IsSupported());
    Aim(Vector3f(0, 2, 0), Vector3f(0.0f, 0.0f, 0.0f));
    texture.UpdateImposters(*m_Camera);
    RenderTexture* target = texture.GetTexture();
    ASSERT_TRUE(target->IsCreated());
    const int width = target->GetWidth(), height = target->GetHeight();
    RenderTexture::SetActive(target, 0, -1, 0);
    ImageBuffer image(width, height, kTexFormatRGBA32);
    ASSERT_TRUE(m_Real->ReadbackImage(image, 0, 0, width, height, 0, 0));
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    // Rows from the top.
    std::vector<uint8_t> pixels((size_t)width * height * 4);
    for (int row = 0; row < height; ++row)
        memcpy(&pixels[(size_t)row * width * 4], image.RowPointer(height - 1 - row), (size_t)width * 4);
    if (std::getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
        WriteTestPNG("tree_imposters.png", width, height, pixels.data());

    const uint8_t kTree[2][3] = {{0, 255, 0}, {255, 0, 0}};
    const std::vector<Rectf>& areas = texture.GetAreas();
    ASSERT_EQ(areas.size(), 2u);
    // Tree pixels of each area in its top and bottom quarter.
    int top[2] = {0, 0}, bottom[2] = {0, 0}, tree[2] = {0, 0}, clear = 0, other = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = &pixels[((size_t)y * width + x) * 4];
            const float u = ((float)x + 0.5f) / (float)width;
            int inside = -1;
            for (int a = 0; a < 2; ++a)
                if (u >= areas[(size_t)a].x && u < areas[(size_t)a].x + areas[(size_t)a].width)
                    inside = a;
            if (std::abs(p[0] - 51) <= 3 && std::abs(p[1] - 51) <= 3 && std::abs(p[2] - 51) <= 3 && p[3] <= 3)
                ++clear;
            else if (inside >= 0 && p[0] == kTree[inside][0] && p[1] == kTree[inside][1] && p[2] == kTree[inside][2])
            {
                ++tree[inside];
                top[inside] += y < height / 4 ? 1 : 0;
                bottom[inside] += y >= height * 3 / 4 ? 1 : 0;
            }
            else
                ++other;
        }
    // The triangle covers about half of its area (the area is a little narrower than the
    // tree's foot), and the areas split the texture.
    for (int a = 0; a < 2; ++a)
    {
        EXPECT_GT(tree[a], width * height / 6) << "tree " << a << " in its own area";
        EXPECT_LT(tree[a], width * height / 3) << "tree " << a << " is a silhouette, not a filled area";
        EXPECT_GT(bottom[a], 3 * top[a]) << "tree " << a << " narrows upwards";
    }
    EXPECT_GT(clear, width * height / 3);
    EXPECT_EQ(other, 0) << "no pixel of a tree outside its area, nothing but trees and the clear colour";
}
