// Shadow maps on the OpenGL ES 3 device over Mesa: a cube above a plane under a directional
// light. Rendered alone, the light's map darkens the plane below the cube when the plane is
// drawn with a shader that samples it as lit passes are set up to ("_World2Shadow",
// "_ShadowMapTexture"); through a camera's frame on the forward path, the loop renders the map
// and the plane's base pass reads back darker in the cube's shadow than away from it; frames
// through the render manager after the first take no engine memory. Set
// ORMEL_WRITE_TEST_IMAGES to write the pictures as PNG files.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/ShadowMaps.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "support/EngineAllocationCounter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
const int kSize = 64;

// A vertex program's variant: its keywords (none: "") and the GLSL of both stages.
std::string SubProgram(const std::string& keywords, const std::string& glsl)
{
    const std::string chosen = keywords.empty() ? "" : "Keywords { \"" + keywords + "\" } ";
    return "SubProgram \"gles3 \" { " + chosen + "Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n" + glsl + "\" }";
}

std::string PassOf(const std::string& tags, const std::string& subPrograms)
{
    return "Pass { " + tags + " Program \"vp\" { " + subPrograms +
           " } Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } }";
}

// One colour, grey levels.
std::string FlatGLSL(const char* grey)
{
    return std::string(R"(#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(vec3()") + grey + R"(), 1.0); }
#endif
)";
}

// Grey where lit, dark where the map ("_World2Shadow", "_ShadowMapTexture") says it is in shadow.
const char* const kSamplingGLSL = R"(#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOW;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_SHADOW = _World2Shadow * (_Object2World * _glesVertex); }
#endif
#ifdef FRAGMENT
uniform highp sampler2DShadow _ShadowMapTexture;
in highp vec4 xlv_SHADOW;
out mediump vec4 _glesFragData;
void main() { mediump float lit = texture(_ShadowMapTexture, xlv_SHADOW.xyz - vec3(0.0, 0.0, 0.002)); _glesFragData = vec4(vec3(0.2 + 0.6 * lit), 1.0); }
#endif
)";

// The cube's depth-only caster pass, and for the loop a white base pass.
std::string CasterShader(bool withBase)
{
    return std::string("Shader \"Test/ShadowCaster\" { SubShader { ") +
           (withBase ? "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Color (1, 1, 1, 1) } " : "") +
           PassOf("Tags { \"LightMode\" = \"ShadowCaster\" }", SubProgram("", FlatGLSL("1.0"))) + " } }";
}

// The plane sampling the map; for the loop a base pass whose shadowed variant ("SHADOWS_SCREEN"
// over a native map on this device) samples it and whose unshadowed one is as grey as lit.
std::string ReceiverShader(bool forLoop)
{
    const std::string pass =
        forLoop ? PassOf("Tags { \"LightMode\" = \"ForwardBase\" }",
                         SubProgram("SHADOWS_OFF", FlatGLSL("0.8")) + " " + SubProgram("SHADOWS_SCREEN", kSamplingGLSL))
                : PassOf("", SubProgram("", kSamplingGLSL));
    return "Shader \"Test/ShadowReceiver\" { SubShader { " + pass + " } }";
}

// A box of the half extent around the origin, or a square in the y = 0 plane.
Mesh* MakeMesh(bool box, float half)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    const uint32_t position = 1u << kShaderChannelVertex;
    const int vertices = box ? 8 : 4;
    mesh->ResizeVertices(vertices, position);
    for (int v = 0; v < vertices; ++v)
    {
        const float x = (v & 1) ? half : -half;
        const float other = (v & 2) ? half : -half;
        const float values[4] = {x, box ? ((v & 4) ? half : -half) : 0.0f, other, 0.0f};
        SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, (uint32_t)v, values);
    }
    static const uint16_t boxIndices[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    static const uint16_t squareIndices[6] = {0, 2, 3, 0, 3, 1};
    const uint16_t* indices = box ? boxIndices : squareIndices;
    const int count = box ? 36 : 6;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(indices);
    mesh->GetIndexBuffer().assign(bytes, bytes + count * sizeof(uint16_t));
    SubMesh subMesh;
    subMesh.firstByte = 0;
    subMesh.indexCount = (uint32_t)count;
    subMesh.topology = kPrimitiveTriangles;
    subMesh.firstVertex = 0;
    subMesh.vertexCount = (uint32_t)vertices;
    mesh->GetSubMeshes().assign(1, subMesh);
    mesh->SetChannelsDirty(position, true);
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(half, box ? half : 0.0f, half)));
    return mesh;
}

class ShadowMapOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        CreateTemporaryRenderTexturePool();
        m_Quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        QualitySetting level;
        level.shadows = 1;
        level.shadowDistance = 30.0f;
        level.shadowProjection = 1;
        level.shadowResolution = 3;
        m_Quality->GetLevels() = {level};
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
        m_Ready = true;
    }
    void TearDown() override
    {
        // Set up, whether or not the test then skipped itself.
        if (m_Ready)
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            GetTemporaryRenderTexturePool()->ReleaseAllTempBuffers();
            for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
                if (Object* object = FindObjectByInstanceID(*it))
                    DestroyObjectHighLevel(object);
            SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
            DeleteObject(m_Quality);
        }
        GLESOnMesaTest::TearDown();
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    Ormel::Material* MaterialOf(const char* text)
    {
        Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault)));
        shader->SetScript(text);
        EXPECT_TRUE(shader->IsSupported()) << text;
        return Keep(Ormel::Material::CreateFromShader(shader, 0));
    }
    MeshRenderer* MakeRenderer(const char* name, Mesh* mesh, const Vector3f& position, Ormel::Material* material)
    {
        Ormel::GameObject* gameObject =
            Keep(CreateGameObjectWithComponents(name, "Transform", "MeshFilter", "MeshRenderer", nullptr));
        gameObject->GetTransform()->SetWorldPosition(position);
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>();
        renderer->SetMaterialAt(material->GetInstanceID(), 0);
        return renderer;
    }

    // A unit cube standing over x = -1 and an 8 × 8 plane at y = 0, a shadowed sun shining along
    // sunForward, and a camera 8 above the plane looking down (its up along +z), rendering into
    // a kSize square texture.
    void MakeScene(Ormel::Material* caster, Ormel::Material* receiver, const Vector3f& sunForward)
    {
        MeshRenderer* box = MakeRenderer("Cube", Keep(MakeMesh(true, 0.5f)), Vector3f(-1.0f, 1.5f, 0.0f), caster);
        box->SetCastShadows(true);
        m_Plane = MakeRenderer("Plane", Keep(MakeMesh(false, 4.0f)), Vector3f(0, 0, 0), receiver);
        m_Plane->SetCastShadows(false);

        Ormel::GameObject* sun = Keep(CreateGameObjectWithComponents("Sun", "Transform", "Light", nullptr));
        Quaternionf sunRotation;
        ASSERT_TRUE(LookRotation(Normalize(sunForward), Vector3f(0, 0, 1), sunRotation));
        sun->GetTransform()->SetWorldPositionAndRotation(Vector3f(0, 10, 0), sunRotation);
        m_Light = sun->QueryComponent<Light>();
        m_Light->SetType(Light::kDirectional);
        ShadowSettings shadows;
        shadows.m_Type = 1;
        shadows.m_Bias = 0.05f;
        m_Light->SetShadows(shadows);

        Ormel::GameObject* viewer = Keep(CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr));
        viewer->GetTransform()->SetWorldPositionAndRotation(Vector3f(0, 8, 0),
                                                            Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f));
        m_Camera = viewer->QueryComponent<Camera>();
        m_Target = Keep(static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Target->SetWidth(kSize);
        m_Target->SetHeight(kSize);
        m_Target->SetDepthFormat(2);
        m_Camera->SetTargetBuffers(m_Target);
        m_Camera->SetFov(60.0f);
        m_Camera->SetFar(20.0f);
    }

    // The target's picture, rows from the top, written to the file with ORMEL_WRITE_TEST_IMAGES.
    std::vector<uint8_t> ReadTarget(const char* file)
    {
        RenderTexture::SetActive(m_Target, 0, -1, 0);
        std::vector<uint8_t> bottomUp((size_t)kSize * kSize * 4), pixels(bottomUp.size());
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        for (int y = 0; y < kSize; ++y)
            std::copy_n(&bottomUp[(size_t)(kSize - 1 - y) * kSize * 4], kSize * 4, &pixels[(size_t)y * kSize * 4]);
        if (std::getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
            WriteTestPNG(file, kSize, kSize, pixels.data());
        return pixels;
    }

    // The red of the pixel where the camera sees the point.
    float BrightnessAt(const std::vector<uint8_t>& pixels, const Vector3f& point)
    {
        Vector3f clip;
        PerspectiveMultiplyPoint3(m_Camera->GetWorldToClipMatrix(), point, clip);
        const int x = (int)((clip.x * 0.5f + 0.5f) * kSize);
        const int y = (int)((0.5f - clip.y * 0.5f) * kSize);
        return pixels[((size_t)y * kSize + (size_t)x) * 4];
    }

    MeshRenderer* m_Plane = nullptr;
    Light* m_Light = nullptr;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Target = nullptr;
    bool m_Ready = false;
    QualitySettings* m_Quality = nullptr;
    Object* m_PreviousQuality = nullptr;
    std::vector<InstanceID> m_Made;
};
} // namespace

TEST_P(ShadowMapOnMesa, ACubeShadowsThePlaneBelowIt)
{
    if (!IsGLES30())
        GTEST_SKIP() << "the receiver samples a native shadow map, an OpenGL ES 3 sampler";
    LogRecorder log;
    Ormel::Material* receiver = MaterialOf(ReceiverShader(false).c_str());
    // Straight down: the shadow falls right below the cube.
    MakeScene(MaterialOf(CasterShader(false).c_str()), receiver, Vector3f(0, -1, 0));

    // Renderers join the scene at the renderer update before culling, as in a frame.
    Renderer::UpdateAllRenderers();
    CullResults results;
    m_Camera->Cull(results);
    ASSERT_NE(results.shadowCullData, nullptr);
    ShadowCullData data = *results.shadowCullData;
    ActiveLight active;
    active.light = m_Light;
    active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    const AABB planeBounds = m_Plane->GetUpdatedTransformInfo().worldAABB;
    MinMaxAABB receivers(planeBounds.m_Center - planeBounds.m_Extent - Vector3f(0.01f, 0.01f, 0.01f),
                         planeBounds.m_Center + planeBounds.m_Extent + Vector3f(0.01f, 0.01f, 0.01f));
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(data, active, receivers, matrices);
    ASSERT_NE(map, nullptr) << log.Texts();
    EXPECT_EQ(map->GetColorFormat(), kRTFormatShadowMap);

    // The plane alone from the camera, sampling the map.
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(m_Target, 0, -1, 0);
    device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    device.SetProjectionMatrix(m_Camera->GetProjectionMatrix());
    device.SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    SetShadowSampling(*m_Camera, *m_Light, map, matrices[0], false);
    const VertexChannelMap* channels = receiver->SetPass(0, receiver->GetShader()->GetActiveSubShaderIndex());
    ASSERT_NE(channels, nullptr) << log.Texts();
    device.SetWorldMatrix(m_Plane->GetUpdatedTransformInfo().worldMatrix);
    m_Plane->Render(0, *channels);

    const std::vector<uint8_t> pixels = ReadTarget("shadow_map_mesa.png");
    const float shadowed = BrightnessAt(pixels, Vector3f(-1.0f, 0.0f, 0.0f));
    const float lit = BrightnessAt(pixels, Vector3f(1.5f, 0.0f, 0.0f));
    EXPECT_GT(lit, 100.0f) << "the plane beside the cube is lit";
    EXPECT_LT(shadowed, lit - 60.0f) << "the plane under the cube is in its shadow";
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_P(ShadowMapOnMesa, ThroughTheForwardLoopACubeShadowsThePlaneBesideIt)
{
    if (!IsGLES30())
        GTEST_SKIP() << "the receiver samples a native shadow map, an OpenGL ES 3 sampler";
    LogRecorder log;
    // The sun shines down and towards +x: the shadow covers x from -1 to 0.5 on the plane,
    // partly beside the cube's foot, where the camera above sees it (the cube hides the plane
    // up to about x = -0.6).
    MakeScene(MaterialOf(CasterShader(true).c_str()), MaterialOf(ReceiverShader(true).c_str()),
              Vector3f(0.5f, -1.0f, 0.0f));
    m_Plane->SetReceiveShadows(true);
    m_Camera->SetRenderingPath(Camera::kRenderPathForward);
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));

    // A frame: renderers join the scene, the camera culls (lights included) and renders.
    Renderer::UpdateAllRenderers();
    CullResults results;
    m_Camera->Cull(results);
    ASSERT_EQ(results.activeLights.lights.size(), 1u);
    m_Camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    GetRenderManager().SetCurrentCamera(nullptr);

    const std::vector<uint8_t> pixels = ReadTarget("shadow_forward_loop_mesa.png");
    const float shadowed = BrightnessAt(pixels, Vector3f(0.1f, 0.0f, 0.0f));
    const float lit = BrightnessAt(pixels, Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_GT(lit, 100.0f) << "the plane away from the cube is lit";
    EXPECT_LT(shadowed, lit - 60.0f) << "the plane beside the cube's foot is in its shadow";
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

// Frames through the render manager keep their culling results and working arrays: after the
// first, the same shadowed scene takes nothing from the engine's allocators, and the kept results
// draw the shadow as a fresh culling does.
TEST_P(ShadowMapOnMesa, FramesAfterTheFirstTakeNoEngineMemoryAndStillDrawTheShadow)
{
    if (!IsGLES30())
        GTEST_SKIP() << "the receiver samples a native shadow map, an OpenGL ES 3 sampler";
    LogRecorder log;
    MakeScene(MaterialOf(CasterShader(true).c_str()), MaterialOf(ReceiverShader(true).c_str()),
              Vector3f(0.5f, -1.0f, 0.0f));
    m_Plane->SetReceiveShadows(true);
    m_Camera->SetRenderingPath(Camera::kRenderPathForward);
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    auto frame = [] {
        Renderer::UpdateAllRenderers();
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderCameras();
        GetRenderManager().SetCurrentCamera(nullptr);
    };
    for (int warm = 0; warm < 3; ++warm)
        frame();
    const int64_t engine = EngineAllocationCount();
    frame();
    frame();
    EXPECT_EQ(EngineAllocationCount(), engine);

    const std::vector<uint8_t> pixels = ReadTarget("shadow_kept_results_mesa.png");
    const float shadowed = BrightnessAt(pixels, Vector3f(0.1f, 0.0f, 0.0f));
    const float lit = BrightnessAt(pixels, Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_GT(lit, 100.0f) << "the plane away from the cube is lit";
    EXPECT_LT(shadowed, lit - 60.0f) << "the plane beside the cube's foot is in its shadow";
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ShadowMapOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
