// The texture widget: its texture, material and shader choices, the premultiplied answer it
// keeps, its drawing rectangle for odd-sized textures and flips, pixel-perfect sizes and the
// image rectangles it hands the sprite base.
#include <gtest/gtest.h>

#include <string>

#include "game/uikit/UITexture.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace
{
using Game::UIBasicSpriteFlip;
using Game::UIBasicSpriteType;
using Game::UITexture;
using OrmelEngine::Rect;
using OrmelEngine::Vector4;

// Builds small texture widgets and checks what their setters, drawing rectangle and fill produce
// without a panel or an engine frame. Widget and Texture make the inputs, and FilledVertices calls
// OnFill directly, so the vertex count shows whether and how the widget draws. The image
// rectangles are read from the widget after such a fill. Fields such as mType, mFlip and mChanged
// are written directly, which sets up a case without going through a setter.
class Textures : public UIKitTest
{
protected:
    // With the default bottom-left pivot the drawing rectangle starts at 0, 0, so expected edges
    // can be read as plain sizes.
    UITexture* Widget(int32_t w, int32_t h, Game::UIWidgetPivot pivot = Game::UIWidgetPivot::BottomLeft)
    {
        auto* t = MakeObject("Texture")->AddComponent<UITexture>();
        t->set_pivot(pivot);
        t->SetDimensions(w, h);
        return t;
    }
    OrmelEngine::Texture2D* Texture(int32_t w, int32_t h)
    {
        auto* t = brevix::New<OrmelEngine::Texture2D>();
        t->ctor_size(w, h);
        // The texture does not come from MakeObject, so its instance id is noted in m_Made here.
        m_Made.push_back(t->GetInstanceID());
        return t;
    }
    // Fills fresh buffers and returns the vertex count: 0 with no texture, 4 for one quad, 36 for
    // a sliced image of nine quads.
    int32_t FilledVertices(UITexture* t)
    {
        auto* verts = Game::BetterList<OrmelEngine::Vector3>::Create();
        auto* uvs = Game::BetterList<OrmelEngine::Vector2>::Create();
        auto* cols = Game::BetterList<OrmelEngine::Color32>::Create();
        // No panel works out the final alpha here, so it is set to opaque by hand before the fill.
        t->finalAlpha = 1.0f;
        t->OnFill(verts, uvs, cols);
        return verts->size;
    }
};

bool SameRect(const Rect& a, const Rect& b)
{
    return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
}
} // namespace

TEST_F(Textures, TheTextureMaterialAndShaderChoices)
{
    // The kit's shaders must be there before a widget without a material looks one up by name.
    AddKitShaders();
    UITexture* t = Widget(10, 10);
    EXPECT_TRUE(SameRect(t->get_uvRect(), Rect{0, 0, 1, 1}));
    EXPECT_EQ(t->get_mainTexture(), nullptr);
    EXPECT_EQ(FilledVertices(t), 0) << "nothing to show";

    OrmelEngine::Material* mat = MakeMaterial("Unlit/Transparent Colored");
    OrmelEngine::Texture2D* onMaterial = Texture(4, 4);
    mat->set_mainTexture(onMaterial);
    t->set_material(mat);
    EXPECT_EQ(t->get_mainTexture(), onMaterial) << "the material's texture";
    EXPECT_EQ(FilledVertices(t), 4);
    OrmelEngine::Texture2D* own = Texture(2, 2);
    t->set_mainTexture(own);
    EXPECT_EQ(t->get_mainTexture(), own) << "a texture set directly wins";
    EXPECT_EQ(t->get_shader(), mat->get_shader());

    UITexture* bare = Widget(10, 10);
    OrmelEngine::Shader* found = bare->get_shader();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Utf8(found->get_name()), "Unlit/Transparent Colored");
    EXPECT_EQ(bare->mShader, found) << "kept";
    bare->set_material(mat);
    EXPECT_EQ(bare->mShader, nullptr) << "a material clears the shader";
    bare->set_shader(found);
    EXPECT_EQ(bare->get_material(), nullptr) << "a shader clears the material";

    // The premultiplied answer follows the shader's name and is kept until a setter runs.
    EXPECT_FALSE(bare->get_premultipliedAlpha()) << "no material";
    OrmelEngine::Material* pma = MakeMaterial("Unlit/Premultiplied Colored");
    bare->set_material(pma);
    EXPECT_TRUE(bare->get_premultipliedAlpha());
    // Changes the shader behind the widget's back: no setter of the widget runs, so the kept
    // answer must still be true.
    pma->set_shader(found);
    EXPECT_TRUE(bare->get_premultipliedAlpha()) << "kept";
    bare->set_material(mat);
    EXPECT_FALSE(bare->get_premultipliedAlpha()) << "recomputed after the setter";

    t->set_border(Vector4{1, 2, 3, 4});
    t->mChanged = false;
    // 4.000001f is a different float from 4, about 1e-6 away, so an exact comparison would mark
    // the widget as changed.
    t->set_border(Vector4{1, 2, 3, 4.000001f});
    EXPECT_FALSE(t->mChanged) << "within the engine's vector tolerance";
    EXPECT_EQ(t->get_border(), (Vector4{1, 2, 3, 4}));
}

TEST_F(Textures, OddTexturesLoseATexelAtTheFarEdgeAndPixelPerfectSizesAreEven)
{
    // The widget is as large as its texture, so one texel is one unit: losing a texel of 101 moves
    // the right edge to 100, or with a horizontal flip the left edge to 1.
    UITexture* t = Widget(101, 50);
    t->set_mainTexture(Texture(101, 50));
    struct Case
    {
        UIBasicSpriteType type;
        UIBasicSpriteFlip flip;
        float left, right;
    };
    for (const Case& c : {Case{UIBasicSpriteType::Simple, UIBasicSpriteFlip::Nothing, 0, 100},
                          Case{UIBasicSpriteType::Simple, UIBasicSpriteFlip::Horizontally, 1, 101},
                          Case{UIBasicSpriteType::Filled, UIBasicSpriteFlip::Nothing, 0, 100},
                          Case{UIBasicSpriteType::Tiled, UIBasicSpriteFlip::Nothing, 0, 101},
                          Case{UIBasicSpriteType::Sliced, UIBasicSpriteFlip::Nothing, 0, 101}})
    {
        t->mType = c.type;
        t->mFlip = c.flip;
        const Vector4 d = t->get_drawingDimensions();
        EXPECT_FLOAT_EQ(d.x, c.left) << static_cast<int>(c.type) << " " << static_cast<int>(c.flip);
        EXPECT_FLOAT_EQ(d.z, c.right) << static_cast<int>(c.type) << " " << static_cast<int>(c.flip);
        EXPECT_FLOAT_EQ(d.w, 50) << "an even height keeps its top";
    }

    t->mType = UIBasicSpriteType::Simple;
    t->mFlip = UIBasicSpriteFlip::Nothing;
    // A size unlike the texture's shows that the result comes from MakePixelPerfect: 101 is odd
    // and goes up to 102, 50 is even and stays.
    t->SetDimensions(10, 10);
    t->MakePixelPerfect();
    EXPECT_EQ(t->get_width(), 102);
    EXPECT_EQ(t->get_height(), 50);

    t->mType = UIBasicSpriteType::Sliced;
    t->set_border(Vector4{4, 4, 4, 4});
    t->SetDimensions(30, 30);
    t->MakePixelPerfect();
    EXPECT_EQ(t->get_width(), 30) << "a sliced texture with a border keeps its size";
    // Without a border a sliced texture is sized like a simple one, so 30 becomes 102.
    t->set_border(Vector4{0, 0, 0, 0});
    t->MakePixelPerfect();
    EXPECT_EQ(t->get_width(), 102);
    t->mType = UIBasicSpriteType::Tiled;
    // The call before left the width at 102, so it is put back to 30 to show that tiling leaves it
    // alone.
    t->SetDimensions(30, 30);
    t->MakePixelPerfect();
    EXPECT_EQ(t->get_width(), 30) << "tiles keep the size";
}

TEST_F(Textures, TheImageRectanglesComeFromTheTextureRectangleAndTheBorder)
{
    UITexture* t = Widget(64, 32);
    t->set_mainTexture(Texture(64, 32));
    // The right half of the texture. The left border of 4 texels is measured against the whole
    // width of 64: 4 / 64 = 0.0625, so the inner rectangle starts at 0.5 + 0.0625 = 0.5625. The
    // other three borders are 0, so there the inner and outer edges meet.
    t->set_uvRect(Rect{0.5f, 0, 0.5f, 1});
    t->set_border(Vector4{4, 0, 0, 0});
    t->mType = UIBasicSpriteType::Sliced;
    // The fill has to come before the checks below, as it works out both rectangles. Nine quads of
    // four vertices are written even where a border is 0 wide.
    EXPECT_EQ(FilledVertices(t), 36);
    EXPECT_FLOAT_EQ(t->mOuterUV.get_xMin(), 0.5f);
    EXPECT_FLOAT_EQ(t->mOuterUV.get_xMax(), 1.0f);
    EXPECT_FLOAT_EQ(t->mOuterUV.get_yMin(), 0.0f);
    EXPECT_FLOAT_EQ(t->mOuterUV.get_yMax(), 1.0f);
    EXPECT_FLOAT_EQ(t->mInnerUV.get_xMin(), 0.5625f);
    EXPECT_FLOAT_EQ(t->mInnerUV.get_xMax(), 1.0f);
    EXPECT_FLOAT_EQ(t->mInnerUV.get_yMin(), 0.0f);
    EXPECT_FLOAT_EQ(t->mInnerUV.get_yMax(), 1.0f);
}
} // namespace uikittest
