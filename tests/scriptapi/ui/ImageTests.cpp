// Images on a real canvas: the simple, sliced, tiled and filled meshes their canvas renderers
// receive, the stored values they repair, layout sizes and native sizes, the alpha hit test;
// and the vertex effects on vertex lists and on a graphic.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/VertexEffects.h"
#include "tests/Runtime/Brevix/ScriptFieldStreams.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace imagetest
{
// An image's stored fields as an older layout named them: the sprite as "m_Frame".
struct FormerImage : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Sprite* m_Frame;
    int32_t m_FillMethod;
    int32_t m_FillOrigin;
    float m_FillAmount;
    BREVIX_CLASS(FormerImage)
};

BREVIX_DEFINE_CLASS(FormerImage, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests", "FormerImage",
                    brevix::kTypePublic)
{
    d.AddField("m_Frame", &FormerImage::m_Frame);
    d.AddField("m_FillMethod", &FormerImage::m_FillMethod);
    d.AddField("m_FillOrigin", &FormerImage::m_FillOrigin);
    d.AddField("m_FillAmount", &FormerImage::m_FillAmount);
}

using OrmelEngine::Color;
using OrmelEngine::Vector2;
using OrmelEngine::UI::FillMethod;
using OrmelEngine::UI::Image;
using OrmelEngine::UI::ImageType;
using ScriptSprite = OrmelEngine::Sprite;

class Images : public uitest::GraphicScene
{
protected:
    // A texture whose pixels the function gives (alpha in the fourth byte).
    template <class Pixel>
    Texture2D* MakeTexture(int width, int height, Pixel pixel, bool readable = true)
    {
        auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* p = texture->GetRawImageData() + ((size_t)y * width + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = pixel(x, y);
            }
        texture->SetName("Pixels");
        texture->SetIsReadable(readable);
        m_Made.push_back(texture->GetInstanceID());
        return texture;
    }
    Texture2D* Opaque(int width, int height)
    {
        return MakeTexture(width, height, [](int, int) { return 255; });
    }
    // A sprite over the whole texture with the border, at the pixels per unit.
    ScriptSprite* MakeSprite(Texture2D* texture, Vector4f border = Vector4f(0, 0, 0, 0), float pixelsPerUnit = 100.0f)
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        const Rectf rect(0.0f, 0.0f, (float)texture->GetDataWidth(), (float)texture->GetDataHeight());
        sprite->SetRect(rect);
        sprite->SetBorder(border);
        sprite->SetPixelsToUnits(pixelsPerUnit);
        SpriteRenderData& data = sprite->GetRenderData();
        data.texture = PPtr<Texture2D>(texture);
        data.textureRect = rect;
        data.textureRectOffset = Vector2f(0.0f, 0.0f);
        m_Made.push_back(sprite->GetInstanceID());
        return static_cast<ScriptSprite*>(ScriptObjectFor(sprite));
    }
    Image* MakeImage(Vector2f size, Ormel::GameObject** made = nullptr)
    {
        Ormel::GameObject* element = Make("image", m_Root, {Image::StaticClass()}, size);
        if (made != nullptr)
            *made = element;
        m_Element = element;
        return Script<Image>(element);
    }
public:
    // The quads the image's renderer holds after a canvas update, each as its two corners.
    struct Quad
    {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };

protected:
    std::vector<Quad> Quads()
    {
        Frame();
        std::vector<Quad> quads;
        const UI::CanvasRenderer* renderer = Renderer(m_Element);
        const UI::UIVertex* v = renderer->GetVertices();
        for (int i = 0; i + 3 < renderer->GetVertexCount(); i += 4)
            quads.push_back(Quad{v[i].position.x, v[i].position.y, v[i + 2].position.x, v[i + 2].position.y,
                                 v[i].uv0.x, v[i].uv0.y, v[i + 2].uv0.x, v[i + 2].uv0.y});
        return quads;
    }
    int VertexCount()
    {
        Frame();
        return Renderer(m_Element)->GetVertexCount();
    }
    // The area of the drawn polygons over the area of the whole rectangle.
    float CoveredShare(float width, float height)
    {
        Frame();
        const UI::CanvasRenderer* renderer = Renderer(m_Element);
        const UI::UIVertex* v = renderer->GetVertices();
        float area = 0.0f;
        for (int i = 0; i + 3 < renderer->GetVertexCount(); i += 4)
            for (int k = 0; k < 4; ++k)
            {
                const Vector3f& a = v[i + k].position;
                const Vector3f& b = v[i + (k + 1) % 4].position;
                area += (a.x * b.y - b.x * a.y) * 0.5f;
            }
        return std::fabs(area) / (width * height);
    }

    Ormel::GameObject* m_Element = nullptr;
};

void ExpectQuad(const Images::Quad& q, float x0, float y0, float x1, float y1, const std::string& what)
{
    EXPECT_NEAR(q.x0, x0, 1e-4) << what;
    EXPECT_NEAR(q.y0, y0, 1e-4) << what;
    EXPECT_NEAR(q.x1, x1, 1e-4) << what;
    EXPECT_NEAR(q.y1, y1, 1e-4) << what;
}
} // namespace imagetest

using imagetest::ExpectQuad;
using imagetest::Images;
using OrmelEngine::UI::FillMethod;
using OrmelEngine::UI::ImageType;

TEST_F(Images, SimpleAndSlicedMeshes)
{
    // No sprite: the white quad in the image's colour.
    OrmelEngine::UI::Image* image = MakeImage(Vector2f(100.0f, 50.0f));
    image->set_color(OrmelEngine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    std::vector<Images::Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], -50.0f, -25.0f, 50.0f, 25.0f, "no sprite");
    EXPECT_EQ(Renderer(m_Element)->GetTextureID(), Texture2D::GetWhiteTexture()->GetInstanceID());
    EXPECT_EQ(Renderer(m_Element)->GetVertices()[0].color.b, 255);

    // Sliced without border: simple without aspect, even when asked to keep it.
    Texture2D* texture = Opaque(32, 16);
    image->set_sprite(MakeSprite(texture));
    image->set_type(ImageType::Sliced);
    image->set_preserveAspect(true);
    quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], -50.0f, -25.0f, 50.0f, 25.0f, "sliced without border");
    EXPECT_EQ(Renderer(m_Element)->GetTextureID(), texture->GetInstanceID());

    // Simple with its aspect kept: a 2:1 sprite in a square, centred vertically.
    image->set_type(ImageType::Simple);
    static_cast<UI::RectTransform*>(m_Element->GetTransform())->SetSizeDelta(Vector2f(100.0f, 100.0f));
    quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], -50.0f, -25.0f, 50.0f, 25.0f, "kept aspect");

    // Borders of 2 (one pixel a unit): column by column from the left, each bottom to top.
    image->set_sprite(MakeSprite(Opaque(16, 16), Vector4f(2, 2, 2, 2)));
    image->set_type(ImageType::Sliced);
    image->set_fillCenter(false);
    static_cast<UI::RectTransform*>(m_Element->GetTransform())->SetSizeDelta(Vector2f(100.0f, 50.0f));
    quads = Quads();
    ASSERT_EQ(quads.size(), 8u);
    ExpectQuad(quads[0], -50.0f, -25.0f, -48.0f, -23.0f, "lower-left corner");
    ExpectQuad(quads[1], -50.0f, -23.0f, -48.0f, 23.0f, "left edge");
    ExpectQuad(quads[3], -48.0f, -25.0f, 48.0f, -23.0f, "bottom edge, the centre skipped after it");
    ExpectQuad(quads[4], -48.0f, 23.0f, 48.0f, 25.0f, "top edge");
    EXPECT_FLOAT_EQ(quads[0].u1, 0.125f) << "2 of 16 pixels";
    image->set_fillCenter(true);
    EXPECT_EQ(VertexCount(), 36);

    // Narrower than both borders: they shrink in proportion, the centre column has no width.
    static_cast<UI::RectTransform*>(m_Element->GetTransform())->SetSizeDelta(Vector2f(3.0f, 50.0f));
    quads = Quads();
    ASSERT_EQ(quads.size(), 9u);
    ExpectQuad(quads[0], -1.5f, -25.0f, 0.0f, -23.0f, "shrunk left border");
    EXPECT_FLOAT_EQ(quads[3].x0, quads[3].x1) << "the centre column";
    EXPECT_FLOAT_EQ(quads[6].x1, 1.5f);
}

TEST_F(Images, SlicedVerticesAreTheTemplateAtTheirCornersAndTheOverrideTakesTheBaseDensity)
{
    OrmelEngine::UI::Image* image = MakeImage(Vector2f(100.0f, 50.0f));
    image->set_color(OrmelEngine::Color{1.0f, 0.0f, 0.0f, 0.0f});
    // Borders of 4 at 200 pixels a unit (two per canvas unit): 2 canvas units of the rect each.
    image->set_sprite(MakeSprite(Opaque(16, 16), Vector4f(4, 4, 4, 4), 200.0f));
    image->set_type(ImageType::Sliced);
    const float xs[4] = {-50.0f, -48.0f, 48.0f, 50.0f}, ys[4] = {-25.0f, -23.0f, 23.0f, 25.0f};
    const float us[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    Frame();
    const UI::CanvasRenderer* renderer = Renderer(m_Element);
    ASSERT_EQ(renderer->GetVertexCount(), 36);
    const UI::UIVertex* v = renderer->GetVertices();
    // Each quad bottom-left, top-left, top-right, bottom-right of its column and row.
    const int corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int quad = 0; quad < 9; ++quad)
        for (int c = 0; c < 4; ++c)
        {
            const UI::UIVertex& at = v[quad * 4 + c];
            const int column = quad / 3 + corners[c][0], row = quad % 3 + corners[c][1];
            const std::string what = "quad " + std::to_string(quad) + " corner " + std::to_string(c);
            using Floats = std::vector<float>;
            EXPECT_EQ((Floats{at.position.x, at.position.y, at.position.z}), (Floats{xs[column], ys[row], 0.0f})) << what;
            EXPECT_EQ((Floats{at.uv0.x, at.uv0.y}), (Floats{us[column], us[row]})) << what;
            EXPECT_EQ((Floats{at.normal.x, at.normal.y, at.normal.z}), (Floats{0.0f, 0.0f, -1.0f})) << what;
            EXPECT_EQ((Floats{at.tangent.x, at.tangent.y, at.tangent.z, at.tangent.w}), (Floats{1.0f, 0.0f, 0.0f, -1.0f}))
                << what;
            EXPECT_EQ((Floats{at.uv1.x, at.uv1.y}), (Floats{0.0f, 0.0f})) << what;
            EXPECT_EQ((int)at.color.r, 255) << what;
            EXPECT_EQ((int)at.color.g, 0) << what;
            EXPECT_EQ((int)at.color.b, 0) << what;
            EXPECT_EQ((int)at.color.a, 0) << what;
        }

    // An override with its own density is cut at the base sprite's: borders of 4 pixels, two
    // canvas units, though the override has 100 pixels a unit.
    image->set_overrideSprite(MakeSprite(Opaque(16, 16), Vector4f(4, 4, 4, 4), 100.0f));
    std::vector<Images::Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 9u);
    ExpectQuad(quads[0], -50.0f, -25.0f, -48.0f, -23.0f, "the override's corner at the base density");

    // A new colour reaches the next mesh (its bytes are kept from one mesh to the next).
    image->set_color(OrmelEngine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    Frame();
    v = renderer->GetVertices();
    EXPECT_EQ((int)v[0].color.r, 0);
    EXPECT_EQ((int)v[0].color.g, 255);
    EXPECT_EQ((int)v[35].color.a, 255);
}

// A mesh keeps its rectangle and pivot from one read to the next while no rect transform
// changed: each change below reaches the next mesh only through the engine's count of changes.
TEST_F(Images, KeptRectanglesFollowEveryChangeOfTheRectTransform)
{
    // A sliced image stretched over its parent: resizing the parent changes the image's rect
    // without any setter of the image's own.
    Ormel::GameObject* holder = Make("holder", m_Root, {}, Vector2f(100.0f, 50.0f));
    Ormel::GameObject* element = Make("image", holder, {OrmelEngine::UI::Image::StaticClass()}, Vector2f(0.0f, 0.0f));
    m_Element = element;
    auto* rect = static_cast<UI::RectTransform*>(element->GetTransform());
    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2f(1.0f, 1.0f));
    auto* image = Script<OrmelEngine::UI::Image>(element);
    image->set_sprite(MakeSprite(Opaque(16, 16), Vector4f(2, 2, 2, 2)));
    image->set_type(ImageType::Sliced);
    std::vector<Images::Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 9u);
    ExpectQuad(quads[8], 48.0f, 23.0f, 50.0f, 25.0f, "upper-right corner");
    static_cast<UI::RectTransform*>(holder->GetTransform())->SetSizeDelta(Vector2f(200.0f, 80.0f));
    quads = Quads();
    ASSERT_EQ(quads.size(), 9u);
    ExpectQuad(quads[8], 98.0f, 38.0f, 100.0f, 40.0f, "upper-right corner of the resized parent");

    // Without width the rectangle stays as it is when the pivot moves along x: the pivot read
    // with it must still be the new one.
    rect->SetAnchorMax(Vector2f(0.0f, 1.0f));
    OrmelEngine::Rect kept;
    OrmelEngine::Vector2 pivot;
    image->ReadOwnRectAndPivot(kept, pivot);
    EXPECT_EQ(kept.m_Width, 0.0f);
    EXPECT_EQ(pivot.x, 0.5f);
    rect->SetPivot(Vector2f(0.25f, 0.5f));
    image->ReadOwnRectAndPivot(kept, pivot);
    EXPECT_EQ(pivot.x, 0.25f);
    EXPECT_EQ(kept.m_Height, 80.0f);

    // A rect transform that is gone is not read from a copy: its graphic raises as before.
    DestroyObjectHighLevel(element);
    EXPECT_THROW(image->GetPixelAdjustedRect(), brevix::ScriptException);
}

TEST_F(Images, TiledMeshesCutTheLastTileAndKeepAtMostAHundredAlongAnAxis)
{
    // 16 pixels at 160 a unit: tiles of 10 canvas units.
    OrmelEngine::UI::Image* image = MakeImage(Vector2f(25.0f, 10.0f));
    image->set_sprite(MakeSprite(Opaque(16, 16), Vector4f(0, 0, 0, 0), 160.0f));
    image->set_type(ImageType::Tiled);
    std::vector<Images::Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    ExpectQuad(quads[0], -12.5f, -5.0f, -2.5f, 5.0f, "first tile");
    ExpectQuad(quads[2], 7.5f, -5.0f, 12.5f, 5.0f, "the half tile");
    EXPECT_FLOAT_EQ(quads[1].u1, 1.0f);
    EXPECT_FLOAT_EQ(quads[2].u1, 0.5f);

    // Tiles too small to move the position that far out end the walk instead of looping: the
    // left and right edges are drawn row by row, the corners once.
    image->set_sprite(MakeSprite(Opaque(16, 16), Vector4f(1.0e20f, 0.0f, 1.0e20f, 0.0f)));
    static_cast<UI::RectTransform*>(m_Element->GetTransform())
        ->SetSizeDelta(Vector2f(2.0e20f * (1.0f + 1.0f / 4194304.0f), 10.0f));
    EXPECT_EQ(VertexCount(), 4 * (2 * 100 + 4));

    // 2000 wide passes 100 tiles of 10, 500 high does not: both become 1/100 of the area.
    image->set_sprite(MakeSprite(Opaque(16, 16), Vector4f(0, 0, 0, 0), 160.0f));
    static_cast<UI::RectTransform*>(m_Element->GetTransform())->SetSizeDelta(Vector2f(2000.0f, 500.0f));
    quads = Quads();
    ASSERT_EQ(quads.size(), 10000u);
    EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, 20.0f);
    EXPECT_FLOAT_EQ(quads[0].y1 - quads[0].y0, 5.0f);
}

TEST_F(Images, StoredValuesAreRepairedAndSizesComeFromTheSprites)
{
    OrmelEngine::UI::Image* image = MakeImage(Vector2f(100.0f, 50.0f));
    image->set_fillMethod(FillMethod::Radial90);
    image->set_fillOrigin(2);
    image->set_fillMethod(FillMethod::Radial360);
    EXPECT_EQ(image->get_fillOrigin(), 0) << "another method starts at origin 0";
    image->set_fillAmount(1.5f);
    EXPECT_EQ(image->get_fillAmount(), 1.0f);

    struct Case
    {
        FillMethod method;
        int32_t origin;
        float amount;
        int32_t origin2;
        float amount2;
    };
    for (const Case& c : {Case{FillMethod::Horizontal, 2, 1.5f, 0, 1.0f}, Case{FillMethod::Radial90, 3, -1.0f, 3, 0.0f},
                          Case{FillMethod::Radial180, 4, 0.5f, 0, 0.5f}, Case{FillMethod::Vertical, -1, NAN, 0, 0.0f}})
    {
        image->m_FillMethod = c.method;
        image->m_FillOrigin = c.origin;
        image->m_FillAmount = c.amount;
        image->OnAfterDeserialize();
        EXPECT_EQ(image->m_FillOrigin, c.origin2) << (int)c.method << " " << c.origin;
        EXPECT_EQ(image->m_FillAmount, c.amount2) << (int)c.method << " " << c.origin;
    }

    // Read from an older layout: "m_Frame" into the sprite, the origin and amount repaired.
    auto* former = brevix::New<imagetest::FormerImage>();
    former->m_Frame = MakeSprite(Opaque(16, 16));
    former->m_FillMethod = (int32_t)FillMethod::Horizontal;
    former->m_FillOrigin = 2;
    former->m_FillAmount = 1.5f;
    TypeTree tree;
    scriptfields::BuildFieldTree(former, tree);
    scriptfields::Bytes stored = scriptfields::WriteFields(former);
    MemoryCacheReader source(stored);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, stored.size());
    ReadScriptFieldsByStoredTree(transfer, tree, image, OrmelEngine::UI::Image::StaticClass(), nullptr);
    transfer.GetCachedReader().End();
    EXPECT_EQ(image->get_sprite(), former->m_Frame);
    EXPECT_EQ(image->get_fillMethod(), FillMethod::Horizontal);
    EXPECT_EQ(image->get_fillOrigin(), 0);
    EXPECT_EQ(image->get_fillAmount(), 1.0f);

    // Sliced: the borders in canvas units; the native size of an override, at the base sprite's
    // pixels per unit (50: two canvas units a pixel).
    image->set_sprite(MakeSprite(Opaque(16, 16), Vector4f(3, 1, 4, 2), 50.0f));
    image->set_type(ImageType::Sliced);
    EXPECT_FLOAT_EQ(image->get_preferredWidth(), 14.0f);
    EXPECT_FLOAT_EQ(image->get_preferredHeight(), 6.0f);
    image->set_type(ImageType::Simple);
    EXPECT_FLOAT_EQ(image->get_preferredWidth(), 32.0f);
    image->set_overrideSprite(MakeSprite(Opaque(64, 32)));
    image->CallSetNativeSize();
    auto* rect = static_cast<UI::RectTransform*>(m_Element->GetTransform());
    EXPECT_EQ(rect->GetSizeDelta().x, 128.0f);
    EXPECT_EQ(rect->GetSizeDelta().y, 64.0f);
}

TEST_F(Images, FillsRevealWhatTheirAmountSays)
{
    OrmelEngine::UI::Image* image = MakeImage(Vector2f(100.0f, 100.0f));
    image->set_sprite(MakeSprite(Opaque(16, 16)));
    image->set_type(ImageType::Filled);
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                              FillMethod::Radial360})
    {
        image->set_fillMethod(method);
        image->set_fillAmount(0.0009f);
        EXPECT_EQ(VertexCount(), 0) << (int)method;
        image->set_fillAmount(1.0f);
        std::vector<Images::Quad> quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << (int)method;
        ExpectQuad(quads[0], -50.0f, -50.0f, 50.0f, 50.0f, "the whole quad");
    }

    image->set_fillMethod(FillMethod::Horizontal);
    image->set_fillAmount(0.5f);
    std::vector<Images::Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], -50.0f, -50.0f, 0.0f, 50.0f, "left half");
    EXPECT_FLOAT_EQ(quads[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].u1, 0.5f);
    image->set_fillOrigin(1);
    quads = Quads();
    ExpectQuad(quads[0], 0.0f, -50.0f, 50.0f, 50.0f, "right half");
    EXPECT_FLOAT_EQ(quads[0].u0, 0.5f);

    image->set_fillMethod(FillMethod::Radial90);
    image->set_fillAmount(0.25f);
    EXPECT_NEAR(CoveredShare(100.0f, 100.0f), 0.2071f, 1e-3);
    // The texture coordinates follow the positions over the whole-texture sprite.
    const UI::UIVertex* v = Renderer(m_Element)->GetVertices();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(v[i].uv0.x, (v[i].position.x + 50.0f) / 100.0f, 1e-5) << i;
        EXPECT_NEAR(v[i].uv0.y, (v[i].position.y + 50.0f) / 100.0f, 1e-5) << i;
    }

    // Radial360 from the bottom: a quarter whole, nothing of the others.
    image->set_fillMethod(FillMethod::Radial360);
    struct Case
    {
        float amount;
        bool clockwise;
        std::vector<std::array<float, 4>> expected;
    };
    const Case cases[] = {
        {0.25f, true, {{-50.0f, -50.0f, 0.0f, 0.0f}}},
        {0.25f, false, {{0.0f, -50.0f, 50.0f, 0.0f}}},
        {0.5f, true, {{-50.0f, -50.0f, 0.0f, 0.0f}, {-50.0f, 0.0f, 0.0f, 50.0f}}},
    };
    for (const Case& c : cases)
    {
        image->set_fillAmount(c.amount);
        image->set_fillClockwise(c.clockwise);
        quads = Quads();
        ASSERT_EQ(quads.size(), c.expected.size()) << c.amount << " " << c.clockwise;
        for (size_t i = 0; i < quads.size(); ++i)
            ExpectQuad(quads[i], c.expected[i][0], c.expected[i][1], c.expected[i][2], c.expected[i][3],
                       "radial 360 quarter");
    }

    image->set_fillMethod(FillMethod::Radial180);
    image->set_fillAmount(0.5f);
    image->set_fillClockwise(true);
    quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], -50.0f, -50.0f, 0.0f, 50.0f, "radial 180: the left half");
}

TEST_F(Images, TheAlphaHitTestSamplesTheSprite)
{
    Ormel::GameObject* element = nullptr;
    OrmelEngine::UI::Image* image = MakeImage(Vector2f(100.0f, 50.0f), &element);
    // The left half transparent, the right half opaque.
    Texture2D* texture = MakeTexture(4, 1, [](int x, int) { return x < 2 ? 0 : 255; });
    texture->SetWrapMode(kTexWrapClamp);
    image->set_sprite(MakeSprite(texture));
    const Vector3f centre = element->GetTransform()->GetWorldPosition();
    const OrmelEngine::Vector2 left{centre.x - 25.0f, centre.y};
    const OrmelEngine::Vector2 right{centre.x + 25.0f, centre.y};
    EXPECT_TRUE(image->IsRaycastLocationValid(left, nullptr)) << "threshold 1 hits everywhere";
    image->set_eventAlphaThreshold(0.5f);
    EXPECT_FALSE(image->IsRaycastLocationValid(left, nullptr));
    EXPECT_TRUE(image->IsRaycastLocationValid(right, nullptr));

    texture->SetIsReadable(false);
    ConsoleCapture console;
    EXPECT_TRUE(image->IsRaycastLocationValid(left, nullptr));
    EXPECT_TRUE(console.Contains("Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. "
                                 "Texture 'Pixels' is not readable"));
    EXPECT_TRUE(console.Contains(" Also make sure to disable sprite packing for this sprite."));
}

TEST_F(Images, ShadowsOutlinesAndPositionsInTheSecondCoordinate)
{
    using OrmelEngine::UI::Outline;
    using OrmelEngine::UI::PositionAsUV1;
    using OrmelEngine::UI::Shadow;
    Ormel::GameObject* element =
        Make("effects", m_Root, {Shadow::StaticClass(), Outline::StaticClass(), PositionAsUV1::StaticClass()});
    auto* shadow = Script<Shadow>(element);
    auto* outline = Script<Outline>(element);
    auto* uv1 = Script<PositionAsUV1>(element);
    auto quad = [](uint8_t alpha) {
        auto* list = brevix::List<OrmelEngine::UIVertex>::Create();
        OrmelEngine::UIVertex v = OrmelEngine::UIVertex::GetSimpleVert();
        v.color.a = alpha;
        for (int i = 0; i < 4; ++i)
        {
            v.position = OrmelEngine::Vector3{12.0f, -3.0f + (float)i, 0.0f};
            list->Add(v);
        }
        return list;
    };

    auto* list = quad(100);
    shadow->ModifyVertices(list);
    ASSERT_EQ(list->get_Count(), 8);
    EXPECT_EQ(list->get_Item(0).color.a, 49) << "127 x 100 / 255";
    EXPECT_EQ(list->get_Item(0).position.x, 13.0f);
    EXPECT_EQ(list->get_Item(0).position.y, -4.0f);
    EXPECT_EQ(list->get_Item(4).color.a, 100) << "the source after its shadow";
    EXPECT_EQ(list->get_Item(4).position.x, 12.0f);
    shadow->set_useGraphicAlpha(false);
    list = quad(100);
    shadow->ModifyVertices(list);
    EXPECT_EQ(list->get_Item(0).color.a, 127);

    // A second shadow shadows the whole output of the first.
    list = quad(255);
    shadow->ModifyVertices(list);
    shadow->ModifyVertices(list);
    EXPECT_EQ(list->get_Count(), 16);
    EXPECT_EQ(list->get_Item(0).position.x, 14.0f);

    list = quad(255);
    outline->ModifyVertices(list);
    ASSERT_EQ(list->get_Count(), 20);
    const float offsets[4][2] = {{1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {-1.0f, 1.0f}};
    for (int layer = 0; layer < 4; ++layer)
    {
        EXPECT_EQ(list->get_Item(layer * 4).position.x, 12.0f + offsets[layer][0]) << layer;
        EXPECT_EQ(list->get_Item(layer * 4).position.y, -3.0f + offsets[layer][1]) << layer;
    }

    uv1->ModifyVertices(list);
    EXPECT_EQ(list->get_Item(16).uv1.x, 12.0f);
    EXPECT_EQ(list->get_Item(16).uv1.y, -3.0f);

    // The distance stays within 600 and an unchanged one marks nothing.
    Ormel::GameObject* drawn = Make("drawn", m_Root, {uitest::PlainGraphic::StaticClass(), Shadow::StaticClass()});
    auto* graphic = Script<uitest::PlainGraphic>(drawn);
    auto* drawnShadow = Script<Shadow>(drawn);
    Frame();
    drawnShadow->set_effectDistance(OrmelEngine::Vector2{1000.0f, -700.0f});
    EXPECT_EQ(drawnShadow->get_effectDistance().x, 600.0f);
    EXPECT_EQ(drawnShadow->get_effectDistance().y, -600.0f);
    EXPECT_TRUE(graphic->m_VertsDirty);
    Frame();
    EXPECT_EQ(Renderer(drawn)->GetVertexCount(), 8);
    drawnShadow->set_effectDistance(OrmelEngine::Vector2{2.0f, -1.0f});
    Frame();
    drawnShadow->set_effectDistance(OrmelEngine::Vector2{2.0f, -1.000005f});
    EXPECT_FALSE(graphic->m_VertsDirty) << "less than 0.00001 away";
    EXPECT_EQ(drawnShadow->get_effectDistance().y, -1.0f);
}
