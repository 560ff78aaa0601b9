// Parsed passes into runtime passes on the recording device: programs grouped by keyword
// set, what the device cannot run left out, the properties a pass reads with the bytes their
// values take, texture stages, channels and constant buffers.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ParsedPassConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"

using namespace Glintmark;

namespace
{
// Turns shader text into runtime objects and compares the results with values worked out by hand.
// Text goes through ParsePass into a tree held by the fixture, and from there either one vertex
// program is built or the whole pass is converted. Errors, recorded properties and the
// sub-shader's name list live in members that builds and conversions within one test share, so
// later calls add to what earlier ones left.
class ParsedPassConversion : public PassTest
{
protected:
    // The first pass of the text's first sub-shader, read for OpenGL ES 2.
    const ParserPass& ParsePass(const std::string& text)
    {
        m_Tree = ParseShaderText(text.data(), text.size(), kGfxRendererOpenGLES20, m_Errors);
        EXPECT_TRUE(m_Tree != nullptr && !m_Errors.HasErrors()) << text;
        // The reference points into m_Tree, so it stays valid only until the next ParsePass or
        // BuildVertexProgram call replaces the tree.
        return static_cast<const ParserPass&>(*m_Tree->subShaders.at(0)->passes.at(0));
    }
    // The vertex program of the pass text's first pass.
    ProgramPtr BuildVertexProgram(const std::string& passText)
    {
        const ParserPass& pass = ParsePass("Shader \"T\" { SubShader { Pass { " + passText + " } } }");
        return ProgramPtr(BuildProgram(*pass.programs[kShaderVertex], kShaderVertex, -1, m_Errors, &m_Record));
    }
    PassPtr Convert(const ParserPass& parsed)
    {
        return PassPtr(ConvertParsedPass(parsed, m_Errors, m_SubShaderProperties, nullptr));
    }

    // Reduces a variant to the bare text written in the test, so expectations need not know the
    // device's prefix. The cast is right only for GL programs.
    static std::string Text(const SubProgram* variant)
    {
        // The device gets the text after its kind's prefix.
        const auto* program = static_cast<const GpuProgramGL*>(variant->GetGpuProgram());
        // A variant may exist without a GPU program, and the marker keeps such an entry visible in
        // a list of texts.
        if (program == nullptr)
            return "<none>";
        const std::string& text = program->GetSourceText();
        // Drops the spaces left in front of the text, so " one" becomes "one". The text needs at
        // least one other character, because substr throws when given npos.
        return text.substr(text.find_first_not_of(' '));
    }
    static std::vector<std::string> Texts(const Program& program)
    {
        std::vector<std::string> texts;
        for (int index = 0; index < program.GetVariantCount(); ++index)
            texts.push_back(Text(program.GetVariantAt(index)));
        return texts;
    }

    ShaderErrors m_Errors;
    // Owns the pass that ParsePass returns by reference.
    std::unique_ptr<ParserShader> m_Tree;
    // Filled by each direct program build. Its byte total is a running sum, so a test that checks
    // it should build only what it counts.
    ProgramPropertySet m_Record;
    dynamic_array<FastPropertyName> m_SubShaderProperties{kMemDynamicArray};
};
} // namespace

TEST_F(ParsedPassConversion, KeywordSetsAreNumberedInOrderOfFirstUseAndOfferedInThatOrder)
{
    ProgramPtr program = BuildVertexProgram(R"(Program "vp" {
        SubProgram "gles " { Keywords { "KW_A" } "!!GLES one" }
        SubProgram "gles " { Keywords { "KW_A" "KW_B" } "!!GLES two" }
        SubProgram "gles " { Keywords { "KW_A" } "!!GLES three" } })");
    // {KW_A} is met first and becomes set 0, {KW_A, KW_B} becomes set 1. The third sub-program
    // joins set 0, so its text moves ahead of "two" although it was written last.
    EXPECT_EQ(Texts(*program), (std::vector<std::string>{"one", "three", "two"}));
    ASSERT_EQ(program->GetVariantCount(), 3);
    EXPECT_EQ(program->GetVariantMask(0).GetMask(), Keywords({"KW_A"}).GetMask());
    // Sub-programs of one set stay separate variants with equal masks; they are not merged.
    EXPECT_EQ(program->GetVariantMask(1).GetMask(), Keywords({"KW_A"}).GetMask());
    EXPECT_EQ(program->GetVariantMask(2).GetMask(), Keywords({"KW_A", "KW_B"}).GetMask());
    EXPECT_TRUE(program->IsUsable());
}

TEST_F(ParsedPassConversion, ASetOffersItsRunnableSubProgramsOrElseTheOthersWhichMarkTheProgram)
{
    // From here on the device refuses programs whose text holds this word, which lets a test
    // choose per sub-program what can run.
    m_Device->unsupportedMarker = "slow";
    {
        ProgramPtr program = BuildVertexProgram(R"(Program "vp" {
            SubProgram "gles " { Keywords { "KW_A" } "!!GLES slow" }
            SubProgram "gles " { Keywords { "KW_A" } "!!GLES fast" } })");
        // The refused text costs nothing here, because the same keyword set still has a runnable
        // one.
        EXPECT_EQ(Texts(*program), std::vector<std::string>{"fast"});
        EXPECT_TRUE(program->IsUsable());
    }
    // A set with nothing runnable makes the program unusable, and the pass's state invalid.
    const std::string text = R"(Shader "T" { SubShader { Pass { Program "vp" {
        SubProgram "gles " { Keywords { "KW_A" } "!!GLES fast" }
        SubProgram "gles " { Keywords { "KW_B" } "!!GLES slow" } } } } })";
    // This pass is used twice, by the direct build and by Convert, so no other text may be parsed
    // in between.
    const ParserPass& parsed = ParsePass(text);
    ProgramPtr program(BuildProgram(*parsed.programs[kShaderVertex], kShaderVertex, -1, m_Errors, &m_Record));
    EXPECT_EQ(Texts(*program), std::vector<std::string>{"fast"});
    EXPECT_TRUE(program->WasVariantRejected());
    EXPECT_FALSE(program->IsUsable());
    PassPtr pass = Convert(parsed);
    EXPECT_TRUE(pass->GetState().HasInvalidProgram());
    // The state does not keep the unusable program; the invalid flag is what tells this case from
    // a pass that has no vertex program.
    EXPECT_EQ(pass->GetState().GetProgram(kShaderVertex), nullptr);

    // Texts the device cannot compile are left out; with none left only a program identifier
    // lets the pass take the program.
    ProgramPtr other = BuildVertexProgram(R"(Program "vp" { SubProgram "gles3 " { "!!GLES3 x" } })");
    // The tree is read for OpenGL ES 2, so a "gles3 " text yields no variant at all, and a program
    // without variants is not usable.
    EXPECT_EQ(other->GetVariantCount(), 0);
    EXPECT_FALSE(other->IsUsable());
    PassPtr fixed = Convert(ParsePass(R"(Shader "T" { SubShader { Pass { GpuProgramID 7
        Program "vp" { SubProgram "gles3 " { "!!GLES3 x" } } } } })"));
    EXPECT_FALSE(fixed->GetState().HasInvalidProgram());
    ASSERT_NE(fixed->GetState().GetProgram(kShaderVertex), nullptr);
    // The identifier 7 from the pass text arrives as the program's fixed value.
    EXPECT_EQ(fixed->GetState().GetProgram(kShaderVertex)->GetFixedValue(), 7);
}

TEST_F(ParsedPassConversion, NativeShadowSubProgramsNeedNativeShadowSamplingExceptOnKind4)
{
    const char* program = R"(Program "vp" {
        SubProgram "gles " { Keywords { "SHADOWS_NATIVE" } "!!GLES native" }
        SubProgram "gles " { Keywords { "SHADOWS_DEPTH" } "!!GLES depth" } })";
    // The capability is consulted while the program is built, so it has to be set before each
    // build; the same text then gives different lists.
    gGraphicsCaps.hasNativeShadowMap = false;
    EXPECT_EQ(Texts(*BuildVertexProgram(program)), std::vector<std::string>{"depth"});
    gGraphicsCaps.hasNativeShadowMap = true;
    EXPECT_EQ(Texts(*BuildVertexProgram(program)), (std::vector<std::string>{"native", "depth"}));

    // Kind 4 takes every text and every variant, without making GPU programs.
    UseDevice(kGfxRendererNone);
    // Turned off again so that a count of 2 proves the shadow rule is skipped on this device, not
    // merely satisfied.
    gGraphicsCaps.hasNativeShadowMap = false;
    // Variants are counted instead of read, since there are no GPU programs to take texts from.
    EXPECT_EQ(BuildVertexProgram(program)->GetVariantCount(), 2);
}

TEST_F(ParsedPassConversion, PropertyUsesAreRecordedOnceWithTheirSizes)
{
    PassPtr pass = Convert(ParsePass(R"(Shader "T" { SubShader { Pass {
        Color [_Tint]
        Material { Diffuse ([_Part], [_Part], 1, 1) Shininess [_Shine] }
        Fog { Density [_Shared] }
        AlphaTest Greater [_Shared]
        ZTest [_Depth]
        Stencil { Ref [_Ref] }
        SetTexture [_MainTex] { Matrix [_Rotation] Combine texture }
        SetTexture [_Detail] { ConstantColor [_Tint] Combine previous * constant } } } })"));
    // The state's values in their order (shininess first), then the stages'.
    const std::vector<std::string> expected = {"_Shine", "_Tint", "_Part", "_Shared", "_Ref", "_MainTex",
                                               "_Rotation", "_Detail"};
    std::vector<std::string> listed;
    for (FastPropertyName name : m_SubShaderProperties)
        listed.push_back(name.GetName());
    // _Shared serves fog and alpha test, and _Tint returns in the second stage, yet each is listed
    // once at its first use.
    EXPECT_EQ(listed, expected) << "the sub-shader's list, in order of first use";

    std::vector<int32_t> sorted;
    for (const std::string& name : expected)
        sorted.push_back(FastPropertyName(name.c_str()).index);
    // The pass keeps its ids in ascending order, while the list above follows use, so the expected
    // ids must be sorted before comparing.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(pass->GetPropertyUse().ids, sorted) << "neither the depth test nor the built-in fog values";
    // Colour 16, two components of one property 4, shininess 4, density and alpha reference
    // sharing one property 4, stencil reference 4, two textures 88 each and a matrix 64.
    EXPECT_EQ(pass->GetPropertyUse().totalBytes, 16u + 4 + 4 + 4 + 4 + 88 + 64 + 88);

    const ShaderState& state = pass->GetState();
    EXPECT_EQ(state.constantColor.vectorPropertyID, FastPropertyName("_Tint").index);
    // A colour given by one property stores its id for the whole vector and leaves the components
    // at -1. Diffuse below is written per component and does the reverse.
    EXPECT_EQ(state.constantColor.r.propertyID, -1);
    EXPECT_EQ(state.diffuse.vectorPropertyID, -1);
    EXPECT_EQ(state.diffuse.g.propertyID, FastPropertyName("_Part").index);
    // A literal component stays a plain value beside components that read a property.
    EXPECT_EQ(state.diffuse.b.value, 1.0f);
    // The property is still bound in the state, though it is missing from the recorded use.
    EXPECT_EQ(state.depthTest.propertyID, FastPropertyName("_Depth").index);
    // The Fog block names only a density, so the start falls back to a built-in property.
    EXPECT_EQ(state.fogStart.propertyID, FastPropertyName("ormel_FogStart").index);
    // The Stencil block gives only Ref, so the comparison keeps its default.
    EXPECT_EQ(state.stencilGeneral.comparison.value, 8.0f);
    ASSERT_EQ(state.GetStateObjects().size(), 1u) << "made for key 0";

    ASSERT_EQ(pass->GetTextureStageCount(), 2);
    const TextureBinding& first = pass->GetTextureStages()[0];
    EXPECT_EQ(first.textureProperty, FastPropertyName("_MainTex").index);
    EXPECT_EQ(first.matrixProperty, FastPropertyName("_Rotation").index);
    // The flag tells whether a stage has its own constant colour; without one the colour refers to
    // no property.
    EXPECT_EQ(first.hasConstantColor, 0);
    EXPECT_EQ(first.constantColor.r.propertyID, -1);
    const TextureBinding& second = pass->GetTextureStages()[1];
    EXPECT_EQ(second.matrixProperty, -1);
    EXPECT_EQ(second.hasConstantColor, 1);
    EXPECT_EQ(second.constantColor.vectorPropertyID, FastPropertyName("_Tint").index);
}

TEST_F(ParsedPassConversion, SubProgramsTakeTheirChannelsParametersAndConstantBuffers)
{
    ProgramPtr program = BuildVertexProgram(R"(Program "vp" {
        SubProgram "gles " {
            Vector 0 [_Tint]
            Matrix 1 [_Rotation] 3
            ConstBuffer "Block" 20
            Vector 4 [_Inside]
            BindCB "Other" 1
            BindCB "Block" 2
            BindCB "Block" 5
            SetBuffer 3 [_Lights]
            "!!GLES plain"
        }
        SubProgram "gles " { Keywords { "KW_A" } Bind "normal" Normal "!!GLES bound" }
        SubProgram "gles " { Keywords { "KW_B" } SetTexture 0 [_A] 2D 0 SetTexture 1 [_B] 2D 1 "!!GLES two textures" }
    })");
    ASSERT_EQ(program->GetVariantCount(), 2) << "two textures are more than the device's one unit";
    EXPECT_TRUE(program->WasVariantRejected());

    const SubProgram& plain = *program->GetVariantAt(0);
    EXPECT_EQ(plain.GetChannels().targetMask, 1u << 1) << "without bindings the position feeds input 1";
    EXPECT_EQ(plain.GetChannels().sources[1], kShaderChannelVertex);
    const GpuProgramParamList& params = plain.GetParams();
    // "Other" is bound but never declared with ConstBuffer, so its binding creates no buffer.
    ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
    const ConstantBufferParameters& block = params.GetConstantBuffers()[0];
    // The declared 20 bytes need two rows, which gives 32.
    EXPECT_EQ(block.size, 32) << "whole rows of 16 bytes";
    EXPECT_EQ(block.bindIndex, 5) << "the last binding of its name";
    EXPECT_EQ(block.nameID, FastPropertyName("Block").index);
    ASSERT_EQ(block.valueParams.size(), 1u);
    // A parameter written after ConstBuffer belongs to that block, so _Inside lands here and not
    // in the program's own list.
    EXPECT_EQ(block.valueParams[0].nameID, FastPropertyName("_Inside").index);
    // These are _Tint and _Rotation, both written before the block.
    ASSERT_EQ(params.GetValueParams().size(), 2u);
    ASSERT_EQ(params.GetBufferParams().size(), 1u);
    EXPECT_EQ(params.GetBufferParams()[0].index, 3);
    const std::vector<GfxCall> declared = Calls().Calls("DeclareConstantBuffer");
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(declared[0].Int(0), FastPropertyName("Block").index);
    // The device is told the rounded size, not the 20 from the text.
    EXPECT_EQ(declared[0].Int(1), 32);

    const SubProgram& bound = *program->GetVariantAt(1);
    // An explicit binding replaces the default one: only bit 3 is set, and input 1 no longer gets
    // the position.
    EXPECT_EQ(bound.GetChannels().targetMask, 1u << 3);
    EXPECT_EQ(bound.GetChannels().sources[3], kShaderChannelNormal);

    // Every parameter of a kept or refused variant joined the record: vectors 16, the matrix
    // 68, the buffer 8, the textures 88.
    for (const char* name : {"_Tint", "_Rotation", "_Inside", "_Lights", "_A", "_B"})
        EXPECT_TRUE(m_Record.Contains(FastPropertyName(name).index)) << name;
    // The sum is 284. It includes 176 bytes for _A and _B, whose variant was refused, so the
    // record covers more than the kept variants read.
    EXPECT_EQ(m_Record.totalBytes, 16u + 68 + 16 + 8 + 88 + 88);
}
