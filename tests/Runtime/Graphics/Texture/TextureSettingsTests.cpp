// Sampling settings and the process-wide texture state: the anisotropy that reaches the
// device, the limits and the filtering mode, the master texture limit that uploads every
// texture again, the reload after a device reset, and what the quality settings reach.

#include <algorithm>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
using TextureSettingsTest = TextureDeviceTest;

// The anisotropy of the last SetTextureParams of the texture.
int AppliedAniso(GfxCallLog& calls, TextureID texture)
{
    // Stays -1 when the texture got no call, which no expected value matches, so a missing
    // application fails the test.
    int aniso = -1;
    for (const GfxCall& call : calls.Calls("SetTextureParams"))
        if (call.Int(kParamsTexture) == texture)
            aniso = (int)call.Int(kParamsAniso);
    // The loop does not stop at the first match, so the most recent application wins.
    return aniso;
}

int CountCallsFor(GfxCallLog& calls, const char* name, TextureID texture)
{
    return (int)CallsFor(calls, name, texture).size();
}
} // namespace

TEST_F(TextureSettingsTest, AnisotropyFollowsFilterModeAndLimits)
{
    // Mode 0 forces 1. Mode 1 keeps the texture's value up to 16, so 4 stays and 32 becomes 16.
    // Mode 2 raises it to at least 9, so 4 becomes 9 and 12 stays. Nearest filtering gives 1, and
    // so does a value of 0, even in mode 2 where the minimum is 9.
    struct Case
    {
        int mode;
        int filter;
        int aniso;
        int applied;
    } cases[] = {
        {1, kTexFilterNearest, 4, 1},  {1, kTexFilterBilinear, 4, 4},   {2, kTexFilterBilinear, 4, 9},
        {0, kTexFilterBilinear, 4, 1}, {1, kTexFilterBilinear, 32, 16}, {2, kTexFilterTrilinear, 12, 12},
        {0, kTexFilterBilinear, 0, 1}, {1, kTexFilterBilinear, 0, 1},   {2, kTexFilterBilinear, 0, 1},
    };
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " filter " << c.filter << " aniso " << c.aniso);
        SetAnisotropicFilteringMode(c.mode, false);
        // Written straight into the settings, past the setters, so nothing is sent until
        // ApplySettings().
        texture->GetSettings().m_FilterMode = c.filter;
        texture->GetSettings().m_Aniso = c.aniso;
        // Changing the mode re-applies the settings of existing textures, so those calls are
        // dropped before the one under test.
        Calls().Clear();
        texture->ApplySettings();
        EXPECT_EQ(AppliedAniso(Calls(), texture->GetTextureID()), c.applied);
    }
}

TEST_F(TextureSettingsTest, LimitsOutsideOneToSixteenAreReportedAndKept)
{
    LogRecorder log;
    // Out of range on both sides. The messages are only reports: the values are stored as given
    // and not clamped.
    SetGlobalAnisoLimits(0, 20);
    EXPECT_EQ(log.CountContaining("gUserMinAniso < 1"), 1);
    EXPECT_EQ(log.CountContaining("gUserMaxAniso > 16"), 1);
    int minimum = 0, maximum = 0;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 20);

    log.Clear();
    // 16 is still inside the range, for the minimum as well as the maximum.
    SetGlobalAnisoLimits(16, 16);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(TextureSettingsTest, AnUnchangedFilteringModeTouchesNoTextureUnlessForced)
{
    ObjectHandle<Texture2D> a = MakeTexture2D(4, 4, kTexFormatRGBA32);
    ObjectHandle<Texture2D> b = MakeTexture2D(8, 8, kTexFormatRGB24);
    Calls().Clear();
    // Mode 1 is already in force here, so an unforced call has nothing to do.
    SetAnisotropicFilteringMode(1, false);
    EXPECT_EQ(Calls().Count("SetTextureParams"), 0);

    // Forcing skips the comparison and re-applies the settings of both textures, once each.
    SetAnisotropicFilteringMode(1, true);
    EXPECT_EQ(CountCallsFor(Calls(), "SetTextureParams", a->GetTextureID()), 1);
    EXPECT_EQ(CountCallsFor(Calls(), "SetTextureParams", b->GetTextureID()), 1);

    // A new mode sets its limits and re-applies everything.
    Calls().Clear();
    SetAnisotropicFilteringMode(2, false);
    int minimum = 0, maximum = 0;
    GetGlobalAnisoLimits(minimum, maximum);
    // Mode 2 works through the limits alone: a minimum of 9 is what lifts a texture's 4 to 9.
    EXPECT_EQ(minimum, 9);
    EXPECT_EQ(maximum, 16);
    EXPECT_EQ(CountCallsFor(Calls(), "SetTextureParams", a->GetTextureID()), 1);
    SetAnisotropicFilteringMode(0, false);
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 1);
    // With both limits at 1, anisotropic filtering is off for any texture.
    EXPECT_EQ(maximum, 1);
}

TEST_F(TextureSettingsTest, CheckConsistencyClampsFilterAndWrapOnly)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    // A reference into the texture, so the effect of CheckConsistency() shows up here directly.
    GLTextureSettings& settings = texture->GetSettings();
    settings.m_FilterMode = 7;
    settings.m_WrapMode = -3;
    settings.m_Aniso = 40;
    settings.m_MipBias = -2.5f;
    texture->CheckConsistency();
    // Values go to the nearest end of the range: 7 to the highest filter mode, -3 to the lowest
    // wrap mode.
    EXPECT_EQ(settings.m_FilterMode, kTexFilterTrilinear);
    EXPECT_EQ(settings.m_WrapMode, kTexWrapRepeat);
    // An anisotropy of 40 may stay in the settings, because the limits are applied on the way to
    // the device.
    EXPECT_EQ(settings.m_Aniso, 40);
    EXPECT_EQ(settings.m_MipBias, -2.5f);
    settings.m_FilterMode = -1;
    settings.m_WrapMode = 5;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_FilterMode, kTexFilterNearest);
    EXPECT_EQ(settings.m_WrapMode, kTexWrapClamp);
}

TEST_F(TextureSettingsTest, MasterTextureLimitUploadsEveryTextureAgainWithItsSkip)
{
    ObjectHandle<Texture2D> large = MakeTexture2D(256, 256, kTexFormatRGBA32, true);
    ObjectHandle<Texture2D> tiny = MakeTexture2D(1, 1, kTexFormatRGBA32, true);
    // Both textures are put on the device first, so that changing the limit has something to
    // reload.
    large->Apply(false, false);
    tiny->Apply(false, false);
    Calls().Clear();

    SetMasterTextureLimit(2, true);
    EXPECT_EQ(GetTextureMipSkip(), 2);
    std::vector<GfxCall> largeUploads = CallsFor(Calls(), "UploadTexture2D", large->GetTextureID());
    ASSERT_EQ(largeUploads.size(), 1u);
    // The full chain is still handed over, 256 down to 1 in nine levels, and the skip travels
    // beside it. Skipping two makes 64x64 the first level used.
    EXPECT_EQ(largeUploads[0].Int(kUpload2DMipCount), 9);
    EXPECT_EQ(largeUploads[0].Int(kUpload2DMipSkip), 2);
    // Taken off the device first, then a full upload.
    EXPECT_EQ(CountCallsFor(Calls(), "DeleteTexture", large->GetTextureID()), 1);
    EXPECT_EQ(largeUploads[0].Int(kUpload2DFlags) & 1, 1);
    // The skip never passes the last level.
    std::vector<GfxCall> tinyUploads = CallsFor(Calls(), "UploadTexture2D", tiny->GetTextureID());
    ASSERT_EQ(tinyUploads.size(), 1u);
    // A 1x1 texture has one level, so the skip of 2 is cut down to 0.
    EXPECT_EQ(tinyUploads[0].Int(kUpload2DMipSkip), 0);

    // The same limit again changes nothing; without reload the textures stay as they are.
    Calls().Clear();
    SetMasterTextureLimit(2, true);
    // The limit itself does change, as the skip of 1 below shows; only the reload is left out.
    SetMasterTextureLimit(1, false);
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 0);
    EXPECT_EQ(GetTextureMipSkip(), 1);
}

TEST_F(TextureSettingsTest, DeviceResetReloadsTexturesAndDetachesTheirEnvironments)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    texture->Apply(false, false);
    TexEnv environment;
    environment.SetTextureAndSize(texture.get(), nullptr, -1);
    ASSERT_EQ(texture->GetTexEnvCount(), 1);
    Calls().Clear();

    // The textures still have their pixels, so each can be deleted and uploaded again from memory.
    ReloadGraphicsResources(kReloadTextures);
    EXPECT_EQ(CountCallsFor(Calls(), "DeleteTexture", texture->GetTextureID()), 1);
    EXPECT_EQ(CountCallsFor(Calls(), "UploadTexture2D", texture->GetTextureID()), 1);
    // Environments are detached rather than updated, so they have to be bound again before they
    // follow the texture.
    EXPECT_EQ(texture->GetTexEnvCount(), 0);
    EXPECT_EQ(environment.GetLinkedTexture(), nullptr);
}

TEST_F(TextureSettingsTest, QualityLevelsReachTheTextureState)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(64, 64, kTexFormatRGBA32, true);
    texture->Apply(false, false);
    QualityApplyHooks& hooks = GetQualityApplyHooks();
    // Asserted because the hooks are called through these pointers below, and a null one would
    // crash the test.
    ASSERT_NE(hooks.setAnisotropicFilteringMode, nullptr);
    ASSERT_NE(hooks.setMasterTextureLimit, nullptr);
    Calls().Clear();
    // The hook passes the mode on, and the texture is re-applied just as with a direct call.
    hooks.setAnisotropicFilteringMode(2);
    EXPECT_EQ(GetAnisotropicFilteringMode(), 2);
    EXPECT_EQ(CountCallsFor(Calls(), "SetTextureParams", texture->GetTextureID()), 1);
    hooks.setMasterTextureLimit(3);
    EXPECT_EQ(GetTextureMipSkip(), 3);
    // An assertion, since back() on an empty list below would be undefined.
    ASSERT_EQ(CountCallsFor(Calls(), "UploadTexture2D", texture->GetTextureID()), 1);
    // A 64x64 texture has seven levels, so a skip of 3 passes through uncut.
    EXPECT_EQ(Calls("UploadTexture2D").back().Int(kUpload2DMipSkip), 3);
}

TEST(RenderTextureFormats, DepthAndHalfFormats)
{
    // Runs from -1 to 20 to include values that belong to neither group; both functions must
    // answer false for them.
    for (RenderTextureFormat format = -1; format <= 20; ++format)
    {
        EXPECT_EQ(isDepthRenderTextureFormat(format), format == 1 || format == 3) << format;
        // The second group contains the first: depth formats 1 and 3, joined by 2, 13 and 15.
        bool depthOrHalf = format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
        EXPECT_EQ(IsDepthOrHalfRenderTextureFormat(format), depthOrHalf) << format;
    }
}
