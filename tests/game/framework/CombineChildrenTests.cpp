// Static meshes combined per material at the start of their scene: a renderer with more
// materials than its mesh has sub-meshes, disabled renderers and empty filters left alone, the
// combined mesh on the object itself for one material and on children for more, zeros for a
// part's missing channels, normals under a non-uniform scale, and the combined channels equal
// bit for bit to the matrix products of each vertex, however many vertices a part has.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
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
#include "tests/game/framework/FrameworkTestSupport.h"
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
// Parts of no vertices, or of more than a mesh holds, make no part-wise mesh: the combined
// mesh answers as its setters do (empty, or refused as too large with nothing laid out).
TEST_F(CombineTest, NoVerticesOrMoreThanAMeshHoldsLeaveTheCombinedMeshEmpty)
{
    auto line = [](int32_t count) {
        auto* mesh = brevix::New<OrmelEngine::Mesh>();
        mesh->ctor();
        auto* positions = brevix::NewArray<Vector3>(count);
        for (int32_t v = 0; v < count; ++v)
            (*positions)[v] = Vector3{static_cast<float>(v), 0.0f, 0.0f};
        mesh->set_vertices(positions);
        return mesh;
    };
    struct Case
    {
        const char* name;
        std::vector<int32_t> counts;
        bool tooLarge;
    } cases[] = {
        {"an empty mesh and a missing one", {0, -1}, false},
        {"two halves of more than 65,535", {40000, 40000}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* combines = brevix::NewArray<Game::MeshInstance>(static_cast<int32_t>(c.counts.size()));
        for (size_t i = 0; i < c.counts.size(); ++i)
            (*combines)[static_cast<int32_t>(i)] = Game::MeshInstance{
                c.counts[i] < 0 ? nullptr : line(c.counts[i]), 0, OrmelEngine::Matrix4x4::get_identity()};
        LogRecorder log;
        OrmelEngine::Mesh* combined = Game::MeshCombineUtility::Combine(combines, false);
        ASSERT_NE(combined, nullptr);
        EXPECT_EQ(combined->get_vertexCount(), 0);
        EXPECT_EQ(log.Texts().find("Mesh.vertices is too large") != std::string::npos, c.tooLarge) << log.Texts();
        OrmelEngine::Object::DestroyImmediate(combined);
        for (const Game::MeshInstance& part : *combines)
            if (part.mesh != nullptr)
                OrmelEngine::Object::DestroyImmediate(part.mesh);
    }
}

// Four vertices a step with the rest one by one, channel by channel (the first three parts,
// without texture coordinates) or in one pass over the part's vertex block (the last two, the
// first and third again with every channel): each must give each vertex exactly what the
// matrix's own products and Vector3.normalized give it, zero and not-a-number directions too.
TEST_F(CombineTest, CombinedChannelsAreTheMatrixProductsOfEachVertexBitForBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto made = [](int32_t count, float seed, bool odd) {
        auto* mesh = brevix::New<OrmelEngine::Mesh>();
        mesh->ctor();
        auto* positions = brevix::NewArray<Vector3>(count);
        auto* normals = brevix::NewArray<Vector3>(count);
        auto* tangents = brevix::NewArray<OrmelEngine::Vector4>(count);
        for (int32_t v = 0; v < count; ++v)
        {
            const float f = seed + 0.37f * static_cast<float>(v);
            (*positions)[v] = Vector3{f, -2.5f * f + 1.0f, 0.125f * f * f};
            (*normals)[v] = Vector3{std::sin(f), std::cos(f), 0.3f * f};
            (*tangents)[v] = OrmelEngine::Vector4{std::cos(f), 0.5f, -std::sin(f), v % 2 == 0 ? 1.0f : -1.0f};
        }
        if (odd)
        {
            (*normals)[1] = Vector3{0.0f, 0.0f, 0.0f};
            (*normals)[2] = Vector3{1e-7f, 0.0f, 0.0f};
            (*tangents)[3] = OrmelEngine::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        }
        mesh->set_vertices(positions);
        mesh->set_normals(normals);
        mesh->set_tangents(tangents);
        return mesh;
    };
    // 23 vertices (five steps of four and three alone), one alone, and 13; then the first and
    // the last again.
    constexpr int kParts = 5;
    OrmelEngine::Mesh* parts[kParts] = {made(23, 0.5f, true), made(1, -3.0f, false), made(13, 2.0f, true),
                                        made(23, 0.5f, true), made(13, 2.0f, true)};
    // A nan normal on a readable mesh is stored as given.
    for (int i : {2, 4})
    {
        auto* withNan = parts[i]->get_normals();
        (*withNan)[5] = Vector3{nan, 0.0f, 1.0f};
        parts[i]->set_normals(withNan);
    }
    // Colours set as bytes on the first part, as floats (clamped, rounded, not a number) on the
    // last; the middle one has none.
    auto* bytes = brevix::NewArray<OrmelEngine::Color32>(23);
    for (int32_t v = 0; v < 23; ++v)
        (*bytes)[v] = OrmelEngine::Color32{static_cast<uint8_t>(11 * v), static_cast<uint8_t>(255 - v),
                                           static_cast<uint8_t>(v * v), static_cast<uint8_t>(128 + v)};
    parts[0]->set_colors32(bytes);
    parts[3]->set_colors32(bytes);
    auto* floats = brevix::NewArray<OrmelEngine::Color>(13);
    for (int32_t v = 0; v < 13; ++v)
        (*floats)[v] = OrmelEngine::Color{0.1f * static_cast<float>(v), 1.5f - 0.2f * static_cast<float>(v),
                                          v == 4 ? nan : 0.5f / 255.0f, -0.25f};
    parts[2]->set_colors(floats);
    parts[4]->set_colors(floats);
    // Texture coordinates on the last two, so that those go in one pass.
    for (int i : {3, 4})
    {
        const int32_t count = parts[i]->get_vertexCount();
        auto* uv = brevix::NewArray<OrmelEngine::Vector2>(count);
        auto* uv2 = brevix::NewArray<OrmelEngine::Vector2>(count);
        for (int32_t v = 0; v < count; ++v)
        {
            (*uv)[v] = OrmelEngine::Vector2{0.1f * static_cast<float>(v), -1.0f - static_cast<float>(i)};
            (*uv2)[v] = OrmelEngine::Vector2{static_cast<float>(i), 3.0f * static_cast<float>(v)};
        }
        parts[i]->set_uv(uv);
        parts[i]->set_uv2(uv2);
    }
    OrmelEngine::Matrix4x4 projective = OrmelEngine::Matrix4x4::get_identity();
    projective.m01 = 0.75f;
    projective.m30 = 0.1f;
    projective.m33 = 2.0f;
    const OrmelEngine::Matrix4x4 moves[kParts] = {
        OrmelEngine::Matrix4x4::TRS(Vector3{1, 2, 3}, OrmelEngine::Quaternion::Euler(30.0f, 45.0f, 10.0f),
                                    Vector3{2.0f, 0.5f, 1.0f}),
        OrmelEngine::Matrix4x4::TRS(Vector3{-4, 0, 0}, OrmelEngine::Quaternion::get_identity(), Vector3{1, 1, -3}),
        projective,
        // The first part's turn, mirrored.
        OrmelEngine::Matrix4x4::TRS(Vector3{1, 2, 3}, OrmelEngine::Quaternion::Euler(30.0f, 45.0f, 10.0f),
                                    Vector3{2.0f, 0.5f, -1.0f}),
        projective};
    auto* combines = brevix::NewArray<Game::MeshInstance>(kParts);
    for (int i = 0; i < kParts; ++i)
        (*combines)[i] = Game::MeshInstance{parts[i], 0, moves[i]};
    OrmelEngine::Mesh* combined = Game::MeshCombineUtility::Combine(combines, false);
    ASSERT_EQ(combined->get_vertexCount(), 73);
    brevix::Array<Vector3>* positions = combined->get_vertices();
    brevix::Array<Vector3>* normals = combined->get_normals();
    brevix::Array<OrmelEngine::Vector4>* tangents = combined->get_tangents();
    brevix::Array<OrmelEngine::Color32>* colours = combined->get_colors32();
    brevix::Array<OrmelEngine::Vector2>* uvs = combined->get_uv();
    brevix::Array<OrmelEngine::Vector2>* uv2s = combined->get_uv2();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    int32_t at = 0;
    for (int i = 0; i < kParts; ++i)
    {
        const OrmelEngine::Matrix4x4 turn = moves[i].get_inverse().get_transpose();
        brevix::Array<Vector3>* p = parts[i]->get_vertices();
        brevix::Array<Vector3>* n = parts[i]->get_normals();
        brevix::Array<OrmelEngine::Vector4>* t = parts[i]->get_tangents();
        brevix::Array<OrmelEngine::Color32>* c = parts[i]->get_colors32();
        brevix::Array<OrmelEngine::Vector2>* u = parts[i]->get_uv();
        brevix::Array<OrmelEngine::Vector2>* u2 = parts[i]->get_uv2();
        for (int32_t v = 0; v < static_cast<int32_t>(p->Count()); ++v, ++at)
        {
            const OrmelEngine::Color32 colour = i == 1 ? OrmelEngine::Color32{0, 0, 0, 0} : (*c)[v];
            EXPECT_TRUE(same((*colours)[at], colour)) << "part " << i << " vertex " << v;
            const OrmelEngine::Vector2 none{0.0f, 0.0f};
            EXPECT_TRUE(same((*uvs)[at], i < 3 ? none : (*u)[v])) << "part " << i << " vertex " << v;
            EXPECT_TRUE(same((*uv2s)[at], i < 3 ? none : (*u2)[v])) << "part " << i << " vertex " << v;
            EXPECT_TRUE(same((*positions)[at], moves[i].MultiplyPoint((*p)[v]))) << "part " << i << " vertex " << v;
            EXPECT_TRUE(same((*normals)[at], turn.MultiplyVector((*n)[v]).get_normalized()))
                << "part " << i << " vertex " << v;
            const Vector3 turned = turn.MultiplyVector(Vector3{(*t)[v].x, (*t)[v].y, (*t)[v].z}).get_normalized();
            EXPECT_TRUE(same((*tangents)[at], OrmelEngine::Vector4{turned.x, turned.y, turned.z, (*t)[v].w}))
                << "part " << i << " vertex " << v;
        }
    }
    EXPECT_EQ((*normals)[1].x, 0.0f) << "a zero normal stays zero";
    EXPECT_EQ((*normals)[24 + 5].x, 0.0f) << "a normal that is not a number becomes zero";
    EXPECT_EQ((*normals)[37 + 1].x, 0.0f) << "a zero normal stays zero in one pass";
    EXPECT_EQ((*normals)[60 + 5].x, 0.0f) << "a normal that is not a number becomes zero in one pass";

    // The copying helper gives the same values from an offset.
    brevix::Array<Vector3>* source = parts[2]->get_normals();
    auto* copied = brevix::NewArray<Vector3>(16);
    int32_t offset = 2;
    Game::MeshCombineUtility::CopyNormal(13, source, copied, offset, moves[2].get_inverse().get_transpose());
    EXPECT_EQ(offset, 15);
    for (int32_t v = 0; v < 13; ++v)
        EXPECT_TRUE(same((*copied)[2 + v], (*normals)[24 + v])) << v;
    OrmelEngine::Object::DestroyImmediate(combined);
    for (OrmelEngine::Mesh* part : parts)
        OrmelEngine::Object::DestroyImmediate(part);
}
} // namespace combinechildrentest
} // namespace frameworktest
