// The skybox on the recording device: its projection with the far plane at infinity, the cube
// drawn face by face for a six-pass material or whole with direction coordinates otherwise,
// and which material a camera draws.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// The number of passes selects the drawing path in DrawSkybox: this one-pass shader gets the whole
// cube in immediate mode, while the six-pass one below gets one dynamic chunk per face.
const char kOnePass[] = R"(Shader "Test/SkyOne" { SubShader { Pass { } } })";
const char kSixPasses[] =
    R"(Shader "Test/SkySix" { SubShader { Pass { } Pass { } Pass { } Pass { } Pass { } Pass { } } })";

class Skyboxes : public CameraScene
{
protected:
    // Creating from source yields a shader as well as a material, so both are given to Track.
    Ormel::Material* MakeMaterial(const char* text)
    {
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        Track(material->GetShader());
        Track(material);
        return material;
    }

    // Takes a point on the view axis at depth z through the projection's z and w rows; x and y
    // stay 0 because the callers only compare z / w. The w row uses just Get(3, 2), so w is -z
    // when that entry is -1.
    static Vector4f Project(const Matrix4x4f& projection, float z)
    {
        return Vector4f(0.0f, 0.0f, projection.Get(2, 2) * z + projection.Get(2, 3), projection.Get(3, 2) * z);
    }
};

TEST_F(Skyboxes, ProjectionPutsTheNearPlaneAtAHundredthAndTheFarPlaneAtInfinity)
{
    Camera* camera = MakeCamera("Cam");
    // The 0.003 expected below is a hundredth of this near distance, whereas the far distance of
    // 1000 enters none of the expected values.
    camera->SetNear(0.3f);
    camera->SetFar(1000.0f);
    // Both camera modes must give the same depth terms and a w that grows with distance; only the
    // x and y scale differs.
    for (bool orthographic : {false, true})
    {
        camera->SetOrthographic(orthographic);
        const Matrix4x4f projection = CalculateSkyboxProjection(*camera);
        // Falling short of -1 by a millionth keeps distant depth below 1. At z = -1e7, clip z is
        // about 9999990 and w is 1e7, giving about 0.999999. At z = -0.003, clip z is 0.002999997
        // - 0.005999997 = -0.003 and w is 0.003, giving -1.
        EXPECT_FLOAT_EQ(projection.Get(2, 2), -0.999999f);
        EXPECT_FLOAT_EQ(projection.Get(3, 2), -1.0f);
        EXPECT_FLOAT_EQ(projection.Get(2, 3), -1.999999f * 0.003f);
        if (orthographic)
            EXPECT_EQ(projection.Get(0, 0), 1.0f) << "unit x and y scale";
        else
            EXPECT_FLOAT_EQ(projection.Get(0, 0), camera->GetProjectionMatrix().Get(0, 0));
        // Depth -1 at 0.003 in front, below 1 however far away.
        const Vector4f nearPoint = Project(projection, -0.003f);
        EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
        const Vector4f farPoint = Project(projection, -1.0e7f);
        EXPECT_LT(farPoint.z / farPoint.w, 1.0f);
    }
}

TEST_F(Skyboxes, SixPassesDrawAFacePerPassAndOnePassTheWholeCubeWithDirections)
{
    Camera* camera = MakeCamera("Cam");
    camera->SetFar(1000.0f);
    Device().SetViewMatrix(camera->GetWorldToCameraMatrix());
    Matrix4x4f before;
    // Copied by value before drawing, so that the comparison after the draw has a snapshot that
    // later device changes cannot touch.
    std::memcpy(before.m_Data, Device().GetProjectionMatrix(), sizeof(before.m_Data));

    // Emptying the recording first makes the counts and the indices below refer to this draw
    // alone.
    Device().GetCalls().Clear();
    DrawSkybox(MakeMaterial(kSixPasses), *camera);
    std::vector<GfxCall> faces = Device().GetCalls().Calls("DynamicVBO::ReleaseChunk");
    // Fatal on failure, because the loop below indexes six entries.
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 6);
    for (int face = 0; face < 6; ++face)
    {
        // Each vertex takes five floats, x, y, z, u, v, so vertex v starts at v * 5. The expected
        // table runs face by face: face 2, vertex 3 is entry 11.
        const std::vector<float> values = faces[(size_t)face].Floats(2);
        ASSERT_EQ(values.size(), 20u) << "four vertices of position and (u, v)";
        for (int v = 0; v < 4; ++v)
        {
            const SkyboxVertex& expected = kSkyboxVertices[face * 4 + v];
            EXPECT_EQ(values[(size_t)v * 5 + 0], expected.x);
            EXPECT_EQ(values[(size_t)v * 5 + 2], expected.z);
            EXPECT_EQ(values[(size_t)v * 5 + 3], expected.u) << face << " " << v;
            EXPECT_EQ(values[(size_t)v * 5 + 4], expected.v);
        }
        // Offsets 3, 8, 13 and 18 are the four u values; two corners at 0 and two at 1 add up to
        // 2.
        EXPECT_EQ(values[3] + values[8] + values[13] + values[18], 2.0f) << "u spans 0 to 1";
    }
    // Index 0 is the first world matrix set since the recording was cleared. With a far plane of
    // 1000, its scale is 10 * 1000 = 10000.
    const Matrix4x4f world = Device().GetCalls().Calls("SetWorldMatrix")[0].Matrix(0);
    EXPECT_EQ(world.Get(0, 0), 10000.0f) << "half size ten times the far plane";
    EXPECT_EQ(world.Get(2, 2), 10000.0f);
    Matrix4x4f after;
    std::memcpy(after.m_Data, Device().GetProjectionMatrix(), sizeof(after.m_Data));
    EXPECT_EQ(std::memcmp(before.m_Data, after.m_Data, sizeof(after.m_Data)), 0) << "the matrices come back";

    Device().GetCalls().Clear();
    DrawSkybox(MakeMaterial(kOnePass), *camera);
    EXPECT_EQ(Device().GetCalls().Count("ImmediateBegin"), 1);
    std::vector<GfxCall> vertices = Device().GetCalls().Calls("ImmediateVertex");
    std::vector<GfxCall> coordinates = Device().GetCalls().Calls("ImmediateTexCoordAll");
    // Six faces of four vertices, with one texture coordinate recorded for each vertex.
    ASSERT_EQ(vertices.size(), 24u);
    ASSERT_EQ(coordinates.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
    {
        EXPECT_EQ(vertices[i].Float(0), kSkyboxVertices[i].x);
        EXPECT_EQ(vertices[i].Float(1), kSkyboxVertices[i].y);
        EXPECT_EQ(coordinates[i].Float(2), kSkyboxVertices[i].z) << "the direction is the coordinate";
    }

    Device().GetCalls().Clear();
    // A null material is accepted and must leave the recording empty, without even a matrix
    // change.
    DrawSkybox(nullptr, *camera);
    EXPECT_TRUE(Device().GetCalls().Empty());
}

TEST_F(Skyboxes, AnEnabledComponentWithAMaterialWinsOverTheRenderSettings)
{
    RenderSettings* settings = InstallManager<RenderSettings>(kRenderSettingsSlot, kClassRenderSettings);
    Ormel::Material* scene = MakeMaterial(kOnePass);
    Ormel::Material* own = MakeMaterial(kSixPasses);
    // The settings refer to the material by instance ID, and this one is the fallback in each case
    // below where the component supplies none.
    settings->SetSkyboxMaterialID(scene->GetInstanceID());
    Camera* camera = MakeCamera("Cam");
    EXPECT_EQ(camera->GetSkyboxMaterial(), scene) << "no component";

    std::string error;
    // The result may be null, with the reason in error, so it is checked before the first use.
    auto* skybox = static_cast<Skybox*>(AddComponentByClassName(*camera->GetGameObject(), "Skybox", error));
    ASSERT_NE(skybox, nullptr) << error;
    EXPECT_EQ(camera->GetSkyboxMaterial(), scene) << "no material";
    skybox->SetMaterial(own);
    EXPECT_EQ(camera->GetSkyboxMaterial(), own);
    skybox->SetEnabled(false);
    EXPECT_EQ(camera->GetSkyboxMaterial(), scene) << "disabled";
    skybox->SetEnabled(true);
    // A third material, distinct from both others, is destroyed while the enabled component still
    // refers to it. The lookup must then fall back to the scene's material instead of returning
    // null.
    Ormel::Material* gone = MakeMaterial(kOnePass);
    skybox->SetMaterial(gone);
    DestroyObjectHighLevel(gone);
    EXPECT_EQ(camera->GetSkyboxMaterial(), scene) << "a reference that does not resolve";

    // Only clear flags 1 draw the skybox.
    skybox->SetMaterial(own);
    // The value is compared as a whole, not as a bit mask: 3 has the lowest bit set and still
    // draws nothing. Counting chunks works here because the component's material has six passes.
    for (uint32_t flags : {1u, 2u, 3u, 4u})
    {
        camera->SetClearFlags(flags);
        Device().GetCalls().Clear();
        camera->RenderSkybox();
        EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), flags == 1 ? 6 : 0) << flags;
    }
    // Undoes the InstallManager call above, so the settings do not stay in the slot for later
    // tests.
    RemoveManager(kRenderSettingsSlot);
}

TEST_F(Skyboxes, TheStoredFormCarriesTheBehaviourFieldsThenTheMaterial)
{
    Ormel::Material* material = MakeMaterial(kOnePass);
    auto* skybox = static_cast<Skybox*>(CreateObjectOfClass(Skybox::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(skybox);
    skybox->SetMaterial(material);
    TypeTree tree;
    BuildTypeTreeOfObject(*skybox, tree, 0);
    EXPECT_EQ(tree.m_Type, "Skybox");
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    // Order matters as well as names and types, since the vectors are compared element by element.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8",
                                                "m_CustomSkybox:PPtr<Material>"}));

    auto* copy = static_cast<Skybox*>(CreateObjectOfClass(Skybox::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(copy);
    ByteBuffer stored = WriteStream(*skybox);
    // Reading must consume exactly the bytes written; a different count would mean that the
    // writing and reading sides disagree on the layout.
    EXPECT_EQ(ReadStream(*copy, stored), stored.size());
    // The reference is stored, not the material's contents, so the copy resolves to the very same
    // object.
    EXPECT_EQ(copy->GetMaterial(), material);
}
} // namespace
