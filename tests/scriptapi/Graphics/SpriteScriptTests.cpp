// Sprites as scripts see them: every call of Sprite, Sprites.DataUtility and SpriteRenderer
// registered under its script name; the rectangle in the texture refused for a tightly packed
// sprite only; texture coordinates, margins and least size of plain, bordered and padded
// sprites and of one without texture; and a sprite renderer's sprite and tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "scriptapi/Graphics/Sprite.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::Vector2;
using OrmelEngine::Vector4;
using ScriptSprite = OrmelEngine::Sprite;
using OrmelEngine::Sprites::DataUtility;

namespace
{
// Sprites and textures are made as native objects and handed to the tests as script objects or
// native pointers. Each native object goes into m_Made when it is created, so a test that stops at
// a failed ASSERT still has them deleted.
class ScriptSprites : public TextureDeviceTest
{
protected:
    // The objects made here go first, in the order they were made, and only then does the base
    // class take down what it set up for them.
    void TearDown() override
    {
        for (Object* object : m_Made)
            DeleteObject(object);
        TextureDeviceTest::TearDown();
    }
    // A sprite whose pixels lie at textureRect of the texture (none for null), offset inside its
    // rect as given.
    ScriptSprite* MakeSprite(Texture2D* texture, const Rectf& rect, const Rectf& textureRect, const Vector2f& offset,
                             const Vector4f& border, uint32_t settings = 0)
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(sprite);
        sprite->SetRect(rect);
        sprite->SetBorder(border);
        sprite->SetPixelsToUnits(32.0f);
        // The render data is written directly, with no packing step run, so a test can combine a
        // texture rectangle, an offset and settings bits freely. Nothing here checks that they fit
        // the sprite's rect; the caller keeps them consistent.
        SpriteRenderData& data = sprite->GetRenderData();
        data.texture = PPtr<Texture2D>(texture);
        data.textureRect = textureRect;
        data.textureRectOffset = offset;
        data.settingsRaw = settings;
        return static_cast<ScriptSprite*>(ScriptObjectFor(sprite));
    }
    Texture2D* MakeTexture(int width, int height)
    {
        // release() gives up the smart pointer's ownership; from here the entry in m_Made is what
        // gets the texture deleted.
        Texture2D* texture = MakeTexture2D(width, height, kTexFormatRGBA32).release();
        m_Made.push_back(texture);
        return texture;
    }

    // Raw pointers that TearDown deletes. A test that deletes one of them itself must take it out
    // of the list first, or it would be deleted twice.
    std::vector<Object*> m_Made;
};

// Puts the components in a fixed x, y, z, w order, so that whole vectors can be compared with ==
// and a failure prints all four numbers.
std::vector<float> Values(const Vector4& v)
{
    return {v.x, v.y, v.z, v.w};
}
} // namespace

TEST(SpriteScript, EveryCallIsRegisteredUnderItsScriptName)
{
    // Being a set, it counts a text once however often it is described, so the 14 below are
    // distinct calls.
    std::set<std::string> texts = ormel::support::DescribedInternalCalls(
        {ScriptSprite::StaticClass(), DataUtility::StaticClass(), OrmelEngine::SpriteRenderer::StaticClass()});
    EXPECT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts.count("OrmelEngine.Sprites.DataUtility::Internal_GetMinSize(OrmelEngine.Sprite,OrmelEngine.Vector2&)"),
              1u);
    for (const std::string& text : texts)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
    // The texture classes' calls as well, render textures included.
    for (const std::string& text :
         ormel::support::DescribedInternalCalls({OrmelEngine::Texture::StaticClass(),
                                                 OrmelEngine::Texture2D::StaticClass(),
                                                 OrmelEngine::RenderTexture::StaticClass()}))
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
}

TEST_F(ScriptSprites, OnlyATightlyPackedSpriteHasNoRectangleInItsTexture)
{
    const Rectf rect(3, 4, 40, 20);
    const Rectf textureRect(50, 60, 36, 18);
    const struct
    {
        // A sprite counts as tight when the packed bit is set and the rectangle bit is not. The
        // rectangle bit alone, without packed, still leaves the texture rectangle readable, and
        // the bit for coordinates from the transform changes nothing.
        uint32_t settings;
        bool tight;
    } cases[] = {{0, false}, {SpriteRenderData::kSettingsPacked, true},
                 {SpriteRenderData::kSettingsPacked | SpriteRenderData::kSettingsRectanglePacking, false},
                 {SpriteRenderData::kSettingsPacked | SpriteRenderData::kSettingsUVFromTransform, true},
                 {SpriteRenderData::kSettingsRectanglePacking, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        ScriptSprite* sprite = MakeSprite(nullptr, rect, textureRect, Vector2f(1, 2), Vector4f(0, 0, 0, 0), c.settings);
        // The sprite's own rect and its pixels per unit are readable in every case, tight ones
        // included; only the place in the texture is refused.
        EXPECT_EQ(sprite->get_rect().m_XMin, 3.0f);
        EXPECT_EQ(sprite->get_rect().m_Height, 20.0f);
        EXPECT_EQ(sprite->get_pixelsPerUnit(), 32.0f);
        // A value no case uses (the offset given is 1, 2), so a write before the exception would
        // show.
        Vector2 offset{7, 7};
        if (c.tight)
        {
            EXPECT_EQ("OrmelException: Sprite is not rectangle-packed. TextureRect is invalid.",
                      RaisedBy([&] { sprite->get_textureRect(); }));
            // Called with an out parameter rather than through get_textureRectOffset, which
            // returns by value and could not show whether the caller's variable was touched.
            EXPECT_EQ("OrmelException: Sprite is not rectangle-packed. TextureRectOffset is invalid.",
                      RaisedBy([&] { ScriptSprite::Internal_GetTextureRectOffset(sprite, offset); }));
            EXPECT_EQ(offset.x, 7.0f) << "not written";
            EXPECT_EQ(offset.y, 7.0f);
        }
        else
        {
            EXPECT_EQ(sprite->get_textureRect().m_XMin, 50.0f);
            EXPECT_EQ(sprite->get_textureRect().m_Width, 36.0f);
            offset = sprite->get_textureRectOffset();
            EXPECT_EQ(offset.x, 1.0f);
            EXPECT_EQ(offset.y, 2.0f);
        }
    }
}

TEST_F(ScriptSprites, TextureCoordinatesMarginsAndLeastSize)
{
    // With 200 by 100 pixels, one pixel is 0.005 across and 0.01 up, so mixing up width and height
    // gives wrong coordinates.
    Texture2D* atlas = MakeTexture(200, 100);
    const struct
    {
        const char* name;
        Texture2D* texture;
        Rectf textureRect;
        Vector2f offset;
        Vector4f border;
        // All three run left, bottom, right, top, as the border does. For "padded" the outer right
        // edge is (10 + 90) / 200 = 0.5. The right padding is 100 - 4 - 90 = 6, so the right
        // border of 20 shrinks to 14 and the inner edge is (100 - 14) / 200 = 0.43. Without a
        // texture both rectangles are 0, 0, 1, 1, whatever the border.
        std::vector<float> outer, inner, padding;
        // The sums of opposite borders, uncut by padding: "padded" still gives 10 + 20 = 30 and 5
        // + 15 = 20.
        float minWidth, minHeight;
    } cases[] = {
        {"plain", atlas, Rectf(0, 0, 100, 50), Vector2f(0, 0), Vector4f(0, 0, 0, 0), {0, 0, 0.5f, 0.5f},
         {0, 0, 0.5f, 0.5f}, {0, 0, 0, 0}, 0, 0},
        {"bordered", atlas, Rectf(0, 0, 100, 50), Vector2f(0, 0), Vector4f(10, 5, 20, 15), {0, 0, 0.5f, 0.5f},
         {0.05f, 0.05f, 0.4f, 0.35f}, {0, 0, 0, 0}, 30, 20},
        // Packing cut 4 and 6 pixels off the sides, 2 and 4 off the bottom and the top: the
        // borders lose what was cut on their side.
        {"padded", atlas, Rectf(10, 20, 90, 44), Vector2f(4, 2), Vector4f(10, 5, 20, 15), {0.05f, 0.2f, 0.5f, 0.64f},
         {0.08f, 0.23f, 0.43f, 0.53f}, {4, 2, 6, 4}, 30, 20},
        {"no texture", nullptr, Rectf(0, 0, 100, 50), Vector2f(0, 0), Vector4f(10, 20, 30, 40), {0, 0, 1, 1},
         {0, 0, 1, 1}, {0, 0, 0, 0}, 40, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptSprite* sprite = MakeSprite(c.texture, Rectf(0, 0, 100, 50), c.textureRect, c.offset, c.border);
        const std::vector<float> outer = Values(DataUtility::GetOuterUV(sprite));
        const std::vector<float> inner = Values(DataUtility::GetInnerUV(sprite));
        const std::vector<float> padding = Values(DataUtility::GetPadding(sprite));
        for (size_t i = 0; i < 4; ++i)
        {
            // The expected values are decimal fractions and the results come from arithmetic on
            // floats, so a few units of rounding are allowed.
            EXPECT_FLOAT_EQ(outer[i], c.outer[i]) << i;
            EXPECT_FLOAT_EQ(inner[i], c.inner[i]) << i;
            EXPECT_FLOAT_EQ(padding[i], c.padding[i]) << i;
        }
        Vector2 minimum = DataUtility::GetMinSize(sprite);
        EXPECT_EQ(minimum.x, c.minWidth);
        EXPECT_EQ(minimum.y, c.minHeight);
        Vector4 border = sprite->get_border();
        // The border comes back as it was set, also for "padded", where the inner coordinates use
        // the reduced one.
        EXPECT_EQ(Values(border), (std::vector<float>{c.border.x, c.border.y, c.border.z, c.border.w}));
        if (c.texture != nullptr)
            EXPECT_EQ(sprite->get_texture(), ScriptObjectFor(c.texture));
        else
            EXPECT_EQ(sprite->get_texture(), nullptr);
        // The one call a canvas mesh makes answers all of them, exactly as asked one by one.
        OrmelEngine::Sprites::DrawingValues values{};
        ASSERT_TRUE(DataUtility::Internal_GetDrawingValues(sprite, values));
        EXPECT_EQ(Values(values.border), Values(border));
        EXPECT_EQ(Values(values.outerUV), outer);
        EXPECT_EQ(Values(values.innerUV), inner);
        EXPECT_EQ(Values(values.padding), padding);
        // The size is that of the sprite's rect, 100 by 50, and not the 90 by 44 left in the
        // texture for "padded".
        EXPECT_EQ(values.size.x, sprite->get_rect().m_Width);
        EXPECT_EQ(values.size.y, sprite->get_rect().m_Height);
        EXPECT_EQ(values.pixelsPerUnit, sprite->get_pixelsPerUnit());
    }
    // No sprite, or one destroyed, answers false and writes nothing (where the single queries raise).
    OrmelEngine::Sprites::DrawingValues untouched{};
    // The 7 and the zeros around it serve as marks: the destroyed sprite below has a border of 1
    // on each side, so a border.x still at 0 shows that none of it was copied.
    untouched.pixelsPerUnit = 7.0f;
    EXPECT_FALSE(DataUtility::Internal_GetDrawingValues(nullptr, untouched));
    ScriptSprite* gone = MakeSprite(atlas, Rectf(0, 0, 10, 10), Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector4f(1, 1, 1, 1));
    // The native object has to be looked up while it is alive; the script object stays usable as
    // an argument after its native one is deleted.
    Object* goneNative = PPtrToObject(gone->GetInstanceID());
    // MakeSprite has just recorded this pointer, so find cannot return end(), which erase would
    // not accept.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), goneNative));
    DeleteObject(goneNative);
    EXPECT_FALSE(DataUtility::Internal_GetDrawingValues(gone, untouched));
    EXPECT_EQ(untouched.pixelsPerUnit, 7.0f);
    EXPECT_EQ(untouched.border.x, 0.0f);
    EXPECT_EQ("NullReferenceException: ", RaisedBy([] { DataUtility::GetOuterUV(nullptr); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([] { DataUtility::GetMinSize(nullptr); }));
}

TEST_F(ScriptSprites, ASpriteRendererKeepsItsSpriteAndItsTintAsGiven)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Coin", true, 0, "Transform", nullptr);
    auto* native = static_cast<SpriteRenderer*>(CreateAndAddComponent(*gameObject, kClassSpriteRenderer, nullptr));
    auto* renderer = static_cast<OrmelEngine::SpriteRenderer*>(ScriptObjectFor(native));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->get_sprite(), nullptr);

    ScriptSprite* sprite = MakeSprite(MakeTexture(16, 16), Rectf(0, 0, 16, 16), Rectf(0, 0, 16, 16), Vector2f(0, 0),
                                      Vector4f(0, 0, 0, 0));
    renderer->set_sprite(sprite);
    // The native renderer holds the sprite by instance ID, and a null sprite is stored as 0.
    EXPECT_EQ(native->GetSpriteReference(), sprite->GetInstanceID());
    EXPECT_EQ(renderer->get_sprite(), sprite);
    renderer->set_sprite(nullptr);
    EXPECT_EQ(native->GetSpriteReference(), 0);
    EXPECT_EQ(renderer->get_sprite(), nullptr);

    // Kept exactly, beyond 0 to 1 as well.
    const OrmelEngine::Color tints[] = {{1, 0.5f, 0, 0.25f}, {2.5f, -1, 0.1f, 1}};
    // The second tint would come back changed if channels were clamped, and 0.5 would return as
    // 128 / 255 if they were stored as bytes, hence the exact comparison.
    for (const OrmelEngine::Color& tint : tints)
    {
        renderer->set_color(tint);
        OrmelEngine::Color back = renderer->get_color();
        EXPECT_EQ((std::vector<float>{back.r, back.g, back.b, back.a}),
                  (std::vector<float>{tint.r, tint.g, tint.b, tint.a}));
    }
    // The game object is not in m_Made, so the test destroys it itself. Its renderer component
    // goes with it, while the script object remains and raises when asked.
    DestroyObjectHighLevel(gameObject);
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { renderer->get_color(); }));
}
