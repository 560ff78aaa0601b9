// Shader texts into runtime shaders on the recording device: the byte-order mark, which
// sub-programs a renderer kind keeps, sub-shaders that cannot run, fallbacks (to itself, in
// chains and in circles), UsePass texts, grab passes and the property defaults, with the other
// shaders found by name through an in-memory name map.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

using namespace Glintmark;

namespace
{
// A shader of one sub-shader whose single pass has the name and light mode.
std::string OnePassShader(const std::string& name, const std::string& passName = "P", int lod = 0,
                          const std::string& extra = "")
{
    // The extra text lands after the closing brace of the sub-shader, so it has to be something
    // the shader block accepts, such as a fallback. OnePassShader("Self", "P", 0, "Fallback
    // \"Self\"") gives: Shader "Self" { SubShader { LOD 0 Pass { Name "P" } } Fallback "Self" }.
    return "Shader \"" + name + "\" { SubShader { LOD " + std::to_string(lod) + " Pass { Name \"" + passName +
           "\" } } " + extra + " }";
}

// A vector of floats lets one EXPECT_EQ compare all four components exactly and print them when
// they differ.
std::vector<float> Components(const Vector4f& value)
{
    return {value.x, value.y, value.z, value.w};
}

// Keeps what a parse leaves behind besides its result, so a test can look at the tree, the errors
// and the dependencies after Parse returns. The stored shaders are what the parsed text can name
// in its Fallback and UsePass lines.
class ShaderParsing : public PassTest
{
protected:
    void TearDown() override
    {
        // The list holds plain pointers, so the fixture owns these shaders and has to delete them
        // itself. That happens before the base fixture is torn down.
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
        PassTest::TearDown();
    }

    // The runtime shader of the text (null when it gave none), its tree and errors kept.
    std::unique_ptr<RuntimeShader> Parse(const std::string& text, int32_t rendererKind = kGfxRendererOpenGLES20,
                                         bool baked = false)
    {
        // Only the errors start afresh. m_Dependencies carries over from one Parse to the next, so
        // its size after a second parse in the same test also counts what the first one found,
        // unless the test assigns the list anew.
        m_Errors.Clear();
        // ParseShader hands back a plain pointer that the caller owns. The tree comes back through
        // m_Tree, which is replaced on the next call, so references into it are good only until
        // then.
        return std::unique_ptr<RuntimeShader>(ParseShader(text.data(), text.size(), m_Dependencies, baked, m_Tree,
                                                          m_Errors, rendererKind, nullptr));
    }
    Shader* Stored(const std::string& name, const std::string& text)
    {
        // Tests reach stored shaders by position too, as m_Shaders[0], so the order of the Stored
        // calls matters.
        m_Shaders.push_back(MakeStoredShader(m_Names, name, text));
        return m_Shaders.back();
    }
    // "line warning|error: text" of each entry, in the list's order.
    std::vector<std::string> Errors() const
    {
        // The list's order need not be the order of the text: the UsePass test expects the
        // '/TWICE' entry ahead of the 'NoSlash' one, although NoSlash is written first.
        std::vector<std::string> texts;
        for (const ShaderError& error : m_Errors.GetErrors())
            texts.push_back(std::to_string(error.line) + (error.warning ? " warning: " : " error: ") +
                            error.message.c_str());
        return texts;
    }
    // The tests give their sub-shaders different LODs, which then act as labels: one comparison
    // shows which sub-shaders survived and in what order.
    static std::vector<int> Lods(const RuntimeShader& runtime)
    {
        std::vector<int> lods;
        for (int index = 0; index < runtime.GetSubShaderCount(); ++index)
            lods.push_back(runtime.GetSubShader(index)->GetLOD());
        return lods;
    }

    TestShaderNameMap m_Names;
    std::vector<Shader*> m_Shaders;
    // Runs both ways: a parse by name adds the shaders it found, while a baked parse looks names
    // up among the entries already here.
    ShaderDependencies m_Dependencies;
    ShaderErrors m_Errors;
    // Can be set even when Parse returned null, as with a shader whose sub-shaders cannot run. It
    // is null when the grammar found no shader at all.
    std::unique_ptr<ParserShader> m_Tree;
};
} // namespace

TEST_F(ShaderParsing, AByteOrderMarkIsSkippedAndAloneIsNoShader)
{
    const std::string text = OnePassShader("Marked");
    std::unique_ptr<RuntimeShader> marked = Parse("\xEF\xBB\xBF" + text);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->GetSubShaderCount(), 1);
    // The parse leaves the shader's name in this global, and the mark does not become part of it.
    EXPECT_EQ(g_ParsedShaderName, "Marked");
    EXPECT_TRUE(m_Errors.Empty());

    // After the three bytes of the mark no text is left, so there is neither a runtime shader nor
    // a tree.
    EXPECT_EQ(Parse("\xEF\xBB\xBF"), nullptr);
    EXPECT_EQ(m_Tree, nullptr);
    EXPECT_TRUE(m_Errors.HasErrors()) << "the grammar finds no shader";
}

TEST_F(ShaderParsing, OpenGLES2KeepsOnlyListsNamingItAndTheOtherKindsKeepEveryList)
{
    // The device stays the same for the three parses, so the different counts come from the
    // renderer kind passed to Parse.
    UseDevice(kGfxRendererNone);
    // Names in a list match as whole words. For OpenGL ES 2 only the third list has the word gles;
    // "gles3 " and "glesdesktop " merely begin with it, so one of the four is kept.
    const std::string text = R"(Shader "Lists" { SubShader { Pass { Program "vp" {
        SubProgram "gles3 " { "!!GLES3 a" }
        SubProgram "metal " { "metal_vs b" }
        SubProgram "d3d9 gles glesdesktop " { "!!GLES c" }
        SubProgram "glesdesktop " { "!!GLES d" } } } } })";
    struct Case
    {
        int32_t kind;
        size_t kept;
    } cases[] = {{kGfxRendererOpenGLES20, 1}, {kGfxRendererOpenGLES30, 4}, {kGfxRendererMetal, 4}};
    for (const Case& c : cases)
    {
        ASSERT_NE(Parse(text, c.kind), nullptr) << c.kind;
        // The cast is unchecked and relies on the first pass being an ordinary Pass block. The
        // counts are read from the tree, since that is where the filtered lists can be seen.
        const auto& pass = static_cast<const ParserPass&>(*m_Tree->subShaders[0]->passes[0]);
        EXPECT_EQ(pass.programs[kShaderVertex]->size(), c.kept) << c.kind;
    }
}

TEST_F(ShaderParsing, ASubShaderThatCannotRunLeavesNoShaderWithAWarningUnlessFallbacksAreOff)
{
    // Programs only for OpenGL ES 3 leave the pass without programs on OpenGL ES 2.
    const std::string body = R"(SubShader { Pass { Program "vp" { SubProgram "gles3 " { "!!GLES3 x" } } } })";
    ConsoleCapture console;
    EXPECT_EQ(Parse("Shader \"Cannot\" { " + body + " }"), nullptr);
    // The entry belongs to no line of the text, hence the -1.
    EXPECT_EQ(Errors(), std::vector<std::string>{"-1 warning: No subshaders can run on this graphics card"});
    ASSERT_NE(m_Tree, nullptr) << "the tree is the caller's";

    // Fallback Off still gives no runtime shader; what goes away is the warning in the error list.
    EXPECT_EQ(Parse("Shader \"Cannot\" { " + body + " Fallback Off }"), nullptr);
    EXPECT_TRUE(m_Errors.Empty());
    // The capture spans both parses, so this holds if either of them printed the line. The quotes
    // after Pass are empty because the pass has no name.
    EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'Cannot' - Pass '' shader state not supported\n"));
}

TEST_F(ShaderParsing, AFallbackToItselfIsAWarningAtLineZeroAndNoFallback)
{
    // The fallback is dropped but the shader's own sub-shader can run, so a runtime shader still
    // comes back, with an empty fallback name.
    std::unique_ptr<RuntimeShader> runtime = Parse(OnePassShader("Self", "P", 0, "Fallback \"Self\""));
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->GetFallbackName(), "");
    EXPECT_EQ(Errors(), std::vector<std::string>{"0 warning: can't fallback to the same shader name 'Self'"});
}

TEST_F(ShaderParsing, UsePassTextsSplitAtTheLastSlashAndAFailedOneDropsItsSubShader)
{
    // Two passes share a name with another between them, so the test can tell taking every match
    // from taking the first, or a run of neighbours.
    Stored("Group/Source", R"(Shader "Group/Source" { SubShader {
        Pass { Name "Twice" Tags { "Order" = "1" } }
        Pass { Name "Other" }
        Pass { Name "Twice" Tags { "Order" = "2" } } } })");
    ConsoleCapture quiet;
    // LOD 1 has no slash and LOD 2 has nothing before its slash, so both are errors. LOD 3 names a
    // shader that is nowhere. LOD 4 finds the shader, but pass names are stored in upper case and
    // "twice" is compared as written. Only LOD 5 resolves.
    std::unique_ptr<RuntimeShader> runtime = Parse(R"(Shader "User" {
        SubShader { LOD 1 UsePass "NoSlash" }
        SubShader { LOD 2 UsePass "/TWICE" }
        SubShader { LOD 3 UsePass "Group/Missing/TWICE" }
        SubShader { LOD 4 UsePass "Group/Source/twice" }
        SubShader { LOD 5 Pass { } UsePass "Group/Source/TWICE" } })");
    ASSERT_NE(runtime, nullptr) << "one sub-shader survives";
    EXPECT_EQ(Lods(*runtime), std::vector<int>{5});
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "-1 error: UsePass: unable to separate shader/passname part in '/TWICE'",
                            "-1 error: UsePass: unable to separate shader/passname part in 'NoSlash'"}))
        << "a missing shader or pass is no error";

    // Both passes of the name, in their order, shared with the source and counted as built.
    const SubShader& user = *runtime->GetSubShader(0);
    // One pass of its own plus the two called TWICE; the pass called OTHER is left out.
    ASSERT_EQ(user.GetPassCount(), 3);
    EXPECT_EQ(user.GetBuiltPassCount(), 3);
    const SubShader& source = *m_Shaders[0]->GetRuntimeShader()->GetSubShader(0);
    // These compare pointers, so the passes are the source's own objects and not copies.
    EXPECT_EQ(user.GetPass(1), source.GetPass(0));
    EXPECT_EQ(user.GetPass(2), source.GetPass(2));
    // One reference from the source and one from the user. The pass in the middle keeps its single
    // reference.
    EXPECT_EQ(source.GetPass(0)->GetRefCount(), 2);
    EXPECT_EQ(source.GetPass(1)->GetRefCount(), 1);
    // Two sub-shaders name Group/Source, yet it is listed once, and the name that was not found
    // adds no entry.
    ASSERT_EQ(m_Dependencies.size(), 1u) << "the source was found once by name";

    // Everything before the last slash names the shader, however long.
    const std::string longName = "Deep/" + std::string(300, 'n');
    Stored(longName, "Shader \"" + longName + "\" { SubShader { Pass { Name \"X\" } } }");
    std::unique_ptr<RuntimeShader> deep = Parse("Shader \"Deep\" { SubShader { UsePass \"" + longName + "/X\" } }");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetSubShader(0)->GetPassCount(), 1);
}

TEST_F(ShaderParsing, FallbackChainsArriveFlattenedInChainOrder)
{
    Stored("B", OnePassShader("B", "P", 20, "Fallback \"C\""));
    Stored("C", R"(Shader "C" { SubShader { LOD 30 Pass { } } SubShader { LOD 31 Pass { } } })");
    std::unique_ptr<RuntimeShader> runtime = Parse(OnePassShader("A", "P", 10, "Fallback \"B\""));
    ASSERT_NE(runtime, nullptr);
    // A brings 10, then B's already flattened list follows: its own 20 and then C's 30 and 31.
    EXPECT_EQ(Lods(*runtime), (std::vector<int>{10, 20, 30, 31}));
    ASSERT_EQ(m_Dependencies.size(), 1u) << "A found B; B found C for itself";
    // m_Shaders[0] is B, the first one stored, and its single entry is C.
    EXPECT_EQ(m_Shaders[0]->GetDependencies().size(), 1u);

    // A fallback that is nowhere is printed and leaves the shader's own sub-shaders.
    ConsoleCapture console;
    std::unique_ptr<RuntimeShader> alone = Parse(OnePassShader("Alone", "P", 1, "Fallback \"Nowhere\""));
    ASSERT_NE(alone, nullptr);
    // The whole console text is compared, so a second message would fail the test too.
    EXPECT_EQ(console.GetText(), "Shader 'Alone': fallback shader 'Nowhere' not found\n");
}

TEST_F(ShaderParsing, ShadersNamingEachOtherInACircleFindAShaderBeingParsedNowhere)
{
    // Parsing A parses B, which falls back to A and uses one of its passes while A's own
    // runtime shader is being rebuilt: that A counts as not found.
    Shader* a = Stored("A", OnePassShader("A", "P", 1, "Fallback \"B\""));
    Shader* b = Stored("B", R"(Shader "B" { SubShader { LOD 2 Pass { } } SubShader { LOD 3 UsePass "A/P" } Fallback "A" })");
    ConsoleCapture console;
    a->EnsureParsed();
    EXPECT_TRUE(a->IsSupported());
    EXPECT_EQ(Lods(*a->GetRuntimeShader()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Lods(*b->GetRuntimeShader()), std::vector<int>{2});
    // Only the fallback is reported, because a UsePass naming a shader that is not found stays
    // silent.
    EXPECT_EQ(console.GetText(), "Shader 'B': fallback shader 'A' not found\n");
    EXPECT_STREQ(a->GetName(), "A") << "B's nested parse gave the name back";
    EXPECT_EQ(g_ParsedShaderName, "Test/Shader") << "and so did the parse on demand";

    // Parsed the other way round, A is complete when B looks it up.
    b->SetScript(std::string(b->GetScriptText().c_str()));
    // LOD 3 survives this time, since A/P can be found. The last two entries are A's flattened
    // list, whose 2 is the sub-shader A took from B earlier.
    EXPECT_EQ(Lods(*b->GetRuntimeShader()), (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(ShaderParsing, GrabPassesAndPropertyDefaultsConvert)
{
    // Colour and vector properties are both read back with GetVector and differ only in the colour
    // mark. The numbers are exact in binary, so the floats can be compared for equality. A
    // sub-shader made of grab passes alone is enough for a runtime shader.
    std::unique_ptr<RuntimeShader> runtime = Parse(R"(Shader "Defaults" {
        Properties {
            _Color ("Colour", Color) = (1, 0.5, 0.25, 1)
            _Offsets ("Offsets", Vector) = (1, 2, 3, 4)
            _Twice ("First", Float) = 1
            _Twice ("Second", Float) = 2
            _Cutoff ("Cut", Range(0.25, 0.75)) = 0.5
            _MainTex ("Texture", 2D) = "white" { TexGen EyeLinear }
        }
        SubShader {
            GrabPass { Name "Base" Tags { "LightMode" = "Always" } }
            GrabPass { "_Behind" }
        } })");
    ASSERT_NE(runtime, nullptr);
    const PropertySheet& sheet = *runtime->GetDefaultProperties();
    EXPECT_TRUE(sheet.IsColorProperty(FastPropertyName("_Color")));
    EXPECT_EQ(Components(sheet.GetVector(FastPropertyName("_Color"))), (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_FALSE(sheet.IsColorProperty(FastPropertyName("_Offsets")));
    EXPECT_EQ(Components(sheet.GetVector(FastPropertyName("_Offsets"))), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(sheet.GetFloat(FastPropertyName("_Twice")), 2.0f) << "the later declaration wins";
    EXPECT_EQ(sheet.GetFloat(FastPropertyName("_Cutoff")), 0.5f);
    const TexEnv* texture = sheet.GetTexEnv(FastPropertyName("_MainTex"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->declaredDimension, kTexDim2D);
    EXPECT_EQ(texture->texGen, kTexGenEyeLinear);
    // The text declares neither vector: a texture property brings both along under its own name.
    EXPECT_NE(sheet.FindVector(FastPropertyName("_MainTex_ST").index), nullptr);
    EXPECT_NE(sheet.FindVector(FastPropertyName("_MainTex_TexelSize").index), nullptr);

    const SubShader& grabs = *runtime->GetSubShader(0);
    ASSERT_EQ(grabs.GetPassCount(), 2);
    EXPECT_EQ(grabs.GetPass(0)->GetKind(), kPassGrab);
    // Names of grab passes are put in upper case as well.
    EXPECT_EQ(grabs.GetPass(0)->GetName(), "BASE");
    // The first grab pass is written without a texture name, so the property name stays invalid;
    // the second one gives "_Behind".
    EXPECT_FALSE(grabs.GetPass(0)->GetGrabTextureName().IsValid());
    EXPECT_EQ(grabs.GetPass(0)->GetTags().size(), 1u);
    EXPECT_EQ(grabs.GetPass(1)->GetGrabTextureName(), FastPropertyName("_Behind"));
}

// Stored shaders "<prefix>0" to "<prefix><count - 1>", each naming the next through the text
// given (with %s for the next name); the last names none.
void StoreChain(const std::function<Shader*(const std::string&, const std::string&)>& store, const std::string& prefix,
                int count, const std::string& naming)
{
    // Shader i gets LOD i + 1, so a flattened chain shows its order through the LODs. With prefix
    // "F" and count 300, F0 has LOD 1 and names F1, and F299 has LOD 300 and names none.
    for (int i = 0; i < count; ++i)
    {
        std::string extra;
        if (i + 1 < count)
        {
            extra = naming;
            // The naming text must contain "%s": without it find returns npos and replace throws
            // std::out_of_range.
            extra.replace(extra.find("%s"), 2, prefix + std::to_string(i + 1));
        }
        const std::string name = prefix + std::to_string(i);
        // A UsePass belongs inside the sub-shader, ahead of its own pass, while a Fallback belongs
        // after the sub-shader. The rfind call at position 0 is a test for the prefix. The last
        // shader has an empty extra and takes the second form in both kinds of chain.
        store(name, "Shader \"" + name + "\" { SubShader { LOD " + std::to_string(i + 1) + " " +
                        (extra.rfind("UsePass", 0) == 0 ? extra + " Pass { Name \"P\" } } }"
                                                        : "Pass { Name \"P\" } } " + extra + " }"));
    }
}

TEST_F(ShaderParsing, LongChainsOfFallbacksAndUsedPassesParseDeepestFirstAndTooLongOnesAreRefused)
{
    auto store = [this](const std::string& name, const std::string& text) { return Stored(name, text); };
    // Each shader of a chain is parsed once, before the one naming it: none nests in another.
    StoreChain(store, "F", 300, "Fallback \"%s\"");
    StoreChain(store, "U", 300, "UsePass \"%s/P\"");
    std::unique_ptr<RuntimeShader> fallbacks = Parse(OnePassShader("Top", "P", 0, "Fallback \"F0\""));
    ASSERT_NE(fallbacks, nullptr);
    // Top's own sub-shader at index 0, then one from each of the 300 shaders; index 300 is
    // therefore F299.
    ASSERT_EQ(fallbacks->GetSubShaderCount(), 301);
    EXPECT_EQ(fallbacks->GetSubShader(300)->GetLOD(), 300) << "flattened in chain order";
    std::unique_ptr<RuntimeShader> used =
        Parse(R"(Shader "User" { SubShader { UsePass "U0/P" } })");
    ASSERT_NE(used, nullptr);
    // All these passes are called P, so "U1/P" takes every pass U1 has. U299 has 1, U298 has 2,
    // and so on up to 300 for U0.
    EXPECT_EQ(used->GetSubShader(0)->GetPassCount(), 300) << "each level adds its own pass to those it uses";
    for (Shader* shader : m_Shaders)
        EXPECT_FALSE(shader->NeedsParsing()) << shader->GetScriptText().c_str();

    // Twenty thousand, baked (each finds the next among its dependencies): refused with a
    // message, the stack never exhausted, nothing parsed.
    const size_t before = m_Shaders.size();
    // The name is ignored, because these shaders are not entered in the name map and can be found
    // only through dependency lists.
    auto baked = [this](const std::string&, const std::string& text) {
        m_Shaders.push_back(MakeShaderAsset());
        Shader* shader = m_Shaders.back();
        shader->SetScriptText(text);
        shader->AfterLoadThreaded();
        shader->SetBaked(true);
        return shader;
    };
    StoreChain(baked, "L", 20000, "Fallback \"%s\"");
    StoreChain(baked, "M", 20000, "UsePass \"%s/P\"");
    // Links each shader to the next within its own chain. With 600 shaders stored before, the L
    // chain fills 600 to 20599 and the M chain starts at 20600, so i = 20599 is skipped to keep
    // the last L from leading to M0.
    for (size_t i = before; i + 1 < m_Shaders.size(); ++i)
        if (i + 1 != before + 20000)
            m_Shaders[i]->GetDependencies().push_back(PPtr<Shader>(m_Shaders[i + 1]));
    ConsoleCapture console;
    // Replaces what earlier parses gathered, so L0 is the only shader the baked parse can find
    // directly.
    m_Dependencies = {PPtr<Shader>(m_Shaders[before])};
    std::unique_ptr<RuntimeShader> refused =
        Parse(OnePassShader("Long", "P", 0, "Fallback \"L0\""), kGfxRendererOpenGLES20, true);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetSubShaderCount(), 1);
    m_Dependencies = {PPtr<Shader>(m_Shaders[before + 20000])};
    // The refused shader costs this one its only sub-shader, so nothing is left to run. The
    // fallback case above kept its own sub-shader.
    EXPECT_EQ(Parse(R"(Shader "LongUser" { SubShader { UsePass "M0/P" } })", kGfxRendererOpenGLES20, true), nullptr);
    // A refused fallback is then reported as not found as well, which makes two lines, while a
    // refused UsePass prints the refusal alone.
    EXPECT_EQ(console.GetText(),
              "Shader 'Long': the shaders named from 'L0' lead more than 4096 deep; it is not used\n"
              "Shader 'Long': fallback shader 'L0' not found\n"
              "Shader 'LongUser': the shaders named from 'M0' lead more than 4096 deep; it is not used\n");
    for (size_t i = before; i < m_Shaders.size(); ++i)
        ASSERT_TRUE(m_Shaders[i]->NeedsParsing());
}
