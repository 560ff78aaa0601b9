// A shadow map rendered on the OpenGL ES 3 device over Mesa: a cube above a plane under a
// directional light shining straight down casts into the light's map, and the plane, drawn from
// a camera above with a shader that samples the map as lit passes are set up to sample it
// ("_World2Shadow", "_ShadowMapTexture"), reads back darker under the cube than beside it. Set
// ORMEL_WRITE_TEST_IMAGES to write the picture as a PNG file.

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
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
const int kSize = 64;

// Depth only: the caster pass of the cube.
const char* const kCasterShader = R"(Shader "Test/ShadowCaster" {
SubShader { Pass { Tags { "LightMode" = "ShadowCaster" }
Program "vp" { SubProgram "gles3 " { Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(1.0); }
#endif
" } }
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
} } })";

// The plane: grey where lit, dark where the map says it is in shadow.
const char* const kReceiverShader = R"(Shader "Test/ShadowReceiver" {
SubShader { Pass {
Program "vp" { SubProgram "gles3 " { Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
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
" } }
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
} } })";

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
    }
    void TearDown() override
    {
        if (!IsSkipped())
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

    QualitySettings* m_Quality = nullptr;
    Object* m_PreviousQuality = nullptr;
    std::vector<InstanceID> m_Made;
};

float Brightness(const std::vector<uint8_t>& pixels, int x, int y)
{
    return pixels[((size_t)y * kSize + (size_t)x) * 4];
}
} // namespace

TEST_P(ShadowMapOnMesa, ACubeShadowsThePlaneBelowIt)
{
    if (!IsGLES30())
        GTEST_SKIP() << "the receiver samples a native shadow map, an OpenGL ES 3 sampler";
    LogRecorder log;
    Ormel::Material* caster = MaterialOf(kCasterShader);
    Ormel::Material* receiver = MaterialOf(kReceiverShader);
    Mesh* cube = Keep(MakeMesh(true, 0.5f));
    Mesh* square = Keep(MakeMesh(false, 4.0f));
    MeshRenderer* box = MakeRenderer("Cube", cube, Vector3f(-1.0f, 1.5f, 0.0f), caster);
    box->SetCastShadows(true);
    MeshRenderer* plane = MakeRenderer("Plane", square, Vector3f(0, 0, 0), receiver);
    plane->SetCastShadows(false);

    Ormel::GameObject* sun = Keep(CreateGameObjectWithComponents("Sun", "Transform", "Light", nullptr));
    // Straight down: the light's forward axis (z) along -y.
    sun->GetTransform()->SetWorldPositionAndRotation(Vector3f(0, 10, 0),
                                                     Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f));
    Light* light = sun->QueryComponent<Light>();
    light->SetType(Light::kDirectional);
    ShadowSettings shadows;
    shadows.m_Type = 1;
    shadows.m_Bias = 0.05f;
    light->SetShadows(shadows);

    Ormel::GameObject* viewer = Keep(CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr));
    viewer->GetTransform()->SetWorldPositionAndRotation(Vector3f(0, 8, 0),
                                                        Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f));
    Camera* camera = viewer->QueryComponent<Camera>();
    RenderTexture* target = Keep(static_cast<RenderTexture*>(
        CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
    target->SetWidth(kSize);
    target->SetHeight(kSize);
    target->SetDepthFormat(2);
    camera->SetTargetBuffers(target);
    camera->SetFov(60.0f);
    camera->SetFar(20.0f);

    CullResults results;
    camera->Cull(results);
    ASSERT_NE(results.shadowCullData, nullptr);
    ShadowCullData data = *results.shadowCullData;
    ActiveLight active;
    active.light = light;
    active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    const AABB planeBounds = plane->GetUpdatedTransformInfo().worldAABB;
    MinMaxAABB receivers(planeBounds.m_Center - planeBounds.m_Extent - Vector3f(0.01f, 0.01f, 0.01f),
                         planeBounds.m_Center + planeBounds.m_Extent + Vector3f(0.01f, 0.01f, 0.01f));
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(data, active, receivers, matrices);
    ASSERT_NE(map, nullptr) << log.Texts();
    EXPECT_EQ(map->GetColorFormat(), kRTFormatShadowMap);

    // The plane from the camera, sampling the map.
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(target, 0, -1, 0);
    device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    device.SetProjectionMatrix(camera->GetProjectionMatrix());
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    SetShadowSampling(*camera, *light, map, matrices[0], false);
    const VertexChannelMap* channels = receiver->SetPass(0, receiver->GetShader()->GetActiveSubShaderIndex());
    ASSERT_NE(channels, nullptr) << log.Texts();
    const TransformInfo& info = plane->GetUpdatedTransformInfo();
    device.SetWorldMatrix(info.worldMatrix);
    plane->Render(0, *channels);

    std::vector<uint8_t> bottomUp((size_t)kSize * kSize * 4), pixels(bottomUp.size());
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int y = 0; y < kSize; ++y)
        std::copy_n(&bottomUp[(size_t)(kSize - 1 - y) * kSize * 4], kSize * 4, &pixels[(size_t)y * kSize * 4]);
    if (std::getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
        WriteTestPNG("shadow_map_mesa.png", kSize, kSize, pixels.data());

    // The cube stands over x = -1 (left of the centre, as the camera looks down with its up
    // along +z); its shadow falls straight below it.
    int shadowX = -1, shadowY = -1, litX = -1, litY = -1;
    const Matrix4x4f& worldToClip = camera->GetWorldToClipMatrix();
    auto pixelOf = [&](const Vector3f& point, int& x, int& y) {
        Vector3f clip;
        PerspectiveMultiplyPoint3(worldToClip, point, clip);
        x = (int)((clip.x * 0.5f + 0.5f) * kSize);
        y = (int)((0.5f - clip.y * 0.5f) * kSize);
    };
    pixelOf(Vector3f(-1.0f, 0.0f, 0.0f), shadowX, shadowY);
    pixelOf(Vector3f(1.5f, 0.0f, 0.0f), litX, litY);
    const float shadowed = Brightness(pixels, shadowX, shadowY);
    const float lit = Brightness(pixels, litX, litY);
    EXPECT_GT(lit, 100.0f) << "the plane beside the cube is lit";
    EXPECT_LT(shadowed, lit - 60.0f) << "the plane under the cube is in its shadow";
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ShadowMapOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
