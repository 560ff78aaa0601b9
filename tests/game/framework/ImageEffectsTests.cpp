// The image effects in the player's process: the blur's quarter-size buffers from the pool (a
// 130-pixel source gives 32), its shared material never saved and built again after a disable,
// the bloom's bright-pass parameter (and 0 rather than a division by zero at a threshold of 1 or
// more), and a bloom that cannot run turning itself off after copying the picture through.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/framework/ImageEffects.h"
#include "scriptapi/Core/SystemInfo.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tools/databuilder/ImageEffectShaders.h"

namespace frameworktest
{
namespace imageeffectstest
{
using OrmelEngine::RenderTexture;

// Fixture for tests that make engine objects through script constructors. Textures are remembered
// in m_Textures and destroyed by this class, while materials hand their instance ids to m_Made. A
// derived test needs no clean-up of its own for what it makes through these helpers.
class ImageEffectsTest : public TouchTest
{
protected:
    void TearDown() override
    {
        for (RenderTexture* texture : m_Textures)
            OrmelEngine::Object::DestroyImmediate(texture);
        // The blur's material is static, so it outlives the component and would reach the next
        // test still built on this test's shader. The pointer can be set while the engine object
        // behind it is already gone, as after a disable, so op_Implicit is asked before
        // destroying.
        if (OrmelEngine::Object::op_Implicit(Game::BlurEffect::m_Material))
            OrmelEngine::Object::DestroyImmediate(Game::BlurEffect::m_Material);
        // Cleared even when the object was already destroyed, so that the next get_material starts
        // from nothing.
        Game::BlurEffect::m_Material = nullptr;
        TouchTest::TearDown();
    }
    OrmelEngine::Material* MaterialOf(const std::string& text)
    {
        auto* material = brevix::New<OrmelEngine::Material>();
        material->ctor_contents(brevix::NewStringUtf8(text));
        m_Made.push_back(material->GetInstanceID());
        return material;
    }
    RenderTexture* Texture(int width, int height)
    {
        auto* texture = brevix::New<RenderTexture>();
        texture->ctor(width, height, 0);
        m_Textures.push_back(texture);
        return texture;
    }
    // The material made here serves just to compile the text into a shader; the one the blur draws
    // with is built by get_material from blurShader.
    Game::BlurEffect* Blur()
    {
        auto* blur = AddScript<Game::BlurEffect>(Make("Blur", Vector3f(0, 0, 0)));
        blur->blurShader = MaterialOf(databuilder::BlurEffectShaderText())->get_shader();
        return blur;
    }
    // The screen's size as the device reports it.
    static void Screen(int width, int height)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        // The iPhone's manager is told the surface size as well, and its present orientation is
        // passed back so that only the size changes.
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
    }
    std::vector<RenderTexture*> m_Textures;
};

// The quarter is cut to whole pixels: 130 / 4 = 32.5 gives 32 and 70 / 4 = 17.5 gives 17.
TEST_F(ImageEffectsTest, TheBlurWorksAtAQuarterInTwoPooledBuffers)
{
    if (!OrmelEngine::SystemInfo::get_supportsImageEffects())
        GTEST_SKIP() << "no image effects on this device";
    Game::BlurEffect* blur = Blur();
    EXPECT_EQ(blur->iterations, 3);
    EXPECT_FLOAT_EQ(blur->blurSpread, 0.6f);
    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    // The order counts: the round with 0 comes first and makes the two buffers, and the rounds
    // with 1 and 3 must find them in the pool. More iterations may therefore not need a third
    // buffer.
    for (int iterations : {0, 1, 3})
    {
        SCOPED_TRACE(iterations);
        blur->iterations = iterations;
        // Read before the blur draws, so buffers made by the blur and by the two requests below
        // are counted together.
        const int created = pool.GetCreatedCount();
        blur->OnRenderImage(Texture(130, 70), Texture(130, 70));
        EXPECT_EQ(pool.GetTakenCount(), 0);
        // Both buffers are 32 x 17 and free again: two of that size come without a new one.
        RenderTexture* a = RenderTexture::GetTemporary(32, 17, 0);
        RenderTexture* b = RenderTexture::GetTemporary(32, 17, 0);
        EXPECT_LE(pool.GetCreatedCount(), created + 2);
        EXPECT_EQ(pool.GetCreatedCount(), iterations == 0 ? created + 2 : created);
        // Given back so that the next round can reuse both and its check for no taken buffers
        // holds.
        RenderTexture::ReleaseTemporary(a);
        RenderTexture::ReleaseTemporary(b);
    }
}

TEST_F(ImageEffectsTest, TheSharedBlurMaterialIsNeverSavedAndIsBuiltAgainAfterADisable)
{
    Game::BlurEffect* blur = Blur();
    OrmelEngine::Material* first = blur->get_material();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(blur->get_material(), first);
    EXPECT_EQ(static_cast<Object*>(ScriptTwinCachedPtr(first))->GetHideFlags(), 4);
    EXPECT_EQ(first->get_shader(), blur->blurShader);
    // The id is kept because the disable destroys the engine object; the new material is told from
    // the old one by id.
    const int32_t id = first->GetInstanceID();
    blur->set_enabled(false);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(first));
    OrmelEngine::Material* again = blur->get_material();
    ASSERT_TRUE(OrmelEngine::Object::op_Implicit(again));
    EXPECT_NE(again->GetInstanceID(), id);
}

// The expected scale is intensity / (1 - threshold): 0.7 / 0.25 = 2.8 and 0.5 / 1 = 0.5. At 1 and
// 1.5 it is 0, while z still carries the threshold unchanged.
TEST_F(ImageEffectsTest, TheBrightPassParameterScalesAboveTheThresholdAndIsZeroFromOne)
{
    const struct
    {
        float threshold, intensity, scale;
    } cases[] = {{0.75f, 0.7f, 2.8f}, {0.0f, 0.5f, 0.5f}, {1.0f, 0.7f, 0.0f}, {1.5f, 0.7f, 0.0f}};
    for (const auto& c : cases)
    {
        OrmelEngine::Vector4 parameter = Game::MobileBloom::BrightPassParameter(c.threshold, c.intensity);
        EXPECT_EQ(parameter.x, 0.0f);
        EXPECT_EQ(parameter.y, 0.0f);
        EXPECT_EQ(parameter.z, c.threshold);
        EXPECT_NEAR(parameter.w, c.scale, 1e-6f) << c.threshold;
    }
    auto* bloom = AddScript<Game::MobileBloom>(Make("Bloom", Vector3f(0, 0, 0)));
    EXPECT_FLOAT_EQ(bloom->intensity, 0.7f);
    EXPECT_FLOAT_EQ(bloom->threshhold, 0.75f);
    EXPECT_FLOAT_EQ(bloom->blurWidth, 1.0f);
    EXPECT_FALSE(bloom->extraBlurry);
}

TEST_F(ImageEffectsTest, ABloomThatCannotRunTurnsOffAfterCopyingThePictureThrough)
{
    // The screen belongs to the process, so its size is noted here and put back on both ways out
    // of the test.
    const int screenWidth = GetScreenManager().GetWidth(), screenHeight = GetScreenManager().GetHeight();
    // A quarter of 400 x 200 is 100 x 50, where a quarter of the 64 x 64 source would be 16 x 16,
    // so the sizes checked below show which one the buffers follow.
    Screen(400, 200);
    auto* bloom = AddScript<Game::MobileBloom>(Make("Bloom", Vector3f(0, 0, 0)));
    // No material: its shader cannot be run.
    RenderTexture* source = Texture(64, 64);
    bloom->OnRenderImage(source, Texture(64, 64));
    EXPECT_FALSE(bloom->supported);
    EXPECT_FALSE(bloom->get_enabled());
    // Its buffers were made at a quarter of the screen and go with the disable.
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(bloom->tempRtA));
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(bloom->tempRtB));

    if (!OrmelEngine::SystemInfo::get_supportsImageEffects())
    {
        Screen(screenWidth, screenHeight);
        return;
    }
    auto* running = AddScript<Game::MobileBloom>(Make("Bloom", Vector3f(0, 0, 0)));
    running->bloomMaterial = MaterialOf(databuilder::BloomEffectShaderText());
    running->extraBlurry = true;
    // A threshold of 1 must reach the material as a scale of 0, read below as the alpha of its
    // parameter.
    running->threshhold = 1.0f;
    running->OnRenderImage(source, Texture(64, 64));
    EXPECT_TRUE(running->supported);
    EXPECT_TRUE(running->get_enabled());
    ASSERT_TRUE(OrmelEngine::Object::op_Implicit(running->tempRtA));
    EXPECT_EQ(running->tempRtA->get_width(), 100);
    EXPECT_EQ(running->tempRtB->get_height(), 50);
    OrmelEngine::Color parameter = running->bloomMaterial->GetColor(brevix::NewStringUtf8("_Parameter"));
    EXPECT_EQ(parameter.a, 0.0f);
    running->set_enabled(false);
    // Compared with null itself: the disable clears the field as well as destroying the buffer.
    EXPECT_EQ(running->tempRtA, nullptr);
    Screen(screenWidth, screenHeight);
}
} // namespace imageeffectstest
} // namespace frameworktest
