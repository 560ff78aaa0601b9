// Draw calls in the player's process: the clip variant each draw call's material takes for the
// soft-clipping panels above it and the names it is looked up by, the legacy one-level shader,
// the error for a missing variant, the clip parameters written before rendering, the upload of
// the streams with its shared index buffers, trimming and refusals, and the pool.
#include <gtest/gtest.h>

#include <gc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Shaders/Material.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Color.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"
#include "tools/databuilder/UIKitShaders.h"

namespace uikittest
{
namespace
{
using Game::UIDrawCall;
using Game::UIDrawCallClipping;
using Game::UIPanel;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// A shader of the name, drawing nothing in particular.
std::string PlainShader(const std::string& name)
{
    // The source declares no Properties block, so only the name tells these shaders apart. The
    // legacy test writes its own source instead, because it needs a _MainTex property to hold an
    // offset and a scale.
    return "Shader \"" + name + "\" { SubShader { Pass { Color (1,1,1,1) } } }";
}

// The fixture's helpers read the material instance that the draw call built, not the material or
// shader handed to it. They need an upload to have happened first; Uploaded does that.
class DrawCalls : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The kit's shaders must be registered before any upload, since a variant such as
        // "Hidden/Unlit/Transparent Colored 2" is found by name. A test that needs another shader
        // registers it itself with AddShader.
        AddKitShaders();
    }
    // A draw call of the panel, uploaded once with a quad so that its renderer and material
    // exist.
    UIDrawCall* Uploaded(UIPanel* panel, OrmelEngine::Material* material, OrmelEngine::Shader* shader)
    {
        UIDrawCall* dc = UIDrawCall::Create(panel, material, nullptr, shader);
        // Create records the panel as manager, which the pool test reads back. The panel field is
        // separate, so each test that uploads sets it by hand before UpdateGeometry.
        dc->panel = panel;
        FillQuads(dc, 1);
        dc->UpdateGeometry();
        return dc;
    }
    static std::string MaterialShader(UIDrawCall* dc)
    {
        return NameOf(dc->get_dynamicMaterial()->get_shader());
    }
    // Reads a shader vector through GetColor, with r, g, b, a standing for x, y, z, w. The clip
    // tests also count on a name that was not written reading as four zeros.
    static Vector4 Property(UIDrawCall* dc, const char* name)
    {
        const OrmelEngine::Color value = dc->get_dynamicMaterial()->GetColor(Text(name));
        return Vector4{value.r, value.g, value.b, value.a};
    }
    static bool HasMarker(OrmelEngine::Mesh* mesh)
    {
        // The marker counts only if uv2 still has one entry per vertex. The checks for null and
        // for an empty array come before element 0 is read.
        brevix::Array<Vector2>* uv2 = mesh->get_uv2();
        return uv2 != nullptr && uv2->Count() == mesh->get_vertexCount() && uv2->Count() > 0 &&
               (*uv2)[0].x == 7.0f;
    }
    static void Mark(OrmelEngine::Mesh* mesh)
    {
        // Marks every vertex with (7, 7) in the second UV set, a value HasMarker can recognise
        // after a later upload. If the mark is gone, the mesh was cleared in between.
        brevix::Array<Vector2>* uv2 = brevix::NewArray<Vector2>(static_cast<uint64_t>(mesh->get_vertexCount()));
        for (Vector2& value : *uv2)
            value = Vector2{7.0f, 7.0f};
        mesh->set_uv2(uv2);
    }
};

void ExpectVector(Vector4 actual, Vector4 expected, const std::string& what)
{
    // Each component is compared separately, so a failure names the component that is off. The
    // tolerance of 1e-4 absorbs the float rounding of the divisions and sines behind the expected
    // values.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " z";
    EXPECT_NEAR(actual.w, expected.w, 1e-4f) << what << " w";
}
} // namespace

TEST_F(DrawCalls, TheMaterialTakesTheVariantForTheClippingPanelsAndComesBackWhenUnclipped)
{
    UIPanel* outer = MakePanel("Outer", UIDrawCallClipping::SoftClip);
    UIPanel* middle = MakePanel("Middle", UIDrawCallClipping::ConstrainButDontClip, outer);
    UIPanel* inner = MakePanel("Inner", UIDrawCallClipping::SoftClip, middle);
    // Three panels are nested, but Middle only constrains and does not clip. Outer and Inner make
    // the count 2, and that count picks the shader variant.
    EXPECT_EQ(inner->get_clipCount(), 2);
    // These two checks separate a shader that was not registered from a wrong choice of variant
    // further down.
    ASSERT_NE(OrmelEngine::Shader::Find(Text("Hidden/Unlit/Transparent Colored 2")), nullptr);
    ASSERT_EQ(NameOf(OrmelEngine::Shader::Find(Text("Unlit/Transparent Colored"))), "Unlit/Transparent Colored");
    UIDrawCall* dc = Uploaded(inner, nullptr, OrmelEngine::Shader::Find(Text("Unlit/Transparent Colored")));
    EXPECT_EQ(MaterialShader(dc), "Hidden/Unlit/Transparent Colored 2");
    EXPECT_TRUE(dc->get_isClipped());
    EXPECT_EQ(dc->get_dynamicMaterial()->get_renderQueue(), 3000);

    // With Outer no longer clipping, only Inner counts and the level drops from 2 to 1.
    // UpdateMaterials alone must pick up the change, without new geometry.
    outer->set_clipping(UIDrawCallClipping::None);
    dc->UpdateMaterials();
    EXPECT_EQ(MaterialShader(dc), "Hidden/Unlit/Transparent Colored 1");
    inner->set_clipping(UIDrawCallClipping::None);
    dc->UpdateMaterials();
    EXPECT_EQ(MaterialShader(dc), "Unlit/Transparent Colored");
    EXPECT_FALSE(dc->get_isClipped());
    // The renderer draws the instance alone.
    EXPECT_EQ(dc->mRenderer->get_sharedMaterial(), dc->get_dynamicMaterial());
}

TEST_F(DrawCalls, ShaderNamesAreReadWithoutTheirVariantPartsAndTheDefaultIsTransparentColored)
{
    // These names have to exist as shaders so that Shader::Find returns something to pass in. The
    // plain "Fancy" is needed too, because it is what "Fancy (SoftClip)" is reduced to.
    AddShader("GUI/Text Shader", PlainShader("GUI/Text Shader"));
    AddShader("Fancy (SoftClip)", PlainShader("Fancy (SoftClip)"));
    AddShader("Fancy", PlainShader("Fancy"));
    UIPanel* plain = MakePanel("Plain", UIDrawCallClipping::None);
    UIPanel* clipped = MakePanel("Clipped", UIDrawCallClipping::SoftClip);
    struct Case
    {
        const char* shader;
        UIPanel* panel;
        const char* expected;
    };
    // The name is reduced to its base first and then given the level of the panel at hand.
    // "Hidden/Unlit/Premultiplied Colored 3" loses "Hidden/" and " 3", then becomes level 1 under
    // a panel that clips once, or stays plain without clipping. "GUI/Text Shader" is read as
    // "Unlit/Text".
    const Case cases[] = {
        {"GUI/Text Shader", plain, "Unlit/Text"},
        {"GUI/Text Shader", clipped, "Hidden/Unlit/Text 1"},
        {"Hidden/Unlit/Premultiplied Colored 3", plain, "Unlit/Premultiplied Colored"},
        {"Hidden/Unlit/Premultiplied Colored 3", clipped, "Hidden/Unlit/Premultiplied Colored 1"},
        {"Fancy (SoftClip)", plain, "Fancy"},
    };
    for (const Case& c : cases)
    {
        UIDrawCall* dc = Uploaded(c.panel, nullptr, OrmelEngine::Shader::Find(Text(c.shader)));
        EXPECT_EQ(MaterialShader(dc), c.expected) << c.shader;
        // Destroy returns the call to the pool, and the next Create takes the latest released one.
        // So the cases also show that a recycled call picks its shader anew for another panel.
        UIDrawCall::Destroy(dc);
    }
    // Neither a shader nor a material: the default.
    UIDrawCall* dc = Uploaded(clipped, nullptr, nullptr);
    EXPECT_EQ(MaterialShader(dc), "Hidden/Unlit/Transparent Colored 1");
    // A base material's shader counts when no shader is given.
    UIDrawCall* fromMaterial = Uploaded(plain, MakeMaterial("Unlit/Text"), nullptr);
    EXPECT_EQ(MaterialShader(fromMaterial), "Unlit/Text");
}

TEST_F(DrawCalls, OneLevelWithOnlyTheSoftClipShaderTakesTheLegacyPathWithTheOwnPanelsRectangle)
{
    AddShader("Legacy/Thing", PlainShader("Legacy/Thing"));
    // No numbered variant of Legacy/Thing is registered, so the "(SoftClip)" shader is the one
    // clipped version to be found. It declares _MainTex because the legacy path stores the clip
    // rectangle in that texture's offset and scale.
    AddShader("Legacy/Thing (SoftClip)", "Shader \"Legacy/Thing (SoftClip)\" { Properties { _MainTex (\"Base\", 2D) = "
                                          "\"white\" {} } SubShader { Pass { Color (1,1,1,1) } } }");
    // Outer does not clip, which keeps the count at one level. The legacy path under test is the
    // one for a single level.
    UIPanel* outer = MakePanel("Outer", UIDrawCallClipping::None);
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::SoftClip, outer);
    // The rectangle is centred on (10, -20) with half width 50 and half height 25. The softness is
    // 5 across and 0 down, so that both sharpness rules show up in one draw.
    panel->drawCallClipRange = Vector4{10, -20, 50, 25};
    panel->set_clipSoftness(Vector2{5, 0});
    UIDrawCall* dc = Uploaded(panel, nullptr, OrmelEngine::Shader::Find(Text("Legacy/Thing")));
    EXPECT_TRUE(dc->mLegacyShader);
    EXPECT_EQ(MaterialShader(dc), "Legacy/Thing (SoftClip)");

    dc->OnWillRenderObject();
    // Sharpness is the half size over the softness: 50 / 5 = 10 across. A softness of 0 cannot be
    // divided by, and 1000 stands there instead.
    ExpectVector(Property(dc, "_ClipSharpness"), {10, 1000, 0, 0}, "sharpness");
    // Offset and scale go to the main texture: (-x / half width, -y / half height) and
    // (1 / half width, 1 / half height).
    auto* native = static_cast<Ormel::Material*>(PPtrToObject(dc->get_dynamicMaterial()->GetInstanceID()));
    // The offset and scale are read from the engine-side material, reached through the instance
    // ID. The look-up with at() throws if the material has no saved _MainTex entry, so a missing
    // property cannot pass for zeros.
    ASSERT_NE(native, nullptr);
    const OrmelTexEnv& main = native->GetSavedProperties().m_TexEnvs.at(FastPropertyName("_MainTex"));
    // Worked from the range (10, -20, 50, 25): -10 / 50 = -0.2 and 20 / 25 = 0.8 for the offset,
    // then 1 / 50 = 0.02 and 1 / 25 = 0.04 for the scale.
    EXPECT_NEAR(main.offset.x, -0.2f, 1e-6f);
    EXPECT_NEAR(main.offset.y, 0.8f, 1e-6f);
    EXPECT_NEAR(main.scale.x, 0.02f, 1e-6f);
    EXPECT_NEAR(main.scale.y, 0.04f, 1e-6f);
    // Had the level parameters been written as well, z would hold 1 / 50 = 0.02.
    EXPECT_EQ(Property(dc, "_ClipRange0").z, 0.0f) << "no level values for the legacy shader";
}

TEST_F(DrawCalls, ABaseMaterialWithoutTheVariantLogsAndKeepsItsShader)
{
    AddShader("Legacy/Thing", PlainShader("Legacy/Thing"));
    // Both panels clip, which asks for a two-level variant. Only the plain Legacy/Thing is
    // registered, so the look-up has to fail.
    UIPanel* outer = MakePanel("Outer", UIDrawCallClipping::SoftClip);
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::SoftClip, outer);
    OrmelEngine::Material* base = MakeMaterial("Legacy/Thing");
    // The recorder has to be in place before the upload, because the message is logged while the
    // material is being built.
    LogRecorder log;
    UIDrawCall* dc = Uploaded(panel, base, nullptr);
    EXPECT_EQ(log.CountContaining("Legacy/Thing shader doesn't have a clipped shader version for 2 clip regions"), 1)
        << log.Texts();
    EXPECT_EQ(MaterialShader(dc), "Legacy/Thing");
    // Even when no variant is found, the draw call works on an instance of its own. The base
    // material is not the object it draws with.
    EXPECT_NE(dc->get_dynamicMaterial(), base);
}

TEST_F(DrawCalls, AShaderWithoutTheVariantAndNoBaseMaterialLogsAndDrawsUnclipped)
{
    AddShader("Custom/Glow", PlainShader("Custom/Glow"));
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::SoftClip);
    // The panel keeps a real clip rectangle, so the renders below go through with clipping asked
    // for although the shader has no variant for it.
    panel->drawCallClipRange = Vector4{10, -20, 50, 25};
    LogRecorder log;
    UIDrawCall* dc = Uploaded(panel, nullptr, OrmelEngine::Shader::Find(Text("Custom/Glow")));
    EXPECT_EQ(log.CountContaining("Custom/Glow shader doesn't have a clipped shader version for 1 clip regions"), 1)
        << log.Texts();
    ASSERT_NE(dc->get_dynamicMaterial(), nullptr);
    EXPECT_EQ(MaterialShader(dc), "Custom/Glow");
    // A failed search must not leave the legacy flag set, since that flag sends the render down
    // the path that writes the clip rectangle into the main texture's offset.
    EXPECT_FALSE(dc->mLegacyShader) << "no legacy shader was found";
    // Rendering twice rebuilds nothing and reports nothing more.
    OrmelEngine::Material* made = dc->get_dynamicMaterial();
    dc->OnWillRenderObject();
    dc->OnWillRenderObject();
    // The panel still asks for one level while the material draws none. That lasting difference
    // must not be taken as a change on each render, or the material would be rebuilt and the error
    // repeated every frame.
    EXPECT_EQ(dc->get_dynamicMaterial(), made);
    EXPECT_EQ(log.CountContaining("clipped shader version"), 1) << log.Texts();

    // A level variant whose base shader is missing, drawn unclipped: the default UI shader.
    AddShader("Custom/Pulse 1", PlainShader("Custom/Pulse 1"));
    // "Custom/Pulse 1" reads as level 1 of "Custom/Pulse". An unclipped panel needs that base
    // shader, which is not registered, so the fall-back is taken.
    UIPanel* plain = MakePanel("Plain", UIDrawCallClipping::None);
    UIDrawCall* lost = Uploaded(plain, nullptr, OrmelEngine::Shader::Find(Text("Custom/Pulse 1")));
    EXPECT_EQ(log.CountContaining("UIDrawCall cannot find the shader Custom/Pulse; it draws with the default UI shader"), 1)
        << log.Texts();
    ASSERT_NE(lost->get_dynamicMaterial(), nullptr);
    EXPECT_EQ(MaterialShader(lost), "Unlit/Transparent Colored");
}

TEST_F(DrawCalls, ClipParametersCarryTheRectangleSharpnessAndAngleOfEachLevel)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::SoftClip);
    UIDrawCall* dc = Uploaded(panel, nullptr, nullptr);
    struct Case
    {
        Vector2 softness;
        Vector2 sharpness;
    };
    // Half width 20, half height 10.
    const Case cases[] = {{{0, 0}, {1000, 1000}}, {{20, 10}, {1, 1}}, {{5, 0}, {4, 1000}}};
    for (const Case& c : cases)
    {
        dc->SetClipping(0, Vector4{4, -2, 20, 10}, c.softness, 0);
        // The last two components carry the angle as a sine and a cosine, so an angle of 0 reads 0
        // and 1.
        ExpectVector(Property(dc, "_ClipArgs0"), {c.sharpness.x, c.sharpness.y, 0, 1}, "args");
    }
    // All three cases share one rectangle, so the range is checked once. The centre is negated and
    // divided by the half size, -4 / 20 = -0.2 and 2 / 10 = 0.2, followed by 1 / 20 and 1 / 10.
    ExpectVector(Property(dc, "_ClipRange0"), {-0.2f, 0.2f, 0.05f, 0.1f}, "range");

    // Levels are counted from 0, so index 3 is the fourth. Its rectangle is stored under
    // _ClipRange4 but its arguments under _ClipArgs3, and a reader of these names must keep that
    // difference.
    dc->SetClipping(3, Vector4{0, 0, 2, 4}, Vector2{1, 1}, 90);
    ExpectVector(Property(dc, "_ClipRange4"), {0, 0, 0.5f, 0.25f}, "fourth range");
    // Sharpness is 2 / 1 and 4 / 1. The angle is negated before the sine and cosine are taken, so
    // 90 degrees gives -1 and 0.
    ExpectVector(Property(dc, "_ClipArgs3"), {2, 4, -1, 0}, "fourth args");
    ExpectVector(Property(dc, "_ClipRange3"), {0, 0, 0, 0}, "no range under the fourth args' name");
    // A fifth level has no parameters: the four levels keep theirs and no fifth name is set.
    dc->SetClipping(4, Vector4{0, 0, 8, 8}, Vector2{1, 1}, 0);
    ExpectVector(Property(dc, "_ClipRange4"), {0, 0, 0.5f, 0.25f}, "fourth range after a fifth");
    ExpectVector(Property(dc, "_ClipArgs3"), {2, 4, -1, 0}, "fourth args after a fifth");
    ExpectVector(Property(dc, "_ClipRange0"), {-0.2f, 0.2f, 0.05f, 0.1f}, "first range after a fifth");
    // The index 4 call is checked under both names it might have used, _ClipRange5 and _ClipArgs4.
    // Zeros show that neither was set.
    ExpectVector(Property(dc, "_ClipRange5"), {0, 0, 0, 0}, "fifth range");
    ExpectVector(Property(dc, "_ClipArgs4"), {0, 0, 0, 0}, "fifth args");
}

TEST_F(DrawCalls, AnAncestorsRectangleIsMovedIntoThePanelAndTurnedByTheZDifference)
{
    // Outer is turned by 350 degrees about Z, the same direction as -10. The panel sits at (30,
    // 0), so the position and the angle both have to be carried into Outer's space.
    UIPanel* outer = MakePanel("Outer", UIDrawCallClipping::SoftClip, nullptr, Vector3{0, 0, 0}, Vector3{0, 0, 350});
    outer->drawCallClipRange = Vector4{0, 0, 100, 50};
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::SoftClip, outer, Vector3{30, 0, 0});
    panel->drawCallClipRange = Vector4{1, 2, 10, 20};
    UIDrawCall* dc = Uploaded(panel, nullptr, nullptr);
    EXPECT_EQ(MaterialShader(dc), "Hidden/Unlit/Transparent Colored 2");
    LogRecorder log;
    dc->OnWillRenderObject();
    // A turn about Z alone is handled by the parameters, so it must not bring up the rotation
    // warning.
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // Level 0 is the panel's own rectangle: -1 / 10, -2 / 20, 1 / 10 and 1 / 20. Ancestors take
    // the levels after it.
    ExpectVector(Property(dc, "_ClipRange0"), {-0.1f, -0.1f, 0.1f, 0.05f}, "own level");
    // 2.5 and 5 are 10 / 4 and 20 / 4, the result of a softness of 4 on both axes, which this test
    // does not set itself.
    ExpectVector(Property(dc, "_ClipArgs0"), {2.5f, 5, 0, 1}, "own level");
    // The panel's position in the outer panel's space: (30, 0) turned by -350 degrees.
    const float radians = 10.0f * 3.14159265f / 180.0f;
    const Vector3 pos{30 * std::cos(radians), 30 * std::sin(radians), 0};
    // The moved position takes the place of the centre. With 10 degrees, 30 * cos is about 29.54
    // and 30 * sin about 5.21, so x is about 0.295 and y about 0.104.
    ExpectVector(Property(dc, "_ClipRange1"), {pos.x / 100, pos.y / 50, 0.01f, 0.02f}, "ancestor");
    // Angle -10: a = 10 degrees.
    ExpectVector(Property(dc, "_ClipArgs1"), {25, 12.5f, std::sin(radians), std::cos(radians)}, "ancestor");

    // A tilt about X cannot be expressed by one angle in the plane, so the next render has to
    // warn. The tilted panel is Outer, yet the context is the panel being drawn.
    outer->get_transform()->set_eulerAngles(Vector3{20, 0, 0});
    dc->OnWillRenderObject();
    ASSERT_EQ(log.CountContaining("Panel can only be clipped properly if X and Y rotation is left at 0"), 1)
        << log.Texts();
    for (const LoggedMessage& message : log.GetMessages())
        EXPECT_EQ(message.instanceID, panel->GetInstanceID()) << "the panel is the warning's context";
}

TEST_F(DrawCalls, QuadsShareCachedIndexBuffersOfAtMostElevenArrays)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::None);
    UIDrawCall* first = UIDrawCall::Create(panel, nullptr, nullptr, nullptr);
    first->panel = panel;
    FillQuads(first, 12);
    first->UpdateGeometry();
    ASSERT_NE(first->mIndices, nullptr);
    // Twelve quads have 48 vertices and need 6 indices each, two triangles that share a diagonal.
    ASSERT_EQ(first->mIndices->Count(), 72);
    for (int32_t quad = 0; quad < 12; ++quad)
    {
        const int32_t i = quad * 4;
        const std::vector<int32_t> expected{i, i + 1, i + 2, i + 2, i + 3, i};
        EXPECT_EQ(std::vector<int32_t>(first->mIndices->begin() + quad * 6, first->mIndices->begin() + quad * 6 + 6),
                  expected)
            << "quad " << quad;
    }
    EXPECT_EQ(first->get_triangles(), 24);
    // 48 vertices sit in buffers of 64 slots, which is more than half full, so the buffers go to
    // the mesh untrimmed. The index buffer covers 48 vertices, so the 16 spare slots draw nothing.
    EXPECT_EQ(first->mMesh->get_vertexCount(), 64) << "the whole 64-slot buffers";
    EXPECT_EQ(first->mMesh->get_triangles()->Count(), 72);

    UIDrawCall* second = UIDrawCall::Create(panel, nullptr, nullptr, nullptr);
    second->panel = panel;
    FillQuads(second, 12);
    second->UpdateGeometry();
    // The same array object is expected, not an equal copy: two draw calls of one size share a
    // single index buffer.
    EXPECT_EQ(second->mIndices, first->mIndices);

    // Counts no other test uses.
    for (int32_t quads = 1001; quads <= 1015; ++quads)
        UIDrawCall::GenerateCachedIndexBuffer(quads * 4, quads * 6);
    // The cache is static and can already hold sizes from other tests. Fifteen new sizes push out
    // all of them and the first four of these, which leaves 1005 to 1015 quads, oldest first.
    ASSERT_EQ(UIDrawCall::mCache->get_Count(), 11);
    EXPECT_EQ((*UIDrawCall::mCache->_items)[0]->Count(), 1005 * 6) << "the oldest went first";
    EXPECT_EQ((*UIDrawCall::mCache->_items)[10]->Count(), 1015 * 6);
    // A size still in the cache is answered with the stored array rather than a new one.
    EXPECT_EQ(UIDrawCall::GenerateCachedIndexBuffer(1015 * 4, 1015 * 6), (*UIDrawCall::mCache->_items)[10]);
}

TEST_F(DrawCalls, StreamsUnderHalfUsedAreTrimmedAndTheMeshClearedWhileHalfUsedOnesAreHandedOver)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::None);
    UIDrawCall* dc = UIDrawCall::Create(panel, nullptr, nullptr, nullptr);
    dc->panel = panel;
    FillQuads(dc, 100);
    // 400-slot buffers on the mesh.
    dc->verts->ToArray();
    dc->uvs->ToArray();
    dc->cols->ToArray();
    dc->UpdateGeometry();
    OrmelEngine::Mesh* mesh = dc->mMesh;
    ASSERT_EQ(mesh->get_vertexCount(), 400);
    EXPECT_EQ(dc->verts->size, 0) << "the streams are emptied";
    Mark(mesh);

    // The array is remembered to see whether the next upload replaces it. 200 of 400 is exactly
    // half, the smallest fill that is still handed over whole.
    brevix::Array<Vector3>* buffer = dc->verts->buffer;
    FillQuads(dc, 50);
    dc->UpdateGeometry();
    EXPECT_EQ(dc->verts->buffer, buffer) << "200 of 400: handed over as they are";
    EXPECT_EQ(mesh->get_vertexCount(), 400);
    EXPECT_TRUE(HasMarker(mesh)) << "not cleared";
    // 50 quads make 300 indices. None of them points at the upper 200 slots, so what is left there
    // is not drawn.
    EXPECT_EQ(mesh->get_triangles()->Count(), 300);

    // 148 of 400, whole quads (150 vertices would not be).
    FillQuads(dc, 37);
    dc->UpdateGeometry();
    EXPECT_EQ(dc->verts->buffer->Count(), 148) << "148 of 400: trimmed";
    EXPECT_EQ(dc->uvs->buffer->Count(), 148);
    EXPECT_EQ(mesh->get_vertexCount(), 148);
    // The indices of the 50-quad upload reach vertex 199. Clearing keeps them from standing over a
    // mesh that now has just 148 vertices.
    EXPECT_FALSE(HasMarker(mesh)) << "cleared";
    EXPECT_EQ(mesh->get_triangles()->Count(), 37 * 6);
}

TEST_F(DrawCalls, StreamsThatAreNotWholeQuadsOrTooManyDrawNothingAndAreLogged)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::None);
    UIDrawCall* dc = UIDrawCall::Create(panel, nullptr, nullptr, nullptr);
    dc->panel = panel;
    FillQuads(dc, 2);
    dc->UpdateGeometry();
    // A good upload comes first, so that an empty mesh afterwards shows the refusal cleared it
    // rather than that it was empty from the start.
    ASSERT_GT(dc->mMesh->get_vertexCount(), 0);

    LogRecorder log;
    FillVertices(dc, 6);
    dc->UpdateGeometry();
    EXPECT_EQ(log.CountContaining("UIWidgets must fill the buffer with 4 vertices per quad. Found 6"), 1) << log.Texts();
    EXPECT_EQ(dc->mMesh->get_vertexCount(), 0) << "the mesh is cleared";
    EXPECT_EQ(dc->verts->size, 0);

    FillQuads(dc, 1);
    // Four vertices pass the multiple-of-four rule, but one UV is missing. The streams must also
    // be equally long, and the message still reports the vertex count.
    dc->uvs->Pop();
    dc->UpdateGeometry();
    EXPECT_EQ(log.CountContaining("UIWidgets must fill the buffer with 4 vertices per quad. Found 4"), 1) << log.Texts();

    FillQuads(dc, 2);
    dc->UpdateGeometry();
    // The good upload just before fills the mesh again, and the recorder is emptied, so the next
    // checks see the effect of the oversized upload alone.
    log.Clear();
    FillQuads(dc, 16250);
    dc->UpdateGeometry();
    // 16250 quads are exactly 65000 vertices, and that count is already refused. The largest
    // accepted upload has to stay below it.
    EXPECT_EQ(log.CountContaining("Too many vertices on one panel: 65000"), 1) << log.Texts();
    EXPECT_EQ(dc->mTriangles, 0);
    EXPECT_EQ(dc->mMesh->get_vertexCount(), 0);
    EXPECT_EQ(dc->verts->size, 0);
    EXPECT_EQ(dc->uvs->size, 0);
}

TEST_F(DrawCalls, ASteadyRefillAllocatesNothingOnTheScriptHeap)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::SoftClip);
    UIDrawCall* dc = Uploaded(panel, nullptr, nullptr);
    // The first rounds may allocate: the buffers grow to 256 slots and the index buffer for 40
    // quads enters the cache. After that a refill should reuse both.
    for (int round = 0; round < 3; ++round)
    {
        FillQuads(dc, 40);
        dc->UpdateGeometry();
    }
    // This counter adds up what the collector has ever handed out and does not fall when memory is
    // freed, so equal values mean that nothing was allocated.
    const size_t before = GC_get_total_bytes();
    for (int round = 0; round < 10; ++round)
    {
        FillQuads(dc, 40);
        dc->UpdateGeometry();
    }
    EXPECT_EQ(GC_get_total_bytes(), before);
    // 160 is above half of 256, so the buffers are not trimmed. Trimming would replace them and
    // make each refill allocate again.
    EXPECT_EQ(dc->mMesh->get_vertexCount(), 256) << "160 vertices in the 256-slot buffers";
    EXPECT_EQ(dc->mMesh->get_triangles()->Count(), 240);
}

TEST_F(DrawCalls, ThePoolHandsOutTheLatestReleasedCallFirst)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::None);
    // The layer and the starting queue are set before Create, so that the new call can take them
    // over from its panel.
    panel->get_gameObject()->set_layer(5);
    panel->startingRenderQueue = 3100;
    UIDrawCall* a = UIDrawCall::Create(Text("A"), panel, nullptr, nullptr, nullptr);
    UIDrawCall* b = UIDrawCall::Create(Text("B"), panel, nullptr, nullptr, nullptr);
    EXPECT_EQ(NameOf(a->get_gameObject()), "A");
    EXPECT_EQ(a->get_gameObject()->get_layer(), 5);
    EXPECT_EQ(a->get_renderQueue(), 3100);
    EXPECT_EQ(a->manager, panel);
    EXPECT_EQ(UIDrawCall::Count(panel), 2);
    // A value other than the default, so that the reset on release can be seen.
    a->depthStart = 4;

    // The order matters: b is released last and must therefore come back first below.
    UIDrawCall::Destroy(a);
    UIDrawCall::Destroy(b);
    EXPECT_EQ(UIDrawCall::get_activeList()->size, 0);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 2);
    EXPECT_FALSE(a->get_gameObject()->get_activeSelf());
    EXPECT_EQ(a->depthStart, 2147483647) << "disabled: reset";
    EXPECT_EQ(a->manager, nullptr);
    // Not in the active list: nothing.
    UIDrawCall::Destroy(a);
    // Listing a released call twice would let two later Create calls hand out the same object.
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 2);

    EXPECT_EQ(UIDrawCall::Create(panel, nullptr, nullptr, nullptr), b);
    EXPECT_TRUE(b->get_gameObject()->get_activeSelf());
    EXPECT_EQ(NameOf(b->get_gameObject()), "B") << "no name given: the old one stays";
    EXPECT_EQ(UIDrawCall::Create(Text("Again"), panel, nullptr, nullptr, nullptr), a);
    EXPECT_EQ(NameOf(a->get_gameObject()), "Again");
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 0);
}

TEST_F(DrawCalls, ClearAllWhilePlayingLeavesItsCallsOutOfBothLists)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::None);
    UIDrawCall* kept = UIDrawCall::Create(panel, nullptr, nullptr, nullptr);
    UIDrawCall::Destroy(kept);
    UIDrawCall* active = UIDrawCall::Create(Text("Active"), panel, nullptr, nullptr, nullptr);
    UIDrawCall* other = UIDrawCall::Create(Text("Other"), panel, nullptr, nullptr, nullptr);
    // The call named Active is the one released above, so ClearAll is tried on a recycled call
    // too, which must not slip back into the inactive list.
    EXPECT_EQ(active, kept);
    UIDrawCall::ClearAll();
    EXPECT_EQ(UIDrawCall::get_activeList()->size, 0);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 0);
    EXPECT_FALSE(active->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(other->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(other)) << "deactivated, not destroyed";
    // Gone from the kit's lists, they are the test's to remove.
    m_Made.push_back(active->get_gameObject()->GetInstanceID());
    m_Made.push_back(other->get_gameObject()->GetInstanceID());
}

TEST_F(DrawCalls, CallsAreKeptAcrossLevelLoadsAndThePoolSurvivesCollections)
{
    UIPanel* panel = MakePanel("Panel", UIDrawCallClipping::None);
    UIDrawCall* dc = UIDrawCall::Create(Text("Pooled"), panel, nullptr, nullptr, nullptr);
    const std::vector<InstanceID>& kept = GetLevelLoadState().keepAcrossLoads;
    // Draw calls are objects of their own in the scene, so each has to be on the keep list or a
    // level load would remove it while the lists still refer to it.
    EXPECT_NE(std::find(kept.begin(), kept.end(), dc->get_gameObject()->GetInstanceID()), kept.end());

    UIDrawCall::Destroy(dc);
    // The local pointer is dropped so that it does not keep the call alive for the collector. The
    // pool's list must do that by itself.
    dc = nullptr;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < 2000; ++i)
            Text("garbage " + std::to_string(i));
        // The strings create memory pressure before each collection, so that wrongly freed memory
        // has a chance to be reused and show up as damage in the reads below.
        brevix::Collect();
    }
    ASSERT_EQ(UIDrawCall::get_inactiveList()->size, 1);
    UIDrawCall* again = (*UIDrawCall::get_inactiveList()->buffer)[0];
    EXPECT_EQ(NameOf(again->get_gameObject()), "Pooled");
    EXPECT_EQ(again->verts->size, 0);
}
} // namespace uikittest
