// Cameras rendering into one render texture on both OpenGL ES devices over Mesa: a first
// camera clears it red; a second draws a green quad over its left half and, by its clear
// flags, keeps the red (3), clears to blue (2), or draws its skybox behind the quad (1), a cube
// ten times as large as the far plane that its projection still shows whole.
//
// A solid-colour camera whose script filter blits through an inverting material leaves the
// inverted colour. The data builder's depth, depth-normals and pre-pass shaders build and run
// on both devices.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write each frame as a PNG file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/Camera/InvertShaderText.h"
#include "tests/Runtime/Camera/SolidShaderText.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tools/databuilder/BuiltinShaders.h"

namespace
{
// Size of the target, the window and each frame read back. The aspect of 4:3 with an orthographic
// size of 1 shows x from about -1.33 to 1.33.
const int kWidth = 64;
const int kHeight = 48;

// A quad from x -10 to 0 at z 5, drawn with the device's immediate mode.
class LeftQuadRenderer : public BaseRenderer
{
public:
    LeftQuadRenderer(Ormel::Material* material) : BaseRenderer(kRendererMesh), m_Material(material) {}
    void Render(int, const VertexChannelMap&) override
    {
        GfxDevice& device = GetGfxDevice();
        // The corners reach 10 units out, far beyond the view's half height of 1, so the quad
        // fills the left half to its edges and stops exactly at x 0, the middle of the frame.
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateVertex(-10.0f, -10.0f, 5.0f);
        device.ImmediateVertex(0.0f, -10.0f, 5.0f);
        device.ImmediateVertex(0.0f, 10.0f, 5.0f);
        device.ImmediateVertex(-10.0f, 10.0f, 5.0f);
        device.ImmediateEnd();
    }
    // Nothing to compute: the test writes the transform into the visible node by hand.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Ormel::Material> GetMaterial(int) const override { return PPtr<Ormel::Material>(m_Material); }

private:
    // Not owned; the fixture destroys it in TearDown, after the renderer, a local of the test, is
    // gone.
    Ormel::Material* m_Material;
};

// Sets up a screen, a window and one shared render target, and keeps the identifiers of what the
// tests make so that TearDown can destroy it. Tests call Render with results built by hand, then
// ReadTarget.
class CamerasOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        // The base may skip the test, and then there is nothing to set up here. Skipping inside
        // SetUp of the base does not leave this function, so it has to be asked for.
        if (IsSkipped())
            return;
        // The screen manager outlives a test, so it is made just once and its size is set anew
        // each time.
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kWidth, kHeight);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)kWidth, (float)kHeight));
        m_Target = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject,
                                                                   kCreateObjectDefault));
        m_Target->Reset();
        m_Target->SetWidth(kWidth);
        m_Target->SetHeight(kHeight);
        m_Target->AfterLoad(kAfterLoadDefault);
        ASSERT_TRUE(m_Target->Create());
    }
    void TearDown() override
    {
        // Without a device, as after a skip, there is nothing to release through it.
        if (IsGfxDevicePresent())
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            // Destroys in reverse order of making, so a material goes before the shader it uses.
            // Looking up by identifier passes over objects that the test has already destroyed.
            for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
                if (Object* object = FindObjectByInstanceID(*it))
                    DestroyObjectHighLevel(object);
            if (m_Target != nullptr)
                DestroyObjectHighLevel(m_Target);
            // Clears the manager's current camera, as the cameras made by the test no longer
            // exist.
            GetRenderManager().SetCurrentCamera(nullptr);
        }
        // Last, because the destruction above still needs what the base class set up.
        GLESOnMesaTest::TearDown();
    }

    // Makes an orthographic, forward-path camera that draws into m_Target. The game object is
    // recorded, not the camera, since destroying the object takes its components along.
    Camera* MakeCamera(const char* name, uint32_t clearFlags, const ColorRGBAf& background)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        std::string error;
        auto* camera = static_cast<Camera*>(AddComponentByClassName(*gameObject, "Camera", error));
        EXPECT_NE(camera, nullptr) << error;
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetRenderingPath(Camera::kRenderPathForward);
        camera->SetClearFlags(clearFlags);
        camera->SetBackgroundColor(background);
        camera->SetTargetBuffers(m_Target);
        return camera;
    }

    Ormel::Material* MakeMaterial(const std::string& text)
    {
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        // The shader is recorded before its material, which makes the reverse walk in TearDown
        // destroy the material first.
        m_Made.push_back(material->GetShader()->GetInstanceID());
        m_Made.push_back(material->GetInstanceID());
        return material;
    }

    // Renders without culling: the results are declared valid and given the forward path by hand,
    // so the camera draws exactly the nodes the test put in, or none.
    static void Render(Camera& camera, CullResults& results)
    {
        results.isValid = true;
        results.sceneCullParameters.renderPath = Camera::kRenderPathForward;
        camera.Render(results, Camera::kRenderFlagSetRenderTarget);
    }

    ImageBuffer ReadTarget(const std::string& name)
    {
        // A camera may leave another target active, and the readback takes the active one.
        RenderTexture::SetActive(m_Target, 0, -1, 0);
        ImageBuffer frame(kWidth, kHeight, kTexFormatRGBA32);
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
        if (const char* folder = getenv("ORMEL_WRITE_TEST_IMAGES"))
        {
            EXPECT_TRUE(EncodePNGToFile(frame, std::string(folder) + "/" + name + ".png"));
        }
        return frame;
    }

    // A member, so it exists before SetUp runs and also captures messages from there.
    ConsoleCapture m_Console;
    RenderTexture* m_Target = nullptr;
    // Identifiers instead of pointers, because a test may destroy an object before TearDown gets
    // to it.
    std::vector<InstanceID> m_Made;
};

// Compares red, green and blue with a tolerance of 2 for rounding; alpha is left out.
void ExpectPixel(const ImageBuffer& frame, int x, int y, const uint8_t (&rgb)[3], const char* where)
{
    const uint8_t* pixel = frame.RowPointer(y) + x * 4;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(pixel[channel], rgb[channel], 2) << where << " channel " << channel;
}
} // namespace

// Each case renders the first camera, which clears to red, and then a second one that draws the
// quad. The left half must be green each time, and the right half shows what the second camera's
// clear flags did.
TEST_P(CamerasOnMesa, ASecondCameraKeepsClearsOrDrawsItsSkyboxBehindWhatTheFirstLeft)
{
    Ormel::Material* green = MakeMaterial(SolidShader("Test/Green", "vec4(0.0, 1.0, 0.0, 1.0)"));
    Ormel::Material* sky = MakeMaterial(SolidShader("Test/Sky", "vec4(0.0, 1.0, 1.0, 1.0)"));
    Camera* first = MakeCamera("First", Camera::kSolidColor, ColorRGBAf(1, 0, 0, 1));
    LeftQuadRenderer quad(green);

    struct Case
    {
        uint32_t clearFlags;
        // The colour expected where the quad does not reach: the first camera's red, the second's
        // blue background or the sky's cyan.
        uint8_t right[3];
        const char* name;
    };
    const Case cases[] = {
        {Camera::kDepthOnly, {255, 0, 0}, "camera_depth_only"},
        {Camera::kSolidColor, {0, 0, 255}, "camera_solid_colour"},
        {Camera::kSkybox, {0, 255, 255}, "camera_skybox"},
    };
    for (const Case& c : cases)
    {
        Camera* second = MakeCamera("Second", c.clearFlags, ColorRGBAf(0, 0, 1, 1));
        // A far plane this distant makes the skybox cube very large, so the skybox case also shows
        // that it is not clipped away.
        second->SetFar(1000.0f);
        std::string error;
        auto* skybox = static_cast<Skybox*>(AddComponentByClassName(*second->GetGameObject(), "Skybox", error));
        ASSERT_NE(skybox, nullptr) << error;
        // The skybox is set in all three cases, so the first two also prove that it stays out of
        // the picture unless the clear flags ask for it.
        skybox->SetMaterial(sky);

        // No nodes: the first camera just clears the target.
        CullResults nothing;
        Render(*first, nothing);
        CullResults seen;
        // Stands in for what culling would have written: an identity transform, bounds around the
        // quad and the renderer. The quad is a local declared before the loop, so it outlives the
        // node.
        VisibleNode& node = seen.nodes.emplace_back();
        node.transformInfo = TransformInfo{};
        Matrix4x4SetIdentity(node.transformInfo.worldMatrix);
        node.transformInfo.worldAABB = AABB(Vector3f(-5, 0, 5), Vector3f(5, 10, 0));
        node.transformInfo.invScale = 1.0f;
        node.renderer = &quad;
        node.renderLoopData = 0;
        node.lodFade = 0.0f;
        Render(*second, seen);

        const ImageBuffer frame = ReadTarget(std::string(c.name) + (IsGLES30() ? "_gles30" : "_gles20"));
        const uint8_t quadGreen[3] = {0, 255, 0};
        // Checks (16, 24) inside the quad, then (48, 24) and the corner (63, 47) outside it. The
        // corner shows that the clear or the skybox reaches the edge of the frame.
        ExpectPixel(frame, kWidth / 4, kHeight / 2, quadGreen, c.name);
        ExpectPixel(frame, 3 * kWidth / 4, kHeight / 2, c.right, c.name);
        ExpectPixel(frame, kWidth - 1, kHeight - 1, c.right, c.name);
        // Gone before the next case makes its own second camera. Its identifier stays in m_Made,
        // where TearDown finds no object for it.
        DestroyObjectHighLevel(second->GetGameObject());
    }
}

// The filter is a plain function and gets no material passed in, so the material travels in this
// static. It must be set before the camera renders and is cleared at the end of the test.
Ormel::Material* s_Inverting = nullptr;

// A script's "OnRenderImage" as the chain calls it: the source through the inverting material.
void InvertingFilter(Ormel::Component*, RenderTexture* source, RenderTexture* destination)
{
    BlitWithMaterial(source, destination, s_Inverting, -1, true);
}

TEST_P(CamerasOnMesa, ASolidColourCameraWithAnInvertingFilterLeavesTheInvertedColour)
{
    // Remembers whether a pool was there before, so that the test destroys only a pool it brought
    // about itself.
    const bool hadPool = GetTemporaryRenderTexturePool() != nullptr;
    CreateTemporaryRenderTexturePool();
    s_Inverting = MakeMaterial(kInvertText);
    Camera* camera = MakeCamera("Filtered", Camera::kSolidColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    // RemoveImageFilter is later given an equal ImageFilter built afresh, so the same camera,
    // function and flags have to be named in both places.
    camera->AddImageFilter(ImageFilter{camera, InvertingFilter, false, false});

    CullResults nothing;
    Render(*camera, nothing);
    const ImageBuffer frame = ReadTarget(std::string("camera_inverted") + (IsGLES30() ? "_gles30" : "_gles20"));
    // 1 - 0.2 = 0.8 gives 204, 1 - 0.4 = 0.6 gives 153, and 1 - 0.6 = 0.4 gives 102.
    const uint8_t inverted[3] = {204, 153, 102};
    ExpectPixel(frame, 1, 1, inverted, "corner");
    ExpectPixel(frame, kWidth / 2, kHeight / 2, inverted, "centre");

    // Without the filter the camera leaves its own colour.
    camera->RemoveImageFilter(ImageFilter{camera, InvertingFilter, false, false});
    Render(*camera, nothing);
    // The background itself in bytes: 0.2, 0.4 and 0.6 times 255. The same camera is rendered
    // again, so this also shows that removing the filter took effect.
    const uint8_t plain[3] = {51, 102, 153};
    ExpectPixel(ReadTarget("camera_plain"), kWidth / 2, kHeight / 2, plain, "unfiltered");
    s_Inverting = nullptr;
    if (!hadPool)
    {
        // The temporary buffers are released before the pool that holds them is destroyed.
        GetTemporaryRenderTexturePool()->ReleaseAllTempBuffers();
        DestroyTemporaryRenderTexturePool();
    }
}

// Every variant of each pass compiles and links here, or the shader is not supported.
TEST_P(CamerasOnMesa, TheBuiltInDepthAndPrePassShadersRunOnTheDevice)
{
    const std::set<std::string> names = {"Camera-DepthTexture.shader", "Camera-DepthNormalTexture.shader",
                                         "Internal-PrePassLighting.shader", "Internal-PrePassCollectShadows.shader",
                                         "Internal-CombineDepthNormals.shader"};
    // Counts the shaders really met. Without the comparison at the end, a renamed or absent shader
    // would be skipped and the test would still pass.
    int found = 0;
    for (const databuilder::BuiltinShaderText& text : databuilder::GetBuiltinShaderTexts())
    {
        const std::string name = text.resourceName;
        if (names.count(name) == 0)
            continue;
        ++found;
        Ormel::Material* material = MakeMaterial(text.text);
        Shader* shader = material->GetShader();
        EXPECT_TRUE(shader->IsSupported()) << name << m_Console.GetText();
        // Asserted because the loop below goes through this pointer.
        ASSERT_NE(shader->GetActiveSubShader(), nullptr) << name;
        for (int pass = 0; pass < shader->GetActiveSubShader()->GetPassCount(); ++pass)
            EXPECT_FALSE(shader->GetActiveSubShader()->GetPass(pass)->GetState().HasInvalidProgram()) << name;
        // A shader that still has the default runtime shader did not get one built from its own
        // text.
        EXPECT_NE(shader->GetRuntimeShader(), Shader::GetDefaultRuntimeShader()) << name;
    }
    EXPECT_EQ(found, (int)names.size());
}

INSTANTIATE_TEST_SUITE_P(BothDevices, CamerasOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
