// Materials and shaders as scripts see them: every call registered under its script name,
// property identifiers, values set by name and by identifier with the conversions of the
// short forms, passes with their range and quality refusals on the recording device, queues,
// keywords, copies, the three ways to make a material and their refusals, finding shaders by
// name and the global level-of-detail limit.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Material.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::Color;
using ScriptMaterial = OrmelEngine::Material;
using ScriptShader = OrmelEngine::Shader;

namespace
{
// The whole text RaisedBy gives for this exception. The comparison is exact, so a message after
// the colon would fail the tests.
const char kNullReference[] = "NullReferenceException: ";

// Tests rely on these defaults: _Glow starts at 0, _Detail names a built-in texture but has none
// assigned, and the Transparent queue reads as 3000. _Tint is left out on purpose of the property
// list's users: one test sets it as an undeclared name.
const char kPropertiesText[] = R"(Shader "Test/Values" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base", 2D) = "white" {}
        _Detail ("Detail", 2D) = "gray" {}
        _Glow ("Glow", Float) = 0
    }
    SubShader { Tags { "Queue" = "Transparent" } Pass { } }
})";

// Three passes; the last runs only at a quality level with soft vegetation.
const char kPassesText[] = R"(Shader "Test/Passes" {
    SubShader {
        Pass { }
        Pass { }
        Pass { Tags { "RequireOptions" = "SoftVegetation" } }
    }
})";

// The richer sub-shader is active under a limit of 300 or more.
const char kLevelsText[] = R"(Shader "Test/Levels" {
    SubShader { LOD 300 Pass { } }
    SubShader { LOD 100 Pass { } }
})";

brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
}

// Goes from the script object to the engine's through the instance ID. The result is null when no
// engine object has that ID, which TearDown checks for; the cast itself does not check the type.
Ormel::Material* Native(ScriptMaterial* material)
{
    return static_cast<Ormel::Material*>(PPtrToObject(material->GetInstanceID()));
}

// With no output array the search just returns how many it found. Counts from before and after a
// refused constructor are compared to show that no material was left behind.
int CountMaterials()
{
    return FindObjectsOfClass(kClassMaterial, nullptr, false);
}

// Exact comparison is right here because the colours should pass through unchanged, and the test's
// components, such as 0.25 and 0.75, are exact in binary.
bool SameColor(Color a, ColorRGBAf b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Gives each test a recording device to draw on and destroys the engine objects behind the
// materials it made. A test that makes a material without FromText adds it to m_Made itself.
class ScriptMaterials : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override
    {
        // Two materials may share a shader, as a copy and its source do. The first one destroys
        // it, and the second then resolves its reference to null and skips it.
        for (ScriptMaterial* material : m_Made)
            if (Ormel::Material* native = Native(material))
            {
                // The shader is resolved first because the reference to it is stored in the
                // material that the next line destroys.
                Shader* shader = native->GetShaderPPtr().Resolve();
                DestroyObjectHighLevel(native);
                // The error shader is shared by the process, so it must survive a test whose
                // material ended up on it.
                if (shader != nullptr && shader != Shader::GetErrorShader())
                    DestroyObjectHighLevel(shader);
            }
        // The device is taken away last, so materials and shaders are destroyed while it is still
        // set, and before the member it points to goes away with the fixture.
        SetGfxDevice(nullptr);
    }
    // A material on a shader of its own made from the text.
    ScriptMaterial* FromText(const char* text)
    {
        // New only makes the script object. The constructor is a separate call, and it is what
        // creates the engine material and gives the object its instance ID.
        auto* material = brevix::New<ScriptMaterial>();
        material->ctor_contents(Text(text));
        m_Made.push_back(material);
        return material;
    }

    RecordingGfxDevice m_Device;
    // Materials for TearDown to clean up. Refused ones are not added, since they have no engine
    // object.
    std::vector<ScriptMaterial*> m_Made;
};
} // namespace

TEST_F(ScriptMaterials, EveryCallIsRegisteredUnderItsScriptName)
{
    const std::set<std::string> expected = {
        "OrmelEngine.Shader::Find(System.String)",
        "OrmelEngine.Shader::get_isSupported()",
        "OrmelEngine.Shader::set_globalMaximumLOD(System.Int32)",
        "OrmelEngine.Shader::PropertyToID(System.String)",
        "OrmelEngine.Shader::WarmupAllShaders()",
        "OrmelEngine.Material::Internal_CreateWithString(OrmelEngine.Material,System.String)",
        "OrmelEngine.Material::Internal_CreateWithShader(OrmelEngine.Material,OrmelEngine.Shader)",
        "OrmelEngine.Material::Internal_CreateWithMaterial(OrmelEngine.Material,OrmelEngine.Material)",
        "OrmelEngine.Material::get_shader()",
        "OrmelEngine.Material::set_shader(OrmelEngine.Shader)",
        "OrmelEngine.Material::GetColor(System.Int32)",
        "OrmelEngine.Material::INTERNAL_CALL_SetColor(OrmelEngine.Material,System.Int32,OrmelEngine.Color&)",
        "OrmelEngine.Material::GetTexture(System.Int32)",
        "OrmelEngine.Material::SetTexture(System.Int32,OrmelEngine.Texture)",
        "OrmelEngine.Material::INTERNAL_CALL_GetTextureOffset(OrmelEngine.Material,System.String,OrmelEngine.Vector2&)",
        "OrmelEngine.Material::INTERNAL_CALL_SetTextureOffset(OrmelEngine.Material,System.String,OrmelEngine.Vector2&)",
        "OrmelEngine.Material::INTERNAL_CALL_SetTextureScale(OrmelEngine.Material,System.String,OrmelEngine.Vector2&)",
        "OrmelEngine.Material::GetFloat(System.Int32)",
        "OrmelEngine.Material::SetFloat(System.Int32,System.Single)",
        "OrmelEngine.Material::HasProperty(System.Int32)",
        "OrmelEngine.Material::SetPass(System.Int32)",
        "OrmelEngine.Material::get_renderQueue()",
        "OrmelEngine.Material::set_renderQueue(System.Int32)",
        "OrmelEngine.Material::CopyPropertiesFromMaterial(OrmelEngine.Material)",
        "OrmelEngine.Material::EnableKeyword(System.String)",
        "OrmelEngine.Material::get_shaderKeywords()",
    };
    // Both classes are described into one set and compared exactly. Short forms such as SetInt,
    // SetVector and set_color have no entry of their own, so registering one as a separate call
    // would break this test.
    EXPECT_EQ(ormel::support::DescribedInternalCalls({ScriptMaterial::StaticClass(), ScriptShader::StaticClass()}),
              expected);
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
}

TEST_F(ScriptMaterials, PropertyIdentifiersAreTheEnginesAndANullNameIsNone)
{
    // A null name gives -1, which cannot be mistaken for a real identifier, as those start at 0.
    EXPECT_EQ(ScriptShader::PropertyToID(nullptr), -1);
    const int32_t glow = ScriptShader::PropertyToID(Text("_ScriptGlow"));
    EXPECT_GE(glow, 0);
    EXPECT_EQ(ScriptShader::PropertyToID(Text("_ScriptGlow")), glow);
    // Scripts and the engine share one table of names, so an identifier obtained in a script can
    // be used as an engine property index without translation.
    EXPECT_EQ(FastPropertyName("_ScriptGlow").index, glow);
    EXPECT_NE(ScriptShader::PropertyToID(Text("_ScriptGlow2")), glow);
}

TEST_F(ScriptMaterials, ValuesByNameAndByIdentifierReachTheMaterial)
{
    ScriptMaterial* material = FromText(kPropertiesText);
    Ormel::Material* native = Native(material);
    ASSERT_NE(native, nullptr);

    const Color tint{0.25f, 0.5f, 0.75f, 1.0f};
    material->set_color(tint);
    EXPECT_TRUE(SameColor(tint, native->GetColor(FastPropertyName("_Color"))));
    // Reading by name has to agree with the engine's value, so the setter and getter are checked
    // separately against the same native colour.
    EXPECT_TRUE(SameColor(material->GetColor(Text("_Color")), native->GetColor(FastPropertyName("_Color"))));

    auto* scriptTexture = brevix::New<OrmelEngine::Texture2D>();
    scriptTexture->ctor_size(4, 4);
    // The engine texture is kept because TearDown destroys materials and their shaders but not
    // textures; the last line of the test destroys it.
    auto* texture = static_cast<Texture2D*>(PPtrToObject(scriptTexture->GetInstanceID()));
    material->set_mainTexture(scriptTexture);
    EXPECT_EQ(native->GetTexture(FastPropertyName("_MainTex")), texture);
    // The getter returns the very script object that was set, not a second wrapper around the same
    // texture.
    EXPECT_EQ(material->GetTexture(ScriptShader::PropertyToID(Text("_MainTex"))), scriptTexture);
    // The "gray" default in the shader text does not count as an assigned texture, so the script
    // sees null.
    EXPECT_EQ(material->GetTexture(Text("_Detail")), nullptr);

    // A vector is a colour; an integer a float.
    material->SetVector(ScriptShader::PropertyToID(Text("_Tint")), OrmelEngine::Vector4{1, 2, 3, 4});
    // _Tint is not among the shader's properties, yet the value is stored and read back, with x,
    // y, z and w as r, g, b and a. Components above 1 are not clamped.
    const Color vector = material->GetColor(Text("_Tint"));
    EXPECT_TRUE(vector.r == 1 && vector.g == 2 && vector.b == 3 && vector.a == 4);
    material->SetVector(Text("_Color"), OrmelEngine::Vector4{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(native->GetColor(FastPropertyName("_Color")).a, 0.5f);
    material->SetInt(Text("_Glow"), 3);
    EXPECT_EQ(native->GetFloat(FastPropertyName("_Glow")), 3.0f);
    EXPECT_EQ(material->GetFloat(Text("_Glow")), 3.0f);

    // The offset and scale setters change only the main texture's.
    material->set_mainTextureOffset(OrmelEngine::Vector2{0.5f, 0.25f});
    material->set_mainTextureScale(OrmelEngine::Vector2{2.0f, 3.0f});
    material->SetTextureOffset(Text("_Detail"), OrmelEngine::Vector2{0.125f, 0.0f});
    // The saved properties are read directly to see offset and scale as the material stores them.
    // The lookups with at throw if a setter left no entry under its name.
    const auto& texEnvs = native->GetSavedProperties().m_TexEnvs;
    const OrmelTexEnv& main = texEnvs.at(FastPropertyName("_MainTex"));
    const OrmelTexEnv& detail = texEnvs.at(FastPropertyName("_Detail"));
    EXPECT_TRUE(main.offset.x == 0.5f && main.offset.y == 0.25f);
    EXPECT_TRUE(main.scale.x == 2.0f && main.scale.y == 3.0f);
    EXPECT_TRUE(detail.offset.x == 0.125f && detail.offset.y == 0.0f);
    // Setting an offset alone leaves the scale at its default of 1, and the main texture's scale
    // of 2 and 3 has not spilled over.
    EXPECT_TRUE(detail.scale.x == 1.0f && detail.scale.y == 1.0f);
    EXPECT_EQ(material->get_mainTextureOffset().y, 0.25f);
    EXPECT_EQ(material->GetTextureOffset(Text("_Detail")).x, 0.125f);
    // A name the material does not have reads as a zero offset, the same as a null name on the
    // next line.
    EXPECT_EQ(material->GetTextureOffset(Text("_Nothing")).x, 0.0f);
    EXPECT_EQ(material->GetTextureOffset(nullptr).y, 0.0f);

    EXPECT_TRUE(material->HasProperty(Text("_Glow")));
    EXPECT_FALSE(material->HasProperty(Text("_Nothing")));

    // A null name names no property: reads are zero or null, writes change nothing, and
    // nothing raises.
    const size_t colors = native->GetSavedProperties().m_Colors.size();
    // The sizes are taken just before the null-name calls, so a write that slipped in under an
    // invalid identifier would show as one more entry.
    const size_t floats = native->GetSavedProperties().m_Floats.size();
    // The checks run inside RaisedBy so that an exception from one of them is turned into text
    // that can be compared. The casts select the by-name overloads.
    std::string raised = RaisedBy([&] {
        EXPECT_FALSE(material->HasProperty(static_cast<brevix::String*>(nullptr)));
        material->SetColor(static_cast<brevix::String*>(nullptr), tint);
        material->SetFloat(static_cast<brevix::String*>(nullptr), 1.0f);
        material->SetTexture(static_cast<brevix::String*>(nullptr), scriptTexture);
        material->SetTextureOffset(nullptr, OrmelEngine::Vector2{1.0f, 1.0f});
        const Color none = material->GetColor(static_cast<brevix::String*>(nullptr));
        EXPECT_TRUE(none.r == 0 && none.g == 0 && none.b == 0 && none.a == 0);
        EXPECT_EQ(material->GetTexture(static_cast<brevix::String*>(nullptr)), nullptr);
    });
    EXPECT_EQ(raised, "");
    EXPECT_EQ(native->GetSavedProperties().m_Colors.size(), colors);
    EXPECT_EQ(native->GetSavedProperties().m_Floats.size(), floats);
    // A default-made name stands for no property, and the writes above must not have created one
    // under it.
    EXPECT_FALSE(native->GetProperties().HasProperty(FastPropertyName()));

    DestroyObjectHighLevel(texture);
}

TEST_F(ScriptMaterials, PassesOutsideTheShaderAreLoggedAndOnesTheQualityLeavesOutRefusedQuietly)
{
    ScriptMaterial* material = FromText(kPassesText);
    // The count includes the pass that quality leaves out. That makes index 2 a valid index,
    // refused for its options and not for its range.
    ASSERT_EQ(Native(material)->GetPassCount(), 3);
    LogRecorder log;
    EXPECT_TRUE(material->SetPass(0));
    EXPECT_TRUE(material->SetPass(1));
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // No quality level offers soft vegetation here.
    EXPECT_FALSE(material->SetPass(2));
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // The two values lie just outside the valid range of 0 to 2. Here -1 is an error; it does not
    // mean every pass as it does for Graphics.Blit.
    for (int pass : {3, -1})
    {
        // Clearing first makes the count of one belong to this index alone.
        log.Clear();
        EXPECT_FALSE(material->SetPass(pass));
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, "Trying to access pass " + std::to_string(pass) +
                                                 ", but material 'Test/Passes' subshader (0) has only 3 valid passes.");
    }
}

TEST_F(ScriptMaterials, QueuesKeywordsAndCopies)
{
    ScriptMaterial* material = FromText(kPropertiesText);
    EXPECT_EQ(material->get_renderQueue(), 3000) << "the shader's queue";
    material->set_renderQueue(2500);
    EXPECT_EQ(material->get_renderQueue(), 2500);
    // -1 removes the material's own queue, so the value comes from the shader's tag again: 3000,
    // then 2500, then 3000.
    material->set_renderQueue(-1);
    EXPECT_EQ(material->get_renderQueue(), 3000);

    material->EnableKeyword(Text("A"));
    material->EnableKeyword(Text("B"));
    material->EnableKeyword(Text("A"));
    brevix::Array<brevix::String*>* keywords = material->get_shaderKeywords();
    // Enabling A a second time adds nothing and does not move it, so the list stays A, B in the
    // order of first use.
    ASSERT_EQ(keywords->Count(), 2);
    EXPECT_EQ(brevix::ToUtf8(keywords->data()[0]), "A");
    EXPECT_EQ(brevix::ToUtf8(keywords->data()[1]), "B");

    material->set_color(Color{0.0f, 1.0f, 0.0f, 1.0f});
    material->SetFloat(Text("_Glow"), 0.5f);
    ScriptMaterial* copy = brevix::New<ScriptMaterial>();
    copy->ctor_source(material);
    m_Made.push_back(copy);
    Ormel::Material* native = Native(copy);
    ASSERT_NE(native, nullptr);
    // The copy has an engine material of its own but, as checked below, uses the same shader as
    // its source.
    EXPECT_NE(native, Native(material));
    EXPECT_STREQ(native->GetName(), "Test/Values");
    EXPECT_EQ(copy->get_shader(), material->get_shader());
    EXPECT_EQ(copy->GetColor(Text("_Color")).g, 1.0f);
    EXPECT_EQ(copy->GetFloat(Text("_Glow")), 0.5f);

    ScriptMaterial* other = FromText(kPropertiesText);
    // The recorder starts after the other material is made, so the single message expected below
    // can only come from the null copy.
    LogRecorder log;
    other->CopyPropertiesFromMaterial(nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Trying to copy properties from null material.");
    // The null source changed nothing: _Glow still has its default of 0. The next copy brings over
    // 0.5.
    EXPECT_EQ(other->GetFloat(Text("_Glow")), 0.0f);
    other->CopyPropertiesFromMaterial(material);
    EXPECT_EQ(other->GetFloat(Text("_Glow")), 0.5f);
}

TEST_F(ScriptMaterials, MaterialsMadeFromTextShadersAndMaterialsAndTheirRefusals)
{
    ScriptMaterial* fromText = FromText(kPropertiesText);
    Shader* own = Native(fromText)->GetShaderPPtr().Resolve();
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->GetName(), "Test/Values");
    // Getting the error shader here would mean the text had not produced a usable shader.
    EXPECT_NE(own, Shader::GetErrorShader());
    // The mapping works both ways: the engine material leads back to the same script object that
    // created it.
    EXPECT_EQ(ScriptObjectFor(Native(fromText)), fromText);
    ScriptShader* shader = fromText->get_shader();
    EXPECT_TRUE(shader->get_isSupported());

    auto* onShader = brevix::New<ScriptMaterial>();
    onShader->ctor_shader(shader);
    m_Made.push_back(onShader);
    ASSERT_NE(Native(onShader), nullptr);
    // Making a material on an existing shader refers to that shader and does not duplicate it.
    EXPECT_EQ(Native(onShader)->GetShaderPPtr().Resolve(), own);

    // Null or destroyed: NullReferenceException and no material.
    Shader* gone = MakeShaderAsset();
    // The script object is fetched while the shader still exists. After the destruction it stays
    // behind as a reference to nothing, which is the second case below.
    auto* goneShader = static_cast<ScriptShader*>(ScriptObjectFor(gone));
    DestroyObjectHighLevel(gone);
    // Counted after the shader is gone and before the first refusal, so a difference can only come
    // from the constructors in the loop.
    const int before = CountMaterials();
    // The plus turns each captureless lambda into a plain function pointer. Lambdas have distinct
    // types, and a braced list needs one common type.
    for (auto make : {+[](ScriptMaterial* m, ScriptShader*) { m->ctor_shader(nullptr); },
                      +[](ScriptMaterial* m, ScriptShader* s) { m->ctor_shader(s); },
                      +[](ScriptMaterial* m, ScriptShader*) { m->ctor_source(nullptr); }})
    {
        auto* refused = brevix::New<ScriptMaterial>();
        EXPECT_EQ(RaisedBy([&] { make(refused, goneShader); }), kNullReference);
        // An instance ID of 0 shows that the refused object was not tied to an engine material.
        EXPECT_EQ(refused->GetInstanceID(), 0);
        EXPECT_EQ(CountMaterials(), before);
    }
    // The engine's own function answers a null shader with null and raises nothing; the exception
    // belongs to the script side.
    EXPECT_EQ(Ormel::Material::CreateFromShader(nullptr, 0), nullptr);
    EXPECT_EQ(CountMaterials(), before);
    // A method called on the destroyed shader's script object raises the same exception as a null
    // argument does.
    EXPECT_EQ(RaisedBy([&] { goneShader->get_isSupported(); }), kNullReference);
}

TEST_F(ScriptMaterials, ShadersAreFoundByNameAndANameNoShaderHasIsNull)
{
    TestShaderNameMap names;
    ScriptMaterial* material = FromText(kPropertiesText);
    // Find works from registered names, so the shader made from text is added to the map first.
    // The result is the same script object that get_shader returns.
    names.Add(Native(material)->GetShaderPPtr().Resolve(), "Test/Values");
    EXPECT_EQ(ScriptShader::Find(Text("Test/Values")), material->get_shader());
    EXPECT_EQ(ScriptShader::Find(Text("Test/Unknown")), nullptr);
    EXPECT_EQ(ScriptShader::Find(nullptr), nullptr);
}

TEST_F(ScriptMaterials, TheGlobalLimitReselectsSubShadersOnlyWhenItChanges)
{
    // The limit is global to the process, so the old value is kept and put back at the end for the
    // tests that follow.
    const int saved = Shader::GetGlobalMaximumLOD();
    ScriptMaterial* material = FromText(kLevelsText);
    Glintmark::RuntimeShader* runtime = Native(material)->GetShader()->GetRuntimeShader();
    ASSERT_NE(runtime, nullptr);
    // With a limit of 200 the LOD 300 sub-shader is too rich, so the one at index 1, LOD 100, is
    // chosen.
    ScriptShader::set_globalMaximumLOD(200);
    EXPECT_EQ(runtime->GetActiveSubShaderIndex(), 1);
    // The shader's own limit now allows the richer sub-shader, but only a new choice shows it.
    runtime->SetMaximumLOD(500);
    ScriptShader::set_globalMaximumLOD(200);
    EXPECT_EQ(runtime->GetActiveSubShaderIndex(), 1) << "the same limit touches no shader";
    // 250 is still below 300, so the global limit alone would keep index 1. The change makes the
    // shader choose again, and its own limit of 500 then decides, giving index 0.
    ScriptShader::set_globalMaximumLOD(250);
    EXPECT_EQ(runtime->GetActiveSubShaderIndex(), 0);
    Shader::SetGlobalMaximumLOD(saved);
}
