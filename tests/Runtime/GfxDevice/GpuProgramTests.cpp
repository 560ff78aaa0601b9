// Program texts dispatched to the current renderer's program class, as the recording device
// receives them; and the built-in parameter names with their property identifiers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RecordingGpuProgram.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "support/CurrentRecordingDevice.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// The kind without a renderer is left out because it follows different rules, and the support test
// below checks it separately.
const GfxRendererKind kKinds[] = {kGfxRendererOpenGLES20, kGfxRendererOpenGLES20Alternate, kGfxRendererOpenGLES30,
                                  kGfxRendererMetal};

// Each error becomes its message, " @" and its line, such as "first @3". A result whose error list
// was never made gives an empty vector, the same as a list with nothing in it.
std::vector<std::string> ErrorTexts(const GpuProgramCreateResult& result)
{
    std::vector<std::string> texts;
    if (result.errors != nullptr)
        for (const GpuProgramError& error : *result.errors)
            texts.push_back(error.message + " @" + std::to_string(error.line));
    return texts;
}
} // namespace

// Every text is tried on every renderer kind. The prefix of the text decides which renderers may
// make a program, and the device's call log shows whether creation was attempted and with what
// text.
TEST(GpuProgramDispatch, EachKindOfTextReachesItsRendererStrippedOfItsPrefix)
{
    struct Case
    {
        const char* text;
        // The kinds that make a program; the others answer null without trying.
        std::vector<GfxRendererKind> makers;
        GpuProgramClass programClass;
        // The GLES prefixes are cut off before the text is handed over, while the Metal texts
        // arrive whole. "!!GLES" is also the start of "!!GLES3", so the longer prefix has to be
        // told apart or a version 3 text would be made on the older kinds.
        const char* received;
    } cases[] = {
        {"!!GLES3#version 300 es\nvoid main(){}", {kGfxRendererOpenGLES30}, kGpuProgramGLSL, "#version 300 es\nvoid main(){}"},
        {"!!GLESvoid main(){}", {kGfxRendererOpenGLES20, kGfxRendererOpenGLES20Alternate}, kGpuProgramGLSL, "void main(){}"},
        {"metal_vs kernel", {kGfxRendererMetal}, kGpuProgramMetal, "metal_vs kernel"},
        {"metal_fs fragment", {kGfxRendererMetal}, kGpuProgramMetal, "metal_fs fragment"},
        {"!!ARBvp1.0 MOV", {}, kGpuProgramGLSL, nullptr},
        {"3.0-!!ARBfp1.0 MOV", {}, kGpuProgramGLSL, nullptr},
        {"!!GLSL void main", {}, kGpuProgramGLSL, nullptr},
        {"vs_2_0 dcl", {}, kGpuProgramGLSL, nullptr},
        {"sce_gs", {}, kGpuProgramGLSL, nullptr},
        {"agal_ps", {}, kGpuProgramGLSL, nullptr},
    };
    LogRecorder quiet;
    for (const Case& c : cases)
        for (GfxRendererKind kind : kKinds)
        {
            SCOPED_TRACE(std::string(c.text) + " on kind " + std::to_string(kind));
            // A new device for each pair starts with its own call log, so the count below can only
            // be 0 or 1 and belongs to this text.
            CurrentRecordingDevice device(kind);
            GpuProgramCreateResult result;
            GpuProgram* program = device->CreateGpuProgram(c.text, result);
            bool makes = std::find(c.makers.begin(), c.makers.end(), kind) != c.makers.end();
            // A text for another renderer is turned away before any program is created, so no call
            // is logged for it.
            EXPECT_EQ(device->GetCalls().Count("GpuProgram::Create"), makes ? 1 : 0);
            EXPECT_EQ(ErrorTexts(result), std::vector<std::string>()) << "texts for another renderer add no error";
            if (!makes)
            {
                EXPECT_EQ(program, nullptr);
                continue;
            }
            ASSERT_NE(program, nullptr);
            // Argument 0 of the logged call is the program class and argument 1 the text after the
            // prefix was removed.
            GfxCall create = device->GetCalls().Calls("GpuProgram::Create")[0];
            EXPECT_EQ(create.Int(0), c.programClass);
            EXPECT_EQ(create.Text(1), c.received);
            auto* recorded = static_cast<RecordingGpuProgram*>(program);
            EXPECT_EQ(recorded->GetSourceText(), c.received);
            // Kind and stage depend on the class alone here: 6 and 0 for GLSL, -1 and 3 for Metal.
            // Both Metal prefixes therefore give the same pair.
            EXPECT_EQ(program->GetProgramKind(), c.programClass == kGpuProgramGLSL ? 6 : -1);
            EXPECT_EQ(program->GetStageKind(), c.programClass == kGpuProgramMetal ? 3 : 0);
            EXPECT_TRUE(result.success);
            // The test destroys the program itself, and does so while the device that made it
            // still exists.
            device->DestroyGpuProgram(program);
        }
}

// These texts end in one of two ways. Known markers print a line to the console and add no error,
// while empty or unknown texts add an error with line -1 and print nothing. In both ways the
// result is null and no program is created.
TEST(GpuProgramDispatch, ErrorTextsAreReportedAndAnythingElseIsQuotedAsItStands)
{
    struct Case
    {
        const char* text;
        const char* console;
        // At most ten characters of an unknown text are quoted, so "abcdefghijklmnop" appears as
        // "abcdefghij" while "abcde" appears whole. The text with percent signs is exactly ten
        // long and has to come out unchanged, which shows it is not taken as a format. "!!error"
        // counts only as the whole text, since one more letter makes it unknown.
        std::vector<std::string> errors;
    } cases[] = {
        {"!!ATIfs1.0 tex", "@TODO: found ATIfs1.0 shader; those are not supported anymore\n", {}},
        {"!!error", "Shader had programs with errors, disabling subshader\n", {}},
        {"!!errors", "", {"Unrecognized program string: !!errors ... @-1"}},
        {"", "", {"Empty program string @-1"}},
        {nullptr, "", {"Empty program string @-1"}},
        {"abcde", "", {"Unrecognized program string: abcde ... @-1"}},
        {"abcdefghijklmnop", "", {"Unrecognized program string: abcdefghij ... @-1"}},
        {"%s%n%x%s%s", "", {"Unrecognized program string: %s%n%x%s%s ... @-1"}},
    };
    for (GfxRendererKind kind : kKinds)
        for (const Case& c : cases)
        {
            // The null case needs its own label because a std::string must not be built from a
            // null pointer.
            SCOPED_TRACE(std::string(c.text != nullptr ? c.text : "(null)") + " on kind " + std::to_string(kind));
            CurrentRecordingDevice device(kind);
            // The capture starts after the device is made, so the exact comparison below sees only
            // what creating the program prints.
            ConsoleCapture console;
            GpuProgramCreateResult result;
            EXPECT_EQ(device->CreateGpuProgram(c.text, result), nullptr);
            EXPECT_EQ(console.GetText(), c.console);
            EXPECT_EQ(ErrorTexts(result), c.errors);
            EXPECT_EQ(device->GetCalls().Count("GpuProgram::Create"), 0);
        }
}

// Support is judged by prefix only and makes no program. An unknown or empty text counts as
// supported on every renderer, although creating a program from it fails in the test above.
TEST(GpuProgramDispatch, SupportFollowsTheCurrentRendererAndNoRendererTakesEverything)
{
    struct Case
    {
        const char* text;
        bool gles2;
        bool gles3;
        bool metal;
    } cases[] = {
        {"!!GLES3 x", false, true, false},  {"!!GLES x", true, false, false},   {"metal_vs", false, false, true},
        {"metal_fs", false, false, true},   {"!!ARBvp1.0", false, false, false}, {"!!GLSL", false, false, false},
        {"ps_5_0", false, false, false},    {"sce_vp_rsx", false, false, false}, {"!!ATIfs1.0", false, false, false},
        {"anything else", true, true, true}, {"", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        for (GfxRendererKind kind : kKinds)
        {
            CurrentRecordingDevice device(kind);
            ConsoleCapture console;
            // Both OpenGL ES 2.0 kinds share one column, so the last branch serves the two of
            // them.
            bool expected = kind == kGfxRendererMetal ? c.metal : kind == kGfxRendererOpenGLES30 ? c.gles3 : c.gles2;
            EXPECT_EQ(IsGpuProgramSupported(c.text), expected) << "kind " << kind;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with the prefix. Among these texts only that one prints the
            // notice, and it does so on each of the four kinds.
            EXPECT_EQ(console.Contains("ATIfs1.0"), std::string(c.text).rfind("!!ATIfs1.0", 0) == 0);
        }
        // The devices of the loop above are gone by now, so this one is current. Without a real
        // renderer even the foreign prefixes are accepted, and the ATI text prints nothing.
        CurrentRecordingDevice none(kGfxRendererNone);
        ConsoleCapture console;
        EXPECT_TRUE(IsGpuProgramSupported(c.text)) << "kind 4 takes every text";
        EXPECT_EQ(console.GetText(), "");
    }
}

// The parameter list does not exist until something asks for it, so a null pointer means that part
// was never used. Clearing puts the result back into that state.
TEST(GpuProgramCreateResult, PartsAreMadeOnDemandAndClearedTogether)
{
    GpuProgramCreateResult result;
    EXPECT_EQ(result.params, nullptr);
    result.GetParams().AddBufferParam(0, "_Buffer", nullptr);
    result.GetChannels().Bind(kShaderChannelVertex, 1);
    result.AddError("first", 3);
    result.success = true;
    // A fresh list would have no buffers, so a size of 1 shows that the second call returned the
    // list made by the first.
    EXPECT_EQ(result.GetParams().GetBufferParams().size(), 1u) << "the same list again";
    // Clearing resets the success flag together with the three parts, so a result used again
    // carries nothing over from an earlier program.
    ClearGpuProgramCreateResult(result);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.params, nullptr);
    EXPECT_EQ(result.errors, nullptr);
    EXPECT_EQ(result.channels, nullptr);
}

// All names share one table, and each group covers a run of it: the scale at 0, 14 textures from
// 1, 15 matrices from 15, 15 instance matrices from 30 and 118 vectors from 45 to 162. Adding or
// removing a name moves every later start, so these numbers have to change together.
TEST(BuiltinParamNames, FourGroupsInOneTableWithTheirIndicesAndAliases)
{
    EXPECT_STREQ(GetBuiltinParamName(0), "ormel_Scale");
    EXPECT_STREQ(GetBuiltinParamName(kBuiltinTextureStart), "white");
    EXPECT_STREQ(GetBuiltinParamName(kBuiltinMatrixStart), "ormel_MatrixV");
    EXPECT_STREQ(GetBuiltinParamName(kBuiltinInstanceMatrixStart), "glstate_matrix_mvp");
    EXPECT_STREQ(GetBuiltinParamName(kBuiltinVectorStart), "ormel_LightColor0");
    EXPECT_STREQ(GetBuiltinParamName(162), "_glesFogParams");
    // One past the last name gives null instead of reading beyond the table.
    EXPECT_EQ(GetBuiltinParamName(163), nullptr);
    EXPECT_EQ(kBuiltinTextureStart, 1);
    EXPECT_EQ(kBuiltinMatrixStart, 15);
    EXPECT_EQ(kBuiltinInstanceMatrixStart, 30);
    EXPECT_EQ(kBuiltinVectorStart, 45);

    // Every name is found in its own group at its place, and in no other group.
    typedef bool (*Find)(const char*, int&);
    // The four groups have functions of the same shape, so pointers let one loop run the same
    // checks on each.
    const struct
    {
        int start, count;
        Find find;
        const char* (*name)(int);
    } groups[] = {
        {kBuiltinTextureStart, kShaderTexCount, FindBuiltinTexture, GetBuiltinTextureName},
        {kBuiltinMatrixStart, kShaderMatCount, FindBuiltinMatrix, GetBuiltinMatrixName},
        {kBuiltinInstanceMatrixStart, kShaderInstanceMatCount, FindBuiltinInstanceMatrix, GetBuiltinInstanceMatrixName},
        {kBuiltinVectorStart, kShaderVecCount, FindBuiltinVector, GetBuiltinVectorName},
    };
    // The count begins at 1 for the instance scale, which sits at place 0 and belongs to none of
    // the four groups.
    int names = 1;
    for (const auto& group : groups)
    {
        EXPECT_EQ(group.name(group.count), nullptr);
        for (int index = 0; index < group.count; ++index, ++names)
        {
            const char* name = GetBuiltinParamName(group.start + index);
            EXPECT_STREQ(group.name(index), name);
            for (const auto& other : groups)
            {
                int found = -1;
                // Only the name's own group may find it. A name in two groups would be ambiguous
                // when a parameter is bound, so every other finder has to answer false.
                EXPECT_EQ(other.find(name, found), &other == &group) << name;
                if (&other == &group)
                {
                    EXPECT_EQ(found, index) << name;
                }
            }
            int scale;
            EXPECT_FALSE(FindBuiltinInstanceScale(name, scale));
        }
    }
    // The groups and the scale together fill the table: 1 + 14 + 15 + 15 + 118 = 163, with no gap
    // between them.
    EXPECT_EQ(names, kBuiltinParamNameCount);

    // The device's value indices and the older names.
    const struct
    {
        const char* name;
        Find find;
        int index;
    } named[] = {
        {"_Time", FindBuiltinVector, kShaderVecTime},
        {"_ProjectionParams", FindBuiltinVector, kShaderVecProjectionParams},
        {"ormel_FogStart", FindBuiltinVector, kShaderVecFogStart},
        {"white_TexelSize", FindBuiltinVector, kShaderVecTexelSize0},
        {"_glesFFColor", FindBuiltinVector, kShaderVecFFColor},
        {"_glesFrontMaterial.shininess", FindBuiltinVector, kShaderVecFFMatShininess},
        {"glstate_matrix_projection", FindBuiltinMatrix, kShaderMatProj},
        {"_LightMatrix0", FindBuiltinMatrix, kShaderMatLight},
        {"_Object2World", FindBuiltinInstanceMatrix, kShaderInstanceMatObject2World},
        {"_glesNormalMatrix", FindBuiltinInstanceMatrix, kShaderInstanceMatNormalMatrix},
        {"bump", FindBuiltinTexture, kShaderTexBump},
        {"ormel_World2Shadow", FindBuiltinMatrix, 5},
        {"ormel_World2Shadow0", FindBuiltinMatrix, 5},
        {"ormel_World2Shadow3", FindBuiltinMatrix, 8},
        {"glstate_light0_diffuse", FindBuiltinVector, 0},
        {"glstate_light2_position", FindBuiltinVector, 10},
        {"glstate_light1_attenuation", FindBuiltinVector, 25},
        {"glstate_light3_spotDirection", FindBuiltinVector, 19},
    };
    for (const auto& entry : named)
    {
        // No entry expects -1, so the finder must have written the index itself.
        int index = -1;
        EXPECT_TRUE(entry.find(entry.name, index)) << entry.name;
        EXPECT_EQ(index, entry.index) << entry.name;
    }
    int index;
    // Matching is case-sensitive, so "_time" is not "_Time". The light names end at 3, and
    // "_MainTex" is an ordinary property.
    for (const char* unknown : {"", "_time", "glstate_light4_diffuse", "_MainTex"})
        EXPECT_FALSE(FindBuiltinVector(unknown, index) || FindBuiltinMatrix(unknown, index) ||
                     FindBuiltinTexture(unknown, index) || FindBuiltinInstanceMatrix(unknown, index))
            << unknown;
    EXPECT_FALSE(FindBuiltinVector(nullptr, index));
    EXPECT_TRUE(FindBuiltinInstanceScale("ormel_Scale", index));
    EXPECT_EQ(index, 0);

    // The sets may be freed and built again.
    CleanupBuiltinParamNames();
    // No call builds the sets again by hand. The first search after the cleanup has to do it.
    EXPECT_TRUE(FindBuiltinMatrix("_Projector", index));
    EXPECT_EQ(index, kShaderMatProjector);
}

// The top two bits of an identifier tell the group: 0x40000000 for vectors, 0x80000000 for
// matrices and 0xC0000000 for textures. The rest is the index in the group, so _glesFogParams, at
// table place 162, gets 162 - 45 = 117.
TEST(BuiltinParamNames, PropertyIdentifiersOfBuiltinsAreTheirGroupBasePlusTheirIndex)
{
    const struct
    {
        const char* name;
        uint32_t id;
    } builtins[] = {
        {"ormel_LightColor0", 0x40000000u},   {"_Time", 0x40000000u + 63},       {"_glesFogParams", 0x40000000u + 117},
        {"glstate_light1_position", 0x40000009u}, {"ormel_MatrixV", 0x80000000u}, {"glstate_matrix_projection", 0x80000001u},
        {"ormel_World2Shadow1", 0x80000006u}, {"white", 0xC0000000u},          {"black", 0xC0000001u},
        {"ormel_RandomRotation16", 0xC000000Du},
    };
    for (const auto& builtin : builtins)
    {
        FastPropertyName name(builtin.name);
        // The index is signed, and matrix and texture identifiers have the top bit set, so they
        // are negative until cast.
        EXPECT_EQ((uint32_t)name.index, builtin.id) << builtin.name;
        EXPECT_TRUE(name.IsBuiltin());
    }
    // The older name and the current one share one identifier, so the spelling used to make it
    // cannot be recovered.
    EXPECT_STREQ(FastPropertyName("glstate_light1_position").GetName(), "ormel_LightPosition1") << "aliases name their value";

    // Instance matrices and the instance scale are bound by name, so they are ordinary names.
    for (const char* ordinary : {"_Object2World", "ormel_Scale", "_MainTex", "_Color"})
    {
        FastPropertyName name(ordinary);
        // Ordinary identifiers stay between 0 and the vector base. This keeps them apart from the
        // built-in ranges and from -1, which stands for no name.
        EXPECT_GE(name.index, 0) << ordinary;
        EXPECT_LT((uint32_t)name.index, kBuiltinVectorIDBase) << ordinary;
        EXPECT_FALSE(name.IsBuiltin());
        // Asking for the same name again has to give the same number, because sheets and
        // parameters are matched by identifier and not by text.
        EXPECT_EQ(FastPropertyName(ordinary).index, name.index) << "one identifier a name";
        EXPECT_STREQ(name.GetName(), ordinary);
    }
    EXPECT_NE(FastPropertyName("_MainTex").index, FastPropertyName("_Color").index);
    EXPECT_EQ(FastPropertyName(nullptr).index, -1);
    // A default-made name also has no property behind it, and its text is this placeholder instead
    // of a null pointer.
    EXPECT_STREQ(FastPropertyName().GetName(), "<noninit>");
}
