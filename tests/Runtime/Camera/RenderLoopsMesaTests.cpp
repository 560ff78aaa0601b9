// The forward and vertex-lit loops drawing the demo's lit cube on both OpenGL ES devices over
// Mesa: a cube turned 45 degrees shows two faces, the directional light shines on the right
// one, and a point light beside the left one adds to it (an additive pass on the forward
// path, a fixed-function light on the vertex-lit path). The pictures read back are compared
// face by face.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the pictures as PNG files.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tools/databuilder/LitScene.h"

namespace
{
const int kSize = 64;

struct Rgb
{
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class LitCubeOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        m_Mesh = databuilder::MakeLitCubeMesh();
        ASSERT_NE(m_Mesh, nullptr);
        m_Material = Ormel::Material::CreateFromShaderSource(databuilder::LitShaderText(), 0);
        ASSERT_NE(m_Material, nullptr);

        Ormel::GameObject* cube = Make("Cube", "MeshFilter", "MeshRenderer");
        cube->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0, 0.785398f, 0)));
        cube->QueryComponent<MeshFilter>()->SetSharedMesh(m_Mesh->GetInstanceID());
        MeshRenderer* renderer = cube->QueryComponent<MeshRenderer>();
        renderer->SetMaterialAt(m_Material->GetInstanceID(), 0);
        VisibleNode& node = m_Results.nodes.emplace_back();
        node.renderer = renderer;
        node.transformInfo = renderer->GetUpdatedTransformInfo();
        node.renderLoopData = 0;

        // The sun shines from the right and a little from the front; the lamp stands by the
        // left face.
        AddLight("Sun", Light::kDirectional, Vector3f(0, 0, 0), Vector3f(-1, 0, 0.3f));
        AddLight("Lamp", Light::kPoint, Vector3f(-1.3f, 0, -0.9f), Vector3f(0, 0, 1));
        m_Lights.hasMainLight = true;
        m_Results.perObjectLightOffsets.push_back(0);
        m_Results.perObjectLightOffsets.push_back(0);

        // The camera 3 units in front of the cube, looking along z, with a camera's view: the
        // engine's left-handed world seen down the view space's -z.
        Matrix4x4SetScale(m_Loop.worldToCamera, Vector3f(1, 1, -1));
        m_Loop.worldToCamera.Get(2, 3) = -3.0f;
        m_Loop.cullResults = &m_Results;
        m_Loop.renderRect[2] = m_Loop.renderRect[3] = (float)kSize;
        BuildRenderObjects(m_Loop, m_Results);
    }
    void TearDown() override
    {
        m_Loop.cullResults = nullptr;
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectHighLevel(*it);
        if (m_Material != nullptr)
        {
            Shader* shader = m_Material->GetShader();
            DestroyObjectHighLevel(m_Material);
            DestroyObjectHighLevel(shader);
        }
        if (m_Mesh != nullptr)
            DestroyObjectHighLevel(m_Mesh);
        GLESOnMesaTest::TearDown();
    }

    Ormel::GameObject* Make(const char* name, const char* first = nullptr, const char* second = nullptr)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", first, second, nullptr);
        m_Made.push_back(gameObject);
        return gameObject;
    }
    void AddLight(const char* name, int type, const Vector3f& position, const Vector3f& forward)
    {
        Ormel::GameObject* gameObject = Make(name, "Light");
        Quaternionf rotation;
        ASSERT_TRUE(LookRotation(forward, Vector3f(0, 1, 0), rotation));
        gameObject->GetTransform()->SetWorldPosition(position);
        gameObject->GetTransform()->SetWorldRotation(rotation);
        Light* light = gameObject->QueryComponent<Light>();
        light->SetType(type);
        light->SetRange(4.0f);
        light->SetRenderMode(Light::kRenderImportant);
        ActiveLight& active = m_Lights.lights.emplace_back();
        active.light = light;
        active.lightType = type;
        active.lightRenderMode = Light::kRenderImportant;
        active.cullingMask = light->GetCullingMask();
        active.isOnScreen = true;
        active.boundingBox = AABB(position, Vector3f(4, 4, 4));
        active.screenRect = Rectf(0, 0, 1, 1);
        (type == Light::kDirectional ? m_Lights.numDirLights : m_Lights.numPointLights) += 1;
    }

    // Draws the opaque half with the sun alone or with the lamp too, and reads the picture
    // back, rows from the top.
    std::vector<uint8_t> Draw(bool forward, bool withLamp, const std::string& name)
    {
        m_Results.perObjectLightIndices.clear();
        m_Results.perObjectLightIndices.push_back(0);
        if (withLamp)
            m_Results.perObjectLightIndices.push_back(1);
        m_Results.perObjectLightOffsets[1] = (uint32_t)m_Results.perObjectLightIndices.size();

        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        device.DisableScissor();
        Matrix4x4f projection;
        Matrix4x4SetPerspective(projection, 60.0f, 1.0f, 0.3f, 100.0f);
        device.SetProjectionMatrix(projection);
        device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0.25f, 1), 1.0f, 0);
        if (forward)
            DoForwardShaderRenderLoop(m_Loop, m_Loop.opaqueObjects, true, false, nullptr, m_Lights, false, false);
        else
            DoVertexLitRenderLoop(m_Loop, m_Loop.opaqueObjects, true, m_Lights, false, false);

        std::vector<uint8_t> bottomUp((size_t)kSize * kSize * 4), pixels(bottomUp.size());
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        for (int y = 0; y < kSize; ++y)
            std::copy_n(&bottomUp[(size_t)(kSize - 1 - y) * kSize * 4], kSize * 4, &pixels[(size_t)y * kSize * 4]);
        if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
            EncodePNGToFile(ImageDescription(kSize, kSize, kSize * 4, kTexFormatRGBA32, pixels.data()),
                            std::string(folder) + "/lit_cube_" + name + (IsGLES30() ? "_gles30" : "_gles20") + ".png");
        return pixels;
    }
    static Rgb At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = &pixels[((size_t)y * kSize + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }

    Mesh* m_Mesh = nullptr;
    Ormel::Material* m_Material = nullptr;
    std::vector<Ormel::GameObject*> m_Made;
    CullResults m_Results;
    ActiveLights m_Lights{kMemTempAlloc};
    RenderLoop m_Loop{nullptr};
};

TEST_P(LitCubeOnMesa, TheLitFaceIsBrighterAndTheLampAddsToTheOther)
{
    // The middles of the two faces seen, and a corner of the picture behind the cube.
    const int leftX = kSize / 2 - 7, rightX = kSize / 2 + 7, y = kSize / 2, corner = 2;
    for (bool forward : {true, false})
    {
        const std::string path = forward ? "forward" : "vertex_lit";
        SCOPED_TRACE(path);
        const std::vector<uint8_t> sun = Draw(forward, false, path + "_sun");
        const std::vector<uint8_t> both = Draw(forward, true, path + "_sun_and_lamp");
        EXPECT_GT(At(sun, rightX, y).Sum(), At(sun, leftX, y).Sum() + 150) << "the face towards the sun";
        EXPECT_GT(At(both, leftX, y).Sum(), At(sun, leftX, y).Sum() + 60) << "the lamp lights the left face";
        EXPECT_EQ(At(both, corner, corner).Sum(), 64) << "the clear colour beside the cube";
        EXPECT_EQ(At(sun, corner, corner).Sum(), 64);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, LitCubeOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace
