// Sprite renderers drawn by a camera through the forward loop on both OpenGL ES devices over
// Mesa, with the data builder's built-in resources: every renderer starts with
// "Sprites-Default.mat", takes its sprite's texture through its own property values, and is
// tinted by its colour. Two renderers of one texture side by side and a third of another,
// tinted half-transparent green, over a dark background; compared with
// tests/data/sprite_renderer_frame.png (each channel within 3 on 99.5% of the pixels).
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the frame as a PNG file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/BuiltinResourcesEnvironment.h"

namespace
{
const int kWidth = 64;
const int kHeight = 48;

class SpritesOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        InstallDefaultResourcesFolder(m_Folder.path);
        if (HasFatalFailure())
            return;
        Shader::LoadDefaultShaders();
        // As at the end of graphics start-up: the sprite renderers find their material.
        GetGlobalCallbacks()[kGlobalCallbackInitializedEngineGraphics].Invoke();

        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kWidth, kHeight);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)kWidth, (float)kHeight));
        m_Target = Keep(static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Target->Reset();
        m_Target->SetWidth(kWidth);
        m_Target->SetHeight(kHeight);
        m_Target->SetDepthFormat(2);
        m_Target->AfterLoad(kAfterLoadDefault);
        ASSERT_TRUE(m_Target->Create());
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            Renderer::UpdateAllRenderers();
            for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
                if (Object* object = FindObjectByInstanceID(*it))
                    DestroyObjectHighLevel(object);
            GetRenderManager().SetCurrentCamera(nullptr);
            for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
                if (Object* loaded = FindObjectByInstanceID(resource.instanceID))
                    DestroyObjectHighLevel(loaded);
            Shader::DestroyDefaultRuntimeShader();
            DestroyPersistentManager();
        }
        GLESOnMesaTest::TearDown();
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    // A texture of 2 x 2 pixels, rows bottom first, sampled without filtering.
    Texture2D* MakeTexture(const std::vector<uint8_t>& rgba)
    {
        auto* texture = Keep(static_cast<Texture2D*>(
            CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        std::copy(rgba.begin(), rgba.end(), texture->GetRawImageData());
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture;
    }
    // A sprite of the whole texture, 0.5 units square around its centre.
    Sprite* MakeSprite(Texture2D* texture)
    {
        auto* sprite = Keep(static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault)));
        sprite->Initialize(Rectf(0, 0, 2, 2), Vector2f(0.5f, 0.5f), 4.0f);
        sprite->GetRenderData().texture = texture;
        return sprite;
    }
    SpriteRenderer* MakeRenderer(Sprite* sprite, const Vector3f& position, const ColorRGBAf& color)
    {
        Ormel::GameObject* gameObject =
            Keep(CreateGameObjectWithComponents("Sprite", "Transform", "SpriteRenderer", nullptr));
        gameObject->GetTransform()->SetWorldPosition(position);
        SpriteRenderer* renderer = gameObject->QueryComponent<SpriteRenderer>();
        renderer->ResetDefaults();
        renderer->SetSprite(sprite->GetInstanceID());
        renderer->SetColor(color);
        return renderer;
    }
    std::vector<uint8_t> ReadTarget()
    {
        RenderTexture::SetActive(m_Target, 0, -1, 0);
        ImageBuffer frame(kWidth, kHeight, kTexFormatRGBA32);
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
        // Top row first, as pictures are stored.
        std::vector<uint8_t> pixels((size_t)kWidth * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(frame.RowPointer(kHeight - 1 - y), kWidth * 4, &pixels[(size_t)y * kWidth * 4]);
        return pixels;
    }

    TemporaryDirectory m_Folder;
    RenderTexture* m_Target = nullptr;
    std::vector<InstanceID> m_Made;
};
} // namespace

TEST_P(SpritesOnMesa, SpritesDrawTheirTexturesTintedWithTheDefaultSpriteMaterial)
{
    ConsoleCapture console;
    Object* material = GetBuiltinResource(Ormel::Material::kClassID, "Sprites-Default.mat");
    ASSERT_NE(material, nullptr) << console.GetText();
    Shader* shader = static_cast<Ormel::Material*>(material)->GetShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->GetName(), "Sprites/Default");
    EXPECT_TRUE(shader->IsSupported()) << console.GetText();

    // Red, green / blue, white (bottom row first); and a checker of white and clear.
    Texture2D* colours = MakeTexture({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    Texture2D* checker = MakeTexture({255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255});
    SpriteRenderer* left = MakeRenderer(MakeSprite(colours), Vector3f(-0.75f, 0.25f, 5.0f), ColorRGBAf(1, 1, 1, 1));
    MakeRenderer(MakeSprite(colours), Vector3f(0.0f, 0.25f, 5.0f), ColorRGBAf(1, 1, 1, 1));
    MakeRenderer(MakeSprite(checker), Vector3f(0.75f, -0.25f, 5.0f), ColorRGBAf(0, 1, 0, 0.5f));
    EXPECT_EQ(left->GetMaterialAt(0), material->GetInstanceID());

    Ormel::GameObject* viewer = Keep(CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr));
    Camera* camera = viewer->QueryComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    camera->SetRenderingPath(Camera::kRenderPathForward);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f));
    camera->SetTargetBuffers(m_Target);

    // Renderers join the scene at the renderer update before culling, as in a frame.
    Renderer::UpdateAllRenderers();
    CullResults results;
    camera->Cull(results);
    camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    const std::vector<uint8_t> actual = ReadTarget();
    if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
    {
        EXPECT_TRUE(WriteTestPNG(std::string(folder) + "/sprite_renderer_frame" + (IsGLES30() ? "_gles30" : "_gles20") +
                                     ".png",
                                 kWidth, kHeight, actual.data()));
    }

    int width = 0, height = 0;
    std::vector<uint8_t> expected;
    const std::string path = std::string(ORMEL_TEST_DATA) + "/sprite_renderer_frame.png";
    ASSERT_TRUE(ReadTestPNG(path, width, height, expected)) << path;
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    // Every channel, alpha included: the sprites' blending writes alpha too.
    const size_t close = CountPixelsWithin(expected, actual, 3);
    if (close * 1000 < actual.size() / 4 * 995)
        ADD_FAILURE() << "the frame differs from " << path << "; written to "
                      << WriteComparisonPNGs(std::string("sprite_renderer_frame") + (IsGLES30() ? "_gles30" : "_gles20"),
                                             kWidth, kHeight, expected, actual);
    EXPECT_EQ(console.GetText().find("WARNING"), std::string::npos) << console.GetText();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, SpritesOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
