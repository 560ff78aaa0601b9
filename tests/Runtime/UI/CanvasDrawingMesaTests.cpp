// Canvases in the frame, drawn by the OpenGL ES 3 device over Mesa with the built-in "UI/Default"
// shader into a render texture and read back: overlay canvases in sorting order (a later one of
// an equal order after the first), a camera-mode canvas without its camera as an overlay, the
// depth compare the manager sets, and vertices set by the scripts' will-render step drawn in the
// same frame. The frame is written as "canvas_overlay_frame.png" in the working folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasRendering.h"
#include "Runtime/UI/CanvasScripting.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/Runtime/UI/UITestSupport.h"
#include "tools/databuilder/BuiltinShaders.h"

using Ormel::GameObject;

namespace
{
const int kWidth = 160;
const int kHeight = 120;

std::vector<UI::UIVertex> Quad(float x, float y, float width, float height, ColorRGBA32 color)
{
    std::vector<UI::UIVertex> quad(4);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        quad[(size_t)i] = UI::UIVertex{};
        quad[(size_t)i].position = Vector3f(x + corners[i][0] * width, y + corners[i][1] * height, 0.0f);
        quad[(size_t)i].uv0 = Vector2f(corners[i][0], corners[i][1]);
        quad[(size_t)i].color = color;
    }
    return quad;
}

// Sets a quad on its renderer when the manager runs the scripts' will-render step.
class WillRenderScript : public UI::ICanvasScripting
{
public:
    void SendReapplyDrivenProperties(UI::RectTransform&) override {}
    void SendWillRenderCanvases() override
    {
        ++calls;
        if (renderer != nullptr)
        {
            std::vector<UI::UIVertex> quad = Quad(-80, 40, 20, 20, ColorRGBA32(255, 0, 255, 255));
            renderer->SetVertices(quad.data(), 4);
        }
    }
    UI::CanvasRenderer* renderer = nullptr;
    int calls = 0;
};

class CanvasDrawingOnMesa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        m_Choice = apple::GetRenderingAPIChoice();
        apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
        if (!InitializeGfxDevice())
            GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
        UseScreenSize(kWidth, kHeight);
        // The overlays' viewport is the render manager's window.
        if (RenderManager* renderManager = GetRenderManagerPtr())
        {
            m_SavedWindow = renderManager->GetWindowRect();
            renderManager->SetWindowRect(Rectf(0.0f, 0.0f, (float)kWidth, (float)kHeight));
        }
        for (const databuilder::BuiltinShaderText& builtin : databuilder::GetBuiltinShaderTexts())
            if (std::string(builtin.resourceName) == "UI-Default.shader")
                m_Material = Ormel::Material::CreateFromShaderSource(builtin.text, 0);
        ASSERT_NE(m_Material, nullptr);
        // The batches' "_MainTex": a white texture of the test's own.
        m_White = MakeTextureObject<Texture2D>();
        ASSERT_TRUE(m_White->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        std::memset(m_White->GetRawImageData(), 255, (size_t)m_White->GetCompleteImageSize());
        m_White->Apply(false, false);
        m_Target = MakeTextureObject<RenderTexture>(kMemBaseObject);
        m_Target->SetWidth(kWidth);
        m_Target->SetHeight(kHeight);
        m_Target->SetDepthFormat(0);
        m_Target->AfterLoad(kAfterLoadInstantiate);
        ASSERT_TRUE(m_Target->Create());
        RenderTexture::SetActive(m_Target.get(), 0, -1, 0);
    }
    void TearDown() override
    {
        UI::SetCanvasScripting(nullptr);
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->SetWindowRect(m_SavedWindow);
        for (GameObject* made : m_Made)
            DestroyUIObject(made);
        if (m_Material != nullptr)
        {
            InstanceID shader = m_Material->GetShader()->GetInstanceID();
            DestroyObjectHighLevel(m_Material);
            if (Object* alive = PPtrToObject(shader))
                DestroyObjectHighLevel(alive);
        }
        if (IsGfxDevicePresent())
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            m_Target.reset();
            m_White.reset();
            DestroyGfxDevice();
        }
        apple::SetRenderingAPIChoice(m_Choice);
        gGraphicsCaps = m_SavedCaps;
    }

    // A root canvas of the mode and order with one element showing the quad (root space, the
    // origin at the screen's centre).
    UI::CanvasRenderer* MakeCanvas(const char* name, int mode, int order, const std::vector<UI::UIVertex>& quad)
    {
        GameObject* root = MakeUIObject(name, nullptr, {kClassCanvas});
        UI::Canvas* canvas = ComponentOf<UI::Canvas>(root);
        canvas->SetRenderMode(mode);
        canvas->SetSortingOrder(order);
        // Listed again: the mode and order decide its place.
        GetCanvasRenderingManager().RemoveCanvas(*canvas);
        GetCanvasRenderingManager().AddCanvas(*canvas);
        canvas->UpdateRectTransform(false);
        GameObject* element = MakeUIObject("element", root, {kClassCanvasRenderer});
        UI::CanvasRenderer* renderer = ComponentOf<UI::CanvasRenderer>(element);
        if (!quad.empty())
            renderer->SetVertices(quad.data(), (int)quad.size());
        renderer->SetMaterial(m_Material, m_White.get());
        m_Made.push_back(root);
        return renderer;
    }

    // Cleared to dark grey, the frame's canvas steps, read back with rows from the top.
    std::vector<uint8_t> DrawFrame(const char* file)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kWidth / 2, kHeight / 2);
        device.Clear(kGfxClearAll, ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f), 1.0f, 0);
        CanvasManager& manager = GetCanvasRenderingManager();
        manager.UpdateRectTransforms();
        manager.RunBeforeRenderHooks();
        manager.SubmitWorldCanvases();
        manager.SubmitCameraCanvases();
        EXPECT_EQ(UI::GetCanvasZTestMode(), 4.0f);
        manager.DrawOverlayCanvases();
        EXPECT_EQ(UI::GetCanvasZTestMode(), 8.0f);
        ImageBuffer frame(kWidth, kHeight, kTexFormatRGBA32);
        EXPECT_TRUE(device.ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
        EXPECT_TRUE(EncodePNGToFile(frame, file));
        std::vector<uint8_t> rows((size_t)kWidth * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&rows[(size_t)y * kWidth * 4], frame.RowPointer(kHeight - 1 - y), (size_t)kWidth * 4);
        return rows;
    }
    // The pixel at (x, y) from the screen's top left.
    static std::vector<int> At(const std::vector<uint8_t>& rows, int x, int y)
    {
        const uint8_t* p = &rows[((size_t)y * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }

    ConsoleCapture m_Console;
    GraphicsCaps m_SavedCaps;
    Rectf m_SavedWindow;
    int m_Choice = 0;
    ObjectHandle<RenderTexture> m_Target;
    ObjectHandle<Texture2D> m_White;
    Ormel::Material* m_Material = nullptr;
    std::vector<GameObject*> m_Made;
};
} // namespace

TEST_F(CanvasDrawingOnMesa, OverlaysDrawInSortingOrderAfterTheCamerasSteps)
{
    // Root space: x from -80 to 80, y from -60 to 60 (up).
    MakeCanvas("five", UI::kCanvasScreenSpaceOverlay, 5, Quad(-40, -20, 40, 40, ColorRGBA32(255, 0, 0, 255)));
    MakeCanvas("minus one", UI::kCanvasScreenSpaceOverlay, -1, Quad(-20, -20, 40, 40, ColorRGBA32(0, 255, 0, 255)));
    MakeCanvas("later five", UI::kCanvasScreenSpaceOverlay, 5, Quad(-10, -50, 40, 40, ColorRGBA32(0, 0, 255, 255)));
    // A camera-mode canvas without a camera is drawn as an overlay.
    MakeCanvas("no camera", UI::kCanvasScreenSpaceCamera, 0, Quad(50, 30, 20, 20, ColorRGBA32(255, 255, 0, 255)));
    WillRenderScript script;
    script.renderer = MakeCanvas("scripted", UI::kCanvasScreenSpaceOverlay, 9, {});
    UI::SetCanvasScripting(&script);

    std::vector<uint8_t> frame = DrawFrame("canvas_overlay_frame.png");
    EXPECT_EQ(script.calls, 1);
    // Screen (x, y from the top) = (80 + root x, 60 - root y).
    EXPECT_EQ(At(frame, 80 - 30, 60 - 0), (std::vector<int>{255, 0, 0})) << "red only";
    EXPECT_EQ(At(frame, 80 - 10, 60 - 0), (std::vector<int>{255, 0, 0})) << "red over the green of -1";
    EXPECT_EQ(At(frame, 80 - 5, 60 + 15), (std::vector<int>{0, 0, 255})) << "the later 5 over the first";
    EXPECT_EQ(At(frame, 80 + 10, 60 - 10), (std::vector<int>{0, 255, 0})) << "green where only it lies";
    EXPECT_EQ(At(frame, 80 + 60, 60 - 40), (std::vector<int>{255, 255, 0})) << "camera mode without camera";
    EXPECT_EQ(At(frame, 80 - 70, 60 - 50), (std::vector<int>{255, 0, 255})) << "set while the scripts rebuild";
    EXPECT_EQ(At(frame, 2, 118), (std::vector<int>{26, 26, 26})) << "the clear";
}

TEST_F(CanvasDrawingOnMesa, ACameraDrawsItsCanvasWithEachBatchsTextureAsTheOverlayDoes)
{
    // A glyph's texture in small: the left texel clear, the right one opaque white, under a white
    // quad; drawn as a filled box, the texture would be lost.
    ObjectHandle<Texture2D> glyph = MakeTextureObject<Texture2D>();
    ASSERT_TRUE(glyph->InitTexture(2, 1, kTexFormatRGBA32, 0, 1));
    uint8_t* texels = glyph->GetRawImageData();
    std::memset(texels, 0, 8);
    std::memset(texels + 4, 255, 4);
    glyph->Apply(false, false);
    // Uploaded last, the white texture is the one left bound: a pass that was not handed the
    // batch's texture would sample it and draw the filled box.
    m_White->Apply(false, false);

    GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
    m_Made.push_back(viewer);
    Camera* camera = viewer->QueryComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetRenderingPath(Camera::kRenderPathForward);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f));
    camera->SetTargetBuffers(m_Target.get());
    // Root space as the overlays': x from -80 to 80, y from -60 to 60 (up).
    UI::CanvasRenderer* element =
        MakeCanvas("camera text", UI::kCanvasScreenSpaceCamera, 0, Quad(-40, -20, 80, 40, ColorRGBA32(255, 255, 255, 255)));
    UI::Canvas* canvas = ComponentOf<UI::Canvas>(element->GetGameObject()->GetTransform()->GetParent()->GetGameObject());
    canvas->SetCamera(camera);
    canvas->UpdateRectTransform(false);
    element->SetMaterial(m_Material, glyph.get());

    CanvasManager& manager = GetCanvasRenderingManager();
    manager.UpdateRectTransforms();
    manager.RunBeforeRenderHooks();
    manager.SubmitCameraCanvases();
    CullResults results;
    camera->Cull(results);
    camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    ImageBuffer frame(kWidth, kHeight, kTexFormatRGBA32);
    RenderTexture::SetActive(m_Target.get(), 0, -1, 0);
    ASSERT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_TRUE(EncodePNGToFile(frame, "canvas_camera_frame.png"));
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p = frame.RowPointer(kHeight - 1 - yFromTop) + (size_t)x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Screen (x, y from the top) = (80 + root x, 60 - root y); the quad's quarters sample the
    // texels' middles.
    auto near = [](const std::vector<int>& pixel, int value) {
        return std::abs(pixel[0] - value) <= 8 && std::abs(pixel[1] - value) <= 8 && std::abs(pixel[2] - value) <= 8;
    };
    EXPECT_PRED2(near, at(80 - 20, 60), 26) << "the clear texel shows the camera's clear";
    EXPECT_PRED2(near, at(80 + 20, 60), 255) << "the opaque texel";
    EXPECT_PRED2(near, at(4, 4), 26) << "outside the quad";
}
