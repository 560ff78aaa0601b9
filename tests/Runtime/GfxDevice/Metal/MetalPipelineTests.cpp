// Render state and pipelines on the Metal device: pipeline states made once per key of
// programs, layout, blend state, target formats, fog mode, samples and depth writes; blending
// only where it changes something; failures printed once and their draws skipped;
// depth-stencil states with their labels and sides; winding and the other raster state; and
// everything set again on the encoder after InvalidateState.

#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "platform/apple/DeviceInfo.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDrawFixture.h"

namespace
{
// Ready has to run before the other helpers, as it makes the device and opens the way for draws.
// The pointers below stay null until then.
class MetalPipelines : public MetalDrawTest
{
protected:
    // A device drawing into a 16 x 16 BGRA8 target with depth and stencil, the fixture's
    // programs bound.
    GfxDeviceMetal& Ready()
    {
        GfxDeviceMetal& device = MakeDevice();
        m_Target = Color(16, 16);
        m_DepthTarget = Depth(16, 16);
        SetTargets(m_Target, m_DepthTarget);
        m_Vertex = Program(MetalPrograms::VertexText());
        m_Fragment = Program(MetalPrograms::FragmentText());
        SetPrograms(m_Vertex, m_Fragment);
        return device;
    }

    const mtl::RenderPipelineDescriptor& LastPipeline() const
    {
        // Needs an open encoder with a pipeline set, so it is called after a successful Draw. The
        // reference points into the pipeline state and is not a copy.
        return Encoder()->GetRenderPipelineState()->GetDescriptor();
    }

    DeviceBlendState* Blend(int source, int destination, uint32_t mask, int operation = 0)
    {
        // Colour and alpha get the same factors and operation, so one pair of numbers in a test
        // describes both halves of the blend.
        GfxBlendState blend;
        blend.srcBlend = source;
        blend.srcBlendAlpha = source;
        blend.dstBlend = destination;
        blend.dstBlendAlpha = destination;
        blend.blendOp = operation;
        blend.blendOpAlpha = operation;
        blend.renderTargetWriteMask = mask;
        return m_Device->CreateBlendState(blend);
    }

    DeviceRasterState* Raster(int cull)
    {
        GfxRasterState raster;
        raster.cullMode = cull;
        // These two values are the same for every cull mode, and the winding test expects to find
        // them again in setDepthBias.
        raster.depthBias = 2.0f;
        raster.slopeScaledDepthBias = 0.5f;
        return m_Device->CreateRasterState(raster);
    }

    MetalRenderSurface* m_Target = nullptr;
    MetalRenderSurface* m_DepthTarget = nullptr;
    GpuProgramMetal* m_Vertex = nullptr;
    GpuProgramMetal* m_Fragment = nullptr;
};
} // namespace

TEST_F(MetalPipelines, ADrawGetsAPipelineOfItsProgramsLayoutAndTargetsOnce)
{
    GfxDeviceMetal& device = Ready();
    // Nothing was created by Ready. The pipeline is made by the draw, once programs, layout and
    // targets are all known.
    ASSERT_TRUE(Draw());
    ASSERT_NE(Encoder()->GetRenderPipelineState(), nullptr);
    const mtl::RenderPipelineDescriptor& pipeline = LastPipeline();
    // Index 0 is the function used without fog. The fog variants are separate functions and lead
    // to other pipelines.
    EXPECT_EQ(pipeline.vertexFunction.Get(), m_Vertex->GetFunction(0));
    EXPECT_EQ(pipeline.fragmentFunction.Get(), m_Fragment->GetFunction(0));
    ASSERT_TRUE(pipeline.vertexDescriptor);
    EXPECT_EQ(pipeline.vertexDescriptor->Attribute(0)->format, mtl::kVertexFormatFloat3) << "the layout's descriptor";
    EXPECT_EQ(pipeline.ColorAttachment(0)->pixelFormat, mtl::kPixelFormatBGRA8Unorm);
    EXPECT_EQ(pipeline.depthAttachmentPixelFormat, mtl::kPixelFormatDepth32Float);
    EXPECT_EQ(pipeline.stencilAttachmentPixelFormat, mtl::kPixelFormatStencil8);
    EXPECT_EQ(pipeline.sampleCount, 1u);

    ASSERT_TRUE(Draw());
    // The second draw finds the pipeline under its key and sees that the encoder already has it,
    // so both counts stay at 1.
    EXPECT_EQ(mtl::CountCalls("newRenderPipelineStateWithDescriptor"), 1);
    EXPECT_EQ(mtl::CountCalls("setRenderPipelineState"), 1) << "the same pipeline is not set again";
    EXPECT_EQ(device.GetPipelineStateCount(), 1);

    EXPECT_FALSE(device.PrepareDrawMetal(nullptr, m_Channels)) << "no layout, no draw";
    // One missing program is enough to fall back: the vertex program is still given, yet both
    // functions of the pipeline are the fixed-function ones.
    SetPrograms(m_Vertex, nullptr);
    ASSERT_TRUE(Draw()) << "without both programs the fixed-function ones draw";
    EXPECT_EQ(LastPipeline().vertexFunction->GetName(), "ffpMtlVProgMain");
    EXPECT_EQ(LastPipeline().fragmentFunction->GetName(), "ffpMtlFShaderMain");
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalPipelines, DrawsDifferingOnlyInDepthWritesMakeTwoPipelines)
{
    GfxDeviceMetal& device = Ready();
    GfxDepthState writing;
    GfxDepthState reading;
    // The only difference between the two depth states. Metal's pipeline descriptor has no field
    // for depth writes, so the second pipeline comes from the device's own key.
    reading.depthWrite = 0;
    device.SetDepthState(device.CreateDepthState(writing));
    ASSERT_TRUE(Draw());
    mtl::RenderPipelineState* first = Encoder()->GetRenderPipelineState();
    device.SetDepthState(device.CreateDepthState(reading));
    ASSERT_TRUE(Draw());
    EXPECT_NE(Encoder()->GetRenderPipelineState(), first);
    device.SetDepthState(device.CreateDepthState(writing));
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Encoder()->GetRenderPipelineState(), first);
    // Three draws need two pipelines, because the third finds the first one again. Each draw
    // switches, though, so the encoder is told three times.
    EXPECT_EQ(mtl::CountCalls("newRenderPipelineStateWithDescriptor"), 2);
    EXPECT_EQ(mtl::CountCalls("setRenderPipelineState"), 3);
}

TEST_F(MetalPipelines, BlendingIsOnlyEnabledWhereItChangesTheResult)
{
    GfxDeviceMetal& device = Ready();
    // One row gives the engine's factors, mask and operation, followed by what the pipeline's
    // attachment must hold.
    struct Case
    {
        const char* what;
        int source;
        int destination;
        uint32_t mask;
        int operation;
        // One/Zero/Add with the full mask 15 just writes the source, so blending is off. The same
        // factors with mask 7 keep it on. The last row translates to One/Zero/Add as well yet
        // still blends, so the choice is made from the engine's numbers and not from the
        // translated ones.
        bool blending;
        mtl::BlendFactor metalSource;
        mtl::BlendFactor metalDestination;
        // Operation 7, a logical one, and 40, which is outside the table, both become Add.
        // Likewise factor 99 falls back to One as a source and -3 to Zero as a destination.
        mtl::BlendOperation metalOperation;
        uint64_t metalMask;
    } cases[] = {
        {"One/Zero with mask 7", 1, 0, 7, 0, true, mtl::kBlendFactorOne, mtl::kBlendFactorZero,
         mtl::kBlendOperationAdd, 7},
        {"One/Zero with mask 15", 1, 0, 15, 0, false, mtl::kBlendFactorOne, mtl::kBlendFactorZero,
         mtl::kBlendOperationAdd, 15},
        {"alpha blending", 5, 10, 15, 0, true, mtl::kBlendFactorSourceAlpha, mtl::kBlendFactorOneMinusSourceAlpha,
         mtl::kBlendOperationAdd, 15},
        {"destination colour, reverse subtract", 2, 4, 15, 2, true, mtl::kBlendFactorDestinationColor,
         mtl::kBlendFactorOneMinusDestinationColor, mtl::kBlendOperationReverseSubtract, 15},
        {"a logical operation", 1, 1, 15, 7, true, mtl::kBlendFactorOne, mtl::kBlendFactorOne,
         mtl::kBlendOperationAdd, 15},
        {"factors outside the table", 99, -3, 15, 40, true, mtl::kBlendFactorOne, mtl::kBlendFactorZero,
         mtl::kBlendOperationAdd, 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The second argument is the alpha test reference. It does not enter the pipeline but goes
        // to a builtin shader parameter, checked after the loop.
        device.SetBlendState(Blend(c.source, c.destination, c.mask, c.operation), 0.5f);
        ASSERT_TRUE(Draw());
        const mtl::RenderPipelineColorAttachmentDescriptor& attachment = *LastPipeline().ColorAttachment(0);
        EXPECT_EQ(attachment.blendingEnabled, c.blending);
        // The source is checked on the colour half and the destination on the alpha half, which
        // works because Blend fills both halves alike.
        EXPECT_EQ(attachment.sourceRGBBlendFactor, c.metalSource);
        EXPECT_EQ(attachment.destinationAlphaBlendFactor, c.metalDestination);
        EXPECT_EQ(attachment.rgbBlendOperation, c.metalOperation);
        EXPECT_EQ(attachment.writeMask, c.metalMask);
    }
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecFFAlphaTestRef).w, 0.5f);
}

TEST_F(MetalPipelines, AColourSurfaceWithoutStorageHasFormatZeroAndNoBlending)
{
    GfxDeviceMetal& device = Ready();
    // A surface without storage has a size and takes a target slot but owns no texture to attach.
    RenderSurfaceBase* noStorage = device.CreateRenderColorSurface(0, 16, 16, 1, kTexDim2D, 0, kSurfaceCreateNoStorage, 0);
    m_Surfaces.push_back(noStorage);
    // The surface without storage comes first, so the test also shows that the second one keeps
    // index 1 and does not move up.
    RenderSurfaceBase* colors[2] = {noStorage, Color(16, 16, 1, 7)};
    device.SetRenderTargets(2, colors, m_DepthTarget, 0, kCubeFacePX);
    SetPrograms(m_Vertex, m_Fragment);
    // One blend state serves both attachments. Only the missing format of attachment 0 turns
    // blending off there.
    device.SetBlendState(Blend(5, 10, 15), 0.0f);
    ASSERT_TRUE(Draw());
    const mtl::RenderPipelineDescriptor& pipeline = LastPipeline();
    EXPECT_EQ(pipeline.ColorAttachment(0)->pixelFormat, mtl::kPixelFormatInvalid);
    EXPECT_FALSE(pipeline.ColorAttachment(0)->blendingEnabled);
    EXPECT_EQ(pipeline.ColorAttachment(1)->pixelFormat, mtl::kPixelFormatRGBA8Unorm);
    EXPECT_TRUE(pipeline.ColorAttachment(1)->blendingEnabled);
    EXPECT_EQ(pipeline.ColorAttachment(2), nullptr) << "attachments stop at the targets' count";
    // Metal wants the formats of pass and pipeline to agree for each attachment, so an invalid
    // format must be matched by an empty slot in the pass.
    EXPECT_EQ(const_cast<mtl::RenderPassDescriptor&>(Encoder()->GetPass()).ColorAttachment(0)->texture, nullptr)
        << "the pass has no attachment for it";
}

TEST_F(MetalPipelines, APipelineThatCannotBeMadePrintsOnceAndItsDrawsAreSkipped)
{
    GfxDeviceMetal& device = Ready();
    // The text is compared as a whole below, so anything printed while the device was set up has
    // to go first.
    m_Console.Clear();
    // The two strings are the error's description and its further reason, which are printed on
    // separate lines.
    m_StandIn->InjectPipelineError("Fragment input fogVar not found", "The vertex function lacks it");
    EXPECT_FALSE(Draw());
    EXPECT_EQ(m_Console.GetText(),
              "Metal: Error creating pipeline state: Fragment input fogVar not found\nThe vertex function lacks it\n");
    // The failed result is found under the same key, so this draw is refused without another
    // attempt and without another message.
    EXPECT_FALSE(Draw());
    EXPECT_EQ(mtl::CountCalls("newRenderPipelineStateWithDescriptor"), 1) << "the failure is kept for its key";
    // The first message starts at position 0. Searching from 1 finds only a second one.
    EXPECT_EQ(m_Console.GetText().find("Metal: Error", 1), std::string::npos) << "printed once";
    EXPECT_EQ(mtl::CountCalls("setRenderPipelineState"), 0);

    // Another key draws: depth writes (no depth state wrote none).
    device.SetDepthState(device.CreateDepthState(GfxDepthState()));
    // The injected error was used up by the first creation, so the pipeline for the new key is
    // made normally.
    EXPECT_TRUE(Draw());
}

TEST_F(MetalPipelines, DepthStencilStatesAreLabelledInOrderAndTranslated)
{
    GfxDeviceMetal& device = Ready();
    GfxDepthState lessEqual;
    // 4 translates to less-or-equal, and 0 in the next state means no test, which Metal expresses
    // as a compare function that always passes.
    lessEqual.depthFunc = 4;
    GfxDepthState always;
    always.depthFunc = 0;
    always.depthWrite = 0;
    GfxStencilState stencil;
    // The two masks share no bits, so reading one in place of the other would show in the checks
    // below.
    stencil.readMask = 0x0F;
    stencil.writeMask = 0xF0;
    stencil.stencilFuncFront = 3;
    stencil.stencilPassOpFront = 2;
    stencil.stencilFailOpFront = 5;
    stencil.stencilZFailOpFront = 6;
    // A back function of 0 leaves the back face without a stencil descriptor, although the front
    // face has one.
    stencil.stencilFuncBack = 0;
    device.SetDepthState(device.CreateDepthState(lessEqual));
    // The reference value 7 is not part of the stencil state. It is sent to the encoder on its
    // own.
    device.SetStencilState(device.CreateStencilState(stencil), 7);
    ASSERT_TRUE(Draw());
    // Only the depth half changes here. Metal combines depth and stencil in one object, so a
    // second object is needed all the same.
    device.SetDepthState(device.CreateDepthState(always));
    ASSERT_TRUE(Draw());

    std::vector<mtl::Call> made = mtl::GetCalls("newDepthStencilStateWithDescriptor");
    ASSERT_EQ(made.size(), 2u);
    // The label's number counts the states made by this device, starting at 0.
    EXPECT_EQ(made[0].Text(4), "DepthState_#0");
    EXPECT_EQ(made[1].Text(4), "DepthState_#1");
    EXPECT_EQ(made[0].Int(0), (int64_t)mtl::kCompareFunctionLessEqual);
    EXPECT_EQ(made[0].Int(1), 1);
    EXPECT_EQ(made[1].Int(0), (int64_t)mtl::kCompareFunctionAlways) << "0 is a test that is off";
    EXPECT_EQ(made[1].Int(1), 0);
    EXPECT_EQ(made[0].Int(2), 1) << "front stencil";
    EXPECT_EQ(made[0].Int(3), 0) << "no back stencil: its compare function is 0";
    std::vector<mtl::Call> references = mtl::GetCalls("setStencilReferenceValue");
    // The reference is sent again with the second state although it is still 7, hence two calls
    // for two draws.
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0].Int(0), 7);

    // The first state holds the stencil descriptor translated.
    mtl::Ref<mtl::DepthStencilState> state(device.GetDepthStencilStateMetal(
        MetalDepthStencilKey{device.CreateDepthState(lessEqual), device.CreateStencilState(stencil), 0, {}}));
    ASSERT_TRUE(state);
    const mtl::StencilDescriptor& front = *state->GetDescriptor().frontFaceStencil;
    // The engine's numbers from above come back translated: function 3 is Equal, and operations 2,
    // 5 and 6 are Replace, Invert and IncrementWrap.
    EXPECT_EQ(front.stencilCompareFunction, mtl::kCompareFunctionEqual);
    EXPECT_EQ(front.depthStencilPassOperation, mtl::kStencilOperationReplace);
    EXPECT_EQ(front.stencilFailureOperation, mtl::kStencilOperationInvert);
    EXPECT_EQ(front.depthFailureOperation, mtl::kStencilOperationIncrementWrap);
    EXPECT_EQ(front.readMask, 0x0Fu);
    EXPECT_EQ(front.writeMask, 0xF0u);
    // Creating a state from an equal description gives the one already there. The key built here
    // therefore matches that of the first draw and the count stays at 2.
    EXPECT_EQ(device.GetDepthStencilStateCount(), 2) << "looked up, not made again";
}

TEST_F(MetalPipelines, BeforeSystem81TheStencilSidesOfAnInvertedProjectionSwap)
{
    GfxDeviceMetal& device = Ready();
    GfxStencilState stencil;
    // 2 is Less and 5 is Greater, so the function found on the front face tells which side was put
    // there.
    stencil.stencilFuncFront = 2;
    stencil.stencilFuncBack = 5;
    DeviceStencilState* state = device.CreateStencilState(stencil);
    struct Case
    {
        int minor;
        uint8_t inverted;
        mtl::CompareFunction front;
    } cases[] = {
        {1, 0, mtl::kCompareFunctionLess},
        {1, 1, mtl::kCompareFunctionLess},
        {0, 0, mtl::kCompareFunctionLess},
        {0, 1, mtl::kCompareFunctionGreater},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "system 8." << c.minor << ", inverted " << (int)c.inverted);
        // The version is set before the state is requested because the swap is decided while the
        // descriptor is built. Only 8.0 with an inverted projection exchanges the sides.
        apple::SetSystemVersion(8, c.minor);
        // Each case has a depth state of its own, so that the cache makes a new state for it.
        GfxDepthState depth;
        // The four combinations give 1, 2, 3 and 4: for example minor 1 with inversion is 1 + 2 +
        // 1 = 4.
        depth.depthFunc = 1 + c.minor * 2 + c.inverted;
        MetalDepthStencilKey key{device.CreateDepthState(depth), state, c.inverted, {}};
        mtl::DepthStencilState* made = device.GetDepthStencilStateMetal(key);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetDescriptor().frontFaceStencil->stencilCompareFunction, c.front);
    }
    // The version is global and outlives this test, so it is put back for the tests that follow.
    apple::SetSystemVersion(8, 1);
}

TEST_F(MetalPipelines, WindingIsClockwiseWithoutCullingAndFollowsTheFlipsOtherwise)
{
    GfxDeviceMetal& device = Ready();
    // Without culling the winding stays clockwise whatever the flags say. Otherwise each flag that
    // is set turns it once: mirror plus inverted is two turns and ends clockwise, all three end
    // counter-clockwise.
    struct Case
    {
        int cull;
        bool mirror;
        bool userBackface;
        bool inverted;
        mtl::Winding winding;
    } cases[] = {
        {0, false, false, false, mtl::kWindingClockwise},  {0, true, false, true, mtl::kWindingClockwise},
        {0, false, true, false, mtl::kWindingClockwise},   {2, false, false, false, mtl::kWindingClockwise},
        {2, false, false, true, mtl::kWindingCounterClockwise}, {2, true, false, false, mtl::kWindingCounterClockwise},
        {2, true, false, true, mtl::kWindingClockwise},    {1, true, true, true, mtl::kWindingCounterClockwise},
        {1, false, true, false, mtl::kWindingCounterClockwise},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "cull " << c.cull << ", mirror " << c.mirror << ", user backface "
                                        << c.userBackface << ", inverted " << c.inverted);
        // Each row counts its own calls, so those of the row before have to go.
        mtl::ClearCalls();
        device.SetRasterState(Raster(c.cull));
        device.SetNormalizeAndFlip(0, c.mirror);
        device.SetFlipWinding(c.userBackface);
        device.SetInvertProjectionMatrix(c.inverted);
        // Ties wireframe to cull mode 1, so the rows cover both fill modes without a column of
        // their own.
        device.SetWireframe(c.cull == 1);
        ASSERT_TRUE(Draw());
        std::vector<mtl::Call> windings = mtl::GetCalls("setFrontFacingWinding");
        ASSERT_EQ(windings.size(), 1u);
        EXPECT_EQ(windings[0].Int(0), (int64_t)c.winding);
        // The cull mode reaches Metal with the engine's number unchanged: 0 for none, 1 for front,
        // 2 for back.
        EXPECT_EQ(mtl::GetCalls("setCullMode").at(0).Int(0), c.cull);
        EXPECT_EQ(mtl::GetCalls("setTriangleFillMode").at(0).Int(0), c.cull == 1 ? 1 : 0);
        std::vector<mtl::Call> bias = mtl::GetCalls("setDepthBias");
        ASSERT_EQ(bias.size(), 1u);
        // The arguments are bias, slope scale and clamp. The raster state sets no clamp, so 0 is
        // sent.
        EXPECT_EQ(bias[0].Float(0), 2.0);
        EXPECT_EQ(bias[0].Float(1), 0.5);
        EXPECT_EQ(bias[0].Float(2), 0.0);
    }
    device.SetInvertProjectionMatrix(false);
}

TEST_F(MetalPipelines, InvertingTheProjectionForcesNewDepthStencilAndRasterState)
{
    GfxDeviceMetal& device = Ready();
    device.SetRasterState(Raster(2));
    ASSERT_TRUE(Draw());
    mtl::ClearCalls();
    // A repeated draw with nothing changed sends neither state, which makes the calls after the
    // inversion attributable to the flag alone.
    ASSERT_TRUE(Draw());
    EXPECT_EQ(mtl::CountCalls("setDepthStencilState"), 0);
    EXPECT_EQ(mtl::CountCalls("setCullMode"), 0);
    // The flag affects two things at once: the winding, and which stencil side counts as front.
    // Both states must be sent again even though the state objects set by the caller are the same.
    device.SetInvertProjectionMatrix(true);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(mtl::CountCalls("setDepthStencilState"), 1);
    EXPECT_EQ(mtl::CountCalls("setFrontFacingWinding"), 1);
    std::vector<mtl::Call> made = mtl::GetCalls("newDepthStencilStateWithDescriptor");
    ASSERT_EQ(made.size(), 1u) << "the inverted projection is part of the key";
    EXPECT_EQ(made[0].Text(4), "DepthState_#1");
    // Element 5 is the y scale of the 4 x 4 matrix, so -1 is the vertical flip.
    EXPECT_EQ(device.GetDeviceProjectionMatrix()[5], -1.0f) << "the device projection follows the flag";
    device.SetInvertProjectionMatrix(false);
}

TEST_F(MetalPipelines, AfterInvalidateStateTheNextDrawSetsEverythingAgain)
{
    GfxDeviceMetal& device = Ready();
    InstallShaderPropertyAccess();
    GpuProgramParamList params;
    // Texture slot 3 and sampler slot 2 differ on purpose of the check below, which expects each
    // index in its own call.
    params.AddTextureParam(3, 2, "_MainTex", kTexDim2D, nullptr);
    TextureStageRecord entry;
    entry.textureID = SmallTexture();
    entry.flags = (uint16_t)kTexDim2D | kTextureStageIdentityMatrix;
    // The program reads its texture from this raw record, so the record has to stay alive through
    // every draw of the test.
    const uint8_t* buffer = reinterpret_cast<const uint8_t*>(&entry);
    GfxDepthState depth;
    DeviceRasterState* raster = Raster(2);
    // Sets every state anew for each draw, as a renderer does for each pass. The device itself has
    // to filter out what has not changed.
    auto drawPass = [&] {
        SetPrograms(m_Vertex, m_Fragment, nullptr, &params, buffer);
        device.SetDepthState(device.CreateDepthState(depth));
        device.SetRasterState(raster);
        ASSERT_TRUE(Draw());
    };
    // The first run sets everything and the second must set nothing, which gives the count of 1
    // for each method.
    drawPass();
    drawPass();
    const char* const methods[] = {"setRenderPipelineState", "setDepthStencilState", "setCullMode",
                                   "setFragmentTexture", "setFragmentSamplerState"};
    for (const char* method : methods)
        EXPECT_EQ(mtl::CountCalls(method), 1) << method << ": set once while nothing changes";
    EXPECT_EQ(mtl::GetCalls("setFragmentTexture").at(0).Int(1), 3);
    EXPECT_EQ(mtl::GetCalls("setFragmentSamplerState").at(0).Int(1), 2);

    // Drops only the device's memory of what the encoder holds. The pass and the cached objects
    // stay, so the next draw sends each state again but creates no pipeline.
    device.InvalidateState();
    drawPass();
    for (const char* method : methods)
        EXPECT_EQ(mtl::CountCalls(method), 2) << method << ": set again after InvalidateState";
    EXPECT_EQ(device.GetPipelineStateCount(), 1);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
    device.DeleteTexture(entry.textureID);
}

TEST_F(MetalPipelines, FogOfTheEnginesProgramsPicksTheFogVariantAndBindsTheFogBuffer)
{
    GfxDeviceMetal& device = Ready();
    GfxFogParams fog;
    fog.mode = kFogExp2;
    // Fog is part of the pipeline key, and both stages have to switch to their variant for the
    // same mode.
    device.EnableFog(fog);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(LastPipeline().vertexFunction.Get(), m_Vertex->GetFogVariant(kFogExp2));
    EXPECT_EQ(LastPipeline().fragmentFunction.Get(), m_Fragment->GetFogVariant(kFogExp2));
    EXPECT_NE(LastPipeline().vertexFunction.Get(), m_Vertex->GetFunction(0));
    // Buffer 0 of each stage holds the constants.
    auto fogBindings = [](const char* method, int index) {
        std::vector<mtl::Call> calls = mtl::GetCalls(method);
        // Keeps only the calls for one buffer index, since the same method also binds the
        // constants and vertex data at other indices.
        std::erase_if(calls, [&](const mtl::Call& call) { return call.Int(2) != index; });
        return calls;
    };
    std::vector<mtl::Call> vertexBuffers = fogBindings("setVertexBuffer", 6);
    std::vector<mtl::Call> fragmentBuffers = fogBindings("setFragmentBuffer", 1);
    ASSERT_EQ(vertexBuffers.size(), 1u);
    ASSERT_EQ(fragmentBuffers.size(), 1u);
    EXPECT_EQ(vertexBuffers[0].ObjectId(0), device.GetFogBuffer()->GetId());
    EXPECT_EQ(vertexBuffers[0].Int(2), 6);
    // Both stages share one fog buffer. The fragment stage's part begins 16 bytes after the vertex
    // stage's.
    EXPECT_EQ(fragmentBuffers[0].Int(1), vertexBuffers[0].Int(1) + 16);
    EXPECT_EQ(fragmentBuffers[0].Int(2), 1);

    device.DisableFog();
    mtl::ClearCalls();
    ASSERT_TRUE(Draw());
    // Without fog the plain functions return, in a pipeline of their own. This gives two in the
    // cache: one with fog and one without.
    EXPECT_EQ(LastPipeline().vertexFunction.Get(), m_Vertex->GetFunction(0));
    EXPECT_TRUE(fogBindings("setVertexBuffer", 6).empty());
    EXPECT_TRUE(fogBindings("setFragmentBuffer", 1).empty());
    EXPECT_EQ(device.GetPipelineStateCount(), 2);
}

TEST_F(MetalPipelines, TheDrawRecordsWhetherTheColourInputReadsVertexColours)
{
    GfxDeviceMetal& device = Ready();
    // Source 2 is the vertex colour. Feeding it to the colour input is what sets the flag during
    // the draw.
    m_Channels.Bind(kShaderChannelColor, 2);
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(device.IsVertexColorBound());
    // Starts from an empty map so that the colour input is no longer bound. Source 2 now feeds a
    // texture coordinate, which must not count as reading vertex colours.
    m_Channels = VertexChannelMap();
    m_Channels.Bind(kShaderChannelTexCoord0, 2);
    ASSERT_TRUE(Draw());
    EXPECT_FALSE(device.IsVertexColorBound());
}
