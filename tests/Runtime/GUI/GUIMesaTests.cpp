// The legacy GUI on both OpenGL ES devices over Mesa with the built-in resources the data
// builder writes: a camera's render draws its GUI layer, a text in the built-in font and a
// texture, over the camera's clear colour. The texture covers exactly its pixel rectangle in
// its own colour (the default grey tint is neutral), the text's light pixels lie inside its
// screen rectangle and nowhere else. Also the built-in font's material for a font that has
// none, and the script material of a text without any.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the frame as a PNG file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GUI/GUITestSupport.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "support/TestMain.h"

namespace
{
const int kWidth = 256;
const int kHeight = 128;

// Everything the data builder puts in the built-in resources file.
class DataBuilderResources : public BuiltinResourcesEnvironment
{
protected:
    bool WriteResources(const std::string& folder, std::string& error) override
    {
        databuilder::MadeObjects made;
        databuilder::DataFileWriter writer;
        databuilder::PlaceDefaultResources(writer, made);
        return writer.WriteAll(folder, error);
    }
};
ORMEL_TEST_ENVIRONMENT(new DataBuilderResources());

class GUIOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kWidth, kHeight);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)kWidth, (float)kHeight));
        m_Target = static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        m_Target->Reset();
        m_Target->SetWidth(kWidth);
        m_Target->SetHeight(kHeight);
        m_Target->AfterLoad(kAfterLoadDefault);
        ASSERT_TRUE(m_Target->Create());
        Shader::LoadDefaultShaders();
    }
    void TearDown() override
    {
        if (IsGfxDevicePresent())
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
                if (Object* object = FindObjectByInstanceID(*it))
                    DestroyObjectHighLevel(object);
            if (m_Target != nullptr)
                DestroyObjectHighLevel(m_Target);
            GetRenderManager().SetCurrentCamera(nullptr);
            // The shared material, the default font and the built-in resources are loaded
            // again by the next test on its own device.
            TextLayoutCache::Clear();
            ReleaseGUITextureMaterial();
            GUIText::ForgetDefaultFont();
            std::vector<InstanceID> loaded;
            for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
                loaded.push_back(resource.instanceID);
            DestroyObjectsByInstanceID(loaded.data(), (int)loaded.size());
            Shader::DestroyDefaultRuntimeShader();
        }
        GLESOnMesaTest::TearDown();
    }

    Ormel::GameObject* MakeObject(const char* name, const Vector3f& position, const Vector3f& scale)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetLocalPosition(position);
        gameObject->GetTransform()->SetLocalScale(scale);
        return gameObject;
    }
    template <class T>
    T* Add(Ormel::GameObject& gameObject, const char* className)
    {
        std::string error;
        auto* component = static_cast<T*>(AddComponentByClassName(gameObject, className, error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }

    ImageBuffer RenderFrame(Camera& camera, const std::string& name)
    {
        CullResults results;
        camera.Cull(results);
        camera.Render(results, Camera::kRenderFlagSetRenderTarget);
        RenderTexture::SetActive(m_Target, 0, -1, 0);
        ImageBuffer frame(kWidth, kHeight, kTexFormatRGBA32);
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
        if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
        {
            EXPECT_TRUE(EncodePNGToFile(frame, std::string(folder) + "/" + name + ".png"));
        }
        return frame;
    }

    ConsoleCapture m_Console;
    RenderTexture* m_Target = nullptr;
    std::vector<InstanceID> m_Made;
};

const uint8_t* PixelAt(const ImageBuffer& frame, int x, int y)
{
    return frame.RowPointer(y) + x * 4;
}
bool IsLight(const uint8_t* pixel)
{
    return pixel[0] > 128 && pixel[1] > 128 && pixel[2] > 128;
}
} // namespace

TEST_P(GUIOnMesa, ACamerasGUILayerDrawsTextAndTextureOverItsPicture)
{
    Ormel::GameObject* eye = MakeObject("Eye", Vector3f(0, 0, -10), Vector3f(1, 1, 1));
    auto* camera = Add<Camera>(*eye, "Camera");
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.25f, 1.0f));
    camera->SetTargetBuffers(m_Target);
    Add<GUILayer>(*eye, "GUILayer");

    Ormel::GameObject* caption = MakeObject("Caption", Vector3f(0.05f, 0.75f, 0), Vector3f(1, 1, 1));
    auto* text = Add<GUIText>(*caption, "GUIText");
    text->Reset();
    text->SetText("Ormel GUI");
    text->SetAnchor(kTextAnchorMiddleLeft);

    Ormel::GameObject* badge = MakeObject("Badge", Vector3f(0.75f, 0.25f, 1), Vector3f(0, 0, 1));
    auto* image = Add<GUITexture>(*badge, "GUITexture");
    image->Reset();
    image->SetPixelInset(Rectf(-16.0f, -16.0f, 32.0f, 32.0f));
    Texture2D* red = CreateTexture2DObject(kMemTexture);
    m_Made.push_back(red->GetInstanceID());
    ASSERT_TRUE(red->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t texel[4] = {255, 0, 0, 255};
        std::memcpy(red->GetRawImageData() + 4 * i, texel, 4);
    }
    red->Apply(false, false);
    image->SetTexture(red);

    const ImageBuffer frame = RenderFrame(*camera, std::string("gui_") + (IsGLES30() ? "gles30" : "gles20"));

    // The texture: 32 x 32 pixels at (176, 16) from the bottom left, red; the clear colour
    // around it.
    const Rectf badgeRect = image->GetScreenRect(Rectf(0.0f, 0.0f, (float)kWidth, (float)kHeight));
    EXPECT_EQ((std::vector<float>{176, 16, 32, 32}),
              (std::vector<float>{badgeRect.x, badgeRect.y, badgeRect.width, badgeRect.height}));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{176, 16}, {207, 47}, {190, 30}})
    {
        const uint8_t* pixel = PixelAt(frame, x, y);
        EXPECT_GE(pixel[0], 250) << x << ", " << y;
        EXPECT_LE(pixel[1], 5) << x << ", " << y;
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{175, 30}, {208, 30}, {190, 15}, {190, 48}, {190, 100}})
    {
        const uint8_t* pixel = PixelAt(frame, x, y);
        EXPECT_LE(pixel[0], 5) << x << ", " << y;
        EXPECT_NEAR(pixel[2], 64, 2) << x << ", " << y;
    }

    // The text, in the upper half: light pixels inside its rectangle only, and enough of them to
    // be letters.
    const Rectf textRect = text->GetScreenRect(Rectf(0.0f, 0.0f, (float)kWidth, (float)kHeight));
    EXPECT_GT(textRect.width, 40.0f);
    EXPECT_GT(textRect.height, 8.0f);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            if (!IsLight(PixelAt(frame, x, y)))
                continue;
            const bool within = x >= textRect.x && x < textRect.x + textRect.width && y >= textRect.y &&
                                y < textRect.y + textRect.height;
            ++(within ? inside : outside);
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(0, outside);
    EXPECT_EQ(nullptr, std::strstr(m_Console.GetText().c_str(), "Couldn't")) << m_Console.GetText();
}

TEST_P(GUIOnMesa, AFontWithoutMaterialDrawsWithTheBuiltInFontsAndScriptsGetTheirOwnCopy)
{
    Font* builtin = GetBuiltinResource<Font>("Arial.ttf");
    ASSERT_NE(nullptr, builtin);
    Ormel::Material* builtinMaterial = builtin->GetDefaultMaterial().Resolve();
    ASSERT_NE(nullptr, builtinMaterial);
    auto* bare = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    bare->Reset();
    m_Made.push_back(bare->GetInstanceID());

    Ormel::GameObject* holder = MakeObject("Caption", Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1));
    auto* text = Add<GUIText>(*holder, "GUIText");
    text->SetText("x");
    text->SetFont(bare);
    EXPECT_EQ(bare, text->GetFontAndMaterial().first);
    EXPECT_EQ(builtinMaterial, text->GetFontAndMaterial().second);

    // Neither font nor material: the built-in font's material, as a copy of the text's own.
    text->SetFont(nullptr);
    Ormel::Material* copy = text->GetMaterialForScripts();
    ASSERT_NE(nullptr, copy);
    m_Made.push_back(copy->GetInstanceID());
    EXPECT_NE(builtinMaterial, copy);
    EXPECT_EQ(builtinMaterial->GetShader(), copy->GetShader());
    EXPECT_EQ(copy, text->GetMaterialForScripts());
    // The text material that GUI text asks for by name is there and draws text.
    Ormel::Material* fontMat = GetBuiltinResource<Ormel::Material>("Font.mat");
    ASSERT_NE(nullptr, fontMat);
    ASSERT_NE(nullptr, fontMat->GetShader());
    EXPECT_EQ("GUI/Text Shader", std::string(fontMat->GetShader()->GetShaderName().c_str()));
    EXPECT_TRUE(fontMat->GetShader()->IsSupported());
}

INSTANTIATE_TEST_SUITE_P(BothDevices, GUIOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
