// Static meshes combined per material at the start of their scene: a renderer with more
// materials than its mesh has sub-meshes, disabled renderers and empty filters left alone, the
// combined mesh on the object itself for one material and on children for more, zeros for a
// part's missing channels, and normals under a non-uniform scale.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/framework/CombineChildren.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frameworktest
{
namespace combinechildrentest
{
using OrmelEngine::Vector3;

class CombineTest : public TouchTest
{
protected:
    // A native mesh: a triangle (0,0,0) (1,0,0) (0,1,0) per sub-mesh over four vertices, with
    // normals along +z and white colours unless left out.
    OrmelEngine::Mesh* MakeMesh(int subMeshes, bool normals = true, bool colours = true)
    {
        auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(mesh->GetInstanceID());
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        const Vector3f up[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        const ColorRGBAf white[4] = {ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1),
                                     ColorRGBAf(1, 1, 1, 1)};
        mesh->SetVertices(positions, 4);
        if (normals)
            mesh->SetNormals(up, 4);
        if (colours)
            mesh->SetColors(white, 4);
        mesh->SetSubMeshCount(subMeshes, false);
        const uint32_t first[3] = {0, 1, 2}, second[3] = {1, 3, 2};
        for (int s = 0; s < subMeshes; ++s)
            EXPECT_TRUE(mesh->SetTriangles(s == 0 ? first : second, 3, s, kPrimitiveTriangles, 0));
        return static_cast<OrmelEngine::Mesh*>(ScriptObjectFor(mesh));
    }
    OrmelEngine::Material* MakeMaterial()
    {
        auto* material =
            static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(material->GetInstanceID());
        return static_cast<OrmelEngine::Material*>(ScriptObjectFor(material));
    }
    // A drawn part under the parent, inactive until the scene starts.
    OrmelEngine::GameObject* Part(Ormel::GameObject* parent, Vector3f at, OrmelEngine::Mesh* mesh,
                                  std::vector<OrmelEngine::Material*> materials)
    {
        Ormel::GameObject* part = Make("Part", at, {kClassMeshFilter, kClassMeshRenderer});
        part->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
        OrmelEngine::GameObject* script = Script(part);
        script->GetComponent<OrmelEngine::MeshFilter>()->set_sharedMesh(mesh);
        auto* list = brevix::NewArray<OrmelEngine::Material*>(static_cast<int32_t>(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            (*list)[static_cast<int32_t>(i)] = materials[i];
        script->GetComponent<OrmelEngine::Renderer>()->set_sharedMaterials(list);
        return script;
    }
    Game::CombineChildren* Combiner(Ormel::GameObject* root)
    {
        auto* combiner = AddScript<Game::CombineChildren>(root);
        ormel::support::RunFrame(0.02);
        return combiner;
    }

    // Materials without a shader report the missing error shader of a process without data.
    LogRecorder m_Log;
};

TEST_F(CombineTest, ThreeMaterialsOnTwoSubMeshesMakeThreeChildrenEachWithTheWholeMesh)
{
    Ormel::GameObject* root = Make("Props", Vector3f(0, 0, 0));
    OrmelEngine::Mesh* mesh = MakeMesh(2);
    OrmelEngine::Material *a = MakeMaterial(), *b = MakeMaterial(), *c = MakeMaterial();
    OrmelEngine::GameObject* part = Part(root, Vector3f(2, 0, 0), mesh, {a, b, c});
    OrmelEngine::GameObject* off = Part(root, Vector3f(5, 0, 0), mesh, {a});
    off->GetComponent<OrmelEngine::Renderer>()->set_enabled(false);
    OrmelEngine::GameObject* empty = Part(root, Vector3f(6, 0, 0), nullptr, {a});
    Combiner(root);
    EXPECT_FALSE(part->GetComponent<OrmelEngine::Renderer>()->get_enabled());
    EXPECT_TRUE(empty->GetComponent<OrmelEngine::Renderer>()->get_enabled()) << "a filter without mesh is left alone";
    OrmelEngine::Transform* rootTransform = Script(root)->get_transform();
    ASSERT_EQ(rootTransform->get_childCount(), 6) << "three parts and three combined children";
    int combined = 0;
    for (int32_t i = 0; i < rootTransform->get_childCount(); ++i)
    {
        OrmelEngine::GameObject* child = rootTransform->GetChild(i)->get_gameObject();
        if (V(child->get_name()) != u"Combined mesh")
            continue;
        ++combined;
        OrmelEngine::Mesh* made = child->GetComponent<OrmelEngine::MeshFilter>()->get_sharedMesh();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(V(made->get_name()), u"Combined Mesh");
        EXPECT_EQ(made->get_vertexCount(), 4) << "the whole mesh in each, the disabled part's not";
        brevix::Array<int32_t>* triangles = made->get_triangles();
        ASSERT_EQ(triangles->Count(), 3);
        OrmelEngine::Material* drawn = child->GetComponent<OrmelEngine::Renderer>()->get_sharedMaterial();
        // The first material takes sub-mesh 0, the second and third sub-mesh 1.
        EXPECT_EQ((*triangles)[0], drawn == a ? 0 : 1);
        EXPECT_EQ(made->get_vertices()->operator[](0).x, 2.0f) << "moved into the combiner's space";
    }
    EXPECT_EQ(combined, 3);
}

TEST_F(CombineTest, OneMaterialGoesOnTheCombinerAndMissingChannelsAreZeros)
{
    Ormel::GameObject* root = Make("Props", Vector3f(0, 0, 0), {kClassMeshFilter});
    OrmelEngine::Material* a = MakeMaterial();
    Part(root, Vector3f(0, 0, 0), MakeMesh(1), {a});
    Part(root, Vector3f(0, 2, 0), MakeMesh(1, false, false), {a});
    Combiner(root);
    OrmelEngine::Mesh* made = Script(root)->GetComponent<OrmelEngine::MeshFilter>()->get_sharedMesh();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_vertexCount(), 8);
    EXPECT_TRUE(Script(root)->GetComponent<OrmelEngine::Renderer>()->get_enabled());
    EXPECT_EQ(Script(root)->GetComponent<OrmelEngine::Renderer>()->get_sharedMaterial(), a);
    brevix::Array<Vector3>* normals = made->get_normals();
    brevix::Array<OrmelEngine::Color>* colours = made->get_colors();
    ASSERT_EQ(normals->Count(), 8);
    EXPECT_EQ((*normals)[0].z, 1.0f);
    EXPECT_EQ((*normals)[5].z, 0.0f) << "the second part has no normals";
    EXPECT_EQ((*colours)[5].a, 0.0f);
    brevix::Array<int32_t>* triangles = made->get_triangles();
    ASSERT_EQ(triangles->Count(), 6);
    EXPECT_EQ((*triangles)[3], 4) << "the second part's indices follow its vertices";
}

TEST_F(CombineTest, NormalsFollowTheInverseTransposeAndStayUnitLength)
{
    Ormel::GameObject* root = Make("Props", Vector3f(0, 0, 0), {kClassMeshFilter});
    OrmelEngine::Material* a = MakeMaterial();
    OrmelEngine::Mesh* mesh = MakeMesh(1);
    // A normal along (1, 1, 0) under a scale of 2 in x.
    auto* slanted = brevix::NewArray<Vector3>(4);
    for (int i = 0; i < 4; ++i)
        (*slanted)[i] = Vector3{0.70710678f, 0.70710678f, 0.0f};
    mesh->set_normals(slanted);
    OrmelEngine::GameObject* part = Part(root, Vector3f(0, 0, 0), mesh, {a});
    part->get_transform()->set_localScale(Vector3{2, 1, 1});
    Combiner(root);
    OrmelEngine::Mesh* made = Script(root)->GetComponent<OrmelEngine::MeshFilter>()->get_sharedMesh();
    ASSERT_NE(made, nullptr);
    Vector3 n = (*made->get_normals())[1];
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-5f);
    // The inverse transpose halves x: (0.5, 1, 0) normalised.
    EXPECT_NEAR(n.x, 0.4472136f, 1e-5f);
    EXPECT_NEAR(n.y, 0.8944272f, 1e-5f);
    EXPECT_EQ((*made->get_vertices())[1].x, 2.0f) << "positions follow the matrix itself";
}
} // namespace combinechildrentest
} // namespace frameworktest
