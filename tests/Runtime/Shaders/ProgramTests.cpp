// GPU programs with their keyword variants on the recording device: the choice of variant
// and its cache, which variants a device keeps, shadow variants and vertex channels, what a
// variant takes from the device's compiler, and destruction through the device.

#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "tests/Runtime/Shaders/ProgramTestSupport.h"

using Glintmark::Program;
using Glintmark::SubProgram;

// A variant gains 1 for a keyword it shares with the request and loses 16 for one the request
// lacks, so an extra keyword outweighs several matches. For the request A B, the variant A B C
// scores 2 - 16 = -14 and the variant A scores 1, so A is chosen. Equal scores go to the variant
// added first.
TEST_F(ProgramTest, TheBestVariantHasTheRequestedKeywordsAndNoOthersTheFirstWinningTies)
{
    struct Case
    {
        const char* what;
        std::vector<ShaderKeywordSet> variants;
        ShaderKeywordSet request;
        int chosen;
        bool everyKeyword = false;
    };
    const Case cases[] = {
        {"a requested keyword scores 1 against 0", {Keywords({}), Keywords({"LIGHTMAP_ON"})},
         Keywords({"LIGHTMAP_ON", "SHADOWS_OFF"}), 1},
        {"an unrequested keyword costs 16", {Keywords({}), Keywords({"LIGHTMAP_ON"})}, Keywords({}), 0},
        {"-16 and -16: the first", {Keywords({"A"}), Keywords({"B"})}, Keywords({}), 0},
        {"2 and 2: the first", {Keywords({"A", "B"}), Keywords({"A", "C"})}, Keywords({"A", "B", "C"}), 0},
        {"fewer keywords over an extra one", {Keywords({"A", "B", "C"}), Keywords({"A"})}, Keywords({"A", "B"}), 1},
        {"the most requested keywords", {Keywords({"A"}), Keywords({"A", "B"}), Keywords({"B"})},
         Keywords({"A", "B"}), 1},
        {"every keyword requested", {Keywords({"A"}), Keywords({"A", "B"})}, ShaderKeywordSet(), 1, true},
    };
    for (const Case& c : cases)
    {
        ProgramPtr program = MakeProgram((int)c.variants.size());
        for (ShaderKeywordSet mask : c.variants)
            program->AddVariant(new SubProgram(kVariantText, nullptr), mask);
        ASSERT_EQ(program->GetVariantCount(), (int)c.variants.size()) << c.what;
        ShaderKeywordSet request = c.request;
        if (c.everyKeyword)
            request.SetMask(~uint64_t(0));

        // Both routes to a choice, the search itself and the lookup with its cache, must give the
        // same object, compared by address since the variants share one text.
        EXPECT_EQ(program->FindBestVariant(request), program->GetVariantAt(c.chosen)) << c.what;
        EXPECT_EQ(program->GetVariant(request), program->GetVariantAt(c.chosen)) << c.what;
    }
}

TEST_F(ProgramTest, AProgramWithoutVariantsAnswersNoneAndIsUsableOnlyWithAFixedProgram)
{
    // With no variants and no fixed value the answer is null before anything is scored, so the
    // count stays 0.
    ProgramPtr none = MakeProgram(0);
    EXPECT_EQ(none->GetVariant(Keywords({"LIGHTMAP_ON"})), nullptr);
    EXPECT_FALSE(none->IsUsable());
    EXPECT_EQ(none->GetScoringCount(), 0u) << "nothing to choose from";

    ProgramPtr fixed = MakeProgram(0);
    // A fixed value makes the program usable without giving it a variant, so GetVariant still
    // answers null, but now by way of the scoring and the cache.
    fixed->SetFixedValue(3);
    EXPECT_TRUE(fixed->IsUsable());
    EXPECT_EQ(fixed->GetVariant(Keywords({"LIGHTMAP_ON"})), nullptr);
    EXPECT_EQ(fixed->GetVariant(Keywords({"LIGHTMAP_ON"})), nullptr);
    // Two requests, one scoring: the stored null must count as a hit, not be mistaken for a
    // missing entry.
    EXPECT_EQ(fixed->GetScoringCount(), 1u) << "the none answer is cached too";
    EXPECT_EQ(fixed->GetCache().GetEntryCount(), 1u);
}

TEST_F(ProgramTest, ChoicesAreCachedByTheExactRequest)
{
    ProgramPtr program = MakeProgramWith({Keywords({}), Keywords({"LIGHTMAP_ON"})});
    const ShaderKeywordSet lightmap = Keywords({"LIGHTMAP_ON"});
    SubProgram* first = program->GetVariant(lightmap);
    EXPECT_EQ(first, program->GetVariantAt(1));
    EXPECT_EQ(program->GetVariant(lightmap), first);
    EXPECT_EQ(program->GetScoringCount(), 1u) << "the repeated request is not scored again";

    // Keywords no variant uses: two entries that hold the same choice.
    EXPECT_EQ(program->GetVariant(Keywords({"LIGHTMAP_ON", "SHADOWS_OFF"})), first);
    // The key is the whole requested set, not the part of it that variants use, so LIGHTMAP_ON
    // alone and LIGHTMAP_ON with SHADOWS_OFF take an entry each.
    EXPECT_EQ(program->GetCache().GetEntryCount(), 2u);
    EXPECT_EQ(program->GetScoringCount(), 2u);

    // Every bit set is the cache's empty key: scored each time, never stored, never a hit.
    ShaderKeywordSet all;
    all.SetMask(~uint64_t(0));
    EXPECT_EQ(program->GetVariant(all), program->GetVariantAt(1));
    EXPECT_EQ(program->GetVariant(all), program->GetVariantAt(1));
    EXPECT_EQ(program->GetScoringCount(), 4u);
    EXPECT_EQ(program->GetCache().GetEntryCount(), 2u);

    // Alternating requests each get their own choice; the cached one is not scored again.
    EXPECT_EQ(program->GetVariant(Keywords({})), program->GetVariantAt(0));
    EXPECT_EQ(program->GetVariant(lightmap), first);
    EXPECT_EQ(program->GetVariant(Keywords({})), program->GetVariantAt(0));
    // One more than before: the empty set is an ordinary key, scored on its first request and
    // found on its second, and the lightmap request was stored at the start of the test.
    EXPECT_EQ(program->GetScoringCount(), 5u);
}

// One variant without keywords answers each request here, so the choice stays the same and the
// number of distinct requests alone drives the cache's growth.
TEST_F(ProgramTest, TheCacheStartsAt32BucketsAndDoublesWhenHalfFull)
{
    ProgramPtr program = MakeProgramWith({Keywords({})});
    EXPECT_EQ(program->GetCache().GetBucketCount(), 32u);
    std::vector<size_t> bucketsAfter;
    for (uint64_t mask = 1; mask <= 40; ++mask)
    {
        ShaderKeywordSet request;
        // Shifting 1 to 40 by 20 bits gives forty distinct keys that are neither the empty set nor
        // the full mask.
        request.SetMask(mask << 20);
        ASSERT_EQ(program->GetVariant(request), program->GetVariantAt(0));
        bucketsAfter.push_back(program->GetCache().GetBucketCount());
    }
    EXPECT_EQ(bucketsAfter[14], 32u) << "15 entries";
    EXPECT_EQ(bucketsAfter[15], 64u) << "16 entries: half of 32";
    EXPECT_EQ(bucketsAfter[30], 64u) << "31 entries";
    EXPECT_EQ(bucketsAfter[31], 128u) << "32 entries: half of 64";
    EXPECT_EQ(program->GetCache().GetEntryCount(), 40u);

    // Every entry survives the growth.
    const uint32_t scored = program->GetScoringCount();
    for (uint64_t mask = 1; mask <= 40; ++mask)
    {
        ShaderKeywordSet request;
        request.SetMask(mask << 20);
        program->GetVariant(request);
    }
    // A request whose entry was lost while the buckets doubled would be scored again and raise
    // this count.
    EXPECT_EQ(program->GetScoringCount(), scored);
}

TEST_F(ProgramTest, AnUnsupportedVariantIsRefusedOnOpenGLES2AndKeptOnKind4)
{
    for (GfxRendererKind kind : {kGfxRendererOpenGLES20, kGfxRendererNone})
    {
        UseDevice(kind);
        // Has to come before the variant is constructed, because its GPU program is made in the
        // SubProgram constructor.
        m_Device->SetProgramsSupported(false);
        // Lives inside the loop so that its release reaches the device that made the variant; the
        // next UseDevice destroys that device.
        ProgramPtr program = MakeProgram(2);
        program->AddVariant(new SubProgram(kVariantText, nullptr), Keywords({}));
        EXPECT_TRUE(program->WasVariantOffered());
        if (kind == kGfxRendererOpenGLES20)
        {
            ASSERT_EQ(m_Device->GetCalls().Count("GpuProgram::Create"), 1);
            EXPECT_EQ(program->GetVariantCount(), 0);
            EXPECT_TRUE(program->WasVariantRejected());
            EXPECT_FALSE(program->IsUsable());
            EXPECT_EQ(m_Device->GetCalls().Count("DestroyGpuProgram"), 1) << "the refused variant is destroyed";
            program->SetFixedValue(2);
            EXPECT_FALSE(program->IsUsable()) << "a refusal is not undone by a fixed program";
        }
        else
        {
            EXPECT_EQ(program->GetVariantCount(), 1) << "kind 4 keeps a variant even without a GPU program";
            EXPECT_EQ(program->GetVariantAt(0)->GetGpuProgram(), nullptr);
            EXPECT_FALSE(program->WasVariantRejected());
            EXPECT_TRUE(program->IsUsable());
        }
    }
}

TEST_F(ProgramTest, ShadowVariantsAndVertexChannelsComeFromTheVariants)
{
    VertexChannelMap positions;
    // Bind takes the source channel and then the slot it feeds; the source mask records the
    // channel, not the slot.
    positions.Bind(kShaderChannelVertex, 1);
    VertexChannelMap normalsAndUV;
    normalsAndUV.Bind(kShaderChannelNormal, 3);
    normalsAndUV.Bind(kShaderChannelTexCoord0, 5);

    ProgramPtr program = MakeProgram(2);
    // The device reports this map with the programs it makes from now on, so it is set before the
    // variant is constructed.
    m_Device->channels = positions;
    program->AddVariant(new SubProgram(kVariantText, nullptr), Keywords({"LIGHTMAP_ON"}));
    program->UpdateShadowVariantsFlag();
    EXPECT_FALSE(program->HasShadowVariants());
    m_Device->channels = normalsAndUV;
    program->AddVariant(new SubProgram(kVariantText, nullptr), Keywords({"POINT", "SHADOWS_CUBE"}));
    program->UpdateShadowVariantsFlag();
    EXPECT_TRUE(program->HasShadowVariants());

    // The program answers with the union of its variants' masks, so a channel read by one variant
    // alone is still included. The slots 1, 3 and 5 leave no trace in it.
    EXPECT_EQ(program->GetVertexChannels(), (int)(positions.sourceMask | normalsAndUV.sourceMask));
    EXPECT_EQ(program->GetVertexChannels(),
              (1 << kShaderChannelVertex) | (1 << kShaderChannelNormal) | (1 << kShaderChannelTexCoord0));
}

TEST_F(ProgramTest, AVariantTakesItsProgramChannelsAndParameterListsFromTheDevice)
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelColor, 2);
    m_Device->channels = channels;
    SubProgram variant(kVariantText, nullptr);
    ASSERT_NE(variant.GetGpuProgram(), nullptr);
    EXPECT_TRUE(variant.IsSupported());
    EXPECT_EQ(static_cast<RecordingGpuProgram*>(variant.GetGpuProgram())->GetSourceText(), "void main() {}");
    EXPECT_EQ(variant.GetChannels().sourceMask, channels.sourceMask);
    EXPECT_EQ(variant.GetChannels().sources[2], kShaderChannelColor);
    // GLSL programs keep a parameter list per fog mode.
    EXPECT_TRUE(variant.HasSeparateFogParams());
    // Lists are compared by address: these fog modes must have storage of their own, since filling
    // one must not change another. The unknown mode has none and shares the list of disabled fog.
    EXPECT_NE(&variant.GetParams(kFogLinear), &variant.GetParams(kFogDisabled));
    EXPECT_NE(&variant.GetParams(kFogExp2), &variant.GetParams(kFogExp));
    EXPECT_EQ(&variant.GetParams(kFogUnknown), &variant.GetParams(kFogDisabled));

    UseDevice(kGfxRendererMetal);
    SubProgram metal("metal_vs vertex", nullptr);
    ASSERT_NE(metal.GetGpuProgram(), nullptr);
    EXPECT_FALSE(metal.HasSeparateFogParams());
    // Without separate fog lists a request for a fog mode falls back to the list used for disabled
    // fog.
    EXPECT_EQ(&metal.GetParams(kFogExp2), &metal.GetParams(kFogDisabled));

    // A text the Metal device does not take leaves the variant without a GPU program; it is still
    // constructed and reports itself unsupported.
    SubProgram refused("!!GLESfor another renderer", nullptr);
    EXPECT_EQ(refused.GetGpuProgram(), nullptr);
    EXPECT_FALSE(refused.IsSupported());
}

TEST_F(ProgramTest, CompilerMessagesJoinTheErrorsAlreadyListed)
{
    ShaderErrors errors;
    errors.AddError("Parse error: syntax error", 4, false);
    m_Device->messages = {{"undeclared identifier 'uv'", 12}, {"implicit truncation", -1}};
    SubProgram first(kVariantText, &errors);
    m_Device->messages = {{"too many varyings", 3}};
    SubProgram second(kVariantText, &errors);
    m_Device->messages.clear();
    SubProgram quiet(kVariantText, &errors);

    std::vector<std::pair<std::string, int>> listed;
    for (const ShaderError& error : errors.GetErrors())
        listed.emplace_back(error.message.c_str(), error.line);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{{"implicit truncation", -1},
                                                                 {"too many varyings", 3},
                                                                 {"Parse error: syntax error", 4},
                                                                 {"undeclared identifier 'uv'", 12}}));
    EXPECT_TRUE(errors.HasErrors());
}

TEST_F(ProgramTest, TheLastReleaseHandsEveryVariantToTheDevice)
{
    ProgramPtr program = MakeProgramWith({Keywords({}), Keywords({"A"})});
    // Addresses are noted while the variants live and later compared as plain pointers; after the
    // last release they must not be followed.
    std::vector<const void*> variants = {program->GetVariantAt(0), program->GetVariantAt(1)};
    std::vector<const void*> gpuPrograms = {program->GetVariantAt(0)->GetGpuProgram(),
                                            program->GetVariantAt(1)->GetGpuProgram()};
    // The count goes from 1 to 2 and back to 1, which must destroy nothing.
    program->AddRef();
    program->Release();
    EXPECT_EQ(m_Device->GetCalls().Count("DestroySubProgram"), 0);

    program.reset();
    std::vector<GfxCall> destroyed = m_Device->GetCalls().Calls("DestroySubProgram");
    ASSERT_EQ(destroyed.size(), 2u);
    // Variants are handed over in the order they were added.
    EXPECT_EQ(destroyed[0].Pointer(0), variants[0]);
    EXPECT_EQ(destroyed[1].Pointer(0), variants[1]);
    std::vector<GfxCall> gpu = m_Device->GetCalls().Calls("DestroyGpuProgram");
    ASSERT_EQ(gpu.size(), 2u) << "the device destroyed each variant with its GPU program";
    EXPECT_EQ(gpu[0].Pointer(0), gpuPrograms[0]);
    EXPECT_EQ(gpu[1].Pointer(0), gpuPrograms[1]);
}
