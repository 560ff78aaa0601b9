// Meshes as scripts see them: the calls registered under their script names, the readable
// guard of every channel member, channel arrays (empty, never null; colours from their bytes;
// uv1 as uv2), the vertex limit, triangles over sub-meshes, Clear, mesh filters' own and shared
// meshes, and the two equalities and the hash of BoneWeight.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/BoneWeight.h"
#include "scriptapi/Graphics/Mesh.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::BoneWeight;
using OrmelEngine::Color;
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;
using ScriptMesh = OrmelEngine::Mesh;

namespace
{
::Mesh* Native(ScriptMesh* mesh)
{
    // The cast is unchecked, so the helper fits script meshes alone. The leading :: picks the
    // engine's own Mesh rather than the script class of the same name.
    return static_cast<::Mesh*>(ScriptTwinCachedPtr(mesh));
}

// Copies the values into a new script array; an empty vector gives an array of length zero, not
// null. A braced list cannot deduce T, so calls that pass one must name the element type.
template <class T>
brevix::Array<T>* ArrayOf(std::vector<T> values)
{
    brevix::Array<T>* array = brevix::NewArray<T>((int32_t)values.size());
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[i] = values[i];
    return array;
}

// Each x equals its index, so any element read back tells which position it came from. Floats hold
// whole numbers exactly far beyond the 65536 used here.
brevix::Array<Vector3>* Positions(int count)
{
    std::vector<Vector3> positions((size_t)count);
    for (int i = 0; i < count; ++i)
        positions[(size_t)i] = Vector3{(float)i, 0, 0};
    return ArrayOf(positions);
}

// Script arrays are handled by pointer, and comparing two of those would compare identity. As
// vectors, EXPECT_EQ compares length and contents and prints both sides when they differ.
std::vector<int32_t> Values(brevix::Array<int32_t>* array)
{
    return std::vector<int32_t>(array->begin(), array->end());
}

// Meshes made through Make or MakeQuad are destroyed after the test. One that the engine creates
// during a test, such as a filter's own copy, has to be added to m_Made by the test itself.
class ScriptMeshes : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A mesh that a test destroys on its own must leave m_Made first, or it would be destroyed
        // a second time here.
        for (ScriptMesh* mesh : m_Made)
            OrmelEngine::Object::DestroyImmediate(mesh);
    }
    ScriptMesh* Make()
    {
        // Allocation and the script constructor are separate calls: New yields the object and
        // ctor() then runs the constructor on it.
        ScriptMesh* mesh = brevix::New<ScriptMesh>();
        mesh->ctor();
        m_Made.push_back(mesh);
        return mesh;
    }
    // A quad of four vertices and two triangles.
    ScriptMesh* MakeQuad()
    {
        ScriptMesh* mesh = Make();
        // Vertices go in before triangles, because indices that point past the vertex count are
        // refused; with no vertices yet, even index 0 would be out of bounds.
        mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
        mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
        return mesh;
    }
    std::vector<ScriptMesh*> m_Made;
};
} // namespace

TEST(MeshScript, EveryCallIsRegisteredUnderItsScriptName)
{
    // The sets must match exactly: a call that is missing, extra or spelt differently fails the
    // test, so a change to the registered calls needs a change here. uv1 has no entry, as its
    // accessors work on uv2.
    const std::set<std::string> expected = {
        "OrmelEngine.Mesh::Internal_Create(OrmelEngine.Mesh)",
        "OrmelEngine.Mesh::Clear(System.Boolean)",
        "OrmelEngine.Mesh::get_vertices()",
        "OrmelEngine.Mesh::set_vertices(OrmelEngine.Vector3[])",
        "OrmelEngine.Mesh::get_normals()",
        "OrmelEngine.Mesh::set_normals(OrmelEngine.Vector3[])",
        "OrmelEngine.Mesh::get_tangents()",
        "OrmelEngine.Mesh::set_tangents(OrmelEngine.Vector4[])",
        "OrmelEngine.Mesh::get_uv()",
        "OrmelEngine.Mesh::set_uv(OrmelEngine.Vector2[])",
        "OrmelEngine.Mesh::get_uv2()",
        "OrmelEngine.Mesh::set_uv2(OrmelEngine.Vector2[])",
        "OrmelEngine.Mesh::get_colors()",
        "OrmelEngine.Mesh::set_colors(OrmelEngine.Color[])",
        "OrmelEngine.Mesh::get_colors32()",
        "OrmelEngine.Mesh::set_colors32(OrmelEngine.Color32[])",
        "OrmelEngine.Mesh::RecalculateBounds()",
        "OrmelEngine.Mesh::RecalculateNormals()",
        "OrmelEngine.Mesh::get_triangles()",
        "OrmelEngine.Mesh::set_triangles(System.Int32[])",
        "OrmelEngine.Mesh::GetTriangles(System.Int32)",
        "OrmelEngine.Mesh::SetTriangles(System.Int32[],System.Int32)",
        "OrmelEngine.Mesh::get_vertexCount()",
        "OrmelEngine.Mesh::get_subMeshCount()",
        "OrmelEngine.Mesh::MarkDynamic()",
        "OrmelEngine.MeshFilter::get_mesh()",
        "OrmelEngine.MeshFilter::set_mesh(OrmelEngine.Mesh)",
        "OrmelEngine.MeshFilter::get_sharedMesh()",
        "OrmelEngine.MeshFilter::set_sharedMesh(OrmelEngine.Mesh)",
        "OrmelEngine.SkinnedMeshRenderer::set_sharedMesh(OrmelEngine.Mesh)",
    };
    EXPECT_EQ(ormel::support::DescribedInternalCalls({OrmelEngine::Mesh::StaticClass(),
                                                      OrmelEngine::MeshFilter::StaticClass(),
                                                      OrmelEngine::SkinnedMeshRenderer::StaticClass()}),
              expected);
    // The descriptions above do not prove that a name leads to a function, so each text is also
    // looked up the way a caller would resolve it.
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
    // The four the game's mesh combiner calls from native code, which no script sees.
    for (const char* text :
         {"OrmelEngine.Mesh::Internal_SetVertexChannels(OrmelEngine.Vector3[],OrmelEngine.Vector3[],OrmelEngine.Color[],"
          "OrmelEngine.Vector2[],OrmelEngine.Vector2[],OrmelEngine.Vector4[])",
          "OrmelEngine.Mesh::Internal_SetVertexChannelsAt(System.Int32,System.Int32,OrmelEngine.Vector3[],"
          "OrmelEngine.Vector3[],OrmelEngine.Color32[],OrmelEngine.Vector2[],OrmelEngine.Vector2[],"
          "OrmelEngine.Vector4[],System.Int32)",
          "OrmelEngine.Mesh::Internal_CopyChannelInto(System.Int32,System.Array,System.Int32,System.Int32)",
          "OrmelEngine.Mesh::Internal_CombinePartAt(System.Int32,System.Int32,OrmelEngine.Mesh,System.Int32,"
          "OrmelEngine.Matrix4x4&,OrmelEngine.Matrix4x4&)"})
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
}

// The quad is filled while still readable, then locked, and one call after another is tried on it.
// At the end the native mesh is inspected to show that the refused setters left no trace.
TEST_F(ScriptMeshes, AMeshWithoutReadableDataRefusesEveryChannelMemberWithItsOwnMessage)
{
    ScriptMesh* mesh = MakeQuad();
    // Colours are present so that the refused set_colors(nullptr) and set_colors32(nullptr) have
    // something to lose; the dimension check near the end would otherwise prove nothing.
    mesh->set_colors32(ArrayOf<Color32>({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}));
    Native(mesh)->SetName("Locked");
    Native(mesh)->SetIsReadable(false);
    // The refusals end with the mesh's name, so the expected text is a case's message plus this
    // suffix.
    const std::string name = " on mesh 'Locked'";
    struct Case
    {
        const char* message;
        // Returns the number of elements read or written. Setters have no result and return 0, so
        // one expectation of 0 serves all cases. Getters use the array they answer, so they must
        // give an empty one rather than null.
        std::function<int()> call;
    };
    // The null arguments show that the readable test comes before any look at the argument. Both
    // colour types share one message, and uv1 reports itself as uv2.
    const Case cases[] = {
        {"Not allowed to access vertices", [&] { return mesh->get_vertices()->Count(); }},
        {"Not allowed to access vertices", [&] { mesh->set_vertices(Positions(2)); return 0; }},
        {"Not allowed to access normals", [&] { return mesh->get_normals()->Count(); }},
        {"Not allowed to access normals", [&] { mesh->set_normals(nullptr); return 0; }},
        {"Not allowed to access tangents", [&] { return mesh->get_tangents()->Count(); }},
        {"Not allowed to access tangents", [&] { mesh->set_tangents(nullptr); return 0; }},
        {"Not allowed to access uv", [&] { return mesh->get_uv()->Count(); }},
        {"Not allowed to access uv", [&] { mesh->set_uv(nullptr); return 0; }},
        {"Not allowed to access uv2", [&] { return mesh->get_uv1()->Count(); }},
        {"Not allowed to access uv2", [&] { mesh->set_uv2(nullptr); return 0; }},
        {"Not allowed to access colors", [&] { return mesh->get_colors()->Count(); }},
        {"Not allowed to access colors", [&] { return mesh->get_colors32()->Count(); }},
        {"Not allowed to access colors", [&] { mesh->set_colors32(nullptr); return 0; }},
        {"Not allowed to access colors", [&] { mesh->set_colors(nullptr); return 0; }},
        {"Not allowed to access triangles", [&] { return mesh->get_triangles()->Count(); }},
        {"Not allowed to access triangles", [&] { mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2})); return 0; }},
        {"Not allowed to call GetTriangles()", [&] { return mesh->GetTriangles(0)->Count(); }},
        {"Not allowed to call SetTriangles()", [&] { mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 0); return 0; }},
        {"Not allowed to call RecalculateBounds()", [&] { mesh->RecalculateBounds(); return 0; }},
        {"Not allowed to call RecalculateNormals()", [&] { mesh->RecalculateNormals(); return 0; }},
        {"Not allowed to access vertices", [&] { return mesh->Internal_CopyVerticesInto(Positions(4), 0, 4); }},
        {"Not allowed to access normals", [&] { return mesh->Internal_CopyNormalsInto(Positions(4), 0, 4); }},
        {"Not allowed to access colors",
         [&] { return mesh->Internal_CopyColorsInto(brevix::NewArray<Color>(4), 0, 4); }},
        {"Not allowed to access colors",
         [&] { return mesh->Internal_CopyColors32Into(brevix::NewArray<Color32>(4), 0, 4); }},
        {"Not allowed to access uv", [&] { return mesh->Internal_CopyUVInto(brevix::NewArray<Vector2>(4), 0, 4); }},
        {"Not allowed to access uv2", [&] { return mesh->Internal_CopyUV2Into(brevix::NewArray<Vector2>(4), 0, 4); }},
        {"Not allowed to access tangents",
         [&] { return mesh->Internal_CopyTangentsInto(brevix::NewArray<Vector4>(4), 0, 4); }},
        {"Not allowed to access vertices",
         [&] {
             // Though six channels are passed, this call stops at the first refusal: it logs the
             // vertices message alone and answers 0. Internal_SetVertexChannels below behaves
             // differently and logs one message for each channel.
             return mesh->Internal_SetVertexChannelsAt(4, 0, Positions(4), Positions(4), brevix::NewArray<Color32>(4),
                                                       brevix::NewArray<Vector2>(4), brevix::NewArray<Vector2>(4),
                                                       brevix::NewArray<Vector4>(4), 4);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A recorder for each case keeps the count at one message, whatever the earlier cases
        // logged.
        LogRecorder log;
        // A refusal is logged, not raised: the outer expectation wants no exception and the inner
        // one wants no data.
        EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(c.call(), 0); }), "");
        // This one is an ASSERT because the next line reads the first message, which must exist.
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.message + name);
    }
    // Setting every channel at once refuses as the six setters do, each with its message.
    {
        LogRecorder log;
        // Five of the six channels are null and still get their refusals, in the order of the
        // parameters.
        mesh->Internal_SetVertexChannels(Positions(4), nullptr, nullptr, nullptr, nullptr, nullptr);
        std::vector<std::string> texts;
        for (const auto& message : log.GetMessages())
            texts.push_back(message.text);
        const std::vector<std::string> refusals = {"Not allowed to access vertices" + name,
                                                   "Not allowed to access normals" + name,
                                                   "Not allowed to access colors" + name,
                                                   "Not allowed to access uv" + name,
                                                   "Not allowed to access uv2" + name,
                                                   "Not allowed to access tangents" + name};
        // Comparing whole vectors checks the number and the order of the messages as well as their
        // wording.
        EXPECT_EQ(texts, refusals);
    }
    // Nothing changed underneath, and the members without the test still answer.
    ::Mesh* native = Native(mesh);
    // Each value differs from what a refused call would have left: set_vertices offered two
    // vertices, the colour setters null, and set_triangles three indices instead of six.
    EXPECT_EQ(native->GetVertexCount(), 4u);
    EXPECT_NE(native->GetVertexData().GetChannel(kShaderChannelColor).dimension, 0);
    EXPECT_EQ(native->GetTotalIndexCount(), 6u);
    EXPECT_EQ(native->GetSubMeshCount(), 1u);
    LogRecorder log;
    // On a locked mesh MarkDynamic does nothing and says nothing, unlike the channel members. The
    // same call takes effect below once the mesh is readable again, so the flag alone held it
    // back.
    mesh->MarkDynamic();
    EXPECT_FALSE(native->IsDynamic());
    EXPECT_EQ(mesh->get_vertexCount(), 4);
    EXPECT_EQ(mesh->get_subMeshCount(), 1);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    native->SetIsReadable(true);
    mesh->MarkDynamic();
    EXPECT_TRUE(native->IsDynamic());
}

TEST_F(ScriptMeshes, ChannelsAreNewArraysEmptyWhenAbsentAndColoursComeFromTheirBytes)
{
    ScriptMesh* mesh = Make();
    // A mesh that never had vertices still answers an array, so scripts can ask for its length
    // without a null check.
    brevix::Array<Vector3>* none = mesh->get_vertices();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count(), 0);

    mesh->set_vertices(ArrayOf<Vector3>({{1, 2, 3}, {4, 5, 6}}));
    // The edit below goes into this array only. A second get_vertices still reads 5 where 50 was
    // written, so scripts must assign an array back to change the mesh.
    brevix::Array<Vector3>* read = mesh->get_vertices();
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ((*read)[1].y, 5.0f);
    (*read)[1].y = 50.0f;
    EXPECT_EQ((*mesh->get_vertices())[1].y, 5.0f) << "the array is a copy";
    // Here the mesh has two vertices but no normals: an absent channel gives length zero, not two
    // default elements.
    ASSERT_NE(mesh->get_normals(), nullptr);
    EXPECT_EQ(mesh->get_normals()->Count(), 0);
    EXPECT_EQ(mesh->get_tangents()->Count(), 0);
    EXPECT_EQ(mesh->get_colors()->Count(), 0);
    EXPECT_EQ(mesh->get_colors32()->Count(), 0);

    // As floats each byte is divided by 255, so 51 becomes 0.2 and 102 becomes 0.4; read as
    // Color32 the bytes come back unchanged.
    mesh->set_colors32(ArrayOf<Color32>({{255, 0, 51, 102}, {1, 2, 3, 4}}));
    Color first = (*mesh->get_colors())[0];
    EXPECT_FLOAT_EQ(first.r, 1.0f);
    EXPECT_FLOAT_EQ(first.g, 0.0f);
    EXPECT_FLOAT_EQ(first.b, 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(first.a, 102.0f / 255.0f);
    EXPECT_EQ((*mesh->get_colors32())[1].a, 4);

    // uv1 is the second coordinates' other name, both ways.
    mesh->set_uv1(ArrayOf<Vector2>({{0.25f, 0.5f}, {0.75f, 1.0f}}));
    EXPECT_EQ((*mesh->get_uv2())[1].x, 0.75f);
    mesh->set_uv2(ArrayOf<Vector2>({{0.1f, 0.2f}, {0.3f, 0.4f}}));
    EXPECT_EQ((*mesh->get_uv1())[0].y, 0.2f);
    // The first coordinates stay empty through all of this, so uv1 must not reach the channel
    // behind uv.
    EXPECT_EQ(mesh->get_uv()->Count(), 0);

    // The fourth component carries the sign of the tangent frame; a copy of three components would
    // lose it.
    mesh->set_tangents(ArrayOf<Vector4>({{1, 0, 0, -1}, {0, 1, 0, 1}}));
    EXPECT_EQ((*mesh->get_tangents())[0].w, -1.0f);
    // Null is accepted as no data, also for a channel the mesh does not have.
    mesh->set_normals(nullptr);
    EXPECT_EQ(mesh->get_normals()->Count(), 0);
}

// The combiner reads a part's channel into its combined array instead of a new one: the same
// values the getter answers, from the offset on, within the count and the array.
TEST_F(ScriptMeshes, AChannelCopiedIntoAnArrayHoldsWhatItsGetterAnswersWithinTheRoom)
{
    // Every channel except uv is filled; uv stays absent for the case further down that must write
    // nothing.
    ScriptMesh* mesh = MakeQuad();
    mesh->set_normals(ArrayOf<Vector3>({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}}));
    mesh->set_uv2(ArrayOf<Vector2>({{0.5f, 1}, {2, 3}, {4, 5}, {6, 7}}));
    mesh->set_tangents(ArrayOf<Vector4>({{1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, -1}, {1, 0, 0, 1}}));
    mesh->set_colors32(ArrayOf<Color32>({{255, 0, 51, 102}, {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
    // Compares bit for bit, without tolerance, so a copied value must be exactly the one the
    // getter produces.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    // Fills the target with a pattern, runs the copy and then looks at every element: those in the
    // written range must equal the getter's, the others must still hold the pattern. The last
    // argument is both the expected result of the call and the length of that range.
    auto check = [&](auto* into, auto* answered, auto copy, int32_t offset, int32_t count, int32_t written) {
        for (auto& element : *into)
            std::memset(&element, 0x5a, sizeof(element));
        // Taken by value before the copy runs, since element 0 may be overwritten by it.
        const auto untouched = (*into)[0];
        EXPECT_EQ(copy(into, offset, count), written);
        for (int32_t i = 0; i < into->Count(); ++i)
        {
            // With offset 3 and 2 written, elements 3 and 4 must equal the getter's 0 and 1. With
            // 0 written no index is inside, so the whole array must be untouched, even for offset
            // -1.
            const bool inside = i >= offset && i < offset + written;
            EXPECT_TRUE(same((*into)[i], inside ? (*answered)[i - offset] : untouched)) << i;
        }
    };
    // Seven elements leave room for five from offset 2, so all four vertices fit: elements 2 to 5
    // change, while 0, 1 and 6 do not.
    check(Positions(7), mesh->get_vertices(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyVerticesInto(a, at, n); }, 2, 4, 4);
    // The count is the limit here: three normals land in elements 1 to 3, and the fourth is left
    // out although there is room for it.
    check(Positions(7), mesh->get_normals(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyNormalsInto(a, at, n); }, 1, 3, 3);
    // The array is the limit here: from offset 3 only two of its five elements remain, so two of
    // the four tangents are written.
    check(brevix::NewArray<Vector4>(5), mesh->get_tangents(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyTangentsInto(a, at, n); }, 3, 4, 2);
    // A count of 9 is cut to the four elements that both mesh and array have; it is not an error.
    check(brevix::NewArray<Vector2>(4), mesh->get_uv2(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyUV2Into(a, at, n); }, 0, 9, 4);
    // Colours are stored as bytes, so this copy also converts, and must give the same floats as
    // get_colors to the last bit.
    check(brevix::NewArray<Color>(6), mesh->get_colors(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyColorsInto(a, at, n); }, 2, 4, 4);
    // An absent channel, an offset outside the array and no room write nothing.
    check(brevix::NewArray<Vector2>(4), mesh->get_uv(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyUVInto(a, at, n); }, 0, 4, 0);
    check(Positions(4), mesh->get_vertices(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyVerticesInto(a, at, n); }, 5, 4, 0);
    // A negative offset refuses the whole copy; it does not skip one element and write the rest.
    check(Positions(4), mesh->get_vertices(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyVerticesInto(a, at, n); }, -1, 4, 0);
    check(Positions(4), mesh->get_vertices(),
          [&](auto* a, int32_t at, int32_t n) { return mesh->Internal_CopyVerticesInto(a, at, n); }, 0, 0, 0);
    // A null target counts as no room: the answer is 0 and nothing is raised.
    EXPECT_EQ(mesh->Internal_CopyNormalsInto(nullptr, 0, 4), 0);
}

// The combiner's one-pass part declines (-1) whatever its channel-by-channel path must do or
// say itself, leaving the combined mesh as it was and logging nothing.
TEST_F(ScriptMeshes, APartInOnePassIsDeclinedWhereTheChannelPathHasMoreToDo)
{
    // Makes a part with all six channels. Each case below then breaks one condition, so its
    // refusal can be traced to that condition alone.
    auto whole = [&] {
        ScriptMesh* mesh = MakeQuad();
        mesh->set_normals(ArrayOf<Vector3>({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}}));
        mesh->set_colors32(ArrayOf<Color32>({{255, 0, 51, 102}, {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
        mesh->set_uv(ArrayOf<Vector2>({{0, 1}, {2, 3}, {4, 5}, {6, 7}}));
        mesh->set_uv2(ArrayOf<Vector2>({{0.5f, 1}, {2, 3}, {4, 5}, {6, 7}}));
        mesh->set_tangents(ArrayOf<Vector4>({{1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, -1}, {1, 0, 0, 1}}));
        return mesh;
    };
    ScriptMesh* part = whole();
    ScriptMesh* withoutUV2 = whole();
    // Setting null removes the channel, which makes this part differ from a whole one by uv2 only.
    withoutUV2->set_uv2(nullptr);
    ScriptMesh* locked = whole();
    Native(locked)->SetIsReadable(false);
    ScriptMesh* lockedTarget = Make();
    Native(lockedTarget)->SetIsReadable(false);
    // Serves as both matrix arguments, so no transform takes part in what is tested.
    OrmelEngine::Matrix4x4 identity = OrmelEngine::Matrix4x4::get_identity();
    struct Case
    {
        const char* what;
        ScriptMesh* into;
        // The size of the whole combined mesh, and the index in it where this part's vertices
        // begin.
        int32_t vertexCount, first;
        ScriptMesh* from;
        // How many vertices the caller expects the part to have; it must agree with the mesh, so 3
        // for the quad is declined.
        int32_t count;
    };
    // Shared by most cases. It stays empty while they are declined, which is why each can expect a
    // vertex count of 0, and why the successful call comes after the loop.
    ScriptMesh* target = Make();
    // The range case fails because 5 + 4 = 9 exceeds 8. 65536 is one more than the largest vertex
    // count a mesh takes.
    const Case cases[] = {
        {"a part without uv2", target, 8, 0, withoutUV2, 4},
        {"a part that is not readable", target, 8, 0, locked, 4},
        {"a combined mesh that is not readable", lockedTarget, 8, 0, part, 4},
        {"another vertex count", target, 8, 0, part, 3},
        {"a range past the vertex count", target, 8, 5, part, 4},
        {"more vertices than a mesh holds", target, 65536, 0, part, 4},
        {"no part", target, 8, 0, nullptr, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogRecorder log;
        // -1 is distinct from 0: it tells the caller to take the channel path, where the refusals
        // of unreadable meshes are logged. Logging here as well would report them twice.
        EXPECT_EQ(c.into->Internal_CombinePartAt(c.vertexCount, c.first, c.from, c.count, identity, identity), -1);
        EXPECT_EQ(log.Count(), 0u) << log.Texts();
        EXPECT_EQ(c.into->get_vertexCount(), 0);
    }
    // The counterpart that is accepted: 4 + 4 = 8 just fits. The call answers the number of
    // vertices written.
    EXPECT_EQ(target->Internal_CombinePartAt(8, 4, part, 4, identity, identity), 4);
    // The mesh gets its full size of eight at once, although this part fills only the upper half.
    // Element 4 is therefore the part's vertex 0, whose uv2 begins with 0.5.
    EXPECT_EQ(target->get_vertexCount(), 8);
    EXPECT_EQ(target->get_uv2()->operator[](4).x, 0.5f);
}

TEST_F(ScriptMeshes, VerticesBeyondTheIndexLimitAreRefusedAndTheOldOnesKept)
{
    ScriptMesh* mesh = MakeQuad();
    LogRecorder log;
    // The smallest count that is refused. The largest accepted one is 65535, as the second half
    // shows, whatever round figure the message quotes.
    mesh->set_vertices(Positions(65536));
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
    EXPECT_EQ(mesh->get_vertexCount(), 4);
    // Positions gives every vertex a y of 0, so a y of 1 can only come from the old quad.
    EXPECT_EQ((*mesh->get_vertices())[2].y, 1.0f);

    log.Clear();
    // With 65535 vertices the last index is 65534, and its x shows that the array arrived whole.
    mesh->set_vertices(Positions(65535));
    EXPECT_TRUE(log.Empty()) << log.Texts();
    brevix::Array<Vector3>* read = mesh->get_vertices();
    ASSERT_EQ(read->Count(), 65535);
    EXPECT_EQ((*read)[65534].x, 65534.0f);
}

TEST_F(ScriptMeshes, TrianglesOverSubMeshesAndClearKeepingTheLayout)
{
    ScriptMesh* mesh = MakeQuad();
    ::Mesh* native = Native(mesh);
    // Done on the native mesh because scripts have no registered call that sets the count.
    // Sub-mesh 0 keeps the quad's triangles, and the two new ones start empty.
    native->SetSubMeshCount(3, false);
    mesh->SetTriangles(ArrayOf<int32_t>({1, 2, 3}), 2);
    EXPECT_EQ(mesh->get_subMeshCount(), 3);
    EXPECT_EQ(Values(mesh->GetTriangles(2)), (std::vector<int32_t>{1, 2, 3}));
    // get_triangles joins the sub-meshes in order: six indices from 0, none from 1 and three from
    // 2.
    EXPECT_EQ(Values(mesh->get_triangles()), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 1, 2, 3}));
    // A list is read straight from the index buffer; a strip still answers as triangles.
    const uint32_t strip[] = {0, 1, 2, 3};
    // Four strip indices describe two triangles, so a reader that handed them out as they stand
    // would give four values instead of six.
    ASSERT_TRUE(native->SetTriangles(strip, 4, 1, kPrimitiveTriangleStrip, 0));
    dynamic_array<uint32_t> expected(kMemTempAlloc);
    // The expected list comes from the native conversion instead of being written out, so the test
    // demands agreement with it and does not fix the winding itself.
    native->GetTriangles(expected, 1);
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(Values(mesh->GetTriangles(1)), std::vector<int32_t>(expected.begin(), expected.end()));
    // Sub-mesh 2 was filled while 1 was still empty. Its indices must still be found now that 1
    // has four of its own.
    EXPECT_EQ(Values(mesh->GetTriangles(2)), (std::vector<int32_t>{1, 2, 3}));

    {
        LogRecorder log;
        // Valid indices are 0 to 2. Setting at 3 does not add a sub-mesh but is refused like -1,
        // and the getter refuses too, which makes three messages.
        mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 3);
        mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), -1);
        EXPECT_EQ(mesh->GetTriangles(-1)->Count(), 0);
        EXPECT_EQ(log.CountContaining("Submesh index is out of bounds."), 3) << log.Texts();
        EXPECT_EQ(mesh->get_subMeshCount(), 3);
    }

    // Unlike SetTriangles, this replaces the index data of the whole mesh, so the three sub-meshes
    // become one.
    mesh->set_triangles(ArrayOf<int32_t>({3, 2, 1}));
    EXPECT_EQ(mesh->get_subMeshCount(), 1);
    EXPECT_EQ(Values(mesh->get_triangles()), (std::vector<int32_t>{3, 2, 1}));
    {
        // Refused indices: the mesh is one sub-mesh already and keeps no indices it was not given.
        LogRecorder log;
        native->SetSubMeshCount(2, false);
        // The quad has four vertices, so index 9 is out of bounds and the whole list is refused,
        // including the valid 0 and 1.
        mesh->set_triangles(ArrayOf<int32_t>({0, 1, 9}));
        EXPECT_EQ(log.CountContaining("Some indices are referencing out of bounds vertices."), 1) << log.Texts();
        EXPECT_EQ(mesh->get_subMeshCount(), 1);
        EXPECT_EQ(Values(mesh->get_triangles()), (std::vector<int32_t>{3, 2, 1}));
    }

    // Gives the layout a channel besides the positions, so that keeping it and dropping it can be
    // told apart.
    mesh->set_uv(ArrayOf<Vector2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    const uint32_t channels = native->GetAvailableChannels();
    // Without an argument Clear empties vertices and triangles but keeps the set of channels;
    // Clear(false) below drops the channels as well.
    mesh->Clear();
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    EXPECT_EQ(mesh->get_triangles()->Count(), 0);
    EXPECT_EQ(native->GetAvailableChannels(), channels);
    ScriptMesh* other = MakeQuad();
    other->Clear(false);
    EXPECT_EQ(Native(other)->GetAvailableChannels(), 0u);
}

TEST_F(ScriptMeshes, AFilterHasItsOwnCopyOrANewMeshAndItsSharedMeshUncopied)
{
    SetIsWorldPlaying(true);
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Kart", true, 0, "Transform", nullptr);
    auto* nativeFilter = static_cast<::MeshFilter*>(CreateAndAddComponent(*gameObject, kClassMeshFilter, nullptr));
    auto* filter = static_cast<OrmelEngine::MeshFilter*>(ScriptObjectFor(nativeFilter));

    // Without a mesh: a new empty one named after the game object, which the filter keeps.
    ScriptMesh* fresh = filter->get_mesh();
    ASSERT_NE(fresh, nullptr);
    // The filter made this mesh, not Make, so it is listed here for TearDown to destroy.
    m_Made.push_back(fresh);
    EXPECT_STREQ(Native(fresh)->GetName(), "Kart");
    EXPECT_EQ(fresh->get_vertexCount(), 0);
    // The new mesh is now the filter's shared mesh as well: it is stored, not made afresh for each
    // call.
    EXPECT_EQ(filter->get_sharedMesh(), fresh);

    ScriptMesh* shared = MakeQuad();
    Native(shared)->SetName("Wheel");
    filter->set_sharedMesh(shared);
    EXPECT_EQ(filter->get_sharedMesh(), shared);
    // The filter was given a mesh by set_sharedMesh, so get_mesh makes a copy, named after the
    // original with " Instance" added, and the original stays as it was.
    ScriptMesh* own = filter->get_mesh();
    ASSERT_NE(own, shared);
    m_Made.push_back(own);
    EXPECT_STREQ(Native(own)->GetName(), "Wheel Instance");
    EXPECT_EQ(own->get_vertexCount(), 4);
    // The copy is made once. A second call answers the same mesh, otherwise each read would add
    // another mesh to destroy.
    EXPECT_EQ(filter->get_mesh(), own);
    EXPECT_EQ(filter->get_sharedMesh(), own);

    filter->set_sharedMesh(nullptr);
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
    // set_mesh stores the mesh it is given without copying, so the shared mesh is that very
    // object.
    filter->set_mesh(shared);
    EXPECT_EQ(filter->get_sharedMesh(), shared);

    // A skinned renderer holds its mesh itself.
    Ormel::GameObject* skinnedObject = CreateGameObjectWithComponentsAndFlags("Driver", true, 0, "Transform", nullptr);
    auto* nativeSkinned =
        static_cast<::SkinnedMeshRenderer*>(CreateAndAddComponent(*skinnedObject, kClassSkinnedMeshRenderer, nullptr));
    auto* skinned = static_cast<OrmelEngine::SkinnedMeshRenderer*>(ScriptObjectFor(nativeSkinned));
    skinned->set_sharedMesh(shared);
    // Asked on the native side, because the setter is the one call registered for the skinned
    // renderer.
    EXPECT_EQ(nativeSkinned->GetMesh(), Native(shared));
    skinned->set_sharedMesh(nullptr);
    EXPECT_EQ(nativeSkinned->GetMesh(), nullptr);
    DestroyObjectHighLevel(skinnedObject);

    DestroyObjectHighLevel(gameObject);
    // The script object outlives its component. A call on it raises the null reference exception,
    // here with an empty message, instead of reaching the destroyed filter.
    EXPECT_EQ(RaisedBy([&] { filter->get_mesh(); }), "NullReferenceException: ");
    ScriptMesh* gone = Make();
    OrmelEngine::Object::DestroyImmediate(gone);
    // The mesh is already destroyed and is the last one added, so removing the last entry keeps
    // TearDown from destroying it again.
    m_Made.pop_back();
    EXPECT_EQ(RaisedBy([&] { gone->get_vertices(); }), "NullReferenceException: ");
}

TEST(BoneWeightScript, EqualityIsApproximateAndEqualsExact)
{
    // The four weights come first, then the four bone indices.
    BoneWeight a{0.5f, 0.25f, 0.25f, 0.0f, 1, 2, 3, 4};
    BoneWeight b = a;
    // The step of 1e-6 is well above the spacing of floats near 0.5, so the stored weight really
    // changes, yet it is small enough for the operators to ignore.
    b.set_weight0(0.5f + 1e-6f);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // Equals takes an object, hence the boxing, and compares the weights exactly: the same pair
    // that == accepts is unequal here.
    EXPECT_FALSE(a.Equals(brevix::BoxValue(b)));
    EXPECT_TRUE(a.Equals(brevix::BoxValue(a)));
    b = a;
    // The tolerance covers weights only. A different bone index makes the two unequal by either
    // comparison.
    b.set_boneIndex3(5);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a.Equals(brevix::BoxValue(b)));
    // The weights as a Vector4 are still not a BoneWeight.
    EXPECT_FALSE(a.Equals(brevix::BoxValue(Vector4{0.5f, 0.25f, 0.25f, 0.0f})));
    // Null is simply unequal; nothing is raised.
    EXPECT_FALSE(a.Equals(nullptr));
}

TEST(BoneWeightScript, TheHashShiftsEachFieldByItsOwnAmount)
{
    struct Case
    {
        BoneWeight weight;
        int32_t hash;
    };
    // The hash is the exclusive or of eight shifted fields, with weights taken by their float
    // bits. The first case gives 1 ^ 8 ^ 2 ^ 2 = 9. The last four set one weight each, and a zero
    // field contributes nothing, so each result shows a single shift.
    const Case cases[] = {
        // 1 ^ (2 << 2) ^ (8 >> 2) ^ (4 >> 1)
        {{0, 0, 0, 0, 1, 2, 8, 4}, 9},
        // Right shifts keep the sign: (-8 >> 2) ^ (-1 >> 1) = -2 ^ -1.
        {{0, 0, 0, 0, 0, 0, -8, -1}, 1},
        // 1.0f is 0x3F800000: << 5 wraps to 0xF0000000, << 4 gives 0xF8000000, >> 4 gives
        // 0x03F80000 and >> 3 gives 0x07F00000.
        {{1, 0, 0, 0, 0, 0, 0, 0}, (int32_t)0xF0000000},
        {{0, 1, 0, 0, 0, 0, 0, 0}, (int32_t)0xF8000000},
        {{0, 0, 1, 0, 0, 0, 0, 0}, 0x03F80000},
        {{0, 0, 0, 1, 0, 0, 0, 0}, 0x07F00000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.weight.GetHashCode(), c.hash) << c.weight.m_Weight0 << " " << c.weight.m_BoneIndex2;
}
