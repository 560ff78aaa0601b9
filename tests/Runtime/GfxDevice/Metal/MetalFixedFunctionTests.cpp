// The fixed-function state of the Metal device: lights, material, texture units with their
// matrices and coordinate generation, the projection in Metal's clip space, the key of the
// next draw, the generated programs cached by key with their constants written from the
// built-in values, and a whole recorded frame drawing a textured quad in immediate mode.

#include <algorithm>
#include <cstring>

#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/GfxDevice/Metal/MetalCombinerWords.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDrawFixture.h"

namespace
{
// Adds a device ready to draw and sets of texture combiners to the draw fixture. The base fixtures
// destroy the surfaces and programs made through them, but they don't track combiner sets, so each
// test deletes its own while the device still exists.
class MetalFixedFunction : public MetalDrawTest
{
protected:
    GfxDeviceMetal& Ready()
    {
        // Comes before the device, and the device before Color, which makes its surface through
        // m_Device. The target has no depth surface.
        InstallShaderPropertyAccess();
        GfxDeviceMetal& device = MakeDevice();
        SetTargets(Color(16, 16), nullptr);
        return device;
    }

    // Combiners of count stages modulating their texture with the vertex colour.
    TextureCombiners* Combiners(int count)
    {
        // Starts every stage from its defaults, so nothing is left over from an earlier, longer
        // set.
        m_Stages.assign((size_t)count, Glintmark::TextureBinding());
        for (Glintmark::TextureBinding& stage : m_Stages)
        {
            stage.colorCombiner = kModulateTexturePrimary;
            stage.alphaCombiner = kModulateTexturePrimary;
        }
        return m_Device->CreateTextureCombiners(count, m_Stages.data(), nullptr, false, false);
    }

    static Matrix4x4f Identity()
    {
        Matrix4x4f m;
        Matrix4x4SetIdentity(m);
        return m;
    }

    // The stages handed over by the latest Combiners call. As a member they outlive that call, and
    // the next call overwrites them.
    std::vector<Glintmark::TextureBinding> m_Stages;
};

// Lets one EXPECT_EQ compare all four components and print them when they differ.
std::vector<float> AsVector(const Vector4f& v)
{
    return {v.x, v.y, v.z, v.w};
}

// Gives a reference into the device's own values, so it shows what later calls on the device
// change.
const Vector4f& BuiltinVector(const GfxDevice& device, int index)
{
    return device.GetBuiltinParamValues().GetVectorParam(index);
}
} // namespace

TEST_F(MetalFixedFunction, DisablingLightsFromAnIndexDarkensEveryLaterLightUpToEight)
{
    GfxDeviceMetal& device = Ready();
    GfxVertexLight light;
    light.type = kLightDirectional;
    light.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    light.position = Vector3f(0.0f, -1.0f, 0.0f);
    // With the identity as view, the light's direction keeps its axes, so the expected y is simply
    // the given -1 negated.
    device.SetViewMatrix(Identity());
    // Sets nine lights, one more than the eight that are read back: index 8 must do no harm to the
    // others.
    for (int index = 0; index < 9; ++index)
        device.SetLight(index, light);
    // The argument is the first light to go dark, and so also the number that stay: 0 and 1 remain
    // lit.
    device.DisableLights(2);
    EXPECT_EQ(device.GetLightCount(), 2);
    for (int index = 0; index < 8; ++index)
    {
        SCOPED_TRACE(index);
        const Vector4f& color = BuiltinVector(device, kShaderVecLightColor0 + index);
        const Vector4f& position = BuiltinVector(device, kShaderVecLightPosition0 + index);
        if (index < 2)
        {
            EXPECT_EQ(color.y, 0.5f);
            EXPECT_EQ(position.y, 1.0f) << "a directional light's direction toward it";
        }
        else
        {
            // A dark light gets no colour, but its position becomes the direction (0, 0, 1) with w
            // 0 and not a zero vector, so it still has a usable length.
            EXPECT_EQ(AsVector(color), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
            EXPECT_EQ(AsVector(position), (std::vector<float>{0.0f, 0.0f, 1.0f, 0.0f}));
        }
    }
    // A start past the last light is held to the eight that exist.
    device.DisableLights(20);
    EXPECT_EQ(device.GetLightCount(), 8);
}

TEST_F(MetalFixedFunction, TheMaterialKeepsItsColoursWithOpaqueAlphasAndAShininessUpTo128)
{
    GfxDeviceMetal& device = Ready();
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 0.5f};
    const float diffuse[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // The given alpha of 0.5 must come back as 1. Shininess goes in as a fraction and is kept
    // times 128, held to 0..128: 1.5 would give 192 and becomes 128, -0.2 becomes 0, and 0.25
    // gives 32.
    device.SetMaterial(ambient, diffuse, ambient, ambient, 1.5f);
    EXPECT_EQ(std::vector<float>(device.GetMaterialAmbient(), device.GetMaterialAmbient() + 4),
              (std::vector<float>{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(device.GetMaterialShininess(), 128.0f);
    device.SetMaterial(ambient, diffuse, ambient, ambient, -0.2f);
    EXPECT_EQ(device.GetMaterialShininess(), 0.0f);
    device.SetMaterial(ambient, diffuse, ambient, ambient, 0.25f);
    EXPECT_EQ(device.GetMaterialShininess(), 32.0f);
}

TEST_F(MetalFixedFunction, TextureUnitsProjectTheirCoordinatesAndNeedPositionsOrNormalsByGeneration)
{
    GfxDeviceMetal& device = Ready();
    TextureCombiners* combiners = Combiners(3);
    device.SetTextureCombinersThreadable(combiners, nullptr, nullptr);
    Matrix4x4f projecting = Identity();
    // Matrices are stored by columns, so elements 3, 7, 11 and 15 make up the fourth row. These
    // two assignments turn the identity's (0, 0, 0, 1) into (0, 0, 1, 0), which makes w depend on
    // the coordinates, the mark of a projection.
    projecting.m_Data[11] = 1.0f;
    projecting.m_Data[15] = 0.0f;
    device.SetTextureTransform(0, kTexDim2D, kTexGenDisabled, false, projecting.m_Data);
    EXPECT_TRUE(device.GetTextureUnit(0).projectedMatrix) << "fourth row (0, 0, 1, 0) on a 2D unit";
    device.SetTextureTransform(0, kTexDimCube, kTexGenDisabled, false, projecting.m_Data);
    EXPECT_FALSE(device.GetTextureUnit(0).projectedMatrix) << "a cube unit is not projected";
    // The identity mark wins over the matrix passed with it: the same projecting values are
    // ignored, and all 64 bytes kept are the identity's.
    device.SetTextureTransform(0, kTexDim2D, kTexGenDisabled, true, projecting.m_Data);
    EXPECT_FALSE(device.GetTextureUnit(0).projectedMatrix) << "marked identity";
    EXPECT_EQ(std::memcmp(device.GetTextureUnit(0).matrix.m_Data, Identity().m_Data, 64), 0);

    // With the identity mark set no matrix is needed, so null may be passed.
    device.SetTextureTransform(1, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    device.SetTextureTransform(2, kTexDimCube, kTexGenCubeReflect, true, nullptr);
    // Eye-linear coordinates come from the position alone and cube reflection needs the normal as
    // well, so the two units tell the position and normal masks apart.
    EXPECT_TRUE(device.TexGenNeedsPosition(1));
    EXPECT_FALSE(device.TexGenNeedsNormal(1));
    EXPECT_TRUE(device.TexGenNeedsNormal(2));
    EXPECT_TRUE(device.AnyTexGenNeedsPosition());
    EXPECT_FALSE(device.TexGenNeedsPosition(5)) << "past the unit count";

    // The engine's vertex program generates nothing.
    SetPrograms(Program(MetalPrograms::VertexText()), Program(MetalPrograms::FragmentText()));
    // Unit 1 still has its eye-linear generation from above; the answer changes only because a
    // vertex program is bound.
    EXPECT_FALSE(device.TexGenNeedsPosition(1));
    EXPECT_FALSE(device.AnyTexGenNeedsNormal());

    // Fewer stages take the later units out of the masks.
    SetPrograms(nullptr, nullptr);
    // The programs were unbound first. With a vertex program bound the checks below would be false
    // whatever the number of stages, and would prove nothing.
    TextureCombiners* one = Combiners(1);
    device.SetTextureCombinersThreadable(one, nullptr, nullptr);
    // Units 1 and 2 were never told to stop generating; they drop out because only unit 0 is now
    // in use.
    EXPECT_FALSE(device.AnyTexGenNeedsPosition());
    EXPECT_FALSE(device.AnyTexGenNeedsNormal());
    device.DeleteTextureCombiners(one);
    // Deleting takes the pointer by reference and sets it to null, so the caller isn't left with a
    // stale one.
    EXPECT_EQ(one, nullptr);
    device.DeleteTextureCombiners(combiners);
}

TEST_F(MetalFixedFunction, SixteenStagesFillTheEightUnitRecordsOnly)
{
    GfxDeviceMetal& device = Ready();
    // The capability promises more stages than the device keeps unit records for. The test needs
    // that gap: 16 stages must not write past record 7.
    ASSERT_EQ(gGraphicsCaps.maxTexUnits, 16);
    // The threaded client asks before it makes a combiner set: every combiner is drawn.
    for (uint32_t combiner : {kModulateTexturePrimary, 0u, 0xFFFFFFFFu})
        EXPECT_TRUE(device.IsCombinerStageSupported(combiner)) << combiner;
    TextureCombiners* combiners = Combiners(16);
    std::vector<TextureStageRecord> records(16);
    std::vector<Vector4f> colors(16, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // The flags hold the texture's dimension and the identity mark in one word. No matrix is
    // supplied, so the mark is needed.
    for (TextureStageRecord& record : records)
        record.flags = (uint32_t)kTexDim2D | kTextureStageIdentityMatrix;
    device.SetTextureCombinersThreadable(combiners, records.data(), colors.data());
    EXPECT_EQ(device.GetTextureUnitCount(), 8);
    // Unit 7 is the last record, so it shows that filling went right up to the limit.
    EXPECT_EQ(device.GetTextureUnit(7).color[0], 0.5f);
    EXPECT_EQ(device.GetTextureUnit(7).colorCombiner, kModulateTexturePrimary);
    // The key is held to the same eight units, so the generated programs agree with the records.
    EXPECT_EQ(device.FillFixedFunctionStateMetal(m_Channels).unitCount, 8);
    device.DeleteTextureCombiners(combiners);
}

TEST_F(MetalFixedFunction, AnInvertedProjectionHasItsSecondRowNegatedAndDepthFromZeroToOne)
{
    GfxDeviceMetal& device = Ready();
    // Elements 1 to 16 all differ, so a swapped row or column can't pass unnoticed.
    Matrix4x4f projection;
    for (int i = 0; i < 16; ++i)
        projection.m_Data[i] = (float)(i + 1);
    device.SetProjectionMatrix(projection);
    const float* plain = device.GetDeviceProjectionMatrix();
    EXPECT_EQ(plain[1], 2.0f);
    // In column 0 the third and fourth elements are 3 and 4, giving 3.5. This is z' = 0.5z + 0.5w,
    // which takes z = -w to 0 and z = w to w.
    EXPECT_EQ(plain[2], 0.5f * 3.0f + 0.5f * 4.0f) << "each column's third element from -1..1 to 0..1";
    device.SetInvertProjectionMatrix(true);
    const float* inverted = device.GetDeviceProjectionMatrix();
    // The second row is elements 1, 5, 9 and 13, so 2, 6, 10 and 14 become negative while element
    // 0 stays 1.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(inverted[4 * column + 1], -projection.m_Data[4 * column + 1]);
    EXPECT_EQ(inverted[0], 1.0f);
    // Depth range and inversion apply only to the device's matrix; the one that was set must read
    // back unchanged.
    EXPECT_EQ(std::vector<float>(device.GetProjectionMatrix(), device.GetProjectionMatrix() + 16),
              std::vector<float>(projection.m_Data, projection.m_Data + 16))
        << "the projection as given";
    device.SetInvertProjectionMatrix(false);
}

TEST_F(MetalFixedFunction, TheKeyStartsZeroedAndTakesTheBlendStatesAlphaTestAndTheDrawsNormals)
{
    GfxDeviceMetal& device = Ready();
    FixedFunctionState key = device.FillFixedFunctionStateMetal(m_Channels);
    FixedFunctionState zero;
    // Both keys are compared byte by byte, so they must start from cleared memory, any padding
    // included. A stray byte would make equal states look different.
    ClearFixedFunctionState(zero);
    zero.flags = kFFNoVertexColors;
    EXPECT_EQ(std::memcmp(&key, &zero, sizeof(key)), 0) << "lighting off, no units: every byte 0 but no colours";

    GfxBlendState blend;
    // Functions 4 and 1 are stored as given, while 8, 0 and -1 all become 0, so draws that differ
    // only among those three share one key.
    const struct
    {
        int function;
        uint8_t stored;
    } tests[] = {{4, 4}, {1, 1}, {8, 0}, {0, 0}, {-1, 0}};
    for (const auto& test : tests)
    {
        blend.alphaTest = test.function;
        device.SetBlendState(device.CreateBlendState(blend), 0.5f);
        EXPECT_EQ(device.FillFixedFunctionStateMetal(m_Channels).alphaTest, test.stored) << test.function;
    }

    // The normals flag follows the channels of the draw, not a setting of the device: positions
    // alone leave it off, and binding the normal channel turns it on.
    VertexChannelMap normals;
    normals.Bind(kShaderChannelVertex, 1);
    EXPECT_FALSE(device.FillFixedFunctionStateMetal(normals).flags & kFFVertexHasNormals);
    normals.Bind(kShaderChannelNormal, 3);
    EXPECT_TRUE(device.FillFixedFunctionStateMetal(normals).flags & kFFVertexHasNormals);

    device.SetFixedLighting(true, true, 2);
    GfxVertexLight spot;
    spot.type = kLightSpot;
    device.SetLight(0, spot);
    device.SetLight(1, spot);
    device.DisableLights(2);
    key = device.FillFixedFunctionStateMetal(normals);
    EXPECT_EQ(key.lightCount, 2);
    // A spot light adds no bits to lightTypes, so only lightCount tells two spot lights from no
    // lights at all.
    EXPECT_EQ(key.lightTypes, 0u) << "two spot lights over a zeroed start";
    // The mask holds four flags and three are expected, so this also checks that spot lights leave
    // kFFAllLightsDirectional off.
    EXPECT_EQ(key.flags & (kFFLightingOn | kFFSpecularOn | kFFColorMaterialAmbientDiffuse | kFFAllLightsDirectional),
              kFFLightingOn | kFFSpecularOn | kFFColorMaterialAmbientDiffuse);
}

TEST_F(MetalFixedFunction, ProgramsAreGeneratedOncePerKeyAndWriteTheirConstantsFromTheBuiltIns)
{
    GfxDeviceMetal& device = Ready();
    device.SetProjectionMatrix(Identity());
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device.SetColor(color);
    GfxBlendState blend;
    blend.alphaTest = 5;
    device.SetBlendState(device.CreateBlendState(blend), 0.125f);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(mtl::CountCalls("newLibraryWithSource"), 1) << "one library for both functions";
    EXPECT_EQ(device.GetFixedFunctionVertexProgramCount(), 1u);
    const mtl::RenderPipelineDescriptor& pipeline = Encoder()->GetRenderPipelineState()->GetDescriptor();
    EXPECT_EQ(pipeline.vertexFunction->GetName(), "ffpMtlVProgMain");
    // The comparison is written into the source, while the reference is read from the constants. A
    // new function therefore needs a new program, and a new reference value doesn't.
    EXPECT_NE(pipeline.fragmentFunction->GetSource().find("if(color.a <= mtl_u.alphaTestReference.a)"),
              std::string::npos);

    int bytes = 0;
    const uint8_t* vertex = device.GetStageConstants(kShaderVertex, bytes);
    ASSERT_EQ(bytes, 1424);
    float ffColor[4];
    // ff_color is the fourth vector of the block at byte 768, so it starts at 768 + 48 = 816.
    std::memcpy(ffColor, vertex + 768 + 3 * 16, sizeof(ffColor));
    EXPECT_EQ(std::vector<float>(ffColor, ffColor + 4), std::vector<float>(color, color + 4)) << "ff_color";
    float mvp[16];
    std::memcpy(mvp, vertex, sizeof(mvp));
    EXPECT_EQ(mvp[0], 1.0f);
    // Element 10 is the identity's z scale: 0.5 * 1 + 0.5 * 0 = 0.5.
    EXPECT_EQ(mvp[10], 0.5f) << "identity in Metal's depth range";
    const uint8_t* fragment = device.GetStageConstants(kShaderFragment, bytes);
    ASSERT_EQ(bytes, 80);
    float reference;
    // The reference vector starts at byte 64 and its alpha lies 12 bytes in, at 76, the last float
    // of the 80 bytes.
    std::memcpy(&reference, fragment + 64 + 12, sizeof(reference));
    EXPECT_EQ(reference, 0.125f) << "alphaTestReference.a";
    // The fragment constants follow straight after the vertex stage's 1424 bytes in the ring.
    EXPECT_EQ(device.GetConstantRing().GetStageOffset(kShaderFragment), 1424u);

    // The same key again compiles nothing; another alpha test only a fragment function.
    ASSERT_TRUE(Draw());
    EXPECT_EQ(mtl::CountCalls("newLibraryWithSource"), 1);
    blend.alphaTest = 2;
    device.SetBlendState(device.CreateBlendState(blend), 0.125f);
    ASSERT_TRUE(Draw());
    std::vector<mtl::Call> compiles = mtl::GetCalls("newLibraryWithSource");
    // The count runs from the start of the test: one library for the first pair and one for the
    // new fragment function.
    ASSERT_EQ(compiles.size(), 2u);
    EXPECT_EQ(device.GetFixedFunctionVertexProgramCount(), 1u) << "the vertex program is shared";
    EXPECT_EQ(device.GetFixedFunctionFragmentProgramCount(), 2u);
    EXPECT_EQ(Encoder()->GetRenderPipelineState()->GetDescriptor().fragmentFunction->GetSource().find("vertex "),
              std::string::npos)
        << "a fragment-only library";
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalFixedFunction, AFrameDrawingATexturedQuadInImmediateModeRecordsItsCallsInOrder)
{
    GfxDeviceMetal& device = Ready();
    MakeDrawable(16, 16);
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 1);
    device.BeginFrame();
    // These states are set before the log is emptied, yet the expected list has calls such as
    // setCullMode: the device holds the states back and encodes them with the draw.
    GfxRasterState raster;
    device.SetRasterState(device.CreateRasterState(raster));
    device.SetDepthState(device.CreateDepthState(GfxDepthState()));
    device.SetBlendState(device.CreateBlendState(GfxBlendState()), 0.0f);
    // The count covers frames presented before this test too, so only the difference is checked.
    const long presented = apple::GetPresentedFrameCount();
    mtl::ClearCalls();

    // The clear adds no draw of its own to the expected list, whose single draw is the quad's.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    TextureCombiners* combiners = Combiners(1);
    TextureStageRecord record;
    record.textureID = SmallTexture();
    record.flags = (uint32_t)kTexDim2D | kTextureStageIdentityMatrix;
    const Vector4f white(1.0f, 1.0f, 1.0f, 1.0f);
    device.SetTextureCombinersThreadable(combiners, &record, &white);
    device.ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners)
    {
        // The coordinates go before the position, because ImmediateVertex completes the vertex
        // with the values current at that moment.
        device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();

    // The generated program reads what the immediate layout holds: the position, then the
    // unit's coordinates at byte 28 of each 76-byte vertex.
    ASSERT_NE(Encoder()->GetRenderPipelineState(), nullptr);
    const mtl::RenderPipelineDescriptor& pipeline = Encoder()->GetRenderPipelineState()->GetDescriptor();
    EXPECT_EQ(pipeline.vertexDescriptor->Attribute(1)->offset, 28u);
    EXPECT_EQ(pipeline.vertexDescriptor->Layout(1)->stride, 76u);
    const std::string& source = pipeline.vertexFunction->GetSource();
    EXPECT_NE(source.find("\tfloat3 texcoord0 [[attribute(1)]];\n"), std::string::npos);
    EXPECT_NE(source.find("\tfloat4 vertexColor = mtl_u.ff_color;\n"), std::string::npos) << "no colours given";

    device.EndFrame();
    device.PresentFrame(nullptr);
    EXPECT_EQ(apple::GetPresentedFrameCount(), presented + 1);

    std::vector<std::string> encoded;
    for (const mtl::Call& call : mtl::GetCalls())
    {
        // Creating the encoder is logged on another object, so it is picked by its method name;
        // everything else comes from the encoder itself. Uploads and compiles are left out of the
        // comparison.
        if (call.method == "renderCommandEncoderWithDescriptor" || call.type == "MTLRenderCommandEncoder")
        {
            // Adds the buffer index, the third argument, to these names, so that binding to the
            // wrong slot fails.
            const bool indexed = call.method == "setVertexBuffer" || call.method == "setFragmentBuffer";
            encoded.push_back(indexed ? call.method + " " + std::to_string(call.Int(2)) : call.method);
        }
    }
    // The whole list must match, so an extra, missing or moved call fails. The vertices go to slot
    // 1, as in Layout(1) above.
    const std::vector<std::string> expected = {
        "renderCommandEncoderWithDescriptor", "setViewport",          "setScissorRect",
        "setFragmentTexture",      "setFragmentSamplerState", "setVertexBuffer 1",
        "setVertexBuffer 0",       "setFragmentBuffer 0",  "setRenderPipelineState",
        "setDepthStencilState",    "setStencilReferenceValue", "setCullMode",
        "setFrontFacingWinding",   "setDepthBias",         "setTriangleFillMode",
        "drawIndexedPrimitives",   "endEncoding",
    };
    EXPECT_EQ(encoded, expected);
    std::vector<mtl::Call> draws = mtl::GetCalls("drawIndexedPrimitives");
    // Guards the access to the first element below. Four corners become two triangles of three
    // indices each, hence 6.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Int(1), 6) << "one quad as two triangles";

    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
    device.DeleteTextureCombiners(combiners);
}
