// GPU programs of the Metal device: translated programs compiled from the text after their
// header, entry points, compile errors, fixed-function programs, the fog patches with their
// exact texts, fog variants built on demand and never retried, and parameter values written
// into constant memory in their types.

#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/FloatToHalf.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDrawFixture.h"

using MetalProgramTest = MetalDrawTest;

namespace
{
// Gives the source a translated program should hand to the compiler. The header is "metal_vs" or
// "metal_fs" plus its line break, 8 + 1 = 9 characters. The text must be at least that long, since
// substr throws for a start past the end.
std::string Body(const char* text)
{
    return std::string(text).substr(9);
}

// The vertex program of the fixture with fog patched in, around the code of the fog mode.
std::string PatchedVertexBody(const std::string& fogCode)
{
    // The fog code lands between the indentation of the return line and the return itself. A code
    // starting with two spaces therefore shows up indented by four, and the return after it starts
    // at column zero. The expected text has to copy this, because the tests compare whole sources
    // character by character.
    return "#include <metal_stdlib>\n"
           "using namespace metal;\n"
           "struct xlatMtlShaderInput {\n"
           "  float4 _glesVertex [[attribute(0)]];\n"
           "};\n"
           "struct xlatMtlShaderOutput {\n"
           "  float4 gl_Position [[position]];\n"
           "  half fogVar;\n"
           "};\n"
           "struct xlatMtlShaderUniform {\n"
           "  float4x4 glstate_matrix_mvp;\n"
           "};\n"
           "struct metalFogStruct { float4 fogParams; };\n"
           "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
           "constant metalFogStruct& _mtl_fog [[buffer(6)]], "
           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
           "{\n"
           "  xlatMtlShaderOutput _mtl_o;\n"
           "  _mtl_o.gl_Position = (_mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex);\n"
           "  " +
           fogCode +
           "return _mtl_o;\n"
           "}\n";
}

// One text serves the three fog modes, since the mode matters only where the vertex program
// computes fogVar. The mix takes the fog colour at fogVar 0 and the program's own colour at 1, and
// alpha stays as it was. The fog block sits at buffer 1 here, but at buffer 6 in the vertex stage.
const char kPatchedFragmentBody[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct xlatMtlShaderInput {\n"
    "  float2 xlv_TEXCOORD0;\n"
    "  half fogVar;\n"
    "};\n"
    "struct xlatMtlShaderOutput {\n"
    "  half4 _glesFragData_0 [[color(0)]];\n"
    "};\n"
    "struct xlatMtlShaderUniform {\n"
    "  half4 _Color;\n"
    "};\n"
    "struct metalFogStruct { half4 fogColor; };\n"
    "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
    "constant metalFogStruct& _mtl_fog [[buffer(1)]], "
    "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
    "{\n"
    "  xlatMtlShaderOutput _mtl_o;\n"
    "  _mtl_o._glesFragData_0 = _mtl_u._Color;\n"
    "    _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, _mtl_i.fogVar);\n"
    "return _mtl_o;\n"
    "}\n";

// Cuts the first occurrence of the part from a copy, so the caller's text stays whole. A part that
// is not found fails the running test, because a case built on an unchanged text would prove
// nothing.
std::string Without(std::string text, const std::string& part)
{
    size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    // EXPECT_NE does not stop the function, and erasing at npos would throw, so a miss returns the
    // text unchanged.
    if (at != std::string::npos)
        text.erase(at, part.size());
    return text;
}
} // namespace

TEST_F(MetalProgramTest, TranslatedTextsBecomeProgramsOfTheTextAfterTheirHeader)
{
    GfxDeviceMetal& device = MakeDevice();
    struct Case
    {
        const char* text;
        GpuProgramMetal::Stage stage;
        mtl::FunctionType type;
    } cases[] = {
        {MetalPrograms::VertexText(), GpuProgramMetal::kStageVertex, mtl::kFunctionTypeVertex},
        {MetalPrograms::FragmentText(), GpuProgramMetal::kStageFragment, mtl::kFunctionTypeFragment},
    };
    for (const Case& c : cases)
    {
        GpuProgramCreateResult result;
        // The caller owns the program that CreateGpuProgram returns; the unique_ptr deletes it at
        // the end of the round.
        std::unique_ptr<GpuProgram> made(device.CreateGpuProgram(c.text, result));
        ASSERT_NE(made, nullptr) << "the device's maker takes Metal texts";
        EXPECT_TRUE(result.success);
        // The kind is asserted before the static_cast below, which checks nothing itself.
        ASSERT_EQ(made->GetStageKind(), GpuProgramMetal::kMetalProgramKind);
        GpuProgramMetal& program = static_cast<GpuProgramMetal&>(*made);
        EXPECT_TRUE(program.IsSupported());
        EXPECT_EQ(program.GetStage(), c.stage);
        EXPECT_EQ(program.GetProgramKind(), (int)c.stage);
        // The program keeps the whole text with its header; the header is dropped only in what
        // goes to the compiler, as the source check below shows.
        EXPECT_EQ(program.GetProgramText(), c.text);
        mtl::Function* function = program.GetFunction(0);
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->GetName(), "xlatMtlMain");
        EXPECT_EQ(function->GetFunctionType(), c.type);
        EXPECT_EQ(function->GetSource(), Body(c.text)) << "compiled without the nine-character header";
        // With fog disabled the variant is the plain function itself, not a second compile of the
        // same text.
        EXPECT_EQ(program.GetFogVariant(kFogDisabled), function);
    }
    EXPECT_EQ(mtl::GetCalls("newFunctionWithName").at(0).Text(0), "xlatMtlMain");
}

TEST_F(MetalProgramTest, AMissingEntryPointOrACompileErrorLeavesTheProgramUnsupported)
{
    MakeDevice();
    // Taking the name out of the function's declaration leaves a text that still gives a library,
    // so the failure comes from the entry point lookup and not from the compile.
    std::string noEntry = Without(MetalPrograms::FragmentText(), "xlatMtlMain ");
    GpuProgramMetal* program = Program(noEntry.c_str());
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(program->GetFunction(0), nullptr);
    EXPECT_TRUE(m_Console.Contains("Metal: Failed to get shader entry point 'xlatMtlMain'\n"));

    m_Console.Clear();
    // The arguments are the error's description, its reason, and whether a library is returned
    // along with the error.
    m_StandIn->InjectLibraryError("Compilation failed", "line 3: unknown type", false);
    program = Program("metal_fs\nfirst line\nsecond line\n");
    EXPECT_FALSE(program->IsSupported());
    // The log holds the description, the reason, an empty line and then the source without its
    // header, so a line number in the reason can be counted from the first source line shown.
    EXPECT_EQ(m_Console.GetText(), "Compilation failed\nline 3: unknown type\n\nfirst line\nsecond line\n");

    m_Console.Clear();
    // An error may carry neither string. The description then prints as <unknown> and the reason
    // as an empty line, and a source without a final line break still ends with one in the log.
    m_StandIn->InjectLibraryError(std::nullopt, std::nullopt, false);
    Program("metal_vs\nonly line");
    EXPECT_EQ(m_Console.GetText(), "<unknown>\n\n\nonly line\n");

    // A warning still gives a library, whose entry point is used.
    m_Console.Clear();
    // Success is judged by the library, not by the error: treating any error as a failure would
    // turn off programs that merely compile with warnings. The warning is still logged with the
    // source.
    m_StandIn->InjectLibraryError("Compilation succeeded with warnings", "", true);
    program = Program(MetalPrograms::VertexText());
    EXPECT_TRUE(program->IsSupported());
    EXPECT_TRUE(m_Console.Contains("Compilation succeeded with warnings\n\n\n#include <metal_stdlib>\n"));

    // A text shorter than its header compiles nothing past it.
    program = Program("metal_vs");
    EXPECT_FALSE(program->IsSupported());
    // The compiler is still called, with a source of length 0. The header cut has to cope with 8
    // characters where it expects 9.
    EXPECT_EQ(mtl::GetCalls("newLibraryWithSource").back().Int(0), 0);
}

TEST_F(MetalProgramTest, FixedFunctionProgramsComeFromSourceOrLibraryOrNotAtAll)
{
    MakeDevice();
    // Both functions stand in one source, so the name passed to the maker decides which of them a
    // program gets.
    const std::string source = "vertex float4 ffpMtlVProgMain (uint id [[vertex_id]]) { return float4(0); }\n"
                               "fragment half4 ffpMtlFShaderMain () { return half4(1); }\n";
    std::unique_ptr<GpuProgramMetal> vertex(
        CreateGpuProgramMetalFromSource(GpuProgramMetal::kStageVertex, source, "ffpMtlVProgMain"));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->GetStage(), GpuProgramMetal::kStageVertex);
    EXPECT_EQ(vertex->GetFunction(0)->GetName(), "ffpMtlVProgMain");
    // These programs are not patched: asking for a fog mode returns the plain function.
    EXPECT_EQ(vertex->GetFogVariant(kFogExp), vertex->GetFunction(0)) << "fog is in the generated source";

    mtl::Ref<mtl::Library> library = CompileMetalLibrary(source);
    std::unique_ptr<GpuProgramMetal> fragment(
        CreateGpuProgramMetalFromLibrary(GpuProgramMetal::kStageFragment, library.Get(), "ffpMtlFShaderMain"));
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->GetFunction(0)->GetFunctionType(), mtl::kFunctionTypeFragment);

    // A missing name gives null here, unlike a translated program, which exists but reports itself
    // unsupported. Callers of these two makers must therefore check the pointer.
    EXPECT_EQ(CreateGpuProgramMetalFromLibrary(GpuProgramMetal::kStageFragment, library.Get(), "missing"), nullptr);
    EXPECT_TRUE(m_Console.Contains("Metal: Failed to get shader entry point 'missing'\n"));
    m_StandIn->InjectLibraryError("broken", "", false);
    EXPECT_EQ(CreateGpuProgramMetalFromSource(GpuProgramMetal::kStageVertex, source, "ffpMtlVProgMain"), nullptr);
}

TEST_F(MetalProgramTest, VertexFogVariantsCompileThePatchedTextOfTheirMode)
{
    MakeDevice();
    // Indexed by fog mode, with the empty entry for mode 0. Linear fog scales the output's z and
    // adds an offset. Exponential fog takes 2 to the power of minus the product: a product of 1
    // gives 0.5. The squared form falls faster: a product of 2 gives 2 to the power -4, or 0.0625.
    // saturate keeps the results between 0 and 1.
    const std::string codes[] = {
        "",
        "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n",
        "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
        "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n",
        "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
        "  _patchFog = _patchFog * _patchFog;\n"
        "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n",
    };
    GpuProgramMetal* program = Program(MetalPrograms::VertexText());
    // Counted after the plain function is compiled, so later differences come from the variants
    // alone.
    int compiles = mtl::CountCalls("newLibraryWithSource");
    EXPECT_EQ(program->GetFogVariant(kFogDisabled), program->GetFunction(0));
    EXPECT_EQ(mtl::CountCalls("newLibraryWithSource"), compiles) << "fog mode 0 never patches";
    for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
    {
        SCOPED_TRACE(mode);
        mtl::Function* variant = program->GetFogVariant(mode);
        ASSERT_NE(variant, nullptr);
        EXPECT_NE(variant, program->GetFunction(0));
        EXPECT_EQ(variant->GetName(), "xlatMtlMain");
        // The source is compared in full, so a change to a patch's text, spacing or order of
        // arguments must be made in PatchedVertexBody or the codes above as well.
        EXPECT_EQ(variant->GetSource(), PatchedVertexBody(codes[mode]));
        EXPECT_EQ(program->GetFogVariant(mode), variant) << "built once";
    }
    // The loop asks six times, twice per mode, yet three compiles are made: the second request is
    // answered with the kept variant.
    EXPECT_EQ(mtl::CountCalls("newLibraryWithSource"), compiles + 3);
    // If a patch changed the kept text, the next mode would start from a text that already has fog
    // in it.
    EXPECT_EQ(program->GetProgramText(), MetalPrograms::VertexText()) << "the kept text is patched in copies";

    std::string text = MetalPrograms::VertexText();
    // Modes 4 and 5 lie past kFogExp2. Success here means the anchors were found, not that the
    // mode has code of its own.
    for (int mode = 4; mode < 6; ++mode)
        EXPECT_TRUE(PatchMetalVertexFog(text, mode)) << "other modes add no fog code and still succeed";
}

TEST_F(MetalProgramTest, FragmentFogVariantsAreBuiltApartFromTheSameText)
{
    MakeDevice();
    GpuProgramMetal* program = Program(MetalPrograms::FragmentText());
    int compiles = mtl::CountCalls("newLibraryWithSource");
    // Indexed by mode like the calls below, so slot 0 stays null.
    mtl::Function* variants[4] = {};
    for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
    {
        variants[mode] = program->GetFogVariant(mode);
        ASSERT_NE(variants[mode], nullptr);
        // The three sources are equal, yet each mode compiles its own function: variants are kept
        // by mode and not looked up by their text.
        EXPECT_EQ(variants[mode]->GetSource(), kPatchedFragmentBody);
    }
    EXPECT_EQ(mtl::CountCalls("newLibraryWithSource"), compiles + 3);
    EXPECT_NE(variants[1], variants[2]);
    EXPECT_NE(variants[2], variants[3]);
}

TEST_F(MetalProgramTest, ATextWithoutTheFogAnchorsDrawsEveryFogModeWithThePlainFunction)
{
    MakeDevice();
    // Each text lacks one anchor that the fog patch needs: four for the vertex stage, two for the
    // fragment stage. The uniform argument is cut together with the comma before it, so the
    // argument list left behind is still well formed.
    struct Case
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"no position output", Without(MetalPrograms::VertexText(), "float4 gl_Position [[position]];\n")},
        {"no uniform argument", Without(MetalPrograms::VertexText(), ", constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]")},
        {"no output struct", Without(MetalPrograms::VertexText(), "struct xlatMtlShaderOutput {\n")},
        {"no return", Without(MetalPrograms::VertexText(), "return _mtl_o;")},
        {"no colour output", Without(MetalPrograms::FragmentText(), "half4 _glesFragData_0 [[color(0)]];\n")},
        {"no input struct", Without(MetalPrograms::FragmentText(), "struct xlatMtlShaderInput {\n")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GpuProgramMetal* program = Program(c.text.c_str());
        mtl::Function* plain = program->GetFunction(0);
        // Taken after the plain compile and compared after both rounds of requests, so an equal
        // count means that a missing anchor is noticed before anything is compiled.
        int compiles = mtl::CountCalls("newLibraryWithSource");
        for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
            EXPECT_EQ(program->GetFogVariant(mode), plain);
        // One bit per failed mode: modes 1, 2 and 3 give 2 + 4 + 8 = 0xE. Bit 0 stays clear, since
        // the unfogged function needs no patch.
        EXPECT_EQ(program->GetFailedVariants(), 0xEu);
        for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
            program->GetFogVariant(mode);
        EXPECT_EQ(mtl::CountCalls("newLibraryWithSource"), compiles) << "a failed variant is never tried again";
    }

    // A patched text that does not compile fails its variant too.
    GpuProgramMetal* program = Program(MetalPrograms::VertexText());
    // The injected error is spent on the next compile. It is set after Program has built the plain
    // function, so it hits the fog variant.
    m_StandIn->InjectLibraryError("fog broke it", "", false);
    EXPECT_EQ(program->GetFogVariant(kFogExp), program->GetFunction(0));
    // Only the failed mode is marked; the linear variant below still builds, so one failure does
    // not switch off fog for the whole program.
    EXPECT_EQ(program->GetFailedVariants(), 1u << kFogExp);
    EXPECT_NE(program->GetFogVariant(kFogLinear), program->GetFunction(0));
}

TEST_F(MetalProgramTest, ValuesAreWrittenInTheParameterTypes)
{
    struct Case
    {
        const char* what;
        int type;
        float value;
        std::vector<uint8_t> bytes;
    };
    // The argument's type sets how many bytes are expected, which is why the table casts its
    // numbers to the exact integer type.
    auto bytesOf = [](auto value) {
        std::vector<uint8_t> bytes(sizeof(value));
        std::memcpy(bytes.data(), &value, sizeof(value));
        return bytes;
    };
    // 1 + 3/4 of the half's last mantissa step: truncated, not rounded up.
    const float justBelowNextHalf = 1.0f + 0.75f / 1024.0f;
    // A boolean is true for any value but zero, so 0.5 gives 1 although cutting it to an integer
    // would give 0. Integers and shorts drop the fraction toward zero and stop at the limits of
    // their type: 40000 becomes 32767. Without the limit, converting 1e20 to an int would be
    // undefined in C++. The truncated half stays at 0x3C00, which is 1.0; rounding would give
    // 0x3C01.
    const Case cases[] = {
        {"a float as it is", kShaderParamFloat, -2.5f, bytesOf(-2.5f)},
        {"a boolean 0.5", kShaderParamBool, 0.5f, {1}},
        {"a boolean 0", kShaderParamBool, 0.0f, {0}},
        {"a boolean -0", kShaderParamBool, -0.0f, {0}},
        {"an integer 2.7", kShaderParamInt, 2.7f, bytesOf((int32_t)2)},
        {"an integer -2.7", kShaderParamInt, -2.7f, bytesOf((int32_t)-2)},
        {"an integer too large", kShaderParamInt, 1e20f, bytesOf((int32_t)INT_MAX)},
        {"an integer not a number", kShaderParamInt, std::nanf(""), bytesOf((int32_t)0)},
        {"a half truncated", kMetalParamHalf, justBelowNextHalf, bytesOf((uint16_t)0x3C00)},
        {"a half", kMetalParamHalf, -2.0f, bytesOf((uint16_t)0xC000)},
        {"a short -2.7", kMetalParamShort, -2.7f, bytesOf((int16_t)-2)},
        {"a short too large", kMetalParamShort, 40000.0f, bytesOf((int16_t)32767)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        uint8_t written[8];
        // The fill pattern shows an overrun. The widest value takes 4 of the 8 bytes, so the byte
        // checked after it is still inside the array.
        std::memset(written, 0xAA, sizeof(written));
        WriteMetalConstant(written, &c.value, 1, c.type);
        EXPECT_EQ(std::vector<uint8_t>(written, written + c.bytes.size()), c.bytes);
        EXPECT_EQ(written[c.bytes.size()], 0xAA) << "nothing past the value";
    }
    EXPECT_EQ(FloatToHalf(justBelowNextHalf), 0x3C00) << "the device's own conversion";
}

TEST_F(MetalProgramTest, TheFirstConstantBufferIsWrittenFromTheParameterBufferOrTheBuiltIns)
{
    InstallShaderPropertyAccess();
    GpuProgramParamList params;
    // Buffer -1 puts a value in the list itself. This one and the matrix share the indices 0 and
    // 16 with values of the constant buffer, but they belong outside the block and their bytes
    // have to be skipped on the way to it.
    params.AddVectorParam(0, kShaderParamFloat, 1, "_OwnValue", -1, nullptr);
    int buffer = params.AddConstantBuffer("xlatMtlShaderUniform", 48);
    params.AddVectorParam(0, kShaderParamFloat, 3, "_glesFFColor", buffer, nullptr);
    params.AddVectorParam(12, kShaderParamBool, 2, "_glesFrontMaterial.shininess", buffer, nullptr);
    params.AddMatrixParam(16, kShaderParamFloat, "glstate_matrix_projection", 4, 4, -1, nullptr);
    params.AddVectorParam(16, (ShaderParamType)kMetalParamHalf, 4, "_glesTextureEnvColor0", buffer, nullptr);
    params.AddVectorParam(40, kShaderParamFloat, 4, "_glesTextureEnvColor1", buffer, nullptr);
    params.PrepareValues();
    const std::vector<ValueParameter>& inBuffer = params.GetConstantBuffers()[0].valueParams;

    // The parameter buffer as the shader system writes it: the list's own values, then the
    // constant buffer's, each vector in a 16-byte slot; then a texture entry.
    std::vector<uint8_t> values;
    // Appends four floats as 16 raw bytes whatever the parameter's real type or width, so a value
    // that is narrower in the block still advances the source by a full slot.
    auto slot = [&](float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        values.insert(values.end(), (const uint8_t*)v, (const uint8_t*)v + 16);
    };
    slot(9.0f, 9.0f, 9.0f, 9.0f);
    // The matrix of the list's own values takes 68 bytes here: 64 for its sixteen floats and 4
    // more.
    values.insert(values.end(), 68, 0);
    // Slots follow the order in which the list holds its parameters, and the index picks the
    // contents, so the test does not depend on the order of the Add calls.
    for (const ValueParameter& param : inBuffer)
    {
        if (param.index == 0)
            slot(1.0f, 2.0f, 3.0f, 4.0f);
        else if (param.index == 12)
            slot(0.5f, 0.0f, 7.0f, 7.0f);
        else if (param.index == 16)
            slot(0.5f, -1.0f, 2.0f, 65504.0f);
        else
            slot(5.0f, 5.0f, 5.0f, 5.0f);
    }
    size_t textureStart = values.size();
    // The texture entry follows the last value, so the cursor has something to stop in front of:
    // 16 + 68 + 4 * 16 = 148 bytes come first.
    values.insert(values.end(), sizeof(TextureStageRecord), 0);

    uint8_t block[48];
    std::memset(block, 0xAA, sizeof(block));
    const uint8_t* cursor = values.data();
    WriteMetalConstants(block, sizeof(block), params, nullptr, &cursor);
    // This includes the slot of the value that does not fit the block. Leaving it out would make
    // whatever reads on from the cursor start 16 bytes too early.
    EXPECT_EQ(cursor, values.data() + textureStart) << "the cursor passes every value of the list";
    float color[4];
    // The colour has three floats, so color[3] holds the bytes of the booleans and is not
    // compared.
    std::memcpy(color, block, sizeof(color));
    EXPECT_EQ(color[0], 1.0f);
    EXPECT_EQ(color[2], 3.0f);
    // The 7s in the slot's unused components would appear as further 1s if more than two booleans
    // were written.
    EXPECT_EQ(std::vector<uint8_t>(block + 12, block + 16), (std::vector<uint8_t>{1, 0, 0xAA, 0xAA}))
        << "three floats, then two booleans of a byte each";
    uint16_t halves[4];
    std::memcpy(halves, block + 16, sizeof(halves));
    // 0.5 is 0x3800, -1 is 0xBC00 and 65504, the largest finite half, is 0x7BFF. Four halves fill
    // bytes 16 to 23, so byte 24 must keep its pattern.
    EXPECT_EQ(halves[0], 0x3800);
    EXPECT_EQ(halves[1], 0xBC00);
    EXPECT_EQ(halves[3], 0x7BFF);
    EXPECT_EQ(block[24], 0xAA);
    // Four floats from offset 40 would end at 56. The value is dropped whole and not cut at the
    // block's end.
    EXPECT_EQ(block[40], 0xAA) << "a value ending past the block's 48 bytes is not written";

    // Without a buffer the built-in values are the source.
    BuiltinParamValues builtins;
    builtins.SetVectorParam(kShaderVecFFColor, Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    std::memset(block, 0, sizeof(block));
    // No cursor is passed, so the values come from the built-ins, with _glesFFColor taking what
    // was set as kShaderVecFFColor.
    WriteMetalConstants(block, sizeof(block), params, &builtins, nullptr);
    std::memcpy(color, block, sizeof(color));
    EXPECT_EQ(color[1], 0.5f);
    EXPECT_EQ(color[2], 0.75f);
}
