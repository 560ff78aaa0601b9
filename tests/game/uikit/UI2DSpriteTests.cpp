// The engine-sprite widget: paddings from a trimmed sprite and the drawing rectangle they leave,
// an odd size, pixel-perfect sizes, the shader and the premultiplied answer it keeps, a new
// sprite re-registering the widget; and the engine-sprite animation stepping backwards over
// unscaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UI2DSpriteAnimation.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Graphics/Texture.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace sprite2dtest
{
using Game::UI2DSprite;

class EngineSprites : public UIKitTest
{
protected:
    // A 128 x 128 texture kept for the test.
    OrmelEngine::Texture2D* Texture()
    {
        if (m_Texture == nullptr)
        {
            m_Texture = brevix::New<OrmelEngine::Texture2D>();
            m_Texture->ctor_size(128, 128);
            m_Made.push_back(m_Texture->GetInstanceID());
        }
        return m_Texture;
    }
    // An engine sprite of the whole size given whose pixels, trimmed, lie at textureRect of the
    // test's texture, offset inside the whole as given.
    OrmelEngine::Sprite* EngineSprite(Rectf rect, Rectf textureRect, Vector2f offset)
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(sprite->GetInstanceID());
        sprite->SetRect(rect);
        sprite->SetPixelsToUnits(100.0f);
        SpriteRenderData& data = sprite->GetRenderData();
        data.texture = PPtr<Texture2D>::FromInstanceID(Texture()->GetInstanceID());
        data.textureRect = textureRect;
        data.textureRectOffset = offset;
        return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(sprite));
    }
    UI2DSprite* Widget(int32_t w, int32_t h)
    {
        auto* s = MakeObject("Icon")->AddComponent<UI2DSprite>();
        s->set_pivot(Game::UIWidgetPivot::Center);
        s->SetDimensions(w, h);
        return s;
    }
    OrmelEngine::Texture2D* m_Texture = nullptr;
};

std::vector<float> Values(OrmelEngine::Vector4 v)
{
    return {v.x, v.y, v.z, v.w};
}
} // namespace sprite2dtest

using sprite2dtest::EngineSprites;
using Game::UI2DSprite;
using Game::UIBasicSpriteType;

TEST_F(EngineSprites, TrimmedMarginsBecomePaddingsTheDrawingLeavesOut)
{
    AddKitShaders();
    OrmelEngine::Sprite* even = EngineSprite(Rectf(0, 0, 64, 64), Rectf(10, 20, 50, 40), Vector2f(5, 10));
    const UI2DSprite::Trim t = UI2DSprite::TrimOf(even);
    EXPECT_EQ(std::vector<int32_t>({t.left, t.bottom, t.right, t.top}), std::vector<int32_t>({5, 10, 9, 14}));

    UI2DSprite* s = Widget(128, 128);
    s->set_sprite2D(even);
    EXPECT_EQ(sprite2dtest::Values(s->get_drawingDimensions()), std::vector<float>({-54, -44, 46, 36}));

    // An odd whole width adds one to the right padding before scaling to the widget.
    OrmelEngine::Sprite* odd = EngineSprite(Rectf(0, 0, 63, 64), Rectf(10, 20, 50, 40), Vector2f(5, 10));
    EXPECT_EQ(UI2DSprite::TrimOf(odd).right, 8);
    s->set_sprite2D(odd);
    const float sx = 128.0f / 63.0f;
    const OrmelEngine::Vector4 d = s->get_drawingDimensions();
    EXPECT_NEAR(d.x, -64 + 5 * sx, 1e-4f);
    EXPECT_NEAR(d.z, 64 - 9 * sx, 1e-4f) << "right padding 8 + 1";
    s->MakePixelPerfect();
    EXPECT_EQ(std::vector<int32_t>({s->get_width(), s->get_height()}), std::vector<int32_t>({64, 64}));

    // Sliced with a border: the size stays, the border is taken off the drawing as it is.
    s->SetDimensions(100, 100);
    s->set_type(UIBasicSpriteType::Sliced);
    s->set_border(OrmelEngine::Vector4{4, 4, 4, 4});
    s->MakePixelPerfect();
    EXPECT_EQ(s->get_width(), 100);
    EXPECT_EQ(s->get_mainTexture(), Texture());

    // The quad's texture coordinates are the trimmed rectangle's, from the bottom.
    s->set_type(UIBasicSpriteType::Simple);
    s->set_border(OrmelEngine::Vector4{0, 0, 0, 0});
    auto* verts = Game::BetterList<OrmelEngine::Vector3>::Create();
    auto* uvs = Game::BetterList<OrmelEngine::Vector2>::Create();
    auto* cols = Game::BetterList<OrmelEngine::Color32>::Create();
    s->finalAlpha = 1.0f;
    s->OnFill(verts, uvs, cols);
    ASSERT_EQ(uvs->size, 4);
    EXPECT_FLOAT_EQ((*uvs->buffer)[0].x, 10.0f / 128);
    EXPECT_FLOAT_EQ((*uvs->buffer)[0].y, 20.0f / 128);
    EXPECT_FLOAT_EQ((*uvs->buffer)[2].x, 60.0f / 128);
    EXPECT_FLOAT_EQ((*uvs->buffer)[2].y, 60.0f / 128);

    // Without a sprite nothing is drawn and the size is left alone.
    s->set_sprite2D(nullptr);
    verts->Clear();
    s->OnFill(verts, uvs, cols);
    EXPECT_EQ(verts->size, 0);
    s->MakePixelPerfect();
    EXPECT_EQ(s->get_width(), 100);
}

TEST_F(EngineSprites, TheShaderIsFoundOnceAndThePremultipliedAnswerKeptUntilTheMaterialChanges)
{
    AddKitShaders();
    UI2DSprite* s = Widget(16, 16);
    OrmelEngine::Shader* found = s->get_shader();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Utf8(found->get_name()), "Unlit/Transparent Colored");
    EXPECT_FALSE(s->get_premultipliedAlpha());

    OrmelEngine::Material* pma = MakeMaterial("Unlit/Premultiplied Colored");
    s->set_material(pma);
    EXPECT_TRUE(s->get_premultipliedAlpha());
    EXPECT_EQ(s->get_shader(), pma->get_shader()) << "the material's shader";
    // Kept: the material's shader changing under it is not asked again.
    pma->set_shader(found);
    EXPECT_TRUE(s->get_premultipliedAlpha());
    s->set_material(MakeMaterial("Unlit/Transparent Colored"));
    EXPECT_FALSE(s->get_premultipliedAlpha());
}

TEST_F(EngineSprites, ANewSpriteDropsAPendingOneAndTheNextUpdateTakesTheAnimationsFrame)
{
    OrmelEngine::Sprite* a = EngineSprite(Rectf(0, 0, 8, 8), Rectf(0, 0, 8, 8), Vector2f(0, 0));
    OrmelEngine::Sprite* b = EngineSprite(Rectf(0, 0, 8, 8), Rectf(8, 0, 8, 8), Vector2f(0, 0));
    UI2DSprite* s = Widget(8, 8);
    s->set_sprite2D(a);
    s->nextSprite = b;
    s->set_sprite2D(a);
    EXPECT_EQ(s->nextSprite, b) << "the same sprite changes nothing";
    s->set_sprite2D(b);
    EXPECT_EQ(s->nextSprite, nullptr);
    s->nextSprite = a;
    s->OnUpdate();
    EXPECT_EQ(s->get_sprite2D(), a);
    EXPECT_EQ(s->nextSprite, nullptr);
}

TEST_F(EngineSprites, AnAnimationAtANegativeRateStepsBackwardsFromItsFirstUpdateInUnscaledTime)
{
    std::vector<OrmelEngine::Sprite*> sprites;
    for (int i = 0; i < 4; ++i)
        sprites.push_back(EngineSprite(Rectf(0, 0, 8, 8), Rectf(8.0f * i, 0, 8, 8), Vector2f(0, 0)));
    UI2DSprite* s = Widget(8, 8);
    auto* animation = s->get_gameObject()->AddComponent<Game::UI2DSpriteAnimation>();
    animation->framerate = -10;
    animation->frames = brevix::NewArray<OrmelEngine::Sprite*>(4);
    for (int i = 0; i < 4; ++i)
        (*animation->frames)[i] = sprites[i];

    // The engine starts and updates it every frame; the game clock stopped does not stop it.
    OrmelEngine::Time::set_timeScale(0.0f);
    std::vector<int32_t> shown;
    std::vector<float> at;
    for (int frame = 0; frame < 25 && shown.size() < 5; ++frame)
    {
        ormel::support::RunFrame(0.02);
        if (shown.empty() || shown.back() != animation->mIndex)
        {
            shown.push_back(animation->mIndex);
            at.push_back(OrmelEngine::Time::get_unscaledTime());
        }
    }
    OrmelEngine::Time::set_timeScale(1.0f);
    EXPECT_EQ(shown, std::vector<int32_t>({3, 2, 1, 0, 3}));
    for (size_t i = 1; i < at.size(); ++i)
    {
        EXPECT_GE(at[i] - at[i - 1], 0.1f - 1e-4f) << "step " << i;
        EXPECT_LE(at[i] - at[i - 1], 0.12f + 1e-4f) << "step " << i << ": at most one frame late";
    }
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(s->get_sprite2D(), sprites[shown.back()]) << "the widget takes the frame at its update";
}
} // namespace uikittest
