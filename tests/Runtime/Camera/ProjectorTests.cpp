// Projectors: their planes and sizes kept usable, their stored form with the former field names,
// the render queue they join, and the matrices that map the world into their texture space.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/Projector.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Camera/StoredObjectFile.h"

// Checks projectors from four sides: their settings, their stored form, their place among the
// renderables and what they draw. The settings tests create bare objects and delete them at the
// end. The scene tests share a fixture that attaches a projector to a tracked game object and
// looks up its queue in the render manager. The last test bypasses culling and hands the projector
// visible nodes built around a renderer that logs its draws.
TEST(ProjectorSettings, PlanesStayApartAndSizesAwayFromZero)
{
    struct Case
    {
        bool orthographic;
        float nearClip, farClip, fieldOfView;
        // Clip planes must differ by at least 0.01. In perspective, near is raised to 0.01 first
        // and far is then measured from it, so 0.005 and 0.01 become 0.01 and 0.02. An
        // orthographic far plane may lie behind the near one and keeps its side: 4.995 against 5
        // becomes 4.99. Sizes too close to zero move to 1e-8 with their sign kept.
        float expectedNear, expectedFar, expectedFieldOfView;
    } cases[] = {
        {false, 0.005f, 0.01f, 60.0f, 0.01f, 0.02f, 60.0f},
        {false, 2.0f, 1.0f, 0.0f, 2.0f, 2.01f, 1e-8f},
        {false, 1.0f, 50.0f, -1e-9f, 1.0f, 50.0f, -1e-8f},
        {true, 5.0f, 5.001f, 30.0f, 5.0f, 5.01f, 30.0f},
        {true, 5.0f, 4.995f, 30.0f, 5.0f, 4.99f, 30.0f},
        {true, -3.0f, -10.0f, 30.0f, -3.0f, -10.0f, 30.0f},
    };
    Projector* projector =
        static_cast<Projector*>(CreateObjectOfClass(kClassProjector, 0, kMemBaseObject, kCreateObjectDefault));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.orthographic << " " << c.nearClip << " " << c.farClip);
        projector->SetOrthographic(c.orthographic);
        projector->SetNear(c.nearClip);
        projector->SetFar(c.farClip);
        projector->SetFieldOfView(c.fieldOfView);
        projector->SetOrthographicSize(0.0f);
        // All values are set before this call, because the far plane's limit depends on both the
        // near plane and the projection type.
        projector->CheckConsistency();
        EXPECT_FLOAT_EQ(projector->GetNear(), c.expectedNear);
        EXPECT_FLOAT_EQ(projector->GetFar(), c.expectedFar);
        // These are compared exactly, as a limit of 1e-8 is assigned and not computed; the planes
        // are sums and need a tolerance.
        EXPECT_EQ(projector->GetFieldOfView(), c.expectedFieldOfView);
        EXPECT_EQ(projector->GetOrthographicSize(), 1e-8f);
    }
    DeleteObject(projector);
}

TEST(ProjectorSettings, TheStoredFormLoadsUnderTheFormerOrthographicNamesToo)
{
    for (const char* name : {"m_Orthographic", "m_OrthographicSize"})
    {
        // Looks up the renames recorded for the class under the current field name. A null here
        // would mean that no former name is known, so the test stops before reading through the
        // pointer.
        const FormerFieldNames* former = FindFormerFieldNames("Projector", name);
        ASSERT_NE(former, nullptr) << name;
        EXPECT_EQ(former->count(std::string(name) == "m_Orthographic" ? "m_IsOrthoGraphic" : "m_OrthoGraphicSize"), 1u);
    }
    StoredProjectorValues values;
    values.orthographic = 1;
    values.orthographicSize = 3.5f;
    // Sets layers 4 and 5, a value that differs from both an empty and a full mask, so a field
    // that was skipped on loading would show.
    values.ignoreLayers = 0x30u;
    Projector* read = ReadStoredObjectOf<Projector>(kClassProjector, StoredProjector(values));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetOrthographic());
    EXPECT_EQ(read->GetOrthographicSize(), 3.5f);
    EXPECT_EQ(read->GetIgnoreLayers(), 0x30u);
    // The object read back belongs to the test, which has no fixture to track it.
    DeleteObject(read);
}

// Adds projectors to the camera scene. Their game objects are tracked, so tests just disable a
// projector when it should stop taking part.
class ProjectorScene : public CameraScene
{
protected:
    Projector* MakeProjector(Ormel::Material* material)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Projector", "Transform", nullptr);
        Track(gameObject);
        std::string error;
        auto* projector = static_cast<Projector*>(AddComponentByClassName(*gameObject, "Projector", error));
        EXPECT_NE(projector, nullptr) << error;
        if (projector != nullptr && material != nullptr)
        {
            // The component is switched off while its material changes and on again afterwards, so
            // that it registers with the queue of the new material. Without a material it stays as
            // it was created. The result is null when the component could not be added, so callers
            // check it.
            projector->SetEnabled(false);
            projector->SetMaterial(material);
            projector->SetEnabled(true);
        }
        return projector;
    }
    // Searches the manager's renderables, which are keyed by queue, and returns -1 for a projector
    // that is not registered.
    int QueueOf(const Projector* projector)
    {
        int queue = -1;
        for (const auto& [key, renderable] : Manager().GetRenderables())
            if (renderable == projector)
                queue = key;
        return queue;
    }
};

TEST_F(ProjectorScene, TheGeometryQueueOrNoMaterialRegistersAfterOpaqueGeometry)
{
    Ormel::Material* material =
        Ormel::Material::CreateFromShaderSource(R"(Shader "Test/Projected" { SubShader { Pass { } } })", 0);
    Track(material->GetShader());
    Track(material);
    struct Case
    {
        int materialQueue; // -1 for no material
        // Only the geometry queue itself, 2000, or a missing material is moved to 2501. A material
        // that asks for 2450 keeps it, although that also comes before 2501.
        int expected;
    } cases[] = {{-1, 2501}, {2000, 2501}, {3000, 3000}, {2450, 2450}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.materialQueue);
        if (c.materialQueue >= 0)
            material->SetCustomRenderQueue(c.materialQueue);
        Projector* projector = MakeProjector(c.materialQueue >= 0 ? material : nullptr);
        ASSERT_NE(projector, nullptr);
        EXPECT_EQ(QueueOf(projector), c.expected);
        // Disabling also keeps this projector out of the later rounds, where the shared material
        // takes another queue.
        projector->SetEnabled(false);
        EXPECT_EQ(QueueOf(projector), -1) << "leaves the renderables when disabled";
    }
}

TEST_F(ProjectorScene, APointOnTheAxisMapsToTheCentreAndItsShareOfTheDepthRange)
{
    struct Case
    {
        bool orthographic;
        float distance;
    } cases[] = {{false, 1.0f}, {false, 37.5f}, {true, 12.0f}};
    Projector* projector = MakeProjector(nullptr);
    ASSERT_NE(projector, nullptr);
    Transform* transform = projector->GetGameObject()->GetTransform();
    transform->SetWorldPosition(Vector3f(3.0f, -2.0f, 1.0f));
    projector->SetNear(0.5f);
    projector->SetFar(50.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        projector->SetOrthographic(c.orthographic);
        ProjectorMatrices matrices;
        projector->CalculateMatrices(matrices);
        // The offset runs along the projector's own forward axis from its position, so the
        // expected values depend on the distance alone.
        const Vector3f point = Vector3f(3.0f, -2.0f, 1.0f) + transform->TransformDirection(Vector3f(0, 0, c.distance));
        const Vector4f uv = MultiplyPoint4(matrices.projector, point);
        // The projector matrix is a perspective one in two cases, so x and y must be divided by w
        // before they can be read as texture coordinates; 0.5 is the middle of the texture.
        EXPECT_NEAR(uv.x / uv.w, 0.5f, 1e-5f);
        EXPECT_NEAR(uv.y / uv.w, 0.5f, 1e-5f);
        // Distance is a share of the far plane, and clip a share of the range between the planes.
        // At 37.5 they are 37.5 / 50 = 0.75 and 37 / 49.5, about 0.747. At 1 the clip value is 0.5
        // / 49.5, about 0.01.
        EXPECT_NEAR(MultiplyPoint4(matrices.distance, point).x, c.distance / 50.0f, 1e-5f);
        EXPECT_NEAR(MultiplyPoint4(matrices.clip, point).x, (c.distance - 0.5f) / 49.5f, 1e-5f);
        const Vector4f clip = MultiplyPoint4(matrices.worldToClip, point);
        EXPECT_LT(std::fabs(clip.z / clip.w), 1.0f) << "inside the culling frustum";
    }
}

namespace
{
// Records the sub-meshes drawn, as "<name> <subset>".
class LayeredSlotsRenderer : public BaseRenderer
{
public:
    // Keeps a reference to the caller's log, so several renderers can write to one list in drawing
    // order. The log has to outlive them.
    LayeredSlotsRenderer(std::string name, std::vector<Ormel::Material*> materials, int layer,
                         std::vector<std::string>& log)
        : BaseRenderer(kRendererMesh), m_Name(std::move(name)), m_Materials(std::move(materials)), m_Layer(layer),
          m_Log(log)
    {
    }
    void Render(int subset, const VertexChannelMap&) override { m_Log.push_back(m_Name + " " + std::to_string(subset)); }
    // Left empty because the test writes the transform into the visible nodes itself.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    // The index must be below GetMaterialCount, as it is not checked here.
    PPtr<Ormel::Material> GetMaterial(int index) const override { return PPtr<Ormel::Material>(m_Materials[index]); }

private:
    std::string m_Name;
    std::vector<Ormel::Material*> m_Materials;
    int m_Layer;
    std::vector<std::string>& m_Log;
};
} // namespace

TEST_F(ProjectorScene, EachPassDrawsTheRenderersInItsFrustumSkippingSlotsThatIgnoreProjectors)
{
    auto make = [this](const char* text) {
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        Track(material->GetShader());
        Track(material);
        return material;
    };
    // Two passes in the projected material make the expected list repeat, which shows that every
    // pass goes through the renderers anew.
    Ormel::Material* projected = make(R"(Shader "Test/Projected" { SubShader { Pass { } Pass { } } })");
    Ormel::Material* plain = make(R"(Shader "Test/Plain" { SubShader { Pass { } } })");
    Ormel::Material* ignoring =
        make(R"(Shader "Test/Ignoring" { SubShader { Tags { "IgnoreProjector" = "True" } Pass { } } })");
    Camera* camera = MakeCamera("Eye");
    Manager().SetCurrentCamera(camera);
    Projector* projector = MakeProjector(projected);
    ASSERT_NE(projector, nullptr);
    projector->SetIgnoreLayers(1u << 3);

    std::vector<std::string> log;
    // The middle slot's shader opts out of projectors, so slots 0 and 2 are expected without 1.
    // The other two renderers have a plain material, so only their position or layer can keep them
    // out.
    LayeredSlotsRenderer floor("floor", {plain, ignoring, plain}, 0, log);
    LayeredSlotsRenderer behind("behind", {plain}, 0, log);
    LayeredSlotsRenderer ignored("ignored", {plain}, 3, log);
    CullResults results;
    auto add = [&results](BaseRenderer& renderer, const Vector3f& center) {
        VisibleNode& node = results.nodes.emplace_back();
        node.transformInfo = TransformInfo{};
        Matrix4x4SetIdentity(node.transformInfo.worldMatrix);
        node.transformInfo.worldAABB = AABB(center, Vector3f(1, 1, 1));
        node.transformInfo.invScale = 1.0f;
        node.renderer = &renderer;
        node.renderLoopData = 0;
    };
    add(floor, Vector3f(0, 0, 10));
    add(behind, Vector3f(0, 0, -10));
    // Placed exactly where the floor is, so its absence from the log can come only from layer 3
    // being ignored.
    add(ignored, Vector3f(0, 0, 10));

    projector->RenderRenderable(results);
    // The order shows passes on the outside and slots on the inside: both floor slots for the
    // first pass, then both again for the second.
    EXPECT_EQ(log, (std::vector<std::string>{"floor 0", "floor 2", "floor 0", "floor 2"}));

    log.clear();
    results.shaderReplace = plain->GetShader();
    projector->RenderRenderable(results);
    EXPECT_TRUE(log.empty()) << "nothing under a replacement shader";
    // The replacement shader is removed before the last check, otherwise the empty log would prove
    // nothing about the culling mask. The mask ~1 then hides layer 0 from the camera.
    results.shaderReplace = nullptr;
    camera->SetCullingMask(~1u);
    projector->RenderRenderable(results);
    EXPECT_TRUE(log.empty()) << "nothing for a camera that does not see the projector's layer";
}
