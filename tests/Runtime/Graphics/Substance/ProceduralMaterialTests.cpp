// Procedural materials: input values as their kind and bounds allow, missing references that
// break a material before it reaches the kit, the stored form, image inputs handed to the
// kit, and the reload of every material.

#include "Runtime/Graphics/Image/ImageDescription.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Substance/SubstanceTestSupport.h"

namespace
{
// Fills only what the number tests vary; type and value keep their defaults, so a caller wanting
// an enumeration or a texture input sets type afterwards. The bounds 0 to 1 are always stored, but
// the cases below show them applied only to inputs flagged kSubstanceInputClamped.
SubstanceInput NumberInput(const char* name, int32_t internalType, uint32_t flags, float minimum = 0.0f,
                           float maximum = 1.0f)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.flags = flags;
    input.minimum = minimum;
    input.maximum = maximum;
    return input;
}
} // namespace

// Each case goes through ApplyInputValue on one shared material and is read back through
// FindInput. The comparison is exact, so an unrounded 0.3 must come back bit for bit.
TEST_F(SubstanceTest, InputValuesAreRoundedAndClampedAsTheirKindAsks)
{
    SubstanceInput enumeration = NumberInput("mode", 4, 0);
    enumeration.type = kSubstanceKindEnumeration;
    // The gaps between 2, 5 and 9 matter: they allow a given value that is not in the list.
    for (int value : {2, 5, 9})
        enumeration.enumValues.push_back({value, "item"});
    ProceduralMaterial* material = MakeMaterial(
        nullptr, {},
        {NumberInput("float", 0, kSubstanceInputClamped), NumberInput("int", 4, kSubstanceInputClamped),
         NumberInput("free", 4, 0), enumeration},
        "Numbers", ProceduralMaterial::kLoadAfterLoading, 0, false);
    // The unclamped "free" results match adding one half and dropping the fraction: 1.5 gives 2.0,
    // so 2, and -1.7 gives -1.2, so -1. The clamped "int" turns 1.7 into 1, its maximum. For
    // "mode", 4 is not listed and is stored as 2 although 5 is nearer, while the listed 5 stays.
    struct Case
    {
        const char* input;
        float given;
        float stored;
    } cases[] = {{"float", 1.7f, 1.0f}, {"float", -0.2f, 0.0f}, {"float", 0.3f, 0.3f}, {"int", 1.7f, 1.0f},
                 {"int", 0.4f, 0.0f},   {"free", 1.5f, 2.0f},   {"free", -1.7f, -1.0f}, {"mode", 4.0f, 2.0f},
                 {"mode", 5.0f, 5.0f}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(std::string(item.input) + " " + std::to_string(item.given));
        SubstanceValue value;
        value.scalar[0] = item.given;
        material->ApplyInputValue(item.input, value);
        EXPECT_EQ(material->FindInput(item.input)->value.scalar[0], item.stored);
    }
}

// Setting an equal texture pointer must not be taken as "nothing to do": the input is still
// flagged as changed, and that flag has consequences for the material's cache.
TEST_F(SubstanceTest, ATextureInputSetToItsOwnTextureIsStillChanged)
{
    Texture2D* photo = Keep(static_cast<Texture2D*>(CreateTextureObjectOfClass(kClassTexture2D, kMemTexture)));
    SubstanceInput image = NumberInput("photo", kSubstanceImageType, 0);
    image.type = kSubstanceKindTexture;
    // The input already holds the texture before the material is made, so the later
    // ApplyInputValue call brings no new pointer.
    image.value.texture = photo;
    ProceduralMaterial* material =
        MakeMaterial(nullptr, {}, {image}, "Photo", ProceduralMaterial::kLoadWhileLoadingCached, 0, false);
    SubstanceValue same;
    same.texture = photo;
    material->ApplyInputValue("photo", same);
    EXPECT_NE(material->FindInput("photo")->flags & kSubstanceInputChanged, 0u);
    // A changed input of a cached material turns its output cache off.
    EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagCacheOff));
}

// Two materials are broken as soon as they are made; a third, loading stored images, breaks only
// during ComputeAll. The kit's call counts show that none of them was pushed or started.
TEST_F(SubstanceTest, MaterialsMissingWhatTheyNeedAreBrokenAndNeverReachTheKit)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0.5f, 0.5f, 0.5f, 1}, 1}});
    // No textures.
    ProceduralMaterial* bare = MakeMaterial(archive, {}, ColorInputs(10, kGrey, 1), "Tile");
    EXPECT_TRUE(bare->IsBroken());
    // No archive, loaded to compute.
    ProceduralMaterial* orphan = MakeColorMaterial(nullptr, 10, kGrey, 1, "Tile");
    EXPECT_TRUE(orphan->IsBroken());
    ComputeAll();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallPushAssembly), 0u);
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallStart), 0u);

    // Behaviour 3 does without its archive until it is linked, and keeps its stored image.
    ProceduralTexture* texture = MakeTexture(13);
    // Sixteen bytes are exactly one 2 x 2 image at four bytes per pixel, matching the description
    // passed to SetBakedData.
    const uint8_t stored[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    texture->SetBakedData(stored, sizeof(stored), {2, 2, 1, kTexFormatRGBA32});
    texture->AfterLoad(kAfterLoadFromDisk);
    ASSERT_EQ(texture->GetState(), ProceduralTexture::kStateStoredImage);
    ProceduralMaterial* stand = MakeMaterial(nullptr, {texture}, ColorInputs(10, kGrey, 1), "Tile",
                                             ProceduralMaterial::kLoadStoredImages);
    EXPECT_FALSE(stand->IsBroken());
    // Cleared here so that the counts below cover only what ComputeAll does, not the upload or
    // deletion calls of the setup.
    Calls().Clear();
    ComputeAll();
    EXPECT_TRUE(stand->IsBroken());
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateStoredImage);
    // The sum is zero only if neither call was made: the stored image is neither replaced nor
    // removed when its material breaks.
    EXPECT_EQ(Calls().Count("UploadTexture2D") + Calls().Count("DeleteTexture"), 0);
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallStart), 0u);
}

TEST_F(SubstanceTest, TheStoredFormClearsRunTimeFlagsAsksForEveryValueAndNamesThePrototype)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0.5f, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* written = MakeColorMaterial(archive, 10, kGrey, 1, "Marble");
    // With the prototype name empty, the write has to fill it from the material's own name, which
    // is checked on the written object and again on the one read.
    written->SetPrototypeName("");
    written->SetFlag(ProceduralMaterial::kFlagNotKept | ProceduralMaterial::kFlagCacheOff |
                     ProceduralMaterial::kFlagAnimated);
    // Announce is set and Push is not, so finding Push without Announce after reading shows the
    // request was replaced, while Clamped passes through.
    written->GetInputs()[1].flags = kSubstanceInputAnnounce | kSubstanceInputClamped;
    written->GetHash().bytes[3] = 7;
    ByteBuffer bytes = WriteStream(*written);
    // The write stores the flags as they were and clears the run-time one afterwards.
    EXPECT_FALSE(written->HasFlag(ProceduralMaterial::kFlagCacheOff));
    EXPECT_EQ(written->GetPrototypeName(), "Marble");

    // Made with another name and no archive, inputs or textures, so what is checked below must
    // have come from the stream.
    ProceduralMaterial* read = MakeMaterial(nullptr, {}, {}, "Other", 0, 0, false);
    bool outOfBounds = false;
    // Consuming exactly the written size shows that reading and writing agree on the layout; a
    // field handled on one side only would shift everything after it.
    EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(read->GetFlags(), uint32_t(ProceduralMaterial::kFlagAnimated | ProceduralMaterial::kFlagReadable));
    EXPECT_EQ(read->GetPrototypeName(), "Marble");
    ASSERT_EQ(read->GetInputs().size(), 2u);
    EXPECT_EQ(read->GetInputs()[1].flags, uint32_t(kSubstanceInputPush | kSubstanceInputClamped));
    EXPECT_EQ(read->GetInputs()[1].value.scalar[0], 0.5f);
    EXPECT_EQ(read->GetHash().bytes[3], 7);
    EXPECT_EQ(read->GetArchiveReference(), archive->GetInstanceID());
    EXPECT_EQ(read->GetTextureReferences().size(), 1u);
}

// One record is followed through three requests: a supported wide format, two refusals, and an
// input that has lost its texture.
TEST_F(SubstanceTest, AnImageInputIsPreparedInTheFormatTheKitAsksFor)
{
    Texture2D* photo = Keep(static_cast<Texture2D*>(CreateTextureObjectOfClass(kClassTexture2D, kMemTexture)));
    ASSERT_TRUE(photo->InitTexture(8, 8, kTexFormatRGB24, 0, 1));
    photo->SetIsReadable(true);
    uint8_t* pixels = photo->GetRawImageData();
    // The 192 bytes count from 0 to 191 without wrapping, so every byte identifies its row and
    // column. The first expected wide value comes from the start of row 7: byte 7 * 24 = 168,
    // widened to 168 * 257 = 43176.
    for (int i = 0; i < 8 * 8 * 3; ++i)
        pixels[i] = uint8_t(i);
    SubstanceInput image = NumberInput("photo", kSubstanceImageType, 0);
    image.type = kSubstanceKindTexture;
    // ApplyTextureInput finds the input by this index, so 3 succeeds below and 4 matches nothing.
    image.internalIndex = 3;
    image.value.texture = photo;
    ProceduralMaterial* material = MakeMaterial(nullptr, {MakeTexture(1)}, {image}, "Photo",
                                                ProceduralMaterial::kLoadStoredImages, 0, true);
    ASSERT_EQ(material->GetTextureInputs().size(), 1u);
    // Held by reference through all later calls, so the checks see the record as each request
    // leaves it.
    TextureInputRecord& record = material->GetTextureInputs()[0];

    SubstanceInputImage request{};
    request.requestedWidth = 8;
    request.requestedHeight = 8;
    request.requestedFormat = 24;
    request.requestedMipCount = 1;
    material->ApplyTextureInput(3, request);
    ASSERT_NE(record.wideBuffer, nullptr);
    EXPECT_EQ(record.kitRecord->pixels, record.wideBuffer);
    EXPECT_EQ(record.kitRecord->width, 8);
    EXPECT_EQ(record.kitRecord->height, 8);
    EXPECT_EQ(record.kitRecord->format, 24);
    // 192 values of 16 bits, the rows mirrored: the kit's first row is the texture's last.
    for (int row = 0; row < 8; ++row)
        for (int i = 0; i < 24; ++i)
            ASSERT_EQ(record.wideBuffer[row * 24 + i], uint16_t(((7 - row) * 24 + i) * 257)) << row << " " << i;

    LogRecorder log;
    // Two different failures in a fixed order: a known index with an unsupported format, then an
    // unknown index. The messages are compared by position.
    request.requestedFormat = 3;
    material->ApplyTextureInput(3, request);
    material->ApplyTextureInput(4, request);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.GetMessages()[0].text, "Failed to push Substance texture input : unsupported format");
    EXPECT_EQ(log.GetMessages()[1].text, "Failed to push Substance texture input");
    EXPECT_EQ(log.GetMessages()[1].instanceID, material->GetInstanceID());

    // Without a texture the image is transparent black.
    material->FindInput("photo")->value.texture = nullptr;
    // Changing the input's value is not enough on its own here; the references are resolved again
    // before the next request is made.
    material->ResolveReferences(false);
    request.requestedFormat = 0;
    material->ApplyTextureInput(3, request);
    // This format is served from the record's byte image instead of the wide buffer, so the kit's
    // pointer must have moved to it.
    EXPECT_EQ(record.kitRecord->pixels, record.image->pixels);
    for (int i = 0; i < 8 * 8 * 4; ++i)
        ASSERT_EQ(record.image->pixels[i], 0);
}

TEST_F(SubstanceTest, ReloadingAllMaterialsWaitsOnlyWhenThereAreMaterials)
{
    // Must come before any material is made in this test, since it checks that an empty set causes
    // no wait.
    ProceduralMaterial::ReloadAll(true, true);
    EXPECT_EQ(System().GetWaitCount(), 0u);

    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0.5f, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kGrey, 1, "Tile");
    ComputeAll();
    ProceduralTexture* texture = material->GetTextureCache()[0];
    // The first computation has already uploaded the image; without clearing, that upload would be
    // counted with the reload's.
    Calls().Clear();
    // The count is compared with this starting value because ComputeAll may already have waited.
    const uint32_t waits = System().GetWaitCount();
    ProceduralMaterial::ReloadAll(true, true);
    EXPECT_EQ(System().GetWaitCount(), waits + 2);
    // The generated image is computed again and uploaded anew.
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateGenerated);
    std::vector<GfxCall> uploads = Calls().Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Int(kUploadFlags), 1);
    // A half-intensity channel is 0.5 * 255 = 127.5, stored as 128; full alpha is 255.
    EXPECT_EQ(FirstPixel(*texture), (std::vector<uint8_t>{128, 128, 128, 255}));
}
