// Pass states on the recording device: property-driven values truncated and clamped into
// the device's descriptions, the stencil faces, state object sets per key, what the device
// must support, and applying a pass: fog, programs (with the error shader standing in for a
// GLSL fragment program without its vertex program), lighting, colours and states.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/ProgramValuesHash.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"

using namespace Glintmark;

namespace
{
// The property name that material-driven values are bound to. A test stores a number for it in its
// own sheet, so the resolved value shows whether the sheet was read.
const FastPropertyName kValue("_Value");

// Rebuilds a description from the raw bytes recorded as argument 0 of a call. Copying with memcpy
// avoids reading the buffer through a cast pointer of the wrong alignment or type. The caller must
// name the type that was recorded, because the size is not compared here.
template <class Description>
Description DescriptionOf(const GfxCall& create)
{
    Description description;
    std::memcpy(&description, create.Bytes(0), sizeof(description));
    return description;
}

// Adds nothing to PassTest. It gives these tests a suite of their own and serves as the base of
// the error shader fixture further down.
class PassStateTest : public PassTest
{
};
} // namespace

// Resolves each value twice, once from a sheet through a named property and once as a constant
// with no sheet. Both must give the same number, so truncation and clamping have to happen after
// the value is looked up, whatever its source.
TEST_F(PassStateTest, MaterialValuesAreTruncatedAndClampedIntoTheDescriptions)
{
    struct Case
    {
        const char* what;
        // Pointer to the state member under test, which lets one loop write a different field per
        // case.
        PropValue ShaderState::*field;
        float value;
        // Resolves the description that holds the field and returns the one member of interest.
        // The result is a double so that integers, flags and the fractional slope bias compare
        // exactly in one type.
        std::function<double(const ShaderState&, const PropertySheet*)> read;
        double expected;
    };
    using Sheet = const PropertySheet*;
    // Builds a reader for one integer member of the blend description. The member pointer is
    // captured by value because the returned lambda outlives this call.
    auto blend = [](int32_t GfxBlendState::*member) {
        return [member](const ShaderState& s, Sheet p) { return (double)(s.ResolveBlendState(p).*member); };
    };
    auto depthFunc = [](const ShaderState& s, Sheet p) { return (double)s.ResolveDepthState(p).depthFunc; };
    // The case lambdas capture this one by reference, so it has to stay in scope for as long as
    // the table is used.
    auto raster = [](const ShaderState& s, Sheet p) { return s.ResolveRasterState(p); };
    // Fractions are cut towards zero and then limited: 12.7 becomes 12 and then 10, 4.9 becomes 4,
    // and -2.7 becomes -2 where rounding down would give -3. NaN and 1e30 have no defined
    // conversion to an integer in C++, so those two cases need the range applied before the cast.
    // The slope factor is the exception that keeps its fraction.
    const Case cases[] = {
        {"source factor SrcAlpha", &ShaderState::srcBlend, 5.0f, blend(&GfxBlendState::srcBlend), 5},
        {"source factor clamps to OneMinusSrcAlpha", &ShaderState::srcBlend, 12.7f, blend(&GfxBlendState::srcBlend),
         10},
        {"source factor clamps to Zero", &ShaderState::srcBlend, -3.0f, blend(&GfxBlendState::srcBlend), 0},
        {"no number reads as the lowest", &ShaderState::dstBlend, NAN, blend(&GfxBlendState::dstBlend), 0},
        {"operation 20 at most", &ShaderState::blendOpAlpha, 20.5f, blend(&GfxBlendState::blendOpAlpha), 20},
        {"alpha test comparison", &ShaderState::alphaTest, 1e30f, blend(&GfxBlendState::alphaTest), 8},
        {"depth comparison less-or-equal", &ShaderState::depthTest, 4.9f, depthFunc, 4},
        {"cull 2 at most", &ShaderState::cullMode, 3.0f,
         [&](const ShaderState& s, const PropertySheet* p) { return (double)raster(s, p).cullMode; }, 2},
        {"offset units truncate", &ShaderState::offsetUnits, -2.7f,
         [&](const ShaderState& s, const PropertySheet* p) { return (double)raster(s, p).depthBias; }, -2},
        {"offset factor stays", &ShaderState::offsetFactor, 1.5f,
         [&](const ShaderState& s, Sheet p) { return (double)raster(s, p).slopeScaledDepthBias; }, 1.5},
        {"write mask 15 at most", &ShaderState::colorWriteMask, 16.0f,
         [](const ShaderState& s, Sheet p) { return (double)s.ResolveBlendState(p).renderTargetWriteMask; }, 15},
        {"alpha to coverage: non-zero is on", &ShaderState::alphaToMask, 0.25f,
         [](const ShaderState& s, const PropertySheet* p) { return (double)s.ResolveBlendState(p).alphaToMask; }, 1},
        {"depth write: non-zero is on", &ShaderState::depthWrite, -1.0f,
         [](const ShaderState& s, const PropertySheet* p) { return (double)s.ResolveDepthState(p).depthWrite; }, 1},
        {"stencil mask truncates", &ShaderState::stencilReadMask, 255.9f,
         [](const ShaderState& s, const PropertySheet* p) { return (double)s.ResolveStencilState(p).readMask; }, 255},
    };
    for (const Case& c : cases)
    {
        ShaderState state;
        // The 0 beside the name is the constant part. A result such as 5 for the source factor can
        // therefore come from nowhere but the sheet.
        state.*c.field = MakePropValue(0.0f, kValue);
        PropertySheet sheet;
        sheet.SetFloat(kValue, c.value);
        EXPECT_EQ(c.read(state, &sheet), c.expected) << c.what;
        state.*c.field = MakePropValue(c.value);
        EXPECT_EQ(c.read(state, nullptr), c.expected) << c.what << ", as a constant";
    }
}

// Checks which block supplies each face. A face's own block wins, the general block fills in for
// faces that are still drawn, and a face with neither reads the defaults, comparison 8 and pass
// operation 0.
TEST_F(PassStateTest, AGeneralStencilBlockServesTheFacesThatCullingLeaves)
{
    struct Case
    {
        const char* what;
        bool general;
        bool front;
        bool back;
        // Decides where the general block goes: 2 culls back faces, so it reaches the front; 1
        // culls front faces, so it reaches the back; 0 culls none, so it reaches both. In the
        // fourth case, cull 2 with a back block, the front gets 3 from the general block and the
        // back still gets 6 from its own.
        int cull;
        int frontFunc;
        int backFunc;
        bool enabled;
    };
    // The general block compares with 3, the front block with 5, the back block with 6.
    const Case cases[] = {
        {"general, cull back", true, false, false, 2, 3, 8, true},
        {"general, cull front", true, false, false, 1, 8, 3, true},
        {"general, cull off", true, false, false, 0, 3, 3, true},
        {"general and back, cull back", true, false, true, 2, 3, 6, true},
        {"front and back only", false, true, true, 2, 5, 6, true},
        {"nothing set", false, false, false, 2, 8, 8, false},
    };
    for (const Case& c : cases)
    {
        ShaderState state;
        state.cullMode = MakePropValue((float)c.cull);
        if (c.general)
        {
            // Two fields are set so that the test can see the block arrive as a whole and not just
            // its comparison.
            state.stencilGeneral.comparison = MakePropValue(3.0f);
            state.stencilGeneral.pass = MakePropValue(2.0f);
        }
        if (c.front)
            state.stencilFront.comparison = MakePropValue(5.0f);
        if (c.back)
            state.stencilBack.comparison = MakePropValue(6.0f);
        const GfxStencilState stencil = state.ResolveStencilState(nullptr);
        EXPECT_EQ(stencil.stencilFuncFront, c.frontFunc) << c.what;
        EXPECT_EQ(stencil.stencilFuncBack, c.backFunc) << c.what;
        EXPECT_EQ(stencil.stencilEnable, c.enabled) << c.what;
        // A comparison of 3 marks a face served by the general block, the one block that sets a
        // pass operation. Such a face must show 2; a face showing 5, 6 or 8 must show 0.
        EXPECT_EQ(stencil.stencilPassOpFront, c.frontFunc == 3 ? 2 : 0) << c.what;
        EXPECT_EQ(stencil.stencilPassOpBack, c.backFunc == 3 ? 2 : 0) << c.what << ": the default keeps";
    }
}

// Covers two ways of finding a state set. When the values depend on declared properties alone, the
// caller's key picks the set; when an undeclared property is involved, the key cannot tell the
// values apart and the application has to look at them itself.
TEST_F(PassStateTest, EachKeyGetsItsSetAndUndeclaredPropertiesAreHashedAtEveryApplication)
{
    const FastPropertyName declared("_SrcBlend");
    const FastPropertyName undeclared("_Undeclared");
    // Plays the part of the shader's declared properties. Only names found in this sheet count as
    // declared, and the undeclared name is left out of it on purpose.
    PropertySheet defaults;
    defaults.SetFloat(declared, 1.0f);
    PropertySheet first;
    first.SetFloat(declared, 5.0f);
    first.SetFloat(undeclared, 2.0f);
    PropertySheet second;
    second.SetFloat(declared, 1.0f);
    second.SetFloat(undeclared, 4.0f);

    // Materials key the state sets with the hash of the shader's state properties.
    PassPtr pass = MakePass();
    // Receives the names from both collecting calls in this test. The second call must append to
    // the list and not replace it, which the last expectation checks.
    dynamic_array<FastPropertyName> shaderProperties;
    pass->GetState().srcBlend = MakePropValue(0.0f, declared);
    pass->GetState().CollectReferencedProperties(&defaults, shaderProperties);
    ASSERT_FALSE(pass->GetState().ValuesDependOnUndeclaredProperties());
    const uint32_t firstKey = ComputeStateValuesHash(shaderProperties, &first);
    const uint32_t secondKey = ComputeStateValuesHash(shaderProperties, &second);
    // Equal keys would make both sheets share one state set, and the rest of the test would prove
    // nothing.
    ASSERT_NE(firstKey, secondKey);
    // The first sheet comes round again to show that a known key reuses its set: three rounds
    // leave two sets.
    for (const PropertySheet* sheet : {&first, &second, &first})
    {
        const uint32_t key = ComputeStateValuesHash(shaderProperties, sheet);
        // The set for a key has to exist before the pass is applied with that key, since an
        // application with an unknown key falls back to the first set.
        pass->GetState().CreateStateObjects(key, sheet);
        pass->Apply(key, sheet, nullptr);
    }
    ASSERT_EQ(pass->GetState().GetStateObjects().size(), 2u);
    // The unsigned sum serves as a key that was never created; it could equal one of the two only
    // if the other were zero. The second sheet holds 1 for the source factor, yet 5 is expected,
    // so the sheet's value is not consulted here.
    pass->Apply(firstKey + secondKey, &second, nullptr);
    std::vector<int> sources;
    // The recorded argument points at the device's state object itself, so the source factor is
    // read from what was really bound and not from a copy made at creation.
    for (const GfxCall& set : Calls().Calls("SetBlendState"))
        sources.push_back(static_cast<const DeviceBlendState*>(set.Pointer(0))->sourceState.srcBlend);
    EXPECT_EQ(sources, (std::vector<int>{5, 1, 5, 5})) << "a key without a set takes the first";

    // A value of a property the shader does not declare may differ under one key.
    PassPtr loose = MakePass();
    // This name is missing from the defaults sheet, which is what makes the state report a
    // dependence on undeclared properties.
    loose->GetState().dstBlend = MakePropValue(0.0f, undeclared);
    loose->GetState().CollectReferencedProperties(&defaults, shaderProperties);
    ASSERT_TRUE(loose->GetState().ValuesDependOnUndeclaredProperties());
    Calls().Clear();
    // The key stays 0 and no sets are created beforehand. The destination factors must still
    // follow the sheets as 2, 4, 2, and the third application must find the set made by the first.
    for (const PropertySheet* sheet : {&first, &second, &first})
        loose->Apply(0, sheet, nullptr);
    EXPECT_EQ(loose->GetState().GetStateObjects().size(), 2u);
    std::vector<int> destinations;
    for (const GfxCall& set : Calls().Calls("SetBlendState"))
        destinations.push_back(static_cast<const DeviceBlendState*>(set.Pointer(0))->sourceState.dstBlend);
    EXPECT_EQ(destinations, (std::vector<int>{2, 4, 2}));
    EXPECT_EQ(std::vector<FastPropertyName>(shaderProperties.begin(), shaderProperties.end()),
              (std::vector<FastPropertyName>{declared, undeclared}));
}

// Checks the choice between the pass's fog mode and the scene's, and that exactly one of the two
// fog calls reaches the device per application.
TEST_F(PassStateTest, FogFollowsTheSceneOnlyForModeMinusOne)
{
    struct Case
    {
        int passMode;
        FogMode scene;
        // The mode expected on the device, where 0 means that fog is switched off.
        int applied;
    };
    // With -1 the scene decides, so exponential fog is applied and a scene without fog switches it
    // off. Mode 0 stays off even in a scene with fog, and mode 1 stays on even in a scene without
    // it.
    const Case cases[] = {{-1, kFogExp, kFogExp}, {-1, kFogDisabled, 0}, {0, kFogExp2, 0}, {1, kFogDisabled, 1}};
    PropertySheet sheet;
    sheet.SetFloat(kValue, 7.0f);
    for (const Case& c : cases)
    {
        FakeCameras::sceneFog = c.scene;
        PassPtr pass = MakePass();
        pass->GetState().fogMode = c.passMode;
        // The start comes from the sheet, 7 in place of the constant 0, while the end is a plain
        // constant. Both kinds must arrive in the parameters.
        pass->GetState().fogStart = MakePropValue(0.0f, kValue);
        pass->GetState().fogEnd = MakePropValue(9.0f);
        Calls().Clear();
        pass->Apply(0, &sheet, nullptr);
        EXPECT_EQ(Calls().Count("DisableFog"), c.applied == 0 ? 1 : 0) << c.passMode << " " << c.scene;
        // This must stop the test on failure, because the first recorded call is indexed right
        // after it.
        ASSERT_EQ(Calls().Count("EnableFog"), c.applied == 0 ? 0 : 1);
        if (c.applied != 0)
        {
            const GfxFogParams fog = DescriptionOf<GfxFogParams>(Calls().Calls("EnableFog")[0]);
            EXPECT_EQ(fog.mode, c.applied);
            EXPECT_EQ(fog.start, 7.0f);
            EXPECT_EQ(fog.end, 9.0f);
        }
    }
}

// Creates state objects with a single capability missing, then with that capability alone present.
// The pair shows that the blend mode needs this capability and none of the other four.
TEST_F(PassStateTest, BlendingNeedsWhatTheDeviceSupports)
{
    struct Case
    {
        const char* what;
        std::function<void(ShaderState&)> set;
        // The capability the blend mode depends on, or null when it needs none of them.
        bool GraphicsCaps::*needed;
    };
    // Gives colour and alpha the same factors and operation. Without that, a case about something
    // else would also need separate alpha blending and fail for the wrong reason.
    auto same = [](ShaderState& s, float source, float destination, float op) {
        s.srcBlend = s.srcBlendAlpha = MakePropValue(source);
        s.dstBlend = s.dstBlendAlpha = MakePropValue(destination);
        s.blendOp = s.blendOpAlpha = MakePropValue(op);
    };
    const Case cases[] = {
        {"DstColor destination", [&](ShaderState& s) { same(s, 1, 2, 0); }, &GraphicsCaps::hasBlendSrcDstColor},
        {"OneMinusSrcColor source", [&](ShaderState& s) { same(s, 6, 0, 0); }, &GraphicsCaps::hasBlendSrcDstColor},
        {"separate alpha factors",
         [&](ShaderState& s) {
             // Starts from matching factors and then changes the alpha destination from 10 to 1,
             // so the difference between colour and alpha is the only thing that asks for a
             // capability.
             same(s, 5, 10, 0);
             s.dstBlendAlpha = MakePropValue(1);
         },
         &GraphicsCaps::hasSeparateAlphaBlend},
        {"reverse subtract", [&](ShaderState& s) { same(s, 1, 1, 2); }, &GraphicsCaps::hasBlendSub},
        {"max", [&](ShaderState& s) { same(s, 1, 1, 4); }, &GraphicsCaps::hasBlendMinMax},
        {"logical colour operation", [&](ShaderState& s) { same(s, 1, 0, 5); }, &GraphicsCaps::hasBlendLogicOps},
        {"logical alpha operation is not tested",
         [&](ShaderState& s) {
             // Colour keeps operation 0 while alpha gets 7. In the supported round logical
             // operations are reported as missing, yet the state must pass, so only the separate
             // alpha capability is asked for.
             same(s, 1, 0, 0);
             s.blendOpAlpha = MakePropValue(7);
         },
         &GraphicsCaps::hasSeparateAlphaBlend},
        {"plain alpha blending", [&](ShaderState& s) { same(s, 5, 10, 0); }, nullptr},
    };
    for (const Case& c : cases)
    {
        for (bool supported : {false, true})
        {
            // The other capabilities get the opposite of the tested one. In the first round all
            // are present but the needed one; in the second all are absent but the needed one.
            // Plain alpha blending names none and has to pass with all present and with all
            // absent.
            gGraphicsCaps.hasBlendSrcDstColor = gGraphicsCaps.hasSeparateAlphaBlend = gGraphicsCaps.hasBlendSub =
                gGraphicsCaps.hasBlendMinMax = gGraphicsCaps.hasBlendLogicOps = !supported;
            if (c.needed != nullptr)
                gGraphicsCaps.*c.needed = supported;
            ShaderState state;
            c.set(state);
            // Support is judged while the state objects are created, so this has to come before
            // the question below. A state that has created nothing yet still reports itself as
            // supported.
            state.CreateStateObjects(0, nullptr);
            EXPECT_EQ(state.IsSupported(), supported || c.needed == nullptr) << c.what << ", supported " << supported;
        }
    }

    ShaderState invalid;
    invalid.srcBlend = invalid.srcBlendAlpha = MakePropValue(1);
    EXPECT_TRUE(invalid.IsSupported());
    // A refused program leaves its slot empty, but the state remembers the refusal. That memory,
    // and not the empty slot, is what turns the support answer to false, since a state with no
    // programs at all was supported a moment ago.
    EXPECT_EQ(invalid.AttachProgram(kShaderVertex, MakeProgram(0).get()), 0) << "a program without variants";
    EXPECT_TRUE(invalid.HasInvalidProgram());
    EXPECT_EQ(invalid.GetProgram(kShaderVertex), nullptr);
    EXPECT_FALSE(invalid.IsSupported());
}

// Pins the exact order of device calls for a pass with programs, and then the differences for a
// fixed-function pass and for a pass that draws nothing itself.
TEST_F(PassStateTest, ApplyingSetsFogProgramsLightingColoursAndTheStatesInOrder)
{
    PropertySheet sheet;
    sheet.SetFloat(kValue, 3.0f);
    // Set before the programs are made so that the vertex variant ends up with this map. It binds
    // only the normal, which the source mask confirms later.
    m_Device->channels = VertexChannelMap();
    m_Device->channels->Bind(kShaderChannelNormal, kPassInputNormal);
    PassPtr pass = MakePass();
    AttachPrograms(*pass, kGlslText, kGlslText);
    ShaderState& state = pass->GetState();
    state.lighting = 1;
    state.colorMaterial = 2;
    state.stencilReference = MakePropValue(0.0f, kValue);
    state.diffuse = MakeColorValue(0.5f, 0.25f, 1.0f, 1.0f);
    // The pass's own map binds colour instead, so the two maps cannot be mistaken for each other
    // when the returned one is checked.
    pass->GetChannelMap().Bind(kShaderChannelColor, kPassInputColor);
    // Drops whatever was recorded while the programs were being attached; only the application's
    // own calls are compared.
    Calls().Clear();

    const VertexChannelMap* channels = pass->Apply(0, &sheet, nullptr);
    Program* vertex = state.GetProgram(kShaderVertex);
    ASSERT_EQ(channels, &vertex->GetVariantAt(0)->GetChannels()) << "the vertex variant's map";
    EXPECT_EQ(channels->sourceMask, 1u << kShaderChannelNormal);
    // The four creation calls are left out, as they belong to building the state objects and not
    // to applying them. The remaining names must match in order and number.
    EXPECT_EQ(Calls().NamesExcept({"CreateBlendState", "CreateDepthState", "CreateRasterState", "CreateStencilState"}),
              (std::vector<std::string>{"DisableFog", "SetShadersThreadable", "SetFixedLighting", "SetMaterial",
                                        "SetColor", "SetBlendState", "SetDepthState", "SetRasterState",
                                        "SetStencilState", "IsShaderActive"}));
    const GfxCall programs = Calls().Calls("SetShadersThreadable")[0];
    // The arguments hold three pointers per slot after argument 0: the device program, its
    // parameter list and its values. Slot n therefore starts at 1 + 3n, and a slot without a
    // program has null there.
    EXPECT_EQ(programs.Pointer(1 + 3 * kShaderVertex), vertex->GetVariantAt(0)->GetGpuProgram());
    EXPECT_EQ(programs.Pointer(1 + 3 * kShaderFragment),
              state.GetProgram(kShaderFragment)->GetVariantAt(0)->GetGpuProgram());
    EXPECT_EQ(programs.Pointer(1 + 3 * kShaderGeometry), nullptr);
    const GfxCall lighting = Calls().Calls("SetFixedLighting")[0];
    EXPECT_EQ((std::vector<int64_t>{lighting.Int(0), lighting.Int(1), lighting.Int(2)}),
              (std::vector<int64_t>{1, 0, 2}));
    EXPECT_EQ(Calls().Calls("SetMaterial")[0].Floats(1), (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
    // The reference value is passed next to the state object. It is 3 because the sheet's value
    // replaces the constant 0.
    EXPECT_EQ(Calls().Calls("SetStencilState")[0].Int(1), 3);

    // Without a fragment program the texture stages draw through the combiners, and the pass's
    // own map draws.
    PassPtr fixed = MakePass();
    fixed->GetChannelMap().Bind(kShaderChannelColor, kPassInputColor);
    ASSERT_TRUE(fixed->Validate(&sheet));
    // This is a global switch: at 0 the application skips the stencil state altogether. The
    // fixture's TearDown sets it back to 1 for the tests that follow.
    g_PassStencilEnabled = 0;
    Calls().Clear();
    EXPECT_EQ(fixed->Apply(0, &sheet, nullptr), &fixed->GetChannelMap());
    EXPECT_EQ(Calls().Count("SetMaterial"), 0) << "no lighting, no vertex program";
    EXPECT_EQ(Calls().Count("SetStencilState"), 0) << "suspended by the render loop";
    ASSERT_EQ(Calls().Count("SetTextureCombiners"), 1);
    EXPECT_EQ(Calls().Calls("SetTextureCombiners")[0].Pointer(0), fixed->GetTextureCombiners());

    // A pass of this kind has no channel map to draw with, so callers must be ready for a null
    // result.
    EXPECT_EQ(MakePass(kPassUse)->Apply(0, &sheet, nullptr), nullptr);
}

// Checks the order of precedence for a colour: a vector property replaces all four components,
// otherwise a component's own property replaces that component, otherwise the constants stand.
TEST_F(PassStateTest, ColoursComeFromConstantsTheirComponentsPropertiesOrAVectorProperty)
{
    const FastPropertyName tint("_Tint");
    PropertySheet sheet;
    sheet.SetFloat(kValue, 3.0f);
    sheet.SetVectorXYZW(tint, 5.0f, 6.0f, 7.0f, 8.0f);
    ColorValue green = MakeColorValue(0.1f, 0.2f, 0.3f, 0.4f);
    green.g = MakePropValue(0.2f, kValue);
    ColorValue whole = MakeColorValue(0.1f, 0.2f, 0.3f, 0.4f);
    // Naming a vector property is enough to override the constants; they stay in place but are no
    // longer read.
    whole.vectorPropertyID = tint.index;
    ColorValue alphaAndVector = whole;
    // Alpha now has two sources, 3 from its own property and 8 from the vector. The expected 8
    // shows that the vector wins.
    alphaAndVector.a = MakePropValue(0.4f, kValue);
    const struct
    {
        const char* name;
        ColorValue color;
        std::vector<float> expected;
    } cases[] = {
        {"constant", MakeColorValue(0.1f, 0.2f, 0.3f, 0.4f), {0.1f, 0.2f, 0.3f, 0.4f}},
        {"green from a property", green, {0.1f, 3.0f, 0.3f, 0.4f}},
        {"a vector property", whole, {5.0f, 6.0f, 7.0f, 8.0f}},
        {"the vector over a component's property", alphaAndVector, {5.0f, 6.0f, 7.0f, 8.0f}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        PassPtr pass = MakePass();
        ShaderState& state = pass->GetState();
        // Lighting has to be on, because a pass with neither lighting nor a vertex program sends
        // no material and there would be no ambient colour to look at.
        state.lighting = 1;
        // The same colour goes through two routes, the material's ambient and the constant colour,
        // so both must resolve it by the same rules.
        state.ambient = test.color;
        state.constantColor = test.color;
        Calls().Clear();
        pass->Apply(0, &sheet, nullptr);
        ASSERT_EQ(Calls().Count("SetMaterial"), 1);
        EXPECT_EQ(Calls().Calls("SetMaterial")[0].Floats(0), test.expected) << "ambient";
        ASSERT_EQ(Calls().Count("SetColor"), 1);
        EXPECT_EQ(Calls().Calls("SetColor")[0].Floats(0), test.expected) << "constant colour";
    }
}

// Guards against an application using programs remembered from an earlier one: first a slot is
// filled again, then all programs are released.
TEST_F(PassStateTest, ApplyingSetsTheProgramsTheSlotsHoldNow)
{
    PassPtr pass = MakePass();
    ShaderState& state = pass->GetState();
    // The temporary pointer is gone at the end of this statement, so the slot has to keep the
    // program alive itself.
    state.AttachProgram(kShaderVertex, MakeProgramOf(kShaderVertex, {kGlslText}).get());
    state.AttachProgram(kShaderGeometry, MakeProgramOf(kShaderGeometry, {kGlslText}).get());
    // Applied once before the change, so that anything kept from the first vertex program would
    // show up in the second application.
    pass->Apply(0, nullptr, nullptr);
    // The vertex slot taken again after an application: its second program draws.
    ProgramPtr second = MakeProgramOf(kShaderVertex, {kGlslText});
    state.AttachProgram(kShaderVertex, second.get());
    Calls().Clear();
    pass->Apply(0, nullptr, nullptr);
    ASSERT_EQ(Calls().Count("SetShadersThreadable"), 1);
    GfxCall programs = Calls().Calls("SetShadersThreadable")[0];
    // Walks all slots, including those never filled, so that a program sent to the wrong slot is
    // noticed as well as a missing one.
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
    {
        SCOPED_TRACE(slot);
        const Program* held = state.GetProgram(slot);
        EXPECT_EQ(programs.Pointer(1 + 3 * slot), held != nullptr ? held->GetVariantAt(0)->GetGpuProgram() : nullptr);
        EXPECT_EQ(programs.Pointer(3 + 3 * slot) != nullptr, held != nullptr) << "its values";
    }
    EXPECT_EQ(state.GetProgram(kShaderVertex), second.get());

    // Released programs draw no more.
    pass->ReleaseGPUResources();
    Calls().Clear();
    EXPECT_EQ(pass->Apply(0, nullptr, nullptr), &pass->GetChannelMap());
    programs = Calls().Calls("SetShadersThreadable")[0];
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
        EXPECT_EQ(programs.Pointer(1 + 3 * slot), nullptr) << slot;
}

// Applies one pass repeatedly while keywords and fog mode change, and checks that the variant, its
// parameter list and its channel map all follow.
TEST_F(PassStateTest, ApplyingAgainFollowsTheKeywordsAndTheFogModesLists)
{
    ShaderKeywordSet lightmap;
    lightmap.Enable(GetShaderKeywordIndex("LIGHTMAP_ON"));
    ProgramPtr vertex(new Program(2, kShaderVertex));
    vertex->AddVariant(new SubProgram(kGlslText, nullptr), ShaderKeywordSet());
    // Both variants have the same text, so they can be told apart only by the addresses of their
    // objects, which is what the checks compare.
    vertex->AddVariant(new SubProgram(kGlslText, nullptr), lightmap);
    ASSERT_EQ(vertex->GetVariantCount(), 2);
    ASSERT_TRUE(vertex->GetVariantAt(0)->HasSeparateFogParams()) << "GLSL variants keep a list per fog mode";
    PassPtr pass = MakePass();
    ShaderState& state = pass->GetState();
    state.AttachProgram(kShaderVertex, vertex.get());
    state.AttachProgram(kShaderFragment, MakeProgramOf(kShaderFragment, {kGlslText}).get());

    const struct
    {
        const char* name;
        uint64_t keywords;
        FogMode fog;
        // Index of the variant that must be chosen; it depends on the keywords alone, while fog
        // picks the list inside that variant.
        int variant;
    } steps[] = {
        {"no keywords", 0, kFogDisabled, 0},
        {"the keyword", lightmap.GetMask(), kFogDisabled, 1},
        {"the keyword again", lightmap.GetMask(), kFogDisabled, 1},
        {"linear fog", lightmap.GetMask(), kFogLinear, 1},
        {"no keywords in fog", 0, kFogLinear, 0},
        {"exponential fog", 0, kFogExp, 0},
        {"no fog", 0, kFogDisabled, 0},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        // The mask is global and outlives the pass. The fixture's TearDown clears it again.
        GetGlobalShaderKeywords().SetMask(step.keywords);
        // Written into the pass itself, so the scene's fog mode, left disabled by the fixture,
        // plays no part.
        state.fogMode = step.fog;
        Calls().Clear();
        const VertexChannelMap* channels = pass->Apply(0, nullptr, nullptr);
        ASSERT_EQ(Calls().Count("SetShadersThreadable"), 1);
        const GfxCall programs = Calls().Calls("SetShadersThreadable")[0];
        SubProgram* expected = vertex->GetVariantAt(step.variant);
        EXPECT_EQ(programs.Pointer(1 + 3 * kShaderVertex), expected->GetGpuProgram());
        // Compares addresses, so a list with equal contents that belongs to another fog mode would
        // not pass.
        EXPECT_EQ(programs.Pointer(2 + 3 * kShaderVertex), &expected->GetParams(step.fog)) << "the fog mode's list";
        EXPECT_EQ(channels, &expected->GetChannels());
    }
}

namespace
{
// The built-in error shader, registered among the built-in resources, with one pass of
// vertex and fragment programs.
class ErrorShaderFallback : public PassStateTest
{
protected:
    void SetUp() override
    {
        PassStateTest::SetUp();
        // The pointer is not kept here; TearDown destroys the manager through
        // DestroyPersistentManager.
        new PathNamePersistentManager();
        GetBuiltinResourceManager().RegisterResources();
        InstanceID id = 0;
        // Looks up the instance ID the resource was registered under. The shader created next
        // takes that same ID, which is how the built-in lookup comes to return this object.
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (resource.name == "Internal-ErrorShader.shader")
                id = resource.instanceID;
        ASSERT_NE(id, 0);
        errorShader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, id, kMemBaseObject, kCreateObjectDefault));
        RuntimeShader* runtime = new RuntimeShader();
        // Points into the runtime shader, so it is valid only while that runtime shader exists.
        errorPass = &AddPass(AddSubShader(*runtime));
        AttachPrograms(*errorPass, kGlslText, kGlslText);
        errorShader->SetRuntimeShader(runtime);
        // Stands for the shader whose pass is being drawn. It is passed to the application so that
        // the test can see it queued for unloading.
        drawn = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Takes things down in reverse: the shader objects, then the shared runtime shader, then the
    // persistent manager, and the base fixture last.
    void TearDown() override
    {
        DeleteObject(drawn);
        DeleteObject(errorShader);
        // The error shader's runtime shader stayed as the one failed shaders draw with.
        Shader::DestroyDefaultRuntimeShader();
        DestroyPersistentManager();
        PassStateTest::TearDown();
    }
    // Counts repeats, since the queue may hold one shader several times: after two applications
    // the answer is 2. Counting by ID ignores entries left by other shaders.
    size_t QueuedCount(InstanceID shader) const
    {
        size_t count = 0;
        for (InstanceID queued : Shader::GetPendingUnloads())
            count += queued == shader ? 1 : 0;
        return count;
    }

    Shader* errorShader = nullptr;
    Pass* errorPass = nullptr;
    Shader* drawn = nullptr;
};
} // namespace

TEST_F(ErrorShaderFallback, AGlslFragmentProgramWithoutItsVertexProgramDrawsWithTheErrorShader)
{
    ASSERT_EQ(Shader::GetErrorShader(), errorShader);
    PassPtr pass = MakePass();
    // The null text leaves the vertex slot empty, which gives the GLSL fragment program no
    // partner.
    AttachPrograms(*pass, nullptr, kGlslText);
    for (int application = 1; application <= 2; ++application)
    {
        Calls().Clear();
        const VertexChannelMap* channels = pass->Apply(0, nullptr, drawn);
        const GfxCall programs = Calls().Calls("SetShadersThreadable")[0];
        EXPECT_EQ(programs.Pointer(1 + 3 * kShaderVertex),
                  errorPass->GetState().GetProgram(kShaderVertex)->GetVariantAt(0)->GetGpuProgram());
        EXPECT_EQ(programs.Pointer(1 + 3 * kShaderFragment),
                  errorPass->GetState().GetProgram(kShaderFragment)->GetVariantAt(0)->GetGpuProgram());
        // The returned map must belong to the error pass too, because the vertices are fed to its
        // vertex program and not to the pass that was asked for.
        EXPECT_EQ(channels, &errorPass->GetState().GetProgram(kShaderVertex)->GetVariantAt(0)->GetChannels());
        EXPECT_EQ(QueuedCount(drawn->GetInstanceID()), (size_t)application) << "queued at every application";
    }

    // A fragment program of another kind is left to the device.
    UseDevice(kGfxRendererMetal);
    // Made after the switch of device, so that its program is built for the new renderer.
    PassPtr metal = MakePass();
    AttachPrograms(*metal, nullptr, kMetalFragmentText);
    // The queue still holds the entries from the loop above, so the check compares against this
    // size and not against zero.
    const size_t queued = Shader::GetPendingUnloads().size();
    Calls().Clear();
    EXPECT_EQ(metal->Apply(0, nullptr, drawn), &metal->GetChannelMap());
    EXPECT_EQ(Calls().Calls("SetShadersThreadable")[0].Pointer(1 + 3 * kShaderFragment),
              metal->GetState().GetProgram(kShaderFragment)->GetVariantAt(0)->GetGpuProgram());
    EXPECT_EQ(Shader::GetPendingUnloads().size(), queued);
}
