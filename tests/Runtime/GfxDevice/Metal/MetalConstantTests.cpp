// Shader constants on the Metal device: blocks laid out per program change in the ring of
// four buffers, frames starting in the next buffer and replacing one still in flight, the
// built-in matrices and the renderer's values written per draw in each parameter's type, the
// block copied forward so that an unchanged draw writes only its built-ins, and the fog
// buffer's entries.

#include <cstring>

#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDrawFixture.h"

namespace
{
// Tests of this fixture call Ready first, then set programs with their parameter lists, draw, and
// look either at the constants through StageFloats or at the recorded Metal calls through
// ConstantOffsets.
class MetalConstants : public MetalDrawTest
{
protected:
    // Everything a draw needs apart from parameters: the property access, a device, a 16 x 16
    // colour target and the two programs. The program pointers are null until this has run.
    GfxDeviceMetal& Ready()
    {
        InstallShaderPropertyAccess();
        GfxDeviceMetal& device = MakeDevice();
        SetTargets(Color(16, 16), nullptr);
        m_Vertex = Program(MetalPrograms::VertexText());
        m_Fragment = Program(MetalPrograms::FragmentText());
        return device;
    }

    // A list whose constant buffer takes the bytes given.
    static void WithBuffer(GpuProgramParamList& params, int bytes)
    {
        // No parameters are declared in the buffer, so its size alone decides the block's layout.
        params.AddConstantBuffer("xlatMtlShaderUniform", bytes);
    }

    // The current block's constants of a stage as floats.
    std::vector<float> StageFloats(int stage, int count)
    {
        int bytes = 0;
        const uint8_t* constants = m_Device->GetStageConstants(stage, bytes);
        EXPECT_NE(constants, nullptr);
        EXPECT_GE(bytes, count * 4);
        std::vector<float> values((size_t)count);
        // The floats are copied out of the buffer, so values kept from one draw stay comparable
        // after later draws have written theirs.
        std::memcpy(values.data(), constants, sizeof(float) * (size_t)count);
        return values;
    }

    // The constant buffer offset bound at index 0 of a stage by each draw so far: the buffer
    // with its offset, or the offset alone once the encoder has the buffer.
    static std::vector<int64_t> ConstantOffsets(const std::string& stage = "Vertex")
    {
        // The two calls order their arguments differently: the full binding takes buffer, offset,
        // index, and the offset-only one takes offset, index. Calls are walked in the order
        // recorded, so entry n belongs to draw n as long as each draw makes one of the two for
        // index 0.
        std::vector<int64_t> offsets;
        for (const mtl::Call& call : mtl::GetCalls())
        {
            if (call.method == "set" + stage + "Buffer" && call.Int(2) == 0)
                offsets.push_back(call.Int(1));
            else if (call.method == "set" + stage + "BufferOffset" && call.Int(1) == 0)
                offsets.push_back(call.Int(0));
        }
        return offsets;
    }

    // The list holds bare pointers into both vectors, so they must stay alive for the whole call.
    // The last number of an entry is the index of its first float in values, not a byte offset.
    void SetProperties(const std::vector<RendererPropertyEntry>& entries, const std::vector<float>& values)
    {
        RendererPropertyList list;
        list.entries = entries.data();
        list.entryCount = (int32_t)entries.size();
        list.values = values.data();
        list.valueCount = (int32_t)values.size();
        m_Device->SetRendererProperties(list);
    }

    GpuProgramMetal* m_Vertex = nullptr;
    GpuProgramMetal* m_Fragment = nullptr;
};

// The matrix is stored by columns, so the translation occupies elements 12 to 14; the tests read
// the same indices back from the constants.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    m.m_Data[12] = x;
    m.m_Data[13] = y;
    m.m_Data[14] = z;
    return m;
}
} // namespace

// A block is built in a fixed order: BeginBlock, a ReserveStage for each stage, then EndBlock,
// which rounds the size and decides whether the block still fits. The sizes are chosen so that one
// large block fits behind the small one and a second does not.
TEST(MetalConstantBufferRing, BlocksCloseAt64BytesAndMoveToTheNextBufferWhenTheyWouldNotFit)
{
    mtl::Ref<mtl::Device> device = mtl::MakeRef<mtl::Device>("ring");
    MetalConstantBufferRing ring;
    ring.SetDevice(device.Get());
    ring.BeginFrame(1);
    ring.BeginBlock();
    ring.ReserveStage(kShaderVertex, 100);
    ring.ReserveStage(kShaderFragment, 30);
    ring.EndBlock();
    EXPECT_EQ(ring.GetBlockSize(), 192u) << "130 bytes rounded up to 64";
    EXPECT_EQ(ring.GetStageOffset(kShaderVertex), 0u);
    // Only the block as a whole is rounded; the fragment stage follows the vertex stage's 100
    // bytes directly.
    EXPECT_EQ(ring.GetStageOffset(kShaderFragment), 100u);

    const int first = ring.GetCurrentIndex();
    ring.BeginBlock();
    // 300000 rounds up to 4688 * 64 = 300032. The first such block ends at 300224, within the
    // buffer; a second would end at 600256, past 524288, and so goes to offset 0 of the next
    // buffer.
    ring.ReserveStage(kShaderVertex, 300000);
    ring.EndBlock();
    EXPECT_EQ(ring.GetCurrentIndex(), first) << "192 + 300032 fits";
    EXPECT_EQ(ring.GetBlockOffset(), 192u);
    ring.BeginBlock();
    ring.ReserveStage(kShaderVertex, 300000);
    ring.EndBlock();
    EXPECT_EQ(ring.GetCurrentIndex(), (first + 1) % 4) << "a block ending past 524288 bytes";
    EXPECT_EQ(ring.GetBlockOffset(), 0u);

    // Copied forward past the end: the bytes follow into the next buffer.
    int bytes = 0;
    uint8_t* constants = ring.GetStageConstants(kShaderVertex, bytes);
    ASSERT_EQ(bytes, 300000);
    // Marking the first and last byte shows that the copy covers the stage's full length.
    constants[0] = 0x5A;
    constants[299999] = 0xA5;
    ring.CopyBlockForward();
    EXPECT_EQ(ring.GetCurrentIndex(), (first + 2) % 4);
    EXPECT_EQ(ring.GetBlockOffset(), 0u);
    // The pointer is fetched again because CopyBlockForward made another block current; the old
    // one still points into the buffer before it.
    constants = ring.GetStageConstants(kShaderVertex, bytes);
    EXPECT_EQ(constants[0], 0x5A);
    EXPECT_EQ(constants[299999], 0xA5);
}

TEST(MetalConstantBufferRing, EachFrameStartsInTheNextBufferAndABufferInFlightIsReplacedNotWaitedFor)
{
    mtl::Ref<mtl::Device> device = mtl::MakeRef<mtl::Device>("ring");
    MetalConstantBufferRing ring;
    ring.SetDevice(device.Get());
    ring.SetCompletedFrame(0);
    // Holding references keeps the earlier buffers alive after the ring has replaced them, so
    // their bytes can still be read and a new buffer cannot turn up at an old address.
    std::vector<mtl::Ref<mtl::Buffer>> buffers;
    for (uint32_t frame = 1; frame <= 4; ++frame)
    {
        ring.BeginFrame(frame);
        // Frames 1 to 4 use indices 1, 2, 3 and 0, so all four buffers are created once and frame
        // 5 is the first to meet a used one. The label carries the number of the frame that
        // created the buffer.
        EXPECT_EQ(ring.GetCurrentIndex(), (int)(frame % 4));
        buffers.emplace_back(ring.GetCurrentBuffer());
        ASSERT_TRUE(buffers.back());
        EXPECT_EQ(buffers.back()->GetLabel(), "ConstBuffer_" + std::to_string(frame));
        EXPECT_EQ(buffers.back()->GetLength(), 524288u);
    }
    int bytes = 0;
    ring.GetStageConstants(kShaderVertex, bytes);
    std::memset(buffers[0]->Contents(), 0x77, 16);

    // Frame 1 has not completed: its buffer is left to the GPU with its bytes.
    ring.BeginFrame(5);
    EXPECT_EQ(ring.GetCurrentIndex(), 1);
    EXPECT_NE(ring.GetCurrentBuffer(), buffers[0].Get());
    EXPECT_EQ(ring.GetCurrentBuffer()->GetLabel(), "ConstBuffer_5");
    EXPECT_EQ(static_cast<uint8_t*>(buffers[0]->Contents())[15], 0x77);

    // Frame 2 has: its buffer is written again.
    ring.SetCompletedFrame(5);
    // Frame 6 comes to index 2, last used by frame 2. As 2 is not beyond the completed frame 5,
    // the buffer is taken over, and the ring notes frame 6 as its latest user.
    ring.BeginFrame(6);
    EXPECT_EQ(ring.GetCurrentBuffer(), buffers[1].Get());
    EXPECT_EQ(ring.GetBufferFrame(2), 6u);
}

TEST_F(MetalConstants, ProgramsOf100And30BytesShareABlockOf192BoundAtTheirOffsets)
{
    GfxDeviceMetal& device = Ready();
    GpuProgramParamList vertexParams;
    GpuProgramParamList fragmentParams;
    WithBuffer(vertexParams, 100);
    WithBuffer(fragmentParams, 30);
    // Setting programs lays out the block: 100 + 30 = 130 bytes, closed at 192, with the fragment
    // stage at 100.
    SetPrograms(m_Vertex, m_Fragment, &vertexParams, &fragmentParams);
    EXPECT_EQ(device.GetConstantRing().GetBlockSize(), 192u);

    ASSERT_TRUE(Draw());
    ASSERT_TRUE(Draw());
    std::vector<int64_t> offsets = ConstantOffsets();
    std::vector<int64_t> fragment = ConstantOffsets("Fragment");
    ASSERT_EQ(offsets.size(), 2u);
    ASSERT_EQ(fragment.size(), 2u);
    // The second block begins where the first one's 192 bytes end. Both stages move together, so
    // the fragment offset stays 100 past the vertex offset in each draw.
    EXPECT_EQ(offsets[1], offsets[0] + 192) << "the second draw reads the copy after the first block";
    EXPECT_EQ(fragment[0], offsets[0] + 100);
    EXPECT_EQ(fragment[1], offsets[1] + 100);
    EXPECT_EQ(mtl::GetCalls("setFragmentBuffer").at(0).ObjectId(0), mtl::GetCalls("setVertexBuffer").at(0).ObjectId(0))
        << "one buffer, two stages";
    EXPECT_EQ(mtl::CountCalls("setVertexBufferOffset"), 1) << "the second draw only moves the offset";
}

TEST_F(MetalConstants, AnUnchangedDrawWritesOnlyItsBuiltInsIntoTheCopyOfTheLastBlock)
{
    GfxDeviceMetal& device = Ready();
    GpuProgramParamList params;
    WithBuffer(params, 80);
    // The matrix fills bytes 0 to 63 and the tint bytes 64 to 79, so among the floats read back 0
    // to 15 are the matrix and 16 to 19 the tint.
    params.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, 0, nullptr);
    params.AddVectorParam(64, kShaderParamFloat, 4, "_Tint", 0, nullptr);
    params.PrepareValues();
    // The parameter buffer: the list's own values (none), then the tint's 16-byte slot.
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The arrays are indexed by shader type, and slot 0 belongs to neither stage, so it stays
    // null.
    GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Vertex, m_Fragment};
    const GpuProgramParamList* lists[kShaderTypeCount] = {nullptr, &params, &m_EmptyParams};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, reinterpret_cast<const uint8_t*>(tint),
                                                reinterpret_cast<const uint8_t*>(tint)};
    device.SetShadersThreadable(m_Channels, programs, lists, buffers);
    device.SetWorldMatrix(Translation(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(Draw());
    std::vector<float> first = StageFloats(kShaderVertex, 20);
    EXPECT_EQ(first[12], 1.0f) << "mvp = projection x view x world, all identity but the world";
    EXPECT_EQ(first[14], 3.0f);
    EXPECT_EQ(first[16], 0.25f) << "the tint from the parameter buffer, copied forward";

    // Something else in the copy stays as it is: the next draw does not write the tint again.
    int bytes = 0;
    float poked = 9.0f;
    // Byte 64 is the tint's first float. Overwriting it by hand tells a carried-over value from a
    // rewritten one: a draw that wrote the material again would put 0.25 back.
    std::memcpy(device.GetStageConstants(kShaderVertex, bytes) + 64, &poked, sizeof(poked));
    // Taken before the second draw, from the current buffer and the first draw's recorded offset.
    // The blocks here are small enough to stay in one buffer, so the address remains that of the
    // first draw's block.
    const uint8_t* firstBlock = static_cast<const uint8_t*>(device.GetConstantRing().GetCurrentBuffer()->Contents()) +
                                ConstantOffsets()[0];
    device.SetWorldMatrix(Translation(4.0f, 5.0f, 6.0f));
    ASSERT_TRUE(Draw());
    std::vector<float> second = StageFloats(kShaderVertex, 20);
    EXPECT_EQ(second[12], 4.0f) << "the built-in is written for every draw";
    EXPECT_EQ(second[16], 9.0f) << "the material value is not";
    float old;
    std::memcpy(&old, firstBlock + 12 * 4, sizeof(old));
    EXPECT_EQ(old, 1.0f) << "the block the first draw reads keeps its values";
    // The 80 bytes of constants close at 128, so consecutive blocks lie 128 bytes apart.
    EXPECT_EQ(ConstantOffsets()[1], ConstantOffsets()[0] + 128);

    // Nothing changed: the copy holds the same built-ins. A new projection changes them.
    ASSERT_TRUE(Draw());
    EXPECT_EQ(StageFloats(kShaderVertex, 16)[12], 4.0f);
    Matrix4x4f projection;
    Matrix4x4SetIdentity(projection);
    projection.m_Data[0] = 2.0f;
    device.SetProjectionMatrix(projection);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(StageFloats(kShaderVertex, 16)[0], 2.0f);
    // Four draws give four offsets, so the draw in which nothing changed was bound for itself as
    // well.
    EXPECT_EQ(ConstantOffsets().size(), 4u);
}

TEST_F(MetalConstants, RendererValuesAreWrittenInTheParametersTypes)
{
    GfxDeviceMetal& device = Ready();
    GpuProgramParamList params;
    // The layout mixes types on purpose: four floats at 0, two ints at 16, four halves at 32 and a
    // matrix from 48 to 111. The matrix therefore starts at float 12, and reading 28 floats covers
    // it to its end.
    WithBuffer(params, 128);
    params.AddVectorParam(0, kShaderParamFloat, 4, "_Color", 0, nullptr);
    params.AddVectorParam(16, kShaderParamInt, 2, "_Counts", 0, nullptr);
    params.AddVectorParam(32, (ShaderParamType)kMetalParamHalf, 4, "_Half", 0, nullptr);
    params.AddMatrixParam(48, kShaderParamFloat, "_Projector", 4, 4, 0, nullptr);
    params.PrepareValues();
    SetPrograms(m_Vertex, m_Fragment, &params, nullptr);
    const int32_t color = GetShaderPropertyID("_Color");
    const int32_t counts = GetShaderPropertyID("_Counts");
    const int32_t half = GetShaderPropertyID("_Half");
    const int32_t projector = GetShaderPropertyID("_Projector");

    // Indices 0 to 3 feed the colour, 4 to 7 the counts, 8 to 11 the halves, and the loop adds the
    // matrix from 12 on. The counts get four values although the parameter takes two, so only 2.7
    // and -2.7 have a place there.
    std::vector<float> values = {1.0f, 2.0f, 3.0f, 4.0f, 2.7f, -2.7f, 0.0f, 0.0f, 0.5f, -2.0f, 1.0f, 0.0f};
    for (int i = 0; i < 16; ++i)
        values.push_back((float)i);
    SetProperties({{color, kRendererPropertyVector, 4, 0},
                   {counts, kRendererPropertyVector, 4, 4},
                   {half, kRendererPropertyVector, 4, 8},
                   {projector, kRendererPropertyMatrix, 0, 12}},
                  values);
    ASSERT_TRUE(Draw());
    int bytes = 0;
    const uint8_t* constants = device.GetStageConstants(kShaderVertex, bytes);
    int32_t ints[2];
    std::memcpy(ints, constants + 16, sizeof(ints));
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(ints[1], -2) << "truncated toward zero";
    uint16_t halves[4];
    std::memcpy(halves, constants + 32, sizeof(halves));
    // 0x3800 is 0.5 and 0xC000 is -2.0 as half floats, two bytes each.
    EXPECT_EQ(halves[0], 0x3800);
    EXPECT_EQ(halves[1], 0xC000);
    std::vector<float> floats = StageFloats(kShaderVertex, 28);
    EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + 4), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(floats[12 + 5], 5.0f) << "the matrix's sixteen floats";
    EXPECT_TRUE(device.GetPendingRendererProperties().empty()) << "a draw uses the properties up";

    // One value into a four-component parameter fills the rest with zeros.
    SetProperties({{color, kRendererPropertyVector, 1, 0}}, {7.0f});
    ASSERT_TRUE(Draw());
    floats = StageFloats(kShaderVertex, 4);
    EXPECT_EQ(floats, (std::vector<float>{7.0f, 0.0f, 0.0f, 0.0f}));

    // A property the programs do not declare, or whose values are missing, writes nothing.
    SetProperties({{GetShaderPropertyID("_Unknown"), kRendererPropertyVector, 4, 0},
                   {projector, kRendererPropertyMatrix, 0, 2}},
                  {1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(Draw());
    EXPECT_EQ(StageFloats(kShaderVertex, 28)[12 + 5], 5.0f);
}

TEST_F(MetalConstants, TextureMatricesFollowTheUnitsCoordinateGenerationAndUnitsPastTheCountAreIdentity)
{
    GfxDeviceMetal& device = Ready();
    GpuProgramParamList params;
    WithBuffer(params, 192);
    params.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_texture0", 4, 4, 0, nullptr);
    params.AddMatrixParam(64, kShaderParamFloat, "glstate_matrix_texture1", 4, 4, 0, nullptr);
    params.AddMatrixParam(128, kShaderParamFloat, "glstate_matrix_texture2", 4, 4, 0, nullptr);
    params.PrepareValues();

    Glintmark::TextureBinding stages[2];
    TextureCombiners* combiners = device.CreateTextureCombiners(2, stages, nullptr, false, false);
    TextureStageRecord records[2];
    const Matrix4x4f scaled = [] {
        Matrix4x4f m;
        Matrix4x4SetIdentity(m);
        m.m_Data[0] = 2.0f;
        return m;
    }();
    // Both units get the same scale of 2 in x, so the difference between their results comes from
    // the coordinate generation alone.
    for (TextureStageRecord& record : records)
    {
        record.flags = kTexDim2D;
        record.matrix = scaled;
    }
    // Unit 1 is eye-linear: its matrix times world-view.
    records[1].flags |= kTexGenEyeLinear << kTextureStageTexGenShift;
    device.SetTextureCombinersThreadable(combiners, records, nullptr);
    // Unit 2 is given the scaling matrix although the combiners cover two units; reading 1 and not
    // 2 below shows that the unit count decides.
    device.SetTextureTransform(2, kTexDim2D, kTexGenDisabled, false, scaled.m_Data);
    SetPrograms(m_Vertex, m_Fragment, &params, nullptr);
    // The world matrix is left alone, so world-view is a shift of -5 in z. Scaling x does not
    // touch it, and unit 1 ends up with 2 in element 0 and -5 in element 14.
    device.SetViewMatrix(Translation(0.0f, 0.0f, -5.0f));
    ASSERT_TRUE(Draw());
    std::vector<float> floats = StageFloats(kShaderVertex, 48);
    EXPECT_EQ(floats[0], 2.0f) << "unit 0's own matrix";
    EXPECT_EQ(floats[16 + 0], 2.0f);
    EXPECT_EQ(floats[16 + 14], -5.0f) << "unit 1's matrix times world-view";
    EXPECT_EQ(floats[32 + 0], 1.0f) << "unit 2 is past the unit count: identity";
    EXPECT_EQ(floats[32 + 5], 1.0f);
    device.DeleteTextureCombiners(combiners);
}

TEST_F(MetalConstants, FogEntriesHoldTheParametersAndTheColourAsHalvesOneEntryPerChange)
{
    GfxDeviceMetal& device = Ready();
    const uint8_t* fogBuffer = static_cast<const uint8_t*>(device.GetFogBuffer()->Contents());
    // An entry takes 32 bytes: four floats of parameters, then four halves of colour at byte 16.
    auto entry = [&](uint64_t offset, float (&values)[4], uint16_t (&colour)[4]) {
        std::memcpy(values, fogBuffer + offset, sizeof(values));
        std::memcpy(colour, fogBuffer + offset + 16, sizeof(colour));
    };
    GfxFogParams fog;
    fog.mode = kFogLinear;
    // Equal start and end would make the linear terms divide by zero; the entry is expected to
    // hold zeros for them instead.
    fog.start = 10.0f;
    fog.end = 10.0f;
    fog.density = 1.0f;
    fog.color = ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f);
    device.EnableFog(fog);
    EXPECT_EQ(device.GetFogOffset(), 32u) << "a device's first entry";
    float values[4];
    uint16_t colour[4];
    entry(32, values, colour);
    EXPECT_FLOAT_EQ(values[0], 1.2011224f);
    EXPECT_FLOAT_EQ(values[1], 1.442695f);
    EXPECT_EQ(values[2], 0.0f) << "start = end: no linear range";
    EXPECT_EQ(values[3], 0.0f);
    EXPECT_EQ(colour[0], 0x3800);
    EXPECT_EQ(colour[1], 0x3400);
    EXPECT_EQ(colour[2], 0x3C00);
    // The same parameters also reach shaders as a built-in vector, so both places have to agree
    // after EnableFog.
    const Vector4f& builtin = device.GetBuiltinParamValues().GetVectorParam(kShaderVecFFFogParams);
    EXPECT_EQ(builtin.x, values[0]);

    device.EnableFog(fog);
    EXPECT_EQ(device.GetFogOffset(), 32u) << "the same values write no entry";

    fog.start = 0.0f;
    fog.end = 20.0f;
    device.EnableFog(fog);
    EXPECT_EQ(device.GetFogOffset(), 64u);
    entry(64, values, colour);
    // For a range of 0 to 20 the factor is -1 / 20 and the offset 20 / 20, so fog runs from 1 at
    // the start to 0 at the end.
    EXPECT_FLOAT_EQ(values[2], -0.05f);
    EXPECT_FLOAT_EQ(values[3], 1.0f);

    device.DisableFog();
    EXPECT_EQ(device.GetFogParams().mode, kFogDisabled);
    EXPECT_EQ(device.GetFogOffset(), 64u) << "the buffer is left as it is";
    entry(64, values, colour);
    EXPECT_FLOAT_EQ(values[2], -0.05f);

    // The 1024th different entry wraps to offset 0.
    for (int i = 3; i <= 1024; ++i)
    {
        fog.density = (float)i;
        device.EnableFog(fog);
    }
    EXPECT_EQ(device.GetFogOffset(), 0u);
    entry(0, values, colour);
    EXPECT_FLOAT_EQ(values[0], 1024.0f * 1.2011224f);
}

TEST(MetalConstantWriter, OnlyBuiltInPropertiesTakeBuiltInValues)
{
    InstallShaderPropertyAccess();
    GpuProgramParamList params;
    params.AddConstantBuffer("xlatMtlShaderUniform", 32);
    params.AddVectorParam(0, kShaderParamFloat, 4, "_TintOfAMaterial", 0, nullptr);
    params.AddVectorParam(16, kShaderParamFloat, 4, "_glesFFColor", 0, nullptr);
    params.PrepareValues();
    const int32_t material = GetShaderPropertyID("_TintOfAMaterial");
    ASSERT_GE(material, 0);
    // The test proves something only if the material's identifier, without its top bits, falls
    // within the range of built-in vectors; otherwise a lookup by mistake could not find a value.
    ASSERT_LT(material & 0x3FFFFFFF, kShaderVecCount) << "an identifier that would index the built-ins";
    BuiltinParamValues builtins;
    // A telltale value is stored at the very index the material's identifier would reach, so a
    // writer that confused the two would put nines into the first 16 bytes.
    builtins.SetVectorParam(material, Vector4f(9.0f, 9.0f, 9.0f, 9.0f));
    builtins.SetVectorParam(kShaderVecFFColor, Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    uint8_t block[32];
    // The fill makes untouched bytes recognisable: 0xAA must survive at offset 0, while the
    // fixed-function colour replaces it from byte 16 on.
    std::memset(block, 0xAA, sizeof(block));
    WriteMetalConstants(block, sizeof(block), params, &builtins, nullptr);
    EXPECT_EQ(block[0], 0xAA) << "a material's property has no built-in value";
    float color[4];
    std::memcpy(color, block + 16, sizeof(color));
    EXPECT_EQ(color[3], 4.0f);
}
