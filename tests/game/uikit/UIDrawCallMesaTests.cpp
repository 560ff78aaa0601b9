// Draw calls drawn by a camera through the forward loop on both OpenGL ES devices over Mesa,
// with the kit's clip shaders: white quads over the whole view under a soft-clipping panel read
// back as the clear colour outside the clip rectangle, white inside and a ramp over the
// softness; under a clipping panel inside another, only where both rectangles overlap. Every
// kit shader compiles on both devices. Overlapping widgets of two materials, batched by their
// panel's frame pass, draw in depth order.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the frames as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Texture.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"
#include "tools/databuilder/UIKitShaders.h"

namespace uikittest
{
namespace
{
using Game::UIDrawCall;
using Game::UIDrawCallClipping;
using Game::UIPanel;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// One unit a pixel: the view runs from -32 to 32 both ways.
constexpr int kSide = 64;
constexpr uint8_t kClear[3] = {0, 0, 80};

std::string DeviceName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == apple::kRenderingAPIOpenGLES2 ? "GLES20" : "GLES30";
}

// The process's device gives way to an OpenGL ES device over Mesa for the test, and comes back
// after it.
class ClippedDrawCallsOnMesa : public UIKitTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        m_Choice = apple::GetRenderingAPIChoice();
        DestroyGfxDevice();
        gGraphicsCaps = GraphicsCaps();
        apple::SetRenderingAPIChoice(GetParam());
        if (!InitializeGfxDevice())
            GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kSide, kSide);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)kSide, (float)kSide));
        m_Target = static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        m_Target->Reset();
        m_Target->SetWidth(kSide);
        m_Target->SetHeight(kSide);
        m_Target->SetDepthFormat(2);
        m_Target->AfterLoad(kAfterLoadDefault);
        m_Made.push_back(m_Target->GetInstanceID());
        ASSERT_TRUE(m_Target->Create());
        AddKitShaders();
        m_White = MakeWhiteTexture();
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        DestroyMade();
        Renderer::UpdateAllRenderers();
        GetRenderManager().SetCurrentCamera(nullptr);
        DestroyGfxDevice();
        apple::SetRenderingAPIChoice(m_Choice);
        gGraphicsCaps = GraphicsCaps();
        InitializeGfxDevice();
        UIKitTest::TearDown();
    }

    OrmelEngine::Texture* MakeWhiteTexture() { return MakeTexture(255, 255, 255); }
    OrmelEngine::Texture* MakeTexture(uint8_t r, uint8_t g, uint8_t b)
    {
        auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        uint8_t* data = texture->GetRawImageData();
        for (int i = 0; i < 4; ++i)
        {
            data[i * 4 + 0] = r;
            data[i * 4 + 1] = g;
            data[i * 4 + 2] = b;
            data[i * 4 + 3] = 255;
        }
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        m_Made.push_back(texture->GetInstanceID());
        return static_cast<OrmelEngine::Texture*>(ScriptObjectFor(texture));
    }

    // A white quad over the whole view in the panel's space, in a draw call placed where the
    // panel stands, as the panel places its draw calls.
    UIDrawCall* DrawWholeView(UIPanel* panel)
    {
        UIDrawCall* dc = UIDrawCall::Create(panel, nullptr, m_White, nullptr);
        dc->panel = panel;
        const Vector3 origin = panel->get_transform()->get_position();
        dc->get_transform()->set_position(origin);
        const Vector3 corners[4] = {{-32, -32, 0}, {-32, 32, 0}, {32, 32, 0}, {32, -32, 0}};
        const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i)
        {
            dc->verts->Add(Vector3{corners[i].x - origin.x, corners[i].y - origin.y, 0});
            dc->uvs->Add(uv[i]);
            dc->cols->Add(OrmelEngine::Color32{255, 255, 255, 255});
        }
        dc->UpdateGeometry();
        return dc;
    }

    ImageBuffer Render(const std::string& name)
    {
        Ormel::GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
        m_Made.push_back(viewer->GetInstanceID());
        viewer->GetTransform()->SetWorldPosition(Vector3f(0, 0, -10));
        Camera* camera = viewer->QueryComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(32.0f);
        camera->SetRenderingPath(Camera::kRenderPathForward);
        camera->SetClearFlags(Camera::kSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f));
        camera->SetTargetBuffers(m_Target);
        Renderer::UpdateAllRenderers();
        CullResults results;
        camera->Cull(results);
        camera->Render(results, Camera::kRenderFlagSetRenderTarget);

        RenderTexture::SetActive(m_Target, 0, -1, 0);
        ImageBuffer frame(kSide, kSide, kTexFormatRGBA32);
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, kSide, kSide, 0, 0));
        if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
        {
            EXPECT_TRUE(EncodePNGToFile(frame, std::string(folder) + "/" + name + "_" +
                                                   DeviceName({GetParam(), 0}) + ".png"));
        }
        return frame;
    }

    // The pixel whose centre lies at (x + 0.5, y + 0.5) in world units; rows from the bottom.
    static const uint8_t* At(const ImageBuffer& frame, int x, int y)
    {
        return frame.RowPointer(y + kSide / 2) + (x + kSide / 2) * 4;
    }
    // White blended over the clear colour by `share`.
    static void ExpectShare(const ImageBuffer& frame, int x, int y, float share)
    {
        const uint8_t* pixel = At(frame, x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], kClear[channel] + (255 - kClear[channel]) * share, 3.0f)
                << "channel " << channel << " at " << x << ", " << y;
    }

    int m_Choice = 0;
    RenderTexture* m_Target = nullptr;
    OrmelEngine::Texture* m_White = nullptr;
};
} // namespace

TEST_P(ClippedDrawCallsOnMesa, EveryKitShaderRunsOnTheDevice)
{
    for (const databuilder::UIKitShaderText& entry : databuilder::GetUIKitShaderTexts())
    {
        Shader* shader = static_cast<Shader*>(PPtrToObject(OrmelEngine::Shader::Find(Text(entry.name))->GetInstanceID()));
        ASSERT_NE(shader, nullptr) << entry.name;
        EXPECT_TRUE(shader->IsSupported()) << entry.name;
        EXPECT_STREQ(shader->GetName(), entry.name.c_str());
    }
}

TEST_P(ClippedDrawCallsOnMesa, QuadsFadeOutOverTheSoftnessAtTheClipRectangle)
{
    UIPanel* panel = MakePanel("Clipping", UIDrawCallClipping::SoftClip);
    // From -16 to 16 both ways, fading over 8 units in x and 4 in y.
    panel->drawCallClipRange = Vector4{0, 0, 16, 16};
    panel->set_clipSoftness(Vector2{8, 4});
    UIDrawCall* dc = DrawWholeView(panel);
    const ImageBuffer frame = Render("uikit_soft_clip");
    EXPECT_EQ(NameOf(dc->get_dynamicMaterial()->get_shader()), "Hidden/Unlit/Transparent Colored 1");

    ExpectShare(frame, 0, 0, 1.0f);
    ExpectShare(frame, -7, 5, 1.0f);
    for (int outside : {-32, -17, 16, 31})
    {
        ExpectShare(frame, outside, 0, 0.0f);
        ExpectShare(frame, 0, outside, 0.0f);
    }
    // Over the softness the share rises by 1/8 a unit in x and 1/4 in y from the edge in.
    for (int x = -16; x < -8; ++x)
        ExpectShare(frame, x, 0, (x + 16.5f) / 8.0f);
    for (int y = 12; y < 16; ++y)
        ExpectShare(frame, 0, y, (16.0f - (y + 0.5f)) / 4.0f);
}

TEST_P(ClippedDrawCallsOnMesa, ANestedClippingPanelClipsToBothRectangles)
{
    UIPanel* outer = MakePanel("Outer", UIDrawCallClipping::SoftClip);
    outer->drawCallClipRange = Vector4{0, 0, 16, 16};
    outer->set_clipSoftness(Vector2{0, 0});
    UIPanel* inner = MakePanel("Inner", UIDrawCallClipping::SoftClip, outer, Vector3{16, 8, 0});
    inner->drawCallClipRange = Vector4{0, 0, 16, 16};
    inner->set_clipSoftness(Vector2{0, 0});
    UIDrawCall* dc = DrawWholeView(inner);
    const ImageBuffer frame = Render("uikit_nested_clip");
    EXPECT_EQ(NameOf(dc->get_dynamicMaterial()->get_shader()), "Hidden/Unlit/Transparent Colored 2");

    // Both: x from 0 to 16, y from -8 to 16.
    ExpectShare(frame, 8, 4, 1.0f);
    ExpectShare(frame, 1, -7, 1.0f);
    ExpectShare(frame, 14, 14, 1.0f);
    // Only the outer rectangle, only the inner one, neither.
    ExpectShare(frame, -8, 0, 0.0f);
    ExpectShare(frame, 8, -12, 0.0f);
    ExpectShare(frame, 24, 4, 0.0f);
    ExpectShare(frame, 8, 20, 0.0f);
    ExpectShare(frame, -24, -24, 0.0f);
}

TEST_P(ClippedDrawCallsOnMesa, OverlappingWidgetsOfTwoMaterialsDrawInDepthOrder)
{
    UIPanel* panel = MakePanel("Widgets", UIDrawCallClipping::None);
    OrmelEngine::Material* red = MakeMaterial("Unlit/Transparent Colored");
    red->set_mainTexture(MakeTexture(255, 0, 0));
    OrmelEngine::Material* green = MakeMaterial("Unlit/Transparent Colored");
    green->set_mainTexture(MakeTexture(0, 255, 0));
    // 20 units square each, overlapping from -6 to 6 in x.
    FillingWidget* left = MakeFilling("Left", panel->get_gameObject(), red, 1);
    left->get_transform()->set_localPosition(Vector3{-4, 0, 0});
    left->SetDimensions(20, 20);
    FillingWidget* right = MakeFilling("Right", panel->get_gameObject(), green, 2);
    right->get_transform()->set_localPosition(Vector3{4, 0, 0});
    right->SetDimensions(20, 20);
    ormel::support::RunFrame(0.02);
    ormel::support::RunFrame(0.02);
    ASSERT_EQ(panel->drawCalls->size, 2);

    const auto expectColour = [](const ImageBuffer& frame, int x, int y, int r, int g, const char* what) {
        const uint8_t* pixel = At(frame, x, y);
        EXPECT_NEAR(pixel[0], r, 3) << what << " at " << x << ", " << y;
        EXPECT_NEAR(pixel[1], g, 3) << what << " at " << x << ", " << y;
        EXPECT_NEAR(pixel[2], 0, 3) << what << " at " << x << ", " << y;
    };
    ImageBuffer frame = Render("uikit_depth_order");
    expectColour(frame, 0, 0, 0, 255, "the deeper green one on top");
    expectColour(frame, -10, 0, 255, 0, "red alone");
    expectColour(frame, 10, 0, 0, 255, "green alone");
    ExpectShare(frame, 0, 15, 0.0f);

    left->set_depth(3);
    ormel::support::RunFrame(0.02);
    frame = Render("uikit_depth_swapped");
    expectColour(frame, 0, 0, 255, 0, "red on top once deeper");
    expectColour(frame, 10, 0, 0, 255, "green alone");
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ClippedDrawCallsOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3), DeviceName);
} // namespace uikittest
