// The render settings and the lightmap settings: stored forms with the older ambient name,
// what loading writes into the shader state (fog, the halo, attenuation and light textures, the
// fixed-function lights), the fog factor, the ambient colour the device gets in either colour
// space, the default spot cookie from the built-in resources, and the lightmaps: appending up
// to the limit, the dual-lightmaps rule and the texture identifier cache.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ILightmapMerging.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PassCameraServices.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Camera/LightStoredForms.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"
#include "tests/Runtime/Camera/StoredObjectFile.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/BuiltinResourcesEnvironment.h"
#include "support/TestMain.h"

namespace
{
ORMEL_TEST_ENVIRONMENT(new BuiltinResourcesEnvironment());

// The pixels are not filled in, because the tests here tell textures apart by their identifiers
// alone. The caller destroys the texture.
Texture2D* MakeTexture()
{
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(4, 4, kTexFormatAlpha8, 0, 1);
    return texture;
}

// As a vector, all four components are compared and printed by one expectation.
std::vector<float> Floats(const Vector4f& v)
{
    return {v.x, v.y, v.z, v.w};
}

// Reads the global property sheet, where passes find textures that no material sets. A property
// without a texture entry gives 0, so 0 stands for "not set".
TextureID GlobalTexture(const char* name)
{
    TexEnv* environment = Glintmark::GetGlobalProperties().GetTexEnv(FastPropertyName(name));
    return environment != nullptr ? environment->texture : 0;
}

class RenderSettingsTest : public LightingScene
{
protected:
    // Reads the value the device holds at this moment, so it shows what the settings really sent.
    // The result refers to the device's own storage; the tests copy it with Floats before applying
    // other settings.
    const Vector4f& Vector(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return Device().GetBuiltinParamValues().GetVectorParam(index);
    }
};

// Entries naming one texture, count of them.
std::vector<LightmapData> EntriesOf(Texture2D* texture, int count)
{
    // Only the first of the entry's three textures is set. All entries share it, so a list of
    // hundreds needs a single texture.
    LightmapData entry;
    entry.m_Lightmap = texture;
    return std::vector<LightmapData>((size_t)count, entry);
}
} // namespace

TEST_F(RenderSettingsTest, AFileNamingTheAmbientMAmbientLoadsItIntoTheAmbientLight)
{
    // The registered name is checked apart from the loading, so a missing entry is reported here
    // and not only as a wrong colour further down.
    const FormerFieldNames* former = FindFormerFieldNames("RenderSettings", "m_AmbientLight");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_Ambient"), 1u);

    StoredRenderSettingsValues values;
    values.ambient = ColorRGBAf(0.1f, 0.3f, 0.5f, 0.7f);
    // This and the halo strength lie outside 0..1 on purpose, to be clamped on reading. The flare
    // strength is within range and must come through unchanged.
    values.fogDensity = 3.0f;
    values.haloStrength = -1.0f;
    values.flareStrength = 0.25f;
    RenderSettings* read = ReadStoredObjectOf<RenderSettings>(kClassRenderSettings, StoredRenderSettings(values));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetAmbientLight().g, 0.3f);
    EXPECT_EQ(read->GetAmbientLight().a, 0.7f);
    EXPECT_EQ(read->GetFlareStrength(), 0.25f);
    // Made consistent: density and halo strength within 0..1.
    EXPECT_EQ(read->GetFogDensity(), 1.0f);
    EXPECT_EQ(read->GetHaloStrength(), 0.0f);
    // Written back as read.
    values.fogDensity = 1.0f;
    // The object now holds the clamped values, 1 for 3 and 0 for -1, so the expected bytes must be
    // built from those and not from the bytes it was read from.
    values.haloStrength = 0.0f;
    dynamic_array<uint8_t> expected = StoredRenderSettings(values);
    EXPECT_EQ(ToVector(WriteStream(*read)), std::vector<uint8_t>(expected.begin(), expected.end()));
    DeleteObject(read);
}

TEST_F(RenderSettingsTest, LoadingWritesFogTexturesAndTurnsTheFixedFunctionLightsOff)
{
    // Each case is given the same stored start 5, end 50 and density 0.25, so the expected vectors
    // differ only through the fog switch. With fog off, the distances become 10000 and 20000 and
    // the density 0 in either mode.
    struct Case
    {
        bool fog;
        int mode;
        std::vector<float> start, end, density;
        // The mode applied for the whole scene: 0 while fog is off, whatever mode is stored, then
        // 1 for linear and 2 for exponential.
        int globalMode;
    } cases[] = {
        // Without fog the stored values never reach the shaders.
        {false, RenderSettings::kFogLinear, {10000, 10000, 10000, 10000}, {20000, 20000, 20000, 20000}, {0, 0, 0, 0}, 0},
        {false, RenderSettings::kFogExp2, {10000, 10000, 10000, 10000}, {20000, 20000, 20000, 20000}, {0, 0, 0, 0}, 0},
        {true, RenderSettings::kFogLinear, {5, 5, 5, 5}, {50, 50, 50, 50}, {0.25f, 0.25f, 0.25f, 0.25f}, 1},
        {true, RenderSettings::kFogExp, {5, 5, 5, 5}, {50, 50, 50, 50}, {0.25f, 0.25f, 0.25f, 0.25f}, 2},
    };
    for (const Case& c : cases)
    {
        Settings().SetUseFog(c.fog);
        Settings().SetFogMode(c.mode);
        Settings().SetLinearFogStart(5.0f);
        Settings().SetLinearFogEnd(50.0f);
        Settings().SetFogDensity(0.25f);
        Settings().SetFogColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
        // Cleared after the setters, so the single "DisableLights" counted below can only come
        // from AfterLoad.
        Device().GetCalls().Clear();
        Settings().AfterLoad(kAfterLoadDefault);
        EXPECT_EQ(GetAppliedFogMode(), c.globalMode);
        EXPECT_EQ(Glintmark::GetSceneFogMode(), c.globalMode) << "the mode passes that follow the scene take";
        EXPECT_EQ(Floats(Vector("ormel_FogStart")), c.start);
        EXPECT_EQ(Floats(Vector("ormel_FogEnd")), c.end);
        EXPECT_EQ(Floats(Vector("ormel_FogDensity")), c.density);
        // Unlike the distances and the density, the stored colour is sent with fog off as well.
        EXPECT_EQ(Floats(Vector("ormel_FogColor")), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
        ASSERT_EQ(Device().GetCalls().Count("DisableLights"), 1);
        EXPECT_EQ(Device().GetCalls().Calls("DisableLights")[0].Int(0), 0);
    }
    // The attenuation lookup and the halo falloff (the built-in one without a halo texture).
    ASSERT_NE(GetAttenuationTexture(), nullptr);
    EXPECT_EQ(GlobalTexture("_LightTextureB0"), GetAttenuationTexture()->GetTextureID());
    EXPECT_EQ(GlobalTexture("_HaloFalloff"), GetRadialFalloffTexture()->GetTextureID());
    Texture2D* halo = MakeTexture();
    // A halo texture of the scene's own takes the place of the built-in falloff under the same
    // property name.
    Settings().SetHaloTexture(halo);
    Settings().ApplyHaloTexture();
    EXPECT_EQ(GlobalTexture("_HaloFalloff"), halo->GetTextureID());
    DestroyObjectHighLevel(halo);
}

TEST_F(RenderSettingsTest, TheFogFactorIsExponentialSquaredWhateverTheMode)
{
    Settings().SetFogDensity(0.01f);
    // The density is already set here, so the 0 comes from the fog switch alone.
    EXPECT_EQ(Settings().CalcFogFactor(100.0f), 0.0f) << "no fog";
    Settings().SetUseFog(true);
    for (int mode : {RenderSettings::kFogExp2, RenderSettings::kFogLinear})
    {
        Settings().SetFogMode(mode);
        // Density times distance is 0.01 * 100 = 1, and 1 - exp(-(1 * 1)) = 0.6321206. Linear mode
        // gives the same number, so the linear start and end play no part in it.
        EXPECT_FLOAT_EQ(Settings().CalcFogFactor(100.0f), 0.6321206f) << mode;
    }
}

TEST_F(RenderSettingsTest, TheAmbientReachesTheDeviceAtHalfStrengthInTheActiveColourSpace)
{
    Settings().SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    struct Case
    {
        int colorSpace;
        std::vector<float> expected;
    } cases[] = {{0, {0.1f, 0.1f, 0.1f, 0.5f}}, {1, {0.0165524f, 0.0165524f, 0.0165524f, 0.5f}}};
    // In space 0 the colour is only halved: 0.2 * 0.5 = 0.1. In space 1 it is first converted from
    // sRGB to linear, where 0.2 becomes about 0.0331, and half of that is 0.0165524. Alpha is
    // halved but not converted, so it is 0.5 in both.
    for (const Case& c : cases)
    {
        ColorSpaceScope space(c.colorSpace);
        Device().GetCalls().Clear();
        Settings().ApplyAmbient();
        ASSERT_EQ(Device().GetCalls().Count("SetAmbient"), 1);
        // The count was asserted first because the recorded call is taken by index; the size check
        // after it does the same for the components.
        const std::vector<float> sent = Device().GetCalls().Calls("SetAmbient")[0].Floats(0);
        ASSERT_EQ(sent.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(sent[i], c.expected[i], 1e-6f) << c.colorSpace << " " << i;
    }
}

TEST_F(RenderSettingsTest, ASpotLightWithoutACookieSamplesTheSettingsCookieElseSoftPsd)
{
    Object* soft = GetBuiltinResource(kClassTexture2D, "Soft.psd");
    ASSERT_NE(soft, nullptr) << "the data builder's built-in resources hold the soft cookie";
    EXPECT_STREQ(soft->GetName(), "Soft.psd");
    EXPECT_EQ(static_cast<Texture2D*>(soft)->GetDataWidth(), 64);

    Light* spot = MakeLight("Spot", Light::kSpot);
    // The light names its cookie by instance identifier, while the shader property checked below
    // holds the device's texture identifier. The two numbers are not interchangeable.
    EXPECT_EQ(spot->GetLightTexture(), soft->GetInstanceID());
    spot->SetLightColorAndTexture(1.0f);
    EXPECT_EQ(GlobalTexture("_LightTexture0"), static_cast<Texture2D*>(soft)->GetTextureID());

    // The scene's own cookie comes first.
    Texture2D* cookie = MakeTexture();
    Settings().SetSpotCookie(cookie);
    // The light keeps the texture it chose earlier, so it has to work out its values again before
    // a cookie changed in the settings shows.
    spot->ComputeDerivedValues();
    EXPECT_EQ(spot->GetLightTexture(), cookie->GetInstanceID());
    DestroyObjectHighLevel(cookie);
    // The settings were not told that the cookie is gone. The choice made here must notice that
    // their reference leads to no texture and pass on to the built-in one.
    spot->ComputeDerivedValues();
    EXPECT_EQ(spot->GetLightTexture(), soft->GetInstanceID()) << "a cookie that is gone falls back";
}

TEST_F(RenderSettingsTest, AppendingLightmapsStopsAtTheLimitWithAnError)
{
    Texture2D* texture = MakeTexture();
    // The limit is on the total. With 200 present, 254 - 200 = 54 of the 60 fit; with 254 present
    // none fit and the error still comes. 100 + 154 is exactly 254 and passes without a message,
    // as does appending nothing.
    struct Case
    {
        int current;
        int appended;
        int expected;
        const char* error;
    } cases[] = {
        {200, 60, 254,
         "Can't append 60 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 54 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 60, 254,
         "Can't append 60 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {100, 154, 254, nullptr},
        {10, 0, 10, nullptr},
    };
    for (const Case& c : cases)
    {
        // Setting replaces the whole list, so each case starts from its own count and not from
        // what the last one left.
        Lightmaps().SetLightmaps(EntriesOf(texture, c.current));
        LogRecorder log;
        Lightmaps().AppendLightmaps(EntriesOf(texture, c.appended));
        EXPECT_EQ(Lightmaps().GetLightmaps().size(), (size_t)c.expected);
        // The texture identifiers are kept in a second array beside the entries, which must grow
        // by the same number, cut short or not.
        EXPECT_EQ(Lightmaps().GetLightmapTextureIDCount(), c.expected);
        if (c.error != nullptr)
        {
            ASSERT_EQ(log.Count(), 1u) << log.Texts();
            EXPECT_EQ(log.GetMessages()[0].text, c.error);
        }
        else
            EXPECT_TRUE(log.Empty()) << log.Texts();
    }
    DestroyObjectHighLevel(texture);
}

TEST_F(RenderSettingsTest, AnAdditiveLevelsRenderersNameItsLightmapsBehindTheScenes)
{
    Texture2D* texture = MakeTexture();
    Lightmaps().SetLightmaps(EntriesOf(texture, 200));
    auto* loaded = static_cast<LightmapSettings*>(
        CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
    loaded->SetLightmaps(EntriesOf(texture, 60));
    MeshRenderer* early = MakeBox("Early", Vector3f(0, 0, 0));
    // An index counts within the renderer's own level. The level's lightmaps go behind the 200
    // already present, so 5 becomes 200 + 5 = 205.
    early->SetLightmapIndex(5);
    // This one is given no lightmap index. Its -1 means "none" and must not be moved by the
    // offset, which would turn it into 199.
    MeshRenderer* unlit = MakeBox("Unlit", Vector3f(0, 0, 0));
    MeshRenderer* late = MakeBox("Late", Vector3f(0, 0, 0));
    // Its new index would be 200 + 59 = 259, beyond the 254 entries that are kept. It ends up with
    // -1, and the renderer's own index check adds a second error to the one about appending.
    late->SetLightmapIndex(59);
    dynamic_array<InstanceID> level(kMemTempAlloc);
    // The merge gets the level as instance identifiers. The loaded settings are among them, so it
    // also meets an object that is not a renderer.
    for (Object* object : {(Object*)early, (Object*)unlit, (Object*)late, (Object*)loaded})
        level.push_back(object->GetInstanceID());

    ILightmapMerging* merging = GetLightmapMerging();
    ASSERT_NE(merging, nullptr) << "the lightmap settings register the merge";
    LogRecorder log;
    merging->MergeAdditiveLevel(Lightmaps(), *loaded, level);
    EXPECT_EQ(Lightmaps().GetLightmaps().size(), 254u);
    EXPECT_EQ(early->GetLightmapIndexInt(), 205);
    EXPECT_EQ(unlit->GetLightmapIndexInt(), -1);
    // Past the limit: no proper lightmap.
    EXPECT_EQ(late->GetLightmapIndexInt(), -1);
    EXPECT_EQ(log.CountContaining("Appending only 54 lightmaps"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Lightmap index must be less than 256"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("different lightmaps mode"), 0) << "both are dual";
    DeleteObject(loaded);
    DestroyObjectHighLevel(texture);
}

TEST_F(RenderSettingsTest, DualLightmapsServeTheForwardPathOnlyInTheDualMode)
{
    // The flag is only a request: the getter answers true for mode 1 with the flag set, and false
    // for modes 0, 2 and 3 even when it is set.
    struct Case
    {
        int mode;
        bool flag;
        bool expected;
    } cases[] = {{0, true, false}, {1, true, true}, {1, false, false}, {2, true, false}, {3, true, false}};
    for (const Case& c : cases)
    {
        Lightmaps().SetLightmapsMode(c.mode);
        Lightmaps().SetUseDualLightmapsInForward(c.flag);
        EXPECT_EQ(Lightmaps().UseDualLightmapsInForward(), c.expected) << c.mode << " " << c.flag;
    }
    EXPECT_STREQ(LightmapSettings::GetLightmapsModeName(2), "Directional Lightmaps");
}

TEST_F(RenderSettingsTest, AfterLoadingEveryThirdLightmapIsNullWithIdentifierZero)
{
    Texture2D* main = MakeTexture();
    Texture2D* indirect = MakeTexture();
    Texture2D* third = MakeTexture();
    LightmapData entry;
    entry.m_Lightmap = main;
    entry.m_IndirectLightmap = indirect;
    entry.m_ThirdLightmap = third;
    Lightmaps().SetLightmaps({entry, entry});
    ASSERT_EQ(Lightmaps().GetLightmapTextureIDCount(), 2);
    // Setting the lightmaps has filled the identifier cache, the third texture included. This is
    // the value that loading must bring back to 0.
    EXPECT_EQ(Lightmaps().GetLightmapTextureIDs()[1].third, third->GetTextureID());

    // Read back over the same settings, as a reload does.
    ByteBuffer stored = WriteStream(Lightmaps());
    StoredLightmapSettingsValues values;
    values.count = 2;
    // A stored entry holds two references, each an instance identifier with a second number of 0.
    // The third texture is not written.
    values.entries = {{{main->GetInstanceID(), 0}, {indirect->GetInstanceID(), 0}},
                      {{main->GetInstanceID(), 0}, {indirect->GetInstanceID(), 0}}};
    dynamic_array<uint8_t> expected = StoredLightmapSettings(values);
    EXPECT_EQ(ToVector(stored), std::vector<uint8_t>(expected.begin(), expected.end()));
    // The count returned equals the stream's size, so reading takes every byte that was written.
    EXPECT_EQ(ReadStream(Lightmaps(), stored), stored.size());
    // The settings read into are the ones that held a third texture, and the stored bytes say
    // nothing about it. The checks below would catch the old reference, or its cached identifier,
    // surviving the reload.
    Lightmaps().AfterLoad(kAfterLoadFromDisk);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(Lightmaps().GetLightmaps()[(size_t)i].m_ThirdLightmap.IsNull());
        // The cache runs parallel to the list of lightmaps, so one index serves both.
        const LightmapSettings::TextureIDs& ids = Lightmaps().GetLightmapTextureIDs()[i];
        EXPECT_EQ(ids.lightmap, main->GetTextureID());
        EXPECT_EQ(ids.indirect, indirect->GetTextureID());
        EXPECT_EQ(ids.third, 0u);
    }
    // A texture that is gone caches 0.
    DestroyObjectHighLevel(indirect);
    // The cache holds plain identifiers and is filled again here. The entry still refers to the
    // destroyed texture, which can no longer be found, so 0 is stored instead of its old
    // identifier.
    Lightmaps().UpdateLightmapTextureIDs();
    EXPECT_EQ(Lightmaps().GetLightmapTextureIDs()[0].indirect, 0u);
    DestroyObjectHighLevel(main);
    DestroyObjectHighLevel(third);
}
