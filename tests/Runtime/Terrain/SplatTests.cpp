// Splat maps: missing alpha maps made on loading, the weights read from the alpha maps (with
// their size checks), the base map blended from the splat textures' chosen mip levels, and the
// pass and base map materials drawn with them.

#include <gtest/gtest.h>

#include <cfloat>
#include <thread>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"


// Helpers that build the inputs by hand: one-colour textures, a flat terrain asset that uses them
// as splats, and a reader for the level 0 pixels the results land in.
class SplatTest : public TerrainDeviceTest
{
protected:
    // Writes the texel's four bytes as they stand, so their order is that of the format, and the
    // format must take 4 bytes a texel. For kTexFormatARGB32 the first byte would be alpha.
    Texture2D* MakeTexture(int width, int height, TextureFormat format, const uint8_t (&texel)[4])
    {
        auto* texture = Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(width, height, format, Texture2D::kMipmapMask, 1));
        uint8_t* pixels = texture->GetRawImageData();
        // Level 0 alone is filled here. The smaller levels come from RebuildMipMap, so a test that
        // wants a level to differ must write to it after this returns.
        for (size_t i = 0; i < (size_t)width * height; ++i)
            std::copy(texel, texel + 4, pixels + 4 * i);
        texture->RebuildMipMap();
        return texture;
    }
    // An asset 1000 units wide with splats of the textures and alpha maps of the resolution.
    TerrainData* MakeSplatted(const std::vector<Texture2D*>& textures, int alphamapResolution, int baseMapResolution)
    {
        TerrainData* data = MakeTerrainData(0, [](int, int) { return (int16_t)0; }, Vector3f(62.5f, 600.0f, 62.5f));
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.SetAlphamapResolution(alphamapResolution);
        splats.SetBaseMapResolution(baseMapResolution);
        for (Texture2D* texture : textures)
        {
            // The tile size and offset stay at the prototype's defaults. The mip level test counts
            // on that default being 15, so its numbers change with it.
            SplatPrototype splat;
            splat.texture = PPtr<Texture2D>(texture);
            splats.GetSplatPrototypes().push_back(splat);
        }
        return data;
    }
    // Reads level 0 of a 4-byte format whose rows follow each other without padding; x and y are
    // not checked against the size. The bytes come back in the format's own order.
    static std::vector<uint8_t> Pixel(Texture2D& texture, int x, int y)
    {
        const uint8_t* pixel = texture.GetRawImageData() + ((size_t)y * texture.GetDataWidth() + x) * 4;
        return std::vector<uint8_t>(pixel, pixel + 4);
    }
};

TEST_F(SplatTest, LoadingMakesTheMissingAlphaMapsTheFirstFullyOnTheFirstSplat)
{
    const uint8_t grey[4] = {128, 128, 128, 255};
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32, grey);
    // Five splats at four to a map need a second map, of which one channel is used.
    TerrainData* data = MakeSplatted({texture, texture, texture, texture, texture}, 8, 8);
    SplatDatabase& splats = data->GetSplatDatabase();
    // With the threaded bit set the call leaves the alpha map list alone, which is why the same
    // object can be loaded again below without it.
    splats.AfterLoad(kAfterLoadFromDisk | kAfterLoadThreaded);
    EXPECT_TRUE(splats.GetAlphaTextures().empty()) << "mode bit 2: nothing";

    splats.AfterLoad(kAfterLoadFromDisk);
    ASSERT_EQ(splats.GetAlphaTextures().size(), 2u) << "the short list is grown to a map per four splats";
    for (int i = 0; i < 2; ++i)
    {
        Texture2D* map = splats.GetAlphaTexture(i);
        ASSERT_NE(map, nullptr);
        EXPECT_STREQ(map->GetName(), "SplatAlpha 2");
        EXPECT_EQ(map->GetDataWidth(), 8);
        EXPECT_EQ(map->GetTextureFormat(), kTexFormatARGB32);
        EXPECT_TRUE(map->HasMipMap());
        // Alpha first: (1, 0, 0, 0) is bytes 0, 255, 0, 0.
        EXPECT_EQ(Pixel(*map, 7, 3), i == 0 ? (std::vector<uint8_t>{0, 255, 0, 0}) : std::vector<uint8_t>(4, 0));
    }
    EXPECT_TRUE(splats.IsBaseMapDirty());
    std::vector<uint8_t> weights;
    splats.GetAlphamaps(weights);
    ASSERT_EQ(weights.size(), 5u * 8 * 8);
    // The weights are interleaved, one byte per splat for a texel before the next texel starts.
    // Texel 9 of an 8 wide map is x 1, y 1, so its five weights are bytes 45 to 49.
    EXPECT_EQ(std::vector<uint8_t>(weights.begin() + 5 * 9, weights.begin() + 5 * 10), (std::vector<uint8_t>{255, 0, 0, 0, 0}));
}

// On the loading thread the base map's pixels are blended into a texture no identifier map
// knows and that the device has not seen; the main thread's step after the load registers it,
// hidden, and uploads it.
TEST_F(SplatTest, TheBaseMapIsBlendedOnTheLoadingThreadAndSetUpOnTheMainThread)
{
    const uint8_t grey[4] = {128, 128, 128, 255};
    TerrainData* data = MakeSplatted({MakeTexture(4, 4, kTexFormatRGBA32, grey)}, 8, 16);
    SplatDatabase& splats = data->GetSplatDatabase();
    // The alpha maps must exist before the thread runs, since the blend takes its weights from
    // them.
    splats.AfterLoad(kAfterLoadFromDisk);
    // Counted after the textures and alpha maps are made, so that an upload of theirs is not taken
    // for one of the base map's.
    const int uploads = m_Device->GetCalls().Count("UploadTexture2D");
    std::thread loading([data] { data->AfterLoadThreaded(); });
    // The join comes before any check: from here on the pixels are finished and no other thread
    // touches the asset.
    loading.join();
    Texture2D* baseMap = splats.GetBaseMap();
    ASSERT_NE(baseMap, nullptr);
    EXPECT_EQ(baseMap->GetInstanceID(), 0);
    EXPECT_FALSE(splats.IsBaseMapDirty());
    EXPECT_FALSE(baseMap->IsUploaded());
    EXPECT_EQ(m_Device->GetCalls().Count("UploadTexture2D"), uploads);
    // (128 * 255) >> 8 is 127: a full weight of 255 divided by 256 loses one step. Alpha is 0 in a
    // blended map, although the splat's own is 255.
    EXPECT_EQ(Pixel(*baseMap, 5, 9), (std::vector<uint8_t>{127, 127, 127, 0})) << "the splat at full weight";

    // The threaded bit marks the load whose blending was already done on the other thread. The
    // same pointer coming back shows that the finished map is kept and merely registered and
    // uploaded.
    data->AfterLoad((AfterLoadMode)(kAfterLoadFromDisk | kAfterLoadThreaded));
    EXPECT_EQ(splats.GetBaseMap(), baseMap) << "not built again";
    EXPECT_NE(baseMap->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectByInstanceID(baseMap->GetInstanceID()), baseMap);
    EXPECT_EQ(baseMap->GetHideFlags(), 13);
    EXPECT_TRUE(baseMap->IsUploaded());
}

TEST_F(SplatTest, TheBaseMapIsWhiteWithoutSplatsAndANullSplatPaintsWhite)
{
    TerrainData* bare = MakeSplatted({}, 8, 16);
    bare->AfterLoad(kAfterLoadFromDisk);
    Texture2D* white = bare->GetSplatDatabase().GetBaseMap();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetDataWidth(), 16);
    EXPECT_EQ(white->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(white->GetHideFlags(), 13);
    EXPECT_FALSE(bare->GetSplatDatabase().IsBaseMapDirty());
    // Two opposite corners and a point near the middle: (0, 15), (7, 8) and (15, 0). Alpha is 255
    // here, unlike the 0 of a blended map.
    for (int at : {0, 7, 15})
        EXPECT_EQ(Pixel(*white, at, 15 - at), std::vector<uint8_t>(4, 255));

    TerrainData* data = MakeSplatted({nullptr}, 8, 16);
    LogRecorder log;
    data->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(log.CountContaining("Terrain splat 0 is null."), 1) << log.Texts();
    // The message points at the terrain asset, as there is no texture to point at.
    EXPECT_EQ(log.GetMessages().back().instanceID, data->GetInstanceID());
    // The one white texel weighed fully by the first alpha map: (255 * 255) >> 8.
    EXPECT_EQ(Pixel(*data->GetSplatDatabase().GetBaseMap(), 5, 9), (std::vector<uint8_t>{254, 254, 254, 0}));
}

// 1024 x 1024 at tile size 15 over 1000 units on a 512 base map: 66.67 tiles of 7 pixels, a
// ratio of 21399, mip 7: the 8 x 8 level is what the base map shows.
TEST_F(SplatTest, TheSplatTextureIsSampledAtTheMipLevelOfItsTiling)
{
    const uint8_t base[4] = {10, 20, 30, 255};
    Texture2D* texture = MakeTexture(1024, 1024, kTexFormatRGBA32, base);
    // The size of a chain of 7 levels, 0 to 6, is the offset at which level 7 begins. That level
    // is 1024 >> 7 = 8 texels wide.
    uint8_t* level7 = texture->GetRawImageData() + ComputeMipChainSize(1024, 1024, kTexFormatRGBA32, 7);
    for (int i = 0; i < 8 * 8; ++i)
    {
        // A colour the real downsampling would not give, so the result tells which level was read:
        // level 7 gives (200 * 255) >> 8 = 199, while any other level would give 9, 19, 29 from
        // the base colour.
        const uint8_t mark[4] = {200, 100, 50, 255};
        std::copy(mark, mark + 4, level7 + 4 * i);
    }
    TerrainData* data = MakeSplatted({texture}, 8, 512);
    data->AfterLoad(kAfterLoadFromDisk);
    Texture2D* baseMap = data->GetSplatDatabase().GetBaseMap();
    ASSERT_NE(baseMap, nullptr);
    for (int at : {0, 100, 511})
        EXPECT_EQ(Pixel(*baseMap, at, at), (std::vector<uint8_t>{199, 99, 49, 0})) << at;
}

TEST_F(SplatTest, AnAlphaMapOfAnotherSizeIsReportedAndWeighsNothing)
{
    const uint8_t grey[4] = {100, 100, 100, 255};
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32, grey);
    // The setting says 16 but the first map is 8 wide and the second 16, so the first disagrees
    // with the setting and the second with the first.
    TerrainData* data = MakeSplatted({texture, texture, texture, texture, texture}, 16, 8);
    SplatDatabase& splats = data->GetSplatDatabase();
    // In RGBA order the last byte is alpha, the fourth channel, so the first map gives its full
    // weight to splat 3.
    const uint8_t full[4] = {0, 0, 0, 255};
    splats.GetAlphaTextures() = {PPtr<Texture2D>(MakeTexture(8, 8, kTexFormatRGBA32, full)),
                                 PPtr<Texture2D>(MakeTexture(16, 16, kTexFormatRGBA32, full))};
    LogRecorder log;
    std::vector<uint8_t> weights;
    splats.GetAlphamaps(weights);
    // Reading the weights also changes the stored resolution, from 16 to 8, and the weights array
    // is sized by the new value.
    EXPECT_EQ(splats.GetAlphamapResolution(), 8) << "the first map's width wins";
    ASSERT_EQ(weights.size(), 5u * 8 * 8);
    EXPECT_EQ(std::vector<uint8_t>(weights.begin(), weights.begin() + 5), (std::vector<uint8_t>{0, 0, 0, 255, 0}));
    ASSERT_EQ(log.Count(), 3u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text,
              "splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: please resave the "
              "terrain asset.");
    EXPECT_EQ(log.GetMessages()[0].mode, (uint32_t)kLogModeWarning);
    EXPECT_EQ(log.GetMessages()[1].text, "splatdatabase alphamap 1 texture size doesn't match to other alphamap textures.");
    EXPECT_EQ(log.GetMessages()[2].text, "splatdatabase alphamap 1 is invalid");
    for (const LoggedMessage& message : log.GetMessages())
        EXPECT_EQ(message.instanceID, data->GetInstanceID());

    // The resolution is 8 by now and the first map agrees with it. The log is cleared so that the
    // count covers this second read alone.
    splats.GetAlphaTextures()[1] = PPtr<Texture2D>();
    log.Clear();
    splats.GetAlphamaps(weights);
    EXPECT_EQ(log.CountContaining("splatdatabase alphamap 1 is null"), 1) << log.Texts();
}

TEST_F(SplatTest, MoreThan128SplatsAreReportedWhenReadAndTheFirst128Drawn)
{
    TerrainData* data = MakeSplatted({}, 8, 8);
    // The list itself can hold 130 entries; the limit is applied on reading, hence the round trip
    // through a buffer.
    data->GetSplatDatabase().GetSplatPrototypes().resize(130);
    dynamic_array<uint8_t> stored;
    WriteObjectToBuffer(*data, stored, kNoTransferFlags);
    TerrainData* read = MakeTerrainData("Read");
    LogRecorder log;
    ReadObjectFromBuffer(*read, stored, kNoTransferFlags);
    // The object read into was made as "Read", yet the message says 'Island': the stored name is
    // already in place when the splats are checked.
    EXPECT_EQ(log.CountContaining("'Island' has 130 splats: only the first 128 are drawn."), 1) << log.Texts();
    EXPECT_EQ(read->GetSplatDatabase().GetSplatCount(), 128);
    read->GetSplatDatabase().AfterLoad(kAfterLoadFromDisk);
    // 128 / 4 = 32 maps, where all 130 splats would have needed 33.
    EXPECT_EQ(read->GetSplatDatabase().GetAlphaTextures().size(), 32u);
}

TEST_F(SplatTest, PassesTakeFourSplatsEachOverTheControlMapsAndQueuesOneApart)
{
    // The materials are made so that their shaders can be found by name; the passes get materials
    // of their own.
    MakeMaterial(terraintestshaders::kDiffuse, "Diffuse");
    Ormel::Material* firstPass = MakeMaterial(terraintestshaders::kFirstPass, "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    MakeMaterial(terraintestshaders::kAddPass, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    const uint8_t grey[4] = {100, 100, 100, 255};
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 5; ++i)
        textures.push_back(MakeTexture(4, 4, kTexFormatRGBA32, grey));
    TerrainData* data = MakeSplatted(textures, 8, 8);
    // Splat 4 is the one left over for the second pass, so its tiling shows up there under
    // _Splat0.
    data->GetSplatDatabase().GetSplatPrototypes()[4].tileOffset = Vector2f(100.0f, 0.0f);
    data->GetSplatDatabase().GetSplatPrototypes()[4].tileSize = Vector2f(20.0f, 50.0f);
    data->AfterLoad(kAfterLoadFromDisk);

    SplatMaterials materials{PPtr<TerrainData>(data)};
    int passes = 0;
    Ormel::Material* const* pass = materials.GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(passes, 2);
    ASSERT_NE(pass[0], nullptr);
    ASSERT_NE(pass[1], nullptr);
    EXPECT_EQ(pass[0]->GetShader(), firstPass->GetShader());
    EXPECT_EQ(pass[0]->GetRenderQueue(), 1900);
    EXPECT_EQ(pass[1]->GetRenderQueue(), 1901 + 1) << "the add pass's own queue plus its pass";
    EXPECT_EQ(pass[0]->GetHideFlags(), 13);
    const FastPropertyName control("_Control");
    EXPECT_EQ(pass[0]->GetTexture(control), data->GetSplatDatabase().GetAlphaTexture(0));
    EXPECT_EQ(pass[1]->GetTexture(control), data->GetSplatDatabase().GetAlphaTexture(1));
    EXPECT_EQ(pass[1]->GetTexture(FastPropertyName("_Splat0")), textures[4]);
    // Splats 5 to 7 do not exist, so their slots must hold null and not the textures of the first
    // pass.
    for (const char* cleared : {"_Splat1", "_Splat2", "_Splat3"})
        EXPECT_EQ(pass[1]->GetTexture(FastPropertyName(cleared)), nullptr) << cleared;
    EXPECT_EQ(pass[0]->GetTexture(FastPropertyName("_Splat3")), textures[3]);
    EXPECT_EQ(pass[0]->GetTexture(FastPropertyName("_MainTex")), data->GetSplatDatabase().GetBaseMap());
    // 1000 units over tiles of 20 x 50, offset 100 / 20.
    const Vector2f offset = pass[1]->GetTextureOffset(FastPropertyName("_Splat0"));
    EXPECT_FLOAT_EQ(offset.x, 5.0f);
    EXPECT_FLOAT_EQ(offset.y, 0.0f);

    Ormel::Material* baseMap = materials.GetBaseMapMaterial(nullptr);
    ASSERT_NE(baseMap, nullptr);
    EXPECT_STREQ(baseMap->GetShader()->GetShaderName().c_str(), "Diffuse");
    EXPECT_EQ(baseMap->GetTexture(FastPropertyName("_MainTex")), data->GetSplatDatabase().GetBaseMap());

    // Without splats: one pass without a control map.
    TerrainData* bare = MakeSplatted({}, 8, 8);
    bare->AfterLoad(kAfterLoadFromDisk);
    SplatMaterials bareMaterials{PPtr<TerrainData>(bare)};
    // The count still holds 2 from the materials above, so the 1 below has to be written by this
    // call.
    bareMaterials.GetSplatMaterials(nullptr, passes);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(bareMaterials.GetSplatMaterials(nullptr, passes)[0]->GetTexture(control), nullptr);
}

TEST_F(SplatTest, ATemplateWithoutFourSplatsAPassDrawsOnePassOfItsOwn)
{
    MakeMaterial(terraintestshaders::kDiffuse, "Diffuse");
    Ormel::Material* custom = MakeMaterial(R"(Shader "Custom/Ground" {
        Properties { _MainTex ("B", 2D) = "white" {} _Shine ("S", Float) = 0.5 } SubShader { Pass { } } })");
    // Different from the shader's default of 0.5, so finding 0.75 in the pass shows that the
    // template's values are copied, not just its shader.
    custom->SetFloat(FastPropertyName("_Shine"), 0.75f);
    const uint8_t grey[4] = {100, 100, 100, 255};
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32, grey);
    // Six splats would take two passes with the terrain shaders.
    TerrainData* data = MakeSplatted({texture, texture, texture, texture, texture, texture}, 8, 8);
    data->AfterLoad(kAfterLoadFromDisk);
    SplatMaterials materials{PPtr<TerrainData>(data)};
    LogRecorder log;
    int passes = 0;
    Ormel::Material* const* pass = materials.GetSplatMaterials(custom, passes);
    EXPECT_EQ(passes, 1);
    ASSERT_NE(pass[0], nullptr);
    EXPECT_EQ(pass[0]->GetShader(), custom->GetShader());
    EXPECT_EQ(pass[0]->GetFloat(FastPropertyName("_Shine")), 0.75f);
    EXPECT_EQ(pass[0]->GetTexture(FastPropertyName("_MainTex")), data->GetSplatDatabase().GetBaseMap());
    // The report is made once for the process, so this count needs no earlier test to have set it
    // off. The next test also lacks these shaders and comes after this one.
    EXPECT_EQ(log.CountContaining("Unable to find shaders"), 1) << "the add pass shader is missing";
    // Once for the process.
    SplatMaterials again{PPtr<TerrainData>(data)};
    again.GetSplatMaterials(custom, passes);
    EXPECT_EQ(log.CountContaining("Unable to find shaders"), 1);
    EXPECT_EQ(again.GetAddPassShader(), materials.GetBaseMapShader()) << "\"Diffuse\" in its place";
}

// Without any terrain shader no pass material can be made: the patches are queued all the
// same, with no material.
TEST_F(SplatTest, ANullPassMaterialIsQueuedWithMaterialZero)
{
    TerrainData* data = MakeSplatted({}, 8, 8);
    data->AfterLoad(kAfterLoadFromDisk);
    Camera* camera = static_cast<Camera*>(CreateAndAddComponent(*MakeGameObject("Camera"), kClassCamera, nullptr));
    TerrainRenderer renderer(PPtr<TerrainData>(data), Vector3f(0.0f, 0.0f, 0.0f), 0);
    // Selection comes first: QueuePatches works on the patches chosen here.
    renderer.SelectPatches(Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 0, FLT_MAX);
    renderer.QueuePatches(camera, 0, false, nullptr);
    IntermediateRenderers& list = camera->GetIntermediateRenderers();
    ASSERT_EQ(list.GetRendererCount(), 1u) << "one pass for no splats";
    EXPECT_EQ(list.GetSceneNodesArray()[0].renderer->GetMaterial(0).GetInstanceID(), 0);
    // The camera outlives the local renderer, so what was queued is dropped while the renderer
    // still exists.
    list.Clear(0);
}
