// The check of sub-shaders against the device: which passes are dropped, kept or make the
// sub-shader unusable, with and without a fixed-function pipeline, and what is printed; why
// a pass does not validate; and which mesh channels feed a pass.

#include <string>
#include <vector>

#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"

using namespace Glintmark;

namespace
{
// A pass of the kind: "ok" runs on any device, "bare" has no programs (runs only with a
// fixed-function pipeline), "use" is an unresolved "UsePass", which never runs and says
// nothing. The light mode, when given, is its "LIGHTMODE" tag.
struct PassSpec
{
    // Build recognises "use" and "ok"; any other text gives a normal pass without programs, which
    // is how "bare" works.
    const char* kind;
    const char* name;
    // Left null, no tag is written at all, so the pass counts as one without a light mode.
    const char* lightMode = nullptr;
};

class SupportCheckTest : public PassTest
{
protected:
    // Passes are added in the order of the specs, so the expected names and messages of a case can
    // be listed in that same order.
    void Build(SubShader& subShader, const std::vector<PassSpec>& specs)
    {
        for (const PassSpec& spec : specs)
        {
            // Copied into a string so that the comparisons below look at the characters and not at
            // the pointers.
            const std::string kind = spec.kind;
            Pass& pass = AddPass(subShader, kind == "use" ? kPassUse : kPassNormal);
            pass.SetName(spec.name);
            if (kind == "ok")
                AttachPrograms(pass, kGlslText, kGlslText);
            if (spec.lightMode != nullptr)
                pass.GetTags()[GetShaderTagID("LIGHTMODE")] = GetShaderTagID(spec.lightMode);
        }
    }
    // Adds no line end: the caller's text brings its own, since the console text is compared as a
    // whole.
    static std::string Line(const std::string& text) { return "WARNING: Shader Unsupported: 'Test/Shader' - " + text; }
    static std::string NoPrograms(const char* pass)
    {
        return Line(std::string("Pass '") + pass + "' has no shader programs (Fixed-Function not supported)\n");
    }
    // For an unresolved "use" pass this is the only line printed; a "bare" pass has its NoPrograms
    // line before it.
    static std::string Removed(const char* pass) { return Line(std::string("Pass '") + pass + "' removed.\n"); }
};
} // namespace

// Removing a pass does not by itself fail the sub-shader. The result stays true when what is left
// consists of shadow passes, and turns false, with a closing line, when nothing is left or an
// ordinary pass is among the rest.
TEST_F(SupportCheckTest, WithoutFixedFunctionUnsupportedPassesAreRemovedWithTheirReasons)
{
    struct Case
    {
        const char* what;
        std::vector<PassSpec> passes;
        bool result;
        std::vector<std::string> kept;
        bool onlyShadowPasses;
        std::string printed;
    };
    // In the first case B has no programs, so its reason and its removal are printed; A and C
    // stay, but they are not shadow passes, so the closing line follows and the result is false.
    // In the second only the shadow caster S stays, so the result is true and there is no closing
    // line. Two unsupported passes in a row check that the pass which moves up into a removed
    // one's place is examined too. The light modes are spelled in mixed case on purpose of the
    // lookup: "shadowcollector" counts like any other spelling.
    const Case cases[] = {
        {"ok, unsupported, ok",
         {{"ok", "A"}, {"bare", "B"}, {"ok", "C"}},
         false,
         {"A", "C"},
         false,
         NoPrograms("B") + Removed("B") + Line("Has unsupported passes\n")},
        {"an unsupported pass and a shadow caster",
         {{"bare", "N"}, {"ok", "S", "ShadowCaster"}},
         true,
         {"S"},
         true,
         NoPrograms("N") + Removed("N")},
        {"a single unsupported pass",
         {{"bare", "Only"}},
         false,
         {},
         false,
         NoPrograms("Only") + Removed("Only") + Line("All passes removed\n")},
        {"two unsupported passes in a row",
         {{"bare", "X"}, {"use", "Y"}, {"ok", "Z", "shadowcollector"}},
         true,
         {"Z"},
         true,
         NoPrograms("X") + Removed("X") + Removed("Y")},
        {"every pass runs", {{"ok", "A"}, {"ok", "B"}}, true, {"A", "B"}, false, ""},
    };
    // This flag is what makes "bare" passes unsupported, so it has to be off before the check
    // runs.
    gGraphicsCaps.hasFixedFunction = false;
    for (const Case& c : cases)
    {
        // The check changes the sub-shader's pass list, so each case needs a new one.
        SubShader subShader;
        Build(subShader, c.passes);
        // Starts after Build, so the text compared below comes from the check and not from the
        // setup.
        ConsoleCapture console;
        EXPECT_EQ(subShader.RemoveUnsupportedPasses(nullptr), c.result) << c.what;
        EXPECT_EQ(console.GetText(), c.printed) << c.what;
        std::vector<std::string> kept;
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
            kept.push_back(subShader.GetPass(pass)->GetName().c_str());
        EXPECT_EQ(kept, c.kept) << c.what;
        // Here the passes left are all counted as built, shadow passes included; with a
        // fixed-function pipeline that differs, as the next test shows.
        EXPECT_EQ(subShader.GetBuiltPassCount(), (int)c.kept.size()) << c.what;
        EXPECT_EQ(subShader.HasOnlyShadowPasses(), c.onlyShadowPasses) << c.what;
    }
}

// With a fixed-function pipeline "bare" passes run, so the "use" passes are the ones that fail,
// and their light mode decides the outcome: a lightmap pass is taken out, a shadow pass stays but
// is not counted, and any other one tried here makes the sub-shader unusable.
TEST_F(SupportCheckTest, WithFixedFunctionOnlyLightmapPassesVanishAndShadowPassesStayUncounted)
{
    struct Case
    {
        const char* what;
        std::vector<PassSpec> passes;
        bool result;
        // Passes still in the list, against those counted as built. The two part only in the last
        // case, where the list holds A and S but the count is 1.
        int passCount;
        int builtPassCount;
    };
    // In the first case L and M vanish whatever the case of their light mode, leaving A and B: 2
    // passes, 2 built. In the two failing cases the pass that cannot run is neither removed nor
    // left out of the count.
    const Case cases[] = {
        {"an RGBM lightmap pass vanishes",
         {{"bare", "A"}, {"use", "L", "VertexLMRGBM"}, {"use", "M", "vertexlmrgbm"}, {"ok", "B"}},
         true,
         2,
         2},
        {"a forward pass fails the sub-shader", {{"bare", "A"}, {"use", "F", "FORWARDBASE"}}, false, 2, 2},
        {"a pass without a light mode fails the sub-shader", {{"use", "U"}}, false, 1, 1},
        {"a shadow caster stays out of the count", {{"bare", "A"}, {"use", "S", "SHADOWCASTER"}}, true, 2, 1},
    };
    // The cases rely on the flag being on at the start, although the test before turns it off.
    ASSERT_TRUE(gGraphicsCaps.hasFixedFunction);
    for (const Case& c : cases)
    {
        SubShader subShader;
        Build(subShader, c.passes);
        ConsoleCapture console;
        EXPECT_EQ(subShader.RemoveUnsupportedPasses(nullptr), c.result) << c.what;
        // Nothing is printed even where the result is false, unlike the check without a
        // fixed-function pipeline.
        EXPECT_EQ(console.GetText(), "") << c.what;
        EXPECT_EQ(subShader.GetPassCount(), c.passCount) << c.what;
        EXPECT_EQ(subShader.GetBuiltPassCount(), c.builtPassCount) << c.what;
        EXPECT_FALSE(subShader.HasOnlyShadowPasses()) << c.what;
        // Tags are read after the check, so the search for the shadow caster sees the final count.
        // In the last case S is at index 1 while the built count is 1, so it is not found and the
        // index stays -1.
        subShader.ReadTags();
        EXPECT_EQ(subShader.GetShadowCasterPassIndex(), -1) << c.what << ": beyond the built passes";
    }
}

namespace
{
// A device that cannot express any texture stages as combiners.
class CombinerRefusingDevice : public CompilingDevice
{
public:
    CombinerRefusingDevice() : CompilingDevice(kGfxRendererOpenGLES20) {}
    // Refuses whatever the arguments are, which is why they have no names. The call is still
    // logged like one on the normal device.
    TextureCombiners* CreateTextureCombiners(int, const TextureBinding*, const PropertySheet*, bool, bool) override
    {
        LogCall(44, "CreateTextureCombiners");
        return nullptr;
    }
};
} // namespace

// Three passes each fail for a different reason. The console is cleared between them, so every
// comparison covers the message of one Validate call.
TEST_F(SupportCheckTest, APassThatDoesNotValidateSaysWhy)
{
    ConsoleCapture console;
    gGraphicsCaps.hasFixedFunction = false;
    PassPtr vertexOnly = MakePass();
    vertexOnly->SetName("P");
    // A vertex program alone is not enough without a fixed-function pipeline: the message is the
    // same as for a pass with no programs at all.
    AttachPrograms(*vertexOnly, kGlslText, nullptr);
    EXPECT_FALSE(vertexOnly->Validate(nullptr));
    EXPECT_EQ(console.GetText(), NoPrograms("P"));

    console.Clear();
    // Has to be on again, or this pass, which has no programs, would be refused for that reason
    // before its blend state could matter.
    gGraphicsCaps.hasFixedFunction = true;
    gGraphicsCaps.hasBlendSrcDstColor = false;
    PassPtr multiplies = MakePass();
    multiplies->SetName("Mul");
    multiplies->GetState().dstBlend = multiplies->GetState().dstBlendAlpha = MakePropValue(2.0f);
    EXPECT_FALSE(multiplies->Validate(nullptr));
    EXPECT_EQ(console.GetText(), Line("Pass 'Mul' shader state not supported\n"));

    console.Clear();
    CombinerRefusingDevice refusing;
    // The refusing device lives on this function's stack, so the fixture's device is put back as
    // soon as Validate returns, before the local object goes out of scope.
    SetGfxDevice(&refusing);
    PassPtr stages = MakePass();
    EXPECT_FALSE(stages->Validate(nullptr));
    SetGfxDevice(m_Device.get());
    EXPECT_EQ(console.GetText(), Line("Invalid texture combiner\n"));
    // No format placeholder may be left in the printed text.
    EXPECT_EQ(console.GetText().find("%"), std::string::npos);
}

// The combiners are created by the first Validate and kept in the pass; the second call has to
// reuse them.
TEST_F(SupportCheckTest, CombinersAreMadeOnceAndToldWhetherColoursOrLightingReachThem)
{
    struct Case
    {
        const char* what;
        bool lighting;
        bool vertexProgram;
        bool colorBound;
        int colorMaterial;
        bool separateSpecular;
        // Expected to be true when at least one of lighting, vertex program, bound colour channel
        // or colour material is present. Each row switches on one of them, so a condition that is
        // left out shows up in its own row.
        bool vertexColorOrLighting;
    };
    // Separate specular is set in the lighting row alone. The three rows after it expect true for
    // the colour flag and false for the specular one, so swapped arguments would be noticed.
    const Case cases[] = {
        {"nothing", false, false, false, 0, false, false},
        {"lighting", true, false, false, 0, true, true},
        {"a vertex program", false, true, false, 0, false, true},
        {"a bound colour channel", false, false, true, 0, false, true},
        {"colour material", false, false, false, 1, false, true},
    };
    TextureBinding stage;
    stage.textureProperty = FastPropertyName("_MainTex").index;
    for (const Case& c : cases)
    {
        // Combiners stay with a pass once made, so each case needs a pass that has not been
        // validated.
        PassPtr pass = MakePass();
        pass->SetTextureStages(&stage, 1);
        pass->GetState().lighting = c.lighting;
        pass->GetState().separateSpecular = c.separateSpecular;
        pass->GetState().colorMaterial = c.colorMaterial;
        if (c.vertexProgram)
            AttachPrograms(*pass, kGlslText, nullptr);
        if (c.colorBound)
            pass->GetChannelMap().Bind(kShaderChannelColor, kPassInputColor);
        // Cleared after the setup, so that the count below covers the two Validate calls and
        // nothing else.
        Calls().Clear();
        ASSERT_TRUE(pass->Validate(nullptr)) << c.what;
        ASSERT_TRUE(pass->Validate(nullptr)) << c.what;
        ASSERT_EQ(Calls().Count("CreateTextureCombiners"), 1) << c.what;
        const GfxCall create = Calls().Calls("CreateTextureCombiners")[0];
        // The logged arguments follow the order of CreateTextureCombiners: 0 is the stage count, 3
        // and 4 are the two flags, and 5 is the object returned, which must be the one the pass
        // holds.
        EXPECT_EQ(create.Int(0), 1) << c.what;
        EXPECT_EQ(create.Int(3), c.vertexColorOrLighting) << c.what;
        EXPECT_EQ(create.Int(4), c.separateSpecular) << c.what;
        EXPECT_EQ(create.Pointer(5), pass->GetTextureCombiners()) << c.what;
    }
}

// Three passes take the three ways through SetupVertexChannels: no bindings in the source,
// bindings with a vertex program, and bindings without one.
TEST_F(SupportCheckTest, ChannelsFeedWhatTheStateTheStagesAndTheSourceBindingsRead)
{
    // The textures are null on purpose: what matters here is the coordinate generation stored with
    // each name. "_Unknown", used below, is never put into the sheet.
    PropertySheet sheet;
    for (auto [name, texGen] : {std::pair<const char*, TexGenMode>{"_Sphere", kTexGenSphereMap},
                                {"_Plain", kTexGenDisabled},
                                {"_Object", kTexGenObject}})
        sheet.SetTexture(FastPropertyName(name), nullptr)->SetTexGen(texGen);
    auto stagesOf = [](std::initializer_list<const char*> names) {
        std::vector<TextureBinding> stages;
        for (const char* name : names)
        {
            stages.emplace_back();
            stages.back().textureProperty = FastPropertyName(name).index;
        }
        return stages;
    };
    // Builds masks of mesh channels, which SetupVertexChannels returns. The targetMask of a
    // channel map is different: its bits stand for pass inputs.
    auto bit = [](int channel) { return 1 << channel; };

    // No bindings in the source: what lighting, colour material and the stages read.
    PassPtr derived = MakePass();
    // A stage's position picks its coordinate input, so "_Plain" at index 1 reads
    // kPassInputTexCoord0 + 1. The order of the names therefore matters to the expectations below.
    const std::vector<TextureBinding> four = stagesOf({"_Sphere", "_Plain", "_Unknown", "_Object"});
    derived->SetTextureStages(four.data(), (int)four.size());
    derived->GetState().colorMaterial = 1;
    // Channels read by programs are added to the returned mask: tangent appears there although
    // neither the state nor a stage asks for it.
    derived->SetProgramChannels(bit(kShaderChannelTangent));
    // Normals come from the sphere map, the colour from colour material, and the first coordinates
    // from "_Plain" and "_Unknown".
    EXPECT_EQ(derived->SetupVertexChannels(&sheet), bit(kShaderChannelVertex) | bit(kShaderChannelNormal) |
                                                        bit(kShaderChannelColor) | bit(kShaderChannelTexCoord0) |
                                                        bit(kShaderChannelTangent));
    const VertexChannelMap& map = derived->GetChannelMap();
    EXPECT_EQ(map.GetSourceForInput(kPassInputPosition), kShaderChannelVertex);
    EXPECT_EQ(map.GetSourceForInput(kPassInputNormal), kShaderChannelNormal) << "the sphere map's normals";
    EXPECT_EQ(map.GetSourceForInput(kPassInputColor), kShaderChannelColor);
    EXPECT_EQ(map.GetSourceForInput(kPassInputTexCoord0), kShaderChannelNone);
    EXPECT_EQ(map.GetSourceForInput(kPassInputTexCoord0 + 1), kShaderChannelTexCoord0);
    EXPECT_EQ(map.GetSourceForInput(kPassInputTexCoord0 + 2), kShaderChannelTexCoord0) << "an unknown texture";
    EXPECT_EQ(map.GetSourceForInput(kPassInputTexCoord0 + 3), kShaderChannelNone) << "object-linear";

    // Bindings in the source: a vertex program reads no generic coordinates.
    PassPtr programmed = MakePass();
    AttachPrograms(*programmed, kGlslText, kGlslText);
    programmed->GetChannelMap().Bind(kShaderChannelVertex, kPassInputPosition);
    // kPassInputTexCoord is the generic input, not that of a particular stage. With a vertex
    // program attached this binding is dropped, which leaves the position alone in the mask.
    programmed->GetChannelMap().Bind(kShaderChannelTexCoord1, kPassInputTexCoord);
    programmed->SetupVertexChannels(&sheet);
    EXPECT_EQ(programmed->GetChannelMap().targetMask, 1u << kPassInputPosition);

    // Without one the generic coordinates feed every stage whose sheet texture reads plain
    // coordinates, and the position is always bound.
    PassPtr fixed = MakePass();
    // Of the three stages only the first gets coordinates. The sphere map generates its own, and
    // "_Unknown" has no entry in the sheet; unlike in the derived case above, that is not taken as
    // plain here.
    const std::vector<TextureBinding> three = stagesOf({"_Plain", "_Sphere", "_Unknown"});
    fixed->SetTextureStages(three.data(), (int)three.size());
    fixed->GetChannelMap().Bind(kShaderChannelNormal, kPassInputNormal);
    fixed->GetChannelMap().Bind(kShaderChannelTexCoord1, kPassInputTexCoord);
    fixed->SetupVertexChannels(&sheet);
    const VertexChannelMap& bound = fixed->GetChannelMap();
    EXPECT_EQ(bound.targetMask, (1u << kPassInputPosition) | (1u << kPassInputNormal) | (1u << kPassInputTexCoord0));
    // The source comes from the generic binding, so it is the second coordinate set and not the
    // first one, which the derived case uses.
    EXPECT_EQ(bound.GetSourceForInput(kPassInputTexCoord0), kShaderChannelTexCoord1);
}
