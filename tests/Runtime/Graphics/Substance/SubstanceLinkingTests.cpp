// Linking: packages pushed once per prototype and again for a second material of one graph
// (whose UIDs the linker renames), inputs identified through a temporary link, copies that
// share a binary stored in the archive, failures that leave the other materials of a batch
// on one handle, the channels an output takes by its usage, and constants linked in.

#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Substance/SubstanceTestSupport.h"

namespace substance_linking
{
namespace
{
const float kGreen[4] = {0, 1, 0, 1};
const float kBlue[4] = {0, 0, 1, 1};

const std::vector<ColorGraphSpec> kThreeGraphs = {
    {"Brick", 10, {0.5f, 0.5f, 0.5f, 1}, 1}, {"Stone", 20, {0.5f, 0.5f, 0.5f, 1}, 1}, {"Slate", 30, {0.5f, 0.5f, 0.5f, 1}, 1}};

std::vector<uint8_t> Bytes(const float color[4])
{
    std::vector<uint8_t> bytes;
    for (int c = 0; c < 4; ++c)
        bytes.push_back(uint8_t(color[c] * 255.0f + 0.5f));
    return bytes;
}
} // namespace

TEST_F(SubstanceTest, APackageIsPushedOncePerPrototypeAndAgainForASecondMaterialOfOneGraph)
{
    SubstanceArchive* archive = MakeArchive(kThreeGraphs);
    ProceduralMaterial* brick = MakeColorMaterial(archive, 10, kRed, 1, "Brick");
    ProceduralMaterial* stone = MakeColorMaterial(archive, 20, kBlue, 1, "Stone");
    ComputeAll();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallPushAssembly), 1u);
    EXPECT_EQ(brick->GetLinkedData(), stone->GetLinkedData());
    EXPECT_EQ(FirstPixel(*brick->GetTextureCache()[0]), Bytes(kRed));
    EXPECT_EQ(FirstPixel(*stone->GetTextureCache()[0]), Bytes(kBlue));

    // Two of one graph: the second instance's UIDs are renamed, and its texture and inputs
    // follow them, so each shows its own colour.
    substanceKitResetTesting();
    ProceduralMaterial* first = MakeColorMaterial(archive, 10, kGreen, 1, "Brick");
    ProceduralMaterial* second = MakeColorMaterial(archive, 10, kBlue, 2, "Brick");
    ComputeAll();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallPushAssembly), 2u);
    ASSERT_NE(first->GetLinkedData(), nullptr);
    EXPECT_EQ(first->GetLinkedData(), second->GetLinkedData());
    EXPECT_EQ(first->GetLinkedData()->referenceCount, 2);
    EXPECT_NE(first->GetTextureCache()[0]->GetCurrentUID(), second->GetTextureCache()[0]->GetCurrentUID());
    EXPECT_EQ(second->GetTextureCache()[0]->GetOriginalUID(), 13u);
    EXPECT_EQ(FirstPixel(*first->GetTextureCache()[0]), Bytes(kGreen));
    EXPECT_EQ(FirstPixel(*second->GetTextureCache()[0]), Bytes(kBlue));
    EXPECT_EQ(second->GetTextureCache()[0]->GetDataWidth(), 4);
}

TEST_F(SubstanceTest, AFirstInputWithoutIdentifierIsIdentifiedThroughATemporaryLink)
{
    SubstanceArchive* archive = MakeArchive(kThreeGraphs);
    // The inputs of "Stone", the second graph, are the package's third and fourth.
    std::vector<SubstanceInput> inputs = ColorInputs(20, kBlue, 1);
    inputs[0].internalIdentifier = 0;
    inputs[0].internalIndex = 2;
    inputs[1].internalIdentifier = 0;
    inputs[1].internalIndex = 3;
    ProceduralMaterial* stone = MakeMaterial(archive, {MakeTexture(23)}, inputs, "Stone",
                                             ProceduralMaterial::kLoadAfterLoading, ProceduralMaterial::kFlagReadable);
    ComputeAll();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallLink), 2u);
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallHandleInit), 2u);
    EXPECT_EQ(stone->GetInputs()[0].internalIdentifier, 21u);
    EXPECT_EQ(stone->GetInputs()[1].internalIdentifier, 22u);
    EXPECT_EQ(FirstPixel(*stone->GetTextureCache()[0]), Bytes(kBlue));

    // A first input with an identifier links once, whatever the later ones hold.
    substanceKitResetTesting();
    inputs = ColorInputs(30, kRed, 1);
    inputs[1].internalIdentifier = 0;
    LogRecorder log;
    ProceduralMaterial* slate = MakeMaterial(archive, {MakeTexture(33)}, inputs, "Slate");
    ComputeAll();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallLink), 1u);
    EXPECT_TRUE(slate->IsBroken());
    EXPECT_EQ(log.CountContaining("Failed to pack substances (SubstanceInputDesc)"), 1);
}

TEST_F(SubstanceTest, CopiesLinkAloneOnceAndShareTheBinaryStoredInTheArchive)
{
    SubstanceArchive* archive = MakeArchive(kThreeGraphs);
    ProceduralMaterial* prototype = MakeColorMaterial(archive, 10, kRed, 1, "Brick");
    ComputeAll();
    auto copy = [&] {
        ProceduralMaterial* made = Keep(prototype->Clone());
        EXPECT_EQ(made->GetFlags() & (ProceduralMaterial::kFlagRecreateTextures |
                                      ProceduralMaterial::kFlagLinkedDataInArchive),
                  uint32_t(ProceduralMaterial::kFlagRecreateTextures | ProceduralMaterial::kFlagLinkedDataInArchive));
        // Until its first generation the copy shows its prototype's textures.
        EXPECT_EQ(made->GetTextureCache()[0], prototype->GetTextureCache()[0]);
        made->RequestGeneration();
        ProceduralTexture* texture = Keep(made->GetTextureCache()[0]);
        EXPECT_NE(texture, prototype->GetTextureCache()[0]);
        EXPECT_EQ(texture->GetMaterial(), made);
        EXPECT_NE(texture->GetDeviceFlags() & ProceduralTexture::kRebindMaterialProperties, 0u);
        ComputeAll();
        EXPECT_EQ(FirstPixel(*texture), Bytes(kRed));
        EXPECT_EQ(texture->GetDeviceFlags() & ProceduralTexture::kRebindMaterialProperties, 0u);
        return made;
    };
    const uint32_t links = substanceKitCallCount(kSubstanceCallLink);
    ProceduralMaterial* firstCopy = copy();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallLink), links + 1);
    ASSERT_TRUE(archive->HasLinkedData("Brick"));
    EXPECT_EQ(firstCopy->GetLinkedData()->data, archive->GetLinkedData("Brick"));

    ProceduralMaterial* secondCopy = copy();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallLink), links + 1);
    EXPECT_EQ(secondCopy->GetLinkedData()->data, archive->GetLinkedData("Brick"));
    EXPECT_NE(secondCopy->GetLinkedData(), firstCopy->GetLinkedData());
}

TEST_F(SubstanceTest, ASelectionFailingForOneMaterialLeavesTheOthersOnOneHandle)
{
    SubstanceArchive* archive = MakeArchive(kThreeGraphs);
    ProceduralMaterial* brick = MakeColorMaterial(archive, 10, kRed, 1, "Brick");
    ProceduralMaterial* stone = MakeColorMaterial(archive, 20, kGreen, 1, "Stone");
    ProceduralMaterial* slate = MakeColorMaterial(archive, 30, kBlue, 1, "Slate");
    // Selections run from the last material to the first: the second one's is the second call.
    substanceKitInjectError(kSubstanceCallSelectOutput, 1, 42);
    LogRecorder log;
    ComputeAll();
    EXPECT_TRUE(stone->IsBroken());
    EXPECT_EQ(log.CountContaining("Failed to pack substance (Substance_Linker_Select_Select, 42)"), 1);
    ASSERT_NE(brick->GetLinkedData(), nullptr);
    EXPECT_EQ(brick->GetLinkedData(), slate->GetLinkedData());
    EXPECT_EQ(brick->GetLinkedData()->referenceCount, 2);
    EXPECT_EQ(FirstPixel(*brick->GetTextureCache()[0]), Bytes(kRed));
    EXPECT_EQ(FirstPixel(*slate->GetTextureCache()[0]), Bytes(kBlue));
    EXPECT_EQ(stone->GetTextureCache()[0]->GetState(), ProceduralTexture::kStatePlaceholder);
}

TEST_F(SubstanceTest, AnOutputTakesItsChannelsAsItsUsageAsks)
{
    const float color[4] = {0.2f, 0.3f, 0.4f, 0.5f};
    SubstanceArchive* archive = MakeArchive(kThreeGraphs);
    struct Case
    {
        const char* what;
        int usage;
        bool grayscaleAlpha;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {"plain, alpha from red", 0, true, {51, 77, 102, 51}},
        {"plain, alpha from alpha", 0, false, {51, 77, 102, 128}},
        {"normal map: green inverted", 4, true, {51, 179, 102, 128}},
        {"usage 3: inverted green everywhere, alpha from red", 3, true, {179, 179, 179, 51}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        ProceduralTexture* texture = MakeTexture(13);
        texture->SetLightmapFormat(item.usage);
        texture->SetAlphaSourceIsGrayscale(item.grayscaleAlpha);
        ProceduralMaterial* material = MakeMaterial(archive, {texture}, ColorInputs(10, color, 1), "Brick",
                                                    ProceduralMaterial::kLoadAfterLoading,
                                                    ProceduralMaterial::kFlagReadable);
        ComputeAll();
        EXPECT_EQ(FirstPixel(*material->GetTextureCache()[0]), item.pixel);
    }
}

TEST_F(SubstanceTest, AFailedLinkLeavesNoPushedStateForTheNext)
{
    SubstanceArchive* archive = MakeArchive(kThreeGraphs);
    // An output the graph does not have: the package is pushed, then the output is refused.
    ProceduralTexture* wrong = MakeTexture(99);
    LogRecorder log;
    ProceduralMaterial* broken =
        MakeMaterial(archive, {wrong}, ColorInputs(10, kRed, 1), "Brick", ProceduralMaterial::kLoadAfterLoading);
    ComputeAll();
    EXPECT_TRUE(broken->IsBroken());
    EXPECT_EQ(log.CountContaining("Failed to pack substance (ShuffleOutputs, 4)"), 1);
    EXPECT_FALSE(archive->m_Pushed);
    EXPECT_TRUE(archive->m_PushedPrototypes.empty());

    ProceduralMaterial* stone = MakeColorMaterial(archive, 20, kGreen, 1, "Stone");
    ComputeAll();
    EXPECT_FALSE(stone->IsBroken());
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallPushAssembly), 2u);
    EXPECT_EQ(FirstPixel(*stone->GetTextureCache()[0]), Bytes(kGreen));
}

TEST_F(SubstanceTest, SizeAndSeedLinkedAsConstantsAreLinkedAgainWhenTheyChange)
{
    SubstanceArchive* archive = MakeArchive(kThreeGraphs);
    ProceduralMaterial* material =
        MakeColorMaterial(archive, 10, kRed, 1, "Brick", ProceduralMaterial::kLoadAfterLoading,
                          ProceduralMaterial::kFlagReadable | ProceduralMaterial::kFlagConstantSizeAndSeed);
    ComputeAll();
    ASSERT_FALSE(material->IsBroken());
    ProceduralTexture* texture = material->GetTextureCache()[0];
    EXPECT_EQ(texture->GetDataWidth(), 2);
    // The size is no input of the linked result any more.
    EXPECT_EQ(material->FindInput("$outputsize")->internalIndex, 0xFFFFFFFFu);
    EXPECT_EQ(material->FindInput("color")->internalIndex, 0u);

    const uint32_t links = substanceKitCallCount(kSubstanceCallLink);
    SubstanceValue size;
    size.scalar[0] = size.scalar[1] = 3;
    material->SetInputValue("$outputsize", size);
    System().QueueComputation(material);
    ComputeAll();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallLink), links + 1);
    EXPECT_FALSE(material->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed));
    EXPECT_EQ(material->FindInput("$outputsize")->internalIndex, 0u);
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(FirstPixel(*texture), Bytes(kRed));
}

} // namespace substance_linking
