// Sprite renderers drawn by a camera through the forward loop on both OpenGL ES devices over
// Mesa, with the data builder's built-in resources: every renderer starts with
// "Sprites-Default.mat", takes its sprite's texture through its own property values, and is
// tinted by its colour. Two renderers of one texture side by side and a third of another,
// tinted half-transparent green, over a dark background; compared with
// tests/data/sprite_renderer_frame.png (each channel within 3 on 99.5% of the pixels). A sprite
// renderer the data builder stores without a material of its own, loaded from its file, draws
// its texture's own colours with the built-in material.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the frames as PNG files.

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
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/BuiltinResourcesEnvironment.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace sprite_renderer_mesa
{
namespace
{
const int kWidth = 64;
const int kHeight = 48;
const char kStoredSpriteFile[] = "stored sprite";
// Red, green / blue, white, rows bottom first.
const ColorRGBA32 kStoredColours[] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                      ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255)};

// A level file as the data builder writes it: its first object a game object at the centre whose
// sprite renderer is given no material, drawing a 0.5-unit sprite of the four colours.
void PlaceStoredSprite(databuilder::DataFileWriter& writer, databuilder::MadeObjects& made)
{
    databuilder::SceneBuilder builder(writer, made);
    builder.SetFile(kStoredSpriteFile);
    Ormel::GameObject* gameObject = builder.Make("Stored Sprite", Vector3f(0.0f, 0.0f, 5.0f));
    auto* renderer = builder.Add<SpriteRenderer>(gameObject, kClassSpriteRenderer);
    ASSERT_NE(renderer, nullptr) << builder.GetError();
    ASSERT_EQ(writer.FindPlaced(kStoredSpriteFile, 1), gameObject);
    std::string error;
    Texture2D* texture = databuilder::MakePixelTexture(
        "Stored Colours", 2, 2, [](int x, int y) { return kStoredColours[y * 2 + x]; }, made, error);
    ASSERT_NE(texture, nullptr) << error;
    auto* sprite = static_cast<Sprite*>(databuilder::MakeObject(kClassSprite, made));
    sprite->Initialize(Rectf(0, 0, 2, 2), Vector2f(0.5f, 0.5f), 4.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    // Texture coordinates are not stored: the loaded sprite derives them from its vertices, 4
    // pixels a unit from the texture's centre.
    sprite->GetRenderData().settingsRaw |= SpriteRenderData::kSettingsUVFromTransform;
    sprite->GetRenderData().uvTransform = Vector4f(4.0f, 1.0f, 4.0f, 1.0f);
    writer.Place(*texture, kStoredSpriteFile);
    writer.Place(*sprite, kStoredSpriteFile);
    renderer->SetSprite(sprite->GetInstanceID());
}

class SpritesOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        InstallDefaultResourcesFolder(m_Folder.path, PlaceStoredSprite);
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
    // A frame of the scene by an orthographic camera two units high over a dark background,
    // read back.
    std::vector<uint8_t> RenderFrame()
    {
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
        return ReadTarget();
    }
    // With ORMEL_WRITE_TEST_IMAGES set, the frame goes there as <name>_<device>.png.
    void WriteFrameWhenAsked(const std::string& name, const std::vector<uint8_t>& frame)
    {
        if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
        {
            EXPECT_TRUE(WriteTestPNG(std::string(folder) + "/" + name + (IsGLES30() ? "_gles30" : "_gles20") + ".png",
                                     kWidth, kHeight, frame.data()));
        }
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

    const std::vector<uint8_t> actual = RenderFrame();
    WriteFrameWhenAsked("sprite_renderer_frame", actual);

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

TEST_P(SpritesOnMesa, AStoredSpriteRendererWithoutAMaterialDrawsItsTextureWithTheBuiltinMaterial)
{
    ConsoleCapture console;
    // The level names the built-in resources file as the data folder holds it.
    GetPersistentManager().SetPathRemap(databuilder::kBuiltinResourcesFile,
                                        JoinPath(m_Folder.path, databuilder::kBuiltinResourcesFile));
    const std::string path = JoinPath(m_Folder.path, kStoredSpriteFile);
    // Game object, transform, renderer, texture and sprite, read as a level is: the scene's
    // objects, not the file's.
    const LocalIdentifierInFile locals[] = {1, 2, 3, 4, 5};
    std::vector<InstanceID> stored(std::size(locals));
    ASSERT_EQ(GetPersistentManager().LoadWholeFileThreaded(path, locals, stored.data(), (int)stored.size(), true, nullptr),
              0);
    GetPersistentManager().IntegrateAllPending();
    auto* renderer = dynamic_pptr_cast<SpriteRenderer>(FindObjectByInstanceID(stored[2]));
    ASSERT_NE(renderer, nullptr) << console.GetText();
    // Gone after the level's objects: the material the renderer loaded and its shader.
    if (Ormel::Material* material = renderer->GetMaterial(0).Resolve())
    {
        if (Shader* shader = material->GetShader())
            m_Made.push_back(shader->GetInstanceID());
        m_Made.push_back(material->GetInstanceID());
        EXPECT_STREQ(material->GetName(), "Sprites-Default");
    }
    else
        ADD_FAILURE() << "the stored sprite renderer has no material";
    m_Made.insert(m_Made.end(), stored.begin(), stored.end());

    const std::vector<uint8_t> frame = RenderFrame();
    WriteFrameWhenAsked("stored_sprite_frame", frame);
    // The 12-pixel sprite around the frame's centre, top row first: blue and white over red and
    // green, each at its full value.
    const struct
    {
        int x, y;
        ColorRGBA32 colour;
    } samples[] = {{28, 20, kStoredColours[2]}, {35, 20, kStoredColours[3]}, {28, 27, kStoredColours[0]},
                   {35, 27, kStoredColours[1]}};
    for (const auto& sample : samples)
    {
        const uint8_t* pixel = &frame[((size_t)sample.y * kWidth + sample.x) * 4];
        const uint8_t expected[] = {sample.colour.r, sample.colour.g, sample.colour.b, sample.colour.a};
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pixel[c], expected[c], 3) << "channel " << c << " at (" << sample.x << ", " << sample.y << ")";
    }
    EXPECT_EQ(console.GetText().find("WARNING"), std::string::npos) << console.GetText();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, SpritesOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);

} // namespace sprite_renderer_mesa
